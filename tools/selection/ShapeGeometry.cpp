/*
 * Works out the geometry of a drag without keeping any state. The box calculation takes image
 * points, maps them to the view, applies ratio, centering and direction there, and goes back
 * through image coordinates only to snap to whole pixels when zoomed in. An empty rectangle tells
 * the caller there is no shape to show.
 */
#include "tools/selection/ShapeGeometry.h"

#include "tools/selection/ShapeParams.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Orvik {

int modeFromModifiers(bool shift, bool alt, int chosenMode)
{
    // Both keys must be tested first, or the Shift test below would catch the pair.
    if (shift && alt)
        return 3;
    if (shift)
        return 1;
    if (alt)
        return 2;
    return chosenMode;
}

namespace {

double above(double v) { return std::nextafter(v, std::numeric_limits<double>::infinity()); }

} // namespace

DRect shapeViewRect(const DPoint& p0In, const DPoint& p1In, const ShapeViewMap& map, const ShapeParams& params,
                    bool shift)
{
    const bool fixedSize = params.boundsStyle == 2;
    // A fixed size needs no drag, and with Shift a still pointer can yield a single pixel when
    // zoomed in, so neither stops here.
    if (p0In == p1In && !fixedSize && !shift)
        return {};
    const bool zoomedIn = map.scaleX > 1.0;
    DRect r;
    if (!fixedSize || shift) {
        bool hasRatio = false;
        double v = 1.0;
        if (shift) {
            hasRatio = true;
        } else if (params.boundsStyle == 1) {
            hasRatio = true;
            // With a zero side v stays 1, a square, which avoids a division by zero.
            if (params.fixedRatioX != params.fixedRatioY && params.fixedRatioX != 0 && params.fixedRatioY != 0)
                v = double(params.fixedRatioX) / double(params.fixedRatioY);
        }
        DPoint p0 = p0In, p1 = p1In;
        if (zoomedIn) {
            p0 = {std::round(p0.x), std::round(p0.y)};
            p1 = {std::round(p1.x), std::round(p1.y)};
        }
        const DPoint cd = map.toView(p0), ab = map.toView(p1);
        const double c = cd.x, d = cd.y;
        double a = ab.x, b = ab.y;
        const double dx = std::abs(a - c), dy = std::abs(b - d), m = std::max(dx, dy);
        if (std::abs(v - 1.0) <= 1e-6 || std::abs(v) <= 1e-6)
            v = 1.0;
        if (params.fromCenter) {
            double hx = dx, hy = dy;
            if (hasRatio) {
                if (v == 1.0) {
                    hx = hy = m;
                } else if (v < 1.0) {
                    hy = m;
                    hx = m * v;
                } else {
                    hx = m;
                    hy = m / v;
                }
            }
            r = DRect(c - hx, d - hy, c + hx, d + hy);
        } else {
            // The longer side leads and both are cut to whole view pixels. Ratio 1:2 with a drag
            // of 30 by 101 gives n = 101, w = 50, h = 101, laid out from the press towards the
            // pointer.
            if (hasRatio) {
                const double n = std::trunc(m);
                double w = n, h = n;
                if (v < 1.0)
                    w = std::trunc(n * v);
                else if (v > 1.0)
                    h = std::trunc(n / v);
                a = a >= c ? c + w : c - w;
                b = b >= d ? d + h : d - h;
            }
            r = DRect(c, d, a, b);
        }
        // A flat side is widened by the smallest step so that the rounding outwards below can make
        // it one pixel. At scale 4 and origin 0, x = 5 maps to 20 on both edges, and the snapped
        // box runs from 20 to 24.
        if (r.left == r.right)
            r.right = above(r.right);
        if (r.top == r.bottom)
            r.bottom = above(r.bottom);
        r = DRect(std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                  std::max(r.top, r.bottom));
        if (zoomedIn) {
            const DPoint tl = map.toImage({r.left, r.top});
            const DPoint br = map.toImage({r.right, r.bottom});
            const DPoint vtl = map.toView({std::floor(tl.x), std::floor(tl.y)});
            const DPoint vbr = map.toView({std::ceil(br.x), std::ceil(br.y)});
            r = DRect(vtl.x, vtl.y, vbr.x, vbr.y);
        }
        // Checked after snapping, so one image pixel passes at scale 4 but not at scale 2.
        if (r.width() < kMinShapeViewSize || r.height() < kMinShapeViewSize)
            return {};
        return r;
    }
    // A fixed size follows the pointer.
    const DPoint at = map.toView(p1In);
    const double w = params.fixedSizeX * map.scaleX, h = params.fixedSizeY * map.scaleY;
    double left = at.x, top = at.y;
    if (params.fromCenter) {
        left -= (params.fixedSizeX / 2) * map.scaleX;
        top -= (params.fixedSizeY / 2) * map.scaleY;
    }
    return DRect(left, top, left + w, top + h);
}

DPoint constrainSegment(const DPoint& last, const DPoint& c)
{
    // Truncation comes before the comparison: distances of 3.9 across and 3.2 down both count as
    // 3, and the tie goes to vertical.
    const int ady = std::abs(int(c.y - last.y));
    const int adx = std::abs(int(c.x - last.x));
    if (ady < adx)
        return {c.x, last.y};
    return {last.x, c.y};
}

} // namespace Orvik
