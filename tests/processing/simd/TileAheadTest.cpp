// The whole-tile kernels that fetch the next tile's lines as they go
// (8-bit union, multiply, three-plane multiply, mixes; the 16-bit constant mix): with a tile
// ahead named (both forms, a run of 4096 and 64 rows of 64) every element
// equals the portable rule and the planes ahead are only read.

#include "processing/simd/CpuLevel.h"
#include "processing/simd/LerpPlanes.h"
#include "processing/simd/OperationKernels.h"
#include "processing/simd/TileAhead.h"
#include "processing/simd/VectorKernels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

using namespace Orvik::DataStorage::Simd;

namespace TileAheadTest {

using u8 = std::uint8_t;
using u16 = std::uint16_t;
// Rows of a tile lie 64 elements apart, so a run of kTile by 1 and a block of 64 by 64 cover the
// same 4096 elements. One expected plane therefore serves both shapes.
constexpr int kTile = 64 * 64;

// Where no portable function is called, the rule is written out in integers beside the kernel
// call, so those results are held to arithmetic that shares no code with the kernels.
TEST(TileAhead, KernelsFetchingTheNextTileGiveThePortableBytes)
{
    std::mt19937 rng(11);
    auto randomTile = [&] {
        std::vector<u8> v(kTile);
        for (u8& e : v)
            e = u8(rng());
        return v;
    };
    std::vector<std::vector<u8>> next(7);
    for (auto& p : next)
        p = randomTile();
    // Copied before any kernel runs and compared after the last one, so a write into a plane ahead
    // shows whichever kernel or form made it.
    const std::vector<std::vector<u8>> nextBefore = next;
    const std::vector<u8> a = randomTile(), b = randomTile(), w = randomTile();
    struct Shape {
        int width, height;
    };
    // 0 holds the kernels to SSE2 and -1 takes the override off again, which is also the value
    // left behind at the end of the test.
    for (int avx2 : {-1, 0}) {
        setAvx2Override(avx2);
        for (const Shape s : {Shape{kTile, 1}, Shape{64, 64}}) {
            const std::string where = std::string(avx2 < 0 ? "avx2 " : "sse2 ") + std::to_string(s.width);
            std::vector<u8> expected(kTile), actual(kTile);
            // The planes stay named for as long as this object lives, so it has to be declared
            // before the kernel calls of its shape. Each shape builds its own and drops it when
            // the loop body ends.
            TileAheadScope ahead;
            for (const auto& p : next)
                ahead.add(p.data());
            Plain::alphaBlend(s.width, s.height, 16, expected.data(), a.data(), b.data());
            alphaBlendKernel(s.width, s.height, 16, actual.data(), a.data(), b.data());
            EXPECT_EQ(actual, expected) << where << " union";
            // Adding 127 before dividing by 255 rounds to nearest, and no tie can arise because
            // 255 is odd. For 100 and 200 the product is 20000, and 20127 / 255 gives 78 (the
            // exact quotient is 78.43).
            for (int i = 0; i < kTile; ++i)
                expected[std::size_t(i)] = u8((a[std::size_t(i)] * b[std::size_t(i)] + 127) / 255);
            mulKernel(s.width, s.height, 16, actual.data(), a.data(), b.data());
            EXPECT_EQ(actual, expected) << where << " multiply";
            for (int i = 0; i < kTile; ++i)
                expected[std::size_t(i)] = u8((std::uint64_t(a[std::size_t(i)]) * b[std::size_t(i)] *
                                                   w[std::size_t(i)] + 32258) / 65025);
            mul3Kernel(s.width, s.height, 16, actual.data(), a.data(), b.data(), w.data());
            EXPECT_EQ(actual, expected) << where << " three-plane multiply";
            // 178 is 255 - 77, so the two weights add up to full scale and equal inputs come back
            // unchanged: 100 and 100 give 25627 / 255 = 100. The constant 77 handed to the kernel
            // weighs the second source.
            for (int i = 0; i < kTile; ++i)
                expected[std::size_t(i)] = u8((178 * a[std::size_t(i)] + 77 * b[std::size_t(i)] + 127) / 255);
            lerpConstKernel(s.width, s.height, 16, u8(77), actual.data(), a.data(), b.data());
            EXPECT_EQ(actual, expected) << where << " constant mix";
            for (float o : {0.6f, 0.001f}) {
                Plain::alphaBlend(s.width, s.height, 16, o, expected.data(), a.data(), b.data());
                alphaBlendKernel(s.width, s.height, 16, o, actual.data(), a.data(), b.data());
                EXPECT_EQ(actual, expected) << where << " union at " << o;
            }
        }
        // 16-bit tiles ahead are two pages a plane.
        {
            std::vector<std::vector<u16>> next16(3, std::vector<u16>(kTile));
            for (auto& p : next16)
                for (u16& e : p)
                    e = u16(rng());
            const std::vector<std::vector<u16>> before16 = next16;
            std::vector<u16> a16(kTile), b16(kTile), expected(kTile), actual(kTile);
            for (int i = 0; i < kTile; ++i) {
                a16[std::size_t(i)] = u16(rng());
                b16[std::size_t(i)] = u16(rng());
                // The weights 25535 and 40000 add up to 65535. The products are widened first
                // because 65535 * 40000 is 2621400000, more than a 32-bit int holds.
                expected[std::size_t(i)] = u16((std::uint64_t(a16[std::size_t(i)]) * 25535 +
                                                std::uint64_t(b16[std::size_t(i)]) * 40000 + 32767) / 65535);
            }
            for (const Shape s : {Shape{kTile, 1}, Shape{64, 64}}) {
                TileAheadScope ahead;
                // The scope is given byte addresses whatever the element type, hence the cast of
                // the 16-bit planes.
                for (const auto& p : next16)
                    ahead.add(reinterpret_cast<const u8*>(p.data()));
                lerpConstKernel(s.width, s.height, 16, u16(40000), actual.data(), a16.data(), b16.data());
                EXPECT_EQ(actual, expected) << (avx2 < 0 ? "avx2 " : "sse2 ") << s.width << " 16-bit constant mix";
            }
            EXPECT_EQ(next16, before16);
        }
        // Three planes in place, as a colour composite runs them.
        for (int o : {-1, 128}) {
            // Each plane starts as a copy of a and is both destination and first source. The
            // expected bytes are worked out from a itself, which the kernels do not write.
            std::vector<std::vector<u8>> planes(3, a), expected(3);
            u8* dst[3];
            const u8 *pa[3], *pb[3];
            for (int k = 0; k < 3; ++k) {
                dst[k] = planes[std::size_t(k)].data();
                pa[k] = dst[k];
                pb[k] = b.data();
                expected[std::size_t(k)].resize(kTile);
                for (int i = 0; i < kTile; ++i) {
                    // With an opacity the weight is first rounded to a byte and then used in the
                    // mix, so there are two roundings: weight 200 at opacity 128 gives 25727 / 255
                    // = 100. Folding both into one division could give other bytes. An o of -1
                    // stands for the form without opacity.
                    const int t = o < 0 ? w[std::size_t(i)] : (w[std::size_t(i)] * o + 127) / 255;
                    expected[std::size_t(k)][std::size_t(i)] =
                        u8(((255 - t) * a[std::size_t(i)] + t * b[std::size_t(i)] + 127) / 255);
                }
            }
            TileAheadScope ahead;
            for (const auto& p : next)
                ahead.add(p.data());
            if (o < 0)
                lerpPlanesU8(3, dst, pa, pb, w.data());
            else
                lerpScaledPlanesU8(3, u8(o), dst, pa, pb, w.data());
            EXPECT_EQ(planes, expected) << (avx2 < 0 ? "avx2" : "sse2") << " planes, opacity " << o;
        }
    }
    // The override outlives the test, so it is put back for whatever runs next in the same
    // process.
    setAvx2Override(-1);
    EXPECT_EQ(next, nextBefore);
    // By now the scopes above have been destroyed, so a count other than 0 would mean that one of
    // them left its planes named.
    EXPECT_EQ(tileAhead().count, 0);
}

} // namespace TileAheadTest
