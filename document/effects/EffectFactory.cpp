/*
 * Makes effects from type ids and repairs effects whose floating-point fields hold NaN or
 * infinity. The repair picks the concrete class from GetType, builds that kind's defaults and
 * passes each field with its default to one EffectFields object, which replaces, warns and
 * remembers that it did. The Load methods of the effects call it once their fields are read. Both
 * switches go by the same type ids, so a new kind needs a case in each.
 */
#include "document/effects/EffectFactory.h"

#include "document/DocumentLog.h"
#include "document/blending/LayerCombiner.h"
#include "document/effects/BaseEmboss.h"
#include "document/effects/ColorOverlay.h"
#include "document/effects/ColorStroke.h"
#include "document/effects/DropShadow.h"
#include "document/effects/InnerGlow.h"
#include "document/effects/InnerShadow.h"
#include "document/effects/OuterGlow.h"
#include "document/effects/Satin.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <type_traits>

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
        // A null result is how a reader learns that the id is unknown; check it before use.
        return {};
    }
}

namespace {

// Puts the defaults of the kind into the fields that are not finite.
class EffectFields {
public:
    // Keeps the part of the class name after the last "::", so Orvik::Document::DropShadow appears
    // in warnings as DropShadow.
    explicit EffectFields(const LayerEffect& e)
        : kind_(QString::fromLatin1(e.metaObject()->className()).section(QStringLiteral("::"), -1))
    {
    }

    void number(float& value, float fallback, const char* field)
    {
        if (std::isfinite(value))
            return;
        warn(QLatin1String(field), QString::number(double(fallback)));
        value = fallback;
    }
    // which: "" or the name of one of the kind's two combiners, with a space.
    void combiner(LayerCombiner::ptr_t& c, const LayerCombiner::ptr_t& d, const char* which)
    {
        // A missing combiner is left missing. Leaving early when both numbers are finite also
        // avoids the detach below, which would needlessly copy a shared combiner.
        if (!c || (std::isfinite(c->opacity) && std::isfinite(c->fillOpacity)))
            return;
        // Stands in when the kind's defaults have no combiner.
        const LayerCombiner fallback;
        const LayerCombiner& k = d ? *d : fallback;
        // A combiner shared with a clone is copied before it changes.
        LayerCombiner* w = c.detach();
        // Each number is tested again, as one may be finite while the other is not; the finite one
        // keeps its loaded value.
        if (!std::isfinite(w->opacity)) {
            warn(QLatin1String(which) + QLatin1String("opacity"), QString::number(double(k.opacity)));
            w->opacity = k.opacity;
        }
        if (!std::isfinite(w->fillOpacity)) {
            warn(QLatin1String(which) + QLatin1String("fill opacity"), QString::number(double(k.fillOpacity)));
            w->fillOpacity = k.fillOpacity;
        }
    }
    void colour(DataStorage::ColorExchange& c, const DataStorage::ColorExchange& d, const char* field)
    {
        // A component alone has no default: the colour's spaces may differ.
        if (std::all_of(std::begin(c.values), std::end(c.values), [](float v) { return std::isfinite(v); }))
            return;
        warn(QLatin1String(field), QStringLiteral("the default colour"));
        c = d;
    }
    void contour(EffectsContour& c)
    {
        // A point has no default of its own: it falls on the identity line.
        for (auto& [x, y] : c.Points) {
            // Input goes first because the output falls back to it. (0.3, NaN) becomes (0.3, 0.3),
            // while a point with neither number finite becomes (0, 0).
            number(x, 0.f, "contour point input");
            number(y, x, "contour point output");
        }
    }
    // Set by the first replacement and not reset, so it speaks for the whole effect.
    bool replaced = false;

private:
    void warn(const QString& field, const QString& used)
    {
        qCWarning(lcDocument, "%s effect: %s is not finite, %s used", qPrintable(kind_), qPrintable(field),
                  qPrintable(used));
        replaced = true;
    }
    QString kind_;
};

// The kinds with one combiner and one colour.
template <class E> void finiteSingle(EffectFields& f, LayerEffect& effect)
{
    // The cast is unchecked: E must be the class that GetType stands for, which the switch in
    // replaceNonFinite ensures.
    auto& p = static_cast<E&>(effect).params;
    // A fresh effect built only to read its defaults from.
    const E d;
    f.combiner(p.combiner, d.params.combiner, "");
    f.colour(p.colour, d.params.colour, "colour");
    // Overlay and stroke have no contour member. With a plain if, the call would not compile for
    // them.
    if constexpr (!std::is_same_v<E, ColorOverlay> && !std::is_same_v<E, ColorStroke>)
        f.contour(p.contour);
}

void finiteEmboss(EffectFields& f, BaseEmboss& e)
{
    // Three kinds share this function, so the defaults are asked of the effect itself instead of a
    // fixed class.
    const BaseEmboss::EffectParams d = e.DefaultParams();
    f.combiner(e.params.highlightCombiner, d.highlightCombiner, "highlight ");
    f.combiner(e.params.shadowCombiner, d.shadowCombiner, "shadow ");
    f.colour(e.params.highlightColor, d.highlightColor, "highlight colour");
    f.colour(e.params.shadowColor, d.shadowColor, "shadow colour");
    f.contour(e.params.contour);
}

} // namespace

bool replaceNonFinite(LayerEffect& effect)
{
    EffectFields f(effect);
    // Only floating-point values are looked at. The integer parameters cannot be NaN, and their
    // ranges are a matter for each Load.
    switch (effect.GetType()) {
    case LayerEffect::TypeEmboss:
    case LayerEffect::TypeBevel:
    case LayerEffect::TypeScarf:
        finiteEmboss(f, static_cast<BaseEmboss&>(effect));
        break;
    case LayerEffect::TypeColorOverlay:
        finiteSingle<ColorOverlay>(f, effect);
        break;
    case LayerEffect::TypeColorStroke:
        finiteSingle<ColorStroke>(f, effect);
        break;
    case LayerEffect::TypeDropShadow:
        finiteSingle<DropShadow>(f, effect);
        break;
    case LayerEffect::TypeInnerShadow:
        finiteSingle<InnerShadow>(f, effect);
        break;
    case LayerEffect::TypeSatin:
        finiteSingle<Satin>(f, effect);
        break;
    case LayerEffect::TypeOuterGlow:
        finiteSingle<OuterGlow>(f, effect);
        break;
    case LayerEffect::TypeInnerGlow:
        finiteSingle<InnerGlow>(f, effect);
        break;
    default:
        // An unknown kind passes unchanged and reports false.
        break;
    }
    return f.replaced;
}

} // namespace Orvik::Document
