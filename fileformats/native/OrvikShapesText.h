#pragma once
// The parameter records of shapes, text and text-on-path layers: fill,
// stroke, font, rich text and warp, and the layers' fixed fields and blocks.
// Not for use outside native/.

#include "fileformats/native/OrvikLayerRead.h"

#include <QFont>

namespace Orvik::Document {
struct ShapeFill;
struct ShapeStroke;
struct sWarpParams;
} // namespace Orvik::Document

namespace Orvik::Document::FileFormat {

void readShapeFill(BaseReadWrite& s, ShapeFill& fill);
int writeShapeFill(BaseReadWrite& s, const ShapeFill& fill);
void readShapeStroke(BaseReadWrite& s, ShapeStroke& stroke);
int writeShapeStroke(BaseReadWrite& s, const ShapeStroke& stroke);
QFont readFont(BaseReadWrite& s);
int writeFont(BaseReadWrite& s, const QFont& font);
// Through a fresh zip-prediction codec on the window; a short text reads as empty.
QString readTextHtml(BlockFileStruct& w);
int writeTextHtml(BaseReadWrite& s, const QString& html);
void readTextWarp(BaseReadWrite& s, sWarpParams& warp);
int writeTextWarp(BaseReadWrite& s, const sWarpParams& warp);

void readShapesLayer(LayerReadState& st, BaseReadWrite& s, std::uint32_t parent);
void readTextLayer(LayerReadState& st, BaseReadWrite& s, std::uint32_t tag, std::uint32_t parent);
void readTextOnPathLayer(LayerReadState& st, BaseReadWrite& s, std::uint32_t tag, std::uint32_t parent);
// Older text on paths follow a shapes layer, named in "/TMP" "PathLayerIds":
// they take its path, and it is hidden. "Damaged file!" for ids that name no
// such pair.
void resolvePathLinks(DocumentData& doc);

int writeShapesTextHeader(BaseReadWrite& s, const OrvikLayerStruct& l);
int writeShapesTextBlocks(BaseReadWrite& s, const OrvikLayerStruct& l, EntryList& entries);

} // namespace Orvik::Document::FileFormat
