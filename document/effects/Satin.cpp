/*
 * Paints one colour through the difference of two shifted copies of a layer's alpha. Render copies
 * the alpha into two scratch channels, moved by the offset and by its opposite, blurs both, shapes
 * them by the contour and stores their absolute difference as the target's alpha. GetBounds,
 * ExtendRegion and Render derive the offset and the blur radius in the same way from a scaled copy
 * of the parameters, so a change to one must be made in the others.
 */
#include "document/effects/Satin.h"

#include "app/SettingsGroup.h"
#include "document/effects/EffectFactory.h"
#include "document/effects/EffectMath.h"
#include "document/effects/EffectSteps.h"
#include "processing/PlaneBlur.h"
#include "storage/BufferMgr.h"
#include "storage/PixelPlane.h"
#include "storage/ProgressData.h"
#include "storage/Region.h"

#include <QColor>

#include <algorithm>
#include <cstring>

namespace Orvik::Document {

using DataStorage::ChannelSet;
using DataStorage::DataChannel;
using DataStorage::Region;
namespace Steps = EffectSteps;

namespace {

// Scratch channels of the two copies: this one is moved by -d and later receives the difference,
// the next is moved by d.
constexpr int kChA = 10;
constexpr int kChQ = 11;

// In float like the other kinds, saturating instead of overflowing.
int scaledUnclamped(int v, float factor)
{
    return EffectMath::roundAway(double(float(v) * factor));
}

// U with its copies moved by d and by -d.
Region withBothCopies(const Region& U, const IPoint& d)
{
    Region R = U;
    R.unite(DataStorage::offsetRegion(U, IPoint{-d.x, -d.y}));
    R.unite(DataStorage::offsetRegion(U, d));
    return R;
}

// Inputs 0.8 and 0.2 give 0.6, or 0.4 with invert. Equal inputs give 0, so with invert a place
// where both copies are empty comes out fully painted.
float difference(float a, float q, bool invert)
{
    const float v = a > q ? a - q : q - a;
    return invert ? 1.0f - v : v;
}

} // namespace

Satin::EffectParams::EffectParams() : combiner(new LayerCombiner), colour(QColor(0, 0, 0))
{
    combiner.data()->SetOpacity(0.6f);
}

bool Satin::EffectParams::operator==(const EffectParams& o) const
{
    // The same pointer is enough; otherwise both must be set before the combiners are compared by
    // value, so a null one equals only another null.
    const bool sameCombiner = combiner == o.combiner || (combiner && o.combiner && *combiner == *o.combiner);
    return sameCombiner && colour.isEqual(o.colour, false) && distance == o.distance && angle == o.angle &&
           size == o.size && invert == o.invert && contour == o.contour;
}

void Satin::EffectParams::Scale(float factor)
{
    distance = scaledUnclamped(distance, factor);
    size = scaledUnclamped(size, factor);
}

bool Satin::IsEqual(const LayerEffect* other) const
{
    const auto* o = qobject_cast<const Satin*>(other);
    return o && params == o->params;
}

void Satin::Save(SettingsGroupRW& group) const
{
    SettingsGroupRW g(group, QStringLiteral("Satin"));
    LayerEffect::Save(g);
    if (params.combiner)
        params.combiner->Save(g);
    DataStorage::ColorExchange::write(g, "OverlayColor", params.colour);
    g.setValue(QStringLiteral("Distance"), params.distance);
    g.setValue(QStringLiteral("Angle"), params.angle);
    g.setValue(QStringLiteral("Size"), params.size);
    g.setValue(QStringLiteral("Invert"), params.invert);
    params.contour.Save(g);
}

void Satin::Load(const SettingsGroupRO& group)
{
    const SettingsGroupRO g(group, QStringLiteral("Satin"));
    LayerEffect::Load(g);
    if (!params.combiner)
        params.combiner.reset(new LayerCombiner);
    params.combiner.detach()->Load(g);
    const EffectParams d;
    params.colour = DataStorage::ColorExchange::read(g, "OverlayColor", d.colour);
    // A stored size of 2^31 would overflow the blur reach: the ranges of the panel.
    params.distance = std::clamp(g.value(QStringLiteral("Distance"), d.distance).toInt(), 0, 3000);
    params.angle = g.value(QStringLiteral("Angle"), d.angle).toInt();
    params.size = std::clamp(g.value(QStringLiteral("Size"), d.size).toInt(), 0, 250);
    params.invert = g.value(QStringLiteral("Invert"), d.invert).toBool();
    params.contour.Load(g);
    replaceNonFinite(*this);
}

// The union of the rectangle and both moved copies, widened by the blur radius. A span of 0 to 100
// with an offset of 10 and a radius of 8 becomes -18 to 118.
IRect Satin::GetBounds(const IRect& rect, float scale) const
{
    EffectParams p = params;
    if (scale != 1.0f)
        p.Scale(scale);
    const IPoint d = EffectMath::offsetTruncated(p.angle, p.distance);
    const int b = BlurRadius(p.size);
    IRect r = rect;
    r |= rect.translated(-d.x, -d.y);
    r |= rect.translated(d.x, d.y);
    return {r.left - b, r.top - b, r.right + b, r.bottom + b};
}

void Satin::ExtendRegion(const IRect& clip, DataStorage::ChannelSet channels,
                         DataStorage::ChannelRegion& region, float scale) const
{
    EffectParams p = params;
    if (scale != 1.0f)
        p.Scale(scale);
    const IPoint d = EffectMath::offsetTruncated(p.angle, p.distance);
    // Moved first, then grown, since the blur spreads the copies after they are moved. The clip
    // comes last, and only channels of the colour group receive the result.
    Region E = Steps::grown(withBothCopies(region.totalRegion(), d), BlurRadius(p.size));
    E.clip(clip);
    region.addRegion(ChannelSet(std::uint32_t(channels) & DataStorage::kColorGroupMask), E);
}

// Overwrites a in place, so a pixel must be visited only once: a second pass would take the
// difference of the result and q. A cancel takes effect after the current tile and leaves the
// remaining ones undone.
void Satin::ApplyDifference(DataStorage::TileIteratorRW& a, DataStorage::TileIterator& q, bool invert,
                            const IRect& rect, DataStorage::ProgressData* progress)
{
    DataChannel* A = a.tile.channel();
    const DataChannel* Q = q.tile.channel();
    if (!A || !Q || rect.isEmpty())
        return;
    // Tiles are 64 pixels wide and high. A rect from x = 70 to 130 gives c0 = 1 and c1 = 193 / 64
    // = 3, that is tiles 1 and 2.
    const int c0 = rect.left / 64, r0 = rect.top / 64;
    const int c1 = std::min(std::max((rect.right + 63) / 64, c0 + 1), A->tilesX());
    const int r1 = std::min(std::max((rect.bottom + 63) / 64, r0 + 1), A->tilesY());
    for (int row = r0; row < r1; ++row) {
        for (int col = c0; col < c1; ++col) {
            const int n = A->tileNumber(col, row);
            const IRect tr = A->tileRect(n);
            const IRect part = IRect::intersected(tr, rect);
            if (!part.isEmpty()) {
                // One value can stand for the tile only if rect covers it whole; otherwise pixels
                // outside rect would change too.
                if (part == tr && A->isTileUniform(n) && Q->isTileUniform(n)) {
                    float va = 0.0f, vq = 0.0f;
                    A->getTileValue(n, &va);
                    Q->getTileValue(n, &vq);
                    const float v = difference(va, vq, invert);
                    A->fillTile(n, &v);
                } else {
                    a.moveTo(col, row);
                    q.moveTo(col, row);
                    float* pa = a.tile.dataAs<float>();
                    const float* pq = q.tile.dataAs<float>();
                    for (int y = part.top; y < part.bottom; ++y) {
                        // Turns an absolute x into an index in the tile. With the tile's left at
                        // 64, its third row gives o = 128 - 64 = 64, so x = 70 lands on 134, the
                        // seventh value of that row.
                        const int o = (y - tr.top) * 64 - tr.left;
                        for (int x = part.left; x < part.right; ++x)
                            pa[o + x] = difference(pa[o + x], pq[o + x], invert);
                    }
                }
            }
            if (progress) {
                progress->step();
                if (progress->isCancelled())
                    return;
            }
        }
    }
}

void Satin::Render(const DataStorage::ChannelRegion& dirty, const DataStorage::DataChannel& layerAlpha, float scale,
                   DataStorage::PixelPlane& target, IRect& area, const std::atomic<int>* cancel,
                   Buffers& buffers) const
{
    if (area.isEmpty())
        return;
    EffectParams p = params;
    if (scale != 1.0f)
        p.Scale(scale);
    const Region U = dirty.totalRegion();
    if (U.isEmpty())
        return;
    const IPoint d = EffectMath::offsetTruncated(p.angle, p.distance);
    const int b = BlurRadius(p.size);
    Region W = Steps::grown(withBothCopies(U, d), b);
    W.clip(area);
    if (W.isEmpty())
        return;
    const IRect clip = layerAlpha.rect();
    // The source of the copy moved by d: W taken back by d, and a radius wider so that the blur
    // finds alpha beyond the border of W. Sp mirrors this for the copy moved by -d.
    Region Sm = Steps::grown(DataStorage::offsetRegion(W, IPoint{-d.x, -d.y}), b);
    Sm.clip(clip);
    Region Sp = Steps::grown(DataStorage::offsetRegion(W, d), b);
    Sp.clip(clip);

    const ChannelSet pair((1u << kChA) | (1u << kChQ));
    DataStorage::PixelPlane& S =
        *buffers.GetPlane("tmp_pp", DataStorage::kTypeFloat, layerAlpha.size(), pair, true);
    DataChannel& Q = *S.getWritableChannel(kChQ);
    // The plane is fetched by name and may hold earlier data, so the channel is filled whole
    // before the copies, which need not cover it.
    Q.fillRect(Q.rect(), nullptr);
    for (const IRect& r : Sm.rects())
        Q.copyRect(layerAlpha, r, IPoint{r.left + d.x, r.top + d.y});
    if (Steps::cancelled(cancel))
        return;
    DataChannel& A = *S.getWritableChannel(kChA);
    A.fillRect(A.rect(), nullptr);
    for (const IRect& r : Sp.rects())
        A.copyRect(layerAlpha, r, IPoint{r.left - d.x, r.top - d.y});
    if (Steps::cancelled(cancel))
        return;

    // The blur has to precede contour and difference, because blurring the difference instead
    // would give another shape. The default size of 25 gives a sigma of 10.
    const float sigma = float(p.size) / 2.5f;
    DataStorage::blurPlaneChannels<float>(S, S, sigma, sigma, W.boundingRect(), pair, clip, nullptr, true, false);
    if (Steps::cancelled(cancel))
        return;
    // Noise alone does not make the curve worth applying here.
    if (!p.contour.IsLinear()) {
        p.contour.MapPlane(0, W, S, false, cancel);
        if (Steps::cancelled(cancel))
            return;
    }
    {
        DataStorage::TileIteratorRW a(S.getWritableChannel(kChA));
        DataStorage::TileIterator q(S.getChannel(kChQ));
        for (const IRect& r : W.rects())
            ApplyDifference(a, q, p.invert, r, nullptr);
    }
    if (Steps::cancelled(cancel))
        return;
    // The target is first touched here; up to this point a cancel leaves it as it was.
    Steps::fillColour(target, W, p.colour);
    if (Steps::cancelled(cancel))
        return;
    Steps::storeAlpha(target, *S.getChannel(kChA), W, IPoint{0, 0});
}

} // namespace Orvik::Document
