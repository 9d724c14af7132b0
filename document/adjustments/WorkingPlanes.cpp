/*
 * Copies the channels that carry no colour straight across, and computes the tile-aligned
 * rectangle and shifted region in which colour can be worked on.
 */
#include "document/adjustments/WorkingPlanes.h"

#include "storage/DataChannel.h"

namespace Orvik::Document::WorkingPlanes {

using namespace DataStorage;

bool copyNonColor(const PixelPlane& source, PixelPlane& destination, const Region& region,
                  ProgressData* progress)
{
    if (&source == &destination)
        return !(progress && progress->isCancelled());
    for (int id : source.getChannels(ChannelSet(kNonColorMask))) {
        if (destination.hasChannel(id) && !region.isEmpty())
            destination.getWritableChannel(id)->copyRects(*source.getChannel(id), region.rects(), {0, 0});
        if (progress && progress->isCancelled())
            return false;
    }
    return true;
}

Frame frameOf(const PixelPlane& source, const Region& region)
{
    Frame f;
    const Region clipped = region.clipped(source.rect());
    if (clipped.isEmpty())
        return f;
    const IRect b = clipped.boundingRect();
    // Clearing the low six bits rounds down to the 64-pixel tile grid: left 70 becomes 64, so that
    // pixel sits at x 6 in f.region. Right and bottom stay unrounded.
    f.area = IRect{b.left & ~63, b.top & ~63, b.right, b.bottom};
    f.region = offsetRegion(clipped, {-f.area.left, -f.area.top});
    return f;
}

} // namespace Orvik::Document::WorkingPlanes
