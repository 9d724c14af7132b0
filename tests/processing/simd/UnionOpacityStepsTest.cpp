// The SSE2 alpha union's float steps with opacity (AVX2 and AVX-512 held
// off), where a power-of-two opacity rides in source 2's reciprocal and the
// 8-bit bytes are converted in place: every 8-bit pair and a spread of
// 16-bit pairs against the portable form, over a table of opacities on
// both sides of the folded ones, in odd-width, unaligned and in-place
// blocks. The 16-bit cases run the AVX2 form too, where the processor has it.

#include "processing/simd/CpuLevel.h"
#include "processing/simd/OperationKernels.h"
#include "processing/simd/VectorKernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace Orvik::DataStorage::Simd;

namespace UnionOpacityStepsTest {

using u8 = std::uint8_t;
using u16 = std::uint16_t;

struct Sse2Only {
    Sse2Only()
    {
        setAvx2Override(0);
        setUnionAvx512Override(0);
    }
    ~Sse2Only()
    {
        setAvx2Override(-1);
        setUnionAvx512Override(-1);
    }
};

std::vector<float> opacities()
{
    std::vector<float> o = {0.5f,
                            0.25f,
                            std::ldexp(1.0f, -10),
                            std::ldexp(1.0f, -16),
                            std::ldexp(1.0f, -17),
                            std::ldexp(1.0f, -100),
                            std::ldexp(1.0f, -101),
                            1.0f,
                            0.0f,
                            0.75f,
                            3.0f / 65536.0f,
                            0.6f,
                            0.001f,
                            std::nextafter(0.5f, 0.0f),
                            std::nextafter(0.5f, 1.0f),
                            std::nextafter(0.0f, 1.0f),
                            1.0f - std::ldexp(1.0f, -24),
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min()};
    return o;
}

std::string label(float o)
{
    char text[64];
    std::snprintf(text, sizeof text, "opacity %a", double(o));
    return text;
}

template <class T> void expectEqual(const std::vector<T>& expected, const std::vector<T>& actual,
                                    const std::vector<T>& a, const std::vector<T>& b, const std::string& what)
{
    ASSERT_EQ(expected.size(), actual.size());
    if (std::memcmp(expected.data(), actual.data(), expected.size() * sizeof(T)) == 0)
        return;
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(int(expected[i]), int(actual[i])) << what << " at " << i << " (" << int(a[i]) << ", " << int(b[i])
                                                    << ")";
}

TEST(UnionOpacitySteps, EveryEightBitPairAtEachOpacity)
{
    const Sse2Only sse2;
    std::vector<u8> a(65536), b(65536), expected(65536), actual(65536);
    for (int i = 0; i < 65536; ++i) {
        a[i] = u8(i & 255);
        b[i] = u8(i >> 8);
    }
    for (float o : opacities()) {
        Plain::alphaBlend(65536, 1, 16, o, expected.data(), a.data(), b.data());
        alphaBlendKernel(65536, 1, 16, o, actual.data(), a.data(), b.data());
        expectEqual(expected, actual, a, b, label(o));
    }
}

// Every 16-bit value against four partners each (itself mirrored, a
// stride through the range and the edges), so the fold is met by every
// source 2 value.
TEST(UnionOpacitySteps, EverySixteenBitValueAtEachOpacity)
{
    const int n = 4 * 65536;
    std::vector<u16> a(n), b(n), expected(n), actual(n);
    for (int i = 0; i < n; ++i) {
        const unsigned v = unsigned(i) & 0xFFFFu;
        const unsigned partner[4] = {0xFFFFu - v, (v * 40503u + 12345u) & 0xFFFFu, (i & 1) ? 0xFFFFu : 0u,
                                     (v * 257u) & 0xFFFFu};
        a[i] = u16(partner[i >> 16]);
        b[i] = u16(v);
    }
    for (bool sse2 : {true, false}) {
        std::optional<Sse2Only> held;
        if (sse2)
            held.emplace();
        for (float o : opacities()) {
            Plain::alphaBlend(n, 1, 16, o, expected.data(), a.data(), b.data());
            alphaBlendKernel(n, 1, 16, o, actual.data(), a.data(), b.data());
            expectEqual(expected, actual, a, b, label(o) + (sse2 ? " SSE2" : ""));
        }
    }
}

// Blocks of odd widths and heights on planes shifted off alignment, and in
// place over either source: the lanes are taken from their bytes in place,
// so a slip between groups or steps shows here.
template <class T> void checkBlocks()
{
    struct Shape {
        int width, height, shift;
    };
    const Shape shapes[] = {{16, 1, 0}, {48, 3, 1}, {16 * 5, 1, 3}, {64, 7, 2}, {64, 64, 1}, {16 * 13, 1, 0}};
    const int n = 64 * 64 + 64;
    for (const Shape& s : shapes)
        for (float o : {0.5f, 0.25f, 0.75f, std::ldexp(1.0f, -10), 0.6f}) {
            std::vector<T> bufA(n), bufB(n), bufE(n), bufR(n);
            unsigned h = 2463534242u;
            for (int i = 0; i < n; ++i) {
                h ^= h << 13;
                h ^= h >> 17;
                h ^= h << 5;
                bufA[i] = T(h);
                bufB[i] = T(h >> 16);
                bufE[i] = bufR[i] = T(h >> 8);
            }
            T *a = bufA.data() + s.shift, *b = bufB.data() + s.shift;
            const std::string what = label(o) + " " + std::to_string(s.width) + "x" + std::to_string(s.height) +
                                     " shift " + std::to_string(s.shift);
            Plain::alphaBlend(s.width, s.height, 16, o, bufE.data() + s.shift, a, b);
            alphaBlendKernel(s.width, s.height, 16, o, bufR.data() + s.shift, a, b);
            ASSERT_EQ(bufE, bufR) << what;
            std::vector<T> overA(bufA), overB(bufB);
            alphaBlendKernel(s.width, s.height, 16, o, overA.data() + s.shift, overA.data() + s.shift, b);
            alphaBlendKernel(s.width, s.height, 16, o, overB.data() + s.shift, a, overB.data() + s.shift);
            for (int r = 0; r < s.height; ++r)
                for (int x = 0; x < s.width; ++x) {
                    const long i = s.shift + long(r) * 64 + x;
                    ASSERT_EQ(overA[i], bufE[i]) << what << " in place over source 1 at " << i;
                    ASSERT_EQ(overB[i], bufE[i]) << what << " in place over source 2 at " << i;
                }
        }
}

TEST(UnionOpacitySteps, OddBlocksUnalignedAndInPlace)
{
    {
        const Sse2Only sse2;
        checkBlocks<u8>();
        checkBlocks<u16>();
    }
    checkBlocks<u16>();
    // Aligned blocks stream their stores when asked.
    setStreamingStores(true);
    checkBlocks<u16>();
    setStreamingStores(false);
}

} // namespace UnionOpacityStepsTest
