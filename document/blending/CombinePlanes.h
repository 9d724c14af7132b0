#pragma once
// Compositing a layer plane into a destination by a blend-mode code and an
// opacity, without a combiner object (the shapes layer's fill). A
// destination without an alpha of its own counts as opaque; Dissolve first
// turns the layer alpha into a 0-or-full mask.

#include "storage/BufferMgr.h"
#include "storage/ElementTypes.h"
#include "storage/Geometry.h"

namespace Orvik::DataStorage {
class DataChannel;
class PixelPlane;
class Region;
} // namespace Orvik::DataStorage

namespace Orvik::Document {

// channels: ids to produce (colour 1-12, alpha 13); composeAlpha false
// leaves the destination's alpha alone; seed 0 selects the default 1.
void CombinePlanes(DataStorage::PixelPlane& destination, const DataStorage::Region& region,
                   DataStorage::ChannelSet channels, const DataStorage::PixelPlane& layer,
                   const DataStorage::DataChannel* layerAlpha, const IPoint& layerPos, const IPoint& layerAlphaPos,
                   int mode, bool composeAlpha, float opacity, DataStorage::BufferMgr& cache, int seed);

// The same with the backdrop and its alpha given; dissolve is the writable
// mask channel Dissolve uses (in the layer alpha's coordinates), or null.
void CombinePlanesWithAlphas(DataStorage::PixelPlane& destination, const DataStorage::Region& region,
                             const DataStorage::ChannelSet& channels, const DataStorage::PixelPlane& backdrop,
                             const DataStorage::DataChannel* backdropAlpha, const DataStorage::PixelPlane& layer,
                             const DataStorage::DataChannel* layerAlpha, DataStorage::DataChannel* dissolve,
                             const IPoint& layerPos, const IPoint& layerAlphaPos, int mode, bool composeAlpha,
                             float opacity, DataStorage::BufferMgr& cache, int seed);

} // namespace Orvik::Document
