// The shared value encodings: their sizes, what a reader refuses, and round
// trips of colours, gradients and paths.

#include "fileformats/native/OrvikValues.h"
#include "color/ColorExchange.h"
#include "color/GradientData.h"
#include "color/ProfileManager.h"
#include "document/DocPath.h"
#include "document/layers/TransformRecord.h"
#include "fileformats/native/OrvikFileStruct.h"
#include "storage/VPaths.h"

#include "NativeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace OrvikValuesTest {

using namespace Orvik;
using namespace Orvik::Document::FileFormat;
using DataStorage::ColorExchange;
using NativeTest::MemoryFile;
using NativeTest::messageOf;

// What a writer wrote, with the byte count it returned.
QByteArray written(const std::function<int(BaseReadWrite&)>& write, int* count = nullptr)
{
    MemoryFile file;
    OrvikFileStruct s(&file.buffer);
    const int n = write(s);
    if (count)
        *count = n;
    // The returned count has to equal the bytes that arrived, since callers add these counts up to
    // get record lengths.
    EXPECT_EQ(n, file.data.size());
    return file.data;
}

// Reads bytes through a window over exactly them; checks the reader ends
// where expected (-1: at the end, -2: anywhere, for a read that throws).
template <class F> void readAll(const QByteArray& bytes, F read, qint64 expectedEnd = -1)
{
    MemoryFile file(bytes);
    OrvikFileStruct s(&file.buffer);
    BlockFileStruct w(s, 0, bytes.size());
    read(w);
    // Checking the end position shows that a reader consumes its own record and nothing more, so
    // the next field starts in the right place.
    if (expectedEnd != -2)
        EXPECT_EQ(w.pos(), expectedEnd < 0 ? bytes.size() : expectedEnd);
}

CMM::cProfile::ptr_t builtin(const char* name)
{
    return DataStorage::cManagerCMM_Profile::instance()->getProfile(QString::fromLatin1(name));
}

// Strings are UTF-16 units with the low byte first, ended by a zero unit, so a null string is two
// 0 bytes. A zero character inside the text is written as U+FFFF followed by 1, and a real U+FFFF
// is doubled so that it cannot be taken for that escape.
TEST(OrvikValues, Strings)
{
    EXPECT_EQ(written([](BaseReadWrite& s) { return writeString(s, QString()); }), QByteArray(2, '\0'));
    const QString text = QStringLiteral("Ebene \u00e4\u4e2d");
    const QByteArray bytes = written([&](BaseReadWrite& s) { return writeString(s, text); });
    // The sample has 8 characters, so 2 * 8 + 2 = 18 bytes.
    EXPECT_EQ(bytes.size(), 2 * text.size() + 2);
    readAll(
        bytes + "junk", [&](BlockFileStruct& w) { EXPECT_EQ(readString(w), text); }, bytes.size());
    readAll(
        QByteArray("a\0b", 3),
        [](BlockFileStruct& w) { EXPECT_EQ(messageOf([&] { readString(w); }), "Read beyond of file!"); }, 2);
    // Any text reads back with the field after it; a U+FFFF that escapes
    // nothing, as an older file may hold, reads as it is.
    struct Case {
        QString text;
        QByteArray bytes;
    };
    // In the second case the text itself holds U+FFFF and then U+0001, the very pair that stands
    // for a zero character. Doubling U+FFFF keeps the two apart. The byte literals are split
    // before "b" because the hex escape would otherwise take it in as a digit.
    const Case cases[] = {
        {QString(QChar(0)), QByteArray("\xff\xff\x01\0\0\0", 6)},
        {QStringLiteral("a") + QChar(0xFFFF) + QChar(1), QByteArray("a\0\xff\xff\xff\xff\x01\0\0\0", 10)},
        {QStringLiteral("a") + QChar(0xFFFF) + QStringLiteral("b"), QByteArray("a\0\xff\xff\xff\xff" "b\0\0\0", 10)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(written([&](BaseReadWrite& s) { return writeString(s, c.text); }).toHex(), c.bytes.toHex());
        // A second string follows directly, so a reader that stops early at an escape, or runs
        // past the end mark, gets the wrong "z".
        readAll(c.bytes + QByteArray("z\0\0\0", 4), [&](BlockFileStruct& w) {
            EXPECT_EQ(readString(w), c.text);
            EXPECT_EQ(readString(w), QStringLiteral("z"));
        });
    }
    for (const QByteArray& older : {QByteArray("\xff\xff" "b\0\0\0", 6), QByteArray("\xff\xff\0\0", 4)})
        readAll(older, [&](BlockFileStruct& w) {
            // The expected text is U+FFFF plus the next character if there is one: "b" for the
            // first sample and nothing for the second, where the zero unit is the end.
            EXPECT_EQ(readString(w), QString(QChar(0xFFFF)) + QString::fromLatin1(older.mid(2, 1)).remove(QChar(0)));
        });
    // Byte strings have no such escape: 0xFF goes out as it is, and 6 bytes plus the 0 byte make
    // 7.
    const QByteArray c = written([](BaseReadWrite& s) { return writeCString(s, QByteArray("\xff name")); });
    EXPECT_EQ(c, QByteArray("\xff name", 7));
    readAll(c, [](BlockFileStruct& w) { EXPECT_EQ(readCString(w), QByteArray("\xff name")); });
}

// With all 32 bits set the writer puts out 0x7FFFFFFF, and the reader turns 0x8000001C into 0x1C,
// so the bit is masked on both sides.
TEST(OrvikValues, ChannelSetBit31IsNeitherWrittenNorRead)
{
    const QByteArray bytes = written([](BaseReadWrite& s) { return writeChannelSet(s, 0xFFFFFFFFu); });
    EXPECT_EQ(bytes, QByteArray("\xff\xff\xff\x7f", 4));
    readAll(QByteArray("\x1c\0\0\x80", 4), [](BlockFileStruct& w) { EXPECT_EQ(readChannelSet(w), 0x1Cu); });
}

// Values fill the array from index 0, components first and then alpha: {0.5, 1.0} for gray is half
// gray, opaque. The caller must not pass more values than the array holds.
ColorExchange colour(DataStorage::ColorSpaceType space, std::initializer_list<float> values)
{
    ColorExchange c(space);
    int i = 0;
    for (float v : values)
        c.values[i++] = v;
    return c;
}

TEST(OrvikValues, ColourRecordSizesAndRoundTrip)
{
    using namespace DataStorage;
    ColorExchange channel(ColorSpace_Unknown);
    // A colour of unknown space stands for a single channel and names it in extra. That takes one
    // more byte in the record: 3 + 4 = 7.
    channel.extra = kChAlpha;
    channel.values[0] = 0.25f;
    struct Case {
        ColorExchange color;
        int size;
        int components;
    };
    // The size is a length byte, a space byte, 4 bytes for each component and 4 more for alpha
    // unless it is 1. RGB therefore takes 2 + 12 = 14 bytes when opaque and 18 otherwise, and
    // opaque CMYK also takes 18.
    const Case cases[] = {
        {colour(ColorSpace_Gray, {0.5f, 1.0f}), 6, 1},
        {colour(ColorSpace_Gray, {0.5f, 0.25f}), 10, 1},
        {colour(ColorSpace_RGB, {0.1f, 0.2f, 0.3f, 1.0f}), 14, 3},
        {colour(ColorSpace_RGB, {0.1f, 0.2f, 0.3f, 0.5f}), 18, 3},
        {colour(ColorSpace_LAB, {0.7f, 0.4f, 0.6f, 1.0f}), 14, 3},
        {colour(ColorSpace_CMYK, {0.1f, 0.2f, 0.3f, 0.4f, 1.0f}), 18, 4},
        {channel, 7, 1},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = written([&](BaseReadWrite& s) { return writeColor(s, c.color); });
        ASSERT_EQ(bytes.size(), c.size);
        // The length byte counts the whole record, itself included.
        EXPECT_EQ(int(std::uint8_t(bytes[0])), c.size);
        readAll(bytes, [&](BlockFileStruct& w) {
            const ColorExchange back = readColor(w);
            EXPECT_TRUE(back.isEqual(c.color, false)) << c.size;
            EXPECT_FALSE(back.profile);
        });
    }
}

TEST(OrvikValues, ColourRecordsAreRefusedBeyondTheirSpaceOrWindow)
{
    // Space 0 with channel 12, space 5 (indexed) and space 9 are damaged.
    const QByteArray damaged[] = {QByteArray("\x07\x00\x0c\0\0\0\0", 7), QByteArray("\x06\x05\0\0\0\0", 6),
                                  QByteArray("\x06\x09\0\0\0\0", 6)};
    for (const QByteArray& bytes : damaged)
        readAll(
            bytes, [](BlockFileStruct& w) { EXPECT_EQ(messageOf([&] { readColor(w); }), "Damaged file!"); },
            -2);
    // A length past the window.
    readAll(
        QByteArray("\x20\x01\0\0\0\0", 6),
        [](BlockFileStruct& w) { EXPECT_EQ(messageOf([&] { readColor(w); }), "Read beyond of file!"); }, 1);
    // Length 3 with RGB components: the components are read, no alpha.
    QByteArray short3("\x03\x02", 2);
    const float rgb[3] = {0.5f, 0.25f, 1.0f};
    short3.append(reinterpret_cast<const char*>(rgb), 12);
    // These four bytes lie where alpha would be. The read has to stop at 2 + 12 = 14 and leave
    // alpha at 1; taking them in would give alpha 0.
    short3.append(QByteArray("\0\0\0\0", 4));
    readAll(
        short3,
        [&](BlockFileStruct& w) {
            const ColorExchange c = readColor(w);
            EXPECT_EQ(c.values[1], 0.25f);
            EXPECT_EQ(c.values[3], 1.0f);
        },
        14);
}

TEST(OrvikValues, ColoursAreStoredInTheBuiltInProfileOfTheirSpace)
{
    using namespace DataStorage;
    ColorExchange srgb = colour(ColorSpace_RGB, {0.2f, 0.5f, 0.8f, 1.0f});
    srgb.profile = builtin("*sRGB");
    readAll(written([&](BaseReadWrite& s) { return writeColor(s, srgb); }), [&](BlockFileStruct& w) {
        const ColorExchange back = readColor(w);
        // The colour is already in the built-in profile, so no conversion may touch it and the
        // floats come back exactly.
        EXPECT_EQ(back.values[0], 0.2f);
        EXPECT_EQ(back.values[2], 0.8f);
    });

    auto adobe = CMM::cProfile::ptr_t::make();
    ASSERT_TRUE(adobe.data()->loadFromFile(QStringLiteral("/usr/share/color/icc/colord/AdobeRGB1998.icc")));
    ColorExchange wide = srgb;
    wide.profile = adobe;
    ColorExchange expected(ColorSpace_RGB);
    expected.profile = builtin("*sRGB");
    // The expected values come from the same conversion the writer is meant to make, which allows
    // an exact comparison below.
    wide.convertTo(expected);
    // Confirms that the two profiles really differ for this colour. Without a visible shift the
    // test would also pass if the writer stored the values unconverted.
    ASSERT_GT(std::fabs(expected.values[0] - 0.2f), 0.01f);
    readAll(written([&](BaseReadWrite& s) { return writeColor(s, wide); }), [&](BlockFileStruct& w) {
        const ColorExchange back = readColor(w);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(back.values[i], expected.values[i]);
        // The record has no place for a profile; the space alone tells the reader how to take the
        // values.
        EXPECT_FALSE(back.profile);
    });
}

TEST(OrvikValues, IndexedColourIsStoredAsRgbAndReadsBack)
{
    using namespace DataStorage;
    ColorExchange indexed(ColorSpace_Indexed);
    indexed.values[0] = 0.5f;
    const QByteArray bytes = written([&](BaseReadWrite& s) { return writeColor(s, indexed); });
    // 14 bytes is the size of an opaque RGB record. The reader refuses the indexed space as
    // damaged, so the writer has to convert before storing.
    ASSERT_EQ(bytes.size(), 14);
    EXPECT_EQ(bytes[1], char(ColorSpace_RGB));
    readAll(bytes, [](BlockFileStruct& w) { EXPECT_EQ(readColor(w).colorSpace, ColorSpace_RGB); });
}

TEST(OrvikValues, GradientRoundTripAndShortStopLists)
{
    using namespace DataStorage;
    GradientData g;
    g.smoothness = 40;
    GradientData::Stop mid;
    mid.position = 0.5f;
    mid.colorEnabled = false;
    mid.opacity = 30;
    mid.color = colour(ColorSpace_LAB, {0.5f, 0.5f, 0.5f, 1.0f});
    // The new stop goes between the two default ones, so the record holds three. The reader must
    // also keep their order.
    g.stops.insert(g.stops.begin() + 1, mid);
    const QByteArray bytes = written([&](BaseReadWrite& s) { return writeGradient(s, g); });
    readAll(bytes, [&](BlockFileStruct& w) {
        GradientData back;
        // Clearing the default stops first shows that what is found afterwards was put there by
        // readGradient.
        back.stops.clear();
        readGradient(w, back);
        EXPECT_EQ(back.smoothness, 40);
        ASSERT_EQ(back.stops.size(), 3u);
        EXPECT_EQ(back.stops[1].position, 0.5f);
        EXPECT_FALSE(back.stops[1].colorEnabled);
        EXPECT_TRUE(back.stops[1].opacityEnabled);
        EXPECT_EQ(back.stops[1].opacity, 30);
        EXPECT_TRUE(back.stops[1].color.isEqual(mid.color, false));
    });
    // One stop: smoothness kept, default stops, the stop's bytes not consumed.
    QByteArray one = bytes;
    // Smoothness takes bytes 0 to 3 and the stop count bytes 4 to 7, low byte first. This turns 3
    // into 1, and a gradient needs at least two stops, so reading ends at offset 8.
    one[4] = 1;
    readAll(
        one,
        [](BlockFileStruct& w) {
            GradientData back;
            back.stops.clear();
            readGradient(w, back);
            EXPECT_EQ(back.smoothness, 40);
            EXPECT_EQ(back.stops.size(), GradientData().stops.size());
        },
        8);
    // A count far beyond the record ends at the record's end.
    QByteArray huge = bytes;
    // The highest byte of the count makes it 0x7F000003, over two thousand million stops. The
    // reader has to run into the window's end and must not reserve memory for that many
    // beforehand.
    huge[7] = char(0x7f);
    readAll(
        huge,
        [](BlockFileStruct& w) {
            GradientData back;
            EXPECT_EQ(messageOf([&] { readGradient(w, back); }), "Read beyond of file!");
        },
        -2);
}

TEST(OrvikValues, GradientGeometry)
{
    GradientGeometry g;
    g.opacity = 55;
    g.mode = 7;
    g.reverse = true;
    g.dither = false;
    g.shape = GradientGeometry::Diamond;
    g.offsetX = 0.25;
    g.offsetY = -0.5;
    g.angle = 33.5;
    g.scale = 1.5;
    QByteArray bytes = written([&](BaseReadWrite& s) { return writeGradientGeometry(s, g); });
    // Opacity and mode take 4 bytes each, then come one byte each for reverse, dither and shape,
    // and four doubles. That puts reverse at offset 8 and shape at offset 10, the bytes changed
    // below.
    EXPECT_EQ(bytes.size(), 4 + 4 + 3 + 32);
    readAll(bytes, [&](BlockFileStruct& w) {
        GradientGeometry back;
        readGradientGeometry(w, back);
        EXPECT_EQ(back.opacity, 55u);
        EXPECT_EQ(back.mode, 7u);
        EXPECT_TRUE(back.reverse);
        EXPECT_FALSE(back.dither);
        EXPECT_EQ(back.shape, GradientGeometry::Diamond);
        EXPECT_EQ(back.angle, 33.5);
        EXPECT_EQ(back.scale, 1.5);
    });
    bytes[10] = 9; // shape
    bytes[8] = 5;  // reverse
    // An unknown shape falls back to Linear, and a flag byte other than 0 counts as true, so odd
    // values do not make the record unreadable.
    readAll(bytes, [](BlockFileStruct& w) {
        GradientGeometry back;
        readGradientGeometry(w, back);
        EXPECT_EQ(back.shape, GradientGeometry::Linear);
        EXPECT_TRUE(back.reverse);
    });
}

// A closed outline with straight and curved parts and with mode, group, fill and name set
// explicitly, so that a field lost on the way shows up in expectSamePath.
SharedPtr<DataStorage::VPath> samplePath()
{
    auto p = SharedPtr<DataStorage::VPath>::make();
    DataStorage::VPath* path = p.data();
    path->moveTo(1, 2);
    path->lineTo(10, 2);
    path->cubicTo({12, 4}, {12, 8}, {10, 10});
    path->lineTo(1, 2);
    path->setMode(DataStorage::VPath::Subtract);
    path->setGroup(3);
    path->setWindingFill(true);
    path->setName(QStringLiteral("outline"));
    return p;
}

void expectSamePath(const DataStorage::VPath& a, const DataStorage::VPath& b)
{
    EXPECT_EQ(a.mode(), b.mode());
    EXPECT_EQ(a.group(), b.group());
    EXPECT_EQ(a.name(), b.name());
    EXPECT_EQ(a.testFlag(DataStorage::VPath::Convex), b.testFlag(DataStorage::VPath::Convex));
    EXPECT_EQ(a.testFlag(DataStorage::VPath::WindingFill), b.testFlag(DataStorage::VPath::WindingFill));
    // On different counts this leaves the helper before the loop, which would otherwise index past
    // the shorter list. The calling test goes on.
    ASSERT_EQ(a.nodes().size(), b.nodes().size());
    for (std::size_t i = 0; i < a.nodes().size(); ++i) {
        EXPECT_EQ(a.nodes()[i].x, b.nodes()[i].x);
        EXPECT_EQ(a.nodes()[i].y, b.nodes()[i].y);
        EXPECT_EQ(a.nodes()[i].type, b.nodes()[i].type);
    }
}

TEST(OrvikValues, VPathRoundTrip)
{
    for (const auto mode : {DataStorage::VPath::Add, DataStorage::VPath::Subtract, DataStorage::VPath::Intersect}) {
        SCOPED_TRACE(int(mode));
        auto path = samplePath();
        path.data()->setMode(mode);
        const QByteArray bytes = written([&](BaseReadWrite& s) { return writeVPath(s, *path); });
        // The fixed part is 4 + 4 + 16 bytes, three single bytes from offset 24, and the node
        // count at offset 27. A node is two doubles and a type byte, 17 in all, and "outline" with
        // its 0 byte takes 8.
        EXPECT_EQ(bytes.size(), 4 + 4 + 16 + 3 + 4 + int(path->nodes().size()) * 17 + 8);
        readAll(bytes, [&](BlockFileStruct& w) { expectSamePath(*readVPath(w), *path); });
    }
}

TEST(OrvikValues, VPathNamesReadBackWhole)
{
    // The names that could break a format ended by a 0 byte: a zero character inside, a zero
    // character alone, U+FFFF, and characters of several bytes including one beyond the 16-bit
    // range.
    const QString names[] = {
        QStringLiteral("a") + QChar(0) + QStringLiteral("b"),
        QString(QChar(0)),
        QStringLiteral("z") + QChar(0xFFFF),
        QStringLiteral("Pfad \u00e4\u4e2d ") + QString::fromUcs4(U"\U0001F600"),
    };
    for (const QString& name : names) {
        auto path = samplePath();
        path.data()->setName(name);
        const QByteArray bytes = written([&](BaseReadWrite& s) { return writeVPath(s, *path); });
        // The record keeps its layout: one 0 byte ends the name and the record.
        EXPECT_EQ(bytes.indexOf('\0', 27 + 4 + int(path->nodes().size()) * 17), bytes.size() - 1);
        // The bytes added after the record are not 0, so a reader that misses the end of the name
        // would take them in and the following readU32 would fail.
        readAll(bytes + QByteArray(4, '\x7f'), [&](BlockFileStruct& w) {
            EXPECT_EQ(readVPath(w)->name().toUcs4(), name.toUcs4());
            EXPECT_EQ(w.readU32(), 0x7F7F7F7Fu);
        });
    }
    // Names of older files: UTF-8 bytes up to the 0 byte.
    auto path = samplePath();
    path.data()->setName(QString());
    QByteArray older = written([&](BaseReadWrite& s) { return writeVPath(s, *path); });
    // With an empty name the record ends in a single 0 byte. Removing it lets the older name,
    // which brings its own 0 byte, take its place.
    older.chop(1);
    older.append("Ebene \xc3\xa4\xe4\xb8\xad\0", 12);
    readAll(older, [](BlockFileStruct& w) { EXPECT_EQ(readVPath(w)->name(), QStringLiteral("Ebene \u00e4\u4e2d")); });
}

TEST(OrvikValues, VPathOddValues)
{
    auto path = SharedPtr<DataStorage::VPath>::make();
    path.data()->moveTo(0, 0);
    path.data()->lineTo(5, 0);
    QByteArray bytes = written([&](BaseReadWrite& s) { return writeVPath(s, *path); });
    bytes[24] = 5;               // mode
    // Nodes start at 27 + 4 = 31. One node of 17 bytes and the two doubles of the second lead to
    // offset 64, its type byte.
    bytes[27 + 4 + 17 + 16] = 7; // second node's type
    readAll(bytes, [](BlockFileStruct& w) {
        const auto back = readVPath(w);
        EXPECT_EQ(back->mode(), DataStorage::VPath::Add);
        // Two MoveTo nodes in a row: the second one moves the first.
        ASSERT_EQ(back->nodes().size(), 1u);
        EXPECT_EQ(back->nodes()[0].x, 5.0);
        // The line from 0 to 5 is gone, so bounds kept from before would be wrong. Either they are
        // marked for a new calculation or they already have no width.
        EXPECT_TRUE(back->testFlag(DataStorage::VPath::BoundsDirty) || back->boundingRect().width() == 0);
    });
    // A node count far beyond the record.
    QByteArray huge = bytes;
    // The three low bytes make the count 0x00FFFFFF, about 16.7 million nodes. As with the
    // gradient stops, reading has to stop at the window's end.
    huge[27] = char(0xff);
    huge[28] = char(0xff);
    huge[29] = char(0xff);
    readAll(
        huge, [](BlockFileStruct& w) { EXPECT_EQ(messageOf([&] { readVPath(w); }), "Read beyond of file!"); },
        -2);
}

TEST(OrvikValues, DocPathBody)
{
    EXPECT_TRUE(written([](BaseReadWrite& s) { return writeDocPath(s, nullptr); }).isEmpty());

    Document::DocPath path;
    path.name = QStringLiteral("Path 1");
    auto data = Document::DocPath::DataPtr::make();
    auto paths = SharedPtr<DataStorage::VPaths>::make();
    // Two paths follow each other in the body. The second can come out right only if reading the
    // first stopped exactly at its end.
    paths.data()->paths().push_back(samplePath());
    paths.data()->paths().push_back(samplePath());
    data.data()->paths = paths;
    data.data()->position = {12.5, -3};
    // The transform values differ from each other, so two fields swapped between writer and reader
    // would be noticed.
    data.data()->params.angle = 30;
    data.data()->params.scaleX = 2;
    data.data()->params.shearY = 0.25;
    data.data()->params.perspectiveX = 0.001;
    path.data = data;
    const QByteArray bytes = written([&](BaseReadWrite& s) { return writeDocPath(s, &path); });
    readAll(bytes, [&](BlockFileStruct& w) {
        Document::DocPath back;
        readDocPath(w, back);
        EXPECT_EQ(back.name, path.name);
        ASSERT_TRUE(back.data && back.data->paths);
        EXPECT_EQ(back.data->position.x, 12.5);
        EXPECT_EQ(back.data->position.y, -3.0);
        EXPECT_EQ(back.data->params.angle, 30.0f);
        EXPECT_EQ(back.data->params.scaleX, 2.0);
        EXPECT_EQ(back.data->params.shearY, 0.25);
        EXPECT_EQ(back.data->params.perspectiveX, 0.001);
        ASSERT_EQ(back.data->paths->paths().size(), 2u);
        // samplePath() builds a fresh equal path, so the comparison is by content and not with the
        // object that was written.
        expectSamePath(*back.data->paths->paths()[1], *samplePath());
        EXPECT_GT(back.GetBounds().width(), 0);
    });
}

} // namespace OrvikValuesTest
