// Bilinear and bicubic: weights, reduction, clamping, border fade, and the
// agreement of their fast and general paths.

#include "ResampleTestUtil.h"
#include "storage/ProgressData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

using namespace Orvik::Document::Detail;
using namespace Orvik::Test;
using Orvik::IRect;
using Orvik::ISize;
using Orvik::DataStorage::kChAlpha;
using Orvik::DataStorage::kChBlue;
using Orvik::DataStorage::kChGray;
using Orvik::DataStorage::kChGreen;
using Orvik::DataStorage::kChRed;
using Orvik::DataStorage::kChSelection;
using Orvik::DataStorage::kTypeFloat;
using Orvik::DataStorage::kTypeUInt8;
using Orvik::DataStorage::ProgressData;
using Orvik::Detail::Matrix3x3;

TEST(ResampleBicubic, HalfPixelShiftShowsTheKernelWeights)
{
    DataChannel src({32, 8}, kTypeFloat);
    std::vector<float> v(32 * 8, 0.0f);
    for (int y = 0; y < 8; ++y)
        v[std::size_t(y * 32 + 8)] = 1.0f;
    Orvik::DataStorage::setData(src, src.rect(), v.data(), 0);
    DataChannel dst({32, 8}, kTypeFloat);
    ASSERT_TRUE(resampleChannelBicubic<float>(src, dst, src.rect(), dst.rect(),
                                              Matrix3x3::translation(0.5, 0), nullptr, 0.0f, false));
    const auto row = readChannel<float>(dst, {0, 4, 32, 5});
    EXPECT_FLOAT_EQ(row[6], -0.09375f); // unclamped: clampFloat is off
    EXPECT_FLOAT_EQ(row[7], 0.59375f);
    EXPECT_FLOAT_EQ(row[8], 0.59375f);
    EXPECT_FLOAT_EQ(row[9], -0.09375f);
    EXPECT_FLOAT_EQ(row[10], 0.0f);
}

// Columns alternating 0 and 255 shrunk to 0.4: factor 2 (trunc 2.5) averages
// each pair to 127 everywhere; factor 3 or none would leave stripes.
TEST(ResampleFilters, ScaleZeroPointFourReducesByTwo)
{
    DataChannel src({200, 40}, kTypeUInt8);
    std::vector<std::uint8_t> v(200 * 40);
    for (int i = 0; i < 200 * 40; ++i)
        v[std::size_t(i)] = (i % 2) ? 255 : 0;
    Orvik::DataStorage::setData(src, src.rect(), v.data(), 0);
    for (bool cubic : {false, true}) {
        SCOPED_TRACE(cubic ? "bicubic" : "bilinear");
        DataChannel dst({80, 16}, kTypeUInt8);
        const Matrix3x3 m = Matrix3x3::scaling(2.5, 2.5);
        ASSERT_TRUE(
            cubic
                ? resampleChannelBicubic<std::uint8_t>(src, dst, src.rect(), dst.rect(), m, nullptr, 0, true)
                : resampleChannelBilinear<std::uint8_t>(src, dst, src.rect(), dst.rect(), m, nullptr, 0));
        const auto inner = readChannel<std::uint8_t>(dst, {4, 4, 76, 12});
        EXPECT_EQ(inner, std::vector<std::uint8_t>(inner.size(), 127));
    }
}

// Shrinking a float plane by 4 across and 2 down keeps a flat value flat:
// every block is averaged over exactly the pixels it holds.
TEST(ResampleFilters, UnevenShrinkOfAFloatPlaneKeepsAFlatValue)
{
    PixelPlane src = makePlane<float>({64, 32}, {kChGray});
    fillChannel<float>(src, kChGray, [](int, int) { return 0.6f; });
    const Matrix3x3 m = Matrix3x3::scaling(4, 2);
    for (bool cubic : {false, true}) {
        SCOPED_TRACE(cubic ? "bicubic" : "bilinear");
        PixelPlane d = makePlane<float>({16, 16}, {kChGray});
        ASSERT_TRUE(cubic ? resampleBicubic<float>(src, d, d.rect(), m, nullptr, nullptr)
                          : resampleBilinear<float>(src, d, d.rect(), m, nullptr, nullptr));
        for (float v : readPlane<float>(d, kChGray, {2, 2, 14, 14}))
            ASSERT_NEAR(v, 0.6f, 1e-5);
    }
}

TEST(ResampleBicubic, OvershootIsClamped)
{
    const Matrix3x3 enlarge = Matrix3x3::scaling(0.25, 0.25);
    // Float plane: a sharp edge enlarged 4 times stays in [0, 1].
    PixelPlane f = makePlane<float>({32, 32}, {kChGray});
    fillChannel<float>(f, kChGray, [](int x, int) { return x < 16 ? 0.0f : 1.0f; });
    PixelPlane fd = makePlane<float>({128, 128}, {kChGray});
    ASSERT_TRUE(resampleBicubic<float>(f, fd, fd.rect(), enlarge, nullptr, nullptr));
    const auto fv = readPlane<float>(fd, kChGray, {8, 60, 120, 61});
    EXPECT_EQ(*std::min_element(fv.begin(), fv.end()), 0.0f);
    EXPECT_EQ(*std::max_element(fv.begin(), fv.end()), 1.0f);
    // 8-bit: the bright side saturates at 255 instead of wrapping.
    PixelPlane b = makePlane<std::uint8_t>({32, 32}, {kChGray});
    fillChannel<std::uint8_t>(b, kChGray,
                              [](int x, int) { return x < 16 ? std::uint8_t(0) : std::uint8_t(255); });
    PixelPlane bd = makePlane<std::uint8_t>({128, 128}, {kChGray});
    ASSERT_TRUE(resampleBicubic<std::uint8_t>(b, bd, bd.rect(), enlarge, nullptr, nullptr));
    // Columns 66 to 69 overshoot above 255, 58 to 61 below 0.
    EXPECT_EQ(readPlane<std::uint8_t>(bd, kChGray, {66, 60, 74, 61}), std::vector<std::uint8_t>(8, 255));
    EXPECT_EQ(readPlane<std::uint8_t>(bd, kChGray, {56, 60, 62, 61}), std::vector<std::uint8_t>(6, 0));
    // The channel form keeps float results above 1 when asked to.
    DataChannel fd2({128, 128}, kTypeFloat);
    ASSERT_TRUE(resampleChannelBicubic<float>(*f.getChannel(kChGray), fd2, f.rect(), fd2.rect(), enlarge,
                                              nullptr, 0.0f, false));
    const auto raw = readChannel<float>(fd2, {8, 60, 120, 61});
    EXPECT_GT(*std::max_element(raw.begin(), raw.end()), 1.0f);
    EXPECT_LT(*std::min_element(raw.begin(), raw.end()), 0.0f);
}

// A uniform opaque source moved 0.3 pixel right: the first column's footprint
// is 0.7 inside, so it fades toward the background or into the alpha.
TEST(ResampleFilters, BorderPixelsFadeByCoverage)
{
    PixelPlane src = makePlane<std::uint8_t>({32, 32}, {kChGray});
    fillChannel<std::uint8_t>(src, kChGray, [](int, int) { return std::uint8_t(100); });
    const Matrix3x3 m = Matrix3x3::translation(-0.3, 0);
    for (bool cubic : {false, true}) {
        SCOPED_TRACE(cubic ? "bicubic" : "bilinear");
        auto run = [&](PixelPlane& d) {
            return cubic ? resampleBicubic<std::uint8_t>(src, d, d.rect(), m, nullptr, nullptr)
                         : resampleBilinear<std::uint8_t>(src, d, d.rect(), m, nullptr, nullptr);
        };
        PixelPlane withAlpha = makePlane<std::uint8_t>({32, 32}, {kChGray, kChAlpha});
        ASSERT_TRUE(run(withAlpha));
        EXPECT_EQ(readPlane<std::uint8_t>(withAlpha, kChAlpha, {0, 10, 2, 11}),
                  (std::vector<std::uint8_t>{179, 255}));
        EXPECT_EQ(readPlane<std::uint8_t>(withAlpha, kChGray, {0, 10, 2, 11}),
                  (std::vector<std::uint8_t>{100, 100}));
        PixelPlane noAlpha = makePlane<std::uint8_t>({32, 32}, {kChGray});
        ASSERT_TRUE(run(noAlpha));
        // 0.3 of the background 255 plus 0.7 of 100 (146.5; the cubic
        // weights sum to 1 only up to single-precision rounding).
        const auto faded = readPlane<std::uint8_t>(noAlpha, kChGray, {0, 10, 2, 11});
        EXPECT_NEAR(faded[0], 147, cubic ? 1 : 0);
        EXPECT_EQ(faded[1], 100);
    }
}

// A pixel whose centre falls just before the source still shows the part of
// its footprint that reaches in: 0.3 of it at a shift of 0.7.
TEST(ResampleFilters, PixelsCentredBeforeTheSourceKeepTheirShare)
{
    PixelPlane src = makePlane<std::uint8_t>({32, 32}, {kChGray});
    fillChannel<std::uint8_t>(src, kChGray, [](int, int) { return std::uint8_t(100); });
    const Matrix3x3 m = Matrix3x3::translation(-0.7, 0);
    for (bool cubic : {false, true}) {
        SCOPED_TRACE(cubic ? "bicubic" : "bilinear");
        PixelPlane d = makePlane<std::uint8_t>({32, 32}, {kChGray, kChAlpha});
        ASSERT_TRUE(cubic ? resampleBicubic<std::uint8_t>(src, d, d.rect(), m, nullptr, nullptr)
                          : resampleBilinear<std::uint8_t>(src, d, d.rect(), m, nullptr, nullptr));
        const auto alpha = readPlane<std::uint8_t>(d, kChAlpha, {0, 10, 2, 11});
        EXPECT_NEAR(alpha[0], 0.3 * 255, 1.0);
        EXPECT_EQ(alpha[1], 255);
    }
}

// Fast path (opaque parts of at least 2x2 or 3x3) and general path (a part
// one pixel wide) must agree on inner pixels.
TEST(ResampleFilters, FastAndGeneralPathsAgree)
{
    PixelPlane src = makePlane<std::uint8_t>({256, 256}, {kChRed, kChGreen, kChBlue});
    std::mt19937 rng(6);
    for (int id : {int(kChRed), int(kChGreen), int(kChBlue)})
        fillChannel<std::uint8_t>(src, id, [&](int, int) { return std::uint8_t(rng()); });
    Matrix3x3 rot;
    rot.rotate(10);
    const Matrix3x3 toSource = (Matrix3x3::translation(-128, -128) * rot * Matrix3x3::scaling(1.1, 1.1) *
                                Matrix3x3::translation(128, 128));
    const IRect column{130, 0, 131, 256};
    for (bool cubic : {false, true}) {
        SCOPED_TRACE(cubic ? "bicubic" : "bilinear");
        auto run = [&](const IRect& r) {
            PixelPlane d = makePlane<std::uint8_t>({256, 256}, {kChRed, kChGreen, kChBlue});
            EXPECT_TRUE(cubic ? resampleBicubic<std::uint8_t>(src, d, r, toSource, nullptr, nullptr)
                              : resampleBilinear<std::uint8_t>(src, d, r, toSource, nullptr, nullptr));
            return readPlane<std::uint8_t>(d, kChGreen, {130, 64, 131, 192});
        };
        const auto whole = run({0, 0, 256, 256});
        const auto narrow = run(column);
        for (std::size_t i = 0; i < whole.size(); ++i)
            EXPECT_NEAR(int(whole[i]), int(narrow[i]), 1) << i;
    }
}

TEST(ResampleBicubic, ResamplesTheSelectionChannelToo)
{
    PixelPlane src = makePlane<std::uint8_t>({16, 16}, {kChGray, kChSelection});
    fillChannel<std::uint8_t>(src, kChSelection, [](int x, int) { return std::uint8_t(x * 10); });
    for (int code : {0, 1, 2}) {
        PixelPlane dst = makePlane<std::uint8_t>({16, 16}, {kChGray, kChSelection});
        ASSERT_TRUE(transformPlane(src, dst, dst.rect(), Matrix3x3(), Interpolation(code), nullptr, nullptr));
        EXPECT_EQ(readPlane<std::uint8_t>(dst, kChSelection, {5, 5, 6, 6})[0], code == 2 ? 50 : 0) << code;
    }
}

TEST(ResampleFilters, UniformChannelSourceFillsAndCountsPerFamily)
{
    DataChannel src({64, 64}, kTypeUInt8);
    const std::uint8_t v = 42;
    src.fillRect(src.rect(), &v);
    const Matrix3x3 m = Matrix3x3::scaling(0.5, 0.5);
    for (int family : {0, 1, 2}) {
        SCOPED_TRACE(family);
        DataChannel dst({64, 64}, kTypeUInt8);
        ProgressData progress;
        const IRect r{0, 0, 100, 100};
        bool ok = family == 0 ? resampleChannelNearest<std::uint8_t>(src, dst, src.rect(), r, m, &progress, 0)
                  : family == 1
                      ? resampleChannelBilinear<std::uint8_t>(src, dst, src.rect(), r, m, &progress, 0)
                      : resampleChannelBicubic<std::uint8_t>(src, dst, src.rect(), r, m, &progress, 0, true);
        ASSERT_TRUE(ok);
        EXPECT_EQ(readChannel<std::uint8_t>(dst, dst.rect()), std::vector<std::uint8_t>(64 * 64, 42));
        // Bilinear leaves the record alone; the others count one step.
        EXPECT_EQ(progress.stepCount(), family == 1 ? 0 : 1);
        EXPECT_EQ(progress.stepsDone(), family == 1 ? 0 : 1);
    }
}

TEST(BoxReduce, BlockMeansAndPartialBlocks)
{
    // 3x2 with factors 2x2: a full block (truncating mean) and a partial column.
    std::vector<std::uint8_t> b{1, 2, 9, 2, 2, 11};
    std::vector<std::uint64_t> acc;
    boxReduce(2, 2, 3, 2, b.data(), acc);
    EXPECT_EQ(b[0], 1); // 7 / 4
    EXPECT_EQ(b[1], 10);
    // Interleaved keeps the unreduced row stride.
    std::vector<std::uint8_t> il{10, 20, 30, 40, 50, 60, 70, 80};
    boxReduceInterleaved(2, 2, 2, 2, il.data(), acc, 2);
    EXPECT_EQ(il[0], 40);
    EXPECT_EQ(il[1], 50);
}

TEST(BoxReduce, LargeSixteenBitBlocksDoNotOverflow)
{
    const int n = 300; // 90000 elements of 65535 exceed 32 bits
    std::vector<std::uint16_t> b(std::size_t(n * n), 65535);
    std::vector<std::uint64_t> acc;
    boxReduce(n, n, n, n, b.data(), acc);
    EXPECT_EQ(b[0], 65535);
    std::vector<std::uint16_t> il(std::size_t(n * n * 2), 65535);
    boxReduceInterleaved(n, n, n, n, il.data(), acc, 2);
    EXPECT_EQ(il[0], 65535);
    EXPECT_EQ(il[1], 65535);
}

TEST(BoxReduce, AlphaWeightedMeans)
{
    // Block 1: two opaque samples and two transparent ones; block 2 all
    // transparent (reduces to V / 1 = 0).
    std::vector<std::uint8_t> colour{200, 0, 9, 9, 100, 50, 9, 9};
    const std::vector<std::uint8_t> alpha{255, 0, 0, 0, 255, 0, 0, 0};
    std::vector<float> vs, ws;
    boxReduceAlphaWeighted(2, 2, 4, 2, colour.data(), vs, alpha.data(), ws);
    EXPECT_EQ(colour[0], 150);
    EXPECT_EQ(colour[1], 0);
    std::vector<std::uint8_t> il{200, 1, 0, 2, 100, 3, 50, 4};
    const std::vector<std::uint8_t> alpha2{255, 0, 255, 0};
    boxReduceAlphaWeightedInterleaved(2, 2, 2, 2, il.data(), vs, alpha2.data(), ws, 2);
    EXPECT_EQ(il[0], 150);
}

// The fade of a border pixel is the share of its footprint inside the
// source; the footprint is one destination pixel measured in source pixels,
// per pixel under perspective.
TEST(ResampleFilters, BorderFootprintFollowsTheScaleAndTheEdge)
{
    // x' = (0.6x - 0.1) / w, y' = 0.6y / w, w = 0.0005x + 1: pixel (0, 20)
    // maps to X = 0.19995 and its right neighbour 0.59948 further, so
    // 0.09979 of that footprint hangs out: 0.83354 inside.
    const Matrix3x3 perspective{0.6, 0, 0.0005, 0, 0.6, 0, -0.1, 0, 1};
    const struct {
        const char* name;
        ISize source, destination;
        Matrix3x3 toSource;
        int x, y;
        double inside;
    } cases[] = {
        // Row 23 of a 48x24 source moved up by 0.3: Y = 23.8, 0.3 hangs out.
        {"bottom edge of a wide source", {48, 24}, {48, 24}, Matrix3x3::translation(0, 0.3), 10, 23, 0.7},
        {"top edge", {32, 32}, {32, 32}, Matrix3x3::translation(0, -0.3), 10, 0, 0.7},
        // Enlarged twice: a footprint of 0.5 centred at X = 0.15.
        {"left edge enlarged", {32, 32}, {64, 64}, Matrix3x3::scaling(0.5, 0.5) * Matrix3x3::translation(-0.1, 0),
         0, 20, 0.8},
        // Shrunk by 2: a footprint of 2 centred at X = 0.4.
        {"left edge shrunk", {64, 64}, {32, 32}, Matrix3x3::scaling(2, 2) * Matrix3x3::translation(-0.6, 0), 0, 10,
         0.7},
        {"left edge under perspective", {64, 64}, {64, 64}, perspective, 0, 20, 0.83354},
    };
    for (const auto& c : cases)
        for (bool cubic : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (cubic ? " bicubic" : " bilinear"));
            PixelPlane src = makePlane<std::uint8_t>(c.source, {kChGray});
            fillChannel<std::uint8_t>(src, kChGray, [](int, int) { return std::uint8_t(100); });
            PixelPlane d = makePlane<std::uint8_t>(c.destination, {kChGray, kChAlpha});
            ASSERT_TRUE(cubic ? resampleBicubic<std::uint8_t>(src, d, d.rect(), c.toSource, nullptr, nullptr)
                              : resampleBilinear<std::uint8_t>(src, d, d.rect(), c.toSource, nullptr, nullptr));
            const IRect at{c.x, c.y, c.x + 1, c.y + 1};
            EXPECT_NEAR(readPlane<std::uint8_t>(d, kChAlpha, at)[0], c.inside * 255, 1.0);
            // The colour of every pixel of that column stays the source's.
            EXPECT_EQ(readPlane<std::uint8_t>(d, kChGray, {c.x, 0, c.x + 1, c.destination.height}),
                      std::vector<std::uint8_t>(std::size_t(c.destination.height), 100));
        }
}

// The channel form fades its border toward the fill value, not toward 0.
TEST(ResampleFilters, ChannelBorderFadesTowardTheFill)
{
    DataChannel src({32, 32}, kTypeUInt8);
    const std::uint8_t v = 100;
    src.fillRect(src.rect(), &v);
    // Moved by 0.3 toward each edge in turn: the pixel at that edge hangs
    // 0.3 out of the source.
    const struct {
        const char* edge;
        double dx, dy;
        int x, y;
    } edges[] = {{"left", -0.3, 0, 0, 10},
                 {"right", 0.3, 0, 31, 10},
                 {"top", 0, -0.3, 10, 0},
                 {"bottom", 0, 0.3, 10, 31}};
    for (const auto& e : edges)
        for (bool cubic : {false, true}) {
            SCOPED_TRACE(std::string(e.edge) + (cubic ? " bicubic" : " bilinear"));
            DataChannel dst({32, 32}, kTypeUInt8);
            const Matrix3x3 m = Matrix3x3::translation(e.dx, e.dy);
            ASSERT_TRUE(cubic ? resampleChannelBicubic<std::uint8_t>(src, dst, src.rect(), dst.rect(), m,
                                                                     nullptr, 200, true)
                              : resampleChannelBilinear<std::uint8_t>(src, dst, src.rect(), dst.rect(), m,
                                                                      nullptr, 200));
            // 0.3 of the fill 200 and 0.7 of 100.
            EXPECT_NEAR(readChannel<std::uint8_t>(dst, {e.x, e.y, e.x + 1, e.y + 1})[0], 130, cubic ? 1 : 0);
        }
}

// A uniform source seen partly from outside: what lies beyond it keeps the
// fill value, in every family.
TEST(ResampleFilters, UniformChannelSeenPartlyFromOutside)
{
    DataChannel src({64, 64}, kTypeUInt8);
    const std::uint8_t v = 42;
    src.fillRect(src.rect(), &v);
    const Matrix3x3 m = Matrix3x3::translation(-32, 0); // destination x is source x - 32
    for (int family : {0, 1, 2}) {
        SCOPED_TRACE(family);
        DataChannel dst({128, 64}, kTypeUInt8);
        ASSERT_TRUE(family == 0   ? resampleChannelNearest<std::uint8_t>(src, dst, src.rect(), dst.rect(), m, nullptr, 7)
                    : family == 1 ? resampleChannelBilinear<std::uint8_t>(src, dst, src.rect(), dst.rect(), m, nullptr, 7)
                                  : resampleChannelBicubic<std::uint8_t>(src, dst, src.rect(), dst.rect(), m, nullptr, 7,
                                                                         true));
        EXPECT_EQ(readChannel<std::uint8_t>(dst, {0, 0, 31, 64}), std::vector<std::uint8_t>(31 * 64, 7));
        EXPECT_EQ(readChannel<std::uint8_t>(dst, {33, 0, 95, 64}), std::vector<std::uint8_t>(62 * 64, 42));
        EXPECT_EQ(readChannel<std::uint8_t>(dst, {97, 0, 128, 64}), std::vector<std::uint8_t>(31 * 64, 7));
    }
}

// Shrinking a checker of opaque 200 and transparent 0 by 2 averages the
// colour by alpha: 200 at half alpha (127, the truncated block mean), not
// the plain mean 100.
TEST(ResampleFilters, ShrinkingWeightsColourByAlpha)
{
    PixelPlane src = makePlane<std::uint8_t>({64, 64}, {kChGray, kChAlpha});
    fillChannel<std::uint8_t>(src, kChGray, [](int x, int) { return std::uint8_t(x % 2 ? 0 : 200); });
    fillChannel<std::uint8_t>(src, kChAlpha, [](int x, int) { return std::uint8_t(x % 2 ? 0 : 255); });
    const Matrix3x3 m = Matrix3x3::scaling(2, 2);
    for (bool cubic : {false, true}) {
        SCOPED_TRACE(cubic ? "bicubic" : "bilinear");
        PixelPlane d = makePlane<std::uint8_t>({32, 32}, {kChGray, kChAlpha});
        ASSERT_TRUE(cubic ? resampleBicubic<std::uint8_t>(src, d, d.rect(), m, nullptr, nullptr)
                          : resampleBilinear<std::uint8_t>(src, d, d.rect(), m, nullptr, nullptr));
        const IRect inner{4, 4, 28, 28};
        EXPECT_EQ(readPlane<std::uint8_t>(d, kChGray, inner), std::vector<std::uint8_t>(24 * 24, 200));
        EXPECT_EQ(readPlane<std::uint8_t>(d, kChAlpha, inner), std::vector<std::uint8_t>(24 * 24, 127));
    }
}

// Cubic weights overshoot where alpha steps from 0 to 255, so the alpha
// weights can sum above 1; the blend over the background still never leaves
// the range between the colour and the background.
TEST(ResampleBicubic, AlphaOvershootKeepsTheBlendBetweenColourAndBackground)
{
    PixelPlane src = makePlane<std::uint8_t>({32, 32}, {kChGray, kChAlpha});
    fillChannel<std::uint8_t>(src, kChGray, [](int, int) { return std::uint8_t(100); });
    fillChannel<std::uint8_t>(src, kChAlpha, [](int x, int) { return std::uint8_t(x < 16 ? 0 : 255); });
    PixelPlane d = makePlane<std::uint8_t>({128, 128}, {kChGray});
    ASSERT_TRUE(resampleBicubic<std::uint8_t>(src, d, d.rect(), Matrix3x3::scaling(0.25, 0.25), nullptr, nullptr));
    const auto row = readPlane<std::uint8_t>(d, kChGray, {8, 60, 120, 61});
    EXPECT_GE(*std::min_element(row.begin(), row.end()), 100);
    EXPECT_EQ(row.back(), 100);
}

// Every block of a buffer reduced in 2x2 blocks divides by what it holds:
// a full block, the partial column, the partial row and the corner.
TEST(BoxReduce, PartialRowsColumnsAndCornerDivideByTheirCount)
{
    // 1 2 | 9
    // 3 4 | 10
    // ----+---
    // 5 7 | 11
    const std::vector<int> in{1, 2, 9, 3, 4, 10, 5, 7, 11};
    std::vector<std::uint8_t> b(in.begin(), in.end());
    std::vector<std::uint64_t> acc;
    boxReduce(2, 2, 3, 3, b.data(), acc);
    EXPECT_EQ(std::vector<std::uint8_t>(b.begin(), b.begin() + 4), (std::vector<std::uint8_t>{2, 9, 6, 11}));
    std::vector<float> f(in.begin(), in.end()), fAcc;
    boxReduce(2, 2, 3, 3, f.data(), fAcc);
    EXPECT_EQ(std::vector<float>(f.begin(), f.begin() + 4), (std::vector<float>{2.5f, 9.5f, 6.0f, 11.0f}));
    // Interleaved: the same means at the unreduced row stride of 3.
    std::vector<float> g(in.begin(), in.end());
    boxReduceInterleaved(2, 2, 3, 3, g.data(), fAcc, 1);
    EXPECT_EQ((std::vector<float>{g[0], g[1], g[3], g[4]}), (std::vector<float>{2.5f, 9.5f, 6.0f, 11.0f}));
}

// Alpha-weighted means round to the nearest integer, and a block without
// any alpha gives 0 (not a division by zero), also for float samples.
TEST(BoxReduce, AlphaWeightedMeansRoundAndEmptyBlocksGiveZero)
{
    std::vector<float> vs, ws;
    std::vector<std::uint8_t> c8{100, 101, 7, 7};
    const std::vector<std::uint8_t> a8{255, 255, 0, 0};
    boxReduceAlphaWeighted(2, 1, 4, 1, c8.data(), vs, a8.data(), ws);
    EXPECT_EQ(c8[0], 101); // 100.5
    EXPECT_EQ(c8[1], 0);
    std::vector<float> cf{0.25f, 0.75f, 0.5f, 0.5f};
    const std::vector<float> af{1.0f, 1.0f, 0.0f, 0.0f};
    boxReduceAlphaWeighted(2, 1, 4, 1, cf.data(), vs, af.data(), ws);
    EXPECT_EQ(cf[0], 0.5f);
    EXPECT_EQ(cf[1], 0.0f);
    // Interleaved, two channels at the unreduced stride.
    std::vector<std::uint8_t> il{100, 10, 101, 20, 7, 7, 7, 7};
    boxReduceAlphaWeightedInterleaved(2, 1, 4, 1, il.data(), vs, a8.data(), ws, 2);
    EXPECT_EQ((std::vector<std::uint8_t>{il[0], il[1], il[2], il[3]}), (std::vector<std::uint8_t>{101, 15, 0, 0}));
}
