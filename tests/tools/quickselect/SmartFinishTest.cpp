// Quick-selection finishing: small holes fill below 400 samples, the edge is
// softened by one pixel into the selection, Subtract mirrors it, painting
// mode leaves the selection to the pens.
#include "tools/quickselect/SmartToolCore.h"

#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;

namespace {

// A growth-mode core whose region map is 255 over region, with the whole image dirty.
SmartToolCore finishCore(ISize size, const IRect& region, std::uint8_t selection)
{
    SmartToolCore c;
    c.m_regionMap = DataChannel(size, kTypeUInt8);
    c.m_selectionCopy = DataChannel(size, kTypeUInt8);
    const std::uint8_t full = 255;
    c.m_regionMap.fillRect(region, &full);
    c.m_selectionCopy.fillRect(c.m_selectionCopy.rect(), &selection);
    c.m_dirtyRegion.add(c.m_regionMap.rect());
    c.m_lambda = 25;
    return c;
}

std::uint8_t finishSample(const DataChannel& c, int x, int y)
{
    std::uint8_t v = 0;
    getData(c, {x, y, x + 1, y + 1}, &v, 1);
    return v;
}

// Samples differing from the rounded 3x3 mean of map, the window cut only
// at the image's edges (what Replace on an empty selection must give).
int offMean(const std::vector<std::uint8_t>& sel, const std::vector<std::uint8_t>& map, ISize size)
{
    int wrong = 0;
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            int sum = 0, n = 0;
            for (int yy = std::max(y - 1, 0); yy <= std::min(y + 1, size.height - 1); ++yy)
                for (int xx = std::max(x - 1, 0); xx <= std::min(x + 1, size.width - 1); ++xx) {
                    sum += map[std::size_t(yy * size.width + xx)];
                    ++n;
                }
            wrong += sel[std::size_t(y * size.width + x)] != (sum + n / 2) / n;
        }
    return wrong;
}

std::vector<std::uint8_t> finishBytes(const DataChannel& c)
{
    std::vector<std::uint8_t> v(std::size_t(c.width()) * std::size_t(c.height()));
    getData(c, c.rect(), v.data(), unsigned(c.width()));
    return v;
}

} // namespace

TEST(SmartFinish, HolesBelow400Fill)
{
    // 21 x 19 = 399 samples fill; 20 x 20 = 400 stay.
    SmartToolCore c = finishCore({300, 200}, {0, 0, 300, 200}, 0);
    const std::uint8_t none = 0;
    c.m_regionMap.fillRect({30, 30, 51, 49}, &none);
    c.m_regionMap.fillRect({150, 100, 170, 120}, &none);
    c.Apply(1);
    EXPECT_EQ(finishSample(c.m_regionMap, 40, 40), 255);
    EXPECT_EQ(finishSample(c.m_selectionCopy, 40, 40), 255);
    EXPECT_EQ(finishSample(c.m_selectionCopy, 30, 30), 255);
    EXPECT_EQ(finishSample(c.m_regionMap, 160, 110), 0);
    EXPECT_EQ(finishSample(c.m_selectionCopy, 160, 110), 0);
    EXPECT_EQ(finishSample(c.m_selectionCopy, 150, 110), 85); // the hole's rim is softened
}

TEST(SmartFinish, ImageUnder400SamplesIsSelectedWhole)
{
    SmartToolCore c = finishCore({19, 21}, {5, 5, 8, 8}, 0);
    c.Apply(0);
    std::uint8_t v = 0;
    EXPECT_TRUE(c.m_selectionCopy.isUniform(&v));
    EXPECT_EQ(v, 255);
}

TEST(SmartFinish, EdgeIsSoftenedByOnePixel)
{
    // Region left of x = 100 (tile 0 uniform, tile 1 split), 200 x 100.
    struct Case {
        int mode, before, x, want;
    };
    const Case cases[] = {
        {1, 0, 98, 255}, {1, 0, 99, 170}, {1, 0, 100, 85}, {1, 0, 101, 0},
        {2, 255, 98, 0}, {2, 255, 99, 85}, {2, 255, 100, 170}, {2, 255, 101, 255},
        {1, 200, 99, 200}, // Add never lowers
        {2, 50, 100, 50},  // Subtract never raises
    };
    for (const Case& k : cases) {
        SmartToolCore c = finishCore({200, 100}, {0, 0, 100, 100}, std::uint8_t(k.before));
        c.Apply(k.mode);
        EXPECT_EQ(finishSample(c.m_selectionCopy, k.x, 50), k.want) << k.mode << " x " << k.x;
        EXPECT_EQ(finishSample(c.m_selectionCopy, 30, 50), k.mode == 2 ? 0 : 255);
    }
}

TEST(SmartFinish, OneTileImageAndPaintingMode)
{
    // A single tile has no neighbour: no whole-tile shortcut, the window
    // shrinks at the image edge and the values still come out whole.
    SmartToolCore one = finishCore({64, 64}, {0, 0, 64, 64}, 0);
    one.Apply(0);
    std::uint8_t v = 0;
    EXPECT_TRUE(one.m_selectionCopy.isUniform(&v));
    EXPECT_EQ(v, 255);

    SmartToolCore paint = finishCore({64, 64}, {0, 0, 32, 64}, 0);
    paint.m_lambda = 0;
    paint.Apply(1);
    EXPECT_TRUE(paint.m_selectionCopy.isUniform(&v));
    EXPECT_EQ(v, 0);
}

TEST(SmartFinish, BinaryMapMarksTheValue)
{
    DataChannel sel({130, 70}, kTypeUInt8);
    const std::uint8_t full = 255, part = 128;
    sel.fillRect({0, 0, 64, 64}, &full);
    sel.fillRect({64, 0, 66, 1}, &full);
    sel.fillRect({66, 0, 67, 1}, &part);
    DataChannel map({130, 70}, kTypeUInt8);
    SmartToolCore::MakeBinaryMap_PP(sel, map, 255, map.rect());
    EXPECT_EQ(finishSample(map, 10, 10), 255);
    EXPECT_EQ(finishSample(map, 65, 0), 255);
    EXPECT_EQ(finishSample(map, 66, 0), 0);
    EXPECT_EQ(finishSample(map, 100, 60), 0);
    SmartToolCore::MakeBinaryMap_PP(sel, map, 0, map.rect());
    EXPECT_EQ(finishSample(map, 10, 10), 0);
    EXPECT_EQ(finishSample(map, 100, 60), 255);
}

TEST(SmartFinish, ShortStrokeSelectsANoisyDisc)
{
    // Disc of colour A on background B, each with +-3 noise per channel; A
    // and B lie far beyond the lambda 25 limit.
    const int size = 512;
    const double cx = 256, cy = 256, radius = 120;
    auto inDisc = [&](int x, int y) {
        return (x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy) <= radius * radius;
    };
    PixelPlane lab(ChannelSet((1u << 9) | (1u << 10) | (1u << 11)), kTypeUInt8, {size, size});
    std::mt19937 rng(5);
    std::vector<std::uint8_t> plane(std::size_t(size) * size);
    const int a[3] = {120, 90, 150};
    const int b[3] = {140, 170, 110};
    for (int k = 0; k < 3; ++k) {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                plane[std::size_t(y * size + x)] =
                    std::uint8_t((inDisc(x, y) ? a[k] : b[k]) + int(rng() % 7) - 3);
        setData(*lab.getWritableChannel(9 + k), lab.rect(), plane.data(), unsigned(size));
    }
    SmartToolCore c;
    c.m_regionMap = DataChannel({size, size}, kTypeUInt8);
    c.m_selectionCopy = DataChannel({size, size}, kTypeUInt8);
    c.m_labPlane = &lab;
    c.m_lambda = 25;
    c.penStroke(0, 240.f, 250.f, 270.f, 262.f, 25.f);
    c.Apply(0);

    std::vector<std::uint8_t> sel(std::size_t(size) * size);
    getData(c.m_selectionCopy, c.m_selectionCopy.rect(), sel.data(), unsigned(size));
    int both = 0, either = 0, far = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const bool s = sel[std::size_t(y * size + x)] >= 128;
            const bool d = inDisc(x, y);
            both += s && d;
            either += s || d;
            // Farther than one pixel outside: no neighbour within one step is in the disc.
            if (s && !d && !inDisc(x - 1, y) && !inDisc(x + 1, y) && !inDisc(x, y - 1) &&
                !inDisc(x, y + 1) && !inDisc(x - 1, y - 1) && !inDisc(x + 1, y + 1) &&
                !inDisc(x - 1, y + 1) && !inDisc(x + 1, y - 1))
                ++far;
        }
    EXPECT_GE(double(both) / double(either), 0.99);
    EXPECT_EQ(far, 0);
}

TEST(SmartFinish, SelectionDoesNotDependOnHowTheStrokeIsBatched)
{
    // Four flat patches; the stroke crosses tile rows, and an edge of the
    // grown region lies along the tile boundary at y = 64.
    const ISize size{160, 96};
    PixelPlane lab(ChannelSet((1u << 9) | (1u << 10) | (1u << 11)), kTypeUInt8, size);
    std::vector<std::uint8_t> plane(std::size_t(size.width) * std::size_t(size.height));
    for (int k = 0; k < 3; ++k) {
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                const int l = x < 80 ? (y < 48 ? 60 : 200) : (y < 48 ? 130 : 240);
                const int v[3] = {l, x < 40 ? 150 : 128, 128};
                plane[std::size_t(y * size.width + x)] = std::uint8_t(v[k]);
            }
        setData(*lab.getWritableChannel(9 + k), lab.rect(), plane.data(), unsigned(size.width));
    }
    const float pts[][2] = {{-10, 4}, {44, 106}, {16, 17}, {6, 36}};
    // After every pen call, as a slow work thread would, or once at the end;
    // each batch's dirty tiles are handed over and cleared as the tool does.
    auto run = [&](bool everyCall) {
        SmartToolCore c;
        c.m_regionMap = DataChannel(size, kTypeUInt8);
        c.m_selectionCopy = DataChannel(size, kTypeUInt8);
        c.m_labPlane = &lab;
        c.m_lambda = 25;
        auto batch = [&] {
            c.Apply(0);
            c.m_dirtyRegion.clear();
        };
        c.penCircle(0, pts[0][0], pts[0][1], 15.f);
        for (int i = 1; i < 4; ++i) {
            if (everyCall)
                batch();
            c.penStroke(0, pts[i - 1][0], pts[i - 1][1], pts[i][0], pts[i][1], 15.f);
        }
        batch();
        return std::make_pair(finishBytes(c.m_selectionCopy), finishBytes(c.m_regionMap));
    };
    const auto once = run(false);
    const auto often = run(true);
    ASSERT_EQ(once.second, often.second);
    EXPECT_EQ(offMean(once.first, once.second, size), 0);
    EXPECT_EQ(offMean(often.first, often.second, size), 0);
    EXPECT_GT(std::count(once.second.begin(), once.second.end(), 255), 0);
}

TEST(SmartFinish, LaterBatchReachesTheSamplesJustBeyondIt)
{
    // The first batch grows the lower tiles, the second the upper ones only:
    // row 64 must still take row 63 into its mean, and be handed over.
    const ISize size{128, 128};
    SmartToolCore c = finishCore(size, {0, 70, 70, 128}, 0);
    c.m_dirtyRegion.clear();
    c.m_dirtyRegion.add({0, 64, 128, 128});
    c.Apply(0);
    c.m_dirtyRegion.clear();
    const std::uint8_t full = 255;
    c.m_regionMap.fillRect({0, 0, 70, 64}, &full);
    c.m_dirtyRegion.add({0, 0, 128, 64});
    c.Apply(0);
    EXPECT_EQ(offMean(finishBytes(c.m_selectionCopy), finishBytes(c.m_regionMap), size), 0);
    EXPECT_EQ(finishSample(c.m_selectionCopy, 10, 64), 85);
    EXPECT_TRUE(c.m_dirtyRegion.boundingRect().contains(10, 64));
}

// Two small holes, labelled one after the other: one ends in the first
// column of the next tile, the other on the last row of its tile.
TEST(SmartFinish, SmallHolesOverTileEdgesFillWhole)
{
    DataChannel map({128, 128}, kTypeUInt8);
    const std::uint8_t full = 255, none = 0;
    map.fillRect(map.rect(), &full);
    const IRect holes[] = {{62, 10, 65, 13}, {20, 61, 23, 64}};
    for (const IRect& h : holes)
        map.fillRect(h, &none);
    IRect updated;
    SmartToolCore::DeleteSmallHoles(updated, 255, map);
    for (const IRect& h : holes)
        for (int y = h.top; y < h.bottom; ++y)
            for (int x = h.left; x < h.right; ++x)
                EXPECT_EQ(finishSample(map, x, y), 255) << x << "," << y;
    std::uint8_t v = 0;
    EXPECT_TRUE(map.isUniform(&v) && v == 255);
}
