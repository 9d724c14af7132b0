/*
 * Runs an invert operation over the selected channels, built separately for each channel from its
 * own source and destination types. Apply narrows the region's channel set, counts what is left to
 * size the progress phases, then takes the channels in rising id order. The adjustment keeps no
 * settings of its own.
 */
#include "document/adjustments/Adjustment_Invert.h"

#include "document/adjustments/AdjustmentSupport.h"
#include "processing/OperationFactories.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/ProgressData.h"
#include "storage/Region.h"

namespace Orvik::Document {

using namespace DataStorage;

Adjustment_Invert::Adjustment_Invert()
{
    setObjectName(QStringLiteral("Invert"));
}

Adjustment_Invert::Adjustment_Invert(const Adjustment_Invert& o) : Adjustment(o) {}

Adjustment_Invert* Adjustment_Invert::Clone() const
{
    return new Adjustment_Invert(*this);
}

void Adjustment_Invert::Apply(const PixelPlane& source, PixelPlane& destination, const ChannelRegion& region,
                              ProgressData* progress, Buffers*) const
{
    std::uint32_t ids = region.channels();
    // A lone channel is processed whatever it is (the Mask alone, say).
    const bool single = ids != 0 && (ids & (ids - 1)) == 0;
    // Clearing the lowest bit gives zero only for a one-bit set: 0b0110 & 0b0101 leaves 0b0100, so
    // a pair counts as several channels and loses the ids outside the colour group.
    if (!single)
        ids &= kColorGroupMask;
    int n = 0;
    for (int id = 0; id < 32; ++id)
        n += (ids >> id) & 1;
    const ProgressStageGuard stage = ProgressData::scopedStage(progress);
    for (int id = 0; id < 32; ++id) {
        if (!((ids >> id) & 1))
            continue;
        // Equal shares, 1/3 each for three channels; n is not zero here because a set bit was just
        // found.
        if (progress && !progress->isFlat())
            progress->beginPhase(1.0 / n);
        const DataChannel* s = source.getChannel(id);
        const DataChannel* d = destination.getChannel(id);
        if (!s || !d)
            continue;
        // Built for each channel's own element types, so a channel unlike
        // the plane's default type is inverted rather than refused.
        ProcessingPtr op = createProcessing_invert(d->type(), s->type());
        // With no operation for this type pair the samples are copied as they are, which is needed
        // only when the planes differ.
        if (op)
            AdjustmentSupport::runOnChannel(*op, source, destination, id, region.region(id), nullptr);
        else if (&source != &destination && !region.region(id).isEmpty())
            destination.getWritableChannel(id)->copyRects(*s, region.region(id).rects(), {0, 0});
        // Cancelling leaves the channels already done inverted and the later ones unprocessed.
        if (progress && progress->isCancelled())
            break;
        if (progress)
            progress->step();
    }
}

} // namespace Orvik::Document
