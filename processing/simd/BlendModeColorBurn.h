#pragma once
// Private to BlendModeColorBurn*.cpp: colour burn's lanes, the vector
// grouping of Rules::ColorBurnTerm. Where S = s·as is 0 the term is full
// only for a full backdrop (Bp = b·ab equal to ab): Bp·(1 - as), plus p
// there. Elsewhere (((1 - ab)·S + Bp·(1 - as)) + p) - m·p with m the
// quotient (1 - b) / s where it is below 1, else 1 (NaN included), formed
// in every lane (a test per group for four S of 0 cost more than it saved).

#include "processing/simd/BlendModeKernelBody.h"
#include "processing/simd/SeparableKernels.h"

namespace Orvik::DataStorage::Simd {

struct ColorBurnLanes {
    using Term = Rules::ColorBurnTerm;

    static inline __m128 compose(__m128 b, __m128 s, __m128 ab, __m128 as, __m128 p)
    {
        const __m128 one = _mm_set1_ps(1.0f), zero = _mm_setzero_ps();
        const __m128 sb = _mm_mul_ps(b, ab), ss = _mm_mul_ps(s, as);
        const __m128 t = _mm_mul_ps(sb, _mm_sub_ps(one, as));
        const __m128 fullBackdrop = _mm_cmpeq_ps(sb, ab);
        // t + p or t + 0: adding 0 only turns a -0 positive, and the sign of
        // a zero co never reaches a result (the ratio adds 0 to a float).
        const __m128 none = _mm_add_ps(t, _mm_and_ps(fullBackdrop, p));
        const __m128 bare = _mm_cmpeq_ps(ss, zero);
        const __m128 m = _mm_min_ps(_mm_div_ps(_mm_sub_ps(one, b), s), one);
        const __m128 burnt =
            _mm_sub_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_sub_ps(one, ab), ss), t), p), _mm_mul_ps(m, p));
        return _mm_or_ps(_mm_and_ps(bare, none), _mm_andnot_ps(bare, burnt));
    }

    template <class D, class B, class C, class L>
    static void plain(int width, int height, int step, float opacity, bool complement, D* r, const B* b,
                      const B* ab, const C* s, const L* la)
    {
        Plain::colorBurn(width, height, step, opacity, complement, r, b, ab, s, la);
    }
};

} // namespace Orvik::DataStorage::Simd
