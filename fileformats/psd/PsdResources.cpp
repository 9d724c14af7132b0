// The image resources section: "8BIM" blocks read into the stream's fields
// and the metadata tree, and written back in a fixed order. Each block is
// left at its own rounded end whatever its handler used, so a handler that
// reads too little or too much never moves the walk off its boundaries.

#include "fileformats/BaseBehaviours.h"
#include "fileformats/BigEndian.h"
#include "fileformats/FileFormatBase.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/jpeg/JpegFileStruct.h"
#include "fileformats/psd/PsdFileStruct.h"
#include "fileformats/tags/TagsFileStruct.h"
#include "fileformats/tags/XmpPackets.h"
#include "platform/CodePage.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/PlaneImage.h"
#include "storage/VPath.h"

#include <QBuffer>
#include <QImage>
#include <QStringList>

#include <cmath>
#include <limits>

namespace Orvik::Document::FileFormat {

namespace {

void putBe16(QByteArray& out, std::uint32_t v)
{
    out.append(char(v >> 8)).append(char(v));
}

void putBe32(QByteArray& out, std::uint32_t v)
{
    out.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

// Light angles of -180 to 180 by remainder, so any stored value ends at once.
float wrapAngle(std::int32_t stored)
{
    double a = std::fmod(double(stored), 360.0);
    if (a < -180.0)
        a += 360.0;
    if (a > 180.0)
        a -= 360.0;
    return float(a);
}

// Stroke and text sizes are divided by it later: one below 1 dpi (a writer's
// way of saying none, as 1/65536) is the default.
double sanitizedResolution(double perInch)
{
    return std::isfinite(perInch) && perInch >= 1.0 ? perInch : 72.0;
}

void setDataNode(const ContainerNode::ptr_t& container, const char* name, const QVariant& value)
{
    DataNode::ptr_t node = makeDataNode(QByteArray(name));
    node->setValue(value);
    container->setData(node);
}

// Two control points around an anchor: before belongs to the curve arriving at it, after to the
// curve leaving it.
struct Knot {
    DPoint before, anchor, after;
};

// The operation is the raw two-bit value from the file; readPathResource turns it into a path
// mode.
struct Subpath {
    int operation = 0;
    int fill = 0;
    bool closed = false;
    std::vector<Knot> knots;
};

std::int32_t fixed24(double v)
{
    const double scaled = v * 16777216.0;
    if (!(scaled == scaled))
        return 0;
    const double r = std::round(scaled);
    // The limits are tested on the double, because converting an out-of-range double to an integer
    // is undefined.
    if (r >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (r <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return std::int32_t(r);
}

} // namespace

void PsdFileStruct::readImageResources(qint64 offset, const ContainerNode::ptr_t& root)
{
    // The address of root is passed so that a null pointer can stand for a pass without a metadata
    // tree.
    readResourceBlocks(offset, &root, false);
    mergedTransparency = mergedHasTransparency();
}

// A lighter pass over the same section: only a few block kinds are handled, nothing goes to a
// metadata tree, and a damaged block ends the walk quietly instead of raising an error.
void PsdFileStruct::readThumbnailResources(qint64 offset)
{
    readResourceBlocks(offset, nullptr, true);
}

void PsdFileStruct::readResourceBlocks(qint64 offset, const ContainerNode::ptr_t* root, bool thumbnailsOnly)
{
    if (!seek(offset))
        throwFileFormatError("Seek error!");
    const std::uint32_t length = readU32();
    requireBytes(length);
    // Set before the walk, so the next section can be found even when the walk stops early. The
    // extra 4 is the length field itself.
    layerAndMaskOffset = offset + qint64(length) + 4;
    const qint64 end = layerAndMaskOffset;
    // Twelve bytes is the smallest block: signature 4, id 2, empty name with its pad 2, size 4.
    while (end - pos() >= 12) {
        if (readU32() != psdCode("8BIM"))
            break;
        const std::uint16_t id = readU16();
        const std::uint8_t n = readU8();
        // The length byte and the name together take an even number of bytes, so the name part is
        // odd: 0 takes 1 byte, 3 takes 3 and 4 takes 5.
        const qint64 nameBytes = qint64(n | 1);
        if (end - pos() < nameBytes + 4) {
            if (thumbnailsOnly)
                break;
            throwPsdDamaged();
        }
        const QByteArray name = readByteArray(nameBytes).left(n);
        const std::uint32_t size = readU32();
        // Data is padded to an even length, so a size of 5 takes 6 bytes; the size field itself
        // does not count the pad.
        const qint64 rounded = (qint64(size) + 1) & ~qint64(1);
        const qint64 start = pos();
        // The check uses the unrounded size, so a last block that lacks only its pad byte is still
        // accepted.
        if (end - start < qint64(size)) {
            if (thumbnailsOnly)
                break;
            throwPsdDamaged();
        }
        if (size > 0) {
            if (thumbnailsOnly) {
                switch (id) {
                case 1035:
                case 1036:
                case 1039:
                case 1046:
                case 1047:
                case 1053:
                case 1057:
                    try {
                        handleResource(id, name, size, nullptr);
                    } catch (const FileFormatError&) {
                        // The thumbnail pass gives up here but keeps what earlier blocks supplied.
                        // In the full pass the same error goes on to the caller.
                        return;
                    }
                    break;
                default:
                    break;
                }
            } else {
                handleResource(id, name, size, root);
            }
        }
        // The block's own end, whatever its handler used; a last block
        // without its pad byte ends the section.
        if (!seek(std::min(start + rounded, end)))
            throwFileFormatError("Read error!");
        m_Progress->update();
    }
}

// Reads one block's data from the current position. It may return with the data unread or partly
// read, since readResourceBlocks seeks to the block's end afterwards. A null root means there is
// no tree to fill, and blocks that only feed the tree are then skipped.
void PsdFileStruct::handleResource(std::uint16_t id, const QByteArray& name, std::uint32_t size,
                                   const ContainerNode::ptr_t* root)
{
    // A short read raises an error here, so the cases below can rely on having all the bytes they
    // asked for.
    const auto data = [&](qint64 n) {
        QByteArray bytes = readByteArray(n);
        if (bytes.size() != n)
            throwFileFormatError("Read error!");
        return bytes;
    };
    if (id == 1025 || (id >= 2000 && id <= 2998)) {
        PsdPathRecord record;
        // The origin starts at the image size and is replaced only if readPathResource finds a
        // usable subpath.
        record.originX = width;
        record.originY = height;
        record.paths = SharedPtr<DataStorage::VPaths>(new DataStorage::VPaths);
        record.resourceId = id;
        // The name is cut at its first zero byte, which drops the filler that writeImageResources
        // counts as part of an even-length name.
        const int zero = name.indexOf('\0');
        record.name = Platform::fromAnsiCodePage(zero < 0 ? name : name.left(zero));
        readPathResource(record, size);
        paths.push_back(std::move(record));
        return;
    }
    switch (id) {
    case 1005: {
        if (size < 16)
            return;
        const double h = double(std::int32_t(readU32())) / 65536.0;
        const std::uint16_t hUnit = readU16();
        readU16();
        const double v = double(std::int32_t(readU32())) / 65536.0;
        readU16(); // the vertical unit
        readU16();
        // Both values are pixels per inch whatever the units, which only
        // say how the resolution is shown (as every other reader takes them).
        resolutionUnit = hUnit == 1 ? 2 : 3;
        xResolution = sanitizedResolution(h);
        yResolution = sanitizedResolution(v);
        return;
    }
    case 1024:
        if (size >= 2)
            targetLayerIndex = readU16();
        return;
    case 1026:
        for (std::uint32_t i = 0; i < size / 2; ++i)
            layerGroupIds.push_back(readU16());
        return;
    case 1028:
        if (root)
            TagsFileStruct::readIptc(*root, data(size));
        return;
    case 1032:
        if (root)
            readGuides(*root, size);
        return;
    case 1036: {
        // The header is 28 bytes, six fields of four and two of two. The image bytes are whatever
        // remains of the block; the stored compressed size is not used to measure them.
        if (size < 28)
            return;
        thumbnailHeader.format = readU32();
        thumbnailHeader.width = readU32();
        thumbnailHeader.height = readU32();
        thumbnailHeader.widthBytes = readU32();
        thumbnailHeader.totalSize = readU32();
        thumbnailHeader.compressedSize = readU32();
        thumbnailHeader.bitsPerPixel = readU16();
        thumbnailHeader.planes = readU16();
        thumbnailData = data(qint64(size) - 28);
        return;
    }
    case 1035:
        // At most six bytes are compared, so a longer name with this beginning matches and a
        // shorter one does not.
        writtenByUs = data(std::min<qint64>(size, 6)) == "ORVIK ";
        return;
    // Only the presence of the block is recorded; its contents are not read.
    case 1057:
        hasVersionInfo = true;
        return;
    case 1037:
        if (size >= 4)
            globalLightAngle = wrapAngle(std::int32_t(readU32()));
        return;
    case 1049:
        if (size >= 4)
            globalLightAltitude = wrapAngle(std::int32_t(readU32()));
        return;
    case 1039:
        iccProfile = data(size);
        return;
    case 1046:
        if (size >= 2)
            colorCount = std::int16_t(readU16());
        return;
    case 1047:
        if (size >= 2)
            transparencyIndex = std::int16_t(readU16());
        return;
    case 1053:
        for (std::uint32_t i = 0; i < size / 4; ++i)
            alphaIdentifiers.insert(readU32());
        return;
    case 1058:
    case 1059:
        if (root) {
            QByteArray bytes = data(size);
            // The embedded tags get a device of their own, so position 0 is the start of the
            // block's data. The byte array is declared first because the buffer refers to it and
            // must not outlive it.
            QBuffer device(&bytes);
            device.open(QIODevice::ReadOnly);
            TagsFileStruct tags(&device, 0);
            tags.readMetaData(*root);
        }
        return;
    case 1060:
        if (root) {
            const ContainerNode::ptr_t xmp = makeContainerNode(QByteArrayLiteral("XMP"));
            setDataNode(xmp, "XMLPacket", data(size));
            (*root)->setChild(xmp);
        }
        return;
    case 1069: {
        if (size < 2)
            return;
        // The stored count is limited to the ids the block can hold: a size of 10 has room for 2,
        // whatever the count says.
        const std::uint32_t count = std::min<std::uint32_t>(readU16(), (size - 2) / 4);
        for (std::uint32_t i = 0; i < count; ++i)
            selectedLayerIds.insert(readU32());
        return;
    }
    default:
        return;
    }
}

// Turns the guide records into text of the form "x:y:angle;", the same form that guideBlock parses
// when writing.
void PsdFileStruct::readGuides(const ContainerNode::ptr_t& root, std::uint32_t size)
{
    // The fixed part is 16 bytes: a leading word, 8 bytes that are skipped and the count.
    if (size <= 15)
        return;
    readU32();
    skip(8);
    std::uint32_t count = readU32();
    std::uint32_t left = size - 16;
    QString text;
    // Each guide is 5 bytes, and the loop ends when either the count or the bytes run out.
    while (count > 0 && left >= 5) {
        const std::uint32_t position = readU32();
        const std::uint8_t direction = readU8();
        // Positions are in 1/32 of a pixel, so 3200 is pixel 100.
        const double at = double(position) / 32.0;
        // Direction 0 is a vertical guide: the position is its x, and the point is put halfway
        // down the image with angle 90. Otherwise the position is y, with x halfway across and
        // angle 0.
        if (direction == 0)
            text += QStringLiteral("%1:%2:%3;").arg(at).arg(double(height) / 2.0).arg(90);
        else
            text += QStringLiteral("%1:%2:%3;").arg(double(width) / 2.0).arg(at).arg(0);
        --count;
        left -= 5;
    }
    if (!text.isEmpty())
        setDataNode(psdChild(*root, "ORVIK"), "Guidelines", text);
}

// Works in two stages: the 26-byte records are gathered into subpaths, then each subpath becomes a
// curve path. The finished set is moved to start at zero and its offset is kept in the record's
// origin.
void PsdFileStruct::readPathResource(PsdPathRecord& record, std::uint32_t size)
{
    const QByteArray bytes = readByteArray(size);
    if (bytes.size() != int(size))
        throwFileFormatError("Read error!");
    std::vector<Subpath> subpaths;
    int fill = 0;
    const double w = double(width), h = double(height);
    const auto point = [&](const char* p) {
        // Each coordinate is a fraction of the image size, with y stored before x. A stored
        // 8388608 is 0.5, which is 300 in an image 600 high.
        const double y = double(std::int32_t(be32(p))) / 16777216.0;
        const double x = double(std::int32_t(be32(p + 4))) / 16777216.0;
        return DPoint{x * w, y * h};
    };
    // A trailing piece shorter than a full record is ignored.
    for (std::uint32_t at = 0; at + 26 <= size; at += 26) {
        const char* r = bytes.constData() + at;
        const std::uint16_t selector = be16(r);
        switch (selector) {
        case 0:
        case 3: {
            Subpath s;
            s.operation = be16(r + 4) & 3;
            // A fill record applies to the subpaths after it, so each one takes the value in force
            // when it begins.
            s.fill = fill;
            s.closed = selector == 0;
            // The stored knot count is only a hint for the reservation. It is capped by the number
            // of records the block can hold, so a large false count does not reserve a large
            // buffer.
            s.knots.reserve(std::min<std::uint32_t>(be16(r + 2), size / 26));
            subpaths.push_back(std::move(s));
            break;
        }
        // Closed and open knots, linked or not, are read alike; whether the path is closed comes
        // from the subpath record.
        case 1:
        case 2:
        case 4:
        case 5:
            // Knots outside a subpath belong to nothing.
            if (!subpaths.empty())
                subpaths.back().knots.push_back({point(r + 2), point(r + 10), point(r + 18)});
            break;
        case 6:
            fill = be16(r + 2) & 3;
            break;
        default:
            break;
        }
    }
    if (subpaths.empty())
        return;
    double minX = std::numeric_limits<double>::infinity();
    double minY = minX;
    DataStorage::VPaths* set = record.paths.detach();
    for (const Subpath& s : subpaths) {
        if (s.knots.empty())
            continue;
        DataStorage::VPaths::PathPtr path(new DataStorage::VPath);
        DataStorage::VPath* p = path.detach();
        // Operation 1 becomes mode 0, 3 becomes mode 2, and 0 and 2 both become mode 1.
        // writeSubpath adds 1 to go back, so an operation of 0 is written again as 2.
        p->setMode(s.operation == 1 ? 0 : s.operation == 3 ? 2 : 1);
        p->setWindingFill(s.fill != 0);
        p->moveTo(s.knots.front().anchor);
        // Each segment runs from the previous knot's after point to this knot's before point and
        // anchor, so straight lines are also held as curves.
        for (std::size_t i = 1; i < s.knots.size(); ++i)
            p->cubicTo(s.knots[i - 1].after, s.knots[i].before, s.knots[i].anchor);
        // The closing segment uses the first knot's before point, which no other segment has used.
        if (s.closed)
            p->cubicTo(s.knots.back().after, s.knots.front().before, s.knots.front().anchor);
        if (!p->isValid())
            continue;
        const DRect box = p->boundingRect();
        minX = std::min(minX, box.left);
        minY = std::min(minY, box.top);
        set->paths().push_back(path);
    }
    // With no usable path the set stays empty and the origin keeps the image size it was given.
    if (set->paths().empty())
        return;
    // The set is shifted so that the top left of its joint bounds is at zero; adding the origin
    // back gives the position in the image.
    set->translate(DPoint{-minX, -minY});
    record.originX = minX;
    record.originY = minY;
}

// Parses the text that readGuides makes. Parts without three readable numbers are dropped, as are
// guides that are neither horizontal nor vertical. An empty result tells the caller to write no
// block.
QByteArray PsdFileStruct::guideBlock(const QString& guidelines)
{
    std::vector<std::uint32_t> horizontal, vertical;
    for (const QString& part : guidelines.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList numbers = part.split(QLatin1Char(':'));
        if (numbers.size() != 3)
            continue;
        bool okX = false, okY = false, okA = false;
        const double x = numbers[0].toDouble(&okX);
        const double y = numbers[1].toDouble(&okY);
        // The sign is dropped, so -90 counts as vertical just as 90 does.
        const double angle = std::fabs(numbers[2].toDouble(&okA));
        if (!okX || !okY || !okA)
            continue;
        const auto stored = [](double v) {
            const double t = std::trunc(v * 32.0);
            // Negative positions are stored in two's complement: -1.5 gives -48, which is written
            // as 0xFFFFFFD0. A NaN fails both tests and becomes 0, as do values out of range. The
            // tests must precede the casts, which are undefined outside the range.
            return t >= 0 && t < 4294967296.0    ? std::uint32_t(t)
                   : t < 0 && t >= -2147483648.0 ? std::uint32_t(std::int32_t(t))
                                                 : 0u;
        };
        if (std::fabs(angle) <= 1e-6 || std::fabs(angle - 180.0) <= 1e-6)
            horizontal.push_back(stored(y));
        else if (std::fabs(angle - 90.0) <= 1e-6)
            vertical.push_back(stored(x));
    }
    const std::size_t n = horizontal.size() + vertical.size();
    if (n == 0)
        return QByteArray();
    QByteArray out;
    putBe32(out, 1);
    putBe32(out, 576);
    putBe32(out, 576);
    putBe32(out, std::uint32_t(n));
    // The direction byte must agree with readGuides: 1 for horizontal, 0 for vertical. Horizontal
    // guides are written first, whatever their order in the text.
    for (std::uint32_t h : horizontal) {
        putBe32(out, h);
        out.append(char(1));
    }
    for (std::uint32_t v : vertical) {
        putBe32(out, v);
        out.append(char(0));
    }
    return out;
}

namespace {

void writeResourceBlock(PsdFileStruct& s, std::uint16_t id, const QByteArray& data)
{
    s.writeU32(psdCode("8BIM"));
    s.writeU16(id);
    // Two zero bytes are an empty name and its pad, which together keep the header even.
    s.writeU16(0);
    s.writeU32(std::uint32_t(data.size()));
    if (s.writeBytes(data.constData(), data.size()) != data.size())
        throwFileFormatError("Write error!");
    // The pad byte follows odd-sized data but is not counted in the size, matching the rounding in
    // readResourceBlocks.
    if (data.size() & 1)
        s.writeU8(0);
}

} // namespace

// Writes the whole section at the current position and returns its length including the 4-byte
// length field. The stream is left at the section's end, so the next section can follow directly.
qint64 PsdFileStruct::writeImageResources(const MetaData::ptr_t& metadata, const ContainerNode::ptr_t& exif,
                                          bool layersOrAlpha, bool withPaths)
{
    const qint64 start = pos();
    // A placeholder, filled in at the end once the length of the blocks is known.
    writeU32(0);
    {
        QByteArray d;
        const auto fixed = [](double r) {
            const double v = std::round(r * 65536.0);
            // Resolutions are 16.16 fixed point: 300 is written as 19660800. A negative, NaN or
            // too large value falls back to 72 in the same form.
            return v >= 0 && v < 4294967296.0 ? std::uint32_t(v) : 72u << 16;
        };
        const std::uint32_t unit = resolutionUnit == 2 ? 1 : 2;
        putBe32(d, fixed(xResolution));
        putBe16(d, unit);
        putBe16(d, 3);
        putBe32(d, fixed(yResolution));
        putBe16(d, unit);
        putBe16(d, 3);
        writeResourceBlock(*this, 1005, d);
    }
    if (layersOrAlpha) {
        QByteArray d;
        putBe16(d, targetLayerIndex);
        writeResourceBlock(*this, 1024, d);
    }
    if (metadata) {
        const QByteArray iptc = TagsFileStruct::writeIptc(metadata);
        if (!iptc.isEmpty())
            writeResourceBlock(*this, 1028, iptc);
        if (const MetaDataSection::ptr_t& orvik = metadata->GetSection("/ORVIK")) {
            const QByteArray guides = guideBlock(orvik->GetValue("Guidelines").toString());
            if (!guides.isEmpty())
                writeResourceBlock(*this, 1032, guides);
        }
    }
    writeResourceBlock(*this, 1035, Platform::toAnsiCodePage(QString::fromUtf8(softwareName())));
    {
        // Version info as the standard writer gives it; its presence also
        // says that translucent merged colour is composited over white.
        QByteArray d;
        putBe32(d, 1);
        d.append(char(1));
        const QString name = QString::fromUtf8(softwareName());
        for (int i = 0; i < 2; ++i) {
            // The length counts UTF-16 units, not bytes, and the same name is written for both
            // strings.
            putBe32(d, std::uint32_t(name.size()));
            for (QChar c : name)
                putBe16(d, c.unicode());
        }
        putBe32(d, 1);
        writeResourceBlock(*this, 1057, d);
    }
    // The header and data come as a pair, either read from block 1036 or set by makeThumbnail, so
    // a new thumbnail has to be made before this runs.
    if (!thumbnailData.isEmpty()) {
        QByteArray d;
        putBe32(d, thumbnailHeader.format);
        putBe32(d, thumbnailHeader.width);
        putBe32(d, thumbnailHeader.height);
        putBe32(d, thumbnailHeader.widthBytes);
        putBe32(d, thumbnailHeader.totalSize);
        putBe32(d, thumbnailHeader.compressedSize);
        putBe16(d, thumbnailHeader.bitsPerPixel);
        putBe16(d, thumbnailHeader.planes);
        d.append(thumbnailData);
        writeResourceBlock(*this, 1036, d);
    }
    if (!iccProfile.isEmpty())
        writeResourceBlock(*this, 1039, iccProfile);
    if (!alphaIdentifiers.empty()) {
        QByteArray d;
        for (std::uint32_t a : alphaIdentifiers)
            putBe32(d, a);
        writeResourceBlock(*this, 1053, d);
    }
    if (exif && !exif->dataNodes().empty()) {
        QByteArray bytes;
        QBuffer device(&bytes);
        device.open(QIODevice::ReadWrite);
        TagsFileStruct tags(&device, kByteOrderMM);
        tags.writeU16(kByteOrderMM);
        tags.writeU16(42);
        // The first directory begins at offset 8, just after this header of 2 + 2 + 4 bytes.
        // Offsets are counted from the start of the separate buffer, as the reader expects.
        tags.writeU32(8);
        std::vector<std::uint32_t> relocations;
        std::uint32_t next = 0;
        // The block is written only when the call reports a positive result, so a bare header is
        // not saved.
        if (TagsFileStruct::writeExifIfds(exif, tags, relocations, next) > 0) {
            device.close();
            writeResourceBlock(*this, 1058, bytes);
        }
    }
    if (metadata)
        if (const MetaDataSection::ptr_t& xmp = metadata->GetSection("/XMP")) {
            const QByteArray packet = xmp->GetValue("XMLPacket").toByteArray();
            if (!packet.isEmpty())
                writeResourceBlock(*this, 1060, withXmpExtension(packet, xmp->GetValue("ExtendedXMP").toByteArray()));
        }
    if (layersOrAlpha && !selectedLayerIds.empty()) {
        QByteArray d;
        putBe16(d, std::uint32_t(selectedLayerIds.size()));
        for (std::uint32_t id : selectedLayerIds)
            putBe32(d, id);
        writeResourceBlock(*this, 1069, d);
    }
    if (withPaths) {
        std::uint16_t nextId = 2000;
        for (const DocPath::ptr_t& docPath : pathsToWrite) {
            // Named paths take ids 2000 to 2997, within the range that handleResource reads as
            // paths.
            if (nextId > 2997)
                break;
            const DocPath* path = docPath.get();
            if (!path || !path->data || !path->data->paths || path->data->paths->paths().empty())
                continue;
            writeU32(psdCode("8BIM"));
            // The path with id 1 goes to its own resource id, has no name and does not use up a
            // number.
            if (path->id == 1) {
                writeU16(1025);
                writeU16(0);
            } else {
                writeU16(nextId++);
                // The cut at 254 keeps the rounded length at no more than 255, which fits the
                // length byte.
                const QByteArray name = Platform::toAnsiCodePage(path->name).left(254);
                const int count = name.size();
                // The stored length is made odd and includes the filler: a name of 4 is written as
                // 5 with a zero at the end. With the length byte the total is even, so no further
                // pad is needed.
                writeU8(std::uint8_t(count | 1));
                writeBytes(name.constData(), count);
                for (int i = count; i < (count | 1); ++i)
                    writeU8(0);
            }
            // The size is not known until the records are written, so its place is kept and filled
            // in afterwards. Records are 26 bytes each, so the data is even and needs no pad.
            const qint64 sizeAt = pos();
            writeU32(0);
            const qint64 written = writePathRecords(*path->data->paths, path->data->GetTransform().matrix);
            seek(sizeAt);
            writeU32(std::uint32_t(written));
            // Goes back to the end of the records; without it the next block would overwrite this
            // one.
            seek(sizeAt + 4 + written);
        }
    }
    const qint64 end = pos();
    seek(start);
    // The stored length leaves out its own 4 bytes, while the returned length includes them.
    writeU32(std::uint32_t(end - start - 4));
    seek(end);
    return end - start;
}

qint64 PsdFileStruct::writePathRecords(const DataStorage::VPaths& set, const ::Orvik::Detail::Matrix3x3& x)
{
    static const std::uint8_t zeros[24] = {};
    const auto& list = set.paths();
    qint64 written = 0;
    // Two records come before the subpaths: 2 + 2 + 22 bytes for the fill rule and 2 + 24 for
    // selector 8, 52 in all. The rule is taken from the first path, and the reader applies it to
    // all the subpaths that follow.
    writeU16(6);
    writeU16(!list.empty() && list.front() && list.front()->testFlag(DataStorage::VPath::WindingFill) ? 1
                                                                                                      : 0);
    writeBytes(zeros, 22);
    writeU16(8);
    writeBytes(zeros, 24);
    written += 52;
    for (const auto& path : list) {
        if (!path)
            continue;
        // The transform is applied to a copy, so the document's own path is not changed.
        DataStorage::VPath placed(*path);
        placed.transform(x, false);
        written += writeSubpath(placed);
    }
    return written;
}

// First flattens the nodes into point sequences in which each third point is an anchor and the two
// between are control points, then turns each sequence into one subpath record and its knots.
qint64 PsdFileStruct::writeSubpath(const DataStorage::VPath& path)
{
    using Node = DataStorage::VPath::Node;
    static const std::uint8_t zeros[20] = {};
    std::vector<std::vector<DPoint>> sequences;
    const std::vector<Node>& nodes = path.nodes();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Node& n = nodes[i];
        // A list that does not begin with a move starts a sequence at its first node's point, and
        // that node is then handled as a segment too.
        if (n.type == DataStorage::VPath::MoveTo || sequences.empty()) {
            sequences.push_back({n.point()});
            if (n.type == DataStorage::VPath::MoveTo)
                continue;
        }
        std::vector<DPoint>& s = sequences.back();
        if (n.type == DataStorage::VPath::LineTo) {
            // A line becomes a curve whose control points lie on its ends: from A to B it adds A,
            // B, B, which keeps the anchors three apart.
            const DPoint p = s.back();
            s.push_back(p);
            s.push_back(n.point());
            s.push_back(n.point());
        } else {
            s.push_back(n.point());
        }
    }
    // An image size of zero is replaced by 1, so the divisions below stay finite.
    const double w = width > 0 ? double(width) : 1.0;
    const double h = height > 0 ? double(height) : 1.0;
    const int mode = path.mode();
    const std::uint16_t operation = mode >= 0 && mode <= 2 ? std::uint16_t(mode + 1) : 2;
    qint64 written = 0;
    for (const std::vector<DPoint>& s : sequences) {
        const std::size_t n = s.size();
        const DPoint& first = s.front();
        const DPoint& last = s.back();
        // A sequence counts as closed when its ends meet within a millionth of a pixel, however
        // the path was drawn.
        const bool closed =
            n > 1 && std::fabs(first.x - last.x) <= 1e-6 && std::fabs(first.y - last.y) <= 1e-6;
        std::vector<Knot> knots;
        const DPoint leaving = n > 1 ? s[1] : first;
        // In a closed sequence the control point arriving at the first anchor is the one before
        // the repeated last point. An open start has no arriving curve, so the anchor itself is
        // used.
        knots.push_back({closed ? s[n - 2] : first, first, leaving});
        // Anchors stand at 0, 3, 6, ...; the last is the first again when closed.
        for (std::size_t a = 3; a + 1 < n; a += 3)
            knots.push_back({s[a - 1], s[a], s[a + 1]});
        if (!closed && n > 1)
            knots.push_back({s[n - 2], last, last});
        writeU16(closed ? 0 : 3);
        writeU16(std::uint16_t(knots.size()));
        writeU16(operation);
        writeBytes(zeros, 20);
        written += 26;
        for (const Knot& k : knots) {
            writeU16(closed ? 2 : 5);
            // Each point is written y first, as a fraction of the image size, the order in which
            // readPathResource takes it. With the selector this makes 2 + 24 = 26 bytes.
            for (const DPoint& p : {k.before, k.anchor, k.after}) {
                writeU32(std::uint32_t(fixed24(p.y / h)));
                writeU32(std::uint32_t(fixed24(p.x / w)));
            }
            written += 26;
        }
    }
    return written;
}

// Each early return leaves the previous thumbnail and its header as they were; both are replaced
// only after the new image has been compressed.
void PsdFileStruct::makeThumbnail(const DataStorage::PixelPlane& plane)
{
    using namespace DataStorage;
    QImage image;
    if (!planeToImage(image, plane, 160))
        return;
    image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    PixelPlane thumb;
    if (!planeFromPaintDevice(thumb, image, false, false))
        return;
    // JPEG holds no alpha, so transparency is flattened into the colour before the channel is
    // removed.
    if (thumb.hasChannel(kChAlpha)) {
        flattenTransparency(thumb);
        thumb.removeChannel(kChAlpha);
    }
    if (!thumb.hasChannel(kChRed))
        return;
    const int w = thumb.width();
    const int h = thumb.height();
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    {
        JpegFileStruct jpeg(&device, JpegFileStruct::Writer{});
        jpeg_compress_struct& c = *jpeg.compressInfo;
        c.image_width = JDIMENSION(w);
        c.image_height = JDIMENSION(h);
        c.in_color_space = JCS_RGB;
        c.input_components = 3;
        // In libjpeg the input colour space has to be set before the defaults, which depend on it.
        // Density and quality come after, since the defaults would overwrite them.
        jpeg.setDefaults();
        c.write_JFIF_header = TRUE;
        c.density_unit = 1;
        c.X_density = 72;
        c.Y_density = 72;
        jpeg.setQuality(100);
        jpeg.startCompress(true);
        const PixelFormat rgb(std::vector<int>{kChRed, kChGreen, kChBlue}, kTypeUInt8);
        std::vector<JSAMPLE> pixels(std::size_t(w) * std::size_t(h) * 3);
        tGetData(thumb, thumb.rect(), pixels.data(), unsigned(3 * w), rgb);
        // libjpeg expects as many scanlines as image_height before compression is finished, so
        // each row of the thumbnail is passed on.
        for (int y = 0; y < h; ++y) {
            JSAMPROW row = pixels.data() + std::size_t(y) * std::size_t(3 * w);
            jpeg.writeScanlines(&row, 1);
        }
        jpeg.finishCompress();
    }
    // Taken only after the inner block has ended and the compressor that writes into the buffer is
    // gone.
    thumbnailData = bytes;
    thumbnailHeader.format = 1;
    thumbnailHeader.width = std::uint32_t(w);
    thumbnailHeader.height = std::uint32_t(h);
    // Rows are rounded up to a multiple of 4 bytes: a width of 159 needs 477 and gives 480. This
    // describes the unpacked image, not the tightly packed rows given to the compressor.
    thumbnailHeader.widthBytes = (std::uint32_t(w) * 3 + 3) & ~3u;
    thumbnailHeader.totalSize = thumbnailHeader.widthBytes * std::uint32_t(h);
    thumbnailHeader.compressedSize = std::uint32_t(bytes.size());
    thumbnailHeader.bitsPerPixel = 24;
    thumbnailHeader.planes = 1;
}

} // namespace Orvik::Document::FileFormat
