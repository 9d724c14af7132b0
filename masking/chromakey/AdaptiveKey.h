#pragma once
// Alpha against a local key colour (the "Gradient" background): rate how
// key-like every pixel is, spread the colour of key-like pixels over the
// picture with a wide alpha-weighted blur, then measure every pixel against
// the key colour found at its place.

namespace Orvik::DataStorage {
class DataChannel;
class PixelPlane;
class ProgressData;
} // namespace Orvik::DataStorage

namespace Orvik::ns_ChromaKey {

struct ChromaKernelParams;

// Distance below which a pixel (in A and B) counts as pure key: 1/7 of the
// high level; beyond 6/7 of it as no key.
float keyLikeness(const ChromaKernelParams& params, float a, float b);

// The three passes over the whole of alpha (8-bit, 16-bit or float), each
// in a progress phase of share / 3 of the current stage. lab holds 16-bit
// L, A, B of alpha's size. When localKeys is given it receives the blurred
// key plane (L, A, B and the amount of key as alpha, 16-bit), the colour
// each pixel was measured against. False when cancelled or when types or
// sizes do not fit.
bool runAdaptiveAlpha(const ChromaKernelParams& params, const DataStorage::PixelPlane& lab,
                      DataStorage::DataChannel& alpha, DataStorage::ProgressData* progress, double share = 1.0,
                      DataStorage::PixelPlane* localKeys = nullptr);

} // namespace Orvik::ns_ChromaKey
