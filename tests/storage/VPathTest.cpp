/*
 * Builds small vector paths and checks the node lists, flags, bounds, hit tests, polygons and
 * lengths that come out of them. Building calls append typed nodes, with a cubic taking three, and
 * mark the bounds as out of date; the queries then work from those nodes, and the bounds are
 * stored until the nodes change. Tests that need malformed paths write the node list directly,
 * which skips the bookkeeping of the building calls. Expected values are mostly worked out by hand
 * from simple shapes.
 */
#include "storage/VPath.h"
#include "storage/VPathCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Orvik::DataStorage;
using Orvik::DPoint;
using Orvik::DRect;
using Orvik::Detail::Matrix3x3;

namespace {

constexpr double eps = kPathEpsilon;

// Needs at least one point, since the first is read unconditionally. Closing repeats the first
// point as a line, so a triangle has four nodes.
VPath polygonPath(std::initializer_list<DPoint> pts, bool close = true)
{
    VPath p;
    auto it = pts.begin();
    p.moveTo(*it);
    for (++it; it != pts.end(); ++it)
        p.lineTo(*it);
    if (close)
        p.lineTo(*pts.begin());
    return p;
}

// A circle of radius r around c from four cubics (clockwise in y-down coordinates).
VPath circlePath(DPoint c, double r)
{
    // Distance of each control point from its arc end, about 5.52 for r = 10. It puts the middle
    // of each cubic on the circle: (4r + 3k) / 8 is 0.7071 r in both coordinates.
    const double k = 0.5522847498307936 * r;
    VPath p;
    p.moveTo(c.x + r, c.y);
    p.cubicTo({c.x + r, c.y + k}, {c.x + k, c.y + r}, {c.x, c.y + r});
    p.cubicTo({c.x - k, c.y + r}, {c.x - r, c.y + k}, {c.x - r, c.y});
    p.cubicTo({c.x - r, c.y - k}, {c.x - k, c.y - r}, {c.x, c.y - r});
    p.cubicTo({c.x + k, c.y - r}, {c.x + r, c.y - k}, {c.x + r, c.y});
    return p;
}

void expectNodes(const VPath& p, std::initializer_list<VPath::Node> want)
{
    // Stops here on a different count, so the loop cannot index past the path's nodes.
    ASSERT_EQ(p.nodes().size(), want.size());
    std::size_t i = 0;
    for (const VPath::Node& n : want) {
        EXPECT_EQ(p.nodes()[i].type, n.type) << "node " << i;
        EXPECT_DOUBLE_EQ(p.nodes()[i].x, n.x) << "node " << i;
        EXPECT_DOUBLE_EQ(p.nodes()[i].y, n.y) << "node " << i;
        ++i;
    }
}

} // namespace

TEST(VPathTest, BuildingAppendsNodesAndSkipsDegenerateSegments)
{
    VPath p;
    EXPECT_TRUE(p.isEmpty());
    EXPECT_EQ(p.flags(), 0u);
    p.moveTo(1, 1);
    p.moveTo(2, 3); // a second moveTo replaces the first
    p.lineTo(2 + eps / 2, 3);                  // within the fuzz: nothing
    p.cubicTo({2, 3}, {2, 3}, {2, 3 + eps}); // all at the last point: nothing
    p.quadTo({2, 3}, {2, 3});                  // likewise
    expectNodes(p, {{2, 3, VPath::MoveTo}});
    EXPECT_EQ(p.subpathStart(), 0);

    VPath q;
    q.moveTo(0, 0);
    // Stored as a cubic whose control points lie two thirds of the way from each end to the
    // quadratic one: from (0, 0) to (3, 3) gives (2, 2), from (6, 0) gives (4, 2).
    q.quadTo({3, 3}, {6, 0});
    expectNodes(q, {{0, 0, VPath::MoveTo}, {2, 2, VPath::CurveTo}, {4, 2, VPath::CurveToData},
                    {6, 0, VPath::CurveToData}});

    // An empty path starts at the origin, as the toolkit's does.
    VPath r;
    r.lineTo(5, 5);
    expectNodes(r, {{0, 0, VPath::MoveTo}, {5, 5, VPath::LineTo}});
}

TEST(VPathTest, NeedMoveToStartsANewSubpathAtTheLastPoint)
{
    VPath p = polygonPath({{0, 0}, {10, 0}, {10, 10}});
    // The flag only takes effect with the next segment, which first adds a move to the last point
    // and then clears the flag. The closed triangle fills nodes 0 to 3, so the move is node 4 and
    // the line node 5.
    p.setNeedMoveTo(true);
    EXPECT_TRUE(p.testFlag(VPath::NeedMoveTo));
    p.lineTo(20, 20);
    EXPECT_FALSE(p.testFlag(VPath::NeedMoveTo));
    ASSERT_EQ(p.nodes().size(), 6u);
    EXPECT_EQ(p.nodes()[4].type, VPath::MoveTo);
    EXPECT_EQ(p.nodes()[4].point(), (DPoint{0, 0}));
    EXPECT_EQ(p.subpathStart(), 4);

    // clear keeps flags and mode.
    p.setWindingFill(true);
    p.setMode(VPath::Subtract);
    p.clear();
    EXPECT_TRUE(p.isEmpty());
    EXPECT_TRUE(p.testFlag(VPath::WindingFill));
    EXPECT_EQ(p.mode(), VPath::Subtract);
}

TEST(VPathTest, ConvexFollowsAClosedTriangle)
{
    VPath p;
    p.moveTo(0, 0);
    p.lineTo(10, 0);
    p.lineTo(10, 10);
    EXPECT_FALSE(p.testFlag(VPath::Convex));
    // The flag appears only with the closing line, when the three corners have returned to the
    // start; a further line takes it away again.
    p.lineTo(0, 0);
    EXPECT_TRUE(p.testFlag(VPath::Convex));
    EXPECT_TRUE(p.isClosed());
    p.lineTo(0, 10);
    EXPECT_FALSE(p.testFlag(VPath::Convex));
    EXPECT_FALSE(p.isClosed());
    // Closed again, but with five corners: not the triangle.
    p.lineTo(0, 0);
    EXPECT_TRUE(p.isClosed());
    EXPECT_FALSE(p.testFlag(VPath::Convex));
}

TEST(VPathTest, FillRuleSetters)
{
    VPath p;
    p.setWindingFill(true);
    EXPECT_TRUE(p.testFlag(VPath::WindingFill));
    p.setOddEvenFill(true);
    EXPECT_FALSE(p.testFlag(VPath::WindingFill));
    // Both setters work on the one WindingFill bit, so switching odd-even off switches winding on.
    p.setOddEvenFill(false);
    EXPECT_TRUE(p.testFlag(VPath::WindingFill));
    p.setConvex(true);
    EXPECT_EQ(p.flags(), VPath::WindingFill | VPath::Convex);
}

TEST(VPathTest, IsValid)
{
    struct Case {
        const char* what;
        std::vector<VPath::Node> nodes;
        bool loose, strict, strictSingle;
    };
    using N = VPath::Node;
    const N m0{0, 0, VPath::MoveTo}, l1{1, 0, VPath::LineTo}, l2{1, 1, VPath::LineTo}, l0{0, 0, VPath::LineTo};
    // The loose check lets even broken node orders pass and refuses only a path that closes on
    // itself with no extent. The strict one also wants a move first, no repeated point and
    // complete cubics; the last column further allows a single subpath only.
    const Case cases[] = {
        {"empty", {}, true, true, true},
        {"lone move", {m0}, true, true, true},
        {"open line", {m0, l1}, true, true, true},
        {"closed triangle", {m0, l1, l2, l0}, true, true, true},
        {"closed back and forth", {m0, l1, l0}, true, true, true},
        {"closed on itself", {m0, l0}, false, false, false},
        {"line repeats a point", {m0, l1, l1}, true, false, false},
        {"line first", {l1, l2}, true, false, false},
        {"two moves", {m0, {5, 5, VPath::MoveTo}, l1}, true, false, false},
        {"two subpaths", {m0, l1, {5, 5, VPath::MoveTo}, l2}, true, true, false},
        {"cubic", {m0, {1, 1, VPath::CurveTo}, {2, 1, VPath::CurveToData}, {3, 0, VPath::CurveToData}}, true,
         true, true},
        {"cubic inside a cubic",
         {m0, {1, 1, VPath::CurveTo}, {2, 1, VPath::CurveTo}, {3, 1, VPath::CurveToData}, {4, 1, VPath::CurveToData}},
         true, false, false},
        {"cubic cut short", {m0, {1, 1, VPath::CurveTo}, {2, 1, VPath::CurveToData}}, true, false, false},
        {"stray curve data", {m0, l1, {2, 1, VPath::CurveToData}}, true, false, false},
        {"unknown type", {m0, {1, 1, static_cast<VPath::NodeType>(7)}}, true, false, false},
    };
    for (const Case& c : cases) {
        // Raw node lists: the building calls never make most of these.
        VPath p;
        // Writing through the cast is allowed because p itself is not const. No flag is updated by
        // it, so the cases depend on the nodes alone.
        const_cast<std::vector<N>&>(p.nodes()) = c.nodes;
        EXPECT_EQ(p.isValid(false, false), c.loose) << c.what;
        EXPECT_EQ(p.isValid(true, false), c.strict) << c.what;
        EXPECT_EQ(p.isValid(true, true), c.strictSingle) << c.what;
    }
}

TEST(VPathTest, BoundingRect)
{
    // A lone point gets the smallest extent a double can express, so that its box is not empty.
    const double after5 = std::nextafter(5.0, 10.0);
    struct Case {
        const char* what;
        VPath path;
        DRect want;
    };
    VPath point;
    point.moveTo(5, 5);
    VPath curve;
    curve.moveTo(0, 0);
    // y(t) = 30 t (1 - t), which is 7.5 at t = 0.5. The control points at y = 10 must not widen
    // the box.
    curve.cubicTo({0, 10}, {10, 10}, {10, 0}); // peaks at y = 7.5
    VPath straightCubic;
    straightCubic.moveTo(0, 0);
    // The control points sit on the ends, so the curve is the straight line between them and its
    // box is theirs.
    straightCubic.cubicTo({0, 0}, {4, 3}, {4, 3});
    VPath twoSubpaths = polygonPath({{0, 0}, {1, 1}}, false);
    twoSubpaths.moveTo(-3, 7);
    // Flat lines are widened by the fuzz in the direction that has no extent. A trailing move
    // counts although nothing is drawn from it: (-3, 7) sets both left and bottom.
    const Case cases[] = {
        {"empty", VPath(), {0, 0, 0, 0}},
        {"point", point, {5, 5, after5, after5}},
        {"horizontal line", polygonPath({{0, 5}, {10, 5}}, false), {0, 5, 10, 5 + eps}},
        {"vertical line", polygonPath({{5, 0}, {5, 10}}, false), {5, 0, 5 + eps, 10}},
        {"square", polygonPath({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), {0, 0, 10, 10}},
        {"curve", curve, {0, 0, 10, 7.5}},
        {"straight cubic", straightCubic, {0, 0, 4, 3}},
        {"trailing move", twoSubpaths, {-3, 0, 1, 7}},
    };
    for (const Case& c : cases) {
        const DRect b = c.path.boundingRect();
        EXPECT_DOUBLE_EQ(b.left, c.want.left) << c.what;
        EXPECT_DOUBLE_EQ(b.top, c.want.top) << c.what;
        EXPECT_DOUBLE_EQ(b.right, c.want.right) << c.what;
        EXPECT_DOUBLE_EQ(b.bottom, c.want.bottom) << c.what;
    }
}

TEST(VPathTest, BoundsAreCachedUntilTheNodesChange)
{
    VPath p = polygonPath({{0, 0}, {10, 0}, {10, 10}});
    EXPECT_TRUE(p.testFlag(VPath::BoundsDirty));
    EXPECT_EQ(p.boundingRect(), (DRect{0, 0, 10, 10}));
    EXPECT_FALSE(p.testFlag(VPath::BoundsDirty));
    // The new point stretches the box to the right only: right goes from 10 to 20 while bottom
    // stays at 10.
    p.lineTo(20, 5);
    EXPECT_TRUE(p.testFlag(VPath::BoundsDirty));
    EXPECT_EQ(p.boundingRect(), (DRect{0, 0, 20, 10}));
    p.setBoundsDirty(true);
    EXPECT_TRUE(p.testFlag(VPath::BoundsDirty));
    // Clearing the flag computes nothing. It is right here only because the nodes have not changed
    // since the bounds were last measured.
    p.setBoundsDirty(false); // the stored bounds are declared current
    EXPECT_EQ(p.boundingRect(), (DRect{0, 0, 20, 10}));
}

TEST(VPathTest, ContainsSquareEdgesAndNodes)
{
    const VPath square = polygonPath({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    struct Case {
        DPoint p;
        bool in;
    };
    // Left and top edges belong to the shape, right and bottom ones do not, so of two squares side
    // by side only one claims a point on the common edge. A coordinate that is not a number is
    // outside.
    const Case cases[] = {
        {{0, 0}, true},   {{5, 5}, true},    {{0, 5}, true},  {{5, 0}, true},   {{9.999, 9.999}, true},
        {{10, 5}, false}, {{10, 10}, false}, {{5, 10}, false}, {{-1, 5}, false}, {{11, 5}, false},
        {{std::numeric_limits<double>::quiet_NaN(), 5}, false},
    };
    // A simple outline winds around each inner point once, so both fill rules must agree.
    for (bool winding : {false, true}) {
        VPath p(square);
        p.setWindingFill(winding);
        for (const Case& c : cases)
            EXPECT_EQ(p.contains(c.p), c.in) << c.p.x << "," << c.p.y << " winding " << winding;
    }
    EXPECT_FALSE(VPath().contains({0, 0}));
    // An open path is closed implicitly.
    EXPECT_TRUE(polygonPath({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, false).contains({5, 5}));
}

TEST(VPathTest, ContainsFollowsTheFillRule)
{
    // Adds a closed square from (a, a) to (b, b) as its own subpath; the direction decides the
    // sign of its winding.
    auto square = [](VPath& p, double a, double b, bool clockwise) {
        p.moveTo(a, a);
        if (clockwise) {
            p.lineTo(b, a);
            p.lineTo(b, b);
            p.lineTo(a, b);
        } else {
            p.lineTo(a, b);
            p.lineTo(b, b);
            p.lineTo(b, a);
        }
        p.lineTo(a, a);
    };
    for (bool sameOrientation : {true, false}) {
        VPath p;
        square(p, 0, 10, true);
        square(p, 3, 7, sameOrientation);
        p.setOddEvenFill(true);
        EXPECT_FALSE(p.contains({5, 5}));
        EXPECT_TRUE(p.contains({1, 1}));
        p.setWindingFill(true);
        // (5, 5) is inside both squares. With equal directions the winding is 2, with opposite
        // ones 1 - 1 = 0. Odd-even sees two crossings either way and leaves a hole, while (1, 1)
        // is inside the outer square alone.
        EXPECT_EQ(p.contains({5, 5}), sameOrientation);
        EXPECT_TRUE(p.contains({1, 1}));
    }
}

TEST(VPathTest, ContainsCurves)
{
    const VPath c = circlePath({0, 0}, 10);
    EXPECT_TRUE(c.contains({0, 0}));
    // On the diagonal 6.9 is 9.76 from the centre and 7.2 is 10.18, so the two points enclose the
    // curve closely. (7.2, 7.2) and (9.9, 9.9) are still within the bounding box, so the box alone
    // cannot give the answer.
    EXPECT_TRUE(c.contains({6.9, 6.9}));
    EXPECT_FALSE(c.contains({7.2, 7.2}));
    EXPECT_FALSE(c.contains({9.9, 9.9}));
    EXPECT_TRUE(c.contains({-9.9, 0.5}));

    // A cubic cut short is passed over (nothing read past the last node):
    // the outline closes from the last whole point, a triangle.
    VPath cut;
    const_cast<std::vector<VPath::Node>&>(cut.nodes()) = {{0, 0, VPath::MoveTo},    {10, 0, VPath::LineTo},
                                                           {10, 10, VPath::LineTo},  {0, 10, VPath::CurveTo},
                                                           {0, 5, VPath::CurveToData}};
    // Needed because the nodes were written directly: a new path starts without the dirty flag,
    // and its stored bounds would be taken as current.
    cut.setBoundsDirty(true);
    // The implicit closing line is the diagonal from (10, 10) to (0, 0), which has (8, 2) on the
    // outline's side and (2, 8) on the other.
    EXPECT_TRUE(cut.contains({8, 2}));
    EXPECT_FALSE(cut.contains({2, 8}));

    // Corrupt coordinates end quickly with an answer.
    VPath bad;
    bad.moveTo(0, 0);
    // Comparisons with a value that is not a number are false, which could keep a subdivision from
    // ever meeting its stop condition. The result of the query below is therefore ignored; only
    // returning matters.
    bad.cubicTo({std::nan(""), 5}, {10, std::nan("")}, {10, 10});
    bad.lineTo(0, 10);
    (void)bad.contains({1, 5});
}

TEST(VPathTest, Flatten)
{
    std::vector<VPath::Polygon> out{{{1, 1}}}; // cleared first

    VPath lone;
    lone.moveTo(3, 3);
    // A move without a segment yields no polygon, and the one left in the list from before must be
    // gone as well.
    lone.flatten(out, 0, 0.5);
    EXPECT_TRUE(out.empty());

    VPath two = polygonPath({{0, 0}, {10, 0}, {10, 10}});
    two.moveTo(20, 20);
    two.lineTo(30, 20);
    two.flatten(out, 0, 0.5);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], (VPath::Polygon{{0, 0}, {10, 0}, {10, 10}, {0, 0}}));
    EXPECT_EQ(out[1], (VPath::Polygon{{20, 20}, {30, 20}}));

    // The second argument limits how many nodes are used, and 0 means all. Three nodes end before
    // the closing line, so the polygon stays open and the second subpath is not reached.
    two.flatten(out, 3, 0.5);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], (VPath::Polygon{{0, 0}, {10, 0}, {10, 10}}));

    VPath straight;
    straight.moveTo(0, 0);
    // A cubic that is really straight becomes a single chord, without points in between.
    straight.cubicTo({0, 0}, {5, 5}, {5, 5});
    straight.flatten(out, 0, 0.5);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], (VPath::Polygon{{0, 0}, {5, 5}}));
}

TEST(VPathTest, FlattenedCurvesStayWithinTheTolerance)
{
    const VPath c = circlePath({50, 50}, 40);
    for (double tol : {2.0, 0.5, 0.01}) {
        std::vector<VPath::Polygon> out;
        c.flatten(out, 0, tol);
        ASSERT_EQ(out.size(), 1u);
        const VPath::Polygon& poly = out[0];
        // The ends are compared exactly: they are nodes of the path, not computed curve points.
        EXPECT_EQ(poly.front(), (DPoint{90, 50}));
        EXPECT_EQ(poly.back(), (DPoint{90, 50}));
        for (std::size_t i = 1; i < poly.size(); ++i) {
            // Every vertex on the circle (the cubic approximation deviates ~0.03 %).
            EXPECT_NEAR(std::hypot(poly[i].x - 50, poly[i].y - 50), 40, 0.02);
            // Every chord midpoint close to it.
            const DPoint m{(poly[i].x + poly[i - 1].x) / 2, (poly[i].y + poly[i - 1].y) / 2};
            // The gap between a chord and its arc is widest at the chord's middle, so checking
            // there covers the whole chord. The extra 0.02 leaves room for the cubics' own error,
            // 0.03 % of 40 being 0.012.
            EXPECT_LT(40 - std::hypot(m.x - 50, m.y - 50), tol + 0.02) << "tolerance " << tol;
        }
    }
    std::vector<VPath::Polygon> coarse, fine;
    c.flatten(coarse, 0, 2.0);
    c.flatten(fine, 0, 0.01);
    EXPECT_LT(coarse[0].size(), fine[0].size());

    // Tolerance 0 still ends (with a bounded number of points).
    c.flatten(fine, 0, 0.0);
    // No chord of a curve can meet a tolerance of zero, so something other than the tolerance has
    // to end the subdivision.
    EXPECT_GT(fine[0].size(), coarse[0].size());
    EXPECT_LT(fine[0].size(), 1u << 20);
}

TEST(VPathTest, FlattenTransformedMapsBeforeSubdividing)
{
    VPath c = circlePath({0, 0}, 10);
    c.lineTo(20, 0);
    // Scales, shears and moves at once. Flattening first and mapping afterwards would enlarge the
    // error by the scale, about three times in y, so the tolerance has to hold after the mapping.
    // The exact comparison with a transformed copy shows that it does.
    const Matrix3x3 m(2, 0.5, 0, -0.5, 3, 0, 7, -4, 1);
    std::vector<VPath::Polygon> mapped, reference;
    c.flattenTransformed(mapped, m, 0, 0.25);
    VPath t(c);
    t.transform(m, false);
    t.flatten(reference, 0, 0.25);
    EXPECT_EQ(mapped, reference);

    std::vector<VPath::Polygon> plain;
    // A default matrix is the identity and must give the same points as the plain call.
    c.flattenTransformed(mapped, Matrix3x3(), 0, 0.25);
    c.flatten(plain, 0, 0.25);
    EXPECT_EQ(mapped, plain);
}

TEST(VPathTest, PathLength)
{
    const VPath triangle = polygonPath({{0, 0}, {3, 0}, {3, 4}});
    // 3 + 4 + 5: the closing line, the hypotenuse back to the start, is part of the length.
    EXPECT_DOUBLE_EQ(triangle.length(), 12.0);
    EXPECT_DOUBLE_EQ(VPath().length(), 0.0);
    VPath point;
    point.moveTo(4, 4);
    EXPECT_DOUBLE_EQ(point.length(), 0.0);
    // Only the first subpath counts.
    VPath two(triangle);
    two.moveTo(100, 100);
    two.lineTo(200, 100);
    EXPECT_DOUBLE_EQ(two.length(), 12.0);
    // Chords of a flattening within 0.5: a little short of the circumference.
    const double circle = circlePath({0, 0}, 10).length();
    // Chords are shorter than their arcs, so the sum stays below 62.83 but has to be above 62.20.
    EXPECT_LT(circle, 2 * M_PI * 10);
    EXPECT_GT(circle, 0.99 * 2 * M_PI * 10);
    // Measured where it is drawn: a transformed copy, as a text path takes it.
    VPath scaled(triangle);
    // Doubling both axes doubles each side, 6 + 8 + 10. The length comes from the nodes as they
    // are now, not from those of the path it was copied from.
    scaled.transform(Matrix3x3(2, 0, 0, 0, 2, 0, 0, 0, 1), false);
    EXPECT_DOUBLE_EQ(scaled.length(), 24.0);
}
