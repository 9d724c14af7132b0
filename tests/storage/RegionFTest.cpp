/*
 * Checks a region of floating-point rectangles: added areas stay disjoint, neighbours sharing a
 * whole edge merge, and the bounds follow.
 */
#include "storage/RegionF.h"

#include <gtest/gtest.h>

using namespace Orvik::DataStorage;
using Orvik::DRect;

namespace {

// Equals the covered area only while the rectangles are disjoint, so the cases pair it with
// expectDisjoint.
double area(const RegionF& r)
{
    double a = 0;
    for (const DRect& q : r.rects())
        a += q.width() * q.height();
    return a;
}

void expectDisjoint(const RegionF& r)
{
    const auto& rs = r.rects();
    for (std::size_t i = 0; i < rs.size(); ++i) {
        EXPECT_FALSE(rs[i].isEmpty());
        for (std::size_t j = i + 1; j < rs.size(); ++j)
            EXPECT_FALSE(rs[i].intersects(rs[j])) << i << " " << j;
    }
}

} // namespace

TEST(RegionFTest, AddKeepsRectanglesDisjoint)
{
    RegionF r;
    EXPECT_FALSE(r.add({1, 1, 1, 5})); // empty
    EXPECT_TRUE(r.add({0, 0, 10, 10}));
    EXPECT_FALSE(r.add({2, 2, 5.5, 5})); // already covered
    EXPECT_TRUE(r.add({5, 5, 15, 15}));
    expectDisjoint(r);
    // 100 + 100 minus the 5 by 5 overlap, which must be counted once.
    EXPECT_DOUBLE_EQ(area(r), 175);
    EXPECT_EQ(r.boundingRect(), (DRect{0, 0, 15, 15}));
    EXPECT_TRUE(r.add({-5, -5, 20, 20})); // swallows everything
    expectDisjoint(r);
    EXPECT_DOUBLE_EQ(area(r), 625);
    EXPECT_EQ(r.boundingRect(), (DRect{-5, -5, 20, 20}));
}

TEST(RegionFTest, RectanglesSharingAWholeEdgeMerge)
{
    RegionF r;
    r.add({0, 0, 10, 10});
    r.add({10, 0, 20, 10});
    // The first two have already merged into 0 to 20, so this strip meets one edge of its own full
    // width and merges as well.
    r.add({0, 10, 20, 12.5});
    ASSERT_EQ(r.rects().size(), 1u);
    EXPECT_EQ(r.rects()[0], (DRect{0, 0, 20, 12.5}));

    RegionF o;
    o.add({100, 100, 101, 101});
    r.swap(o);
    EXPECT_EQ(r.boundingRect(), (DRect{100, 100, 101, 101}));
    EXPECT_EQ(o.boundingRect(), (DRect{0, 0, 20, 12.5}));
    o.clear();
    EXPECT_TRUE(o.isEmpty());
    EXPECT_EQ(o.boundingRect(), DRect());
}
