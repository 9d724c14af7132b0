/*
 * Finds the source-space bounding box of the overlap between a destination rectangle and the
 * projected source. Corners of either quad that lie inside the other, together with the crossings
 * of their edges, outline that overlap; each such point is mapped back with toSource and joined to
 * the box. No state is kept between calls.
 */
#include "document/layers/ProjectedBounds.h"

#include <QtGlobal>

#include <cmath>
#include <limits>

namespace Orvik::Detail {

namespace {

constexpr double kEps = Matrix3x3::kEpsilon;

double cross(const DPoint& a, const DPoint& b, const DPoint& p)
{
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Inside when the four cross products are all negative or all not negative.
bool insideQuad(const DPoint (&q)[4], const DPoint& p)
{
    // Counting signs accepts either winding, so a mirrored projection needs no reordering of its
    // corners.
    int negative = 0;
    for (int i = 0; i < 4; ++i)
        negative += cross(q[i], q[(i + 1) % 4], p) < 0 ? 1 : 0;
    return negative == 0 || negative == 4;
}

double next(double v)
{
    return std::nextafter(v, std::numeric_limits<double>::infinity());
}

} // namespace

void ProjectedAABB(const Matrix3x3& toSource, const Matrix3x3& toDest, const DRect& dest, const DRect& source,
                   DRect& result)
{
    // Cleared before source and dest are read, so result must not refer to either of them.
    result = {0, 0, 0, 0};
    const DPoint q[4] = {toDest.map({source.left, source.top}), toDest.map({source.right, source.top}),
                         toDest.map({source.right, source.bottom}), toDest.map({source.left, source.bottom})};
    if (!isConvexQuad(q[0], q[1], q[2], q[3])) {
        qCritical("%s", "ProjectedAABB not Convex\n");
        return;
    }
    const DPoint k[4] = {
        {dest.left, dest.top}, {dest.right, dest.top}, {dest.right, dest.bottom}, {dest.left, dest.bottom}};

    // Room for the worst case: 4 corners of each quad and 4 x 4 edge crossings, 4 + 4 + 16 = 24.
    DPoint pts[24];
    int n = 0;
    for (int j = 0; j < 4; ++j) {
        if (insideQuad(k, q[j]))
            pts[n++] = toSource.map(q[j]);
        if (insideQuad(q, k[j]))
            pts[n++] = toSource.map(k[j]);
        const DPoint& kj = k[j];
        const DPoint& kp = k[(j + 3) % 4];
        const DPoint d{kp.x - kj.x, kp.y - kj.y};
        for (int e = 0; e < 4; ++e) {
            const DPoint& qk = q[e];
            const DPoint& qp = q[(e + 3) % 4];
            const double l = d.x * (qp.y - qk.y) - d.y * (qp.x - qk.x);
            // Parallel edges have no single crossing, and l is the divisor below.
            if (std::fabs(l) <= kEps)
                continue;
            // s runs along the projected edge and t along the destination edge; a crossing counts
            // only when both lie within 0 to 1, ends included.
            const double s = (d.x * (kj.y - qk.y) - d.y * (kj.x - qk.x)) / l;
            const double t = ((qp.x - qk.x) * (kj.y - qk.y) - (qp.y - qk.y) * (kj.x - qk.x)) / l;
            if (s >= 0 && s <= 1 && t >= 0 && t <= 1)
                pts[n++] = toSource.map({kj.x + t * d.x, kj.y + t * d.y});
        }
    }
    if (n < 3) {
        qCritical("%s", "ProjectedAABB ABBB isEmpty\n");
        return;
    }
    DRect r;
    r.left = std::min(pts[0].x, pts[1].x);
    r.right = std::max(pts[0].x, pts[1].x);
    r.top = std::min(pts[0].y, pts[1].y);
    r.bottom = std::max(pts[0].y, pts[1].y);
    if (r.left == r.right)
        r.right = next(r.right);
    if (r.top == r.bottom)
        r.bottom = next(r.bottom);
    for (int i = 2; i < n; ++i)
        r.include(pts[i].x, pts[i].y);
    result = r;
}

} // namespace Orvik::Detail
