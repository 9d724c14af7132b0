// The dispatch entries: the gate over widths and processor levels, and the
// constant-weight mix they hand blocks to.

#include "OperationHarness.h"

#include "processing/VectorEntries.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::DataStorage::TestHelpers;

TEST(VectorDispatch, GateTableForEveryGroup)
{
    const int widths[] = {-16, 0, 1, 2, 15, 16, 24, 32, 48, 63, 64, 4096};
    std::vector<std::uint8_t> dst(4096), a(4096, 255), b(4096, 255);
    std::vector<std::uint16_t> b16(4096, 65535);
    for (int level : {0, 1})
        for (int w : widths) {
            CpuLevelScope scope(level);
            const bool expected = level == 1 && w > 1 && w % 16 == 0;
            const ISize size{w, 1};
            std::fill(dst.begin(), dst.end(), 0);
            EXPECT_EQ(Simd::dispatch(size, 1.0f, dst.data(), a.data(), b.data()), expected) << level << " " << w;
            EXPECT_EQ(dst[0], expected ? 255 : 0);
            std::fill(dst.begin(), dst.end(), 0);
            EXPECT_EQ(Simd::dispatch(size, 1.0f, dst.data(), b.data()), expected) << level << " " << w;
            EXPECT_EQ(dst[0], expected ? 255 : 0);
            std::fill(dst.begin(), dst.end(), 0);
            EXPECT_EQ(Simd::dispatch(size, std::uint8_t(255), dst.data(), a.data(), b.data()), expected);
            EXPECT_EQ(dst[0], expected ? 255 : 0);
            std::fill(dst.begin(), dst.end(), 0);
            EXPECT_EQ(Simd::dispatch(size, std::uint16_t(65535), dst.data(), a.data(), b16.data()), expected);
            EXPECT_EQ(dst[0], expected ? 255 : 0);
        }
    // No rows: the gate passes and nothing is written.
    CpuLevelScope capable(1);
    std::fill(dst.begin(), dst.end(), 0);
    EXPECT_TRUE(Simd::dispatch(ISize{16, 0}, 1.0f, dst.data(), a.data(), b.data()));
    EXPECT_EQ(dst[0], 0);
}

TEST(VectorDispatch, ConstantWeightMix)
{
    std::vector<std::uint8_t> dst(16), a(16, 0), b(16, 255);
    Simd::lerpConst(ISize{16, 1}, std::uint8_t(128), dst.data(), a.data(), b.data());
    EXPECT_EQ(dst[0], 128);
    Simd::lerpConst(ISize{16, 1}, std::uint8_t(0), dst.data(), b.data(), a.data());
    EXPECT_EQ(dst[0], 255);
    // A float source is brought to 8 bits by rounding ties to even: 127.5 -> 128.
    std::vector<float> f(16, 127.5f / 255.0f), out(16);
    Simd::lerpConst(ISize{16, 1}, std::uint8_t(0), out.data(), f.data(), a.data());
    EXPECT_EQ(out[0], 128 * (1.0f / 255.0f));
    // 16-bit pair: 8-bit source widened by 257.
    std::vector<std::uint16_t> w16(16, 0), d16(16);
    Simd::lerpConst(ISize{16, 1}, std::uint16_t(32768), d16.data(), b.data(), w16.data());
    EXPECT_EQ(d16[0], (65535u * 32767u + 32767u) / 65535u);
}
