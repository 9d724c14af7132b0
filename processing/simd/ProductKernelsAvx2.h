#pragma once
// Private to the product kernels: the AVX2 forms of the all-8-bit multiply
// and of the all-8-bit and all-16-bit constant-weight mixes (the frame's
// block shape, width a multiple of 16).

#include <cstdint>

namespace Orvik::DataStorage::Simd {

void mulU8Avx2(int width, int height, std::uint8_t* dst, const std::uint8_t* a, const std::uint8_t* b);
void mixU8Avx2(int width, int height, std::uint8_t k, std::uint8_t* dst, const std::uint8_t* a,
               const std::uint8_t* b);
void mixU16Avx2(int width, int height, std::uint16_t k, std::uint16_t* dst, const std::uint16_t* a,
                const std::uint16_t* b);

} // namespace Orvik::DataStorage::Simd
