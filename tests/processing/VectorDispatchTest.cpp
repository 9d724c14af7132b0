// The dispatch entries: the gate over widths and processor levels, the
// constant-weight mix they hand blocks to, and the alpha union entries.

#include "OperationHarness.h"

#include "processing/VectorEntries.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::DataStorage::TestHelpers;

// A block is accepted only at level 1 with a width above 1 that divides by 16. Zero and -16 leave
// no remainder either, so the width check is what turns them away, while 24 fails on its remainder
// of 8.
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
            // Clearing before a call ties the next two checks together: with sources at full scale
            // an accepted call leaves 255, and a refused one must leave the 0 untouched.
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
    // Acceptance depends on the width and not on the row count, so a true result does not prove
    // that anything was written.
    std::fill(dst.begin(), dst.end(), 0);
    EXPECT_TRUE(Simd::dispatch(ISize{16, 0}, 1.0f, dst.data(), a.data(), b.data()));
    EXPECT_EQ(dst[0], 0);
}

TEST(VectorDispatch, ConstantWeightMix)
{
    // The weight belongs to the second source: 0 and 255 at weight 128 give 128, and weight 0
    // returns the first source unchanged.
    std::vector<std::uint8_t> dst(16), a(16, 0), b(16, 255);
    Simd::lerpConst(ISize{16, 1}, std::uint8_t(128), dst.data(), a.data(), b.data());
    EXPECT_EQ(dst[0], 128);
    Simd::lerpConst(ISize{16, 1}, std::uint8_t(0), dst.data(), b.data(), a.data());
    EXPECT_EQ(dst[0], 255);
    // A float source is brought to 8 bits by rounding ties to even: 127.5 -> 128.
    std::vector<float> f(16, 127.5f / 255.0f), out(16);
    // Weight 0 lets the first source through alone, so the result shows just its conversion to 8
    // bits and back to float.
    Simd::lerpConst(ISize{16, 1}, std::uint8_t(0), out.data(), f.data(), a.data());
    EXPECT_EQ(out[0], 128 * (1.0f / 255.0f));
    // 16-bit pair: 8-bit source widened by 257.
    std::vector<std::uint16_t> w16(16, 0), d16(16);
    // 255 * 257 = 65535, and the first source keeps the remaining weight 65535 - 32768 = 32767.
    // The other source is 0, so the expected value is 32767; the sum before the division still
    // fits 32 unsigned bits.
    Simd::lerpConst(ISize{16, 1}, std::uint16_t(32768), d16.data(), b.data(), w16.data());
    EXPECT_EQ(d16[0], (65535u * 32767u + 32767u) / 65535u);
}

TEST(VectorDispatch, AlphaUnionEntriesReachTheKernelOfTheirOwnTypes)
{
    std::vector<std::uint8_t> a8(4096), b8(4096);
    std::vector<std::uint16_t> a16(4096), b16(4096);
    std::vector<float> af(4096), bf(4096);
    // The integer products wrap on narrowing. The float periods 97 and 89 share no factor, so no
    // pair of float values repeats within 4096 elements.
    for (int i = 0; i < 4096; ++i) {
        a8[std::size_t(i)] = std::uint8_t(i * 7);
        b8[std::size_t(i)] = std::uint8_t(i * 13 + 5);
        a16[std::size_t(i)] = std::uint16_t(i * 4099);
        b16[std::size_t(i)] = std::uint16_t(i * 977 + 3);
        af[std::size_t(i)] = float(i % 97) / 96.0f;
        bf[std::size_t(i)] = float(i % 89) / 88.0f;
    }
    // The first argument only carries the result type D and is not dereferenced, which is why null
    // pointers will do. The comparison is bytewise, so floats must agree to the last bit.
    auto check = [](auto* dummy, const auto* a, const auto* b) {
        using D = std::remove_pointer_t<decltype(dummy)>;
        std::vector<D> viaEntry(4096), direct(4096);
        Simd::alphaBlend(ISize{64, 64}, viaEntry.data(), a, b);
        Simd::alphaBlendKernel(64, 64, 16, direct.data(), a, b);
        EXPECT_EQ(std::memcmp(viaEntry.data(), direct.data(), 4096 * sizeof(D)), 0);
    };
    auto forSecond = [&](auto* d, const auto* a) {
        check(d, a, b8.data());
        check(d, a, b16.data());
        check(d, a, bf.data());
    };
    auto forFirst = [&](auto* d) {
        forSecond(d, a8.data());
        forSecond(d, a16.data());
        forSecond(d, af.data());
    };
    // Three result types over three first and three second source types make 27 combinations.
    forFirst(static_cast<std::uint8_t*>(nullptr));
    forFirst(static_cast<std::uint16_t*>(nullptr));
    forFirst(static_cast<float*>(nullptr));
}
