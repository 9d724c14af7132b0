#pragma once
// One version of a document: pixel format, size, colour profile, metadata,
// the layer tree, stored selections, paths and the record of what is
// active. Versions share every unchanged object; a writer detaches the
// slots on the way to what it changes.

#include "document/ActiveLayers.h"
#include "document/DocPath.h"
#include "document/Layer.h"
#include "document/MetaData.h"
#include "document/Scriptable.h"
#include "document/Selection.h"
#include "document/UndoTreeDocument.h"
#include "storage/ColorHandles.h"
#include "storage/ElementTypes.h"

#include <cstdint>
#include <vector>

class QImage;

namespace Orvik::Document {

class LayerGroup;
class ShapesLayer;
class SmartObjectLayer;

// What path editing works on: a listed path, a layer's vector mask, a
// shapes layer's outline or the path of a text on a path.
struct PathTarget {
    struct NoClone {
        static RefCounted<MultiThreadedLocks>* clone(const RefCounted<MultiThreadedLocks>&) = delete;
    };
    DocPath::ptr_t path;
    DocPath::DataPtr pathData;
    Layer::ptr_t layer;
    SharedPtr<RefCounted<MultiThreadedLocks>, NoClone> shapeData; // a shapes or text-on-path layer's holder
};

// Whether a section below "/TMP" is the opened file's own tag directory
// ("IFD0", "IFD1", ..., "MakerNote") or its comments ("TEXT"): the writers
// take these from there, so snapshots and projects keep them; the rest of
// "/TMP" is hints about the open and work state.
bool isFileTagSection(const QByteArray& name);

// A document version is also what the undo history holds: the history's
// interface forwards to this object's own count.
class DocumentData : public Scriptable, public UndoTreeDocument {
    Q_OBJECT
public:
    using ptr_t = Ptr<DocumentData>;
    static constexpr std::uint32_t kDefaultChannels = 0x201C; // Red, Green, Blue, Alpha

    DocumentData();
    // Shares the profile, metadata, root and every listed object; the
    // history-brush mark is not copied.
    DocumentData(const DocumentData& o);
    ~DocumentData() override;
    DocumentData* Clone() const override;

    DataStorage::ChannelSet GetChannels() const { return channels_; }
    int GetElementType() const { return elementType_; }
    const DataStorage::ProfileRef& GetProfile() const { return profile_; }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    ISize GetSize() const { return {width_, height_}; }
    const MetaData::ptr_t& GetMetaData() const { return metadata_; }
    // 1 Gray, 2 RGB, 3 CMYK, 4 Lab, 5 Indexed, 0 other.
    int ColorModel() const;

    // Bits 1 to 17 only.
    void SetChannels(DataStorage::ChannelSet channels);
    void SetElementType(int type) { elementType_ = type; }
    void SetSize(int width, int height);
    void SetProfile(const DataStorage::ProfileRef& profile) { profile_ = profile; }
    void SetMetaData(const MetaData::ptr_t& metadata) { metadata_ = metadata; }

    const Layer::ptr_t& Root() const { return root_; }
    Layer::ptr_t& RootForEdit() { return root_; }
    LayerGroup* RootGroup() const;
    const std::vector<Selection::ptr_t>& Selections() const { return selections_; }
    std::vector<Selection::ptr_t>& SelectionsForEdit() { return selections_; }
    const std::vector<DocPath::ptr_t>& Paths() const { return paths_; }
    std::vector<DocPath::ptr_t>& PathsForEdit() { return paths_; }
    bool IsHistoryBrushSource() const override { return historyBrushSource_; }
    void SetHistoryBrushSource(bool on) override { historyBrushSource_ = on; }

    // The history's face of the document.
    void addRef() const noexcept override { Scriptable::addRef(); }
    void release() const noexcept override { Scriptable::release(); }
    // The active-layers record as a whole, `ActiveLayers` in the any.
    std::any ActiveLayersRecord() const override { return active_; }
    void SetActiveLayersRecord(const std::any& record) override;
    // Shares everything but the metadata, which loses the hints and work
    // state under "/TMP" (keeping the file's tag directories and comments)
    // and gets the "/STD" "CreationDate".
    UndoTreeDocument::ptr_t CheckpointCopy(const QDateTime& created) const override;
    // The document behind a history pointer (null for another kind).
    static DocumentData* FromHistory(const UndoTreeDocument::ptr_t& p);

    // Active layers.
    const ActiveLayers& GetActiveLayers() const { return active_; }
    ActiveLayers& ActiveLayersForEdit() { return active_; }
    // The record of a document, or an empty record for null.
    static const ActiveLayers& GetActiveLayers(const DocumentData* document);
    // Copies the layer part of the record.
    void SetActiveLayers(const ActiveLayers& record);
    // Stored only when a listed selection has the id; else 0.
    void SetActiveSelection(std::int32_t id);
    // Stored when 0, -1 or a listed path's id; else unchanged.
    void SetActivePath(std::int32_t id);
    // No active layer inside an active group; a winning layer id a; tree
    // order unless keepOrder.
    void NormalizeActiveLayers(ActiveLayers& record, std::uint32_t a, bool keepOrder) const;

    // Lookups answer the slot holding the object, or the null slot.
    const Layer::ptr_t& FindLayer(std::uint32_t id) const;
    const Layer::ptr_t& FindGroup(std::uint32_t id) const;
    // The slot of a smart object (a filter layer's thumbnail reaches its
    // object through it); the null slot for any other layer.
    const Layer::ptr_t& FindSmartObjectLayer(std::uint32_t id) const;
    // The root for a top-level layer; the null slot for 0 or an unknown id.
    const Layer::ptr_t& FindParent(std::uint32_t id) const;
    void GetParentsToLayer(std::uint32_t id, std::vector<LayerGroup*>& groups, bool innermostFirst) const;
    // needContent: a selection without channel or with empty bounds is not found.
    const Selection::ptr_t& FindSelection(std::uint32_t id, bool needContent) const;
    // Ids 0 and -1 are never found.
    const DocPath::ptr_t& FindPath(std::int32_t id) const;
    PathTarget GetPathTarget(std::int32_t pathId, const ActiveLayers& active) const;
    // The innermost enclosing group; inherited (root excluded) and own
    // locks. Null and 16 for both for an unknown id.
    LayerGroup* CalcTotalLocks(std::uint32_t id, std::uint32_t& inherited, std::uint32_t& own) const;
    std::uint32_t GetTotalLocks(std::uint32_t id) const;
    void GetClipChain(std::uint32_t id, std::vector<std::uint32_t>& ids) const;

    // Metadata; the null slot (false) without metadata.
    const MetaDataSection::ptr_t& GetMetaSection(const char* path) const;
    MetaDataSection::ptr_t& MetaSectionForEdit(const char* path);
    bool RemoveMetaSection(const char* path);
    // Pixels per inch from "/STD"; 72 by 72 when unknown or without an
    // absolute unit.
    DPoint GetResolution() const;

    // Adding objects; each answers the id the object ends up with (0 when
    // the layer's parent is not a group).
    std::uint32_t AddLayer(Layer::ptr_t& layer, std::uint32_t parentId, std::uint32_t siblingId, int placement);
    std::uint32_t AddSelection(Selection::ptr_t& selection, std::uint32_t siblingId, int placement);
    std::int32_t AddPath(DocPath::ptr_t& path, bool saved, std::int32_t siblingId, int placement);
    std::uint32_t MakeLayerId() const;
    std::int32_t MakePathId(bool saved) const;
    static std::uint32_t MakeSmartFilterId(const SmartObjectLayer& smartObject);
    static DocPath::ptr_t MakePathFromShapes(const ShapesLayer& layer);

    // Stores a delivered thumbnail: kind 0 content of the layer (the root
    // for 0), 1 its mask, 2 its vector mask, 3 a selection, 4 a path. An
    // empty key is replaced by a new one; a missing object is skipped.
    void SetThumbnail(int kind, std::uint32_t id, const QImage& image, const QString& key);
    QString MakeThumbnailKey(const Scriptable& object, std::int64_t id) const;

private:
    DataStorage::ChannelSet channels_ = kDefaultChannels;
    int elementType_ = DataStorage::kTypeUInt8;
    DataStorage::ProfileRef profile_;
    int width_ = 0;
    int height_ = 0;
    MetaData::ptr_t metadata_;
    Layer::ptr_t root_;
    std::vector<Selection::ptr_t> selections_;
    std::vector<DocPath::ptr_t> paths_;
    ActiveLayers active_;
    bool historyBrushSource_ = false;
};

} // namespace Orvik::Document
