#pragma once
// Text layers as the "TySh" block holds them: the warp style names, and
// the type tool tree built from a text layer for saving (its reading is
// PsdFileStruct::importTextLayer).

#include "fileformats/MetaDataTree.h"
#include "storage/Geometry.h"

#include <QByteArray>

namespace Orvik::Document {
class TextLayer;
}

namespace Orvik::Document::FileFormat {

// "warpNone" 0 ... "warpTwist" 15; any other key 0, any other code "warpNone".
int warpStyleFromKey(const QByteArray& key);
QByteArray warpStyleToKey(int style);

// The "Transform" and "Rectangle" values and the "TxLr" and "warp"
// descriptors of layer placed at position (the layer offset); null for a
// layer without text data.
ContainerNode::ptr_t buildTextLayerTree(const TextLayer& layer, const DPoint& position);

} // namespace Orvik::Document::FileFormat
