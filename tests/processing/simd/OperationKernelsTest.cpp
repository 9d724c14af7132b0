// The portable operation kernels: ties to even, saturation, row walking.

#include "processing/simd/OperationKernels.h"
#include "processing/simd/PixelRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

using namespace Orvik::DataStorage::Simd;

TEST(OperationKernels, FloatToIntegerRoundsTiesToEvenAndSaturates)
{
    using Rules::floatToIntHalfUp;
    using Rules::floatToIntNearestEven;
    // Scaled back by 255 these are the ties 0.5 and 1.5. To even gives 0 and 2, half up turns 0.5
    // into 1.
    const float half = 0.5f / 255.0f, oneAndHalf = 1.5f / 255.0f;
    EXPECT_EQ(floatToIntNearestEven<std::uint8_t>(half), 0);
    EXPECT_EQ(floatToIntHalfUp<std::uint8_t>(half), 1);
    EXPECT_EQ(floatToIntNearestEven<std::uint8_t>(oneAndHalf), 2);
    // NaN has to land at the low end with the negatives, since it fails every ordered comparison a
    // clamp might use.
    for (float bad : {-1.0f, std::nanf(""), -INFINITY}) {
        EXPECT_EQ(floatToIntNearestEven<std::uint8_t>(bad), 0);
        EXPECT_EQ(floatToIntHalfUp<std::uint16_t>(bad), 0);
    }
    // 1.01 * 255 is 257.55. Converting a float that does not fit the integer type is undefined in
    // C++, so the limit must apply before the cast.
    for (float big : {1.01f, 1e30f, INFINITY}) {
        EXPECT_EQ(floatToIntNearestEven<std::uint8_t>(big), 255);
        EXPECT_EQ(floatToIntHalfUp<std::uint16_t>(big), 65535);
    }
    EXPECT_EQ(floatToIntHalfUp<std::uint8_t>(1.0f), 255);
    // 127.5 goes to 128 under both rules, so this line fixes the value but does not tell them
    // apart.
    EXPECT_EQ(floatToIntHalfUp<std::uint8_t>(0.5f), 128);
}

TEST(OperationKernels, NearestEvenEqualsTheLibraryRounding)
{
    using Rules::floatToIntNearestEven;
    // Worked ties: 2.5 -> 2, 253.5 -> 254, 65534.5 -> 65534.
    EXPECT_EQ(floatToIntNearestEven<std::uint8_t>(2.5f / 255.0f), 2);
    EXPECT_EQ(floatToIntNearestEven<std::uint8_t>(253.5f / 255.0f), 254);
    EXPECT_EQ(floatToIntNearestEven<std::uint16_t>(65534.5f / 65535.0f), 65534);
    EXPECT_EQ(floatToIntNearestEven<std::uint8_t>(-0.0f), 0);
    // Every half step and the floats just beside it, against nearbyint.
    for (int i = 0; i <= 2 * 65535; ++i) {
        // Even i lands on a whole 16-bit value and odd i on a tie: i = 3 stands for 1.5 / 65535.
        const float h = float(i) * 0.5f / 65535.0f;
        for (float f : {h, std::nextafter(h, 0.0f), std::nextafter(h, 2.0f)}) {
            const float v = f * 65535.0f;
            // nearbyint follows the current rounding mode, so the comparison needs the default, to
            // nearest even. At i = 131070 the upper neighbour passes 1, hence the limit.
            const auto expected = v >= 65535.0f ? 65535 : std::uint16_t(std::nearbyint(v));
            ASSERT_EQ(floatToIntNearestEven<std::uint16_t>(f), expected) << i;
        }
    }
}

// A quotient taken in single precision fails here: floats near 19303 are 1/512 apart, so
// 19303.49999 becomes 19303.5 and rounds to 19304.
TEST(OperationKernels, SixteenBitProductRoundsJustBelowAHalfDown)
{
    // 40003 * 31624 = 19303 * 65535 + 32767: a hair below 19303.5.
    EXPECT_EQ(Rules::product<std::uint16_t>(40003, 31624), 19303);
    EXPECT_EQ(Rules::product<std::uint16_t>(65535, 65535), 65535);
    EXPECT_EQ(Rules::product<std::uint16_t>(32768, 32768), 16384);
    EXPECT_EQ(Rules::product<std::uint8_t>(128, 128), 64);
    std::vector<std::uint16_t> dst(16), a(16, 40003), b(16, 31624);
    Plain::mul(16, 1, 16, dst.data(), a.data(), b.data());
    EXPECT_EQ(dst[0], 19303);
}

// The 7 marks elements that must not be written. Elements 31 and 32 lie either side of the block's
// right edge, and 255 * 128 / 255 gives 128.
TEST(OperationKernels, WalkRowsSixtyFourApartAndLeaveTheRest)
{
    std::vector<std::uint8_t> dst(64 * 3, 7), a(64 * 3, 255), b(64 * 3, 128);
    Plain::mul(32, 3, 16, dst.data(), a.data(), b.data());
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(dst[std::size_t(r * 64)], 128);
        EXPECT_EQ(dst[std::size_t(r * 64 + 31)], 128);
        EXPECT_EQ(dst[std::size_t(r * 64 + 32)], 7);
    }
}

// 0.5 converts to 128 and 255 - 128 is 127. Complementing in float first would give 0.5 again and
// so 128.
TEST(OperationKernels, InvertedMultiplyComplementsAfterConverting)
{
    std::vector<std::uint8_t> dst(16), a(16, 255);
    std::vector<float> b(16, 0.5f);
    Plain::invertMul(16, 1, 16, dst.data(), a.data(), b.data());
    EXPECT_EQ(dst[0], 127);
}

TEST(OperationKernels, ScaledSourceTwoUsesTheRoundedOpacity)
{
    std::vector<std::uint8_t> dst(16), b(16, 200);
    Plain::alphaBlendScaled(16, 1, 16, 0.5f, dst.data(), b.data());
    EXPECT_EQ(dst[0], 100); // k = 128 (127.5 to even)
    std::vector<std::uint16_t> dst16(16);
    // The 8-bit product is widened, 100 * 257 = 25700. Taking 200 * 128 / 255 straight to 16 bits
    // would give about 25801.
    Plain::alphaBlendScaled(16, 1, 16, 0.5f, dst16.data(), b.data());
    EXPECT_EQ(dst16[0], 25700);
}

// Invert's run over whole rows or a flattened tile, in place or not, against
// the element rule; the block walk (rows of 64) handles the rest.
template <class D, class S> void expectInvertMatchesTheRule(int width, int height, bool inPlace)
{
    std::vector<S> src(64 * 64);
    for (std::size_t i = 0; i < src.size(); ++i) {
        // Floats run from -0.1 to about 1.096, past both ends. NaN is left out for float results
        // because it never compares equal to itself.
        if constexpr (std::is_floating_point_v<S>)
            src[i] = i % 97 == 0 && !std::is_floating_point_v<D> ? std::nanf("") : float(i % 300) / 250.0f - 0.1f;
        else
            src[i] = S(i * 2654435761u);
    }
    std::vector<D> out(64 * 64, D(7));
    D* dst = out.data();
    // In place needs one element type for both planes. For other pairs the flag changes nothing,
    // and src stays intact as the reference either way.
    if constexpr (std::is_same_v<D, S>) {
        if (inPlace) {
            out = src;
            dst = out.data();
        }
    }
    const std::vector<D> before = out;
    Plain::invert(width, height, 16, dst, inPlace && std::is_same_v<D, S> ? reinterpret_cast<const S*>(dst)
                                                                           : src.data());
    // The kernel works in whole steps, so a width of 20 writes 32 elements per row and 40 writes
    // 48.
    const int w = (width + 15) / 16 * 16;
    for (int r = 0; r < height; ++r)
        for (int x = 0; x < w; ++x) {
            const long i = height == 1 ? x : long(r) * 64 + x;
            ASSERT_EQ(out[std::size_t(i)], (Rules::complement<D, S, true>(src[std::size_t(i)])))
                << width << "x" << height << (inPlace ? " in place" : "") << " at " << i;
        }
    // The rest of the tile (columns past the block's steps, rows below it) is left as it was.
    for (long i = 0; i < 64 * 64; ++i) {
        // A single row may be longer than 64: in the 4096 by 1 run, the row and column test would
        // call everything from element 64 on outside.
        const bool inside = height == 1 ? i < w : i / 64 < height && i % 64 < w;
        if (!inside)
            ASSERT_EQ(out[std::size_t(i)], before[std::size_t(i)])
                << width << "x" << height << (inPlace ? " in place" : "") << " wrote outside at " << i;
    }
}

TEST(OperationKernels, InvertOverRunsAndBlocksFollowsTheElementRule)
{
    const struct {
        int width, height;
    } shapes[] = {{64, 64}, {64 * 64, 1}, {20, 3}, {64, 1}, {40, 1}};
    for (const auto& s : shapes) {
        for (bool inPlace : {false, true}) {
            expectInvertMatchesTheRule<std::uint8_t, std::uint8_t>(s.width, s.height, inPlace);
            expectInvertMatchesTheRule<std::uint16_t, std::uint16_t>(s.width, s.height, inPlace);
            expectInvertMatchesTheRule<std::uint16_t, std::uint8_t>(s.width, s.height, inPlace);
            expectInvertMatchesTheRule<std::uint8_t, float>(s.width, s.height, inPlace);
            expectInvertMatchesTheRule<float, float>(s.width, s.height, inPlace);
        }
    }
}
