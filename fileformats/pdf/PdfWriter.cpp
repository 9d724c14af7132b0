/*
 * Writes a PDF file front to back on a device while noting the offset of each object for the
 * cross-reference table. Page, contents, image and length objects gather in m_Pending under
 * numbers handed out in advance, and go out in number order when the page ends or the writer
 * closes. The catalog is written first as object 1, and the page root as object 2 near the end,
 * when its page list is complete. A failed write sets m_Failed, and put then refuses further
 * output.
 */
#include "fileformats/pdf/PdfWriter.h"

#include "fileformats/FileFormatError.h"
#include "fileformats/pdf/FlateEncode.h"
#include "storage/PixelFormat.h"
#include "storage/PixelTransfer.h"
#include "storage/ProgressData.h"
#include "storage/Tile.h"

#include <QDateTime>
#include <QIODevice>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace Orvik::Document::FileFormat::PDF {

using DataStorage::ChannelSet;
using DataStorage::PixelFormat;
using DataStorage::PixelPlane;

namespace {

// As bit masks, gray is bit 1, RGB bits 2 to 4 and CMYK bits 5 to 8; the wide mask takes bits 1 to
// 12 and leaves bit 0 out, so a channel there does not stop a plane from matching.
constexpr ChannelSet kColorChannels(0x1FFEu);
constexpr ChannelSet kGray(0x2u);
constexpr ChannelSet kRgb(0x1Cu);
constexpr ChannelSet kCmyk(0x1E0u);
// Rows fetched at once stay below this many bytes (whole tile rows when they fit).
constexpr std::size_t kBatchBytes = std::size_t(32) << 20;

const char* colorSpaceOf(ChannelSet colors)
{
    if (colors == kGray)
        return "DeviceGray";
    if (colors == kRgb)
        return "DeviceRGB";
    if (colors == kCmyk)
        return "DeviceCMYK";
    return nullptr;
}

int bitsOf(int type)
{
    return type == DataStorage::kTypeUInt8 ? 8 : type == DataStorage::kTypeUInt16 ? 16 : 0;
}

// What the file can hold of plane: its colour channels and their bits, or
// "Write error!" for a plane the format would have converted first.
ChannelSet writableColors(const PixelPlane& plane, int* bits)
{
    const ChannelSet colors = plane.getChannels(kColorChannels);
    *bits = bitsOf(plane.getColorType());
    if (!colorSpaceOf(colors) || *bits == 0 || plane.width() <= 0 || plane.height() <= 0)
        throwFileFormatError("Write error!");
    return colors;
}

QByteArray number(qint64 value)
{
    return QByteArray::number(value);
}

// Literal-string bytes: the delimiters and the backslash escaped, and the
// line ends too, since a reader turns a bare CR or CR LF into LF.
void appendLiteral(QByteArray& out, const char* bytes, int size)
{
    for (int i = 0; i < size; ++i) {
        const char c = bytes[i];
        switch (c) {
        case '(':
        case ')':
        case '\\':
            out += '\\';
            out += c;
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            out += c;
        }
    }
}

QString metaText(const QVariant& value)
{
    if (value.userType() == QMetaType::QStringList || value.userType() == QMetaType::QVariantList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

bool isWhole(double value)
{
    // Below 9e15 a double holds whole numbers exactly, so the casts to qint64 in the callers lose
    // nothing.
    return std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 9e15;
}

// A page length cut to the six digits a real is written with, rounding down:
// a page a hair larger than the image gains a pixel row when rendered at the
// image's resolution. Whole lengths stay exact.
double cutToSixDigits(double value)
{
    if (isWhole(value) || !(value > 0))
        return value;
    // Scales the value to six digits before the point: 612.3456789 becomes 612345.6789 and is cut
    // to 612.345. A product within 1e-6 of a whole number is taken as that number, so
    // floating-point noise just below it does not cost a digit.
    const double scale = std::pow(10.0, 5 - std::floor(std::log10(value)));
    const double q = value * scale, nearest = std::round(q);
    return (std::fabs(q - nearest) < 1e-6 ? nearest : std::floor(q)) / scale;
}

QByteArray pageLength(double value)
{
    value = cutToSixDigits(value);
    return isWhole(value) ? QByteArray::number(qint64(value)) : formatReal(value);
}

// Uses the same cut as pageLength, so the page box and the drawing matrix round alike.
Object pageLengthObject(double value)
{
    value = cutToSixDigits(value);
    return isWhole(value) ? Object(std::int64_t(value)) : Object(value);
}

// The zone of a date that knows it ("Z", "+01'00"); readers take a date
// without one as UTC, so a local time of unknown zone stays without.
QByteArray zoneOf(const QDateTime& date)
{
    if (date.timeSpec() == Qt::UTC)
        return "Z";
    if (date.timeSpec() != Qt::OffsetFromUTC && date.timeSpec() != Qt::TimeZone)
        return QByteArray();
    const int offset = date.offsetFromUtc();
    if (offset == 0)
        return "Z";
    // An offset of -12600 seconds is 210 minutes and gives "-03'30".
    const int minutes = std::abs(offset) / 60;
    char text[16];
    std::snprintf(text, sizeof text, "%c%02d'%02d", offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
    return text;
}

} // namespace

// PDF reals have no exponent form, so the six digits and the exponent from snprintf are laid out
// again by hand. 0.0012345 gives the digits 123450 and exponent -3, hence "0.00123450", trimmed to
// "0.0012345"; 1234567 becomes "1234570". A value that is not finite gives "0".
QByteArray formatReal(double value)
{
    if (!std::isfinite(value))
        return "0";
    char text[64];
    std::snprintf(text, sizeof text, "%.5e", value);
    const char* p = text;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    QByteArray digits;
    // Picks out digits alone, which also drops the decimal separator, whatever the C locale makes
    // it.
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    if (digits.count('0') == digits.size())
        return "0";
    const int point = exponent + 1; // digits before the decimal point
    QByteArray out;
    if (point <= 0)
        out = "0." + QByteArray(-point, '0') + digits;
    else if (point >= digits.size())
        out = digits + QByteArray(point - digits.size(), '0');
    else
        out = digits.left(point) + '.' + digits.mid(point);
    if (out.contains('.')) {
        while (out.endsWith('0'))
            out.chop(1);
        if (out.endsWith('.'))
            out.chop(1);
    }
    return negative ? '-' + out : out;
}

// Returns the compressed byte count, measured from the device's position before and after, which
// writeStream uses as the stream's length.
qint64 writeImageSamples(QIODevice* device, const PixelPlane& plane, DataStorage::ProgressData* progress)
{
    const qint64 start = device->pos();
    int bits = 0;
    const ChannelSet colors = writableColors(plane, &bits);
    const int type = bits == 16 ? DataStorage::kTypeUInt16 : DataStorage::kTypeUInt8;
    const PixelFormat format(colors, type);
    const std::size_t rowSize = std::size_t(plane.width()) * std::size_t(format.pixelSize());
    if (rowSize > std::numeric_limits<unsigned>::max() ||
        rowSize > std::size_t(std::numeric_limits<qint64>::max()))
        throwFileFormatError("Write error!");
    // Whole tile rows at a time while they fit the batch; otherwise fewer rows.
    int batchRows = DataStorage::kTileSize;
    // Rows of 1 MiB end up in batches of at most 32; a single row above the limit still goes out
    // alone.
    while (batchRows > 1 && rowSize * std::size_t(batchRows) > kBatchBytes)
        batchRows /= 2;
    std::vector<unsigned char> buffer(rowSize * std::size_t(batchRows));
    Filters::FlateEncode filter(device);
    for (int y = 0; y < plane.height(); y += batchRows) {
        const int rows = std::min(batchRows, plane.height() - y);
        DataStorage::tGetData(plane, IRect{0, y, plane.width(), y + rows}, buffer.data(), unsigned(rowSize),
                              format);
        const std::size_t size = rowSize * std::size_t(rows);
        if (bits == 16) {
            // PDF stores 16-bit samples high byte first, so 0x1234, held as 34 12 on a
            // little-endian host, is swapped to 12 34.
            auto* samples = reinterpret_cast<std::uint16_t*>(buffer.data());
            for (std::size_t i = 0, n = size / 2; i < n; ++i)
                samples[i] = std::uint16_t((samples[i] << 8) | (samples[i] >> 8));
        }
        if (filter.write(reinterpret_cast<const char*>(buffer.data()), qint64(size)) != qint64(size))
            throwFileFormatError("Write error!");
        stepOrThrowIfCanceled(progress);
    }
    // zlib holds output back until the stream ends, so the position is final only after this call.
    filter.finish();
    return device->pos() - start;
}

Writer::Writer(QIODevice* device) : m_pDevice(device)
{
    DictionaryMap root;
    root["Type"] = makeName("Pages");
    root["Count"] = Object(std::int32_t(0));
    root["Kids"] = makeArray({});
    m_PageRoot = makeDictionary(root);
    DictionaryMap catalog;
    catalog["Type"] = makeName("Catalog");
    catalog["Pages"] = makeReference(2, &m_PageRoot);
    m_Catalog = makeDictionary(catalog);
    m_Info = makeDictionary({});
    // Stands for object 0, the head of the free list, which the cross-reference table has to start
    // with.
    m_Offsets[0] = 0;
    static const char header[] = "%PDF-1.7\n%\xD3\xB6\xCF\xB2\xF6\n";
    put(header, sizeof header - 1);
    recordOffset(1);
    writeIndirectObject(1, m_Catalog);
}

Writer::~Writer()
{
    try {
        close();
    } catch (...) {
        // The caller that wants to know calls close itself.
    }
}

void Writer::close()
{
    // After a failure the file cannot be completed, so no trailer is written and the caller gets
    // the error again.
    if (m_Failed)
        throwFileFormatError("Write error!");
    if (m_Page) {
        m_Page.reset();
        flushPendingObjects();
    }
    finish();
}

void Writer::put(const char* bytes, qint64 size)
{
    if (m_Failed || m_pDevice->write(bytes, size) != size) {
        m_Failed = true;
        throwFileFormatError("Write error!");
    }
}

// Has to run directly before the object is written, as it takes the device's current position as
// the object's start.
void Writer::recordOffset(std::int32_t number)
{
    const qint64 at = m_pDevice->pos();
    if (at < 0 || at > kLargestOffset) {
        m_Failed = true;
        throwFileFormatError("Write error!");
    }
    m_Offsets[number] = at;
}

void Writer::writeIndirectObject(std::int32_t objectNumber, const Object& value)
{
    put(number(objectNumber) + " 0 obj\n");
    writeValue(value);
    put("\nendobj\n", 8);
    m_LastChar = '\n';
}

void Writer::writeValue(const Object& value)
{
    switch (value.kind()) {
    case Object::Boolean:
        put(value.boolean() ? QByteArray("true") : QByteArray("false"));
        break;
    case Object::Integer:
        put(number(value.integer()));
        break;
    case Object::Real:
        put(formatReal(value.real()));
        break;
    case Object::String: {
        const QByteArray& bytes = value.as<StringData>()->bytes;
        QByteArray out("(");
        appendLiteral(out, bytes.constData(), bytes.size());
        out += ')';
        put(out);
        m_LastChar = ')';
        break;
    }
    case Object::TextString: {
        const QString& text = value.as<WStringData>()->text;
        // Text goes out as UTF-16 with the high byte first behind the mark FE FF, so "A" becomes
        // FE FF 00 41. Escaping works on the bytes afterwards, because either half of a unit can
        // equal a delimiter or a line end.
        QByteArray units;
        units.reserve(2 + 2 * text.size());
        units += '\xFE';
        units += '\xFF';
        for (const QChar c : text) {
            units += char(c.unicode() >> 8);
            units += char(c.unicode() & 0xFF);
        }
        QByteArray out("(");
        appendLiteral(out, units.constData(), units.size());
        out += ')';
        put(out);
        m_LastChar = ')';
        break;
    }
    case Object::Name:
        // Nothing is escaped here, so names must hold regular characters only, as "Type" and
        // "Img1" do.
        put('/' + value.as<NameData>()->name);
        break;
    case Object::Array:
        put("[ ", 2);
        for (const Object& item : value.as<ArrayData>()->items) {
            writeValue(item);
            put(" ", 1);
        }
        put("]", 1);
        m_LastChar = ']';
        break;
    case Object::Dictionary:
        // After a finished object m_LastChar is '\n', so the next object's outermost dictionary
        // opens without another line feed.
        writeDictionary(value.as<DictionaryData>()->map, m_LastChar != '\n');
        break;
    case Object::Stream:
        writeStream(*value.as<StreamData>());
        break;
    case Object::Reference:
        put(number(value.as<ReferenceData>()->number) + " 0 R");
        m_LastChar = 'R';
        break;
    default:
        break;
    }
}

void Writer::writeDictionary(const DictionaryMap& map, bool lineFeedFirst)
{
    if (lineFeedFirst)
        put("\n", 1);
    put(QByteArray(3 * m_Depth, ' ') + "<<");
    ++m_Depth;
    for (const auto& [key, value] : map) {
        put('\n' + QByteArray(3 * m_Depth, ' ') + '/' + key + ' ');
        writeValue(value);
    }
    --m_Depth;
    put('\n' + QByteArray(3 * m_Depth, ' ') + ">>");
    m_LastChar = '>';
}

void Writer::writeStream(StreamData& stream)
{
    writeDictionary(stream.map, false);
    put("\nstream\n", 8);
    qint64 count = 0;
    if (const auto* bytes = std::get_if<QByteArray>(&stream.content)) {
        put(*bytes);
        count = bytes->size();
    } else if (const auto* plane = std::get_if<PixelPlane>(&stream.content)) {
        try {
            count = writeImageSamples(m_pDevice, *plane, m_pProgress);
        } catch (...) {
            // Samples go straight to the device and not through put, so a failure must be recorded
            // here; a half-written stream cannot be continued.
            m_Failed = true;
            throw;
        }
    }
    // The compressed length is known only now and goes into the object that the reference points
    // to; a direct number, as page contents have, is left alone.
    if (auto it = stream.map.find("Length"); it != stream.map.end())
        if (const auto* ref = it->second.as<ReferenceData>(); ref && ref->target)
            *ref->target = Object(std::int64_t(count));
    put("\nendstream", 10);
    m_LastChar = 'm';
}

void Writer::flushPendingObjects()
{
    m_LastChar = '\n';
    // Taken out first: an error part-way must not leave them to be written again.
    std::map<std::int32_t, Object> pending;
    // Swapping maps moves no elements, so the addresses held by references to pending objects stay
    // valid.
    pending.swap(m_Pending);
    for (auto& [n, value] : pending) {
        recordOffset(n);
        writeIndirectObject(n, value);
    }
}

void Writer::finish()
{
    // An empty table marks a finished file: a second close, such as the destructor's, writes
    // nothing.
    if (m_Offsets.empty())
        return;
    DictionaryMap trailer;
    if (!m_Info.as<DictionaryData>()->map.empty()) {
        const std::int32_t n = ++m_LastNumber;
        recordOffset(n);
        writeIndirectObject(n, m_Info);
        trailer["Info"] = makeReference(n, &m_Info);
    }
    recordOffset(2);
    writeIndirectObject(2, m_PageRoot);
    trailer["Root"] = makeReference(1, &m_Catalog);
    const qint64 xref = m_pDevice->pos();
    writeXref();
    // Entry 0 is counted too, so objects 0 to 7 give 8, one more than the highest number.
    trailer["Size"] = Object(std::int32_t(m_Offsets.size()));
    put("trailer\n", 8);
    m_Depth = 0;
    writeDictionary(trailer, false);
    put("\nstartxref\n" + number(xref) + "\n%%EOF\n");
    m_Offsets.clear();
}

void Writer::writeXref()
{
    put("xref\n", 5);
    for (auto it = m_Offsets.begin(); it != m_Offsets.end();) {
        auto end = std::next(it);
        std::int32_t last = it->first;
        // Gathers a run of consecutive numbers into one subsection: offsets for 0, 1, 2 and 5 give
        // "0 3" and then "5 1".
        while (end != m_Offsets.end() && end->first == last + 1) {
            last = end->first;
            ++end;
        }
        put(number(it->first) + ' ' + number(qint64(last) - it->first + 1) + '\n');
        for (; it != end; ++it) {
            if (it->first == 0)
                writeXrefEntry(0, 65535, 'f');
            else
                writeXrefEntry(it->second, 0, 'n');
        }
    }
}

void Writer::writeXrefEntry(qint64 offset, int generation, char type)
{
    if (offset < 0 || offset > kLargestOffset) {
        m_Failed = true;
        throwFileFormatError("Write error!");
    }
    char entry[32];
    // Each entry must be exactly 20 bytes, since readers compute positions in the table: ten
    // digits, a space, five digits, a space, the type, a space and a line feed. Offset 16 gives
    // "0000000016 00000 n".
    std::snprintf(entry, sizeof entry, "%010lld %05d %c \n", static_cast<long long>(offset), generation,
                  type);
    put(entry, 20);
}

// Page, image and document information.

void Writer::setInfo(const MetaData::ptr_t& metadata)
{
    if (!metadata)
        return;
    const MetaDataSection::ptr_t& section = metadata->GetSection("/STD");
    if (!section)
        return;
    // Changes the payload m_Info already holds. It has to happen before finish, which writes the
    // dictionary only when it is not empty.
    DictionaryMap& info = m_Info.as<DictionaryData>()->map;
    for (const char* key : {"Title", "Author", "Creator", "Keywords"})
        if (section->HasValue(key))
            info[key] = makeTextString(metaText(section->GetValue(key)));
    if (section->HasValue("CreationDate")) {
        const QDateTime date = section->GetValue("CreationDate").toDateTime();
        if (date.isValid())
            info["CreationDate"] =
                makeString("D:" + date.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + zoneOf(date));
    }
}

// Needs an open page; the entry it looks up is there until flushPendingObjects empties m_Pending.
DictionaryData& Writer::pageDictionary()
{
    return *m_Pending.at(m_Page->pageNumber).as<DictionaryData>();
}

void Writer::beginPage(std::int32_t width, std::int32_t height)
{
    PageState page;
    page.width = width;
    page.height = height;
    page.pageNumber = ++m_LastNumber;
    page.contentsNumber = ++m_LastNumber;
    m_Pending[page.contentsNumber] = makeStream({{"Length", Object(std::int32_t(0))}}, QByteArray());
    DictionaryMap dict;
    dict["Type"] = makeName("Page");
    dict["Parent"] = makeReference(2, &m_PageRoot);
    // The address stays valid while further objects are added, because a std::map does not move
    // its elements.
    dict["Contents"] = makeReference(page.contentsNumber, &m_Pending[page.contentsNumber]);
    dict["Resources"] = makeDictionary({{"XObject", makeDictionary({})}});
    dict["MediaBox"] =
        makeArray({Object(std::int32_t(0)), Object(std::int32_t(0)), Object(width), Object(height)});
    m_Pending[page.pageNumber] = makeDictionary(dict);
    DictionaryMap& root = m_PageRoot.as<DictionaryData>()->map;
    // Reaches the array through its shared payload, so the push changes the page root itself.
    auto& kids = root["Kids"].as<ArrayData>()->items;
    kids.push_back(makeReference(page.pageNumber, &m_Pending[page.pageNumber]));
    root["Count"] = Object(std::int32_t(kids.size()));
    m_Page = page;
}

void Writer::setPageResolution(double resolution)
{
    // The negated comparison refuses NaN as well as zero, negative and very small values, and the
    // page box then stays as it was.
    if (!m_Page || !(resolution > 0.01))
        return;
    // The page is measured in points and the unit stays 1/72 inch: readers
    // that ignore UserUnit would otherwise show the page at the wrong size.
    m_Page->scale = 72.0 / resolution;
    // At 300 dots per inch the scale is 0.24, so 1000 pixels take 240 points.
    DictionaryMap& page = pageDictionary().map;
    page["MediaBox"] = makeArray({Object(std::int32_t(0)), Object(std::int32_t(0)),
                                  pageLengthObject(m_Page->width * m_Page->scale),
                                  pageLengthObject(m_Page->height * m_Page->scale)});
    page["UserUnit"] = Object(1.0);
}

void Writer::placeImage(const PixelPlane& plane, std::int32_t x, std::int32_t y)
{
    if (!m_Page)
        return;
    int bits = 0;
    const ChannelSet colors = writableColors(plane, &bits);
    const std::int32_t w = plane.width(), h = plane.height();
    const QByteArray name = "Img" + number(++m_ImageCounter);
    const double s = m_Page->scale;
    // The matrix stretches the unit square of an image to w by h and moves it into place. PDF
    // counts from the bottom edge while y counts from the top: with a page height of 1000, h 200
    // and y 100, the image's lower edge lies at 700 times the scale.
    const QByteArray drawing =
        "q\n   " + pageLength(w * s) + " 0 0 " + pageLength(h * s) + ' ' + pageLength(x * s) + ' ' +
        pageLength(double(qint64(m_Page->height) - h - y) * s) + " cm\n   /" + name + " Do\nQ";
    StreamData& contents = *m_Pending.at(m_Page->contentsNumber).as<StreamData>();
    QByteArray text = std::holds_alternative<QByteArray>(contents.content)
                          ? std::get<QByteArray>(contents.content)
                          : QByteArray();
    // Further images are drawn after earlier ones on the page, and so cover them where they
    // overlap.
    if (!text.isEmpty())
        text += '\n';
    text += drawing;
    contents.map["Length"] = Object(std::int32_t(text.size()));
    contents.content = text;

    const std::int32_t imageNumber = ++m_LastNumber;
    // The length object needs the higher number: pending objects go out in ascending order, and
    // its value is set while the image's stream is written.
    const std::int32_t lengthNumber = ++m_LastNumber;
    Object& length = m_Pending[lengthNumber];
    length = Object(std::int32_t(0));
    DictionaryMap dict;
    dict["Length"] = makeReference(lengthNumber, &length);
    dict["Type"] = makeName("XObject");
    dict["Subtype"] = makeName("Image");
    dict["Width"] = Object(w);
    dict["Height"] = Object(h);
    dict["ColorSpace"] = makeName(colorSpaceOf(colors));
    dict["BitsPerComponent"] = Object(std::int32_t(bits));
    dict["Filter"] = makeName("FlateDecode");
    m_Pending[imageNumber] = makeStream(dict, plane);
    DictionaryMap& resources = pageDictionary().map["Resources"].as<DictionaryData>()->map;
    resources["XObject"].as<DictionaryData>()->map[name] =
        makeReference(imageNumber, &m_Pending[imageNumber]);
}

void Writer::endPage()
{
    if (!m_Page)
        return;
    // Cleared first, because flushing takes the page's dictionary out of m_Pending, where
    // pageDictionary would look for it.
    m_Page.reset();
    flushPendingObjects();
}

} // namespace Orvik::Document::FileFormat::PDF
