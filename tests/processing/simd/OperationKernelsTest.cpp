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
