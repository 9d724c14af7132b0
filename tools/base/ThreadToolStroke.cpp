// Stroke sampling on the GUI thread and the work thread's walk of a batch.

#include "tools/base/ThreadTool.h"

#include "platform/ThreadPriority.h"
#include "view/FastViewport.h"
#include "view/ToolHost.h"

#include <cmath>
#include <cstdlib>

namespace Orvik {

namespace {

constexpr std::uint32_t kShift = Qt::ShiftModifier;
constexpr std::uint32_t kShiftCtrlAlt = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

} // namespace

bool ThreadTool::viewShowsImage() const
{
    GPU::FastViewport* viewport = ToolViewport();
    if (!viewport)
        return false;
    const ISize size = viewport->GetImageSize();
    return size.width > 0 && size.height > 0;
}

bool ThreadTool::pointMapsInsideImage(const IPoint& viewPoint) const
{
    GPU::FastViewport* viewport = ToolViewport();
    if (!viewport)
        return false;
    const ISize size = viewport->GetImageSize();
    const DPoint p = viewport->ViewToImage(DPoint{double(viewPoint.x), double(viewPoint.y)});
    // The upper bounds are exclusive: in an image 100 wide, x = 99.9 is inside and x = 100 is
    // outside.
    return p.x >= 0 && p.y >= 0 && p.x < size.width && p.y < size.height;
}

// Holds one coordinate at the anchor: with anchor (10, 20) and point (30, 24), lock 1 gives (30,
// 20) and lock 2 gives (10, 24).
DPoint ThreadTool::constrained(const DPoint& point) const
{
    if (axisLock_ == 1)
        return {point.x, anchorPoint_.y};
    return {anchorPoint_.x, point.y};
}

void ThreadTool::post(int kind, const DPoint& point, int modifiers)
{
    StrokeEvent event;
    // Stored with the event because the tool's id may change before the work thread reaches it.
    event.toolId = toolId();
    event.kind = kind;
    event.point = point;
    event.modifiers = modifiers;
    // Enabled before the hand-over: enabling takes the thread's mutex, which
    // the hand-over holds.
    SetRunning(true);
    RunLocked(&event);
}

void ThreadTool::mousePressEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t modifiers, int button,
                                 bool* handled, int, const DataView::PenState*)
{
    if (!viewShowsImage())
        return;
    if (button == Qt::LeftButton) {
        if (handled)
            *handled = true;
        lastScreenPoint_ = position;
        const DPoint point = ToolViewport()->ViewToImage(DPoint{double(position.x), double(position.y)});
        // After a stroke that ended at (10, 10), a Shift-click at (50, 10) posts a press at (10,
        // 10) and a move to (50, 10), which the work thread draws as one segment.
        if ((modifiers & kShift) && hasLastPoint_) {
            // A straight segment on from where the previous stroke ended.
            post(kPress, currentPoint_, int(modifiers));
            post(kMove, point, int(modifiers));
        } else {
            post(kPress, point, int(modifiers));
        }
        strokeActive_ = true;
        axisLock_ = 0;
        currentPoint_ = point;
        // The axis is measured from the click itself, even when the segment began at the previous
        // stroke's end.
        anchorPoint_ = point;
        emit drawed();
        return;
    }
    // Opens the pop-up only when no other button is held, none of Shift, Ctrl and Alt is down and
    // the pointer is over the image.
    if (button == Qt::RightButton && (buttons & ~std::uint32_t(Qt::RightButton)) == 0 &&
        (modifiers & kShiftCtrlAlt) == 0 && pointMapsInsideImage(position)) {
        if (handled)
            *handled = true;
        queueContextUI();
    }
}

void ThreadTool::mouseMoveEvent(const IPoint& position, std::uint32_t, std::uint32_t modifiers, bool* handled, int,
                                const DataView::PenState*)
{
    // The outline follows the pointer even when no stroke is active.
    moveOutline(position);
    if (!strokeActive_ || !ToolViewport())
        return;
    const long dx = position.x - lastScreenPoint_.x;
    const long dy = position.y - lastScreenPoint_.y;
    // Compares squares to avoid a root: a step of (3, 4) gives 25 and is dropped, while (4, 4)
    // gives 32 and is sampled.
    if (dx * dx + dy * dy <= long(kSampleSpacing) * kSampleSpacing)
        return;
    if (handled)
        *handled = true;
    lastScreenPoint_ = position;
    currentPoint_ = ToolViewport()->ViewToImage(DPoint{double(position.x), double(position.y)});
    // Decided once, at the first sample, and kept until the release, whether or not Shift is down.
    // From (10, 10) to (18, 13) the lock becomes 1; equal distances give 2.
    if (axisLock_ == 0) {
        const double ix = std::fabs(currentPoint_.x - anchorPoint_.x);
        const double iy = std::fabs(currentPoint_.y - anchorPoint_.y);
        axisLock_ = ix > iy ? 1 : 2;
    }
    // currentPoint_ itself stays unconstrained, so letting go of Shift can return to the real
    // pointer position.
    post(kMove, (modifiers & kShift) ? constrained(currentPoint_) : currentPoint_, int(modifiers));
}

void ThreadTool::mouseReleaseEvent(const IPoint& position, std::uint32_t, std::uint32_t modifiers, int button,
                                   bool* handled, int, const DataView::PenState*)
{
    if (button != Qt::LeftButton || !strokeActive_)
        return;
    if (handled)
        *handled = true;
    DPoint point = currentPoint_;
    if (GPU::FastViewport* viewport = ToolViewport())
        point = viewport->ViewToImage(DPoint{double(position.x), double(position.y)});
    if (modifiers & kShift)
        point = constrained(point);
    post(kRelease, point, int(modifiers));
    axisLock_ = 0;
    hasLastPoint_ = true;
    strokeActive_ = false;
    // The next Shift-click starts its segment from this point, including any Shift constraint
    // applied above.
    currentPoint_ = point;
}

void ThreadTool::keyPressEvent(int key, std::uint32_t modifiers, bool, bool* handled, int)
{
    if (key == Qt::Key_Menu || (key == Qt::Key_F10 && (modifiers & kShift))) {
        IPoint position;
        if (Window() && Window()->PointerInPane(pane(), &position) && pointMapsInsideImage(position)) {
            if (handled)
                *handled = true;
            queueContextUI();
        }
        return;
    }
    // Posts the constrained point at once, so the stroke responds to Shift without waiting for
    // pointer motion. Before the first sample there is no axis to hold.
    if (key == Qt::Key_Shift && strokeActive_ && axisLock_ != 0)
        post(kMove, constrained(currentPoint_), int(modifiers));
}

void ThreadTool::keyReleaseEvent(int key, std::uint32_t modifiers, bool, bool*, int)
{
    if (key == Qt::Key_Shift && strokeActive_ && axisLock_ != 0)
        post(kMove, currentPoint_, int(modifiers));
}

// ---- the work thread

void ThreadTool::PostJob(const StrokeEvent& event)
{
    std::lock_guard<std::mutex> lock(eventMutex_);
    pending_.push_back(event);
}

void ThreadTool::AcceptRequest(const void* request)
{
    // The request points to an event local to post(), so PostJob() stores a copy and the pointer
    // is not kept.
    PostJob(*static_cast<const StrokeEvent*>(request));
}

// Moves the queue into work_ under the lock; DoWork() then walks work_ without it, and the GUI
// thread can go on queueing.
bool ThreadTool::TakeWork()
{
    std::lock_guard<std::mutex> lock(eventMutex_);
    if (pending_.empty())
        return false;
    work_.insert(work_.end(), pending_.begin(), pending_.end());
    pending_.clear();
    return true;
}

void ThreadTool::Apply(int) {}

void ThreadTool::DoWork()
{
    Platform::lowerCurrentThreadPriority();
    // The last event of the batch before becomes element 0, so a stroke continues across batches.
    // After press A and move B, a new batch with move C walks [B, C] and draws the pair B to C.
    work_.insert(work_.begin(), previous_);
    std::size_t done = 0;
    // Drawn in this batch and not yet reported: a release at the last
    // move's point still owes that update, or the stroke's end would miss it.
    bool unreported = false;
    for (std::size_t i = 1; i < work_.size(); ++i) {
        // Checked before each event, so disabling the thread stops the batch between two drawing
        // calls; the events left over are dropped with work_.
        if (!IsEnabled())
            break;
        const StrokeEvent& earlier = work_[i - 1];
        const StrokeEvent& later = work_[i];
        switch (later.kind) {
        case kPress:
            // The previous stroke never saw its release.
            if (transactionOpen_)
                SignalToGUI(kStrokeEnds, &earlier);
            // Blocks until the GUI thread has handled the report, so transactionOpen_ already has
            // its new value when the next event is examined. If it stays false, the moves and the
            // release draw nothing.
            SignalToGUI(kStrokeBegins, &later);
            DrawOne(later);
            unreported = true;
            break;
        case kMove:
            if (transactionOpen_) {
                DrawPair(earlier, later);
                unreported = true;
            }
            break;
        case kRelease:
            if (transactionOpen_) {
                DrawPair(earlier, later);
                Apply(later.toolId);
                if (unreported || later.point.x != earlier.point.x || later.point.y != earlier.point.y)
                    SignalToGUI(kResultsReady, &later);
                unreported = false;
                SignalToGUI(kStrokeEnds, &later);
            }
            break;
        default:
            break;
        }
        done = i;
    }
    // Remembers the last event actually walked: a break at i = 3 keeps event 2, and a break at
    // once keeps the old previous_.
    previous_ = work_[done];
    work_.clear();
    // A batch that ended with a release has reported its results already; only a stroke still open
    // needs the interim update or the cancellation.
    if (!transactionOpen_)
        return;
    if (IsEnabled()) {
        Apply(previous_.toolId);
        SignalToGUI(kResultsReady, &previous_);
    } else {
        SignalToGUI(kStrokeCancelled, &previous_);
    }
}

} // namespace Orvik
