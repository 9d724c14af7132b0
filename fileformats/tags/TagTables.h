#pragma once
// The tags the directory writer can emit, one table per directory kind,
// and the declared form of the private layer tags. Constant after start-up.

#include <QByteArray>

#include <cstdint>

namespace Orvik::Document::FileFormat {

struct TagTableEntry {
    std::uint16_t tag;
    // Bit n: field type n allowed; 0x4000: a date-time as EXIF date text.
    std::uint32_t types;
    // 0: the count comes from the value.
    std::uint32_t count;
    QByteArray name;
};

extern const TagTableEntry tiffTagTable[62];
extern const TagTableEntry exifTagTable[77];
extern const TagTableEntry gpsTagTable[32];
extern const TagTableEntry interopTagTable[5];
extern const TagTableEntry privateLayerTagTable[24];

// The reader's name of a tag; "Unknown (n)" outside the name table.
QByteArray tagName(std::uint32_t tag);
QByteArray unknownTagName(std::uint32_t tag);

} // namespace Orvik::Document::FileFormat
