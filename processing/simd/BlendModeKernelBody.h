#pragma once
// Private to the blend-mode kernel sources (BlendMode<Mode><Result>.cpp): the
// SSE2 step every separable mode shares, templated on the mode's lane rule.
//
// Per step of 16 elements: the alphas, as = layer alpha * opacity and
// ar = (as + ab) - as * ab; where all 16 ar are 0 the step writes the
// backdrop converted to the result type and never reads the layer colour.
// Otherwise the mode forms co for each group of four lanes from the working
// colours (complemented in their own type when the flag is set), the ratio
// is co / ar where co < ar and exactly 1 elsewhere (NaN included; no
// division in a group where no lane needs one), lanes whose ar is 0 take
// the converted backdrop, and with the flag the whole result is
// complemented in the result type. Stores clamp in float first (NaN gives
// 0), as the portable forms do.
//
// Where avx2Available() the kernel hands the block to the mode's AVX2 form
// (WideBlendKernels.h), which gives the same bytes.
//
// A mode is a type with
//   static __m128 compose(__m128 b, __m128 s, __m128 ab, __m128 as, __m128 p)
// (p = as * ab, the same product ar is made from), the vector grouping of
// its rule in SeparableRules.h, and
//   template <class D, class B, class C, class L> static void plain(...)
// calling its portable form, which the kernel must equal, and Term, the
// rule in SeparableRules.h that form follows.

#include "processing/simd/BlendModeKernels.h"
#include "processing/simd/CpuLevel.h"
#include "processing/simd/KernelFrame.h"
#include "processing/simd/SeparableRules.h"
#include "processing/simd/WideBlendKernels.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Orvik::DataStorage::Simd {

namespace BlendModeDetail {

using Frame::Lanes;
using Frame::Quad;
using Rules::u16;
using Rules::u8;

// full - x in T for all 16 elements (the integers' full values are all ones).
template <class T> inline Lanes<T> complemented(const Lanes<T>& l)
{
    Lanes<T> c;
    #pragma GCC unroll 4
    for (int k = 0; k < int(sizeof(T)); ++k) {
        if constexpr (std::is_same_v<T, float>)
            c.v[k] = _mm_castps_si128(_mm_sub_ps(_mm_set1_ps(1.0f), _mm_castsi128_ps(l.v[k])));
        else
            c.v[k] = _mm_xor_si128(l.v[k], _mm_cmpeq_epi32(l.v[k], l.v[k]));
    }
    return c;
}

// Frame::loadUnit of elements already in registers.
template <class T> inline Quad unitOf(const Lanes<T>& l)
{
    Quad q;
    const __m128i z = _mm_setzero_si128();
    if constexpr (std::is_same_v<T, u8>) {
        const __m128 k = _mm_set1_ps(Rules::Limits<u8>::recip);
        const __m128i lo = _mm_unpacklo_epi8(l.v[0], z), hi = _mm_unpackhi_epi8(l.v[0], z);
        q.g[0] = _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(lo, z)), k);
        q.g[1] = _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(lo, z)), k);
        q.g[2] = _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(hi, z)), k);
        q.g[3] = _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(hi, z)), k);
    } else if constexpr (std::is_same_v<T, u16>) {
        const __m128 k = _mm_set1_ps(Rules::Limits<u16>::recip);
        q.g[0] = _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(l.v[0], z)), k);
        q.g[1] = _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(l.v[0], z)), k);
        q.g[2] = _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(l.v[1], z)), k);
        q.g[3] = _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(l.v[1], z)), k);
    } else {
        #pragma GCC unroll 4
        for (int g = 0; g < 4; ++g)
            q.g[g] = _mm_castsi128_ps(l.v[g]);
    }
    return q;
}

// Elements of S into D as Rules::convert<D, S, true>: integers to integers
// on the packed integers, floats bit for bit, the rest through the
// normalised value.
template <class D, class S> inline Lanes<D> converted(const Lanes<S>& x)
{
    if constexpr (std::is_same_v<D, S>) {
        return x;
    } else if constexpr (std::is_same_v<D, u16> && std::is_same_v<S, u8>) {
        const __m128i z = _mm_setzero_si128(), k = _mm_set1_epi16(257);
        return {{_mm_mullo_epi16(_mm_unpacklo_epi8(x.v[0], z), k), _mm_mullo_epi16(_mm_unpackhi_epi8(x.v[0], z), k)}};
    } else if constexpr (std::is_same_v<D, u8> && std::is_same_v<S, u16>) {
        return {{_mm_packus_epi16(Frame::wordsToByteValues(x.v[0]), Frame::wordsToByteValues(x.v[1]))}};
    } else {
        return Frame::narrow<D>(unitOf(x));
    }
}

// The 16 elements of a step at p, complemented in their own type first when
// the flag is set, handed out normalised four at a time: group(g) is group g
// of colours<Complement>(p). Bytes are loaded once and unpacked (six
// unpacks for the four groups), wider elements loaded by the group.
template <bool Complement, class T> struct Groups {
    const T* p;
    __m128i raw;

    explicit Groups(const T* at) : p(at)
    {
        if constexpr (std::is_same_v<T, u8>) {
            raw = Frame::loadRaw(at);
            if constexpr (Complement)
                raw = _mm_xor_si128(raw, _mm_cmpeq_epi32(raw, raw));
        }
    }

    inline __m128 group(int g) const
    {
        const __m128i z = _mm_setzero_si128();
        if constexpr (std::is_same_v<T, u8>) {
            const __m128i half = g < 2 ? _mm_unpacklo_epi8(raw, z) : _mm_unpackhi_epi8(raw, z);
            const __m128i x = g % 2 == 0 ? _mm_unpacklo_epi16(half, z) : _mm_unpackhi_epi16(half, z);
            return _mm_mul_ps(_mm_cvtepi32_ps(x), _mm_set1_ps(Rules::Limits<u8>::recip));
        } else if constexpr (!Complement) {
            return Frame::loadGroup(p, g);
        } else if constexpr (std::is_same_v<T, float>) {
            return _mm_sub_ps(_mm_set1_ps(1.0f), _mm_loadu_ps(p + 4 * g));
        } else {
            const __m128i x = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 4 * g));
            const __m128i c = _mm_xor_si128(x, _mm_cmpeq_epi32(z, z));
            return _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(c, z)), _mm_set1_ps(Rules::Limits<u16>::recip));
        }
    }
};

// All ones in byte k where element k of the 16 integers at p is 0.
template <class T> inline __m128i zeroBytes(const T* p)
{
    const __m128i z = _mm_setzero_si128();
    if constexpr (std::is_same_v<T, u8>)
        return _mm_cmpeq_epi8(Frame::loadRaw(p), z);
    else
        return _mm_packs_epi16(_mm_cmpeq_epi16(Frame::loadRaw(p), z), _mm_cmpeq_epi16(Frame::loadRaw(p + 8), z));
}

// A byte mask of 16 elements reshaped to the lanes of D.
template <class D> inline Lanes<D> bytesMaskFor(__m128i k)
{
    if constexpr (std::is_same_v<D, u8>) {
        return {{k}};
    } else {
        const __m128i lo = _mm_unpacklo_epi8(k, k), hi = _mm_unpackhi_epi8(k, k);
        if constexpr (std::is_same_v<D, u16>)
            return {{lo, hi}};
        else
            return {{_mm_unpacklo_epi16(lo, lo), _mm_unpackhi_epi16(lo, lo), _mm_unpacklo_epi16(hi, hi),
                     _mm_unpackhi_epi16(hi, hi)}};
    }
}

// Frame::scaledInt<D> of one group with only the limit the packs that follow
// do not give. 8-bit: min(full, x) (a NaN stays and converts to the
// integer indefinite, which the signed packs saturate to 0, as they do
// every negative value). 16-bit: max(x, 0) (a NaN gives 0); beyond full,
// and the indefinite of 2^31 and more, the biased pack saturates to full.
// Bounded: x is at most 1 and never NaN, so 8-bit needs no limit at all.
template <class D, bool Bounded> inline __m128i roundedGroup(__m128 x)
{
    const __m128 full = _mm_set1_ps(float(Rules::Limits<D>::max));
    const __m128 v = _mm_mul_ps(x, full);
    if constexpr (std::is_same_v<D, u8>)
        return _mm_cvtps_epi32(Bounded ? v : _mm_min_ps(full, v));
    else
        return _mm_cvtps_epi32(_mm_max_ps(v, _mm_setzero_ps()));
}

// Where both alphas are integers and the opacity lies in 0..1 with every
// nonzero layer alpha giving a normal as, ar is 0 exactly where ab and the
// layer alpha both are (for as and ab in 0..1, not both 0, as + ab rounds
// above as * ab): the step tests the stored integers (RawKept) and forms
// the alphas group by group, without holding all four groups' unions.
template <class B, class L> inline bool rawKeptApplies(float o)
{
    return !Rules::isFloat<B> && !Rules::isFloat<L> && o <= 1.0f &&
           Rules::normalise(L(1)) * o >= std::numeric_limits<float>::min();
}

// A mode may add composeBounded (same arguments), equal to compose where
// colours and alphas lie in 0..1 and every nonzero layer alpha gives a
// nonzero as: integer samples with RawKept.
template <class M, class = void> struct HasBounded : std::false_type {};
template <class M> struct HasBounded<M, std::void_t<decltype(&M::composeBounded)>> : std::true_type {};

template <class Mode, class D, class B, class C, class L, bool Complement, bool RawKept> struct Step {
    __m128 opacity;

    // The backdrop in D before the flag's complement of the result.
    static inline Lanes<D> passThrough(const B* b)
    {
        const Lanes<B> raw = Frame::loadLanes(b);
        return converted<D>(Complement ? complemented(raw) : raw);
    }

    // One group to the end of its ratio: the quotient co / ar where co < ar,
    // else 1, formed in every lane (a branch per group cost more than the
    // division it saved); a float result adds 0 so a zero is +0. With
    // RawKept, ar is 0 (lanes that take the backdrop) or positive and
    // finite, so that is min(co / ar, 1): co >= ar > 0 rounds the quotient
    // to 1 or more, and a NaN quotient gives minps's second operand, 1.
    static inline __m128 ratio(__m128 co, __m128 ar)
    {
        const __m128 one = _mm_set1_ps(1.0f);
        __m128 q;
        if constexpr (RawKept) {
            q = _mm_min_ps(_mm_div_ps(co, ar), one);
        } else {
            const __m128 below = _mm_cmplt_ps(co, ar);
            q = _mm_or_ps(_mm_and_ps(below, _mm_div_ps(co, ar)), _mm_andnot_ps(below, one));
        }
        if constexpr (std::is_same_v<D, float>)
            q = _mm_add_ps(q, _mm_setzero_ps());
        return q;
    }

    // Each group is loaded, composed and rounded on its own, so the step
    // holds few registers. Always inlined into the walk: at -O2 a mode
    // whose lanes cost a few more operations (plus) was left a call per
    // step, a quarter slower than its neighbours.
    template <bool Stream>
    [[gnu::always_inline]] inline void step(D* r, const B* b, const B* ab, const C* s, const L* la) const
    {
        // Lanes whose union is 0 take the backdrop: in the float domain
        // before rounding where D or B is float (the converted backdrop is
        // the working colour rounded as a result), else as integers after.
        constexpr bool floatKeep = std::is_same_v<D, float> || std::is_same_v<B, float>;
        const __m128 zero = _mm_setzero_ps();
        __m128 ar[4], as[4], abn[4];
        __m128i keptBytes = _mm_setzero_si128();
        bool any;
        if constexpr (RawKept) {
            keptBytes = _mm_and_si128(zeroBytes(ab), zeroBytes(la));
            const int bits = _mm_movemask_epi8(keptBytes);
            if (bits == 0xFFFF) {
                Frame::store<Stream>(r, Complement ? complemented(passThrough(b)) : passThrough(b));
                return;
            }
            any = bits != 0;
        } else {
            Quad kept;
            #pragma GCC unroll 4
            for (int g = 0; g < 4; ++g) {
                as[g] = _mm_mul_ps(Frame::loadGroup(la, g), opacity);
                abn[g] = Frame::loadGroup(ab, g);
                ar[g] = _mm_sub_ps(_mm_add_ps(as[g], abn[g]), _mm_mul_ps(as[g], abn[g]));
                kept.g[g] = _mm_cmpeq_ps(ar[g], zero);
            }
            // One byte per element: the packs keep all ones and zero.
            keptBytes = Frame::maskFor<u8>(kept).v[0];
            const int bits = _mm_movemask_epi8(keptBytes);
            if (bits == 0xFFFF) {
                Frame::store<Stream>(r, Complement ? complemented(passThrough(b)) : passThrough(b));
                return;
            }
            any = bits != 0;
        }
        const Groups<Complement, B> bg(b);
        const Groups<Complement, C> sg(s);
        const Groups<false, L> lg(la);
        const Groups<false, B> ag(ab);
        __m128 f[4];
        __m128i n[4];
        #pragma GCC unroll 4
        for (int g = 0; g < 4; ++g) {
            if constexpr (RawKept) {
                as[g] = _mm_mul_ps(lg.group(g), opacity);
                abn[g] = ag.group(g);
                ar[g] = _mm_sub_ps(_mm_add_ps(as[g], abn[g]), _mm_mul_ps(as[g], abn[g]));
            }
            const __m128 bq = bg.group(g), sq = sg.group(g);
            const __m128 p = _mm_mul_ps(as[g], abn[g]);
            __m128 co;
            if constexpr (RawKept && !Rules::isFloat<C> && HasBounded<Mode>::value)
                co = Mode::composeBounded(bq, sq, abn[g], as[g], p);
            else
                co = Mode::compose(bq, sq, abn[g], as[g], p);
            __m128 q = ratio(co, ar[g]);
            if constexpr (floatKeep) {
                if (any) {
                    const __m128 kept = _mm_cmpeq_ps(ar[g], zero);
                    q = _mm_or_ps(_mm_and_ps(kept, bq), _mm_andnot_ps(kept, q));
                }
            }
            if constexpr (std::is_same_v<D, float>)
                f[g] = q;
            else
                n[g] = roundedGroup<D, RawKept && !floatKeep>(q);
        }
        Lanes<D> res;
        if constexpr (std::is_same_v<D, u8>) {
            res.v[0] = _mm_packus_epi16(_mm_packs_epi32(n[0], n[1]), _mm_packs_epi32(n[2], n[3]));
        } else if constexpr (std::is_same_v<D, u16>) {
            res.v[0] = Frame::packWords(n[0], n[1]);
            res.v[1] = Frame::packWords(n[2], n[3]);
        } else {
            #pragma GCC unroll 4
            for (int g = 0; g < 4; ++g)
                res.v[g] = _mm_castps_si128(f[g]);
        }
        if constexpr (!floatKeep) {
            if (any) {
                res = Frame::select(bytesMaskFor<D>(keptBytes), passThrough(b), res);
            }
        }
        if constexpr (Complement)
            res = complemented(res);
        Frame::store<Stream>(r, res);
    }
};

template <std::size_t k> using ElementOf = std::tuple_element_t<k, std::tuple<u8, u16, float>>;

template <class Mode, class D, class B, class C, class L>
void erasedKernel(const BlockSize* size, int step, float opacity, int complement, void* r, const void* b,
                  const void* ab, const void* s, const void* la)
{
    BlendModeKernel<Mode>::kernel(size, step, opacity, complement, static_cast<D*>(r), static_cast<const B*>(b),
                                  static_cast<const B*>(ab), static_cast<const C*>(s), static_cast<const L*>(la));
}

template <class Mode, class D, class B, class C, class L>
void erasedPlain(const BlockSize* size, int step, float opacity, int complement, void* r, const void* b,
                 const void* ab, const void* s, const void* la)
{
    Mode::template plain<D, B, C, L>(size->width, size->height, step, opacity, (complement & 0xFF) != 0,
                                     static_cast<D*>(r), static_cast<const B*>(b), static_cast<const B*>(ab),
                                     static_cast<const C*>(s), static_cast<const L*>(la));
}

template <class Mode, class D, std::size_t J> constexpr BlendModeMember memberAt()
{
    using B = ElementOf<J / 9>;
    using C = ElementOf<J / 3 % 3>;
    using L = ElementOf<J % 3>;
    return {&erasedKernel<Mode, D, B, C, L>, &erasedPlain<Mode, D, B, C, L>};
}

template <class Mode, class D, std::size_t... J>
constexpr std::array<BlendModeMember, 27> membersOf(std::index_sequence<J...>)
{
    return {{memberAt<Mode, D, J>()...}};
}

} // namespace BlendModeDetail

template <class Mode>
template <class D, class B, class C, class L>
void BlendModeKernel<Mode>::kernel(const BlockSize* size, int step, float opacity, int complement, D* result,
                                   const B* backdrop, const B* backdropAlpha, const C* layer, const L* layerAlpha)
{
    using namespace BlendModeDetail;
    if (avx2Available()) {
        Wide::separable<typename Mode::Term>(size->width, size->height, opacity, (complement & 0xFF) != 0, result,
                                             backdrop, backdropAlpha, layer, layerAlpha);
        return;
    }
    const __m128 o = _mm_set1_ps(opacity);
    const bool flag = (complement & 0xFF) != 0;
    const auto go = [&](auto fn) {
        Frame::run(size->width, size->height, step, fn, result, backdrop, backdropAlpha, layer, layerAlpha);
    };
    if constexpr (!Rules::isFloat<B> && !Rules::isFloat<L>) {
        if (rawKeptApplies<B, L>(opacity)) {
            if (flag)
                go(Step<Mode, D, B, C, L, true, true>{o});
            else
                go(Step<Mode, D, B, C, L, false, true>{o});
            return;
        }
    }
    if (flag)
        go(Step<Mode, D, B, C, L, true, false>{o});
    else
        go(Step<Mode, D, B, C, L, false, false>{o});
}

template <class Mode, class D> BlendModeMember blendModeMember(int j)
{
    static constexpr std::array<BlendModeMember, 27> table =
        BlendModeDetail::membersOf<Mode, D>(std::make_index_sequence<27>{});
    return j >= 0 && j < 27 ? table[std::size_t(j)] : BlendModeMember{};
}

// A mode's 27 kernels with result D, and its part of the member table.
#define ORVIK_BLEND_MODE_KERNEL(M, D, B, C, L)                                                                   \
    template void BlendModeKernel<M>::kernel<D, B, C, L>(const BlockSize*, int, float, int, D*, const B*,        \
                                                         const B*, const C*, const L*);
#define ORVIK_BLEND_MODE_3(M, D, B, C)                                                                           \
    ORVIK_BLEND_MODE_KERNEL(M, D, B, C, Rules::u8)                                                               \
    ORVIK_BLEND_MODE_KERNEL(M, D, B, C, Rules::u16) ORVIK_BLEND_MODE_KERNEL(M, D, B, C, float)
#define ORVIK_BLEND_MODE_2(M, D, B)                                                                              \
    ORVIK_BLEND_MODE_3(M, D, B, Rules::u8) ORVIK_BLEND_MODE_3(M, D, B, Rules::u16) ORVIK_BLEND_MODE_3(M, D, B, float)
#define ORVIK_BLEND_MODE_RESULT(M, D)                                                                            \
    ORVIK_BLEND_MODE_2(M, D, Rules::u8) ORVIK_BLEND_MODE_2(M, D, Rules::u16) ORVIK_BLEND_MODE_2(M, D, float)      \
    template BlendModeMember blendModeMember<M, D>(int);

} // namespace Orvik::DataStorage::Simd
