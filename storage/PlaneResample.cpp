// Plane resampling: nearest-element sampling channel by channel, and the
// premultiplied form that keeps transparent colour from bleeding into
// visible pixels.
#include "storage/PlaneResample.h"

#include "storage/DataChannel.h"
#include "storage/ElementConvert.h"
#include "storage/PixelPlane.h"
#include "storage/ProgressData.h"
#include "storage/ProgressWeights.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Orvik::DataStorage {

namespace {

// Takes image coordinates and keeps their low bits: (70, 65) is column 6 of row 1 in its tile, so
// 64 + 6 = 70.
int elementIndex(int x, int y)
{
    return ((y & (kTileSize - 1)) << kTileShift) + (x & (kTileSize - 1));
}

// Visits the 64x64 tiles of rect (clipped to bounds) row by row with one
// progress step each; stops after a tile once progress is cancelled.
template <class Fn> void walkTiles(const IRect& rect, const IRect& bounds, int tilesX, ProgressData* progress, Fn fn)
{
    // The empty case returns before the stage is pushed; after that, both ways out have to pop it.
    const IRect r = IRect::intersected(rect, bounds);
    if (r.isEmpty())
        return;
    ProgressData::pushTileStage(progress, r.left, r.top, r.right, r.bottom);
    const int c0 = r.left >> kTileShift, c1 = (r.right - 1) >> kTileShift;
    const int r0 = r.top >> kTileShift, r1 = (r.bottom - 1) >> kTileShift;
    for (int row = r0; row <= r1; ++row) {
        for (int col = c0; col <= c1; ++col) {
            const IRect tile(col * kTileSize, row * kTileSize, (col + 1) * kTileSize, (row + 1) * kTileSize);
            // fn gets the tile number on a grid tilesX wide and the part of that tile inside rect,
            // in image coordinates. Channels indexed with this number must therefore share the
            // grid.
            fn(row * tilesX + col, IRect::intersected(tile, r));
            if (progress) {
                progress->step();
                if (progress->isCancelled()) {
                    ProgressData::popTileStage(progress);
                    return;
                }
            }
        }
    }
    ProgressData::popTileStage(progress);
}

// Integers map to 0..1 by their full range, so 8-bit 255 and 16-bit 65535 both give 1. Floating
// values pass as they are, with double narrowed to float.
template <class T> float normalised(T v)
{
    if constexpr (std::is_same_v<T, std::uint8_t>)
        return float(v) / 255.0f;
    else if constexpr (std::is_same_v<T, std::uint16_t>)
        return float(v) / 65535.0f;
    else
        return float(v);
}

// Integer types need v within 0..1, since a larger result would not fit T. Rounding to nearest
// matters because the float round trip can land just below the original value, and truncating
// would darken it by one step.
template <class T> T stored(float v)
{
    if constexpr (std::is_same_v<T, std::uint8_t>)
        return T(std::lround(v * 255.0f));
    else if constexpr (std::is_same_v<T, std::uint16_t>)
        return T(std::lround(v * 65535.0f));
    else
        return T(v);
}

// Tile numbers come from out's grid, so color, alpha and out must be of equal size. alpha and out
// must hold float; T is the element type of color alone.
template <class T>
void multiplyTyped(const IRect& rect, ProgressData* progress, const DataChannel& color, const DataChannel& alpha,
                   DataChannel& out)
{
    walkTiles(rect, out.rect(), out.tilesX(), progress, [&](int n, const IRect& part) {
        if (alpha.isTileUniform(n)) {
            float a = 1.0f;
            alpha.getTileValue(n, &a);
            if (a == 0.0f) {
                const float zero = 0.0f;
                // Fully transparent tiles are cleared without reading the colour. This clears the
                // whole tile, even where it lies outside rect, so out should be a scratch channel.
                out.fillTile(n, &zero);
                return;
            }
        }
        DataChannel::TileReadOnly c(&color, n);
        DataChannel::TileReadOnly a(&alpha, n);
        DataChannel::TileReadWrite o(&out, n);
        for (int y = part.top; y < part.bottom; ++y) {
            const int i0 = elementIndex(part.left, y);
            const T* cs = c.dataAs<T>() + i0;
            const float* as = a.dataAs<float>() + i0;
            float* os = o.dataAs<float>() + i0;
            for (int x = 0; x < part.width(); ++x)
                os[x] = normalised(cs[x]) * as[x];
        }
    });
}

// Undoes multiplyTyped after sampling; T is the type of out, while the other two channels hold
// float. For 8-bit colour 200 under alpha 0.5, the product is about 0.392, the quotient 0.784, and
// stored gives 200 again.
template <class T>
void divideTyped(const IRect& rect, ProgressData* progress, const DataChannel& premultiplied,
                 const DataChannel& alpha, DataChannel& out)
{
    walkTiles(rect, out.rect(), out.tilesX(), progress, [&](int n, const IRect& part) {
        if (alpha.isTileUniform(n)) {
            float a = 1.0f;
            alpha.getTileValue(n, &a);
            // No colour can be recovered under zero alpha, so out keeps what it had there.
            if (a == 0.0f)
                return;
        }
        DataChannel::TileReadOnly p(&premultiplied, n);
        DataChannel::TileReadOnly a(&alpha, n);
        DataChannel::TileReadWrite o(&out, n);
        for (int y = part.top; y < part.bottom; ++y) {
            const int i0 = elementIndex(part.left, y);
            const float* ps = p.dataAs<float>() + i0;
            const float* as = a.dataAs<float>() + i0;
            T* os = o.dataAs<T>() + i0;
            for (int x = 0; x < part.width(); ++x) {
                // Near-zero alpha would blow up the quotient, so such elements are also left as
                // they were.
                if (std::fabs(as[x]) <= 1e-6f)
                    continue;
                // Keeps rounding errors from overflowing integer types; floating colour outside
                // 0..1 is cut to that range too.
                const float v = std::clamp(ps[x] / as[x], 0.0f, 1.0f);
                os[x] = stored<T>(v);
            }
        }
    });
}

bool cancelled(const ProgressData* progress)
{
    return progress && progress->isCancelled();
}

// Ends the stage pushed for the call on every way out.
struct StageScope {
    // The stage is pushed here and popped in the destructor, so early returns on failure or
    // cancellation stay balanced. Copying a scope would pop the stage twice.
    explicit StageScope(ProgressData* p) : progress(p)
    {
        if (progress)
            progress->pushStage();
    }
    ~StageScope()
    {
        if (progress)
            progress->popStage();
    }
    ProgressData* progress;
};

} // namespace

// type is the element type of color. Other types than these four leave out untouched;
// resamplePlane turns non-numeric channels away before it gets here.
void multiplyByAlpha(int type, const IRect& rect, ProgressData* progress, const DataChannel& color,
                     const DataChannel& alpha, DataChannel& out)
{
    switch (type) {
    case kTypeUInt8: multiplyTyped<std::uint8_t>(rect, progress, color, alpha, out); break;
    case kTypeUInt16: multiplyTyped<std::uint16_t>(rect, progress, color, alpha, out); break;
    case kTypeFloat: multiplyTyped<float>(rect, progress, color, alpha, out); break;
    case kTypeDouble: multiplyTyped<double>(rect, progress, color, alpha, out); break;
    default: break;
    }
}

// type describes out, the channel that receives the restored colour, not the float input.
void divideByAlpha(int type, const IRect& rect, ProgressData* progress, const DataChannel& premultiplied,
                   const DataChannel& alpha, DataChannel& out)
{
    switch (type) {
    case kTypeUInt8: divideTyped<std::uint8_t>(rect, progress, premultiplied, alpha, out); break;
    case kTypeUInt16: divideTyped<std::uint16_t>(rect, progress, premultiplied, alpha, out); break;
    case kTypeFloat: divideTyped<float>(rect, progress, premultiplied, alpha, out); break;
    case kTypeDouble: divideTyped<double>(rect, progress, premultiplied, alpha, out); break;
    default: break;
    }
}

bool resamplePlane(PixelPlane& dst, const IRect& dstRect, const PixelPlane& src, const IRect& srcRect,
                   bool premultipliedAlpha, ProgressData* progress)
{
    // Nothing to read or nothing to write counts as success, not as an error.
    if (srcRect.isEmpty() || IRect::intersected(srcRect, src.rect()).isEmpty() || dstRect.isEmpty() ||
        IRect::intersected(dstRect, dst.rect()).isEmpty())
        return true;
    // Within one plane, overlapping areas would have sampling read elements it has already
    // overwritten.
    if (&dst == &src && srcRect.intersects(dstRect))
        return false;
    // Colour channels must match as a group, whereas other channels are simply limited to those
    // both planes have.
    if (dst.getPixelFormat(kColorGroupMask) != src.getPixelFormat(kColorGroupMask))
        return false;
    std::uint32_t set = src.getChannels(kAllChannelsMask) & dst.getChannels(kAllChannelsMask);
    if (!set)
        return false;
    // Sampling copies source elements as they are: a channel whose type
    // differs between the planes would be reinterpreted, so refuse up front.
    for (int id : ChannelSet(set))
        if (src.getChannelType(id) != dst.getChannelType(id) || !isNumericType(src.getChannelType(id)))
            return false;

    const std::uint32_t alphaBit = 1u << kChAlpha;
    bool premultiplied = false;
    // Weighting needs both alpha and at least one other channel; otherwise the plain path samples
    // everything, alpha included.
    if (premultipliedAlpha && (set & alphaBit) && (set & ~alphaBit)) {
        set &= ~alphaBit;
        const DataChannel* srcAlpha = src.getChannel(kChAlpha);
        double value[1] = {};
        // With one alpha value over the whole source area the weights would cancel out, so alpha
        // is filled directly and the rest is sampled plainly. A double is wide enough for any of
        // the numeric elements handled here, and the types were checked to be equal.
        if (srcAlpha->isUniform(srcRect, value)) {
            dst.getWritableChannel(kChAlpha)->fillRect(dstRect, value);
        } else {
            premultiplied = true;
        }
    }

    StageScope stage(progress);
    if (!premultiplied) {
        // set cannot be empty here: it was tested above, and alpha is only taken out when another
        // channel remains.
        const double share = 1.0 / double(__builtin_popcount(set));
        for (int id : ChannelSet(set)) {
            if (progress)
                progress->beginPhase(share);
            const DataChannel* s = src.getChannel(id);
            DataChannel* d = dst.getWritableChannel(id);
            if (!d->resampleNearest(*s, dstRect, srcRect, progress) || cancelled(progress))
                return false;
        }
        return true;
    }

    const int n = __builtin_popcount(set);
    ProgressWeights weights;
    weights.setWeight(QStringLiteral("alphaScale"), 1.0);
    weights.setWeight(QStringLiteral("colorMul"), n);
    weights.setWeight(QStringLiteral("colorScale"), n);
    weights.setWeight(QStringLiteral("colorDiv"), n);

    // The scratch channels have the full size of their planes rather than of the rectangles, so
    // the same rectangles and tile numbers apply to them. The two colour buffers are reused for
    // each channel in turn.
    DataChannel srcAlphaF(src.size(), kTypeFloat);
    DataChannel srcColorF(src.size(), kTypeFloat);
    DataChannel dstAlphaF(dst.size(), kTypeFloat);
    DataChannel dstColorF(dst.size(), kTypeFloat);
    // The multiply pass reads alpha as float, whatever type the plane stores it in.
    srcAlphaF.copyRect(*src.getChannel(kChAlpha), src.rect(), IPoint{0, 0});

    if (progress)
        progress->beginPhase(weights.fraction(QStringLiteral("alphaScale")));
    if (!dstAlphaF.resampleNearest(srcAlphaF, dstRect, srcRect, progress) || cancelled(progress))
        return false;
    // The colour passes go on dividing by dstAlphaF, so rounding alpha to an integer type here
    // does not affect the colours.
    dst.getWritableChannel(kChAlpha)->copyRect(dstAlphaF, dstRect, IPoint{dstRect.left, dstRect.top});

    for (int id : ChannelSet(set)) {
        // Each channel goes through the passes of its own element type, so
        // planes whose channels differ in type are still handled correctly.
        if (progress)
            progress->beginPhase(weights.fraction(QStringLiteral("colorMul")) / n);
        const DataChannel* s = src.getChannel(id);
        multiplyByAlpha(s->type(), srcRect, progress, *s, srcAlphaF, srcColorF);
        if (cancelled(progress))
            return false;
        if (progress)
            progress->beginPhase(weights.fraction(QStringLiteral("colorScale")) / n);
        // Colour is sampled with the same rectangles as alpha, so each product meets the alpha it
        // was multiplied by when divided below.
        if (!dstColorF.resampleNearest(srcColorF, dstRect, srcRect, progress) || cancelled(progress))
            return false;
        if (progress)
            progress->beginPhase(weights.fraction(QStringLiteral("colorDiv")) / n);
        DataChannel* d = dst.getWritableChannel(id);
        divideByAlpha(d->type(), dstRect, progress, dstColorF, dstAlphaF, *d);
        // On cancellation, alpha and any channels already finished stay written, so after a false
        // result the destination may be partly updated.
        if (cancelled(progress))
            return false;
    }
    return true;
}

} // namespace Orvik::DataStorage
