#pragma once
// Private to the AVX2 forms of the all-8-bit kernels of two or three
// sources: the frame's block walk at step 16 (rows of a 64-wide tile, a
// width that is a multiple of 16) taken 32 bytes at a time with a 16-byte
// tail. A whole tile fetches the next tile's sources as it goes
// (TileAhead.h). Every source is read before the store, so dst may be one
// of them. `step` maps one register of bytes from each source to the
// result bytes; its operator() carries the AVX2 target.

#include "processing/simd/TileAhead.h"

#include <cstdint>
#include <immintrin.h>
#include <type_traits>

namespace Orvik::DataStorage::Simd {

template <class Step, class... Sources>
__attribute__((target("avx2"))) inline void walkBytesAvx2(int width, int height, std::uint8_t* dst, const Step& step,
                                                          const Sources*... src)
{
    static_assert((std::is_same_v<Sources, std::uint8_t> && ...), "byte planes only");
    const TileAhead& ahead = tileAhead();
    const bool fetch = ahead.count > 0 && long(width) * height == 64 * 64;
    for (int r = 0; r < height; ++r) {
        const long row = long(r) * 64;
        int x = 0;
        for (; x + 32 <= width; x += 32) {
            const long i = row + x;
            if (fetch && (i & 63) == 0)
                fetchAhead(ahead, i);
            const __m256i m = step(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i))...);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), m);
        }
        if (x < width) {
            const long i = row + x;
            const __m256i m =
                step(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)))...);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm256_castsi256_si128(m));
        }
    }
}

} // namespace Orvik::DataStorage::Simd
