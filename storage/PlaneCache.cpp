// Plane level caches: lazily halved levels of a rendered image.
#include "storage/PlaneCache.h"

#include "storage/DataPyramid.h"
#include "storage/PixelFormat.h"

#include <algorithm>

namespace Orvik::DataStorage {

namespace {

constexpr int kTile = 64;

// C++ division rounds toward zero, which is up for negatives, so those are turned positive first:
// floorDiv(-5, 4) = -((5 + 3) / 4) = -2. b must be positive.
int floorDiv(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

int ceilDiv(int a, int b)
{
    return a >= 0 ? (a + b - 1) / b : -((-a) / b);
}

bool meets(const Region& region, const IRect& q)
{
    if (region.isEmpty() || q.isEmpty() || !region.boundingRect().intersects(q))
        return false;
    for (const IRect& r : region.rects())
        if (r.intersects(q))
            return true;
    return false;
}

// The zero test is needed because __builtin_clz(0) is undefined. With bits 1 to 3 set the result
// is 31 - 28 = 3.
int highestColorId(ChannelSet set)
{
    const std::uint32_t c = set & kColorGroupMask;
    return c ? 31 - __builtin_clz(c) : 0;
}

Region snappedAndClipped(const Region& area, const IRect& bounds)
{
    Region d = area;
    d.snap(kTile, false);
    d.clip(bounds);
    return d;
}

} // namespace

// ---- construction and value semantics ----

PlaneCache::PlaneCache(const PixelFormat& format, ISize size, const ProfileRef& profile, int minLevelSize)
    : minLevelSize_(minLevelSize)
{
    int n = DataPyramid::levelCount(size);
    if (n == 0) {
        size = {64, 64};
        n = 1;
    }
    // Drops the coarse levels below the minimum: with n = 5 levels and c = 3 for a minLevelSize
    // square, 5 + 1 - 3 = 3 levels stay. At least one level is kept.
    if (minLevelSize > 64) {
        const int c = DataPyramid::levelCount({minLevelSize, minLevelSize});
        n = c < n ? n + 1 - c : 1;
    }
    levels_.resize(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        Level& l = levels_[std::size_t(i)];
        l.owner_ = this;
        l.index_ = i;
        l.plane_ = PixelPlane(format, size, profile);
        l.dirty_.set(l.plane_.getChannels(kTrackedMask), l.plane_.rect());
        // Halves round up so that an odd last column keeps a pixel: 101 becomes 51, then 26.
        size = {std::max(1, (size.width + 1) / 2), std::max(1, (size.height + 1) / 2)};
    }
}

PlaneCache::PlaneCache(const PlaneCache& o) : minLevelSize_(o.minLevelSize_), levels_(o.levels_)
{
    // The copied levels still point at o through owner_, and rebuildTile would then read o's finer
    // levels.
    repoint();
}

PlaneCache::PlaneCache(PlaneCache&& o) noexcept : minLevelSize_(o.minLevelSize_), levels_(std::move(o.levels_))
{
    repoint();
    o.levels_.clear();
}

PlaneCache& PlaneCache::operator=(const PlaneCache& o)
{
    if (this != &o) {
        PlaneCache tmp(o);
        swap(tmp);
    }
    return *this;
}

PlaneCache& PlaneCache::operator=(PlaneCache&& o) noexcept
{
    if (this != &o) {
        PlaneCache tmp(std::move(o));
        swap(tmp);
    }
    return *this;
}

void PlaneCache::swap(PlaneCache& o) noexcept
{
    std::swap(minLevelSize_, o.minLevelSize_);
    if (this != &o)
        levels_.swap(o.levels_);
    // The vectors trade levels whose owner_ names the other cache, so both sides need repointing.
    repoint();
    o.repoint();
}

void PlaneCache::repoint() noexcept
{
    for (Level& l : levels_)
        l.owner_ = this;
}

void PlaneCache::clear()
{
    levels_.clear();
}

void PlaneCache::setProfile(const ProfileRef& profile)
{
    for (Level& l : levels_)
        l.plane_.setProfile(profile);
}

// ---- invalidation ----

void PlaneCache::addToCoarserLevels(const Region& area, ChannelSet set, int id)
{
    for (int k = 1; k < levelCount(); ++k) {
        const int f = 1 << k;
        Level& l = levels_[std::size_t(k)];
        Region* target = l.dirty_.mutableRegion(id);
        if (!target)
            return;
        for (const IRect& r : area.rects()) {
            // Scaled straight from level 0 and rounded outward, so that a coarse pixel touched
            // even in part is marked: 0 to 100 at k = 3 becomes 0 to 13.
            const IRect s{floorDiv(r.left, f), floorDiv(r.top, f), ceilDiv(r.right, f), ceilDiv(r.bottom, f)};
            if (s.isEmpty())
                continue;
            l.dirty_.setChannels(l.dirty_.channels() | set);
            target->add(s);
        }
    }
}

void PlaneCache::invalidate(const Region& area, ChannelSet set, bool levelZeroDone)
{
    if (set.isEmpty() || area.isEmpty() || levels_.empty())
        return;
    Level& l0 = levels_.front();
    const Region d = snappedAndClipped(area, l0.plane_.rect());
    if (d.isEmpty())
        return;
    if (levelZeroDone) {
        l0.dirty_.clear();
    } else {
        l0.dirty_.setChannels(l0.dirty_.channels() | set);
        bool changed = false;
        if (set & kColorGroupMask)
            changed |= l0.dirty_.mutableRegion(kChGray)->unite(d);
        // Channels 13 to 17 keep a region each, while the colour channels share the one reached
        // through kChGray.
        for (int id = 13; id <= 17; ++id)
            if (set.contains(id))
                changed |= l0.dirty_.mutableRegion(id)->unite(d);
        // unite tells whether the region grew. If level 0 had the area already, the coarser levels
        // are taken to have it too and are not walked.
        if (!changed)
            return;
    }
    if (set & kColorGroupMask)
        addToCoarserLevels(d, set, kChGray);
    for (int id = 13; id <= 17; ++id)
        if (set.contains(id))
            addToCoarserLevels(d, set, id);
}

void PlaneCache::invalidate(const ChannelRegion& area, bool levelZeroDone)
{
    if (area.channels().isEmpty() || levels_.empty())
        return;
    Level& l0 = levels_.front();
    const IRect bounds = l0.plane_.rect();
    if (bounds.isEmpty())
        return;
    std::uint32_t groups = area.channels();
    Region color, aux[5];
    if (groups & kColorGroupMask) {
        color = snappedAndClipped(area.colorRegion(), bounds);
        // A group whose area vanishes in the clip loses its bits, so that no channel is flagged
        // for an empty region.
        if (color.isEmpty())
            groups &= ~kColorGroupMask;
    }
    for (int id = 13; id <= 17; ++id)
        if (groups & (1u << id)) {
            aux[id - 13] = snappedAndClipped(area.region(id), bounds);
            if (aux[id - 13].isEmpty())
                groups &= ~(1u << id);
        }
    if (!groups)
        return;
    if (levelZeroDone) {
        l0.dirty_.clear();
    } else {
        l0.dirty_.setChannels(l0.dirty_.channels() | groups);
        bool changed = false;
        if (groups & kColorGroupMask)
            changed |= l0.dirty_.mutableRegion(kChGray)->unite(color);
        for (int id = 13; id <= 17; ++id)
            if (groups & (1u << id))
                changed |= l0.dirty_.mutableRegion(id)->unite(aux[id - 13]);
        if (!changed)
            return;
    }
    if ((groups & kColorGroupMask) && levelCount() >= 2)
        addToCoarserLevels(color, groups & kColorGroupMask, kChGray);
    for (int id = 13; id <= 17; ++id)
        if (groups & (1u << id))
            addToCoarserLevels(aux[id - 13], ChannelSet::of(id), id);
}

// Brings the whole level up to date in all tracked channels before returning it. i must be below
// levelCount(); it is not checked.
const PixelPlane& PlaneCache::plane(int i)
{
    Level& l = levels_[std::size_t(i)];
    return l.update(l.plane_.rect(), l.plane_.getChannels(kTrackedMask));
}

// ---- rebuilding ----

const PixelPlane& PlaneCache::Level::update(const IRect& rect, ChannelSet set)
{
    // The colour channels share one dirty region, so only the highest id clears it. Cleared any
    // earlier, it would make the remaining colours look up to date and leave them stale. The other
    // channels own their regions and each clears its own.
    const int top = highestColorId(set);
    for (int id : ChannelSet(set & kColorGroupMask))
        updateChannel(rect, id, id == top);
    for (int id : ChannelSet(set & kAuxGroupsMask))
        updateChannel(rect, id, true);
    return plane_;
}

const PixelPlane& PlaneCache::Level::update(const Region& region, ChannelSet set)
{
    const int top = highestColorId(set);
    for (int id : ChannelSet(set & kColorGroupMask))
        updateChannel(region, id, id == top);
    for (int id : ChannelSet(set & kAuxGroupsMask))
        updateChannel(region, id, true);
    return plane_;
}

const PixelPlane& PlaneCache::Level::update(const ChannelRegion& region)
{
    const ChannelSet set = region.channels();
    const int top = highestColorId(set);
    for (int id : ChannelSet(set & kColorGroupMask))
        updateChannel(region.colorRegion(), id, id == top);
    for (int id : ChannelSet(set & kAuxGroupsMask))
        updateChannel(region.region(id), id, true);
    return plane_;
}

// Refreshes the finer level under the tile, then halves it into this one; the other order would
// halve stale pixels. The refresh goes back through rebuildArea level by level and stops where
// nothing dirty meets the area, or at level 0.
void PlaneCache::Level::rebuildTile(const IRect& tile, int id, bool clear)
{
    const IRect t = IRect::intersected(tile, plane_.rect());
    if (t.isEmpty())
        return;
    Level& finer = owner_->levels_[std::size_t(index_ - 1)];
    // Twice the coordinates name the same area one level down: x 64 to 128, y 0 to 64 becomes x
    // 128 to 256, y 0 to 128, cut to the finer plane's edge.
    const IRect u = IRect::intersected({t.left * 2, t.top * 2, t.right * 2, t.bottom * 2}, finer.plane_.rect());
    if (u.isEmpty())
        return;
    finer.updateChannel(u, id, clear);
    const DataChannel* src = finer.plane_.getChannel(id);
    DataChannel* dst = plane_.getWritableChannel(id);
    if (!src || !dst)
        return;
    // Averaging palette indices would give an unrelated colour, so with a palette the finer level
    // is sampled instead.
    if (plane_.palette())
        dst->halveSample(*src, t, u);
    else
        dst->halveAverage(*src, t, u);
}

void PlaneCache::Level::rebuildArea(const IRect& q, int id, bool clear)
{
    const Region* group = dirty_.mutableRegion(id);
    // The test is for q as a whole; once a dirty part meets it, all tiles q touches are rebuilt.
    // index_ > 0 also guards the index_ - 1 in rebuildTile.
    if (index_ > 0 && group && meets(*group, q)) {
        const int c0 = floorDiv(q.left, kTile), c1 = std::max(c0 + 1, ceilDiv(q.right, kTile));
        const int r0 = floorDiv(q.top, kTile), r1 = std::max(r0 + 1, ceilDiv(q.bottom, kTile));
        for (int r = r0; r < r1; ++r)
            for (int c = c0; c < c1; ++c)
                rebuildTile({c * kTile, r * kTile, (c + 1) * kTile, (r + 1) * kTile}, id, clear);
    }
}

void PlaneCache::Level::updateChannel(const IRect& q, int id, bool clear)
{
    // Rebuild before clear: rebuildArea looks at the dirty region, and would do nothing if q had
    // been subtracted first.
    rebuildArea(q, id, clear);
    if (clear && !q.isEmpty())
        clearRegion(id, Region(q));
}

void PlaneCache::Level::updateChannel(const Region& region, int id, bool clear)
{
    // Level 0 has no finer level to build from, so there only the clearing below applies.
    if (index_ > 0)
        for (const IRect& q : region.rects())
            rebuildArea(q, id, clear);
    if (clear && !region.isEmpty())
        clearRegion(id, region);
}

void PlaneCache::Level::clearRegion(int id, const Region& area)
{
    Region* group = dirty_.mutableRegion(id);
    if (!group || !dirty_.channels().contains(id))
        return;
    group->subtract(area);
    if (group->isEmpty()) {
        // When the shared colour region is empty all colour bits go at once; a channel such as 14
        // drops just 1 << 14.
        const std::uint32_t bits = id <= 12 ? kColorGroupMask : (1u << id);
        dirty_.setChannels(dirty_.channels() & ~bits);
    }
}

} // namespace Orvik::DataStorage
