/*
 * Traces the edge of a mask channel into polylines and maps them to view coordinates for drawing.
 * The Build functions fill points_ and blocks_ once and then do nothing until Invalidate marks the
 * outline stale. Project turns the blocks that touch the visible area into views_, using a
 * simplified point set at small scales. Areas of discarded views gather in dirty_, from where
 * TakeDirty and CollectDirty pass them on for repainting.
 */
#include "view/MaskOutline.h"

#include "storage/DataChannel.h"
#include "storage/DataPyramid.h"
#include "storage/PixelPlane.h"

#include <algorithm>
#include <cmath>

namespace Orvik::GPU {

using DataStorage::OutlinePoint;

namespace {

constexpr double kEps = Detail::Matrix3x3::kEpsilon;

// Sets bits 1 to lastId: 17 gives 0x3FFFE. Bit 0 is left out because id 0 stands for no channel in
// the callers.
std::uint32_t maskOfIds(int lastId)
{
    return ((2u << lastId) - 1u) & ~1u;
}

int lowestId(std::uint32_t bits)
{
    // __builtin_ctz is undefined for 0, so an empty set is answered with 0 here.
    return bits ? __builtin_ctz(bits) : 0;
}

// Rounds away from the centre so partly covered pixels count: 1.2 to 3.1 becomes 1 to 4.
IRect outward(const DRect& r)
{
    return {int(std::floor(r.left)), int(std::floor(r.top)), int(std::ceil(r.right)),
            int(std::ceil(r.bottom))};
}

} // namespace

MaskOutline::MaskOutline() = default;
MaskOutline::~MaskOutline() = default;

// Gray wins, then the lowest auxiliary channel if there are at least two, then the lowest id. The
// count of a lone channel covers ids above lastId as well, so if that channel is out of range the
// result is 0.
int MaskOutline::ChooseChannel(std::uint32_t present, int lastId)
{
    const std::uint32_t ids = present & maskOfIds(lastId);
    if (ids & (1u << DataStorage::kChGray))
        return DataStorage::kChGray;
    if (__builtin_popcount(present & ~1u) == 1)
        return lowestId(ids);
    const std::uint32_t aux = ids & DataStorage::kAuxGroupsMask;
    if (__builtin_popcount(aux) >= 2)
        return lowestId(aux);
    return lowestId(ids);
}

bool MaskOutline::BuildFromPyramid(const DataStorage::DataPyramid& pyramid)
{
    if (!stale_)
        return true;
    // Without levels there is nothing to trace, but going through Build still clears the old
    // outline and marks it current.
    if (pyramid.levelCount() == 0)
        return Build(nullptr);
    const auto& level = pyramid.level(pyramid.currentLevel());
    const int id = ChooseChannel(level.getChannels(DataStorage::ChannelSet(0xFFFFFFFFu)).bits(), 17);
    return Build(id ? level.channelForRead(level.rect(), id) : nullptr);
}

bool MaskOutline::BuildFromPlane(const DataStorage::PixelPlane& plane)
{
    if (!stale_)
        return true;
    const int id = ChooseChannel(plane.getChannels().bits(), 30);
    return Build(id ? plane.getChannel(id) : nullptr);
}

bool MaskOutline::Build(const DataStorage::DataChannel* channel)
{
    if (!stale_)
        return true;
    Reset();
    // Cleared before tracing, so an empty result is also remembered and not traced again until
    // Invalidate.
    stale_ = false;
    if (!channel)
        return true;
    const DataStorage::DataChannel* source = channel;
    // Declared outside the branch because source may point to it for the rest of the function. The
    // threshold is applied to 8-bit values.
    DataStorage::DataChannel converted;
    if (channel->type() != DataStorage::kTypeUInt8) {
        converted = DataStorage::DataChannel(*channel, DataStorage::kTypeUInt8);
        source = &converted;
    }
    std::vector<DataStorage::OutlineSegment> segments;
    source->traceOutline(source->rect(), kThreshold, segments);
    if (segments.empty())
        return false;
    polylineCount_ = DataStorage::joinOutlineSegments(segments, points_);
    GroupBlocks(points_, polylineCount_);
    return !blocks_.empty();
}

// Each polyline starts with a header point whose y is the index just past its last point. A header
// at 0 with y = 5 gives first = 1 and count = 4, and the next header is at 5.
void MaskOutline::GroupBlocks(const std::vector<OutlinePoint>& points, int count)
{
    blocks_.clear();
    views_.clear();
    blocks_.reserve(std::size_t(std::max(count, 0)));
    std::size_t s = 0;
    for (int n = 0; n < count && s < points.size(); ++n) {
        const std::size_t end = std::min(std::size_t(std::max(points[s].y, 0)), points.size());
        // A header without points ends the walk, which also guarantees that s advances on each
        // round.
        if (end <= s + 1)
            break;
        Block b;
        b.first = int(s) + 1;
        b.count = int(end - s) - 1;
        int x0 = points[s + 1].x, y0 = points[s + 1].y, x1 = x0, y1 = y0;
        for (std::size_t i = s + 2; i < end; ++i) {
            x0 = std::min(x0, points[i].x);
            y0 = std::min(y0, points[i].y);
            x1 = std::max(x1, points[i].x);
            y1 = std::max(y1, points[i].y);
        }
        // The right and bottom edges are exclusive, so a straight line still has a non-empty box:
        // x from 2 to 6 gives 2 to 7.
        b.bounds = {x0, y0, x1 + 1, y1 + 1};
        blocks_.push_back(b);
        s = end;
    }
}

void MaskOutline::Reset()
{
    // The old outline's areas are saved before the views go, so that it can be erased on screen.
    // dirty_ itself is not cleared.
    for (const View& v : views_)
        if (!v.bounds.isEmpty())
            dirty_.add(v.bounds);
    lastVisible_ = {};
    views_.clear();
    blocks_.clear();
    points_.clear();
    coarsePoints_.clear();
    coarse_ = 0;
    polylineCount_ = 0;
    coarsePolylineCount_ = 0;
}

void MaskOutline::Invalidate()
{
    stale_ = true;
    Reset();
}

void MaskOutline::Project(const IRect& visible, const DAffineTransform& t)
{
    const DPoint scale = t.scaleFactors();
    const DPoint origin = t.map({0, 0});
    // The translation is compared in whole pixels, so a shift that rounds to the same pixel keeps
    // the existing views.
    const int tx = int(std::lround(origin.x)), ty = int(std::lround(origin.y));
    if (visible == lastVisible_ && std::fabs(scale.x - lastScaleX_) <= kEps &&
        std::fabs(scale.y - lastScaleY_) <= kEps && tx == lastTranslateX_ && ty == lastTranslateY_)
        return;
    lastVisible_ = visible;
    lastScaleX_ = scale.x;
    lastScaleY_ = scale.y;
    lastTranslateX_ = tx;
    lastTranslateY_ = ty;

    const double s = std::max(std::fabs(scale.x), std::fabs(scale.y));
    // One view pixel is 1/s image pixels, so a step of 1 - 1/s ends one view pixel short of the
    // next image pixel. At s = 4 the step is 0.75, or 3 view pixels; at s = 0.5 it is -1.
    const double f = 1.0 - 1.0 / s;
    const double g = std::fabs(s - 1.0) <= kEps ? 0.0 : std::fabs(f);
    const double move = f > 0 ? f : -g;

    // The simplified points are computed on first need and kept until Reset. Blocks hold indices
    // into one point set, so they are regrouped on each switch.
    if (s < 0.5 && !coarse_) {
        coarse_ = 1;
        if (coarsePoints_.empty() && !points_.empty())
            coarsePolylineCount_ = DataStorage::simplifyOutline(points_, coarsePoints_, polylineCount_);
        GroupBlocks(coarsePoints_, coarsePolylineCount_);
    } else if (s >= 0.5 && coarse_) {
        coarse_ = 0;
        GroupBlocks(points_, polylineCount_);
    }

    const std::vector<OutlinePoint>& pts = CurrentPoints();
    std::vector<float> mapped;
    // A point steps along an axis when it or the point before it asks for
    // it; a closed polyline's first and closing points are one vertex.
    auto mapBlock = [&](const Block& b) {
        mapped.clear();
        const OutlinePoint* p = pts.data() + b.first;
        const int n = b.count;
        const bool closed = n > 1 && p[0].x == p[n - 1].x && p[0].y == p[n - 1].y;
        auto asksX = [](std::uint32_t fl) { return (fl & 3u) == 1u; };
        auto asksY = [](std::uint32_t fl) { return (fl & 3u) == 3u; };
        for (int i = 0; i < n; ++i) {
            const std::uint32_t own = p[i].flags;
            std::uint32_t before = i > 0 ? p[i - 1].flags : 0;
            bool mx = asksX(own) || (i > 0 && asksX(before));
            bool my = asksY(own) || (i > 0 && asksY(before));
            if (closed && (i == 0 || i == n - 1)) {
                // In a closed run of 5 points, point 0 looks at point 3 and point 4 looks at point
                // 0. Both ends then get the same step and the loop stays shut.
                const std::uint32_t other = i == 0 ? p[n - 2].flags : p[0].flags;
                mx = mx || asksX(other);
                my = my || asksY(other);
            }
            const DPoint q = t.map({p[i].x + (mx ? move : 0.0), p[i].y + (my ? move : 0.0)});
            mapped.push_back(float(q.x));
            mapped.push_back(float(q.y));
        }
    };

    const int n = int(blocks_.size());
    views_.clear();
    if (n >= kMaxViews) {
        views_.resize(kMaxViews);
        // Rounds up so no block is left over: with a limit of 4, 10 blocks are spread as 3, 3, 3
        // and 1.
        const int per = (n + kMaxViews - 1) / kMaxViews;
        for (int k = 0; k < kMaxViews; ++k) {
            View& v = views_[std::size_t(k)];
            for (int i = k * per; i < std::min(n, (k + 1) * per); ++i) {
                const Block& b = blocks_[std::size_t(i)];
                if (b.count <= 1 || !b.bounds.intersects(visible))
                    continue;
                mapBlock(b);
                // Polylines sharing a view cannot form one strip without being joined, so each is
                // split into pairs: A, B, C becomes AB, BC.
                for (std::size_t j = 0; j + 3 < mapped.size(); j += 2)
                    v.segments.insert(v.segments.end(), mapped.begin() + std::ptrdiff_t(j),
                                      mapped.begin() + std::ptrdiff_t(j) + 4);
                v.bounds |= outward(t.mapRect(b.bounds.intersected(visible)));
            }
            v.flags = v.segments.empty() ? 0u : std::uint32_t(kHasGeometry);
        }
        return;
    }
    // Views and blocks share indices here; a block outside the visible area leaves an empty view
    // without flags.
    views_.resize(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        const Block& b = blocks_[std::size_t(i)];
        if (b.count <= 1 || !b.bounds.intersects(visible))
            continue;
        View& v = views_[std::size_t(i)];
        mapBlock(b);
        v.strip = mapped;
        v.flags = kHasGeometry;
        v.bounds = outward(t.mapRect(b.bounds.intersected(visible)));
    }
}

bool MaskOutline::TakeDirty(DataStorage::Region& out, const IRect& clip)
{
    if (dirty_.isEmpty())
        return false;
    // Clips the stored region itself, so parts outside clip are dropped and not kept for a later
    // call.
    dirty_.clip(clip);
    if (dirty_.isEmpty())
        return false;
    out.unite(dirty_);
    dirty_.clear();
    return true;
}

// Unlike the dirty region, the bounds of current views are not used up and are reported again on
// the next call.
bool MaskOutline::CollectDirty(DataStorage::Region& out, const IRect& clip)
{
    bool added = TakeDirty(out, clip);
    for (const View& v : views_) {
        const IRect r = v.bounds.intersected(clip);
        if (!r.isEmpty()) {
            out.add(r);
            added = true;
        }
    }
    return added;
}

// Given in image coordinates and empty while stale. Single-point blocks are left out, as Project
// does not draw them.
DRect MaskOutline::ImageBounds() const
{
    if (stale_)
        return {};
    DRect r;
    for (const Block& b : blocks_)
        if (b.count > 1)
            r |= DRect(b.bounds.left, b.bounds.top, b.bounds.right, b.bounds.bottom);
    return r;
}

} // namespace Orvik::GPU
