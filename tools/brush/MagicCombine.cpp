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

namespace {

// storeSample<std::uint8_t> without floor, whose SSE2 form is a call: the
// rounded value is positive here, so truncation floors it.
inline std::uint8_t store8(float v)
{
    const float r = v + 0.5f;
    return !(v > 0.0f) ? std::uint8_t(0) : r >= 255.0f ? std::uint8_t(255) : std::uint8_t(int(r));
}

// One row of an 8-bit mask with 8-bit colours, in the order and rounding
// of the per-pixel form, written as selects so that it vectorises: the
// mask where the pixel takes part, then each colour where it does and its
// blended alpha is not zero.
void combineRow8(int n, int mode, const std::uint16_t* __restrict c, const std::uint8_t* __restrict b,
                 const std::uint8_t* __restrict a, std::uint8_t* __restrict w, float* __restrict a0s,
                 float* __restrict a1s, float* __restrict fs, float* __restrict ts, std::uint8_t* __restrict mix)
{
    for (int x = 0; x < n; ++x) {
        const bool skip = c[x] == 0 || (mode == kMagicClean && !(a[x] < b[x])) ||
                          (mode == kMagicRepair && !(a[x] > b[x]));
        const float a0 = float(b[x]) / 255.0f, a1 = float(a[x]) / 255.0f;
        const float f = float(c[x]) / 65535.0f;
        const float t = a0 + (a1 - a0) * f;
        const std::uint8_t stored = store8(t * 255.0f);
        w[x] = skip ? w[x] : stored;
        a0s[x] = a0;
        a1s[x] = a1;
        fs[x] = f;
        ts[x] = t;
        mix[x] = std::uint8_t(!skip && t != 0.0f);
    }
}

void mixRow8(int n, const float* __restrict a0s, const float* __restrict a1s, const float* __restrict fs,
             const float* __restrict ts, const std::uint8_t* __restrict mix, const std::uint8_t* __restrict base,
             const std::uint8_t* __restrict source, std::uint8_t* __restrict out)
{
    for (int x = 0; x < n; ++x) {
        const float base0 = float(base[x]), src = float(source[x]);
        const float a0 = a0s[x];
        const std::uint8_t v = store8((a0 * base0 + (a1s[x] * src - a0 * base0) * fs[x]) / ts[x]);
        out[x] = mix[x] ? v : out[x];
    }
}

} // namespace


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
            if constexpr (std::is_same<M, std::uint8_t>::value && std::is_same<C, std::uint8_t>::value) {
                float a0s[kTileSize], a1s[kTileSize], fs[kTileSize], ts[kTileSize];
                std::uint8_t mix[kTileSize];
                const int n = part.width();
                for (int y = part.top; y < part.bottom; ++y) {
                    const std::size_t i = std::size_t(y - tileRect.top) * kTileSize + std::size_t(part.left - tileRect.left);
                    combineRow8(n, mode_, c + i, b + i, a + i, w + i, a0s, a1s, fs, ts, mix);
                    for (std::size_t k = 0; k < mixed; ++k)
                        mixRow8(n, a0s, a1s, fs, ts, mix, bases[k].dataAs<C>() + i, sources[k].dataAs<C>() + i,
                                outs[k].dataAs<C>() + i);
                }
                continue;
            }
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
