#include "document/effects/BaseEmboss.h"

#include "document/effects/EffectMath.h"

#include <algorithm>
#include <utility>

namespace Orvik::Document {

BaseEmboss::EffectParams& BaseEmboss::EffectParams::operator=(EffectParams&& o) noexcept
{
    if (this == &o)
        return *this;
    highlightCombiner = o.highlightCombiner;
    shadowCombiner = o.shadowCombiner;
    highlightColor = o.highlightColor;
    shadowColor = o.shadowColor;
    isUp = o.isUp;
    style = o.style;
    technique = o.technique;
    size = o.size;
    smooth = o.smooth;
    angle = o.angle;
    altitude = o.altitude;
    depth = o.depth;
    border = o.border;
    position = o.position;
    contour.name.swap(o.contour.name);
    contour.points = std::move(o.contour.points);
    contour.table = std::move(o.contour.table);
    o.contour.points.clear();
    o.contour.table.clear();
    contour.antiAliased = o.contour.antiAliased;
    contour.inverted = o.contour.inverted;
    range = o.range;
    useGlobalLight = o.useGlobalLight;
    return *this;
}

BaseEmboss::BaseEmboss()
{
    params.highlightCombiner = LayerCombiner::ptr_t(new LayerCombiner);
    params.shadowCombiner = LayerCombiner::ptr_t(new LayerCombiner);
}

// The copy shares the combiners and colour profiles; a writer detaches.
BaseEmboss::BaseEmboss(const BaseEmboss& o) : LayerEffect(o), params(o.params) {}

void BaseEmboss::Scale(float factor)
{
    params.size = EffectMath::scaled(params.size, factor, 1, 250);
    params.smooth = EffectMath::scaled(params.smooth, factor, 0, 50);
}

} // namespace Orvik::Document
