/*
 * Walks rectangles and regions tile by tile with a kernel that adds one to each sample it is
 * handed, then compares the destination with the pixels the rectangles cover. The kernel's visit
 * count shows whether a pixel was done twice, while the progress object counts steps and can stop
 * the walk early. Planes start at zero and are copied before the walk, so the plane that is not
 * written also shows that writes do not reach a sharer's data.
 */
#include "storage/TileWalk.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "support/CancelAfter.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Orvik::DataStorage;
using Orvik::IRect;

namespace {

// Adds 1 to every visited sample and counts the visits.
struct AddOne : TileWalk<AddOne> {
    using TileWalk::TileWalk;
    void processPixel(int i)
    {
        out<std::uint8_t>(0)[i] = std::uint8_t(in<std::uint8_t>(0)[i] + 1);
        ++visits;
    }
    long visits = 0;
};

std::vector<std::uint8_t> samples(const PixelPlane& p)
{
    std::vector<std::uint8_t> v(std::size_t(p.width() * p.height()));
    getData(*p.getChannel(1), p.rect(), v.data(), 0);
    return v;
}

bool inside(const std::vector<IRect>& rects, int x, int y)
{
    // Half-open test: right and bottom lie outside, so {5, 5, 5, 5} holds no pixel.
    for (const IRect& r : rects)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return true;
    return false;
}

TEST(TileWalk, StepsPerTileAndPixelsInsideOnly)
{
    struct Case {
        std::vector<IRect> rects;
        int steps;
    };
    // Steps are the tiles touched, added up per rectangle. {64, 64, 200, 130} reaches three tile
    // columns and two rows, hence 6.
    const Case cases[] = {
        {{{10, 10, 110, 80}}, 4},                      // two tile columns, two rows
        {{{3, 5, 60, 40}}, 1},                         // inside one tile
        {{{0, 0, 64, 64}, {64, 64, 200, 130}}, 1 + 6}, // full tile, then across a boundary
        {{{5, 5, 5, 5}}, 1},                           // empty: one tile, no pixel
        {{{70, 0, 70, 30}}, 1},
    };
    for (const Case& c : cases) {
        PixelPlane src(ChannelSet::of(1), -1, {256, 192});
        PixelPlane dst(src);
        AddOne k(src, dst, {1});
        OrvikTest::CancelAfter progress(-1);
        k.processRects(c.rects, &progress);
        EXPECT_EQ(progress.reports(), c.steps);
        const std::vector<std::uint8_t> v = samples(dst);
        long expected = 0;
        for (int y = 0; y < 192; ++y)
            for (int x = 0; x < 256; ++x) {
                const bool in = inside(c.rects, x, y);
                // Comparable with the visits only because the rectangles of a case do not overlap;
                // an overlap would be visited twice but counted once here.
                expected += in;
                ASSERT_EQ(v[std::size_t(y * 256 + x)], in ? 1 : 0) << x << "," << y;
            }
        EXPECT_EQ(k.visits, expected);
        EXPECT_EQ(samples(src), std::vector<std::uint8_t>(v.size(), 0)) << "source untouched";
    }
}

TEST(TileWalk, CancelInFirstRectangleLeavesTheRestAndBalancesStages)
{
    PixelPlane src(ChannelSet::of(1), -1, {256, 256});
    PixelPlane dst(src);
    AddOne k(src, dst, {1});
    OrvikTest::CancelAfter progress(2);
    progress.pushStage();
    // Read with one stage already open, so a cancelled walk that pops too many or too few stages
    // changes it.
    const int depth = progress.stageDepth();
    const std::vector<IRect> rects{{0, 0, 256, 64}, {0, 64, 256, 256}};
    k.processRects(rects, &progress);
    EXPECT_EQ(progress.stageDepth(), depth);
    EXPECT_EQ(progress.reports(), 2);
    // Two whole tiles of the first rectangle, 8192 pixels; the second rectangle is never entered.
    EXPECT_EQ(k.visits, 2 * 64 * 64);
    const std::vector<std::uint8_t> v = samples(dst);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            ASSERT_EQ(v[std::size_t(y * 256 + x)], y < 64 && x < 128 ? 1 : 0) << x << "," << y;
}

TEST(TileWalk, InPlaceAndWithoutProgress)
{
    PixelPlane p(ChannelSet::of(1), -1, {100, 100});
    const PixelPlane before(p);
    // Source and destination are one plane: each sample is read and written at the same index, so
    // it rises by exactly one.
    AddOne k(p, p, {1});
    Region region(IRect{0, 0, 100, 100});
    k.processRegion(region, nullptr);
    EXPECT_EQ(samples(p), std::vector<std::uint8_t>(100 * 100, 1));
    EXPECT_EQ(samples(before), std::vector<std::uint8_t>(100 * 100, 0)) << "the shared copy stays";
}

} // namespace
