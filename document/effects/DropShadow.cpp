/*
 * Turns a layer's alpha into a shadow and writes it to a target plane. Render works out which
 * target pixels a change can reach, loads the alpha they depend on into a float scratch channel,
 * spreads, blurs and contours it there, then fills the colour and stores the alpha at the shadow's
 * offset. ExtendRegion and GetBounds answer the matching questions of reach without drawing. Each
 * of the three scales a copy of the parameters first.
 */
#include "document/effects/DropShadow.h"

#include "app/SettingsGroup.h"
#include "document/effects/EffectFactory.h"
#include "document/effects/EffectMath.h"
#include "document/effects/EffectSteps.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

#include <QColor>

#include <algorithm>

namespace Orvik::Document {

using DataStorage::Region;
using EffectMath::roundAway;
namespace Steps = EffectSteps;

DropShadow::EffectParams::EffectParams() : combiner(new LayerCombiner), colour(QColor(0, 0, 0))
{
    combiner.data()->SetMode(11);
    combiner.data()->SetOpacity(0.65f);
}

bool DropShadow::EffectParams::operator==(const EffectParams& o) const
{
    const bool sameCombiner = combiner == o.combiner || (combiner && o.combiner && *combiner == *o.combiner);
    return sameCombiner && colour.isEqual(o.colour, false) && distance == o.distance && angle == o.angle &&
           spread == o.spread && size == o.size && layerKnocks == o.layerKnocks && contour == o.contour;
}

void DropShadow::EffectParams::Scale(float factor)
{
    // Both may reach 0, which gives a shadow without offset or without blur. Angle and spread stay
    // as they are, being degrees and a percentage of size.
    distance = EffectMath::scaled(distance, factor, 0, 3000);
    size = EffectMath::scaled(size, factor, 0, 250);
}

bool DropShadow::IsEqual(const LayerEffect* other) const
{
    const auto* o = qobject_cast<const DropShadow*>(other);
    return o && params == o->params;
}

void DropShadow::Save(SettingsGroupRW& group) const
{
    SettingsGroupRW g(group, QStringLiteral("DropShadow"));
    LayerEffect::Save(g);
    if (params.combiner)
        params.combiner->Save(g);
    DataStorage::ColorExchange::write(g, "OverlayColor", params.colour);
    g.setValue(QStringLiteral("Distance"), params.distance);
    g.setValue(QStringLiteral("Angle"), params.angle);
    g.setValue(QStringLiteral("Spread"), params.spread);
    g.setValue(QStringLiteral("Size"), params.size);
    g.setValue(QStringLiteral("LayerKnocks"), params.layerKnocks);
    params.contour.Save(g);
}

void DropShadow::Load(const SettingsGroupRO& group)
{
    const SettingsGroupRO g(group, QStringLiteral("DropShadow"));
    LayerEffect::Load(g);
    // A combiner shared with a clone is copied before it changes.
    if (!params.combiner)
        params.combiner.reset(new LayerCombiner);
    params.combiner.detach()->Load(g);
    const EffectParams d;
    params.colour = DataStorage::ColorExchange::read(g, "OverlayColor", d.colour);
    // Stored values beyond what any level draws would blur for minutes or overflow.
    params.distance = std::clamp(g.value(QStringLiteral("Distance"), d.distance).toInt(), 0, 3000);
    params.angle = g.value(QStringLiteral("Angle"), d.angle).toInt();
    params.spread = std::clamp(g.value(QStringLiteral("Spread"), d.spread).toInt(), 0, 100);
    params.size = std::clamp(g.value(QStringLiteral("Size"), d.size).toInt(), 0, 250);
    params.layerKnocks = g.value(QStringLiteral("LayerKnocks"), d.layerKnocks).toBool();
    params.contour.Load(g);
    // Has to follow the reads above, since it checks the values they leave in the combiner, colour
    // and contour.
    replaceNonFinite(*this);
}

IRect DropShadow::GetBounds(const IRect& rect, float scale) const
{
    EffectParams p = params;
    if (scale != 1.0f)
        p.Scale(scale);
    return Steps::shadowBounds(rect, p.angle, p.distance, BlurRadius(p.size));
}

void DropShadow::ExtendRegion(const IRect& clip, DataStorage::ChannelSet channels,
                              DataStorage::ChannelRegion& region, float scale) const
{
    EffectParams p = params;
    if (scale != 1.0f)
        p.Scale(scale);
    Region E = Steps::shadowReach(region.totalRegion(), p.angle, p.distance, BlurRadius(p.size));
    E.clip(clip);
    region.addRegion(channels, E);
}

void DropShadow::Render(const DataStorage::ChannelRegion& dirty, const DataStorage::DataChannel& layerAlpha,
                        float scale, DataStorage::PixelPlane& target, IRect& area, const std::atomic<int>* cancel,
                        Buffers& buffers) const
{
    if (area.isEmpty())
        return;
    EffectParams p = params;
    if (scale != 1.0f)
        p.Scale(scale);
    // Angle 135 and distance 15 give 10.6 on both axes, rounded to (11, 11): right and down.
    const IPoint d = EffectMath::offsetRounded(p.angle, p.distance);
    const int b = BlurRadius(p.size);
    // The shape's area moved with the shadow and widened by the blur. With an offset of 11 and b =
    // 20, columns 0..100 become -9..131 before the cut to the layer's alpha.
    IRect A = area.translated(d.x, d.y);
    A = {A.left - b, A.top - b, A.right + b, A.bottom + b};
    if (!A.isEmpty())
        A.intersect(layerAlpha.rect());
    // Done before the exits below, so the caller learns the shadow's area even when nothing is
    // dirty.
    area |= A;
    if (dirty.channels().isEmpty())
        return;
    const Region U = dirty.totalRegion();
    if (U.isEmpty())
        return;
    // W holds the target pixels that the dirty alpha can change: the dirty region moved by the
    // offset and grown by the blur.
    Region W = Steps::grown(DataStorage::offsetRegion(U, d), b);
    W.clip(area);
    if (W.isEmpty())
        return;
    // The way back: the alpha that W depends on. It is grown once more because the blur at W's
    // edge reads samples beyond it.
    const Region G = Steps::grown(DataStorage::offsetRegion(W, IPoint{-d.x, -d.y}), b);
    IRect B;
    DataStorage::DataChannel& S = Steps::loadScratch(buffers, G, layerAlpha, B);
    if (Steps::cancelled(cancel))
        return;
    // W in scratch coordinates. With d.x = 11 and B.left = -20, target column 50 is scratch column
    // 59; storeAlpha below adds B.left + d.x = -9 and lands on 50 again.
    const Region Wk = DataStorage::offsetRegion(W, IPoint{-B.left - d.x, -B.top - d.y});
    ApplySpreadChoke(p.size, p.spread, 0, Wk, S, cancel);
    // The target has not been written so far, so a cancel up to the colour fill leaves its pixels
    // as they were.
    if (Steps::cancelled(cancel))
        return;
    if (!p.contour.IsLinear() || p.contour.Noise != 0) {
        p.contour.MapAlpha(0, Wk, S, true, cancel);
        if (Steps::cancelled(cancel))
            return;
    }
    // The colour covers all of W; the shadow's shape comes only from the alpha stored next.
    Steps::fillColour(target, W, p.colour);
    if (Steps::cancelled(cancel))
        return;
    Steps::storeAlpha(target, S, Wk, IPoint{B.left + d.x, B.top + d.y});
    // Relies on area already including the shadow, or alpha just stored would be cleared with the
    // rest.
    Steps::clearAlphaOutside(target, layerAlpha.size(), area);
}

} // namespace Orvik::Document
