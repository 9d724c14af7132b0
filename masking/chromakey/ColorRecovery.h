#pragma once
// Colour of the semi-transparent pixels of a cut-out: decontamination takes
// out the share of the key colour the alpha says a pixel holds (solving
// X = a F + (1 - a) K for F), desaturation pulls its chroma towards grey,
// more the more transparent it is. Alpha 0 and 1 keep the source colour.

namespace Orvik::DataStorage {
class DataChannel;
class PixelPlane;
class ProgressData;
} // namespace Orvik::DataStorage

namespace Orvik::ns_ChromaKey {

struct ChromaKernelParams;

// Decontaminates and desaturates one 16-bit Lab pixel (lab[0..2] = L, A, B,
// rewritten in place, rounded and clamped to 0..65535) of alpha a (0 < a < 1)
// against the key colour key[0..2].
void recoverPixel(const ChromaKernelParams& params, float a, const float key[3], float lab[3]);

// Rewrites colorPlane (colour channels 1 to 12, all 8-bit, 16-bit or float)
// where alpha (8-bit, 16-bit or float, read by its own type) lies strictly
// between 0 and 1. lab: the 16-bit Lab copy (ids 9, 10, 11). The key of a
// pixel is localKeys' L, A, B at the pixel when given (the adaptive mode),
// else the key keyIndex names (key 0 without it). params.transform converts
// the Lab copy's pixel into the plane's layout; without one the plane is Lab
// and takes the values directly. False when cancelled or when the types or
// sizes do not fit.
bool runColorRecovery(const ChromaKernelParams& params, const DataStorage::PixelPlane& lab,
                      const DataStorage::DataChannel& alpha, const DataStorage::DataChannel* keyIndex,
                      const DataStorage::PixelPlane* localKeys, DataStorage::PixelPlane& colorPlane,
                      DataStorage::ProgressData* progress);

} // namespace Orvik::ns_ChromaKey
