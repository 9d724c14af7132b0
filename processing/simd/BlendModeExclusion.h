#pragma once
// Private to BlendModeExclusion*.cpp: exclusion's lanes, the vector grouping
// of Rules::ExclusionTerm: ((Bp·as + S·ab) - (S + S)·Bp) + ((1 - ab)·S +
// (1 - as)·Bp) with S = s·as and Bp = b·ab. The blend term comes first and
// the two single covers are summed on their own; adding the four terms
// left to right changes about one input in ten.

#include "processing/simd/BlendModeKernelBody.h"
#include "processing/simd/SeparableKernels.h"

namespace Orvik::DataStorage::Simd {

struct ExclusionLanes {
    using Term = Rules::ExclusionTerm;

    static inline __m128 compose(__m128 b, __m128 s, __m128 ab, __m128 as, __m128)
    {
        const __m128 one = _mm_set1_ps(1.0f);
        const __m128 bab = _mm_mul_ps(b, ab), sas = _mm_mul_ps(s, as);
        const __m128 crossed = _mm_add_ps(_mm_mul_ps(bab, as), _mm_mul_ps(sas, ab));
        const __m128 blended = _mm_sub_ps(crossed, _mm_mul_ps(_mm_add_ps(sas, sas), bab));
        const __m128 single = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(one, ab), sas), _mm_mul_ps(_mm_sub_ps(one, as), bab));
        return _mm_add_ps(blended, single);
    }

    template <class D, class B, class C, class L>
    static void plain(int width, int height, int step, float opacity, bool complement, D* r, const B* b,
                      const B* ab, const C* s, const L* la)
    {
        Plain::exclusion(width, height, step, opacity, complement, r, b, ab, s, la);
    }
};

} // namespace Orvik::DataStorage::Simd
