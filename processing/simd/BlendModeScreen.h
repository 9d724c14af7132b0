#pragma once
// Private to BlendModeScreen*.cpp: screen's lanes, the grouping of
// Rules::ScreenTerm: (S + Bp) - S·Bp on the premultiplied colours S = s·as
// and Bp = b·ab. It never forms b + s - bs, 1 - as or 1 - ab: the frame's
// three-term sum rounds otherwise and moves some bytes by one.

#include "processing/simd/BlendModeKernelBody.h"
#include "processing/simd/SeparableKernels.h"

namespace Orvik::DataStorage::Simd {

struct ScreenLanes {
    using Term = Rules::ScreenTerm;

    static inline __m128 compose(__m128 b, __m128 s, __m128 ab, __m128 as, __m128)
    {
        const __m128 sas = _mm_mul_ps(s, as), bab = _mm_mul_ps(b, ab);
        return _mm_sub_ps(_mm_add_ps(sas, bab), _mm_mul_ps(sas, bab));
    }

    template <class D, class B, class C, class L>
    static void plain(int width, int height, int step, float opacity, bool complement, D* r, const B* b,
                      const B* ab, const C* s, const L* la)
    {
        Plain::screen(width, height, step, opacity, complement, r, b, ab, s, la);
    }
};

} // namespace Orvik::DataStorage::Simd
