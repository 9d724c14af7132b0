/*
 * Reads JPEG pictures into planes, thumbnails and metadata trees, and writes planes back as JPEG,
 * with JpegFileStruct holding the libjpeg state. The methods that read a picture pass the device
 * through CheckFile first and then open a fresh JpegFileStruct on it, so no decoder state carries
 * over from one call to the next. Within a call the order is fixed: header, metadata, pixels,
 * because the orientation and the profile depend on what was read before. Saving runs the other
 * way: compression settings, start, marker segments, scanlines, finish. The work runs inside
 * runGuarded, and failures leave their text in m_LastError.
 */
#include "fileformats/jpeg/FileFormatJpeg.h"

#include "app/OrvikApplication.h"
#include "color/Profile.h"
#include "color/ProfileManager.h"
#include "fileformats/BaseBehaviours.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/jpeg/JpegFileStruct.h"
#include "fileformats/options/FileSaveOptions.h"
#include "fileformats/tags/ExifForWriters.h"
#include "fileformats/tags/XmpPackets.h"
#include "fileformats/webp/WebpMetadata.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/PlaneImage.h"
#include "storage/PlaneOrientation.h"
#include "storage/ProgressData.h"

#include <QDateTime>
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

int savingResolution()
{
    // Without an application object, the result is the same 72 that an unset preference gives.
    if (OrvikApplication* app = OrvikApplication::instance())
        return app->settingsGroup(QStringLiteral("Units")).value(QStringLiteral("ScreenResolution"), 72).toInt();
    return 72;
}

void setMeta(MetaData& meta, const char* section, const char* key, const QVariant& value)
{
    meta.SectionForEdit(section).detach()->SetValue(key, value);
}

void setEntry(const ContainerNode::ptr_t& container, const char* name, const QVariant& value)
{
    DataNode::ptr_t node = makeDataNode(QByteArray(name));
    node->setValue(value);
    container->setData(node);
}

ContainerNode::ptr_t childNamed(const ContainerNode::ptr_t& parent, const char* name)
{
    // A missing child is recognised by its name, not by a null result. The new node is attached to
    // the parent at once, so a later call with the same name finds it instead of adding a second
    // one.
    ContainerNode::ptr_t child = parent->getChild(QByteArray(name));
    if (child->name() != name) {
        child = makeContainerNode(QByteArray(name));
        parent->addChild(child);
    }
    return child;
}

// The first of 8, 4, 2 whose reduction still reaches side on one axis.
int reduction(std::uint32_t width, std::uint32_t height, std::uint32_t side)
{
    // The strongest reduction is tried first, and the divisions round down. For 4000 x 3000 and a
    // side of 512, 8 gives 500 x 375 and fails, while 4 gives 1000 and is returned. A side of 0 is
    // met at once, so the result is then 8.
    for (std::uint32_t d : {8u, 4u, 2u})
        if (width / d >= side || height / d >= side)
            return int(d);
    return 1;
}

// The reader's profile: the EXIF entry, then the APP2 chunks, then the
// model's default. True when the file had none.
bool readProfile(JpegFileStruct& jpeg, const ContainerNode::ptr_t& root, ProfileRef& profile)
{
    // The root must already have been filled by readMetaData for the EXIF entry to be found; with
    // an empty root the search starts in effect at the APP2 chunks.
    if (!readExifIccProfile(root, profile))
        jpeg.readIccProfile(profile);
    return adoptBuiltInProfile(&profile, jpeg.colorModel());
}

void replaceNotAJpeg(QString& error)
{
    // Replaces libjpeg's own wording for a wrong start of file with the general text for a bad
    // format; other error texts stay as they are.
    if (error.contains(QLatin1String("Not a JPEG file")))
        error = textBadFileFormat();
}

} // namespace

FileFormatJpeg::FileFormatJpeg() : CatalogFormat(FormatJpeg) {}

FileFormatJpeg::~FileFormatJpeg() = default;

bool FileFormatJpeg::CheckFile(QIODevice* device)
{
    if (!device)
        return false;
    if (!openForReading(device))
        return false;
    const bool ok = runGuarded("FileFormatJpeg::CheckFile()", false, [&] {
        JpegFileStruct jpeg(device);
        // With FALSE, libjpeg reports a stream that holds only tables through the return value
        // instead of raising an error. Such a stream has no picture, so anything but
        // JPEG_HEADER_OK is refused here.
        if (jpeg_read_header(jpeg.decompressInfo.get(), FALSE) != JPEG_HEADER_OK)
            throw FileFormatError(textBadFileFormat());
        return true;
    });
    if (!ok)
        replaceNotAJpeg(m_LastError);
    return ok;
}

bool FileFormatJpeg::GetImageInfo(QIODevice* device, ImageInfo* info, ProfileRef*)
{
    if (!CheckFile(device))
        return false;
    return runGuarded("FileFormatJpeg::GetImageInfo()", false, [&] {
        JpegFileStruct jpeg(device);
        j_decompress_ptr d = jpeg.decompressInfo.get();
        if (jpeg.readHeader(false, true) != JPEG_HEADER_OK)
            throw FileFormatError(textBadFileFormat());
        // The tree is dropped at once, so the call matters only for what it leaves in jpeg, whose
        // orientation is read just below.
        jpeg.readMetaData(makeContainerNode());
        std::uint32_t w = jpeg.imageWidth();
        std::uint32_t h = jpeg.imageHeight();
        // The caller gets the size as displayed: a picture stored as 4000 x 3000 with a quarter
        // turn is reported as 3000 x 4000.
        if (DataStorage::orientationSwapsSides(jpeg.orientation))
            std::swap(w, h);
        if (info) {
            info->width = w;
            info->height = std::int32_t(h);
            info->bitsPerChannel = 8;
            info->channelCount = std::uint32_t(d->num_components);
            info->colorModel = std::uint32_t(jpeg.colorModel());
        }
        // A null info is allowed; the call then only tells whether the picture has a usable size.
        return w != 0 && h != 0;
    });
}

bool FileFormatJpeg::LoadMetaInfo(QIODevice* device, MetaData::ptr_t* metadata)
{
    if (!metadata || !*metadata)
        return false;
    if (!CheckFile(device))
        return false;
    return runGuarded("FileFormatJpeg::LoadMetaInfo()", false, [&] {
        JpegFileStruct jpeg(device);
        if (jpeg.readHeader(true, true) != JPEG_HEADER_OK)
            throw FileFormatError(textBadFileFormat());
        const ContainerNode::ptr_t root = makeContainerNode();
        if (!jpeg.readMetaData(root))
            return false;
        setEntry(childNamed(childNamed(root, "TMP"), "FileHints"), "FileFormat", QStringLiteral("JPEG"));
        jpeg.writeStdSection(root);
        // Merging comes last, so a header or metadata failure above leaves the caller's metadata
        // as it was.
        mergeIntoRoot(*metadata, *root);
        return true;
    });
}

bool FileFormatJpeg::LoadPlane(QIODevice* device, PixelPlane* plane, ProfileRef* profile, MetaData::ptr_t* metadata,
                               QImage* thumbnail, ProgressData* progress)
{
    if (!CheckFile(device))
        return false;
    return runGuarded("FileFormatJpeg::LoadPlane()", true, [&] {
        JpegFileStruct jpeg(device);
        if (jpeg.readHeader(true, true) != JPEG_HEADER_OK)
            throw FileFormatError(textBadFileFormat());
        jpeg.readJfifResolution();
        const ContainerNode::ptr_t root = makeContainerNode();
        jpeg.readMetaData(root);
        PixelPlane scratch;
        // A caller may pass no plane and still get metadata, profile and thumbnail; the pixels
        // then go into a local plane that is dropped at the end.
        PixelPlane& target = plane ? *plane : scratch;
        // Copied before the header is read a second time for the preview, so that the full picture
        // and the preview get the same turn.
        const std::uint16_t turn = std::uint16_t(jpeg.orientation);
        jpeg.readImage(target, 1, true, turn, progress);
        // Taken right after the full decode, because a preview decode may follow on the same
        // object and the flag must describe the picture itself.
        const bool truncated = jpeg.truncated();
        ProfileRef fileProfile;
        const bool missing = readProfile(jpeg, root, fileProfile);
        if (metadata && *metadata) {
            setEntry(childNamed(childNamed(root, "TMP"), "FileHints"), "FileFormat", QStringLiteral("JPEG"));
            jpeg.writeStdSection(root);
            mergeIntoRoot(*metadata, *root);
            // The two hints go into the caller's metadata after the merge, and only when they
            // apply; a missing entry means that the profile was found or the data was complete.
            MetaData& meta = *metadata->detach();
            if (missing)
                setMeta(meta, "/TMP/FileHints", "MissingProfile", true);
            if (truncated)
                setMeta(meta, "/TMP/FileHints", "Truncated", true);
        }
        if (thumbnail) {
            PixelPlane preview;
            // The thumbnail stored in the EXIF data is preferred, as it saves a second decode of
            // the picture.
            if (jpeg.readExifThumbnail(root, preview, 256, nullptr)) {
                DataStorage::planeToImage(*thumbnail, preview, 256);
            } else {
                // The full decode has used up the decompressor's pass, so libjpeg needs the header
                // again before it can decode the scanlines once more.
                jpeg.readHeader(true, false);
                // Asks for twice the 256 that is drawn, so the last scaling step starts from
                // enough pixels where the picture has them. A 2000 x 1500 picture gives 250 at 8,
                // 500 at 4 and 1000 at 2, so 2 is used. The target's sides may be swapped by the
                // turn, which does not matter because either side may meet the limit.
                const int d = reduction(std::uint32_t(target.width()), std::uint32_t(target.height()), 512);
                jpeg.readImage(preview, d, false, turn, nullptr);
                // The profile must be on the preview before the conversion to an image, which gets
                // its colour information only through the plane.
                preview.setProfile(fileProfile);
                DataStorage::planeToImage(*thumbnail, preview, 256);
            }
        }
        packUniformTiles(target);
        if (profile)
            *profile = fileProfile;
        return true;
    });
}

QList<QSize> FileFormatJpeg::GetThumbnailSizes(QIODevice* device)
{
    QList<QSize> sizes;
    if (!CheckFile(device))
        return sizes;
    const bool ok = runGuarded("FileFormatJpeg::GetThumbnailSizes()", false, [&] {
        JpegFileStruct jpeg(device);
        if (jpeg.readHeader(true, true) != JPEG_HEADER_OK)
            throw FileFormatError(textBadFileFormat());
        const ContainerNode::ptr_t root = makeContainerNode();
        if (jpeg.readMetaData(root))
            sizes = jpeg.listThumbnailSizes(root);
        else
            sizes = {QSize(int(jpeg.imageWidth()), int(jpeg.imageHeight()))};
        return true;
    });
    if (!ok) {
        replaceNotAJpeg(m_LastError);
        // On failure the caller gets an empty list, and the reason stays in m_LastError.
        sizes.clear();
    }
    return sizes;
}

bool FileFormatJpeg::LoadThumbnail(QIODevice* device, QImage* image, int largestSide, ProgressData* progress)
{
    if (!CheckFile(device))
        return false;
    return runGuarded("FileFormatJpeg::LoadThumbnail()", false, [&] {
        JpegFileStruct jpeg(device);
        if (jpeg.readHeader(true, true) != JPEG_HEADER_OK)
            throw FileFormatError(textBadFileFormat());
        const ContainerNode::ptr_t root = makeContainerNode();
        PixelPlane plane;
        QImage scratch;
        QImage& out = image ? *image : scratch;
        // The embedded thumbnail is tried only when there is metadata; if either step fails,
        // control falls through to a reduced decode of the picture itself.
        if (jpeg.readMetaData(root) && jpeg.readExifThumbnail(root, plane, largestSide, progress))
            return DataStorage::planeToImage(out, plane, largestSide);
        // A largestSide of zero or less becomes 0, for which reduction returns 8, the cheapest
        // decode. For a side of 256, a 1600 x 1200 picture gives 200 at 8 and 400 at 4, so it is
        // decoded at a quarter of its size.
        const std::uint32_t side = largestSide > 0 ? std::uint32_t(largestSide) : 0u;
        jpeg.readImage(plane, reduction(jpeg.imageWidth(), jpeg.imageHeight(), side), false,
                       std::uint16_t(jpeg.orientation), progress);
        ProfileRef profile;
        readProfile(jpeg, root, profile);
        plane.setProfile(profile);
        return DataStorage::planeToImage(out, plane, largestSide);
    });
}

bool FileFormatJpeg::LoadChannel(QIODevice*, ChannelRef&)
{
    return false;
}

ORVIK_SAVE_OPTIONS_FACTORIES(FileFormatJpeg, FileSaveOptionsJpeg)

std::uint16_t FileFormatJpeg::density(double value)
{
    // Written as a negated comparison so that NaN, for which every comparison is false, also ends
    // up as 1 together with zero and negative values.
    if (!(value >= 1.0))
        return 1;
    // From 65534.5 on, rounding would reach or pass the largest 16-bit value, so the limit is
    // applied before the conversion; infinity is caught here too. Below it, 71.6 becomes 72.
    if (value >= 65534.5)
        return 65535;
    return std::uint16_t(std::lround(value));
}

bool FileFormatJpeg::Save(FileSaveOptionsBase* request, ProgressData* progress)
{
    using namespace DataStorage;
    // The cast also gives null for a null request, so one test covers a missing request and
    // options of another format.
    auto* options = dynamic_cast<FileSaveOptionsJpeg*>(request);
    if (!options || !options->m_pDevice)
        return false;
    const PixelPlane& plane = options->m_Plane;
    std::vector<int> ids;
    J_COLOR_SPACE space = JCS_UNKNOWN;
    // The order of the ids is the order of the samples within a pixel, and it must match what
    // libjpeg expects for the chosen colour space.
    switch (options->m_ColorSpace) {
    case 1: ids = {kChGray}; space = JCS_GRAYSCALE; break;
    case 2: ids = {kChRed, kChGreen, kChBlue}; space = JCS_RGB; break;
    case 4: ids = {kChCyan, kChMagenta, kChYellow, kChBlack}; space = JCS_CMYK; break;
    default: break;
    }
    // An unknown colour space leaves ids empty and counts as absent; otherwise one missing channel
    // is enough to refuse the plane before anything is written.
    bool present = !ids.empty();
    for (int id : ids)
        present = present && plane.hasChannel(id);
    if (!present) {
        qCCritical(fileFormatLog(), "FileFormatJpeg::Save() : Unsupported color space\n");
        m_LastError = formatText("Unsupported color space!");
        return false;
    }
    return runGuarded("FileFormatJpeg::Save()", true, [&] {
        const int w = plane.width();
        const int h = plane.height();
        const int components = int(ids.size());
        JpegFileStruct jpeg(options->m_pDevice, JpegFileStruct::Writer{});
        jpeg_compress_struct& c = *jpeg.compressInfo;
        // The size, colour space and component count must be set before setDefaults, since libjpeg
        // derives its defaults from the input colour space. The settings after that call would be
        // overwritten if they came earlier.
        c.image_width = JDIMENSION(w);
        c.image_height = JDIMENSION(h);
        c.in_color_space = space;
        c.input_components = components;
        jpeg.setDefaults();
        // libjpeg then makes Huffman tables fitted to this picture, which gives a smaller file but
        // needs an extra pass over buffered coefficients.
        c.optimize_coding = TRUE;
        jpeg.setQuality(std::clamp(int(options->m_Quality), 0, 100));
        c.write_Adobe_marker = TRUE;

        const bool full = options->keeps(FeatureExif);
        const MetaData::ptr_t& meta = options->m_MetaData;
        double x = savingResolution(), y = x;
        int unit = 2;
        QDateTime created;
        QByteArray texts[4];
        static const char* const kStdTexts[4] = {"Make", "Model", "Author", "Copyright"};
        // The preference value and inches are only the starting point; x, y and unit are passed on
        // so that a resolution kept in the metadata can take their place.
        storedResolution(meta, x, y, unit);
        if (meta) {
            if (const MetaDataSection::ptr_t& std = meta->GetSection("/STD")) {
                if (full) {
                    created = std->GetValue("CreationDate").toDateTime();
                    for (int i = 0; i < 4; ++i)
                        if (std->HasValue(kStdTexts[i]))
                            texts[i] = std->GetValue(kStdTexts[i]).toString().toUtf8();
                }
            }
        }
        // EXIF uses 2 for inches and 3 for centimetres, while the JFIF header uses 1 and 2. A unit
        // other than 2 is therefore written as dots per centimetre.
        c.density_unit = unit == 2 ? 1 : 2;
        c.X_density = density(x);
        c.Y_density = density(y);
        // The density fields must be set by now, because libjpeg writes the JFIF header at the
        // start. The marker segments below must come after this call and before the first
        // scanline.
        jpeg.startCompress(true);

        if (meta) {
            const ContainerNode::ptr_t ifd0 = makeContainerNode(QByteArrayLiteral("IFD0"));
            // The rows are written as they lie in the plane, so the file must not ask a viewer for
            // a further turn, whatever orientation the source had.
            setEntry(ifd0, "Orientation", 1);
            setEntry(ifd0, "XResolution", x);
            setEntry(ifd0, "YResolution", y);
            setEntry(ifd0, "ResolutionUnit", unsigned(unit));
            const ExifPixels pixels = space == JCS_RGB         ? ExifPixels::JpegYCbCr
                                      : space == JCS_GRAYSCALE ? ExifPixels::JpegGrey
                                                               : ExifPixels::JpegInks;
            putRequiredExifEntries(ifd0.get(), nullptr, nullptr, pixels);
            if (full) {
                setEntry(ifd0, "Software", QByteArray(softwareName()));
                setEntry(ifd0, "DateTime", QDateTime::currentDateTime());
                // Runs parallel to kStdTexts by index, so that "Author" is written as "Artist"; a
                // change to one list needs the same change in the other.
                static const char* const kTags[4] = {"Make", "Model", "Artist", "Copyright"};
                for (int i = 0; i < 4; ++i)
                    if (!texts[i].isEmpty())
                        setEntry(ifd0, kTags[i], texts[i]);
                for (const auto& [name, text] : describingDirectoryTexts(*meta))
                    setEntry(ifd0, name.constData(), text);
                for (const auto& [name, bytes] : windowsDirectoryTexts(*meta))
                    setEntry(ifd0, name.constData(), bytes);
                ContainerNode::ptr_t gps;
                const ContainerNode::ptr_t exif = exifForTagWriter(*meta, &gps);
                putRequiredExifEntries(nullptr, exif.get(), gps.get(), pixels);
                setEntry(exif, "PixelXDimension", w);
                setEntry(exif, "PixelYDimension", h);
                // Without a readable profile, the colour space alone decides: RGB counts as sRGB,
                // grey and CMYK do not. With one, only a description that starts with "sRGB"
                // counts. EXIF marks sRGB as 1 and anything uncalibrated as 65535.
                bool srgb = space == JCS_RGB;
                if (const auto* p = dynamic_cast<const CMM::cProfile*>(plane.profile().data())) {
                    const QString* desc = p->tag<QString>(CMM::makeSignature("desc"));
                    srgb = desc && desc->startsWith(QLatin1String("sRGB"));
                }
                setEntry(exif, "ColorSpace", srgb ? 1 : 65535);
                if (created.isValid())
                    setEntry(exif, "DateTimeOriginal", created);
                ifd0->addChild(exif);
                if (gps)
                    ifd0->addChild(gps);
            }
            // IFD1 describes the embedded thumbnail, not the picture, hence its own fixed
            // resolution. It is written whenever there is metadata, even if the full EXIF data is
            // not kept.
            const ContainerNode::ptr_t ifd1 = makeContainerNode(QByteArrayLiteral("IFD1"));
            setEntry(ifd1, "Orientation", 1);
            setEntry(ifd1, "XResolution", 72.0);
            setEntry(ifd1, "YResolution", 72.0);
            setEntry(ifd1, "ResolutionUnit", 2u);
            setEntry(ifd1, "Compression", 6);
            setEntry(ifd1, "JPEGInterchangeFormatArray", encodeExifThumbnail(plane));
            jpeg.writeExifMarker(ifd0, ifd1);
            if (full) {
                if (const MetaDataSection::ptr_t& xmp = meta->GetSection("/XMP"); xmp && xmp->HasValue("XMLPacket")) {
                    QByteArray packet = xmp->GetValue("XMLPacket").toByteArray();
                    // The rest of a long packet goes only with the packet
                    // that names it.
                    QByteArray extension, guid;
                    if (xmp->HasValue("ExtendedXMP")) {
                        extension = xmp->GetValue("ExtendedXMP").toByteArray();
                        guid = extendedXmpGuid(packet);
                        if (!isXmpExtensionGuid(extension, guid)) {
                            qCWarning(fileFormatLog()) << "JPEG: the extended XMP is not the one the "
                                                          "packet names; it is left out";
                            extension.clear();
                        }
                    }
                    // A packet too long for its segment (another format's)
                    // gives up its padding first, then leaves its longest
                    // properties to the extension.
                    if (packet.size() > JpegFileStruct::kMaxXmpPacket) {
                        // The extension is merged back first, so that a later split can choose
                        // among all the properties. From here on the packet holds everything,
                        // which is why extension and guid are cleared below.
                        if (!extension.isEmpty())
                            packet = mergeXmpExtension(packet, extension);
                        packet = fitXmpPadding(packet, JpegFileStruct::kMaxXmpPacket);
                        extension.clear();
                        guid.clear();
                    }
                    if (packet.size() > JpegFileStruct::kMaxXmpPacket) {
                        // Packet, extension and guid are replaced together, because the guid in
                        // the main packet has to match the one in the extension's segments.
                        const SplitXmp split = splitXmpPacket(packet, JpegFileStruct::kMaxXmpPacket);
                        packet = split.main;
                        extension = split.extension;
                        guid = split.guid;
                        if (packet.isEmpty())
                            qCWarning(fileFormatLog()) << "JPEG: the XMP packet is too long and cannot be split; "
                                                          "it is left out";
                    }
                    if (!packet.isEmpty()) {
                        // The explicit length of 29 takes in the 28 characters of the identifier
                        // and its terminating zero, which readers need to recognise the segment.
                        QByteArray payload("http://ns.adobe.com/xap/1.0/", 29);
                        payload.append(packet);
                        jpeg_write_marker(&c, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(payload.constData()),
                                          unsigned(payload.size()));
                        if (!extension.isEmpty())
                            for (const QByteArray& part : extendedXmpSegments(extension, guid))
                                jpeg_write_marker(&c, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(part.constData()),
                                                  unsigned(part.size()));
                    }
                }
                jpeg.writePhotoshopMarker(meta);
            }
        }

        // Maps the channel count of the options to the profile's colour model: 1 stays 1, 4
        // becomes 3, and RGB is 2.
        const int model = options->m_ColorSpace == 1 ? 1 : options->m_ColorSpace == 4 ? 3 : 2;
        const ProfileRef profile = profileToSave(plane.profile(), options->keeps(FeatureProfile), model, "JPEG");
        // This stands outside the metadata branch, so a picture without metadata can still carry
        // its profile; empty bytes write no marker.
        if (const QByteArray bytes = profileBytes(profile); !bytes.isEmpty())
            jpeg.writeIccMarkers(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
        // A comment read from the file goes back with it.
        if (meta && full)
            jpeg.writeCommentMarkers(meta);

        const PixelFormat format(ids, kTypeUInt8);
        const std::size_t stride = std::size_t(w) * std::size_t(components);
        constexpr int kBand = 64;
        // Rows are fetched in bands, so memory stays bounded whatever the height. An RGB picture
        // 1000 pixels wide needs 3000 bytes a row and 192000 for the band; with 150 rows the bands
        // hold 64, 64 and 22.
        std::vector<JSAMPLE> band(stride * kBand);
        auto stage = ProgressData::scopedStage(progress);
        if (progress)
            progress->setStepCount(h);
        for (int top = 0; top < h; top += kBand) {
            const int n = std::min(kBand, h - top);
            tGetData(plane, IRect{0, top, w, top + n}, band.data(), unsigned(stride), format);
            // CMYK files with the Adobe marker store inverted inks, so no ink is written as 255
            // and full ink as 0. Only the n rows just fetched are inverted, as a short last band
            // leaves older rows behind them.
            if (space == JCS_CMYK)
                for (std::size_t i = 0, e = stride * std::size_t(n); i < e; ++i)
                    band[i] = JSAMPLE(255 - band[i]);
            for (int i = 0; i < n; ++i) {
                JSAMPROW row = band.data() + std::size_t(i) * stride;
                jpeg.writeScanlines(&row, 1);
                // Cancelling leaves the loop by an exception, so finishCompress is not reached and
                // the device may hold an incomplete file.
                stepOrThrowIfCanceled(progress);
            }
        }
        // libjpeg accepts this only after all image_height rows have been written.
        jpeg.finishCompress();
        return true;
    });
}

FileFormatBase* createFileFormatJpeg()
{
    // The object is made with new and handed over as a plain pointer, so the receiver has to
    // delete it.
    return new FileFormatJpeg;
}

void registerFileFormatJpeg()
{
    setFormatFactory(FormatJpeg, &createFileFormatJpeg);
}

} // namespace Orvik::Document::FileFormat
