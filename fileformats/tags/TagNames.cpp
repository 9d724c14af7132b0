// Names of decoded entries: the tag name table, the GPS and private layer
// names, and the few values the namer converts (texts, dates, the user
// comment).
#include "fileformats/tags/TagsFileStruct.h"
#include "fileformats/tags/TagTables.h"
#include "fileformats/tags/TagTexts.h"

#include "platform/CodePage.h"

#include <QDateTime>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace Orvik::Document::FileFormat {

namespace {

// Gives decoded metadata entries their readable names and turns a few raw values into text or
// dates. An entry arrives as a node carrying a numeric "Id"; nameEntry converts the value for the
// tags in its switch and then sets the name through tagName, a binary search of one sorted table.
// GPS entries go through nameGpsEntry and an array of their own, because their numbers start again
// at 0 and clash with the main table. namePrivateEntry tries the private layer ranges first and
// falls back to nameEntry. Conversions replace the node's value in place, so each reads the raw
// bytes before it stores the result.
struct TagName {
    // Must be unique in the table: the binary search stops at the first row of a number, so a
    // second row with the same one would never be found.
    std::uint32_t tag;
    // Has to point at static text such as a literal, because tagName hands out byte arrays that
    // refer to it without owning it.
    const char* name;
};

// Ascending by tag; TIFF/EP tags share their names with the EXIF ones.
constexpr TagName kTagNames[] = {
    {1, "InteroperabilityIndex"},
    {2, "InteroperabilityVersion"},
    {254, "NewSubfileType"},
    {255, "SubfileType"},
    {256, "ImageWidth"},
    {257, "ImageLength"},
    {258, "BitsPerSample"},
    {259, "Compression"},
    {262, "PhotometricInterpretation"},
    {263, "Thresholding"},
    {264, "CellWidth"},
    {265, "CellLength"},
    {266, "FillOrder"},
    {269, "DocumentName"},
    {270, "ImageDescription"},
    {271, "Make"},
    {272, "Model"},
    {273, "StripOffsets"},
    {274, "Orientation"},
    {277, "SamplesPerPixel"},
    {278, "RowsPerStrip"},
    {279, "StripByteCounts"},
    {280, "MinSampleValue"},
    {281, "MaxSampleValue"},
    {282, "XResolution"},
    {283, "YResolution"},
    {284, "PlanarConfiguration"},
    {285, "PageName"},
    {286, "XPosition"},
    {287, "YPosition"},
    {288, "FreeOffsets"},
    {289, "FreeByteCounts"},
    {290, "GrayResponseUnit"},
    {291, "GrayResponseCurve"},
    {292, "T4Options"},
    {293, "T6Options"},
    {296, "ResolutionUnit"},
    {297, "PageNumber"},
    {300, "ColorResponseUnit"},
    {301, "TransferFunction"},
    {305, "Software"},
    {306, "DateTime"},
    {315, "Artist"},
    {316, "HostComputer"},
    {317, "Predictor"},
    {318, "WhitePoint"},
    {319, "PrimaryChromaticities"},
    {320, "ColorMap"},
    {321, "HalftoneHints"},
    {322, "TileWidth"},
    {323, "TileLength"},
    {324, "TileOffsets"},
    {325, "TileByteCounts"},
    {326, "BadFaxLines"},
    {327, "CleanFaxData"},
    {328, "ConsecutiveBadFaxLines"},
    {330, "SubIFDs"},
    {332, "InkSet"},
    {333, "InkNames"},
    {334, "NumberOfInks"},
    {336, "DotRange"},
    {337, "TargetPrinter"},
    {338, "ExtraSamples"},
    {339, "SampleFormat"},
    {340, "SMinSampleValue"},
    {341, "SMaxSampleValue"},
    {342, "TransferRange"},
    {343, "ClipPath"},
    {344, "XClipPathUnits"},
    {345, "YClipPathUnits"},
    {346, "Indexed"},
    {347, "JPEGTables"},
    {351, "OPIProxy"},
    {400, "GlobalParametersIFD"},
    {401, "ProfileType"},
    {434, "DefaultImageColor"},
    {512, "JPEGProc"},
    {513, "JPEGInterchangeFormat"},
    {514, "JPEGInterchangeFormatLength"},
    {515, "JPEGRestartInterval"},
    {517, "JPEGLosslessPredictors"},
    {518, "JPEGPointTransforms"},
    {519, "JPEGQTables"},
    {520, "JPEGDCTables"},
    {521, "JPEGACTables"},
    {529, "YCbCrCoefficients"},
    {530, "YCbCrSubSampling"},
    {531, "YCbCrPositioning"},
    {532, "ReferenceBlackWhite"},
    {559, "StripRowCounts"},
    {700, "XMLPacket"},
    {4096, "RelatedImageFileFormat"},
    {4097, "RelatedImageWidth"},
    {4098, "RelatedImageLength"},
    {18246, "Rating"},
    {18249, "RatingPercent"},
    {28688, "SonyCurve"},
    {32781, "ImageID"},
    {32953, "RefPts"},
    {32954, "RegionTackPoint"},
    {32955, "RegionWarpCorners"},
    {32956, "RegionAffine"},
    {32995, "Matteing"},
    {32996, "DataType"},
    {32997, "ImageDepth"},
    {32998, "TileDepth"},
    {33300, "ImageFullWidth"},
    {33301, "ImageFullLength"},
    {33302, "TextureFormat"},
    {33303, "WrapModes"},
    {33304, "FovCot"},
    {33305, "WorldToScreen"},
    {33306, "WorldToCamera"},
    {33405, "WriterSerialNumber"},
    {33421, "CFARepeatPatternDIM"},
    {33422, "CFAPattern"},
    {33423, "BatteryLevel"},
    {33424, "KodakDCRPrivateIFD"},
    {33432, "Copyright"},
    {33434, "ExposureTime"},
    {33437, "FNumber"},
    {33723, "IPTCNAA"},
    {34016, "IT8Site"},
    {34017, "IT8ColorSequence"},
    {34018, "IT8Header"},
    {34019, "IT8RasterPading"},
    {34020, "IT8BitsPerRunLength"},
    {34021, "IT8BitsPerExtendedRunLength"},
    {34022, "IT8ColorTable"},
    {34023, "IT8ImageColorIndicator"},
    {34024, "IT8BkgColorIndicator"},
    {34025, "IT8ImageColorValue"},
    {34026, "IT8BkgColorValue"},
    {34027, "IT8PixelIntensityRange"},
    {34028, "IT8TransparencyIndicator"},
    {34029, "IT8ColorCharacterization"},
    {34030, "IT8HCUsage"},
    {34031, "IT8TrapIndicator"},
    {34032, "IT8CMYKEquivalent"},
    {34232, "FrameCount"},
    {34310, "LeafPKTS"},
    {34377, "ImageResources"},
    {34665, "Exif IFD Pointer"},
    {34675, "InterColorProfile"},
    {34732, "ImageLayer"},
    {34750, "JBIGOptions"},
    {34850, "ExposureProgram"},
    {34852, "SpectralSensitivity"},
    {34853, "GPSIFD"},
    {34855, "ISOSpeedRatings"},
    {34856, "OECF"},
    {34857, "Interlace"},
    {34858, "TimeZoneOffset"},
    {34859, "SelfTimerMode"},
    {34864, "SensitivityType"},
    {34865, "StandardOutputSensitivity"},
    {34866, "RecommendedExposureIndex"},
    {34867, "ISOSpeed"},
    {34868, "ISOSpeedLatitudeyyy"},
    {34869, "ISOSpeedLatitudezzz"},
    {34908, "FaxRecvParams"},
    {34909, "FaxSubAddress"},
    {34910, "FaxRecvTime"},
    {34911, "FaxDCS"},
    {34929, "FedexEDR"},
    {36864, "ExifVersion"},
    {36867, "DateTimeOriginal"},
    {36868, "DateTimeDigitized"},
    {36880, "OffsetTime"},
    {36881, "OffsetTimeOriginal"},
    {36882, "OffsetTimeDigitized"},
    {37121, "ComponentsConfiguration"},
    {37122, "CompressedBitsPerPixel"},
    {37377, "ShutterSpeedValue"},
    {37378, "ApertureValue"},
    {37379, "BrightnessValue"},
    {37380, "ExposureBiasValue"},
    {37381, "MaxApertureValue"},
    {37382, "SubjectDistance"},
    {37383, "MeteringMode"},
    {37384, "LightSource"},
    {37385, "Flash"},
    {37386, "FocalLength"},
    {37387, "FlashEnergy"},
    {37388, "SpatialFrequencyResponse"},
    {37389, "Noise"},
    {37390, "FocalPlaneXResolution"},
    {37391, "FocalPlaneYResolution"},
    {37392, "FocalPlaneResolutionUnit"},
    {37393, "ImageNumber"},
    {37394, "SecurityClassification"},
    {37395, "ImageHistory"},
    {37396, "SubjectArea"},
    {37397, "ExposureIndex"},
    {37398, "TIFFEPStandardID"},
    {37399, "SensingMethod"},
    {37439, "StoNits"},
    {37500, "MakerNote"},
    {37510, "UserComment"},
    {37520, "SubSecTime"},
    {37521, "SubSecTimeOriginal"},
    {37522, "SubSecTimeDigitized"},
    {37724, "ImageSourceData"},
    // EXIF 2.31: the conditions the photo was taken in, named as the WebP
    // reader and writer name them.
    {37888, "Temperature"},
    {37889, "Humidity"},
    {37890, "Pressure"},
    {37891, "WaterDepth"},
    {37892, "Acceleration"},
    {37893, "CameraElevationAngle"},
    {40091, "XPTitle"},
    {40092, "XPComment"},
    {40093, "XPAuthor"},
    {40094, "XPKeywords"},
    {40095, "XPSubject"},
    {40960, "FlashpixVersion"},
    {40961, "ColorSpace"},
    {40962, "PixelXDimension"},
    {40963, "PixelYDimension"},
    {40964, "RelatedSoundFile"},
    {40965, "InteroperabilityIFD"},
    {41483, "FlashEnergy"},
    {41484, "SpatialFrequencyResponse"},
    {41486, "FocalPlaneXResolution"},
    {41487, "FocalPlaneYResolution"},
    {41488, "FocalPlaneResolutionUnit"},
    {41492, "SubjectLocation"},
    {41493, "ExposureIndex"},
    {41495, "SensingMethod"},
    {41728, "FileSource"},
    {41729, "SceneType"},
    {41730, "CFAPattern"},
    {41985, "CustomRendered"},
    {41986, "ExposureMode"},
    {41987, "WhiteBalance"},
    {41988, "DigitalZoomRatio"},
    {41989, "FocalLengthIn35mmFilm"},
    {41990, "SceneCaptureType"},
    {41991, "GainControl"},
    {41992, "Contrast"},
    {41993, "Saturation"},
    {41994, "Sharpness"},
    {41995, "DeviceSettingDescription"},
    {41996, "SubjectDistanceRange"},
    {42016, "ImageUniqueID"},
    {42032, "CameraOwnerName"},
    {42033, "BodySerialNumber"},
    {42034, "LensSpecification"},
    {42035, "LensMake"},
    {42036, "LensModel"},
    {42037, "LensSerialNumber"},
    {42240, "Gamma"},
    {50341, "PrintIM"},
    {50706, "DNGVersion"},
    {50707, "DNGBackwardVersion"},
    {50708, "UniqueCameraModel"},
    {50709, "LocalizedCameraModel"},
    {50710, "CFAPlaneColor"},
    {50711, "CFALayout"},
    {50712, "LinearizationTable"},
    {50713, "BlackLevelRepeatDim"},
    {50714, "BlackLevel"},
    {50715, "BlackLevelDeltaH"},
    {50716, "BlackLevelDeltaV"},
    {50717, "WhiteLevel"},
    {50718, "DefaultScale"},
    {50719, "DefaultCropOrigin"},
    {50720, "DefaultCropSize"},
    {50721, "ColorMatrix1"},
    {50722, "ColorMatrix2"},
    {50723, "CameraCalibration1"},
    {50724, "CameraCalibration2"},
    {50725, "ReductionMatrix1"},
    {50726, "ReductionMatrix2"},
    {50727, "AnalogBalance"},
    {50728, "AsShotNeutral"},
    {50729, "AsShotWhiteXY"},
    {50730, "BaselineExposure"},
    {50731, "BaselineNoise"},
    {50732, "BaselineSharpness"},
    {50733, "BayerGreenSplit"},
    {50734, "LinearResponseLimit"},
    {50735, "CameraSerialNumber"},
    {50736, "LensInfo"},
    {50737, "ChromaBlurRadius"},
    {50738, "AntiAliasStrength"},
    {50739, "ShadowScale"},
    {50740, "DNGPrivateData"},
    {50741, "MakerNoteSafety"},
    {50752, "RawImageSegmentation"},
    {50778, "CalibrationIlluminant1"},
    {50779, "CalibrationIlluminant2"},
    {50780, "BestQualityScale"},
    {50781, "RawDataUniqueID"},
    {50827, "OriginalRawFileName"},
    {50828, "OriginalRawFileData"},
    {50829, "ActiveArea"},
    {50830, "MaskedAreas"},
    {50831, "AsShotICCProfile"},
    {50832, "AsShotPreprofileMatrix"},
    {50833, "CurrentICCProfile"},
    {50834, "CurrentPreProfileMatrix"},
    {50879, "ColorimetricReference"},
    {50931, "CameraCalibrationSignature"},
    {50932, "ProfileCalibrationSignature"},
    {50933, "ExtraCameraProfiles"},
    {50934, "AsShotProfileName"},
    {50935, "NoiseReductionApplied"},
    {50936, "ProfileName"},
    {50937, "ProfileHueSatMapDims"},
    {50938, "ProfileHueSatMapData1"},
    {50939, "ProfileHueSatMapData2"},
    {50940, "ProfileToneCurve"},
    {50941, "ProfileEmbedPolicy"},
    {50942, "ProfileCopyright"},
    {50964, "ForwardMatrix1"},
    {50965, "ForwardMatrix2"},
    {50966, "PreviewApplicationName"},
    {50967, "PreviewApplicationVersion"},
    {50968, "PreviewSettingsName"},
    {50969, "PreviewSettingsDigest"},
    {50970, "PreviewColorSpace"},
    {50971, "PreviewDateTime"},
    {50972, "RawImageDigest"},
    {50973, "OriginalRawFileDigest"},
    {50974, "SubTileBlockSize"},
    {50975, "RowInterleaveFactor"},
    {50981, "ProfileLookTableDims"},
    {50982, "ProfileLookTableData"},
    {51008, "OpcodeList1"},
    {51009, "OpcodeList2"},
    {51022, "OpcodeList3"},
    {51041, "NoiseProfile"},
    {51043, "TimeCodes"},
    {51044, "FrameRate"},
    {51058, "TStop"},
    {51071, "OrvikPrivateDirectory"},
    {51081, "ReelName"},
    {51089, "OriginalDefaultFinalSize"},
    {51090, "OriginalBestQualityFinalSize"},
    {51091, "OriginalDefaultCropSize"},
    {51105, "CameraLabel"},
    {51107, "ProfileHueSatMapEncoding"},
    {51108, "ProfileLookTableEncoding"},
    {51109, "BaselineExposureOffset"},
    {51110, "DefaultBlackRender"},
    {51111, "NewRawImageDigest"},
    {51112, "RawToPreviewGain"},
    {51113, "CacheBlob"},
    {51114, "CacheVersion"},
    {51125, "DefaultUserCrop"},
    {65024, "KodakKDCPrivateIFD"},
    {65535, "DCSHueShiftValues"},
};

// Indexed directly by GPS tag number, so the position is the key: index 6 is "GPSAltitude".
// Inserting or dropping a name in the middle would shift the later ones, and the size has to agree
// with the bound of 32 tested in nameGpsEntry.
constexpr const char* kGpsNames[32] = {
    "GPSVersionID",       "GPSLatitudeRef",      "GPSLatitude",      "GPSLongitudeRef",    "GPSLongitude",
    "GPSAltitudeRef",     "GPSAltitude",         "GPSTimeStamp",     "GPSSatellites",      "GPSStatus",
    "GPSMeasureMode",     "GPSDOP",              "GPSSpeedRef",      "GPSSpeed",           "GPSTrackRef",
    "GPSTrack",           "GPSImgDirectionRef",  "GPSImgDirection",  "GPSMapDatum",        "GPSDestLatitudeRef",
    "GPSDestLatitude",    "GPSDestLongitudeRef", "GPSDestLongitude", "GPSDestBearingRef",  "GPSDestBearing",
    "GPSDestDistanceRef", "GPSDestDistance",     "GPSProcessingMethod", "GPSAreaInformation", "GPSDateStamp",
    "GPSDifferential",    "GPSHPositioningError",
};

// Maps two separate runs of private tag numbers to names by offset into an array, and returns
// nullptr for a number in neither run so that the caller can fall back to the general names.
const char* privateName(std::uint32_t tag)
{
    // Thirteen names for 0xF001 to 0xF00D, in tag order; 0xF00A is offset 9 and gives
    // "LayerOpacity".
    static constexpr const char* kLayer[13] = {
        "Description",       "LayerName",          "LayerID",
        "LayerOwnerId",      "LayerType",          "LayerState",
        "LayerLocks",        "LayerBlendModeKey",  "LayerBlendChannels",
        "LayerOpacity",      "LayerBlendSourceRange", "LayerBlendDestinationRange",
        "LayerSelected",
    };
    // Eleven names for 0xF020 to 0xF02A, in tag order; 0xF022 is offset 2 and gives
    // "ArtisticTextureRough".
    static constexpr const char* kArtistic[11] = {
        "ArtisticBackType",   "ArtisticTextureScale", "ArtisticTextureRough", "ArtisticColorOpacity",
        "ArtisticColorTrans", "ArtisticBackColor1",   "ArtisticBackColor2",   "ArtisticPaintColor",
        "ArtisticPaintBump",  "ArtisticPaintDamp",    "ArtisticTextureBump",
    };
    // Both ends are checked before subtracting, since tag is unsigned and a smaller number would
    // wrap to a huge index. The upper bound is the start plus the array size minus one, so it must
    // move when a name is added.
    if (tag >= 0xF001 && tag <= 0xF00D)
        return kLayer[tag - 0xF001];
    if (tag >= 0xF020 && tag <= 0xF02A)
        return kArtistic[tag - 0xF020];
    // Also reached for the gap between the runs: 0xF00E ends up in nameEntry and is named "Unknown
    // (61454)".
    return nullptr;
}

// Keeps what stands before the first NUL, because TIFF text is stored with a terminator and may be
// padded after it. Bytes without a NUL come back whole, and a leading NUL gives an empty array.
QByteArray cutAtNul(const QByteArray& bytes)
{
    const int nul = bytes.indexOf('\0');
    return nul < 0 ? bytes : bytes.left(nul);
}

// Reads the EXIF date form with colons in the date part as well, such as "2021:03:04 05:06:07".
// Text that does not fit, including an empty or all-zero date, gives an invalid QDateTime, which
// the callers store in place of the text.
QDateTime parseExifDate(const QVariant& value)
{
    // The terminator has to go first: the format must match the whole string, so a trailing NUL
    // would make a good date fail to parse.
    const QString text = QString::fromUtf8(cutAtNul(value.toByteArray()));
    return QDateTime::fromString(text, QStringLiteral("yyyy:MM:dd HH:mm:ss"));
}

// The text after a UNICODE code is in the byte order of its directory.
QVariant decodeUserComment(const QVariant& value, bool big)
{
    // The first eight bytes of a user comment name its character code and the text starts at byte
    // 8. ASCII is handled here; everything else goes to decodeUnicodeText, which returns values
    // with other codes unchanged.
    const QByteArray v = value.toByteArray();
    // The size test must come first, as std::equal reads eight bytes from the value whatever its
    // length. The literal is the five letters plus three NULs, written out to fill the eight. A
    // value of exactly eight bytes yields empty text.
    if (v.size() >= 8 && std::equal(v.constBegin(), v.constBegin() + 8, "ASCII\0\0\0"))
        return Platform::fromAnsiCodePage(cutAtNul(v.mid(8)));
    return decodeUnicodeText(value, big);
}

} // namespace

// Returns a QString when the value starts with the UNICODE code, otherwise the original variant
// with its type untouched, so a caller can pass in any value without checking the code first.
QVariant decodeUnicodeText(const QVariant& value, bool big)
{
    const QByteArray v = value.toByteArray();
    // Values shorter than the code are rejected before the comparison reads eight bytes. The code
    // is seven letters and one NUL.
    if (v.size() < 8 || !std::equal(v.constBegin(), v.constBegin() + 8, "UNICODE\0"))
        return value;
    QString text;
    // Two bytes make one UTF-16 unit, so 8 + 6 bytes reserve room for three.
    text.reserve((v.size() - 8) / 2);
    // Testing i + 1 keeps the second byte of the pair in range and drops an odd last byte: with 13
    // bytes, the pairs at 8 and 10 are read and byte 12 is left out.
    for (int i = 8; i + 1 < v.size(); i += 2) {
        // The cast to an unsigned byte prevents sign extension where char is signed; 0xE9 would
        // otherwise become 0xFFE9 and spoil the combined unit.
        const ushort a = std::uint8_t(v[i]), b = std::uint8_t(v[i + 1]);
        // The bytes 00 41 give 0x0041, "A", when big is set, and 0x4100 when it is not. Units are
        // appended as they come, so surrogate pairs stay next to each other and remain valid in
        // the QString.
        text.append(QChar(ushort(big ? (a << 8) | b : a | (b << 8))));
    }
    return text;
}

// Keeps the number in the name, so that entries with different unknown tags stay distinguishable.
QByteArray unknownTagName(std::uint32_t tag)
{
    // The longest result, "Unknown (4294967295)", takes 20 characters and a NUL, so 24 bytes are
    // enough and n is the full length of the text. A longer wording needs a larger buffer, because
    // n is used unchecked below.
    char text[24];
    const int n = std::snprintf(text, sizeof text, "Unknown (%u)", tag);
    return QByteArray(text, n);
}

QByteArray tagName(std::uint32_t tag)
{
    // Finds the first row whose tag is not below the one sought, which relies on the table's
    // ascending order; a row out of place could make existing tags come out as unknown.
    const auto it = std::lower_bound(std::begin(kTagNames), std::end(kTagNames), tag,
                                     [](const TagName& row, std::uint32_t t) { return row.tag < t; });
    // The table's texts are static: shared without a copy.
    if (it != std::end(kTagNames) && it->tag == tag)
        return QByteArray::fromRawData(it->name, int(std::strlen(it->name)));
    return unknownTagName(tag);
}

// Reduces every doubtful case to 1: a null directory, no Orientation entry, a value that is no
// number, or one outside 1 to 8.
int exifOrientation(const ContainerNode::ptr_t& directory)
{
    const DataNode::ptr_t node = directory ? directory->getData(QByteArrayLiteral("Orientation")) : DataNode::ptr_t();
    // Stays false when there is no node, so the last line then returns 1 by its fallback, the same
    // result as the default above it.
    bool ok = false;
    const int orientation = node ? node->valueAt(0).toInt(&ok) : 1;
    return ok && orientation >= 1 && orientation <= 8 ? orientation : 1;
}

// Converts first and names last, and the name is set for every tag, converted or not. The choice
// depends on "Id" alone, so that attribute must be set before the call.
void TagsFileStruct::nameEntry(const DataNode::ptr_t& node)
{
    const std::uint32_t tag = node->attribute("Id").toUInt();
    switch (tag) {
    // These tags hold free text. Their first value is taken and replaced by a decoded QString.
    case 269:
    case 270:
    case 271:
    case 272:
    case 285:
    case 305:
    case 315:
    case 316:
    case 333:
    case 337:
    case 33432: {
        // UTF-8 as exiftool and exiv2 write it; bytes that are no UTF-8
        // (older writers) are the 8-bit code page's.
        const QByteArray bytes = cutAtNul(node->valueAt(0).toByteArray());
        const QString utf8 = QString::fromUtf8(bytes);
        // Decoding replaces invalid bytes with U+FFFD, so encoding again shows whether the input
        // was UTF-8. A lone 0xE9 comes back as EF BF BD, differs, and is read in the code page;
        // plain ASCII comes back equal.
        node->setValue(utf8.toUtf8() == bytes ? utf8 : Platform::fromAnsiCodePage(bytes));
        break;
    }
    case 306:
        // The value changes from a run of characters to a single date, so type and length are
        // rewritten to match. 14 is the bit number of 0x4000, the flag that TagTableEntry::types
        // uses for a date-time.
        node->setAttribute("Type", std::int32_t(14));
        node->setAttribute("Length", std::uint32_t(1));
        node->setValue(parseExifDate(node->valueAt(0)));
        break;
    case 36867:
    case 36868:
        // Here the type is stored as a name, not as the number used for tag 306, so code that
        // reads "Type" meets both forms.
        node->setAttribute("Type", QByteArrayLiteral("TIFF_DATETIME"));
        node->setAttribute("Length", std::uint32_t(1));
        node->setValue(parseExifDate(node->valueAt(0)));
        break;
    case 37510:
        // An entry without values is left as it is and still gets its name below. The stream's
        // byte order is passed along because UNICODE text does not state its own here.
        if (!node->values().empty())
            node->setValue(decodeUserComment(node->valueAt(0), bigEndian()));
        break;
    default:
        break;
    }
    // Overrides whatever name the node had; a tag outside the table gets "Unknown (n)".
    node->setName(tagName(tag));
}

// Static, as nothing here depends on the stream: the names come from the array and the version is
// read byte by byte.
void TagsFileStruct::nameGpsEntry(const DataNode::ptr_t& node)
{
    const std::uint32_t tag = node->attribute("Id").toUInt();
    // Guards the array index. The fallback is unknownTagName and not tagName, since a number from
    // the GPS directory must not pick up an unrelated name from the main table.
    if (tag >= 32) {
        node->setName(unknownTagName(tag));
        return;
    }
    node->setName(QByteArray(kGpsNames[tag]));
    if (tag == 0) {
        const QByteArray bytes = node->valueAt(0).toByteArray();
        QByteArray text;
        for (int i = 0; i < 4; ++i) {
            if (i)
                text += '.';
            text += QByteArray::number(i < bytes.size() ? std::uint8_t(bytes[i]) : 0);
        }
        node->setValue(QString::fromLatin1(text));
    }
}

void TagsFileStruct::namePrivateEntry(const DataNode::ptr_t& node)
{
    // Private layer tags get a name and keep their value as read. Other tags take the full
    // nameEntry path with its conversions, and as that method is virtual, an override in a derived
    // class applies to them too.
    if (const char* name = privateName(node->attribute("Id").toUInt()))
        node->setName(QByteArray(name));
    else
        nameEntry(node);
}

} // namespace Orvik::Document::FileFormat
