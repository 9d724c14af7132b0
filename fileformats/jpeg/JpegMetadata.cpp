// The metadata side of JpegFileStruct: what the marker readers kept becomes
// entries of the metadata tree, the resolution and texts, the profile, and
// the EXIF thumbnail.
#include "fileformats/jpeg/JpegFileStruct.h"

#include "app/OrvikApplication.h"
#include "color/Profile.h"
#include "fileformats/FileFormatBase.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/tags/TagsFileStruct.h"
#include "storage/PixelPlane.h"

#include <QBuffer>

#include <cmath>

namespace Orvik::Document::FileFormat {

namespace {

// The value counts as dots per inch, since readJfifResolution sets unit 2 beside it. It is 72 both
// when no application object exists and when the setting is absent.
int screenResolution()
{
    if (OrvikApplication* app = OrvikApplication::instance())
        return app->settingsGroup(QStringLiteral("Units")).value(QStringLiteral("ScreenResolution"), 72).toInt();
    return 72;
}

// Finds the named child or creates it, so the node returned always hangs in the tree and values
// set on it can be found from the root.
ContainerNode::ptr_t takeChild(const ContainerNode::ptr_t& parent, const QByteArray& name)
{
    // A lookup that finds nothing answers a detached node without a name.
    ContainerNode::ptr_t child = parent->getChild(name);
    if (child->name() != name) {
        child = makeContainerNode(name);
        parent->addChild(child);
    }
    return child;
}

// The name is copied into a QByteArray, so a caller may pass the constData() of a temporary, as
// the numbering of comments in readMetaData does.
void setValue(const ContainerNode::ptr_t& container, const char* name, const QVariant& value)
{
    DataNode::ptr_t node = makeDataNode(QByteArray(name));
    node->setValue(value);
    container->setData(node);
}

// The first value of an entry, invalid when absent.
QVariant entryValue(const ContainerNode::ptr_t& container, const char* name)
{
    const DataNode::ptr_t node = container->getData(QByteArray(name));
    return node ? node->valueAt(0) : QVariant();
}

// Compares orientation, not exact proportions; a square agrees with both sides. For a 4000 x 3000
// image (1.33) a 160 x 120 thumbnail passes, while 120 x 160 (0.75) does not.
bool sameSideOfSquare(double imageAspect, std::uint32_t w, std::uint32_t h)
{
    // A zero height would divide by zero below, and a zero width has no shape to compare.
    if (w == 0 || h == 0)
        return false;
    const double r = double(w) / double(h);
    return (imageAspect >= 1.0 && r >= 1.0) || (imageAspect <= 1.0 && r <= 1.0);
}

// Takes the bytes from the tree and not from the file, so the EXIF directories must already have
// been read into root. A missing entry gives an invalid variant and therefore an empty array,
// which the callers test for.
QByteArray exifThumbnailBytes(const ContainerNode::ptr_t& root)
{
    const ContainerNode::ptr_t ifd1 = root->findPath("TMP/IFD1");
    return entryValue(ifd1, "JPEGInterchangeFormatArray").toByteArray();
}

} // namespace

// Returns true when at least one kind of metadata was found. Texts and resolution from EXIF
// overwrite the fields, so readJfifResolution has to run before this: it always resets the
// resolution, and afterwards it would undo the EXIF one.
bool JpegFileStruct::readMetaData(const ContainerNode::ptr_t& root)
{
    MyJpegSourceMgr& m = *sourceManager;
    bool found = false;
    if (!m.comments.empty()) {
        const ContainerNode::ptr_t text = takeChild(takeChild(root, "TMP"), "TEXT");
        for (std::size_t i = 0; i < m.comments.size(); ++i)
            setValue(text, QByteArray::number(qulonglong(i)).constData(), m.comments[i]);
        found = true;
    }
    if (!m.exifData.isEmpty()) {
        QBuffer device(&m.exifData);
        device.open(QIODevice::ReadOnly);
        TagsFileStruct tags(&device, 0);
        // Damaged EXIF ends the whole call by exception, so the IPTC and XMP steps below are not
        // reached.
        if (!tags.readMetaData(root))
            throwFileFormatError("Bad TIFF tag!");
        found = true;
        // The name is compared because a lookup without a match still gives a node; only a real
        // IFD0 may change the fields.
        if (const ContainerNode::ptr_t ifd0 = root->findPath("TMP/IFD0"); ifd0->name() == "IFD0") {
            orientation = exifOrientation(ifd0);
            // An absent entry leaves its field as it was; a present one replaces it, without the
            // blanks around it.
            const auto text = [&](const char* name, QString& field) {
                if (const QVariant v = entryValue(ifd0, name); v.isValid())
                    field = v.toString().trimmed();
            };
            text("Make", make);
            text("Model", model);
            text("Artist", author);
            text("Copyright", copyright);
            const QVariant x = entryValue(ifd0, "XResolution");
            const QVariant y = entryValue(ifd0, "YResolution");
            const QVariant unit = entryValue(ifd0, "ResolutionUnit");
            // All three entries are needed before any is used. 300, 300 and unit 2 are taken
            // together, while the same numbers with unit 1 leave the earlier resolution and its
            // unit in place.
            if (x.isValid() && y.isValid() && unit.isValid()) {
                const std::uint16_t u = std::uint16_t(unit.toUInt());
                const double rx = x.toDouble();
                const double ry = y.toDouble();
                // A zero denominator reads as infinite: no resolution at all.
                if ((u == 2 || u == 3) && rx > 0 && ry > 0 && std::isfinite(rx) && std::isfinite(ry)) {
                    xResolution = rx;
                    yResolution = ry;
                    resolutionUnit = u;
                }
            }
        }
    }
    // IPTC counts as found only when its reader accepts the block; a refusal is no error here,
    // unlike with EXIF.
    if (!m.iptcData.isEmpty() && TagsFileStruct::readIptc(root, m.iptcData))
        found = true;
    if (!m.xmpData.isEmpty()) {
        const ContainerNode::ptr_t xmp = takeChild(root, "XMP");
        setValue(xmp, "XMLPacket", m.xmpData);
        // The rest of a long packet, kept beside it for the save; a rest
        // that is incomplete or whose MD5 is not the GUID is dropped, as
        // readers of the standard drop it.
        if (const QByteArray guid = extendedXmpGuid(m.xmpData); !guid.isEmpty() && !m.xmpExtension.empty()) {
            const QByteArray extension = joinExtendedXmp(m.xmpExtension, guid);
            if (!extension.isEmpty())
                setValue(xmp, "ExtendedXMP", extension);
            else
                qCWarning(fileFormatLog())
                    << "JPEG: the extended XMP of" << guid << "is incomplete or damaged";
        }
        found = true;
    }
    return found;
}

// Copies the fields of this object into the tree, so it belongs after the calls that settle
// resolution and texts. The EXIF Artist kept in author appears here as Author.
void JpegFileStruct::writeStdSection(const ContainerNode::ptr_t& root)
{
    const ContainerNode::ptr_t std = takeChild(root, "STD");
    setValue(std, "XResolution", xResolution);
    setValue(std, "YResolution", yResolution);
    setValue(std, "ResolutionUnit", unsigned(resolutionUnit));
    setValue(std, "Width", unsigned(imageWidth()));
    setValue(std, "Height", unsigned(imageHeight()));
    // Empty texts get no entry, so a reader of the section can tell an absent text by the missing
    // name.
    const auto text = [&](const char* name, const QString& value) {
        if (!value.isEmpty())
            setValue(std, name, value);
    };
    text("Make", make);
    text("Model", model);
    text("Author", author);
    text("Copyright", copyright);
}

// Needs a header already read by the library. The default is set first, so each early return
// leaves a complete resolution.
void JpegFileStruct::readJfifResolution()
{
    xResolution = yResolution = screenResolution();
    resolutionUnit = 2;
    const jpeg_decompress_struct& d = *decompressInfo;
    // A density of 0 says nothing: the default stays.
    if ((d.density_unit != 1 && d.density_unit != 2) || d.X_density == 0 || d.Y_density == 0)
        return;
    // JFIF counts inch as 1 and centimetre as 2, the TIFF codes used in the fields are 2 and 3. A
    // density of 118 in unit 2 thus becomes 118 with unit 3; the number itself is not converted.
    resolutionUnit = d.density_unit == 1 ? 2 : 3;
    xResolution = d.X_density;
    yResolution = d.Y_density;
}

// Without chunks the caller's profile stays untouched; with chunks that do not load it is cleared.
// Both cases return false.
bool JpegFileStruct::readIccProfile(DataStorage::ProfileRef& profile)
{
    const MyJpegSourceMgr& m = *sourceManager;
    if (m.iccChunks.empty())
        return false;
    QByteArray bytes;
    // The chunks are joined in list order, so the list must already follow the sequence of the
    // profile.
    for (const QByteArray& chunk : m.iccChunks)
        bytes.append(chunk);
    auto* loaded = new CMM::cProfile;
    // The smart pointer takes ownership at once, so a failed load frees the object; the raw
    // pointer is kept only to call the load.
    const CMM::cProfile::ptr_t p(loaded);
    if (!bytes.isEmpty() && loaded->loadFromMemory(bytes.constData(), bytes.size())) {
        profile = CMM::toProfileRef(p);
        return true;
    }
    profile = DataStorage::ProfileRef();
    return false;
}

// Follows the same contract as readIccProfile, for a profile kept as an EXIF entry: absent leaves
// the argument alone, unreadable clears it.
bool readExifIccProfile(const ContainerNode::ptr_t& root, DataStorage::ProfileRef& profile)
{
    const ContainerNode::ptr_t exif = root->findPath("EXIF");
    const QVariant v = entryValue(exif, "InterColorProfile");
    if (!v.isValid())
        return false;
    const QByteArray bytes = v.toByteArray();
    auto* loaded = new CMM::cProfile;
    const CMM::cProfile::ptr_t p(loaded);
    if (!bytes.isEmpty() && loaded->loadFromMemory(bytes.constData(), bytes.size())) {
        profile = CMM::toProfileRef(p);
        return true;
    }
    profile = DataStorage::ProfileRef();
    return false;
}

// Decodes the embedded JPEG with a second JpegFileStruct over the bytes in memory. A missing,
// unfitting or damaged thumbnail gives false and no exception, so the plane is meaningful only
// after true.
bool JpegFileStruct::readExifThumbnail(const ContainerNode::ptr_t& root, DataStorage::PixelPlane& plane,
                                       int minimumSize, DataStorage::ProgressData* progress)
{
    // The buffer reads straight from this array, which therefore has to outlive the device and the
    // reader.
    QByteArray bytes = exifThumbnailBytes(root);
    if (bytes.isEmpty() || imageHeight() == 0)
        return false;
    const double aspect = double(imageWidth()) / double(imageHeight());
    try {
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        JpegFileStruct thumb(&device);
        if (thumb.readHeader(true, false) != JPEG_HEADER_OK)
            return false;
        const std::uint32_t w = thumb.imageWidth();
        const std::uint32_t h = thumb.imageHeight();
        // The minimum is raised to 0 before the cast; -1 would otherwise become 4294967295 and
        // refuse every thumbnail.
        if (!sameSideOfSquare(aspect, w, h) || std::max(w, h) < std::uint32_t(std::max(minimumSize, 0)))
            return false;
        // The orientation passed on is that of the main image, as no metadata is read for the
        // thumbnail object.
        thumb.readImage(plane, 1, false, std::uint16_t(orientation), progress);
        return true;
    } catch (...) {
        return false;
    }
}

// The first size is always that of the full image; the thumbnail's follows only when its header
// reads well and its orientation agrees. An exception just leaves the list at one size.
QList<QSize> JpegFileStruct::listThumbnailSizes(const ContainerNode::ptr_t& root)
{
    QList<QSize> sizes{QSize(int(imageWidth()), int(imageHeight()))};
    QByteArray bytes = exifThumbnailBytes(root);
    if (bytes.isEmpty() || imageHeight() == 0)
        return sizes;
    try {
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        JpegFileStruct thumb(&device);
        if (thumb.readHeader(false, false) == JPEG_HEADER_OK &&
            sameSideOfSquare(double(imageWidth()) / double(imageHeight()), thumb.imageWidth(), thumb.imageHeight()))
            sizes.append(QSize(int(thumb.imageWidth()), int(thumb.imageHeight())));
    } catch (...) {
    }
    return sizes;
}

} // namespace Orvik::Document::FileFormat
