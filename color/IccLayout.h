#pragma once
// The byte layout of an ICC profile as the engine reads and writes it: the
// 128-byte header, directory entries and the conversions of header values
// (creation date, illuminant). Every number is big-endian.

#include "color/ColorTypes.h"

#include <QDateTime>

#include <cstdint>

class QDataStream;

namespace Orvik::CMM {

constexpr std::uint32_t kIccHeaderSize = 128;
constexpr std::uint32_t kIccMagic = makeSignature("acsp");

struct sIccHeader {
    std::uint32_t size = 0;
    std::uint32_t cmmType = 0;
    std::uint32_t version = 0;
    std::uint32_t deviceClass = 0;
    std::uint32_t colorSpace = 0;
    std::uint32_t pcs = 0;
    std::uint16_t date[6] = {}; // year, month, day, hours, minutes, seconds
    std::uint32_t magic = kIccMagic;
    std::uint32_t platform = 0;
    std::uint32_t flags = 0;
    std::uint32_t manufacturer = 0;
    std::uint32_t model = 0;
    std::uint32_t attributes[2] = {};
    std::uint32_t renderingIntent = 0;
    std::int32_t illuminant[3] = {};
    std::uint32_t creator = 0;
    std::uint8_t idAndReserved[44] = {}; // profile ID (16 bytes) and reserved
};

struct sIccTagEntry {
    std::uint32_t signature = 0;
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

// Reads the header field by field; false (stream status corrupt-data and
// a critical record) when the stream fails or the magic is not "acsp".
bool readIccHeader(QDataStream& s, sIccHeader& h);
void writeIccHeader(QDataStream& s, const sIccHeader& h);

// Local time, seconds precision; six zeros are a null date-time.
QDateTime dateTimeFromIcc(const std::uint16_t v[6]);
void dateTimeToIcc(const QDateTime& t, std::uint16_t v[6]);

// s15Fixed16 XYZ; values above 2 in all three components are taken as
// percentages and divided by ten until they are not.
sCIEXYZ xyzFromFixed(const std::int32_t v[3]);
void xyzToFixed(const sCIEXYZ& c, std::int32_t v[3]);

} // namespace Orvik::CMM
