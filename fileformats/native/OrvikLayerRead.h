#pragma once
// What the layer record readers share inside the native format: the
// reading state of one document, the common layer header and blocks, and
// the insertion into the layer tree. Not for use outside native/.

#include "fileformats/native/OrvikLayers.h"

namespace Orvik::Document::FileFormat {

struct LayerReadState {
    NativeFile* file;
    DocumentData* doc;
    std::vector<std::uint32_t>* selected;
    DataStorage::ProgressData* progress;
};

[[noreturn]] void layerDamaged();
void seekOrThrow(BaseReadWrite& s, qint64 p);
// A record's directory, the stream left at 0.
RecordReader beginRecord(BaseReadWrite& s);
int floorToInt(double v);
// The name of the kind a record tag stores ("text layers" ...).
const char* kindName(std::uint32_t tag);
// The plane as an image of at most n on its longer side; false when it
// cannot be rendered (samples the conversion does not take included).
bool tryPlaneToImage(QImage& image, const DataStorage::PixelPlane& plane, int n);
// Logs a record this version does not read.
void skipRecord(std::uint32_t tag);

OrvikLayerRef readLayerHeader(BaseReadWrite& s);
void applyLayerHeader(Layer& layer, const OrvikLayerStruct& l);
void readLayerMask(LayerReadState& st, Layer& layer, const RecordReader& r, double weight);
void readVectorMask(Layer& layer, const RecordReader& r);
void readLayerEffects(Layer& layer, const RecordReader& r);
void readSelection(NativeFile& f, BaseReadWrite& s, Selection& sel);
// At the front of the parent's children; the id, appended to the selected
// list when selected.
std::uint32_t insertLayer(LayerReadState& st, Layer* layer, std::uint32_t parent, bool selected);

// The kinds' record readers (OrvikLayerKinds.cpp).
void readAdjustLayer(LayerReadState& st, BaseReadWrite& s, std::uint32_t parent);
void readSmartObjectLayer(LayerReadState& st, BaseReadWrite& s, std::uint32_t parent);
void readStyledRasterLayer(LayerReadState& st, BaseReadWrite& s, std::uint32_t parent);

// The kinds' fixed fields and blocks as writeLayer writes them.
int writeKindHeader(BaseReadWrite& s, const OrvikLayerStruct& l);
int writeKindBlocks(BaseReadWrite& s, TileWriter& writer, const OrvikLayerStruct& l, EntryList& entries);

} // namespace Orvik::Document::FileFormat
