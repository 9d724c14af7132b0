/*
 * Keeps a few 64-row strips of a float channel in memory and finds them through map_, which has
 * one slot per strip, null when not loaded. strip() returns a loaded entry or refills the one
 * loaded longest ago, flushing it first. The channel must outlive the cache, because the
 * destructor may still write to it.
 */
#include "processing/StripCache.h"

#include "storage/DataChannel.h"
#include "storage/PixelTransfer.h"
#include "storage/StorageLog.h"

#include <algorithm>
#include <stdexcept>

namespace Orvik::DataStorage {

StripCache::StripCache(ISize size, int windowRows, const DataChannel& channel) : StripCache(size, windowRows, channel, nullptr)
{
}

StripCache::StripCache(ISize size, int windowRows, DataChannel& channel) : StripCache(size, windowRows, channel, &channel)
{
}

StripCache::StripCache(ISize size, int windowRows, const DataChannel& channel, DataChannel* writable)
    : size_(size), channel_(channel), writable_(writable)
{
    if (channel.type() != -3 || channel.width() < size.width || channel.height() < size.height)
        throw std::invalid_argument("StripCache: needs a float channel covering the size");
    // Height 200 gives 4 strips. A window of 100 rows gives 2 + 1 = 3 entries, the extra one
    // because rows 60 to 159 touch strips 0, 1 and 2.
    const int strips = std::max(0, (size.height + 63) / 64);
    map_.assign(std::size_t(strips), nullptr);
    const int count = std::min((std::max(windowRows, 1) + 63) / 64 + 1, strips);
    for (int i = 0; i < count; ++i) {
        auto e = std::make_unique<Entry>();
        e->width = size.width;
        e->channel = &channel;
        e->rows.assign(std::size_t(64) * std::size_t(std::max(size.width, 0)), 0.0f);
        entries_.push_back(std::move(e));
    }
}

StripCache::~StripCache()
{
    // A destructor cannot throw: a failed write-back is logged, never lost silently.
    try {
        flushAll();
    } catch (const std::exception& e) {
        qCCritical(lcDataStorage, "StripCache: rows not written back: %s", e.what());
    } catch (...) {
        qCCritical(lcDataStorage, "StripCache: rows not written back");
    }
}

IRect StripCache::stripRect(int strip) const
{
    // The last strip may be short: at height 200, strip 3 covers rows 192 to 199 only.
    return {0, 64 * strip, size_.width, std::min(size_.height, 64 * strip + 64)};
}

StripCache::Entry& StripCache::strip(int y)
{
    const int k = y / 64;
    if (k < 0 || k >= int(map_.size()) || entries_.empty())
        throw std::out_of_range("StripCache: row outside the channel");
    // A hit does not change the reuse order, so a returned entry stays valid only until enough
    // later loads bring its turn.
    if (Entry* e = map_[std::size_t(k)])
        return *e;
    if (entries_.size() >= 2)
        std::rotate(entries_.begin(), entries_.begin() + 1, entries_.end());
    Entry& e = *entries_.back();
    if (e.strip >= 0) {
        // Flushing comes first because it needs e.strip to know where the rows belong.
        flushStrip(e);
        map_[std::size_t(e.strip)] = nullptr;
        e.strip = -1;
    }
    getData(channel_, stripRect(k), e.rows.data(), unsigned(size_.width) * sizeof(float));
    // Set only after the load, so if getData throws, the entry stays unassigned and is not found
    // through map_.
    e.strip = k;
    map_[std::size_t(k)] = &e;
    return e;
}

void StripCache::flushStrip(Entry& e)
{
    if (!e.dirty)
        return;
    if (!writable_)
        throw std::logic_error("StripCache: a read-only strip was written");
    e.dirty = false;
    setData(*writable_, stripRect(e.strip), e.rows.data(), unsigned(size_.width) * sizeof(float));
}

void StripCache::flushAll()
{
    // Flushed entries stay loaded, so later strip() calls still find them.
    for (auto& e : entries_)
        if (e->strip >= 0)
            flushStrip(*e);
}

} // namespace Orvik::DataStorage
