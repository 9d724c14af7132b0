#pragma once
// The working-plane frame of the photo filter and colour balance: channels
// 13 to 30 carried over, the colour channels copied into a working plane
// covering the region's bounds (origin on the tile grid, so copies share
// whole tiles), a kernel walked over the region there, and the result
// copied back over the region only, also after a cancelled walk.

#include "storage/ElementTypes.h"
#include "storage/Geometry.h"
#include "storage/PixelPlane.h"
#include "storage/ProgressData.h"
#include "storage/Region.h"

#include <cstdint>

namespace Orvik::Document::WorkingPlanes {

constexpr std::uint32_t kNonColorMask = 0x7FFFE000u; // ids 13 to 30

// Copies ids 13 to 30 of source into destination over region (nothing to
// do when they are one plane). false when the progress record was
// cancelled after a channel.
bool copyNonColor(const DataStorage::PixelPlane& source, DataStorage::PixelPlane& destination,
                  const DataStorage::Region& region, DataStorage::ProgressData* progress);

struct Frame {
    IRect area;                 // the working planes' place in the source
    DataStorage::Region region; // the region in working coordinates
};

// The frame of region clipped to the source; empty area when nothing is left.
Frame frameOf(const DataStorage::PixelPlane& source, const DataStorage::Region& region);

} // namespace Orvik::Document::WorkingPlanes
