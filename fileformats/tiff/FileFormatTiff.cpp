/*
 * Connects the TIFF format entry to TiffFileStruct, which does the parsing and the pixel work. The
 * read methods build a fresh TiffFileStruct for each call, tighten its limits, read the
 * directories into a temporary node tree, and then take sizes, pixels, profile or metadata from
 * that tree. Nothing parsed is kept between calls. The work runs inside runGuarded, and results
 * reach the caller through captured references and pointers, many of which may be null.
 */
#include "fileformats/tiff/FileFormatTiff.h"

#include "fileformats/BaseBehaviours.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/MetaDataTree.h"
#include "fileformats/options/FileSaveOptionsTiff.h"
#include "fileformats/tiff/TiffFileStruct.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/PlaneImage.h"
#include "storage/PlaneOrientation.h"
#include "storage/ProgressData.h"

#include <QFile>
#include <QImage>
#include <QIODevice>

#include <algorithm>

namespace Orvik::Document::FileFormat {

using DataStorage::ChannelSet;
using DataStorage::PixelPlane;
using DataStorage::ProfileRef;
using DataStorage::ProgressData;

namespace {

// Takes the first value of the named tag. An invalid QVariant converts to 0, so callers for which
// 0 would mislead have to test isValid().
QVariant directoryValue(const ContainerNode& dir, const char* name)
{
    return dir.getData(QByteArray(name))->valueAt(0);
}

// The rendering of planes into images leaves gray planes with alpha
// black; their gray goes in as red, green and blue.
bool renderPreview(QImage& image, const PixelPlane& plane, int size)
{
    const DataStorage::DataChannel* gray = plane.getChannel(DataStorage::kChGray);
    if (!gray || !plane.hasChannel(DataStorage::kChAlpha))
        return DataStorage::planeToImage(image, plane, size);
    // Works on a copy so that the caller's plane keeps its gray channel. The gray pointer still
    // refers to the original plane, so it stays usable while channels of the copy are set and
    // removed.
    PixelPlane rgb(plane);
    for (int id : {DataStorage::kChRed, DataStorage::kChGreen, DataStorage::kChBlue})
        rgb.setChannel(id, *gray);
    rgb.removeChannel(DataStorage::kChGray);
    // The profile belonged to the gray data and would not describe the new red, green and blue
    // channels.
    rgb.setProfile(ProfileRef());
    return DataStorage::planeToImage(image, rgb, size);
}

// The readers' pixel limit of the format layer on top of the stream's own caps.
void limitReads(TiffFileStruct& tiff)
{
    const ImageSizeLimits limits = imageSizeLimits();
    tiff.limits.maxSide = std::uint32_t(std::min<std::uint64_t>(tiff.limits.maxSide, limits.maxSide));
    tiff.limits.maxPixels = std::min<std::uint64_t>(tiff.limits.maxPixels, limits.maxPixels);
}

} // namespace

FileFormatTiff::FileFormatTiff() : CatalogFormat(FormatTiff) {}

FileFormatTiff::~FileFormatTiff() = default;

// The common gate of the loading methods, except LoadChannel. On success the device is open and
// stands at position 0, because peek does not consume the bytes.
bool FileFormatTiff::CheckFile(QIODevice* device)
{
    if (!device)
        return false;
    if (!openForReading(device)) {
        m_LastError = textCanNotOpen();
        return false;
    }
    // The directories are reached by seeking to offsets, which a sequential device cannot do.
    if (device->isSequential()) {
        m_LastError = formatText("File is sequential!");
        return false;
    }
    // Only real files are judged by name; a memory buffer, for instance, passes on its first bytes
    // alone. Both endings are needed, since a name ending in "tiff" does not end in "tif".
    if (const auto* file = qobject_cast<QFile*>(device)) {
        const QString name = file->fileName();
        if (!name.endsWith(QLatin1String("tif"), Qt::CaseInsensitive) &&
            !name.endsWith(QLatin1String("tiff"), Qt::CaseInsensitive)) {
            m_LastError = textBadFileFormat();
            return false;
        }
    }
    device->seek(0);
    const QByteArray head = device->peek(4);
    // The signature is the byte order mark followed by 42 in that order. The length is given
    // explicitly because both literals contain a zero byte, at which the one-argument constructor
    // would stop.
    if (head != QByteArray("II*\0", 4) && head != QByteArray("MM\0*", 4)) {
        m_LastError = textBadFileFormat();
        return false;
    }
    return true;
}

bool FileFormatTiff::GetImageInfo(QIODevice* device, ImageInfo* info, ProfileRef*)
{
    if (!CheckFile(device))
        return false;
    return runGuarded("FileFormatTiff::GetImageInfo()", false, [&] {
        TiffFileStruct tiff(device);
        limitReads(tiff);
        if (!tiff.readDirectories(makeContainerNode()))
            return false;
        std::uint32_t w = tiff.imageWidth;
        std::uint32_t h = tiff.imageLength;
        // Reports the sides as the image is shown, not as it is stored: a page stored 3000 by 2000
        // with a quarter-turn orientation is given as 2000 by 3000.
        if (DataStorage::orientationSwapsSides(int(tiff.orientation)))
            std::swap(w, h);
        // Without info the call still tells whether the directories can be read and both sides are
        // non-zero.
        if (info) {
            info->width = w;
            info->height = std::int32_t(h);
            info->bitsPerChannel = tiff.bitsPerSample;
            info->channelCount = tiff.samplesPerPixel;
            info->colorModel = std::uint32_t(tiff.colorModel());
        }
        return w != 0 && h != 0;
    });
}

QList<QSize> FileFormatTiff::GetThumbnailSizes(QIODevice* device)
{
    QList<QSize> sizes;
    if (!CheckFile(device))
        return sizes;
    // The guarded result is ignored, as the answer travels through sizes. If the directories
    // cannot be read, the list stays empty.
    runGuarded("FileFormatTiff::GetThumbnailSizes()", false, [&] {
        TiffFileStruct tiff(device);
        limitReads(tiff);
        const ContainerNode::ptr_t root = makeContainerNode();
        if (tiff.readDirectories(root))
            sizes = tiff.embeddedImageSizes(root, 3);
        return true;
    });
    return sizes;
}

bool FileFormatTiff::LoadThumbnail(QIODevice* device, QImage* image, int largestSide, ProgressData* progress)
{
    if (!CheckFile(device))
        return false;
    return runGuarded("FileFormatTiff::LoadThumbnail()", false, [&] {
        TiffFileStruct tiff(device);
        limitReads(tiff);
        const ContainerNode::ptr_t root = makeContainerNode();
        if (!tiff.readDirectories(root))
            return false;
        PixelPlane plane;
        if (!tiff.loadThumbnailImage(root, plane, 3, largestSide, progress))
            return false;
        // The colour model comes from the channels of the loaded thumbnail, not from the main
        // image, because the two may differ. The profile is handled as a local copy and therefore
        // has to be set on the plane again before rendering.
        ProfileRef profile = plane.profile();
        adoptBuiltInProfile(&profile, colorModelOfSet(plane.getChannels(ChannelSet(0x1FFEu))));
        plane.setProfile(profile);
        // With a null image the rendering goes to a scratch image, so the caller still learns
        // whether a thumbnail can be made.
        QImage scratch;
        return renderPreview(image ? *image : scratch, plane, largestSide);
    });
}

bool FileFormatTiff::LoadMetaInfo(QIODevice* device, MetaData::ptr_t* metadata)
{
    // The metadata object must already exist, since results are merged into it and none is created
    // here.
    if (!metadata || !*metadata)
        return false;
    if (!CheckFile(device))
        return false;
    return runGuarded("FileFormatTiff::LoadMetaInfo()", false, [&] {
        TiffFileStruct tiff(device);
        limitReads(tiff);
        const ContainerNode::ptr_t root = makeContainerNode();
        if (!tiff.readDirectories(root))
            return false;
        // importMetadata works on the tree filled by readDirectories, and only then is that tree
        // merged into the caller's metadata.
        tiff.importMetadata(root);
        mergeIntoRoot(*metadata, *root);
        return true;
    });
}

bool FileFormatTiff::LoadPlane(QIODevice* device, PixelPlane* plane, ProfileRef* profile, MetaData::ptr_t* metadata,
                               QImage* thumbnail, ProgressData* progress)
{
    if (!CheckFile(device))
        return false;
    return runGuarded("FileFormatTiff::LoadPlane()", true, [&] {
        TiffFileStruct tiff(device);
        limitReads(tiff);
        const ContainerNode::ptr_t root = makeContainerNode();
        // Unlike the smaller queries, a failed directory read throws here, so the failure carries
        // a message.
        if (!tiff.readDirectories(root))
            throwFileFormatError("Damaged file!");
        // Starts from the caller's profile, lets the file's own profile be read into it, and only
        // then considers a built-in one. The order matters: adopting the built-in profile first
        // would hide whether the file had one.
        ProfileRef fileProfile = profile ? *profile : ProfileRef();
        tiff.readIccProfile(root, fileProfile);
        const bool missing = adoptBuiltInProfile(&fileProfile, tiff.colorModel());
        PixelPlane scratch;
        PixelPlane& target = plane ? *plane : scratch;
        // The full image and a preview come from one read. The preview is requested at 512 and
        // rendered at 256, so the final reduction starts from more pixels than it needs.
        if (thumbnail) {
            PixelPlane preview;
            tiff.readImageWithPreview(target, preview, 512, progress);
            preview.setProfile(fileProfile);
            renderPreview(*thumbnail, preview, 256);
        } else {
            tiff.readImage(target, 1, progress);
        }
        if (metadata && *metadata) {
            tiff.importMetadata(root);
            mergeIntoRoot(*metadata, *root);
            // Records that the profile did not come from the file. The detach calls come before
            // the edit so that other holders of the shared metadata do not see the change.
            if (missing)
                metadata->detach()->SectionForEdit("/TMP/FileHints").detach()->SetValue("MissingProfile", true);
        }
        // Comes after the pixels are complete and the thumbnail is rendered. The caller's profile
        // is also assigned only now, so it keeps its value if an earlier step throws.
        packUniformTiles(target);
        if (profile)
            *profile = fileProfile;
        return true;
    });
}

// Looks among the embedded images for a transparency mask of exactly the channel's size and puts
// it into the channel. The first match wins; without one the result is false and the channel is
// untouched.
bool FileFormatTiff::LoadChannel(QIODevice* device, ChannelRef& channel)
{
    if (!device || !channel || !openForReading(device))
        return false;
    return runGuarded("FileFormatTiff::LoadChannel()", false, [&] {
        TiffFileStruct tiff(device);
        limitReads(tiff);
        const ContainerNode::ptr_t root = makeContainerNode();
        // The result is not tested: the search runs on whatever directories reached the tree, and
        // an empty list of paths simply ends in false.
        tiff.readDirectories(root);
        for (const QByteArray& path : tiff.embeddedImagePaths(root, 4)) {
            const ContainerNode::ptr_t dir = root->findPath(path);
            if (!dir)
                continue;
            const std::uint32_t photometric = directoryValue(*dir, "PhotometricInterpretation").toUInt();
            const QVariant w = directoryValue(*dir, "ImageWidth");
            const QVariant h = directoryValue(*dir, "ImageLength");
            // If either side is missing, both count as 0 and the directory does not match a
            // channel with real sides. In TIFF, photometric value 4 marks a transparency mask.
            const std::int64_t width = w.isValid() && h.isValid() ? w.toLongLong() : 0;
            const std::int64_t height = w.isValid() && h.isValid() ? h.toLongLong() : 0;
            if (photometric != 4 || width != channel->width() || height != channel->height())
                continue;
            if (!tiff.readLayout(dir, 1))
                continue;
            // The strip counters belong to the TiffFileStruct, which is reused for each candidate.
            // They must return to the first strip, or the read would continue from where an
            // earlier one stopped.
            tiff.nextStripIndex = 0;
            tiff.rowsReadInStrip = 0;
            PixelPlane plane;
            tiff.readImage(plane, 1, nullptr);
            DataStorage::DataChannel* mask = plane.getWritableChannel(DataStorage::kChGray);
            // The decoded sides are compared as well as the tags, because the swap below would
            // otherwise give the caller a channel of another size.
            if (!mask || mask->width() != channel->width() || mask->height() != channel->height())
                continue;
            // Other holders of the channel keep what they see.
            channel.detach()->swap(*mask);
            return true;
        }
        return false;
    });
}

SaveOptionsRef FileFormatTiff::CreateSaveOptions(int colorModel, int sampleType, ISize size,
                                                 std::uint32_t sourceFeatures, std::uint32_t lost,
                                                 const QString& settingsGroup)
{
    // Negative sides become 0 before the unsigned cast, which would turn -1 into 4294967295.
    return SaveOptionsRef(new FileSaveOptionsTiff(this, colorModel, sampleType, std::uint32_t(std::max(size.width, 0)),
                                                  std::uint32_t(std::max(size.height, 0)), sourceFeatures, lost,
                                                  settingsGroup, false));
}

SaveOptionsRef FileFormatTiff::CreateSaveOptionsWithPage(int colorModel, int sampleType, ISize size,
                                                         std::uint32_t sourceFeatures, std::uint32_t lost,
                                                         const QString& settingsGroup)
{
    // Differs from CreateSaveOptions only in the last argument, which is true here.
    return SaveOptionsRef(new FileSaveOptionsTiff(this, colorModel, sampleType, std::uint32_t(std::max(size.width, 0)),
                                                  std::uint32_t(std::max(size.height, 0)), sourceFeatures, lost,
                                                  settingsGroup, true));
}

// A null request or options of another format fail the cast and give false before anything is
// written.
bool FileFormatTiff::Save(FileSaveOptionsBase* request, ProgressData* progress)
{
    auto* options = dynamic_cast<FileSaveOptionsTiff*>(request);
    if (!options)
        return false;
    return runGuarded("FileFormatTiff::Save()", true, [&] {
        if (!options->m_pDevice)
            throwFileFormatError("Can not create TiffFileStruct!");
        // Only 0x4D4D, the letters MM, selects big-endian output; every other value falls back to
        // little-endian.
        TiffFileStruct tiff(options->m_pDevice, options->m_ByteOrder == 0x4D4D ? kByteOrderMM : kByteOrderII);
        tiff.writeFile(*options, progress);
        return true;
    });
}

FileFormatBase* createFileFormatTiff()
{
    return new FileFormatTiff;
}

void registerFileFormatTiff()
{
    // Hands over the function, not an object; each call of it makes a new FileFormatTiff.
    setFormatFactory(FormatTiff, &createFileFormatTiff);
}

} // namespace Orvik::Document::FileFormat
