#pragma once
// Kernels of the Normal blend's source-over cases. The common contract of
// OperationKernels.h holds: rows 64 elements apart, width a multiple of
// step, floats into integers rounded to nearest with ties to even and
// saturated (NaN gives 0).
//
// Per element, with as the effective layer alpha and ab the normalised
// backdrop alpha: ar = (as + ab) - as * ab; where ar is 0 the result is the
// backdrop colour converted to D, else v = (b * ab) * (1 - as) + s * as and
// the result is v / ar, taken as exactly 1.0 where v is not below ar (so
// rounding never lifts an opaque colour past full scale).
//
// Instantiated for every combination of std::uint8_t, std::uint16_t and
// float for D, B, C and L.

#include "processing/simd/PixelRules.h"

namespace Orvik::DataStorage::Simd::Plain {

// as = normalised la * opacity.
template <class D, class B, class C, class L>
void blendOver(int width, int height, int step, float opacity, D* dst, const B* b, const B* ab, const C* s,
               const L* la);

// as = alpha for every element; la is not read.
template <class D, class B, class C, class L>
void blendOverUniform(int width, int height, int step, float alpha, D* dst, const B* b, const B* ab,
                      const C* s, const L* la);

// as = normalised la (full opacity).
template <class D, class B, class C, class L>
void blendOverFull(int width, int height, int step, D* dst, const B* b, const B* ab, const C* s, const L* la);

} // namespace Orvik::DataStorage::Simd::Plain
