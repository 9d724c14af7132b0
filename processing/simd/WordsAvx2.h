#pragma once
// Private to the AVX2 forms of the all-16-bit kernels: the SSE2 forms'
// exact rounded product and mix on sixteen 16-bit lanes, so every element
// equals theirs, and the frame's block walk at step 16 (rows of a 64-wide
// tile, a width that is a multiple of 16) one register a step. A whole tile
// fetches the next tile's sources as it goes (TileAhead.h): a tile is two
// pages a plane, so a line of each per 64 bytes read covers it. Every source
// is read before the store, so dst may be one of them. `step` maps one
// register from each source to the result; its operator() carries the AVX2
// target.

#include "processing/simd/TileAhead.h"

#include <cstdint>
#include <immintrin.h>
#include <type_traits>

namespace Orvik::DataStorage::Simd {

// (x * y + 32767) / 65535 per 16-bit lane, the 32-bit product kept as its
// halves: t = H * 65536 + L below 0xFFFF0000 is H * 65535 + (H + L), so the
// quotient is H, plus 1 where H + L >= 65535.
__attribute__((target("avx2"))) inline __m256i productWordsAvx2(__m256i x, __m256i y)
{
    const __m256i pl = _mm256_mullo_epi16(x, y), ph = _mm256_mulhi_epu16(x, y);
    const __m256i low = _mm256_add_epi16(pl, _mm256_set1_epi16(32767));
    // pl + 32767 carries where pl is above 32768 unsigned.
    const __m256i carry =
        _mm256_cmpgt_epi16(_mm256_xor_si256(pl, _mm256_set1_epi16(short(0x8000))), _mm256_setzero_si256());
    const __m256i high = _mm256_sub_epi16(ph, carry);
    return _mm256_sub_epi16(high, _mm256_cmpeq_epi16(_mm256_adds_epu16(low, high), _mm256_set1_epi16(-1)));
}

// ((65535 - k) * x + k * y + 32767) / 65535 as the lower of x and y plus
// the rounded product of their distance and the weight toward the higher:
// 65535 * low is a multiple of the divisor, so the quotient splits exactly
// (the rule is the same with x, y swapped and k complemented).
__attribute__((target("avx2"))) inline __m256i mixWordsAvx2(__m256i x, __m256i y, __m256i k)
{
    const __m256i low = _mm256_min_epu16(x, y), high = _mm256_max_epu16(x, y);
    // Where y is the lower (or both are equal, a zero distance), 65535 - k.
    const __m256i toward = _mm256_xor_si256(k, _mm256_cmpeq_epi16(low, y));
    return _mm256_add_epi16(low, productWordsAvx2(_mm256_sub_epi16(high, low), toward));
}

template <class Step, class... Sources>
__attribute__((target("avx2"))) inline void walkWordsAvx2(int width, int height, std::uint16_t* dst, const Step& step,
                                                          const Sources*... src)
{
    static_assert((std::is_same_v<Sources, std::uint16_t> && ...), "16-bit planes only");
    const TileAhead& ahead = tileAhead();
    const bool fetch = ahead.count > 0 && long(width) * height == 64 * 64;
    for (int r = 0; r < height; ++r) {
        const long row = long(r) * 64;
        for (int x = 0; x + 16 <= width; x += 16) {
            const long i = row + x;
            if (fetch && (i & 31) == 0)
                fetchAhead(ahead, 2 * i);
            const __m256i m = step(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i))...);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), m);
        }
    }
}

} // namespace Orvik::DataStorage::Simd
