// The SSE2 two-way interpolation with a weight plane, 8-bit results. The
// working form follows the two operands (Rules::WorkingType): 8-bit fixed
// point in 16-bit lanes, 16-bit fixed point in 32-bit lanes, or float.
// Also the premultiplied three-way interpolation of 8-bit planes.

#include "processing/simd/KernelFrame.h"

namespace Orvik::DataStorage::Simd {

namespace {

using Rules::u16;
using Rules::u8;

// Sixteen elements as 8-bit values (Rules::convert<u8, T, true>) in two
// vectors of 16-bit lanes: elements 0-7, then 8-15.
struct Halves {
    __m128i lo, hi;
};

template <class T> inline Halves toByteValues(const T* p)
{
    if constexpr (std::is_same_v<T, u8>) {
        const __m128i x = Frame::loadRaw(p), z = _mm_setzero_si128();
        return {_mm_unpacklo_epi8(x, z), _mm_unpackhi_epi8(x, z)};
    } else if constexpr (std::is_same_v<T, u16>) {
        return {Frame::wordsToByteValues(Frame::loadRaw(p)), Frame::wordsToByteValues(Frame::loadRaw(p + 8))};
    } else {
        const Frame::Quad q = Frame::loadUnit(p);
        return {_mm_packs_epi32(Frame::scaledInt<u8>(q.g[0]), Frame::scaledInt<u8>(q.g[1])),
                _mm_packs_epi32(Frame::scaledInt<u8>(q.g[2]), Frame::scaledInt<u8>(q.g[3]))};
    }
}

// Sixteen elements as 16-bit values (Rules::convert<u16, T, true>).
template <class T> inline Halves toWordValues(const T* p)
{
    if constexpr (std::is_same_v<T, u8>) {
        const __m128i x = Frame::loadRaw(p), z = _mm_setzero_si128(), k = _mm_set1_epi16(257);
        return {_mm_mullo_epi16(_mm_unpacklo_epi8(x, z), k), _mm_mullo_epi16(_mm_unpackhi_epi8(x, z), k)};
    } else if constexpr (std::is_same_v<T, u16>) {
        return {Frame::loadRaw(p), Frame::loadRaw(p + 8)};
    } else {
        const Frame::Quad q = Frame::loadUnit(p);
        return {Frame::packWords(Frame::scaledInt<u16>(q.g[0]), Frame::scaledInt<u16>(q.g[1])),
                Frame::packWords(Frame::scaledInt<u16>(q.g[2]), Frame::scaledInt<u16>(q.g[3]))};
    }
}

// ((255 - w) * x + w * y + 127) / 255 on eight 16-bit lanes: the sum stays
// at most 65152, and / 255 is * 32897 >> 23, exact over that range.
inline __m128i mixBytes(__m128i x, __m128i y, __m128i w)
{
    const __m128i wa = _mm_sub_epi16(_mm_set1_epi16(255), w);
    __m128i s = _mm_add_epi16(_mm_mullo_epi16(x, wa), _mm_mullo_epi16(y, w));
    s = _mm_add_epi16(s, _mm_set1_epi16(127));
    return _mm_srli_epi16(_mm_mulhi_epu16(s, _mm_set1_epi16(short(32897))), 7);
}

// floor(u / 65535) for every u below 2^32 without dividing.
inline __m128i div65535(__m128i u)
{
    const __m128i low = _mm_and_si128(u, _mm_set1_epi32(0xFFFF));
    const __m128i c = _mm_srli_epi32(_mm_add_epi32(low, _mm_srli_epi32(u, 15)), 16);
    return _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(u, _mm_srli_epi32(u, 16)), c), 16);
}

// ((65535 - w) * x + w * y + 32767) / 65535 on eight 16-bit lanes; the
// products are built in 32 bits from the low and high halves.
inline __m128i mixWords(__m128i x, __m128i y, __m128i w)
{
    const __m128i wa = _mm_xor_si128(w, _mm_set1_epi16(-1));
    const __m128i pl = _mm_mullo_epi16(x, wa), ph = _mm_mulhi_epu16(x, wa);
    const __m128i ql = _mm_mullo_epi16(y, w), qh = _mm_mulhi_epu16(y, w);
    const __m128i half = _mm_set1_epi32(32767);
    const __m128i lo = _mm_add_epi32(_mm_add_epi32(_mm_unpacklo_epi16(pl, ph), _mm_unpacklo_epi16(ql, qh)), half);
    const __m128i hi = _mm_add_epi32(_mm_add_epi32(_mm_unpackhi_epi16(pl, ph), _mm_unpackhi_epi16(ql, qh)), half);
    return Frame::packWords(div65535(lo), div65535(hi));
}

template <class S1, class S2, class W> struct LerpFn {
    using P = Rules::WorkingType<S1, S2>;

    template <bool Stream> void step(u8* d, const S1* a, const S2* b, const W* w) const
    {
        Frame::Lanes<u8> r;
        if constexpr (std::is_same_v<P, u8>) {
            const Halves x = toByteValues(a), y = toByteValues(b), t = toByteValues(w);
            r.v[0] = _mm_packus_epi16(mixBytes(x.lo, y.lo, t.lo), mixBytes(x.hi, y.hi, t.hi));
        } else if constexpr (std::is_same_v<P, u16>) {
            const Halves x = toWordValues(a), y = toWordValues(b), t = toWordValues(w);
            r.v[0] = _mm_packus_epi16(Frame::wordsToByteValues(mixWords(x.lo, y.lo, t.lo)),
                                      Frame::wordsToByteValues(mixWords(x.hi, y.hi, t.hi)));
        } else {
            const __m128 one = _mm_set1_ps(1.0f);
            const Frame::Quad x = Frame::loadUnit(a), y = Frame::loadUnit(b), t = Frame::loadUnit(w);
            Frame::Quad m;
            #pragma GCC unroll 4
            for (int g = 0; g < 4; ++g)
                m.g[g] = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(one, t.g[g]), x.g[g]), _mm_mul_ps(t.g[g], y.g[g]));
            r = Frame::narrow<u8>(m);
        }
        Frame::store<Stream>(d, r);
    }
};

// Lanes of m take a, the others b.
inline __m128i pick(__m128i m, __m128i a, __m128i b)
{
    return _mm_or_si128(_mm_and_si128(m, a), _mm_andnot_si128(m, b));
}

// n * 255 / alpha floored, alpha 1..255, then capped at 65535. Both sides
// are exact in float (below 2^24) and division rounds correctly; a
// quotient under 65536 has a spacing of at most 2^-8 while a fraction
// lies at least 1/255 from the next integer, so truncating gives the
// floor. Larger quotients stay at least 65536 and saturate in the pack.
inline __m128i divideByAlpha(__m128i n, __m128i alpha)
{
    const __m128i z = _mm_setzero_si128();
    const __m128 k = _mm_set1_ps(255.0f);
    const __m128 nl = _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(n, z)), k);
    const __m128 nh = _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(n, z)), k);
    const __m128i ql = _mm_cvttps_epi32(_mm_div_ps(nl, _mm_cvtepi32_ps(_mm_unpacklo_epi16(alpha, z))));
    const __m128i qh = _mm_cvttps_epi32(_mm_div_ps(nh, _mm_cvtepi32_ps(_mm_unpackhi_epi16(alpha, z))));
    return Frame::packWords(ql, qh);
}

// Eight elements of the three-way rule, 8-bit values in 16-bit lanes; o
// is the opacity on the 16-bit scale in every lane.
inline __m128i mix5(__m128i c1, __m128i a1, __m128i c2, __m128i a2, __m128i w, __m128i o)
{
    const __m128i z = _mm_setzero_si128(), k257 = _mm_set1_epi16(257), bias = _mm_set1_epi16(127);
    const __m128i k255 = _mm_set1_epi16(short(32897));
    const __m128i t = mixWords(z, _mm_mullo_epi16(w, k257), o);
    // (c * a + 127) / 255 widened to 16 bits; / 255 as in mixBytes.
    const __m128i p1 = _mm_srli_epi16(_mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(c1, a1), bias), k255), 7);
    const __m128i p2 = _mm_srli_epi16(_mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(c2, a2), bias), k255), 7);
    const __m128i n = mixWords(_mm_mullo_epi16(p1, k257), _mm_mullo_epi16(p2, k257), t);
    // Lanes with a zero alpha are replaced below; keep their divisor nonzero.
    const __m128i alpha = _mm_max_epi16(mixBytes(a1, a2, Frame::wordsToByteValues(t)), _mm_set1_epi16(1));
    __m128i r = Frame::wordsToByteValues(divideByAlpha(n, alpha));
    r = pick(_mm_cmpeq_epi16(a1, z), c2, r);
    r = pick(_mm_cmpeq_epi16(a2, z), c1, r);
    r = pick(_mm_cmpeq_epi16(t, _mm_set1_epi16(-1)), c2, r);
    return pick(_mm_cmpeq_epi16(w, z), c1, r);
}

struct Mix5Fn {
    __m128i o;

    template <bool Stream>
    void step(u8* d, const u8* c1, const u8* a1, const u8* c2, const u8* a2, const u8* w) const
    {
        const Halves x1 = toByteValues(c1), y1 = toByteValues(a1), x2 = toByteValues(c2), y2 = toByteValues(a2);
        const Halves t = toByteValues(w);
        Frame::Lanes<u8> r;
        r.v[0] = _mm_packus_epi16(mix5(x1.lo, y1.lo, x2.lo, y2.lo, t.lo, o), mix5(x1.hi, y1.hi, x2.hi, y2.hi, t.hi, o));
        Frame::store<Stream>(d, r);
    }
};

} // namespace

template <class D, class S1, class S2, class W>
void lerpKernel(int width, int height, int step, D* dst, const S1* a, const S2* b, const W* w)
{
    static_assert(std::is_same_v<D, u8>, "vector interpolation writes 8-bit results");
    Frame::run(width, height, step, LerpFn<S1, S2, W>{}, dst, a, b, w);
}

void interpolation5Kernel(int width, int height, int step, std::uint16_t opacity, u8* dst, const u8* c1,
                          const u8* a1, const u8* c2, const u8* a2, const u8* w)
{
    Frame::run(width, height, step, Mix5Fn{_mm_set1_epi16(short(opacity))}, dst, c1, a1, c2, a2, w);
}

#define ORVIK_LERP_3(S1, S2)                                                                                   \
    template void lerpKernel<u8, S1, S2, u8>(int, int, int, u8*, const S1*, const S2*, const u8*);             \
    template void lerpKernel<u8, S1, S2, u16>(int, int, int, u8*, const S1*, const S2*, const u16*);           \
    template void lerpKernel<u8, S1, S2, float>(int, int, int, u8*, const S1*, const S2*, const float*);
#define ORVIK_LERP_2(S1) ORVIK_LERP_3(S1, u8) ORVIK_LERP_3(S1, u16) ORVIK_LERP_3(S1, float)

ORVIK_LERP_2(u8)
ORVIK_LERP_2(u16)
ORVIK_LERP_2(float)

} // namespace Orvik::DataStorage::Simd
