/*
 * Exercises a list of plane levels, each about half the size of the one before, that records per
 * channel which areas are dirty. Building a list marks its levels wholly dirty, so tests of
 * marking call clearDirty() first. A rectangle added in full-size coordinates is then widened to a
 * grid, clipped and recorded on each level at that level's scale. Other tests cover picking a
 * level for a scale, comparing and copying lists, and when PlaneCache keeps, re-tags or rebuilds
 * its levels.
 */
#include "storage/PlaneCache.h"
#include "storage/PlaneRegionList.h"

#include <gtest/gtest.h>

using namespace Orvik::DataStorage;
using Orvik::IRect;
using Orvik::ISize;

namespace {

// Bits 2 to 4 plus bit 13. The tests read bit 13 back through region(13), and the low bits through
// colorRegion().
const ChannelSet kRgbA(0x1C | (1u << 13));

PlaneRegionList prlBuilt(ISize size, int minSide)
{
    return PlaneRegionList(kRgbA, kTypeUInt8, size, {}, minSide);
}

} // namespace

TEST(PlaneRegionList, LevelCountsAndSizes)
{
    // Widths halve with rounding up, so 125 gives 63. In these cases the list ends at the first
    // width not above the minimum: 1000 is still halved for 512, but 500 is not. A minimum of -1
    // gives the same levels as 64, and an empty size still yields one level, 64 wide.
    struct Case {
        ISize size;
        int minSide;
        std::vector<int> widths;
    } cases[] = {
        {{4000, 3000}, 512, {4000, 2000, 1000, 500}},
        {{4000, 3000}, 64, {4000, 2000, 1000, 500, 250, 125, 63}},
        {{4000, 3000}, -1, {4000, 2000, 1000, 500, 250, 125, 63}},
        {{300, 300}, 64, {300, 150, 75, 38}},
        {{300, 300}, 512, {300}},
        {{0, 0}, 512, {64}},
        {{1, 1}, 64, {1}},
    };
    for (const Case& c : cases) {
        const PlaneRegionList l = prlBuilt(c.size, c.minSide);
        ASSERT_EQ(l.levelCount(), int(c.widths.size())) << c.size.width << " min " << c.minSide;
        // The minimum is reported as it was passed, so -1 stays -1 although the levels match those
        // for 64.
        EXPECT_EQ(l.minLevelSide(), c.minSide);
        for (int i = 0; i < l.levelCount(); ++i) {
            EXPECT_EQ(l.level(i).plane.width(), c.widths[std::size_t(i)]);
            EXPECT_EQ(l.level(i).index(), i);
            // Freshly built levels are wholly dirty for the channels they hold.
            EXPECT_EQ(l.level(i).dirty.channels(), kRgbA);
            EXPECT_EQ(l.level(i).dirty.region(13).boundingRect(), l.level(i).plane.rect());
        }
    }
    PlaneRegionList empty;
    EXPECT_EQ(empty.minLevelSide(), -1);
    EXPECT_EQ(empty.levelCount(), 0);
}

TEST(PlaneRegionList, AddDirtyRectSpreadsOverTheLevels)
{
    PlaneRegionList l = prlBuilt({300, 300}, 64);
    l.clearDirty();
    l.addDirtyRect({290, 10, 291, 11}, ChannelSet(1u << 13));
    // The single pixel at (290,10) grows to its 64-pixel cell, 256 to 320, and is clipped to the
    // plane at 300. Each further level halves the edges, rounding the far ones up: 300, 150, 75,
    // then 37.5 becomes 38.
    const IRect want[] = {{256, 0, 300, 64}, {128, 0, 150, 32}, {64, 0, 75, 16}, {32, 0, 38, 8}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(l.level(i).dirty.channels(), ChannelSet(1u << 13));
        ASSERT_EQ(l.level(i).dirty.region(13).rects().size(), 1u);
        EXPECT_EQ(l.level(i).dirty.region(13).rects()[0], want[i]) << "level " << i;
        EXPECT_TRUE(l.level(i).dirty.colorRegion().isEmpty());
    }

    // The region and record forms give the same areas.
    PlaneRegionList r = prlBuilt({300, 300}, 64), c = prlBuilt({300, 300}, 64);
    r.clearDirty();
    c.clearDirty();
    r.addDirtyRegion(Region(IRect{290, 10, 291, 11}), ChannelSet(1u << 13));
    c.addDirty(ChannelRegion(Region(IRect{290, 10, 291, 11}), ChannelSet(1u << 13)));
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(sameArea(r.level(i).dirty.region(13), Region(want[i])));
        EXPECT_TRUE(sameArea(c.level(i).dirty.region(13), Region(want[i])));
    }

    // An odd height: the coarser levels round the bottom up as they do the right.
    PlaneRegionList odd = prlBuilt({300, 301}, 64);
    odd.clearDirty();
    odd.addDirtyRect({10, 290, 11, 291}, ChannelSet(1u << 13));
    // The cell's bottom is clipped to 301, and halving with rounding up gives 151, 76 and 38.
    const IRect wantOdd[] = {{0, 256, 64, 301}, {0, 128, 32, 151}, {0, 64, 16, 76}, {0, 32, 8, 38}};
    ASSERT_EQ(odd.levelCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(sameArea(odd.level(i).dirty.region(13), Region(wantOdd[i]))) << "level " << i;

    // A record's region for a channel it does not hold marks no level.
    PlaneRegionList stale = prlBuilt({300, 300}, 64);
    stale.clearDirty();
    ChannelRegion rec(Region(IRect{0, 0, 10, 10}), ChannelSet((1u << 13) | (1u << 14)));
    rec.setChannels(ChannelSet(1u << 13));
    stale.addDirty(rec);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(stale.level(i).dirty.channels(), ChannelSet(1u << 13)) << "level " << i;

    // Nothing for no channels, no area or no levels.
    l.clearDirty();
    l.addDirtyRect({0, 0, 10, 10}, ChannelSet(0));
    l.addDirtyRect({}, kRgbA);
    // This rectangle has an area but lies wholly outside the 300x300 plane.
    l.addDirtyRect({400, 400, 500, 500}, kRgbA);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(l.level(i).dirty.isEmpty());
    PlaneRegionList none;
    none.addDirtyRect({0, 0, 10, 10}, kRgbA);
    none.addDirty(ChannelRegion(Region(IRect{0, 0, 10, 10}), kRgbA));
    EXPECT_EQ(none.levelCount(), 0);
}

// A region fragmenting to 100 rectangles is re-snapped at twice the
// granularity; the next change with fewer rectangles relaxes it again.
TEST(PlaneRegionList, GranularityCoarsensAndRelaxes)
{
    PlaneRegionList l = prlBuilt({2560, 2560}, 64);
    l.clearDirty();
    const ChannelSet red(0x4);
    // The dirty pixels are 192 apart, three cells of 64, so the snapped cells never touch and
    // cannot merge. The hundredth one brings the region to 100 rectangles and triggers the coarser
    // grid.
    for (int j = 0; j < 10; ++j)
        for (int i = 0; i < 10; ++i)
            l.addDirtyRect({i * 192, j * 192, i * 192 + 1, j * 192 + 1}, red);
    PlaneRegionList::Level& l0 = l.level(0);
    // Granularity is kept per slot: slot 5 follows the colour channels here and slot 0 follows
    // channel 13, so one can coarsen while the other stays at 64.
    EXPECT_EQ(l0.granularity[5], 128);
    EXPECT_LT(l0.dirty.colorRegion().rects().size(), 100u);
    for (const IRect& r : l0.dirty.colorRegion().rects())
        EXPECT_TRUE(r.left % 128 == 0 && r.top % 128 == 0) << r.left << "," << r.top;
    const Region before = l0.dirty.colorRegion();
    l.addDirtyRect({2400, 2400, 2401, 2401}, red);
    EXPECT_EQ(l0.granularity[5], 64);
    Region now = before;
    // Pixel 2400 lies in the 64-pixel cell starting at 2368; on the 128 grid it would start at
    // 2304. The areas already widened stay as they are, so the expected region is the old one plus
    // this cell.
    now.add({2368, 2368, 2432, 2432});
    EXPECT_TRUE(sameArea(l0.dirty.colorRegion(), now));
    EXPECT_EQ(l0.granularity[0], 64); // channel 13 untouched
}

TEST(PlaneRegionList, LevelForScale)
{
    const PlaneRegionList l = prlBuilt({4000, 3000}, 64);
    // The chosen level is returned and the scale still to be applied is written back. For 0.3,
    // level 1 leaves 0.6, while level 2 would need enlarging by 1.2. A scale a hair above one half
    // still takes level 1, and very small scales stop at the last level, where 0.001 times 64
    // leaves 0.064.
    struct Case {
        double scale;
        int level;
        double factor;
    } cases[] = {{1.0, 0, 1.0},    {2.0, 0, 2.0}, {0.3, 1, 0.6}, {0.25, 2, 1.0}, {0.5000001, 1, 1.0000002},
                 {0.001, 6, 0.064}, {1.0 / 128, 6, 0.5}};
    for (const Case& c : cases) {
        double s = c.scale;
        EXPECT_EQ(l.levelForScale(s), c.level) << c.scale;
        EXPECT_NEAR(s, c.factor, 1e-9) << c.scale;
    }
    double s = 0.3;
    // Without levels the answer is 0 and the scale is left alone.
    EXPECT_EQ(PlaneRegionList().levelForScale(s), 0);
    EXPECT_EQ(s, 0.3);
}

TEST(PlaneRegionList, CompareCopyAndProfile)
{
    PlaneRegionList l = prlBuilt({300, 200}, 512);
    const PixelFormat f(kRgbA, kTypeUInt8);
    EXPECT_EQ(l.compare(f, {300, 200}, {}), 0);
    EXPECT_EQ(l.compare(f, {301, 200}, {}), 1);
    EXPECT_EQ(l.compare(PixelFormat(ChannelSet(0x1C), kTypeUInt8), {300, 200}, {}), 1);
    // An empty list matches nothing, not even a size of zero.
    EXPECT_EQ(PlaneRegionList().compare(f, {0, 0}, {}), 1);
    EXPECT_EQ(l.getPixelFormat(ChannelSet(1u << 13)), PixelFormat(ChannelSet(1u << 13), kTypeUInt8));
    EXPECT_EQ(PlaneRegionList().getProfile().get(), nullptr);

    // Copies and swaps keep every level pointing at the list that holds it.
    PlaneRegionList copy(l), other;
    EXPECT_EQ(copy.level(0).owner(), &copy);
    other.swap(copy);
    EXPECT_EQ(other.level(0).owner(), &other);
    PlaneRegionList assigned;
    assigned = other;
    EXPECT_EQ(assigned.level(0).owner(), &assigned);

    l.clearDirty();
    l.setAllDirty(ChannelSet(1u << 13));
    EXPECT_EQ(l.level(0).dirty.channels(), ChannelSet(1u << 13));
    // The list was built with an empty profile too, yet setting one marks all its channels dirty
    // again, not just the one marked above.
    l.setProfile({});
    EXPECT_EQ(l.level(0).dirty.channels(), kRgbA);
    l.clear();
    EXPECT_EQ(l.levelCount(), 0);
}

namespace {

class PrlTestProfile : public ColorProfileHandle {
public:
    std::uint32_t colorSpaceSignature() const override { return 0x52474220; } // 'RGB '
};

} // namespace

// The cache is kept when it fits, re-tagged for another profile, rebuilt otherwise.
TEST(PlaneRegionList, PlaneCacheEnsure)
{
    const PixelFormat f(kRgbA, kTypeUInt8);
    PlaneCache c;
    // The result tells what was done: 1 for rebuilt, 0 for kept and -1 for a changed profile only.
    // Rebuilding would replace the channels, so the kept pointer shows that the pixels survived.
    EXPECT_EQ(c.ensure(f, {600, 600}, {}, 512), 1);
    EXPECT_EQ(c.levelCount(), 2);
    c.level(0).plane().getWritableChannel(13)->fillRectMax({0, 0, 64, 64});
    const DataChannel* kept = c.level(0).plane().getChannel(13);
    EXPECT_EQ(c.ensure(f, {600, 600}, {}, 512), 0);
    EXPECT_EQ(c.level(0).plane().getChannel(13), kept);
    const ProfileRef p(new PrlTestProfile);
    EXPECT_EQ(c.ensure(f, {600, 600}, p, 512), -1);
    EXPECT_EQ(c.level(0).plane().profile().get(), p.get());
    EXPECT_EQ(c.level(0).plane().getChannel(13), kept);
    // One pixel more in width is enough to rebuild, and so is a smaller channel set at the same
    // size.
    EXPECT_EQ(c.ensure(f, {601, 600}, p, 512), 1);
    EXPECT_EQ(c.ensure(PixelFormat(ChannelSet(1u << 13), kTypeUInt8), {601, 600}, p, 512), 1);
}
