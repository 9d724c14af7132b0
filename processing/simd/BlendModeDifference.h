#pragma once
// Private to BlendModeDifference*.cpp: difference's lanes, the vector
// grouping of Rules::DifferenceTerm: (S + Bp) - 2m with S = s·as, Bp = b·ab
// and m the smaller cross product, Bp·as where it is below S·ab, else S·ab
// (a tie or a NaN included, as minps picks its second operand). The
// doubling is an addition, exact as the product by 2 would be.

#include "processing/simd/BlendModeKernelBody.h"
#include "processing/simd/SeparableKernels.h"

namespace Orvik::DataStorage::Simd {

struct DifferenceLanes {
    using Term = Rules::DifferenceTerm;

    static inline __m128 compose(__m128 b, __m128 s, __m128 ab, __m128 as, __m128)
    {
        const __m128 sas = _mm_mul_ps(s, as), bab = _mm_mul_ps(b, ab);
        const __m128 m = _mm_min_ps(_mm_mul_ps(bab, as), _mm_mul_ps(sas, ab));
        return _mm_sub_ps(_mm_add_ps(sas, bab), _mm_add_ps(m, m));
    }

    template <class D, class B, class C, class L>
    static void plain(int width, int height, int step, float opacity, bool complement, D* r, const B* b,
                      const B* ab, const C* s, const L* la)
    {
        Plain::difference(width, height, step, opacity, complement, r, b, ab, s, la);
    }
};

} // namespace Orvik::DataStorage::Simd
