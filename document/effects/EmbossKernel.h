#pragma once
// The emboss family's drawing: per block of the layer alpha a relief from
// the signed sub-pixel distance to the shape's edge, lit from the light
// direction into a highlight and a shadow map; the maps are smoothed and
// split into the highlight part (colour channels and alpha) and the shadow
// part (channels 18 + k and 16) of the target. Instances: 8-bit, 16-bit, float.

#include "document/effects/BaseEmboss.h"

namespace Orvik::Document {

// Grows area by the margin (clipped to layerAlpha) and draws over dirty.
template <class T>
void renderEmboss(const DataStorage::ChannelRegion& dirty, IRect& area, const DataStorage::DataChannel& layerAlpha,
                  DataStorage::PixelPlane& target, const BaseEmboss::EffectParams& params,
                  const std::atomic<int>* cancel, LayerEffect::Buffers& buffers);

namespace EmbossDetail {

// The relief's band and its gradient filter.
struct Relief {
    float J = 0;   // half-width of the band
    int R = 0;     // window radius of one edge pixel
    float cap = 0; // largest squared distance recorded
    int g = 2;     // gradient smoothing width
    int N = 0;     // taps of the gradient filter
};
Relief reliefOf(int size, int smooth, int position);

// The gradient filter of width g: smoothing taps k, derivative taps d, the
// number of taps used and the smoothing's sum.
struct GradientTaps {
    float k[13] = {};
    float d[13] = {};
    int N = 13;
    float Z = 0;
};
GradientTaps gradientTaps(int g);

} // namespace EmbossDetail

} // namespace Orvik::Document
