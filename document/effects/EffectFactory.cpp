#include "document/effects/EffectFactory.h"

#include "document/effects/BaseEmboss.h"
#include "document/effects/ColorOverlay.h"
#include "document/effects/ColorStroke.h"
#include "document/effects/DropShadow.h"
#include "document/effects/InnerGlow.h"
#include "document/effects/InnerShadow.h"
#include "document/effects/OuterGlow.h"
#include "document/effects/Satin.h"

namespace Orvik::Document {

LayerEffect::ptr_t createLayerEffect(int type)
{
    switch (type) {
    case LayerEffect::TypeEmboss:
        return LayerEffect::ptr_t(new Emboss);
    case LayerEffect::TypeColorOverlay:
        return LayerEffect::ptr_t(new ColorOverlay);
    case LayerEffect::TypeDropShadow:
        return LayerEffect::ptr_t(new DropShadow);
    case LayerEffect::TypeInnerShadow:
        return LayerEffect::ptr_t(new InnerShadow);
    case LayerEffect::TypeSatin:
        return LayerEffect::ptr_t(new Satin);
    case LayerEffect::TypeOuterGlow:
        return LayerEffect::ptr_t(new OuterGlow);
    case LayerEffect::TypeInnerGlow:
        return LayerEffect::ptr_t(new InnerGlow);
    case LayerEffect::TypeColorStroke:
        return LayerEffect::ptr_t(new ColorStroke);
    case LayerEffect::TypeBevel:
        return LayerEffect::ptr_t(new Bevel);
    case LayerEffect::TypeScarf:
        return LayerEffect::ptr_t(new Scarf);
    default:
        return {};
    }
}

} // namespace Orvik::Document
