#pragma once
// The interface of every tool that works on the image canvas. The image
// window holds one current tool (and, while Space is held or a ruler is
// dragged, a temporary one), attaches it, forwards the input of the panes
// the tool asks for and tells it when the view changes; the navigator panel
// is handed over while it is shown. Concrete tools are QObjects first and
// AbstractTools second. GUI thread only.

#include "storage/Geometry.h"

#include <QBasicTimer>

#include <cstdint>
#include <functional>

class QObject;

namespace Orvik::GPU {
class FastViewport;
}

namespace Orvik::DataView {

class Navigator;
class ToolHost;

// Tablet data handed with a mouse event (the toolkit's tablet values).
struct PenState {
    std::int32_t z = 0;
    float pressure = 0.0f;
    float tangentialPressure = 0.0f;
    std::int32_t xTilt = 0;
    std::int32_t yTilt = 0;
    float rotation = 0.0f;
    std::int32_t device = 0;
    std::int32_t pointerType = 0;
};

// Snapping to the window's guidelines, with the wheel nudge that moves a
// snapped point off its line one image pixel per notch.
class SnappingBase {
public:
    virtual ~SnappingBase() = default;
    virtual bool CanSnap();
    // The snap kinds the tool wants: the four lowest by default.
    virtual std::uint32_t SnapFlags();

    void ResetSnap();
    int SnappedX() const { return snappedX_; }
    int SnappedY() const { return snappedY_; }
    double NudgeX() const { return nudgeX_; }
    double NudgeY() const { return nudgeY_; }

protected:
    ToolHost* snapWindow_ = nullptr;
    int snappedX_ = 0;
    int snappedY_ = 0;
    double nudgeX_ = 0.0;
    double nudgeY_ = 0.0;
};

class AbstractTool : public SnappingBase {
public:
    // Input flags: the panes a tool takes input in.
    enum : std::uint32_t { kFirstPane = 1, kSecondPane = 2, kBothPanes = 3 };
    // UpdateCursor states.
    enum { kCursorRefresh = 0, kCursorActive = 1, kCursorLeave = 2 };

    AbstractTool() = default;
    AbstractTool(const AbstractTool&) = delete;
    AbstractTool& operator=(const AbstractTool&) = delete;
    ~AbstractTool() override;

    virtual void AttachWindow(ToolHost* window);
    virtual void DetachWindow();
    virtual void AttachNavigator(Navigator* navigator);
    virtual void DetachNavigator();
    virtual std::uint32_t InputFlags();
    // Asked when Space goes down while the left button is held: whether
    // the hand may take over.
    virtual bool AllowsTemporaryTool(bool temporaryActive);
    virtual void UpdateCursor(int state) = 0;
    virtual void OnSplitModeChanged(int mode);
    virtual void OnSplitTabbedIndexChanged(int index);
    virtual void OnViewChangeFinished();
    virtual void OnImageZoomed(double zoom);
    virtual void OnViewportMoved(const DPoint& pivot);
    virtual void OnViewportSized(const ISize& size);
    virtual void OnNavigatorSized(const ISize& size);
    virtual void enterEvent(const IPoint& position);
    virtual void leaveEvent(const IPoint& position);
    virtual void mousePressEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t modifiers, int button,
                                 bool* handled, int time, const PenState* pen);
    virtual void mouseReleaseEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t modifiers, int button,
                                   bool* handled, int time, const PenState* pen);
    virtual void mouseDoubleClickEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t modifiers,
                                       int button, bool* handled, int time, const PenState* pen);
    virtual void mouseMoveEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t modifiers, bool* handled,
                                int time, const PenState* pen);
    // delta in eighths of a degree (120 a notch).
    virtual void wheelEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t modifiers, int delta,
                            int orientation, bool* handled, int time);
    virtual void keyPressEvent(int key, std::uint32_t modifiers, bool autoRepeat, bool* handled, int time);
    virtual void keyReleaseEvent(int key, std::uint32_t modifiers, bool autoRepeat, bool* handled, int time);

    bool CanSnap() override;

    ToolHost* Window() const { return window_; }
    Navigator* AttachedNavigator() const { return navigator_; }

    // The offset that snaps an image point (add it to the point); (0, 0)
    // without a window. A nudge survives only while its axis snaps.
    DPoint SnapPoint(const DPoint& imagePoint);
    DPoint SnapRect(const DRect& imageRect);
    // A wheel turn while exactly one axis snaps moves the point along it.
    void AccumulateWheel(int delta);
    void HideSnapMarker();
    bool IsActiveOnView() const;
    // The window's current pane and its first pane; null without a window.
    GPU::FastViewport* CurrentViewport() const;
    GPU::FastViewport* MasterViewport() const;

    // Scrolling while a drag leaves the view. The owner is the QObject that
    // receives the timer; its timerEvent calls AutoScrollStep.
    bool AutoScrollUpdate(QObject* owner, ToolHost* window, const IPoint& position);
    void AutoScrollStep(ToolHost* window, const std::function<void()>& callback);
    void SetAutoScrollTimer(QObject* owner, bool on);
    int AutoScrollTimerId() const { return autoScrollTimer_.timerId(); }
    bool AutoScrollRunning() const { return autoScrollTimer_.isActive(); }
    DPoint AutoScrollVelocity() const { return {autoScrollVX_, autoScrollVY_}; }
    void SetAutoScrollEnabled(bool on) { autoScrollEnabled_ = on; }

protected:
    Navigator* navigator_ = nullptr;
    ToolHost* window_ = nullptr;
    QBasicTimer autoScrollTimer_;
    int autoScrollInterval_ = 25;
    double autoScrollVX_ = 0.0;
    double autoScrollVY_ = 0.0;
    bool autoScrollEnabled_ = true;

private:
    void stopAutoScroll();
};

// The image's rectangle in the current pane's pixels.
DRect imageRectInView(const ToolHost& window);

} // namespace Orvik::DataView
