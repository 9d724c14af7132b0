#pragma once
// Lookup tables of the fax decoders, generated before main from the code
// tables of ITU-T T.4 (and T.6 for the two-dimensional modes). An index is
// the next coded bits with the first bit in bit 0; every index whose low
// `width` bits spell a code carries that code's entry, the rest state 0.

#include <cstdint>

namespace Orvik::Document::FileFormat::Codecs::Ccitt {

enum State : std::uint8_t {
    Invalid = 0,
    Pass = 1,
    Horizontal = 2,
    Vertical0 = 3,
    VerticalRight = 4,
    VerticalLeft = 5,
    Extension = 6,
    WhiteTerminating = 7,
    BlackTerminating = 8,
    WhiteMakeUp = 9,
    BlackMakeUp = 10,
    ExtendedMakeUp = 11,
    EndOfLine = 12,
};

struct Entry {
    std::uint8_t state;
    std::uint8_t width;
    std::uint32_t value;
};

constexpr int kWhiteBits = 12;
constexpr int kBlackBits = 13;
constexpr int kModeBits = 7;

extern const Entry* const whiteTable; // 4096 entries
extern const Entry* const blackTable; // 8192 entries
extern const Entry* const modeTable;  // 128 entries

} // namespace Orvik::Document::FileFormat::Codecs::Ccitt
