#include "document/effects/InnerShadow.h"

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
namespace Steps = EffectSteps;

InnerShadow::EffectParams::EffectParams() : combiner(new LayerCombiner), colour(QColor(0, 0, 0))
{
    combiner.data()->SetMode(11);
    combiner.data()->SetOpacity(0.5f);
}

bool InnerShadow::EffectParams::operator==(const EffectParams& o) const
{
    const bool sameCombiner = combiner == o.combiner || (combiner && o.combiner && *combiner == *o.combiner);
    return sameCombiner && colour.isEqual(o.colour, false) && distance == o.distance && angle == o.angle &&
           choke == o.choke && size == o.size && contour == o.contour;
}

void InnerShadow::EffectParams::Scale(float factor)
{
    distance = EffectMath::scaled(distance, factor, 0, 3000);
    size = EffectMath::scaled(size, factor, 0, 250);
}

bool InnerShadow::IsEqual(const LayerEffect* other) const
{
    const auto* o = qobject_cast<const InnerShadow*>(other);
    return o && params == o->params;
}

void InnerShadow::Save(SettingsGroupRW& group) const
{
    SettingsGroupRW g(group, QStringLiteral("InnerShadow"));
    LayerEffect::Save(g);
    if (params.combiner)
        params.combiner->Save(g);
    DataStorage::ColorExchange::write(g, "OverlayColor", params.colour);
    g.setValue(QStringLiteral("Distance"), params.distance);
    g.setValue(QStringLiteral("Angle"), params.angle);
    g.setValue(QStringLiteral("Choke"), params.choke);
    g.setValue(QStringLiteral("Size"), params.size);
    params.contour.Save(g);
}

void InnerShadow::Load(const SettingsGroupRO& group)
{
    const SettingsGroupRO g(group, QStringLiteral("InnerShadow"));
    LayerEffect::Load(g);
    if (!params.combiner)
        params.combiner.reset(new LayerCombiner);
    params.combiner.detach()->Load(g);
    const EffectParams d;
    params.colour = DataStorage::ColorExchange::read(g, "OverlayColor", d.colour);
    params.distance = std::clamp(g.value(QStringLiteral("Distance"), d.distance).toInt(), 0, 3000);
    params.angle = g.value(QStringLiteral("Angle"), d.angle).toInt();
    params.choke = std::clamp(g.value(QStringLiteral("Choke"), d.choke).toInt(), 0, 100);
    params.size = std::clamp(g.value(QStringLiteral("Size"), d.size).toInt(), 0, 250);
    params.contour.Load(g);
    replaceNonFinite(*this);
}

IRect InnerShadow::GetBounds(const IRect& rect, float scale) const
{
    EffectParams p = params;
    if (scale != 1.0f)
        p.Scale(scale);
    return Steps::shadowBounds(rect, p.angle, p.distance, BlurRadius(p.size));
}

void InnerShadow::ExtendRegion(const IRect& clip, DataStorage::ChannelSet channels,
                               DataStorage::ChannelRegion& region, float scale) const
{
    EffectParams p = params;
    if (scale != 1.0f)
        p.Scale(scale);
    Region E = Steps::shadowReach(region.totalRegion(), p.angle, p.distance, BlurRadius(p.size));
    E.clip(clip);
    region.addRegion(DataStorage::ChannelSet(std::uint32_t(channels) & DataStorage::kColorGroupMask), E);
}

void InnerShadow::Render(const DataStorage::ChannelRegion& dirty, const DataStorage::DataChannel& layerAlpha,
                         float scale, DataStorage::PixelPlane& target, IRect& area, const std::atomic<int>* cancel,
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
    const IPoint d = EffectMath::offsetRounded(p.angle, p.distance);
    const int b = BlurRadius(p.size);
    Region W = DataStorage::offsetRegion(U, d);
    W.unite(U);
    W = Steps::grown(W, b);
    W.clip(area);
    if (W.isEmpty())
        return;
    const Region G = Steps::grown(DataStorage::offsetRegion(W, IPoint{-d.x, -d.y}), b);
    IRect B;
    DataStorage::DataChannel& S = Steps::loadScratch(buffers, G, layerAlpha, B);
    if (Steps::cancelled(cancel))
        return;
    const Region Wk = DataStorage::offsetRegion(W, IPoint{-d.x - B.left, -d.y - B.top});
    ApplySpreadChoke(p.size, 0, p.choke, Wk, S, cancel);
    Steps::invert(S, Wk);
    if (Steps::cancelled(cancel))
        return;
    if (!p.contour.IsLinear() || p.contour.Noise != 0) {
        p.contour.MapAlpha(0, Wk, S, false, cancel);
        if (Steps::cancelled(cancel))
            return;
    }
    Steps::fillColour(target, W, p.colour);
    if (Steps::cancelled(cancel))
        return;
    Steps::storeAlpha(target, S, Wk, IPoint{d.x + B.left, d.y + B.top});
}

} // namespace Orvik::Document
