/*
 * Bends text outlines inside a box and finds the source of a bent point. Style number, box and
 * percentages are first turned into a map of centre, half sizes and a style function; an unusable
 * set yields no map, and the path or point then stays as it was. Every point goes through the
 * style function, wrapped in up to two distortions that call it at several places of the box.
 * Paths are subdivided in source coordinates until straight pieces and cubics follow the warp
 * closely, and only then are their points mapped. The reverse direction has no formula: it
 * searches by warping ever smaller rectangles and testing which one contains the target.
 */
#include "document/layers/TextWarp.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace Orvik::Document {

namespace {

using Point = TextWarp::Point;
using Cubic = TextWarp::Cubic;

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
// Compared with squared distances, so 0.25 means a deviation of half a unit.
constexpr float kTolerance = 0.25f;
// A line or curve is split into at most this many parts: coordinates from files may be huge.
constexpr std::size_t kMaxSegments = 1u << 14;

// The position of a key is its style number and must match the order of kStyles; a swap in one
// table alone would load a stored key as another style.
constexpr const char* kStyleKeys[16] = {"warpNone",    "warpArc",     "warpArcLower",   "warpArcUpper",
                                        "warpArch",    "warpBulge",   "warpShellLower", "warpShellUpper",
                                        "warpFlag",    "warpWave",    "warpFish",       "warpRise",
                                        "warpFisheye", "warpInflate", "warpSqueeze",    "warpTwist"};

inline float clamp01(float v)
{
    return v < 0 ? 0.f : (v > 1 ? 1.f : v);
}
inline float clamp11(float v)
{
    return v < -1 ? -1.f : (v > 1 ? 1.f : v);
}
// The product is taken in double and rounded to float once, at the end.
inline float pimul(float a, double c)
{
    return float(double(a) * c);
}

inline Point operator+(Point a, Point b)
{
    return {a.x + b.x, a.y + b.y};
}
inline Point operator-(Point a, Point b)
{
    return {a.x - b.x, a.y - b.y};
}
inline Point operator*(Point a, float f)
{
    return {a.x * f, a.y * f};
}
inline float dist2(Point a, Point b)
{
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Box coordinates of a point: s, v from 0 to 1 across the box, a, c from -1 to 1.
struct Frame {
    // Nothing is clamped here, so points outside the box give values beyond these ranges and the
    // callers clamp where they need to. hw and hh must not be 0, which MakeMap guarantees.
    float s, v, a, c;
    Frame(float x, float y, float cx, float cy, float hw, float hh)
    {
        a = (x - cx) / hw;
        c = (y - cy) / hh;
        s = (a + 1) * 0.5f;
        v = (c + 1) * 0.5f;
    }
};

// The arc family's angle and radius: theta = K * pi/2, rho = side / sin theta.
struct ArcShape {
    float K, theta, rho;
    ArcShape(float bend, float hw, float hh, bool horizontal)
    {
        K = std::fabs(bend / 100.f);
        theta = pimul(K, kHalfPi);
        // cos(pi/2 - theta) equals sin theta. With this radius the arc passes through both ends of
        // the side: hw = 100 and bend = 50 give theta = pi/4 and rho about 141.4, and rho * sin
        // theta is 100 again. Bend 0 would divide by about zero, so every style that builds an
        // ArcShape returns earlier for it.
        rho = (horizontal ? hw : hh) / std::cos(float(kHalfPi - double(theta)));
    }
};

// Scales the warped height along x. The point is expressed as an offset from the middle between
// the warped top and bottom edges, and that offset is scaled. Working on the output of g, not on
// the box, lets the taper follow the bent centre line. It calls g five times, or once when there
// is no distortion.
template <class G> Point taperX(Point p, const TextWarp::Map& m, G&& g)
{
    const float d = m.horizontalDistortion;
    if (d == 0)
        return g(p);
    const Frame f(p.x, p.y, m.cx, m.cy, m.hw, m.hh);
    const float L = m.cx - m.hw, R = m.cx + m.hw, T = m.cy - m.hh, B = m.cy + m.hh;
    // The sample column is shifted as well, which crowds the text towards one side; the box edges
    // stay, since the curve keeps 0 and 1.
    const float t = TextWarp::DistortionCurve(clamp01(f.s), d);
    const float X = L * (1 - t) + R * t;
    // Distortion 50 gives 1.5 at the right edge, 1 in the centre and 0.5 at the left edge. At -100
    // the right edge shrinks to 0.
    const float scale = 1 + d / 100.f * clamp11(f.a);
    const Point mid = (g(Point{p.x, T}) + g(Point{p.x, B})) * 0.5f;
    const Point midX = (g(Point{X, T}) + g(Point{X, B})) * 0.5f;
    // The offset is measured from the middle at X, where g was sampled, but added to the middle at
    // p.x, so the centre line itself does not slide.
    return mid + (g(Point{X, p.y}) - midX) * scale;
}

// The counterpart of taperX with the axes exchanged: the offset from the middle between the warped
// left and right edges is scaled, growing downwards for a positive distortion.
template <class G> Point taperY(Point p, const TextWarp::Map& m, G&& g)
{
    const float d = m.verticalDistortion;
    if (d == 0)
        return g(p);
    const Frame f(p.x, p.y, m.cx, m.cy, m.hw, m.hh);
    const float L = m.cx - m.hw, R = m.cx + m.hw, T = m.cy - m.hh, B = m.cy + m.hh;
    const float t = TextWarp::DistortionCurve(clamp11(f.v), d);
    const float Y = T * (1 - t) + B * t;
    const float scale = 1 + d / 100.f * clamp11(f.c);
    const Point mid = (g(Point{L, p.y}) + g(Point{R, p.y})) * 0.5f;
    const Point midY = (g(Point{L, Y}) + g(Point{R, Y})) * 0.5f;
    return mid + (g(Point{p.x, Y}) - midY) * scale;
}

// Narrows one horizontal edge and widens the other by adding a displacement to the warped point,
// built from the warped corners and edges. It needs seven calls of g per point when the distortion
// is not 0.
template <class G> Point keystoneY(Point p, const TextWarp::Map& m, G&& g)
{
    const float d = m.verticalDistortion;
    if (d == 0)
        return g(p);
    const float q = d / 100.f;
    const Frame f(p.x, p.y, m.cx, m.cy, m.hw, m.hh);
    const float L = m.cx - m.hw, R = m.cx + m.hw, T = m.cy - m.hh, B = m.cy + m.hh;
    const Point TL = g(Point{L, T}), TR = g(Point{R, T}), BL = g(Point{L, B}), BR = g(Point{R, B});
    const float sg = clamp11(f.s), nu = clamp11(f.v);
    const float xe = L + 2 * m.hw * sg;
    // Without a style, at distortion 100, the top-left corner moves right by hw to the centre and
    // the bottom-left corner moves left by hw. So the top closes to a point and the bottom doubles
    // its width. On the middle column the factor 1 - 2 * sg is 0.
    const Point corners = ((TR - TL) * (1 - nu) + (BL - BR) * nu) * (0.5f * (1 - 2 * sg));
    // This and the next term measure how far the warped edge departs from the straight line
    // between its corners. Both are zero for a straight edge, so they matter only when the style
    // bends it.
    const Point bottom = (g(Point{xe, B}) - (BL * (1 - sg) + BR * sg)) * nu;
    const Point top = ((TL * (1 - sg) + TR * sg) - g(Point{xe, T})) * (1 - nu);
    return g(p) + (corners + bottom + top) * q;
}

// keystoneY with the axes exchanged: a positive distortion shortens the left edge and lengthens
// the right one. Without a style, at 100, the top-left corner moves down by hh and the top-right
// corner moves up by hh.
template <class G> Point keystoneX(Point p, const TextWarp::Map& m, G&& g)
{
    const float d = m.horizontalDistortion;
    if (d == 0)
        return g(p);
    const float q = d / 100.f;
    const Frame f(p.x, p.y, m.cx, m.cy, m.hw, m.hh);
    const float L = m.cx - m.hw, R = m.cx + m.hw, T = m.cy - m.hh, B = m.cy + m.hh;
    const Point TL = g(Point{L, T}), TR = g(Point{R, T}), BL = g(Point{L, B}), BR = g(Point{R, B});
    const float sg = clamp01(f.s), nu = clamp01(f.v);
    const float ye = T + 2 * m.hh * nu;
    const Point corners = ((BL - TL) * (1 - sg) + (TR - BR) * sg) * (0.5f * (1 - 2 * nu));
    const Point right = (g(Point{R, ye}) - (TR * (1 - nu) + BR * nu)) * sg;
    const Point left = ((TL * (1 - nu) + BL * nu) - g(Point{L, ye})) * (1 - sg);
    return g(p) + (corners + right + left) * q;
}

// Takes the place of keystoneY for the two shell styles. It moves the point along its distance to
// the chord between the warped left and right ends of its row, then widens or narrows the row.
template <class G> Point shellSkewY(Point p, const TextWarp::Map& m, G&& g)
{
    const float d = m.verticalDistortion;
    if (d == 0)
        return g(p);
    const float q = d / 100.f;
    const Frame f(p.x, p.y, m.cx, m.cy, m.hw, m.hh);
    const float L = m.cx - m.hw, R = m.cx + m.hw;
    const Point Pl = g(Point{L, p.y}), Pr = g(Point{R, p.y}), P0 = g(p);
    const float s = clamp01(f.s);
    // e leads from the warped point to the chord. For Upper, distortion 100 puts the point on the
    // chord and flattens the row; for Lower the sign is turned, so the same value doubles the
    // departure from the chord.
    Point e = Pl * (1 - s) + Pr * s - P0;
    if (m.shell == TextWarp::Lower)
        e = e * -1.f;
    // a * c has opposite signs at the top and the bottom, so a positive distortion widens rows
    // below the centre and narrows those above; the centre row keeps its width.
    return P0 + e * q + (Pr - Pl) * (0.5f * clamp11(f.a) * f.c * q);
}

// The shell styles' bend > 0 form, in double precision: near u = 1/3 the
// angle reaches 0 and the radius grows without bound; there the arc's flat
// limit (a straight blend between the two edges) is used.
Point shellPositive(float x, float y, float cx, float cy, float hw, float hh, bool horizontal, float bend,
                    bool upper)
{
    const double k = bend / 100.0;
    const double theta = std::fabs(k) * kHalfPi;
    const double L = cx - hw, R = cx + hw, T = cy - hh, B = cy + hh;
    const double s = ((x - cx) / double(hw) + 1) * 0.5, v = ((y - cy) / double(hh) + 1) * 0.5;
    double f = horizontal ? v : s;
    // f is 0 on the edge that stays and 1 on the edge that bends; the upper form only exchanges
    // the two, so the rest of the computation serves both.
    if (upper)
        f = 1 - f;
    f = std::clamp(f, 0.0, 1.0);
    // Blend weight between the fixed edge and the arc. It keeps 0 and 1, so the fixed edge does
    // not move, and lags behind f in between: f = 0.5 at bend 100 gives about 0.42.
    const double t = std::pow(f, 1.25) * k + (1 - k) * f;
    const double u = std::pow(std::max(t, 0.0), 0.25);
    // u * (1 - u)^2 peaks at u = 1/3 with 4/27, and 6.75 scales that to exactly 1. There th
    // becomes 0, while at u = 0 and u = 1 the angle is the full theta.
    const double g = std::clamp(6.75 * u * (1 - u) * (1 - u), 0.0, 1.0);
    const double th = theta * (1 - g);
    const double sinTh = std::sin(th);
    // The negated comparisons also send NaN to the flat branch, so rho is never divided out of an
    // unusable angle.
    const bool flat = !(th > 1e-9) || !(sinTh > 0);
    const double side = horizontal ? hw : hh;
    const double rho = flat ? 0 : side / sinTh;
    if (horizontal) {
        if (flat)
            return {x, float(upper ? B * (1 - t) + T * t : T * (1 - t) + B * t)};
        // The circle of radius rho passes through the ends of the fixed edge; this one shares its
        // centre and lies a full box height further out. At full weight the middle of the bending
        // edge therefore moves outwards by rho * (1 - cos th), and its corners swing out sideways.
        const double C = 2.0 * hh + rho;
        if (!upper) {
            const double phi = (cx - x) * th / hw + kHalfPi;
            return {float(x * (1 - t) + (cx + C * std::cos(phi)) * t),
                    float(T * (1 - t) + (T - rho * std::cos(th) + C * std::sin(phi)) * t)};
        }
        const double phi = (x - cx) * th / hw - kHalfPi;
        return {float(x * (1 - t) + (cx + C * std::cos(phi)) * t),
                float(B * (1 - t) + (B + rho * std::cos(th) + C * std::sin(phi)) * t)};
    }
    if (flat)
        return {float(upper ? R * (1 - t) + L * t : L * (1 - t) + R * t), y};
    // The same construction turned by a quarter: the circles are centred on the row cy and lie one
    // box width apart.
    const double C = 2.0 * hw + rho;
    if (!upper) {
        const double phi = (y - cy) * th / hh;
        return {float(L * (1 - t) + (L - rho * std::cos(th) + C * std::cos(phi)) * t),
                float(y * (1 - t) + (cy + C * std::sin(phi)) * t)};
    }
    const double phi = (cy - y) * th / hh - kPi;
    return {float(R * (1 - t) + (R + rho * std::cos(th) + C * std::cos(phi)) * t),
            float(y * (1 - t) + (cy + C * std::sin(phi)) * t)};
}

// The bend < 0 form: the bending edge is drawn inwards along an arc whose ends stay at the
// corners, while the sides swell outwards between the fixed edge and the bending edge.
Point shellNegative(float x, float y, float cx, float cy, float hw, float hh, bool horizontal, float bend,
                    bool upper)
{
    const ArcShape a(bend, hw, hh, horizontal);
    const Frame fr(x, y, cx, cy, hw, hh);
    float f = horizontal ? fr.v : fr.s;
    if (upper)
        f = 1 - f;
    f = clamp01(f);
    const float K = a.K;
    // Weight of the arc, from 0 on the fixed edge to 1 on the bending one. At bend -100 it is f
    // cubed, so f = 0.5 gives only 0.125 and the bend stays near its edge.
    const float W = f * f * f * K + (1 - K) * f;
    const float p = float(std::pow(double(1 - f), 0.625));
    // Zero at both f = 0 and f = 1, so the sideways swelling leaves the corners in place.
    const float m = 2 * p * (1 - p) * (1 - p);
    // The swelling always points away from the centre line. On the line itself the chosen sign has
    // no effect, because fabs(fr.a) or fabs(fr.c) is 0 there.
    const float sx = x < cx ? -1.f : 1.f, sy = y < cy ? -1.f : 1.f;
    const float ct = std::cos(a.theta);
    if (horizontal) {
        const float phi = upper ? pimul((cx - x) * a.theta / hw, 1.0) + float(kHalfPi)
                                : (x - cx) * a.theta / hw - float(kHalfPi);
        const float sp = std::sin(phi);
        // sp equals ct at both ends of the edge, which cancels the shift there; in the middle it
        // is a.rho * (1 - ct).
        return {x + W * (cx + a.rho * std::cos(phi) - x) + sx * hh * K * std::fabs(fr.a) * m,
                y + W * a.rho * (upper ? sp - ct : ct + sp)};
    }
    const float phi = upper ? (y - cy) * a.theta / hh : (cy - y) * a.theta / hh - float(kPi);
    const float cp = std::cos(phi);
    return {x + W * a.rho * (upper ? cp - ct : ct + cp),
            y + W * (cy + a.rho * std::sin(phi) - y) + sy * hw * K * std::fabs(fr.c) * m};
}

struct StyleEntry {
    TextWarp::StyleFunction fn;
    TextWarp::VerticalForm form;
    TextWarp::ShellKind shell;
};

// Indexed by the style number. The form is read only for a vertical warp without a shell, so the
// value in the two shell rows has no effect. Row 0 has no function, and MakeMap refuses that style
// before reading the table.
const StyleEntry kStyles[16] = {
    {nullptr, TextWarp::UsesKeystoneX, TextWarp::NoShell},
    {&TextWarp::Arc, TextWarp::UsesKeystoneX, TextWarp::NoShell},
    {&TextWarp::ArcLower, TextWarp::UsesKeystoneX, TextWarp::NoShell},
    {&TextWarp::ArcUpper, TextWarp::UsesKeystoneX, TextWarp::NoShell},
    {&TextWarp::Arch, TextWarp::UsesKeystoneX, TextWarp::NoShell},
    {&TextWarp::Bulge, TextWarp::UsesKeystoneX, TextWarp::NoShell},
    {&TextWarp::ShellLower, TextWarp::UsesKeystoneX, TextWarp::Lower},
    {&TextWarp::ShellUpper, TextWarp::UsesKeystoneX, TextWarp::Upper},
    {&TextWarp::Flag, TextWarp::UsesKeystoneX, TextWarp::NoShell},
    {&TextWarp::Wave, TextWarp::UsesTaperX, TextWarp::NoShell},
    {&TextWarp::Fish, TextWarp::UsesKeystoneX, TextWarp::NoShell},
    {&TextWarp::Rise, TextWarp::UsesKeystoneX, TextWarp::NoShell},
    {&TextWarp::Fisheye, TextWarp::UsesTaperX, TextWarp::NoShell},
    {&TextWarp::Inflate, TextWarp::UsesKeystoneX, TextWarp::NoShell},
    {&TextWarp::Squeeze, TextWarp::UsesTaperX, TextWarp::NoShell},
    {&TextWarp::Twist, TextWarp::UsesTaperX, TextWarp::NoShell},
};

// Files carry any integer; outside -100..100 the arc family's sine and the
// blends leave their domain.
float clampPercent(std::int32_t v)
{
    return float(std::clamp(v, -100, 100));
}

// With the winding rule, an area that the warped outline wraps around twice in the same direction
// still counts as inside, which the containment tests in FindSourcePoint depend on.
QPainterPath rectPath(float l, float t, float r, float b)
{
    QPainterPath p;
    p.setFillRule(Qt::WindingFill);
    p.addRect(QRectF(QPointF(l, t), QPointF(r, b)));
    return p;
}

} // namespace

// A number outside the table gives the key of style 0, so the result is never null.
const char* TextWarp::StyleKey(int style)
{
    return style >= 0 && style <= 15 ? kStyleKeys[style] : kStyleKeys[0];
}

// The reverse of StyleKey. The match is exact, and an unknown key gives style 0, for which MakeMap
// builds no map.
int TextWarp::StyleOfKey(const QString& key)
{
    for (int i = 0; i < 16; ++i)
        if (key == QLatin1String(kStyleKeys[i]))
            return i;
    return 0;
}

// ---- style functions ----

Point TextWarp::Arc(float x, float y, float cx, float cy, float hw, float hh, bool horizontal, float bend)
{
    // Wraps the whole box around one centre, so rows become concentric arcs. For a positive
    // horizontal bend the bottom edge has radius rho and keeps its corners. With hw = 100, hh = 20
    // and bend 100, rho is 100: the bottom middle rises by 100, and the top edge runs on radius
    // 140.
    if (bend == 0)
        return {x, y};
    const ArcShape a(bend, hw, hh, horizontal);
    const float L = cx - hw, R = cx + hw, T = cy - hh, B = cy + hh;
    const float ct = std::cos(a.theta);
    if (horizontal) {
        if (bend > 0) {
            const float phi = (x - cx) * a.theta / hw - float(kHalfPi);
            const float C = (B - y) + a.rho;
            return {cx + C * std::cos(phi), B + a.rho * ct + C * std::sin(phi)};
        }
        const float phi = (cx - x) * a.theta / hw + float(kHalfPi);
        const float C = (y - T) + a.rho;
        return {cx + C * std::cos(phi), T - a.rho * ct + C * std::sin(phi)};
    }
    if (bend > 0) {
        const float phi = (cy - y) * a.theta / hh - float(kPi);
        const float C = (R - x) + a.rho;
        return {R + a.rho * ct + C * std::cos(phi), cy + C * std::sin(phi)};
    }
    const float phi = (y - cy) * a.theta / hh;
    const float C = (x - L) + a.rho;
    return {L - a.rho * ct + C * std::cos(phi), cy + C * std::sin(phi)};
}

// Only one edge follows the arc, the bottom one or, when vertical, the right one. Points in
// between are blended linearly by their distance from the opposite edge, which stays straight. A
// positive bend pushes the edge outwards by rho * (1 - cos theta) in its middle.
Point TextWarp::ArcLower(float x, float y, float cx, float cy, float hw, float hh, bool horizontal,
                         float bend)
{
    if (bend == 0)
        return {x, y};
    const ArcShape a(bend, hw, hh, horizontal);
    const Frame f(x, y, cx, cy, hw, hh);
    const float L = cx - hw, R = cx + hw, T = cy - hh, B = cy + hh;
    const float ct = std::cos(a.theta);
    float xa, ya;
    if (horizontal) {
        if (bend > 0) {
            const float phi = (cx - x) * a.theta / hw + float(kHalfPi);
            xa = cx + a.rho * std::cos(phi);
            ya = B - a.rho * ct + a.rho * std::sin(phi);
        } else {
            const float phi = (x - cx) * a.theta / hw - float(kHalfPi);
            xa = cx + a.rho * std::cos(phi);
            ya = B + a.rho * ct + a.rho * std::sin(phi);
        }
        return {x * (1 - f.v) + xa * f.v, T * (1 - f.v) + ya * f.v};
    }
    if (bend > 0) {
        const float phi = (y - cy) * a.theta / hh;
        xa = R - a.rho * ct + a.rho * std::cos(phi);
        ya = cy + a.rho * std::sin(phi);
    } else {
        const float phi = (cy - y) * a.theta / hh - float(kPi);
        xa = R + a.rho * ct + a.rho * std::cos(phi);
        ya = cy + a.rho * std::sin(phi);
    }
    return {L * (1 - f.s) + xa * f.s, y * (1 - f.s) + ya * f.s};
}

// The mirror image of ArcLower: the weight is 1 on the top or left edge and 0 on the opposite one,
// which stays straight.
Point TextWarp::ArcUpper(float x, float y, float cx, float cy, float hw, float hh, bool horizontal,
                         float bend)
{
    if (bend == 0)
        return {x, y};
    const ArcShape a(bend, hw, hh, horizontal);
    const Frame f(x, y, cx, cy, hw, hh);
    const float L = cx - hw, R = cx + hw, T = cy - hh, B = cy + hh;
    const float ct = std::cos(a.theta);
    float xa, ya;
    if (horizontal) {
        const float w = 1 - f.v;
        if (bend > 0) {
            const float phi = (x - cx) * a.theta / hw - float(kHalfPi);
            xa = cx + a.rho * std::cos(phi);
            ya = T + a.rho * ct + a.rho * std::sin(phi);
        } else {
            const float phi = (cx - x) * a.theta / hw + float(kHalfPi);
            xa = cx + a.rho * std::cos(phi);
            ya = T - a.rho * ct + a.rho * std::sin(phi);
        }
        return {x * (1 - w) + xa * w, B * (1 - w) + ya * w};
    }
    const float w = 1 - f.s;
    if (bend > 0) {
        const float phi = (cy - y) * a.theta / hh - float(kPi);
        xa = L + a.rho * ct + a.rho * std::cos(phi);
        ya = cy + a.rho * std::sin(phi);
    } else {
        const float phi = (y - cy) * a.theta / hh;
        xa = L - a.rho * ct + a.rho * std::cos(phi);
        ya = cy + a.rho * std::sin(phi);
    }
    return {R * (1 - w) + xa * w, y * (1 - w) + ya * w};
}

// Moves every row along an arc of the same radius. Unlike Arc, the radius does not depend on y, so
// the horizontal result is independent of the row and the vertical distance between rows is
// unchanged.
Point TextWarp::Arch(float x, float y, float cx, float cy, float hw, float hh, bool horizontal, float bend)
{
    if (bend == 0)
        return {x, y};
    const ArcShape a(bend, hw, hh, horizontal);
    const float ct = std::cos(a.theta);
    if (horizontal) {
        if (bend > 0) {
            const float phi = (x - cx) * a.theta / hw - float(kHalfPi);
            return {cx + a.rho * std::cos(phi), y + a.rho * ct + a.rho * std::sin(phi)};
        }
        const float phi = (cx - x) * a.theta / hw + float(kHalfPi);
        return {cx + a.rho * std::cos(phi), y - a.rho * ct + a.rho * std::sin(phi)};
    }
    if (bend > 0) {
        const float phi = (cy - y) * a.theta / hh - float(kPi);
        return {x + a.rho * ct + a.rho * std::cos(phi), cy + a.rho * std::sin(phi)};
    }
    const float phi = (y - cy) * a.theta / hh;
    return {x - a.rho * ct + a.rho * std::cos(phi), cy + a.rho * std::sin(phi)};
}

// Bends two opposite edges along mirrored arcs and blends linearly between them. A positive bend
// pushes both outwards, a negative one draws both inwards.
Point TextWarp::Bulge(float x, float y, float cx, float cy, float hw, float hh, bool horizontal, float bend)
{
    if (bend == 0)
        return {x, y};
    const ArcShape a(bend, hw, hh, horizontal);
    const Frame f(x, y, cx, cy, hw, hh);
    const float L = cx - hw, R = cx + hw, T = cy - hh, B = cy + hh;
    const float c0 = a.rho * std::cos(a.theta);
    if (horizontal) {
        const float w = 1 - f.v;
        Point top, bottom;
        if (bend > 0) {
            const float phi = (x - cx) * a.theta / hw - float(kHalfPi);
            top = {cx + a.rho * std::cos(phi), T + c0 + a.rho * std::sin(phi)};
            // Negating phi keeps the cosine and turns the sine, so the lower arc has the same x as
            // the upper one and bends the opposite way.
            bottom = {cx + a.rho * std::cos(-phi), B - c0 + a.rho * std::sin(-phi)};
        } else {
            const float phi = (cx - x) * a.theta / hw + float(kHalfPi);
            top = {cx + a.rho * std::cos(phi), T - c0 + a.rho * std::sin(phi)};
            bottom = {cx + a.rho * std::cos(-phi), B + c0 + a.rho * std::sin(-phi)};
        }
        return top * w + bottom * (1 - w);
    }
    Point left, right;
    if (bend > 0) {
        const float phi = (cy - y) * a.theta / hh - float(kPi);
        // cos(psi) is -cos(phi) and sin(psi) is sin(phi): the right arc mirrors the left one at
        // the same height.
        const float psi = -phi - float(kPi);
        left = {L + c0 + a.rho * std::cos(phi), cy + a.rho * std::sin(phi)};
        right = {R - c0 + a.rho * std::cos(psi), cy + a.rho * std::sin(psi)};
    } else {
        const float phi = (y - cy) * a.theta / hh;
        const float psi = -phi - float(kPi);
        left = {L - c0 + a.rho * std::cos(phi), cy + a.rho * std::sin(phi)};
        right = {R + c0 + a.rho * std::cos(psi), cy + a.rho * std::sin(psi)};
    }
    return left * (1 - f.s) + right * f.s;
}

Point TextWarp::ShellLower(float x, float y, float cx, float cy, float hw, float hh, bool horizontal,
                           float bend)
{
    if (bend == 0)
        return {x, y};
    return bend > 0 ? shellPositive(x, y, cx, cy, hw, hh, horizontal, bend, false)
                    : shellNegative(x, y, cx, cy, hw, hh, horizontal, bend, false);
}

Point TextWarp::ShellUpper(float x, float y, float cx, float cy, float hw, float hh, bool horizontal,
                           float bend)
{
    if (bend == 0)
        return {x, y};
    return bend > 0 ? shellPositive(x, y, cx, cy, hw, hh, horizontal, bend, true)
                    : shellNegative(x, y, cx, cy, hw, hh, horizontal, bend, true);
}

// Shifts whole columns, or rows when vertical, by one full sine period. The ends and the centre
// stay, and every point of a column moves equally, so letters keep their height.
Point TextWarp::Flag(float x, float y, float cx, float cy, float hw, float hh, bool horizontal, float bend)
{
    if (bend == 0)
        return {x, y};
    const float k = bend / 100.f;
    const Frame f(x, y, cx, cy, hw, hh);
    if (horizontal)
        return {x, y - std::sin(pimul(2 * f.s, kPi)) * (hh * 1.2f) * k};
    return {x - std::sin(pimul(2 * f.v, kPi)) * (hw * 1.15f) * k, y};
}

// A full sine period like Flag, but its strength varies across the box: it is greatest a third of
// the way in from one edge in the first half, and from the opposite edge in the second half.
Point TextWarp::Wave(float x, float y, float cx, float cy, float hw, float hh, bool horizontal, float bend)
{
    if (bend == 0)
        return {x, y};
    const float k = bend / 100.f;
    const Frame f(x, y, cx, cy, hw, hh);
    float A = 0.025f, Bc = 0.025f, t;
    // Rises from A at 0 to 1 at 0.334, then falls to Bc at 1. A and Bc are captured by reference,
    // so the zeroing below must come before the call.
    auto weight = [&](float tt) {
        if (tt <= 0.334f)
            return (1 - tt / 0.334f) * A + tt / 0.334f;
        const float q = (1 - tt) / 0.666f;
        return (1 - q) * Bc + q;
    };
    if (horizontal) {
        // Together with the flips of t below, this gives weight 0 to the bottom edge in both
        // halves and for both signs of bend, so that edge stays put. The top edge keeps the small
        // 0.025 and moves slightly.
        if (bend < 0)
            (x < cx ? A : Bc) = 0;
        else
            (x >= cx ? A : Bc) = 0;
        t = bend < 0 ? 1 - f.v : f.v;
        if (x > cx)
            t = 1 - t;
        const float w = weight(t);
        return {x,
                y + std::sin(pimul(2 * f.s, kPi)) * (hh * 0.475f) * k * float(std::sin(double(w) * kHalfPi))};
    }
    // The vertical case pins the left edge in the same way.
    if (bend < 0)
        (y < cy ? Bc : A) = 0;
    else
        (y >= cy ? Bc : A) = 0;
    t = bend < 0 ? 1 - f.s : f.s;
    if (y > cy)
        t = 1 - t;
    const float w = weight(t);
    return {x + std::sin(pimul(2 * f.v, kPi)) * (hw * 0.475f) * k * float(std::sin(double(w) * kHalfPi)), y};
}

// Opens the box in one half and closes it in the other by moving the two edges in opposite
// directions. With hh = 100 and bend 50, d is 57.5 at a quarter of the width and -57.5 at three
// quarters. Above a bend of about 87, d exceeds hh and the edges cross in the closing half.
Point TextWarp::Fish(float x, float y, float cx, float cy, float hw, float hh, bool horizontal, float bend)
{
    if (bend == 0)
        return {x, y};
    const float k = bend / 100.f;
    const Frame f(x, y, cx, cy, hw, hh);
    const float L = cx - hw, R = cx + hw, T = cy - hh, B = cy + hh;
    if (horizontal) {
        const float d = std::sin(pimul(2 * f.s, kPi)) * hh * 1.15f * k;
        return {x, (T - d) * (1 - f.v) + (B + d) * f.v};
    }
    const float d = std::sin(pimul(2 * f.v, kPi)) * hw * 1.15f * k;
    return {(L - d) * (1 - f.s) + (R + d) * f.s, y};
}

// Shifts columns by a slope with a slight sine on it. The right end stays, while the left end
// moves by 4 * k * hh: 40 down for hh = 20 and bend 50. When vertical, the bottom stays and the
// top moves sideways.
Point TextWarp::Rise(float x, float y, float cx, float cy, float hw, float hh, bool horizontal, float bend)
{
    if (bend == 0)
        return {x, y};
    const float k = bend / 100.f;
    const Frame f(x, y, cx, cy, hw, hh);
    if (horizontal)
        return {x, y + k * hh * (0.5f * std::sin(pimul(2 * f.s, kPi)) + 4 * (1 - f.s))};
    return {x + k * hw * (0.5f * std::sin(pimul(2 * f.v, kPi)) + 4 * (1 - f.v)), y};
}

// Pushes points away from the centre, or towards it for a negative bend. The centre itself stays
// because dx and dy are 0 there.
Point TextWarp::Fisheye(float x, float y, float cx, float cy, float hw, float hh, bool, float bend)
{
    if (bend == 0)
        return {x, y};
    const float k = bend / 100.f;
    const float dx = x - cx, dy = y - cy;
    const float mx = 1 - std::fabs(dx / hw), my = 1 - std::fabs(dy / hh);
    // Keeps the falloff at 0.025 instead of 0 on the box edges, so they still move a little.
    const float mx2 = mx + (1 - mx) * 0.025f, my2 = my + (1 - my) * 0.025f;
    return {x + k * dx * mx2 * std::sin(pimul(my2, kHalfPi)),
            y + k * dy * my2 * std::sin(pimul(mx2, kHalfPi))};
}

// Pushes all four edges outwards, most in their middles: at bend 100 the middle of the left edge
// moves by hw / 2. The sines vanish at the corners, which stay in place.
Point TextWarp::Inflate(float x, float y, float cx, float cy, float hw, float hh, bool, float bend)
{
    if (bend == 0)
        return {x, y};
    const float k = bend / 100.f;
    const Frame f(x, y, cx, cy, hw, hh);
    const float dX = std::sin(pimul(f.v, kPi)) * hw * 0.5f * k;
    const float dY = std::sin(pimul(f.s, kPi)) * hh * 0.5f * k;
    return {(x - dX) * (1 - f.s) + (x + dX) * f.s, (y - dY) * (1 - f.v) + (y + dY) * f.v};
}

// Draws in one pair of edges while pushing the other pair out. Horizontally, a positive bend moves
// the sides in and the top and bottom out; the sign change in k2 exchanges the roles for a
// vertical warp.
Point TextWarp::Squeeze(float x, float y, float cx, float cy, float hw, float hh, bool horizontal, float bend)
{
    if (bend == 0)
        return {x, y};
    const float k = bend / 100.f;
    const float k2 = horizontal ? k : -k;
    const Frame f(x, y, cx, cy, hw, hh);
    const float dX = std::sin(pimul(f.v, kPi)) * hw * 0.5f * k2;
    const float dY = std::sin(pimul(f.s, kPi)) * hh * 0.5f * k2;
    return {(x + dX) * (1 - f.s) + (x - dX) * f.s, (y - dY) * (1 - f.v) + (y + dY) * f.v};
}

// Rotates each point about the centre by an angle that fades to 0 on the box edges. Near the
// centre it reaches k * pi/4, which is 45 degrees at bend 100, so the outline of the box is
// unchanged.
Point TextWarp::Twist(float x, float y, float cx, float cy, float hw, float hh, bool, float bend)
{
    if (bend == 0)
        return {x, y};
    const float k = bend / 100.f;
    const float dx = x - cx, dy = y - cy;
    const float alpha = pimul((1 - std::fabs(dy / hh)) * (k * 0.5f) * (1 - std::fabs(dx / hw)), kHalfPi);
    const float ca = std::cos(alpha), sa = std::sin(alpha);
    return {cx + dx * ca - dy * sa, cy + dx * sa + dy * ca};
}

// Shifts a fraction of the box towards 1 for a positive distortion and towards 0 for a negative
// one, keeping 0 and 1. At most a quarter of the curved part is mixed in: t = 0.5 gives 0.5625 at
// 100 and 0.4375 at -100.
float TextWarp::DistortionCurve(float t, float d)
{
    const float e = d >= 0 ? clamp01(2 * t - t * t) : t * t;
    const float c = std::fabs(d) / 100.f * 0.25f;
    return (1 - c) * t + c * e;
}

// ---- the point map ----

Point TextWarp::MapPoint(Point p, const Map& m)
{
    // The distortions wrap the style, so each receives the inner function rather than an already
    // warped point, because it must sample whole edges. With both distortions set, the keystone
    // combinations evaluate the style 35 times per point, which makes this the main cost of every
    // subdivision test.
    auto style = [&m](Point q) {
        return m.style ? m.style(q.x, q.y, m.cx, m.cy, m.hw, m.hh, m.horizontal, m.bend) : q;
    };
    if (m.shell != NoShell) {
        if (m.horizontal)
            return taperX(p, m, [&](Point q) { return shellSkewY(q, m, style); });
        return taperX(p, m, [&](Point q) { return taperY(q, m, style); });
    }
    if (m.horizontal)
        return taperX(p, m, [&](Point q) { return keystoneY(q, m, style); });
    if (m.verticalForm == UsesTaperX)
        return taperX(p, m, [&](Point q) { return taperY(q, m, style); });
    return keystoneX(p, m, [&](Point q) { return taperY(q, m, style); });
}

// Fills map and returns true only when it can be used; on false its contents must be ignored,
// since the last check runs after the fields are written.
bool TextWarp::MakeMap(const sWarpParams& params, const DRect& box, Map& map)
{
    if (params.style < 1 || params.style > 15)
        return false;
    const float hw = float(box.right - box.left) * 0.5f;
    const float hh = float(box.bottom - box.top) * 0.5f;
    // The negated tests reject NaN along with empty and inverted boxes, so the divisions by hw and
    // hh in the style functions are defined.
    if (!(hw > 0) || !(hh > 0) || !std::isfinite(hw) || !std::isfinite(hh))
        return false;
    const StyleEntry& e = kStyles[params.style];
    map.style = e.fn;
    map.verticalForm = e.form;
    map.shell = e.shell;
    map.horizontal = params.orientation == 0;
    // Limiting the bend keeps theta at or below pi/2, and limiting the distortions keeps the taper
    // factors from turning negative.
    map.bend = clampPercent(params.bend);
    map.horizontalDistortion = clampPercent(params.horizontalDistortion);
    map.verticalDistortion = clampPercent(params.verticalDistortion);
    map.hw = hw;
    map.hh = hh;
    map.cx = hw + float(box.left);
    map.cy = hh + float(box.top);
    return std::isfinite(map.cx) && std::isfinite(map.cy);
}

// ---- subdivision ----

std::vector<Point> TextWarp::SubdivideLine(Point p0, Point p1, const Map& m)
{
    // A node stands for the segment that starts at it, and done means that segment needs no more
    // splitting. The last node starts none, so it is done from the beginning. The returned points
    // are in source coordinates.
    struct Node {
        Point p;
        bool done;
    };
    std::vector<Node> list{{p0, false}, {p1, true}};
    std::vector<Node> next;
    bool inserted = true;
    // Each pass may halve every open segment, and the loop ends when a pass splits nothing. A line
    // of 100 units ends with at most 256 pieces, because pieces of 0.39 units fall under the
    // length limit.
    while (inserted && list.size() > 1 && list.size() < kMaxSegments) {
        inserted = false;
        next.clear();
        next.reserve(list.size() * 2);
        for (std::size_t i = 0; i + 1 < list.size(); ++i) {
            Node a = list[i];
            const Point b = list[i + 1].p;
            if (!a.done) {
                if (!(dist2(a.p, b) > kTolerance)) {
                    a.done = true;
                } else {
                    const Point A = MapPoint(a.p, m), Bm = MapPoint(b, m);
                    bool split = false;
                    for (int k = 1; k <= 3 && !split; ++k) {
                        const Point q = a.p + (b - a.p) * (k / 4.f);
                        // Compared at the same parameter, so a piece is also split when the warp
                        // stretches it unevenly along its own direction, even if it stays
                        // straight.
                        const Point lin = A + (Bm - A) * (k / 4.f);
                        split = dist2(MapPoint(q, m), lin) > kTolerance;
                    }
                    if (split) {
                        next.push_back(a);
                        next.push_back({(a.p + b) * 0.5f, false});
                        inserted = true;
                        continue;
                    }
                    a.done = true;
                }
            }
            next.push_back(a);
        }
        next.push_back(list.back());
        list.swap(next);
    }
    std::vector<Point> out;
    out.reserve(list.size());
    for (const Node& n : list)
        out.push_back(n.p);
    return out;
}

// Evaluates by repeated interpolation. A t outside 0..1, NaN included, gives the start point.
Point TextWarp::CubicPoint(const Cubic& c, float t)
{
    if (!(t >= 0 && t <= 1))
        return c[0];
    const Point a = c[0] + (c[1] - c[0]) * t, b = c[1] + (c[2] - c[1]) * t, d = c[2] + (c[3] - c[2]) * t;
    const Point ab = a + (b - a) * t, bd = b + (d - b) * t;
    return ab + (bd - ab) * t;
}

// The same interpolation as CubicPoint, keeping the intermediate points as controls. Both halves
// share mid, so the curve stays joined. An invalid t returns the whole curve twice.
std::pair<Cubic, Cubic> TextWarp::SplitCubic(const Cubic& c, float t)
{
    if (!(t >= 0 && t <= 1))
        return {c, c};
    const Point a = c[0] + (c[1] - c[0]) * t, b = c[1] + (c[2] - c[1]) * t, d = c[2] + (c[3] - c[2]) * t;
    const Point ab = a + (b - a) * t, bd = b + (d - b) * t;
    const Point mid = ab + (bd - ab) * t;
    return {Cubic{c[0], a, ab, mid}, Cubic{mid, bd, d, c[3]}};
}

// Halves the curve until each part can be warped by mapping its four control points. Like
// SubdivideLine, it returns the parts in source coordinates.
std::vector<Cubic> TextWarp::SubdivideCubic(const Cubic& cubic, const Map& m)
{
    struct Segment {
        Cubic c;
        bool done;
    };
    std::vector<Segment> list{{cubic, false}};
    std::vector<Segment> next;
    bool split = true;
    while (split && list.size() < kMaxSegments) {
        split = false;
        next.clear();
        next.reserve(list.size() * 2);
        for (Segment seg : list) {
            if (!seg.done) {
                const Cubic& c = seg.c;
                // Sums the squared lengths of the three control legs; parts this small are
                // accepted without calling the map.
                if (!(dist2(c[1], c[0]) + dist2(c[2], c[1]) + dist2(c[3], c[2]) > 3 * kTolerance)) {
                    seg.done = true;
                } else {
                    // W is the curve TransformPath will actually emit for this part, so the test
                    // compares the real output with the true warped curve.
                    const Cubic W{MapPoint(c[0], m), MapPoint(c[1], m), MapPoint(c[2], m), MapPoint(c[3], m)};
                    bool far = false;
                    for (int k = 1; k <= 3 && !far; ++k) {
                        const float t = k / 4.f;
                        far = dist2(MapPoint(CubicPoint(c, t), m), CubicPoint(W, t)) > kTolerance;
                    }
                    if (far) {
                        auto halves = SplitCubic(c, 0.5f);
                        next.push_back({halves.first, false});
                        next.push_back({halves.second, false});
                        split = true;
                        continue;
                    }
                    seg.done = true;
                }
            }
            next.push_back(seg);
        }
        list.swap(next);
    }
    std::vector<Cubic> out;
    out.reserve(list.size());
    for (const Segment& p : list)
        out.push_back(p.c);
    return out;
}

// Works in two passes. The first copies the path and inserts the subdivisions, the second moves
// every element through the map. Mapping during the first pass would leave prev in warped
// coordinates and break the subdivision of the next element.
QPainterPath TextWarp::TransformPath(const QPainterPath& path, const Map& m)
{
    QPainterPath out;
    out.setFillRule(path.fillRule());
    Point prev;
    const int n = path.elementCount();
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const Point p{float(e.x), float(e.y)};
        if (e.type == QPainterPath::MoveToElement) {
            out.moveTo(p.x, p.y);
            prev = p;
        } else if (e.type == QPainterPath::LineToElement) {
            const std::vector<Point> pts = SubdivideLine(prev, p, m);
            // Two points mean that no split was needed; the first point is skipped otherwise
            // because it is already the current position.
            if (pts.size() > 2) {
                for (std::size_t k = 1; k < pts.size(); ++k)
                    out.lineTo(pts[k].x, pts[k].y);
            } else {
                out.lineTo(p.x, p.y);
            }
            // Stays in source coordinates, as the start of the next line or curve.
            prev = p;
        } else if (e.type == QPainterPath::CurveToElement && i + 2 < n) {
            const QPainterPath::Element e2 = path.elementAt(i + 1), e3 = path.elementAt(i + 2);
            const Cubic c{prev, p, Point{float(e2.x), float(e2.y)}, Point{float(e3.x), float(e3.y)}};
            for (const Cubic& part : SubdivideCubic(c, m))
                out.cubicTo(part[1].x, part[1].y, part[2].x, part[2].y, part[3].x, part[3].y);
            prev = c[3];
            // A curve occupies three elements, and the two that follow hold the second control
            // point and the end. The bound above skips a curve whose data is cut short.
            i += 2;
        }
    }
    for (int i = 0; i < out.elementCount(); ++i) {
        const QPainterPath::Element e = out.elementAt(i);
        const Point q = MapPoint(Point{float(e.x), float(e.y)}, m);
        // Changes positions only, so element types, subpath breaks and the fill rule survive.
        // Control points are moved the same way as end points.
        out.setElementPositionAt(i, q.x, q.y);
    }
    return out;
}

// Finds the source by narrowing a rectangle: each step warps the four quadrants and keeps the
// first one that contains the target. A target outside the warped rectangle gives (-1, -1).
Point TextWarp::FindSourcePoint(Point target, const Map& m, float left, float top, float right, float bottom)
{
    const QPointF P(target.x, target.y);
    if (!TransformPath(rectPath(left, top, right, bottom), m).contains(P))
        return {-1, -1};
    float l = left, t = top, r = right, b = bottom;
    // Lies at least 100 units from the first centre, so the test for a settled centre cannot end
    // the search on the first step.
    Point previous{left - 100, top - 100};
    // The rectangle halves every step; the bound only guards non-finite input.
    for (int guard = 0; guard < 256; ++guard) {
        const Point c{(l + r) * 0.5f, (t + b) * 0.5f};
        if (r - l < 0.5f && b - t < 0.5f)
            return c;
        if (std::fabs(c.x - previous.x) < 0.25f && std::fabs(c.y - previous.y) < 0.25f)
            return c;
        auto step = [&](float grow) {
            const float quads[4][4] = {
                {l, t, c.x, c.y}, {c.x, t, r, c.y}, {l, c.y, c.x, b}, {c.x, c.y, r, b}};
            for (const auto& q : quads) {
                // The grown bounds are the ones stored on a hit, so the next step also starts from
                // the enlarged quadrant.
                const float ql = q[0] - grow, qt = q[1] - grow, qr = q[2] + grow, qb = q[3] + grow;
                if (TransformPath(rectPath(ql, qt, qr, qb), m).contains(P)) {
                    l = ql;
                    t = qt;
                    r = qr;
                    b = qb;
                    return true;
                }
            }
            return false;
        };
        // The quadrants are warped separately and approximately, so a target near a shared edge
        // can fall between them. Another try grows each by one unit per side: a rectangle of 20
        // units gives quadrants of 12 instead of 10. Below 3 units that margin would outweigh the
        // halving, so the current centre is the answer.
        if (!step(0)) {
            if (r - l >= 3 && b - t >= 3) {
                if (!step(1))
                    return c;
            } else {
                return c;
            }
        }
        previous = c;
    }
    return {(l + r) * 0.5f, (t + b) * 0.5f};
}

// Replaces path by its warped form. Style 0, an unknown style or an empty box leaves it untouched.
void TextWarp::WarpPath(QPainterPath& path, const sWarpParams& params, const DRect& box)
{
    Map m;
    if (!MakeMap(params, box, m))
        return;
    path = TransformPath(path, m);
}

// Undoes WarpPath for a single point, given the same params and box. Without a usable map the
// point is returned as it is, since the path was not changed either; a point outside the warped
// box gives (-1, -1).
Point TextWarp::UnwarpPoint(Point point, const sWarpParams& params, const DRect& box)
{
    Map m;
    if (!MakeMap(params, box, m))
        return point;
    return FindSourcePoint(point, m, m.cx - m.hw, m.cy - m.hh, m.cx + m.hw, m.cy + m.hh);
}

} // namespace Orvik::Document
