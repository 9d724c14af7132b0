#pragma once
// Private to BlendModeColorDodge*.cpp: colour dodge's lanes, the vector
// grouping of Rules::ColorDodgeTerm. With Bp = b·ab and S = s·as: where Bp
// is 0 the term is (1 - ab)·S alone; where S < as the overlap is P times
// b / (1 - s) capped at 1 (a NaN quotient gives 1); elsewhere P itself.
// The rule's + 0 steps, which only turn a zero co positive, are left out:
// co is only compared and divided by ar here, and the step adds 0 to a
// float ratio, so the sign of a zero co never reaches a result. Every
// lane forms every case (tests per group for skipping them cost more than
// they saved); lanes that divide by zero and drop the quotient rely on
// masked exceptions.

#include "processing/simd/BlendModeKernelBody.h"
#include "processing/simd/SeparableKernels.h"

namespace Orvik::DataStorage::Simd {

struct ColorDodgeLanes {
    using Term = Rules::ColorDodgeTerm;

    static inline __m128 compose(__m128 b, __m128 s, __m128 ab, __m128 as, __m128 p)
    {
        const __m128 one = _mm_set1_ps(1.0f);
        const __m128 r = _mm_mul_ps(b, ab), q = _mm_mul_ps(s, as);
        const __m128 x = _mm_mul_ps(_mm_sub_ps(one, ab), q);
        const __m128 mix = _mm_add_ps(x, _mm_mul_ps(_mm_sub_ps(one, as), r));
        const __m128 m = _mm_min_ps(_mm_div_ps(b, _mm_sub_ps(one, s)), one);
        const __m128 below = _mm_cmplt_ps(q, as);
        const __m128 covered =
            _mm_add_ps(mix, _mm_or_ps(_mm_and_ps(below, _mm_mul_ps(m, p)), _mm_andnot_ps(below, p)));
        const __m128 bare = _mm_cmpeq_ps(r, _mm_setzero_ps());
        return _mm_or_ps(_mm_and_ps(bare, x), _mm_andnot_ps(bare, covered));
    }

    // Colours and alphas in 0..1 with every nonzero layer alpha a nonzero
    // as (integer samples): no product is -0, so the + 0 steps go; and
    // where S < as fails, s is 1 (m is 1) or as is 0 (p is 0), so the
    // dodged sum equals P's and needs no selection.
    static inline __m128 composeBounded(__m128 b, __m128 s, __m128 ab, __m128 as, __m128 p)
    {
        const __m128 one = _mm_set1_ps(1.0f);
        const __m128 r = _mm_mul_ps(b, ab), x = _mm_mul_ps(_mm_sub_ps(one, ab), _mm_mul_ps(s, as));
        const __m128 mix = _mm_add_ps(x, _mm_mul_ps(_mm_sub_ps(one, as), r));
        const __m128 m = _mm_min_ps(_mm_div_ps(b, _mm_sub_ps(one, s)), one);
        const __m128 dodged = _mm_add_ps(mix, _mm_mul_ps(m, p));
        const __m128 bare = _mm_cmpeq_ps(r, _mm_setzero_ps());
        return _mm_or_ps(_mm_and_ps(bare, x), _mm_andnot_ps(bare, dodged));
    }

    template <class D, class B, class C, class L>
    static void plain(int width, int height, int step, float opacity, bool complement, D* r, const B* b,
                      const B* ab, const C* s, const L* la)
    {
        Plain::colorDodge(width, height, step, opacity, complement, r, b, ab, s, la);
    }
};

} // namespace Orvik::DataStorage::Simd
