/*
 * Tells a plane's colour model from its channels and gives the channel set for a model number.
 */
#include "document/ColorModelOfPlane.h"

#include "storage/PixelPlane.h"

namespace Orvik::Document {

int colorModelOfPlane(const DataStorage::PixelPlane& plane)
{
    return DataStorage::colorModelOf(plane.getChannels(DataStorage::ChannelSet(DataStorage::kColorGroupMask)));
}

DataStorage::ChannelSet colorModelChannels(int model)
{
    // Indexed by model number; RGB, model 2, is 0x1C, which is channel ids 2 to 4.
    static constexpr std::uint32_t sets[] = {0, 0x2, 0x1C, 0x1E0, 0xE00, 0x1000};
    return DataStorage::ChannelSet(model >= 0 && model <= 5 ? sets[model] : 0u);
}

} // namespace Orvik::Document
