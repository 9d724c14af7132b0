/*
 * Turns PNG files into planes, thumbnails, metadata and basic image facts, and writes planes back
 * out as PNG. Reading goes through CheckFile, which opens the device, tests the signature and
 * rewinds; a PngFileStruct local to the call then scans the chunks and decodes. Loaded pixels are
 * turned by the file's orientation before they are handed out. Saving checks the channels and the
 * sample type before the first byte is written, then emits the chunks in a fixed order. No
 * PngFileStruct outlives its call, so calls share little more than the error text in m_LastError.
 */
#include "fileformats/png/FileFormatPNG.h"

#include "app/OrvikApplication.h"
#include "color/Profile.h"
#include "color/ProfileManager.h"
#include "fileformats/BaseBehaviours.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/options/FileSaveOptions.h"
#include "fileformats/png/PngFileStruct.h"
#include "storage/PixelPlane.h"
#include "storage/PlaneImage.h"
#include "storage/PlaneOrientation.h"

#include <QDateTime>
#include <QImage>
#include <QIODevice>

#include <cmath>
#include <cstring>

namespace Orvik::Document::FileFormat {

using DataStorage::ChannelSet;
using DataStorage::PixelPlane;
using DataStorage::ProfileRef;

namespace {

void setMeta(MetaData& meta, const char* section, const char* key, const QVariant& value)
{
    meta.SectionForEdit(section).detach()->SetValue(key, value);
}

void writeMetadata(MetaData& meta, const PngFileStruct& png)
{
    setMeta(meta, "/STD", "XResolution", png.xResolution);
    setMeta(meta, "/STD", "YResolution", png.yResolution);
    setMeta(meta, "/STD", "ResolutionUnit", 2);
    setMeta(meta, "/STD", "Width", png.width);
    setMeta(meta, "/STD", "Height", png.height);
    setMeta(meta, "/TMP/FileHints", "FileFormat", QStringLiteral("PNG"));
}

int screenResolution()
{
    // Without an application object or a stored setting the answer is 72 pixels per inch, so Save
    // still has a number to start from.
    if (OrvikApplication* app = OrvikApplication::instance())
        return app->settingsGroup(QStringLiteral("Units")).value(QStringLiteral("ScreenResolution"), 72).toInt();
    return 72;
}

} // namespace

FileFormatPNG::FileFormatPNG() : CatalogFormat(FormatPNG) {}

FileFormatPNG::~FileFormatPNG() = default;

bool FileFormatPNG::CheckFile(QIODevice* device)
{
    if (!device)
        return false;
    if (!openForReading(device)) {
        m_LastError = textCanNotOpen();
        return false;
    }
    // Reads from the start whatever position the caller left, and goes back there for the
    // PngFileStruct that the calling method builds next. A file shorter than 8 bytes fails on the
    // size test, before memcmp could read past the data.
    device->seek(0);
    const QByteArray head = device->read(8);
    device->seek(0);
    if (head.size() != 8 || std::memcmp(head.constData(), PngFileStruct::kSignature, 8) != 0) {
        m_LastError = textBadFileFormat();
        return false;
    }
    return true;
}

bool FileFormatPNG::GetImageInfo(QIODevice* device, ImageInfo* info, ProfileRef*)
{
    if (!CheckFile(device))
        return false;
    return runGuarded("FileFormatPNG::GetImageInfo()", false, [&] {
        PngFileStruct png(device);
        png.scanChunks();
        if (info) {
            // The size the picture loads in, as the JPEG reader tells it.
            const bool across = DataStorage::orientationSwapsSides(png.readExifOrientation());
            // A picture stored as 400 x 300 whose orientation swaps the sides is reported as 300 x
            // 400, the size of the plane after applyOrientation.
            info->width = across ? png.height : png.width;
            info->height = std::int32_t(across ? png.width : png.height);
            info->bitsPerChannel = png.bitDepth;
            info->channelCount = png.samplesPerPixel;
            info->colorModel = std::uint32_t(png.colorModel);
        }
        return true;
    });
}

QList<QSize> FileFormatPNG::GetThumbnailSizes(QIODevice* device)
{
    QList<QSize> sizes;
    if (!CheckFile(device))
        return sizes;
    runGuarded("FileFormatPNG::GetThumbnailSizes()", false, [&] {
        PngFileStruct png(device);
        png.scanChunks();
        sizes.append(QSize(int(png.width), int(png.height)));
        return true;
    });
    return sizes;
}

bool FileFormatPNG::LoadMetaInfo(QIODevice* device, MetaData::ptr_t* metadata)
{
    if (!metadata || !*metadata)
        return false;
    if (!CheckFile(device))
        return false;
    return runGuarded("FileFormatPNG::LoadMetaInfo()", false, [&] {
        PngFileStruct png(device);
        png.scanChunks();
        writeMetadata(*metadata->detach(), png);
        return true;
    });
}

// The plane, profile, metadata and thumbnail pointers may each be null. The plane is swapped for a
// fresh one before decoding starts, so a cancelled or failed load can leave it partly filled,
// unlike the profile.
bool FileFormatPNG::LoadPlane(QIODevice* device, PixelPlane* plane, ProfileRef* profile, MetaData::ptr_t* metadata,
                              QImage* thumbnail, DataStorage::ProgressData* progress)
{
    if (!CheckFile(device))
        return false;
    return runGuarded("FileFormatPNG::LoadPlane()", true, [&] {
        PngFileStruct png(device);
        png.scanChunks();
        // Work on a copy: a failed load leaves the caller's profile alone.
        ProfileRef fileProfile = profile ? *profile : ProfileRef();
        png.readColorProfile(fileProfile);
        const bool missing = adoptBuiltInProfile(&fileProfile, png.colorModel);
        PixelPlane scratch;
        // With no plane to fill, the picture is still decoded into a scratch plane, since the
        // thumbnail and the truncation hint come out of the same pass over the data.
        PixelPlane& target = plane ? *plane : scratch;
        // Viewers show the picture turned by its eXIf orientation.
        if (thumbnail) {
            PixelPlane preview;
            // One decode fills both planes. The preview is reduced only while its longer side
            // stays at 512 or more: 3000 x 2000 gives a factor of 4 and 750 x 500, which
            // planeToImage then brings down to 256.
            png.loadPlaneWithPreview(target, preview, 512, progress);
            const int orientation = png.readExifOrientation();
            target.applyOrientation(orientation);
            preview.applyOrientation(orientation);
            preview.setProfile(fileProfile);
            DataStorage::planeToImage(*thumbnail, preview, 256);
        } else {
            png.loadReducedPlane(target, 1, progress);
            target.applyOrientation(png.readExifOrientation());
        }
        // Runs after decoding because truncated() is only known once the rows have been read.
        if (metadata && *metadata) {
            MetaData& meta = *metadata->detach();
            writeMetadata(meta, png);
            if (missing)
                setMeta(meta, "/TMP/FileHints", "MissingProfile", true);
            if (png.truncated())
                setMeta(meta, "/TMP/FileHints", "Truncated", true);
            if (png.readModificationTime())
                setMeta(meta, "/TMP/IFD0", "DateTime", png.modificationTime);
        }
        packUniformTiles(target);
        if (profile)
            *profile = fileProfile;
        return true;
    });
}

bool FileFormatPNG::LoadThumbnail(QIODevice* device, QImage* image, int largestSide, DataStorage::ProgressData* progress)
{
    if (!CheckFile(device))
        return false;
    return runGuarded("FileFormatPNG::LoadThumbnail()", false, [&] {
        PngFileStruct png(device);
        png.scanChunks();
        ProfileRef profile;
        png.readColorProfile(profile);
        // A side of zero or less becomes 0, for which reductionFactor keeps its strongest
        // reduction, 8.
        const std::uint32_t side = largestSide > 0 ? std::uint32_t(largestSide) : 0u;
        const std::uint32_t a = PngFileStruct::reductionFactor(png.width, png.height, side);
        PixelPlane plane;
        png.loadReducedPlane(plane, a, progress);
        plane.applyOrientation(png.readExifOrientation());
        const int model = plane.hasChannel(DataStorage::kChGray) ? 1 : 2;
        adoptBuiltInProfile(&profile, model);
        plane.setProfile(profile);
        return image ? DataStorage::planeToImage(*image, plane, largestSide) : true;
    });
}

bool FileFormatPNG::LoadChannel(QIODevice*, ChannelRef&)
{
    return false;
}

ORVIK_SAVE_OPTIONS_FACTORIES(FileFormatPNG, FileSaveOptionsPNG)

std::uint32_t FileFormatPNG::pixelsPerMetre(double value, std::uint32_t fallback)
{
    // The comparisons are negated so that NaN, which fails every comparison, also gets the
    // fallback. The upper limit is where rounding would reach 2^32, which no longer fits the
    // return type.
    if (!(value >= 0.5) || !(value < 4294967295.5))
        return fallback;
    const double rounded = std::trunc(value + 0.5);
    return rounded < 1.0 ? fallback : std::uint32_t(rounded);
}

bool FileFormatPNG::Save(FileSaveOptionsBase* request, DataStorage::ProgressData* progress)
{
    // The cast also yields null for a null request or for another format's options.
    auto* options = dynamic_cast<FileSaveOptionsPNG*>(request);
    if (!options || !options->m_pDevice)
        return false;
    const PixelPlane& plane = options->m_Plane;
    // Alpha only when the plane has it: the features alone would promise
    // samples the plane cannot give.
    const bool alpha = options->keeps(FeatureAlpha) && plane.hasChannel(DataStorage::kChAlpha);
    // The mask leaves out the alpha bit 0x2000, so only the colour channels decide: 0x2 is gray
    // alone, 0x1C the three RGB channels. Other sets are refused.
    const std::uint32_t colours = plane.getChannels(ChannelSet(0x1FFEu)).bits();
    int model = 0;
    std::uint8_t colorType = 0;
    if (colours == 0x2u) {
        model = 1;
        colorType = 0;
    } else if (colours == 0x1Cu) {
        model = 2;
        colorType = 2;
    } else {
        m_LastError = formatText("Unsupported color space!");
        return false;
    }
    const int depth = options->m_BitDepth == 16 ? 16 : 8;
    // The row writers get the plane as it is, so 16-bit output needs a UInt16 plane and 8-bit
    // output a plane of another type. Refusing here leaves the device without a single byte
    // written.
    if ((depth == 16) != (plane.defaultType() == DataStorage::kTypeUInt16)) {
        m_LastError = formatText("Unsupported bit depth!");
        return false;
    }
    return runGuarded("FileFormatPNG::Save()", true, [&] {
        PngFileStruct png(options->m_pDevice);
        png.width = std::uint32_t(plane.width());
        png.height = std::uint32_t(plane.height());
        png.bitDepth = std::uint8_t(depth);
        png.colorModel = model;
        // Adding 4 marks the alpha sample: gray 0 becomes 4 and RGB 2 becomes 6. samplesPerPixel
        // has to agree, with 2 and 4 samples in those cases.
        png.colorType = std::uint8_t(colorType | (alpha ? 4 : 0));
        png.interlaceMethod = options->m_Interlaced ? 1 : 0;
        png.samplesPerPixel = std::uint8_t((model == 1 ? 1 : 3) + (alpha ? 1 : 0));
        // PNG wants the header first, resolution and profile ahead of the image data, and the end
        // chunk last, so these calls must keep their order.
        png.writeImageHeader();
        png.modificationTime = QDateTime::currentDateTime();
        png.writeModificationTime();
        png.writeSoftware();
        if (options->m_Resolution) {
            const double screen = screenResolution();
            double x = screen / 0.0254, y = screen / 0.0254;
            double rx = 0, ry = 0;
            int unit = 2;
            if (storedResolution(options->m_MetaData, rx, ry, unit)) {
                // Unit 3 counts per centimetre, the others per inch: 300 per inch gives 300 /
                // 0.0254 = 11811.02, stored as 11811.
                x = unit == 3 ? rx * 100.0 : rx / 0.0254;
                y = unit == 3 ? ry * 100.0 : ry / 0.0254;
            }
            // An unusable stored value falls back to the screen resolution, and an unusable screen
            // resolution to 2835, which is 72 per inch.
            const std::uint32_t fallback = pixelsPerMetre(screen / 0.0254, 2835u);
            png.writeResolution(pixelsPerMetre(x, fallback), pixelsPerMetre(y, fallback));
        }
        // A kept plane without a profile goes without a profile chunk.
        const bool kept = options->keeps(FeatureProfile);
        const ProfileRef profile = kept && !plane.profile() ? ProfileRef()
                                                            : profileToSave(plane.profile(), kept, model, "PNG");
        png.writeColorProfile(profile);
        if (depth == 16)
            png.writeRows16(plane, alpha, options->m_Compression, progress);
        else
            png.writeRows8(plane, alpha, options->m_Compression, progress);
        png.writeEnd();
        return true;
    });
}

FileFormatBase* createFileFormatPNG()
{
    // No pointer is kept here, so the caller takes over the new object.
    return new FileFormatPNG;
}

void registerFileFormatPNG()
{
    setFormatFactory(FormatPNG, &createFileFormatPNG);
}

} // namespace Orvik::Document::FileFormat
