/*
 * Grows a region by working through one tile at a time. propagate queues the seed, then visits
 * neighbouring tiles for as long as they have queued points. Each visit either decides a solid
 * tile at once or runs a wave of samples inside it, and points that step over a tile edge wait in
 * the neighbour's queue. The state map serves as both the visited marks and the result. Refused
 * marks are turned back to unvisited at the end, while accepted ones stay.
 */
#include "storage/SeedWave.h"

#include "storage/DataChannel.h"
#include "storage/Tile.h"

#include <algorithm>
#include <vector>

namespace Orvik::DataStorage {

namespace {

// up, left, right, down
constexpr int kDx[4] = {0, -1, 1, 0};
constexpr int kDy[4] = {-1, 0, 0, 1};
constexpr std::size_t kQueueReserve = 256;

// Points arrive one by one, so room is taken at first use; tiles the wave never reaches cost no
// queue memory.
void reserveQueue(std::vector<IPoint>& q)
{
    if (q.capacity() < kQueueReserve)
        q.reserve(kQueueReserve);
}

} // namespace

struct cSeedWave::Impl {
    Impl(cSeedWave* o, DataChannel& m) : owner(o), map(m), access(&m, -1)
    {
        bounds = map.rect();
        grid = {0, 0, map.tilesX(), map.tilesY()};
    }

    cSeedWave* owner;
    DataChannel& map;
    DataChannel::TileReadWrite access;
    std::uint8_t* data = nullptr;
    IRect bounds;
    IRect grid;
    IRect run;
    std::uint8_t unvisitedValue = 0;
    std::uint8_t acceptedValue = 1;
    std::uint8_t rejectedValue = 2;
    // Indexed by tile number, with points in map coordinates. A queue may hold duplicates and
    // points already decided; waveTile sorts them out.
    std::vector<std::vector<IPoint>> queues;
    int stepLimit = 0;
    // Without a cap this stays at -1 against a limit of 0, so the wave's loop condition always
    // holds. With a limit of 3 it counts from 0 to 3 and is shared by all tiles of the run.
    int stepCount = -1;

    // For a map 4 tiles wide, point (70, 130) lies in tile column 1 and row 2, which is tile 9.
    int tileOf(int x, int y) const { return (y >> kTileShift) * map.tilesX() + (x >> kTileShift); }
    IRect clippedTile(int t) const { return IRect::intersected(map.tileRect(t), bounds); }

    // Right and bottom are exclusive: the single point (5, 7) gives the rectangle 5, 7, 6, 8.
    void extend(int x, int y)
    {
        IRect& f = owner->filledBounds;
        if (f.isEmpty()) {
            f = {x, y, x + 1, y + 1};
            return;
        }
        f.left = std::min(f.left, x);
        f.top = std::min(f.top, y);
        f.right = std::max(f.right, x + 1);
        f.bottom = std::max(f.bottom, y + 1);
    }

    // Rebinds the access to no tile, so the one held before can be replaced; data would dangle
    // otherwise and is cleared with it.
    void detach()
    {
        access = DataChannel::TileReadWrite(&map, -1);
        data = nullptr;
    }

    bool stateUniformDecided(int t) const
    {
        if (!map.isTileUniform(t))
            return false;
        std::uint8_t v = 0;
        map.getTileValue(t, &v);
        return v != unvisitedValue;
    }

    // The shortcut writes a whole tile, so the tile's part of the map must lie fully inside the
    // run rectangle; a solid tile cut by it goes sample by sample.
    void processTile(int t)
    {
        if (owner->isTileSolid(t) && run.contains(clippedTile(t)))
            takeWholeTile(t);
        else
            waveTile(t);
    }

    void waveTile(int t)
    {
        const IRect tile = map.tileRect(t);
        // Since run lies inside the map, a point in run but outside tr belongs to another tile.
        // This tile's own queue is therefore not appended to during the wave.
        const IRect tr = IRect::intersected(clippedTile(t), run);
        owner->prepareTile(t);
        access.switchTo(t);
        data = access.data();
        auto at = [&](int x, int y) -> std::uint8_t& {
            return data[(y - tile.top) * kTileSize + (x - tile.left)];
        };
        // Writes the verdict into the map at once, so a sample reached again from another side is
        // not tested twice.
        auto test = [&](int x, int y) {
            if (owner->acceptPoint({x, y})) {
                at(x, y) = acceptedValue;
                extend(x, y);
                return true;
            }
            at(x, y) = rejectedValue;
            return false;
        };

        std::vector<IPoint>& queue = queues[std::size_t(t)];
        std::vector<IPoint> wave;
        // Queued points were not tested when pushed, as only this tile's data is at hand here.
        // Duplicates fail the unvisited check after the first. Points left over by the step limit
        // fail it too, which empties the queue on a later visit and lets propagate finish.
        for (const IPoint& p : queue)
            if (at(p.x, p.y) == unvisitedValue && test(p.x, p.y))
                wave.push_back(p);
        queue.clear();

        std::vector<IPoint> next;
        while (!wave.empty() && stepCount < stepLimit) {
            next.clear();
            for (const IPoint& p : wave) {
                for (int k = 0; k < 4; ++k) {
                    const int x = p.x + kDx[k];
                    const int y = p.y + kDy[k];
                    if (tr.contains(x, y)) {
                        if (at(x, y) == unvisitedValue && test(x, y))
                            next.push_back({x, y});
                    } else if (run.contains(x, y)) {
                        // From x = 63 in the first tile, the step right to x = 64 lands here and
                        // waits for the next tile's turn.
                        std::vector<IPoint>& q = queues[std::size_t(tileOf(x, y))];
                        reserveQueue(q);
                        q.push_back({x, y});
                    }
                }
            }
            wave.swap(next);
            if (stepLimit > 0)
                ++stepCount;
        }
        // Stopped by the limit: the rest waits in the queue, already accepted.
        if (!wave.empty())
            queue = std::move(wave);
    }

    void takeWholeTile(int t)
    {
        // The verdict covers every sample, so the queued points have no further use.
        queues[std::size_t(t)].clear();
        if (stateUniformDecided(t))
            return;
        // fillTile swaps the tile: let go of it first when pinned.
        if (access.tileNum() == t)
            detach();
        if (!owner->acceptTile(t)) {
            map.fillTile(t, &rejectedValue);
            return;
        }
        map.fillTile(t, &acceptedValue);
        const IRect tr = clippedTile(t);
        // Uses the clipped tile, so tiles at the right and bottom edge do not push the bounds past
        // the map.
        owner->filledBounds |= tr;

        const int tx = t % map.tilesX();
        const int ty = t / map.tilesX();
        for (int k = 0; k < 4; ++k) {
            const int nx = tx + kDx[k];
            const int ny = ty + kDy[k];
            if (!grid.contains(nx, ny))
                continue;
            const int n = map.tileNumber(nx, ny);
            if (owner->isTileSolid(n) && stateUniformDecided(n))
                continue;
            // Edge samples outside the run rectangle are never tested.
            const IRect edge = IRect::intersected(
                IRect::intersected(tr.translated(kDx[k], kDy[k]), clippedTile(n)), run);
            // For a tile spanning x 0 to 64, the shift right gives 1 to 65; its overlap with the
            // neighbour at 64 to 128 is the column x = 64.
            if (edge.isEmpty())
                continue;
            std::vector<IPoint>& q = queues[std::size_t(n)];
            reserveQueue(q);
            for (int y = edge.top; y < edge.bottom; ++y)
                for (int x = edge.left; x < edge.right; ++x)
                    q.push_back({x, y});
        }
    }
};

cSeedWave::cSeedWave(DataChannel& stateMap) : d(std::make_unique<Impl>(this, stateMap)) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
cSeedWave::~cSeedWave() = default;

// Optional hook: propagate calls it once the seed is known to lie in the run, before the first
// sample is tested.
void cSeedWave::setSeed(const IPoint&) {}

// The three values must differ. Samples that hold anything but the unvisited value act as walls to
// the wave.
void cSeedWave::setStateValues(std::uint8_t unvisited, std::uint8_t accepted, std::uint8_t refused)
{
    d->unvisitedValue = unvisited;
    d->acceptedValue = accepted;
    d->rejectedValue = refused;
}

void cSeedWave::propagate(const IPoint& seed, int limit, const IRect& rect)
{
    Impl& s = *d;
    s.bounds = s.map.rect();
    s.grid = {0, 0, s.map.tilesX(), s.map.tilesY()};
    const IRect run = rect.isEmpty() ? s.bounds : IRect::intersected(rect, s.bounds);
    if (run.isEmpty())
        return;
    s.run = run;
    s.queues.assign(std::size_t(s.map.tileCount()), {});
    s.stepLimit = std::max(limit, 0);
    s.stepCount = limit >= 1 ? 0 : -1;
    if (!run.contains(seed.x, seed.y))
        return;

    const int seedTile = s.tileOf(seed.x, seed.y);
    std::vector<IPoint>& q = s.queues[std::size_t(seedTile)];
    reserveQueue(q);
    q.push_back(seed);
    filledBounds = {seed.x, seed.y, seed.x + 1, seed.y + 1};
    setSeed(seed);

    // The loop below looks only at neighbours of listed tiles, so the seed's tile is processed
    // first. A tile can come up again in later rounds when the wave re-enters it from another
    // side.
    s.processTile(seedTile);
    std::vector<int> tiles{seedTile};
    std::vector<int> next;
    const int tilesX = s.map.tilesX();
    while (!tiles.empty()) {
        next.clear();
        for (int t : tiles) {
            const int tx = t % tilesX;
            const int ty = t / tilesX;
            for (int k = 0; k < 4; ++k) {
                const int nx = tx + kDx[k];
                const int ny = ty + kDy[k];
                if (!s.grid.contains(nx, ny))
                    continue;
                const int n = s.map.tileNumber(nx, ny);
                if (s.queues[std::size_t(n)].empty() ||
                    IRect::intersected(s.clippedTile(n), run).isEmpty())
                    continue;
                s.processTile(n);
                next.push_back(n);
            }
        }
        tiles.swap(next);
    }

    // The clean-up may refill whole tiles, so the pinned one is let go first.
    s.detach();
    s.queues.clear();
    s.queues.shrink_to_fit();

    // Refused samples lie next to accepted ones: one tile round the bounds holds them all.
    IRect reset{(filledBounds.left >> kTileShift) * kTileSize - kTileSize,
                (filledBounds.top >> kTileShift) * kTileSize - kTileSize,
                ((filledBounds.right + kTileSize - 1) >> kTileShift) * kTileSize + kTileSize,
                ((filledBounds.bottom + kTileSize - 1) >> kTileShift) * kTileSize + kTileSize};
    // Filled x from 70 to 130 widens to 0 to 256: out to tile edges, then one tile more on each
    // side.
    reset = IRect::intersected(reset, s.bounds);
    TileValueReplacer(s.map, s.rejectedValue, s.unvisitedValue, reset);
}

// All the work happens in the constructor; the object keeps nothing.
TileValueReplacer::TileValueReplacer(DataChannel& channel, std::uint8_t from, std::uint8_t to,
                                     const IRect& rect0)
{
    const IRect rect = IRect::intersected(rect0, channel.rect());
    if (rect.isEmpty())
        return;
    DataChannel::TileReadWrite w;
    // Right and bottom are exclusive, hence the - 1: a right edge of 128 ends at tile column 1,
    // not 2.
    for (int ty = rect.top >> kTileShift; ty <= (rect.bottom - 1) >> kTileShift; ++ty) {
        for (int tx = rect.left >> kTileShift; tx <= (rect.right - 1) >> kTileShift; ++tx) {
            const int n = channel.tileNumber(tx, ty);
            const IRect tile = channel.tileRect(n);
            const IRect part = IRect::intersected(tile, rect);
            if (channel.isTileUniform(n)) {
                std::uint8_t v = 0;
                channel.getTileValue(n, &v);
                if (v != from)
                    continue;
                // Compared with the tile's part inside the map, so edge tiles qualify too.
                // Refilling keeps the tile uniform; a partly covered one is written sample by
                // sample below.
                if (part == IRect::intersected(tile, channel.rect())) {
                    w.release();
                    channel.fillTile(n, &to);
                    continue;
                }
            }
            if (w.channel() != &channel)
                w = DataChannel::TileReadWrite(&channel, n);
            else
                w.switchTo(n);
            std::uint8_t* data = w.data();
            for (int y = part.top; y < part.bottom; ++y) {
                // Shifted back by tile.left so that map x indexes the row directly: with tile.left
                // 64, x = 70 reaches the row's element 6.
                std::uint8_t* row = data + (y - tile.top) * kTileSize - tile.left;
                for (int x = part.left; x < part.right; ++x)
                    if (row[x] == from)
                        row[x] = to;
            }
        }
    }
}

} // namespace Orvik::DataStorage
