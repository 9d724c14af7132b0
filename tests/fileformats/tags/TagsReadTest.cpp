// Reading tag directories: entries by type, chains and their loop guard,
// the nesting cap, names and converted values, EXIF, GPS, Interoperability,
// XMP and the private layer directories.
#include "TagTestSupport.h"

#include "fileformats/FileFormatError.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

using namespace TagTest;

namespace {

// Field type codes as stored in a directory entry. The cases below write 8 (SSHORT), 9 (SLONG), 10
// (SRATIONAL) and 12 (DOUBLE) as plain numbers; 13 is the highest type the reader accepts.
constexpr std::uint16_t kByte = 1, kAscii = 2, kShort = 3, kLong = 4, kRational = 5, kUndefined = 7, kIfd = 13;

// Decodes one entry at the given position of the bytes.
DataNode::ptr_t decodeEntry(const Builder& b, std::uint32_t at)
{
    Reader r(b.data());
    r.tags->readMetaData(makeContainerNode()); // the byte order of the header
    // Seeking comes after the header read, so the entry is decoded from the requested place
    // wherever that read left the position.
    r.tags->seek(at);
    DataNode::ptr_t node = makeDataNode();
    r.tags->readEntry(node);
    // An entry takes 12 bytes: tag 2, type 2, count 4, value or offset 4. The reader must stand
    // right behind them even when the value was fetched from elsewhere, or the next entry would be
    // read from the wrong place.
    EXPECT_EQ(r.tags->pos(), at + 12);
    return node;
}

} // namespace

TEST(TagDirectoryRead, ChainsEndAtOffsetsSeenBefore)
{
    struct Case {
        const char* what;
        bool nextToSelf, nextToFirst, subIfdsToFirst, exifToFirst;
    };
    const Case cases[] = {
        {"self", true, false, false, false},
        {"back", false, true, false, false},
        {"SubIFDs and EXIF at the main directory", false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Builder b;
        // The value 8 in tags 330 and 34665 is the place of this very directory, so both pointers
        // lead back to what is already being read.
        const std::uint32_t first = b.dir({{256, kLong, 1, 10}, {330, kLong, 1, 8}, {34665, kLong, 1, 8}});
        const std::uint32_t second = b.dir({{256, kLong, 1, 20}});
        b.setFirst(first);
        b.setNext(first, second);
        if (c.nextToSelf)
            b.setNext(second, second);
        if (c.nextToFirst)
            b.setNext(second, first);
        // The two pointers name the first directory (or nothing when 8 is not it).
        ASSERT_EQ(first, 8u);
        const auto root = readTree(b.data());
        const auto tmp = root->getChild(QByteArray("TMP"));
        // Each directory shows up once. If a seen offset were followed again there would be more
        // children here, or the read would not end. ASSERT, because the lines below index both
        // children.
        ASSERT_EQ(tmp->children().size(), 2u);
        EXPECT_EQ(tmp->getChild(0)->name(), "IFD0");
        EXPECT_EQ(tmp->getChild(1)->name(), "IFD1");
        EXPECT_EQ(tmp->getChild(0)->attribute("IFD").toUInt(), first);
        // The SubIFDs pointer to the first directory adds no child, and the EXIF pointer to it
        // makes no "EXIF" container.
        EXPECT_TRUE(tmp->getChild(0)->children().empty());
        EXPECT_FALSE(hasChild(*root, "EXIF"));
        EXPECT_EQ(tmp->getChild(1)->getData(QByteArray("ImageWidth"))->valueAt(0).toUInt(), 20u);
    }
}

TEST(TagDirectoryRead, DirectoryOfTheChainReachedFirstAsSubIfd)
{
    // IFD0's SubIFDs name the directory the chain goes on to: it is read
    // once, as a sub-directory, and the chain ends there.
    Builder b;
    // The 0 in the SubIFDs entry is a placeholder: the second directory has no offset until it is
    // built.
    const std::uint32_t first = b.dir({{256, kLong, 1, 10}, {330, kLong, 1, 0}});
    const std::uint32_t second = b.dir({{256, kLong, 1, 20}});
    b.setFirst(first);
    b.setNext(first, second);
    // Patches the value field of the second entry: 2 bytes of entry count, 12 of the first entry,
    // then 8 of tag, type and count. With the directory at 8 that is offset 30.
    b.at32(first + 2 + 12 + 8, second);
    const auto tmp = readTree(b.data())->getChild(QByteArray("TMP"));
    // Only IFD0 is left at the top level. Sub-directories are thus read before the chain goes on,
    // and the chain then meets an offset already seen.
    ASSERT_EQ(tmp->children().size(), 1u);
    const auto sub = tmp->getChild(0)->getChild(QByteArray("SubIFD0"));
    EXPECT_EQ(sub->attribute("IFD").toUInt(), second);
    EXPECT_EQ(sub->getData(QByteArray("ImageWidth"))->valueAt(0).toUInt(), 20u);
}

TEST(TagDirectoryRead, EmptyDirectoryTakesNoIndex)
{
    Builder b;
    const std::uint32_t a = b.dir({{256, kLong, 1, 1}});
    // A directory without entries still has a next pointer, and the chain must go through it to
    // reach the third one.
    const std::uint32_t empty = b.dir({});
    const std::uint32_t c = b.dir({{256, kLong, 1, 3}});
    b.setFirst(a);
    b.setNext(a, empty);
    b.setNext(empty, c);
    const auto tmp = readTree(b.data())->getChild(QByteArray("TMP"));
    ASSERT_EQ(tmp->children().size(), 2u);
    // The index counts directories that gave a node, not links of the chain: the third link is
    // IFD1, not IFD2.
    EXPECT_EQ(tmp->getChild(1)->name(), "IFD1");
    EXPECT_EQ(tmp->getChild(1)->getData(QByteArray("ImageWidth"))->valueAt(0).toUInt(), 3u);
}

TEST(TagDirectoryRead, EntryTypes)
{
    for (bool big : {false, true}) {
        SCOPED_TRACE(big ? "MM" : "II");
        Builder b(big);
        // The offset is taken before the words are written, so it names the first of the three
        // numerator and denominator pairs.
        const std::uint32_t rationals = b.end();
        for (std::uint32_t v : {0u, 0u, 1u, 0u, 3u, 4u})
            b.u32(v);
        const std::uint32_t text = b.blob(QByteArray("Hello\0", 6));
        // -1/3 and the IEEE bytes of -2.75 in the block's order.
        const std::uint32_t bias = b.end();
        b.u32(std::uint32_t(-1));
        b.u32(3);
        const double d = -2.75;
        QByteArray doubleBytes(8, '\0');
        // The copy has the byte order of the host. Reversing it for "MM" gives big-endian bytes on
        // the condition that the host is little-endian.
        std::memcpy(doubleBytes.data(), &d, 8);
        if (big)
            std::reverse(doubleBytes.begin(), doubleBytes.end());
        const std::uint32_t doubleAt = b.blob(doubleBytes);
        // Columns are tag, type, count, value or offset, and optionally the inline bytes. Most
        // rows get their meaning from the type; 33723 and 37500 are there because the tag itself
        // changes how the value is read.
        const std::uint32_t dir = b.dir({
            {kRational, kRational, 3, rationals},       // 0/0, 1/0, 3/4
            {kShort, kShort, 1, b.shorts(65535, 7)},    // one value; the second word dropped
            {kShort, kShort, 0, b.shorts(9, 7)},        // count 0 read as 1
            {kAscii, kAscii, 3, 0, QByteArray("ab\0z")}, // inline: exactly count bytes
            {kAscii, kAscii, 6, text},                   // out of line, with "Offset"
            {33723, kLong, 3, text - 6},                 // IPTC as LONG: 12 bytes
            {37500, kUndefined, 100, 1234},              // maker note: an offset
            {8, 8, 2, b.shorts(0xFFFF, 2)},             // SSHORT sign-extended
            {37380, 10, 1, bias},                        // SRATIONAL
            {50000, 12, 1, doubleAt},                    // DOUBLE
            {50001, 9, 1, std::uint32_t(-5)},            // one SLONG, inline
        });
        b.setFirst(dir);
        const std::uint32_t at = dir + 2;
        // Each call decodes with a reader of its own, so the checks do not depend on one another
        // or on their order. Entry i starts at dir + 2 + 12 * i.
        auto entry = [&](int i) { return decodeEntry(b, at + 12 * std::uint32_t(i)); };

        const auto r = entry(0);
        ASSERT_EQ(r->values().size(), 3u);
        // 0/0 is read as 0 and not as NaN, while 1/0 in the next pair becomes infinity.
        EXPECT_EQ(r->valueAt(0).toDouble(), 0.0);
        EXPECT_TRUE(std::isinf(r->valueAt(1).toDouble()));
        EXPECT_DOUBLE_EQ(r->valueAt(2).toDouble(), 0.75);

        const auto s = entry(1);
        ASSERT_EQ(s->values().size(), 1u);
        EXPECT_EQ(s->valueAt(0).toInt(), 65535);

        const auto zero = entry(2);
        // The corrected count is also what the node reports: "Length" is 1 although the entry says
        // 0.
        EXPECT_EQ(zero->attribute("Length").toUInt(), 1u);
        EXPECT_EQ(zero->values().size(), 1u);

        // The terminator belongs to the three counted bytes and stays; the "z" fills the fourth
        // byte of the field and must not appear. A value held in the entry itself gets no
        // "Offset".
        EXPECT_EQ(entry(3)->valueAt(0).toByteArray(), QByteArray("ab\0", 3));
        EXPECT_FALSE(entry(3)->attribute("Offset").isValid());
        EXPECT_EQ(entry(4)->valueAt(0).toByteArray(), QByteArray("Hello\0", 6));
        EXPECT_EQ(entry(4)->attribute("Offset").toUInt(), text);

        const auto iptc = entry(5);
        // Three LONGs make 12 bytes, delivered as one byte array instead of three numbers. "Type"
        // and "Length" still describe the entry as stored.
        EXPECT_EQ(iptc->valueAt(0).toByteArray().size(), 12);
        EXPECT_EQ(iptc->attribute("Type").toInt(), kLong);
        EXPECT_EQ(iptc->attribute("Length").toUInt(), 3u);

        const auto maker = entry(6);
        // The 100 counted bytes are not fetched: the value is the offset itself, and the builder
        // wrote nothing at 1234.
        EXPECT_EQ(maker->valueAt(0).toUInt(), 1234u);
        EXPECT_EQ(maker->attribute("Offset").toUInt(), 1234u);

        const auto sshort = entry(7);
        EXPECT_EQ(sshort->valueAt(0).toInt(), -1);
        EXPECT_EQ(sshort->valueAt(1).toInt(), 2);

        EXPECT_DOUBLE_EQ(entry(8)->valueAt(0).toDouble(), -1.0 / 3.0);
        EXPECT_EQ(entry(9)->valueAt(0).toDouble(), -2.75);
        EXPECT_EQ(entry(10)->valueAt(0).toLongLong(), -5);
    }
}

TEST(TagDirectoryRead, HugeCountFailsBeforeAllocating)
{
    // Element sizes of 1, 2, 4, 8 and 8 bytes. The count must be checked without 32-bit overflow:
    // 8 + 0xFFFFFFFF would wrap to 7 and look as if it fitted. The cast on 12 keeps the list to
    // one type, which the loop needs to deduce it.
    for (std::uint16_t type : {kByte, kShort, kLong, kRational, std::uint16_t(12)}) {
        Builder b;
        const std::uint32_t dir = b.dir({{256, type, 0xFFFFFFFFu, 8}});
        b.setFirst(dir);
        try {
            decodeEntry(b, dir + 2);
            // Reached only when no exception came, which means the count was accepted.
            ADD_FAILURE() << "type " << type;
        } catch (const FileFormatError& e) {
            EXPECT_EQ(e.message(), "Bad TIFF tag!");
        }
    }
}

TEST(TagDirectoryRead, TypeAbove13EndsItsChainAndKeepsWhatCameBefore)
{
    Builder b;
    const std::uint32_t thumb = b.blob(bytes({0xFF, 0xD8, 0xFF, 0xD9}));
    const std::uint32_t first = b.dir({{256, kLong, 1, 5}});
    // Type 14 in the second entry stops the reading there. Tag 257 before it is kept, the valid
    // thumbnail pair 513 and 514 behind it is not reached, and neither is the third directory.
    const std::uint32_t second = b.dir({{257, kLong, 1, 6}, {258, 14, 1, 0}, {513, kLong, 1, thumb}, {514, kLong, 1, 4}});
    const std::uint32_t third = b.dir({{259, kShort, 1, 1}});
    b.setFirst(first);
    b.setNext(first, second);
    b.setNext(second, third);
    const auto tmp = readTree(b.data())->getChild(QByteArray("TMP"));
    // The directory that broke off keeps its node, so there are two children; the third directory
    // would have made three.
    ASSERT_EQ(tmp->children().size(), 2u);
    EXPECT_TRUE(hasData(*tmp->getChild(1), "ImageLength"));
    EXPECT_FALSE(hasData(*tmp->getChild(1), "JPEGInterchangeFormatArray"));
}

TEST(TagDirectoryRead, ThumbnailWithinTheStreamOnly)
{
    struct Case {
        std::uint32_t extraOffset, length;
        bool extracted;
    };
    // The thumbnail has four bytes: length 4 ends exactly at the end of the stream, length 5 goes
    // one byte past it, and an offset 100 too high starts outside.
    for (const Case& c : {Case{0, 4, true}, Case{0, 5, false}, Case{100, 4, false}}) {
        // The thumbnail is the last thing in the stream, so the bounds bite.
        Builder b;
        const std::uint32_t dir = b.dir({{513, kLong, 1, 0}, {514, kLong, 1, c.length}});
        b.setFirst(dir);
        const std::uint32_t thumb = b.blob(bytes({0xFF, 0xD8, 0xFF, 0xD9}));
        // The directory had to be written first to leave the thumbnail last, so its offset is
        // filled in afterwards, in the value field of the first entry.
        b.at32(dir + 2 + 8, thumb + c.extraOffset);
        const auto ifd = readTree(b.data())->getChild(QByteArray("TMP"))->getChild(0);
        // The offset and length entries stay in the directory whether or not the bytes could be
        // fetched.
        EXPECT_TRUE(hasData(*ifd, "JPEGInterchangeFormat"));
        EXPECT_TRUE(hasData(*ifd, "JPEGInterchangeFormatLength"));
        EXPECT_EQ(hasData(*ifd, "JPEGInterchangeFormatArray"), c.extracted) << c.extraOffset << " " << c.length;
        if (c.extracted)
            EXPECT_EQ(ifd->getData(QByteArray("JPEGInterchangeFormatArray"))->valueAt(0).toByteArray(),
                      bytes({0xFF, 0xD8, 0xFF, 0xD9}));
    }
}

TEST(TagDirectoryRead, NestingStopsAtTheCap)
{
    // Each directory points to a new one through a private IFD tag.
    Builder b;
    std::vector<std::uint32_t> dirs;
    // Tag 50000 has no special role here; its type, 13, makes the reader follow it as a directory.
    for (int i = 0; i < 40; ++i)
        dirs.push_back(b.dir({{256, kLong, 1, std::uint32_t(i)}, {50000, kIfd, 1, 0}}));
    // Links each directory to the one after it. The last keeps 0 and leads nowhere.
    for (int i = 0; i + 1 < 40; ++i)
        b.at32(dirs[std::size_t(i)] + 2 + 12 + 8, dirs[std::size_t(i) + 1]);
    b.setFirst(dirs[0]);
    auto node = readTree(b.data())->getChild(QByteArray("TMP"))->getChild(0);
    // IFD0 counts as level 1, so the cap includes the top directory. The 40 built above must stay
    // greater than kMaxDepth, otherwise the loop would measure the length of the file's chain and
    // not the cap.
    int depth = 1;
    while (!node->children().empty()) {
        node = node->getChild(0);
        ++depth;
    }
    EXPECT_EQ(depth, TagWalk::kMaxDepth);
}

TEST(TagDirectoryRead, DirectoryOf65535EntriesKeepsEveryName)
{
    Builder b;
    std::vector<Entry> entries;
    // Tags that lead elsewhere are replaced by 65535, so every entry stays.
    const std::uint32_t leading[] = {330, 513, 514, 700, 33424, 33723, 34310, 34665, 34853, 50740, 51071, 65024};
    // 65535 is the most a 16-bit entry count can hold. The value of each entry is its index, which
    // later shows which entry a name came from.
    for (std::uint32_t i = 0; i < 65535; ++i) {
        const bool leads = std::find(std::begin(leading), std::end(leading), i) != std::end(leading);
        entries.push_back({std::uint16_t(leads ? 65535 : i), kLong, 1, i});
    }
    b.setFirst(b.dir(entries));
    const auto ifd = readTree(b.data())->getChild(QByteArray("TMP"))->getChild(0);
    // Not an exact number, because entries with the same name end up as one node.
    EXPECT_GT(ifd->dataNodes().size(), 65000u);
    // Twelve entries carry tag 65535 and share this name. The last of them, at index 65024, is the
    // one that remains.
    EXPECT_EQ(ifd->getData(QByteArray("DCSHueShiftValues"))->valueAt(0).toUInt(), 65024u);
    EXPECT_EQ(ifd->getData(QByteArray("Unknown (40000)"))->valueAt(0).toUInt(), 40000u);
    // Tags 37387 and 41483 are both called FlashEnergy; the later entry replaces the earlier.
    EXPECT_EQ(ifd->getData(QByteArray("FlashEnergy"))->valueAt(0).toUInt(), 41483u);
}

TEST(TagNames, NamesAndConversions)
{
    // No stream is needed: naming and conversion work on the node alone. The byte order does
    // matter, as it decides how the UNICODE comment is decoded.
    TagsFileStruct tags(nullptr, kByteOrderII);
    struct Case {
        std::uint32_t id;
        QVariant value;
        const char* name;
        QVariant expected;
    };
    const QDateTime when(QDate(2024, 3, 5), QTime(6, 7, 8));
    // Text for 270 is cut at the first NUL, while 271 keeps its bytes. In 37510 the first eight
    // bytes name the encoding and are dropped: "UNICODE\0" followed by H, 0, i, 0 gives "Hi" in
    // little-endian order. A blank date becomes an invalid QDateTime, not raw text.
    const Case cases[] = {
        {271, QByteArray("Cam\0", 4), "Make", QByteArray("Cam\0", 4)},
        {270, QByteArray("Text\0more", 9), "ImageDescription", QString("Text")},
        {306, QByteArray("2024:03:05 06:07:08\0", 20), "DateTime", when},
        {36867, QByteArray("2024:03:05 06:07:08\0", 20), "DateTimeOriginal", when},
        {306, QByteArray("    :  :     :  :  \0", 20), "DateTime", QDateTime()},
        {37510, QByteArray("ASCII\0\0\0Hello\0\0", 15), "UserComment", QString("Hello")},
        {37510, QByteArray("UNICODE\0H\0i\0", 12), "UserComment", QString("Hi")},
        {37510, QByteArray(10, '\0'), "UserComment", QByteArray(10, '\0')},
        {41483, 1, "FlashEnergy", 1},
        {37387, 1, "FlashEnergy", 1},
        {51071, 1, "OrvikPrivateDirectory", 1},
        {40000, 1, "Unknown (40000)", 1},
        {0, 1, "Unknown (0)", 1},
        {34665, 1, "Exif IFD Pointer", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto node = makeDataNode();
        // nameEntry finds the tag through "Id", so it has to be set before the call.
        node->setAttribute("Id", std::int32_t(c.id));
        node->setValue(c.value);
        tags.nameEntry(node);
        EXPECT_EQ(node->name(), c.name);
        if (c.expected.type() == QVariant::DateTime) {
            EXPECT_EQ(node->valueAt(0).toDateTime(), c.expected.toDateTime());
            // The 20 characters have become a single date, and "Length" follows: 1, not 20.
            EXPECT_EQ(node->attribute("Length").toUInt(), 1u);
        } else {
            EXPECT_EQ(node->valueAt(0), c.expected);
        }
        // The two date tags mark their new type differently: 306 with the number 14, 36867 with
        // the text "TIFF_DATETIME". Code that reads "Type" has to expect both.
        if (c.id == 306)
            EXPECT_EQ(node->attribute("Type"), QVariant(std::int32_t(14)));
        if (c.id == 36867)
            EXPECT_EQ(node->attribute("Type").toByteArray(), "TIFF_DATETIME");
    }
}

TEST(ExifRead, ExifDirectoryReadOnceAndOnlyItself)
{
    Builder b;
    const std::uint32_t interop = b.dir({{1, kAscii, 4, 0, QByteArray("R98\0")}});
    const std::uint32_t extra = b.dir({{33434, kLong, 1, 99}});
    // The directory with ExposureTime is set as the next one of the EXIF directory. That link must
    // not be followed, unlike in the main chain.
    const std::uint32_t exif = b.dir({{33437, kLong, 1, 7}, {37500, kUndefined, 8, 0}, {40965, kLong, 1, interop}}, extra);
    const std::uint32_t emptyExif = b.dir({});
    const std::uint32_t main = b.dir({{34665, kLong, 1, exif}, {256, kLong, 1, 1}});
    // Two more EXIF pointers in IFD1: one to an empty directory, one back to the main directory.
    // Neither may add to or replace the container made from IFD0.
    const std::uint32_t second = b.dir({{34665, kLong, 1, emptyExif}, {34665, kLong, 1, main}});
    b.setFirst(main);
    b.setNext(main, second);
    const auto root = readTree(b.data());
    const auto ex = root->getChild(QByteArray("EXIF"));
    EXPECT_EQ(ex->dataNodes().size(), 1u); // FNumber; no MakerNote, nothing of the next directory
    EXPECT_TRUE(hasData(*ex, "FNumber"));
    EXPECT_FALSE(hasData(*ex, "ExposureTime"));
    const auto io = ex->getChild(QByteArray("Interoperability"));
    EXPECT_EQ(io->attribute("IFD").toUInt(), interop);
    EXPECT_EQ(io->getData(QByteArray("InteroperabilityIndex"))->valueAt(0).toByteArray(), QByteArray("R98\0", 4));
    EXPECT_EQ(root->children().size(), 2u); // TMP and EXIF alone
}

TEST(ExifRead, EmptyOrRevisitedExifMakesNoContainer)
{
    Builder b;
    const std::uint32_t empty = b.dir({});
    const std::uint32_t main = b.dir({{34665, kLong, 1, empty}, {34665, kLong, 1, 0}});
    b.setFirst(main);
    // Points the second EXIF entry at the directory that holds it, whose offset was not known
    // while it was being built.
    b.at32(main + 2 + 12 + 8, main);
    EXPECT_FALSE(hasChild(*readTree(b.data()), "EXIF"));
}

TEST(GpsRead, ChainMergesAndVersionBecomesText)
{
    struct Case {
        QByteArray version;
        const char* text;
    };
    for (const Case& c : {Case{bytes({2, 3, 0, 0}), "2.3.0.0"}, Case{bytes({2, 2}), "2.2.0.0"},
                          Case{bytes({200}), "200.0.0.0"}}) {
        Builder b;
        // Built before the first directory, which needs its offset as next pointer. It repeats tag
        // 1 with another value to show which one wins.
        const std::uint32_t second = b.dir({{1, kAscii, 2, 0, QByteArray("S\0")}, {40, kShort, 1, 5}});
        const std::uint32_t first = b.dir({{0, kByte, std::uint32_t(c.version.size()), 0, c.version},
                                           {1, kAscii, 2, 0, QByteArray("N\0")}},
                                          second);
        b.setFirst(b.dir({{34853, kLong, 1, first}}));
        const auto gps = readTree(b.data())->getChild(QByteArray("GPS"));
        EXPECT_EQ(gps->getData(QByteArray("GPSVersionID"))->valueAt(0).toString(), c.text);
        // GPS directories follow their next pointer and go into one container, where the later "S"
        // replaces "N". That leaves three nodes: version, latitude reference and the unknown tag
        // 40.
        EXPECT_EQ(gps->getData(QByteArray("GPSLatitudeRef"))->valueAt(0).toByteArray(), QByteArray("S\0", 2));
        EXPECT_TRUE(hasData(*gps, "Unknown (40)"));
        EXPECT_EQ(gps->dataNodes().size(), 3u);
    }
}

TEST(XmpRead, PacketKeptByteForByte)
{
    Builder b;
    // The trailing spaces and the NUL are part of the 15 bytes and must survive; reading the
    // packet as text would lose them.
    const QByteArray packet("<x:xmpmeta/>  \0", 15);
    const std::uint32_t at = b.blob(packet);
    b.setFirst(b.dir({{700, kByte, std::uint32_t(packet.size()), at}}));
    const auto root = readTree(b.data());
    EXPECT_EQ(root->getChild(QByteArray("XMP"))->getData(QByteArray("XMLPacket"))->valueAt(0).toByteArray(), packet);
    // The packet moves to its own container and is not left in IFD0 as well.
    EXPECT_FALSE(hasData(*root->getChild(QByteArray("TMP"))->getChild(0), "XMLPacket"));
}

TEST(PrivateLayerRead, ChainOfRecords)
{
    Builder b;
    const std::uint32_t half = b.end();
    b.u32(1);
    b.u32(2);
    // The records are built from last to first, since each needs the offset of its successor. Tag
    // 0xF00A is a RATIONAL of 1/2 here and a LONG in the first record, so its value follows the
    // type of the entry.
    const std::uint32_t third = b.dir({{0xF00A, kRational, 1, half}, {61454, kLong, 1, 3}});
    const std::uint32_t second = b.dir({}, third);
    const std::uint32_t first = b.dir({{0xF003, kLong, 1, 42}, {0xF00A, kLong, 1, 5}}, second);
    b.setNext(third, third); // a loop onto itself is read once
    const std::uint32_t main = b.dir({{51071, kLong, 1, first}, {256, kLong, 1, 1}});
    const std::uint32_t next = b.dir({{51071, kLong, 1, 0}});
    b.setFirst(main);
    b.setNext(main, next);
    const auto tmp = readTree(b.data())->getChild(QByteArray("TMP"));
    const auto orvik = tmp->getChild(0)->getChild(QByteArray("ORVIK"));
    // Three records are linked but the middle one is empty and takes no index, so the third
    // becomes SubIFD1.
    ASSERT_EQ(orvik->children().size(), 2u);
    EXPECT_EQ(orvik->getChild(0)->name(), "SubIFD0");
    EXPECT_EQ(orvik->getChild(1)->name(), "SubIFD1");
    EXPECT_EQ(orvik->getChild(0)->getData(QByteArray("LayerID"))->valueAt(0).toUInt(), 42u);
    EXPECT_EQ(orvik->getChild(0)->getData(QByteArray("LayerOpacity"))->valueAt(0).toUInt(), 5u);
    EXPECT_DOUBLE_EQ(orvik->getChild(1)->getData(QByteArray("LayerOpacity"))->valueAt(0).toDouble(), 0.5);
    EXPECT_TRUE(hasData(*orvik->getChild(1), "Unknown (61454)"));
    // Value 0: an empty "ORVIK".
    const auto emptyOrvik = tmp->getChild(1)->getChild(QByteArray("ORVIK"));
    // Checked separately from the emptiness below: a pointer of 0 still makes the container, while
    // an empty EXIF directory makes none.
    EXPECT_TRUE(hasChild(*tmp->getChild(1), "ORVIK"));
    EXPECT_TRUE(emptyOrvik->children().empty());
}
