#pragma once
// SSE2 gather and scatter between four tile rows and interleaved pixels of
// four samples of 1, 2 or 4 bytes (pixel = 4 samples, sample k at k * size).
// Tile rows are 64 elements apart; buffer rows stride bytes apart. The
// scalar loops in PixelTransfer.cpp are the reference. With stream set, the
// vector stores bypass the caches where the destination is 16-byte aligned
// (for transfers much larger than the caches); the values are the same.

#include <cstddef>
#include <cstdint>

namespace Orvik::DataStorage::Detail {

void interleave4(int sampleSize, std::uint8_t* dst, std::size_t stride, const std::uint8_t* const src[4], int width,
                 int rows, bool stream = false);
void deinterleave4(int sampleSize, const std::uint8_t* src, std::size_t stride, std::uint8_t* const dst[4], int width,
                   int rows, bool stream = false);
// deinterleave4 over count tiles side by side: tile k takes widths[k] pixels
// of each buffer row (the tiles' pixels follow each other in the buffer)
// into its four rows dst[4 * k] .. dst[4 * k + 3]. Row by row across all
// tiles, so the buffer is read in order.
void deinterleave4Across(int sampleSize, const std::uint8_t* src, std::size_t stride, std::uint8_t* const* dst,
                         const int* widths, int count, int rows, bool stream = false);

} // namespace Orvik::DataStorage::Detail
