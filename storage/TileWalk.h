#pragma once
// Drives a per-pixel kernel over the rectangles of a region, one 64x64 tile
// at a time: one reader per input channel on the source plane, one writer
// per output channel on the destination plane (reader i and writer i serve
// the i-th id), one progress step per tile and a cancel test after each.
//
// A kernel derives from TileWalk<Kernel> and supplies
//     void processPixel(int index);   // index = (y % 64) * 64 + x % 64
// and may hide processRun(first, count) with a faster loop. It reads the
// current tile's elements through in<T>(i) and writes through out<T>(i).
// The call is resolved at compile time: one walk instance per kernel.

#include "storage/DataChannel.h"
#include "storage/Geometry.h"
#include "storage/ProgressData.h"
#include "storage/Region.h"

#include <cstdint>
#include <vector>

namespace Orvik::DataStorage {

class PixelPlane;

// The walk state every kernel starts with.
class TileWalkState {
public:
    static constexpr int kMaxChannels = 8;

    // For each id in ascending order: a reader on source's channel and a
    // writer on destination's writable channel. An id either plane lacks,
    // or more than kMaxChannels ids, throw std::invalid_argument.
    TileWalkState(const PixelPlane& source, PixelPlane& destination, const std::vector<int>& ids);
    TileWalkState(const TileWalkState&) = delete;
    TileWalkState& operator=(const TileWalkState&) = delete;

    int channelCount() const { return int(readers.size()); }

    std::uint32_t tileX = 0, tileY = 0;
    IRect rect;
    std::uint32_t firstColumn = 0, firstRow = 0, endColumn = 0, endRow = 0;
    ProgressData* progress = nullptr;
    std::vector<TileIterator> readers;
    std::vector<TileIteratorRW> writers;

protected:
    // Moves every accessor to tile (column, row) and caches its elements.
    void moveTo(std::uint32_t column, std::uint32_t row);
    // Where pixels can be visited: the channels' common extent.
    IRect bounds_;
    const void* in_[kMaxChannels] = {};
    void* out_[kMaxChannels] = {};
};

template <class Kernel> class TileWalk : public TileWalkState {
public:
    using TileWalkState::TileWalkState;

    template <class T> const T* in(int i) const { return static_cast<const T*>(in_[i]); }
    template <class T> T* out(int i) const { return static_cast<T*>(out_[i]); }

    void processRun(int first, int count)
    {
        Kernel& k = static_cast<Kernel&>(*this);
        for (int i = first, end = first + count; i < end; ++i)
            k.processPixel(i);
    }

    void processRegion(const Region& region, ProgressData* progress)
    {
        processRects(region.rects(), progress);
    }

    // As processRegion over a plain list (empty rectangles allowed: each
    // still counts one tile and touches nothing).
    void processRects(const std::vector<IRect>& rects, ProgressData* progress)
    {
        const ProgressStageGuard stage = ProgressData::scopedStage(progress);
        double total = 0;
        for (const IRect& r : rects)
            total += r.isEmpty() ? 0.0 : double(r.width()) * double(r.height());
        for (const IRect& r : rects) {
            if (progress && progress->isCancelled())
                break;
            // A region of no area has no share to hand out.
            if (progress && !progress->isFlat() && total > 0)
                progress->beginPhase((r.isEmpty() ? 0.0 : double(r.width()) * double(r.height())) / total);
            setRect(r);
            this->progress = progress;
            ProgressData::pushTileStage(progress, int(firstColumn * 64), int(firstRow * 64),
                                        int(endColumn * 64), int(endRow * 64));
            processRect(rect);
            if (progress)
                progress->popStage();
        }
    }

    // Walks the tiles of the current rectangle; stops after a tile when the
    // job is cancelled.
    void processRect(const IRect& r)
    {
        Kernel& k = static_cast<Kernel&>(*this);
        const IRect clip = r.intersected(bounds_);
        for (std::uint32_t row = firstRow; row < endRow; ++row) {
            for (std::uint32_t column = firstColumn; column < endColumn; ++column) {
                const IRect piece =
                    IRect{int(column * 64), int(row * 64), int(column * 64 + 64), int(row * 64 + 64)}
                        .intersected(clip);
                if (progress)
                    progress->step();
                if (!piece.isEmpty()) {
                    tileX = column;
                    tileY = row;
                    moveTo(column, row);
                    const int w = piece.width();
                    if (w == 64) {
                        const int first = (piece.top & 63) * 64;
                        k.processRun(first, ((piece.bottom - 1) & 63) * 64 + 64 - first);
                    } else {
                        for (int y = piece.top; y < piece.bottom; ++y)
                            k.processRun((y & 63) * 64 + (piece.left & 63), w);
                    }
                }
                if (progress && progress->isCancelled())
                    return;
            }
        }
    }

private:
    void setRect(const IRect& r)
    {
        rect = r;
        // Unsigned division as the tile grid counts; every rectangle spans
        // at least one tile.
        const auto tile = [](int v) { return std::uint32_t(v < 0 ? 0 : v) / 64u; };
        const auto tileEnd = [](int v) { return (std::uint32_t(v < 0 ? 0 : v) + 63u) / 64u; };
        firstColumn = tile(r.left);
        firstRow = tile(r.top);
        endColumn = tileEnd(r.right);
        endRow = tileEnd(r.bottom);
        if (endColumn <= firstColumn)
            endColumn = firstColumn + 1;
        if (endRow <= firstRow)
            endRow = firstRow + 1;
    }
};

} // namespace Orvik::DataStorage
