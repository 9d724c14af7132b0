#pragma once
// The colour model of a plane from the colour channels it holds, and the
// channel ids of each model.

#include "storage/ElementTypes.h"

namespace Orvik::DataStorage {
class PixelPlane;
}

namespace Orvik::Document {

// 1 Gray, 2 RGB, 3 CMYK, 4 Lab, 5 indexed, 0 for any other set of ids 1..12.
int colorModelOfPlane(const DataStorage::PixelPlane& plane);
// The colour channels of a model, empty for 0 and unknown numbers.
DataStorage::ChannelSet colorModelChannels(int model);

} // namespace Orvik::Document
