#pragma once
// A cache of whole 64-row strips of one float channel, for code that walks
// a window of rows down a large channel. Entries are reused in turn (the
// first moves to the end, the last is refilled); a dirty entry is written
// back before reuse, on flush and on destruction.

#include "storage/Geometry.h"

#include <memory>
#include <vector>

namespace Orvik::DataStorage {

class DataChannel;

class StripCache {
public:
    struct Entry {
        int strip = -1;
        int width = 0;
        const DataChannel* channel = nullptr;
        std::vector<float> rows; // 64 rows of width floats
        bool dirty = false;

        float* row(int y) { return rows.data() + std::size_t(y - 64 * strip) * std::size_t(width); }
    };

    // Read-only cache: marking an entry dirty and flushing it throws std::logic_error.
    StripCache(ISize size, int windowRows, const DataChannel& channel);
    // Writable cache.
    StripCache(ISize size, int windowRows, DataChannel& channel);
    StripCache(const StripCache&) = delete;
    StripCache& operator=(const StripCache&) = delete;
    // Writes every dirty entry back; a failure there is logged at critical
    // level (call flushAll first to get it as an exception).
    ~StripCache();

    // The entry holding the strip of row y, loaded when needed.
    Entry& strip(int y);
    // Writes the entry back when dirty.
    void flushStrip(Entry& entry);
    void flushAll();

    int entryCount() const { return int(entries_.size()); }
    ISize size() const { return size_; }

private:
    StripCache(ISize size, int windowRows, const DataChannel& channel, DataChannel* writable);
    IRect stripRect(int strip) const;

    ISize size_;
    std::vector<Entry*> map_;
    std::vector<std::unique_ptr<Entry>> entries_;
    const DataChannel& channel_;
    DataChannel* writable_;
};

} // namespace Orvik::DataStorage
