#include "storage/InterleaveKernels.h"

#include <algorithm>
#include <cstring>
#include <emmintrin.h>
#include <xmmintrin.h>

namespace Orvik::DataStorage::Detail {

namespace {

using u8 = std::uint8_t;

inline __m128i load(const u8* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void storeTo(u8* p, __m128i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}
// Streaming store for aligned destinations of large transfers: the written
// lines are not read first and do not evict the source from the caches.
inline void streamTo(u8* p, __m128i v)
{
    _mm_stream_si128(reinterpret_cast<__m128i*>(p), v);
}
template <bool Stream> inline void put(u8* p, __m128i v)
{
    if constexpr (Stream)
        streamTo(p, v);
    else
        storeTo(p, v);
}

// 16 pixels of 4 bytes.
template <bool Stream> inline void gather8(u8* d, __m128i a, __m128i b, __m128i c, __m128i e)
{
    const __m128i abLo = _mm_unpacklo_epi8(a, b), abHi = _mm_unpackhi_epi8(a, b);
    const __m128i ceLo = _mm_unpacklo_epi8(c, e), ceHi = _mm_unpackhi_epi8(c, e);
    put<Stream>(d, _mm_unpacklo_epi16(abLo, ceLo));
    put<Stream>(d + 16, _mm_unpackhi_epi16(abLo, ceLo));
    put<Stream>(d + 32, _mm_unpacklo_epi16(abHi, ceHi));
    put<Stream>(d + 48, _mm_unpackhi_epi16(abHi, ceHi));
}

template <bool Stream> inline void scatter8(const u8* s, u8* const out[4], int x)
{
    __m128i p0 = load(s), p1 = load(s + 16), p2 = load(s + 32), p3 = load(s + 48);
    // Three rounds of byte unpacking sort the samples by kind, 8 per half.
    for (int round = 0; round < 3; ++round) {
        const __m128i t0 = _mm_unpacklo_epi8(p0, p1), t1 = _mm_unpackhi_epi8(p0, p1);
        const __m128i t2 = _mm_unpacklo_epi8(p2, p3), t3 = _mm_unpackhi_epi8(p2, p3);
        p0 = t0;
        p1 = t1;
        p2 = t2;
        p3 = t3;
    }
    // p0: k0 of pixels 0-7, k1 of 0-7; p1: k2, k3 of 0-7; p2, p3 likewise for 8-15.
    put<Stream>(out[0] + x, _mm_unpacklo_epi64(p0, p2));
    put<Stream>(out[1] + x, _mm_unpackhi_epi64(p0, p2));
    put<Stream>(out[2] + x, _mm_unpacklo_epi64(p1, p3));
    put<Stream>(out[3] + x, _mm_unpackhi_epi64(p1, p3));
}

// 8 pixels of 4 x 16 bits.
template <bool Stream> inline void gather16(u8* d, __m128i a, __m128i b, __m128i c, __m128i e)
{
    const __m128i abLo = _mm_unpacklo_epi16(a, b), abHi = _mm_unpackhi_epi16(a, b);
    const __m128i ceLo = _mm_unpacklo_epi16(c, e), ceHi = _mm_unpackhi_epi16(c, e);
    put<Stream>(d, _mm_unpacklo_epi32(abLo, ceLo));
    put<Stream>(d + 16, _mm_unpackhi_epi32(abLo, ceLo));
    put<Stream>(d + 32, _mm_unpacklo_epi32(abHi, ceHi));
    put<Stream>(d + 48, _mm_unpackhi_epi32(abHi, ceHi));
}

template <bool Stream> inline void scatter16(const u8* s, u8* const out[4], int xBytes)
{
    __m128i p0 = load(s), p1 = load(s + 16), p2 = load(s + 32), p3 = load(s + 48);
    for (int round = 0; round < 2; ++round) {
        const __m128i t0 = _mm_unpacklo_epi16(p0, p1), t1 = _mm_unpackhi_epi16(p0, p1);
        const __m128i t2 = _mm_unpacklo_epi16(p2, p3), t3 = _mm_unpackhi_epi16(p2, p3);
        p0 = t0;
        p1 = t1;
        p2 = t2;
        p3 = t3;
    }
    put<Stream>(out[0] + xBytes, _mm_unpacklo_epi64(p0, p2));
    put<Stream>(out[1] + xBytes, _mm_unpackhi_epi64(p0, p2));
    put<Stream>(out[2] + xBytes, _mm_unpacklo_epi64(p1, p3));
    put<Stream>(out[3] + xBytes, _mm_unpackhi_epi64(p1, p3));
}

// 4 x 4 transpose of 32-bit samples.
inline void transpose32(__m128i& a, __m128i& b, __m128i& c, __m128i& d)
{
    const __m128i t0 = _mm_unpacklo_epi32(a, b), t1 = _mm_unpacklo_epi32(c, d);
    const __m128i t2 = _mm_unpackhi_epi32(a, b), t3 = _mm_unpackhi_epi32(c, d);
    a = _mm_unpacklo_epi64(t0, t1);
    b = _mm_unpackhi_epi64(t0, t1);
    c = _mm_unpacklo_epi64(t2, t3);
    d = _mm_unpackhi_epi64(t2, t3);
}

template <int Size> void gatherTail(u8* d, const u8* const src[4], int x0, int x1)
{
    for (int x = x0; x < x1; ++x)
        for (int k = 0; k < 4; ++k)
            std::memcpy(d + (x * 4 + k) * Size, src[k] + x * Size, Size);
}

template <int Size> void scatterTail(const u8* s, u8* const dst[4], int x0, int x1)
{
    for (int x = x0; x < x1; ++x)
        for (int k = 0; k < 4; ++k)
            std::memcpy(dst[k] + x * Size, s + (x * 4 + k) * Size, Size);
}

// Buffer rows lie a stride apart, each in pages of its own for large
// images: the hardware prefetchers see a few lines per page and never ramp
// up, so the rows ahead are fetched by hand.
constexpr int kAhead = 8;

inline void prefetchRange(const u8* p, std::size_t bytes)
{
    for (std::size_t o = 0; o < bytes; o += 64)
        _mm_prefetch(reinterpret_cast<const char*>(p + o), _MM_HINT_T0);
}

template <int Size, bool Stream>
void interleaveRows(u8* dst, std::size_t stride, const u8* const src0[4], int width, int rows)
{
    constexpr std::size_t tileRow = std::size_t(64 * Size);
    constexpr int step = 16 / Size; // pixels per block
    for (int r = 0; r < rows; ++r, dst += stride) {
        const u8* src[4];
        for (int k = 0; k < 4; ++k)
            src[k] = src0[k] + std::size_t(r) * tileRow;
        int x = 0;
        for (; x + step <= width; x += step) {
            const int o = x * Size;
            __m128i a = load(src[0] + o), b = load(src[1] + o), c = load(src[2] + o), e = load(src[3] + o);
            u8* d = dst + std::size_t(x) * 4 * Size;
            if constexpr (Size == 1) {
                gather8<Stream>(d, a, b, c, e);
            } else if constexpr (Size == 2) {
                gather16<Stream>(d, a, b, c, e);
            } else {
                transpose32(a, b, c, e);
                put<Stream>(d, a);
                put<Stream>(d + 16, b);
                put<Stream>(d + 32, c);
                put<Stream>(d + 48, e);
            }
        }
        gatherTail<Size>(dst, src, x, width);
    }
}

// One buffer row of width pixels into the four tile rows dst, plain stores
// (streamed rows go through deinterleaveRowStreamed).
template <int Size> inline void deinterleaveRow(const u8* src, u8* const dst[4], int width)
{
    constexpr int step = 16 / Size;
    int x = 0;
    for (; x + step <= width; x += step) {
        const u8* s = src + std::size_t(x) * 4 * Size;
        if constexpr (Size == 1) {
            scatter8<false>(s, dst, x);
        } else if constexpr (Size == 2) {
            scatter16<false>(s, dst, x * 2);
        } else {
            __m128i a = load(s), b = load(s + 16), c = load(s + 32), e = load(s + 48);
            transpose32(a, b, c, e);
            put<false>(dst[0] + x * 4, a);
            put<false>(dst[1] + x * 4, b);
            put<false>(dst[2] + x * 4, c);
            put<false>(dst[3] + x * 4, e);
        }
    }
    scatterTail<Size>(src, dst, x, width);
}

// A whole tile row streamed: the four rows are sorted in cache first and
// then each streamed line after line, so every line a streaming store
// opens is filled at once. Streaming the four rows' pieces in turn, as the
// sort makes them, kept four lines open: some processors then write them
// out part by part and ran the whole transfer three times slower than
// plain stores.
template <int Size> inline void deinterleaveRowStreamed(const u8* src, u8* const dst[4], int width)
{
    constexpr int kRowBytes = 64 * Size;
    if (width != 64) {
        deinterleaveRow<Size>(src, dst, width);
        return;
    }
    alignas(64) u8 sorted[4][kRowBytes];
    u8* const rows[4] = {sorted[0], sorted[1], sorted[2], sorted[3]};
    deinterleaveRow<Size>(src, rows, width);
    for (int k = 0; k < 4; ++k)
        for (int o = 0; o < kRowBytes; o += 16)
            streamTo(dst[k] + o, load(sorted[k] + o));
}

template <int Size, bool Stream>
void deinterleaveRows(const u8* src, std::size_t stride, u8* const dst0[4], int width, int rows)
{
    constexpr std::size_t tileRow = std::size_t(64 * Size);
    const std::size_t rowBytes = std::size_t(width) * 4 * Size;
    for (int r = 0; r < std::min(rows, kAhead); ++r)
        prefetchRange(src + std::size_t(r) * stride, rowBytes);
    for (int r = 0; r < rows; ++r, src += stride) {
        if (r + kAhead < rows)
            prefetchRange(src + std::size_t(kAhead) * stride, rowBytes);
        u8* dst[4];
        for (int k = 0; k < 4; ++k)
            dst[k] = dst0[k] + std::size_t(r) * tileRow;
        if constexpr (Stream)
            deinterleaveRowStreamed<Size>(src, dst, width);
        else
            deinterleaveRow<Size>(src, dst, width);
    }
}

// Whole buffer rows across a row of tiles: the buffer is read in order,
// where a tile at a time reads a few lines from each of its rows' pages.
// The lines a page ahead are still asked for by hand: with the streaming
// stores beside them the loads alone keep too few misses in flight.
constexpr std::size_t kAheadBytes = 4096;

template <int Size, bool Stream>
void deinterleaveAcross(const u8* src, std::size_t stride, u8* const* dst0, const int* widths, int count, int rows)
{
    constexpr std::size_t tileRow = std::size_t(64 * Size);
    for (int r = 0; r < rows; ++r, src += stride) {
        const u8* s = src;
        for (int k = 0; k < count; ++k) {
            u8* dst[4];
            for (int j = 0; j < 4; ++j)
                dst[j] = dst0[4 * k + j] + std::size_t(r) * tileRow;
            const std::size_t bytes = std::size_t(widths[k]) * 4 * Size;
            prefetchRange(s + kAheadBytes, bytes);
            if constexpr (Stream)
                deinterleaveRowStreamed<Size>(s, dst, widths[k]);
            else
                deinterleaveRow<Size>(s, dst, widths[k]);
            s += bytes;
        }
    }
}

bool aligned16(const void* p)
{
    return (reinterpret_cast<std::uintptr_t>(p) & 15) == 0;
}

} // namespace

void interleave4(int size, u8* dst, std::size_t stride, const u8* const src[4], int width, int rows, bool stream)
{
    // Every vector store of a row lands at a multiple of 64 bytes from its start.
    if (stream && aligned16(dst) && (rows <= 1 || stride % 16 == 0)) {
        if (size == 1)
            interleaveRows<1, true>(dst, stride, src, width, rows);
        else if (size == 2)
            interleaveRows<2, true>(dst, stride, src, width, rows);
        else
            interleaveRows<4, true>(dst, stride, src, width, rows);
        _mm_sfence();
        return;
    }
    if (size == 1)
        interleaveRows<1, false>(dst, stride, src, width, rows);
    else if (size == 2)
        interleaveRows<2, false>(dst, stride, src, width, rows);
    else
        interleaveRows<4, false>(dst, stride, src, width, rows);
}

void deinterleave4(int size, const u8* src, std::size_t stride, u8* const dst[4], int width, int rows, bool stream)
{
    // Tile rows are 64 elements apart, so the first row's alignment holds for all.
    if (stream && aligned16(dst[0]) && aligned16(dst[1]) && aligned16(dst[2]) && aligned16(dst[3])) {
        if (size == 1)
            deinterleaveRows<1, true>(src, stride, dst, width, rows);
        else if (size == 2)
            deinterleaveRows<2, true>(src, stride, dst, width, rows);
        else
            deinterleaveRows<4, true>(src, stride, dst, width, rows);
        _mm_sfence();
        return;
    }
    if (size == 1)
        deinterleaveRows<1, false>(src, stride, dst, width, rows);
    else if (size == 2)
        deinterleaveRows<2, false>(src, stride, dst, width, rows);
    else
        deinterleaveRows<4, false>(src, stride, dst, width, rows);
}

namespace {

template <bool Stream>
void deinterleaveAcrossSized(int size, const u8* src, std::size_t stride, u8* const* dst, const int* widths,
                             int count, int rows)
{
    if (size == 1)
        deinterleaveAcross<1, Stream>(src, stride, dst, widths, count, rows);
    else if (size == 2)
        deinterleaveAcross<2, Stream>(src, stride, dst, widths, count, rows);
    else
        deinterleaveAcross<4, Stream>(src, stride, dst, widths, count, rows);
}

} // namespace

void deinterleave4Across(int size, const u8* src, std::size_t stride, u8* const* dst, const int* widths, int count,
                         int rows, bool stream)
{
    bool aligned = stream;
    for (int i = 0; i < 4 * count && aligned; ++i)
        aligned = aligned16(dst[i]);
    if (!aligned) {
        deinterleaveAcrossSized<false>(size, src, stride, dst, widths, count, rows);
        return;
    }
    deinterleaveAcrossSized<true>(size, src, stride, dst, widths, count, rows);
    _mm_sfence();
}

} // namespace Orvik::DataStorage::Detail
