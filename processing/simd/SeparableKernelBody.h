/*
 * Composites a layer over a backdrop, element by element, one function template per blend mode.
 * Each mode function only names its term; the shared path then turns the runtime complement flag
 * into a template argument and walks the block, handing each index to the element rule, which
 * normalises the samples, applies the term and encodes the result. The macros at the end
 * instantiate the modes for one result type, so a source file needs a single line to emit them. No
 * state is kept between calls.
 */
#pragma once
// The bodies of the separable modes' vector forms, private to the files
// that instantiate them by result type.

#include "processing/simd/SeparableKernels.h"
#include "processing/simd/SeparableRules.h"

namespace Orvik::DataStorage::Simd::Plain {

using Rules::u16;
using Rules::u8;

namespace SeparableDetail {

// Colour and alpha of the backdrop share type B, while s and la have types of their own. Results
// go through a 16-element buffer before they reach dst, which is what lets dst be b itself.
template <class Term, bool Complement, class D, class B, class C, class L>
void block(int width, int height, float o, D* dst, const B* b, const B* ab, const C* s, const L* la)
{
    Rules::forEachInGroups(width, height, dst, [&](long i) {
        // The flags choose the vector path's comparisons and ties-to-even rounding, and keep the
        // product with o, since opacity is not known to be 1 here.
        return Rules::separableElement<Term, true, Complement, false, D>(o, b[i], ab[i], s[i], la[i]);
    });
}

// Tests complement once per block, so each loop is compiled for one setting and has no such branch
// per element.
template <class Term, class D, class B, class C, class L>
void run(int width, int height, float o, bool complement, D* dst, const B* b, const B* ab, const C* s,
         const L* la)
{
    if (complement)
        block<Term, true>(width, height, o, dst, b, ab, s, la);
    else
        block<Term, false>(width, height, o, dst, b, ab, s, la);
}

} // namespace SeparableDetail

// The unnamed int is the caller's step; it goes unread because the walk forms its own groups of
// 16. With full alphas, b = 0.5 and s = 0.8 give 1 - 0.5 / 0.8 = 0.375.
template <class D, class B, class C, class L>
void colorBurn(int width, int height, int, float o, bool complement, D* dst, const B* b, const B* ab, const C* s,
               const L* la)
{
    SeparableDetail::run<Rules::ColorBurnTerm>(width, height, o, complement, dst, b, ab, s, la);
}

template <class D, class B, class C, class L>
void colorDodge(int width, int height, int, float o, bool complement, D* dst, const B* b, const B* ab, const C* s,
                const L* la)
{
    SeparableDetail::run<Rules::ColorDodgeTerm>(width, height, o, complement, dst, b, ab, s, la);
}

// With as = 0.5, ab = 1, b = 0.8 and s = 0.4, the single cover is 0.4 and the smaller product 0.2,
// so the result is 0.6.
template <class D, class B, class C, class L>
void darken(int width, int height, int, float o, bool complement, D* dst, const B* b, const B* ab, const C* s,
            const L* la)
{
    SeparableDetail::run<Rules::DarkenTerm>(width, height, o, complement, dst, b, ab, s, la);
}

template <class D, class B, class C, class L>
void lighten(int width, int height, int, float o, bool complement, D* dst, const B* b, const B* ab, const C* s,
             const L* la)
{
    SeparableDetail::run<Rules::LightenTerm>(width, height, o, complement, dst, b, ab, s, la);
}

template <class D, class B, class C, class L>
void difference(int width, int height, int, float o, bool complement, D* dst, const B* b, const B* ab, const C* s,
                const L* la)
{
    SeparableDetail::run<Rules::DifferenceTerm>(width, height, o, complement, dst, b, ab, s, la);
}

// The backdrop is the dividend: with full alphas, b = 0.2 and s = 0.8 give 0.25, and s = 0 with b
// = 0 gives 1.
template <class D, class B, class C, class L>
void divide(int width, int height, int, float o, bool complement, D* dst, const B* b, const B* ab, const C* s,
            const L* la)
{
    SeparableDetail::run<Rules::DivideTerm>(width, height, o, complement, dst, b, ab, s, la);
}

template <class D, class B, class C, class L>
void exclusion(int width, int height, int, float o, bool complement, D* dst, const B* b, const B* ab, const C* s,
               const L* la)
{
    SeparableDetail::run<Rules::ExclusionTerm>(width, height, o, complement, dst, b, ab, s, la);
}

template <class D, class B, class C, class L>
void multiply(int width, int height, int, float o, bool complement, D* dst, const B* b, const B* ab, const C* s,
              const L* la)
{
    SeparableDetail::run<Rules::MultiplyTerm>(width, height, o, complement, dst, b, ab, s, la);
}

template <class D, class B, class C, class L>
void plus(int width, int height, int, float o, bool complement, D* dst, const B* b, const B* ab, const C* s,
          const L* la)
{
    SeparableDetail::run<Rules::PlusTerm>(width, height, o, complement, dst, b, ab, s, la);
}

template <class D, class B, class C, class L>
void screen(int width, int height, int, float o, bool complement, D* dst, const B* b, const B* ab, const C* s,
            const L* la)
{
    SeparableDetail::run<Rules::ScreenTerm>(width, height, o, complement, dst, b, ab, s, la);
}

// The layer is taken from the backdrop, so swapping b and s changes the result: 0.75 and 0.25 give
// 0.5, the reverse 0.
template <class D, class B, class C, class L>
void subtract(int width, int height, int, float o, bool complement, D* dst, const B* b, const B* ab, const C* s,
              const L* la)
{
    SeparableDetail::run<Rules::SubtractTerm>(width, height, o, complement, dst, b, ab, s, la);
}

// The templates are defined only in this private header, so a mode left out of this list would
// compile for callers but fail to link.
#define ORVIK_SEPARABLE_4(D, B, C, L)                                                                          \
    template void colorBurn<D, B, C, L>(int, int, int, float, bool, D*, const B*, const B*, const C*, const L*);  \
    template void colorDodge<D, B, C, L>(int, int, int, float, bool, D*, const B*, const B*, const C*, const L*); \
    template void darken<D, B, C, L>(int, int, int, float, bool, D*, const B*, const B*, const C*, const L*);     \
    template void difference<D, B, C, L>(int, int, int, float, bool, D*, const B*, const B*, const C*, const L*); \
    template void divide<D, B, C, L>(int, int, int, float, bool, D*, const B*, const B*, const C*, const L*);     \
    template void exclusion<D, B, C, L>(int, int, int, float, bool, D*, const B*, const B*, const C*, const L*);  \
    template void lighten<D, B, C, L>(int, int, int, float, bool, D*, const B*, const B*, const C*, const L*);    \
    template void multiply<D, B, C, L>(int, int, int, float, bool, D*, const B*, const B*, const C*, const L*);   \
    template void plus<D, B, C, L>(int, int, int, float, bool, D*, const B*, const B*, const C*, const L*);       \
    template void screen<D, B, C, L>(int, int, int, float, bool, D*, const B*, const B*, const C*, const L*);     \
    template void subtract<D, B, C, L>(int, int, int, float, bool, D*, const B*, const B*, const C*, const L*);
#define ORVIK_SEPARABLE_3(D, B, C)                                                                             \
    ORVIK_SEPARABLE_4(D, B, C, u8) ORVIK_SEPARABLE_4(D, B, C, u16) ORVIK_SEPARABLE_4(D, B, C, float)
#define ORVIK_SEPARABLE_2(D, B)                                                                                \
    ORVIK_SEPARABLE_3(D, B, u8) ORVIK_SEPARABLE_3(D, B, u16) ORVIK_SEPARABLE_3(D, B, float)
// Expands to 27 combinations of B, C and L, each with eleven modes: 297 functions for one D.
#define ORVIK_SEPARABLE_1(D) ORVIK_SEPARABLE_2(D, u8) ORVIK_SEPARABLE_2(D, u16) ORVIK_SEPARABLE_2(D, float)

} // namespace Orvik::DataStorage::Simd::Plain
