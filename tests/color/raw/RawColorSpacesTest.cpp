/*
 * Pins the raw color math to fixed numbers: the color space matrices and their profiles, the
 * encoding and tone curves, the sampled table and the white point conversions. Spaces and curves
 * are shared objects reached through Instance, so comparing addresses is enough to tell which
 * curve a space uses. Where a function has an inverse, the tests mostly run both directions and
 * expect the starting value back, next to a few absolute values that a matching error in both
 * directions could not satisfy.
 */
#include "color/raw/RawColorSpaces.h"

#include "color/Profile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

using namespace Orvik::DataStorage;

// A space added to this list is picked up by both the white and matrix test and the profile test.
std::vector<const RawColorSpace*> spaces()
{
    return {&ColorSpace_ProPhoto::Instance(), &ColorSpace_sRGB::Instance()};
}

// The shape is asserted first so that the loop stays inside the matrix. A failed ASSERT leaves
// only this helper, and the calling test goes on.
void expectIdentity(const Orvik::MatrixDynamic<double>& m, double tolerance)
{
    ASSERT_EQ(m.rows, 3);
    ASSERT_EQ(m.cols, 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(m[r][c], r == c ? 1.0 : 0.0, tolerance) << r << "," << c;
}

TEST(RawColorSpaces, WhiteMapsToD50AndMatricesInvert)
{
    // These figures are the chromaticity 0.3457, 0.3585 scaled to Y = 1: 0.3457 / 0.3585 = 0.96430
    // and 0.2958 / 0.3585 = 0.82510.
    const std::vector<double> d50 = D50XYZ();
    EXPECT_NEAR(d50[0], 0.96429, 1e-5);
    EXPECT_EQ(d50[1], 1.0);
    EXPECT_NEAR(d50[2], 0.82510, 1e-5);
    for (const RawColorSpace* space : spaces()) {
        // Multiplying by 1, 1, 1 adds up each matrix row, so the three row sums must be the D50
        // white itself.
        const std::vector<double> white = space->toXYZ * std::vector<double>{1, 1, 1};
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(white[std::size_t(k)], d50[std::size_t(k)], 1e-12);
        expectIdentity(space->fromXYZ * space->toXYZ, 1e-12);
    }
    EXPECT_EQ(&ColorSpace_ProPhoto::Instance().EncodingCurve(), &raw_function_GammaEncode_1_8::Instance());
    EXPECT_EQ(&ColorSpace_sRGB::Instance().EncodingCurve(), &raw_function_GammaEncode_sRGB::Instance());
}

TEST(RawColorSpaces, ProfilesParseAsRgb)
{
    for (const RawColorSpace* space : spaces()) {
        std::uint32_t size = 0;
        const std::uint8_t* data = nullptr;
        ASSERT_TRUE(space->ProfileBytes(size, data));
        ASSERT_GT(size, 128u);
        Orvik::CMM::cProfile profile;
        EXPECT_TRUE(profile.loadFromMemory(data, size));
    }
}

TEST(RawFunctions, EncodingCurves)
{
    const raw_function_GammaEncode_sRGB& srgb = raw_function_GammaEncode_sRGB::Instance();
    // The expected value is the linear piece of the sRGB curve at its joint: 12.92 * 0.0031308 =
    // 0.040449936.
    EXPECT_NEAR(srgb.Apply(0.0031308), 0.040449936, 1e-9);
    EXPECT_NEAR(srgb.ApplyInverse(0.5), 0.21404, 1e-5);
    EXPECT_NEAR(srgb.ApplyInverse(srgb.Apply(0.3)), 0.3, 1e-12);

    const raw_function_GammaEncode_1_8& g = raw_function_GammaEncode_1_8::Instance();
    const double x1 = 0.00082118790552;
    EXPECT_NEAR(g.Apply(x1), 0.019310851, 1e-9);
    // The next double above x1 must give the same result within 1e-9, so the two pieces of the
    // curve meet without a step.
    EXPECT_NEAR(g.Apply(std::nextafter(x1, 1.0)), 0.019310851, 1e-9);
    EXPECT_EQ(g.Apply(0.0), 0.0);
    EXPECT_NEAR(g.ApplyInverse(0.5), std::pow(0.5, 1.8), 1e-12);
    // The cubic segment is inverted by the secant search.
    EXPECT_NEAR(g.Apply(g.ApplyInverse(0.01)), 0.01, 1e-6);
    EXPECT_FALSE(g.IsPassThrough());
}

TEST(RawFunctions, ToneCurvePinnedRowsAndInverse)
{
    // Both tables have 1025 entries, where entry i belongs to the input i / 1024. That is why
    // Apply(0.5) below must return row 512.
    const float* fwd = raw_tone_curve_acr3_default::ForwardTable();
    const float* inv = raw_tone_curve_acr3_default::InverseTable();
    const struct {
        int i;
        float forward, inverse;
    } rows[] = {{0, 0, 0},
                {1, 0.00078f, 0.00121f},
                {2, 0.0016f, 0.00237f},
                {64, 0.10433f, 0.04292f},
                {128, 0.25961f, 0.07152f},
                {256, 0.52069f, 0.12122f},
                {512, 0.80486f, 0.23787f},
                {768, 0.93986f, 0.43434f},
                {1023, 0.99987f, 0.99291f},
                {1024, 1, 1}};
    for (const auto& r : rows) {
        EXPECT_EQ(fwd[r.i], r.forward) << r.i;
        EXPECT_EQ(inv[r.i], r.inverse) << r.i;
    }
    // Stops at 1023 because each step also reads entry i + 1. Equal neighbours are allowed; a
    // decrease is not.
    for (int i = 0; i < 1024; ++i) {
        EXPECT_LE(fwd[i], fwd[i + 1]) << i;
        EXPECT_LE(inv[i], inv[i + 1]) << i;
    }
    const raw_tone_curve_acr3_default& tone = raw_tone_curve_acr3_default::Instance();
    EXPECT_NEAR(tone.Apply(0.5), 0.80486, 1e-6);
    EXPECT_EQ(tone.Apply(1.0), 1.0);
    EXPECT_EQ(tone.Apply(0.0), 0.0);
    EXPECT_NEAR(tone.ApplyInverse(0.80486), 0.5, 3e-6);
}

TEST(RawFunctions, TableRangeEdges)
{
    raw_1d_table table(4096);
    // 4096 steps need 4097 samples, and one more repeats the last, so blending entries 4096 and
    // 4097 at the input 1.0 still gives the end value.
    EXPECT_EQ(table.table.size(), 4098u);
    table.Fill(raw_function_GammaEncode_sRGB::Instance());
    EXPECT_FLOAT_EQ(table.Interpolate(1.0f), float(raw_function_GammaEncode_sRGB::Instance().Apply(1.0)));
    EXPECT_EQ(table.table[4097], table.table[4096]);
    EXPECT_NO_THROW(table.Interpolate(-0.9f / 4096));
    // The accepted range is open at both ends: -0.9 / 4096 passes above, while exactly -1 / 4096
    // and 4097 / 4096 throw. NAN is listed because it compares false with every bound, so a plain
    // "below or above" check would let it through.
    const float bad[] = {-1.0f / 4096, 4097.0f / 4096, -1.0f, 1e30f, -1e30f, NAN, INFINITY};
    for (float x : bad)
        EXPECT_THROW(table.Interpolate(x), std::runtime_error) << x;
    // This block alone would pass if nothing were thrown; the loop above has already required the
    // throw for NAN.
    try {
        table.Interpolate(NAN);
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "raw_1d_table::Interpolate parameter out of range");
    }
}

TEST(RawChromaticity, ConversionsAndWhites)
{
    // All-zero XYZ has no chromaticity, as the division would be 0 / 0, so the D50 white is
    // returned instead.
    const RawXY d50 = XYZToChromaticity({0, 0, 0});
    EXPECT_EQ(d50.x, 0.3457);
    EXPECT_EQ(d50.y, 0.3585);
    const RawXY back = XYZToChromaticity(ChromaticityToXYZ({0.3127, 0.3290}));
    EXPECT_NEAR(back.x, 0.3127, 1e-12);
    EXPECT_NEAR(back.y, 0.3290, 1e-12);
    // Clamped: no division by zero.
    const std::vector<double> edge = ChromaticityToXYZ({0.9, 0.0});
    EXPECT_TRUE(std::isfinite(edge[0]) && std::isfinite(edge[2]));

    expectIdentity(BradfordWhiteMatrix({0.3127, 0.3290}, {0.3127, 0.3290}), 1e-12);
    // The matrix must carry the source white onto the target white, both scaled to Y = 1, which is
    // why D50XYZ can be compared directly.
    const auto m = BradfordWhiteMatrix({0.3127, 0.3290}, D50Chromaticity());
    const std::vector<double> adapted = m * ChromaticityToXYZ({0.3127, 0.3290});
    const std::vector<double> d50xyz = D50XYZ();
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_NEAR(adapted[k], d50xyz[k], 1e-9);

    const struct {
        RawXY xy;
        double temperature, tint;
    } whites[] = {{{0.3457, 0.3585}, 5000.7, 9.56}, {{0.3127, 0.3290}, 6503.7, 9.77}, {{0.44757, 0.40745}, 2855.8, 0.01}};
    for (const auto& w : whites) {
        const RawTemperatureTint tt = ChromaticityToTemperatureTint(w.xy);
        EXPECT_NEAR(tt.temperature, w.temperature, 0.1) << w.xy.x;
        EXPECT_NEAR(tt.tint, w.tint, 0.01) << w.xy.x;
    }
}

} // namespace
