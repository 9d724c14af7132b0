/*
 * Checks the gray, RGB, Lab, XYZ and sRGB profiles that are built in memory, without a profile
 * file. The first test compares the full tag set of each result, so a tag added or lost in a
 * builder fails here. The later ones read single tags through typed lookups and compare them with
 * known sRGB figures, then run pixels through transforms made from the same profiles. The helpers
 * in the unnamed namespace turn tags into plain sets and strings for these comparisons. The tests
 * share no state, and random input comes from a fixed seed.
 */
#include "color/BuiltinProfiles.h"

#include "color/ColorMath.h"
#include "color/ToneCurve.h"
#include "color/XForm.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

using namespace Orvik::CMM;

namespace {

// Collects the keys of the tag map and drops the values. The set makes the comparisons below
// independent of the order in which a builder adds its tags.
std::set<std::uint32_t> tagsOf(const cProfile& p)
{
    std::set<std::uint32_t> s;
    for (const auto& [sig, value] : p.tags)
        s.insert(std::uint32_t(sig));
    return s;
}

// The parameter type accepts a four-character literal with its terminator and nothing else, so a
// mistyped signature of another length fails to compile.
std::uint32_t sig(const char (&s)[5])
{
    return makeSignature(s);
}

// A null lookup becomes an empty string, so a missing text tag shows up as a failed comparison
// instead of a crash.
QString text(const cProfile& p, std::uint32_t tag)
{
    const QString* t = p.tag<QString>(tag);
    return t ? *t : QString();
}

const sCIExyY kPrimaries[3] = {{0.64f, 0.33f, 1.0f}, {0.30f, 0.60f, 1.0f}, {0.15f, 0.06f, 1.0f}};

} // namespace

TEST(BuiltinProfilesTest, TagsPerBuilder)
{
    const sCIExyY d50 = xyzToChromaticity(kD50);
    const auto common = std::set<std::uint32_t>{sig("desc"), sig("dmnd"), sig("cprt")};
    // Copies the common set on each call, so one expectation cannot leak its extra tags into the
    // next.
    auto with = [&](std::initializer_list<std::uint32_t> more) {
        auto s = common;
        s.insert(more);
        return s;
    };
    EXPECT_EQ(tagsOf(*BuildGrayProfile(nullptr, nullptr)), common);
    EXPECT_EQ(text(*BuildGrayProfile(nullptr, nullptr), sig("desc")), QStringLiteral("Gray virtual profile"));
    // Primaries without a white point leave just 'chrm': no colorants and no white tag are
    // expected.
    EXPECT_EQ(tagsOf(*BuildRGBProfile(nullptr, kPrimaries, nullptr)), with({sig("chrm")}));
    const auto whiteOnly = BuildRGBProfile(&d50, nullptr, nullptr);
    EXPECT_EQ(tagsOf(*whiteOnly), with({sig("wtpt")}));
    EXPECT_EQ(text(*whiteOnly, sig("desc")), QStringLiteral("RGB D50 virtual profile"));
    const auto lab = BuildLabIdentityProfile(&d50);
    EXPECT_EQ(tagsOf(*lab), with({sig("wtpt"), sig("A2B0"), sig("B2A0")}));
    EXPECT_EQ(text(*lab, sig("desc")), QStringLiteral("Lab D50 identity"));
    EXPECT_EQ(lab->deviceClass, sig("abst"));
    const auto xyz = BuildXYZIdentityProfile();
    EXPECT_EQ(tagsOf(*xyz), with({sig("wtpt"), sig("A2B0"), sig("B2A0"), sig("pre0")}));
    const auto srgb = BuildSRGBProfile();
    ASSERT_TRUE(srgb);
    EXPECT_EQ(tagsOf(*srgb), with({sig("wtpt"), sig("rXYZ"), sig("gXYZ"), sig("bXYZ"), sig("rTRC"), sig("gTRC"),
                                   sig("bTRC"), sig("chrm")}));
    EXPECT_EQ(text(*srgb, sig("desc")), QStringLiteral("sRGB IEC61966-2.1"));
    EXPECT_EQ(text(*srgb, sig("dmnd")), QStringLiteral("sRGB built-in"));
    EXPECT_EQ(text(*srgb, sig("cprt")).size(), 17);
}

TEST(BuiltinProfilesTest, SrgbColorantsAndCurve)
{
    const auto srgb = BuildSRGBProfile();
    // The published D50-adapted sRGB colorants sum to the D50 white.
    const sCIEXYZ* r = srgb->tag<sCIEXYZ>(sig("rXYZ"));
    const sCIEXYZ* g = srgb->tag<sCIEXYZ>(sig("gXYZ"));
    const sCIEXYZ* b = srgb->tag<sCIEXYZ>(sig("bXYZ"));
    EXPECT_NEAR(r->X, 0.4361, 2e-3);
    EXPECT_NEAR(g->Y, 0.7169, 2e-3);
    EXPECT_NEAR(b->Z, 0.7141, 2e-3);
    // Full red, green and blue together must give the white of the connection space, so each row
    // of the three colorants adds up to that component of D50.
    EXPECT_NEAR(r->X + g->X + b->X, kD50.X, 1e-3);
    EXPECT_NEAR(r->Z + g->Z + b->Z, kD50.Z, 1e-3);
    const cToneCurve* trc = srgb->tag<cToneCurve>(sig("rTRC"));
    EXPECT_EQ(trc->eval(0), 0);
    EXPECT_EQ(trc->eval(65535), 65535);
    // 0.03 lies on the straight part of the sRGB curve, which ends near 0.04. The input is 1966
    // and the expected output 1966 / 12.92, about 152.
    const std::uint16_t x = std::uint16_t(0.03 * 65535);
    EXPECT_NEAR(trc->eval(x), x / 12.92, 2.0);
}

TEST(BuiltinProfilesTest, PrimariesWithoutMatrixGiveNull)
{
    const sCIExyY white{0.3457f, 0.3585f, 1.0f};
    // Points on the line x = y have equal X and Y, so two rows of the primaries' matrix are the
    // same and it has no inverse.
    const sCIExyY collinear[3] = {{0.2f, 0.2f, 1.0f}, {0.3f, 0.3f, 1.0f}, {0.4f, 0.4f, 1.0f}};
    EXPECT_FALSE(BuildRGBProfile(&white, collinear, nullptr));
}

TEST(BuiltinProfilesTest, LabIdentityPassesLabExactly)
{
    const sCIExyY d50 = xyzToChromaticity(kD50);
    const auto lab = BuildLabIdentityProfile(&d50);
    const cLUT* a2b0 = lab->tag<cLUT>(sig("A2B0"));
    ASSERT_TRUE(a2b0 && a2b0->isValid());
    std::mt19937 rng(1);
    for (std::uint32_t flags : {0u, std::uint32_t(cXForm::StageByStage)}) {
        const cXForm t(lab.get(), kLab16.code(), lab.get(), kLab16.code(), 1, flags);
        ASSERT_TRUE(t.isValid());
        for (int k = 0; k < 2000; ++k) {
            // The modulus keeps the first channel within 0 to 0xFF00, while the other two take any
            // 16-bit code.
            std::uint16_t in[16] = {std::uint16_t(rng() % 0xFF01), std::uint16_t(rng()), std::uint16_t(rng())};
            std::uint16_t direct[16], out[16];
            a2b0->Eval(in, direct);
            t.apply(in, out);
            ASSERT_EQ(std::vector<int>(direct, direct + 3), std::vector<int>(in, in + 3));
            // The stage chain is exact; the 33-point grid's nodes sit on
            // rounded positions (65535 / 32 is no integer), so within 1.
            const int tolerance = flags ? 0 : 1;
            for (int c = 0; c < 3; ++c)
                ASSERT_NEAR(out[c], in[c], tolerance) << "flags " << flags;
        }
    }
}

TEST(BuiltinProfilesTest, BuiltInSrgbConvertsWhiteAndBlackExactly)
{
    const auto srgb = BuildSRGBProfile();
    const auto gray = BuildGrayProfile(nullptr, nullptr);
    cToneCurve g22;
    const float gamma = 2.2f;
    // Black and white are fixed points of a power curve (0 stays 0, 1 stays 1), so exact results
    // can be asked for whatever the exponent.
    g22.BuildParametric(256, 1, &gamma);
    const auto grayProfile = BuildGrayProfile(nullptr, &g22);
    const cXForm t(srgb.get(), kRgb8.code(), grayProfile.get(), kGray8.code(), 0, 0);
    ASSERT_TRUE(t.isValid());
    const std::uint8_t in[6] = {255, 255, 255, 0, 0, 0};
    // Starts at 1, which is neither expected result, so a byte left unwritten is noticed. The
    // count passed to convert is in pixels: six bytes in, two out.
    std::uint8_t out[2] = {1, 1};
    t.convert(in, out, 2);
    EXPECT_EQ(out[0], 255);
    EXPECT_EQ(out[1], 0);
    EXPECT_TRUE(gray);
}
