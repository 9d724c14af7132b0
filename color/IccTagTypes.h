#pragma once
// The values of ICC tags and their one handler. The family of a tag's
// value follows from the tag signature; tags the engine does not interpret
// keep their bytes (head included) and are written back unchanged.

#include "color/CLut.h"
#include "color/ColorTypes.h"
#include "color/ToneCurve.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <variant>

class QDataStream;

namespace Orvik::CMM {

// Red, green and blue primaries, Y always 1.
struct sChromaticities {
    sCIExyY primaries[3];
};

// An uninterpreted tag: its bytes as stored, head included.
struct sRawTag {
    QByteArray bytes;
};

using TagValue = std::variant<QString, sCIEXYZ, sMatrix3, sChromaticities, QDateTime, cToneCurve, cLUT, sRawTag>;

enum class TagFamily { Text, XYZ, Chad, Chrm, DateTime, Curve, Lut, Unknown };

// What a handler reads or writes with: the stream over the profile's bytes
// (or over one tag's bytes when reading), the tag's start there, and the
// profile facts that steer some types.
struct sTagContext {
    QDataStream* stream = nullptr;
    std::uint32_t signature = 0;
    qint64 start = 0;
    std::uint32_t version = 0;    // header version word
    std::uint32_t colorSpace = 0; // header data colour space
    std::uint32_t pcs = 0;        // header connection space
    int majorVersion() const { return int(version >> 24); }
};

class tagTypeHandler {
public:
    static TagFamily family(std::uint32_t signature);
    // A default value of the tag's family: an empty text, a null date-time,
    // an empty curve or LUT, a zero-filled block of count bytes (count 0
    // throws std::invalid_argument), zero XYZ, chad and chrm values.
    static TagValue create(std::uint32_t signature, std::size_t count = 0);
    // Whether the value's kind is the one the signature's family holds.
    static bool accepts(std::uint32_t signature, const TagValue& value);
    // Reads the tag at ctx.start; size is the directory's size. On failure
    // the stream's status is set (corrupt-data after a critical record).
    static std::optional<TagValue> read(const sTagContext& ctx, std::uint32_t size);
    // Writes from the stream's position (ctx.start); false on failure.
    static bool write(const sTagContext& ctx, const TagValue& value);
};

} // namespace Orvik::CMM
