#pragma once
// The blend-value stage of the component blend modes (Darker Color,
// Lighter Color, Hue, Saturation, Color, Luminosity): per pixel the whole
// blended colour, written into a float scratch plane that the compositing
// stage reads as its blend value. Scalar, but for Hue to Luminosity on 8-bit
// RGB/CMYK, which run the SSE2 kernel where cpuLevel() allows (same values);
// runs on the caller's thread.

#include "storage/DataChannel.h"
#include "storage/Geometry.h"

namespace Orvik::DataStorage {
class PixelPlane;
class Region;
} // namespace Orvik::DataStorage

namespace Orvik::Document::Detail {

// What one dispatcher call hands its kernel: per channel slot the backdrop,
// layer and scratch iterators, all on the same tile. The members are
// declared so destruction lets go of the scratch tiles first, then the
// layer's, then the backdrop's.
struct HSLValuesJob {
    using Reader = DataStorage::TileIterator;
    using Writer = DataStorage::TileIteratorRW;
    Reader backdrop[4]{Reader(nullptr), Reader(nullptr), Reader(nullptr), Reader(nullptr)};
    Reader layer[4]{Reader(nullptr), Reader(nullptr), Reader(nullptr), Reader(nullptr)};
    Writer scratch[4]{Writer(nullptr), Writer(nullptr), Writer(nullptr), Writer(nullptr)};
    int count = 0; // slots in use: 3, or 4 for CMYK Darker/Lighter Color
};

// Walks rect (inside the planes) tile by tile, rows of tiles from the top,
// left to right: onTile(column, row) for every tile touched (an empty rect
// still visits one), then onRun(first, end) for each run of element
// indices of the tile inside rect: one run when the part spans whole tile
// rows, else one per row.
template <class OnTile, class OnRun> void walkTiles(const IRect& rect, OnTile onTile, OnRun onRun)
{
    const int tx0 = rect.left >> 6, ty0 = rect.top >> 6;
    int tx1 = (rect.right + 63) >> 6, ty1 = (rect.bottom + 63) >> 6;
    if (tx1 <= tx0)
        tx1 = tx0 + 1;
    if (ty1 <= ty0)
        ty1 = ty0 + 1;
    for (int ty = ty0; ty < ty1; ++ty)
        for (int tx = tx0; tx < tx1; ++tx) {
            onTile(tx, ty);
            const IRect c = IRect::intersected(IRect(tx * 64, ty * 64, tx * 64 + 64, ty * 64 + 64), rect);
            if (c.isEmpty())
                continue;
            const int l = c.left & 63, t = c.top & 63, w = c.width(), h = c.height();
            if (w == 64) {
                onRun(t * 64, (t + h) * 64);
                continue;
            }
            for (int y = t; y < t + h; ++y)
                onRun(y * 64 + l, y * 64 + l + w);
        }
}

// Full-range YCbCr with BT.601 weights, chroma centred on zero.
void rgbToYCbCr(float r, float g, float b, float& y, float& cb, float& cr);
// Shortens (cb, cr), keeping y and the direction, until every channel of
// the inverse transform lies within 0..m.
void clipChroma(float y, float& cb, float& cr, float m);

// The dispatchers: element type of the backdrop (-1, -2, -3; another does
// nothing), region, backdrop, layer (read at the backdrop's coordinates)
// and the float scratch plane holding the channels written.
using HSLValuesFn = void (*)(int type, const DataStorage::Region& region, const DataStorage::PixelPlane& backdrop,
                             const DataStorage::PixelPlane& layer, DataStorage::PixelPlane& scratch);
#define ORVIK_HSL_VALUES(Name)                                                                                \
    void HSLValues_##Name(int type, const DataStorage::Region& region, const DataStorage::PixelPlane& backdrop, \
                          const DataStorage::PixelPlane& layer, DataStorage::PixelPlane& scratch);
ORVIK_HSL_VALUES(DarkerColor_RGB)
ORVIK_HSL_VALUES(DarkerColor_CMYK)
ORVIK_HSL_VALUES(DarkerColor_Lab)
ORVIK_HSL_VALUES(LighterColor_RGB)
ORVIK_HSL_VALUES(LighterColor_CMYK)
ORVIK_HSL_VALUES(LighterColor_Lab)
ORVIK_HSL_VALUES(Hue_RGB)
ORVIK_HSL_VALUES(Hue_CMYK)
ORVIK_HSL_VALUES(Hue_Lab)
ORVIK_HSL_VALUES(Saturation_RGB)
ORVIK_HSL_VALUES(Saturation_CMYK)
ORVIK_HSL_VALUES(Saturation_Lab)
ORVIK_HSL_VALUES(Color_RGB)
ORVIK_HSL_VALUES(Color_CMYK)
ORVIK_HSL_VALUES(Luminosity_RGB)
ORVIK_HSL_VALUES(Luminosity_CMYK)
#undef ORVIK_HSL_VALUES

} // namespace Orvik::Document::Detail
