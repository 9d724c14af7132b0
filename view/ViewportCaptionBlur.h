#pragma once
// The Gaussian blur of interleaved 8-bit buffers, as the viewport caption
// softens its shadow with it: three extended-box passes per axis over
// float bands 64 rows or columns wide, so one blur matches the tiled blur
// of planes.

#include <cstdint>

namespace Orvik::DataStorage {
class ProgressData;
}

namespace Orvik::GPU {

// Blurs the channels selected in channelMask (bit c for channel c of each
// pixel) of the width x height buffer src into dst, which may be src. Both
// buffers have rowPitch bytes per row and bytesPerPixel channels per pixel;
// dst receives the other channels unchanged. Both sigmas 0 copy the buffer.
// With weightChannel >= 0 every other selected channel is loaded as
// value x weight / 255 (the weight channel itself is read before anything
// is written). Results are rounded half up to 8 bits.
//
// progress gets two halves per blurred channel and is polled after every
// band: returns false when it was cancelled (dst then holds a partial
// result), true otherwise. A row pitch too small for the row, or a
// weight channel outside the pixel, throws std::invalid_argument; an empty
// buffer does nothing.
bool gaussianBlurInterleaved(const std::uint8_t* src, std::uint8_t* dst, int width, int height, int rowPitch,
                             int bytesPerPixel, std::uint32_t channelMask, float sigmaX, float sigmaY,
                             int weightChannel = -1, DataStorage::ProgressData* progress = nullptr);

} // namespace Orvik::GPU
