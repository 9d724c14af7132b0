// Whole loads of DNGs from DngWriter.h held against outside readings of the
// same file: LibRaw's dcraw_emu for geometry and colour, exiftool for the
// shooting data (both test oracles only).

#include "DngWriter.h"

#include "fileformats/FileFormatBase.h"
#include "fileformats/raw/FileFormatLibRaw.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "support/FileBytes.h"

#include <QBuffer>
#include <QDateTime>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using namespace Orvik::Document::FileFormat;
using namespace Orvik::DataStorage;
using Orvik::ISize;
using Orvik::Document::MetaData;
using namespace DngTest;

struct Picture {
    int w = 0, h = 0;
    std::vector<double> rgb; // row by row, 0..1
    double at(int x, int y, int c) const { return rgb[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 3 + std::size_t(c)]; }
};

QString writeFile(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath(QStringLiteral("o.dng"));
    OrvikTest::writeFileBytes(path, bytes);
    return path;
}

// dcraw_emu's 16-bit picture of a file (bilinear, clipped highlights, the
// camera's white; linear ProPhoto unless told), from its PPM on standard
// output.
Picture dcrawEmu(const QString& path, QStringList output = {"-4", "-o", "4"})
{
    QProcess p;
    p.start(QStringLiteral("dcraw_emu"), output + QStringList{"-w", "-q", "0", "-H", "0", "-Z", "-", path});
    Picture pic;
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return pic;
    const QByteArray ppm = p.readAllStandardOutput();
    const QList<QByteArray> head = ppm.left(64).split('\n');
    if (head.size() < 3 || head[0] != "P6")
        return pic;
    const QList<QByteArray> dims = head[1].split(' ');
    pic.w = dims[0].toInt();
    pic.h = dims[1].toInt();
    const int offset = head[0].size() + head[1].size() + head[2].size() + 3;
    pic.rgb.resize(std::size_t(pic.w) * std::size_t(pic.h) * 3);
    if (ppm.size() < offset + int(pic.rgb.size() * 2))
        return Picture();
    for (std::size_t i = 0; i < pic.rgb.size(); ++i)
        pic.rgb[i] = double((std::uint8_t(ppm[int(offset + 2 * i)]) << 8) | std::uint8_t(ppm[int(offset + 2 * i + 1)])) /
                     65535.0;
    return pic;
}

// Our development of the bytes: the kept linear ProPhoto plane, or the
// finished 16-bit plane.
Picture developed(const QByteArray& bytes, bool finished = false)
{
    FileFormatLibRaw format;
    format.m_Flags = 1;
    QBuffer device;
    device.setData(bytes);
    PixelPlane plane;
    MetaData::ptr_t meta(new MetaData);
    Picture pic;
    if (!format.LoadPlane(&device, &plane, nullptr, &meta, nullptr, nullptr))
        return pic;
    const PixelPlane linear =
        finished ? plane : meta->GetSection("/TMP/FILTER_Raw")->GetValue("rawData").value<PixelPlane>();
    pic.w = linear.width();
    pic.h = linear.height();
    if (finished) {
        std::vector<std::uint16_t> v(std::size_t(pic.w) * std::size_t(pic.h) * 3);
        tGetData(linear, linear.rect(), v.data(), 0, PixelFormat(ChannelSet(0x1Cu), -2));
        for (std::uint16_t x : v)
            pic.rgb.push_back(x / 65535.0);
    } else {
        std::vector<float> v(std::size_t(pic.w) * std::size_t(pic.h) * 3);
        tGetData(linear, linear.rect(), v.data(), 0, PixelFormat(ChannelSet(0x1Cu), -3));
        pic.rgb.assign(v.begin(), v.end());
    }
    return pic;
}

// Correlation of the green of two pictures of one size.
double greenCorrelation(const Picture& a, const Picture& b)
{
    double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
    const int n = a.w * a.h;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
            const double u = a.at(x, y, 1), v = b.at(x, y, 1);
            sa += u;
            sb += v;
            saa += u * u;
            sbb += v * v;
            sab += u * v;
        }
    const double cov = sab - sa * sb / n, va = saa - sa * sa / n, vb = sbb - sb * sb / n;
    return cov / std::sqrt(va * vb);
}

// A grey scene lit unevenly: bright in the top-left corner, falling off
// faster across than down, so each of the eight orientations differs.
DngContent cornerScene(std::uint16_t orientation)
{
    DngContent s;
    s.width = 48;
    s.height = 30;
    s.black = 64;
    s.white = 4095;
    s.make = "Orvik";
    s.model = "Test Camera";
    s.orientation = orientation;
    const double neutral[3] = {0.5, 1.0, 0.7}; // the file's AsShotNeutral
    s.samples.resize(std::size_t(s.width) * s.height);
    for (std::uint32_t y = 0; y < s.height; ++y)
        for (std::uint32_t x = 0; x < s.width; ++x) {
            const double fx = double(x) / s.width, fy = double(y) / s.height;
            const double v = 0.08 + 0.6 * (1 - fx) * (1 - fx) * (1 - 0.5 * fy);
            const int c = s.cfa[(y % 2) * 2 + x % 2];
            s.samples[std::size_t(y) * s.width + x] = std::uint16_t(s.black + v * neutral[c] * (s.white - s.black));
        }
    return s;
}

TEST(RawOracle, OddSizesAndActiveAreaAsDcrawEmuCropsThem)
{
    // Odd sides, and margins that start the visible image on another colour
    // of the pattern: dcraw_emu's size, its picture, and grey stays grey.
    const std::uint8_t xtrans[36] = {1, 1, 0, 1, 1, 2, 1, 1, 2, 1, 1, 0, 2, 0, 1, 0, 2, 1,
                                     1, 1, 2, 1, 1, 0, 1, 1, 0, 1, 1, 2, 0, 2, 1, 2, 0, 1};
    const struct {
        Layout layout;
        std::uint32_t w, h;
        std::uint32_t area[4]; // top, left, bottom, right
    } cases[] = {{Layout::Bayer2x2, 49, 31, {0, 0, 0, 0}},
                 {Layout::Bayer2x2, 48, 30, {1, 0, 30, 47}},
                 {Layout::Bayer2x2, 51, 33, {3, 2, 30, 49}},
                 {Layout::XTrans6x6, 50, 40, {1, 3, 37, 48}}};
    for (const auto& c : cases) {
        DngContent s = cornerScene(1);
        const DngContent base = s;
        const std::uint32_t p = c.layout == Layout::XTrans6x6 ? 6 : 2;
        s.layout = c.layout;
        if (p == 6)
            std::copy(xtrans, xtrans + 36, s.cfa);
        s.width = c.w;
        s.height = c.h;
        std::copy(std::begin(c.area), std::end(c.area), s.activeArea);
        // The scene of cornerScene, stretched over the whole sensor; a DNG's
        // pattern starts at its active area.
        s.samples.resize(std::size_t(c.w) * c.h);
        const double neutral[3] = {0.5, 1.0, 0.7};
        for (std::uint32_t y = 0; y < c.h; ++y)
            for (std::uint32_t x = 0; x < c.w; ++x) {
                const double fx = double(x) / c.w, fy = double(y) / c.h;
                const double v = 0.08 + 0.6 * (1 - fx) * (1 - fx) * (1 - 0.5 * fy);
                const int colour = s.cfa[((y + 6 - c.area[0] % 6) % p) * p + (x + 6 - c.area[1] % 6) % p];
                s.samples[std::size_t(y) * c.w + x] =
                    std::uint16_t(base.black + v * neutral[colour] * (base.white - base.black));
            }
        QTemporaryDir dir;
        const QByteArray bytes = dngFile(s);
        const Picture theirs = dcrawEmu(writeFile(dir, bytes));
        ASSERT_GT(theirs.w, 0);
        const Picture ours = developed(bytes);
        ASSERT_EQ((ISize{ours.w, ours.h}), (ISize{theirs.w, theirs.h})) << c.w << " x " << c.h;
        EXPECT_GT(greenCorrelation(ours, theirs), 0.98) << c.w << " x " << c.h;
        double worst = 0;
        for (int y = 2; y < ours.h - 2; ++y)
            for (int x = 2; x < ours.w - 2; ++x)
                worst = std::max({worst, std::abs(ours.at(x, y, 0) / ours.at(x, y, 1) - 1),
                                  std::abs(ours.at(x, y, 2) / ours.at(x, y, 1) - 1)});
        EXPECT_LT(worst, 0.02) << c.w << " x " << c.h << ": grey came out coloured";

    }
}

TEST(RawOracle, EveryOrientationAsDcrawEmuTurnsIt)
{
    for (std::uint16_t o = 1; o <= 8; ++o) {
        QTemporaryDir dir;
        const QByteArray bytes = dngFile(cornerScene(o));
        const Picture theirs = dcrawEmu(writeFile(dir, bytes));
        ASSERT_GT(theirs.w, 0) << "dcraw_emu failed on orientation " << o;
        const Picture ours = developed(bytes);
        ASSERT_EQ((ISize{ours.w, ours.h}), (ISize{theirs.w, theirs.h})) << "orientation " << o;
        EXPECT_GT(greenCorrelation(ours, theirs), 0.98) << "orientation " << o;
    }
}

TEST(RawOracle, PreviewTurnsWithThePlane)
{
    // The embedded thumbnail ramps red across and green down; which source
    // corner lands at the preview's top-left and top-right (0 low, 1 high
    // end of x, then of y), by the orientation tag's definition.
    const int corners[8][4] = {{0, 0, 1, 0}, {1, 0, 0, 0}, {1, 1, 0, 1}, {0, 1, 1, 1},
                               {0, 0, 0, 1}, {0, 1, 0, 0}, {1, 1, 1, 0}, {1, 0, 1, 1}};
    for (std::uint16_t o = 1; o <= 8; ++o) {
        DngContent s = cornerScene(o);
        s.thumbWidth = 60;
        s.thumbHeight = 40;
        FileFormatLibRaw format;
        QBuffer device;
        device.setData(dngFile(s));
        PixelPlane plane;
        QImage preview;
        ASSERT_TRUE(format.LoadPlane(&device, &plane, nullptr, nullptr, &preview, nullptr));
        ASSERT_FALSE(preview.isNull());
        EXPECT_EQ(preview.width() > preview.height(), plane.width() > plane.height()) << "orientation " << o;
        const QColor tl = preview.pixelColor(0, 0), tr = preview.pixelColor(preview.width() - 1, 0);
        const int* want = corners[o - 1];
        EXPECT_EQ(tl.red() > 128, want[0] == 1) << "orientation " << o;
        EXPECT_EQ(tl.green() > 128, want[1] == 1) << "orientation " << o;
        EXPECT_EQ(tr.red() > 128, want[2] == 1) << "orientation " << o;
        EXPECT_EQ(tr.green() > 128, want[3] == 1) << "orientation " << o;
    }
}

// Four bands of flat colour: a neutral (raw in the proportions of the
// AsShotNeutral), then a red, a green and a blue object.
DngContent bandScene(std::uint16_t black, std::uint16_t white)
{
    DngContent s;
    s.width = 64;
    s.height = 24;
    s.black = black;
    s.white = white;
    s.make = "Orvik";
    s.model = "Test Camera";
    const double bands[4][3] = {{0.25, 0.5, 0.35}, {0.45, 0.2, 0.1}, {0.12, 0.55, 0.15}, {0.08, 0.25, 0.4}};
    s.samples.resize(std::size_t(s.width) * s.height);
    for (std::uint32_t y = 0; y < s.height; ++y)
        for (std::uint32_t x = 0; x < s.width; ++x) {
            const int c = s.cfa[(y % 2) * 2 + x % 2];
            s.samples[std::size_t(y) * s.width + x] =
                std::uint16_t(std::lround(black + bands[x / 16][c] * (white - black)));
        }
    return s;
}

// The mean colour inside band b (its borders left out).
std::array<double, 3> bandMean(const Picture& p, int b)
{
    std::array<double, 3> m{0, 0, 0};
    int n = 0;
    for (int y = 4; y < p.h - 4; ++y)
        for (int x = b * 16 + 4; x < b * 16 + 12; ++x, ++n)
            for (int c = 0; c < 3; ++c)
                m[std::size_t(c)] += p.at(x, y, c);
    for (double& v : m)
        v /= n;
    return m;
}

TEST(RawOracle, ColoursAsDcrawEmuDevelopsThem)
{
    QTemporaryDir dir;
    const QByteArray bytes = dngFile(bandScene(64, 4095));
    const Picture theirs = dcrawEmu(writeFile(dir, bytes));
    ASSERT_GT(theirs.w, 0);
    const Picture ours = developed(bytes);
    ASSERT_EQ(ours.w, theirs.w);
    // The camera's neutral develops to grey, and every colour, taken
    // relative to that grey, to what dcraw_emu makes of it (the two adapt
    // the white apart, hence the allowance).
    const auto grey = bandMean(ours, 0), theirGrey = bandMean(theirs, 0);
    EXPECT_NEAR(grey[0] / grey[1], 1.0, 0.005);
    EXPECT_NEAR(grey[2] / grey[1], 1.0, 0.005);
    for (int b = 1; b < 4; ++b) {
        const auto o = bandMean(ours, b), t = bandMean(theirs, b);
        for (int c = 0; c < 3; ++c) {
            const double want = t[std::size_t(c)] / theirGrey[1];
            EXPECT_NEAR(o[std::size_t(c)] / grey[1], want, 0.03 * std::max(want, 1.0)) << "band " << b << " channel " << c;
        }
    }
}

TEST(RawOracle, ShootingDataAsExiftoolReadsIt)
{
    DngContent s = bandScene(64, 4095);
    s.make = "Canon";
    s.model = "Canon EOS 5D Mark II";
    s.iso = 400;
    s.exposure = 1.0 / 250;
    s.fNumber = 5.6;
    s.focalLength = 35;
    s.dateTime = "2024:05:17 13:45:10";
    const QByteArray bytes = dngFile(s);
    QTemporaryDir dir;
    QProcess p;
    p.start(QStringLiteral("exiftool"), {"-j", "-n", "-Make", "-Model", "-ISO", "-ExposureTime", "-FNumber",
                                         "-FocalLength", "-ModifyDate", writeFile(dir, bytes)});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QJsonObject tool = QJsonDocument::fromJson(p.readAllStandardOutput()).array().at(0).toObject();
    ASSERT_TRUE(tool.contains("ISO")) << "exiftool read no ISO";

    FileFormatLibRaw format;
    QBuffer device;
    device.setData(bytes);
    MetaData::ptr_t meta(new MetaData);
    ASSERT_TRUE(format.LoadMetaInfo(&device, &meta));
    const auto exif = meta->GetSection("/EXIF");
    const auto std = meta->GetSection("/STD");
    ASSERT_TRUE(exif && std);
    EXPECT_EQ(std->GetValue("Make").toString(), tool["Make"].toString());
    // LibRaw drops the maker's name from the front of the model.
    EXPECT_TRUE(tool["Model"].toString().endsWith(std->GetValue("Model").toString()));
    EXPECT_FLOAT_EQ(exif->GetValue("iso_speed").toFloat(), float(tool["ISO"].toDouble()));
    EXPECT_FLOAT_EQ(exif->GetValue("shutter").toFloat(), float(tool["ExposureTime"].toDouble()));
    EXPECT_FLOAT_EQ(exif->GetValue("aperture").toFloat(), float(tool["FNumber"].toDouble()));
    EXPECT_FLOAT_EQ(exif->GetValue("focal_len").toFloat(), float(tool["FocalLength"].toDouble()));
    const qint64 when =
        QDateTime::fromString(tool["ModifyDate"].toString(), QStringLiteral("yyyy:MM:dd HH:mm:ss")).toSecsSinceEpoch();
    EXPECT_EQ(exif->GetValue("timestamp").toLongLong(), when);
    EXPECT_EQ(std->GetValue("CreationDate").toLongLong(), when);
}

TEST(RawOracle, DevelopedLevelsDoNotDependOnBlackAndWhite)
{
    // One scene stored between different black and white levels (a DNG
    // that states no black has black 0) develops alike, as dcraw_emu's
    // grey also does.
    QTemporaryDir dir;
    const QByteArray first = dngFile(bandScene(64, 4095));
    const Picture reference = developed(first);
    ASSERT_GT(reference.w, 0);
    const double theirGrey = bandMean(dcrawEmu(writeFile(dir, first)), 0)[1];
    const std::pair<std::uint16_t, std::uint16_t> levels[] = {{1024, 65535}, {0, 65535}, {0, 1023}};
    for (const auto& l : levels) {
        const QByteArray bytes = dngFile(bandScene(l.first, l.second));
        EXPECT_NEAR(bandMean(dcrawEmu(writeFile(dir, bytes)), 0)[1], theirGrey, 0.002);
        const Picture ours = developed(bytes);
        ASSERT_EQ(ours.w, reference.w);
        for (int b = 0; b < 4; ++b)
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(bandMean(ours, b)[std::size_t(c)], bandMean(reference, b)[std::size_t(c)], 0.003)
                    << "black " << l.first << " white " << l.second << " band " << b << " channel " << c;
    }
}

TEST(RawOracle, BlackAndClippedWhiteTakeTheEndsOfSixteenBits)
{
    // Every sample at the black level develops to 0, every one at the white
    // level to full white (none of it lost to rounding or a scale).
    for (const auto& l : {std::pair<std::uint16_t, std::uint16_t>{64, 4095}, {0, 65535}}) {
        for (const bool white : {false, true}) {
            DngContent s = bandScene(l.first, l.second);
            std::fill(s.samples.begin(), s.samples.end(), white ? l.second : l.first);
            const Picture ours = developed(dngFile(s), true);
            ASSERT_GT(ours.w, 0);
            const auto [lo, hi] = std::minmax_element(ours.rgb.begin(), ours.rgb.end());
            // One step of rounding allowed at the top.
            EXPECT_GE(*lo, white ? 65534 / 65535.0 : 0.0) << "white level " << l.second << (white ? " white" : " black");
            EXPECT_EQ(*hi, white ? 1.0 : 0.0) << "white level " << l.second << (white ? " white" : " black");
        }
    }
}

TEST(RawOracle, CutFilesAreRefused)
{
    // Pixel data running past the end of the file, and a file cut before
    // its directories: refused with a message, nothing developed, the way
    // dcraw_emu refuses them too.
    const DngContent s = bandScene(64, 4095);
    const QByteArray whole = dngFile(s);
    const QByteArray strip = TiffBuilder::u16({273, 4}) + TiffBuilder::u32({1, 8});
    const int at = whole.indexOf(strip);
    ASSERT_GT(at, 0);
    QByteArray late = whole;
    late.replace(at + 8, 4, TiffBuilder::u32({std::uint32_t(8 + s.samples.size())}));
    for (const QByteArray& bytes : {late, whole.left(whole.size() / 2)}) {
        QTemporaryDir dir;
        EXPECT_EQ(dcrawEmu(writeFile(dir, bytes)).w, 0) << "dcraw_emu developed it";
        FileFormatLibRaw format;
        QBuffer device;
        device.setData(bytes);
        PixelPlane plane;
        EXPECT_FALSE(format.LoadPlane(&device, &plane, nullptr, nullptr, nullptr, nullptr));
        EXPECT_EQ(plane.width(), 0);
        // The window's box says why.
        EXPECT_TRUE(format.m_LastError == "Read error!" || format.m_LastError == "Bad File Format")
            << format.m_LastError.toStdString();
        ImageInfo info;
        EXPECT_FALSE(format.GetImageInfo(&device, &info, nullptr));
    }
}

} // namespace
