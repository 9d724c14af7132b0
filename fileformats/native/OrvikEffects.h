#pragma once
// The layer-effects block (tag 0x800010): one nested record per effect,
// tagged by kind and layout, then the block's directory. Current layouts
// are written; the older short and legacy ones are read too.

#include "document/LayerBlending.h"

#include <cstdint>
#include <vector>

namespace Orvik::Document {
class BaseEmboss;
class EffectsContour;
class Layer;
} // namespace Orvik::Document

namespace Orvik::Document::FileFormat {

class BaseReadWrite;

// The record tag an effect of that type id is written under; 0 for none.
std::uint32_t effectRecordTag(int type);

// One record (a window: fields past it are "Read beyond of file!"); null
// for a tag that holds no effect.
LayerEffect::ptr_t readEffect(std::uint32_t tag, BaseReadWrite& record);
void readContour(BaseReadWrite& record, EffectsContour& contour);
int writeContour(BaseReadWrite& stream, const EffectsContour& contour);
int writeEmbossEffect(BaseReadWrite& stream, const BaseEmboss& effect);
// One record in the current layout of the effect's kind; 0 for a kind not stored.
int writeEffect(BaseReadWrite& stream, const LayerEffect& effect);

// The whole block: effects appended to the layer in directory order.
void readEffectsBlock(BaseReadWrite& block, Layer& layer);
// The records and the directory; 0 when no effect is stored.
int writeEffectsBlock(BaseReadWrite& stream, const std::vector<LayerEffect::ptr_t>& effects);

} // namespace Orvik::Document::FileFormat
