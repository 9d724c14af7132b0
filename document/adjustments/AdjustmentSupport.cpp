#include "document/adjustments/AdjustmentSupport.h"

#include "processing/ApplyProcessing.h"
#include "processing/BaseDataProcessing.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

namespace Orvik::Document::AdjustmentSupport {

using namespace DataStorage;

int colorModelOfSet(ChannelSet set)
{
    switch (std::uint32_t(set) & kColorGroupMask) {
    case 1u << 1:
        return 1;
    case (1u << 2) | (1u << 3) | (1u << 4):
        return 2;
    case (1u << 5) | (1u << 6) | (1u << 7) | (1u << 8):
        return 3;
    case (1u << 9) | (1u << 10) | (1u << 11):
        return 4;
    case 1u << 12:
        return 5;
    default:
        return 0;
    }
}

int colorModelOf(const PixelPlane& plane)
{
    return colorModelOfSet(plane.getChannels(ChannelSet(kColorGroupMask)));
}

bool runOnChannel(BaseDataProcessing& op, const PixelPlane& source, PixelPlane& destination, int id,
                  const Region& region, BaseProgressData* progress)
{
    const DataChannel* s = source.getChannel(id);
    if (!s || !destination.hasChannel(id))
        return false;
    if (destination.getChannel(id)->type() != op.getArgType(0) || s->type() != op.getArgType(1))
        return false;
    if (region.isEmpty())
        return true;
    DataChannel* d = destination.getWritableChannel(id);
    DstArg dst;
    dst.channel = d;
    dst.region = region;
    applyProcessing(op, dst, SrcArg{&source == &destination ? d : s, 0, 0}, progress);
    return true;
}

void copyUntouched(const PixelPlane& source, PixelPlane& destination, const ChannelRegion& region,
                   std::uint32_t skip)
{
    if (&source == &destination)
        return;
    for (int id : region.channels()) {
        if (id < 32 && (skip & (1u << id)))
            continue;
        const DataChannel* s = source.getChannel(id);
        if (!s || !destination.hasChannel(id))
            continue;
        const Region& r = region.region(id);
        if (!r.isEmpty())
            destination.getWritableChannel(id)->copyRects(*s, r.rects(), {0, 0});
    }
}

} // namespace Orvik::Document::AdjustmentSupport
