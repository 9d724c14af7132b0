/*
 * Checks a hue and saturation adjustment pixel by pixel against a second, mostly double-precision
 * model of its rule. In Ranges, sums() adds up the shifts of the six colour ranges, weighted by
 * how far a hue lies inside each, and rgb() or lab() applies them together with the master values;
 * colorizeRef() models the mode that gives the image one hue. compareWithReference() runs the
 * adjustment in place on random planes, sends each input pixel through the matching model and
 * skips pixels where rounding decides the outcome. The remaining tests fix neutral parameters,
 * settings, equality and special inputs.
 */
#include "document/adjustments/AdjustmentFactory.h"
#include "document/adjustments/Adjustment_HueSaturation.h"

#include "KindReference.h"

#include <limits>

using namespace Orvik::Document;
using namespace KindReference;
using HS = Adjustment_HueSaturation;

namespace {

constexpr double kPi = 3.14159265358979323846;

// HSL with hue in degrees and saturation, lightness 0 .. 1, components 0 .. 1.
void hslToRgb(double H, double S, double L, double out[3])
{
    if (S == 0) {
        out[0] = out[1] = out[2] = L;
        return;
    }
    // m1 and m2 are the smallest and largest component. Each component follows the same curve of
    // the hue, shifted by 120 degrees: it rises over 60 degrees, stays at m2 up to 180 and falls
    // back to m1 at 240. One correction by 360 is enough for H in 0 .. 360. H = 0, S = 1, L = 0.5
    // gives m1 = 0 and m2 = 1, and so 1, 0, 0.
    const double m2 = L >= 0.5 ? S + L - S * L : (S + 1) * L, m1 = 2 * L - m2;
    const auto ch = [&](double x) {
        if (x < 0)
            x += 360;
        if (x > 360)
            x -= 360;
        return x < 60 ? m1 + (m2 - m1) * x / 60 : x < 180 ? m2 : x < 240 ? m1 + (m2 - m1) * (4 - x / 60) : m1;
    };
    out[0] = ch(H + 120);
    out[1] = ch(H);
    out[2] = ch(H - 120);
}
// Hue in degrees of components c (any scale), 0 when grey.
double hueOf(const double c[3])
{
    const double mx = std::max({c[0], c[1], c[2]}), mn = std::min({c[0], c[1], c[2]}), d = mx - mn;
    if (!(d > 0))
        return 0;
    // The largest component picks the sector and the difference of the other two gives the place
    // within it. For 200, 190, 40 that is (190 - 40) / 160 * 60 = 56.25 degrees.
    double h = mx == c[0] ? (c[1] - c[2]) / d : mx == c[1] ? (c[2] - c[0]) / d + 2 : (c[0] - c[1]) / d + 4;
    return h < 0 ? h * 60 + 360 : h * 60;
}
// The hue of the HSL step as the rule reads it: components 0 .. 255, each
// component within tol of the largest counts as the largest, a later one
// replacing an earlier.
double hslHue(const double c[3], double tol)
{
    const double mx = std::max({c[0], c[1], c[2]}), mn = std::min({c[0], c[1], c[2]}), d = mx - mn;
    if (!(d > 0))
        return 0;
    // The 180 cancels in each of the differences below. For 200, 190, 40, g is 183.75 and b is
    // 240, so red as the largest gives H = 56.25, the same as hueOf().
    const double r = (mx - c[0]) * 60 / d + 180, g = (mx - c[1]) * 60 / d + 180, b = (mx - c[2]) * 60 / d + 180;
    double H = 0;
    if (std::fabs(c[0] - mx) < tol)
        H = b - g;
    if (std::fabs(c[1] - mx) < tol)
        H = r + 120 - b;
    if (std::fabs(c[2] - mx) < tol)
        H = g + 240 - r;
    return H < 0 ? H + 360 : H > 360 ? H - 360 : H;
}
// With 0.0 as its first argument std::max returns 0 for a NaN, so a NaN ends as 0 here.
double clamp01(double v)
{
    return std::min(1.0, std::max(0.0, v));
}
// A negative shift scales l towards 0 and a positive one moves it towards 1 by that share of the
// distance left: 0.4 becomes 0.28 with -0.3 and 0.67 with 0.45.
double lightnessShift(double l, double shift)
{
    return clamp01(shift <= 0 ? (shift + 1) * l : l + (1 - l) * shift);
}

// Gives the pixel the one hue and saturation of the parameters and keeps only its lightness. Model
// 2 is RGB, 4 is Lab, and the remaining case is CMYK, which goes through RGB. hueColorize counts
// in units of 100 degrees, so 2.1 is 210 degrees.
void colorizeRef(const HS::sParams& p, int model, double c[4])
{
    const double hue = p.hueColorize * 100.0, sat = p.saturationColorize, light = p.lightnessColorize;
    const auto rgb = [&](double x[3]) {
        const double L = (std::max({x[0], x[1], x[2]}) + std::min({x[0], x[1], x[2]})) / 2;
        hslToRgb(hue, sat, lightnessShift(L, light), x);
    };
    if (model == 2) {
        rgb(c);
    } else if (model == 4) {
        const double t = double(float(hue * kPi / 180 + kPi / 4));
        // Dividing by the larger of sine and cosine makes the larger of the two colour offsets the
        // same at every hue, 0.4 * sat. At hue 0 the angle is 45 degrees, and A and B are both 0.5
        // + 0.4 * sat.
        const double k = sat * 0.8 / std::max(std::fabs(std::sin(t)), std::fabs(std::cos(t)));
        c[0] = lightnessShift(c[0], light);
        c[1] = clamp01(0.5 + 0.5 * k * std::cos(t));
        c[2] = clamp01(0.5 + 0.5 * k * std::sin(t));
    } else {
        double x[3];
        for (int i = 0; i < 3; ++i)
            x[i] = 1 - (c[i] * (1 - c[3]) + c[3]);
        rgb(x);
        // The new black is the ink amount that all three colours share, and the inks are what is
        // left, relative to 1 - K. At K = 1 that would divide by 0, so full black gets no inks.
        const double K = std::min({1.0, 1 - x[0], 1 - x[1], 1 - x[2]});
        for (int i = 0; i < 3; ++i)
            c[i] = K != 1 ? (1 - x[i] - K) / (1 - K) : 0;
        c[3] = K;
    }
}

struct Ranges {
    double shift[6][3];
    double edge[6][4];
    double masterHue, masterSat, masterLight;
    explicit Ranges(const HS::sParams& p)
    {
        for (int i = 0; i < 6; ++i) {
            // Entry 0 of the parameters holds the master values, so colour range i is entry i + 1.
            const auto& r = p.ranges[i + 1];
            shift[i][0] = r.hue, shift[i][1] = r.saturation, shift[i][2] = r.lightness;
            // A stored edge lies half a turn from the hue it stands for: 135 degrees means 315.
            // The first range spans hue 0, so its upper two edges get a full turn more, which
            // keeps its four edges in ascending order.
            const float e[4] = {r.edge0, r.edge1, r.edge2, r.edge3};
            for (int k = 0; k < 4; ++k)
                edge[i][k] = double(float(e[k] + kPi)) + (i == 0 && k >= 2 ? 2 * kPi : 0);
        }
        masterHue = p.ranges[0].hue, masterSat = p.ranges[0].saturation, masterLight = p.ranges[0].lightness;
    }
    // Weight of hue x in range i: 1 between the inner edges, a straight ramp to 0 at the outer
    // ones. The second pass tries x one turn later, for the range that spans hue 0. There 20
    // degrees is tried as 380 against the edges 375 and 405, which gives 25 / 30. Coinciding edges
    // leave a ramp without any x, so nothing is divided by 0.
    double weight(int i, double x) const
    {
        const double* e = edge[i];
        for (int pass = 0; pass < 2; ++pass, x += 2 * kPi) {
            if (e[1] <= x && x <= e[2])
                return 1;
            if (e[0] <= x && x < e[1])
                return (x - e[0]) / (e[1] - e[0]);
            if (e[2] < x && x <= e[3])
                return (x - e[3]) / (e[2] - e[3]);
        }
        return 0;
    }
    // Set when a hue lay next to the outer edge of a range with a positive
    // saturation: w^(1.05 - s) is steep there, so a hue rounded to single
    // precision moves the result beyond any fixed tolerance.
    mutable bool steep = false;

    void sums(double h, double& L, double& H, double& S) const
    {
        L = H = S = 0;
        for (int i = 0; i < 6; ++i) {
            for (double x : {h, h + 2 * kPi})
                if (shift[i][1] > 0 && (std::fabs(x - edge[i][0]) < 2e-3 || std::fabs(x - edge[i][3]) < 2e-3))
                    steep = true;
            const double w = weight(i, h), si = shift[i][1];
            // Lightness and hue shifts add up in proportion to the weight. A positive saturation
            // uses a power of the weight below 1, which lifts the ramp: weight 0.5 with saturation
            // 0.5 counts as 0.5^0.55 = 0.683 instead of 0.5. Weight 0 still adds nothing as long
            // as the saturation is below 1.05.
            L += w * shift[i][2];
            H += w * shift[i][0];
            S += (si > 0 ? std::pow(w, 1.05 - si) : w) * si;
        }
    }
    // Turns a summed saturation shift into the factor g in sat + g * sat. Negative shifts act
    // directly, down to -1, which removes the colour. Positive ones grow without a linear limit:
    // 0.5 gives about 1 and so doubles the saturation. The extra 1e-7 keeps a shift of exactly 1
    // from dividing by 0.
    static double gain(double E)
    {
        return E > 1 ? 8388608.0 : E < -1 ? -1 : E > 0 ? E / (1.0000001 - E) : E;
    }
    // Brings an angle into 0 .. 2 pi, where 2 pi itself stays. Each step takes off one turn, so
    // the angle has to be finite and not many turns away.
    static double wrap(double a)
    {
        while (a < 0)
            a += 2 * kPi;
        while (a > 2 * kPi)
            a -= 2 * kPi;
        return a;
    }

    // Components 0 .. 1, red, green, blue.
    // 8-bit components are truncated to whole steps after the master lightness in single
    // precision; that step is taken as it is. Deeper data keeps its precision.
    void rgb(double c[3], const float single[3], bool byteSteps) const
    {
        double kd[3];
        for (int i = 0; i < 3; ++i) {
            float y = single[i];
            const float l = float(masterLight);
            y = l > 0 ? y + (1 - y) * l : y + y * l;
            y = std::min(1.f, std::max(0.f, y));
            // Byte 100 with a master lightness of 0.1 becomes 0.392 + 0.608 * 0.1 = 0.453, or
            // 115.5 of 255, and goes on as 115. The hue that selects the ranges is taken from
            // these truncated values, so leaving the step out could change the weights too.
            kd[i] = byteSteps ? double(int(y * 255)) : double(y) * 255;
        }
        const double mx = std::max({kd[0], kd[1], kd[2]}), mn = std::min({kd[0], kd[1], kd[2]});
        const double h = hueOf(kd) * kPi / 180, s = mx > mn ? (mx - mn) / mx : 0, v = mx / 255;
        double Ls, Hs, Ss;
        sums(h, Ls, Hs, Ss);
        Ls = std::clamp(Ls, -1.0, 1.0);
        double s1 = s, v1 = v;
        // A range lightness of 1 takes the saturation away at constant maximum, and one of -1
        // leaves grey at the minimum v - s * v. In between, saturation and value are blended: for
        // s = 0.8 and Ls = -0.5, P is 0.704, s1 about 0.685 and v1 0.6 * v.
        if (Ls >= 0) {
            s1 = clamp01(s - Ls * s);
        } else if (Ls <= -1) {
            s1 = 0, v1 = clamp01(v - s * v);
        } else {
            const double a = -Ls, q = s / 2, P = 2 * (3 * q * q - 2 * q * q * q);
            s1 = clamp01(s - (s - std::pow(P, 1 / (1 - 0.75 * a))) * a);
            v1 = clamp01(v - a * s * v);
        }
        // HSV back to RGB, then HSL of it.
        double x[3];
        const double H = h * 180 / kPi;
        {
            double hh = H / 60;
            // A hue that rounds to 360 degrees would index a seventh row of the table below, so it
            // counts as 0.
            if (hh >= 6)
                hh = 0;
            const int i = int(hh);
            const double f = hh - i, p = v1 * (1 - s1), q = v1 * (1 - f * s1), t = v1 * (1 - (1 - f) * s1);
            const double t6[6][3] = {{v1, t, p}, {q, v1, p}, {p, v1, t}, {p, q, v1}, {t, p, v1}, {v1, p, q}};
            for (int j = 0; j < 3; ++j)
                x[j] = s1 == 0 ? v1 : t6[i][j];
        }
        const double xm = std::max({x[0], x[1], x[2]}), xn = std::min({x[0], x[1], x[2]});
        const double light = (xm + xn) / 2;
        double sat = xm - xn <= 0 ? 0 : light < 0.5 ? (xm - xn) / (xm + xn) : (xm - xn) / (2 - xm - xn);
        const double x255[3] = {x[0] * 255, x[1] * 255, x[2] * 255};
        // The hue is read again from the rebuilt colour, because the lightness step may have made
        // it grey, which has hue 0. The tolerance of 1e-4 belongs to the 0 .. 255 scale, hence
        // x255.
        double hue = hslHue(x255, 1e-4) * kPi / 180;
        hue = wrap(hue + Hs);
        // The saturation is not clamped between the range step and the master step. A saturation
        // of 0.8 doubled to 1.6 and then reduced by a master value of -0.4 ends at 0.96; clamping
        // in between would give 0.6.
        sat = sat + gain(Ss) * sat;
        hue = wrap(hue + masterHue);
        const double m = masterSat > 0 ? masterSat / (1.0000001 - masterSat) : masterSat;
        sat = clamp01(sat + m * sat);
        hslToRgb(hue * 180 / kPi, sat, light, c);
        for (int i = 0; i < 3; ++i)
            c[i] = clamp01(c[i]);
    }

    // L, A, B normalised; L comes back normalised too.
    void lab(double c[3]) const
    {
        // Hue 0 lies on the diagonal where A and B are equally far above the middle, 45 degrees
        // from the A axis. colorizeRef() turns by the same angle, so both modes agree on what a
        // hue is.
        double t = std::atan2(c[2] - 0.5, c[1] - 0.5) - kPi / 4;
        if (t < 0)
            t += 2 * kPi;
        const double l = masterLight;
        const double L1 = clamp01(l > 0 ? c[0] + (1 - c[0]) * l : (l + 1) * c[0]);
        double Ls, Hs, Ss;
        sums(t, Ls, Hs, Ss);
        const double m = std::clamp(Ls, -1.0, 1.0);
        const double a = 2 * (c[1] - 0.5), b = 2 * (c[2] - 0.5);
        double L2 = L1;
        // Almost neutral pixels have no dependable hue, so the lightness of the ranges skips them.
        // The master lightness in L1 still applies to them.
        if (std::max(std::fabs(a), std::fabs(b)) >= 0.019)
            L2 = clamp01(m > 0 ? L1 + (1 - L1) * m : (m + 1) * L1);
        double a1 = a * std::cos(Hs) - b * std::sin(Hs), b1 = b * std::cos(Hs) + a * std::sin(Hs);
        const double c1 = clamp01(std::max(std::fabs(a1), std::fabs(b1)));
        double E = gain(Ss);
        // Raising the saturation of a near-grey pixel would bring out its colour noise, so the
        // gain needs a chroma of 0.019; lowering it works at any chroma. The limit of 0.001 below
        // keeps the division away from 0.
        if ((Ss > 0) && c1 < 0.019)
            E = 0;
        if (c1 >= 0.001)
            a1 *= (c1 * E + c1) / c1, b1 *= (c1 * E + c1) / c1;
        double a2 = a1 * std::cos(masterHue) - b1 * std::sin(masterHue);
        double b2 = b1 * std::cos(masterHue) + a1 * std::sin(masterHue);
        const double c2 = std::max(std::fabs(a2), std::fabs(b2));
        const double ms = masterSat > 0 ? (c2 < 0.005 ? 0 : masterSat / (1.0000001 - masterSat)) : masterSat;
        // Chroma is the larger of |a| and |b|. Scaling both by G / c2 limits it to 1 without
        // turning the hue, which clamping a and b separately would do.
        const double G = clamp01(c2 + ms * c2);
        if (c2 >= 0.001)
            a2 *= G / c2, b2 *= G / c2;
        c[0] = L2;
        c[1] = std::clamp(a2, -1.0, 1.0) * 0.5 + 0.5;
        c[2] = std::clamp(b2, -1.0, 1.0) * 0.5 + 0.5;
    }
};

// Mixes master values with ranges of both signs, leaves some ranges at zero and moves one inner
// edge, so weights, powers and edges take part in the comparison.
HS::sParams rangeParams()
{
    HS::sParams p;
    p.ranges[0].hue = 0.4f, p.ranges[0].saturation = 0.3f, p.ranges[0].lightness = 0.1f;
    p.ranges[1].hue = -0.7f, p.ranges[1].saturation = 0.5f, p.ranges[1].lightness = -0.3f;
    p.ranges[3].hue = 1.2f, p.ranges[3].saturation = -0.6f, p.ranges[3].lightness = 0.4f;
    p.ranges[5].saturation = 0.2f, p.ranges[5].lightness = -0.8f;
    p.ranges[5].edge1 -= 0.1f;
    return p;
}

HS::sParams darkerParams()
{
    HS::sParams p;
    p.ranges[0].hue = -2.5f, p.ranges[0].saturation = -0.4f, p.ranges[0].lightness = -0.35f;
    p.ranges[2].hue = 3.f, p.ranges[2].saturation = 0.8f, p.ranges[2].lightness = 0.9f;
    p.ranges[6].saturation = -1, p.ranges[6].lightness = -0.5f;
    return p;
}

template <class T>
void compareWithReference(const HS::sParams& params, std::uint32_t set, unsigned seed, ISize size = {70, 67})
{
    // The channel set decides the model and must be exactly one of kRGB, kCMYK and kLab, as the
    // last case takes whatever is left.
    const int model = set == kRGB ? 2 : set == kCMYK ? 3 : 4;
    PixelPlane p = randomPlane<T>(set, seed, size);
    // The adjustment overwrites p, so the input for the reference has to be kept apart.
    const PixelPlane src = p;
    HS a;
    a.params = params;
    BufferMgr buffers;
    a.Apply(p, p, whole(p, set), nullptr, &buffers);
    const int n = p.width() * p.height();
    std::vector<std::vector<T>> in, out;
    for (int id : ChannelSet(set)) {
        in.push_back(get<T>(src, id));
        out.push_back(get<T>(p, id));
    }
    const double F = fullScale<T>();
    // Single-precision arithmetic: 8-bit results sit within 5e-3 of the
    // exact value, 16-bit ones within 0.1.
    const double window = sizeof(T) == 1 ? 5e-3 : 0.1;
    int checked = 0;
    for (int i = 0; i < n; ++i) {
        double c[4];
        float single[3];
        for (std::size_t k = 0; k < in.size(); ++k)
            c[k] = unit(in[k][i]);
        for (int k = 0; k < 3; ++k)
            single[k] = float(in[k][i]) / float(F);
        if (params.colorize) {
            colorizeRef(params, model, c);
        } else if (model == 4) {
            const double a0 = 2 * (c[1] - 0.5), b0 = 2 * (c[2] - 0.5);
            // Within 1e-4 of the 0.019 limit, single and double precision may fall on different
            // sides of it, and the lightness would then differ by a whole step.
            if (std::fabs(std::max(std::fabs(a0), std::fabs(b0)) - 0.019) < 1e-4)
                continue; // on the chroma test
            // The object is built anew for each pixel because steep is never reset: a shared one
            // would skip every pixel after the first steep one.
            const Ranges r(params);
            r.lab(c);
            if (r.steep)
                continue;
        } else {
            // Inks are handled as the RGB colour 1 - ink and turned back afterwards. Black takes
            // no part, so c[3] keeps its input value and is compared with that.
            if (model == 3)
                for (int k = 0; k < 3; ++k)
                    c[k] = 1 - c[k], single[k] = 1 - single[k];
            const Ranges r(params);
            r.rgb(c, single, sizeof(T) == 1);
            if (r.steep)
                continue;
            if (model == 3)
                for (int k = 0; k < 3; ++k)
                    c[k] = 1 - c[k];
        }
        // Inks are divided by 1 - K: their rounding grows with it, beyond
        // any tolerance next to full black.
        if (params.colorize && model == 3 && c[3] > 0.99)
            continue;
        // With K = 0.9 an ink may be off by ten times the usual tolerance. Black itself is not
        // divided and keeps the plain one.
        const double grow = params.colorize && model == 3 ? 1 / std::max(1e-3, 1 - c[3]) : 1;
        for (std::size_t k = 0; k < out.size(); ++k)
            ASSERT_TRUE(matches(out[k][i], c[k] * F, k < 3 ? window * grow : window, k < 3 ? 2e-5 * grow : 2e-5))
                << "model " << model << " channel " << k << " pixel " << i << " in " << double(in[0][i]) << ","
                << double(in[1][i]) << "," << double(in[2][i]);
        ++checked;
    }
    // Guards against skipping too much: of the usual 70 x 67 = 4690 pixels more than 4221 have to
    // be compared, or the test would say little.
    EXPECT_GT(checked, n * 9 / 10);
}

HS::sParams colorizeParams(float hue, float sat, float light)
{
    HS::sParams p;
    p.colorize = true;
    p.hueColorize = hue;
    p.saturationColorize = sat;
    p.lightnessColorize = light;
    return p;
}

} // namespace

TEST(HueSaturation, AgainstReference)
{
    for (const HS::sParams& params : {rangeParams(), darkerParams(), colorizeParams(2.1f, 0.6f, -0.3f),
                                      colorizeParams(0.4f, 1.f, 0.45f)}) {
        for (std::uint32_t set : {kRGB, kCMYK, kLab}) {
            compareWithReference<std::uint8_t>(params, set, 41);
            compareWithReference<std::uint16_t>(params, set, 42);
            compareWithReference<float>(params, set, 43);
        }
    }
    // Large 8-bit RGB areas colorize through a table of (largest, smallest) pairs.
    compareWithReference<std::uint8_t>(colorizeParams(2.1f, 0.6f, -0.3f), kRGB, 49, {300, 260});
}

TEST(HueSaturation, NeutralRangesKeepTheImage)
{
    // Every range at zero, including samples that a float image holds outside 0 .. 1.
    HS a;
    BufferMgr buffers;
    for (std::uint32_t set : {kRGB, kCMYK}) {
        PixelPlane bytes = randomPlane<std::uint8_t>(set, 51), words = randomPlane<std::uint16_t>(set, 52);
        PixelPlane floats = randomPlane<float>(set, 53, {4, 1});
        // Values above 1 and below 0 would be clamped by the normal calculation. They survive only
        // if neutral parameters leave the samples out of it altogether.
        put<float>(floats, set == kRGB ? 2 : 5, {1.5f, -0.25f, 0.3f, 7.f});
        for (PixelPlane* p : {&bytes, &words, &floats}) {
            const PixelPlane before = *p;
            a.Apply(*p, *p, whole(*p, set), nullptr, &buffers);
            for (int id : ChannelSet(set)) {
                if (p->defaultType() == -3)
                    EXPECT_EQ(get<float>(*p, id), get<float>(before, id)) << set << " " << id;
                else if (p->defaultType() == -2)
                    EXPECT_EQ(get<std::uint16_t>(*p, id), get<std::uint16_t>(before, id)) << set << " " << id;
                else
                    EXPECT_EQ(get<std::uint8_t>(*p, id), get<std::uint8_t>(before, id)) << set << " " << id;
            }
        }
    }
}

TEST(HueSaturation, SettingsRows)
{
    SettingsMap store;
    SettingsGroupRW root(&store, QStringLiteral("L"));
    HS a;
    a.Save(root);
    QStringList keys = store.allKeys();
    keys.sort();
    // Without changed ranges the array is written with size 0 and no rows, next to the four
    // colorize values.
    EXPECT_EQ(keys, (QStringList{"L/HueSaturation/Params/Colorize", "L/HueSaturation/Params/HueColorize",
                                 "L/HueSaturation/Params/LightnessColorize", "L/HueSaturation/Params/SaturationColorize",
                                 "L/HueSaturation/Params/size"}));
    EXPECT_EQ(store.value(QStringLiteral("L/HueSaturation/Params/size")).toInt(), 0);
    HS b;
    b.Load(root);
    EXPECT_TRUE(HS::sParams::isEqual(a.params, b.params));
    EXPECT_FLOAT_EQ(b.params.ranges[1].edge0, float(135 * kPi / 180));

    // Moved edges without values are lost; a range with values keeps them.
    a.params.ranges[2].edge1 = 0.5f;
    a.params.ranges[4].lightness = 0.25f;
    a.params.ranges[4].edge3 = 2.f;
    // Keys of the earlier save would stay in the store, so it is emptied first and the load sees
    // only the new rows.
    store.clear();
    a.Save(root);
    HS c;
    c.Load(root);
    EXPECT_FLOAT_EQ(c.params.ranges[2].edge1, HS::sParams().ranges[2].edge1);
    EXPECT_FLOAT_EQ(c.params.ranges[4].edge3, 2.f);
    EXPECT_FLOAT_EQ(c.params.ranges[4].lightness, 0.25f);

    // "Model" 7 stops the reading.
    SettingsGroupRW g(&store, QStringLiteral("M"));
    {
        SettingsArrayRW array(g, QStringLiteral("Params"), 3);
        // The Model number says which range a row belongs to. Row 0 sets range 1, and the unknown
        // 7 ends the loop before row 2 is read, so range 2 keeps its hue of 0.
        const int models[3] = {1, 7, 2};
        for (int i = 0; i < 3; ++i) {
            array.setIndex(i);
            array.setValue(QStringLiteral("Model"), models[i]);
            array.setValue(QStringLiteral("Hue"), 0.5);
        }
    }
    HS::sParams p;
    HS::readParams(p, g);
    EXPECT_FLOAT_EQ(p.ranges[1].hue, 0.5f);
    EXPECT_FLOAT_EQ(p.ranges[2].hue, 0.f);

    // A claimed size of 2^31 - 1 reads what is there, at once.
    store.setValue(QStringLiteral("M/Params/size"), 0x7FFFFFFF);
    store.setValue(QStringLiteral("M/Params/2/Model"), 3);
    HS::sParams q;
    HS::readParams(q, g);
    EXPECT_FLOAT_EQ(q.ranges[1].hue, 0.5f);
    EXPECT_EQ(createAdjustmentByNativeCode(5)->GetType(), Adjustment::TypeHueSaturation);
}

TEST(HueSaturation, EqualityByMode)
{
    HS::sParams a, b;
    b.hueColorize = 1; // colorize values do not count with colorize off
    EXPECT_TRUE(HS::sParams::isEqual(a, b));
    // 1e-7 lies inside the tolerance for range values and 1e-3 outside it.
    b.ranges[3].hue = 1e-7f;
    EXPECT_TRUE(HS::sParams::isEqual(a, b));
    b.ranges[3].hue = 1e-3f;
    EXPECT_FALSE(HS::sParams::isEqual(a, b));
    a.colorize = b.colorize = true;
    EXPECT_FALSE(HS::sParams::isEqual(a, b));
    a.hueColorize = 1;
    EXPECT_TRUE(HS::sParams::isEqual(a, b)); // ranges do not count with colorize on
}

TEST(HueSaturation, ColorizeCases)
{
    // Lab at hue 0: A = B = 0.5 + 0.4 * saturation.
    PixelPlane lab = randomPlane<float>(kLab, 44);
    HS a;
    a.params = colorizeParams(0, 0.6f, 0);
    BufferMgr buffers;
    a.Apply(lab, lab, whole(lab, kLab), nullptr, &buffers);
    for (int id : {10, 11})
        for (float v : get<float>(lab, id))
            ASSERT_NEAR(v, 0.5 + 0.4 * 0.6, 1e-6);
    // RGB at saturation 0: grey at the HSL lightness.
    PixelPlane rgb = randomPlane<std::uint8_t>(kRGB, 45);
    const PixelPlane src = rgb;
    a.params = colorizeParams(1.3f, 0, 0);
    a.Apply(rgb, rgb, whole(rgb, kRGB), nullptr, &buffers);
    const auto r = get<std::uint8_t>(rgb, 2), g = get<std::uint8_t>(rgb, 3), b = get<std::uint8_t>(rgb, 4);
    const auto R = get<std::uint8_t>(src, 2), G = get<std::uint8_t>(src, 3), B = get<std::uint8_t>(src, 4);
    for (std::size_t i = 0; i < r.size(); ++i) {
        ASSERT_TRUE(r[i] == g[i] && g[i] == b[i]);
        // Compared at twice the scale to stay in whole numbers: when largest plus smallest is odd,
        // say 241, the lightness is 120.5 and both 120 and 121 are accepted.
        ASSERT_LE(std::abs(2 * r[i] - (std::max({R[i], G[i], B[i]}) + std::min({R[i], G[i], B[i]}))), 1);
    }
}

TEST(HueSaturation, RangeCases)
{
    HS::sParams p;
    const HueSaturationProcessing reds(p, std::vector<float>(7, 0.f).data());
    // 350 and 10 degrees lie on both sides of hue 0 in the flat part of the first range. 20
    // degrees is 25 of 30 degrees away from the outer edge at 45, and 50 is beyond it.
    for (auto [deg, w] : {std::pair{350.0, 1.0}, {10.0, 1.0}, {20.0, 25.0 / 30}, {50.0, 0.0}})
        EXPECT_NEAR(reds.rangeWeight(0, float(deg * kPi / 180)), w, 1e-5) << deg;

    // Lightness +1 / -1 in the range that holds the pixel: grey at max / min.
    for (float light : {1.f, -1.f}) {
        HS a;
        a.params.ranges[2].lightness = light; // yellows
        PixelPlane px(ChannelSet(kRGB), -1, {1, 1});
        // 200, 190, 40 has hue 56.25 and saturation 0.8. Lightness 1 leaves grey at the maximum
        // 200, and -1 gives 200 - 0.8 * 200 = 40.
        put<std::uint8_t>(px, 2, {200});
        put<std::uint8_t>(px, 3, {190});
        put<std::uint8_t>(px, 4, {40});
        BufferMgr buffers;
        a.Apply(px, px, whole(px, kRGB), nullptr, &buffers);
        for (int id : {2, 3, 4})
            EXPECT_EQ(get<std::uint8_t>(px, id)[0], light > 0 ? 200 : 40) << light;
    }

    // Near-neutral Lab keeps its lightness; CMYK Black passes.
    HS a;
    a.params.ranges[1].lightness = 0.9f;
    a.params.ranges[1].saturation = 0.7f;
    PixelPlane lab(ChannelSet(kLab), -3, {1, 1});
    // A and B of 0.505 are an offset of 0.01 on the -1 .. 1 scale, below the limit of 0.019. Their
    // hue is 0, the middle of the first range, so without that limit the strong values above would
    // apply in full.
    put<float>(lab, 9, {0.3f});
    put<float>(lab, 10, {0.505f});
    put<float>(lab, 11, {0.505f});
    BufferMgr buffers;
    a.Apply(lab, lab, whole(lab, kLab), nullptr, &buffers);
    EXPECT_FLOAT_EQ(get<float>(lab, 9)[0], 0.3f);
    EXPECT_NEAR(get<float>(lab, 10)[0], 0.505f, 1e-6);

    PixelPlane cmyk = randomPlane<std::uint8_t>(kCMYK, 46);
    PixelPlane out(ChannelSet(kCMYK), -1, cmyk.size());
    a.params = rangeParams();
    BufferMgr more;
    a.Apply(cmyk, out, whole(cmyk, kCMYK), nullptr, &more);
    EXPECT_EQ(get<std::uint8_t>(out, 8), get<std::uint8_t>(cmyk, 8));
    // Without a buffer manager the tables live for the call alone.
    PixelPlane spare(ChannelSet(kCMYK), -1, cmyk.size());
    a.Apply(cmyk, spare, whole(cmyk, kCMYK), nullptr, nullptr);
    // In place equals a separate plane.
    a.Apply(cmyk, cmyk, whole(cmyk, kCMYK), nullptr, &more);
    // The in-place run had to come last, since it overwrites the plane that the two other runs
    // read.
    for (int id : {5, 6, 7, 8}) {
        EXPECT_EQ(get<std::uint8_t>(out, id), get<std::uint8_t>(cmyk, id));
        EXPECT_EQ(get<std::uint8_t>(spare, id), get<std::uint8_t>(cmyk, id));
    }
}

TEST(HueSaturation, PartialSetsAndNan)
{
    HS a;
    a.params = rangeParams();
    PixelPlane s = randomPlane<std::uint8_t>(kRGB | bit(13), 47);
    PixelPlane d(ChannelSet(kRGB | bit(13)), -1, s.size());
    BufferMgr buffers;
    // Without blue there is no complete RGB colour to work on, so red and green are copied as they
    // are. Blue was not asked for and stays at the 0 of the new plane.
    a.Apply(s, d, whole(s, bit(2) | bit(3)), nullptr, &buffers);
    EXPECT_EQ(get<std::uint8_t>(d, 2), get<std::uint8_t>(s, 2));
    EXPECT_EQ(get<std::uint8_t>(d, 3), get<std::uint8_t>(s, 3));
    EXPECT_EQ(get<std::uint8_t>(d, 4), std::vector<std::uint8_t>(s.width() * s.height(), 0));
    PixelPlane e(ChannelSet(kRGB | bit(13)), -1, s.size());
    // Asked for alpha alone, the adjustment does not even copy it: the destination keeps its
    // zeros.
    a.Apply(s, e, whole(s, bit(13)), nullptr, &buffers);
    EXPECT_EQ(get<std::uint8_t>(e, 13), std::vector<std::uint8_t>(s.width() * s.height(), 0));

    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (bool colorize : {false, true}) {
        a.params.colorize = colorize;
        PixelPlane p(ChannelSet(kRGB), -3, {2, 1}), q(ChannelSet(kRGB), -3, {2, 1});
        // A NaN sample has to count as 0. q holds the same pixels with 0 in place of each NaN, its
        // red being the 0 of a new plane. As NaN is not equal to itself, a NaN left in the result
        // would fail the comparison too.
        put<float>(p, 2, {nan, nan});
        put<float>(p, 3, {0.4f, nan});
        put<float>(p, 4, {0.9f, nan});
        put<float>(q, 3, {0.4f, 0});
        put<float>(q, 4, {0.9f, 0});
        a.Apply(p, p, whole(p, kRGB), nullptr, &buffers);
        a.Apply(q, q, whole(q, kRGB), nullptr, &buffers);
        for (int id : {2, 3, 4})
            EXPECT_EQ(get<float>(p, id), get<float>(q, id)) << colorize;
    }
    // Far-off and infinite hue shifts end.
    a.params.colorize = false;
    // In single precision 1e30 minus one turn is 1e30 again, and infinity never gets smaller, so
    // taking off turns one at a time would not end. The results must still be numbers in 0 .. 1.
    a.params.ranges[0].hue = 1e30f;
    a.params.ranges[1].hue = std::numeric_limits<float>::infinity();
    PixelPlane f = randomPlane<float>(kRGB, 48, {8, 8});
    a.Apply(f, f, whole(f, kRGB), nullptr, &buffers);
    for (float v : get<float>(f, 2))
        EXPECT_TRUE(v >= 0 && v <= 1);
}
