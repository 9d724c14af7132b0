#pragma once
// A generic painting pointer: a circular brush outline (with an optional
// hardness circle) that follows the pointer in view pixels, and mouse
// input turned into image-space stroke signals for its owner, which does
// the painting. Moves are sent only after 5 view pixels of travel.

#include "view/AbstractTool.h"
#include "view/Decoration.h"

#include <QObject>
#include <QPointF>

namespace Orvik::DataView {

class PenTool : public QObject, public AbstractTool {
    Q_OBJECT
public:
    static constexpr int kMinPenSize = 1;
    static constexpr int kMaxPenSize = 5000;
    // Outline shape ids.
    enum { kCross = 1, kHardnessCircle = 2, kSizeCircle = 3 };

    explicit PenTool(QObject* parent = nullptr);
    ~PenTool() override;

    // Clamped to 1..5000; rebuilds the outline; returns the size kept.
    int SetPenSize(int size);
    int PenSize() const { return penSize_; }
    // Set these, then call UpdatePenShape.
    void SetHardnessCircle(bool show) { showHardness_ = show; }
    void SetHardnessRatio(float ratio) { hardnessRatio_ = ratio; }
    // Work in the window's second pane instead of the first.
    void SetSecondPane(bool on) { secondPane_ = on; }
    void UpdatePenShape();
    GPU::Decoration& Outline() { return outline_; }
    bool IsStrokeOpen() const { return pressed_; }

    void AttachWindow(ToolHost* window) override;
    void DetachWindow() override;
    std::uint32_t InputFlags() override;
    void UpdateCursor(int state) override;
    void OnImageZoomed(double zoom) override;
    void mousePressEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t modifiers, int button,
                         bool* handled, int time, const PenState* pen) override;
    void mouseReleaseEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t modifiers, int button,
                           bool* handled, int time, const PenState* pen) override;
    void mouseDoubleClickEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t modifiers, int button,
                               bool* handled, int time, const PenState* pen) override;
    void mouseMoveEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t modifiers, bool* handled,
                        int time, const PenState* pen) override;

signals:
    void key_pressed(bool pressed, QPointF pt);
    void mouse_moved(QPointF from, QPointF to);

private:
    int pane() const { return secondPane_ ? 1 : 0; }
    void followPointer(const IPoint& position);

    bool secondPane_ = false;
    bool pressed_ = false;
    IPoint lastPosition_;
    DPoint lastImagePoint_;
    bool haveRelease_ = false;
    DPoint releasePoint_;
    GPU::Decoration outline_;
    int penSize_ = 50;
    bool showHardness_ = false;
    float hardnessRatio_ = 1.0f;
    int minStep_ = 5;
    int connectedPane_ = -1;
};

} // namespace Orvik::DataView
