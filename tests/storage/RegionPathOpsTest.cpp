/*
 * Checks helpers around regions and paths: the area sum, the moved copy of a region, a path made
 * from a rectangle, and named records kept by a buffer manager. Each case builds its own objects,
 * so none depends on another having run.
 */
#include "storage/BufferMgr.h"
#include "storage/Region.h"
#include "storage/VPath.h"

#include <gtest/gtest.h>

using namespace Orvik;
using namespace Orvik::DataStorage;

namespace {
Region regionOf(std::initializer_list<IRect> rects)
{
    Region r;
    for (const IRect& q : rects)
        r.add(q);
    return r;
}
} // namespace

TEST(RegionPathOps, Area)
{
    struct Row {
        Region region;
        std::int64_t area;
    };
    // 50000 * 50000 is 2.5e9, more than a 32-bit int holds, so the expected values widen the first
    // factor before multiplying.
    const Row rows[] = {
        {Region(), 0},
        {regionOf({{0, 0, 10, 5}}), 50},
        {regionOf({{0, 0, 10, 5}, {10, 0, 20, 5}}), 100},
        {Region(IRect{5, 5, 5, 9}), 0},
        // Past 2^31 pixels, one rectangle and two.
        {Region(IRect{0, 0, 50000, 50000}), std::int64_t(50000) * 50000},
        {regionOf({{0, 0, 40000, 30000}, {0, 30000, 40000, 60000}}), std::int64_t(40000) * 60000},
    };
    for (const Row& r : rows)
        EXPECT_EQ(regionArea(r.region), r.area);
}

TEST(RegionPathOps, OffsetMovesRectanglesAndValidBounds)
{
    Region r(IRect{0, 0, 10, 5});
    const Region same = offsetRegion(r, {0, 0});
    EXPECT_EQ(same.rects(), r.rects());
    const Region moved = offsetRegion(r, {3, -2});
    ASSERT_EQ(moved.rects().size(), 1u);
    EXPECT_EQ(moved.rects()[0], (IRect{3, -2, 13, 3}));
    EXPECT_EQ(moved.boundingRect(), (IRect{3, -2, 13, 3}));
    // The source region keeps its place; only the returned copy moves.
    EXPECT_EQ(r.rects()[0], (IRect{0, 0, 10, 5}));

    Region two = regionOf({{0, 0, 4, 4}, {10, 10, 12, 12}});
    const Region m2 = offsetRegion(two, {1, 1});
    EXPECT_EQ(m2.boundingRect(), (IRect{1, 1, 13, 13}));
}

TEST(RegionPathOps, PathRectangle)
{
    VPath p;
    p.setRect({0, 0, 100, 50});
    ASSERT_EQ(p.nodes().size(), 5u);
    EXPECT_EQ(p.nodes()[0].type, VPath::MoveTo);
    EXPECT_TRUE(p.isClosed());
    EXPECT_TRUE(p.testFlag(VPath::Convex));
    EXPECT_TRUE(p.testFlag(VPath::NeedMoveTo));
    // A rectangle without width must also remove the nodes left by the previous one.
    p.setRect({10, 0, 10, 50});
    EXPECT_TRUE(p.isEmpty());
}

namespace {
struct Record : RefCounted<MultiThreadedLocks> {
    int value = 0;
};
} // namespace

TEST(RegionPathOps, PrecalcRecordsAreCreatedOnceAndNotShared)
{
    BufferMgr a, b;
    // Without permission to create, the lookup returns null yet leaves an entry under the name, so
    // an existing entry does not prove that there is a record.
    EXPECT_FALSE(a.getPrecalcParams<Record>("Levels", false));
    EXPECT_TRUE(a.hasPrecalcEntry("Levels"));
    SharedPtr<Record> r1 = a.getPrecalcParams<Record>("Levels", true);
    ASSERT_TRUE(r1);
    // Writing through data() must not clone the record, or r1 would part from the one the manager
    // hands out next.
    r1.data()->value = 7;
    SharedPtr<Record> r2 = a.getPrecalcParams<Record>("Levels", false);
    EXPECT_EQ(r1.get(), r2.get());
    SharedPtr<Record> other = b.getPrecalcParams<Record>("Levels", true);
    EXPECT_NE(other.get(), r1.get());
    EXPECT_EQ(other->value, 0);
}
