#pragma once
// What the per-channel adjustments share: the colour model of a plane, the
// per-channel driver run that skips what it cannot process, and the copy of
// untouched channels when source and destination differ.

#include "storage/ElementTypes.h"

#include <cstdint>

namespace Orvik::DataStorage {
class BaseDataProcessing;
class BaseProgressData;
class ChannelRegion;
class PixelPlane;
class Region;
} // namespace Orvik::DataStorage

namespace Orvik::Document {
class Adjustment;
} // namespace Orvik::Document

namespace Orvik::Document::AdjustmentSupport {

template <class T> constexpr int typeCode()
{
    return sizeof(T) == 1 ? -1 : sizeof(T) == 2 ? -2 : -3;
}

// 0 other, 1 grey, 2 RGB, 3 CMYK, 4 Lab, 5 indexed, by the exact colour channels.
int colorModelOfSet(DataStorage::ChannelSet set);
int colorModelOf(const DataStorage::PixelPlane& plane);

// Runs op on channel id over region, source into destination (in place when
// they are the same plane). false, doing nothing, when either plane lacks
// the channel or a channel's element type is not the operation's.
bool runOnChannel(DataStorage::BaseDataProcessing& op, const DataStorage::PixelPlane& source,
                  DataStorage::PixelPlane& destination, int id, const DataStorage::Region& region,
                  DataStorage::BaseProgressData* progress);

// Copies every channel of the region's set that is not in skip and that
// both planes hold, over its own region; nothing when the planes are one.
void copyUntouched(const DataStorage::PixelPlane& source, DataStorage::PixelPlane& destination,
                   const DataStorage::ChannelRegion& region, std::uint32_t skip);

// Numbers read from a file that are not finite take their field's default, each with a warning: one
// NaN would reach every pixel. True when anything was replaced.
bool replaceNonFinite(Adjustment& adjustment);

} // namespace Orvik::Document::AdjustmentSupport
