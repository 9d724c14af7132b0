#include "tools/brush/MagicCombine.h"

#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"
#include "storage/ParallelFor.h"
#include "storage/PixelPlane.h"
#include "tools/brush/MagicModel.h"
#include "tools/brush/SampleValues.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace Orvik {

using namespace DataStorage;


MagicCombine::MagicCombine(const DataChannel& coverage, const DataChannel& baseMask, const DataChannel& candidateMask,
                           DataChannel& workingMask, const PixelPlane& baseImage, const PixelPlane& sourceCopy,
                           PixelPlane& workingImage, int mode)
    : coverage_(coverage), baseMask_(baseMask), candidate_(candidateMask), working_(workingMask), mode_(mode)
{
    for (int id : sourceCopy.getChannels(ChannelSet(kColorGroupMask))) {
        const DataChannel* base = baseImage.getChannel(id);
        const DataChannel* source = sourceCopy.getChannel(id);
        if (!base || !source || base->type() != source->type())
            continue;
        if (colourType_ == 0)
            colourType_ = base->type();
        else if (colourType_ != base->type())
            continue;
        colours_.push_back({base, source, workingImage.getWritableChannel(id)});
    }
}

void MagicCombine::run(const IRect& bounds)
{
    const int mask = working_.type();
    if (baseMask_.type() != mask || candidate_.type() != mask || coverage_.type() != kTypeUInt16)
        return;
    const int colour = colours_.empty() ? mask : colourType_;
    if (mask == kTypeUInt8 && colour == kTypeUInt8)
        runTyped<std::uint8_t, std::uint8_t>(bounds);
    else if (mask == kTypeUInt8 && colour == kTypeUInt16)
        runTyped<std::uint8_t, std::uint16_t>(bounds);
    else if (mask == kTypeUInt16 && colour == kTypeUInt16)
        runTyped<std::uint16_t, std::uint16_t>(bounds);
    else if (mask == kTypeUInt8 && colour == kTypeFloat)
        runTyped<std::uint8_t, float>(bounds);
    else if (mask == kTypeFloat && colour == kTypeFloat)
        runTyped<float, float>(bounds);
}

template <class M, class C> void MagicCombine::runTyped(const IRect& bounds)
{
    IRect r = bounds;
    r.intersect(working_.rect());
    r.intersect(coverage_.rect());
    r.intersect(baseMask_.rect());
    r.intersect(candidate_.rect());
    if (r.isEmpty())
        return;
    const float maskMax = BrushDetail::fullValue<M>();
    const std::size_t colours = colours_.size();
    const int c0 = r.left / kTileSize, c1 = (r.right - 1) / kTileSize;
    const int row0 = r.top / kTileSize, row1 = (r.bottom - 1) / kTileSize;
    const int columns = c1 - c0 + 1;
    // Tiles are independent: each chunk of them on the worker pool.
    parallel_for(0, std::uint32_t(columns * (row1 - row0 + 1)), [&](std::uint64_t from, std::uint64_t to) {
        std::vector<DataChannel::TileReadOnly> bases(colours), sources(colours);
        std::vector<DataChannel::TileReadWrite> outs(colours);
        for (std::uint64_t n = from; n < to; ++n) {
            const int column = c0 + int(n % std::uint64_t(columns)), row = row0 + int(n / std::uint64_t(columns));
            const int tile = coverage_.tileNumber(column, row);
            const IRect tileRect = coverage_.tileRect(tile);
            const IRect part = tileRect.intersected(r);
            DataChannel::TileReadOnly cov(&coverage_, tile);
            if (cov.isUniform()) {
                std::uint16_t v = 0;
                cov.value(&v);
                if (v == 0)
                    continue;
            }
            DataChannel::TileReadOnly base(&baseMask_, tile), cand(&candidate_, tile);
            DataChannel::TileReadWrite out(&working_, tile);
            // Where the source tile is the stroke-start tile itself the mix
            // gives the start colours back: leave the working tile shared.
            bool mixColours = false;
            for (std::size_t k = 0; k < colours; ++k)
                mixColours |= colours_[k].base->tileRecord(tile) != colours_[k].source->tileRecord(tile);
            const std::size_t mixed = mixColours ? colours : 0;
            for (std::size_t k = 0; k < mixed; ++k) {
                bases[k] = DataChannel::TileReadOnly(colours_[k].base, tile);
                sources[k] = DataChannel::TileReadOnly(colours_[k].source, tile);
                outs[k] = DataChannel::TileReadWrite(colours_[k].working, tile);
            }
            const std::uint16_t* c = cov.dataAs<std::uint16_t>();
            const M* b = base.dataAs<M>();
            const M* a = cand.dataAs<M>();
            M* w = out.dataAs<M>();
            for (int y = part.top; y < part.bottom; ++y)
                for (int x = part.left; x < part.right; ++x) {
                    const std::size_t i = std::size_t(y - tileRect.top) * kTileSize + std::size_t(x - tileRect.left);
                    if (c[i] == 0)
                        continue;
                    if ((mode_ == kMagicClean && !(a[i] < b[i])) || (mode_ == kMagicRepair && !(a[i] > b[i])))
                        continue;
                    const float a0 = float(b[i]) / maskMax, a1 = float(a[i]) / maskMax;
                    const float f = float(c[i]) / 65535.0f;
                    const float t = a0 + (a1 - a0) * f;
                    w[i] = BrushDetail::storeSample<M>(t * maskMax);
                    if (t == 0.0f)
                        continue;
                    for (std::size_t k = 0; k < mixed; ++k) {
                        const float base0 = float(bases[k].dataAs<C>()[i]);
                        const float src = float(sources[k].dataAs<C>()[i]);
                        outs[k].dataAs<C>()[i] = BrushDetail::storeSample<C>((a0 * base0 + (a1 * src - a0 * base0) * f) / t);
                    }
                }
        }
    });
}

} // namespace Orvik
