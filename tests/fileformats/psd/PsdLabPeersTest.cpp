// Lab PSD files between us and other programs: a file holds 16-bit a and b
// as a * 256 + 32768 (neutral 32768, as psd-tools and ImageMagick read
// it), the colour engine as (a + 128) * 257 (neutral 32896). Hand-made
// files read as the format means them; ours read by psd-tools (merged
// image and layer) and ImageMagick as we meant (psd_lab_peers.py).

#include "PsdTestSupport.h"
#include "support/FileBytes.h"
#include "support/ToolOutput.h"

#include "document/LayerGroup.h"
#include "document/RasterLayer.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

using Lab = std::array<double, 3>;

// A grey ramp and saturated colours up to the ends of a and b.
const Lab kPsdLab[] = {{0, 0, 0},        {25, 0, 0},      {50, 0, 0},          {100, 0, 0},
                       {53.24, 80.09, 67.2}, {87.73, -86.18, 83.18}, {60, -128, 127}, {70, 0.75, -0.75}};
constexpr int kCount = int(std::size(kPsdLab));

// The engine reaches a = 127 at most at 16 bits (and 8 bits), the file 127.996.
double held(double v)
{
    return std::min(v, 127.0);
}

Lab engineLab(const PixelPlane& plane, int i, int type)
{
    if (type == -1)
        return {samples(plane, 9)[i] * 100.0 / 255, samples(plane, 10)[i] - 128.0, samples(plane, 11)[i] - 128.0};
    return {samples16(plane, 9)[i] * 100.0 / 65535, samples16(plane, 10)[i] / 257.0 - 128,
            samples16(plane, 11)[i] / 257.0 - 128};
}

TEST(PsdLabPeers, HandMadeFilesReadAsTheFormatMeansThem)
{
    for (int depth : {8, 16})
        for (int compression : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "depth " << depth << " compression " << compression);
            PsdContent s;
            s.mode = 9;
            s.depth = std::uint16_t(depth);
            s.width = kCount;
            s.height = 1;
            s.compression = compression;
            for (int c = 0; c < 3; ++c) {
                QByteArray row;
                for (const Lab& v : kPsdLab) {
                    const double stored = depth == 8 ? (c == 0 ? v[0] * 255 / 100 : std::round(v[c]) + 128)
                                                     : (c == 0 ? v[0] * 65535 / 100 : (v[c] + 128) * 256);
                    const long u = std::min(std::lround(stored), depth == 8 ? 255L : 65535L);
                    if (depth == 16)
                        be16(row, std::uint32_t(u));
                    else
                        row.append(char(u));
                }
                s.rows.push_back({row});
            }
            const Loaded l = loadPlane(buildPsd(s));
            ASSERT_TRUE(l.ok) << l.error.toStdString();
            const int type = depth == 8 ? -1 : -2;
            for (int i = 0; i < kCount; ++i) {
                SCOPED_TRACE(i);
                const Lab got = engineLab(l.plane, i, type);
                EXPECT_NEAR(got[0], kPsdLab[i][0], depth == 8 ? 0.2 : 0.001);
                for (int c = 1; c < 3; ++c)
                    EXPECT_NEAR(got[c], depth == 8 ? held(std::round(kPsdLab[i][c])) : held(kPsdLab[i][c]),
                                depth == 8 ? 0.0 : 0.5 / 256 + 0.5 / 257);
            }
        }
}

// Saved 8 and 16 bits: psd-tools' stored samples, merged and layer, give
// the values back; ImageMagick's reading is within its own scale (a as
// 255 / 65535 of the stored value, 8-bit neutral at 127.5); and our own
// document reader takes the layer back.
TEST(PsdLabPeers, OurFilesReadByPeersAsWeMeant)
{
    QTemporaryDir dir;
    QStringList files;
    std::vector<PixelPlane> planes;
    for (int type : {-1, -2}) {
        PixelPlane plane(ChannelSet(0x2E00), type, ISize{kCount, 1});
        for (int id : {9, 10, 11, 13}) {
            std::vector<std::uint8_t> bytes;
            for (const Lab& v : kPsdLab) {
                const double x = id == 13 ? 1 : id == 9 ? v[0] / 100 : (held(v[id - 9]) + 128) / 255;
                if (type == -1) {
                    bytes.push_back(std::uint8_t(id == 9 || id == 13 ? std::lround(x * 255) : std::lround(held(v[id - 9])) + 128));
                } else {
                    const auto u = std::uint16_t(std::lround(x * 65535));
                    bytes.push_back(std::uint8_t(u & 0xFF));
                    bytes.push_back(std::uint8_t(u >> 8));
                }
            }
            fillChannel(plane, id, bytes);
        }
        SaveChoices c;
        c.sampleType = type;
        c.profile = false;
        const QByteArray f = savePlane(plane, c);
        ASSERT_FALSE(f.isEmpty());
        files << QDir(dir.path()).filePath(type == -1 ? "ours8.psd" : "ours16.psd");
        OrvikTest::writeFileBytes(files.back(), f);
        planes.push_back(plane);
    }
    ASSERT_TRUE(OrvikTest::pythonOutput(QStringLiteral("tests/fileformats/psd/psd_lab_peers.py"), files, dir.path(),
                                        120000));
    for (std::size_t k = 0; k < planes.size(); ++k) {
        const bool eight = k == 0;
        SCOPED_TRACE(files[int(k)].toStdString());
        std::vector<std::vector<double>> peer;
        QString peerFile = files[int(k)];
        peerFile.chop(4);
        for (const QByteArray& line : OrvikTest::fileBytes(peerFile + ".peer").split('\n')) {
            if (line.trimmed().isEmpty())
                continue;
            peer.emplace_back();
            for (const QByteArray& x : line.simplified().split(' '))
                peer.back().push_back(x.toDouble());
        }
        ASSERT_EQ(peer.size(), std::size_t(kCount));
        for (int i = 0; i < kCount; ++i) {
            SCOPED_TRACE(i);
            ASSERT_EQ(peer[std::size_t(i)].size(), 9u);
            const Lab want = {kPsdLab[i][0], eight ? held(std::round(kPsdLab[i][1])) : held(kPsdLab[i][1]),
                              eight ? held(std::round(kPsdLab[i][2])) : held(kPsdLab[i][2])};
            for (int part = 0; part < 2; ++part) // merged, layer
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(peer[std::size_t(i)][std::size_t(3 * part + c)], want[c],
                                c == 0 ? (eight ? 0.2 : 0.001) : eight ? 0.0 : 0.5 / 256 + 0.5 / 257)
                        << (part ? "layer " : "merged ") << c;
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(peer[std::size_t(i)][std::size_t(6 + c)], want[c],
                            c == 0 ? 0.2 : eight ? 0.51 : 0.012 + std::abs(want[c]) / 256)
                    << "ImageMagick " << c;
        }
        // The layer comes back through the layer channel reader.
        Doc d;
        loadDoc(OrvikTest::fileBytes(files[int(k)]), d);
        ASSERT_TRUE(d.ok) << d.error.toStdString();
        auto& layers = static_cast<Orvik::Document::LayerGroup*>(d.list.current()->RootForEdit().detach())->ChildrenForEdit();
        ASSERT_EQ(layers.size(), 1u);
        const Orvik::Document::PlanePtr* slot = layers.front().detach()->ContentForEdit();
        ASSERT_TRUE(slot && *slot);
        for (int i = 0; i < kCount; ++i)
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(engineLab(**slot, i, eight ? -1 : -2)[c], engineLab(planes[k], i, eight ? -1 : -2)[c],
                            eight ? 1e-9 : 1.01 / 257)
                    << "layer read back " << i << " " << c;
    }
}

} // namespace
