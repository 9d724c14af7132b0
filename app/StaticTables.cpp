/*
 * Holds fixed lookup data for image metadata, block transforms, colours and SVG, and gives access
 * to per-thread images and shared locks. The four tag tables are plain arrays searched by
 * findTag(). The other tables sit behind functions whose local static is built on the first call,
 * under the language's guard against concurrent first calls, and is then shared as one const
 * object. threadImageSlot() and svgLock() instead return state that callers change, so they check
 * the index.
 */
#include "app/StaticTables.h"

#include "app/ProductInfo.h"

#include <QImage>

#include <cmath>
#include <stdexcept>

namespace Orvik {

const char* softwareName()
{
    // The static is needed because the function returns a pointer into this string: a plain local
    // would be destroyed on return. Callers may keep the pointer but must not free it.
    static const std::string name = "ORVIK " + ProductInfo::productName().toStdString();
    return name.c_str();
}

namespace StaticTables {

namespace {
constexpr uint32_t kAny = 0;
constexpr double kPi = 3.14159265358979323846;
// The float nearest to the square root of 1/8, used as a double.
constexpr double kSqrtEighth = 0.3535533845424652;
} // namespace

// Allowed types are OR-ed bits: DotRange accepts kByte | kShort, which is 2 + 8 = 10. The rows do
// not ascend throughout, as 0x83BB stands before 0x8298, so a binary search could miss rows.
// Change the count in the header together with the rows: too many fail to compile, but too few
// leave a zero-filled row with a null name.
const TagDescriptor kTiffTags[kTiffTagCount] = {
    {0x00FE, kLong, 1, "NewSubfileType"},
    {0x0100, kLong, 1, "ImageWidth"},
    {0x0101, kLong, 1, "ImageLength"},
    {0x0102, kShort, kAny, "BitsPerSample"},
    {0x0103, kShort, 1, "Compression"},
    {0x0106, kShort, 1, "PhotometricInterpretation"},
    {0x0107, kShort, 1, "Thresholding"},
    {0x0108, kShort, 1, "CellWidth"},
    {0x0109, kShort, 1, "CellLength"},
    {0x010A, kShort, 1, "FillOrder"},
    {0x010D, kAscii, kAny, "DocumentName"},
    {0x010E, kAscii, kAny, "ImageDescription"},
    {0x010F, kAscii, kAny, "Make"},
    {0x0110, kAscii, kAny, "Model"},
    {0x0111, kLong, kAny, "StripOffsets"},
    {0x0112, kShort, 1, "Orientation"},
    {0x0115, kShort, 1, "SamplesPerPixel"},
    {0x0116, kLong, 1, "RowsPerStrip"},
    {0x0117, kLong, kAny, "StripByteCounts"},
    {0x0118, kShort, kAny, "MinSampleValue"},
    {0x0119, kShort, kAny, "MaxSampleValue"},
    {0x011A, kRational, kAny, "XResolution"},
    {0x011B, kRational, kAny, "YResolution"},
    {0x011C, kShort, 1, "PlanarConfiguration"},
    {0x011D, kAscii, kAny, "PageName"},
    {0x011E, kRational, kAny, "XPosition"},
    {0x011F, kRational, kAny, "YPosition"},
    {0x0122, kShort, 1, "GrayResponseUnit"},
    {0x0128, kShort, 1, "ResolutionUnit"},
    {0x0131, kAscii, kAny, "Software"},
    {0x0132, kDateTime, 20, "DateTime"},
    {0x013B, kAscii, kAny, "Artist"},
    {0x013C, kAscii, kAny, "HostComputer"},
    {0x013E, kRational, 2, "WhitePoint"},
    {0x013F, kRational, 6, "PrimaryChromaticities"},
    {0x0141, kShort, 2, "HalftoneHints"},
    {0x0142, kLong, 1, "TileWidth"},
    {0x0143, kLong, 1, "TileLength"},
    {0x0144, kLong, kAny, "TileOffsets"},
    {0x0145, kLong, kAny, "TileByteCounts"},
    {0x014C, kShort, 1, "InkSet"},
    {0x014D, kAscii, kAny, "InkNames"},
    {0x014E, kShort, 1, "NumberOfInks"},
    {0x0150, kByte | kShort, kAny, "DotRange"},
    {0x0151, kAscii, kAny, "TargetPrinter"},
    {0x0152, kShort, kAny, "ExtraSamples"},
    {0x0153, kShort, kAny, "SampleFormat"},
    {0x015B, kUndefined, kAny, "JPEGTables"},
    {0x0212, kShort, 2, "YCbCrSubSampling"},
    {0x0214, kRational, 6, "ReferenceBlackWhite"},
    {0x02BC, kByte, kAny, "XMLPacket"},
    // Readers rely on this order: IPTCNAA stands before Copyright.
    {0x83BB, kUndefined, kAny, "IPTCNAA"},
    {0x8298, kAscii, kAny, "Copyright"},
    {0x8769, kLong, 1, "Exif IFD Pointer"},
    {0x8773, kUndefined, kAny, "InterColorProfile"},
    {0x8825, kLong, 1, "GPSIFD"},
};

// Counts of text fields include the terminating NUL: a date-time of the form YYYY:MM:DD HH:MM:SS
// has 19 characters and needs 20, and a 32-character ImageUniqueID needs 33.
const TagDescriptor kExifTags[kExifTagCount] = {
    {0x829A, kRational, 1, "ExposureTime"},
    {0x829D, kRational, 1, "FNumber"},
    {0x8822, kShort, 1, "ExposureProgram"},
    {0x8824, kAscii, kAny, "SpectralSensitivity"},
    {0x8827, kShort, kAny, "ISOSpeedRatings"},
    {0x8828, kUndefined, kAny, "OECF"},
    {0x9000, kUndefined, 4, "ExifVersion"},
    {0x9003, kDateTime, 20, "DateTimeOriginal"},
    {0x9004, kDateTime, 20, "DateTimeDigitized"},
    {0x9201, kSRational, 1, "ShutterSpeedValue"},
    {0x9202, kRational, 1, "ApertureValue"},
    {0x9203, kSRational, 1, "BrightnessValue"},
    {0x9204, kSRational, 1, "ExposureBiasValue"},
    {0x9205, kRational, 1, "MaxApertureValue"},
    {0x9206, kRational, 1, "SubjectDistance"},
    {0x9207, kShort, 1, "MeteringMode"},
    {0x9208, kShort, 1, "LightSource"},
    {0x9209, kShort, 1, "Flash"},
    {0x920A, kRational, 1, "FocalLength"},
    {0x9214, kShort, kAny, "SubjectArea"},
    {0x9286, kUndefined, kAny, "UserComment"},
    {0x9290, kAscii, kAny, "SubSecTime"},
    {0x9291, kAscii, kAny, "SubSecTimeOriginal"},
    {0x9292, kAscii, kAny, "SubSecTimeDigitized"},
    {0xA000, kUndefined, 4, "FlashpixVersion"},
    {0xA001, kShort, 1, "ColorSpace"},
    {0xA002, kShort | kLong, 1, "PixelXDimension"},
    {0xA003, kShort | kLong, 1, "PixelYDimension"},
    {0xA004, kAscii, 13, "RelatedSoundFile"},
    {0xA005, kIfdPointer, 1, "InteroperabilityIFD"},
    {0xA20B, kRational, 1, "FlashEnergy"},
    {0xA20C, kUndefined, kAny, "SpatialFrequencyResponse"},
    {0xA20E, kRational, 1, "FocalPlaneXResolution"},
    {0xA20F, kRational, 1, "FocalPlaneYResolution"},
    {0xA210, kShort, 1, "FocalPlaneResolutionUnit"},
    {0xA214, kShort, 2, "SubjectLocation"},
    {0xA215, kRational, 1, "ExposureIndex"},
    {0xA402, kShort, 1, "ExposureMode"},
    {0xA403, kShort, 1, "WhiteBalance"},
    {0xA404, kRational, 1, "DigitalZoomRatio"},
    {0xA405, kShort, 1, "FocalLengthIn35mmFilm"},
    {0xA406, kShort, 1, "SceneCaptureType"},
    {0xA407, kRational, 1, "GainControl"},
    {0xA408, kShort, 1, "Contrast"},
    {0xA409, kShort, 1, "Saturation"},
    {0xA40A, kShort, 1, "Sharpness"},
    {0xA40B, kUndefined, kAny, "DeviceSettingDescription"},
    {0xA40C, kShort, 1, "SubjectDistanceRange"},
    {0xA420, kAscii, 33, "ImageUniqueID"},
};

// 0x0000 is a real tag here, so zero cannot serve as a marker for no tag. The text reference
// fields count 2, one letter and its NUL, and a latitude or longitude is 3 rationals: degrees,
// minutes and seconds.
const TagDescriptor kGpsTags[kGpsTagCount] = {
    {0x0000, kByte, 4, "GPSVersionID"},
    {0x0001, kAscii, 2, "GPSLatitudeRef"},
    {0x0002, kRational, 3, "GPSLatitude"},
    {0x0003, kAscii, 2, "GPSLongitudeRef"},
    {0x0004, kRational, 3, "GPSLongitude"},
    {0x0005, kByte, 1, "GPSAltitudeRef"},
    {0x0006, kRational, 1, "GPSAltitude"},
    {0x0007, kRational, 3, "GPSTimeStamp"},
    {0x0008, kAscii, kAny, "GPSSatellites"},
    {0x0009, kAscii, 2, "GPSStatus"},
    {0x000A, kAscii, 2, "GPSMeasureMode"},
    {0x000B, kRational, 1, "GPSDOP"},
    {0x000C, kAscii, 2, "GPSSpeedRef"},
    {0x000D, kRational, 1, "GPSSpeed"},
    {0x000E, kAscii, 2, "GPSTrackRef"},
    {0x000F, kRational, 1, "GPSTrack"},
    {0x0010, kAscii, 2, "GPSImgDirectionRef"},
    {0x0011, kRational, 1, "GPSImgDirection"},
    {0x0012, kAscii, kAny, "GPSMapDatum"},
    {0x0013, kAscii, 2, "GPSDestLatitudeRef"},
    {0x0014, kRational, 3, "GPSDestLatitude"},
    {0x0015, kAscii, 2, "GPSDestLongitudeRef"},
    {0x0016, kRational, 3, "GPSDestLongitude"},
    {0x0017, kAscii, 2, "GPSDestBearingRef"},
    {0x0018, kRational, 1, "GPSDestBearing"},
    {0x0019, kAscii, 2, "GPSDestDistanceRef"},
    {0x001A, kRational, 1, "GPSDestDistance"},
    {0x001B, kUndefined, kAny, "GPSProcessingMethod"},
    {0x001C, kUndefined, kAny, "GPSAreaInformation"},
    {0x001D, kAscii, 11, "GPSDateStamp"},
    {0x001E, kShort, 1, "GPSDifferential"},
    {0x001F, kRational, 1, "GPSHPositioningError"},
};

// Tag numbers are unique only within one table: 0x0001 is InteroperabilityIndex here but
// GPSLatitudeRef in kGpsTags. The caller must pick the table by the directory the tag came from.
const TagDescriptor kInteropTags[kInteropTagCount] = {
    {0x0001, kAscii, kAny, "InteroperabilityIndex"},
    {0x0002, kUndefined, 4, "InteroperabilityVersion"},
    {0x1000, kAscii, kAny, "RelatedImageFileFormat"},
    {0x1001, kShort | kLong, 1, "RelatedImageWidth"},
    {0x1002, kShort | kLong, 1, "RelatedImageLength"},
};

const TagDescriptor* findTag(const TagDescriptor* table, int count, uint16_t tag)
{
    // A linear scan, so the rows need no order. count must not exceed the rows of the table; with
    // a count of 0 the table is not touched and the result is null.
    for (int i = 0; i < count; ++i) {
        if (table[i].tag == tag)
            return &table[i];
    }
    return nullptr;
}

const Dct16Table& dct16SampleMajor()
{
    static const Dct16Table table = [] {
        // Transposes the other table instead of computing the cosines again, so both hold
        // identical floats: t[3][5], sample 3 at frequency 5, is f[5][3]. The first call here also
        // builds the other table if needed.
        const Dct16Table f = dct16FrequencyMajor();
        Dct16Table t{};
        for (int x = 0; x < 16; ++x)
            for (int u = 0; u < 16; ++u)
                t[x][u] = f[u][x];
        return t;
    }();
    return table;
}

const Dct16Table& dct16FrequencyMajor()
{
    static const Dct16Table table = [] {
        Dct16Table t{};
        // Row 0 is constant at sqrt(1/16) = 0.25, and the other rows scale the cosine by
        // sqrt(2/16), which is kSqrtEighth; this gives the rows unit length. For u = 8 and x = 0
        // the angle is 8 * pi / 32 = pi / 4, so the entry is about 0.7071 * 0.35355 = 0.25.
        for (int u = 0; u < 16; ++u)
            for (int x = 0; x < 16; ++x)
                t[u][x] = u == 0 ? 0.25f : float(std::cos((2 * x + 1) * u * kPi / 32.0) * kSqrtEighth);
        return t;
    }();
    return table;
}

const Dct8Table& dct8FrequencyMajor()
{
    static const Dct8Table table = [] {
        Dct8Table t{};
        // With 8 points the scales are sqrt(1/8) for row 0 and sqrt(2/8) = 0.5 for the rest. For u
        // = 4 and x = 1 the angle is 3 * pi / 4 and the entry about 0.5 * -0.7071 = -0.35355.
        for (int u = 0; u < 8; ++u)
            for (int x = 0; x < 8; ++x)
                t[u][x] = u == 0 ? float(kSqrtEighth) : float(0.5 * std::cos((2 * x + 1) * u * kPi / 16.0));
        return t;
    }();
    return table;
}

const std::map<int32_t, const char*>& colorModelNames()
{
    static const std::map<int32_t, const char*> names = {
        {1, "HSL"}, {2, "HSV"}, {3, "HSI"}, {4, "Lab"}, {5, "YUV"}, {6, "AHSL"}, {7, "HCY"},
    };
    return names;
}

const std::vector<std::string>& odiContentElements()
{
    // A vector rather than a set, because the sequence of the names is part of the data and a set
    // would sort them.
    static const std::vector<std::string> names = {"office:document-content", "office:body", "office:image",
                                                   "draw:frame", "draw:image"};
    return names;
}

const std::set<std::string>& svgColorProperties()
{
    static const std::set<std::string> names = {"color",       "fill",           "stroke",     "stop-color",
                                                "flood-color", "lighting-color", "solid-color"};
    return names;
}

const std::set<std::string>& svgLengthProperties()
{
    // Matching is case-sensitive, so startOffset and refX need their capitals. points and
    // stroke-dasharray can hold a list of numbers, so a caller must be ready for several values
    // under one name.
    static const std::set<std::string> names = {
        "width",        "height",        "x",           "y",
        "x1",           "y1",            "x2",          "y2",
        "cx",           "cy",            "r",           "rx",
        "ry",           "fx",            "fy",          "dx",
        "dy",           "stroke-width",  "points",      "startOffset",
        "letter-spacing", "word-spacing", "font-size",  "stroke-dashoffset",
        "stroke-dasharray", "refX",      "refY",        "markerWidth",
        "markerHeight", "textLength",
    };
    return names;
}

std::unique_ptr<QImage>& threadImageSlot(int index)
{
    // The pointers are null until a caller fills them through the returned reference. That
    // reference must not outlive the thread it was obtained on, because the images are destroyed
    // when the thread ends.
    thread_local std::unique_ptr<QImage> images[kThreadImageSlotCount];
    if (index < 0 || index >= kThreadImageSlotCount)
        throw std::out_of_range("threadImageSlot: no such slot");
    return images[index];
}

std::mutex& svgLock(int index)
{
    // The mutex is handed out unlocked and the caller locks it. It is not recursive, so a thread
    // must not lock an index it already holds. Unlike the image slots, these are shared by all
    // threads.
    static std::mutex locks[kSvgLockCount];
    if (index < 0 || index >= kSvgLockCount)
        throw std::out_of_range("svgLock: no such lock");
    return locks[index];
}

} // namespace StaticTables
} // namespace Orvik
