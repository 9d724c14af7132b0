// The portable source-over kernels of the Normal blend: the quotient rule,
// transparent results, the uniform alpha and the row walk.

#include "processing/simd/BlendKernels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace Orvik::DataStorage::Simd;
using u8 = std::uint8_t;
using u16 = std::uint16_t;

TEST(BlendKernels, OpaqueColourStaysAtFullScaleAndTransparentKeepsTheBackdrop)
{
    // Two rows of 16; an opaque white layer over opaque white must give
    // exactly full scale for every alpha, whatever the float rounding.
    std::vector<u8> b(128, 255), ab(128, 255), s(128, 255), la(128), out8(128, 7);
    std::vector<u16> out16(128, 7);
    for (int i = 0; i < 128; ++i)
        la[std::size_t(i)] = u8(i * 2 + 1);
    Plain::blendOverFull(16, 2, 16, out8.data(), b.data(), ab.data(), s.data(), la.data());
    Plain::blendOver(16, 2, 16, 0.37f, out16.data(), b.data(), ab.data(), s.data(), la.data());
    for (int r = 0; r < 2; ++r)
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(out8[std::size_t(r * 64 + i)], 255);
            EXPECT_EQ(out16[std::size_t(r * 64 + i)], 65535);
        }
    EXPECT_EQ(out8[16], 7); // outside the block
    // Nothing opaque anywhere: the backdrop colour, converted (ties to even).
    std::vector<float> fb(16, 0.5f / 255), fab(16, 0.0f), fs(16, 1.0f);
    std::vector<u8> none(16, 0), out(16, 9);
    Plain::blendOverUniform(16, 1, 16, 0.0f, out.data(), fb.data(), fab.data(), fs.data(), none.data());
    EXPECT_EQ(out[0], 0);
    // A uniform alpha of 0.5 over a transparent backdrop takes the layer colour.
    Plain::blendOverUniform(16, 1, 16, 0.5f, out.data(), fb.data(), fab.data(), fs.data(), none.data());
    EXPECT_EQ(out[15], 255);
}
