#pragma once
// The tile walk of the adjustments that read several channels per pixel:
// rectangles in list order, each a progress phase and a tile stage, tiles
// in rows from the top, one step per tile, a stop after the tile when the
// record is cancelled. Private to the adjustment kinds.

#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"
#include "storage/PixelPlane.h"
#include "storage/ProgressData.h"
#include "storage/Region.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace Orvik::Document::TileWalk {

// One visited piece: tile number and the part of the tile inside the
// rectangle, in tile coordinates (x1, y1 exclusive).
struct Piece {
    int tile;
    int x0, y0, x1, y1;
};

// Walks region (clipped to bounds) calling visit(piece) per tile. Phase
// weights are the rectangles' shares of the area, or equal shares when
// byArea is false. Answers false when the record was cancelled.
template <class Visit>
bool walk(const DataStorage::Region& region, const Orvik::IRect& bounds, int tilesX,
          DataStorage::ProgressData* progress, bool byArea, Visit&& visit)
{
    using Orvik::IRect;
    std::vector<IRect> rects;
    double total = 0;
    for (const IRect& r : region.rects()) {
        const IRect c{std::max(r.left, bounds.left), std::max(r.top, bounds.top), std::min(r.right, bounds.right),
                      std::min(r.bottom, bounds.bottom)};
        if (c.left < c.right && c.top < c.bottom) {
            rects.push_back(c);
            total += double(c.right - c.left) * double(c.bottom - c.top);
        }
    }
    const bool report = progress && !progress->isFlat();
    for (const IRect& r : rects) {
        if (progress && progress->isCancelled())
            return false;
        if (report)
            progress->beginPhase(byArea ? double(r.right - r.left) * double(r.bottom - r.top) / total
                                        : 1.0 / double(rects.size()));
        DataStorage::ProgressData::pushTileStage(progress, r);
        bool cancelled = false;
        for (int ty = r.top >> 6; ty <= (r.bottom - 1) >> 6 && !cancelled; ++ty) {
            for (int tx = r.left >> 6; tx <= (r.right - 1) >> 6; ++tx) {
                const int ox = tx << 6, oy = ty << 6;
                const Piece p{ty * tilesX + tx, std::max(r.left, ox) - ox, std::max(r.top, oy) - oy,
                              std::min(r.right, ox + 64) - ox, std::min(r.bottom, oy + 64) - oy};
                if (progress)
                    progress->step();
                visit(p);
                if (progress && progress->isCancelled()) {
                    cancelled = true;
                    break;
                }
            }
        }
        DataStorage::ProgressData::popTileStage(progress);
        if (cancelled)
            return false;
    }
    return true;
}

// A NaN sample counts as 0 before any integer conversion or comparison.
inline float clean(float v)
{
    return v == v ? v : 0.f;
}
template <class T> inline float sample(T v)
{
    return float(v);
}
template <> inline float sample<float>(float v)
{
    return clean(v);
}

// The full-scale value of an element type.
template <class T> constexpr float fullScale()
{
    return sizeof(T) == 1 ? 255.f : sizeof(T) == 2 ? 65535.f : 1.f;
}

// Rounds half away from zero and clamps to the integer type's range; floats clamp to 0..1.
template <class T> inline T store(float v)
{
    if constexpr (sizeof(T) == 4) {
        return v < 0.f ? 0.f : v > 1.f ? 1.f : clean(v);
    } else {
        const float F = fullScale<T>();
        if (!(v > 0.f))
            return T(0);
        if (v >= F)
            return T(F);
        return T(int(v + 0.5f));
    }
}

// The channel of id in plane when it has the element type, else null.
inline const DataStorage::DataChannel* channelOfType(const DataStorage::PixelPlane& plane, int id, int type)
{
    const DataStorage::DataChannel* c = plane.getChannel(id);
    return c && c->type() == type && c->width() == plane.width() && c->height() == plane.height() ? c : nullptr;
}

// Copies the colour channels of set that both planes hold from source to
// destination over the region; nothing when the planes are one.
inline void passColour(const DataStorage::PixelPlane& source, DataStorage::PixelPlane& destination,
                       std::uint32_t set, const DataStorage::Region& region)
{
    if (&source == &destination || region.isEmpty())
        return;
    for (int id : DataStorage::ChannelSet(set & DataStorage::kColorGroupMask)) {
        const DataStorage::DataChannel* s = source.getChannel(id);
        if (s && destination.hasChannel(id))
            destination.getWritableChannel(id)->copyRects(*s, region.rects(), {0, 0});
    }
}

// Copies Alpha from source to destination over its region when the region
// names it and the planes differ.
inline void passAlpha(const DataStorage::PixelPlane& source, DataStorage::PixelPlane& destination,
                      const DataStorage::ChannelRegion& region)
{
    if (&source == &destination || !region.channels().contains(13))
        return;
    const DataStorage::DataChannel* s = source.getChannel(13);
    const DataStorage::Region& r = region.region(13);
    if (s && destination.hasChannel(13) && !r.isEmpty())
        destination.getWritableChannel(13)->copyRects(*s, r.rects(), {0, 0});
}

// Readers on ids of source and writers on ids of destination, all of the
// element type and the same size; ok is false, holding none, when any is missing.
struct Access {
    std::vector<DataStorage::DataChannel::TileReadOnly> in;
    std::vector<DataStorage::DataChannel::TileReadWrite> out;
    bool ok = false;

    Access(const DataStorage::PixelPlane& source, DataStorage::PixelPlane& destination, std::initializer_list<int> read,
           std::initializer_list<int> write, int type)
    {
        for (int id : read)
            if (!channelOfType(source, id, type) || source.width() != destination.width() || source.height() != destination.height())
                return;
        for (int id : write)
            if (!channelOfType(destination, id, type))
                return;
        for (int id : read)
            in.emplace_back(source.getChannel(id), -1);
        for (int id : write)
            out.emplace_back(destination.getWritableChannel(id), -1);
        ok = true;
    }
    template <class T> const T* src(std::size_t i) const { return in[i].template dataAs<T>(); }
    template <class T> T* dst(std::size_t i) const { return out[i].template dataAs<T>(); }
    void moveTo(int tile)
    {
        for (auto& r : in)
            r.switchTo(tile);
        for (auto& w : out)
            w.switchTo(tile);
    }
};

} // namespace Orvik::Document::TileWalk
