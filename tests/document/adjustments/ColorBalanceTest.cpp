/*
 * Checks colour balance against a reference written in plain double arithmetic. The helpers curve
 * (for RGB and, through complements, CMYK) and labShift (for a and b) compute the expected sample,
 * and againstReference compares them with applyColorBalance over random planes of three element
 * types. A table of single pixels pins exact byte values as well, so the reference is not the only
 * witness. The last tests go through Adjustment_ColorBalance itself, for channels outside the
 * colour model, grey planes, settings and equality.
 */
#include "document/adjustments/Adjustment_ColorBalance.h"

#include "KernelReference.h"
#include "app/SettingsMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

using namespace Orvik::Document;
using namespace KernelReference;

namespace {

double smooth(double d)
{
    // Rises from 0 to 1 and is flat at both ends, so fades made with it have no kink. Also
    // smooth(d) + smooth(1 - d) = 1, which labShift relies on to keep its weights in balance.
    return 3 * d * d - 2 * d * d * d;
}
double shape(double p, double t)
{
    // Weight of a shift at position t, 0 at both ends so that black and white stay put. A positive
    // shift peaks at t = 0.25, a negative one at 0.5: at t = 0.5 they give about 0.89 and 1.
    if (p >= 0)
        return t <= 0.25 ? 1 - (1 - 4 * t) * (1 - 4 * t) : 1 - std::pow((t - 0.25) / 0.75, 2);
    return 1 - std::pow(2 * std::fabs(t - 0.5), 2);
}

// Channel c's curve on x in [0, 1].
double curve(const ColorBalanceParams& p, int c, double x)
{
    double S[3], M[3], H[3];
    for (int k = 0; k < 3; ++k) {
        S[k] = p.shadows[k] / 100.0;
        M[k] = p.midtones[k] / 100.0;
        H[k] = p.highlights[k] / 100.0;
    }
    double low, high, r;
    if (!p.preserveLuminosity) {
        // A negative shadow shift raises the black point by up to 0.4, and a positive highlight
        // shift lowers the white point to as little as 0.6. With shadows at -100, byte 102 is
        // exactly 0.4 and becomes 0.
        low = S[c] < 0 ? -0.4 * S[c] : 0;
        high = H[c] >= 0 ? 1 - 0.4 * H[c] : 1;
    } else {
        // Shifts count only relative to the other channels, so equal shadows leave low at 0 and
        // equal highlights leave high at 1.
        low = 0.4 * (std::max({S[0], S[1], S[2]}) - S[c]);
        high = 1 - 0.4 * (H[c] - std::min({H[0], H[1], H[2]}));
    }
    // With luminosity preserved the ends can cross: shadows -100, 100, -3 and highlights 100,
    // -100, 51 give the first channel low 0.8 and high 0.2. Taking the smaller as lo, the two
    // returns below catch every x, and the division is reached only when high is above lo.
    const double lo = std::min(low, high);
    if (x <= lo)
        return 0;
    if (x >= high)
        return 1;
    const double t = (x - lo) / (high - lo);
    if (!p.preserveLuminosity) {
        const double C = 2 * M[c] + S[c] + H[c];
        // g is the distance from the peak, scaled to reach 1 at t = 0 and t = 1, where the cosine
        // is 0. The peak lies at 0.1 for a positive sum and at 0.6 for a negative one.
        const double g =
            C >= 0 ? (t <= 0.1 ? 1 - t / 0.1 : (t - 0.1) / 0.9) : (t <= 0.6 ? 1 - t / 0.6 : (t - 0.6) / 0.4);
        r = t + 0.125 * C * std::cos(M_PI / 2 * g);
    } else {
        // Measured from the middle of the largest and smallest shift: midtones 50, 0, 0 give 0.5
        // for the first channel and -0.5 for the others, hence 142 and 112 from 128 in the table
        // below.
        const double mid = 2 * M[c] - (std::max({M[0], M[1], M[2]}) + std::min({M[0], M[1], M[2]}));
        r = t + 0.125 * mid * shape(mid, t);
    }
    return std::max(0.0, std::min(1.0, r));
}

// a or b (ab 0 or 1) at lightness l, both in [0, 1].
double labShift(const ColorBalanceParams& p, int ab, double l, double A)
{
    // Entry 0 is never read here, which is why a shift in the first slider leaves a Lab pixel
    // unchanged.
    const double S = p.shadows[ab + 1] / 100.0, M = p.midtones[ab + 1] / 100.0,
                 H = p.highlights[ab + 1] / 100.0;
    // The three weights depend on lightness and add up to 1: midtones rule from 0.4 to 0.6,
    // shadows up to 0.25 and highlights from 0.75, with smooth fades between. At l = 0.3 midtones
    // get about 0.26 and shadows 0.74.
    const double wm = l <= 0.25 || l >= 0.75 ? 0
                      : l > 0.6              ? smooth((0.75 - l) / 0.15)
                      : l < 0.4              ? smooth((l - 0.25) / 0.15)
                                             : 1;
    const double ws = l >= 0.4 ? 0 : l > 0.25 ? smooth((0.4 - l) / 0.15) : 1;
    const double wh = l <= 0.6 ? 0 : l < 0.75 ? smooth((l - 0.6) / 0.15) : 1;
    const double r = A + 0.25 * (M * shape(M, A) * wm + S * shape(S, A) * ws + H * shape(H, A) * wh);
    return std::max(0.0, std::min(1.0, r));
}

ColorBalanceParams make(std::array<int, 3> s, std::array<int, 3> m, std::array<int, 3> h, bool preserve)
{
    ColorBalanceParams p;
    std::copy(s.begin(), s.end(), p.shadows);
    std::copy(m.begin(), m.end(), p.midtones);
    std::copy(h.begin(), h.end(), p.highlights);
    p.preserveLuminosity = preserve;
    return p;
}

std::array<int, 3> pixel(std::uint32_t set, const ColorBalanceParams& p, std::array<int, 3> in)
{
    PixelPlane plane(ChannelSet(set), -1, {1, 1});
    // The three values go to consecutive ids from the lowest in the set, so for CMYK black is not
    // filled here.
    const int first = lowestChannel(ChannelSet(set));
    for (int i = 0; i < 3; ++i)
        put(plane, first + i, std::vector<std::uint8_t>{std::uint8_t(in[std::size_t(i)])});
    applyColorBalance(plane, plane, p, Region(plane.rect()), nullptr);
    return {get<std::uint8_t>(plane, first)[0], get<std::uint8_t>(plane, first + 1)[0],
            get<std::uint8_t>(plane, first + 2)[0]};
}

TEST(ColorBalance, EightBitValues)
{
    using P = std::array<int, 3>;
    struct Row {
        std::uint32_t set;
        ColorBalanceParams p;
        P in, out;
    };
    // For the first row x is 128 / 255, the sum C is 1 and g is about 0.447, so r is about 0.502 +
    // 0.125 * 0.764 = 0.597, which is byte 152.
    const Row rows[] = {
        {kRGB, make({0, 0, 0}, {50, 0, 0}, {0, 0, 0}, false), {128, 128, 128}, {152, 128, 128}},
        {kRGB, make({0, 0, 0}, {50, 0, 0}, {0, 0, 0}, true), {128, 128, 128}, {142, 112, 112}},
        {kRGB, make({-100, 0, 0}, {0, 0, 0}, {0, 0, 0}, false), {128, 128, 128}, {30, 128, 128}},
        {kRGB, make({-100, 0, 0}, {0, 0, 0}, {0, 0, 0}, false), {102, 0, 255}, {0, 0, 255}},
        {kRGB, make({0, 0, 0}, {0, 0, 0}, {100, 0, 0}, false), {128, 128, 128}, {222, 128, 128}},
        {kRGB, make({0, 0, 0}, {0, 0, 0}, {100, 0, 0}, false), {153, 7, 7}, {255, 7, 7}},
        // Equal shifts of one range cancel out when preserved.
        {kRGB, make({-50, -50, -50}, {30, 30, 30}, {20, 20, 20}, true), {200, 90, 30}, {200, 90, 30}},
        // Lab: L, a, b.
        {kLab, make({0, 0, 0}, {0, 100, 0}, {0, 0, 0}, false), {128, 128, 128}, {128, 185, 128}},
        {kLab, make({0, 0, 0}, {0, 100, 0}, {0, 0, 0}, false), {40, 128, 128}, {40, 128, 128}},
        {kLab, make({0, 100, 0}, {0, 0, 0}, {0, 0, 0}, false), {40, 128, 128}, {40, 185, 128}},
        {kLab, make({0, 0, 0}, {0, 0, 0}, {0, 0, -100}, true), {230, 128, 128}, {230, 128, 64}},
        {kLab, make({100, 0, 0}, {-70, 0, 0}, {40, 0, 0}, false), {99, 17, 240}, {99, 17, 240}},
        // CMYK: inks as the complements of red, green, blue.
        {kCMYK, make({0, 0, 0}, {50, 0, 0}, {0, 0, 0}, false), {127, 127, 127}, {103, 127, 127}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(pixel(r.set, r.p, r.in), r.out)
            << r.set << " " << r.in[0] << " " << r.in[1] << " " << r.in[2];
}

template <class T> void againstReference(std::uint32_t set, const ColorBalanceParams& p)
{
    // Channel 13 lies outside the three colour models and has to reach the destination unchanged.
    const PixelPlane src = randomPlane<T>(set | bit(13), {90, 70}, 5);
    PixelPlane dst(ChannelSet(set | bit(13)), typeCode<T>(), src.size());
    applyColorBalance(src, dst, p, Region(src.rect()), nullptr);
    const double F = fullScale<T>();
    const int first = lowestChannel(ChannelSet(set));
    std::vector<std::vector<T>> in, out;
    for (int id : ChannelSet(set)) {
        in.push_back(get<T>(src, id));
        out.push_back(get<T>(dst, id));
    }
    EXPECT_EQ(get<T>(dst, 13), get<T>(src, 13));
    for (std::size_t k = 0; k < in[0].size(); ++k) {
        for (int c = 0; c < 3; ++c) {
            const double v = double(in[std::size_t(c)][k]);
            double ref;
            if (set == kLab) {
                // The weights for a and b come from the source lightness in[0], and L itself
                // passes through unchanged.
                ref = c == 0 ? v : F * labShift(p, c - 1, double(in[0][k]) / F, v / F);
            } else if (set == kCMYK) {
                // Inks run through the RGB curve as complements: 127 becomes 128, maps to 152 and
                // returns as 103.
                ref = F - F * curve(p, c, (F - v) / F);
            } else {
                ref = F * curve(p, c, v / F);
            }
            ASSERT_TRUE(matches(out[std::size_t(c)][k], ref, true))
                << "set " << set << " first " << first << " channel " << c << " value " << v;
        }
        // Black ink is not part of the balance and must be copied as it is.
        if (set == kCMYK)
            ASSERT_EQ(out[3][k], in[3][k]);
    }
}

TEST(ColorBalance, RandomPixelsAgainstReference)
{
    // Besides neutral and mixed settings, the last two cases use sliders at their extremes, where
    // the ends of the curve can cross.
    const ColorBalanceParams cases[] = {
        ColorBalanceParams(),
        make({0, 0, 0}, {0, 0, 0}, {0, 0, 0}, true),
        make({-40, 20, 70}, {35, -60, 10}, {15, -25, 90}, false),
        make({-40, 20, 70}, {35, -60, 10}, {15, -25, 90}, true),
        make({-100, 100, -3}, {-100, 100, 0}, {100, -100, 51}, false),
        make({-100, 100, -3}, {-100, 100, 0}, {100, -100, 51}, true),
    };
    for (const ColorBalanceParams& p : cases) {
        for (std::uint32_t set : {kRGB, kCMYK, kLab}) {
            againstReference<std::uint8_t>(set, p);
            againstReference<std::uint16_t>(set, p);
            againstReference<float>(set, p);
        }
    }
}

TEST(ColorBalance, OtherChannelsAndPlanes)
{
    const std::uint32_t set = kRGB | bit(13) | bit(20);
    const PixelPlane src = randomPlane<std::uint8_t>(set, {80, 80}, 1);
    Adjustment_ColorBalance a;
    a.params = make({10, 0, 0}, {0, 30, 0}, {0, 0, -20}, false);
    // Different planes: the other channels arrive over the region.
    PixelPlane dst(ChannelSet(set), -1, src.size());
    a.Apply(src, dst, whole(src, set), nullptr, nullptr);
    EXPECT_EQ(get<std::uint8_t>(dst, 13), get<std::uint8_t>(src, 13));
    EXPECT_EQ(get<std::uint8_t>(dst, 20), get<std::uint8_t>(src, 20));
    // In place they stay as they are.
    PixelPlane same(src);
    a.Apply(same, same, whole(same, set), nullptr, nullptr);
    EXPECT_EQ(get<std::uint8_t>(same, 13), get<std::uint8_t>(src, 13));
    // Working in place must give the same colours as writing to another plane.
    EXPECT_EQ(get<std::uint8_t>(same, 2), get<std::uint8_t>(dst, 2));
    // A grey plane is left alone.
    EXPECT_FALSE(a.IsSupported(1));
    const PixelPlane grey = randomPlane<std::uint8_t>(bit(1), {8, 8}, 2);
    PixelPlane greyDst(ChannelSet(bit(1)), -1, grey.size());
    a.Apply(grey, greyDst, whole(grey, bit(1)), nullptr, nullptr);
    // Nothing is written for grey, not even a copy of the source: the destination keeps the 64
    // zeros it was created with.
    EXPECT_EQ(get<std::uint8_t>(greyDst, 1), std::vector<std::uint8_t>(64, 0));
}

TEST(ColorBalance, SettingsAndEquality)
{
    Orvik::SettingsMap empty;
    Adjustment_ColorBalance a;
    a.params = make({1, 2, 3}, {4, 5, 6}, {7, 8, 9}, true);
    Orvik::SettingsMap store;
    Orvik::SettingsGroupRW root(&store, QString());
    a.Save(root);
    // The keys are checked as literal text, because a renamed key would leave settings that are
    // already stored unread.
    EXPECT_EQ(store.value(QStringLiteral("ColorBalance/Midtones_Magenta_Green")).toInt(), 5);
    EXPECT_EQ(store.value(QStringLiteral("ColorBalance/Preserve_Luminocity")).toBool(), true);
    Adjustment_ColorBalance b;
    b.Load(Orvik::SettingsGroupRO(&store, QString()));
    EXPECT_TRUE(b.IsEqual(a));
    // b still holds the values of a, so absent keys have to overwrite it and not leave the old
    // numbers in place.
    b.Load(Orvik::SettingsGroupRO(&empty, QString()));
    EXPECT_TRUE(b.IsEqual(Adjustment_ColorBalance())) << "an empty group gives zeros";
    // Changed first because b already equals the defaults, and Reset would otherwise have nothing
    // to undo.
    b.params.preserveLuminosity = true;
    b.Reset();
    EXPECT_TRUE(b.IsEqual(Adjustment_ColorBalance()));
}

} // namespace
