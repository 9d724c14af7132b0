/*
 * Checks the preset XML reader and writer and the LZW decoder behind packed byte arrays, through
 * the same functions a program would call. Small helpers wrap byte arrays in QBuffer devices: some
 * tests go through readPresetText or readOneParam to turn XML text into lists, others build code
 * streams with packCodes and decode them through unpack. Cases sit mostly in local tables, with an
 * empty byte array or an invalid QVariant standing for refusal. Two tests depend on their
 * surroundings: one runs external image tools, and one installs a message box hook that it must
 * take away again.
 */
#include "mainwindow/ColourPresets.h"
#include "mainwindow/WindowServices.h"
#include "support/AddressSpaceLimit.h"
#include "support/FileBytes.h"
#include "support/ToolOutput.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QPointF>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace Orvik::MainWindow;

namespace {

// Three parallel lists: names[g] and values[g] belong to groups[g], and names[g][i] labels
// values[g][i]. A group without parameters still needs an empty entry in both inner lists, or the
// later groups shift.
struct Preset {
    QStringList groups;
    PresetNames names;
    PresetValues values;
};

// The lists in `out` are handed over by reference, so after a false result they can still hold old
// or partly read content. DocumentsThatAreNotPresetsAreRefused relies on that.
bool readPresetText(const QByteArray& text, Preset& out)
{
    // QBuffer needs a pointer to a non-const array, so it works on a local copy that outlives the
    // read.
    QByteArray copy = text;
    QBuffer device(&copy);
    device.open(QIODevice::ReadOnly);
    QXmlStreamReader reader;
    return readPreset(reader, &device, out.groups, out.names, out.values);
}

// One value in a document of one group.
QVariant readOneParam(const QString& attributes)
{
    Preset p;
    // The attributes go into the XML as they are, so callers pass complete, already escaped
    // `name="value"` pairs.
    const QString doc = QStringLiteral("<Quillmere_Preset version=\"1.0\"><group_def name=\"g\">"
                                       "<param_def name=\"p\" %1/></group_def></Quillmere_Preset>")
                            .arg(attributes);
    // EXPECT and ADD_FAILURE are used because the ASSERT macros need a function returning void. A
    // refused value must still take its place in the list as an invalid QVariant; a missing entry
    // is reported here, so the two can't be confused.
    EXPECT_TRUE(readPresetText(doc.toUtf8(), p));
    if (p.values.size() != 1 || p.values[0].size() != 1) {
        ADD_FAILURE() << "no value read from " << doc.toStdString();
        return {};
    }
    return p.values[0][0];
}

// Codes packed least significant bit first, each of the given width.
QByteArray packCodes(const std::vector<std::pair<int, int>>& codes)
{
    QByteArray out;
    // `acc` holds the bits not yet written, the oldest lowest. Packing 256 and 65 at nine bits:
    // 256 gives the byte 0x00 and leaves a single 1 bit; 65 goes in above it, making 0x83, which
    // is written and leaves two zero bits. At most 7 bits wait between codes, so a 12-bit code
    // fits easily.
    std::uint32_t acc = 0;
    int bits = 0;
    for (const auto& [code, width] : codes) {
        acc |= std::uint32_t(code) << bits;
        bits += width;
        while (bits >= 8) {
            out.append(char(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    }
    // The last byte is filled up with zero bits, so six nine-bit codes (54 bits) take seven bytes.
    if (bits > 0)
        out.append(char(acc & 0xFF));
    return out;
}

// Fits only streams that end before the decoder's next free code reaches 512; after that the codes
// are wider and need explicit pairs.
std::vector<std::pair<int, int>> nineBit(std::initializer_list<int> codes)
{
    std::vector<std::pair<int, int>> out;
    for (int c : codes)
        out.emplace_back(c, 9);
    return out;
}

// `n` is the size of the output buffer. A stream that yields less returns its shorter length,
// while one that would yield more returns 0.
int unpack(const QByteArray& packed, QByteArray& out, int n)
{
    QByteArray copy = packed;
    QBuffer source(&copy);
    source.open(QIODevice::ReadOnly);
    // The filler shows up in a comparison if the decoder counts bytes that it did not write.
    out = QByteArray(n, '\xEE');
    const int got = unpackLZW(source, out.data(), n);
    out.truncate(got);
    return got;
}

// Types are compared first because QVariant's own comparison can treat different numeric types as
// equal, which would hide a value read back as the wrong type. QPixmap has no comparison by
// content, so pixmaps are compared as images.
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.userType() != b.userType())
        return false;
    if (a.userType() == QMetaType::QPixmap)
        return a.value<QPixmap>().toImage() == b.value<QPixmap>().toImage();
    return a == b;
}

// Half-transparent with one opaque pixel of another colour, so a lost alpha channel or a misplaced
// pixel breaks equality.
QImage smallImage()
{
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(QColor(10, 200, 30, 128));
    image.setPixelColor(1, 1, QColor(1, 2, 3, 255));
    return image;
}

} // namespace

TEST(ColourPresets, EveryWrittenTypeReadsBackThroughAFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("list.xml"));
    Preset in;
    // The empty group sits between two filled ones, so dropping it on either side of the round
    // trip would shift the last group and be noticed.
    in.groups = QStringList{QStringLiteral("Drop Colors"), QStringLiteral("Empty"), QStringLiteral("Keep Colors")};
    // One name contains characters that XML must escape, which tests escaping in the name
    // attribute as well as in the value.
    in.names = PresetNames{
        QStringList{QStringLiteral("flag"), QStringLiteral("count"), QStringLiteral("text <&\">"),
                    QStringLiteral("bytes"), QStringLiteral("point")},
        QStringList{},
        QStringList{QStringLiteral("colour"), QStringLiteral("pixmap"), QStringLiteral("image")}};
    // The order matches the names above. The byte array is given its length because its first byte
    // is zero and would otherwise end it at once.
    in.values = PresetValues{
        QVariantList{true, -42, QStringLiteral("a <b> & \"c\""), QByteArray("\x00\xFFzz", 4), QPointF(1.5, -2.25)},
        QVariantList{},
        QVariantList{QColor(10, 20, 30, 255), QPixmap::fromImage(smallImage()), smallImage()}};
    ASSERT_TRUE(savePresetFile(path, in.groups, in.names, in.values));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The raw text is checked too, since a round trip alone would still pass if writer and reader
    // changed the format together and left older files unreadable.
    EXPECT_TRUE(text.contains("value=\"10/20/30/255\"")) << text.toStdString();
    EXPECT_TRUE(text.contains("<group_def name=\"Empty\"/>")) << text.toStdString();
    EXPECT_TRUE(text.contains("\n    <group_def")) << "indented by four spaces";

    Preset out;
    ASSERT_TRUE(loadPresetFile(path, out.groups, out.names, out.values));
    EXPECT_EQ(out.groups, in.groups);
    EXPECT_EQ(out.names, in.names);
    // The sizes are asserted before indexing, so a short list ends the test instead of reading out
    // of range.
    ASSERT_EQ(out.values.size(), in.values.size());
    for (int g = 0; g < in.values.size(); ++g) {
        ASSERT_EQ(out.values[g].size(), in.values[g].size());
        for (int i = 0; i < in.values[g].size(); ++i)
            EXPECT_TRUE(sameValue(out.values[g][i], in.values[g][i])) << in.names[g][i].toStdString();
    }
}

// 0.1234567 has seven significant digits and comes back rounded to 0.123457, still as a double and
// not as text.
TEST(ColourPresets, DoublesKeepSixSignificantDigits)
{
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    QXmlStreamWriter writer;
    writePreset(writer, &device, QStringList{QStringLiteral("g")}, PresetNames{QStringList{QStringLiteral("d")}},
                PresetValues{QVariantList{0.1234567}});
    Preset out;
    ASSERT_TRUE(readPresetText(bytes, out));
    EXPECT_EQ(out.values[0][0].userType(), int(QMetaType::Double));
    EXPECT_DOUBLE_EQ(out.values[0][0].toDouble(), 0.123457);
}

TEST(ColourPresets, ValuesParseByTheirType)
{
    // A valid colour with zero alpha, distinct from the invalid QColor(). A wrong number of
    // components gives the first; a component out of range, such as 300, gives the second.
    const QVariant transparent = QColor(Qt::transparent);
    // Both ';' and '/' separate components, and empty pieces are dropped, so "7/;8" is 7 and 8.
    // Three colour components imply alpha 255. Text that is no number reads as int 0, and "True"
    // is false because of its capital. An unsupported type, or a point with three coordinates,
    // yields an invalid QVariant, whereas QColor() is a valid QVariant holding an invalid colour.
    const struct {
        const char* attributes;
        QVariant expected;
    } cases[] = {
        {"typeName=\"QColor\" type=\"67\" value=\"10;20;30\"", QColor(10, 20, 30, 255)},
        {"typeName=\"QColor\" type=\"67\" value=\"10/20/30/40\"", QColor(10, 20, 30, 40)},
        {"typeName=\"QColor\" type=\"67\" value=\"10/20\"", transparent},
        {"typeName=\"QColor\" type=\"67\" value=\"1/2/3/4/5\"", transparent},
        {"typeName=\"QColor\" type=\"67\" value=\"10/20/300\"", QColor()},
        {"typeName=\"QPoint\" type=\"25\" value=\"3;4\"", QPoint(3, 4)},
        {"typeName=\"QPoint\" type=\"25\" value=\"3;4;5\"", QVariant()},
        {"typeName=\"QSize\" type=\"21\" value=\"7/;8\"", QSize(7, 8)},
        {"typeName=\"QSizeF\" type=\"22\" value=\"0.5;2\"", QSizeF(0.5, 2)},
        {"typeName=\"int\" type=\"2\" value=\"x\"", 0},
        {"typeName=\"bool\" type=\"1\" value=\"True\"", false},
        // The type number wins; "0" or a missing number falls back to the name.
        {"typeName=\"int\" type=\"67\" value=\"1/2/3\"", QColor(1, 2, 3)},
        {"typeName=\"QColor\" type=\"0\" value=\"1/2/3\"", QColor(1, 2, 3)},
        {"typeName=\"QPointF\" value=\"1.5;2\"", QPointF(1.5, 2)},
        {"typeName=\"NoSuchType\" value=\"1\"", QVariant()},
        {"typeName=\"QRect\" type=\"19\" value=\"1;2;3;4\"", QVariant()},
        // Images: PNG only.
        {"typeName=\"QImage\" type=\"70\" format=\"BMP\" base64=\"Qk0=\"", QVariant()},
        {"typeName=\"QImage\" type=\"70\" format=\"PNG\" base64=\"\"", QVariant()},
        {"typeName=\"QImage\" type=\"70\" format=\"PNG\" base64=\"iVBORw0KGgo=\"", QVariant()},
    };
    for (const auto& c : cases) {
        const QVariant v = readOneParam(QString::fromLatin1(c.attributes));
        // Validity is compared first, and two invalid values count as a match without comparing
        // contents. The message guards against a null typeName(), which must not be streamed.
        EXPECT_TRUE(v.isValid() == c.expected.isValid() && (!v.isValid() || sameValue(v, c.expected)))
            << c.attributes << " read as " << v.toString().toStdString() << " (" << (v.typeName() ? v.typeName() : "")
            << ")";
    }
}

TEST(ColourPresets, ImagesBeyondThePixelCapAreRefusedFromTheirHeader)
{
    // The cap is 4096 x 4096 pixels, whatever the shape.
    for (const QSize size : {QSize(4097, 4097), QSize(5000, 10)}) {
        // One bit per pixel keeps the large source at about 2 MB, and the uniform fill compresses
        // to a short PNG.
        QImage large(size, QImage::Format_Mono);
        large.fill(0);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(large.save(&buffer, "PNG"));
        const QVariant v = readOneParam(QStringLiteral("typeName=\"QImage\" type=\"70\" format=\"PNG\" base64=\"%1\"")
                                            .arg(QString::fromLatin1(png.toBase64())));
        // 4097 x 4097 is 16,785,409 pixels, just over the cap of 16,777,216. 5000 x 10 is only
        // 50,000 and must load although one side is longer than 4096.
        EXPECT_EQ(v.isValid(), size.width() == 5000) << size.width();
    }
}

TEST(ColourPresets, DocumentsThatAreNotPresetsAreRefused)
{
    const struct {
        const char* text;
        // True where the document is refused before any group is taken, by its root name, its
        // version or its lack of content: the caller's lists must then be untouched. False where
        // the XML breaks after the root was accepted, when the lists have already been replaced.
        bool listsKept;
    } cases[] = {
        {"<Other version=\"1.0\"><group_def name=\"x\"/></Other>", true},
        {"<Quillmere_Preset version=\"2.0\"><group_def name=\"x\"/></Quillmere_Preset>", true},
        {"", true},
        {"<Quillmere_Preset version=\"1.0\"><group_def name=\"x\"/><group_def name=\"y\"", false},
        {"<Quillmere_Preset version=\"1.0\"><group_def name=\"x\"></oops></Quillmere_Preset>", false},
    };
    for (const auto& c : cases) {
        Preset p;
        // Old content with one entry in each list, so that both keeping and replacing it can be
        // seen.
        p.groups = QStringList{QStringLiteral("before")};
        p.names = PresetNames{QStringList{}};
        p.values = PresetValues{QVariantList{}};
        EXPECT_FALSE(readPresetText(c.text, p)) << c.text;
        if (c.listsKept) {
            EXPECT_EQ(p.groups, QStringList{QStringLiteral("before")}) << c.text;
        } else {
            // value(0) gives an empty string for an empty list, so a failure here is reported
            // instead of indexing out of range.
            EXPECT_EQ(p.groups.value(0), QStringLiteral("x")) << "what was read before the fault stays: " << c.text;
        }
    }
}

TEST(ColourPresets, ValuesBeforeAnyGroupAndUnknownElementsAreIgnored)
{
    // The stray parameter comes before the first group and so has no inner list to go into. It
    // must be dropped without an error, as must the unknown element and the loose text.
    Preset p;
    ASSERT_TRUE(readPresetText("<?xml version=\"1.0\"?><!-- c --><Quillmere_Preset version=\"1.0\">"
                               "<param_def typeName=\"int\" type=\"2\" name=\"stray\" value=\"1\"/>"
                               "<other/>text<group_def name=\"g\"><param_def typeName=\"int\" type=\"2\" "
                               "name=\"n\" value=\"5\"/></group_def></Quillmere_Preset>",
                               p));
    EXPECT_EQ(p.groups, QStringList{QStringLiteral("g")});
    EXPECT_EQ(p.names, PresetNames{QStringList{QStringLiteral("n")}});
    EXPECT_EQ(p.values, PresetValues{QVariantList{5}});
}

// Reading ends at the root's end tag: what follows it is never read.
TEST(ColourPresets, ReadingEndsAtTheRootsEndTag)
{
    // A second root element is not well-formed XML, so reading on would put the stream reader into
    // an error state. The parameter also has no typeName: the type number is enough.
    Preset p;
    ASSERT_TRUE(readPresetText("<Quillmere_Preset version=\"1.0\"><group_def name=\"g\">"
                               "<param_def type=\"2\" name=\"n\" value=\"5\"/></group_def></Quillmere_Preset>"
                               "<after/>",
                               p));
    EXPECT_EQ(p.groups, QStringList{QStringLiteral("g")});
    EXPECT_EQ(p.values, PresetValues{QVariantList{5}});
}

TEST(ColourPresets, UnpackLZWDecodesGifStreams)
{
    // After the clear's literal, 254 literals add entries 258..511: the next
    // free code reaches 512 and the codes after it are 10 bits wide.
    std::vector<std::pair<int, int>> widening{{256, 9}, {0, 9}};
    // The first literal after a clear has no predecessor and adds no entry, so 254 more literals
    // are needed to use up the codes 258 to 511.
    for (int i = 1; i <= 254; ++i)
        widening.emplace_back(i, 9);
    widening.emplace_back(258, 10); // entry (0, 1): bytes 0, 1
    widening.emplace_back(257, 10);
    QByteArray wideExpected;
    // The literals give 255 bytes, 0 to 254, and entry 258 adds 0 and 1, making 257 in all.
    for (int i = 0; i <= 254; ++i)
        wideExpected.append(char(i));
    wideExpected.append('\0').append('\1');

    // Each code after the first adds the previous string plus the first byte of the current one.
    // In "ABAB", 66 adds 258 = AB, which the next code reads. Without a clear, 65 adds 258 = (0,
    // A), hence A, 0, A. In the seven-byte case, 258 adds 259 = BA; then 260 is the next free code
    // and stands for AB plus its own first byte, ABA.
    const struct {
        const char* name;
        QByteArray packed;
        int n;
        QByteArray expected; // empty: the call fails (returns 0)
    } cases[] = {
        {"clear, literals, a new entry, end", packCodes(nineBit({256, 65, 66, 258, 257})), 4, "ABAB"},
        {"the next free code itself", packCodes(nineBit({256, 65, 258, 257})), 3, "AAA"},
        {"no clear first: as if code 0 came first", packCodes(nineBit({65, 258, 257})), 3,
         QByteArray("A\0A", 3)},
        {"no end code: what was decoded", packCodes(nineBit({256, 65, 66})), 2, "AB"},
        {"width grows at 512", packCodes(widening), wideExpected.size(), wideExpected},
        {"end right after a clear", packCodes(nineBit({256, 257})), 4, {}},
        {"end first", packCodes(nineBit({257})), 4, {}},
        {"more bytes than expected", packCodes(nineBit({256, 65, 66, 258, 257})), 3, {}},
        {"a clear after the expected bytes", packCodes(nineBit({256, 65, 66, 256, 65, 257})), 2, {}},
        {"a code beyond the table", packCodes(nineBit({256, 65, 300, 257})), 8, {}},
        {"one past the next free code", packCodes(nineBit({256, 65, 259, 257})), 8, {}},
        {"a clear right after a clear", packCodes(nineBit({256, 256, 65, 257})), 8, {}},
        // The next free code after "AB": the previous string (AB) and its first byte.
        {"the next free code after two different bytes", packCodes(nineBit({256, 65, 66, 258, 260, 257})), 7,
         "ABABABA"},
        {"empty source", QByteArray(), 4, {}},
    };
    for (const auto& c : cases) {
        QByteArray out;
        const int got = unpack(c.packed, out, c.n);
        EXPECT_EQ(got, c.expected.size()) << c.name;
        // With a wrong length the check above has already failed, so the contents are not reported
        // a second time.
        if (got == c.expected.size()) {
            EXPECT_EQ(out, c.expected) << c.name;
        }
    }
}

// The LZW data of a GIF file's first image (its code size must be 8) and
// the grey of each palette index.
bool gifStream(const QByteArray& gif, QByteArray& lzw, std::vector<int>& greys)
{
    // The signature and the screen descriptor take 13 bytes together, so byte 10, the flags of the
    // global colour table, can be read below.
    if (gif.size() < 13 || !gif.startsWith("GIF"))
        return false;
    // Reading past the end gives -1, which is neither a positive block length nor a known tag, so
    // a cut-off file ends the loops below.
    const auto byte = [&](int i) { return i < gif.size() ? int(std::uint8_t(gif[i])) : -1; };
    // The top bit of the flags says that a table follows, and the low three bits give its size: 0
    // means 2 entries, 7 means 256. Just the first of the three colour bytes is kept, which is
    // enough for greys. A local table read later replaces the global one.
    const auto readTable = [&](int flags, int& at) {
        if (!(flags & 0x80))
            return;
        const int entries = 2 << (flags & 7);
        greys.assign(std::size_t(entries), 0);
        for (int e = 0; e < entries; ++e)
            greys[std::size_t(e)] = byte(at + 3 * e);
        at += 3 * entries;
    };
    int at = 13;
    readTable(byte(10), at);
    // Image and extension data come as blocks, each led by its length, up to a length of zero. The
    // length bytes are left out of `lzw`, as the decoder expects one continuous stream.
    const auto skipBlocks = [&](bool keep) {
        for (int len = byte(at++); len > 0; len = byte(at++)) {
            if (keep)
                lzw.append(gif.mid(at, len));
            at += len;
        }
    };
    for (;;) {
        const int tag = byte(at++);
        if (tag == 0x21) {
            // Steps over the extension's label, which comes before its blocks.
            ++at;
            skipBlocks(false);
        } else if (tag == 0x2C) {
            // The image descriptor after the tag is nine bytes long, and its last byte holds the
            // flags of the local table.
            at += 9;
            readTable(byte(at - 1), at);
            // unpackLZW is given no code size, and its streams use 256 as clear, 257 as end and
            // nine-bit codes at first, which corresponds to a size of 8.
            if (byte(at++) != 8)
                return false;
            skipBlocks(true);
            return !lzw.isEmpty();
        } else {
            return false;
        }
    }
}

// Streams of two outside encoders over a picture of every grey: noise that
// fills the table again and again (each encoder clears in its own way at
// 4096 entries) and runs that make long strings. ImageMagick's own decode
// of each file is the reference (it may requantise what it writes).
TEST(ColourPresets, UnpackLZWReadsWhatGifEncodersWrite)
{
    const int w = 384, h = 256;
    QByteArray pgm = QByteArray("P5\n") + QByteArray::number(w) + " " + QByteArray::number(h) + "\n255\n";
    std::uint32_t seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The fixed seed gives the same picture on each run; the unsigned arithmetic wraps at
            // 32 bits, and the top eight bits become the noise.
            seed = seed * 1664525u + 1013904223u;
            // The first 256 pixels of row 0 run through the greys 0 to 255, so the picture needs a
            // full palette. Below, bands of 32 rows alternate between noise and a pattern of seven
            // greys in runs of three.
            pgm.append(char(y == 0 && x < 256 ? x : (y / 32) % 2 ? (x / 3 + y) % 7 : int(seed >> 24)));
        }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("grey.pgm"), gifPath = dir.filePath("grey.gif");
    ASSERT_TRUE(OrvikTest::writeFileBytes(path, pgm));
    const struct {
        const char* program;
        QStringList arguments;
    } encoders[] = {{"pamtogif", {path}}, {"convert", {path, "gif:-"}}};
    for (const auto& e : encoders) {
        const QByteArray gif = OrvikTest::toolOutput(e.program, e.arguments);
        ASSERT_TRUE(OrvikTest::writeFileBytes(gifPath, gif));
        // Asks for raw grey, one byte per pixel, so the reference has exactly w * h bytes and can
        // be indexed like the decoded output.
        const QByteArray want = OrvikTest::toolOutput("convert", {gifPath, "-depth", "8", "gray:-"});
        ASSERT_EQ(want.size(), w * h) << e.program;
        QByteArray lzw;
        std::vector<int> greys;
        ASSERT_TRUE(gifStream(gif, lzw, greys)) << e.program;
        QByteArray out;
        ASSERT_EQ(unpack(lzw, out, w * h), w * h) << e.program;
        int wrong = 0;
        for (int i = 0; i < w * h; ++i) {
            // The decoder yields palette indices, not greys, so each one is looked up before
            // comparing. The range check comes first in the condition and protects the lookup.
            const std::size_t index = std::uint8_t(out[i]);
            // Differences are counted so that a broken decoder gives one message and not one for
            // each of up to 98,304 pixels.
            wrong += index >= greys.size() || greys[index] != std::uint8_t(want[i]);
        }
        EXPECT_EQ(wrong, 0) << e.program;
    }
}

TEST(ColourPresets, PackedByteArraysUnpackOnlyToTheirExactSize)
{
    // Seven packed bytes that decode to ten: A, AA, AAA, AAAA.
    const QByteArray packedBytes = packCodes(nineBit({256, 65, 258, 259, 260, 257}));
    const QString packed = QString::fromLatin1(packedBytes.toBase64());
    // When the size does not hold, the packed bytes come back unchanged. Seven bytes have 56 bits,
    // room for six nine-bit codes. 60000000 is below the 64 MiB cap (67,108,864), so it tests the
    // bound on what those codes can yield, not the cap.
    const struct {
        const char* size;
        QByteArray expected;
    } cases[] = {
        {"10", QByteArray(10, 'A')},
        {"11", packedBytes},            // decodes to fewer bytes
        {"7", packedBytes},             // not more than the packed bytes: left as they are
        {"1000000000000", packedBytes}, // refused before anything is allocated
        {"60000000", packedBytes},      // more than six codes could ever yield
        {"-1", packedBytes},
        {"many", packedBytes},
    };
    for (const auto& c : cases) {
        const QVariant v = readOneParam(
            QStringLiteral("typeName=\"QByteArray\" type=\"12\" packed=\"LZW\" size=\"%1\" base64=\"%2\"")
                .arg(QString::fromLatin1(c.size), packed));
        EXPECT_EQ(v.toByteArray(), c.expected) << "size " << c.size;
    }
}

TEST(ColourPresets, FilesThatCannotBeOpenedAreReported)
{
    QString shown;
    // The hook takes the place of a real message box, which would wait for a user, and answers
    // with Ok. It captures a local variable by reference and so must not outlive this test.
    setMessageBoxHook([&](QMessageBox::Icon icon, const QString&, const QString& text, int, QWidget*) {
        EXPECT_EQ(icon, QMessageBox::Critical);
        shown = text;
        return int(QMessageBox::Ok);
    });
    QTemporaryDir dir;
    // The folder "none" is missing as well as the file; otherwise saving would simply create the
    // file and succeed.
    const QString missing = dir.filePath(QStringLiteral("none/list.xml"));
    Preset p;
    EXPECT_FALSE(loadPresetFile(missing, p.groups, p.names, p.values));
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Error opening %1:\n").arg(missing))) << shown.toStdString();
    // Cleared so that the next check proves that saving shows its own message.
    shown.clear();
    EXPECT_FALSE(savePresetFile(missing, p.groups, p.names, p.values));
    EXPECT_FALSE(shown.isEmpty());
    // Removes the hook before `shown` goes out of scope.
    setMessageBoxHook({});
}

// Literals after a clear fill the table up to the free code `next`; then
// the stream uses `last`. Widths follow the decoder's.
TEST(ColourPresets, CodesPastTheNextFreeCodeAreRefusedAtEveryTableSize)
{
    auto stream = [](int next, int last) {
        std::vector<std::pair<int, int>> codes{{256, 9}, {65, 9}};
        // `free` and `width` follow the decoder's state. The first literal adds no entry, so 258
        // is still free after it.
        int free = 258, width = 9;
        // Called after each code that adds an entry. The width stops at 12 bits, so there is no
        // step at 4096.
        auto grow = [&] {
            ++free;
            if (free == 512 || free == 1024 || free == 2048)
                ++width;
        };
        while (free < next) {
            codes.emplace_back(66, width);
            grow();
        }
        codes.emplace_back(last, width);
        // The code just sent adds an entry as well, so the end code may already need the larger
        // width.
        grow();
        codes.emplace_back(257, width);
        return packCodes(codes);
    };
    // Sizes where next + 1 still fits the width in force.
    for (int next : {258, 259, 510, 512, 1022, 1024, 2046, 2048, 4094}) {
        // The step from 510 to 512 is deliberate: at 511 the width is still nine bits, and next +
        // 1 would be 512, which doesn't fit.
        QByteArray out;
        // The next free code itself: the previous string and its first byte.
        const int whole = 1 + (next - 258) + 2;
        // One byte for A, next - 258 for the Bs, and two for the last code, whose previous string
        // is a single byte: 3 bytes for 258, 257 for 512. The eight spare bytes make sure that the
        // refusal below comes from the code and not from a full buffer.
        EXPECT_EQ(unpack(stream(next, next), out, whole + 8), whole) << next;
        EXPECT_EQ(unpack(stream(next, next + 1), out, whole + 8), 0) << next;
    }
    // An encoder may keep a full table instead of clearing: the last entry
    // (4095, "BA" here) reads back as itself, not as the next free code.
    std::vector<std::pair<int, int>> full{{256, 9}, {65, 9}};
    QByteArray expected("A");
    for (int free = 258, width = 9; free < 4096; ++free) {
        // The last literal is A after a B, which makes entry 4095 "BA". Had the decoder taken the
        // code for the next free one, it would give "AA", the previous string A and its first
        // byte.
        full.emplace_back(free == 4095 ? 65 : 66, width);
        expected.append(free == 4095 ? 'A' : 'B');
        if (free + 1 == 512 || free + 1 == 1024 || free + 1 == 2048)
            ++width;
    }
    // No code is free any more, so this adds no entry and the width stays at 12 bits for the end
    // code too.
    full.emplace_back(4095, 12);
    full.emplace_back(257, 12);
    expected.append("BA");
    QByteArray out;
    EXPECT_EQ(unpack(packCodes(full), out, expected.size()), expected.size());
    EXPECT_EQ(out, expected);
}

// The buffer for the unpacked bytes is allocated before decoding: a size
// beyond the 64 MiB cap, or beyond what the packed bytes could yield, is
// refused first. Each reader runs with 32 MiB of address space to spare.
TEST(ColourPresets, PackedSizesAreBoundedBeforeAllocation)
{
    // Each case breaks one limit and keeps the other, so neither check can stand in for the other.
    // 1000 bytes hold 888 nine-bit codes, for at most 789,432 bytes, far below the 48 MiB asked
    // for.
    const struct {
        const char* name;
        int packedBytes;
        long long size;
    } cases[] = {
        // 20000 bytes hold 17777 codes: their yield bound lies above the cap.
        {"one byte beyond the cap", 20000, 64ll * 1024 * 1024 + 1},
        // 1000 bytes yield at most 888 x 889 bytes; 48 MiB lies below the cap.
        {"beyond the yield of a small input", 1000, 48ll * 1024 * 1024},
    };
    for (const auto& c : cases) {
        // The contents don't matter, since the size must be refused before decoding; the value
        // read is then the packed bytes themselves.
        const QByteArray packed(c.packedBytes, '\0');
        const QString attributes =
            QStringLiteral("typeName=\"QByteArray\" type=\"12\" packed=\"LZW\" size=\"%1\" base64=\"%2\"")
                .arg(c.size)
                .arg(QString::fromLatin1(packed.toBase64()));
        // Both sizes exceed the 32 MiB to spare, so allocating the output first would fail. The
        // attribute text is built beforehand to keep its own memory out of the limit.
        EXPECT_TRUE(Orvik::Test::withinAddressSpace(32ull << 20, [&] {
            return readOneParam(attributes) == packed;
        })) << c.name;
    }
}

TEST(ColourPresets, ImagesAreReadOnlyInTheFormatTheyClaim)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(smallImage().save(&buffer, "PNG"));
    const QString base64 = QString::fromLatin1(png.toBase64());
    // A format name in any case, as the image readers take it.
    for (const char* format : {"PNG", "png", "JPG", "JPEG"}) {
        // The bytes are a PNG each time; only the claimed format changes. Under a JPEG name they
        // must be refused, which shows that the format is not guessed from the contents.
        const QVariant v =
            readOneParam(QStringLiteral("typeName=\"QImage\" type=\"70\" format=\"%1\" base64=\"%2\"")
                             .arg(QLatin1String(format), base64));
        EXPECT_EQ(v.isValid(), QByteArray(format).toUpper() == "PNG") << format;
    }
}
