/*
 * Checks the colour arithmetic on known values: Lab and XYZ conversion, 16-bit encodings, colour
 * distance, daylight white points and 3x3 matrices. Conversions are tried both ways where an
 * inverse exists. Much of the weight lies on the edges, where functions clamp, return a marker
 * value or report failure and leave the output alone.
 */
#include "color/ColorMath.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Orvik::CMM;

TEST(ColorMath, LabAndXyzAgainstD50)
{
    const sCIELab white = xyzToLab(kD50);
    EXPECT_NEAR(white.L, 100.0f, 1e-3f);
    EXPECT_NEAR(white.a, 0.0f, 1e-3f);
    EXPECT_NEAR(white.b, 0.0f, 1e-3f);
    // Black takes the linear branch, 116 × 0.13793103 - 16 = 0; the cube root branch would give
    // -16.
    const sCIELab black = xyzToLab({0, 0, 0});
    EXPECT_EQ(black.L, 0.0f);
    // The linear branch at the knee: L = 116 (7.787037 t + 0.13793103) - 16 = 8.
    EXPECT_NEAR(xyzToLab({0.0f, 0.008856452f, 0.0f}).L, 8.0f, 1e-3f);

    // A negative L* must give black as a whole. Clamping each component alone would not do: a* =
    // 10 lifts X to about 0.0014 here.
    const sCIEXYZ neg = labToXyz({-1.0f, 10.0f, 10.0f});
    EXPECT_EQ(neg.X, 0.0f);
    EXPECT_EQ(neg.Y, 0.0f);
    const sCIEXYZ w = labToXyz({100.0f, 0.0f, 0.0f});
    EXPECT_NEAR(w.X, 0.9642f, 1e-4f);
    EXPECT_NEAR(w.Y, 1.0f, 1e-4f);
    EXPECT_NEAR(w.Z, 0.8249f, 1e-4f);

    // Round trip through a saturated colour.
    const sCIELab lab{52.0f, 60.0f, -40.0f};
    const sCIELab back = xyzToLab(labToXyz(lab));
    // L* is 116 times a cube root term but a* is 500 times a difference of two, so rounding errors
    // grow and the tolerance is wider.
    EXPECT_NEAR(back.L, lab.L, 1e-3f);
    EXPECT_NEAR(back.a, lab.a, 1e-2f);
    EXPECT_NEAR(back.b, lab.b, 1e-2f);
}

TEST(ColorMath, CubeRoot)
{
    EXPECT_NEAR(cubeRoot(8.0f), 2.0f, 1e-6f);
    EXPECT_NEAR(cubeRoot(0.125f), 0.5f, 1e-7f);
    // The tolerance scales with the root, from 2e-8 at 1e-6 to 2e-5 at 1000.
    for (float x : {1e-6f, 0.3f, 1.0f, 7.0f, 1000.0f})
        EXPECT_NEAR(cubeRoot(x), std::cbrt(x), std::cbrt(x) * 2e-6f) << x;
    EXPECT_EQ(cubeRoot(INFINITY), INFINITY);
    EXPECT_EQ(cubeRoot(NAN), 0.0f);
}

TEST(ColorMath, EncodingsClampAsPublished)
{
    struct Case {
        sCIELab lab;
        std::uint16_t expect[3];
    } cases[] = {
        {{100, 0, 0}, {0xFF00, 0x8000, 0x8000}},
        {{150, 200, -300}, {0xFF00, 0xFFFF, 0}},
        {{0, -128, 127.99610f}, {0, 0, 0xFFFF}},
        {{NAN, NAN, NAN}, {0, 0, 0}},
    };
    // L* stops at 0xFF00, the code for 100, while a* and b* use the full range: (127.9961 + 128) ×
    // 256 reaches 0xFFFF.
    for (const Case& c : cases) {
        std::uint16_t v[3];
        encodeLab16(c.lab, v);
        EXPECT_EQ(v[0], c.expect[0]);
        EXPECT_EQ(v[1], c.expect[1]);
        EXPECT_EQ(v[2], c.expect[2]);
    }
    std::uint16_t v[3];
    const std::uint16_t labWhite[3] = {0xFF00, 0x8000, 0x8000};
    const sCIELab d = decodeLab16(labWhite);
    EXPECT_NEAR(d.L, 100.0f, 1e-4f);
    EXPECT_EQ(d.a, 0.0f);

    // The negative Y zeroes all three words, though an X of 0.5 would otherwise encode as 0x4000
    // (1.0 is 0x8000).
    encodeXyz16({0.5f, -0.1f, 0.5f}, v);
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[1], 0);
    EXPECT_EQ(v[2], 0);
    encodeXyz16({3.0f, 1.0f, 0.0f}, v);
    EXPECT_EQ(v[0], 65535);
    EXPECT_EQ(v[1], 0x8000);
    EXPECT_EQ(v[2], 0);
    EXPECT_FLOAT_EQ(decodeXyz16(v).Y, 1.0f);
}

TEST(ColorMath, LabDistance)
{
    EXPECT_FLOAT_EQ(labDistance({50, 3, 4}, {50, 0, 0}), 5.0f);
    // 65536 marks an out-of-range colour in either argument; the plain distance would be 201 here.
    EXPECT_EQ(labDistance({50, 201, 0}, {50, 0, 0}), 65536.0f);
    EXPECT_EQ(labDistance({50, 0, 0}, {50, 0, 201}), 65536.0f);
    EXPECT_EQ(labDistance({-1, 0, 0}, {50, 0, 0}), 65536.0f);
}

TEST(ColorMath, WhitePointFromTempRange)
{
    Orvik::Test::CriticalLogCapture log;
    struct Case {
        int kelvin;
        bool ok;
    } cases[] = {{3999, false}, {4000, true}, {7000, true}, {7001, true}, {25000, true}, {25001, false}};
    for (const Case& c : cases) {
        sCIExyY wp{-1, -1, -1};
        EXPECT_EQ(WhitePointFromTemp(c.kelvin, wp), c.ok) << c.kelvin;
        if (c.ok) {
            EXPECT_GT(wp.x, 0.2f);
            EXPECT_EQ(wp.Y, 1.0f);
        } else {
            EXPECT_EQ(wp.x, -1.0f) << "output untouched";
        }
    }
    EXPECT_EQ(log.records().size(), 2);
    EXPECT_EQ(log.records().value(0), "lib.cmm: WhitePointFromTemp: invalid temperature\n");
    sCIExyY d65;
    // D65 sits at 6504 K, not 6500, because the radiation constant was revised after the
    // illuminant was named; 5003 and 7504 below follow the same shift.
    ASSERT_TRUE(WhitePointFromTemp(6504, d65));
    EXPECT_NEAR(d65.x, 0.3127f, 1e-4f);
    EXPECT_NEAR(d65.y, 0.3291f, 1e-4f);
    // The CIE's D50 and D75 at their temperatures, one in each range.
    const struct {
        int kelvin;
        float x, y;
    } published[] = {{5003, 0.34567f, 0.35850f}, {7504, 0.29902f, 0.31485f}};
    for (const auto& p : published) {
        sCIExyY w;
        ASSERT_TRUE(WhitePointFromTemp(p.kelvin, w));
        EXPECT_NEAR(w.x, p.x, 2e-4f) << p.kelvin;
        EXPECT_NEAR(w.y, p.y, 2e-4f) << p.kelvin;
    }
}

TEST(ColorMath, InvertMatrix3)
{
    sMatrix3 zeroRow;
    zeroRow.m[3] = zeroRow.m[4] = zeroRow.m[5] = 0;
    sMatrix3 out;
    EXPECT_FALSE(InvertMatrix3(zeroRow, out));

    sMatrix3 swap; // zero in the top-left corner: needs a row swap
    const float s[9] = {0, 2, 1, 1, 0, 0, 0, 1, 3};
    for (int i = 0; i < 9; ++i)
        swap.m[i] = s[i];
    // The determinant is -5, so an inverse exists even though the first pivot is 0.
    ASSERT_TRUE(InvertMatrix3(swap, out));
    EXPECT_TRUE(IsIdentity(multiplyMatrix(swap, out), 1e-5f));

    sMatrix3Fixed f;
    EXPECT_TRUE(IsIdentityFixed(f, 0.0001f));
    f.m[1] = 7; // 1e-4 of 65536 is 6.5
    EXPECT_FALSE(IsIdentityFixed(f, 0.0001f));

    // Fixed values carry 16 fraction bits, so -0.5 becomes -32768, and 1e9 × 65536 exceeds 32
    // bits.
    const float in[3] = {1.0f, -0.5f, 1e9f};
    std::int32_t fx[3];
    ToFixed3(in, fx);
    EXPECT_EQ(fx[0], 0x10000);
    EXPECT_EQ(fx[1], -0x8000);
    EXPECT_EQ(fx[2], 0x7FFFFFFF) << "saturates";
}
