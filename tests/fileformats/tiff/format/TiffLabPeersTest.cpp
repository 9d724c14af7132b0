// CIELab TIFF files between us and other programs (tiff_lab_peers.py):
// files of tifffile and ImageMagick read as their writers meant, and ours
// read by them as we meant. The colour engine holds a and b at 16 bits as
// (a + 128) * 257, neutral 32896; the file holds a * 256 signed, neutral 0.
// Float files (ImageMagick's, the format has no rule) hold L / 100 and
// a / 255 with negatives wrapped into the top half, neutral 0; the engine
// (a + 128) / 255.

#include "TiffFormatTestSupport.h"

#include "color/ColorXForm.h"
#include "color/ProfileManager.h"
#include "support/FileBytes.h"
#include "support/ToolOutput.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

using namespace TiffFormatTest;
using Triple = std::array<double, 3>;

// Known Lab values: a grey ramp (neutral at every lightness, white
// included) and saturated colours up to the ends of a and b.
const Triple kKnownLab[] = {{0, 0, 0},       {25, 0, 0},       {50, 0, 0},       {75, 0, 0},  {100, 0, 0},
                       {53.24, 80.09, 67.2}, {87.73, -86.18, 83.18}, {32.3, 79.2, -107.86}, {60, -128, 127},
                       {40, 127, -128}, {70, 0.75, -0.75}};
// sRGB colours for ImageMagick's own Lab file.
const std::array<int, 3> kKnownRgb[] = {{0, 0, 0}, {128, 128, 128}, {255, 255, 255}, {255, 0, 0}, {0, 160, 60}};

std::vector<std::uint8_t> toSrgb8(const PixelPlane& lab, const Orvik::DataStorage::ProfileRef& profile)
{
    Orvik::DataStorage::registerColorServices();
    const ChannelSet colour(0x1FFE);
    PixelPlane rgb(ChannelSet(kRgb), -1, lab.size());
    const auto srgb = Orvik::DataStorage::cManagerCMM_Profile::instance()->getProfile(QStringLiteral("*sRGB"));
    const Orvik::DataStorage::ProfileRef target(const_cast<Orvik::CMM::cProfile*>(srgb.get()));
    const auto xform =
        Orvik::DataStorage::getColorXForm(lab.getPixelFormat(colour), profile.get(), rgb.getPixelFormat(colour), target.get());
    EXPECT_TRUE(xform);
    if (!xform)
        return {};
    Orvik::DataStorage::copyData(rgb, lab, *xform, lab.rect(), {0, 0});
    return samplesOf<std::uint8_t>(rgb, kRgb, -1);
}

// The Lab of a plane sample by the engine's encoding.
Triple engineLab(const PixelPlane& plane, std::size_t px)
{
    if (plane.defaultType() == -1) {
        const auto v = samplesOf<std::uint8_t>(plane, kLab, -1);
        return {v[3 * px] * 100.0 / 255, v[3 * px + 1] - 128.0, v[3 * px + 2] - 128.0};
    }
    if (plane.defaultType() == -3) {
        const auto v = samplesOf<float>(plane, kLab, -3);
        return {v[3 * px] * 100.0, v[3 * px + 1] * 255.0 - 128, v[3 * px + 2] * 255.0 - 128};
    }
    const auto v = samplesOf<std::uint16_t>(plane, kLab, -2);
    return {v[3 * px] * 100.0 / 65535, v[3 * px + 1] / 257.0 - 128, v[3 * px + 2] / 257.0 - 128};
}

std::vector<std::vector<double>> numberLines(const QString& path)
{
    std::vector<std::vector<double>> out;
    for (const QByteArray& line : OrvikTest::fileBytes(path).split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        std::vector<double> row;
        for (const QByteArray& x : line.simplified().split(' '))
            row.push_back(x.toDouble());
        out.push_back(row);
    }
    return out;
}

void writeLines(const QString& path, const QByteArray& text)
{
    OrvikTest::writeFileBytes(path, text);
}

// The engine's 16-bit a and b can reach 127 at most, the file 127.996.
double engineRange(double v)
{
    return std::min(v, 127.0);
}

TEST(TiffLabPeers, PeerFilesReadAsTheirWritersMeant)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    QByteArray lab, rgb;
    for (const Triple& t : kKnownLab)
        lab += QByteArray::number(t[0]) + ' ' + QByteArray::number(t[1]) + ' ' + QByteArray::number(t[2]) + '\n';
    for (const auto& c : kKnownRgb)
        rgb += QByteArray::number(c[0]) + ' ' + QByteArray::number(c[1]) + ' ' + QByteArray::number(c[2]) + '\n';
    writeLines(QDir(d).filePath("lab.txt"), lab);
    writeLines(QDir(d).filePath("rgb.txt"), rgb);
    ASSERT_TRUE(OrvikTest::pythonOutput(QStringLiteral("tests/fileformats/tiff/format/tiff_lab_peers.py"),
                                        {QStringLiteral("make"), d}, d, 120000));
    const std::size_t n = std::size(kKnownLab);
    for (const char* name : {"tifffile8", "tifffile16", "tifffile16p"}) {
        SCOPED_TRACE(name);
        const Loaded l = loadTiff(OrvikTest::fileBytes(QDir(d).filePath(QString::fromLatin1(name) + ".tif")));
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        ASSERT_EQ(l.plane.width(), int(n));
        const bool eight = l.plane.defaultType() == -1;
        // One step of the file: 8 bits a whole unit, 16 bits 1/256 (and
        // the engine's 1/257 on top).
        const double step = eight ? 0.0 : 1.0 / 256 + 1.0 / 257;
        const std::vector<std::uint8_t> srgb = toSrgb8(l.plane, l.profile);
        ASSERT_EQ(srgb.size(), 3 * n);
        for (std::size_t i = 0; i < n; ++i) {
            SCOPED_TRACE(i);
            const Triple got = engineLab(l.plane, i);
            const double a = eight ? std::round(kKnownLab[i][1]) : engineRange(kKnownLab[i][1]);
            const double b = eight ? std::round(kKnownLab[i][2]) : engineRange(kKnownLab[i][2]);
            EXPECT_NEAR(got[0], kKnownLab[i][0], eight ? 0.2 : 0.002);
            EXPECT_NEAR(got[1], eight ? std::min(a, 127.0) : a, step);
            EXPECT_NEAR(got[2], eight ? std::min(b, 127.0) : b, step);
            // Neutral stays neutral (the engine's own 8-bit path may be one
            // level apart).
            if (kKnownLab[i][1] == 0 && kKnownLab[i][2] == 0) {
                EXPECT_LE(std::abs(srgb[3 * i] - srgb[3 * i + 1]), eight ? 1 : 0);
                EXPECT_LE(std::abs(srgb[3 * i + 1] - srgb[3 * i + 2]), eight ? 1 : 0);
            }
        }
    }
    // ImageMagick's files: the Lab it reads itself, which at 16 bits takes
    // a and b as 255 / 65535 of the stored value, not 1 / 256 (up to a / 256
    // apart), and prints floats through 16-bit steps.
    for (const char* name : {"magick16", "magickf"}) {
        SCOPED_TRACE(name);
        const Loaded l = loadTiff(OrvikTest::fileBytes(QDir(d).filePath(QString::fromLatin1(name) + ".tif")));
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        EXPECT_EQ(l.plane.defaultType(), QByteArray(name) == "magickf" ? -3 : -2);
        const auto want = numberLines(QDir(d).filePath(QString::fromLatin1(name) + ".txt"));
        ASSERT_EQ(want.size(), std::size(kKnownRgb));
        ASSERT_EQ(l.plane.width(), int(want.size()));
        for (std::size_t i = 0; i < want.size(); ++i) {
            const Triple got = engineLab(l.plane, i);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(got[c], want[i][c], 0.012 + std::abs(want[i][c]) / 256) << i << " " << c;
        }
    }
}

// The engine's samples of the known values, saved 8 and 16 bits, in strips
// and in tiles (tifffile has no LZW of its own here); tifffile's stored
// samples decoded by the file's rule give the values back, and
// ImageMagick turns the greys into neutral sRGB.
TEST(TiffLabPeers, OurFilesReadByPeersAsWeMeant)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    const std::size_t n = std::size(kKnownLab);
    QByteArray list;
    struct Case {
        const char* name;
        int type;
        std::uint16_t compression;
        std::uint32_t tile;
    } cases[] = {{"ours8", -1, 1, 0}, {"ours16", -2, 1, 0}, {"ours16tiles", -2, 1, 16}, {"oursf", -3, 1, 0}};
    for (const Case& c : cases) {
        PixelPlane plane(ChannelSet(kLab), c.type, Orvik::ISize{int(n), 1});
        std::vector<double> held;
        for (const Triple& t : kKnownLab) {
            if (c.type == -1) {
                held.push_back(std::round(t[0] * 255 / 100));
                for (int k = 1; k < 3; ++k)
                    held.push_back(std::min(std::round(t[k]), 127.0) + 128);
            } else if (c.type == -3) {
                held.push_back(t[0] / 100);
                for (int k = 1; k < 3; ++k)
                    held.push_back((engineRange(t[k]) + 128) / 255);
            } else {
                held.push_back(std::round(t[0] * 65535 / 100));
                for (int k = 1; k < 3; ++k)
                    held.push_back(std::round((engineRange(t[k]) + 128) * 257));
            }
        }
        setHeld(plane, held, PixelFormat(ChannelSet(kLab), c.type), c.type);
        SaveSetup s;
        s.compression = c.compression;
        s.features = 0;
        if (c.tile) {
            s.division = 2;
            s.tileWidth = s.tileHeight = c.tile;
        }
        const Saved saved = saveTiff(plane, s);
        ASSERT_TRUE(saved.ok) << saved.error.toStdString();
        OrvikTest::writeFileBytes(QDir(d).filePath(QString::fromLatin1(c.name) + ".tif"), saved.bytes);
        list += QByteArray(c.name) + (c.type == -1 ? " 8\n" : c.type == -3 ? " 32\n" : " 16\n");
    }
    writeLines(QDir(d).filePath("saved.txt"), list);
    ASSERT_TRUE(OrvikTest::pythonOutput(QStringLiteral("tests/fileformats/tiff/format/tiff_lab_peers.py"),
                                        {QStringLiteral("check"), d}, d, 120000));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto peer = numberLines(QDir(d).filePath(QString::fromLatin1(c.name) + ".peer"));
        ASSERT_EQ(peer.size(), n);
        const bool eight = c.type == -1, real = c.type == -3;
        for (std::size_t i = 0; i < n; ++i) {
            SCOPED_TRACE(i);
            // ImageMagick prints a float file's Lab through 16-bit steps.
            EXPECT_NEAR(peer[i][0], kKnownLab[i][0], eight ? 0.2 : real ? 0.002 : 0.001);
            for (int k = 1; k < 3; ++k) {
                // The float form wraps -127.5 to 0.5, its top: below that a
                // stays negative, which ImageMagick takes for 0 (we read it).
                if (real && kKnownLab[i][k] < -127.5)
                    continue;
                EXPECT_NEAR(peer[i][k], eight ? std::min(std::round(kKnownLab[i][k]), 127.0) : engineRange(kKnownLab[i][k]),
                            eight ? 0.0 : real ? 0.006 : 0.5 / 256 + 0.5 / 257);
            }
            // ImageMagick's own white is one level green.
            if (kKnownLab[i][1] == 0 && kKnownLab[i][2] == 0) {
                EXPECT_LE(std::abs(peer[i][3] - peer[i][4]), 1);
                EXPECT_LE(std::abs(peer[i][4] - peer[i][5]), 1);
                EXPECT_EQ(peer[i][3], peer[i][5]);
            }
        }
    }
}

} // namespace
