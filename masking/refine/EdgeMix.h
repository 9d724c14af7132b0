#pragma once
// The edge mix: inside the band (and the plus strokes) a pixel's opacity
// comes from its colour distance to the estimated background, blended with
// the old mask by the union of the two weights.

#include <cmath>
#include <cstdint>
#include <type_traits>

namespace Orvik::DataStorage {
class DataChannel;
class PixelPlane;
class ProgressData;
} // namespace Orvik::DataStorage

namespace Orvik::ns_RefineEdge {

// Distance of two 16-bit Lab samples in the units of "ThresDrop" and
// "TransDrop": L on 0..100, a and b on 0..255.
inline float labDistance(float l, float a, float b, float lb, float ab, float bb)
{
    const float dl = (l - lb) * 0.0015259022f;
    const float da = (a - ab) * 0.0038910506f;
    const float db = (b - bb) * 0.0038910506f;
    return std::sqrt(dl * dl + da * da + db * db);
}

// The opacity ramp: 0 up to thresDrop, 1 from transDrop on. Equal bounds
// give a step at their value rather than 0 / 0.
inline float dropRamp(float d, int thresDrop, int transDrop)
{
    if (transDrop == thresDrop)
        return d >= float(thresDrop) ? 1.0f : 0.0f;
    float t = (d - float(thresDrop)) / float(transDrop - thresDrop);
    if (t > 1.0f)
        t = 1.0f;
    if (!(t >= 0.0f))
        t = 0.0f;
    return t;
}

// (1 - w) * mask + w * t * M with w the union of band b and strokes s.
template <class T> T mixValue(T mask, std::uint16_t b, std::uint16_t s, float t)
{
    const float bw = float(b) / 65535.0f;
    const float sw = float(s) / 65535.0f;
    const float w = bw + sw - bw * sw;
    if constexpr (std::is_same_v<T, float>) {
        return (1.0f - w) * mask + w * t;
    } else {
        constexpr float full = std::is_same_v<T, std::uint8_t> ? 255.0f : 65535.0f;
        const float v = (1.0f - w) * float(mask) + w * t * full;
        const float r = v < 0.0f ? 0.0f : (v > full ? full : v);
        return T(r + 0.5f);
    }
}

// The "makeDiff" pass over every 64 x 64 tile: tiles outside band and
// strokes share the mask's tile, the others are computed from the image's
// and the background's L, A, B channels (16-bit). All channels the mask's
// size; mask and output of one type (8-bit, 16-bit or float). False on a
// size or type mismatch or a cancel (tiles done stay written).
bool mixWithBackground(const DataStorage::DataChannel* const image[3], const DataStorage::DataChannel* const
                       background[3], const DataStorage::DataChannel& mask, const DataStorage::DataChannel& band,
                       const DataStorage::DataChannel& strokes, DataStorage::DataChannel& output, int thresDrop,
                       int transDrop, DataStorage::ProgressData* progress = nullptr);

// The "RadiusMix" stage: estimates the background behind the mask's
// outside (side 0) on the reduced plane, then mixes. full: W x H 16-bit Lab;
// L and reduced as for makeBackgr. T: std::uint8_t, std::uint16_t or float.
// False, with the output unchanged, when the sizes disagree or the estimate
// fails; a cancel while mixing leaves the tiles done written.
template <class T>
bool makeRadiusMix(const DataStorage::PixelPlane& full, int L, const DataStorage::PixelPlane& reduced,
                   const DataStorage::DataChannel& mask, const DataStorage::DataChannel& band,
                   const DataStorage::DataChannel& strokes, DataStorage::DataChannel& output, int thresDrop,
                   int transDrop, DataStorage::ProgressData* progress = nullptr);

template <class T>
bool mixRadius(const DataStorage::PixelPlane& full, int L, const DataStorage::PixelPlane& reduced,
               const DataStorage::DataChannel& mask, const DataStorage::DataChannel& band,
               const DataStorage::DataChannel& strokes, DataStorage::DataChannel& output, int thresDrop, int transDrop,
               DataStorage::ProgressData* progress = nullptr)
{
    return makeRadiusMix<T>(full, L, reduced, mask, band, strokes, output, thresDrop, transDrop, progress);
}

} // namespace Orvik::ns_RefineEdge
