#pragma once
// The hand: drags the view; with Control (in) or Alt (out) held, a click
// zooms one step about the clicked point and holding the button zooms
// continuously. The main window owns one, and every image window owns one
// as the temporary tool of the Space bar. Takes input in both panes.

#include "view/AbstractTool.h"
#include "view/ViewToolSupport.h"

#include <QObject>
#include <QTimer>

namespace Orvik::DataView {

class MoveTool : public QObject, public AbstractTool {
    Q_OBJECT
public:
    MoveTool();
    ~MoveTool() override;

    // 0 pan, 1 zoom in, -1 zoom out.
    int ZoomDirection() const { return zoomDirection_; }
    bool IsPressed() const { return pressed_; }
    bool IsZoomingContinuously() const { return zoomTimer_.isActive(); }
    // The hold before continuous zoom starts (500 ms).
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
    void pan(const IPoint& position);
    void stopZoomTimers();

    int zoomDirection_ = 0;
    bool pressed_ = false;
    IPoint lastPosition_;
    IPoint pressPosition_;
    DPoint pivotAtPress_;
    IRect visibleAtPress_;
    ZoomAnchor anchor_;
    QTimer holdTimer_;
    QTimer zoomTimer_;
};

} // namespace Orvik::DataView
