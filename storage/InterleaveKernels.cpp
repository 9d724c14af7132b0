#include "storage/InterleaveKernels.h"

#include <cstring>
#include <emmintrin.h>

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

// 16 pixels of 4 bytes.
inline void gather8(u8* d, __m128i a, __m128i b, __m128i c, __m128i e)
{
    const __m128i abLo = _mm_unpacklo_epi8(a, b), abHi = _mm_unpackhi_epi8(a, b);
    const __m128i ceLo = _mm_unpacklo_epi8(c, e), ceHi = _mm_unpackhi_epi8(c, e);
    storeTo(d, _mm_unpacklo_epi16(abLo, ceLo));
    storeTo(d + 16, _mm_unpackhi_epi16(abLo, ceLo));
    storeTo(d + 32, _mm_unpacklo_epi16(abHi, ceHi));
    storeTo(d + 48, _mm_unpackhi_epi16(abHi, ceHi));
}

inline void scatter8(const u8* s, u8* const out[4], int x)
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
    storeTo(out[0] + x, _mm_unpacklo_epi64(p0, p2));
    storeTo(out[1] + x, _mm_unpackhi_epi64(p0, p2));
    storeTo(out[2] + x, _mm_unpacklo_epi64(p1, p3));
    storeTo(out[3] + x, _mm_unpackhi_epi64(p1, p3));
}

// 8 pixels of 4 x 16 bits.
inline void gather16(u8* d, __m128i a, __m128i b, __m128i c, __m128i e)
{
    const __m128i abLo = _mm_unpacklo_epi16(a, b), abHi = _mm_unpackhi_epi16(a, b);
    const __m128i ceLo = _mm_unpacklo_epi16(c, e), ceHi = _mm_unpackhi_epi16(c, e);
    storeTo(d, _mm_unpacklo_epi32(abLo, ceLo));
    storeTo(d + 16, _mm_unpackhi_epi32(abLo, ceLo));
    storeTo(d + 32, _mm_unpacklo_epi32(abHi, ceHi));
    storeTo(d + 48, _mm_unpackhi_epi32(abHi, ceHi));
}

inline void scatter16(const u8* s, u8* const out[4], int xBytes)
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
    storeTo(out[0] + xBytes, _mm_unpacklo_epi64(p0, p2));
    storeTo(out[1] + xBytes, _mm_unpackhi_epi64(p0, p2));
    storeTo(out[2] + xBytes, _mm_unpacklo_epi64(p1, p3));
    storeTo(out[3] + xBytes, _mm_unpackhi_epi64(p1, p3));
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

} // namespace

void interleave4(int size, u8* dst, std::size_t stride, const u8* const src0[4], int width, int rows)
{
    const std::size_t tileRow = std::size_t(64 * size);
    for (int r = 0; r < rows; ++r, dst += stride) {
        const u8* src[4];
        for (int k = 0; k < 4; ++k)
            src[k] = src0[k] + std::size_t(r) * tileRow;
        const int step = 16 / size; // pixels per block
        int x = 0;
        for (; x + step <= width; x += step) {
            const int o = x * size;
            __m128i a = load(src[0] + o), b = load(src[1] + o), c = load(src[2] + o), e = load(src[3] + o);
            u8* d = dst + std::size_t(x) * 4 * std::size_t(size);
            if (size == 1) {
                gather8(d, a, b, c, e);
            } else if (size == 2) {
                gather16(d, a, b, c, e);
            } else {
                transpose32(a, b, c, e);
                storeTo(d, a);
                storeTo(d + 16, b);
                storeTo(d + 32, c);
                storeTo(d + 48, e);
            }
        }
        if (size == 1)
            gatherTail<1>(dst, src, x, width);
        else if (size == 2)
            gatherTail<2>(dst, src, x, width);
        else
            gatherTail<4>(dst, src, x, width);
    }
}

void deinterleave4(int size, const u8* src, std::size_t stride, u8* const dst0[4], int width, int rows)
{
    const std::size_t tileRow = std::size_t(64 * size);
    for (int r = 0; r < rows; ++r, src += stride) {
        u8* dst[4];
        for (int k = 0; k < 4; ++k)
            dst[k] = dst0[k] + std::size_t(r) * tileRow;
        const int step = 16 / size;
        int x = 0;
        for (; x + step <= width; x += step) {
            const u8* s = src + std::size_t(x) * 4 * std::size_t(size);
            if (size == 1) {
                scatter8(s, dst, x);
            } else if (size == 2) {
                scatter16(s, dst, x * 2);
            } else {
                __m128i a = load(s), b = load(s + 16), c = load(s + 32), e = load(s + 48);
                transpose32(a, b, c, e);
                storeTo(dst[0] + x * 4, a);
                storeTo(dst[1] + x * 4, b);
                storeTo(dst[2] + x * 4, c);
                storeTo(dst[3] + x * 4, e);
            }
        }
        if (size == 1)
            scatterTail<1>(src, dst, x, width);
        else if (size == 2)
            scatterTail<2>(src, dst, x, width);
        else
            scatterTail<4>(src, dst, x, width);
    }
}

} // namespace Orvik::DataStorage::Detail
