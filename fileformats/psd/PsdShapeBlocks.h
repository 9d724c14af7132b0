#pragma once
// The fill and stroke of shapes as the "SoCo" and "vstk" blocks hold them:
// readers take the trees the layer record reader filled; writers give a
// block's body (descriptor version and object) as bytes.

#include "document/layers/ShapesLayer.h"
#include "fileformats/MetaDataTree.h"

#include <QByteArray>

namespace Orvik::Document::FileFormat {

// The colour of "/null/Clr " when present; the fill kind stays.
void readSolidFill(ShapeFill& fill, const ContainerNode& solidColorTree);
// Stroke attributes and the two switches from the "strokeStyle" class of
// the tree; nothing changes without it. Widths and dash lengths that do
// not fit their fields are clamped, NaN as 0.
void readStrokeStyle(ShapeStroke& stroke, const ContainerNode& strokeStyleTree, bool& strokeEnabled,
                     bool& fillEnabled);
QByteArray writeStrokeStyle(const ShapeFill& fill, const ShapeStroke& stroke, double resolution);
// A "SoCo" body: version 16 and a "null" object holding the colour item.
QByteArray writeSolidColorDescriptor(const DataStorage::ColorExchange& color);
// The gradient settings of a "GdFl" tree (holding "null"): the fill becomes
// a gradient fill with its own starting values first; nothing without "null".
void readGradientFillDescriptor(ShapeFill& fill, const ContainerNode& gradientTree);
// A "GdFl" body for the fill's gradient settings: version 16 and a "null" object.
QByteArray writeGradientFillDescriptor(const ShapeFill& fill);
// Whether a record of this fill and stroke needs a "vstk" block.
bool needsStrokeStyle(const ShapeFill& fill, const ShapeStroke& stroke);

} // namespace Orvik::Document::FileFormat
