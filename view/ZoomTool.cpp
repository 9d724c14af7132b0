/*
 * Turns mouse and key input into a step zoom, a rectangle fit, a continuous zoom or a pan of the
 * host window. A press records the starting point and, unless it pans, arms the hold timer; moves
 * go through dragTo. The release looks at the running zoom timer first, then at panning, then at
 * the visible band, and falls back to a single step. Escape and detaching drop the gesture, so a
 * later release finds nothing pressed and does nothing.
 */
#include "view/ZoomTool.h"

#include "view/GPUWidget.h"
#include "view/ToolHost.h"
#include "view/ZoomSteps.h"

#include <QColor>

#include <algorithm>
#include <cmath>

namespace Orvik::DataView {

namespace {

constexpr int kBandShape = 1;

} // namespace

ZoomTool::ZoomTool()
{
    band_.Reset(8, 1.0f, false, 4);
    band_.SetColor(Qt::white);
    // Only a placeholder: dragTo sets the real corners through the same kBandShape id.
    band_.AddArea(0, 0, -1, -1, false, true, kBandShape);
    // The hold timer fires once per press and starts the zoom timer, which then ticks every 40 ms,
    // at most 25 steps a second.
    holdTimer_.setSingleShot(true);
    holdTimer_.setInterval(500);
    zoomTimer_.setInterval(40);
    connect(&holdTimer_, &QTimer::timeout, this, &ZoomTool::OnHoldTimeout);
    connect(&zoomTimer_, &QTimer::timeout, this, &ZoomTool::OnZoomTick);
}

ZoomTool::~ZoomTool()
{
    stopZoomTimers();
    // The pane was given the address of band_, so the link has to go before the member is
    // destroyed.
    disconnectBand();
}

void ZoomTool::stopZoomTimers()
{
    holdTimer_.stop();
    zoomTimer_.stop();
}

void ZoomTool::disconnectBand()
{
    if (window_ && bandPane_ >= 0)
        window_->DisconnectDecoration(bandPane_, &band_);
    // -1 means the band is connected to no pane, which makes a second call harmless and lets
    // dragTo connect it again.
    bandPane_ = -1;
}

void ZoomTool::hideBand()
{
    // Leaves the band connected, so the next drag in the same pane only has to show it.
    band_.SetVisible(false);
}

void ZoomTool::AttachWindow(ToolHost* window)
{
    AbstractTool::AttachWindow(window);
    if (window && window->HasPane(window->CurrentPaneIndex()))
        UpdateCursor(kCursorRefresh);
}

void ZoomTool::DetachWindow()
{
    zoomOut_ = panRequested_ = panning_ = false;
    pressed_ = false;
    stopZoomTimers();
    hideBand();
    // Goes through window_, so it runs before the base class detaches.
    disconnectBand();
    AbstractTool::DetachWindow();
}

std::uint32_t ZoomTool::InputFlags()
{
    return kBothPanes;
}

void ZoomTool::UpdateCursor(int state)
{
    GPU::GPUWidget* widget = cursorTarget(window_, state, window_ && IsActiveOnView());
    if (!widget)
        return;
    const ViewToolCursors& c = ViewToolCursors::get();
    const double zoom = window_->GetImageZoom();
    if (panning_ || panRequested_)
        widget->ApplyCursor(pressed_ ? c.handClose : c.handOpen);
    else if (zoomOut_)
        widget->ApplyCursor(zoom <= minZoom() ? c.zoomNone : c.zoomOut);
    else
        widget->ApplyCursor(zoom >= maxZoom() ? c.zoomNone : c.zoomIn);
}

void ZoomTool::OnImageZoomed(double)
{
    // Reaching or leaving a zoom limit switches between the zoom cursor and the "none" cursor.
    UpdateCursor(kCursorRefresh);
}

void ZoomTool::keyPressEvent(int key, std::uint32_t, bool autoRepeat, bool* handled, int)
{
    if (autoRepeat)
        return;
    bool used = false;
    // Alt and Control lock each other out: whichever is held first sets the mode, and Control is
    // also refused while a continuous zoom runs. A refused key is left unhandled.
    if (key == ToolKeys::kAlt) {
        if (!panning_ && !panRequested_) {
            zoomOut_ = true;
            used = true;
        }
    } else if (key == ToolKeys::kControl) {
        if (!zoomOut_ && !zoomTimer_.isActive()) {
            panRequested_ = panning_ = true;
            used = true;
        }
    } else if (key == ToolKeys::kEscape && pressed_) {
        HideSnapMarker();
        hideBand();
        pressed_ = zoomOut_ = panRequested_ = panning_ = false;
        stopZoomTimers();
        used = true;
    }
    if (used) {
        UpdateCursor(kCursorRefresh);
        if (handled)
            *handled = true;
    }
}

void ZoomTool::keyReleaseEvent(int key, std::uint32_t, bool autoRepeat, bool* handled, int)
{
    if (autoRepeat)
        return;
    if (key == ToolKeys::kAlt) {
        zoomOut_ = false;
    } else if (key == ToolKeys::kControl) {
        panRequested_ = false;
        // Letting go of Control in mid-drag only withdraws the request; the pan lasts until the
        // button is released.
        if (!pressed_)
            panning_ = false;
    } else {
        return;
    }
    UpdateCursor(kCursorRefresh);
    if (handled)
        *handled = true;
}

DPoint ZoomTool::snappedViewPoint(const IPoint& position)
{
    DPoint view{double(position.x), double(position.y)};
    if (!CanSnap())
        return view;
    // Snapping works in image coordinates, so the point goes to the image, is shifted by the snap
    // offset and comes back to the view.
    DPoint image = window_->ViewToImage(view);
    const DPoint offset = SnapPoint(image);
    image.x += offset.x;
    image.y += offset.y;
    return window_->ImageToView(image);
}

void ZoomTool::mousePressEvent(const IPoint& position, std::uint32_t, std::uint32_t, int button, bool* handled, int,
                               const PenState*)
{
    if (button != ToolKeys::kLeftButton || !window_ || !window_->HasImage())
        return;
    pressed_ = true;
    if (handled)
        *handled = true;
    // A finished pan clears panning_ but not panRequested_, so with Control still down the next
    // press pans again without a new key press.
    panning_ = panning_ || panRequested_;
    lastPosition_ = position;
    bandStart_ = {double(position.x), double(position.y)};
    if (panning_) {
        visibleAtPress_ = visibleImageRect(*window_);
    } else {
        if (!zoomOut_) {
            ResetSnap();
            bandStart_ = snappedViewPoint(position);
        }
        // Taken from the unsnapped position; both the single step and the continuous zoom use it,
        // even if the pointer moves later.
        anchor_ = ZoomAnchor::at(*window_, position);
        holdTimer_.start();
    }
    UpdateCursor(kCursorRefresh);
}

void ZoomTool::dragTo(const IPoint& position)
{
    if (panning_) {
        const double zoom = window_->GetImageZoom();
        if (zoom > 0 && position != lastPosition_) {
            const DPoint pivot = window_->GetImagePivot();
            // Dividing by the zoom turns view pixels into image pixels: at zoom 2, a move of 10
            // pixels to the right shifts the pivot 5 to the left, so the image follows the
            // pointer.
            window_->SetImagePivot({pivot.x + (lastPosition_.x - position.x) / zoom,
                                    pivot.y + (lastPosition_.y - position.y) / zoom},
                                   true);
        }
        lastPosition_ = position;
        return;
    }
    lastPosition_ = position;
    // Zooming out never draws a band, and a continuous zoom that has begun is not turned into one
    // by moving.
    if (zoomTimer_.isActive() || zoomOut_)
        return;
    const DPoint current = snappedViewPoint(position);
    const double dx = current.x - bandStart_.x, dy = current.y - bandStart_.y;
    // The threshold only applies until the band shows: 19 pixels on both axes is still a click, 20
    // on one axis is a drag, and shrinking the band afterwards does not hide it.
    if (!band_.IsVisible() && std::abs(dx) < kBandThreshold && std::abs(dy) < kBandThreshold)
        return;
    // The band lives in the pane under the pointer.
    const int pane = window_->CurrentPaneIndex();
    if (pane != bandPane_ && window_->HasPane(pane)) {
        disconnectBand();
        window_->ConnectDecoration(pane, &band_);
        bandPane_ = pane;
    }
    const double left = std::min(bandStart_.x, current.x), top = std::min(bandStart_.y, current.y);
    bandRect_ = {left, top, left + std::abs(dx), top + std::abs(dy)};
    band_.MarkChanged();
    // For a drag from x 100 to 130, bandRect_ ends at 130 while the drawn area gets 129.
    band_.UpdateArea(kBandShape, left, top, left + std::abs(dx) - 1, top + std::abs(dy) - 1, false);
    band_.SetVisible(true);
    band_.Update();
}

void ZoomTool::mouseMoveEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t, bool* handled, int,
                              const PenState*)
{
    if (!pressed_ || !window_ || !(buttons & ToolKeys::kLeftButton))
        return;
    if (handled)
        *handled = true;
    dragTo(position);
}

void ZoomTool::wheelEvent(const IPoint&, std::uint32_t, std::uint32_t, int delta, int, bool* handled, int)
{
    if (!pressed_ || panning_ || !window_ || !CanSnap())
        return;
    AccumulateWheel(delta);
    // The pointer has not moved, so its last position is replayed to snap the dragged corner again
    // after the wheel turn.
    dragTo(lastPosition_);
    if (handled)
        *handled = true;
}

void ZoomTool::mouseReleaseEvent(const IPoint& position, std::uint32_t, std::uint32_t, int button, bool* handled,
                                 int, const PenState*)
{
    if (button != ToolKeys::kLeftButton || !pressed_ || !window_)
        return;
    // Runs before the timers stop, so the band takes in the final position, while the end of a
    // continuous zoom cannot open a band.
    dragTo(position);
    pressed_ = false;
    if (handled)
        *handled = true;
    holdTimer_.stop();
    if (zoomTimer_.isActive()) {
        zoomTimer_.stop();
        // The ticks have already zoomed, so no extra step is added.
        return;
    }
    if (panning_) {
        panning_ = false;
        // A pan that ends on the same visible area it started from does not restart the update
        // timer.
        if (visibleImageRect(*window_) != visibleAtPress_)
            window_->RestartUpdateTimer(false);
        UpdateCursor(kCursorRefresh);
        return;
    }
    if (band_.IsVisible()) {
        DRect view = bandRect_;
        view.intersect(imageRectInView(*window_));
        // Rounds outwards in the view and again in the image, so pixels cut by the band's edge are
        // included: view edges 10.3 and 50.6 become 10 and 51. A band that misses the image leaves
        // the view as it was.
        const DPoint a = window_->ViewToImage({std::floor(view.left), std::floor(view.top)});
        const DPoint b = window_->ViewToImage({std::ceil(view.right), std::ceil(view.bottom)});
        const IRect image{int(std::floor(a.x)), int(std::floor(a.y)), int(std::ceil(b.x)), int(std::ceil(b.y))};
        if (!view.isEmpty() && !image.isEmpty()) {
            window_->FitRect2Viewport(image, true);
            window_->RestartUpdateTimer(false);
        }
        hideBand();
    } else if (!zoomOneStep(*window_, anchor_.imagePoint, zoomOut_)) {
        HideSnapMarker();
        UpdateCursor(kCursorRefresh);
        return;
    }
    HideSnapMarker();
    UpdateCursor(kCursorRefresh);
}

void ZoomTool::mouseDoubleClickEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t modifiers,
                                     int button, bool* handled, int time, const PenState* pen)
{
    // Treated as an ordinary press, so each click of a quick series zooms a step.
    mousePressEvent(position, buttons, modifiers, button, handled, time, pen);
}

void ZoomTool::OnHoldTimeout()
{
    // A drag or pan begun during the delay keeps the continuous zoom from starting.
    if (pressed_ && !panning_ && !band_.IsVisible())
        zoomTimer_.start();
}

void ZoomTool::OnZoomTick()
{
    // The state is checked again on each tick, and the timer stops itself once the gesture no
    // longer applies.
    if (!pressed_ || panning_ || band_.IsVisible() || !window_) {
        zoomTimer_.stop();
        return;
    }
    zoomContinuousStep(*window_, anchor_, zoomOut_);
}

} // namespace Orvik::DataView
