#pragma once
// The AVX2 forms of the box passes (BoxPass.h); same arguments and the same
// values as the SSE forms. Call only where Simd::avx2Available().

#include "processing/simd/BoxPass.h"

#include <cstdint>

namespace Orvik::DataStorage {

void extendedBoxPassRingAvx2(const float* in, int slots, float* out, float* sums, const ExtendedBoxKernel& k,
                             int band, int count, int lanes, int outStride, bool transposed);
void extendedBoxPassRowsAvx2(const float* in, float* out, float* sums, const ExtendedBoxKernel& k, int band,
                             int count, int lanes, int inStride, int outStride, bool transposed);

void extendedBoxPassWindowAvx2(const float* in, int mask, float* out, float* sums, const ExtendedBoxKernel& k,
                               int begin, int end, int count, int lanes, int outBase, int outStride,
                               bool transposed);

// The loaded values of 8-bit elements: dst[i] = float(src[i]), i < n.
void widenBytesAvx2(const std::uint8_t* src, float* dst, int n);
// Results back to 8 bits as the blur stores them: 0 for non-positive and
// NaN values, else v + 0.5 limited to 255 and truncated. Converts the
// first n rounded down to 32 and returns that count.
int narrowBlurBytesAvx2(std::uint8_t* dst, const float* v, int n);

} // namespace Orvik::DataStorage
