// The blended row of the software device in AVX2: eight pixels a step on
// the same 16-bit lanes and exact products as the SSE2 form, so every byte
// equals it. Only this file is built for AVX2; blendOverRow takes it when the
// processor has it.
#include "platform/gpu/GpuPixel.h"

#include <atomic>
#include <immintrin.h>

namespace Orvik::Platform::Gpu::Pixel {

namespace {

std::atomic<int> g_avx2Rows{-1};

// (t + (t >> 8)) >> 8 equals (t · 257) >> 16 for every 16-bit t: the high
// half of one multiply instead of two shifts and an add.
__attribute__((target("avx2"))) inline __m256i mul255x16(__m256i x, __m256i a)
{
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(x, a), _mm256_set1_epi16(128));
    return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}

} // namespace

__attribute__((target("avx2"))) void blendOverSpanAvx2(std::uint32_t* dst, const std::uint32_t* src, int n)
{
    const __m256i zero = _mm256_setzero_si256(), c255 = _mm256_set1_epi16(255);
    const __m256i opaque = _mm256_set1_epi32(int(0xFF000000u));
    const __m256i alphasLo = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1, //
                                              3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
    const __m256i alphasHi = _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1, //
                                              11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        // Unpacking and packing stay inside each 128-bit half, so the
        // pixels come back in their order.
        const __m256i sl = _mm256_unpacklo_epi8(s, zero), sh = _mm256_unpackhi_epi8(s, zero);
        const __m256i dl = _mm256_unpacklo_epi8(d, zero), dh = _mm256_unpackhi_epi8(d, zero);
        // Each pixel's alpha in its four 16-bit lanes, straight from the source.
        const __m256i al = _mm256_shuffle_epi8(s, alphasLo), ah = _mm256_shuffle_epi8(s, alphasHi);
        const __m256i rl = _mm256_add_epi16(mul255x16(sl, al), mul255x16(dl, _mm256_sub_epi16(c255, al)));
        const __m256i rh = _mm256_add_epi16(mul255x16(sh, ah), mul255x16(dh, _mm256_sub_epi16(c255, ah)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_or_si256(_mm256_packus_epi16(rl, rh), opaque));
    }
    blendOverSpan(dst + i, src + i, n - i);
}

bool avx2Rows()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has && g_avx2Rows.load(std::memory_order_relaxed) != 0;
}

void setAvx2Rows(int on)
{
    g_avx2Rows.store(on < 0 ? -1 : on, std::memory_order_relaxed);
}

} // namespace Orvik::Platform::Gpu::Pixel
