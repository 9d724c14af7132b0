/*
 * Stores a channel as a grid of reference-counted tiles that channels share until one of them is
 * written. Copies, resizes and whole-tile transfers only pass references around, while partial
 * writes go through a TileReadWrite accessor on a single tile. The grid is guarded by lock_, and
 * methods whose names end in Locked expect the caller to hold it. Tiles flagged as candidates are
 * tested when they are next looked at and, if they hold one value, folded into a shared uniform
 * tile, so several const methods may replace entries of the grid.
 */
#include "storage/DataChannel.h"

#include "storage/ElementConvert.h"
#include "storage/FillElements.h"
#include "storage/Region.h"
#include "storage/StorageLog.h"
#include "storage/TileCache.h"

#include <cstring>
#include <stdexcept>

namespace Orvik::DataStorage {

namespace {

constexpr int kMaxElementBytes = 256;

// Rounds up: 64 elements need one tile of 64, 65 need two, and 0 needs none.
int tilesFor(int n)
{
    return (n + kTileSize - 1) >> kTileShift;
}

// Byte offset within a tile. The masks drop the tile part of the coordinates, so channel positions
// can be passed directly.
std::size_t elementOffset(int x, int y, int elementSize)
{
    return (std::size_t(y & (kTileSize - 1)) * kTileSize + std::size_t(x & (kTileSize - 1))) *
           std::size_t(elementSize);
}

// Inclusive tile index range covered by [a, b).
inline int firstTile(int a)
{
    return a >> kTileShift;
}
inline int lastTile(int b)
{
    return (b - 1) >> kTileShift;
}

} // namespace

DataChannel::DataChannel()
{
    init({0, 0}, kTypeUInt8);
}

DataChannel::DataChannel(ISize size, int type)
{
    if (type == 0)
        throw std::runtime_error("DataChannel with element size = 0");
    init(size, type);
}

// Sets up a grid in which every slot refers to one shared tile, so a new channel of any size needs
// no element storage of its own.
void DataChannel::init(ISize size, int type)
{
    type_ = type;
    elementSize_ = DataStorage::elementSize(type);
    // The limit keeps any element within the kMaxElementBytes stack buffers used by the methods
    // below.
    if (elementSize_ > 255 || elementSize_ <= 0)
        throw std::runtime_error("DataChannel with unsupported element size");
    // Negative sizes count as 0.
    width_ = std::max(size.width, 0);
    height_ = std::max(size.height, 0);
    tilesX_ = tilesFor(width_);
    tilesY_ = tilesFor(height_);
    if (std::int64_t(tilesX_) * tilesY_ > (std::int64_t(1) << 30))
        throw std::runtime_error("DataChannel too large");
    // If one side is 0 the other is cleared too, so an empty channel has a 0 by 0 grid although
    // width_ or height_ may be positive.
    if (tilesX_ == 0 || tilesY_ == 0) {
        tilesX_ = tilesY_ = 0;
        return;
    }
    TileRef zero;
    TileCache::instance().uniformTile(zero, elementSize_, nullptr);
    const std::size_t count = std::size_t(tilesX_) * std::size_t(tilesY_);
    // One count for all the slots: a channel per layer and level is made
    // and dropped often, and each count is two atomic operations.
    tiles_.resize(count);
    // The owners are counted before the slots adopt the pointer, since adopt is given a reference
    // that is already counted. The one held by zero itself goes when it leaves scope.
    zero->addOwners(int(count));
    for (TileRef& slot : tiles_)
        slot.adopt(zero.get());
}

void DataChannel::releaseTiles() noexcept
{
    // The records lie apart and each count change waits for its line: ask
    // for the lines a few tiles ahead.
    constexpr std::size_t kAhead = 8;
    for (std::size_t k = 0; k < kAhead && k < tiles_.size(); ++k)
        __builtin_prefetch(tiles_[k].get(), 1);
    std::size_t i = 0;
    while (i < tiles_.size()) {
        if (i + kAhead < tiles_.size())
            __builtin_prefetch(tiles_[i + kAhead].get(), 1);
        // give() empties the slot and leaves its count to be settled here. Equal neighbours are
        // settled together: tiles A, A, A, B take two count changes, of 3 and of 1.
        Tile* t = tiles_[i].give();
        std::size_t j = i + 1;
        while (j < tiles_.size() && tiles_[j].get() == t) {
            tiles_[j].give();
            ++j;
        }
        if (t)
            t->releaseOwners(int(j - i));
        i = j;
    }
    tiles_.clear();
}

// The caller holds o.lock_, and this channel must have no tiles to lose. Runs of the same tile are
// counted in one step, as in releaseTiles.
void DataChannel::copyTilesLocked(const DataChannel& o)
{
    tiles_.resize(o.tiles_.size());
    std::size_t i = 0;
    while (i < o.tiles_.size()) {
        // Folding comes before the pointer is read, because it may put another tile into the slot.
        o.lazyFoldLocked(int(i));
        Tile* t = o.tiles_[i].get();
        std::size_t j = i + 1;
        for (; j < o.tiles_.size(); ++j) {
            o.lazyFoldLocked(int(j));
            if (o.tiles_[j].get() != t)
                break;
        }
        if (t) {
            t->addOwners(int(j - i));
            for (std::size_t k = i; k < j; ++k)
                tiles_[k].adopt(t);
        }
        i = j;
    }
}

DataChannel::DataChannel(const DataChannel& o)
    : RefCounted(o), Tagged(o), type_(o.type_), elementSize_(o.elementSize_), width_(o.width_),
      height_(o.height_), tilesX_(o.tilesX_), tilesY_(o.tilesY_)
{
    // Only the source is locked; the object under construction is not yet known to anyone else.
    SpinLockGuard g(o.lock_);
    copyTilesLocked(o);
}

// Builds a converted channel. The delegated constructor has finished by the time this body runs,
// so the destructor releases the tiles if something below throws.
DataChannel::DataChannel(const DataChannel& o, int type) : DataChannel(o)
{
    if (type == 0)
        throw std::runtime_error("DataChannel with element size = 0");
    if (type == o.type_)
        return;
    // A call for 0 elements only asks whether this pair of types can be converted.
    if (!convertElements(nullptr, nullptr, type, o.type_, 0))
        throw std::logic_error("DataChannel: element types cannot be converted");
    // The shared copy above is the source: it cannot change under us.
    DataChannel src;
    swap(src);
    type_ = type;
    elementSize_ = DataStorage::elementSize(type);
    width_ = src.width_;
    height_ = src.height_;
    tilesX_ = src.tilesX_;
    tilesY_ = src.tilesY_;
    tiles_.resize(src.tiles_.size());
    std::uint8_t value[kMaxElementBytes];
    std::uint8_t converted[kMaxElementBytes];
    for (std::size_t j = 0; j < src.tiles_.size(); ++j) {
        Tile* st = src.tiles_[j].get();
        // A uniform tile needs one element converted and stays uniform in the new type.
        if (st->state() == Tile::Uniform) {
            st->getValue(value);
            convertElements(converted, value, type_, src.type_, 1);
            TileCache::instance().uniformTile(tiles_[j], elementSize_, converted);
            continue;
        }
        tiles_[j] = makeTile(elementSize_);
        // Through a writer, so a tile that converts to one value is flagged as a candidate.
        TileReadWrite w(this, int(j), 0);
        convertElements(w.data(), st->data(), type_, src.type_, kTileElements);
    }
}

DataChannel::DataChannel(DataChannel&& o) noexcept : DataChannel()
{
    swap(o);
}

DataChannel::~DataChannel()
{
    releaseTiles();
}

// The copy is complete before anything here changes, so a failure leaves this channel as it was.
// The old tiles go with the local copy, after swap has dropped its locks.
DataChannel& DataChannel::operator=(const DataChannel& o)
{
    if (this != &o) {
        DataChannel copy(o);
        swap(copy);
    }
    return *this;
}

// The old content is not released here; it moves into o and lives as long as o does.
DataChannel& DataChannel::operator=(DataChannel&& o) noexcept
{
    swap(o);
    return *this;
}

// Exchanges the type, the size and the grid. The RefCounted and Tagged parts stay with their
// objects, so resize keeps them too.
void DataChannel::swap(DataChannel& o) noexcept
{
    if (this == &o)
        return;
    SpinLockPairGuard g(lock_, o.lock_);
    std::swap(type_, o.type_);
    std::swap(elementSize_, o.elementSize_);
    std::swap(width_, o.width_);
    std::swap(height_, o.height_);
    std::swap(tilesX_, o.tilesX_);
    std::swap(tilesY_, o.tilesY_);
    tiles_.swap(o.tiles_);
}

// Tiles are numbered row by row: with 3 columns, tile 5 is column 2 of row 1, {128, 64, 192, 128}.
// The rectangle is not cut to the channel, so callers clip edge tiles themselves. The grid must
// not be empty.
IRect DataChannel::tileRect(int n) const
{
    const int c = n % tilesX_;
    const int r = n / tilesX_;
    return {c * kTileSize, r * kTileSize, c * kTileSize + kTileSize, r * kTileSize + kTileSize};
}

// The lock covers only the lookup, and the pointer returned is no counted reference: it lasts only
// as long as something else owns the tile.
const Tile* DataChannel::tileRecord(int n) const
{
    SpinLockGuard g(lock_);
    return n >= 0 && n < int(tiles_.size()) ? tiles_[std::size_t(n)].get() : nullptr;
}

// The caller holds lock_, and n must be in range. A pointer read from the slot before this call
// may be out of date after it.
void DataChannel::lazyFoldLocked(int n) const
{
    TileRef& slot = tiles_[std::size_t(n)];
    // Most tiles are settled: no call for them (runs attach hundreds).
    if (slot->state() == Tile::Candidate && slot->testCandidate() == Tile::JustUniform)
        TileCache::instance().shareUniform(slot, elementSize_);
}

// Keeps the tiles at the same column and row and shares them whole, so no element is copied.
// Shrinking from 100 to 70 columns keeps tile 1 with its old elements beyond column 69; readers
// must clip to the channel.
void DataChannel::resize(ISize size, bool keepContent)
{
    DataChannel fresh(size, type_);
    if (keepContent) {
        SpinLockGuard g(lock_);
        const int cols = std::min(tilesX_, fresh.tilesX_);
        const int rows = std::min(tilesY_, fresh.tilesY_);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                lazyFoldLocked(tileNumber(c, r));
                fresh.tiles_[std::size_t(fresh.tileNumber(c, r))] = tiles_[std::size_t(tileNumber(c, r))];
            }
    }
    // swap locks this channel itself, so the guard above has to be gone by now.
    swap(fresh);
}

void DataChannel::fillTile(int n, const void* value)
{
    if (n < 0 || n >= tileCount())
        return;
    TileRef uniform;
    // Fetched before the lock is taken, so the cache does its work outside the spin lock.
    TileCache::instance().uniformTile(uniform, elementSize_, value);
    SpinLockGuard g(lock_);
    tiles_[std::size_t(n)].swap(uniform);
    // uniform now holds the old tile and releases it after the lock
}

void DataChannel::shareTile(int n, const DataChannel& src, int sn)
{
    // Declared before the guard and so destroyed after it: if this was the last reference, the
    // tile is freed with both locks released.
    TileRef old;
    SpinLockPairGuard g(lock_, src.lock_);
    // Checked under both locks: a concurrent swap may change either grid.
    if (n < 0 || n >= int(tiles_.size()) || sn < 0 || sn >= int(src.tiles_.size()) ||
        src.elementSize_ != elementSize_)
        return;
    // Folds first, so that the destination gets the shared uniform tile rather than a candidate.
    src.lazyFoldLocked(sn);
    if (tiles_[std::size_t(n)] == src.tiles_[std::size_t(sn)])
        return;
    old = tiles_[std::size_t(n)];
    tiles_[std::size_t(n)] = src.tiles_[std::size_t(sn)];
}

// True only when equality is cheap to prove: the same tile, or two uniform tiles with equal bytes.
// Two written tiles with the same content answer false, so false does not mean that they differ.
bool DataChannel::holdsSameTile(int n, const DataChannel& src, int sn) const
{
    if (&src == this || src.type_ != type_)
        return false;
    SpinLockPairGuard g(lock_, src.lock_);
    if (n < 0 || n >= int(tiles_.size()) || sn < 0 || sn >= int(src.tiles_.size()))
        return false;
    lazyFoldLocked(n);
    src.lazyFoldLocked(sn);
    const Tile* a = tiles_[std::size_t(n)].get();
    const Tile* b = src.tiles_[std::size_t(sn)].get();
    if (a == b)
        return true;
    if (a->state() != Tile::Uniform || b->state() != Tile::Uniform)
        return false;
    std::uint8_t x[kMaxElementBytes];
    std::uint8_t y[kMaxElementBytes];
    a->getValue(x);
    b->getValue(y);
    return std::memcmp(x, y, std::size_t(elementSize_)) == 0;
}

void DataChannel::getTileValue(int n, void* out) const
{
    if (n < 0 || n >= tileCount())
        return;
    SpinLockGuard g(lock_);
    lazyFoldLocked(n);
    tiles_[std::size_t(n)]->getValue(out);
}

// State and value are read under one lock, so they belong together. out is written only when the
// result is true.
bool DataChannel::uniformTileValue(int n, void* out) const
{
    if (n < 0 || n >= tileCount())
        return false;
    SpinLockGuard g(lock_);
    lazyFoldLocked(n);
    const Tile* t = tiles_[std::size_t(n)].get();
    if (t->state() != Tile::Uniform)
        return false;
    t->getValue(out);
    return true;
}

bool DataChannel::isTileUniform(int n) const
{
    if (n < 0 || n >= tileCount())
        return false;
    SpinLockGuard g(lock_);
    lazyFoldLocked(n);
    return tiles_[std::size_t(n)]->state() == Tile::Uniform;
}

// A null value fills with zero bytes. Fully covered tiles are replaced by a shared uniform tile,
// and only partly covered ones are written element by element.
void DataChannel::fillRect(const IRect& rect0, const void* value)
{
    std::uint8_t zero[kMaxElementBytes] = {};
    if (!value)
        value = zero;
    const IRect rect = IRect::intersected(rect0, this->rect());
    if (rect.isEmpty())
        return;
    // Lets edge tiles count as fully covered. In a channel 100 wide, a rect that reaches column
    // 100 covers tile 1 with its extent 64 to 100, although the tile itself ends at 128.
    const int extentRight = rect.right >= width_ ? width_ : INT32_MAX;
    const int extentBottom = rect.bottom >= height_ ? height_ : INT32_MAX;
    std::uint8_t current[kMaxElementBytes];
    for (int r = firstTile(rect.top); r <= lastTile(rect.bottom); ++r)
        for (int c = firstTile(rect.left); c <= lastTile(rect.right); ++c) {
            const int n = tileNumber(c, r);
            // Skipping a tile that already has the value avoids opening a writer on a shared tile
            // for nothing.
            if (uniformTileValue(n, current)) {
                if (std::memcmp(current, value, std::size_t(elementSize_)) == 0)
                    continue;
            }
            IRect extent = tileRect(n);
            extent.right = std::min(extent.right, extentRight);
            extent.bottom = std::min(extent.bottom, extentBottom);
            if (rect.contains(extent)) {
                fillTile(n, value);
                continue;
            }
            const IRect part = IRect::intersected(extent, rect);
            TileReadWrite w(this, n, 0);
            fillElements(w.data() + elementOffset(part.left, part.top, elementSize_), value, elementSize_,
                         part.width(), part.height(), std::ptrdiff_t(kTileSize) * elementSize_);
        }
}

void DataChannel::fillRectMax(const IRect& rect)
{
    switch (type_) {
    case kTypeUInt8: {
        const std::uint8_t v = 255;
        fillRect(rect, &v);
        return;
    }
    case kTypeUInt16: {
        const std::uint16_t v = 65535;
        fillRect(rect, &v);
        return;
    }
    case kTypeFloat: {
        const float v = 1.0f;
        fillRect(rect, &v);
        return;
    }
    case kTypeDouble: {
        const double v = 1.0;
        fillRect(rect, &v);
        return;
    }
    default:
        throw std::logic_error("fillRectMax() for user channel type called");
    }
}

namespace {

// Compares bits, not numbers: for floats, 0.0 and -0.0 differ, while a NaN equals another with the
// same bits.
bool equalElement(const std::uint8_t* a, const std::uint8_t* b, int es)
{
    switch (es) {
    case 1:
        return *a == *b;
    case 2: {
        std::uint16_t x, y;
        std::memcpy(&x, a, 2);
        std::memcpy(&y, b, 2);
        return x == y;
    }
    case 4: {
        std::uint32_t x, y;
        std::memcpy(&x, a, 4);
        std::memcpy(&y, b, 4);
        return x == y;
    }
    default:
        return std::memcmp(a, b, std::size_t(es)) == 0;
    }
}

} // namespace

// The first element met becomes the reference for all the others. A rect that misses the channel
// gives true and leaves out untouched, so callers that need the value must check for that.
bool DataChannel::isUniform(const IRect& rect0, void* out) const
{
    const IRect rect = IRect::intersected(rect0, this->rect());
    std::uint8_t reference[kMaxElementBytes];
    std::uint8_t value[kMaxElementBytes];
    bool haveReference = false;
    const std::size_t es = std::size_t(elementSize_);
    if (!rect.isEmpty()) {
        for (int r = firstTile(rect.top); r <= lastTile(rect.bottom); ++r)
            for (int c = firstTile(rect.left); c <= lastTile(rect.right); ++c) {
                const int n = tileNumber(c, r);
                if (uniformTileValue(n, value)) {
                    if (!haveReference) {
                        std::memcpy(reference, value, es);
                        haveReference = true;
                    } else if (std::memcmp(reference, value, es) != 0) {
                        return false;
                    }
                    continue;
                }
                const IRect whole = tileRect(n);
                const IRect extent = IRect::intersected(whole, this->rect());
                // A written whole tile is known to differ somewhere. An edge
                // tile (one kept by resize, say) may differ only outside the
                // channel: read its part.
                if (extent == whole && rect.contains(extent))
                    return false;
                const IRect part = IRect::intersected(extent, rect);
                TileReadOnly reader(this, n);
                const std::uint8_t* d = reader.data();
                if (!haveReference) {
                    std::memcpy(reference, d + elementOffset(part.left, part.top, elementSize_), es);
                    haveReference = true;
                }
                for (int y = part.top; y < part.bottom; ++y) {
                    const std::uint8_t* row = d + elementOffset(part.left, y, elementSize_);
                    for (int x = 0; x < part.width(); ++x)
                        if (!equalElement(row + std::size_t(x) * es, reference, elementSize_))
                            return false;
                }
            }
    }
    if (out && haveReference)
        std::memcpy(out, reference, es);
    return true;
}

// piece lies in one destination tile and comes from one source tile, so its top left corner is
// enough to find sn. dx and dy are destination minus source.
void DataChannel::copyPiece(const DataChannel& src, int dn, const IRect& piece, int dx, int dy)
{
    const int sx = piece.left - dx;
    const int sy = piece.top - dy;
    const int sn = src.tileNumber(sx >> kTileShift, sy >> kTileShift);
    if (piece.width() == kTileSize && piece.height() == kTileSize && src.elementSize_ == elementSize_) {
        shareTile(dn, src, sn);
        return;
    }
    // The same tile, or one value in both: the piece is already in place.
    // (Writing it would only copy the tile and fold it back.)
    if (dx == 0 && dy == 0 && holdsSameTile(dn, src, sn))
        return;
    TileReadWrite w(this, dn, 0);
    std::uint8_t* dst = w.data() + elementOffset(piece.left, piece.top, elementSize_);
    const std::ptrdiff_t dRow = std::ptrdiff_t(kTileSize) * elementSize_;
    const std::ptrdiff_t sRow = std::ptrdiff_t(kTileSize) * src.elementSize_;
    Tile* st;
    bool uniform;
    std::uint8_t value[kMaxElementBytes];
    {
        // A uniform value is copied out under the lock. Otherwise the tile is pinned before the
        // lock is dropped, because st is read afterwards without it; the pin is given back after
        // the conversion.
        SpinLockGuard g(src.lock_);
        src.lazyFoldLocked(sn);
        st = src.tiles_[std::size_t(sn)].get();
        uniform = st->state() == Tile::Uniform;
        if (uniform)
            st->getValue(value);
        else
            st->pin(Tile::ReadPin);
    }
    if (uniform) {
        std::uint8_t converted[kMaxElementBytes];
        const void* fill = value;
        // One element is converted before the fill instead of each element of the piece.
        if (src.type_ != type_) {
            convertElements(converted, value, type_, src.type_, 1);
            fill = converted;
        }
        fillElements(dst, fill, elementSize_, piece.width(), piece.height(), dRow);
        return;
    }
    convertElements(dst, st->data() + elementOffset(sx, sy, src.elementSize_), type_, src.type_,
                    piece.width(), piece.height(), elementSize_, src.elementSize_, dRow, sRow);
    st->unpin(Tile::ReadPin);
}

void DataChannel::copyRect(const DataChannel& src, const IRect& srcRect, const IPoint& dstPoint)
{
    IRect s = IRect::intersected(srcRect, src.rect());
    if (s.isEmpty())
        return;
    // The difference of two ints can overflow an int, so it is formed in 64 bits and narrowed only
    // after the range test. It uses the unclipped srcRect, so clipping does not move the content.
    const std::int64_t dx64 = std::int64_t(dstPoint.x) - srcRect.left;
    const std::int64_t dy64 = std::int64_t(dstPoint.y) - srcRect.top;
    // Offsets beyond the channel sizes cannot land anywhere (and would overflow below).
    if (dx64 <= -std::int64_t(src.width_) || dx64 >= width_ || dy64 <= -std::int64_t(src.height_) ||
        dy64 >= height_)
        return;
    const int dx = int(dx64);
    const int dy = int(dy64);
    if (&src == this && s.intersects(s.translated(dx, dy))) {
        // Overlapping copy within one channel: read from a snapshot, which shares the tiles.
        const DataChannel snapshot(*this);
        // The snapshot is another object, so the nested call does not come back to this branch.
        // Writes to this channel then leave the elements still to be read unchanged.
        copyRect(snapshot, srcRect, dstPoint);
        return;
    }
    // Types that cannot be converted leave the channel unchanged without an error, whereas the
    // converting constructor throws.
    if (src.type_ != type_ && !convertElements(nullptr, nullptr, type_, src.type_, 0))
        return;
    const IRect d = IRect::intersected(s.translated(dx, dy), rect());
    if (d.isEmpty())
        return;
    // Carries the clipping at the destination back to the source, so both rectangles have the same
    // size.
    s = d.translated(-dx, -dy);
    for (int sr = firstTile(s.top); sr <= lastTile(s.bottom); ++sr)
        for (int sc = firstTile(s.left); sc <= lastTile(s.right); ++sc) {
            const IRect sTile{sc * kTileSize, sr * kTileSize, sc * kTileSize + kTileSize,
                              sr * kTileSize + kTileSize};
            const IRect dPart = IRect::intersected(sTile, s).translated(dx, dy);
            // A source tile can straddle up to four destination tiles. If dx and dy are multiples
            // of the tile size it falls into just one, and a fully covered tile can then be shared
            // instead of copied.
            for (int dr = firstTile(dPart.top); dr <= lastTile(dPart.bottom); ++dr)
                for (int dc = firstTile(dPart.left); dc <= lastTile(dPart.right); ++dc) {
                    const int dn = tileNumber(dc, dr);
                    copyPiece(src, dn, IRect::intersected(tileRect(dn), dPart), dx, dy);
                }
        }
}

// The rectangles are copied in order, so when src is this channel a later one reads what the
// earlier ones wrote.
void DataChannel::copyRects(const DataChannel& src, const std::vector<IRect>& rects, const IPoint& offset)
{
    for (const IRect& r : rects)
        copyRect(src, r, {r.left + offset.x, r.top + offset.y});
}

// Compares tile references, not elements, so region grows by whole tiles and may include some
// whose content is equal. Channels of different sizes count as different all over.
void DataChannel::addDifferences(const DataChannel& a, const DataChannel& b, Region& region)
{
    if (&a == &b)
        return;
    // Held for the whole comparison, so neither grid can change halfway.
    SpinLockPairGuard g(a.lock_, b.lock_);
    if (a.width_ != b.width_ || a.height_ != b.height_) {
        region.add(a.rect());
        return;
    }
    // region already covers the whole channel, so nothing could be added.
    if (region.rects().size() == 1 && region.rects().front() == a.rect())
        return;
    for (int r = 0; r < a.tilesY_; ++r)
        for (int c = 0; c < a.tilesX_; ++c) {
            const int n = a.tileNumber(c, r);
            a.lazyFoldLocked(n);
            b.lazyFoldLocked(n);
            if (a.tiles_[std::size_t(n)] != b.tiles_[std::size_t(n)])
                region.add(a.tileRect(n));
        }
    // Edge tiles reach past the channel: at a width of 100 the last one ends at 128 and is cut
    // back to 100. This also clips what region held before the call.
    region.clip(a.rect());
}

} // namespace Orvik::DataStorage
