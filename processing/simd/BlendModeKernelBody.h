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
#include <tuple>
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

// The working colours of a step: integers complemented in their own type
// before they are scaled, floats as 1 - x.
template <bool Complement, class T> inline Quad colours(const T* p)
{
    const Lanes<T> raw = Frame::loadLanes(p);
    return unitOf(Complement ? complemented(raw) : raw);
}

template <class Mode, class D, class B, class C, class L, bool Complement> struct Step {
    __m128 opacity;

    // The backdrop in D before the flag's complement of the result.
    static inline Lanes<D> passThrough(const B* b)
    {
        const Lanes<B> raw = Frame::loadLanes(b);
        return converted<D>(Complement ? complemented(raw) : raw);
    }

    // Each input is loaded and widened once; the quotient is formed only in
    // a group where some lane has co < ar. Always inlined into the walk: at
    // -O2 a mode whose lanes cost a few more operations (plus) was left a
    // call per step, a quarter slower than its neighbours.
    template <bool Stream>
    [[gnu::always_inline]] inline void step(D* r, const B* b, const B* ab, const C* s, const L* la) const
    {
        const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
        Quad as = Frame::loadUnit(la), abn = Frame::loadUnit(ab), ar, kept;
        __m128 all = _mm_cmpeq_ps(zero, zero), any = zero;
        #pragma GCC unroll 4
        for (int g = 0; g < 4; ++g) {
            as.g[g] = _mm_mul_ps(as.g[g], opacity);
            ar.g[g] = _mm_sub_ps(_mm_add_ps(as.g[g], abn.g[g]), _mm_mul_ps(as.g[g], abn.g[g]));
            kept.g[g] = _mm_cmpeq_ps(ar.g[g], zero);
            all = _mm_and_ps(all, kept.g[g]);
            any = _mm_or_ps(any, kept.g[g]);
        }
        Lanes<D> res;
        if (_mm_movemask_ps(all) == 15) {
            res = passThrough(b);
        } else {
            const Quad bq = colours<Complement>(b), sq = colours<Complement>(s);
            Quad q;
            #pragma GCC unroll 4
            for (int g = 0; g < 4; ++g) {
                const __m128 p = _mm_mul_ps(as.g[g], abn.g[g]);
                const __m128 co = Mode::compose(bq.g[g], sq.g[g], abn.g[g], as.g[g], p);
                const __m128 below = _mm_cmplt_ps(co, ar.g[g]);
                if (_mm_movemask_ps(below) == 0)
                    q.g[g] = one;
                else
                    q.g[g] = _mm_or_ps(_mm_and_ps(below, _mm_div_ps(co, ar.g[g])), _mm_andnot_ps(below, one));
                // A zero ratio is stored as +0 in a float result.
                if constexpr (std::is_same_v<D, float>)
                    q.g[g] = _mm_add_ps(q.g[g], zero);
            }
            res = Frame::narrow<D>(q);
            if (_mm_movemask_ps(any))
                res = Frame::select(Frame::maskFor<D>(kept), passThrough(b), res);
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
    if (complement & 0xFF)
        Frame::run(size->width, size->height, step, Step<Mode, D, B, C, L, true>{o}, result, backdrop, backdropAlpha,
                   layer, layerAlpha);
    else
        Frame::run(size->width, size->height, step, Step<Mode, D, B, C, L, false>{o}, result, backdrop,
                   backdropAlpha, layer, layerAlpha);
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
