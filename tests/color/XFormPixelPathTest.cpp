// The per-pixel path of precalculated transforms (grid evaluation, input
// curves, unpacking and packing) pinned bit for bit: a checksum of the
// output of random pixels, recorded from the straightforward evaluation,
// for the shapes the fast paths serve (3 -> 3 and 3 -> 4 tetrahedral, with
// and without grid curves; 4 inputs; trilinear Lab input; gray) and the
// sample kinds 8-bit, 16-bit and float.

#include "color/XForm.h"

#include "color/BuiltinProfiles.h"
#include "color/ColorMath.h"
#include "color/Profile.h"
#include "color/ToneCurve.h"

#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace Orvik::CMM;

namespace {

// Feeds fixed pseudo-random pixels through precalculated transforms and compares a hash of the
// output bytes with a recorded value. A table row names two profile factories, two pixel formats
// and the hash; the test builds the profiles, fills a source buffer for the input format, converts
// it in one run and then again in short runs. The generator's seed and the order of its draws are
// part of the recorded values, so changing either changes the hashes. The factories keep their
// profile in a function-local static, so rows that name the same factory share one object.
cProfile::ptr_t pixelPathSrgb()
{
    static const cProfile::ptr_t p = BuildSRGBProfile();
    return p;
}

cProfile::ptr_t pixelPathClay()
{
    // This profile is read from disk. If the file is missing, the null pointer is kept for later
    // calls too, and the test stops at its ASSERT before a transform is built.
    static const cProfile::ptr_t p = [] {
        cProfile::ptr_t q(new cProfile());
        if (!q.data()->loadFromFile(QStringLiteral("/usr/share/color/argyll/ref/ClayRGB1998.icm")))
            return cProfile::ptr_t();
        return q;
    }();
    return p;
}

cProfile::ptr_t pixelPathLab()
{
    static const cProfile::ptr_t p = BuildLabIdentityProfile(nullptr);
    return p;
}

cProfile::ptr_t pixelPathCmyk()
{
    static const cProfile::ptr_t p = BuildCMYKProfile();
    return p;
}

cProfile::ptr_t pixelPathGray()
{
    static const cProfile::ptr_t p = [] {
        const sCIExyY d50 = xyzToChromaticity(kD50);
        cToneCurve g;
        const float gamma = 2.2f;
        g.BuildParametric(1024, 1, &gamma);
        return BuildGrayProfile(&d50, &g);
    }();
    return p;
}

// Profiles are given as functions, so they are built when a case runs and not when the table is
// initialised.
struct PixelPathCase {
    const char* name;
    cProfile::ptr_t (*input)();
    std::uint32_t inputFormat;
    cProfile::ptr_t (*output)();
    std::uint32_t outputFormat;
    std::uint64_t checksum;
};

// Random samples of the input format; floats a little past [0, 1] so that
// the clamps take part.
std::vector<std::uint8_t> pixelPathInput(std::uint32_t format, int pixels)
{
    const cColorFormat f(format);
    // Extras are counted as samples, so an alpha channel is random as well.
    const int samples = (f.channels() + f.extra()) * pixels;
    std::vector<std::uint8_t> bytes(std::size_t(f.bytesPerPixel()) * std::size_t(pixels));
    std::mt19937 rng(0x5EED);
    for (int i = 0; i < samples; ++i) {
        if (f.kind() == cColorFormat::Float) {
            const float v = std::uniform_real_distribution<float>(-0.05f, 1.05f)(rng);
            std::memcpy(bytes.data() + std::size_t(i) * 4, &v, 4);
        } else if (f.kind() == cColorFormat::Word) {
            // Every seventh sample at an end of the range.
            const std::uint32_t r = rng();
            // When the draw divides by seven, its bit 16 picks 0xFFFF or 0; otherwise its bits 8
            // to 23 become the sample.
            const std::uint16_t v = r % 7 == 0 ? std::uint16_t(r & 0x10000 ? 0xFFFF : 0) : std::uint16_t(r >> 8);
            std::memcpy(bytes.data() + std::size_t(i) * 2, &v, 2);
        } else {
            bytes[std::size_t(i)] = std::uint8_t(rng() >> 5);
        }
    }
    return bytes;
}

// 64-bit FNV-1a: a byte is mixed in before the multiplication, which wraps modulo 2^64, so the
// result depends on the order of the bytes and not just on their values.
std::uint64_t fnv1a(const std::vector<std::uint8_t>& bytes)
{
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (std::uint8_t b : bytes)
        h = (h ^ b) * 0x100000001B3ull;
    return h;
}

const PixelPathCase kPixelPathCases[] = {
    {"SrgbToClay8", pixelPathSrgb, kRgbA8.code(), pixelPathClay, kRgbA8.code(), 0xf16df98a3c3cfecbull},
    {"SrgbToClay16", pixelPathSrgb, kRgb16.code(), pixelPathClay, kRgb16.code(), 0x64c03df404058df3ull},
    {"SrgbToClayBgra", pixelPathSrgb, kBgra8.code(), pixelPathClay, kRgbA8.code(), 0xda2215ebb7209d1cull},
    {"SrgbToLab8", pixelPathSrgb, kRgbA8.code(), pixelPathLab, kLabA8.code(), 0x8aa407a7627e80d9ull},
    {"SrgbToLab16", pixelPathSrgb, kRgb16.code(), pixelPathLab, kLab16.code(), 0x2ba3caf4d9c979bull},
    {"SrgbToLabFloat", pixelPathSrgb, kRgbFloat.code(), pixelPathLab, kLabFloat.code(), 0x36af9572adec04f6ull},
    {"SrgbToCmyk8", pixelPathSrgb, kRgbA8.code(), pixelPathCmyk, kCmykA8.code(), 0x9ac1f0ec7241990ull},
    {"SrgbToCmyk16", pixelPathSrgb, kRgb16.code(), pixelPathCmyk, kCmyk16.code(), 0x5cf33eee2c13b0bdull},
    {"CmykToSrgb8", pixelPathCmyk, kCmyk8.code(), pixelPathSrgb, kRgbA8.code(), 0x440e7923869f6e76ull},
    {"LabToSrgb16", pixelPathLab, kLab16.code(), pixelPathSrgb, kRgb16.code(), 0x9007a2c7c652897bull},
    {"SrgbToGray8", pixelPathSrgb, kRgbA8.code(), pixelPathGray, kGrayA8.code(), 0xa08871a672978437ull},
    {"GrayToSrgb16", pixelPathGray, kGray16.code(), pixelPathSrgb, kRgbA16.code(), 0x1f8d45e5bc3d7fceull},
};

class XFormPixelPathTest : public ::testing::TestWithParam<PixelPathCase> {};

TEST_P(XFormPixelPathTest, OutputMatchesRecordedChecksum)
{
    const PixelPathCase& c = GetParam();
    const cProfile::ptr_t in = c.input(), out = c.output();
    ASSERT_TRUE(in && out) << "test profile missing";
    const cXForm t(in.get(), c.inputFormat, out.get(), c.outputFormat, 0, 0);
    ASSERT_TRUE(t.isValid());
    constexpr int kPixels = 20000;
    const std::vector<std::uint8_t> src = pixelPathInput(c.inputFormat, kPixels);
    std::vector<std::uint8_t> dst(std::size_t(cColorFormat(c.outputFormat).bytesPerPixel()) * kPixels);
    t.convert(src.data(), dst.data(), kPixels);
    // A mismatch prints the hash obtained in the same notation as the table.
    EXPECT_EQ(fnv1a(dst), c.checksum) << std::hex << "0x" << fnv1a(dst);
    // Runs split anywhere give the same bytes.
    std::vector<std::uint8_t> split(dst.size());
    const std::size_t inPx = std::size_t(cColorFormat(c.inputFormat).bytesPerPixel());
    const std::size_t outPx = std::size_t(cColorFormat(c.outputFormat).bytesPerPixel());
    for (int at = 0; at < kPixels;) {
        // The run length follows from the position: 1, 2, 4, 8, 16, 32, 64, then at pixel 127 it
        // is 1 + 127 % 97 = 31. Runs therefore start at odd and even pixels, and the min cuts the
        // last one to what is left.
        const int n = std::min(kPixels - at, 1 + at % 97);
        t.convert(src.data() + std::size_t(at) * inPx, split.data() + std::size_t(at) * outPx, n);
        at += n;
    }
    EXPECT_EQ(split, dst);
}

INSTANTIATE_TEST_SUITE_P(Shapes, XFormPixelPathTest, ::testing::ValuesIn(kPixelPathCases),
                         [](const ::testing::TestParamInfo<PixelPathCase>& i) { return std::string(i.param.name); });

} // namespace
