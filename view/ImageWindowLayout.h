#pragma once
// The image window's layout: it makes and places by hand every child of the
// window (tab buttons, scroll bars, the zoom box in the info bar, the joint
// between the bars, the rulers, the GPU widget) and, inside the GPU widget,
// the rectangles of the panes and the divider. It also carries the split
// modes' changes of panes, tabs and titles, the divider drag, and the
// progress widget that floats over the view. It holds no layout items:
// setGeometry does all the placing.

#include "storage/Geometry.h"

#include <QLayout>
#include <QPointer>
#include <QString>

class OrvikStyledPushBTab;
class QDoubleSpinBox;
class QHBoxLayout;
class QPaintEvent;
class QScrollBar;

namespace Orvik::GPU {
class GPUWidget;
}

namespace Orvik::DataView {

class Guidelines;
class MultiViewport;
class ScrollBarsJoint;

class ImageWindowLayout : public QLayout {
    Q_OBJECT
public:
    ImageWindowLayout(QWidget* window, MultiViewport* multiViewport);
    ~ImageWindowLayout() override;

    OrvikStyledPushBTab* Tab(int index) const { return tabs_[index & 1]; }
    QScrollBar* VerticalBar() const { return vertical_; }
    QScrollBar* HorizontalBar() const { return horizontal_; }
    QDoubleSpinBox* ZoomBox() const { return zoomBox_; }
    ScrollBarsJoint* Joint() const { return joint_; }
    void SetRulersItem(Guidelines* rulers) { rulers_ = rulers; }
    // The window lets go of its multi-viewport before deleting it.
    void DetachMultiViewport() { mv_ = nullptr; }

    // Split modes (0 single, 1 tabbed, 2 split, 3 paired) and directions
    // (0 side by side, 1 stacked).
    void SetSplitMode(int mode, int dir);
    void SetSplitDirection(int dir);
    void SetSwapped(bool swapped);
    int Arrangement() const { return arrangement_; }

    // Tabs and titles.
    void SwitchTab(int index);
    void SetTabButton(int index);
    int CurrentTab() const { return currentTab_; }
    void SetPaneTitle(int index, const QString& title);
    QString PaneTitle(int index) const { return titles_[index & 1]; }
    void Retranslate();
    void SetTitlesVisible(bool visible);
    bool TitlesVisible() const { return titlesVisible_; }
    void SetTabsVisible(bool visible);

    // The divider of split mode.
    bool IsSplit() const;
    void SetDividerPosition(double position);
    void BeginDividerDrag(const IPoint& point);
    void DragDivider(const IPoint& point);
    void EndDividerDrag(const IPoint& point);
    bool IsDraggingDivider() const { return dragging_; }
    double DividerPositionAt(const IPoint& point) const;

    // The progress widget shown over the top edge of the view.
    void SetProgressWidget(QWidget* widget);
    QWidget* ProgressWidget() const { return progress_; }
    void ShowProgressWidget();
    bool RefreshProgressGeometry();

    void paint(QPaintEvent* event);
    // The caption shown on pane index, empty when none.
    QString PaneCaptionText(int index) const;

    // QLayout
    void setGeometry(const QRect& rect) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;

public slots:
    void UpdateSplitterColor();

private:
    GPU::GPUWidget* Gpu() const;
    QWidget* Window() const;
    void ApplyGeometry();
    void SetPanes(int mode, int index, int previous);
    void UpdateArrangement();
    void UpdateCaptions();
    void SetTabWeight(int index, bool bold);
    QSize HintFrom(bool minimum) const;

    MultiViewport* mv_;
    OrvikStyledPushBTab* tabs_[2] = {};
    QScrollBar* vertical_ = nullptr;
    QScrollBar* horizontal_ = nullptr;
    QHBoxLayout* infoBar_ = nullptr;
    ScrollBarsJoint* joint_ = nullptr;
    QDoubleSpinBox* zoomBox_ = nullptr;
    Guidelines* rulers_ = nullptr;
    int arrangement_ = 0;
    QPointer<QWidget> progress_;
    bool titlesVisible_ = false;
    QString titles_[2];
    int currentTab_ = 0;
    bool dragging_ = false;
    IPoint dragStart_;
    double dragStartPosition_ = 0.5;
};

} // namespace Orvik::DataView
