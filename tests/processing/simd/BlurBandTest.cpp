// The extended box kernel's worked values, and the band steps around the
// row pass: the column pass, the transposing copy, weighted band reads and
// writes.

#include "processing/simd/BlurBand.h"
#include "support/UnitDraw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using namespace Orvik::DataStorage;

// Exercises the extended box kernel and the operations on 64-wide bands through calls on small
// buffers with known contents. Kernels are compared with rounded reference values, while the
// column pass is held to the row pass bit for bit, with both carrying their running sums from
// block to block. The copy, load and store checks surround the target area with sentinel or guard
// values, so a write outside it shows up as well as a wrong result inside it.
TEST(BlurBand, KernelWorkedValues)
{
    // The expected names differ from the kernel's: innerStep is compared with innerOnly,
    // tileMargin with tileReach and totalTileMargin with allPassTileReach. For these rows inner
    // equals outer plus innerStep up to rounding, for example 0.1 + 0.16667 = 0.26667 at sigma 2.
    const struct {
        float sigma;
        int radius;
        float innerStep, outer, inner;
        int tileMargin, totalTileMargin;
        bool zero;
    } cases[] = {
        {0.0f, 1, 1.0f, 0.0f, 1.0f, 1, 1, true},
        {1.0f, 1, 0.5f, 0.16667f, 0.66667f, 1, 1, false},
        {2.0f, 2, 0.16667f, 0.1f, 0.26667f, 1, 1, false},
        {3.3f, 3, 0.037f, 0.11643f, 0.15343f, 1, 1, false},
        {50.0f, 50, 0.00505f, 0.00495f, 0.01f, 1, 3, false},
        {100.0f, 100, 0.00251f, 0.00249f, 0.005f, 2, 5, false},
        {1e-6f, 1, 1.0f, 0.0f, 1.0f, 1, 1, true},
        {-1e-6f, 1, 1.0f, 0.0f, 1.0f, 1, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sigma);
        const ExtendedBoxKernel k(c.sigma, 3);
        EXPECT_EQ(k.radius, c.radius);
        EXPECT_EQ(k.passes, 3);
        // The expected weights are rounded to five decimals, hence the tolerance of half a unit in
        // the last one.
        EXPECT_NEAR(k.innerOnly, c.innerStep, 5e-6);
        EXPECT_NEAR(k.outer, c.outer, 5e-6);
        EXPECT_NEAR(k.inner, c.inner, 5e-6);
        // The values fit radius / 64 + 1 in integer division for one pass and 3 * radius / 64 + 1
        // for all three: radius 100 gives 2 and 5.
        EXPECT_EQ(k.tileReach, c.tileMargin);
        EXPECT_EQ(k.allPassTileReach, c.totalTileMargin);
        EXPECT_EQ(k.zero != 0, c.zero);
        // Two outer taps and 2r - 1 inner taps must sum to 1, or a blur would change overall
        // brightness. At radius 2 that is 2 * 0.1 + 3 * 0.26667.
        EXPECT_NEAR(2 * k.outer + (2 * k.radius - 1) * k.inner, 1.0, 1e-5);
    }
    // A sigma of 1e-6 of either sign still gives the identity kernel, so this one pins the cutoff
    // from above.
    EXPECT_FALSE(ExtendedBoxKernel(2e-6f, 3).zero);
    const ExtendedBoxKernel2D both(2.0f, 50.0f, 3);
    EXPECT_EQ(both.x.radius, 2);
    EXPECT_EQ(both.y.radius, 50);
}

TEST(BlurBand, ColumnPassEqualsRowPassOverTheTransposedBand)
{
    std::mt19937 rng(11);
    Orvik::TestSupport::Uniform<float> value(-1.0f, 2.0f);
    for (float sigma : {0.0f, 1.5f, 9.0f, 100.0f}) // 100: the radius reaches past every band
        for (int count : {1, 64, 67, 150}) {
            SCOPED_TRACE(std::to_string(sigma) + " count " + std::to_string(count));
            const ExtendedBoxKernel k(sigma, 3);
            const int lanes = 37, stride = 160;
            std::vector<float> rowsIn(std::size_t(count) * 64), colsIn(std::size_t(lanes) * stride);
            // The same value goes to position p of lane l in both layouts: p * 64 + l for rows, l
            // * stride + p for columns.
            for (int p = 0; p < count; ++p)
                for (int l = 0; l < lanes; ++l)
                    rowsIn[std::size_t(p) * 64 + l] = colsIn[std::size_t(l) * stride + p] = value(rng);
            std::vector<float> rowsOut(std::size_t(count) * 64, -7.0f),
                colsOut(std::size_t(lanes) * stride, -7.0f);
            // The starting sums are random rather than true window sums, which is enough here
            // because both passes must carry the same start forward identically.
            std::vector<float> sa(64), sb(64);
            for (int l = 0; l < lanes; ++l)
                sa[std::size_t(l)] = sb[std::size_t(l)] = value(rng);
            // Blocks run in ascending order, since each continues from the sums the previous one
            // left. A count of 150 takes three blocks, the last with 22 positions.
            for (int block = 0; block * 64 < count; ++block) {
                extendedBoxPassRows(rowsIn.data(), rowsOut.data(), sa.data(), k, block, count, lanes, 64, 64,
                                    false);
                extendedBoxPassColumns(colsIn.data(), colsOut.data(), sb.data(), k, block, count, lanes,
                                       stride, stride);
            }
            for (int l = 0; l < lanes; ++l) {
                for (int p = 0; p < count; ++p) {
                    const float a = rowsOut[std::size_t(p) * 64 + l],
                                b = colsOut[std::size_t(l) * stride + p];
                    // Comparing bytes also tells 0.0 from -0.0, which a float comparison would
                    // accept as equal.
                    ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << l << "," << p;
                }
                // The stride of 160 exceeds the largest count, 150, so this element lies inside
                // the lane's own row.
                EXPECT_EQ(colsOut[std::size_t(l) * stride + count], -7.0f); // nothing past count
                EXPECT_EQ(sa[std::size_t(l)], sb[std::size_t(l)]);
            }
        }
}

TEST(BlurBand, TransposedCopyOfOneBlock)
{
    const int count = 100, width = 5, srcStride = 8, dstStride = 104;
    std::vector<float> src(std::size_t(count) * srcStride);
    for (std::size_t i = 0; i < src.size(); ++i)
        src[i] = float(i);
    std::vector<float> dst(std::size_t(width) * dstStride, -1.0f);
    // Block 1 covers positions 64 to 99, the last 36 of the 100. Source element 64 * 8 + 2 = 514,
    // for example, lands at 2 * 104 + 64 = 272.
    copyBlurBandTransposed(src.data(), dst.data(), 1, count, width, srcStride, dstStride);
    for (int k = 0; k < width; ++k)
        for (int j = 0; j < dstStride; ++j) {
            // Positions before the block and the padding from 100 to 103 must keep their -1.
            const float want = j >= 64 && j < count ? src[std::size_t(j) * srcStride + k] : -1.0f;
            ASSERT_EQ(dst[std::size_t(k) * dstStride + j], want) << k << "," << j;
        }
}

TEST(BlurBand, WeightedReadAndWrite)
{
    // The offset puts the rectangle at row 1, column 2 of a band whose rows are 64 floats apart.
    const int width = 3, rows = 2, offset = 64 + 2;
    // The fourth column lies beyond the width of 3; its 9s would reveal a read that ran too far
    // along a row.
    const float channel[rows][4] = {{0.5f, 2.0f, -1.0f, 9.0f}, {0.25f, 4.0f, 8.0f, 9.0f}};
    const float weight[rows][4] = {{0.5f, 0.0f, 1.0f, 9.0f}, {2.0f, 1e-7f, -0.5f, 9.0f}};
    std::vector<float> first(64 * 4, 0.0f), second(64 * 4, 0.0f);

    loadBlurBand(&channel[0][0], 4, nullptr, 0, first.data(), second.data(), width, rows, offset);
    EXPECT_EQ(first[offset + 64 + 1], 4.0f);
    EXPECT_EQ(second[offset], 0.0f); // untouched without weight

    // With a weight, the first band receives weight times channel and the second the weight
    // itself.
    loadBlurBand(&channel[0][0], 4, &weight[0][0], 4, first.data(), second.data(), width, rows, offset);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < width; ++x) {
            EXPECT_EQ(second[std::size_t(offset + y * 64 + x)], weight[y][x]);
            EXPECT_EQ(first[std::size_t(offset + y * 64 + x)], weight[y][x] * channel[y][x]);
        }
    EXPECT_EQ(first[std::size_t(offset + 3)], 0.0f); // outside the rectangle

    // Written back through the weight: a near-zero weight leaves the sample.
    const int rowLength = 64;
    std::vector<float> blurred(second.size(), 0.0f);
    // Chosen so that dividing by the weight gives simple results, such as 0.25 / 0.5 = 0.5 and 1.0
    // / -0.5 = -2.
    const float values[rows][width] = {{0.25f, 0.75f, 3.0f}, {0.5f, 0.3f, 1.0f}};
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < width; ++x)
            blurred[std::size_t(offset + y * rowLength + x)] = values[y][x];
    float out[rows][4] = {{-9, -9, -9, -9}, {-9, -9, -9, -9}};
    storeBlurBand(&out[0][0], 4, &weight[0][0], 4, first.data(), blurred.data(), width, rows, offset,
                  rowLength, false);
    // Where the weight is 0 or 1e-7 the blurred values 0.75 and 0.3 come through undivided. The 3
    // and -2 show that nothing is limited to 0..1 when the last argument is false.
    const float unclamped[rows][width] = {{0.5f, 0.75f, 3.0f}, {0.25f, 0.3f, -2.0f}};
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < width; ++x)
            EXPECT_FLOAT_EQ(out[y][x], unclamped[y][x]) << y << "," << x;
        EXPECT_EQ(out[y][3], -9.0f);
    }

    // Clamped, without weight; NaN becomes 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> raw = {-0.5f, 0.5f, 1.5f, nan};
    float clamped[4] = {};
    // Here the band is a single row of four at offset 0, so the row length is 4 instead of 64.
    storeBlurBand(clamped, 4, nullptr, 0, first.data(), raw.data(), 4, 1, 0, 4, true);
    EXPECT_EQ(clamped[0], 0.0f);
    EXPECT_EQ(clamped[1], 0.5f);
    EXPECT_EQ(clamped[2], 1.0f);
    EXPECT_EQ(clamped[3], 0.0f);

    // An empty rectangle touches nothing, a negative width as well.
    float untouched = 3.0f;
    // Zero width is tried on the store and zero rows on the load.
    storeBlurBand(&untouched, 1, nullptr, 0, first.data(), raw.data(), 0, 1, 0, 4, true);
    loadBlurBand(&untouched, 1, nullptr, 0, first.data(), second.data(), 1, 0, 0);
    EXPECT_EQ(untouched, 3.0f);
    // Both bands hold nonzero data by now, so comparing whole copies catches stray clearing as
    // well as stray writes.
    const std::vector<float> firstBefore = first, secondBefore = second;
    // The row count stays at 2, so only the negative width makes these rectangles empty.
    loadBlurBand(&channel[0][0], 4, &weight[0][0], 4, first.data(), second.data(), -2, rows, offset);
    storeBlurBand(&untouched, 1, &weight[0][0], 4, first.data(), second.data(), -2, rows, offset, rowLength, true);
    EXPECT_EQ(untouched, 3.0f);
    EXPECT_EQ(first, firstBefore);
    EXPECT_EQ(second, secondBefore);
}
