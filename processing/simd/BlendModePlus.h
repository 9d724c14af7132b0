#pragma once
// Private to BlendModePlus*.cpp: plus's lanes, the vector grouping of
// Rules::PlusTerm: ((1 - ab)·S + (1 - as)·Bp) + (m·ab)·as with S = s·as,
// Bp = b·ab and m = b + s where that is below 1, else 1 (a NaN sum too, as
// minps gives its second operand). Nothing limits m below: only float
// colours outside 0..1 make it negative, and they compose as they are.

#include "processing/simd/BlendModeKernelBody.h"
#include "processing/simd/SeparableKernels.h"

namespace Orvik::DataStorage::Simd {

struct PlusLanes {
    using Term = Rules::PlusTerm;

    static inline __m128 compose(__m128 b, __m128 s, __m128 ab, __m128 as, __m128)
    {
        const __m128 one = _mm_set1_ps(1.0f);
        const __m128 sas = _mm_mul_ps(s, as), bab = _mm_mul_ps(b, ab);
        const __m128 single = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(one, ab), sas), _mm_mul_ps(_mm_sub_ps(one, as), bab));
        const __m128 m = _mm_min_ps(_mm_add_ps(b, s), one);
        return _mm_add_ps(single, _mm_mul_ps(_mm_mul_ps(m, ab), as));
    }

    template <class D, class B, class C, class L>
    static void plain(int width, int height, int step, float opacity, bool complement, D* r, const B* b,
                      const B* ab, const C* s, const L* la)
    {
        Plain::plus(width, height, step, opacity, complement, r, b, ab, s, la);
    }
};

} // namespace Orvik::DataStorage::Simd
