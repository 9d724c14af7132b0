#pragma once
// The temporary tool of a drag from the rulers' corner: a cross through the
// pointer (snapped, or on multiples of 10 image pixels with Control), a
// readout of the pointer's coordinates in the ruler unit, and on release
// inside the pane the rulers' new origin.

#include "view/AbstractTool.h"
#include "view/Decoration.h"

namespace Orvik::DataView {

class RulerHost;

class SetOriginTool : public AbstractTool {
public:
    explicit SetOriginTool(RulerHost* host);
    ~SetOriginTool() override;

    std::uint32_t SnapFlags() override { return 0x01 | 0x02 | 0x04 | 0x08 | 0x80; }
    std::uint32_t InputFlags() override { return kBothPanes; }
    void AttachWindow(ToolHost* window) override;
    void DetachWindow() override;
    void UpdateCursor(int) override {}
    void mousePressEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t modifiers, int button,
                         bool* handled, int time, const PenState* pen) override;
    void mouseReleaseEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t modifiers, int button,
                           bool* handled, int time, const PenState* pen) override;
    void mouseMoveEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t modifiers, bool* handled,
                        int time, const PenState* pen) override;
    void wheelEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t modifiers, int delta,
                    int orientation, bool* handled, int time) override;
    void keyPressEvent(int key, std::uint32_t modifiers, bool autoRepeat, bool* handled, int time) override;
    void keyReleaseEvent(int key, std::uint32_t modifiers, bool autoRepeat, bool* handled, int time) override;

    // Connects the cross to the window's current pane when it moved there.
    void FollowCurrentPane();

    const GPU::Decoration& Cross() const { return cross_; }
    int Pane() const { return pane_; }
    bool IsDragging() const { return dragging_; }

    // The readout's text for an image point.
    static QString ReadoutText(const DPoint& imagePoint, int unit, double dpi, const ISize& imageSize);

private:
    // The pointer in view pixels (snapped or truncated) and its image point.
    void Resolve(const IPoint& position, std::uint32_t modifiers, DPoint* view, DPoint* image);
    void SetCross(double x, double y, double width, double height);
    void Key(int key, std::uint32_t modifiers, bool pressed, bool* handled, int time);

    GPU::Decoration cross_;
    int pane_ = 2;
    RulerHost* host_;
    IPoint pointer_;
    bool dragging_ = false;
};

} // namespace Orvik::DataView
