#pragma once
// Private to BlendModeDivide*.cpp: divide's lanes, the vector grouping of
// Rules::DivideTerm: ((1 - ab)·S + (1 - as)·Bp) + (q·ab)·as with S = s·as,
// Bp = b·ab and q = b / s where b < s, else exactly 1. The quotient is
// formed in every lane and dropped by the selection, so lanes dividing by
// zero rely on masked exceptions. A NaN b or s selects 1 here where the
// scalar rule keeps the quotient; either way co is a NaN.

#include "processing/simd/BlendModeKernelBody.h"
#include "processing/simd/SeparableKernels.h"

namespace Orvik::DataStorage::Simd {

struct DivideLanes {
    using Term = Rules::DivideTerm;

    static inline __m128 compose(__m128 b, __m128 s, __m128 ab, __m128 as, __m128)
    {
        const __m128 one = _mm_set1_ps(1.0f);
        const __m128 below = _mm_cmplt_ps(b, s);
        const __m128 q = _mm_or_ps(_mm_and_ps(below, _mm_div_ps(b, s)), _mm_andnot_ps(below, one));
        const __m128 sas = _mm_mul_ps(s, as), bab = _mm_mul_ps(b, ab);
        const __m128 single = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(one, ab), sas), _mm_mul_ps(_mm_sub_ps(one, as), bab));
        return _mm_add_ps(single, _mm_mul_ps(_mm_mul_ps(q, ab), as));
    }

    // Colours in 0..1 (integer samples): b >= s gives a quotient of 1 or
    // more (0 / 0 a NaN), so q is min(b / s, 1), minps answering 1 for a NaN.
    static inline __m128 composeBounded(__m128 b, __m128 s, __m128 ab, __m128 as, __m128)
    {
        const __m128 one = _mm_set1_ps(1.0f);
        const __m128 q = _mm_min_ps(_mm_div_ps(b, s), one);
        const __m128 sas = _mm_mul_ps(s, as), bab = _mm_mul_ps(b, ab);
        const __m128 single = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(one, ab), sas), _mm_mul_ps(_mm_sub_ps(one, as), bab));
        return _mm_add_ps(single, _mm_mul_ps(_mm_mul_ps(q, ab), as));
    }

    template <class D, class B, class C, class L>
    static void plain(int width, int height, int step, float opacity, bool complement, D* r, const B* b,
                      const B* ab, const C* s, const L* la)
    {
        Plain::divide(width, height, step, opacity, complement, r, b, ab, s, la);
    }
};

} // namespace Orvik::DataStorage::Simd
