// The mask outline: building from channels, planes and pyramids, the
// 50-list limit, the coarse set by zoom, skipped re-mapping and the dirty
// areas left where the ants were.
#include "view/MaskOutline.h"

#include "storage/DataChannel.h"
#include "storage/DataPyramid.h"
#include "storage/PixelPlane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

using namespace Orvik;
using Orvik::DataStorage::DataChannel;
using Orvik::GPU::MaskOutline;

namespace {

DataChannel outlineMask(int w, int h)
{
    return DataChannel({w, h}, DataStorage::kTypeUInt8);
}

void fillMask(DataChannel& ch, const IRect& r, std::uint8_t v)
{
    ch.fillRect(r, &v);
}

} // namespace

TEST(MaskOutline, EmptyMaskAndSinglePixel)
{
    MaskOutline outline;
    DataChannel ch = outlineMask(40, 30);
    EXPECT_FALSE(outline.Build(&ch));
    outline.Project({0, 0, 40, 30}, DAffineTransform());
    EXPECT_TRUE(outline.Views().empty());
    EXPECT_TRUE(outline.ImageBounds().isEmpty());
    // Built: a second call does nothing until invalidated.
    EXPECT_TRUE(outline.Build(&ch));

    fillMask(ch, {7, 4, 8, 5}, 255);
    outline.Invalidate();
    EXPECT_TRUE(outline.Build(&ch));
    ASSERT_EQ(outline.Blocks().size(), 1u);
    EXPECT_EQ(outline.Blocks()[0].count, 5);
    EXPECT_EQ(outline.Blocks()[0].bounds, IRect(7, 4, 8, 5));
    EXPECT_EQ(outline.ImageBounds(), DRect(7, 4, 8, 5));
    outline.Project({0, 0, 40, 30}, DAffineTransform::scaling(4, 4));
    ASSERT_EQ(outline.Views().size(), 1u);
    const MaskOutline::View& v = outline.Views()[0];
    EXPECT_EQ(v.flags, 1u);
    EXPECT_TRUE(v.segments.empty());
    ASSERT_EQ(v.strip.size(), 10u);
    // At 4x the shifted edges move by 1 - 1/4 into the pixel: the ants run
    // around the pixel's inner quarter lines, closed.
    EXPECT_FLOAT_EQ(v.strip[0], 28.0f);
    EXPECT_FLOAT_EQ(v.strip[1], 16.0f);
    EXPECT_EQ(v.strip[8], v.strip[0]);
    EXPECT_EQ(v.strip[9], v.strip[1]);
    EXPECT_EQ(v.bounds, IRect(28, 16, 32, 20));

    // Zoomed out to one half the same edges step back by 1/s - 1 = one image
    // pixel instead: read which coordinates moved from the 4x strip.
    const std::vector<float> at4 = v.strip;
    outline.Project({0, 0, 40, 30}, DAffineTransform::scaling(0.5, 0.5));
    ASSERT_EQ(outline.Views().size(), 1u);
    const std::vector<float>& half = outline.Views()[0].strip;
    ASSERT_EQ(half.size(), at4.size());
    int moved = 0;
    for (std::size_t i = 0; i < at4.size(); ++i) {
        const double p = at4[i] / 4.0, whole = std::floor(p);
        moved += p != whole;
        EXPECT_FLOAT_EQ(half[i], float((whole - (p != whole ? 1.0 : 0.0)) * 0.5)) << i;
    }
    EXPECT_GT(moved, 0);
}

TEST(MaskOutline, ManyIslandsShareFiftyLists)
{
    DataChannel ch = outlineMask(120, 60);
    for (int i = 0; i < 120; ++i)
        fillMask(ch, {(i % 20) * 6, (i / 20) * 10, (i % 20) * 6 + 2, (i / 20) * 10 + 3}, 200);
    MaskOutline outline;
    ASSERT_TRUE(outline.Build(&ch));
    EXPECT_EQ(outline.PolylineCount(), 120);
    outline.Project(ch.rect(), DAffineTransform());
    ASSERT_EQ(outline.Views().size(), 50u);
    for (int k = 0; k < 50; ++k) {
        const MaskOutline::View& v = outline.Views()[std::size_t(k)];
        EXPECT_EQ(v.flags, k < 40 ? 1u : 0u) << k;
        // Three rectangles of four corners (five points, four segments) each.
        EXPECT_EQ(v.segments.size(), k < 40 ? 3u * 4 * 4 : 0u) << k;
        EXPECT_TRUE(v.strip.empty());
    }
    // Only blocks meeting the visible rectangle are mapped.
    outline.Project({0, 0, 6, 10}, DAffineTransform());
    EXPECT_EQ(outline.Views()[0].segments.size(), 16u);
    EXPECT_EQ(outline.Views()[0].bounds, IRect(0, 0, 2, 3));
    EXPECT_EQ(outline.Views()[1].flags, 0u);
}

TEST(MaskOutline, CoarseSetByZoomAndSkippedRemapping)
{
    DataChannel ch = outlineMask(300, 300);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            if ((x - 150) * (x - 150) + (y - 150) * (y - 150) < 100 * 100)
                fillMask(ch, {x, y, x + 1, y + 1}, 255);
    MaskOutline outline;
    ASSERT_TRUE(outline.Build(&ch));
    outline.Project(ch.rect(), DAffineTransform());
    EXPECT_FALSE(outline.IsCoarse());
    const std::size_t full = outline.Views()[0].strip.size();

    outline.Project(ch.rect(), DAffineTransform::scaling(0.4, 0.4));
    EXPECT_TRUE(outline.IsCoarse());
    const auto* coarse = outline.CoarsePoints().data();
    EXPECT_LT(outline.Views()[0].strip.size(), full);
    outline.Project(ch.rect(), DAffineTransform::scaling(0.6, 0.6));
    EXPECT_FALSE(outline.IsCoarse());
    EXPECT_EQ(outline.Views()[0].strip.size(), full);
    outline.Project(ch.rect(), DAffineTransform::scaling(0.5, 0.5)); // only below one half
    EXPECT_FALSE(outline.IsCoarse());
    outline.Project(ch.rect(), DAffineTransform::scaling(0.4, 0.4));
    EXPECT_TRUE(outline.IsCoarse());
    EXPECT_EQ(outline.CoarsePoints().data(), coarse); // made once, kept

    // A sub-pixel move keeps the mapped lists (the drawn mark stays); a whole pixel re-maps.
    outline.Project(ch.rect(), DAffineTransform());
    outline.Views()[0].flags |= MaskOutline::kDrawn;
    outline.Project(ch.rect(), DAffineTransform::translation(0.3, -0.4));
    EXPECT_EQ(outline.Views()[0].flags, 3u);
    outline.Project(ch.rect(), DAffineTransform::translation(1, 0));
    EXPECT_EQ(outline.Views()[0].flags, 1u);
    // Either axis, and a move whose rounded translation changes.
    for (const DPoint t : {DPoint{0, 1}, DPoint{0.6, 0}, DPoint{0, -0.6}}) {
        outline.Project(ch.rect(), DAffineTransform());
        outline.Views()[0].flags |= MaskOutline::kDrawn;
        outline.Project(ch.rect(), DAffineTransform::translation(t.x, t.y));
        EXPECT_EQ(outline.Views()[0].flags, 1u) << t.x << " " << t.y;
    }
}

// Zoomed in, the ants run on the outermost view pixels inside the mask on
// every side: two pixels at 4x cover view 28..35 across and 16..19 down.
TEST(MaskOutline, ZoomedInBothAxesStepInsideTheMask)
{
    DataChannel ch = outlineMask(40, 30);
    fillMask(ch, {7, 4, 9, 5}, 255);
    MaskOutline outline;
    ASSERT_TRUE(outline.Build(&ch));
    outline.Project({0, 0, 40, 30}, DAffineTransform::scaling(4, 4));
    ASSERT_EQ(outline.Views().size(), 1u);
    const std::vector<float>& s = outline.Views()[0].strip;
    ASSERT_EQ(s.size(), 10u);
    std::set<std::pair<float, float>> corners;
    for (std::size_t i = 0; i < s.size(); i += 2)
        corners.insert({s[i], s[i + 1]});
    EXPECT_EQ(corners, (std::set<std::pair<float, float>>{{28, 16}, {35, 16}, {35, 19}, {28, 19}}));
    EXPECT_EQ(outline.Views()[0].bounds, IRect(28, 16, 36, 20));
}

// A hole's ants lie on the mask's pixels around it, as the outer ones do.
TEST(MaskOutline, ZoomedInAHolesAntsStayOnTheMask)
{
    DataChannel ch = outlineMask(20, 20);
    fillMask(ch, {4, 4, 12, 10}, 255);
    fillMask(ch, {6, 6, 9, 8}, 0);
    MaskOutline outline;
    ASSERT_TRUE(outline.Build(&ch));
    outline.Project({0, 0, 20, 20}, DAffineTransform::scaling(4, 4));
    std::set<std::pair<float, float>> corners;
    for (const MaskOutline::View& v : outline.Views())
        for (std::size_t i = 0; i + 1 < v.strip.size(); i += 2)
            corners.insert({v.strip[i], v.strip[i + 1]});
    EXPECT_EQ(corners, (std::set<std::pair<float, float>>{
                           {16, 16}, {47, 16}, {47, 39}, {16, 39}, {23, 23}, {36, 23}, {36, 32}, {23, 32}}));
}

TEST(MaskOutline, InvalidateLeavesTheOldAntsDirty)
{
    DataChannel ch = outlineMask(50, 50);
    fillMask(ch, {10, 10, 20, 15}, 255);
    MaskOutline outline;
    ASSERT_TRUE(outline.Build(&ch));
    outline.Project(ch.rect(), DAffineTransform::scaling(2, 2));
    const IRect drawn = outline.Views()[0].bounds;
    EXPECT_EQ(drawn, IRect(20, 20, 40, 30));

    DataStorage::Region dirty;
    EXPECT_FALSE(outline.TakeDirty(dirty, {0, 0, 100, 100}));
    EXPECT_TRUE(outline.CollectDirty(dirty, {0, 0, 30, 100}));
    EXPECT_EQ(dirty.boundingRect(), IRect(20, 20, 30, 30));

    outline.Invalidate();
    EXPECT_TRUE(outline.ImageBounds().isEmpty());
    DataStorage::Region after;
    EXPECT_TRUE(outline.CollectDirty(after, {0, 0, 100, 100}));
    EXPECT_EQ(after.boundingRect(), drawn);
    DataStorage::Region again;
    EXPECT_FALSE(outline.TakeDirty(again, {0, 0, 100, 100})); // taken once
}

TEST(MaskOutline, ChannelChoiceOfPlanesAndPyramids)
{
    using namespace Orvik::DataStorage;
    struct Case {
        std::uint32_t present;
        int expected;
    } cases[] = {
        {(1u << kChRed) | (1u << kChGreen) | (1u << kChBlue) | (1u << kChAlpha), kChRed},
        {(1u << kChAlpha) | (1u << kChMask), kChAlpha},
        {(1u << kChGray) | (1u << kChAlpha), kChGray},
        {(1u << kChRed) | (1u << kChMask) | (1u << kChSelection), kChMask},
        {1u << kChSelection, kChSelection},
        {0u, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MaskOutline::ChooseChannel(c.present, 17), c.expected) << std::hex << c.present;
    // A lone channel above 17 counts for planes only.
    EXPECT_EQ(MaskOutline::ChooseChannel(1u << 20, 30), 20);
    EXPECT_EQ(MaskOutline::ChooseChannel(1u << 20, 17), 0);

    // A 16-bit plane and a pyramid of it trace the same converted channel.
    PixelPlane plane(ChannelSet((1u << kChAlpha) | (1u << kChMask)), kTypeUInt16, {64, 64});
    const std::uint16_t on = 40000;
    plane.getChannelForOverwrite(kChAlpha)->fillRect({3, 3, 9, 9}, &on);
    MaskOutline fromPlane, fromPyramid;
    EXPECT_TRUE(fromPlane.BuildFromPlane(plane));
    EXPECT_EQ(fromPlane.ImageBounds(), DRect(3, 3, 9, 9));
    DataPyramid pyramid(plane);
    EXPECT_TRUE(fromPyramid.BuildFromPyramid(pyramid));
    EXPECT_EQ(fromPyramid.ImageBounds(), DRect(3, 3, 9, 9));
}
