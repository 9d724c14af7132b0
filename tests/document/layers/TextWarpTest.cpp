#include "document/layers/TextWarp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using Orvik::DRect;
using Orvik::Document::sWarpParams;
using Orvik::Document::TextWarp;

namespace {

const DRect kBox{10, 20, 210, 120};

sWarpParams warpOf(int style, int orientation, int bend, int hd = 0, int vd = 0)
{
    sWarpParams p;
    p.style = style;
    p.orientation = orientation;
    p.bend = bend;
    p.horizontalDistortion = hd;
    p.verticalDistortion = vd;
    return p;
}

TextWarp::Point warped(TextWarp::Point p, const sWarpParams& params)
{
    TextWarp::Map m;
    if (!TextWarp::MakeMap(params, kBox, m))
        return p;
    return TextWarp::MapPoint(p, m);
}

} // namespace

TEST(TextWarp, BendZeroIsTheIdentityAndADistortionActsAlone)
{
    for (int style = 1; style <= 15; ++style)
        for (int orientation = 0; orientation < 2; ++orientation)
            for (float x = 10; x <= 210; x += 25)
                for (float y = 20; y <= 120; y += 25) {
                    const TextWarp::Point q = warped({x, y}, warpOf(style, orientation, 0));
                    EXPECT_FLOAT_EQ(q.x, x) << style << ' ' << orientation;
                    EXPECT_FLOAT_EQ(q.y, y) << style << ' ' << orientation;
                }
    // Only the distortion moves points: the box corners move, the style does not bend the middle row.
    const TextWarp::Point tl = warped({10, 20}, warpOf(8, 0, 0, 0, 50));
    EXPECT_GT(std::hypot(tl.x - 10, tl.y - 20), 1.f);
}

TEST(TextWarp, UnwarpInvertsTheWarpOverAGrid)
{
    for (int style = 1; style <= 15; ++style)
        for (int orientation = 0; orientation < 2; ++orientation) {
            const sWarpParams params = warpOf(style, orientation, 40, 10, -10);
            // Off the search's bisection lines, where a point on a quadrant edge may end a
            // step early (up to 0.8 px off).
            for (float x = 31.7f; x < 200; x += 40)
                for (float y = 36.3f; y < 110; y += 20) {
                    const TextWarp::Point w = warped({x, y}, params);
                    const TextWarp::Point back = TextWarp::UnwarpPoint(w, params, kBox);
                    EXPECT_NEAR(back.x, x, 0.5f) << style << ' ' << orientation << " at " << x << ',' << y;
                    EXPECT_NEAR(back.y, y, 0.5f) << style << ' ' << orientation << " at " << x << ',' << y;
                }
        }
}

TEST(TextWarp, PointOutsideTheWarpedBoxHasNoSource)
{
    for (int style = 1; style <= 15; ++style) {
        const TextWarp::Point p = TextWarp::UnwarpPoint({-500, -500}, warpOf(style, 0, 50), kBox);
        EXPECT_EQ(p.x, -1.f);
        EXPECT_EQ(p.y, -1.f);
    }
}

TEST(TextWarp, TwistKeepsTheEdgesAndTurnsTheCentre)
{
    const float k = 0.8f;
    const sWarpParams params = warpOf(15, 0, 80);
    for (float x = 10; x <= 210; x += 20) {
        for (float y : {20.f, 120.f}) {
            const TextWarp::Point q = warped({x, y}, params);
            EXPECT_NEAR(q.x, x, 1e-3);
            EXPECT_NEAR(q.y, y, 1e-3);
        }
    }
    // A point just right of the centre turns by k * pi/4 about it.
    const TextWarp::Point q = warped({110.01f, 70}, params);
    EXPECT_NEAR(std::atan2(q.y - 70, q.x - 110), k * M_PI / 4, 1e-3);
}

TEST(TextWarp, DistortionCurveValues)
{
    EXPECT_FLOAT_EQ(TextWarp::DistortionCurve(0.5f, 100), 0.5625f);
    EXPECT_FLOAT_EQ(TextWarp::DistortionCurve(0.5f, -100), 0.4375f);
    for (float t : {0.f, 0.3f, 1.f})
        EXPECT_FLOAT_EQ(TextWarp::DistortionCurve(t, 0), t);
}

TEST(TextWarp, StylesOutsideTheTableLeavePathsAlone)
{
    QPainterPath path;
    path.addEllipse(QRectF(30, 30, 50, 40));
    for (int style : {0, 16, 200, -3}) {
        QPainterPath p = path;
        TextWarp::WarpPath(p, warpOf(style, 0, 100), kBox);
        EXPECT_EQ(p, path);
        const TextWarp::Point q = TextWarp::UnwarpPoint({42, 43}, warpOf(style, 0, 100), kBox);
        EXPECT_EQ(q.x, 42.f);
        EXPECT_EQ(q.y, 43.f);
    }
}

TEST(TextWarp, ArcPutsTheBottomEdgeOnAHalfCircle)
{
    const sWarpParams params = warpOf(1, 0, 100);
    for (float x = 10; x <= 210; x += 20) {
        const TextWarp::Point q = warped({x, 120}, params);
        EXPECT_NEAR(std::hypot(q.x - 110, q.y - 120), 100, 1e-3);
    }
}

TEST(TextWarp, WarpedPathFollowsTheMapWithinHalfAPixel)
{
    QPainterPath path;
    path.moveTo(10, 70);
    path.lineTo(210, 70);
    for (int style = 1; style <= 15; ++style) {
        QPainterPath p = path;
        const sWarpParams params = warpOf(style, 0, 60);
        TextWarp::WarpPath(p, params, kBox);
        // The warped polyline passes near the image of every point of the line.
        for (float x = 10; x <= 210; x += 7) {
            const TextWarp::Point q = warped({x, 70}, params);
            double best = 1e9;
            for (int i = 0; i + 1 < p.elementCount(); ++i) {
                const QPointF a = p.elementAt(i), b = p.elementAt(i + 1);
                const QPointF ab = b - a;
                const double len2 = QPointF::dotProduct(ab, ab);
                double t = len2 > 0 ? QPointF::dotProduct(QPointF(q.x, q.y) - a, ab) / len2 : 0;
                t = std::clamp(t, 0.0, 1.0);
                const QPointF c = a + ab * t;
                best = std::min(best, std::hypot(c.x() - q.x, c.y() - q.y));
            }
            EXPECT_LT(best, 0.55) << style << " at " << x;
        }
    }
}

// Files carry any integer; a bend of 1000 or a distortion of -5000 acts as
// +-100, and the shell styles' angle reaching zero stays finite.
TEST(TextWarp, HostileValuesGiveFiniteOutlines)
{
    for (int style = 1; style <= 15; ++style)
        for (int orientation = 0; orientation < 2; ++orientation)
            for (int bend : {1000, -1000, 100, -100, 37})
                for (float f = 0; f <= 1.0001f; f += 0.01f) {
                    const float x = 10 + 200 * f, y = 20 + 100 * f;
                    for (TextWarp::Point p :
                         {TextWarp::Point{x, 70}, TextWarp::Point{110, y}, TextWarp::Point{x, y}}) {
                        const TextWarp::Point q = warped(p, warpOf(style, orientation, bend, -5000, 5000));
                        ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y))
                            << style << ' ' << orientation << ' ' << bend << " at " << p.x << ',' << p.y;
                    }
                }
    EXPECT_EQ(TextWarp::StyleOfKey(QStringLiteral("warpTwist")), 15);
    EXPECT_EQ(TextWarp::StyleOfKey(QStringLiteral("warpSomething")), 0);
}

// Single points of each style worked out by hand from its definition on the
// box (10, 20)-(210, 120): centre (110, 70), half sizes 100 and 50.
TEST(TextWarp, StylesMoveKnownPointsWhereTheirFormulasSay)
{
    struct Case {
        const char* name;
        TextWarp::StyleFunction fn;
        bool horizontal;
        float bend, x, y, wantX, wantY;
    };
    const Case cases[] = {
        // sin(2 pi s) = 1 at s = 1/4: the flag lifts by 1.2 hh k, or moves left by 1.15 hw k.
        {"flag", &TextWarp::Flag, true, 50, 60, 70, 60, 40},
        {"flag vertical", &TextWarp::Flag, false, 50, 110, 45, 52.5f, 45},
        // The left end drops by 4 hh k, the right end stays.
        {"rise left", &TextWarp::Rise, true, 50, 10, 70, 10, 170},
        {"rise right", &TextWarp::Rise, true, 50, 210, 70, 210, 70},
        {"fish", &TextWarp::Fish, true, 50, 60, 20, 60, -8.75f},
        {"fish vertical", &TextWarp::Fish, false, 50, 10, 45, -47.5f, 45},
        {"inflate", &TextWarp::Inflate, true, 50, 10, 70, -15, 70},
        {"squeeze", &TextWarp::Squeeze, true, 50, 10, 70, 35, 70},
        {"squeeze vertical", &TextWarp::Squeeze, false, 50, 10, 70, -15, 70},
        {"fisheye", &TextWarp::Fisheye, true, 50, 160, 70, 172.8125f, 70},
        {"wave top", &TextWarp::Wave, true, 50, 60, 20, 60, 20.46621f},
        {"wave middle", &TextWarp::Wave, true, 50, 60, 70, 60, 80.97642f},
        // At full bend the arcs are half circles of radius hw (hh when vertical).
        {"arch centre", &TextWarp::Arch, true, 100, 110, 70, 110, -30},
        {"arch end", &TextWarp::Arch, true, 100, 10, 70, 10, 70},
        {"arch down", &TextWarp::Arch, true, -100, 110, 70, 110, 170},
        {"arch vertical", &TextWarp::Arch, false, 100, 110, 70, 60, 70},
        {"bulge top", &TextWarp::Bulge, true, 100, 110, 20, 110, -80},
        {"bulge bottom", &TextWarp::Bulge, true, 100, 110, 120, 110, 220},
        {"arc lower bottom", &TextWarp::ArcLower, true, 100, 110, 120, 110, 220},
        {"arc lower top", &TextWarp::ArcLower, true, 100, 110, 20, 110, 20},
        {"arc lower vertical", &TextWarp::ArcLower, false, 100, 210, 70, 260, 70},
        {"arc upper top", &TextWarp::ArcUpper, true, 100, 110, 20, 110, -80},
        {"arc upper bottom", &TextWarp::ArcUpper, true, 100, 110, 120, 110, 120},
        // At half bend theta is pi/4: rho cos theta is hw (hh), rho is sqrt(2) times that.
        {"arch centre, half bend", &TextWarp::Arch, true, 50, 110, 70, 110, 28.57864f},
        {"arch vertical, half bend", &TextWarp::Arch, false, 50, 110, 70, 89.28932f, 70},
        {"bulge bottom, half bend", &TextWarp::Bulge, true, 50, 110, 120, 110, 161.42136f},
        {"arc lower middle, half bend", &TextWarp::ArcLower, true, 50, 110, 70, 110, 90.71068f},
        {"arc lower vertical, half bend", &TextWarp::ArcLower, false, 50, 210, 70, 230.71068f, 70},
        {"arc upper top, half bend", &TextWarp::ArcUpper, true, 50, 110, 20, 110, -21.42136f},
        {"wave right", &TextWarp::Wave, true, 50, 160, 20, 160, 19.53379f},
        // t = f^1.25 k + (1 - k) f, u = t^0.25, theta' = theta (1 - 6.75 u (1 - u)^2), rho' = hw / sin theta'.
        {"shell lower", &TextWarp::ShellLower, true, 50, 60, 70, 44.04381f, 75.13479f},
        {"shell lower centre", &TextWarp::ShellLower, true, 50, 110, 95, 110, 121.14521f},
        {"shell upper", &TextWarp::ShellUpper, true, 50, 60, 70, 44.04381f, 64.86521f},
        {"shell upper centre", &TextWarp::ShellUpper, true, 50, 110, 95, 110, 94.16144f},
        // On the bottom edge's middle dY = hh k / 2 pushes the edge down by 12.5
        // (the squeeze alike in horizontal orientation).
        {"inflate bottom", &TextWarp::Inflate, true, 50, 110, 120, 110, 132.5f},
        {"squeeze bottom", &TextWarp::Squeeze, true, 50, 110, 120, 110, 132.5f},
    };
    for (const Case& c : cases) {
        const TextWarp::Point q = c.fn(c.x, c.y, 110, 70, 100, 50, c.horizontal, c.bend);
        EXPECT_NEAR(q.x, c.wantX, 1e-3) << c.name;
        EXPECT_NEAR(q.y, c.wantY, 1e-3) << c.name;
    }
}

// The distortions over an unbent style: a vertical one pulls the top ends in
// and pushes the bottom ends out by q times half the width; a horizontal one
// squeezes the left side's column by 1 - q and stretches the right's by 1 + q.
TEST(TextWarp, DistortionsMoveTheCornersByTheirShare)
{
    struct Case {
        const char* name;
        int hd, vd;
        float x, y, wantX, wantY;
    };
    const Case cases[] = {
        {"keystone top left", 0, 50, 10, 20, 60, 20},
        {"keystone bottom left", 0, 50, 10, 120, -40, 120},
        {"taper left", 50, 0, 10, 20, 10, 45},
        {"taper right", 50, 0, 210, 20, 210, -5},
    };
    for (const Case& c : cases) {
        const TextWarp::Point q = warped({c.x, c.y}, warpOf(1, 0, 0, c.hd, c.vd));
        EXPECT_NEAR(q.x, c.wantX, 1e-3) << c.name;
        EXPECT_NEAR(q.y, c.wantY, 1e-3) << c.name;
    }
}

// In vertical orientation the vertical distortion tapers the rows: the top
// row's half width shrinks by q and the bottom row's grows by q (q = 0.5).
TEST(TextWarp, VerticalDistortionTapersTheRows)
{
    const struct {
        const char* name;
        float x, y, wantX, wantY;
    } cases[] = {
        {"top left", 10, 20, 60, 20},
        {"top right", 210, 20, 160, 20},
        {"bottom left", 10, 120, -40, 120},
    };
    for (const auto& c : cases) {
        const TextWarp::Point q = warped({c.x, c.y}, warpOf(1, 1, 0, 0, 50));
        EXPECT_NEAR(q.x, c.wantX, 1e-3) << c.name;
        EXPECT_NEAR(q.y, c.wantY, 1e-3) << c.name;
    }
}

// Values from files beyond +-100 act as +-100.
TEST(TextWarp, OutOfRangePercentagesActAsTheLimit)
{
    for (int style = 1; style <= 15; ++style)
        for (int orientation = 0; orientation < 2; ++orientation)
            for (const TextWarp::Point p : {TextWarp::Point{60, 45}, TextWarp::Point{150, 100}}) {
                const TextWarp::Point a = warped(p, warpOf(style, orientation, 1000, -5000, 300));
                const TextWarp::Point b = warped(p, warpOf(style, orientation, 100, -100, 100));
                EXPECT_EQ(a.x, b.x) << style << ' ' << orientation;
                EXPECT_EQ(a.y, b.y) << style << ' ' << orientation;
            }
}

// Curves are split until the warped curve follows the map: a straight line
// stored as one cubic, once warped, passes within half a pixel of the image
// of every point along it.
TEST(TextWarp, WarpedCubicFollowsTheMapWithinHalfAPixel)
{
    QPainterPath path;
    path.moveTo(10, 70);
    path.cubicTo(QPointF(210.0 / 3 + 10.0 * 2 / 3, 70), QPointF(420.0 / 3 + 10.0 / 3, 70), QPointF(210, 70));
    for (int style : {1, 5, 9, 15}) {
        QPainterPath p = path;
        const sWarpParams params = warpOf(style, 0, 60);
        TextWarp::WarpPath(p, params, kBox);
        const QPolygonF flat = p.toFillPolygon();
        for (float x = 10; x <= 210; x += 7) {
            const TextWarp::Point q = warped({x, 70}, params);
            double best = 1e9;
            for (int i = 0; i + 1 < flat.size(); ++i) {
                const QPointF a = flat[i], ab = flat[i + 1] - flat[i];
                const double len2 = QPointF::dotProduct(ab, ab);
                const double t =
                    std::clamp(len2 > 0 ? QPointF::dotProduct(QPointF(q.x, q.y) - a, ab) / len2 : 0.0, 0.0, 1.0);
                const QPointF c = a + ab * t;
                best = std::min(best, std::hypot(c.x() - q.x, c.y() - q.y));
            }
            EXPECT_LT(best, 0.55) << style << " at " << x;
        }
    }
}

// The distortions composed over a bent style, rebuilt from the style
// functions: the shell styles skew each row toward the chord between its
// warped ends (away from it for the lower shell), and the wave in vertical
// orientation tapers its columns.
TEST(TextWarp, DistortionsOverABentStyleFollowTheirForms)
{
    using P = TextWarp::Point;
    const float cx = 110, cy = 70, hw = 100, hh = 50, L = 10, R = 210, T = 20, B = 120, q = 0.5f;
    for (int style : {6, 7}) {
        SCOPED_TRACE(style);
        const TextWarp::StyleFunction g = style == 6 ? &TextWarp::ShellLower : &TextWarp::ShellUpper;
        // At the centre column the shear term vanishes: P0 +- q ((Pl + Pr) / 2 - P0).
        const P p0 = g(cx, 45, cx, cy, hw, hh, true, 50), pl = g(L, 45, cx, cy, hw, hh, true, 50),
                pr = g(R, 45, cx, cy, hw, hh, true, 50);
        const float sign = style == 6 ? -1.f : 1.f;
        const P want{p0.x + sign * q * ((pl.x + pr.x) / 2 - p0.x), p0.y + sign * q * ((pl.y + pr.y) / 2 - p0.y)};
        const P got = warped({cx, 45}, warpOf(style, 0, 50, 0, 50));
        EXPECT_NEAR(got.x, want.x, 1e-3);
        EXPECT_NEAR(got.y, want.y, 1e-3);
    }
    // Wave, vertical, horizontal distortion 50 at (60, 45): s = 0.25, a = -0.5.
    auto G = [&](float x, float y) { return TextWarp::Wave(x, y, cx, cy, hw, hh, false, 50); };
    const float t = TextWarp::DistortionCurve(0.25f, 50), X = L * (1 - t) + R * t, f = 1 + q * -0.5f;
    const P top = G(60, T), bottom = G(60, B), at = G(X, 45), topX = G(X, T), bottomX = G(X, B);
    const P want{(top.x + bottom.x) / 2 + f * (at.x - (topX.x + bottomX.x) / 2),
                 (top.y + bottom.y) / 2 + f * (at.y - (topX.y + bottomX.y) / 2)};
    const P got = warped({60, 45}, warpOf(9, 1, 50, 50, 0));
    EXPECT_NEAR(got.x, want.x, 1e-3);
    EXPECT_NEAR(got.y, want.y, 1e-3);
}

// The keystones over a bent arc, rebuilt from the arc function: each edge
// moves toward its chord by q, the ends by q times half the edge.
TEST(TextWarp, KeystonesOverABentStyleFollowTheirForms)
{
    using P = TextWarp::Point;
    const float cx = 110, cy = 70, hw = 100, hh = 50, L = 10, R = 210, T = 20, B = 120, q = 0.5f;
    const float x = 60, y = 45, s = 0.25f, v = 0.25f;
    auto lerp = [](P a, P b, float t) { return P{a.x * (1 - t) + b.x * t, a.y * (1 - t) + b.y * t}; };
    {
        SCOPED_TRACE("keystone y");
        auto G = [&](float px, float py) { return TextWarp::Arc(px, py, cx, cy, hw, hh, true, 50); };
        const P TL = G(L, T), TR = G(R, T), BL = G(L, B), BR = G(R, B), g = G(x, y);
        const float xe = L + 2 * hw * s;
        const P top = lerp(TL, TR, s), bottom = lerp(BL, BR, s), gb = G(xe, B), gt = G(xe, T);
        const float c = 0.5f * (1 - 2 * s);
        const P want{g.x + q * (c * ((1 - v) * (TR.x - TL.x) + v * (BL.x - BR.x)) + v * (gb.x - bottom.x) +
                                (1 - v) * (top.x - gt.x)),
                     g.y + q * (c * ((1 - v) * (TR.y - TL.y) + v * (BL.y - BR.y)) + v * (gb.y - bottom.y) +
                                (1 - v) * (top.y - gt.y))};
        const P got = warped({x, y}, warpOf(1, 0, 50, 0, 50));
        EXPECT_NEAR(got.x, want.x, 1e-3);
        EXPECT_NEAR(got.y, want.y, 1e-3);
    }
    {
        SCOPED_TRACE("keystone x");
        auto G = [&](float px, float py) { return TextWarp::Arc(px, py, cx, cy, hw, hh, false, 50); };
        const P TL = G(L, T), TR = G(R, T), BL = G(L, B), BR = G(R, B), g = G(x, y);
        const float ye = T + 2 * hh * v;
        const P left = lerp(TL, BL, v), right = lerp(TR, BR, v), gr = G(R, ye), gl = G(L, ye);
        const float c = 0.5f * (1 - 2 * v);
        const P want{g.x + q * (c * ((1 - s) * (BL.x - TL.x) + s * (TR.x - BR.x)) + s * (gr.x - right.x) +
                                (1 - s) * (left.x - gl.x)),
                     g.y + q * (c * ((1 - s) * (BL.y - TL.y) + s * (TR.y - BR.y)) + s * (gr.y - right.y) +
                                (1 - s) * (left.y - gl.y))};
        const P got = warped({x, y}, warpOf(1, 1, 50, 50, 0));
        EXPECT_NEAR(got.x, want.x, 1e-3);
        EXPECT_NEAR(got.y, want.y, 1e-3);
    }
}

TEST(TextWarp, BoxesWithoutAreaLeavePathsAlone)
{
    QPainterPath path;
    path.addEllipse(QRectF(30, 30, 50, 40));
    for (const DRect& box : {DRect{10, 20, 10, 120}, DRect{10, 20, 210, 20}}) {
        QPainterPath p = path;
        TextWarp::WarpPath(p, warpOf(1, 0, 50), box);
        EXPECT_EQ(p, path) << box.width() << 'x' << box.height();
    }
}
