/*
 * Carries changed areas between the levels of the scene graph. Level-0 areas live in base, and a
 * coarser level's own areas live in coarse, where slot 0 is skipped throughout. Effects widen the
 * record through extendBy, and addTo finally turns it into dirty marks on a node's planes.
 */
#include "document/scenegraph/ChangeRecord.h"

#include "document/LayerBlending.h"
#include "document/scenegraph/SceneNode.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Orvik::Document::Detail {

using DataStorage::ChannelRegion;
using DataStorage::ChannelSet;

// Colour is read from channel 1 alone and its area given to the colour channels present; the other
// channels are scaled one by one.
ChannelRegion onLevel(const ChannelRegion& level0, int level, const IRect& bounds)
{
    ChannelRegion out;
    const std::uint32_t set = level0.channels();
    auto spread = [&](int id, ChannelSet groups) {
        if (groups.isEmpty())
            return;
        Region r = level0.region(id);
        if (r.isEmpty())
            return;
        r.clip(bounds);
        Region scaled;
        for (const IRect& rect : r.rects())
            scaled.add(toLevelRect(rect, level));
        out.addRegion(groups, scaled);
    };
    spread(1, ChannelSet(set & DataStorage::kColorGroupMask));
    for (int id = DataStorage::kChAlpha; id <= DataStorage::kChVMask; ++id)
        spread(id, ChannelSet(set & (1u << id)));
    return out;
}

bool ChangeRecord::isEmpty() const
{
    if (!base.isEmpty())
        return false;
    for (const ChannelRegion& c : coarse)
        if (!c.isEmpty())
            return false;
    return true;
}

ChannelSet ChangeRecord::channels() const
{
    std::uint32_t set = base.channels();
    for (const ChannelRegion& c : coarse)
        set |= std::uint32_t(c.channels());
    return ChannelSet(set);
}

// Growing the vector may move its entries, so a reference from an earlier call may not survive a
// call for a higher level.
ChannelRegion& ChangeRecord::at(int level)
{
    if (coarse.size() <= std::size_t(level))
        coarse.resize(std::size_t(level) + 1);
    return coarse[std::size_t(level)];
}

void ChangeRecord::unite(const ChangeRecord& other)
{
    base.unite(other.base);
    for (std::size_t i = 1; i < other.coarse.size(); ++i)
        if (!other.coarse[i].isEmpty())
            at(int(i)).unite(other.coarse[i]);
}

void ChangeRecord::clip(const IRect& rect)
{
    base.clip(rect);
    for (std::size_t i = 1; i < coarse.size(); ++i)
        coarse[i].clip(toLevelRect(rect, int(i)));
}

void ChangeRecord::addTo(DataStorage::PlaneRegionList& list) const
{
    list.addDirty(base);
    // Areas for levels the list does not have are left out.
    const int n = std::min(list.levelCount(), int(coarse.size()));
    for (int i = 1; i < n; ++i) {
        if (coarse[std::size_t(i)].isEmpty())
            continue;
        DataStorage::PlaneRegionList::Level& lv = list.level(i);
        // Clipping works on a copy, as the record itself goes on to other nodes.
        ChannelRegion c = coarse[std::size_t(i)];
        c.clip(lv.plane.rect());
        if (!c.isEmpty() && lv.dirty.unite(c))
            lv.adaptGranularity();
    }
}

void ChangeRecord::extendBy(const LayerEffect& effect, ChannelSet groups,
                            const DataStorage::PlaneRegionList& levels)
{
    const IRect all = levels.rect();
    // The coarser levels first: they start from the record as it came.
    for (int i = 1; i < levels.levelCount(); ++i) {
        // t joins the halved level-0 areas with the level's own, so both get the effect's reach.
        ChannelRegion t = onLevel(base, i, all);
        if (std::size_t(i) < coarse.size())
            t.unite(coarse[std::size_t(i)]);
        if (t.isEmpty())
            continue;
        // The scale is a power of two: level 1 passes 0.5 and level 2 passes 0.25.
        effect.ExtendRegion(levels.level(i).plane.rect(), groups, t, float(std::ldexp(1.0, -i)));
        at(i).unite(t);
    }
    // Level 0 comes last. Extending base earlier would feed the widened area to the coarser
    // levels, which would then add their reach a second time.
    effect.ExtendRegion(all, groups, base);
}

} // namespace Orvik::Document::Detail
