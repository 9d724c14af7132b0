#pragma once
// The rectangle, ellipse, free-lines (lasso) and polylines (polygon lasso)
// selection tools: one class, its kind fixed at construction. On top of
// the selection-tool base it keeps the shape settings with their panel and
// stored settings, draws the shape being made over the view, turns pointer,
// wheel and key input into a shape (ShapeSelectionInput.cpp) and hands the
// finished shape to its work job, which merges it into the selection as
// one undo step named after the tool.

#include "tools/selection/AbstractSelectionTool.h"
#include "tools/selection/PolylineBuilder.h"
#include "tools/selection/ShapeParams.h"

#include <QPointer>

#include <memory>
#include <vector>

class OrvikParam;
class QCheckBox;
class QComboBox;
class QLabel;

namespace Orvik {

class SettingsGroupRO;
class SettingsGroupRW;
class ShapeSelectionJob;

class ShapeSelectionTool : public AbstractSelectionTool {
    Q_OBJECT
public:
    enum Kind { kRectangle = 0, kEllipse = 1, kFreeLines = 2, kPolylines = 3 };
    // Free-lines capture and the polygon's live outline stop at this many vertices.
    static constexpr int kMaxLiveVertices = 10240;

    explicit ShapeSelectionTool(int kind, QObject* parent = nullptr);
    ~ShapeSelectionTool() override;

    int kind() const { return kind_; }
    const ShapeParams& params() const { return params_; }
    ShapeSelectionJob& job() { return *job_; }
    void setWorkSpace(Document::WorkSpace* workspace) override;
    // The 500 ms guard after a hand-over reads this clock (tests inject one).
    void setGuardClock(HandOverGuard::Clock clock);

    // The panel's controls; null before the panel exists and for those the kind lacks.
    OrvikParam* featherRow() const { return featherRow_; }
    QCheckBox* antialiasBox() const { return antialiasBox_; }
    QCheckBox* fromCenterBox() const { return fromCenterBox_; }
    QComboBox* styleCombo() const { return styleCombo_; }
    OrvikParam* widthRow() const { return widthRow_; }
    OrvikParam* heightRow() const { return heightRow_; }

    // The shape being made.
    bool pressed() const { return pressed_; }
    const std::vector<DPoint>& vertices() const { return polyline_.vertices; }
    // The rectangle or ellipse being made, image coordinates; empty while hidden.
    const DRect& shapeBox() const { return shapeBox_; }
    const GPU::Decoration& shapeOutline() const { return shapeOutline_; }
    const GPU::Decoration& rubberBand() const { return rubberBand_; }
    const GPU::Decoration& cursorGlyph() const { return cursorGlyph_; }
    int shownSign() const { return shownSign_; }
    // A job has started and is not yet finished.
    bool jobBusy() const;

    void getToolParameters(Orvik::ToolParameterMap& map) override;
    void setToolParameters(const Orvik::ToolParameterMap& map) override;
    void SaveSettings(SettingsGroupRW& group) const;
    void LoadSettings(const SettingsGroupRO& group);
    QWidget* CreateParamsUI() override;
    void UpdateParamsUI() override;
    void RefreshSelection() override;
    void SetMode(int mode, bool temporary) override;
    void UpdateHover(const DPoint& viewPoint) override;
    // Document changes: a shape in progress is abandoned, the selection re-read.
    // Invokable: the main window forwards the workspace's changes by name.
    Q_INVOKABLE void OnWorkSpaceChanges(int changes);
    void UpdatePointer(const DPoint& viewPoint, bool hoverTest);

    void AttachWindow(DataView::ToolHost* window) override;
    void DetachWindow() override;
    bool AllowsTemporaryTool(bool temporaryActive) override;
    void UpdateCursor(int state) override;
    void OnImageZoomed(double zoom) override;
    void OnViewportMoved(const DPoint& pivot) override;
    void OnViewportSized(const ISize& size) override;
    void enterEvent(const IPoint& position) override;
    void leaveEvent(const IPoint& position) override;
    void mousePressEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t modifiers, int button,
                         bool* handled, int time, const DataView::PenState* pen) override;
    void mouseReleaseEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t modifiers, int button,
                           bool* handled, int time, const DataView::PenState* pen) override;
    void mouseDoubleClickEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t modifiers, int button,
                               bool* handled, int time, const DataView::PenState* pen) override;
    void mouseMoveEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t modifiers, bool* handled,
                        int time, const DataView::PenState* pen) override;
    void wheelEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t modifiers, int delta,
                    int orientation, bool* handled, int time) override;
    void keyPressEvent(int key, std::uint32_t modifiers, bool autoRepeat, bool* handled, int time) override;
    void keyReleaseEvent(int key, std::uint32_t modifiers, bool autoRepeat, bool* handled, int time) override;

public slots:
    void Retranslate() override;
    void PropertyUpdated() override;
    void SetDefaults() override;
    // Abandons the shape and any running job.
    void ResetTool();

private:
    void buildDecorations();
    void ShowModeSign(int sign);
    void UpdateSizeRows();
    void UpdateShape(const DPoint& viewPoint);
    void UpdateShapeAtCursor();
    void updateBoxShape(const DPoint& p1);
    void updateFreeLines(const DPoint& p1);
    void updatePolylines(const DPoint& p1);
    void releasePolylines(const DPoint& viewPoint);
    void handOverBox();
    // The pointer's image position, snapped when snapping applies.
    DPoint pointerImage(const DPoint& viewPoint);
    DAffineTransform outlineTransform() const;
    void setOutlineTransform();
    ShapeViewMap viewMap() const;
    bool cursorInView(DPoint* viewPoint) const;
    void jobFinished();
    void connectDecorations(bool on);

    const int kind_;
    ShapeParams params_;
    OrvikParam* featherRow_ = nullptr;
    QCheckBox* antialiasBox_ = nullptr;
    QCheckBox* fromCenterBox_ = nullptr;
    QLabel* styleLabel_ = nullptr;
    QComboBox* styleCombo_ = nullptr;
    OrvikParam* widthRow_ = nullptr;
    OrvikParam* heightRow_ = nullptr;
    bool pointerInside_ = false;
    bool pressed_ = false;
    bool shiftHeld_ = false;
    bool moveCursorShown_ = false;
    HandOverGuard guard_;
    GPU::Decoration cursorGlyph_;
    GPU::Decoration shapeOutline_;
    GPU::Decoration rubberBand_;
    PolylineBuilder polyline_;
    DRect shapeBox_;
    bool handedOver_ = false; // a shape went to the job and is not yet merged or dropped
    int shownSign_ = -1;
    // Over the job's progress while attached; a child of the window, which may go first.
    QPointer<QWidget> progressBar_;
    std::unique_ptr<ShapeSelectionJob> job_;
};

// The four tools the main window registers (ids 14 to 17).
class RectangleSelectionTool : public ShapeSelectionTool {
    Q_OBJECT
    Q_CLASSINFO("ToolIcon", "tools/rectangle_selection")
    Q_CLASSINFO("ToolName", "Rectangle Selection")
    Q_CLASSINFO("ToolDescription", "RectangleSelectionTool_HINT")
public:
    explicit RectangleSelectionTool(QObject* parent = nullptr) : ShapeSelectionTool(kRectangle, parent) {}
};

class EllipseSelectionTool : public ShapeSelectionTool {
    Q_OBJECT
    Q_CLASSINFO("ToolIcon", "tools/ellipse_selection")
    Q_CLASSINFO("ToolName", "Ellipse Selection")
    Q_CLASSINFO("ToolDescription", "EllipseSelectionTool_HINT")
public:
    explicit EllipseSelectionTool(QObject* parent = nullptr) : ShapeSelectionTool(kEllipse, parent) {}
};

class FreelinesSelectionTool : public ShapeSelectionTool {
    Q_OBJECT
    Q_CLASSINFO("ToolIcon", "tools/freelines_selection")
    Q_CLASSINFO("ToolName", "Freelines Selection")
    Q_CLASSINFO("ToolDescription", "FreelinesSelectionTool_HINT")
public:
    explicit FreelinesSelectionTool(QObject* parent = nullptr) : ShapeSelectionTool(kFreeLines, parent) {}
};

class PolylinesSelectionTool : public ShapeSelectionTool {
    Q_OBJECT
    Q_CLASSINFO("ToolIcon", "tools/polylines_selection")
    Q_CLASSINFO("ToolName", "Polylines Selection")
    Q_CLASSINFO("ToolDescription", "PolylinesSelectionTool_HINT")
public:
    explicit PolylinesSelectionTool(QObject* parent = nullptr) : ShapeSelectionTool(kPolylines, parent) {}
};

} // namespace Orvik
