/*
 * Turns pointer and key input into changes of the window's pivot or zoom. zoomDirection_ selects
 * the mode: at 0 a press records the starting pivot and moves pan from it, otherwise a press
 * records a zoom anchor and starts the hold timer. If that timer runs out, the zoom timer takes
 * over and steps until release; a release before that makes a single step. Key events set the
 * direction, and the cursor is refreshed after each change of state.
 */
#include "view/MoveTool.h"

#include "view/GPUWidget.h"
#include "view/ToolHost.h"
#include "view/ZoomSteps.h"

namespace Orvik::DataView {

MoveTool::MoveTool()
{
    holdTimer_.setSingleShot(true);
    holdTimer_.setInterval(500);
    // One step every 40 ms makes 25 steps a second while the button is held.
    zoomTimer_.setInterval(40);
    connect(&holdTimer_, &QTimer::timeout, this, &MoveTool::OnHoldTimeout);
    connect(&zoomTimer_, &QTimer::timeout, this, &MoveTool::OnZoomTick);
}

MoveTool::~MoveTool()
{
    stopZoomTimers();
}

void MoveTool::stopZoomTimers()
{
    holdTimer_.stop();
    zoomTimer_.stop();
}

void MoveTool::AttachWindow(ToolHost* window)
{
    AbstractTool::AttachWindow(window);
    UpdateCursor(kCursorRefresh);
}

void MoveTool::DetachWindow()
{
    // Timers and press state are cleared while the window is still attached, so no tick is left
    // running and the next window starts with the open hand.
    stopZoomTimers();
    pressed_ = false;
    zoomDirection_ = 0;
    AbstractTool::DetachWindow();
}

std::uint32_t MoveTool::InputFlags()
{
    return kBothPanes;
}

void MoveTool::UpdateCursor(int state)
{
    GPU::GPUWidget* widget = cursorTarget(window_, state, window_ && IsActiveOnView());
    if (!widget)
        return;
    const ViewToolCursors& c = ViewToolCursors::get();
    // window_ is used only once cursorTarget has given a widget. At the zoom limit in the current
    // direction the cursor shows that no further step is possible.
    const double zoom = window_->GetImageZoom();
    if (zoomDirection_ < 0)
        widget->ApplyCursor(zoom <= minZoom() ? c.zoomNone : c.zoomOut);
    else if (zoomDirection_ > 0)
        widget->ApplyCursor(zoom >= maxZoom() ? c.zoomNone : c.zoomIn);
    else
        widget->ApplyCursor(pressed_ ? c.handClose : c.handOpen);
}

void MoveTool::OnImageZoomed(double)
{
    // Only the two zoom cursors depend on the zoom; the hand cursors do not.
    if (zoomDirection_ != 0)
        UpdateCursor(kCursorRefresh);
}

void MoveTool::keyPressEvent(int key, std::uint32_t, bool autoRepeat, bool* handled, int)
{
    if (autoRepeat)
        return;
    if (key == ToolKeys::kEscape) {
        zoomDirection_ = 0;
        stopZoomTimers();
        // With pressed_ cleared, the button release that follows is ignored. A pan is not undone:
        // the view stays where it was dragged.
        pressed_ = false;
        UpdateCursor(kCursorRefresh);
        if (handled)
            *handled = true;
    } else if (key == ToolKeys::kControl || key == ToolKeys::kAlt) {
        // A pan drag keeps going; the modifier counts from the next press.
        if (zoomDirection_ == 0 && !pressed_) {
            zoomDirection_ = key == ToolKeys::kControl ? 1 : -1;
            UpdateCursor(kCursorRefresh);
            if (handled)
                *handled = true;
        }
    }
}

void MoveTool::keyReleaseEvent(int key, std::uint32_t, bool autoRepeat, bool* handled, int)
{
    if (autoRepeat)
        return;
    if ((key == ToolKeys::kControl || key == ToolKeys::kAlt) && zoomDirection_ != 0) {
        zoomDirection_ = 0;
        stopZoomTimers();
        UpdateCursor(kCursorRefresh);
        if (handled)
            *handled = true;
    }
}

void MoveTool::mousePressEvent(const IPoint& position, std::uint32_t, std::uint32_t, int button, bool* handled, int,
                               const PenState*)
{
    if (button != ToolKeys::kLeftButton || !window_ || !window_->HasImage())
        return;
    pressed_ = true;
    if (handled)
        *handled = true;
    // Setting both to the press point lets a release without movement skip the pan.
    lastPosition_ = pressPosition_ = position;
    if (zoomDirection_ == 0) {
        pivotAtPress_ = window_->GetImagePivot();
        visibleAtPress_ = visibleImageRect(*window_);
        UpdateCursor(kCursorRefresh);
    } else {
        // The anchor is fixed at the press, so moving the pointer during the hold does not shift
        // the zoom centre.
        anchor_ = ZoomAnchor::at(*window_, position);
        holdTimer_.start();
    }
}

void MoveTool::pan(const IPoint& position)
{
    lastPosition_ = position;
    const double zoom = window_->GetImageZoom();
    // Written as a negation so that a NaN zoom is turned away along with zero and negative ones
    // before the division.
    if (!(zoom > 0))
        return;
    // The pivot is worked out from the press, not from the last move, so rounding does not add up
    // over a drag. At zoom 2, dragging 40 pixels to the right lowers the pivot's x by 20 image
    // pixels.
    window_->SetImagePivot({pivotAtPress_.x + (pressPosition_.x - position.x) / zoom,
                            pivotAtPress_.y + (pressPosition_.y - position.y) / zoom},
                           true);
}

void MoveTool::mouseMoveEvent(const IPoint& position, std::uint32_t, std::uint32_t, bool* handled, int,
                              const PenState*)
{
    if (!pressed_ || zoomDirection_ != 0 || !window_ || position == lastPosition_)
        return;
    if (handled)
        *handled = true;
    pan(position);
}

void MoveTool::mouseReleaseEvent(const IPoint& position, std::uint32_t, std::uint32_t, int button, bool* handled,
                                 int, const PenState*)
{
    if (button != ToolKeys::kLeftButton || !pressed_ || !window_)
        return;
    // The release may come at a point that no move event reported, so the last stretch is panned
    // here.
    if (zoomDirection_ == 0 && position != lastPosition_)
        pan(position);
    pressed_ = false;
    if (handled)
        *handled = true;
    if (zoomDirection_ == 0) {
        // A drag that ends with the same visible rectangle needs no new update.
        if (visibleImageRect(*window_) != visibleAtPress_)
            window_->RestartUpdateTimer(false);
    } else {
        holdTimer_.stop();
        // A running zoom timer means the hold already zoomed, so the release only stops it.
        // Otherwise this was a click and earns its one step.
        if (zoomTimer_.isActive())
            zoomTimer_.stop();
        else
            zoomOneStep(*window_, anchor_.imagePoint, zoomDirection_ < 0);
    }
    UpdateCursor(kCursorRefresh);
}

void MoveTool::mouseDoubleClickEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t modifiers,
                                     int button, bool* handled, int time, const PenState* pen)
{
    // The second press of a quick pair acts like the first, so fast clicking keeps zooming.
    mousePressEvent(position, buttons, modifiers, button, handled, time, pen);
}

void MoveTool::wheelEvent(const IPoint&, std::uint32_t, std::uint32_t, int, int, bool* handled, int)
{
    // The wheel is claimed during a press, though the tool does nothing with it.
    if (pressed_ && handled)
        *handled = true;
}

void MoveTool::OnHoldTimeout()
{
    if (pressed_ && zoomDirection_ != 0)
        zoomTimer_.start();
}

void MoveTool::OnZoomTick()
{
    // The timer stops itself when the press, the direction or the window is gone.
    if (!pressed_ || zoomDirection_ == 0 || !window_) {
        zoomTimer_.stop();
        return;
    }
    zoomContinuousStep(*window_, anchor_, zoomDirection_ < 0);
}

} // namespace Orvik::DataView
