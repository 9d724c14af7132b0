/*
 * Composites a layer plane onto a destination in two stages. CombinePlanes settles the alphas
 * first: it finds or builds a backdrop alpha and, for Dissolve, obtains a mask channel, both
 * scratch planes coming from the cache. CombinePlanesWithAlphas then picks the combine function
 * for the mode, fills the mask if there is one, and hands everything to that function.
 */
#include "document/blending/CombinePlanes.h"

#include "document/blending/LayerCombiner.h"
#include "processing/ApplyProcessing.h"
#include "processing/OperationFactories.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

#include <algorithm>
#include <cstring>

namespace Orvik::Document {

using namespace DataStorage;

namespace {

constexpr ChannelSet kAlphaOnly(1u << 13);

// The region's bounds pushed out to whole tiles, then kept on the plane.
IRect tileBounds(const Region& region, ISize size)
{
    const IRect b = region.boundingRect();
    // Masking with ~63 rounds down, for negative coordinates too, and adding 63 first makes it
    // round up. A region spanning 70 to 130 becomes 64 to 192.
    IRect t(b.left & ~63, b.top & ~63, (b.right + 63) & ~63, (b.bottom + 63) & ~63);
    if (t.isEmpty())
        return t;
    // Clamping comes after the rounding, so an edge tile may be partial: on a plane 150 wide the
    // 192 above becomes 150. A region wholly off the plane gives an empty rectangle, which the
    // caller tests for.
    return IRect(std::max(t.left, 0), std::max(t.top, 0), std::min(t.right, size.width),
                 std::min(t.bottom, size.height));
}

} // namespace

void CombinePlanes(PixelPlane& destination, const Region& region, ChannelSet channels, const PixelPlane& layer,
                   const DataChannel* layerAlpha, const IPoint& layerPos, const IPoint& layerAlphaPos, int mode,
                   bool composeAlpha, float opacity, BufferMgr& cache, int seed)
{
    // Alpha alone is a mask, not the alpha of a backdrop.
    const ChannelSet held = destination.getChannels(ChannelSet(0x7FFFFFFEu));
    // Ids 2, 3, 4 and 13 give four bits, so channel 13 is the backdrop's alpha; id 13 alone gives
    // one bit and takes the opaque scratch path.
    const bool ownAlpha = held.contains(13) && __builtin_popcount(held.bits()) >= 2;
    const DataChannel* backdropAlpha = nullptr;
    if (ownAlpha) {
        backdropAlpha = destination.getChannel(13);
    } else {
        const int type = destination.getChannelType(0);
        PixelPlane* scratch = cache.GetPlane("CmbFn_Alpha", type, destination.size(), kAlphaOnly, true);
        DataChannel* a = scratch->getWritableChannel(13);
        if (!a)
            return;
        // Holds one fully opaque sample in the channel's own element type, as fillRect takes it by
        // raw bytes.
        alignas(8) unsigned char full[8] = {};
        if (a->type() == kTypeUInt8) {
            full[0] = 255;
        } else if (a->type() == kTypeUInt16) {
            const std::uint16_t v = 65535;
            std::memcpy(full, &v, 2);
        } else if (a->type() == kTypeFloat) {
            const float v = 1.0f;
            std::memcpy(full, &v, 4);
        } else {
            return;
        }
        // Only the tiles under the region are made opaque; the rest of the scratch plane must not
        // be relied on.
        const IRect t = tileBounds(region, destination.size());
        if (!t.isEmpty())
            a->fillRect(t, full);
        backdropAlpha = a;
    }
    DataChannel* dissolve = nullptr;
    if (mode == LayerCombiner::kDissolve && layerAlpha) {
        PixelPlane* scratch = cache.GetPlane("CmbFn_dissAlpha", layerAlpha->type(),
                                             ISize{layerAlpha->width(), layerAlpha->height()}, kAlphaOnly, true);
        dissolve = scratch->getWritableChannel(13);
    }
    CombinePlanesWithAlphas(destination, region, channels, destination, backdropAlpha, layer, layerAlpha, dissolve,
                            layerPos, layerAlphaPos, mode, composeAlpha, opacity, cache, seed);
}

void CombinePlanesWithAlphas(PixelPlane& destination, const Region& region, const ChannelSet& channels,
                             const PixelPlane& backdrop, const DataChannel* backdropAlpha, const PixelPlane& layer,
                             const DataChannel* layerAlpha, DataChannel* dissolve, const IPoint& layerPos,
                             const IPoint& layerAlphaPos, int mode, bool composeAlpha, float opacity,
                             BufferMgr& cache, int seed)
{
    const LayerCombiner::CmbFn fn = LayerCombiner::GetCombineFunction(mode);
    if (!fn)
        return;
    // Without bit 13 the combine function is not asked for alpha: 0x201C becomes 0x1C.
    ChannelSet set = channels;
    if (!composeAlpha)
        set = ChannelSet(set.bits() & ~(1u << 13));
    if (mode == LayerCombiner::kDissolve) {
        // No mask means nothing to show, not the layer undissolved.
        if (!dissolve || !layerAlpha)
            return;
        ProcessingPtr op = createProcessing_alpha_dissolve(dissolve->type(), layerAlpha->type(), seed);
        if (!op)
            return;
        op->setOpacity(opacity);
        // The mask lies in the layer alpha's coordinates, so the pattern
        // stays with the layer and is read back at its position.
        DstArg dst;
        dst.channel = dissolve;
        for (const IRect& r : region.rects())
            dst.region.add(r.translated(-layerAlphaPos.x, -layerAlphaPos.y));
        dst.fillOutside = true;
        dst.fillValue = 0;
        applyProcessing(*op, dst, SrcArg{layerAlpha, 0, 0});
        // Swapped only after the operation has read the real alpha; layerAlphaPos still fits,
        // since the mask shares its coordinates.
        layerAlpha = dissolve;
    }
    fn(destination, region, set, backdrop, backdropAlpha, layer, layerAlpha, layerPos, layerAlphaPos, opacity,
       cache);
}

} // namespace Orvik::Document
