/*
 * Keeps an image at successively halved sizes and records, per channel group, which areas of each
 * level are stale. build makes the planes and marks them wholly dirty; the add functions take
 * level-0 areas, snap them to 64-pixel tiles, clip them and scale them onto the levels, then let
 * adaptGranularity coarsen regions that fragment. levelForScale picks the level to draw from.
 * Levels point back at their list, so copying and swapping must end in repoint.
 */
#include "storage/PlaneRegionList.h"

#include "storage/DataPyramid.h"

#include <algorithm>
#include <cmath>

namespace Orvik::DataStorage {

namespace {

constexpr int kTile = 64;

// A level-0 rectangle on level i: left and top rounded down, right and bottom up.
IRect toLevel(const IRect& r, int i)
{
    // The divisions round down only for non-negative coordinates, which callers get by clipping to
    // level 0 first. Rounding right up matches the level sizes: width 100 gives 50, 25, 13, and
    // (100 + 7) / 8 is 13 at level 3.
    if (i == 0)
        return r;
    const int d = 1 << i;
    return {r.left / d, r.top / d, (r.right + d - 1) / d, (r.bottom + d - 1) / d};
}

Region& groupRegion(ChannelRegion& cr, int k)
{
    // k: 0..4 ids 13..17, 5 the colour group.
    return *cr.mutableRegion(k == 5 ? 1 : 13 + k);
}

} // namespace

PlaneRegionList::PlaneRegionList(const PixelFormat& format, ISize size, const ProfileRef& profile,
                                 int minLevelSide)
{
    build(size, format, profile, minLevelSide);
}

PlaneRegionList::PlaneRegionList(ChannelSet channels, int type, ISize size, const ProfileRef& profile,
                                 int minLevelSide)
{
    build(size, PixelFormat(channels, type), profile, minLevelSide);
}

// The copied levels still name o as their owner until repoint runs.
PlaneRegionList::PlaneRegionList(const PlaneRegionList& o)
    : minLevelSide_(o.minLevelSide_), profile_(o.profile_), levels_(o.levels_)
{
    repoint();
}

PlaneRegionList& PlaneRegionList::operator=(const PlaneRegionList& o)
{
    if (this != &o) {
        // Copying first and swapping afterwards leaves this list as it was if the copy throws.
        PlaneRegionList copy(o);
        swap(copy);
    }
    return *this;
}

void PlaneRegionList::swap(PlaneRegionList& o) noexcept
{
    std::swap(minLevelSide_, o.minLevelSide_);
    profile_.swap(o.profile_);
    levels_.swap(o.levels_);
    // Exchanging the vectors carries each level's owner pointer along, so both sides have to be
    // repointed.
    repoint();
    o.repoint();
}

void PlaneRegionList::repoint() noexcept
{
    for (Level& l : levels_)
        l.owner_ = this;
}

void PlaneRegionList::build(ISize size, const PixelFormat& format, const ProfileRef& profile,
                            int minLevelSide)
{
    int n = DataPyramid::levelCount(size);
    if (n <= 0) {
        // A size without levels still gets one 64 x 64 level, so levels_ is not empty after a
        // build.
        size = {kTile, kTile};
        n = 1;
    }
    if (minLevelSide > kTile) {
        const int c = std::max(1, DataPyramid::levelCount({minLevelSide, minLevelSide}));
        // Drops the smallest levels: if the image would have 5 levels and a square of minLevelSide
        // has 3, 5 + 1 - 3 = 3 remain. At least level 0 is kept.
        n = c >= n ? 1 : n + 1 - c;
    }
    minLevelSide_ = minLevelSide;
    profile_ = profile;
    levels_.resize(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        Level& l = levels_[std::size_t(i)];
        l.owner_ = this;
        l.index_ = i;
        PixelPlane fresh(format, size, profile);
        l.plane.swap(fresh);
        l.dirty.clear();
        // Freshly made planes hold nothing rendered yet, so the tracked channels start dirty over
        // the whole level.
        l.dirty.set(l.plane.getChannels(kTrackedMask), l.plane.rect());
        std::fill(std::begin(l.granularity), std::end(l.granularity), kMinGranularity);
        // Halves round up and stop at 1, so a side of 5 goes 3, 2, 1.
        size = {std::max(1, (size.width + 1) >> 1), std::max(1, (size.height + 1) >> 1)};
    }
}

void PlaneRegionList::clear()
{
    levels_.clear();
    profile_.reset();
}

void PlaneRegionList::clearDirty()
{
    for (Level& l : levels_)
        l.dirty.clear();
}

IRect PlaneRegionList::rect() const
{
    return levels_.empty() ? IRect() : levels_.front().plane.rect();
}

void PlaneRegionList::addDirtyRect(const IRect& rect, ChannelSet channels)
{
    if (channels.isEmpty() || rect.isEmpty())
        return;
    // Clearing the low six bits snaps outward to the tile grid, so columns 10 to 70 become 0 to
    // 128. Clipping comes second, as snapping can reach past the image edge.
    IRect r{rect.left & ~63, rect.top & ~63, (rect.right + 63) & ~63, (rect.bottom + 63) & ~63};
    r = IRect::intersected(r, this->rect());
    if (r.isEmpty())
        return;
    for (int i = 0; i < levelCount(); ++i) {
        Level& l = levels_[std::size_t(i)];
        if (l.dirty.add(channels, toLevel(r, i)))
            l.adaptGranularity();
    }
}

void PlaneRegionList::addDirtyRegion(const Region& region, ChannelSet channels)
{
    if (channels.isEmpty() || region.isEmpty())
        return;
    Region copy = region;
    copy.snap(kTile, false);
    copy.clip(rect());
    if (copy.isEmpty())
        return;
    const bool color = channels & kColorGroupMask;
    for (int i = 0; i < levelCount(); ++i) {
        Level& l = levels_[std::size_t(i)];
        bool changed = false;
        if (i == 0) {
            changed = l.dirty.addRegion(channels, copy);
        } else {
            for (const IRect& q : copy.rects()) {
                const IRect s = toLevel(q, i);
                if (s.isEmpty())
                    continue;
                // Rectangles are added straight to the group regions below, so the level's channel
                // bits are widened here, and only once there is a non-empty area.
                l.dirty.setChannels(l.dirty.channels() | channels);
                if (color)
                    changed |= l.dirty.mutableRegion(1)->add(s);
                for (int id = 13; id <= 17; ++id)
                    if (channels.contains(id))
                        changed |= l.dirty.mutableRegion(id)->add(s);
            }
        }
        if (changed)
            l.adaptGranularity();
    }
}

void PlaneRegionList::addDirty(const ChannelRegion& region)
{
    if (region.channels().isEmpty())
        return;
    ChannelRegion copy = region;
    // Without levels this is empty, and the return below keeps levels_.front() from being reached
    // on an empty vector.
    const IRect bounds = rect();
    if (bounds.isEmpty())
        return;
    std::uint32_t bits = copy.channels();
    for (int k = 0; k < 6; ++k) {
        Region& r = groupRegion(copy, k);
        if (r.isEmpty())
            continue;
        r.snap(kTile, false);
        r.clip(bounds);
        // A group clipped away entirely loses its channel bits; for the colour group that means
        // all colour bits at once, since they share one region.
        if (r.isEmpty())
            bits &= k == 5 ? ~kColorGroupMask : ~(1u << (13 + k));
    }
    copy.setChannels(bits);
    if (copy.channels().isEmpty())
        return;
    Level& l0 = levels_.front();
    if (l0.dirty.unite(copy))
        l0.adaptGranularity();
    bool anyChanged = false;
    // These are the caller's untrimmed bits, so the loops also test the clipped region before
    // adding anything.
    const ChannelSet given = region.channels();
    const std::uint32_t colorBits = given & kColorGroupMask;
    for (int i = 1; i < levelCount(); ++i) {
        Level& l = levels_[std::size_t(i)];
        if (colorBits && !copy.colorRegion().isEmpty()) {
            for (const IRect& q : copy.colorRegion().rects()) {
                const IRect s = toLevel(q, i);
                if (s.isEmpty())
                    continue;
                l.dirty.setChannels(l.dirty.channels() | colorBits);
                anyChanged |= l.dirty.mutableRegion(1)->add(s);
            }
        }
        for (int id = 13; id <= 17; ++id) {
            if (!given.contains(id) || copy.region(id).isEmpty())
                continue;
            for (const IRect& q : copy.region(id).rects()) {
                const IRect s = toLevel(q, i);
                if (s.isEmpty())
                    continue;
                l.dirty.setChannels(l.dirty.channels() | ChannelSet::of(id));
                anyChanged |= l.dirty.mutableRegion(id)->add(s);
            }
        }
    }
    // One flag stands for all the smaller levels, so each of them adapts even if only one changed.
    if (anyChanged)
        for (int i = 1; i < levelCount(); ++i)
            levels_[std::size_t(i)].adaptGranularity();
}

void PlaneRegionList::setAllDirty(ChannelSet channels)
{
    if (channels.isEmpty())
        return;
    for (Level& l : levels_) {
        // The region becomes one full rectangle, so the coarse granularity earned by earlier
        // fragmentation is reset as well.
        l.dirty.set(channels, l.plane.rect());
        if (channels & kColorGroupMask)
            l.granularity[5] = kMinGranularity;
        for (int id = 13; id <= 17; ++id)
            if (channels.contains(id))
                l.granularity[id - 13] = kMinGranularity;
    }
}

void PlaneRegionList::setProfile(const ProfileRef& profile)
{
    for (Level& l : levels_)
        l.plane.setProfile(profile);
    profile_ = profile;
    if (levels_.empty())
        return;
    const ChannelSet present = levels_.front().plane.getChannels(kTrackedMask);
    for (Level& l : levels_) {
        // Pixels rendered for the old profile no longer apply, so the tracked channels of all
        // levels are marked again.
        l.dirty.set(present, l.plane.rect());
        std::fill(std::begin(l.granularity), std::end(l.granularity), kMinGranularity);
    }
}

// At 100 or more rectangles a group's granularity doubles, capped at 6400, and its region is
// snapped to it: 64 becomes 128, then 256 if it fragments again. Below the limit it halves back
// towards 64 without touching the region. Sizes are in the level's own pixels.
void PlaneRegionList::Level::adaptGranularity()
{
    // Colour group first, then ids 13 to 17.
    static const int order[6] = {5, 0, 1, 2, 3, 4};
    for (int k : order) {
        Region& r = groupRegion(dirty, k);
        int& g = granularity[k];
        if (int(r.rects().size()) >= kFragmentLimit) {
            g = g == 0 ? kMinGranularity : std::min(2 * g, kMaxGranularity);
            r.snap(g, true);
        } else if (g > kMinGranularity) {
            g = std::max(g / 2, kMinGranularity);
        }
    }
}

int PlaneRegionList::levelForScale(double& scale) const
{
    const int n = levelCount();
    if (n <= 0)
        return 0;
    const double eps = double(1e-6f);
    int i = 0;
    // Finds the first level no larger than the requested scale. The negated comparison also sends
    // NaN through to the last level.
    while (i < n && !(scale + eps >= 1.0 / double(1 << i)))
        ++i;
    if (i == 0)
        return 0;
    // Unless the level matches within eps, the next larger one is taken so that drawing shrinks
    // rather than enlarges. Scale 0.3 stops at level 2 (0.25), steps back to level 1 and leaves
    // 0.3 / 0.5 = 0.6. Scales below the smallest level use that level.
    if (i == n || std::fabs(scale - 1.0 / double(1 << i)) > eps)
        --i;
    if (i == 0)
        return 0;
    scale /= 1.0 / double(1 << i);
    return i;
}

int PlaneRegionList::compare(const PixelFormat& format, ISize size, const ProfileRef& profile) const
{
    const ISize own = levels_.empty() ? ISize{0, 0} : levels_.front().plane.size();
    if (own != size || getPixelFormat(kTrackedMask) != format)
        return 1;
    // Profiles are compared by object, so two separate objects with equal contents still give -1.
    return getProfile().get() != profile.get() ? -1 : 0;
}

PixelFormat PlaneRegionList::getPixelFormat(ChannelSet mask) const
{
    return levels_.empty() ? PixelFormat() : levels_.front().plane.getPixelFormat(mask);
}

const ProfileRef& PlaneRegionList::getProfile() const
{
    // Gives the reference something lasting to bind to when there are no levels.
    static const ProfileRef none;
    if (levels_.empty())
        return none;
    // Planes hand their profile out by value; the list keeps its own copy.
    return profile_;
}

} // namespace Orvik::DataStorage
