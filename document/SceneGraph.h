#pragma once
// The render scene graph of a workspace, as far as the workspace drives it.
//
// This is the headless stand-in the workspace is written against: it keeps
// the graph's state word, view and working modes, run state, the document
// it shows, the dirty marks and the thumbnail queue, and a synchronous
// Validate that clears the marks and emits Validated. Rendering (nodes,
// pyramids, the work thread) replaces the bodies later; the workspace's
// calls stay as they are.

#include "document/Layer.h"
#include "storage/ElementTypes.h"
#include "storage/Region.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <vector>

namespace Orvik::Document {

class DocumentData;
struct ActiveLayers;
class Selection;

namespace Detail {

class cSceneGraph : public QObject {
    Q_OBJECT
public:
    // Run states: 0 after a reset; nodes exist only above 2.
    enum RunState : std::int32_t { Reset0 = 0, Built = 2, Scheduled = 3, Idle = 4 };
    static constexpr std::uint32_t kChannelBits = 0x3FFFE;
    static constexpr std::uint32_t kColorBits = 0x1FFE;
    static constexpr std::uint32_t kLayerMaskBit = 0x4000;
    static constexpr std::uint32_t kSelectionBit = 0x8000;

    struct ThumbnailRequest {
        std::uint32_t kind = 0; // 0 content, 1 mask, 2 vector mask, 3 selection, 4 path
        QPointer<DocumentData> document;
        std::uint32_t id = 0;
    };
    // A node marked for rendering; `selection` for the selection node.
    struct DirtyMark {
        std::uint32_t id = 0;
        DataStorage::ChannelSet channels;
        bool whole = true;
        bool selection = false;
    };

    cSceneGraph(int mode, bool withThumbnails, QObject* parent = nullptr);
    ~cSceneGraph() override;

    std::uint32_t StateWord() const { return state_; }
    void SetStateWord(std::uint32_t word) { state_ = word; }
    int ViewMode() const { return viewMode_; }
    void SetViewMode(int mode) { viewMode_ = mode; }
    int WorkingMode() const { return workingMode_; }
    void SetWorkingMode(int mode) { workingMode_ = mode; }
    int MaskStyle() const { return maskStyle_; }
    int GetRunState() const { return runState_; }
    int Mode() const { return mode_; }
    bool ThumbnailsEnabled() const { return thumbnails_; }
    // 1 Gray, 2 RGB, 3 CMYK, 4 Lab, 5 Indexed, 0 other, of a set's colour bits.
    static int ColorModelOf(std::uint32_t colorBits);
    // Channel set of the composite's first level; 0 before anything was rendered.
    DataStorage::ChannelSet CompositeChannels() const { return compositeChannels_; }

    std::vector<ThumbnailRequest>& ThumbnailQueue() { return thumbnailQueue_; }
    const std::vector<DirtyMark>& DirtyMarks() const { return dirty_; }
    const DocumentData* GetDocument() const { return document_.data(); }
    std::uint32_t CurrentLayerId() const { return currentLayer_; }
    std::uint32_t CurrentSelectionId() const { return currentSelection_; }

    // Brings the graph in line with the document (mode 1 rebuild, 2 stop
    // and rebuild, 4 hand the document on; bit 8 forgets the root version);
    // returns the change bits of the current layer and selection.
    int UpdateFromDocument(const SharedPtr<DocumentData, CloneViaClone<DocumentData>>& document,
                           std::uint32_t selectionId, const ActiveLayers& active, int mode);
    void ForgetRootVersion() { rootTag_ = 0; }
    void RequestThumbnails(const DocumentData* document, std::uint32_t id, int flags);
    void InvalidateNode(std::uint32_t id, DataStorage::ChannelSet channels);
    void InvalidateNodeRegion(std::uint32_t id, DataStorage::ChannelSet channels, const DataStorage::ChannelRegion& region);
    void SetNodeChannels(std::uint32_t id, DataStorage::ChannelSet channels, int flags);
    void InvalidateSelectionNode(std::uint32_t id);
    void InvalidateSelectionNodeRegion(std::uint32_t id, const DataStorage::ChannelRegion& region);
    int SetCurrentLayer(const Layer* layer, int editTarget, bool tellNodes);
    int SetCurrentSelection(const Selection* selection);
    // False when unchanged or refused (empty, another colour model, more
    // than one extra channel).
    bool SetWorkingChannels(DataStorage::ChannelSet channels);
    void OnLayerEdited(std::uint32_t id, const Layer* layer, bool replaced, const DocumentData* document, int flags);
    void CommitNodes() { ++commits_; }
    int CommitCount() const { return commits_; }
    void Reset();
    void SetDocument(DocumentData* document) { document_ = document; }
    const PlanePtr& GetCompositePlane() const { return composite_; }
    bool SetMaskViewStyle(int style);
    bool SetSelectionViewStyle(int style);

public slots:
    // Renders the dirty nodes up to the level on the calling thread.
    void Validate(int level);
    void Validate();

signals:
    void Validated(const Orvik::Document::DocumentData* document);
    void DeferredValidate();

private:
    bool hasNode(std::uint32_t id) const;
    void schedule();
    bool setViewStyle(int viewMode, std::uint32_t channelBit, int style);

    int mode_;
    bool thumbnails_;
    std::uint32_t state_ = 0x201C;
    int viewMode_ = 1;
    int workingMode_ = 0;
    int maskStyle_ = 0;
    int runState_ = Reset0;
    bool deferredPending_ = false;
    std::uint32_t rootTag_ = 0;
    std::uint32_t currentLayer_ = 0;
    std::uint32_t currentSelection_ = 0;
    DataStorage::ChannelSet compositeChannels_;
    int commits_ = 0;
    QPointer<DocumentData> document_;
    PlanePtr composite_;
    std::vector<DirtyMark> dirty_;
    std::vector<ThumbnailRequest> thumbnailQueue_;
};

} // namespace Detail
} // namespace Orvik::Document
