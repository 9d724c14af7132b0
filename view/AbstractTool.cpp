/*
 * Supplies the behaviour that canvas tools share: holding the attached window and navigator,
 * snapping to guidelines with a wheel nudge, and scrolling while the pointer is outside the view.
 * Most input and view handlers here do nothing, so a concrete tool overrides just those it needs.
 * Snapping keeps state between calls: SnapPoint or SnapRect records which axes snapped,
 * AccumulateWheel uses that to choose an axis, and the next snap applies the nudge. Auto-scroll
 * has two halves: AutoScrollUpdate sets the velocity and starts the timer, and AutoScrollStep
 * moves the view on each tick.
 */
#include "view/AbstractTool.h"

#include "view/GPUWidget.h"
#include "view/ToolHost.h"

#include <QObject>

#include <algorithm>
#include <cmath>

namespace Orvik::DataView {

namespace {

// Guidelines modifiers every tool's snap request carries: centre lines,
// and the two axis switches the guidelines clear themselves.
constexpr std::uint32_t kSnapModifiers = 0x380;
// Largest nudge either way, in image pixels: five notches of 120.
constexpr double kMaxNudge = 5.0;
// View comparisons use 1e-6 as a single-precision value.
const double kViewEpsilon = double(1e-6f);

// Fastest scroll in view pixels per tick for a pointer this far beyond the view: 5 gives 2, 30
// gives 6, and 50 or more gives 18.
double autoScrollLimit(double distance)
{
    if (distance < 10)
        return 2;
    if (distance < 50)
        return 6;
    return 18;
}

} // namespace

DRect imageRectInView(const ToolHost& window)
{
    const ISize size = window.GetImageSize();
    const DPoint a = window.ImageToView({0.0, 0.0});
    const DPoint b = window.ImageToView({double(size.width), double(size.height)});
    // The corners are sorted because a view mapping that mirrors an axis would swap them.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

bool SnappingBase::CanSnap()
{
    return false;
}

std::uint32_t SnappingBase::SnapFlags()
{
    return 15;
}

void SnappingBase::ResetSnap()
{
    snappedX_ = snappedY_ = 0;
    nudgeX_ = nudgeY_ = 0.0;
}

AbstractTool::~AbstractTool()
{
    autoScrollTimer_.stop();
}

bool AbstractTool::CanSnap()
{
    if (!snapWindow_)
        return false;
    return snapWindow_->CanSnap(SnapFlags());
}

void AbstractTool::AttachWindow(ToolHost* window)
{
    window_ = window;
    snapWindow_ = window;
    // One pane flag is enough, so a single-pane tool pushes a cursor too. DetachWindow tests the
    // same flags before popping, so InputFlags must not change between zero and non-zero while
    // attached, or pushes and pops stop matching.
    if (window && (InputFlags() & kBothPanes))
        if (GPU::GPUWidget* widget = window->GetGPUWidget())
            widget->PushCursor();
}

void AbstractTool::DetachWindow()
{
    if (window_ && (InputFlags() & kBothPanes))
        if (GPU::GPUWidget* widget = window_->GetGPUWidget())
            widget->PopCursor();
    window_ = nullptr;
    snapWindow_ = nullptr;
}

void AbstractTool::AttachNavigator(Navigator* navigator)
{
    navigator_ = navigator;
}

void AbstractTool::DetachNavigator()
{
    navigator_ = nullptr;
}

std::uint32_t AbstractTool::InputFlags()
{
    return kFirstPane;
}

bool AbstractTool::AllowsTemporaryTool(bool)
{
    return false;
}

void AbstractTool::OnSplitModeChanged(int) {}

void AbstractTool::OnSplitTabbedIndexChanged(int index)
{
    const std::uint32_t flags = InputFlags();
    if (flags == kBothPanes)
        return;
    // Index 0 tests flag 1 and index 1 tests flag 2, so a first-pane tool gets 2 & 1 = 0 for index
    // 1 and shows the leave cursor. The range check comes first to keep a negative index out of
    // the shift.
    const bool ours = index >= 0 && index < 2 && (flags & (1u << index)) != 0;
    UpdateCursor(ours ? kCursorActive : kCursorLeave);
}

void AbstractTool::OnViewChangeFinished() {}
void AbstractTool::OnImageZoomed(double) {}
void AbstractTool::OnViewportMoved(const DPoint&) {}
void AbstractTool::OnViewportSized(const ISize&) {}
void AbstractTool::OnNavigatorSized(const ISize&) {}

void AbstractTool::enterEvent(const IPoint&)
{
    UpdateCursor(kCursorRefresh);
}

void AbstractTool::leaveEvent(const IPoint&)
{
    UpdateCursor(kCursorLeave);
}

void AbstractTool::mousePressEvent(const IPoint&, std::uint32_t, std::uint32_t, int, bool*, int, const PenState*) {}
void AbstractTool::mouseReleaseEvent(const IPoint&, std::uint32_t, std::uint32_t, int, bool*, int, const PenState*) {}
void AbstractTool::mouseDoubleClickEvent(const IPoint&, std::uint32_t, std::uint32_t, int, bool*, int,
                                         const PenState*)
{
}
void AbstractTool::mouseMoveEvent(const IPoint&, std::uint32_t, std::uint32_t, bool*, int, const PenState*) {}
void AbstractTool::wheelEvent(const IPoint&, std::uint32_t, std::uint32_t, int, int, bool*, int) {}
void AbstractTool::keyPressEvent(int, std::uint32_t, bool, bool*, int) {}
void AbstractTool::keyReleaseEvent(int, std::uint32_t, bool, bool*, int) {}

DPoint AbstractTool::SnapPoint(const DPoint& imagePoint)
{
    if (!snapWindow_)
        return {};
    // The mask is applied last, so a modifier bit gets through only if SnapFlags contains it; the
    // default of 15 passes just the four lowest bits.
    const std::uint32_t kinds = (snapWindow_->SnapKinds() | kSnapModifiers) & SnapFlags();
    const DPoint offset = snapWindow_->SnapPoint(imagePoint, kinds, &snappedX_, &snappedY_);
    // The snapped values act as 0 or 1 factors: an axis that did not snap loses its nudge for
    // good, and one that did keeps it.
    nudgeX_ *= snappedX_;
    nudgeY_ *= snappedY_;
    return {offset.x - nudgeX_, offset.y - nudgeY_};
}

DPoint AbstractTool::SnapRect(const DRect& imageRect)
{
    if (!snapWindow_)
        return {};
    const std::uint32_t kinds = (snapWindow_->SnapKinds() | kSnapModifiers) & SnapFlags();
    const DPoint offset = snapWindow_->SnapRect(imageRect, kinds, &snappedX_, &snappedY_);
    nudgeX_ *= snappedX_;
    nudgeY_ *= snappedY_;
    return {offset.x - nudgeX_, offset.y - nudgeY_};
}

void AbstractTool::AccumulateWheel(int delta)
{
    // With both axes snapped, or neither, the wheel has no single axis to act on and the turn is
    // dropped. One notch of +120 adds 1 to the nudge, which the next snap subtracts, so the point
    // lands one image pixel lower on that axis.
    double* nudge = nullptr;
    if (snappedX_ && !snappedY_)
        nudge = &nudgeX_;
    else if (snappedY_ && !snappedX_)
        nudge = &nudgeY_;
    if (!nudge)
        return;
    *nudge = std::clamp(*nudge + delta / 120.0, -kMaxNudge, kMaxNudge);
}

void AbstractTool::HideSnapMarker()
{
    if (snapWindow_)
        snapWindow_->HideSnapFeedback();
}

bool AbstractTool::IsActiveOnView() const
{
    if (!window_)
        return false;
    AbstractTool* self = const_cast<AbstractTool*>(this);
    const bool inCharge = window_->CurrentTool() == self || window_->ActiveTemporaryTool() == self;
    return inCharge && window_->HasImage();
}

GPU::FastViewport* AbstractTool::CurrentViewport() const
{
    return window_ ? window_->CurrentViewport() : nullptr;
}

GPU::FastViewport* AbstractTool::MasterViewport() const
{
    return window_ ? window_->MasterViewport() : nullptr;
}

void AbstractTool::stopAutoScroll()
{
    autoScrollVX_ = autoScrollVY_ = 0.0;
    autoScrollTimer_.stop();
}

bool AbstractTool::AutoScrollUpdate(QObject* owner, ToolHost* window, const IPoint& position)
{
    if (!autoScrollEnabled_ || !window || !window->HasImage())
        return false;
    const ISize size = window->PaneSize(window->CurrentPaneIndex());
    const int w = size.width, h = size.height;
    const double x = position.x, y = position.y;
    if (x >= 0 && x < w && y >= 0 && y < h) {
        stopAutoScroll();
        return false;
    }
    const DRect image = imageRectInView(*window);
    // The shift that would bring the hidden image edge 2 pixels inside,
    // and how far the pointer is beyond the view on that side.
    double shiftX = 0, distX = 0, shiftY = 0, distY = 0;
    // With a view 800 wide, the image's right edge at 1000 and the pointer at 830, shiftX is 202
    // and distX is 30. The limit is then 6, so the view scrolls 6 pixels a tick.
    if (x < 0 && image.left - 2 < 0) {
        shiftX = image.left - 2;
        distX = -x;
    } else if (x > w && w < image.right + 2) {
        shiftX = image.right + 2 - w;
        distX = x - w;
    }
    if (y < 0 && image.top - 2 < 0) {
        shiftY = image.top - 2;
        distY = -y;
    } else if (y > h && h < image.bottom + 2) {
        shiftY = image.bottom + 2 - h;
        distY = y - h;
    }
    // Less than a pixel left to reveal on both axes counts as nothing to scroll.
    if (std::abs(shiftX) < 1 && std::abs(shiftY) < 1) {
        stopAutoScroll();
        return false;
    }
    const double limitX = autoScrollLimit(distX), limitY = autoScrollLimit(distY);
    autoScrollVX_ = std::clamp(shiftX, -limitX, limitX);
    autoScrollVY_ = std::clamp(shiftY, -limitY, limitY);
    // A running timer is left alone, since restarting it on every pointer move would keep putting
    // off the next tick.
    if (!autoScrollTimer_.isActive() && owner)
        autoScrollTimer_.start(autoScrollInterval_, owner);
    return true;
}

void AbstractTool::AutoScrollStep(ToolHost* window, const std::function<void()>& callback)
{
    if (std::abs(autoScrollVX_) <= kViewEpsilon && std::abs(autoScrollVY_) <= kViewEpsilon) {
        autoScrollTimer_.stop();
        return;
    }
    if (!window)
        return;
    // Velocity is in view pixels and the pivot in image pixels, hence the division: 6 pixels at
    // zoom 2 moves the pivot by 3. The negated test also rejects a NaN zoom.
    const double zoom = window->GetImageZoom();
    if (!(zoom > 0))
        return;
    const DPoint pivot = window->GetImagePivot();
    window->SetImagePivot({pivot.x + autoScrollVX_ / zoom, pivot.y + autoScrollVY_ / zoom}, true);
    // Runs after the pivot has moved, so the caller can recompute its drag against the new view.
    if (callback)
        callback();
    const ISize size = window->PaneSize(window->CurrentPaneIndex());
    // Read again after the move, as the edge tests below need the image's new place in the view.
    const DRect image = imageRectInView(*window);
    const bool done = (autoScrollVX_ < 0 && image.left - 2 >= 0) || (autoScrollVY_ < 0 && image.top - 2 >= 0) ||
                      (autoScrollVX_ > 0 && size.width >= image.right + 2) ||
                      (autoScrollVY_ > 0 && size.height >= image.bottom + 2);
    if (done)
        stopAutoScroll();
}

void AbstractTool::SetAutoScrollTimer(QObject* owner, bool on)
{
    if (!on) {
        // Unlike stopAutoScroll, this keeps the velocity, so switching the timer on again resumes
        // the same scroll.
        autoScrollTimer_.stop();
        return;
    }
    if (owner && !autoScrollTimer_.isActive())
        autoScrollTimer_.start(autoScrollInterval_, owner);
}

} // namespace Orvik::DataView
