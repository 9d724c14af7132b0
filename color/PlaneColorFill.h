#pragma once
// A colour value painted into a plane: the colour is converted once into
// one pixel of the plane's colour channels, in the plane's own profile (none:
// the working profile of its space), and the storage fills paint it
// (storage/PlaneFills.h).

#include "storage/Geometry.h"

namespace Orvik::DataStorage {

class ColorExchange;
class DataChannel;
class PixelPlane;

// Paints rect (clipped to the plane) with colour and makes its alpha opaque.
void fillRectColor(PixelPlane& plane, const IRect& rect, const ColorExchange& colour);
// Paints the colour channels white wherever mask is 0 within rect.
void fillWhiteWhereMaskZero(PixelPlane& plane, const IRect& rect, const DataChannel& mask);

} // namespace Orvik::DataStorage
