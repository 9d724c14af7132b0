#pragma once
// The AVX2 forms of the box passes (BoxPass.h); same arguments and the same
// values as the SSE forms. Call only where Simd::avx2Available().

#include "processing/simd/BoxPass.h"

namespace Orvik::DataStorage {

void extendedBoxPassRingAvx2(const float* in, int slots, float* out, float* sums, const ExtendedBoxKernel& k,
                             int band, int count, int lanes, int outStride, bool transposed);
void extendedBoxPassRowsAvx2(const float* in, float* out, float* sums, const ExtendedBoxKernel& k, int band,
                             int count, int lanes, int inStride, int outStride, bool transposed);

void extendedBoxPassWindowAvx2(const float* in, int mask, float* out, float* sums, const ExtendedBoxKernel& k,
                               int begin, int end, int count, int lanes, int outBase, int outStride,
                               bool transposed);

} // namespace Orvik::DataStorage
