// Putting new layers and selections into the document of an open
// transaction, and the paint target of the selection tools.

#include "document/DocumentLog.h"
#include "document/LayerGroup.h"
#include "document/LayerKinds.h"
#include "document/SceneGraph.h"
#include "document/WorkSpace.h"
#include "storage/DataChannel.h"

#include <algorithm>
#include <cmath>

namespace Orvik::Document {

namespace {

// Ids from here up belong to the masks of smart filters; the commit of a smart filter tests
// against the same number.
constexpr std::uint32_t kSmartFilterMaskIds = 0x1000000;
constexpr int kSelectionThumbnail = 0x40;

// A selection the tools may paint into: not marked visible-as-saved, or a
// smart filter's mask.
bool isPaintTarget(const Selection& s)
{
    return !(s.GetFlags() & Selection::Visible) || s.GetId() >= kSmartFilterMaskIds;
}

ChannelPtr emptyMask(const DocumentData& document)
{
    return ChannelPtr::make(document.GetSize(), DataStorage::kTypeUInt8);
}

} // namespace

// Returns the layer's id, or 0 with nothing inserted when there is no layer, no document or
// parentId names something other than a group; parentId 0 stands for the root group. The caller's
// pointer is detached in place, so afterwards it refers to the inserted layer.
std::uint32_t WorkSpace::AddLayer(Layer::ptr_t& layer, bool makeCurrent, std::uint32_t parentId,
                                  std::uint32_t referenceId, int placement)
{
    requireTransaction();
    if (!layer || !document_)
        return 0;
    LayerGroup* parent = editGroupOrRoot(parentId);
    if (!parent) {
        qCWarning(lcDocument) << "ParentId(" << parentId << ") isn't LayerGroup";
        return 0;
    }
    // This raw pointer is used beyond the insertion, to find the layer among its new siblings and
    // to set flags on it, so the layer must be detached before the parent shares it.
    Layer* added = layer.detach();
    if (added->GetId() == 0)
        added->SetId(document_->MakeLayerId());
    const std::uint32_t id = added->GetId();
    if (added->GetKind() == Layer::KindSmartObject)
        if (const auto* so = qobject_cast<const SmartObjectLayer*>(added); so && !so->linkedFile.path.isEmpty())
            linkedSmartObject_ = true;

    // Fitted to the document, with new thumbnail keys; the images come from the scene graph.
    added->Validate(*document_, 0);
    sceneGraph_->RequestThumbnails(document_.get(), id, added->IsGroup() ? 2 : 4);
    if (added->GetMask() && !added->CachedMaskBounds().isEmpty())
        sceneGraph_->RequestThumbnails(document_.get(), id, 8);
    if (added->GetVectorMask())
        sceneGraph_->RequestThumbnails(document_.get(), id, 0x10);

    parent->InsertLayer(layer, referenceId, placement);

    // A clipped layer arrives unclipped; one put directly below a clipped
    // layer joins that clipping chain.
    int bits = 0x20;
    const auto& children = parent->Children();
    // The place is looked up after the insertion because clipping depends on the neighbour before
    // it. Children run from top to bottom: in [A clipped, added, B] the new layer stands at 1,
    // sees A clipped and becomes clipped itself, so A's chain still reaches B without a gap.
    const auto at = std::find_if(children.begin(), children.end(), [&](const Layer::ptr_t& c) { return c.get() == added; });
    if (added->GetFlags() & Layer::Clipped) {
        added->SetFlags(added->GetFlags() & ~std::uint32_t(Layer::Clipped));
        bits = 0x60;
    } else if (at != children.end() && at != children.begin() && (*(at - 1))->GetFlags() & Layer::Clipped) {
        added->SetFlags(added->GetFlags() | Layer::Clipped);
        bits = 0x60;
    }

    if (makeCurrent) {
        active_.ids.assign(1, id);
        active_.pathPointSelection.clear();
        if (added->GetKind() == Layer::KindShapes || added->GetKind() == Layer::KindTextOnPath)
            active_.activePath = 0;
        previousLayerId_ = 0;
        bits |= 0xC0;
    }
    // Bits are 0x21 for a plain insertion and 0x61 when clipping was touched; with makeCurrent
    // both come to 0xE1, as 0xC0 contains 0x40.
    NotifyChanges(bits | 0x1);
    return id;
}

std::uint32_t WorkSpace::AddSelection(Selection::ptr_t& selection, bool makeCurrent)
{
    requireTransaction();
    if (!selection || !document_)
        return 0;
    // Ours before the list shares it, so the id and bounds go on the listed object.
    Selection* added = selection.detach();
    const std::uint32_t id = document_.detach()->AddSelection(selection, 0, 1);
    added->GetBounds();
    sceneGraph_->RequestThumbnails(document_.get(), id, kSelectionThumbnail);
    if (makeCurrent) {
        // The active id is set before the scene graph and the listeners hear of it, so that they
        // find the new selection already current.
        active_.activeSelection = std::int32_t(id);
        previousLayerId_ = 0;
        NotifyChanges(sceneGraph_->SetCurrentSelection(added) | 0x700);
    } else {
        NotifyChanges(0x100);
    }
    return id;
}

LayerGroup* WorkSpace::editGroupOrRoot(std::uint32_t id)
{
    if (id != 0)
        return EditLayerGroup(document_, id, 2);
    Layer::ptr_t& root = EditRootGroup(document_, 2);
    return root ? qobject_cast<LayerGroup*>(root.data()) : nullptr;
}

// Prefers the active selection, then the remembered one; failing these it takes a copy of the
// active one, the first selection not marked Visible, or a new empty one. The result points into
// the listed selection and out holds that same selection; both are null without a document.
ChannelPtr* WorkSpace::SelectionMaskForEdit(Selection::ptr_t& out, bool makeCurrent, bool keepContent)
{
    requireTransaction();
    out.reset();
    if (!document_)
        return nullptr;
    const std::uint32_t current = std::uint32_t(active_.activeSelection);
    const std::uint32_t looked = current ? current : previousLayerId_;
    // Refers to a slot in the document's list, so it is read only before AddSelection changes that
    // list.
    const Selection::ptr_t& found = looked ? document_->FindSelection(looked, false) : nullSlot<Selection::ptr_t>();

    std::uint32_t useId = 0;
    bool copy = false;
    if (found && isPaintTarget(*found)) {
        useId = found->GetId();
    } else if (found && keepContent && current != 0) {
        // A saved selection is not painted on directly: its content goes on in a copy. This holds
        // for the active one only; a remembered selection is not copied.
        copy = true;
    } else {
        for (const Selection::ptr_t& s : document_->Selections())
            if (s && !(s->GetFlags() & Selection::Visible)) {
                useId = s->GetId();
                break;
            }
    }

    ChannelPtr* mask = nullptr;
    if (copy || useId == 0) {
        Selection::ptr_t fresh;
        if (copy) {
            fresh.reset(found->Clone());
            // The copy must not carry the id of its original. Without Visible it passes
            // isPaintTarget, so once it is active a later call paints on it instead of copying
            // again.
            fresh.data()->SetId(0);
            fresh.data()->SetFlags(fresh->GetFlags() & ~std::uint32_t(Selection::Visible));
        } else {
            fresh = Selection::ptr_t::make();
            fresh.data()->SetChannel(emptyMask(*document_));
        }
        fresh.data()->SetName(MakeNewSelectionName());
        const std::uint32_t id = AddSelection(fresh, makeCurrent);
        fresh.reset();
        Selection::ptr_t& slot = EditSelection(document_, id, 0);
        out = slot;
        mask = &slot.data()->ChannelForEdit();
    } else {
        Selection::ptr_t& slot = EditSelection(document_, useId, 2);
        Selection* s = slot.data();
        if (keepContent && useId == current) {
            mask = &s->ChannelForEdit();
            // Gives the mask its own pixels, so that painting leaves a history state that shares
            // the old ones as it was.
            mask->detach();
            sceneGraph_->InvalidateSelectionNode(useId);
            NotifyChanges(0x600);
        } else {
            s->SetChannel(emptyMask(*document_));
            // The empty mask covers the whole document, so an offset left from the old content
            // would shift it.
            s->SetOffset(0.0, 0.0);
            mask = &s->ChannelForEdit();
            if (useId == current) {
                sceneGraph_->InvalidateSelectionNode(useId);
                NotifyChanges(0x600);
            } else if (makeCurrent) {
                active_.activeSelection = std::int32_t(useId);
                previousLayerId_ = 0;
                sceneGraph_->RequestThumbnails(document_.get(), useId, kSelectionThumbnail);
                NotifyChanges(sceneGraph_->SetCurrentSelection(s) | 0x600);
            } else {
                NotifyChanges(0);
            }
        }
        out = slot;
    }
    if (out)
        out.data()->MarkChanged();
    return mask;
}

// Acts only if the layer is the unclipped base of a chain, that is, the sibling above it is
// clipped; returns 0x40 then, otherwise 0. In [A, B clipped, C clipped, D] with D's id, C and B
// are unclipped and the walk stops at A.
int WorkSpace::ReleaseClippedLayers(DocPtr& document, LayerGroup& group, std::uint32_t layerId)
{
    auto& children = group.ChildrenForEdit();
    const auto at = std::find_if(children.begin(), children.end(),
                                 [&](const Layer::ptr_t& c) { return c && c->GetId() == layerId; });
    if (at == children.end() || at == children.begin() || ((*at)->GetFlags() & Layer::Clipped) ||
        !((*(at - 1))->GetFlags() & Layer::Clipped))
        return 0;
    for (auto it = at; it != children.begin();) {
        --it;
        if (!((*it)->GetFlags() & Layer::Clipped))
            break;
        const Layer* before = it->get();
        Layer* layer = it->detach();
        NotifyLayerEdited(layer->GetId(), layer, layer != before, document, 0);
        layer->SetFlags(layer->GetFlags() & ~std::uint32_t(Layer::Clipped));
    }
    return 0x40;
}

// Numbers parents before their children: with nextId 10, group 3 holding 4 and 5 becomes 10
// holding 11 and 12, and the records keep each kind with its old and new id.
void WorkSpace::RenumberSubtree(LayerGroup& group, sCopyState& state, const DPoint& offset)
{
    const bool moves = std::fabs(offset.x) > 1e-6 || std::fabs(offset.y) > 1e-6;
    for (Layer::ptr_t& slot : group.ChildrenForEdit()) {
        if (!slot)
            continue;
        Layer* child = slot.detach();
        const std::uint32_t id = state.nextId++;
        state.records.push_back({child->GetKind(), child->GetId(), id});
        child->SetId(id);
        int thumbnails = 0;
        if (moves) {
            child->MoveBy(offset.x, offset.y);
            if (child->GetMask())
                child->MoveMaskBy(offset.x, offset.y);
            if (child->GetVectorMask()) {
                DocPath* mask = child->VectorMaskForEdit().detach();
                // Each level of the path is detached before it is moved, since the layer copied
                // from may share the same path data.
                if (mask->data && mask->data->paths)
                    mask->data.detach()->paths.detach()->translate(offset);
            }
        }
        if (const auto* so = qobject_cast<const SmartObjectLayer*>(child); so && !so->linkedFile.path.isEmpty())
            linkedSmartObject_ = true;
        if (state.rename)
            child->SetName(MakeCopyName(child->GetName()));
        if (!child->IsGroup() && child->GetEffects().empty())
            thumbnails |= 4;
        if (child->GetMask())
            thumbnails |= 8;
        if (child->GetVectorMask())
            thumbnails |= 0x10;
        sceneGraph_->RequestThumbnails(document_.get(), id, thumbnails);
        if (child->IsGroup())
            RenumberSubtree(static_cast<LayerGroup&>(*child), state, offset);
    }
}

} // namespace Orvik::Document
