// The all-8-bit multiply in AVX2: 32 elements a step where the SSE2 form
// takes 16, on the same even and odd bytes in 16-bit lanes with the same
// exact rounding by 255, so every byte equals the SSE2 form's. Only this
// function is built for AVX2; callers take it when avx2Available().

#include "processing/simd/ProductKernelsAvx2.h"
#include "processing/simd/TileAhead.h"

#include <immintrin.h>

namespace Orvik::DataStorage::Simd {

namespace {

// (s + 127) / 255 of 16-bit lanes holding s <= 65025: * 32897 >> 23.
__attribute__((target("avx2"))) inline __m256i productRounded(__m256i x, __m256i y)
{
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(x, y), _mm256_set1_epi16(127));
    return _mm256_srli_epi16(_mm256_mulhi_epu16(t, _mm256_set1_epi16(short(32897))), 7);
}

__attribute__((target("avx2"))) inline __m256i productBytes(__m256i x, __m256i y)
{
    const __m256i even = _mm256_set1_epi16(0x00FF);
    const __m256i lo = productRounded(_mm256_and_si256(x, even), _mm256_and_si256(y, even));
    const __m256i hi = productRounded(_mm256_srli_epi16(x, 8), _mm256_srli_epi16(y, 8));
    return _mm256_or_si256(lo, _mm256_slli_epi16(hi, 8));
}

} // namespace

__attribute__((target("avx2"))) void mulU8Avx2(int width, int height, std::uint8_t* dst, const std::uint8_t* a,
                                               const std::uint8_t* b)
{
    // A whole tile fetches the next tile's sources as it goes (TileAhead.h).
    const TileAhead& ahead = tileAhead();
    const bool fetch = ahead.count > 0 && long(width) * height == 64 * 64;
    for (int r = 0; r < height; ++r) {
        const long row = long(r) * 64;
        int x = 0;
        // Both sources are read before the store: dst may be one of them.
        for (; x + 32 <= width; x += 32) {
            const long i = row + x;
            if (fetch && (i & 63) == 0)
                fetchAhead(ahead, i);
            const __m256i p = productBytes(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i)),
                                           _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i)));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), p);
        }
        if (x < width) {
            const long i = row + x;
            const __m256i p = productBytes(
                _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i))),
                _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i))));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm256_castsi256_si128(p));
        }
    }
}

} // namespace Orvik::DataStorage::Simd
