#pragma once
// The open document as the rest of the worker sees it: the current
// version, its undo history, the scene graph that renders it and what the
// user has selected.
//
// Every change happens inside a transaction: BeginTransaction stages the
// current version, the edit accessors detach what they hand out (so the
// staged version stays as it was), Commit records the edited version as
// one named undo state. Change bits collected during a transaction are
// announced once, as WorkSpaceChanges, when it ends. GUI thread only.

#include "document/ActiveLayers.h"
#include "document/DocumentData.h"
#include "document/UndoTree.h"

#include <QColor>
#include <QObject>
#include <QString>

class QImage;

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace Orvik::DataStorage {
class ChannelRegion;
class DataPyramid;
}
namespace Orvik::DataView {
struct GuidePosition;
}

namespace Orvik::Document {

class LayerGroup;
class PathOverlay;
class RasterLayer;
class ShapesLayer;
class SmartFilterCache;
class SmartObjectLayer;
class TextOnPathLayer;
class WorkSpaceClient;
class WorkSpaceGuideTool;
class WorkSpaceNavigator;
class WorkSpaceViewport;
class WorkSpaceWindow;
namespace Detail {
class cSceneGraph;
class ThumbnailThread;
}

class WorkSpace : public QObject, public RefCounted<MultiThreadedLocks>, public Tagged {
    Q_OBJECT
public:
    using ptr_t = SharedPtr<WorkSpace>;
    using DocPtr = DocumentData::ptr_t;

    // Work-state codes of the busy stack.
    enum BusyCode : int { BusyEdit = 5, BusyWorkThread = 6, BusyModal = 9, BusyPanel = 18 };
    // Bit of a BeginTransaction code: merge with the previous state of the same name.
    static constexpr int kMergeSameName = 0x20;

    WorkSpace(int sceneGraphMode, bool withThumbnails, QObject* parent = nullptr);
    ~WorkSpace() override;
    WorkSpace(const WorkSpace&) = delete;
    WorkSpace& operator=(const WorkSpace&) = delete;

    // The current document; the history starts at it with "Open" when the
    // workspace had none.
    const DocPtr& GetDocument() const { return document_; }
    void SetDocument(const DocPtr& document);
    const QString& FilePath() const { return filePath_; }
    const ActiveLayers& GetActiveLayers() const { return active_; }
    ActiveLayers& ActiveLayersForEdit() { return active_; }
    UndoRedoTree& UndoTree() { return undo_; }
    const UndoRedoTree& UndoTree() const { return undo_; }
    Detail::cSceneGraph* SceneGraph() const { return sceneGraph_.get(); }
    // Validates the scene graph at level (2 or 3: synchronous) and returns
    // the pyramid the views show the selection outline from.
    DataStorage::DataPyramid* ValidateSelectionSource(int level);
    // Shows or hides a top-level layer for display only: no transaction, no
    // undo state; the layer's node is updated.
    void SetLayerVisible(std::uint32_t id, bool visible);
    // Back to the document's own channels (the composite's) after a mask view.
    void ShowDocumentChannels();
    bool HasLinkedSmartObject() const { return linkedSmartObject_; }

    // Transactions. A second BeginTransaction while one is open throws
    // std::logic_error: it would stage the half-edited version.
    void BeginTransaction(const QString& name, const QString& icon, int code);
    void Commit();
    bool IsInTransaction() const { return undo_.IsTransactionOpen(); }

    // Edit accessors: the writable slot after detaching every object on the
    // way. Those that need a transaction throw std::runtime_error outside one.
    DocPtr& EditDocument();
    Layer::ptr_t& EditLayer(DocPtr& document, std::uint32_t layerId, int flags);
    // EditLayer for an adjustment layer; the null slot, and nothing
    // detached, when the id names no layer or another kind.
    Layer::ptr_t& EditAdjustLayer(DocPtr& document, std::uint32_t layerId, int flags);
    LayerGroup* EditLayerGroup(DocPtr& document, std::uint32_t layerId, int flags);
    RasterLayer* EditRasterLayer(DocPtr& document, std::uint32_t layerId, int flags);
    ShapesLayer* EditShapesLayer(DocPtr& document, std::uint32_t layerId, int flags);
    SmartObjectLayer* EditSmartObjectLayer(DocPtr& document, std::uint32_t layerId, int flags);
    TextOnPathLayer* EditTextOnPathLayer(DocPtr& document, std::uint32_t layerId, int flags);
    Layer::ptr_t& EditParentGroup(DocPtr& document, std::uint32_t layerId, int flags);
    Layer::ptr_t& EditRootGroup(DocPtr& document, int flags);
    Selection::ptr_t& EditSelection(DocPtr& document, std::uint32_t selectionId, int flags);
    LayerEffect* EditLayerEffect(std::uint32_t layerId, int index);
    ChannelPtr* EditLayerMask(std::uint32_t layerId);
    PlanePtr* EditLayerPixels(std::uint32_t layerId, int flags);
    ChannelPtr* EditSelectionMask(std::uint32_t selectionId);

    // Adding layers and selections (WorkSpaceAdd.cpp); all need a transaction.
    std::uint32_t AddLayer(Layer::ptr_t& layer, bool makeCurrent, std::uint32_t parentId, std::uint32_t referenceId,
                           int placement);
    std::uint32_t AddSelection(Selection::ptr_t& selection, bool makeCurrent);
    ChannelPtr* SelectionMaskForEdit(Selection::ptr_t& out, bool makeCurrent, bool keepContent);
    int ReleaseClippedLayers(DocPtr& document, LayerGroup& group, std::uint32_t layerId);
    // Layers copied in from elsewhere: fresh ids from `nextId` on, one
    // record per layer (kind, id before, id after).
    struct sCopyRecord {
        int kind = 0;
        std::uint32_t oldId = 0;
        std::uint32_t newId = 0;
    };
    struct sCopyState {
        std::uint32_t nextId = 1;
        std::vector<sCopyRecord> records;
        bool rename = false;
    };
    // Every layer of the group's subtree gets a fresh id and is moved by the offset.
    void RenumberSubtree(LayerGroup& group, sCopyState& state, const DPoint& offset);

    // Merging and copying layers (WorkSpaceMerge.cpp); both need a
    // transaction. part: only the listed layers ("Merge Layers"), else the
    // whole document ("Merge All", or with visibleOnly "Merge Visible").
    void MergeLayers(const ActiveLayers& layers, bool part, bool visibleOnly);
    // Copies the listed layers of source (ours or another document) above the
    // first active layer, or into the active group; activation 0 leaves the
    // active layers, 1 makes the topmost copy active, 2 all copies.
    void InsertLayersFrom(const DocPtr& source, const ActiveLayers& layers, const DPoint& offset,
                          std::vector<sCopyRecord>& out, int activation);

    void StripUndoTail();
    void SyncWindowResolution();

    // Layer structure edits and default names (WorkSpaceLayers.cpp). The
    // deletions and rasterising need a transaction.
    void DeleteLayers(const ActiveLayers& layers);
    void DeleteLayer(std::uint32_t id);
    void RasterizeLayer(const ActiveLayers& layers);
    void SetActiveLayers(const ActiveLayers& layers);
    void SetActiveSelection(std::uint32_t id);
    // The content plane of a raster layer or smart object; the null slot otherwise.
    const PlanePtr& GetLayerPixels(std::uint32_t id) const;
    QString MakeNewLayerName(bool forLayer) const;
    QString MakeNewSelectionName() const;
    QString MakeCopyName(const QString& name) const;
    // The previous active selection, remembered while none is active.
    std::uint32_t PreviousSelectionId() const { return previousLayerId_; }

    // Guides stored in the document's metadata (WorkSpaceGuides.cpp).
    void GetGuides(std::vector<DataView::GuidePosition>& out) const;
    bool HasGuides() const;
    // Needs a transaction; no guides removes the entry (and an emptied section).
    void SetGuides(const std::vector<DataView::GuidePosition>& guides);
    // One undo state "Clear Guidelines" when the document has guides.
    void ClearGuidelines();
    // What the guide tool bound to this workspace does: guides may change
    // while no transaction is open, and each change is one named state.
    bool CanEditGuides() const { return !IsInTransaction(); }
    void RecordGuideChange(const QString& name, const std::vector<DataView::GuidePosition>& guides);
    // The embedded guide tool (null when the view installed no factory),
    // and what it shows of the document in the connected window: the
    // stored guides, and the visible layers' bounds to snap to.
    WorkSpaceGuideTool* GuideTool() const { return guideTool_.get(); }
    void SendGuidesToWindow();
    void SendLayerBoundsToWindow();

    // Busy state: the first odd code from the bottom, else the top, else 0.
    void ChangeBusyState(bool push, int code);
    int BusyState() const;
    const std::vector<int>& BusyStack() const { return busy_; }

    bool CanUndo() const;
    bool CanRedo() const;
    bool IsModified() const;
    void SaveStarted();
    void SaveFinished(const QString& path);
    int CreateSnapshot(const QString& name, int index, int flags);
    void CollapseHistoryGroup(int nodeId);

    // Undo positions and named states (WorkSpaceUndo.cpp).
    void Undo();
    void Redo();
    void SetUndoPosition(int nodeId, int position);
    void DeleteStates(int first, int last);
    void FlipState();
    void RenameCheckpoint(const QString& name, int index);
    void SetHistoryBrushSource(const DocPtr& document);
    QString MakeCheckpointName() const;
    // Ends the open transaction and puts back the version it started from.
    void CancelTransaction();
    void EndIsolationGroup(int groupId, bool keep);
    // Replaces document and history by a loaded list; the list's documents
    // are detached, completed and named in place.
    void SetDocuments(snapshots_t& list, const QString& filePath, bool asSaved);
    void GetDocuments(snapshots_t& list);
    // The working profile of colour model 1 Gray to 5 Indexed; null for others.
    static DataStorage::ProfileRef WorkingProfile(int colorModel);

    // Thumbnails (WorkSpaceThumbnails.cpp): queued requests become jobs of
    // the thumbnail thread after each validation.
    void ScheduleThumbnails(const DocumentData* validatedDoc);
    // At once, from the document or, most recent first, the earlier states'.
    void RenderThumbnail(int kind, std::uint32_t id, QImage* image, int size);
    Detail::ThumbnailThread* ThumbnailJob() const { return thumbnailJob_.get(); }

    // Bound tool and filter, and the image window (not owned).
    void SetTool(std::shared_ptr<WorkSpaceClient> tool) { tool_ = std::move(tool); }
    const std::shared_ptr<WorkSpaceClient>& GetTool() const { return tool_; }
    void SetFilter(std::shared_ptr<WorkSpaceClient> filter);
    const std::shared_ptr<WorkSpaceClient>& GetFilter() const { return filter_; }
    void SetImageWindow(WorkSpaceWindow* window) { window_ = window; }
    WorkSpaceWindow* ImageWindow() const { return window_; }
    WorkSpaceNavigator* Navigator() const { return navigator_; }
    // The window and navigator that show the composite (WorkSpaceView.cpp):
    // set, change or (null) drop them; the workspace follows the window's
    // view and gives the master pane its own colours back when it goes.
    void ConnectImageWindow(WorkSpaceWindow* window);
    void ConnectNavigator(WorkSpaceNavigator* navigator);
    // The overlay of the active path, made by the view with its decorations.
    void SetPathOverlay(std::unique_ptr<PathOverlay> overlay);
    PathOverlay* GetPathOverlay() const { return pathOverlay_.get(); }
    // While frozen the overlay is left as it is.
    void SetPathOverlayFrozen(bool on) { overlayFrozen_ = on; }
    // The overlay shows the active path of the document and its selected
    // points while it belongs to the window; onlyWhenChanged leaves an
    // overlay that already shows them alone.
    void UpdatePathOverlay(bool onlyWhenChanged = false);
    // The overlay follows the master pane's view of the path.
    void UpdatePathOverlayTransform();
    // The smart-filter cache of the single active smart object while its
    // filters are selected (WorkSpaceFilters.cpp).
    SmartFilterCache* SOFsCache() const { return sofsCache_.get(); }
    std::shared_ptr<SmartFilterCache> CreateSOFsCache(const DocumentData& document, SmartObjectLayer* so,
                                                      int selectedFilter);
    // Keeps the cache in line with the active layers; mode 1 drops it.
    void RefreshSOFsCache(int mode, bool restoreSelection, int entry);
    bool RenderSmartObjectTo(SmartFilterCache& cache, int index);
    // 0 none, 1 re-run, 2 re-run after a structural change; read by the filter's worker.
    int FilterRerunRequest() const { return filterRerun_.load(); }
    int TakeFilterRerunRequest() { return filterRerun_.exchange(0); }

    // Change notification and the scene-graph hookup (WorkSpaceNotify.cpp).
    void NotifyChanges(int bits);
    void InvalidateLayer(std::uint32_t id, DataStorage::ChannelSet channels, bool touchLayer);
    void InvalidateLayer(std::uint32_t id, bool touchLayer);
    void InvalidateLayerRegion(std::uint32_t id, DataStorage::ChannelSet channels,
                               const DataStorage::ChannelRegion& region, bool touchLayer);
    void InvalidateLayerRegion(std::uint32_t id, const DataStorage::ChannelRegion& region, bool touchLayer);
    void UpdateLayerNode(std::uint32_t id, int flags);
    void UpdateLayerNode(std::uint32_t id, int flags, DataStorage::ChannelSet channels);
    void InvalidateSelection(std::uint32_t id, bool touchSelection);
    void InvalidateSelectionRegion(std::uint32_t id, const DataStorage::ChannelRegion& region, bool touchSelection);
    void NotifyLayerEdited(std::uint32_t id, const Layer* layer, bool replaced, const DocPtr& document, int flags);
    void SetWorkingChannels(DataStorage::ChannelSet channels);
    void SetMaskViewStyle(int style);
    void SetSelectionViewStyle(int style);
    void GetSceneGraphFlags(int& flags) const;
    const PlanePtr& GetCompositePlane(int level);
    std::uint32_t WorkingChannelsSnapshot() const { return workingChannels_; }
    int PendingChangeBits() const { return pendingBits_; }
    int DeferredDisplayBits() const { return deferredDisplay_; }

    // Over an open smart-filter edit: while it lasts the smart object shows
    // its whole chain and the filter mask is out of the selection list;
    // afterwards the edit is shown again (WorkSpaceFilters.cpp).
    class SmartFilterEditGuard {
    public:
        explicit SmartFilterEditGuard(WorkSpace& ws);
        ~SmartFilterEditGuard();
        SmartFilterEditGuard(const SmartFilterEditGuard&) = delete;
        SmartFilterEditGuard& operator=(const SmartFilterEditGuard&) = delete;
        // The chain was rendered to its end for the scope.
        bool Restores() const { return restore_; }

    private:
        WorkSpace& ws_;
        std::shared_ptr<SmartFilterCache> cache_;
        int index_ = -1;
        bool restore_ = false;
        std::uint32_t mask_ = 0;
    };

    // Over a workspace: long renders in the GUI thread show as modal work
    // (code 9). The busy stack is exactly as before when it ends.
    class ModalGuard {
    public:
        // suspend: lift a modal state while the scope lasts instead.
        explicit ModalGuard(WorkSpace& ws, bool suspend = false);
        ~ModalGuard();
        ModalGuard(const ModalGuard&) = delete;
        ModalGuard& operator=(const ModalGuard&) = delete;

    private:
        WorkSpace* ws_ = nullptr;
        bool entered_ = false;
        std::ptrdiff_t liftedAt_ = -1;
    };

signals:
    void WorkSpaceBusyChanged();
    void ThumbnailReady(int type, int id);
    void WorkSpaceChanges(int changes);

private slots:
    void ImageWindowEffectSchemeChanged(int effect);
    void ImageWindowSetBaseImage();
    void ImageWindowZoomed(double imageZoom);
    void ImageWindowMoved(const Orvik::DPoint& imagePivot);
    void ImageWindowSized(const Orvik::ISize& viewportSize);
    void Rescale();
    void EmitRemove_NIG_Filter();
    void SG_Validated(const Orvik::Document::DocumentData* forDoc);
    void SignalFromThumbnailThread(int tag, const void* job);

private:
    friend class WorkSpaceTool; // binds itself through the tool slot
    void requireTransaction() const;
    static UndoTreeDocument::ptr_t asHistory(const DocPtr& document);
    Layer::ptr_t& editLayerIn(DocPtr& document, std::uint32_t layerId, int flags);
    void updateMaskView();
    void updateActiveLayerView();
    void updateViewChannels(bool force);
    void refreshBaseView();
    void renderPendingThumbnails();
    void UseUndoPosition();
    void reloadWindowGuides();
    void guidesFollowWindow();
    bool rollBackTransaction();
    void restoreActiveLayers();
    void startThumbnails();
    void releaseImageWindow();
    // The smart-filter step of Commit: its change bits; refresh says whether
    // the cache must still be refreshed.
    int smartFilterCommitStep(bool& refresh);
    void dropSOFsCache(bool stale, bool restoreSelection);
    // The group (0: the root) detached for inserting into; null when no group.
    LayerGroup* editGroupOrRoot(std::uint32_t id);
    // The master pane the path overlay draws over; null when it cannot draw.
    WorkSpaceViewport* overlayView() const;

    DocPtr document_;
    std::uint32_t savedTag_ = 0;
    std::uint32_t seenTag_ = 0;
    std::uint32_t saveStartTag_ = 0;
    QString filePath_;
    bool linkedSmartObject_ = false;
    ActiveLayers active_;
    std::uint32_t previousLayerId_ = 0;
    UndoRedoTree undo_;
    std::int32_t announcedNode_ = 0;
    std::vector<int> busy_;
    bool filterSwitching_ = false;
    int pendingBits_ = 0;
    int deferredDisplay_ = 0;
    WorkSpaceWindow* window_ = nullptr;
    std::uint32_t workingChannels_ = 0;
    int activeLayerViewKind_ = 8;
    int maskViewStyle_ = 4;
    std::unique_ptr<PathOverlay> pathOverlay_;
    bool overlayFrozen_ = false;
    std::shared_ptr<WorkSpaceClient> tool_;
    std::shared_ptr<WorkSpaceClient> filter_;
    std::atomic<int> filterRerun_{0};
    std::shared_ptr<SmartFilterCache> sofsCache_;
    std::unique_ptr<Detail::cSceneGraph> sceneGraph_;
    std::unique_ptr<Detail::ThumbnailThread> thumbnailJob_;
    int rolledBackBits_ = 0;
    // The view hookup (WorkSpaceView.cpp).
    WorkSpaceNavigator* navigator_ = nullptr;
    QColor savedCanvas_;
    QColor savedCheckerFirst_;
    QColor savedCheckerSecond_;
    int savedCheckerSize_ = 0;
    bool windowConnected_ = false;
    // The guide tool and the window it was last sent to (WorkSpaceGuideTool.cpp).
    std::unique_ptr<WorkSpaceGuideTool> guideTool_;
    WorkSpaceWindow* guideWindow_ = nullptr;
};

} // namespace Orvik::Document
