#pragma once
// The tile walk every chroma-key pass shares: the tiles of an area, one
// progress step each, the cancel flag tested after every tile; and the
// store of a 0..1 value into an alpha element.

#include "storage/Geometry.h"
#include "storage/ParallelFor.h"
#include "storage/ProgressData.h"
#include "storage/Tile.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>

namespace Orvik::ns_ChromaKey {

using DataStorage::kTileSize;

// The value t (0..1 scale) as an element of T: integers scaled to their
// full range, rounded half away from zero and saturated; NaN gives 0.
template <class T> inline T storeUnit(float t);
template <> inline std::uint8_t storeUnit<std::uint8_t>(float t)
{
    if (!(t > 0.0f))
        return 0;
    const float v = t * 255.0f + 0.5f;
    return v >= 255.0f ? std::uint8_t(255) : std::uint8_t(v);
}
template <> inline std::uint16_t storeUnit<std::uint16_t>(float t)
{
    if (!(t > 0.0f))
        return 0;
    const float v = t * 65535.0f + 0.5f;
    return v >= 65535.0f ? std::uint16_t(65535) : std::uint16_t(v);
}
template <> inline float storeUnit<float>(float t)
{
    if (!(t > 0.0f))
        return 0.0f;
    return t < 1.0f ? t : 1.0f;
}

template <class T> constexpr float unitScale() { return 1.0f; }
template <> constexpr float unitScale<std::uint8_t>() { return 1.0f / 255.0f; }
template <> constexpr float unitScale<std::uint16_t>() { return 1.0f / 65535.0f; }

template <class T> constexpr T unitMax() { return T(1); }
template <> constexpr std::uint8_t unitMax<std::uint8_t>() { return 255; }
template <> constexpr std::uint16_t unitMax<std::uint16_t>() { return 65535; }

struct TileSpot {
    int column;
    int row;
    IRect clip;  // the tile's pixels inside the area
    bool whole;  // clip covers every pixel the tile has inside the channel
};

// Calls fn(TileSpot) for each tile of area (clipped to a width x height
// channel), one progress step per tile, the cancel flag tested after each.
// Tiles are independent, so they are shared out over the worker pool; fn
// must write only its own tile, which keeps the result equal to a walk in
// order on one thread. False when the cancel flag stopped the walk.
template <class Fn> bool walkTiles(const IRect& area, int width, int height, DataStorage::ProgressData* progress, Fn&& fn)
{
    const IRect a{std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, width),
                  std::min(area.bottom, height)};
    if (a.right <= a.left || a.bottom <= a.top)
        return true;
    const int c0 = a.left / kTileSize, r0 = a.top / kTileSize;
    const int c1 = (a.right + kTileSize - 1) / kTileSize, r1 = (a.bottom + kTileSize - 1) / kTileSize;
    const int columns = c1 - c0;
    const auto count = std::uint32_t(columns * (r1 - r0));
    DataStorage::ProgressData::pushTileStage(progress, a);
    std::atomic<bool> stopped{false};
    parallel_for(
        0, count,
        [&](std::uint32_t from, std::uint32_t to) {
            for (std::uint32_t i = from; i < to && !stopped.load(std::memory_order_relaxed); ++i) {
                if (progress)
                    progress->step();
                const int c = c0 + int(i) % columns, r = r0 + int(i) / columns;
                const int tl = c * kTileSize, tt = r * kTileSize;
                const IRect full{tl, tt, std::min(tl + kTileSize, width), std::min(tt + kTileSize, height)};
                const IRect clip{std::max(full.left, a.left), std::max(full.top, a.top),
                                 std::min(full.right, a.right), std::min(full.bottom, a.bottom)};
                fn(TileSpot{c, r, clip,
                            clip.left == full.left && clip.top == full.top && clip.right == full.right &&
                                clip.bottom == full.bottom});
                if (progress && progress->isCancelled())
                    stopped.store(true, std::memory_order_relaxed);
            }
        },
        4);
    DataStorage::ProgressData::popTileStage(progress);
    return !stopped.load();
}

} // namespace Orvik::ns_ChromaKey
