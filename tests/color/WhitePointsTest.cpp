#include "color/WhitePoints.h"

#include "color/ColorMath.h"

#include <lcms2.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace Orvik::CMM;

TEST(WhitePoints, Names)
{
    struct Case {
        float x, y;
        const char* name;
    } cases[] = {
        {0.3127f, 0.3291f, "D65 (daylight)"}, // before the daylight entry D65
        {0.3101f, 0.3162f, "CIE illuminant C"},
        {0.4476f, 0.4074f, "CIE illuminant A"},
        {0.3457f, 0.3585f, "D50"},
        {0.33f, 0.33f, "5612K"},
        {0.6f, 0.38f, ""},
        {0.2f, 0.2f, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(whitePointName({c.x, c.y, 1.0f}), QString::fromLatin1(c.name)) << c.x << "," << c.y;
    sNamedWhitePoint table[110];
    EXPECT_EQ(fillDaylightSeries(table), 110);
    EXPECT_STREQ(table[0].name, "D40");
    EXPECT_STREQ(table[109].name, "D149");
}

TEST(WhitePoints, BradfordAdaptation)
{
    sMatrix3 m;
    ASSERT_TRUE(coneAdaptationMatrix(m, kD50, kD50));
    EXPECT_TRUE(IsIdentity(m, 1e-5f));
    sCIEXYZ out;
    ASSERT_TRUE(adaptXYZ(out, kD50, kD50, {0.3f, 0.4f, 0.5f}));
    EXPECT_NEAR(out.X, 0.3f, 1e-6f);
    EXPECT_NEAR(out.Z, 0.5f, 1e-6f);

    // The published Bradford D65 -> D50 matrix (its D50 has Z 0.82521, ours
    // 0.8249: the last row differs by 3e-4).
    const sCIEXYZ d65{0.95047f, 1.0f, 1.08883f};
    ASSERT_TRUE(coneAdaptationMatrix(m, d65, kD50));
    const float published[9] = {1.0478112f, 0.0228866f, -0.0501270f, 0.0295424f, 0.9904844f,
                                -0.0170491f, -0.0092345f, 0.0150436f, 0.7521316f};
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(m.m[i], published[i], 4e-4f) << i;
    ASSERT_TRUE(adaptXYZ(out, d65, kD50, d65));
    EXPECT_NEAR(out.X, kD50.X, 1e-4f);
    EXPECT_NEAR(out.Z, kD50.Z, 1e-4f);

    sMatrix3 singular;
    singular.m[0] = 0;
    singular.m[4] = 0;
    EXPECT_FALSE(coneAdaptationMatrix(m, d65, kD50, &singular));
}

TEST(WhitePoints, SrgbPrimariesMatrix)
{
    const sCIExyY white{0.3127f, 0.3290f, 1.0f};
    const sCIExyY prim[3] = {{0.64f, 0.33f, 1}, {0.30f, 0.60f, 1}, {0.15f, 0.06f, 1}};
    sMatrix3 m;
    ASSERT_TRUE(primariesToXYZMatrix(m, white, prim));
    // The published sRGB to XYZ (D65) matrix.
    const float published[9] = {0.4124f, 0.3576f, 0.1805f, 0.2126f, 0.7152f, 0.0722f, 0.0193f, 0.1192f, 0.9505f};
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(m.m[i], published[i], 2e-4f) << i;
    const sCIEXYZ w = applyMatrix(m, {1, 1, 1});
    EXPECT_NEAR(w.Y, 1.0f, 1e-5f);
    EXPECT_NEAR(w.X, 0.3127f / 0.3290f, 1e-4f);

    const sCIExyY collinear[3] = {{0.1f, 0.1f, 1}, {0.2f, 0.2f, 1}, {0.3f, 0.3f, 1}};
    EXPECT_FALSE(primariesToXYZMatrix(m, white, collinear));

    sMatrix3 a = m;
    ASSERT_TRUE(adaptMatrixToD50(a, white));
    const sCIEXYZ w50 = applyMatrix(a, {1, 1, 1});
    EXPECT_NEAR(w50.X, kD50.X, 2e-4f);
    EXPECT_NEAR(w50.Z, kD50.Z, 2e-4f);
}

// Robertson's temperature over a grid of chromaticities around the Planckian
// and daylight loci, 1700 K to far past 25000 K, as the reference engine
// finds it; both give up at the same points. The reference's 325 mired line
// has u 0.24702 where the published table reads 0.24792 (ours), so answers
// from the lines 275 to 375 mired are left out.
TEST(WhitePoints, CorrelatedTemperatureAsTheReferenceFindsIt)
{
    int found = 0;
    for (int i = 0; i <= 80; ++i)
        for (int j = 0; j <= 50; ++j) {
            const sCIExyY w{0.21f + 0.005f * float(i), 0.20f + 0.005f * float(j), 1.0f};
            const cmsCIExyY ref{double(w.x), double(w.y), 1.0};
            double want = 0.0;
            const bool theirs = cmsTempFromWhitePoint(&want, &ref);
            const double ours = correlatedTemperature(w);
            const auto nearLine325 = [](double kelvin) { return kelvin > 1e6 / 375 && kelvin < 1e6 / 275; };
            if ((theirs && nearLine325(want)) || nearLine325(ours))
                continue;
            ASSERT_EQ(ours > 0.0, theirs) << w.x << "," << w.y;
            if (theirs) {
                ASSERT_NEAR(ours, want, want * 1e-9) << w.x << "," << w.y;
                ++found;
            }
        }
    EXPECT_GT(found, 1000);
}

// A white given with a luminance other than 1 adapts from its own XYZ: the
// matrix takes that XYZ to D50.
TEST(WhitePoints, AdaptationToD50KeepsTheWhitesLuminance)
{
    const sCIExyY white{0.3127f, 0.3290f, 2.0f};
    const sCIEXYZ xyz{0.3127f / 0.3290f * 2.0f, 2.0f, (1.0f - 0.3127f - 0.3290f) / 0.3290f * 2.0f};
    sMatrix3 m; // identity
    ASSERT_TRUE(adaptMatrixToD50(m, white));
    const sCIEXYZ d50 = applyMatrix(m, xyz);
    EXPECT_NEAR(d50.X, kD50.X, 2e-4f);
    EXPECT_NEAR(d50.Y, kD50.Y, 2e-4f);
    EXPECT_NEAR(d50.Z, kD50.Z, 2e-4f);
}
