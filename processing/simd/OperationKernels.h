#pragma once
// Kernels of the pixel operations (multiply, inverted multiply, alpha union,
// invert).
//
// Common contract: rows lie 64 elements apart in every argument; each row is
// walked from element 0 to width - 1 in steps of `step` elements with no
// remainder, so width must be a multiple of step. Float results going into
// an integer element are rounded to nearest, ties to even, and saturate
// (NaN gives 0); everything else follows the scalar rules of PixelRules.h.
//
// The forms in Plain are portable C++ with exactly these results. They are
// what the operations call today and the oracle the SSE2 kernels are
// checked against.
//
// Instantiated for every combination of std::uint8_t, std::uint16_t and float
// (lerpConst: those whose two sources are not both float).

#include "processing/simd/PixelRules.h"

namespace Orvik::DataStorage::Simd::Plain {

// dst = src1 * src2 in the working type of the two sources.
template <class D, class S1, class S2>
void mul(int width, int height, int step, D* dst, const S1* src1, const S2* src2);

// dst = src1 * (full - src2); a float src2 in an integer working type is
// converted first and complemented in that type.
template <class D, class S1, class S2>
void invertMul(int width, int height, int step, D* dst, const S1* src1, const S2* src2);

// dst = (a + b) - a * b with a, b the normalised sources.
template <class D, class S1, class S2>
void alphaBlend(int width, int height, int step, D* dst, const S1* src1, const S2* src2);

// b = src2 normalised * opacity; dst = (b + a) - b * a.
template <class D, class S1, class S2>
void alphaBlend(int width, int height, int step, float opacity, D* dst, const S1* src1, const S2* src2);

// dst = src2 scaled by opacity: integer src2 by k = opacity * max rounded
// (ties to even), t = (k * v + half) / max, then converted to D.
template <class D, class S2>
void alphaBlendScaled(int width, int height, int step, float opacity, D* dst, const S2* src2);

// Mix of a and b under one weight k given in the pair working type P of the
// sources (8-bit or 16-bit): sources brought to P (floats rounded ties to
// even), r = (a * (max - k) + b * k + half) / max, converted to D.
template <class D, class S1, class S2>
void lerpConst(int width, int height, int step, Rules::WorkingType<S1, S2> k, D* dst, const S1* a, const S2* b);

// dst = the complement of src (Rules::complement, ties to even).
template <class D, class S> void invert(int width, int height, int step, D* dst, const S* src);

} // namespace Orvik::DataStorage::Simd::Plain
