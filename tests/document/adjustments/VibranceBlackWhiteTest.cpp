/*
 * Tests the vibrance-saturation and black-and-white adjustments against their rules rewritten in
 * double precision. vibranceRef and mixerRef turn one RGB pixel into its expected result, and
 * random planes put through Apply are compared with them pixel by pixel; fixed pixels cover chosen
 * hues, greys, NaN and out-of-range values. Vibrance works on float RGB only, while black and
 * white runs on 8-bit, 16-bit and float samples. Apply mostly runs in place, so a copy of the
 * input is kept for the reference.
 */
#include "document/adjustments/AdjustmentFactory.h"
#include "document/adjustments/Adjustment_BlackAndWhite.h"
#include "document/adjustments/Adjustment_VibranceSaturation.h"

#include "KindReference.h"

#include <limits>

using namespace Orvik::Document;
using namespace KindReference;

namespace {

// The vibrance-saturation rule in double precision.
double hueCurve(double x, double b, double c)
{
    // x is the hue as a fraction of the circle. The curve starts at b for red, drops to 0 at
    // 0.165, climbs to c at 0.3, stays there to 0.5, rises to 1 at 0.67 and returns to b at 0.85.
    // The pieces meet at their ends, so no hue causes a jump.
    if (x >= 0 && x < 0.165)
        return b * (1 - (x / 0.165) * (x / 0.165));
    if (x >= 0.165 && x < 0.3)
        return c * (x - 0.165) / 0.135;
    if (x >= 0.3 && x < 0.5)
        return c;
    if (x >= 0.5 && x < 0.67) {
        const double t = (x - 0.5) / 0.17;
        return (1 - t) * c + t;
    }
    if (x >= 0.67 && x < 0.85) {
        const double t = (x - 0.67) / 0.18, u = 3 * t * t - 2 * t * t * t;
        return u * b + 1 - u;
    }
    return b;
}

// Takes vib and sat as fractions from -1 to 1 and overwrites R, G and B. Vibrance first turns the
// saturation s into s1, then sat turns s1 into s2, and the pixel is rebuilt from its hue, s2 and
// the unchanged maximum v.
void vibranceRef(double vib, double sat, double& R, double& G, double& B)
{
    const double v = std::max({R, G, B}), mn = std::min({R, G, B}), d = v - mn;
    double h = 0;
    // Hue counts in sixths of the circle: red 0, yellow 1, blue 4. The added 6 keeps reds that
    // lean to blue positive instead of below 0.
    if (d != 0)
        h = v == R ? (G - B) / d + (G < B ? 6 : 0) : v == G ? (B - R) / d + 2 : (R - G) / d + 4;
    const double s = v == 0 ? 0 : 1 - mn / v;
    double s1;
    if (vib < 0) {
        const double k = std::sqrt(-vib), F = std::sqrt(s * (1 - s) * (1 - s));
        s1 = 0.5 * k * ((s + s * F) * (1 - k) + (3 * s * s - 2 * s * s * s) * k) + s * (1 - k);
    } else {
        const double k = 1 - std::sqrt(std::fabs(1 - vib));
        // l is the distance from yellow round the circle: 0 at yellow, 1 at blue. The term with 7
        // measures the other way round, so hue 5 is 2 steps away and not 4. It blends exponent 1.5
        // into 2.5, giving blues the stronger boost.
        const double l = std::min(std::fabs(h - 7), std::fabs(h - 1)) / 3;
        s1 = k * ((1 - std::pow(1 - s, 1.5)) * (1 - l) + (1 - std::pow(1 - s, 2.5)) * l) + (1 - k) * s;
    }
    const double x = h / 6, sq = sat * sat;
    double s2;
    if (sat >= 0) {
        // w mixes two ways of raising s1, depending on the hue. At sat = 0 both are s1 itself, so
        // w has no effect and vibrance alone decides the result.
        const double w = hueCurve(x, 0.4 - 0.09 * sq, 0.12 - 0.04 * sq);
        const double o = std::pow(s1 * (1 - s1) * (1 - s1), 1.2);
        const double r = std::clamp(s1 + 2.5 * s1 * s1 * sat, 0.0, 1.0);
        s2 = std::clamp((1 - w) * r + w * ((o + s1) * sat + (1 - sat) * s1), 0.0, 1.0);
    } else {
        const double a = -sat, E = std::clamp(s1, 0.0, 0.995), P1 = E * (1 - E) * (1 - E);
        // At sat = -1, L is set to 0 and the factor 1 - sqrt(a) below is 0 as well, so s2 becomes
        // exactly 0 and the pixel a grey at v.
        const double L = std::fabs(sat + 1) <= 1e-6 ? 0 : E - E * std::pow(P1, 1 - a);
        const double S = std::pow(hueCurve(x, 0.4 * (1 - sq), 0.1 * (1 - sq)), 0.99 * E + 0.01);
        const double Q = E + E * std::pow(P1, 1 - 0.9 * a);
        s2 = Q * (1 - std::sqrt(a)) * (1 - S) + S * L;
    }
    s2 = std::clamp(s2, 0.0, 1.0);
    if (s2 == 0) {
        R = G = B = v;
        return;
    }
    // A hue just under 6 can round up to 6, which would index past the six rows of the table.
    if (h >= 6)
        h = 0;
    const int i = int(h);
    const double f = h - i, p = v * (1 - s2), q = v * (1 - f * s2), t = v * (1 - (1 - f) * s2);
    // Each row is one sixth of the circle. Yellow has i = 1 and f = 0, so q equals v and the row
    // gives {v, v, p}. Each row contains v, which is why the maximum survives.
    const double rgb[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    R = rgb[i][0], G = rgb[i][1], B = rgb[i][2];
}

PixelPlane rgbPixels(const std::vector<std::array<float, 3>>& px)
{
    PixelPlane p(ChannelSet(kRGB), -3, {int(px.size()), 1});
    for (int c = 0; c < 3; ++c) {
        std::vector<float> v;
        for (const auto& x : px)
            v.push_back(x[c]);
        put(p, 2 + c, v);
    }
    return p;
}
std::array<float, 3> pixelAt(const PixelPlane& p, int i)
{
    return {get<float>(p, 2)[i], get<float>(p, 3)[i], get<float>(p, 4)[i]};
}

Adjustment_VibranceSaturation vibrance(double v, double s)
{
    Adjustment_VibranceSaturation a;
    a.vibrance = v;
    a.saturation = s;
    return a;
}

} // namespace

TEST(VibranceSaturation, AgainstReference)
{
    struct Row {
        double vib, sat;
    };
    for (const Row& r : {Row{0, 0}, Row{35, 60}, Row{-70, -40}, Row{100, 100}, Row{-100, 20}, Row{50, -100},
                         Row{-30, -99.9999}}) {
        PixelPlane p = randomPlane<float>(kRGB, 21);
        const PixelPlane src = p;
        vibrance(r.vib, r.sat).Apply(p, p, whole(p, kRGB), nullptr, nullptr);
        const auto R = get<float>(src, 2), G = get<float>(src, 3), B = get<float>(src, 4);
        const auto oR = get<float>(p, 2), oG = get<float>(p, 3), oB = get<float>(p, 4);
        for (std::size_t i = 0; i < R.size(); ++i) {
            double x = R[i], y = G[i], z = B[i];
            vibranceRef(r.vib / 100, r.sat / 100, x, y, z);
            ASSERT_NEAR(oR[i], x, 1e-5) << r.vib << " " << r.sat << " " << i;
            ASSERT_NEAR(oG[i], y, 1e-5) << r.vib << " " << r.sat << " " << i;
            ASSERT_NEAR(oB[i], z, 1e-5) << r.vib << " " << r.sat << " " << i;
            if (r.vib == 0 && r.sat == 0)
                ASSERT_NEAR(oR[i], R[i], 1e-6);
            if (r.sat == -100)
                ASSERT_TRUE(oR[i] == oG[i] && oG[i] == oB[i] && oR[i] == std::max({R[i], G[i], B[i]}));
        }
    }
}

TEST(VibranceSaturation, VibranceAloneKeepsGreyAndValue)
{
    // Saturation 0.2 at yellow and at blue, a grey and black.
    PixelPlane p = rgbPixels({{1, 1, 0.8f}, {0.8f, 0.8f, 1}, {0.4f, 0.4f, 0.4f}, {0, 0, 0}});
    vibrance(100, 0).Apply(p, p, whole(p, kRGB), nullptr, nullptr);
    // With a maximum of 1, one less the smallest component is the saturation. It rises from 0.2 to
    // 0.284 at yellow and to 0.428 at blue.
    EXPECT_NEAR(1 - pixelAt(p, 0)[2], 1 - std::pow(0.8, 1.5), 1e-6);
    EXPECT_NEAR(1 - pixelAt(p, 1)[0], 1 - std::pow(0.8, 2.5), 1e-6);
    EXPECT_EQ(pixelAt(p, 0)[0], 1.f);
    EXPECT_EQ(pixelAt(p, 1)[2], 1.f);
    EXPECT_EQ(pixelAt(p, 2), (std::array<float, 3>{0.4f, 0.4f, 0.4f}));
    EXPECT_EQ(pixelAt(p, 3), (std::array<float, 3>{0, 0, 0}));
    for (double v : {-100.0, -40.0, 60.0}) {
        PixelPlane q = randomPlane<float>(kRGB, 22);
        const PixelPlane src = q;
        vibrance(v, 0).Apply(q, q, whole(q, kRGB), nullptr, nullptr);
        for (int i = 0; i < q.width() * q.height(); i += 7) {
            const auto a = pixelAt(src, i), b = pixelAt(q, i);
            EXPECT_NEAR(std::max({a[0], a[1], a[2]}), std::max({b[0], b[1], b[2]}), 1e-6);
        }
    }
}

TEST(VibranceSaturation, WorkingFormatAlphaAndRegion)
{
    const auto a = vibrance(40, 40);
    for (std::uint32_t in : {kCMYK | bit(13), kLab, kRGB | bit(13)}) {
        ChannelSet set(in);
        int type = -1;
        ProfileRef profile;
        // For each of these sets the result is float RGB; Alpha is kept only where the input set
        // had it, so kLab yields plain kRGB.
        a.GetWorkingFormat(set, type, profile);
        EXPECT_EQ(type, -3);
        EXPECT_EQ(std::uint32_t(set), kRGB | (in & bit(13)));
    }
    // Alpha copied to a separate plane; a region naming only Alpha still processes the colours there.
    PixelPlane s = randomPlane<float>(kRGB | bit(13), 23);
    PixelPlane d(ChannelSet(kRGB | bit(13)), -3, s.size());
    a.Apply(s, d, whole(s, bit(13)), nullptr, nullptr);
    EXPECT_EQ(get<float>(d, 13), get<float>(s, 13));
    // e is the same input run in place with a colour region; equal reds show that the Alpha-only
    // region above led to the same colour work.
    PixelPlane e = s;
    a.Apply(e, e, whole(e, kRGB), nullptr, nullptr);
    EXPECT_EQ(get<float>(d, 2), get<float>(e, 2));
    // Integer planes never reach it through the working format: left alone.
    PixelPlane bytes = randomPlane<std::uint8_t>(kRGB, 24);
    const auto before = get<std::uint8_t>(bytes, 2);
    a.Apply(bytes, bytes, whole(bytes, kRGB), nullptr, nullptr);
    EXPECT_EQ(get<std::uint8_t>(bytes, 2), before);
}

TEST(VibranceSaturation, NanSamplesCountAsZero)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    PixelPlane p = rgbPixels({{nan, 0.5f, 0.25f}, {nan, nan, nan}});
    PixelPlane q = rgbPixels({{0, 0.5f, 0.25f}, {0, 0, 0}});
    for (PixelPlane* x : {&p, &q})
        vibrance(80, 50).Apply(*x, *x, whole(*x, kRGB), nullptr, nullptr);
    // NaN is unequal to itself, so these comparisons also fail if any NaN is left in the output.
    EXPECT_EQ(pixelAt(p, 0), pixelAt(q, 0));
    EXPECT_EQ(pixelAt(p, 1), pixelAt(q, 1));
}

TEST(VibranceSaturation, OutOfRangeFloats)
{
    // Below black and above white: neutral settings keep them, others keep them finite with their value.
    const std::vector<std::array<float, 3>> px = {
        {1.2f, 0.5f, -0.1f}, {-0.3f, 0.4f, 0.2f}, {2.f, -1.f, 3.f}, {-0.2f, -0.5f, -0.1f}, {0, -0.4f, 0}};
    // The last pixel has a maximum of 0 but a spread of 0.4, so a saturation of 1 - min / max
    // would divide by zero; the one before it has a negative maximum.
    for (const auto& set : {std::array<double, 2>{0, 0}, {60, 40}, {-70, -40}, {100, 100}, {0, -100}}) {
        PixelPlane p = rgbPixels(px);
        vibrance(set[0], set[1]).Apply(p, p, whole(p, kRGB), nullptr, nullptr);
        for (std::size_t i = 0; i < px.size(); ++i) {
            const auto in = px[i], out = pixelAt(p, int(i));
            for (int c = 0; c < 3; ++c) {
                ASSERT_TRUE(std::isfinite(out[c])) << set[0] << " " << set[1] << " " << i;
                if (set[0] == 0 && set[1] == 0)
                    EXPECT_NEAR(out[c], in[c], 1e-5) << i << " " << c;
            }
            const float v = std::max({in[0], in[1], in[2]});
            EXPECT_NEAR(std::max({out[0], out[1], out[2]}), v, 1e-5) << i;
            if (set[1] == -100 && v > 0)
                EXPECT_TRUE(out[0] == v && out[1] == v && out[2] == v) << i;
        }
    }
}

TEST(VibranceSaturation, Settings)
{
    SettingsMap store;
    SettingsGroupRW root(&store, QStringLiteral("L"));
    vibrance(12.5, -30).Save(root);
    Adjustment_VibranceSaturation b;
    b.Load(root);
    EXPECT_TRUE(b.IsEqual(vibrance(12.5, -30)));
    EXPECT_FALSE(b.IsSupported(1));
    EXPECT_EQ(createAdjustmentByNativeCode(10)->GetType(), Adjustment::TypeVibranceSaturation);
}

namespace {

// The mixer in double precision: grey between min and max at the weight of
// the hue, then optionally the HSL tint.
void mixerRef(const BlackAndWhiteParams& p, double F, double R, double G, double B, double out[3])
{
    // Weights in order of hue: red, yellow, green, cyan, blue, magenta, which is not their storage
    // order. Red is repeated at the end so that W[i + 1] exists for the last sixth.
    const double W[7] = {p.weights[0], p.weights[5], p.weights[1], p.weights[3], p.weights[2], p.weights[4],
                         p.weights[0]};
    const double mx = std::max({R, G, B}), mn = std::min({R, G, B}), d = mx - mn;
    double h = 0;
    if (d > 0) {
        h = mx == R ? (G - B) / d : mx == G ? (B - R) / d + 2 : (R - G) / d + 4;
        if (h < 0)
            h += 6;
    }
    // A tiny negative hue plus 6 can round to 6; the limit of 5 then makes f equal 1, which lands
    // on the repeated red weight.
    const int i = std::min(int(h), 5);
    const double f = h - i;
    // {200, 100, 50} with weights of 0.5 gives 50 + 150 * 0.5 = 125. A grey pixel has d = 0 and
    // passes unchanged whatever the weights.
    const double grey = mn + d * (W[i] + (W[i + 1] - W[i]) * f);
    if (!(std::fabs(p.saturation) > 1e-6)) {
        out[0] = out[1] = out[2] = grey;
        return;
    }
    const double L = std::clamp(grey / F, -10.0, 10.0), S = p.saturation;
    // For grey 128 and S = 1, q is 1 and pp is 2 * 128 / 255 - 1 = 1 / 255, so hue 0 gives {255,
    // 1, 1}.
    const double q = L < 0.5 ? (S + 1) * L : S + L - S * L, pp = 2 * L - q;
    const auto T = [&](double t) {
        if (t < 0)
            t += 1;
        if (t > 1)
            t -= 1;
        return t < 1.0 / 6 ? pp + (q - pp) * 6 * t : t < 0.5 ? q : t < 2.0 / 3 ? pp + (q - pp) * (4 - 6 * t) : pp;
    };
    out[0] = T(p.hue + 1.0 / 3) * F;
    out[1] = T(p.hue) * F;
    out[2] = T(p.hue - 1.0 / 3) * F;
}

std::vector<std::array<int, 3>> mixed(const BlackAndWhiteParams& params, const std::vector<std::array<int, 3>>& px)
{
    PixelPlane p(ChannelSet(kRGB), -1, {int(px.size()), 1});
    for (int c = 0; c < 3; ++c) {
        std::vector<std::uint8_t> v;
        for (const auto& x : px)
            v.push_back(std::uint8_t(x[c]));
        put(p, 2 + c, v);
    }
    Adjustment_BlackAndWhite a;
    a.params = params;
    a.Apply(p, p, whole(p, kRGB), nullptr, nullptr);
    std::vector<std::array<int, 3>> out(px.size());
    for (int c = 0; c < 3; ++c) {
        const auto v = get<std::uint8_t>(p, 2 + c);
        for (std::size_t i = 0; i < px.size(); ++i)
            out[i][c] = v[i];
    }
    return out;
}

using Px = std::array<int, 3>;
Px grey(int v)
{
    return {v, v, v};
}

} // namespace

TEST(BlackAndWhite, MixerCases)
{
    BlackAndWhiteParams p;
    EXPECT_EQ(mixed(p, {{255, 0, 0}, {200, 100, 50}, {255, 255, 255}, {0, 0, 0}}),
              (std::vector<Px>{grey(128), grey(125), grey(255), grey(0)}));
    p.weights[0] = 1; // red
    // Orange {255, 128, 0} lies 0.502 of the way from red (1) to yellow (0.5), so its weight is
    // 0.749 and the grey 191.
    EXPECT_EQ(mixed(p, {{255, 0, 0}, {255, 255, 0}, {255, 128, 0}, {90, 90, 90}}),
              (std::vector<Px>{grey(255), grey(128), grey(191), grey(90)}));
    p = BlackAndWhiteParams();
    // The results leave the byte range and are clamped: 20 + 180 * 3 = 560 becomes 255, and with
    // weights of -2 the sum is -340 and becomes 0.
    for (float& w : p.weights)
        w = 3;
    EXPECT_EQ(mixed(p, {{200, 20, 20}})[0], grey(255));
    for (float& w : p.weights)
        w = -2;
    EXPECT_EQ(mixed(p, {{200, 20, 20}})[0], grey(0));
    p = BlackAndWhiteParams();
    p.saturation = 1;
    EXPECT_EQ(mixed(p, {grey(128)})[0], (Px{255, 1, 1}));
    p.hue = 1.f / 3;
    EXPECT_EQ(mixed(p, {grey(128)})[0], (Px{1, 255, 1}));
    // This is below the 1e-6 cutoff, so the tint is skipped and the plain 125 comes back, with
    // coloration making no difference.
    p.saturation = 1e-7f;
    p.coloration = 42;
    EXPECT_EQ(mixed(p, {{200, 100, 50}})[0], grey(125));
}

TEST(BlackAndWhite, AgainstReference)
{
    BlackAndWhiteParams mix;
    const float w[6] = {1.2f, -0.4f, 0.3f, 2.1f, 0.8f, 0.05f};
    std::copy(w, w + 6, mix.weights);
    BlackAndWhiteParams tint = mix;
    tint.hue = 0.61f;
    tint.saturation = 0.45f;
    BlackAndWhiteParams negative;
    negative.hue = 0.2f;
    negative.saturation = -0.5f;
    const auto check = [](auto zero, const BlackAndWhiteParams& params, unsigned seed) {
        using T = decltype(zero);
        PixelPlane p = randomPlane<T>(kRGB, seed);
        const PixelPlane src = p;
        Adjustment_BlackAndWhite a;
        a.params = params;
        a.Apply(p, p, whole(p, kRGB), nullptr, nullptr);
        const auto R = get<T>(src, 2), G = get<T>(src, 3), B = get<T>(src, 4);
        // Single-precision arithmetic on 16-bit samples: ties are wider.
        const double window = sizeof(T) == 2 ? 0.05 : 1e-3;
        for (int c = 0; c < 3; ++c) {
            const auto out = get<T>(p, 2 + c);
            for (std::size_t i = 0; i < out.size(); ++i) {
                double ref[3];
                mixerRef(params, fullScale<T>(), R[i], G[i], B[i], ref);
                ASSERT_TRUE(matches(out[i], ref[c], window)) << c << " " << i;
            }
        }
    };
    for (const BlackAndWhiteParams* params : {&mix, &tint, &negative}) {
        check(std::uint8_t(), *params, 31);
        check(std::uint16_t(), *params, 32);
        check(float(), *params, 33);
    }
}

TEST(BlackAndWhite, SettingsArrays)
{
    SettingsMap store;
    SettingsGroupRW root(&store, QStringLiteral("L"));
    Adjustment_BlackAndWhite a;
    a.params.weights[4] = -1.5f;
    a.params.hue = 0.25f;
    a.params.coloration = 3;
    a.Save(root);
    Adjustment_BlackAndWhite b;
    b.Load(root);
    EXPECT_TRUE(a.IsEqual(b));
    // Three entries set red, green and blue; eight set the six weights only.
    for (int n : {3, 8}) {
        SettingsGroupRW g(&store, QStringLiteral("A%1").arg(n));
        {
            // The inner braces end the array's lifetime before readParams uses the group.
            SettingsArrayRW array(g, QStringLiteral("MixerParams"), n);
            for (int i = 0; i < n; ++i) {
                array.setIndex(i);
                array.setValue(QStringLiteral("V"), 0.1 * (i + 1));
            }
        }
        BlackAndWhiteParams p;
        // The 9 marks a weight that must survive a short array: three entries leave weights 3 to 5
        // as they were, while eight overwrite all six and the last two entries go unused.
        p.weights[5] = 9;
        Adjustment_BlackAndWhite::readParams(p, g);
        for (int i = 0; i < 6; ++i)
            EXPECT_FLOAT_EQ(p.weights[i], i < n ? 0.1f * (i + 1) : i == 5 ? 9.f : 0.5f) << n << " " << i;
    }
    BlackAndWhiteParams nan;
    nan.hue = std::numeric_limits<float>::quiet_NaN();
    // NaN is not equal even to itself, so a comparison by value has to report a difference here.
    EXPECT_FALSE(nan.isEqual(nan));
    EXPECT_EQ(createAdjustmentByNativeCode(9)->GetType(), Adjustment::TypeBlackAndWhite);
}

TEST(BlackAndWhite, AlphaFormatsAndNan)
{
    PixelPlane s = randomPlane<std::uint8_t>(kRGB | bit(13), 34);
    PixelPlane d(ChannelSet(kRGB | bit(13)), -1, s.size());
    Adjustment_BlackAndWhite a;
    // With a region of Alpha alone the colours of d stay 0, unlike vibrance, which processes them
    // under the same region.
    a.Apply(s, d, whole(s, bit(13)), nullptr, nullptr);
    EXPECT_EQ(get<std::uint8_t>(d, 13), get<std::uint8_t>(s, 13));
    EXPECT_EQ(get<std::uint8_t>(d, 2), std::vector<std::uint8_t>(s.width() * s.height(), 0));
    ChannelSet set(kLab | bit(13));
    int type = -2;
    ProfileRef profile;
    // Only the channel set is changed; type keeps its -2, where vibrance would force -3.
    a.GetWorkingFormat(set, type, profile);
    EXPECT_EQ(std::uint32_t(set), kRGB | bit(13));
    EXPECT_EQ(type, -2);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    PixelPlane p = rgbPixels({{nan, 0.6f, 0.2f}});
    PixelPlane q = rgbPixels({{0, 0.6f, 0.2f}});
    // A nonzero saturation takes the NaN pixel through the tint as well as the mixer.
    a.params.saturation = 0.5f;
    for (PixelPlane* x : {&p, &q})
        a.Apply(*x, *x, whole(*x, kRGB), nullptr, nullptr);
    EXPECT_EQ(pixelAt(p, 0), pixelAt(q, 0));
}
