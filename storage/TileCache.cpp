/*
 * Looks up uniform tiles by a 32-bit key that packs the element size into the low byte and value
 * bytes above it. Larger values can share a key, so findLocked settles a hit by comparing
 * elements. Public calls lock mutex_ once and then use the Locked helpers, which expect it held.
 * shareUniform and uniformTile search and insert under one lock, so two threads cannot both enter
 * the same value.
 */
#include "storage/TileCache.h"

#include "storage/FillElements.h"

#include <cstring>
#include <vector>

namespace Orvik::DataStorage {

namespace {
// Also the largest size that fits the low byte of a key.
constexpr int kMaxElementSize = 255;
}

TileCache& TileCache::instance()
{
    static TileCache cache;
    return cache;
}

std::uint32_t TileCache::keyOf(const void* value, int elementSize)
{
    const auto* v = static_cast<const std::uint8_t*>(value);
    switch (elementSize) {
    case 1:
        return std::uint32_t(v[0]) * 256u + 1u;
    case 2: {
        std::uint16_t x;
        std::memcpy(&x, v, 2);
        return std::uint32_t(x) * 256u + 2u;
    }
    case 4: {
        std::uint32_t x;
        std::memcpy(&x, v, 4);
        // The product drops the top byte of x, so 0x01000005 and 0x02000005 share the key 0x504;
        // findLocked tells them apart.
        return x * 256u + 4u;
    }
    default: {
        std::uint32_t x = 0;
        std::memcpy(&x, v, elementSize < 4 ? elementSize : 4);
        return std::uint32_t(elementSize) | (x << 8);
    }
    }
}

bool TileCache::findLocked(const void* value, int elementSize, std::uint32_t key, TileRef& ref) const
{
    for (auto it = map_.lower_bound(key); it != map_.end() && it->first == key; ++it) {
        const Entry& e = it->second;
        if (e.elementSize != elementSize)
            continue;
        bool hit;
        if (elementSize <= 2) {
            hit = true; // the key is the value
        } else if (elementSize <= 4) {
            const std::uint32_t w = e.tile->uniformWord();
            hit = std::memcmp(&w, value, elementSize) == 0;
        } else {
            // The tile is uniform, so its first element stands for all of them.
            hit = std::memcmp(e.tile->data(), value, elementSize) == 0;
        }
        if (hit) {
            ref = e.tile;
            return true;
        }
    }
    return false;
}

bool TileCache::find(const void* value, int elementSize, TileRef& ref, std::uint32_t* key)
{
    const std::uint32_t k = keyOf(value, elementSize);
    if (key)
        *key = k;
    std::lock_guard<std::mutex> g(mutex_);
    return findLocked(value, elementSize, k, ref);
}

int TileCache::pruneLocked()
{
    // Collected outside the map walk: releasing may free tiles, never touch the map.
    std::vector<TileRef> dropped;
    for (auto it = map_.begin(); it != map_.end();) {
        // A count of one is the map's own reference, so nobody else holds the tile.
        if (it->second.tile->owners() == 1) {
            dropped.push_back(std::move(it->second.tile));
            it = map_.erase(it);
        } else {
            ++it;
        }
    }
    return int(dropped.size());
}

void TileCache::insertLocked(std::uint32_t key, int elementSize, const TileRef& tile)
{
    // Every insert path prunes, so tiles nobody uses cannot pile up.
    if (map_.size() > kPruneThreshold)
        pruneLocked();
    // A multimap accepts duplicates without complaint, so callers insert only after a miss under
    // the same lock.
    map_.emplace(key, Entry{elementSize, tile});
}

int TileCache::prune()
{
    std::lock_guard<std::mutex> g(mutex_);
    return pruneLocked();
}

std::size_t TileCache::size() const
{
    std::lock_guard<std::mutex> g(mutex_);
    return map_.size();
}

void TileCache::shareUniform(TileRef& slot, int elementSize)
{
    std::uint8_t value[kMaxElementSize];
    slot->getValue(value);
    const std::uint32_t key = keyOf(value, elementSize);
    // Declared before the guard, so a replaced tile is released only after the mutex is unlocked.
    TileRef old;
    std::lock_guard<std::mutex> g(mutex_);
    TileRef cached;
    if (findLocked(value, elementSize, key, cached)) {
        if (cached != slot) {
            old = std::move(slot);
            slot = std::move(cached);
        }
        return;
    }
    insertLocked(key, elementSize, slot);
}

void TileCache::uniformTile(TileRef& ref, int elementSize, const void* value)
{
    std::uint8_t zero[kMaxElementSize] = {};
    if (!value)
        value = zero;
    const std::uint32_t key = keyOf(value, elementSize);
    std::lock_guard<std::mutex> g(mutex_);
    if (findLocked(value, elementSize, key, ref))
        return;
    // The lock stays held through fill and insert, so a second caller asking for the same value
    // waits and then hits.
    TileRef t = makeTile(elementSize);
    t->pin(Tile::WritePin);
    fillElements(t->data(), value, elementSize, std::size_t(kTileElements));
    t->setState(Tile::Uniform);
    t->unpin(Tile::WritePin);
    insertLocked(key, elementSize, t);
    ref = std::move(t);
}

} // namespace Orvik::DataStorage
