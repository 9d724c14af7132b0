#pragma once
// The SSE2 form of the luma-chroma blend-value rule (Hue, Saturation,
// Color, Luminosity) on 8-bit RGB or CMYK samples. Same float operations
// in the same order as the scalar rule in document/blending, so the values
// are equal bit for bit. Callers run it only where cpuLevel() is at least 1.

#include <cstdint>

namespace Orvik::DataStorage::Simd {

enum class LumaChromaMode { Hue, Saturation, Color, Luminosity };

// Reads count samples of each of the three backdrop and layer channels and
// writes three float values per pixel; handles whole groups of four and
// returns how many pixels it wrote (the caller finishes the rest).
int lumaChromaKernelU8(LumaChromaMode mode, bool cmyk, int count, const std::uint8_t* const* backdrop,
                       const std::uint8_t* const* layer, float* const* out);

} // namespace Orvik::DataStorage::Simd
