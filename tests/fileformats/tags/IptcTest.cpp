// IPTC-IIM blocks: datasets read into "IPTC" with names, texts, dates and
// times, and the document's section written back byte for byte.
#include "TagTestSupport.h"

#include "document/MetaData.h"
#include "platform/CodePage.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <gtest/gtest.h>

using namespace TagTest;
using Orvik::Document::MetaData;
using Orvik::Document::MetaDataSection;

namespace {

// Parses the block into a fresh root and returns that root's "IPTC" child. ok is optional and
// receives the parser's own result, which can be true for a block that is cut short.
ContainerNode::ptr_t readBlock(const QByteArray& block, bool* ok = nullptr)
{
    auto root = makeContainerNode();
    const bool result = TagsFileStruct::readIptc(root, block);
    if (ok)
        *ok = result;
    return root->getChild(QByteArray("IPTC"));
}

// Builds a document's metadata with just an "IPTC" section holding these values. An empty list
// still creates the section, which is how the writer is tested on a section without entries.
MetaData::ptr_t sectionWith(const std::vector<std::pair<QByteArray, QVariant>>& entries)
{
    MetaData::ptr_t md;
    md.reset(new MetaData);
    MetaDataSection* section = md.detach()->SectionForEdit("IPTC").detach();
    for (const auto& e : entries)
        section->SetValue(e.first, e.second);
    return md;
}

} // namespace

TEST(IptcRead, Datasets)
{
    // A dataset is the marker 0x1C, a record number, a dataset number, a two-byte length with the
    // high byte first, and the data. Two datasets with the same number become one node with two
    // values, in the order of the block.
    const auto keywords = readBlock(bytes({0x1C, 2, 0x19, 0, 3, 'a', 'b', 'c', 0x1C, 2, 0x19, 0, 2, 'x', 'y'}));
    const auto k = keywords->getData(QByteArray("Keywords"));
    // The id joins record and dataset number: 2 * 65536 + 25 (0x19) = 131097.
    EXPECT_EQ(k->attribute("Id").toUInt(), 131097u);
    ASSERT_EQ(k->values().size(), 2u);
    EXPECT_EQ(k->valueAt(0).toString(), "abc");
    EXPECT_EQ(k->valueAt(1).toString(), "xy");

    // The same caption bytes are read twice. After a CodeCharacterSet of ESC % G they are UTF-8
    // and give two characters; without it they go through the ANSI code page and give three, one
    // for each byte.
    const QByteArray caption = bytes({0x1C, 2, 0x78, 0, 3, 0xC3, 0xA4, 'b'});
    const auto utf8 = readBlock(bytes({0x1C, 1, 0x5A, 0, 3, 0x1B, 0x25, 0x47}) + caption);
    EXPECT_EQ(utf8->getData(QByteArray("CodeCharacterSet"))->valueAt(0).toByteArray(), bytes({0x1B, 0x25, 0x47}));
    EXPECT_EQ(utf8->getData(QByteArray("Caption"))->valueAt(0).toString(), QString::fromUtf8("\xC3\xA4" "b"));
    EXPECT_EQ(readBlock(caption)->getData(QByteArray("Caption"))->valueAt(0).toString(),
              Orvik::Platform::fromAnsiCodePage(bytes({0xC3, 0xA4, 'b'})));
    EXPECT_EQ(readBlock(caption)->getData(QByteArray("Caption"))->valueAt(0).toString().size(), 3);

    const auto dates = readBlock(bytes({0x1C, 2, 0x37, 0, 8}) + "20240305" + bytes({0x1C, 2, 0x3C, 0, 11}) +
                                 "143000+0200" + bytes({0x1C, 2, 0, 0, 2, 0, 4}) + bytes({0x1C, 2, 221, 0, 1, 'q'}) +
                                 bytes({0x1C, 2, 95, 0, 2}) + "BY");
    EXPECT_EQ(dates->getData(QByteArray("DateCreated"))->valueAt(0).toDate(), QDate(2024, 3, 5));
    EXPECT_EQ(dates->getData(QByteArray("TimeCreated"))->valueAt(0).toTime(), QTime(14, 30, 0));
    // Length counts the node's values, here 1, and not the 11 bytes of the text.
    EXPECT_EQ(dates->getData(QByteArray("TimeCreated"))->attribute("Length").toUInt(), 1u);
    EXPECT_EQ(dates->getData(QByteArray("RecordVersion"))->valueAt(0), QVariant(std::int32_t(4)));
    // A dataset number without a name still gets a node, named after its id: 2 * 65536 + 221 =
    // 131293.
    EXPECT_EQ(dates->getData(QByteArray("Unknown (131293)"))->valueAt(0).toString(), "q");
    EXPECT_EQ(dates->getData(QByteArray("Province-State"))->valueAt(0).toString(), "BY");
}

TEST(IptcRead, ShortAndCutBlocks)
{
    // ok is the parser's result. A null name means that just this result is checked.
    struct Case {
        QByteArray block;
        bool ok;
        const char* name;
        const char* text;
    };
    // A length with its high bit set is extended: in 0x80, 2, 0, 3 the low bits say that two
    // length bytes follow, and these give 3. A plain length beyond the end is cut to what is
    // there, so 9 with two bytes left yields "ab". An extended length that announces nine bytes
    // where two remain makes the read fail.
    const Case cases[] = {
        {bytes({0x1C, 2, 0x19, 0}), true, nullptr, nullptr},
        {bytes({0x1C, 2, 0x19, 0, 1, 'a', 0x1C, 2, 0x19}), true, "Keywords", "a"},
        {bytes({0x1C, 2, 0x19, 0, 9, 'a', 'b'}), true, "Keywords", "ab"},
        {bytes({0x1C, 2, 0x19, 0x80, 9, 'a', 'b'}), false, nullptr, nullptr}, // a length field that is not there
        {bytes({0x1C, 2, 0x78, 0x80, 2, 0, 3, 'a', 'b', 'c', 0x1C, 2, 0x19, 0, 1, 'k'}), true, "Caption", "abc"},
        {bytes({0x1C, 2, 0, 0, 0, 0x1C, 2, 0x19, 0, 1, 'k'}), true, "Keywords", "k"}, // a version without its number
        // A length field that ends the block: its dataset is cut, what came before stays.
        {bytes({0x1C, 2, 0x19, 0, 1, 'k', 0x1C, 2, 0x78, 0x80, 2, 0, 3}), true, "Keywords", "k"},
    };
    for (const Case& c : cases) {
        bool ok = false;
        const auto iptc = readBlock(c.block, &ok);
        EXPECT_EQ(ok, c.ok) << c.block.toHex().constData();
        if (c.name)
            EXPECT_EQ(iptc->getData(QByteArray(c.name))->valueAt(0).toString(), c.text) << c.block.toHex().constData();
    }
    // The dataset after an extended length has to be found too, which shows that the reader skips
    // the extra length bytes as well as the data.
    EXPECT_TRUE(readBlock(bytes({0x1C, 2, 0x78, 0x80, 2, 0, 3, 'a', 'b', 'c', 0x1C, 2, 0x19, 0, 1, 'k'}))
                    ->getData(QByteArray("Keywords"))
                    ->valueAt(0)
                    .toString() == "k");
}

// Lists become repeated datasets, a null value becomes a dataset of length 0, and a name that is
// no dataset is dropped. A time without a zone is written with +0000. CodeCharacterSet is written
// just when it holds the UTF-8 code, and it decides how the caption is encoded: with "x" it
// vanishes and the text goes through the ANSI code page.
TEST(IptcWrite, Datasets)
{
    struct Case {
        std::vector<std::pair<QByteArray, QVariant>> entries;
        QByteArray expected;
    };
    const Case cases[] = {
        {{{"Keywords", QVariantList{QString("abc"), QString("xy")}}},
         bytes({0x1C, 2, 0x19, 0, 3, 'a', 'b', 'c', 0x1C, 2, 0x19, 0, 2, 'x', 'y'})},
        {{{"RecordVersion", 4}}, bytes({0x1C, 2, 0, 0, 2, 0, 4})},
        {{{"RecordVersion", QVariantList{4, 5}}}, bytes({0x1C, 2, 0, 0, 2, 0, 4, 0x1C, 2, 0, 0, 2, 0, 5})},
        {{{"DateCreated", QDate(2024, 3, 5)}}, bytes({0x1C, 2, 0x37, 0, 8}) + "20240305"},
        {{{"TimeCreated", QTime(14, 30, 0)}}, bytes({0x1C, 2, 0x3C, 0, 11}) + "143000+0000"},
        {{{"CodeCharacterSet", QByteArray("x")}, {"Caption", QString::fromUtf8("\xC3\xA4")}},
         bytes({0x1C, 2, 0x78, 0, 1}) + Orvik::Platform::toAnsiCodePage(QString::fromUtf8("\xC3\xA4"))},
        {{{"CodeCharacterSet", bytes({0x1B, 0x25, 0x47})}, {"Caption", QString::fromUtf8("\xC3\xA4")}},
         bytes({0x1C, 1, 0x5A, 0, 3, 0x1B, 0x25, 0x47, 0x1C, 2, 0x78, 0, 2, 0xC3, 0xA4})},
        {{{"FileFormat", QVariant()}, {"UNO", QString("u")}},
         bytes({0x1C, 1, 0x14, 0, 0, 0x1C, 1, 0x64, 0, 1, 'u'})},
        {{{"Province-State", QString("BY")}, {"NotADataset", QString("x")}}, bytes({0x1C, 2, 95, 0, 2, 'B', 'Y'})},
        {{}, QByteArray()},
    };
    for (const Case& c : cases) {
        const QByteArray written = TagsFileStruct::writeIptc(sectionWith(c.entries));
        // Comparing hex text keeps control bytes readable when an expectation fails.
        EXPECT_EQ(written.toHex(), c.expected.toHex());
    }
    // Metadata that is null gives an empty block, as an empty section does.
    EXPECT_TRUE(TagsFileStruct::writeIptc(MetaData::ptr_t()).isEmpty());
}

TEST(IptcWrite, ReadTimesWrittenBackInTheirZone)
{
    struct Case {
        QByteArray block;
        QByteArray written; // the time dataset's text as written again
        // For example -0530 is -(5 * 3600 + 30 * 60) = -19800.
        int offset;         // seconds east of UTC the value keeps
    };
    const QByteArray date = bytes({0x1C, 2, 0x37, 0, 8}) + "20240305";
    // The date dataset comes after the time in one case and before it in another, so its place in
    // the block must not matter. The last block has no zone and is written back with +0000, so it
    // grows from 6 to 11 characters.
    const Case cases[] = {
        {bytes({0x1C, 2, 0x3C, 0, 11}) + "143000+0200", "143000+0200", 7200},
        {bytes({0x1C, 2, 0x3C, 0, 11}) + "143000-0530" + date, "143000-0530", -19800},
        {date + bytes({0x1C, 2, 0x3C, 0, 11}) + "235959+1400", "235959+1400", 50400},
        {bytes({0x1C, 2, 0x3C, 0, 11}) + "143000+0000", "143000+0000", 0},
        {bytes({0x1C, 2, 0x3C, 0, 6}) + "143000", "143000+0000", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block.constData());
        const auto iptc = readBlock(c.block);
        const QVariant time = iptc->getData(QByteArray("TimeCreated"))->valueAt(0);
        // The clock time stays as the block gives it and is not shifted to UTC.
        EXPECT_EQ(time.toTime(), QTime::fromString(QString::fromLatin1(c.written.left(6)), "HHmmss"));
        // A zero offset is checked through the text written back further down, not on the value
        // itself.
        if (c.offset != 0)
            EXPECT_EQ(time.toDateTime().offsetFromUtc(), c.offset);
        // With its date dataset the time names the instant.
        if (c.offset != 0 && c.block.contains(date))
            EXPECT_EQ(time.toDateTime().toUTC(),
                      QDateTime(QDate(2024, 3, 5), time.toTime(), Qt::UTC).addSecs(-c.offset));
        // Only the time is handed to the writer, so the zone has to travel inside the value and
        // not depend on a date entry.
        const QByteArray back = TagsFileStruct::writeIptc(sectionWith({{"TimeCreated", time}}));
        EXPECT_EQ(back.toHex(), (bytes({0x1C, 2, 0x3C, 0, 11}) + c.written).toHex());
    }
}

TEST(IptcWrite, ExtendedLengthRoundTrips)
{
    // 32767 is the largest length that fits the 15 low bits of the plain field; 32768 is the first
    // that needs the extended form.
    for (int size : {32767, 32768, 70000}) {
        const QString caption(size, QChar('c'));
        const QByteArray block =
            TagsFileStruct::writeIptc(sectionWith({{"Caption", caption}, {"Keywords", QString("after")}}));
        // Bytes 3 and 4 follow the marker, record and dataset numbers. 0x80 0x04 announces four
        // length bytes, so for 32768 they are 00 00 80 00.
        if (size >= 32768)
            EXPECT_EQ(block.mid(3, 2), bytes({0x80, 0x04}));
        bool ok = false;
        const auto iptc = readBlock(block, &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(iptc->getData(QByteArray("Caption"))->valueAt(0).toString(), caption);
        // The second dataset is found only if the reader steps over exactly the length the writer
        // stored.
        EXPECT_EQ(iptc->getData(QByteArray("Keywords"))->valueAt(0).toString(), "after");
    }
}

// Ids combine record and dataset number, so "Creator's jobtitle" is 2 * 65536 + 85 = 131157. The
// lookup is case-sensitive, and it refuses CodeCharacterSet even though the writer accepts that
// name.
TEST(IptcWrite, DatasetIds)
{
    std::uint32_t id = 0;
    EXPECT_TRUE(TagsFileStruct::iptcDatasetId("Keywords", id));
    EXPECT_EQ(id, 131097u);
    EXPECT_TRUE(TagsFileStruct::iptcDatasetId("Creator's jobtitle", id));
    EXPECT_EQ(id, 131157u);
    EXPECT_FALSE(TagsFileStruct::iptcDatasetId("CodeCharacterSet", id));
    EXPECT_FALSE(TagsFileStruct::iptcDatasetId("keywords", id));
}
