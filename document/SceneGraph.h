#pragma once
// The render scene graph of a workspace: mirrors the document's layer tree
// as scene-graph nodes, keeps the composite as a stack of halved levels and
// renders what edits marked dirty, one validation per event-loop turn, on
// its own work thread when an image window shows it (synchronously
// otherwise), the visible part first. Announces a finished composite with
// Validated. Lives on the GUI thread; only the job runs on the work thread.

#include "document/Layer.h"
#include "document/WorkJob.h"
#include "document/scenegraph/AuxStore.h"
#include "storage/DataPyramid.h"
#include "storage/ElementTypes.h"
#include "storage/PlaneRegionList.h"
#include "storage/Region.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Orvik::Document {

class DocumentData;
struct ActiveLayers;
class Selection;

namespace Detail {

class cBaseNodeSG;
class cAnchorBgrSG;
class SceneViewport;
using SceneNodePtr = SharedPtr<cBaseNodeSG, DataStorage::NoClone<cBaseNodeSG>>;
using SceneNodeList = std::vector<SceneNodePtr>;

// How Validate runs: 0 level 0 and 1 the view's level, on the work thread
// when a view is connected; 2 level 0 and 3 the view's level, synchronously.
enum eSGValidationMode : int { SGValidateFull = 0, SGValidateView = 1, SGValidateFullSync = 2, SGValidateViewSync = 3 };

class cSceneGraph : public QObject, public WorkJobContext {
    Q_OBJECT
public:
    // Graph states: 0 no document, 1 a document without nodes, 2 built,
    // 3 prepared (something may be dirty), 4 validated.
    enum RunState : std::int32_t { Reset0 = 0, NoNodes = 1, Built = 2, Scheduled = 3, Idle = 4 };
    static constexpr std::uint32_t kChannelBits = 0x3FFFE;
    static constexpr std::uint32_t kColorBits = 0x1FFE;
    static constexpr std::uint32_t kLayerMaskBit = 0x4000;
    static constexpr std::uint32_t kSelectionBit = 0x8000;

    struct ThumbnailRequest {
        std::uint32_t kind = 0; // 0 content, 1 mask, 2 vector mask, 3 selection, 4 path
        QPointer<DocumentData> document;
        std::uint32_t id = 0;
    };
    // A mark routed to a node, kept for inspection until the next validation.
    struct DirtyMark {
        std::uint32_t id = 0;
        DataStorage::ChannelSet channels;
        bool whole = true;
        bool selection = false;
    };
    struct ValidationRequest {
        int passes = -1; // -1 no job, 0 clean, 1 whole level, 2 visible part first
        int level = 0;
        IRect visible;
        QPointer<DocumentData> document;
    };
    // A snapshot position in the render order.
    struct SceneAnchor {
        int mode = 1; // 0 composite, 1 the layer alone, 2 below it, 3 above it
        std::uint32_t layerId = 0;
        SceneNodePtr node;
    };

    cSceneGraph(int threadPriority, bool withThumbnails, QObject* parent = nullptr);
    ~cSceneGraph() override;

    std::uint32_t StateWord() const { return state_; }
    int ViewMode() const { return viewMode_; }
    int WorkingMode() const { return workingMode_; }
    // How the window shows the working view: the view mode of the working
    // mode (mask, alpha or selection); 4 shows it without the composite.
    int MaskStyle() const { return GetViewMode(); }
    int GetViewMode() const;
    int GetRunState() const { return runState_; }
    int Mode() const { return mode_; }
    bool ThumbnailsEnabled() const { return thumbnails_; }
    // 1 Gray, 2 RGB, 3 CMYK, 4 Lab, 5 Indexed, 0 other, of a set's colour bits.
    static int ColorModelOf(std::uint32_t colorBits);
    // Channel set of the composite's first level; 0 before anything was built.
    DataStorage::ChannelSet CompositeChannels() const;

    std::vector<ThumbnailRequest>& ThumbnailQueue() { return thumbnailQueue_; }
    const std::vector<DirtyMark>& DirtyMarks() const { return dirty_; }
    const DocumentData* GetDocument() const { return document_.data(); }
    std::uint32_t CurrentLayerId() const { return currentLayer_; }
    std::uint32_t CurrentSelectionId() const { return currentSelection_; }

    // Brings nodes, anchors and composite levels in line with the document
    // (mode 1 rebuild, 2 keep the nodes, 4 rebind them; bit 8 forgets the
    // root version); returns the change bits of the current layer and selection.
    int UpdateFromDocument(const SharedPtr<DocumentData, CloneViaClone<DocumentData>>& document,
                           std::uint32_t selectionId, const ActiveLayers& active, int mode);
    void ForgetRootVersion() { rootTag_ = 0; }
    // Records thumbnail changes: flags 2 the whole document, else 4 content,
    // 8 mask, 0x10 vector mask, 0x20 path, 0x40 selection of the layer.
    void RequestThumbnails(const DocumentData* document, std::uint32_t id, int flags);
    void RecordThumbnailChange(std::uint32_t aspect, const DocumentData* document, std::uint32_t id);
    void InvalidateNode(std::uint32_t id, DataStorage::ChannelSet channels);
    void InvalidateNodeRegion(std::uint32_t id, DataStorage::ChannelSet channels, const DataStorage::ChannelRegion& region);
    // kind: -2 recomposite, -3 rederive, any other a full render.
    void SetNodeChannels(std::uint32_t id, DataStorage::ChannelSet channels, int kind);
    void InvalidateSelectionNode(std::uint32_t id);
    void InvalidateSelectionNodeRegion(std::uint32_t id, const DataStorage::ChannelRegion& region);
    int SetCurrentLayer(const Layer* layer, int editTarget, bool moveAnchor);
    int SetCurrentSelection(const Selection* selection);
    // False when unchanged or refused (empty, another colour model, more
    // than one extra channel).
    bool SetWorkingChannels(DataStorage::ChannelSet channels);
    void OnLayerEdited(std::uint32_t id, const Layer* layer, bool replaced, const DocumentData* document, int flags);
    // Every top-level node takes its current layer as its previous one.
    void CommitNodes();
    int CommitCount() const { return commits_; }
    // Puts a raster node for a new layer object in the place of the node of id: 4 or 0.
    int ReplaceLayerNode(std::uint32_t id, Layer* layer);
    void Reset();
    void SetDocument(DocumentData* document) { document_ = document; }
    // Level 0 of the composite (shared).
    const PlanePtr& GetCompositePlane() const { return compositePlane_; }
    bool SetMaskViewStyle(int style);
    bool SetSelectionViewStyle(int style);

    // Single-channel views: the current selection placed in the document,
    // and whatever channel is shown alone (copied into channel 13).
    void EnsureWorkingView();
    // 8 when the selection view appeared or went away, else 0.
    int UpdateSelectionView(ISize size, const Selection* previous);
    void MarkSelectionChanges(const Selection* previous);
    DataStorage::DataPyramid& SelectionPyramid() { return selectionPyramid_; }
    DataStorage::DataPyramid& WorkingPyramid() { return workingPyramid_; }
    const IRect& SelectionBounds() const { return selectionBounds_; }
    const IRect& WorkingBounds() const { return workingBounds_; }

    // The image window's view (not owned); null runs every validation synchronously.
    void SetViewport(SceneViewport* viewport) { viewport_ = viewport; }
    void SetNavigatorViewport(void* viewport) { navigatorViewport_ = viewport; }

    // Anchors: snapshot positions below (mode 2) or above (3) a layer.
    void SetAnchor(int slot, std::uint32_t layerId, int mode);
    const SceneAnchor& Anchor(int slot) const { return anchors_[slot & 1]; }
    // The snapshot of an anchor (validated first), level 0 of the composite
    // (mode 0) or a layer rendered alone (mode 1); an empty plane otherwise.
    const DataStorage::PixelPlane& GetAnchorPlane(std::uint32_t layerId, int mode, int validationMode);
    const DataStorage::PixelPlane& GetRenderedPlane();

    const SceneNodeList& Nodes() const { return nodes_; }
    DataStorage::PlaneRegionList& Composite() { return composite_; }
    DataStorage::DataPyramid& CompositePyramid() { return compositePyramid_; }
    const std::vector<IRect>& LastBounds() const { return lastBounds_; }
    const ValidationRequest& Request() const { return request_; }
    bool ValidationPending() const { return validationPending_; }

    // A named auxiliary channel the nodes share while rendering.
    AuxRecord GetAux(const std::string& name, bool create) { return aux_.GetAux(name, create); }

    // Asks for one validation in the next event-loop turn.
    void ScheduleValidation();

public slots:
    void Validate(int vmode);
    void Validate();
    void ViewportZoomed(double imageZoom);
    void ViewportPanned();
    void SignalFromWorkThread(int tag, const void* userData);

signals:
    void Validated(const Orvik::Document::DocumentData* document);
    void DeferredValidate();

protected:
    void SetRunning(bool enable) override;
    void AcceptRequest(const void* request) override;
    bool TakeWork() override;
    void DoWork() override;

private:
    int setDocument(DocumentData* d, std::uint32_t currentId, int mode);
    int adoptNodes(SceneNodeList* previous);
    bool applyWorkingChannels(std::uint32_t set);
    bool compositeOutdated() const;
    void prepareJob();
    void computePasses();
    IRect visibleRect(bool halfAreaTest) const;
    void pause();
    bool jobDue() const { return jobOpen_.load() && IsWorking(); }
    void placeAnchor(int slot, std::uint32_t layerId, int mode, SceneNodeList& list, bool live);
    cBaseNodeSG* findNode(std::uint32_t id) const;
    void markWholeComposite();
    void refreshCompositePlane();
    bool setViewStyle(int viewMode, std::uint32_t channelBit, int& stored, int style);
    const Selection* activeSelection() const;
    ISize compositeSize() const;
    void refreshSelectionView();
    void refreshWorkingView(const DataStorage::ChannelRegion& gathered);

    int mode_;
    bool thumbnails_;
    std::uint32_t state_ = 0x201C; // the working channels
    int viewMode_ = 1;             // 1 colour, 2 alpha or mask, 3 selection
    int workingMode_ = 0;
    int alphaViewMode_ = 4;
    int maskViewMode_ = 0;
    int selectionViewMode_ = 1;
    int runState_ = Reset0;
    bool validationPending_ = false;
    std::uint32_t rootTag_ = 0;
    std::uint32_t currentLayer_ = 0;
    QPointer<Layer> currentLayerObject_;
    std::uint32_t currentSelection_ = 0;
    QPointer<Selection> selectionObject_;
    DataStorage::DataPyramid selectionPyramid_;
    DataStorage::Region selectionDirty_;
    IRect selectionBounds_;
    DataStorage::DataPyramid workingPyramid_;
    DataStorage::Region workingDirty_;
    IRect workingBounds_;
    int commits_ = 0;
    QPointer<DocumentData> document_;
    SceneNodeList nodes_;
    DataStorage::PlaneRegionList composite_;
    std::vector<IRect> lastBounds_;
    int startNode_ = -1;
    DataStorage::DataPyramid compositePyramid_;
    PlanePtr compositePlane_;
    SceneViewport* viewport_ = nullptr;
    void* navigatorViewport_ = nullptr;
    std::uint32_t validatedDocTag_ = 0;
    std::uint32_t validatedRootTag_ = 0;
    std::atomic<int> jobControl_{0};
    bool asyncActive_ = false;
    std::atomic<bool> laterPass_{false};
    std::atomic<int> revalidate_{0};
    // A request was handed to the thread and its final pass not yet taken:
    // a change now restarts that job instead of validating beside it.
    std::atomic<bool> jobOpen_{false};
    int zoomLevel_ = -1;
    ValidationRequest request_;
    ValidationRequest job_;
    cSceneAuxStore aux_;
    std::vector<DirtyMark> dirty_;
    std::vector<ThumbnailRequest> thumbnailQueue_;
    SceneAnchor anchors_[2];
};

} // namespace Detail
} // namespace Orvik::Document
