/*
 * Turns an EXIF block into the document's metadata tree and the tree back into an EXIF block, and
 * carries XMP properties over into the standard names. Reading checks that a directory fits into
 * the block before walking it, stores each entry under its tag name, and copies chosen ones to
 * "STD". Writing runs the other way: it looks up a value for each table row, encodes it into an
 * entry, then lays out the directories in sequence and patches the pointers between them. Both
 * directions share the tag tables, whose order the writer relies on. XMP values only fill standard
 * names that are still empty, so whatever was stored there earlier wins.
 */
#include "fileformats/webp/WebpMetadata.h"

#include "fileformats/BaseReadWrite.h"
#include "fileformats/FileFormatBase.h"
#include "fileformats/tags/ExifForWriters.h"
#include "fileformats/tags/TagTexts.h"

#include <QDateTime>
#include <QStringList>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

namespace Orvik {

// Finds a fraction near the value by continued fractions: h0/k0 is the latest convergent and h1/k1
// the one before it. For 0.75 with a limit of 100 the value becomes 3/4 exactly, the terms are 0,
// 1 and 3, and the convergents run 0/1, 1/1, 3/4. Either output may be null.
void rationalApproximation(double value, std::int64_t largestDenominator, std::int64_t* numerator,
                           std::int64_t* denominator)
{
    // These stay as the result, 0/1, for infinity and NaN.
    std::int64_t num = 0, den = 1;
    if (!std::isfinite(value)) {
        // Nothing sensible to approximate.
    } else if (largestDenominator <= 1 || std::fabs(value) >= 9.0e18) {
        // The clamp to 9e18 keeps the cast within 64 signed bits. Otherwise the fraction is cut
        // off toward zero, since a denominator of 1 cannot express it.
        num = std::fabs(value) >= 9.0e18 ? (value < 0 ? -std::int64_t(9e18) : std::int64_t(9e18))
                                         : std::int64_t(value);
    } else {
        const bool negative = value < 0;
        double x = std::fabs(value);
        // x = d / n exactly; the doublings stop before n leaves 64 bits.
        std::uint64_t n = 1;
        // Doubling a double changes only its exponent, so no digits are lost. At most 63 rounds
        // keep n at 2^63 or below.
        for (int i = 0; i < 63 && x != std::floor(x); ++i) {
            x *= 2;
            n *= 2;
        }
        // A product too large for the unsigned type is capped first, because converting it would
        // be undefined.
        std::uint64_t d = x < 1.8e19 ? std::uint64_t(x) : std::uint64_t(1.8e19);
        const std::uint64_t md = std::uint64_t(largestDenominator);
        std::uint64_t h1 = 0, h0 = 1, k1 = 1, k0 = 0;
        for (int i = 0; i < 64; ++i) {
            // A zero n means the last division came out even. The quotient is then 0 and ends the
            // loop, except in the first round, where 0 is the ordinary whole part of a value below
            // 1.
            const std::uint64_t a = n ? d / n : 0;
            if (i > 0 && a == 0)
                break;
            const std::uint64_t r = n ? d % n : 0;
            d = n;
            n = r;
            // The full term would bring the denominator to the limit or past it, so only the
            // largest part of it that fits, xa, is considered. It is used if it is at least half
            // of the term; a smaller one would be a worse match than the convergent already held.
            // For 1/3 with a limit of 10000, the term after 3 is huge, xa is 3333, and the result
            // stays 1/3.
            if (k0 * a + k1 >= md) {
                const std::uint64_t xa = k0 ? (md - k1) / k0 : a;
                if (2 * xa >= a || k0 >= md) {
                    const std::uint64_t h = xa * h0 + h1, k = xa * k0 + k1;
                    h1 = h0;
                    h0 = h;
                    k1 = k0;
                    k0 = k;
                }
                break;
            }
            const std::uint64_t h = a * h0 + h1, k = a * k0 + k1;
            h1 = h0;
            h0 = h;
            k1 = k0;
            k0 = k;
        }
        num = std::int64_t(h0);
        den = std::int64_t(k0);
        if (negative)
            num = -num;
    }
    if (numerator)
        *numerator = num;
    if (denominator)
        *denominator = den;
}

} // namespace Orvik

namespace Orvik::Document::FileFormat {

namespace {

// The values from 1 to 12 are the TIFF field type numbers and are compared with and written to
// files as they stand, so the order must not change.
enum ExifType : std::uint16_t {
    tBYTE = 1, tASCII, tSHORT, tLONG, tRATIONAL, tSBYTE, tUNDEFINED, tSSHORT, tSLONG, tSRATIONAL, tFLOAT, tDOUBLE,
    // A date-time as EXIF date text, stored as ASCII: the tag tables' mark.
    tDATE = 0x4000
};

// One row serves both directions. The reader takes the name and the flags but decodes by the type
// found in the file; the writer encodes by the type given here.
struct ExifTag {
    std::uint16_t tag;
    std::uint16_t type;
    const char* name;
    bool imageDirectory; // IFD0, else the EXIF directory
    bool standard;       // also under "STD"
};

constexpr bool I = true, E = false, S = true, X = false;

const ExifTag exifTagTable[] = {
    {256, tLONG, "ImageWidth", I, S}, {257, tLONG, "ImageLength", I, S}, {258, tSHORT, "BitsPerSample", I, X},
    {259, tSHORT, "Compression", I, X}, {262, tSHORT, "PhotometricInterpretation", I, X},
    {269, tASCII, "DocumentName", I, X}, {270, tASCII, "ImageDescription", I, S}, {271, tASCII, "Make", I, S}, {272, tASCII, "Model", I, S},
    {273, tLONG, "StripOffsets", I, X}, {274, tSHORT, "Orientation", I, X}, {277, tSHORT, "SamplesPerPixel", I, X},
    {278, tLONG, "RowsPerStrip", I, X}, {279, tLONG, "StripByteCounts", I, X}, {282, tRATIONAL, "XResolution", I, S},
    {283, tRATIONAL, "YResolution", I, S}, {284, tSHORT, "PlanarConfiguration", I, X},
    {296, tSHORT, "ResolutionUnit", I, S}, {301, tSHORT, "TransferFunction", I, X}, {305, tASCII, "Software", I, S},
    {306, tDATE, "DateTime", I, S}, {315, tASCII, "Artist", I, S}, {316, tASCII, "HostComputer", I, X}, {318, tRATIONAL, "WhitePoint", I, X},
    {319, tRATIONAL, "PrimaryChromaticities", I, X}, {513, tLONG, "JPEGInterchangeFormat", I, X},
    {514, tLONG, "JPEGInterchangeFormatLength", I, X}, {529, tRATIONAL, "YCbCrCoefficients", I, X},
    {530, tSHORT, "YCbCrSubSampling", I, X}, {531, tSHORT, "YCbCrPositioning", I, X},
    {532, tRATIONAL, "ReferenceBlackWhite", I, X}, {33432, tASCII, "Copyright", I, S},
    {40091, tBYTE, "XPTitle", I, X}, {40092, tBYTE, "XPComment", I, X}, {40093, tBYTE, "XPAuthor", I, X},
    {40094, tBYTE, "XPKeywords", I, X}, {40095, tBYTE, "XPSubject", I, X},

    {1, tASCII, "InteroperabilityIndex", E, X}, {2, tUNDEFINED, "InteroperabilityVersion", E, X},
    {285, tASCII, "PageName", E, X}, {286, tRATIONAL, "XPosition", E, X}, {287, tRATIONAL, "YPosition", E, X},
    {290, tSHORT, "GrayResponseUnit", E, X}, {291, tSHORT, "GrayResponseCurve", E, X},
    {18249, tSSHORT, "ImageRating", E, X}, {33434, tRATIONAL, "ExposureTime", E, X},
    {33437, tRATIONAL, "FNumber", E, X}, {34850, tSHORT, "ExposureProgram", E, X},
    {34852, tASCII, "SpectralSensitivity", E, X}, {34855, tSHORT, "PhotographicSensitivity", E, X},
    {34856, tUNDEFINED, "OECF", E, X}, {34864, tSHORT, "SensitivityType", E, X},
    {34865, tLONG, "StandardOutputSensitivity", E, X}, {34866, tLONG, "RecommendedExposureIndex", E, X},
    {34867, tLONG, "ISOSpeed", E, X}, {34868, tLONG, "ISOSpeedLatitudeyyy", E, X},
    {34869, tLONG, "ISOSpeedLatitudezzz", E, X}, {36864, tUNDEFINED, "ExifVersion", E, X},
    {36867, tDATE, "DateTimeOriginal", E, S}, {36868, tDATE, "DateTimeDigitized", E, X},
    {36880, tASCII, "OffsetTime", E, X}, {36881, tASCII, "OffsetTimeOriginal", E, X},
    {36882, tASCII, "OffsetTimeDigitized", E, X}, {37121, tUNDEFINED, "ComponentsConfiguration", E, X},
    {37122, tRATIONAL, "CompressedBitsPerPixel", E, X}, {37377, tSRATIONAL, "ShutterSpeedValue", E, X},
    {37378, tRATIONAL, "ApertureValue", E, X}, {37379, tSRATIONAL, "BrightnessValue", E, X},
    {37380, tSRATIONAL, "ExposureBiasValue", E, X}, {37381, tRATIONAL, "MaxApertureValue", E, X},
    {37382, tRATIONAL, "SubjectDistance", E, X}, {37383, tSHORT, "MeteringMode", E, X},
    {37384, tSHORT, "LightSource", E, X}, {37385, tSHORT, "Flash", E, X}, {37386, tRATIONAL, "FocalLength", E, X},
    {37396, tSHORT, "SubjectArea", E, X}, {37500, tUNDEFINED, "MakerNote", E, X},
    {37510, tUNDEFINED, "UserComment", E, S}, {37520, tASCII, "SubSecTime", E, X},
    {37521, tASCII, "SubSecTimeOriginal", E, X}, {37522, tASCII, "SubSecTimeDigitized", E, X},
    {37888, tSRATIONAL, "Temperature", E, X}, {37889, tRATIONAL, "Humidity", E, X},
    {37890, tRATIONAL, "Pressure", E, X}, {37891, tSRATIONAL, "WaterDepth", E, X},
    {37892, tRATIONAL, "Acceleration", E, X}, {37893, tSRATIONAL, "CameraElevationAngle", E, X},
    {40960, tUNDEFINED, "FlashpixVersion", E, X}, {40961, tSHORT, "ColorSpace", E, X},
    {40962, tLONG, "PixelXDimension", E, S}, {40963, tLONG, "PixelYDimension", E, S},
    {40964, tASCII, "RelatedSoundFile", E, X}, {41483, tRATIONAL, "FlashEnergy", E, X},
    {41484, tUNDEFINED, "SpatialFrequencyResponse", E, X}, {41486, tRATIONAL, "FocalPlaneXResolution", E, X},
    {41487, tRATIONAL, "FocalPlaneYResolution", E, X}, {41488, tSHORT, "FocalPlaneResolutionUnit", E, X},
    {41492, tSHORT, "SubjectLocation", E, X}, {41493, tRATIONAL, "ExposureIndex", E, X},
    {41495, tSHORT, "SensingMethod", E, X}, {41728, tUNDEFINED, "FileSource", E, X},
    {41729, tUNDEFINED, "SceneType", E, X}, {41730, tUNDEFINED, "CFAPattern", E, X},
    {41985, tSHORT, "CustomRendered", E, X}, {41986, tSHORT, "ExposureMode", E, X},
    {41987, tSHORT, "WhiteBalance", E, X}, {41988, tRATIONAL, "DigitalZoomRatio", E, X},
    {41989, tSHORT, "FocalLengthIn35mmFilm", E, X}, {41990, tSHORT, "SceneCaptureType", E, X},
    {41991, tRATIONAL, "GainControl", E, X}, {41992, tSHORT, "Contrast", E, X}, {41993, tSHORT, "Saturation", E, X},
    {41994, tSHORT, "Sharpness", E, X}, {41995, tUNDEFINED, "DeviceSettingDescription", E, X},
    {41996, tSHORT, "SubjectDistanceRange", E, X}, {42016, tASCII, "ImageUniqueID", E, X},
    {42032, tASCII, "CameraOwnerName", E, X}, {42033, tASCII, "BodySerialNumber", E, X},
    {42034, tRATIONAL, "LensSpecification", E, X}, {42035, tASCII, "LensMake", E, X},
    {42036, tASCII, "LensModel", E, X}, {42037, tASCII, "LensSerialNumber", E, X}, {42240, tRATIONAL, "Gamma", E, X},
};

// The index is the tag number: GPSVersionID is tag 0 and GPSHPositioningError tag 31. Nothing may
// be inserted or left out in between.
const char* const gpsTagTable[] = {
    "GPSVersionID", "GPSLatitudeRef", "GPSLatitude", "GPSLongitudeRef", "GPSLongitude", "GPSAltitudeRef",
    "GPSAltitude", "GPSTimeStamp", "GPSSatellites", "GPSStatus", "GPSMeasureMode", "GPSDOP", "GPSSpeedRef",
    "GPSSpeed", "GPSTrackRef", "GPSTrack", "GPSImgDirectionRef", "GPSImgDirection", "GPSMapDatum",
    "GPSDestLatitudeRef", "GPSDestLatitude", "GPSDestLongitudeRef", "GPSDestLongitude", "GPSDestBearingRef",
    "GPSDestBearing", "GPSDestDistanceRef", "GPSDestDistance", "GPSProcessingMethod", "GPSAreaInformation",
    "GPSDateStamp", "GPSDifferential", "GPSHPositioningError",
};

// The field types of the GPS tags, by tag, as the EXIF standard gives them.
const std::uint16_t gpsTagTypes[] = {
    tBYTE,     tASCII,    tRATIONAL, tASCII,     tRATIONAL,  tBYTE,     tRATIONAL, tRATIONAL,
    tASCII,    tASCII,    tASCII,    tRATIONAL,  tASCII,     tRATIONAL, tASCII,    tRATIONAL,
    tASCII,    tRATIONAL, tASCII,    tASCII,     tRATIONAL,  tASCII,    tRATIONAL, tASCII,
    tRATIONAL, tASCII,    tRATIONAL, tUNDEFINED, tUNDEFINED, tASCII,    tSHORT,    tRATIONAL,
};
// The writer indexes both tables with the same tag, so a missing type would be read past the end.
static_assert(std::size(gpsTagTypes) == std::size(gpsTagTable), "one type for each GPS tag");

// A standard name with up to three XMP properties that can supply it; a null marks an unused
// place.
struct XmpRow {
    const char* standard;
    const char* properties[3];
};

const XmpRow xmpPropertyTable[] = {
    {"Title", {"exif:ImageDescription", "dc:title", nullptr}},
    {"Make", {"exif:Make", "tiff:Make", nullptr}},
    {"Model", {"exif:Model", "tiff:Model", nullptr}},
    {"XResolution", {"exif:XResolution", "tiff:XResolution", nullptr}},
    {"YResolution", {"exif:YResolution", "tiff:YResolution", nullptr}},
    {"ResolutionUnit", {"exif:ResolutionUnit", "tiff:ResolutionUnit", nullptr}},
    {"Software", {"exif:Software", "xmp:CreatorTool", nullptr}},
    {"Author", {"exif:Artist", "dc:creator", nullptr}},
    {"Copyright", {"exif:Copyright", "dc:rights", nullptr}},
    {"CreationDate", {"exif:DateTimeOriginal", "xmp:CreateDate", "photoshop:DateCreated"}},
    {"Comment", {"exif:UserComment", "dc:description", nullptr}},
};

// Gives the name under "STD" where it differs from the tag name, and null where it does not. The
// reader stores by it and the writer looks up by it, so both must use this one list.
const char* standardAlias(std::uint16_t tag)
{
    switch (tag) {
    case 315: return "Author";
    case 36867: return "CreationDate";
    case 37510: return "Comment";
    default: return nullptr;
    }
}

// The writer's further names for a tag.
const char* writerAlias(std::uint16_t tag)
{
    // The size names apply to writing only: storeExifValue does not copy tags 256 and 257 to
    // "STD", so the reader has no use for them.
    switch (tag) {
    case 256: return "Width";
    case 257: return "Height";
    default: return standardAlias(tag);
    }
}

// The field type an entry of a table row is written with.
std::uint16_t storedType(std::uint16_t type)
{
    return type == tDATE ? std::uint16_t(tASCII) : type;
}

// Bytes per unit of a field type. The 0 tells decode to skip the entry; the writer divides by this
// result, so tDATE has to pass through storedType first.
int exifTypeSize(std::uint16_t type)
{
    switch (type) {
    case tBYTE: case tASCII: case tSBYTE: case tUNDEFINED: return 1;
    case tSHORT: case tSSHORT: return 2;
    case tLONG: case tSLONG: case tFLOAT: return 4;
    case tRATIONAL: case tSRATIONAL: case tDOUBLE: return 8;
    default: return 0;
    }
}

// The result points into the static table, or is null for a tag without a row.
const ExifTag* findTag(std::uint16_t tag)
{
    for (const ExifTag& t : exifTagTable)
        if (t.tag == tag)
            return &t;
    return nullptr;
}

// Reads numbers in the block's own byte order. The positions passed in count from the start of the
// bytes, while offsets stored in the file count from the header. The number readers do no bounds
// checks, so callers must ask fits first.
class ExifReader {
public:
    ExifReader(const std::uint8_t* bytes, std::size_t length, std::size_t header, bool bigEndian)
        : m_Bytes(bytes), m_Length(length), m_Header(header), m_Big(bigEndian)
    {
    }

    // Written as a subtraction because at + n could wrap around. With a length of 100, 20 bytes at
    // 90 fail since only 10 are left.
    bool fits(std::uint64_t at, std::uint64_t n) const { return at <= m_Length && n <= m_Length - at; }
    bool bigEndian() const { return m_Big; }
    std::uint16_t u16(std::size_t at) const
    {
        const std::uint8_t* p = m_Bytes + at;
        // The bytes 01 12 give 0x0112, which is 274, in big-endian order and 0x1201 in
        // little-endian order.
        return m_Big ? std::uint16_t(p[0] << 8 | p[1]) : std::uint16_t(p[1] << 8 | p[0]);
    }
    std::uint32_t u32(std::size_t at) const
    {
        const std::uint32_t a = u16(at), b = u16(at + 2);
        return m_Big ? (a << 16 | b) : (b << 16 | a);
    }
    std::uint64_t u64(std::size_t at) const
    {
        const std::uint64_t a = u32(at), b = u32(at + 4);
        return m_Big ? (a << 32 | b) : (b << 32 | a);
    }

    // One 12-byte entry; an invalid value when its type is unknown or its
    // value lies outside the block.
    QVariant decode(std::size_t entry, std::uint16_t* tagOut) const
    {
        *tagOut = u16(entry);
        const std::uint16_t type = u16(entry + 2);
        const std::uint32_t count = u32(entry + 4);
        const int size = exifTypeSize(type);
        if (size == 0)
            return QVariant();
        // Count is a 32-bit number from the file, so the product with a size of up to 8 needs 64
        // bits.
        const std::uint64_t bytes = std::uint64_t(count) * std::uint64_t(size);
        std::uint64_t at = entry + 8;
        // Up to four bytes sit in the entry itself, which the caller has already checked to lie
        // inside the block. Anything longer is stored elsewhere and the field holds its offset
        // from the header: with the header at 6, an offset of 26 means byte 32.
        if (bytes >= 5) {
            at = std::uint64_t(m_Header) + u32(entry + 8);
            if (!fits(at, bytes))
                return QVariant();
        }
        const auto p = std::size_t(at);
        if (type == tASCII) {
            const char* s = reinterpret_cast<const char*>(m_Bytes + p);
            std::size_t n = count;
            // With a NUL at the end the text stops at the first NUL, so "AB" followed by two NULs
            // gives "AB". Without one the whole count is taken, as some entries lack the
            // terminator. A count of 0 touches no byte.
            if (count > 0 && s[count - 1] == 0) {
                n = 0;
                while (n < count && s[n])
                    ++n;
            }
            // exiftool and exiv2 write texts as UTF-8; bytes that are no
            // UTF-8 (older writers, our own before) are Latin-1.
            const QByteArray bytes(s, int(n));
            // Decoding puts replacement characters in place of invalid bytes, so encoding the text
            // again shows whether anything was lost. A lone 0xE9 fails this test and is read as
            // Latin-1.
            const QString utf8 = QString::fromUtf8(bytes);
            return utf8.toUtf8() == bytes ? utf8 : QString::fromLatin1(bytes);
        }
        if (type == tUNDEFINED)
            return QByteArray(reinterpret_cast<const char*>(m_Bytes + p), int(count));
        // A single number is returned bare and several as a list. A count of 0 gives an empty
        // list, which is still a valid value to the caller.
        QVariantList list;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t q = p + std::size_t(i) * std::size_t(size);
            QVariant v;
            switch (type) {
            case tBYTE: v = int(m_Bytes[q]); break;
            case tSBYTE: v = int(std::int8_t(m_Bytes[q])); break;
            case tSHORT: v = int(u16(q)); break;
            case tSSHORT: v = int(std::int16_t(u16(q))); break;
            case tLONG: v = uint(u32(q)); break;
            case tSLONG: v = int(std::int32_t(u32(q))); break;
            // A zero denominator gives infinity or NaN here. storeExifValue still keeps such a
            // value under "EXIF" but does not pass it on to "STD".
            case tRATIONAL: v = double(u32(q)) / double(u32(q + 4)); break;
            case tSRATIONAL: v = double(std::int32_t(u32(q))) / double(std::int32_t(u32(q + 4))); break;
            case tFLOAT: {
                const std::uint32_t b = u32(q);
                float f;
                std::memcpy(&f, &b, 4);
                v = f;
                break;
            }
            // Only tDOUBLE gets here: the text and raw types have returned above, and unknown
            // types were turned away by their size of 0.
            default: {
                const std::uint64_t b = u64(q);
                double d;
                std::memcpy(&d, &b, 8);
                v = d;
            }
            }
            if (count == 1)
                return v;
            list.append(v);
        }
        return list;
    }

    // Borrowed, not copied: the bytes must outlive the reader.
    const std::uint8_t* m_Bytes;
    std::size_t m_Length;
    // Position of the byte order mark, from which offsets in the file are counted.
    std::size_t m_Header;
    bool m_Big;
};

void setValue(ContainerNode& c, const QByteArray& name, const QVariant& v)
{
    DataNode::ptr_t node = makeDataNode(name);
    node->append(v);
    c.setData(node);
}

// Lets callers leave a name alone once it has a value, so that the first source to fill it wins.
// The comparison is exact, including case.
bool hasData(const ContainerNode& c, const QByteArray& name)
{
    for (const DataNode::ptr_t& d : c.dataNodes())
        if (d->name() == name)
            return true;
    return false;
}

// Keeps the value under its tag name in "EXIF" and, for rows marked standard, also in "STD" under
// the alias if there is one: Artist, for example, is stored there as Author.
void storeExifValue(const QVariant& value, const ExifTag& row, ContainerNode& std, ContainerNode& exif)
{
    setValue(exif, row.name, value);
    // The pixel sizes recorded in the block stay under "EXIF" only, although their rows are marked
    // standard.
    if (!row.standard || row.tag == 256 || row.tag == 257 || row.tag == 40962 || row.tag == 40963)
        return;
    // A rational with a zero denominator (a resolution, say) means nothing
    // the document could use.
    if (value.type() == QVariant::Double && !std::isfinite(value.toDouble()))
        return;
    const char* alias = standardAlias(row.tag);
    const QByteArray name = alias ? alias : row.name;
    if (!hasData(std, name))
        setValue(std, name, value);
}

// Splits a value into the items of a field: a list as it is, a text at its spaces, anything else
// as one item. "100 200" gives two items, and an empty text none, which encodeValue takes as
// nothing to write.
QVariantList valueParts(const QVariant& v)
{
    if (v.type() == QVariant::List)
        return v.toList();
    if (v.type() == QVariant::String) {
        QVariantList out;
        for (const QString& w : v.toString().split(QLatin1Char(' '), Qt::SkipEmptyParts))
            out.append(w);
        return out;
    }
    return {v};
}

// Tag 34855 may hold more than one number, so it becomes a container of its own: the first goes to
// the speed, the second, if present, to the latitude.
void storeIsoSpeed(const QVariant& value, ContainerNode& exif)
{
    const QVariantList parts = valueParts(value);
    ContainerNode::ptr_t iso = makeContainerNode("PhotographicSensitivity");
    if (!parts.isEmpty())
        setValue(*iso, "ISO Speed", parts[0].toInt());
    if (parts.size() > 1)
        setValue(*iso, "ISO Latitude", parts[1].toInt());
    exif.setChild(iso);
}

// Takes the bit field apart into named parts. For 25, binary 0011001, bit 0 gives Fired "True",
// the return bits give "0", the mode bits give 3, which is "Auto", and both remaining flags are
// "False".
void storeFlash(const QVariant& value, ContainerNode& exif)
{
    const int v = value.toInt();
    static const char* const modes[] = {"Unknown", "On", "Off", "Auto"};
    auto yesNo = [](bool b) { return QString::fromLatin1(b ? "True" : "False"); };
    ContainerNode::ptr_t flash = makeContainerNode("Flash");
    setValue(*flash, "Fired: ", yesNo(v & 0x01));
    // These bits are kept in place and not shifted down, so the text is "0", "2", "4" or "6".
    setValue(*flash, "Return: ", QString::number(v & 0x06));
    // Two bits give an index from 0 to 3, which matches the four names.
    setValue(*flash, "Mode: ", QString::fromLatin1(modes[(v & 0x18) >> 3]));
    setValue(*flash, "Function: ", yesNo(v & 0x20));
    setValue(*flash, "RedEyeMode: ", yesNo(v & 0x40));
    exif.setChild(flash);
}

// Gives 0 for a value that does not convert to a number, such as a list.
std::uint64_t pointerValue(const QVariant& v)
{
    bool ok = false;
    const qulonglong p = v.toULongLong(&ok);
    return ok ? p : 0;
}

} // namespace

// Name for a tag without a table row, padded to four digits: 4097 becomes "tag:1001" and 11
// becomes "tag:000b". The writer looks up Interoperability entries by the same form, so changing
// it here affects both directions.
QByteArray hexTagName(std::uint16_t tag)
{
    return "tag:" + QByteArray::number(tag, 16).rightJustified(4, '0');
}

// Builds a root with the children "STD" and "EXIF", which exist even when nothing can be read. A
// check that fails ends the reading and returns what has been gathered up to then, so callers get
// a partial tree and no error.
ContainerNode::ptr_t readExifBlock(const std::uint8_t* bytes, std::size_t length)
{
    ContainerNode::ptr_t root = makeContainerNode();
    ContainerNode::ptr_t std = makeContainerNode("STD");
    ContainerNode::ptr_t exif = makeContainerNode("EXIF");
    root->setChild(std);
    root->setChild(exif);
    if (!bytes || length < 8)
        return root;
    // The TIFF header need not come first: blocks often begin with "Exif" and two NULs, which puts
    // it at 6. The first pair "II" or "MM" is taken as the header.
    std::size_t h = 0;
    bool found = false;
    for (; h + 2 <= length; ++h)
        if ((bytes[h] == 'I' && bytes[h + 1] == 'I') || (bytes[h] == 'M' && bytes[h + 1] == 'M')) {
            found = true;
            break;
        }
    if (!found)
        return root;
    const ExifReader r(bytes, length, h, bytes[h] == 'M');
    // The first directory may lie anywhere after the header, as TIFF allows:
    // exiftool, for one, puts it at 16.
    if (!r.fits(h, 8) || r.u16(h + 2) != 42 || r.u32(h + 4) < 8)
        return root;
    // Added in 64 bits, so that a large offset from the file cannot wrap and look valid.
    const std::uint64_t first = h + std::uint64_t(r.u32(h + 4));

    // Filled in by walk when it meets the pointer tags, as positions in the block. A 0 means that
    // no such directory has been found.
    std::uint64_t exifAt = 0, gpsAt = 0, interopAt = 0;
    // Stores the entries of one directory and notes where the others lie. It reads without
    // checking the directory's bounds, so fitsDirectory must have approved the position. Entry i
    // starts at 2 + 12 * i: for a directory at 8, the first two are at 10 and 22.
    auto walk = [&](std::uint64_t at, bool exifDirectory) {
        const std::uint16_t n = r.u16(std::size_t(at));
        for (std::uint16_t i = 0; i < n; ++i) {
            std::uint16_t tag = 0;
            QVariant v = r.decode(std::size_t(at) + 2 + 12 * std::size_t(i), &tag);
            if (!v.isValid())
                continue;
            // The comment starts with a character code, and its Unicode form depends on the
            // block's byte order, so it is decoded before it is stored.
            if (tag == 37510)
                v = decodeUnicodeText(v, r.bigEndian());
            // Pointers are offsets from the header; adding h makes them positions in the block.
            // The ISO and flash values are split into containers only in the EXIF directory;
            // elsewhere they are stored like other tags.
            if (tag == 34665)
                exifAt = pointerValue(v) + h;
            else if (tag == 34853)
                gpsAt = pointerValue(v) + h;
            else if (tag == 40965)
                interopAt = pointerValue(v) + h;
            else if (exifDirectory && tag == 34855)
                storeIsoSpeed(v, *exif);
            else if (exifDirectory && tag == 37385)
                storeFlash(v, *exif);
            else if (const ExifTag* row = findTag(tag))
                storeExifValue(v, *row, *std, *exif);
            else
                setValue(*exif, hexTagName(tag), v);
        }
    };
    // Whether a directory's count and entries lie inside the block.
    auto fitsDirectory = [&](std::uint64_t at) {
        // The first test must come first, as it makes the count readable for the second. The
        // offset of a next directory, which may follow the entries, is not read and so not
        // required.
        return r.fits(at, 2) && r.fits(at + 2, 12 * std::uint64_t(r.u16(std::size_t(at))));
    };

    if (!fitsDirectory(first))
        return root;
    // The first directory must be walked before the others, since it supplies the position of the
    // EXIF directory. It also means that its values reach "STD" first.
    walk(first, false);
    if (exifAt >= 1) {
        if (!fitsDirectory(exifAt))
            return root;
        walk(exifAt, true);
    }
    // Reads a side directory into a container of its own. Unlike walk it neither fills "STD" nor
    // follows pointers, and it too needs a position that fitsDirectory has approved.
    auto side = [&](std::uint64_t at, const QByteArray& name, bool gps) -> ContainerNode::ptr_t {
        ContainerNode::ptr_t c = makeContainerNode(name);
        const std::uint16_t n = r.u16(std::size_t(at));
        for (std::uint16_t i = 0; i < n; ++i) {
            std::uint16_t tag = 0;
            QVariant v = r.decode(std::size_t(at) + 2 + 12 * std::size_t(i), &tag);
            if (!v.isValid())
                continue;
            if (gps && (tag == 27 || tag == 28))
                v = decodeUnicodeText(v, r.bigEndian());
            // GPS tags have their own numbering and must not reach findTag: tag 1 is
            // GPSLatitudeRef here but InteroperabilityIndex in the main table.
            QByteArray tagName;
            if (gps && tag < sizeof(gpsTagTable) / sizeof(gpsTagTable[0]))
                tagName = gpsTagTable[tag];
            else if (const ExifTag* row = gps ? nullptr : findTag(tag))
                tagName = row->name;
            else
                tagName = hexTagName(tag);
            setValue(*c, tagName, v);
        }
        return c;
    };
    // This waits until both walks are done, because the pointer can turn up in either directory.
    if (interopAt >= 1) {
        if (!fitsDirectory(interopAt))
            return root;
        exif->setChild(side(interopAt, "Interoperability", false));
    }
    if (gpsAt >= 1) {
        if (!fitsDirectory(gpsAt))
            return root;
        exif->setChild(side(gpsAt, "GPS", true));
    }
    return root;
}

namespace {

// Writes the low 16 bits with the low byte first, whatever the machine's own order, to match the
// "II" header of the written block.
void put16(QByteArray& a, std::uint32_t v)
{
    a.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
}

void put32(QByteArray& a, std::uint32_t v)
{
    put16(a, v & 0xFFFF);
    put16(a, v >> 16);
}

// One directory entry ready to be laid out. The bytes are already in little-endian order, and
// count is in units of the type: a resolution of 8 bytes has a count of 1.
struct Entry {
    std::uint16_t tag;
    std::uint16_t type;
    std::uint32_t count;
    QByteArray bytes;
};

// BYTE values as bytes: the tag reader keeps them so, this one's reader as
// a list of numbers.
QByteArray tagBytes(const QVariant& value)
{
    // Numbers in a list are reduced to one byte each, and a single number is treated as a list of
    // one.
    if (value.type() == QVariant::ByteArray)
        return value.toByteArray();
    QByteArray bytes;
    for (const QVariant& item : value.type() == QVariant::List ? value.toList() : QVariantList{value})
        bytes.append(char(item.toUInt()));
    return bytes;
}

// Searches one section for a row: first by the tag name, then by its alias. For the EXIF section
// splitExifValue gets the last try. An invalid result lets writeExifBlock go on to its next
// source.
QVariant findValue(const MetaData& meta, const char* section, const ExifTag& row, bool exifSection)
{
    const MetaDataSection::ptr_t& s = meta.GetSection(section);
    if (!s)
        return QVariant();
    if (s->HasValue(row.name))
        return s->GetValue(row.name);
    const char* alias = exifSection ? (row.tag == 34855 ? "ISOSpeedRatings" : nullptr) : writerAlias(row.tag);
    if (alias && s->HasValue(alias))
        return s->GetValue(alias);
    if (exifSection)
        return splitExifValue(meta, row.tag);
    return QVariant();
}

// False, with nothing written, for a value no rational can hold.
bool encodeExifRationals(const QVariantList& items, bool isSigned, QByteArray& out)
{
    for (const QVariant& item : items) {
        double v = item.toDouble();
        if (!std::isfinite(v))
            return false;
        // The sign is set aside and put back on the numerator at the end, so the steps between
        // work on a positive number.
        const bool negative = isSigned && v < 0;
        v = std::fabs(v);
        // A signed numerator holds 31 bits: more would turn its sign.
        const double top = isSigned ? 2147483647.0 : 4294967295.0;
        if (v > top)
            v = top;
        const double whole = std::floor(v);
        const auto i = std::uint64_t(whole);
        const double f = v - whole;
        std::uint32_t num = std::uint32_t(i), den = 1;
        if (f != 0) {
            // Keeps i * d + n within 31 bits, because (i + 1) * largest does not exceed
            // 2147483647. For 72.5 the limit is 10000, the half becomes 1/2 and the result is
            // 145/2. For a whole part of 1000000 the limit drops to 2147; for very large ones it
            // reaches 1 or 0 and the fraction is dropped.
            const std::int64_t largest = std::min<std::int64_t>(2147483647 / std::int64_t(i + 1), 10000);
            std::int64_t n = 0, d = 1;
            Orvik::rationalApproximation(f, largest, &n, &d);
            num = std::uint32_t(i * std::uint64_t(d) + std::uint64_t(n));
            den = std::uint32_t(d);
        }
        // A negative numerator is stored in two's complement: -1/2 is written as 0xFFFFFFFF and 2.
        put32(out, negative ? std::uint32_t(-std::int64_t(num)) : num);
        put32(out, den);
    }
    return true;
}

// Encodes a value by the row's type. True with an empty result means there is nothing to write,
// and false that the value cannot be encoded. The numeric branches append, so the caller must pass
// an empty array.
bool encodeValue(const ExifTag& row, const QVariant& value, QByteArray& out)
{
    if (row.type == tASCII || row.type == tDATE) {
        // Bytes as read from a file are kept; up to their own NUL.
        // Dates as the tag readers of other formats give them, in the
        // standard's own form.
        // An XMP date (text in ISO form) in a date row is written in the
        // standard's form too, at its own wall-clock time.
        const QDateTime xmpDate =
            row.type == tDATE && value.type() == QVariant::String && value.toString().contains(u'T')
                ? QDateTime::fromString(value.toString(), Qt::ISODateWithMs)
                : QDateTime();
        if (value.type() == QVariant::DateTime || xmpDate.isValid())
            out = (xmpDate.isValid() ? xmpDate : value.toDateTime())
                      .toString(QStringLiteral("yyyy:MM:dd HH:mm:ss"))
                      .toLatin1();
        else
            out = value.type() == QVariant::ByteArray ? value.toByteArray() : value.toString().toUtf8();
        // Cutting and then appending leaves exactly one NUL at the end, whether or not the source
        // had its own. An empty text thus still yields one byte and gets an entry.
        if (const int nul = out.indexOf('\0'); nul >= 0)
            out.truncate(nul);
        out.append('\0');
        return true;
    }
    // The main table has no tags 27 and 28, so the second half matches only the rows that
    // writeExifBlock makes up for GPS tags.
    if (row.type == tUNDEFINED && value.type() == QVariant::String &&
        (row.tag == 37510 || (!row.imageDirectory && !row.standard && (row.tag == 27 || row.tag == 28)))) {
        // A comment (or GPS text) the readers gave as text gets its
        // character code back in the block's little-endian order.
        out = userCommentBytes(value.toString(), kByteOrderII);
        return true;
    }
    if (row.type == tUNDEFINED || (row.type == tBYTE && value.type() == QVariant::ByteArray)) {
        out = value.toByteArray();
        return true;
    }
    const QVariantList items = valueParts(value);
    if (items.isEmpty())
        return true;
    // Each number is converted to the field's width. Rationals leave the loop at the first item,
    // because encodeExifRationals handles the whole list itself.
    for (const QVariant& item : items) {
        switch (row.type) {
        case tBYTE: out.append(char(item.toULongLong())); break;
        case tSBYTE: out.append(char(item.toLongLong())); break;
        case tSHORT: put16(out, std::uint32_t(item.toULongLong())); break;
        case tSSHORT: put16(out, std::uint32_t(item.toLongLong())); break;
        case tLONG: put32(out, std::uint32_t(item.toULongLong())); break;
        case tSLONG: put32(out, std::uint32_t(item.toLongLong())); break;
        case tFLOAT: {
            const float f = float(item.toDouble());
            std::uint32_t b;
            std::memcpy(&b, &f, 4);
            put32(out, b);
            break;
        }
        case tDOUBLE: {
            const double d = item.toDouble();
            std::uint64_t b;
            std::memcpy(&b, &d, 8);
            // The low half goes first, so that all eight bytes end up in little-endian order.
            put32(out, std::uint32_t(b));
            put32(out, std::uint32_t(b >> 32));
            break;
        }
        case tRATIONAL:
        case tSRATIONAL:
            return encodeExifRationals(items, row.type == tSRATIONAL, out);
        default:
            return false;
        }
    }
    return true;
}

// Appends a directory at the block's current end: count, entries, a closing offset, then the
// values that did not fit into the entries. Offsets count from the start of the block, which works
// because its header is at 0.
void layDirectory(QByteArray& block, const std::vector<Entry>& entries)
{
    put16(block, std::uint32_t(entries.size()));
    // The count is already in the block here. For a directory at 8 with three entries the size is
    // 10, so the values start at 10 + 36 + 4 = 50.
    std::uint32_t valueAt = std::uint32_t(block.size()) + 12 * std::uint32_t(entries.size()) + 4;
    QByteArray values;
    for (const Entry& e : entries) {
        put16(block, e.tag);
        put16(block, e.type);
        put32(block, e.count);
        // The same bound as in decode: up to four bytes are stored in the entry itself and filled
        // up with zeros, and longer values leave their offset there.
        if (e.bytes.size() <= 4) {
            QByteArray v = e.bytes;
            v.append(QByteArray(4 - v.size(), '\0'));
            block.append(v);
        } else {
            put32(block, valueAt + std::uint32_t(values.size()));
            values.append(e.bytes);
            // TIFF puts every value at an even offset; exiftool warns otherwise.
            if (values.size() % 2)
                values.append('\0');
        }
    }
    // A zero offset says that no further directory follows in the chain.
    put32(block, 0);
    block.append(values);
}

} // namespace

namespace {

// Each name's value, not empty, from another format's "/TMP/IFD0", else
// from "/EXIF" as the WebP reader keeps them.
template <class Value, class Take>
std::vector<std::pair<QByteArray, Value>> firstDirectoryValues(const MetaData& metadata,
                                                               std::initializer_list<const char*> names, Take take)
{
    std::vector<std::pair<QByteArray, Value>> values;
    for (const char* name : names)
        for (const char* section : {"/TMP/IFD0", "/EXIF"}) {
            const MetaDataSection::ptr_t& s = metadata.GetSection(section);
            // A missing section, a missing name and an empty value all end up as an empty Value,
            // so each of them leads on to the next section.
            const Value v = s && s->HasValue(name) ? take(s->GetValue(name)) : Value();
            if (!v.isEmpty()) {
                values.emplace_back(name, v);
                break;
            }
        }
    return values;
}

} // namespace

// The results follow the order of the names given here, and names without a text are left out.
std::vector<std::pair<QByteArray, QString>> describingDirectoryTexts(const MetaData& metadata)
{
    return firstDirectoryValues<QString>(metadata, {"ImageDescription", "DocumentName", "HostComputer"},
                                         [](const QVariant& v) { return v.toString(); });
}

std::vector<std::pair<QByteArray, QByteArray>> windowsDirectoryTexts(const MetaData& metadata)
{
    return firstDirectoryValues<QByteArray>(metadata, {"XPTitle", "XPComment", "XPAuthor", "XPKeywords", "XPSubject"},
                                            [](const QVariant& v) { return tagBytes(v); });
}

// Collects the entries of up to four directories, then lays them out and links them. A value that
// cannot be encoded in the main or GPS tags is logged, added to the error text and left out, while
// the rest is still written. Without metadata the block holds a first directory with just the
// pointer to an empty EXIF directory. Both outputs may be null.
void writeExifBlock(const MetaData* metadata, QByteArray* out, QString* errors, std::uint32_t sources)
{
    QString problems;
    std::vector<Entry> image, exif;
    for (const ExifTag& row : exifTagTable) {
        QVariant value;
        if (metadata) {
            // The first valid value wins: the standard section, then "EXIF", then IPTC and XMP,
            // with "EXIF" the only one of these that no flag controls. A valid but null value also
            // ends the search, and the row is then skipped.
            if (sources & ExifFromStd)
                value = findValue(*metadata, "/STD", row, false);
            if (!value.isValid())
                value = findValue(*metadata, "/EXIF", row, true);
            if (!value.isValid() && (sources & ExifFromIptc))
                value = findValue(*metadata, "/IPTC", row, false);
            if (!value.isValid() && (sources & ExifFromXmp))
                value = findValue(*metadata, "/XMP", row, false);
            // The describing texts of another format's directory, which no
            // standard entry carries.
            if (!value.isValid() && (row.tag == 269 || row.tag == 270 || row.tag == 316 ||
                                     (row.tag >= 40091 && row.tag <= 40095)))
                value = findValue(*metadata, "/TMP/IFD0", row, false);
        }
        if (!value.isValid() || value.isNull())
            continue;
        QByteArray bytes;
        if (!encodeValue(row, value, bytes)) {
            problems += QStringLiteral("Error tag data.\n");
            qCCritical(fileFormatLog()) << "Error tag data." << row.name;
            continue;
        }
        if (bytes.isEmpty())
            continue;
        const std::uint16_t type = storedType(row.type);
        // A date text has 19 characters and its NUL, so its count is 20 / 1; one rational has 8 /
        // 8 = 1.
        Entry e{row.tag, type, std::uint32_t(bytes.size() / exifTypeSize(type)), bytes};
        (row.imageDirectory ? image : exif).push_back(e);
    }
    // The GPS directory, as the WebP reader leaves it below "EXIF" or the
    // tag reader of other formats at the top.
    std::vector<Entry> gps;
    if (metadata) {
        // The first section that has the tag supplies it, so "/EXIF/GPS" goes before "/GPS".
        const MetaDataSection::ptr_t* sections[] = {&metadata->GetSection("/EXIF/GPS"),
                                                    &metadata->GetSection("/GPS")};
        // Counting upward also gives the entries the ascending order TIFF asks for.
        for (std::uint16_t tag = 0; tag < std::size(gpsTagTable); ++tag) {
            QVariant value;
            for (const MetaDataSection::ptr_t* section : sections)
                if (!value.isValid() && *section && (*section)->HasValue(gpsTagTable[tag]))
                    value = (*section)->GetValue(gpsTagTable[tag]);
            if (!value.isValid() || value.isNull())
                continue;
            // A row made up for encodeValue; the flags E and X are part of how it recognises GPS
            // texts.
            const ExifTag row{tag, gpsTagTypes[tag], gpsTagTable[tag], E, X};
            QByteArray bytes;
            if (row.type == tBYTE && value.type() == QVariant::ByteArray)
                bytes = value.toByteArray();
            else if (row.type == tBYTE && value.type() == QVariant::String) // "2.2.0.0"
                for (const QString& part : value.toString().split(QLatin1Char('.')))
                    bytes.append(char(part.toUInt()));
            else if (!encodeValue(row, value, bytes)) {
                problems += QStringLiteral("Error tag data.\n");
                qCCritical(fileFormatLog()) << "Error tag data." << row.name;
                continue;
            }
            if (!bytes.isEmpty())
                gps.push_back(
                    Entry{tag, row.type, std::uint32_t(bytes.size() / exifTypeSize(row.type)), bytes});
        }
    }
    // The Interoperability directory below "EXIF": its index and version,
    // and the related image's format and size, by the names the tag readers
    // give them or by those of tags this reader has no name for.
    std::vector<Entry> interop;
    if (metadata) {
        if (const MetaDataSection::ptr_t& section = metadata->GetSection("/EXIF/Interoperability")) {
            static const ExifTag kRelatedImageTags[] = {{4096, tASCII, "RelatedImageFileFormat", E, X},
                                                        {4097, tSHORT, "RelatedImageWidth", E, X},
                                                        {4098, tSHORT, "RelatedImageLength", E, X}};
            std::vector<ExifTag> rows;
            // Tags 1 and 2 come from the main table and 4096 to 4098 are added after them, which
            // keeps the rows ascending.
            for (const ExifTag& row : exifTagTable)
                if (row.tag <= 2)
                    rows.push_back(row);
            rows.insert(rows.end(), std::begin(kRelatedImageTags), std::end(kRelatedImageTags));
            // A copy, because the type may be widened below and the shared tables must stay as
            // they are.
            for (ExifTag row : rows) {
                QVariant value;
                if (section->HasValue(row.name))
                    value = section->GetValue(row.name);
                else if (const QByteArray hex = hexTagName(row.tag); section->HasValue(hex.constData()))
                    value = section->GetValue(hex.constData());
                else
                    continue;
                // A size past 16 bits takes the long form the standard allows.
                if (row.type == tSHORT && value.toULongLong() > 0xFFFF)
                    row.type = tLONG;
                QByteArray bytes;
                if (encodeValue(row, value, bytes) && !bytes.isEmpty())
                    interop.push_back(Entry{row.tag, row.type,
                                            std::uint32_t(bytes.size() / exifTypeSize(row.type)), bytes});
            }
        }
    }
    // Pointers in tag order (the Windows texts, 40091 on, follow them);
    // their values are known once the directories before them are laid.
    const auto pointerAt = [&](std::uint16_t tag) {
        // Inserts a placeholder before the first entry with a higher tag and returns its index.
        // With tags 256, 33432 and 40091 present, the EXIF pointer gets index 2 and the GPS
        // pointer index 3.
        const auto at = std::find_if(image.begin(), image.end(), [tag](const Entry& e) { return e.tag > tag; });
        return std::size_t(image.insert(at, Entry{tag, tLONG, 1, QByteArray(4, '\0')}) - image.begin());
    };
    // The EXIF pointer has to go in first: the GPS tag is higher and lands behind it, so the index
    // kept here stays right.
    const std::size_t exifPointer = pointerAt(34665);
    const std::size_t gpsPointer = gps.empty() ? 0 : pointerAt(34853);
    std::size_t interopPointer = 0;
    if (!interop.empty()) {
        const auto at = std::find_if(exif.begin(), exif.end(), [](const Entry& e) { return e.tag > 40965; });
        // Taken before the insertion, which makes the iterators into the vector invalid.
        interopPointer = std::size_t(at - exif.begin());
        exif.insert(at, Entry{40965, tLONG, 1, QByteArray(4, '\0')});
    }
    // The header takes 8 bytes: the byte order mark, 42, and the offset 8 of the first directory,
    // which follows directly.
    QByteArray block("II");
    put16(block, 42);
    put32(block, 8);
    layDirectory(block, image);
    // Writes the block's current end into a pointer entry, so it must be called right before the
    // directory it points to is laid. The value field is 8 bytes into the entry: for entry 2 of
    // the directory at 8 that is 8 + 2 + 24 + 8 = 42. Four bytes replace four, so nothing moves.
    auto pointTo = [&](std::size_t directory, std::size_t entry) {
        QByteArray at;
        put32(at, std::uint32_t(block.size()));
        block.replace(int(directory + 2 + 12 * entry + 8), 4, at);
    };
    pointTo(8, exifPointer);
    // Remembered because the Interoperability pointer lies in this directory and is patched only
    // after it has been laid.
    const std::size_t exifAt = std::size_t(block.size());
    layDirectory(block, exif);
    if (!interop.empty()) {
        pointTo(exifAt, interopPointer);
        layDirectory(block, interop);
    }
    if (!gps.empty()) {
        pointTo(8, gpsPointer);
        layDirectory(block, gps);
    }
    if (out)
        *out = block;
    if (errors)
        *errors = problems;
}

// Strips a UTF-8 byte order mark and returns the part from the opening x:xmpmeta tag through its
// closing tag, without the wrapper or padding around it. If either tag is missing, the whole text
// comes back.
QString cutXmpPacket(const QByteArray& bytes)
{
    QByteArray b = bytes;
    if (b.startsWith("\xEF\xBB\xBF"))
        b.remove(0, 3);
    QString text = QString::fromUtf8(b);
    // Searched without the closing bracket, since the tag may carry attributes.
    const int start = text.indexOf(QLatin1String("<x:xmpmeta"));
    const QLatin1String close("</x:xmpmeta>");
    const int end = start < 0 ? -1 : text.indexOf(close, start);
    if (start >= 0 && end >= 0)
        text = text.mid(start, end + close.size() - start);
    return text;
}

// Reads the packet as a stream and fills standard names from the properties in the table. Names
// that already have a value do not enter the lookup, so the packet cannot replace them.
void mapXmpProperties(const QString& packet, ContainerNode& std)
{
    std::map<QString, const XmpRow*> lookup;
    for (const XmpRow& row : xmpPropertyTable)
        if (!hasData(std, row.standard))
            for (const char* p : row.properties)
                if (p)
                    lookup[QString::fromLatin1(p)] = &row;
    QXmlStreamReader xml(packet);
    // Names are then compared as written, prefix included, which is the form the table uses.
    xml.setNamespaceProcessing(false);
    auto nextStart = [&]() {
        // The reader also reports its end after a parse error, so a damaged packet stops the
        // search and the values found before it remain.
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement)
                return true;
        }
        return false;
    };
    // Stops early once no property is left to look for.
    while (!lookup.empty() && nextStart()) {
        const QString name = xml.qualifiedName().toString();
        const auto it = lookup.find(name);
        if (it == lookup.end())
            continue;
        const XmpRow* row = it->second;
        const QString prefix = name.section(':', 0, 0);
        // Dublin Core properties wrap their text in a Bag, Seq or Alt of li items. Two more start
        // tags are stepped through to reach the first item, and further items are not read.
        if (prefix == QLatin1String("dc")) {
            if (!nextStart())
                break;
            // Taking the part after the last colon gives the bare name, whichever prefix the
            // packet uses for these elements.
            const QString container = xml.name().toString().section(':', -1);
            if (container != QLatin1String("Bag") && container != QLatin1String("Seq") &&
                container != QLatin1String("Alt"))
                continue;
            if (!nextStart() || xml.name().toString().section(':', -1) != QLatin1String("li"))
                continue;
        }
        // An element without text right after its start tag is passed over, and its property stays
        // in the lookup.
        if (xml.readNext() != QXmlStreamReader::Characters || xml.text().isEmpty())
            continue;
        const QString text = xml.text().toString();
        QVariant value = text;
        const QByteArray standard = row->standard;
        if (standard == "XResolution" || standard == "YResolution") {
            // "300/1" is kept as the number it means, as other readers keep resolutions.
            const int slash = text.indexOf('/');
            bool okN = false, okD = false;
            const double n = (slash < 0 ? text : text.left(slash)).trimmed().toDouble(&okN);
            const double d = slash < 0 ? 1.0 : text.mid(slash + 1).trimmed().toDouble(&okD);
            // Anything else stays a text: "300/0" is stored as those characters, not as a number.
            if (okN && (slash < 0 || (okD && d != 0)))
                value = n / d;
        }
        setValue(std, standard, value);
        // An exif property settles its standard name, so the row's other properties are dropped
        // from the lookup. A value from another prefix leaves them in, and a later exif property
        // is still taken. The row lies in the static table and is not affected by the erasing.
        if (prefix == QLatin1String("exif"))
            for (const char* p : row->properties)
                if (p)
                    lookup.erase(QString::fromLatin1(p));
    }
}

} // namespace Orvik::Document::FileFormat
