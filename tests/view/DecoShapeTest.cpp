// Decoration shapes: bounds, projection into whole view pixels with
// culling, the area outline on its last inside pixels in every quarter
// turn, mirrored or not, pie segment counts and closing, hit tests
// (negative ids only), and drawing through the GPU widget.
#include "view/DecoShape.h"

#include "ViewFixture.h"
#include "storage/Region.h"
#include "storage/VPaths.h"
#include "view/FastViewport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Orvik;
using namespace Orvik::GPU;

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Lets an expected vertex list be written inside EXPECT_EQ, where a bare braced list would be
// split at its commas by the macro.
std::vector<float> shapeVertices(std::initializer_list<float> v)
{
    return v;
}

// White on the black background, so a drawn pixel is easy to tell from an untouched one.
DecoStyle styleOf(int mode, double width = 1.0)
{
    DecoStyle s;
    s.drawMode = mode;
    s.lineWidth = width;
    s.color = QColor(255, 255, 255);
    return s;
}

} // namespace

TEST(DecoShape, AreaOutlineStaysOnItsLastInsidePixels)
{
    // Added as (0, 0, 9, 9) inclusive: stored as the exclusive (0, 0, 10, 10).
    cShapeArea area(nullptr, -1, styleOf(2), {0, 0, 10, 10}, false);
    EXPECT_EQ(area.bounds(), DRect(0, 0, 10, 10));
    area.project(DAffineTransform(), {0, 0, 100, 100});
    // The right and bottom edges are drawn one pixel inside the exclusive corner, at 9 rather than
    // 10. The fifth vertex repeats the first to close the outline.
    EXPECT_EQ(area.vertices(), shapeVertices({0, 0, 9, 0, 9, 9, 0, 9, 0, 0}));

    // Each quarter turn about (0, 0), mirrored or not, moved so that the
    // image lands on view pixels 10..19 in x and 0..9 in y: the outline runs
    // on 10 and 19, 0 and 9.
    struct Case {
        double sx, sy; // mirroring before the turn
        int quarter;
    };
    // All four turns without mirroring, the three mirrorings without a turn, and three mixtures of
    // both. After a turn or a mirroring, a different image edge becomes the right or bottom one,
    // and the one-pixel correction has to follow it.
    const Case cases[] = {{1, 1, 0},  {1, 1, 1},  {1, 1, 2},   {1, 1, 3},  {-1, 1, 0},
                          {1, -1, 0}, {-1, -1, 0}, {-1, 1, 1}, {1, -1, 3}, {-1, -1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sx << " " << c.sy << " " << c.quarter);
        DAffineTransform t = DAffineTransform::scaling(c.sx, c.sy);
        DAffineTransform turn;
        turn.rotate(90.0 * c.quarter);
        t = t * turn;
        const DRect mapped = t.mapRect(DRect{0, 0, 10, 10});
        // Moves the mapped square to x 10 and y 0. Mirrored in x it covers -10 to 0, so it moves
        // by 10 + 10 = 20. The rounding removes the small errors that a rotation can leave in the
        // corners.
        t = t * DAffineTransform::translation(10 - std::round(mapped.left), -std::round(mapped.top));
        area.project(t, {0, 0, 100, 100});
        const std::vector<float>& v = area.vertices();
        ASSERT_EQ(v.size(), 10u);
        // The corner at which the outline starts changes with the transform, so the test compares
        // extremes instead of single vertices.
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (std::size_t i = 0; i < 10; i += 2) {
            x0 = std::min(x0, v[i]);
            x1 = std::max(x1, v[i]);
            y0 = std::min(y0, v[i + 1]);
            y1 = std::max(y1, v[i + 1]);
        }
        EXPECT_EQ(x0, 10);
        EXPECT_EQ(x1, 19);
        EXPECT_EQ(y0, 0);
        EXPECT_EQ(y1, 9);
        EXPECT_EQ(v[8], v[0]);
        EXPECT_EQ(v[9], v[1]);
    }
    // A filled area keeps its exclusive corners; one outside the view has no vertices.
    cShapeArea filled(nullptr, -1, styleOf(2), {0, 0, 10, 10}, true);
    filled.project(DAffineTransform(), {0, 0, 100, 100});
    EXPECT_EQ(filled.vertices(), shapeVertices({0, 0, 10, 0, 10, 10, 0, 10, 0, 0}));
    // The area now covers x 200 to 210, beyond the view's right edge at 100.
    filled.project(DAffineTransform::translation(200, 0), {0, 0, 100, 100});
    EXPECT_TRUE(filled.vertices().empty());
}

TEST(DecoShape, PieSegmentsAndClosing)
{
    struct Case {
        double viewRadius;
        // The number of segments grows with the radius in view pixels and stops at 250. A negative
        // radius counts by its size, so -24 gives the same 50 segments as the circle of radius 24
        // below.
        int segments;
    } cases[] = {{0.3, 6}, {1, 10}, {600, 250}, {1000, 250}, {-24, 50}};
    for (const Case& c : cases)
        EXPECT_EQ(cShapePie::segmentsFor(c.viewRadius), c.segments) << c.viewRadius;

    // A full circle: its last vertex rounds onto the first, nothing appended.
    cShapePie circle(nullptr, -1, styleOf(2), {50, 50}, 24, 1, 0, kTwoPi, false);
    circle.project(DAffineTransform(), {0, 0, 100, 100});
    // 50 segments have 51 vertices, the last of them on the first.
    EXPECT_EQ(circle.vertexCount(), 51);
    // Half a circle is closed by the first vertex again; the scale counts.
    cShapePie half(nullptr, -1, styleOf(2), {50, 50}, 24, 0.5, 0, kTwoPi / 2, false);
    half.project(DAffineTransform::scaling(1000.0 / 24, 1), {0, 0, 100000, 100});
    // The scale turns radius 24 into 1000 view pixels, which gives 250 segments and 251 vertices.
    // One more closes the half.
    EXPECT_EQ(half.vertexCount(), 252);
    // Counter-clockwise on screen: a quarter turn ends above the centre.
    cShapePie quarter(nullptr, -1, styleOf(2), {50, 50}, 20, 1, 0, kTwoPi / 4, false);
    quarter.project(DAffineTransform(), {0, 0, 100, 100});
    const std::vector<float>& v = quarter.vertices();
    EXPECT_EQ(v[0], 70);
    EXPECT_EQ(v[1], 50);
    // The last pair is the closing vertex, so the end of the arc is the pair before it: (50, 30),
    // above the centre.
    EXPECT_EQ(v[v.size() - 4], 50);
    EXPECT_EQ(v[v.size() - 3], 30);
    // The bounds are those of the full circle, although only a quarter of it is drawn.
    EXPECT_EQ(quarter.bounds(), DRect(30, 30, 70, 70));
    cShapePie flat(nullptr, -1, styleOf(2), {50, 50}, 0, 1, 0, 1, false);
    EXPECT_TRUE(flat.bounds().isEmpty());
}

TEST(DecoShape, PointBoundsAndCulling)
{
    const std::vector<DPoint> pts = {{2, 3}, {150, 3}, {-10, 40}};
    cShapeDots dots(nullptr, -1, styleOf(2, 3), pts);
    // The box of the points grows by half the line width, 1.5, on each side: -10 becomes -11.5 and
    // 150 becomes 152.5.
    EXPECT_EQ(dots.bounds(), DRect(-11.5, 1.5, 152.5, 42.5));
    dots.project(DAffineTransform(), {0, 0, 100, 100});
    EXPECT_EQ(dots.vertices(), shapeVertices({2, 3})); // dots outside the view are dropped
    cShapeDots edge(nullptr, -1, styleOf(2, 3), {{99, 99}, {100, 50}, {50, 100}});
    edge.project(DAffineTransform(), {0, 0, 100, 100});
    EXPECT_EQ(edge.vertices(), shapeVertices({99, 99})); // the right and bottom edges lie outside
    cShapePolyline line(nullptr, -1, styleOf(2), pts);
    line.project(DAffineTransform(), {0, 0, 100, 100});
    EXPECT_EQ(line.vertexCount(), 3); // lines are kept whole
    line.project(DAffineTransform::translation(0.5, -0.5), {0, 0, 100, 100});
    // For example, 2 + 0.5 = 2.5 becomes 3 and -10 + 0.5 = -9.5 becomes -10.
    EXPECT_EQ(line.vertices(), shapeVertices({3, 3, 151, 3, -10, 40})); // halves away from zero
    // A line is dropped only as a whole, here because all of it lies below the view.
    line.project(DAffineTransform::translation(0, 500), {0, 0, 100, 100});
    EXPECT_TRUE(line.vertices().empty());

    // Huge coordinates still give a non-empty box; hidden shapes none.
    cShapeLine huge(nullptr, -1, styleOf(2, 0), {1e300, 0}, {1e300, 0});
    EXPECT_FALSE(huge.bounds().isEmpty());
    huge.setVisible(false);
    EXPECT_TRUE(huge.bounds().isEmpty());
    cShapeDots none(nullptr, -1, styleOf(2), {});
    EXPECT_TRUE(none.bounds().isEmpty());
}

TEST(DecoShape, HitTestsReportOnlyVisibleNegativeIds)
{
    std::vector<int> ids;
    // Only -3 may be reported; 0 and 4 are hit at the same point but are not negative.
    for (int id : {0, 4, -3}) {
        cShapeArea a(nullptr, id, styleOf(2), {0, 0, 10, 10}, true);
        a.hitTest({5, 5}, cDecoShape::kHitInside, ids);
    }
    // A negative id is not enough: a hidden shape is not reported either.
    cShapeArea hidden(nullptr, -9, styleOf(2), {0, 0, 10, 10}, true);
    hidden.setVisible(false);
    hidden.hitTest({5, 5}, cDecoShape::kHitInside, ids);
    EXPECT_EQ(ids, std::vector<int>{-3});

    struct Case {
        const char* what;
        cDecoShape* shape;
        DPoint p;
        int mode;
        bool hit;
    };
    cShapeArea area(nullptr, -1, styleOf(2), {0, 0, 20, 20}, false);
    // Width 10 gives a reach of 5 + 1.75 = 6.75, but the bounds end at 5 from the line. The point
    // at y 6 is therefore rejected before the reach counts.
    cShapeLine line(nullptr, -2, styleOf(2, 10), {0, 0}, {40, 0});
    // Points are taken in pairs, so there are two segments, at y 0 and y 10. Half the width plus
    // 1.75 is only 2.25 here, so the minimum reach of 3.5 applies.
    cShapeLines lines(nullptr, -3, styleOf(2), {{0, 0}, {10, 0}, {0, 10}, {10, 10}});
    // Radius 20 squashed by 0.5 is 10 high, and half a turn covers the upper part: x 30 to 70 and
    // y 40 to 50. The ring meets the right side at x 70, so its inner limit there is 66.5.
    cShapePie pie(nullptr, -4, styleOf(2), {50, 50}, 20, 0.5, 0, kTwoPi / 2, true);
    const Case cases[] = {
        {"area inside", &area, {10, 10}, 0, true},
        {"area outline near the last pixel", &area, {19, 10}, 1, true},
        {"area outline in the middle", &area, {10, 10}, 1, false},
        {"wide line within half width + 1.75", &line, {20, 4.5}, 1, true},
        {"line outside its bounds", &line, {20, 6}, 1, false},
        {"lines: between the pairs is no segment", &lines, {0, 5}, 1, false},
        {"lines: on the second pair", &lines, {5, 10}, 1, true},
        {"thin lines: at least 3.5 of reach", &lines, {5, 3}, 1, true},
        {"thin lines: beyond 3.5", &lines, {5, 4}, 1, false},
        {"pie inside, above the chord", &pie, {50, 45}, 0, true},
        {"pie below the chord", &pie, {50, 55}, 0, false},
        {"pie outside the squashed radius", &pie, {50, 39.5}, 0, false},
        {"pie ring", &pie, {68, 50}, 1, true},
        {"pie ring's inner edge, 3.5 within", &pie, {66.5, 50}, 1, true},
        {"pie just inside the ring", &pie, {66.4, 50}, 1, false},
        {"pie centre is not on the ring", &pie, {50, 49}, 1, false},
    };
    for (const Case& c : cases) {
        std::vector<int> got;
        // The return value and the list must agree: a hit adds exactly one id, a miss none.
        EXPECT_EQ(c.shape->hitTest(c.p, c.mode, got), c.hit) << c.what;
        EXPECT_EQ(got.size(), c.hit ? 1u : 0u) << c.what;
    }
}

TEST(DecoShape, PathProjectsPolylinesAndHitsByFillOrOutline)
{
    auto* paths = new DataStorage::VPaths;
    DataStorage::VPaths::PathPtr p(new DataStorage::VPath);
    DataStorage::VPath* v = p.detach();
    v->moveTo(10, 10);
    v->lineTo(30, 10);
    v->lineTo(30, 20);
    v->lineTo(10, 20);
    v->lineTo(10, 10);
    paths->paths().push_back(p);
    cShapePath shape(nullptr, -7, styleOf(2), paths);
    // The path spans 10 to 30 and 10 to 20, and half the line width of 1 is added on each side.
    EXPECT_EQ(shape.bounds(), DRect(9.5, 9.5, 30.5, 20.5));
    shape.project(DAffineTransform::scaling(2, 2), {0, 0, 100, 100});
    ASSERT_EQ(shape.polylines().size(), 1u);
    // Index 2 is the x of the second vertex, 30 at scale 2.
    EXPECT_EQ(shape.polylines()[0][2], 60.0f);
    std::vector<int> ids;
    EXPECT_TRUE(shape.hitTest({20, 15}, cDecoShape::kHitInsidePath, ids));
    EXPECT_FALSE(shape.hitTest({20, 15}, cDecoShape::kHitOutline, ids)); // 10 view pixels from the outline
    // Half an image pixel from the top edge is one view pixel at scale 2, well within reach.
    EXPECT_TRUE(shape.hitTest({20, 10.5}, cDecoShape::kHitOutline, ids));
    shape.project(DAffineTransform::translation(500, 0), {0, 0, 100, 100});
    EXPECT_TRUE(shape.polylines().empty());
}

TEST(DecoShape, DrawsThroughTheWidgetByMode)
{
    Orvik::Test::ViewFixture f(32, 32);
    FastViewport viewport(f.widget.get());
    DataStorage::Region dirty(IRect{0, 0, 32, 32});
    auto lit = [](const QImage& img, int x, int y) { return (img.pixel(x, y) & 0xFFFFFF) != 0; };

    cShapeArea filled(nullptr, -1, styleOf(2), {4, 4, 8, 8}, true);
    // Shapes are projected before they are drawn, since projecting is what makes their vertices.
    filled.project(DAffineTransform(), {0, 0, 32, 32});
    cShapeArea outline(nullptr, -1, styleOf(2), {12, 12, 22, 22}, false);
    outline.project(DAffineTransform(), {0, 0, 32, 32});
    ASSERT_TRUE(f.begin());
    filled.draw(viewport, dirty);
    outline.draw(viewport, dirty);
    f.end();
    const QImage img = f.image();
    EXPECT_TRUE(lit(img, 4, 4));
    EXPECT_TRUE(lit(img, 7, 7));
    // The fill stops before its exclusive corner, so 7 is the last lit pixel. The outline likewise
    // ends at 21 and leaves its middle dark.
    EXPECT_FALSE(lit(img, 8, 8));
    EXPECT_TRUE(lit(img, 12, 12));
    EXPECT_TRUE(lit(img, 21, 21));
    EXPECT_FALSE(lit(img, 16, 16));
    EXPECT_FALSE(lit(img, 22, 22));

    // Opacity 0 draws nothing in the coloured modes.
    DecoStyle clear = styleOf(2);
    clear.opacity = 0;
    // The area covers the whole view, so the middle pixel would be lit if opacity were ignored.
    cShapeArea invisible(nullptr, -1, clear, {0, 0, 32, 32}, true);
    invisible.project(DAffineTransform(), {0, 0, 32, 32});
    ASSERT_TRUE(f.begin());
    invisible.draw(viewport, dirty);
    f.end();
    EXPECT_FALSE(lit(f.image(), 16, 16));
}
