#pragma once
// What draw items and decoration shapes read of the viewport that paints
// them: its render context (the GPU widget) and its effect scheme. The
// viewport itself (mapping, zoom, painting) builds on this class.

#include <QColor>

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
    // The effect scheme of overlay images: the second checker pattern, the
    // mask overlay's pattern and colour.
    cTexture* CheckerTexture() const { return checker_; }
    void SetCheckerTexture(cTexture* checker) { checker_ = checker; }
    cTexture* OverlayTexture() const { return overlay_; }
    void SetOverlayTexture(cTexture* overlay) { overlay_ = overlay; }
    const QColor& OverlayColor() const { return overlayColor_; }
    void SetOverlayColor(const QColor& color) { overlayColor_ = color; }

private:
    GPUWidget* widget_;
    cTexture* dash_ = nullptr;
    cTexture* checker_ = nullptr;
    cTexture* overlay_ = nullptr;
    QColor overlayColor_ = QColor(255, 0, 0, 128);
};

} // namespace Orvik::GPU
