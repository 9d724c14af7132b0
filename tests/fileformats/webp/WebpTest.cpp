// WebP reading and writing against libwebp's own tools (dwebp, webpmux,
// cwebp) and exiftool, and the EXIF/XMP metadata of its chunks.

#include "fileformats/bmp/RasterTestSupport.h"

#include "color/ColorXForm.h"
#include "color/Profile.h"
#include "color/ProfileManager.h"
#include "document/DocumentData.h"
#include "fileformats/BaseBehaviours.h"
#include "fileformats/DocumentList.h"
#include "fileformats/FileFormatManager.h"
#include "fileformats/options/FileSaveOptions.h"
#include "fileformats/webp/FileFormatWebp.h"
#include "fileformats/webp/WebpMetadata.h"

#include <QDateTime>
#include <QtEndian>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <map>

using namespace RasterTest;
using Orvik::Document::MetaData;

namespace {

struct WebpSave {
    int quality = 75;
    bool lossless = false;
    bool profile = true;
    bool exif = true;
    MetaData::ptr_t meta{};
    bool leastEffort = false;
};

QByteArray webpSaveTo(QIODevice* device, const PixelPlane& plane, const WebpSave& s, bool* ok = nullptr,
                      QString* error = nullptr)
{
    FileFormatWebp format;
    const int model = plane.hasChannel(kChGray) ? 1 : 2;
    SaveOptionsRef o = format.CreateSaveOptions(model, kTypeUInt8, plane.size(),
                                                FeatureAlpha | FeatureProfile | FeatureExif, 0,
                                                QStringLiteral("WebpTest"));
    auto* w = dynamic_cast<FileSaveOptionsWebp*>(o.data());
    w->m_Plane = plane;
    w->m_pDevice = device;
    w->m_Quality = s.quality;
    w->m_Lossless = s.lossless;
    w->setUsedProfile(s.profile);
    w->setUsedExif(s.exif);
    w->m_MetaData = s.meta;
    w->m_LeastEffort = s.leastEffort;
    const bool done = format.Save(w, nullptr);
    if (ok)
        *ok = done;
    if (error)
        *error = format.m_LastError;
    auto* buffer = qobject_cast<QBuffer*>(device);
    return done && buffer ? buffer->data() : QByteArray();
}

QByteArray webpSave(const PixelPlane& plane, const WebpSave& s = {})
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    return webpSaveTo(&buffer, plane, s);
}

QString webpTemp(const QTemporaryDir& dir, const char* name, const QByteArray& bytes)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    EXPECT_TRUE(OrvikTest::writeFileBytes(path, bytes));
    return path;
}

Rgba dwebpDecode(const QString& path, const QTemporaryDir& dir)
{
    const QString pam = dir.filePath("dwebp.pam");
    QByteArray out;
    if (!runTool("dwebp", {path, "-pam", "-o", pam}, &out)) {
        ADD_FAILURE() << out.toStdString();
        return {};
    }
    return parseNetpbm(OrvikTest::fileBytes(pam));
}

// A P6 image of a smooth gradient with a few sharp edges.
QByteArray webpPpm(int w, int h)
{
    QByteArray f = QByteArray("P6\n") + QByteArray::number(w) + " " + QByteArray::number(h) + "\n255\n";
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            f.append(char(x * 255 / w)).append(char(y * 255 / h)).append(char((x / 7 + y / 5) % 2 ? 200 : 30));
    return f;
}

MetaData::ptr_t webpMeta(std::initializer_list<std::tuple<const char*, const char*, QVariant>> values)
{
    MetaData::ptr_t meta(new MetaData);
    for (const auto& [section, key, value] : values)
        meta.detach()->SectionForEdit(section).detach()->SetValue(key, value);
    return meta;
}

std::uint32_t webpLe32(const QByteArray& a, int at)
{
    return std::uint32_t(std::uint8_t(a[at])) | std::uint32_t(std::uint8_t(a[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(a[at + 2])) << 16 | std::uint32_t(std::uint8_t(a[at + 3])) << 24;
}
std::uint16_t webpLe16(const QByteArray& a, int at)
{
    return std::uint16_t(std::uint8_t(a[at]) | std::uint8_t(a[at + 1]) << 8);
}

// The (numerator, denominator) pairs of a tag of a written block.
std::vector<std::pair<std::int64_t, std::uint32_t>> webpRationals(const QByteArray& block, std::uint16_t tag)
{
    std::vector<std::pair<std::int64_t, std::uint32_t>> out;
    auto scan = [&](int dir) -> std::uint32_t {
        const int n = webpLe16(block, dir);
        std::uint32_t exifAt = 0;
        for (int i = 0; i < n; ++i) {
            const int e = dir + 2 + 12 * i;
            if (webpLe16(block, e) == 34665)
                exifAt = webpLe32(block, e + 8);
            if (webpLe16(block, e) != tag)
                continue;
            const bool isSigned = webpLe16(block, e + 2) == 10;
            const std::uint32_t count = webpLe32(block, e + 4), at = webpLe32(block, e + 8);
            for (std::uint32_t k = 0; k < count; ++k) {
                const std::uint32_t num = webpLe32(block, int(at + 8 * k));
                out.emplace_back(isSigned ? std::int64_t(std::int32_t(num)) : std::int64_t(num),
                                 webpLe32(block, int(at + 8 * k + 4)));
            }
        }
        return exifAt;
    };
    if (const std::uint32_t exifAt = scan(8))
        scan(int(exifAt));
    return out;
}

// A big-endian EXIF block: IFD0 with the given raw entries, optional EXIF IFD.
struct ExifEntryBytes {
    std::uint16_t tag, type;
    std::uint32_t count, value;
};
QByteArray webpExifMM(const std::vector<ExifEntryBytes>& entries, std::uint32_t firstOffset = 8)
{
    QByteArray b("MM");
    auto be16 = [&](std::uint32_t v) { b.append(char(v >> 8)).append(char(v)); };
    auto be32 = [&](std::uint32_t v) { be16(v >> 16); be16(v & 0xFFFF); };
    be16(42);
    be32(firstOffset);
    while (std::uint32_t(b.size()) < firstOffset)
        b.append('\0');
    be16(std::uint32_t(entries.size()));
    for (const ExifEntryBytes& e : entries) {
        be16(e.tag);
        be16(e.type);
        be32(e.count);
        be32(e.value);
    }
    be32(0);
    return b;
}

QVariant nodeValue(const ContainerNode& root, const char* path, const char* name)
{
    const ContainerNode::ptr_t c = root.findPath(path);
    const DataNode::ptr_t d = c ? c->getData(QByteArray(name)) : nullptr;
    return d ? d->valueAt(0) : QVariant();
}

} // namespace

// An outside lossy file without alpha: dwebp's pixels, opaque, 3 samples,
// the default profile with the missing-profile hint.
TEST(WebpRead, LossyFileMatchesDwebp)
{
    QTemporaryDir dir;
    const QString ppm = webpTemp(dir, "in.ppm", webpPpm(37, 23));
    const QString path = dir.filePath("lossy.webp");
    ASSERT_TRUE(runTool("cwebp", {"-quiet", "-q", "70", ppm, "-o", path}));
    const QByteArray file = OrvikTest::fileBytes(path);
    const Loaded l = loadWith<FileFormatWebp>(file);
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    const Rgba ours = planeRgba(l.plane);
    EXPECT_EQ(firstDifference(ours, dwebpDecode(path, dir)), "");
    for (std::size_t i = 3; i < ours.px.size(); i += 4)
        ASSERT_EQ(ours.px[i], 255);
    EXPECT_TRUE(l.profile);
    EXPECT_EQ(metaValue(l, "/TMP/FileHints", "MissingProfile").toBool(), true);
    EXPECT_EQ(metaValue(l, "/STD", "Width").toInt(), 37);

    FileFormatWebp format;
    QBuffer buffer;
    buffer.setData(file);
    ImageInfo info;
    ASSERT_TRUE(format.GetImageInfo(&buffer, &info, nullptr));
    EXPECT_EQ(info.width, 37u);
    EXPECT_EQ(info.height, 23);
    EXPECT_EQ(info.channelCount, 3u);
    EXPECT_EQ(info.colorModel, 2u);
    EXPECT_EQ(format.GetThumbnailSizes(&buffer), QList<QSize>{QSize(37, 23)});
    QImage thumb;
    ASSERT_TRUE(format.LoadThumbnail(&buffer, &thumb, 10, nullptr));
    EXPECT_EQ(thumb.width(), 10);
}

// exiftool writes an infinite resolution as a zero denominator: that value
// stays out of the standard section (the document would take it), its
// finite partner and the EXIF copy stay.
TEST(WebpRead, ZeroDenominatorResolutionStaysOutOfTheStandardSection)
{
    QTemporaryDir dir;
    const QString ppm = webpTemp(dir, "in.ppm", webpPpm(9, 7));
    const QString path = dir.filePath("res.webp");
    ASSERT_TRUE(runTool("cwebp", {"-quiet", ppm, "-o", path}));
    ASSERT_TRUE(runTool("exiftool", {"-q", "-overwrite_original", "-EXIF:XResolution=inf",
                                     "-EXIF:YResolution=300", "-EXIF:ResolutionUnit=inches", path}));
    QByteArray told;
    ASSERT_TRUE(runTool("exiftool", {"-n", "-s3", "-EXIF:XResolution", "-EXIF:YResolution", path}, &told));
    ASSERT_EQ(told.trimmed().split('\n'), (QList<QByteArray>{"inf", "300"}));
    const Loaded l = loadWith<FileFormatWebp>(OrvikTest::fileBytes(path));
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    EXPECT_FALSE(metaValue(l, "/STD", "XResolution").isValid())
        << metaValue(l, "/STD", "XResolution").toString().toStdString();
    EXPECT_EQ(metaValue(l, "/STD", "YResolution").toDouble(), 300.0);
    EXPECT_TRUE(std::isinf(metaValue(l, "/EXIF", "XResolution").toDouble()));
}

// An Exif resolution without an absolute unit gives the document no
// resolution (the default stands); inches and centimetres give theirs.
TEST(WebpRead, UnitlessExifResolutionLeavesTheDefault)
{
    QTemporaryDir dir;
    const QString ppm = webpTemp(dir, "in.ppm", webpPpm(9, 7));
    struct Case {
        const char* unit;
        const char* x;
        double ex;
    };
    const Case cases[] = {{"none", "1", 72.0}, {"inches", "300", 300.0}, {"cm", "100", 254.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        const QString path = dir.filePath(QString("res-%1.webp").arg(c.unit));
        ASSERT_TRUE(runTool("cwebp", {"-quiet", ppm, "-o", path}));
        ASSERT_TRUE(runTool("exiftool", {"-q", "-overwrite_original", QString("-ResolutionUnit=") + c.unit,
                                         QString("-XResolution=") + c.x, QString("-YResolution=") + c.x, path}));
        const Loaded l = loadWith<FileFormatWebp>(OrvikTest::fileBytes(path));
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        Orvik::Document::DocumentData doc;
        doc.SetMetaData(l.meta);
        EXPECT_DOUBLE_EQ(doc.GetResolution().x, c.ex);
        EXPECT_DOUBLE_EQ(doc.GetResolution().y, c.ex);
    }
}

// cwebp's lossy files with alpha (each alpha filter and method, quantised
// alpha, exact colours under transparent pixels), lossless ones, a VP8X file
// without the alpha flag, a pixel wide or high, load as dwebp decodes them.
TEST(WebpRead, CwebpVariantsMatchDwebp)
{
    QTemporaryDir dir;
    const QString src = dir.filePath("src.png"), path = dir.filePath("v.webp");
    const QStringList variants[] = {
        {"-q", "80"},
        {"-q", "80", "-alpha_filter", "best", "-alpha_method", "1"},
        {"-q", "80", "-alpha_filter", "fast", "-alpha_q", "50"},
        {"-q", "80", "-alpha_method", "0", "-exact"},
        {"-lossless"},
        {"-lossless", "-exact"},
        {"-q", "80", "-noalpha", "-sharp_yuv"},
    };
    for (const char* size : {"1x1", "1x17", "17x1", "37x23"}) {
        ASSERT_TRUE(runTool("convert", {"-seed", "3", "-size", size, "plasma:", "-alpha", "set", "-channel", "A", "-fx",
                                        "(i+j)/(w+h)", "+channel", src}));
        for (const QStringList& args : variants) {
            SCOPED_TRACE(args.join(' ').toStdString() + " " + size);
            ASSERT_TRUE(runTool("cwebp", QStringList{"-quiet"} + args + QStringList{src, "-o", path}));
            QStringList files{path};
            if (args.contains("-noalpha")) {
                // An Exif chunk makes the container VP8X, its alpha flag clear.
                const QString exif = webpTemp(dir, "exif.bin", QByteArray("MM\0*\0\0\0\x08\0\0\0\0\0\0", 14));
                files << dir.filePath("vp8x.webp");
                ASSERT_TRUE(runTool("webpmux", {"-set", "exif", exif, path, "-o", files.last()}));
            }
            for (const QString& f : files) {
                const Loaded l = loadWith<FileFormatWebp>(OrvikTest::fileBytes(f));
                ASSERT_TRUE(l.ok) << l.error.toStdString();
                EXPECT_EQ(firstDifference(planeRgba(l.plane), dwebpDecode(f, dir)), "") << f.toStdString();
                // The channel count told before loading follows the file's alpha as ImageMagick sees it.
                QByteArray told;
                ASSERT_TRUE(runTool("identify", {"-format", "%A", f}, &told));
                FileFormatWebp format;
                QBuffer buffer;
                buffer.setData(OrvikTest::fileBytes(f));
                ImageInfo info;
                ASSERT_TRUE(format.GetImageInfo(&buffer, &info, nullptr));
                EXPECT_EQ(info.channelCount, told.trimmed() == "True" ? 4u : 3u) << told.constData();
            }
        }
    }
}

// exiftool, adding metadata to a simple lossless file with alpha, writes an
// extended header without the alpha flag; the mux refuses it, decoders and
// ImageMagick read it with its alpha.
TEST(WebpRead, MetadataAddedToLosslessAlphaKeepsTheFileReadable)
{
    QTemporaryDir dir;
    const QString src = dir.filePath("src.pam"), path = dir.filePath("x.webp");
    QByteArray pam("P7\nWIDTH 7\nHEIGHT 5\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n");
    for (int i = 0; i < 7 * 5 * 4; ++i)
        pam.append(char(i * 37 % 251));
    ASSERT_TRUE(OrvikTest::writeFileBytes(src, pam));
    ASSERT_TRUE(runTool("cwebp", {"-quiet", "-lossless", src, "-o", path}));
    ASSERT_TRUE(runTool("exiftool", {"-q", "-overwrite_original", "-XMP-dc:Title=t", "-Artist=a", path}));
    const QByteArray file = OrvikTest::fileBytes(path);
    ASSERT_EQ(file.mid(12, 4), "VP8X");
    ASSERT_EQ(file[20] & 0x10, 0) << "the header now says alpha";
    const Loaded l = loadWith<FileFormatWebp>(file);
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    EXPECT_EQ(firstDifference(planeRgba(l.plane), dwebpDecode(path, dir)), "");
    EXPECT_EQ(metaValue(l, "/STD", "Author").toString(), "a");
    FileFormatWebp format;
    QBuffer buffer;
    buffer.setData(file);
    ImageInfo info;
    ASSERT_TRUE(format.GetImageInfo(&buffer, &info, nullptr));
    EXPECT_EQ(info.channelCount, 4u);
    EXPECT_EQ(info.width, 7u);
    MetaData::ptr_t meta(new MetaData);
    buffer.setData(file);
    ASSERT_TRUE(format.LoadMetaInfo(&buffer, &meta));
    EXPECT_TRUE(meta->HasSection("/XMP"));
}

// Our lossless file with alpha goes through dwebp unchanged; a webpmux
// animation loads its first frame only.
TEST(WebpRead, LosslessRoundTripAndFirstFrameOfAnimation)
{
    QTemporaryDir dir;
    const PixelPlane plane = patternPlane(ChannelSet(0x201Cu), kTypeUInt8, {29, 17});
    // Quality is ignored when lossless: the pixels survive exactly.
    const QByteArray file = webpSave(plane, WebpSave{5, true});
    ASSERT_FALSE(file.isEmpty());
    const QString path = webpTemp(dir, "ours.webp", file);
    EXPECT_EQ(firstDifference(dwebpDecode(path, dir), planeRgba(plane)), "");
    const Loaded back = loadWith<FileFormatWebp>(file);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(firstDifference(planeRgba(back.plane), planeRgba(plane)), "");
    // The least effort loses nothing either, colours under transparency included.
    const QString quick = webpTemp(dir, "quick.webp", webpSave(plane, WebpSave{75, true, true, true, {}, true}));
    EXPECT_EQ(firstDifference(dwebpDecode(quick, dir), planeRgba(plane)), "");

    const PixelPlane second = patternPlane(ChannelSet(0x201Cu), kTypeUInt8, {29, 17});
    PixelPlane other(ChannelSet(0x201Cu), kTypeUInt8, {29, 17});
    const std::uint8_t red[] = {255};
    other.getWritableChannel(kChRed)->fillRect(other.rect(), red);
    other.getWritableChannel(kChAlpha)->fillRectMax(other.rect());
    const QString path2 = webpTemp(dir, "second.webp", webpSave(other, WebpSave{5, true}));
    const QString anim = dir.filePath("anim.webp");
    QByteArray out;
    ASSERT_TRUE(runTool("webpmux", {"-frame", path, "+100", "-frame", path2, "+100", "-loop", "0", "-o", anim}, &out))
        << out.toStdString();
    const Loaded a = loadWith<FileFormatWebp>(OrvikTest::fileBytes(anim));
    ASSERT_TRUE(a.ok) << a.error.toStdString();
    EXPECT_EQ(firstDifference(planeRgba(a.plane), planeRgba(second)), "");
}

// An animation's first frame lands on the canvas at its offset, the rest
// of the canvas transparent, as vips composes it.
TEST(WebpRead, FirstFrameSitsOnTheCanvas)
{
    QTemporaryDir dir;
    // An opaque first frame: the canvas it leaves uncovered is still transparent.
    const PixelPlane small = patternPlane(ChannelSet(0x1Cu), kTypeUInt8, {9, 5});
    const PixelPlane large = patternPlane(ChannelSet(0x201Cu), kTypeUInt8, {24, 17});
    const QString first = webpTemp(dir, "small.webp", webpSave(small, WebpSave{5, true}));
    const QString second = webpTemp(dir, "large.webp", webpSave(large, WebpSave{5, true}));
    const QString tall = webpTemp(dir, "tall.webp",
                                  webpSave(patternPlane(ChannelSet(0x1Cu), kTypeUInt8, {9, 17}), WebpSave{5, true}));
    struct Case {
        const char* name;
        const char* placement; // webpmux's +duration+x+y+dispose then blend
        const QString& frame;
    } cases[] = {
        {"offset", "+100+6+4+0-b", first},
        {"blended", "+100+14+12+1+b", first},
        {"corner", "+100+0+0+0-b", first},
        {"full height", "+100+0+0+0-b", tall},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString anim = dir.filePath(QString(c.name) + ".webp");
        QByteArray out;
        ASSERT_TRUE(runTool("webpmux", {"-frame", c.frame, c.placement, "-frame", second, "+100", "-loop", "0", "-o",
                                        anim},
                            &out))
            << out.toStdString();
        const QString png = dir.filePath(QString(c.name) + ".png");
        ASSERT_TRUE(runTool("vips", {"copy", anim, png}, &out)) << out.toStdString();
        const Rgba expected = magickDecode(png, dir.path());
        ASSERT_EQ(expected.width, 24);
        const Loaded l = loadWith<FileFormatWebp>(OrvikTest::fileBytes(anim));
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        EXPECT_EQ(firstDifference(planeRgba(l.plane), expected), "");

        FileFormatWebp format;
        QBuffer buffer;
        buffer.setData(OrvikTest::fileBytes(anim));
        ImageInfo info;
        ASSERT_TRUE(format.GetImageInfo(&buffer, &info, nullptr));
        EXPECT_EQ(info.width, 24u);
        EXPECT_EQ(info.height, 17);
        EXPECT_EQ(info.channelCount, 4u);
    }
}

// Bytes after the RIFF chunk are no part of the file: ImageMagick writes a
// still copy after each animation, and a still may be followed by another
// file. The first picture loads as ImageMagick decodes it.
TEST(WebpRead, DataAfterTheRiffChunkIsIgnored)
{
    QTemporaryDir dir;
    const QString red = dir.filePath("red.png"), blue = dir.filePath("blue.png");
    ASSERT_TRUE(runTool("convert", {"-seed", "5", "-size", "23x11", "plasma:red-yellow", red}));
    ASSERT_TRUE(runTool("convert", {"-seed", "6", "-size", "23x11", "plasma:blue-cyan", blue}));
    const QString anim = dir.filePath("anim.webp");
    ASSERT_TRUE(runTool("convert", {red, blue, "-define", "webp:lossless=true", "-loop", "0", anim}));
    const QString still = dir.filePath("still.webp"), other = dir.filePath("other.webp");
    ASSERT_TRUE(runTool("convert", {red, "-define", "webp:lossless=true", still}));
    ASSERT_TRUE(runTool("convert", {blue, "-define", "webp:lossless=true", other}));
    const QString joined = dir.filePath("joined.webp");
    ASSERT_TRUE(OrvikTest::writeFileBytes(joined, OrvikTest::fileBytes(still) + OrvikTest::fileBytes(other)));
    for (const QString& path : {anim, joined}) {
        SCOPED_TRACE(path.toStdString());
        const QByteArray bytes = OrvikTest::fileBytes(path);
        ASSERT_GT(bytes.size(), int(webpLe32(bytes, 4)) + 8);
        const Rgba expected = magickDecode(path + "[0]", dir.path());
        ASSERT_EQ(expected.width, 23);
        const Loaded l = loadWith<FileFormatWebp>(bytes);
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        EXPECT_EQ(firstDifference(planeRgba(l.plane), expected), "");
    }
    // A simple file whose RIFF size claims more than it holds is mended
    // without touching its bitstream.
    QByteArray longer = OrvikTest::fileBytes(still);
    qToLittleEndian<std::uint32_t>(webpLe32(longer, 4) + 2, longer.data() + 4);
    const Loaded l = loadWith<FileFormatWebp>(longer);
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    EXPECT_EQ(firstDifference(planeRgba(l.plane), magickDecode(still, dir.path())), "");
}

// Bad signatures, cut files and garbage answer false with a message, never crash.
TEST(WebpRead, BrokenFilesAreRefused)
{
    const QByteArray good = webpSave(patternPlane(ChannelSet(0x201Cu), kTypeUInt8, {16, 16}));
    ASSERT_FALSE(good.isEmpty());
    QByteArray noWebp = good;
    noWebp.replace(8, 4, "WAVE");
    const Loaded l = loadWith<FileFormatWebp>(noWebp);
    EXPECT_FALSE(l.ok);
    EXPECT_EQ(l.error, "Bad File Format");
    {
        // A RIFF file of another kind is not ours, by its signature alone.
        FileFormatWebp format;
        QBuffer wave;
        wave.setData(noWebp);
        EXPECT_FALSE(format.CheckFile(&wave));
        EXPECT_EQ(format.m_LastError, "Bad File Format");
    }
    {
        // Sides past the readers' limits (as the fuzz targets lower them)
        // are refused before decoding.
        const QByteArray wide = webpSave(PixelPlane(ChannelSet(0x201Cu), kTypeUInt8, {5000, 10}));
        ASSERT_FALSE(wide.isEmpty());
        const ImageSizeLimits saved = imageSizeLimits();
        setImageSizeLimits({4096, std::uint64_t(1) << 22});
        const Loaded big = loadWith<FileFormatWebp>(wide);
        setImageSizeLimits(saved);
        EXPECT_FALSE(big.ok);
        EXPECT_EQ(big.error, "Image is too large!");
        EXPECT_TRUE(loadWith<FileFormatWebp>(wide).ok);
    }
    // Two bytes short: the last one alone may be the pad of an odd chunk,
    // which readers do without.
    for (int cut : {12, 20, 40, good.size() / 2, good.size() - 2}) {
        SCOPED_TRACE(cut);
        EXPECT_FALSE(loadWith<FileFormatWebp>(good.left(cut)).ok);
    }
    QByteArray corrupt = good;
    for (int i = 40; i < corrupt.size(); i += 3)
        corrupt[i] = char(corrupt[i] ^ 0x5A);
    loadWith<FileFormatWebp>(corrupt); // must only not crash
    // A header claiming a canvas far beyond what fits.
    QByteArray huge = good;
    FileFormatWebp format;
    QBuffer b;
    b.setData(huge.left(30));
    ImageInfo info;
    EXPECT_FALSE(format.GetImageInfo(&b, &info, nullptr));
}

// Grey planes become RGB without a profile chunk; RGB keeps its profile;
// EXIF and XMP reach webpmux and exiftool.
TEST(WebpWrite, ChunksSeenByWebpmuxAndExiftool)
{
    Orvik::DataStorage::registerColorServices(); // as the window's main does
    QTemporaryDir dir;
    PixelPlane grey = patternPlane(ChannelSet(0x2u), kTypeUInt8, {20, 10});
    auto* manager = Orvik::DataStorage::cManagerCMM_Profile::instance();
    grey.setProfile(Orvik::CMM::toProfileRef(manager->getProfile(manager->workingProfileName(1))));
    const QString greyPath = webpTemp(dir, "grey.webp", webpSave(grey));
    QByteArray info;
    ASSERT_TRUE(runTool("webpmux", {"-info", greyPath}, &info));
    EXPECT_FALSE(info.contains("ICC profile")) << info.toStdString();
    EXPECT_TRUE(info.contains("EXIF")) << info.toStdString();
    // A grey profile is no sRGB.
    QByteArray greySpace;
    ASSERT_TRUE(runTool("exiftool", {"-s", "-ColorSpace", greyPath}, &greySpace));
    EXPECT_TRUE(greySpace.contains("ColorSpace                      : Uncalibrated")) << greySpace.toStdString();
    const Rgba g = dwebpDecode(greyPath, dir);
    ASSERT_EQ(g.width, 20);
    const Rgba source = planeRgba(grey);
    for (std::size_t i = 0; i < g.px.size(); i += 4) {
        ASSERT_NEAR(g.px[i], g.px[i + 1], 3) << i / 4;
        ASSERT_NEAR(g.px[i], g.px[i + 2], 3) << i / 4;
        // Lossy coding and the grey-to-sRGB curve move a sample a little, never far.
        ASSERT_NEAR(g.px[i], source.px[i], 24) << i / 4;
        ASSERT_EQ(g.px[i + 3], 255) << i / 4;
    }

    PixelPlane rgb = patternPlane(ChannelSet(0x1Cu), kTypeUInt8, {20, 10}); // no alpha: written opaque
    rgb.setProfile(Orvik::CMM::toProfileRef(manager->getProfile(manager->workingProfileName(2))));
    const QString xmp = QStringLiteral(
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
        "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
        "<dc:creator><rdf:Seq><rdf:li>Xmp Čech</rdf:li></rdf:Seq></dc:creator>"
        "</rdf:Description></rdf:RDF></x:xmpmeta>");
    const MetaData::ptr_t meta = webpMeta({{"/STD", "Author", QStringLiteral("Exif Person")},
                                           {"/STD", "Make", QStringLiteral("Maker")},
                                           {"/STD", "XResolution", 300.0},
                                           {"/XMP", "XMLPacket", xmp}});
    const QString path = webpTemp(dir, "rgb.webp", webpSave(rgb, WebpSave{75, false, true, true, meta}));
    ASSERT_TRUE(runTool("webpmux", {"-info", path}, &info));
    EXPECT_TRUE(info.contains("ICC profile")) << info.toStdString();
    EXPECT_TRUE(info.contains("XMP")) << info.toStdString();
    for (const char* what : {"icc", "exif", "xmp"}) {
        const QString out = dir.filePath(QString::fromLatin1(what));
        EXPECT_TRUE(runTool("webpmux", {"-get", what, path, "-o", out})) << what;
        EXPECT_FALSE(OrvikTest::fileBytes(out).isEmpty()) << what;
    }
    const Rgba opaque = dwebpDecode(path, dir);
    ASSERT_EQ(opaque.width, 20);
    EXPECT_EQ(opaque.px[3], 255);
    QByteArray tags;
    ASSERT_TRUE(runTool("exiftool", {"-s", "-Artist", "-Make", "-XResolution", "-XMP:Creator", "-ColorSpace", path},
                        &tags));
    // The working profile is sRGB: the directory says so.
    EXPECT_TRUE(tags.contains("ColorSpace                      : sRGB")) << tags.toStdString();
    EXPECT_TRUE(tags.contains("Artist                          : Exif Person")) << tags.toStdString();
    EXPECT_TRUE(tags.contains("Maker")) << tags.toStdString();
    EXPECT_TRUE(tags.contains("XResolution                     : 300")) << tags.toStdString();
    EXPECT_TRUE(tags.contains("Xmp Čech")) << tags.toStdString();

    // Back in: the EXIF Author beats the XMP creator, the profile is found.
    const Loaded l = loadWith<FileFormatWebp>(OrvikTest::fileBytes(path));
    ASSERT_TRUE(l.ok);
    EXPECT_EQ(metaValue(l, "/STD", "Author").toString(), "Exif Person");
    EXPECT_EQ(metaValue(l, "/EXIF", "Make").toString(), "Maker");
    EXPECT_FALSE(metaValue(l, "/TMP/FileHints", "MissingProfile").toBool());
    EXPECT_TRUE(metaValue(l, "/XMP", "XMLPacket").toString().startsWith("<x:xmpmeta"));
    EXPECT_TRUE(metaValue(l, "/XMP", "XMLPacket").toString().endsWith("</x:xmpmeta>"));
}

// Grey, CMYK and Lab documents, with and without a profile or alpha, reach
// dwebp in their sRGB colours (known values of the standard conversions).
// exiftool's EXIF chunk (its first directory at 16, not 8) is read, and
// ISO and Flash, which the reader keeps in their parts, are written again:
// exiftool reads the same values from our file as from its own.
TEST(WebpWrite, IsoAndFlashSurviveReadAndSave)
{
    const struct {
        const char* iso;
        int flash;
    } cases[] = {{"100", 0x00}, {"400", 0x19}, {"3200", 0x5F}, {"800", 0x20}};
    QTemporaryDir dir;
    const PixelPlane plane = patternPlane(ChannelSet(0x1Cu), kTypeUInt8, {12, 8});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.iso);
        const QString in = webpTemp(dir, "in.webp", webpSave(plane, WebpSave{75, false, false, false, {}}));
        ASSERT_TRUE(runTool("exiftool", {"-q", "-overwrite_original", QStringLiteral("-EXIF:ISO=%1").arg(c.iso),
                                         QStringLiteral("-EXIF:Flash#=%1").arg(c.flash), in}));
        QByteArray wanted;
        ASSERT_TRUE(runTool("exiftool", {"-n", "-s3", "-EXIF:ISO", "-EXIF:Flash", in}, &wanted));
        ASSERT_EQ(wanted, QByteArray(c.iso) + "\n" + QByteArray::number(c.flash) + "\n");
        const Loaded l = loadWith<FileFormatWebp>(OrvikTest::fileBytes(in));
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        const QString out = webpTemp(dir, "out.webp", webpSave(l.plane, WebpSave{75, false, false, true, l.meta}));
        QByteArray got;
        ASSERT_TRUE(runTool("exiftool", {"-n", "-s3", "-EXIF:ISO", "-EXIF:Flash", out}, &got));
        EXPECT_EQ(got, wanted);
    }
}

TEST(WebpWrite, OtherColourModelsAreConvertedToRgb)
{
    Orvik::DataStorage::registerColorServices();
    QTemporaryDir dir;
    auto* manager = Orvik::DataStorage::cManagerCMM_Profile::instance();
    struct Case {
        const char* name;
        std::uint32_t channels;
        std::vector<std::uint8_t> samples; // per colour channel, lowest id first
        bool profile;
        int alpha; // -1 none
        std::array<int, 3> rgb;
        int tolerance;
    } cases[] = {
        {"grey", 0x2u, {128}, false, -1, {128, 128, 128}, 4},
        {"grey profile alpha", 0x2002u, {200}, true, 77, {200, 200, 200}, 4},
        {"cmyk no ink", 0x1E0u, {0, 0, 0, 0}, false, -1, {255, 255, 255}, 8},
        {"cmyk full black", 0x21E0u, {0, 0, 0, 255}, true, 255, {35, 31, 32}, 40},
        {"lab mid grey", 0xE00u, {128, 128, 128}, false, -1, {119, 119, 119}, 6},
        {"lab red", 0x2E00u, {136, 208, 195}, false, 140, {255, 0, 0}, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelPlane plane(ChannelSet(c.channels), kTypeUInt8, {6, 4});
        std::size_t k = 0;
        for (int id : plane.getChannels(ChannelSet(0x1FFEu))) {
            const std::uint8_t v[] = {c.samples[k++]};
            plane.getWritableChannel(id)->fillRect(plane.rect(), v);
        }
        if (c.alpha >= 0) {
            const std::uint8_t a[] = {std::uint8_t(c.alpha)};
            plane.getWritableChannel(kChAlpha)->fillRect(plane.rect(), a);
        }
        const int model = c.channels & 0x2u ? 1 : c.channels & 0x1E0u ? 3 : 4;
        if (c.profile)
            plane.setProfile(Orvik::CMM::toProfileRef(manager->getProfile(manager->workingProfileName(model))));
        const QString path = webpTemp(dir, "model.webp", webpSave(plane, WebpSave{100, true, true, true, {}}));
        const Rgba d = dwebpDecode(path, dir);
        ASSERT_EQ(d.width, 6);
        for (std::size_t i = 0; i < d.px.size(); i += 4) {
            for (int ch = 0; ch < 3; ++ch)
                ASSERT_NEAR(d.px[i + std::size_t(ch)], c.rgb[std::size_t(ch)], c.tolerance) << i / 4 << " " << ch;
            ASSERT_EQ(d.px[i + 3], c.alpha >= 0 ? c.alpha : 255) << i / 4;
        }
    }
}

// Lossless keeps every sample, the colour under transparent pixels too; a
// lossy save at a higher quality spends more bytes.
TEST(WebpWrite, LosslessKeepsEverySampleAndQualityBuysBytes)
{
    QTemporaryDir dir;
    PixelPlane plane = patternPlane(ChannelSet(0x201Cu), kTypeUInt8, {16, 12});
    const std::uint8_t clear[] = {0};
    plane.getWritableChannel(kChAlpha)->fillRect(Orvik::IRect{0, 0, 8, 12}, clear);
    const QString path = webpTemp(dir, "lossless.webp", webpSave(plane, WebpSave{75, true, false, false, {}}));
    const Rgba decoded = dwebpDecode(path, dir);
    ASSERT_EQ(decoded.width, 16);
    EXPECT_EQ(firstDifference(decoded, planeRgba(plane)), "");

    const PixelPlane rgb = patternPlane(ChannelSet(0x1Cu), kTypeUInt8, {64, 48});
    const int fine = webpSave(rgb, WebpSave{95, false, false, false, {}}).size();
    const int coarse = webpSave(rgb, WebpSave{40, false, false, false, {}}).size();
    EXPECT_GT(fine, coarse);
}

// A device that takes nothing, or only part, makes Save fail; sides past
// libwebp's limit fail with a message; a failed encode leaves one too.
TEST(WebpWrite, FailuresAreReported)
{
    const PixelPlane plane = patternPlane(ChannelSet(0x201Cu), kTypeUInt8, {8, 8});
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    bool ok = true;
    QString error;
    webpSaveTo(&readOnly, plane, {}, &ok, &error);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.isEmpty());
    struct HalfBuffer : QBuffer {
        qint64 writeData(const char* data, qint64 n) override { return QBuffer::writeData(data, n / 2); }
    } half;
    half.open(QIODevice::WriteOnly);
    webpSaveTo(&half, plane, {}, &ok, &error);
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, "Write error!");

    FileFormatWebp format;
    EXPECT_EQ(format.GetMaxDimension(), 16383u);
    const PixelPlane wide(ChannelSet(0x201Cu), kTypeUInt8, {16384, 1});
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    webpSaveTo(&buffer, wide, {}, &ok, &error);
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, "Image is too large!");
    // The largest side libwebp takes is still saved.
    const PixelPlane widest(ChannelSet(0x201Cu), kTypeUInt8, {16383, 1});
    QBuffer fits;
    fits.open(QIODevice::WriteOnly);
    webpSaveTo(&fits, widest, {}, &ok, &error);
    EXPECT_TRUE(ok) << error.toStdString();
}

TEST(WebpMetadata, Rationals)
{
    struct Case {
        double value;
        std::int64_t num, den;
    } cases[] = {{0.5, 1, 2}, {0.14159265, 16, 113}, {0.00001, 0, 1}, {1.0 / 3, 1, 3}, {0.25, 1, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        std::int64_t n = -1, d = -1;
        Orvik::rationalApproximation(c.value, 10000, &n, &d);
        EXPECT_EQ(n, c.num);
        EXPECT_EQ(d, c.den);
    }
    for (double bad : {std::nan(""), double(INFINITY), -double(INFINITY), 1e-300, 5e-324}) {
        std::int64_t n = -1, d = -1;
        Orvik::rationalApproximation(bad, 10000, &n, &d); // ends, whatever comes out
        EXPECT_GE(d, 0);
    }

    const MetaData::ptr_t meta = webpMeta({{"/STD", "XResolution", 0.5},
                                           {"/STD", "YResolution", QStringLiteral("3.14159265 2.25 72")},
                                           {"/EXIF", "ExposureTime", -0.75},
                                           {"/EXIF", "ExposureBiasValue", -0.75},
                                           {"/EXIF", "FNumber", std::nan("")},
                                           {"/EXIF", "BrightnessValue", QStringLiteral("3e9 -3e9")},
                                           {"/EXIF", "MaxApertureValue", 5e9}});
    QByteArray block;
    QString errors;
    Orvik::Document::FileFormat::writeExifBlock(meta.data(), &block, &errors, ExifFromStd);
    using Pairs = std::vector<std::pair<std::int64_t, std::uint32_t>>;
    EXPECT_EQ(webpRationals(block, 282), (Pairs{{1, 2}}));
    EXPECT_EQ(webpRationals(block, 283), (Pairs{{355, 113}, {9, 4}, {72, 1}}));
    EXPECT_EQ(webpRationals(block, 33434), (Pairs{{3, 4}}));
    EXPECT_EQ(webpRationals(block, 37380), (Pairs{{-3, 4}}));
    EXPECT_TRUE(webpRationals(block, 33437).empty());
    // Past their range they saturate, signed ones at 2^31 - 1.
    EXPECT_EQ(webpRationals(block, 37379), (Pairs{{2147483647, 1}, {-2147483647, 1}}));
    EXPECT_EQ(webpRationals(block, 37381), (Pairs{{4294967295, 1}}));
    EXPECT_EQ(errors, "Error tag data.\n");
}

// The three date tags go down as 20-byte ASCII in the standard's form, an
// ISO text (as XMP gives dates) too; other texts stay as they are.
TEST(WebpMetadata, DateTagsWrittenAsExifDateText)
{
    const QDateTime when(QDate(2024, 5, 6), QTime(7, 8, 9));
    const MetaData::ptr_t meta = webpMeta({{"/STD", "DateTime", QStringLiteral("2023-01-02T03:04:05+01:00")},
                                           {"/EXIF", "DateTimeOriginal", when},
                                           {"/EXIF", "DateTimeDigitized", QStringLiteral("2022-12-31T23:59:58Z")},
                                           {"/STD", "Software", QStringLiteral("2021-01-01T00:00:00")}});
    QByteArray block;
    writeExifBlock(meta.data(), &block, nullptr, ExifFromStd);
    // Each entry's field type and value bytes, from the first and EXIF directories.
    std::map<std::uint16_t, std::pair<std::uint16_t, QByteArray>> entries;
    std::uint32_t exifAt = 0;
    for (const std::uint32_t dir : {8u, 0u}) {
        const int at = int(dir ? dir : exifAt);
        ASSERT_GT(at, 0);
        for (int i = 0, n = webpLe16(block, at); i < n; ++i) {
            const int e = at + 2 + 12 * i;
            const std::uint16_t tag = webpLe16(block, e), type = webpLe16(block, e + 2);
            const std::uint32_t count = webpLe32(block, e + 4);
            if (tag == 34665)
                exifAt = webpLe32(block, e + 8);
            entries[tag] = {type, block.mid(count > 4 ? int(webpLe32(block, e + 8)) : e + 8, int(count))};
        }
    }
    const struct {
        std::uint16_t tag;
        QByteArray text;
    } rows[] = {{306, QByteArray("2023:01:02 03:04:05\0", 20)},
                {36867, QByteArray("2024:05:06 07:08:09\0", 20)},
                {36868, QByteArray("2022:12:31 23:59:58\0", 20)},
                {305, QByteArray("2021-01-01T00:00:00\0", 20)}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.tag);
        ASSERT_EQ(entries.count(r.tag), 1u);
        EXPECT_EQ(entries[r.tag].first, 2);
        EXPECT_EQ(entries[r.tag].second.toStdString(), r.text.toStdString());
    }
}

// Another format's own directory gives its describing texts only; its
// layout tags (compression, strips, samples) describe that file, not ours.
TEST(WebpMetadata, OnlyDescribingTextsComeFromAnotherFormatsDirectory)
{
    const MetaData::ptr_t meta = webpMeta({{"/TMP/IFD0", "ImageDescription", QStringLiteral("A picture")},
                                           {"/TMP/IFD0", "HostComputer", QStringLiteral("host")},
                                           {"/TMP/IFD0", "Compression", 5},
                                           {"/TMP/IFD0", "BitsPerSample", QVariantList{8, 8, 8}},
                                           {"/TMP/IFD0", "StripOffsets", 8u},
                                           {"/TMP/IFD0", "PlanarConfiguration", 1}});
    QByteArray block;
    writeExifBlock(meta.data(), &block, nullptr, ExifFromStd);
    const ContainerNode::ptr_t root =
        readExifBlock(reinterpret_cast<const std::uint8_t*>(block.constData()), std::size_t(block.size()));
    EXPECT_EQ(nodeValue(*root, "/EXIF", "ImageDescription").toString(), "A picture");
    EXPECT_EQ(nodeValue(*root, "/EXIF", "HostComputer").toString(), "host");
    for (const char* name : {"Compression", "BitsPerSample", "StripOffsets", "PlanarConfiguration"})
        EXPECT_FALSE(nodeValue(*root, "/EXIF", name).isValid()) << name;
}

// No metadata: the header, the EXIF pointer alone and an empty EXIF directory.
TEST(WebpMetadata, EmptyDocumentGetsPointerOnlyBlock)
{
    QByteArray block;
    QString errors = "old";
    writeExifBlock(nullptr, &block, &errors, ExifFromStd);
    QByteArray expected("II\x2A\0\x08\0\0\0\x01\0\x69\x87\x04\0\x01\0\0\0\x1A\0\0\0\0\0\0\0\0\0\0\0\0\0", 32);
    EXPECT_EQ(block.toHex(), expected.toHex());
    EXPECT_TRUE(errors.isEmpty());
    const ContainerNode::ptr_t root =
        readExifBlock(reinterpret_cast<const std::uint8_t*>(block.constData()), std::size_t(block.size()));
    EXPECT_TRUE(root->getChild(QByteArray("EXIF"))->dataNodes().empty());
}

TEST(WebpMetadata, ReadingBlocks)
{
    auto read = [](const QByteArray& b) {
        return readExifBlock(reinterpret_cast<const std::uint8_t*>(b.constData()), std::size_t(b.size()));
    };
    // Garbage before "MM"; values inline; a tag nobody knows; the EXIF
    // directory with Flash 0x19 and ISO.
    QByteArray block = webpExifMM({{0xFE, 4, 1, 7}, {274, 3, 1, 6u << 16}, {34665, 4, 1, 50}});
    QByteArray exifDir;
    auto be16 = [&](std::uint32_t v) { exifDir.append(char(v >> 8)).append(char(v)); };
    auto be32 = [&](std::uint32_t v) { be16(v >> 16); be16(v & 0xFFFF); };
    be16(2);
    be16(37385), be16(3), be32(1), be32(0x19u << 16);
    be16(34855), be16(3), be32(1), be32(400u << 16);
    be32(0);
    block.append(exifDir);
    const ContainerNode::ptr_t root = read(QByteArray("xyz") + block);
    EXPECT_EQ(nodeValue(*root, "/EXIF", "tag:00fe").toUInt(), 7u);
    EXPECT_EQ(nodeValue(*root, "/EXIF", "Orientation").toInt(), 6);
    EXPECT_EQ(nodeValue(*root, "/EXIF/Flash", "Fired: ").toString(), "True");
    EXPECT_EQ(nodeValue(*root, "/EXIF/Flash", "Return: ").toString(), "0");
    EXPECT_EQ(nodeValue(*root, "/EXIF/Flash", "Mode: ").toString(), "Auto");
    EXPECT_EQ(nodeValue(*root, "/EXIF/Flash", "Function: ").toString(), "False");
    EXPECT_EQ(nodeValue(*root, "/EXIF/Flash", "RedEyeMode: ").toString(), "False");
    EXPECT_EQ(nodeValue(*root, "/EXIF/PhotographicSensitivity", "ISO Speed").toInt(), 400);

    // The first directory is read where the header says, after the header;
    // an offset into the header reads nothing.
    const ContainerNode::ptr_t ten = read(webpExifMM({{271, 2, 3, 0x41420000}}, 10));
    EXPECT_EQ(nodeValue(*ten, "/STD", "Make").toString(), "AB");
    QByteArray inHeader = webpExifMM({{271, 2, 3, 0x41420000}});
    inHeader[7] = 4;
    const ContainerNode::ptr_t four = read(inHeader);
    EXPECT_TRUE(four->getChild(QByteArray("EXIF"))->dataNodes().empty());
    EXPECT_TRUE(four->getChild(QByteArray("STD"))->dataNodes().empty());

    // Hostile offsets and counts: values outside the block are skipped,
    // the entries around them kept.
    const QByteArray hostile = webpExifMM({{271, 2, 100, 0xFFFFFFF0u},
                                           {272, 12, 0x40000000u, 8},
                                           {305, 2, 0xFFFFFFFFu, 0},
                                           {274, 3, 1, 3u << 16},
                                           {34665, 4, 1, 0xFFFFFF00u}});
    const ContainerNode::ptr_t h = read(hostile);
    EXPECT_FALSE(nodeValue(*h, "/EXIF", "Make").isValid());
    EXPECT_FALSE(nodeValue(*h, "/EXIF", "Model").isValid());
    EXPECT_FALSE(nodeValue(*h, "/EXIF", "Software").isValid());
    EXPECT_EQ(nodeValue(*h, "/EXIF", "Orientation").toInt(), 3);
    // Every cut of a good block reads without complaint.
    for (int cut = 0; cut < block.size(); ++cut)
        read(block.left(cut));
}

TEST(WebpMetadata, XmpProperties)
{
    // exif: wins over tiff: in either order; dc: needs its container;
    // resolutions become numbers.
    for (bool exifFirst : {true, false}) {
        const QString make = exifFirst ? "<exif:Make>E</exif:Make><tiff:Make>T</tiff:Make>"
                                       : "<tiff:Make>T</tiff:Make><exif:Make>E</exif:Make>";
        const QString packet = "\xEF\xBB\xBF<?xpacket begin?>junk<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><r>" + make +
                               "<tiff:XResolution>300/1</tiff:XResolution>"
                               "<dc:title><rdf:Alt><rdf:li>T1</rdf:li></rdf:Alt></dc:title>"
                               "<dc:rights>bare</dc:rights></r></x:xmpmeta>tail";
        const QString cut = cutXmpPacket(packet.toUtf8());
        EXPECT_TRUE(cut.startsWith("<x:xmpmeta"));
        EXPECT_TRUE(cut.endsWith("</x:xmpmeta>"));
        ContainerNode std("STD");
        DataNode::ptr_t model = makeDataNode("Model");
        model->append(QStringLiteral("from exif"));
        std.setData(model);
        mapXmpProperties(cut, std);
        EXPECT_EQ(std.getData(QByteArray("Make"))->valueAt(0).toString(), "E");
        EXPECT_EQ(std.getData(QByteArray("XResolution"))->valueAt(0), QVariant(300.0));
        EXPECT_EQ(std.getData(QByteArray("Title"))->valueAt(0).toString(), "T1");
        EXPECT_FALSE(std.getData(QByteArray("Copyright"))->valueAt(0).isValid());
        EXPECT_EQ(std.getData(QByteArray("Model"))->valueAt(0).toString(), "from exif");
    }
}

// The registry offers WebP among the raster formats and loads a file into one document.
TEST(WebpRegistry, LoadsWebpFile)
{
    registerFileFormatWebp();
    FileFormatManager manager(false, false, false, true);
    manager.setSilent(true);
    QTemporaryDir dir;
    const QString path =
        webpTemp(dir, "r.webp", webpSave(patternPlane(ChannelSet(0x201Cu), kTypeUInt8, {17, 9})));
    Orvik::Document::DocumentList list;
    ASSERT_TRUE(manager.loadFile(path, list, nullptr)) << manager.lastError().toStdString();
    ASSERT_EQ(list.snapshots.documents.size(), 1u);
    EXPECT_EQ(list.current()->GetSize().width, 17);
    setFormatFactory(FormatWebp, nullptr);
}
