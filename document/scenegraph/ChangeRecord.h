#pragma once
// What changed, on its way up the scene graph: level-0 areas, which every
// level takes snapped to tiles and halved, and for each coarser level the
// areas it needs on its own. Layer effects round their parameters at every
// level, so a coarse level can reach further than the full-size reach
// halved; widening the level-0 areas instead would redraw more at full size.

#include "storage/PlaneRegionList.h"
#include "storage/Region.h"

#include <vector>

namespace Orvik::Document {
class LayerEffect;
}

namespace Orvik::Document::Detail {

struct ChangeRecord {
    // Level-0 document coordinates.
    DataStorage::ChannelRegion base;
    // Index i >= 1: level i's own areas in that level's coordinates; index 0 stays empty.
    std::vector<DataStorage::ChannelRegion> coarse;

    bool isEmpty() const;
    // The groups dirty on any level.
    DataStorage::ChannelSet channels() const;
    // Level i's own areas (i >= 1), made when first asked for.
    DataStorage::ChannelRegion& at(int level);
    void unite(const ChangeRecord& other);
    // Keeps what lies inside rect (level 0), on every level.
    void clip(const IRect& rect);
    // fn(ChannelRegion&) on the level-0 areas and on every level's own.
    template <class Fn> void forEach(Fn fn)
    {
        fn(base);
        for (DataStorage::ChannelRegion& c : coarse)
            fn(c);
    }
    // Marks every level of list dirty: the level-0 areas halved, and each level's own.
    void addTo(DataStorage::PlaneRegionList& list) const;
    // Adds for groups what effect changes when the layer changes inside the
    // record: level 0 at the effect's stored parameters, every coarser level
    // of levels from what it takes of the record, at its own scale.
    void extendBy(const LayerEffect& effect, DataStorage::ChannelSet groups,
                  const DataStorage::PlaneRegionList& levels);
};

// A level-0 record on level i: clipped to bounds (level 0's rectangle), each
// rectangle scaled outward. Not snapped to tiles: what changes on a level
// lies within it, and an effect's reach from there is all that level needs.
DataStorage::ChannelRegion onLevel(const DataStorage::ChannelRegion& level0, int level, const IRect& bounds);

} // namespace Orvik::Document::Detail
