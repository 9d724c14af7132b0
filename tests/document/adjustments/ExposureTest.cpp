/*
 * Checks an exposure adjustment, which scales samples by a gain, bends them with an offset curve
 * and raises them to the power 1 / gamma, against fixed values and a double-precision model of
 * that rule. make() builds an adjustment from its three numbers and one() runs it over a single
 * sample; againstReference() compares whole random planes with reference(). The later tests pin
 * which channels may be written, what NaN and infinite parameters yield, the working format, and
 * which parameters the settings keep.
 */
#include "document/adjustments/Adjustment_Exposure.h"

#include "KernelReference.h"
#include "app/SettingsMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Orvik::Document;
using namespace KernelReference;

namespace {

// The rule in double precision, on x = v / F; the result in [0, 1].
double reference(double v, double F, double exposure, double offset, double gamma)
{
    const double x = v / F * std::exp(0.31 * exposure);
    const double d = std::fabs(offset);
    const double l = (1.16 * (1 - 2 * d) + 1.033 * 2 * d) * std::sqrt(d);
    const double m = 0.568 * d;
    const double o = 1.2 * (1 - m) * std::cbrt(2 * d);
    // p and q make the parabola q x^2 + p x + l start at l and join the line x + m at x = o with
    // slope 1. At offset 0, o is 0 and both come out NaN, but l = m = o = 0 then sends x to 0 or
    // to x - m, so neither is read. For offset 0.25 and sample 128, x is 0.502 and y is 0.704,
    // which gives 179.
    const double p = 2 * (o + m - l) / o - 1;
    const double q = (1 - p) / (2 * o);
    double y;
    if (offset > 0)
        y = x < o ? q * x * x + p * x + l : x + m;
    else if (x <= l)
        y = 0;
    else if (x < m + o) {
        // A negative offset inverts the same parabola: y is the root of q y^2 + p y + l = x, for x
        // between l and m + o, the parabola's values at 0 and at o.
        const double D = p * p - 4 * q * (l - x);
        y = D < 0 ? 0 : (std::sqrt(D) - p) / (2 * q);
    } else
        y = x - m;
    y = std::max(0.0, std::min(1.0, y));
    return std::max(0.0, std::min(1.0, std::pow(y, 1 / gamma)));
}

// Runs the adjustment in place on a 1 x 1 plane that holds the gray channel alone.
template <class T> T one(const Adjustment_Exposure& a, T v)
{
    PixelPlane p(ChannelSet(bit(1)), typeCode<T>(), {1, 1});
    put(p, 1, std::vector<T>{v});
    a.Apply(p, p, whole(p, bit(1)), nullptr, nullptr);
    return get<T>(p, 1)[0];
}

Adjustment_Exposure make(float exposure, float offset, float gamma)
{
    Adjustment_Exposure a;
    a.params.exposure = exposure;
    a.params.offset = offset;
    a.params.gamma = gamma;
    return a;
}

TEST(Exposure, EightBitValues)
{
    struct Row {
        float exposure, offset, gamma;
        int in, out;
    };
    // Integer results are truncated, not rounded: exposure -1 scales by exp(-0.31) = 0.733, so 200
    // becomes 146.7 and is stored as 146. Offset -0.25 puts the threshold l at 0.548, or 139.8 of
    // 255, which is why 139 gives 0 and 140 already gives 7.
    const Row rows[] = {
        {1, 0, 1, 100, 136},      {-1, 0, 1, 200, 146},   {0, 0.25f, 1, 0, 139},   {0, 0.25f, 1, 128, 179},
        {0, 0.25f, 1, 255, 255},  {0, -0.25f, 1, 139, 0}, {0, -0.25f, 1, 100, 0},  {0, -0.25f, 1, 140, 7},
        {0, -0.25f, 1, 255, 218}, {0, 0.5f, 1, 0, 186},   {0, -0.5f, 1, 255, 178}, {0, 0, 2, 64, 127},
        {0, 0, 0.5f, 128, 64},    {0, 0, 1, 77, 77},
    };
    for (const Row& r : rows)
        EXPECT_EQ(one<std::uint8_t>(make(r.exposure, r.offset, r.gamma), std::uint8_t(r.in)), r.out)
            << r.exposure << " " << r.offset << " " << r.gamma << " " << r.in;
    // Full intensity of 16-bit samples is 65535.
    EXPECT_EQ(one<std::uint16_t>(make(0, 0, 1), std::uint16_t(65535)), 65535);
    EXPECT_EQ(one<float>(make(0, 0, 2), 0.25f), 0.5f);
    EXPECT_EQ(one<float>(make(0, 0, 1), 1.5f), 1.f);
    EXPECT_EQ(one<float>(make(0, 0, 1), -0.5f), 0.f);
}

template <class T> void againstReference(std::uint32_t set, const Adjustment_Exposure& a)
{
    const PixelPlane src = randomPlane<T>(set, {150, 70}, 7, true);
    PixelPlane dst(src);
    a.Apply(src, dst, whole(src, set), nullptr, nullptr);
    for (int id : src.getChannels()) {
        const std::vector<T> in = get<T>(src, id), out = get<T>(dst, id);
        for (std::size_t i = 0; i < in.size(); ++i) {
            const double F = fullScale<T>();
            const double ref =
                F * reference(double(in[i]), F, a.params.exposure, a.params.offset, a.params.gamma);
            ASSERT_TRUE(matches(out[i], ref, false)) << "id " << id << " sample " << double(in[i]);
        }
    }
}

TEST(Exposure, RandomSamplesAgainstReference)
{
    // Offsets of zero and of both signs take reference() through the plain gain, the curve and its
    // inverse.
    const Adjustment_Exposure cases[] = {make(0.7f, 0, 1), make(-1.3f, 0.2f, 1.8f), make(0.4f, -0.35f, 0.6f),
                                         make(0, 0.5f, 1), make(2, -0.5f, 3)};
    for (const Adjustment_Exposure& a : cases) {
        for (std::uint32_t set : {kRGB, bit(1)}) {
            againstReference<std::uint8_t>(set, a);
            againstReference<std::uint16_t>(set, a);
            againstReference<float>(set, a);
            againstReference<double>(set, a);
        }
    }
}

TEST(Exposure, OtherModelsAndNonColourChannelsUntouched)
{
    const Adjustment_Exposure a = make(1, 0.2f, 2);
    for (std::uint32_t set : {kCMYK, kLab, bit(1) | bit(2), kRGB | bit(12)}) {
        const PixelPlane src = randomPlane<std::uint8_t>(set, {20, 20}, 3);
        // The destination comes from another seed, so a channel that was processed and one merely
        // copied from the source would both differ from before.
        PixelPlane dst = randomPlane<std::uint8_t>(set, {20, 20}, 9);
        const PixelPlane before(dst);
        a.Apply(src, dst, whole(src, set), nullptr, nullptr);
        for (int id : src.getChannels())
            EXPECT_EQ(get<std::uint8_t>(dst, id), get<std::uint8_t>(before, id)) << set << " " << id;
    }
    // Gray with alpha: only Gray is written.
    const std::uint32_t set = bit(1) | bit(13);
    const PixelPlane src = randomPlane<std::uint8_t>(set, {20, 20}, 3);
    PixelPlane dst = randomPlane<std::uint8_t>(set, {20, 20}, 5);
    const std::vector<std::uint8_t> alpha = get<std::uint8_t>(dst, 13);
    a.Apply(src, dst, whole(src, set), nullptr, nullptr);
    EXPECT_EQ(get<std::uint8_t>(dst, 13), alpha);
    EXPECT_NE(get<std::uint8_t>(dst, 1), get<std::uint8_t>(src, 1));
}

TEST(Exposure, DegenerateParametersGiveNumbersInRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        Adjustment_Exposure a;
        int at0, at128, at255;
    };
    // With an infinite gain, sample 0 becomes 0 * inf, a NaN, and still has to come out as 0.
    const Row rows[] = {
        {make(0, 0, 0), 0, 0, 255},      // y^inf
        {make(0, 0, nan), 0, 0, 255},    // NaN gives 0 (1 to any power is 1)
        {make(0, 0, -1), 255, 255, 255}, // y^-1 clamps
        {make(1000, 0, 1), 0, 255, 255}, // infinite gain
        {make(nan, 0, 1), 0, 0, 0},         {make(0, nan, 1), 0, 0, 0},
        {make(0, 1e30f, 1), 255, 255, 255}, {make(0, -1e30f, 1), 0, 0, 0},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(one<std::uint8_t>(r.a, 0), r.at0);
        EXPECT_EQ(one<std::uint8_t>(r.a, 128), r.at128);
        EXPECT_EQ(one<std::uint8_t>(r.a, 255), r.at255);
        for (float v : {0.f, 0.5f, 1.f, 2.f}) {
            const float f = one<float>(r.a, v);
            // A NaN fails both comparisons, so this rejects NaN results as well.
            EXPECT_TRUE(f >= 0 && f <= 1) << f;
            const double g = one<double>(r.a, double(v));
            EXPECT_TRUE(g >= 0 && g <= 1) << g;
        }
    }
}

TEST(Exposure, WorkingFormat)
{
    struct Row {
        std::uint32_t in, out;
    };
    // CMYK and Lab are worked on as RGB, while RGB and gray stay. Bit 13, the alpha channel, is
    // carried over and bit 14 is dropped. The sample type goes in as -2 and must come back
    // unchanged.
    const Row rows[] = {{kCMYK | bit(13), kRGB | bit(13)},
                        {kLab, kRGB},
                        {kRGB | bit(13), kRGB | bit(13)},
                        {bit(1) | bit(13), bit(1) | bit(13)},
                        {kCMYK | bit(14), kRGB}};
    const Adjustment_Exposure a;
    for (const Row& r : rows) {
        ChannelSet set(r.in);
        int type = -2;
        ProfileRef profile;
        a.GetWorkingFormat(set, type, profile);
        EXPECT_EQ(std::uint32_t(set), r.out);
        EXPECT_EQ(type, -2);
    }
}

TEST(Exposure, SettingsAndEquality)
{
    Orvik::SettingsMap store;
    Orvik::SettingsGroupRW root(&store, QString());
    Orvik::SettingsGroupRW(root, QStringLiteral("Exposure")).setValue(QStringLiteral("gamma"), 2.5f);
    Adjustment_Exposure a;
    a.params.greyPoint = QColor(10, 20, 30);
    a.params.exposure = 3;
    // Load resets a number that is not stored, so exposure falls from 3 to 0, but it leaves the
    // colours as they were.
    a.Load(Orvik::SettingsGroupRO(&store, QString()));
    EXPECT_EQ(a.params.exposure, 0.f);
    EXPECT_EQ(a.params.offset, 0.f);
    EXPECT_EQ(a.params.gamma, 2.5f);
    EXPECT_EQ(a.params.greyPoint, QColor(10, 20, 30));

    Orvik::SettingsMap saved;
    Orvik::SettingsGroupRW out(&saved, QString());
    a.params.offset = -0.3f;
    a.Save(out);
    Adjustment_Exposure b;
    b.Load(Orvik::SettingsGroupRO(&saved, QString()));
    EXPECT_FALSE(b.IsEqual(a)) << "colours are not saved";
    b.params.greyPoint = a.params.greyPoint;
    EXPECT_TRUE(b.IsEqual(a));
    // From exposure 0 a float can hold a step of 5e-7, which lies within the tolerance of IsEqual.
    b.params.exposure += 5e-7f;
    EXPECT_TRUE(b.IsEqual(a));
    b.params.whitePoint = QColor(250, 250, 250);
    EXPECT_FALSE(b.IsEqual(a));
}

} // namespace
