#pragma once
// Moves pixels between tiled storage and callers' row buffers.
//
// getData/setData copy one channel in its own element type; tGetData and
// tSetData move several channels of a plane to or from interleaved pixels
// laid out by a PixelFormat, converting element types. All four run tile by
// tile on the worker pool. Pixel (x, y) of a transfer over rectangle R lies
// at buffer + (y - R.top) * stride + (x - R.left) * pixelSize, counted from
// R as passed; the part of R outside the channel or plane is skipped and
// its buffer bytes are left alone.

#include "storage/DataChannel.h"
#include "storage/Geometry.h"

#include <cstddef>
#include <cstdint>

namespace Orvik::DataStorage {

class PixelFormat;
class PixelPlane;

// stride 0: element size * rectangle width.
void getData(const DataChannel& channel, const IRect& rect, void* dst, unsigned stride);
void setData(DataChannel& channel, const IRect& rect, const void* src, unsigned stride);

// stride 0: pixel size * rectangle width. An absent Alpha reads as opaque;
// other absent channels leave their samples alone (get) or are skipped
// (set; no channel is created). Throw std::runtime_error for samples that
// cannot be converted to or from a channel's type.
template <class Plane>
void tGetData(const Plane& plane, const IRect& rect, void* dst, unsigned stride, const PixelFormat& format);
template <class Plane>
void tSetData(Plane& plane, const IRect& rect, const void* src, unsigned stride, const PixelFormat& format);
extern template void tGetData<PixelPlane>(const PixelPlane&, const IRect&, void*, unsigned, const PixelFormat&);
extern template void tSetData<PixelPlane>(PixelPlane&, const IRect&, const void*, unsigned, const PixelFormat&);

// The calling thread's two scratch buffers (64 KiB each at first). A larger
// request replaces the buffer (content lost); zero clears the first size
// bytes. Valid until the same thread asks that buffer for more.
std::uint8_t* threadScratchBuffer(std::size_t size, bool zero = false);
std::uint8_t* threadConvertBuffer(std::size_t size, bool zero = false);

// length pixels between pinned tiles (one accessor per non-skip entry, in
// entry order) and interleaved pixels, from element index on; no
// conversion. Only for formats of one numeric type of 1, 2 or 4 bytes.
void interleaveRow(void* dst, const DataChannel::TileReadOnly* accessors, const PixelFormat& format, int index,
                   int length);
void deinterleaveRow(DataChannel::TileReadWrite* accessors, const void* src, const PixelFormat& format, int index,
                     int length);

} // namespace Orvik::DataStorage
