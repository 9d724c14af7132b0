/*
 * Keeps areas as lists of non-overlapping, non-empty half-open rectangles. Region::add maintains
 * that rule by cutting or merging whatever it is given, and clip, adjust and snap rebuild their
 * lists through it. Edits mark the cached bounds dirty, and the next non-const boundingRect
 * recomputes them. ChannelRegion puts a channel set on top, with one region shared by ids 1 to 12
 * and one for each id from 13 to 17. The tile splitter cuts a rectangle so that each piece stays
 * within a single 64x64 tile of both sources.
 */
#include "storage/Region.h"

#include <climits>
#include <cstdint>

namespace Orvik::DataStorage {

Region::Region(const IRect& r)
{
    if (!r.isEmpty()) {
        rects_.push_back(r);
        bounds_ = r;
    }
}

void Region::swap(Region& o) noexcept
{
    rects_.swap(o.rects_);
    std::swap(bounds_, o.bounds_);
    std::swap(boundsDirty_, o.boundsDirty_);
}

const IRect& Region::boundingRect()
{
    if (boundsDirty_) {
        // The cast picks the const overload, which computes without caching; without it this
        // function would call itself.
        bounds_ = static_cast<const Region*>(this)->boundingRect();
        boundsDirty_ = false;
    }
    return bounds_;
}

IRect Region::boundingRect() const
{
    if (!boundsDirty_)
        return bounds_;
    if (rects_.empty())
        return {};
    IRect b = rects_.front();
    for (std::size_t i = 1; i < rects_.size(); ++i)
        b |= rects_[i];
    return b;
}

// Adds only what is not yet covered. n starts as n0 and may grow by merging, so each stored
// rectangle is tested against the current n.
bool Region::add(const IRect& n0)
{
    if (n0.isEmpty())
        return false;
    if (rects_.empty()) {
        rects_.push_back(n0);
        bounds_ = n0;
        boundsDirty_ = false;
        return true;
    }
    boundsDirty_ = true;
    IRect n = n0;
    for (std::size_t i = 0; i < rects_.size();) {
        const IRect s = rects_[i];
        if (s.contains(n))
            return false;
        if (n.contains(s)) {
            // The next rectangle slides into slot i, so i stays.
            rects_.erase(rects_.begin() + std::ptrdiff_t(i));
            continue;
        }
        if (s.intersects(n)) {
            IRect pieces[4];
            // Only the parts of n outside s are added, each checked against the whole list again.
            // With s = [0,10) and n = [5,15) on the same rows, [10,15) remains and then merges
            // with s into [0,15).
            const int count = IRect::subtract(n, s, pieces);
            bool changed = false;
            for (int k = 0; k < count; ++k)
                changed |= add(pieces[k]);
            // The recursive calls may have rearranged rects_, so the loop must not go on from
            // here.
            return changed;
        }
        const bool sameRows =
            s.top == n.top && s.bottom == n.bottom && (s.right == n.left || s.left == n.right);
        const bool sameCols =
            s.left == n.left && s.right == n.right && (s.bottom == n.top || s.top == n.bottom);
        if (sameRows || sameCols) {
            rects_.erase(rects_.begin() + std::ptrdiff_t(i));
            n |= s;
            // The grown rectangle may now contain or touch rectangles already passed, so the scan
            // starts over.
            i = 0;
            continue;
        }
        ++i;
    }
    rects_.push_back(n);
    return true;
}

bool Region::unite(const Region& other)
{
    // Uniting with itself would add to the list while iterating over it.
    if (other.rects_.empty() || &other == this)
        return false;
    if (rects_.empty()) {
        rects_ = other.rects_;
        bounds_ = other.bounds_;
        boundsDirty_ = other.boundsDirty_;
        return true;
    }
    bool changed = false;
    for (const IRect& r : other.rects_)
        changed |= add(r);
    return changed;
}

bool Region::subtract(const IRect& r)
{
    if (rects_.empty() || r.isEmpty())
        return false;
    bool changed = false;
    // Running backwards keeps the unvisited indices valid through erasing and appending. Appended
    // pieces lie outside r and need no visit.
    for (std::size_t i = rects_.size(); i-- > 0;) {
        const IRect s = rects_[i];
        if (!s.intersects(r))
            continue;
        changed = true;
        if (r.contains(s)) {
            rects_.erase(rects_.begin() + std::ptrdiff_t(i));
            continue;
        }
        IRect pieces[4];
        const int count = IRect::subtract(s, r, pieces);
        // r does not contain s, so at least one piece exists and takes over the slot. A hole in
        // the middle of s leaves four pieces: one here, three appended.
        rects_[i] = pieces[0];
        for (int k = 1; k < count; ++k)
            rects_.push_back(pieces[k]);
    }
    if (changed)
        boundsDirty_ = true;
    return changed;
}

bool Region::subtract(const Region& other)
{
    if (rects_.empty() || other.rects_.empty())
        return false;
    // Handled apart because the loop below would otherwise edit the list it walks.
    if (&other == this) {
        clear();
        return true;
    }
    bool changed = false;
    for (const IRect& r : other.rects_)
        changed |= subtract(r);
    return changed;
}

void Region::set(const IRect& r)
{
    rects_.clear();
    if (r.isEmpty()) {
        bounds_ = {};
    } else {
        rects_.push_back(r);
        bounds_ = r;
    }
    boundsDirty_ = false;
}

void Region::clear()
{
    set({});
}

void Region::clip(const IRect& k)
{
    if (rects_.empty())
        return;
    if (k.isEmpty()) {
        clear();
        return;
    }
    // Clipped rectangles can turn out empty or line up with a neighbour; add drops the former and
    // merges the latter.
    Region out;
    for (const IRect& r : rects_) {
        const IRect i = IRect::intersected(r, k);
        out.add(i);
    }
    swap(out);
}

// With several rectangles, inward moves trim only at the bounding box, since shrinking each one
// would open gaps between neighbours. Outward moves then grow each rectangle. For [0,10) beside
// [10,20) with different rows, dl = 2 yields [2,10) and leaves the second alone.
void Region::adjust(int dl, int dt, int dr, int db)
{
    if (rects_.empty())
        return;
    if (rects_.size() == 1) {
        const IRect& r = rects_.front();
        // Moved past its opposite edge the rectangle is gone, not inverted.
        set({r.left + dl, r.top + dt, r.right + dr, r.bottom + db});
        return;
    }
    if (dl > 0 || dt > 0 || dr < 0 || db < 0) {
        // Taken as a copy, because clip replaces the bounds.
        const IRect b = boundingRect();
        clip({b.left + std::max(dl, 0), b.top + std::max(dt, 0), b.right + std::min(dr, 0),
              b.bottom + std::min(db, 0)});
        dl = std::min(dl, 0);
        dt = std::min(dt, 0);
        dr = std::max(dr, 0);
        db = std::max(db, 0);
    }
    if (dl != 0 || dt != 0 || dr != 0 || db != 0) {
        // Grown rectangles may overlap, so they go through add into a fresh list.
        Region out;
        for (const IRect& r : rects_)
            out.add({r.left + dl, r.top + dt, r.right + dr, r.bottom + db});
        rects_.swap(out.rects_);
        bounds_ = out.bounds_;
        boundsDirty_ = true;
    }
}

void Region::snap(int g, bool clipToBounds)
{
    if (rects_.empty())
        return;
    // Read before the list is emptied, as the optional clip needs the unsnapped bounds.
    const IRect bounds = boundingRect();
    std::vector<IRect> taken;
    taken.swap(rects_);
    bounds_ = {};
    boundsDirty_ = false;
    // As a mask, -g rounds down to a multiple of g only when g is a power of two. With g = 64, a
    // left edge of 70 becomes 64, -1 becomes -64, and a right edge of 130 becomes 192.
    const int mask = -g;
    for (const IRect& r : taken) {
        IRect s{r.left & mask, r.top & mask, (r.right + g - 1) & mask, (r.bottom + g - 1) & mask};
        if (clipToBounds)
            s = IRect::intersected(s, bounds);
        add(s);
    }
}

// Empty differences both ways mean equal areas, however differently the two lists are cut.
bool sameArea(const Region& a, const Region& b)
{
    Region x = a;
    x.subtract(b);
    Region y = b;
    y.subtract(a);
    return x.isEmpty() && y.isEmpty();
}

const Region& ChannelRegion::region(int id) const
{
    static const Region empty;
    if (id >= 1 && id <= 12)
        return colorRegion_;
    if (id >= 13 && id <= 17)
        return auxRegions_[id - 13];
    return empty;
}

// Null for ids outside 1 to 17. Edits made through the pointer do not update channels_.
Region* ChannelRegion::mutableRegion(int id)
{
    if (id >= 1 && id <= 12)
        return &colorRegion_;
    if (id >= 13 && id <= 17)
        return &auxRegions_[id - 13];
    return nullptr;
}

bool ChannelRegion::add(ChannelSet set, const IRect& r)
{
    if (r.isEmpty() || set.isEmpty())
        return false;
    // The channels are recorded even when r was already covered; the result reports only changes
    // to the regions.
    channels_ = channels_ | set;
    bool changed = false;
    if (set & kColorGroupMask)
        changed |= colorRegion_.add(r);
    for (int id = 13; id <= 17; ++id)
        if (set.contains(id))
            changed |= auxRegions_[id - 13].add(r);
    return changed;
}

void ChannelRegion::set(ChannelSet set, const IRect& r)
{
    if (!r.isEmpty()) {
        channels_ = set;
        if (set & kColorGroupMask)
            colorRegion_.set(r);
        for (int id = 13; id <= 17; ++id)
            if (set.contains(id))
                auxRegions_[id - 13].set(r);
        return;
    }
    // An empty rectangle removes the listed channels, as far as they are present.
    const ChannelSet a = set & channels_;
    if (a.isEmpty())
        return;
    std::uint32_t bits = channels_;
    // The colour channels share one region, so removing one of them removes the whole group.
    if (a & kColorGroupMask) {
        bits &= ~kColorGroupMask;
        colorRegion_.clear();
    }
    for (int id = 13; id <= 17; ++id)
        if (a.contains(id)) {
            bits &= ~(1u << id);
            auxRegions_[id - 13].clear();
        }
    channels_ = bits;
}

void ChannelRegion::clear()
{
    channels_ = 0;
    colorRegion_.clear();
    for (Region& r : auxRegions_)
        r.clear();
}

namespace {

int clampInt(std::int64_t v)
{
    return int(std::min<std::int64_t>(std::max<std::int64_t>(v, INT_MIN), INT_MAX));
}

// A source's bounds in destination coordinates.
IRect shiftedBack(const IRect& b, IPoint off)
{
    // Subtracting in 64 bits and then clamping makes extreme bounds saturate instead of wrapping
    // round.
    return {clampInt(std::int64_t(b.left) - off.x), clampInt(std::int64_t(b.top) - off.y),
            clampInt(std::int64_t(b.right) - off.x), clampInt(std::int64_t(b.bottom) - off.y)};
}

// p cut to the source tile (source = destination + off) holding p's top-left corner.
IRect cutToSourceTile(const IRect& p, IPoint off)
{
    // Masking rounds down for negative positions too. With p.left = 10 and off.x = 60 the source
    // position 70 lies in the tile from 64, so the piece ends at 64 + 64 - 60 = 68.
    const std::int64_t tx = (std::int64_t(p.left) + off.x) & ~std::int64_t(63);
    const std::int64_t ty = (std::int64_t(p.top) + off.y) & ~std::int64_t(63);
    return {p.left, p.top, clampInt(std::min<std::int64_t>(p.right, tx + 64 - off.x)),
            clampInt(std::min<std::int64_t>(p.bottom, ty + 64 - off.y))};
}

// The first piece always holds q's top-left corner, so the rest shrinks and the recursion ends.
// For x from 0 to 100 with offsets 0 and 60, the cuts fall at 4, 64 and 68.
void splitTiles(const IRect& q, std::vector<IRect>& out, IPoint offset1, IPoint offset2)
{
    if (q.isEmpty())
        return;
    const IRect p = cutToSourceTile(cutToSourceTile(q, offset1), offset2);
    out.push_back(p);
    IRect rest[4];
    const int n = IRect::subtract(q, p, rest);
    for (int i = 0; i < n; ++i)
        splitTiles(rest[i], out, offset1, offset2);
}

} // namespace

// The area is first cut to the clip and both sources' bounds, so a corner
// outside one source cannot hide the parts of r that lie inside it.
void splitAtSourceTiles(const IRect& r, std::vector<IRect>& out, const IRect& clip, const IRect& bounds1,
                        const IRect& bounds2, IPoint offset1, IPoint offset2)
{
    // Pieces are appended to out; what it already holds stays.
    IRect q = IRect::intersected(r, clip);
    q = IRect::intersected(q, shiftedBack(bounds1, offset1));
    q = IRect::intersected(q, shiftedBack(bounds2, offset2));
    splitTiles(q, out, offset1, offset2);
}

std::int64_t regionArea(const Region& region)
{
    // The rectangles do not overlap, so the plain sum counts each element once.
    std::int64_t area = 0;
    for (const IRect& r : region.rects())
        if (r.left < r.right && r.top < r.bottom)
            area += std::int64_t(r.right - r.left) * std::int64_t(r.bottom - r.top);
    return area;
}

Region offsetRegion(const Region& region, const IPoint& offset)
{
    Region copy = region;
    if (offset.x == 0 && offset.y == 0)
        return copy;
    // Shifting all rectangles alike keeps them disjoint, so they can change in place without going
    // through add.
    for (IRect& r : copy.rects_)
        r = r.translated(offset.x, offset.y);
    // Dirty bounds are left alone, as they get recomputed from the shifted rectangles.
    if (!copy.boundsDirty_)
        copy.bounds_ = copy.bounds_.translated(offset.x, offset.y);
    return copy;
}

} // namespace Orvik::DataStorage
