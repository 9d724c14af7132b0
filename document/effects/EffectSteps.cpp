/*
 * Holds the drawing steps that layer effects share: working out how far a shadow reaches, copying
 * alpha into a float scratch channel, widening or narrowing and blurring it, and writing colour
 * and alpha to the target. The order is load, shape, fill, store, clear. Scratch coordinates start
 * at the corner of the rectangle that loadScratch reports, so regions must be shifted by it on the
 * way in and back on the way out. The shaping steps work in place on float alpha and handle
 * samples in tiles of 64 by 64.
 */
#include "document/effects/EffectSteps.h"

#include "algorithms/CircleMorphology.h"
#include "color/ColorExchange.h"
#include "color/Profile.h"
#include "document/LayerBlending.h"
#include "document/effects/EffectMath.h"
#include "processing/ApplyProcessing.h"
#include "processing/ChannelBlur.h"
#include "processing/OperationFactories.h"
#include "storage/BufferMgr.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/ProgressData.h"
#include "storage/Region.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Orvik::Document {

using DataStorage::ChannelRegion;
using DataStorage::ChannelSet;
using DataStorage::DataChannel;
using DataStorage::PixelFormat;
using DataStorage::PixelPlane;
using DataStorage::Region;

namespace EffectSteps {

Region grown(const Region& r, int c)
{
    Region g = r;
    // Works on a copy; a growth of 0 or less returns the region unchanged.
    if (c > 0)
        g.adjust(-c, -c, c, c);
    return g;
}

Region shadowReach(const Region& r, int angle, int distance, int blur)
{
    const IPoint truncated = EffectMath::offsetTruncated(angle, distance);
    const IPoint rounded = EffectMath::offsetRounded(angle, distance);
    Region m = truncated.x == 0 && truncated.y == 0 ? r : DataStorage::offsetRegion(r, truncated);
    // Angle 135 and distance 15 truncate to (10, 10) but round to (11, 11). Uniting both covers a
    // shadow placed by either rule; when they agree, one copy is enough.
    if (rounded.x != truncated.x || rounded.y != truncated.y)
        m.unite(DataStorage::offsetRegion(r, rounded));
    return grown(m, blur);
}

IRect shadowBounds(const IRect& r, int angle, int distance, int blur)
{
    const IPoint truncated = EffectMath::offsetTruncated(angle, distance);
    const IPoint rounded = EffectMath::offsetRounded(angle, distance);
    // Offsets are subtracted here, where shadowReach adds them: the result covers the pixels whose
    // shadow can fall into r. With offsets 10 and 11 and blur 20, columns 100..200 become 69..210,
    // each side taking the offset that reaches further.
    return {r.left - std::max(truncated.x, rounded.x) - blur, r.top - std::max(truncated.y, rounded.y) - blur,
            r.right - std::min(truncated.x, rounded.x) + blur, r.bottom - std::min(truncated.y, rounded.y) + blur};
}

DataChannel& loadScratch(DataStorage::tBufferMgr<PixelPlane>& buffers, const Region& G, const DataChannel& layerAlpha,
                         IRect& B)
{
    // Handed back to the caller, who needs its corner to turn layer coordinates into scratch
    // coordinates.
    B = G.boundingRect();
    PixelPlane* plane = buffers.GetPlane("tmp_pp", DataStorage::kTypeFloat, ISize{B.width(), B.height()},
                                         ChannelSet(1u << DataStorage::kChAlpha), true);
    DataChannel& S = *plane->getWritableChannel(DataStorage::kChAlpha);
    const Region inside = G.clipped(layerAlpha.rect());
    Region Z(B);
    // Everything in B that gets no alpha below: gaps between the rectangles of G and parts beyond
    // the layer. They are filled explicitly, so the later steps don't read whatever the buffer
    // held.
    Z.subtract(inside);
    for (const IRect& r : Z.rects())
        S.fillRect(r.translated(-B.left, -B.top), nullptr);
    for (const IRect& r : inside.rects())
        S.copyRect(layerAlpha, r, IPoint{r.left - B.left, r.top - B.top});
    return S;
}

void fillColour(PixelPlane& target, const ChannelRegion& dirty, const Region& region,
                const DataStorage::ColorExchange& colour)
{
    // Limited to the colour channels, so the fill never touches alpha. A target without any of
    // them is left alone.
    const PixelFormat F = target.getPixelFormat(ChannelSet(DataStorage::kColorGroupMask));
    if (F.count() == 0 || region.isEmpty())
        return;
    std::vector<std::uint8_t> pixel(std::size_t(F.pixelSize()) + 16);
    const DataStorage::ProfileRef ref = target.profile();
    // Null when the target's profile is of another class; the colour is then converted with a null
    // profile.
    CMM::cProfile::ptr_t profile(dynamic_cast<CMM::cProfile*>(ref.data()));
    colour.getValues(F, profile, pixel.data(), DataStorage::XFormOptions{});
    // Region says where and dirty says which channels: those it does not list keep their content.
    target.fillRegion(ChannelRegion(region, dirty.channels()), pixel.data(), F);
}

void fillColour(PixelPlane& target, const Region& region, const DataStorage::ColorExchange& colour)
{
    fillColour(target, ChannelRegion(region, ChannelSet(DataStorage::kColorGroupMask)), region, colour);
}

void storeAlpha(PixelPlane& target, const DataChannel& scratch, const Region& region, const IPoint& offset)
{
    // A target without alpha is skipped quietly.
    DataChannel* a = target.getWritableChannel(DataStorage::kChAlpha);
    if (!a)
        return;
    // Region is in scratch coordinates, and offset leads from there to the target.
    for (const IRect& r : region.rects())
        a->copyRect(scratch, r, IPoint{r.left + offset.x, r.top + offset.y});
}

void clearAlphaOutside(PixelPlane& target, const ISize& size, const IRect& keep)
{
    if (!target.hasChannel(DataStorage::kChAlpha))
        return;
    Region O(IRect{0, 0, size.width, size.height});
    // What remains is the plane of the given size without keep. For 100 by 100 and a keep of
    // 10..60 on both axes, that is the frame around the square.
    O.subtract(keep);
    if (O.isEmpty())
        return;
    // The channel list ends with -1.
    const int ids[] = {DataStorage::kChAlpha, -1};
    target.fillRegion(O, nullptr, PixelFormat(ids, target.defaultType()));
}

void invert(DataChannel& alpha, const Region& region)
{
    if (region.isEmpty())
        return;
    DataStorage::ProcessingPtr op = DataStorage::createProcessing_invert(alpha.type(), alpha.type());
    if (!op)
        return;
    DataStorage::DstArg dst;
    dst.channel = &alpha;
    dst.region = region;
    // Source and destination are the same channel, so the alpha is inverted in place. Without an
    // operation for its type it stays unchanged.
    DataStorage::applyProcessing(*op, dst, DataStorage::SrcArg{&alpha, 0, 0});
}

} // namespace EffectSteps

namespace {

// Every sample of rect that is not 0 becomes 1 (NaN included).
void binarise(DataChannel& ch, const IRect& rect)
{
    const IRect R = IRect::intersected(rect, ch.rect());
    if (R.isEmpty())
        return;
    // Tile range with the end rounded up: columns 70..130 give c0 = 1 and c1 = 193 >> 6 = 3, so
    // tiles 1 and 2 are visited.
    const int c0 = R.left >> 6, c1 = (R.right + 63) >> 6, r0 = R.top >> 6, r1 = (R.bottom + 63) >> 6;
    for (int row = r0; row < std::min(r1, ch.tilesY()); ++row) {
        for (int col = c0; col < std::min(c1, ch.tilesX()); ++col) {
            const int n = ch.tileNumber(col, row);
            const IRect tr = ch.tileRect(n);
            const IRect part = IRect::intersected(R, tr);
            if (part.isEmpty())
                continue;
            // A uniform tile is changed through its one value, without opening its samples. The
            // tile is first cut to the channel, because a border tile may reach past it and would
            // otherwise never count as covered.
            if (ch.isTileUniform(n) && R.contains(IRect::intersected(tr, ch.rect()))) {
                float v = 0;
                ch.getTileValue(n, &v);
                if (v != 0.0f) {
                    const float one = 1.0f;
                    ch.fillTile(n, &one);
                }
                continue;
            }
            DataChannel::TileReadWrite w(&ch, n);
            float* d = w.dataAs<float>();
            for (int y = part.top; y < part.bottom; ++y)
                for (int x = part.left; x < part.right; ++x) {
                    // Samples lie in rows of 64 from the tile's corner: x = 70, y = 3 in the tile
                    // that starts at (64, 0) is index 3 * 64 + 6 = 198.
                    float& s = d[(y - tr.top) * 64 + (x - tr.left)];
                    if (s != 0.0f)
                        s = 1.0f;
                }
        }
    }
}

float ranged(float v, float low, float high)
{
    // Low 0.2 and high 0.6 turn 0.3 into 0.25. The two tests come first so that equal limits act
    // as a hard step: any number then returns before the division by zero. NaN passes both tests
    // and stays NaN.
    if (v <= low)
        return 0.0f;
    if (v >= high)
        return 1.0f;
    return (v - low) / (high - low);
}

} // namespace

// Splits size into a hard part, which widens or narrows the shape by whole pixels, and a soft part
// left for the blur. Size 20 with spread 5 gives px = 1 and rest = 19, blurred with sigma 7.6;
// spread 100 gives px = 20 and no blur at all. The result is false when spread and choke are both
// set, when the alpha is not float, or after a cancel, and by then the alpha may be partly
// changed.
bool LayerEffect::ApplySpreadChoke(int size, int spread, int choke, const Region& region, DataChannel& alpha,
                                   const std::atomic<int>* cancel)
{
    if (spread >= 1 && choke >= 1)
        return false;
    if (alpha.type() != DataStorage::kTypeFloat)
        return false;
    const int p = spread >= 1 ? spread : choke;
    const int px = std::max(0, EffectMath::roundAway(double(float(p) / 100.0f * float(size))));
    const int rest = size - px;
    // Soft edges are made hard only when there is a pixel to move. Size 5 with spread 5 gives
    // 0.25, rounds to 0 and keeps the partial alpha for the blur.
    if (px >= 1) {
        // The erosion and the blur read around the region too: samples there
        // are taken as the region's are, or a redrawn part would differ at
        // its edge from a whole drawing.
        binarise(alpha, alpha.rect());
        if (EffectSteps::cancelled(cancel))
            return false;
        // Grown by the blur's share, because the blur reads samples around the region and they
        // must already be widened or narrowed.
        const Region G = EffectSteps::grown(region, std::max(rest, 0));
        if (spread >= 1)
            DataStorage::dilateCircle(px, alpha, alpha, G, nullptr);
        else
            DataStorage::erodeCircle(px, alpha, alpha, G, nullptr);
        if (EffectSteps::cancelled(cancel))
            return false;
    }
    if (rest < 1)
        return true;
    // The floor of 1 applies to a rest of 1 or 2, where rest / 2.5 would be 0.4 or 0.8.
    const float sigma = std::max(1.0f, float(rest) / 2.5f);
    const IRect area = region.boundingRect();
    // The blur covers the whole bounding rectangle, including gaps between the region's parts.
    // Only samples inside region are prepared for use, which is why DropShadow stores no others.
    if (!area.isEmpty())
        DataStorage::blurChannel<float>(alpha, alpha, sigma, sigma, area, alpha.rect(), nullptr, true);
    return !EffectSteps::cancelled(cancel);
}

// Stretches the values between low and high to 0..1 in place, within rect. Alpha that is not float
// is left as it is.
void LayerEffect::ApplyRange(DataChannel& alpha, const IRect& rect, float low, float high,
                             DataStorage::ProgressData* progress)
{
    if (alpha.type() != DataStorage::kTypeFloat)
        return;
    const IRect R = IRect::intersected(rect, alpha.rect());
    if (R.isEmpty())
        return;
    int c0 = R.left / 64, c1 = (R.right + 63) / 64, r0 = R.top / 64, r1 = (R.bottom + 63) / 64;
    c1 = std::min(std::max(c1, c0 + 1), alpha.tilesX());
    r1 = std::min(std::max(r1, r0 + 1), alpha.tilesY());
    for (int row = r0; row < r1; ++row) {
        for (int col = c0; col < c1; ++col) {
            const int n = alpha.tileNumber(col, row);
            const IRect tr = alpha.tileRect(n);
            const IRect part = IRect::intersected(R, tr);
            if (!part.isEmpty()) {
                // The shortcut needs the whole tile inside R, since filling it changes every
                // sample. A tile that R only partly covers is mapped sample by sample.
                if (alpha.isTileUniform(n) && R.contains(tr)) {
                    float v = 0;
                    alpha.getTileValue(n, &v);
                    const float m = ranged(v, low, high);
                    alpha.fillTile(n, &m);
                } else {
                    DataChannel::TileReadWrite w(&alpha, n);
                    float* d = w.dataAs<float>();
                    for (int y = part.top; y < part.bottom; ++y)
                        for (int x = part.left; x < part.right; ++x) {
                            float& s = d[(y - tr.top) * 64 + (x - tr.left)];
                            s = ranged(s, low, high);
                        }
                }
            }
            if (progress) {
                // Counted for each tile visited. A cancel stops between tiles, so those already
                // done stay mapped and the rest keep their old values.
                progress->step();
                if (progress->isCancelled())
                    return;
            }
        }
    }
}

} // namespace Orvik::Document
