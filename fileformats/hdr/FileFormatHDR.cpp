/*
 * Answers the format registry's calls for Radiance pictures by driving an HdrFileStruct made
 * afresh for each call. Apart from LoadChannel, the reading methods first pass CheckFile, which
 * leaves the device at its start, and then take the steps in the order of the file: readHeader,
 * readResolution and, where pixels are wanted, selectCodec and a plane reader. The steps share one
 * device position, so none can be skipped or swapped. Saving checks the size, makes sure there are
 * red, green and blue channels and hands the plane to writePicture.
 */
#include "fileformats/hdr/FileFormatHDR.h"

#include "color/Profile.h"
#include "color/ProfileManager.h"
#include "fileformats/BaseBehaviours.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/bmp/RasterRows.h"
#include "fileformats/hdr/HdrFileStruct.h"
#include "fileformats/options/FileSaveOptions.h"
#include "storage/PixelPlane.h"
#include "storage/PlaneImage.h"

#include <QImage>
#include <QIODevice>

#include <cstring>

namespace Orvik::Document::FileFormat {

using DataStorage::ChannelSet;
using DataStorage::PixelPlane;
using DataStorage::ProfileRef;
using DataStorage::ProgressData;

namespace {

// Starting profile for LoadPlane; an empty reference when there is no profile manager.
DataStorage::ProfileRef hdrWorkingProfile()
{
    auto* manager = DataStorage::cManagerCMM_Profile::instance();
    if (!manager)
        return ProfileRef();
    return CMM::toProfileRef(manager->getProfile(manager->workingProfileName(2)));
}

} // namespace

FileFormatHDR::FileFormatHDR() : CatalogFormat(FormatHDR) {}

FileFormatHDR::~FileFormatHDR() = default;

bool FileFormatHDR::CheckFile(QIODevice* device)
{
    if (!device)
        return false;
    if (!openForReading(device)) {
        m_LastError = textCanNotOpen();
        return false;
    }
    if (device->isSequential()) {
        m_LastError = formatText("File is sequential!");
        return false;
    }
    // What follows the seek is a peek, so a device that passes stands at byte 0, where readHeader
    // looks at the signature again.
    device->seek(0);
    const QByteArray head = device->peek(11);
    // memcmp needs all 11 bytes present; the other signature goes through startsWith, which copes
    // with a short head.
    const bool radiance = head.size() == 11 && std::memcmp(head.constData(), HdrFileStruct::kSignature, 11) == 0;
    if (!radiance && !head.startsWith(HdrFileStruct::kRgbeSignature)) {
        m_LastError = textBadFileFormat();
        return false;
    }
    return true;
}

bool FileFormatHDR::GetImageInfo(QIODevice* device, ImageInfo* info, ProfileRef*)
{
    if (!CheckFile(device))
        return false;
    return runGuarded("FileFormatHDR::GetImageInfo()", false, [&] {
        HdrFileStruct hdr(device);
        ContainerNode root;
        hdr.readHeader(root);
        if (!hdr.readResolution())
            throwFileFormatError("Bad File Format");
        if (info) {
            // The figures come from the header alone, with no pixel decoded; width and height are
            // already those of the upright picture.
            info->width = std::uint32_t(hdr.width);
            info->height = hdr.height;
            info->bitsPerChannel = 8;
            info->channelCount = 4;
            info->colorModel = 2;
        }
        return true;
    });
}

QList<QSize> FileFormatHDR::GetThumbnailSizes(QIODevice* device)
{
    // At most one size, the picture's own; a refused file or a bad resolution line leaves the list
    // empty.
    QList<QSize> sizes;
    if (!CheckFile(device))
        return sizes;
    runGuarded("FileFormatHDR::GetThumbnailSizes()", false, [&] {
        HdrFileStruct hdr(device);
        ContainerNode root;
        hdr.readHeader(root);
        if (hdr.readResolution())
            sizes.append(QSize(hdr.width, hdr.height));
        return true;
    });
    return sizes;
}

bool FileFormatHDR::LoadMetaInfo(QIODevice* device, MetaData::ptr_t* metadata)
{
    if (!metadata)
        return false;
    if (!CheckFile(device))
        return false;
    return runGuarded("FileFormatHDR::LoadMetaInfo()", false, [&] {
        HdrFileStruct hdr(device);
        ContainerNode root;
        hdr.readHeader(root);
        if (!hdr.readResolution())
            throwFileFormatError("Bad File Format");
        // fillMetadata records width and height, so it has to come after readResolution.
        hdr.fillMetadata(root);
        mergeIntoRoot(*metadata, root);
        return true;
    });
}

bool FileFormatHDR::LoadPlane(QIODevice* device, PixelPlane* plane, ProfileRef* profile, MetaData::ptr_t* metadata,
                              QImage* thumbnail, ProgressData* progress)
{
    if (!CheckFile(device))
        return false;
    return runGuarded("FileFormatHDR::LoadPlane()", true, [&] {
        HdrFileStruct hdr(device);
        ContainerNode root;
        hdr.readHeader(root);
        // The working profile is a default: profileFromPrimaries replaces it when the header's
        // primaries differ from the standard ones.
        ProfileRef fileProfile = hdrWorkingProfile();
        hdr.profileFromPrimaries(fileProfile);
        if (!hdr.readResolution())
            throwFileFormatError("Bad File Format");
        hdr.selectCodec();
        PixelPlane scratch;
        // Without a plane from the caller the pixels are still decoded, into scratch, since the
        // thumbnail is made from the same pass.
        PixelPlane& target = plane ? *plane : scratch;
        if (thumbnail) {
            PixelPlane preview;
            // One pass over the scanlines fills both planes, so a thumbnail costs no second
            // decoding. The preview keeps at least one side of 512 or more where the picture has
            // it.
            hdr.readPlaneWithPreview(target, preview, 512, progress);
            preview.setProfile(fileProfile);
            DataStorage::planeToImage(*thumbnail, preview, 256);
        } else {
            hdr.readPlane(target, 1, progress);
        }
        if (metadata) {
            hdr.fillMetadata(root);
            mergeIntoRoot(*metadata, root);
        }
        packUniformTiles(target);
        if (profile)
            *profile = fileProfile;
        return true;
    });
}

bool FileFormatHDR::LoadThumbnail(QIODevice* device, QImage* image, int largestSide, ProgressData* progress)
{
    if (!CheckFile(device))
        return false;
    return runGuarded("FileFormatHDR::LoadThumbnail()", false, [&] {
        HdrFileStruct hdr(device);
        ContainerNode root;
        hdr.readHeader(root);
        if (!hdr.readResolution())
            throwFileFormatError("Bad File Format");
        hdr.selectCodec();
        // Zero and negative sides are passed on as 0 instead of wrapping to a huge unsigned
        // number.
        const std::uint32_t side = largestSide > 0 ? std::uint32_t(largestSide) : 0u;
        PixelPlane plane;
        // A factor above 1 keeps one pixel in that many each way, which saves memory; the
        // scanlines between two kept ones are decoded all the same.
        hdr.readPlane(plane, rasterPreviewFactor(std::uint32_t(hdr.width), std::uint32_t(hdr.height), side),
                      progress);
        ProfileRef profile;
        hdr.profileFromPrimaries(profile);
        plane.setProfile(profile);
        // Without an image the call just tells whether the picture decodes.
        return image ? DataStorage::planeToImage(*image, plane, largestSide) : true;
    });
}

bool FileFormatHDR::LoadChannel(QIODevice*, ChannelRef&)
{
    return false;
}

SaveOptionsRef FileFormatHDR::CreateSaveOptions(int colorModel, int sampleType, ISize, std::uint32_t sourceFeatures,
                                                std::uint32_t lost, const QString& settingsGroup)
{
    return SaveOptionsRef(new FileSaveOptionsHDR(this, colorModel, sampleType, sourceFeatures, lost, settingsGroup));
}

SaveOptionsRef FileFormatHDR::CreateSaveOptionsWithPage(int colorModel, int sampleType, ISize,
                                                        std::uint32_t sourceFeatures, std::uint32_t lost,
                                                        const QString& settingsGroup)
{
    return SaveOptionsRef(new FileSaveOptionsHDR(this, colorModel, sampleType, sourceFeatures, lost, settingsGroup));
}

bool FileFormatHDR::Save(FileSaveOptionsBase* request, ProgressData* progress)
{
    if (!request || !request->m_pDevice)
        return false;
    return runGuarded("FileFormatHDR::Save()", true, [&] {
        const PixelPlane& given = request->m_Plane;
        // Both sides are checked before the first byte goes out, so a refused size leaves the
        // device unwritten.
        if (!acceptsSize(std::uint32_t(given.width())) || !acceptsSize(std::uint32_t(given.height())))
            throwFileFormatError("Image is too large!");
        HdrFileStruct hdr(request->m_pDevice);
        // The direct path needs all of red, green and blue; further channels do no harm, since
        // writeScanlines asks for those three alone.
        const ChannelSet colour = given.getChannels(ChannelSet(0x1FFEu));
        if (colour.contains(DataStorage::kChRed) && colour.contains(DataStorage::kChGreen) &&
            colour.contains(DataStorage::kChBlue)) {
            hdr.writePicture(given, progress);
        } else {
            // Lab (or gray) keeps no red, green and blue: convert first.
            PixelPlane rgb(ChannelSet(0x201Cu), -3, given.size());
            DataStorage::copyData(rgb, given, given.rect(), IPoint{0, 0});
            hdr.writePicture(rgb, progress);
        }
        return true;
    });
}

FileFormatBase* createFileFormatHDR()
{
    return new FileFormatHDR;
}

void registerFileFormatHDR()
{
    setFormatFactory(FormatHDR, &createFileFormatHDR);
}

} // namespace Orvik::Document::FileFormat
