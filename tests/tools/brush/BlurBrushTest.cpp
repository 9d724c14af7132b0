// The Blur Brush: kernel table and margin, coverage steps that change
// nothing, pixels whose coverage did not change, the image edge, and the
// result depending only on the stroke-start mask and the final coverage.
#include "tools/brush/BlurBrush.h"

#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"
#include "storage/PixelTransfer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using Orvik::BlurBrush;
using Orvik::IRect;
using namespace Orvik::DataStorage;

namespace {

// A vertical edge: 0 left of x = 32, 255 from it on.
DataChannel edgeMask(int type = kTypeUInt8)
{
    DataChannel m({64, 64}, kTypeUInt8);
    const std::uint8_t full = 255;
    m.fillRect({32, 0, 64, 64}, &full);
    return type == kTypeUInt8 ? m : DataChannel(m, type);
}

DataChannel coverageOf(std::uint16_t value, const IRect& where)
{
    DataChannel c({64, 64}, kTypeUInt16);
    c.fillRect(where, &value);
    return c;
}

std::vector<std::uint8_t> blurRow(const DataChannel& m, int y)
{
    std::vector<std::uint8_t> v(std::size_t(m.width()));
    getData(DataChannel(m, kTypeUInt8), {0, y, m.width(), y + 1}, v.data(), 0);
    return v;
}

} // namespace

TEST(BlurBrush, KernelTableAndMargin)
{
    struct Case {
        float radius;
        std::size_t fullLength;
        int margin;
    };
    // 1.5: 9 + 1 = 10, made odd. 15: capped at 30, made odd; the margin is not capped by it.
    for (const Case c : {Case{1.5f, 11, 5}, Case{15.0f, 31, 45}, Case{0.5f, 5, 2}}) {
        BlurBrush blur;
        blur.prepare(c.radius);
        EXPECT_EQ(blur.kernel(255).size(), c.fullLength) << c.radius;
        EXPECT_EQ(blur.margin(), c.margin) << c.radius;
        EXPECT_TRUE(blur.kernel(0).empty());
        EXPECT_EQ(blur.kernel(1).size(), 3u);
        float sum = 0.0f;
        for (float k : blur.kernel(255))
            sum += k;
        EXPECT_NEAR(sum, 1.0f, 1e-5f);
    }
}

TEST(BlurBrush, StrengthFollowsCoverage)
{
    BlurBrush blur;
    blur.prepare(3.0f);
    const DataChannel base = edgeMask();
    const DataChannel zero({64, 64}, kTypeUInt16);
    // Below 257 the coverage step is 0 and the element keeps its working
    // value (7 here); from 257 on it is recomputed from the start mask.
    struct Case {
        std::uint16_t coverage;
        bool recomputed;
    };
    for (const Case c : {Case{256, false}, Case{257, true}, Case{65535, true}}) {
        DataChannel working({64, 64}, kTypeUInt8);
        const std::uint8_t seven = 7;
        working.fillRect(working.rect(), &seven);
        blur.blurStroke({0, 0, 64, 64}, coverageOf(c.coverage, {0, 0, 64, 64}), zero, base, working);
        const auto row = blurRow(working, 10);
        EXPECT_EQ(row[0], c.recomputed ? 0 : 7) << c.coverage;
        EXPECT_EQ(row[63], c.recomputed ? 255 : 7) << c.coverage;
    }
    // At full coverage the edge is halfway at its middle, and a 16-bit and
    // a float mask agree with the 8-bit one.
    DataChannel w8 = base;
    const DataChannel full = coverageOf(65535, {0, 0, 64, 64});
    blur.blurStroke({0, 0, 64, 64}, full, zero, base, w8);
    const auto r8 = blurRow(w8, 10);
    EXPECT_GT(r8[31], 100);
    EXPECT_LT(r8[31], 128);
    EXPECT_EQ(int(r8[31]) + int(r8[32]), 255);
    for (int type : {int(kTypeUInt16), int(kTypeFloat)}) {
        const DataChannel b = edgeMask(type);
        DataChannel w = b;
        blur.blurStroke({0, 0, 64, 64}, full, zero, b, w);
        const auto r = blurRow(w, 10);
        for (int x = 0; x < 64; ++x)
            EXPECT_NEAR(r[std::size_t(x)], r8[std::size_t(x)], 1) << type << " " << x;
    }
}

TEST(BlurBrush, OnlyChangedCoverageIsRecomputedFromTheStartMask)
{
    BlurBrush blur;
    blur.prepare(2.0f);
    const DataChannel base = edgeMask();
    const DataChannel zero({64, 64}, kTypeUInt16);
    // Painted in two passes (half, then full coverage) or in one: the same result.
    const DataChannel half = coverageOf(32768, {0, 0, 64, 64});
    const DataChannel full = coverageOf(65535, {0, 0, 64, 64});
    DataChannel twice = base;
    blur.blurStroke({0, 0, 64, 64}, half, zero, base, twice);
    blur.blurStroke({0, 0, 64, 64}, full, half, base, twice);
    DataChannel once = base;
    blur.blurStroke({0, 0, 64, 64}, full, zero, base, once);
    EXPECT_EQ(blurRow(twice, 20), blurRow(once, 20));

    // Coverage unchanged since the last pass: the working mask is left as it is.
    DataChannel marked({64, 64}, kTypeUInt8);
    const std::uint8_t seven = 7;
    marked.fillRect(marked.rect(), &seven);
    blur.blurStroke({0, 0, 64, 64}, full, full, base, marked);
    EXPECT_EQ(blurRow(marked, 20), std::vector<std::uint8_t>(64, 7));
}

TEST(BlurBrush, EdgeOfTheImageAveragesInsidePixelsOnly)
{
    BlurBrush blur;
    blur.prepare(5.0f);
    DataChannel base({40, 40}, kTypeUInt8);
    const std::uint8_t v = 200;
    base.fillRect(base.rect(), &v);
    DataChannel coverage({40, 40}, kTypeUInt16);
    coverage.fillRectMax(coverage.rect());
    const DataChannel zero({40, 40}, kTypeUInt16);
    DataChannel working = base;
    blur.blurStroke({-10, -10, 50, 50}, coverage, zero, base, working);
    std::vector<std::uint8_t> all(1600);
    getData(working, working.rect(), all.data(), 0);
    for (std::uint8_t s : all)
        ASSERT_EQ(s, 200);
}

TEST(BlurBrush, AHorizontalEdgeBlursAsTheVerticalOneTransposed)
{
    BlurBrush blur;
    blur.prepare(3.0f);
    const DataChannel zero({64, 64}, kTypeUInt16);
    const DataChannel full = coverageOf(65535, {0, 0, 64, 64});
    DataChannel vertical = edgeMask();
    blur.blurStroke({0, 0, 64, 64}, full, zero, edgeMask(), vertical);
    DataChannel base({64, 64}, kTypeUInt8);
    const std::uint8_t v = 255;
    base.fillRect({0, 32, 64, 64}, &v);
    DataChannel horizontal = base;
    blur.blurStroke({0, 0, 64, 64}, full, zero, base, horizontal);
    const auto row = blurRow(vertical, 10);
    for (int y = 0; y < 64; ++y) {
        std::uint8_t s = 0;
        getData(horizontal, {10, y, 11, y + 1}, &s, 1);
        ASSERT_EQ(s, row[std::size_t(y)]) << y;
    }
}

// Over several tiles, with the rectangle ending one element into a tile
// column and row: each differing element inside is marked, nothing else.
TEST(BlurBrush, CoverageCompareMarksDifferencesInEveryTileItCrosses)
{
    const IRect rects[] = {{0, 0, 65, 65}, {61, 61, 129, 129}};
    const int points[][2] = {{63, 63}, {64, 64}, {64, 0}, {0, 64}, {128, 128}, {128, 61}, {61, 128}, {100, 70}};
    DataChannel last({130, 130}, kTypeUInt16), now({130, 130}, kTypeUInt16);
    const std::uint16_t v = 9;
    for (const auto& p : points)
        now.fillRect({p[0], p[1], p[0] + 1, p[1] + 1}, &v);
    for (const IRect& r : rects) {
        SCOPED_TRACE(r.right);
        std::vector<std::uint8_t> map(std::size_t(r.width()) * std::size_t(r.height()), 0);
        Orvik::CoverageCompare{&now, &last, r, map.data(), nullptr}.run();
        std::vector<std::uint8_t> expected(map.size(), 0);
        for (const auto& p : points)
            if (r.contains(p[0], p[1]))
                expected[std::size_t(p[1] - r.top) * std::size_t(r.width()) + std::size_t(p[0] - r.left)] = 1;
        EXPECT_EQ(map, expected);
    }
}
