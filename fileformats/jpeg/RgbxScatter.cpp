#include "fileformats/jpeg/RgbxScatter.h"

#include "processing/simd/CpuLevel.h"
#include "storage/InterleaveKernels.h"

#include <immintrin.h>

namespace Orvik::Document::FileFormat {

namespace {

constexpr std::size_t kLaneRow = 64;

template <bool Stream> __attribute__((target("avx2"))) inline void put32(std::uint8_t* p, __m256i v)
{
    if constexpr (Stream)
        _mm256_stream_si256(reinterpret_cast<__m256i*>(p), v);
    else
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// 32 pixels a step: the bytes of each 4-pixel group are sorted by sample,
// the groups' dwords transposed, and each colour's eight dwords put back in
// pixel order; the X dwords are left behind.
template <bool Stream>
__attribute__((target("avx2"))) void scatterRowAvx2(const std::uint8_t* s, std::uint8_t* r, std::uint8_t* g,
                                                    std::uint8_t* b, int width)
{
    const __m256i bySample =
        _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14,
                         3, 7, 11, 15);
    const __m256i inOrder = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    int x = 0;
    for (; x + 32 <= width; x += 32) {
        const __m256i* p = reinterpret_cast<const __m256i*>(s + std::size_t(x) * 4);
        const __m256i v0 = _mm256_shuffle_epi8(_mm256_loadu_si256(p), bySample);
        const __m256i v1 = _mm256_shuffle_epi8(_mm256_loadu_si256(p + 1), bySample);
        const __m256i v2 = _mm256_shuffle_epi8(_mm256_loadu_si256(p + 2), bySample);
        const __m256i v3 = _mm256_shuffle_epi8(_mm256_loadu_si256(p + 3), bySample);
        const __m256i rg01 = _mm256_unpacklo_epi32(v0, v1), rg23 = _mm256_unpacklo_epi32(v2, v3);
        const __m256i bx01 = _mm256_unpackhi_epi32(v0, v1), bx23 = _mm256_unpackhi_epi32(v2, v3);
        put32<Stream>(r + x, _mm256_permutevar8x32_epi32(_mm256_unpacklo_epi64(rg01, rg23), inOrder));
        put32<Stream>(g + x, _mm256_permutevar8x32_epi32(_mm256_unpackhi_epi64(rg01, rg23), inOrder));
        put32<Stream>(b + x, _mm256_permutevar8x32_epi32(_mm256_unpacklo_epi64(bx01, bx23), inOrder));
    }
    for (; x < width; ++x) {
        r[x] = s[4 * x];
        g[x] = s[4 * x + 1];
        b[x] = s[4 * x + 2];
    }
}

template <bool Stream>
__attribute__((target("avx2,prfchw"))) void scatterRowsAvx2(const std::uint8_t* src, std::size_t stride,
                                                            std::uint8_t* const* lanes, const int* widths,
                                                            int count, int rows)
{
    // A tile's rows one after another: each lane is written as one run of
    // `rows` lines, not as one line in each tile across the row.
    for (int k = 0; k < count; ++k) {
        std::uint8_t* const* lane = lanes + 4 * k;
        // Cached stores: the next tile's colour lines are claimed for writing
        // while this one is filled, so their misses overlap this tile's work.
        if (!Stream && k + 1 < count)
            for (int c = 0; c < 3; ++c)
                for (int row = 0; row < rows; ++row)
                    __builtin_prefetch(lane[4 + c] + std::size_t(row) * kLaneRow, 1, 3);
        const std::uint8_t* s = src;
        for (int row = 0; row < rows; ++row, s += stride) {
            const std::size_t o = std::size_t(row) * kLaneRow;
            scatterRowAvx2<Stream>(s, lane[0] + o, lane[1] + o, lane[2] + o, widths[k]);
        }
        src += std::size_t(widths[k]) * 4;
    }
}

bool colourLanesAligned(std::uint8_t* const* lanes, int count)
{
    for (int k = 0; k < count; ++k)
        for (int c = 0; c < 3; ++c)
            if ((reinterpret_cast<std::uintptr_t>(lanes[4 * k + c]) & 31) != 0)
                return false;
    return true;
}

} // namespace

void scatterRgbxRows(const std::uint8_t* src, std::size_t stride, std::uint8_t* const* lanes, const int* widths,
                     int count, int rows, bool stream)
{
    if (!DataStorage::Simd::avx2Available()) {
        DataStorage::Detail::deinterleave4Across(1, src, stride, lanes, widths, count, rows);
        return;
    }
    // Tile rows are 64 bytes apart, so the first row's alignment holds for all.
    if (stream && colourLanesAligned(lanes, count)) {
        scatterRowsAvx2<true>(src, stride, lanes, widths, count, rows);
        _mm_sfence();
        return;
    }
    scatterRowsAvx2<false>(src, stride, lanes, widths, count, rows);
}

} // namespace Orvik::Document::FileFormat
