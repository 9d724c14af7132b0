#pragma once
// Vector forms of the separable blend modes with a kernel (colour burn,
// colour dodge, darken, difference, divide, exclusion, lighten, multiply, plus,
// screen, subtract): portable C++ that follows the vector path of
// SeparableRules.h element for element (ratio 1 wherever co < ar fails,
// ties to even, saturating). The common contract of OperationKernels.h
// holds: rows 64 elements apart (or one run of 64·h elements), width a
// multiple of step. dst may be b itself.
//
// Instantiated for every combination of std::uint8_t, std::uint16_t and
// float for D, B, C and L.

#include "processing/simd/PixelRules.h"

namespace Orvik::DataStorage::Simd::Plain {

// as = normalised la * opacity; complement: colours enter and leave as
// their complements.
template <class D, class B, class C, class L>
void colorBurn(int width, int height, int step, float opacity, bool complement, D* dst, const B* b, const B* ab,
               const C* s, const L* la);

template <class D, class B, class C, class L>
void colorDodge(int width, int height, int step, float opacity, bool complement, D* dst, const B* b, const B* ab,
                const C* s, const L* la);

template <class D, class B, class C, class L>
void darken(int width, int height, int step, float opacity, bool complement, D* dst, const B* b, const B* ab,
            const C* s, const L* la);

template <class D, class B, class C, class L>
void lighten(int width, int height, int step, float opacity, bool complement, D* dst, const B* b, const B* ab,
             const C* s, const L* la);

template <class D, class B, class C, class L>
void difference(int width, int height, int step, float opacity, bool complement, D* dst, const B* b, const B* ab,
                const C* s, const L* la);

template <class D, class B, class C, class L>
void divide(int width, int height, int step, float opacity, bool complement, D* dst, const B* b, const B* ab,
            const C* s, const L* la);

template <class D, class B, class C, class L>
void exclusion(int width, int height, int step, float opacity, bool complement, D* dst, const B* b, const B* ab,
               const C* s, const L* la);

template <class D, class B, class C, class L>
void multiply(int width, int height, int step, float opacity, bool complement, D* dst, const B* b, const B* ab,
              const C* s, const L* la);

template <class D, class B, class C, class L>
void plus(int width, int height, int step, float opacity, bool complement, D* dst, const B* b, const B* ab,
          const C* s, const L* la);

template <class D, class B, class C, class L>
void screen(int width, int height, int step, float opacity, bool complement, D* dst, const B* b, const B* ab,
            const C* s, const L* la);

template <class D, class B, class C, class L>
void subtract(int width, int height, int step, float opacity, bool complement, D* dst, const B* b, const B* ab,
              const C* s, const L* la);

} // namespace Orvik::DataStorage::Simd::Plain
