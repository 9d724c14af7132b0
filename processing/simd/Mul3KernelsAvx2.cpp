// The all-8-bit three-plane multiplication in AVX2: the SSE2 form's exact
// 16-bit steps on even and odd bytes, 32 elements a step, so every element
// equals its. Only this file is built for AVX2; the kernel takes it when
// avx2Available().

#include "processing/simd/Mul3KernelsAvx2.h"
#include "processing/simd/ByteWalkAvx2.h"

#include <immintrin.h>

namespace Orvik::DataStorage::Simd {

namespace {

// w / 255 of 16-bit lanes: * 0x8081 >> 23.
__attribute__((target("avx2"))) inline __m256i div255Wide(__m256i w)
{
    return _mm256_srli_epi16(_mm256_mulhi_epu16(w, _mm256_set1_epi16(short(0x8081))), 7);
}

// (a * b * c + 32258) / 65025 on 16-bit lanes of 8-bit values: p = a * b
// is 255u + v, and (p * c + 32258) / 255 = u * c + 126 + (v * c + 128) / 255
// stays below 65536, so a second / 255 ends it.
__attribute__((target("avx2"))) inline __m256i productOfThreeWide(__m256i a, __m256i b, __m256i c)
{
    const __m256i p = _mm256_mullo_epi16(a, b);
    const __m256i u = div255Wide(p);
    const __m256i v = _mm256_sub_epi16(p, _mm256_mullo_epi16(u, _mm256_set1_epi16(255)));
    const __m256i rest = div255Wide(_mm256_add_epi16(_mm256_mullo_epi16(v, c), _mm256_set1_epi16(128)));
    const __m256i q1 = _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(u, c), _mm256_set1_epi16(126)), rest);
    return div255Wide(q1);
}

__attribute__((target("avx2"))) inline __m256i productOfThreeBytes(__m256i x, __m256i y, __m256i z)
{
    const __m256i even = _mm256_set1_epi16(0x00FF);
    const __m256i lo =
        productOfThreeWide(_mm256_and_si256(x, even), _mm256_and_si256(y, even), _mm256_and_si256(z, even));
    const __m256i hi = productOfThreeWide(_mm256_srli_epi16(x, 8), _mm256_srli_epi16(y, 8), _mm256_srli_epi16(z, 8));
    return _mm256_or_si256(lo, _mm256_slli_epi16(hi, 8));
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

} // namespace Orvik::DataStorage::Simd
