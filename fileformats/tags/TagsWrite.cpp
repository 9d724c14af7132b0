// Writing a metadata container as a tag directory: entries chosen and typed
// by the tag table of the directory's kind, out-of-line values and
// sub-directories in a data area behind the entries, offsets relocated once
// the block's place in the output is known. Each directory is built in
// memory and reaches the output in one write.
#include "fileformats/tags/TagsFileStruct.h"

#include "fileformats/tags/TagTables.h"
#include "fileformats/tags/TagTexts.h"
#include "platform/CodePage.h"

#include <QBuffer>
#include <QDateTime>

#include <boost/integer/common_factor_rt.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>

namespace Orvik::Document::FileFormat {

namespace {

// An in-memory stream in the output's byte order.
struct MemoryStream {
    // The order of the members matters: buffer works on bytes and stream on buffer, so each must
    // be constructed after the one it refers to. For the same reason the struct cannot be copied.
    QByteArray bytes;
    QBuffer buffer{&bytes};
    BaseReadWrite stream;
    explicit MemoryStream(std::uint16_t byteOrder) : stream(&buffer, byteOrder) { buffer.open(QIODevice::ReadWrite); }
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;
};

// Offsets in the directory are 32 bits wide, so positions are handled in that width.
std::uint32_t sizeOf(const BaseReadWrite& s)
{
    return std::uint32_t(s.size());
}

void toEnd(BaseReadWrite& s)
{
    s.seek(s.size());
}

// TIFF and Exif place every value and directory on a word boundary; the
// value before may end on an odd byte (an ASCII text of odd length).
void toWordBoundary(BaseReadWrite& s)
{
    toEnd(s);
    if (s.size() % 2)
        s.writeU8(0);
}

std::uint32_t peekU32(BaseReadWrite& s, std::uint32_t position)
{
    qint64 at = position;
    return s.readU32At(at);
}

// Returns to the end afterwards, so that the next append does not overwrite what follows the
// patched word.
void pokeU32(BaseReadWrite& s, std::uint32_t position, std::uint32_t value)
{
    s.seek(position);
    s.writeU32(value);
    toEnd(s);
}

enum class DirectoryKind { Tiff, Exif, Gps, Interop };

// Names without a case of their own, such as IFD0 or SubIFD0, use the TIFF table.
DirectoryKind kindOf(const QByteArray& name)
{
    if (name == "EXIF")
        return DirectoryKind::Exif;
    if (name == "GPS")
        return DirectoryKind::Gps;
    if (name == "Interoperability")
        return DirectoryKind::Interop;
    return DirectoryKind::Tiff;
}

std::pair<const TagTableEntry*, int> tableOf(DirectoryKind kind)
{
    switch (kind) {
    case DirectoryKind::Exif:
        return {exifTagTable, int(std::size(exifTagTable))};
    case DirectoryKind::Gps:
        return {gpsTagTable, int(std::size(gpsTagTable))};
    case DirectoryKind::Interop:
        return {interopTagTable, int(std::size(interopTagTable))};
    default:
        return {tiffTagTable, int(std::size(tiffTagTable))};
    }
}

bool isWholeNumber(const QVariant& v)
{
    switch (v.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// The bytes of a BYTE field. A reader that keeps such a field as numbers
// (WebP's) gives one number per byte; their decimal text would be other
// values (0 would become '0', 48).
QByteArray byteFieldBytes(const DataNode& source)
{
    // Values that are not numbers already hold the field's bytes. Otherwise the numbers 2, 2, 0, 0
    // become the bytes 02 02 00 00, each cut to its low eight bits.
    if (!isWholeNumber(source.valueAt(0)))
        return source.valueAt(0).toByteArray();
    QByteArray bytes;
    for (const QVariant& v : source.values())
        bytes.append(char(std::uint8_t(v.toLongLong())));
    return bytes;
}

// "2.2.0.0" to 02 02 00 00; a part that is missing or no number gives 0.
// Four numbers (as the WebP reader keeps the bytes) are the bytes.
QByteArray gpsVersionBytes(const DataNode& node)
{
    QByteArray bytes(4, '\0');
    if (node.values().size() > 1) {
        for (int i = 0; i < 4; ++i)
            bytes[i] = char(std::uint8_t(node.valueAt(i).toUInt()));
        return bytes;
    }
    const QList<QByteArray> parts = node.valueAt(0).toByteArray().split('.');
    for (int i = 0; i < 4 && i < parts.size(); ++i) {
        bool ok = false;
        // "2.3" gives 02 03 00 00, since the missing parts keep their initial zero; parts after
        // the fourth are ignored.
        const uint v = parts[i].trimmed().toUInt(&ok);
        if (ok)
            bytes[i] = char(std::uint8_t(v));
    }
    return bytes;
}

// Readers look entries up in ascending tag order (TIFF 6.0 asks it; libtiff
// and exiftool call a directory out of order otherwise), while they are
// written in the container's order, the sub-directory pointers last. The n
// entries after the count are sorted here; each relocation and the strip
// positions move with their entry.
void sortEntries(MemoryStream& e, std::uint32_t n, std::vector<std::uint32_t>& relocations,
                 std::initializer_list<std::uint32_t*> positions)
{
    BaseReadWrite& entries = e.stream;
    std::vector<std::pair<std::uint16_t, std::uint32_t>> order(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        // Entry i starts behind the 16-bit count and i entries of 12 bytes, and its first two
        // bytes are the tag.
        qint64 at = 2 + 12 * qint64(i);
        order[i] = {entries.readU16At(at), i};
    }
    if (std::is_sorted(order.begin(), order.end()))
        return;
    // Stability keeps entries with equal tags in the order written, which matters for several 330
    // pointers in one directory.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::uint32_t> newIndex(n);
    QByteArray sorted = e.bytes.left(2);
    for (std::uint32_t k = 0; k < n; ++k) {
        newIndex[order[k].second] = k;
        sorted += e.bytes.mid(2 + 12 * int(order[k].second), 12);
    }
    sorted += e.bytes.mid(2 + 12 * int(n));
    // Maps a position inside an old entry to the same byte of the moved one. The value field of
    // entry 1 is at 2 + 12 + 8 = 22; if the entry moves to index 0, the result is 22 + 0 - 12 =
    // 10. Positions outside the entries, such as a 0 that was never set, are returned unchanged.
    auto moved = [&](std::uint32_t at) {
        if (at < 2 || at >= 2 + 12 * n)
            return at;
        const std::uint32_t i = (at - 2) / 12;
        return at + 12 * newIndex[i] - 12 * i;
    };
    for (std::uint32_t& r : relocations)
        r = moved(r);
    for (std::uint32_t* p : positions)
        *p = moved(*p);
    // The sorted block has the same length as before, so it replaces the old one in place.
    entries.seek(0);
    entries.writeBytes(sorted.constData(), sorted.size());
    toEnd(entries);
}

// Builds the entries and their data area in two memory streams, with offsets counted from the
// start of the data area. Once both are complete, the offsets are shifted to the block's place in
// out. Returns the number of entries, or 0 with out and the results untouched. Since relocations
// receives the position of every shifted offset, the block can be moved again later.
int writeDirectory(const ContainerNode::ptr_t& container, BaseReadWrite& out, std::vector<std::uint32_t>& relocations,
                   std::uint32_t& next, std::uint32_t* offsetsPosition, std::uint32_t* byteCountsPosition)
{
    const std::uint16_t order = out.byteOrder();
    MemoryStream e(order), d(order);
    BaseReadWrite& entries = e.stream;
    BaseReadWrite& data = d.stream;
    // Holds the place of the entry count, which is known only at the end.
    entries.writeU16(0);
    // Both lists hold positions of offsets still to be shifted: the first counts within the
    // entries, the second within the data area, where sub-directories bring their own.
    std::vector<std::uint32_t> entryRelocations, dataRelocations;
    std::uint32_t n = 0;
    const DirectoryKind kind = kindOf(container->name());
    const auto table = tableOf(kind);
    bool offsetsInData = false;
    std::uint32_t offsetsAt = 0, countsAt = 0;

    for (const DataNode::ptr_t& source : container->dataNodes()) {
        DataNode tag;
        // Handled ahead of the table because the version may be a dotted text, which has to become
        // four bytes.
        if (kind == DirectoryKind::Gps && source->name() == "GPSVersionID") {
            tag.setName(source->name());
            tag.setAttribute("Id", std::int32_t(0));
            tag.setAttribute("Type", std::int32_t(1));
            tag.setAttribute("Length", std::uint32_t(4));
            tag.setValue(gpsVersionBytes(*source));
        } else if (!TagsFileStruct::prepareTagNode(*source, tag, table.first, table.second)) {
            if (kind == DirectoryKind::Tiff && source->name() == "JPEGInterchangeFormatArray") {
                const QByteArray thumb = source->valueAt(0).toByteArray();
                // The value field starts 8 bytes into the entry about to be written. It has to be
                // noted by hand, because writeTagEntry sees an ordinary inline LONG and reports no
                // offset.
                entryRelocations.push_back(sizeOf(entries) + 8);
                DataNode pair(QByteArrayLiteral("JPEGInterchangeFormat"));
                pair.setAttribute("Id", std::int32_t(513));
                pair.setAttribute("Length", std::uint32_t(1));
                pair.setAttribute("Type", std::int32_t(4));
                // Both entries are inline and add nothing to the data area, so the thumbnail
                // written after them lands at this offset.
                pair.setValue(sizeOf(data));
                TagsFileStruct::writeTagEntry(pair, entries, data);
                pair.setName(QByteArrayLiteral("JPEGInterchangeFormatLength"));
                pair.setAttribute("Id", std::int32_t(514));
                pair.setValue(std::uint32_t(thumb.size()));
                TagsFileStruct::writeTagEntry(pair, entries, data);
                toEnd(data);
                data.writeBytes(thumb.constData(), thumb.size());
                n += 2;
            }
            continue;
        }
        const int tagId = tag.attribute("Id").toInt();
        // Texts that carry a character code of their own.
        if (((kind == DirectoryKind::Exif && tagId == 37510) ||
             (kind == DirectoryKind::Gps && (tagId == 27 || tagId == 28))) &&
            source->valueAt(0).userType() == QMetaType::QString) {
            // The bytes include the eight-byte character code, so Length is set anew from them.
            // Values that are not a QString are written as the bytes they hold.
            const QByteArray comment = userCommentBytes(source->valueAt(0).toString(), order);
            tag.setAttribute("Length", std::uint32_t(comment.size()));
            tag.setValue(comment);
        }
        // A result of 0 means the value is inline. Real positions are never 0, because the count
        // and the start of the entry come before them.
        const std::uint32_t r = TagsFileStruct::writeTagEntry(tag, entries, data);
        if (r)
            entryRelocations.push_back(r);
        ++n;
        if (offsetsPosition) {
            const int id = tag.attribute("Id").toInt();
            // An inline value occupies the last four bytes of the entry just written; an
            // out-of-line one is found through the offset at r.
            const std::uint32_t at = r ? r : sizeOf(entries) - 4;
            if (id == 273 || id == 324) {
                offsetsAt = at;
                offsetsInData = r != 0;
            } else if (id == 279 || id == 325) {
                countsAt = at;
            }
        }
    }

    for (const ContainerNode::ptr_t& child : container->children()) {
        // Each child is built in a stream of its own, with offsets counted from 0, and is copied
        // into the data area afterwards.
        MemoryStream c(order);
        std::vector<std::uint32_t> childRelocations;
        std::uint32_t scratch = 0;
        // An empty child gets no pointer. The position of its next link goes into scratch and is
        // dropped, so that link remains 0.
        if (TagsFileStruct::writeExifIfds(child, c.stream, childRelocations, scratch) > 0) {
            // Returns 0 for a name without a pointer tag; such a child is left out together with
            // its content.
            const std::uint32_t r = TagsFileStruct::writeSubIfdPointer(child->name(), c.stream, childRelocations,
                                                                       entries, data, dataRelocations);
            if (r) {
                entryRelocations.push_back(r);
                ++n;
            }
        }
    }

    // More entries than the 16-bit count holds cannot be written as one
    // directory.
    if (n == 0 || n > 0xFFFF)
        return 0;
    // Must run while the positions still count from the start of the entries; after the shift
    // below they could not be mapped to an entry.
    sortEntries(e, n, entryRelocations, {&offsetsAt, &countsAt});
    // The block's start is taken from the size of out, but the bytes go to its current position,
    // so out must be standing at its end.
    const std::uint32_t b = sizeOf(out);
    entries.seek(0);
    entries.writeU16(std::uint16_t(n));
    toEnd(entries);
    const std::uint32_t nextAt = b + sizeOf(entries);
    // Zero ends the chain. A further directory can be linked by overwriting this word at the
    // position returned in next.
    entries.writeU32(0);
    // The data area starts this far into the block. With three entries that is 2 + 36 + 4 = 42, so
    // data offset 10 in a block starting at 8 becomes 10 + 42 + 8 = 60. The sum is even for any
    // count, so word alignment within the data area carries over.
    const std::uint32_t s = sizeOf(entries);
    if (offsetsPosition) {
        // With several strips, the positions wanted are those of the arrays in the data area, so
        // the offsets in the entries are followed. This must come before the loop below, which
        // shifts those same words by s + b. One flag decides for both, so it relies on the byte
        // counts being out of line whenever the offsets are.
        if (offsetsInData) {
            offsetsAt = peekU32(entries, offsetsAt) + s;
            countsAt = peekU32(entries, countsAt) + s;
        }
        *offsetsPosition = offsetsAt + b;
        *byteCountsPosition = countsAt + b;
    }
    for (std::uint32_t r : entryRelocations) {
        pokeU32(entries, r, peekU32(entries, r) + s + b);
        relocations.push_back(b + r);
    }
    // Offsets inside copied sub-directories already count from the start of the data area, so they
    // need the same shift as those in the entries.
    for (std::uint32_t r : dataRelocations) {
        pokeU32(data, r, peekU32(data, r) + s + b);
        relocations.push_back(b + s + r);
    }
    const QByteArray block = e.bytes + d.bytes;
    out.writeBytes(block.constData(), block.size());
    // Set on success only; the early return leaves the variable as it was.
    next = nextAt;
    return int(n);
}

} // namespace

QByteArray userCommentBytes(const QString& text, std::uint16_t order)
{
    // Also true for an empty text, which then consists of the eight-byte ASCII code alone.
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    QByteArray bytes(ascii ? QByteArray("ASCII\0\0\0", 8) : QByteArray("UNICODE\0", 8));
    if (ascii)
        return bytes + text.toLatin1();
    // Written as UTF-16 units without a terminator. U+00E9 becomes 00 E9 in big-endian output and
    // E9 00 in little-endian, and a character outside the basic plane is written as its two
    // surrogates.
    for (const QChar c : text) {
        const ushort u = c.unicode();
        const char high = char(u >> 8), low = char(u & 0xFF);
        bytes.append(order == kByteOrderMM ? high : low);
        bytes.append(order == kByteOrderMM ? low : high);
    }
    return bytes;
}

// For directories without strip positions; writeDirectory also calls it for each child, which
// makes the writing recursive.
int TagsFileStruct::writeExifIfds(const ContainerNode::ptr_t& container, BaseReadWrite& out,
                                  std::vector<std::uint32_t>& relocations, std::uint32_t& next)
{
    return writeDirectory(container, out, relocations, next, nullptr, nullptr);
}

// Also returns where the strip or tile offsets and byte counts lie in out, so they can be filled
// in once the image data is written. If the directory has no such entries, both positions are the
// start of the block.
int TagsFileStruct::writeTiffIfd(const ContainerNode::ptr_t& container, BaseReadWrite& out,
                                 std::vector<std::uint32_t>& relocations, std::uint32_t& next,
                                 std::uint32_t& offsetsPosition, std::uint32_t& byteCountsPosition)
{
    return writeDirectory(container, out, relocations, next, &offsetsPosition, &byteCountsPosition);
}

// Looks the node up by name in the table and fills target with the id, one concrete type, the
// count and converted values. On false, target may already carry some attributes and must not be
// written.
bool TagsFileStruct::prepareTagNode(const DataNode& source, DataNode& target, const TagTableEntry* table, int rows)
{
    const TagTableEntry* row = nullptr;
    for (int i = 0; i < rows; ++i)
        if (table[i].name == source.name()) {
            row = &table[i];
            break;
        }
    if (!row)
        return false;
    target.setAttribute("Id", std::int32_t(row->tag));
    target.setName(row->name);
    // The table's count is a starting value; it stays in force when a numeric node has no values.
    target.setAttribute("Length", row->count);
    target.setAttribute("Type", std::int32_t(row->types));

    auto bytesValue = [&](int type, QByteArray bytes) {
        // TIFF 6.0 ends ASCII values with a NUL; readers drop the last
        // character of a value without one.
        if (type == 2 && (bytes.isEmpty() || bytes.back() != '\0'))
            bytes.append('\0');
        // The count comes from the actual bytes, including the added NUL: "abc" is written as four
        // bytes and so still fits in the entry.
        target.setAttribute("Type", std::int32_t(type));
        target.setAttribute("Length", std::uint32_t(bytes.size()));
        target.setValue(bytes);
        return true;
    };
    enum class As { Unsigned, Signed, Double };
    auto numbers = [&](int type, As as) {
        target.setAttribute("Type", std::int32_t(type));
        if (source.values().empty())
            return true;
        target.setAttribute("Length", std::uint32_t(source.values().size()));
        for (const QVariant& v : source.values())
            target.append(as == As::Unsigned ? QVariant(v.toUInt()) : as == As::Signed ? QVariant(v.toInt())
                                                                                      : QVariant(v.toDouble()));
        return true;
    };
    // The table's types form a bit mask in which bit k stands for type code k, so 0x4 is type 2
    // and 0x2000 is type 13. Where two types are allowed, the wider is chosen: 0xA (1 or 3) gives
    // 3, and 0x18 (3 or 4) gives 4.
    switch (row->types) {
    case 0x2:
        return bytesValue(1, byteFieldBytes(source));
    case 0x4:
        return bytesValue(2, source.valueAt(0).toByteArray());
    case 0x40:
        return bytesValue(6, source.valueAt(0).toByteArray());
    case 0x80:
        return bytesValue(7, source.valueAt(0).toByteArray());
    case 0x8:
    case 0xA:
        return numbers(3, As::Unsigned);
    case 0x10:
    case 0x18:
        return numbers(4, As::Unsigned);
    case 0x2000:
        return numbers(13, As::Unsigned);
    case 0x100:
        return numbers(8, As::Signed);
    case 0x200:
        return numbers(9, As::Signed);
    case 0x20:
        return numbers(5, As::Double);
    case 0x400:
        return numbers(10, As::Double);
    case 0x800:
        return numbers(11, As::Double);
    case 0x1000:
        return numbers(12, As::Double);
    // Bit 14 lies beyond the type codes and marks a date, written as ASCII. The text has 19
    // characters and the twentieth byte stays NUL; an invalid date gives 20 NULs.
    case 0x4000: {
        const QDateTime when = source.valueAt(0).toDateTime();
        QByteArray text(20, '\0');
        if (when.isValid()) {
            const QByteArray formatted =
                Platform::toAnsiCodePage(when.toString(QStringLiteral("yyyy:MM:dd HH:mm:ss"))).left(19);
            std::copy(formatted.begin(), formatted.end(), text.begin());
        }
        target.setAttribute("Type", std::int32_t(2));
        target.setAttribute("Length", std::uint32_t(20));
        target.setValue(text);
        return true;
    }
    default:
        return false;
    }
}

// Appends one entry. Returns 0 if the value is inline, otherwise the position in entries of an
// offset that counts from the start of data and still has to be shifted. Type must be a single
// type code here, not the table's mask.
std::uint32_t TagsFileStruct::writeTagEntry(const DataNode& node, BaseReadWrite& entries, BaseReadWrite& data)
{
    toEnd(entries);
    const int type = node.attribute("Type").toInt();
    const std::uint32_t count = node.attribute("Length").toUInt();
    entries.writeU16(std::uint16_t(node.attribute("Id").toUInt()));
    entries.writeU16(std::uint16_t(type));
    entries.writeU32(count);

    // A value goes into the entry when all of it fits in four bytes. Types 5, 10 and 12 need eight
    // bytes per value and stay out of line.
    bool inlineValues = false;
    switch (type) {
    case 1:
    case 2:
    case 6:
    case 7:
        inlineValues = count <= 4;
        break;
    case 3:
    case 8:
        inlineValues = count <= 2;
        break;
    case 4:
    case 13:
    case 9:
    case 11:
        inlineValues = count <= 1;
        break;
    default:
        break;
    }
    // Writes value i; the bytes written.
    auto writeValue = [&](BaseReadWrite& s, std::uint32_t i) -> int {
        const QVariant v = node.valueAt(int(std::min<std::uint32_t>(i, INT_MAX)));
        switch (type) {
        case 1:
        case 2:
        case 6:
        case 7:
            // Byte types keep all their bytes in the first value, so i selects a byte within it
            // and not a value of the node.
            return s.writeU8(valueByte(node, int(std::min<std::uint32_t>(i, INT_MAX))));
        case 3:
            return s.writeU16(std::uint16_t(v.toUInt()));
        case 8:
            return s.writeU16(std::uint16_t(v.toInt()));
        case 4:
        case 13:
            return s.writeU32(v.toUInt());
        case 9:
            return s.writeU32(std::uint32_t(v.toInt()));
        case 11:
            return s.writeFloat(float(v.toDouble()));
        case 5: {
            const double x = v.toDouble();
            // RATIONAL is unsigned, so zero, negative numbers and NaN are written as 0/1.
            const Rational r = x > 0 ? rationalFromDouble(x) : Rational{0, 1};
            return s.writeU32(std::uint32_t(r.numerator)) + s.writeU32(std::uint32_t(r.denominator));
        }
        case 10: {
            const Rational r = rationalFromDouble(v.toDouble());
            return s.writeU32(std::uint32_t(r.numerator)) + s.writeU32(std::uint32_t(r.denominator));
        }
        case 12:
            return s.writeDouble(v.toDouble());
        default:
            return s.writeU32(v.toUInt());
        }
    };
    if (inlineValues) {
        int written = 0;
        for (std::uint32_t i = 0; i < count; ++i)
            written += writeValue(entries, i);
        // The field is four bytes wide whatever the value needs: a single SHORT takes two bytes
        // and is followed by two zeros.
        for (; written < 4; ++written)
            entries.writeU8(0);
        return 0;
    }
    // Comes before the offset is taken, as the padding byte would otherwise lie between the
    // recorded offset and the value.
    toWordBoundary(data);
    const std::uint32_t r = sizeOf(entries);
    entries.writeU32(sizeOf(data));
    if (type == 1 || type == 2 || type == 6 || type == 7) {
        // The value is cut or filled with zeros to exactly count bytes, so that the data matches
        // the count already written in the entry.
        QByteArray bytes = node.valueAt(0).toByteArray().left(int(count));
        if (bytes.size() < int(count))
            bytes.append(QByteArray(int(count) - bytes.size(), '\0'));
        data.writeBytes(bytes.constData(), int(count));
    } else {
        for (std::uint32_t i = 0; i < count; ++i)
            writeValue(data, i);
    }
    return r;
}

// Copies a finished sub-directory into the data area and appends its pointer entry. The child's
// offsets count from its own start and are raised by its place in data; writeDirectory adds the
// rest. Nested directories are thus shifted once per level.
std::uint32_t TagsFileStruct::writeSubIfdPointer(const QByteArray& name, BaseReadWrite& child,
                                                 const std::vector<std::uint32_t>& childRelocations,
                                                 BaseReadWrite& entries, BaseReadWrite& data,
                                                 std::vector<std::uint32_t>& dataRelocations)
{
    std::uint16_t tag = 0;
    if (name == "EXIF")
        tag = 34665;
    else if (name == "GPS")
        tag = 34853;
    else if (name == "Interoperability")
        tag = 40965;
    else if (name.startsWith("SubIFD"))
        tag = 330;
    else
        return 0;
    toEnd(entries);
    entries.writeU16(tag);
    // Every pointer is a LONG with count 1, so several SubIFD children give several 330 entries
    // and not one entry with a list.
    entries.writeU16(4);
    entries.writeU32(1);
    toWordBoundary(data);
    const std::uint32_t r = sizeOf(entries);
    // Taken after the alignment, so this is where the child's first byte will be.
    const std::uint32_t p = sizeOf(data);
    entries.writeU32(p);
    for (std::uint32_t q : childRelocations) {
        pokeU32(child, q, peekU32(child, q) + p);
        // The position is passed on because the word has to be shifted again when the final place
        // of the data area is known.
        dataRelocations.push_back(p + q);
    }
    // The patches above leave the child stream at its end, so it must be rewound before it is
    // read.
    child.seek(0);
    const QByteArray bytes = child.readAllBytes();
    toEnd(data);
    data.writeBytes(bytes.constData(), bytes.size());
    return r;
}

// Finds a fraction with 32-bit terms within a millionth of x. Starting from the whole part, it
// keeps adding the unit fraction nearest to the remaining error, and turns to continued fractions
// if that stops early. Magnitudes too large are clamped to 2147483647/1 with their sign, and NaN
// becomes 0/1.
TagsFileStruct::Rational TagsFileStruct::rationalFromDouble(double x)
{
    constexpr std::int64_t kMax = INT32_MAX;
    if (std::isnan(x))
        return {0, 1};
    if (x >= double(kMax))
        return {std::int32_t(kMax), 1};
    if (x <= -double(kMax))
        return {std::int32_t(-kMax), 1};
    // The reciprocal of such a small number would need a denominator beyond 32 bits.
    if (std::fabs(x) < std::ldexp(1.0, -31))
        return {0, 1};
    const double tolerance = std::fabs(x / 1000000.0);
    std::int64_t n = std::int64_t(x);
    std::int64_t d = 1;
    // Each step adds one term; the bound only guards against a search that
    // cannot reach the tolerance within 32-bit terms.
    for (int step = 0; step < 64 && std::fabs(x - double(n) / double(d)) > tolerance; ++step) {
        // With k as the rounded inverse of the error, n/d + 1/k = (n*k + d) / (d*k). For 0.75 the
        // start is 0/1, the inverse 1.33 gives k = 1 and 1/1; then the error -0.25 gives k = -4
        // and 3/4, which is exact.
        const double inverse = 1.0 / (x - double(n) / double(d));
        const double rounded = inverse < 0 ? inverse - 0.5 : inverse + 0.5;
        // Also keeps the products below within 64 bits, since n, d and k all stay within 31 bits.
        if (std::fabs(rounded) >= double(kMax))
            break;
        const std::int64_t k = std::int64_t(rounded);
        std::int64_t nn = n * k + d;
        // For a negative k both terms change sign, so the denominator remains positive.
        if (k < 0)
            nn = -nn;
        std::int64_t dd = d * (k < 0 ? -k : k);
        // Reduced before the range check, so a fraction that fits in lowest terms is not refused.
        const std::int64_t g = boost::integer::gcd(nn < 0 ? -nn : nn, dd);
        if (g > 1) {
            nn /= g;
            dd /= g;
        }
        // Leaving here keeps the previous n/d, which is still in range.
        if (nn > kMax || nn < -kMax || dd > kMax || dd <= 0)
            break;
        n = nn;
        d = dd;
    }
    // The search can stop short of its tolerance when its next term needs
    // more than 32 bits (1.093 ends at 5747/5258); then the last convergent
    // of the continued fraction in 32 bits is nearer (1093/1000).
    if (std::fabs(x - double(n) / double(d)) > tolerance) {
        const double a = std::fabs(x);
        // Each step computes t times the latest convergent plus the one before it. For 1.093 the
        // terms 1, 10, 1, 3, 23 give 1/1, 11/10, 12/11, 47/43 and 1093/1000.
        std::int64_t h0 = 1, h1 = 0, k0 = 0, k1 = 1; // h0/k0 the latest convergent
        double r = a;
        for (int step = 0; step < 64; ++step) {
            const double whole = std::floor(r);
            if (whole > double(kMax))
                break;
            const std::int64_t t = std::int64_t(whole);
            const std::int64_t h = t * h0 + h1, k = t * k0 + k1;
            if (h > kMax || k > kMax)
                break;
            h1 = h0;
            k1 = k0;
            h0 = h;
            k0 = k;
            // The number is matched exactly, and the next step would divide by zero.
            if (r == whole)
                break;
            r = 1.0 / (r - whole);
        }
        // The first result is replaced only if the convergent is strictly nearer. The search ran
        // on the absolute value, so the sign of x is put back on the numerator.
        if (k0 > 0 && std::fabs(a - double(h0) / double(k0)) < std::fabs(x - double(n) / double(d))) {
            n = x < 0 ? -h0 : h0;
            d = k0;
        }
    }
    return {std::int32_t(n), std::int32_t(d)};
}

} // namespace Orvik::Document::FileFormat
