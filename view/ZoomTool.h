#pragma once
// The zoom tool: a click zooms one step in (Alt: out) about the clicked
// point, a drag of 20 view pixels or more shows a marching-ants rectangle
// that the view is fitted to on release, holding the button still zooms
// continuously, and Control held pans. Takes input in both panes.

#include "view/AbstractTool.h"
#include "view/Decoration.h"
#include "view/ViewToolSupport.h"

#include <QObject>
#include <QTimer>

namespace Orvik::DataView {

class ZoomTool : public QObject, public AbstractTool {
    Q_OBJECT
public:
    // Drag that shows the rectangle, in view pixels on either axis.
    static constexpr int kBandThreshold = 20;

    ZoomTool();
    ~ZoomTool() override;

    bool IsPressed() const { return pressed_; }
    bool IsZoomOut() const { return zoomOut_; }
    bool IsPanning() const { return panning_; }
    bool IsZoomingContinuously() const { return zoomTimer_.isActive(); }
    GPU::Decoration& Band() { return band_; }
    void SetHoldDelay(int ms) { holdTimer_.setInterval(ms); }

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
    void wheelEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t modifiers, int delta,
                    int orientation, bool* handled, int time) override;
    void keyPressEvent(int key, std::uint32_t modifiers, bool autoRepeat, bool* handled, int time) override;
    void keyReleaseEvent(int key, std::uint32_t modifiers, bool autoRepeat, bool* handled, int time) override;

public slots:
    void OnHoldTimeout();
    void OnZoomTick();

private:
    DPoint snappedViewPoint(const IPoint& position);
    void dragTo(const IPoint& position);
    void hideBand();
    void disconnectBand();
    void stopZoomTimers();

    bool pressed_ = false;
    bool zoomOut_ = false;
    bool panRequested_ = false;
    bool panning_ = false;
    IPoint lastPosition_;
    DPoint bandStart_;
    DRect bandRect_;
    IRect visibleAtPress_;
    ZoomAnchor anchor_;
    GPU::Decoration band_;
    int bandPane_ = -1;
    QTimer holdTimer_;
    QTimer zoomTimer_;
};

} // namespace Orvik::DataView
