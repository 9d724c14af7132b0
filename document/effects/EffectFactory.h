#pragma once
// Layer effects by type id, for the readers of stored documents.

#include "document/LayerBlending.h"

namespace Orvik::Document {

// A new effect of the kind with that type id and its defaults; null for ids without a kind.
LayerEffect::ptr_t createLayerEffect(int type);

// Numbers read from a file that are not finite take their field's default for the kind (a colour
// its whole default colour), each with a warning: one NaN would reach every pixel the effect draws.
// True when anything was replaced.
bool replaceNonFinite(LayerEffect& effect);

} // namespace Orvik::Document
