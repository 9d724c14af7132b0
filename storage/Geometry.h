#pragma once
// Geometry shared by every subsystem: integer and double rectangles with
// exclusive right/bottom edges, points, sizes and a 3x3 projective matrix.

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace Orvik {

struct IPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const IPoint& a, const IPoint& b) { return a.x == b.x && a.y == b.y; }
    friend bool operator!=(const IPoint& a, const IPoint& b) { return !(a == b); }
};

struct DPoint {
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(const DPoint& a, const DPoint& b) { return a.x == b.x && a.y == b.y; }
    friend bool operator!=(const DPoint& a, const DPoint& b) { return !(a == b); }
};

struct ISize {
    int width = 0;
    int height = 0;
    bool isEmpty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const ISize& a, const ISize& b)
    {
        return a.width == b.width && a.height == b.height;
    }
    friend bool operator!=(const ISize& a, const ISize& b) { return !(a == b); }
};

namespace Detail {

// left, top, right, bottom; right and bottom are exclusive. Empty when
// left >= right or top >= bottom; empty rectangles may be inverted.
template <class T> struct RectT {
    T left = 0;
    T top = 0;
    T right = 0;
    T bottom = 0;

    constexpr RectT() = default;
    constexpr RectT(T l, T t, T r, T b) : left(l), top(t), right(r), bottom(b) {}

    bool isEmpty() const { return !(left < right) || !(top < bottom); }
    T width() const { return right - left; }
    T height() const { return bottom - top; }

    bool contains(const RectT& r) const
    {
        return r.left >= left && r.top >= top && r.right <= right && r.bottom <= bottom;
    }
    bool intersects(const RectT& r) const
    {
        return std::max(left, r.left) < std::min(right, r.right) &&
               std::max(top, r.top) < std::min(bottom, r.bottom);
    }
    RectT translated(T dx, T dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    bool contains(T x, T y) const { return left <= x && x < right && top <= y && y < bottom; }

    // In place; an empty receiver stays as it is, a miss may come out empty.
    void intersect(const RectT& r)
    {
        if (isEmpty())
            return;
        left = std::max(left, r.left);
        top = std::max(top, r.top);
        right = std::min(right, r.right);
        bottom = std::min(bottom, r.bottom);
    }
    // The same rule as intersect: other's emptiness is not tested first.
    RectT& operator&=(const RectT& r)
    {
        intersect(r);
        return *this;
    }

    // The bounding box of four points (not grown: a point on the far
    // edge lies on the exclusive bound).
    static RectT bounding(T x0, T y0, T x1, T y1, T x2, T y2, T x3, T y3)
    {
        return {std::min({x0, x1, x2, x3}), std::min({y0, y1, y2, y3}), std::max({x0, x1, x2, x3}),
                std::max({y0, y1, y2, y3})};
    }

    // Grows a half-open rectangle of doubles so that it holds (x, y): an
    // empty one becomes one representable step wide and high at the point.
    void include(T x, T y)
    {
        const T nx = std::nextafter(x, std::numeric_limits<T>::infinity());
        const T ny = std::nextafter(y, std::numeric_limits<T>::infinity());
        if (isEmpty()) {
            *this = {x, y, nx, ny};
            return;
        }
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, nx);
        bottom = std::max(bottom, ny);
    }

    // Not normalised: a miss may come out inverted. An empty a is returned as is.
    static RectT intersected(const RectT& a, const RectT& b)
    {
        if (a.isEmpty())
            return a;
        return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
    }
    RectT intersected(const RectT& b) const { return intersected(*this, b); }

    RectT& operator|=(const RectT& r)
    {
        if (r.isEmpty())
            return *this;
        if (isEmpty()) {
            *this = r;
            return *this;
        }
        left = std::min(left, r.left);
        top = std::min(top, r.top);
        right = std::max(right, r.right);
        bottom = std::max(bottom, r.bottom);
        return *this;
    }

    // a minus b as up to four rectangles: top band, left piece, right piece,
    // bottom band. 0 when either is empty or they are equal; a itself when
    // they do not meet.
    static int subtract(const RectT& a, const RectT& b, RectT out[4])
    {
        if (a.isEmpty() || b.isEmpty() || a == b)
            return 0;
        const RectT i = intersected(a, b);
        if (i.isEmpty()) {
            out[0] = a;
            return 1;
        }
        int n = 0;
        auto put = [&](const RectT& r) {
            if (!r.isEmpty())
                out[n++] = r;
        };
        put({a.left, a.top, a.right, i.top});
        put({a.left, i.top, i.left, i.bottom});
        put({i.right, i.top, a.right, i.bottom});
        put({a.left, i.bottom, a.right, a.bottom});
        return n;
    }

    friend bool operator==(const RectT& a, const RectT& b)
    {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
    friend bool operator!=(const RectT& a, const RectT& b) { return !(a == b); }
};

// A projective transform acting on row vectors (x, y, 1); stored row by row.
class Matrix3x3 {
public:
    Matrix3x3() : m_{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}} {}
    Matrix3x3(double m00, double m01, double m02, double m10, double m11, double m12, double m20, double m21,
              double m22)
        : m_{{m00, m01, m02}, {m10, m11, m12}, {m20, m21, m22}}
    {
    }

    static Matrix3x3 translation(double dx, double dy) { return {1, 0, 0, 0, 1, 0, dx, dy, 1}; }
    static Matrix3x3 scaling(double sx, double sy) { return {sx, 0, 0, 0, sy, 0, 0, 0, 1}; }

    double& operator()(int r, int c) { return m_[r][c]; }
    double operator()(int r, int c) const { return m_[r][c]; }

    bool isTranslation() const
    {
        return m_[0][0] == 1 && m_[1][1] == 1 && m_[2][2] == 1 && m_[0][1] == 0 && m_[0][2] == 0 &&
               m_[1][0] == 0 && m_[1][2] == 0;
    }
    // The single-precision 1e-6 widened to double.
    static constexpr double kEpsilon = 9.999999974752427e-7;

    bool isAffine() const
    {
        constexpr double eps = kEpsilon;
        return std::fabs(m_[0][2]) <= eps && std::fabs(m_[1][2]) <= eps && std::fabs(m_[2][2] - 1) <= eps;
    }
    bool isProjective() const { return !isAffine(); }

    double determinant() const
    {
        return m_[0][0] * (m_[1][1] * m_[2][2] - m_[1][2] * m_[2][1]) -
               m_[0][1] * (m_[1][0] * m_[2][2] - m_[1][2] * m_[2][0]) +
               m_[0][2] * (m_[1][0] * m_[2][1] - m_[1][1] * m_[2][0]);
    }
    bool isFinite() const
    {
        for (const auto& row : m_)
            for (double v : row)
                if (!std::isfinite(v))
                    return false;
        return true;
    }

    // Adjugate over the determinant; a singular matrix gives non-finite
    // elements, which callers test for.
    Matrix3x3 inverted() const
    {
        const double r = 1.0 / determinant();
        const auto& m = m_;
        return {(m[1][1] * m[2][2] - m[1][2] * m[2][1]) * r, (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * r,
                (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * r, (m[1][2] * m[2][0] - m[1][0] * m[2][2]) * r,
                (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * r, (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * r,
                (m[1][0] * m[2][1] - m[1][1] * m[2][0]) * r, (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * r,
                (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * r};
    }

    // diag(sx, sy, 1) x M: a point is scaled before M applies, so M's own
    // translation row is not scaled.
    void preScale(double sx, double sy)
    {
        for (int c = 0; c < 3; ++c) {
            m_[0][c] *= sx;
            m_[1][c] *= sy;
        }
    }

    // M becomes other x M: other applies to a point first.
    void multiply(const Matrix3x3& other) { *this = other * *this; }

    // Prepends a rotation, clockwise on screen (y down) for positive degrees.
    void rotate(double degrees)
    {
        const double a = degrees * 0.017453292519943295;
        const double c = std::cos(a), s = std::sin(a);
        multiply({c, s, 0, -s, c, 0, 0, 0, 1});
    }

    DPoint map(const DPoint& p) const
    {
        double x = p.x * m_[0][0] + p.y * m_[1][0] + m_[2][0];
        double y = p.x * m_[0][1] + p.y * m_[1][1] + m_[2][1];
        if (!isAffine()) {
            const double w = p.x * m_[0][2] + p.y * m_[1][2] + m_[2][2];
            x /= w;
            y /= w;
        }
        return {x, y};
    }

    // Bounding box of the four mapped corners of a rectangle.
    RectT<double> mapRect(const RectT<double>& r) const
    {
        const DPoint p[4] = {map({r.left, r.top}), map({r.right, r.top}), map({r.right, r.bottom}),
                             map({r.left, r.bottom})};
        return RectT<double>::bounding(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y);
    }
    // Integer rectangles; a template so that braced lists keep the double form.
    template <class I, std::enable_if_t<std::is_integral_v<I>, int> = 0>
    RectT<double> mapRect(const RectT<I>& r) const
    {
        return mapRect(RectT<double>(r.left, r.top, r.right, r.bottom));
    }

    // Lengths of the images of the unit vectors (horizontal, vertical).
    DPoint scaleFactors() const
    {
        const DPoint o = map({0, 0}), x = map({1, 0}), y = map({0, 1});
        return {std::hypot(x.x - o.x, x.y - o.y), std::hypot(y.x - o.x, y.y - o.y)};
    }

    double horizontalScale() const { return scaleFactors().x; }

    // Exact: a translation of 1e-12 is not the identity.
    bool isIdentity() const { return *this == Matrix3x3(); }

    // this first, then o (row-vector convention).
    Matrix3x3 operator*(const Matrix3x3& o) const
    {
        Matrix3x3 r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r.m_[i][j] = m_[i][0] * o.m_[0][j] + m_[i][1] * o.m_[1][j] + m_[i][2] * o.m_[2][j];
        return r;
    }
    friend bool operator==(const Matrix3x3& a, const Matrix3x3& b)
    {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (a.m_[i][j] != b.m_[i][j])
                    return false;
        return true;
    }

private:
    double m_[3][3];
};

// Distance from p to the segment a-b: to the nearer end when the foot of
// the perpendicular falls outside the segment (a point segment: to a).
inline double distanceToSegment(const DPoint& p, const DPoint& a, const DPoint& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    if (t < 0)
        return std::hypot(p.x - a.x, p.y - a.y);
    if (t > 1)
        return std::hypot(p.x - b.x, p.y - b.y);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// True unless two corners lie on opposite sides of an edge; degenerate
// quadrilaterals (zero cross products) count as convex.
inline bool isConvexQuad(const DPoint& p0, const DPoint& p1, const DPoint& p2, const DPoint& p3)
{
    const DPoint p[4] = {p0, p1, p2, p3};
    for (int i = 0; i < 4; ++i) {
        const DPoint a = p[i], b = p[(i + 1) % 4];
        double s = 0;
        for (int k = 0; k < 4; ++k) {
            if (k == i || k == (i + 1) % 4)
                continue;
            const DPoint q = p[k];
            const double c = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
            if (s == 0)
                s = c;
            else if (c * s < 0)
                return false;
        }
    }
    return true;
}

} // namespace Detail

using IRect = Detail::RectT<int>;
using DRect = Detail::RectT<double>;
// The views' name for the same transform.
using DAffineTransform = Detail::Matrix3x3;

} // namespace Orvik
