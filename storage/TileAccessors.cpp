// The read and write accessors of DataChannel, the walkers and the neighbourhood.

#include "storage/DataChannel.h"

#include "processing/simd/TileAhead.h"
#include "storage/RunBuffer.h"
#include "storage/StorageLog.h"
#include "storage/TileCache.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace Orvik::DataStorage {

namespace {

bool insideGrid(const DataChannel* ch, int n)
{
    return ch && n >= 0 && n < ch->tileCount();
}

// Checks a switch target; an out-of-grid number other than -1 is logged and becomes -1.
int checkedTarget(const DataChannel* ch, int oldNum, int n, const char* text)
{
    if (n == -1 || insideGrid(ch, n))
        return n;
    qCDebug(lcDataStorage, text, oldNum, n, long(ch ? ch->tileCount() : 0));
    return -1;
}

// Quick probe of a released tile: a few elements at both ends agree.
bool quickProbe(const Tile& t)
{
    const std::uint8_t* d = t.data();
    const std::size_t es = std::size_t(t.elementSize());
    const std::size_t bytes = t.byteSize();
    if (es <= 4 && es != 3) {
        const std::uint8_t* last = d + bytes - 64;
        std::uint32_t w;
        std::memcpy(&w, last, 4);
        if (es == 1 && (last[0] != last[1] || last[0] != last[2] || last[0] != last[3]))
            return false;
        if (es == 2 && (w & 0xFFFF) != (w >> 16))
            return false;
        for (int i = 0; i < 16; ++i) {
            std::uint32_t a, b;
            std::memcpy(&a, last + 4 * i, 4);
            std::memcpy(&b, d + 4 * i, 4);
            if (a != w || b != w)
                return false;
        }
        return true;
    }
    const std::size_t n = std::max<std::size_t>(64 / es, 3);
    const std::uint8_t* tail = d + bytes - n * es;
    for (std::size_t i = 0; i < n; ++i)
        if (std::memcmp(tail, tail + i * es, es) != 0 || std::memcmp(tail, d + i * es, es) != 0)
            return false;
    return true;
}

void checkRun(const DataChannel* ch, int first, int count)
{
    if (!ch || count < 0 || first < 0 || first > ch->tileCount() - count)
        throw std::out_of_range("Tile run " + std::to_string(first) + " + " + std::to_string(count) +
                                " outside the channel's " + std::to_string(ch ? ch->tileCount() : 0) + " tiles");
}

} // namespace

// ---- TileReadOnly ----

// The records of a run of tiles, asked for at once: each lives apart, and
// reading their counts and states one after another would wait on memory
// for every tile. Channel lock held.
void DataChannel::prefetchRecords(const DataChannel& channel, int first, int count)
{
    for (int k = 0; k < count; ++k)
        __builtin_prefetch(channel.tiles_[std::size_t(first + k)].get());
}

DataChannel::TileReadOnly::TileReadOnly(const DataChannel* channel, int tileNum) : channel_(channel)
{
    if (insideGrid(channel, tileNum))
        attach(tileNum);
}

DataChannel::TileReadOnly::TileReadOnly(const TileReadOnly& o)
    : channel_(o.channel_), tileNum_(o.tileNum_), data_(o.data_), tile_(o.tile_)
{
    if (tile_)
        tile_->pin(Tile::ReadPin);
}

DataChannel::TileReadOnly& DataChannel::TileReadOnly::operator=(const TileReadOnly& o)
{
    if (o.tile_)
        o.tile_->pin(Tile::ReadPin);
    Tile* old = tile_;
    channel_ = o.channel_;
    tileNum_ = o.tileNum_;
    data_ = o.data_;
    tile_ = o.tile_;
    if (old)
        old->unpin(Tile::ReadPin);
    return *this;
}

DataChannel::TileReadOnly::~TileReadOnly()
{
    detach();
}

void DataChannel::TileReadOnly::detach()
{
    if (Tile* t = tile_) {
        tile_ = nullptr;
        data_ = nullptr;
        t->unpin(Tile::ReadPin);
    }
}

void DataChannel::TileReadOnly::attach(int n)
{
    SpinLockGuard g(channel_->lock_);
    attachLocked(n);
}

void DataChannel::TileReadOnly::attachRun(TileReadOnly* run, const DataChannel* channel, int first, int count)
{
    attachBlock(run, channel, first, count, 1);
}

void DataChannel::TileReadOnly::attachBlock(TileReadOnly* run, const DataChannel* channel, int first, int columns,
                                            int rows)
{
    const int step = channel ? channel->tilesX_ : 0;
    checkRun(channel, first, rows > 0 ? columns : 0);
    for (int r = 1; r < rows; ++r)
        checkRun(channel, first + r * step, columns);
    for (int k = 0; k < columns * rows; ++k) {
        run[k].detach();
        run[k].channel_ = channel;
    }
    SpinLockGuard g(channel->lock_);
    for (int r = 0; r < rows; ++r)
        prefetchRecords(*channel, first + r * step, columns);
    for (int r = 0; r < rows; ++r, run += columns, first += step)
        for (int k = 0; k < columns; ++k) {
            // A candidate's test reads it whole: the next two candidates' lines
            // are fetched meanwhile.
            const Tile* next = k + 1 < columns ? channel->tiles_[std::size_t(first + k + 1)].get() : nullptr;
            if (next && next->state() == Tile::Candidate &&
                channel->tiles_[std::size_t(first + k)]->state() == Tile::Candidate) {
                Simd::TileAheadScope ahead;
                ahead.add(next->data());
                const Tile* after = k + 2 < columns ? channel->tiles_[std::size_t(first + k + 2)].get() : nullptr;
                if (after && after->state() == Tile::Candidate)
                    ahead.add(after->data());
                run[k].attachLocked(first + k);
            } else {
                run[k].attachLocked(first + k);
            }
        }
}

void DataChannel::TileReadOnly::releaseRun(TileReadOnly* run, int count)
{
    for (int k = 0; k < count; ++k)
        if (run[k].tile_)
            __builtin_prefetch(run[k].tile_, 1);
    for (int k = 0; k < count; ++k) {
        run[k].detach();
        run[k].tileNum_ = -1;
    }
}

void DataChannel::TileReadOnly::attachLocked(int n)
{
    tileNum_ = n;
    const DataChannel& ch = *channel_;
    Tile* t = ch.tiles_[std::size_t(n)].get();
    if (t->state() == Tile::Candidate) { // settled tiles, nearly all, take no call
        ch.lazyFoldLocked(n);
        t = ch.tiles_[std::size_t(n)].get();
    }
    t->pin(Tile::ReadPin);
    tile_ = t;
    data_ = t->data();
}

void DataChannel::TileReadOnly::switchTo(int n)
{
    if (n == tileNum_)
        return;
    detach();
    n = checkedTarget(channel_, tileNum_, n,
                      "DataChannel::TileReadOnly::switchTo() -- tNum_ = %d, tileNum = %d, size = %ld\n");
    tileNum_ = n;
    if (n >= 0)
        attach(n);
}

void DataChannel::TileReadOnly::value(void* out) const
{
    if (tile_)
        tile_->getValue(out);
}

// ---- TileReadWrite ----

DataChannel::TileReadWrite::TileReadWrite(DataChannel* channel, int tileNum, int verifyOnRelease)
    : channel_(channel), verifyOnRelease_(verifyOnRelease)
{
    if (insideGrid(channel, tileNum))
        attach(tileNum);
}

DataChannel::TileReadWrite::TileReadWrite(const TileReadWrite& o)
    : channel_(o.channel_), tileNum_(o.tileNum_), data_(o.data_), tile_(o.tile_),
      verifyOnRelease_(o.verifyOnRelease_)
{
    if (tile_)
        tile_->pin(Tile::WritePin);
}

DataChannel::TileReadWrite& DataChannel::TileReadWrite::operator=(const TileReadWrite& o)
{
    if (this == &o)
        return *this;
    if (o.tile_)
        o.tile_->pin(Tile::WritePin);
    TileReadWrite old;
    old.channel_ = channel_;
    old.tileNum_ = tileNum_;
    old.data_ = data_;
    old.tile_ = tile_;
    old.verifyOnRelease_ = verifyOnRelease_;
    channel_ = o.channel_;
    tileNum_ = o.tileNum_;
    data_ = o.data_;
    tile_ = o.tile_;
    verifyOnRelease_ = o.verifyOnRelease_;
    return *this; // old runs the release procedure
}

DataChannel::TileReadWrite::~TileReadWrite()
{
    release();
}

void DataChannel::TileReadWrite::attach(int n)
{
    TileRef hold; // keeps a shared tile alive until its copy is made; dropped after unlocking
    SpinLockGuard g(channel_->lock_);
    attachLocked(n, hold);
}

void DataChannel::TileReadWrite::attachRun(TileReadWrite* run, DataChannel* channel, int first, int count,
                                           bool overwrite)
{
    checkRun(channel, first, count);
    for (int k = 0; k < count; ++k) {
        run[k].release();
        run[k].channel_ = channel;
    }
    if (overwrite) {
        attachRunOverwriting(run, channel, first, count);
        return;
    }
    // Shared tiles are un-shared with the lock let go: copying a row of
    // them under it would make every other thread on the channel wait.
    RunBuffer<TileRef, 16> shared(static_cast<std::size_t>(count));
    bool anyShared = false;
    {
        SpinLockGuard g(channel->lock_);
        prefetchRecords(*channel, first, count);
        for (int k = 0; k < count; ++k) {
            const TileRef& slot = channel->tiles_[std::size_t(first + k)];
            if (slot->owners() > 1) {
                shared[std::size_t(k)] = slot;
                slot->pin(Tile::ReadPin);
                anyShared = true;
                continue;
            }
            TileRef none;
            run[k].attachLocked(first + k, none);
        }
    }
    if (!anyShared)
        return;
    std::vector<TileRef> fresh(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        const TileRef& old = shared[std::size_t(k)];
        if (!old)
            continue;
        TileRef& t = fresh[std::size_t(k)];
        t = makeTile(channel->elementSize_);
        if (!overwrite)
            std::memcpy(t->data(), old->data(), old->byteSize());
        old->unpin(Tile::ReadPin);
    }
    std::vector<TileRef> holds(static_cast<std::size_t>(count));
    SpinLockGuard g(channel->lock_);
    for (int k = 0; k < count; ++k) {
        TileRef& t = fresh[std::size_t(k)];
        if (!t)
            continue;
        TileRef& slot = channel->tiles_[std::size_t(first + k)];
        // Another thread changed the slot meanwhile: attach as one tile would.
        if (slot.get() != shared[std::size_t(k)].get()) {
            run[k].attachLocked(first + k, holds[std::size_t(k)]);
            continue;
        }
        holds[std::size_t(k)] = std::move(slot);
        slot = std::move(t);
        run[k].attachLocked(first + k, holds[std::size_t(k)]);
    }
}

// Nothing to copy: shared tiles are replaced by new ones in one pass under
// the lock. The slots let go mostly hold one shared tile (a new channel's
// zeros), whose counts every pool thread would otherwise change once per
// tile: a run of equal ones drops its owners at once, after unlocking.
void DataChannel::TileReadWrite::attachRunOverwriting(TileReadWrite* run, DataChannel* channel, int first,
                                                      int count)
{
    RunBuffer<Tile*, 16> dropped(static_cast<std::size_t>(count));
    auto dropAll = [&] {
        for (int k = 0; k < count;) {
            Tile* t = dropped[std::size_t(k)];
            int same = 1;
            while (k + same < count && dropped[std::size_t(k + same)] == t)
                ++same;
            if (t)
                t->releaseOwners(same);
            k += same;
        }
    };
    try {
        SpinLockGuard g(channel->lock_);
        prefetchRecords(*channel, first, count);
        // A slot holding the tile of the slot before it shares it: the
        // owners of that one record (a new channel's zeros, which every
        // thread's runs change) are read once per run of equal slots.
        const Tile* previous = nullptr;
        for (int k = 0; k < count; ++k) {
            TileRef& slot = channel->tiles_[std::size_t(first + k)];
            const bool repeat = slot.get() == previous;
            previous = slot.get();
            if (repeat || slot->owners() > 1) {
                TileRef fresh = makeTile(channel->elementSize_);
                dropped[std::size_t(k)] = slot.give();
                slot = std::move(fresh);
            }
            TileRef none;
            run[k].attachLocked(first + k, none);
        }
    } catch (...) {
        dropAll();
        throw;
    }
    dropAll();
}

void DataChannel::TileReadWrite::attachLocked(int n, TileRef& hold)
{
    tileNum_ = n;
    DataChannel& ch = *channel_;
    TileRef& slot = ch.tiles_[std::size_t(n)];
    Tile* t = slot.get();
    t->pin(Tile::WritePin);
    if (t->owners() > 1) {
        hold = slot;
        slot = makeTile(ch.elementSize_);
        slot->pin(Tile::WritePin);
        std::memcpy(slot->data(), t->data(), t->byteSize());
        t->unpin(Tile::WritePin);
        t = slot.get();
    }
    t->setState(Tile::Written);
    t->bumpWriteGeneration();
    tile_ = t;
    data_ = t->data();
}

void DataChannel::TileReadWrite::switchTo(int n)
{
    if (n == tileNum_)
        return;
    const int old = tileNum_;
    release();
    n = checkedTarget(channel_, old, n,
                      "DataChannel::TileReadWrite::switchTo() -- tNum_ = %d, tileNum = %d, size = %ld\n");
    tileNum_ = n;
    if (n >= 0)
        attach(n);
}

void DataChannel::TileReadWrite::release()
{
    Tile* t = tile_;
    const int n = tileNum_;
    // The number goes with the tile: a later switchTo to the same tile must
    // attach again rather than take it for the current one.
    tileNum_ = -1;
    if (!t)
        return;
    tile_ = nullptr;
    data_ = nullptr;
    DataChannel& ch = *channel_;
    if (t->writePins() != 1) {
        t->unpin(Tile::WritePin);
        return;
    }
    // Every verdict below is re-checked under the lock: the fold happens only
    // when the slot still holds this tile and no writer attached meanwhile.
    const std::uint32_t generation = t->writeGeneration();
    auto stillAlone = [&] {
        return std::size_t(n) < ch.tiles_.size() && ch.tiles_[std::size_t(n)].get() == t &&
               t->writePins() == 1 && t->writeGeneration() == generation;
    };
    // Channels of whole tiles, most of them, take no division here.
    const bool edge = ((ch.width_ & (kTileSize - 1)) && n % ch.tilesX_ == ch.tilesX_ - 1) ||
                      ((ch.height_ & (kTileSize - 1)) && n / ch.tilesX_ == ch.tilesY_ - 1);
    if (edge) {
        const IRect valid = IRect::intersected(ch.tileRect(n), ch.rect());
        if (!t->isUniformIn(valid)) {
            t->unpin(Tile::WritePin);
            return;
        }
        std::uint8_t value[256];
        std::memcpy(value, t->data(), std::size_t(ch.elementSize_));
        TileRef uniform;
        TileCache::instance().uniformTile(uniform, ch.elementSize_, value);
        TileRef old;
        SpinLockGuard g(ch.lock_);
        if (stillAlone()) {
            old = std::move(ch.tiles_[std::size_t(n)]);
            ch.tiles_[std::size_t(n)] = std::move(uniform);
        }
        t->unpin(Tile::WritePin);
        return;
    }
    if (verifyOnRelease_) {
        t->setState(Tile::Candidate);
        const bool uniform = t->isUniform();
        SpinLockGuard g(ch.lock_);
        if (!stillAlone()) {
            t->setState(Tile::Written);
            t->unpin(Tile::WritePin);
            return;
        }
        t->unpin(Tile::WritePin);
        if (uniform)
            TileCache::instance().shareUniform(ch.tiles_[std::size_t(n)], ch.elementSize_);
        return;
    }
    // Most written tiles fail the probe; they only drop their pin, which needs
    // no lock (as above), so pool threads do not queue on the channel's lock.
    if (!quickProbe(*t)) {
        t->unpin(Tile::WritePin);
        return;
    }
    SpinLockGuard g(ch.lock_);
    if (stillAlone())
        t->setState(Tile::Candidate);
    t->unpin(Tile::WritePin);
}

void DataChannel::TileReadWrite::releaseRun(TileReadWrite* run, int count)
{
    for (int k = 0; k < count; ++k)
        if (const Tile* t = run[k].tile_) {
            const std::size_t bytes = std::size_t(kTileElements) * std::size_t(run[k].channel_->elementSize_);
            __builtin_prefetch(t, 1);
            __builtin_prefetch(run[k].data_);
            __builtin_prefetch(run[k].data_ + bytes - 64);
        }
    for (int k = 0; k < count; ++k)
        run[k].release();
}

// ---- TileNeighbourhood ----

TileNeighbourhood::TileNeighbourhood(const DataChannel* channel)
    : centre(channel, -1), above(channel, -1), left(channel, -1), right(channel, -1), below(channel, -1),
      channel_(channel)
{
}

void TileNeighbourhood::moveTo(int c, int r)
{
    const int tx = channel_->tilesX();
    const int ty = channel_->tilesY();
    auto num = [&](bool ok, int cc, int rr) { return ok ? rr * tx + cc : -1; };
    centre.switchTo(num(c < tx && r < ty, c, r));
    above.switchTo(num(c < tx && r > 0, c, r - 1));
    left.switchTo(num(c > 0 && r < ty, c - 1, r));
    right.switchTo(num(c + 1 < tx && r < ty, c + 1, r));
    below.switchTo(num(c < tx && r + 1 < ty, c, r + 1));
    column = c;
    row = r;
}

} // namespace Orvik::DataStorage
