#pragma once
// Kernels of the two-way interpolation and the three-plane multiplication.
// The common contract of OperationKernels.h holds: rows 64 elements apart,
// width a multiple of step, floats into integers rounded to nearest with
// ties to even and saturated (NaN gives 0).
//
// Instantiated for every combination of std::uint8_t, std::uint16_t and float.

#include "processing/simd/PixelRules.h"

namespace Orvik::DataStorage::Simd::Plain {

// Full opacity: t = w in the pair working type P of a and b, dst = mix_P(a, b, t).
template <class D, class S1, class S2, class W>
void lerp(int width, int height, int step, D* dst, const S1* a, const S2* b, const W* w);

// General case: M is the working type of a, b and w; t = scale_M(o, w),
// dst = mix_M(a, b, t).
template <class D, class S1, class S2, class W>
void lerpScaled(int width, int height, int step, Rules::WorkingType<S1, S2, W> o, D* dst, const S1* a,
                const S2* b, const W* w);

// One float weight k over two float sources: dst = (1 - k) * a + k * b.
template <class D>
void lerpConstFloat(int width, int height, int step, float k, D* dst, const float* a, const float* b);

// dst = s1 * s2 * s3 in the working type of the three sources.
template <class D, class S1, class S2, class S3>
void mul3(int width, int height, int step, D* dst, const S1* s1, const S2* s2, const S3* s3);

} // namespace Orvik::DataStorage::Simd::Plain
