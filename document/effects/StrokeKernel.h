#pragma once
// The colour stroke's band: edge pixels with sub-pixel edge points, squared
// distances spread from them in eight directions up to the reach, a
// one-pixel ramp at the band's border, optional softening, then the colour
// and the band written into the target. Instances: 8-bit, 16-bit, float.

#include "document/effects/ColorStroke.h"

namespace Orvik::Document {

// Grows area by the margin (clipped to layerAlpha) and draws over U.
template <class T>
void renderStroke(const DataStorage::Region& U, IRect& area, const DataStorage::DataChannel& layerAlpha,
                  DataStorage::PixelPlane& target, const ColorStroke::EffectParams& params,
                  const std::atomic<int>* cancel, LayerEffect::Buffers& buffers);

namespace StrokeDetail {

// The block length along one axis of extent n: at most 1024, all but the
// last equal.
inline int blockLength(int n)
{
    const int parts = (n + 1023) / 1024;
    return parts > 0 ? (n + parts - 1) / parts : 1024;
}

} // namespace StrokeDetail

} // namespace Orvik::Document
