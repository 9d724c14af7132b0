// The metadata block (which sections are written, the value codes, lists,
// nesting) and the ICC profile block.

#include "fileformats/native/OrvikMetaBlocks.h"
#include "color/BuiltinProfiles.h"
#include "color/ProfileManager.h"
#include "fileformats/MetaDataTree.h"
#include "fileformats/codecs/OrvikCodecs.h"
#include "fileformats/native/OrvikFileStruct.h"
#include "fileformats/native/OrvikValues.h"

#include "NativeTestSupport.h"

#include <QBuffer>
#include <QColor>

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <functional>

namespace OrvikMetaBlocksTest {

using namespace Orvik;
using namespace Orvik::Document;
using namespace Orvik::Document::FileFormat;
using NativeTest::MemoryFile;
using NativeTest::messageOf;

// Checks the metadata block and the ICC profile block by writing them to memory and reading them
// back. Tests fill a MetaData tree or assemble raw bytes, pass them through an OrvikFileStruct
// over a MemoryFile, and read through a BlockFileStruct window spanning exactly those bytes. The
// write helper also compares the returned byte count with what reached the buffer, because
// enclosing directories are built from such counts. Hand-made records supply what the writer does
// not produce, such as unknown codes, excess nesting and false sizes. FakeChannels handles channel
// bodies, and the last test cuts and flips whole blocks.
QByteArray written(const std::function<std::uint64_t(BaseReadWrite&)>& write)
{
    MemoryFile file;
    OrvikFileStruct s(&file.buffer);
    EXPECT_EQ(write(s), std::uint64_t(file.data.size()));
    return file.data;
}

// SectionForEdit makes the sections of a path that do not exist yet, so a test can build
// "/TMP/MakerNote/PreviewImage" in one call. The returned raw pointer is usable as long as md
// holds the section.
MetaDataSection* section(MetaData& md, const char* path)
{
    return md.SectionForEdit(path).data();
}

// The block read back into a new holder; null when nothing was read.
MetaData::ptr_t readBack(const QByteArray& block, ChannelRecordIO* channels = nullptr)
{
    MemoryFile file(block);
    OrvikFileStruct s(&file.buffer);
    BlockFileStruct w(s, 0, block.size());
    MetaData::ptr_t holder;
    // A false result means the block held nothing to keep and becomes a null pointer. A damaged
    // block throws instead, and the exception passes through to the caller, which the nesting test
    // relies on.
    if (!readMetaBlock(w, holder, channels))
        return MetaData::ptr_t();
    return holder;
}

// One data node record read into a container.
DataNode::ptr_t readNode(const QByteArray& record, ChannelRecordIO* channels = nullptr)
{
    MemoryFile file(record);
    OrvikFileStruct s(&file.buffer);
    BlockFileStruct w(s, 0, record.size());
    // readMetaValue adds its node to a container, so a temporary one receives it and its first
    // node is the result. The shared pointer keeps that node alive after the container is gone.
    ContainerNode container;
    if (!readMetaValue(w, container, channels))
        return DataNode::ptr_t();
    return container.getData(0);
}

// Three things that must not produce a block on their own: hints under "/TMP", a section without
// values, and a value set directly on the root. Exif is kept here, so the result does not come
// from the Exif filter. A null MetaData writes nothing either.
TEST(OrvikMetaBlocks, TmpOnlyMetadataWritesNoBlock)
{
    MetaData md;
    section(md, "/TMP/FileHints")->SetValue("FileFormat", QStringLiteral("Orvik"));
    section(md, "/Empty");
    md.Root().data()->SetValue("RootValue", 1);
    EXPECT_TRUE(written([&](BaseReadWrite& s) { return writeMetaData(s, &md, true); }).isEmpty());
    EXPECT_TRUE(written([&](BaseReadWrite& s) { return writeMetaData(s, nullptr, true); }).isEmpty());
}

TEST(OrvikMetaBlocks, KeepExifFilter)
{
    MetaData md;
    const char* names[] = {"STD", "ORVIK", "EXIF", "IPTC", "GPS", "XMP", "TMP"};
    // Each section stores its own name as its value, so a section read back under the wrong name
    // shows up as a wrong value.
    for (const char* name : names)
        section(md, name)->SetValue("Value", QByteArray(name));
    struct Case {
        bool keepExif;
        std::vector<const char*> present;
        std::vector<const char*> absent;
    };
    // "STD" and "ORVIK" pass in both cases, the four camera and tagging sections depend on the
    // flag, and "TMP" with a plain value is dropped in both.
    const Case cases[] = {{false, {"STD", "ORVIK"}, {"EXIF", "IPTC", "GPS", "XMP", "TMP"}},
                          {true, {"STD", "ORVIK", "EXIF", "IPTC", "GPS", "XMP"}, {"TMP"}}};
    for (const Case& c : cases) {
        const MetaData::ptr_t back =
            readBack(written([&](BaseReadWrite& s) { return writeMetaData(s, &md, c.keepExif); }));
        ASSERT_TRUE(back);
        for (const char* name : c.present) {
            ASSERT_TRUE(back->HasSection(name)) << name;
            EXPECT_EQ(back->GetSection(name)->GetValue("Value").toByteArray(), QByteArray(name)) << name;
        }
        for (const char* name : c.absent)
            EXPECT_FALSE(back->HasSection(name)) << name;
    }
}

// The opened file's tag directories and comments are kept with the Exif
// data; the hints about the open and the work state never are. A reader
// that knows only the section records finds no "TMP" in the block.
TEST(OrvikMetaBlocks, FileTagDirectoriesAndCommentsAreKeptWithExif)
{
    MetaData md;
    section(md, "/STD")->SetValue("Author", QStringLiteral("Ann"));
    const char* kept[] = {"/TMP/IFD0", "/TMP/IFD1", "/TMP/MakerNote/PreviewImage", "/TMP/TEXT"};
    const char* dropped[] = {"/TMP/FileHints", "/TMP/FILTER_Raw", "/TMP/LensInfo"};
    for (const char* path : kept)
        section(md, path)->SetValue("Value", QByteArray(path));
    for (const char* path : dropped)
        section(md, path)->SetValue("Value", QByteArray(path));
    // This value sits on "/TMP" itself and not in a subsection. Keeping the tag directories below
    // "/TMP" must not carry it along.
    section(md, "/TMP")->SetValue("PathLayerIds", QStringLiteral("3/4;"));
    for (bool keepExif : {false, true}) {
        SCOPED_TRACE(keepExif);
        const QByteArray block = written([&](BaseReadWrite& s) { return writeMetaData(s, &md, keepExif); });
        const MetaData::ptr_t back = readBack(block);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->GetSection("/STD")->GetValue("Author").toString(), QStringLiteral("Ann"));
        for (const char* path : kept) {
            EXPECT_EQ(back->HasSection(path), keepExif) << path;
            if (keepExif && back->HasSection(path))
                EXPECT_EQ(back->GetSection(path)->GetValue("Value").toByteArray(), QByteArray(path)) << path;
        }
        for (const char* path : dropped)
            EXPECT_FALSE(back->HasSection(path)) << path;
        // "/TMP" may be absent after reading, so the value is looked for only when the section
        // exists.
        if (const MetaDataSection::ptr_t& tmp = back->GetSection("/TMP"))
            EXPECT_FALSE(tmp->HasValue("PathLayerIds"));

        // The section records alone, as a reader without the file-tag record reads them.
        MemoryFile file(block);
        OrvikFileStruct s(&file.buffer);
        BlockFileStruct w(s, 0, block.size());
        const Directory directory = OrvikFileStruct::readDirectory(w);
        // Reading the directory leaves the window elsewhere, so it goes back to the start, where
        // the root's name is stored.
        w.seek(0);
        const QByteArray rootName = readCString(w);
        ContainerNode root;
        for (const DirectoryEntry& entry : directory) {
            if (entry.tag != kTagMetaContainer)
                continue;
            // Record positions count from the end of the root's name: "/" takes one byte and its 0
            // byte another, so the records begin at offset 2.
            BlockFileStruct record(w, qint64(rootName.size()) + 1, entry);
            readMetaContainer(record, root);
        }
        EXPECT_TRUE(root.findPath("STD")->getData(QByteArrayLiteral("Author")));
        EXPECT_TRUE(root.findPath("TMP")->children().empty());
    }
}

// Only a "TMP" of hints and the file's directories, without Exif kept:
// still no block at all; with Exif kept the directories make one.
TEST(OrvikMetaBlocks, FileTagDirectoriesAloneMakeABlockOnlyWithExif)
{
    MetaData md;
    section(md, "/TMP/FileHints")->SetValue("FileFormat", QStringLiteral("JPEG"));
    section(md, "/TMP/TEXT")->SetValue("0", QStringLiteral("Taken at the lake"));
    EXPECT_TRUE(written([&](BaseReadWrite& s) { return writeMetaData(s, &md, false); }).isEmpty());
    const MetaData::ptr_t back = readBack(written([&](BaseReadWrite& s) { return writeMetaData(s, &md, true); }));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetSection("/TMP/TEXT")->GetValue("0").toString(), QStringLiteral("Taken at the lake"));
    EXPECT_FALSE(back->HasSection("/TMP/FileHints"));
}

// A single value is stored as the name with its 0 byte, a 16-bit code with the low byte first, and
// the payload. The int -7 named "N" therefore takes 2 + 2 + 4 = 8 bytes. Types narrower than int
// come back as int, so QChar('A') returns as 65, while the wider ones, float and double keep their
// type.
TEST(OrvikMetaBlocks, ValueCodes)
{
    struct Case {
        QVariant value;
        std::uint16_t code;
        int bytes;
        QVariant readAs;
    };
    // Payload sizes for the variable types: "bytes" is 5 bytes and a 0 byte, "text" is 4 UTF-16
    // units and a 2-byte end, and the opaque red colour is a 14-byte RGB colour record.
    const Case cases[] = {
        {true, 1, 1, true},
        {QChar('A'), 2, 1, 65},
        {QVariant::fromValue<signed char>(-5), 2, 1, -5},
        {QVariant::fromValue<unsigned char>(200), 3, 1, 200},
        {QVariant::fromValue<short>(-300), 4, 2, -300},
        {QVariant::fromValue<unsigned short>(60000), 5, 2, 60000},
        {-7, 6, 4, -7},
        {4000000000u, 7, 4, 4000000000u},
        {-(qlonglong(1) << 40), 8, 8, -(qlonglong(1) << 40)},
        {qulonglong(1) << 63, 9, 8, qulonglong(1) << 63},
        {1.5f, 10, 4, 1.5f},
        {2.25, 11, 8, 2.25},
        {QByteArray("bytes"), 13, 6, QByteArray("bytes")},
        {QStringLiteral("text"), 14, 10, QStringLiteral("text")},
        {QColor(255, 0, 0), 15, 14, QColor(255, 0, 0)},
    };
    for (const Case& c : cases) {
        const QByteArray record = written([&](BaseReadWrite& s) { return writeMetaValue(s, "N", c.value); });
        ASSERT_EQ(record.size(), 2 + 2 + c.bytes) << c.code;
        EXPECT_EQ(std::uint8_t(record[2]) | std::uint8_t(record[3]) << 8, c.code);
        const DataNode::ptr_t node = readNode(record);
        ASSERT_TRUE(node) << c.code;
        EXPECT_EQ(node->name(), QByteArray("N"));
        ASSERT_EQ(node->values().size(), 1u);
        // QVariant equality can convert between number types, so the type is compared separately
        // from the value.
        EXPECT_EQ(node->values()[0].userType(), c.readAs.userType()) << c.code;
        EXPECT_EQ(node->values()[0], c.readAs) << c.code;
    }
}

TEST(OrvikMetaBlocks, Lists)
{
    const QVariantList ints{1, -2, 3};
    const QByteArray record = written([&](BaseReadWrite& s) { return writeMetaValue(s, "L", ints); });
    // Bit 0x8000 on the element code marks a list: 0x8006 is a list of ints. A 16-bit count of 3
    // follows, then three 4-byte values, which gives 2 + 2 + 2 + 12 = 18 bytes. One code serves
    // the whole list, which is why a mixed list has no encoding.
    EXPECT_EQ(record, QByteArray("L\0\x06\x80\x03\0\x01\0\0\0\xfe\xff\xff\xff\x03\0\0\0", 18));
    const DataNode::ptr_t node = readNode(record);
    ASSERT_TRUE(node);
    ASSERT_EQ(node->values().size(), 3u);
    EXPECT_EQ(node->values()[1], QVariant(-2));

    // Empty and mixed lists are not written; the section's others are.
    MetaData md;
    MetaDataSection* s = section(md, "STD");
    s->SetValue("Empty", QVariantList());
    s->SetValue("Mixed", QVariantList{1, QStringLiteral("two")});
    s->SetValue("Kept", 5);
    const MetaData::ptr_t back =
        readBack(written([&](BaseReadWrite& st) { return writeMetaData(st, &md, false); }));
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->GetSection("STD")->HasValue("Empty"));
    EXPECT_FALSE(back->GetSection("STD")->HasValue("Mixed"));
    EXPECT_EQ(back->GetSection("STD")->GetValue("Kept"), QVariant(5));

    // A list of no values reads as a node without values.
    const DataNode::ptr_t none = readNode(QByteArray("E\0\x06\x80\0\0", 6));
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->values().empty());
}

// Code 0x7F and code 0 give no node. A reader cannot know the length of an unknown value, so the
// entry's size in the directory is what lets it go on to the next record.
TEST(OrvikMetaBlocks, UnknownCodesAreDropped)
{
    EXPECT_FALSE(readNode(QByteArray("X\0\x7F\0\0\0\0\0", 8)));
    EXPECT_FALSE(readNode(QByteArray("X\0\0\0", 4)));
    // The block's other entries still read.
    MemoryFile file;
    OrvikFileStruct s(&file.buffer);
    std::uint64_t n = writeCString(s, QByteArray("/"));
    // The container's length is counted from here, after the root's name, because the root's
    // directory entry covers the container alone.
    const qint64 containerStart = s.pos();
    std::uint64_t c = writeCString(s, QByteArray("STD"));
    const std::uint64_t bad = s.writeBytes("X\0\x7F\0", 4);
    const std::uint64_t good = writeMetaValue(s, "Good", 9);
    // Both entries have the data node tag 4 and differ in length. The sum is 4 bytes for "STD", 4
    // for the bad record, 11 for "Good" and 24 for a directory of two entries, 43 in all.
    c += bad + good + OrvikFileStruct::writeDirectory(s, {{4, bad}, {4, good}});
    EXPECT_EQ(s.pos() - containerStart, qint64(c));
    // 0x800005 tags a nested container. The directory follows the data it describes, so the
    // container's size has to be known before it is written.
    n += c + OrvikFileStruct::writeDirectory(s, {{0x800005, c}});
    EXPECT_EQ(n, std::uint64_t(file.data.size()));
    const MetaData::ptr_t back = readBack(file.data);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetSection("STD")->GetValue("Good"), QVariant(9));
    EXPECT_FALSE(back->GetSection("STD")->HasValue("X"));
}

TEST(OrvikMetaBlocks, EntryNamesKeepTheirZeroBytes)
{
    const QByteArray cut("A");
    // Cut at the first 0 byte, the first and third name would both become "A" and the second would
    // become empty. Together with the plain "A" they make four entries that have to stay distinct.
    const QByteArray names[] = {QByteArray("A\0B", 3), QByteArray("\0", 1), QByteArray("A\0", 2)};
    MetaData md;
    MetaDataSection* s = section(md, "STD");
    s->SetValue(cut, 1);
    s->SetValue(names[0], QByteArray("v\0w", 3));
    s->SetValue(names[1], QStringLiteral("x"));
    s->SetValue(names[2], QVariantList{2, 3});
    const QByteArray block = written([&](BaseReadWrite& st) { return writeMetaData(st, &md, false); });
    const MetaData::ptr_t back = readBack(block);
    ASSERT_TRUE(back);
    const MetaDataSection& got = *back->GetSection("STD");
    ASSERT_EQ(got.Entries().size(), 4u);
    for (const MetaDataSection::Entry& entry : s->Entries()) {
        // Entries are looked up by their full name, so the test does not depend on the order in
        // which they come back.
        const auto at = std::find_if(got.Entries().begin(), got.Entries().end(),
                                     [&](const MetaDataSection::Entry& e) { return e.first == entry.first; });
        ASSERT_NE(at, got.Entries().end()) << entry.first.toHex().constData();
        EXPECT_EQ(at->second, entry.second) << entry.first.toHex().constData();
    }

    // A reader that knows only the data node tag 4 sees "A" alone, not a cut
    // name overwriting it.
    MemoryFile file(block);
    OrvikFileStruct st(&file.buffer);
    BlockFileStruct root(st, 0, block.size());
    const Directory top = OrvikFileStruct::readDirectory(root);
    ASSERT_EQ(top.size(), 1u);
    // Offset 2 skips "/" and its 0 byte. Below, offset 4 skips "STD" and its 0 byte in the same
    // way.
    BlockFileStruct container(root, 2, top[0]);
    const Directory entries = OrvikFileStruct::readDirectory(container);
    ContainerNode older;
    for (const DirectoryEntry& e : entries) {
        // Names holding a 0 byte are stored under another tag, so skipping whatever is not tag 4
        // leaves the plain "A" alone.
        if (e.tag != 4)
            continue;
        BlockFileStruct w(container, 4, e);
        readMetaValue(w, older);
    }
    ASSERT_EQ(older.dataNodes().size(), 1u);
    EXPECT_EQ(older.dataNodes()[0]->name(), cut);
    // The braces make a vector with one element, QVariant(1), and not a vector of length 1 with an
    // empty value.
    EXPECT_EQ(older.dataNodes()[0]->values(), std::vector<QVariant>{1});
}

TEST(OrvikMetaBlocks, EmptySubsectionsWriteAnEmptyContainer)
{
    MetaData md;
    section(md, "/Outer/Inner");
    const QByteArray block = written([&](BaseReadWrite& s) { return writeMetaData(s, &md, false); });
    // "/", then the container "Outer" with an empty directory, then the root's directory.
    EXPECT_EQ(block.size(), 2 + (6 + 8) + (8 + 8));
    // The container is present in the bytes, but with no value in it the reader reports that there
    // is nothing to keep.
    EXPECT_FALSE(readBack(block));
}

// Builds a chain of sections /S0/S1/... with one value at the very bottom and one at the top.
// nested(2) sets "Deep" in /S0/S1 and "Shallow" in /S0, so a test can tell a dropped tail from a
// lost tree.
MetaData nested(int depth)
{
    MetaData md;
    QByteArray path;
    for (int i = 0; i < depth; ++i)
        path += "/S" + QByteArray::number(i);
    section(md, path.constData())->SetValue("Deep", 1);
    section(md, "/S0")->SetValue("Shallow", 2);
    return md;
}

TEST(OrvikMetaBlocks, NestingIsCapped)
{
    // 64 levels are written and read.
    MetaData md = nested(64);
    MetaData::ptr_t back = readBack(written([&](BaseReadWrite& s) { return writeMetaData(s, &md, false); }));
    ASSERT_TRUE(back);
    QByteArray path;
    for (int i = 0; i < 64; ++i)
        path += "/S" + QByteArray::number(i);
    EXPECT_EQ(back->GetSection(path.constData())->GetValue("Deep"), QVariant(1));

    // Deeper sections are not written; the rest is.
    MetaData deeper = nested(70);
    back = readBack(written([&](BaseReadWrite& s) { return writeMetaData(s, &deeper, false); }));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetSection("/S0")->GetValue("Shallow"), QVariant(2));

    // A file nesting deeper is damaged.
    MemoryFile file;
    OrvikFileStruct s(&file.buffer);
    std::uint64_t n = writeCString(s, QByteArray("/"));
    // Starting the level count at -10 gives the writer ten levels more than usual, enough to put
    // out all 70. That makes a file the normal path would not write.
    const std::uint64_t c = writeMetaSection(s, *deeper.GetSection("/S0"), nullptr, -10);
    n += c + OrvikFileStruct::writeDirectory(s, {{0x800005, c}});
    EXPECT_EQ(n, std::uint64_t(file.data.size()));
    // The reader throws here and does not drop the excess as the writer does.
    EXPECT_EQ(messageOf([&] { readBack(file.data); }), "Damaged file!");
}

// Channel values as width and height only.
struct FakeChannels : ChannelRecordIO {
    // The body is 8 bytes, so a record's size can be checked by hand. Pixels are not stored, and
    // the returned count must match the bytes written because it becomes part of the record's
    // length.
    std::uint64_t writeChannelBody(BaseReadWrite& stream, const DataStorage::DataChannel& channel) override
    {
        return stream.writeU32(std::uint32_t(channel.width())) +
               stream.writeU32(std::uint32_t(channel.height()));
    }
    // Reads the two numbers in the order they were written and makes a channel of that size. The
    // tests write current records, so a request for the older form is reported as a failure.
    ChannelValue readChannelBody(BlockFileStruct& window, bool olderForm) override
    {
        EXPECT_FALSE(olderForm);
        const int w = int(window.readU32());
        const int h = int(window.readU32());
        return ChannelValue::make(ISize{w, h}, DataStorage::kTypeUInt8);
    }
};

TEST(OrvikMetaBlocks, ChannelValuesGoThroughTheTilePool)
{
    const QVariant value = QVariant::fromValue(ChannelValue::make(ISize{70, 5}, DataStorage::kTypeUInt8));
    EXPECT_EQ(QMetaType::typeName(value.userType()),
              QByteArray("Orvik::DataStorage::DataChannel::shared_ptr_t"));
    // Without a ChannelRecordIO the value cannot be stored, so nothing goes out, not even the
    // name. A half-written record would break the byte count of its container.
    EXPECT_TRUE(written([&](BaseReadWrite& s) { return writeMetaValue(s, "C", value); }).isEmpty());
    FakeChannels channels;
    const QByteArray record =
        written([&](BaseReadWrite& s) { return writeMetaValue(s, "C", value, &channels); });
    EXPECT_EQ(record.size(), 2 + 2 + 8);
    // The record itself is whole, but without a ChannelRecordIO the reader has to drop it instead
    // of failing.
    EXPECT_FALSE(readNode(record));
    const DataNode::ptr_t node = readNode(record, &channels);
    ASSERT_TRUE(node);
    const ChannelValue back = node->valueAt(0).value<ChannelValue>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 70);
    EXPECT_EQ(back->height(), 5);
}

// The buffer is passed unopened, so saveToDevice has to open it. The bytes allow an exact
// comparison of two profiles, which the description alone does not.
QByteArray serialised(const CMM::cProfile::ptr_t& profile)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    EXPECT_TRUE(profile.data()->saveToDevice(&buffer));
    return bytes;
}

// A profile block of raw bytes deflated as the writer does.
QByteArray profileBlock(std::uint32_t size, const QByteArray& data)
{
    MemoryFile file;
    OrvikFileStruct s(&file.buffer);
    // The stated size is a separate argument from the data, so a test can make the two disagree.
    s.writeU32(size);
    s.codecWriteBytes(data.constData(), data.size());
    return file.data;
}

bool readProfileBlock(const QByteArray& block, CMM::cProfile::ptr_t& slot)
{
    MemoryFile file(block);
    OrvikFileStruct s(&file.buffer);
    BlockFileStruct w(s, 0, block.size());
    return readProfile(w, slot);
}

TEST(OrvikMetaBlocks, ProfileRoundTrip)
{
    const CMM::cProfile::ptr_t srgb = CMM::BuildSRGBProfile();
    MemoryFile file;
    OrvikFileStruct s(&file.buffer);
    // A lossy codec is set first because profile bytes must survive exactly. writeProfile has to
    // use its own codec for them and put the caller's back, since the same stream goes on to write
    // other data.
    OrvikFileStruct::setCodecById(s, CodecLossy);
    const auto codec = s.getCodec();
    EXPECT_EQ(writeProfile(s, srgb), std::uint64_t(file.data.size()));
    EXPECT_EQ(s.getCodec(), codec);
    EXPECT_EQ(writeProfile(s, CMM::cProfile::ptr_t()), 0u);
    CMM::cProfile::ptr_t back;
    // The block is read through a new stream without the codec setting above, so reading must not
    // depend on it.
    ASSERT_TRUE(readProfileBlock(file.data, back));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getDescription(), srgb->getDescription());
    EXPECT_EQ(serialised(back), serialised(srgb));
}

TEST(OrvikMetaBlocks, ProfileOf4096BytesCarriesTheModeByte)
{
    const CMM::cProfile::ptr_t gray =
        DataStorage::cManagerCMM_Profile::instance()->getProfile(QStringLiteral("*Gray_2.2"));
    QByteArray bytes = serialised(gray);
    ASSERT_LT(bytes.size(), 4096);
    bytes.append(QByteArray(4096 - bytes.size(), '\0'));
    // An ICC profile begins with its own size as a big-endian 32-bit number. After padding it has
    // to say 00 00 10 00, that is 4096, to agree with the data.
    bytes[0] = 0;
    bytes[1] = 0;
    bytes[2] = 0x10;
    bytes[3] = 0;
    const QByteArray block = profileBlock(4096, bytes);
    // The deflate data holds the mode byte and the 4096 bytes.
    uLongf length = 8192;
    QByteArray inflated(int(length), '\0');
    // zlib takes the buffer's capacity in length and returns the real size there. The first 4
    // bytes of the block are the stated size and not part of the deflate data.
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(inflated.data()), &length,
                         reinterpret_cast<const Bytef*>(block.constData() + 4), uLong(block.size() - 4)),
              Z_OK);
    EXPECT_EQ(length, 4097u);
    EXPECT_EQ(inflated.mid(1, 4096), bytes);
    CMM::cProfile::ptr_t back;
    EXPECT_TRUE(readProfileBlock(block, back));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getDescription(), gray->getDescription());
}

TEST(OrvikMetaBlocks, DamagedProfileBlocks)
{
    const QByteArray good = serialised(CMM::BuildSRGBProfile());
    const CMM::cProfile::ptr_t kept = CMM::BuildSRGBProfile();
    // Fewer bytes than stated (also a huge statement): false, slot unchanged.
    for (std::uint32_t size : {std::uint32_t(good.size() + 1), std::uint32_t(60u << 20)}) {
        CMM::cProfile::ptr_t slot = kept;
        EXPECT_FALSE(readProfileBlock(profileBlock(size, good), slot));
        EXPECT_EQ(slot, kept);
    }
    // More bytes than stated, or a size beyond 64 MiB: damaged.
    CMM::cProfile::ptr_t slot = kept;
    EXPECT_EQ(messageOf([&] { readProfileBlock(profileBlock(std::uint32_t(good.size() - 1), good), slot); }),
              "Damaged file!");
    EXPECT_EQ(messageOf([&] { readProfileBlock(profileBlock((64u << 20) + 1, good), slot); }),
              "Damaged file!");
    // Not a profile: false, slot emptied.
    const QByteArray junk(300, 'j');
    EXPECT_FALSE(readProfileBlock(profileBlock(300, junk), slot));
    EXPECT_FALSE(slot);
    // Not deflate data: zlib's message.
    QByteArray raw = profileBlock(300, junk);
    // Byte 4 is the first byte of the zlib header, right after the stated size. Its low four bits
    // name the method, which is 8 for deflate, so 0x11 cannot start a valid stream.
    raw[4] = 0x11;
    EXPECT_FALSE(messageOf([&] { readProfileBlock(raw, slot); }).isEmpty());
}

} // namespace OrvikMetaBlocksTest

namespace OrvikMetaBlocksTest {

// Every cut of a block and every flipped byte of its leaf records reads or
// fails with a format error; nothing else comes out.
TEST(OrvikMetaBlocks, CutAndFlippedBlocksFailCleanly)
{
    MetaData md;
    MetaDataSection* s = section(md, "/STD/Sub");
    s->SetValue("Name", QStringLiteral("value"));
    s->SetValue("List", QVariantList{1.5, 2.5});
    s->SetValue("Colour", QColor(10, 20, 30, 40));
    section(md, "/ORVIK")->SetValue("Bytes", QByteArray("abc"));
    const QByteArray block = written([&](BaseReadWrite& st) { return writeMetaData(st, &md, false); });
    // Only the format error is caught. Another exception type leaves the lambda and fails the
    // test, while the result of a read that succeeds does not matter.
    auto attempt = [](const QByteArray& bytes) {
        try {
            readBack(bytes);
        } catch (const FileFormatError&) {
        }
    };
    for (int cut = 1; cut < block.size(); ++cut)
        attempt(block.left(cut));
    // Leaf records carry no CRC: flip each byte of the whole block; flips in
    // a directory fail its CRC, others change a name, type, count or value.
    for (int i = 0; i < block.size(); ++i) {
        // The masks flip the lowest bit, the highest bit and the whole byte. On the high byte of a
        // value code, 0x80 turns a single value into a list, so payload bytes are then read as a
        // count.
        for (std::uint8_t mask : {0x01, 0x80, 0xFF}) {
            QByteArray bad = block;
            bad[i] = char(bad[i] ^ mask);
            attempt(bad);
        }
    }
    const CMM::cProfile::ptr_t srgb = CMM::BuildSRGBProfile();
    const QByteArray profile = written([&](BaseReadWrite& st) { return writeProfile(st, srgb); });
    // A profile block is much longer than the metadata above, so the cuts go in steps of 7.
    for (int cut = 1; cut < profile.size(); cut += 7) {
        CMM::cProfile::ptr_t slot;
        try {
            // Only the zlib trailer may be missing from a profile that reads.
            if (readProfileBlock(profile.left(cut), slot))
                EXPECT_EQ(serialised(slot), serialised(srgb)) << cut;
        } catch (const FileFormatError&) {
        }
    }
}

} // namespace OrvikMetaBlocksTest
