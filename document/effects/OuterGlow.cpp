#include "document/effects/OuterGlow.h"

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

OuterGlow::EffectParams::EffectParams() : combiner(new LayerCombiner), colour(QColor(255, 255, 255))
{
    combiner.data()->SetOpacity(0.35f);
}

bool OuterGlow::EffectParams::operator==(const EffectParams& o) const
{
    const bool sameCombiner = combiner == o.combiner || (combiner && o.combiner && *combiner == *o.combiner);
    return sameCombiner && colour.isEqual(o.colour, false) && range == o.range && spread == o.spread &&
           size == o.size && contour == o.contour;
}

void OuterGlow::EffectParams::Scale(float factor)
{
    size = EffectMath::scaled(size, factor, 0, 250);
}

bool OuterGlow::IsEqual(const LayerEffect* other) const
{
    const auto* o = qobject_cast<const OuterGlow*>(other);
    return o && params == o->params;
}

void OuterGlow::Save(SettingsGroupRW& group) const
{
    SettingsGroupRW g(group, QStringLiteral("OuterGlow"));
    LayerEffect::Save(g);
    if (params.combiner)
        params.combiner->Save(g);
    DataStorage::ColorExchange::write(g, "GlowColor", params.colour);
    g.setValue(QStringLiteral("Range"), params.range);
    g.setValue(QStringLiteral("Spread"), params.spread);
    g.setValue(QStringLiteral("Size"), params.size);
    params.contour.Save(g);
}

void OuterGlow::Load(const SettingsGroupRO& group)
{
    const SettingsGroupRO g(group, QStringLiteral("OuterGlow"));
    LayerEffect::Load(g);
    if (!params.combiner)
        params.combiner.reset(new LayerCombiner);
    params.combiner.detach()->Load(g);
    const EffectParams d;
    params.colour = DataStorage::ColorExchange::read(g, "GlowColor", d.colour);
    params.range = g.value(QStringLiteral("Range"), d.range).toInt();
    params.spread = std::clamp(g.value(QStringLiteral("Spread"), d.spread).toInt(), 0, 100);
    params.size = std::clamp(g.value(QStringLiteral("Size"), d.size).toInt(), 0, 250);
    params.contour.Load(g);
    if (params.range < 1 || params.range > 100)
        params.range = 100;
    replaceNonFinite(*this);
}

IRect OuterGlow::GetBounds(const IRect& rect, float scale) const
{
    EffectParams p = params;
    if (scale != 1.0f)
        p.Scale(scale);
    const int b = BlurRadius(p.size);
    return {rect.left - b, rect.top - b, rect.right + b, rect.bottom + b};
}

void OuterGlow::ExtendRegion(const IRect& clip, DataStorage::ChannelSet channels,
                             DataStorage::ChannelRegion& region, float scale) const
{
    EffectParams p = params;
    if (scale != 1.0f)
        p.Scale(scale);
    Region E = Steps::grown(region.totalRegion(), BlurRadius(p.size));
    E.clip(clip);
    region.addRegion(channels, E);
}

void OuterGlow::Render(const DataStorage::ChannelRegion& dirty, const DataStorage::DataChannel& layerAlpha,
                       float scale, DataStorage::PixelPlane& target, IRect& area, const std::atomic<int>* cancel,
                       Buffers& buffers) const
{
    if (area.isEmpty())
        return;
    EffectParams p = params;
    if (scale != 1.0f)
        p.Scale(scale);
    const int c = BlurRadius(p.size);
    area = {area.left - c, area.top - c, area.right + c, area.bottom + c};
    area.intersect(layerAlpha.rect());
    if (dirty.channels().isEmpty())
        return;
    const Region U = dirty.totalRegion();
    if (U.isEmpty())
        return;
    Region H = Steps::grown(U, c);
    H.clip(area);
    if (H.isEmpty())
        return;
    const Region G = Steps::grown(H, c);
    IRect B;
    DataStorage::DataChannel& S = Steps::loadScratch(buffers, G, layerAlpha, B);
    if (Steps::cancelled(cancel))
        return;
    const Region Hk = DataStorage::offsetRegion(H, IPoint{-B.left, -B.top});
    ApplySpreadChoke(p.size, p.spread, 0, Hk, S, cancel);
    if (Steps::cancelled(cancel))
        return;
    if (p.range <= 99) {
        for (const IRect& r : Hk.rects())
            ApplyRange(S, r, 0.0f, float(p.range) / 100.0f, nullptr);
        if (Steps::cancelled(cancel))
            return;
    }
    if (!p.contour.IsLinear() || p.contour.Noise != 0) {
        p.contour.MapAlpha(0, Hk, S, true, cancel);
        if (Steps::cancelled(cancel))
            return;
    }
    Steps::fillColour(target, H, p.colour);
    if (Steps::cancelled(cancel))
        return;
    Steps::storeAlpha(target, S, Hk, IPoint{B.left, B.top});
    Steps::clearAlphaOutside(target, layerAlpha.size(), area);
}

} // namespace Orvik::Document
