/*
 * Feeds PolylineBuilder mouse releases one by one and checks the result code of each, without a
 * window. Points arrive in image coordinates together with a view map, and a closing release hands
 * the vertices over in the out vector and empties the builder. The guard test at the end moves a
 * clock by hand instead of waiting.
 */
#include "tools/selection/PolylineBuilder.h"

#include <gtest/gtest.h>

using namespace Orvik;

TEST(PolylineBuilder, ClosesNearTheFirstVertexWithThreeOrMore)
{
    const ShapeViewMap zoom1;
    PolylineBuilder b;
    std::vector<DPoint> out;
    EXPECT_EQ(b.release({10, 10}, zoom1, false, out), PolylineBuilder::Started);
    EXPECT_EQ(b.release({50, 10}, zoom1, false, out), PolylineBuilder::Added);
    // Two vertices: a click on the first does nothing and keeps them.
    EXPECT_EQ(b.release({12, 11}, zoom1, false, out), PolylineBuilder::TooFew);
    EXPECT_EQ(b.vertices.size(), 2u);
    // On the last vertex: ignored.
    EXPECT_EQ(b.release({52, 12}, zoom1, false, out), PolylineBuilder::Ignored);
    EXPECT_EQ(b.release({30, 40}, zoom1, false, out), PolylineBuilder::Added);
    // The closing point (13, 12) itself is not stored, which is why out holds just the three
    // placed vertices.
    EXPECT_EQ(b.release({13, 12}, zoom1, false, out), PolylineBuilder::Closed);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[2], (DPoint{30, 40}));
    EXPECT_TRUE(b.vertices.empty());
}

TEST(PolylineBuilder, DistancesAreInViewPixelsAndDoubleClickCloses)
{
    // At zoom 4 an image distance of 2 is 8 view pixels: not on the vertex.
    const ShapeViewMap zoom4{4.0, 4.0, 0.0, 0.0};
    PolylineBuilder b;
    std::vector<DPoint> out;
    b.release({10, 10}, zoom4, false, out);
    EXPECT_EQ(b.release({12, 10}, zoom4, false, out), PolylineBuilder::Added);
    b.release({12, 20}, zoom4, false, out);
    // Set before the release, this closes the outline wherever the release falls: (40, 40) is far
    // from the first vertex and is not added.
    b.closeRequested = true;
    EXPECT_EQ(b.release({40, 40}, zoom4, false, out), PolylineBuilder::Closed);
    EXPECT_EQ(out.size(), 3u);
}

TEST(PolylineBuilder, ShiftMakesAVerticalSegmentOnATie)
{
    const ShapeViewMap zoom1;
    PolylineBuilder b;
    std::vector<DPoint> out;
    b.release({10, 10}, zoom1, false, out);
    b.release({30.9, 30.2}, zoom1, true, out);
    // The distances 20.9 and 20.2 both truncate to 20, and the tie goes to vertical, so x stays
    // 10.
    EXPECT_EQ(b.lastVertex, (DPoint{10, 30.2}));
}

TEST(HandOverGuard, PressesWithin500MsAreBlocked)
{
    std::int64_t now = 1000;
    HandOverGuard guard([&now] { return now; });
    // A new guard counts from its construction: blocked at 1000 and 1499, free at 1500.
    EXPECT_TRUE(guard.blocksPress());
    now += 499;
    EXPECT_TRUE(guard.blocksPress());
    now += 1;
    EXPECT_FALSE(guard.blocksPress());
    guard.mark();
    now += 100;
    EXPECT_TRUE(guard.blocksPress());
}
