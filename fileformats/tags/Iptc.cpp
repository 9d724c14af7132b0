// IPTC-IIM datasets: a block into the container "IPTC" and the document's
// section "IPTC" back into a block. Texts are UTF-8 after the 1:90 escape
// ESC % G, else in the local 8-bit code page. Lengths of 32768 bytes and
// more use the IIM extended form (0x8004 and a 32-bit length).
#include "fileformats/tags/TagsFileStruct.h"

#include "fileformats/tags/TagTables.h"
#include "platform/CodePage.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QTime>

#include <zlib.h>

#include <cstdlib>
#include <unordered_map>

namespace Orvik::Document::FileFormat {

namespace {

// One row of the table that serves both directions: reading finds it by id, writing by name.
struct DatasetName {
    std::uint32_t id;
    const char* name;
};

// Packs record and dataset number into one key: 2:25 becomes 2 * 65536 + 25 = 131097. writeIptc
// takes it apart again by division and remainder.
constexpr std::uint32_t ds(std::uint32_t record, std::uint32_t dataset)
{
    return record * 65536 + dataset;
}

// Names have to be unique, since the map for writing keeps only the first row of a name. Dataset
// numbers have to stay below 256, as the file stores them in one byte.
constexpr DatasetName kDatasets[] = {
    {ds(1, 0), "ModelVersion"},
    {ds(1, 5), "Destination"},
    {ds(1, 20), "FileFormat"},
    {ds(1, 22), "FileFormatVersion"},
    {ds(1, 30), "ServiceIdentifier"},
    {ds(1, 40), "EnvelopeNumber"},
    {ds(1, 50), "ProductID"},
    {ds(1, 60), "EnvelopePriority"},
    {ds(1, 70), "DateSent"},
    {ds(1, 80), "TimeSent"},
    {ds(1, 90), "CodeCharacterSet"},
    {ds(1, 100), "UNO"},
    {ds(1, 120), "ARMIdentifier"},
    {ds(1, 122), "ARMVersion"},
    {ds(2, 0), "RecordVersion"},
    {ds(2, 3), "ObjectTypeReference"},
    {ds(2, 4), "ObjectAttributeReference"},
    {ds(2, 5), "ObjectName"},
    {ds(2, 7), "EditStatus"},
    {ds(2, 8), "EditorialUpdate"},
    {ds(2, 10), "Urgency"},
    {ds(2, 12), "SubjectReference"},
    {ds(2, 15), "Category"},
    {ds(2, 20), "SupplementalCategory"},
    {ds(2, 22), "FixtureIdentifier"},
    {ds(2, 25), "Keywords"},
    {ds(2, 26), "ContentLocationCode"},
    {ds(2, 27), "ContentLocationName"},
    {ds(2, 30), "ReleaseDate"},
    {ds(2, 35), "ReleaseTime"},
    {ds(2, 37), "ExpirationDate"},
    {ds(2, 38), "ExpirationTime"},
    {ds(2, 40), "SpecialInstructions"},
    {ds(2, 42), "ActionAdvised"},
    {ds(2, 55), "DateCreated"},
    {ds(2, 60), "TimeCreated"},
    {ds(2, 62), "DigitalCreationDate"},
    {ds(2, 63), "DigitalCreationTime"},
    {ds(2, 65), "OriginatingProgram"},
    {ds(2, 70), "ProgramVersion"},
    {ds(2, 75), "ObjectCycle"},
    {ds(2, 80), "Creator"},
    {ds(2, 85), "Creator's jobtitle"},
    {ds(2, 90), "City"},
    {ds(2, 92), "SubLocation"},
    {ds(2, 95), "Province-State"},
    {ds(2, 100), "Country code"},
    {ds(2, 101), "Country"},
    {ds(2, 103), "OriginalTransmissionReference"},
    {ds(2, 105), "Headline"},
    {ds(2, 110), "Credit"},
    {ds(2, 115), "Source"},
    {ds(2, 116), "CopyrightNotice"},
    {ds(2, 118), "Contact"},
    {ds(2, 120), "Caption"},
    {ds(2, 122), "Writer"},
    {ds(2, 125), "RasterizedCaption"},
    {ds(2, 130), "ImageType"},
    {ds(2, 131), "ImageOrientation"},
    {ds(2, 135), "LanguageIdentifier"},
    {ds(2, 150), "AudioType"},
    {ds(2, 151), "AudioSamplingRate"},
    {ds(2, 152), "AudioSamplingResolution"},
    {ds(2, 153), "AudioDuration"},
    {ds(2, 154), "AudioOutcue"},
    {ds(2, 200), "ObjDataPreviewFileFormat"},
    {ds(2, 201), "ObjDataPreviewFileFormatVer"},
    {ds(2, 202), "ObjDataPreviewData"},
};

const QByteArray kUtf8Escape("\x1b%G", 3);

// These four ids and the four in isTime form pairs, joined by dateOfTime; a new date or time
// dataset has to be added in all the places concerned.
bool isDate(std::uint32_t id)
{
    return id == ds(2, 30) || id == ds(2, 37) || id == ds(2, 55) || id == ds(2, 62);
}

bool isTime(std::uint32_t id)
{
    return id == ds(2, 35) || id == ds(2, 38) || id == ds(2, 60) || id == ds(2, 63);
}

// The date dataset a time dataset belongs to.
std::uint32_t dateOfTime(std::uint32_t id)
{
    // Ids that are not tested for fall into the last branch, so only ids accepted by isTime may be
    // passed.
    return id == ds(2, 35) ? ds(2, 30) : id == ds(2, 38) ? ds(2, 37) : id == ds(2, 60) ? ds(2, 55) : ds(2, 62);
}

// "HHmmss+hhmm": a time in UTC, or without a zone, is a QTime; one in
// another zone keeps its offset as a QDateTime (on 1970-01-01 until its
// date dataset gives the day), so that it is written back as it was.
QVariant timeValue(const QString& text)
{
    const QTime time = QTime::fromString(text.left(6), QStringLiteral("HHmmss"));
    int offset = 0;
    // The zone needs a sign at index 6 and four digits after it. A shorter or malformed zone
    // leaves the offset at 0, so the time is kept as one without a zone.
    if (text.size() >= 11 && (text[6] == '+' || text[6] == '-')) {
        bool hoursOk = false, minutesOk = false;
        const int hours = text.mid(7, 2).toInt(&hoursOk), minutes = text.mid(9, 2).toInt(&minutesOk);
        // In seconds, as QDateTime expects: "143000+0200" gives 60 * 120 = 7200 and "143000-0530"
        // gives -60 * 330 = -19800.
        if (hoursOk && minutesOk && hours < 24 && minutes < 60)
            offset = (text[6] == '-' ? -60 : 60) * (hours * 60 + minutes);
    }
    // Text that is no time comes back as an invalid QTime, whatever zone follows it.
    if (offset == 0 || !time.isValid())
        return time;
    return QDateTime(QDate(1970, 1, 1), time, Qt::OffsetFromUTC, offset);
}

// The reverse of timeValue, with offset in seconds: -19800 is 330 minutes and gives "-0530", 0
// gives "+0000". An invalid time gives empty bytes, which are written as a dataset of length 0.
QByteArray timeText(const QTime& time, int offset)
{
    if (!time.isValid())
        return QByteArray();
    const int minutes = std::abs(offset) / 60;
    return Platform::toAnsiCodePage(time.toString(QStringLiteral("HHmmss")) + (offset < 0 ? '-' : '+') +
                                    QStringLiteral("%1%2")
                                        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                                        .arg(minutes % 60, 2, 10, QLatin1Char('0')));
}

std::uint32_t crcOf(const QByteArray& name)
{
    return std::uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(name.constData()), uInt(name.size())));
}

// CRC-32 of each writable name to its row.
const std::unordered_map<std::uint32_t, const DatasetName*>& writableNames()
{
    // Built once, on the first call. 1:90 is left out because writeIptc writes that dataset
    // itself, ahead of all texts.
    static const std::unordered_map<std::uint32_t, const DatasetName*> map = [] {
        std::unordered_map<std::uint32_t, const DatasetName*> m;
        for (const DatasetName& row : kDatasets)
            if (row.id != ds(1, 90))
                m.emplace(crcOf(QByteArray(row.name)), &row);
        return m;
    }();
    return map;
}

QByteArray encodeText(const QString& text, bool utf8)
{
    return utf8 ? text.toUtf8() : Platform::toAnsiCodePage(text);
}

void writeDataset(BaseReadWrite& out, std::uint16_t marker, std::uint8_t dataset, const QByteArray& data)
{
    out.writeU16(marker);
    out.writeU8(dataset);
    // The top bit of the length word marks the extended form, so 32767 is the longest plain
    // length. 40000 bytes are written as 0x8004 followed by 0x00009C40.
    if (data.size() < 0x8000) {
        out.writeU16(std::uint16_t(data.size()));
    } else {
        // Extended form: the length word names a 4-byte length field.
        out.writeU16(0x8004);
        out.writeU32(std::uint32_t(data.size()));
    }
    out.writeBytes(data.constData(), data.size());
}

} // namespace

// Adds the datasets of block to the "IPTC" child of root, creating it if needed, so a second block
// extends the first. Datasets of the same id gather as values of one node. False means a malformed
// block or a failed read; what was read before stays in the container.
bool TagsFileStruct::readIptc(const ContainerNode::ptr_t& root, const QByteArray& block)
{
    ContainerNode::ptr_t iptc;
    for (const ContainerNode::ptr_t& child : root->children())
        if (child->name() == "IPTC") {
            iptc = child;
            break;
        }
    if (!iptc) {
        iptc = makeContainerNode(QByteArrayLiteral("IPTC"));
        root->setChild(iptc);
    }
    // QBuffer wants a pointer to a non-const array; this copy shares its bytes with block.
    QByteArray bytes = block;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    BaseReadWrite in(&buffer, kByteOrderMM);
    // Nodes by Id: a block of many datasets reads in linear time.
    std::unordered_map<std::uint32_t, DataNode::ptr_t> byId;
    for (const DataNode::ptr_t& node : iptc->dataNodes())
        byId.emplace(node->attribute("Id").toUInt(), node);
    qint64 left = block.size();
    bool utf8 = false;
    try {
        // Five bytes are the smallest dataset: two of marker and record, one of number, two of
        // length. A shorter rest is ignored. left has to follow every read, as it bounds the
        // lengths below.
        while (left >= 5) {
            const std::uint16_t word = in.readU16();
            const std::uint8_t dataset = in.readU8();
            qint64 length = in.readU16();
            left -= 5;
            // The low 15 bits then count the bytes of the real length, which follow: 0x8004 means
            // four. Allowing one to four bytes keeps the result within 32 bits; a count of 0 or
            // one beyond the block ends the reading.
            if (length & 0x8000) {
                const int fieldBytes = int(length & 0x7FFF);
                if (fieldBytes == 0 || fieldBytes > 4 || fieldBytes > left)
                    return false;
                length = 0;
                for (int i = 0; i < fieldBytes; ++i)
                    length = (length << 8) | in.readU8();
                left -= fieldBytes;
            }
            // A dataset that claims more than the block holds is cut to what is left, which also
            // makes it the last one.
            const qint64 n = std::min(length, left);
            // Datasets of other records, and words that do not start with 0x1C, are stepped over
            // by their length.
            if (word == 0x1C01 || word == 0x1C02) {
                const std::uint32_t record = word & 0xFF;
                const std::uint32_t id = ds(record, dataset);
                // The lookup creates an empty slot for a new id, filled at once below. The
                // reference stays valid through the step because nothing else is inserted into the
                // map meanwhile.
                DataNode::ptr_t& node = byId[id];
                const bool fresh = !node;
                if (fresh) {
                    node = makeDataNode();
                    node->setAttribute("Id", id);
                }
                if (dataset == 0) {
                    // The version number is the dataset's first two bytes; a
                    // shorter dataset holds none (reading on would take the
                    // next dataset's bytes).
                    if (n >= 2)
                        node->append(std::int32_t(in.readU16()));
                    // Steps over the rest, so that the stream moves on by exactly n bytes, as left
                    // does below.
                    in.skip(n >= 2 ? n - 2 : n);
                } else {
                    const QByteArray data = in.readByteArray(n);
                    if (data.size() != n)
                        return false;
                    // Of record 1 only the character set keeps its value; its other datasets
                    // become nodes with a name but no data.
                    if (record == 1) {
                        if (dataset == 90) {
                            node->append(data);
                            // Switches the decoding for the texts that follow, not for those
                            // already read, and nothing in the block switches it back.
                            if (data == kUtf8Escape)
                                utf8 = true;
                        }
                    } else {
                        // Text ends at the first zero byte, so padding after it is dropped.
                        const int nul = data.indexOf('\0');
                        const QByteArray text = nul < 0 ? data : data.left(nul);
                        node->append(utf8 ? QString::fromUtf8(text) : Platform::fromAnsiCodePage(text));
                    }
                }
                nameIptcDataset(node);
                // Added once named: the container indexes its nodes by name.
                if (fresh)
                    iptc->addData(node);
            } else {
                in.skip(n);
            }
            left -= n;
        }
    } catch (...) {
        return false;
    }
    // Runs after the whole block because a date may come later than its time. Only times with a
    // zone offset are QDateTime and need a day; a time without one stays a QTime, and one without
    // a valid date stays on 1970-01-01.
    for (const auto& [id, node] : byId) {
        if (!isTime(id) || node->valueAt(0).userType() != QMetaType::QDateTime)
            continue;
        const auto date = byId.find(dateOfTime(id));
        if (date == byId.end() || !date->second->valueAt(0).toDate().isValid())
            continue;
        const QDateTime when = node->valueAt(0).toDateTime();
        // The time of day and the offset are carried over unchanged; only the day is replaced.
        node->setValue(QDateTime(date->second->valueAt(0).toDate(), when.time(), Qt::OffsetFromUTC,
                                 when.offsetFromUtc()));
    }
    return true;
}

// Sets the name from the table, or a made-up one for an unknown id, and gives date and time nodes
// their typed value. The node needs its "Id" attribute and, for dates and times, its text
// beforehand.
void TagsFileStruct::nameIptcDataset(const DataNode::ptr_t& node)
{
    const std::uint32_t id = node->attribute("Id").toUInt();
    const char* name = nullptr;
    for (const DatasetName& row : kDatasets)
        if (row.id == id) {
            name = row.name;
            break;
        }
    node->setName(name ? QByteArray(name) : unknownTagName(id));
    if (isDate(id)) {
        node->setAttribute("Length", std::uint32_t(1));
        // "20240131" becomes 31 January 2024; text of another form gives an invalid date.
        node->setValue(QDate::fromString(node->valueAt(0).toString(), QStringLiteral("yyyyMMdd")));
    } else if (isTime(id)) {
        node->setAttribute("Length", std::uint32_t(1));
        node->setValue(timeValue(node->valueAt(0).toString()));
    }
}

bool TagsFileStruct::iptcDatasetId(const QByteArray& name, std::uint32_t& id)
{
    const auto& names = writableNames();
    const auto it = names.find(crcOf(name));
    // Different names can share a CRC, so the name itself is compared before the row is accepted.
    if (it == names.end() || name != it->second->name)
        return false;
    id = it->second->id;
    return true;
}

// Writes the datasets in the order of the section's entries, with the character set first. The
// result is empty without metadata, without an "IPTC" section or when it has no entries; names the
// table does not know are left out.
QByteArray TagsFileStruct::writeIptc(const MetaData::ptr_t& metadata)
{
    QByteArray result;
    if (!metadata)
        return result;
    const MetaDataSection::ptr_t& section = metadata->GetSection("IPTC");
    if (!section || section->Entries().empty())
        return result;
    QBuffer buffer(&result);
    buffer.open(QIODevice::WriteOnly);
    BaseReadWrite out(&buffer, kByteOrderMM);
    bool utf8 = false;
    // Has to precede all texts, since a reader applies it only to what follows. A character set
    // other than the UTF-8 escape is not written, and the texts then go out in the local code
    // page.
    if (section->HasValue("CodeCharacterSet") && section->GetValue("CodeCharacterSet").toByteArray() == kUtf8Escape) {
        writeDataset(out, 0x1C01, 90, kUtf8Escape);
        utf8 = true;
    }
    for (const MetaDataSection::Entry& entry : section->Entries()) {
        std::uint32_t id = 0;
        if (!iptcDatasetId(entry.first, id))
            continue;
        // Id 131097 (2:25) gives marker 0x1C02 and dataset 25. 65536 is a multiple of 256, so the
        // record does not disturb the remainder.
        const std::uint16_t marker = std::uint16_t(0x1C00 + id / 65536);
        const std::uint8_t dataset = std::uint8_t(id % 256);
        const QVariant& value = entry.second;
        const char* type = value.typeName();
        // A list of texts (as editors keep keywords) is repeated datasets too,
        // not one empty one.
        if (type && (qstrcmp(type, "QVariantList") == 0 || qstrcmp(type, "QStringList") == 0)) {
            // Repeated version numbers stay numbers: as text they would
            // read back as other numbers.
            for (const QVariant& element : value.toList()) {
                // Only dataset 0 holds a binary number, as readIptc expects it; an int in the list
                // of another dataset is written as its decimal text.
                if (dataset == 0 && qstrcmp(element.typeName(), "int") == 0) {
                    out.writeU16(marker);
                    out.writeU8(dataset);
                    out.writeU16(2);
                    out.writeU16(std::uint16_t(element.toInt()));
                } else {
                    writeDataset(out, marker, dataset, encodeText(element.toString(), utf8));
                }
            }
        } else if (type && qstrcmp(type, "int") == 0) {
            out.writeU16(marker);
            out.writeU8(dataset);
            out.writeU16(2);
            // Two bytes, so only the low 16 bits of the value are kept.
            out.writeU16(std::uint16_t(value.toInt()));
        } else if (type && qstrcmp(type, "QDate") == 0) {
            writeDataset(out, marker, dataset,
                         Platform::toAnsiCodePage(value.toDate().toString(QStringLiteral("yyyyMMdd"))));
        } else if (type && qstrcmp(type, "QTime") == 0) {
            // A QTime carries no zone and is written with "+0000", which timeValue reads back as a
            // plain QTime.
            writeDataset(out, marker, dataset, timeText(value.toTime(), 0));
        } else if (type && qstrcmp(type, "QDateTime") == 0 && (isTime(id) || isDate(id))) {
            // A time dataset takes the time and its offset, a date dataset only the day, so the
            // day of a time has to come from its own date entry.
            const QDateTime when = value.toDateTime();
            writeDataset(out, marker, dataset,
                         isTime(id) ? timeText(when.time(), when.offsetFromUtc())
                                    : Platform::toAnsiCodePage(when.date().toString(QStringLiteral("yyyyMMdd"))));
        } else {
            // Everything else goes out as text, including a QDateTime under a name that is neither
            // date nor time. A value that has no text form gives a dataset of length 0.
            writeDataset(out, marker, dataset, encodeText(value.toString(), utf8));
        }
    }
    buffer.close();
    return result;
}

} // namespace Orvik::Document::FileFormat
