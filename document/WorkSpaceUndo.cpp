// Undo positions and named states: the workspace side of the history. The
// tree only moves its position; here the document of the new position
// becomes the workspace's and what differs is announced. Also the
// exchange of whole document lists with file loading and saving.

#include "color/ProfileManager.h"
#include "document/DocumentLog.h"
#include "document/LayerGroup.h"
#include "document/LayerKinds.h"
#include "document/LayerVisitors.h"
#include "document/SceneGraph.h"
#include "document/SmartFilterCache.h"
#include "document/WorkSpace.h"
#include "document/WorkSpaceHooks.h"
#include "document/scenegraph/ThumbnailThread.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace Orvik::Document {

namespace {

// Finds a smart object that links to a file; groups are seen first.
class sHasLinkedSO : public LayerVisitor {
public:
    sHasLinkedSO() : LayerVisitor(true, true) {}
    void VisitSmartObjectLayer(SmartObjectLayer* layer) override
    {
        if (!layer->linkedFile.path.isEmpty()) {
            found = true;
            // One link is enough, so the walk ends at the first one found.
            stop = true;
        }
    }
    bool found = false;
};

bool hasLinkedSmartObject(const DocumentData& document)
{
    if (!document.Root())
        return false;
    sHasLinkedSO walk;
    // The walk only reads; Accept is not const.
    const_cast<Layer*>(document.Root().get())->Accept(walk);
    return walk.found;
}

// The resolution and "/ORVIK" bits of a move from one document to another.
int documentDifferenceBits(const DocumentData* from, const DocumentData* to)
{
    if (!from || !to)
        return 0;
    int bits = 0;
    const DPoint a = from->GetResolution();
    const DPoint b = to->GetResolution();
    // The tolerance keeps rounding noise from being announced as a change of resolution.
    if (std::fabs(a.x - b.x) > 1e-6 || std::fabs(a.y - b.y) > 1e-6)
        bits |= 0x1000000;
    // Compares the section objects, not their contents: two equal sections held in separate
    // objects count as a difference.
    if (from->GetMetaSection("/ORVIK").get() != to->GetMetaSection("/ORVIK").get())
        bits |= 0x2000000;
    return bits;
}

// Hands the first validation's thumbnail requests to the scene graph.
class GraphThumbnailRequests : public ThumbnailRequests {
public:
    explicit GraphThumbnailRequests(Detail::cSceneGraph& graph) : graph_(graph) {}
    bool ThumbnailsEnabled() const override { return graph_.ThumbnailsEnabled(); }
    void RequestThumbnail(const DocumentData* document, int kind, std::uint32_t id) override
    {
        graph_.RecordThumbnailChange(std::uint32_t(kind), document, id);
    }

private:
    Detail::cSceneGraph& graph_;
};

// The largest decimal number after the last blank of any of the names.
int largestTrailingNumber(const QStringList& names)
{
    // A name without a blank is read as a whole, since lastIndexOf gives -1 and mid then starts at
    // 0. "Checkpoint 3", "12" and "Old 7b" give 12, because "7b" is no number. Without any
    // positive number the result is 0.
    int n = 0;
    for (const QString& name : names) {
        const int blank = name.lastIndexOf(QLatin1Char(' '));
        bool ok = false;
        const int v = name.mid(blank + 1).toInt(&ok);
        if (ok && v > n)
            n = v;
    }
    return n;
}

} // namespace

// Call this after the tree has moved or changed. It takes over the document at the tree's
// position, brings the active layers and the scene graph's target in line with it and announces
// the result. If the document is still the same, only the basic bits go out.
void WorkSpace::UseUndoPosition()
{
    const UndoRedo::sState state = undo_.CurrentState();
    DocPtr next(DocumentData::FromHistory(state.document));
    int bits = 0x4010;
    if (next.get() != document_.get()) {
        bits |= documentDifferenceBits(document_.get(), next.get());
        document_ = next;
        bool targetChanged = false;
        // With this bit pending, the active layers stay as they are and are not read from the new
        // document.
        if (!(pendingBits_ & 0x100000)) {
            const int before = active_.editTarget;
            active_ = DocumentData::GetActiveLayers(document_.get());
            previousLayerId_ = 0;
            UpdatePathOverlay();
            // A filter mask that was the active selection stands in the list again.
            if (sofsCache_ || active_.subItemKind == ActiveLayers::SubFilters)
                RefreshSOFsCache(0, std::uint32_t(active_.activeSelection) >= 0x1000000u, -1);
            targetChanged = active_.editTarget != before;
        }
        bits |= 0x1;
        if (targetChanged && document_) {
            // The mask counts as the target only with exactly one active layer; with several, the
            // document's channels are used.
            const bool maskTarget = active_.editTarget == ActiveLayers::EditMask && active_.ids.size() == 1;
            sceneGraph_->SetWorkingChannels(maskTarget ? DataStorage::ChannelSet(Detail::cSceneGraph::kLayerMaskBit)
                                                       : document_->GetChannels());
            if (active_.ids.size() == 1 && active_.ids[0] != 0 && active_.editTarget == ActiveLayers::EditMask)
                if (const Layer::ptr_t& layer = document_->FindLayer(active_.ids[0]))
                    sceneGraph_->SetCurrentLayer(layer.get(), active_.editTarget, false);
            // Read back only after the graph has been given its channels and layer, so that it
            // reflects both calls.
            workingChannels_ = sceneGraph_->StateWord();
            bits |= 0xC4;
        }
        // For any other current id linkedSmartObject_ keeps its value, and the walk over the
        // layers is saved.
        if (undo_.ActiveVersion().currentId == 0)
            linkedSmartObject_ = document_ && hasLinkedSmartObject(*document_);
    }
    // An empty key means the root of this state has no thumbnail yet. The request is queued and
    // the deferred bit set before the change is announced.
    if (document_ && document_->Root() && document_->Root()->GetThumbnailKey(false).isEmpty()) {
        sceneGraph_->RecordThumbnailChange(0, document_.get(), 0);
        deferredDisplay_ |= 0x10;
    }
    NotifyChanges(bits);
}

void WorkSpace::Undo()
{
    ChangeBusyState(true, BusyEdit);
    int node = 0, position = 0;
    // The first call fills in node and position, which the second needs. If there is nothing to go
    // back to, or the move fails, observers are still notified, but the document is left alone.
    if (undo_.PreviousUndoPosition(node, position) && undo_.SetPosition(node, position, true))
        UseUndoPosition();
    else
        NotifyChanges(0x4001);
    ChangeBusyState(false, BusyEdit);
}

void WorkSpace::Redo()
{
    ChangeBusyState(true, BusyEdit);
    int node = 0, position = 0;
    if (undo_.NextRedoPosition(node, position) && undo_.SetPosition(node, position, true))
        UseUndoPosition();
    else
        NotifyChanges(0x4001);
    ChangeBusyState(false, BusyEdit);
}

void WorkSpace::SetUndoPosition(int nodeId, int position)
{
    if (undo_.SetPosition(nodeId, position, true))
        UseUndoPosition();
    else
        NotifyChanges(0x4001);
}

void WorkSpace::DeleteStates(int first, int last)
{
    undo_.DeleteStates(first, last);
    // Deleting can move the current position to another document, so the position is taken over
    // afresh; if it did not move, UseUndoPosition leaves the document as it is.
    UseUndoPosition();
}

void WorkSpace::FlipState()
{
    undo_.FlipState();
    UseUndoPosition();
}

void WorkSpace::RenameCheckpoint(const QString& name, int index)
{
    if (!undo_.RenameCheckpoint(name, index))
        return;
    // No document changes with a rename, so its tag would still equal the saved one. Clearing
    // savedTag_ removes that match, as SetDocuments does for documents not loaded as saved.
    savedTag_ = 0;
    NotifyChanges(0x240000);
}

void WorkSpace::SetHistoryBrushSource(const DocPtr& document)
{
    undo_.SetHistoryBrushSource(asHistory(document));
    NotifyChanges(0x4200000);
}

// Counts over the checkpoints of the root's states, whatever their wording: "Checkpoint 2" and
// "Sketch 5" lead to "Checkpoint 6". Without a root or numbered names the result is "Checkpoint
// 1".
QString WorkSpace::MakeCheckpointName() const
{
    int n = 0;
    if (const UndoRedo* root = undo_.ActiveRoot()) {
        QStringList names;
        for (const UndoRedo::sState& s : root->states)
            if (s.kind == UndoRedo::Checkpoint)
                names << s.name;
        n = largestTrailingNumber(names);
    }
    return QCoreApplication::translate("Document", "Checkpoint %1").arg(n + 1);
}

// Takes back the staged document and tells whether the workspace's document changed. Nothing is
// announced here: on true the caller finds the bits in rolledBackBits_, on false that field keeps
// an older value and must not be used.
bool WorkSpace::rollBackTransaction()
{
    // Holds the cancelled document until the end, so the pointer comparison and the difference
    // bits below work on a live object.
    const DocPtr current = document_;
    UndoTreeDocument::ptr_t slot = asHistory(document_);
    undo_.CancelTransaction(slot);
    document_ = DocPtr(DocumentData::FromHistory(slot));
    // A smart object rasterised for a filter answers as a smart object again.
    if (filter_ && !filter_->Property("SO2RasterId").toString().isEmpty() && document_ && active_.ids.size() == 1)
        if (const Layer::ptr_t& layer = document_->FindLayer(active_.ids[0]))
            if (auto* so = qobject_cast<SmartObjectLayer*>(const_cast<Layer*>(layer.get())))
                so->SetPixelEdit(false);
    if (document_.get() == current.get())
        return false;
    rolledBackBits_ = 0x24011;
    if (window_)
        rolledBackBits_ |= documentDifferenceBits(current.get(), document_.get());
    return true;
}

// Call after document_ has been replaced. It starts from the active layers stored in the document
// and carries over from the former choice only what the document still has.
void WorkSpace::restoreActiveLayers()
{
    ActiveLayers kept = active_;
    active_ = DocumentData::GetActiveLayers(document_.get());
    if (document_) {
        if (kept.activeSelection != 0 && document_->FindSelection(std::uint32_t(kept.activeSelection), false))
            active_.activeSelection = kept.activeSelection;
        // A negative path id is carried over without a lookup; a positive one has to be found in
        // the document.
        if (kept.activePath != 0 && (kept.activePath < 0 || document_->FindPath(kept.activePath)))
            active_.activePath = kept.activePath;
        // Selected points make sense only on a path that has some, so the target of the restored
        // choice is checked first.
        if (kept.pathPointSelection != active_.pathPointSelection) {
            const PathTarget target = document_->GetPathTarget(active_.activePath, active_);
            if (target.pathData && target.pathData->paths && !target.pathData->paths->paths().empty())
                active_.pathPointSelection = kept.pathPointSelection;
        }
        // If the document's record names other layers, the former choice is taken back whole,
        // provided it is valid in this document. Otherwise the pieces merged above stand.
        if (!kept.SameLayers(active_) && kept.IsValid(*document_))
            active_ = kept;
    }
    previousLayerId_ = 0;
    UpdatePathOverlay();
}

void WorkSpace::CancelTransaction()
{
    // Without a transaction there is nothing staged to go back to.
    if (!IsInTransaction())
        return;
    // If the document did not change there is nothing to announce, and only thumbnails held back
    // meanwhile are started.
    if (!rollBackTransaction()) {
        if (deferredDisplay_ & 0x10)
            renderPendingThumbnails();
    } else {
        // The active layers come first, because the test for the filter cache reads them;
        // observers are told last, when both are up to date.
        restoreActiveLayers();
        if (sofsCache_ || active_.subItemKind == ActiveLayers::SubFilters)
            RefreshSOFsCache(0, true, -1);
        NotifyChanges(rolledBackBits_);
    }
    ChangeBusyState(false, 0);
}

// Closes a group of the history, keeping its result or not as keep says. An open transaction is
// rolled back first; then the tree ends the group and the workspace moves to the position that
// results.
void WorkSpace::EndIsolationGroup(int groupId, bool keep)
{
    // Refused before anything is rolled back: the root is no group.
    std::vector<UndoRedo*> chain;
    if (groupId == 0 || !undo_.PathTo(groupId, chain))
        throw std::logic_error("Attempt ending not active isolation group: " + std::to_string(groupId));
    // Read now, because the node may no longer exist once the group has ended.
    const UndoRedo* group = undo_.FindNode(groupId);
    const int kind = group ? group->kind : 0;
    bool rolledBack = false;
    // Remembered before the rollback, as the end of this method has to release the busy state only
    // if a transaction was open.
    const bool wasOpen = IsInTransaction();
    if (wasOpen && rollBackTransaction()) {
        rolledBack = true;
        // The bits are kept, not announced, since the history is still in the middle of the
        // change; the announcement comes from UseUndoPosition at the end.
        pendingBits_ |= rolledBackBits_;
        restoreActiveLayers();
    }
    bool editingFilter = false;
    if (!rolledBack) {
        // The graph and the thumbnail thread are brought to rest before the tree changes, because
        // ending the group can drop documents they still work on.
        if (sceneGraph_->GetRunState() != Detail::cSceneGraph::Idle)
            sceneGraph_->Validate(2);
        if (thumbnailJob_)
            thumbnailJob_->WaitIdle();
        if (filter_)
            editingFilter = !filter_->Property("SOF_EditId").toString().isEmpty();
    }
    undo_.EndIsolationGroup(groupId, keep, filter_ && !filter_->Property("SO2RasterId").toString().isEmpty());
    if (!rolledBack) {
        sceneGraph_->SetDocument(DocumentData::FromHistory(undo_.CurrentState().document));
        if (editingFilter)
            if (UndoRedo* node = undo_.CurrentNode())
                if (node->position >= 0 && node->position < int(node->states.size())) {
                    UndoRedo::sState& s = node->states[std::size_t(node->position)];
                    // The two-argument arg replaces both marks in one pass, so the %1 inside the
                    // inserted text survives: "Blur" becomes "Edit Smart Filter ( %1
                    // ){TT1}Blur{/TT1}". Two chained calls would put the name into the inner mark
                    // instead.
                    s.name = QStringLiteral("%1{TT1}%2{/TT1}").arg(QStringLiteral("Edit Smart Filter ( %1 )"), s.name);
                }
    }
    // For this kind the resulting document counts as the saved one. The tag is set before
    // UseUndoPosition, so observers already see it.
    if (kind == 3)
        if (const DocumentData* d = DocumentData::FromHistory(undo_.CurrentState().document))
            savedTag_ = d->tag();
    UseUndoPosition();
    if (wasOpen)
        ChangeBusyState(false, 0);
}

// Replaces the whole content of the workspace. The old document and history are cleared, each
// loaded document is completed with profile, metadata and layer names, and the list then becomes
// the new history. An open transaction is refused, as it would lose its base.
void WorkSpace::SetDocuments(snapshots_t& list, const QString& filePath, bool asSaved)
{
    if (IsInTransaction())
        throw std::logic_error("WorkSpace::SetDocuments: a transaction is open");
    // The smart object a cache filters goes with the documents.
    if (sofsCache_)
        RefreshSOFsCache(1, false, -1);
    if (document_) {
        // The thread is halted and the graph and its queue are emptied before the document goes,
        // since all of them refer to it.
        if (thumbnailJob_)
            thumbnailJob_->SetRunning(false);
        sceneGraph_->Reset();
        sceneGraph_->ThumbnailQueue().clear();
        document_.reset();
        savedTag_ = seenTag_ = 0;
        active_.Clear();
        filePath_.clear();
        // The limit on states is carried over. After the swap the old history sits in fresh and is
        // destroyed with it at the end of this block.
        UndoRedoTree fresh;
        fresh.SetMaxStates(undo_.MaxStates());
        undo_.Swap(fresh);
        pendingBits_ = 0;
        deferredDisplay_ = 0;
        announcedNode_ = 0;
    }
    filePath_ = filePath;

    const int currentIndex = list.currentIndex();
    for (int i = 0; i < int(list.documents.size()); ++i) {
        auto& pair = list.documents[std::size_t(i)];
        DocPtr doc(DocumentData::FromHistory(pair.first));
        if (!doc)
            continue;
        // Gives up the list's reference before detaching, so that a document nobody else shares is
        // edited in place and not copied.
        pair.first.reset();
        DocumentData* d = doc.detach();
        if (!d->GetProfile()) {
            const int model = Detail::cSceneGraph::ColorModelOf(d->GetChannels().bits() & Detail::cSceneGraph::kColorBits);
            d->SetProfile(WorkingProfile(model));
        }
        if (!d->GetMetaData())
            d->SetMetaData(MetaData::ptr_t(new MetaData));
        const bool current = i == currentIndex;
        GraphThumbnailRequests requests(*sceneGraph_);
        // Only the current document asks for thumbnails, and only if there is a thread to make
        // them.
        InitValidations walk(*d, current && thumbnailJob_ ? &requests : nullptr);
        if (d->RootForEdit())
            d->RootForEdit().detach()->Accept(walk);
        if (current)
            linkedSmartObject_ = walk.linkedSmartObject;
        if (!walk.unnamed.empty()) {
            // Default names count over the document being named.
            std::swap(document_, doc);
            // MakeNewLayerName works on document_, hence the exchange around this loop; the second
            // swap has to follow, or the workspace would keep the wrong document.
            for (Layer* layer : walk.unnamed)
                layer->SetName(MakeNewLayerName(!layer->IsGroup()));
            std::swap(document_, doc);
        }
        if (current && !sceneGraph_->ThumbnailQueue().empty())
            deferredDisplay_ |= 0x10;
        pair.first = asHistory(doc);
    }

    QStringList names;
    for (const auto& pair : list.documents)
        if (!pair.second.isEmpty())
            names << pair.second;
    int n = largestTrailingNumber(names);
    // Fills in missing names except that of the last entry. For "", "Draft 4", "", "" the result
    // is "5", "Draft 4", "6", "". Writing i + 1 on the left also keeps an empty list from wrapping
    // around.
    for (std::size_t i = 0; i + 1 < list.documents.size(); ++i)
        if (list.documents[i].second.isEmpty())
            list.documents[i].second = QString::number(++n);

    // An empty list leaves the workspace without a document; this way out sends no change
    // notification.
    if (list.documents.empty()) {
        active_.Clear();
        document_.reset();
        savedTag_ = seenTag_ = 0;
        previousLayerId_ = 0;
        UpdatePathOverlay();
        return;
    }
    const snapshots_t::Pair current = undo_.InitFromCheckpoints(list);
    document_ = DocPtr(DocumentData::FromHistory(current.first));
    // The tag read here is the reference for later comparisons; a savedTag_ of 0 marks the
    // documents as not saved.
    seenTag_ = document_ ? document_->tag() : 0;
    savedTag_ = asSaved ? seenTag_ : 0;
    active_ = DocumentData::GetActiveLayers(document_.get());
    previousLayerId_ = 0;
    announcedNode_ = undo_.ActiveVersion().currentId;
    UpdatePathOverlay();
    // The graph gets its document before the notification, so that observers do not meet it still
    // empty.
    sceneGraph_->SetDocument(document_.data());
    reloadWindowGuides();
    NotifyChanges(0x4015);
}

// Collects the checkpoints for saving and puts the present active layers into the current one. An
// index outside the list leaves the list as the tree gave it.
void WorkSpace::GetDocuments(snapshots_t& list)
{
    // A smart object shown partway through its filters is saved with all of them.
    SmartFilterEditGuard guard(*this);
    undo_.GetCheckpoints(list);
    const int index = list.currentIndex();
    if (index < 0 || index >= int(list.documents.size()))
        return;
    auto& pair = list.documents[std::size_t(index)];
    DocumentData* doc = DocumentData::FromHistory(pair.first);
    // Notes which document the save began with, or 0 if there is none.
    saveStartTag_ = doc ? doc->tag() : 0;
    if (!doc)
        return;
    if (active_.subItemKind == ActiveLayers::SubNone) {
        // Without a sub-item the record can be stored as it is, so the document is updated in
        // place and no copy is needed.
        doc->ActiveLayersForEdit() = active_;
        return;
    }
    // The saved record names no effect or filter rows.
    DocPtr copy(doc);
    // copy holds the document from here on. The list lets go of it, and detaching gives a separate
    // one if the history still shares it, so the trimmed record stays out of the workspace's own
    // document.
    pair.first.reset();
    copy.detach();
    if (guard.Restores() && active_.ids.size() == 1 && copy->Root()) {
        // Its own object and pixels: the edit's look comes back after the
        // guard on the workspace's object only.
        Layer::ptr_t& slot = copy.data()->RootForEdit().detach()->FindLayerForEdit(active_.ids.front());
        if (auto* so = slot ? qobject_cast<SmartObjectLayer*>(slot.detach()) : nullptr) {
            if (PlanePtr* pixels = so->ContentForEdit(); pixels && *pixels)
                pixels->detach();
            so->DropFilterCache();
        }
    }
    ActiveLayers stored = active_;
    stored.subItemKind = ActiveLayers::SubNone;
    stored.subItemIndices.clear();
    copy.data()->ActiveLayersForEdit() = stored;
    pair.first = asHistory(copy);
}

// Gives an empty reference if there is no profile manager or no working profile is named for the
// model; SetDocuments passes that on to the document unchanged.
DataStorage::ProfileRef WorkSpace::WorkingProfile(int colorModel)
{
    auto* manager = DataStorage::cManagerCMM_Profile::instance();
    if (!manager)
        return {};
    const QString name = manager->workingProfileName(colorModel);
    if (name.isEmpty())
        return {};
    const CMM::cProfile::ptr_t profile = manager->getProfile(name);
    return DataStorage::ProfileRef(const_cast<CMM::cProfile*>(profile.get()));
}

} // namespace Orvik::Document
