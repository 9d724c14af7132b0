#pragma once
// Steps the shadows and glows share: the float scratch copy of the layer's
// alpha, the colour fill of the target and the copy of the result into the
// target's alpha. Private to document/effects.

#include "storage/Geometry.h"

#include <atomic>

namespace Orvik::DataStorage {
class ChannelRegion;
class ColorExchange;
class DataChannel;
class PixelPlane;
class Region;
template <class Plane> class tBufferMgr;
} // namespace Orvik::DataStorage

namespace Orvik::Document::EffectSteps {

inline bool cancelled(const std::atomic<int>* cancel)
{
    return cancel && cancel->load(std::memory_order_relaxed) != 0;
}

// Every rectangle grown by c on all four sides.
DataStorage::Region grown(const DataStorage::Region& r, int c);

// The shadows draw and read at the rounded light offset; their reach is
// moved by the truncated one too, a pixel short of it on an axis where they
// differ, which a blur of sigma 1 still reaches. What changes when r changes
// (r moved by both offsets of the light at angle and distance, grown by
// blur), or what a rectangle's drawing reads (moved against both, grown).
DataStorage::Region shadowReach(const DataStorage::Region& r, int angle, int distance, int blur);
IRect shadowBounds(const IRect& r, int angle, int distance, int blur);

// The float scratch "tmp_pp" of G's bounding rectangle B (returned through
// B): the layer's alpha over G, 0 everywhere else.
DataStorage::DataChannel& loadScratch(DataStorage::tBufferMgr<DataStorage::PixelPlane>& buffers,
                                      const DataStorage::Region& G, const DataStorage::DataChannel& layerAlpha,
                                      IRect& B);

// The colour channels of target filled with colour over region for the channels of dirty.
void fillColour(DataStorage::PixelPlane& target, const DataStorage::ChannelRegion& dirty,
                const DataStorage::Region& region, const DataStorage::ColorExchange& colour);
// Every colour channel of target filled with colour over region, whatever a
// dirty record names: a change of the alpha alone stores alpha where no
// colour was filled yet.
void fillColour(DataStorage::PixelPlane& target, const DataStorage::Region& region,
                const DataStorage::ColorExchange& colour);

// target's alpha over region + offset receives scratch over region.
void storeAlpha(DataStorage::PixelPlane& target, const DataStorage::DataChannel& scratch,
                const DataStorage::Region& region, const IPoint& offset);

// target's alpha 0 over (0, 0, size) minus keep.
void clearAlphaOutside(DataStorage::PixelPlane& target, const ISize& size, const IRect& keep);

// v <- 1 - v over region.
void invert(DataStorage::DataChannel& alpha, const DataStorage::Region& region);

} // namespace Orvik::Document::EffectSteps
