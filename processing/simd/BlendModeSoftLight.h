#pragma once
// Private to BlendModeSoftLight*.cpp: soft light's lanes, the vector grouping
// of Rules::SoftLightTerm. With Bp = b·ab, S = s·as and k = (2S - as)·ab the
// overlap term is Bp·as + t, t from one of three arms chosen per lane by
// masks: k·b·(1 - b) where 2S < as, the cubic ((16b + 4)(b - 1) + 7)·k·b
// where 4·Bp < ab, else k·(√b - b). The root of a negative b is a NaN, as
// the portable form gives. A group with no lane in an arm skips that arm.

#include "processing/simd/BlendModeKernelBody.h"
#include "processing/simd/LightKernels.h"

namespace Orvik::DataStorage::Simd {

struct SoftLightLanes {
    using Term = Rules::SoftLightTerm;

    static inline __m128 compose(__m128 b, __m128 s, __m128 ab, __m128 as, __m128)
    {
        const __m128 one = _mm_set1_ps(1.0f);
        const __m128 dca = _mm_mul_ps(b, ab), sca = _mm_mul_ps(s, as);
        const __m128 two = _mm_add_ps(sca, sca);
        const __m128 k = _mm_mul_ps(_mm_sub_ps(two, as), ab);
        const __m128 kb = _mm_mul_ps(k, b);
        const __m128 linear = _mm_cmplt_ps(two, as);
        __m128 t = _mm_mul_ps(kb, _mm_sub_ps(one, b));
        if (_mm_movemask_ps(linear) != 15) {
            const __m128 cubic = _mm_andnot_ps(linear, _mm_cmplt_ps(_mm_mul_ps(dca, _mm_set1_ps(4.0f)), ab));
            const __m128 rooted = _mm_andnot_ps(_mm_or_ps(linear, cubic), _mm_cmpeq_ps(one, one));
            if (_mm_movemask_ps(cubic)) {
                const __m128 poly =
                    _mm_add_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(b, _mm_set1_ps(16.0f)), _mm_set1_ps(4.0f)),
                                          _mm_sub_ps(b, one)),
                               _mm_set1_ps(7.0f));
                t = _mm_or_ps(_mm_and_ps(cubic, _mm_mul_ps(poly, kb)), _mm_andnot_ps(cubic, t));
            }
            if (_mm_movemask_ps(rooted)) {
                const __m128 third = _mm_mul_ps(k, _mm_sub_ps(_mm_sqrt_ps(b), b));
                t = _mm_or_ps(_mm_and_ps(rooted, third), _mm_andnot_ps(rooted, t));
            }
        }
        const __m128 single =
            _mm_add_ps(_mm_mul_ps(_mm_sub_ps(one, ab), sca), _mm_mul_ps(_mm_sub_ps(one, as), dca));
        return _mm_add_ps(single, _mm_add_ps(_mm_mul_ps(dca, as), t));
    }

    template <class D, class B, class C, class L>
    static void plain(int width, int height, int step, float opacity, bool complement, D* r, const B* b,
                      const B* ab, const C* s, const L* la)
    {
        Plain::softLight(width, height, step, opacity, complement, r, b, ab, s, la);
    }
};

} // namespace Orvik::DataStorage::Simd
