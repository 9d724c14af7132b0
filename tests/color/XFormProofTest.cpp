// Proofing: soft proofs through a proof device, gamut alarms, and proof
// profiles that can do neither.

#include "color/BuiltinProfiles.h"
#include "color/ColorMath.h"
#include "color/XForm.h"

#include "support/LogCapture.h"

#include <lcms2.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Orvik::CMM;
using Orvik::Test::CriticalLogCapture;

namespace {

std::shared_ptr<cProfile> load(const char* path)
{
    auto p = std::make_shared<cProfile>();
    if (!p->loadFromFile(QString::fromLatin1(path)))
        return {};
    return p;
}

std::vector<int> run(const cXForm& t, std::uint16_t a, std::uint16_t b, std::uint16_t c)
{
    const std::uint16_t in[16] = {a, b, c};
    std::uint16_t out[16] = {};
    t.apply(in, out);
    return {out[0], out[1], out[2], out[3]};
}

constexpr const char* kSrgbPath = "/usr/share/color/icc/colord/sRGB.icc";
constexpr const char* kCmykPath = "/usr/share/color/icc/ghostscript/default_cmyk.icc";

// n grey steps from black to white, RGB 16-bit.
std::vector<std::uint16_t> greyRamp(int n)
{
    std::vector<std::uint16_t> in;
    for (int i = 0; i < n; ++i)
        in.insert(in.end(), 3, std::uint16_t(i * 65535 / (n - 1)));
    return in;
}

// The reference engine's soft proof of in, sRGB to sRGB through the CMYK
// printer: intent into the printer, relative colorimetric out of it.
std::vector<std::uint16_t> referenceProof(const std::vector<std::uint16_t>& in, cmsUInt32Number intent,
                                          cmsUInt32Number flags)
{
    cmsSetAdaptationState(0.0);
    cmsHPROFILE h = cmsOpenProfileFromFile(kSrgbPath, "r"), proof = cmsOpenProfileFromFile(kCmykPath, "r");
    std::vector<std::uint16_t> out(in.size());
    if (h && proof) {
        cmsHTRANSFORM t = cmsCreateProofingTransform(h, TYPE_RGB_16, h, TYPE_RGB_16, proof, intent,
                                                     INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_SOFTPROOFING | flags);
        if (t) {
            cmsDoTransform(t, in.data(), out.data(), cmsUInt32Number(in.size() / 3));
            cmsDeleteTransform(t);
        }
    }
    if (h)
        cmsCloseProfile(h);
    if (proof)
        cmsCloseProfile(proof);
    return out;
}

int worstDifference(const std::vector<std::uint16_t>& a, const std::vector<std::uint16_t>& b)
{
    int d = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        d = std::max(d, std::abs(int(a[i]) - int(b[i])));
    return d;
}

struct XFormProofTest : ::testing::Test {
    void SetUp() override
    {
        srgb = BuildSRGBProfile();
        cmyk = load(kCmykPath);
        ASSERT_TRUE(cmyk);
    }
    cProfile::ptr_t srgb;
    std::shared_ptr<cProfile> cmyk;
    const std::uint32_t fmt = kRgb16.code();
};

} // namespace

TEST_F(XFormProofTest, SoftProofShowsThePrinterGamut)
{
    const cXForm plain(srgb.get(), fmt, srgb.get(), fmt, 1, cXForm::StageByStage);
    const cXForm proofed(srgb.get(), fmt, srgb.get(), fmt, 1, cXForm::StageByStage | cXForm::ProofPreview,
                         cmyk.get(), 1);
    ASSERT_TRUE(proofed.isValid());
    EXPECT_TRUE(proofed.proofPreviewTable.isValid());
    EXPECT_EQ(proofed.proofPreviewTable.gridParams.samples, 33);
    EXPECT_FALSE(proofed.smeltedStage.isValid());
    // Saturated blue is outside print: the proof dulls it; mid gray survives.
    const auto blue = run(proofed, 0, 0, 0xFFFF), plainBlue = run(plain, 0, 0, 0xFFFF);
    EXPECT_GT(std::abs(blue[0] - plainBlue[0]) + std::abs(blue[1] - plainBlue[1]), 2000);
    const auto gray = run(proofed, 0x8000, 0x8000, 0x8000);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(gray[c], 0x8000, 0x1000);
    // Precalculated, the same.
    const cXForm grid(srgb.get(), fmt, srgb.get(), fmt, 1, cXForm::ProofPreview, cmyk.get(), 1);
    ASSERT_TRUE(grid.isValid());
    const auto gridBlue = run(grid, 0, 0, 0xFFFF);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(gridBlue[c], blue[c], 600);
}

TEST_F(XFormProofTest, GamutAlarmMarksOutOfGamutColours)
{
    for (std::uint32_t flags : {std::uint32_t(cXForm::GamutAlarm), cXForm::GamutAlarm | cXForm::StageByStage}) {
        const cXForm t(srgb.get(), fmt, srgb.get(), fmt, 1, flags, cmyk.get(), 1);
        ASSERT_TRUE(t.isValid());
        EXPECT_EQ(run(t, 0, 0, 0xFFFF), (std::vector<int>{0x8FFF, 0x8FFF, 0x8FFF, 0})) << flags;
        EXPECT_NE(run(t, 0x8000, 0x8000, 0x8000)[0], 0x8FFF) << flags;
    }
    const cXForm stages(srgb.get(), fmt, srgb.get(), fmt, 1, cXForm::GamutAlarm | cXForm::StageByStage, cmyk.get(),
                        1);
    EXPECT_EQ(stages.proofGamutTable.gridParams.samples, 53);
    EXPECT_EQ(stages.proofGamutTable.inputChannels, 3);
    EXPECT_EQ(stages.proofGamutTable.outputChannels, 1);
}

// The alarm marks the colours the reference engine's gamut check marks
// (the same round-trip rule and threshold for a table-based printer), but
// for a few on the gamut's edge, where the two grids' nodes fall
// differently.
TEST_F(XFormProofTest, GamutAlarmMarksWhatTheReferenceMarks)
{
    const char* const rgbPath = "/usr/share/color/icc/colord/sRGB.icc";
    const char* const cmykPath = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
    const auto rgb = load(rgbPath);
    ASSERT_TRUE(rgb);
    constexpr int kLevels = 17;
    std::vector<std::uint16_t> in;
    for (int i = 0; i < kLevels * kLevels * kLevels; ++i)
        for (int c = 0, k = i; c < 3; ++c, k /= kLevels)
            in.push_back(std::uint16_t(k % kLevels * 65535 / (kLevels - 1)));
    const int n = kLevels * kLevels * kLevels;
    std::vector<std::uint16_t> want(in.size()), got(in.size());
    cmsHPROFILE h = cmsOpenProfileFromFile(rgbPath, "r"), proof = cmsOpenProfileFromFile(cmykPath, "r");
    ASSERT_TRUE(h && proof);
    const cmsUInt16Number alarm[cmsMAXCHANNELS] = {0x8FFF, 0x8FFF, 0x8FFF};
    cmsSetAlarmCodes(alarm);
    cmsHTRANSFORM ref = cmsCreateProofingTransform(h, TYPE_RGB_16, h, TYPE_RGB_16, proof, INTENT_RELATIVE_COLORIMETRIC,
                                                   INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_GAMUTCHECK);
    ASSERT_TRUE(ref);
    cmsDoTransform(ref, in.data(), want.data(), cmsUInt32Number(n));
    cmsDeleteTransform(ref);
    cmsCloseProfile(h);
    cmsCloseProfile(proof);
    const cXForm t(rgb.get(), fmt, rgb.get(), fmt, 1, cXForm::GamutAlarm, cmyk.get(), 1);
    ASSERT_TRUE(t.isValid());
    t.convert(in.data(), got.data(), n);
    auto alarmed = [](const std::vector<std::uint16_t>& v, int i) {
        const std::uint16_t* p = &v[std::size_t(i) * 3];
        return p[0] == 0x8FFF && p[1] == 0x8FFF && p[2] == 0x8FFF;
    };
    int marked = 0, differ = 0;
    for (int i = 0; i < n; ++i) {
        marked += alarmed(want, i);
        differ += alarmed(want, i) != alarmed(got, i);
    }
    // About two thirds of the cube lie past the printer's gamut; the edge
    // differs in about 1 colour in 40.
    EXPECT_GT(marked, n / 2);
    EXPECT_LE(differ, n / 25) << marked << " marked";
}

TEST_F(XFormProofTest, ProofWithoutPreviewIsDropped)
{
    cProfile useless;
    useless.colorSpace = makeSignature("RGB ");
    useless.deviceClass = makeSignature("prtr");
    CriticalLogCapture log;
    const cXForm t(srgb.get(), fmt, srgb.get(), fmt, 1, cXForm::ProofPreview, &useless, 1);
    ASSERT_TRUE(t.isValid());
    EXPECT_TRUE(log.records().contains(
        QStringLiteral("lib.cmm: Sorry, the proof profile has not previewing capabilities\n")));
    const cXForm plain(srgb.get(), fmt, srgb.get(), fmt, 1, 0);
    EXPECT_EQ(t.linkTable.table, plain.linkTable.table);
}

// A soft proof with black point compensation compensates from the image
// into the proof device, as the reference engine's proofing chain does
// (intent and compensation into the printer, relative colorimetric out of
// it): the grey ramp within two 8-bit codes, precalculated and stage by
// stage. (Past the printer's gamut the two engines' proof grids differ by
// more, with compensation or without.)
TEST_F(XFormProofTest, SoftProofWithBlackCompensationAsTheReference)
{
    const auto rgb = load(kSrgbPath);
    ASSERT_TRUE(rgb);
    constexpr int n = 65;
    const std::vector<std::uint16_t> in = greyRamp(n);
    const std::vector<std::uint16_t> want =
        referenceProof(in, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_BLACKPOINTCOMPENSATION);
    const std::vector<std::uint16_t> plain = referenceProof(in, INTENT_RELATIVE_COLORIMETRIC, 0);
    // Compensation lifts the printer's black well past the tolerance.
    ASSERT_GT(worstDifference(want, plain), 10 * 257);
    for (const std::uint32_t extra : {0u, std::uint32_t(cXForm::StageByStage)}) {
        const cXForm t(rgb.get(), fmt, rgb.get(), fmt, 1, cXForm::ProofPreview | cXForm::CompensateBlack | extra,
                       cmyk.get(), 1);
        ASSERT_TRUE(t.isValid()) << extra;
        std::vector<std::uint16_t> got(in.size());
        t.convert(in.data(), got.data(), n);
        EXPECT_LE(worstDifference(got, want), 2 * 257) << extra;
    }
}

// A soft proof in absolute intent simulates the printer's paper: into the
// proof device the adaptation of both ends is undone, as in the reference
// engine's proofing chain; out of it relative colorimetric. The grey ramp
// within four 8-bit codes (the proof grid's error), precalculated and stage
// by stage, against the reference unoptimised (its grid would put the
// device white on white).
TEST_F(XFormProofTest, AbsoluteSoftProofAsTheReference)
{
    const auto rgb = load(kSrgbPath);
    ASSERT_TRUE(rgb);
    constexpr int n = 33;
    const std::vector<std::uint16_t> in = greyRamp(n);
    const std::vector<std::uint16_t> want = referenceProof(in, INTENT_ABSOLUTE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
    const std::vector<std::uint16_t> relative =
        referenceProof(in, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
    // The paper's white sits well past the tolerance from the relative proof's.
    ASSERT_GT(worstDifference(want, relative), 10 * 257);
    for (const std::uint32_t extra : {0u, std::uint32_t(cXForm::StageByStage)}) {
        const cXForm t(rgb.get(), fmt, rgb.get(), fmt, 3, cXForm::ProofPreview | extra, cmyk.get(), 1);
        ASSERT_TRUE(t.isValid()) << extra;
        std::vector<std::uint16_t> got(in.size());
        t.convert(in.data(), got.data(), n);
        EXPECT_LE(worstDifference(got, want), 4 * 257) << extra;
    }
}
