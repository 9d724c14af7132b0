#include "fileformats/jpeg/RgbxScatter.h"

#include "processing/simd/CpuLevel.h"
#include "storage/InterleaveKernels.h"

#include <immintrin.h>

namespace Orvik::Document::FileFormat {

namespace {

constexpr std::size_t kLaneRow = 64;

__attribute__((target("avx2"))) inline void put32(std::uint8_t* p, __m256i v)
{
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// 32 pixels a step: the bytes of each 4-pixel group are sorted by sample,
// the groups' dwords transposed, and each colour's eight dwords put back in
// pixel order; the X dwords are left behind.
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
        put32(r + x, _mm256_permutevar8x32_epi32(_mm256_unpacklo_epi64(rg01, rg23), inOrder));
        put32(g + x, _mm256_permutevar8x32_epi32(_mm256_unpackhi_epi64(rg01, rg23), inOrder));
        put32(b + x, _mm256_permutevar8x32_epi32(_mm256_unpacklo_epi64(bx01, bx23), inOrder));
    }
    for (; x < width; ++x) {
        r[x] = s[4 * x];
        g[x] = s[4 * x + 1];
        b[x] = s[4 * x + 2];
    }
}

__attribute__((target("avx2,prfchw"))) void scatterRowsAvx2(const std::uint8_t* src, std::size_t stride,
                                                            std::uint8_t* const* lanes, const int* widths,
                                                            int count, int rows)
{
    // A tile's rows one after another: each lane is written as one run of
    // `rows` lines, not as one line in each tile across the row.
    for (int k = 0; k < count; ++k) {
        std::uint8_t* const* lane = lanes + 4 * k;
        // Cached stores, the next tile's colour lines claimed for writing
        // while this one is filled, so their misses overlap this tile's work
        // (streaming stores, which skip reading the lines, wait on memory in
        // the scatter itself).
        if (k + 1 < count)
            for (int c = 0; c < 3; ++c)
                for (int row = 0; row < rows; ++row)
                    __builtin_prefetch(lane[4 + c] + std::size_t(row) * kLaneRow, 1, 3);
        const std::uint8_t* s = src;
        for (int row = 0; row < rows; ++row, s += stride) {
            const std::size_t o = std::size_t(row) * kLaneRow;
            scatterRowAvx2(s, lane[0] + o, lane[1] + o, lane[2] + o, widths[k]);
        }
        src += std::size_t(widths[k]) * 4;
    }
}

} // namespace

void scatterRgbxRows(const std::uint8_t* src, std::size_t stride, std::uint8_t* const* lanes, const int* widths,
                     int count, int rows)
{
    if (!DataStorage::Simd::avx2Available()) {
        DataStorage::Detail::deinterleave4Across(1, src, stride, lanes, widths, count, rows);
        return;
    }
    scatterRowsAvx2(src, stride, lanes, widths, count, rows);
}

} // namespace Orvik::Document::FileFormat
