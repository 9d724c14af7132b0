// The all-8-bit three-plane multiplication, held to SSE2 and with AVX2
// where the processor has it: every 8-bit triple against the rounded
// quotient by 65025 written out, and the block shapes (tails of 16, odd
// heights, a step of 32, unaligned and in-place planes) leaving every
// element outside the block untouched.

#include "processing/simd/CpuLevel.h"
#include "processing/simd/VectorKernels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

using namespace Orvik::DataStorage::Simd;

namespace Mul3KernelsTest {

using u8 = std::uint8_t;

u8 productOfThree(int a, int b, int c)
{
    return u8((std::uint64_t(a) * std::uint64_t(b) * std::uint64_t(c) + 32258) / 65025);
}

const char* formName(int avx2)
{
    return avx2 ? "avx2" : "held to sse2";
}

TEST(Mul3Kernels, EveryEightBitTripleInBothForms)
{
    // One block of 65536 (b, c) pairs per first factor; the pairs are
    // shifted by a so every triple also lands in the other byte half.
    constexpr int kN = 65536;
    std::vector<u8> a(kN), b(kN), c(kN), expected(kN), actual(kN);
    for (int avx2 : {0, -1}) {
        setAvx2Override(avx2);
        for (int av = 0; av < 256; ++av) {
            for (int i = 0; i < kN; ++i) {
                const int j = (i + av) & (kN - 1);
                a[std::size_t(i)] = u8(av);
                b[std::size_t(i)] = u8(j & 255);
                c[std::size_t(i)] = u8(j >> 8);
                expected[std::size_t(i)] = productOfThree(av, j & 255, j >> 8);
            }
            mul3Kernel(kN, 1, 16, actual.data(), a.data(), b.data(), c.data());
            for (int i = 0; i < kN; ++i)
                ASSERT_EQ(int(actual[std::size_t(i)]), int(expected[std::size_t(i)]))
                    << formName(avx2) << " " << av << " * " << int(b[std::size_t(i)]) << " * "
                    << int(c[std::size_t(i)]);
        }
    }
    setAvx2Override(-1);
}

TEST(Mul3Kernels, BlockShapesStepsPlacementAndInPlace)
{
    struct Shape {
        int width, height, step;
    };
    const Shape shapes[] = {{16, 1, 16},  {48, 3, 16},  {16, 63, 16}, {32, 5, 16}, {64, 64, 16},
                            {4096, 1, 16}, {4080, 1, 16}, {64, 7, 32},  {32, 64, 32}, {16, 0, 16}, {0, 3, 16}};
    struct Placement {
        int dst, a, b, c; // element offsets; -1 puts dst over that source
        int over;         // 0 none, 1..3 dst is source a, b or c
    };
    const Placement placements[] = {{0, 0, 0, 0, 0}, {1, 3, 5, 7, 0}, {15, 0, 9, 2, 0},
                                    {0, 1, 2, 3, 1}, {0, 1, 2, 3, 2}, {0, 1, 2, 3, 3}};
    constexpr long kSpan = 64 * 64 + 64;
    std::mt19937 rng(17);
    auto randomPlane = [&] {
        std::vector<u8> v(std::size_t(kSpan) + 16);
        for (u8& e : v)
            e = u8(rng());
        return v;
    };
    for (bool streaming : {false, true})
        for (int avx2 : {0, -1})
            for (const Shape& s : shapes)
                for (const Placement& p : placements) {
                    setStreamingStores(streaming);
                    setAvx2Override(avx2);
                    std::vector<u8> pa = randomPlane(), pb = randomPlane(), pc = randomPlane(), pd = randomPlane();
                    std::vector<u8>* planes[] = {&pd, &pa, &pb, &pc};
                    const int offsets[] = {p.dst, p.a, p.b, p.c};
                    std::vector<u8>& out = *planes[p.over];
                    const long od = offsets[p.over];
                    std::vector<u8> expected = out;
                    for (int r = 0; r < s.height; ++r)
                        for (int x = 0; x < s.width; ++x) {
                            if (x % s.step >= 16)
                                continue;
                            const long i = long(r) * 64 + x;
                            expected[std::size_t(od + i)] = productOfThree(
                                pa[std::size_t(p.a + i)], pb[std::size_t(p.b + i)], pc[std::size_t(p.c + i)]);
                        }
                    mul3Kernel(s.width, s.height, s.step, out.data() + od, pa.data() + p.a, pb.data() + p.b,
                               pc.data() + p.c);
                    const std::string what = std::string(formName(avx2)) + (streaming ? " streaming " : " plain ") +
                                             std::to_string(s.width) + "x" + std::to_string(s.height) + " step " +
                                             std::to_string(s.step) + " offsets " + std::to_string(p.dst) + "," +
                                             std::to_string(p.a) + "," + std::to_string(p.b) + "," +
                                             std::to_string(p.c) + " over " + std::to_string(p.over);
                    for (std::size_t i = 0; i < out.size(); ++i)
                        ASSERT_EQ(int(out[i]), int(expected[i])) << what << " at " << long(i) - od;
                }
    setAvx2Override(-1);
    setStreamingStores(false);
}

} // namespace Mul3KernelsTest
