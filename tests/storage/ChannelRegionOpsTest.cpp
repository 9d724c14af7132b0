/*
 * Checks the set operations of Region and ChannelRegion against a bitmap. opsBits paints a region
 * onto a 24x24 grid, where the bit operators and, or and and-not stand for intersect, unite and
 * subtract. The random tests draw from generators with fixed seeds and name the round in their
 * messages, so a failure can be found again. The other tests use hand-made rectangles for what a
 * bitmap cannot show: return values, empty operands, and which channel bits survive.
 */
#include "storage/Region.h"

#include <gtest/gtest.h>

#include <bitset>
#include <random>

using namespace Orvik::DataStorage;
using Orvik::IRect;

namespace {

// The area of a region on a 24x24 grid: the oracle of the set operations.
constexpr int kOpsGrid = 24;
using OpsBits = std::bitset<kOpsGrid * kOpsGrid>;

// Overlapping rectangles set the same bit without a trace, so equal bitmaps prove equal areas, not
// equal rectangle lists. Parts outside the grid are dropped.
OpsBits opsBits(const Region& reg)
{
    OpsBits b;
    for (const IRect& r : reg.rects())
        for (int y = std::max(r.top, 0); y < std::min(r.bottom, kOpsGrid); ++y)
            for (int x = std::max(r.left, 0); x < std::min(r.right, kOpsGrid); ++x)
                b.set(std::size_t(y * kOpsGrid + x));
    return b;
}

OpsBits opsBits(const IRect& r)
{
    return opsBits(Region(r));
}

Region opsRandomRegion(std::mt19937& rng, int count)
{
    std::uniform_int_distribution<int> pos(0, kOpsGrid - 1), len(1, 9);
    Region out;
    for (int i = 0; i < count; ++i) {
        const int x = pos(rng), y = pos(rng);
        // A start is at most 23 and a length at least 1, so cutting at the grid's edge never
        // empties a rectangle: x 23 with length 9 becomes 23..24.
        out.add({x, y, std::min(kOpsGrid, x + len(rng)), std::min(kOpsGrid, y + len(rng))});
    }
    return out;
}

// Complements the bitmap comparison, which cannot see two rectangles of one region covering the
// same cell.
bool opsDisjoint(const Region& reg)
{
    const auto& rs = reg.rects();
    for (std::size_t i = 0; i < rs.size(); ++i)
        for (std::size_t j = i + 1; j < rs.size(); ++j)
            if (rs[i].intersects(rs[j]))
                return false;
    return true;
}

} // namespace

// Random regions of one to four rectangles each against the bitmap oracle.
TEST(ChannelRegionOps, RegionIntersectAndClippedMatchTheBitmap)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 300; ++round) {
        // The two counts run through all 16 pairs of one to four rectangles every 16 rounds; round
        // 6 gives 3 for a and 2 for b.
        const Region a = opsRandomRegion(rng, 1 + round % 4);
        const Region b = opsRandomRegion(rng, 1 + (round / 4) % 4);
        Region i = a;
        i.intersect(b);
        EXPECT_EQ(opsBits(i), opsBits(a) & opsBits(b)) << "round " << round;
        EXPECT_TRUE(opsDisjoint(i));
        // Asks only that the bounding rectangle contains the region, not that it is the tightest
        // one.
        EXPECT_EQ(opsBits(i.boundingRect()) & opsBits(i), opsBits(i));
        const IRect k{3, 5, 17, 13};
        EXPECT_EQ(opsBits(a.clipped(k)), opsBits(a) & opsBits(k));
    }
}

TEST(ChannelRegionOps, RegionIntersectEdgeCases)
{
    Region two;
    two.add({0, 0, 4, 4});
    two.add({10, 10, 14, 14});
    // The bounding boxes, 0..14 and 5..22, overlap although no two rectangles do, so a test of the
    // boxes alone cannot settle this case.
    Region far;
    far.add({5, 0, 8, 4});
    far.add({20, 20, 22, 22});
    Region a = two;
    a.intersect(far);
    EXPECT_TRUE(a.isEmpty());
    EXPECT_EQ(a.boundingRect(), IRect());

    Region b = two;
    b.intersect(Region());
    EXPECT_TRUE(b.isEmpty());
    Region c;
    c.intersect(two);
    EXPECT_TRUE(c.isEmpty());
}

// Each group of a channel record checked against its own oracle after a
// sequence of operations with random records.
TEST(ChannelRegionOps, GroupOperationsMatchTheBitmap)
{
    // One colour layout throughout: intersect keeps only the colour bits common to both.
    const ChannelSet sets[] = {0x1C | (1u << 13), (1u << 13) | (1u << 14), 0x1C, (1u << 17),
                               0x1C | (1u << 16)};
    std::mt19937 rng(11);
    for (int round = 0; round < 200; ++round) {
        // Runs through all 25 ordered pairs of sets every 25 rounds, pairs without a common
        // channel included.
        const ChannelSet sa = sets[round % 5], sb = sets[(round / 5) % 5];
        const Region ra = opsRandomRegion(rng, 3), rb = opsRandomRegion(rng, 3);
        const ChannelRegion a(ra, sa), b(rb, sb);
        // Builds each group's expected area from the inputs: an operand counts with its whole
        // region if its set holds the group, else as empty. Id 2 stands for the colour group, so
        // any colour bit counts for it. A group whose expected area is empty must also have lost
        // its bit in channels().
        auto expectGroups = [&](const ChannelRegion& got, auto combine, const char* what) {
            for (int id : {2, 13, 14, 16, 17}) {
                const OpsBits x =
                    sa.contains(id) || (id == 2 && (sa & kColorGroupMask)) ? opsBits(ra) : OpsBits();
                const OpsBits y =
                    sb.contains(id) || (id == 2 && (sb & kColorGroupMask)) ? opsBits(rb) : OpsBits();
                const OpsBits want = combine(x, y);
                EXPECT_EQ(opsBits(got.region(id)), want) << what << " id " << id << " round " << round;
                const bool bit =
                    id == 2 ? bool(got.channels() & kColorGroupMask) : got.channels().contains(id);
                EXPECT_EQ(bit, want.any()) << what << " id " << id << " round " << round;
            }
        };
        ChannelRegion u = a;
        u.unite(b);
        expectGroups(
            u, [](OpsBits x, OpsBits y) { return x | y; }, "unite");
        ChannelRegion i = a;
        i.intersect(b);
        expectGroups(
            i, [](OpsBits x, OpsBits y) { return x & y; }, "intersect");
        ChannelRegion s = a;
        s.subtract(b);
        expectGroups(
            s, [](OpsBits x, OpsBits y) { return x & ~y; }, "subtract");
        ChannelRegion k = a;
        k.clip({4, 4, 12, 20});
        expectGroups(
            k,
            [](OpsBits x, OpsBits) {
                return x & opsBits(IRect{4, 4, 12, 20});
            },
            "clip");
        // Every entry of sets names at least one group, so both input regions must turn up in the
        // total whatever the pair.
        EXPECT_EQ(opsBits(u.totalRegion()), opsBits(ra) | opsBits(rb));
    }
}

TEST(ChannelRegionOps, RecordOperations)
{
    ChannelRegion a;
    EXPECT_TRUE(a.add(ChannelSet(0x1C | (1u << 13)), {0, 0, 10, 10}));
    // An other without channels empties the record.
    ChannelRegion none;
    ChannelRegion x = a;
    x.intersect(none);
    EXPECT_TRUE(x.isEmpty());
    EXPECT_TRUE(x.colorRegion().isEmpty());

    // Disjoint colour rectangles: a change, two rectangles.
    ChannelRegion b;
    b.add(ChannelSet(0x4), {20, 0, 30, 10});
    ChannelRegion c;
    c.add(ChannelSet(0x4), {40, 0, 50, 10});
    EXPECT_TRUE(b.unite(c));
    EXPECT_EQ(b.colorRegion().rects().size(), 2u);

    // subtractChannel with a colour id clears every colour bit when nothing is left.
    ChannelRegion d;
    d.add(ChannelSet(0x1E0 | (1u << 13)), {0, 0, 10, 10});
    // Id 5 is a colour id, but a holds only colour bits 2 to 4; sharing the group is not enough
    // for a subtraction.
    EXPECT_FALSE(a.subtractChannel(5, Region(IRect{0, 0, 10, 10}))) << "bit 5 is not set";
    EXPECT_TRUE(d.subtractChannel(5, Region(IRect{0, 0, 10, 10})));
    EXPECT_EQ(d.channels() & kColorGroupMask, 0u);
    EXPECT_TRUE(d.channels().contains(13));
    EXPECT_FALSE(d.subtractChannel(14, Region(IRect{0, 0, 10, 10})));
    EXPECT_FALSE(d.subtractChannel(13, Region()));

    // A record subtracted from itself is empty.
    ChannelRegion e = a;
    // The argument is the object itself, so subtract must cope with its operand changing while it
    // works.
    e.subtract(e);
    EXPECT_TRUE(e.isEmpty());

    ChannelRegion f = a;
    f.clearChannel(3);
    EXPECT_EQ(f.channels(), ChannelSet(1u << 13));
    f.clearChannel(13);
    EXPECT_TRUE(f.isEmpty());
    // Either end of the colour ids clears the colour group; ids outside every group nothing.
    const struct {
        int id;
        std::uint32_t left;
    } clears[] = {{1, 1u << 13}, {12, 1u << 13}, {17, a.channels()}, {0, a.channels()}, {18, a.channels()}};
    // Ids 1 and 12 are not set in a, yet they clear its colour bits 2 to 4, unlike
    // subtractChannel, which wants the named bit set. Id 17 is a group of its own that a does not
    // hold, so nothing changes.
    for (const auto& c : clears) {
        ChannelRegion h = a;
        h.clearChannel(c.id);
        EXPECT_EQ(h.channels(), ChannelSet(c.left)) << c.id;
        EXPECT_EQ(h.colorRegion().isEmpty(), c.left == (1u << 13)) << c.id;
    }

    // addRegion with an empty region or set changes nothing.
    ChannelRegion g;
    EXPECT_FALSE(g.addRegion(ChannelSet(0x4), Region()));
    EXPECT_FALSE(g.addRegion(ChannelSet(0), Region(IRect{0, 0, 1, 1})));
    EXPECT_TRUE(g.isEmpty());

    EXPECT_TRUE(a.unitedRegion(ChannelSet(1u << 14)).isEmpty());
    // The colour group and channel 13 cover the same rectangle, so their union is no larger than
    // either.
    EXPECT_EQ(a.unitedRegion(ChannelSet(0x4 | (1u << 13))).boundingRect(), IRect(0, 0, 10, 10));
}
