#pragma once
// The band pieces of the extended box blur around its row pass: the column
// pass (positions along each lane's own row), the transposing copy that
// stands in for the passes when sigma is zero, and the reading and writing
// of a band rectangle with optional weighting by a second channel.
//
// A band's two float buffers hold rows 64 floats apart (reading) or
// rowLength floats apart (writing). The caller reads a channel's rectangle
// into rows and hands their address and pitch here; no storage types.

#include "processing/simd/BoxPass.h"

#include <cstddef>

namespace Orvik::DataStorage {

// One pass over positions 64 * block .. min(64 * block + 64, count) - 1 of
// lanes 0 .. lanes - 1, where lane l holds x[q] = in[l * inStride + clamp(q,
// 0, count - 1)]; results go to out[l * outStride + p]. The same arithmetic
// as extendedBoxPassRows, so it equals that pass over the transposed band.
void extendedBoxPassColumns(const float* in, float* out, float* sums, const ExtendedBoxKernel& k, int block,
                            int count, int lanes, int inStride, int outStride);

// For rows j of the 64-row block (up to count) and columns k below width:
// dst[j + k * dstStride] = src[j * srcStride + k].
void copyBlurBandTransposed(const float* src, float* dst, int block, int count, int width, int srcStride,
                            int dstStride);

// width x rows floats of the channel (rows channelPitch floats apart) into
// first at element offset, rows 64 apart. With weight rows (may be null),
// they go into second at the same place and each sample of first becomes
// second x first. Nothing happens for an empty rectangle.
void loadBlurBand(const float* channel, std::ptrdiff_t channelPitch, const float* weight,
                  std::ptrdiff_t weightPitch, float* first, float* second, int width, int rows, int offset);

// The rectangle at element offset of second (rows rowLength apart) into the
// channel's rows. With weight rows (may be null), they are read into first
// at the same place and each sample of second whose weight has an absolute
// value above 1e-6 is divided by it (others stay as they are); with clamp,
// samples are clamped to 0..1 (NaN gives 0). Nothing happens for an empty
// rectangle.
void storeBlurBand(float* channel, std::ptrdiff_t channelPitch, const float* weight, std::ptrdiff_t weightPitch,
                   float* first, float* second, int width, int rows, int offset, int rowLength, bool clamp);

} // namespace Orvik::DataStorage
