#pragma once
// 4-connected regions of the samples of an 8-bit channel that differ from a
// value: a 32-bit label channel and one record per region.

#include "storage/Geometry.h"

#include <cstdint>
#include <vector>

namespace Orvik::DataStorage {

class DataChannel;

struct RegionRecord {
    std::int32_t label = 0;
    IRect bounds;
    std::int32_t area = 0;
};

// labels receives a channel of 4-byte labels (0: no region) of source's
// size; regions one record per region in increasing label order. Labels
// are not renumbered and may have gaps. Always true.
bool labelRegions(DataChannel& labels, std::vector<RegionRecord>& regions, const DataChannel& source,
                  std::uint8_t value);

} // namespace Orvik::DataStorage
