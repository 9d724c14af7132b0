// Layer and mask section reading and the layer tree built from it: records
// made byte by byte (rows of the record and building rules as tables),
// hostile counts, lengths and nesting, and layered files of ImageMagick
// read with the tree psd-tools reports.

#include "PsdTestSupport.h"
#include "support/WorkspaceRender.h"

#include "document/LayerGroup.h"
#include "document/LayerKinds.h"
#include "document/adjustments/Adjustment_HueSaturation.h"
#include "document/layers/ShapesLayer.h"
#include "fileformats/psd/PsdShapeBlocks.h"
#include "storage/VPath.h"
#include "document/RasterLayer.h"
#include "document/blending/LayerCombiner.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/MetaDataTree.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace PsdTest;
using Orvik::Document::DocumentData;
using Orvik::Document::Layer;
using Orvik::Document::LayerGroup;
using Orvik::Document::ShapeFill;
using Orvik::Document::ShapeStroke;

namespace {

// The length written is that of the body alone, and no padding is added, so a caller whose body is
// not a multiple of four must append the filler itself when another block follows. With a u32s
// body of one value the block takes 16 bytes: signature, key, length and value, four bytes each.
QByteArray tagged(const char* key, const QByteArray& body, const char* signature = "8BIM")
{
    QByteArray b(signature);
    b.append(key);
    be32(b, std::uint32_t(body.size()));
    b.append(body);
    return b;
}

QByteArray u32s(std::initializer_list<std::uint32_t> values)
{
    QByteArray b;
    for (std::uint32_t v : values)
        be32(b, v);
    return b;
}

// Body of a Unicode name block: a 32-bit count of UTF-16 units, the units, then zeros up to a
// multiple of four. The count leaves the filler out: "x" gives 4 + 2 bytes and two zeros, with a
// count of 1. A NUL that is part of the name is counted, which the trailing NUL cases rely on. An
// empty string gives a bare count of 0.
QByteArray luni(const QString& name)
{
    QByteArray b;
    be32(b, std::uint32_t(name.size()));
    for (QChar c : name)
        be16(b, c.unicode());
    if (b.size() % 4)
        b.append(QByteArray(4 - b.size() % 4, '\0'));
    return b;
}

// One stored layer: header fields, raw channels of its rectangle, the parts of its extra data.
struct Rec {
    // IRect takes left, top, right, bottom, while the file stores top, left, bottom, right. Keep
    // this in mind when comparing a rectangle here with the raw numbers of a mask block.
    IRect rect{0, 0, 2, 2};
    // Pairs of channel id and the one value that fills the whole channel. Id -1 is the layer's
    // transparency, -2 the mask, -3 the real user mask, and 0 upwards the colours of the file's
    // mode. A distinct value per channel shows at once when two channels were swapped.
    std::vector<std::pair<std::int16_t, int>> channels{{-1, 255}, {0, 10}, {1, 20}, {2, 30}};
    const char* key = "norm";
    std::uint8_t opacity = 255;
    std::uint8_t clipping = 0;
    std::uint8_t flags = 0;
    // Raw bytes of the mask part, written as they stand. The rectangle inside them has to agree
    // with maskRect or realMaskRect below, which just set how many samples the mask channels get;
    // nothing here checks that the two match.
    QByteArray mask;
    IRect maskRect;
    IRect realMaskRect;
    // Four source bytes and four destination bytes, both 0, 0, 255, 255: the full range, with
    // which the layer blends everywhere and gets no combiner filter.
    QByteArray ranges = QByteArray::fromHex("0000ffff0000ffff");
    QByteArray name = "L";
    QByteArray blocks;
};

// A compression word of 0 for raw data, then one byte per pixel. An empty rectangle still gives
// the two bytes of that word, so a channel without samples has length 2 and not 0.
QByteArray channelData(const IRect& r, int value)
{
    QByteArray d;
    be16(d, 0);
    d.append(QByteArray(r.width() * r.height(), char(value)));
    return d;
}

// Records then channel data, as the layer information holds them.
QByteArray layerInfo(const std::vector<Rec>& recs, bool large = false, int count = 0x10000)
{
    // The file keeps the records together and the channel data of the layers behind them, so both
    // are collected side by side in one pass and joined at the end. The data must be appended in
    // the order the channel lengths are written, since a reader finds it by adding up those
    // lengths.
    QByteArray head, data;
    // 0x10000 does not fit in the 16-bit field, so it can stand for "use the real number of
    // records". Another value is written as given and may disagree with the records, or be
    // negative: 0xFFFD is -3.
    be16(head, count == 0x10000 ? std::uint32_t(recs.size()) : std::uint32_t(count));
    for (const Rec& r : recs) {
        be32(head, std::uint32_t(r.rect.top));
        be32(head, std::uint32_t(r.rect.left));
        be32(head, std::uint32_t(r.rect.bottom));
        be32(head, std::uint32_t(r.rect.right));
        be16(head, std::uint32_t(r.channels.size()));
        for (const auto& [id, value] : r.channels) {
            // Mask channels have rectangles of their own, so their sample count follows maskRect
            // or realMaskRect and not the layer's. With a layer of 2 x 3 and a mask of 2 x 1, the
            // channel -2 is 2 + 2 bytes long and the others 2 + 6.
            const QByteArray d = channelData(id == -2 ? r.maskRect : id == -3 ? r.realMaskRect : r.rect, value);
            be16(head, std::uint16_t(id));
            if (large)
                be64(head, std::uint64_t(d.size()));
            else
                be32(head, std::uint32_t(d.size()));
            data.append(d);
        }
        // The key must be exactly four characters, with a trailing space where the mode's name is
        // shorter, as in "mul "; a shorter one would shift the fields after it.
        head.append("8BIM").append(r.key);
        head.append(char(r.opacity)).append(char(r.clipping)).append(char(r.flags)).append('\0');
        // The extra data is built apart because its total length goes in front of it. A reader
        // uses that length to find the next record, even when it cannot follow the blocks inside.
        QByteArray extra;
        be32(extra, std::uint32_t(r.mask.size()));
        extra.append(r.mask);
        be32(extra, std::uint32_t(r.ranges.size()));
        extra.append(r.ranges);
        QByteArray name;
        // A length byte and the name, padded to four with the length byte counted: "L" takes 1 + 1
        // + 2 bytes, an empty name 1 + 3. NULs inside r.name count as part of the name, unlike
        // this filler.
        name.append(char(r.name.size())).append(r.name);
        while (name.size() % 4)
            name.append('\0');
        extra.append(name).append(r.blocks);
        be32(head, std::uint32_t(extra.size()));
        head.append(extra);
    }
    return head + data;
}

// Length of the layer information, the information itself, a global mask part of length 0, then
// the global tagged blocks. With large the first length takes 64 bits, and the info passed in must
// have been made with large too, as its channel lengths widen in the same way.
QByteArray layerSection(const QByteArray& info, bool large = false, const QByteArray& global = QByteArray())
{
    QByteArray s;
    if (large)
        be64(s, std::uint64_t(info.size()));
    else
        be32(s, std::uint32_t(info.size()));
    s.append(info);
    be32(s, 0);
    s.append(global);
    return s;
}

// The merged image is three planes of one flat value, enough for a complete RGB file. A test in
// another mode has to replace mode, channels and rows together so that they stay in step.
PsdContent layeredFile(const QByteArray& section, int w = 4, int h = 4, std::uint16_t version = 1)
{
    PsdContent s;
    s.version = version;
    s.width = std::uint32_t(w);
    s.height = std::uint32_t(h);
    s.layerSection = section;
    s.rows.assign(3, std::vector<QByteArray>(std::size_t(h), QByteArray(w, '\x7f')));
    return s;
}

// The reference points into the document that d holds, so d must outlive it. The document is
// dereferenced unchecked: assert d.ok first.
const LayerGroup& rootOf(const Doc& d)
{
    return *d.doc()->RootGroup();
}

} // namespace

// A case pairs a record with the check of what the reader made of it. The cases are gathered first
// and run by one loop at the end, so a new rule needs a new entry and no new loading code.
TEST(PsdLayerRecords, RecordRowsAsATable)
{
    struct Case {
        const char* what;
        Rec rec;
        std::function<void(const PsdLayerRecord&)> check;
    };
    std::vector<Case> cases;
    {
        Rec r;
        // Without channel -1 the layer has no transparency. The reader is expected to lock it as a
        // background, 5 being transparency (4) and position (1) in the document's bits, and to
        // name it although the stored name is empty.
        r.channels = {{0, 1}, {1, 2}, {2, 3}};
        r.name = "";
        cases.push_back({"no -1: locks 5 and Background", r, [](const PsdLayerRecord& x) {
                             EXPECT_EQ(x.locks, 5u);
                             EXPECT_EQ(x.name, "Background");
                         }});
    }
    {
        Rec r;
        // No section block is present here: the name alone must give section type 3, the end of a
        // group.
        r.name = "</Layer group>";
        cases.push_back({"group end by name", r, [](const PsdLayerRecord& x) { EXPECT_EQ(x.sectionType, 3u); }});
    }
    {
        Rec r;
        r.name = "short";
        // The first block replaces the short name in the record. The second has a count of 0 and
        // must leave the name already read alone instead of clearing it.
        r.blocks = tagged("luni", luni(QString::fromUtf8("Ünï 层"))) + tagged("luni", luni(QString()));
        cases.push_back({"luni first, count 0 keeps it", r,
                         [](const PsdLayerRecord& x) { EXPECT_EQ(x.name, QString::fromUtf8("Ünï 层")); }});
    }
    {
        // Some writers end names with a NUL: read without it, in either form.
        Rec r;
        // The explicit length keeps the NUL; built from the bare literal, the array would end
        // before it and the case would test nothing.
        r.name = QByteArray("K\0", 2);
        r.blocks = tagged("luni", luni(QStringLiteral("Layer 1") + QChar(0)));
        cases.push_back({"luni with a trailing NUL", r, [](const PsdLayerRecord& x) { EXPECT_EQ(x.name, "Layer 1"); }});
        Rec p;
        p.name = QByteArray("Paint\0\0", 7);
        cases.push_back({"name with trailing NULs", p, [](const PsdLayerRecord& x) { EXPECT_EQ(x.name, "Paint"); }});
    }
    // Pairs of the block's value and the expected locks. The low three bits come out in reverse
    // order: 1 becomes 4, 2 stays 2 and 4 becomes 1. That is why 5, being 4 + 1, maps to itself,
    // and why the single bit rows are needed to show the swap.
    for (auto [value, locks] : {std::pair<std::uint32_t, std::uint32_t>{0x80000000u, 0x10u}, {5u, 5u}, {0u, 0u},
                                 // The file's bits: transparency, pixels, position.
                                 {1u, 4u}, {2u, 2u}, {4u, 1u}}) {
        Rec r;
        // The header flag for locked transparency is set in all these rows. The row with value 0
        // still expects no locks, so the block replaces what the flag says and is not merged with
        // it.
        r.flags = 1;
        r.blocks = tagged("lspf", u32s({value}));
        cases.push_back({"lspf", r, [locks = locks](const PsdLayerRecord& x) { EXPECT_EQ(x.locks, locks); }});
    }
    {
        Rec r;
        // Type, signature, mode key and four more bytes make 16. The mode in this block must win
        // over the header's "norm", hence 1 for pass through.
        r.blocks = tagged("lsct", u32s({2}) + "8BIMpass" + QByteArray(4, '\0'));
        cases.push_back({"lsct of 16 bytes", r, [](const PsdLayerRecord& x) {
                             EXPECT_EQ(x.sectionType, 2u);
                             EXPECT_EQ(x.blendMode, 1);
                         }});
    }
    {
        Rec r;
        r.key = "mul ";
        // With the type alone there is no mode to take over, so "mul " from the header has to
        // survive as 11.
        r.blocks = tagged("lsct", u32s({1}));
        cases.push_back({"lsct of 4 bytes keeps the header's mode", r, [](const PsdLayerRecord& x) {
                             EXPECT_EQ(x.sectionType, 1u);
                             EXPECT_EQ(x.blendMode, 11);
                         }});
    }
    {
        Rec r;
        // The source bytes are 10, 200, 100 and 255. The second lies above the third and is
        // brought down to it, which gives 10, 100, 100, 255. No channel ranges are stored, yet
        // four are expected in the result.
        r.ranges = QByteArray::fromHex("0ac864ff0000ffff");
        cases.push_back({"ranges of 8 and the clamp", r, [](const PsdLayerRecord& x) {
                             EXPECT_EQ(std::vector<int>(x.sourceRange, x.sourceRange + 4),
                                       (std::vector<int>{10, 100, 100, 255}));
                             EXPECT_EQ(x.channelRanges.size(), 4u);
                         }});
    }
    {
        Rec r;
        // 8 bytes for the composite range and five entries of 8 make 48. That is one entry more
        // than the record has channels, so the number of ranges must come from the length of this
        // part and not from the channel count.
        r.ranges = QByteArray::fromHex("0000ffff0000c8ff") + QByteArray::fromHex("0102030405060708").repeated(5);
        cases.push_back({"ranges of 48: five channel ranges", r, [](const PsdLayerRecord& x) {
                             EXPECT_EQ(x.destinationRange[2], 200);
                             ASSERT_EQ(x.channelRanges.size(), 5u);
                             EXPECT_EQ(x.channelRanges[4][0], 1);
                         }});
    }
    {
        Rec r;
        // After the first 8 bytes 4 are left, too few for a channel entry. They have to be skipped
        // by the stored length; otherwise the layer's name, and with it the lnsr block behind it,
        // would be read from the wrong place.
        r.ranges = QByteArray::fromHex("0000ffff0000ffff01020304");
        r.blocks = tagged("lnsr", "cont");
        cases.push_back({"ranges of 12 skip 4", r,
                         [](const PsdLayerRecord& x) { EXPECT_EQ(x.nameSource, psdCode("cont")); }});
    }
    {
        Rec r;
        r.opacity = 128;
        r.clipping = 1;
        r.flags = 2;
        r.key = "scrn";
        // The first byte of iOpa is the fill opacity, 0x33 = 51, and 51 / 255 = 0.2; the three
        // bytes after it fill the block up to four. It is kept apart from the layer's opacity of
        // 128 / 255.
        r.blocks = tagged("iOpa", QByteArray::fromHex("33000000")) + tagged("brst", u32s({1})) +
                   tagged("clbl", QByteArray::fromHex("01000000"));
        cases.push_back({"header and small blocks", r, [](const PsdLayerRecord& x) {
                             EXPECT_EQ(x.blendMode, 21);
                             EXPECT_NEAR(x.opacity, 128 / 255.0, 1e-6);
                             EXPECT_NEAR(x.fillOpacity, 0.2, 1e-6);
                             EXPECT_EQ(x.layerFlags & 1, 0u);
                             EXPECT_EQ(x.clipping, 1);
                             EXPECT_EQ(x.blendClipped, 1);
                             EXPECT_EQ(x.blendingRestrictions, (std::set<std::uint32_t>{1}));
                         }});
    }
    {
        // Blocks end at an unknown signature; the record still ends at its extra data's end.
        Rec r;
        // The block signed "XXXX" would change the name source to "cont" if it were read. The six
        // bytes behind it do not form a block either, so the reader can reach the next record just
        // by the length of the extra data.
        r.blocks = tagged("lnsr", "shap") + tagged("lnsr", "cont", "XXXX") + QByteArray(6, '\x55');
        cases.push_back({"bad signature resumes at the extra data's end", r, [](const PsdLayerRecord& x) {
                             EXPECT_EQ(x.nameSource, psdCode("shap"));
                         }});
    }
    for (Case& c : cases) {
        // A second record follows the one under test. Its name comes out right only if the reader
        // consumed exactly the bytes of the first, so a miscounted field shows up even where the
        // case's own check passes.
        Rec second;
        second.name = "next";
        const Read got = readRecords(buildPsd(layeredFile(layerSection(layerInfo({c.rec, second})))));
        EXPECT_TRUE(got.error.isEmpty()) << c.what << ": " << got.error.toStdString();
        ASSERT_EQ(got.records.size(), 2u) << c.what;
        SCOPED_TRACE(c.what);
        c.check(got.records[0]);
        EXPECT_EQ(got.records[1].name, "next");
    }
}

TEST(PsdLayerRecords, NegativeCountSixteenBitBlockAndPsb)
{
    std::vector<Rec> recs(3);
    for (int i = 0; i < 3; ++i)
        recs[std::size_t(i)].name = QByteArray("L") + QByteArray::number(i);
    // 0xFFFD is -3 as a signed 16-bit number; the reader must take its absolute value and find
    // three records.
    const Read negative = readRecords(buildPsd(layeredFile(layerSection(layerInfo(recs, false, 0xFFFD)))));
    ASSERT_EQ(negative.records.size(), 3u) << negative.error.toStdString();
    EXPECT_EQ(negative.records[2].name, "L2");

    // "Lr16" in a 16-bit file gives the records of the main layer information.
    const Read plain = readRecords(buildPsd(layeredFile(layerSection(layerInfo(recs)))));
    QByteArray lr16 = layerInfo(recs);
    // The main layer information is left empty, so the three records can come from nowhere but the
    // global block. They are then compared with those of the plain file field by field.
    PsdContent s16 = layeredFile(layerSection(QByteArray(), false, tagged("Lr16", lr16)));
    const Read sixteen = readRecords(buildPsd(s16));
    ASSERT_EQ(sixteen.records.size(), 3u) << sixteen.error.toStdString();
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(sixteen.records[i].name, plain.records[i].name);
        EXPECT_EQ(sixteen.records[i].rect, plain.records[i].rect);
        EXPECT_EQ(sixteen.records[i].channels.size(), plain.records[i].channels.size());
    }

    // PSB: 64-bit channel lengths, "8B64" blocks, and 64-bit lengths of the long keys.
    recs[0].blocks = tagged("lnsr", "cont", "8B64");
    // Built by hand because tagged() writes 32-bit lengths. Read with a 32-bit length, this block
    // would seem to have length 0 and the next signature would start at the bytes 00 00 00 04; the
    // lyid block behind it would then be lost and the id of 9 not found.
    QByteArray longBlock("8BIMLMsk");
    be64(longBlock, 4);
    longBlock.append("abcd");
    recs[0].blocks += longBlock + tagged("lyid", u32s({9}));
    // Version 2, the large layer information and the large section have to be set together: they
    // are three separate arguments, and the widths of the lengths must agree with the version in
    // the header.
    const Read psb = readRecords(buildPsd(layeredFile(layerSection(layerInfo(recs, true), true), 4, 4, 2)), {9});
    ASSERT_EQ(psb.records.size(), 3u) << psb.error.toStdString();
    EXPECT_EQ(psb.records[0].nameSource, psdCode("cont"));
    EXPECT_EQ(psb.records[0].id, 9u);
    EXPECT_EQ(psb.records[1].name, "L1");
    EXPECT_EQ(psb.records[1].id, 1u);
}

TEST(PsdLayerRecords, HostileCountsLengthsAndRectanglesEndWithAMessage)
{
    Rec r;
    // A valid record whose bytes are patched below. Its layout is fixed: the record count at
    // offset 0, the four sides from 2 to 17 and the channel count at 18.
    const QByteArray good = layerInfo({r});
    struct Case {
        const char* what;
        QByteArray info;
    };
    std::vector<Case> cases;
    {
        Rec bad = r;
        bad.rect = IRect(5, 0, 2, 2);
        // Cleared so that channelData does not create samples for these rectangles: the damage
        // lies in the header fields alone. The second rectangle reuses this record and so has no
        // channels either.
        bad.channels.clear();
        cases.push_back({"right before left", layerInfo({bad})});
        bad.rect = IRect(0, 0, 300001, 1);
        cases.push_back({"side above 300,000", layerInfo({bad})});
    }
    {
        QByteArray info = good;
        // These two bytes follow the record count and the four sides. With both set to 0xFF the
        // record claims 65535 channels, far more than the few bytes behind it can describe.
        info[18] = char(0xFF); // channel count 0xFF04 in a small block
        info[19] = char(0xFF);
        cases.push_back({"channel count past the block", info});
    }
    {
        QByteArray info = good;
        be16(info, 0); // two bytes more, then a claim of 32767 records
        info[0] = char(0x7F);
        info[1] = char(0xFF);
        cases.push_back({"record count past the block", info});
    }
    {
        Rec big = r;
        // The block holds the count and not a single character. The claim must be measured against
        // the bytes left in the block before memory is reserved or the count is doubled into a
        // byte length.
        big.blocks = tagged("luni", u32s({0xFFFFFFFFu}));
        cases.push_back({"luni count of 2^32 - 1", layerInfo({big})});
    }
    for (const Case& c : cases) {
        Doc d;
        loadDoc(buildPsd(layeredFile(layerSection(c.info))), d);
        EXPECT_FALSE(d.ok) << c.what;
        EXPECT_EQ(d.error, "Damaged file!") << c.what;
    }

    // Every cut inside the section ends with a message or a document, never a crash.
    std::vector<Rec> recs(2);
    // A mask part, a section block and a Unicode name give the first record nested lengths of
    // several kinds, so the loop below starts its damage inside each of them at some point.
    recs[0].mask = QByteArray(20, '\0');
    recs[0].blocks = tagged("lsct", u32s({3})) + tagged("luni", luni("x"));
    const QByteArray whole = buildPsd(layeredFile(layerSection(layerInfo(recs))));
    const Sections s = sections(whole);
    // The file keeps its size: from the cut to the end of the section the bytes become 0xFF, so
    // lengths and counts behind the cut turn into their largest values, or -1 where signed. A cut
    // late in the section may still load, so d.ok is accepted, but a failure must carry a message.
    for (int cut = s.layers; cut < s.merged; ++cut) {
        QByteArray part = whole;
        for (int k = cut; k < s.merged; ++k)
            part[k] = char(0xFF);
        Doc d;
        loadDoc(part, d);
        if (!d.ok)
            EXPECT_FALSE(d.error.isEmpty()) << cut;
    }
}

// A blending restriction names a colour channel by its place in the file's
// mode: grey 0, red to blue 0..2, cyan to black 0..3, L, a and b 0..2.
TEST(PsdLayerBuild, BlendingRestrictionsNameEachModesChannels)
{
    struct Row {
        const char* what;
        std::uint16_t mode;
        std::vector<int> channels; // the document's channel for file channel 0, 1, ...
        std::uint32_t restricted;
    };
    // The restricted number is an index into the row's channel list. For CMYK, 3 picks the
    // document's channel 8, and 5, 6 and 7 must stay in the blend set.
    const Row rows[] = {{"grey", 1, {1}, 0},       {"RGB", 3, {2, 3, 4}, 2},     {"CMYK", 4, {5, 6, 7, 8}, 3},
                        {"Lab L", 9, {9, 10, 11}, 0}, {"Lab b", 9, {9, 10, 11}, 2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Rec r;
        r.channels = {{-1, 255}};
        for (std::size_t n = 0; n < row.channels.size(); ++n)
            r.channels.push_back({std::int16_t(n), 40});
        r.blocks = tagged("brst", u32s({row.restricted}));
        PsdContent file = layeredFile(layerSection(layerInfo({r})));
        // The header's mode and channel count and the planes of the merged image are changed
        // together, since layeredFile fills them for three channels.
        file.mode = row.mode;
        file.channels = std::uint16_t(row.channels.size());
        file.rows.assign(row.channels.size(), std::vector<QByteArray>(4, QByteArray(4, '\x7f')));
        Doc d;
        loadDoc(buildPsd(file), d);
        ASSERT_TRUE(d.ok) << d.error.toStdString();
        ASSERT_EQ(rootOf(d).Children().size(), 1u);
        const ChannelSet blend = rootOf(d).Children()[0]->GetBlendChannels();
        // Checks both directions for a channel: the restricted one is gone and the others are
        // still there. Checking the missing one alone would also pass for an empty set.
        for (std::size_t n = 0; n < row.channels.size(); ++n)
            EXPECT_EQ(blend.contains(row.channels[n]), n != row.restricted) << n;
    }
}

TEST(PsdLayerBuild, GroupsOrderFlagsMasksAndBlending)
{
    // Bottom to top: group end, A (masked, hidden), B (screen, blend-if, no Green), group "G" closed.
    Rec end;
    end.name = "</Layer group>";
    end.channels = {{-1, 0}, {0, 0}, {1, 0}, {2, 0}};
    Rec a;
    a.name = "A";
    a.rect = IRect(1, 1, 3, 4);
    a.flags = 2;
    a.channels = {{-1, 200}, {0, 11}, {1, 12}, {2, 13}, {-2, 99}};
    a.maskRect = IRect(0, 1, 2, 2);
    // Top 1, left 0, bottom 2, right 2, then default colour 255 and flags 2. The stored mask is 2
    // x 1, but the layer spans x 1 to 3 and y 1 to 4. With a white default the mask must cover
    // both rectangles, x 0 to 3, which is the width of 3 expected below.
    a.mask = u32s({1, 0, 2, 2}) + QByteArray::fromHex("ff02") + QByteArray(2, '\0');
    Rec b;
    b.name = "B";
    b.key = "scrn";
    b.opacity = 51;
    b.channels = {{0, 21}, {1, 22}, {2, 23}};
    b.ranges = QByteArray::fromHex("0000ffff0000c8ff");
    // Restriction 1 is Green, channel 3 in the document. The fill opacity byte 0x80 gives 128 /
    // 255 and must not be mixed up with the opacity of 51 / 255 = 0.2 from the header.
    b.blocks = tagged("brst", u32s({1})) + tagged("iOpa", QByteArray::fromHex("80000000"));
    Rec g;
    g.name = "G";
    g.channels = {};
    g.blocks = tagged("lsct", u32s({2}) + "8BIMpass");
    Doc d;
    // Records go from bottom to top, so a group's end comes before its content and its own record
    // after it. The document lists children from the top, which puts B at index 0 and A at 1.
    loadDoc(buildPsd(layeredFile(layerSection(layerInfo({end, a, b, g})))), d);
    ASSERT_TRUE(d.ok) << d.error.toStdString();
    const LayerGroup& root = rootOf(d);
    ASSERT_EQ(root.Children().size(), 1u);
    const Layer& group = *root.Children()[0];
    ASSERT_TRUE(group.IsGroup());
    EXPECT_EQ(group.GetName(), "G");
    EXPECT_TRUE(group.GetFlags() & Layer::Collapsed);
    EXPECT_EQ(group.GetCombiner()->mode, 1);
    const auto& kids = static_cast<const LayerGroup&>(group).Children();
    ASSERT_EQ(kids.size(), 2u);
    EXPECT_EQ(kids[0]->GetName(), "B");
    EXPECT_EQ(kids[1]->GetName(), "A");

    const Layer& la = *kids[1];
    EXPECT_FALSE(la.GetFlags() & Layer::Visible);
    EXPECT_EQ(la.GetOffset().x, 1.0);
    const PixelPlane& pa = *la.GetPixels();
    EXPECT_EQ(pa.size(), (ISize{2, 3}));
    EXPECT_EQ(samples(pa, 13)[0], 200);
    // Channel 3 is Green, stored as 12. Index 5 is the last of the 2 x 3 samples, so this also
    // shows that the plane was filled to its end.
    EXPECT_EQ(samples(pa, 3)[5], 12);
    ASSERT_TRUE(la.GetMask());
    EXPECT_EQ(la.GetMask()->width(), 3) << "its white default widens it over the layer";
    EXPECT_EQ(la.GetMaskOffset().y, 1.0);
    // A disabled mask is kept as data, as the checks above show; what turns it off is that the
    // mask's channel 14 is left out of the blend channels.
    EXPECT_FALSE(la.GetBlendChannels().contains(14)) << "mask flags bit 1: disabled";

    const Layer& lb = *kids[0];
    EXPECT_EQ(lb.GetCombiner()->mode, 21);
    EXPECT_NEAR(lb.GetCombiner()->opacity, 0.2, 1e-6);
    EXPECT_NEAR(lb.GetCombiner()->fillOpacity, 128 / 255.0, 1e-6);
    EXPECT_FALSE(lb.GetBlendChannels().contains(3));
    EXPECT_TRUE(lb.GetBlendChannels().contains(2));
    ASSERT_TRUE(lb.GetCombinerFilter());
    EXPECT_EQ(lb.GetCombinerFilter()->underlying[2], 200);
    EXPECT_EQ(samples(*lb.GetPixels(), 13)[0], 255) << "no -1: opaque";
    // A has the default full ranges, so no filter is made for it, while B's destination byte of
    // 200 needs one.
    EXPECT_FALSE(la.GetCombinerFilter());
}

// Outside its stored rectangle a mask has its default colour; the document
// hides whatever its mask channel does not cover.
TEST(PsdLayerBuild, MaskDefaultColourHoldsOutsideItsRectangle)
{
    // The 20-byte form of the mask part: four sides in file order, default colour, flags and two
    // bytes of filler.
    const auto maskData = [](const IRect& m, int color, int flags) {
        return u32s({std::uint32_t(m.top), std::uint32_t(m.left), std::uint32_t(m.bottom),
                     std::uint32_t(m.right)}) +
               QByteArray(1, char(color)) + QByteArray(1, char(flags)) + QByteArray(2, '\0');
    };
    struct Case {
        const char* what;
        IRect layer, stored;
        int color;
        bool real;
    };
    const Case cases[] = {
        {"white default, small rectangle", IRect(1, 1, 5, 4), IRect(2, 2, 3, 3), 255, false},
        {"black default, small rectangle", IRect(1, 1, 5, 4), IRect(2, 2, 3, 3), 0, false},
        {"white default, rectangle partly beside the layer", IRect(1, 1, 5, 4), IRect(4, 0, 7, 2), 255,
         false},
        {"white default of the real user mask", IRect(0, 0, 4, 4), IRect(1, 1, 3, 2), 255, true},
        {"white default on a group", IRect(), IRect(1, 2, 2, 3), 255, false},
    };
    // Neither 0 nor 255, so a stored sample cannot be taken for a default colour or for a pixel
    // outside the mask.
    const int stored = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rec r;
        r.name = "M";
        r.rect = c.layer;
        if (c.real) {
            // A vector-made mask (black default) beside the real one the reader takes.
            r.maskRect = IRect(0, 0, 1, 1);
            r.realMaskRect = c.stored;
            // The 36-byte form: the first rectangle with colour 0 and flags 8, then flags, colour
            // and rectangle of the real mask. Channel -2 holds 7 and -3 holds 40, so a reader that
            // took the wrong mask would show 7 or a black default, and neither fits what is
            // expected.
            r.mask = u32s({0, 0, 1, 1}) + QByteArray::fromHex("0008") + QByteArray::fromHex("00") +
                     QByteArray(1, char(c.color)) +
                     u32s({std::uint32_t(c.stored.top), std::uint32_t(c.stored.left),
                           std::uint32_t(c.stored.bottom), std::uint32_t(c.stored.right)});
            r.channels = {{-1, 255}, {0, 10}, {1, 20}, {2, 30}, {-2, 7}, {-3, stored}};
        } else {
            r.maskRect = c.stored;
            r.mask = maskData(c.stored, c.color, 0);
            r.channels = {{-1, 255}, {0, 10}, {1, 20}, {2, 30}, {-2, stored}};
        }
        std::vector<Rec> recs{r};
        // An empty layer rectangle marks the group case. The record becomes a group opener around
        // one child, with the mask as its sole channel.
        if (c.layer.isEmpty()) {
            Rec end;
            end.name = "</Layer group>";
            end.rect = IRect();
            end.channels = {};
            Rec kid;
            kid.name = "kid";
            recs[0].channels = {{-2, stored}};
            recs[0].blocks = tagged("lsct", u32s({1}));
            // The list on the right copies recs[0] before the assignment replaces the vector, so
            // the changes made just above are kept.
            recs = {end, kid, recs[0]};
        }
        Doc d;
        loadDoc(buildPsd(layeredFile(layerSection(layerInfo(recs)), 6, 5)), d);
        ASSERT_TRUE(d.ok) << d.error.toStdString();
        const Layer& l = *rootOf(d).Children()[0];
        ASSERT_EQ(l.GetName(), "M");
        ASSERT_TRUE(l.GetMask());
        const DataChannel& m = *l.GetMask();
        std::vector<std::uint8_t> v(std::size_t(m.width() * m.height()));
        Orvik::DataStorage::getData(m, m.rect(), v.data(), 0);
        const int mx = int(l.GetMaskOffset().x), my = int(l.GetMaskOffset().y);
        // Every pixel the layer may show: its rectangle, the canvas for a group.
        const IRect shown = c.layer.isEmpty() ? IRect(0, 0, 6, 5) : c.layer;
        for (int y = shown.top; y < shown.bottom; ++y)
            for (int x = shown.left; x < shown.right; ++x) {
                // The mask as the file describes it: 40 inside the stored rectangle, the default
                // colour elsewhere. For the first case pixel (2, 2) wants 40 and (1, 1) wants 255.
                const int want = c.stored.contains(x, y) ? stored : c.color;
                const bool inside = x >= mx && y >= my && x < mx + m.width() && y < my + m.height();
                // Beyond the document's mask plane a pixel counts as hidden, so 0 is taken. A
                // black default agrees with this without further work; a white one passes only if
                // the reader widened the plane over the whole shown area.
                const int got = inside ? v[std::size_t((y - my) * m.width() + (x - mx))] : 0;
                EXPECT_EQ(got, want) << x << "," << y;
            }
    }
}

// The same masks as psd-tools composites them: a default colour of 255 or 0
// around a stored rectangle smaller than, or beside, the layer's, and a
// disabled mask. Stored samples are 0 or 255 (a hole or a window): psd-tools
// does not take a partial mask into the colour it shows.
TEST(PsdLayerPeers, MaskDefaultColoursCompositeAsPsdToolsShowsThem)
{
    struct Case {
        const char* what;
        IRect layer, stored;
        int color;
        int flags;
    };
    const Case cases[] = {
        {"white default, small rectangle", IRect(1, 1, 5, 4), IRect(2, 2, 4, 4), 255, 0},
        {"black default, small rectangle", IRect(1, 1, 5, 4), IRect(2, 2, 4, 4), 0, 0},
        {"white default, rectangle partly beside the layer", IRect(1, 1, 5, 4), IRect(4, 0, 7, 2), 255, 0},
        {"black default, rectangle partly beside the layer", IRect(1, 1, 5, 4), IRect(4, 0, 7, 2), 0, 0},
        {"disabled", IRect(1, 1, 5, 4), IRect(2, 2, 4, 4), 0, 2},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rec r;
        r.name = "M";
        r.rect = c.layer;
        r.maskRect = c.stored;
        r.mask = u32s({std::uint32_t(c.stored.top), std::uint32_t(c.stored.left), std::uint32_t(c.stored.bottom),
                       std::uint32_t(c.stored.right)}) +
                 QByteArray(1, char(c.color)) + QByteArray(1, char(c.flags)) + QByteArray(2, '\0');
        // The stored samples are the opposite of the default colour: a white default gets a hole
        // of 0, a black one a window of 255. Stored and default areas therefore differ in the
        // composite.
        r.channels = {{-1, 255}, {0, 10}, {1, 20}, {2, 30}, {-2, 255 - c.color}};
        const QByteArray file = buildPsd(layeredFile(layerSection(layerInfo({r})), 6, 5));
        const QString path = dir.filePath("mask.psd");
        {
            // The block around f closes the file, which flushes it, before the other program opens
            // the path. The same name is written again for each case.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(file);
        }
        // psd-tools shows a file whose merged image has no alpha over white:
        // the red channel tells how much of the layer (red 10) each pixel shows.
        const QByteArray red = runPeer(
            "/usr/bin/python3",
            {"-c",
             "import sys\nfrom psd_tools import PSDImage\n"
             "sys.stdout.buffer.write(PSDImage.open(sys.argv[1]).composite(ignore_preview=True)"
             ".convert('RGB').getchannel('R').tobytes())\n",
             path});
        // One red byte per pixel of the 6 x 5 canvas. A failed run gives another size and stops
        // here, before the bytes are indexed.
        ASSERT_EQ(red.size(), 30);
        Doc d;
        loadDoc(file, d);
        ASSERT_TRUE(d.ok) << d.error.toStdString();
        const PixelPlane shown = Orvik::TestSupport::renderAsWorkspace(d.doc());
        const std::vector<std::uint8_t> a = samples(shown, 13), r8 = samples(shown, 2);
        ASSERT_EQ(a.size(), 30u);
        for (std::size_t i = 0; i < 30; ++i) {
            // Our rendering keeps its transparency, so it is put over white by hand first: a fully
            // shown pixel gives 10, a hidden one 255. The tolerance of 1 allows for rounding on
            // either side.
            const double overWhite = (r8[i] * a[i] + 255.0 * (255 - a[i])) / 255.0;
            EXPECT_NEAR(overWhite, int(std::uint8_t(red[int(i)])), 1.0) << i % 6 << "," << i / 6;
        }
    }
}

TEST(PsdLayerBuild, NestingAndStrayGroupRecords)
{
    // 10,000 group ends deep: past the cap, a message.
    std::vector<Rec> deep(10000);
    for (Rec& r : deep) {
        r.name = "</Layer group>";
        r.channels.clear();
        r.rect = IRect();
    }
    Doc d;
    loadDoc(buildPsd(layeredFile(layerSection(layerInfo(deep)))), d);
    EXPECT_FALSE(d.ok);
    EXPECT_EQ(d.error, "Damaged file!");

    // 256 groups in one another read; one more is past the cap.
    for (const int n : {256, 257}) {
        // n group ends, one ordinary layer at index n, then n openers. Since records run from
        // bottom to top, this puts the layer inside n groups.
        std::vector<Rec> nested(std::size_t(2 * n + 1));
        for (int i = 0; i < n; ++i) {
            Rec& end = nested[std::size_t(i)];
            end.name = "</Layer group>";
            end.channels.clear();
            end.rect = IRect();
            Rec& group = nested[std::size_t(n + 1 + i)];
            group.name = "G";
            group.channels.clear();
            group.rect = IRect();
            group.blocks = tagged("lsct", u32s({1}));
        }
        Doc g;
        loadDoc(buildPsd(layeredFile(layerSection(layerInfo(nested)))), g);
        // One check for both sides of the limit: 256 must load and 257 must not.
        EXPECT_EQ(g.ok, n == 256) << n << " " << g.error.toStdString();
        if (!g.ok)
            continue;
        int depth = 0;
        // Follows the first child down from the root and stops at the layer, which is no group.
        // The root counts as one step, so 256 groups give 257.
        for (const Layer* l = g.doc()->Root().data(); l->IsGroup() && !static_cast<const LayerGroup*>(l)->Children().empty();
             l = static_cast<const LayerGroup*>(l)->Children()[0].data())
            ++depth;
        EXPECT_EQ(depth, 257); // the root, then the groups down to the layer
    }

    Rec top;
    // An opener above a plain layer, with no group end below it: the counterpart of ends without
    // an opener, and damage as well.
    top.blocks = tagged("lsct", u32s({1}));
    Doc stray;
    loadDoc(buildPsd(layeredFile(layerSection(layerInfo({Rec(), top})))), stray);
    EXPECT_FALSE(stray.ok);
    EXPECT_EQ(stray.error, "Damaged file!");
}

TEST(PsdLayerBuild, SelectedIdsOrTargetIndexMakeLayersActive)
{
    std::vector<Rec> recs(9);
    // Name, id and index from the bottom are the same number, so the names of the active layers
    // tell directly which records were picked.
    for (int i = 0; i < 9; ++i) {
        recs[std::size_t(i)].name = QByteArray::number(i);
        recs[std::size_t(i)].blocks = tagged("lyid", u32s({std::uint32_t(i)}));
    }
    const auto activeNames = [&](const QByteArray& resources) {
        PsdContent s = layeredFile(layerSection(layerInfo(recs)));
        s.resources = resources;
        Doc d;
        loadDoc(buildPsd(s), d);
        EXPECT_TRUE(d.ok) << d.error.toStdString();
        QStringList names;
        for (std::uint32_t id : d.doc()->GetActiveLayers().ids)
            names << d.doc()->FindLayer(id)->GetName();
        // Sorted because the order of the active ids is not what is tested.
        names.sort();
        return names;
    };
    // The selection resource holds a 16-bit count and then 32-bit layer ids, the target resource a
    // single 16-bit index.
    QByteArray selected;
    be16(selected, 2);
    be32(selected, 5);
    be32(selected, 7);
    QByteArray target;
    be16(target, 3);
    // With both resources present the ids win and index 3 is ignored.
    EXPECT_EQ(activeNames(resource(1069, selected) + resource(1024, target)), (QStringList{"5", "7"}));
    // The index counts from the bottom. Counted from the top of the nine layers, 3 would give "5".
    EXPECT_EQ(activeNames(resource(1024, target)), (QStringList{"3"}));
}

namespace {




int modeCode(const QString& name)
{
    static const QMap<QString, int> codes = {{"NORMAL", 2}, {"PASS_THROUGH", 1}, {"MULTIPLY", 11}, {"SCREEN", 21},
                                             {"OVERLAY", 30}, {"DIFFERENCE", 40}, {"DARKEN", 10}, {"LIGHTEN", 20}};
    // An unlisted mode becomes -1, which no entry of the table uses, so the comparison reports a
    // mismatch with the mode's name instead of passing by chance.
    return codes.value(name, -1);
}

// Our tree against psd-tools' (bottom first there, top first here).
void compareTree(const std::vector<Layer::ptr_t>& ours, const QJsonArray& theirs, const QString& where)
{
    // Returns from this level on a mismatch, as the indexing below needs lists of equal length.
    // Callers further up go on with their remaining layers.
    ASSERT_EQ(int(ours.size()), theirs.size()) << where.toStdString();
    for (int i = 0; i < theirs.size(); ++i) {
        const QJsonObject o = theirs[i].toObject();
        // The two lists run in opposite directions: with three layers, their index 0 is our index
        // 2.
        const Layer& l = *ours[std::size_t(theirs.size() - 1 - i)];
        const QString name = o["name"].toString();
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(l.GetName(), name);
        EXPECT_EQ(l.IsGroup(), o["group"].toBool());
        EXPECT_EQ(bool(l.GetFlags() & Layer::Visible), o["visible"].toBool());
        EXPECT_NEAR(l.GetCombiner()->opacity * 255.0, o["opacity"].toDouble(), 0.01);
        EXPECT_EQ(l.GetCombiner()->mode, modeCode(o["mode"].toString())) << o["mode"].toString().toStdString();
        EXPECT_EQ(bool(l.GetMask()), o["mask"].toBool());
        EXPECT_EQ(bool(l.GetLocks() & Layer::LockTransparency), o["lockAlpha"].toBool());
        // A group is compared through its children, by the same rules, and skips the box and pixel
        // checks below, which are for layers with pixels of their own.
        if (l.IsGroup()) {
            compareTree(static_cast<const LayerGroup&>(l).Children(), o["children"].toArray(), name);
            continue;
        }
        // The box is left, top, right, bottom, so the size is the difference of the sides.
        const QJsonArray box = o["bbox"].toArray();
        EXPECT_EQ(l.GetOffset().x, box[0].toDouble());
        EXPECT_EQ(l.GetOffset().y, box[1].toDouble());
        EXPECT_EQ(l.GetPixels()->width(), box[2].toInt() - box[0].toInt());
        EXPECT_EQ(l.GetPixels()->height(), box[3].toInt() - box[1].toInt());
    }
}

} // namespace

// GIMP's layered file: a masked group, a mask, a hidden layer, opacity, modes and
// a layer's locked transparency (GIMP keeps it in the record's flags alone).
TEST(PsdLayerPeers, GimpLayersLoadWithThePsdToolsTree)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("gimp-layers.psd");
    const QString script = QStringLiteral(
        "(let* ((img (car (gimp-image-new 16 12 RGB)))\n"
        "       (bottom (car (gimp-layer-new img 16 12 RGBA-IMAGE \"bottom\" 100 LAYER-MODE-NORMAL)))\n"
        "       (grp (car (gimp-layer-group-new img)))\n"
        "       (child (car (gimp-layer-new img 6 5 RGBA-IMAGE \"child\" 100 LAYER-MODE-SCREEN)))\n"
        "       (top (car (gimp-layer-new img 8 6 RGBA-IMAGE \"top\" 60 LAYER-MODE-MULTIPLY)))\n"
        "       (hidden (car (gimp-layer-new img 4 4 RGBA-IMAGE \"hidden\" 100 LAYER-MODE-NORMAL))))\n"
        "  (gimp-image-insert-layer img bottom 0 -1)\n"
        "  (gimp-context-set-foreground '(32 64 96))\n"
        "  (gimp-drawable-fill bottom FILL-FOREGROUND)\n"
        "  (gimp-item-set-name grp \"grp\")\n"
        "  (gimp-image-insert-layer img grp 0 -1)\n"
        "  (gimp-image-insert-layer img child grp -1)\n"
        "  (gimp-context-set-foreground '(200 100 50))\n"
        "  (gimp-drawable-fill child FILL-FOREGROUND)\n"
        "  (gimp-layer-set-offsets child 2 1)\n"
        "  (gimp-layer-add-mask grp (car (gimp-layer-create-mask grp ADD-MASK-WHITE)))\n"
        "  (gimp-image-insert-layer img top 0 -1)\n"
        "  (gimp-context-set-foreground '(250 250 10))\n"
        "  (gimp-drawable-fill top FILL-FOREGROUND)\n"
        "  (gimp-layer-set-offsets top 4 3)\n"
        "  (gimp-layer-set-lock-alpha top TRUE)\n"
        "  (gimp-layer-add-mask top (car (gimp-layer-create-mask top ADD-MASK-BLACK)))\n"
        "  (gimp-image-insert-layer img hidden 0 -1)\n"
        "  (gimp-drawable-fill hidden FILL-FOREGROUND)\n"
        "  (gimp-item-set-visible hidden FALSE)\n"
        "  (file-psd-save RUN-NONINTERACTIVE img bottom %1 %1 0 0))\n").arg(QStringLiteral("\"%1\"").arg(path));
    const std::string gimp = runGimp(script, dir.path());
    ASSERT_TRUE(gimp.empty()) << gimp;
    const QByteArray json = runPeer("/usr/bin/python3", {"-c", kPsdToolsTreeScript, path});
    const QJsonArray tree = QJsonDocument::fromJson(json).array();
    // Output that is not valid JSON turns into an empty array. This stops the test with the raw
    // output shown rather than comparing against nothing.
    ASSERT_GE(tree.size(), 2) << json.toStdString();
    // Makes sure the written file really has a mask; without one, the mask checks would just
    // compare false with false.
    ASSERT_TRUE(json.contains("\"mask\": true")) << json.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    Doc d;
    loadDoc(f.readAll(), d);
    ASSERT_TRUE(d.ok) << d.error.toStdString();
    compareTree(rootOf(d).Children(), tree, "root");
}

// Unicode layer names ending in a NUL (as one painting program writes them)
// read as GIMP names those layers.
TEST(PsdLayerPeers, TrailingNulsOfLayerNamesGoAsInGimp)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::vector<Rec> recs(3);
    recs[0].name = "K";
    recs[0].blocks = tagged("luni", luni(QStringLiteral("Layer 1") + QChar(0)));
    recs[1].name = "M";
    // Two NULs, where the layer above has one, so that stripping a single character is not enough.
    // The third layer has no Unicode name and stands for a name that must stay as it is.
    recs[1].blocks = tagged("luni", luni(QStringLiteral("Mid") + QChar(0) + QChar(0)));
    recs[2].name = "Plain";
    const QByteArray file = buildPsd(layeredFile(layerSection(layerInfo(recs))));
    const QString path = dir.filePath("names.psd");
    {
        // Closed at the end of this block, so the bytes are on disk before GIMP loads the file.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(file);
    }
    const QString names = dir.filePath("names.txt");
    const std::string gimp = runGimp(
        QStringLiteral("(let* ((img (car (gimp-file-load RUN-NONINTERACTIVE \"%1\" \"%1\")))"
                       " (port (open-output-file \"%2\")))"
                       " (for-each (lambda (l) (display (car (gimp-item-get-name l)) port) (newline port))"
                       " (vector->list (cadr (gimp-image-get-layers img))))"
                       " (close-output-port port))")
            .arg(path, names),
        dir.path());
    ASSERT_EQ(gimp, "");
    QFile f(names);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // GIMP lists the top layer first.
    QStringList theirs = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    // Turned round because readRecords returns the records as stored, bottom first.
    std::reverse(theirs.begin(), theirs.end());
    const Read ours = readRecords(file);
    ASSERT_EQ(ours.records.size(), 3u) << ours.error.toStdString();
    ASSERT_EQ(theirs.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ours.records[std::size_t(i)].name, theirs[i]) << i;
}

// This ImageMagick writes its layer keys byte-swapped ("mron"), which
// psd-tools refuses: its own identify is the oracle, and the keys read as Normal.
TEST(PsdLayerPeers, ImageMagickLayersLoadWithTheTreeItReports)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("layers.psd");
    runPeer("convert", {"-size", "16x12", "xc:#204060", "-page", "+3+2", "(", "-size", "5x4", "xc:#ff8000", ")",
                        "-page", "+8+6", "(", "-size", "7x3", "xc:#00c0ff", ")", path});
    const QStringList lines = QString::fromUtf8(runPeer("identify", {"-format", "%l|%w|%h|%X|%Y\n", path}))
                                  .split('\n', Qt::SkipEmptyParts);
    // Two layers and the composite in front of them make three lines. This also guards the
    // indexing below when a tool failed and printed nothing.
    ASSERT_EQ(lines.size(), 3) << lines.join(';').toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    Doc d;
    loadDoc(f.readAll(), d);
    ASSERT_TRUE(d.ok) << d.error.toStdString();
    const auto& kids = rootOf(d).Children();
    ASSERT_EQ(kids.size(), 2u);
    for (int i = 1; i < 3; ++i) {
        const QStringList o = lines[i].split('|');
        // identify lists bottom first after the composite; the document top first.
        const Layer& l = *kids[std::size_t(2 - i)];
        EXPECT_EQ(l.GetName(), o[0]);
        EXPECT_TRUE(l.GetFlags() & Layer::Visible);
        EXPECT_EQ(l.GetPixels()->width(), o[1].toInt());
        EXPECT_EQ(l.GetPixels()->height(), o[2].toInt());
        EXPECT_EQ(l.GetOffset().x, o[3].toInt());
        EXPECT_EQ(l.GetOffset().y, o[4].toInt());
        EXPECT_EQ(l.GetCombiner()->mode, 2);
    }
    const PixelPlane& top = *kids[0]->GetPixels();
    // The upper layer was made as #00c0ff, read here as channels 2, 3 and 4 for red, green and
    // blue, and 13 for an opaque alpha.
    EXPECT_EQ(samples(top, 2)[0], 0x00);
    EXPECT_EQ(samples(top, 3)[0], 0xc0);
    EXPECT_EQ(samples(top, 4)[0], 0xff);
    EXPECT_EQ(samples(top, 13)[0], 0xff);
}

namespace {

// A closed square path in path records, points as fractions of the document.
QByteArray squarePath(double x0, double y0, double x1, double y1)
{
    QByteArray b;
    const auto record = [&](std::uint16_t selector, const QByteArray& body) {
        be16(b, selector);
        // Pads a body to 24 bytes, so that a record with its selector takes 26 bytes whatever it
        // carries.
        b.append(body.leftJustified(24, '\0', true));
    };
    record(6, QByteArray());
    QByteArray count;
    be16(count, 4);
    be16(count, 0);
    // This record announces the four points that follow; the count must match the number of
    // corners written below.
    record(0, count);
    for (auto [x, y] : std::vector<std::pair<double, double>>{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}) {
        QByteArray knot;
        // A point is stored three times, as the point itself and its two handles. Equal values
        // give straight sides. Within a pair y comes before x.
        for (int k = 0; k < 3; ++k) {
            // Fractions are fixed point numbers with 24 bits after the point: 0.25 becomes
            // 4194304.
            be32(knot, std::uint32_t(std::int32_t(y * 16777216.0)));
            be32(knot, std::uint32_t(std::int32_t(x * 16777216.0)));
        }
        record(2, knot);
    }
    return b;
}

} // namespace

TEST(PsdLayerBuild, AdjustmentsAreGroupedWithTheLayerTheyClip)
{
    // Bottom to top: base, plain, clipped pair (plain layer, then Invert), colorized Hue/Saturation on top.
    Rec base;
    base.name = "base";
    Rec below;
    below.name = "below";
    below.blocks = tagged("clbl", QByteArray::fromHex("01000000"));
    Rec invert;
    invert.name = "invert";
    // The nvrt block has no body; its presence alone turns the record into an adjustment. Like the
    // record below it carries a clbl of 1, and these two are the ones expected in a group.
    invert.blocks = tagged("nvrt", QByteArray()) + tagged("clbl", QByteArray::fromHex("01000000"));
    Rec hue;
    hue.name = "hue";
    // Two header fields, then hue 30, saturation 75 and lightness 10. Hue comes out in radians, 30
    // degrees being 0.5235988, and lightness as 0.1. Saturation 75 is expected as 0.5 and not
    // 0.75, so it does not follow the same scale as lightness. The zeros behind fill the rest of
    // the block.
    QByteArray h;
    be16(h, 2);
    h.append('\1').append('\0');
    be16(h, 30);
    be16(h, 75);
    be16(h, 10);
    hue.blocks = tagged("hue2", h + QByteArray(90, '\0'));
    Doc d;
    loadDoc(buildPsd(layeredFile(layerSection(layerInfo({base, below, invert, hue})))), d);
    ASSERT_TRUE(d.ok) << d.error.toStdString();
    const auto& kids = rootOf(d).Children();
    // Four records but three children: the two in the middle were put into a group the reader made
    // itself, without a name and collapsed.
    ASSERT_EQ(kids.size(), 3u);
    EXPECT_EQ(kids[0]->GetName(), "hue");
    ASSERT_EQ(kids[0]->GetKind(), Layer::KindAdjust);
    // The kind only says that it is some adjustment. The dynamic cast gives null for another one,
    // which the assertion below then catches.
    const auto* hs = dynamic_cast<const Orvik::Document::Adjustment_HueSaturation*>(
        static_cast<const Orvik::Document::AdjustLayer&>(*kids[0]).GetAdjustment().data());
    ASSERT_TRUE(hs);
    EXPECT_NEAR(hs->params.ranges[0].hue, 0.5235988, 1e-6);
    EXPECT_NEAR(hs->params.ranges[0].saturation, 0.5, 1e-6);
    EXPECT_NEAR(hs->params.ranges[0].lightness, 0.1, 1e-6);
    ASSERT_TRUE(kids[1]->IsGroup());
    EXPECT_TRUE(kids[1]->GetName().isEmpty());
    EXPECT_TRUE(kids[1]->GetFlags() & Layer::Collapsed);
    const auto& inner = static_cast<const LayerGroup&>(*kids[1]).Children();
    ASSERT_EQ(inner.size(), 2u);
    EXPECT_EQ(inner[0]->GetName(), "invert");
    EXPECT_EQ(inner[0]->GetKind(), Layer::KindAdjust);
    EXPECT_EQ(inner[1]->GetName(), "below");
    EXPECT_EQ(kids[2]->GetName(), "base");
}

TEST(PsdLayerBuild, ShapesWithTheEditableOption)
{
    Orvik::DataStorage::ColorExchange red{Orvik::DataStorage::ColorSpace_RGB};
    red.values[0] = 1.0f;
    Rec content;
    content.name = "fill";
    content.channels.clear();
    // An empty rectangle and no channels: the fill covers the canvas, so its shape is expected to
    // reach the right edge at 8.
    content.rect = IRect();
    content.blocks = tagged("lnsr", "cont") + tagged("SoCo", writeSolidColorDescriptor(red));
    Rec shape;
    shape.name = "shape";
    ShapeFill fill;
    ShapeStroke stroke;
    stroke.width = 3;
    fill.mode = ShapeFill::None;
    QByteArray vmsk;
    be32(vmsk, 3);
    be32(vmsk, 0);
    // Blended without Green, and with a pixel mask of its own over (2, 1)-(5, 4).
    shape.channels.push_back({-2, 99});
    // The same rectangle twice, here as left, top, right, bottom and in the mask part as top,
    // left, bottom, right. Its default colour is 0, so the mask does not have to be widened and
    // stays 3 x 3.
    shape.maskRect = IRect(2, 1, 5, 4);
    shape.mask = u32s({1, 2, 4, 5}) + QByteArray::fromHex("0000") + QByteArray(2, '\0');
    // On the 8 x 8 canvas the path runs from x 2 to 6 and y 2 to 4, which gives the position (2,
    // 2) checked below. The style block holds a stroke of width 3 that is switched off, and the
    // width must survive nevertheless.
    shape.blocks = tagged("lnsr", "shap") + tagged("vmsk", vmsk + squarePath(0.25, 0.25, 0.75, 0.5)) +
                   tagged("vstk", writeStrokeStyle(fill, stroke, 72)) + tagged("brst", u32s({1}));
    const QByteArray file = buildPsd(layeredFile(layerSection(layerInfo({content, shape})), 8, 8));
    // The same bytes are loaded with and without the option, so a difference in the layers comes
    // from the flag alone.
    for (bool editable : {false, true}) {
        SCOPED_TRACE(editable);
        FileFormatPSD format;
        if (editable)
            format.m_Flags |= FileFormatPSD::kFlagEditableText;
        QBuffer buffer;
        buffer.setData(file);
        Orvik::Document::DocumentList list;
        ASSERT_TRUE(format.LoadData(&buffer, &list, nullptr)) << format.m_LastError.toStdString();
        const auto& kids = list.current()->RootGroup()->Children();
        ASSERT_EQ(kids.size(), 2u);
        // Without the option shapes become raster layers, and the path is still kept as the
        // layer's vector mask.
        if (!editable) {
            EXPECT_EQ(kids[0]->GetKind(), Layer::KindRaster);
            EXPECT_EQ(kids[1]->GetKind(), Layer::KindRaster);
            EXPECT_TRUE(kids[0]->GetVectorMask());
            continue;
        }
        ASSERT_EQ(kids[1]->GetKind(), Layer::KindShapes);
        const auto& whole = *static_cast<const Orvik::Document::ShapesLayer&>(*kids[1]).shapeData;
        EXPECT_EQ(whole.fill.mode, ShapeFill::Solid);
        EXPECT_EQ(whole.fill.color.values[0], 1.0f);
        EXPECT_EQ(whole.stroke.mode, 0) << "no stroke block, no stroke";
        EXPECT_EQ(whole.paths->paths()[0]->boundingRect().right, 8.0);
        ASSERT_EQ(kids[0]->GetKind(), Layer::KindShapes);
        const auto& square = *static_cast<const Orvik::Document::ShapesLayer&>(*kids[0]).shapeData;
        EXPECT_EQ(square.fill.mode, ShapeFill::None) << "fillEnabled false";
        EXPECT_EQ(square.stroke.mode, 0) << "strokeEnabled false";
        EXPECT_EQ(square.stroke.width, 3u);
        EXPECT_EQ(square.position.x, 2.0);
        EXPECT_EQ(square.position.y, 2.0);
        EXPECT_EQ(kids[0]->GetOffset().x, 2.0);
        EXPECT_FALSE(kids[0]->GetBlendChannels().contains(3));
        EXPECT_TRUE(kids[0]->GetBlendChannels().contains(2));
        EXPECT_TRUE(kids[0]->GetBlendChannels().contains(4));
        EXPECT_TRUE(kids[1]->GetBlendChannels().contains(3)) << "the content layer keeps Green";
        ASSERT_TRUE(kids[0]->GetMask());
        EXPECT_EQ(kids[0]->GetMaskOffset().x, 2.0);
        EXPECT_EQ(kids[0]->GetMaskOffset().y, 1.0);
        // Nine samples of 99: the pixel mask of the record must reach the editable shape
        // unchanged, beside its path.
        const std::vector<std::uint8_t> mask(3 * 3, 99);
        std::vector<std::uint8_t> got(mask.size());
        Orvik::DataStorage::getData(*kids[0]->GetMask(), IRect(0, 0, 3, 3), got.data(), 0);
        EXPECT_EQ(got, mask);
        EXPECT_FALSE(kids[1]->GetMask());
    }
}

// A record without channel data still sizes its layer: a rectangle beyond
// the reader's limits ends the load instead of making an enormous layer
// that a save would then write out.
TEST(PsdLayerBuild, RecordsWithoutChannelsAreSizeChecked)
{
    Rec huge;
    // Both sides are below the limit of 300,000 for one side; their product is what is too large.
    // In 32 bits it would wrap to 262,144 and look harmless, so the area has to be computed in a
    // wider type.
    huge.rect = IRect(0, 0, 131072, 131074);
    huge.channels.clear();
    Doc d;
    loadDoc(buildPsd(layeredFile(layerSection(layerInfo({Rec(), huge})))), d);
    EXPECT_FALSE(d.ok);
    // A message of its own, different from the one for damage: the record is well formed.
    EXPECT_EQ(d.error, QStringLiteral("Image is too large!"));
    Rec small;
    small.rect = IRect(1, 1, 3, 4);
    small.channels.clear();
    Doc fine;
    loadDoc(buildPsd(layeredFile(layerSection(layerInfo({Rec(), small})))), fine);
    ASSERT_TRUE(fine.ok) << fine.error.toStdString();
    // The upper record is child 0, and its width of 2 comes from the rectangle alone, 3 - 1, as it
    // has no channel data.
    EXPECT_EQ(rootOf(fine).Children()[0]->GetPixels()->width(), 2);
}

// Global tagged blocks after the layer information: one whose length runs
// past the section is damage (the file going on past it), and lengths are
// padded to four before the next block.
TEST(PsdLayerRecords, GlobalBlocksKeepToTheSectionAndItsPadding)
{
    std::vector<Rec> recs(2);
    recs[0].name = "A";
    recs[1].name = "B";
    for (const char* key : {"Txt2", "Lr16"}) {
        SCOPED_TRACE(key);
        QByteArray global("8BIM");
        global.append(key);
        // Claims 400 bytes where at most 40 follow in the section.
        be32(global, 400);
        global.append(layerInfo(recs).left(40));
        // The larger canvas puts more merged image data behind the section. The length must be
        // checked against the section's end, because the file itself does not end there.
        PsdContent s = layeredFile(layerSection(QByteArray(), false, global), 16, 16);
        const Read r = readRecords(buildPsd(s));
        EXPECT_EQ(r.error, "Damaged file!");
    }
    // A block of 6 (padded to 8), then the 16-bit layer information.
    const QByteArray global = tagged("FMsk", "abcdef") + QByteArray(2, '\0') + tagged("Lr16", layerInfo(recs));
    const Read r = readRecords(buildPsd(layeredFile(layerSection(QByteArray(), false, global))));
    ASSERT_EQ(r.records.size(), 2u) << r.error.toStdString();
    EXPECT_EQ(r.records[1].name, "B");
}
