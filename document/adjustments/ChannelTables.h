#pragma once
// What levels and curves share: a map of per-channel parameters whose
// composite entry (id 0) is chained into every other channel's table, the
// bookkeeping of those tables, their run over a region and the dispatch by
// the destination's element type. Included by their sources only.

#include "document/LayerBlending.h"
#include "document/adjustments/AdjustmentSupport.h"
#include "storage/BufferMgr.h"
#include "storage/PixelPlane.h"
#include "storage/ProgressData.h"
#include "storage/Region.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Orvik::Document::ChannelTables {

template <class Map, class Same> bool equalMaps(const Map& a, const Map& b, Same same)
{
    if (a.size() != b.size())
        return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (i->first != j->first || !same(i->second, j->second))
            return false;
    return true;
}

// The composite needs RGB or CMYK; every other entry its own channel's model.
template <class Map> bool fitsModel(const Map& channels, int model)
{
    for (const auto& entry : channels) {
        const int id = entry.first;
        if (id == 0) {
            if (model != 2 && model != 3)
                return false;
            continue;
        }
        const int own = id == 1               ? 1
                        : id >= 2 && id <= 4  ? 2
                        : id >= 5 && id <= 8  ? 3
                        : id >= 9 && id <= 11 ? 4
                        : id == 12            ? 5
                                              : 0;
        if (own != model)
            return false;
    }
    return true;
}

// An identity entry may hold the composite's own table; any other must
// have been built from its current parameters (matches(table, params)).
template <class Tables, class Map, class Matches>
bool isStale(const Tables& tables, const Map& channels, Matches matches)
{
    if (tables.size() != channels.size())
        return true;
    decltype(tables.begin()->second.get()) composite = nullptr;
    for (const auto& [id, p] : channels) {
        auto it = tables.find(id);
        if (it == tables.end() || !it->second)
            return true;
        if (id == 0)
            composite = it->second.get();
        else if (p.isIdentity() && composite && it->second.get() == composite)
            continue;
        if (!matches(*it->second, p))
            return true;
    }
    return false;
}

// make(params) builds one table; chain(table, composite) passes a channel's
// table through the composite's. Identity entries get the composite's table,
// or none when there is no composite.
template <class Lut, class Base, class Map, class Make, class Chain>
void rebuild(std::map<int, SharedPtr<Base>>& tables, const Map& channels, Make make, Chain chain)
{
    tables.clear();
    SharedPtr<Base> composite;
    for (const auto& [id, p] : channels) {
        if (p.isIdentity()) {
            if (composite)
                tables[id] = composite;
            continue;
        }
        SharedPtr<Base> held = make(p);
        if (id == 0)
            composite = held;
        else if (composite)
            chain(static_cast<Lut&>(*held.data()), static_cast<const Lut&>(*composite));
        tables[id] = held;
    }
}

// Runs Op over every table use() accepts whose channel is in the region and
// in both planes, rectangle by rectangle; the region's other channels are copied.
template <class Op, class Lut, class Tables, class Use>
void run(const Tables& tables, const DataStorage::PixelPlane& source, DataStorage::PixelPlane& destination,
         const DataStorage::ChannelRegion& region, DataStorage::ProgressData* progress, Use use)
{
    std::vector<int> ids;
    std::uint32_t processed = 0;
    for (const auto& [id, table] : tables)
        if (id > 0 && id < 32 && region.channels().contains(id) && use(table) && source.hasChannel(id) &&
            destination.hasChannel(id)) {
            ids.push_back(id);
            processed |= 1u << id;
        }
    AdjustmentSupport::copyUntouched(source, destination, region, processed);
    const bool report = progress && !progress->isFlat();
    for (int id : ids) {
        Op op(static_cast<const Lut&>(*tables.at(id)));
        const DataStorage::Region& r = region.region(id);
        const double total = DataStorage::regionArea(r);
        for (const IRect& rect : r.rects()) {
            if (report && total > 0)
                progress->beginPhase(DataStorage::regionArea(DataStorage::Region(rect)) / total /
                                     double(ids.size()));
            // A channel of another element type has no table: it is left alone.
            if (!AdjustmentSupport::runOnChannel(op, source, destination, id, DataStorage::Region(rect),
                                                 progress))
                break;
            if (progress && progress->isCancelled())
                return;
        }
    }
}

// Calls apply(T*, buffers) with a null pointer of the destination's element
// type; a type without tables passes the source unchanged.
template <class Apply>
void byElementType(const DataStorage::PixelPlane& source, DataStorage::PixelPlane& destination,
                   const DataStorage::ChannelRegion& region, DataStorage::ProgressData* progress,
                   Adjustment::Buffers* buffers, Apply apply)
{
    const DataStorage::ProgressStageGuard stage = DataStorage::ProgressData::scopedStage(progress);
    Adjustment::Buffers local;
    Adjustment::Buffers& b = buffers ? *buffers : local;
    switch (destination.defaultType()) {
    case -1:
        apply(static_cast<unsigned char*>(nullptr), b);
        break;
    case -2:
        apply(static_cast<unsigned short*>(nullptr), b);
        break;
    case -3:
        apply(static_cast<float*>(nullptr), b);
        break;
    default:
        AdjustmentSupport::copyUntouched(source, destination, region, 0);
        break;
    }
}

} // namespace Orvik::Document::ChannelTables
