#pragma once
// Document commands of the workspace, each one named undo state: select
// all, deselect and inverse (each answers whether it changed anything;
// none opens a transaction when there is nothing to do or while another
// transaction is open), rasterising and merging. Besides: new documents
// with their metadata, filters made by registered class name, and which
// smart-object commands apply to the selected layers.

#include "document/MetaData.h"
#include "storage/PixelPlane.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QImage;

namespace Orvik {
class SettingsGroupRO;
}

namespace Orvik::Document {

class Layer;
class WorkSpace;
class WorkSpaceFilter;
struct ActiveLayers;
struct snapshots_t;
using SharedFilter = std::shared_ptr<WorkSpaceFilter>;
using PlanePtr = SharedPtr<DataStorage::PixelPlane>;

namespace UserCommands {

// "Deselect": the active selection becomes none (the selection stays listed).
bool Deselect(WorkSpace& workspace);
// "Select All": the active selection (or a fresh one) covers the document
// with 255.
bool SelectAll(WorkSpace& workspace);
// "Inverse select": the active selection becomes 255 minus its values over
// the document, 255 where it had no channel.
bool InverseSelection(WorkSpace& workspace);

// "Rasterize Layer" (or the given name).
void RasterizeLayer(WorkSpace& workspace, const ActiveLayers& layers, const QString& name);
// Type 1 "Merge Group" (and 4, "Merge Layers", a part merge), 2 "Merge Clipping Mask" (each clipping chain of a
// listed layer once), 8 "Merge Visible", 16 "Merge All", else "Merge Layers".
void MergeLayers(WorkSpace& workspace, const ActiveLayers& layers, int type);

// A new document in out (the only pair): metadata with the author,
// copyright, creation date and resolution (each key written only when
// missing); kind 1 one raster layer "Layer 1", kind 8 a smart object
// linked to "/TMP/FileHints" "OriginalFilename". The layer made, or null.
Layer* CreateDocument(snapshots_t& out, int kind, PlanePtr& plane, const QImage& thumbnail, int resolution);
Layer* CreateDocument(snapshots_t& out, int kind, PlanePtr& plane, const QImage& thumbnail,
                      MetaData::ptr_t& metadata);

// A filter of the class registered under the name (a pointer type whose
// class derives from WorkSpaceFilter and has an invokable constructor),
// readied for the workspace; null with its reason in errorText (without
// one, a critical message over the workspace's window, or a critical
// record when it has none) or a debug record.
SharedFilter CreateFilter(WorkSpace& workspace, const QString& className, const SettingsGroupRO* parameters,
                          bool restoring, QString* errorText);
// Whether a filter of that class can be made (always, with a creator).
bool CanCreateFilter(const QString& className);
// Asked first when installed; the worker installs none.
using FilterCreator = std::function<SharedFilter(WorkSpace&, const QString&)>;
void SetFilterCreator(FilterCreator creator);

// The guides of the workspace's image window are (un)locked; nothing
// without a window.
void LockGuidelines(WorkSpace& workspace, bool locked);

// Which smart-object commands apply to the layers.
enum fSO_Flags : std::uint32_t {
    SO_Plain = 0x2,
    SO_LinkedVisible = 0x4,
    SO_Unlocked = 0x18,
    SO_Linked = 0x20,
    SO_SelectedLinked = 0x240,
    SO_Embedded = 0x100,
    SO_SelectedEmbedded = 0x280,
    SO_Changed = 0x400,
};
std::uint32_t SO_Flags(const WorkSpace* workspace, const ActiveLayers& layers);

} // namespace UserCommands
} // namespace Orvik::Document
