// The EXIF orientation of a PNG, JPEG or WebP file turns the picture as
// viewers show it, in every way a file is opened; a value that names none
// of the eight turns nothing. Files from ImageMagick, the EXIF block put in
// by hand (webpmux for WebP).

#include "fileformats/bmp/RasterTestSupport.h"

#include "fileformats/jpeg/FileFormatJpeg.h"
#include "fileformats/webp/FileFormatWebp.h"

#include <QImage>

#include <functional>

using namespace RasterTest;

namespace {

struct RawEntry {
    std::uint16_t tag, type;
    std::uint32_t count, value; // value field as it lies in the entry
};

// A big-endian TIFF header and one first directory.
QByteArray exifBlock(const std::vector<RawEntry>& entries)
{
    QByteArray b("MM");
    put16(b, 42);
    put32(b, 8);
    put16(b, std::uint16_t(entries.size()));
    for (const RawEntry& e : entries) {
        put16(b, e.tag);
        put16(b, e.type);
        put32(b, e.count);
        put32(b, e.value);
    }
    put32(b, 0);
    return b;
}

// 16 x 8, its left half black and its right half white.
QByteArray magickFile(const QTemporaryDir& dir, const QString& name, const QStringList& options = {})
{
    const QString path = dir.filePath(name);
    const QStringList args = QStringList{"-size", "16x8", "xc:white", "-fill", "black", "-draw", "rectangle 0,0 7,7"}
                             << options << path;
    return runTool("convert", args) ? OrvikTest::fileBytes(path) : QByteArray();
}

QByteArray withPngExif(QByteArray png, const QByteArray& block)
{
    // After IHDR, before the image data.
    return png.isEmpty() ? png : png.insert(33, chunk("eXIf", block));
}

QByteArray withJpegExif(QByteArray jpeg, const QByteArray& block)
{
    QByteArray app1("\xFF\xE1", 2);
    put16(app1, std::uint16_t(2 + 6 + block.size()));
    app1.append(QByteArray("Exif\0\0", 6)).append(block);
    return jpeg.isEmpty() ? jpeg : jpeg.insert(2, app1);
}

QByteArray withWebpExif(const QTemporaryDir& dir, const QByteArray& webp, const QByteArray& block)
{
    const QString in = dir.filePath("plain.webp"), exif = dir.filePath("exif.bin"), out = dir.filePath("exif.webp");
    QByteArray log;
    if (!OrvikTest::writeFileBytes(in, webp) || !OrvikTest::writeFileBytes(exif, block) ||
        !runTool("webpmux", {"-set", "exif", exif, in, "-o", out}, &log)) {
        ADD_FAILURE() << log.toStdString();
        return {};
    }
    return OrvikTest::fileBytes(out);
}

// What every way of opening the file sees: the information's size, the
// plane's size and top-left sample, the preview's and thumbnail's shapes.
struct Seen {
    int infoWidth = 0, infoHeight = 0;
    int width = 0, height = 0;
    bool darkTopLeft = false;
    bool previewTall = false, thumbnailTall = false;
};

template <class Format> Seen openEveryWay(const QByteArray& file)
{
    Seen s;
    {
        Format format;
        QBuffer device;
        device.setData(file);
        ImageInfo info;
        EXPECT_TRUE(format.GetImageInfo(&device, &info, nullptr)) << format.m_LastError.toStdString();
        s.infoWidth = int(info.width);
        s.infoHeight = info.height;
    }
    QImage preview;
    const Loaded l = loadWith<Format>(file, true, &preview);
    EXPECT_TRUE(l.ok) << l.error.toStdString();
    const Rgba px = planeRgba(l.plane);
    s.width = px.width;
    s.height = px.height;
    s.darkTopLeft = !px.px.empty() && px.px[0] < 60;
    s.previewTall = preview.height() > preview.width();
    {
        Format format;
        QBuffer device;
        device.setData(file);
        QImage thumbnail;
        EXPECT_TRUE(format.LoadThumbnail(&device, &thumbnail, 16, nullptr)) << format.m_LastError.toStdString();
        s.thumbnailTall = thumbnail.height() > thumbnail.width();
    }
    return s;
}

} // namespace

TEST(ExifOrientation, TurnsEveryFormatAlikeAndValuesOutsideTheEightTurnNothing)
{
    QTemporaryDir dir;
    const QByteArray png = magickFile(dir, "base.png");
    const QByteArray jpeg = magickFile(dir, "base.jpg", {"-quality", "95"});
    const QByteArray webp = magickFile(dir, "base.webp", {"-define", "webp:lossless=true"});
    ASSERT_FALSE(png.isEmpty() || jpeg.isEmpty() || webp.isEmpty());

    constexpr std::uint16_t kShort = 3, kLong = 4, kSShort = 8;
    const struct {
        const char* name;
        std::vector<RawEntry> entries;
        int expected; // the standard's turn
    } cases[] = {
        {"6", {{274, kShort, 1, 6u << 16}}, 6},
        {"8", {{274, kShort, 1, 8u << 16}}, 8},
        {"9", {{274, kShort, 1, 9u << 16}}, 1},
        {"0", {{274, kShort, 1, 0}}, 1},
        {"-1, signed", {{274, kSShort, 1, 0xFFFFu << 16}}, 1},
        // 6 in its low 16 bits.
        {"65542, long", {{274, kLong, 1, 65542}}, 1},
        // An entry of unknown type after it leaves the orientation read.
        {"6, then a damaged entry", {{274, kShort, 1, 6u << 16}, {305, 14, 1, 0}}, 6},
    };
    const struct {
        const char* name;
        std::function<QByteArray(const QByteArray&)> make;
        std::function<Seen(const QByteArray&)> open;
    } formats[] = {
        {"PNG", [&](const QByteArray& b) { return withPngExif(png, b); }, openEveryWay<FileFormatPNG>},
        {"JPEG", [&](const QByteArray& b) { return withJpegExif(jpeg, b); }, openEveryWay<FileFormatJpeg>},
        {"WebP", [&](const QByteArray& b) { return withWebpExif(dir, webp, b); }, openEveryWay<FileFormatWebp>},
    };
    for (const auto& f : formats)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(f.name) + ", orientation " + c.name);
            const QByteArray file = f.make(exifBlock(c.entries));
            ASSERT_FALSE(file.isEmpty());
            const Seen s = f.open(file);
            // A quarter turn stands the picture up; 6 brings the black left
            // half to the top, 8 to the bottom.
            const bool tall = c.expected == 6 || c.expected == 8;
            EXPECT_EQ(s.infoWidth, tall ? 8 : 16);
            EXPECT_EQ(s.infoHeight, tall ? 16 : 8);
            EXPECT_EQ(s.width, tall ? 8 : 16);
            EXPECT_EQ(s.height, tall ? 16 : 8);
            EXPECT_EQ(s.darkTopLeft, c.expected != 8);
            EXPECT_EQ(s.previewTall, tall);
            EXPECT_EQ(s.thumbnailTall, tall);
        }
}
