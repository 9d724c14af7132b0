/*
 * Compares, copies, resets and checks the record of what is active in a document. The layer part
 * (ids, edit target, sub-items) moves on its own when layers are compared, copied or set; clearing
 * and swapping also reach the stored selection, the path and the path points. IsValid holds the
 * layer part against a given document.
 */
#include "document/ActiveLayers.h"

#include "document/DocumentData.h"
#include "document/LayerKinds.h"

#include <utility>

namespace Orvik::Document {

bool ActiveLayers::SameLayers(const ActiveLayers& o) const
{
    return ids == o.ids && subItemIndices == o.subItemIndices && editTarget == o.editTarget &&
           subItemKind == o.subItemKind;
}

void ActiveLayers::CopyLayers(const ActiveLayers& o)
{
    ids = o.ids;
    editTarget = o.editTarget;
    subItemKind = o.subItemKind;
    subItemIndices = o.subItemIndices;
}

void ActiveLayers::Set(std::uint32_t id)
{
    subItemIndices.clear();
    subItemKind = SubNone;
    editTarget = EditContent;
    ids.clear();
    // An id of 0 leaves the list empty instead of storing a 0 that IsValid would look up.
    if (id != 0)
        ids.push_back(id);
}

void ActiveLayers::Clear()
{
    ids.clear();
    subItemIndices.clear();
    pathPointSelection.clear();
    editTarget = EditContent;
    subItemKind = SubNone;
    activeSelection = 0;
    activePath = 0;
}

void ActiveLayers::Swap(ActiveLayers& o)
{
    ids.swap(o.ids);
    std::swap(editTarget, o.editTarget);
    std::swap(subItemKind, o.subItemKind);
    subItemIndices.swap(o.subItemIndices);
    std::swap(activeSelection, o.activeSelection);
    std::swap(activePath, o.activePath);
    pathPointSelection.swap(o.pathPointSelection);
    std::swap(flag, o.flag);
}

bool ActiveLayers::IsValid(const DocumentData& document) const
{
    // Comes first because the checks below dereference the layer found.
    for (std::uint32_t id : ids)
        if (!document.FindLayer(id))
            return false;
    // Masks and sub-item indices refer to one layer, so several active layers allow neither.
    if (ids.size() > 1)
        return editTarget == EditContent && subItemKind == SubNone;
    if (ids.size() != 1)
        return true;
    const Layer* layer = document.FindLayer(ids.front()).get();
    if (editTarget == EditMask && !layer->GetMask())
        return false;
    if (editTarget == EditVectorMask && !layer->GetVectorMask())
        return false;
    // With three effects, indices 0 to 2 pass while -1 and 3 fail.
    if (subItemKind == SubEffects) {
        for (std::int32_t i : subItemIndices)
            if (i < 0 || i >= int(layer->GetEffects().size()))
                return false;
    } else if (subItemKind == SubFilters) {
        const auto* so = qobject_cast<const SmartObjectLayer*>(layer);
        if (!so || layer->GetKind() != Layer::KindSmartObject)
            return false;
        for (std::int32_t i : subItemIndices)
            if (i < 0 || i >= int(so->Filters().size()))
                return false;
    }
    return true;
}

} // namespace Orvik::Document
