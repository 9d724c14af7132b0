// The all-8-bit multiply and the all-8-bit and all-16-bit constant-weight
// mixes in AVX2: twice the elements a step of the SSE2 forms, with the same
// exact integer steps (the 16-bit ones in WordsAvx2.h), so every element
// equals theirs. Only these
// functions are built for AVX2; callers take them when avx2Available().

#include "processing/simd/ProductKernelsAvx2.h"
#include "processing/simd/ByteWalkAvx2.h"
#include "processing/simd/WordsAvx2.h"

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

// ((255 - k) * x + k * y + 127) / 255 in both byte halves; ka is 255 - k.
__attribute__((target("avx2"))) inline __m256i mixBytes(__m256i x, __m256i y, __m256i k, __m256i ka)
{
    const __m256i even = _mm256_set1_epi16(0x00FF), round = _mm256_set1_epi16(127);
    const __m256i div = _mm256_set1_epi16(short(32897));
    const __m256i slo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(x, even), ka),
                                         _mm256_mullo_epi16(_mm256_and_si256(y, even), k));
    const __m256i shi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(x, 8), ka),
                                         _mm256_mullo_epi16(_mm256_srli_epi16(y, 8), k));
    // The sums stay at most 65152, where * 32897 >> 23 divides by 255 exactly.
    const __m256i lo = _mm256_srli_epi16(_mm256_mulhi_epu16(_mm256_add_epi16(slo, round), div), 7);
    const __m256i hi = _mm256_srli_epi16(_mm256_mulhi_epu16(_mm256_add_epi16(shi, round), div), 7);
    return _mm256_or_si256(lo, _mm256_slli_epi16(hi, 8));
}

} // namespace

__attribute__((target("avx2"))) void mulU8Avx2(int width, int height, std::uint8_t* dst, const std::uint8_t* a,
                                               const std::uint8_t* b)
{
    struct Product {
        __attribute__((target("avx2"))) __m256i operator()(__m256i x, __m256i y) const { return productBytes(x, y); }
    };
    walkBytesAvx2(width, height, dst, Product{}, a, b);
}

__attribute__((target("avx2"))) void mixU8Avx2(int width, int height, std::uint8_t k, std::uint8_t* dst,
                                               const std::uint8_t* a, const std::uint8_t* b)
{
    struct Mix {
        __m256i w, wa;
        __attribute__((target("avx2"))) __m256i operator()(__m256i x, __m256i y) const { return mixBytes(x, y, w, wa); }
    };
    walkBytesAvx2(width, height, dst, Mix{_mm256_set1_epi16(short(k)), _mm256_set1_epi16(short(255 - k))}, a, b);
}

__attribute__((target("avx2"))) void mixU16Avx2(int width, int height, std::uint16_t k, std::uint16_t* dst,
                                                const std::uint16_t* a, const std::uint16_t* b)
{
    struct Mix {
        __m256i w;
        __attribute__((target("avx2"))) __m256i operator()(__m256i x, __m256i y) const { return mixWordsAvx2(x, y, w); }
    };
    walkWordsAvx2(width, height, dst, Mix{_mm256_set1_epi16(short(k))}, a, b);
}

} // namespace Orvik::DataStorage::Simd
