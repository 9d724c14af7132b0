#pragma once
// What draw items and decoration shapes read of the viewport that paints
// them: its render context (the GPU widget) and its effect scheme. The
// viewport itself (mapping, zoom, painting) builds on this class.

class QColor;

namespace Orvik::GPU {

class GPUWidget;
class cTexture;

class FastViewport {
public:
    explicit FastViewport(GPUWidget* widget = nullptr) : widget_(widget) {}
    virtual ~FastViewport() = default;
    FastViewport(const FastViewport&) = delete;
    FastViewport& operator=(const FastViewport&) = delete;

    GPUWidget* Widget() const { return widget_; }
    // The stripe texture of the marching ants; null draws them inverted.
    cTexture* DashTexture() const { return dash_; }
    void SetDashTexture(cTexture* dash) { dash_ = dash; }

private:
    GPUWidget* widget_;
    cTexture* dash_ = nullptr;
};

} // namespace Orvik::GPU
