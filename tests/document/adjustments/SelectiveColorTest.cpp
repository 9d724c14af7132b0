/*
 * Exercises the selective colour correction on single pixels with hand-worked results, on random
 * planes and through the settings store. make builds a parameter set from a short list of ranges,
 * pixel sends one 8-bit pixel through applySelectiveColor, and the tables compare the outcome. The
 * float tables follow the range rule directly, since their results are not truncated and can be
 * checked closely. The remaining tests use Adjustment_SelectiveColor for loading, saving,
 * equality, planes it does not correct and the working format.
 */
#include "document/adjustments/Adjustment_SelectiveColor.h"

#include "KernelReference.h"
#include "app/SettingsMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Orvik::Document;
using namespace KernelReference;

namespace {

using Amounts = std::array<float, 4>;
// These values index SelectiveColorParams::ranges, so their order has to match that array. Within
// a range the four amounts are cyan, magenta, yellow and black, with 1 meaning 100 percent.
enum { Reds, Yellows, Greens, Cyans, Blues, Magentas, Whites, Neutrals, Blacks };

// Ranges that are not listed keep the default amounts, and a range listed twice keeps its last
// entry.
SelectiveColorParams make(bool relative, std::initializer_list<std::pair<int, Amounts>> ranges)
{
    SelectiveColorParams p;
    p.relative = relative;
    for (const auto& r : ranges)
        p.ranges[std::size_t(r.first)] = r.second;
    return p;
}

// The input needs one value per channel of the set, in the order getChannels returns them, since
// the index is not checked. The result comes back in the same order from a separate destination
// plane.
std::vector<int> pixel(std::uint32_t set, const SelectiveColorParams& p, std::vector<int> in)
{
    PixelPlane plane(ChannelSet(set), -1, {1, 1});
    std::size_t i = 0;
    for (int id : plane.getChannels())
        put(plane, id, std::vector<std::uint8_t>{std::uint8_t(in[i++])});
    PixelPlane out(ChannelSet(set), -1, {1, 1});
    applySelectiveColor(plane, out, p, Region(plane.rect()), nullptr);
    std::vector<int> v;
    for (int id : out.getChannels())
        v.push_back(get<std::uint8_t>(out, id)[0]);
    return v;
}

TEST(SelectiveColor, PixelRows)
{
    struct Row {
        std::uint32_t set;
        SelectiveColorParams p;
        std::vector<int> in, out;
    };
    // Strong amounts for ranges the pixel must not belong to. If the pixel were counted in one of
    // them, the result would visibly change.
    const Amounts others{1, -1, 0.5f, 1};
    // Pure red has distance 0 from the reds, so its weight is 1. Magenta -0.5 raises green from 0
    // by half of the available 1, and 127.5 is truncated to 127. Pixel (200, 220, 50) has distance
    // (220 + 55) / 255 = 1.08, beyond 1, and stays as it is.
    const Row rows[] = {
        {kRGB, make(false, {{Reds, {1, 0, 0, 0}}}), {255, 0, 0}, {0, 0, 0}},
        // The red channel carries no cyan ink to change relatively.
        {kRGB, make(true, {{Reds, {1, 0, 0, 0}}}), {255, 0, 0}, {255, 0, 0}},
        {kRGB, make(true, {{Reds, {0, -0.5f, 0, 0}}}), {255, 0, 0}, {255, 127, 0}},
        {kRGB, make(false, {{Reds, {0, -0.5f, 0, 0}}}), {255, 0, 0}, {255, 127, 0}},
        {kRGB, make(false, {{Reds, {0, 0, 0, 0.5f}}}), {255, 0, 0}, {127, 0, 0}},
        {kRGB, make(true, {{Reds, {0, 0, 0, 0.5f}}}), {255, 0, 0}, {255, 0, 0}},
        // Red below the larger of green and blue: outside the reds, whatever the smaller one is.
        {kRGB, make(false, {{Reds, {1, 0, 0, 0}}}), {200, 220, 50}, {200, 220, 50}},
        {kRGB, make(false, {{Reds, {1, 0, 0, 0}}}), {200, 50, 220}, {200, 50, 220}},
        // White lies in whites (and neutrals) only, black in blacks only.
        {kRGB,
         make(false, {{Whites, {0.5f, 0, 0, 0}}, {Reds, others}, {Blacks, others}}),
         {255, 255, 255},
         {127, 255, 255}},
        {kRGB,
         make(false, {{Blacks, {-0.5f, 0, 0, 0}}, {Whites, others}, {Neutrals, others}, {Greens, others}}),
         {0, 0, 0},
         {127, 0, 0}},
        // Black 255 with no ink is RGB black: only the blacks range, all four channels.
        {kCMYK,
         make(false, {{Blacks, {0.5f, 0.5f, 0.5f, 0.5f}}, {Whites, others}, {Neutrals, others}}),
         {0, 0, 0, 255},
         {255, 255, 255, 255}},
        {kCMYK,
         make(false, {{Blacks, {0.5f, 0.5f, 0.5f, -0.5f}}, {Reds, others}}),
         {0, 0, 0, 255},
         {0, 0, 0, 65}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(pixel(r.set, r.p, r.in), r.out)
            << r.set << " " << r.in[0] << " " << r.in[1] << " " << r.in[2];
}

TEST(SelectiveColor, FloatRowsFollowTheRangeRule)
{
    // Floats are not truncated: with x the pixel's distance from the range and W = 1 - x, each channel
    // keeps between L = x v and U = v + W (1 - v). Pixel (0.8, 0.5, 0.4).
    const auto run = [](const SelectiveColorParams& p) {
        PixelPlane plane(ChannelSet(kRGB), -3, {1, 1});
        put<float>(plane, 2, {0.8f});
        put<float>(plane, 3, {0.5f});
        put<float>(plane, 4, {0.4f});
        PixelPlane out(ChannelSet(kRGB), -3, {1, 1});
        applySelectiveColor(plane, out, p, Region(plane.rect()), nullptr);
        return std::vector<float>{get<float>(out, 2)[0], get<float>(out, 3)[0], get<float>(out, 4)[0]};
    };
    // The second row in full, with W = 0.3. Red: U = 0.86, t = 0.8 - 0.06 x 0.5 = 0.77, s = 0.86 -
    // 0.77 = 0.09, result 0.68. Green: U = 0.65, s = 0.15, result 0.35. Blue: U = 0.58, s = 0.18,
    // which would give 0.22, below its lower bound of 0.7 x 0.4 = 0.28.
    const struct {
        SelectiveColorParams p;
        std::vector<float> out;
    } rows[] = {
        // Neutrals: x = (1 - 0.8) + (1 - 0.4) = 0.8; absolute cyan: 0.8 - 0.2 x 0.5.
        {make(false, {{Neutrals, {0.5f, 0, 0, 0}}}), {0.7f, 0.5f, 0.4f}},
        // Reds: x = 0.5 + (1 - 0.8) = 0.7, relative with black 1: t = v - min(W, U - v) a,
        // s = min(W, U - t), result max(t - s, L) (blue's lower bound holds it at 0.28).
        {make(true, {{Reds, {0.5f, 0, 0, 1}}}), {0.68f, 0.35f, 0.28f}},
    };
    for (const auto& r : rows) {
        const std::vector<float> got = run(r.p);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(got[std::size_t(c)], r.out[std::size_t(c)], 1e-5f) << c;
    }
}

TEST(SelectiveColor, EachHueRangeFindsItsColours)
{
    // Float pixels with distance x = 0.4 from one range alone, absolute
    // cyan a on red: R - a (1 - x), inside the bounds x R and R + (1 - x)(1 - R).
    const struct {
        int range;
        float cyan;
        std::vector<float> in, out;
    } rows[] = {
        // max(1 - R, 1 - G) + B = 0.2 + 0.2.
        {Yellows, 0.5f, {0.9f, 0.8f, 0.2f}, {0.6f, 0.8f, 0.2f}},
        // max(R, B) + 1 - G = 0.3 + 0.1.
        {Greens, -0.5f, {0.3f, 0.9f, 0.2f}, {0.6f, 0.9f, 0.2f}},
        // max(1 - G, 1 - B) + R = 0.2 + 0.2.
        {Cyans, -0.5f, {0.2f, 0.9f, 0.8f}, {0.5f, 0.9f, 0.8f}},
        // max(R, G) + 1 - B = 0.3 + 0.1.
        {Blues, -0.5f, {0.3f, 0.2f, 0.9f}, {0.6f, 0.2f, 0.9f}},
        // max(1 - R, 1 - B) + G = 0.2 + 0.2.
        {Magentas, 0.5f, {0.9f, 0.2f, 0.8f}, {0.6f, 0.2f, 0.8f}},
    };
    // The weight is 0.6 in each row, so an amount of 0.5 moves red by 0.3. For the yellows that is
    // 0.9 - 0.3 = 0.6, above the lower bound 0.36; for the greens 0.3 + 0.3 = 0.6, below the upper
    // bound 0.72.
    for (const auto& r : rows) {
        PixelPlane plane(ChannelSet(kRGB), -3, {1, 1});
        for (int c = 0; c < 3; ++c)
            put<float>(plane, 2 + c, {r.in[std::size_t(c)]});
        PixelPlane out(ChannelSet(kRGB), -3, {1, 1});
        applySelectiveColor(plane, out, make(false, {{r.range, {r.cyan, 0, 0, 0}}}), Region(plane.rect()), nullptr);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(get<float>(out, 2 + c)[0], r.out[std::size_t(c)], 1e-5f) << "range " << r.range << " channel " << c;
    }
}

template <class T> void allZeroIsExact(std::uint32_t set)
{
    const PixelPlane src = randomPlane<T>(set | bit(13), {70, 70}, 3);
    PixelPlane dst(ChannelSet(set | bit(13)), typeCode<T>(), src.size());
    // Left at its defaults, which means zero amounts in the ranges. The comparison has no
    // tolerance, so even a one-level loss from converting a sample and truncating it back would
    // fail, and channel 13 has to arrive as well.
    SelectiveColorParams p;
    for (bool relative : {true, false}) {
        p.relative = relative;
        applySelectiveColor(src, dst, p, Region(src.rect()), nullptr);
        for (int id : src.getChannels())
            EXPECT_EQ(get<T>(dst, id), get<T>(src, id)) << set << " " << id;
    }
}

TEST(SelectiveColor, AllZeroIsExact)
{
    for (std::uint32_t set : {kRGB, kCMYK}) {
        allZeroIsExact<std::uint8_t>(set);
        allZeroIsExact<std::uint16_t>(set);
        allZeroIsExact<float>(set);
    }
}

TEST(SelectiveColor, NanAmountsGiveSamplesInRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The reds keep one real amount among the NaNs, so a usable value is processed beside unusable
    // ones.
    const SelectiveColorParams p =
        make(true, {{Reds, {nan, 0.5f, nan, nan}}, {Neutrals, {nan, nan, nan, nan}}});
    for (std::uint32_t set : {kRGB, kCMYK}) {
        for (bool relative : {true, false}) {
            SelectiveColorParams q = p;
            q.relative = relative;
            const PixelPlane src = randomPlane<float>(set, {64, 64}, 9);
            PixelPlane dst(ChannelSet(set), -3, src.size());
            applySelectiveColor(src, dst, q, Region(src.rect()), nullptr);
            // The comparison is written so that a NaN sample fails it too.
            for (int id : dst.getChannels())
                for (float v : get<float>(dst, id))
                    ASSERT_TRUE(v >= 0.f && v <= 1.f) << v;
            // No assertion follows because an 8-bit sample is in range by its type. This pass only
            // runs the integer path with NaN amounts.
            const PixelPlane src8 = randomPlane<std::uint8_t>(set, {64, 64}, 9);
            PixelPlane dst8(ChannelSet(set), -1, src.size());
            applySelectiveColor(src8, dst8, q, Region(src8.rect()), nullptr);
        }
    }
    // Loading reads NaN amounts as 0.
    Orvik::SettingsMap store;
    Orvik::SettingsGroupRW root(&store, QString());
    Orvik::SettingsGroupRW(Orvik::SettingsGroupRW(root, QStringLiteral("SelectiveColor")),
                           QStringLiteral("Greens"))
        .setValue(QStringLiteral("Cyan"), QStringLiteral("nan"));
    Orvik::SettingsGroupRW(Orvik::SettingsGroupRW(root, QStringLiteral("SelectiveColor")),
                           QStringLiteral("Greens"))
        .setValue(QStringLiteral("Yellow"), QStringLiteral("0.25"));
    Adjustment_SelectiveColor a;
    a.Load(Orvik::SettingsGroupRO(&store, QString()));
    // Yellow reading 0.25 proves that the nested group was found, so the 0 for cyan comes from the
    // handling of NaN and not from a missing key.
    EXPECT_EQ(a.params.ranges[Greens][0], 0.f);
    EXPECT_EQ(a.params.ranges[Greens][2], 0.25f);
    EXPECT_TRUE(a.params.relative);
}

TEST(SelectiveColor, SettingsWithSixSignificantDigits)
{
    Adjustment_SelectiveColor a;
    // The amounts are chosen for their text form: one with more digits than are kept, a whole
    // number, one that needs an exponent and one that is exact in binary.
    a.params = make(false, {{Reds, {0.123456789f, -1, 1e-7f, 0.25f}}, {Blacks, {0, 0, 0, -0.5f}}});
    Orvik::SettingsMap store;
    Orvik::SettingsGroupRW root(&store, QString());
    a.Save(root);
    EXPECT_EQ(store.value(QStringLiteral("SelectiveColor/Reds/Cyan")).toString(), QStringLiteral("0.123457"));
    EXPECT_EQ(store.value(QStringLiteral("SelectiveColor/Reds/Magenta")).toString(), QStringLiteral("-1"));
    EXPECT_EQ(store.value(QStringLiteral("SelectiveColor/Reds/Yellow")).toString(), QStringLiteral("1e-07"));
    EXPECT_EQ(store.value(QStringLiteral("SelectiveColor/Realtive")).toBool(), false);
    Adjustment_SelectiveColor b;
    b.Load(Orvik::SettingsGroupRO(&store, QString()));
    EXPECT_EQ(b.params.ranges[Reds][0], 0.123457f);
    EXPECT_EQ(b.params.ranges[Blacks][3], -0.5f);
    // The first amount lost digits when it was written: 0.123456789 came back as 0.123457. Once a
    // is given that shorter value the two are equal, so the other amounts and the relative flag
    // made the trip unchanged.
    EXPECT_FALSE(b.IsEqual(a));
    a.params.ranges[Reds][0] = 0.123457f;
    EXPECT_TRUE(b.IsEqual(a));
}

TEST(SelectiveColor, PlanesAndWorkingFormat)
{
    Adjustment_SelectiveColor a;
    a.params = make(false, {{Reds, {1, 0, 0, 0}}});
    // A 64-bit float destination is not touched at all.
    const PixelPlane src = randomPlane<double>(kRGB, {8, 8}, 1);
    PixelPlane dst(ChannelSet(kRGB), -4, {8, 8});
    a.Apply(src, dst, whole(src, kRGB), nullptr, nullptr);
    EXPECT_EQ(get<double>(dst, 2), std::vector<double>(64, 0.0));
    // Lab: the destination becomes the source, nothing corrected.
    const PixelPlane lab = randomPlane<std::uint8_t>(kLab | bit(13), {8, 8}, 2);
    PixelPlane labDst(ChannelSet(kLab | bit(13)), -1, {8, 8});
    a.Apply(lab, labDst, whole(lab, kLab), nullptr, nullptr);
    for (int id : lab.getChannels())
        EXPECT_EQ(get<std::uint8_t>(labDst, id), get<std::uint8_t>(lab, id));

    struct Row {
        std::uint32_t in, out;
    };
    // Lab is replaced by RGB as the working model, while RGB and CMYK stay. Channel 13 is dropped
    // in each row, but channel 14 survives beside CMYK.
    for (const Row& r : {Row{kLab | bit(13), kRGB}, Row{kRGB | bit(13), kRGB},
                         Row{kCMYK | bit(13) | bit(14), kCMYK | bit(14)}}) {
        // GetWorkingFormat takes the set by reference and rewrites it, so the same variable
        // carries the request in and the answer out.
        ChannelSet set(r.in);
        int type = -1;
        ProfileRef profile;
        a.GetWorkingFormat(set, type, profile);
        EXPECT_EQ(std::uint32_t(set), r.out);
    }
}

} // namespace
