#pragma once
// What the user has selected in a document: the active layers, what edits
// of a single active layer apply to, selected effects or smart filters,
// the active stored selection and path, and the selected path points.

#include <cstdint>
#include <map>
#include <vector>

namespace Orvik::Document {

class DocumentData;

struct ActiveLayers {
    enum EditTarget : std::int32_t { EditContent = 0, EditMask = 1, EditVectorMask = 2 };
    enum SubItem : std::uint8_t { SubNone = 0, SubEffects = 1, SubFilters = 2 };

    std::vector<std::uint32_t> ids;
    std::int32_t editTarget = EditContent;
    std::uint8_t subItemKind = SubNone;
    std::vector<std::int32_t> subItemIndices;
    std::int32_t activeSelection = 0;
    // 0 none, -1 the single active layer's own path, else a listed path's id.
    std::int32_t activePath = 0;
    std::map<std::int32_t, std::vector<std::int32_t>> pathPointSelection;
    bool flag = true;

    // The layer part: ids, edit target, sub-item kind and indices.
    bool SameLayers(const ActiveLayers& o) const;
    void CopyLayers(const ActiveLayers& o);

    // The id becomes the only active layer (none for 0); the edit target
    // and sub-items are cleared.
    void Set(std::uint32_t id);
    // Everything but the flag back to none.
    void Clear();
    void Swap(ActiveLayers& o);
    bool IsValid(const DocumentData& document) const;
};

} // namespace Orvik::Document
