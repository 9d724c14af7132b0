#pragma once
// Private to OverKernels*.cpp: the SSE2 source-over step, with the layer
// alpha as stored (full opacity), times the opacity, or one alpha for the
// whole block (the layer alpha plane then never read). The quotient is
// taken only in a group where some lane has co < ar; a step whose 16 result
// alphas are all 0 copies the backdrop without reading the layer colour.

#include "processing/simd/KernelFrame.h"

namespace Orvik::DataStorage::Simd {

namespace OverDetail {

enum class LayerAlpha { Full, Scaled, Uniform };

template <class D, class B, class C, class L, LayerAlpha Kind> struct OverFn {
    __m128 opacity; // the uniform alpha itself for Uniform

    // The effective layer alpha and the backdrop alpha of group g.
    inline void alphas(const B* ab, const L* la, int g, __m128& as, __m128& abn) const
    {
        if constexpr (Kind == LayerAlpha::Uniform) {
            as = opacity;
        } else {
            as = Frame::loadGroup(la, g);
            if constexpr (Kind == LayerAlpha::Scaled)
                as = _mm_mul_ps(as, opacity);
        }
        abn = Frame::loadGroup(ab, g);
    }

    // Group by group, so a step never holds more than a few groups: first
    // the result alphas and the lanes that keep the backdrop, then the colours.
    template <bool Stream> void step(D* r, const B* b, const B* ab, const C* s, const L* la = nullptr) const
    {
        const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
        Frame::Quad kept;
        __m128 all = _mm_cmpeq_ps(zero, zero), any = zero;
#pragma GCC unroll 4
        for (int g = 0; g < 4; ++g) {
            __m128 as, abn;
            alphas(ab, la, g, as, abn);
            const __m128 ar = _mm_sub_ps(_mm_add_ps(as, abn), _mm_mul_ps(as, abn));
            kept.g[g] = _mm_cmpeq_ps(ar, zero);
            all = _mm_and_ps(all, kept.g[g]);
            any = _mm_or_ps(any, kept.g[g]);
        }
        if (_mm_movemask_ps(all) == 15) {
            Frame::store<Stream>(r, Frame::convertElements<D>(b, Frame::loadUnit(b)));
            return;
        }
        Frame::Quad q;
#pragma GCC unroll 4
        for (int g = 0; g < 4; ++g) {
            __m128 as, abn;
            alphas(ab, la, g, as, abn);
            const __m128 ar = _mm_sub_ps(_mm_add_ps(as, abn), _mm_mul_ps(as, abn));
            const __m128 bn = Frame::loadGroup(b, g), sn = Frame::loadGroup(s, g);
            const __m128 co = _mm_add_ps(_mm_mul_ps(_mm_mul_ps(bn, abn), _mm_sub_ps(one, as)), _mm_mul_ps(sn, as));
            // Not below ar: exactly 1.0, so rounding never lifts a colour past full scale.
            const __m128 full = _mm_cmpge_ps(co, ar);
            if (_mm_movemask_ps(full) == 15)
                q.g[g] = one;
            else
                q.g[g] = _mm_or_ps(_mm_and_ps(full, one), _mm_andnot_ps(full, _mm_div_ps(co, ar)));
        }
        Frame::Lanes<D> res = Frame::narrow<D>(q);
        if (_mm_movemask_ps(any))
            res = Frame::select(Frame::maskFor<D>(kept), Frame::convertElements<D>(b, Frame::loadUnit(b)), res);
        Frame::store<Stream>(r, res);
    }
};

} // namespace OverDetail

template <class D, class B, class C, class L>
void blendOverFullKernel(int width, int height, int step, D* dst, const B* b, const B* ab, const C* s,
                         const L* la)
{
    Frame::run(width, height, step, OverDetail::OverFn<D, B, C, L, OverDetail::LayerAlpha::Full>{_mm_setzero_ps()}, dst, b, ab, s, la);
}

template <class D, class B, class C, class L>
void blendOverKernel(int width, int height, int step, float opacity, D* dst, const B* b, const B* ab,
                     const C* s, const L* la)
{
    Frame::run(width, height, step, OverDetail::OverFn<D, B, C, L, OverDetail::LayerAlpha::Scaled>{_mm_set1_ps(opacity)},
               dst, b, ab, s, la);
}

template <class D, class B, class C>
void blendOverUniformKernel(int width, int height, int step, float alpha, D* dst, const B* b, const B* ab,
                            const C* s, const void* la)
{
    const OverDetail::OverFn<D, B, C, Rules::u8, OverDetail::LayerAlpha::Uniform> fn{_mm_set1_ps(alpha)};
    // The layer alpha plane is never read, but its pointer takes part in the
    // alignment test like the others.
    if (Frame::aligned16(la))
        Frame::run(width, height, step, fn, dst, b, ab, s);
    else
        Frame::walk<false>(width, height, step, fn, dst, b, ab, s);
}

#define ORVIK_OVER_FULL_3(D, B, C)                                                                             \
    template void blendOverFullKernel<D, B, C, Rules::u8>(int, int, int, D*, const B*, const B*, const C*,     \
                                                          const Rules::u8*);                                   \
    template void blendOverFullKernel<D, B, C, Rules::u16>(int, int, int, D*, const B*, const B*, const C*,    \
                                                           const Rules::u16*);                                 \
    template void blendOverFullKernel<D, B, C, float>(int, int, int, D*, const B*, const B*, const C*,         \
                                                      const float*);
#define ORVIK_OVER_3(D, B, C)                                                                                  \
    template void blendOverKernel<D, B, C, Rules::u8>(int, int, int, float, D*, const B*, const B*, const C*,  \
                                                      const Rules::u8*);                                       \
    template void blendOverKernel<D, B, C, Rules::u16>(int, int, int, float, D*, const B*, const B*,           \
                                                       const C*, const Rules::u16*);                           \
    template void blendOverKernel<D, B, C, float>(int, int, int, float, D*, const B*, const B*, const C*,      \
                                                  const float*);
#define ORVIK_OVER_UNIFORM(D, B, C)                                                                            \
    template void blendOverUniformKernel<D, B, C>(int, int, int, float, D*, const B*, const B*, const C*,      \
                                                  const void*);
#define ORVIK_OVER_ALL(M, D)                                                                                   \
    M(D, Rules::u8, Rules::u8) M(D, Rules::u8, Rules::u16) M(D, Rules::u8, float)                              \
    M(D, Rules::u16, Rules::u8) M(D, Rules::u16, Rules::u16) M(D, Rules::u16, float)                           \
    M(D, float, Rules::u8) M(D, float, Rules::u16) M(D, float, float)

} // namespace Orvik::DataStorage::Simd
