// The portable operation kernels: ties to even, saturation, row walking.

#include "processing/simd/OperationKernels.h"
#include "processing/simd/PixelRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

using namespace Orvik::DataStorage::Simd;

TEST(OperationKernels, FloatToIntegerRoundsTiesToEvenAndSaturates)
{
    using Rules::floatToIntHalfUp;
    using Rules::floatToIntNearestEven;
    const float half = 0.5f / 255.0f, oneAndHalf = 1.5f / 255.0f;
    EXPECT_EQ(floatToIntNearestEven<std::uint8_t>(half), 0);
    EXPECT_EQ(floatToIntHalfUp<std::uint8_t>(half), 1);
    EXPECT_EQ(floatToIntNearestEven<std::uint8_t>(oneAndHalf), 2);
    for (float bad : {-1.0f, std::nanf(""), -INFINITY}) {
        EXPECT_EQ(floatToIntNearestEven<std::uint8_t>(bad), 0);
        EXPECT_EQ(floatToIntHalfUp<std::uint16_t>(bad), 0);
    }
    for (float big : {1.01f, 1e30f, INFINITY}) {
        EXPECT_EQ(floatToIntNearestEven<std::uint8_t>(big), 255);
        EXPECT_EQ(floatToIntHalfUp<std::uint16_t>(big), 65535);
    }
    EXPECT_EQ(floatToIntHalfUp<std::uint8_t>(1.0f), 255);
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
        const float h = float(i) * 0.5f / 65535.0f;
        for (float f : {h, std::nextafter(h, 0.0f), std::nextafter(h, 2.0f)}) {
            const float v = f * 65535.0f;
            const auto expected = v >= 65535.0f ? 65535 : std::uint16_t(std::nearbyint(v));
            ASSERT_EQ(floatToIntNearestEven<std::uint16_t>(f), expected) << i;
        }
    }
}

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
    Plain::alphaBlendScaled(16, 1, 16, 0.5f, dst16.data(), b.data());
    EXPECT_EQ(dst16[0], 25700);
}
