// The all-8-bit three-plane multiplication in AVX2: the SSE2 form's exact
// 16-bit steps, 32 elements a step, so every element equals its. The byte
// unpacks and the pack stay inside each 128-bit half, which keeps the
// order. The all-16-bit one: the SSE2 form's two rounded products, sixteen
// elements a step (WordsAvx2.h). Only this file is built for AVX2; the
// kernel takes it when avx2Available().

#include "processing/simd/Mul3KernelsAvx2.h"
#include "processing/simd/ByteWalkAvx2.h"
#include "processing/simd/WordsAvx2.h"

#include <immintrin.h>

namespace Orvik::DataStorage::Simd {

namespace {

// (a * b * c + 32258) / 65025 on 16-bit lanes of 8-bit a and b, c given as
// c << 8: h = p * c >> 8 and l = p * c & 255 of p = a * b, then
// h + (h + l + 128) / 255 and its / 255 with 126 added, each / 255 as
// (x + 1) * 257 >> 16 (the SSE2 form says why each is exact).
__attribute__((target("avx2"))) inline __m256i productOfThreeWide(__m256i a, __m256i b, __m256i cHigh)
{
    const __m256i k = _mm256_set1_epi16(257);
    const __m256i p = _mm256_mullo_epi16(a, b);
    const __m256i h = _mm256_mulhi_epu16(p, cHigh);
    const __m256i l = _mm256_srli_epi16(_mm256_mullo_epi16(p, cHigh), 8);
    const __m256i rest = _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_add_epi16(h, _mm256_set1_epi16(129)), l), k);
    return _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_add_epi16(h, _mm256_set1_epi16(127)), rest), k);
}

__attribute__((target("avx2"))) inline __m256i productOfThreeBytes(__m256i x, __m256i y, __m256i z)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lo = productOfThreeWide(_mm256_unpacklo_epi8(x, zero), _mm256_unpacklo_epi8(y, zero),
                                          _mm256_unpacklo_epi8(zero, z));
    const __m256i hi = productOfThreeWide(_mm256_unpackhi_epi8(x, zero), _mm256_unpackhi_epi8(y, zero),
                                          _mm256_unpackhi_epi8(zero, z));
    return _mm256_packus_epi16(lo, hi);
}

} // namespace

__attribute__((target("avx2"))) void mul3U8Avx2(int width, int height, std::uint8_t* dst, const std::uint8_t* a,
                                                const std::uint8_t* b, const std::uint8_t* c)
{
    struct Product {
        __attribute__((target("avx2"))) __m256i operator()(__m256i x, __m256i y, __m256i z) const
        {
            return productOfThreeBytes(x, y, z);
        }
    };
    walkBytesAvx2(width, height, dst, Product{}, a, b, c);
}

__attribute__((target("avx2"))) void mul3U16Avx2(int width, int height, std::uint16_t* dst, const std::uint16_t* a,
                                                 const std::uint16_t* b, const std::uint16_t* c)
{
    struct Product {
        __attribute__((target("avx2"))) __m256i operator()(__m256i x, __m256i y, __m256i z) const
        {
            return productWordsAvx2(productWordsAvx2(x, y), z);
        }
    };
    walkWordsAvx2(width, height, dst, Product{}, a, b, c);
}

} // namespace Orvik::DataStorage::Simd
