/*
 * Collects double rectangles so that no area is held twice. A new rectangle is compared with the
 * stored ones: those it covers are dropped, those sharing a whole edge are merged into it, and a
 * partial overlap splits it. Additions only mark the cached bounds stale; boundingRect rebuilds
 * them when next asked.
 */
#include "storage/RegionF.h"

namespace Orvik::DataStorage {

namespace {

// Compares exactly, so edges that differ by a rounding step do not count as shared.
bool shareWholeEdge(const DRect& a, const DRect& b)
{
    if (a.top == b.top && a.bottom == b.bottom)
        return a.right == b.left || b.right == a.left;
    if (a.left == b.left && a.right == b.right)
        return a.bottom == b.top || b.bottom == a.top;
    return false;
}

} // namespace

bool RegionF::add(const DRect& rect)
{
    if (rect.isEmpty())
        return false;
    if (rects_.empty()) {
        rects_.push_back(rect);
        bounds_ = rect;
        boundsDirty_ = false;
        return true;
    }
    boundsDirty_ = true;
    DRect r = rect;
    for (std::size_t i = 0; i < rects_.size();) {
        const DRect q = rects_[i];
        if (q.intersects(r)) {
            if (q.contains(r))
                return false;
            if (r.contains(q)) {
                rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            DRect pieces[4];
            // The parts of r outside q go through add again, since they may overlap or adjoin
            // other stored rectangles.
            const int n = DRect::subtract(r, q, pieces);
            bool added = false;
            for (int k = 0; k < n; ++k)
                added = add(pieces[k]) || added;
            return added;
        }
        if (shareWholeEdge(q, r)) {
            r |= q;
            rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
            // The grown r may now share a whole edge with a rectangle already passed, so the scan
            // restarts.
            i = 0;
            continue;
        }
        ++i;
    }
    rects_.push_back(r);
    return true;
}

const DRect& RegionF::boundingRect()
{
    if (boundsDirty_) {
        DRect b;
        for (const DRect& r : rects_)
            b |= r;
        bounds_ = b;
        boundsDirty_ = false;
    }
    return bounds_;
}

void RegionF::clear()
{
    rects_.clear();
    bounds_ = DRect();
    boundsDirty_ = false;
}

void RegionF::swap(RegionF& o) noexcept
{
    rects_.swap(o.rects_);
    std::swap(bounds_, o.bounds_);
    std::swap(boundsDirty_, o.boundsDirty_);
}

} // namespace Orvik::DataStorage
