// Writing directories: layout byte for byte in both byte orders, value
// conversions by the tag tables, relocations, strip positions, rationals,
// and what the reader makes of what was written.
#include "TagTestSupport.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace TagTest;

namespace {

// An in-memory file that already holds the 8-byte TIFF header, so a directory written next starts
// at offset 8. The stream points at the device and the device at the byte array. They are declared
// in that order so that destruction runs the other way, from stream to data.
struct Output {
    explicit Output(bool big)
    {
        device.setBuffer(&data);
        device.open(QIODevice::ReadWrite);
        stream = std::make_unique<BaseReadWrite>(&device, big ? kByteOrderMM : kByteOrderII);
        // The mark reads the same in either byte order, being one letter twice. 42 and the offset
        // 8 do depend on the order the stream was opened with.
        stream->writeU16(big ? kByteOrderMM : kByteOrderII);
        stream->writeU16(42);
        stream->writeU32(8);
    }
    QByteArray data;
    QBuffer device;
    std::unique_ptr<BaseReadWrite> stream;
};

// Builds a directory for the writer. The name is more than a label: entryBytes passes its table
// name here, and tags foreign to the named directory are left out, as NothingToWrite shows for
// LensModel in IFD0.
ContainerNode::ptr_t container(const char* name, std::initializer_list<DataNode::ptr_t> data,
                               std::initializer_list<ContainerNode::ptr_t> children = {})
{
    auto c = makeContainerNode(QByteArray(name));
    for (const auto& d : data)
        c->setData(d);
    for (const auto& child : children)
        c->addChild(child);
    return c;
}

// One entry written alone: its 12 bytes and the data area.
std::pair<QByteArray, QByteArray> entryBytes(const char* table, const DataNode::ptr_t& source)
{
    Output out(false);
    std::vector<std::uint32_t> relocations;
    std::uint32_t next = 0;
    // With one entry the layout is fixed: the entry count at 8, the entry at 10 to 21, the link to
    // the next directory at 22 to 25, and data from 26. A second entry in the container would
    // shift the data area and break both cuts below.
    TagsFileStruct::writeExifIfds(container(table, {source}), *out.stream, relocations, next);
    return {out.data.mid(10, 12), out.data.mid(26)};
}

} // namespace

TEST(TagWrite, ExifBlockByteForByte)
{
    for (bool big : {false, true}) {
        SCOPED_TRACE(big ? "MM" : "II");
        Output out(big);
        // MakerNote has no counterpart in the expected bytes: the EXIF directory comes out with
        // ExposureTime as its one entry.
        const auto ifd0 = container("IFD0", {node("Orientation", {1})},
                                    {container("EXIF", {node("ExposureTime", {0.004}), node("MakerNote", {1})})});
        std::vector<std::uint32_t> relocations;
        // Preset to a wrong value, so the check for 34 proves that the writer set it.
        std::uint32_t next = 99;
        EXPECT_EQ(TagsFileStruct::writeExifIfds(ifd0, *out.stream, relocations, next), 2);
        Builder expected(big);
        expected.setFirst(8);
        // IFD0 takes 2 + 2 * 12 + 4 = 30 bytes from offset 8, so the EXIF directory starts at 38,
        // the value of the pointer tag 34665.
        expected.dir({{274, 3, 1, expected.shorts(1)}, {34665, 4, 1, 38}});
        // One entry makes this directory 18 bytes long, 38 to 55, so its rational lies at 56.
        // 0.004 is stored there as 1/250, and those 8 bytes bring the block to 64.
        expected.dir({{33434, 5, 1, 56}});
        expected.u32(1);
        expected.u32(250);
        EXPECT_EQ(out.data.toHex(), expected.data().toHex());
        EXPECT_EQ(out.data.size(), 64);
        // The position of IFD0's link to the next directory, 8 + 2 + 2 * 12 = 34, handed back so
        // that a caller can fill it in later.
        EXPECT_EQ(next, 34u);
        // Positions of the fields that hold offsets, not the offsets themselves: the EXIF
        // pointer's value field at 22 + 8 = 30 and ExposureTime's at 40 + 8 = 48. Orientation
        // keeps its value in the entry and is not listed.
        EXPECT_EQ(relocations, (std::vector<std::uint32_t>{30, 48}));
    }
}

TEST(TagWrite, NothingToWrite)
{
    Output out(false);
    // Both outputs start with something in them, to show that a call that writes nothing leaves
    // them alone: the 7 stays the one relocation, and next stays 5.
    std::vector<std::uint32_t> relocations{7};
    std::uint32_t next = 5;
    // None of these yields an entry: a tag from another directory's table, a thumbnail offset
    // without the thumbnail's bytes, an IFD1 child and an empty EXIF. The writer must then not
    // leave even an empty directory, so the size stays at the header's 8 bytes.
    const auto c = container("IFD0", {node("LensModel", {QString("x")}), node("JPEGInterchangeFormat", {3})},
                             {container("IFD1", {node("ImageWidth", {1})}), container("EXIF", {})});
    EXPECT_EQ(TagsFileStruct::writeExifIfds(c, *out.stream, relocations, next), 0);
    EXPECT_EQ(out.data.size(), 8);
    EXPECT_EQ(next, 5u);
    EXPECT_EQ(relocations.size(), 1u);
}

TEST(TagWrite, EntriesByTable)
{
    struct Case {
        const char* table;
        DataNode::ptr_t source;
        QByteArray entry; // tag, type, count, value field (little-endian)
        // Empty when the value fits the entry's four value bytes. Otherwise the value field holds
        // 26, the offset where entryBytes finds the data area.
        QByteArray data;
    };
    const QDateTime when(QDate(2024, 3, 5), QTime(6, 7, 8));
    // Four bytes is the limit for a value kept in the entry: "abc" with its NUL fits, "abcd" with
    // its NUL makes 5 and moves to 26. Unusable input still gives a well-formed field: text that
    // is no date becomes 20 NULs, a WhitePoint without values two rationals 0/1, a negative number
    // in an unsigned rational 0/1, and the short version "2.3" is filled up to 2, 3, 0, 0.
    const Case cases[] = {
        {"EXIF", node("PixelXDimension", {640}), bytes({0x02, 0xA0, 4, 0, 1, 0, 0, 0, 0x80, 2, 0, 0}), {}},
        {"IFD0", node("DotRange", {1, 2}), bytes({0x50, 1, 3, 0, 2, 0, 0, 0, 1, 0, 2, 0}), {}},
        // ASCII values gain their NUL.
        {"IFD0", node("Make", {QString("abc")}), bytes({0x0F, 1, 2, 0, 4, 0, 0, 0, 'a', 'b', 'c', 0}), {}},
        {"IFD0", node("Make", {QByteArray("abc\0", 4)}), bytes({0x0F, 1, 2, 0, 4, 0, 0, 0, 'a', 'b', 'c', 0}), {}},
        {"IFD0", node("Make", {QByteArray("abcd")}), bytes({0x0F, 1, 2, 0, 5, 0, 0, 0, 26, 0, 0, 0}),
         QByteArray("abcd\0", 5)},
        {"IFD0", node("DateTime", {when}), bytes({0x32, 1, 2, 0, 20, 0, 0, 0, 26, 0, 0, 0}),
         QByteArray("2024:03:05 06:07:08\0", 20)},
        {"IFD0", node("DateTime", {QString("no date")}), bytes({0x32, 1, 2, 0, 20, 0, 0, 0, 26, 0, 0, 0}),
         QByteArray(20, '\0')},
        {"IFD0", node("WhitePoint", {}), bytes({0x3E, 1, 5, 0, 2, 0, 0, 0, 26, 0, 0, 0}),
         bytes({0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0})},
        {"EXIF", node("FNumber", {2.8}), bytes({0x9D, 0x82, 5, 0, 1, 0, 0, 0, 26, 0, 0, 0}),
         bytes({14, 0, 0, 0, 5, 0, 0, 0})},
        {"EXIF", node("ExposureBiasValue", {-0.5}), bytes({0x04, 0x92, 10, 0, 1, 0, 0, 0, 26, 0, 0, 0}),
         bytes({0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0})},
        {"IFD0", node("XResolution", {-1.0}), bytes({0x1A, 1, 5, 0, 1, 0, 0, 0, 26, 0, 0, 0}),
         bytes({0, 0, 0, 0, 1, 0, 0, 0})},
        {"GPS", node("GPSVersionID", {QString("2.2.0.0")}), bytes({0, 0, 1, 0, 4, 0, 0, 0, 2, 2, 0, 0}), {}},
        {"GPS", node("GPSVersionID", {QString("2.3")}), bytes({0, 0, 1, 0, 4, 0, 0, 0, 2, 3, 0, 0}), {}},
        // Four numbers, as WebP's reader keeps the bytes.
        {"GPS", node("GPSVersionID", {2, 3, 1, 0}), bytes({0, 0, 1, 0, 4, 0, 0, 0, 2, 3, 1, 0}), {}},
        // BYTE fields kept as bytes (a file's) or as numbers (WebP's reader).
        {"GPS", node("GPSAltitudeRef", {QByteArray(1, '\1')}), bytes({5, 0, 1, 0, 1, 0, 0, 0, 1, 0, 0, 0}), {}},
        {"GPS", node("GPSAltitudeRef", {0}), bytes({5, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0}), {}},
        {"GPS", node("GPSAltitudeRef", {1}), bytes({5, 0, 1, 0, 1, 0, 0, 0, 1, 0, 0, 0}), {}},
        {"IFD0", node("XPTitle", {76, 0, 97, 0}), bytes({0x9B, 0x9C, 1, 0, 4, 0, 0, 0, 'L', 0, 'a', 0}), {}},
        {"Interoperability", node("InteroperabilityIndex", {QString("R98")}),
         bytes({1, 0, 2, 0, 4, 0, 0, 0, 'R', '9', '8', 0}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source->name().constData());
        const auto written = entryBytes(c.table, c.source);
        // Compared as hex so that a failure prints readable bytes.
        EXPECT_EQ(written.first.toHex(), c.entry.toHex());
        EXPECT_EQ(written.second.toHex(), c.data.toHex());
    }
}

TEST(TagWrite, Rationals)
{
    struct Case {
        double x;
        // The sign is carried by the numerator; the denominator stays positive, also for values
        // out of range.
        std::int32_t n, d;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // 355/113 is accepted for 3.14159265, being off by less than 3e-7, while 0.333 must not
    // collapse to 1/3, which is off by 3e-4. Values too large for 32 bits stop at 2147483647 over
    // 1, with the same magnitude on the negative side, and NaN becomes 0/1.
    const Case cases[] = {
        {3.14159265, 355, 113}, {0.004, 1, 250},   {-2.75, -11, 4},       {0.5, 1, 2},
        {72, 72, 1},            {1.0 / 3, 1, 3},   {4.7, 47, 10},         {0.333, 333, 1000},
        {0, 0, 1},              {1e12, 2147483647, 1}, {-1e12, -2147483647, 1}, {inf, 2147483647, 1},
        {-inf, -2147483647, 1}, {std::nan(""), 0, 1}, {1e-12, 0, 1},     {2147483646.5, 2147483646, 1},
        // The search's next term past 32 bits: the continued fraction's.
        {1.093, 1093, 1000},    {-1.093, -1093, 1000},
        // 55/12 = 4.58 takes the nearer 5; cut down to 4 the search strays to 61495/281852.
        {12.0 / 55, 12, 55},
    };
    for (const Case& c : cases) {
        const auto r = TagsFileStruct::rationalFromDouble(c.x);
        EXPECT_EQ(r.numerator, c.n) << c.x;
        EXPECT_EQ(r.denominator, c.d) << c.x;
    }
    // Values no 32-bit fraction reaches within a millionth still end.
    for (double x : {1e-9, 123456.789012, 1e9 + 0.5, 0.1234567891}) {
        const auto r = TagsFileStruct::rationalFromDouble(x);
        // Which fraction comes out is left open here. A positive denominator is the rule to keep,
        // since a reader divides by it.
        EXPECT_GT(r.denominator, 0) << x;
    }
}

TEST(TagWrite, StripPositionsPointAtTheFirstValue)
{
    // One strip keeps its position inside the entry; three need 12 bytes and move to the data
    // area. The returned positions must be right for both.
    for (int strips : {1, 3}) {
        for (bool big : {false, true}) {
            Output out(big);
            auto offsets = makeDataNode(QByteArray("StripOffsets"));
            auto counts = makeDataNode(QByteArray("StripByteCounts"));
            for (int i = 0; i < strips; ++i) {
                // Placeholders that reserve a slot for each strip, to be overwritten once the
                // directory stands.
                offsets->append(0u);
                counts->append(0u);
            }
            const auto ifd = container("IFD0", {node("ImageWidth", {4}), offsets, node("RowsPerStrip", {1}), counts},
                                       {container("EXIF", {node("FNumber", {2.0})})});
            std::vector<std::uint32_t> relocations;
            std::uint32_t next = 0, offsetsAt = 0, countsAt = 0;
            TagsFileStruct::writeTiffIfd(ifd, *out.stream, relocations, next, offsetsAt, countsAt);
            // Past the header, the entry count and the ImageWidth entry, then 8 bytes into the
            // StripOffsets entry: its value field at 30. With three strips the position depends on
            // the data area, so the patching below tests it instead.
            if (strips == 1)
                EXPECT_EQ(offsetsAt, 8u + 2 + 12 + 8);
            for (int i = 0; i < strips; ++i) {
                // The step of 4 requires the writer to store these fields as 32-bit values, even
                // though the zeros passed in would fit 16 bits.
                out.stream->seek(offsetsAt + 4 * std::uint32_t(i));
                out.stream->writeU32(1000 + std::uint32_t(i));
                out.stream->seek(countsAt + 4 * std::uint32_t(i));
                out.stream->writeU32(2000 + std::uint32_t(i));
            }
            // The reader hangs the file's first directory under a node named TMP, as its child 0.
            const auto read = readTree(out.data)->getChild(QByteArray("TMP"))->getChild(0);
            const auto o = read->getData(QByteArray("StripOffsets"));
            const auto n = read->getData(QByteArray("StripByteCounts"));
            // Stops the test here if the count is wrong, because the loop below indexes by strips.
            ASSERT_EQ(o->values().size(), std::size_t(strips));
            for (int i = 0; i < strips; ++i) {
                EXPECT_EQ(o->valueAt(i).toUInt(), 1000u + std::uint32_t(i));
                EXPECT_EQ(n->valueAt(i).toUInt(), 2000u + std::uint32_t(i));
            }
            // The entry just before StripOffsets, which a patch written too early would have
            // damaged.
            EXPECT_EQ(read->getData(QByteArray("ImageWidth"))->valueAt(0).toUInt(), 4u);
        }
    }
}

TEST(TagWrite, WrittenTreeReadsBack)
{
    // A stub with only a JPEG's start and end marks around three bytes, enough to follow it
    // through the writer and back.
    const QByteArray thumb = bytes({0xFF, 0xD8, 1, 2, 3, 0xFF, 0xD9});
    const QDateTime when(QDate(2021, 7, 1), QTime(12, 0, 0));
    // Used for both byte orders, so the second pass also relies on the first having left the tree
    // unchanged.
    const auto tree = container(
        "IFD0",
        {node("Make", {QString("Maker")}), node("XResolution", {300.0}), node("DateTime", {when}),
         node("JPEGInterchangeFormatArray", {thumb})},
        {container("EXIF", {node("ExposureTime", {0.01}), node("ISOSpeedRatings", {100}),
                            node("DateTimeOriginal", {when}), node("UserComment", {QByteArray("ASCII\0\0\0hi", 10)})},
                   {container("Interoperability", {node("InteroperabilityIndex", {QString("R98")})})}),
         container("GPS", {node("GPSVersionID", {QString("2.3.0.0")}), node("GPSLatitude", {48.0, 8.0, 30.5}),
                           node("GPSLatitudeRef", {QString("N")})}),
         container("SubIFD0", {node("ImageWidth", {16})}), container("SubIFD1", {node("ImageWidth", {8})})});
    for (bool big : {false, true}) {
        Output out(big);
        std::vector<std::uint32_t> relocations;
        std::uint32_t next = 0;
        TagsFileStruct::writeExifIfds(tree, *out.stream, relocations, next);
        const auto root = readTree(out.data);
        const auto ifd = root->getChild(QByteArray("TMP"))->getChild(0);
        EXPECT_EQ(ifd->getData(QByteArray("Make"))->valueAt(0).toString(), "Maker");
        EXPECT_DOUBLE_EQ(ifd->getData(QByteArray("XResolution"))->valueAt(0).toDouble(), 300.0);
        EXPECT_EQ(ifd->getData(QByteArray("DateTime"))->valueAt(0).toDateTime(), when);
        EXPECT_EQ(ifd->getData(QByteArray("JPEGInterchangeFormatArray"))->valueAt(0).toByteArray(), thumb);
        EXPECT_EQ(ifd->getChild(QByteArray("SubIFD0"))->getData(QByteArray("ImageWidth"))->valueAt(0).toUInt(), 16u);
        EXPECT_EQ(ifd->getChild(QByteArray("SubIFD1"))->getData(QByteArray("ImageWidth"))->valueAt(0).toUInt(), 8u);
        // Written as a child of IFD0, but the reader puts EXIF, like GPS below, directly under the
        // root. The SubIFDs stay with their parent directory.
        const auto exif = root->getChild(QByteArray("EXIF"));
        EXPECT_DOUBLE_EQ(exif->getData(QByteArray("ExposureTime"))->valueAt(0).toDouble(), 0.01);
        EXPECT_EQ(exif->getData(QByteArray("ISOSpeedRatings"))->valueAt(0).toInt(), 100);
        EXPECT_EQ(exif->getData(QByteArray("DateTimeOriginal"))->valueAt(0).toDateTime(), when);
        // The 8-byte character code in front, "ASCII" and three NULs, is taken off by the reader.
        EXPECT_EQ(exif->getData(QByteArray("UserComment"))->valueAt(0).toString(), "hi");
        // Unlike Make, this text comes back as raw bytes, still with the NUL the writer added.
        EXPECT_EQ(exif->getChild(QByteArray("Interoperability"))
                      ->getData(QByteArray("InteroperabilityIndex"))
                      ->valueAt(0)
                      .toByteArray(),
                  QByteArray("R98\0", 4));
        const auto gps = root->getChild(QByteArray("GPS"));
        EXPECT_EQ(gps->getData(QByteArray("GPSVersionID"))->valueAt(0).toString(), "2.3.0.0");
        // The third value, the seconds, shows that all three rationals were stored in order: 30.5
        // travels as 61/2.
        EXPECT_DOUBLE_EQ(gps->getData(QByteArray("GPSLatitude"))->valueAt(2).toDouble(), 30.5);
        // Every offset the writer listed lies inside the block.
        for (std::uint32_t r : relocations)
            EXPECT_LE(r + 4, std::uint32_t(out.data.size()));
    }
}
