// The object writer and the Flate filter byte for byte: whole files
// against their expected layout, values as a table, the zlib stream and
// the failures of the device underneath.

#include "PdfTestSupport.h"

#include "fileformats/FileFormatError.h"
#include "fileformats/pdf/FlateEncode.h"
#include "fileformats/pdf/PdfWriter.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace PdfTest;
namespace PDF = Orvik::Document::FileFormat::PDF;
using Orvik::Document::FileFormat::Filters::FlateEncode;

// The catalog is object 1 and follows the 16-byte header directly, so the expected layouts put
// object 1 at offset 16 and whatever comes next at 16 plus this size.
const QByteArray kCatalog("1 0 obj\n<<\n   /Pages 2 0 R\n   /Type /Catalog\n>>\nendobj\n");

// A text string's bytes for plain ASCII text: the mark, then each unit high byte first.
QByteArray utf16(const char* ascii)
{
    // "T" becomes FE FF 00 54. Nothing is escaped here, so callers must keep to characters the
    // writer leaves alone, without parentheses, backslashes or line ends.
    QByteArray out("\xFE\xFF");
    for (const char* p = ascii; *p; ++p) {
        out += '\0';
        out += *p;
    }
    return out;
}

QByteArray xrefEntry(qint64 offset)
{
    // An entry is 20 bytes: ten digits, a space, five digits, a space, the letter, a space and the
    // newline. Readers find an entry by multiplying, so the width has to hold; offset 16 gives
    // "0000000016 00000 n ".
    return QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
}

// The table and trailer of objects 0..n-1 at offsets (object 0 excluded).
QByteArray tableAndTrailer(const std::vector<qint64>& offsets, qint64 xref, const QByteArray& infoLine)
{
    // The count is one more than the offsets because object 0, the head of the free list, has its
    // own entry: two offsets give "0 3" and a /Size of 3.
    QByteArray t = "xref\n0 " + QByteArray::number(qint64(offsets.size()) + 1) + "\n0000000000 65535 f \n";
    for (qint64 o : offsets)
        t += xrefEntry(o);
    // infoLine is either empty or a whole indented line with its newline. It goes before /Root
    // because the dictionary's keys come out in alphabetical order.
    t += "trailer\n<<\n" + infoLine + "   /Root 1 0 R\n   /Size " +
         QByteArray::number(qint64(offsets.size()) + 1) + "\n>>\nstartxref\n" + QByteArray::number(xref) +
         "\n%%EOF\n";
    return t;
}

// The writer has its own block because the page tree, table and trailer are written when it is
// destroyed. Reading the buffer inside the block would miss them.
TEST(PdfWriter, WriterMadeAndDestroyedAtOnceWritesAnEmptyPageTree)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        PDF::Writer writer(&buffer);
    }
    const QByteArray root("2 0 obj\n<<\n   /Count 0\n   /Kids [ ]\n   /Type /Pages\n>>\nendobj\n");
    const qint64 rootAt = 16 + kCatalog.size();
    // The table starts where the root object ends, so rootAt + root.size() is both its place in
    // the file and the number after startxref.
    const QByteArray expected =
        kHeader + kCatalog + root + tableAndTrailer({16, rootAt}, rootAt + root.size(), QByteArray());
    EXPECT_EQ(buffer.data(), expected);
}

struct TwoPixelFile {
    QByteArray bytes;
    // The six raw sample bytes, which the image stream must give back once inflated.
    QByteArray samples;
};

TwoPixelFile writeTwoPixels(const MetaData::ptr_t& metadata)
{
    // The last two samples are the codes of an opening parenthesis and a carriage return. The
    // writer escapes both inside strings, but in image data they must come back unchanged.
    const std::uint8_t samples[] = {10, 20, 30, 200, 0x28, 0x0D};
    PixelPlane rgb = makePlane(0x1C, -1, 2, 1, samples);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        PDF::Writer writer(&buffer);
        writer.setInfo(metadata);
        writer.beginPage(2, 1);
        // 72 units an inch over 72 pixels an inch gives the "/UserUnit 1" expected below. Without
        // this call the page has no such entry, which the test with two images relies on.
        writer.setPageResolution(72.0);
        writer.placeImage(rgb, 0, 0);
        writer.endPage();
    }
    return {buffer.data(), QByteArray(reinterpret_cast<const char*>(samples), 6)};
}

// The 2 x 1 RGB file object by object; with a title, object 7 and "Info".
TEST(PdfWriter, TwoPixelRgbFileIsLaidOutObjectByObject)
{
    MetaData::ptr_t titled(new MetaData);
    standardSection(titled)->SetValue("Title", QStringLiteral("T"));
    for (const bool withTitle : {false, true}) {
        SCOPED_TRACE(withTitle);
        // The null pointer also goes through setInfo, and must then leave neither object 7 nor an
        // /Info line in the trailer.
        const TwoPixelFile file = writeTwoPixels(withTitle ? titled : MetaData::ptr_t());
        const QByteArray page("3 0 obj\n<<\n   /Contents 4 0 R\n   /MediaBox [ 0 0 2 1 ]\n   /Parent 2 0 R\n "
                              "  /Resources \n   <<\n"
                              "      /XObject \n      <<\n         /Img1 5 0 R\n      >>\n   >>\n   /Type "
                              "/Page\n   /UserUnit 1\n>>\n"
                              "endobj\n");
        // The length counts 2 bytes for "q", 18 for the matrix line, 12 for the drawing line and 1
        // for "Q", 33 in all. The newline before endstream is not part of it.
        const QByteArray contents(
            "4 0 obj\n<<\n   /Length 33\n>>\nstream\nq\n   2 0 0 1 0 0 cm\n   /Img1 Do\nQ\n"
            "endstream\nendobj\n");
        // The image's length is a reference to object 6, which follows the stream, since the
        // compressed size is known only once the last byte is out.
        const QByteArray imageHead(
            "5 0 obj\n<<\n   /BitsPerComponent 8\n   /ColorSpace /DeviceRGB\n"
            "   /Filter /FlateDecode\n   /Height 1\n   /Length 6 0 R\n   /Subtype /Image\n"
            "   /Type /XObject\n   /Width 2\n>>\nstream\n");
        QByteArray expected = kHeader + kCatalog;
        // Offsets are gathered in file order, which matches the object numbers except for the page
        // tree root: that is object 2 but is written last.
        std::vector<qint64> offsets{16};
        offsets.push_back(expected.size());
        expected += page;
        offsets.push_back(expected.size());
        expected += contents;
        offsets.push_back(expected.size());
        expected += imageHead;
        ASSERT_TRUE(file.bytes.startsWith(expected));
        // The compressed bytes may differ between zlib builds, so they are cut out of the file and
        // judged by what they inflate to. Everything around them is compared literally.
        const int zEnd = file.bytes.indexOf("\nendstream", expected.size());
        ASSERT_GT(zEnd, 0);
        const QByteArray z = file.bytes.mid(expected.size(), zEnd - expected.size());
        EXPECT_EQ(inflateAll(z), file.samples);
        expected += z + "\nendstream\nendobj\n";
        offsets.push_back(expected.size());
        expected += "6 0 obj\n" + QByteArray::number(z.size()) + "\nendobj\n";
        QByteArray infoLine;
        if (withTitle) {
            offsets.push_back(expected.size());
            expected += "7 0 obj\n<<\n   /Title (" + utf16("T") + ")\n>>\nendobj\n";
            infoLine = "   /Info 7 0 R\n";
        }
        const qint64 rootAt = expected.size();
        expected += "2 0 obj\n<<\n   /Count 1\n   /Kids [ 3 0 R ]\n   /Type /Pages\n>>\nendobj\n";
        // The table is sorted by object number, so the root's offset, the largest of all, goes
        // into the second place, between the catalog and the page.
        offsets.insert(offsets.begin() + 1, rootAt);
        expected += tableAndTrailer(offsets, expected.size(), infoLine);
        EXPECT_EQ(file.bytes, expected);
    }
}

QByteArray written(const PDF::Object& value)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    PDF::Writer writer(&buffer);
    // Taken after the constructor has written the start of the file, so that only the value's own
    // bytes are returned. The result is copied before the writer's destructor adds the rest of the
    // file.
    const qint64 start = buffer.pos();
    writer.writeValue(value);
    return buffer.data().mid(int(start));
}

TEST(PdfWriter, ValuesAreWrittenAsPdfSyntax)
{
    using PDF::Object;
    // The low byte of U+010D is 0x0D, a carriage return. Escaping works on the bytes of the UTF-16
    // text and not on its characters, so the expected string holds 01 followed by \r.
    const QString cCaron(QChar(0x010D));
    PDF::DictionaryMap page;
    page["Contents"] = PDF::makeReference(4, nullptr);
    page["Resources"] = PDF::makeDictionary({{"XObject", PDF::makeDictionary({})}});
    // Reals keep six significant digits and drop trailing zeros: 0.6096012 gives 0.609601 and
    // 123456789 gives 123457000. Infinity has no PDF form and is written as 0, while an object
    // without a value writes nothing.
    struct Case {
        const char* what;
        Object value;
        QByteArray bytes;
    } cases[] = {
        {"72/300", Object(72.0 / 300.0), "0.24"},
        {"1.0", Object(1.0), "1"},
        {"96 dpi", Object(72.0 / 96.0), "0.75"},
        {"six digits", Object(0.6096012), "0.609601"},
        {"72/1e6", Object(72.0 / 1e6), "0.000072"},
        {"above 720000 dpi", Object(72.0 / 720721.0), "0.0000999"},
        {"1e6", Object(1e6), "1000000"},
        {"1e7", Object(1e7), "10000000"},
        {"rounded", Object(123456789.0), "123457000"},
        {"negative", Object(-2.5), "-2.5"},
        {"infinite", Object(std::numeric_limits<double>::infinity()), "0"},
        {"integer", Object(std::int32_t(-42)), "-42"},
        {"length past 4 GiB", Object(std::int64_t(5000000000)), "5000000000"},
        {"true", Object(true), "true"},
        {"string delimiters", PDF::makeString("A()\\"), "(A\\(\\)\\\\)"},
        {"string CR LF", PDF::makeString("a\r\nb"), "(a\\r\\nb)"},
        {"text A(", PDF::makeTextString(QStringLiteral("A(")), QByteArray("(\xFE\xFF\x00\x41\x00\\\x28)", 9)},
        {"text c caron", PDF::makeTextString(cCaron), QByteArray("(\xFE\xFF\x01\\r)", 7)},
        {"text CR LF", PDF::makeTextString(QStringLiteral("\r\n")),
         QByteArray("(\xFE\xFF\x00\\r\x00\\n)", 10)},
        {"name", PDF::makeName("DeviceRGB"), "/DeviceRGB"},
        {"empty array", PDF::makeArray({}), "[ ]"},
        {"array", PDF::makeArray({Object(std::int32_t(0)), Object(std::int32_t(50))}), "[ 0 50 ]"},
        {"reference", PDF::makeReference(7, nullptr), "7 0 R"},
        {"empty dictionary", PDF::makeDictionary({}), "<<\n>>"},
        {"nested after a reference", PDF::makeDictionary(page),
         "<<\n   /Contents 4 0 R\n   /Resources \n   <<\n      /XObject \n      <<\n      >>\n   >>\n>>"},
        {"none", Object(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(written(c.value), c.bytes);
    }
    // PDF numbers have no exponent form. These values lie below 1e-4 or above 1e6, where the usual
    // six-digit formatting would switch to one.
    for (double v : {1e-9, 3.14159e-5, 9.99e-5, 1e15, 72.0 / 1234567.0})
        EXPECT_FALSE(PDF::formatReal(v).contains('e')) << v;
}

// Offsets count from the top; a second image appends to the same contents.
TEST(PdfWriter, SecondImageOnAPageAppendsItsDrawing)
{
    const std::uint8_t samples[] = {1, 2};
    const PixelPlane gray = makePlane(0x2, -1, 2, 1, samples);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        PDF::Writer writer(&buffer);
        writer.beginPage(4, 5);
        writer.placeImage(gray, 0, 0);
        writer.placeImage(gray, 1, 2);
        writer.endPage();
    }
    const QByteArray bytes = buffer.data();
    // Placement counts from the top, PDF from the bottom. On a page 5 high an image 1 high at y 0
    // gets 5 - 0 - 1 = 4, and the one at y 2 gets 5 - 2 - 1 = 2.
    const QByteArray drawing("q\n   2 0 0 1 0 4 cm\n   /Img1 Do\nQ\nq\n   2 0 0 1 1 2 cm\n   /Img2 Do\nQ");
    EXPECT_TRUE(bytes.contains("4 0 obj\n<<\n   /Length " + QByteArray::number(drawing.size()) + "\n>>\nstream\n" +
                               drawing + "\nendstream\n"))
        << bytes.left(600).constData();
    // The second image is object 7 because object 6 holds the length of the first.
    EXPECT_TRUE(bytes.contains("         /Img1 5 0 R\n         /Img2 7 0 R\n"));
    EXPECT_FALSE(bytes.contains("/UserUnit")); // no resolution given
    EXPECT_TRUE(bytes.contains("/ColorSpace /DeviceGray"));
}

TEST(PdfWriter, MissingObjectNumbersSplitTheTable)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        PDF::Writer writer(&buffer);
        writer.recordOffset(5);
        // One stray byte moves the position, so object 5 is recorded at 16 + c, and objects 6 and
        // 9 at 17 + c. The root object, written on destruction, starts at 17 + c too.
        buffer.write("x");
        writer.recordOffset(6);
        writer.recordOffset(9);
    }
    const QByteArray bytes = buffer.data();
    const int xref = bytes.indexOf("xref\n");
    ASSERT_GT(xref, 0);
    const QByteArray table = bytes.mid(xref, bytes.indexOf("trailer") - xref);
    const qint64 c = kCatalog.size();
    // Each run of consecutive numbers gets a heading with its first number and its count: 0 to 2,
    // then 5 and 6, then 9 alone.
    EXPECT_EQ(table, "xref\n0 3\n0000000000 65535 f \n" + xrefEntry(16) + xrefEntry(17 + c) + "5 2\n" +
                         xrefEntry(16 + c) + xrefEntry(17 + c) + "9 1\n" + xrefEntry(17 + c));
    EXPECT_TRUE(bytes.contains("/Size 6\n"));
}

TEST(PdfWriter, OffsetsBeyondFourGibibytesKeepTheirValue)
{
    // The device adds this base to its position, so the writer believes it is past 4 GiB after a
    // few hundred bytes. Cut to 32 bits, the offset base + 16 would read as 21.
    const qint64 base = (qint64(1) << 32) + 5;
    RecordingDevice device(-1, false, base);
    {
        PDF::Writer writer(&device);
    }
    EXPECT_TRUE(device.bytes.contains(xrefEntry(base + 16))) << device.bytes.constData();
    const qint64 xref = base + device.bytes.indexOf("xref\n");
    EXPECT_TRUE(device.bytes.endsWith("startxref\n" + QByteArray::number(xref) + "\n%%EOF\n"));

    // Past what ten digits hold, the writer fails rather than write a wrong table.
    RecordingDevice far(-1, false, PDF::Writer::kLargestOffset - 10);
    // The 16-byte header, begun 10 bytes below the limit, puts object 1 at 6 bytes past it. The
    // constructor itself has to throw, or ADD_FAILURE is reached.
    try {
        PDF::Writer writer(&far);
        ADD_FAILURE() << "no error";
    } catch (const FileFormatError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Write error!"));
    }
}

TEST(PdfWriter, InformationComesFromTheStandardSection)
{
    MetaData::ptr_t metadata(new MetaData);
    MetaDataSection* std = standardSection(metadata);
    std->SetValue("Keywords", QStringList{QStringLiteral("cat"), QStringLiteral("sofa")});
    std->SetValue("Author", QStringLiteral("A"));
    std->SetValue("CreationDate", QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)));
    // Present in the section but not among the entries that are copied, so it must not show up in
    // the file.
    std->SetValue("Subject", QStringLiteral("not written"));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        PDF::Writer writer(&buffer);
        writer.setInfo(metadata);
    }
    const QByteArray bytes = buffer.data();
    // With no pages, the information dictionary takes number 3, right after the catalog and the
    // root. The keyword list is joined with a comma and a space, and the date is plain ASCII
    // without the UTF-16 mark.
    const QByteArray expected = "3 0 obj\n<<\n   /Author (" + utf16("A") +
                                ")\n   /CreationDate (D:20240305070809)\n" + "   /Keywords (" +
                                utf16("cat, sofa") + ")\n>>\nendobj\n";
    EXPECT_TRUE(bytes.contains(expected)) << bytes.toHex().constData();
    EXPECT_FALSE(bytes.contains("Subject"));
    EXPECT_TRUE(bytes.contains("/Info 3 0 R"));
}

TEST(FlateEncode, NoWriteGivesAnEmptyZlibStream)
{
    RecordingDevice target;
    {
        FlateEncode filter(&target);
    }
    // Two header bytes, an empty final block (03 00) and the checksum 1 of no data. The destructor
    // ends the stream, as finish is not called.
    EXPECT_EQ(target.bytes, QByteArray("\x78\x9C\x03\x00\x00\x00\x00\x01", 8));
}

TEST(FlateEncode, OneMebibyteOfZerosReachesTheTargetInKibibyteChunks)
{
    RecordingDevice target;
    const QByteArray zeros(1 << 20, '\0');
    {
        FlateEncode filter(&target);
        for (int at = 0; at < zeros.size(); at += 4096)
            ASSERT_EQ(filter.write(zeros.constData() + at, 4096), 4096);
        filter.finish();
    }
    // Deflate shrinks data about a thousandfold at best, so even these zeros leave around a
    // kibibyte, enough to need a second chunk.
    ASSERT_GE(target.chunks.size(), 2u);
    for (const qint64 chunk : target.chunks)
        EXPECT_LE(chunk, FlateEncode::kBufferSize);
    EXPECT_EQ(inflateAll(target.bytes), zeros);
}

TEST(FlateEncode, ATargetThatRefusesWritesIsAWriteError)
{
    // Noise barely compresses, so the output overflows the filter's buffer and meets the refusal
    // during write, not only in finish.
    std::vector<std::uint8_t> noise(200000);
    std::uint32_t state = 1;
    for (auto& b : noise)
        b = std::uint8_t((state = state * 1664525u + 1013904223u) >> 24);
    for (const qint64 refuseAt : {0, 3000}) {
        SCOPED_TRACE(refuseAt);
        RecordingDevice target(refuseAt);
        FlateEncode filter(&target);
        const qint64 result = filter.write(reinterpret_cast<const char*>(noise.data()), qint64(noise.size()));
        EXPECT_EQ(result, -1);
        EXPECT_TRUE(filter.failed());
        // The failure stays with the filter: after write has returned -1, finish must throw and
        // not end the stream as if it were whole.
        try {
            filter.finish();
            ADD_FAILURE() << "no error";
        } catch (const FileFormatError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Write error!"));
        }
    }
    // Refused only while the stream ends: finish still reports it.
    RecordingDevice target(9, false);
    FlateEncode filter(&target);
    // The finished stream for "abc" is 11 bytes, two more than the target takes. The write still
    // succeeds because its output is held back until finish.
    EXPECT_EQ(filter.write("abc", 3), 3);
    EXPECT_THROW(filter.finish(), FileFormatError);
}

} // namespace
