/*
 * Stores metadata and colour profiles as records of the native format and reads them back. A
 * metadata tree becomes nested containers: each holds its name, then its records, then a directory
 * of their tags and lengths, so writers return exact byte counts and a count of 0 means no record.
 * Reading goes the other way: the directory first, then one window per entry, filling container
 * nodes that are merged into the holder at the end. Values pass through a numeric type code shared
 * by both directions. A profile is a length followed by one zlib stream, inflated under a limit
 * taken from that length.
 */
#include "fileformats/native/OrvikMetaBlocks.h"

#include "color/ColorExchange.h"
#include "document/DocumentData.h"
#include "fileformats/FileFormatBase.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/MetaDataTree.h"
#include "fileformats/codecs/OrvikCodecs.h"
#include "fileformats/native/OrvikFileStruct.h"
#include "fileformats/native/OrvikValues.h"

#include <QBuffer>
#include <QColor>
#include <QDateTime>
#include <QStringList>
#include <QLoggingCategory>

#include <zlib.h>

#include <algorithm>

namespace Orvik::Document::FileFormat {

namespace {

// Set in a value's type word when a u16 count follows. A list of three doubles has the type word
// 0x800B (0x8000 | 11) and the count 3; a single double has just 0x000B.
constexpr std::uint16_t kListBit = 0x8000;
// Checked against the stored length before inflating, so a damaged length cannot ask for a huge
// buffer. The limit is 67108864 bytes.
constexpr std::uint32_t kMaxProfileSize = 64u << 20;
// The profile block's deflate data carries the tile form's mode byte when
// the profile is exactly a tile of bytes long.
constexpr std::uint32_t kTileBytes = 4096;

// These numbers are stored in files, so existing ones must keep their values and meaning.
// CodeChannelV1 is only read: codeOf gives every channel CodeChannel.
enum ValueCode : int {
    CodeNone = 0,
    CodeBool = 1,
    CodeInt8 = 2,
    CodeUInt8 = 3,
    CodeInt16 = 4,
    CodeUInt16 = 5,
    CodeInt32 = 6,
    CodeUInt32 = 7,
    CodeInt64 = 8,
    CodeUInt64 = 9,
    CodeFloat = 10,
    CodeDouble = 11,
    CodeChannelV1 = 12,
    CodeBytes = 13,
    CodeString = 14,
    CodeColor = 15,
    CodeChannel = 16,
    // Later codes; a reader that knows only the codes above drops their
    // nodes and reads on.
    CodeDate = 17,
    CodeTime = 18,
    CodeDateTime = 19,
    CodeStringList = 20,
    CodeSizedBytes = 21,
    // Upper bound of the range check in readMetaValue; it has to move along when a code is added,
    // or the new values are dropped on reading.
    CodeLast = CodeSizedBytes,
};

// Zone kinds of a stored date and time; a named time zone is kept as its offset.
enum StoredZone : std::uint8_t { ZoneLocal = 0, ZoneUtc = 1, ZoneOffset = 2 };

// Picks the code from the variant's exact type. CodeNone means the value has no stored form, which
// also holds for a list inside a list, and writeMetaValue then writes nothing for it.
int codeOf(const QVariant& value)
{
    switch (value.userType()) {
    case QMetaType::Bool:
        return CodeBool;
    case QMetaType::QChar:
    case QMetaType::Char:
    case QMetaType::SChar:
        return CodeInt8;
    case QMetaType::UChar:
        return CodeUInt8;
    case QMetaType::Short:
        return CodeInt16;
    case QMetaType::UShort:
        return CodeUInt16;
    case QMetaType::Int:
        return CodeInt32;
    case QMetaType::UInt:
        return CodeUInt32;
    case QMetaType::LongLong:
        return CodeInt64;
    case QMetaType::ULongLong:
        return CodeUInt64;
    case QMetaType::Float:
        return CodeFloat;
    case QMetaType::Double:
        return CodeDouble;
    case QMetaType::QByteArray:
        // Byte strings end at a 0 byte; arrays holding one keep their length.
        return value.toByteArray().contains('\0') ? CodeSizedBytes : CodeBytes;
    case QMetaType::QString:
        return CodeString;
    case QMetaType::QStringList:
        return CodeStringList;
    case QMetaType::QDate:
        return CodeDate;
    case QMetaType::QTime:
        return CodeTime;
    case QMetaType::QDateTime:
        return CodeDateTime;
    case QMetaType::QColor:
        return CodeColor;
    default:
        break;
    }
    // The id of the channel type is only known at run time, so it cannot be a case label above.
    if (value.userType() == channelValueTypeId())
        return CodeChannel;
    // Last resort for other types that Qt can turn into a colour. Strings convert to QColor too,
    // but they have already returned CodeString above.
    if (value.canConvert<QColor>())
        return CodeColor;
    return CodeNone;
}

// Whether the value of this code can be written as it stands.
bool writable(int code, const QVariant& value, ChannelRecordIO* channels)
{
    // Channels are the one kind that can fail here: they need a ChannelRecordIO and a non-null
    // channel with at least one tile. writeValue dereferences both pointers without a test, so
    // this check has to come first.
    if (code != CodeChannel)
        return true;
    const ChannelValue channel = value.value<ChannelValue>();
    return channels && channel && channel->tileCount() > 0;
}

// Milliseconds since midnight, 0 to 86399999. An invalid time is stored as -1 (0xFFFFFFFF), which
// keeps it apart from midnight, stored as 0.
int writeTime(BaseReadWrite& stream, const QTime& time)
{
    return stream.writeU32(std::uint32_t(time.isValid() ? time.msecsSinceStartOfDay() : -1));
}

QTime readTime(BaseReadWrite& stream)
{
    // Read as signed so that the stored -1 comes out negative. Anything outside one day (86400000
    // ms) gives an invalid QTime instead of a wrapped one.
    const std::int32_t ms = std::int32_t(stream.readU32());
    return ms >= 0 && ms < 86400000 ? QTime::fromMSecsSinceStartOfDay(ms) : QTime();
}

// Julian day, then the clock time, the zone kind and the offset from UTC in seconds.
int writeDateTime(BaseReadWrite& stream, const QDateTime& when)
{
    std::uint8_t zone = ZoneLocal;
    std::int32_t offset = 0;
    // UTC and local time keep offset 0, as their zone kind says enough. All other specs, named
    // zones included, are reduced to the offset valid at this moment: a zone two hours ahead of
    // UTC is stored as ZoneOffset with 7200.
    if (when.timeSpec() == Qt::UTC) {
        zone = ZoneUtc;
    } else if (when.timeSpec() != Qt::LocalTime) {
        zone = ZoneOffset;
        offset = when.isValid() ? when.offsetFromUtc() : 0;
    }
    return stream.writeU64(std::uint64_t(when.date().toJulianDay())) + writeTime(stream, when.time()) +
           stream.writeU8(zone) + stream.writeU32(std::uint32_t(offset));
}

QDateTime readDateTime(BaseReadWrite& stream)
{
    // The reads must stay in this order, with all four fields taken even when the zone kind makes
    // no use of the offset, so that the next value of a list starts at the right byte.
    const QDate date = QDate::fromJulianDay(qint64(stream.readU64()));
    const QTime time = readTime(stream);
    const std::uint8_t zone = stream.readU8();
    const std::int32_t offset = std::int32_t(stream.readU32());
    if (zone == ZoneUtc)
        return QDateTime(date, time, Qt::UTC);
    if (zone == ZoneOffset)
        return QDateTime(date, time, Qt::OffsetFromUTC, offset);
    // ZoneLocal, and also any unknown zone kind. The clock time is kept and taken in the time zone
    // of the reading machine, so the instant may differ from the one on the writing machine.
    return QDateTime(date, time, Qt::LocalTime);
}

// Writes the bare value without its code and returns the bytes written. These counts add up to the
// record length listed in the directory, so a wrong one would misplace this record's end and the
// records after it. The layout for each code must match readValue.
int writeValue(BaseReadWrite& stream, int code, const QVariant& v, ChannelRecordIO* channels)
{
    switch (code) {
    case CodeBool:
        return stream.writeU8(v.toBool() ? 1 : 0);
    case CodeInt8:
        return stream.writeU8(
            std::uint8_t(v.userType() == QMetaType::QChar ? v.toChar().unicode() : v.toInt()));
    case CodeUInt8:
        return stream.writeU8(std::uint8_t(v.toUInt()));
    case CodeInt16:
        return stream.writeU16(std::uint16_t(v.toInt()));
    case CodeUInt16:
        return stream.writeU16(std::uint16_t(v.toUInt()));
    case CodeInt32:
        return stream.writeU32(std::uint32_t(v.toInt()));
    case CodeUInt32:
        return stream.writeU32(v.toUInt());
    case CodeInt64:
        return stream.writeU64(std::uint64_t(v.toLongLong()));
    case CodeUInt64:
        return stream.writeU64(v.toULongLong());
    case CodeFloat:
        return stream.writeFloat(v.toFloat());
    case CodeDouble:
        return stream.writeDouble(v.toDouble());
    case CodeBytes:
        return writeCString(stream, v.toByteArray());
    case CodeString:
        return writeString(stream, v.toString());
    case CodeColor:
        return writeColor(stream, DataStorage::ColorExchange(v.value<QColor>()));
    case CodeChannel:
        return int(channels->writeChannelBody(stream, *v.value<ChannelValue>()));
    case CodeDate:
        return stream.writeU64(std::uint64_t(v.toDate().toJulianDay()));
    case CodeTime:
        return writeTime(stream, v.toTime());
    case CodeDateTime:
        return writeDateTime(stream, v.toDateTime());
    case CodeStringList: {
        const QStringList texts = v.toStringList();
        int n = stream.writeU32(std::uint32_t(texts.size()));
        for (const QString& text : texts)
            n += writeString(stream, text);
        return n;
    }
    case CodeSizedBytes: {
        const QByteArray bytes = v.toByteArray();
        return stream.writeU32(std::uint32_t(bytes.size())) + stream.writeBytes(bytes.constData(), bytes.size());
    }
    default:
        return 0;
    }
}

// A u32 length and that many bytes.
QByteArray readLengthAndBytes(BlockFileStruct& window)
{
    // The length is compared with what the window still holds before anything is allocated, so a
    // damaged length throws instead of reserving up to 4 GB.
    const std::uint32_t n = window.readU32();
    if (n > window.remaining())
        throwFileFormatError("Read beyond of file!");
    QByteArray bytes(int(n), '\0');
    if (window.readBytes(bytes.data(), int(n)) != int(n))
        throwFileFormatError("Read beyond of file!");
    return bytes;
}

// One value of the code; invalid when a channel cannot be read here.
QVariant readValue(BlockFileStruct& window, int code, ChannelRecordIO* channels)
{
    switch (code) {
    case CodeBool:
        return QVariant(window.readU8() != 0);
    case CodeInt8:
        // The cast through the signed type restores the sign: the byte 0xFF gives -1 here but 255
        // under CodeUInt8. Codes 2 to 6 all come back as a plain int, for which codeOf would
        // choose CodeInt32, so the narrow type itself is not restored.
        return QVariant(int(std::int8_t(window.readU8())));
    case CodeUInt8:
        return QVariant(int(window.readU8()));
    case CodeInt16:
        return QVariant(int(std::int16_t(window.readU16())));
    case CodeUInt16:
        return QVariant(int(window.readU16()));
    case CodeInt32:
        return QVariant(int(std::int32_t(window.readU32())));
    case CodeUInt32:
        return QVariant(uint(window.readU32()));
    case CodeInt64:
        return QVariant(qlonglong(window.readU64()));
    case CodeUInt64:
        return QVariant(qulonglong(window.readU64()));
    case CodeFloat:
        return QVariant(window.readFloat());
    case CodeDouble:
        return QVariant(window.readDouble());
    case CodeBytes:
        return QVariant(readCString(window));
    case CodeString:
        return QVariant(readString(window));
    case CodeColor:
        return QVariant(readColor(window).toQColor());
    case CodeChannelV1:
    case CodeChannel:
        // The invalid variant makes readMetaValue drop the whole node. As every record has a
        // window of its own, the records after it still read normally.
        if (!channels)
            return QVariant();
        return QVariant::fromValue(channels->readChannelBody(window, code == CodeChannelV1));
    case CodeDate:
        return QVariant(QDate::fromJulianDay(qint64(window.readU64())));
    case CodeTime:
        return QVariant(readTime(window));
    case CodeDateTime:
        return QVariant(readDateTime(window));
    case CodeStringList: {
        // The count is tested before the loop: with 10 bytes left, at most 5 strings can follow,
        // so a larger count is damage.
        const std::uint32_t n = window.readU32();
        // Each string takes at least its 0 unit.
        if (n > window.remaining() / 2)
            throwFileFormatError("Read beyond of file!");
        QStringList texts;
        for (std::uint32_t i = 0; i < n; ++i)
            texts.append(readString(window));
        return QVariant(texts);
    }
    case CodeSizedBytes:
        return QVariant(readLengthAndBytes(window));
    default:
        return QVariant();
    }
}

// Decides by name which top-level sections are written whole. "TMP" never is, because
// writeMetaData stores a selection of its subsections in a separate record; the four camera and
// caption sections depend on keepExif.
bool writtenSection(const QByteArray& name, bool keepExif)
{
    if (name == "TMP")
        return false;
    if (name == "EXIF" || name == "IPTC" || name == "GPS" || name == "XMP")
        return keepExif;
    return true;
}

bool hasContent(const MetaDataSection& section)
{
    return !section.Entries().empty() || !section.Subsections().empty();
}

// The sections of a "TMP" section that are the file's own tag directories
// and comments, with content.
std::vector<const MetaDataSection*> fileTagSections(const MetaDataSection& tmp)
{
    // The returned pointers are borrowed from tmp and stay valid only as long as the metadata tree
    // does.
    std::vector<const MetaDataSection*> kept;
    for (const MetaDataSection::ptr_t& sub : tmp.Subsections())
        if (sub && hasContent(*sub) && isFileTagSection(sub->Name()))
            kept.push_back(sub.get());
    return kept;
}

// Each section as a container record at depth, listed in blocks.
std::uint64_t writeSectionRecords(BaseReadWrite& stream, const std::vector<const MetaDataSection*>& sections,
                                  ChannelRecordIO* channels, int depth, BlockList& blocks)
{
    std::uint64_t written = 0;
    for (const MetaDataSection* section : sections) {
        // A length of 0 means nothing was written, so no block is listed. Blocks must be added in
        // the order their bytes go out, since a block carries only a tag and a length.
        const std::uint64_t length = writeMetaSection(stream, *section, channels, depth);
        written += length;
        if (length)
            blocks.push_back({kTagMetaContainer, length});
    }
    return written;
}

// The entries of a metadata record's directory, each opened as a window.
bool readEntries(BlockFileStruct& window, const Directory& directory, qint64 base, ContainerNode& container,
                 ChannelRecordIO* channels, int depth)
{
    // True once at least one value was read, at this level or below. Entries with unknown tags are
    // passed over, which lets files with newer record kinds still load.
    bool read = false;
    for (const DirectoryEntry& entry : directory) {
        if (entry.length == 0)
            continue;
        if (entry.tag == kTagMetaValue || entry.tag == kTagMetaValueSizedName) {
            BlockFileStruct block(window, base, entry);
            // The reading call stands to the left of the || on purpose: with read first, every
            // entry after the first success would be skipped.
            read = readMetaValue(block, container, channels, entry.tag == kTagMetaValueSizedName) || read;
        } else if (entry.tag == kTagMetaContainer || (entry.tag == kTagMetaFileTags && depth == 0)) {
            // A file tag record counts only directly under the root (depth 0). It is then read
            // like any other container, under the name stored in it.
            BlockFileStruct block(window, base, entry);
            read = readMetaContainer(block, container, channels, depth + 1) || read;
        }
    }
    return read;
}

[[noreturn]] void throwZlibError(const z_stream& z, int result)
{
    // zlib sets msg only for some errors; zError supplies the general text for the rest.
    throw FileFormatError(QString::fromLatin1(z.msg ? z.msg : zError(result)));
}

// Frees zlib's state on every way out, throws included. It is created only after inflateInit2 has
// succeeded, so inflateEnd has a valid state to work on.
struct InflateGuard {
    z_stream& z;
    ~InflateGuard() { inflateEnd(&z); }
};

// One zlib stream from the window into at most limit bytes, the buffer
// grown as data arrives; more than limit bytes is "Damaged file!".
QByteArray inflateUpTo(BlockFileStruct& window, qint64 limit)
{
    z_stream z{};
    int result = inflateInit2(&z, 15);
    if (result != Z_OK)
        throwZlibError(z, result);
    InflateGuard guard{z};
    QByteArray out;
    std::uint8_t input[4096];
    std::uint8_t overflow = 0;
    for (;;) {
        // Input is fetched in pieces of 4096 bytes, so the window may end up past the end of the
        // stream; its position afterwards says nothing about where the stream ended.
        if (z.avail_in == 0) {
            const int got = window.readBytes(input, int(sizeof input));
            // The window ran out before the stream ended. That is no error here: the caller gets
            // the bytes produced so far and has to compare their number with what it expects.
            if (got <= 0)
                break;
            z.next_in = input;
            z.avail_in = uInt(got);
        }
        // The buffer grows only when it is full, to at least 64 KB, then by doubling, never past
        // limit. With a limit of 200000 the sizes are 65536, 131072 and 200000.
        const qint64 produced = qint64(z.total_out);
        if (produced == out.size() && out.size() < limit)
            out.resize(int(std::min<qint64>(limit, std::max<qint64>(64 * 1024, qint64(out.size()) * 2))));
        // At the limit the stream may still have its end mark and checksum to deliver, so inflate
        // is called once more with a single spare byte. If that byte gets filled, the data is
        // longer than allowed; if not, the stream can finish normally.
        const bool full = produced >= limit;
        if (full) {
            z.next_out = &overflow;
            z.avail_out = 1;
        } else {
            z.next_out = reinterpret_cast<Bytef*>(out.data()) + produced;
            z.avail_out = uInt(out.size() - produced);
        }
        result = inflate(&z, Z_SYNC_FLUSH);
        if (full && z.avail_out == 0)
            throwFileFormatError("Damaged file!");
        if (result == Z_STREAM_END)
            break;
        // Z_BUF_ERROR is left out because it only means that no progress was possible in this
        // call; the loop then supplies more input or more room.
        if (result == Z_NEED_DICT || result == Z_DATA_ERROR || result == Z_MEM_ERROR ||
            result == Z_STREAM_ERROR)
            throwZlibError(z, result);
    }
    // Cuts off the unused part of the last growth step.
    out.resize(int(std::min<qint64>(qint64(z.total_out), limit)));
    return out;
}

} // namespace

int channelValueTypeId()
{
    return qMetaTypeId<ChannelValue>();
}

// Returns 0 without touching the stream when there is nothing to store, so the caller can leave
// the block out. The pointers collected here are borrowed from the metadata tree, which must not
// change until the end of the call.
std::uint64_t writeMetaData(BaseReadWrite& stream, const MetaData* metadata, bool keepExif,
                            ChannelRecordIO* channels)
{
    if (!metadata || !metadata->Root())
        return 0;
    std::vector<const MetaDataSection*> selected, fileTags;
    for (const MetaDataSection::ptr_t& sub : metadata->Root()->Subsections()) {
        // A "TMP" section fails writtenSection and so reaches the second branch, where only its
        // file tag sections are taken, and only with keepExif. Further "TMP" sections count only
        // while none before them gave any.
        if (sub && hasContent(*sub) && writtenSection(sub->Name(), keepExif))
            selected.push_back(sub.get());
        else if (sub && keepExif && fileTags.empty() && sub->Name() == "TMP")
            fileTags = fileTagSections(*sub);
    }
    if (selected.empty() && fileTags.empty())
        return 0;
    std::uint64_t written = writeCString(stream, QByteArray("/"));
    BlockList blocks;
    // The depth passed here is the depth readMetaContainer will see: 1 for sections under the
    // root, and 2 below for those inside "TMP", which itself sits at 1. Both sides therefore reach
    // kMaxMetaDepth at the same level.
    written += writeSectionRecords(stream, selected, channels, 1, blocks);
    if (!fileTags.empty()) {
        // One record named "TMP" holding only those sections.
        BlockList inner;
        std::uint64_t length = writeCString(stream, QByteArray("TMP"));
        length += writeSectionRecords(stream, fileTags, channels, 2, inner);
        // The inner directory is part of the "TMP" record, so its length has to be in the sum
        // before the block is listed.
        length += OrvikFileStruct::writeDirectory(stream, inner);
        written += length;
        blocks.push_back({kTagMetaFileTags, length});
    }
    return written + OrvikFileStruct::writeDirectory(stream, blocks);
}

// Writes the name, then the subsections (by recursion), then the values, and the directory last,
// since the lengths are known only by then. A section whose values all turn out unwritable still
// gives a record with a name and an empty directory; the reader adds no container for it.
std::uint64_t writeMetaSection(BaseReadWrite& stream, const MetaDataSection& section,
                               ChannelRecordIO* channels, int depth)
{
    if (!hasContent(section))
        return 0;
    // The reader throws on containers deeper than this, so writing one would make the block
    // unreadable. The section is left out with a warning and the rest is still saved.
    if (depth > kMaxMetaDepth) {
        qCWarning(fileFormatLog) << "metadata section" << section.Path() << "nested too deep, not written";
        return 0;
    }
    std::uint64_t written = writeCString(stream, section.Name());
    BlockList blocks;
    for (const MetaDataSection::ptr_t& sub : section.Subsections()) {
        const std::uint64_t length = sub ? writeMetaSection(stream, *sub, channels, depth + 1) : 0;
        written += length;
        if (length)
            blocks.push_back({kTagMetaContainer, length});
    }
    for (const MetaDataSection::Entry& entry : section.Entries()) {
        const std::uint64_t length = writeMetaValue(stream, entry.first, entry.second, channels);
        written += length;
        if (length)
            blocks.push_back({metaValueTag(entry.first), length});
    }
    return written + OrvikFileStruct::writeDirectory(stream, blocks);
}

// Writes one entry as name, type word, count for lists, then the values. Every reason to refuse is
// tested before the first byte goes out, so a return of 0 leaves no half-written record in the
// stream.
std::uint64_t writeMetaValue(BaseReadWrite& stream, const QByteArray& name, const QVariant& value,
                             ChannelRecordIO* channels)
{
    const bool isList = value.userType() == QMetaType::QVariantList;
    const QVariantList list = isList ? value.toList() : QVariantList{value};
    // The count is stored in a u16, so a list holds at most 65535 values; an empty list has no
    // first value to take the code from.
    if (list.isEmpty() || list.size() > 0xFFFF)
        return 0;
    int code = codeOf(list.front());
    if (code == CodeNone)
        return 0;
    // One code serves the whole list, and codeOf saw only the first value. If any later array
    // holds a 0 byte, all of them are stored with their lengths, as that array would otherwise be
    // cut at its 0.
    if (code == CodeBytes && std::any_of(list.begin(), list.end(),
                                         [](const QVariant& v) { return v.toByteArray().contains('\0'); }))
        code = CodeSizedBytes;
    for (const QVariant& v : list) {
        if (v.userType() != list.front().userType()) {
            qCWarning(fileFormatLog) << "metadata list" << name << "mixes value types, not written";
            return 0;
        }
        if (!writable(code, v, channels))
            return 0;
    }
    std::uint64_t written = 0;
    if (metaValueTag(name) == kTagMetaValueSizedName)
        written =
            stream.writeU32(std::uint32_t(name.size())) + stream.writeBytes(name.constData(), name.size());
    else
        written = writeCString(stream, name);
    written += stream.writeU16(std::uint16_t(code | (isList ? kListBit : 0)));
    if (isList)
        written += stream.writeU16(std::uint16_t(list.size()));
    for (const QVariant& v : list)
        written += std::uint64_t(writeValue(stream, code, v, channels));
    return written;
}

// A name holding a 0 byte would end early as a byte string, so it gets its own tag and is stored
// with its length. The tag in the directory is what tells readEntries which form to read, so
// writeMetaValue asks this same function.
std::uint32_t metaValueTag(const QByteArray& name)
{
    return name.contains('\0') ? kTagMetaValueSizedName : kTagMetaValue;
}

// Reads into a tree of its own and merges it only when at least one value was found; otherwise, or
// when a read throws, holder stays as it was.
bool readMetaBlock(BlockFileStruct& window, MetaData::ptr_t& holder, ChannelRecordIO* channels)
{
    const Directory directory = OrvikFileStruct::readDirectory(window);
    window.seek(0);
    const ContainerNode::ptr_t root = makeContainerNode(readCString(window));
    // The name must be read before this: directory entries are placed relative to the first byte
    // behind it.
    const qint64 base = window.pos();
    if (!readEntries(window, directory, base, *root, channels, 0))
        return false;
    mergeIntoRoot(holder, *root);
    return true;
}

// Returns whether any value was read in this container or below. Too deep a nesting throws, which
// also bounds the recursion on damaged files.
bool readMetaContainer(BlockFileStruct& window, ContainerNode& parent, ChannelRecordIO* channels, int depth)
{
    if (depth > kMaxMetaDepth)
        throwFileFormatError("Damaged file!");
    const Directory directory = OrvikFileStruct::readDirectory(window);
    window.seek(0);
    const QByteArray name = readCString(window);
    const qint64 base = window.pos();
    ContainerNode::ptr_t container = parent.getChild(name);
    // Looks whether the node from getChild really is among the parent's children. If it is, a
    // second record of the same name adds to the existing container instead of replacing it.
    const auto& siblings = parent.children();
    const bool isNew = std::find(siblings.begin(), siblings.end(), container) == siblings.end();
    if (isNew)
        container = makeContainerNode(name);
    const bool read = readEntries(window, directory, base, *container, channels, depth);
    // A new container is attached only once it holds something, so records without readable values
    // leave no empty sections behind.
    if (isNew && (!container->dataNodes().empty() || !container->children().empty()))
        parent.setChild(container);
    return read;
}

// Fills a node of its own and hands it to the container only after all values were read, so a
// failure midway leaves no partial list. False means the value was skipped, not that the file is
// damaged.
bool readMetaValue(BlockFileStruct& window, ContainerNode& container, ChannelRecordIO* channels,
                   bool sizedName)
{
    window.seek(0);
    const DataNode::ptr_t node = makeDataNode(sizedName ? readLengthAndBytes(window) : readCString(window));
    const std::uint16_t type = window.readU16();
    const int count = type & kListBit ? window.readU16() : 1;
    const int code = type & ~kListBit;
    // A code from a later format gives no hint of its value size, so the rest of the record cannot
    // be read; the entry's window keeps this from affecting its neighbours.
    if (code < CodeBool || code > CodeLast)
        return false;
    for (int i = 0; i < count; ++i) {
        const QVariant value = readValue(window, code, channels);
        if (!value.isValid())
            return false;
        node->append(value);
    }
    container.setData(node);
    return true;
}

// Stores the plain size as a u32, then the profile through the stream's codec. Returns 0 and
// writes nothing without a profile.
std::uint64_t writeProfile(BaseReadWrite& stream, const CMM::cProfile::ptr_t& profile)
{
    if (!profile)
        return 0;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!profile.data()->saveToDevice(&buffer))
        throwFileFormatError("Write error!");
    buffer.close();
    // The codec is state of the stream shared with all later writes, so it is put back both on
    // success and when a write throws.
    const CodecPtr saved = stream.getCodec();
    OrvikFileStruct::setCodecById(stream, CodecZipPred);
    std::uint64_t written = 0;
    try {
        written = stream.writeU32(std::uint32_t(bytes.size()));
        written += std::uint64_t(stream.codecWriteBytes(bytes.constData(), bytes.size()));
    } catch (...) {
        stream.setCodec(saved);
        throw;
    }
    stream.setCodec(saved);
    return written;
}

// False means no usable profile. With too little data slot keeps its value; with data that does
// not load as a profile it is cleared. Data beyond the stored size throws.
bool readProfile(BlockFileStruct& window, CMM::cProfile::ptr_t& slot)
{
    window.seek(0);
    const std::uint32_t size = window.readU32();
    if (size > kMaxProfileSize)
        throwFileFormatError("Damaged file!");
    // A profile of exactly 4096 bytes inflates to 4097, the first being the mode byte, which is
    // removed below. One of 4095 or 4097 bytes has no such byte.
    const bool tileForm = size == kTileBytes;
    const qint64 expected = qint64(size) + (tileForm ? 1 : 0);
    QByteArray bytes = inflateUpTo(window, expected);
    if (bytes.size() < expected)
        return false;
    if (tileForm)
        bytes.remove(0, 1);
    // Loaded into a new object, so that slot never holds a half-loaded profile.
    auto profile = CMM::cProfile::ptr_t::make();
    if (!profile.data()->loadFromMemory(bytes.constData(), bytes.size())) {
        slot.reset();
        return false;
    }
    slot = profile;
    return true;
}

} // namespace Orvik::Document::FileFormat
