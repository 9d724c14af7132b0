#pragma once
// One channel of one element type, stored as a grid of shared 64x64 tiles.
//
// Copying a channel shares every tile; a tile is copied only when a write
// accessor attaches to it while shared. Tiles whose elements are all equal
// collapse into the tile cache's one tile of that value. Uniformity is found
// lazily: writers probe and mark candidates, the next reader settles them.
// All tile data is reached through TileReadOnly and TileReadWrite, which pin
// the tile while attached.

#include "storage/ElementTypes.h"
#include "storage/Geometry.h"
#include "storage/RefCounted.h"
#include "storage/SpinLock.h"
#include "storage/Tile.h"

#include <cstdint>
#include <vector>

namespace Orvik::DataStorage {

class ProgressData;
class Region;
struct OutlineSegment;

class DataChannel : public RefCounted<MultiThreadedLocks>, public Tagged {
public:
    class TileReadOnly;
    class TileReadWrite;
    // How channels travel as values (metadata holds them under this name).
    using shared_ptr_t = SharedPtr<DataChannel>;

    DataChannel();
    // All zero, sharing the cached zero tile. Type 0 throws std::runtime_error.
    DataChannel(ISize size, int type);
    DataChannel(const DataChannel& o);
    // Converts every tile to type; type 0 or an impossible pair throws.
    DataChannel(const DataChannel& o, int type);
    DataChannel(DataChannel&& o) noexcept;
    ~DataChannel() override;
    DataChannel& operator=(const DataChannel& o);
    DataChannel& operator=(DataChannel&& o) noexcept;
    // Exchanges content; tags and reference counts stay.
    void swap(DataChannel& o) noexcept;

    int type() const { return type_; }
    int elementSize() const { return elementSize_; }
    int width() const { return width_; }
    int height() const { return height_; }
    ISize size() const { return {width_, height_}; }
    IRect rect() const { return {0, 0, width_, height_}; }
    int tilesX() const { return tilesX_; }
    int tilesY() const { return tilesY_; }
    int tileCount() const { return int(tiles_.size()); }
    int tileNumber(int column, int row) const { return row * tilesX_ + column; }
    // The rectangle of tile n: whole 64x64, not clipped to the channel.
    IRect tileRect(int n) const;
    // The tile record in slot n (identity only: not held, not pinned).
    const Tile* tileRecord(int n) const;

    void resize(ISize size, bool keepContent);

    // value points at one element; null means all zero bytes.
    void fillRect(const IRect& rect, const void* value);
    // Fills with the type's maximum; opaque types throw std::logic_error.
    void fillRectMax(const IRect& rect);
    void fillTile(int tileNum, const void* value);
    void shareTile(int tileNum, const DataChannel& src, int srcTileNum);
    void getTileValue(int tileNum, void* out) const;
    bool isTileUniform(int tileNum) const;
    // True when every element of rect (clipped) is equal; out gets the value.
    bool isUniform(const IRect& rect, void* out) const;
    bool isUniform(void* out) const { return isUniform(rect(), out); }

    // Copies srcRect of src to dstPoint here, converting element types.
    // Clipped on both sides; src may be this channel, rectangles may overlap.
    void copyRect(const DataChannel& src, const IRect& srcRect, const IPoint& dstPoint);
    void copyRects(const DataChannel& src, const std::vector<IRect>& rects, const IPoint& offset);

    // The tight box of the non-zero elements of rect (clipped to the
    // channel); empty when there are none. Float NaN counts as non-zero,
    // -0.0 as zero; opaque elements are non-zero when any byte is.
    static IRect dataBounds(const DataChannel& channel, const IRect& rect);

    // The boundary between 8-bit samples above threshold and the others
    // within rect (clipped to the channel), as segments in scan order
    // (storage/Outline.h). Samples just outside rect are read, so its
    // border shows edges only where the channel changes. Other element
    // types throw std::invalid_argument.
    void traceOutline(const IRect& rect, int threshold, std::vector<OutlineSegment>& segments) const;

    // Adds to region the tiles in which a and b hold different tile records.
    static void addDifferences(const DataChannel& a, const DataChannel& b, Region& region);

    // Scaling of srcRect of src into dstRect here (ChannelResample.cpp).
    // Both channels of one numeric type; false when the types do not allow
    // it or the progress record was cancelled (tiles done stay written).
    bool resampleNearest(const DataChannel& src, const IRect& dstRect, const IRect& srcRect,
                         ProgressData* progress = nullptr);
    bool resampleBilinear(const DataChannel& src, const IRect& dstRect, const IRect& srcRect,
                          ProgressData* progress = nullptr);
    bool resampleBicubic(const DataChannel& src, const IRect& dstRect, const IRect& srcRect,
                         ProgressData* progress = nullptr);
    // Block means when shrinking by whole factors; nearest when enlarging.
    bool reduceAverage(const DataChannel& src, const IRect& dstRect, const IRect& srcRect,
                       ProgressData* progress = nullptr);

    // Half-size copy of srcRect (left and top even) into dstRect, which
    // must be (l / 2, t / 2, (r + 1) / 2, (b + 1) / 2) (ChannelHalve.cpp).
    bool halveAverage(const DataChannel& src, const IRect& dstRect, const IRect& srcRect,
                      ProgressData* progress = nullptr);
    bool halveSample(const DataChannel& src, const IRect& dstRect, const IRect& srcRect,
                     ProgressData* progress = nullptr);

private:
    friend class TileReadOnly;
    friend class TileReadWrite;

    void init(ISize size, int type);
    // Slot counts taken and dropped a run of equal slots at a time.
    void copyTilesLocked(const DataChannel& o);
    void releaseTiles() noexcept;
    // Settles a candidate and folds it into the cache; channel lock held.
    void lazyFoldLocked(int tileNum) const;
    static void prefetchRecords(const DataChannel& channel, int first, int count);
    void copyPiece(const DataChannel& src, int dstTile, const IRect& piece, int dx, int dy);
    // Whether both slots hold one tile object or uniform tiles of one value.
    // The value of a uniform tile, read under one lock; false when not uniform.
    bool uniformTileValue(int tileNum, void* out) const;
    bool holdsSameTile(int tileNum, const DataChannel& src, int srcTileNum) const;

    int type_ = -1;
    int elementSize_ = 1;
    int width_ = 0;
    int height_ = 0;
    int tilesX_ = 0;
    int tilesY_ = 0;
    mutable std::vector<TileRef> tiles_;
    mutable SpinLock lock_;
};

// Reads one tile; holds a read pin while attached.
class DataChannel::TileReadOnly {
public:
    TileReadOnly() = default;
    // tileNum outside the grid (-1 included) leaves it detached on channel.
    TileReadOnly(const DataChannel* channel, int tileNum);
    TileReadOnly(const TileReadOnly& o);
    TileReadOnly& operator=(const TileReadOnly& o);
    ~TileReadOnly();

    void switchTo(int tileNum);
    // Exchanges what the two hold, pins and all, with no pin taken or dropped.
    void swap(TileReadOnly& o) noexcept
    {
        std::swap(channel_, o.channel_);
        std::swap(tileNum_, o.tileNum_);
        std::swap(data_, o.data_);
        std::swap(tile_, o.tile_);
    }
    // Attaches run[k] to tile first + k of channel, k < count, under one
    // hold of the channel's lock: bulk transfers take a row of tiles at once
    // rather than the lock per tile. Each accessor lets go of its tile first.
    static void attachRun(TileReadOnly* run, const DataChannel* channel, int first, int count);
    // attachRun over rows runs of columns tiles, one tile row apart, all
    // under one hold: run[r * columns + c] takes tile first + r * tilesX() + c.
    static void attachBlock(TileReadOnly* run, const DataChannel* channel, int first, int columns, int rows);
    // Detaches run[0] to run[count - 1] (each then at tile number -1), their
    // records fetched together first: one unpin after another would wait
    // on memory for each.
    static void releaseRun(TileReadOnly* run, int count);
    bool isAttached() const { return data_ != nullptr; }
    const DataChannel* channel() const { return channel_; }
    int tileNum() const { return tileNum_; }
    const std::uint8_t* data() const { return data_; }
    template <class T> const T* dataAs() const { return reinterpret_cast<const T*>(data_); }
    const Tile* tile() const { return tile_; }
    // The tile's value (meaningful when uniform).
    void value(void* out) const;
    bool isUniform() const { return tile_ && tile_->state() == Tile::Uniform; }

private:
    void attach(int tileNum);
    void attachLocked(int tileNum);
    void detach();

    const DataChannel* channel_ = nullptr;
    int tileNum_ = -1;
    const std::uint8_t* data_ = nullptr;
    Tile* tile_ = nullptr;
};

// Writes one tile: un-shares it on attach; on release the last writer
// probes for uniformity (verifyOnRelease 1: full test and fold).
class DataChannel::TileReadWrite {
public:
    TileReadWrite() = default;
    TileReadWrite(DataChannel* channel, int tileNum, int verifyOnRelease = 0);
    TileReadWrite(const TileReadWrite& o);
    TileReadWrite& operator=(const TileReadWrite& o);
    ~TileReadWrite();

    void switchTo(int tileNum);
    // As TileReadOnly::attachRun; shared tiles are copied as attach does,
    // outside the lock. overwrite: the caller writes every element of every
    // tile, so a shared tile's replacement starts uninitialised.
    static void attachRun(TileReadWrite* run, DataChannel* channel, int first, int count,
                          bool overwrite = false);
    // Lets go of the tile now (as the destructor would); the accessor is then
    // detached at tile number -1.
    void release();
    // release() over run[0] to run[count - 1], the records and the lines the
    // uniformity probe reads fetched together first.
    static void releaseRun(TileReadWrite* run, int count);
    bool isAttached() const { return data_ != nullptr; }
    DataChannel* channel() const { return channel_; }
    int tileNum() const { return tileNum_; }
    std::uint8_t* data() const { return data_; }
    template <class T> T* dataAs() const { return reinterpret_cast<T*>(data_); }
    const Tile* tile() const { return tile_; }
    int verifyOnRelease() const { return verifyOnRelease_; }

private:
    void attach(int tileNum);
    // Channel lock held; a shared tile being copied stays alive in hold.
    void attachLocked(int tileNum, TileRef& hold);
    static void attachRunOverwriting(TileReadWrite* run, DataChannel* channel, int first, int count);

    DataChannel* channel_ = nullptr;
    int tileNum_ = -1;
    std::uint8_t* data_ = nullptr;
    Tile* tile_ = nullptr;
    int verifyOnRelease_ = 0;
};

// An accessor that walks a channel tile by tile; user is the caller's own field.
template <class Access, class Channel> class TileIteratorT {
public:
    explicit TileIteratorT(Channel* channel) : tile(channel, -1), channel_(channel) {}
    void moveTo(int column, int row) { tile.switchTo(row * channel_->tilesX() + column); }
    void reset(Channel* channel)
    {
        tile = Access(channel, -1);
        channel_ = channel;
    }

    void* user = nullptr;
    Access tile;

private:
    Channel* channel_;
};
using TileIterator = TileIteratorT<DataChannel::TileReadOnly, const DataChannel>;
using TileIteratorRW = TileIteratorT<DataChannel::TileReadWrite, DataChannel>;

// A tile and its four edge neighbours, for operations that read across tile borders.
class TileNeighbourhood {
public:
    explicit TileNeighbourhood(const DataChannel* channel);
    void moveTo(int column, int row);

    DataChannel::TileReadOnly centre, above, left, right, below;
    int column = -1;
    int row = -1;

private:
    const DataChannel* channel_;
};

} // namespace Orvik::DataStorage
