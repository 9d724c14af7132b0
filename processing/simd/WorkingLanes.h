#pragma once
// Private to the SSE2 kernel sources: sixteen elements in an integer
// working type (8-bit or 16-bit values in two vectors of 16-bit lanes), the
// rounded products and mixes in that type, and the way back to a result
// type. Integer forms never divide: / 255 and / 65535 are multiply-and-shift.

#include "processing/simd/KernelFrame.h"

namespace Orvik::DataStorage::Simd::Frame {

// Sixteen values in 16-bit lanes: elements 0-7, then 8-15.
struct Halves {
    __m128i lo, hi;
};

// Sixteen elements as 8-bit values (Rules::convert<u8, T, true>).
template <class T> inline Halves toByteValues(const T* p)
{
    if constexpr (std::is_same_v<T, u8>) {
        const __m128i x = loadRaw(p), z = _mm_setzero_si128();
        return {_mm_unpacklo_epi8(x, z), _mm_unpackhi_epi8(x, z)};
    } else if constexpr (std::is_same_v<T, u16>) {
        return {wordsToByteValues(loadRaw(p)), wordsToByteValues(loadRaw(p + 8))};
    } else {
        const Quad q = loadUnit(p);
        return {_mm_packs_epi32(scaledInt<u8>(q.g[0]), scaledInt<u8>(q.g[1])),
                _mm_packs_epi32(scaledInt<u8>(q.g[2]), scaledInt<u8>(q.g[3]))};
    }
}

// Sixteen bytes as their even and odd bytes in 16-bit lanes: the 8-bit
// working form where the sources and the result are all 8-bit, which needs
// no unpacking. Lane-wise arithmetic works on it as on the halves; only
// fromEvenOdd puts the bytes back in order.
inline Halves evenOddBytes(const u8* p)
{
    const __m128i x = loadRaw(p);
    return {_mm_and_si128(x, _mm_set1_epi16(0x00FF)), _mm_srli_epi16(x, 8)};
}

// 8-bit values in the even/odd form back into sixteen bytes.
inline Lanes<u8> fromEvenOdd(const Halves& h)
{
    return {{_mm_or_si128(h.lo, _mm_slli_epi16(h.hi, 8))}};
}

// Sixteen elements as 16-bit values (Rules::convert<u16, T, true>).
template <class T> inline Halves toWordValues(const T* p)
{
    if constexpr (std::is_same_v<T, u8>) {
        const __m128i x = loadRaw(p), z = _mm_setzero_si128(), k = _mm_set1_epi16(257);
        return {_mm_mullo_epi16(_mm_unpacklo_epi8(x, z), k), _mm_mullo_epi16(_mm_unpackhi_epi8(x, z), k)};
    } else if constexpr (std::is_same_v<T, u16>) {
        return {loadRaw(p), loadRaw(p + 8)};
    } else {
        const Quad q = loadUnit(p);
        return {packWords(scaledInt<u16>(q.g[0]), scaledInt<u16>(q.g[1])),
                packWords(scaledInt<u16>(q.g[2]), scaledInt<u16>(q.g[3]))};
    }
}

// Sixteen elements in the integer working type W.
template <class W, class T> inline Halves toWorking(const T* p)
{
    if constexpr (std::is_same_v<W, u8>)
        return toByteValues(p);
    else
        return toWordValues(p);
}

// full - v in W.
template <class W> inline Halves complementOf(const Halves& h)
{
    const __m128i full = _mm_set1_epi16(short(Rules::Limits<W>::max));
    return {_mm_sub_epi16(full, h.lo), _mm_sub_epi16(full, h.hi)};
}

// (s + 127) / 255 of 16-bit lanes holding s <= 65280: * 32897 >> 23.
inline __m128i div255Rounded(__m128i s)
{
    const __m128i t = _mm_add_epi16(s, _mm_set1_epi16(127));
    return _mm_srli_epi16(_mm_mulhi_epu16(t, _mm_set1_epi16(short(32897))), 7);
}

// ((255 - w) * x + w * y + 127) / 255 on eight 16-bit lanes: the sum stays
// at most 65152, and / 255 is * 32897 >> 23, exact over that range.
inline __m128i mixBytes(__m128i x, __m128i y, __m128i w)
{
    const __m128i wa = _mm_sub_epi16(_mm_set1_epi16(255), w);
    return div255Rounded(_mm_add_epi16(_mm_mullo_epi16(x, wa), _mm_mullo_epi16(y, w)));
}

// The quotient by 65535 of t = H * 65536 + L below 0xFFFF0000 (so H <=
// 65534): t = H * 65535 + (H + L) with H + L < 2 * 65535, so it is H, plus
// 1 where H + L >= 65535.
inline __m128i quotient65535(__m128i high, __m128i low)
{
    return _mm_sub_epi16(high, _mm_cmpeq_epi16(_mm_adds_epu16(low, high), _mm_set1_epi16(-1)));
}

// Where unsigned a > unsigned b (all ones), lane by lane.
inline __m128i aboveWords(__m128i a, __m128i b)
{
    const __m128i flip = _mm_set1_epi16(short(0x8000));
    return _mm_cmpgt_epi16(_mm_xor_si128(a, flip), _mm_xor_si128(b, flip));
}

// ((65535 - w) * x + w * y + 32767) / 65535 on eight 16-bit lanes; the
// 32-bit sum is kept as its high and low halves, with the carries of the
// low half taken into the high one.
inline __m128i mixWords(__m128i x, __m128i y, __m128i w)
{
    const __m128i wa = _mm_xor_si128(w, _mm_set1_epi16(-1));
    const __m128i pl = _mm_mullo_epi16(x, wa), ph = _mm_mulhi_epu16(x, wa);
    const __m128i ql = _mm_mullo_epi16(y, w), qh = _mm_mulhi_epu16(y, w);
    const __m128i sum = _mm_add_epi16(pl, ql);
    const __m128i low = _mm_add_epi16(sum, _mm_set1_epi16(32767));
    // Masks are -1 where a carry leaves the low half: sum + 32767 carries
    // where sum is above 32768 unsigned (the lane bits 0x8000).
    const __m128i carry1 = aboveWords(pl, sum), carry2 = aboveWords(sum, _mm_set1_epi16(short(0x8000)));
    const __m128i high = _mm_sub_epi16(_mm_sub_epi16(_mm_add_epi16(ph, qh), carry1), carry2);
    return quotient65535(high, low);
}

// (x * y + 32767) / 65535 on eight 16-bit lanes without widening.
inline __m128i productWords(__m128i x, __m128i y)
{
    const __m128i pl = _mm_mullo_epi16(x, y), ph = _mm_mulhi_epu16(x, y);
    const __m128i low = _mm_add_epi16(pl, _mm_set1_epi16(32767));
    const __m128i high = _mm_sub_epi16(ph, aboveWords(pl, _mm_set1_epi16(short(0x8000))));
    return quotient65535(high, low);
}

// Rules::product<W> on sixteen values.
template <class W> inline Halves productOf(const Halves& a, const Halves& b)
{
    if constexpr (std::is_same_v<W, u8>)
        return {div255Rounded(_mm_mullo_epi16(a.lo, b.lo)), div255Rounded(_mm_mullo_epi16(a.hi, b.hi))};
    else
        return {productWords(a.lo, b.lo), productWords(a.hi, b.hi)};
}

// Values of W in 16-bit lanes as normalised floats (v times the reciprocal).
template <class W> inline Quad unitOf(const Halves& h)
{
    const __m128i z = _mm_setzero_si128();
    const __m128 k = _mm_set1_ps(Rules::Limits<W>::recip);
    return {{_mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(h.lo, z)), k),
             _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(h.lo, z)), k),
             _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(h.hi, z)), k),
             _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(h.hi, z)), k)}};
}

// Values of W into D (Rules::convert<D, W, true>).
template <class D, class W> inline Lanes<D> fromWorking(const Halves& h)
{
    if constexpr (std::is_same_v<D, float>) {
        return narrow<float>(unitOf<W>(h));
    } else if constexpr (std::is_same_v<W, u8>) {
        if constexpr (std::is_same_v<D, u8>) {
            return {{_mm_packus_epi16(h.lo, h.hi)}};
        } else {
            const __m128i k = _mm_set1_epi16(257);
            return {{_mm_mullo_epi16(h.lo, k), _mm_mullo_epi16(h.hi, k)}};
        }
    } else {
        if constexpr (std::is_same_v<D, u8>)
            return {{_mm_packus_epi16(wordsToByteValues(h.lo), wordsToByteValues(h.hi))}};
        else
            return {{h.lo, h.hi}};
    }
}

} // namespace Orvik::DataStorage::Simd::Frame
