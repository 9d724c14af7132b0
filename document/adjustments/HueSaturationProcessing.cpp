// The per-pixel rules of the hue-saturation adjustment and its colour conversions.
#include "document/adjustments/Adjustment_HueSaturation.h"

#include <algorithm>
#include <cmath>

namespace Orvik::Document {

namespace {

// Recolours one pixel at a time, either by shifting hue, saturation and lightness or by giving
// every pixel one hue and saturation. In the shifting rules, master lightness comes first, then
// the pixel's hue angle selects the active colour ranges, whose weighted shifts are added up by
// sums and applied before master hue and saturation. The constructor prepares the range edges and
// the list of active ranges, and the pixel rules only read them. Hue is in radians for the ranges,
// but the conversions take degrees, percentages and 0 to 255 channels, so each crossing needs its
// factor.
constexpr float kTwoPi = 6.2831855f;
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.295776f;

float clamp(float v, float lo, float hi)
{
    // NaN ends at lo.
    return v > lo ? (v < hi ? v : hi) : lo;
}

// Brings an angle into 0 .. 2 pi; far-off angles are folded first so the
// stepping stays short.
float wrapAngle(float a)
{
    // The negated test also catches NaN, which becomes 0 like the infinities, so neither loop
    // below can run on a value that never moves.
    if (!(std::fabs(a) < 1e4f))
        a = std::isfinite(a) ? std::fmod(a, kTwoPi) : 0.f;
    while (a < 0)
        a += kTwoPi;
    // The comparison is made in double because kTwoPi as a float lies slightly above 2 pi; an
    // angle equal to it therefore steps down to 0.
    while (double(a) > 2 * M_PI)
        a -= kTwoPi;
    return a;
}

// Saturation gain; chromaTest marks the Lab path's test on chroma c.
float gain(float E, bool chromaTest, float c)
{
    float r;
    bool positive = false;
    if (E > 1) {
        r = 1.f / (1.0000001f - 1.f);
        positive = true;
    } else if (E < -1) {
        r = -1;
    } else if (E > 0) {
        // Positive sums grow steeply: 0.5 gives a gain of about 1, which doubles the saturation.
        // The constant just above 1 keeps the divisor from reaching zero at E = 1.
        r = E / (1.0000001f - E);
        positive = true;
    } else {
        r = E > -1 ? E : E == -1 ? -1.f : 0.f; // NaN gives 0
    }
    // Nearly neutral Lab pixels get no positive gain, since a large factor would turn a tiny cast
    // into a visible colour. Negative gains still pass.
    if (chromaTest && positive && c < 0.019f)
        r = 0;
    return r;
}

float hslChannel(float m1, float m2, float x)
{
    // One step each way is enough because callers pass a hue of 0 to 360 moved by at most 120
    // degrees.
    if (x < 0)
        x += 360;
    if (x > 360)
        x -= 360;
    float v;
    if (x < 60)
        v = m1 + (m2 - m1) * x / 60;
    else if (x < 180)
        v = m2;
    else if (x < 240)
        v = m1 + (m2 - m1) * (4 - x / 60);
    else
        v = m1;
    // m1 and m2 are products of two percentages, so 10000 is full scale and 10000 * 0.0255 gives
    // 255.
    return v * 0.0255f;
}

} // namespace

namespace HueSaturationColor {

void rgbToHsv(int R, int G, int B, float& H, float& S, float& V)
{
    // The casts select the float overload; without them this would call itself.
    rgbToHsv(float(R), float(G), float(B), H, S, V);
}

void rgbToHsv(float R, float G, float B, float& H, float& S, float& V)
{
    const float mx = std::max(R, std::max(G, B));
    const float mn = std::min(R, std::min(G, B));
    V = mx / 2.55f;
    const float d = mx - mn;
    // Greys leave here, as does black, so neither division below meets a zero divisor. Hue 0 is
    // then only a placeholder.
    if (!(d > 0)) {
        H = 0;
        S = 0;
        return;
    }
    S = d * 100 / mx;
    // The 180 cancels in the differences below. For 255, 128, 0 the terms g and b are about 209.9
    // and 240, giving a hue of about 30 degrees.
    const float r = (mx - R) * 60 / d + 180, g = (mx - G) * 60 / d + 180, b = (mx - B) * 60 / d + 180;
    H = 0;
    if (R == mx)
        H = b - g;
    if (G == mx)
        H = r + 120 - b;
    if (B == mx)
        H = g + 240 - r;
    if (H < 0)
        H += 360;
    if (H > 360)
        H -= 360;
}

void rgbToHsl(float R, float G, float B, float& H, float& S, float& L)
{
    const float mx = std::max(R, std::max(G, B));
    const float mn = std::min(R, std::min(G, B));
    L = (mx + mn) * 10 / 51;
    const float d = mx - mn;
    if (!(d > 0)) {
        H = 0;
        S = 0;
        return;
    }
    // The divisor is the largest spread possible at this lightness. It cannot be zero for channels
    // in 0 to 255, because black and white have no spread and returned above.
    S = L < 50 ? d * 100 / (mx + mn) : d * 100 / (510 - mx - mn);
    const float r = (mx - R) * 60 / d + 180, g = (mx - G) * 60 / d + 180, b = (mx - B) * 60 / d + 180;
    H = 0;
    if (std::fabs(R - mx) < 1e-4f)
        H = b - g;
    if (std::fabs(G - mx) < 1e-4f)
        H = r + 120 - b;
    if (std::fabs(B - mx) < 1e-4f)
        H = g + 240 - r;
    if (H < 0)
        H += 360;
    if (H > 360)
        H -= 360;
}

void hsvToRgb(float H, float S, float V, float& R, float& G, float& B)
{
    if (S == 0) {
        R = G = B = V * 2.55f;
        return;
    }
    float h = H / 60;
    // A hue of 360 gives h = 6 and starts again at red; a negative or NaN hue also goes to sector
    // 0, so the conversion to int stays in range.
    if (!(h >= 0) || h >= 6)
        h = 0;
    const int i = int(h);
    const float f = h - float(i), s = S / 100, v = V / 100;
    const float p = (1 - s) * v, q = (1 - f * s) * v, t = (1 - (1 - f) * s) * v;
    float r, g, b;
    switch (i) {
    case 0: r = v, g = t, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    default: r = v, g = p, b = q; break;
    }
    R = r * 255;
    G = g * 255;
    B = b * 255;
}

void hslToRgb(float H, float S, float L, float& R, float& G, float& B)
{
    if (S == 0) {
        R = G = B = L * 255 / 100;
        return;
    }
    // m2 and m1 are the highest and lowest channel levels. S = 100 and L = 50 give 10000 and 0, a
    // fully saturated colour.
    const float m2 = L >= 50 ? S * 100 + L * 100 - S * L : (S + 100) * L;
    const float m1 = 200 * L - m2;
    R = hslChannel(m1, m2, H + 120);
    G = hslChannel(m1, m2, H);
    B = hslChannel(m1, m2, H - 120);
}

} // namespace HueSaturationColor

using namespace HueSaturationColor;

HueSaturationProcessing::HueSaturationProcessing(const Adjustment_HueSaturation::sParams& p, const float* cell)
    : masterHue_(cell[4]), masterSaturation_(cell[5]), masterLightness_(cell[6])
{
    for (int i = 0; i < 6; ++i) {
        const auto& r = p.ranges[i + 1];
        shift_[i][0] = r.hue;
        shift_[i][1] = r.saturation;
        shift_[i][2] = r.lightness;
        const float e[4] = {r.edge0, r.edge1, r.edge2, r.edge3};
        for (int k = 0; k < 4; ++k) {
            double a = double(e[k]) + M_PI;
            // The first range spans angle zero, so its upper edges go one turn further to keep the
            // four ascending. Edges of 135, 165, -165 and -135 degrees would become 315, 345, 375
            // and 405.
            if (i == 0 && k >= 2)
                a += 2 * M_PI;
            edge_[i][k] = float(a);
        }
        // Only ranges that shift something are listed, so sums does no work for the others.
        if (r.hue != 0 || r.saturation != 0 || r.lightness != 0)
            active_[activeCount_++] = i;
    }
}

void HueSaturationProcessing::sums(float h, float& L, float& H, float& S) const
{
    L = H = S = 0;
    for (int k = 0; k < activeCount_; ++k) {
        const int i = active_[k];
        const float w = rangeWeight(i, h);
        if (w == 0.f)
            continue;
        const float si = shift_[i][1];
        L += w * shift_[i][2];
        H += w * shift_[i][0];
        // On a slope, a positive saturation shift uses a raised weight: w = 0.5 and si = 0.5 give
        // 0.5 to the power 0.55, about 0.68, and so add 0.34 rather than 0.25.
        S += (si > 0 && w != 1.f ? std::pow(w, 1.05f - si) : w) * si;
    }
}

float HueSaturationProcessing::rangeWeight(int i, float x) const
{
    const float* e = edge_[i];
    // The second pass tries the angle one turn later, for a range reaching past 2 pi. With edges
    // at 315, 345, 375 and 405 degrees, 30 becomes 390 and weighs 0.5. Equal neighbouring edges
    // leave their slope empty, so it never divides by zero.
    for (int pass = 0; pass < 2; ++pass) {
        if (e[1] <= x && x <= e[2])
            return 1;
        if (e[0] <= x && x < e[1])
            return (x - e[0]) / (e[1] - e[0]);
        if (e[2] < x && x <= e[3])
            return (x - e[3]) / (e[2] - e[3]);
        x += kTwoPi;
    }
    return 0;
}

bool HueSaturationProcessing::isIdentity() const
{
    return activeCount_ == 0 && masterHue_ == 0 && masterSaturation_ == 0 && masterLightness_ == 0;
}

void HueSaturationProcessing::rgbPixel(float& r, float& g, float& b, bool byteSteps) const
{
    float y[3] = {r, g, b};
    const float l = masterLightness_;
    for (float& v : y) {
        v = l > 0 ? v + (1 - v) * l : v + v * l;
        v = clamp(v, 0, 1);
    }
    float H, S, V;
    // Byte steps cut the fraction off before the hue is found, so 0.5 enters as 127 rather than
    // 127.5.
    if (byteSteps)
        rgbToHsv(int(y[0] * 255), int(y[1] * 255), int(y[2] * 255), H, S, V);
    else
        rgbToHsv(y[0] * 255, y[1] * 255, y[2] * 255, H, S, V);
    const float h = H * kDegToRad, s = S / 100, v = V / 100;
    float Lsum, Hsum, Ssum;
    sums(h, Lsum, Hsum, Ssum);
    Lsum = clamp(Lsum, -1, 1);
    float s1, v1;
    if (Lsum >= 0) {
        s1 = clamp(s - Lsum * s, 0, 1);
        v1 = v;
    } else if (Lsum <= -1) {
        // At full darkening the pixel becomes a grey at its lowest channel, since v - s * v is
        // that channel.
        s1 = 0;
        v1 = clamp(v - s * v, 0, 1);
    } else {
        const float a = std::fabs(Lsum);
        const float q = s / 2;
        // P is a smooth curve that maps saturation 0 to 0 and 1 to 1. At s = 0.5 it gives 0.3125,
        // and with a = 0.5 the new saturation is about 0.33.
        const float P = 2 * float(double(3 * q * q) - 2.0 * double(q) * double(q) * double(q));
        const float B = std::pow(P, 1 / (1 - 0.75f * a));
        s1 = clamp(s - (s - B) * a, 0, 1);
        v1 = clamp(v - a * s * v, 0, 1);
    }
    float R1, G1, B1;
    hsvToRgb(h * kRadToDeg, s1 * 100, v1 * 100, R1, G1, B1);
    float H2, S2, L2;
    rgbToHsl(clamp(R1, 0, 255), clamp(G1, 0, 255), clamp(B1, 0, 255), H2, S2, L2);
    float hue = H2 * kDegToRad, sat = S2 / 100;
    const float light = L2 / 100;
    hue = wrapAngle(hue + Hsum);
    sat = sat + gain(Ssum, false, 0) * sat;
    hue = wrapAngle(hue + masterHue_);
    const float m = masterSaturation_;
    const float m1 = m > 0 ? m / (1.0000001f - m) : m;
    // The clamp waits until both gains are in: 0.6 doubled by the ranges is 1.2, and a master of
    // -0.5 brings it back to 0.6.
    sat = clamp(sat + m1 * sat, 0, 1);
    float R, G, B;
    hslToRgb(hue * kRadToDeg, sat * 100, light * 100, R, G, B);
    r = clamp(R / 255, 0, 1);
    g = clamp(G / 255, 0, 1);
    b = clamp(B / 255, 0, 1);
}

void HueSaturationProcessing::labPixel(float L, float A, float B, float F, float& outL, float& outA,
                                       float& outB) const
{
    // Turning by an eighth of a circle puts equal positive A and B offsets at angle 0, the scale
    // on which the range edges are tested.
    float theta = float(double(std::atan2(B - 0.5f, A - 0.5f)) - M_PI / 4);
    if (theta < 0)
        theta += kTwoPi;
    const float l = masterLightness_;
    const float L1 = clamp(float(l > 0 ? L + (1 - L) * l : (double(l) + 1) * L) * F, 0, F);
    float Lsum, Hsum, Ssum;
    sums(theta, Lsum, Hsum, Ssum);
    const float m = clamp(Lsum, -1, 1);
    float a = 2 * (A - 0.5f), b = 2 * (B - 0.5f);
    float L2 = L1;
    // Range lightness is skipped near neutral, where the hue angle means little. The limit applies
    // to the doubled offsets, so it is 0.0095 on the 0 to 1 scale.
    if (std::max(std::fabs(a), std::fabs(b)) >= 0.019f) {
        const float x = L1 / F;
        L2 = clamp(float(m > 0 ? x + (1 - x) * m : (double(m) + 1) * x) * F, 0, F);
    }
    const float u = Hsum;
    float a1 = a * std::cos(u) - b * std::sin(u);
    float b1 = b * std::cos(u) + a * std::sin(u);
    const float c1 = clamp(std::max(std::fabs(a1), std::fabs(b1)), 0, 1);
    const float E = gain(Ssum, true, c1);
    if (c1 >= 0.001f) {
        const float k = (c1 * E + c1) / c1;
        a1 *= k;
        b1 *= k;
    }
    const float M = masterHue_;
    float a2 = a1 * std::cos(M) - b1 * std::sin(M);
    float b2 = b1 * std::cos(M) + a1 * std::sin(M);
    const float c2 = std::max(std::fabs(a2), std::fabs(b2));
    const float ms = masterSaturation_;
    const float m1 = ms > 0 ? (c2 < 0.005f ? 0.f : ms / (1.0000001f - ms)) : ms;
    // Chroma is the larger of the two offsets. Scaling both by G / c2 keeps their ratio: 2 and 1
    // with no master gain become 1 and 0.5, whereas clamping each alone would change the hue.
    const float G = clamp(c2 + m1 * c2, 0, 1);
    if (c2 >= 0.001f) {
        a2 *= G / c2;
        b2 *= G / c2;
    }
    a2 = clamp(a2, -1, 1);
    b2 = clamp(b2, -1, 1);
    outL = clamp(L2, 0, F);
    outA = a2 * 0.5f + 0.5f;
    outB = b2 * 0.5f + 0.5f;
}

// The stored hue is used as degrees, so a hueColorize of 3.6 is a full turn; saturation becomes a
// percentage.
HueSaturationColorizeProcessing::HueSaturationColorizeProcessing(const Adjustment_HueSaturation::sParams& p)
    : hue_(p.hueColorize * 100), sat_(p.saturationColorize * 100), light_(p.lightnessColorize)
{
}

float HueSaturationColorizeProcessing::lightnessOf(float l) const
{
    const float v = light_ <= 0 ? float((double(light_) + 1) * double(l)) : l + (1 - l) * light_;
    return clamp(v, 0, 1);
}

void HueSaturationColorizeProcessing::rgbPixel(float& r, float& g, float& b) const
{
    // Only the HSL lightness of the pixel counts (as rgbToHsl gives it).
    const float R0 = r * 255, G0 = g * 255, B0 = b * 255;
    const float L = (std::max(R0, std::max(G0, B0)) + std::min(R0, std::min(G0, B0))) * 10 / 51;
    float R, G, B;
    hslToRgb(hue_, sat_, lightnessOf(L / 100) * 100, R, G, B);
    r = R / 255;
    g = G / 255;
    b = B / 255;
}

void HueSaturationColorizeProcessing::labPixel(float& L, float& A, float& B) const
{
    const float theta = float(double(hue_) * M_PI / 180 + M_PI / 4);
    // Dividing by the larger of sine and cosine, which is at least 0.7, makes the larger offset
    // exactly 0.8 of the saturation. Hue 0 at full saturation gives A = B = 0.9.
    const float k = (sat_ / 100) * 0.8f / std::max(std::fabs(std::sin(theta)), std::fabs(std::cos(theta)));
    A = clamp(0.5f + 0.5f * k * std::cos(theta), 0, 1);
    B = clamp(0.5f + 0.5f * k * std::sin(theta), 0, 1);
    L = lightnessOf(L);
}

void HueSaturationColorizeProcessing::cmykPixel(float& c, float& m, float& y, float& k) const
{
    // Black is folded into each ink first, so the RGB rule sees (1 - c) * (1 - k) for red and
    // likewise for the others.
    float r = 1 - (c * (1 - k) + k), g = 1 - (m * (1 - k) + k), b = 1 - (y * (1 - k) + k);
    rgbPixel(r, g, b);
    c = 1 - r;
    m = 1 - g;
    y = 1 - b;
    const float K = std::min(1.f, std::min(c, std::min(m, y)));
    // The ink shared by all three moves to black and the rest is rescaled: 0.4, 0.7, 0.7 become 0,
    // 0.5, 0.5 with k = 0.4. Full black would divide by zero, hence the other branch.
    if (K != 1) {
        c = (c - K) / (1 - K);
        m = (m - K) / (1 - K);
        y = (y - K) / (1 - K);
    } else {
        c = m = y = 0;
    }
    k = K;
}

} // namespace Orvik::Document
