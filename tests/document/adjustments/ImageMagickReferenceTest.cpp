// The adjustments against ImageMagick's convert on grey PGM files written
// here: -level for levels, -clut for curves, -negate for invert, -gamma for the
// exposure's gamma, -threshold and -posterize.
#include "document/adjustments/Adjustment_Curves.h"
#include "document/adjustments/Adjustment_Exposure.h"
#include "document/adjustments/Adjustment_Invert.h"
#include "document/adjustments/Adjustment_Levels.h"
#include "document/adjustments/Adjustment_Posterize.h"
#include "document/adjustments/Adjustment_Threshold.h"

#include "AdjustmentTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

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

void writePgm(const std::string& path, const std::vector<int>& v, bool wide)
{
    std::ofstream f(path, std::ios::binary);
    f << "P5\n" << v.size() << " 1\n" << (wide ? 65535 : 255) << "\n";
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
    writePgm(a, in, wide);
    const std::string cmd = "convert " + a + " " + extra + " " + args + " -depth " + (wide ? "16 " : "8 ") + b;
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
            // 16-bit samples are interpolated between the entries of a
            // 2048-entry table; on its entries it agrees within the table's
            // own rounding widened by the slope of the mapping (a gamma
            // curve is steeper still near the dark point: 0.1% there).
            const double tolerance = !wide ? 1 : r.gamma == 1 ? 1 + 1 / (r.light - r.dark) : 66;
            for (std::size_t i = 0; i < in.size(); ++i) {
                if (wide && (std::uint32_t(in[i]) * 65504u / 65535u) % 32 != 0)
                    continue;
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
    const std::vector<int> theirs = convert(in, false, clut + " -interpolate integer -clut");
    EXPECT_EQ(ours<std::uint8_t>(a, in), theirs);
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
