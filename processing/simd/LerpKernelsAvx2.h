#pragma once
// Private to the lerp kernels: the AVX2 forms of the all-8-bit and
// all-16-bit two-way interpolation with a weight plane, at full opacity and
// with the weight scaled by an opacity of the planes' depth (the frame's
// block shape, step 16).

#include <cstdint>

namespace Orvik::DataStorage::Simd {

void lerpU8Avx2(int width, int height, std::uint8_t* dst, const std::uint8_t* a, const std::uint8_t* b,
                const std::uint8_t* w);
void lerpScaledU8Avx2(int width, int height, std::uint8_t o, std::uint8_t* dst, const std::uint8_t* a,
                      const std::uint8_t* b, const std::uint8_t* w);
void lerpU16Avx2(int width, int height, std::uint16_t* dst, const std::uint16_t* a, const std::uint16_t* b,
                 const std::uint16_t* w);
void lerpScaledU16Avx2(int width, int height, std::uint16_t o, std::uint16_t* dst, const std::uint16_t* a,
                       const std::uint16_t* b, const std::uint16_t* w);

} // namespace Orvik::DataStorage::Simd

namespace Orvik::DataStorage::Simd {

// The multi-plane tile forms of LerpPlanes.h.
void lerpPlanesU8Avx2(int planes, std::uint8_t* const* dst, const std::uint8_t* const* a,
                      const std::uint8_t* const* b, const std::uint8_t* w);
void lerpScaledPlanesU8Avx2(int planes, std::uint8_t o, std::uint8_t* const* dst, const std::uint8_t* const* a,
                            const std::uint8_t* const* b, const std::uint8_t* w);

} // namespace Orvik::DataStorage::Simd
