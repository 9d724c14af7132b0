#pragma once
// The large mappings tile memory is carved from (for tests and figures).

#include <cstddef>

namespace Orvik::DataStorage {

// mappedBytes: the mappings alive; chunkBytes: the size of one. Zero in
// builds that give every tile to the general allocator.
struct TileChunkCounts {
    std::size_t mappedBytes = 0;
    std::size_t chunkBytes = 0;
};
TileChunkCounts tileChunkCounts();

} // namespace Orvik::DataStorage
