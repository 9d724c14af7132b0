// The directory writer: header, directory 0 with the image and its
// profile and metadata, then the small RGB preview as its sub-directory.
#include "fileformats/tiff/TiffFileStruct.h"

#include "app/OrvikApplication.h"
#include "app/SettingsGroup.h"
#include "color/Profile.h"
#include "color/ProfileManager.h"
#include "fileformats/BaseBehaviours.h"
#include "fileformats/FileFormatBase.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/options/FileSaveOptionsTiff.h"
#include "fileformats/tags/ExifForWriters.h"
#include "fileformats/tags/TagTables.h"
#include "fileformats/tags/XmpPackets.h"
#include "fileformats/webp/WebpMetadata.h"
#include "storage/PixelPlane.h"
#include "storage/PlaneImage.h"

#include <QDateTime>
#include <QImage>

#include <algorithm>
#include <iterator>

namespace Orvik::Document::FileFormat {

using DataStorage::ChannelSet;
using DataStorage::PixelPlane;
using DataStorage::ProfileRef;
using DataStorage::ProgressData;

namespace {

// Bits 1 to 12 stand for the colour channels and bits 13 to 17 for the extra ones, so the first
// mask takes both groups and the second the colours alone. TiffWriteSamples.cpp holds its own
// copies of both masks. They must stay equal to these, or SamplesPerPixel in the directory would
// disagree with the samples that follow it.
constexpr std::uint32_t kFileMaskWithAlpha = 0x3FFFE;
constexpr std::uint32_t kFileMaskColours = 0x1FFE;

// Adds a one-value entry. The order of calls is free for directories 0 and 1, because
// writeDataDirectory sorts their entries by tag before they reach the file.
void putEntry(const ContainerNode::ptr_t& dir, const char* name, const QVariant& value)
{
    DataNode::ptr_t node = makeDataNode(QByteArray(name));
    node->setValue(value);
    dir->addData(node);
}

// Repeats one value count times, for tags that need a value per sample: 8-bit RGB with alpha gets
// BitsPerSample 8, 8, 8, 8.
void putEntries(const ContainerNode::ptr_t& dir, const char* name, const QVariant& value, std::uint32_t count)
{
    DataNode::ptr_t node = makeDataNode(QByteArray(name));
    for (std::uint32_t i = 0; i < count; ++i)
        node->append(value);
    dir->addData(node);
}

// The resolution in dots per inch for an image whose metadata has no usable one. The setting is
// read as a whole number, and 72 stands in when the setting or the application object is absent.
double savingScreenResolution()
{
    if (OrvikApplication* app = OrvikApplication::instance())
        return app->settingsGroup(QStringLiteral("Units")).value(QStringLiteral("ScreenResolution"), 72).toInt();
    return 72.0;
}

// The texts of the metadata in the form they are written: UTF-8.
QByteArray metadataText(const MetaDataSection::ptr_t& section, const char* key)
{
    // A missing section or key gives an empty array, which writeFile takes as "write no entry".
    if (!section || !section->HasValue(key))
        return QByteArray();
    // A value already held as bytes is passed through unchanged; going through QString could alter
    // bytes that are not valid UTF-8.
    const QVariant v = section->GetValue(key);
    if (v.type() == QVariant::ByteArray)
        return v.toByteArray();
    return v.toString().toUtf8();
}

// The ExtraSamples values: unassociated alpha (colours are stored
// straight), anything else unspecified.
std::vector<std::uint32_t> extraSampleValues(const PixelPlane& plane, bool alpha)
{
    std::vector<std::uint32_t> values;
    if (!alpha)
        return values;
    // Masking off the colour bits leaves bits 13 to 17, the range the loop below walks from low to
    // high. A plane with alpha and one other extra channel yields one 2 and one 0.
    const ChannelSet extras(plane.getChannels(ChannelSet(kFileMaskWithAlpha)).bits() & ~kFileMaskColours);
    for (int id = 13; id <= 17; ++id)
        if (extras.bits() & (1u << id))
            values.push_back(id == DataStorage::kChAlpha ? 2u : 0u);
    return values;
}

// A sub-directory with its entries in ascending tag order, as its
// children; the directory writer keeps the order it is given.
ContainerNode::ptr_t sortedByTag(const ContainerNode::ptr_t& dir)
{
    // The same tag number means different things in the Exif, GPS and Interoperability
    // directories, so the table is picked by the directory's name, with Exif as the default.
    const TagTableEntry* table = exifTagTable;
    int rows = int(std::size(exifTagTable));
    if (dir->name() == "GPS") {
        table = gpsTagTable;
        rows = int(std::size(gpsTagTable));
    } else if (dir->name() == "Interoperability") {
        table = interopTagTable;
        rows = int(std::size(interopTagTable));
    }
    std::vector<std::pair<std::uint32_t, DataNode::ptr_t>> nodes;
    for (const DataNode::ptr_t& node : dir->dataNodes()) {
        // A name found in no table gets 0x10000, which is above any 16-bit tag, so it sorts to the
        // end. GPSVersionID is given its tag 0 up front and sorts first even if the table has no
        // row for it.
        std::uint32_t tag = node->name() == "GPSVersionID" ? 0u : 0x10000u;
        for (int i = 0; i < rows; ++i)
            if (table[i].name == node->name()) {
                tag = table[i].tag;
                break;
            }
        nodes.emplace_back(tag, node);
    }
    // The stable sort keeps nodes with equal keys, among them all the unknown ones, in the order
    // they came.
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // The result is a new container that shares the data nodes with the old one; dir itself is
    // left as it was. Child directories are rebuilt the same way by recursion.
    const ContainerNode::ptr_t out = makeContainerNode(dir->name());
    for (const auto& [tag, node] : nodes)
        out->addData(node);
    for (const ContainerNode::ptr_t& child : dir->children())
        out->addChild(sortedByTag(child));
    return out;
}

} // namespace

// Checks the plane, fills the members that describe the image, then writes header, directory 0,
// samples, and the preview directory with its samples. The order is fixed: the codec must exist
// before the directory entries are built, and the SubIFDs pointer must be patched before the
// preview's own directory is written. Bad dimensions, colour models and sample types throw before
// the first byte goes out.
void TiffFileStruct::writeFile(FileSaveOptionsTiff& options, ProgressData* progress)
{
    const PixelPlane& plane = options.m_Plane;
    const bool alpha = options.keeps(FeatureAlpha);
    // Without the alpha feature the narrower mask drops all extra channels, not just alpha, and
    // extraSampleValues returns nothing to match.
    const ChannelSet samples = plane.getChannels(ChannelSet(alpha ? kFileMaskWithAlpha : kFileMaskColours));
    const int model = colorModelOfSet(plane.getChannels(ChannelSet(kFileMaskColours)));
    if (plane.width() <= 0)
        throwFileFormatError("Image width is zero!");
    if (plane.height() <= 0)
        throwFileFormatError("Image height is zero!");
    if (model < 1 || model > 4)
        throwFileFormatError("Unsupported color space!");
    const int type = plane.defaultType();
    if (type != DataStorage::kTypeUInt8 && type != DataStorage::kTypeUInt16 && type != DataStorage::kTypeFloat)
        throwFileFormatError("Unsupported bit depth!");
    const std::uint32_t w = std::uint32_t(plane.width());
    const std::uint32_t h = std::uint32_t(plane.height());

    // These are defaults in dots per inch (unit 2); a resolution stored in the metadata replaces
    // them further down.
    xResolution = yResolution = savingScreenResolution();
    resolutionUnit = 2;

    imageWidth = w;
    imageLength = h;
    samplesPerPixel = std::uint32_t(__builtin_popcount(samples.bits()));
    bitsPerSample = std::uint32_t(8 * elementSize(type));
    compression = options.m_Compression;
    // JPEG takes 8-bit samples without alpha only; a stored JPEG choice
    // that reaches other planes is written with Deflate.
    const bool extra = samplesPerPixel > std::uint32_t(__builtin_popcount(plane.getChannels(ChannelSet(kFileMaskColours)).bits()));
    if ((compression == 6 || compression == 7) && (type != DataStorage::kTypeUInt8 || extra))
        compression = 8;
    // JPEG is always written with interleaved samples, whatever the options ask for. Any planar
    // option other than 2 also means interleaved.
    planarConfiguration = compression == 7 || compression == 6 ? 1 : options.m_Planar == 2 ? 2 : 1;
    tileWidth = options.m_TileWidth ? options.m_TileWidth : 64;
    tileLength = options.m_TileHeight ? options.m_TileHeight : 64;
    tiled = options.m_Division == 2;
    // Unless the options ask for strips of a given height, the whole image becomes one strip.
    rowsPerStrip = options.m_Division == 1 && options.m_RowsPerStrip ? options.m_RowsPerStrip : h;
    // JPEG strips hold whole MCU rows (16 with 2 x 2 chroma), as libtiff
    // needs to decode them; rounded as the options round a JPEG choice.
    if ((compression == 6 || compression == 7) && rowsPerStrip < h)
        rowsPerStrip = std::max<std::uint32_t>(16, (rowsPerStrip + 8) & ~0xFu);
    // The JPEG rounding can overshoot a low image: with 10 rows and 5 rows per strip it gives 16,
    // which is cut back to 10 here.
    rowsPerStrip = std::min(rowsPerStrip, h);
    colorModelCode = model;
    yCbCrSubSamplingH = yCbCrSubSamplingV = 1;
    // The models map to grey with black as zero (1), RGB (2), separated inks (5) and CIELab (8).
    // The range check above guarantees that the last branch is model 4.
    photometric = model == 1 ? 1 : model == 2 ? 2 : model == 3 ? 5 : 8;
    jpegQuality = std::min<std::uint32_t>(options.m_Quality, 100);

    const MetaData::ptr_t& meta = options.m_MetaData;
    const bool exif = options.keeps(FeatureExif);
    QByteArray description, documentName, hostComputer, make, model8, artist, copyright;
    QDateTime created;
    if (meta) {
        // Any name other than the first two lands in hostComputer, so a further name returned by
        // describingDirectoryTexts would need its own branch here.
        for (const auto& [name, text] : describingDirectoryTexts(*meta))
            (name == "ImageDescription" ? description : name == "DocumentName" ? documentName : hostComputer) =
                text.toUtf8();
        if (const MetaDataSection::ptr_t& std = meta->GetSection("/STD")) {
            double x = 0.0, y = 0.0;
            int unit = 0;
            // The stored values are taken together with their unit, and not at all unless both are
            // positive; otherwise the screen default and its unit stay in force.
            if (storedResolution(meta, x, y, unit) && x > 0.0 && y > 0.0) {
                xResolution = x;
                yResolution = y;
                resolutionUnit = std::uint16_t(unit);
            }
            if (exif) {
                make = metadataText(std, "Make");
                model8 = metadataText(std, "Model");
                created = std->GetValue("CreationDate").toDateTime();
                artist = metadataText(std, "Author");
                copyright = metadataText(std, "Copyright");
            }
        }
    }

    // The 8-byte header is the byte order mark, 42, and the offset of directory 0. That offset is
    // fixed at 8, so the directory has to be the next thing written.
    seek(0);
    writeU16(byteOrder());
    writeU16(42);
    writeU32(8);

    // The codec first: JPEG fixes the photometric, subsampling and tables.
    createWriteCodec(compression);

    // Entries are added in a convenient order rather than by tag. The child directories do not get
    // that sorting from writeDataDirectory, which is why they go through sortedByTag.
    const ContainerNode::ptr_t ifd0 = makeContainerNode(QByteArrayLiteral("IFD0"));
    putEntry(ifd0, "NewSubfileType", 0u);
    putEntry(ifd0, "ImageWidth", w);
    putEntry(ifd0, "ImageLength", h);
    putEntries(ifd0, "BitsPerSample", bitsPerSample, samplesPerPixel);
    putEntry(ifd0, "Compression", compression);
    putEntry(ifd0, "PhotometricInterpretation", photometric);
    if (exif && !documentName.isEmpty())
        putEntry(ifd0, "DocumentName", documentName);
    if (exif && !description.isEmpty())
        putEntry(ifd0, "ImageDescription", description);
    if (exif && !make.isEmpty())
        putEntry(ifd0, "Make", make);
    if (exif && !model8.isEmpty())
        putEntry(ifd0, "Model", model8);
    putEntry(ifd0, "Orientation", 1u);
    putEntry(ifd0, "SamplesPerPixel", samplesPerPixel);
    // Required by TIFF 6.0 even for one strip: readers that miss it guess
    // the layout wrongly.
    if (!tiled)
        putEntry(ifd0, "RowsPerStrip", rowsPerStrip);
    putEntry(ifd0, "XResolution", xResolution);
    putEntry(ifd0, "YResolution", yResolution);
    putEntry(ifd0, "PlanarConfiguration", planarConfiguration);
    putEntry(ifd0, "ResolutionUnit", std::uint32_t(resolutionUnit));
    if (exif) {
        putEntry(ifd0, "Software", QByteArray(softwareName()));
        putEntry(ifd0, "DateTime", QDateTime::currentDateTime());
    }
    if (exif && !artist.isEmpty())
        putEntry(ifd0, "Artist", artist);
    if (exif && !hostComputer.isEmpty())
        putEntry(ifd0, "HostComputer", hostComputer);
    if (exif && meta)
        for (const auto& [name, bytes] : windowsDirectoryTexts(*meta))
            putEntry(ifd0, name.constData(), bytes);
    if (tiled) {
        putEntry(ifd0, "TileWidth", tileWidth);
        putEntry(ifd0, "TileLength", tileLength);
    }
    if (const std::vector<std::uint32_t> extras = extraSampleValues(plane, alpha); !extras.empty()) {
        DataNode::ptr_t node = makeDataNode(QByteArrayLiteral("ExtraSamples"));
        for (std::uint32_t v : extras)
            node->append(v);
        ifd0->addData(node);
    }
    // Format 3 marks IEEE floating point. Integer samples need no entry, as unsigned integer is
    // what TIFF assumes without one.
    if (type == DataStorage::kTypeFloat)
        putEntries(ifd0, "SampleFormat", 3u, samplesPerPixel);
    // The tables and subsampling come from members set up when the codec was created, so this
    // block cannot move above createWriteCodec.
    if (compression == 7) {
        putEntry(ifd0, "JPEGTables",
                 QByteArray(reinterpret_cast<const char*>(jpegTables.data()), int(jpegTables.size())));
        DataNode::ptr_t node = makeDataNode(QByteArrayLiteral("YCbCrSubSampling"));
        node->append(yCbCrSubSamplingH);
        node->append(yCbCrSubSamplingV);
        ifd0->addData(node);
    }
    const bool withMetadata = meta && exif;
    if (withMetadata)
        if (const MetaDataSection::ptr_t& xmp = meta->GetSection("/XMP"); xmp && xmp->HasValue("XMLPacket"))
            if (const QByteArray packet = xmp->GetValue("XMLPacket").toByteArray(); !packet.isEmpty())
                putEntry(ifd0, "XMLPacket", withXmpExtension(packet, xmp->GetValue("ExtendedXMP").toByteArray()));
    if (exif && !copyright.isEmpty())
        putEntry(ifd0, "Copyright", copyright);
    if (withMetadata)
        if (const QByteArray iptc = writeIptc(meta); !iptc.isEmpty())
            putEntry(ifd0, "IPTCNAA", iptc);
    // The pipeline has converted the pixels to the working profile when the
    // plane's own is not kept; a plane without a profile holds the working
    // profile's values too.
    const ProfileRef profile = profileToSave(plane.profile(), options.keeps(FeatureProfile), model, "TIFF");
    if (const QByteArray icc = profileBytes(profile); !icc.isEmpty())
        putEntry(ifd0, "InterColorProfile", icc);

    if (withMetadata) {
        ContainerNode::ptr_t gps;
        const ContainerNode::ptr_t exifDir = exifForTagWriter(*meta, &gps);
        // Uses setData where the other entries use addData: these values describe the pixels being
        // written and have to win over what the source metadata recorded.
        const auto replace = [&](const char* name, const QVariant& value) {
            DataNode::ptr_t node = makeDataNode(QByteArray(name));
            node->setValue(value);
            exifDir->setData(node);
        };
        putRequiredExifEntries(nullptr, exifDir.get(), gps.get(), ExifPixels::Other);
        replace("PixelXDimension", w);
        replace("PixelYDimension", h);
        // 65535 means uncalibrated. It becomes 1 just for RGB data whose profile description
        // starts with "sRGB": "sRGB IEC61966-2.1" gives 1, "Display P3" stays 65535, and so does a
        // null profile, since the cast then yields null.
        std::uint32_t colorSpace = 65535;
        // The profile written describes the pixels, whatever the plane held.
        if (model == 2)
            if (const auto* p = dynamic_cast<const CMM::cProfile*>(profile.data())) {
                const QString* desc = p->tag<QString>(CMM::makeSignature("desc"));
                if (desc && desc->startsWith(QLatin1String("sRGB"), Qt::CaseSensitive))
                    colorSpace = 1;
            }
        replace("ColorSpace", colorSpace);
        if (created.isValid())
            replace("DateTimeOriginal", created);
        ifd0->addChild(sortedByTag(exifDir));
        if (gps)
            ifd0->addChild(sortedByTag(gps));
    }

    // The preview is a reduced image of this one (a SubIFDs entry, pointed
    // at the preview once it is written; the directory writer needs a
    // child with an entry to make it), not a second page: readers that
    // take every top-level directory for a page would show or convert it.
    const ContainerNode::ptr_t placeholder = makeContainerNode(QByteArrayLiteral("SubIFD0"));
    putEntry(placeholder, "NewSubfileType", 1u);
    // This must remain the last child added. dropPlaceholderSubIfd can cut the placeholder off the
    // directory block only when it forms the block's final bytes.
    ifd0->addChild(placeholder);

    seek(size());
    // Directory 0 keeps its link 0: the file holds one page.
    qint64 link = 0;
    if (tiled)
        writeTiles(ifd0, plane, alpha, planarConfiguration, tileWidth, tileLength, link, progress);
    else
        writeStrips(ifd0, plane, alpha, planarConfiguration, rowsPerStrip, link, progress);

    // The preview directory starts on a word boundary.
    qint64 end = size();
    seek(end);
    // An odd end, say 1001, gets one zero byte so that the preview directory starts at 1002.
    if (end % 2) {
        writeU8(0);
        ++end;
    }
    const std::uint32_t previewAt = fileOffset(end);
    // writeDataDirectory recorded this position while writing directory 0; zero means that no
    // SubIFDs entry was made. It has to be used now, because writing the preview's directory
    // resets it.
    if (!m_SubIfdValueAt)
        throwFileFormatError("Write error!");
    seek(m_SubIfdValueAt);
    writeU32(previewAt);
    // Back to the end after patching. The preview directory is placed at the current file size, so
    // nothing may be appended between here and writeStrips, or the pointer just written would miss
    // it.
    seek(end);

    QImage image;
    DataStorage::planeToImage(image, plane, 256);
    PixelPlane preview;
    const bool previewAlpha = alpha && plane.hasChannel(DataStorage::kChAlpha);
    // ARGB32 holds colours that are not multiplied by alpha, which agrees with the ExtraSamples
    // value 2 written for the preview.
    image = image.convertToFormat(previewAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (!DataStorage::planeFromPaintDevice(preview, image, false, previewAlpha))
        throwFileFormatError("Write error!");
    if (!previewAlpha)
        preview.removeChannel(DataStorage::kChAlpha);
    const std::uint32_t previewSamples = previewAlpha ? 4u : 3u;
    // From here the members describe the preview and no longer the main image. Its size is read
    // back from the reduced plane, and the main image's codec, which may be JPEG, gives way to
    // Deflate.
    imageWidth = std::uint32_t(preview.width());
    imageLength = std::uint32_t(preview.height());
    samplesPerPixel = previewSamples;
    bitsPerSample = 8;
    planarConfiguration = 1;
    tiled = false;
    rowsPerStrip = imageLength;
    colorModelCode = 2;
    photometric = 2;
    createWriteCodec(8);

    const ContainerNode::ptr_t ifd1 = makeContainerNode(QByteArrayLiteral("IFD1"));
    putEntry(ifd1, "NewSubfileType", 1u);
    putEntry(ifd1, "ImageWidth", imageWidth);
    putEntry(ifd1, "ImageLength", imageLength);
    putEntries(ifd1, "BitsPerSample", 8u, previewSamples);
    putEntry(ifd1, "Compression", 8u);
    putEntry(ifd1, "PhotometricInterpretation", 2u);
    putEntry(ifd1, "Orientation", 1u);
    putEntry(ifd1, "SamplesPerPixel", previewSamples);
    putEntry(ifd1, "RowsPerStrip", imageLength);
    putEntry(ifd1, "XResolution", 72.0);
    putEntry(ifd1, "YResolution", 72.0);
    putEntry(ifd1, "PlanarConfiguration", 1u);
    putEntry(ifd1, "ResolutionUnit", 2u);
    if (previewAlpha)
        putEntry(ifd1, "ExtraSamples", 2u);
    qint64 previewLink = 0;
    // Rows per strip equal the height, so the preview is a single interleaved strip. It reports no
    // progress, and its link position is not used.
    writeStrips(ifd1, preview, previewAlpha, 1, imageLength, previewLink, nullptr);
    seek(size());
}

} // namespace Orvik::Document::FileFormat
