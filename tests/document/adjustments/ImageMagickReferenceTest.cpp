// The adjustments against ImageMagick's convert on grey PGM files written
// here: -level for levels, -clut for curves (8- and 16-bit), -negate for invert, -gamma for the
// exposure's gamma, -threshold and -posterize.
#include "document/adjustments/Adjustment_Curves.h"
#include "document/adjustments/Adjustment_Exposure.h"
#include "document/adjustments/Adjustment_Invert.h"
#include "document/adjustments/Adjustment_Levels.h"
#include "document/adjustments/Adjustment_Posterize.h"
#include "document/adjustments/Adjustment_Threshold.h"

#include "AdjustmentTestSupport.h"
#include "support/FileBytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace Orvik::Document;
using namespace AdjustmentTestSupport;

namespace {

// Samples 0 .. 255 (8-bit) or 0 .. 65535 in steps of 257 plus odd values (16-bit).
std::vector<int> samples(bool wide)
{
    std::vector<int> v;
    for (int i = 0; i < 256; ++i)
        v.push_back(wide ? i * 257 : i);
    if (wide)
        for (int j = 0; j < 2048; j += 3)
            v.push_back(int((j * 32 * 65535u + 65503u) / 65504u)); // on the 16-bit table's entries
    return v;
}

// Rows of width samples (convert refuses rows much wider than 16,000).
void writePgm(const std::string& path, const std::vector<int>& v, bool wide, std::size_t width = 0)
{
    std::ofstream f(path, std::ios::binary);
    width = width ? width : v.size();
    f << "P5\n" << width << " " << v.size() / width << "\n" << (wide ? 65535 : 255) << "\n";
    for (int s : v) {
        if (wide)
            f.put(char(s >> 8));
        f.put(char(s & 0xFF));
    }
}

std::vector<int> readPgm(const std::string& path, bool wide)
{
    std::ifstream f(path, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, maxv = 0;
    f >> magic >> w >> h >> maxv;
    f.get();
    std::vector<int> v;
    for (int i = 0; i < w * h; ++i) {
        int s = std::uint8_t(f.get());
        if (wide)
            s = (s << 8) | std::uint8_t(f.get());
        v.push_back(s);
    }
    return v;
}

std::vector<int> convert(const std::vector<int>& in, bool wide, const std::string& args, const std::string& extra = {})
{
    QTemporaryDir dir;
    const std::string a = (dir.path() + "/in.pgm").toStdString();
    const std::string b = (dir.path() + "/out.pgm").toStdString();
    writePgm(a, in, wide, in.size() > 4096 ? 256 : 0);
    const std::string cmd = "convert " + OrvikTest::shellArg(a) + " " + extra + " " + args + " -depth " +
                            (wide ? "16 " : "8 ") + OrvikTest::shellArg(b);
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return readPgm(b, wide);
}

template <class T> std::vector<int> ours(const Adjustment& a, const std::vector<int>& in)
{
    PixelPlane p(ChannelSet(bit(1)), sizeof(T) == 1 ? -1 : -2, {int(in.size()), 1});
    std::vector<T> v(in.begin(), in.end());
    put(p, 1, v);
    BufferMgr b;
    a.Apply(p, p, whole(p, bit(1)), nullptr, &b);
    const auto out = get<T>(p, 1);
    return std::vector<int>(out.begin(), out.end());
}

} // namespace

TEST(ImageMagickReference, Levels)
{
    struct Row {
        float dark, light, gamma;
    };
    for (const Row& r : {Row{0.2f, 0.8f, 1}, Row{0.1f, 0.9f, 1.6f}, Row{0, 1, 0.5f}, Row{0.3f, 0.6f, 2.5f}}) {
        Adjustment_Levels a;
        a.channels[1] = LevelsParams{r.dark, r.light, r.gamma, 0, 1};
        std::ostringstream args;
        args << "-level " << r.dark * 100 << "%," << r.light * 100 << "%," << r.gamma;
        for (bool wide : {false, true}) {
            const std::vector<int> in = samples(wide);
            const std::vector<int> theirs = convert(in, wide, args.str());
            const std::vector<int> mine = wide ? ours<std::uint16_t>(a, in) : ours<std::uint8_t>(a, in);
            ASSERT_EQ(theirs.size(), mine.size());
            // convert maps each sample by the same rule, at the sample's own
            // value; a 16-bit table entry holds the rule at j / 2047, and the
            // sample that reads it lies up to one level above that. So they
            // agree within 1 plus the rule's own change across that offset,
            // which the steep start of the last row's curve makes 46 levels.
            // Samples between entries are interpolated and are not compared.
            const auto rule = [&](double x) {
                const double f = (x - r.dark) / (r.light - r.dark);
                return x <= r.dark ? 0.0 : x >= r.light ? 65535.0 : 65535 * std::pow(f, 1 / double(r.gamma));
            };
            for (std::size_t i = 0; i < in.size(); ++i) {
                double tolerance = 1;
                if (wide) {
                    const std::uint32_t a = std::uint32_t(in[i]) * 65504u / 65535u;
                    if (a % 32 != 0)
                        continue;
                    tolerance += std::fabs(rule(in[i] / 65535.0) - rule(a / 32 / 2047.0));
                }
                EXPECT_NEAR(mine[i], theirs[i], tolerance) << args.str() << (wide ? " 16-bit " : " 8-bit ") << in[i];
            }
        }
    }
}

TEST(ImageMagickReference, CurvesAgainstColourLookupTable)
{
    Adjustment_Curves a;
    a.channels[1].points = {{0, 0.1f}, {0.3f, 0.5f}, {0.7f, 0.55f}, {1, 0.9f}};
    CurvesLUT<unsigned char> t(a.channels[1]);
    t.build();
    QTemporaryDir dir;
    const std::string clut = (dir.path() + "/clut.pgm").toStdString();
    writePgm(clut, std::vector<int>(t.table.begin(), t.table.end()), false);
    const std::vector<int> in = samples(false);
    const std::vector<int> theirs = convert(in, false, OrvikTest::shellArg(clut) + " -interpolate integer -clut");
    EXPECT_EQ(ours<std::uint8_t>(a, in), theirs);
}

TEST(ImageMagickReference, CurvesAgainstColourLookupTable16Bit)
{
    // convert blends two entries at the exact position and rounds; the
    // 16-bit lookup takes the position in whole sixteenths of an entry and
    // truncates the blend, so it may lie up to 1.5 plus a sixteenth of the
    // step between the two entries below convert (never reached). Where
    // neighbouring entries differ by 8 or less (the first curve everywhere)
    // that is within 1.
    struct Row {
        std::vector<std::pair<float, float>> points;
        bool gentle;
    };
    for (const Row& r : {Row{{{0, 0.3f}, {0.4f, 0.4f}, {0.8f, 0.5f}, {1, 0.55f}}, true},
                         Row{{{0, 0.1f}, {0.3f, 0.5f}, {0.7f, 0.55f}, {1, 0.9f}}, false}}) {
        Adjustment_Curves a;
        a.channels[1].points = r.points;
        CurvesLUT<std::uint16_t> t(a.channels[1]);
        t.build();
        ASSERT_EQ(t.table.size(), 4096u);
        QTemporaryDir dir;
        const std::string clut = (dir.path() + "/clut.pgm").toStdString();
        writePgm(clut, std::vector<int>(t.table.begin(), t.table.end()), true);
        std::vector<int> in(65536);
        for (int v = 0; v < 65536; ++v)
            in[v] = v;
        const std::vector<int> theirs = convert(in, true, OrvikTest::shellArg(clut) + " -interpolate bilinear -clut");
        const std::vector<int> mine = ours<std::uint16_t>(a, in);
        ASSERT_EQ(theirs.size(), mine.size());
        for (int v = 0; v < 65536; ++v) {
            const std::uint32_t e = std::uint32_t(v) * 4095u / 65535u;
            const int step = e < 4095 ? std::abs(int(t.table[e + 1]) - int(t.table[e])) : 0;
            // 4369 k falls on entry 273 k for both: there nothing is blended.
            if (v % 4369 == 0)
                EXPECT_EQ(mine[v], theirs[v]) << v;
            if (r.gentle)
                ASSERT_LE(step, 8) << v;
            EXPECT_LT(std::abs(mine[v] - theirs[v]), r.gentle ? 2 : 1.5 + step / 16.0) << r.gentle << " at " << v;
        }
    }
}

TEST(ImageMagickReference, Negate)
{
    const Adjustment_Invert a;
    for (bool wide : {false, true}) {
        const std::vector<int> in = samples(wide);
        const std::vector<int> mine = wide ? ours<std::uint16_t>(a, in) : ours<std::uint8_t>(a, in);
        EXPECT_EQ(mine, convert(in, wide, "-negate"));
    }
}

TEST(ImageMagickReference, ExposureGamma)
{
    for (float gamma : {0.45f, 2.2f, 3.f}) {
        Adjustment_Exposure a;
        a.params.gamma = gamma;
        for (bool wide : {false, true}) {
            const std::vector<int> in = samples(wide);
            const std::vector<int> theirs = convert(in, wide, "-gamma " + std::to_string(gamma));
            const std::vector<int> mine = wide ? ours<std::uint16_t>(a, in) : ours<std::uint8_t>(a, in);
            ASSERT_EQ(theirs.size(), mine.size());
            // Exposure truncates where convert rounds.
            for (std::size_t i = 0; i < in.size(); ++i)
                EXPECT_NEAR(mine[i], theirs[i], 1) << gamma << (wide ? " 16-bit " : " 8-bit ") << in[i];
        }
    }
}

TEST(ImageMagickReference, Threshold)
{
    const Adjustment_Threshold a; // 50 %
    for (bool wide : {false, true}) {
        const std::vector<int> in = samples(wide);
        const std::vector<int> mine = wide ? ours<std::uint16_t>(a, in) : ours<std::uint8_t>(a, in);
        EXPECT_EQ(mine, convert(in, wide, "-threshold 50%"));
    }
}

TEST(ImageMagickReference, PosterizeTwoLevels)
{
    Adjustment_Posterize a;
    a.levels = 2;
    for (bool wide : {false, true}) {
        // The 16-bit samples on the 8-bit grid: between 32768 and 32800 our
        // edge (a thousandth of a band up) and convert's rounding part.
        std::vector<int> in;
        for (int i = 0; i < 256; ++i)
            in.push_back(wide ? i * 257 : i);
        const std::vector<int> mine = wide ? ours<std::uint16_t>(a, in) : ours<std::uint8_t>(a, in);
        EXPECT_EQ(mine, convert(in, wide, "-posterize 2"));
    }
}
