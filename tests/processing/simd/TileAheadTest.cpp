// The whole-tile 8-bit kernels that fetch the next tile's lines as they go
// (union, multiply, mixes): with a tile ahead named (both forms, a run of
// 4096 and 64 rows of 64) every byte equals the portable rule and the
// planes ahead are only read.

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
constexpr int kTile = 64 * 64;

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
    const std::vector<std::vector<u8>> nextBefore = next;
    const std::vector<u8> a = randomTile(), b = randomTile(), w = randomTile();
    struct Shape {
        int width, height;
    };
    for (int avx2 : {-1, 0}) {
        setAvx2Override(avx2);
        for (const Shape s : {Shape{kTile, 1}, Shape{64, 64}}) {
            const std::string where = std::string(avx2 < 0 ? "avx2 " : "sse2 ") + std::to_string(s.width);
            std::vector<u8> expected(kTile), actual(kTile);
            TileAheadScope ahead;
            for (const auto& p : next)
                ahead.add(p.data());
            Plain::alphaBlend(s.width, s.height, 16, expected.data(), a.data(), b.data());
            alphaBlendKernel(s.width, s.height, 16, actual.data(), a.data(), b.data());
            EXPECT_EQ(actual, expected) << where << " union";
            for (int i = 0; i < kTile; ++i)
                expected[std::size_t(i)] = u8((a[std::size_t(i)] * b[std::size_t(i)] + 127) / 255);
            mulKernel(s.width, s.height, 16, actual.data(), a.data(), b.data());
            EXPECT_EQ(actual, expected) << where << " multiply";
            for (float o : {0.6f, 0.001f}) {
                Plain::alphaBlend(s.width, s.height, 16, o, expected.data(), a.data(), b.data());
                alphaBlendKernel(s.width, s.height, 16, o, actual.data(), a.data(), b.data());
                EXPECT_EQ(actual, expected) << where << " union at " << o;
            }
        }
        // Three planes in place, as a colour composite runs them.
        for (int o : {-1, 128}) {
            std::vector<std::vector<u8>> planes(3, a), expected(3);
            u8* dst[3];
            const u8 *pa[3], *pb[3];
            for (int k = 0; k < 3; ++k) {
                dst[k] = planes[std::size_t(k)].data();
                pa[k] = dst[k];
                pb[k] = b.data();
                expected[std::size_t(k)].resize(kTile);
                for (int i = 0; i < kTile; ++i) {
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
    setAvx2Override(-1);
    EXPECT_EQ(next, nextBefore);
    EXPECT_EQ(tileAhead().count, 0);
}

} // namespace TileAheadTest
