/*
 * Checks a stack of ever smaller halved copies of a pixel plane, together with the dirty areas
 * that tell which parts of each level are stale. Most tests first ask for the coarsest level,
 * which brings the finer ones up to date on the way and gives a known clean start. They then
 * report a change through invalidate, in some cases after writing new samples straight into level
 * 0. What follows is compared either as dirty rectangles worked out by hand or as rebuilt samples
 * against halvedChannel.
 */
#include "storage/PlaneCache.h"

#include "storage/PixelFormat.h"

#include "PlaneTestUtil.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Orvik::DataStorage;
using namespace PlaneTestUtil;
using Orvik::IRect;
using Orvik::ISize;

namespace {

// Gray belongs to the colour group and alpha is tracked as an auxiliary channel, so this one
// format exercises both kinds of dirty record.
PixelFormat grayAlpha()
{
    PixelFormat f;
    f.append(kChGray, kTypeUInt8);
    f.append(kChAlpha, kTypeUInt8);
    f.update();
    return f;
}

// Alpha's region is the one auxiliary region looked at, which fits caches made with grayAlpha().
// For another auxiliary channel the channel set alone would have to tell.
bool allClean(const PlaneCache& c)
{
    for (int i = 0; i < c.levelCount(); ++i)
        if (!c.level(i).dirty().channels().isEmpty() || !c.level(i).dirty().colorRegion().isEmpty() ||
            !c.level(i).dirty().region(kChAlpha).isEmpty())
            return false;
    return true;
}

} // namespace

TEST(PlaneCache, Levels)
{
    const PlaneCache c(grayAlpha(), {1000, 600}, {}, 0);
    // Each side is halved and rounded up, so 125 x 75 gives 63 x 38. Halving ends at the first
    // level that fits in 64 x 64.
    const ISize sizes[] = {{1000, 600}, {500, 300}, {250, 150}, {125, 75}, {63, 38}};
    ASSERT_EQ(c.levelCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(c.level(i).plane().size(), sizes[i]);
        EXPECT_EQ(c.level(i).index(), i);
        // A new cache has both channels dirty on every level, so nothing counts as built before it
        // is asked for.
        EXPECT_EQ(c.level(i).dirty().channels(), ChannelSet((1u << kChGray) | (1u << kChAlpha)));
    }
    // With 256 as the last argument halving ends sooner: 1000 x 600, 500 x 300, and then 250 x 150
    // already fits.
    EXPECT_EQ(PlaneCache(grayAlpha(), {1000, 600}, {}, 256).levelCount(), 3);
    const PlaneCache empty(grayAlpha(), {0, 0}, {}, 0);
    ASSERT_EQ(empty.levelCount(), 1);
    EXPECT_EQ(empty.level(0).plane().size(), (ISize{64, 64}));

    // Copies keep working after the original is gone.
    PlaneCache copy;
    {
        PlaneCache original(grayAlpha(), {300, 200}, {}, 0);
        copy = original;
    }
    // Asking for the coarsest level makes the copy rebuild all its levels, which could not work if
    // one of them still drew on the destroyed original.
    copy.plane(copy.levelCount() - 1);
    EXPECT_TRUE(allClean(copy));
}

TEST(PlaneCache, InvalidationCascade)
{
    PlaneCache c(grayAlpha(), {1000, 600}, {}, 0);
    c.plane(c.levelCount() - 1);
    ASSERT_TRUE(allClean(c)); // level 0 cleaned through the recursion too

    c.invalidate(Region(IRect{10, 10, 20, 20}), ChannelSet(1u << kChAlpha), false);
    for (int i = 0; i < c.levelCount(); ++i) {
        // A dirty area grows to whole 64 x 64 tiles of level 0 and is then halved once per level.
        // The change at 10..20 lies in the first tile, so level 0 records 64 x 64, level 1 32 x 32
        // and level 4 just 4 x 4.
        const int e = 64 >> i;
        const Region& r = c.level(i).dirty().region(kChAlpha);
        ASSERT_EQ(r.rects().size(), 1u) << i;
        EXPECT_EQ(r.rects()[0], (IRect{0, 0, e, e})) << i;
        EXPECT_TRUE(c.level(i).dirty().colorRegion().isEmpty());
        EXPECT_EQ(c.level(i).dirty().channels(), ChannelSet(1u << kChAlpha));
    }
    // Already dirty on level 0: nothing changes further down.
    c.invalidate(Region(IRect{10, 10, 20, 20}), ChannelSet(1u << kChAlpha), false);
    for (int i = 0; i < c.levelCount(); ++i)
        EXPECT_EQ(c.level(i).dirty().region(kChAlpha).rects().size(), 1u) << i;

    // levelZeroDone: level 0 clean, the coarser levels record the area.
    c.invalidate(Region(IRect{100, 100, 300, 130}), ChannelSet(1u << kChGray), true);
    // The calls above left alpha dirty here, yet level 0 is expected to have no dirty channel at
    // all, although gray alone is passed this time.
    EXPECT_TRUE(c.level(0).dirty().channels().isEmpty());
    ASSERT_EQ(c.level(1).dirty().colorRegion().rects().size(), 1u);
    // On level 0, 100..300 widens to the tile edges 64..320 and 100..130 to 64..192. Halved, that
    // is 32..160 by 32..96.
    EXPECT_EQ(c.level(1).dirty().colorRegion().rects()[0], (IRect{32, 32, 160, 96}));
    EXPECT_TRUE(c.level(1).dirty().channels().contains(kChGray));

    // The per-group form.
    ChannelRegion area;
    area.add(ChannelSet(1u << kChAlpha), {500, 500, 510, 510});
    c.invalidate(area, false);
    // 500..510 lies in the tile 448..512, a quarter of which is 112..128 on level 2. The last
    // rectangle is read because level 2 has not been rebuilt since the earlier alpha change.
    EXPECT_EQ(c.level(0).dirty().region(kChAlpha).rects().back(), (IRect{448, 448, 512, 512}));
    EXPECT_EQ(c.level(2).dirty().region(kChAlpha).rects().back(), (IRect{112, 112, 128, 128}));
}

// Every auxiliary channel is tracked on its own, down to the coarsest level.
TEST(PlaneCache, EveryAuxiliaryChannelIsInvalidated)
{
    // The loop relies on the ids from kChAlpha to kChVMask being consecutive and all auxiliary. A
    // colour channel among them would be recorded in the shared colour region instead.
    for (int id = kChAlpha; id <= kChVMask; ++id) {
        SCOPED_TRACE(id);
        PixelFormat f;
        f.append(kChGray, kTypeUInt8);
        f.append(id, kTypeUInt8);
        f.update();
        PlaneCache c(f, {256, 256}, {}, 0);
        c.plane(c.levelCount() - 1);
        ASSERT_TRUE(c.level(1).dirty().channels().isEmpty());
        c.invalidate(Region(IRect{70, 70, 80, 80}), ChannelSet::of(id), false);
        for (int i = 0; i < c.levelCount(); ++i) {
            // 70..80 lies in the second tile both ways, so the area starts at e and not at 0:
            // 64..128, then 32..64, then 16..32.
            const int e = 64 >> i;
            const Region& r = c.level(i).dirty().region(id);
            ASSERT_EQ(r.rects().size(), 1u) << i;
            EXPECT_EQ(r.rects()[0], (IRect{e, e, 2 * e, 2 * e})) << i;
            EXPECT_EQ(c.level(i).dirty().channels(), ChannelSet::of(id)) << i;
        }
    }
}

// The colour channels share one dirty area: each of them is rebuilt before
// it is cleared, through the rectangle and the region forms alike.
TEST(PlaneCache, EveryColourChannelIsRebuilt)
{
    PixelFormat f;
    for (int id : {int(kChRed), int(kChGreen), int(kChBlue)})
        f.append(id, kTypeUInt8);
    f.update();
    const ChannelSet rgb((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue));
    PlaneCache c(f, {200, 130}, {}, 0);
    c.plane(c.levelCount() - 1);
    PixelPlane& l0 = c.level(0).plane();
    for (int id : rgb)
        fillPattern(*l0.getWritableChannel(id), id);
    // Level 0 already holds the new samples, so true leaves it clean and marks the coarser levels
    // alone.
    c.invalidate(Region(l0.rect()), rgb, true);
    const PixelPlane& l1 = c.plane(1);
    for (int id : rgb)
        EXPECT_EQ(read<std::uint8_t>(*l1.getChannel(id)), read<std::uint8_t>(halvedChannel(*l0.getChannel(id), true)))
            << id;

    for (int id : rgb) {
        // A different value per channel makes a mix-up between channels show.
        const std::uint8_t v = std::uint8_t(40 + id);
        l0.getWritableChannel(id)->fillRect({0, 0, 30, 20}, &v);
    }
    c.invalidate(Region(IRect{0, 0, 30, 20}), rgb, true);
    // The region is in the level's own coordinates: 30 x 20 on level 0 is 15 x 10 here. Whole
    // channels are compared next, so the samples outside it must have survived from the earlier
    // rebuild.
    c.level(1).update(Region(IRect{0, 0, 15, 10}), rgb);
    for (int id : rgb)
        EXPECT_EQ(read<std::uint8_t>(*c.level(1).plane().getChannel(id)),
                  read<std::uint8_t>(halvedChannel(*l0.getChannel(id), true)))
            << id;
}

// With two levels, the per-group form marks the colour area on the second
// level too, for the colour group as for an auxiliary channel.
TEST(PlaneCache, PerGroupInvalidationReachesASecondLevel)
{
    PlaneCache c(grayAlpha(), {128, 128}, {}, 0);
    ASSERT_EQ(c.levelCount(), 2);
    c.plane(1);
    ASSERT_TRUE(allClean(c));
    ChannelRegion area;
    area.add(ChannelSet((1u << kChGray) | (1u << kChAlpha)), {70, 10, 75, 20});
    c.invalidate(area, true);
    EXPECT_TRUE(c.level(0).dirty().channels().isEmpty());
    ASSERT_EQ(c.level(1).dirty().colorRegion().rects().size(), 1u);
    // 70..75 by 10..20 lies in the tile 64..128 by 0..64, which halves to this rectangle.
    EXPECT_EQ(c.level(1).dirty().colorRegion().rects()[0], (IRect{32, 0, 64, 32}));
    ASSERT_EQ(c.level(1).dirty().region(kChAlpha).rects().size(), 1u);
    EXPECT_EQ(c.level(1).dirty().region(kChAlpha).rects()[0], (IRect{32, 0, 64, 32}));
}

TEST(PlaneCache, RebuildEqualsReferenceHalving)
{
    for (bool palette : {false, true}) {
        PlaneCache c(grayAlpha(), {300, 200}, {}, 0);
        if (palette)
            for (int i = 0; i < c.levelCount(); ++i)
                c.level(i).plane().setPalette(PaletteRef::make());
        c.plane(c.levelCount() - 1);
        PixelPlane& l0 = c.level(0).plane();
        fillPattern(*l0.getWritableChannel(kChGray), kChGray);
        fillPattern(*l0.getWritableChannel(kChAlpha), kChAlpha);
        c.invalidate(Region(l0.rect()), ChannelSet((1u << kChGray) | (1u << kChAlpha)), true);
        const PixelPlane& l2 = c.plane(2);
        for (int id : {int(kChGray), int(kChAlpha)}) {
            // Two halvings lead from level 0 to level 2. With a palette on the levels the
            // reference is made with the helper's flag off, so the two runs cover both ways of
            // halving.
            const DataChannel ref = halvedChannel(halvedChannel(*l0.getChannel(id), !palette), !palette);
            EXPECT_EQ(read<std::uint8_t>(*l2.getChannel(id)), read<std::uint8_t>(ref)) << id << palette;
        }
        EXPECT_TRUE(c.level(1).dirty().channels().isEmpty());
        EXPECT_TRUE(c.level(2).dirty().channels().isEmpty());
        // A request rebuilds the level asked for and the finer ones it depends on; coarser levels
        // stay dirty until someone needs them.
        EXPECT_FALSE(c.level(3).dirty().channels().isEmpty());

        // A small change rebuilds only where asked.
        const std::uint8_t v = 9;
        l0.getWritableChannel(kChGray)->fillRect({0, 0, 10, 10}, &v);
        c.invalidate(Region(IRect{0, 0, 10, 10}), ChannelSet(1u << kChGray), true);
        // One tile of level 0 is 16 x 16 samples here, so this covers all that was marked. Level 1
        // is stale too and must be refreshed on the way, or old samples would be halved into level
        // 2.
        c.level(2).update(IRect{0, 0, 16, 16}, ChannelSet(1u << kChGray));
        const DataChannel ref = halvedChannel(halvedChannel(*l0.getChannel(kChGray), !palette), !palette);
        EXPECT_EQ(read<std::uint8_t>(*c.level(2).plane().getChannel(kChGray)), read<std::uint8_t>(ref));
    }
}

// A cache copied, moved or swapped rebuilds its coarser levels from its own
// level 0, never from the cache it came from, which goes on with pixels of
// its own: each side's levels come out of its own single value.
TEST(PlaneCache, CopiesMovesAndSwapsRebuildFromTheirOwnLevels)
{
    enum Form { CopyMade, CopyAssigned, MoveMade, MoveAssigned, Swapped };
    const auto make = [] { return PlaneCache(grayAlpha(), {200, 130}, {}, 0); };
    const auto paint = [](PlaneCache& c, std::uint8_t v) {
        PixelPlane& l0 = c.level(0).plane();
        l0.getWritableChannel(kChGray)->fillRect(l0.rect(), &v);
        c.invalidate(Region(l0.rect()), ChannelSet::of(kChGray), true);
    };
    // Takes a non-const cache because plane() rebuilds the stale levels before the check.
    const auto holds = [](PlaneCache& c, std::uint8_t v) {
        c.plane(c.levelCount() - 1);
        for (int i = 0; i < c.levelCount(); ++i) {
            std::uint8_t got = 0;
            if (!c.level(i).plane().getChannel(kChGray)->isUniform(&got) || got != v)
                return false;
        }
        return true;
    };
    for (const Form form : {CopyMade, CopyAssigned, MoveMade, MoveAssigned, Swapped}) {
        SCOPED_TRACE(int(form));
        // The levels are built before the copy, move or swap, so that finished levels change hands
        // and not just dirty ones.
        PlaneCache a = make();
        a.plane(a.levelCount() - 1);
        std::optional<PlaneCache> b;
        switch (form) {
        case CopyMade:
            b.emplace(a);
            break;
        case CopyAssigned:
            b.emplace();
            *b = a;
            break;
        case MoveMade:
            b.emplace(std::move(a));
            // The source is given a new cache after the move, as the checks below need both sides
            // to be usable.
            a = make();
            break;
        case MoveAssigned:
            b.emplace();
            *b = std::move(a);
            a = make();
            break;
        case Swapped:
            b.emplace(make());
            b->swap(a);
            break;
        }
        ASSERT_EQ(b->levelCount(), 3);
        // Both caches are painted before either is rebuilt. A level that still read from the other
        // cache would then come out with the wrong one of the two values.
        paint(a, 10);
        paint(*b, 200);
        EXPECT_TRUE(holds(*b, 200));
        EXPECT_TRUE(holds(a, 10));
    }
}
