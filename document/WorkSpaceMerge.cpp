// Merging layers into one raster layer, and copying layers in from another
// document. A part merge renders only the listed layers: they are copied
// into an empty copy of the document in a scratch workspace whose scene
// graph composites them.
#include "document/CheckpointList.h"
#include "document/DocumentLog.h"
#include "document/LayerGroup.h"
#include "document/LayerKinds.h"
#include "document/LayerVisitors.h"
#include "document/RasterLayer.h"
#include "document/SceneGraph.h"
#include "document/scenegraph/ThumbnailThread.h"
#include "document/WorkSpace.h"
#include "document/blending/LayerCombiner.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <unordered_set>

namespace Orvik::Document {

namespace {

bool listed(const std::vector<std::uint32_t>& ids, std::uint32_t id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}


bool isClipped(const Layer& l)
{
    return (l.GetFlags() & Layer::Clipped) != 0;
}

// Keeps the listed entries of a vector, in their order; false when the
// indices name every entry (nothing to drop).
template <class T> bool keepListed(std::vector<T>& items, const std::vector<std::int32_t>& indices)
{
    // Indices outside the vector are skipped, and the kept entries come out in the order of the
    // indices. With three items, {0, 2} leaves two and returns true, while {0, 1, 2} keeps the
    // count and leaves the vector untouched.
    std::vector<T> kept;
    for (std::int32_t i : indices)
        if (i >= 0 && std::size_t(i) < items.size())
            kept.push_back(items[std::size_t(i)]);
    if (kept.size() == items.size())
        return false;
    items.swap(kept);
    return true;
}

// The depth is the number of groups GetParentsToLayer collects on the way to the layer.
// MergeLayers only compares these numbers with each other, so a constant offset in them would not
// matter.
int depthOf(const DocumentData& doc, std::uint32_t id)
{
    std::vector<LayerGroup*> groups;
    doc.GetParentsToLayer(id, groups, true);
    return int(groups.size());
}

} // namespace

// Must run inside a transaction. Each listed layer is cloned, given an unused id, moved by the
// offset, and inserted next to the active layer or in the root. The records for the new copies are
// appended to out, so entries already there stay. activation 0 leaves the selection alone, 1
// selects the last copy inserted, and 2 selects all the copies inserted directly here.
void WorkSpace::InsertLayersFrom(const DocPtr& source, const ActiveLayers& layers, const DPoint& offset,
                                 std::vector<sCopyRecord>& out, int activation)
{
    requireTransaction();
    if (!source || !document_ || layers.ids.empty())
        return;

    // Where the copies go.
    std::uint32_t targetId = 0;
    // An id of 0 stands for the root as target and for no neighbour as reference. Both stay 0 when
    // nothing is active or when lock bit 0x10 rules out the active layer's place.
    std::uint32_t referenceId = 0;
    if (!active_.ids.empty()) {
        const std::uint32_t first = active_.ids.front();
        if (const Layer::ptr_t& a = document_->FindLayer(first)) {
            std::uint32_t inherited = 0, own = 0;
            // An active group receives the copies inside itself, so its own locks count as well as
            // the inherited ones. For any other active layer the copies go beside it into its
            // parent, and only the inherited locks matter.
            const LayerGroup* parent = document_->CalcTotalLocks(first, inherited, own);
            if (a->IsGroup()) {
                if (!((inherited | own) & 0x10))
                    targetId = first;
            } else if (!(inherited & 0x10)) {
                targetId = (parent && parent != document_->RootGroup()) ? parent->GetId() : 0;
                referenceId = first;
            }
        }
    }

    // Our own layers may be read by the work threads while we clone them.
    const bool own = source.get() == document_.get();
    // This must come before the first clone. The wait handles all Qt events meanwhile, so it keeps
    // the event loop alive instead of blocking it.
    if (own) {
        sceneGraph_->WaitIdle(QEventLoop::AllEvents);
        if (thumbnailJob_)
            thumbnailJob_->WaitIdle(QEventLoop::AllEvents);
    }
    // A smart object shown partway through its filters is copied with all
    // of them.
    std::optional<SmartFilterEditGuard> fullChain;
    // The guard lives in an optional so that it is created only for our own document, yet lasts
    // until the method returns and thus covers every clone made below.
    if (own)
        fullChain.emplace(*this);
    const DocPtr from = source; // the source stays as it is while ours is edited

    // Normalizing changes the list in place, so it works on a copy and the caller's selection
    // stays as it was.
    ActiveLayers list = layers;
    from->NormalizeActiveLayers(list, 0, false);

    // This is checked before anything is cloned, so a failure leaves the tree and the out records
    // unchanged.
    LayerGroup* target = editGroupOrRoot(targetId);
    if (!target) {
        qCCritical(lcDocument).nospace() << "ParentId(" << targetId << ") isn't LayerGroup\n";
        return;
    }

    // The visitor finds the greatest layer id in the receiving document, and the copies count on
    // from there. With a maximum of 7, the first copy gets 8, so it cannot clash with a layer that
    // is already here.
    FnMaxLayerId maxId;
    if (document_->Root())
        document_.data()->RootForEdit().data()->Accept(maxId);
    sCopyState state;
    state.nextId = maxId.maximum + 1;
    state.rename = own;

    // By source group, ascending id; within a group from the last to the first.
    std::map<std::uint32_t, std::vector<std::uint32_t>> byGroup;
    for (std::uint32_t id : list.ids) {
        const Layer::ptr_t& parent = from->FindParent(id);
        if (!parent)
            continue;
        // Children of the root are filed under 0, which the loop below maps back to the root
        // group.
        byGroup[parent.get() == from->Root().get() ? 0u : parent->GetId()].push_back(id);
    }
    // Offsets of a millionth or less count as no move, so pixels, masks and paths are then left
    // unedited.
    const bool moves = std::fabs(offset.x) > 1e-6 || std::fabs(offset.y) > 1e-6;
    std::vector<std::uint32_t> activeIds;
    // Each copy goes above the one inserted before it, so walking a group from last to first keeps
    // its stacking. Members {5, 6, 7} go in as 7, then 6 above it, then 5 on top. The value
    // carries over between groups, so the next group's copies continue above the previous ones.
    std::uint32_t above = referenceId;
    for (auto& [groupId, members] : byGroup) {
        const auto* sourceGroup = qobject_cast<const LayerGroup*>(
            groupId ? from->FindLayer(groupId).get() : from->Root().get());
        for (auto it = members.rbegin(); it != members.rend(); ++it) {
            const Layer::ptr_t& original = from->FindLayer(*it);
            if (!original)
                continue;
            // The clipping chain it belongs to in the source; then the clone.
            std::vector<std::uint32_t> chain;
            if (sourceGroup)
                sourceGroup->GetClipChainIds(*it, chain);
            // The slot shares the source layer, and detach gives it an object of its own. The
            // pointer comparison catches the case where detach handed back the same object,
            // because the new id, offset and name set below would otherwise change the source.
            Layer::ptr_t slot = original;
            Layer* copy = slot.detach();
            if (copy == original.get()) { // unshared: clone by hand
                slot = Layer::ptr_t(original->Clone());
                copy = slot.data();
            }
            const std::uint32_t newId = state.nextId++;
            copy->SetId(newId);
            if (moves) {
                copy->MoveBy(offset.x, offset.y);
                if (copy->GetMask())
                    copy->MoveMaskBy(offset.x, offset.y);
                // A vector mask has several shared levels. Each one is detached before the path is
                // translated, or the move would also shift the path of the source layer.
                if (copy->GetVectorMask()) {
                    DocPath* mask = copy->VectorMaskForEdit().detach();
                    if (mask->data && mask->data->paths)
                        mask->data.detach()->paths.detach()->translate(offset);
                }
            }
            // Only the selected effects or smart filters go along.
            if (list.ids.size() == 1 && !list.subItemIndices.empty()) {
                // The sub-item choice belongs to a single layer, so it is applied only when
                // exactly one is listed. The filters are marked dirty only if some were really
                // dropped.
                if (list.subItemKind == ActiveLayers::SubEffects)
                    keepListed(copy->EffectsForEdit(), list.subItemIndices);
                else if (list.subItemKind == ActiveLayers::SubFilters)
                    if (auto* so = qobject_cast<SmartObjectLayer*>(copy))
                        if (keepListed(so->FiltersForEdit(), list.subItemIndices))
                            so->MarkFiltersDirty();
            }
            // A copy that has both a link and embedded data keeps the embedded data and loses the
            // link. A copy that still has a link afterwards sets the workspace flag for linked
            // smart objects.
            if (auto* so = qobject_cast<SmartObjectLayer*>(copy)) {
                so->DropFilterCache();
                if (!so->linkedFile.path.isEmpty() && !so->embeddedData.isEmpty())
                    so->linkedFile = SmartObjectLayer::sLinkedFile();
                if (!so->linkedFile.path.isEmpty())
                    linkedSmartObject_ = true;
            }
            if (own)
                copy->SetName(MakeCopyName(copy->GetName()));
            // Collects which previews were requested: 1 for the content, 2 for the mask, 4 for the
            // vector mask. Only when all three were, giving 7, does Validate get 0. A copy with a
            // cached content preview but none for its mask ends at 2, so Validate gets 2.
            int requested = 0;
            QImage image;
            if (!copy->GetThumbnail(image, false, -1)) {
                sceneGraph_->RequestThumbnails(document_.get(), newId, copy->IsGroup() ? 2 : 4);
                requested |= 1;
            }
            if (copy->GetMask() && !copy->CachedMaskBounds().isEmpty() && !copy->GetThumbnail(image, true, -1)) {
                sceneGraph_->RequestThumbnails(document_.get(), newId, 8);
                requested |= 2;
            }
            // Unlike the other two, this preview is requested without looking for a cached one,
            // provided the vector mask has any paths.
            if (copy->GetVectorMask() && copy->GetVectorMask()->data && copy->GetVectorMask()->data->paths &&
                !copy->GetVectorMask()->data->paths->paths().empty()) {
                sceneGraph_->RequestThumbnails(document_.get(), newId, 0x10);
                requested |= 4;
            }
            copy->Validate(*document_, requested == 7 ? 0 : 2);
            state.records.push_back({original->GetKind(), original->GetId(), newId});
            // Clipped only when its base comes along.
            if (isClipped(*copy) && (chain.empty() || !listed(members, chain.back())))
                copy->SetFlags(copy->GetFlags() & ~std::uint32_t(Layer::Clipped));
            // The insertion follows the clipping check because that check depends on the source
            // chain, whose last entry is the base. The next check depends on the new neighbours
            // and needs the copy in place.
            target->InsertLayer(slot, above, LayerGroup::Above);
            above = newId;
            // Index 0 is the top, so at - 1 is the layer directly above. If that one is clipped,
            // the copy has landed inside a clipping chain and must be clipped too. Otherwise it
            // would become the base of the layers above it.
            const int at = target->ChildIndex(newId);
            if (!isClipped(*copy) && at > 0 && isClipped(*target->Children()[std::size_t(at - 1)]))
                copy->SetFlags(copy->GetFlags() | Layer::Clipped);
            // The group's own id is already new at this point, but its children still carry ids
            // from the source. They are handled with the same state, and with a zero offset when
            // nothing moves.
            if (copy->IsGroup())
                RenumberSubtree(static_cast<LayerGroup&>(*copy), state, moves ? offset : DPoint{0, 0});
            // Copies are inserted bottom first, so for activation 2 each id goes to the front to
            // keep the topmost copy first in the selection.
            if (activation == 1)
                activeIds.assign(1, newId);
            else if (activation == 2)
                activeIds.insert(activeIds.begin(), newId);
        }
    }
    out.insert(out.end(), state.records.begin(), state.records.end());
    if (activation != 0 && !activeIds.empty()) {
        ActiveLayers next;
        next.ids = activeIds;
        SetActiveLayers(next);
    }
    // Bit 0x1 in 0xE1 asks for a scene graph update from the document. Without bit 0x200000 the
    // bits are only collected and are acted on with the next announcement.
    NotifyChanges(0xE1);
}

// Must run inside a transaction. The pixels are taken first, then the old layers are removed, and
// only then is the merged layer added, because it usually takes over the id of one of them. part
// merges just the listed layers; visibleOnly applies to the whole-document path and keeps hidden
// layers.
void WorkSpace::MergeLayers(const ActiveLayers& layers, bool part, bool visibleOnly)
{
    requireTransaction();
    if (layers.ids.empty() || !document_)
        return;
    ActiveLayers list = layers;
    document_->NormalizeActiveLayers(list, 0, false);
    if (list.ids.empty())
        return;
    if (sceneGraph_->Mode() != 1)
        SetWorkingChannels(document_->GetChannels());

    // mergedSlot owns the layer, and the raw pointer is for filling it in before it enters the
    // tree. The document's channels and a fresh combiner are the defaults, which a single clipping
    // group replaces further down.
    auto* merged = new RasterLayer;
    Layer::ptr_t mergedSlot(merged);
    merged->SetBlendChannels(document_->GetChannels());
    merged->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
    PlanePtr plane;

    const LayerGroup* root = document_->RootGroup();
    // A part merge that lists exactly the children of the root is the same as merging the whole
    // document. Both the equal count and the membership of each child are required. The scratch
    // workspace is then not needed.
    if (part && root && root->Children().size() == list.ids.size() &&
        std::all_of(root->Children().begin(), root->Children().end(),
                    [&](const Layer::ptr_t& c) { return c && listed(list.ids, c->GetId()); }))
        part = false;

    // The merged layer takes over this id and name. If takenId is still 0 after either path, a new
    // id and name are made.
    std::uint32_t takenId = 0;
    QString takenName;
    std::uint32_t parentId = 0;
    std::uint32_t referenceId = 0;
    int placement = LayerGroup::Above;

    if (part) {
        // One clipping group: the merged layer blends as its base did.
        {
            // The last entry of the chain is its base. The settings are read here because the base
            // may be among the layers deleted further down.
            std::vector<std::uint32_t> chain;
            document_->GetClipChain(list.ids.front(), chain);
            if (!chain.empty() &&
                std::all_of(list.ids.begin(), list.ids.end(), [&](std::uint32_t id) { return listed(chain, id); }))
                if (const Layer::ptr_t& base = document_->FindLayer(chain.back())) {
                    merged->SetBlendChannels(base->GetBlendChannels());
                    merged->SetCombiner(base->GetCombiner());
                    merged->SetCombinerFilter(base->GetCombinerFilter());
                }
        }
        // Render just the listed layers.
        {
            WorkSpace scratch(2, false);
            // The clone keeps the document's settings but gets an empty root. Its selection is
            // cleared as well, so that InsertLayersFrom finds no active layer and puts the copies
            // in the root.
            DocPtr empty(document_->Clone());
            empty.data()->RootForEdit() = Layer::ptr_t(new LayerGroup);
            empty.data()->SetActiveLayers(ActiveLayers());
            snapshots_t one;
            one.documents.emplace_back(asHistory(empty), QString());
            scratch.SetDocuments(one, QString(), true);
            // InsertLayersFrom demands a transaction, and the scratch workspace has its own. Its
            // document differs from the source, so the copies keep their names and no wait for our
            // work threads takes place.
            scratch.BeginTransaction(QString(), QString(), BusyEdit);
            std::vector<sCopyRecord> records;
            scratch.InsertLayersFrom(document_, list, DPoint{0, 0}, records, 2);
            scratch.Commit();
            // Level 2 makes the scratch scene graph validate before the plane is read. The plane
            // is held in our own pointer because the scratch workspace ends with this block.
            plane = scratch.GetCompositePlane(2);
        }
        // The shallowest listed layer, the last of equals.
        int best = -1;
        for (std::uint32_t id : list.ids) {
            const int d = depthOf(*document_, id);
            // The <= lets a later layer of equal depth win. Depths 2, 1, 1 pick the third layer.
            if (best < 0 || d <= best) {
                best = d;
                takenId = id;
            }
        }
        const Layer::ptr_t& chosen = document_->FindLayer(takenId);
        // The name is copied now, since the layer itself is deleted before the merged one is
        // named.
        takenName = chosen ? chosen->GetName() : QString();
        const Layer::ptr_t& parentSlot = document_->FindParent(takenId);
        const auto* parent = qobject_cast<const LayerGroup*>(parentSlot.get());
        parentId = (parent && parent != root) ? parent->GetId() : 0;
        if (parent) {
            const auto& children = parent->Children();
            // The reference must be an unlisted sibling, because the listed ones are about to go.
            // The nearest one above is preferred. With children {10, 11, 12, 13}, listed {11, 12}
            // and 12 taken, the loop ends on 10 and the merged layer goes below it.
            const int at = parent->ChildIndex(takenId);
            for (int i = 0; i < at; ++i)
                if (!listed(list.ids, children[std::size_t(i)]->GetId()))
                    referenceId = children[std::size_t(i)]->GetId();
            if (referenceId != 0) {
                placement = LayerGroup::Below;
            } else if (at > 0) {
                // Everything above is listed, so the nearest unlisted sibling below is used
                // instead. With children {10, 11, 12}, listed {10, 11} and 11 taken, the merged
                // layer goes above 12.
                for (std::size_t i = std::size_t(at) + 1; i < children.size() && referenceId == 0; ++i)
                    if (!listed(list.ids, children[i]->GetId()))
                        referenceId = children[i]->GetId();
                placement = LayerGroup::Above;
            }
        }
        // Deletion comes after the position, id and name are known, as they are all read from the
        // intact tree. It also frees takenId for the merged layer.
        DeleteLayers(list);
    } else {
        // The whole document as the scene graph shows it.
        plane = GetCompositePlane(2);
        // The composite was taken before this edit, since the children it shows are removed below.
        Layer::ptr_t& rootSlot = EditRootGroup(document_, 2);
        auto* rootGroup = rootSlot ? qobject_cast<LayerGroup*>(rootSlot.data()) : nullptr;
        if (!rootGroup) {
            qCCritical(lcDocument) << "ParentId( 0 ) isn't LayerGroup";
            return;
        }
        auto& children = rootGroup->ChildrenForEdit();
        if (!visibleOnly) {
            // Bottom up over the clipping bases and lone layers.
            for (std::size_t i = children.size(); i-- > 0;) {
                // The merged layer takes the id and name of the lowest visible layer that is not
                // clipped. If there is none, takenId stays 0. All children are cleared afterwards,
                // hidden ones included.
                const Layer& l = *children[i];
                if (isClipped(l))
                    continue;
                if (l.IsVisible()) {
                    takenId = l.GetId();
                    takenName = l.GetName();
                    break;
                }
            }
            children.clear();
        } else {
            // Holds the root children that go into the merged layer: visible bases and the visible
            // layers clipped to them. Layers clipped to a hidden base stay together with that
            // base.
            std::vector<std::uint32_t> marked; // bottom first
            bool baseVisible = false;
            // Going bottom up meets a base before the layers clipped to it, so baseVisible
            // describes the right one.
            for (std::size_t i = children.size(); i-- > 0;) {
                Layer::ptr_t& slot = children[i];
                if (!isClipped(*slot)) {
                    baseVisible = slot->IsVisible();
                    if (baseVisible)
                        marked.push_back(slot->GetId());
                } else if (baseVisible) {
                    if (slot->IsVisible()) {
                        marked.push_back(slot->GetId());
                    } else {
                        // This hidden layer stays while its base is merged away, so it must stop
                        // being clipped or it would attach to another base. With 9 as visible
                        // base, 8 clipped and visible, and 7 clipped and hidden, 9 and 8 are
                        // marked and 7 is unclipped.
                        Layer* l = slot.detach();
                        l->SetFlags(l->GetFlags() & ~std::uint32_t(Layer::Clipped));
                    }
                }
            }
            if (!marked.empty()) {
                takenId = marked.front();
                takenName = document_->FindLayer(takenId)->GetName();
                // The layer above the bottom-most marked one, when it stays.
                const int bottom = rootGroup->ChildIndex(marked.front());
                if (bottom > 0) {
                    const std::uint32_t aboveId = children[std::size_t(bottom - 1)]->GetId();
                    if (!listed(marked, aboveId)) {
                        referenceId = aboveId;
                        placement = LayerGroup::Below;
                    }
                }
            }
            // Hidden layers inside merged groups survive at the root.
            Helpers::CollectHiddenLayers hidden;
            rootGroup->Accept(hidden);
            // Each below the one before, the first below the reference (or on top).
            std::uint32_t below = referenceId;
            for (std::uint32_t id : hidden.ids) {
                // Hidden layers already at the root stay where they are; only those inside groups
                // are lifted out. This must precede the removal of the marked layers, which would
                // take their hidden contents with them.
                const Layer::ptr_t& parentSlot = document_->FindParent(id);
                if (!parentSlot || parentSlot.get() == rootGroup)
                    continue;
                auto* group = qobject_cast<LayerGroup*>(EditParentGroup(document_, id, 2).data());
                if (!group)
                    continue;
                Layer::ptr_t taken = group->RemoveLayer(id);
                if (!taken)
                    continue;
                Layer* l = taken.detach();
                // A visible layer is here only for its hidden base, which
                // follows it directly below: unclipped, it would show.
                if (!l->IsVisible())
                    l->SetFlags(l->GetFlags() & ~std::uint32_t(Layer::Clipped));
                rootGroup->InsertLayer(taken, below, LayerGroup::Below);
                below = id;
            }
            for (std::uint32_t id : marked)
                rootGroup->RemoveLayer(id);
        }
        // The children were edited directly in the root group, so the scene graph is reset before
        // the merged layer is added.
        sceneGraph_->Reset();
    }

    if (takenId == 0) {
        takenId = document_->MakeLayerId();
        takenName = MakeNewLayerName(true);
    }
    merged->SetId(takenId);
    merged->SetName(takenName);
    // When there is no composite, the layer gets an empty plane of size 0 by 0 with the document's
    // channels, element type and profile, so its pixels are never a null plane.
    if (!plane)
        plane = PlanePtr::make(document_->GetChannels(), document_->GetElementType(), ISize{0, 0},
                               document_->GetProfile());
    merged->SetPixels(plane);
    // The layer that had takenId has left the tree by now, so the id is unique when the merged
    // layer goes in.
    AddLayer(mergedSlot, true, parentId, referenceId, placement);
    int bits = 0;
    // The layer is looked up again in the document after the insertion. Making it current can
    // yield further change bits, which join the final notification.
    if (const Layer::ptr_t& added = document_->FindLayer(takenId))
        bits = sceneGraph_->SetCurrentLayer(added.get(), active_.editTarget, false);
    NotifyChanges(bits | 0xE1);
}

} // namespace Orvik::Document
