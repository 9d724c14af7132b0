// The whole-row texel gather in SSE2 and its choice of form. Rows of fixed
// width keep the four source pointers and the destination in registers and
// the 64 samples of a row as four unrolled blocks; the storage
// interleaver's general rows were the bulk of a direct tile upload.
#include "view/TexelGather.h"

#include "processing/simd/CpuLevel.h"

#include <emmintrin.h>

namespace Orvik::GPU {

void gatherTexelRowsSse2(std::uint8_t* dst, std::ptrdiff_t pitch, const std::uint8_t* const src[4], int rows)
{
    const std::uint8_t *s0 = src[0], *s1 = src[1], *s2 = src[2], *s3 = src[3];
    for (int r = 0; r < rows; ++r, dst += pitch, s0 += 64, s1 += 64, s2 += 64, s3 += 64) {
        #pragma GCC unroll 4
        for (int x = 0; x < 64; x += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s0 + x));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s1 + x));
            const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s2 + x));
            const __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s3 + x));
            const __m128i abLo = _mm_unpacklo_epi8(a, b), abHi = _mm_unpackhi_epi8(a, b);
            const __m128i ceLo = _mm_unpacklo_epi8(c, e), ceHi = _mm_unpackhi_epi8(c, e);
            auto* d = reinterpret_cast<__m128i*>(dst + 4 * x);
            _mm_storeu_si128(d, _mm_unpacklo_epi16(abLo, ceLo));
            _mm_storeu_si128(d + 1, _mm_unpackhi_epi16(abLo, ceLo));
            _mm_storeu_si128(d + 2, _mm_unpacklo_epi16(abHi, ceHi));
            _mm_storeu_si128(d + 3, _mm_unpackhi_epi16(abHi, ceHi));
        }
    }
}

void gatherTexelRows(std::uint8_t* dst, std::ptrdiff_t pitch, const std::uint8_t* const src[4], int rows)
{
    if (DataStorage::Simd::avx2Available())
        gatherTexelRowsAvx2(dst, pitch, src, rows);
    else
        gatherTexelRowsSse2(dst, pitch, src, rows);
}

} // namespace Orvik::GPU
