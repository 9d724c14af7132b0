// BMP reading and writing: files of ImageMagick and netpbm read pixel for
// pixel, our files read back by both, headers that lie about sizes, and the
// exact bytes of the writer.

#include "fileformats/bmp/RasterTestSupport.h"

#include "color/ColorXForm.h"
#include "color/Profile.h"
#include "color/ProfileManager.h"

#include "fileformats/BaseBehaviours.h"
#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/RasterLayer.h"
#include "fileformats/DocumentList.h"
#include "fileformats/FileFormatManager.h"
#include "fileformats/bmp/BmpFileStruct.h"
#include "fileformats/bmp/FileFormatBMP.h"
#include "fileformats/tga/FileFormatTGA.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>

using namespace RasterTest;

namespace {

struct BmpSpec {
    std::uint32_t headerSize = 40;
    std::int32_t width = 1;
    std::int32_t height = 1;
    std::uint16_t bits = 24;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
    std::uint32_t xPpm = 0;
    std::uint32_t yPpm = 0;
    QByteArray palette;
    QByteArray pixels;
    qint64 dataOffset = -1; // -1: right after the palette
};

QByteArray bmpFile(const BmpSpec& s)
{
    QByteArray info;
    le32(info, s.headerSize);
    if (s.headerSize == 12) {
        le16(info, std::uint32_t(s.width));
        le16(info, std::uint32_t(s.height));
    } else {
        le32(info, std::uint32_t(s.width));
        le32(info, std::uint32_t(s.height));
    }
    le16(info, 1);
    le16(info, s.bits);
    if (s.headerSize >= 40) {
        le32(info, s.compression);
        le32(info, 0);
        le32(info, s.xPpm);
        le32(info, s.yPpm);
        le32(info, s.colorsUsed);
        le32(info, 0);
    }
    while (std::uint32_t(info.size()) < s.headerSize)
        info.append('\0');
    QByteArray f("BM");
    const std::uint32_t offset = 14 + std::uint32_t(info.size() + s.palette.size());
    le32(f, offset + std::uint32_t(s.pixels.size()));
    le32(f, 0);
    le32(f, s.dataOffset < 0 ? offset : std::uint32_t(s.dataOffset));
    return f + info + s.palette + s.pixels;
}

QByteArray greyPalette(int n)
{
    QByteArray p;
    for (int i = 0; i < n; ++i)
        p.append(char(i)).append(char(i)).append(char(i)).append('\0');
    return p;
}

struct BmpSave {
    int bits = 24;
    bool alpha = false;
    bool compress = false;
    bool flipped = false;
    Orvik::Document::MetaData::ptr_t meta;
};

QByteArray saveBmp(const PixelPlane& plane, const BmpSave& s, QString* error = nullptr, bool* saved = nullptr)
{
    FileFormatBMP format;
    const int model = plane.hasChannel(kChGray) ? 1 : 2;
    SaveOptionsRef o = format.CreateSaveOptions(model, kTypeUInt8, plane.size(), FeatureAlpha | FeatureProfile, 0,
                                                QStringLiteral("BmpTest"));
    auto* bmp = dynamic_cast<FileSaveOptionsBMP*>(o.data());
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    bmp->m_Plane = plane;
    bmp->m_pDevice = &buffer;
    bmp->setUsedAlpha(s.alpha);
    bmp->m_BitsPerPixel = s.bits;
    bmp->m_Compress = s.compress;
    bmp->m_Flipped = s.flipped;
    bmp->m_MetaData = s.meta;
    const bool ok = format.Save(bmp, nullptr);
    if (error)
        *error = format.m_LastError;
    if (saved)
        *saved = ok;
    return ok ? buffer.data() : QByteArray();
}

std::uint32_t u32At(const QByteArray& a, int at)
{
    return std::uint32_t(std::uint8_t(a[at])) | std::uint32_t(std::uint8_t(a[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(a[at + 2])) << 16 | std::uint32_t(std::uint8_t(a[at + 3])) << 24;
}

} // namespace

// Files written by the outside tools in every depth, compression and header
// form they make, each read by us and by the tool's own reader.
TEST(BmpRead, OutsideFilesMatchTheirDecoders)
{
    QTemporaryDir dir;
    const QString work = dir.path();
    auto path = [&](const char* name) { return dir.filePath(name); };
    ASSERT_TRUE(runTool("convert", {"-seed", "3", "-size", "29x13", "plasma:", "-depth", "8", path("rgb.ppm")}));
    ASSERT_TRUE(runTool("convert", {path("rgb.ppm"), "-colors", "14", path("c16.ppm")}));
    ASSERT_TRUE(runTool("convert", {path("rgb.ppm"), "-colors", "200", path("c256.ppm")}));
    ASSERT_TRUE(runTool("convert", {path("rgb.ppm"), "-monochrome", path("bw.ppm")}));
    ASSERT_TRUE(runTool("convert", {path("rgb.ppm"), "-colorspace", "Gray", "-depth", "8", path("grey.pgm")}));
    ASSERT_TRUE(runTool("convert", {"-seed", "4", "-size", "29x13", "plasma:", "(", "-size", "29x13",
                                    "gradient:", ")", "-alpha", "off", "-compose", "CopyOpacity", "-composite",
                                    path("rgba.png")}));
    struct Case {
        const char* name;
        const char* tool; // "ppmtobmp" or "convert"
        QStringList args; // {input, options...}
        const char* source;
        const char* reader; // netpbm reader for comparison or ""
    } cases[] = {
        {"nb1.bmp", "ppmtobmp", {"-bpp", "1"}, "bw.ppm", "bmptopnm"},
        {"nb4.bmp", "ppmtobmp", {"-bpp", "4"}, "c16.ppm", "bmptopnm"},
        {"nb8.bmp", "ppmtobmp", {"-bpp", "8"}, "c256.ppm", "bmptopnm"},
        {"nb24.bmp", "ppmtobmp", {"-bpp", "24"}, "rgb.ppm", "bmptopnm"},
        {"os2_8.bmp", "ppmtobmp", {"-os2", "-bpp", "8"}, "c256.ppm", "bmptopnm"},
        {"os2_24.bmp", "ppmtobmp", {"-os2", "-bpp", "24"}, "rgb.ppm", "bmptopnm"},
        {"grey8.bmp", "convert", {"-type", "Grayscale", "BMP3:"}, "grey.pgm", "bmptopnm"},
        // bmptopnm refuses RLE8 rows that code their padding, as both writers do.
        {"rle8.bmp", "convert", {"-type", "Palette", "-compress", "RLE", "BMP3:"}, "c256.ppm", ""},
        {"im24.bmp", "convert", {"BMP3:"}, "rgb.ppm", "bmptopnm"},
        {"rgb565.bmp", "convert", {"-define", "bmp:subtype=RGB565", "BMP:"}, "rgb.ppm", ""},
        {"argb32.bmp", "convert", {"BMP:"}, "rgba.png", ""},
        {"v5_24.bmp", "convert", {"-type", "TrueColor", "BMP:"}, "rgb.ppm", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString out = path(c.name);
        if (QString(c.tool) == "ppmtobmp") {
            ASSERT_TRUE(netpbmEncode("ppmtobmp", c.args, path(c.source), out));
        } else {
            QStringList args{path(c.source)};
            for (int i = 0; i + 1 < c.args.size(); ++i)
                args << c.args[i];
            args << c.args.last() + out;
            ASSERT_TRUE(runTool("convert", args));
        }
        const Loaded ours = loadWith<FileFormatBMP>(OrvikTest::fileBytes(out));
        ASSERT_TRUE(ours.ok) << ours.error.toStdString();
        const Rgba mine = planeRgba(ours.plane);
        const Rgba magick = magickDecode(out, work);
        ASSERT_FALSE(magick.px.empty());
        EXPECT_EQ(firstDifference(mine, magick), "");
        if (*c.reader) {
            const Rgba netpbm = netpbmDecode(c.reader, out);
            ASSERT_FALSE(netpbm.px.empty());
            EXPECT_EQ(firstDifference(mine, netpbm, false), "");
        }
    }
}

// ImageMagick's version 5 file with an embedded profile loads with that
// profile, one whose colour space names sRGB with the working RGB profile
// (not as a file without one); 16-bit rows without masks are 5-5-5, as the
// same rows with the 5-5-5 masks decode in ImageMagick.
TEST(BmpRead, EmbeddedProfileAndSixteenBitRowsWithoutMasks)
{
    QTemporaryDir dir;
    auto path = [&](const char* name) { return dir.filePath(name); };
    const QString icc = "/usr/share/color/icc/LStar-RGB.icc";
    ASSERT_TRUE(runTool("convert", {"-seed", "3", "-size", "29x13", "plasma:", "-depth", "8", path("rgb.ppm")}));
    ASSERT_TRUE(runTool("convert", {path("rgb.ppm"), "-profile", icc, "BMP:" + path("p.bmp")}));
    QByteArray description;
    ASSERT_TRUE(runTool("exiftool", {"-s3", "-ProfileDescription", icc}, &description));
    const Loaded p = loadWith<FileFormatBMP>(OrvikTest::fileBytes(path("p.bmp")));
    ASSERT_TRUE(p.ok) << p.error.toStdString();
    const auto* profile = dynamic_cast<const Orvik::CMM::cProfile*>(p.profile.data());
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->getDescription().toStdString(), description.trimmed().toStdString());
    EXPECT_FALSE(metaValue(p, "/TMP/FileHints", "MissingProfile").toBool());

    ASSERT_TRUE(runTool("convert", {path("rgb.ppm"), "BMP:" + path("s.bmp")}));
    const QByteArray named = OrvikTest::fileBytes(path("s.bmp"));
    ASSERT_EQ(u32At(named, 14), 124u);
    ASSERT_EQ(named.mid(70, 4), QByteArray("BGRs")); // the type "sRGB", little-endian
    const Loaded s = loadWith<FileFormatBMP>(named);
    ASSERT_TRUE(s.ok) << s.error.toStdString();
    auto* manager = Orvik::DataStorage::cManagerCMM_Profile::instance();
    ASSERT_NE(manager, nullptr);
    const auto working = manager->getProfile(manager->workingProfileName(2));
    const auto* srgb = dynamic_cast<const Orvik::CMM::cProfile*>(s.profile.data());
    ASSERT_TRUE(srgb && working);
    EXPECT_EQ(srgb->getDescription(), working->getDescription());
    EXPECT_FALSE(metaValue(s, "/TMP/FileHints", "MissingProfile").toBool());

    ASSERT_TRUE(runTool("convert", {path("rgb.ppm"), "-define", "bmp:subtype=RGB555", "BMP:" + path("m.bmp")}));
    QByteArray file = OrvikTest::fileBytes(path("m.bmp"));
    ASSERT_EQ(u32At(file, 30), 3u);
    ASSERT_EQ(u32At(file, 54), 0x7C00u);
    // Compression 0 and the mask words cleared: the rows stay as they are.
    for (int at : {30, 54, 58, 62, 66})
        file.replace(at, 4, QByteArray(4, '\0'));
    const Loaded plain = loadWith<FileFormatBMP>(file);
    ASSERT_TRUE(plain.ok) << plain.error.toStdString();
    EXPECT_EQ(firstDifference(planeRgba(plain.plane), magickDecode(path("m.bmp"), dir.path())), "");
}

// Our files in every form the writer makes, read by both outside readers.
TEST(BmpWrite, OurFilesMatchInOutsideReaders)
{
    QTemporaryDir dir;
    const PixelPlane rgba = patternPlane(ChannelSet(0x201C), kTypeUInt8, {31, 131});
    PixelPlane rgb = patternPlane(ChannelSet(0x1C), kTypeUInt8, {31, 131});
    PixelPlane grey = patternPlane(ChannelSet(0x2), kTypeUInt8, {31, 131});
    // 131 rows: bands of rows reach the plane whole and in part.
    // Runs worth coding: quantise the grey plane into bands.
    PixelPlane banded(ChannelSet(0x2), kTypeUInt8, {31, 131});
    {
        std::vector<std::uint8_t> v(31 * 131);
        for (std::size_t i = 0; i < v.size(); ++i)
            v[i] = std::uint8_t((i / 5) * 7);
        setData(*banded.getWritableChannel(kChGray), banded.rect(), v.data(), 0);
    }
    // An odd width: the row padding must not be coded as pixels.
    PixelPlane banded131(ChannelSet(0x2), kTypeUInt8, {131, 7});
    {
        std::vector<std::uint8_t> v(131 * 7);
        for (std::size_t i = 0; i < v.size(); ++i)
            v[i] = std::uint8_t((i / 9) * 11);
        setData(*banded131.getWritableChannel(kChGray), banded131.rect(), v.data(), 0);
    }
    // Noise: literal packets of odd lengths (padded to 16 bits), of the
    // longest length and beyond; mixed: short runs between literals.
    const PixelPlane noise261 = patternPlane(ChannelSet(0x2), kTypeUInt8, {261, 4});
    const PixelPlane noise3 = patternPlane(ChannelSet(0x2), kTypeUInt8, {3, 5});
    const PixelPlane noise1 = patternPlane(ChannelSet(0x2), kTypeUInt8, {1, 3});
    PixelPlane mixed(ChannelSet(0x2), kTypeUInt8, {97, 3});
    {
        std::vector<std::uint8_t> v(97 * 3);
        for (std::size_t i = 0; i < v.size(); ++i)
            v[i] = i % 13 < 2 + i % 3 ? 200 : std::uint8_t((i * i * 31) >> 3);
        setData(*mixed.getWritableChannel(kChGray), mixed.rect(), v.data(), 0);
    }
    struct Case {
        const char* name;
        const PixelPlane* plane;
        BmpSave setup;
        bool netpbm;
    } cases[] = {
        {"g8rlenoise261.bmp", &noise261, {8, false, true, false, {}}, true},
        {"g8rlenoise3.bmp", &noise3, {8, false, true, false, {}}, true},
        {"g8rlenoise1.bmp", &noise1, {8, false, true, false, {}}, true},
        {"g8rlemixed.bmp", &mixed, {8, false, true, false, {}}, true},
        {"g8.bmp", &grey, {8, false, false, false, {}}, true},
        {"g8rle.bmp", &banded, {8, false, true, false, {}}, true},
        {"g8rle131.bmp", &banded131, {8, false, true, false, {}}, true},
        {"g8top.bmp", &grey, {8, false, false, true, {}}, true},
        // Top-down asked with run lengths: compressed rows stay bottom-up.
        {"g8rletop.bmp", &banded, {8, false, true, true, {}}, true},
        {"rgb24.bmp", &rgb, {24, false, false, false, {}}, true},
        {"rgb24top.bmp", &rgb, {24, false, false, true, {}}, true},
        // Run lengths code 8-bit index rows only: 24-bit rows stay plain.
        {"rgb24rle.bmp", &rgb, {24, false, true, false, {}}, true},
        {"rgba32.bmp", &rgba, {32, true, false, false, {}}, true},
        // Asked for alpha the plane lacks: 24-bit and 8-bit rows.
        {"rgb-alpha.bmp", &rgb, {32, true, false, false, {}}, true},
        {"g-alpha.bmp", &grey, {32, true, false, false, {}}, true},
        // A depth that does not fit the plane: the plane's own.
        {"rgb8.bmp", &rgb, {8, false, false, false, {}}, true},
        {"g24.bmp", &grey, {24, false, false, false, {}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = saveBmp(*c.plane, c.setup);
        ASSERT_FALSE(bytes.isEmpty());
        const QString path = dir.filePath(c.name);
        ASSERT_TRUE(OrvikTest::writeFileBytes(path, bytes));
        Rgba expected = planeRgba(*c.plane);
        if (!c.plane->hasChannel(kChAlpha))
            for (std::size_t i = 3; i < expected.px.size(); i += 4)
                expected.px[i] = 255;
        const Rgba magick = magickDecode(path, dir.path());
        EXPECT_EQ(firstDifference(magick, expected), "");
        if (c.netpbm)
            EXPECT_EQ(firstDifference(netpbmDecode("bmptopnm", path), expected, false), "");
        EXPECT_EQ(u32At(bytes, 14), c.plane->hasChannel(kChAlpha) && c.setup.alpha ? 108u : 40u);
        const bool alphaKept = c.plane->hasChannel(kChAlpha) && c.setup.alpha;
        const bool rle = c.setup.compress && c.plane->hasChannel(kChGray) && !alphaKept;
        EXPECT_EQ(u32At(bytes, 30), alphaKept ? 3u : rle ? 1u : 0u); // bit fields, RLE8, none
        const Loaded back = loadWith<FileFormatBMP>(bytes);
        ASSERT_TRUE(back.ok);
        EXPECT_EQ(firstDifference(planeRgba(back.plane), expected), "");
    }
}

// Colours compared where some alpha leaves them seen.
std::string visibleDifference(const Rgba& a, const Rgba& b)
{
    if (a.width != b.width || a.height != b.height || a.px.size() != b.px.size())
        return "size " + std::to_string(a.width) + "x" + std::to_string(a.height);
    for (std::size_t i = 0; i < a.px.size(); ++i)
        if ((i % 4 == 3 || b.px[i - i % 4 + 3] != 0) && a.px[i] != b.px[i])
            return "pixel " + std::to_string(i / 4) + " sample " + std::to_string(i % 4) + ": " +
                   std::to_string(a.px[i]) + " vs " + std::to_string(b.px[i]);
    return {};
}

// GIMP takes a 40-byte header's fourth byte as padding: alpha must be named.
TEST(BmpWrite, AlphaReachesGimp)
{
    QTemporaryDir dir;
    const PixelPlane rgba = patternPlane(ChannelSet(0x201C), kTypeUInt8, {13, 5});
    const QString path = dir.filePath("alpha.bmp");
    ASSERT_TRUE(OrvikTest::writeFileBytes(path, saveBmp(rgba, {32, true, false, false, {}})));
    EXPECT_EQ(visibleDifference(gimpDecode(path, dir.path()), planeRgba(rgba)), "");
}

// GIMP codes indexed images of up to 16 colours as RLE4 and larger ones as
// RLE8, with runs and absolute spans of its own choosing.
TEST(BmpRead, GimpRunLengthFilesMatchOutsideDecoders)
{
    QTemporaryDir dir;
    const QString work = dir.path();
    ASSERT_TRUE(runTool("convert", {"-seed", "5", "-size", "37x11", "plasma:", "-depth", "8", dir.filePath("rgb.ppm")}));
    const struct {
        const char* colours;
        const char* name;
        const char* header; // bits per pixel and compression as the header stores them
    } cases[] = {{"15", "rle4.bmp", "\x04\x00\x02\x00"}, {"200", "rle8.bmp", "\x08\x00\x01\x00"}};
    // One GIMP run writes both files.
    QString script;
    for (const auto& c : cases) {
        const QString png = dir.filePath(QStringLiteral("indexed%1.png").arg(c.colours));
        ASSERT_TRUE(runTool("convert", {dir.filePath("rgb.ppm"), "-colors", c.colours, "PNG8:" + png}));
        script += QStringLiteral("(let* ((image (car (file-png-load RUN-NONINTERACTIVE \"%1\" \"%1\"))))"
                                 " (file-bmp-save2 RUN-NONINTERACTIVE image (car (gimp-image-get-active-drawable image))"
                                 " \"%2\" \"%2\" 1 0 0))")
                      .arg(png, dir.filePath(c.name));
    }
    QProcess gimp;
    gimp.setProcessEnvironment(OrvikTest::gimpEnvironment(work));
    gimp.start("gimp-console", {"-i", "-d", "-f", "-b", "(begin " + script + ")", "-b", "(gimp-quit 0)"});
    ASSERT_TRUE(gimp.waitForFinished(300000) && gimp.exitCode() == 0) << gimp.readAllStandardError().toStdString();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString out = dir.filePath(c.name);
        const QByteArray file = OrvikTest::fileBytes(out);
        ASSERT_EQ(file.mid(28, 4), QByteArray(c.header, 4));
        const Loaded ours = loadWith<FileFormatBMP>(file);
        ASSERT_TRUE(ours.ok) << ours.error.toStdString();
        const Rgba mine = planeRgba(ours.plane);
        EXPECT_EQ(firstDifference(mine, magickDecode(out, work)), "");
        EXPECT_EQ(firstDifference(mine, netpbmDecode("bmptopnm", out), false), "");
    }
}

// Run-length rows that end early or are left empty by an end of line alone,
// and a first row left empty: ImageMagick's decode is the reference.
TEST(BmpRead, RunLengthRowsEndedByEndOfLineMatchImageMagick)
{
    QTemporaryDir dir;
    QByteArray colours;
    for (int i = 0; i < 6; ++i)
        colours.append(char(40 * i)).append(char(255 - 30 * i)).append(char(17 * i)).append('\0');
    const struct {
        const char* name;
        std::int32_t width, height;
        std::uint16_t bits;
        QByteArray codes;
    } cases[] = {
        // Rows shorter than their padded length, the second and fourth empty.
        {"rle8-6.bmp", 6, 4, 8, QByteArray("\x06\x01\0\0\0\0\x06\x03\0\0\0\0\0\x01", 14)},
        // Rows that fill their padded length, then end of line.
        {"rle8-8.bmp", 8, 4, 8, QByteArray("\x08\x01\0\0\0\0\x08\x03\0\0\0\0\0\x01", 14)},
        {"rle8-first.bmp", 8, 3, 8, QByteArray("\0\0\x08\x02\0\0\x08\x03\0\0\0\x01", 12)},
        {"rle4-8.bmp", 8, 4, 4, QByteArray("\x08\x12\0\0\0\0\x08\x34\0\0\0\0\0\x01", 14)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BmpSpec s;
        s.width = c.width;
        s.height = c.height;
        s.bits = c.bits;
        s.compression = c.bits == 8 ? 1 : 2;
        s.colorsUsed = 6;
        s.palette = colours;
        s.pixels = c.codes;
        const QString path = dir.filePath(c.name);
        ASSERT_TRUE(OrvikTest::writeFileBytes(path, bmpFile(s)));
        const Loaded l = loadWith<FileFormatBMP>(bmpFile(s));
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        const Rgba magick = magickDecode(path, dir.path());
        ASSERT_FALSE(magick.px.empty());
        EXPECT_EQ(firstDifference(planeRgba(l.plane), magick), "");
    }
}

TEST(BmpWrite, ExactLayoutAndResolution)
{
    // 5 x 2 grey: 54 + 1024 palette + 2 rows of 8 bytes.
    const QByteArray grey = saveBmp(patternPlane(ChannelSet(0x2), kTypeUInt8, {5, 2}), {8, false, false, false, {}});
    ASSERT_EQ(grey.size(), 1094);
    EXPECT_EQ(u32At(grey, 2), 1094u);
    EXPECT_EQ(u32At(grey, 10), 1078u);
    EXPECT_EQ(u32At(grey, 38), 2835u); // the default 72 per inch

    struct Res {
        QVariant x;
        int unit;
        std::uint32_t stored;
    } table[] = {
        {300.0, 2, 11812u},       // 300 x 39.375, truncated
        {118.0, 3, 11800u},       // per centimetre
        {1e12, 2, 2835u},         // beyond 32 bits: the default
        {std::nan(""), 3, 2835u}, // not a number: the default
        {-4.0, 2, 2835u},
    };
    for (const Res& r : table) {
        Orvik::Document::MetaData::ptr_t meta(new Orvik::Document::MetaData);
        auto* std = meta.detach()->SectionForEdit("/STD").detach();
        std->SetValue("XResolution", r.x);
        std->SetValue("YResolution", r.x);
        std->SetValue("ResolutionUnit", r.unit);
        const QByteArray f = saveBmp(patternPlane(ChannelSet(0x1C), kTypeUInt8, {3, 3}), {24, false, false, false, meta});
        EXPECT_EQ(u32At(f, 38), r.stored) << r.x.toDouble();
        EXPECT_EQ(u32At(f, 42), r.stored);
    }
    {
        // Each axis keeps its own value: 150 x 39.375 = 5906.25.
        Orvik::Document::MetaData::ptr_t meta(new Orvik::Document::MetaData);
        auto* std = meta.detach()->SectionForEdit("/STD").detach();
        std->SetValue("XResolution", 300.0);
        std->SetValue("YResolution", 150.0);
        std->SetValue("ResolutionUnit", 2);
        const QByteArray f = saveBmp(patternPlane(ChannelSet(0x1C), kTypeUInt8, {3, 3}), {24, false, false, false, meta});
        EXPECT_EQ(u32At(f, 38), 11812u);
        EXPECT_EQ(u32At(f, 42), 5906u);
    }

    // A depth the writer has no rows for is refused, not saved as nothing.
    for (const int bits : {1, 16}) {
        QString error;
        bool saved = true;
        saveBmp(patternPlane(ChannelSet(0x1C), kTypeUInt8, {3, 3}), {bits, false, false, false, {}}, &error, &saved);
        EXPECT_FALSE(saved) << bits;
        EXPECT_EQ(error.toStdString(), "Unsupported bit depth!");
    }

    // Grey with alpha: the grey in blue, green and red, the alpha beside.
    PixelPlane ga(ChannelSet(0x2002), kTypeUInt8, {2, 1});
    const std::uint8_t g[2] = {10, 200}, a[2] = {255, 7};
    setData(*ga.getWritableChannel(kChGray), ga.rect(), g, 0);
    setData(*ga.getWritableChannel(kChAlpha), ga.rect(), a, 0);
    const QByteArray f = saveBmp(ga, {32, true, false, false, {}});
    ASSERT_EQ(f.size(), 122 + 8);
    EXPECT_EQ(u32At(f, 10), 122u);
    EXPECT_EQ(u32At(f, 30), 3u); // bit fields
    EXPECT_EQ(f.mid(54, 16), QByteArray("\0\0\xFF\0\0\xFF\0\0\xFF\0\0\0\0\0\0\xFF", 16));
    EXPECT_EQ(f.mid(122), QByteArray("\x0A\x0A\x0A\xFF\xC8\xC8\xC8\x07", 8));
}

TEST(BmpRead, ResolutionAndHints)
{
    struct Case {
        std::uint32_t x, y;
        double res;
        int unit;
    } cases[] = {{2835, 2835, 28.35, 3}, {0, 2835, 72.0, 2}, {2835, 0, 72.0, 2}};
    for (const Case& c : cases) {
        BmpSpec s;
        s.xPpm = c.x;
        s.yPpm = c.y;
        s.pixels = QByteArray(4, '\x40');
        const Loaded l = loadWith<FileFormatBMP>(bmpFile(s));
        ASSERT_TRUE(l.ok);
        EXPECT_DOUBLE_EQ(metaValue(l, "/STD", "XResolution").toDouble(), c.res);
        EXPECT_EQ(metaValue(l, "/STD", "ResolutionUnit").toInt(), c.unit);
        EXPECT_EQ(metaValue(l, "/TMP/FileHints", "FileFormat").toString(), "BMP");
        EXPECT_TRUE(metaValue(l, "/TMP/FileHints", "MissingProfile").toBool());
        EXPECT_FALSE(metaValue(l, "/TMP/FileHints", "Truncated").isValid());
    }
}

TEST(BmpRead, PixelRules)
{
    // All-zero fourth bytes load opaque; mixed ones stay alpha.
    BmpSpec s;
    s.width = 2;
    s.bits = 32;
    s.pixels = QByteArray("\x01\x02\x03\x00\x04\x05\x06\x00", 8);
    Loaded l = loadWith<FileFormatBMP>(bmpFile(s));
    ASSERT_TRUE(l.ok);
    Rgba px = planeRgba(l.plane);
    EXPECT_EQ(px.px, (std::vector<std::uint16_t>{3, 2, 1, 255, 6, 5, 4, 255}));
    // The same when a preview is made in the same pass.
    EXPECT_EQ(planeRgba(loadWith<FileFormatBMP>(bmpFile(s), true).plane).px, px.px);
    s.pixels[7] = '\x80';
    px = planeRgba(loadWith<FileFormatBMP>(bmpFile(s)).plane);
    EXPECT_EQ(px.px, (std::vector<std::uint16_t>{3, 2, 1, 0, 6, 5, 4, 128}));

    // 256 grey entries give a grey plane; an index past a short palette is black.
    s = BmpSpec();
    s.width = 2;
    s.bits = 8;
    s.palette = greyPalette(256);
    s.pixels = QByteArray("\x05\xF0\x00\x00", 4);
    l = loadWith<FileFormatBMP>(bmpFile(s));
    ASSERT_TRUE(l.ok);
    EXPECT_TRUE(l.plane.hasChannel(kChGray));
    s.colorsUsed = 2;
    s.palette = greyPalette(2);
    s.palette[4] = '\x7F'; // entry 1: blue 127
    s.pixels = QByteArray("\x01\x09\x00\x00", 4);
    l = loadWith<FileFormatBMP>(bmpFile(s));
    ASSERT_TRUE(l.ok);
    EXPECT_EQ(planeRgba(l.plane).px, (std::vector<std::uint16_t>{1, 1, 127, 255, 0, 0, 0, 255}));

    // Top-down rows equal bottom-up rows stored the other way round.
    s = BmpSpec();
    s.width = 1;
    s.height = 2;
    s.pixels = QByteArray("\x01\x02\x03\x00\x04\x05\x06\x00", 8);
    const Rgba up = planeRgba(loadWith<FileFormatBMP>(bmpFile(s)).plane);
    s.height = -2;
    s.pixels = QByteArray("\x04\x05\x06\x00\x01\x02\x03\x00", 8);
    EXPECT_EQ(planeRgba(loadWith<FileFormatBMP>(bmpFile(s)).plane).px, up.px);
    EXPECT_EQ(up.px, (std::vector<std::uint16_t>{6, 5, 4, 255, 3, 2, 1, 255}));
}

// Bit fields after a 40-byte header: most writers give the red, green and
// blue masks only, the pixels right behind them; ImageMagick's decode is the
// reference. A fourth mask before the pixels is alpha.
TEST(BmpRead, MasksAfterTheCoreHeader)
{
    QTemporaryDir dir;
    auto words = [](std::initializer_list<std::uint32_t> v, int size) {
        QByteArray a;
        for (std::uint32_t w : v)
            size == 2 ? le16(a, w) : le32(a, w);
        return a;
    };
    struct Case {
        const char* name;
        std::uint16_t bits;
        QByteArray masks;
        QByteArray pixels; // 2 x 2, bottom row first
    } cases[] = {
        {"rgb32", 32, words({0xFF0000, 0xFF00, 0xFF}, 4),
         words({0xFF0000, 0x123456, 0xFF, 0x80FFFFFF}, 4)},
        // The first pixel read as a mask would make the green one transparent.
        {"rgb565", 16, words({0xF800, 0x07E0, 0x1F}, 4),
         words({0xF81F, 0x07E0, 0x8410, 0xFFFF}, 2)},
        {"rgb555", 16, words({0x7C00, 0x03E0, 0x1F}, 4),
         words({0x7C1F, 0x03E0, 0x4210, 0x7FFF}, 2)},
        // Bit fields of 24-bit rows are ignored: the rows are plain.
        {"rgb24", 24, words({0xFF, 0xFF00, 0xFF0000}, 4),
         QByteArray("\x01\x02\x03\x04\x05\x06\0\0\x07\x08\x09\x0A\x0B\x0C\0\0", 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BmpSpec s;
        s.width = 2;
        s.height = 2;
        s.bits = c.bits;
        s.compression = 3;
        s.palette = c.masks;
        s.pixels = c.pixels;
        const QByteArray file = bmpFile(s);
        const QString path = dir.filePath(QString(c.name) + ".bmp");
        ASSERT_TRUE(OrvikTest::writeFileBytes(path, file));
        const Loaded l = loadWith<FileFormatBMP>(file);
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        const Rgba magick = magickDecode(path, dir.path());
        ASSERT_FALSE(magick.px.empty());
        EXPECT_EQ(firstDifference(planeRgba(l.plane), magick), "");
    }

    // Four masks before the pixels: the fourth is alpha.
    BmpSpec s;
    s.width = 2;
    s.bits = 32;
    s.compression = 3;
    s.palette = words({0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 4);
    s.pixels = words({0x80102030, 0x00405060}, 4);
    const Loaded l = loadWith<FileFormatBMP>(bmpFile(s));
    ASSERT_TRUE(l.ok);
    EXPECT_EQ(planeRgba(l.plane).px, (std::vector<std::uint16_t>{0x10, 0x20, 0x30, 0x80, 0x40, 0x50, 0x60, 0}));
}

// Headers that lie: refused with a clear message before anything the size
// names is made.
TEST(BmpRead, LyingHeadersAreRefused)
{
    const ImageSizeLimits saved = imageSizeLimits();
    setImageSizeLimits({4096, 4096 * 64});
    struct Case {
        const char* what;
        std::uint32_t headerSize;
        std::int32_t width, height;
        std::uint16_t bits;
        std::uint32_t compression, colorsUsed;
        const char* error;
    } cases[] = {
        {"height INT_MIN", 40, 4, INT_MIN, 24, 0, 0, "Bad File Format"},
        {"height 0", 40, 4, 0, 24, 0, 0, "Bad File Format"},
        {"width 0", 40, 0, 4, 24, 0, 0, "Bad File Format"},
        {"width negative", 40, -4, 4, 24, 0, 0, "Bad File Format"},
        {"header 20", 20, 4, 4, 24, 0, 0, "Bad File Format"},
        {"sides 2^31 - 1", 40, INT_MAX, INT_MAX, 24, 0, 0, "Image is too large!"},
        {"over the pixel limit", 40, 4000, 4000, 1, 0, 0, "Image is too large!"},
        {"embedded JPEG", 40, 1, 1, 24, 4, 0, "Unsupported compression!"},
        {"embedded PNG", 40, 1, 1, 24, 5, 0, "Unsupported compression!"},
        {"alpha bit fields", 40, 1, 1, 32, 6, 0, "Unsupported compression!"},
        {"an unknown compression", 40, 1, 1, 24, 9, 0, "Unsupported compression!"},
        {"RLE8 at 4 bits", 40, 1, 1, 4, 1, 1, "Unsupported compression!"},
        {"RLE8 at 24 bits", 40, 1, 1, 24, 1, 0, "Unsupported compression!"},
        {"RLE4 at 8 bits", 40, 1, 1, 8, 2, 1, "Unsupported compression!"},
        {"OS/2 Huffman coding", 64, 8, 1, 1, 3, 2, "Unsupported compression!"},
        {"colours used past the file", 40, 1, 1, 8, 0, 0xFFFFFFFFu, "Read error!"},
        {"bit count 12", 40, 1, 1, 12, 0, 0, "Unsupported color space!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BmpSpec s;
        s.headerSize = c.headerSize;
        s.width = c.width;
        s.height = c.height;
        s.bits = c.bits;
        s.compression = c.compression;
        s.colorsUsed = c.colorsUsed;
        s.pixels = QByteArray(64, '\0');
        const Loaded l = loadWith<FileFormatBMP>(bmpFile(s));
        EXPECT_FALSE(l.ok);
        EXPECT_EQ(l.error.toStdString(), c.error);
    }
    setImageSizeLimits(saved);

    // Pixel data said to start at 0 or inside the info header: ImageMagick
    // and netpbm refuse such files.
    for (const qint64 offset : {0, 20, 53}) {
        SCOPED_TRACE(offset);
        BmpSpec s;
        s.pixels = QByteArray("\x01\x02\x03\x00", 4);
        s.dataOffset = offset;
        const Loaded l = loadWith<FileFormatBMP>(bmpFile(s));
        EXPECT_FALSE(l.ok);
        EXPECT_EQ(l.error.toStdString(), "Bad File Format");
    }

    // Colours used beyond 2^bits reads only what the bits can index.
    BmpSpec s;
    s.bits = 1;
    s.colorsUsed = 1000;
    s.palette = greyPalette(2);
    s.pixels = QByteArray("\x80\0\0\0", 4);
    const Loaded l = loadWith<FileFormatBMP>(bmpFile(s));
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    EXPECT_EQ(planeRgba(l.plane).px[0], 1);
}

TEST(BmpRead, ShortDataKeepsRowsAndSaysSo)
{
    BmpSpec s;
    s.width = 2;
    s.height = 3;
    s.pixels = QByteArray(8, '\x11') + QByteArray(8, '\x22') + QByteArray(3, '\x33');
    const Loaded l = loadWith<FileFormatBMP>(bmpFile(s));
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    EXPECT_TRUE(metaValue(l, "/TMP/FileHints", "Truncated").toBool());
    const Rgba px = planeRgba(l.plane);
    // File rows go bottom up: the short one is the top row, its second pixel blank.
    EXPECT_EQ(px.px[0], 0x33);
    EXPECT_EQ(px.px[4], 0);
    EXPECT_EQ(px.px[8 * 2], 0x11);
    s.pixels.chop(9); // short before the last row
    const Loaded early = loadWith<FileFormatBMP>(bmpFile(s));
    EXPECT_FALSE(early.ok);
    EXPECT_EQ(early.error.toStdString(), "Read error!");

    // Run lengths alike: codes that stop inside the last row keep what
    // arrived, inside an earlier row they are a read error.
    BmpSpec r;
    r.width = 3;
    r.height = 2;
    r.bits = 8;
    r.compression = 1;
    r.palette = greyPalette(256);
    r.pixels = QByteArray("\x03\x11\x00\x00\x02\x22", 6);
    const Loaded cut = loadWith<FileFormatBMP>(bmpFile(r));
    ASSERT_TRUE(cut.ok) << cut.error.toStdString();
    EXPECT_TRUE(metaValue(cut, "/TMP/FileHints", "Truncated").toBool());
    const Rgba rows = planeRgba(cut.plane);
    EXPECT_EQ(rows.px[0], 0x22);
    EXPECT_EQ(rows.px[4], 0x22);
    EXPECT_EQ(rows.px[8], 0);
    EXPECT_EQ(rows.px[12], 0x11);
    r.pixels.chop(4);
    const Loaded first = loadWith<FileFormatBMP>(bmpFile(r));
    EXPECT_FALSE(first.ok);
    EXPECT_EQ(first.error.toStdString(), "Read error!");
}

TEST(BmpRead, PreviewAndSampledRows)
{
    BmpSpec s;
    s.width = 1;
    s.height = 10;
    s.bits = 8;
    s.palette = greyPalette(256);
    for (int y = 0; y < 10; ++y)
        s.pixels.append(char(y * 10)).append(QByteArray(3, '\0'));
    const QByteArray file = bmpFile(s);
    QImage image;
    const Loaded l = loadWith<FileFormatBMP>(file, true, &image);
    ASSERT_TRUE(l.ok);
    EXPECT_EQ(l.plane.height(), 10);
    EXPECT_FALSE(image.isNull());
    QBuffer buffer;
    buffer.setData(file);
    FileFormatBMP format;
    QImage thumb;
    // Side 2: factor 4 keeps file rows 0, 4 and 8 (bottom up).
    ASSERT_TRUE(format.LoadThumbnail(&buffer, &thumb, 2, nullptr));
    ASSERT_EQ(thumb.height(), 2);

    // Eight rows cut three before the end, at 1/4: rows 0 and 4 are all a
    // reduced read needs, so the missing ones do not matter. (Grey reaches
    // the picture through the colour engine, as in the window.)
    Orvik::DataStorage::registerColorServices();
    s.height = 8;
    s.pixels.clear();
    for (int y = 0; y < 5; ++y)
        s.pixels.append(char(y * 30)).append(QByteArray(3, '\0'));
    QBuffer cut;
    cut.setData(bmpFile(s));
    QImage small;
    ASSERT_TRUE(format.LoadThumbnail(&cut, &small, 2, nullptr)) << format.m_LastError.toStdString();
    ASSERT_EQ(small.height(), 2);
    EXPECT_NEAR(qGray(small.pixel(0, 0)), 120, 12); // top: file row 4, not 3 (90)
    EXPECT_NEAR(qGray(small.pixel(0, 1)), 0, 12);
}

// 8-bit rows through every palette kind: grey tables (identity or not) give
// grey planes, anything else RGB with indices past the table black, at full
// size and every second pixel and row in the same pass.
TEST(BmpRead, EightBitRowsFollowTheirPalette)
{
    auto entries = [](int n, auto colour) {
        QByteArray p;
        for (int i = 0; i < n; ++i) {
            const std::array<int, 3> c = colour(i); // red, green, blue
            p.append(char(c[2])).append(char(c[1])).append(char(c[0])).append('\0');
        }
        return p;
    };
    auto grey = [](int i) { return std::array<int, 3>{i, i, i}; };
    auto inverted = [](int i) { return std::array<int, 3>{255 - i, 255 - i, 255 - i}; };
    auto colours = [](int i) { return std::array<int, 3>{i, (i * 7) & 255, 255 - i}; };
    auto others = [](int i) { return std::array<int, 3>{i ^ 0x55, i, i / 2}; };
    QByteArray oneColoured = greyPalette(256);
    oneColoured[4 * 200] = '\x01'; // entry 200: blue 1
    QByteArray oneRed = greyPalette(256);
    oneRed[4 * 200 + 2] = '\x01'; // entry 200: red 1, blue and green 200
    const struct {
        const char* what;
        QByteArray palette;
        bool grey;
    } cases[] = {
        {"identity grey", greyPalette(256), true},
        {"inverted grey", entries(256, inverted), true},
        {"grey but one entry", oneColoured, false},
        {"grey but one red", oneRed, false},
        {"short grey", entries(7, grey), false},
        {"colours", entries(256, colours), false},
        {"short colours", entries(130, others), false},
    };
    // Width 7 pads each row with one byte; file rows bottom up.
    const int W = 7, H = 3;
    const std::uint8_t indices[H][W] = {
        {0, 1, 6, 7, 128, 129, 255},
        {200, 254, 2, 3, 64, 127, 130},
        {255, 0, 5, 8, 199, 201, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BmpSpec s;
        s.width = W;
        s.height = H;
        s.bits = 8;
        s.colorsUsed = std::uint32_t(c.palette.size() / 4);
        s.palette = c.palette;
        for (const auto& row : indices)
            s.pixels.append(reinterpret_cast<const char*>(row), W).append('\0');
        auto expected = [&](int fileRow, int x) {
            const int i = indices[fileRow][x];
            std::vector<std::uint16_t> px{0, 0, 0, 255};
            if (4 * i < c.palette.size())
                for (int k = 0; k < 3; ++k)
                    px[std::size_t(k)] = std::uint8_t(c.palette[4 * i + 2 - k]);
            return px;
        };
        QBuffer buffer;
        buffer.setData(bmpFile(s));
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        BmpFileStruct bmp(&buffer);
        bmp.readHeaders();
        PixelPlane full, half;
        // Side 2: every second pixel of every second file row.
        bmp.readPlaneWithPreview(full, half, 2, nullptr);
        ASSERT_EQ(half.width(), 4);
        ASSERT_EQ(half.height(), 2);
        for (const PixelPlane* p : {&full, &half}) {
            EXPECT_EQ(p->hasChannel(kChGray), c.grey);
            const int f = p == &full ? 1 : 2;
            const Rgba got = planeRgba(*p);
            for (int y = 0; y < got.height; ++y)
                for (int x = 0; x < got.width; ++x) {
                    SCOPED_TRACE(testing::Message() << "step " << f << " at " << x << "," << y);
                    const std::size_t at = (std::size_t(y) * std::size_t(got.width) + std::size_t(x)) * 4;
                    const std::vector<std::uint16_t> px(got.px.begin() + std::ptrdiff_t(at),
                                                        got.px.begin() + std::ptrdiff_t(at + 4));
                    EXPECT_EQ(px, expected(f * (got.height - 1 - y), f * x));
                }
        }
    }
}

// The registry picks the format by extension and loads one document of one
// layer holding the file's pixels.
TEST(BmpRegistry, LoadsOutsideBmpAndTgaFiles)
{
    registerFileFormatBMP();
    registerFileFormatTGA();
    FileFormatManager manager(false, false, false, true);
    manager.setSilent(true);
    QTemporaryDir dir;
    // netpbm decodes: ImageMagick writes a TGA's rows top first under a
    // bottom-up descriptor and reads them back the same way.
    struct Case {
        const char* name;
        const char* hint;
        const char* decoder;
    } cases[] = {{"m.bmp", "BMP", "bmptopnm"}, {"m.tga", "", "tgatoppm"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(c.name);
        ASSERT_TRUE(runTool("convert", {"-size", "17x9", "gradient:red-blue", path}));
        Orvik::Document::DocumentList list;
        ASSERT_TRUE(manager.loadFile(path, list, nullptr)) << manager.lastError().toStdString();
        ASSERT_EQ(list.snapshots.documents.size(), 1u);
        const auto* doc = list.current();
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->GetSize().width, 17);
        EXPECT_EQ(doc->GetSize().height, 9);
        if (*c.hint)
            EXPECT_EQ(doc->GetMetaData()->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), c.hint);
        const auto& top = static_cast<const Orvik::Document::LayerGroup&>(*doc->Root()).Children();
        ASSERT_EQ(top.size(), 1u);
        // Neither format stores a mask: the layer has none to hide its pixels.
        EXPECT_FALSE(top[0]->GetMask());
        EXPECT_EQ(top[0]->GetBlendChannels().bits() & 0x4000u, 0u);
        const Rgba expected = netpbmDecode(c.decoder, path);
        ASSERT_EQ(expected.width, 17);
        EXPECT_EQ(firstDifference(planeRgba(*top[0]->GetPixels()), expected, false), "");
    }
    setFormatFactory(FormatBMP, nullptr);
    setFormatFactory(FormatTGA, nullptr);
}

// ORVIK_RASTER_HUNT_DIR=dir: every .bmp and .tga there loaded by us and
// written beside it as <name>.ours.pam (RGBA, top row first), or
// <name>.ours.err; hunt_compare.py then holds them against ImageMagick
// and Pillow.
TEST(BmpRegistry, DISABLED_HuntDirectory)
{
    const QString dir = QString::fromLocal8Bit(qgetenv("ORVIK_RASTER_HUNT_DIR"));
    ASSERT_FALSE(dir.isEmpty());
    for (const QFileInfo& f : QDir(dir).entryInfoList({"*.bmp", "*.tga"}, QDir::Files)) {
        const QByteArray bytes = OrvikTest::fileBytes(f.filePath());
        const Loaded l = f.suffix() == "bmp" ? loadWith<FileFormatBMP>(bytes) : loadWith<FileFormatTGA>(bytes);
        if (!l.ok) {
            OrvikTest::assertWriteFile(f.filePath() + ".ours.err", l.error.toUtf8());
            continue;
        }
        const Rgba got = planeRgba(l.plane);
        QByteArray pam = QStringLiteral("P7\nWIDTH %1\nHEIGHT %2\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n")
                             .arg(got.width)
                             .arg(got.height)
                             .toLatin1();
        for (std::uint16_t v : got.px)
            pam.append(char(v));
        OrvikTest::assertWriteFile(f.filePath() + ".ours.pam", pam);
    }
}
