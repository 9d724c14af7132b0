// Validation: gathers what the nodes report as changed into the composite
// levels, renders the dirty part of one level node by node (on the work
// thread when a view is connected), and hands each finished pass to the
// displayed pyramid.
#include "document/DocumentData.h"
#include "document/SceneGraph.h"
#include "document/scenegraph/RasterNode.h"
#include "document/scenegraph/SceneViewport.h"

#include <QThread>

#include <cmath>

namespace Orvik::Document::Detail {

using DataStorage::ChannelRegion;
using DataStorage::ChannelSet;
using DataStorage::PixelFormat;
using DataStorage::Region;

namespace {

// Flooring toward minus infinity takes an edge at -1 to -64, where integer division would give 0;
// 130.5 becomes 128.
int floorTo64(double v)
{
    return int(std::floor(std::floor(v) / 64.0)) * 64;
}

// Outward partner for right and bottom edges: 130.5 becomes 131 and then 192, while 128 stays 128.
int ceilTo64(double v)
{
    return int(std::ceil(std::ceil(v) / 64.0)) * 64;
}

} // namespace

// True when the displayed pyramid cannot take a partial update, because it has no levels or
// differs from level 0 in size, channel format or profile. An empty composite returns false, as
// there is nothing to show.
bool cSceneGraph::compositeOutdated() const
{
    if (composite_.isEmpty())
        return false;
    if (compositePyramid_.levelCount() == 0)
        return true;
    const auto& top = composite_.level(0).plane;
    const auto& shown = compositePyramid_.level(0);
    if (shown.size() != top.size() ||
        shown.getPixelFormat(ChannelSet(kChannelBits)) != top.getPixelFormat(ChannelSet(kChannelBits)))
        return true;
    return compositePyramid_.profile() != composite_.getProfile();
}

IRect visibleFirstRect(const DRect& r, ISize image, bool halfAreaTest)
{
    if (r.isEmpty())
        return IRect();
    // The area product needs 64 bits: 46341 x 46341 already overflows 32.
    const double area = r.width() * r.height();
    // For a 1000 x 1000 image the limit is 500000: a view of 800 x 700 covers 560000 and gets no
    // rectangle of its own, while 600 x 700 covers 420000 and does.
    if (halfAreaTest && area > 0.5 * double(std::int64_t(image.width) * std::int64_t(image.height)))
        return IRect();
    // Rounding outward can pass the image edges; DoWork cuts the rectangle to the level before
    // using it.
    return {floorTo64(r.left), floorTo64(r.top), ceilTo64(r.right), ceilTo64(r.bottom)};
}

IRect cSceneGraph::visibleRect(bool halfAreaTest) const
{
    if (!viewport_ || composite_.isEmpty())
        return IRect();
    return visibleFirstRect(viewport_->VisibleImageRect(), composite_.level(0).plane.size(), halfAreaTest);
}

// Sets the pass count: 0 for a clean or out-of-range level, 1 for a dirty one, 2 when a visible
// rectangle is to be rendered first. Both request_.level and request_.visible must be set before
// the call.
void cSceneGraph::computePasses()
{
    laterPass_.store(false);
    const int l = request_.level;
    const bool dirty =
        l >= 0 && l < composite_.levelCount() && !composite_.level(l).dirty.channels().isEmpty();
    request_.passes = dirty ? 1 : 0;
    if (!request_.visible.isEmpty()) {
        if (dirty)
            request_.passes = 2;
        else
            request_.visible = IRect();
    }
}

void cSceneGraph::prepareJob()
{
    request_.document = document_;
    // zoomLevel_ is a wish for one job and is used up here; -1 means none, and then the view's
    // scale picks the level.
    if (zoomLevel_ >= 0) {
        request_.level = zoomLevel_;
        zoomLevel_ = -1;
    } else {
        double scale = viewport_ ? viewport_->GetScale() : 1.0;
        request_.level = composite_.levelForScale(scale);
    }
    request_.visible = visibleRect(true);
    computePasses();
}

void cSceneGraph::AcceptRequest(const void*)
{
    prepareJob();
    jobOpen_.store(true);
}

bool cSceneGraph::TakeWork()
{
    if (request_.passes == -1)
        return false;
    // A non-null document marks a request not yet taken, so clearing it after the copy keeps the
    // request from being taken twice. After that the answer depends on job_, whose passes are -1
    // once it is closed.
    if (request_.document) {
        job_ = request_;
        request_.document = nullptr;
        return true;
    }
    return job_.passes != -1;
}

void cSceneGraph::Validate()
{
    Validate(SGValidateView);
}

void cSceneGraph::Validate(int vmode)
{
    if (runState_ <= Built)
        return;
    validationPending_ = false;
    const bool outdated = compositeOutdated();
    // An outdated pyramid is reassigned whole from level 0, so that case runs synchronously
    // whatever the mode.
    const bool async = vmode < SGValidateFullSync && viewport_ && !outdated;
    if (runState_ == Idle) {
        // A synchronous caller goes on even when idle if the pyramid stands at a coarser level
        // than 0, since it may need finer pixels.
        if ((async || compositePyramid_.currentLevel() == 0) && revalidate_.load() == 0)
            return;
        runState_ = Scheduled;
    }
    if (asyncActive_ && jobDue()) {
        if (!async) {
            // The synchronous caller needs the image now: the job is cancelled.
            pause();
            revalidate_.store(0);
        } else {
            // By the second pass the visible part has been delivered, so bit 2 cuts the rest
            // short; an earlier pass is left to finish.
            if (laterPass_.load())
                jobControl_.fetch_or(2);
            revalidate_.store(1);
            return;
        }
    }
    asyncActive_ = async;

    // No job reads the node list from here on.
    startNode_ = -1;
    ChangeRecord gathered;
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        bool here = false;
        nodes_[i].data()->Prepare(gathered, true, i == 0, here);
        // The last node to report wins, so rendering may skip as much of the list below it as
        // possible.
        if (here)
            startNode_ = int(i);
    }
    gathered.addTo(composite_);

    // Must precede refreshWorkingView: in mode 3 it passes the selection's dirty region on and
    // fills the pyramid that the working view copies from.
    refreshSelectionView();
    if (viewMode_ == 2 || viewMode_ == 3) {
        refreshWorkingView(gathered.base);
        const int shown = GetViewMode();
        if (!thumbnails_ && (shown == 4 || shown == 5)) {
            // Only the working view is on screen: the composite waits.
            revalidate_.store(0);
            runState_ = Idle;
            const DocumentData* d = document_.data();
            validatedDocTag_ = d ? d->tag() : 0;
            validatedRootTag_ = d && d->Root() ? d->Root()->tag() : 0;
            emit Validated(d);
            return;
        }
    }

    if (async) {
        // prepareJob prefers zoomLevel_ to the view's scale, so a full validation renders level 0
        // at any zoom, unless a zoom level is already pending.
        if (zoomLevel_ < 0 && vmode == SGValidateFull)
            zoomLevel_ = 0;
        RunLocked(this);
        SetRunning(true);
        return;
    }
    // Nothing else may take the request while it runs here.
    pause();
    int level = 0;
    // A view validation settles for the level on screen. An outdated pyramid keeps level 0, the
    // plane it is assigned from.
    if ((vmode == SGValidateView || vmode == SGValidateViewSync) && !outdated && viewport_) {
        double scale = viewport_->GetScale();
        level = composite_.levelForScale(scale);
    }
    request_.level = level;
    // A bit left set here would end DoWork before its first pass.
    jobControl_.store(0);
    zoomLevel_ = -1;
    request_.visible = IRect();
    request_.document = document_;
    computePasses();
    job_ = request_;
    request_.document = nullptr;
    DoWork();
}

// Renders job_ in up to two passes, the visible rectangle first and then whatever is still dirty.
// On the graph's own thread the signals are direct calls, so job_.passes can turn -1 in the middle
// of the loop.
void cSceneGraph::DoWork()
{
    const bool onWorkThread = QThread::currentThread() != thread();
    auto signal = [&](int tag, const void* data) {
        if (onWorkThread)
            SignalToGUI(tag, data);
        else
            SignalFromWorkThread(tag, data);
    };
    const int level = job_.level;
    if (level < 0 || level >= composite_.levelCount()) {
        job_.passes = 0;
        signal(0, nullptr);
        return;
    }
    DataStorage::PlaneRegionList::Level& lv = composite_.level(level);
    DataStorage::PixelPlane& p = lv.plane;
    const PixelFormat zero = p.getPixelFormat(DataStorage::kAllChannelsMask);
    const IRect levelRect = p.rect();
    int completed = 0;
    for (int i = 0; i < job_.passes && jobControl_.load() == 0; ++i) {
        if (!lv.dirty.channels().isEmpty()) {
            ChannelRegion w = lv.dirty;
            Region all = w.totalRegion();
            if (!all.isEmpty() && p.channelCount() > 0)
                w.addRegion(p.getChannels(DataStorage::kTrackedMask), all);
            ChannelRegion done = w;
            if (!job_.visible.isEmpty()) {
                // The priority rectangle is held at level 0: scaled outward to this level.
                const IRect asked = IRect::intersected(toLevelRect(job_.visible, level), levelRect);
                // Only the asked part will count as done. The margin that effects need around it
                // is rendered as well, but stays dirty for the next pass.
                done.clip(asked);
                IRect grown = asked;
                for (SceneNodePtr& n : nodes_)
                    n.data()->ExtendByEffects(level, asked, grown);
                grown = IRect::intersected(grown, levelRect);
                w.clip(grown);
                all.clip(grown);
                // With the rectangle emptied, the second pass takes everything left.
                job_.visible = IRect();
            }
            if (!w.channels().isEmpty()) {
                IRect& last = lastBounds_[std::size_t(level)];
                // Old pixels in the dirty area go before the nodes draw, or content that has moved
                // away would remain.
                if (!last.isEmpty())
                    p.fillRegion(all.clipped(last), nullptr, zero);
                IRect bounds;
                int s = 0;
                // Starting at an anchor skips the nodes below it, provided the anchor can serve
                // this level and region; otherwise rendering begins at the bottom node.
                if (startNode_ >= 0 && startNode_ < int(nodes_.size()) &&
                    nodes_[std::size_t(startNode_)]->kind == cBaseNodeSG::KindAnchor &&
                    static_cast<cAnchorBgrSG*>(nodes_[std::size_t(startNode_)].data())->CanStartAt(level, w))
                    s = startNode_;
                for (std::size_t k = std::size_t(s); k < nodes_.size() && jobControl_.load() == 0; ++k)
                    nodes_[k].data()->Render(lv, w, int(k) == s, bounds, jobControl_, aux_, nullptr);
                if (jobControl_.load() == 0 && !(bounds == last)) {
                    // What vanished is cleared only outside the new bounds.
                    Region gone(last);
                    if (!bounds.isEmpty())
                        gone.subtract(bounds);
                    if (!gone.isEmpty())
                        p.fillRegion(gone, nullptr, zero);
                    last = bounds;
                }
            }
            // Leaving before the subtraction keeps an interrupted pass dirty, so it will be
            // rendered again.
            if (jobControl_.load() != 0)
                break;
            lv.dirty.subtract(done);
            ++completed;
            signal(completed, &w);
        } else {
            // When the first pass has already cleaned the level, the second still counts, so
            // completed can reach job_.passes.
            ++completed;
        }
        if (job_.passes == -1 || jobControl_.load() != 0)
            break;
        laterPass_.store(job_.passes >= 2);
    }
    laterPass_.store(false);
    if (job_.passes != -1) {
        // Bit 1 drops the job without a final signal; bit 2 alone still reports the passes that
        // were completed.
        if (jobControl_.load() & 1) {
            job_.passes = -1;
            jobOpen_.store(false);
        } else {
            // Lowering passes to the completed count makes the tag match in SignalFromWorkThread,
            // which then closes the job.
            job_.passes = completed;
            signal(completed, nullptr);
        }
    }
    if (jobControl_.load() != 0)
        revalidate_.store(0);
}

void cSceneGraph::refreshCompositePlane()
{
    if (composite_.isEmpty()) {
        compositePlane_.reset();
        return;
    }
    compositePlane_ = PlanePtr::make(composite_.level(0).plane);
}

// Shows a finished pass and closes the job when tag equals job_.passes. In a job of two passes,
// tag 1 updates the display and returns at the comparison, while tag 2 goes on to the closing
// steps.
void cSceneGraph::SignalFromWorkThread(int tag, const void* userData)
{
    const int level = job_.level;
    if (level < 0 || level >= composite_.levelCount())
        return;
    const DataStorage::PixelPlane& q = composite_.level(level).plane;
    if (userData) {
        const auto& done = *static_cast<const ChannelRegion*>(userData);
        if (compositeOutdated()) {
            compositePyramid_.assign(composite_.level(0).plane);
            if (level != 0)
                compositePyramid_.setCurrentLevel(level, false);
        } else {
            if (level != compositePyramid_.currentLevel())
                compositePyramid_.setCurrentLevel(level, false);
            if (!done.channels().isEmpty())
                compositePyramid_.update(q, done.totalRegion());
        }
    }
    if (tag != job_.passes)
        return;
    // Nothing was dirty at this level, but the pyramid may stand at another one. Switching from a
    // finer level that is itself dirty, or from a coarser one, needs this level's whole plane
    // copied in.
    if (tag == 0 && compositePyramid_.levelCount() > level) {
        const int k = compositePyramid_.currentLevel();
        if (k < level) {
            if (composite_.level(k).dirty.channels().isEmpty()) {
                compositePyramid_.setCurrentLevel(level, true);
            } else {
                compositePyramid_.setCurrentLevel(level, false);
                compositePyramid_.update(q, Region(q.rect()));
            }
        } else if (k > level) {
            compositePyramid_.setCurrentLevel(level, false);
            compositePyramid_.update(q, Region(q.rect()));
        }
    }
    job_.passes = -1;
    jobOpen_.store(false);
    if (revalidate_.load() != 0) {
        revalidate_.store(0);
        runState_ = Scheduled;
        validationPending_ = true;
        emit DeferredValidate();
        return;
    }
    const DocumentData* d = document_.data();
    validatedDocTag_ = d ? d->tag() : 0;
    validatedRootTag_ = d && d->Root() ? d->Root()->tag() : 0;
    // State, tags and plane are settled before the emit, because a directly connected slot may
    // call back into the graph.
    runState_ = Idle;
    dirty_.clear();
    refreshCompositePlane();
    emit Validated(d);
}

void cSceneGraph::ViewportZoomed(double imageZoom)
{
    if (!viewport_ || (runState_ < Scheduled && composite_.levelCount() < 2) || compositeOutdated())
        return;
    const int l = composite_.levelForScale(imageZoom);
    // Zooming out never asks for rendering.
    if (l >= compositePyramid_.currentLevel())
        return;
    // Lower numbers are finer levels: with level 1 pending, a wish for 2 is already covered, while
    // 0 replaces it.
    if (zoomLevel_ >= 0 && l >= zoomLevel_)
        return;
    zoomLevel_ = l;
    if (asyncActive_ && jobDue()) {
        if (laterPass_.load())
            jobControl_.fetch_or(2);
        revalidate_.store(1);
        return;
    }
    asyncActive_ = true;
    RunLocked(this);
    SetRunning(true);
}

void cSceneGraph::ViewportPanned()
{
    if (!laterPass_.load() || !viewport_)
        return;
    // The half-area test is left out because here an empty rectangle would mean that nothing is in
    // view.
    const IRect visible = visibleRect(false);
    const int l = request_.level;
    if (visible.isEmpty() || l < 0 || l >= composite_.levelCount())
        return;
    const ChannelRegion& dirty = composite_.level(l).dirty;
    // Interrupting the second pass pays off only if the newly visible area still has unrendered
    // pixels.
    if (dirty.channels().isEmpty() || dirty.totalRegion().clipped(toLevelRect(visible, l)).isEmpty())
        return;
    if (asyncActive_ && jobDue()) {
        jobControl_.fetch_or(2);
        revalidate_.store(1);
    }
}

} // namespace Orvik::Document::Detail
