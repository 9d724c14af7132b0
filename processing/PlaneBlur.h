#pragma once
// The tiled blur applied to the channels of a pixel plane with one kernel,
// one intermediate and one working record. With alpha weighting (and a
// source alpha that varies) colour values are multiplied by their alpha
// before the blur and divided by the blurred alpha after it, so transparent
// pixels do not bleed their colour; the destination alpha then receives the
// plain blur of the source alpha.
//
// Planes must have one size (std::invalid_argument otherwise) and channels
// of the instance's element type; source and destination may be one plane.
// Radii as in ChannelBlur.h. Instances: std::uint8_t, std::uint16_t, float.

#include "storage/ElementTypes.h"
#include "storage/Geometry.h"

namespace Orvik::DataStorage {

class PixelPlane;
class ProgressData;

// The 16-bit whole-plane form: channel ids 1 to 30 present in the
// destination, rectangle and bounds the destination's whole area.
void blurPlane(const PixelPlane& src, PixelPlane& dst, float radius, ProgressData* progress, bool clamp,
               bool alphaWeighting);

// The core: the ids of set present in both planes, written only inside rect ∩ bounds.
template <class T>
void blurPlane(const PixelPlane& src, PixelPlane& dst, float radiusX, float radiusY, const IRect& rect,
               ChannelSet set, const IRect& bounds, ProgressData* progress, bool clamp, bool alphaWeighting);

// The layer styles' name for the core: sigma per axis, the channels of set
// over rect, reading and writing only inside clip.
template <class T>
inline void blurPlaneChannels(const PixelPlane& src, PixelPlane& dst, float sigmaX, float sigmaY, const IRect& rect,
                              ChannelSet set, const IRect& clip, ProgressData* progress, bool clampToUnit,
                              bool alphaWeighted)
{
    blurPlane<T>(src, dst, sigmaX, sigmaY, rect, set, clip, progress, clampToUnit, alphaWeighted);
}

} // namespace Orvik::DataStorage
