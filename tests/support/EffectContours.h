/*
 * Finds the contour in an effect's parameters by trying five concrete effect classes in turn with
 * qobject_cast. The pointer leads into the effect itself, so writing through it changes the effect
 * and it must not outlive it; any other kind yields null.
 */
#pragma once
// The contour of a layer effect, for the kinds that have one.

#include "document/effects/DropShadow.h"
#include "document/effects/EffectsContour.h"
#include "document/effects/InnerGlow.h"
#include "document/effects/InnerShadow.h"
#include "document/effects/OuterGlow.h"
#include "document/effects/Satin.h"

namespace Orvik::EffectTest {

inline Document::EffectsContour* contourOf(Document::LayerEffect& e)
{
    using namespace Document;
    if (auto* d = qobject_cast<DropShadow*>(&e))
        return &d->params.contour;
    if (auto* i = qobject_cast<InnerShadow*>(&e))
        return &i->params.contour;
    if (auto* t = qobject_cast<Satin*>(&e))
        return &t->params.contour;
    if (auto* g = qobject_cast<OuterGlow*>(&e))
        return &g->params.contour;
    if (auto* g = qobject_cast<InnerGlow*>(&e))
        return &g->params.contour;
    return nullptr;
}

} // namespace Orvik::EffectTest
