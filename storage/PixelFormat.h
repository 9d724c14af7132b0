#pragma once
// The layout of one interleaved pixel in a caller's buffer: up to 16
// samples, each a (channel id, element type) at a byte offset. Channel id 0
// is a skip entry: it takes its bytes but names no channel.

#include "storage/ElementTypes.h"

#include <cstdint>
#include <vector>

namespace Orvik::DataStorage {

class PixelFormat {
public:
    static constexpr int kMaxEntries = 16;

    struct Entry {
        std::int32_t id = 0;
        std::int32_t type = 0;
        friend bool operator==(const Entry& a, const Entry& b) { return a.id == b.id && a.type == b.type; }
        friend bool operator!=(const Entry& a, const Entry& b) { return !(a == b); }
    };

    PixelFormat();
    // Pairs ended by an entry whose id is -1; at most 16 are taken.
    explicit PixelFormat(const Entry* pairs);
    // Ids ended by -1 (null: empty), all of one type.
    PixelFormat(const int* ids, int type);
    PixelFormat(const std::vector<int>& ids, int type);
    PixelFormat(ChannelSet set, int type);
    // Blue, Green, Red, Alpha bytes: a 32-bit ARGB pixel in little-endian memory.
    static PixelFormat argb32();

    friend bool operator==(const PixelFormat& a, const PixelFormat& b);
    friend bool operator!=(const PixelFormat& a, const PixelFormat& b) { return !(a == b); }

    int count() const { return count_; }
    int pixelSize() const { return pixelSize_; }
    int commonType() const { return commonType_; }
    const Entry& entry(int i) const { return entries_[i]; }
    int offset(int i) const { return offsets_[i]; }
    // Index of the first entry carrying id, -1 when none.
    int indexOf(int id) const { return id >= 0 && id < kChannelIdCount ? idIndex_[id] : -1; }

    void append(int id, int type);
    void appendList(const Entry* pairs);
    void update();
    ChannelSet getChannels() const;
    void clear();
    void removeChannel(int id);
    PixelFormat masked(ChannelSet set) const;
    PixelFormat compacted() const;

private:
    Entry entries_[kMaxEntries];
    std::int32_t offsets_[kMaxEntries] = {};
    std::int8_t idIndex_[kChannelIdCount];
    std::int32_t count_ = 0;
    std::int32_t pixelSize_ = 0;
    std::int32_t commonType_ = 0;
};

extern const PixelFormat formatLabFloat;  // L, A, B as 32-bit floats
extern const PixelFormat formatRGBAFloat; // Red, Green, Blue, Alpha as 32-bit floats

} // namespace Orvik::DataStorage
