// Change notification: bits collected during a transaction and announced
// once, and the thin calls that tell the scene graph what changed.

#include "document/DocumentLog.h"
#include "document/LayerGroup.h"
#include "document/SceneGraph.h"
#include "document/SmartFilterCache.h"
#include "document/WorkSpace.h"
#include "document/WorkSpaceHooks.h"

namespace Orvik::Document {

using Detail::cSceneGraph;

// Bits without 0x200000 are gathered in pendingBits_ and announced later; 0x4000 switches 0x200000
// on. For example, 0xE1 from a merge followed by 0x4000 gives at least 0x2040E1, which updates the
// scene graph in mode 1, commits its nodes and emits the signal once.
void WorkSpace::NotifyChanges(int bits)
{
    // This bit and the next are handled at once and removed, so they never reach the pending bits
    // or the signal.
    if (bits & 0x1000000) {
        bits &= ~0x1000000;
        if (window_)
            SyncWindowResolution();
    }
    if (bits & 0x2000000) {
        bits &= ~0x2000000;
        reloadWindowGuides();
    }
    if (bits == 0)
        return;
    if (bits & 0x4000) {
        if (bits & 0x10)
            bits |= 0x7E0;
        bits |= 0x200000;
        // 0x8000 is added only when the current undo node differs from the one announced last, so
        // a repeated 0x4000 on the same node does not report it again.
        const std::int32_t node = undo_.ActiveVersion().currentId;
        if (node != announcedNode_) {
            announcedNode_ = node;
            bits |= 0x8000;
        }
    }
    const std::uint32_t tag = document_ ? document_->tag() : 0;
    if (tag != seenTag_) {
        seenTag_ = tag;
        bits |= 0x40000;
    }

    // Mode 2 wins over mode 4, and mode 1 is the fallback. The update can add bits of its own, so
    // the result has to be passed on to the display work and the listeners. Nodes are committed
    // after the update.
    auto sceneWork = [this](int b) {
        if (b & 0x3) {
            const int mode = (b & 0x2) ? 2 : (b & 0x100000) ? 4 : 1;
            b |= sceneGraph_->UpdateFromDocument(document_, std::uint32_t(active_.activeSelection), active_, mode);
        }
        if (b & 0x4000)
            sceneGraph_->CommitNodes();
        return b;
    };
    auto displayWork = [this](int b) {
        if (!(b & 0xC))
            return;
        // The working channels come first because refreshBaseView hands them to the window.
        updateViewChannels(true);
        // While the scene graph is busy, the display work is only noted in deferredDisplay_, and
        // SG_Validated carries it out. When idle, 0x4 covers 0x8 as well, since refreshBaseView
        // also updates the active layer view.
        if (sceneGraph_->GetRunState() != cSceneGraph::Idle) {
            if (b & 0x4)
                deferredDisplay_ |= 0x1;
            if (b & 0x8)
                deferredDisplay_ |= 0x2;
        } else if (b & 0x4) {
            refreshBaseView();
        } else {
            updateActiveLayerView();
        }
    };

    if (!(bits & 0x200000)) {
        // Without 0x400000 the bits just wait. With it, the scene and display work is done now for
        // everything pending, but the tool, the filter and the signal are still left for later.
        pendingBits_ |= bits;
        if (!(bits & 0x400000))
            return;
        int pending = pendingBits_;
        // The modes of the immediate work differ from the emitting path's.
        if (pending & 0x3) {
            // These are the modes 2, 4 and 1 of the emitting path with 8 added.
            const int mode = (pending & 0x2) ? 10 : (pending & 0x100000) ? 12 : 9;
            pending |= sceneGraph_->UpdateFromDocument(document_, std::uint32_t(active_.activeSelection), active_, mode);
        }
        displayWork(pending);
        // Only the finished update requests and the control bit are cleared. The others, including
        // any the update added, stay for the later announcement.
        pendingBits_ = pending & ~(0x400000 | 0x100000 | 0x2 | 0x1);
        return;
    }
    bits |= pendingBits_;
    // Cleared before the work starts, so bits that are raised while it runs are kept for the next
    // announcement.
    pendingBits_ = 0;
    bits = sceneWork(bits);
    displayWork(bits);

    if (tool_) {
        // A tool attached to the window hears about its own mask plus a fixed set of bits, any
        // other tool only about 0x8000. It is not called when no bit matches.
        const int mask = tool_->IsAttachedToWindow() ? (tool_->ChangeMask() | 0x8086D4) : 0x8000;
        if (const int shared = bits & mask)
            tool_->WorkSpaceChanged(shared);
    }
    if (filter_) {
        const int shared = bits & (filter_->IsAttachedToWindow() ? 0x808010 : 0x8000);
        if (shared)
            filter_->WorkSpaceChanged(shared);
        // No rerun is requested while the filter is being switched. Otherwise 0x8000 or 0x80000
        // requests one, with value 2 if 0x20000 is also set and 1 if not.
        if (!filterSwitching_ && (bits & (0x8000 | 0x80000)))
            filterRerun_.exchange((bits & 0x20000) ? 2 : 1);
    }
    emit WorkSpaceChanges(bits);
}

void WorkSpace::EmitRemove_NIG_Filter()
{
    if (!filter_)
        return;
    // The signal below is emitted directly, so it neither waits for the pending bits nor carries
    // them along.
    if (!filterSwitching_)
        filterRerun_.exchange(1);
    emit WorkSpaceChanges(0x80000);
}

// With touchLayer the layer object itself is marked as changed, in its mask or position depending
// on the channels. The scene graph node is invalidated either way, even if the layer is not found.
void WorkSpace::InvalidateLayer(std::uint32_t id, DataStorage::ChannelSet channels, bool touchLayer)
{
    if (touchLayer && document_) {
        if (const Layer::ptr_t& found = document_->FindLayer(id)) {
            // The caller edited this layer through EditLayer, so the object is ours.
            Layer* layer = const_cast<Layer*>(found.get());
            if (channels & cSceneGraph::kLayerMaskBit)
                layer->MarkMaskChanged();
            if (channels & 0x2000)
                layer->MarkPositionChanged();
        }
    }
    sceneGraph_->InvalidateNode(id, channels);
}

void WorkSpace::InvalidateLayer(std::uint32_t id, bool touchLayer)
{
    // Without explicit channels, those in the scene graph's state word are used.
    InvalidateLayer(id, DataStorage::ChannelSet(sceneGraph_->StateWord() & cSceneGraph::kChannelBits), touchLayer);
}

void WorkSpace::InvalidateLayerRegion(std::uint32_t id, DataStorage::ChannelSet channels,
                                      const DataStorage::ChannelRegion& region, bool touchLayer)
{
    if (touchLayer && document_) {
        if (const Layer::ptr_t& found = document_->FindLayer(id)) {
            // As in InvalidateLayer, the layer must already have been made editable, since the
            // const_cast writes to it without detaching.
            Layer* layer = const_cast<Layer*>(found.get());
            if (channels & cSceneGraph::kLayerMaskBit)
                layer->MarkMaskChanged();
            if (channels & 0x2000)
                layer->MarkPositionChanged();
        }
    }
    sceneGraph_->InvalidateNodeRegion(id, channels, region);
}

void WorkSpace::InvalidateLayerRegion(std::uint32_t id, const DataStorage::ChannelRegion& region, bool touchLayer)
{
    InvalidateLayerRegion(id, DataStorage::ChannelSet(sceneGraph_->StateWord() & cSceneGraph::kChannelBits), region,
                          touchLayer);
}

void WorkSpace::UpdateLayerNode(std::uint32_t id, int flags)
{
    // Without a document or a matching layer, the node is given an empty channel set.
    const Layer::ptr_t& layer = document_ ? document_->FindLayer(id) : nullSlot<Layer::ptr_t>();
    sceneGraph_->SetNodeChannels(id, layer ? layer->GetBlendChannels() : DataStorage::ChannelSet(), flags);
}

void WorkSpace::UpdateLayerNode(std::uint32_t id, int flags, DataStorage::ChannelSet channels)
{
    sceneGraph_->SetNodeChannels(id, channels, flags);
}

void WorkSpace::InvalidateSelection(std::uint32_t id, bool touchSelection)
{
    if (touchSelection && document_)
        if (const Selection::ptr_t& s = document_->FindSelection(id, false))
            const_cast<Selection*>(s.get())->MarkChanged();
    sceneGraph_->InvalidateSelectionNode(id);
    // Only ids from 0x1000000 upwards are reported to the smart filter cache, and only during a
    // transaction.
    if (sofsCache_ && id >= 0x1000000u && IsInTransaction())
        sofsCache_->MaskEdited(id);
}

void WorkSpace::InvalidateSelectionRegion(std::uint32_t id, const DataStorage::ChannelRegion& region,
                                          bool touchSelection)
{
    if (touchSelection && document_)
        if (const Selection::ptr_t& s = document_->FindSelection(id, false))
            const_cast<Selection*>(s.get())->MarkChanged();
    sceneGraph_->InvalidateSelectionNodeRegion(id, region);
    if (sofsCache_ && id >= 0x1000000u && IsInTransaction())
        sofsCache_->MaskEdited(id);
}

void WorkSpace::NotifyLayerEdited(std::uint32_t id, const Layer* layer, bool replaced, const DocPtr& document,
                                  int flags)
{
    sceneGraph_->OnLayerEdited(id, layer, replaced, document.get(), flags);
}

void WorkSpace::SetWorkingChannels(DataStorage::ChannelSet channels)
{
    // The scene graph's return value decides whether anything follows; on false, neither the edit
    // target nor the display is touched.
    if (!sceneGraph_->SetWorkingChannels(channels))
        return;
    // The edit target follows the channels: the mask when its bit is set in the new state, the
    // content otherwise. A changed target adds 0xC0 to the display bit 0x4, giving 0xC4.
    const int target =
        (sceneGraph_->StateWord() & cSceneGraph::kLayerMaskBit) ? ActiveLayers::EditMask : ActiveLayers::EditContent;
    int bits = 0x4;
    if (active_.editTarget != target) {
        active_.editTarget = target;
        UpdatePathOverlay();
        bits = 0xC4;
    }
    // Outside a transaction, or during a BusyPanel one, the change is announced at once. In other
    // transactions it waits among the pending bits.
    if (!IsInTransaction() || BusyState() == BusyPanel)
        bits |= 0x200000;
    NotifyChanges(bits);
}

void WorkSpace::SetMaskViewStyle(int style)
{
    if (sceneGraph_->SetMaskViewStyle(style) && window_)
        updateMaskView();
}

void WorkSpace::SetSelectionViewStyle(int style)
{
    if (sceneGraph_->SetSelectionViewStyle(style) && window_)
        updateMaskView();
}

void WorkSpace::GetSceneGraphFlags(int& flags) const
{
    flags = int(sceneGraph_->StateWord());
}

const PlanePtr& WorkSpace::GetCompositePlane(int level)
{
    // Up to level 1 the plane is returned as it stands, possibly out of date. Higher levels
    // validate first, which is why MergeLayers asks for 2. The result is a reference to the scene
    // graph's own pointer, so a caller that keeps the plane should copy it.
    if (level > 1)
        sceneGraph_->Validate(level);
    return sceneGraph_->GetCompositePlane();
}

void WorkSpace::updateViewChannels(bool force)
{
    if (!document_ || sceneGraph_->GetRunState() == 1)
        return;
    const std::uint32_t s = sceneGraph_->StateWord();
    const std::uint32_t c = s & cSceneGraph::kColorBits;
    // These bits come from the current state in every branch, and 0x2000 is always added. Only the
    // choice of colour channels differs.
    const std::uint32_t rest = s & 0x3E000;
    const std::uint32_t snapColour = workingChannels_ & cSceneGraph::kColorBits;
    if (c) {
        if (force || workingChannels_ == 0) {
            workingChannels_ = rest | c | 0x2000;
            return;
        }
        // The earlier colour channels are kept while they belong to the same colour model as the
        // current ones. With force, the current ones replace them outright.
        const std::uint32_t colour =
            (cSceneGraph::ColorModelOf(c) != cSceneGraph::ColorModelOf(snapColour) || !snapColour) ? c : snapColour;
        workingChannels_ = rest | colour | 0x2000;
        return;
    }
    // The state has no colour channels here, as when only a mask is selected. The earlier ones are
    // kept if they fit the composite's colour model; otherwise the document's are used.
    const std::uint32_t composite = sceneGraph_->CompositeChannels() & cSceneGraph::kColorBits;
    if (snapColour && cSceneGraph::ColorModelOf(composite) == cSceneGraph::ColorModelOf(snapColour)) {
        workingChannels_ = rest | snapColour | 0x2000;
        return;
    }
    workingChannels_ = rest | (document_->GetChannels() & cSceneGraph::kColorBits) | 0x2000;
}

void WorkSpace::updateMaskView()
{
    if (!window_)
        return;
    const int style = sceneGraph_->MaskStyle();
    // Styles 0, 2 and 3 give kind 5, style 1 gives 6, style 5 gives 4, and the rest, such as 4,
    // stay at 3.
    int kind = 3;
    if (style == 0 || style == 2 || style == 3)
        kind = 5;
    else if (style == 1)
        kind = 6;
    else if (style == 5)
        kind = 4;
    window_->ShowMaskView(kind, style, (sceneGraph_->StateWord() & cSceneGraph::kSelectionBit) != 0);
    maskViewStyle_ = style;
}

void WorkSpace::updateActiveLayerView()
{
    // The deferred bit is dropped even without a window, so the request does not linger.
    deferredDisplay_ &= ~0x2;
    if (!window_)
        return;
    // The overlay needs an active selection that still exists in the document, and it is hidden in
    // working mode 3. The window is told either way, so an old overlay also disappears.
    const bool show = document_ && active_.activeSelection != 0 &&
                      document_->FindSelection(std::uint32_t(active_.activeSelection), false) &&
                      sceneGraph_->WorkingMode() != 3;
    window_->ShowActiveLayerOverlay(show, activeLayerViewKind_);
}

void WorkSpace::refreshBaseView()
{
    // Both bits are cleared because each branch below ends by updating the active layer view too.
    deferredDisplay_ &= ~0x3;
    if (!window_)
        return;
    if (sceneGraph_->ViewMode() == 1) {
        maskViewStyle_ = 4;
        window_->ShowComposite(workingChannels_);
        updateActiveLayerView();
    } else {
        updateMaskView();
        updateActiveLayerView();
    }
}

void WorkSpace::SG_Validated(const DocumentData* forDoc)
{
    // Catches up on what NotifyChanges put off while the scene graph was busy. The base view
    // includes the active layer view, so one call is enough when both bits are set.
    if (deferredDisplay_ & 0x1)
        refreshBaseView();
    else if ((deferredDisplay_ & 0x2) && window_)
        updateActiveLayerView();
    // During a transaction, or without a document, the bit stays set and a later call tries again.
    // It is cleared before the rendering, so a request made meanwhile is not lost.
    if ((deferredDisplay_ & 0x10) && !IsInTransaction() && forDoc) {
        deferredDisplay_ &= ~0x10;
        renderPendingThumbnails();
    }
}

} // namespace Orvik::Document
