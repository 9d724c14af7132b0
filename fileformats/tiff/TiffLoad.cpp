// What loading takes besides the pixels: the "/STD" entries, the profile,
// and the thumbnail from the smallest listed image that is large enough.
#include "fileformats/tiff/TiffFileStruct.h"

#include "color/Profile.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/jpeg/JpegFileStruct.h"
#include "fileformats/tags/TagsFileStruct.h"
#include "platform/CodePage.h"
#include "storage/PixelPlane.h"

#include <QBuffer>

namespace Orvik::Document::FileFormat {

using DataStorage::PixelPlane;
using DataStorage::ProfileRef;
using DataStorage::ProgressData;

namespace {

// Works on a tag tree that is already filled below TMP, and either writes plain entries back into
// it or hands out a profile or a picture. Small helpers test a tag for a value before it is
// fetched, and make containers on demand when entries are written. importMetadata mixes texts from
// the tree with numbers held in this object's members, so those must be set first.
// loadThumbnailImage tries one directory after another: JPEG streams go to a separate JPEG reader,
// strip data through this object's own readImage, after which the IFD0 profile is attached.
const QByteArray kMakerPreview = QByteArrayLiteral("/TMP/MakerNote/PreviewImage");

// False also for a tag that is present but holds no values, so a true result is what makes
// firstTag usable.
bool hasTag(const ContainerNode& dir, const char* name)
{
    const DataNode::ptr_t n = dir.getData(QByteArray(name));
    return n && !n->values().empty();
}

// Dereferences the node without a test, so call it only after hasTag has returned true for the
// same name.
QVariant firstTag(const ContainerNode& dir, const char* name)
{
    return dir.getData(QByteArray(name))->valueAt(0);
}

// A stored text: UTF-8 when it is valid UTF-8, else the 8-bit code page.
QString storedText(const ContainerNode& dir, const char* name)
{
    if (!hasTag(dir, name))
        return QString();
    const QVariant v = firstTag(dir, name);
    if (v.type() != QVariant::ByteArray)
        return v.toString().trimmed();
    QByteArray bytes = v.toByteArray();
    // Everything from the first NUL on is dropped, so a terminator never becomes part of the text.
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    // Invalid UTF-8 decodes to replacement characters, which encode back to different bytes. A
    // lone E9 comes back as EF BF BD, so the comparison fails and the code page is used.
    const QString utf8 = QString::fromUtf8(bytes);
    return (utf8.toUtf8() == bytes ? utf8 : Platform::fromAnsiCodePage(bytes)).trimmed();
}

ContainerNode::ptr_t loadedChild(const ContainerNode::ptr_t& parent, const char* name)
{
    ContainerNode::ptr_t child = parent->getChild(QByteArray(name));
    // A child is reused only when its name matches exactly; otherwise a new one is appended, so
    // callers can nest calls without testing the result.
    if (!child || child->name() != name) {
        child = makeContainerNode(QByteArray(name));
        parent->addChild(child);
    }
    return child;
}

void setLoadedEntry(const ContainerNode::ptr_t& dir, const char* name, const QVariant& value)
{
    DataNode::ptr_t node = makeDataNode(QByteArray(name));
    node->setValue(value);
    dir->setData(node);
}

} // namespace

void TiffFileStruct::importMetadata(const ContainerNode::ptr_t& root)
{
    // The texts below are read through this pointer, so IFD0 must be in the tree before the call.
    const ContainerNode::ptr_t ifd0 = root->findPath(QByteArrayLiteral("TMP/IFD0"));
    const QString make = storedText(*ifd0, "Make");
    const QString model = storedText(*ifd0, "Model");
    const QString artist = storedText(*ifd0, "Artist");
    const QString copyright = storedText(*ifd0, "Copyright");
    const ContainerNode::ptr_t std = loadedChild(root, "STD");
    setLoadedEntry(std, "XResolution", xResolution);
    setLoadedEntry(std, "YResolution", yResolution);
    setLoadedEntry(std, "ResolutionUnit", int(resolutionUnit));
    setLoadedEntry(std, "Width", imageWidth);
    setLoadedEntry(std, "Height", imageLength);
    // storedText returns an empty string for absent and blank tags alike, and neither gets an
    // entry.
    if (!make.isEmpty())
        setLoadedEntry(std, "Make", make);
    if (!model.isEmpty())
        setLoadedEntry(std, "Model", model);
    if (!artist.isEmpty())
        setLoadedEntry(std, "Author", artist);
    if (!copyright.isEmpty())
        setLoadedEntry(std, "Copyright", copyright);
    setLoadedEntry(loadedChild(loadedChild(root, "TMP"), "FileHints"), "FileFormat", QStringLiteral("TIFF"));
}

// False leaves the caller's profile in one of two states: untouched when the tag has no value,
// reset to an empty reference when its bytes are empty or do not load.
bool TiffFileStruct::readIccProfile(const ContainerNode::ptr_t& root, ProfileRef& profile)
{
    const ContainerNode::ptr_t ifd0 = root->findPath(QByteArrayLiteral("TMP/IFD0"));
    if (!ifd0 || !hasTag(*ifd0, "InterColorProfile"))
        return false;
    const QByteArray bytes = firstTag(*ifd0, "InterColorProfile").toByteArray();
    auto* loaded = new CMM::cProfile;
    const CMM::cProfile::ptr_t p(loaded);
    if (!bytes.isEmpty() && loaded->loadFromMemory(bytes.constData(), bytes.size())) {
        profile = CMM::toProfileRef(p);
        return true;
    }
    profile = ProfileRef();
    return false;
}

bool TiffFileStruct::loadThumbnailImage(const ContainerNode::ptr_t& root, PixelPlane& plane, std::int32_t mask,
                                        int size, ProgressData* progress)
{
    const QList<QByteArray> paths = embeddedImagePaths(root, mask);
    // A value naming none of the eight turns nothing, as in the main picture.
    std::uint32_t global = std::uint32_t(exifOrientation(root->findPath(QByteArrayLiteral("TMP/IFD0"))));
    const ContainerNode::ptr_t camera = root->findPath(QByteArrayLiteral("TMP/MakerNote/CameraInfo"));
    // A CameraOrientation of 0, 1 or 2 replaces the IFD0 orientation with 1, 6 or 8; other numbers
    // leave it as it was.
    if (camera && hasTag(*camera, "CameraOrientation")) {
        switch (firstTag(*camera, "CameraOrientation").toInt()) {
        case 0: global = 1; break;
        case 1: global = 6; break;
        case 2: global = 8; break;
        default: break;
        }
    }
    // The size parameter hides the member function of the same name, hence the explicit this.
    const qint64 fileSize = this->size();
    const auto inFile = [&](std::uint64_t offset, std::uint64_t length) {
        return offset + length <= std::uint64_t(fileSize);
    };

    // Runs from the last path to the first and returns at the first usable picture, so the order
    // of the list decides which one wins.
    for (int i = paths.size() - 1; i >= 0; --i) {
        const ContainerNode::ptr_t dir = root->findPath(paths[i]);
        if (!dir)
            continue;
        const bool sized = hasTag(*dir, "ImageWidth") && hasTag(*dir, "ImageLength");
        const bool jpeg = hasTag(*dir, "JPEGInterchangeFormat") && hasTag(*dir, "JPEGInterchangeFormatLength");
        std::int64_t width = 0, height = 0;
        QByteArray jpegBytes;
        std::uint32_t jpegOffset = 0;
        if (jpeg) {
            if (hasTag(*dir, "JPEGInterchangeFormatArray")) {
                jpegBytes = firstTag(*dir, "JPEGInterchangeFormatArray").toByteArray();
            } else {
                const DataNode::ptr_t node = dir->getData(QByteArrayLiteral("JPEGInterchangeFormat"));
                // For the maker note preview the file position is the node's Offset attribute; for
                // other directories it is the tag's value.
                jpegOffset = paths[i] == kMakerPreview ? node->attribute("Offset").toUInt() : node->valueAt(0).toUInt();
                if (!inFile(jpegOffset, firstTag(*dir, "JPEGInterchangeFormatLength").toUInt()))
                    continue;
            }
        }
        if (sized) {
            width = firstTag(*dir, "ImageWidth").toLongLong();
            height = firstTag(*dir, "ImageLength").toLongLong();
        } else if (jpeg) {
            // Without size tags only the JPEG header can give the dimensions. A header that fails
            // to parse rules out this image, not the whole search.
            try {
                if (!jpegBytes.isEmpty()) {
                    QBuffer buffer(&jpegBytes);
                    buffer.open(QIODevice::ReadOnly);
                    JpegFileStruct reader(&buffer);
                    reader.readHeader(false, false);
                    width = reader.imageWidth();
                    height = reader.imageHeight();
                } else {
                    JpegFileStruct reader(*this, jpegOffset);
                    reader.readHeader(false, false);
                    width = reader.imageWidth();
                    height = reader.imageHeight();
                }
            } catch (const FileFormatError&) {
                continue;
            }
        } else {
            continue;
        }
        // The longer side counts, and index 0 is exempt as the last resort. With long sides of
        // 4000, 1024 and 160 in list order and size 256, 160 is skipped and 1024 is tried; with
        // size 5000 only the 4000 image gets past this test.
        if (std::max(width, height) < size && i != 0)
            continue;
        if (jpeg) {
            // An Orientation in the image's own directory takes precedence over the global one.
            const std::uint32_t turn = hasTag(*dir, "Orientation") ? std::uint32_t(exifOrientation(dir)) : global;
            if (!jpegBytes.isEmpty()) {
                QBuffer buffer(&jpegBytes);
                buffer.open(QIODevice::ReadOnly);
                JpegFileStruct reader(&buffer);
                reader.readHeader(false, false);
                reader.readImage(plane, 1, false, std::uint16_t(turn), progress);
            } else {
                JpegFileStruct reader(*this, jpegOffset);
                reader.readHeader(false, false);
                reader.readImage(plane, 1, false, std::uint16_t(turn), progress);
            }
            return true;
        }
        if (!readLayout(dir, global))
            continue;
        // Data outside the file: try the next listed image.
        bool outside = false;
        // A strip that has no byte count is checked by its offset alone, with length 0.
        for (std::size_t k = 0; k < stripOffsets.size() && !outside; ++k)
            outside = !inFile(stripOffsets[k], k < stripByteCounts.size() ? stripByteCounts[k] : 0);
        if (outside)
            continue;
        // Both counters are members, so they are reset to start this image at its first strip,
        // whatever an earlier read left in them.
        nextStripIndex = 0;
        rowsReadInStrip = 0;
        // readImage turns the plane itself by the orientation member, so no turn is passed here as
        // it is for JPEG.
        readImage(plane, 1, progress);
        ProfileRef profile;
        // The result can be ignored: profile starts empty and is still empty after a failure.
        readIccProfile(root, profile);
        plane.setProfile(profile);
        return true;
    }
    return false;
}

} // namespace Orvik::Document::FileFormat
