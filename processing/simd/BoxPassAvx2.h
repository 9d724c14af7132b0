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

// The three passes of a kernel of radius 1 to 3 over sixteen positions in
// AVX-512F (AVX2 where the processor has no AVX-512F or a test holds it
// off), each pass radius positions behind the one before: pass 0 takes
// in0 to w1 at positions b + 2r .. b + 2r + 15, pass 1 w1 to w2 at b + r ..
// b + r + 15, pass 2 w2 at b .. b + 15 to out, transposed (lane l's
// positions at out + l * outStride). Position q of in0 lives at
// in0 + (q & mask0) * 64, of w1 and w2 at (q & mask) * 64, 64 lanes each,
// all of them computed; no position read may lie outside the band (none
// clamped). sums holds the three passes' 64 sums one after another. The
// same values as three window passes over those positions, of which at
// least the last 2r + 1 of w1 and w2 are stored (the next chunk's passes
// read back no further). False (nothing done) where the kernel or the
// processor does not allow it.
bool extendedBoxThreePasses(const float* in0, int mask0, float* w1, float* w2, int mask, float* out,
                            int outStride, float* sums, const ExtendedBoxKernel& k, int b);
// The same with the loaded values of 8-bit elements read as they are
// (position q at in0 + (q & mask0) * 64) and widened on the way in, so no
// float copy of them is written and read back.
bool extendedBoxThreePasses(const std::uint8_t* in0, int mask0, float* w1, float* w2, int mask, float* out,
                            int outStride, float* sums, const ExtendedBoxKernel& k, int b);
// The same with the last pass's results stored as 8-bit elements, as
// narrowBlurBytesAvx2 converts them (lane l's sixteen at out + l * outStride).
bool extendedBoxThreePasses(const float* in0, int mask0, float* w1, float* w2, int mask, std::uint8_t* out,
                            int outStride, float* sums, const ExtendedBoxKernel& k, int b);

// The loaded values of 8-bit elements: dst[i] = float(src[i]), i < n.
void widenBytesAvx2(const std::uint8_t* src, float* dst, int n);
// Results back to 8 bits as the blur stores them: 0 for non-positive and
// NaN values, else v + 0.5 limited to 255 and truncated. Converts the
// first n rounded down to 16 and returns that count.
int narrowBlurBytesAvx2(std::uint8_t* dst, const float* v, int n);
// The same over rows rows of n results, stride elements apart in v and
// bytes apart in dst; returns the count converted in each row.
int narrowBlurByteRowsAvx2(std::uint8_t* dst, const float* v, int n, int rows, int stride);

} // namespace Orvik::DataStorage
