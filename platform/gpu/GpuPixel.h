#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// mul255 on the two 8-bit lanes of 0x00XX00YY at once; exact per lane.
inline std::uint32_t mul255Pair(std::uint32_t pair, std::uint32_t b)
{
    const std::uint32_t t = pair * b + 0x00800080u;
    return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// Saturates the two 9-bit lane sums of mul255Pair results at 255.
inline std::uint32_t saturatePair(std::uint32_t sum)
{
    const std::uint32_t over = sum & 0x01000100u;
    return (sum | (over - (over >> 8))) & 0x00FF00FFu;
}

// Source-over with the source's alpha: what SrcAlpha/InvSrcAlpha blending
// gives (each product rounded, the sum saturated). The result is opaque.
inline std::uint32_t blendOver(std::uint32_t src, std::uint32_t dst)
{
    const std::uint32_t a = src >> 24;
    if (a == 255)
        return src;
    if (a == 0)
        return dst | 0xFF000000u;
    const std::uint32_t ia = 255u - a;
    const std::uint32_t rb = saturatePair(mul255Pair(src & 0x00FF00FFu, a) + mul255Pair(dst & 0x00FF00FFu, ia));
    const std::uint32_t g = saturatePair(mul255Pair((src >> 8) & 0xFFu, a) + mul255Pair((dst >> 8) & 0xFFu, ia));
    return 0xFF000000u | rb | (g << 8);
}

// a1·t + a2·(255 − t) over 255, rounded once, on all four channels.
inline std::uint32_t lerp255(std::uint32_t a1, std::uint32_t a2, std::uint32_t t)
{
    const std::uint32_t it = 255u - t;
    auto lanes = [&](std::uint32_t x, std::uint32_t y) {
        const std::uint32_t v = x * t + y * it + 0x00800080u;
        return ((v + ((v >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    };
    return lanes(a1 & 0x00FF00FFu, a2 & 0x00FF00FFu) | (lanes((a1 >> 8) & 0x00FF00FFu, (a2 >> 8) & 0x00FF00FFu) << 8);
}

// blendOver of a row: dst[i] = blendOver(src[i], dst[i]), bit for bit.
inline void blendOverSpan(std::uint32_t* dst, const std::uint32_t* src, int n)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), c128 = _mm_set1_epi16(128), c255 = _mm_set1_epi16(255);
    const __m128i c257 = _mm_set1_epi16(257), opaque = _mm_set1_epi32(int(0xFF000000u));
    auto mul = [&](__m128i x, __m128i a) { // exact mul255 on 16-bit lanes: (t + (t >> 8)) >> 8 is (t · 257) >> 16
        return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(x, a), c128), c257);
    };
    auto alphas = [&](__m128i px) { // each pixel's alpha in its four lanes
        const __m128i lo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(px, 0xFF), 0xFF);
        return lo;
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i sl = _mm_unpacklo_epi8(s, zero), sh = _mm_unpackhi_epi8(s, zero);
        const __m128i dl = _mm_unpacklo_epi8(d, zero), dh = _mm_unpackhi_epi8(d, zero);
        const __m128i al = alphas(sl), ah = alphas(sh);
        const __m128i rl = _mm_add_epi16(mul(sl, al), mul(dl, _mm_sub_epi16(c255, al)));
        const __m128i rh = _mm_add_epi16(mul(sh, ah), mul(dh, _mm_sub_epi16(c255, ah)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(_mm_packus_epi16(rl, rh), opaque));
    }
#endif
    for (; i < n; ++i)
        dst[i] = blendOver(src[i], dst[i]);
}

// The same eight pixels a step (GpuPixelAvx2.cpp); call it only when
// avx2Rows() is true.
void blendOverSpanAvx2(std::uint32_t* dst, const std::uint32_t* src, int n);
// Whether the processor has AVX2 and no test turned it off; setAvx2Rows(0)
// keeps the rows on SSE2, a negative value removes the override.
bool avx2Rows();
void setAvx2Rows(int on);

// blendOverSpan in the widest form the processor runs.
inline void blendOverRow(std::uint32_t* dst, const std::uint32_t* src, int n)
{
    if (n >= 8 && avx2Rows())
        blendOverSpanAvx2(dst, src, n);
    else
        blendOverSpan(dst, src, n);
}

// dst[i] = src[i] with the alpha byte set: an opaque copy into the back buffer.
inline void copyOpaqueSpan(std::uint32_t* dst, const std::uint32_t* src, int n)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
    for (; i + 4 <= n; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                         _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)), opaque));
#endif
    for (; i < n; ++i)
        dst[i] = src[i] | 0xFF000000u;
}

} // namespace Orvik::Platform::Gpu::Pixel
