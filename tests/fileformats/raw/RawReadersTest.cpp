// The raw image readers on LibRaw views made here: the Bayer pattern and
// mosaic, the RAF straightening and its guard, GMCY's refusal of 8-bit
// data, the EXR black base, unknown letters and hostile sizes.

#include "fileformats/BaseBehaviours.h"
#include "fileformats/raw/CameraSensor.h"
#include "fileformats/raw/LibRawView.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

using namespace Orvik::Document::FileFormat;
using namespace Orvik::DataStorage;

struct Sensor {
    std::vector<std::uint16_t> samples;
    LibRawView view;

    Sensor(std::uint32_t w, std::uint32_t h, const char* cdesc = "RGBG", int colors = 4)
    {
        samples.resize(std::size_t(w) * h);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = std::uint16_t(100 + i % 3000);
        view.rawWidth = view.dataRawWidth = w;
        view.rawHeight = view.dataRawHeight = h;
        view.width = view.dataWidth = w;
        view.height = view.dataHeight = h;
        view.rawImage = samples.data();
        std::strncpy(view.cdesc, cdesc, 4);
        view.colors = colors;
        view.filters = 0x94949494u;
        view.maximum = 4095;
        view.rawBits = 12;
    }
};

std::vector<std::uint16_t> rgbOf(const PixelPlane& p)
{
    std::vector<std::uint16_t> v(std::size_t(p.width()) * std::size_t(p.height()) * 3);
    tGetData(p, p.rect(), v.data(), 0, PixelFormat(ChannelSet(0x1Cu), -2));
    return v;
}

TEST(RawReaders, BayerPatternAndMosaic)
{
    Sensor in(8, 6);
    in.view.leftMargin = 2;
    in.view.topMargin = 1;
    in.view.width = in.view.dataWidth = 4;
    in.view.height = in.view.dataHeight = 4;
    CameraSensor s;
    s.FillFromLibRaw(in.view);
    PixelPlane plane;
    ASSERT_TRUE(s.ReadBayerImage(plane, in.view));
    EXPECT_EQ(s.cfaPattern, QByteArray("\x00\x01\x01\x02\x00\x01\x01\x02\x00\x01\x01\x02\x00\x01\x01\x02", 16));
    ASSERT_EQ(plane.width(), 4);
    ASSERT_EQ(plane.height(), 4);
    EXPECT_EQ(s.rightMargin, 2);
    const std::vector<std::uint16_t> rgb = rgbOf(plane);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // LibRaw's pattern counts from the visible image's first pixel.
            const int sx = x + 2, sy = y + 1;
            const int colour = (y % 2) * 2 + x % 2 == 0 ? 0 : (y % 2) * 2 + x % 2 == 3 ? 2 : 1;
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(rgb[std::size_t((y * 4 + x) * 3 + c)], c == colour ? in.samples[std::size_t(sy * 8 + sx)] : 0)
                    << x << "," << y << " " << c;
        }
    // The first sensor row alternates red and green.
    EXPECT_EQ(s.patternColor(0, 0), 0);
    EXPECT_EQ(s.patternColor(1, 0), 1);
    EXPECT_EQ(s.histograms.size(), 3u);
    EXPECT_EQ(s.blackLevels.size(), 3u);
    EXPECT_EQ(s.autoNeutral.size(), 3u);
}

TEST(RawReaders, RefusalsAndGuards)
{
    const struct {
        const char* what;
        void (*change)(Sensor&);
    } cases[] = {
        {"no samples", [](Sensor& s) { s.view.rawImage = nullptr; }},
        {"one colour", [](Sensor& s) { s.view.colors = 1; }},
        {"unknown letter", [](Sensor& s) { std::strncpy(s.view.cdesc, "RGXG", 4); }},
        {"fourth colour", [](Sensor& s) { std::strncpy(s.view.cdesc, "RGBE", 4); s.view.filters = 0xE4E4E4E4u; }},
        {"white level 0", [](Sensor& s) { s.view.maximum = 0; }},
        {"visible area outside", [](Sensor& s) { s.view.leftMargin = 6; }},
        {"huge claimed size", [](Sensor& s) { s.view.dataRawWidth = 1u << 30; }},
    };
    for (const auto& c : cases) {
        Sensor in(8, 6);
        c.change(in);
        CameraSensor s;
        s.FillFromLibRaw(in.view);
        PixelPlane plane(ChannelSet(0x2u), -1, Orvik::ISize{3, 3});
        EXPECT_FALSE(s.ReadBayerImage(plane, in.view)) << c.what;
        EXPECT_EQ(plane.width(), 3) << c.what << ": the plane stays";
    }
}

TEST(RawReaders, ExrMeasuresBlackOnEightTimesTheBase)
{
    for (bool exr : {false, true}) {
        Sensor in(16, 16);
        for (std::size_t i = 0; i < in.samples.size(); ++i)
            in.samples[i] = std::uint16_t(i);
        if (exr)
            in.view.model = "FinePix EXR";
        CameraSensor s;
        s.FillFromLibRaw(in.view);
        PixelPlane plane;
        ASSERT_TRUE(s.ReadBayerImage(plane, in.view));
        ASSERT_EQ(s.blackLevels.size(), 3u);
        // Red samples are 0, 2, 4, ...: 1/256 of base / 4 (64) is the first
        // of them, of eight times that (512) the second.
        EXPECT_EQ(s.blackLevels[0], exr ? 2 : 0) << exr;
    }
}

// The measured black is the lowest sample of its colour with at least
// total / 256 samples at or below it. Samples rise with the position, so
// with 64 x 32 positions it is the colour's k-th sample in raster order,
// k = total / 256 rounded up.
std::uint16_t kthOfColour(const std::vector<std::uint16_t>& samples, int width, int k,
                          const std::function<bool(int, int)>& isColour)
{
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (isColour(int(i) % width, int(i) / width) && --k == 0)
            return samples[i];
    return 0;
}

TEST(RawReaders, BlackTotalsPerLayout)
{
    // 6 x 6: red and blue on half the sensor size, green on all of it.
    const char xt[6][6] = {{1, 1, 0, 1, 1, 2}, {1, 1, 2, 1, 1, 0}, {2, 0, 1, 0, 2, 1},
                           {1, 1, 2, 1, 1, 0}, {1, 1, 0, 1, 1, 2}, {0, 2, 1, 2, 0, 1}};
    Sensor six(64, 32);
    for (std::size_t i = 0; i < six.samples.size(); ++i)
        six.samples[i] = std::uint16_t(i);
    six.view.filters = 9;
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            six.view.xtrans[std::size_t(r)][std::size_t(c)] = xt[r][c];
    CameraSensor x;
    x.FillFromLibRaw(six.view);
    PixelPlane plane;
    ASSERT_TRUE(x.ReadBayerImage(plane, six.view));
    ASSERT_EQ(x.blackLevels.size(), 3u);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(x.blackLevels[std::size_t(c)],
                  kthOfColour(six.samples, 64, c == 1 ? 8 : 4, [&](int px, int py) { return xt[py % 6][px % 6] == c; }))
            << c;

    // GMCY: a quarter of the visible size for each colour. Filter bytes
    // 0xe4 and 0xe1 give rows 0 1 / 2 3 / 1 0 / 2 3.
    Sensor gmcy(64, 32, "GMCY", 4);
    gmcy.view.filters = 0xE1E4E1E4u;
    const int rows[4][2] = {{0, 1}, {2, 3}, {1, 0}, {2, 3}};
    // Yellow at half the level, so its multiplier is about 2.
    for (std::size_t i = 0; i < gmcy.samples.size(); ++i)
        gmcy.samples[i] = std::uint16_t(rows[(i / 64) % 4][i % 2] == 3 ? i / 2 : i);
    CameraSensor g;
    g.FillFromLibRaw(gmcy.view);
    ASSERT_TRUE(ReadGMCYImage(g, plane, gmcy.view));
    ASSERT_EQ(g.blackLevels.size(), 4u);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(g.blackLevels[std::size_t(c)],
                  kthOfColour(gmcy.samples, 64, 2, [&](int px, int py) { return rows[py % 4][px % 2] == c; }))
            << c;
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_FLOAT_EQ(g.camMul[k], float(1.0 / g.asShotNeutral[k])) << k;
    EXPECT_NEAR(g.camMul[3], 2.0f, 0.05f);

    // Full colour: green on half the positions, red and blue on a quarter.
    Sensor full(64, 32, "RGB", 3);
    full.view.filters = 0;
    std::vector<std::uint16_t> c3(std::size_t(64 * 32) * 3);
    for (std::size_t i = 0; i < c3.size(); ++i)
        c3[i] = std::uint16_t(i);
    full.view.color3Image = reinterpret_cast<const std::uint16_t(*)[3]>(c3.data());
    CameraSensor f;
    f.FillFromLibRaw(full.view);
    ASSERT_TRUE(ReadFullColorImage(f, plane, full.view));
    ASSERT_EQ(f.blackLevels.size(), 3u);
    // Colour c of position i holds 3 i + c.
    EXPECT_EQ(f.blackLevels[0], 3 * 1 + 0);
    EXPECT_EQ(f.blackLevels[1], 3 * 3 + 1);
    EXPECT_EQ(f.blackLevels[2], 3 * 1 + 2);
}

TEST(RawReaders, RafStraighteningAndItsGuard)
{
    // Higher than wide: the sensor's own geometry.
    Sensor in(4, 8);
    in.view.fujiWidth = 4;
    in.view.filters = 0x16161616u;
    CameraSensor s;
    s.FillFromLibRaw(in.view);
    PixelPlane plane;
    ASSERT_TRUE(s.ReadRafImage(plane, in.view));
    EXPECT_EQ(plane.width(), 8) << "2 W with margins 0";
    EXPECT_EQ(plane.height(), 4) << "H / 2";
    EXPECT_EQ(s.cfaLayout, 2);
    EXPECT_EQ(s.cfaPattern.size(), 16);
    // Row 0 of source lands at columns 0, 2, 4, 6 of output row 0; row 1 at 1, 3, 5, 7.
    const std::vector<std::uint16_t> rgb = rgbOf(plane);
    const auto sum = [&](int x, int y) {
        const std::size_t i = std::size_t(y * 8 + x) * 3;
        return rgb[i] + rgb[i + 1] + rgb[i + 2];
    };
    EXPECT_EQ(sum(0, 0), in.samples[0]);
    EXPECT_EQ(sum(2, 0), in.samples[1]);
    EXPECT_EQ(sum(1, 0), in.samples[4]);
    EXPECT_EQ(sum(0, 1), in.samples[8]);
    // The reading pattern's rows are red and blue, greens, blue and red,
    // greens: source (0, 0) is red, (1, 0) blue, (0, 1) green, (0, 2) blue.
    const auto component = [&](int x, int y) {
        const std::size_t i = std::size_t(y * 8 + x) * 3;
        return rgb[i] ? 0 : rgb[i + 1] ? 1 : rgb[i + 2] ? 2 : -1;
    };
    EXPECT_EQ(component(0, 0), 0);
    EXPECT_EQ(component(2, 0), 2);
    EXPECT_EQ(component(1, 0), 1);
    EXPECT_EQ(component(0, 1), 2);

    // Wider than high: the fixed 1472 x 2168 geometry reads past small data.
    Sensor wide(8, 4);
    wide.view.fujiWidth = 4;
    CameraSensor w;
    w.FillFromLibRaw(wide.view);
    PixelPlane untouched;
    EXPECT_FALSE(w.ReadRafImage(untouched, wide.view));
    EXPECT_EQ(untouched.width(), 0);
}

TEST(RawReaders, DirectRafGmcyAndFullColour)
{
    Sensor direct(8, 6);
    direct.view.fujiWidth = 4;
    direct.view.camId = 392001;
    direct.view.leftMargin = 1;
    direct.view.topMargin = 1;
    CameraSensor d;
    d.FillFromLibRaw(direct.view);
    PixelPlane plane;
    ASSERT_TRUE(d.ReadDirectRafImage(plane, direct.view));
    EXPECT_EQ(plane.width(), 6);
    EXPECT_EQ(plane.height(), 4);
    // Filter bytes 0xc6: B = cdesc[2], C = cdesc[1], A = cdesc[0], D = cdesc[3];
    // the rows read A B C D, C D A B.
    Sensor lettered(8, 6);
    lettered.view.fujiWidth = 4;
    lettered.view.camId = 392001;
    lettered.view.filters = 0xC6C6C6C6u;
    CameraSensor l;
    l.FillFromLibRaw(lettered.view);
    ASSERT_TRUE(l.ReadDirectRafImage(plane, lettered.view));
    EXPECT_EQ(l.cfaPattern, QByteArray("\x00\x02\x01\x01\x01\x01\x00\x02\x00\x02\x01\x01\x01\x01\x00\x02", 16));
    // A fourth colour ('E') has no component in the three-colour buffer.
    Sensor fourth(8, 6);
    fourth.view.fujiWidth = 4;
    fourth.view.camId = 392001;
    std::strncpy(fourth.view.cdesc, "RGBE", 4);
    fourth.view.filters = 0xE4E4E4E4u;
    CameraSensor e;
    e.FillFromLibRaw(fourth.view);
    PixelPlane kept(ChannelSet(0x2u), -1, Orvik::ISize{3, 3});
    EXPECT_FALSE(e.ReadDirectRafImage(kept, fourth.view));
    EXPECT_EQ(kept.width(), 3) << "the plane stays";

    Sensor gmcy(8, 6, "GMCY", 4);
    gmcy.view.filters = 0xE1E4E1E4u;
    gmcy.view.rawBits = 8;
    CameraSensor g8;
    g8.FillFromLibRaw(gmcy.view);
    PixelPlane refused;
    EXPECT_FALSE(ReadGMCYImage(g8, refused, gmcy.view)) << "8-bit GMCY";
    gmcy.view.rawBits = 12;
    CameraSensor g;
    g.FillFromLibRaw(gmcy.view);
    ASSERT_TRUE(ReadGMCYImage(g, plane, gmcy.view));
    EXPECT_EQ(plane.getChannels(), ChannelSet((1u << kChGreen) | (1u << kChCyan) | (1u << kChMagenta) | (1u << kChYellow)));
    EXPECT_EQ(g.blackLevels.size(), 4u);
    EXPECT_EQ(g.asShotNeutral, g.autoNeutral);
    EXPECT_FLOAT_EQ(g.camMul[0], float(1.0 / g.asShotNeutral[0]));

    Sensor full(4, 3, "RGB", 3);
    full.view.filters = 0;
    std::vector<std::uint16_t> c3(12 * 3);
    for (std::size_t i = 0; i < c3.size(); ++i)
        c3[i] = std::uint16_t(i * 10);
    full.view.color3Image = reinterpret_cast<const std::uint16_t(*)[3]>(c3.data());
    CameraSensor f;
    f.FillFromLibRaw(full.view);
    ASSERT_TRUE(ReadFullColorImage(f, plane, full.view));
    EXPECT_EQ(rgbOf(plane), c3);
    Sensor gray(4, 3, "RGB", 1);
    gray.view.filters = 0;
    gray.view.rawImage = nullptr;
    gray.view.color3Image = reinterpret_cast<const std::uint16_t(*)[3]>(c3.data());
    CameraSensor m;
    m.FillFromLibRaw(gray.view);
    EXPECT_FALSE(ReadFullColorImage(m, plane, gray.view)) << "one colour without raw_image";
}

} // namespace
