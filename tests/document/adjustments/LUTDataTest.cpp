// LUT data: sizes, the stages and their flags, the sample conversions and
// the tile walk of applyLUT; the 1D and trilinear 3D stages against
// ImageMagick's -clut and -hald-clut.
#include "document/adjustments/Adjustment_LUT3D.h"
#include "document/adjustments/LUTData.h"

#include "AdjustmentTestSupport.h"
#include "LUTInteropSupport.h"
#include "storage/ProgressData.h"
#include "support/CancelAfter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <random>

using namespace Orvik::Document;
using namespace AdjustmentTestSupport;

namespace {

// A LUT whose lattice is not linear inside a cell: out = (r², g·b, 1 - r).
cLUT_1D3_3D::ptr_t curvedLut(int n)
{
    // Nodes are stored as triplets with red slowest and blue fastest: node (r, g, b) starts at 3 *
    // ((r * n + g) * n + b). The loops fill them in that order, and n must be at least 2 because
    // positions are divided by n - 1.
    auto l = std::make_shared<cLUT_1D3_3D>();
    l->set3DSize(n);
    float* p = l->lattice.nodes.data();
    for (int r = 0; r < n; ++r)
        for (int g = 0; g < n; ++g)
            for (int b = 0; b < n; ++b) {
                const float x = float(r) / float(n - 1), y = float(g) / float(n - 1), z = float(b) / float(n - 1);
                *p++ = x * x;
                *p++ = y * z;
                *p++ = 1 - x;
            }
    // Set last, since set3DSize clears it.
    l->has3D = true;
    return l;
}

// A 1D-only LUT whose curves are all c.
cLUT_1D3_3D::ptr_t curveLut(const std::vector<float>& c)
{
    auto l = std::make_shared<cLUT_1D3_3D>();
    l->set1DSize(int(c.size()));
    // The assigned curve has the length just given to set1DSize, so the stored size and the
    // vectors agree.
    for (auto& curve : l->curves)
        curve = c;
    l->has1D = true;
    return l;
}

// Samples run row by row, w * h to a channel, and T has to be the element type that the type code
// names.
template <class T> PixelPlane rgbPlane(const std::vector<T>& r, const std::vector<T>& g, const std::vector<T>& b, int w,
                                       int h, int type)
{
    PixelPlane p(ChannelSet(kRGB), type, {w, h});
    put(p, 2, r);
    put(p, 3, g);
    put(p, 4, b);
    return p;
}

std::string run(const std::string& cmd)
{
    // A failing command is recorded without ending the test; the size check on the picture read
    // back stops it later.
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return cmd;
}

void writePpm(const std::string& path, const std::vector<int>& rgb, int w, int h)
{
    // Binary mode keeps bytes equal to a line feed from being changed on platforms that translate
    // line ends. Values must lie in 0..255, since one byte is written for each.
    std::ofstream f(path, std::ios::binary);
    f << "P6\n" << w << " " << h << "\n255\n";
    for (int v : rgb)
        f.put(char(v));
}

// Reads one byte per sample whatever maxv says, so the commands that make these files ask for a
// depth of 8. If the file cannot be opened, w and h stay 0 and the result is empty.
std::vector<int> readPpm(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, maxv = 0;
    f >> magic >> w >> h >> maxv;
    // Skips the single whitespace byte that ends the header; without this the samples would all be
    // shifted by one byte.
    f.get();
    std::vector<int> v;
    for (int i = 0; i < w * h * 3; ++i)
        v.push_back(std::uint8_t(f.get()));
    return v;
}

} // namespace

TEST(LUTData, SizesFillIdentityAndClearFlags)
{
    cLUT_1D3_3D l;
    EXPECT_EQ(l.format, 1);
    // Bit 1 stands for the 1D stage and bit 2 for the lattice, so 3 allows both.
    EXPECT_EQ(l.stages, 3);
    EXPECT_FALSE(l.hasData());
    l.set1DSize(5);
    ASSERT_EQ(l.curves[2].size(), 5u);
    // Five entries have four steps, so entry 3 is 3/4.
    EXPECT_FLOAT_EQ(l.curves[1][3], 0.75f);
    l.set3DSize(3);
    // hasData is already true although sizing the lattice leaves has3D off: it answers for the
    // tables, not for the flags.
    EXPECT_TRUE(l.hasData());
    // 3 * 3 * 3 nodes of three floats make 81, so the last node starts at 78.
    EXPECT_EQ(l.lattice.nodes.size(), 81u);
    const float* last = l.lattice.nodes.data() + 78;
    EXPECT_EQ(last[0], 1.f);
    EXPECT_EQ(l.lattice.nodes[3 * (1 * 9 + 2 * 3 + 0) + 1], 1.f); // (1, 2, 0) holds (0.5, 1, 0)
    EXPECT_EQ(l.lattice.nodes[3 * (1 * 9 + 2 * 3 + 0)], 0.5f);
    EXPECT_EQ(l.lattice.nodes[3 * (1 * 9 + 2 * 3 + 0) + 2], 0.f);
    // The same size again keeps the lattice but rewrites the identity.
    l.has3D = true;
    // Spoils one node and sets the flag, so the second call can be seen to restore the identity
    // and clear the flag.
    l.lattice.nodes[0] = 0.5f;
    const float* kept = l.lattice.nodes.data();
    l.set3DSize(3);
    EXPECT_EQ(l.lattice.nodes.data(), kept);
    EXPECT_EQ(l.lattice.nodes[0], 0.f);
    EXPECT_FALSE(l.has3D);
    l.set1DSize(0);
    EXPECT_TRUE(l.curves[0].empty());
}

TEST(LUTData, StagesAndFlagsActIndependently)
{
    // A stage runs only if its bit in stages and the flag of its table are both set, and the 3D
    // range applies only when the lattice does. The rows expect the exact square, while the
    // lattice interpolates: with 5 nodes, red 0.8 gives 0.65 rather than 0.64. The tolerance of
    // 0.03 covers that.
    auto l = curvedLut(5);
    l->set1DSize(2);
    l->curves[0] = {0.2f, 0.2f}; // a constant red curve when applied
    l->scale3D[0] = l->scale3D[1] = l->scale3D[2] = 0.5f;
    const float in[3] = {0.8f, 0.6f, 0.4f};
    struct Row {
        int stages;
        bool has1D, has3DRange;
        float r; // expected red
    };
    const Row rows[] = {
        {0, true, true, 0.8f},           // nothing runs
        {1, true, true, 0.2f},           // only the curve
        {1, false, true, 0.8f},          // stage on, table off
        {2, true, false, 0.64f},         // lattice on the raw input
        {2, true, true, 0.16f},          // the 3D range halves the input first
        {3, true, false, 0.04f},         // curve, then lattice
        {3, false, true, 0.16f},         // range applies while the curve does not
    };
    for (const Row& r : rows) {
        l->stages = r.stages;
        l->has1D = r.has1D;
        l->has3DRange = r.has3DRange;
        for (bool tri : {false, true}) {
            float out[3];
            l->mapRGB(in, out, tri);
            EXPECT_NEAR(out[0], r.r, 0.03f) << r.stages << r.has1D << r.has3DRange;
        }
    }
}

TEST(LUTData, LookupEdges)
{
    // Position 0.5 falls at entry 1.5 of 0..3, halfway between 0.5 and 1, hence 0.75. NaN and
    // negatives take the first entry; 1 and beyond, infinity included, take the last.
    const float curve[] = {0.f, 0.5f, 1.f, 0.25f};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        float x, y;
    };
    for (const Row& r : {Row{-1, 0}, Row{nan, 0}, Row{1, 0.25f}, Row{7, 0.25f},
                         Row{std::numeric_limits<float>::infinity(), 0.25f}, Row{0.5f, 0.75f}})
        EXPECT_EQ(cLUT_1D3_3D::lookup1D(4, r.x, curve), r.y) << r.x;
}

TEST(LUTData, SampleConversions)
{
    // A curve whose last entry gives exactly 254.5 and one just below.
    float half = 254.5f / 255.f;
    // Division and multiplication both round, so the quotient need not give back 254.5. The two
    // loops step through neighbouring floats until the product does.
    while (half * 255.f < 254.5f)
        half = std::nextafter(half, 2.f);
    while (half * 255.f > 254.5f)
        half = std::nextafter(half, 0.f);
    // The first row tests rounding at a tie and means nothing unless this holds exactly.
    ASSERT_EQ(half * 255.f, 254.5f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        float y;
        int u8, u16;
        float f;
    };
    // The tie rounds up to 255 in 8 bits; in 16 bits the same value is 254.5 * 257 = 65406.5 and
    // gives 65407. Results outside 0..1 saturate, and NaN becomes 0.
    const Row rows[] = {{half, 255, 65407, half}, {254.49f / 255.f, 254, 65404, 254.49f / 255.f},
                        {-0.25f, 0, 0, 0},       {1.5f, 255, 65535, 1},
                        {nan, 0, 0, 0}};
    for (const Row& r : rows) {
        // A full-scale sample lands on the last entry, so the output is r.y itself with nothing of
        // the first entry mixed in.
        const auto l = curveLut({0.f, r.y});
        {
            PixelPlane p = rgbPlane<std::uint8_t>({255}, {255}, {255}, 1, 1, -1);
            applyLUT(-1, Region(p.rect()), nullptr, p, p, *l, false);
            EXPECT_EQ(get<std::uint8_t>(p, 3)[0], r.u8) << r.y;
        }
        {
            PixelPlane p = rgbPlane<std::uint16_t>({65535}, {65535}, {65535}, 1, 1, -2);
            applyLUT(-2, Region(p.rect()), nullptr, p, p, *l, false);
            EXPECT_EQ(get<std::uint16_t>(p, 2)[0], r.u16) << r.y;
        }
        {
            PixelPlane p = rgbPlane<float>({1}, {1}, {1}, 1, 1, -3);
            applyLUT(-3, Region(p.rect()), nullptr, p, p, *l, false);
            EXPECT_EQ(get<float>(p, 4)[0], r.f) << r.y;
        }
    }
    // Float inputs below 0 or not a number enter as 0, above 1 take the last entry.
    const auto l = curveLut({0.25f, 0.5f, 0.75f});
    PixelPlane p = rgbPlane<float>({-3.f, nan, 4.f}, {0.5f, 0.5f, 0.5f}, {0, 0, 0}, 3, 1, -3);
    applyLUT(-3, Region(p.rect()), nullptr, p, p, *l, true);
    EXPECT_EQ(get<float>(p, 2), (std::vector<float>{0.25f, 0.25f, 0.75f}));
}

TEST(LUTData, IdentityKeepsEverySample)
{
    // With two nodes per axis the whole range is one cell, so nearly all samples are interpolated
    // and must still round back to themselves.
    auto l = std::make_shared<cLUT_1D3_3D>();
    l->set3DSize(2);
    l->has3D = true;
    for (bool tri : {false, true}) {
        PixelPlane p8 = ramp<std::uint8_t>(kRGB, -1);
        const PixelPlane before8 = p8;
        applyLUT(-1, Region(p8.rect()), nullptr, p8, p8, *l, tri);
        for (int id : {2, 3, 4})
            EXPECT_EQ(get<std::uint8_t>(p8, id), get<std::uint8_t>(before8, id));
        // All 65536 values, laid out as a 256 x 256 plane.
        std::vector<std::uint16_t> all(65536);
        for (int i = 0; i < 65536; ++i)
            all[std::size_t(i)] = std::uint16_t(i);
        PixelPlane p16 = rgbPlane(all, all, all, 256, 256, -2);
        applyLUT(-2, Region(p16.rect()), nullptr, p16, p16, *l, tri);
        EXPECT_EQ(get<std::uint16_t>(p16, 3), all);
        PixelPlane pd(ChannelSet(kRGB), -4, {256, 1});
        std::vector<double> d(256);
        for (int i = 0; i < 256; ++i)
            d[std::size_t(i)] = i / 255.0;
        for (int id : {2, 3, 4})
            put(pd, id, d);
        applyLUT(-4, Region(pd.rect()), nullptr, pd, pd, *l, tri);
        const auto out = get<double>(pd, 2);
        // Doubles pass through float on the way, so they return within float precision, not
        // exactly.
        for (int i = 0; i < 256; ++i)
            EXPECT_NEAR(out[std::size_t(i)], d[std::size_t(i)], 1e-7);
    }
}

TEST(LUTData, ElementTypesAndRectangles)
{
    const auto l = curvedLut(3);
    // Other type codes, or types the planes do not hold, leave the destination alone.
    for (int type : {0, 1, 4, -5, -2, -3, -4}) {
        // The plane holds 8-bit samples, so -2, -3 and -4, valid codes elsewhere in these tests,
        // do not match it and must change nothing.
        PixelPlane p = ramp<std::uint8_t>(kRGB, -1);
        const auto before = get<std::uint8_t>(p, 2);
        applyLUT(type, Region(p.rect()), nullptr, p, p, *l, false);
        EXPECT_EQ(get<std::uint8_t>(p, 2), before) << type;
    }
    // Two rectangles over several tiles, one beyond the plane: only their pixels change.
    const int w = 150, h = 130;
    std::vector<std::uint8_t> v(std::size_t(w) * h, 200);
    PixelPlane src = rgbPlane(v, v, v, w, h, -1);
    // The destination is filled with 7, which differs from the mapped value, so a pixel written
    // outside the rectangles shows up.
    PixelPlane dst = rgbPlane(std::vector<std::uint8_t>(v.size(), 7), std::vector<std::uint8_t>(v.size(), 7),
                              std::vector<std::uint8_t>(v.size(), 7), w, h, -1);
    Region rects;
    rects.add({10, 20, 100, 70});
    // Reaches past the 150 x 130 plane and has to be cut to columns 60..149 and rows 100..129.
    rects.add({60, 100, 400, 300});
    applyLUT(-1, rects, nullptr, src, dst, *l, false);
    const auto red = get<std::uint8_t>(dst, 2);
    float expected[3];
    const float grey[3] = {200.f / 255.f, 200.f / 255.f, 200.f / 255.f};
    l->mapRGB(grey, expected, false);
    // For 200 the red result is exactly 172.5 before float error, so the two roundings may fall on
    // either side of the tie. That is why mapped pixels may differ by 1 and untouched ones by 0.
    const int mapped = int(std::lround(expected[0] * 255.f));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool in = (x >= 10 && x < 100 && y >= 20 && y < 70) || (x >= 60 && y >= 100);
            ASSERT_NEAR(red[std::size_t(y * w + x)], in ? mapped : 7, in ? 1 : 0) << x << "," << y;
        }
    EXPECT_EQ(get<std::uint8_t>(src, 2), v);
}

TEST(LUTData, InterpolationsDifferInsideCellsOnly)
{
    const auto l = curvedLut(3);
    // The coordinates are 0, 0.5 or 1, the nodes of a 3-grid, where both interpolations return the
    // stored value.
    PixelPlane grid = rgbPlane<float>({0, 0.5f, 1}, {0.5f, 1, 0}, {1, 0.5f, 0.5f}, 3, 1, -3);
    PixelPlane a = grid, b = grid;
    applyLUT(-3, Region(grid.rect()), nullptr, grid, a, *l, false);
    applyLUT(-3, Region(grid.rect()), nullptr, grid, b, *l, true);
    for (int id : {2, 3, 4})
        EXPECT_EQ(get<float>(a, id), get<float>(b, id));
    // Inside the first cell the fractions are 0.4, 0.6 and 0.8. Green is 0.25 only where g and b
    // are both at 0.5, so trilinear gives 0.6 * 0.8 * 0.25 = 0.12 and tetrahedral 0.6 * 0.25 =
    // 0.15.
    PixelPlane mid = rgbPlane<float>({0.2f}, {0.3f}, {0.4f}, 1, 1, -3);
    a = mid, b = mid;
    applyLUT(-3, Region(mid.rect()), nullptr, mid, a, *l, false);
    applyLUT(-3, Region(mid.rect()), nullptr, mid, b, *l, true);
    EXPECT_NE(get<float>(a, 3)[0], get<float>(b, 3)[0]);
}

TEST(LUTData, ApplyTileStopsWhenCancelled)
{
    const auto l = curvedLut(3);
    // Channel 13 is not touched by the LUT, so it shows whether applyTile carries the remaining
    // channels over.
    PixelPlane p(ChannelSet(kRGB | bit(13)), -1, {256, 256});
    std::vector<std::uint8_t> v(65536, 100);
    for (int id : {2, 3, 4, 13})
        put(p, id, v);
    PixelPlane dst(ChannelSet(kRGB | bit(13)), -1, {256, 256});
    ProgressData progress;
    EXPECT_TRUE(Adjustment_LUT3D::applyTile(l, false, p, dst, Region(p.rect()), &progress));
    EXPECT_EQ(get<std::uint8_t>(dst, 13), v); // alpha carried over
    // Cancelled while the first tile is mapped.
    OrvikTest::CancelAfter cancelling(1);
    PixelPlane again(ChannelSet(kRGB), -1, {256, 256});
    EXPECT_FALSE(Adjustment_LUT3D::applyTile(l, false, p, again, Region(p.rect()), &cancelling));
    // It stops after that tile: the rest keeps its zeros.
    const auto red = get<std::uint8_t>(again, 2);
    // A source of 100 maps to a red near 50, so a zero can only be a pixel that was not reached.
    EXPECT_NE(red[0], 0);
    EXPECT_EQ(red[255 * 256 + 255], 0);
    // Cancelled in the first of two rectangles: the second is not begun.
    Region two;
    two.add({0, 0, 64, 64});
    two.add({128, 128, 192, 192});
    OrvikTest::CancelAfter stopping(1);
    PixelPlane parts(ChannelSet(kRGB), -1, {256, 256});
    EXPECT_FALSE(Adjustment_LUT3D::applyTile(l, false, p, parts, two, &stopping));
    const auto partRed = get<std::uint8_t>(parts, 2);
    EXPECT_NE(partRed[0], 0);
    // Pixel (150, 150) lies in the second rectangle, so a zero here shows that it was skipped.
    EXPECT_EQ(partRed[150 * 256 + 150], 0);
    // Without tables the source is copied (one tile: the copy stays on this thread).
    PixelPlane small(ChannelSet(kRGB), -1, {64, 64}), copy(ChannelSet(kRGB), -1, {64, 64});
    const std::vector<std::uint8_t> s(4096, 90);
    put(small, 4, s);
    // A LUT that was never sized has nothing to apply; the call still succeeds and must fill the
    // destination.
    EXPECT_TRUE(Adjustment_LUT3D::applyTile(std::make_shared<cLUT_1D3_3D>(), false, small, copy,
                                            Region(small.rect()), nullptr));
    EXPECT_EQ(get<std::uint8_t>(copy, 4), s);
}

TEST(LUTData, OneDimensionalStageAgainstImageMagickClut)
{
    std::vector<float> curve(17);
    for (int i = 0; i < 17; ++i)
        curve[std::size_t(i)] = std::pow(float(i) / 16.f, 0.6f);
    const auto l = curveLut(curve);
    const LUTInteropSupport::Scratch dir("lutdata");
    const std::string in = dir.file("in.ppm"), clut = dir.file("clut.ppm"), out = dir.file("out.ppm");
    std::vector<int> px, table;
    // Each channel runs through all 256 values in its own order: up, down, and in steps of 7,
    // which is odd and so repeats none of them. Mixed-up channels would show.
    for (int i = 0; i < 256; ++i)
        px.insert(px.end(), {i, 255 - i, (i * 7) & 255});
    writePpm(in, px, 256, 1);
    // The curve as a 256-entry row, each entry our own 8-bit result.
    std::vector<std::uint8_t> ramp8(256);
    for (int i = 0; i < 256; ++i)
        ramp8[std::size_t(i)] = std::uint8_t(i);
    PixelPlane rp = rgbPlane(ramp8, ramp8, ramp8, 256, 1, -1);
    applyLUT(-1, Region(rp.rect()), nullptr, rp, rp, *l, false);
    // ImageMagick's clut gets the 17 nodes themselves (16-bit) and interpolates between them.
    {
        // A maximum of 65535 means two bytes per sample, high byte first. 16-bit nodes keep the
        // rounding of the curve far below one 8-bit step.
        std::ofstream f(clut, std::ios::binary);
        f << "P6\n17 1\n65535\n";
        for (float c : curve)
            for (int k = 0; k < 3; ++k) {
                const int s = int(std::lround(c * 65535.f));
                f.put(char(s >> 8));
                f.put(char(s & 255));
            }
    }
    // Bilinear interpolation makes -clut run straight lines between the 17 nodes, as the 1D stage
    // does, and the depth of 8 gives readPpm the single bytes it expects.
    run("convert " + OrvikTest::shellArg(in) + " " + OrvikTest::shellArg(clut) + " -interpolate bilinear -clut -depth 8 " +
        OrvikTest::shellArg(out));
    const std::vector<int> theirs = readPpm(out);
    PixelPlane p(ChannelSet(kRGB), -1, {256, 1});
    std::vector<std::uint8_t> c[3];
    // Splits the interleaved pixels into one vector per channel.
    for (int i = 0; i < 256 * 3; ++i)
        c[i % 3].push_back(std::uint8_t(px[std::size_t(i)]));
    for (int k = 0; k < 3; ++k)
        put(p, 2 + k, c[k]);
    applyLUT(-1, Region(p.rect()), nullptr, p, p, *l, false);
    // Must come before the loops index theirs, which is empty when the command produced no file.
    ASSERT_EQ(theirs.size(), 768u);
    for (int k = 0; k < 3; ++k) {
        const auto mine = get<std::uint8_t>(p, 2 + k);
        // Both sides round to 8 bits on their own, so one step of difference is allowed.
        for (int i = 0; i < 256; ++i)
            EXPECT_NEAR(mine[std::size_t(i)], theirs[std::size_t(i * 3 + k)], 1) << "channel " << k << " at " << i;
    }
}

TEST(LUTData, TrilinearStageAgainstImageMagickHaldClut)
{
    // A level-4 Hald image is a 16-node lattice, red fastest, in a 64 x 64 picture.
    std::mt19937 rng(4);
    std::uniform_int_distribution<int> d(0, 255);
    auto l = std::make_shared<cLUT_1D3_3D>();
    l->set3DSize(16);
    l->has3D = true;
    std::vector<int> hald(64 * 64 * 3);
    for (int b = 0; b < 16; ++b)
        for (int g = 0; g < 16; ++g)
            for (int r = 0; r < 16; ++r)
                for (int k = 0; k < 3; ++k) {
                    const int v = d(rng);
                    // The same random value goes to both tables, but the picture has red fastest
                    // and the lattice blue fastest. For r = 1 and g = b = 0 that is pixel 1 of the
                    // picture and node 256 of the lattice.
                    hald[std::size_t(((b * 16 + g) * 16 + r) * 3 + k)] = v;
                    l->lattice.nodes[std::size_t(((r * 16 + g) * 16 + b) * 3 + k)] = float(v) / 255.f;
                }
    const LUTInteropSupport::Scratch dir("lutdata");
    const std::string in = dir.file("in.ppm"), h = dir.file("hald.ppm"), out = dir.file("out.ppm");
    writePpm(h, hald, 64, 64);
    std::vector<int> px(64 * 64 * 3);
    for (int& v : px)
        v = d(rng);
    writePpm(in, px, 64, 64);
    run("convert " + OrvikTest::shellArg(in) + " " + OrvikTest::shellArg(h) + " -hald-clut -depth 8 " +
        OrvikTest::shellArg(out));
    const std::vector<int> theirs = readPpm(out);
    std::vector<std::uint8_t> c[3];
    for (std::size_t i = 0; i < px.size(); ++i)
        c[i % 3].push_back(std::uint8_t(px[i]));
    PixelPlane p = rgbPlane(c[0], c[1], c[2], 64, 64, -1);
    // The last argument selects trilinear; tetrahedral results would differ inside cells with
    // nodes as uneven as these.
    applyLUT(-1, Region(p.rect()), nullptr, p, p, *l, true);
    ASSERT_EQ(theirs.size(), px.size());
    // Keeps only the largest difference over the 12288 samples, so a mismatch is reported once.
    int worst = 0;
    for (int k = 0; k < 3; ++k) {
        const auto mine = get<std::uint8_t>(p, 2 + k);
        for (int i = 0; i < 64 * 64; ++i)
            worst = std::max(worst, std::abs(int(mine[std::size_t(i)]) - theirs[std::size_t(i * 3 + k)]));
    }
    EXPECT_LE(worst, 1);
}
