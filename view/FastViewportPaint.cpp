// How a fast viewport turns repaint requests into frames: the scheduler with
// its 32 ms animation clock, the test pass that collects the dirty region
// and decides what to clear, and the paint pass that draws the background,
// the sources and the decorations, limited to the dirty region by a depth
// mask unless everything is redrawn.
#include "view/FastViewport.h"

#include "platform/SteadyClock.h"
#include "platform/gpu/GpuDevice.h"
#include "storage/Region.h"
#include "view/ClipperItem.h"
#include "view/D3DContext.h"
#include "view/GPUCaps.h"
#include "view/GPUWidget.h"
#include "view/Texture.h"

#include <QApplication>
#include <QCursor>
#include <QTimerEvent>

namespace Orvik::GPU {

namespace DS = DataStorage;
namespace G = Platform::Gpu;

namespace {

// A clipper that stands for the frame's dirty region: consecutive masks of
// this kind need not clear the one before.
constexpr std::uint32_t kPartialMask = 0x400;

// Maps viewport pixels to clip space with y pointing down: for a width of 800, x 0, 400 and 800
// become -1, 0 and 1, while y 0 becomes 1. A size of zero or less counts as 1 to avoid dividing by
// zero.
G::Matrix orthographic(int w, int h)
{
    G::Matrix m = G::Matrix::identity();
    m.m[0][0] = 2.0f / float(w > 0 ? w : 1);
    m.m[1][1] = -2.0f / float(h > 0 ? h : 1);
    m.m[3][0] = -1.0f;
    m.m[3][1] = 1.0f;
    return m;
}

G::Matrix translation(double x, double y)
{
    G::Matrix m = G::Matrix::identity();
    m.m[3][0] = float(x);
    m.m[3][1] = float(y);
    return m;
}

// The object name alone decides this. OnTestPaintGPU clears the background of such a viewport in
// every pass rather than on forced repaints.
bool isNavigator(const QObject& o)
{
    return o.objectName().compare(QLatin1String("NavigatorViewport"), Qt::CaseInsensitive) == 0;
}

} // namespace

// The partial-draw mask: the dirty region's rectangles written into the
// depth mask.
class FastViewport::sPartialDrawMask : public ClipperItem {
public:
    explicit sPartialDrawMask(const DS::Region& region) : rects_(region.rects())
    {
        flags_ = kInside | kPartialMask;
        const IRect b = region.boundingRect();
        clipRect_ = DRect(b.left, b.top, b.right, b.bottom);
        viewBounds_ = clipRect_;
    }
    void Notify(FastViewport* viewport, const DS::Region&) override
    {
        // Writes the rectangles copied at construction and ignores the region passed in, which
        // DrawRecords leaves empty for these masks.
        if (viewport && viewport->Widget())
            viewport->Widget()->FillDepthRects(rects_.data(), int(rects_.size()));
    }
    // Nothing to add: these masks are attached in OnPaintGPU, after Record has asked the clippers
    // for their areas.
    void AddDirtyRect(IRect&, const IRect&) override {}

private:
    std::vector<IRect> rects_;
};

// ---- machine facts

void FastViewport::SetEnvironment(const Environment& environment)
{
    env_ = environment;
    // The clock may have been replaced, and a start time from the old one would make the elapsed
    // time in Tick meaningless.
    clockStart_ = Now();
}

std::int64_t FastViewport::Now() const
{
    return env_.clock ? env_.clock() : Platform::steadyMilliseconds();
}

bool FastViewport::ApplicationActive() const
{
    if (env_.applicationActive)
        return env_.applicationActive();
    return QApplication::activeWindow() != nullptr;
}

bool FastViewport::DeviceUsable() const
{
    return widget_ && widget_->IsDeviceValid();
}

bool FastViewport::Drawable() const
{
    return widget_ && widget_->isVisible() && visible_ && !rect_.isEmpty();
}

const DS::Region& FastViewport::DirtyRegion() const
{
    return *dirty_;
}

const DS::Region& FastViewport::PaintedRegion() const
{
    return *painted_;
}

// ---- scheduler

void FastViewport::StartTimer(int threshold, int interval)
{
    // The old timer must go first, or its id would be lost and it would keep firing. The interval
    // sets how often the timer fires; the threshold is the time that must have passed before Tick
    // acts.
    StopTimer();
    threshold_ = threshold;
    timerId_ = startTimer(interval, Qt::CoarseTimer);
}

void FastViewport::StopTimer()
{
    if (timerId_)
        killTimer(timerId_);
    timerId_ = 0;
}

// A frame at once is only safe outside a frame of the widget.
static bool inWidgetFrame(GPUWidget* widget)
{
    const D3D::Context* c = widget ? widget->Context() : nullptr;
    return c && c->device && c->device->inScene();
}

// Asks for a frame in about deferMS milliseconds. Requests gather on one timer, so many calls lead
// to one frame.
void FastViewport::Repaint(int deferMS)
{
    if (!widget_ || !widget_->isVisible() || !visible_)
        return;
    // Tick puts frames off while the application is inactive and the cursor is elsewhere, so a
    // short request is drawn directly here. Inside a frame of the widget it has to go through the
    // timer.
    if (DeviceUsable() && !ApplicationActive() && deferMS < 32 && !inWidgetFrame(widget_)) {
        widget_->Render();
        return;
    }
    ++requests_;
    // A running timer is kept if it is quick enough: with a threshold of 32, a request for 16 ms
    // changes nothing, while one for 1 ms restarts it with threshold 1 and interval 0. The clock
    // is not reset then, so time already waited still counts.
    if (timerId_ && 2 * deferMS >= threshold_)
        return;
    if (!timerId_)
        RestartClock();
    StartTimer(deferMS, deferMS / 2);
}

void FastViewport::RepaintNow()
{
    if (!Drawable())
        return;
    if (DeviceUsable() && !ApplicationActive() && !inWidgetFrame(widget_)) {
        widget_->Render();
        return;
    }
    ++requests_;
    // A timer with a threshold of 1 or 2 is already as quick as needed.
    if (timerId_ && threshold_ < 3)
        return;
    if (!timerId_)
        RestartClock();
    StartTimer(1, 0);
}

void FastViewport::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != timerId_ || timerId_ == 0) {
        QObject::timerEvent(event);
        return;
    }
    Tick();
}

void FastViewport::Tick()
{
    const std::int64_t elapsed = Now() - clockStart_;
    // The timer can fire well before the threshold; those calls do nothing.
    if (elapsed < threshold_)
        return;
    // Whole steps of 32 ms move the animation and the rest is carried over: after 100 ms the phase
    // grows by 3 and the clock by 96, leaving 4 ms for the next tick. Late ticks thus don't slow
    // the animation.
    const std::int64_t steps = elapsed / 32;
    clockStart_ += steps * 32;
    phase_ += std::uint64_t(steps);
    animationStep_ = true;

    // Nothing can be drawn now: instead of blocking the GUI thread, look
    // again rarely, and at once when the application is activated.
    bool wait = !DeviceUsable();
    // An inactive application still gets frames while the cursor is over this viewport.
    if (!wait && !ApplicationActive()) {
        const QPoint global = env_.cursorPos ? env_.cursorPos() : QCursor::pos();
        const IPoint p = MapFromGlobal(IPoint{global.x(), global.y()});
        wait = !IRect(0, 0, rect_.width(), rect_.height()).contains(p.x, p.y);
    }
    if (wait) {
        waitingForActivation_ = true;
        // The timer is slowed once; later polls find the threshold already raised and leave it
        // running.
        if (threshold_ < kIdlePollMs)
            StartTimer(kIdlePollMs, kIdlePollMs);
        return;
    }
    waitingForActivation_ = false;
    if (widget_)
        widget_->Render();
}

void FastViewport::OnApplicationStateChanged(Qt::ApplicationState state)
{
    // Acts only if Tick was holding a frame back. Stopping the slow timer first lets RepaintNow
    // restart the clock and use its short threshold.
    if (state != Qt::ApplicationActive || !waitingForActivation_)
        return;
    waitingForActivation_ = false;
    StopTimer();
    RepaintNow();
}

// Closes a pass by choosing the timer for the next one. The test pass sets requests_ to zero, so a
// count above zero means that an item or a repaint call has asked for another frame since.
void FastViewport::AnimationUpkeep()
{
    // Tick sets this again, so frames drawn for other reasons don't advance the items' animation.
    animationStep_ = false;
    if (requests_ == 0) {
        StopTimer();
        waitingForActivation_ = false;
        return;
    }
    // A threshold under 32 belonged to a single quick request. Raising it to 96 takes it past the
    // check for 64 below, so the timer is replaced by the regular 32 ms one. A timer already at 32
    // to 64 is left running.
    if (threshold_ < 32)
        threshold_ = 96;
    if (!timerId_)
        RestartClock();
    else if (threshold_ <= 64)
        return;
    StartTimer(32, 16);
}

// ---- widget signals

void FastViewport::OnScreenChanged()
{
    forceRepaint_ = true;
}

void FastViewport::OnVisibleChanged(bool show)
{
    if (!visible_)
        return;
    if (show) {
        forceRepaint_ = true;
        // The view was not applied while hidden, so it is brought up to date now. State 1 means it
        // already is.
        if (viewState_ <= 0)
            BaseChanged();
    } else {
        viewState_ = -1;
        StopTimer();
    }
}

void FastViewport::ReleaseGPUObjects()
{
    for (DrawItemWO* item : sources_)
        if (item->HasGPUObjects())
            item->ReleaseGPUObjects(this);
    for (Decoration* d : decorations_)
        if (d->HasGPUObjects())
            d->ReleaseGPUObjects(this);
    ReleaseSchemeTextures();
}

void FastViewport::OnCleanupGPU(bool onlyVRAM_Objects)
{
    // Objects are kept when the call concerns video memory objects alone, and also when the device
    // cannot be used.
    if (onlyVRAM_Objects || !DeviceUsable())
        return;
    ReleaseGPUObjects();
}

// ---- test pass

void FastViewport::BuildSchemeTextures()
{
    // Clearing a built flag is enough to have a texture refilled on the next test pass; the
    // texture object itself is reused.
    if (!stripes_.built) {
        if (!stripes_.texture)
            stripes_.texture = std::make_unique<cTexture>();
        stripes_.texture->FillStripes(stripes_.scheme.size, stripes_.scheme.first, stripes_.scheme.second);
        stripes_.built = true;
    }
    for (SchemeTexture* s : {&altChecker_, &checker_}) {
        if (s->built)
            continue;
        if (!s->texture)
            s->texture = std::make_unique<cTexture>();
        s->texture->FillChecker(s->scheme.size, s->scheme.first, s->scheme.second);
        s->built = true;
    }
}

// Tests one item and, if it wants to paint, adds its changed area to the dirty region and queues
// it. The item gets requests_ by address, so an animated one can ask for its next frame here.
void FastViewport::Record(DrawItemGPU* item, std::vector<sPaintRecord>& records, const IRect& clip)
{
    DS::Region local;
    if (!item->TestPaint(*this, local, clip, animationStep_, &requests_))
        return;
    sPaintRecord record{item, nullptr, IRect()};
    ClipperItem* clipper = item->GetClipper();
    if (clipper && !clipper->ViewBounds().isEmpty()) {
        IRect area;
        clipper->AddDirtyRect(area, clip);
        const IRect b = local.boundingRect();
        if (clipper->IsInside()) {
            // Nothing of what changed lies inside the area: not drawn.
            if (area.isEmpty() || !b.intersects(area))
                return;
            record.clipper = clipper;
            record.clipRect = area;
        } else if (!area.isEmpty()) {
            // This clipper keeps the item out of its area, so it matters just where that area
            // meets the change. If they don't overlap, the item is queued without a clipper.
            const IRect narrowed = area.intersected(b);
            if (!narrowed.isEmpty()) {
                record.clipper = clipper;
                record.clipRect = narrowed;
            }
        }
    }
    // Reached only by items that will be queued; one rejected by its clipper must not make the
    // region dirty.
    dirty_->unite(local);
    records.push_back(record);
}

void FastViewport::OnTestPaintGPU(bool forceRepaint, int* paints, int* present)
{
    // Kept in a member because the pass may return early: a forced repaint of a viewport that
    // cannot be drawn then waits for the next pass that can.
    if (forceRepaint)
        forceRepaint_ = true;
    dirty_->clear();
    clearMargin_ = clearAll_ = imageFrame_ = partial_ = false;
    sourceRecords_.clear();
    decorationRecords_.clear();
    if (!Drawable())
        return;
    // Must come before the items are tested, since they count their requests up from here.
    requests_ = 0;
    BuildSchemeTextures();

    const int w = rect_.width(), h = rect_.height();
    originRect_ = IRect(0, 0, w, h);
    const bool image = HasImage();
    if (image) {
        const ISize size = GetImageSize();
        const DRect v = MapRectToView(DRect(0, 0, size.width, size.height));
        // The part of the viewport covered by the image, in whole pixels; the rest is margin.
        visibleView_ = IRect(int(std::round(v.left)), int(std::round(v.top)), int(std::round(v.right)),
                             int(std::round(v.bottom)))
                           .intersected(originRect_);
        if (visibleView_.isEmpty())
            visibleView_ = IRect();
    } else {
        visibleView_ = originRect_;
    }

    // clearMargin_ turns clearing on and clearAll_ widens it from the margin to the whole
    // viewport. Without a visible image everything is cleared.
    clearMargin_ = true;
    if (!image || visibleView_.isEmpty()) {
        clearAll_ = true;
    } else {
        imageFrame_ = true;
        partial_ = visibleView_.width() < w || visibleView_.height() < h;
        if (!isNavigator(*this)) {
            if (!partial_)
                clearMargin_ = forceRepaint_;
            else if (std::int64_t(w) * h < 9 * std::int64_t(visibleView_.width()) * visibleView_.height())
                clearAll_ = forceRepaint_;
        }
        if (clearMargin_ && !partial_ && !clearAll_)
            clearAll_ = true;
    }
    // A full clear wipes every item, so the whole viewport has to count as dirty for them to be
    // drawn again.
    if (forceRepaint_ || (clearMargin_ && clearAll_))
        dirty_->add(originRect_);

    // Sources are limited to the visible image, decorations to the viewport.
    if (imageFrame_)
        for (DrawItemWO* item : sources_)
            Record(item, sourceRecords_, visibleView_);
    // Decorations take part without an image too (the divider line).
    for (Decoration* d : decorations_)
        Record(d, decorationRecords_, originRect_);

    // With nothing to draw, an empty background need not be cleared again in each pass.
    if (!dirty_->isEmpty() && sourceRecords_.empty() && decorationRecords_.empty() && !forceRepaint_)
        dirty_->clear();
    forceRepaint_ = false;
    // OnPaintGPU returns early on an empty region and would not reach its own upkeep call, so the
    // timer is settled here.
    if (dirty_->isEmpty())
        AnimationUpkeep();
    else if (paints)
        ++*paints;
    if (present)
        ++*present;
}

// ---- paint pass

void FastViewport::SetDeviceViewport(const IRect& widgetRect)
{
    D3D::Context* c = widget_->CurrentContext();
    G::Viewport vp;
    // Negative positions would wrap to huge values as unsigned numbers. The projection uses the
    // rectangle's own size, so drawing coordinates start at its top left corner.
    vp.x = std::uint32_t(std::max(0, widgetRect.left));
    vp.y = std::uint32_t(std::max(0, widgetRect.top));
    vp.width = std::uint32_t(std::max(0, widgetRect.width()));
    vp.height = std::uint32_t(std::max(0, widgetRect.height()));
    c->SetViewport(vp, orthographic(widgetRect.width(), widgetRect.height()));
}

// Draws the queued items that touch the dirty region. The mask in force is passed in and out
// through current, so consecutive items with the same clipper share one mask, also across two
// calls.
void FastViewport::DrawRecords(const std::vector<sPaintRecord>& records, ClipperItem*& current)
{
    for (const sPaintRecord& r : records) {
        if (!r.item->IsAffected(*dirty_))
            continue;
        if (r.clipper != current) {
            if (r.clipper) {
                const bool keep =
                    current && (current->Flags() & kPartialMask) && (r.clipper->Flags() & kPartialMask);
                // Two masks of the dirty region in a row may add up, so the first is not cleared;
                // any other mask starts afresh.
                widget_->BeginDepthMask(!keep, r.clipper->IsInside() ? 1.0f : 0.0f);
                DS::Region area;
                if (!r.clipRect.isEmpty())
                    area.add(r.clipRect);
                r.clipper->Notify(this, area);
                widget_->EndDepthMask();
            } else {
                widget_->DisableDepthTest();
            }
            current = r.clipper;
        }
        r.item->Paint(*this, *dirty_);
    }
}

void FastViewport::OnPaintGPU()
{
    // Needs the region and records left by OnTestPaintGPU.
    if (dirty_->isEmpty() || !widget_ || !widget_->CurrentContext())
        return;
    D3D::Context* c = widget_->CurrentContext();
    G::Device* dev = c->device;
    SetDeviceViewport(rect_);
    dev->setTransform(G::Xform::World, G::Matrix::identity());
    dev->setTransform(G::Xform::View, G::Matrix::identity());
    widget_->SetDashPhase(phase_ * 32);

    // Background.
    if (clearMargin_) {
        const std::uint32_t bg = background_.rgba();
        if (clearAll_) {
            // A viewport that fills the widget clears the whole target; otherwise the clear is cut
            // to rect_, so the rest of the widget keeps its pixels.
            if (rect_.left == 0 && rect_.top == 0 && rect_.width() == widget_->width() &&
                rect_.height() == widget_->height()) {
                dev->clear(0, nullptr, G::ClearFlag::Target, bg, 1.0f, 0);
            } else {
                const G::Rect r{rect_.left, rect_.top, rect_.right, rect_.bottom};
                dev->clear(1, &r, G::ClearFlag::Target, bg, 1.0f, 0);
            }
        } else {
            IRect parts[4];
            // The margin is at most four rectangles around the image, found in viewport
            // coordinates and then shifted to the widget's.
            const int n = IRect::subtract(originRect_, visibleView_, parts);
            G::Rect rects[4];
            for (int i = 0; i < n; ++i) {
                const IRect p = parts[i].translated(rect_.left, rect_.top);
                rects[i] = G::Rect{p.left, p.top, p.right, p.bottom};
            }
            if (n > 0)
                dev->clear(std::uint32_t(n), rects, G::ClearFlag::Target, bg, 1.0f, 0);
        }
    }

    // Partial redraw: items without a clipper of their own draw through
    // the dirty region. With a scissor test the drawing is also cut to the
    // region's bounds, so the device skips what the mask would reject; a
    // region of one rectangle needs no mask at all.
    const bool scissor =
        widget_->Caps() && (widget_->Caps()->DeviceCaps().rasterCaps & G::RasterCaps::ScissorTest) != 0;
    const bool masked = !(clearMargin_ && clearAll_);
    const IRect dirtyBox = dirty_->boundingRect().intersected(originRect_);
    const bool cutToDirty = masked && scissor;
    std::unique_ptr<sPartialDrawMask> sourceMask, decorationMask;
    // Copies, because the masks attached below live only until this method returns and the stored
    // records must not point to them.
    std::vector<sPaintRecord> sources = sourceRecords_, decorations = decorationRecords_;
    if (masked && !(cutToDirty && dirty_->rects().size() == 1)) {
        // The source mask is written while drawing is cut to the image part, so the decorations,
        // which may lie outside it, need a mask of their own.
        sourceMask = std::make_unique<sPartialDrawMask>(*dirty_);
        decorationMask = std::make_unique<sPartialDrawMask>(*dirty_);
        for (sPaintRecord& r : sources)
            if (!r.clipper)
                r.clipper = sourceMask.get();
        for (sPaintRecord& r : decorations)
            if (!r.clipper)
                r.clipper = decorationMask.get();
    }
    // Takes viewport coordinates; the scissor rectangle needs the widget's.
    auto limitTo = [&](const IRect& view) {
        IRect w = view.isEmpty() ? IRect() : view.translated(rect_.left, rect_.top);
        dev->setScissorRect(G::Rect{w.left, w.top, w.right, w.bottom});
        dev->setRenderState(G::RS::ScissorTestEnable, 1);
    };

    ClipperItem* current = nullptr;
    if (imageFrame_) {
        if (partial_) {
            const IRect& v = visibleView_;
            // A closed outline one pixel outside the image: bounds 10 to 90 give lines at 9 and
            // 90. It is drawn before the limits below are set, since they would cut it off.
            const float frame[10] = {float(v.left - 1), float(v.top - 1), float(v.right),    float(v.top - 1),
                                     float(v.right),    float(v.bottom),  float(v.left - 1), float(v.bottom),
                                     float(v.left - 1), float(v.top - 1)};
            widget_->DrawLines(frame, 5, true, QColor(0, 0, 0), 0x1FFFFu, 1.0f);
        }
        const bool viewportLimit = partial_ && !scissor;
        if (scissor && (partial_ || cutToDirty)) {
            IRect limit = partial_ ? visibleView_ : originRect_;
            if (cutToDirty)
                limit = limit.intersected(dirtyBox);
            limitTo(limit);
        } else if (viewportLimit) {
            const IRect& v = visibleView_;
            c->PushViewport();
            SetDeviceViewport(v.translated(rect_.left, rect_.top));
            // The narrowed viewport starts at the image corner. Shifting by its position lets the
            // items go on using full viewport coordinates: with left at 40, x 40 lands on its
            // first column.
            dev->setTransform(G::Xform::View, translation(-v.left, -v.top));
        }
        DrawRecords(sources, current);
        if (viewportLimit) {
            c->PopViewport();
            dev->setTransform(G::Xform::View, G::Matrix::identity());
        }
    }
    // Decorations may draw over the margin, so the limit to the image part is lifted and just the
    // dirty box remains.
    if (cutToDirty)
        limitTo(dirtyBox);
    else
        dev->setRenderState(G::RS::ScissorTestEnable, 0);
    DrawRecords(decorations, current);
    if (current)
        widget_->DisableDepthTest();
    // Scissor and depth test are device state and would otherwise cut whatever is drawn next.
    if (scissor) {
        dev->setRenderState(G::RS::ScissorTestEnable, 0);
        dev->setScissorRect(G::Rect{rect_.left, rect_.top, rect_.right, rect_.bottom});
    }

    AnimationUpkeep();
    *painted_ = *dirty_;
    // With the region empty, another call paints nothing until a new test pass has run.
    dirty_->clear();
}

} // namespace Orvik::GPU
