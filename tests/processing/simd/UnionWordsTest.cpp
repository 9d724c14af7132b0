// The all-8-bit alpha union with opacity works in integers and hands steps
// near a half to the float steps (SSE2, AVX2), or takes the float steps
// alone on sixteen lanes (AVX-512F): every form against the
// portable form's float steps for every pair over a dense sweep of
// opacities (steps of 1/255, 1/510, 1/256 and 1/1000, their neighbouring
// floats, tiny and random ones), and over the frame's block shapes with
// random, edge and uniform blocks, in place, unaligned and streamed.

#include "processing/simd/CpuLevel.h"
#include "processing/simd/OperationKernels.h"
#include "processing/simd/VectorKernels.h"
#include "platform/Sanitizers.h"

#include "KernelTestSupport.h"
#include "support/UnitDraw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace Orvik::DataStorage::Simd;

namespace UnionWordsTest {

using KernelTest::Plane;
using KernelTest::u8;

// One choice of instruction set, expressed as the two overrides. Both are set together by take(),
// so nothing carries over from the form tried before.
struct Form {
    const char* name;
    int avx2Override, avx512Override;
    void take() const
    {
        setAvx2Override(avx2Override);
        setUnionAvx512Override(avx512Override);
    }
};
// On a processor without AVX-512F the last form is the AVX2 one again.
constexpr Form kForms[] = {{"sse2", 0, 0}, {"avx2", -1, 0}, {"avx512", -1, -1}};

// The overrides stay in force until changed, so a test that calls take() ends with this to give
// later tests the default choice.
void takeDefaultForm()
{
    setAvx2Override(-1);
    setUnionAvx512Override(-1);
}

#if ORVIK_ASAN || ORVIK_TSAN
// 23 shares no factor with 5, the number of neighbouring floats listed for each grid value, so the
// thinned list still meets all the offsets from -2 to 2.
constexpr int kOpacityStride = 23;
#else
constexpr int kOpacityStride = 1;
#endif

// The four grids hold 256 + 511 + 257 + 1001 = 2025 values, each listed with its neighbours as
// 10125 floats. With 5 extremes and 2000 random values that makes 12130 opacities before the
// stride is applied.
std::vector<float> sweptOpacities()
{
    std::vector<float> grid;
    for (int k = 0; k <= 255; ++k)
        grid.push_back(float(k) / 255.0f);
    for (int k = 0; k <= 510; ++k)
        grid.push_back(float(k) / 510.0f);
    for (int k = 0; k <= 256; ++k)
        grid.push_back(float(k) / 256.0f);
    for (int k = 0; k <= 1000; ++k)
        grid.push_back(float(k) / 1000.0f);
    std::vector<float> all;
    for (float o : grid)
        for (int ulps = -2; ulps <= 2; ++ulps) {
            // Walks one float at a time towards 0 or 1. nextafter stays put once it reaches its
            // target, so neighbours of 0 and 1 never leave the range 0..1; they just repeat the
            // end value.
            float v = o;
            for (int n = 0; n < std::abs(ulps); ++n)
                v = std::nextafter(v, ulps < 0 ? 0.0f : 1.0f);
            all.push_back(v);
        }
    for (float o : {std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(), 1e-30f, 1e-7f,
                    0.99999994f})
        all.push_back(o);
    // The fixed seed gives the same opacities on each run, so a failure can be repeated.
    std::mt19937 rng(5959);
    Orvik::TestSupport::Uniform<float> unit(0.0f, 1.0f);
    for (int i = 0; i < 2000; ++i)
        all.push_back(unit(rng));
    // Thinning runs over the joined list, so under the sanitizers the grids, the extremes and the
    // random values are all cut by the same stride.
    std::vector<float> taken;
    for (std::size_t i = 0; i < all.size(); i += kOpacityStride)
        taken.push_back(all[i]);
    return taken;
}

// The first element where the two differ, as "a,b: expected vs actual", or empty.
std::string firstDifference(const std::vector<u8>& expected, const std::vector<u8>& actual, const std::vector<u8>& a,
                            const std::vector<u8>& b)
{
    // A whole-plane comparison comes first because equal planes are the usual case; the element
    // loop is needed only to name the pair that differs.
    if (expected.size() == actual.size() && std::memcmp(expected.data(), actual.data(), expected.size()) == 0)
        return {};
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (expected[i] != actual[i])
            return std::to_string(a[i]) + "," + std::to_string(b[i]) + ": " + std::to_string(expected[i]) +
                   " vs " + std::to_string(actual[i]);
    return {};
}

TEST(UnionWords, EveryPairAtEveryOpacityEqualsTheFloatStepsInEveryForm)
{
    std::vector<u8> a(65536), b(65536), expected(65536), actual(65536), first(65536);
    // The low byte of i becomes a and the high byte b, so 65536 elements meet each pair once: i =
    // 0x1234 gives a = 52 and b = 18.
    for (int i = 0; i < 65536; ++i) {
        a[i] = u8(i & 255);
        b[i] = u8(i >> 8);
    }
    for (float o : sweptOpacities()) {
        Plain::alphaBlend(65536, 1, 16, o, expected.data(), a.data(), b.data());
        for (const Form& f : kForms) {
            f.take();
            alphaBlendKernel(65536, 1, 16, o, actual.data(), a.data(), b.data());
            const std::string diff = firstDifference(expected, actual, a, b);
            ASSERT_TRUE(diff.empty()) << f.name << " opacity " << o << " (bits " << std::hexfloat << o
                                      << std::defaultfloat << ") at " << diff;
            // The loop variable is a reference into kForms, so its address equals the array's
            // start only for the first form. With a copy the test would never be true and first
            // would stay unset. The bytes kept here are then compared with those of the other
            // forms at the same opacity.
            if (&f == kForms)
                first = actual;
            ASSERT_EQ(first, actual) << f.name << " opacity " << o;
        }
    }
    takeDefaultForm();
}

TEST(UnionWords, BlockShapesInPlaceUnalignedAndUniformBlocks)
{
    struct Shape {
        int width, height, shift;
    };
    // 64 * 7 by 1 is a single run longer than a row, and 16 by 0 asks for no work at all. A
    // non-zero shift is the element offset handed to each plane.
    const Shape shapes[] = {{16, 1, 0}, {48, 5, 0}, {32, 3, 1}, {64, 64, 0}, {64, 64, 3}, {64 * 7, 1, 0}, {16, 0, 0}};
    // Random, edge (0, 1, 254, 255) and uniform sources; a = 0 under odd b
    // at 0.5 lands every lane on a half.
    enum Fill { Random, Edges, UniformZeroOdd, UniformMid };
    const float opacities[] = {0.0f, 1.0f / 255.0f, 0.25f, 0.5f, 0.6f, 254.0f / 255.0f, 0.99999994f, 1.0f, 0.3377f};
    std::mt19937 rng(2059);
    const std::vector<u8> edges = {0, 1, 254, 255};
    for (const Form& f : kForms) {
        f.take();
        for (const Shape& s : shapes)
            for (Fill fill : {Random, Edges, UniformZeroOdd, UniformMid})
                for (float o : opacities) {
                    const int n = 4096;
                    Plane<u8> a(n, s.shift), b(n, s.shift);
                    for (long i = 0; i < n; ++i) {
                        switch (fill) {
                        case Random:
                            a[i] = KernelTest::randomValue<u8>(rng, edges);
                            b[i] = KernelTest::randomValue<u8>(rng, edges);
                            break;
                        case Edges:
                            a[i] = edges[rng() % 4];
                            b[i] = edges[rng() % 4];
                            break;
                        // With a = 0 the union is just b times the opacity, and 77 * 0.5 is 38.5,
                        // exactly between two bytes.
                        case UniformZeroOdd:
                            a[i] = 0;
                            b[i] = 77;
                            break;
                        case UniformMid:
                            a[i] = 128;
                            b[i] = 200;
                            break;
                        }
                    }
                    const std::string what = std::string(f.name) + " " + std::to_string(s.width) + "x" +
                                             std::to_string(s.height) + " shift " + std::to_string(s.shift) +
                                             " fill " + std::to_string(int(fill)) + " opacity " + std::to_string(o);
                    Plane<u8> expected(n, s.shift), actual(n, s.shift);
                    Plain::alphaBlend(s.width, s.height, 16, o, expected.data(), a.data(), b.data());
                    alphaBlendKernel(s.width, s.height, 16, o, actual.data(), a.data(), b.data());
                    KernelTest::expectSame(expected, actual, what);
                    // The streamed result goes to a plane of its own, so it cannot pass on bytes
                    // left by the ordinary run. The switch is turned off straight after the call
                    // because it would otherwise apply to the in-place calls below.
                    Plane<u8> streamed(n, s.shift);
                    setStreamingStores(true);
                    alphaBlendKernel(s.width, s.height, 16, o, streamed.data(), a.data(), b.data());
                    setStreamingStores(false);
                    KernelTest::expectSame(expected, streamed, what + " streaming");
                    // In place over either source.
                    Plane<u8> overA(a), overB(b);
                    // Each call overwrites a copy, and the other operand is the untouched
                    // original, so the second call does not see the result of the first.
                    alphaBlendKernel(s.width, s.height, 16, o, overA.data(), overA.data(), b.data());
                    alphaBlendKernel(s.width, s.height, 16, o, overB.data(), a.data(), overB.data());
                    for (long i = 0; i < n; ++i) {
                        // A run of 448 by 1 goes on past element 63, which the row and column rule
                        // would place in row 1 and reject, so it is measured by index alone.
                        const bool inBlock = s.width == 64 * 7 ? i < s.width
                                                               : (i % 64) < s.width && i / 64 < s.height;
                        // Outside the block an in-place plane still holds source bytes while
                        // expected holds no union there, so the two cannot be compared.
                        if (!inBlock)
                            continue;
                        ASSERT_EQ(overA[i], expected[i]) << what << " in place over a at " << i;
                        ASSERT_EQ(overB[i], expected[i]) << what << " in place over b at " << i;
                    }
                }
    }
    // Leaves the default choice of form to the tests that follow.
    takeDefaultForm();
}

} // namespace UnionWordsTest
