#pragma once
// The process-wide cache of uniform tiles: one tile per (element size,
// value), shared by every channel that holds that value in a whole tile.
// Its mutex is the innermost lock of storage: callers may hold a channel's
// spin lock while calling in, and no cache operation takes a channel lock.

#include "storage/Tile.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>

namespace Orvik::DataStorage {

class TileCache {
public:
    // Above this many entries an insert first drops tiles only the cache holds.
    static constexpr std::size_t kPruneThreshold = 100;

    TileCache() = default;
    ~TileCache() = default;
    TileCache(const TileCache&) = delete;
    TileCache& operator=(const TileCache&) = delete;

    static TileCache& instance();
    static std::uint32_t keyOf(const void* value, int elementSize);

    // On a hit ref is set to the cached tile.
    bool find(const void* value, int elementSize, TileRef& ref, std::uint32_t* key = nullptr);
    // slot's tile has just been found uniform: replace it by the cached tile
    // of its value, or enter it as that cached tile.
    void shareUniform(TileRef& slot, int elementSize);
    // ref := the cached tile of value (null: zero bytes), made on a miss.
    void uniformTile(TileRef& ref, int elementSize, const void* value);
    // Drops every entry whose tile only the cache holds; answers how many.
    int prune();
    std::size_t size() const;

private:
    struct Entry {
        int elementSize;
        TileRef tile;
    };
    bool findLocked(const void* value, int elementSize, std::uint32_t key, TileRef& ref) const;
    int pruneLocked();
    void insertLocked(std::uint32_t key, int elementSize, const TileRef& tile);

    mutable std::mutex mutex_;
    std::multimap<std::uint32_t, Entry> map_;
};

} // namespace Orvik::DataStorage
