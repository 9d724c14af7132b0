#pragma once
// Private to BlendModeDarken*.cpp: darken's lanes, the vector grouping of
// Rules::DarkenTerm: ((1 - ab)·S + (1 - as)·Bp) + the smaller of Bp·as and
// S·ab, S = s·as, Bp = b·ab. minps(P, Q) keeps P only where P < Q, so a tie
// or a NaN in either takes the layer's product S·ab.

#include "processing/simd/BlendModeKernelBody.h"
#include "processing/simd/SeparableKernels.h"

namespace Orvik::DataStorage::Simd {

struct DarkenLanes {
    using Term = Rules::DarkenTerm;

    static inline __m128 compose(__m128 b, __m128 s, __m128 ab, __m128 as, __m128)
    {
        const __m128 one = _mm_set1_ps(1.0f);
        const __m128 sas = _mm_mul_ps(s, as), bab = _mm_mul_ps(b, ab);
        const __m128 single = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(one, ab), sas), _mm_mul_ps(_mm_sub_ps(one, as), bab));
        return _mm_add_ps(single, _mm_min_ps(_mm_mul_ps(bab, as), _mm_mul_ps(sas, ab)));
    }

    template <class D, class B, class C, class L>
    static void plain(int width, int height, int step, float opacity, bool complement, D* r, const B* b,
                      const B* ab, const C* s, const L* la)
    {
        Plain::darken(width, height, step, opacity, complement, r, b, ab, s, la);
    }
};

} // namespace Orvik::DataStorage::Simd
