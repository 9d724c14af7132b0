// TGA reading and writing: hand-made files for the header, map, origin and
// packet rules, ImageMagick and netpbm both ways, and the exact bytes of
// the writer.

#include "fileformats/bmp/RasterTestSupport.h"

#include "fileformats/BaseBehaviours.h"
#include "fileformats/tga/FileFormatTGA.h"

#include <gtest/gtest.h>

using namespace RasterTest;

namespace {

struct TgaSpec {
    int imageType = 2;
    int mapType = 0;
    int mapFirst = 0;
    int mapLength = 0;
    int entrySize = 0;
    int width = 1;
    int height = 1;
    int depth = 24;
    int descriptor = 0;
    QByteArray id;
    QByteArray map;
    QByteArray pixels;
    bool footer = false;
};

QByteArray tgaFile(const TgaSpec& s)
{
    QByteArray f;
    f.append(char(s.id.size())).append(char(s.mapType)).append(char(s.imageType));
    le16(f, std::uint32_t(s.mapFirst));
    le16(f, std::uint32_t(s.mapLength));
    f.append(char(s.entrySize));
    le16(f, 0);
    le16(f, 0);
    le16(f, std::uint32_t(s.width));
    le16(f, std::uint32_t(s.height));
    f.append(char(s.depth)).append(char(s.descriptor));
    f += s.id + s.map + s.pixels;
    if (s.footer) {
        le32(f, 0);
        le32(f, 0);
        f.append("TRUEVISION-XFILE.", 17).append('\0');
    }
    return f;
}

struct TgaSave {
    bool alpha = false;
    bool compress = false;
    bool flipped = false;
    bool packed = false;
};

QByteArray saveTga(const PixelPlane& plane, const TgaSave& s)
{
    FileFormatTGA format;
    const int model = plane.hasChannel(kChGray) ? 1 : 2;
    SaveOptionsRef o = format.CreateSaveOptions(model, kTypeUInt8, plane.size(), FeatureAlpha, 0,
                                                QStringLiteral("TgaTest"));
    auto* tga = dynamic_cast<FileSaveOptionsTGA*>(o.data());
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    tga->m_Plane = plane;
    tga->m_pDevice = &buffer;
    tga->setUsedAlpha(s.alpha);
    tga->m_Compress = s.compress;
    tga->m_Flipped = s.flipped;
    tga->m_Packed = s.packed;
    return format.Save(tga, nullptr) ? buffer.data() : QByteArray();
}

std::vector<std::uint16_t> pixels(const QByteArray& file)
{
    const Loaded l = loadWith<FileFormatTGA>(file);
    EXPECT_TRUE(l.ok) << l.error.toStdString();
    return planeRgba(l.plane).px;
}

// Debian's ImageMagick 6.9.11 reads and writes the rows of a bottom-up TGA
// (descriptor bit 5 clear) top row first; netpbm and the format's own
// definition put the bottom row first. Its decode is turned back for those.
Rgba magickTga(const QString& path, const QString& work)
{
    Rgba d = magickDecode(path, work);
    const QByteArray f = OrvikTest::fileBytes(path);
    if (f.size() > 17 && !(f[17] & 0x20)) {
        const std::size_t row = std::size_t(d.width) * 4;
        for (int y = 0; y < d.height / 2; ++y)
            std::swap_ranges(d.px.begin() + std::ptrdiff_t(std::size_t(y) * row),
                             d.px.begin() + std::ptrdiff_t(std::size_t(y + 1) * row),
                             d.px.begin() + std::ptrdiff_t(std::size_t(d.height - 1 - y) * row));
    }
    return d;
}

} // namespace

TEST(TgaRead, OriginsMapsAndPackets)
{
    // Two rows, bottom first; the same image stored top first.
    TgaSpec s;
    s.height = 2;
    s.pixels = QByteArray("\x01\x02\x03\x04\x05\x06", 6);
    const auto bottomUp = pixels(tgaFile(s));
    EXPECT_EQ(bottomUp, (std::vector<std::uint16_t>{6, 5, 4, 255, 3, 2, 1, 255}));
    s.descriptor = 0x20;
    s.pixels = QByteArray("\x04\x05\x06\x01\x02\x03", 6);
    EXPECT_EQ(pixels(tgaFile(s)), bottomUp);

    // Right to left: each row mirrored.
    s = TgaSpec();
    s.width = 2;
    s.descriptor = 0x10;
    s.pixels = QByteArray("\x01\x02\x03\x04\x05\x06", 6);
    EXPECT_EQ(pixels(tgaFile(s)), (std::vector<std::uint16_t>{6, 5, 4, 255, 3, 2, 1, 255}));

    // 16-bit map entry and 16-bit pixel 0x7E00: (255, 132, 0).
    s = TgaSpec();
    s.imageType = 1;
    s.mapType = 1;
    s.mapLength = 2;
    s.entrySize = 16;
    s.depth = 8;
    s.width = 3;
    s.map = QByteArray("\x00\x7E\x1F\x00", 4);
    s.pixels = QByteArray("\x00\x01\x07", 3); // index 7 has no entry: opaque black
    EXPECT_EQ(pixels(tgaFile(s)), (std::vector<std::uint16_t>{255, 132, 0, 255, 0, 0, 255, 255, 0, 0, 0, 255}));
    // A map starting at index 5: its first entry is index 5's colour, and
    // indices below 5 have none (ImageMagick and netpbm read it so).
    s.mapFirst = 5;
    s.pixels = QByteArray("\x05\x06\x00", 3);
    EXPECT_EQ(pixels(tgaFile(s)), (std::vector<std::uint16_t>{255, 132, 0, 255, 0, 0, 255, 255, 0, 0, 0, 255}));
    // 32-bit map entries carry their alpha, as ImageMagick reads them.
    s = TgaSpec();
    s.imageType = 1;
    s.mapType = 1;
    s.mapLength = 2;
    s.entrySize = 32;
    s.depth = 8;
    s.width = 2;
    s.descriptor = 8;
    s.map = QByteArray("\x10\x20\x30\x40\x50\x60\x70\xC0", 8);
    s.pixels = QByteArray("\x00\x01", 2);
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("map32.tga");
        ASSERT_TRUE(OrvikTest::writeFileBytes(path, tgaFile(s)));
        EXPECT_EQ(pixels(tgaFile(s)), magickTga(path, dir.path()).px);
    }
    s = TgaSpec();
    s.depth = 16;
    s.pixels = QByteArray("\x00\x7E", 2);
    EXPECT_EQ(pixels(tgaFile(s)), (std::vector<std::uint16_t>{255, 132, 0, 255}));

    // A true-colour file carrying a map: the map is skipped.
    s = TgaSpec();
    s.mapType = 1;
    s.mapLength = 1;
    s.entrySize = 24;
    s.map = QByteArray("\x09\x09\x09", 3);
    s.pixels = QByteArray("\x01\x02\x03", 3);
    EXPECT_EQ(pixels(tgaFile(s)), (std::vector<std::uint16_t>{3, 2, 1, 255}));

    // Packet 0x83 gives four pixels; a run past the image's end is unused.
    s = TgaSpec();
    s.imageType = 10;
    s.width = 4;
    s.height = 2;
    s.pixels = QByteArray("\x83\x01\x02\x03\x85\x04\x05\x06", 8);
    const auto rle = pixels(tgaFile(s));
    ASSERT_EQ(rle.size(), 32u); // a refused file fails here, not by reading past an empty list
    EXPECT_EQ(rle[0], 6);
    EXPECT_EQ(rle[16 + 12], 3);

    // 32-bit with zero alpha stays transparent; 16-bit grey is grey and alpha.
    s = TgaSpec();
    s.depth = 32;
    s.pixels = QByteArray("\x01\x02\x03\x00", 4);
    EXPECT_EQ(pixels(tgaFile(s)), (std::vector<std::uint16_t>{3, 2, 1, 0}));
    s = TgaSpec();
    s.imageType = 3;
    s.depth = 16;
    s.pixels = QByteArray("\x40\x80", 2);
    EXPECT_EQ(pixels(tgaFile(s)), (std::vector<std::uint16_t>{0x40, 0x40, 0x40, 0x80}));
}

// Each run-length image type decodes its packets: a run then a raw packet,
// worked out by hand from the packet headers.
TEST(TgaRead, RunLengthFormsOfEveryImageType)
{
    struct Case {
        int imageType, depth, width;
        QByteArray map, pixels;
        std::vector<std::uint16_t> expected;
    };
    const Case cases[] = {
        // Mapped: a run of two index 1, then index 0 raw.
        {9, 8, 3, QByteArray("\x10\x20\x30\x40\x50\x60", 6), QByteArray("\x81\x01\x00\x00", 4),
         {0x60, 0x50, 0x40, 255, 0x60, 0x50, 0x40, 255, 0x30, 0x20, 0x10, 255}},
        // True colour: a raw packet of two pixels.
        {10, 24, 2, {}, QByteArray("\x01\x01\x02\x03\x04\x05\x06", 7), {3, 2, 1, 255, 6, 5, 4, 255}},
        // Grey: a run of three.
        {11, 8, 3, {}, QByteArray("\x82\x7F", 2), {127, 127, 127, 255, 127, 127, 127, 255, 127, 127, 127, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.imageType);
        TgaSpec s;
        s.imageType = c.imageType;
        s.depth = c.depth;
        s.width = c.width;
        if (!c.map.isEmpty()) {
            s.mapType = 1;
            s.mapLength = int(c.map.size() / 3);
            s.entrySize = 24;
            s.map = c.map;
        }
        s.pixels = c.pixels;
        EXPECT_EQ(pixels(tgaFile(s)), c.expected);
    }
}

TEST(TgaRead, HeadersAndShortFiles)
{
    // 21 bytes, no footer: a valid 1 x 1 image.
    TgaSpec s;
    s.pixels = QByteArray("\x01\x02\x03", 3);
    ASSERT_EQ(tgaFile(s).size(), 21);
    const Loaded small = loadWith<FileFormatTGA>(tgaFile(s));
    ASSERT_TRUE(small.ok) << small.error.toStdString();
    EXPECT_TRUE(metaValue(small, "/TMP/FileHints", "MissingProfile").toBool());

    struct Bad {
        const char* what;
        int imageType, mapType, width, height, depth;
        int mapLength;
    } bad[] = {
        {"image type 0", 0, 0, 1, 1, 24, 0},   {"image type 4", 4, 0, 1, 1, 24, 0},
        {"image type 12", 12, 0, 1, 1, 24, 0}, {"map type 2", 2, 2, 1, 1, 24, 0},
        {"width 0", 2, 0, 0, 1, 24, 0},        {"height 0", 2, 0, 1, 0, 24, 0},
        {"true colour 8", 2, 0, 1, 1, 8, 0},   {"grey 24", 3, 0, 1, 1, 24, 0},
        {"mapped 16", 1, 1, 1, 1, 16, 0},      {"map past the end", 1, 1, 1, 1, 8, 4000},
        // True colour skips its map, but the file must still hold it.
        {"unused map past the end", 2, 1, 1, 1, 24, 4000},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.what);
        TgaSpec t;
        t.imageType = b.imageType;
        t.mapType = b.mapType;
        t.width = b.width;
        t.height = b.height;
        t.depth = b.depth;
        t.mapLength = b.mapLength;
        t.entrySize = 24;
        t.pixels = QByteArray(8, '\x10');
        const Loaded l = loadWith<FileFormatTGA>(tgaFile(t));
        EXPECT_FALSE(l.ok);
        EXPECT_EQ(l.error.toStdString(), "Bad File Format");
    }
    EXPECT_EQ(loadWith<FileFormatTGA>(QByteArray("random text named .tga")).error.toStdString(), "Bad File Format");

    // A short last row keeps the rows before it; shorter still is an error.
    s = TgaSpec();
    s.width = 2;
    s.height = 2;
    s.pixels = QByteArray(6, '\x11') + QByteArray(3, '\x22');
    const Loaded cut = loadWith<FileFormatTGA>(tgaFile(s));
    ASSERT_TRUE(cut.ok) << cut.error.toStdString();
    EXPECT_TRUE(metaValue(cut, "/TMP/FileHints", "Truncated").toBool());
    s.pixels.chop(4);
    EXPECT_EQ(loadWith<FileFormatTGA>(tgaFile(s)).error.toStdString(), "Read error!");

    // Sides over the readers' limit are refused before any plane is made.
    const ImageSizeLimits saved = imageSizeLimits();
    setImageSizeLimits({256, 256 * 256});
    s = TgaSpec();
    s.width = 60000;
    s.height = 60000;
    s.pixels = QByteArray(16, '\0');
    EXPECT_EQ(loadWith<FileFormatTGA>(tgaFile(s)).error.toStdString(), "Image is too large!");
    setImageSizeLimits(saved);
}

// The header's sizes and samples per pixel, (depth + 7) / 8 bytes of
// 8 bits each; no device is no file.
TEST(TgaRead, ImageInfoOfEachDepth)
{
    const struct {
        int imageType, depth, descriptor;
        std::uint32_t channels, model;
    } cases[] = {
        {2, 24, 0, 3, 2}, {10, 32, 8, 4, 2}, {2, 16, 1, 2, 2}, {2, 15, 0, 2, 2},
        {3, 8, 0, 1, 1},  {11, 16, 8, 2, 1}, {1, 8, 0, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.imageType << " depth " << c.depth);
        TgaSpec s;
        s.imageType = c.imageType;
        s.depth = c.depth;
        s.descriptor = c.descriptor;
        s.width = 300;
        s.height = 7;
        if (c.imageType == 1) {
            s.mapType = 1;
            s.mapLength = 1;
            s.entrySize = 24;
            s.map = QByteArray(3, '\x40');
        }
        s.pixels = QByteArray(300 * 7 * 4, '\0');
        QBuffer buffer;
        buffer.setData(tgaFile(s));
        FileFormatTGA format;
        ImageInfo info;
        ASSERT_TRUE(format.GetImageInfo(&buffer, &info, nullptr)) << format.m_LastError.toStdString();
        EXPECT_EQ(info.width, 300u);
        EXPECT_EQ(info.height, 7);
        EXPECT_EQ(info.bitsPerChannel, 8u);
        EXPECT_EQ(info.channelCount, c.channels);
        EXPECT_EQ(info.colorModel, c.model);
    }
    FileFormatTGA tga;
    ImageInfo info;
    EXPECT_FALSE(tga.CheckFile(nullptr));
    EXPECT_FALSE(tga.GetImageInfo(nullptr, &info, nullptr));
    EXPECT_TRUE(tga.GetThumbnailSizes(nullptr).isEmpty());
    // A file that cannot be opened says so, not that its header is bad.
    QFile missing(QStringLiteral("/nonexistent/missing.tga"));
    EXPECT_FALSE(tga.CheckFile(&missing));
    EXPECT_EQ(tga.m_LastError.toStdString(), "Can not open file");
}

TEST(TgaWrite, LayoutOfTheOptions)
{
    PixelPlane rgb(ChannelSet(0x1C), kTypeUInt8, {2, 2});
    const std::uint8_t r[4] = {255, 1, 2, 3}, g[4] = {128, 4, 5, 6}, b[4] = {0, 7, 8, 9};
    setData(*rgb.getWritableChannel(kChRed), rgb.rect(), r, 0);
    setData(*rgb.getWritableChannel(kChGreen), rgb.rect(), g, 0);
    setData(*rgb.getWritableChannel(kChBlue), rgb.rect(), b, 0);

    const QByteArray plain = saveTga(rgb, {});
    ASSERT_EQ(plain.size(), 56);
    EXPECT_EQ(int(plain[2]), 2);
    EXPECT_EQ(int(plain[16]), 24);
    EXPECT_EQ(int(plain[17]), 0);
    EXPECT_EQ(plain.mid(18, 3), QByteArray("\x08\x05\x02", 3)); // bottom row first, blue green red
    EXPECT_EQ(plain.right(18), QByteArray("TRUEVISION-XFILE.\0", 18));

    const QByteArray packed = saveTga(rgb, {false, false, true, true});
    EXPECT_EQ(int(packed[16]), 16);
    EXPECT_EQ(int(std::uint8_t(packed[17])), 0x20);
    EXPECT_EQ(packed.mid(10, 2), QByteArray("\x02\x00", 2)); // y origin: the height, top-down
    EXPECT_EQ(packed.mid(18, 2), QByteArray("\x00\x7E", 2)); // top row first
    const auto unpacked = pixels(packed);
    ASSERT_EQ(unpacked.size(), 16u);
    EXPECT_EQ(unpacked[0], 255);
    EXPECT_EQ(unpacked[1], 132);

    const QByteArray rle = saveTga(rgb, {false, true, false, false});
    EXPECT_EQ(int(rle[2]), 10);
    EXPECT_EQ(pixels(rle), pixels(plain));

    PixelPlane ga(ChannelSet(0x2002), kTypeUInt8, {1, 1});
    const std::uint8_t gv = 9, av = 200;
    setData(*ga.getWritableChannel(kChGray), ga.rect(), &gv, 0);
    setData(*ga.getWritableChannel(kChAlpha), ga.rect(), &av, 0);
    const QByteArray grey = saveTga(ga, {true, true, true, false});
    EXPECT_EQ(int(grey[2]), 11);
    EXPECT_EQ(int(grey[16]), 16);
    EXPECT_EQ(int(std::uint8_t(grey[17])), 0x28);
    EXPECT_EQ(pixels(grey), (std::vector<std::uint16_t>{9, 9, 9, 200}));

    // A palette plane writes its map and indices.
    PixelPlane indexed(ChannelSet(1u << kChIndexed), kTypeUInt8, {2, 1});
    DataPalette* pal = new DataPalette;
    pal->count = 2;
    pal->colors[0] = 0xFF102030u;
    pal->colors[1] = 0xFF405060u;
    indexed.setPalette(PaletteRef(pal));
    const std::uint8_t idx[2] = {1, 0};
    setData(*indexed.getWritableChannel(kChIndexed), indexed.rect(), idx, 0);
    const QByteArray mapped = saveTga(indexed, {});
    EXPECT_EQ(int(mapped[1]), 1);
    EXPECT_EQ(int(mapped[2]), 1);
    EXPECT_EQ(pixels(mapped), (std::vector<std::uint16_t>{0x40, 0x50, 0x60, 255, 0x10, 0x20, 0x30, 255}));
}

TEST(TgaOutside, BothWaysWithImageMagickAndNetpbm)
{
    QTemporaryDir dir;
    auto path = [&](const char* n) { return dir.filePath(n); };
    ASSERT_TRUE(runTool("convert", {"-seed", "5", "-size", "23x11", "plasma:", "-depth", "8", path("rgb.ppm")}));
    ASSERT_TRUE(runTool("convert", {path("rgb.ppm"), "-colorspace", "Gray", path("grey.pgm")}));
    ASSERT_TRUE(runTool("convert", {"-seed", "6", "-size", "23x11", "plasma:", "(", "-size", "23x11", "gradient:",
                                    ")", "-alpha", "off", "-compose", "CopyOpacity", "-composite", path("rgba.png")}));
    struct In {
        const char* name;
        QStringList convert; // ImageMagick arguments between input and output
        const char* source;
        QStringList pnmtotga; // or netpbm's writer with these arguments
    } inputs[] = {
        {"im24.tga", {}, "rgb.ppm", {}},
        {"im24rle.tga", {"-compress", "RLE"}, "rgb.ppm", {}},
        {"im32.tga", {}, "rgba.png", {}},
        {"imgrey.tga", {"-type", "Grayscale"}, "grey.pgm", {}},
        {"immap.tga", {"-type", "Palette", "-colors", "40"}, "rgb.ppm", {}},
        {"nb24.tga", {}, "rgb.ppm", {"-rgb", "-norle"}},
        {"nb24rle.tga", {}, "rgb.ppm", {"-rgb"}},
        {"nbgrey.tga", {}, "grey.pgm", {"-mono", "-norle"}},
    };
    for (const In& in : inputs) {
        SCOPED_TRACE(in.name);
        const QString out = path(in.name);
        if (!in.pnmtotga.isEmpty())
            ASSERT_TRUE(netpbmEncode("ppmtotga", in.pnmtotga, path(in.source), out));
        else
            ASSERT_TRUE(runTool("convert", QStringList{path(in.source)} + in.convert + QStringList{out}));
        const Loaded ours = loadWith<FileFormatTGA>(OrvikTest::fileBytes(out));
        ASSERT_TRUE(ours.ok) << ours.error.toStdString();
        EXPECT_EQ(firstDifference(planeRgba(ours.plane), magickTga(out, dir.path())), "");
        EXPECT_EQ(firstDifference(planeRgba(ours.plane), netpbmDecode("tgatoppm", out), false), "");
    }
    {
        // Older writers let packets run on across rows: a raw packet and a
        // run each reaching into the next row.
        TgaSpec s;
        s.imageType = 10;
        s.width = 3;
        s.height = 3;
        s.pixels = QByteArray("\x00\x01\x02\x03\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f"
                              "\x83\x10\x11\x12",
                              21);
        const QString out = path("across.tga");
        ASSERT_TRUE(OrvikTest::writeFileBytes(out, tgaFile(s)));
        const Loaded ours = loadWith<FileFormatTGA>(OrvikTest::fileBytes(out));
        ASSERT_TRUE(ours.ok) << ours.error.toStdString();
        EXPECT_EQ(firstDifference(planeRgba(ours.plane), magickTga(out, dir.path())), "");
        EXPECT_EQ(firstDifference(planeRgba(ours.plane), netpbmDecode("tgatoppm", out), false), "");
    }

    {
        // 16-bit pixels: bit 15 is alpha only when the descriptor counts an
        // attribute bit, plain and run-length coded alike. Components are 0
        // or 31, which every reader widens alike.
        const QByteArray px("\x00\x7C\x00\xFC\x1F\x80\xE0\x03\xFF\xFF\x00\x00", 12);
        struct Case {
            const char* name;
            int imageType, descriptor;
            QByteArray pixels;
        } cases[] = {
            {"a16none.tga", 2, 0x00, px},
            {"a16bit.tga", 2, 0x01, px},
            {"a16top.tga", 2, 0x21, px},
            {"a16rle.tga", 10, 0x01, QByteArray("\x02", 1) + px.left(6) + QByteArray("\x82\xE0\x03", 3)},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            TgaSpec s;
            s.imageType = c.imageType;
            s.width = 3;
            s.height = 2;
            s.depth = 16;
            s.descriptor = c.descriptor;
            s.pixels = c.pixels;
            const QString out = path(c.name);
            ASSERT_TRUE(OrvikTest::writeFileBytes(out, tgaFile(s)));
            const Loaded ours = loadWith<FileFormatTGA>(OrvikTest::fileBytes(out));
            ASSERT_TRUE(ours.ok) << ours.error.toStdString();
            EXPECT_EQ(firstDifference(planeRgba(ours.plane), magickTga(out, dir.path())), "");
        }
    }

    // 140 rows: the writer fetches bands of 64, whole and in part.
    const PixelPlane rgba = patternPlane(ChannelSet(0x201C), kTypeUInt8, {23, 140});
    const PixelPlane grey = patternPlane(ChannelSet(0x2), kTypeUInt8, {23, 140});
    const PixelPlane rgb = patternPlane(ChannelSet(0x1C), kTypeUInt8, {23, 140});
    struct Out {
        const char* name;
        const PixelPlane* plane;
        TgaSave save;
    } outputs[] = {
        {"o24.tga", &rgba, {false, false, false, false}},  {"o24rle.tga", &rgba, {false, true, false, false}},
        {"o32top.tga", &rgba, {true, false, true, false}}, {"o32rle.tga", &rgba, {true, true, false, false}},
        {"og8.tga", &grey, {false, false, false, false}},  {"og8rle.tga", &grey, {false, true, true, false}},
        // Asked for alpha the plane lacks: no alpha samples are promised.
        {"og8a.tga", &grey, {true, false, false, false}},  {"o24a.tga", &rgb, {true, true, false, false}},
    };
    for (const Out& o : outputs) {
        SCOPED_TRACE(o.name);
        const QString out = path(o.name);
        ASSERT_TRUE(OrvikTest::writeFileBytes(out, saveTga(*o.plane, o.save)));
        Rgba expected = planeRgba(*o.plane);
        if (!o.plane->hasChannel(kChAlpha))
            for (std::size_t i = 3; i < expected.px.size(); i += 4)
                expected.px[i] = 255;
        EXPECT_EQ(firstDifference(magickTga(out, dir.path()), expected, o.save.alpha), "");
        EXPECT_EQ(firstDifference(netpbmDecode("tgatoppm", out), expected, false), "");
    }
}

// The outputs the test above leaves out: 16-bit packed colour, a colour map
// and grey with alpha, wider than one run packet and in both row orders.
TEST(TgaOutside, PackedMappedAndGreyAlphaOutputs)
{
    QTemporaryDir dir;
    const PixelPlane rgb = patternPlane(ChannelSet(0x1C), kTypeUInt8, {301, 5});
    for (const TgaSave& s : {TgaSave{false, false, false, true}, TgaSave{false, true, true, true}}) {
        SCOPED_TRACE(s.compress);
        const QString out = dir.filePath("packed.tga");
        ASSERT_TRUE(OrvikTest::writeFileBytes(out, saveTga(rgb, s)));
        // Five bits a component, widened back to eight over the full range
        // (ImageMagick's widening may truncate: within one).
        const Rgba source = planeRgba(rgb);
        const Rgba magick = magickTga(out, dir.path());
        ASSERT_EQ(magick.px.size(), source.px.size());
        for (std::size_t i = 0; i < source.px.size(); ++i) {
            const double wide = i % 4 == 3 ? 255.0 : (source.px[i] >> 3) * 255.0 / 31.0;
            ASSERT_NEAR(magick.px[i], wide, 1.0) << "pixel " << i / 4 << " sample " << i % 4;
        }
    }

    PixelPlane indexed(ChannelSet(1u << kChIndexed), kTypeUInt8, {301, 5});
    DataPalette* pal = new DataPalette;
    pal->count = 200;
    for (int i = 0; i < pal->count; ++i)
        pal->colors[i] = 0xFF000000u | ((std::uint32_t(i) * 2654435761u) & 0xFFFFFFu);
    indexed.setPalette(PaletteRef(pal));
    std::vector<std::uint8_t> idx(301 * 5);
    Rgba mapped;
    mapped.width = 301;
    mapped.height = 5;
    for (std::size_t i = 0; i < idx.size(); ++i) {
        // Runs of one index as well as changing ones.
        idx[i] = std::uint8_t(i % 7 < 3 ? 150 : (i * 37) % 200);
        const std::uint32_t c = pal->colors[idx[i]];
        for (int k : {16, 8, 0})
            mapped.px.push_back(std::uint16_t((c >> k) & 0xFF));
        mapped.px.push_back(255);
    }
    setData(*indexed.getWritableChannel(kChIndexed), indexed.rect(), idx.data(), 0);
    for (const TgaSave& s : {TgaSave{}, TgaSave{false, true, true, false}}) {
        SCOPED_TRACE(s.compress);
        const QString out = dir.filePath("mapped.tga");
        ASSERT_TRUE(OrvikTest::writeFileBytes(out, saveTga(indexed, s)));
        EXPECT_EQ(firstDifference(magickTga(out, dir.path()), mapped), "");
        EXPECT_EQ(firstDifference(netpbmDecode("tgatoppm", out), mapped, false), "");
    }

    // ImageMagick and netpbm take 16-bit grey pixels for 5-5-5 colour; GIMP
    // reads them as grey and alpha.
    const PixelPlane ga = patternPlane(ChannelSet(0x2002), kTypeUInt8, {301, 5});
    const QString out = dir.filePath("ga.tga");
    ASSERT_TRUE(OrvikTest::writeFileBytes(out, saveTga(ga, {true, true, false, false})));
    EXPECT_EQ(firstDifference(gimpDecode(out, dir.path()), planeRgba(ga)), "");
}
