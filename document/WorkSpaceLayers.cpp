// Which layers exist and which are active: deleting, rasterising, the
// active layers and selection, and the default names of new objects.

#include "document/DocumentLog.h"
#include "document/LayerGroup.h"
#include "document/LayerKinds.h"
#include "document/SceneGraph.h"
#include "document/SmartFilterCache.h"
#include "document/StorageFit.h"
#include "document/WorkSpace.h"
#include "storage/DataChannel.h"
#include "storage/VPaths.h"

#include <QCoreApplication>
#include <QImage>

#include <algorithm>
#include <functional>
#include <map>

namespace Orvik::Document {

namespace {

// Joined to the change bits by SetActiveLayers and SetActiveSelection when they run with no
// transaction open.
constexpr int kOutsideTransaction = 0x200000;

bool contains(const std::vector<std::uint32_t>& ids, std::uint32_t id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

LayerGroup* asGroup(Layer::ptr_t& slot)
{
    return slot ? qobject_cast<LayerGroup*>(slot.data()) : nullptr;
}


// The topmost layer of the root group, 0 when it is empty.
std::uint32_t topmost(const DocumentData& document)
{
    const LayerGroup* root = document.RootGroup();
    if (!root || root->Children().empty() || !root->Children().front())
        return 0;
    return root->Children().front()->GetId();
}

// Walks depth first, each child before its own children. The starting layer is not visited, so a
// walk from the root leaves the root itself out.
void forEachLayer(const Layer* layer, const std::function<void(const Layer&)>& visit)
{
    const auto* group = qobject_cast<const LayerGroup*>(layer);
    if (!group)
        return;
    for (const Layer::ptr_t& child : group->Children()) {
        if (!child)
            continue;
        visit(*child);
        forEachLayer(child.get(), visit);
    }
}

// The leading blank is part of the marker, so "Photocopy" does not count as a copy. The word is
// translated, so names given under another interface language may not be recognised.
QString copyMarker()
{
    return QLatin1Char(' ') + QCoreApplication::translate("Document", "copy");
}

// The number a default name ends in: after the copy marker is cut off,
// the text after the last blank; -1 when it does not read.
int trailingNumber(const QString& name, const QString& marker)
{
    // "Layer 12 copy 3" is cut to "Layer 12" and gives 12; "Sky" gives -1. A name without a blank
    // is read whole, since lastIndexOf then returns -1 and the text starts at 0.
    QString s = name;
    const int at = s.lastIndexOf(marker);
    if (at >= 0)
        s.truncate(at);
    s = s.trimmed();
    bool ok = false;
    const int n = s.mid(s.lastIndexOf(QLatin1Char(' ')) + 1).toInt(&ok, 10);
    return ok ? n : -1;
}

// -1 without the marker; 1 for a bare marker; the number after a white
// space (1 when it does not read); -1 when anything else follows.
int copyNumber(const QString& name, const QString& marker)
{
    // With the marker " copy", "Sky copy 3" gives 3, "Sky copy" and "Sky copy b" give 1, and "Sky
    // copying" gives -1 because a letter follows the marker directly.
    const int at = name.lastIndexOf(marker);
    if (at < 0)
        return -1;
    const QString tail = name.mid(at + marker.size());
    if (tail.isEmpty())
        return 1;
    if (!tail.at(0).isSpace())
        return -1;
    bool ok = false;
    const int n = tail.mid(1).toInt(&ok, 10);
    return ok ? n : 1;
}

IRect maskBounds(const Layer& layer)
{
    const ChannelPtr& mask = layer.GetMask();
    if (!mask || mask->width() <= 0 || mask->height() <= 0)
        return {};
    // The cached bounds serve only when neither flag is set; otherwise the mask's data is scanned
    // over its whole rectangle.
    if (!(layer.GetFlags() & (Layer::MaskBoundsInFull | Layer::MaskBoundsDirty)))
        return layer.CachedMaskBounds();
    return DataStorage::DataChannel::dataBounds(*mask, mask->rect());
}

} // namespace

// Removes one layer inside an open transaction. The active layer changes only if the removed one
// was active, and active_.Set then replaces the whole active list, even if several layers were
// active.
void WorkSpace::DeleteLayer(std::uint32_t id)
{
    requireTransaction();
    LayerGroup* group = asGroup(EditParentGroup(document_, id, 2));
    if (!group) {
        qCCritical(lcDocument).noquote() << QStringLiteral("Can't find parent group for LayerId(%1)").arg(id);
        return;
    }
    int bits = 0;
    const bool wasActive = contains(active_.ids, id);
    std::uint32_t next = 0;
    // The successor is picked before the removal, while the index still holds. Children run from
    // top to bottom: in 5, 6, 7, deleting 6 picks 7, deleting 7 picks 6, and deleting an only
    // child picks the group itself.
    if (wasActive) {
        const auto& children = group->Children();
        const int at = group->ChildIndex(id);
        if (at + 1 < int(children.size()))
            next = children[std::size_t(at + 1)]->GetId();
        else if (at > 0)
            next = children[std::size_t(at - 1)]->GetId();
        else
            next = group->GetId();
    }
    // Must come before RemoveLayer: it is given just the group and the id, so the layer still has
    // to be among the children.
    bits |= ReleaseClippedLayers(document_, *group, id) | 0x20;
    group->RemoveLayer(id);
    if (wasActive) {
        // An id of 0 names no layer to activate, so the topmost layer of the root group takes
        // over, looked up after the removal.
        if (next == 0)
            next = topmost(*document_);
        active_.Set(next);
        const Layer::ptr_t& chosen = document_->FindLayer(next);
        bits |= sceneGraph_->SetCurrentLayer(chosen.get(), active_.editTarget, false) | 0xC0;
    }
    NotifyChanges(bits | 0x1);
}

void WorkSpace::DeleteLayers(const ActiveLayers& layers)
{
    if (layers.ids.empty())
        return;
    // A single layer takes the simpler path, which keeps the active layer if another one is
    // deleted. The path below always chooses a new active layer.
    if (layers.ids.size() == 1 && layers.ids.front() != 0) {
        DeleteLayer(layers.ids.front());
        return;
    }
    EditDocument();
    // Normalising rewrites the list, so it works on a copy; the result may turn out empty.
    ActiveLayers listed = layers;
    document_->NormalizeActiveLayers(listed, 0, true);
    const std::vector<std::uint32_t>& ids = listed.ids;
    if (ids.empty())
        return;

    // The nearest unlisted sibling below the first listed top-level layer, else above.
    std::uint32_t next = 0;
    // With root children 1, 2, 3, 4, deleting 2 and 3 picks 4, and deleting 3 and 4 picks 2. If
    // the first listed layer sits in a nested group, next stays 0 and the topmost remaining layer
    // is chosen after the removal.
    if (const LayerGroup* root = document_->RootGroup();
        root && document_->FindParent(ids.front()).get() == root) {
        const auto& children = root->Children();
        const int at = root->ChildIndex(ids.front());
        for (int i = at + 1; i < int(children.size()) && next == 0; ++i)
            if (!contains(ids, children[std::size_t(i)]->GetId()))
                next = children[std::size_t(i)]->GetId();
        for (int i = at - 1; i >= 0 && next == 0; --i)
            if (!contains(ids, children[std::size_t(i)]->GetId()))
                next = children[std::size_t(i)]->GetId();
    }

    // Sorted by parent so that each group is opened for editing once. Key 0 stands for the root
    // group, which is fetched through EditRootGroup instead of by id.
    std::map<std::uint32_t, std::vector<std::uint32_t>> byGroup;
    for (std::uint32_t id : ids) {
        const Layer::ptr_t& parent = document_->FindParent(id);
        if (!parent) {
            qCCritical(lcDocument).noquote() << QStringLiteral("Can't find parent group for LayerId(%1)").arg(id);
            continue;
        }
        byGroup[parent.get() == document_->Root().get() ? 0u : parent->GetId()].push_back(id);
    }

    int bits = 0;
    for (auto& [groupId, members] : byGroup) {
        LayerGroup* group =
            groupId ? EditLayerGroup(document_, groupId, 2) : asGroup(EditRootGroup(document_, 2));
        if (!group)
            continue;
        // Listed members of a chain already looked at are remembered here, so a clip chain is not
        // handled again for each of its layers.
        std::vector<std::uint32_t> walked;
        for (auto it = members.rbegin(); it != members.rend(); ++it) {
            if (contains(walked, *it))
                continue;
            std::vector<std::uint32_t> chain;
            group->GetClipChainIds(*it, chain);
            for (std::uint32_t member : chain)
                if (contains(members, member))
                    walked.push_back(member);
            // The last id of a chain is its base. If a chain reads 7, 8, 9 and the list holds 7
            // and 9, layer 8 loses its Clipped flag; if the list holds 7 and 8, base 9 stays and
            // nothing needs unclipping.
            if (chain.empty() || !contains(members, chain.back()))
                continue;
            // The base goes: what stays of its chain is no longer clipped.
            for (Layer::ptr_t& slot : group->ChildrenForEdit()) {
                if (!slot || slot->GetId() == chain.back() || !contains(chain, slot->GetId()) ||
                    contains(members, slot->GetId()))
                    continue;
                const Layer* before = slot.get();
                // Detaching may replace a shared layer with a private copy; comparing against the
                // earlier pointer tells NotifyLayerEdited whether that happened.
                Layer* layer = slot.detach();
                NotifyLayerEdited(layer->GetId(), layer, layer != before, document_, 0);
                layer->SetFlags(layer->GetFlags() & ~std::uint32_t(Layer::Clipped));
                bits |= 0x40;
            }
        }
        // Removal waits until all chains of this group are settled, because GetClipChainIds works
        // on the layers still in it.
        for (std::uint32_t id : members)
            group->RemoveLayer(id);
    }

    if (next == 0)
        next = topmost(*document_);
    active_.Set(next);
    const Layer::ptr_t& chosen = document_->FindLayer(next);
    bits |= sceneGraph_->SetCurrentLayer(chosen.get(), active_.editTarget, false);
    NotifyChanges(0x20 | bits | 0xC1);
}

// Replaces one layer with a RasterLayer of the same id in the same place, so ids held elsewhere,
// such as in active_, still find it. Needs an open transaction; several layers, id 0, unknown ids
// and groups are ignored.
void WorkSpace::RasterizeLayer(const ActiveLayers& layers)
{
    requireTransaction();
    const std::uint32_t id = layers.ids.size() == 1 ? layers.ids.front() : 0;
    if (!document_ || id == 0)
        return;
    // Held by value, not by reference: the slot in the group is overwritten further down, and this
    // handle keeps the old layer alive until the end.
    const Layer::ptr_t old = document_->FindLayer(id);
    if (!old || old->IsGroup())
        return;
    const QString oldKey = old->GetThumbnailKey(false);

    std::uint32_t caps = 0;
    old->GetCapabilities(caps);
    auto* raster = new RasterLayer;
    Layer::ptr_t replacement(raster);
    raster->SetId(id);
    raster->SetName(old->GetName());
    raster->SetLocks(old->GetLocks());
    if (caps & Layer::kGenerated) {
        raster->SetPixels(old->GetPixels());
        raster->SetOffset(Document::Detail::floorPoint(old->GetOffset()));
    } else {
        raster->SetOffset(old->GetOffset().x, old->GetOffset().y);
    }
    raster->SetBlendChannels(old->GetBlendChannels());
    raster->SetCombiner(old->GetCombiner());
    raster->SetCombinerFilter(old->GetCombinerFilter());
    raster->EffectsForEdit() = old->GetEffects();
    raster->SetFlags((old->GetFlags() & ~std::uint32_t(Layer::BoundsDirty)) | 0x140);

    // Thumbnails that show the old layer's current look carry over.
    QImage image;
    bool contentThumbnail = false;
    // A thumbnail carries the key it was made for in its "Thumbnail" text. It is reused only if
    // that equals the old layer's present key, and is then stored under a key made for the new
    // layer.
    if (!oldKey.isEmpty() && old->GetThumbnail(image, false, -1) && image.text(QStringLiteral("Thumbnail")) == oldKey) {
        raster->SetThumbnail(image, false, document_->MakeThumbnailKey(*raster, id));
        contentThumbnail = true;
    }
    // Starts true so that a layer without a usable mask asks for no mask thumbnail. A mask whose
    // bounds are empty is not carried over.
    bool maskThumbnail = true;
    if (!maskBounds(*old).isEmpty()) {
        raster->SetMask(old->GetMask());
        raster->SetMaskLinked(true);
        raster->SetMaskOffset(Document::Detail::floorPoint(old->GetMaskOffset()));
        const QString oldMaskKey = old->GetThumbnailKey(true);
        maskThumbnail = !oldMaskKey.isEmpty() && old->GetThumbnail(image, true, -1) &&
                        image.text(QStringLiteral("Thumbnail")) == oldMaskKey;
        if (maskThumbnail)
            raster->SetThumbnail(image, true, document_->MakeThumbnailKey(*raster, id));
    }
    raster->SetVectorMask(old->GetVectorMask());

    EditDocument();
    raster->Validate(*document_, 0);
    LayerGroup* group = asGroup(EditParentGroup(document_, id, 0));
    // If the layer has no place in a group, nothing is swapped, and the new layer is freed with
    // its handle.
    const int at = group ? group->ChildIndex(id) : -1;
    if (at < 0)
        return;
    group->ChildrenForEdit()[std::size_t(at)] = replacement;
    UpdatePathOverlay();
    // Follows the swap in the group, and precedes the thumbnail requests, which name the layer by
    // id and need the graph to know the new one.
    int bits = sceneGraph_->ReplaceLayerNode(id, raster);
    // Images the document cannot carry over come from the scene graph.
    if (!maskThumbnail)
        sceneGraph_->RequestThumbnails(document_.get(), id, 8);
    if (!contentThumbnail)
        sceneGraph_->RequestThumbnails(document_.get(), id, 4);
    NotifyChanges(bits | 0xC0);
}

namespace {

// With an active path: none, and the last subpath of the active layers'
// path target becomes the selected points.
void resetPathPoints(const DocumentData* document, ActiveLayers& active)
{
    if (active.activePath == 0)
        return;
    // Cleared before GetPathTarget is called, since that call reads the same ActiveLayers.
    active.activePath = 0;
    active.pathPointSelection.clear();
    if (!document)
        return;
    const PathTarget target = document->GetPathTarget(-1, active);
    // Subpaths are keyed from 0, so a path with three subpaths leaves key 2 with an empty point
    // set.
    if (target.pathData && target.pathData->paths && !target.pathData->paths->paths().empty())
        active.pathPointSelection[std::int32_t(target.pathData->paths->paths().size()) - 1] = {};
}

} // namespace

// Asking for the layers already active just drops an active path, if there is one. Otherwise the
// steps run in order: settle the edit target, tell the scene graph, adjust the working channels,
// then refresh the path overlay and notify.
void WorkSpace::SetActiveLayers(const ActiveLayers& layers)
{
    const int outside = IsInTransaction() ? 0 : kOutsideTransaction;
    if (layers.SameLayers(active_)) {
        if (active_.activePath == 0)
            return;
        resetPathPoints(document_.get(), active_);
        UpdatePathOverlay();
        NotifyChanges(0x1000 | outside);
        return;
    }
    StripUndoTail();
    const ActiveLayers before = active_;
    active_.CopyLayers(layers);

    // A mask or vector mask can be the edit target only for a single active layer that has one;
    // otherwise the target falls back to the content. Asking for the mask of the already active
    // layer 4, which has none, thus ends where it began and returns without a notice.
    if (active_.editTarget != before.editTarget && active_.editTarget != ActiveLayers::EditContent) {
        const Layer::ptr_t& only =
            (document_ && active_.ids.size() == 1) ? document_->FindLayer(active_.ids.front()) : nullSlot<Layer::ptr_t>();
        const bool valid = only && ((active_.editTarget == ActiveLayers::EditMask && only->GetMask()) ||
                                    (active_.editTarget == ActiveLayers::EditVectorMask && only->GetVectorMask()));
        if (!valid) {
            active_.editTarget = ActiveLayers::EditContent;
            if (active_.SameLayers(before))
                return;
        }
    }

    // The graph learns the current layer first: whether the mask can be
    // the working channel depends on it.
    const Layer::ptr_t& current = (document_ && active_.ids.size() == 1) ? document_->FindLayer(active_.ids.front())
                                                                          : nullSlot<Layer::ptr_t>();
    int bits = sceneGraph_->SetCurrentLayer(current.get(), active_.editTarget, false);
    const DataStorage::ChannelSet channels(sceneGraph_->StateWord() & Detail::cSceneGraph::kChannelBits);
    constexpr std::uint32_t kColourChannels = 0x1FFE; // gray to indexed
    bool changed = false;
    // Editing a mask makes it the working channel. On the way back, the document's channels return
    // only if no colour channel (bits 1 to 12) is in use, so a narrower choice such as a single
    // colour channel is kept.
    if (active_.editTarget == ActiveLayers::EditMask)
        changed = sceneGraph_->SetWorkingChannels(DataStorage::ChannelSet::of(DataStorage::kChMask));
    else if (!(channels.bits() & kColourChannels) && document_)
        changed = sceneGraph_->SetWorkingChannels(document_->GetChannels());
    if (changed) {
        workingChannels_ = sceneGraph_->StateWord();
        bits |= 0x4;
    }

    resetPathPoints(document_.get(), active_);
    UpdatePathOverlay();
    // Refreshed if a cache already exists, or if the new active item is among the sub filters and
    // so needs one.
    if (sofsCache_ || active_.subItemKind == ActiveLayers::SubFilters)
        RefreshSOFsCache(0, true, -1);
    NotifyChanges(bits | 0xC0 | outside);
}

void WorkSpace::SetActiveSelection(std::uint32_t id)
{
    if (std::uint32_t(active_.activeSelection) == id)
        return;
    const std::uint32_t previous = std::uint32_t(active_.activeSelection);
    active_.activeSelection = std::int32_t(id);
    // Holds a selection id here: going from selection 3 to 0 stores 3, while choosing any other
    // selection resets it to 0.
    previousLayerId_ = id == 0 ? previous : 0;
    int bits = 0;
    // Inside a transaction the choice is also written to the document, and the scene graph gets
    // the document again because EditDocument may have replaced it. Outside one the document is
    // not edited and just the workspace's own state changes.
    if (IsInTransaction()) {
        EditDocument().data()->SetActiveSelection(std::int32_t(id));
        sceneGraph_->SetDocument(document_.data());
        bits = 0x600;
    } else {
        savedTag_ = 0;
        bits = 0x40600 | kOutsideTransaction;
    }
    const Selection::ptr_t& selection =
        document_ ? document_->FindSelection(id, false) : nullSlot<Selection::ptr_t>();
    bits |= sceneGraph_->SetCurrentSelection(selection.get());
    NotifyChanges(bits);
}

// Returns a reference to the layer's own slot, so it lasts no longer than that layer and its
// content. A missing layer, one that is not a raster layer, or one without pixels gives the shared
// null slot.
const PlanePtr& WorkSpace::GetLayerPixels(std::uint32_t id) const
{
    const Layer::ptr_t& layer = document_ ? document_->FindLayer(id) : nullSlot<Layer::ptr_t>();
    const auto* raster = layer ? qobject_cast<const RasterLayer*>(layer.get()) : nullptr;
    if (!raster)
        return nullSlot<PlanePtr>();
    PlanePtr* slot = const_cast<RasterLayer*>(raster)->ContentForEdit();
    return slot && *slot ? *slot : nullSlot<PlanePtr>();
}

QString WorkSpace::MakeNewLayerName(bool forLayer) const
{
    const QString marker = copyMarker();
    int largest = 0;
    if (document_)
        forEachLayer(document_->Root().get(), [&](const Layer& layer) {
            // Layers are counted for a layer name and groups for a group name. Any trailing number
            // counts, whatever the words: "Layer 2" and "Sky 12 copy" lead to "Layer 13". Gaps are
            // not filled, and the -1 of an unnumbered name loses against the initial 0.
            if (layer.IsGroup() != forLayer)
                largest = std::max(largest, trailingNumber(layer.GetName(), marker));
        });
    // 64-bit: a name ending in the largest int still gets a next number.
    const qint64 next = qint64(largest) + 1;
    return forLayer ? QCoreApplication::translate("Document", "Layer %1").arg(next)
                    : QCoreApplication::translate("Document", "Group %1").arg(next);
}

// Follows the same numbering as MakeNewLayerName, over the document's selections; with none, or
// without a document, the result is "Selection 1".
QString WorkSpace::MakeNewSelectionName() const
{
    const QString marker = copyMarker();
    int largest = 0;
    if (document_)
        for (const Selection::ptr_t& s : document_->Selections())
            if (s)
                largest = std::max(largest, trailingNumber(s->GetName(), marker));
    return QCoreApplication::translate("Document", "Selection %1").arg(qint64(largest) + 1);
}

QString WorkSpace::MakeCopyName(const QString& name) const
{
    const QString marker = copyMarker();
    const int own = copyNumber(name, marker);
    // The stem ends in the marker: both "Sky" and "Sky copy 3" give "Sky copy". "Sky copying" is
    // not a copy name, so its stem is "Sky copying copy".
    const QString stem = own < 0 ? name + marker : name.left(name.lastIndexOf(marker) + marker.size());
    int largest = std::max(own, 0);
    if (document_)
        forEachLayer(document_->Root().get(), [&](const Layer& layer) {
            const QString& n = layer.GetName();
            const int at = n.lastIndexOf(marker);
            // Layers and groups both count. "Sky copying" also matches the stem "Sky copy", but
            // copyNumber returns -1 for it, which cannot raise the maximum.
            if (at >= 0 && n.left(at + marker.size()) == stem)
                largest = std::max(largest, copyNumber(n, marker));
        });
    // Zero means no copy exists yet, so "Sky" becomes "Sky copy". Once that exists, it counts as 1
    // and the next is "Sky copy 2"; copying "Sky copy 3" gives at least "Sky copy 4".
    if (largest == 0)
        return stem;
    return QStringLiteral("%1 %2").arg(stem).arg(qint64(largest) + 1);
}

} // namespace Orvik::Document
