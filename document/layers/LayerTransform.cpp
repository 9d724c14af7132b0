/*
 * Works out where transformed content lies in layer storage and splits a matrix into placement
 * values. The functions share no state. Points are row vectors, so translation sits in row 2 and
 * perspective in column 2. TransformToStorage snaps the mapped edges, rounds the box outwards to
 * whole pixels and then moves the storage origin back to the 64-pixel grid.
 */
#include "document/layers/LayerTransform.h"

#include <cmath>
#include <limits>

namespace Orvik::Document::XFormUtils {

namespace {

using Orvik::Detail::Matrix3x3;
constexpr double kEps = Matrix3x3::kEpsilon;

bool nearZero(double v)
{
    return std::fabs(v) <= kEps;
}

// Mapping leaves rounding noise: without the snap, a right edge of 100.0000001 would be ceiled to
// 101 and cost an extra column.
double snapEdge(double v)
{
    const double r = std::round(v);
    return std::fabs(v - r) <= 1e-6 ? r : v;
}

// Integer conversion that stays defined for edges far outside any plane.
int toInt(double v)
{
    constexpr double kLimit = 1 << 30;
    if (!(v == v))
        return 0;
    return int(std::clamp(v, -kLimit, kLimit));
}

} // namespace

StorageGeometry TransformToStorage(const DRect& content, const Matrix3x3& matrix)
{
    const DRect mapped = matrix.mapRect(content);
    // The snapped left/top is also the offset: an edge a hair below a whole
    // number would otherwise place the storage one pixel before its box.
    const double sl = snapEdge(mapped.left), st = snapEdge(mapped.top);
    double left = std::floor(sl), top = std::floor(st);
    double right = std::ceil(snapEdge(mapped.right)), bottom = std::ceil(snapEdge(mapped.bottom));
    // A degenerate box still covers one pixel.
    const double inf = std::numeric_limits<double>::infinity();
    if (right == left)
        right = std::ceil(std::nextafter(right, inf));
    if (bottom == top)
        bottom = std::ceil(std::nextafter(bottom, inf));

    StorageGeometry g;
    g.box = {toInt(left), toInt(top), toInt(right), toInt(bottom)};
    g.size = {g.box.width(), g.box.height()};
    g.offset = {sl, st};
    const int x = g.box.left, y = g.box.top;
    // The masks work on two's complement, so negative corners also go down to the grid. A left
    // edge of 70.25 gives x 70, shift 6 and offset 64.25; a left edge of -10 gives shift 54 and
    // offset -64.
    if ((x & 63) != 0 || (y & 63) != 0) {
        g.shift = {x & 63, y & 63};
        g.size.width += g.shift.x;
        g.size.height += g.shift.y;
        g.offset = {double(x & ~63) + (sl - left), double(y & ~63) + (st - top)};
    }
    return g;
}

Matrix3x3 SnapTranslation(const Matrix3x3& m)
{
    if (!m.isTranslation())
        return m;
    Matrix3x3 out = m;
    out(2, 0) = std::floor(m(2, 0));
    out(2, 1) = std::floor(m(2, 1));
    return out;
}

bool DecomposeTransform(const Matrix3x3& in, Decomposition& out)
{
    const double w = in(2, 2);
    if (std::fabs(w) <= kEps)
        return false;
    double m[3][3];
    const bool divide = std::fabs(w - 1) > kEps;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m[r][c] = divide ? in(r, c) / w : in(r, c);

    const double tx = m[2][0], ty = m[2][1], px = m[0][2], py = m[1][2];
    // Multiplying the matrices mixed translation times perspective into the linear part; it has to
    // come off before scale and shear are read.
    const double a = m[0][0] - tx * px, b = m[0][1] - ty * px;
    const double c = m[1][0] - tx * py, d = m[1][1] - ty * py;
    const double det = a * d - c * b;
    if (nearZero(det))
        return false;

    double sx = 0, sy = 0, shx = 0, shy = 0, angle = 0;
    if (nearZero(c) || nearZero(d)) {
        // The second row carries no shear: it is sy times the rotated y axis.
        sy = std::sqrt(c * c + d * d);
        double cu = c / sy, du = d / sy;
        shy = (a * cu + b * du) / (a * du - b * cu);
        sx = a / (shy * cu + du);
        // A negative determinant is a mirror. Turning by 180 degrees moves the minus sign to sy:
        // diag(-1, 1) becomes scale (1, -1) with angle 180.
        if (det < 0) {
            sx = -sx;
            sy = -sy;
            cu = -cu;
            du = -du;
        }
        angle = std::atan2(-cu, du);
    } else {
        sx = std::sqrt(a * a + b * b);
        double bu = b / sx, au = a / sx;
        shx = (d * bu + c * au) / (d * au - c * bu);
        sy = d / (shx * bu + au);
        // Here sx came positive from the root, so the same flip leaves the mirror in sx.
        if (det < 0) {
            sx = -sx;
            sy = -sy;
            au = -au;
            bu = -bu;
        }
        angle = std::atan2(bu, au);
    }
    const double pa = px / sx, pb = py / sy, k = 1 - shx * shy;
    out.tx = tx;
    out.ty = ty;
    out.angle = angle * 57.29577951308232;
    out.scaleX = sx;
    out.scaleY = sy;
    out.shearX = shx;
    out.shearY = shy;
    out.perspectiveX = (pa - pb * shy) / k;
    out.perspectiveY = (pb - pa * shx) / k;
    return true;
}

// Compares each axis on its own, so with tolerance 1 the points (0, 0) and (1, 1) are close.
bool PointsClose(float ax, float ay, float bx, float by, float tolerance)
{
    return std::fabs(ax - bx) <= tolerance && std::fabs(ay - by) <= tolerance;
}

} // namespace Orvik::Document::XFormUtils
