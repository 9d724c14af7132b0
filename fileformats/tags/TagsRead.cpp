// Reading tag directories into the metadata tree: entries, directory
// chains with their loop guard, and the blocks they lead to (EXIF, GPS,
// Interoperability, XMP, IPTC, private layer directories).
#include "fileformats/tags/TagsFileStruct.h"

#include "fileformats/FileFormatError.h"
#include "fileformats/tags/TagTables.h"
#include "fileformats/tags/TagTexts.h"

#include <QIODevice>

#include <cmath>
#include <cstring>
#include <limits>

namespace Orvik::Document::FileFormat {

namespace {

// A GPS method or area in UNICODE is in its directory's byte order, which a
// save into another directory need not share: it is kept as its text.
void keepUnicodeAsText(DataNode& node, bool big)
{
    // The id is the one readEntry stored, so this has to run after it; nodes with other ids or
    // without a value are left as they are.
    const std::uint32_t tag = node.attribute("Id").toUInt();
    if ((tag != 27 && tag != 28) || node.values().empty())
        return;
    // The raw bytes are replaced when decoding yields a QString and stay otherwise. The writer
    // tests for that same type and encodes such a text again in the output's byte order.
    const QVariant text = decodeUnicodeText(node.valueAt(0), big);
    if (text.userType() == QMetaType::QString)
        node.setValue(text);
}

// These are the type codes as they stand in the file. They also index kTypeSizes, so their numbers
// cannot be changed.
constexpr int kTypeByte = 1;
constexpr int kTypeAscii = 2;
constexpr int kTypeShort = 3;
constexpr int kTypeLong = 4;
constexpr int kTypeRational = 5;
constexpr int kTypeSByte = 6;
constexpr int kTypeUndefined = 7;
constexpr int kTypeSShort = 8;
constexpr int kTypeSLong = 9;
constexpr int kTypeSRational = 10;
constexpr int kTypeFloat = 11;
constexpr int kTypeDouble = 12;
constexpr int kTypeIfd = 13;

// Attribute keys without an allocation per entry.
const QByteArray kId = QByteArrayLiteral("Id");
const QByteArray kType = QByteArrayLiteral("Type");
const QByteArray kLength = QByteArrayLiteral("Length");
const QByteArray kOffset = QByteArrayLiteral("Offset");

// Bytes per value, indexed by type code. Code 0 counts as four bytes, the width of the value
// field, and the last valid index is 13, which readEntry checks before using the table.
constexpr std::uint32_t kTypeSizes[14] = {4, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};

// Counts one level of nesting for as long as it lives.
class Nesting {
public:
    // The counter lives in the TagWalk shared by all nested reads. Since the destructor takes the
    // level back, the count stays right on early returns and when an exception passes through.
    explicit Nesting(TagWalk& walk) : m_Walk(walk) { ++m_Walk.depth; }
    ~Nesting() { --m_Walk.depth; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
    // Tested after the constructor has counted the level, so exactly kMaxDepth nested levels are
    // read and the next one is refused.
    bool tooDeep() const { return m_Walk.depth > TagWalk::kMaxDepth; }

private:
    TagWalk& m_Walk;
};

ContainerNode::ptr_t childNamed(const ContainerNode& parent, const QByteArray& name)
{
    for (const ContainerNode::ptr_t& child : parent.children())
        if (child->name() == name)
            return child;
    return nullptr;
}

// Finds or creates the child, so a block met a second time adds to the container that is already
// there instead of making a second one of the same name.
ContainerNode::ptr_t takeChild(const ContainerNode::ptr_t& parent, const QByteArray& name)
{
    ContainerNode::ptr_t child = childNamed(*parent, name);
    if (!child) {
        child = makeContainerNode(name);
        parent->addChild(child);
    }
    return child;
}

// Seeks and reads the entry count of a directory, or throws.
std::uint16_t enterDirectory(BaseReadWrite& stream, std::uint32_t offset)
{
    // On success the stream stands at the first entry behind the 16-bit count, which is where the
    // entry loops start reading.
    if (!stream.seek(offset))
        throwFileFormatError("Read error!");
    return stream.readU16();
}

// The number 0 gives "SubIFD0". The writer recognises these containers by the "SubIFD" prefix, so
// the two have to agree.
QByteArray subIfdName(int k)
{
    return QByteArrayLiteral("SubIFD") + QByteArray::number(k);
}

} // namespace

// An index outside the stored bytes gives 0, which lets the writer ask for more bytes than a value
// has and get zero padding.
std::uint8_t TagsFileStruct::valueByte(const DataNode& node, int index)
{
    const QByteArray bytes = node.valueAt(0).toByteArray();
    return index >= 0 && index < bytes.size() ? std::uint8_t(bytes[index]) : 0;
}

// Reads one 12-byte entry: tag (2), type (2), count (4) and value field (4). Out-of-line values
// are fetched by a detour that returns to the saved position, so the stream ends at the next
// entry. A malformed entry throws, and the directory loop that called this ends there.
void TagsFileStruct::readEntry(const DataNode::ptr_t& node, std::uint32_t base)
{
    const std::uint16_t tag = readU16();
    const std::uint16_t storedType = readU16();
    // Larger codes would index past the end of kTypeSizes further down.
    if (storedType > 13)
        throwFileFormatError("Bad TIFF tag!");
    std::uint32_t storedCount = readU32();
    // A count of zero is read as one value, and the Length attribute then says 1 as well.
    if (storedCount == 0)
        storedCount = 1;
    // The attributes keep the type and count from the file. The switch below changes just the
    // local copies that steer decoding, so the directory readers still see the stored type and
    // length.
    node->setAttribute(kId, std::int32_t(tag));
    node->setAttribute(kType, std::int32_t(storedType));
    node->setAttribute(kLength, storedCount);

    int type = storedType;
    std::uint64_t count = storedCount;
    switch (tag) {
    case 33723:
        // The block is a byte stream even when stored as LONG. Reading it as numbers would apply
        // the byte order to it, so 10 LONGs become 40 plain bytes; the 64-bit count keeps the
        // product from overflowing.
        if (type == kTypeLong) {
            type = kTypeUndefined;
            count = 4 * count;
        }
        break;
    case 37500:
        // The block is not loaded: its field is taken as one offset, which ends up in the Offset
        // attribute. Length still holds the stored size, and readExifIfd passes both to
        // readVendorData.
        type = kTypeIfd;
        count = 1;
        break;
    case 50740:
    case 29217:
    case 29264:
        // Whatever type and count the file gives, the field itself is taken as a single LONG.
        type = kTypeLong;
        count = 1;
        break;
    default:
        break;
    }

    char field[4];
    const bool byteType = type == kTypeByte || type == kTypeAscii || type == kTypeUndefined || type == kTypeSByte;
    // The four bytes are kept raw because their meaning depends on the type: two SHORTs sit at
    // bytes 0 and 2, and byte values are used in file order whatever the byte order.
    if (readBytes(field, 4) != 4)
        throwFileFormatError(byteType ? "Bad TIFF tag!" : "Read error!");
    const bool big = bigEndian();
    auto u16 = [big](const char* p) {
        const auto* b = reinterpret_cast<const std::uint8_t*>(p);
        return std::uint16_t(big ? (b[0] << 8) | b[1] : (b[1] << 8) | b[0]);
    };
    auto u32 = [big](const char* p) {
        const auto* b = reinterpret_cast<const std::uint8_t*>(p);
        return big ? (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | b[3]
                   : (std::uint32_t(b[3]) << 24) | (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[1]) << 8) | b[0];
    };
    // Depending on type and count this is the value itself or the offset at which the values lie.
    const std::uint32_t fieldValue = u32(field);
    // Computed in 64 bits: the largest count times eight bytes would not fit in 32.
    const std::uint64_t bytes = count * kTypeSizes[type];
    // Out-of-line values: checked against what the stream holds before
    // anything is allocated for them (the count comes from the file).
    auto readOutOfLine = [&]() {
        // The sum is formed in 64 bits so that a large offset cannot wrap round to a valid
        // position. The Offset attribute, by contrast, gets the field without base.
        const qint64 at = qint64(base) + fieldValue;
        const qint64 total = size();
        // Testing the position first keeps total - at from going negative. In a stream of 1000
        // bytes, a value at 990 may have 10 bytes, and one of 12 is rejected.
        if (at > total || bytes > std::uint64_t(total - at))
            throwFileFormatError("Bad TIFF tag!");
        // This is the start of the next entry, to which the entry loop expects to return.
        const qint64 saved = pos();
        if (!seek(at))
            throwFileFormatError("Bad TIFF tag!");
        QByteArray data = readByteArray(qint64(bytes));
        seek(saved);
        if (std::uint64_t(data.size()) != bytes)
            throwFileFormatError("Bad TIFF tag!");
        return data;
    };

    switch (type) {
    // Without a type there is nothing to decode by, so the field is kept as one number and the
    // count is ignored.
    case 0:
        node->setValue(fieldValue);
        return;
    case kTypeByte:
    case kTypeAscii:
    case kTypeUndefined:
    case kTypeSByte:
        // Up to four bytes fit in the field, from its first byte on; from five on the field is an
        // offset.
        if (count <= 4) {
            node->setValue(QByteArray(field, int(count)));
        } else {
            if (type != kTypeSByte)
                node->setAttribute(kOffset, fieldValue);
            node->setValue(readOutOfLine());
        }
        return;
    case kTypeShort:
    case kTypeSShort: {
        auto value = [type](std::uint16_t v) {
            // The 16 bits FFFF become 65535 as SHORT and -1 as SSHORT.
            return type == kTypeShort ? std::int32_t(v) : std::int32_t(std::int16_t(v));
        };
        if (count <= 2) {
            node->append(value(u16(field)));
            if (count == 2)
                node->append(value(u16(field + 2)));
        } else {
            const QByteArray data = readOutOfLine();
            for (std::uint64_t i = 0; i < count; ++i)
                node->append(value(u16(data.constData() + 2 * i)));
        }
        return;
    }
    case kTypeLong:
    case kTypeIfd:
    case kTypeSLong:
        if (count == 1) {
            if (type == kTypeSLong) {
                node->append(std::int32_t(fieldValue));
            } else {
                node->append(fieldValue);
                // A single LONG may itself be the position of a block, so it is recorded as an
                // offset too. The directory readers rely on this for vendor data.
                node->setAttribute(kOffset, fieldValue);
            }
        } else {
            const QByteArray data = readOutOfLine();
            for (std::uint64_t i = 0; i < count; ++i) {
                const std::uint32_t v = u32(data.constData() + 4 * i);
                if (type == kTypeSLong)
                    node->append(std::int32_t(v));
                else
                    node->append(v);
            }
        }
        return;
    case kTypeFloat: {
        auto toFloat = [](std::uint32_t bits) {
            float f;
            std::memcpy(&f, &bits, 4);
            return f;
        };
        if (count == 1) {
            node->append(toFloat(fieldValue));
        } else {
            const QByteArray data = readOutOfLine();
            for (std::uint64_t i = 0; i < count; ++i)
                node->append(toFloat(u32(data.constData() + 4 * i)));
        }
        return;
    }
    case kTypeRational:
    case kTypeSRational:
    case kTypeDouble: {
        // These values take eight bytes each and cannot fit in the field, so even a single one is
        // read out of line.
        const QByteArray data = readOutOfLine();
        for (std::uint64_t i = 0; i < count; ++i) {
            const char* p = data.constData() + 8 * i;
            double v;
            if (type == kTypeDouble) {
                // The two halves follow the byte order like the bytes within them: in big-endian
                // data the first word is the high one.
                const std::uint64_t first = u32(p), second = u32(p + 4);
                const std::uint64_t bits = big ? (first << 32) | second : (second << 32) | first;
                std::memcpy(&v, &bits, 8);
            } else if (type == kTypeRational) {
                v = double(u32(p)) / double(u32(p + 4));
            } else {
                v = double(std::int32_t(u32(p))) / double(std::int32_t(u32(p + 4)));
            }
            // A fraction 0/0 gives NaN and is stored as 0. A NaN in a DOUBLE field is the file's
            // own value and is kept.
            if (type != kTypeDouble && std::isnan(v))
                v = 0.0;
            node->append(v);
        }
        return;
    }
    default:
        throwFileFormatError("Bad TIFF tag!");
    }
}

// Reads the header and then hands the first directory's offset to readIfdChain. Errors inside the
// chain are caught there and its result is not used, so true means that the header could be read,
// and a damaged directory still leaves what was read before the damage.
bool TagsFileStruct::readMetaData(const ContainerNode::ptr_t& root)
{
    try {
        if (!seek(0))
            return false;
        // The byte order mark consists of two equal bytes, so it reads the same whichever order
        // the stream is set to at this point.
        setByteOrder(readU16());
        readU16();
        // The directories of the main chain are collected below TMP, while EXIF, GPS, XMP and IPTC
        // data go directly to the root.
        const ContainerNode::ptr_t tmp = takeChild(root, QByteArrayLiteral("TMP"));
        // One walk serves the whole tree, so its set of visited offsets and its depth cover every
        // directory reached from here.
        TagWalk walk;
        const std::uint32_t first = readU32();
        readIfdChain(root, tmp, first, QByteArrayLiteral("IFD"), walk);
        return true;
    } catch (...) {
        return false;
    }
}

// This body adds nothing to the tree; the directory readers pass it the block's offset and its
// stored count.
void TagsFileStruct::readVendorData(const ContainerNode::ptr_t&, std::uint32_t, std::uint32_t, TagWalk&) {}

void TagsFileStruct::readDngPrivateData(const ContainerNode::ptr_t&, std::uint32_t) {}

// Reads a directory and those linked behind it into children of container, calling itself for
// sub-directories. The stream position is restored on success and on failure, so an outer entry
// loop can go on after a nested read. False means that an error cut the chain short; containers
// already added stay.
bool TagsFileStruct::readIfdChain(const ContainerNode::ptr_t& root, const ContainerNode::ptr_t& container,
                                  std::uint32_t offset, const QByteArray& name, TagWalk& walk)
{
    const qint64 saved = pos();
    Nesting nesting(walk);
    // A level too deep is skipped without counting as an error.
    if (nesting.tooDeep())
        return true;
    // Numbers the sub-directories through the whole chain, not per directory. With an empty
    // container, if IFD0 holds SubIFD0 and SubIFD1, the first one found in IFD1 is named SubIFD2.
    int k = int(container->children().size());
    int i = 0;
    try {
        // An offset below 8 would point into the header, and 0 marks the end of a chain. The
        // insert fails for an offset already seen in this walk, which stops loops and keeps a
        // directory with two pointers to it from being read twice.
        while (offset >= 8 && walk.visited.insert(offset).second) {
            const std::uint16_t n = enterDirectory(*this, offset);
            if (n > 0) {
                QByteArray dirName = name;
                // An existing container of the name is reused, so later directories in a chain
                // called SubIFD0 add to the same container. Only the name "IFD" is numbered when
                // no plain one exists, giving IFD0, IFD1 and so on.
                ContainerNode::ptr_t dir = childNamed(*container, dirName);
                if (!dir && name == "IFD") {
                    dirName = name + QByteArray::number(i++);
                    dir = childNamed(*container, dirName);
                }
                if (!dir) {
                    dir = makeContainerNode(dirName);
                    dir->setAttribute("IFD", offset);
                    container->addChild(dir);
                }
                dir->reserveData(n);
                std::uint32_t thumbOffset = 0;
                std::uint32_t thumbLength = 0;
                for (int e = 0; e < n; ++e) {
                    const DataNode::ptr_t node = makeDataNode();
                    readEntry(node);
                    nameEntry(node);
                    const std::uint32_t value0 = node->valueAt(0).toUInt();
                    switch (node->attribute(kId).toUInt()) {
                    case 330:
                        // Each value is the offset of a separate sub-directory and gets its own
                        // number. The nested call puts the stream back at the next entry of this
                        // directory.
                        for (const QVariant& v : std::vector<QVariant>(node->values()))
                            readIfdChain(root, dir, v.toUInt(), subIfdName(k++), walk);
                        break;
                    case 513:
                        node->setAttribute(kOffset, value0);
                        // Offset and length come in separate entries, so both are remembered and
                        // the thumbnail is fetched after the entry loop.
                        thumbOffset = value0;
                        dir->setData(node);
                        break;
                    case 514:
                        thumbLength = value0;
                        dir->setData(node);
                        break;
                    case 700:
                        readXmpPacket(root, node->valueAt(0).toByteArray());
                        break;
                    case 33424:
                        readIfdChain(root, dir, value0, QByteArrayLiteral("KodakDCRPrivateIFD"), walk);
                        break;
                    case 33723:
                        readIptc(root, node->valueAt(0).toByteArray());
                        break;
                    case 34310:
                        readVendorData(root, node->attribute(kOffset).toUInt(), node->attribute(kLength).toUInt(),
                                       walk);
                        break;
                    case 34665:
                        // The pointer entry itself is not kept. The EXIF container goes to the
                        // root, and the writer makes a new pointer from the container's name.
                        readExifIfd(root, value0, walk);
                        break;
                    case 34853:
                        readGpsIfd(root, value0, walk);
                        break;
                    case 50740:
                        readDngPrivateData(dir, value0);
                        break;
                    case 51071:
                        readPrivateIfds(dir, value0, walk);
                        break;
                    case 65024:
                        readIfdChain(root, dir, value0, QByteArrayLiteral("KodakKDCPrivateIFD"), walk);
                        break;
                    default:
                        // An unlisted tag whose stored type is 13 points to a directory and is
                        // followed like tag 330.
                        if (node->attribute(kType).toInt() == kTypeIfd)
                            readIfdChain(root, dir, value0, subIfdName(k++), walk);
                        else
                            dir->setData(node);
                        break;
                    }
                }
                const qint64 total = size();
                // Checked before the buffer is allocated, as both numbers come from the file. In a
                // stream of 5000 bytes, a thumbnail at 4000 may have up to 1000 bytes.
                if (thumbOffset > 0 && thumbLength > 0 && total > 0 && qint64(thumbOffset) < total &&
                    qint64(thumbLength) <= total - qint64(thumbOffset)) {
                    qint64 at = thumbOffset;
                    QByteArray thumb(int(thumbLength), Qt::Uninitialized);
                    if (readArrayAt(reinterpret_cast<std::uint8_t*>(thumb.data()), thumb.size(), at) == thumb.size()) {
                        // The writer looks for exactly this name and turns the node back into
                        // entries 513 and 514.
                        const DataNode::ptr_t node = makeDataNode(QByteArrayLiteral("JPEGInterchangeFormatArray"));
                        node->setValue(thumb);
                        node->setAttribute(kType, std::int32_t(0));
                        dir->setData(node);
                    }
                }
            }
            // The link to the next directory lies right behind the last entry, so whatever runs
            // above must leave the stream there. An empty directory still has its link followed.
            offset = readU32();
        }
        seek(saved);
        return true;
    } catch (...) {
        seek(saved);
        return false;
    }
}

// Reads a single directory: unlike the chain readers, it does not look at the link behind the
// entries. The container is taken from the root, so a second EXIF directory adds to the first.
bool TagsFileStruct::readExifIfd(const ContainerNode::ptr_t& root, std::uint32_t offset, TagWalk& walk)
{
    const qint64 saved = pos();
    Nesting nesting(walk);
    if (nesting.tooDeep())
        return true;
    int i = 0;
    try {
        if (offset >= 8 && walk.visited.insert(offset).second) {
            const std::uint16_t n = enterDirectory(*this, offset);
            if (n > 0) {
                const ContainerNode::ptr_t exif = takeChild(root, QByteArrayLiteral("EXIF"));
                for (int e = 0; e < n; ++e) {
                    const DataNode::ptr_t node = makeDataNode();
                    readEntry(node);
                    nameEntry(node);
                    switch (node->attribute(kId).toUInt()) {
                    case 330:
                        for (const QVariant& v : std::vector<QVariant>(node->values()))
                            readIfdChain(root, exif, v.toUInt(), subIfdName(i++), walk);
                        break;
                    case 37500:
                        // The offset was forced into the attribute by readEntry, while the length
                        // is the count stored in the file.
                        readVendorData(root, node->attribute(kOffset).toUInt(), node->attribute(kLength).toUInt(),
                                       walk);
                        break;
                    case 40965:
                        readIfdChain(root, exif, node->valueAt(0).toUInt(), QByteArrayLiteral("Interoperability"),
                                     walk);
                        break;
                    default:
                        if (node->attribute(kType).toInt() == kTypeIfd)
                            readIfdChain(root, exif, node->valueAt(0).toUInt(), subIfdName(i++), walk);
                        else
                            exif->setData(node);
                        break;
                    }
                }
            }
        }
        seek(saved);
        return true;
    } catch (...) {
        seek(saved);
        return false;
    }
}

// Entries get their names from nameGpsEntry, because GPS ids form a numbering of their own. No
// pointers are followed here: every entry is stored as a value.
bool TagsFileStruct::readGpsIfd(const ContainerNode::ptr_t& root, std::uint32_t offset, TagWalk& walk)
{
    const qint64 saved = pos();
    Nesting nesting(walk);
    if (nesting.tooDeep())
        return true;
    try {
        while (offset >= 8 && walk.visited.insert(offset).second) {
            const std::uint16_t n = enterDirectory(*this, offset);
            if (n > 0) {
                const ContainerNode::ptr_t gps = takeChild(root, QByteArrayLiteral("GPS"));
                for (int e = 0; e < n; ++e) {
                    const DataNode::ptr_t node = makeDataNode();
                    readEntry(node);
                    nameGpsEntry(node);
                    // Has to happen while the stream's byte order is at hand, as the node does not
                    // record it.
                    keepUnicodeAsText(*node, bigEndian());
                    gps->setData(node);
                }
            }
            offset = readU32();
        }
        seek(saved);
        return true;
    } catch (...) {
        seek(saved);
        return false;
    }
}

// The packet is stored as raw bytes without being parsed.
bool TagsFileStruct::readXmpPacket(const ContainerNode::ptr_t& root, const QByteArray& packet)
{
    const ContainerNode::ptr_t xmp = takeChild(root, QByteArrayLiteral("XMP"));
    const DataNode::ptr_t node = makeDataNode(QByteArrayLiteral("XMLPacket"));
    node->setValue(packet);
    xmp->setData(node);
    return true;
}

bool TagsFileStruct::readPrivateIfds(const ContainerNode::ptr_t& directory, std::uint32_t offset, TagWalk& walk)
{
    const qint64 saved = pos();
    Nesting nesting(walk);
    // Created before the depth check, so the ORVIK container exists even if no directory is read
    // into it.
    const ContainerNode::ptr_t orvik = takeChild(directory, QByteArrayLiteral("ORVIK"));
    if (nesting.tooDeep())
        return true;
    int i = 0;
    try {
        while (offset >= 8 && walk.visited.insert(offset).second) {
            const std::uint16_t n = enterDirectory(*this, offset);
            if (n > 0) {
                // Each directory in the chain gets a container of its own, unlike a chain in
                // readIfdChain under a single SubIFD name. Empty directories use up no number.
                const ContainerNode::ptr_t sub = takeChild(orvik, subIfdName(i++));
                for (int e = 0; e < n; ++e) {
                    const DataNode::ptr_t node = makeDataNode();
                    readEntry(node);
                    namePrivateEntry(node);
                    sub->setData(node);
                }
            }
            offset = readU32();
        }
        seek(saved);
        return true;
    } catch (...) {
        seek(saved);
        return false;
    }
}

} // namespace Orvik::Document::FileFormat
