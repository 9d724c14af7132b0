/*
 * Connects the BMP stream to the program: recognising a file, reporting its size and depth,
 * loading planes, thumbnails and metadata, and saving. The readers call CheckFile first and then,
 * inside runGuarded, make a BmpFileStruct and call readHeaders before anything else, because
 * sides, depth and colour model come from there. Save settles the depth from the plane, writes
 * provisional headers, an optional gray palette and the rows in bands, then goes back to write the
 * headers again with the sizes reached. Failures are reported as false or an empty list, with
 * m_LastError set directly in several cases.
 */
#include "fileformats/bmp/FileFormatBMP.h"

#include "app/OrvikApplication.h"
#include "fileformats/BaseBehaviours.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/bmp/BmpFileStruct.h"
#include "fileformats/bmp/RasterRows.h"
#include "fileformats/codecs/BmpCodecs.h"
#include "fileformats/options/FileSaveOptions.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/PlaneImage.h"
#include "storage/ProgressData.h"

#include <QImage>
#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Orvik::Document::FileFormat {

using DataStorage::ChannelSet;
using DataStorage::PixelFormat;
using DataStorage::PixelPlane;
using DataStorage::ProfileRef;
using DataStorage::ProgressData;

namespace {

void setMeta(MetaData& meta, const char* section, const char* key, const QVariant& value)
{
    meta.SectionForEdit(section).detach()->SetValue(key, value);
}

// Stores pixels per metre as pixels per centimetre, unit 3: 2835 becomes 28.35. If either axis is
// 0, both are replaced by 72 per inch, unit 2.
void writeMetadata(MetaData& meta, const BmpFileStruct& bmp)
{
    double x = bmp.xPelsPerMeter / 100.0;
    double y = bmp.yPelsPerMeter / 100.0;
    int unit = 3;
    if (bmp.xPelsPerMeter == 0 || bmp.yPelsPerMeter == 0) {
        x = y = 72.0;
        unit = 2;
    }
    setMeta(meta, "/STD", "XResolution", x);
    setMeta(meta, "/STD", "YResolution", y);
    setMeta(meta, "/STD", "ResolutionUnit", unit);
    setMeta(meta, "/STD", "Width", bmp.planeWidth());
    setMeta(meta, "/STD", "Height", bmp.planeHeight());
    setMeta(meta, "/TMP/FileHints", "FileFormat", QStringLiteral("BMP"));
}

int screenResolution()
{
    if (OrvikApplication* app = OrvikApplication::instance())
        return app->settingsGroup(QStringLiteral("Units")).value(QStringLiteral("ScreenResolution"), 72).toInt();
    return 72;
}

} // namespace

FileFormatBMP::FileFormatBMP() : CatalogFormat(FormatBMP) {}

FileFormatBMP::~FileFormatBMP() = default;

// Compares the first two bytes and sets m_LastError on failure, except for a null device. peek
// does not move the position, and a file shorter than two bytes fails the comparison.
bool FileFormatBMP::CheckFile(QIODevice* device)
{
    if (!device)
        return false;
    if (!openForReading(device)) {
        m_LastError = textCanNotOpen();
        return false;
    }
    device->seek(0);
    const QByteArray head = device->peek(2);
    if (head != QByteArrayLiteral("BM")) {
        m_LastError = textBadFileFormat();
        return false;
    }
    return true;
}

bool FileFormatBMP::GetImageInfo(QIODevice* device, ImageInfo* info, ProfileRef*)
{
    if (!CheckFile(device))
        return false;
    return runGuarded("FileFormatBMP::GetImageInfo()", false, [&] {
        BmpFileStruct bmp(device);
        bmp.readHeaders();
        if (info) {
            info->width = bmp.planeWidth();
            info->height = std::int32_t(bmp.planeHeight());
            info->colorModel = std::uint32_t(bmp.colorModel);
            // Tells the depth as stored, not as loaded: a palette index counts as one channel,
            // although LoadPlane gives gray or three colours with alpha. Other depths leave the
            // two fields as they came in.
            switch (bmp.bitCount) {
            case 1:
            case 4:
            case 8: info->bitsPerChannel = bmp.bitCount; info->channelCount = 1; break;
            case 16: info->bitsPerChannel = 4; info->channelCount = 4; break;
            case 24: info->bitsPerChannel = 8; info->channelCount = 3; break;
            case 32: info->bitsPerChannel = 8; info->channelCount = 4; break;
            default: break;
            }
        }
        return true;
    });
}

QList<QSize> FileFormatBMP::GetThumbnailSizes(QIODevice* device)
{
    QList<QSize> sizes;
    if (!CheckFile(device))
        return sizes;
    runGuarded("FileFormatBMP::GetThumbnailSizes()", false, [&] {
        BmpFileStruct bmp(device);
        bmp.readHeaders();
        sizes.append(QSize(int(bmp.planeWidth()), int(bmp.planeHeight())));
        return true;
    });
    return sizes;
}

bool FileFormatBMP::LoadMetaInfo(QIODevice* device, MetaData::ptr_t* metadata)
{
    if (!metadata || !*metadata)
        return false;
    if (!CheckFile(device))
        return false;
    return runGuarded("FileFormatBMP::LoadMetaInfo()", false, [&] {
        BmpFileStruct bmp(device);
        bmp.readHeaders();
        writeMetadata(*metadata->detach(), bmp);
        return true;
    });
}

bool FileFormatBMP::LoadPlane(QIODevice* device, PixelPlane* plane, ProfileRef* profile, MetaData::ptr_t* metadata,
                              QImage* thumbnail, ProgressData* progress)
{
    if (!CheckFile(device))
        return false;
    return runGuarded("FileFormatBMP::LoadPlane()", true, [&] {
        BmpFileStruct bmp(device);
        bmp.readHeaders();
        // Works on its own handle; the caller's is replaced only at the end, so a load that throws
        // leaves the caller's profile alone.
        ProfileRef fileProfile = profile ? *profile : ProfileRef();
        bmp.readProfile(fileProfile);
        const bool missing = adoptBuiltInProfile(&fileProfile, bmp.colorModel);
        // Without a plane from the caller the rows are still decoded, since the thumbnail and the
        // truncated flag depend on them.
        PixelPlane scratch;
        PixelPlane& target = plane ? *plane : scratch;
        if (thumbnail) {
            // The preview is a plane of its own, so it needs the profile before planeToImage makes
            // the thumbnail from it. It is read for a side of 512, twice the 256 passed for the
            // image.
            PixelPlane preview;
            bmp.readPlaneWithPreview(target, preview, 512, progress);
            preview.setProfile(fileProfile);
            DataStorage::planeToImage(*thumbnail, preview, 256);
        } else {
            bmp.readPlaneSampled(target, 1, progress);
        }
        // Comes after the rows because truncated() is not settled before they are read.
        if (metadata && *metadata) {
            MetaData& meta = *metadata->detach();
            writeMetadata(meta, bmp);
            if (missing)
                setMeta(meta, "/TMP/FileHints", "MissingProfile", true);
            if (bmp.truncated())
                setMeta(meta, "/TMP/FileHints", "Truncated", true);
        }
        packUniformTiles(target);
        if (profile)
            *profile = fileProfile;
        return true;
    });
}

bool FileFormatBMP::LoadThumbnail(QIODevice* device, QImage* image, int largestSide, ProgressData* progress)
{
    if (!CheckFile(device))
        return false;
    return runGuarded("FileFormatBMP::LoadThumbnail()", false, [&] {
        BmpFileStruct bmp(device);
        bmp.readHeaders();
        const std::uint32_t side = largestSide > 0 ? std::uint32_t(largestSide) : 0u;
        PixelPlane plane;
        bmp.readPlaneSampled(plane, rasterPreviewFactor(bmp.planeWidth(), bmp.planeHeight(), side), progress);
        ProfileRef profile;
        bmp.readProfile(profile);
        // The mask 0x1FFE leaves out the alpha bit 0x2000, so the model comes from the colour
        // channels alone.
        adoptBuiltInProfile(&profile, colorModelOfSet(plane.getChannels(ChannelSet(0x1FFEu))));
        plane.setProfile(profile);
        return image ? DataStorage::planeToImage(*image, plane, largestSide) : true;
    });
}

bool FileFormatBMP::LoadChannel(QIODevice*, ChannelRef&)
{
    return false;
}

ORVIK_SAVE_OPTIONS_FACTORIES(FileFormatBMP, FileSaveOptionsBMP)

std::uint32_t FileFormatBMP::pixelsPerMetre(double value, int unit, std::uint32_t fallback)
{
    // Unit 2 is per inch, other units count as per centimetre: 300 per inch gives 11812.5, cut to
    // 11812. The negated tests also send NaN to the fallback, and no value outside 32 bits reaches
    // the cast, where it would be undefined.
    const double perMetre = std::trunc(value * (unit == 2 ? 39.375 : 100.0));
    if (!(perMetre >= 1.0) || !(perMetre <= 4294967295.0))
        return fallback;
    return std::uint32_t(perMetre);
}

bool FileFormatBMP::Save(FileSaveOptionsBase* request, ProgressData* progress)
{
    auto* options = dynamic_cast<FileSaveOptionsBMP*>(request);
    if (!options || !options->m_pDevice)
        return false;
    const PixelPlane& plane = options->m_Plane;
    // The colour channels without alpha: 0x2 is gray and 0x1C the three colours. Other sets are
    // refused before a byte is written.
    const std::uint32_t colours = plane.getChannels(ChannelSet(0x1FFEu)).bits();
    if (colours != 0x2u && colours != 0x1Cu) {
        qCCritical(fileFormatLog(), "FileFormatBMP::Save() : Unsupported color space\n");
        m_LastError = formatText("Unsupported color space!");
        return false;
    }
    // The plane can overrule the requested depth: a gray plane asked for 24 gets 8, a colour plane
    // asked for 8 gets 24, and 32 without alpha falls to 8 or 24.
    int bits = options->m_BitsPerPixel;
    if (bits != 8 && bits != 24 && bits != 32) {
        m_LastError = formatText("Unsupported bit depth!");
        return false;
    }
    const bool gray = colours == 0x2u;
    // Alpha only when the plane has it: the feature alone would promise
    // samples the plane cannot give.
    if (bits == 32 && !plane.hasChannel(DataStorage::kChAlpha))
        bits = gray ? 8 : 24;
    // Index rows hold gray and 24-bit rows colour: a depth that does not
    // fit the plane would write rows without samples.
    if (bits != 32)
        bits = gray ? 8 : 24;
    const bool alpha = bits == 32;
    return runGuarded("FileFormatBMP::Save()", true, [&] {
        const int w = plane.width();
        const int h = plane.height();
        BmpFileStruct bmp(options->m_pDevice);
        // With alpha, a version 4 header whose bit fields name the alpha
        // byte: readers take a 40-byte header's fourth byte as padding.
        bmp.headerSize = alpha ? 108 : 40;
        bmp.width = w;
        bmp.planes = 1;
        bmp.bitCount = std::uint16_t(bits);
        const bool rle = options->m_Compress && bits == 8;
        // Run-length rows go bottom-up: readers refuse a compressed file
        // whose negative height says top-down.
        const bool flipped = options->m_Flipped && !rle;
        bmp.compression = rle ? 1 : alpha ? 3 : 0;
        if (alpha) {
            // Read as a little-endian word, these masks mean the bytes blue, green, red, alpha,
            // the order of the 32-bit row format below.
            bmp.masks[0] = 0x00FF0000u;
            bmp.masks[1] = 0x0000FF00u;
            bmp.masks[2] = 0x000000FFu;
            bmp.masks[3] = 0xFF000000u;
            bmp.colorSpaceType = BmpFileStruct::kSrgbSpace;
        }
        if (rle)
            bmp.setCodec(std::make_shared<Codecs::RLE8>(&bmp));

        // The screen value is the starting point that storedResolution may replace, and the
        // fallback for a stored value out of range. 2835 is 72 * 39.375 and steps in when the
        // setting itself is unusable, such as 0.
        const int screen = screenResolution();
        const std::uint32_t fallback = pixelsPerMetre(double(screen), 2, 2835u);
        double x = screen, y = screen;
        int unit = 2;
        storedResolution(options->m_MetaData, x, y, unit);
        bmp.xPelsPerMeter = pixelsPerMetre(x, unit, fallback);
        bmp.yPelsPerMeter = pixelsPerMetre(y, unit, fallback);

        bmp.height = flipped ? -h : h;
        // The gray palette only for index rows: 32-bit gray stores its
        // gray in blue, green and red.
        const std::uint32_t paletteBytes = gray && bits == 8 ? 1024u : 0u;
        // Gives 54 for 24 bits, 14 + 40 + 1024 = 1078 for gray index rows and 14 + 108 = 122 with
        // alpha.
        bmp.dataOffset = 14 + bmp.headerSize + paletteBytes;
        bmp.seek(0);
        // Takes up the space before the rows: fileSize and imageSize are still 0 here, and the
        // second call after the rows writes what is known then.
        bmp.writeHeaders();
        if (paletteBytes) {
            std::vector<std::uint8_t> entries(1024);
            // Entry i is gray i, so readInfoHeader takes the file as gray and readRows can copy
            // its full rows unchanged. colorsUsed stays 0, meaning all 256.
            for (int i = 0; i < 256; ++i) {
                entries[std::size_t(4 * i)] = entries[std::size_t(4 * i + 1)] = entries[std::size_t(4 * i + 2)] =
                    std::uint8_t(i);
                entries[std::size_t(4 * i + 3)] = 0;
            }
            bmp.writeBytes(entries.data(), 1024);
        }

        using DataStorage::kChAlpha;
        using DataStorage::kChBlue;
        using DataStorage::kChGray;
        using DataStorage::kChGreen;
        using DataStorage::kChRed;
        const std::size_t W = std::size_t(w);
        std::size_t stride = 0;
        PixelFormat format;
        if (bits == 8) {
            format = PixelFormat(std::vector<int>{kChGray}, DataStorage::kTypeUInt8);
            // Rounds up to four bytes as the format asks: 5 gray pixels take 8 bytes, and 5 colour
            // pixels below take 16 instead of 15.
            stride = (W + 3) & ~std::size_t(3);
        } else if (bits == 24) {
            format = PixelFormat(std::vector<int>{kChBlue, kChGreen, kChRed}, DataStorage::kTypeUInt8);
            stride = (3 * W + 3) & ~std::size_t(3);
        } else {
            format = gray ? PixelFormat(std::vector<int>{kChGray, kChAlpha}, DataStorage::kTypeUInt8)
                          : PixelFormat(std::vector<int>{kChBlue, kChGreen, kChRed, kChAlpha}, DataStorage::kTypeUInt8);
            stride = 4 * W;
        }
        // Rows are fetched 64 at a time; padding bytes stay 0.
        constexpr int kBand = 64;
        const bool expandGray = gray && bits == 32;
        // Gray with alpha is fetched as two bytes a pixel and spread to four just before the row
        // is written.
        const std::size_t fetchStride = expandGray ? 2 * W : stride;
        std::vector<std::uint8_t> band(fetchStride * kBand, 0);
        std::vector<std::uint8_t> expanded(expandGray ? stride : 0);
        auto stage = ProgressData::scopedStage(progress);
        if (progress)
            progress->setStepCount(h);
        std::uint64_t total = 0;
        for (int done = 0; done < h; done += kBand) {
            // The last band may be shorter. For 100 rows bottom-up, the first band is rows 36 to
            // 99 and the second 0 to 35; inside a band slot runs backwards, so row 99 is written
            // first and row 0 last.
            const int n = std::min(kBand, h - done);
            // Plane rows of this band: from the top when flipped, else from the bottom.
            const int top = flipped ? done : h - done - n;
            DataStorage::tGetData(plane, IRect{0, top, w, top + n}, band.data(), unsigned(fetchStride), format);
            for (int i = 0; i < n; ++i) {
                const int slot = flipped ? i : n - 1 - i;
                const std::uint8_t* row = band.data() + std::size_t(slot) * fetchStride;
                if (expandGray) {
                    for (std::size_t x = 0; x < W; ++x) {
                        std::uint8_t* px = &expanded[4 * x];
                        px[0] = px[1] = px[2] = row[2 * x];
                        px[3] = row[2 * x + 1];
                    }
                    row = expanded.data();
                }
                // Run-length rows code the pixels only, not the row padding.
                const int written = bmp.codecWriteBytes(row, int(rle ? W : stride));
                if (written < 0)
                    throwFileFormatError("Write error!");
                total += std::uint64_t(written);
                stepOrThrowIfCanceled(progress);
            }
        }
        if (rle) {
            // The pair 0, 1 ends a run-length bitmap. It is added to total because imageSize
            // covers the whole coded stream; the other modes leave imageSize at 0.
            const std::uint8_t endOfBitmap[2] = {0, 1};
            if (bmp.writeBytes(endOfBitmap, 2) != 2)
                throwFileFormatError("Write error!");
            total += 2;
            bmp.imageSize = std::uint32_t(std::min<std::uint64_t>(total, 0xFFFFFFFFu));
        }
        bmp.fileSize = std::uint32_t(std::min<std::uint64_t>(bmp.dataOffset + total, 0xFFFFFFFFu));
        bmp.seek(0);
        bmp.setCodec(std::make_shared<Codecs::BaseCodec>(&bmp));
        bmp.writeHeaders();
        return true;
    });
}

FileFormatBase* createFileFormatBMP()
{
    return new FileFormatBMP;
}

// Hands over the function, not an object: each call of it makes a fresh FileFormatBMP.
void registerFileFormatBMP()
{
    setFormatFactory(FormatBMP, &createFileFormatBMP);
}

} // namespace Orvik::Document::FileFormat
