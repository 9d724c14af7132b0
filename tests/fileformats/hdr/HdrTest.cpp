// Radiance HDR: header and resolution rules on hand-made files, the RGBE
// conversions both ways, the automatic correction, the registry's flag,
// and vips and ImageMagick reading our files and agreeing with our reads.

#include "color/ColorXForm.h"
#include "fileformats/BaseBehaviours.h"
#include "fileformats/FileFormatManager.h"
#include "fileformats/MetaDataTree.h"
#include "fileformats/hdr/FileFormatHDR.h"
#include "fileformats/hdr/HdrFileStruct.h"
#include "fileformats/options/FileSaveOptions.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "support/FileBytes.h"
#include "support/LogCapture.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>

namespace {

using namespace Orvik::Document::FileFormat;
using namespace Orvik::DataStorage;
using Orvik::Document::MetaData;
using Orvik::Document::MetaDataSection;
using Orvik::IRect;
using Orvik::ISize;

struct Px {
    std::uint8_t r, g, b, e;
};

QByteArray hdrFile(const QByteArray& resolution, const std::vector<Px>& pixels, const QByteArray& header = {})
{
    QByteArray f = "#?RADIANCE\n" + header + "FORMAT=32-bit_rle_rgbe\n\n" + resolution + "\n";
    for (const Px& p : pixels)
        f.append(char(p.r)).append(char(p.g)).append(char(p.b)).append(char(p.e));
    return f;
}

std::vector<float> rgbOf(const PixelPlane& plane)
{
    std::vector<float> out(std::size_t(plane.width()) * std::size_t(plane.height()) * 3);
    tGetData(plane, plane.rect(), out.data(), 0, PixelFormat(ChannelSet(0x1Cu), -3));
    return out;
}

struct Loaded {
    bool ok = false;
    QString error;
    PixelPlane plane;
    PixelPlane preview;
    ProfileRef profile;
    MetaData::ptr_t meta;
    QImage thumbnail;
};

Loaded load(const QByteArray& bytes, bool withPreview = false)
{
    Loaded l;
    FileFormatHDR format;
    QBuffer buffer;
    buffer.setData(bytes);
    l.meta = MetaData::ptr_t(new MetaData);
    l.ok = format.LoadPlane(&buffer, &l.plane, &l.profile, &l.meta, withPreview ? &l.thumbnail : nullptr, nullptr);
    l.error = format.m_LastError;
    return l;
}

// The file's header read, then `read` given the structure at its pixels.
template <class Read>
void atHdrPixels(const QByteArray& bytes, Read&& read)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    HdrFileStruct hdr(&buffer);
    ContainerNode root;
    hdr.readHeader(root);
    EXPECT_TRUE(hdr.readResolution());
    hdr.selectCodec();
    read(hdr);
}

// The samples as stored, before the correction, read at 1/step.
std::vector<float> decoded(const QByteArray& bytes, ISize* size = nullptr, int step = 1)
{
    PixelPlane plane;
    atHdrPixels(bytes, [&](HdrFileStruct& hdr) { hdr.decodePlane(plane, step, nullptr); });
    if (size)
        *size = plane.size();
    return rgbOf(plane);
}

PixelPlane floatPlane(int w, int h, const std::vector<float>& rgb)
{
    PixelPlane p(ChannelSet(0x201Cu), -3, ISize{w, h});
    tSetData(p, p.rect(), rgb.data(), 0, PixelFormat(ChannelSet(0x1Cu), -3));
    const float one = 1.0f;
    p.getWritableChannel(kChAlpha)->fillRect(p.rect(), &one);
    return p;
}

QByteArray save(const PixelPlane& plane, QString* error = nullptr)
{
    FileFormatHDR format;
    SaveOptionsRef o = format.CreateSaveOptions(2, -3, plane.size(), 0, 0, QStringLiteral("HdrTest"));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    FileSaveOptionsBase* request = o.data();
    request->m_Plane = plane;
    request->m_pDevice = &buffer;
    const bool ok = format.Save(request, nullptr);
    if (error)
        *error = format.m_LastError;
    return ok ? buffer.data() : QByteArray();
}

// Offset of the pixel data: after the resolution line.
int dataStart(const QByteArray& file)
{
    const int end = file.indexOf("\n\n");
    return file.indexOf('\n', end + 2) + 1;
}

std::vector<float> sequence(int w, int h)
{
    std::vector<float> v(std::size_t(w) * std::size_t(h) * 3);
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = float((i * 37) % 101) / 64.0f + 0.01f;
    return v;
}

TEST(Hdr, SignatureAndSequentialDevice)
{
    FileFormatHDR format;
    QBuffer other;
    other.setData("#?RGBX\n\n-Y 1 +X 1\n\0\0\0\0", 22);
    EXPECT_FALSE(format.CheckFile(&other));
    EXPECT_EQ(format.m_LastError, "Bad File Format");
    // The RGBE sample code's signature: read as ImageMagick reads it, the
    // same picture as under the Radiance signature.
    const QByteArray radiance = hdrFile("-Y 1 +X 2", {{128, 64, 32, 129}, {16, 32, 48, 128}}, "EXPOSURE=2\n");
    const QByteArray rgbe = "#?RGBE\n" + radiance.mid(11);
    const Loaded a = load(radiance), b = load(rgbe);
    ASSERT_TRUE(b.ok) << b.error.toStdString();
    EXPECT_EQ(rgbOf(b.plane), rgbOf(a.plane));
    EXPECT_EQ(decoded(rgbe), (std::vector<float>{128.5f / 128, 64.5f / 128, 32.5f / 128, 16.5f / 256, 32.5f / 256,
                                                 48.5f / 256}));
    EXPECT_EQ(b.meta->GetSection("/IFD0")->GetValue("Exposure").toDouble(), 2.0);
    QBuffer good;
    good.setData(hdrFile("-Y 1 +X 1", {{1, 2, 3, 128}}));
    EXPECT_TRUE(format.CheckFile(&good));
    EXPECT_EQ(good.pos(), 0);
    EXPECT_FALSE(format.CheckFile(nullptr));
    QTemporaryDir dir;
    QFile missing(dir.filePath("none.hdr"));
    EXPECT_FALSE(format.CheckFile(&missing));
    EXPECT_EQ(format.m_LastError, "Can not open file");

    QProcess sequential;
    sequential.start(QStringLiteral("cat"), QStringList());
    ASSERT_TRUE(sequential.waitForStarted());
    EXPECT_FALSE(format.CheckFile(&sequential));
    EXPECT_EQ(format.m_LastError, "File is sequential!");
    sequential.closeWriteChannel();
    sequential.waitForFinished();
}

TEST(Hdr, AxisTableGivesSizeAndOrientation)
{
    // Three scanlines of two pixels; pixel (s, l) has red s * 2 + l + 1.
    std::vector<Px> px;
    for (int s = 0; s < 3; ++s)
        for (int l = 0; l < 2; ++l)
            px.push_back({std::uint8_t(40 * (s * 2 + l + 1) - 1), 10, 10, 128});
    const struct {
        const char* axes;
        int width, height;
        // Red of the upright plane row by row, as file pixel numbers 1..6.
        int order[6];
    } cases[] = {
        {"-Y 3 +X 2", 2, 3, {1, 2, 3, 4, 5, 6}}, {"-Y 3 -X 2", 2, 3, {2, 1, 4, 3, 6, 5}},
        {"+Y 3 -X 2", 2, 3, {6, 5, 4, 3, 2, 1}}, {"+Y 3 +X 2", 2, 3, {5, 6, 3, 4, 1, 2}},
        {"+X 3 -Y 2", 3, 2, {1, 3, 5, 2, 4, 6}}, {"+X 3 +Y 2", 3, 2, {2, 4, 6, 1, 3, 5}},
        {"-X 3 +Y 2", 3, 2, {6, 4, 2, 5, 3, 1}}, {"-X 3 -Y 2", 3, 2, {5, 3, 1, 6, 4, 2}},
    };
    for (const auto& c : cases) {
        // The table by Radiance's own rule: the first axis numbers the
        // scanlines, the second the pixels in each; Y points up, so "-Y"
        // runs from the top row and "+Y" from the bottom one.
        const QByteArray axes(c.axes);
        const bool yMajor = axes[1] == 'Y';
        const bool firstDown = axes[0] == '-';
        const bool secondDown = axes[axes.indexOf(' ', 3) + 1] == '-';
        for (int s = 0; s < 3; ++s)
            for (int l = 0; l < 2; ++l) {
                const int a = firstDown ? 2 - s : s, b = secondDown ? 1 - l : l;
                const int x = yMajor ? b : a, up = yMajor ? a : b;
                EXPECT_EQ(c.order[(c.height - 1 - up) * c.width + x], s * 2 + l + 1) << c.axes;
            }
        const QByteArray file = hdrFile(c.axes, px);
        FileFormatHDR format;
        QBuffer buffer;
        buffer.setData(file);
        ImageInfo info;
        ASSERT_TRUE(format.GetImageInfo(&buffer, &info, nullptr)) << c.axes;
        EXPECT_EQ(int(info.width), c.width) << c.axes;
        EXPECT_EQ(info.height, c.height) << c.axes;
        EXPECT_EQ(info.channelCount, 4u);
        const Loaded l = load(file);
        ASSERT_TRUE(l.ok) << c.axes << l.error.toStdString();
        ASSERT_EQ(l.plane.width(), c.width) << c.axes;
        ASSERT_EQ(l.plane.height(), c.height) << c.axes;
        const std::vector<float> rgb = rgbOf(l.plane);
        // The correction keeps the order of the samples; compare ranks.
        for (int i = 0; i + 1 < 6; ++i)
            for (int j = 0; j < 6; ++j)
                if (c.order[j] == c.order[i] + 1)
                    EXPECT_LT(rgb[std::size_t(i) * 3], rgb[std::size_t(j) * 3]) << c.axes << " " << i;
    }
    // 2^64 + 10 lines: wrapped, it would read as 10.
    const char* invalid[] = {"-Y 3 +Y 2", "-Y x +X 2", "-Y 0 +X 2", "-Y 3 +X -2", "-Y 3\n+X 2", "-Z 3 +X 2",
                             "-Y 3 +X 2.5", "-Y 18446744073709551626 +X 4"};
    for (const char* axes : invalid) {
        // A refused load says why.
        const Loaded l = load(hdrFile(axes, std::vector<Px>(40, Px{1, 2, 3, 128})));
        EXPECT_FALSE(l.ok) << axes;
        EXPECT_EQ(l.error, "Bad File Format") << axes;
        FileFormatHDR format;
        QBuffer buffer;
        buffer.setData(hdrFile(axes, px));
        ImageInfo info;
        EXPECT_FALSE(format.GetImageInfo(&buffer, &info, nullptr)) << axes;
        QBuffer again;
        again.setData(hdrFile(axes, px));
        EXPECT_TRUE(format.GetThumbnailSizes(&again).isEmpty()) << axes;
    }
}

TEST(Hdr, HugeCountsAreRefusedBeforeAllocating)
{
    const Loaded l = load(hdrFile("-Y 2000000000 +X 2000000000", {{1, 1, 1, 128}}));
    EXPECT_FALSE(l.ok);
    EXPECT_EQ(l.error, "Image is too large!");
    const Loaded digits = load(hdrFile("-Y 99999999999999999999 +X 2", {{1, 1, 1, 128}}));
    EXPECT_FALSE(digits.ok);
}

// A read at 1/2 takes source pixel (2x, 2y) for (x, y), and a last output
// row with no source row after it still loads.
TEST(Hdr, HalfSizeReadTakesEverySecondPixel)
{
    std::vector<Px> px;
    for (int i = 0; i < 3 * 5; ++i)
        px.push_back({std::uint8_t(10 + 15 * i), std::uint8_t(200 - 9 * i), std::uint8_t(7 * i + 1), 129});
    ISize size;
    const std::vector<float> got = decoded(hdrFile("-Y 3 +X 5", px), &size, 2);
    ASSERT_EQ(size, (ISize{3, 2}));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            for (int c = 0; c < 3; ++c) {
                const Px& p = px[std::size_t(2 * y * 5 + 2 * x)];
                const std::uint8_t m = c == 0 ? p.r : c == 1 ? p.g : p.b;
                // Radiance's rule: (mantissa + 0.5) * 2^(exponent - 136).
                const float expected = (float(m) + 0.5f) * std::ldexp(1.0f, int(p.e) - 136);
                EXPECT_FLOAT_EQ(got[std::size_t((y * 3 + x) * 3 + c)], expected) << x << "," << y << " " << c;
            }
}

TEST(Hdr, TruncatedAndCorruptInput)
{
    const QByteArray file = hdrFile("-Y 2 +X 8", std::vector<Px>(16, Px{1, 2, 3, 128}));
    for (int cut : {12, 20, dataStart(file) - 3, dataStart(file) + 5, int(file.size()) - 1}) {
        const Loaded l = load(file.left(cut));
        EXPECT_FALSE(l.ok) << cut;
        EXPECT_EQ(l.error, "Read error!") << cut;
    }
    // Run-length data that stops in the middle of a scanline.
    QByteArray rle = save(floatPlane(16, 4, sequence(16, 4)));
    ASSERT_FALSE(rle.isEmpty());
    rle.chop(10);
    const Orvik::Test::CriticalLogCapture log;
    EXPECT_EQ(load(rle).error, "Read error!");
    EXPECT_EQ(log.records(), QStringList{"default: FileFormatHDR::LoadPlane() : exception caught Read error!\n"});
}

TEST(Hdr, RgbeBytesBothWays)
{
    const QByteArray file = save(floatPlane(1, 1, {1.0f, 0.5f, 0.25f}));
    ASSERT_FALSE(file.isEmpty());
    const QByteArray data = file.mid(dataStart(file));
    // Width 1 is written flat.
    ASSERT_EQ(data.size(), 4);
    EXPECT_EQ(std::uint8_t(data[0]), 127);
    EXPECT_EQ(std::uint8_t(data[1]), 63);
    EXPECT_EQ(std::uint8_t(data[2]), 31);
    EXPECT_EQ(std::uint8_t(data[3]), 129);
    EXPECT_EQ(decoded(file), (std::vector<float>{0.99609375f, 0.49609375f, 0.24609375f}));

    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float rgb[3];
        std::uint8_t bytes[4];
    } cases[] = {
        {{1e-33f, 0, 0}, {0, 0, 0, 0}},
        {{nan, nan, nan}, {0, 0, 0, 0}},
        {{-1.0f, 0.5f, nan}, {0, 127, 0, 128}},
        {{inf, 0, 0}, {255, 0, 0, 255}},
        {{3e38f, 3e38f, 1.0f}, {255, 255, 0, 255}},
    };
    for (const auto& c : cases) {
        std::uint8_t out[4];
        floatToRgbe(c.rgb, out);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(out[k], c.bytes[k]) << c.rgb[0] << " " << k;
    }
    // Exponent 0 is black whatever the mantissas.
    float rgb[3] = {1, 1, 1};
    const std::uint8_t black[4] = {200, 100, 50, 0};
    rgbeToFloat(black, rgb);
    EXPECT_EQ(rgb[0] + rgb[1] + rgb[2], 0.0f);
}

TEST(Hdr, EveryExponentScalesItsMantissasByItsPowerOfTwo)
{
    // The scales come from a table; they must be the ldexp values to the
    // bit, the smallest exponents (subnormal floats) included.
    for (int e = 1; e < 256; ++e)
        for (int m : {0, 1, 128, 255}) {
            const std::uint8_t rgbe[4] = {std::uint8_t(m), std::uint8_t(255 - m), 7, std::uint8_t(e)};
            float rgb[3];
            rgbeToFloat(rgbe, rgb);
            const float scale = float(std::ldexp(1.0, e - 136));
            const float want[3] = {(float(m) + 0.5f) * scale, (float(255 - m) + 0.5f) * scale, 7.5f * scale};
            EXPECT_EQ(std::memcmp(rgb, want, sizeof rgb), 0) << e << " " << m;
        }
}

TEST(Hdr, NarrowAndWideRowsAreFlatOthersRunLength)
{
    const QByteArray narrow = save(floatPlane(7, 2, sequence(7, 2)));
    ASSERT_FALSE(narrow.isEmpty());
    EXPECT_EQ(narrow.size() - dataStart(narrow), 7 * 2 * 4);
    const QByteArray eight = save(floatPlane(8, 2, sequence(8, 2)));
    const QByteArray d = eight.mid(dataStart(eight), 4);
    EXPECT_EQ(d, QByteArray("\x02\x02\x00\x08", 4));
    // Both read back to what was written (before the correction).
    for (const auto& [file, w] : {std::pair{narrow, 7}, std::pair{eight, 8}}) {
        ISize size;
        const std::vector<float> back = decoded(file, &size);
        EXPECT_EQ(size.width, w);
        const std::vector<float> want = sequence(w, 2);
        for (std::size_t i = 0; i < want.size(); ++i)
            EXPECT_NEAR(back[i], want[i], 2.0f / 128) << w << " " << i; // RGBE keeps 8 bits of a pixel's largest
    }
}

TEST(Hdr, RunLengthDataOfTheFlatSizeIsRunLength)
{
    // Two run-length scanlines of 8 pixels, 32 bytes each: as long as the
    // flat data of 8 x 2 pixels would be.
    QByteArray data;
    for (int row = 0; row < 2; ++row) {
        data += QByteArray("\x02\x02\x00\x08", 4);
        data += QByteArray("\x08\x10\x20\x30\x40\x50\x60\x70\x80", 9);
        data += QByteArray("\x08\x11\x21\x31\x41\x51\x61\x71\x81", 9);
        data += QByteArray("\x05\x12\x22\x32\x42\x52\x83\x62", 8);
        data += QByteArray("\x88\x80", 2);
    }
    ASSERT_EQ(data.size(), 8 * 2 * 4);
    const QByteArray file = "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 2 +X 8\n" + data;
    const std::vector<float> rgb = decoded(file);
    EXPECT_EQ(rgb[0], (0x10 + 0.5f) / 256.0f);
    EXPECT_EQ(rgb[1], (0x11 + 0.5f) / 256.0f);
    EXPECT_EQ(rgb[23], (0x62 + 0.5f) / 256.0f);
}

TEST(Hdr, LabPlaneSavesItsColours)
{
    registerColorServices(); // as the worker's main does
    PixelPlane lab(ChannelSet(0x2E00u), -3, ISize{8, 1});
    const float l = 0.9f;
    lab.getWritableChannel(kChL)->fillRect(lab.rect(), &l);
    const float mid = 0.5f;
    lab.getWritableChannel(kChA)->fillRect(lab.rect(), &mid);
    lab.getWritableChannel(kChB)->fillRect(lab.rect(), &mid);
    const QByteArray file = save(lab);
    ASSERT_FALSE(file.isEmpty());
    const std::vector<float> rgb = decoded(file);
    EXPECT_GT(rgb[0], 0.5f);
    EXPECT_GT(rgb[1], 0.5f);
}

TEST(Hdr, CorrectionUniformBlackAndPreview)
{
    const QByteArray uniform = hdrFile("-Y 2 +X 2", std::vector<Px>(4, Px{100, 100, 100, 130}));
    const Loaded single = load(uniform);
    ASSERT_TRUE(single.ok);
    for (float v : rgbOf(single.plane))
        EXPECT_EQ(v, 1.0f);
    const Loaded preview = load(uniform, true);
    ASSERT_TRUE(preview.ok);
    const float stored = (100 + 0.5f) * std::ldexp(1.0f, 130 - 136);
    for (float v : rgbOf(preview.plane))
        EXPECT_EQ(v, stored);
    EXPECT_FALSE(preview.thumbnail.isNull());
    {
        FileFormatHDR format;
        QBuffer buffer;
        buffer.setData(hdrFile("-Y 20 +X 30", std::vector<Px>(600, Px{100, 50, 25, 130})));
        QImage thumb;
        ASSERT_TRUE(format.LoadThumbnail(&buffer, &thumb, 8, nullptr));
        EXPECT_EQ(thumb.width(), 8);
    }
    float alpha = 0;
    EXPECT_TRUE(preview.plane.getChannel(kChAlpha)->isUniform(&alpha));
    EXPECT_EQ(alpha, 1.0f);

    // A black pixel among others stays black; the brightest reach 1.
    std::vector<Px> px(16, Px{50, 60, 70, 128});
    px[0] = {255, 255, 255, 0};
    px[5] = {250, 250, 250, 130};
    const Loaded l = load(hdrFile("-Y 4 +X 4", px));
    ASSERT_TRUE(l.ok);
    const std::vector<float> rgb = rgbOf(l.plane);
    EXPECT_EQ(rgb[0], 0.0f);
    EXPECT_EQ(rgb[15], 1.0f);
    for (float v : rgb)
        EXPECT_TRUE(v >= 0.0f && v <= 1.0f);
}

// ImageMagick's file wider than twice the preview's side: loaded with a
// preview, the image is corrected as without one, and the preview is every
// second pixel of it.
TEST(Hdr, PreviewLoadOfAWideFileCorrectsBoth)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("wide.hdr");
    QProcess convert;
    convert.start("convert", {"-size", "1100x5", "gradient:red-blue", path});
    ASSERT_TRUE(convert.waitForFinished(60000) && convert.exitCode() == 0);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const Loaded plain = load(bytes);
    const Loaded withPreview = load(bytes, true);
    ASSERT_TRUE(plain.ok && withPreview.ok);
    const std::vector<float> full = rgbOf(plain.plane);
    ASSERT_NE(full, decoded(bytes)); // the correction changes these values
    EXPECT_EQ(rgbOf(withPreview.plane), full);
    EXPECT_FALSE(withPreview.thumbnail.isNull());

    PixelPlane plane, preview;
    atHdrPixels(bytes, [&](HdrFileStruct& hdr) { hdr.readPlaneWithPreview(plane, preview, 512, nullptr); });
    ASSERT_EQ(preview.size(), (ISize{550, 3}));
    const std::vector<float> small = rgbOf(preview);
    for (std::size_t y = 0; y < 3; ++y)
        for (std::size_t x = 0; x < 550; ++x)
            for (std::size_t k = 0; k < 3; ++k)
                ASSERT_EQ(small[(y * 550 + x) * 3 + k], full[(2 * y * 1100 + 2 * x) * 3 + k]) << x << "," << y;
}

TEST(Hdr, CorrectionTableMatchesTheRule)
{
    const HdrCorrection op(0.01f, 2.5f, 0.7f);
    std::vector<float> src(64 * 2), dst(64 * 2);
    const float specials[] = {0.0f, -1.0f, 1e-40f, 3.0f, 0.25f, 0.333f, std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::infinity()};
    for (std::size_t i = 0; i < src.size(); ++i) {
        const std::uint8_t px[4] = {std::uint8_t(i * 7), 0, 0, std::uint8_t(120 + i % 16)};
        float rgb[3];
        rgbeToFloat(px, rgb);
        src[i] = i < 8 ? specials[i] : rgb[0];
    }
    HdrCorrection& run = const_cast<HdrCorrection&>(op);
    run.process2(dst.data(), src.data(), ISize{64, 2}, 0);
    for (std::size_t i = 0; i < src.size(); ++i) {
        const float want = op.correct(src[i]);
        if (std::isnan(want))
            EXPECT_TRUE(std::isnan(dst[i])) << i;
        else
            EXPECT_EQ(dst[i], want) << i;
    }
    // A zero range makes every sample 1.
    HdrCorrection flat(0.5f, 0.0f, 1.0f);
    EXPECT_EQ(flat.correct(0.5f), 1.0f);
    EXPECT_EQ(flat.correct(0.1f), 1.0f);
}

TEST(Hdr, HeaderKeysAndPrimaries)
{
    // A value ends at its first zero byte, one at the value's start too.
    const QByteArray header = "# first comment\nEXPOSURE= 2.5 \nEXPOSURE=0.75\nsecond comment\nVIEW=-vta\n"
                              "PRIMARIES=0.64 0.33 0.30 x 0.15 0.06 0.333 0.333\n" +
                              QByteArray("NOTE=\0hidden\nLABEL=ab\0cd\n", 25);
    std::vector<Px> px{{100, 50, 25, 128}, {10, 20, 30, 129}};
    const Loaded l = load(hdrFile("-Y 1 +X 2", px, header));
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    const MetaDataSection::ptr_t ifd0 = l.meta->GetSection("/IFD0");
    ASSERT_TRUE(ifd0);
    EXPECT_EQ(ifd0->GetValue("Exposure").toDouble(), 0.75);
    EXPECT_EQ(ifd0->GetValue("Comment").toByteArray(), "second comment");
    EXPECT_EQ(ifd0->GetValue("VIEW").toString(), "-vta");
    EXPECT_EQ(ifd0->GetValue("NOTE").toString(), "");
    EXPECT_TRUE(ifd0->HasValue("NOTE"));
    EXPECT_EQ(ifd0->GetValue("LABEL").toString(), "ab");
    EXPECT_EQ(ifd0->GetValue("FORMAT").toString(), "32-bit_rle_rgbe");
    EXPECT_FALSE(ifd0->HasValue("Primaries"));
    EXPECT_EQ(l.meta->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), "HDR");
    EXPECT_EQ(l.meta->GetSection("/STD")->GetValue("Width").toUInt(), 2u);
    EXPECT_EQ(l.meta->GetSection("/STD")->GetValue("XResolution").toDouble(), 72.0);
    const Loaded plain = load(hdrFile("-Y 1 +X 2", px));
    EXPECT_EQ(rgbOf(l.plane), rgbOf(plain.plane));
    EXPECT_EQ(l.profile.get(), plain.profile.get()) << "the standard primaries keep the working profile";

    const Loaded wide = load(hdrFile("-Y 1 +X 2", px, "PRIMARIES=0.7347 0.2653 0.1596 0.8404 0.0366 0.0001 0.3457 0.3585\n"));
    ASSERT_TRUE(wide.ok);
    EXPECT_NE(wide.profile.get(), plain.profile.get());
    EXPECT_EQ(wide.meta->GetSection("/IFD0")->GetValue("Primaries").toList().size(), 8);

    FileFormatHDR format;
    QBuffer buffer;
    buffer.setData(hdrFile("-Y 1 +X 2", px));
    EXPECT_FALSE(format.LoadMetaInfo(&buffer, nullptr));
}

// XYZE pictures hold CIE XYZ: they read as the RGB of the picture's
// primaries (Radiance's own unless PRIMARIES names others), each pixel
// solved from the primaries' XYZ by Cramer's rule, negatives clipped,
// within RGBE's rounding of the largest sample.
TEST(Hdr, XyzePixelsReadAsRgbOfThePrimaries)
{
    const std::vector<Px> px{{128, 128, 128, 129}, {200, 100, 50, 129}, {60, 120, 200, 128},
                             {10, 200, 30, 130},   {255, 1, 9, 127},    {0, 0, 0, 0}};
    const struct {
        QByteArray before, after;
        double p[8];
    } cases[] = {
        {"", "", {0.64, 0.33, 0.29, 0.60, 0.15, 0.06, 0.333, 0.333}},
        {"PRIMARIES=0.64 0.33 0.30 0.60 0.15 0.06 0.3127 0.3290\n", "", {0.64, 0.33, 0.30, 0.60, 0.15, 0.06, 0.3127, 0.329}},
        // The header's lines come in any order.
        {"", "PRIMARIES=0.70 0.30 0.20 0.70 0.14 0.08 0.3127 0.3290\n", {0.70, 0.30, 0.20, 0.70, 0.14, 0.08, 0.3127, 0.329}},
    };
    for (const auto& c : cases) {
        QByteArray file = "#?RADIANCE\n" + c.before + "FORMAT=32-bit_rle_xyze\n" + c.after + "\n-Y 1 +X 6\n";
        for (const Px& p : px)
            file.append(char(p.r)).append(char(p.g)).append(char(p.b)).append(char(p.e));
        const std::vector<float> rgb = decoded(file);
        ASSERT_EQ(rgb.size(), px.size() * 3);
        // XYZ of a chromaticity at Y = 1.
        auto xyzOf = [](double x, double y) { return std::array<double, 3>{x / y, 1.0, (1 - x - y) / y}; };
        auto det = [](const std::array<std::array<double, 3>, 3>& a) {
            return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                   a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
        };
        // Solves sum_k col_k * v_k = b.
        auto solve = [&](const std::array<std::array<double, 3>, 3>& cols, const std::array<double, 3>& b) {
            std::array<std::array<double, 3>, 3> a{};
            for (int r = 0; r < 3; ++r)
                for (int k = 0; k < 3; ++k)
                    a[r][k] = cols[k][r];
            std::array<double, 3> v{};
            for (int k = 0; k < 3; ++k) {
                auto t = a;
                for (int r = 0; r < 3; ++r)
                    t[r][k] = b[r];
                v[k] = det(t) / det(a);
            }
            return v;
        };
        std::array<std::array<double, 3>, 3> cols{xyzOf(c.p[0], c.p[1]), xyzOf(c.p[2], c.p[3]), xyzOf(c.p[4], c.p[5])};
        const std::array<double, 3> scale = solve(cols, xyzOf(c.p[6], c.p[7]));
        for (int k = 0; k < 3; ++k)
            for (double& v : cols[k])
                v *= scale[k];
        for (std::size_t i = 0; i < px.size(); ++i) {
            const Px& p = px[i];
            const double f = p.e ? std::ldexp(1.0, int(p.e) - 136) : 0.0;
            const std::array<double, 3> xyz{(p.r + 0.5) * f, (p.g + 0.5) * f, (p.b + 0.5) * f};
            std::array<double, 3> want = solve(cols, xyz);
            double largest = 0;
            for (double& v : want) {
                v = std::max(v, 0.0);
                largest = std::max(largest, v);
            }
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(rgb[i * 3 + std::size_t(k)], want[std::size_t(k)], largest / 128 + 1e-30)
                    << (c.before + c.after).toStdString() << " pixel " << i << " sample " << k;
        }
        const Loaded l = load(file);
        EXPECT_TRUE(l.ok) << l.error.toStdString();
    }
}

TEST(Hdr, RegisteredOnlyWithTheFlag)
{
    registerFileFormatHDR();
    const auto has = [](const FileFormatManager& m) {
        for (FileFormatBase* f : m.formats())
            if (f->GetFormatId() == 6)
                return true;
        return false;
    };
    EXPECT_FALSE(has(FileFormatManager(true, true, true, true, false)));
    EXPECT_TRUE(has(FileFormatManager(false, false, false, false, true)));
}

bool run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << ": " << p.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

std::vector<float> floatsOf(const QString& path)
{
    const QByteArray b = OrvikTest::fileBytes(path);
    std::vector<float> v(std::size_t(b.size()) / 4);
    std::memcpy(v.data(), b.constData(), v.size() * 4);
    return v;
}

// The file's floats as vips decodes them (file written to dir first); an
// empty list and a failure when vips cannot.
std::vector<float> vipsFloats(const QTemporaryDir& dir, const QByteArray& file)
{
    const QString path = dir.filePath("vips-in.hdr");
    if (!OrvikTest::writeFileBytes(path, file)) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return {};
    }
    if (!run("vips", {"rad2float", path, dir.filePath("vips.v")}) ||
        !run("vips", {"rawsave", dir.filePath("vips.v"), dir.filePath("vips.raw")}))
        return {};
    return floatsOf(dir.filePath("vips.raw"));
}

TEST(Hdr, PeersAgreeWithOurReadsAndReadOurFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const int w = 40, h = 3;
    std::vector<float> values(std::size_t(w) * h * 3);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = 0.26f + float((i * 13) % 29) / 40.0f;
    const QByteArray ours = save(floatPlane(w, h, values));
    ASSERT_FALSE(ours.isEmpty());
    // Rows top to bottom, the standard order: Y pointing up, "-Y" first.
    EXPECT_TRUE(ours.contains("\n\n-Y 3 +X 40\n")) << ours.left(80).constData();
    const QString path = dir.filePath("ours.hdr");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ours);
    }
    const std::vector<float> mine = decoded(ours);
    // vips: the same floats exactly.
    ASSERT_TRUE(run("vips", {"rad2float", path, dir.filePath("f.v")}));
    ASSERT_TRUE(run("vips", {"rawsave", dir.filePath("f.v"), dir.filePath("vips.raw")}));
    EXPECT_EQ(floatsOf(dir.filePath("vips.raw")), mine);
    // And they are the saved values, rows in their order, to RGBE's step:
    // a 1/256 of the pixel's largest channel, below 1 here.
    const std::vector<float> vipsRead = floatsOf(dir.filePath("vips.raw"));
    ASSERT_EQ(vipsRead.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_NEAR(vipsRead[i], values[i], 1.0f / 256.0f) << i;
    // ImageMagick drops the half step and keeps 16 bits: within 1 %.
    ASSERT_TRUE(run("convert", {path, "-set", "colorspace", "sRGB", "-depth", "32", "-define",
                                "quantum:format=floating-point", "rgb:" + dir.filePath("im.raw")}));
    const std::vector<float> im = floatsOf(dir.filePath("im.raw"));
    ASSERT_EQ(im.size(), mine.size());
    for (std::size_t i = 0; i < im.size(); ++i)
        EXPECT_NEAR(im[i], mine[i], mine[i] * 0.01f) << i;

    // Files ImageMagick writes read the same through both, one of them
    // taller than the bands the rows are stored in.
    for (int height : {5, 150}) {
        SCOPED_TRACE(height);
        const QString theirs = dir.filePath("theirs.hdr");
        ASSERT_TRUE(run("convert", {"-size", QStringLiteral("37x%1").arg(height), "gradient:red-blue", theirs}));
        QFile f(theirs);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        ISize size;
        const std::vector<float> read = decoded(bytes, &size);
        EXPECT_EQ(size.width, 37);
        EXPECT_EQ(size.height, height);
        ASSERT_TRUE(run("vips", {"rad2float", theirs, dir.filePath("t.v")}));
        ASSERT_TRUE(run("vips", {"rawsave", dir.filePath("t.v"), dir.filePath("t.raw")}));
        EXPECT_EQ(floatsOf(dir.filePath("t.raw")), read);
    }
}

// Old-form scanlines: flat pixels where 1, 1, 1, c repeats the pixel
// before, consecutive markers counting 256 times more; vips reads them
// to the same floats.
TEST(Hdr, OldRunLengthScanlinesMatchVips)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    constexpr int kRun = -1000; // kRun - c: the marker 1, 1, 1, c
    auto marker = [](int c) { return kRun - c; };
    auto pixels = [](int from, int to) {
        std::vector<int> v;
        for (int i = from; i < to; ++i)
            v.push_back(i);
        return v;
    };
    auto join = [](std::vector<int> a, const std::vector<int>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const struct {
        const char* name;
        const char* resolution;
        std::vector<int> items; // pixel numbers and markers, all scanlines
        QByteArray trailer;
    } cases[] = {
        {"runs", "-Y 2 +X 10", {0, 1, marker(3), 2, 3, marker(2), 5, 6, marker(9)}, {}},
        {"run from the scanline before", "-Y 2 +X 10", join(pixels(0, 10), join({marker(2)}, pixels(20, 28))), {}},
        {"markers in a row", "-Y 1 +X 300", join({0, marker(4), marker(1)}, pixels(1, 40)), {}},
        {"narrow", "-Y 2 +X 4", {0, marker(2), 1, 2, 3, 4, 5}, {}},
        {"flat with bytes after it", "-Y 2 +X 10", pixels(0, 20), "\n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray file = QByteArray("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n") + c.resolution + "\n";
        for (int i : c.items) {
            if (i <= kRun)
                file.append("\x01\x01\x01", 3).append(char(kRun - i));
            else
                file.append(char((i * 37) % 200 + 20)).append(char((i * 11) % 200 + 30)).append(char((i * 5) % 200 + 40))
                    .append(char(128 + i % 3));
        }
        file += c.trailer;
        const std::vector<float> theirs = vipsFloats(dir, file);
        std::vector<float> ours;
        EXPECT_NO_THROW(ours = decoded(file));
        EXPECT_EQ(ours, theirs);
    }
    // A run past its scanline's end is refused, as vips refuses it.
    const QByteArray over = hdrFile("-Y 2 +X 10", std::vector<Px>(8, Px{9, 9, 9, 128})) +
                            QByteArray("\x01\x01\x01\x05", 4) + QByteArray(28, '\x30');
    EXPECT_EQ(load(over).error, "Read error!");
}

// Blanks before the line feed that ends the resolution line belong to the
// line: the pixels start after it, as vips reads them.
TEST(Hdr, TrailingBlanksOfTheResolutionLineAreNotPixels)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::vector<Px> px;
    for (int i = 0; i < 2 * 10; ++i)
        px.push_back({std::uint8_t(i * 9 + 20), std::uint8_t(i * 5 + 30), std::uint8_t(i * 3 + 40), std::uint8_t(128 + i % 3)});
    QByteArray rle = save(floatPlane(10, 2, sequence(10, 2)));
    ASSERT_FALSE(rle.isEmpty());
    rle.insert(dataStart(rle) - 1, " \t ");
    const struct {
        const char* name;
        QByteArray file;
    } cases[] = {
        {"flat, one blank", hdrFile("-Y 2 +X 10 ", px)},
        {"flat, blanks and a carriage return", hdrFile("-Y 2 +X 10  \t\r", px)},
        {"run-length", rle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> theirs = vipsFloats(dir, c.file);
        std::vector<float> ours;
        EXPECT_NO_THROW(ours = decoded(c.file));
        EXPECT_EQ(ours, theirs);
    }
}

// Rows narrower than 8 or wider than 32767 pixels are flat even when their
// first pixel begins 2, 2 and bytes follow the pixels; vips agrees.
TEST(Hdr, FlatRowsOutsideTheRunLengthWidthsIgnoreTheMark)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (int w : {5, 40000}) {
        SCOPED_TRACE(w);
        std::vector<Px> px;
        for (int i = 0; i < 2 * w; ++i)
            px.push_back({std::uint8_t(i * 7 + 20), std::uint8_t(i * 3 + 30), std::uint8_t(i + 40), std::uint8_t(128 + i % 3)});
        px[0] = {2, 2, std::uint8_t(w >> 8), std::uint8_t(w)};
        const QByteArray file = hdrFile(QStringLiteral("-Y 2 +X %1").arg(w).toLatin1(), px) + "\n";
        const std::vector<float> theirs = vipsFloats(dir, file);
        std::vector<float> ours;
        EXPECT_NO_THROW(ours = decoded(file));
        EXPECT_EQ(ours, theirs);
        EXPECT_TRUE(load(file).ok);
    }
}

} // namespace

// Rows of one pixel, below and at the run-length width, and long rows of
// repeated pixels (runs longer than one packet) reach vips as saved, within
// the 8 bits RGBE keeps of each pixel's largest component.
TEST(Hdr, RunsAndNarrowRowsReachVipsAsSaved)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (int w : {1, 7, 8, 9, 300}) {
        SCOPED_TRACE(w);
        const int h = 3;
        std::vector<float> values(std::size_t(w) * h * 3);
        for (std::size_t i = 0; i < values.size(); ++i) {
            const std::size_t px = i / 3;
            // Blocks of 150 equal pixels, broken by single odd ones.
            values[i] = px % 211 == 5 ? 9.5f - float(i % 3) : float((px / 150) % 5) * 0.37f + float(i % 3) * 0.1f + 0.01f;
        }
        const std::vector<float> got = vipsFloats(dir, save(floatPlane(w, h, values)));
        ASSERT_EQ(got.size(), values.size());
        for (std::size_t p = 0; p < values.size(); p += 3) {
            const float largest = std::max({values[p], values[p + 1], values[p + 2]});
            for (std::size_t k = p; k < p + 3; ++k)
                ASSERT_NEAR(got[k], values[k], largest / 128) << "pixel " << p / 3;
        }
    }
}

namespace {

// One random picture in the file's own scanline order, its file, and where
// each stored pixel lands upright.
struct RandomHdr {
    std::string recipe;
    QByteArray file;
    int width = 0, height = 0;      // upright
    int lines = 0, length = 0;      // scanlines, pixels per scanline
    std::vector<Px> stored;         // lines x length
    std::vector<std::pair<int, int>> upright; // (x, y) of each stored pixel
    double exposure = std::nan("");
};

// Runs of repeated bytes as run packets, the rest as literals split at
// random lengths: the new form's packets written apart from our codec.
void appendComponentRuns(QByteArray& out, const std::vector<std::uint8_t>& bytes, std::mt19937& rng)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t run = 1;
        while (i + run < bytes.size() && bytes[i + run] == bytes[i] && run < 127)
            ++run;
        if (run >= 2 && rng() % 4 != 0) {
            out.append(char(128 + run)).append(char(bytes[i]));
            i += run;
            continue;
        }
        const std::size_t lit = std::min<std::size_t>({bytes.size() - i, 1 + rng() % 128});
        out.append(char(lit));
        for (std::size_t k = 0; k < lit; ++k)
            out.append(char(bytes[i + k]));
        i += lit;
    }
}

RandomHdr randomHdr(unsigned seed)
{
    std::mt19937 rng(seed);
    RandomHdr r;
    const int shape = int(rng() % 6);
    r.width = shape == 0 ? 1 + int(rng() % 7) : shape == 1 && rng() % 3 == 0 ? 32768 + int(rng() % 3) : 1 + int(rng() % 40);
    r.height = r.width > 32767 ? 1 : 1 + int(rng() % 30);
    static const char* kAxes[8][2] = {{"-Y", "+X"}, {"-Y", "-X"}, {"+Y", "-X"}, {"+Y", "+X"},
                                      {"+X", "-Y"}, {"+X", "+Y"}, {"-X", "+Y"}, {"-X", "-Y"}};
    const int axes = int(rng() % 8);
    const bool yFirst = kAxes[axes][0][1] == 'Y';
    r.lines = yFirst ? r.height : r.width;
    r.length = yFirst ? r.width : r.height;
    const bool rle = r.length >= 8 && r.length <= 32767 && rng() % 3 != 0;
    // Flat pixels where 1, 1, 1, count repeats the pixel before.
    const bool oldRuns = !rle && rng() % 2;
    // Pixels of few values so that runs occur, exponent 0 among them.
    const int palette = 1 + int(rng() % 12);
    std::vector<Px> colours;
    for (int i = 0; i < palette; ++i)
        colours.push_back({std::uint8_t(rng()), std::uint8_t(rng()), std::uint8_t(rng()),
                           std::uint8_t(rng() % 5 == 0 ? 0 : 100 + rng() % 60)});
    for (int i = 0; i < r.lines * r.length; ++i) {
        Px p = rng() % 3 ? colours[rng() % colours.size()]
                         : Px{std::uint8_t(rng()), std::uint8_t(rng()), std::uint8_t(rng()), std::uint8_t(110 + rng() % 40)};
        r.stored.push_back(p);
        const int s = i / r.length, q = i % r.length;
        const bool firstUp = kAxes[axes][0][0] == '+', secondUp = kAxes[axes][1][0] == '+';
        // Radiance's Y points up: "-Y" runs from the top row down.
        const int a = yFirst ? (firstUp ? r.height - 1 - s : s) : (firstUp ? s : r.width - 1 - s);
        const int b = yFirst ? (secondUp ? q : r.width - 1 - q) : (secondUp ? r.height - 1 - q : q);
        r.upright.push_back(yFirst ? std::make_pair(b, a) : std::make_pair(a, b));
    }
    // A flat file whose first bytes look like a run-length start is read as
    // one by every reader; not a flat file.
    for (int start = 0; start < (rle ? r.lines : 1); ++start)
        if (r.stored[std::size_t(start) * std::size_t(r.length)].r == 2)
            r.stored[std::size_t(start) * std::size_t(r.length)].r = 3;
    // Now and then a flat scanline among run-length ones.
    const bool mixed = rle && rng() % 3 == 0;
    // A pixel 1, 1, 1 in data with runs would be a marker.
    if (oldRuns)
        for (Px& p : r.stored)
            if (p.r == 1 && p.g == 1 && p.b == 1)
                p.r = 4;

    QByteArray header = rng() % 4 ? "#?RADIANCE\n" : "#?RGBE\n";
    static const char* kLines[] = {"# made by hand", "SOFTWARE=seeded", "COLORCORR= 1 1 1", "COLORCORR=0.9 1.0 1.1",
                                   "PRIMARIES= 0.640 0.330 0.290 0.600 0.150 0.060 0.333 0.333",
                                   "PRIMARIES=0.7347 0.2653 0.1596 0.8404 0.0366 0.0001 0.3457 0.3585",
                                   "GAMMA=2.2", "PIXASPECT=1", "VIEW= -vtv -vp 0 0 0", "comment without key"};
    const int lineCount = int(rng() % 6);
    bool format = false;
    for (int i = 0; i < lineCount; ++i) {
        const int pick = int(rng() % 12);
        if (pick == 10) {
            const std::string e = std::to_string(rng() % 400) + "e-2";
            header += "EXPOSURE=" + QByteArray(rng() % 2 ? " " : "") + QByteArray(e.c_str()) + "\n";
            r.exposure = std::strtod(e.c_str(), nullptr);
        } else if (pick == 11 && !format) {
            header += "FORMAT=32-bit_rle_rgbe\n";
            format = true;
        } else {
            header += QByteArray(kLines[pick]) + "\n";
        }
    }
    header += "\n" + QByteArray(kAxes[axes][0]) + " " + QByteArray::number(r.lines) + " " + kAxes[axes][1] + " " +
              QByteArray::number(r.length) + (rng() % 5 == 0 ? " " : "") + "\n";
    r.file = header;
    for (int s = 0; s < r.lines; ++s) {
        const Px* line = r.stored.data() + std::size_t(s) * std::size_t(r.length);
        if (rle && !(mixed && s > 0 && rng() % 2)) {
            r.file.append('\x02').append('\x02').append(char(r.length >> 8)).append(char(r.length & 0xFF));
            for (int c = 0; c < 4; ++c) {
                std::vector<std::uint8_t> comp(std::size_t(r.length));
                for (int q = 0; q < r.length; ++q)
                    comp[std::size_t(q)] = c == 0 ? line[q].r : c == 1 ? line[q].g : c == 2 ? line[q].b : line[q].e;
                appendComponentRuns(r.file, comp, rng);
            }
        } else {
            const auto same = [](const Px& a, const Px& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.e == b.e; };
            for (int q = 0; q < r.length; ++q) {
                int run = 0;
                while (oldRuns && q > 0 && q + run < r.length && run < 255 && same(line[q + run], line[q - 1]))
                    ++run;
                // Runs of one keep the flat size, and data of the flat size is flat.
                if (run >= 2) {
                    r.file.append("\x01\x01\x01", 3).append(char(run));
                    q += run - 1;
                    continue;
                }
                r.file.append(char(line[q].r)).append(char(line[q].g)).append(char(line[q].b)).append(char(line[q].e));
            }
        }
    }
    std::ostringstream recipe;
    recipe << "seed " << seed << ": " << kAxes[axes][0] << " " << r.lines << " " << kAxes[axes][1] << " " << r.length
           << (mixed ? " mixed" : rle ? " run-length" : oldRuns ? " old runs" : " flat") << ", " << lineCount << " header lines";
    r.recipe = recipe.str();
    return r;
}

float rgbeSample(std::uint8_t m, std::uint8_t e)
{
    return e == 0 ? 0.0f : float(std::ldexp(double(m) + 0.5, int(e) - 136));
}

} // namespace

// Seeded combinations of orientation, flat, old-run and run-length
// scanlines (mixed too) with random packet splits, header keys and widths about the run-length limits:
// the stored samples as the bytes say, the loaded picture upright (the
// correction keeps the order of samples, so a pixel moved to the wrong
// place shows as two samples out of order), sizes and exposure as written.
TEST(Hdr, SeededFilesReadAsTheirBytesSay)
{
    for (unsigned seed = 1; seed <= 24; ++seed) {
        const RandomHdr r = randomHdr(seed);
        SCOPED_TRACE(r.recipe);
        ISize size;
        std::vector<float> got;
        ASSERT_NO_THROW(got = decoded(r.file, &size));
        ASSERT_EQ(size, (ISize{r.length, r.lines}));
        for (std::size_t i = 0; i < r.stored.size(); ++i) {
            const Px& p = r.stored[i];
            ASSERT_EQ(got[3 * i], rgbeSample(p.r, p.e)) << "pixel " << i;
            ASSERT_EQ(got[3 * i + 1], rgbeSample(p.g, p.e)) << "pixel " << i;
            ASSERT_EQ(got[3 * i + 2], rgbeSample(p.b, p.e)) << "pixel " << i;
        }
        FileFormatHDR format;
        QBuffer buffer;
        buffer.setData(r.file);
        ImageInfo info;
        ASSERT_TRUE(format.GetImageInfo(&buffer, &info, nullptr));
        EXPECT_EQ(int(info.width), r.width);
        EXPECT_EQ(int(info.height), r.height);
        const Loaded l = load(r.file, seed % 2 == 0);
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        ASSERT_EQ(l.plane.size(), (ISize{r.width, r.height}));
        if (!std::isnan(r.exposure))
            EXPECT_EQ(l.meta->GetSection("/IFD0")->GetValue("Exposure").toDouble(), r.exposure);
        const std::vector<float> up = rgbOf(l.plane);
        std::vector<std::pair<float, float>> pairs;
        for (std::size_t i = 0; i < r.stored.size(); ++i) {
            const std::size_t at = (std::size_t(r.upright[i].second) * std::size_t(r.width) + std::size_t(r.upright[i].first)) * 3;
            for (int c = 0; c < 3; ++c)
                pairs.emplace_back(got[3 * i + std::size_t(c)], up[at + std::size_t(c)]);
        }
        std::sort(pairs.begin(), pairs.end());
        for (std::size_t i = 1; i < pairs.size(); ++i)
            ASSERT_LE(pairs[i - 1].second, pairs[i].second)
                << "stored " << pairs[i - 1].first << " and " << pairs[i].first << " out of order upright";
    }
}

// Seeded planes of random sizes (below and at the run-length width, and
// rows longer than one packet)
// and samples (zero, negative, NaN, tiny, above 1) saved and read back by
// ImageMagick in one run: each sample within RGBE's step of the pixel's
// largest, as ImageMagick's 16 bits clipped to 0..1 show it.
TEST(Hdr, SeededPlanesReachImageMagickAsSaved)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        std::string recipe;
        int w, h;
        std::vector<float> values;
    };
    std::vector<Case> cases;
    QStringList args;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 rng(seed);
        Case c;
        const int shape = int(rng() % 5);
        c.w = shape == 0 ? 1 + int(rng() % 7) : shape == 1 ? 8 : shape == 2 && seed % 6 == 0 ? 300 : 1 + int(rng() % 40);
        c.h = c.w > 40 ? 1 : 1 + int(rng() % 30);
        c.recipe = "seed " + std::to_string(seed) + ": " + std::to_string(c.w) + "x" + std::to_string(c.h);
        const float palette[] = {0.0f, -0.5f, std::numeric_limits<float>::quiet_NaN(), 1e-33f, 1.0f, 0.5f, 3.0f, 1e-3f};
        for (int i = 0; i < c.w * c.h * 3; ++i)
            c.values.push_back(rng() % 4 == 0 ? palette[rng() % 8] : float(rng() % 10000) / 9000.0f);
        const QByteArray file = save(floatPlane(c.w, c.h, c.values));
        ASSERT_FALSE(file.isEmpty()) << c.recipe;
        const QString path = dir.filePath(QStringLiteral("p%1.hdr").arg(seed));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(file);
        args << path;
        cases.push_back(std::move(c));
    }
    args << "-set" << "colorspace" << "sRGB" << "-depth" << "32" << "-define" << "quantum:format=floating-point"
         << "+adjoin" << "rgb:" + dir.filePath("im-%d.raw");
    ASSERT_TRUE(run("convert", args));
    for (std::size_t n = 0; n < cases.size(); ++n) {
        const Case& c = cases[n];
        SCOPED_TRACE(c.recipe);
        const std::vector<float> im = floatsOf(dir.filePath(QStringLiteral("im-%1.raw").arg(n)));
        ASSERT_EQ(im.size(), c.values.size());
        for (std::size_t p = 0; p < c.values.size(); p += 3) {
            float kept[3];
            for (int k = 0; k < 3; ++k)
                kept[k] = c.values[p + std::size_t(k)] > 0.0f ? c.values[p + std::size_t(k)] : 0.0f;
            float largest = std::max({kept[0], kept[1], kept[2]});
            if (largest <= 1e-32f)
                largest = kept[0] = kept[1] = kept[2] = 0.0f;
            for (int k = 0; k < 3; ++k)
                ASSERT_NEAR(im[p + std::size_t(k)], std::min(kept[k], 1.0f), largest / 128 + 2.0f / 65535)
                    << "pixel " << p / 3 << " channel " << k;
        }
    }
}

// In a run-length file each scanline says its form, as vips and ImageMagick
// take it: one without the run-length start is flat (old runs allowed), one
// whose start names another length is damaged.
TEST(Hdr, EachScanlineOfARunLengthFileSaysItsForm)
{
    const int w = 10;
    std::vector<Px> px;
    for (int i = 0; i < w; ++i)
        px.push_back({std::uint8_t(i * 10 + 5), std::uint8_t(i * 5 + 7), 100, 129});
    const auto coded = [&](int named) {
        QByteArray out("\x02\x02", 2);
        out.append(char(named >> 8)).append(char(named & 0xFF));
        for (int c = 0; c < 4; ++c) {
            out.append(char(w));
            for (const Px& p : px)
                out.append(char(c == 0 ? p.r : c == 1 ? p.g : c == 2 ? p.b : p.e));
        }
        return out;
    };
    QByteArray flat;
    for (const Px& p : px)
        flat.append(char(p.r)).append(char(p.g)).append(char(p.b)).append(char(p.e));
    QByteArray withRun = flat.left(4 * 6) + QByteArray("\x01\x01\x01\x04", 4);
    const QByteArray head = hdrFile("-Y 3 +X 10", {});
    std::vector<float> one;
    for (const Px& p : px)
        for (std::uint8_t m : {p.r, p.g, p.b})
            one.push_back(rgbeSample(m, p.e));
    std::vector<float> repeated = one;
    for (int i = 6; i < w; ++i)
        std::copy(one.begin() + 15, one.begin() + 18, repeated.begin() + 3 * i);
    std::vector<float> expected = one;
    expected.insert(expected.end(), one.begin(), one.end());
    expected.insert(expected.end(), repeated.begin(), repeated.end());
    std::vector<float> got;
    EXPECT_NO_THROW(got = decoded(head + coded(w) + flat + withRun + "\n"));
    EXPECT_EQ(got, expected);
    const Loaded damaged = load(head + coded(w) + coded(w + 2) + coded(w));
    EXPECT_FALSE(damaged.ok);
    EXPECT_EQ(damaged.error, "Read error!");
}

// Pixel data exactly as long as flat pixels is read flat, whatever it
// holds: an old-form marker (1, 1, 1, n) and a scanline start naming
// another length are pixels like any other.
TEST(Hdr, DataOfTheFlatSizeIsReadFlatWhateverItHolds)
{
    for (int w : {5, 8}) {
        SCOPED_TRACE(w);
        std::vector<Px> px;
        for (int i = 0; i < 2 * w; ++i)
            px.push_back({std::uint8_t(30 + 9 * i), std::uint8_t(200 - 5 * i), std::uint8_t(17 + i), std::uint8_t(127 + i % 4)});
        // Too narrow for run-length scanlines: its own length is no start either.
        if (w < 8)
            px[0] = {2, 2, 0, std::uint8_t(w)};
        px[3] = {1, 1, 1, 2};
        px[std::size_t(w)] = {2, 2, 0, 1};
        std::vector<float> want;
        for (const Px& p : px)
            for (std::uint8_t m : {p.r, p.g, p.b})
                want.push_back(rgbeSample(m, p.e));
        std::vector<float> got;
        EXPECT_NO_THROW(got = decoded(hdrFile(QStringLiteral("-Y 2 +X %1").arg(w).toLatin1(), px)));
        EXPECT_EQ(got, want);
    }
}

// The correction's low, mid and high by the rule: walking in from either
// end, stop at the first value not beyond the mean, or where the running
// count reaches 1/128 of all samples; mid is the mean of what lies between.
TEST(Hdr, CorrectionParametersFollowTheHistogramWalk)
{
    struct Run {
        int pixels;
        Px px; // grey: three samples of one value
    };
    const auto v = [](std::uint8_t m, std::uint8_t e) { return rgbeSample(m, e); };
    std::vector<Run> every;
    for (int m = 0; m < 256; ++m)
        every.push_back({1, {std::uint8_t(m), std::uint8_t(m), std::uint8_t(m), 128}});
    const struct {
        const char* name;
        std::vector<Run> runs;
        float low, mid, high;
    } cases[] = {
        // 768 samples, each value 3 of them: the second from either end
        // brings the count to 6 = 768 / 128; mid is the mean of m + 0.5
        // for m = 1..254, over 256.
        {"counts", every, v(1, 128), 0.5f, v(254, 128)},
        // The mean (286 a + b + c) / 288 is b itself, and c alone is below
        // 1/128: walking down stops at b, not beyond it.
        {"high meets the mean",
         {{286, {128, 128, 128, 126}}, {1, {136, 136, 136, 127}}, {1, {162, 162, 162, 134}}},
         v(128, 126),
         float((286.0 * v(128, 126) + v(136, 127)) / 287.0),
         v(136, 127)},
        // Three black pixels, one b and 511 c: the mean is b, the walk up
        // from 0 stops there.
        {"low meets the mean",
         {{3, {0, 0, 0, 0}}, {1, {255, 255, 255, 128}}, {511, {128, 128, 128, 129}}},
         v(255, 128),
         float((v(255, 128) + 511.0 * v(128, 129)) / 512.0),
         v(128, 129)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Px> px;
        for (const Run& r : c.runs)
            px.insert(px.end(), std::size_t(r.pixels), r.px);
        HdrCorrectionParams p;
        atHdrPixels(hdrFile(QStringLiteral("-Y 1 +X %1").arg(px.size()).toLatin1(), px), [&](HdrFileStruct& hdr) {
            PixelPlane plane;
            p = hdr.decodePlane(plane, 1, nullptr);
        });
        EXPECT_EQ(p.low, c.low);
        EXPECT_FLOAT_EQ(p.mid, c.mid);
        EXPECT_EQ(p.high, c.high);
    }
}
