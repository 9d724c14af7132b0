#pragma once
// Whole 8-bit tiles (4096 elements) of several planes that share one weight
// plane: dst[k] = a[k] towards b[k] by w, or by w scaled by o. Each byte
// equals the one-plane kernels' (lerpKernel, lerpScaledKernel); the weight
// is read and unpacked once for all the planes. dst[k] may be a[k].

#include <cstdint>

namespace Orvik::DataStorage::Simd {

void lerpPlanesU8(int planes, std::uint8_t* const* dst, const std::uint8_t* const* a, const std::uint8_t* const* b,
                  const std::uint8_t* w);
void lerpScaledPlanesU8(int planes, std::uint8_t o, std::uint8_t* const* dst, const std::uint8_t* const* a,
                        const std::uint8_t* const* b, const std::uint8_t* w);

} // namespace Orvik::DataStorage::Simd
