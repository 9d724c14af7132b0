// The AVX2 conversions of a blur's 8-bit tiles against the element rules,
// element by element: odd lengths, unaligned ends, the values at the edges
// of rounding and saturation, and nothing written past what they report.

#include "processing/simd/BoxPassAvx2.h"
#include "processing/simd/CpuLevel.h"
#include "support/UnitDraw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

using namespace Orvik::DataStorage;

namespace {

// The blur's store of one result: round half away from zero, limited to
// 0..255, NaN to 0.
std::uint8_t storedByte(float v)
{
    if (!(v > 0.0f))
        return 0;
    const float r = v + 0.5f;
    return r >= 255.0f ? 255 : std::uint8_t(r);
}

const int kLengths[] = {0, 1, 7, 8, 9, 15, 16, 17, 31, 32, 33, 47, 48, 63, 64, 65, 100, 4096, 4097};

} // namespace

TEST(BlurBytes, WidenedBytesAreTheirValues)
{
    if (!Simd::avx2Available())
        GTEST_SKIP() << "no AVX2";
    std::mt19937 rng(11);
    for (int offset : {0, 1, 3})
        for (int n : kLengths) {
            std::vector<std::uint8_t> src(std::size_t(n + offset));
            for (auto& b : src)
                b = std::uint8_t(rng());
            std::vector<float> dst(std::size_t(n + offset + 1), -7.0f);
            widenBytesAvx2(src.data() + offset, dst.data() + offset, n);
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(dst[std::size_t(i + offset)], float(src[std::size_t(i + offset)]))
                    << "n " << n << " offset " << offset << " at " << i;
            EXPECT_EQ(dst[std::size_t(n + offset)], -7.0f) << "written past the end, n " << n;
        }
}

TEST(BlurBytes, NarrowedResultsFollowTheStoreRule)
{
    if (!Simd::avx2Available())
        GTEST_SKIP() << "no AVX2";
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const float edges[] = {nan,   -nan,        inf,         -inf,    -0.0f,      0.0f,     1.0e-30f,
                           0.49999997f, 0.5f,  1.4999999f,  1.5f,    127.5f,     254.49998f, 254.5f,
                           255.0f, 255.49998f, 255.5f,      1.0e10f, -1.0f,      -300.0f,  2.5f};
    std::mt19937 rng(5);
    Orvik::TestSupport::Uniform<float> value(-10.0f, 270.0f);
    for (int offset : {0, 1})
        for (int n : kLengths) {
            std::vector<float> v(std::size_t(n + offset));
            for (std::size_t i = 0; i < v.size(); ++i)
                v[i] = i % 3 == 0 ? edges[(i / 3) % (sizeof(edges) / sizeof(edges[0]))] : value(rng);
            std::vector<std::uint8_t> dst(std::size_t(n + offset + 1), 77);
            const int done = narrowBlurBytesAvx2(dst.data() + offset, v.data() + offset, n);
            ASSERT_EQ(done, n & ~15) << "n " << n;
            for (int i = 0; i < done; ++i)
                ASSERT_EQ(int(dst[std::size_t(i + offset)]), int(storedByte(v[std::size_t(i + offset)])))
                    << "n " << n << " offset " << offset << " at " << i << " value " << v[std::size_t(i + offset)];
            for (std::size_t i = std::size_t(done + offset); i < dst.size(); ++i)
                EXPECT_EQ(dst[i], 77) << "written past the count, n " << n;
        }
}

// A tile's lanes at once, as the sweep narrows its chunks: each row's first
// n rounded down to 16 converted, the rest of each row left alone.
TEST(BlurBytes, NarrowedRowsLeaveTheRestOfEachRow)
{
    if (!Simd::avx2Available())
        GTEST_SKIP() << "no AVX2";
    std::mt19937 rng(9);
    Orvik::TestSupport::Uniform<float> value(-20.0f, 280.0f);
    for (int n : {16, 20, 33, 48, 64}) {
        const int rows = 5, stride = 64;
        std::vector<float> v(std::size_t(rows * stride));
        for (auto& x : v)
            x = value(rng);
        std::vector<std::uint8_t> dst(v.size(), 77);
        const int done = narrowBlurByteRowsAvx2(dst.data(), v.data(), n, rows, stride);
        ASSERT_EQ(done, n & ~15) << "n " << n;
        for (int l = 0; l < rows; ++l)
            for (int i = 0; i < stride; ++i) {
                const std::size_t at = std::size_t(l * stride + i);
                ASSERT_EQ(int(dst[at]), i < done ? int(storedByte(v[at])) : 77)
                    << "n " << n << " row " << l << " at " << i;
            }
    }
}
