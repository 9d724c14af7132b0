#pragma once
// One of the image window's two rulers: image coordinates in the ruler unit
// counted from the guidelines' origin, for the pane or both panes of a split
// view, a marker line at the pointer, a context menu of units, and a press
// that pulls a new guide out for the guide tool.

#include "storage/Geometry.h"

#include <QCursor>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

class QAction;

namespace Orvik::GPU {
class FastViewport;
}

namespace Orvik::DataView {

class ImageWindow;
class RulerHost;

// Spacing of a ruler's ticks in view pixels for `unitScale` view pixels per
// unit. step is in units; count medium divisions per major tick and `minor`
// minor divisions per medium one. major is 0 when nothing can be drawn.
struct RulerTickSpacing {
    double step = 0;
    int count = 1;
    int minor = 1;
    double major = 0;
    double medium = 0;
    double minorSpacing = 0;
};
RulerTickSpacing RulerTicks(double unitScale, int unit, double styleScale);

// The ticks of one pane, in ruler pixels: major ticks with their labels,
// medium and minor tick positions.
struct RulerMarks {
    std::vector<std::pair<int, QString>> majors;
    std::vector<int> mediums;
    std::vector<int> minors;
};
// imageStart: the image's start along the axis in view pixels; originOffset
// the origin in view pixels; offset the pane's start on the ruler; length
// the pane's length.
RulerMarks RulerTickMarks(const RulerTickSpacing& spacing, double unitScale, double imageStart, double originOffset,
                          double offset, double length);

class Ruler : public QWidget {
    Q_OBJECT
public:
    enum Orientation { kHorizontal = 1, kVertical = 2 };

    Ruler(int orientation, RulerHost* host, QWidget* parent);
    ~Ruler() override;

    int RulerOrientation() const { return orientation_; }
    void SetWindow(ImageWindow* window) { window_ = window; }
    ImageWindow* Window() const { return window_; }
    bool IsDirty() const { return dirty_; }
    bool IsDragging() const { return dragging_; }
    // The next paint paints the scale again.
    void SetDirty() { dirty_ = true; }
    // Global pointer position for the marker line; (0, 0) for none.
    void SetPointer(const IPoint& global) { pointer_ = global; }
    const QList<QAction*>& UnitActions() const { return units_; }
    void RetranslateUnits();

public slots:
    void OnActionUnits_triggered();
    void showContextMenu(const QPoint& pos);
    void Rescale();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintScale(QPainter& painter, GPU::FastViewport* pane, int offset);
    void Forward(int type, const QPoint& global, Qt::MouseButton button, Qt::MouseButtons buttons,
                 Qt::KeyboardModifiers modifiers);
    void LoadCursors();

    int orientation_;
    IPoint pointer_;
    QPixmap pixmap_;
    bool dirty_ = true;
    RulerHost* host_;
    ImageWindow* window_ = nullptr;
    bool dragging_ = false;
    QList<QAction*> units_;
    QCursor horizontalSplit_;
    QCursor verticalSplit_;
};

// Sends a mouse event at a global position to the window's GPU widget, as
// if it had arrived there (the rulers and the corner hand drags on so).
void ForwardMouseToView(ImageWindow* window, int type, const QPoint& global, Qt::MouseButton button,
                        Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
// A left-button release where the pointer is now, with the buttons and
// modifiers held now (a drag that left its widget ends so).
void ForwardReleaseAtPointer(ImageWindow* window);
void ForwardKeyToView(ImageWindow* window, const QKeyEvent& event);

} // namespace Orvik::DataView
