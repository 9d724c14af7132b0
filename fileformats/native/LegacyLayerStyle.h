#pragma once
// The layer style of styled raster layers in older native files: a colour
// fill (one colour or a noisy two-colour ramp), a relief from a height
// channel lit by a fixed light, and a tiled texture that roughens it. The
// style is rendered once into plain pixels when the layer is read.

#include "color/ColorExchange.h"
#include "storage/RefCounted.h"

#include <cstdint>

namespace Orvik::DataStorage {
class DataChannel;
class PixelPlane;
template <class Plane> class tBufferMgr;
} // namespace Orvik::DataStorage

namespace Orvik::Document::FileFormat {

struct LegacyLayerStyle {
    enum Flag : std::uint32_t { TextureRelief = 0x1, ColorFill = 0x2 };

    std::uint32_t flags = 0;
    // Image pixels per texture pixel; 0 or less (or not finite) shows no texture relief.
    float textureScale = 1.0f;
    // 0 or less switches the texture relief off.
    float reliefDepth = 0.0f;
    float fillOpacity = 1.0f;
    // 1: colour 1, -1: colour 2, else the two-colour ramp.
    float rampShift = 1.0f;
    DataStorage::ColorExchange color1;
    DataStorage::ColorExchange color2;
    // Alpha, Red, Green, Blue; may be 0 x 0.
    SharedPtr<DataStorage::PixelPlane> content;
    // Float heights per content pixel.
    SharedPtr<DataStorage::DataChannel> height;
    // Kept with the style; the render does not read it.
    SharedPtr<DataStorage::DataChannel> secondChannel;
    // 8-bit texture heights; optional.
    SharedPtr<DataStorage::DataChannel> texture;

    // Renders over the target's whole area, through the scratch planes and
    // buffers "cachePP" and "textureBumpBuff" of scratch.
    void render(DataStorage::PixelPlane& target, DataStorage::tBufferMgr<DataStorage::PixelPlane>& scratch) const;
};

// The relief's lighting of one colour (components 0..1) with the surface
// normal n; the fixed light lies at azimuth 240 degrees, 53 degrees from the
// vertical.
void legacyLightColor(const float n[3], float rgb[3]);

} // namespace Orvik::Document::FileFormat
