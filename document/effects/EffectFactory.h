#pragma once
// Layer effects by type id, for the readers of stored documents.

#include "document/LayerBlending.h"

namespace Orvik::Document {

// A new effect of the kind with that type id and its defaults; null for ids without a kind.
LayerEffect::ptr_t createLayerEffect(int type);

} // namespace Orvik::Document
