#include "color/BlackPoint.h"

#include "color/BuiltinProfiles.h"
#include "color/ColorMath.h"
#include "color/XForm.h"

#include <lcms2.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace Orvik::CMM;

namespace {

const char* const kCmyk = "/usr/share/color/icc/ghostscript/default_cmyk.icc";

std::shared_ptr<cProfile> load(const char* path)
{
    auto p = std::make_shared<cProfile>();
    if (!p->loadFromFile(QString::fromLatin1(path)))
        return {};
    return p;
}

cProfile::ptr_t labD50()
{
    const sCIExyY d50 = xyzToChromaticity(kD50);
    return BuildLabIdentityProfile(&d50);
}

} // namespace

TEST(BlackPointTest, VersionFourPerceptualIsTheFixedBlack)
{
    auto cmyk = load(kCmyk);
    ASSERT_TRUE(cmyk);
    cmyk->version = 0x04200000u;
    sCIEXYZ bp;
    ASSERT_TRUE(findBlackPoint(bp, *cmyk, 0, true, *labD50()));
    EXPECT_EQ(bp.X, 0.00336f);
    EXPECT_EQ(bp.Y, 0.0034731f);
    EXPECT_EQ(bp.Z, 0.00287f);
}

// Where the reference engine detects a black point by the same rule
// (version 2 profiles, version 4 perceptual and saturation, the ink round
// trip of a printer's relative intent), both find the same point.
TEST(BlackPointTest, StandardProfilesAgreeWithTheReference)
{
    const struct {
        const char* path;
        int intent;
    } cases[] = {
        {kCmyk, 0},
        {kCmyk, 1},
        {kCmyk, 2},
        {"/usr/share/color/icc/ghostscript/ps_cmyk.icc", 0},
        {"/usr/share/color/icc/ghostscript/ps_cmyk.icc", 2},
        {"/usr/share/color/icc/ghostscript/srgb.icc", 1},
        {"/usr/share/color/icc/colord/sRGB.icc", 0},
    };
    for (const auto& c : cases) {
        auto p = load(c.path);
        ASSERT_TRUE(p) << c.path;
        sCIEXYZ ours;
        ASSERT_TRUE(findBlackPoint(ours, *p, c.intent, true, *labD50())) << c.path;
        cmsHPROFILE h = cmsOpenProfileFromFile(c.path, "r");
        ASSERT_TRUE(h) << c.path;
        cmsCIEXYZ want;
        ASSERT_TRUE(cmsDetectBlackPoint(&want, h, cmsUInt32Number(c.intent), 0)) << c.path;
        cmsCloseProfile(h);
        EXPECT_NEAR(ours.X, want.X, 2e-5) << c.path << " intent " << c.intent;
        EXPECT_NEAR(ours.Y, want.Y, 2e-5) << c.path << " intent " << c.intent;
        EXPECT_NEAR(ours.Z, want.Z, 2e-5) << c.path << " intent " << c.intent;
    }
}

TEST(BlackPointTest, MissingTableGivesFalseAndZero)
{
    cProfile bare;
    bare.colorSpace = makeSignature("RGB ");
    sCIEXYZ bp{1, 1, 1};
    EXPECT_FALSE(findBlackPoint(bp, bare, 1, false, *labD50()));
    EXPECT_EQ(bp.X, 0.0f);
    EXPECT_EQ(bp.Y, 0.0f);
    EXPECT_EQ(bp.Z, 0.0f);
}

TEST(BlackPointTest, BlackPointsAreNeutralAndAtMostHalfLightness)
{
    const auto cmyk = load(kCmyk);
    ASSERT_TRUE(cmyk);
    const auto lab = labD50();
    for (int intent : {0, 1, 3}) {
        sCIEXYZ bp;
        ASSERT_TRUE(findBlackPoint(bp, *cmyk, intent, true, *lab)) << intent;
        const sCIELab l = xyzToLab(bp);
        EXPECT_LE(l.L, 50.0f + 1e-3f);
        EXPECT_GT(l.L, 0.0f) << "printed black is never the ideal black";
        EXPECT_NEAR(l.a, 0.0f, 1e-2f);
        EXPECT_NEAR(l.b, 0.0f, 1e-2f);
    }
    sCIEXYZ srgbBlack{1, 1, 1};
    ASSERT_TRUE(findBlackPoint(srgbBlack, *BuildSRGBProfile(), 1, false, *lab));
    EXPECT_NEAR(srgbBlack.Y, 0.0f, 1e-4f);
}

TEST(BlackPointTest, CompensationRules)
{
    const auto srgb = BuildSRGBProfile(), srgb2 = BuildSRGBProfile();
    const std::uint32_t fmt = kRgb16.code();
    // Same detected black on both sides: no smelting, and nothing to compensate.
    const cXForm same(srgb.get(), fmt, srgb2.get(), fmt, 1, cXForm::CompensateBlack);
    ASSERT_TRUE(same.isValid());
    EXPECT_FALSE(same.smeltedStage.isValid());
    EXPECT_EQ(same.conversion1.function, nullptr);

    auto cmyk = load(kCmyk);
    ASSERT_TRUE(cmyk);
    cmyk->version = 0x02100000u;
    const cXForm plain(srgb.get(), fmt, cmyk.get(), kCmyk16.code(), 0, cXForm::StageByStage);
    const cXForm compensated(srgb.get(), fmt, cmyk.get(), kCmyk16.code(), 0,
                             cXForm::StageByStage | cXForm::CompensateBlack);
    // Black of the RGB side lands on the printer's black, not on L* 0.
    std::uint16_t black[16] = {}, a[16] = {}, b[16] = {};
    plain.apply(black, a);
    compensated.apply(black, b);
    EXPECT_NE(std::vector<int>(a, a + 4), std::vector<int>(b, b + 4));
    // Version 4 perceptual compensates without being asked; absolute never does.
    cmyk->version = 0x04200000u;
    const cXForm v4(srgb.get(), fmt, cmyk.get(), kCmyk16.code(), 0, cXForm::StageByStage);
    std::uint16_t c[16] = {};
    v4.apply(black, c);
    EXPECT_NE(std::vector<int>(a, a + 4), std::vector<int>(c, c + 4));
    const cXForm absolute(srgb.get(), fmt, cmyk.get(), kCmyk16.code(), 3,
                          cXForm::StageByStage | cXForm::CompensateBlack);
    const cXForm absolutePlain(srgb.get(), fmt, cmyk.get(), kCmyk16.code(), 3, cXForm::StageByStage);
    EXPECT_EQ(absolute.conversion1.matrix.m[0], absolutePlain.conversion1.matrix.m[0]);
    EXPECT_EQ(absolute.conversion1.offset[1], absolutePlain.conversion1.offset[1]);
}

// A device black lighter than L* 50 is taken at L* 50: a grey whose curve
// starts at half the luminance, as the reference detects it.
TEST(BlackPointTest, LightDeviceBlackIsTakenAtHalfLightness)
{
    cToneCurve lifted;
    lifted.table = {32768, 65535};
    lifted.checksum = lifted.Checksum();
    const sCIExyY d50 = xyzToChromaticity(kD50);
    const cProfile::ptr_t gray = BuildGrayProfile(&d50, &lifted);
    ASSERT_TRUE(gray);
    sCIEXYZ ours;
    ASSERT_TRUE(findBlackPoint(ours, *gray, 1, true, *labD50()));
    // L* 50 as luminance: ((50 + 16) / 116)^3.
    const double y = std::pow(66.0 / 116.0, 3.0);
    EXPECT_NEAR(ours.X, 0.9642 * y, 1e-4);
    EXPECT_NEAR(ours.Y, y, 1e-4);
    EXPECT_NEAR(ours.Z, 0.8249 * y, 1e-4);
}

// Black points are adapted to the media white when asked, but for absolute
// intent, whose conversion keeps the media's own colours: a printer whose
// paper is not the D50 white.
TEST(BlackPointTest, AbsoluteIntentBlackIsNotAdapted)
{
    const auto cmyk = load(kCmyk);
    ASSERT_TRUE(cmyk);
    const sCIEXYZ w = cmyk->mediaWhitePoint;
    ASSERT_GT(std::abs(w.X - kD50.X) + std::abs(w.Z - kD50.Z), 0.01f);
    const auto lab = labD50();
    for (const int intent : {0, 3}) {
        SCOPED_TRACE(intent);
        sCIEXYZ d50, media;
        ASSERT_TRUE(findBlackPoint(d50, *cmyk, intent, true, *lab));
        ASSERT_TRUE(findBlackPoint(media, *cmyk, intent, false, *lab));
        const float moved = std::abs(media.X - d50.X) + std::abs(media.Z - d50.Z);
        if (intent == 3)
            EXPECT_EQ(moved, 0.0f);
        else
            EXPECT_GT(moved, 1e-4f);
    }
}
