// The polar colour models against references written here in double
// precision from the models' formulas, their edge rules, and the wheel and
// scatter pictures with cancellation.
#include "panels/lut/PolarColorModel.h"
#include "storage/ProgressData.h"
#include "support/CancelAfter.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstring>

using Orvik::PolarColorModel;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Brings an angle into [0, 2π), the range the model promises. A hue of 330° turned by 45° is 375°
// and comes back as 15°.
double pcmWrap(double a)
{
    while (a < 0)
        a += 2 * kPi;
    while (a >= 2 * kPi)
        a -= 2 * kPi;
    return a;
}

// The reference result for one colour: angle in radians within [0, 2π), saturation as a share of
// the wheel's radius, lightness from 0 to 1.
struct PcmRef {
    double angle, sat, light;
};

// Hexcone hue in degrees, ties resolved by the given channel order.
double pcmHue(double r, double g, double b, bool blueFirst)
{
    const double mx = std::max({r, g, b}), d = mx - std::min({r, g, b});
    // Greys have no hue; returning here also keeps the divisions by d below from dividing by zero.
    if (d == 0)
        return 0;
    double h;
    // On a tie for the largest channel both formulas agree up to rounding. Yellow (255, 255, 0)
    // gives 120 − 60 = 60 through green and 60 · 255 / 255 = 60 through red, so the order only
    // mirrors which branch is taken.
    const bool bm = b == mx, gm = g == mx, rm = r == mx;
    if (blueFirst ? bm : !(rm || gm))
        h = 240 + 60 * (r - g) / d;
    else if (blueFirst ? gm : (!rm && gm))
        h = 120 + 60 * (b - r) / d;
    else
        h = 60 * (g - b) / d;
    return h < 0 ? h + 360 : h;
}

// sRGB decode and CIE f computed exactly (the model reads tables).
double pcmDecode(double v)
{
    // Takes a channel scaled to 0..1. Byte 10 (0.0392) is still on the linear part, byte 11
    // (0.0431) is on the power curve.
    return v > 0.04045 ? std::pow((v + 0.055) / 1.055, 2.4) : v / 12.92;
}
double pcmF(double x)
{
    // The linear part meets the cube root at the threshold: both give about 0.2069 at 0.008856, so
    // there is no jump between them.
    return x > 0.008856 ? std::cbrt(x) : 7.787 * x + 0.13793103;
}

PcmRef pcmReference(int model, double r, double g, double b)
{
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    // Every model's angle is turned by 45°, which puts pure red at π/4 instead of 0.
    const double q = kPi / 4;
    switch (model) {
    case 1: {
        const double l = (mx + mn) / 510;
        // Testing d first covers black and white, where mx + mn or 510 − mx − mn would be a zero
        // divisor. For (200, 30, 40), l is 230 / 510 = 0.451, so s is 170 / 230 = 0.739.
        const double s = d == 0 ? 0 : l < 0.5 ? d / (mx + mn) : d / (510 - mx - mn);
        return {pcmWrap(pcmHue(r, g, b, true) * kPi / 180 + q), s, l};
    }
    case 2:
        return {pcmWrap(pcmHue(r, g, b, true) * kPi / 180 + q), mx == 0 ? 0 : d / mx, mx / 255};
    case 3: {
        const double fr = r / 255, fg = g / 255, fb = b / 255, i = (fr + fg + fb) / 3;
        const double qq = 2 * ((fr - fb) * (fr - fb) + (fr - fg) * (fr - fg) + (fg - fb) * (fg - fb));
        // The hue given to greys, for which the arc cosine below has no defined argument. Turned
        // and wrapped it becomes −2 + π/4 + 2π, about 5.07, the angle PureRedAndGreys expects.
        double h = -2;
        if (qq != 0) {
            // Rounding can carry the quotient just past ±1, where acos returns NaN, hence the
            // clamp. The arc cosine covers only half the circle; the test on blue and green picks
            // the other half.
            h = std::acos(std::clamp((2 * fr - fg - fb) / std::sqrt(qq), -1.0, 1.0));
            if (fb > fg)
                h = 2 * kPi - h;
        }
        // A colour with any zero channel is fully saturated. That includes black, where i is 0 and
        // the division must not be reached.
        return {pcmWrap(h + q), mn > 0 ? 1 - (mn / 255) / i : 1, i};
    }
    case 4: {
        const double lr = pcmDecode(r / 255), lg = pcmDecode(g / 255), lb = pcmDecode(b / 255);
        // X, Y and Z are each divided by their white value, so white comes out near 1 in all three
        // and A and B are close to 0 for greys.
        const double X = (41.24 * lr + 35.76 * lg + 18.05 * lb) / 95.047;
        const double Y = (21.26 * lr + 71.52 * lg + 7.22 * lb) / 100;
        const double Z = (1.93 * lr + 11.92 * lg + 95.05 * lb) / 108.883;
        const double L = 116 * pcmF(Y) - 16, A = 500 * (pcmF(X) - pcmF(Y)), B = 200 * (pcmF(Y) - pcmF(Z));
        // Red lies at about 40° in the a/b plane, so taking 40° off before the common turn puts it
        // near 45°, as in the hexcone models.
        return {pcmWrap(std::atan2(B, A) - 40 * kPi / 180 + q), std::hypot(A, B) / 127 * 0.94, L / 100};
    }
    case 5: {
        const double y = 0.299 * r + 0.587 * g + 0.114 * b;
        const double cr = 0.5 * r - 0.41869 * g - 0.08131 * b, cb = -0.16874 * r - 0.33126 * g + 0.5 * b;
        // The same alignment for the chroma plane: red has cb = −43.03 and cr = 127.5, an angle of
        // about 108.65°, which ends up close to 45°.
        return {pcmWrap(std::atan2(cr, cb) - 108.6 * kPi / 180 + q), std::hypot(cb, cr) / 127.5 * 0.94,
                y / 255};
    }
    // Meant for code 7. Code 6 has no reference here and is left out of the table in
    // ToPolarMatchesReferencePerModel; the round trip and the grey checks cover it.
    default: // HCY
        return {pcmWrap(pcmHue(r, g, b, false) * kPi / 180 + q), d / 255,
                (0.299 * r + 0.587 * g + 0.114 * b) / 255};
    }
}

// The shorter way round between two angles in [0, 2π). For 0.01 and 6.28 the plain difference is
// 6.27, but the result is about 0.013.
double pcmAngleDiff(double a, double b)
{
    const double d = std::fabs(a - b);
    return std::min(d, 2 * kPi - d);
}

const int kPcmColours[][3] = {{255, 0, 0},    {0, 255, 0},   {0, 0, 255},     {255, 255, 0},  {12, 200, 90},
                              {250, 10, 240}, {128, 64, 32}, {1, 2, 3},       {200, 200, 10}, {40, 90, 220},
                              {255, 128, 0},  {90, 90, 91},  {255, 255, 254}, {3, 0, 0}};

} // namespace

TEST(PolarColorModels, ToPolarMatchesReferencePerModel)
{
    const PolarColorModel pcm;
    // Lab reads its curves from tables, so it is held to table precision.
    const struct {
        // Saturation and lightness may differ by ten times tol and the angle by a hundred times,
        // so Lab is held to 0.04 and to 0.4 radians.
        int model;
        double tol;
    } models[] = {{1, 1e-5}, {2, 1e-5}, {3, 1e-5}, {4, 4e-3}, {5, 1e-5}, {7, 1e-5}};
    for (const auto& m : models)
        for (const auto& c : kPcmColours) {
            SCOPED_TRACE(testing::Message()
                         << "model " << m.model << " rgb " << c[0] << "," << c[1] << "," << c[2]);
            const PcmRef ref = pcmReference(m.model, c[0], c[1], c[2]);
            const auto p = pcm.toPolar(m.model, float(c[0]), float(c[1]), float(c[2]));
            EXPECT_NEAR(p.saturation, ref.sat, m.tol * 10);
            EXPECT_NEAR(p.lightness, ref.light, m.tol * 10);
            // Close to the axis a tiny error turns the angle a long way, so it is compared only
            // from a saturation of 0.01 up. In HSL (90, 90, 91) has 1 / 181 = 0.0055 and is
            // skipped.
            if (ref.sat > 0.01)
                EXPECT_LT(pcmAngleDiff(p.angle, ref.angle), m.tol * 100);
            EXPECT_GE(p.angle, 0.0f);
            EXPECT_LT(p.angle, PolarColorModel::kTwoPi);
        }
}

TEST(PolarColorModels, RoundTripsBackToTheColour)
{
    const PolarColorModel pcm;
    // The tolerances are in channel steps of the 0..255 range, not in polar units.
    const struct {
        int model;
        float tol;
    } models[] = {{1, 0.01f}, {2, 0.6f}, {3, 0.01f}, {4, 2.5f}, {5, 0.01f}, {6, 0.6f}, {7, 0.01f}};
    for (const auto& m : models)
        for (const auto& c : kPcmColours) {
            SCOPED_TRACE(testing::Message()
                         << "model " << m.model << " rgb " << c[0] << "," << c[1] << "," << c[2]);
            const auto p = pcm.toPolar(m.model, float(c[0]), float(c[1]), float(c[2]));
            const auto o = pcm.fromPolar(m.model, p.angle, p.saturation, p.lightness);
            EXPECT_NEAR(o.r, c[0], m.tol);
            EXPECT_NEAR(o.g, c[1], m.tol);
            EXPECT_NEAR(o.b, c[2], m.tol);
        }
}

TEST(PolarColorModels, PureRedAndGreys)
{
    const PolarColorModel pcm;
    const auto red = pcm.toPolar(PolarColorModel::HSV, 255, 0, 0);
    EXPECT_FLOAT_EQ(red.angle, PolarColorModel::kQuarterPi);
    EXPECT_FLOAT_EQ(red.saturation, 1);
    EXPECT_FLOAT_EQ(red.lightness, 1);
    const auto back = pcm.fromPolar(PolarColorModel::HSV, red.angle, 1, 1);
    EXPECT_FLOAT_EQ(back.r, 255);
    EXPECT_FLOAT_EQ(back.g, 0);
    EXPECT_FLOAT_EQ(back.b, 0);

    for (int model = 1; model <= 7; ++model)
        for (float v : {0.0f, 77.0f, 255.0f}) {
            SCOPED_TRACE(testing::Message() << "model " << model << " grey " << v);
            const auto p = pcm.toPolar(model, v, v, v);
            if (model == PolarColorModel::HSI) {
                // Black has a zero channel and so counts as fully saturated in HSI, unlike the
                // other greys.
                EXPECT_FLOAT_EQ(p.saturation, v == 0 ? 1.0f : 0.0f);
                EXPECT_NEAR(p.angle, -2 + PolarColorModel::kQuarterPi + PolarColorModel::kTwoPi, 1e-6);
            } else {
                EXPECT_NEAR(p.saturation, 0, 2e-3) << "Lab greys sit within table precision of the axis";
            }
        }
    // Codes outside 1 to 7 are accepted: 0 yields the angle of hue 0 with no saturation, and 8
    // yields black.
    const auto none = pcm.toPolar(0, 10, 20, 30);
    EXPECT_FLOAT_EQ(none.angle, PolarColorModel::kQuarterPi);
    EXPECT_EQ(none.saturation, 0);
    const auto black = pcm.fromPolar(8, 1, 1, 1);
    EXPECT_EQ(black.r + black.g + black.b, 0);
}

TEST(PolarColorModels, SaturationAboveOneClampedExceptLabAndYuv)
{
    const PolarColorModel pcm;
    const float a = 2.0f, l = 0.5f;
    for (int model = 1; model <= 7; ++model) {
        SCOPED_TRACE(model);
        const auto one = pcm.fromPolar(model, a, 1.0f, l);
        const auto more = pcm.fromPolar(model, a, 1.15f, l);
        // Exact comparison is right here: a clamped 1.15 becomes the very same input as 1.0, so
        // not even the last bit may differ.
        const bool same = one.r == more.r && one.g == more.g && one.b == more.b;
        EXPECT_EQ(same, model != PolarColorModel::Lab && model != PolarColorModel::YUV);
    }
    // HSI is not clamped to the byte range.
    bool outside = false;
    // At saturation 1 the smallest channel is 0, and intensity 0.9 makes the other two add up to
    // 2.7 · 255. One of them is therefore at least 1.35 · 255, about 344, beyond the byte range.
    for (float ang = 0; ang < 6.28f; ang += 0.1f) {
        const auto o = pcm.fromPolar(PolarColorModel::HSI, ang, 1, 0.9f);
        outside = outside || o.r > 255 || o.g > 255 || o.b > 255 || o.r < 0 || o.g < 0 || o.b < 0;
    }
    EXPECT_TRUE(outside);
}

TEST(PolarColorModels, WheelCornersAtFullSaturationAndCancelKeepsRows)
{
    const PolarColorModel pcm;
    QImage wheel;
    ASSERT_TRUE(pcm.renderWheel(PolarColorModel::HSL, 350, 10, 0.86f, wheel, nullptr));
    // The side is 2 · (350 + 10) + 1 = 721: radius, margin and a middle pixel.
    ASSERT_EQ(wheel.size(), QSize(721, 721));
    // Corner (0, 0): dx = −360, dy = 360, far outside the circle of radius 301.
    const auto o = pcm.fromPolar(PolarColorModel::HSL, std::atan2(360.0f, -360.0f), 1, 0.4f);
    const QRgb corner = wheel.pixel(0, 0);
    EXPECT_EQ(qRed(corner), int(std::round(o.r)));
    EXPECT_EQ(qGreen(corner), int(std::round(o.g)));
    EXPECT_EQ(qBlue(corner), int(std::round(o.b)));

    // A cancelled wheel still hands over a full-sized image holding the rows finished so far. Rows
    // 0 to 5 must be final, and row 300 must not have been reached.
    OrvikTest::CancelAfter cancel(5);
    QImage partial;
    EXPECT_FALSE(pcm.renderWheel(PolarColorModel::HSL, 350, 10, 0.86f, partial, &cancel));
    ASSERT_EQ(partial.size(), wheel.size());
    for (int row = 0; row <= 5; ++row)
        EXPECT_EQ(0, std::memcmp(partial.constScanLine(row), wheel.constScanLine(row), 721 * 4)) << row;
    EXPECT_NE(0, std::memcmp(partial.constScanLine(300), wheel.constScanLine(300), 721 * 4));
}

TEST(PolarColorModels, ScatterWeightAndCancel)
{
    const PolarColorModel pcm;
    QImage one(1, 1, QImage::Format_RGB32);
    one.fill(qRgb(200, 30, 40));
    QImage scatter;
    ASSERT_TRUE(pcm.renderScatter(PolarColorModel::HSL, 350, 10, 0.86f, scatter, one, nullptr));
    ASSERT_EQ(scatter.size(), QSize(721, 721));
    // Weight 4/(1 + 1) = 2: the cell under the dot exceeds 1 and saturates.
    const auto p = pcm.toPolar(PolarColorModel::HSL, 200, 30, 40);
    // The dot's place: the middle of the 721 cells, plus the saturation times 350 · 0.86 = 301.
    // The sine is subtracted because rows count downwards. This colour lands near (527, 213).
    const float px = 360.5f + p.saturation * 301 * std::cos(p.angle);
    const float py = 360.5f - p.saturation * 301 * std::sin(p.angle);
    EXPECT_EQ(qAlpha(scatter.pixel(int(px), int(py))), 255);
    EXPECT_EQ(qAlpha(scatter.pixel(10, 10)), 0);
    // The dot does not carry its pixel's own colour, whose red is 200.
    EXPECT_EQ(qRed(scatter.pixel(int(px), int(py))), 255);

    // Two pixels of one colour: weight 4/3, a cell at distance d from the
    // dot's centre gets q²·w, then q²·w·(1 − v) more.
    QImage two(2, 1, QImage::Format_RGB32);
    // Black has no saturation in HSL, so both dots fall exactly on the centre, and the distance to
    // a cell is known without trigonometry.
    two.fill(qRgb(0, 0, 0));
    ASSERT_TRUE(pcm.renderScatter(PolarColorModel::HSL, 350, 10, 0.86f, scatter, two, nullptr));
    const double d2 = 1.0 + 1.0; // centre of cell (361, 359) from the dot's (360.5, 360.5)
    // The dot's radius is 2.5, hence 6.25. Here q = 0.68, so one dot gives 0.4624 · 4/3 = 0.6165,
    // the second lifts it to 0.85295, and the alpha rounds to 218.
    const double q = 1 - d2 / 6.25, w = 4.0 / 3;
    const double v1 = q * q * w, v = v1 + q * q * w * (1 - v1);
    EXPECT_EQ(qAlpha(scatter.pixel(361, 359)), int(std::round(255 * std::min(v, 1.0))));

    // Size, format and fill all differ from what a scatter would produce, so any write by the
    // cancelled call shows up in the comparison. This is unlike the wheel, which hands over its
    // partial rows.
    QImage kept(3, 3, QImage::Format_ARGB32);
    kept.fill(qRgba(1, 2, 3, 4));
    const QImage before = kept;
    OrvikTest::CancelAfter cancel(1);
    QImage big(64, 8, QImage::Format_RGB32);
    big.fill(qRgb(10, 200, 30));
    EXPECT_FALSE(pcm.renderScatter(PolarColorModel::HSL, 350, 10, 0.86f, kept, big, &cancel));
    EXPECT_EQ(kept, before);
}

TEST(PolarColorModels, ScatterReadsOtherFormatsAsTheirColours)
{
    const PolarColorModel pcm;
    QImage rgb32(8, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            rgb32.setPixel(x, y, qRgb(30 * x, 60 * y, 255 - 30 * x));
    QImage reference;
    ASSERT_TRUE(pcm.renderScatter(PolarColorModel::HSV, 40, 4, 0.86f, reference, rgb32, nullptr));
    // Lossless copies in other layouts scatter the same colours.
    for (const QImage::Format format : {QImage::Format_RGB888, QImage::Format_RGBA8888}) {
        QImage scatter;
        ASSERT_TRUE(pcm.renderScatter(PolarColorModel::HSV, 40, 4, 0.86f, scatter,
                                      rgb32.convertToFormat(format), nullptr));
        EXPECT_EQ(scatter, reference) << format;
    }
}
