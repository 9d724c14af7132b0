#pragma once
// Fills of a plane's colour channels with one pixel, and the test whether a
// plane's alpha holds anything but full opacity. The pixel is laid out by
// colorChannelFormat (the plane's colour channels, each with its own type);
// the colour engine makes it from a colour value (color/PlaneColorFill.h).
// Uniform content stays uniform: wholly covered tiles become shared uniform
// tiles instead of being written pixel by pixel.

#include "storage/Geometry.h"
#include "storage/PixelFormat.h"

namespace Orvik::DataStorage {

class DataChannel;
class PixelPlane;

// True when channel exists, holds one value everywhere and that value is the
// maximum of its numeric type (255, 65535, 1.0); opaque types never are.
bool isUniformMax(const DataChannel* channel);
// True when the plane has an alpha channel that is not uniformly at its maximum.
bool hasTranslucentAlpha(const PixelPlane& plane);

// The present colour channels (ids 1 to 12), ascending, each with its type.
PixelFormat colorChannelFormat(const PixelPlane& plane);

// Fills rect (clipped to the plane) of every colour channel with its sample
// of pixel and makes the alpha channel, if any, opaque.
void fillRectPixel(PixelPlane& plane, const IRect& rect, const void* pixel);

// Within rect (clipped to the plane and the mask, both anchored at 0, 0),
// every colour sample whose mask value is at most 0 takes its sample of
// pixel. Served pairs (channel, mask): 8/8, 16/8, 16/16, float/8,
// float/float; a channel of another pairing is left as it is. Runs on the
// calling thread.
void fillPixelWhereMaskZero(PixelPlane& plane, const IRect& rect, const DataChannel& mask, const void* pixel);

} // namespace Orvik::DataStorage
