#pragma once
// Private to WideBlend<Mode>.cpp: the body of Wide::separable. Only these
// functions carry the AVX2 target (by attribute), so no inline code of a
// shared header is built for AVX2 outside them; the rules they inline are
// the portable form's, and AVX2 alone brings no fused multiply-add.

#include "processing/simd/SeparableRules.h"
#include "processing/simd/WideBlendKernels.h"

#include <cmath>
#include <cstring>

namespace Orvik::DataStorage::Simd::Wide {

namespace Detail {

using Rules::u16;
using Rules::u8;

template <class Term, bool Complement, class D, class B, class C, class L>
__attribute__((target("avx2"), noinline)) inline void group(float o, D* dst, const B* b, const B* ab, const C* s, const L* la)
{
    constexpr int kGroup = 16;
    D out[kGroup];
    int covered = 0;
    if constexpr (!Rules::isFloat<L> && !Rules::isFloat<B>) {
        // Integer alphas: a union is 0 only where both alphas are 0 (or the
        // opacity is), so a set bit sends the group the full way, whose
        // elements give the backdrop where their union is 0; every group
        // the unions would send goes. An opacity of NaN or infinity makes
        // every union NaN.
        unsigned layer = 0, backdrop = 0;
        for (int k = 0; k < kGroup; ++k) {
            layer |= la[k];
            backdrop |= ab[k];
        }
        covered = int(backdrop != 0 || (layer != 0 && o != 0.0f) || !std::isfinite(o));
    } else {
        for (int k = 0; k < kGroup; ++k) {
            const float as = Rules::normalise(la[k]) * o, abn = Rules::normalise(ab[k]);
            covered |= int((as + abn) - as * abn != 0.0f);
        }
    }
    if (covered) {
        for (int k = 0; k < kGroup; ++k)
            out[k] = Rules::separableElement<Term, true, Complement, false, D>(o, b[k], ab[k], s[k], la[k]);
    } else {
        for (int k = 0; k < kGroup; ++k)
            out[k] = Rules::passThrough<D, true, Complement>(b[k]);
    }
    std::memcpy(dst, out, sizeof out);
}

template <class Term, bool Complement, class D, class B, class C, class L>
__attribute__((target("avx2"))) void block(int width, int height, float o, D* dst, const B* b, const B* ab,
                                           const C* s, const L* la)
{
    for (int r = 0; r < height; ++r) {
        long i = long(r) * 64;
        const long e = i + width;
        for (; i + 16 <= e; i += 16)
            group<Term, Complement>(o, dst + i, b + i, ab + i, s + i, la + i);
        for (; i < e; ++i)
            dst[i] = Rules::separableElement<Term, true, Complement, false, D>(o, b[i], ab[i], s[i], la[i]);
    }
}

} // namespace Detail

template <class Term, class D, class B, class C, class L>
void separable(int width, int height, float opacity, bool complement, D* dst, const B* b, const B* ab, const C* s,
               const L* la)
{
    if (complement)
        Detail::block<Term, true>(width, height, opacity, dst, b, ab, s, la);
    else
        Detail::block<Term, false>(width, height, opacity, dst, b, ab, s, la);
}

#define ORVIK_WIDE_4(T, D, B, C)                                                                                 \
    template void separable<T, D, B, C, Rules::u8>(int, int, float, bool, D*, const B*, const B*, const C*,      \
                                                   const Rules::u8*);                                            \
    template void separable<T, D, B, C, Rules::u16>(int, int, float, bool, D*, const B*, const B*, const C*,     \
                                                    const Rules::u16*);                                          \
    template void separable<T, D, B, C, float>(int, int, float, bool, D*, const B*, const B*, const C*,          \
                                               const float*);
#define ORVIK_WIDE_3(T, D, B) ORVIK_WIDE_4(T, D, B, Rules::u8) ORVIK_WIDE_4(T, D, B, Rules::u16) ORVIK_WIDE_4(T, D, B, float)
#define ORVIK_WIDE_2(T, D) ORVIK_WIDE_3(T, D, Rules::u8) ORVIK_WIDE_3(T, D, Rules::u16) ORVIK_WIDE_3(T, D, float)
// A mode's 81 AVX2 forms.
#define ORVIK_WIDE_MODE(T) ORVIK_WIDE_2(T, Rules::u8) ORVIK_WIDE_2(T, Rules::u16) ORVIK_WIDE_2(T, float)

} // namespace Orvik::DataStorage::Simd::Wide
