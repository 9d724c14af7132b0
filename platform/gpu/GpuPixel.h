#pragma once

#include <cstdint>

// 8-bit arithmetic of the software device. Every product of two 8-bit
// values is rounded to nearest (a·b/255, halves up), the way the blend and
// stage units of the views' target hardware round; sums saturate at 255.
namespace Orvik::Platform::Gpu::Pixel {

inline std::uint32_t mul255(std::uint32_t a, std::uint32_t b)
{
    const std::uint32_t t = a * b + 128u;
    return (t + (t >> 8)) >> 8;
}

inline std::uint32_t channel(std::uint32_t argb, int shift) { return (argb >> shift) & 0xFFu; }

inline std::uint32_t pack(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Source-over with the source's alpha: what SrcAlpha/InvSrcAlpha blending gives.
inline std::uint32_t blendOver(std::uint32_t src, std::uint32_t dst)
{
    const std::uint32_t a = src >> 24, ia = 255u - a;
    std::uint32_t out = 0;
    for (int s = 0; s < 24; s += 8) {
        std::uint32_t v = mul255(channel(src, s), a) + mul255(channel(dst, s), ia);
        out |= (v > 255u ? 255u : v) << s;
    }
    return out | 0xFF000000u;
}

} // namespace Orvik::Platform::Gpu::Pixel
