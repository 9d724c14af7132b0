/*
 * Builds and edits interleaved pixel layouts. The list constructors, removal, masking and
 * compaction write the entries first and then call update, which derives the offsets, pixel size,
 * id index and common type from them; without that call the derived values would be stale. append
 * instead extends those values one entry at a time. Entries beyond the limit of 16 are dropped
 * silently, and masking and compaction work on a separate object, leaving the source format as it
 * was.
 */
#include "storage/PixelFormat.h"

#include <algorithm>
#include <cstring>

namespace Orvik::DataStorage {

PixelFormat::PixelFormat()
{
    std::fill(std::begin(idIndex_), std::end(idIndex_), std::int8_t(-1));
}

PixelFormat::PixelFormat(const Entry* pairs) : PixelFormat()
{
    appendList(pairs);
}

PixelFormat::PixelFormat(const int* ids, int type) : PixelFormat()
{
    if (!ids)
        return;
    // The id is read before the count is tested, so a list of 16 ids still needs its closing -1.
    for (; *ids != -1 && count_ < kMaxEntries; ++ids)
        entries_[count_++] = {*ids, type};
    update();
}

PixelFormat::PixelFormat(const std::vector<int>& ids, int type) : PixelFormat()
{
    for (int id : ids) {
        if (count_ == kMaxEntries)
            break;
        entries_[count_++] = {id, type};
    }
    update();
}

PixelFormat::PixelFormat(ChannelSet set, int type) : PixelFormat()
{
    for (int id : set) {
        if (count_ == kMaxEntries)
            break;
        entries_[count_++] = {id, type};
    }
    update();
}

PixelFormat PixelFormat::argb32()
{
    static const Entry pairs[] = {
        {kChBlue, kTypeUInt8}, {kChGreen, kTypeUInt8}, {kChRed, kTypeUInt8}, {kChAlpha, kTypeUInt8}, {-1, 0}};
    return PixelFormat(pairs);
}

bool operator==(const PixelFormat& a, const PixelFormat& b)
{
    if (a.count_ != b.count_ || a.pixelSize_ != b.pixelSize_)
        return false;
    // Offsets need no comparison because they follow from the entry types.
    return std::equal(a.entries_, a.entries_ + a.count_, b.entries_);
}

void PixelFormat::append(int id, int type)
{
    if (count_ >= kMaxEntries)
        return;
    entries_[count_] = {id, type};
    offsets_[count_] = pixelSize_;
    pixelSize_ += elementSize(type);
    if (id > 0 && id < kChannelIdCount) {
        idIndex_[id] = std::int8_t(count_);
        if (count_ == 0)
            commonType_ = type;
        else if (type != commonType_)
            commonType_ = 0;
    }
    ++count_;
}

void PixelFormat::appendList(const Entry* pairs)
{
    if (!pairs)
        return;
    for (; pairs->id != -1 && count_ < kMaxEntries; ++pairs)
        entries_[count_++] = *pairs;
    update();
}

// The four byte entries of argb32 get offsets 0, 1, 2 and 3 and a pixel size of 4. The common type
// drops to 0 at the first entry that differs from entry 0.
void PixelFormat::update()
{
    std::fill(std::begin(idIndex_), std::end(idIndex_), std::int8_t(-1));
    pixelSize_ = 0;
    commonType_ = count_ > 0 ? entries_[0].type : 0;
    for (int i = 0; i < count_; ++i) {
        const Entry& e = entries_[i];
        offsets_[i] = pixelSize_;
        // The first entry with an id wins; a repeat keeps its bytes and offset but is not indexed.
        if (e.id >= 0 && e.id < kChannelIdCount && idIndex_[e.id] == -1)
            idIndex_[e.id] = std::int8_t(i);
        pixelSize_ += elementSize(e.type);
        if (e.type != commonType_)
            commonType_ = 0;
    }
}

ChannelSet PixelFormat::getChannels() const
{
    std::uint32_t bits = 0;
    // A skip entry sets bit 0. Ids from 32 up are left out because shifting a 32-bit value that
    // far is undefined.
    for (int i = 0; i < count_; ++i)
        if (entries_[i].id >= 0 && entries_[i].id < 32)
            bits |= 1u << entries_[i].id;
    return bits;
}

void PixelFormat::clear()
{
    count_ = 0;
    pixelSize_ = 0;
    commonType_ = 0;
    std::fill(std::begin(idIndex_), std::end(idIndex_), std::int8_t(-1));
}

void PixelFormat::removeChannel(int id)
{
    const int i = indexOf(id);
    if (i < 0)
        return;
    // If the id occurs twice, update then indexes the remaining entry.
    std::copy(entries_ + i + 1, entries_ + count_, entries_ + i);
    --count_;
    update();
}

// Masked ids become skip entries, so the other offsets hold: argb32 without alpha still takes 4
// bytes, and compacting that result gives 3.
PixelFormat PixelFormat::masked(ChannelSet set) const
{
    PixelFormat f = *this;
    for (int i = 0; i < f.count_; ++i)
        if (set.contains(f.entries_[i].id))
            f.entries_[i].id = 0;
    f.update();
    return f;
}

PixelFormat PixelFormat::compacted() const
{
    PixelFormat f;
    for (int i = 0; i < count_; ++i)
        if (entries_[i].id != 0)
            f.entries_[f.count_++] = entries_[i];
    f.update();
    return f;
}

// Bits 9, 10 and 11 give three floats, 12 bytes a pixel; 0x201C has bits 2, 3, 4 and 13, giving 16
// bytes.
const PixelFormat formatLabFloat(ChannelSet(0xE00), kTypeFloat);
const PixelFormat formatRGBAFloat(ChannelSet(0x201C), kTypeFloat);

} // namespace Orvik::DataStorage
