/*
 * Carries the core of an open document's life: setting it up, editing it in transactions, tracking
 * busy work and saves, and taking snapshots. An edit runs from BeginTransaction, which hands the
 * current version to the undo tree, through the Edit accessors, which detach what they return so
 * the staged version keeps its content, to Commit, which records the result and announces the
 * changes. document_, undo_, active_ and the scene graph have to move together, so edits to the
 * workspace's own document also tell the graph which copies it must follow. The busy stack and the
 * document tags are kept apart from the document itself: the first tells what work is going on,
 * the second whether the current version is the saved one.
 */
#include "document/WorkSpace.h"

#include "app/OrvikApplication.h"

#include "document/DocumentLog.h"
#include "document/DocumentTypes.h"
#include "document/LayerGroup.h"
#include "document/LayerKinds.h"
#include "document/PathOverlay.h"
#include "document/RasterLayer.h"
#include "document/SceneGraph.h"
#include "document/SmartFilterCache.h"
#include "document/WorkSpaceGuideHooks.h"
#include "document/WorkSpaceHooks.h"
#include "document/scenegraph/ThumbnailThread.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Orvik::Document {

WorkSpace::WorkSpace(int sceneGraphMode, bool withThumbnails, QObject* parent) : QObject(parent)
{
    RegisterDocumentTypes();
    // The factory runs while sceneGraph_ is still null, so a guide tool must not reach for the
    // scene graph in its constructor.
    if (GuideToolFactory factory = GetGuideToolFactory())
        guideTool_ = factory(*this);
    sceneGraph_ = std::make_unique<Detail::cSceneGraph>(sceneGraphMode, withThumbnails);
    connect(sceneGraph_.get(), &Detail::cSceneGraph::Validated, this, &WorkSpace::SG_Validated);
    if (withThumbnails)
        startThumbnails();
    if (OrvikApplication* app = OrvikApplication::instance())
        connect(app, SIGNAL(styleScaleChanged(double)), this, SLOT(Rescale()));
}

WorkSpace::~WorkSpace()
{
    // Results of the thumbnail thread come to this object: it ends first.
    thumbnailJob_.reset();
    // The guide tool works on this object; it goes before anything of it.
    guideTool_.reset();
    // The views must not keep showing the composite that goes with us.
    if (windowConnected_)
        ConnectImageWindow(nullptr);
    ConnectNavigator(nullptr);
    // The graph was given a raw document pointer in SetDocument, so it lets go while document_ is
    // still alive.
    if (sceneGraph_)
        sceneGraph_->Reset();
    disconnect(this, nullptr, this, nullptr);
}

UndoTreeDocument::ptr_t WorkSpace::asHistory(const DocPtr& document)
{
    // The cast is unchecked: a document passed here must really be an UndoTreeDocument, the type
    // the undo tree stores.
    return UndoTreeDocument::ptr_t(static_cast<UndoTreeDocument*>(document.data()));
}

void WorkSpace::SetDocument(const DocPtr& document)
{
    // Replacing the document now would leave the staged version in undo_ belonging to a different
    // document than the one Commit records.
    if (IsInTransaction())
        throw std::logic_error("WorkSpace::SetDocument: a transaction is open");
    // The cache belongs to the old document's smart object, so it is dropped before document_
    // changes.
    if (sofsCache_)
        RefreshSOFsCache(1, false, -1);
    document_ = document;
    active_ = DocumentData::GetActiveLayers(document.get());
    previousLayerId_ = 0;
    pendingBits_ = 0;
    deferredDisplay_ = 0;
    if (document) {
        snapshots_t list;
        list.documents.push_back({asHistory(document), QString()});
        undo_.InitFromCheckpoints(list);
        // Equal tags make IsModified false for a document that was just set.
        savedTag_ = seenTag_ = document->tag();
        announcedNode_ = undo_.ActiveVersion().currentId;
    }
    sceneGraph_->Reset();
    sceneGraph_->SetDocument(document.data());
    NotifyChanges(0x204015);
}

// The accessors that work on document_ alone call this. Those that take a document argument do
// not, so their caller has to make sure a transaction is open when it passes the workspace's own
// document.
void WorkSpace::requireTransaction() const
{
    if (!IsInTransaction())
        throw std::runtime_error("Attempt change document outside transaction");
}

// ---- busy state

int WorkSpace::BusyState() const
{
    // The first odd code from the bottom wins over anything above it: {6, 5, 9} gives 5. Without
    // an odd code the top counts: {6, 18} gives 18.
    for (int code : busy_)
        if (code & 1)
            return code;
    return busy_.empty() ? 0 : busy_.back();
}

void WorkSpace::ChangeBusyState(bool push, int code)
{
    // The effective state is compared rather than the stack: pushing 9 onto {5} leaves the state
    // at 5 and emits nothing.
    const int before = BusyState();
    if (push) {
        busy_.push_back(code);
    } else {
        if (busy_.empty())
            return;
        // Code 0 pops whatever is on top, for callers such as Commit that do not know which code
        // was pushed.
        if (code == 0 || busy_.back() == code) {
            busy_.pop_back();
        } else {
            // Work may end out of order, so the topmost matching entry goes from the middle:
            // removing 5 from {9, 5, 6} leaves {9, 6}. A code that is not on the stack changes
            // nothing.
            const auto it = std::find(busy_.rbegin(), busy_.rend(), code);
            if (it == busy_.rend())
                return;
            // A reverse iterator's base() is one element past the one it refers to, hence the step
            // with next before erasing.
            busy_.erase(std::next(it).base());
        }
    }
    if (BusyState() != before)
        emit WorkSpaceBusyChanged();
}

WorkSpace::ModalGuard::ModalGuard(WorkSpace& ws, bool suspend)
{
    QThread* here = QThread::currentThread();
    // The busy stack has no lock and its signal goes to the interface, so the guard acts only on
    // the thread of the workspace and the application. On any early return ws_ stays null and the
    // destructor does nothing.
    if (ws.thread() != here || (QCoreApplication::instance() && QCoreApplication::instance()->thread() != here))
        return;
    const int state = ws.BusyState();
    if (!suspend) {
        // Under any other state, a modal one included, nothing is pushed, so nested guards add a
        // single 9.
        if (state != 0 && state != BusyEdit)
            return;
        ws_ = &ws;
        entered_ = true;
        ws.ChangeBusyState(true, BusyModal);
        return;
    }
    if (state != BusyModal)
        return;
    // Remember where the 9 sat, so the stack comes back exactly.
    const auto it = std::find(ws.busy_.rbegin(), ws.busy_.rend(), int(BusyModal));
    if (it == ws.busy_.rend())
        return;
    ws_ = &ws;
    // For {18, 9, 6} this is index 1. The stack is {18, 6} during the scope, and the destructor
    // inserts the 9 at index 1 again.
    liftedAt_ = std::distance(ws.busy_.begin(), std::next(it).base());
    ws.ChangeBusyState(false, BusyModal);
}

WorkSpace::ModalGuard::~ModalGuard()
{
    if (!ws_)
        return;
    if (entered_) {
        // Only the 9 pushed on entry goes; the state seen then is still below it.
        ws_->ChangeBusyState(false, BusyModal);
        return;
    }
    const int before = ws_->BusyState();
    auto& stack = ws_->busy_;
    // The stack may have become shorter during the scope; the index is then cut to its end, as
    // inserting beyond it would be undefined.
    stack.insert(stack.begin() + std::min<std::ptrdiff_t>(liftedAt_, std::ptrdiff_t(stack.size())), int(BusyModal));
    if (ws_->BusyState() != before)
        emit ws_->WorkSpaceBusyChanged();
}

// ---- transactions

void WorkSpace::BeginTransaction(const QString& name, const QString& icon, int code)
{
    // Staging again would take the half-edited version as the one before,
    // and push a second busy code that the single Commit leaves behind.
    if (IsInTransaction())
        throw std::logic_error("WorkSpace::BeginTransaction: a transaction is already open");
    // The tool hears this before the transaction opens, so IsInTransaction is still false inside
    // its handler.
    if (tool_ && tool_->Property("ApplyInitValidations").toBool())
        tool_->WorkSpaceChanged(0x10000000);
    QString stateName = name;
    if (filter_ && undo_.ActiveVersion().currentId == 0) {
        const QString editId = filter_->Property("SOF_EditId").toString();
        // The two-argument arg fills both places in one pass, so the %1 inside the first text
        // survives: the name "Blur" gives "Edit Smart Filter ( %1 ){TT1}Blur{/TT1}". Two chained
        // arg calls would put the name into that inner %1.
        if (!editId.isEmpty())
            stateName = QStringLiteral("%1{TT1}%2{/TT1}").arg(QStringLiteral("Edit Smart Filter ( %1 )"), name);
    }
    UndoRedo::sState state;
    state.document = asHistory(document_);
    state.name = stateName;
    state.icon = icon;
    undo_.OpenTransaction(state, (code & kMergeSameName) != 0);
    // The merge bit is not part of the busy code: 0x25 asks for merging and pushes 5. Left in, it
    // would push 37, which matches no BusyCode.
    ChangeBusyState(true, code & ~kMergeSameName);
}

void WorkSpace::Commit()
{
    if (!IsInTransaction())
        throw std::logic_error("WorkSpace::Commit: no transaction is open");
    bool refreshCache = true;
    int filterBits = 0;
    if (filter_)
        filterBits = smartFilterCommitStep(refreshCache);
    // Only the presence of the class info counts, its value is not read. It overrules what the
    // smart-filter step decided.
    if (const auto* tool = dynamic_cast<const QObject*>(tool_.get());
        tool && tool->metaObject()->indexOfClassInfo("NoRefreshSOFsCacheOnCommit") >= 0)
        refreshCache = false;
    UndoTreeDocument::ptr_t slot = asHistory(document_);
    undo_.CommitTransaction(slot);
    // What the user has selected travels with the version (undo puts it back).
    if (document_)
        document_.data()->ActiveLayersForEdit() = active_;
    // Any of the pending bits 0x20, 0x800 and 0x1000 (together 0x1820) brings the overlay up to
    // date, as does a tool that asks for it.
    if (((pendingBits_ | 0x14000) & 0x1820) || (tool_ && tool_->PathOverlayFollows()))
        UpdatePathOverlay();
    // Selected sub-filters count even without a cache, so that a commit can also lead to one being
    // made.
    if (refreshCache && (sofsCache_ || active_.subItemKind == ActiveLayers::SubFilters))
        RefreshSOFsCache(0, true, -1);
    NotifyChanges(0x14000 | filterBits);
    // Thumbnails are rendered at once only while the graph is idle; otherwise bit 0x10 records
    // that they are still due.
    if (sceneGraph_->GetRunState() == Detail::cSceneGraph::Idle)
        renderPendingThumbnails();
    else
        deferredDisplay_ |= 0x10;
    // This pops the top code, whatever BeginTransaction pushed, so every other push made during
    // the transaction must have been taken back by now.
    ChangeBusyState(false, 0);
}

// ---- edit accessors

DocumentData::ptr_t& WorkSpace::EditDocument()
{
    requireTransaction();
    document_.detach();
    return document_;
}

// Detaches from the top down: document, root, then the layer. A layer detached under a still
// shared root would change the staged version too. All lookups that can fail cheaply come first,
// so an unknown id or id 0 leaves the document shared.
Layer::ptr_t& WorkSpace::editLayerIn(DocPtr& document, std::uint32_t layerId, int flags)
{
    if (!document || layerId == 0)
        return nullSlot<Layer::ptr_t>();
    if (!document->FindLayer(layerId))
        return nullSlot<Layer::ptr_t>();
    DocumentData* doc = document.detach();
    Layer::ptr_t& root = doc->RootForEdit();
    if (!root)
        return nullSlot<Layer::ptr_t>();
    Layer::ptr_t& slot = root.detach()->FindLayerForEdit(layerId);
    if (!slot)
        return nullSlot<Layer::ptr_t>();
    // Kept only to compare addresses and never dereferenced. A changed address tells
    // NotifyLayerEdited that the layer object was replaced by a copy.
    const Layer* before = slot.get();
    slot.detach();
    NotifyLayerEdited(layerId, slot.get(), slot.get() != before, document, flags);
    return slot;
}

Layer::ptr_t& WorkSpace::EditLayer(DocPtr& document, std::uint32_t layerId, int flags)
{
    return editLayerIn(document, layerId, flags);
}

namespace {
// Gives null for an empty slot or a layer of another kind.
template <class T> T* typedEdit(Layer::ptr_t& slot)
{
    return slot ? qobject_cast<T*>(slot.data()) : nullptr;
}
} // namespace

LayerGroup* WorkSpace::EditLayerGroup(DocPtr& document, std::uint32_t layerId, int flags)
{
    // The kind is tested on the shared version first, so a wrong id or kind returns null without
    // detaching anything. The other typed accessors follow the same pattern. The reference is not
    // used after the edit, since detaching may replace what it refers to.
    const Layer::ptr_t& found = document ? document->FindLayer(layerId) : nullSlot<Layer::ptr_t>();
    if (!found || !qobject_cast<const LayerGroup*>(found.get()))
        return nullptr;
    return typedEdit<LayerGroup>(editLayerIn(document, layerId, flags));
}

RasterLayer* WorkSpace::EditRasterLayer(DocPtr& document, std::uint32_t layerId, int flags)
{
    const Layer::ptr_t& found = document ? document->FindLayer(layerId) : nullSlot<Layer::ptr_t>();
    if (!found || !qobject_cast<const RasterLayer*>(found.get()))
        return nullptr;
    return typedEdit<RasterLayer>(editLayerIn(document, layerId, flags));
}

Layer::ptr_t& WorkSpace::EditAdjustLayer(DocPtr& document, std::uint32_t layerId, int flags)
{
    const Layer::ptr_t& found = document ? document->FindLayer(layerId) : nullSlot<Layer::ptr_t>();
    if (!found || !qobject_cast<const AdjustLayer*>(found.get()))
        return nullSlot<Layer::ptr_t>();
    return editLayerIn(document, layerId, flags);
}

ShapesLayer* WorkSpace::EditShapesLayer(DocPtr& document, std::uint32_t layerId, int flags)
{
    const Layer::ptr_t& found = document ? document->FindLayer(layerId) : nullSlot<Layer::ptr_t>();
    if (!found || !qobject_cast<const ShapesLayer*>(found.get()))
        return nullptr;
    return typedEdit<ShapesLayer>(editLayerIn(document, layerId, flags));
}

SmartObjectLayer* WorkSpace::EditSmartObjectLayer(DocPtr& document, std::uint32_t layerId, int flags)
{
    const Layer::ptr_t& found = document ? document->FindLayer(layerId) : nullSlot<Layer::ptr_t>();
    if (!found || !qobject_cast<const SmartObjectLayer*>(found.get()))
        return nullptr;
    return typedEdit<SmartObjectLayer>(editLayerIn(document, layerId, flags));
}

TextOnPathLayer* WorkSpace::EditTextOnPathLayer(DocPtr& document, std::uint32_t layerId, int flags)
{
    const Layer::ptr_t& found = document ? document->FindLayer(layerId) : nullSlot<Layer::ptr_t>();
    if (!found || !qobject_cast<const TextOnPathLayer*>(found.get()))
        return nullptr;
    return typedEdit<TextOnPathLayer>(editLayerIn(document, layerId, flags));
}

Layer::ptr_t& WorkSpace::EditParentGroup(DocPtr& document, std::uint32_t layerId, int flags)
{
    if (!document || layerId == 0)
        return nullSlot<Layer::ptr_t>();
    const Layer::ptr_t& parent = document->FindParent(layerId);
    if (!parent)
        return nullSlot<Layer::ptr_t>();
    // The root is recognised by address and takes its own path, because its change has to be
    // reported to the graph differently from that of a nested group.
    if (parent.get() == document->Root().get())
        return EditRootGroup(document, flags);
    return editLayerIn(document, parent->GetId(), flags);
}

Layer::ptr_t& WorkSpace::EditRootGroup(DocPtr& document, int flags)
{
    if (!document)
        return nullSlot<Layer::ptr_t>();
    // The root is detached even with flags 0; the flags decide only whether the graph is told.
    Layer::ptr_t& root = document.detach()->RootForEdit();
    root.detach();
    if (flags) {
        // The structure changes: later edits of single layers in the same
        // transaction must not let the graph take the new root as the old.
        sceneGraph_->ForgetRootVersion();
        sceneGraph_->InvalidateNode(0, DataStorage::ChannelSet(sceneGraph_->StateWord() & Detail::cSceneGraph::kChannelBits));
    }
    return root;
}

Selection::ptr_t& WorkSpace::EditSelection(DocPtr& document, std::uint32_t selectionId, int flags)
{
    if (!document || !document->FindSelection(selectionId, false))
        return nullSlot<Selection::ptr_t>();
    // Iterates by reference, so that the detach below replaces the entry in the document's own
    // list.
    for (Selection::ptr_t& s : document.detach()->SelectionsForEdit()) {
        if (s && s->GetId() == selectionId) {
            const Selection* shared = s.get();
            s.detach();
            // As for an edited layer, the scene graph follows the copy the
            // detach made: it would otherwise keep drawing the outline of
            // the version the history holds.
            if (s.get() != shared && document.get() == document_.get() &&
                selectionId == sceneGraph_->CurrentSelectionId())
                sceneGraph_->SetCurrentSelection(s.get());
            if (flags)
                sceneGraph_->InvalidateSelectionNode(selectionId);
            return s;
        }
    }
    return nullSlot<Selection::ptr_t>();
}

LayerEffect* WorkSpace::EditLayerEffect(std::uint32_t layerId, int index)
{
    requireTransaction();
    const Layer::ptr_t& found = document_ ? document_->FindLayer(layerId) : nullSlot<Layer::ptr_t>();
    // Checked before EditLayer, so a bad index detaches nothing. The copy has the same effects in
    // the same order, which keeps the index valid below.
    if (!found || index < 0 || index >= int(found->GetEffects().size()))
        return nullptr;
    Layer::ptr_t& slot = EditLayer(document_, layerId, 0);
    return slot.data()->EffectsForEdit()[std::size_t(index)].detach();
}

ChannelPtr* WorkSpace::EditLayerMask(std::uint32_t layerId)
{
    requireTransaction();
    Layer::ptr_t& slot = EditLayer(document_, layerId, 0);
    if (!slot)
        return nullptr;
    Layer* layer = slot.data();
    layer->MarkPositionChanged();
    ChannelPtr& mask = layer->MaskForEdit();
    // The history's version shares the channel: a write through the slot
    // must not reach it.
    mask.detach();
    // The address points into the layer object, so the caller can also assign a new channel. Do
    // not keep it past a later edit that may replace the layer.
    return &mask;
}

PlanePtr* WorkSpace::EditLayerPixels(std::uint32_t layerId, int flags)
{
    requireTransaction();
    const Layer::ptr_t& found = document_ ? document_->FindLayer(layerId) : nullSlot<Layer::ptr_t>();
    // The const_cast only serves to ask whether this kind of layer has a content plane; nothing is
    // written to the shared version here.
    if (!found || !const_cast<Layer*>(found.get())->ContentForEdit())
        return nullptr;
    Layer::ptr_t& slot = EditLayer(document_, layerId, flags);
    PlanePtr* pixels = slot.data()->ContentForEdit();
    // A layer whose plane is empty also gives null, although the layer itself has been detached by
    // then.
    if (!pixels || !*pixels)
        return nullptr;
    pixels->detach();
    return pixels;
}

ChannelPtr* WorkSpace::EditSelectionMask(std::uint32_t selectionId)
{
    requireTransaction();
    Selection::ptr_t& slot = EditSelection(document_, selectionId, 0);
    if (!slot)
        return nullptr;
    ChannelPtr* channel = &slot.data()->ChannelForEdit();
    // As for a layer mask: undo keeps the bytes from before (a filter mask
    // is also held by its smart object in every state).
    channel->detach();
    // A filter mask painted on is the filter's mask from now on.
    if (sofsCache_ && selectionId >= 0x1000000u)
        sofsCache_->MaskEdited(selectionId);
    return channel;
}

// ---- history and saving

void WorkSpace::StripUndoTail()
{
    // Picks one state to strip, in this order: the last state when the current position is there,
    // the last state of the other version when that one stands at its end, else the state after
    // the current position. With five states, position 4 picks index 4, and position 2 picks index
    // 3 unless the second case applies. Only top-level histories (currentId 0) qualify.
    UndoRedo* node = undo_.CurrentNode();
    const bool topLevel = undo_.ActiveVersion().currentId == 0;
    if (node && topLevel && !node->states.empty() && node->position == int(node->states.size()) - 1) {
        UndoRedoTree::StripUndoTail(node->states.back());
        return;
    }
    if (undo_.CanFlip()) {
        const auto& other = undo_.OtherVersion();
        UndoRedo* o = undo_.CurrentNode(other);
        // A stored position of -1 or more is valid, -1 being before the first state; anything
        // lower means the node's own position counts.
        const int pos = other.storedPosition >= -1 ? other.storedPosition : (o ? o->position : -1);
        if (o && other.currentId == 0 && !o->states.empty() && pos == int(o->states.size()) - 1) {
            UndoRedoTree::StripUndoTail(o->states.back());
            return;
        }
    }
    if (node && topLevel && node->position >= -1 && node->position + 1 < int(node->states.size()))
        UndoRedoTree::StripUndoTail(node->states[std::size_t(node->position + 1)]);
}

void WorkSpace::SyncWindowResolution()
{
    // Connecting a window ends here: its guides come with the resolution.
    guidesFollowWindow();
    if (!document_ || !window_)
        return;
    const DPoint doc = document_->GetResolution();
    const DPoint win = window_->GetResolution();
    // The tolerance keeps rounding noise, such as 72 against 72.0000001, from setting the window's
    // resolution again.
    if (std::fabs(doc.x - win.x) > 1e-6 || std::fabs(doc.y - win.y) > 1e-6)
        window_->SetResolution(doc);
}

bool WorkSpace::CanUndo() const
{
    // The query fills these in, but only its result matters here.
    int node = 0, position = 0;
    return undo_.PreviousUndoPosition(node, position);
}

bool WorkSpace::CanRedo() const
{
    int node = 0, position = 0;
    return undo_.NextRedoPosition(node, position);
}

bool WorkSpace::IsModified() const
{
    // A missing document counts as tag 0.
    return (document_ ? document_->tag() : 0) != savedTag_;
}

void WorkSpace::SaveStarted()
{
    saveStartTag_ = document_ ? document_->tag() : 0;
}

void WorkSpace::SaveFinished(const QString& path)
{
    const std::uint32_t tag = document_ ? document_->tag() : 0;
    bool changed = false;
    // The saved file holds the version from SaveStarted. If saving began at tag 12 and the
    // document is at 13 now, the document stays modified; the path below is taken over either way.
    if (tag != savedTag_ && tag == saveStartTag_) {
        savedTag_ = seenTag_ = tag;
        changed = true;
    }
    if (path != filePath_) {
        filePath_ = path;
        changed = true;
    }
    if (changed)
        NotifyChanges(0x240000);
}

int WorkSpace::CreateSnapshot(const QString& name, int index, int flags)
{
    ChangeBusyState(true, BusyModal);
    // The checkpoint keeps the whole filter chain, never an edit's halfway look.
    SmartFilterEditGuard guard(*this);
    const int at = undo_.CreateCheckpoint(name, index, flags != 0);
    // Without a selected sub-item the checkpoint's own record of active layers is left alone.
    if (at >= 0 && active_.subItemKind != ActiveLayers::SubNone) {
        UndoRedo* node = undo_.CurrentNode();
        if (node && at < int(node->states.size()))
            if (DocumentData* doc = DocumentData::FromHistory(node->states[std::size_t(at)].document))
                if (!doc->isShared()) { // a fresh checkpoint copy, held by the history alone
                    if (guard.Restores() && active_.ids.size() == 1 && doc->RootForEdit()) {
                        // Its own copy of the object: the edit's look comes back
                        // after the guard on the workspace's copy only.
                        Layer::ptr_t& slot = doc->RootForEdit().detach()->FindLayerForEdit(active_.ids.front());
                        if (auto* so = slot ? qobject_cast<SmartObjectLayer*>(slot.detach()) : nullptr)
                            so->DropFilterCache();
                    }
                    doc->ActiveLayersForEdit() = active_;
                }
    }
    ChangeBusyState(false, BusyModal);
    if (at >= 0) {
        // Tag 0 makes IsModified true for a document with any other tag: the content is unchanged,
        // but the history has gained a checkpoint. The guard is still in force during this
        // notification and ends only on return.
        savedTag_ = 0;
        NotifyChanges(0x44000);
    }
    return at;
}

void WorkSpace::CollapseHistoryGroup(int nodeId)
{
    undo_.CollapseGroup(nodeId);
    NotifyChanges(0x4000);
}

void WorkSpace::SetPathOverlay(std::unique_ptr<PathOverlay> overlay)
{
    // Takes ownership and destroys the previous overlay; a null pointer just removes it.
    pathOverlay_ = std::move(overlay);
}


} // namespace Orvik::Document
