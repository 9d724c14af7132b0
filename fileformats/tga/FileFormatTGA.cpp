/*
 * Reads and writes TGA images by connecting the format interface to TgaFileStruct, which handles
 * the header, rows and footer. The reading methods that touch the device run CheckFile first; it
 * opens the device, tries the header and rewinds, so each can parse from the start with a fresh
 * TgaFileStruct. LoadPlane decodes at full size and can make a preview in the same pass, while
 * LoadThumbnail reads sampled rows only. Save picks the image type from the plane's palette and
 * channels, fills in the header fields and then writes header, rows and footer in that order.
 */
#include "fileformats/tga/FileFormatTGA.h"

#include "fileformats/BaseBehaviours.h"
#include "fileformats/bmp/RasterRows.h"
#include "fileformats/options/FileSaveOptions.h"
#include "fileformats/tga/TgaFileStruct.h"
#include "storage/DataPalette.h"
#include "storage/PixelPlane.h"
#include "storage/PlaneImage.h"

#include <QImage>
#include <QIODevice>

namespace Orvik::Document::FileFormat {

using DataStorage::ChannelSet;
using DataStorage::PixelPlane;
using DataStorage::ProfileRef;
using DataStorage::ProgressData;

FileFormatTGA::FileFormatTGA() : CatalogFormat(FormatTGA) {}

FileFormatTGA::~FileFormatTGA() = default;

bool FileFormatTGA::CheckFile(QIODevice* device)
{
    if (!device)
        return false;
    if (!openForReading(device)) {
        m_LastError = textCanNotOpen();
        return false;
    }
    // No signature: the header must describe an image the file can hold.
    bool ok = false;
    // Anything readHeader throws is taken to mean that the file is not a usable TGA; the exception
    // itself is dropped and a general format error is set below.
    try {
        TgaFileStruct tga(device);
        tga.readHeader();
        ok = true;
    } catch (...) {
    }
    // Rewinds after success and failure alike, as callers parse the header again from the start.
    device->seek(0);
    if (!ok)
        m_LastError = textBadFileFormat();
    return ok;
}

bool FileFormatTGA::GetImageInfo(QIODevice* device, ImageInfo* info, ProfileRef*)
{
    if (!CheckFile(device))
        return false;
    return runGuarded("FileFormatTGA::GetImageInfo()", false, [&] {
        TgaFileStruct tga(device);
        tga.readHeader();
        if (info) {
            info->width = tga.width;
            info->height = std::int32_t(tga.height);
            info->bitsPerChannel = 8;
            // Rounds the pixel depth up to whole bytes: 8 gives 1, 15 gives 2, 24 gives 3.
            info->channelCount = std::uint32_t((tga.pixelDepth + 7) >> 3);
            info->colorModel = std::uint32_t(tga.colorModel);
        }
        return true;
    });
}

// Offers a single size, that of the full image, taken from the header.
QList<QSize> FileFormatTGA::GetThumbnailSizes(QIODevice* device)
{
    QList<QSize> sizes;
    if (!CheckFile(device))
        return sizes;
    runGuarded("FileFormatTGA::GetThumbnailSizes()", false, [&] {
        TgaFileStruct tga(device);
        tga.readHeader();
        sizes.append(QSize(int(tga.width), int(tga.height)));
        return true;
    });
    return sizes;
}

// Leaves its arguments untouched. The hints that a load can produce are written by LoadPlane
// instead.
bool FileFormatTGA::LoadMetaInfo(QIODevice*, MetaData::ptr_t*)
{
    return false;
}

// Plane, profile, metadata and thumbnail may each be null. The rows are decoded in any case.
bool FileFormatTGA::LoadPlane(QIODevice* device, PixelPlane* plane, ProfileRef* profile, MetaData::ptr_t* metadata,
                              QImage* thumbnail, ProgressData* progress)
{
    if (!CheckFile(device))
        return false;
    return runGuarded("FileFormatTGA::LoadPlane()", true, [&] {
        TgaFileStruct tga(device);
        tga.readHeader();
        tga.readFooter();
        // Works on a local copy that is assigned to the caller only at the end, so an exception on
        // the way skips that assignment.
        ProfileRef fileProfile = profile ? *profile : ProfileRef();
        const bool missing = adoptBuiltInProfile(&fileProfile, tga.colorModel);
        PixelPlane scratch;
        // Without a plane from the caller the rows go into a scratch one, so a thumbnail can still
        // be made.
        PixelPlane& target = plane ? *plane : scratch;
        if (thumbnail) {
            PixelPlane preview;
            // Fills the full plane and the preview in one pass over the rows. The preview is read
            // with 512 and then reduced to an image with 256.
            tga.readRowsWithPreview(target, preview, 512, progress);
            preview.setProfile(fileProfile);
            DataStorage::planeToImage(*thumbnail, preview, 256);
        } else {
            tga.readRowsSampled(target, 1, progress);
        }
        // Metadata is detached for editing only if there is a hint to record, and only if the
        // caller supplied an object. The check comes after the rows have been read.
        if (metadata && *metadata && (missing || tga.truncated())) {
            MetaData& meta = *metadata->detach();
            if (missing)
                meta.SectionForEdit("/TMP/FileHints").detach()->SetValue("MissingProfile", true);
            if (tga.truncated())
                meta.SectionForEdit("/TMP/FileHints").detach()->SetValue("Truncated", true);
        }
        packUniformTiles(target);
        if (profile)
            *profile = fileProfile;
        return true;
    });
}

// Decodes just the sampled rows that the requested size calls for, not the full image.
bool FileFormatTGA::LoadThumbnail(QIODevice* device, QImage* image, int largestSide, ProgressData* progress)
{
    if (!CheckFile(device))
        return false;
    return runGuarded("FileFormatTGA::LoadThumbnail()", false, [&] {
        TgaFileStruct tga(device);
        tga.readHeader();
        tga.readFooter();
        // Zero and negative sizes both become 0; a plain cast would turn a negative one into a
        // huge unsigned number.
        const std::uint32_t side = largestSide > 0 ? std::uint32_t(largestSide) : 0u;
        PixelPlane plane;
        tga.readRowsSampled(plane, rasterPreviewFactor(tga.width, tga.height, side), progress);
        ProfileRef profile;
        // The colour model comes from the channels of the plane just read, not from the header as
        // in LoadPlane.
        adoptBuiltInProfile(&profile, colorModelOfSet(plane.getChannels(ChannelSet(0x1FFEu))));
        plane.setProfile(profile);
        // With no image to fill, a completed read alone counts as success.
        return image ? DataStorage::planeToImage(*image, plane, largestSide) : true;
    });
}

bool FileFormatTGA::LoadChannel(QIODevice*, ChannelRef&)
{
    return false;
}

ORVIK_SAVE_OPTIONS_FACTORIES(FileFormatTGA, FileSaveOptionsTGA)

bool FileFormatTGA::Save(FileSaveOptionsBase* request, ProgressData* progress)
{
    // The cast yields null for a null request as well as for options of another format, so one
    // test covers both.
    auto* options = dynamic_cast<FileSaveOptionsTGA*>(request);
    if (!options || !options->m_pDevice)
        return false;
    return runGuarded("FileFormatTGA::Save()", true, [&] {
        const PixelPlane& plane = options->m_Plane;
        // TGA stores width and height in 16-bit fields. The check comes before anything is
        // written, so an image that is too large leaves the device untouched.
        if (plane.width() > 0xFFFF || plane.height() > 0xFFFF)
            throwFileFormatError("Image is too large!");
        // Alpha only when the plane has it: the feature alone would promise
        // samples the plane cannot give.
        const bool alpha = options->keeps(FeatureAlpha) && plane.hasChannel(DataStorage::kChAlpha);
        const int model = colorModelOfSet(plane.getChannels(ChannelSet(0x1FFEu)));
        TgaFileStruct tga(options->m_pDevice);
        tga.width = std::uint32_t(plane.width());
        tga.height = std::uint32_t(plane.height());
        // The low bits of the descriptor hold the number of alpha bits, and 0x20 marks rows stored
        // from the top. An image with alpha and the flipped option thus gets 0x28.
        tga.descriptor = alpha ? 8 : 0;
        tga.rle = options->m_Compress;
        tga.colorModel = model == 1 ? 1 : 2;
        if (options->m_Flipped) {
            tga.topToBottom = true;
            tga.yOrigin = tga.height;
            tga.descriptor = std::uint8_t(tga.descriptor + 0x20);
        }
        const DataStorage::PaletteRef palette = plane.palette();
        // A palette is used only if the plane also has the indexed channel, and this case comes
        // before the colour model is looked at.
        if (palette && palette->count > 0 && plane.hasChannel(DataStorage::kChIndexed)) {
            const int count = std::min(palette->count, DataStorage::DataPalette::kSize);
            tga.colorMapType = 1;
            // Compressed types are the plain ones plus 8: 1 becomes 9, 2 becomes 10 and 3 becomes
            // 11.
            tga.imageType = tga.rle ? 9 : 1;
            tga.pixelDepth = 8;
            tga.colorMapEntrySize = 24;
            tga.colorMapLength = std::uint32_t(count);
            tga.palette.resize(std::size_t(count));
            for (int i = 0; i < count; ++i) {
                const std::uint32_t c = palette->colors[i]; // 0xAARRGGBB
                // Swaps red and blue and keeps green and alpha in place: 0xFF102030 becomes
                // 0xFF302010.
                tga.palette[std::size_t(i)] = ((c >> 16) & 0xFF) | (c & 0xFF00) | ((c & 0xFF) << 16) | (c & 0xFF000000u);
            }
        } else if (model == 2) {
            tga.imageType = tga.rle ? 10 : 2;
            // Alpha wins over the packed option, so a packed image with alpha is still written
            // with 32 bits.
            tga.pixelDepth = alpha ? 32 : options->m_Packed ? 16 : 24;
        } else {
            // Any model other than 2 ends up here and is written as greyscale, with a second byte
            // per pixel for alpha.
            tga.imageType = tga.rle ? 11 : 3;
            tga.pixelDepth = alpha ? 16 : 8;
        }
        // All header fields must be set by now, as the header goes out before the rows.
        tga.seek(0);
        tga.writeHeader();
        tga.writeRows(plane, progress);
        tga.writeFooter();
        return true;
    });
}

// Allocates a new object on each call and returns it as a raw pointer.
FileFormatBase* createFileFormatTGA()
{
    return new FileFormatTGA;
}

// Hands over the function rather than an object, so registering creates no format instance here.
void registerFileFormatTGA()
{
    setFormatFactory(FormatTGA, &createFileFormatTGA);
}

} // namespace Orvik::Document::FileFormat
