#pragma once
// Alpha from the Lab distance to the nearest key colour (the fixed-key
// modes: 1 with luminance, 0 without). At or below the low level a pixel is
// background (alpha 0), at or above the high level it is kept, linear in
// between; the nearest key's index goes to the key-index channel.

#include "storage/Geometry.h"

namespace Orvik::DataStorage {
class DataChannel;
class PixelPlane;
class ProgressData;
} // namespace Orvik::DataStorage

namespace Orvik::ns_ChromaKey {

struct ChromaKernelParams;

// The distance of (L, A, B) to the nearest key and that key's index.
// The first of several equally near keys wins.
float nearestKeyDistance(const ChromaKernelParams& params, float l, float a, float b, int& keyIndex);

// Computes alpha (8-bit, 16-bit or float) and, when keyIndex is given and
// of alpha's size, the 8-bit key index over area. lab holds 16-bit L, A, B
// (ids 9, 10, 11) of alpha's size. False when cancelled or when the types
// or sizes do not fit (nothing written then).
bool runAlphaFromKeys(const ChromaKernelParams& params, const DataStorage::PixelPlane& lab,
                      DataStorage::DataChannel& alpha, DataStorage::DataChannel* keyIndex, const IRect& area,
                      DataStorage::ProgressData* progress);

} // namespace Orvik::ns_ChromaKey
