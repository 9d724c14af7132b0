#pragma once
// Scattered single-pixel access to one channel through six pinned tiles:
// the background estimate walks its wave locally, so looking up and pinning
// a tile per access would dominate. The last slot used is tried first;
// when all six hold other tiles, the slot after it is replaced.

#include "storage/DataChannel.h"
#include "storage/Geometry.h"

#include <array>
#include <cstdint>

namespace Orvik::ns_RefineEdge {

template <class Iterator, class Channel> class PixelCacheBase {
public:
    static constexpr int kSlots = 6;

    explicit PixelCacheBase(Channel* channel)
        : slots_{Iterator(channel), Iterator(channel), Iterator(channel), Iterator(channel), Iterator(channel),
                 Iterator(channel)},
          channel_(channel)
    {
    }
    PixelCacheBase(const PixelCacheBase&) = delete;
    PixelCacheBase& operator=(const PixelCacheBase&) = delete;

    int lastSlot() const { return last_; }
    const IRect& slotRect(int i) const { return rects_[std::size_t(i)]; }

protected:
    // The byte address of (x, y); (x, y) must lie inside the channel.
    auto* address(int x, int y)
    {
        if (last_ < 0 || !holds(last_, x, y)) {
            int found = -1;
            for (int i = 0; i < kSlots; ++i) {
                if (rects_[std::size_t(i)].isEmpty())
                    moveSlot(i, x, y);
                if (holds(i, x, y)) {
                    found = i;
                    break;
                }
            }
            if (found < 0) {
                found = (last_ + 1) % kSlots;
                moveSlot(found, x, y);
            }
            last_ = found;
        }
        const std::size_t index = std::size_t((y & 63) * 64 + (x & 63));
        return slots_[std::size_t(last_)].tile.data() + index * std::size_t(channel_->elementSize());
    }

private:
    bool holds(int i, int x, int y) const
    {
        const IRect& r = rects_[std::size_t(i)];
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    }
    void moveSlot(int i, int x, int y)
    {
        const int column = x >> 6;
        const int row = y >> 6;
        slots_[std::size_t(i)].moveTo(column, row);
        rects_[std::size_t(i)] = IRect(column * 64, row * 64, column * 64 + 64, row * 64 + 64);
    }

    std::array<Iterator, kSlots> slots_;
    std::array<IRect, kSlots> rects_{};
    Channel* channel_;
    int last_ = -1;
};

template <class T>
class PixelReadCache : public PixelCacheBase<DataStorage::TileIterator, const DataStorage::DataChannel> {
public:
    explicit PixelReadCache(const DataStorage::DataChannel& channel) : PixelCacheBase(&channel) {}
    const T* at(int x, int y) { return reinterpret_cast<const T*>(address(x, y)); }
};

// Writes go through the write form of the tile cursor, which un-shares a
// tile before its first write.
template <class T>
class PixelWriteCache : public PixelCacheBase<DataStorage::TileIteratorRW, DataStorage::DataChannel> {
public:
    explicit PixelWriteCache(DataStorage::DataChannel& channel) : PixelCacheBase(&channel) {}
    T* at(int x, int y) { return reinterpret_cast<T*>(address(x, y)); }
};

} // namespace Orvik::ns_RefineEdge
