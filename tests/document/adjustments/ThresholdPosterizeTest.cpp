/*
 * Checks the threshold and posterize adjustments by running them over small pixel planes and
 * comparing the samples with hand-worked values or with a double-precision reference. A test fills
 * a plane through put or randomPlane, hands it to Apply with a region built from a channel set,
 * and reads channels back with get. Many calls use one plane as source and destination, so a copy
 * is taken first where the input is needed afterwards.
 */
#include "document/adjustments/AdjustmentFactory.h"
#include "document/adjustments/Adjustment_Posterize.h"
#include "document/adjustments/Adjustment_Threshold.h"

#include "KindReference.h"

#include <limits>

using namespace Orvik::Document;
using namespace KindReference;

namespace {

// Runs an adjustment in place over a single row and returns the row. The samples go into the
// lowest channel of the set and only that channel is read back, so the set picks the colour model
// under test.
template <class T> std::vector<T> onGrey(const Adjustment& a, const std::vector<T>& in, std::uint32_t set = bit(1))
{
    PixelPlane p(ChannelSet(set), typeOf<T>(), {int(in.size()), 1});
    put(p, lowestChannel(ChannelSet(set)), in);
    a.Apply(p, p, whole(p, set), nullptr, nullptr);
    return get<T>(p, lowestChannel(ChannelSet(set)));
}

// The setting is a percentage of full scale: 50 gives the level 127 for 8 bits, 32767 for 16 bits
// and 0.5 for floats. A sample turns white only when it is strictly above the level.
Adjustment_Threshold threshold(int t)
{
    Adjustment_Threshold a;
    a.threshold = t;
    return a;
}
Adjustment_Posterize posterize(int n)
{
    Adjustment_Posterize a;
    a.levels = n;
    return a;
}

// The banding rule in double precision: band floor(s / F * N - 0.001) of N, mapped to band / (N - 1).
double posterizeRef(double s, double F, int N)
{
    // The 0.001 pulls a value lying exactly on an edge into the lower band: 0.5 at N = 2 gives
    // 0.999, so band 0. Without the max, s = 0 would give -0.001 and floor to band -1.
    const double x = std::max(0.0, s / F * N - 0.001);
    // N = 1 would divide by zero. The min holds samples above full scale at white: 3.0 at N = 2
    // gives band 5, which would otherwise map to 5.
    return std::min(1.0, std::floor(x) / (N - 1)) * F;
}

} // namespace

TEST(Threshold, LevelsPerElementType)
{
    EXPECT_EQ(onGrey<std::uint8_t>(threshold(50), {0, 127, 128, 255}), (std::vector<std::uint8_t>{0, 0, 255, 255}));
    EXPECT_EQ(onGrey<std::uint16_t>(threshold(50), {32767, 32768}), (std::vector<std::uint16_t>{0, 65535}));
    EXPECT_EQ(onGrey<float>(threshold(50), {0.5f, 0.5001f, 2.f}), (std::vector<float>{0.f, 1.f, 1.f}));
    // At 0 % the level is 0 and just the value 0 stays black; at 100 % the level is full scale,
    // which no 8-bit sample can exceed, so 255 turns black as well.
    EXPECT_EQ(onGrey<std::uint8_t>(threshold(0), {0, 1, 255}), (std::vector<std::uint8_t>{0, 255, 255}));
    EXPECT_EQ(onGrey<std::uint8_t>(threshold(100), {0, 254, 255}), (std::vector<std::uint8_t>{0, 0, 0}));
    // Out-of-range thresholds keep their meaning.
    for (int t : {std::numeric_limits<int>::max(), 1000})
        EXPECT_EQ(onGrey<std::uint16_t>(threshold(t), {65535}), (std::vector<std::uint16_t>{0}));
    for (int t : {std::numeric_limits<int>::min(), -5})
        EXPECT_EQ(onGrey<std::uint8_t>(threshold(t), {0}), (std::vector<std::uint8_t>{255}));
}

TEST(Threshold, RgbLuminanceAgainstReference)
{
    const auto check = [](auto zero, unsigned seed) {
        using T = decltype(zero);
        PixelPlane p = randomPlane<T>(kRGB | bit(13), seed);
        const PixelPlane src = p;
        threshold(37).Apply(p, p, whole(p, kRGB), nullptr, nullptr);
        const auto r = get<T>(src, 2), g = get<T>(src, 3), b = get<T>(src, 4);
        // Integer levels are cut to a whole number: 37 % of 255 is 94.35, so the level is 94. A
        // sample size of 4 bytes stands for float in this check.
        const double level = sizeof(T) == 4 ? 0.37 : std::floor(37 * fullScale<T>() / 100);
        for (int id : {2, 3, 4}) {
            const auto out = get<T>(p, id);
            for (std::size_t i = 0; i < out.size(); ++i) {
                double Y = (299.0 * double(r[i]) + 587.0 * double(g[i]) + 114.0 * double(b[i])) / 1000;
                // Integer luminance is floored before the comparison too: with level 94, a sum of
                // 94.9 becomes 94 and stays black, while unfloored it would count as above.
                if (sizeof(T) != 4)
                    Y = std::floor(Y);
                else if (std::fabs(Y - level) < 1e-6)
                    continue; // single-precision sum on the level itself
                ASSERT_EQ(double(out[i]), Y > level ? fullScale<T>() : 0.0) << i;
            }
        }
        EXPECT_EQ(get<T>(p, 13), get<T>(src, 13));
    };
    check(std::uint8_t(), 1);
    check(std::uint16_t(), 2);
    check(float(), 3);

    PixelPlane p(ChannelSet(kRGB), -1, {2, 1});
    put<std::uint8_t>(p, 2, {255, 0});
    put<std::uint8_t>(p, 3, {0, 255});
    put<std::uint8_t>(p, 4, {0, 0});
    threshold(50).Apply(p, p, whole(p, kRGB), nullptr, nullptr);
    for (int id : {2, 3, 4})
        EXPECT_EQ(get<std::uint8_t>(p, id), (std::vector<std::uint8_t>{0, 255}));
}

TEST(Threshold, LabGreyAlphaAndLoneChannels)
{
    PixelPlane lab(ChannelSet(kLab), -1, {2, 1});
    put<std::uint8_t>(lab, 9, {100, 200});
    put<std::uint8_t>(lab, 10, {0, 255});
    put<std::uint8_t>(lab, 11, {30, 250});
    // The region names channel 9 alone, yet a and b are rewritten as well; without that, the black
    // and white pixels would keep a tint.
    threshold(50).Apply(lab, lab, whole(lab, bit(9)), nullptr, nullptr);
    EXPECT_EQ(get<std::uint8_t>(lab, 9), (std::vector<std::uint8_t>{0, 255}));
    EXPECT_EQ(get<std::uint8_t>(lab, 10), (std::vector<std::uint8_t>{127, 127}));
    EXPECT_EQ(get<std::uint8_t>(lab, 11), (std::vector<std::uint8_t>{127, 127}));

    // Gray and Alpha on distinct planes: Gray thresholded, Alpha copied.
    PixelPlane s(ChannelSet(bit(1) | bit(13) | bit(14)), -1, {3, 1});
    put<std::uint8_t>(s, 1, {10, 200, 128});
    put<std::uint8_t>(s, 13, {1, 2, 3});
    put<std::uint8_t>(s, 14, {100, 200, 50});
    PixelPlane d(ChannelSet(bit(1) | bit(13) | bit(14)), -1, {3, 1});
    // The destination is a second plane, so Alpha can only arrive by being copied, and s keeps its
    // input for the calls below.
    threshold(50).Apply(s, d, whole(s, bit(1) | bit(13)), nullptr, nullptr);
    EXPECT_EQ(get<std::uint8_t>(d, 1), (std::vector<std::uint8_t>{0, 255, 255}));
    EXPECT_EQ(get<std::uint8_t>(d, 13), (std::vector<std::uint8_t>{1, 2, 3}));
    // A lone Mask is thresholded by itself.
    threshold(50).Apply(s, s, whole(s, bit(14)), nullptr, nullptr);
    EXPECT_EQ(get<std::uint8_t>(s, 14), (std::vector<std::uint8_t>{0, 255, 0}));
    EXPECT_EQ(get<std::uint8_t>(s, 1), (std::vector<std::uint8_t>{10, 200, 128}));
    // A lone channel the planes lack computes nothing.
    threshold(50).Apply(s, s, whole(s, bit(15)), nullptr, nullptr);
    EXPECT_EQ(get<std::uint8_t>(s, 1), (std::vector<std::uint8_t>{10, 200, 128}));

    // CMYK runs as RGB (with Alpha); a lone channel keeps its format.
    ChannelSet set(kCMYK | bit(13));
    int type = -1;
    ProfileRef profile;
    threshold(50).GetWorkingFormat(set, type, profile);
    EXPECT_EQ(std::uint32_t(set), kRGB | bit(13));
    set = ChannelSet(bit(14));
    threshold(50).GetWorkingFormat(set, type, profile);
    EXPECT_EQ(std::uint32_t(set), bit(14));
}

TEST(Threshold, LabNeutralInEveryForm)
{
    // a and b become 127, 32767 or 0.5 whatever they were.
    const auto neutral = [](auto full) {
        using T = decltype(full);
        PixelPlane lab(ChannelSet(kLab), typeOf<T>(), {2, 1});
        put<T>(lab, 9, {T(0), full});
        // The two pixels hold opposite extremes in a and b, so an equal result in all four samples
        // cannot be an untouched input.
        put<T>(lab, 10, {T(0), full});
        put<T>(lab, 11, {full, T(0)});
        threshold(50).Apply(lab, lab, whole(lab, bit(9)), nullptr, nullptr);
        EXPECT_EQ(get<T>(lab, 9), (std::vector<T>{T(0), full}));
        const std::vector<T> a = get<T>(lab, 10), b = get<T>(lab, 11);
        EXPECT_TRUE(a[1] == a[0] && b[0] == a[0] && b[1] == a[0]);
        return double(a[0]);
    };
    EXPECT_EQ(neutral(std::uint8_t(255)), 127.0);
    EXPECT_EQ(neutral(std::uint16_t(65535)), 32767.0);
    EXPECT_EQ(neutral(1.0f), 0.5);
}

TEST(Threshold, ValueOnTheLevelGivesBlackInEveryForm)
{
    // Grey RGB pixels have Y equal to their value; at 50 % the level is floor(F / 2), or 0.5 for floats.
    const auto grey = [](auto v) {
        using T = decltype(v);
        PixelPlane p(ChannelSet(kRGB), typeOf<T>(), {1, 1});
        for (int id : {2, 3, 4})
            put<T>(p, id, {v});
        threshold(50).Apply(p, p, whole(p, kRGB), nullptr, nullptr);
        return double(get<T>(p, 2)[0]);
    };
    EXPECT_EQ(grey(std::uint8_t(127)), 0.0);
    EXPECT_EQ(grey(std::uint8_t(128)), 255.0);
    EXPECT_EQ(grey(std::uint16_t(32767)), 0.0);
    EXPECT_EQ(grey(std::uint16_t(32768)), 65535.0);
    EXPECT_EQ(grey(0.5f), 0.0);
    EXPECT_EQ(grey(0.5001f), 1.0);
    EXPECT_EQ(onGrey<std::uint8_t>(threshold(50), {127, 128}, kLab), (std::vector<std::uint8_t>{0, 255}));
    EXPECT_EQ(onGrey<float>(threshold(50), {0.5f, 0.5001f}, kLab), (std::vector<float>{0.f, 1.f}));
}

TEST(Threshold, NanSamplesCountAsZero)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(onGrey<float>(threshold(50), {nan, 0.9f}), (std::vector<float>{0.f, 1.f}));
    // The level is -0.1 here, so a NaN taken as 0 turns white. A plain comparison with NaN is
    // false and would give black, which the check at 50 % alone could not tell apart.
    EXPECT_EQ(onGrey<float>(threshold(-10), {nan}), (std::vector<float>{1.f}));
}

TEST(Threshold, SettingsAndIdentity)
{
    SettingsMap store;
    SettingsGroupRW root(&store, QStringLiteral("L"));
    Adjustment_Threshold a;
    a.threshold = 73;
    a.Save(root);
    EXPECT_EQ(store.value(QStringLiteral("L/Threshold/Threshold")).toInt(), 73);
    Adjustment_Threshold b;
    b.Load(root);
    EXPECT_TRUE(a.IsEqual(b));
    // b still holds 73 from the first Load, so reading 50 from a group without entries shows that
    // the default replaces the old value.
    b.Load(SettingsGroupRO(&store, QStringLiteral("empty")));
    EXPECT_EQ(b.threshold, 50);
    EXPECT_EQ(createAdjustmentByNativeCode(7)->GetType(), Adjustment::TypeThreshold);
    EXPECT_TRUE(a.IsSupported(1));
}

TEST(Posterize, BandTables)
{
    // A new band starts where s / 255 * N passes a whole number by 0.001: at N = 3, 85 gives 0.999
    // and stays in band 0, and 86 gives 1.011 and starts band 1. Outputs are band / (N - 1) of
    // 255, rounded, so band 1 of 3 is 127.5 and becomes 128.
    struct Row {
        int N;
        std::vector<int> upper; // last input of each band
        std::vector<int> out;
    };
    const Row rows[] = {{2, {127, 255}, {0, 255}},
                        {3, {85, 170, 255}, {0, 128, 255}},
                        {4, {63, 127, 191, 255}, {0, 85, 170, 255}},
                        {5, {51, 102, 153, 204, 255}, {0, 64, 128, 191, 255}}};
    std::vector<std::uint8_t> in(256);
    for (int i = 0; i < 256; ++i)
        in[i] = std::uint8_t(i);
    for (const Row& r : rows) {
        const auto out = onGrey<std::uint8_t>(posterize(r.N), in);
        int s = 0;
        for (std::size_t b = 0; b < r.upper.size(); ++b)
            for (; s <= r.upper[b]; ++s)
                ASSERT_EQ(out[s], r.out[b]) << "N " << r.N << " s " << s;
    }
    // 16-bit N = 4: edges 16401, 32784, 49168.
    EXPECT_EQ(onGrey<std::uint16_t>(posterize(4), {16400, 16401, 32783, 32784, 49167, 49168}),
              (std::vector<std::uint16_t>{0, 21845, 21845, 43690, 43690, 65535}));
    // N = 255: 1 .. 127 move one down, the upper half stays.
    const auto out = onGrey<std::uint8_t>(posterize(255), in);
    // The 0.001 puts s into band s - 1, which maps to (s - 1) * 255 / 254. For 127 that is 126.496
    // and rounds to 126; for 128 it is 127.5 and rounds back up to 128.
    for (int s = 0; s < 256; ++s)
        ASSERT_EQ(out[s], s == 0 ? 0 : s <= 127 ? s - 1 : s) << s;
    EXPECT_EQ(onGrey<float>(posterize(2), {0.5f, 0.5006f, 3.f}), (std::vector<float>{0.f, 1.f, 1.f}));
}

TEST(Posterize, LevelsOutsideTheRangeAreClamped)
{
    std::vector<std::uint8_t> in{0, 100, 128, 255};
    const auto two = onGrey<std::uint8_t>(posterize(2), in);
    for (int n : {0, 1, -3})
        EXPECT_EQ(onGrey<std::uint8_t>(posterize(n), in), two) << n;
    EXPECT_EQ(onGrey<std::uint8_t>(posterize(1000), in), onGrey<std::uint8_t>(posterize(255), in));
    const auto f = onGrey<float>(posterize(1), {0.2f, 0.7f});
    EXPECT_EQ(f, (std::vector<float>{0.f, 1.f}));
    SettingsMap store;
    // Stored settings come back limited to 2 to 255; read starts at 0, so neither result can be a
    // leftover.
    for (int n : {0, 1000}) {
        SettingsGroupRW g(&store, QStringLiteral("P"));
        Adjustment_Posterize::writeParams(n, g);
        int read = 0;
        Adjustment_Posterize::readParams(read, g);
        EXPECT_EQ(read, n < 2 ? 2 : 255);
    }
}

TEST(Posterize, ModelsAgainstReference)
{
    const auto check = [](auto zero, std::uint32_t set, int N, unsigned seed) {
        using T = decltype(zero);
        PixelPlane p = randomPlane<T>(set | bit(13), seed);
        const PixelPlane src = p;
        // The region names Alpha as well, so the last check shows that Alpha is skipped by rule
        // and not because it lay outside the region.
        posterize(N).Apply(p, p, whole(p, set | bit(13)), nullptr, nullptr);
        for (int id : ChannelSet(set)) {
            const auto in = get<T>(src, id), out = get<T>(p, id);
            for (std::size_t i = 0; i < in.size(); ++i) {
                const double x = double(in[i]) / fullScale<T>() * N;
                // Such a sample may fall into either band. For 16 bits and N = 7, 9371 gives
                // 0.999946 after the shift, within 1e-4 of 1, and is skipped; 8-bit edges at N = 3
                // lie 0.001 away and are still checked.
                if (std::fabs(x - 0.001 - std::round(x - 0.001)) < 1e-4)
                    continue; // on a band edge within single precision
                ASSERT_TRUE(matches(out[i], posterizeRef(double(in[i]), fullScale<T>(), N), 1e-3, 1e-6))
                    << id << " " << i;
            }
        }
        EXPECT_EQ(get<T>(p, 13), get<T>(src, 13)); // Alpha is never posterized
    };
    for (std::uint32_t set : {bit(1), kRGB, kCMYK, kLab}) {
        check(std::uint8_t(), set, 3, 11);
        check(std::uint16_t(), set, 7, 12);
        check(float(), set, 5, 13);
    }
    // Lab a of 128 becomes 255 at N = 2.
    PixelPlane lab(ChannelSet(kLab), -1, {1, 1});
    put<std::uint8_t>(lab, 10, {128});
    posterize(2).Apply(lab, lab, whole(lab, kLab), nullptr, nullptr);
    EXPECT_EQ(get<std::uint8_t>(lab, 10)[0], 255);
}

TEST(Posterize, PartialSetsPassAndPlanesMayBeOne)
{
    PixelPlane s = randomPlane<std::uint8_t>(kRGB | bit(13), 5);
    // Part of RGB, or only Alpha: colours pass unchanged into a separate plane.
    for (std::uint32_t set : {bit(2) | bit(3), bit(13)}) {
        PixelPlane d(ChannelSet(kRGB | bit(13)), -1, s.size());
        posterize(2).Apply(s, d, whole(s, set), nullptr, nullptr);
        for (int id : ChannelSet(set & kColorGroupMask))
            EXPECT_EQ(get<std::uint8_t>(d, id), get<std::uint8_t>(s, id));
        EXPECT_EQ(get<std::uint8_t>(d, 4), std::vector<std::uint8_t>(s.width() * s.height(), 0));
        // Alpha stays 0 even when the region names it: posterize does not copy it to a separate
        // destination, unlike threshold.
        EXPECT_EQ(get<std::uint8_t>(d, 13), std::vector<std::uint8_t>(s.width() * s.height(), 0));
    }
    PixelPlane indexed = randomPlane<std::uint8_t>(bit(12), 6);
    const auto before = get<std::uint8_t>(indexed, 12);
    posterize(2).Apply(indexed, indexed, whole(indexed, bit(12)), nullptr, nullptr);
    EXPECT_EQ(get<std::uint8_t>(indexed, 12), before);
    // In place equals a separate destination.
    PixelPlane d(ChannelSet(kRGB | bit(13)), -1, s.size());
    // The separate destination has to be filled first, because the in-place run overwrites the s
    // that both start from.
    posterize(3).Apply(s, d, whole(s, kRGB), nullptr, nullptr);
    posterize(3).Apply(s, s, whole(s, kRGB), nullptr, nullptr);
    for (int id : {2, 3, 4})
        EXPECT_EQ(get<std::uint8_t>(d, id), get<std::uint8_t>(s, id));
}

// Only the colour region is banded: where only the alpha is to be redone, a
// separate destination keeps what it held.
TEST(Posterize, OnlyTheColourRegionIsBanded)
{
    const PixelPlane s = randomPlane<std::uint8_t>(kRGB | bit(13), 7, {16, 16});
    PixelPlane d(ChannelSet(kRGB | bit(13)), -1, s.size());
    ChannelRegion region;
    // The two rectangles differ in width: colours cover columns 0 to 7 and Alpha all 16. Banding
    // the bounds of the whole region would also change columns 8 to 15.
    region.add(ChannelSet(kRGB), IRect{0, 0, 8, 16});
    region.add(ChannelSet(bit(13)), IRect{0, 0, 16, 16});
    posterize(2).Apply(s, d, region, nullptr, nullptr);
    for (int id : {2, 3, 4}) {
        const auto in = get<std::uint8_t>(s, id), out = get<std::uint8_t>(d, id);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const std::size_t i = std::size_t(y * 16 + x);
                if (x < 8)
                    ASSERT_TRUE(matches(out[i], posterizeRef(double(in[i]), 255, 2))) << id << " " << x << "," << y;
                else
                    ASSERT_EQ(out[i], 0) << id << " " << x << "," << y;
            }
    }
}

TEST(Posterize, NanSamplesCountAsZero)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Infinities end at the outer bands, 1 for positive and 0 for negative. Turning a non-finite
    // float into an integer is undefined in C++, so a band index cannot be taken from these
    // samples directly.
    EXPECT_EQ(onGrey<float>(posterize(4), {nan, inf, -inf}), (std::vector<float>{0.f, 1.f, 0.f}));
}
