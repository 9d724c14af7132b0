#pragma once
// Breadth-first region growth from one seed over an 8-bit state map of
// 64x64 tiles. The base owns the propagation (per-tile queues, the wave
// inside a tile, whole-tile shortcuts, a step limit, the clean-up of refused
// samples); a subclass says what joins the region.

#include "storage/Geometry.h"
#include "storage/NotCopyable.h"

#include <cstdint>
#include <memory>

namespace Orvik::DataStorage {

class DataChannel;

class cSeedWave : NotCopyable {
public:
    // stateMap must outlive the object. State values default to 0, 1, 2.
    explicit cSeedWave(DataChannel& stateMap);
    virtual ~cSeedWave();

    // Does the source sample at p join the region.
    virtual bool acceptPoint(const IPoint& p) = 0;
    // Can the tile be decided as a whole (its source is uniform).
    virtual bool isTileSolid(int tileNum) = 0;
    // Does such a solid tile join the region.
    virtual bool acceptTile(int tileNum) = 0;
    // Make the tile's source ready for acceptPoint.
    virtual void prepareTile(int tileNum) = 0;
    virtual void setSeed(const IPoint& seed);

    void setStateValues(std::uint8_t unvisited, std::uint8_t accepted, std::uint8_t refused);

    // Grows from seed inside rect (empty: the whole map). limit >= 1 caps the
    // wave steps over the whole run; 0 or less means no cap.
    void propagate(const IPoint& seed, int limit, const IRect& rect);

    // Bounds of the points accepted by the last propagate.
    IRect filledBounds;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Turns samples equal to from into to inside rect; uniform tiles wholly
// inside rect are refilled whole.
class TileValueReplacer {
public:
    TileValueReplacer(DataChannel& channel, std::uint8_t from, std::uint8_t to, const IRect& rect);
};

} // namespace Orvik::DataStorage
