// The SSE2 alpha union, at full opacity and with opacity.

#include "processing/simd/CpuLevel.h"
#include "processing/simd/KernelFrame.h"
#include "processing/simd/UnionKernelsAvx2.h"

namespace Orvik::DataStorage::Simd {

namespace {

template <class D, class S1, class S2> struct UnionFn {
    template <bool Stream> void step(D* d, const S1* a, const S2* b) const
    {
        if constexpr (std::is_same_v<D, Rules::u8> && std::is_same_v<S1, Rules::u8> && std::is_same_v<S2, Rules::u8>) {
            // All 8-bit: the float steps give exactly a + b - round(a * b / 255)
            // for every pair (no pair lands on a half), so work in integers on
            // the even and the odd bytes; / 255 of p + 127 <= 65152 is * 32897 >> 23.
            const __m128i x = Frame::loadRaw(a), y = Frame::loadRaw(b), low = _mm_set1_epi16(0x00FF);
            const __m128i bias = _mm_set1_epi16(127), k = _mm_set1_epi16(short(32897));
            const auto unite = [&](__m128i u, __m128i v) {
                const __m128i p = _mm_add_epi16(_mm_mullo_epi16(u, v), bias);
                return _mm_sub_epi16(_mm_add_epi16(u, v), _mm_srli_epi16(_mm_mulhi_epu16(p, k), 7));
            };
            const __m128i even = unite(_mm_and_si128(x, low), _mm_and_si128(y, low));
            const __m128i odd = unite(_mm_srli_epi16(x, 8), _mm_srli_epi16(y, 8));
            Frame::store<Stream>(d, Frame::Lanes<Rules::u8>{{_mm_or_si128(even, _mm_slli_epi16(odd, 8))}});
            return;
        }
        const Frame::Quad x = Frame::loadUnit(a), y = Frame::loadUnit(b);
        Frame::Quad u;
        #pragma GCC unroll 4
        for (int g = 0; g < 4; ++g)
            u.g[g] = _mm_sub_ps(_mm_add_ps(x.g[g], y.g[g]), _mm_mul_ps(x.g[g], y.g[g]));
        Frame::store<Stream>(d, Frame::narrow<D>(u));
    }
};

// Source 2 scaled by the opacity, in the portable form's order of steps:
// b = normalised b * opacity, then (b + a) - b * a.
template <class D, class S1, class S2> struct UnionOpacityFn {
    __m128 opacity;

    template <bool Stream> void step(D* d, const S1* a, const S2* b) const
    {
        const Frame::Quad x = Frame::loadUnit(a), y = Frame::loadUnit(b);
        Frame::Quad u;
        #pragma GCC unroll 4
        for (int g = 0; g < 4; ++g) {
            const __m128 v = _mm_mul_ps(y.g[g], opacity);
            u.g[g] = _mm_sub_ps(_mm_add_ps(v, x.g[g]), _mm_mul_ps(v, x.g[g]));
        }
        Frame::store<Stream>(d, Frame::narrow<D>(u));
    }
};

// Integer sources and result with 0 <= opacity <= 1, the same steps: x
// and v lie in 0..1 (the reciprocals times the full scale never round above
// 1), so (v + x) - v * x is at least 0 (the rounded sum is at least the
// larger term, the rounded product at most it) and at most 2^-23 above 1,
// which still rounds to the full scale; the clamps before the rounding change
// nothing and are left out.
template <class D, class S1, class S2> struct UnionOpacityInRangeFn {
    __m128 opacity;

    template <bool Stream> void step(D* d, const S1* a, const S2* b) const
    {
        const Frame::Quad x = Frame::loadUnit(a), y = Frame::loadUnit(b);
        const __m128 full = _mm_set1_ps(float(Rules::Limits<D>::max));
        __m128i r[4];
        #pragma GCC unroll 4
        for (int g = 0; g < 4; ++g) {
            const __m128 v = _mm_mul_ps(y.g[g], opacity);
            const __m128 u = _mm_sub_ps(_mm_add_ps(v, x.g[g]), _mm_mul_ps(v, x.g[g]));
            r[g] = _mm_cvtps_epi32(_mm_mul_ps(u, full));
        }
        if constexpr (std::is_same_v<D, Rules::u8>) {
            const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(r[0], r[1]), _mm_packs_epi32(r[2], r[3]));
            Frame::store<Stream>(d, Frame::Lanes<D>{{bytes}});
        } else {
            Frame::store<Stream>(d, Frame::Lanes<D>{{Frame::packWords(r[0], r[1]), Frame::packWords(r[2], r[3])}});
        }
    }
};

// All 8-bit at opacities whose 2^16 multiple is whole: UnionOpacityInRangeFn's
// steps with fewer operations. Byte k of each 32-bit lane is converted in
// place (masked, so its value times 2^8k; the top byte shifted down, as the
// conversion is signed) and times reciprocal * 2^-8k is the same normalised
// value, the scaling being exact; likewise a folded opacity. Group k holds
// elements k, k + 4, k + 8 and k + 12, so the results shift back into their
// bytes instead of packing, and no shuffle is needed.
template <bool Folded> struct UnionOpacityHalvesU8Fn {
    __m128 ra[4], rb[4], opacity;

    explicit UnionOpacityHalvesU8Fn(float o) : opacity(_mm_set1_ps(o))
    {
        const float scale[4] = {1.0f, 0x1p-8f, 0x1p-16f, 1.0f};
        for (int g = 0; g < 4; ++g) {
            const float r = Rules::Limits<Rules::u8>::recip * scale[g];
            ra[g] = _mm_set1_ps(r);
            rb[g] = _mm_set1_ps(Folded ? r * o : r);
        }
    }

    template <bool Stream> void step(Rules::u8* d, const Rules::u8* a, const Rules::u8* b) const
    {
        const __m128i x = Frame::loadRaw(a), y = Frame::loadRaw(b);
        const __m128 full = _mm_set1_ps(255.0f);
        __m128i out = _mm_setzero_si128();
        #pragma GCC unroll 4
        for (int g = 0; g < 4; ++g) {
            const __m128i mask = _mm_set1_epi32(0xFF << (8 * g));
            const __m128i xg = g == 3 ? _mm_srli_epi32(x, 24) : _mm_and_si128(x, mask);
            const __m128i yg = g == 3 ? _mm_srli_epi32(y, 24) : _mm_and_si128(y, mask);
            const __m128 u = _mm_mul_ps(_mm_cvtepi32_ps(xg), ra[g]);
            __m128 v = _mm_mul_ps(_mm_cvtepi32_ps(yg), rb[g]);
            if constexpr (!Folded)
                v = _mm_mul_ps(v, opacity);
            const __m128 r = _mm_sub_ps(_mm_add_ps(v, u), _mm_mul_ps(v, u));
            const __m128i n = _mm_cvtps_epi32(_mm_mul_ps(r, full));
            out = _mm_or_si128(out, _mm_slli_epi32(n, 8 * g));
        }
        Frame::store<Stream>(d, Frame::Lanes<Rules::u8>{{out}});
    }
};

// All 16-bit, the same steps and the same argument for leaving out the
// clamps, on the even and the odd words of each register apart: the
// element-wise steps do not mind the order, and the odd results shifted
// over the even ones are the words in place without the signed pack's bias.
// Folded, the opacity rides in source 2's reciprocal.
template <bool Folded> struct UnionOpacityU16Fn {
    __m128 opacity, recipB;

    explicit UnionOpacityU16Fn(float o)
        : opacity(_mm_set1_ps(o)), recipB(_mm_set1_ps(Folded ? Rules::Limits<Rules::u16>::recip * o : 0.0f))
    {
    }

    __m128 unit(__m128i words) const { return _mm_mul_ps(_mm_cvtepi32_ps(words), _mm_set1_ps(Rules::Limits<Rules::u16>::recip)); }

    __m128i unite(__m128 x, __m128i yw) const
    {
        const __m128 v = Folded ? _mm_mul_ps(_mm_cvtepi32_ps(yw), recipB) : _mm_mul_ps(unit(yw), opacity);
        const __m128 u = _mm_sub_ps(_mm_add_ps(v, x), _mm_mul_ps(v, x));
        return _mm_cvtps_epi32(_mm_mul_ps(u, _mm_set1_ps(65535.0f)));
    }

    template <bool Stream> void step(Rules::u16* d, const Rules::u16* a, const Rules::u16* b) const
    {
        const __m128i low = _mm_set1_epi32(0xFFFF);
        Frame::Lanes<Rules::u16> out;
        #pragma GCC unroll 2
        for (int h = 0; h < 2; ++h) {
            const __m128i x = Frame::loadRaw(a + 8 * h), y = Frame::loadRaw(b + 8 * h);
            const __m128i even = unite(unit(_mm_and_si128(x, low)), _mm_and_si128(y, low));
            const __m128i odd = unite(unit(_mm_srli_epi32(x, 16)), _mm_srli_epi32(y, 16));
            out.v[h] = _mm_or_si128(even, _mm_slli_epi32(odd, 16));
        }
        Frame::store<Stream>(d, out);
    }
};

// The same results in integers: a + round(q * opacity / 255) with
// q = b * (255 - a), in 16-bit lanes (see unionOpacityWords). A step with
// a lane near a half goes through the float steps, which decide it.
struct UnionOpacityU8WordsFn {
    UnionOpacityInRangeFn<Rules::u8, Rules::u8, Rules::u8> exact;
    __m128i high, low;

    // a, b in 0..255 per lane: the result, and in near a value that is
    // below kUnionTieWindow - 32767 where the lane lies near a half.
    __m128i unite(__m128i a, __m128i b, __m128i& near) const
    {
        const __m128i q = _mm_mullo_epi16(b, _mm_xor_si128(a, _mm_set1_epi16(0xFF)));
        const __m128i l = _mm_mullo_epi16(q, high), h = _mm_mulhi_epu16(q, high);
        const __m128i t = _mm_mulhi_epu16(q, low);
        // g = (l + t + 1 + 2^15) >> 2 without losing the 17th bit: bits 14
        // and 15 are the rounded fraction's carry into h; g << 2 is the
        // fraction less a half, near 0 (either side) next to a half.
        const __m128i g = _mm_avg_epu16(_mm_avg_epu16(l, t), _mm_set1_epi16(0x3FFF));
        near = _mm_add_epi16(_mm_slli_epi16(g, 2), _mm_set1_epi16(short(0x8000 + kUnionTieWindow)));
        return _mm_add_epi16(_mm_add_epi16(a, h), _mm_srli_epi16(g, 14));
    }

    template <bool Stream> void step(Rules::u8* d, const Rules::u8* a, const Rules::u8* b) const
    {
        const __m128i x = Frame::loadRaw(a), y = Frame::loadRaw(b), z = _mm_setzero_si128();
        __m128i nearLow, nearHigh;
        const __m128i lo = unite(_mm_unpacklo_epi8(x, z), _mm_unpacklo_epi8(y, z), nearLow);
        const __m128i hi = unite(_mm_unpackhi_epi8(x, z), _mm_unpackhi_epi8(y, z), nearHigh);
        const __m128i tie =
            _mm_cmplt_epi16(_mm_min_epi16(nearLow, nearHigh), _mm_set1_epi16(short(2 * kUnionTieWindow - 32767)));
        if (__builtin_expect(_mm_movemask_epi8(tie) != 0, 0)) {
            exact.step<Stream>(d, a, b);
            return;
        }
        Frame::store<Stream>(d, Frame::Lanes<Rules::u8>{{_mm_packus_epi16(lo, hi)}});
    }
};

UnionOpacityU8WordsFn unionOpacityU8(float opacity)
{
    const UnionOpacityWords w = unionOpacityWords(opacity);
    return {{_mm_set1_ps(opacity)}, _mm_set1_epi16(short(w.high)), _mm_set1_epi16(short(w.low))};
}

} // namespace

template <class D, class S1, class S2>
void alphaBlendKernel(int width, int height, int step, D* dst, const S1* src1, const S2* src2)
{
    if constexpr (std::is_same_v<D, Rules::u8> && std::is_same_v<S1, Rules::u8> && std::is_same_v<S2, Rules::u8>) {
        if (step == 16 && !streamingStores() && avx2Available()) {
            alphaBlendU8Avx2(width, height, dst, src1, src2);
            return;
        }
    }
    Frame::run(width, height, step, UnionFn<D, S1, S2>{}, dst, src1, src2);
}

template <class D, class S1, class S2>
void alphaBlendKernel(int width, int height, int step, float opacity, D* dst, const S1* src1, const S2* src2)
{
    if constexpr (std::is_same_v<D, Rules::u8> && std::is_same_v<S1, Rules::u8> && std::is_same_v<S2, Rules::u8>) {
        if (opacity >= 0.0f && opacity <= 1.0f) {
            if (unionAvx512Available())
                alphaBlendOpacityU8Avx512(width, height, step, opacity, dst, src1, src2);
            else if (avx2Available())
                alphaBlendOpacityU8Avx2(width, height, step, opacity, dst, src1, src2);
            else if (unionOnHalves(opacity) && unionFoldsOpacity(opacity))
                Frame::run(width, height, step, UnionOpacityHalvesU8Fn<true>(opacity), dst, src1, src2);
            else if (unionOnHalves(opacity))
                Frame::run(width, height, step, UnionOpacityHalvesU8Fn<false>(opacity), dst, src1, src2);
            else
                Frame::run(width, height, step, unionOpacityU8(opacity), dst, src1, src2);
            return;
        }
    }
    constexpr bool integers = !std::is_same_v<D, float> && !std::is_same_v<S1, float> && !std::is_same_v<S2, float>;
    if constexpr (integers) {
        if (opacity >= 0.0f && opacity <= 1.0f) {
            if constexpr (std::is_same_v<D, Rules::u16> && std::is_same_v<S1, Rules::u16> && std::is_same_v<S2, Rules::u16>) {
                if (avx2Available())
                    alphaBlendOpacityU16Avx2(width, height, step, opacity, dst, src1, src2);
                else if (unionFoldsOpacity(opacity))
                    Frame::run(width, height, step, UnionOpacityU16Fn<true>(opacity), dst, src1, src2);
                else
                    Frame::run(width, height, step, UnionOpacityU16Fn<false>(opacity), dst, src1, src2);
                return;
            }
            Frame::run(width, height, step, UnionOpacityInRangeFn<D, S1, S2>{_mm_set1_ps(opacity)}, dst, src1, src2);
            return;
        }
    }
    Frame::run(width, height, step, UnionOpacityFn<D, S1, S2>{_mm_set1_ps(opacity)}, dst, src1, src2);
}

using Rules::u16;
using Rules::u8;

#define ORVIK_UNION_3(D, S1, S2)                                                                              \
    template void alphaBlendKernel<D, S1, S2>(int, int, int, D*, const S1*, const S2*);                      \
    template void alphaBlendKernel<D, S1, S2>(int, int, int, float, D*, const S1*, const S2*);
#define ORVIK_UNION_2(D, S1) ORVIK_UNION_3(D, S1, u8) ORVIK_UNION_3(D, S1, u16) ORVIK_UNION_3(D, S1, float)
#define ORVIK_UNION_1(D) ORVIK_UNION_2(D, u8) ORVIK_UNION_2(D, u16) ORVIK_UNION_2(D, float)

ORVIK_UNION_1(u8)
ORVIK_UNION_1(u16)
ORVIK_UNION_1(float)

} // namespace Orvik::DataStorage::Simd
