// Colour transforms: whole conversions of the Debian test profiles
// against the float path, the tags each intent takes, device links,
// precalculation grids and the argument and profile errors.

#include "color/XForm.h"

#include "color/BuiltinProfiles.h"
#include "color/ColorMath.h"
#include "color/DefCMMProcessing.h"
#include "color/ProcessingFactory.h"
#include "color/Profile.h"
#include "color/ToneCurve.h"
#include "processing/simd/CpuLevel.h"

#include "FloatPath.h"
#include "support/LogCapture.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

using namespace Orvik::CMM;
using Orvik::DataStorage::cDefCMMProcessing;
using Orvik::DataStorage::createCMMProcessing;
using Orvik::Test::CriticalLogCapture;
namespace Simd = Orvik::DataStorage::Simd;

namespace {

// Checks colour transforms by sending the same pixels along two routes and comparing the results:
// the precalculated grid against a float evaluation, and byte, word and plane runs against
// one-pixel calls. Profiles come from system files or are synthesised below, and a failed load
// gives an empty pointer, so tests assert on it before they dereference. Pixels come from
// generators with fixed seeds, so a failure repeats. Tests that switch AVX2 off set the override
// to 0 and put it back to -1 afterwards, since later tests rely on that setting. The remaining
// tests look at the tables a transform chose, its validity flag and the log.
std::shared_ptr<cProfile> load(const char* path)
{
    auto p = std::make_shared<cProfile>();
    if (!p->loadFromFile(QString::fromLatin1(path)))
        return {};
    return p;
}

const char* const kSrgb = "/usr/share/color/icc/colord/sRGB.icc";
const char* const kClay = "/usr/share/color/argyll/ref/ClayRGB1998.icm";
const char* const kProPhoto = "/usr/share/color/icc/colord/ProPhotoRGB.icc";
const char* const kCmyk = "/usr/share/color/icc/ghostscript/default_cmyk.icc";

cToneCurve gammaCurve(float g, int n = 1024)
{
    cToneCurve c;
    c.BuildParametric(n, 1, &g);
    return c;
}

// An RGB matrix profile with one gamma on the three channels. Two of them share the matrix, so a
// conversion between them comes down to the curves: gamma 1.0 to gamma 2.2 gives x^(1/2.2) on each
// channel. The tests use this to choose how bent the conversion is.
std::shared_ptr<cProfile> rgbProfile(float gamma)
{
    auto p = std::make_shared<cProfile>();
    p->deviceClass = makeSignature("mntr");
    // The rows are X, Y and Z and the columns red, green and blue, which is why a colorant is read
    // as v[c], v[3 + c], v[6 + c]; red is (0.4361, 0.2225, 0.0139). The rows sum to 0.9643, 1.0
    // and 0.8251, the D50 white, so full RGB lands on PCS white. Changed entries have to keep
    // those sums.
    const float v[9] = {0.4361f, 0.3851f, 0.1431f, 0.2225f, 0.7169f, 0.0606f, 0.0139f, 0.0971f, 0.7141f};
    const std::uint32_t xyz[3] = {makeSignature("rXYZ"), makeSignature("gXYZ"), makeSignature("bXYZ")};
    const std::uint32_t trc[3] = {makeSignature("rTRC"), makeSignature("gTRC"), makeSignature("bTRC")};
    for (int c = 0; c < 3; ++c) {
        p->setTag(xyz[c], sCIEXYZ{v[c], v[3 + c], v[6 + c]});
        p->setTag(trc[c], gammaCurve(gamma));
    }
    return p;
}

// A 2-point RGB grid whose every node gives `value` on all outputs.
cLUT constantLut(std::uint16_t value)
{
    cLUT lut(2, 3, 3);
    // The lambda captures nothing and takes the value through the cargo pointer, which points at
    // this function's own parameter and so holds for the duration of the call.
    lut.Sample(
        [](const std::uint16_t*, std::uint16_t* out, void* cargo) {
            const auto v = *static_cast<std::uint16_t*>(cargo);
            out[0] = out[1] = out[2] = v;
            return 1;
        },
        &value, 0);
    return lut;
}

struct Stats {
    double mean = 0, p99 = 0, max = 0;
};

// Takes its own copy because it sorts. The input must not be empty: the mean divides by the size
// and max reads the last element. For 20000 values p99 is element 19800 of the sorted list.
Stats stats(std::vector<double> d)
{
    std::sort(d.begin(), d.end());
    Stats s;
    for (double v : d)
        s.mean += v;
    s.mean /= double(d.size());
    s.p99 = d[d.size() * 99 / 100];
    s.max = d.back();
    return s;
}

// Holds paths and not profiles, so a file is opened inside the test, where a failed load can be
// reported.
struct AccuracyCase {
    const char* input;
    const char* output;
    int intent;
    std::uint32_t flags;
};

} // namespace

class XFormAccuracy : public ::testing::TestWithParam<AccuracyCase> {};

// 16-bit conversions through the precalculated grid against the float
// evaluation of the same stages; ΔE76 measured through the output
// profile's own device-to-PCS side.
TEST_P(XFormAccuracy, GridMatchesFloatPath)
{
    const AccuracyCase c = GetParam();
    const auto in = load(c.input), out = load(c.output);
    ASSERT_TRUE(in && out);
    const int nIn = channelCountOfSpace(in->colorSpace), nOut = channelCountOfSpace(out->colorSpace);
    const cXForm t(in.get(), deviceFormat16(nIn), out.get(), deviceFormat16(nOut), c.intent, c.flags);
    ASSERT_TRUE(t.isValid());
    // The second argument picks the direction: 0 gives the device-to-PCS side, 1 the PCS-to-device
    // side. The output profile is needed in both, once to compute the reference device values and
    // once to measure the two results as colours.
    const auto inSide = Orvik::Test::floatSide(*in, 0, c.intent);
    const auto outSide = Orvik::Test::floatSide(*out, 1, c.intent);
    const auto outForward = Orvik::Test::floatSide(*out, 0, c.intent);
    std::mt19937 rng(17);
    std::uniform_int_distribution<int> u(0, 0xFFFF);
    std::vector<double> errors;
    for (int k = 0; k < 20000; ++k) {
        // Arrays are 16 wide and zeroed, so the same code serves three and four channels.
        std::uint16_t px[16] = {}, got[16] = {};
        float f[16] = {}, ref[16] = {}, gotF[16] = {};
        for (int i = 0; i < nIn; ++i) {
            px[i] = std::uint16_t(u(rng));
            f[i] = float(px[i]) / 65535.0f;
        }
        t.apply(px, got);
        sCIEXYZ pcs = Orvik::Test::floatToPcs(inSide, f);
        // A null function means that the two profile sides already meet in the same PCS. Otherwise
        // the reference has to apply the transform's own matrix and offset, or it would describe a
        // different conversion.
        if (t.conversion1.function)
            pcs = Orvik::Test::applyConversion(t.conversion1.matrix, t.conversion1.offset, pcs);
        Orvik::Test::floatFromPcs(outSide, pcs, ref);
        for (int i = 0; i < nOut; ++i)
            gotF[i] = float(got[i]) / 65535.0f;
        // Device values are not compared directly, because equal steps in ink or RGB are not equal
        // steps in colour. Both results go back through the output profile to Lab, so the error is
        // a colour distance for RGB and CMYK outputs alike.
        const sCIELab a = xyzToLab(Orvik::Test::floatToPcs(outForward, ref));
        const sCIELab b = xyzToLab(Orvik::Test::floatToPcs(outForward, gotF));
        errors.push_back(labDistance(a, b));
    }
    const Stats s = stats(errors);
    // Three bounds catch different faults: the mean a general shift, the 99th percentile a badly
    // served region, and the maximum a single broken cell that the other two would hide.
    EXPECT_LE(s.mean, 0.3) << c.input << " -> " << c.output;
    EXPECT_LE(s.p99, 1.0) << c.input << " -> " << c.output;
    EXPECT_LE(s.max, 5.0) << c.input << " -> " << c.output;
}

// The last row asks for StageByStage and so has no grid; it measures the stage arithmetic alone,
// on the same profiles as the FineGrid row but with another intent.
INSTANTIATE_TEST_SUITE_P(DebianProfiles, XFormAccuracy,
                         // RGB to CMYK through the default 33-point grid reaches a 99th
                         // percentile of 1.02: the finer grid is what meets 1.
                         ::testing::Values(AccuracyCase{kSrgb, kClay, 1, 0}, AccuracyCase{kProPhoto, kSrgb, 0, 0},
                                           AccuracyCase{kSrgb, kCmyk, 0, cXForm::FineGrid},
                                           AccuracyCase{kCmyk, kSrgb, 1, 0}, AccuracyCase{kCmyk, kCmyk, 1, 0},
                                           AccuracyCase{kSrgb, kCmyk, 1, cXForm::StageByStage}));

namespace {

// Converts 50000 random RGBA pixels and requires permille of them to have all three colours within
// one code of the float result: 995 asks for 49750 pixels, 970 for 48500.
void checkEightBit(std::uint32_t flags, int permille)
{
    const auto in = load(kSrgb), out = load(kClay);
    ASSERT_TRUE(in && out);
    const cXForm t(in.get(), kRgbA8.code(), out.get(), kRgbA8.code(), 1, flags);
    ASSERT_TRUE(t.isValid());
    const auto inSide = Orvik::Test::floatSide(*in, 0, 1);
    const auto outSide = Orvik::Test::floatSide(*out, 1, 1);
    std::mt19937 rng(5);
    std::vector<std::uint8_t> src(4 * 50000), dst(src.size());
    for (auto& b : src)
        b = std::uint8_t(rng());
    t.convert(src.data(), dst.data(), 50000);
    int within = 0;
    for (int p = 0; p < 50000; ++p) {
        const std::uint8_t* s = &src[std::size_t(p) * 4];
        const float f[3] = {s[0] / 255.0f, s[1] / 255.0f, s[2] / 255.0f};
        float ref[3];
        // The two float sides are joined directly, with no PCS conversion between them, so this
        // reference fits a pair of profiles that needs none.
        Orvik::Test::floatFromPcs(outSide, Orvik::Test::floatToPcs(inSide, f), ref);
        bool ok = true;
        for (int c = 0; c < 3; ++c)
            ok = ok && std::abs(int(dst[std::size_t(p) * 4 + std::size_t(c)]) - int(std::lround(ref[c] * 255))) <= 1;
        within += ok;
        ASSERT_EQ(dst[std::size_t(p) * 4 + 3], s[3]) << "alpha passes unchanged";
    }
    EXPECT_GE(within, 50 * permille) << "flags " << flags;
    // White and pure black are exact.
    const std::uint8_t ends[8] = {255, 255, 255, 9, 0, 0, 0, 10};
    std::uint8_t endsOut[8];
    // The two alphas differ, 9 and 10, so an alpha taken from the wrong pixel would show as well.
    t.convert(ends, endsOut, 2);
    EXPECT_EQ(std::vector<int>(endsOut, endsOut + 8), (std::vector<int>{255, 255, 255, 9, 0, 0, 0, 10}));
}

} // namespace

// The stage chain meets ±1 code on 99.5 % of pixels; the 33-point grid
// loses some of that in dark saturated colours, where the two gamma
// curves bend most between nodes (97.3 % measured).
TEST(XFormTest, EightBitMatrixShaperWithinOneCode)
{
    for (auto [flags, permille] : {std::pair{std::uint32_t(cXForm::StageByStage), 995}, {0u, 970}})
        checkEightBit(flags, permille);
}

TEST(XFormTest, InPlaceConversionToWiderPixels)
{
    const auto in = load(kSrgb), out = load(kClay);
    ASSERT_TRUE(in && out);
    const cXForm t(in.get(), kRgb8.code(), out.get(), kRgbA16.code(), 1, 0);
    const cXForm separate(in.get(), kRgb8.code(), out.get(), kRgbA16.code(), 1, 0);
    // A pixel grows from 3 bytes to 8. Written front to back in place, pixel 0 would fill bytes 0
    // to 7 and destroy the source of pixels 1 and 2 before they are read, so the result has to
    // match a conversion into a separate buffer.
    std::vector<std::uint8_t> buf(8 * 64), src(3 * 64), expect(8 * 64);
    for (std::size_t i = 0; i < src.size(); ++i)
        buf[i] = src[i] = std::uint8_t(i * 7);
    separate.convert(src.data(), expect.data(), 64);
    t.convert(buf.data(), buf.data(), 64);
    EXPECT_EQ(buf, expect);
}

// 8-bit conversions through a grid look each byte's grid axis up, in the
// transform's own call and in the colour services' run converters (the
// factory's and the run-time one); the bytes must stay those of unpacking to
// 16 bits, the pixel routine and packing.
TEST(XFormTest, EightBitGridConversionsEqualTheWordChain)
{
    const auto srgb = load(kSrgb), clay = load(kClay), cmyk = load(kCmyk);
    ASSERT_TRUE(srgb && clay && cmyk);
    // Linear to gamma 2.2 is the pair whose grid gets input curves; the srgb to clay rows cover
    // the general case.
    const auto lin = rgbProfile(1.0f), g22 = rgbProfile(2.2f);
    struct Case {
        const cProfile *in, *out;
        std::uint32_t inFormat, outFormat;
        bool everyColour;
        bool bgr = false; // output colours B, G, R
    } const cases[] = {
        {srgb.get(), clay.get(), kRgb8.code(), kRgb8.code(), true},
        {lin.get(), g22.get(), kRgb8.code(), kRgb8.code(), false}, // a grid with input curves
        {srgb.get(), cmyk.get(), kRgb8.code(), kCmyk8.code(), false},
        {srgb.get(), clay.get(), kRgbA8.code(), kRgbA8.code(), false},
        {srgb.get(), clay.get(), kRgb8.code(), kRgbA8.code(), false},
        {srgb.get(), clay.get(), kRgbA8.code(), kRgb8.code(), false},
        {srgb.get(), clay.get(), kRgb8.code(), kBgr8.code(), false, true},
        {srgb.get(), clay.get(), kRgbA8.code(), kBgra8.code(), false, true},
        {srgb.get(), clay.get(), kRgb8.code(), kBgra8.code(), false, true},
    };
    std::mt19937 rng(11);
    for (const Case& c : cases) {
        // Held by the shared pointer type because the converters below are constructed from it.
        const cXForm::ptr_t t(new cXForm(c.in, c.inFormat, c.out, c.outFormat, 1, 0));
        ASSERT_TRUE(t->isValid());
        // Without a byte link the calls below would not take the byte lookup, and the comparison
        // would say nothing about it.
        ASSERT_TRUE(t->byteLink);
        const cColorFormat inF(c.inFormat), outF(c.outFormat);
        const int stepIn = inF.samples(), stepOut = outF.samples(), nOut = outF.channels();
        // With everyColour the run has 2^24 pixels, one for each 8-bit RGB triple, and about 50 MB
        // of source. Such a row needs a three-sample input: p is split by shifts of 16, 8 and 0,
        // so 0x123456 becomes 0x12, 0x34, 0x56, and a fourth sample would shift by a negative
        // count.
        const int n = c.everyColour ? 1 << 24 : 100000;
        std::vector<std::uint8_t> src(std::size_t(n) * stepIn), expect(std::size_t(n) * stepOut);
        for (int p = 0; p < n; ++p)
            for (int k = 0; k < stepIn; ++k)
                src[std::size_t(p) * stepIn + k] =
                    c.everyColour ? std::uint8_t(p >> (8 * (2 - k))) : std::uint8_t(rng());
        for (int p = 0; p < n; ++p) {
            const std::uint8_t* s = &src[std::size_t(p) * stepIn];
            std::uint8_t* e = &expect[std::size_t(p) * stepOut];
            std::uint16_t w[kWorkingSlots] = {}, o[kWorkingSlots] = {};
            for (int k = 0; k < 3; ++k)
                w[k] = std::uint16_t(s[k] * 257);
            t->apply(w, o);
            // Colours are packed as (v + 127) / 257, so 129 still gives 0, 130 gives 1 and 65535
            // gives 255. Past the colours, an output extra copies the input extra in the same
            // place and becomes 255 where the input has none, as from RGB to RGBA.
            for (int k = 0; k < stepOut; ++k)
                e[k] = std::uint8_t(k < nOut ? (o[k] + 127) / 257 : (3 + k - nOut < stepIn ? s[3 + k - nOut] : 255));
            // The expected pixel is built as R, G, B, so exchanging the first and third bytes
            // turns it into B, G, R; an alpha in the fourth place stays where it is.
            if (c.bgr)
                std::swap(e[0], e[2]);
        }
        const cProcessing::ptr_t converters[] = {createCMMProcessing(t), cProcessing::ptr_t(new cDefCMMProcessing(t))};
        for (const bool avx2 : {false, true}) {
            // 0 forces AVX2 off; -1 lifts the override, so the second pass uses AVX2 where the
            // machine has it and otherwise repeats the first.
            Simd::setAvx2Override(avx2 ? -1 : 0);
            // Path 0 is the transform's own call, 1 the factory's converter and 2 the run-time
            // one, hence converters[path - 1].
            for (int path = 0; path < 3; ++path) {
                if (path > 0 && !converters[path - 1])
                    continue; // no compile-time converter for the pair
                // The filler makes bytes that a path leaves unwritten stand out in the comparison.
                std::vector<std::uint8_t> dst(expect.size(), 0xCD);
                if (path == 0)
                    t->convert(src.data(), dst.data(), n);
                else
                    converters[path - 1]->process(src.data(), dst.data(), n);
                // Compared as a bool, so a mismatch reports the path and formats and does not
                // print buffers of millions of bytes.
                EXPECT_TRUE(dst == expect) << "path " << path << ", formats " << c.inFormat << " -> " << c.outFormat
                                           << ", AVX2 " << avx2;
            }
        }
        Simd::setAvx2Override(-1);
    }
    // In place; other byte orders and 16-bit input take the general path.
    const cXForm t(srgb.get(), kRgbA8.code(), clay.get(), kRgbA8.code(), 1, 0);
    std::vector<std::uint8_t> buf(4 * 4096), expect(4 * 4096);
    for (auto& b : buf)
        b = std::uint8_t(rng());
    // The separate result has to be taken first, because the next call overwrites its own source.
    t.convert(buf.data(), expect.data(), 4096);
    t.convert(buf.data(), buf.data(), 4096);
    EXPECT_EQ(buf, expect);
    // convertBytes takes formats apart from those the transform was built with, here plain RGB on
    // an RGBA transform. It returns false for pairs it does not serve, and the caller must then
    // use another path: B, G, R is accepted as output but not as input.
    EXPECT_FALSE(convertBytes(t, kBgr8.code(), kRgb8.code(), buf.data(), expect.data(), 1));
    EXPECT_TRUE(convertBytes(t, kRgb8.code(), kBgr8.code(), buf.data(), expect.data(), 1));
    EXPECT_FALSE(convertBytes(t, kRgb16.code(), kRgb8.code(), buf.data(), expect.data(), 1));
    EXPECT_FALSE(convertBytes(t, kRgb8.code(), kLab8.code(), buf.data(), expect.data(), 1));
}

// The byte path takes pixels in pairs (and in blocks of eight with AVX2):
// runs of every parity, in place and apart, give each pixel's bytes as
// converting it alone does.
TEST(XFormTest, EightBitRunsOfAnyLengthEqualPixelByPixel)
{
    const auto srgb = load(kSrgb), clay = load(kClay), cmyk = load(kCmyk);
    ASSERT_TRUE(srgb && clay && cmyk);
    const struct {
        const cProfile* out;
        std::uint32_t inFormat, outFormat;
    } cases[] = {{clay.get(), kRgb8.code(), kRgb8.code()},
                 {clay.get(), kRgb8.code(), kBgra8.code()},
                 {clay.get(), kRgbA8.code(), kRgbA8.code()},
                 {cmyk.get(), kRgb8.code(), kCmyk8.code()}};
    std::mt19937 rng(17);
    for (const auto& c : cases) {
        const cXForm t(srgb.get(), c.inFormat, c.out, c.outFormat, 1, 0);
        ASSERT_TRUE(t.byteLink);
        const int stepIn = cColorFormat(c.inFormat).samples(), stepOut = cColorFormat(c.outFormat).samples();
        for (const bool avx2 : {false, true}) {
            Simd::setAvx2Override(avx2 ? -1 : 0);
            // The lengths surround the pairs and the blocks of eight: 7, 8 and 9 directly, 263 =
            // 32 * 8 + 7 and 1001 = 125 * 8 + 1 after a long run.
            for (const int n : {1, 2, 3, 4, 7, 8, 9, 263, 1001}) {
                std::vector<std::uint8_t> src(std::size_t(n) * stepIn);
                // About a quarter of the bytes are 0 or 255, so the ends of the grid axes, where
                // there is no next node, come up in most runs.
                for (auto& b : src)
                    b = rng() % 4 == 0 ? std::uint8_t(rng() % 2 ? 0 : 255) : std::uint8_t(rng());
                std::vector<std::uint8_t> alone(std::size_t(n) * stepOut), run(alone.size(), 0xCD);
                for (int p = 0; p < n; ++p)
                    t.convert(&src[std::size_t(p) * stepIn], &alone[std::size_t(p) * stepOut], 1);
                t.convert(src.data(), run.data(), n);
                EXPECT_EQ(run, alone) << c.inFormat << " -> " << c.outFormat << ", " << n << " pixels, AVX2 " << avx2;
                // In place is tried when input and output pixels have the same size. It comes last
                // because it destroys src.
                if (stepIn == stepOut) {
                    t.convert(src.data(), src.data(), n);
                    EXPECT_EQ(src, alone) << "in place, " << n << " pixels";
                }
            }
        }
        Simd::setAvx2Override(-1);
    }
}

// Three colours with at most one extra byte, in every sample order the
// codes express (the display's B, G, R and B, G, R, A among them): the AVX2
// shuffles give the bytes of the pixel-pair path for odd lengths, in place
// and apart, and write nothing past the run.
TEST(XFormTest, ByteOrdersAndExtrasEqualThePairPath)
{
    const auto srgb = load(kSrgb), clay = load(kClay);
    ASSERT_TRUE(srgb && clay);
    std::mt19937 rng(23);
    // Counts the format pairs reached: 2 inputs, 2 extra counts and 4 orders make 16. The check at
    // the end fails if a loop is shortened by mistake.
    int cases = 0;
    for (const std::uint32_t inFormat : {kRgb8.code(), kRgbA8.code()})
        for (int extra = 0; extra <= 1; ++extra)
            for (int order = 0; order < 4; ++order) {
                // The two low bits of order drive the two order switches of the format separately,
                // so 0 to 3 covers the four combinations.
                const std::uint32_t outFormat =
                    cColorFormat::make(6, 3, std::uint32_t(extra), cColorFormat::Byte, order & 1, order & 2).code();
                const cXForm t(srgb.get(), inFormat, clay.get(), outFormat, 1, 0);
                ASSERT_TRUE(t.byteLink) << outFormat;
                const int stepIn = cColorFormat(inFormat).samples(), stepOut = cColorFormat(outFormat).samples();
                for (const int n : {8, 9, 15, 17, 63, 64, 255, 256, 257, 1000, 4099}) {
                    std::vector<std::uint8_t> src(std::size_t(n) * stepIn);
                    for (auto& b : src)
                        b = rng() % 4 == 0 ? std::uint8_t(rng() % 2 ? 0 : 255) : std::uint8_t(rng());
                    std::vector<std::uint8_t> runs[2];
                    for (const bool avx2 : {false, true}) {
                        Simd::setAvx2Override(avx2 ? -1 : 0);
                        std::vector<std::uint8_t>& run = runs[avx2];
                        // 16 bytes past the run keep the filler, so a vector store that reaches
                        // beyond the last pixel is noticed.
                        run.assign(std::size_t(n) * stepOut + 16, 0xCD);
                        ASSERT_TRUE(convertBytes(t, inFormat, outFormat, src.data(), run.data(), n));
                        if (stepOut <= stepIn) {
                            // Works on a copy, since src is used again for the second AVX2
                            // setting. Output pixels wider than the input are left out, as they
                            // would overrun source that is still to be read.
                            std::vector<std::uint8_t> buf = src;
                            ASSERT_TRUE(convertBytes(t, inFormat, outFormat, buf.data(), buf.data(), n));
                            EXPECT_TRUE(std::equal(run.begin(), run.begin() + std::ptrdiff_t(n) * stepOut, buf.begin()))
                                << "in place " << inFormat << " -> " << outFormat << ", " << n << " pixels";
                        }
                    }
                    Simd::setAvx2Override(-1);
                    // Comparing the whole buffers includes the 16 filler bytes, so the check below
                    // on the second run holds for the first one too.
                    EXPECT_EQ(runs[1], runs[0]) << inFormat << " -> " << outFormat << ", " << n << " pixels";
                    EXPECT_TRUE(std::all_of(runs[1].end() - 16, runs[1].end(), [](std::uint8_t b) { return b == 0xCD; }));
                }
                ++cases;
            }
    EXPECT_EQ(cases, 16);
}

// Planes of bytes give the bytes of the interleaved path, for odd lengths,
// grids with and without input curves; other grids and formats, and no
// AVX2, are refused with nothing written.
TEST(XFormTest, BytePlanesEqualInterleavedPixels)
{
    const auto srgb = load(kSrgb), clay = load(kClay), cmyk = load(kCmyk);
    ASSERT_TRUE(srgb && clay && cmyk);
    const auto lin = rgbProfile(1.0f), g22 = rgbProfile(2.2f);
    std::mt19937 rng(29);
    const std::pair<const cProfile*, const cProfile*> pairs[] = {{srgb.get(), clay.get()}, {lin.get(), g22.get()}};
    for (const auto& [from, to] : pairs) {
        const cXForm t(from, kRgb8.code(), to, kRgb8.code(), 1, 0);
        ASSERT_TRUE(t.byteLink);
        for (const int n : {1, 7, 8, 9, 63, 64, 65, 257, 4096}) {
            std::vector<std::uint8_t> pixels(std::size_t(n) * 3), want(pixels.size());
            for (auto& b : pixels)
                b = rng() % 4 == 0 ? std::uint8_t(rng() % 2 ? 0 : 255) : std::uint8_t(rng());
            ASSERT_TRUE(convertBytes(t, kRgb8.code(), kRgb8.code(), pixels.data(), want.data(), n));
            // The three planes lie one after another, so colour k of pixel i is at k * n + i; for
            // n = 7 they start at 0, 7 and 14. The one extra byte in results shows a write past
            // the end of the last plane.
            std::vector<std::uint8_t> planes(std::size_t(n) * 3), results(std::size_t(n) * 3 + 1, 0xCD);
            for (int i = 0; i < n; ++i)
                for (int k = 0; k < 3; ++k)
                    planes[std::size_t(k) * n + i] = pixels[std::size_t(i) * 3 + k];
            const std::uint8_t* in[3] = {planes.data(), planes.data() + n, planes.data() + 2 * n};
            std::uint8_t* out[3] = {results.data(), results.data() + n, results.data() + 2 * n};
            // Without AVX2 (the machine's, not an override) the caller interleaves.
            const bool served = convertBytePlanes(t, kRgb8.code(), in, out, n);
            // Being served depends on the machine alone here: a refusal with AVX2 present is a
            // failure, as is a success without it.
            ASSERT_EQ(served, Simd::avx2Available());
            if (!served)
                continue;
            for (int i = 0; i < n; ++i)
                for (int k = 0; k < 3; ++k)
                    ASSERT_EQ(out[k][i], want[std::size_t(i) * 3 + k]) << "pixel " << i << " of " << n << ", colour " << k;
            EXPECT_EQ(results.back(), 0xCD);
        }
    }
    const cXForm rgb(srgb.get(), kRgb8.code(), clay.get(), kRgb8.code(), 1, 0);
    const cXForm ink(srgb.get(), kRgb8.code(), cmyk.get(), kCmyk8.code(), 1, 0);
    std::uint8_t buf[3][16] = {}, res[3][16];
    // One filler serves the four refusals below. It is checked once after them, so none of the
    // four may have written a byte.
    std::memset(res, 0xCD, sizeof res);
    const std::uint8_t* in[3] = {buf[0], buf[1], buf[2]};
    std::uint8_t* out[3] = {res[0], res[1], res[2]};
    // Refused for its four outputs; the next two are refused for 16-bit samples and for a
    // blue-first order.
    EXPECT_FALSE(convertBytePlanes(ink, kRgb8.code(), in, out, 16));
    EXPECT_FALSE(convertBytePlanes(rgb, kRgb16.code(), in, out, 16));
    EXPECT_FALSE(convertBytePlanes(rgb, kBgr8.code(), in, out, 16));
    // With the override at 0, even the grid and format that were accepted above must be refused.
    Simd::setAvx2Override(0);
    EXPECT_FALSE(convertBytePlanes(rgb, kRgb8.code(), in, out, 16));
    Simd::setAvx2Override(-1);
    EXPECT_TRUE(std::all_of(&res[0][0], &res[0][0] + sizeof res, [](std::uint8_t b) { return b == 0xCD; }));
}

// 16-bit runs through the grid against the per-pixel function, by the
// transform and by both run converters: grids with and without input
// curves, lengths around the blocks of eight and the curve buffer, in
// place, buffers off 2-byte alignment (the pixel path serves them).
TEST(XFormTest, SixteenBitRunsOfAnyLengthEqualPixelByPixel)
{
    const auto srgb = load(kSrgb), clay = load(kClay), cmyk = load(kCmyk);
    ASSERT_TRUE(srgb && clay && cmyk);
    const auto lin = rgbProfile(1.0f), g22 = rgbProfile(2.2f);
    const struct {
        const cProfile *in, *out;
        std::uint32_t outFormat, flags;
    } cases[] = {{srgb.get(), cmyk.get(), kCmyk16.code(), 0},
                 {srgb.get(), clay.get(), kRgb16.code(), 0},
                 {lin.get(), g22.get(), kRgb16.code(), 0},
                 {srgb.get(), clay.get(), kRgb16.code(), cXForm::CompensateBlack},
                 {srgb.get(), cmyk.get(), kCmyk16.code(), cXForm::FineGrid}};
    std::mt19937 rng(19);
    // Record which kinds of grid the cases really produced. Whether a grid gets input curves is
    // decided by the transform, so without this check a change there could quietly leave one of
    // the two kinds untested.
    bool curves = false, plain = false;
    for (const auto& c : cases) {
        const cXForm::ptr_t t(new cXForm(c.in, kRgb16.code(), c.out, c.outFormat, 1, c.flags));
        ASSERT_TRUE(t->isValid());
        ASSERT_TRUE(t->byteLink);
        (t->linkTable.flags & cLUT::HasInputCurves ? curves : plain) = true;
        const cProcessing::ptr_t converters[] = {createCMMProcessing(t), cProcessing::ptr_t(new cDefCMMProcessing(t))};
        // Unlike in the byte test, the factory must have a converter for each of these pairs; a
        // null here is a failure and not a reason to skip.
        ASSERT_TRUE(converters[0]);
        const int outputs = cColorFormat(c.outFormat).channels();
        for (const int n : {1, 2, 7, 8, 9, 17, 255, 256, 257, 1001}) {
            std::vector<std::uint16_t> src(std::size_t(n) * 3);
            for (auto& w : src)
                w = rng() % 4 == 0 ? std::uint16_t(rng() % 2 ? 0 : 0xFFFF) : std::uint16_t(rng());
            std::vector<std::uint16_t> alone(std::size_t(n) * outputs);
            // apply works on arrays of kWorkingSlots, so a pixel is copied in and its outputs
            // copied out; calling it on the packed buffers would touch neighbouring pixels.
            std::uint16_t in[kWorkingSlots] = {}, out[kWorkingSlots] = {};
            for (int p = 0; p < n; ++p) {
                std::copy_n(&src[std::size_t(p) * 3], 3, in);
                t->apply(in, out);
                std::copy_n(out, outputs, &alone[std::size_t(p) * outputs]);
            }
            for (int path = 0; path < 3; ++path) {
                std::vector<std::uint16_t> run(alone.size(), 0xCDCD);
                if (path == 0)
                    t->convert(src.data(), run.data(), n);
                else
                    converters[path - 1]->process(src.data(), run.data(), n);
                ASSERT_EQ(run, alone) << c.outFormat << " flags " << c.flags << ", " << n << " pixels, path " << path;
            }
            // One byte longer than the output, so that writing can start at data() + 1, an odd
            // address. The bytes are then copied back into a word vector to be compared.
            std::vector<std::uint8_t> odd(alone.size() * 2 + 1);
            t->convert(src.data(), odd.data() + 1, n);
            std::vector<std::uint16_t> unaligned(alone.size());
            std::memcpy(unaligned.data(), odd.data() + 1, unaligned.size() * 2);
            ASSERT_EQ(unaligned, alone) << "unaligned output, " << n << " pixels";
            // Just the three-output grids can run in place here, as four words per pixel would not
            // fit over three. This comes last because src is overwritten.
            if (outputs == 3) {
                t->convert(src.data(), src.data(), n);
                ASSERT_EQ(src, alone) << "in place, " << n << " pixels";
            }
        }
    }
    EXPECT_TRUE(curves && plain) << "grids with and without input curves";
    // Extras and other orders take the runs; bytes and Lab the pixel path,
    // and so does a wider output over its own input.
    const cXForm t(srgb.get(), kRgb16.code(), cmyk.get(), kCmyk16.code(), 1, 0);
    // The first 192 words hold 64 RGB pixels and the 256 after them take 64 CMYK pixels, so input
    // and output touch but do not overlap; the call after it points both at the start and is
    // refused.
    std::vector<std::uint16_t> buf(7 * 64, 0x1234), apart(5 * 64);
    EXPECT_TRUE(convertWords(t, kRgb16.code(), kCmyk16.code(), buf.data(), buf.data() + 3 * 64, 64));
    EXPECT_FALSE(convertWords(t, kRgb16.code(), kCmyk16.code(), buf.data(), buf.data(), 64));
    EXPECT_TRUE(convertWords(t, kRgbA16.code(), kCmyk16.code(), buf.data(), apart.data(), 1));
    EXPECT_TRUE(convertWords(t, kRgb16.code(), kCmykA16.code(), buf.data(), apart.data(), 1));
    EXPECT_FALSE(convertWords(t, kRgb8.code(), kCmyk16.code(), buf.data(), apart.data(), 1));
    EXPECT_FALSE(convertWords(t, kLab16.code(), kCmyk16.code(), buf.data(), apart.data(), 1));
    // 0x400 is one of the two bits that change the sample order in a format code; such an order is
    // still served as words.
    EXPECT_TRUE(convertWords(t, kRgb16.code() | 0x400, kCmyk16.code(), buf.data(), apart.data(), 1));
    // Four words in and five out: over its own input this is refused for the same reason as RGB to
    // CMYK.
    EXPECT_FALSE(convertWords(t, kRgbA16.code(), kCmykA16.code(), buf.data(), buf.data(), 64));
    // Output behind its input reads as the pixel path does; ahead of it, not.
    const cXForm rgb(srgb.get(), kRgb16.code(), clay.get(), kRgb16.code(), 1, 0);
    // The buffer is refilled because the accepted calls above wrote to its second part.
    for (auto& w : buf)
        w = std::uint16_t(rng());
    std::vector<std::uint16_t> want(3 * 64);
    // The expected words are taken before the overlapping call changes the buffer. There, pixel p
    // is read from words 3p + 3 to 3p + 5 and written to 3p to 3p + 2, so a write lands only on
    // source already read. With the two pointers exchanged, writing pixel p would destroy pixel p
    // + 1.
    rgb.convert(buf.data() + 3, want.data(), 64);
    EXPECT_TRUE(convertWords(rgb, kRgb16.code(), kRgb16.code(), buf.data() + 3, buf.data(), 64));
    EXPECT_TRUE(std::equal(want.begin(), want.end(), buf.begin())) << "output one pixel behind its input";
    EXPECT_FALSE(convertWords(rgb, kRgb16.code(), kRgb16.code(), buf.data(), buf.data() + 3, 64));
}

// 16-bit pixels with extras or in other orders through the runs against
// the pixel path, word for word: grids with and without input curves, of 3
// and 4 outputs, extras on either side or both (random values, 0xFFFF where
// the input has none), every order, 1..67 pixels, in place and one pixel
// behind where the pixel path reads the same, with AVX2 off and on.
TEST(XFormTest, SixteenBitExtrasAndOrdersEqualPixelByPixel)
{
    const auto srgb = load(kSrgb), clay = load(kClay), cmyk = load(kCmyk);
    ASSERT_TRUE(srgb && clay && cmyk);
    const auto lin = rgbProfile(1.0f), g22 = rgbProfile(2.2f);
    const std::pair<const cProfile*, const cProfile*> pairs[] = {
        {srgb.get(), clay.get()}, {lin.get(), g22.get()}, {srgb.get(), cmyk.get()}};
    // 16-bit RGB or CMYK with extras, in an order.
    const auto format = [](int channels, int extra, std::uint32_t order) {
        // The order bits are added to the finished code, so one helper gives the plain layout for
        // order 0 and the changed ones for 0x400, 0x800 and both.
        return cColorFormat::make(channels == 3 ? 6 : 8, std::uint32_t(channels), std::uint32_t(extra), 2).code() |
               order;
    };
    std::mt19937 rng(59);
    bool curves = false, plain = false;
    int served = 0;
    for (const auto& [from, to] : pairs) {
        // The transform is built for plain pixels. The formats with extras and orders are given to
        // the calls below, so one grid serves all the layouts of a pair.
        const cXForm t(from, kRgb16.code(), to, to == cmyk.get() ? kCmyk16.code() : kRgb16.code(), 1, 0);
        ASSERT_TRUE(t.byteLink);
        (t.linkTable.flags & cLUT::HasInputCurves ? curves : plain) = true;
        const int outputs = t.linkTable.gridParams.outputs;
        for (const int extraIn : {0, 1, 2})
            for (const int extraOut : {0, 1, 2})
                for (const std::uint32_t orderIn : {0u, 0x400u, 0x800u, 0xC00u})
                    for (const std::uint32_t orderOut : {0u, 0x400u, 0x800u, 0xC00u}) {
                        // The layout without extras or reordering is the subject of the previous
                        // test. That leaves 3 * 3 * 4 * 4 - 1 = 143 layouts for a pair of
                        // profiles.
                        if (!extraIn && !extraOut && !orderIn && !orderOut)
                            continue;
                        const std::uint32_t inF = format(3, extraIn, orderIn);
                        const std::uint32_t outF = format(outputs, extraOut, orderOut);
                        // The pixel path for the same transform and formats, which supplies the
                        // expected words.
                        const cInternalProcessing pixels(&t, inF, outF);
                        const int stepIn = 3 + extraIn, stepOut = outputs + extraOut;
                        for (const int avx2 : {0, -1}) {
                            Simd::setAvx2Override(avx2);
                            for (int n = 1; n <= 67; ++n) {
                                // Room for the input one pixel after the output.
                                const std::size_t words = std::size_t(n) * std::max(stepIn, stepOut) + stepIn;
                                // Sized for the wider of the two pixels plus one input pixel: with
                                // 4 words in, 6 out and n = 2 that is 16 words, which holds the
                                // input even when it starts 4 words in.
                                std::vector<std::uint16_t> src(words);
                                for (auto& w : src)
                                    w = rng() % 4 == 0 ? std::uint16_t(rng() % 2 ? 0 : 0xFFFF) : std::uint16_t(rng());
                                // got is copied from want before either is filled, so both end in
                                // the same filler word, and a write past the run makes the
                                // comparison fail.
                                std::vector<std::uint16_t> want(std::size_t(n) * stepOut + 1, 0xCDCD), got(want);
                                pixels.process(src.data(), want.data(), n);
                                ASSERT_TRUE(convertWords(t, inF, outF, src.data(), got.data(), n));
                                ASSERT_EQ(got, want) << inF << " -> " << outF << ", " << n << " pixels, avx2 " << avx2;
                                ++served;
                                // Output starts either exactly at the input or one input pixel
                                // before it.
                                for (const int behind : {0, stepIn}) {
                                    std::vector<std::uint16_t> a(src), b(src);
                                    const bool runs = convertWords(t, inF, outF, a.data() + behind, a.data(), n);
                                    // Overlapping runs must be accepted exactly when an output
                                    // pixel is no wider than an input pixel. RGB with one extra to
                                    // CMYK is 4 to 4 words and runs; CMYK with an extra needs 5
                                    // and is refused.
                                    ASSERT_EQ(runs, stepOut <= stepIn) << inF << " -> " << outF << " over its input";
                                    if (!runs)
                                        continue;
                                    // The pixel path repeats the same overlap on its own copy. The
                                    // whole buffers are compared, so the words after the run have
                                    // to be untouched as well.
                                    pixels.process(b.data() + behind, b.data(), n);
                                    ASSERT_EQ(a, b) << inF << " -> " << outF << ", " << n << " pixels, "
                                                    << behind << " words behind, avx2 " << avx2;
                                }
                            }
                        }
                        Simd::setAvx2Override(-1);
                    }
        // The converters a user takes route the common layouts the same way.
        for (const std::uint32_t inF : {kRgbA16.code(), kRgb16.code()}) {
            const std::uint32_t outF = outputs == 3 ? kRgbA16.code() : kCmykA16.code();
            const cXForm::ptr_t x(new cXForm(from, inF, to, outF, 1, 0));
            ASSERT_TRUE(x->byteLink);
            const cProcessing::ptr_t converters[] = {createCMMProcessing(x),
                                                     cProcessing::ptr_t(new cDefCMMProcessing(x))};
            ASSERT_TRUE(converters[0]);
            const cInternalProcessing pixels(x.get(), inF, outF);
            const int n = 1001;
            // Four words per pixel is enough for both inputs; the RGB one reads the first three
            // quarters.
            std::vector<std::uint16_t> src(std::size_t(n) * 4);
            for (auto& w : src)
                w = std::uint16_t(rng());
            std::vector<std::uint16_t> want(std::size_t(n) * (outputs + 1));
            pixels.process(src.data(), want.data(), n);
            for (int path = 0; path < 3; ++path) {
                std::vector<std::uint16_t> got(want.size(), 0xCDCD);
                if (path == 0)
                    x->convert(src.data(), got.data(), n);
                else
                    converters[path - 1]->process(src.data(), got.data(), n);
                ASSERT_EQ(got, want) << inF << " -> " << outF << ", path " << path;
            }
        }
    }
    EXPECT_TRUE(curves && plain) << "grids with and without input curves";
    EXPECT_GT(served, 0);
}

TEST(XFormTest, GridSizeAndInterpolationOfPrecalculatedRgb)
{
    const auto a = rgbProfile(2.2f), b = rgbProfile(1.8f);
    // Besides the node count, this checks that two matrix profiles are combined into one smelted
    // stage, which leaves no PCS conversion between them to run.
    for (auto [flags, points] : {std::pair{0u, 33}, {cXForm::CoarseGrid, 17}, {cXForm::FineGrid, 49}}) {
        const cXForm t(a.get(), kRgb16.code(), b.get(), kRgb16.code(), 1, flags);
        ASSERT_TRUE(t.isValid());
        EXPECT_EQ(t.linkTable.gridParams.samples, points);
        EXPECT_TRUE(t.linkTable.gridParams.tetrahedral);
        EXPECT_TRUE(t.smeltedStage.isValid());
        EXPECT_EQ(t.conversion1.function, nullptr);
    }
}

TEST(XFormTest, GridPointsPerSpace)
{
    const std::uint32_t gray = makeSignature("GRAY"), rgb = makeSignature("RGB "), cmyk = makeSignature("CMYK"),
                        six = makeSignature("6CLR");
    // A grid has points^channels nodes, so the points have to fall as channels rise: 33 points
    // make 35937 nodes for RGB, 17 make 83521 for CMYK, and 7 make 117649 for six channels, as
    // many as 49 do for RGB.
    struct {
        std::uint32_t space, flags;
        int points;
    } const cases[] = {
        // Fine: more than four, four, one, other channels.
        {six, cXForm::FineGrid, 7},
        {cmyk, cXForm::FineGrid, 23},
        {gray, cXForm::FineGrid, 49},
        {rgb, cXForm::FineGrid, 49},
        // Coarse.
        {six, cXForm::CoarseGrid, 6},
        {cmyk, cXForm::CoarseGrid, 17},
        {gray, cXForm::CoarseGrid, 33},
        {rgb, cXForm::CoarseGrid, 17},
        // Neither.
        {six, 0, 7},
        {cmyk, 0, 17},
        {gray, 0, 33},
        {rgb, 0, 33},
        // Fine wins over coarse.
        {rgb, cXForm::FineGrid | cXForm::CoarseGrid, 49},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gridPointsFor(c.space, c.flags), c.points) << std::hex << c.space << " " << c.flags;
}

TEST(XFormTest, PrelinearizationOnlyForCurvedGrayAxis)
{
    const auto g22 = rgbProfile(2.2f), lin = rgbProfile(1.0f), srgb = load(kSrgb), srgb2 = load(kSrgb);
    ASSERT_TRUE(srgb && srgb2);
    // Both sides have the same curves, which cancel out, so the gray axis is straight and input
    // curves would gain nothing.
    const cXForm same(srgb.get(), kRgb16.code(), srgb2.get(), kRgb16.code(), 1, 0);
    EXPECT_FALSE(same.linkTable.flags & cLUT::HasInputCurves);
    // Linear to gamma 2.2 takes 0.1 to about 0.35. That steep start is poorly served by evenly
    // spaced nodes, so curves are put in front of the grid; the NoGridCurves flag below suppresses
    // them.
    const cXForm curved(lin.get(), kRgb16.code(), g22.get(), kRgb16.code(), 1, 0);
    EXPECT_TRUE(curved.linkTable.flags & cLUT::HasInputCurves);
    const cXForm plain(lin.get(), kRgb16.code(), g22.get(), kRgb16.code(), 1, cXForm::NoGridCurves);
    EXPECT_FALSE(plain.linkTable.flags & cLUT::HasInputCurves);
}

TEST(XFormTest, IntentChoosesTheTags)
{
    auto withBoth = rgbProfile(2.2f), onlyZero = rgbProfile(2.2f);
    withBoth->pcs = onlyZero->pcs = makeSignature("Lab ");
    // The constant in a table shows which tag it came from: 0x1000 marks the 0 tags, 0x2000 A2B1
    // and 0x3000 B2A2. StageByStage is used below so that the chosen tables stay on the transform
    // and can be compared.
    withBoth->setTag(makeSignature("A2B0"), constantLut(0x1000));
    withBoth->setTag(makeSignature("A2B1"), constantLut(0x2000));
    onlyZero->setTag(makeSignature("A2B0"), constantLut(0x1000));
    const auto out = rgbProfile(2.2f);
    const std::uint32_t fmt = kRgb16.code();
    // Absolute intent has no table of its own and reads the relative one, A2B1; the profile after
    // it lacks that tag and falls back to A2B0.
    const cXForm absolute(withBoth.get(), fmt, out.get(), fmt, 3, cXForm::StageByStage);
    EXPECT_EQ(absolute.inputTable.table, constantLut(0x2000).table);
    const cXForm fallback(onlyZero.get(), fmt, out.get(), fmt, 3, cXForm::StageByStage);
    EXPECT_EQ(fallback.inputTable.table, constantLut(0x1000).table);
    // There is no A2B2 in this profile, so saturation takes A2B0 and not the A2B1 that is also
    // present.
    const cXForm saturation(withBoth.get(), fmt, out.get(), fmt, 2, cXForm::StageByStage);
    EXPECT_EQ(saturation.inputTable.table, constantLut(0x1000).table);
    // Perceptual without A2B0 uses the shaper-matrix (and smelts RGB to RGB).
    const auto plain = rgbProfile(2.2f);
    const cXForm shaper(plain.get(), fmt, out.get(), fmt, 0, cXForm::StageByStage);
    EXPECT_FALSE(shaper.inputTable.isValid());
    EXPECT_TRUE(shaper.smeltedStage.isValid());
    // Output tables: the intent's own, else B2A0.
    auto outBoth = rgbProfile(2.2f), outZero = rgbProfile(2.2f);
    outBoth->pcs = outZero->pcs = makeSignature("Lab ");
    outBoth->setTag(makeSignature("B2A0"), constantLut(0x1000));
    outBoth->setTag(makeSignature("B2A2"), constantLut(0x3000));
    outZero->setTag(makeSignature("B2A0"), constantLut(0x1000));
    const cXForm toSaturation(plain.get(), fmt, outBoth.get(), fmt, 2, cXForm::StageByStage);
    EXPECT_EQ(toSaturation.outputTable.table, constantLut(0x3000).table);
    const cXForm toFallback(plain.get(), fmt, outZero.get(), fmt, 1, cXForm::StageByStage);
    EXPECT_EQ(toFallback.outputTable.table, constantLut(0x1000).table);
    // Lab PCS in, XYZ shaper out: the conversion goes through Lab to XYZ.
    EXPECT_NE(absolute.conversion1.function, nullptr);
    // The phases tell the PCS of the two ends: 1 for the Lab table side, 0 for the XYZ matrix
    // side.
    EXPECT_EQ(absolute.inputPhase, 1);
    EXPECT_EQ(absolute.outputPhase, 0);
}

TEST(XFormTest, ArgumentErrorsThrow)
{
    const auto p = rgbProfile(2.2f);
    const std::uint32_t fmt = kRgb16.code();
    // Intents run from 0 to 3, so 4 and -1 are just outside; the intent for the proof profile has
    // the same range, and the last line accepts 3 for both.
    EXPECT_THROW(cXForm(p.get(), fmt, p.get(), fmt, 4, 0), std::invalid_argument);
    EXPECT_THROW(cXForm(p.get(), fmt, p.get(), fmt, -1, 0), std::invalid_argument);
    EXPECT_THROW(cXForm(p.get(), fmt, p.get(), fmt, 1, 0, p.get(), 4), std::invalid_argument);
    EXPECT_THROW(cXForm(nullptr, fmt, p.get(), fmt, 1, 0), std::invalid_argument);
    EXPECT_THROW(cXForm(p.get(), fmt, nullptr, fmt, 1, 0), std::invalid_argument);
    EXPECT_NO_THROW(cXForm(p.get(), fmt, p.get(), fmt, 3, 0, p.get(), 3));
}

TEST(XFormTest, ProfileErrorsLeaveNoPixelFunction)
{
    const auto rgb = rgbProfile(2.2f);
    auto named = rgbProfile(2.2f);
    named->deviceClass = makeSignature("nmcl");
    const auto cmyk = load(kCmyk);
    ASSERT_TRUE(cmyk);
    // Unsuitable profiles do not throw as bad arguments do: the transform is built invalid and the
    // reason goes to the log. The first row passes no output profile, so the input's class has to
    // be judged before a null output is, or the constructor would throw.
    struct {
        const cProfile* in;
        std::uint32_t inFmt;
        const cProfile* out;
        const char* record;
    } const cases[] = {
        {named.get(), kRgb16.code(), nullptr, "Named color not supported\n"},
        {cmyk.get(), kRgb16.code(), rgb.get(), "Input profile is operating on wrong colorspace\n"},
        {rgb.get(), kRgb16.code(), named.get(), "Named color profiles are not supported as output\n"},
        {rgb.get(), kRgb16.code(), cmyk.get(), "Output profile is operating on wrong colorspace\n"},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so a message from an earlier row cannot satisfy this one.
        CriticalLogCapture log;
        const cXForm t(c.in, c.inFmt, c.out, kRgb16.code(), 1, 0);
        EXPECT_FALSE(t.isValid()) << c.record;
        EXPECT_TRUE(log.records().contains(QStringLiteral("lib.cmm: ") + QString::fromLatin1(c.record)))
            << c.record << log.records().join("|").toStdString();
    }
    // The formats' colour-space field 0 accepts any profile.
    EXPECT_TRUE(cXForm(cmyk.get(), deviceFormat16(4), rgb.get(), kRgb16.code(), 1, 0).isValid());
}

TEST(XFormTest, FormatsBeyondTheWorkingAreaAreRefusedAtBuild)
{
    const auto rgb = rgbProfile(2.2f);
    CriticalLogCapture log;
    // The fields add up to 22 samples per pixel. The format is refused while building, since by
    // the time pixels are converted such a pixel would no longer fit the working arrays.
    const std::uint32_t wide = (7u << 7) | (15u * 8 + 2); // 15 channels and 7 extras
    const cXForm t(rgb.get(), kRgb16.code(), rgb.get(), wide, 1, 0);
    EXPECT_FALSE(t.isValid());
}

TEST(XFormTest, DeviceLinks)
{
    cProfile link;
    link.deviceClass = makeSignature("link");
    link.colorSpace = makeSignature("RGB ");
    link.pcs = makeSignature("RGB ");
    {
        CriticalLogCapture log;
        // No output profile is needed for a link, so the null is accepted here; what makes the
        // transform invalid is the missing A2B0 table.
        const cXForm t(&link, kRgb16.code(), nullptr, kRgb16.code(), 0, 0);
        EXPECT_FALSE(t.isValid());
        EXPECT_TRUE(log.records().contains(QStringLiteral("lib.cmm: Noncompliant device-link profile\n")));
    }
    // Written and read back through the tag writer: its A2B0 serves every intent.
    link.setTag(makeSignature("A2B0"), constantLut(0x3000));
    link.setTag(makeSignature("desc"), QStringLiteral("test link"));
    QBuffer buffer;
    ASSERT_TRUE(link.saveToDevice(&buffer));
    cProfile back;
    ASSERT_TRUE(back.loadFromMemory(buffer.data().constData(), buffer.data().size()));
    const auto out = rgbProfile(2.2f);
    CriticalLogCapture log;
    // The link carries just A2B0 and is asked for intent 2. The output profile is not needed,
    // which is logged, and the transform is still valid.
    const cXForm t(&back, kRgb16.code(), out.get(), kRgb16.code(), 2, 0);
    ASSERT_TRUE(t.isValid());
    EXPECT_TRUE(log.records().contains(
        QStringLiteral("lib.cmm: Output Profile profile should be nullptr, since this is a device-link transform\n")));
    // The table gives 0x3000 at each node, so the input does not matter: another value would mean
    // that the output profile had been applied after the link.
    std::uint16_t in[16] = {1, 2, 3}, res[16] = {};
    t.apply(in, res);
    EXPECT_EQ(res[0], 0x3000);
    EXPECT_EQ(res[2], 0x3000);
}

TEST(XFormTest, PcsConversions)
{
    sPCSEnd xyz, lab;
    // Equal whites and illuminants leave the encoding as the sole difference between the ends;
    // phase 1 marks the Lab one.
    xyz.white = lab.white = xyz.illuminant = lab.illuminant = kD50;
    lab.phase = 1;
    sPCSConversion c;
    setupPCSConversion(c, xyz, lab, false, false);
    ASSERT_NE(c.function, nullptr);
    const std::uint16_t zero[3] = {0, 0, 0};
    std::uint16_t out[3];
    // XYZ zero is black: L is 0, and the neutral a and b are stored at the middle of their range,
    // 0x8000.
    c.function(c, zero, out);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0x8000);
    EXPECT_EQ(out[2], 0x8000);
    // c still holds the function from the first set-up. Equal ends must reset it to null, which
    // callers read as no conversion needed.
    setupPCSConversion(c, lab, lab, false, false);
    EXPECT_EQ(c.function, nullptr);
    setupPCSConversion(c, xyz, xyz, false, false);
    EXPECT_EQ(c.function, nullptr);
    setupPCSConversion(c, lab, xyz, false, false);
    EXPECT_NE(c.function, nullptr);
}

TEST(XFormTest, SwapExchangesValidity)
{
    const auto p = rgbProfile(2.2f);
    cXForm valid(p.get(), kRgb16.code(), p.get(), kRgb16.code(), 1, 0), empty;
    // The swap has to move the pixel function together with the tables it reads, so validity
    // changes sides.
    valid.swap(empty);
    EXPECT_TRUE(empty.isValid());
    EXPECT_FALSE(valid.isValid());
    // rebuild works on an existing object, here the one the swap left invalid.
    cXForm::rebuild(valid, p.get(), kRgb16.code(), p.get(), kRgb16.code(), 1, cXForm::StageByStage);
    EXPECT_TRUE(valid.isValid());
    // The copy must convert by itself; equal output shows that its tables came along with its
    // pixel function.
    const cXForm copy(empty);
    std::uint16_t in[16] = {0x1234, 0x5678, 0x9ABC}, a[16], b[16];
    copy.apply(in, a);
    empty.apply(in, b);
    EXPECT_EQ(std::vector<int>(a, a + 3), std::vector<int>(b, b + 3));
}

TEST(XFormTest, ProfileLists)
{
    const auto srgb = load(kSrgb), clay = load(kClay);
    ASSERT_TRUE(srgb && clay);
    const sCIExyY d50 = xyzToChromaticity(kD50);
    const cProfile::ptr_t lab = BuildLabIdentityProfile(&d50);
    const std::uint32_t fmt = kRgb16.code();
    {
        CriticalLogCapture log;
        // A list that ends in the Lab profile, or holds a single profile, gives an invalid
        // transform without an exception and, as the capture shows, without a log record.
        EXPECT_FALSE(cXForm({srgb.get(), lab.get()}, fmt, kLab16.code(), 1, 0).isValid());
        EXPECT_FALSE(cXForm({srgb.get()}, fmt, fmt, 1, 0).isValid());
        EXPECT_TRUE(log.records().isEmpty());
    }
    EXPECT_TRUE(cXForm({srgb.get(), clay.get()}, fmt, fmt, 1, 0).isValid());
    // Through an abstract Lab identity in the middle: the pair's result.
    const cXForm pair(srgb.get(), fmt, clay.get(), fmt, 1, 0);
    // The identity between the two device profiles should change nothing, but the chain passes
    // through an extra step with its own rounding and grid, so a difference below 400 of 65535,
    // about one and a half 8-bit codes, is accepted.
    const cXForm chain({srgb.get(), lab.get(), clay.get()}, fmt, fmt, 1, 0);
    ASSERT_TRUE(chain.isValid());
    EXPECT_EQ(chain.linkTable.gridParams.samples, 33);
    std::mt19937 rng(2);
    for (int i = 0; i < 1000; ++i) {
        std::uint16_t in[16] = {std::uint16_t(rng()), std::uint16_t(rng()), std::uint16_t(rng())}, a[16], b[16];
        pair.apply(in, a);
        chain.apply(in, b);
        for (int c = 0; c < 3; ++c)
            ASSERT_NEAR(a[c], b[c], 400) << in[0] << " " << in[1] << " " << in[2];
    }
    // A null entry is a caller's error and throws, while the lists above are merely unsupported.
    EXPECT_THROW(cXForm({srgb.get(), nullptr, clay.get()}, fmt, fmt, 1, 0), std::invalid_argument);
}

TEST(XFormTest, WhiteFixForcesPaperWhite)
{
    const auto srgb = load(kSrgb), cmyk = load(kCmyk);
    ASSERT_TRUE(srgb && cmyk);
    const std::uint16_t white[16] = {0xFFFF, 0xFFFF, 0xFFFF};
    std::uint16_t out[16] = {};
    // White is corrected while the transform is built, so plain RGB white comes out as four zero
    // inks and leaves the paper bare.
    const cXForm fixed(srgb.get(), kRgb16.code(), cmyk.get(), kCmyk16.code(), 0, cXForm::NoGridCurves);
    fixed.apply(white, out);
    EXPECT_EQ(std::vector<int>(out, out + 4), (std::vector<int>{0, 0, 0, 0}));
    // KeepGridWhite holds back that correction, so the explicit call to fixWhite is what brings
    // the inks to zero here.
    cXForm kept(srgb.get(), kRgb16.code(), cmyk.get(), kCmyk16.code(), 0,
                cXForm::NoGridCurves | cXForm::KeepGridWhite);
    EXPECT_TRUE(cXForm::fixWhite(kept, nullptr));
    kept.apply(white, out);
    EXPECT_EQ(std::vector<int>(out, out + 4), (std::vector<int>{0, 0, 0, 0}));
    // Absolute intent reproduces the white of the source on the output medium, so white may need
    // ink and fixWhite declines.
    cXForm absolute(srgb.get(), kRgb16.code(), cmyk.get(), kCmyk16.code(), 3, 0);
    EXPECT_FALSE(cXForm::fixWhite(absolute, nullptr));
    cXForm stages(srgb.get(), kRgb16.code(), cmyk.get(), kCmyk16.code(), 0, cXForm::StageByStage);
    EXPECT_FALSE(cXForm::fixWhite(stages, nullptr)); // no grid to fix
}

// Version 4 is the version's major byte, and a device link supports the
// one intent its header names.
TEST(XFormTest, VersionFourAndLinkIntents)
{
    const auto out = rgbProfile(2.2f);
    const std::uint32_t fmt = kRgb16.code();
    // 0x02400000 has a 4 in the second digit of the version but is major 2, so a test on the wrong
    // digit would take it for version 4.
    for (const std::uint32_t version : {0x02100000u, 0x02400000u, 0x04000000u, 0x04200000u}) {
        auto in = rgbProfile(2.2f);
        in->version = version;
        const cXForm t(in.get(), fmt, out.get(), fmt, 0, cXForm::StageByStage);
        EXPECT_EQ(t.inputIsV4, version >> 24 == 4) << std::hex << version;
    }
    cProfile link;
    link.deviceClass = makeSignature("link");
    // With the header naming intent 2, the loop below must get true for 2 and false for 0, 1 and
    // 3.
    link.renderingIntent = 2;
    for (int intent = 0; intent < 4; ++intent)
        EXPECT_EQ(supportsIntent(link, intent, 0), intent == 2) << intent;
}
