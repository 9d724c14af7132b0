// Image resources read from hand-made blocks and written by the save:
// resolution, light angles, XMP, guides both ways, path records both ways,
// the thumbnail list, and the walk staying on block boundaries.

#include "PsdTestSupport.h"

#include "document/DocPath.h"
#include "storage/VPath.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace PsdTest;

namespace {

// Keeps the reader alive together with the buffer it reads from, since the PsdFileStruct is built
// on a raw pointer. Members are destroyed in reverse order, so declaring the buffer first makes it
// outlive the reader; keep that order.
struct ResourceRead {
    std::unique_ptr<QBuffer> buffer;
    std::unique_ptr<PsdFileStruct> psd;
    ContainerNode::ptr_t root;
};

// Wraps the given blocks in a complete file and runs the reader's stages by hand up to the image
// resources. The default 400 x 300 size matters to the callers: guide centres and path coordinates
// in the expectations are computed from it.
ResourceRead readResources(const QByteArray& blocks, std::uint32_t w = 400, std::uint32_t h = 300)
{
    PsdContent s;
    s.width = w;
    s.height = h;
    s.resources = blocks;
    ResourceRead r;
    r.buffer.reset(new QBuffer);
    r.buffer->setData(buildPsd(s));
    r.buffer->open(QIODevice::ReadOnly);
    r.psd.reset(new PsdFileStruct(r.buffer.get(), 1));
    r.root = makeContainerNode();
    // The calls follow the file's order: header, colour mode data right after the 26 header bytes,
    // then the resources at the offset held by the reader object.
    r.psd->readHeader();
    r.psd->readColorModeData(26);
    r.psd->readImageResources(r.psd->imageResourcesOffset, r.root);
    return r;
}

QByteArray resolutionBlock(double h, int hUnit, double v, int vUnit)
{
    QByteArray d;
    // Resolutions are 16.16 fixed point, so 72 is stored as 72 * 65536 = 4718592. The signed step
    // keeps the two's complement of a negative value: -5 becomes -327680, stored as 0xFFFB0000.
    be32(d, std::uint32_t(std::int32_t(std::lround(h * 65536))));
    be16(d, std::uint32_t(hUnit));
    be16(d, 1);
    be32(d, std::uint32_t(std::int32_t(std::lround(v * 65536))));
    be16(d, std::uint32_t(vUnit));
    be16(d, 1);
    return resource(1005, d);
}

QByteArray i32Block(std::uint16_t id, std::int32_t v)
{
    QByteArray d;
    be32(d, std::uint32_t(v));
    return resource(id, d);
}

QString guidelinesOf(const ContainerNode::ptr_t& root)
{
    // The first node with this name wins; without one the result is a null string, which compares
    // unequal to any expected guide text.
    for (const auto& c : root->children())
        if (c->name() == "ORVIK")
            return c->getData(QByteArray("Guidelines"))->valueAt(0).toString();
    return QString();
}

// One closed square subpath and one open two-knot subpath, in 8.24 fractions.
QByteArray pathData()
{
    // The result is nine records of 26 bytes, 234 in all: one leading record, a length record with
    // four knots, then a length record with two knots. Tests cut pieces out by these offsets, so
    // adding or reordering records breaks them.
    QByteArray d;
    // Six values fill a record exactly: 2 bytes of selector and 6 * 4 bytes of coordinates.
    const auto record = [&](std::uint16_t selector, std::vector<std::int32_t> values) {
        QByteArray r;
        be16(r, selector);
        for (std::int32_t v : values)
            be32(r, std::uint32_t(v));
        // Zero fill is needed for records with fewer values; the leading one has 2 bytes and gets
        // 24 zeros.
        while (r.size() < 26)
            r.append('\0');
        d.append(r);
    };
    // Coordinates are fractions of the image size scaled by 2^24, so 0.25 is stored as 4194304.
    const auto fx = [](double v) { return std::int32_t(std::lround(v * 16777216.0)); };
    record(6, {});
    QByteArray len;
    be16(len, 0);
    be16(len, 4);
    be16(len, 2); // combine
    d.append(len + QByteArray(20, '\0'));
    // Each knot holds three points with y before x. All three coincide here, which makes the
    // square's edges straight.
    for (auto [x, y] : {std::pair{0.25, 0.5}, {0.75, 0.5}, {0.75, 0.75}, {0.25, 0.75}})
        record(2, {fx(y), fx(x), fx(y), fx(x), fx(y), fx(x)});
    QByteArray open;
    be16(open, 3);
    be16(open, 2);
    // The stored operation is one more than the mode the tests expect: 1 here reads as mode 0, and
    // 2 in the square reads as mode 1.
    be16(open, 1);
    d.append(open + QByteArray(20, '\0'));
    // The order is incoming handle, anchor, outgoing handle. The 0.1 anchor is the smallest
    // coordinate of both subpaths, so it sets the top-left of the path's box: 40, 30 in a 400 x
    // 300 image.
    record(5, {fx(0.1), fx(0.1), fx(0.1), fx(0.1), fx(0.2), fx(0.2)});
    record(5, {fx(0.3), fx(0.3), fx(0.4), fx(0.4), fx(0.4), fx(0.4)});
    return d;
}

} // namespace

// The two axes are judged separately: in the last case 0.3 is replaced by 72 while 1.5 on the
// other axis stays.
TEST(PsdResources, ResolutionUnitsAndSanitising)
{
    struct Case {
        double h;
        int hUnit;
        double v;
        int vUnit;
        double x, y;
        int unit;
    };
    const Case cases[] = {
        // Values are per inch whatever the units; the horizontal unit is the one shown.
        {300, 1, 300, 1, 300, 300, 2},
        {72, 2, 72, 1, 72, 72, 3},
        {28.35, 1, 11.81, 2, 28.35, 11.81, 2},
        {0, 1, -5, 1, 72, 72, 2}, // a zero or negative resolution reads as 72
        // below 1 dpi too (1/65536: a writer's "no density"); 1 dpi stands
        {1.0 / 65536, 1, 0.99, 1, 72, 72, 2},
        {1, 1, 1, 1, 1, 1, 2},
        {0.3, 2, 1.5, 2, 72, 1.5, 3}, // shown per centimetre, still counted per inch
    };
    for (const Case& c : cases) {
        const ResourceRead r = readResources(resolutionBlock(c.h, c.hUnit, c.v, c.vUnit));
        // The tolerance covers the fixed-point step of 1/65536, about 0.000015, because values
        // such as 28.35 cannot be stored exactly.
        EXPECT_NEAR(r.psd->xResolution, c.x, 1e-4);
        EXPECT_NEAR(r.psd->yResolution, c.y, 1e-4);
        // The unit read back is the stored horizontal unit plus one, 1 giving 2 and 2 giving 3,
        // whatever the vertical unit says.
        EXPECT_EQ(r.psd->resolutionUnit, c.unit);
    }
}

// ImageMagick gives a file without density 1/65536 dpi; it opens and saves
// again at the default.
TEST(PsdResources, ImageMagicksNoDensityReadsAsTheDefault)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("nodensity.psd");
    runPeer("convert", {"-size", "5x3", "xc:red", path});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray theirs = file.readAll();
    // Checks the premise first: if the peer stored another value, the default expected below would
    // prove nothing.
    ASSERT_EQ(rd32(findResource(theirs, 1005), 0), 1u) << "ImageMagick's own value";
    const Loaded l = loadPlane(theirs);
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    EXPECT_EQ(l.meta->GetSection("/STD")->GetValue("XResolution").toDouble(), 72.0);
    const QByteArray ours = savePlane(l.plane, SaveChoices(), l.meta);
    const QByteArray res = findResource(ours, 1005);
    ASSERT_EQ(res.size(), 16);
    // The horizontal value sits at byte 0 and the vertical one at byte 8, each followed by two
    // 16-bit unit fields.
    EXPECT_EQ(rd32(res, 0), 72u << 16);
    EXPECT_EQ(rd32(res, 8), 72u << 16);
}

TEST(PsdResources, LightAnglesWrap)
{
    // Whole turns are removed until the angle lies between -180 and 180: 270 - 360 = -90 and -200
    // + 360 = 160. For 2147483647, taking off 5965232 turns (2147483520) leaves 127. The reduction
    // has to happen on the integer, because a float would round the value to 2147483648 first and
    // give 128.
    struct Case {
        std::int32_t stored;
        float angle;
    };
    for (const Case& c :
         {Case{270, -90}, Case{-200, 160}, Case{30, 30}, Case{2147483647, 127}, Case{-720, 0}}) {
        // The same number goes into both blocks, so angle and altitude are held to one wrapping
        // rule.
        const ResourceRead r = readResources(i32Block(1037, c.stored) + i32Block(1049, c.stored));
        EXPECT_FLOAT_EQ(r.psd->globalLightAngle, c.angle) << c.stored;
        EXPECT_FLOAT_EQ(r.psd->globalLightAltitude, c.angle);
    }
}

TEST(PsdResources, XmpGuidesAndTheWalkStaysOnBoundaries)
{
    // A guide block claiming three guides with room for one, an alpha
    // identifier block of 6 bytes and an odd XMP packet: each block still
    // ends where its size says, so the next blocks are read.
    QByteArray guides;
    // Layout: version, two grid values, guide count, then 5 bytes per guide, a 32-bit position and
    // a direction byte. The 21 bytes here therefore hold one guide.
    be32(guides, 1);
    be32(guides, 576);
    be32(guides, 576);
    be32(guides, 3);
    // Positions count 32nds of a pixel, so 3200 is x = 100. Direction 0 is vertical, and the
    // missing y is taken from the middle of the 300 high image, giving 100:150:90.
    be32(guides, 3200);
    guides.append('\0');
    QByteArray ids;
    be32(ids, 0);
    // Two bytes cannot make a second 32-bit identifier, so the expected set holds just the 0.
    be16(ids, 9);
    const QByteArray xmp("<x:xmpmeta>odd</x:xmpmeta>!");
    // An odd size forces a pad byte after the packet, which must be skipped by the walk and must
    // not show up in the packet read back.
    ASSERT_EQ(xmp.size() & 1, 1);
    QByteArray index;
    be16(index, 3);
    // The transparency index comes last on purpose: it reads as 3 only if the walk got past the
    // three awkward blocks before it.
    const ResourceRead r = readResources(resource(1032, guides) + resource(1053, ids) + resource(1060, xmp) +
                                         resource(1047, index));
    EXPECT_EQ(guidelinesOf(r.root), "100:150:90;");
    EXPECT_EQ(r.psd->alphaIdentifiers, (std::set<std::uint32_t>{0}));
    EXPECT_EQ(r.psd->transparencyIndex, 3);
    EXPECT_TRUE(r.psd->mergedTransparency);
    QByteArray packet;
    for (const auto& c : r.root->children())
        if (c->name() == "XMP")
            packet = c->getData(QByteArray("XMLPacket"))->valueAt(0).toByteArray();
    EXPECT_EQ(packet, xmp);
    // An empty last block ends exactly at the section's end: sound, not damage.
    const ResourceRead last = readResources(resource(1047, index) + resource(4000, QByteArray()));
    EXPECT_EQ(last.psd->transparencyIndex, 3);
    // A file cut right after its empty layer section still has its metadata.
    PsdContent cut;
    cut.resources = resource(1047, index);
    const QByteArray whole = buildPsd(cut);
    // Finds the layer section's length field: 26 header bytes, the 4-byte length of an empty
    // colour mode section, the 4-byte resource length found at offset 30, then the resources
    // themselves.
    const int layers = 26 + 4 + 4 + int(rd32(whole, 30));
    ASSERT_EQ(rd32(whole, layers), 0u);
    QBuffer buffer;
    // Keeps the zero length field and drops everything behind it, including the merged image.
    buffer.setData(whole.left(layers + 4));
    FileFormatPSD format;
    MetaData::ptr_t meta;
    EXPECT_TRUE(format.LoadMetaInfo(&buffer, &meta)) << format.m_LastError.toStdString();
    EXPECT_TRUE(meta);
}

TEST(PsdResources, GuideBlocksOut)
{
    const QByteArray two = PsdFileStruct::guideBlock("100:150:90;20.5:40:0;bad;1:2:45;");
    // 26 bytes are a 16-byte header and two 5-byte guides. The malformed entry and the one at 45
    // degrees are dropped and are not counted either.
    ASSERT_EQ(two.size(), 26);
    EXPECT_EQ(rd32(two, 12), 2u);
    // A horizontal guide stores its y alone: 40 * 32 = 1280. Its x of 20.5 has no place in the
    // block.
    EXPECT_EQ(rd32(two, 16), 1280u); // the horizontal guide first
    EXPECT_EQ(two[20], 1);
    EXPECT_EQ(rd32(two, 21), 3200u);
    EXPECT_EQ(two[25], 0);
    // An angle of 180 is accepted as a guide too: 16 + 5 = 21 bytes.
    EXPECT_EQ(PsdFileStruct::guideBlock("5:7:180;").size(), 21);
    // With no usable guide the result is empty rather than a header with a zero count.
    EXPECT_TRUE(PsdFileStruct::guideBlock("1:2:45;").isEmpty());
    // Positions in 32nds are cut toward zero: 10.3 is 329.6 of them.
    EXPECT_EQ(rd32(PsdFileStruct::guideBlock("5:10.3:0;"), 16), 329u);

    // Written by the save: no pad for 26 bytes, one for 21.
    // Read back, guides are horizontal first and cross the middle of the image.
    for (auto [text, back] : {std::pair{"100:150:90;20.5:40:0;", "200:40:0;100:150:90;"},
                              std::pair{"100:150:90;", "100:150:90;"}}) {
        MetaData::ptr_t meta(new MetaData);
        meta.detach()->SectionForEdit("/ORVIK").detach()->SetValue("Guidelines", QString::fromLatin1(text));
        PixelPlane plane(ChannelSet(0x1C), -1, ISize{400, 300});
        const QByteArray file = savePlane(plane, SaveChoices(), meta);
        bool found = false;
        const QByteArray block = findResource(file, 1032, &found);
        ASSERT_TRUE(found);
        EXPECT_EQ(block, PsdFileStruct::guideBlock(QString::fromLatin1(text)));
        // Read back the same.
        const Loaded l = loadPlane(file);
        ASSERT_TRUE(l.ok);
        // The first text comes back changed because one coordinate per guide is stored: 20.5:40:0
        // returns as 200:40:0, with x replaced by 400 / 2.
        EXPECT_EQ(l.meta->GetSection("/ORVIK")->GetValue("Guidelines").toString(), back);
    }
}

TEST(PsdResources, PathBlocksInAndOut)
{
    // 20 bytes: a record without subpaths; 60 bytes: two records, 8 skipped.
    {
        const ResourceRead r = readResources(resource(2000, QByteArray(20, '\0'), "p"));
        ASSERT_EQ(r.psd->paths.size(), 1u);
        // Without knots the origin reads as the image width.
        EXPECT_EQ(r.psd->paths[0].originX, 400);
        EXPECT_TRUE(r.psd->paths[0].paths->paths().empty());
    }
    {
        // 60 bytes: two records (a subpath of one knot) and 8 bytes skipped.
        const QByteArray two = pathData().mid(26, 52) + QByteArray(8, '\x7F');
        const ResourceRead r = readResources(resource(2000, two, "p") + resolutionBlock(300, 1, 300, 1));
        ASSERT_EQ(r.psd->paths.size(), 1u);
        ASSERT_EQ(r.psd->paths[0].paths->paths().size(), 1u);
        EXPECT_EQ(r.psd->paths[0].paths->paths()[0]->mode(), 1);
        // The single knot lies at 0.25 of 400, and it is the whole box.
        EXPECT_DOUBLE_EQ(r.psd->paths[0].originX, 100);
        EXPECT_EQ(r.psd->xResolution, 300) << "the next block is read from its boundary";
    }
    const QByteArray data = pathData();
    const ResourceRead r = readResources(resource(2001, data, "ab") + resource(1025, data));
    ASSERT_EQ(r.psd->paths.size(), 2u);
    const PsdPathRecord& p = r.psd->paths[0];
    EXPECT_EQ(p.name, "ab");
    EXPECT_EQ(p.resourceId, 2001);
    ASSERT_EQ(p.paths->paths().size(), 2u);
    EXPECT_NEAR(p.originX, 0.1 * 400, 1e-4);
    EXPECT_NEAR(p.originY, 0.1 * 300, 1e-4);
    const auto& square = *p.paths->paths()[0];
    EXPECT_EQ(square.mode(), 1);
    EXPECT_TRUE(square.isClosed());
    // Nodes are relative to the path's origin: 0.25 * 400 = 100, less 40, is 60.
    EXPECT_NEAR(square.nodes()[0].x, 0.25 * 400 - 40, 1e-4);
    EXPECT_EQ(p.paths->paths()[1]->mode(), 0);

    // Our records of these paths read back within 2^-24 of the image size.
    Orvik::Document::DocPath::ptr_t saved(new Orvik::Document::DocPath);
    saved.detach()->name = QStringLiteral("ab");
    saved.detach()->id = 2;
    saved.detach()->data = Orvik::Document::DocPath::DataPtr::make();
    saved.detach()->data.data()->paths = p.paths;
    // The position must travel with the paths, since their nodes are offsets from it.
    saved.detach()->data.data()->position = Orvik::DPoint{p.originX, p.originY};
    Orvik::Document::DocPath::ptr_t named(new Orvik::Document::DocPath(*saved));
    named.detach()->name = QStringLiteral("abc");
    named.detach()->id = 3;
    PixelPlane plane(ChannelSet(0x1C), -1, ISize{400, 300});
    // The first path was read from block 2001 but is expected in 2000, with the second one in
    // 2001.
    const QByteArray file = savePlane(plane, SaveChoices(), MetaData::ptr_t(), nullptr, {saved, named});
    const Sections s = sections(file);
    const int name = file.indexOf(QByteArray("8BIM\x07\xD0", 6), s.resources);
    ASSERT_GT(name, 0);
    // For the two-letter name the length byte is 3, so it counts the zero that fills the field to
    // an even size. The three-letter name already makes 4 bytes and gets no filler. The literal is
    // split because a and b are hex digits and would otherwise be taken into the \x03 escape.
    EXPECT_EQ(file.mid(name + 6, 4), QByteArray("\x03"
                                                "ab\0",
                                                4));
    const int name2 = file.indexOf(QByteArray("8BIM\x07\xD1", 6), s.resources);
    EXPECT_EQ(file.mid(name2 + 6, 4), QByteArray("\x03"
                                                 "abc",
                                                 4));

    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    PsdFileStruct back(&buffer, 1);
    back.readHeader();
    back.readColorModeData(26);
    back.readImageResources(back.imageResourcesOffset, makeContainerNode());
    ASSERT_EQ(back.paths.size(), 2u);
    EXPECT_EQ(back.paths[1].name, "abc");
    const auto& a = p.paths->paths();
    const auto& b = back.paths[0].paths->paths();
    ASSERT_EQ(a.size(), b.size());
    EXPECT_NEAR(back.paths[0].originX, p.originX, 400.0 / 16777216.0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i]->nodes().size(), b[i]->nodes().size());
        EXPECT_EQ(a[i]->mode(), b[i]->mode());
        for (std::size_t k = 0; k < a[i]->nodes().size(); ++k) {
            // Twice the tolerance of the origin: a node is a stored point minus a stored origin,
            // and both were rounded.
            EXPECT_NEAR(a[i]->nodes()[k].x, b[i]->nodes()[k].x, 400.0 / 16777216.0 * 2);
            EXPECT_NEAR(a[i]->nodes()[k].y, b[i]->nodes()[k].y, 300.0 / 16777216.0 * 2);
        }
    }
}

TEST(PsdResources, PathBlocksOpenAsTheDocumentsPaths)
{
    // Saved paths keep their names and order around the work path, which
    // takes id 1; each sits at its box's top-left with a drawn mask.
    PsdContent s;
    s.width = 40;
    s.height = 30;
    s.resources = resource(2000, pathData(), "ab") + resource(1025, pathData()) + resource(2001, pathData(), "cd");
    // Three channels of 30 rows, 40 bytes each, matching the size set above.
    s.rows.assign(3, std::vector<QByteArray>(30, QByteArray(40, '\0')));
    Doc d;
    loadDoc(buildPsd(s), d);
    ASSERT_TRUE(d.ok) << d.error.toStdString();
    const auto& paths = d.doc()->Paths();
    ASSERT_EQ(paths.size(), 3u);
    struct Want {
        const char* name;
        std::int32_t id;
    };
    const Want want[] = {{"ab", 2}, {"", 1}, {"cd", 3}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(paths[i] && paths[i]->data);
        EXPECT_EQ(paths[i]->name, QString::fromLatin1(want[i].name));
        EXPECT_EQ(paths[i]->id, want[i].id);
        const auto& h = *paths[i]->data;
        // The box starts at 0.1 of each side, so 4 of 40 across and 3 of 30 down.
        EXPECT_NEAR(h.position.x, 4.0, 1e-4);
        EXPECT_NEAR(h.position.y, 3.0, 1e-4);
        ASSERT_TRUE(h.paths);
        ASSERT_EQ(h.paths->paths().size(), 2u);
        // The square's first corner: (0.25, 0.5) of 40 x 30, less the position.
        EXPECT_NEAR(h.paths->paths()[0]->nodes()[0].x, 10.0 - 4.0, 1e-4);
        EXPECT_NEAR(h.paths->paths()[0]->nodes()[0].y, 15.0 - 3.0, 1e-4);
        ASSERT_TRUE(h.mask);
        EXPECT_GT(h.mask->width(), 0);
    }
}

TEST(PsdResources, ThumbnailSizesListUpTo160)
{
    for (auto [w, listed] : {std::pair{160u, true}, {161u, false}}) {
        QByteArray d;
        // The thumbnail header takes 28 bytes: format, width, height, three unused zeros here,
        // then two 16-bit fields. Image data follows directly.
        be32(d, 1);
        be32(d, w);
        be32(d, 120);
        for (int i = 0; i < 3; ++i)
            be32(d, 0);
        be16(d, 24);
        be16(d, 1);
        PsdContent s;
        s.resources = resource(1036, d + QByteArray("not a jpeg"));
        // One list per channel, three rows of four bytes each; the first channel's value 1 is what
        // the red check at the end looks for.
        s.rows = {{QByteArray(4, 1), QByteArray(4, 1), QByteArray(4, 1)},
                  {QByteArray(4, 2), QByteArray(4, 2), QByteArray(4, 2)},
                  {QByteArray(4, 3), QByteArray(4, 3), QByteArray(4, 3)}};
        FileFormatPSD format;
        QBuffer buffer;
        buffer.setData(buildPsd(s));
        const QList<QSize> sizes = format.GetThumbnailSizes(&buffer);
        // The image's own size is listed first; the thumbnail's is added at a width of 160 and
        // left out at 161.
        ASSERT_EQ(sizes.size(), listed ? 2 : 1);
        EXPECT_EQ(sizes[0], QSize(4, 3));
        if (listed)
            EXPECT_EQ(sizes[1], QSize(160, 120));
        // The thumbnail does not decode: the merged image stands in.
        QImage image;
        EXPECT_TRUE(format.LoadThumbnail(&buffer, &image, 100, nullptr));
        EXPECT_EQ(image.size(), QSize(4, 3));
        EXPECT_EQ(qRed(image.pixel(0, 0)), 1);
    }
}

TEST(PsdResources, LostDataKnowsWhatPsdCarries)
{
    FileFormatPSD format;
    PixelPlane plane(ChannelSet(0x1C), -1, ISize{4, 4});
    struct Case {
        const char* extra;
        bool privateData;
    };
    // The standard, temporary and EXIF sections and the guides must not count as private data. One
    // further key in the ORVIK section is enough to set both flags.
    for (const Case& c : {Case{nullptr, false}, Case{"Other", true}}) {
        MetaData::ptr_t meta(new MetaData);
        MetaData* m = meta.detach();
        m->SectionForEdit("/STD").detach()->SetValue("Width", 4);
        m->SectionForEdit("/TMP").detach()->SetValue("X", 1);
        m->SectionForEdit("/EXIF").detach()->SetValue("Y", 1);
        m->SectionForEdit("/ORVIK").detach()->SetValue("Guidelines", QStringLiteral("1:2:0;"));
        if (c.extra)
            m->SectionForEdit("/ORVIK").detach()->SetValue(c.extra, 1);
        std::uint32_t source = 0, lost = 0;
        format.GetLostDataForPlane(plane, ProfileRef(), meta, source, lost);
        // Single bits are tested because the masks may carry other features of the plane as well.
        EXPECT_EQ((source & FeaturePrivateData) != 0, c.privateData);
        EXPECT_EQ((lost & LostPrivateData) != 0, c.privateData);
    }
}
