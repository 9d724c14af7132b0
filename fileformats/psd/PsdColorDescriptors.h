#pragma once
// Colours, gradients and contour curves as descriptor trees: readers take
// a tree the descriptor reader built and fill a value; writers build a
// tree typed for the descriptor writer. Numbers from files that reach
// integer fields are clamped to the field, NaN as 0.

#include "color/ColorExchange.h"
#include "color/GradientData.h"
#include "document/effects/EffectsContour.h"
#include "fileformats/MetaDataTree.h"

namespace Orvik::Document::FileFormat {

// The item container of a colour (for example "Clr "): opaque RGB black
// without a known class.
DataStorage::ColorExchange readColorDescriptor(const ContainerNode& item);
// A new item container "Clr " or key; channel and indexed colours are stored as RGB.
ContainerNode::ptr_t writeColorDescriptor(const DataStorage::ColorExchange& color);
ContainerNode::ptr_t writeNamedColorDescriptor(const QByteArray& key, const DataStorage::ColorExchange& color);
// Replaces the stops of gradient from the item "Grad" of object.
void readGradientDescriptor(DataStorage::GradientData& gradient, const ContainerNode& object);
// Reads the "ShpC" class of item into contour; fewer than 2 or more than 128 points leave it.
void readContourDescriptor(const ContainerNode& item, EffectsContour& contour);
// Adds the class container "ShpC" of contour to item.
void writeContourDescriptor(ContainerNode& item, const EffectsContour& contour);

} // namespace Orvik::Document::FileFormat
