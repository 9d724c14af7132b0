/*
 * Combines an ordered list of paths into one toolkit path, kept until the stamps of the member
 * paths show that it is stale. A request for the combined path first compares the stored stamps;
 * on a mismatch it folds the paths from first to last, then publishes a fully prepared result. The
 * exact bounds come from that same result, but only when cheap rectangle arithmetic cannot answer.
 * Moving the set carries a valid cache along instead of rebuilding it. The lock covers only the
 * cache pointer, so changing the path list needs exclusive access.
 */
#include "storage/VPaths.h"

#include "storage/RegionF.h"
#include "storage/VPathCache.h"

#include <cmath>

namespace Orvik::DataStorage {

namespace {

// Signed area of the polygon through every element of the path, subpaths
// closed: its sign tells the orientation of simple shapes.
double signedControlArea(const QPainterPath& p)
{
    // Shoelace sum over end and control points alike, so curves count by their control polygon.
    // The square (0,0), (1,0), (1,1), (0,1) sums to 2 and gives 1; walked the other way it gives
    // -1.
    double area = 0;
    const int n = p.elementCount();
    int start = 0;
    for (int i = 0; i < n; ++i) {
        const bool lastOfSubpath = i + 1 == n || p.elementAt(i + 1).isMoveTo();
        const QPainterPath::Element& a = p.elementAt(i);
        const QPainterPath::Element& b = p.elementAt(lastOfSubpath ? start : i + 1);
        area += a.x * b.y - b.x * a.y;
        if (lastOfSubpath)
            start = i + 1;
    }
    return area * 0.5;
}

} // namespace

VPaths::VPaths() = default;

VPaths::VPaths(const VPaths& o) : RefCounted(o), Tagged(o), paths_(o.paths_)
{
    // A const reader of the source may be storing a cache at this moment, so the pointer is copied
    // under the source's lock.
    SpinLockGuard g(o.lazyLock_);
    cache_ = o.cache_;
}

VPaths::~VPaths() = default;

bool VPaths::cacheUsable(const sCache* c) const
{
    if (!c || c->stamps.size() != paths_.size())
        return false;
    // Stamps are compared position by position, so reordering is noticed too. Stored {7, 0}
    // matches a path stamped 7 followed by a null entry, but not one followed by a path that holds
    // no cache.
    for (std::size_t i = 0; i < paths_.size(); ++i) {
        // A path without a cache (stamp 0) may have changed since: never a match.
        const std::int32_t stamp = paths_[i] ? paths_[i]->cacheStamp() : 0;
        if (stamp != c->stamps[i] || (stamp == 0 && paths_[i]))
            return false;
    }
    return true;
}

VPaths::CachePtr VPaths::cache() const
{
    {
        // The local pointer keeps the cache alive while it is checked outside the lock. Two
        // threads may both find it stale and build; each returns its own result and the last one
        // stored stays.
        CachePtr held;
        {
            SpinLockGuard g(lazyLock_);
            held = cache_;
        }
        if (cacheUsable(held.get()))
            return held;
    }
    CachePtr built(new sCache);
    sCache* c = built.data();
    c->stamps.assign(paths_.size(), 0);
    QPainterPath r;
    bool started = false;
    for (std::size_t i = 0; i < paths_.size(); ++i) {
        if (!paths_[i])
            continue;
        // Stamp and geometry are read from the same held cache, so they belong together even if
        // the path's cache is replaced meanwhile.
        const VPath::CachePtr pc = paths_[i]->cache();
        c->stamps[i] = pc->stamp;
        const QPainterPath& p = pc->path;
        if (p.isEmpty())
            continue;
        // Once a subtraction has emptied the result, an adding path starts it afresh: A minus A
        // plus B gives B. The flag separates this from the start, where even an intersecting path
        // is taken.
        if (!started || (r.isEmpty() && paths_[i]->mode() != VPath::Subtract &&
                         paths_[i]->mode() != VPath::Intersect)) {
            // The first shape is taken as it is, whatever its mode.
            started = true;
            r = p;
            continue;
        }
        if (r.isEmpty())
            continue; // nothing left to subtract from or intersect with
        const bool bothWinding = r.fillRule() == Qt::WindingFill && p.fillRule() == Qt::WindingFill;
        switch (paths_[i]->mode()) {
        case VPath::Subtract:
            // A contained, oppositely wound shape cuts a hole under the winding rule.
            if (bothWinding && r.controlPointRect().intersects(p.controlPointRect()) && r.contains(p) &&
                signedControlArea(r) * signedControlArea(p) < 0)
                r.addPath(p);
            else
                r = r.subtracted(p);
            break;
        case VPath::Intersect:
            r = r.intersected(p);
            break;
        default:
            if (bothWinding || !r.controlPointRect().intersects(p.controlPointRect()) || !r.intersects(p))
                r.addPath(p);
            else
                r = r.united(p);
            break;
        }
    }
    // Bounds are completed before the pointer is stored, since other threads may read the cache
    // from then on.
    const QRectF br = r.boundingRect();
    c->bounds = {br.left(), br.top(), br.right(), br.bottom()};
    c->path = std::move(r);
    settleLazyBounds(c->path);
    SpinLockGuard g(lazyLock_);
    cache_ = built;
    return built;
}

DRect VPaths::boundingRect(bool fast) const
{
    const std::size_t n = paths_.size();
    if (n == 0)
        return {};
    // The mode is ignored here, just as the combined path takes its first shape whatever its mode.
    if (n == 1)
        return paths_[0] ? paths_[0]->boundingRect() : DRect();
    // Subtracting and intersecting paths are counted as well, so this can be larger than the
    // visible shape.
    if (fast) {
        DRect u;
        for (const PathPtr& p : paths_)
            if (p)
                u |= p->boundingRect();
        return u;
    }
    RegionF all;
    bool exact = false;
    for (std::size_t i = 0; i < n && !exact;) {
        const VPath* p = paths_[i].get();
        if (!p) {
            ++i;
            continue;
        }
        const std::int32_t mode = p->mode();
        if (p->group() == 0 || mode != VPath::Add) {
            if (mode == VPath::Subtract || mode == VPath::Intersect)
                exact = true;
            else
                all.add(p->boundingRect());
            ++i;
            continue;
        }
        // A group opened by an adding path: subtractions inside its first
        // shape cannot widen it.
        const std::int32_t group = p->group();
        const DRect first = p->boundingRect();
        RegionF groupRegion;
        groupRegion.add(first);
        // The inner loop advances the shared index, and a null entry ends the group. With a first
        // shape of 0,0,10,10, subtracting 2,2,4,4 keeps the estimate, while subtracting 5,5,15,15
        // reaches outside it and forces the combined path.
        for (++i; i < n && paths_[i] && paths_[i]->group() == group; ++i) {
            const VPath* q = paths_[i].get();
            const DRect b = q->boundingRect();
            if (q->mode() == VPath::Subtract) {
                if (!first.contains(b)) {
                    exact = true;
                    break;
                }
            } else if (q->mode() == VPath::Intersect) {
                exact = true;
                break;
            } else {
                groupRegion.add(b);
            }
        }
        for (const DRect& r : groupRegion.rects())
            all.add(r);
    }
    if (exact)
        return cache()->bounds;
    return all.boundingRect();
}

void VPaths::translate(const DPoint& offset)
{
    if (std::fabs(offset.x) <= kPathEpsilon && std::fabs(offset.y) <= kPathEpsilon)
        return;
    // Must be decided before the paths move, because moving them changes the stamps it compares.
    const bool usable = cacheUsable(cache_.get());
    for (PathPtr& p : paths_)
        if (p)
            p.detach()->translate(offset);
    if (!usable) {
        cache_.reset();
        return;
    }
    // Copies of this set may share the cache, so it is made private before being shifted. The new
    // stamps are read after the move; with the old ones the next request would rebuild.
    sCache* c = cache_.detach();
    for (std::size_t i = 0; i < paths_.size(); ++i)
        c->stamps[i] = paths_[i] ? paths_[i]->cacheStamp() : 0;
    c->bounds = c->bounds.translated(offset.x, offset.y);
    c->path.translate(offset.x, offset.y);
    settleLazyBounds(c->path);
}

} // namespace Orvik::DataStorage
