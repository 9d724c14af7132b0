// The whole-row texel gather in AVX2: 32 samples of each channel a step.
// The byte and word unpacks stay inside each 128-bit half, which leaves
// texels 0-3 beside 16-19 and so on; one lane exchange per store puts them
// back in order, the same bytes as the SSE2 form. Only these functions are
// built for AVX2.
#include "view/TexelGather.h"

#include <immintrin.h>

namespace Orvik::GPU {

__attribute__((target("avx2"))) void gatherTexelRowsAvx2(std::uint8_t* dst, std::ptrdiff_t pitch,
                                                        const std::uint8_t* const src[4], int rows)
{
    const std::uint8_t *s0 = src[0], *s1 = src[1], *s2 = src[2], *s3 = src[3];
    for (int r = 0; r < rows; ++r, dst += pitch, s0 += 64, s1 += 64, s2 += 64, s3 += 64)
        for (int x = 0; x < 64; x += 32) {
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s0 + x));
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s1 + x));
            const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s2 + x));
            const __m256i e = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s3 + x));
            const __m256i abLo = _mm256_unpacklo_epi8(a, b), abHi = _mm256_unpackhi_epi8(a, b);
            const __m256i ceLo = _mm256_unpacklo_epi8(c, e), ceHi = _mm256_unpackhi_epi8(c, e);
            // Texels 0-3 | 16-19, 4-7 | 20-23, 8-11 | 24-27, 12-15 | 28-31.
            const __m256i t0 = _mm256_unpacklo_epi16(abLo, ceLo), t1 = _mm256_unpackhi_epi16(abLo, ceLo);
            const __m256i t2 = _mm256_unpacklo_epi16(abHi, ceHi), t3 = _mm256_unpackhi_epi16(abHi, ceHi);
            auto* d = reinterpret_cast<__m256i*>(dst + 4 * x);
            _mm256_storeu_si256(d, _mm256_permute2x128_si256(t0, t1, 0x20));
            _mm256_storeu_si256(d + 1, _mm256_permute2x128_si256(t2, t3, 0x20));
            _mm256_storeu_si256(d + 2, _mm256_permute2x128_si256(t0, t1, 0x31));
            _mm256_storeu_si256(d + 3, _mm256_permute2x128_si256(t2, t3, 0x31));
        }
}

} // namespace Orvik::GPU
