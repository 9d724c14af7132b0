// The all-8-bit alpha union with opacity in AVX2: eight lanes where the
// SSE2 form has four, with the same float steps in the same order (no
// fused multiply-add), so every byte equals the SSE2 form's. Only this
// function is built for AVX2; callers take it when avx2Available().

#include "processing/simd/UnionKernelsAvx2.h"

#include "processing/simd/PixelRules.h"
#include "processing/simd/VectorKernels.h"

#include <immintrin.h>

namespace Orvik::DataStorage::Simd {

namespace {

__attribute__((target("avx2"))) inline __m256 unit(const std::uint8_t* p, __m256 recip)
{
    const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    return _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(bytes)), recip);
}

// Eight results, scaled to 0..255 and rounded (ties to even): with
// 0 <= opacity <= 1 they never leave that range, so nothing is clamped.
__attribute__((target("avx2"))) inline __m256i unite(const std::uint8_t* a, const std::uint8_t* b, __m256 o)
{
    const __m256 recip = _mm256_set1_ps(Rules::Limits<Rules::u8>::recip);
    const __m256 x = unit(a, recip), v = _mm256_mul_ps(unit(b, recip), o);
    const __m256 u = _mm256_sub_ps(_mm256_add_ps(v, x), _mm256_mul_ps(v, x));
    return _mm256_cvtps_epi32(_mm256_mul_ps(u, _mm256_set1_ps(255.0f)));
}

} // namespace

__attribute__((target("avx2"))) void alphaBlendOpacityU8Avx2(int width, int height, int step, float opacity,
                                                             std::uint8_t* dst, const std::uint8_t* src1,
                                                             const std::uint8_t* src2)
{
    const __m256 o = _mm256_set1_ps(opacity);
    const bool stream = streamingStores() && ((reinterpret_cast<std::uintptr_t>(dst) & 15u) == 0);
    for (int r = 0; r < height; ++r) {
        const long row = long(r) * 64;
        for (int x = 0; x < width; x += step) {
            const long i = row + x;
            // Both halves are read before the store: dst may be a source.
            const __m256i lo = unite(src1 + i, src2 + i, o), hi = unite(src1 + i + 8, src2 + i + 8, o);
            const __m256i words = _mm256_permute4x64_epi64(_mm256_packs_epi32(lo, hi), 0xD8);
            const __m128i bytes =
                _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
            if (stream)
                _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i), bytes);
            else
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), bytes);
        }
    }
    if (stream)
        _mm_sfence();
}

} // namespace Orvik::DataStorage::Simd
