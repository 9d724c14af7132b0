/*
 * Checks the block conversions between 8-bit, 16-bit and float elements against scalar rules given
 * as lambdas. checkAll hands a source vector and a rule to convertKernel, takes the returned count
 * as the converted part, compares that part bit for bit and expects the rest of the output to keep
 * its fill value. Integer sources run through their whole range, while float sources join special
 * values to an even grid and go through roundSaturated.
 */
#include "processing/simd/ConvertKernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace Orvik::DataStorage::Simd;

namespace {

// The kernel rules written plainly: float to integer truncates x * max + 0.5
// (a half goes up) after saturating to the range, NaN gives 0.
template <int Max> int roundSaturated(float x, float scale)
{
    const float v = x * scale + 0.5f;
    // Written as a negation so that NaN, which fails every comparison, returns here instead of
    // reaching the int conversion.
    if (!(v > 0.0f))
        return 0;
    // Has to precede the conversion, since infinity or 3e9f * 255 does not fit an int and
    // converting it is undefined.
    if (v >= float(Max))
        return Max;
    return int(v);
}

// Offsets 0 and 1 exercise the aligned (streaming) and unaligned stores.
template <class D, class S, class Rule> void checkAll(const std::vector<S>& in, Rule rule)
{
    for (int shift : {0, 1}) {
        std::vector<D> out(in.size() + 1, D(0x5A));
        const int n = int(in.size()) - shift;
        // The source is copied to a vector of its own, so only the destination pointer moves with
        // shift.
        std::vector<S> src(in.begin() + shift, in.end());
        const int done = convertKernel(n, out.data() + shift, src.data());
        // Only whole blocks of 16 are converted: 272 elements give 272 at shift 0, but 271 give
        // 256 at shift 1.
        ASSERT_EQ(done, n & ~15);
        for (int i = 0; i < done; ++i) {
            const D expect = rule(src[std::size_t(i)]);
            ASSERT_EQ(std::memcmp(&out[std::size_t(i + shift)], &expect, sizeof(D)), 0)
                << "at " << i << " shift " << shift;
        }
        for (std::size_t i = std::size_t(done + shift); i < out.size(); ++i)
            ASSERT_EQ(out[i], D(0x5A)) << "kernel wrote past its blocks";
    }
}

} // namespace

TEST(ConvertKernels, IntegerInputsExhaustively)
{
    // The 16 extra elements keep the sweep complete at shift 1, where 256 alone would convert just
    // 240 and skip the values 241 to 255.
    std::vector<std::uint8_t> u8(256 + 16);
    for (std::size_t i = 0; i < u8.size(); ++i)
        u8[i] = std::uint8_t(i);
    std::vector<std::uint16_t> u16(65536 + 16);
    for (std::size_t i = 0; i < u16.size(); ++i)
        u16[i] = std::uint16_t(i);
    checkAll<std::uint16_t>(u8, [](std::uint8_t v) { return std::uint16_t(v * 257); });
    checkAll<float>(u8, [](std::uint8_t v) { return float(v) * kInv255f; });
    // Rounds to nearest in integers: 129 gives 256 / 257 = 0 and 130 gives 257 / 257 = 1.
    checkAll<std::uint8_t>(u16, [](std::uint16_t v) { return std::uint8_t((v + 127) / 257); });
    checkAll<float>(u16, [](std::uint16_t v) { return float(v) * kInv65535f; });
}

TEST(ConvertKernels, FloatInputsRoundHalvesUpAndSaturate)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> in = {0.0f,
                             1.0f,
                             0.5f,
                             2.5f / 255.0f,
                             1.002f,
                             1.5f,
                             -0.1f,
                             200.0f,
                             nan,
                             -nan,
                             inf,
                             -inf,
                             3e9f,
                             -3e9f,
                             1e-30f,
                             -0.0f,
                             0.999f,
                             254.5f / 255.0f,
                             0.5f / 65535.0f,
                             // x * 255 is the float just below 0.5, which the added 0.5 rounds up to 1.
                             0x1.0101p-9f,
                             1.0000001f};
    for (int i = 0; i <= 4096; ++i)
        in.push_back(float(i) / 4096.0f);
    checkAll<std::uint8_t>(in, [](float x) { return std::uint8_t(roundSaturated<255>(x, 255.0f)); });
    checkAll<std::uint16_t>(in, [](float x) { return std::uint16_t(roundSaturated<65535>(x, 65535.0f)); });
    std::uint8_t out8[16];
    // An exact tie tells the rounding modes apart: half up gives 3, half to even would give 2.
    std::vector<float> ties(16, 2.5f / 255.0f);
    convertKernel(16, out8, ties.data());
    EXPECT_EQ(out8[0], 3);
    EXPECT_EQ(convertKernel(15, out8, ties.data()), 0);
}
