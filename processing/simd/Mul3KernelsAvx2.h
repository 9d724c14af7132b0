#pragma once
// Private to the three-plane multiplication kernels: the AVX2 form of the
// all-8-bit one (the frame's block shape, width a multiple of 16).

#include <cstdint>

namespace Orvik::DataStorage::Simd {

void mul3U8Avx2(int width, int height, std::uint8_t* dst, const std::uint8_t* a, const std::uint8_t* b,
                const std::uint8_t* c);

} // namespace Orvik::DataStorage::Simd
