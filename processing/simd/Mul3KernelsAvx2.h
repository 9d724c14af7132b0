#pragma once
// Private to the three-plane multiplication kernels: the AVX2 forms of the
// all-8-bit and all-16-bit ones (the frame's block shape, width a multiple
// of 16).

#include <cstdint>

namespace Orvik::DataStorage::Simd {

void mul3U8Avx2(int width, int height, std::uint8_t* dst, const std::uint8_t* a, const std::uint8_t* b,
                const std::uint8_t* c);
void mul3U16Avx2(int width, int height, std::uint16_t* dst, const std::uint16_t* a, const std::uint16_t* b,
                 const std::uint16_t* c);

} // namespace Orvik::DataStorage::Simd
