#pragma once
// Private to the union kernels: the AVX2 form of the all-8-bit alpha union
// with 0 <= opacity <= 1 (the frame's block shape, step 16).

#include <cstdint>

namespace Orvik::DataStorage::Simd {

void alphaBlendOpacityU8Avx2(int width, int height, int step, float opacity, std::uint8_t* dst,
                             const std::uint8_t* src1, const std::uint8_t* src2);

} // namespace Orvik::DataStorage::Simd
