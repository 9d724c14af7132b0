#pragma once
// Layer styles in PSD files: the typed reads of descriptor trees the effect
// and text code share, the object-based effects ("lmfx", "lfxs", "lfx2")
// in both directions, and the older "lrFX" records. Numbers from files are
// clamped to their parameter's range, NaN as 0; an angle that is not finite
// keeps the kind's default.

#include "fileformats/MetaDataTree.h"

#include <QByteArray>

#include <cstdint>

namespace Orvik::Document {
class Layer;
class LayerEffect;
}

namespace Orvik::Document::FileFormat {

struct PsdLayerRecord;

// Value i of a data node by the QVariant conversion; false, empty or 0
// for a missing node or past the last value.
bool nodeValueAsBool(const DataNode::ptr_t& node, int i = 0);
QByteArray nodeValueAsByteArray(const DataNode::ptr_t& node, int i = 0);
double nodeValueAsDouble(const DataNode::ptr_t& node, int i = 0);
// A double is rounded to the nearest integer, halves upwards.
int nodeValueAsInt(const DataNode::ptr_t& node, int i = 0);
int nodeValueCount(const DataNode::ptr_t& node);
bool nodeHasContent(const ContainerNode::ptr_t& node);
bool nodeHasContent(const DataNode::ptr_t& node);
bool nodeIsEmpty(const ContainerNode::ptr_t& node);
// Same bytes and length; a null key equals only the empty string.
bool keyEquals(const QByteArray& name, const char* key);
// Into [-180, 180] (both ends kept) by remainder; not finite stays as it is.
double wrapAngle180(double x);
// Rounded half away from zero and clamped; NaN gives 0 before the clamp.
int roundClamped(double v, int lo, int hi);

// The global light that "uglg" effects take.
struct PsdGlobalLight {
    float angle = 30.0f;
    float altitude = 0.0f;
};

// Appends the effects of the record's first effects tree with content
// ("lmfx", then "lfxs", then "lfx2"; else "lrFX") to layer.
void importLayerEffects(Layer& layer, const PsdLayerRecord& record, const PsdGlobalLight& light);
// One root effects object (the "null" class container).
void importEffectsObject(Layer& layer, const ContainerNode& root, const PsdGlobalLight& light);
// One effect from a node named by its key, or a list item's class container.
void importLayerEffect(Layer& layer, const ContainerNode& node, const PsdGlobalLight& light);

// The "null" object of layer's effects for an "lfx2" block; null without
// effects. Effects the file cannot hold are logged as warnings.
ContainerNode::ptr_t exportLayerEffects(const Layer& layer);

// The "lrFX" records of a block body, as the tree the importer takes:
// one child per record named by its key, its fields as data nodes, its
// colours read by the file's colour mode (header code).
ContainerNode::ptr_t readLegacyEffects(const char* data, std::size_t size, int colorMode);
void buildLegacyEffects(Layer& layer, const ContainerNode& tree, const PsdGlobalLight& light);

} // namespace Orvik::Document::FileFormat
