/*
 * Checks the integer region, a list of disjoint rectangles with a bounding rectangle, along with
 * the per-channel regions and the splitting of an area at tile borders. Random changes run in step
 * with a bitmap that repeats them cell by cell; after each one the region is drawn into a second
 * bitmap and compared, and its rectangles are checked for emptiness, overlap and matching bounds.
 * The table cases go further and fix the exact rectangles and their order, which a bitmap cannot
 * show.
 */
#include "storage/Region.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace Orvik::DataStorage;
using Orvik::IPoint;
using Orvik::IRect;

namespace {

// A bitmap of a small grid, the oracle of the region operations.
struct Bitmap {
    static constexpr int N = 32;
    // Added to a coordinate to get its index. set() has no range check, so rectangles must stay
    // inside the grid; those of randomRect end at 16 + 1 + 5 = 22 at most.
    static constexpr int O = 4; // grid spans -4 .. 27
    bool bits[N][N] = {};
    void set(const IRect& r, bool v)
    {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                bits[y + O][x + O] = v;
    }
    // Walks the grid instead of the rectangle, so a clip reaching outside the grid does no harm.
    void clip(const IRect& r)
    {
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x)
                if (!(x - O >= r.left && x - O < r.right && y - O >= r.top && y - O < r.bottom))
                    bits[y][x] = false;
    }
};

Bitmap rasterise(const Region& reg)
{
    Bitmap b;
    for (const IRect& r : reg.rects())
        b.set(r, true);
    return b;
}

// Holds after any operation: no empty rectangle, no two that overlap, and bounds equal to the
// union of the list, which for an empty list is the default rectangle.
void expectValid(Region& reg)
{
    const auto& rs = reg.rects();
    IRect bounds;
    for (std::size_t i = 0; i < rs.size(); ++i) {
        EXPECT_FALSE(rs[i].isEmpty());
        bounds |= rs[i];
        for (std::size_t j = i + 1; j < rs.size(); ++j)
            EXPECT_FALSE(rs[i].intersects(rs[j]));
    }
    EXPECT_EQ(reg.boundingRect(), bounds);
}

bool same(const Bitmap& a, const Bitmap& b)
{
    for (int y = 0; y < Bitmap::N; ++y)
        for (int x = 0; x < Bitmap::N; ++x)
            if (a.bits[y][x] != b.bits[y][x])
                return false;
    return true;
}

IRect randomRect(std::mt19937& rng)
{
    std::uniform_int_distribution<int> d(0, 16);
    // Both the declarators here and the braced values below are evaluated left to right, so the
    // draws keep their order. Sides are 1 to 6 long, so the result is not empty.
    int l = d(rng), t = d(rng);
    return {l, t, l + 1 + d(rng) / 3, t + 1 + d(rng) / 3};
}

} // namespace

TEST(Region, OperationsAgainstBitmapOracle)
{
    // The fixed seed repeats the same sequence on each run, so the round and step printed by a
    // failure can be reached again.
    std::mt19937 rng(1234);
    for (int round = 0; round < 300; ++round) {
        Region reg;
        Bitmap oracle;
        for (int step = 0; step < 12; ++step) {
            const IRect r = randomRect(rng);
            switch (rng() % 5) {
            case 0:
            case 1:
                reg.add(r);
                oracle.set(r, true);
                break;
            case 2:
                reg.subtract(r);
                oracle.set(r, false);
                break;
            case 3: {
                // The two rectangles may overlap. The oracle takes the pieces that `other` holds,
                // so it also relies on add(), which the first two cases compare directly.
                Region other(r);
                other.add(randomRect(rng));
                for (const IRect& o : other.rects())
                    oracle.set(o, true);
                reg.unite(other);
                break;
            }
            case 4: {
                Region other(r);
                for (const IRect& o : other.rects())
                    oracle.set(o, false);
                reg.subtract(other);
                break;
            }
            }
            // Stops at the first difference, since every later step would build on the wrong
            // region.
            ASSERT_TRUE(same(rasterise(reg), oracle)) << "round " << round << " step " << step;
            expectValid(reg);
        }
        const IRect k = randomRect(rng);
        reg.clip(k);
        oracle.clip(k);
        ASSERT_TRUE(same(rasterise(reg), oracle));
        expectValid(reg);
    }
}

TEST(Region, AddAnswersChangeAndMergesNeighbours)
{
    Region r;
    EXPECT_TRUE(r.add({0, 0, 10, 10}));
    EXPECT_FALSE(r.add({2, 2, 5, 5}));
    EXPECT_FALSE(r.add({}));
    EXPECT_TRUE(r.add({10, 0, 20, 10})); // same rows, touching: merged
    ASSERT_EQ(r.rects().size(), 1u);
    EXPECT_EQ(r.rects()[0], IRect(0, 0, 20, 10));
    EXPECT_FALSE(r.add({0, 0, 20, 10})); // already present
    EXPECT_TRUE(r.add({-10, 0, 0, 10})); // a left-hand neighbour merges too
    EXPECT_EQ(r.rects(), (std::vector<IRect>{{-10, 0, 20, 10}}));
    // The argument is the region itself, so nothing can be new and its own list must survive the
    // call.
    EXPECT_FALSE(r.unite(r));

    // Overlapping: only the pieces outside are added, and that is growth.
    Region o(IRect{0, 0, 10, 10});
    // The parts outside are a 5 by 10 strip on the right and a 5 by 5 square below, the two added
    // to `expect`.
    EXPECT_TRUE(o.add({5, 5, 15, 15}));
    Region expect(IRect{0, 0, 10, 10});
    expect.add({10, 5, 15, 15});
    expect.add({5, 10, 10, 15});
    EXPECT_TRUE(sameArea(o, expect));
    expectValid(o);
}

TEST(Region, ClipMergesHalvesAndEmptyClipEmpties)
{
    Region r(IRect{0, 0, 64, 64});
    r.add({64, 0, 128, 64});
    // Lies wholly below the clip that follows, so it has to vanish from the result.
    r.add({0, 100, 10, 110});
    Region copy = r;
    r.clip({32, 0, 96, 64});
    ASSERT_EQ(r.rects().size(), 1u);
    EXPECT_EQ(r.rects()[0], IRect(32, 0, 96, 64));
    copy.clip({5, 5, 5, 5});
    EXPECT_TRUE(copy.isEmpty());
    EXPECT_EQ(copy.boundingRect(), IRect());
}

TEST(Region, AdjustMovesOuterEdges)
{
    Region grow(IRect{0, 0, 10, 10});
    grow.add({20, 0, 30, 10});
    Region shrink = grow;
    // All edges move outwards. The gap from 10 to 20 narrows to 12 to 18, so the two stay apart.
    grow.adjust(-2, -2, 2, 2);
    EXPECT_EQ(grow.rects(), (std::vector<IRect>{{-2, -2, 12, 12}, {18, -2, 32, 12}}));
    // Shrinking moves only edges on the region's outline: the inner edges at x 10 and 20 stay,
    // while 0 becomes 2 and 30 becomes 28.
    shrink.adjust(2, 2, -2, -2);
    EXPECT_EQ(shrink.rects(), (std::vector<IRect>{{2, 2, 10, 8}, {20, 2, 28, 8}}));
    Region one(IRect{0, 0, 10, 10});
    // Equal deltas on opposite sides shift a single rectangle without resizing it.
    one.adjust(1, 1, 1, 1);
    EXPECT_EQ(one.boundingRect(), IRect(1, 1, 11, 11));

    // One edge of several rectangles: only that side moves.
    Region right(IRect{0, 0, 10, 10});
    right.add({20, 0, 30, 10});
    right.adjust(0, 0, -2, 0);
    EXPECT_EQ(right.rects(), (std::vector<IRect>{{0, 0, 10, 10}, {20, 0, 28, 10}}));

    // One edge grown: every rectangle's edge on that side moves.
    struct Grow {
        IRect delta;
        std::vector<IRect> want;
    };
    // The left edge at 20 moves to 17 along with the one at 0, unlike when shrinking, where inner
    // edges stay.
    const Grow grown[] = {{{-3, 0, 0, 0}, {{-3, 0, 10, 10}, {17, 0, 30, 10}}},
                          {{0, -3, 0, 0}, {{0, -3, 10, 10}, {20, -3, 30, 10}}},
                          {{0, 0, 3, 0}, {{0, 0, 13, 10}, {20, 0, 33, 10}}},
                          {{0, 0, 0, 3}, {{0, 0, 10, 13}, {20, 0, 30, 13}}}};
    for (const Grow& g : grown) {
        Region two(IRect{0, 0, 10, 10});
        two.add({20, 0, 30, 10});
        two.adjust(g.delta.left, g.delta.top, g.delta.right, g.delta.bottom);
        EXPECT_EQ(two.rects(), g.want) << g.delta.left << ' ' << g.delta.top << ' ' << g.delta.right << ' '
                                       << g.delta.bottom;
    }

    // Moved past its opposite edge, a single rectangle leaves nothing behind.
    for (const IRect& delta : {IRect{11, 0, 0, 0}, IRect{0, 0, -10, 0}, IRect{0, 5, 0, -5}}) {
        Region gone(IRect{0, 0, 10, 10});
        // The three deltas give a left edge of 11 past the right one at 10, a width of 0, and a
        // height of 0 at y 5.
        gone.adjust(delta.left, delta.top, delta.right, delta.bottom);
        EXPECT_TRUE(gone.isEmpty()) << delta.left << ' ' << delta.top << ' ' << delta.right << ' ' << delta.bottom;
        EXPECT_EQ(gone.boundingRect(), IRect());
        // A leftover empty rectangle or stale bounds would show up next to the newly added one.
        EXPECT_TRUE(gone.add({50, 50, 60, 60}));
        EXPECT_EQ(gone.rects(), (std::vector<IRect>{{50, 50, 60, 60}}));
    }
}

TEST(Region, SnapToTiles)
{
    Region r(IRect{10, 10, 20, 20});
    r.add({70, 5, 80, 6});
    // The rectangles grow to the tiles 0 to 64 and 64 to 128, which then share an edge and merge.
    r.snap(64, false);
    EXPECT_EQ(r.rects(), (std::vector<IRect>{{0, 0, 128, 64}}));
    Region c(IRect{10, 10, 20, 20});
    // With the flag set, this rectangle keeps its edges instead of growing to the tile around it.
    c.snap(64, true);
    EXPECT_EQ(c.rects(), (std::vector<IRect>{{10, 10, 20, 20}}));
    // Edges already on the grid stay where they are.
    Region on(IRect{64, 10, 128, 64});
    // Only the top moves, from 10 to 0. An exclusive edge at 128 or 64 must not be pushed on to
    // the next tile.
    on.snap(64, false);
    EXPECT_EQ(on.rects(), (std::vector<IRect>{{64, 0, 128, 64}}));
}

TEST(Region, SubtractRegion)
{
    Region r(IRect{0, 0, 10, 10});
    EXPECT_FALSE(r.subtract(Region()));
    // The argument is the region being changed, so its list must not be lost halfway through the
    // walk.
    EXPECT_TRUE(r.subtract(r));
    EXPECT_TRUE(r.isEmpty());
    EXPECT_EQ(r.boundingRect(), IRect());
    // set() replaces the content, and an empty rectangle given to it empties the region.
    r.set({0, 0, 10, 10});
    Region hole(IRect{2, 2, 4, 4});
    EXPECT_TRUE(r.subtract(hole));
    Region expect(IRect{0, 0, 10, 10});
    expect.subtract(IRect{2, 2, 4, 4});
    EXPECT_TRUE(sameArea(r, expect));
    r.set({});
    EXPECT_TRUE(r.isEmpty());
}

TEST(ChannelRegion, GroupsAndSet)
{
    ChannelRegion cr;
    // Channels are passed as bits, one per id. With no bit set nothing is added, even though the
    // rectangle has an area.
    EXPECT_FALSE(cr.add(0, {0, 0, 5, 5}));
    EXPECT_TRUE(cr.add((1u << 13) | (1u << 14), {0, 0, 5, 5}));
    EXPECT_TRUE(cr.colorRegion().isEmpty());
    EXPECT_FALSE(cr.region(13).isEmpty());
    EXPECT_FALSE(cr.region(14).isEmpty());
    EXPECT_TRUE(cr.region(15).isEmpty());
    // An id without a group reads as an empty region, whereas mutableRegion answers null for it,
    // so callers that write must check.
    EXPECT_TRUE(cr.region(20).isEmpty());
    EXPECT_TRUE(cr.add(1u << 2, {0, 0, 5, 5}));
    EXPECT_FALSE(cr.region(3).isEmpty()); // whole colour group
    // The addresses are compared: colour ids share one region object, so a change made through one
    // id shows under all of them.
    EXPECT_EQ(&cr.region(12), &cr.colorRegion());
    EXPECT_EQ(cr.mutableRegion(12), &cr.colorRegion());
    EXPECT_EQ(cr.mutableRegion(18), nullptr);
    // The group ranges at their ends: 1..12 colour, 13..17 their own, else none.
    const struct {
        int id;
        const Region* group;
    } ends[] = {{0, nullptr},         {1, &cr.colorRegion()}, {12, &cr.colorRegion()},
                {13, &cr.region(13)}, {17, &cr.region(17)},   {18, nullptr}};
    for (const auto& e : ends) {
        EXPECT_EQ(cr.mutableRegion(e.id), e.group) << e.id;
        if (e.group)
            EXPECT_EQ(&cr.region(e.id), e.group) << e.id;
        else
            EXPECT_TRUE(cr.region(e.id).isEmpty()) << e.id;
    }
    EXPECT_NE(&cr.region(13), &cr.region(17));

    ChannelRegion s;
    s.set((1u << 2) | (1u << 3) | (1u << 13), {0, 0, 8, 8});
    s.set(1u << 1, {}); // id 1 is not in channels: nothing
    EXPECT_EQ(s.channels(), ChannelSet((1u << 2) | (1u << 3) | (1u << 13)));
    // Clearing one colour id clears the shared region, so id 3 leaves the set as well and only 13
    // remains.
    s.set(1u << 2, {});
    EXPECT_EQ(s.channels(), ChannelSet(1u << 13));
    EXPECT_TRUE(s.colorRegion().isEmpty());
    EXPECT_FALSE(s.region(13).isEmpty());
    ChannelRegion aux = s;
    aux.set(1u << 13, {}); // an auxiliary id is cleared as the colour group is
    EXPECT_EQ(aux.channels(), ChannelSet(0));
    EXPECT_TRUE(aux.region(13).isEmpty());
    s.clear();
    EXPECT_EQ(s.channels(), ChannelSet(0));
    EXPECT_TRUE(s.region(13).isEmpty());
}

TEST(SplitAtSourceTiles, PiecesLieInOneTileOfEachSourceAndCoverTheArea)
{
    const IRect big{-1000, -1000, 1000, 1000};
    std::vector<IRect> out;
    // The first origin shifts the area by 32 in its source, so that source's tile border at 64
    // falls on x 32 here. The second origin is 0 and adds no cut inside the area.
    splitAtSourceTiles({0, 0, 64, 64}, out, big, big, big, {32, 0}, {0, 0});
    EXPECT_EQ(out, (std::vector<IRect>{{0, 0, 32, 64}, {32, 0, 64, 64}}));

    std::mt19937 rng(7);
    std::uniform_int_distribution<int> d(-80, 80);
    for (int round = 0; round < 200; ++round) {
        const IPoint o1{d(rng), d(rng)}, o2{d(rng), d(rng)};
        const IRect b1{d(rng) - 100, d(rng) - 100, d(rng) + 120, d(rng) + 120};
        const IRect b2{d(rng) - 100, d(rng) - 100, d(rng) + 120, d(rng) + 120};
        // The left edge can reach 40 while the right one can be as low as 24, so some rounds start
        // from an empty or inverted rectangle and expect an area of 0.
        const IRect r{d(rng) / 2, d(rng) / 2, d(rng) / 2 + 64, d(rng) / 2 + 64};
        const IRect clip{-60, -60, 60, 60};
        out.clear();
        splitAtSourceTiles(r, out, clip, b1, b2, o1, o2);
        long area = 0;
        for (const IRect& p : out) {
            // Empty pieces are allowed in the output. They add no area, and the tile check below
            // would fail on them.
            if (p.isEmpty())
                continue;
            area += long(p.width()) * p.height();
            // Moved into the source, the first and last pixel must share a tile of 64. The right
            // edge is exclusive, hence the -1; the shift rounds negative positions down, so -1
            // belongs to tile -1, not 0.
            EXPECT_EQ((p.left + o1.x) >> 6, (p.right - 1 + o1.x) >> 6);
            EXPECT_EQ((p.top + o1.y) >> 6, (p.bottom - 1 + o1.y) >> 6);
            EXPECT_EQ((p.left + o2.x) >> 6, (p.right - 1 + o2.x) >> 6);
            EXPECT_EQ((p.top + o2.y) >> 6, (p.bottom - 1 + o2.y) >> 6);
        }
        // The source bounds are given in source coordinates, so they are moved back by their
        // origins before being cut with the destination area.
        IRect expect = IRect::intersected(r, clip);
        expect = IRect::intersected(expect, b1.translated(-o1.x, -o1.y));
        expect = IRect::intersected(expect, b2.translated(-o2.x, -o2.y));
        const long want = expect.isEmpty() ? 0 : long(expect.width()) * expect.height();
        EXPECT_EQ(area, want) << round;
    }
}

TEST(Region, AddKeepsDocumentedPiecesAndOrder)
{
    using Rects = std::vector<IRect>;
    struct Case {
        const char* name;
        Rects start;
        IRect added;
        bool changed;
        Rects expect;
    };
    // An existing rectangle is kept whole and the new one is cut around it: the 10 by 10 square
    // loses the 5 by 5 corner at (5, 5) and leaves the top strip, then the left part below it.
    // Rectangles that get covered are removed, and the new one goes to the end.
    const Case cases[] = {
        {"empty rectangle", {{0, 0, 10, 10}}, {3, 3, 3, 8}, false, {{0, 0, 10, 10}}},
        {"inside an existing one", {{0, 0, 10, 10}}, {2, 2, 8, 8}, false, {{0, 0, 10, 10}}},
        {"into an empty region", {}, {1, 2, 3, 4}, true, {{1, 2, 3, 4}}},
        {"side by side merges", {{0, 0, 10, 10}}, {10, 0, 20, 10}, true, {{0, 0, 20, 10}}},
        {"below merges", {{0, 0, 20, 10}}, {0, 10, 20, 20}, true, {{0, 0, 20, 20}}},
        {"overlap keeps the outside parts",
         {{5, 5, 15, 15}},
         {0, 0, 10, 10},
         true,
         {{5, 5, 15, 15}, {0, 0, 10, 5}, {0, 5, 5, 10}}},
        {"covering replaces", {{2, 2, 4, 4}, {30, 30, 40, 40}}, {0, 0, 10, 10}, true,
         {{30, 30, 40, 40}, {0, 0, 10, 10}}},
        {"corner touch stays apart", {{0, 0, 10, 10}}, {10, 10, 20, 20}, true,
         {{0, 0, 10, 10}, {10, 10, 20, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Region r;
        for (const IRect& s : c.start)
            r.add(s);
        EXPECT_EQ(r.add(c.added), c.changed);
        // Compares the lists themselves, so the same area in other pieces or another order fails.
        EXPECT_EQ(r.rects(), c.expect);
        expectValid(r);
    }

    // Into an empty region the bounds are set at once, not recomputed.
    Region fresh;
    fresh.add({1, 2, 3, 4});
    EXPECT_EQ(static_cast<const Region&>(fresh).boundingRect(), IRect(1, 2, 3, 4));
}

TEST(Region, SubtractKeepsDocumentedPiecesAndOrder)
{
    using Rects = std::vector<IRect>;
    struct Case {
        const char* name;
        Rects start;
        IRect cut;
        bool changed;
        Rects expect;
    };
    // A hole leaves the full-width strip above, the parts left and right of it, then the
    // full-width strip below. With two rectangles hit, each one's first remaining part stands in
    // its place; the second's other part, {20, 5, 30, 10}, is appended before the first's, {0, 5,
    // 10, 10}.
    const Case cases[] = {
        {"covering empties", {{10, 10, 20, 20}}, {0, 0, 100, 100}, true, {}},
        {"touching is no change", {{10, 10, 20, 20}}, {20, 10, 30, 20}, false, {{10, 10, 20, 20}}},
        {"empty cut", {{10, 10, 20, 20}}, {12, 12, 12, 15}, false, {{10, 10, 20, 20}}},
        {"empty region", {}, {0, 0, 5, 5}, false, {}},
        {"hole",
         {{0, 0, 20, 20}},
         {5, 5, 15, 15},
         true,
         {{0, 0, 20, 5}, {0, 5, 5, 15}, {15, 5, 20, 15}, {0, 15, 20, 20}}},
        {"last first, parts appended",
         {{0, 0, 10, 10}, {20, 0, 30, 10}},
         {5, 0, 25, 5},
         true,
         {{0, 0, 5, 5}, {25, 0, 30, 5}, {20, 5, 30, 10}, {0, 5, 10, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Region r;
        for (const IRect& s : c.start)
            r.add(s);
        EXPECT_EQ(r.subtract(c.cut), c.changed);
        EXPECT_EQ(r.rects(), c.expect);
        expectValid(r);
    }
}

TEST(Region, UniteCopiesIntoEmptyAndAddsInOrder)
{
    Region self(IRect{0, 0, 10, 10});
    EXPECT_FALSE(self.unite(self));
    EXPECT_EQ(self.rects(), (std::vector<IRect>{{0, 0, 10, 10}}));
    EXPECT_FALSE(self.unite(Region()));

    Region other(IRect{0, 0, 10, 10});
    other.add({20, 0, 30, 10});
    Region empty;
    EXPECT_TRUE(empty.unite(other));
    EXPECT_EQ(empty.rects(), other.rects());
    EXPECT_EQ(empty.boundingRect(), IRect(0, 0, 30, 10));

    // Nothing new: no change; one new rectangle: a change.
    EXPECT_FALSE(empty.unite(Region(IRect{2, 2, 8, 8})));
    Region more(IRect{0, 0, 10, 10});
    more.add({10, 0, 20, 10});
    // `more` is already the single rectangle 0 to 20. Only its part from 10 to 20 is new, and
    // filling that gap lets all three merge into one.
    EXPECT_TRUE(empty.unite(more));
    EXPECT_EQ(empty.rects(), (std::vector<IRect>{{0, 0, 30, 10}}));

    Region emptied(IRect{0, 0, 10, 10});
    emptied.subtract(IRect{0, 0, 10, 10});
    // Cutting away the last rectangle has to reset the bounds too, not just the list.
    EXPECT_EQ(emptied.boundingRect(), IRect());
}
