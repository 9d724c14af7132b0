/*
 * Keeps, compares, stores and draws the parameters of a stroke along the edge of a layer's shape.
 * Load brings stored numbers into the ranges that Scale also keeps, so drawing at full size and at
 * a pyramid level meets the same limits for size and smooth. GetBounds and ExtendRegion derive
 * their growth from one Margin, and Render hands the scaled parameters to the kernel for the
 * alpha's element type.
 */
#include "document/effects/ColorStroke.h"

#include "app/SettingsGroup.h"
#include "document/effects/EffectFactory.h"
#include "document/effects/EffectMath.h"
#include "document/effects/EffectSteps.h"
#include "document/effects/StrokeKernel.h"
#include "storage/DataChannel.h"
#include "storage/Region.h"

#include <QColor>

#include <algorithm>

namespace Orvik::Document {

using DataStorage::Region;

ColorStroke::EffectParams::EffectParams() : combiner(new LayerCombiner), colour(QColor(0, 0, 0)) {}

bool ColorStroke::EffectParams::operator==(const EffectParams& o) const
{
    // The same pointer, or null on both sides, counts as equal without a look inside. Two
    // different combiners are compared by value, and null never equals a combiner.
    const bool sameCombiner = combiner == o.combiner || (combiner && o.combiner && *combiner == *o.combiner);
    return sameCombiner && colour.isEqual(o.colour, false) && size == o.size && smooth == o.smooth &&
           position == o.position;
}

void ColorStroke::EffectParams::Scale(float factor)
{
    // Size stops at 1, so a thin stroke stays visible at small levels: size 1 at factor 0.25 gives
    // 0.25, rounds to 0 and is raised to 1. Smooth may drop to 0.
    size = EffectMath::scaled(size, factor, 1, 250);
    smooth = EffectMath::scaled(smooth, factor, 0, 50);
}

int ColorStroke::Reach(int size, int position)
{
    // A centred band has half its width on each side of the edge. Size 3 gives 1.5 + 0.5 = 2,
    // which stays 2; in the other positions it gives 3.5, which rounds to 4.
    const float k = position == Centre ? 0.5f : 1.0f;
    return EffectMath::roundAway(double(float(size) * k + 0.5f));
}

int ColorStroke::Margin(int size, int smooth, int position)
{
    return Reach(size, position) + smooth + 2;
}

bool ColorStroke::IsEqual(const LayerEffect* other) const
{
    const auto* o = qobject_cast<const ColorStroke*>(other);
    return o && params == o->params;
}

void ColorStroke::Save(SettingsGroupRW& group) const
{
    SettingsGroupRW g(group, QStringLiteral("ColorStroke"));
    LayerEffect::Save(g);
    if (params.combiner)
        params.combiner->Save(g);
    DataStorage::ColorExchange::write(g, "OverlayColor", params.colour);
    g.setValue(QStringLiteral("Size"), params.size);
    g.setValue(QStringLiteral("Smooth"), params.smooth);
    g.setValue(QStringLiteral("Position"), params.position);
}

void ColorStroke::Load(const SettingsGroupRO& group)
{
    const SettingsGroupRO g(group, QStringLiteral("ColorStroke"));
    LayerEffect::Load(g);
    if (!params.combiner)
        params.combiner.reset(new LayerCombiner);
    // Detaching first keeps a clone that shares this combiner from taking on the loaded settings.
    params.combiner.detach()->Load(g);
    // Supplies the fallback for each key the group lacks.
    const EffectParams d;
    params.colour = DataStorage::ColorExchange::read(g, "OverlayColor", d.colour);
    // Level 0 draws the stored values: a size below 1 would leave the
    // kernel's windows without reach, a huge one would cost its square per
    // edge pixel. The ranges of Scale.
    params.size = std::clamp(g.value(QStringLiteral("Size"), d.size).toInt(), 1, 250);
    params.smooth = std::clamp(g.value(QStringLiteral("Smooth"), d.smooth).toInt(), 0, 50);
    params.position = g.value(QStringLiteral("Position"), d.position).toInt();
    replaceNonFinite(*this);
}

IRect ColorStroke::GetBounds(const IRect& rect, float scale) const
{
    // Scaled on a copy, so the stored values stay at full size.
    EffectParams p = params;
    if (scale != 1.0f)
        p.Scale(scale);
    // Must stay the same growth as in ExtendRegion. Size 3, centred and without smoothing, has a
    // margin of 2 + 0 + 2 = 4 and grows by 8 on each side.
    const int grow = 2 * Margin(p.size, p.smooth, p.position);
    return {rect.left - grow, rect.top - grow, rect.right + grow, rect.bottom + grow};
}

void ColorStroke::ExtendRegion(const IRect& clip, DataStorage::ChannelSet channels,
                               DataStorage::ChannelRegion& region, float scale) const
{
    EffectParams p = params;
    if (scale != 1.0f)
        p.Scale(scale);
    Region E = EffectSteps::grown(region.totalRegion(), 2 * Margin(p.size, p.smooth, p.position));
    E.clip(clip);
    if (E.isEmpty())
        return;
    // The band lies where the layer is transparent too: its alpha changes.
    region.addRegion(DataStorage::ChannelSet(std::uint32_t(channels) | (1u << DataStorage::kChAlpha)), E);
}

void ColorStroke::Render(const DataStorage::ChannelRegion& dirty, const DataStorage::DataChannel& layerAlpha,
                         float scale, DataStorage::PixelPlane& target, IRect& area, const std::atomic<int>* cancel,
                         Buffers& buffers) const
{
    if (area.isEmpty())
        return;
    EffectParams p = params;
    if (scale != 1.0f)
        p.Scale(scale);
    const Region U = dirty.totalRegion();
    // The kernel's element type has to match the alpha channel's. An alpha of another type draws
    // nothing.
    switch (layerAlpha.type()) {
    case DataStorage::kTypeUInt8:
        renderStroke<std::uint8_t>(U, area, layerAlpha, target, p, cancel, buffers);
        break;
    case DataStorage::kTypeUInt16:
        renderStroke<std::uint16_t>(U, area, layerAlpha, target, p, cancel, buffers);
        break;
    case DataStorage::kTypeFloat:
        renderStroke<float>(U, area, layerAlpha, target, p, cancel, buffers);
        break;
    default:
        break;
    }
}

} // namespace Orvik::Document
