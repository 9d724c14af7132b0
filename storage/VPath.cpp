/*
 * Keeps a vector path as a flat node list, where a cubic takes three nodes in a row, and derives
 * bounds, hit tests, polygons and length from it. Edits change the nodes and then discard or
 * update two lazy results, the bounds and a stamped QPainterPath, which const calls rebuild on
 * demand. Const calls may run on several threads, so they touch the lazy results under lazyLock_;
 * edits change them without it and need the path to themselves.
 */
#include "storage/VPath.h"

#include "storage/VPathCache.h"

#include <atomic>
#include <cmath>
#include <limits>

namespace Orvik::DataStorage {

namespace {

constexpr double kEps = kPathEpsilon;
constexpr double kMinFlattenTolerance = 1e-3;

bool fuzzyEqual(const DPoint& a, const DPoint& b)
{
    return std::fabs(a.x - b.x) <= kEps && std::fabs(a.y - b.y) <= kEps;
}

DPoint bezierPoint(const DPoint& p1, const DPoint& p2, const DPoint& p3, const DPoint& p4, double t)
{
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p1.x + b * p2.x + c * p3.x + d * p4.x, a * p1.y + b * p2.y + c * p3.y + d * p4.y};
}

struct Box {
    double minX, minY, maxX, maxY;
    void extend(const DPoint& p)
    {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
};

// Extends the box by the extrema of the cubic (p1, p2, p3, p4).
void extendByBezier(Box& box, const DPoint& p1, const DPoint& p2, const DPoint& p3, const DPoint& p4)
{
    box.extend(p1);
    box.extend(p4);
    const double c1[2] = {p1.x, p1.y}, c2[2] = {p2.x, p2.y}, c3[2] = {p3.x, p3.y}, c4[2] = {p4.x, p4.y};
    for (int axis = 0; axis < 2; ++axis) {
        // a, b and c are the coefficients of the derivative a*t*t + b*t + c, whose roots are the
        // extrema on this axis. For 0, 3, 3, 0 they are 0, -18 and 9, giving t = 0.5 and an
        // extremum of 2.25, below the control value 3.
        const double a = 3 * (-c1[axis] + 3 * c2[axis] - 3 * c3[axis] + c4[axis]);
        const double b = 6 * (c1[axis] - 2 * c2[axis] + c3[axis]);
        const double c = 3 * (c2[axis] - c1[axis]);
        double ts[2];
        int n = 0;
        // Dividing by a tiny a would blow up, so a near-linear derivative is solved as b*t + c; if
        // b vanishes too, the end points bound the axis.
        if (std::fabs(a) <= kEps) {
            if (std::fabs(b) > kEps)
                ts[n++] = -c / b;
        } else {
            const double disc = b * b - 4 * a * c;
            if (disc >= 0) {
                const double s = std::sqrt(disc);
                ts[n++] = (-b + s) / (2 * a);
                ts[n++] = (-b - s) / (2 * a);
            }
        }
        // Roots outside 0..1 lie on the curve's extension beyond its ends and must not widen the
        // box.
        for (int i = 0; i < n; ++i)
            if (ts[i] >= 0 && ts[i] <= 1)
                box.extend(bezierPoint(p1, p2, p3, p4, ts[i]));
    }
}

// Counts a crossing of edge a-b with the ray from p towards smaller x: +1 when the edge runs to
// larger y, -1 otherwise. For p (5, 5) in the square (0, 0) to (10, 10), the edge at x = 0 counts
// and the one at x = 10 does not.
void lineWinding(const DPoint& p, DPoint a, DPoint b, int& w)
{
    if (std::fabs(a.y - b.y) <= kEps)
        return;
    int dir = 1;
    if (a.y > b.y) {
        std::swap(a, b);
        dir = -1;
    }
    // Half-open in y, so a vertex where two rising edges meet is counted once, not twice.
    if (p.y >= a.y && p.y < b.y) {
        const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
        if (p.x >= x)
            w += dir;
    }
}

// Halves the cubic at t = 0.5 by repeated midpoints; both halves share m, so no gap opens between
// them. Results are gathered in f and s before anything is written, so an output may overlap the
// input.
void splitBezier(const DPoint in[4], DPoint first[4], DPoint second[4])
{
    auto mid = [](const DPoint& a, const DPoint& b) { return DPoint{(a.x + b.x) * 0.5, (a.y + b.y) * 0.5}; };
    const DPoint ab = mid(in[0], in[1]), bc = mid(in[1], in[2]), cd = mid(in[2], in[3]);
    const DPoint abc = mid(ab, bc), bcd = mid(bc, cd), m = mid(abc, bcd);
    const DPoint f[4] = {in[0], ab, abc, m};
    const DPoint s[4] = {m, bcd, cd, in[3]};
    for (int i = 0; i < 4; ++i) {
        first[i] = f[i];
        second[i] = s[i];
    }
}

void bezierWinding(const DPoint& p, const DPoint c[4], int depth, int& w)
{
    // The curve stays within the hull of its control points, so a ray at a p.y outside this range
    // cannot meet it and the whole branch is skipped.
    double top = c[0].y, bottom = c[0].y, left = c[0].x, right = c[0].x;
    for (int i = 1; i < 4; ++i) {
        top = std::min(top, c[i].y);
        bottom = std::max(bottom, c[i].y);
        left = std::min(left, c[i].x);
        right = std::max(right, c[i].x);
    }
    // Written so that NaN coordinates end the descent.
    if (!(p.y >= top && p.y < bottom))
        return;
    if (depth == 32 || (right - left < 0.001 && bottom - top < 0.001)) {
        if (p.x >= c[0].x)
            w += c[3].y > c[0].y ? 1 : -1;
        return;
    }
    DPoint a[4], b[4];
    splitBezier(c, a, b);
    bezierWinding(p, a, depth + 1, w);
    bezierWinding(p, b, depth + 1, w);
}

// Appends the end points of the flattened cubic (its start excluded).
void subdivide(const DPoint curve[4], double tolerance, VPath::Polygon& out)
{
    // A split needs one more slot, so a piece in the last slot is emitted as it is instead of
    // overflowing the stack.
    constexpr int kDepth = 32;
    DPoint stack[kDepth][4];
    int top = 0;
    for (int i = 0; i < 4; ++i)
        stack[0][i] = curve[i];
    while (top >= 0) {
        const DPoint* b = stack[top];
        const double x1 = b[0].x, y1 = b[0].y, x2 = b[1].x, y2 = b[1].y;
        const double x3 = b[2].x, y3 = b[2].y, x4 = b[3].x, y4 = b[3].y;
        double l = std::fabs(x4 - x1) + std::fabs(y4 - y1);
        double d;
        if (l > 1) {
            d = std::fabs((x4 - x1) * (y1 - y2) - (y4 - y1) * (x1 - x2)) +
                std::fabs((x4 - x1) * (y1 - y3) - (y4 - y1) * (x1 - x3));
        } else {
            // A chord this short has no dependable direction, as in a loop back to its start, so
            // distances from the start point are used instead.
            d = std::fabs(x1 - x2) + std::fabs(y1 - y2) + std::fabs(x1 - x3) + std::fabs(y1 - y3);
            l = 1;
        }
        // NaN counts as flat: a corrupt curve yields one point, not 2^31.
        if (!(d >= tolerance * l) || top == kDepth - 1) {
            out.push_back(b[3]);
            --top;
        } else {
            DPoint first[4], second[4];
            splitBezier(b, first, second);
            // The first half goes on top and is handled next, which keeps the output points in
            // curve order.
            for (int i = 0; i < 4; ++i) {
                stack[top][i] = second[i];
                stack[top + 1][i] = first[i];
            }
            ++top;
        }
    }
}

// Turns the nodes into one polygon per subpath, dropping those with fewer than two points. Points
// pass through map before subdivision, so the tolerance applies to the mapped coordinates.
template <class Map>
void flattenNodes(const std::vector<VPath::Node>& nodes, std::vector<VPath::Polygon>& out, int maxPoints,
                  double tolerance, Map map)
{
    out.clear();
    // Short pieces stop splitting once their control points lie within the
    // tolerance, so a curve gives about length / tolerance points: tolerance
    // 0 (or NaN) would split every curve to the bottom of the stack.
    if (!(tolerance >= kMinFlattenTolerance))
        tolerance = kMinFlattenTolerance;
    VPath::Polygon poly;
    const std::size_t n = nodes.size();
    for (std::size_t i = 0; i < n; ++i) {
        const VPath::Node& node = nodes[i];
        switch (node.type) {
        case VPath::MoveTo:
            if (poly.size() >= 2)
                out.push_back(std::move(poly));
            poly.clear();
            poly.push_back(map(node.point()));
            break;
        case VPath::LineTo:
            poly.push_back(map(node.point()));
            break;
        case VPath::CurveTo: {
            if (i == 0 || i + 2 >= n)
                break;
            const DPoint s = nodes[i - 1].point(), c1 = node.point(), c2 = nodes[i + 1].point(),
                         e = nodes[i + 2].point();
            if (fuzzyEqual(s, c1) && fuzzyEqual(c2, e)) {
                poly.push_back(map(e));
            } else {
                const DPoint curve[4] = {map(s), map(c1), map(c2), map(e)};
                subdivide(curve, tolerance, poly);
            }
            i += 2;
            break;
        }
        default:
            break;
        }
        // Ends the whole walk, not just this subpath; a maxPoints of 1 or less means no limit. A
        // curve is appended whole before this test, so the polygon can exceed maxPoints.
        if (maxPoints > 1 && poly.size() >= static_cast<std::size_t>(maxPoints))
            break;
    }
    if (poly.size() >= 2)
        out.push_back(std::move(poly));
}

void buildPainterPath(const std::vector<VPath::Node>& nodes, QPainterPath& path)
{
    const std::size_t n = nodes.size();
    for (std::size_t i = 0; i < n; ++i) {
        const VPath::Node& node = nodes[i];
        switch (node.type) {
        case VPath::MoveTo:
            path.moveTo(node.x, node.y);
            break;
        case VPath::LineTo:
            path.lineTo(node.x, node.y);
            break;
        case VPath::CurveTo:
            if (i + 2 < n) {
                path.cubicTo(node.x, node.y, nodes[i + 1].x, nodes[i + 1].y, nodes[i + 2].x, nodes[i + 2].y);
                i += 2;
            }
            break;
        default:
            break;
        }
    }
}

} // namespace

// QPainterPath computes these two rectangles on first use and stores them even through a const
// reference. Asking for both before the path is shared keeps later concurrent readers from writing
// to it.
void settleLazyBounds(const QPainterPath& path)
{
    path.boundingRect();
    path.controlPointRect();
}

std::int32_t nextPathCacheStamp()
{
    static std::atomic<std::uint32_t> counter{0};
    std::uint32_t v;
    // Zero is skipped because cacheStamp returns it for no cache: after 0xFFFFFFFF the counter
    // wraps to 0 and the loop takes 1. Stamps past 2^31 - 1 come out negative.
    do {
        v = counter.fetch_add(1, std::memory_order_relaxed) + 1;
    } while (static_cast<std::int32_t>(v) == 0);
    return static_cast<std::int32_t>(v);
}

VPath::VPath() = default;

VPath::VPath(const VPath& o)
    : RefCounted(o),
      Tagged(o),
      mode_(o.mode_),
      flags_(o.flags_),
      group_(o.group_),
      name_(o.name_),
      subpathStart_(o.subpathStart_),
      nodes_(o.nodes_)
{
    // A const call on another thread may be filling o's lazy fields, so the three are copied
    // together under its lock.
    SpinLockGuard g(o.lazyLock_);
    boundsDirty_ = o.boundsDirty_;
    bounds_ = o.bounds_;
    cache_ = o.cache_;
}

VPath::~VPath() = default;

void VPath::setMode(std::int32_t mode)
{
    if (mode == mode_)
        return;
    mode_ = mode;
    dropCache();
}

std::uint32_t VPath::flags() const
{
    SpinLockGuard g(lazyLock_);
    // BoundsDirty is derived here rather than stored in flags_, since boundingRect clears the
    // state from a const call.
    return flags_ | (boundsDirty_ ? BoundsDirty : 0u);
}

void VPath::setConvex(bool on)
{
    flags_ = on ? (flags_ | Convex) : (flags_ & ~Convex);
}

void VPath::setWindingFill(bool on)
{
    const std::uint32_t f = on ? (flags_ | WindingFill) : (flags_ & ~WindingFill);
    if (f == flags_)
        return;
    // The cached painter path carries the fill rule, so it must go; the bounds do not depend on
    // it.
    flags_ = f;
    dropCache();
}

void VPath::setNeedMoveTo(bool on)
{
    flags_ = on ? (flags_ | NeedMoveTo) : (flags_ & ~NeedMoveTo);
}

void VPath::setBoundsDirty(bool on)
{
    if (on)
        invalidate();
    else
        boundsDirty_ = false;
}

void VPath::invalidate()
{
    boundsDirty_ = true;
    cache_.reset();
}

void VPath::dropCache()
{
    cache_.reset();
}

void VPath::moveTo(const DPoint& p)
{
    if (nodes_.empty() || nodes_.back().type != MoveTo)
        appendNode(p.x, p.y, MoveTo);
    else
        nodes_.back() = {p.x, p.y, MoveTo};
    subpathStart_ = static_cast<std::int32_t>(nodes_.size() - 1);
    flags_ &= ~NeedMoveTo;
    invalidate();
}

void VPath::lineTo(const DPoint& p)
{
    ensureMoveTo();
    // Like the toolkit path, an empty path starts at the origin.
    if (nodes_.empty()) {
        appendNode(0, 0, MoveTo);
        subpathStart_ = 0;
    }
    if (fuzzyEqual(nodes_.back().point(), p))
        return;
    appendNode(p.x, p.y, LineTo);
    // Four nodes closing on the start are taken as a triangle, one move and three lines. Any other
    // line clears the flag, so a caller that knows its shape is convex sets it afterwards, as
    // setRect does.
    setConvex(nodes_.size() == 4 && isClosed());
    invalidate();
}

void VPath::cubicTo(const DPoint& c1, const DPoint& c2, const DPoint& end)
{
    if (!nodes_.empty()) {
        const DPoint last = nodes_.back().point();
        if (fuzzyEqual(last, c1) && fuzzyEqual(c1, c2) && fuzzyEqual(c2, end))
            return;
    }
    ensureMoveTo();
    appendNode(c1.x, c1.y, CurveTo);
    appendNode(c2.x, c2.y, CurveToData);
    appendNode(end.x, end.y, CurveToData);
    invalidate();
}

void VPath::quadTo(const DPoint& c, const DPoint& end)
{
    const DPoint p = nodes_.empty() ? DPoint{} : nodes_.back().point();
    if (fuzzyEqual(c, p) && fuzzyEqual(end, c))
        return;
    // Raises the quadratic to the same curve as a cubic, each control point two thirds of the way
    // from an end to c. From (0,0) with c (3,6) and end (6,0) they are (2,4) and (4,4).
    cubicTo({(p.x + 2 * c.x) / 3, (p.y + 2 * c.y) / 3}, {(end.x + 2 * c.x) / 3, (end.y + 2 * c.y) / 3}, end);
}

void VPath::ensureMoveTo()
{
    if (!(flags_ & NeedMoveTo))
        return;
    const DPoint p = nodes_.empty() ? DPoint{} : nodes_.back().point();
    appendNode(p.x, p.y, MoveTo);
    subpathStart_ = static_cast<std::int32_t>(nodes_.size() - 1);
    flags_ &= ~NeedMoveTo;
    invalidate();
}

void VPath::clear()
{
    if (nodes_.empty())
        return;
    nodes_.clear();
    invalidate();
}

void VPath::setRect(const DRect& r)
{
    clear();
    // Written negated so that NaN edges are rejected too; the path then stays empty.
    if (!(r.left < r.right && r.top < r.bottom))
        return;
    moveTo(r.left, r.top);
    lineTo(r.right, r.top);
    lineTo(r.right, r.bottom);
    lineTo(r.left, r.bottom);
    lineTo(r.left, r.top);
    // Set last, because moveTo clears NeedMoveTo and lineTo clears Convex on the fifth node. A
    // following lineTo then opens a new subpath at the top left corner.
    flags_ |= Convex | NeedMoveTo;
}

bool VPath::isClosed() const
{
    if (nodes_.size() <= 1 || subpathStart_ < 0 || static_cast<std::size_t>(subpathStart_) >= nodes_.size())
        return false;
    return fuzzyEqual(nodes_[static_cast<std::size_t>(subpathStart_)].point(), nodes_.back().point());
}

bool VPath::isValid(bool strict, bool singleSubpath) const
{
    const std::size_t n = nodes_.size();
    if (n < 2)
        return true;
    if (isClosed()) {
        std::size_t corners = 0;
        // Counts over all subpaths, leaving out curve data: a triangle has four, a line out and
        // back three, a single closed curve only two and so fails.
        for (const Node& node : nodes_)
            corners += node.type != CurveToData;
        if (corners < 3)
            return false;
    }
    if (!strict)
        return true;
    for (std::size_t i = 0; i < n; ++i) {
        switch (nodes_[i].type) {
        case MoveTo:
            if (i > 0 && (singleSubpath || nodes_[i - 1].type == MoveTo))
                return false;
            break;
        case LineTo:
            if (i == 0 || fuzzyEqual(nodes_[i].point(), nodes_[i - 1].point()))
                return false;
            break;
        case CurveTo:
            if (i == 0 || i + 2 >= n || nodes_[i + 1].type != CurveToData || nodes_[i + 2].type != CurveToData)
                return false;
            break;
        case CurveToData: {
            if (i == 0)
                return false;
            const bool second = i >= 2 && nodes_[i - 1].type == CurveToData && nodes_[i - 2].type == CurveTo;
            const bool first = nodes_[i - 1].type == CurveTo && i + 1 < n && nodes_[i + 1].type == CurveToData;
            if (!second && !first)
                return false;
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

DRect VPath::computeBounds() const
{
    const std::size_t n = nodes_.size();
    if (n == 0)
        return {};
    const DPoint p0 = nodes_[0].point();
    Box box{p0.x, p0.y, p0.x, p0.y};
    for (std::size_t i = 1; i < n; ++i) {
        const Node& node = nodes_[i];
        if (node.type == MoveTo || node.type == LineTo) {
            box.extend(node.point());
        } else if (node.type == CurveTo && i + 2 < n) {
            const DPoint s = nodes_[i - 1].point(), c1 = node.point(), c2 = nodes_[i + 1].point(),
                         e = nodes_[i + 2].point();
            if (fuzzyEqual(s, c1) && fuzzyEqual(c2, e))
                box.extend(e);
            else
                extendByBezier(box, s, c1, c2, e);
            i += 2;
        }
    }
    // A line or a point still gets an area, so that bounds tests can hit it.
    constexpr double inf = std::numeric_limits<double>::infinity();
    if (box.minX == box.maxX)
        box.maxX = std::nextafter(box.maxX, inf);
    if (box.minY == box.maxY)
        box.maxY = std::nextafter(box.maxY, inf);
    // For the line (0,5)-(10,5) the height was made one ulp above and becomes kEps below; a lone
    // point keeps one ulp on both axes.
    if (box.maxX - box.minX <= kEps && box.maxY - box.minY > kEps)
        box.maxX = box.minX + kEps;
    if (box.maxY - box.minY <= kEps && box.maxX - box.minX > kEps)
        box.maxY = box.minY + kEps;
    return {box.minX, box.minY, box.maxX, box.maxY};
}

DRect VPath::boundingRect() const
{
    {
        SpinLockGuard g(lazyLock_);
        if (!boundsDirty_)
            return bounds_;
    }
    // Nodes do not change while the path is shared, so the work runs unlocked.
    const DRect b = computeBounds();
    SpinLockGuard g(lazyLock_);
    bounds_ = b;
    boundsDirty_ = false;
    return b;
}

bool VPath::contains(const DPoint& p) const
{
    if (nodes_.empty())
        return false;
    const DRect b = boundingRect();
    if (!(b.left <= p.x && p.x < b.right && b.top <= p.y && p.y < b.bottom))
        return false;
    int w = 0;
    DPoint last = nodes_[0].point();
    DPoint start = last;
    const std::size_t n = nodes_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Node& node = nodes_[i];
        switch (node.type) {
        case MoveTo:
            // A hit on a line or move node counts as inside at once, whatever the fill rule says.
            if (fuzzyEqual(p, node.point()))
                return true;
            // Open subpaths are closed by a straight edge for the test, here and after the loop.
            if (i > 0)
                lineWinding(p, last, start, w);
            start = last = node.point();
            break;
        case LineTo:
            if (fuzzyEqual(p, node.point()))
                return true;
            lineWinding(p, last, node.point(), w);
            last = node.point();
            break;
        case CurveTo:
            if (i + 2 < n) {
                const DPoint c[4] = {last, node.point(), nodes_[i + 1].point(), nodes_[i + 2].point()};
                bezierWinding(p, c, 0, w);
                last = c[3];
                i += 2;
            }
            break;
        default:
            break;
        }
    }
    if (last != start)
        lineWinding(p, last, start, w);
    // Two nested squares drawn the same way give w = 2 at the centre: inside by winding, outside
    // by odd-even. A negative odd w leaves -1, hence the test against zero.
    return (flags_ & WindingFill) ? w != 0 : (w % 2) != 0;
}

void VPath::flatten(std::vector<Polygon>& out, int maxPoints, double tolerance) const
{
    flattenNodes(nodes_, out, maxPoints, tolerance, [](const DPoint& p) { return p; });
}

void VPath::flattenTransformed(std::vector<Polygon>& out, const Detail::Matrix3x3& m, int maxPoints,
                               double tolerance) const
{
    flattenNodes(nodes_, out, maxPoints, tolerance, [&m](const DPoint& p) { return m.map(p); });
}

VPath::CachePtr VPath::cache() const
{
    {
        SpinLockGuard g(lazyLock_);
        if (cache_)
            return cache_;
    }
    // Built without the lock, so other readers do not spin meanwhile. As built is declared before
    // the second guard, a losing copy is freed after the unlock.
    CachePtr built(new sCache);
    sCache* c = built.data();
    c->stamp = nextPathCacheStamp();
    c->path.setFillRule((flags_ & WindingFill) ? Qt::WindingFill : Qt::OddEvenFill);
    buildPainterPath(nodes_, c->path);
    settleLazyBounds(c->path);
    SpinLockGuard g(lazyLock_);
    if (!cache_) // another reader may have won the race; keep one cache
        cache_ = built;
    return cache_;
}

std::int32_t VPath::cacheStamp() const
{
    SpinLockGuard g(lazyLock_);
    return cache_ ? cache_->stamp : 0;
}

VPath::sCache* VPath::detachCache()
{
    // Needs cache_ to be set, as both callers check. The new stamp makes any stamp read earlier
    // differ.
    sCache* c = cache_.detach();
    c->stamp = nextPathCacheStamp();
    return c;
}

void VPath::translate(const DPoint& offset)
{
    if (nodes_.empty() || (std::fabs(offset.x) <= kEps && std::fabs(offset.y) <= kEps))
        return;
    for (Node& node : nodes_) {
        node.x += offset.x;
        node.y += offset.y;
    }
    if (boundsDirty_) {
        dropCache();
        return;
    }
    // A point's or line's one-ulp extent can round away when moved far.
    const DRect moved = bounds_.translated(offset.x, offset.y);
    // The nodes have moved already, so computeBounds gives the box at the new place. A point at 0
    // is about 5e-324 wide, which is lost when 1000 is added.
    bounds_ = moved.isEmpty() && !bounds_.isEmpty() ? computeBounds() : moved;
    if (cache_) {
        QPainterPath& path = detachCache()->path;
        path.translate(offset.x, offset.y);
        settleLazyBounds(path);
    }
}

void VPath::transform(const Detail::Matrix3x3& m, bool clearName)
{
    if (nodes_.empty())
        return;
    // A pure translation can shift bounds and cache instead of rebuilding them; name_ is kept on
    // this route, even with clearName.
    if (m.isTranslation()) {
        translate({m(2, 0), m(2, 1)});
        return;
    }
    for (Node& node : nodes_) {
        const DPoint q = m.map(node.point());
        node.x = q.x;
        node.y = q.y;
    }
    if (clearName && !name_.isEmpty())
        name_.clear();
    if (boundsDirty_) {
        dropCache();
        return;
    }
    // Mapping the old box could give too large a box under rotation, so it is taken from the nodes
    // again.
    bounds_ = computeBounds();
    if (cache_) {
        sCache* c = detachCache();
        // A fresh QPainterPath starts with the odd-even rule, so the old rule is carried over.
        const Qt::FillRule rule = c->path.fillRule();
        c->path = QPainterPath();
        c->path.setFillRule(rule);
        buildPainterPath(nodes_, c->path);
        settleLazyBounds(c->path);
    }
}

double VPath::length() const
{
    std::vector<Polygon> polys;
    flatten(polys, 0, 0.5);
    if (polys.empty())
        return 0;
    double len = 0;
    // Only the first polygon is measured, so later subpaths add nothing. Points (0,0), (3,4),
    // (3,10) give 5 + 6 = 11.
    const Polygon& p = polys.front();
    for (std::size_t i = 1; i < p.size(); ++i)
        len += std::hypot(p[i].x - p[i - 1].x, p[i].y - p[i - 1].y);
    return len;
}

} // namespace Orvik::DataStorage
