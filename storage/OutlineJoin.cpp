// Linking outline segments into closed polylines (one sort of the end
// points, then bisection for each step) and thinning them for small scales.
#include "storage/Outline.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Orvik::DataStorage {

namespace {

// One end of a segment; each segment enters the sorted list twice, once for each end.
struct EndPoint {
    std::int32_t x, y;
    std::int32_t segment;
};

bool endPointLess(const EndPoint& a, const EndPoint& b)
{
    if (a.y != b.y)
        return a.y < b.y;
    if (a.x != b.x)
        return a.x < b.x;
    // Ordering by index last lets a probe with segment -1 land on the first entry at a position.
    return a.segment < b.segment;
}

// Steps one pixel against the edge's normal axis: up for a horizontal edge, left for a vertical
// one.
void shiftPoint(OutlinePoint& p, std::uint32_t flags)
{
    if (flags & kOutlineHorizontal)
        --p.y;
    else
        --p.x;
}

// Moves each edge whose inside lies on its lower side onto the inside
// pixels: the edge's two end points step back along its normal. A closed
// polyline's first and closing points are one vertex, so each also takes
// the step of the other's edge; otherwise a hole that starts at its top
// left would open by one pixel at that corner.
void shiftOntoInside(std::vector<OutlinePoint>& points, std::size_t first, std::size_t last)
{
    const bool closed =
        last > first && points[first].x == points[last].x && points[first].y == points[last].y;
    const std::uint32_t firstFlags = points[first].flags;
    const std::uint32_t lastFlags = last > first ? points[last - 1].flags : 0;
    // A corner between two flagged edges gets both steps. A square with corners (3, 2) and (6, 5)
    // covers pixels 3 to 5 by 2 to 4, and its corners become (3, 2) and (5, 4).
    for (std::size_t i = first; i < last; ++i) {
        const std::uint32_t f = points[i].flags;
        if (!(f & kOutlineInsideLow))
            continue;
        shiftPoint(points[i], f);
        shiftPoint(points[i + 1], f);
    }
    if (!closed)
        return;
    if (lastFlags & kOutlineInsideLow)
        shiftPoint(points[first], lastFlags);
    if (firstFlags & kOutlineInsideLow)
        shiftPoint(points[last], firstFlags);
}

} // namespace

int joinOutlineSegments(std::vector<OutlineSegment>& segments, std::vector<OutlinePoint>& points)
{
    points.clear();
    points.reserve(std::max<std::size_t>(3, segments.size() / 2));
    if (segments.empty())
        return 0;
    std::vector<EndPoint> ends;
    ends.reserve(segments.size() * 2);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        OutlineSegment& s = segments[i];
        // Marks left by an earlier call are cleared, so the same list can be joined again.
        s.flags &= ~kOutlineLinked;
        ends.push_back({s.x0, s.y0, std::int32_t(i)});
        ends.push_back({s.x1, s.y1, std::int32_t(i)});
    }
    std::sort(ends.begin(), ends.end(), endPointLess);

    int count = 0;
    for (OutlineSegment& start : segments) {
        if (start.flags & kOutlineLinked)
            continue;
        // Marked before the walk, or the search at its far end would find this segment again.
        start.flags |= kOutlineLinked;
        const std::size_t separator = points.size();
        // The end index is not known yet and is filled in once the polyline is complete.
        points.push_back({kOutlineSeparatorX, 0, kOutlineSeparatorFlags});
        points.push_back({start.x0, start.y0, start.flags & ~kOutlineLinked});
        std::int32_t tx = start.x1, ty = start.y1;
        std::uint32_t lastFlags = start.flags & ~kOutlineLinked;
        for (;;) {
            auto it = std::lower_bound(ends.begin(), ends.end(), EndPoint{tx, ty, -1}, endPointLess);
            OutlineSegment* next = nullptr;
            // Where several segments meet, the unlinked one with the lowest index is followed. The
            // walk does not test for a return to its start; it ends when no unlinked segment
            // touches the current point.
            for (; it != ends.end() && it->x == tx && it->y == ty; ++it) {
                OutlineSegment& s = segments[std::size_t(it->segment)];
                if (!(s.flags & kOutlineLinked)) {
                    next = &s;
                    break;
                }
            }
            if (!next)
                break;
            next->flags |= kOutlineLinked;
            lastFlags = next->flags & ~kOutlineLinked;
            // Segments have no common direction, so one may be entered at either end. The point
            // pushed is the shared one, and the walk goes on from the other.
            if (next->x0 == tx && next->y0 == ty) {
                points.push_back({next->x0, next->y0, lastFlags});
                tx = next->x1;
                ty = next->y1;
            } else {
                points.push_back({next->x1, next->y1, lastFlags});
                tx = next->x0;
                ty = next->y0;
            }
        }
        points.push_back({tx, ty, lastFlags});
        shiftOntoInside(points, separator + 1, points.size() - 1);
        // Written after the closing point: a square of four segments in an empty list has its
        // separator at 0, points at 1 to 5, and 6 here, where the next separator goes.
        points[separator].y = std::int32_t(points.size());
        ++count;
    }
    return count;
}

namespace {

// Appends the kept points from i up to but not including j; the caller adds the last one. A span
// whose inner points all lie near the chord shrinks to its first point, otherwise it is halved by
// index.
void reduceSpan(const std::vector<OutlinePoint>& p, std::size_t i, std::size_t j,
                std::vector<OutlinePoint>& out)
{
    for (;;) {
        if (j - i < 2) {
            out.push_back(p[i]);
            return;
        }
        const OutlinePoint& a = p[i];
        const OutlinePoint& b = p[j];
        bool split = false;
        // Coinciding ends, as in a closed polyline, give no chord, so distance from the point
        // itself decides: an offset of (1, 0) stays, (1, 1) gives 2 and splits.
        if (a.x == b.x && a.y == b.y) {
            for (std::size_t q = i + 1; q < j && !split; ++q) {
                const std::int64_t dx = p[q].x - a.x, dy = p[q].y - a.y;
                split = dx * dx + dy * dy > 1;
            }
        } else {
            const std::int64_t cx = std::int64_t(b.x) - a.x, cy = std::int64_t(b.y) - a.y;
            const double length = std::sqrt(double(cx * cx + cy * cy));
            const std::int64_t t = std::int64_t(std::floor(length + 0.5));
            for (std::size_t q = i + 1; q < j && !split; ++q) {
                // The cross product is distance times chord length, so comparing it with the
                // rounded length tests for about one pixel without dividing. For a chord from (0,
                // 0) to (10, 0), (5, 1) gives 10 and passes, (5, 2) gives 20 and splits.
                const std::int64_t c = cx * (std::int64_t(a.y) - p[q].y) - cy * (std::int64_t(a.x) - p[q].x);
                split = std::llabs(c) > t;
            }
        }
        if (!split) {
            out.push_back(a);
            return;
        }
        // With j - i at least 2 the middle lies strictly between, so both halves shrink. The first
        // half recurses, the second continues in this loop.
        const std::size_t m = (i + j) / 2;
        reduceSpan(p, i, m, out);
        i = m;
    }
}

} // namespace

int simplifyOutline(const std::vector<OutlinePoint>& in, std::vector<OutlinePoint>& out, int count)
{
    // The input is read after this, so in and out must be different vectors.
    out.clear();
    out.reserve(in.size() * 2 / 3);
    if (count <= 0) {
        count = 0;
        // Each separator's y leads to the next. An index that does not advance ends the count,
        // which would otherwise loop forever.
        for (std::size_t s = 0; s < in.size(); s = std::size_t(in[s].y))
            if (in[s].x != kOutlineSeparatorX || std::size_t(in[s].y) <= s)
                break;
            else
                ++count;
    }
    std::size_t s = 0;
    for (int n = 0; n < count && s < in.size(); ++n) {
        // Clamped to the list, so an end index past it cannot lead to reads beyond the last point.
        const std::size_t end = std::min(std::size_t(std::max(in[s].y, 0)), in.size());
        if (in[s].x != kOutlineSeparatorX || end <= s + 1)
            break;
        const std::size_t separator = out.size();
        out.push_back({kOutlineSeparatorX, 0, kOutlineSeparatorFlags});
        if (end - 1 > s + 1)
            reduceSpan(in, s + 1, end - 1, out);
        out.push_back(in[end - 1]);
        // Recomputed for the reduced list, since the input's index no longer fits once points are
        // dropped.
        out[separator].y = std::int32_t(out.size());
        s = end;
    }
    return count;
}

} // namespace Orvik::DataStorage
