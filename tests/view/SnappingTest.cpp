// Snapping through the image window's guidelines: image edges within five
// view pixels, the axis switches, snap points as a rectangle or as points,
// nothing in reach, the tie rule, rectangles by their best corner per axis
// and an angled guide.
#include "GuidelinesTestSupport.h"
#include "ImageWindowFixture.h"

#include "view/Guidelines.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Orvik;
using namespace Orvik::DataView;
using Orvik::Test::ImageWindowFixture;
using Orvik::Test::linePoints;

namespace {

struct SnapCase {
    const char* name;
    double zoom;
    std::vector<GuidePosition> guides; // shown when not empty
    std::vector<DPoint> points;
    std::uint32_t kinds;
    DPoint p;
    DPoint offset;
    int snappedX, snappedY;
};

} // namespace

TEST(Snapping, PointsGoToWhatLiesWithinFiveViewPixels)
{
    const SnapCase cases[] = {
        {"edge", 1.0, {}, {}, kSnapImageEdges, {103, 50}, {-3, 0}, 1, 0},
        {"edge at half zoom", 0.5, {}, {}, kSnapImageEdges, {108, 50}, {-8, 0}, 1, 0},
        {"out of reach", 1.0, {}, {}, kSnapImageEdges, {108, 50}, {0, 0}, 0, 0},
        {"nothing enabled", 1.0, {}, {}, 0, {101, 50}, {0, 0}, 0, 0},
        {"no x", 1.0, {{51, 0, 90}}, {}, kSnapGuides | kSnapNoX, {50, 20}, {0, 0}, 0, 0},
        {"no y", 1.0, {{51, 0, 90}}, {}, kSnapGuides | kSnapNoY, {50, 20}, {1, 0}, 1, 0},
        {"points as a rectangle", 1.0, {}, {{0, 0}, {10, 0}, {10, 5}, {0, 5}}, kSnapPoints | kSnapCentreLines,
         {5.5, 2.7}, {-0.5, -0.2}, 1, 1},
        {"points as points", 1.0, {}, {{0, 0}, {10, 0}, {0, 5}, {10, 5}}, kSnapPoints | kSnapCentreLines,
         {5.5, 2.7}, {4.5, 2.3}, 1, 1},
        {"angled guide", 1.0, {{0, 0, 45}}, {}, kSnapGuides, {50, 52}, {1, -1}, 1, 1},
        {"tie takes the later", 1.0, {{48, 0, 90}, {52, 0, 90}}, {}, kSnapGuides, {50, 10}, {2, 0}, 1, 0},
    };
    for (const SnapCase& c : cases) {
        ImageWindowFixture f(100, 80, 480, 360);
        Guidelines& g = *f.window->GetGuidelines();
        f.window->SetImagePivotZoom({50, 40}, c.zoom, false);
        g.SnapPoints() = c.points;
        if (!c.guides.empty()) {
            g.SetGuides(c.guides);
            g.SetGuidesVisible(true);
        }
        int sx = -1, sy = -1;
        const DPoint o = g.SnapPoint(c.p, c.kinds, &sx, &sy);
        EXPECT_NEAR(o.x, c.offset.x, 1e-9) << c.name;
        EXPECT_NEAR(o.y, c.offset.y, 1e-9) << c.name;
        EXPECT_EQ(sx, c.snappedX) << c.name;
        EXPECT_EQ(sy, c.snappedY) << c.name;
        EXPECT_TRUE(g.SnapMarker()->IsVisible()) << c.name;
        if (std::string(c.name) == "nothing enabled") {
            EXPECT_TRUE(linePoints(g.SnapMarker(), 1).empty());
        }
        if (std::string(c.name) == "tie takes the later") {
            // The marker keeps the line found first.
            const std::vector<DPoint> m = linePoints(g.SnapMarker(), 1);
            ASSERT_EQ(m.size(), 2u);
            EXPECT_NEAR(m[0].x, f.window->ImageToView({48, 0}).x, 1e-9);
        }
    }
}

TEST(Snapping, RectanglesTakeTheBestCornerPerAxis)
{
    ImageWindowFixture f(100, 80, 480, 360);
    Guidelines& g = *f.window->GetGuidelines();
    f.window->SetImagePivotZoom({50, 40}, 1.0, false);
    int sx = 0, sy = 0;
    // Left edge 3 away, right edge 1 away: the right corner wins x; the top 2 away.
    DPoint o = g.SnapRect(DRect(3, 2, 99, 50), kSnapImageEdges, &sx, &sy);
    EXPECT_EQ(o.x, 1);
    EXPECT_EQ(o.y, -2);
    EXPECT_EQ(sx, 1);
    EXPECT_EQ(sy, 1);
    // Equal distances: the first corner keeps it.
    o = g.SnapRect(DRect(2, 20, 98, 50), kSnapImageEdges, &sx, &sy);
    EXPECT_EQ(o.x, -2);
    EXPECT_EQ(o.y, 0);
    EXPECT_EQ(sy, 0);
    // The same down the image: top 2 below the edge, bottom 2 above the other.
    o = g.SnapRect(DRect(20, 2, 50, 78), kSnapImageEdges, &sx, &sy);
    EXPECT_EQ(o.x, 0);
    EXPECT_EQ(o.y, -2);
    EXPECT_EQ(sx, 0);
}

// A grid in a physical unit steps by each axis's own resolution: one inch
// in four at 40 by 60 dpi is 10 pixels across and 15 down.
TEST(Snapping, GridStepsFollowEachAxisResolution)
{
    ImageWindowFixture f(100, 80, 480, 360);
    Guidelines& g = *f.window->GetGuidelines();
    f.window->SetImagePivotZoom({50, 40}, 1.0, false);
    g.SetGridVisible(true);
    g.Grid().unit = kUnitInches;
    g.Grid().spacing = 1;
    g.Grid().subdivisions = 4;
    g.SetResolution({40, 60});
    int sx = 0, sy = 0;
    // Lines at x 10 and y 45 (a 10-pixel step down would give 50).
    const DPoint o = g.SnapPoint({12, 47}, kSnapGrid, &sx, &sy);
    EXPECT_EQ(o.x, -2);
    EXPECT_EQ(o.y, -2);
}

// A marker line shorter than five view pixels reaches 50 view pixels past
// the snapped point on either side, whatever the zoom.
TEST(Snapping, AShortMarkerLineReachesFiftyViewPixelsEachWay)
{
    ImageWindowFixture f(100, 80, 480, 360);
    Guidelines& g = *f.window->GetGuidelines();
    f.window->SetImagePivotZoom({50, 40}, 2.0, false);
    g.SnapPoints() = {{30, 30}};
    int sx = 0, sy = 0;
    const DPoint o = g.SnapPoint({31, 30.5}, kSnapPoints, &sx, &sy);
    EXPECT_EQ(o.x, -1);
    EXPECT_EQ(o.y, -0.5);
    const std::vector<DPoint> m = linePoints(g.SnapMarker(), 1);
    ASSERT_EQ(m.size(), 4u);
    const DPoint centre = f.window->ImageToView({30, 30});
    for (std::size_t i = 0; i < m.size(); i += 2) {
        EXPECT_NEAR(std::hypot(m[i + 1].x - m[i].x, m[i + 1].y - m[i].y), 100, 1e-9) << i;
        EXPECT_NEAR((m[i].x + m[i + 1].x) / 2, centre.x, 1e-9) << i;
        EXPECT_NEAR((m[i].y + m[i + 1].y) / 2, centre.y, 1e-9) << i;
    }
}

TEST(Snapping, CanSnapOnlyToWhatIsThere)
{
    ImageWindowFixture f(100, 80, 480, 360);
    Guidelines& g = *f.window->GetGuidelines();
    GPU::FastViewport* pane = f.window->MasterViewport();
    EXPECT_TRUE(g.CanSnap(kSnapImageEdges, pane));
    EXPECT_FALSE(g.CanSnap(kSnapGrid | kSnapGuides | kSnapRects | kSnapPoints | kSnapSelection, pane));
    g.SetGuides({{10, 10, 0}});
    EXPECT_FALSE(g.CanSnap(kSnapGuides, pane)); // hidden guides
    g.SetGuidesVisible(true);
    EXPECT_TRUE(g.CanSnap(kSnapGuides, pane));
    g.SetSnapKinds(kSnapImageEdges);
    EXPECT_FALSE(g.CanSnap(kSnapGuides, pane));
    g.SetSnapping(false);
    EXPECT_FALSE(g.CanSnap(kSnapImageEdges, pane));
}

TEST(Snapping, AZeroGridStepOffersNoGridLines)
{
    ImageWindowFixture f(100, 80, 480, 360);
    Guidelines& g = *f.window->GetGuidelines();
    f.window->SetImagePivotZoom({50, 40}, 1.0, false);
    g.SetGridVisible(true);
    g.Grid().spacing = 20;
    int sx = 0, sy = 0;
    // Grid lines every 5 pixels (20 / 4).
    DPoint o = g.SnapPoint({12, 33}, kSnapGrid, &sx, &sy);
    EXPECT_EQ(o.x, -2);
    EXPECT_EQ(o.y, 2);
    for (const auto& setup : {std::make_pair(0.0, 4), std::make_pair(20.0, 0)}) {
        g.Grid().spacing = setup.first;
        g.Grid().subdivisions = setup.second;
        o = g.SnapPoint({12, 33}, kSnapGrid, &sx, &sy);
        EXPECT_EQ(o.x, 0);
        EXPECT_EQ(o.y, 0);
        EXPECT_EQ(sx + sy, 0);
    }
}

// Grid lines every 5 pixels: a point snaps to the nearer of the lines on
// either side of it, on both sides of the origin; a rectangle's centre
// line is marked over the rectangle's height (the pointer lies within it).
TEST(Snapping, GridLinesEitherSideAndCentreLineFeedback)
{
    ImageWindowFixture f(100, 80, 480, 360);
    Guidelines& g = *f.window->GetGuidelines();
    f.window->SetImagePivotZoom({50, 40}, 1.0, false);
    g.SetGridVisible(true);
    g.Grid().spacing = 20;
    const struct {
        double x, offset;
    } cases[] = {{14, 1}, {11, -1}, {-14, -1}, {-11, 1}};
    for (const auto& c : cases) {
        int sx = 0, sy = 0;
        EXPECT_EQ(g.SnapPoint({c.x, 37.5}, kSnapGrid, &sx, &sy).x, c.offset) << c.x;
    }
    g.SetGridVisible(false);

    g.SnapPoints() = {{0, 0}, {10, 0}, {10, 30}, {0, 30}};
    int sx = 0, sy = 0;
    g.SnapPoint({5.5, 21}, kSnapPoints | kSnapCentreLines, &sx, &sy);
    ASSERT_EQ(sx, 1);
    const std::vector<DPoint> m = linePoints(g.SnapMarker(), 1);
    ASSERT_EQ(m.size(), 2u);
    EXPECT_NEAR(m[0].x, f.window->ImageToView({5, 0}).x, 1e-9);
    EXPECT_NEAR(m[0].y, f.window->ImageToView({5, 0}).y, 1e-9);
    EXPECT_NEAR(m[1].y, f.window->ImageToView({5, 30}).y, 1e-9);

    // A horizontal centre line runs across the points, left to right.
    g.SnapPoints() = {{0, 0}, {40, 0}, {40, 30}, {0, 30}};
    g.SnapPoint({13, 15.5}, kSnapPoints | kSnapCentreLines, &sx, &sy);
    ASSERT_EQ(sx, 0);
    ASSERT_EQ(sy, 1);
    const std::vector<DPoint> h = linePoints(g.SnapMarker(), 1);
    ASSERT_EQ(h.size(), 2u);
    for (int i : {0, 1}) {
        const DPoint want = f.window->ImageToView({i == 0 ? 0.0 : 40.0, 15});
        EXPECT_NEAR(h[std::size_t(i)].x, want.x, 1e-9) << i;
        EXPECT_NEAR(h[std::size_t(i)].y, want.y, 1e-9) << i;
    }
}
