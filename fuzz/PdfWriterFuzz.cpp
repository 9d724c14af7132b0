// The PDF writer on fuzzed metadata texts, dates, resolutions and small
// planes: every save succeeds, every cross-reference entry points at its
// "N 0 obj" line, every stream's length matches its data, and the page's
// numbers have no exponent.

#include "FuzzSupport.h"

#include "fileformats/options/FileSaveOptions.h"
#include "fileformats/pdf/FileFormatPDF.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <QBuffer>
#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

#include <cstring>
#include <map>
#include <vector>

namespace {

using namespace Orvik::Document;
using namespace Orvik::Document::FileFormat;
using Orvik::DataStorage::ChannelSet;
using Orvik::DataStorage::PixelFormat;
using Orvik::DataStorage::PixelPlane;

// Hands out the input from front to back. A read past the end yields zeros instead of failing, so
// even an empty input gives a complete set of parameters.
struct Input {
    const std::uint8_t* p;
    std::size_t left;
    std::uint8_t byte() { return left ? (--left, *p++) : 0; }
    template <class T> T value()
    {
        T v{};
        // With fewer bytes left than T needs, the missing ones stay zero: 3 bytes for a double
        // fill its first 3. Any bit pattern passes, NaN and infinity included.
        const std::size_t n = std::min(sizeof v, left);
        std::memcpy(&v, p, n);
        p += n;
        left -= n;
        return v;
    }
    // Bytes up to the next 0 (or the end) as UTF-8 text.
    QString text()
    {
        const std::uint8_t* end = static_cast<const std::uint8_t*>(std::memchr(p, 0, left));
        const std::size_t n = end ? std::size_t(end - p) : left;
        const QString s = QString::fromUtf8(reinterpret_cast<const char*>(p), int(n));
        p += n;
        left -= n;
        byte();
        return s;
    }
};

// Gives -1 when no digit stands at the position, so a sign check at the caller covers a missing
// number too.
qint64 integerAt(const QByteArray& file, int at)
{
    int end = at;
    while (end < file.size() && file[end] >= '0' && file[end] <= '9')
        ++end;
    return end > at ? file.mid(at, end - at).toLongLong() : -1;
}

// Follows the file from its end: startxref gives the table, the table gives the objects, and the
// objects' starts bound the search for streams. Offsets count from the first byte, so it needs the
// whole file.
void checkFile(const QByteArray& file)
{
    using OrvikFuzz::check;
    check(file.startsWith("%PDF-1.7\n") && file.endsWith("\n%%EOF\n"), "header or end missing");
    const int startxref = file.lastIndexOf("startxref\n");
    check(startxref > 0, "no startxref");
    const qint64 xref = integerAt(file, startxref + 10);
    check(xref > 0 && file.mid(int(xref), 5) == "xref\n", "startxref does not point at the table");
    // The table: subsections of 20-byte entries.
    std::map<qint64, qint64> offsets;
    int at = int(xref) + 5;
    while (file.mid(at, 7) != "trailer") {
        // A subsection line such as "3 4" announces objects 3 to 6, whose four entries fill the
        // next 80 bytes.
        const qint64 first = integerAt(file, at);
        const int space = file.indexOf(' ', at);
        const qint64 count = integerAt(file, space + 1);
        check(first >= 0 && count > 0, "bad subsection line");
        at = file.indexOf('\n', at) + 1;
        for (qint64 i = 0; i < count; ++i, at += 20) {
            const QByteArray entry = file.mid(at, 20);
            check(entry.size() == 20 && entry.endsWith(" \n"), "bad entry");
            if (first + i != 0)
                offsets[first + i] = entry.left(10).toLongLong();
        }
    }
    // Object 0 is not in the map, hence the + 1: objects 1 to 6 give /Size 7.
    check(file.contains("/Size " + QByteArray::number(qint64(offsets.size()) + 1) + "\n"), "trailer size");
    std::vector<qint64> starts;
    for (const auto& [n, offset] : offsets) {
        check(file.mid(int(offset)).startsWith(QByteArray::number(n) + " 0 obj\n"),
              "entry misses its object");
        starts.push_back(offset);
    }
    // Objects may lie in the file in another order than their numbers; sorted, each start bounds
    // the object before it.
    std::sort(starts.begin(), starts.end());
    int streams = 0;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const int begin = int(starts[i]);
        const int limit = i + 1 < starts.size() ? int(starts[i + 1]) : int(xref);
        const int head = file.indexOf(">>\nstream\n", begin);
        // The search is not bounded by the object, so a hit at or after limit belongs to a later
        // object and this one has no stream.
        if (head < 0 || head >= limit)
            continue;
        const QByteArray dict = file.mid(begin, head - begin);
        const int lengthAt = dict.indexOf("/Length ");
        check(lengthAt > 0, "stream without length");
        qint64 length = integerAt(dict, lengthAt + 8);
        const int afterNumber = dict.indexOf('\n', lengthAt);
        // The number may be the length itself or name an object that holds it. For "/Length 7 0 R"
        // the 7 read above is an object number, and the length stands on the line after "7 0 obj".
        if (dict.mid(lengthAt, afterNumber - lengthAt).endsWith(" 0 R")) {
            const auto it = offsets.find(length);
            check(it != offsets.end(), "length object missing");
            const int valueAt = file.indexOf('\n', int(it->second)) + 1;
            length = integerAt(file, valueAt);
        }
        // Skips the 10 characters of the marker. The end marker must start exactly length bytes
        // on, so a length off by one either way fails.
        const int data = head + 10;
        check(length >= 0 && file.mid(int(data + length), 18) == "\nendstream\nendobj\n",
              "stream length mismatch");
        ++streams;
    }
    // Without this count, a stream the search above did not recognise would go unchecked.
    check(streams == 2, "the contents and the image stream were not both found");
    static const QRegularExpression plainNumber(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    const int unit = file.indexOf("/UserUnit ");
    if (unit > 0) {
        const QByteArray value = file.mid(unit + 10, file.indexOf('\n', unit) - unit - 10);
        check(plainNumber.match(QString::fromLatin1(value)).hasMatch(), "UserUnit not a plain number");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = (OrvikFuzz::quietQtMessages(), true);
    (void)quiet;
    Input in{data, size};
    // One byte sets both: 0x81 is 129, and 129 % 5 picks set 4, while its top bit picks type -2.
    const std::uint8_t shape = in.byte();
    const ChannelSet sets[] = {0x2, 0x2002, 0x1C, 0x201C, 0x1E0};
    const ChannelSet set = sets[shape % 5];
    const int type = (shape & 0x80) ? -2 : -1;
    const int width = 1 + in.byte() % 16, height = 1 + in.byte() % 80;
    MetaData::ptr_t metadata(new MetaData);
    MetaDataSection* std = metadata.detach()->SectionForEdit("/STD").detach();
    const std::uint8_t present = in.byte();
    if (present & 1)
        std->SetValue("XResolution", in.value<double>());
    if (present & 2)
        std->SetValue("ResolutionUnit", unsigned(in.byte()));
    // The remainder keeps its sign, so the date falls within 2^50 ms, some 35,000 years, on either
    // side of 1970.
    if (present & 4)
        std->SetValue("CreationDate",
                      QDateTime::fromMSecsSinceEpoch(in.value<qint64>() % (qint64(1) << 50), Qt::UTC));
    const char* keys[] = {"Title", "Author", "Creator", "Keywords"};
    for (int k = 0; k < 4; ++k)
        if (present & (8 << k))
            std->SetValue(keys[k], in.text());
    if (present & 0x80)
        std->SetValue("Keywords", QStringList{in.text(), in.text()});

    PixelPlane plane(set, type, {width, height});
    const PixelFormat format(set, type);
    std::vector<std::uint8_t> samples(std::size_t(width * height * format.pixelSize()));
    // Samples repeat the whole input from its first byte, parameters included, not from the
    // cursor. Bytes left imply that size is not 0, so the remainder is defined; with none left a
    // fixed pattern serves.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = in.left ? data[i % size] : std::uint8_t(i * 7);
    Orvik::DataStorage::tSetData(plane, plane.rect(), samples.data(), unsigned(width * format.pixelSize()),
                                 format);

    FileFormatPDF pdf;
    SaveOptionsRef options = pdf.CreateSaveOptions(2, type, plane.size(), 0, 0, QString());
    FileSaveOptionsBase* request = options.data();
    request->m_Plane = plane;
    request->m_MetaData = metadata;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    request->m_pDevice = &out;
    OrvikFuzz::check(pdf.Save(request, nullptr), "a save failed");
    checkFile(out.data());
    return 0;
}
