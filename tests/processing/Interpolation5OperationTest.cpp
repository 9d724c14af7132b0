// Three-way interpolation: worked values, the zero-alpha guard, the
// constant check and the six-source driver.

#include "ChannelHelpers.h"
#include "MultiSourceHarness.h"

#include "processing/ApplyProcessing.h"
#include "processing/OperationFactories.h"
#include "storage/DataChannel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::DataStorage::TestHelpers;

TEST(Interpolation5Operation, WorkedValues)
{
    // The codes are the destination, the first colour and alpha pair, the second pair, and the
    // weight. Values are in the units of their own code: 0 to 255 for -1, 0 to 65535 for -2, and
    // fractions for -3.
    struct Case {
        int a, b, c, d;
        float opacity;
        double c1, a1, c2, a2, w, expected;
    };
    const double k65535 = double(1.0f / 65535.0f);
    // Colours are weighted by their alphas. In the float row the shares are 1.0 x 0.5 and 0.5 x
    // 0.5, so the result is (0.8 x 0.5 + 0.2 x 0.25) / 0.75 = 0.6, or 39321 / 65535. A weight of 0
    // gives c1 even when a1 is 0, but opacity 0 with weight 1 and a1 = 0 gives c2. In the last
    // row, equal colours of 100 come out as 99 through the integer arithmetic.
    const Case cases[] = {
        {-1, -1, -1, -1, 1.0f, 200, 255, 100, 255, 128, 150},
        {-1, -1, -1, -1, 0.5f, 200, 64, 100, 255, 255, 120},
        {-2, -2, -2, -2, 1.0f, 50000, 65535, 10000, 32768, 32768, 36666},
        {-3, -3, -3, -3, 1.0f, 0.8, 1.0, 0.2, 0.5, 0.5, double(39321 * float(k65535))},
        {-1, -1, -3, -1, 1.0f, 200, 10, 0.25, 0.25, 32, 135}, // alpha mixed in 8 bits
        {-1, -1, -2, -1, 1.0f, 200, 10, 16384, 16384, 32, 137}, // alpha mixed in 16 bits
        {-1, -1, -1, -1, 1.0f, 200, 0, 100, 255, 0, 200},     // zero weight: c1
        {-1, -1, -1, -1, 1.0f, 200, 255, 100, 0, 255, 100},   // full weight: c2
        {-1, -1, -1, -1, 0.0f, 200, 0, 100, 255, 1, 100},
        {-1, -1, -1, -1, 0.0f, 200, 255, 100, 255, 1, 200},
        {-1, -1, -1, -1, 1.0f, 100, 8, 100, 64, 64, 99},
    };
    for (const Case& c : cases) {
        ProcessingPtr op = createProcessing_ipol5(c.a, c.b, c.c, c.d);
        op->setOpacity(c.opacity);
        EXPECT_NEAR(runSources(*op, 16, {c.c1, c.a1, c.c2, c.a2, c.w}), c.expected, 1e-7)
            << c.a << c.b << c.c << c.d << " " << c.c1 << "," << c.a1 << "," << c.c2 << "," << c.a2 << "," << c.w;
    }
}

TEST(Interpolation5Operation, OpacityJustAboveOneSaturates)
{
    // 1.00001 scales to the full 16-bit opacity, so it mixes exactly as 1.
    ProcessingPtr over = createProcessing_ipol5(-1, -1, -1, -1);
    // The value lies above 1 by less than one 16-bit step, so a scaled opacity that did not
    // saturate could run past full and disturb the mix.
    over->setOpacity(1.00001f);
    for (int width : {1, 16}) {
        EXPECT_EQ(runSources(*over, width, {200, 255, 100, 255, 128}), 150) << width;
        // At full weight the result must be exactly c2, as it is for opacity 1.
        EXPECT_EQ(runSources(*over, width, {200, 255, 100, 255, 255}), 100) << width;
    }
    ProcessingPtr over16 = createProcessing_ipol5(-2, -2, -2, -2);
    over16->setOpacity(1.00001f);
    EXPECT_EQ(runSources(*over16, 16, {50000, 65535, 10000, 32768, 32768}), 36666);
}

TEST(Interpolation5Operation, TinyFloatAlphasMixTheColours)
{
    // Both alphas non-zero but below the 16-bit scale: the mixed alpha is 0.
    ProcessingPtr op = createProcessing_ipol5(-3, -3, -3, -3);
    // 1e-7 x 65535 is about 0.007 and rounds to 0, so dividing by the mixed alpha is impossible.
    // The colours are then mixed by the weight alone: 0.5 x 0.8 + 0.5 x 0.2 = 0.5.
    const double r = runSources(*op, 1, {0.8, 1e-7, 0.2, 1e-7, 0.5});
    EXPECT_NEAR(r, 0.5, 1e-4);
    ProcessingPtr eight = createProcessing_ipol5(-1, -3, -3, -1);
    EXPECT_NEAR(runSources(*eight, 1, {1.0, 1e-7, 0.0, 1e-7, 255}), 0, 0); // full weight: c2
    // The same fallback with an 8-bit weight and destination: 255 x (1 - 64 / 255) = 191.
    EXPECT_NEAR(runSources(*eight, 1, {1.0, 1e-7, 0.0, 1e-7, 64}), 191, 1);
}

TEST(Interpolation5Operation, ConstantCheckTable)
{
    ProcessingPtr op = createProcessing_ipol5(-1, -1, -1, -1);
    // Gives a pointer to an element holding v, or null for a negative v, which tells the check
    // that this source is not uniform. The table is static so that the pointers outlive the lambda
    // call, and each call rewrites the same values.
    auto u = [](int v) -> const void* {
        static std::uint8_t store[256];
        for (int i = 0; i < 256; ++i)
            store[i] = std::uint8_t(i);
        return v < 0 ? nullptr : &store[v];
    };
    const int none = -1;
    // A positive answer is the argument number of the source to copy. Full weight at full opacity
    // selects c2, which is argument 3.
    EXPECT_EQ(op->checkConstant6(u(100), u(8), u(none), u(64), u(255)), 3);
    op->setOpacity(0.999f);
    // The same pointers no longer allow a copy, because at opacity 0.999 a full weight still
    // leaves a share of c1.
    EXPECT_EQ(op->checkConstant6(u(100), u(8), u(none), u(64), u(255)), kCheckProcess);
    op->setOpacity(1.0f);
    // A uniform a2 of 0 leaves c1 as the only contributor, so neither the colours nor the weight
    // need to be known. The next line is the mirror case.
    EXPECT_EQ(op->checkConstant6(u(none), u(8), u(none), u(0), u(none)), 1);
    EXPECT_EQ(op->checkConstant6(u(none), u(0), u(none), u(7), u(none)), 3);
    // With both alphas 0 the answer is c1, so the a2 rule wins over the a1 rule.
    EXPECT_EQ(op->checkConstant6(u(5), u(0), u(none), u(0), u(none)), 1);
    // One unknown colour is enough to need full processing. Once all five sources are uniform, as
    // on the next line, a single computed element can fill the piece.
    EXPECT_EQ(op->checkConstant6(u(5), u(9), u(none), u(3), u(7)), kCheckProcess);
    EXPECT_EQ(op->checkConstant6(u(5), u(9), u(6), u(3), u(7)), kCheckFill);
    // Equal uniform colours answer with a copy of c1, which keeps 100 where the element arithmetic
    // in WorkedValues gives 99 for the same inputs.
    EXPECT_EQ(op->checkConstant6(u(100), u(8), u(100), u(64), u(64)), 1); // equal colours
}

TEST(Interpolation5Operation, SixSourceDriver)
{
    // Both sides are longer than two 64-element tiles, so the driver has to cross tile borders in
    // each direction.
    const ISize size{140, 130};
    DataChannel c1(size, -1), a1(size, -1), c2(size, -1), a2(size, -1), w(size, -1), dst(size, -1);
    fillAll(c1, [](int x, int y) { return (x * 3 + y) % 256; });
    fillAll(a1, [](int x, int y) { return (x + y * 5) % 256; });
    fillAll(c2, [](int x, int y) { return (x * 7 + y * 2) % 256; });
    fillAll(a2, [](int x, int y) { return (x * 11 + y) % 256; });
    fillAll(w, [](int x, int y) { return (x + y) % 256; });
    ProcessingPtr op = createProcessing_ipol5(-1, -1, -1, -1);
    op->setOpacity(0.75f);
    DstArg d;
    d.channel = &dst;
    d.region = Region(dst.rect());
    const DataChannel* srcs[] = {&c1, &a1, &c2, &a2, &w};
    // Every source has a different offset, so swapping two sources or applying one offset to
    // another would change the result.
    applyProcessing(*op, d, SrcArg{&c1, 1, 1}, SrcArg{&a1, 2, 2}, SrcArg{&c2, 3, 3}, SrcArg{&a2, 4, 4},
                    SrcArg{&w, 5, 5});
    // The loops start at 5 because the weight is read 5 elements up and to the left, and a smaller
    // coordinate would index outside its channel.
    for (int y = 5; y < size.height; y += 2)
        for (int x = 5; x < size.width; x += 2) {
            double v[5];
            for (int k = 0; k < 5; ++k)
                v[k] = elementAt(*srcs[k], x - (k + 1), y - (k + 1));
            // The reference uses the same operation at the same opacity, one element at a time.
            // What is tested here is how the driver pairs up the sources, not the arithmetic.
            const double expected = runSources(*op, 1, {v[0], v[1], v[2], v[3], v[4]});
            ASSERT_EQ(elementAt(dst, x, y), expected) << x << "," << y;
        }
    // The operation was built for a weight of code -1, so a -2 channel in that position must be
    // refused with an exception.
    DataChannel wrong(size, -2);
    EXPECT_THROW(applyProcessing(*op, d, SrcArg{&c1}, SrcArg{&a1}, SrcArg{&c2}, SrcArg{&a2}, SrcArg{&wrong}),
                 std::logic_error);
}

namespace {

// process6 of the all-8-bit operation over one block (rows 64 apart) at the
// given processor level; planes are c1, a1, c2, a2, w.
std::vector<std::uint8_t> runIpol5Bytes(int level, float opacity, const ISize& size, const std::uint8_t* const* p)
{
    // Opened before the operation is built and held through process6, so both happen at the chosen
    // level. The callers use 1 for the vector path and 0 for the scalar one.
    CpuLevelScope scope(level);
    ProcessingPtr op = createProcessing_ipol5(-1, -1, -1, -1);
    op->setOpacity(opacity);
    // The 7 is a marker: elements that process6 does not write keep it, and VectorTailsAndWidths
    // looks for it outside the block.
    std::vector<std::uint8_t> d(kTileElements, 7);
    op->process6(d.data(), p[0], p[1], p[2], p[3], p[4], size, 0);
    return d;
}

} // namespace

// The vector path against the scalar rule: every (a1, a2, w) with random
// colours at the opacities that matter (0, 0.5, 1 and uneven ones).
TEST(Interpolation5Operation, VectorMatchesScalarForEveryAlphaAndWeight)
{
    // The fixed start makes each run use the same colours, so a reported mismatch can be repeated.
    std::uint32_t seed = 5;
    const ISize block{64, 64};
    std::vector<std::uint8_t> p[5];
    for (auto& plane : p)
        plane.resize(65536);
    // 256 (a2) x 256 (w) in sixteen blocks, filled through raw pointers: in
    // this unoptimised test code element calls cost more than the kernels.
    std::uint8_t* const f[5] = {p[0].data(), p[1].data(), p[2].data(), p[3].data(), p[4].data()};
    // The high byte of the index is a2 and the low byte is w, so 65536 elements hold each pair
    // once. Index 4660, for example, gives a2 = 18 and w = 52.
    for (long i = 0; i < 65536; ++i) {
        f[3][i] = std::uint8_t(i >> 8);
        f[4][i] = std::uint8_t(i);
    }
    for (float opacity : {0.0f, 0.5f, 1.0f, 0.3f, 0.999f})
        for (int a1 = 0; a1 < 256; ++a1) {
            // Only a1 changes between rounds, while the a2 and w planes stay as filled above.
            std::fill(p[1].begin(), p[1].end(), std::uint8_t(a1));
            for (long i = 0; i < 65536; ++i) {
                // A linear congruential step modulo 2^32. The colours come from the top two bytes,
                // because the low bits of such a generator repeat after short periods.
                seed = seed * 1664525u + 1013904223u;
                f[0][i] = std::uint8_t(seed >> 24);
                f[2][i] = std::uint8_t(seed >> 16);
            }
            for (long b = 0; b < 65536; b += kTileElements) {
                const std::uint8_t* q[5];
                for (int k = 0; k < 5; ++k)
                    q[k] = p[k].data() + b;
                // Each block of 4096 elements is passed as 64 rows of 64. The message gives the
                // block start b, from which a2 is b >> 8 for the first 256 elements.
                ASSERT_EQ(runIpol5Bytes(1, opacity, block, q), runIpol5Bytes(0, opacity, block, q))
                    << opacity << " a1 " << a1 << " at " << b;
            }
        }
}

// Widths off the 16-element step take the vector path for the whole steps
// and the scalar rule for the tail; nothing outside the block is written.
TEST(Interpolation5Operation, VectorTailsAndWidths)
{
    std::mt19937 rng(11);
    // Widths below 16 have only a tail, 16, 48 and 64 have none, and the others have both. A width
    // of 33 is two whole steps and one tail element.
    const int widths[] = {1, 2, 15, 16, 17, 31, 33, 48, 63, 64};
    for (int width : widths)
        for (int height : {1, 3, 64})
            for (float opacity : {0.0f, 0.5f, 1.0f, 0.61f}) {
                std::vector<std::uint8_t> p[5];
                for (auto& plane : p) {
                    plane.resize(kTileElements);
                    for (auto& v : plane) {
                        // Bias towards the shortcut values 0 and 255.
                        const unsigned r = rng() % 8;
                        // The second draw happens only when r is above 1, so 0 and 255 each appear
                        // in a little over one element in eight.
                        v = r == 0 ? 0 : r == 1 ? 255 : std::uint8_t(rng());
                    }
                }
                const ISize size{width, height};
                const std::uint8_t* q[5] = {p[0].data(), p[1].data(), p[2].data(), p[3].data(), p[4].data()};
                const std::vector<std::uint8_t> vec = runIpol5Bytes(1, opacity, size, q);
                // Compares the full 4096 elements, including those outside the block, so the
                // marker check below needs to look at only one of the two results.
                ASSERT_EQ(vec, runIpol5Bytes(0, opacity, size, q)) << width << "x" << height << " " << opacity;
                // The remainder is the column and the quotient is the row. At width 17, index 81
                // is column 17 of row 1 and so lies just outside.
                for (long i = 0; i < kTileElements; ++i)
                    if (i % kTileSize >= width || i / kTileSize >= height) {
                        ASSERT_EQ(vec[i], 7) << width << "x" << height << " at " << i;
                    }
            }
}
