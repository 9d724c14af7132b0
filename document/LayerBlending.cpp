#include "document/LayerBlending.h"

namespace Orvik::Document {

LayerCombinerFilter::LayerCombinerFilter()
{
    setObjectName(QStringLiteral("LayerCombinerFilter"));
}

LayerCombinerFilter::LayerCombinerFilter(const LayerCombinerFilter& o) : Scriptable(o)
{
    for (int i = 0; i < 4; ++i) {
        thisLayer[i] = o.thisLayer[i];
        underlying[i] = o.underlying[i];
    }
}

LayerCombinerFilter* LayerCombinerFilter::Clone() const
{
    return new LayerCombinerFilter(*this);
}

LayerEffect::LayerEffect() = default;

LayerEffect::LayerEffect(const LayerEffect& o) : Scriptable(o), combiner_(o.combiner_) {}

Adjustment::Adjustment() = default;

Adjustment::Adjustment(const Adjustment& o) : Scriptable(o) {}

bool Adjustment::IsSupported(int) const
{
    return true;
}

void Adjustment::Reset() {}

} // namespace Orvik::Document
