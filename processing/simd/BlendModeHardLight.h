#pragma once
// Private to BlendModeHardLight*.cpp and BlendModeOverlay*.cpp: the lanes of
// hard light and overlay, the vector groupings of Rules::HardLightTerm and
// Rules::OverlayTerm. Both add to ((1 - ab)·S + (1 - as)·Bp) the multiply
// side where the test holds (2S < as and (2S)·Bp for hard light, 2Bp < ab
// and (2Bp)·S for overlay; false on a tie or a NaN), else the screen side
// P - 2·((as - S)·(ab - Bp)). A group where every lane takes the multiply
// side skips the screen side.

#include "processing/simd/BlendModeKernelBody.h"
#include "processing/simd/LightKernels.h"

namespace Orvik::DataStorage::Simd {

namespace BlendModeDetail {

// Overlay tests the backdrop where hard light tests the layer.
template <bool TestBackdrop>
inline __m128 lightTerm(__m128 b, __m128 s, __m128 ab, __m128 as, __m128 p)
{
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 sas = _mm_mul_ps(s, as), bab = _mm_mul_ps(b, ab);
    const __m128 single = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(one, ab), sas), _mm_mul_ps(_mm_sub_ps(one, as), bab));
    // The tested side doubled, then the product: not 2·(S·Bp), which rounds
    // otherwise among the subnormals.
    const __m128 twice = TestBackdrop ? _mm_add_ps(bab, bab) : _mm_add_ps(sas, sas);
    __m128 e = _mm_mul_ps(twice, TestBackdrop ? sas : bab);
    const __m128 multiplySide = _mm_cmplt_ps(twice, TestBackdrop ? ab : as);
    if (_mm_movemask_ps(multiplySide) != 15) {
        const __m128 d = _mm_mul_ps(_mm_sub_ps(as, sas), _mm_sub_ps(ab, bab));
        const __m128 screen = _mm_sub_ps(p, _mm_add_ps(d, d));
        e = _mm_or_ps(_mm_and_ps(multiplySide, e), _mm_andnot_ps(multiplySide, screen));
    }
    return _mm_add_ps(single, e);
}

} // namespace BlendModeDetail

struct HardLightLanes {
    using Term = Rules::HardLightTerm;

    static inline __m128 compose(__m128 b, __m128 s, __m128 ab, __m128 as, __m128 p)
    {
        return BlendModeDetail::lightTerm<false>(b, s, ab, as, p);
    }

    template <class D, class B, class C, class L>
    static void plain(int width, int height, int step, float opacity, bool complement, D* r, const B* b,
                      const B* ab, const C* s, const L* la)
    {
        Plain::hardLight(width, height, step, opacity, complement, r, b, ab, s, la);
    }
};

struct OverlayLanes {
    using Term = Rules::OverlayTerm;

    static inline __m128 compose(__m128 b, __m128 s, __m128 ab, __m128 as, __m128 p)
    {
        return BlendModeDetail::lightTerm<true>(b, s, ab, as, p);
    }

    template <class D, class B, class C, class L>
    static void plain(int width, int height, int step, float opacity, bool complement, D* r, const B* b,
                      const B* ab, const C* s, const L* la)
    {
        Plain::overlay(width, height, step, opacity, complement, r, b, ab, s, la);
    }
};

} // namespace Orvik::DataStorage::Simd
