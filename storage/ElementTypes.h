#pragma once
// Element type codes, channel ids and channel sets: the vocabulary every
// pixel container uses to describe its samples.

#include <cstdint>

namespace Orvik::DataStorage {

// Element type codes. A positive code is an opaque element of that many
// bytes (copied and compared byte-wise, never converted); 0 is invalid.
enum ElementType : std::int32_t {
    kTypeUInt8 = -1,
    kTypeUInt16 = -2,
    kTypeFloat = -3,
    kTypeDouble = -4,
};

constexpr int elementSize(int type)
{
    return type < 0 ? (1 << ((~type) & 31)) : type;
}
constexpr bool isNumericType(int type)
{
    return type >= kTypeDouble && type <= kTypeUInt8;
}

enum ChannelId : std::int32_t {
    kChNone = 0,
    kChGray = 1,
    kChRed = 2,
    kChGreen = 3,
    kChBlue = 4,
    kChCyan = 5,
    kChMagenta = 6,
    kChYellow = 7,
    kChBlack = 8,
    kChL = 9,
    kChA = 10,
    kChB = 11,
    kChIndexed = 12,
    kChAlpha = 13,
    kChMask = 14,
    kChSelection = 15,
    kChExtra = 16,
    kChVMask = 17,
    kChUserType0 = 18,
    kChUserType7 = 25,
    kChLast = 30,
    kChannelIdCount = 31,
};

// A set of channel ids, bit i for id i. Converts to and from its 32-bit
// value; iterates in ascending id order.
class ChannelSet {
public:
    constexpr ChannelSet(std::uint32_t bits = 0) : bits_(bits) {}
    constexpr operator std::uint32_t() const { return bits_; }
    constexpr std::uint32_t bits() const { return bits_; }
    constexpr bool contains(int id) const { return id >= 0 && id < 32 && ((bits_ >> id) & 1u); }
    constexpr bool isEmpty() const { return bits_ == 0; }
    static constexpr ChannelSet of(int id) { return ChannelSet(1u << id); }

    class Iterator {
    public:
        constexpr Iterator(std::uint32_t set, int index) : set_(set), index_(index) {}
        constexpr int operator*() const { return index_; }
        Iterator& operator++()
        {
            const std::uint32_t rest = index_ >= 31 ? 0u : (set_ >> (index_ + 1)) << (index_ + 1);
            index_ = rest ? __builtin_ctz(rest) : 32;
            return *this;
        }
        constexpr bool operator==(const Iterator& o) const { return index_ == o.index_; }
        constexpr bool operator!=(const Iterator& o) const { return index_ != o.index_; }

    private:
        std::uint32_t set_;
        int index_;
    };
    Iterator begin() const { return Iterator(bits_, bits_ ? __builtin_ctz(bits_) : 32); }
    Iterator end() const { return Iterator(bits_, 32); }

private:
    std::uint32_t bits_;
};

constexpr std::uint32_t kColorGroupMask = 0x1FFE; // ids 1 to 12
constexpr std::uint32_t kAuxGroupsMask = 0x3E000; // ids 13 to 17
constexpr std::uint32_t kTrackedMask = 0x3FFFE;   // ids 1 to 17
constexpr std::uint32_t kAllChannelsMask = 0x7FFFFFFE;

// Storage colour models: 1 Gray, 2 RGB, 3 CMYK, 4 Lab, 5 Indexed, 0 none.
int colorModelOf(ChannelSet set);
// Static display name; "(wrong channel id)" outside 0..25.
const char* channelIdName(unsigned id);
// Inverse of channelIdName, judging by the first characters only.
int channelIdFromName(const char* name);

// Registers ChannelSet with the toolkit's meta-type system (also done at start-up).
int registerChannelSetMetaType();

} // namespace Orvik::DataStorage
