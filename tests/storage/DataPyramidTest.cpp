/*
 * Checks DataPyramid, a stack of pixel levels in which each coarser level halves the one before
 * it, tracked in 64x64 tiles. The pixel tests fill a level from a plane or through copyData and
 * fill, read the same or another level, and compare with a reference made by halving or by
 * dividing coordinates by two. Others watch the bookkeeping: a level's dirty region and validity
 * masks, which reads bring up to date, and the pyramid's pending region, which flushUpdates
 * announces and empties. Order matters there, since an earlier read or flush sets the clean state
 * against which a new mark shows.
 */
#include "storage/DataPyramid.h"

#include "storage/PixelPlane.h"

#include "PlaneTestUtil.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

using namespace Orvik::DataStorage;
using namespace PlaneTestUtil;
using Orvik::IRect;
using Orvik::ISize;

namespace {

// Channel ids are bit positions, hence the shifts; the set is also iterated as ids and converted
// to a mask below.
const ChannelSet kRgba((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue) | (1u << kChAlpha));

bool sameRects(const Region& r, std::initializer_list<IRect> rects)
{
    Region expected;
    for (const IRect& x : rects)
        expected.add(x);
    return sameArea(r, expected);
}

} // namespace

// Each halving rounds up, and halving goes on until both sides fit in one 64-pixel tile. 65x64
// gives a second level of 33x32. 1000x3 goes through 500x2, 250x1 and 125x1 to 63x1, five levels
// in all: a side that has reached 1 stays there while the other shrinks.
TEST(DataPyramid, LevelCountsAndSizes)
{
    struct Case {
        ISize size;
        int count;
        ISize last;
    };
    // A pyramid built with size 0x0 still has one level, of 64x64, whereas the static levelCount
    // gives 0 for that size.
    const Case cases[] = {{{0, 0}, 1, {64, 64}},   {{1, 1}, 1, {1, 1}},       {{64, 64}, 1, {64, 64}},
                          {{65, 64}, 2, {33, 32}}, {{4096, 4096}, 7, {64, 64}}, {{1000, 3}, 5, {63, 1}}};
    for (const Case& c : cases) {
        DataPyramid p(ChannelSet(1u << kChGray), kTypeUInt8, c.size, {});
        ASSERT_EQ(p.levelCount(), c.count) << c.size.width << "x" << c.size.height;
        EXPECT_EQ(p.level(c.count - 1).size(), c.last);
    }
    EXPECT_EQ(DataPyramid::levelCount({0, 0}), 0);
    EXPECT_EQ(DataPyramid::levelCount({128, 129}), 3);
}

TEST(DataPyramid, LevelForScale)
{
    DataPyramid p(ChannelSet(1u << kChGray), kTypeUInt8, {256, 256}, {});
    ASSERT_EQ(p.levelCount(), 3);
    struct Case {
        double scale;
        int level;
        double rest;
    };
    // The scale is doubled, one level coarser each time, while it is at most 0.5, and what remains
    // is written back to the argument. 0.3 doubles once to 0.6 and stops at level 1; 0.7 stays at
    // level 0. When the levels run out the rest stays small: 0.01 doubles twice to 0.04 at level
    // 2.
    const Case cases[] = {{1.0, 0, 1.0}, {2.0, 0, 2.0},  {0.5, 1, 1.0},   {0.3, 1, 0.6},
                          {0.25, 2, 1.0}, {0.01, 2, 0.04}, {0.7, 0, 0.7},  {0.125, 2, 0.5}};
    for (const Case& c : cases) {
        double s = c.scale;
        EXPECT_EQ(p.levelForScale(s), c.level) << c.scale;
        EXPECT_NEAR(s, c.rest, 1e-12) << c.scale;
    }
    DataPyramid empty;
    double s = 0.1;
    EXPECT_EQ(empty.levelForScale(s), 0);
}

TEST(DataPyramid, OrdinaryPlanesAreRefusedWithAnException)
{
    PixelPlane vmask(ChannelSet((1u << kChGray) | (1u << kChVMask)), kTypeUInt8, {10, 10});
    // The braces matter: with parentheses, DataPyramid(vmask); would declare a new variable named
    // vmask instead of constructing from the plane, and nothing would be refused.
    EXPECT_THROW(DataPyramid{vmask}, std::runtime_error);

    PixelPlane mixed(ChannelSet(1u << kChRed), kTypeUInt8, {10, 10});
    mixed.addChannel(kChAlpha, kTypeFloat);
    EXPECT_THROW(DataPyramid{mixed}, std::runtime_error);

    PixelPlane paletted(ChannelSet((1u << kChIndexed) | (1u << kChAlpha)), kTypeUInt8, {10, 10});
    // With a palette present, the refusal has to come from the alpha channel beside the indices.
    paletted.setPalette(PaletteRef::make());
    EXPECT_THROW(DataPyramid{paletted}, std::runtime_error);

    PixelPlane user(ChannelSet(1u << kChUserType0), kTypeUInt8, {10, 10});
    EXPECT_THROW(DataPyramid{user}, std::runtime_error);

    EXPECT_THROW(DataPyramid(ChannelSet(1u << kChIndexed), kTypeUInt8, {10, 10}, {}), std::runtime_error);
    PixelFormat opaque;
    // A positive type is an opaque element of that many bytes, with no numeric value that could be
    // averaged.
    opaque.append(kChGray, 3);
    opaque.update();
    EXPECT_THROW(DataPyramid(opaque, {10, 10}, {}), std::runtime_error);
}

TEST(DataPyramid, CoarserLevelsAreHalvingsAndFollowChanges)
{
    PixelPlane plane = patternPlane(kRgba, {300, 200});
    DataPyramid p(plane);
    ASSERT_EQ(p.levelCount(), 4);
    // Round 0 checks the levels as derived from the plane, round 1 after the patch written at the
    // end of round 0, which must have made old tiles of level 2 invalid.
    for (int round = 0; round < 2; ++round) {
        // Level 2 is read first in each round, so it has to catch up with a changed level 0
        // without a read of level 0 or 1 to help it.
        const PixelPlane level2 = planeFromLevel(p.level(2));
        ASSERT_EQ(level2.size(), (ISize{75, 50}));
        const PixelPlane level0 = planeFromLevel(p.level(0));
        for (int id : kRgba) {
            // Two halvings, not one step by four: 8-bit results are rounded after each step, so
            // the reference has to take the same steps as the levels.
            const DataChannel ref = halvedChannel(halvedChannel(*level0.getChannel(id), true), true);
            EXPECT_EQ(read<std::uint8_t>(*level2.getChannel(id)), read<std::uint8_t>(ref)) << id << " round " << round;
        }
        // Change a block of level 0 through the pyramid and check again.
        DataChannel patch({50, 40}, kTypeUInt8);
        const std::uint8_t v = 250;
        patch.fillRect(patch.rect(), &v);
        p.copyData(patch, kChGreen, patch.rect(), {130, 70});
    }
    // The shared source plane was not written.
    EXPECT_EQ(read<std::uint8_t>(*plane.getChannel(kChGreen), {130, 70, 131, 71})[0], pattern(130, 70, kChGreen));
}

// Channels read together come up to date over the rectangle on every
// level, after each change, while absent ids stay null and claim no tiles.
TEST(DataPyramid, ChannelsReadTogetherFollowChanges)
{
    const ChannelSet set((1u << kChRed) | (1u << kChBlue));
    DataPyramid p(patternPlane(set, {300, 200}));
    PixelPlane level0 = patternPlane(set, {300, 200}); // what level 0 holds, written alongside
    // Gray, 0 and 40 are not in the pyramid, and 40 would not even fit as a bit of a 32-bit mask.
    // They sit between the two real ids, so a null result must not shift or stop the ones after
    // it.
    const int ids[5] = {kChRed, kChGray, 0, 40, kChBlue};
    for (int round = 0; round < 2; ++round) {
        if (round == 1) {
            EXPECT_FALSE(p.level(0).dirtyRegion().isEmpty()); // the change is marked
        }
        for (int i = 0; i < p.levelCount(); ++i) {
            const DataPyramid::Level& l = p.level(i);
            const DataChannel* out[5] = {};
            l.channelsForRead(l.rect(), ids, 5, out);
            for (int k : {1, 2, 3})
                EXPECT_EQ(out[k], nullptr) << k;
            for (int k : {0, 4}) {
                ASSERT_NE(out[k], nullptr) << k;
                DataChannel ref = *level0.getChannel(ids[k]);
                // Level i is level 0 halved i times, so for the finest level this loop doesn't
                // run.
                for (int h = 0; h < i; ++h)
                    ref = halvedChannel(ref, true);
                EXPECT_EQ(read<std::uint8_t>(*out[k]), read<std::uint8_t>(ref))
                    << "level " << i << " id " << ids[k] << " round " << round;
            }
            EXPECT_TRUE(l.dirtyRegion().isEmpty()) << i << " round " << round;
            for (std::uint32_t m : l.validityMasks())
                ASSERT_EQ(m & (1u << kChGray), 0u) << i;
        }
        // Both channels change in the same block.
        DataChannel patch({50, 40}, kTypeUInt8);
        const std::uint8_t v = 250;
        patch.fillRect(patch.rect(), &v);
        p.copyData(patch, kChRed, patch.rect(), {130, 70});
        p.copyData(patch, kChBlue, patch.rect(), {130, 70});
        for (int id : set)
            level0.getWritableChannel(id)->fillRect({130, 70, 180, 110}, &v);
    }
}

TEST(DataPyramid, MarkingPropagatesAndStopsAtKnownTiles)
{
    DataPyramid p(ChannelSet(1u << kChGray), kTypeUInt8, {1024, 1024}, {});
    // Reads gray on each level and then flushes, so that no tile is dirty and nothing is pending.
    // Otherwise the one-pixel change could not be told from earlier marks.
    p.getChannel(kChGray);
    for (int i = 1; i < p.levelCount(); ++i)
        p.level(i).channelForRead(p.level(i).rect(), kChGray);
    p.flushUpdates();
    for (int i = 0; i < p.levelCount(); ++i)
        ASSERT_TRUE(p.level(i).dirtyRegion().isEmpty()) << i;

    DataChannel dot({1, 1}, kTypeUInt8);
    // Pixel (70, 5) lies in tile (1, 0) of level 0, so the mark grows to x 64 to 128 and y 0 to
    // 64.
    p.copyData(dot, kChGray, dot.rect(), {70, 5});
    EXPECT_TRUE(sameRects(p.pendingRegion(), {{64, 0, 128, 64}}));
    EXPECT_TRUE(sameRects(p.level(0).dirtyRegion(), {{64, 0, 128, 64}}));
    // On level 1 the pixel falls at (35, 2), and further halvings only bring it nearer the origin,
    // so the first tile is the one marked on each coarser level. Its mask of 0 means that no
    // channel is valid there.
    for (int i = 1; i < p.levelCount(); ++i) {
        EXPECT_TRUE(sameRects(p.level(i).dirtyRegion(), {{0, 0, std::min(64, 1024 >> i), std::min(64, 1024 >> i)}})) << i;
        EXPECT_EQ(p.level(i).validityMasks()[0], 0u) << i;
        if (p.level(i).validityMasks().size() > 1) {
            EXPECT_NE(p.level(i).validityMasks()[1], 0u) << i; // untouched tiles stay valid
        }
    }
}

// Reading part of level 1, then part of level 2, cleans exactly the
// level-0 tiles under them: tile (c, r) whose level-1 parent (c / 2, r / 2)
// meets the first part or whose level-2 one (c / 4, r / 4) meets the
// second; the rest of a level 0 changed whole stays dirty. Parts:
// everything, a left strip, an inner block (a hole in the dirty rows), and
// a level-2 part around a level-1 one (rows cleaned at different columns).
TEST(DataPyramid, ReadingCoarserPartsCleansTheTilesUnderThem)
{
    const ISize size{1000, 700};
    struct Case {
        IRect level1, level2;
    };
    // In the second case the part reaches x 200 on level 1 and meets tile columns 0 to 3, which
    // lie over columns 0 to 7 of level 0, so everything left of x 512 is cleaned. In the third,
    // level-1 columns 2 to 4 and rows 1 to 3 clean level-0 columns 4 to 9 and rows 2 to 7.
    const Case cases[] = {{{0, 0, 500, 350}, {}},
                          {{0, 0, 200, 350}, {}},
                          {{130, 70, 260, 200}, {}},
                          {{0, 0, 192, 128}, {0, 0, 192, 128}}};
    // An empty part stands for a read that isn't made, so it meets no tile.
    auto meets = [](int c, int r, const IRect& part) {
        return !part.isEmpty() && IRect(c * 64, r * 64, c * 64 + 64, r * 64 + 64).intersects(part);
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.level1.left << "," << k.level1.top << " " << k.level1.right << ","
                                        << k.level1.bottom << " then " << k.level2.right << "," << k.level2.bottom);
        DataPyramid p(ChannelSet(1u << kChGray), kTypeUInt8, size, {});
        p.getChannel(kChGray);
        DataChannel whole(size, kTypeUInt8);
        const std::uint8_t v = 9;
        whole.fillRect(whole.rect(), &v);
        p.copyData(whole, kChGray, whole.rect(), {0, 0});
        ASSERT_TRUE(sameRects(p.level(0).dirtyRegion(), {{0, 0, 1000, 700}}));
        p.level(1).channelForRead(k.level1, kChGray);
        if (!k.level2.isEmpty())
            p.level(2).channelForRead(k.level2, kChGray);
        // Collects the tiles under neither part. The last column and row are cut at 1000 and 700,
        // because dirty regions end at the level's edge.
        Region expected;
        for (int r = 0; r * 64 < size.height; ++r)
            for (int c = 0; c * 64 < size.width; ++c)
                if (!meets(c / 2, r / 2, k.level1) && !meets(c / 4, r / 4, k.level2))
                    expected.add(IRect(c * 64, r * 64, std::min(c * 64 + 64, 1000), std::min(r * 64 + 64, 700)));
        EXPECT_TRUE(sameArea(p.level(0).dirtyRegion(), expected));
    }
}

TEST(DataPyramid, IndexedSamplesAndFinerLevelsEnlarge)
{
    PaletteRef palette = PaletteRef::make();
    DataPyramid p(palette, {128, 128}, {});
    // Averaging two palette indices would give an unrelated colour, so an indexed pyramid is not
    // smooth, and its reference below is halved with false.
    EXPECT_FALSE(p.smooth());
    DataChannel src({128, 128}, kTypeUInt8);
    fillPattern(src, kChIndexed);
    p.copyData(src, kChIndexed, IRect{0, 0, 128, 100}, {0, 0});
    const PixelPlane l1 = planeFromLevel(p.level(1));
    const DataChannel ref = halvedChannel(*planeFromLevel(p.level(0)).getChannel(kChIndexed), false);
    EXPECT_EQ(read<std::uint8_t>(*l1.getChannel(kChIndexed)), read<std::uint8_t>(ref));

    // Indices through the palette, uniform tiles included.
    palette.detach()->colors[0] = 0xFF102030u;
    palette.detach()->colors[pattern(3, 1, kChIndexed)] = 0xFFABCDEFu;
    std::vector<std::uint32_t> argb(std::size_t(10 * 10), 0);
    // The stride of 0 stands for tight rows: pixel (3, 95) is element 3 of the buffer, and (0,
    // 104), nine rows down, is element 90. The colours expected are those of the palette passed
    // in.
    p.level(0).readIndexed({0, 95, 10, 105}, argb.data(), 0, *palette);
    EXPECT_EQ(argb[std::size_t(0 * 10 + 3)], palette->colors[pattern(3, 95, kChIndexed)]);
    // The whole-channel path took all of src, also below the marked rows.
    EXPECT_EQ(argb[std::size_t(9 * 10 + 0)], palette->colors[pattern(0, 104, kChIndexed)]);
    DataPyramid blank(palette, {64, 64}, {});
    blank.level(0).readIndexed({0, 0, 10, 10}, argb.data(), 0, *palette);
    EXPECT_EQ(argb[55], 0xFF102030u); // a uniform tile of index 0

    // With level 1 current, level 0 is level 1 enlarged by nearest element.
    p.setCurrentLevel(1, false);
    DataChannel small({64, 64}, kTypeUInt8);
    fillPattern(small, 3);
    // copyData writes to the current level, so this 64x64 channel fills all of level 1.
    p.copyData(small, kChIndexed, small.rect(), {0, 0});
    const auto l0 = read<std::uint8_t>(*planeFromLevel(p.level(0)).getChannel(kChIndexed));
    for (int y = 0; y < 128; y += 5)
        for (int x = 0; x < 128; x += 3)
            ASSERT_EQ(l0[std::size_t(y * 128 + x)], pattern(x / 2, y / 2, 3));
}

// Enlarging a coarser level repeats each of its elements over the 2x2 block
// it stands for, also in an edge tile of odd width or height, where the
// finer tile is one element short of twice the coarse one.
TEST(DataPyramid, FinerLevelsRepeatEachCoarseElementAtOddEdges)
{
    // 99x70 gives a coarse level of 50x35, whose last column stands for the single fine column 98.
    // 129x65 gives 65x33, where the coarse level itself has a second tile column, one element
    // wide.
    for (const ISize size : {ISize{99, 70}, ISize{129, 65}, ISize{200, 131}, ISize{65, 255}}) {
        DataPyramid p(ChannelSet(1u << kChGray), kTypeUInt8, size, {});
        p.setCurrentLevel(1, false);
        const ISize half = p.level(1).size();
        DataChannel small(half, kTypeUInt8);
        fillPattern(small, 5);
        p.copyData(small, kChGray, small.rect(), {0, 0});
        const auto l0 = read<std::uint8_t>(*planeFromLevel(p.level(0)).getChannel(kChGray));
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                ASSERT_EQ(l0[std::size_t(y * size.width + x)], pattern(x / 2, y / 2, 5))
                    << size.width << "x" << size.height << " at " << x << "," << y;
    }
}

TEST(DataPyramid, ReadDataFillsMissingAlphaOpaque)
{
    PixelPlane plane = patternPlane(ChannelSet(1u << kChGray), {100, 70});
    DataPyramid p(plane);
    PixelFormat f;
    f.append(kChGray, kTypeUInt16);
    f.append(kChAlpha, kTypeUInt16);
    f.update();
    std::vector<std::uint16_t> buf(std::size_t(10 * 10 * 2), 7);
    p.level(1).readData({45, 30, 55, 40}, buf.data(), 0, f); // partly outside the 50x35 level
    const auto l1 = read<std::uint8_t>(*planeFromLevel(p.level(1)).getChannel(kChGray));
    // 8-bit gray widens to 16 bits by a factor of 257, which takes 255 to 65535. Level 1 is 50
    // wide, hence the index of pixel (45, 30), the first one in the buffer.
    EXPECT_EQ(buf[0], l1[std::size_t(30 * 50 + 45)] * 257);
    EXPECT_EQ(buf[1], 65535);
    EXPECT_EQ(buf[std::size_t((9 * 10 + 9) * 2)], 7); // outside the level: untouched
}

// A uniform tile reads as its value at every pixel of the part asked for,
// converted to the format's type like the detailed tile beside it.
TEST(DataPyramid, ReadDataOfAUniformTileConvertsItsValue)
{
    const ISize size{130, 70};
    PixelPlane plane(ChannelSet(1u << kChGray), kTypeUInt16, size);
    DataChannel& gray = *plane.getWritableChannel(kChGray);
    std::vector<std::uint16_t> detail(std::size_t(size.width * size.height));
    const auto valueAt = [](int x, int y) -> std::uint16_t {
        return x < 64 && y < 64 ? 40000 : std::uint16_t(pattern(x, y, 2) * 251 + 7);
    };
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            detail[std::size_t(y * size.width + x)] = valueAt(x, y);
    setData(gray, plane.rect(), detail.data(), 0);
    const std::uint16_t flat = 40000;
    // Filling the whole tile with one value makes it uniform without changing a sample, as the
    // data set above already held 40000 there. The asserts make sure that both kinds of tile are
    // present.
    gray.fillRect(IRect{0, 0, 64, 64}, &flat);
    ASSERT_TRUE(gray.isTileUniform(0));
    ASSERT_FALSE(gray.isTileUniform(1));
    DataPyramid p(plane);

    const IRect rect{50, 10, 80, 20}; // across the uniform tile and the next
    for (const int type : {kTypeUInt8, kTypeUInt16, kTypeFloat}) {
        SCOPED_TRACE(type);
        PixelFormat f;
        f.append(kChGray, type);
        f.append(kChAlpha, type);
        f.update();
        const int es = elementSize(type);
        std::vector<std::uint8_t> buf(std::size_t(rect.width() * rect.height() * 2 * es), 0xEE);
        p.level(0).readData(rect, buf.data(), 0, f);
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x) {
                const std::size_t at = std::size_t(((y - rect.top) * rect.width() + (x - rect.left)) * 2 * es);
                // 40000 becomes 156 in 8 bits (40000 / 257 is about 155.6), stays 40000 in 16 bits
                // and becomes about 0.61036 as a float.
                const double v = valueAt(x, y);
                if (type == kTypeUInt8) {
                    ASSERT_EQ(buf[at], std::uint8_t(std::floor(v / 257.0 + 0.5))) << x << "," << y;
                } else if (type == kTypeUInt16) {
                    std::uint16_t got;
                    std::memcpy(&got, &buf[at], 2);
                    ASSERT_EQ(got, v) << x << "," << y;
                } else {
                    float got;
                    std::memcpy(&got, &buf[at], 4);
                    ASSERT_NEAR(got, v / 65535.0, 1e-7) << x << "," << y;
                }
            }
    }
}

TEST(DataPyramid, SignalsInOrderWithTheirAreas)
{
    PixelPlane plane = patternPlane(ChannelSet(1u << kChGray), {300, 100});
    DataPyramid p(plane);
    QSignalSpy updated(&p, &DataPyramid::Updated);
    QSignalSpy recreated(&p, &DataPyramid::Recreated);
    QSignalSpy palette(&p, &DataPyramid::PaletteChanged);
    QSignalSpy profile(&p, &DataPyramid::ProfileChanged);
    Region seenDuringEmission;
    // Reads the pending region from inside the slot: it must still hold the announced area there
    // and be emptied only after the signal.
    QObject::connect(&p, &DataPyramid::Updated, [&](int, const Region&) { seenDuringEmission = p.pendingRegion(); });

    p.flushUpdates();
    ASSERT_EQ(updated.count(), 1);
    EXPECT_TRUE(sameRects(updated[0][1].value<Region>(), {{0, 0, 300, 100}}));
    EXPECT_TRUE(sameRects(seenDuringEmission, {{0, 0, 300, 100}}));
    EXPECT_TRUE(p.pendingRegion().isEmpty());
    p.flushUpdates();
    EXPECT_EQ(updated.count(), 1); // nothing pending, nothing announced

    DataChannel dot({1, 1}, kTypeUInt8);
    // (200, 70) lies in the tile that starts at (192, 64), whose lower edge is cut at the height
    // of 100.
    p.copyData(dot, kChGray, dot.rect(), {200, 70});
    p.flushUpdates();
    ASSERT_EQ(updated.count(), 2);
    EXPECT_TRUE(sameRects(updated[1][1].value<Region>(), {{192, 64, 256, 100}}));
    const int t1 = updated[0][0].toInt(), t2 = updated[1][0].toInt();
    EXPECT_NE(t1, 0);
    EXPECT_NE(t2, t1);

    // setChannel announces at once with the marked area.
    DataChannel whole(*plane.getChannel(kChGray));
    // The 10x10 area is widened to its whole tile, and the count rises without a call of
    // flushUpdates.
    p.setChannel(kChGray, whole, Region(IRect{0, 0, 10, 10}));
    ASSERT_EQ(updated.count(), 3);
    EXPECT_TRUE(sameRects(updated[2][1].value<Region>(), {{0, 0, 64, 64}}));

    // Swap: Recreated on both with one transaction number, pending emptied.
    DataPyramid other(ChannelSet(1u << kChGray), kTypeUInt8, {20, 20}, {});
    QSignalSpy otherRecreated(&other, &DataPyramid::Recreated);
    p.swap(other);
    ASSERT_EQ(recreated.count(), 1);
    ASSERT_EQ(otherRecreated.count(), 1);
    EXPECT_EQ(recreated[0][0].toInt(), otherRecreated[0][0].toInt());
    // Each object announces the area of the content it now holds, so the two sizes appear crossed
    // over.
    EXPECT_TRUE(sameRects(recreated[0][1].value<Region>(), {{0, 0, 20, 20}}));
    EXPECT_TRUE(sameRects(otherRecreated[0][1].value<Region>(), {{0, 0, 300, 100}}));
    EXPECT_TRUE(p.pendingRegion().isEmpty());
    EXPECT_TRUE(other.pendingRegion().isEmpty());
    EXPECT_EQ(palette.count(), 0);
    EXPECT_EQ(profile.count(), 0);
}

TEST(DataPyramid, UpdateAnnouncesPaletteAndProfileChanges)
{
    PaletteRef pal = PaletteRef::make();
    pal.detach()->count = 2;
    pal.detach()->colors[1] = 0xFFFF0000u;
    PixelPlane plane(ChannelSet(1u << kChIndexed), kTypeUInt8, {64, 64});
    plane.setPalette(pal);
    DataPyramid p(plane);
    p.flushUpdates();
    QSignalSpy updated(&p, &DataPyramid::Updated);
    QSignalSpy palette(&p, &DataPyramid::PaletteChanged);

    PixelPlane same(plane);
    same.setPalette(PaletteRef::make(*pal)); // equal by content, another object
    // update announces its area at once, without a flush. Palettes are compared by content, so a
    // separate object with equal colours brings no PaletteChanged.
    p.update(same, Region(IRect{0, 0, 8, 8}));
    EXPECT_EQ(updated.count(), 1);
    EXPECT_EQ(palette.count(), 0);

    PaletteRef changed = PaletteRef::make(*pal);
    changed.detach()->colors[1] = 0xFF00FF00u;
    same.setPalette(changed);
    p.update(same, Region(IRect{0, 0, 8, 8}));
    EXPECT_EQ(palette.count(), 1);
    EXPECT_EQ(p.palette(), changed);
    EXPECT_TRUE(p.pendingRegion().isEmpty());
}

TEST(DataPyramid, AssignFindsChangedTilesOrRecreates)
{
    PixelPlane plane = patternPlane(ChannelSet(1u << kChGray), {256, 128});
    DataPyramid p(plane);
    p.getChannel(kChGray);
    p.flushUpdates();
    QSignalSpy updated(&p, &DataPyramid::Updated);
    QSignalSpy recreated(&p, &DataPyramid::Recreated);

    PixelPlane next(plane);
    const std::uint8_t v = 1;
    // The block from (130, 70) to (140, 80) lies inside one tile, x 128 to 192 and y 64 to 128, so
    // assign has to find one changed tile out of eight.
    next.getWritableChannel(kChGray)->fillRect({130, 70, 140, 80}, &v);
    p.assign(next);
    ASSERT_EQ(updated.count(), 1);
    EXPECT_TRUE(sameRects(updated[0][1].value<Region>(), {{128, 64, 192, 128}}));
    EXPECT_EQ(read<std::uint8_t>(*p.getChannel(kChGray), {130, 70, 131, 71})[0], 1);

    // A plane of another size can't be matched tile by tile, so the pyramid is recreated instead
    // of updated.
    p.assign(patternPlane(ChannelSet(1u << kChGray), {100, 100}));
    EXPECT_EQ(recreated.count(), 1);
    EXPECT_EQ(p.level(0).size(), (ISize{100, 100}));
}

TEST(DataPyramid, TransactionNumbersSkipZero)
{
    // Successive numbers must differ and none may be 0; the loop compares each with its
    // predecessor only.
    int previous = DataPyramid::nextTransaction();
    for (int i = 0; i < 100; ++i) {
        const int t = DataPyramid::nextTransaction();
        EXPECT_NE(t, 0);
        EXPECT_NE(t, previous);
        previous = t;
    }
}

TEST(DataPyramid, FillSwitchLevelsAndCopyOut)
{
    DataPyramid p(kRgba, kTypeUInt8, {256, 128}, {});
    PixelFormat f;
    f.append(kChRed, kTypeUInt16);
    f.append(kChAlpha, kTypeFloat);
    f.update();
    ASSERT_EQ(f.pixelSize(), 6); // packed: 16-bit red, then the float
    std::uint8_t pixel[6];
    const std::uint16_t red = 65535;
    const float alpha = 0.5f;
    // The float starts at byte 2, where it is not aligned, so both values go in through memcpy.
    std::memcpy(pixel, &red, 2);
    std::memcpy(pixel + 2, &alpha, 4);
    // Samples are converted to the pyramid's 8 bits: red 65535 becomes 255 and alpha 0.5 becomes
    // 128, since 127.5 goes up. Right and bottom edges are exclusive, so (199, 99) is the last
    // pixel filled and (9, 10) stays 0.
    p.fill(Region(IRect{10, 10, 200, 100}), pixel, f);
    const PixelPlane l0 = planeFromPyramid(p);
    EXPECT_EQ(read<std::uint8_t>(*l0.getChannel(kChRed), {10, 10, 11, 11})[0], 255);
    EXPECT_EQ(read<std::uint8_t>(*l0.getChannel(kChAlpha), {199, 99, 200, 100})[0], 128);
    EXPECT_EQ(read<std::uint8_t>(*l0.getChannel(kChRed), {9, 10, 10, 11})[0], 0);

    // Computing the new current level now keeps the old one valid.
    p.setCurrentLevel(1, true);
    EXPECT_EQ(p.currentLevel(), 1);
    EXPECT_TRUE(sameRects(p.pendingRegion(), {{0, 0, 256, 128}}));
    for (std::uint32_t mask : p.level(0).validityMasks())
        EXPECT_EQ(mask, std::uint32_t(kRgba));
    const PixelPlane again = planeFromLevel(p.level(0));
    EXPECT_EQ(read<std::uint8_t>(*again.getChannel(kChRed)), read<std::uint8_t>(*l0.getChannel(kChRed)));

    // The bulk copy out of a pyramid reads its finest level.
    PixelPlane out(kRgba, kTypeUInt8, {20, 20});
    // The corner (5, 5) lands on (0, 0), so pixels (4, 5) and (5, 5) of the output are (9, 10) and
    // (10, 10) of the pyramid, on either side of the fill's left edge. Level 1 is current at this
    // point, yet the rectangle is in level-0 coordinates.
    copyData(out, p, IRect{5, 5, 25, 25}, {0, 0});
    EXPECT_EQ(read<std::uint8_t>(*out.getChannel(kChRed), {4, 5, 6, 6}), (std::vector<std::uint8_t>{0, 255}));
}
