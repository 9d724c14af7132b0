#include "document/effects/InnerGlow.h"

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

InnerGlow::EffectParams::EffectParams() : combiner(new LayerCombiner), colour(QColor(255, 255, 255))
{
    combiner.data()->SetOpacity(0.35f);
}

bool InnerGlow::EffectParams::operator==(const EffectParams& o) const
{
    const bool sameCombiner = combiner == o.combiner || (combiner && o.combiner && *combiner == *o.combiner);
    return sameCombiner && colour.isEqual(o.colour, false) && range == o.range && choke == o.choke &&
           size == o.size && contour == o.contour;
}

void InnerGlow::EffectParams::Scale(float factor)
{
    size = EffectMath::scaled(size, factor, 0, 250);
}

bool InnerGlow::IsEqual(const LayerEffect* other) const
{
    const auto* o = qobject_cast<const InnerGlow*>(other);
    return o && params == o->params;
}

void InnerGlow::Save(SettingsGroupRW& group) const
{
    SettingsGroupRW g(group, QStringLiteral("InnerGlow"));
    LayerEffect::Save(g);
    if (params.combiner)
        params.combiner->Save(g);
    DataStorage::ColorExchange::write(g, "GlowColor", params.colour);
    g.setValue(QStringLiteral("Range"), params.range);
    g.setValue(QStringLiteral("Choke"), params.choke);
    g.setValue(QStringLiteral("Size"), params.size);
    params.contour.Save(g);
}

void InnerGlow::Load(const SettingsGroupRO& group)
{
    const SettingsGroupRO g(group, QStringLiteral("InnerGlow"));
    LayerEffect::Load(g);
    if (!params.combiner)
        params.combiner.reset(new LayerCombiner);
    params.combiner.detach()->Load(g);
    const EffectParams d;
    params.colour = DataStorage::ColorExchange::read(g, "GlowColor", d.colour);
    params.range = g.value(QStringLiteral("Range"), d.range).toInt();
    params.choke = std::clamp(g.value(QStringLiteral("Choke"), d.choke).toInt(), 0, 100);
    params.size = std::clamp(g.value(QStringLiteral("Size"), d.size).toInt(), 0, 250);
    params.contour.Load(g);
    if (params.range < 1 || params.range > 100)
        params.range = 100;
    replaceNonFinite(*this);
}

IRect InnerGlow::GetBounds(const IRect& rect, float scale) const
{
    EffectParams p = params;
    if (scale != 1.0f)
        p.Scale(scale);
    const int b = BlurRadius(p.size);
    return {rect.left - b, rect.top - b, rect.right + b, rect.bottom + b};
}

void InnerGlow::ExtendRegion(const IRect& clip, DataStorage::ChannelSet channels,
                             DataStorage::ChannelRegion& region, float scale) const
{
    EffectParams p = params;
    if (scale != 1.0f)
        p.Scale(scale);
    Region E = Steps::grown(region.totalRegion(), BlurRadius(p.size));
    E.clip(clip);
    region.addRegion(DataStorage::ChannelSet(std::uint32_t(channels) & DataStorage::kColorGroupMask), E);
}

void InnerGlow::Render(const DataStorage::ChannelRegion& dirty, const DataStorage::DataChannel& layerAlpha,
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
    const int c = BlurRadius(p.size);
    Region E = Steps::grown(U, c);
    E.clip(area);
    if (E.isEmpty())
        return;
    const Region G = Steps::grown(E, c);
    IRect B;
    DataStorage::DataChannel& S = Steps::loadScratch(buffers, G, layerAlpha, B);
    if (Steps::cancelled(cancel))
        return;
    const Region Ek = DataStorage::offsetRegion(E, IPoint{-B.left, -B.top});
    ApplySpreadChoke(p.size, 0, p.choke, Ek, S, cancel);
    Steps::invert(S, Ek);
    if (Steps::cancelled(cancel))
        return;
    if (p.range < 100) {
        for (const IRect& r : Ek.rects())
            ApplyRange(S, r, 0.0f, float(p.range) / 100.0f, nullptr);
        if (Steps::cancelled(cancel))
            return;
    }
    if (!p.contour.IsLinear() || p.contour.Noise != 0) {
        p.contour.MapAlpha(0, Ek, S, false, cancel);
        if (Steps::cancelled(cancel))
            return;
    }
    Steps::fillColour(target, E, p.colour);
    if (Steps::cancelled(cancel))
        return;
    Steps::storeAlpha(target, S, Ek, IPoint{B.left, B.top});
}

} // namespace Orvik::Document
