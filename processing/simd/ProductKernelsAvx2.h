#pragma once
// Private to the product kernels: the AVX2 form of the all-8-bit multiply
// (the frame's block shape, width a multiple of 16).

#include <cstdint>

namespace Orvik::DataStorage::Simd {

void mulU8Avx2(int width, int height, std::uint8_t* dst, const std::uint8_t* a, const std::uint8_t* b);

} // namespace Orvik::DataStorage::Simd
