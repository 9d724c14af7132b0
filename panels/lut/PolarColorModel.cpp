/*
 * Converts RGB bytes to angle, saturation and lightness and back in seven colour models, and draws
 * two images from that: a colour wheel and a scatter of a picture's pixels over it. toPolar and
 * fromPolar take model numbers from 1 and pass them on less one, so the switches in rgbToPolar and
 * polarToRgb must keep the same case order. Every change to an offset or scale in one switch needs
 * its inverse in the other. The constructor fills the curve tables that the const conversions
 * read. Both renderers report progress by row and return false once cancelled.
 */
#include "panels/lut/PolarColorModel.h"

#include "storage/ProgressData.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Orvik {

namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;
// Both turns are subtracted in rgbToPolar and added back in polarToRgb. They bring pure red, which
// lies near 40° in the Lab plane and 108.6° in the YUV plane, to about hue 0, in line with the
// hexcone models.
constexpr float kLabTurn = 0.6981317f; // 40°
constexpr float kYuvTurn = 1.8954276f; // 108.6°

// Corrects by one turn at most, which is enough for rgbToPolar: its hues lie within one turn of
// the target range even after the offsets.
float wrapOnce(float a)
{
    if (a < 0)
        a += PolarColorModel::kTwoPi;
    else if (a >= PolarColorModel::kTwoPi)
        a -= PolarColorModel::kTwoPi;
    return a;
}

float clampf(float v, float lo, float hi)
{
    // NaN passes through, because both comparisons with it are false; polarToRgb therefore tests
    // for it separately.
    return std::min(std::max(v, lo), hi);
}

// Which channel's hexcone formula applies when several share the maximum.
enum class Ties { BlueFirst, RedFirst };

// Degrees in [0, 360); 0 when all channels are equal.
float hexconeHue(float r, float g, float b, Ties ties, float tolerance)
{
    const float mx = std::max({r, g, b});
    const float d = mx - std::min({r, g, b});
    // Equal channels have no hue, and the formulas below would divide by zero.
    if (d == 0)
        return 0;
    // With a tolerance, a channel that rounding left just under the maximum still counts as
    // leading; with 0 the test is exact.
    auto isMax = [&](float c) { return tolerance > 0 ? std::fabs(mx - c) < tolerance : c == mx; };
    float h;
    if (ties == Ties::BlueFirst) {
        if (isMax(b))
            h = 240 + 60 * (r - g) / d;
        else if (isMax(g))
            h = 120 + 60 * (b - r) / d;
        else
            h = 60 * (g - b) / d;
    } else {
        if (isMax(r))
            h = 60 * (g - b) / d;
        else if (isMax(g))
            h = 120 + 60 * (b - r) / d;
        else
            h = 240 + 60 * (r - g) / d;
    }
    // Only the red formula can go below 0. Magenta (255, 0, 255) gives -60 there and is lifted to
    // 300, the same hue the blue formula yields as 240 + 60.
    if (h < 0)
        h += 360;
    return h;
}

// The fully saturated colour of a hue in degrees, ramps of 255/60 per degree.
PolarColorModel::RGB pureColour(float h)
{
    // Neighbouring ramps meet at their limits, so it does not matter which side takes a limit: 60
    // gives (255, 255, 0) either way, and 90 gives (127.5, 255, 0).
    constexpr float k = 4.25f;
    if (h <= 60)
        return {255, k * h, 0};
    if (h <= 120)
        return {255 - k * (h - 60), 255, 0};
    if (h <= 180)
        return {0, 255, k * (h - 120)};
    if (h <= 240)
        return {0, 255 - k * (h - 180), 255};
    if (h <= 300)
        return {k * (h - 240), 0, 255};
    return {255, 0, 255 - k * (h - 300)};
}

// Without SSE4.1 std::trunc and std::round are library calls; these two are
// inline and exact below 2^23 (beyond, and for NaN, the value is kept).
float truncSmall(float v)
{
    return std::fabs(v) < 8388608.0f ? float(int(v)) : v;
}

// Halves away from zero, for v >= 0.
float roundSmall(float v)
{
    const float t = truncSmall(v);
    // Comparing the remainder is exact, whereas adding 0.5 and truncating would turn 0.49999997
    // into 1, since that sum rounds up in float.
    return v - t >= 0.5f ? t + 1 : t;
}

// Sine and cosine of one finite angle together, without the library's
// calls: quadrant by rounding to multiples of π/2 (split in two parts so the
// remainder stays exact), then short series on [−π/4, π/4]; within 1e-6.
void sinCos(float t, float& sine, float& cosine)
{
    const float q = t * 0.63661977f; // 2/π
    // Conversion to int truncates toward zero, so the half is added on the side of the sign to
    // reach the nearest multiple. The angle must be small enough for the quotient to fit an int.
    const float k = q >= 0 ? float(int(q + 0.5f)) : -float(int(0.5f - q));
    const float r = (t - k * 1.5707963f) - k * 7.5497894e-8f;
    const float r2 = r * r;
    const float sr = r * (1 + r2 * (-1.6666667e-1f + r2 * (8.3333310e-3f + r2 * -1.9840874e-4f)));
    const float cr = 1 + r2 * (-0.5f + r2 * (4.1666638e-2f + r2 * (-1.3888378e-3f + r2 * 2.4760495e-5f)));
    // The mask also works for negative k: -1 becomes quadrant 3.
    const int quadrant = int(k) & 3;
    const bool swap = quadrant & 1;
    // An odd quadrant exchanges the two series. For t = 2, k is 1 and r is 0.429, so the sine is
    // cos(r) = 0.909 and the cosine is -sin(r) = -0.416.
    const float s0 = swap ? cr : sr, c0 = swap ? sr : cr;
    sine = (quadrant & 2) ? -s0 : s0;
    // Adding one before the mask picks quadrants 1 and 2, where the cosine is negative.
    cosine = ((quadrant + 1) & 2) ? -c0 : c0;
}

int roundByte(float v)
{
    const float r = std::round(v); // halves away from zero
    return r <= 0 ? 0 : r >= 255 ? 255 : int(r);
}

} // namespace

PolarColorModel::PolarColorModel()
{
    for (int i = 0; i < kTableSize; ++i) {
        // Entry 511 stands for x = 1. readTable and decode use the same 511, so the three must
        // change together.
        const float x = float(i) / 511.0f;
        // Table 0 decodes sRGB to linear light and table 3 encodes it again; table 1 is the Lab
        // curve and table 2 its inverse. Each has a straight piece near 0 that meets the power
        // curve at the threshold.
        m_tables[0][std::size_t(i)] = x > 0.04045f ? std::pow((x + 0.055f) / 1.055f, 2.4f) : x / 12.92f;
        m_tables[1][std::size_t(i)] = x > 0.008856f ? std::pow(x, 0.33333334f) : 7.787f * x + 0.13793103f;
        m_tables[2][std::size_t(i)] = x > 0.206893f ? x * x * x : (x - 0.13793103f) / 7.787f;
        m_tables[3][std::size_t(i)] =
            x > 0.0031308f ? 1.055f * std::pow(x, 0.41666666f) - 0.055f : 12.92f * x;
    }
}

float PolarColorModel::readTable(const std::array<float, kTableSize>& t, float x)
{
    // Clamped position instead of early returns: out-of-gamut values come in
    // random order. NaN falls to the first entry like anything at or below 0.
    float pos = x * 511.0f;
    pos = pos > 0 ? pos : 0.0f;
    pos = pos < float(kTableSize - 1) ? pos : float(kTableSize - 1);
    // Stopping one entry short keeps i + 1 inside the table; at the last position the fraction is
    // 1 and the last entry results. For x = 0.5 the position is 255.5, halfway between entries 255
    // and 256.
    const int i = std::min(int(pos), kTableSize - 2);
    const float f = pos - float(i);
    return t[std::size_t(i)] + (t[std::size_t(i) + 1] - t[std::size_t(i)]) * f;
}

float PolarColorModel::decode(int byte) const
{
    const int v = std::min(std::max(byte, 0), 255);
    // Integer division takes the entry at or below the position without interpolating: 128 reads
    // entry 256 and 255 reads entry 511.
    return m_tables[0][std::size_t(v * 511 / 255)];
}

void PolarColorModel::rgbToLab(float r, float g, float b, float& L, float& a, float& bb) const
{
    // Byte inputs: fractions and NaN are cut to the byte below (NaN to 0).
    auto byteOf = [](float v) { return v > 0 ? int(std::min(v, 255.0f)) : 0; };
    const float lr = decode(byteOf(r)), lg = decode(byteOf(g)), lb = decode(byteOf(b));
    // Each row is divided by its white value, so white gives about 1 on all three axes. That puts
    // L at 100 and keeps a and b near 0 for greys.
    const float X = (41.24f * lr + 35.76f * lg + 18.05f * lb) / 95.047f;
    const float Y = (21.26f * lr + 71.52f * lg + 7.22f * lb) / 100.0f;
    const float Z = (1.93f * lr + 11.92f * lg + 95.05f * lb) / 108.883f;
    const float fx = labF(X), fy = labF(Y), fz = labF(Z);
    L = 116 * fy - 16;
    a = 500 * (fx - fy);
    bb = 200 * (fy - fz);
}

PolarColorModel::RGB PolarColorModel::labToRgb(float L, float a, float b) const
{
    const float fy = (L + 16) * (1.0f / 116);
    const float fx = fy + a * (1.0f / 500);
    const float fz = fy - b * (1.0f / 200);
    // Multiplying by the white values undoes the division in rgbToLab, on a scale of 0 to 1
    // instead of percent.
    const float x = labFInverse(fx) * 0.95047f, y = labFInverse(fy), z = labFInverse(fz) * 1.08883f;
    const float lin[3] = {3.2406f * x - 1.5372f * y - 0.4986f * z, -0.9689f * x + 1.8758f * y + 0.0415f * z,
                          0.0557f * x - 0.204f * y + 1.057f * z};
    float out[3];
    for (int c = 0; c < 3; ++c) {
        // The added half makes the truncation below round to the nearest byte.
        float v = 255 * encode(lin[c]) + 0.5f;
        // The byte range, then truncation toward zero.
        v = v > 0 ? v : 0.0f;
        out[c] = float(int(v < 255 ? v : 255.0f));
    }
    return {out[0], out[1], out[2]};
}

PolarColorModel::RGB PolarColorModel::hsvToRgb(float h, float s, float v)
{
    // The six sectors as one formula per channel (k the hue in sixths,
    // moved by 5, 3 and 1 for red, green and blue): no switch to mispredict.
    // A hue outside [0, 360) counts as 0, as the sector formulas had it.
    float H = h * (1.0f / 60);
    // NaN fails both comparisons and so becomes 0 as well.
    H = H >= 0 && H < 6 ? H : 0.0f;
    const float vs = v * s;
    auto channel = [&](float n) {
        float k = n + H;
        k -= k >= 6 ? 6.0f : 0.0f;
        // The ramp is the share of saturation taken away from the channel. For hue 120, H is 2:
        // red has k = 1 and blue k = 3, both with ramp 1, while green has k = 5 and ramp 0, which
        // leaves pure green.
        const float ramp = std::max(0.0f, std::min(std::min(k, 4 - k), 1.0f));
        return (v - vs * ramp) * 255;
    };
    // Greys come back as whole bytes, while coloured results stay fractional for the caller to
    // round.
    const float grey = std::min(std::max(roundSmall(v * 255), 0.0f), 255.0f);
    const bool flat = s == 0;
    return {flat ? grey : channel(5), flat ? grey : channel(3), flat ? grey : channel(1)};
}

// Takes the pure colour of the hue and mixes it with white or black until its mean equals that of
// the input. The share of white is reported as positive light, the share of black as negative.
// Saturation is how far red lies from the mean compared with the mixed colour. For (255, 128, 128)
// the means are 170.3 and 85, so light is about 50 and saturation 1.
void PolarColorModel::rgbToHueLight(float r, float g, float b, float& hue, float& lightPercent,
                                    float& saturation)
{
    const float d = std::max({r, g, b}) - std::min({r, g, b});
    hue = hexconeHue(r, g, b, Ties::RedFirst, 0);
    RGB p = d == 0 ? RGB{0, 0, 0} : pureColour(hue);
    const float m = (r + g + b) / 3;
    const float pm = (p.r + p.g + p.b) / 3;
    float k = 0;
    if (m > pm) {
        // A pure colour has a mean of at most 170, so this divisor stays positive; only red is
        // mixed, as the saturation needs no other channel.
        k = (m - pm) / (255 - pm);
        p.r += (255 - p.r) * k;
    } else if (m < pm) {
        k = (m - pm) / pm;
        p.r += k * p.r;
    }
    lightPercent = 100 * k;
    saturation = p.r == m ? 0 : std::min(1.0f, std::fabs((r - m) / (p.r - m)));
}

PolarColorModel::Polar PolarColorModel::rgbToPolar(int index, float r, float g, float b) const
{
    Polar o;
    float hue = 0; // radians, model offsets included
    const float mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const float d = mx - mn;
    switch (index) {
    case 0: { // HSL
        // The factor 10/51 turns the sum of two bytes into percent: 510 gives 100.
        const float lp = (mx + mn) * 10 / 51;
        float sp = 0;
        if (d > 0)
            sp = lp < 50 ? 100 * d / (mx + mn) : 100 * d / (510 - mx - mn);
        o.lightness = lp / 100;
        o.saturation = sp / 100;
        hue = hexconeHue(r, g, b, Ties::BlueFirst, 0.0001f) * kDegToRad;
        break;
    }
    case 1: { // HSV, on whole bytes
        // Branch-free: colours come in random order, so every test of which
        // channel leads would be a misprediction; one division serves both
        // the saturation and the hue slope.
        const float ri = truncSmall(r), gi = truncSmall(g), bi = truncSmall(b);
        const float vmx = std::max(ri, std::max(gi, bi)), vd = vmx - std::min(ri, std::min(gi, bi));
        // vd·vmx is at least 1 whenever vd > 0 (whole bytes); for grey vd is 0
        // and so is everything it multiplies.
        const float rcp = 1.0f / std::max(vd * vmx, 1.0f);
        o.lightness = vmx * (1.0f / 255);
        o.saturation = vd * vd * rcp;
        // Whole bytes: the 0.1 tie tolerance is plain equality. Blue leads
        // ties, then green; the weights are 0 or 1.
        const float bw = float(bi == vmx), gw = float(gi == vmx) * (1 - bw), rw = 1 - bw - gw;
        const float num = bw * (ri - gi) + gw * (bi - ri) + rw * (gi - bi);
        // In a grey all channels tie and blue leads, so without the vd > 0 factor it would get hue
        // 240 instead of 0.
        float h = float(vd > 0) * (240 * bw + 120 * gw) + 60 * num * (vmx * rcp);
        h += 360 * float(h < 0);
        const float angle = h * kDegToRad + kQuarterPi;
        o.angle = angle - kTwoPi * float(angle >= kTwoPi);
        return o;
    }
    case 2: { // HSI
        const float fr = r / 255, fg = g / 255, fb = b / 255;
        const float I = (fr + fg + fb) / 3;
        const float fmn = std::min({fr, fg, fb});
        o.lightness = I;
        // A zero minimum gives 1 directly, which also spares black the division 0 / 0.
        o.saturation = fmn > 0 ? 1 - fmn / I : 1;
        const float q = 2 * ((fr - fb) * (fr - fb) + (fr - fg) * (fr - fg) + (fg - fb) * (fg - fb));
        if (q != 0) {
            // Rounding can push the quotient slightly past 1, where acos would return NaN.
            hue = std::acos(clampf((2 * fr - fg - fb) / std::sqrt(q), -1, 1));
            // acos covers only half the circle; colours with more blue than green lie in the other
            // half.
            if (fb > fg)
                hue = kTwoPi - hue;
        } else {
            // Greys have no hue, so they share one fixed value, which wrapOnce brings into range.
            hue = -2;
        }
        break;
    }
    case 3: { // Lab
        float L, a, bb;
        rgbToLab(r, g, b, L, a, bb);
        hue = std::atan2(bb, a) - kLabTurn;
        // polarToRgb undoes this scale, so both must change together; the same holds for YUV
        // below.
        o.saturation = std::sqrt(a * a + bb * bb) / 127 * 0.94f;
        o.lightness = L / 100;
        break;
    }
    case 4: { // YUV, JPEG full range
        const float Y = 0.299f * r + 0.587f * g + 0.114f * b;
        const float cr = 0.5f * r - 0.41869f * g - 0.08131f * b;
        const float cb = -0.16874f * r - 0.33126f * g + 0.5f * b;
        hue = std::atan2(cr, cb) - kYuvTurn;
        o.saturation = std::sqrt(cb * cb + cr * cr) / 127.5f * 0.94f;
        o.lightness = Y / 255;
        break;
    }
    case 5: { // AHSL
        float h, lp, s;
        rgbToHueLight(r, g, b, h, lp, s);
        hue = h * kDegToRad;
        o.saturation = s;
        // Maps light from -100..100 to 0..1, with the pure colour at 0.5.
        o.lightness = (lp + 100) / 200;
        break;
    }
    case 6: // HCY
        o.lightness = (0.299f * r + 0.587f * g + 0.114f * b) / 255;
        o.saturation = d / 255;
        hue = hexconeHue(r, g, b, Ties::RedFirst, 0) * kDegToRad;
        break;
    default:
        o.angle = kQuarterPi;
        return o;
    }
    // HSV and unknown indices have returned before this point with their angle already complete.
    o.angle = wrapOnce(hue + kQuarterPi);
    return o;
}

PolarColorModel::RGB PolarColorModel::polarToRgb(int index, float angle, float s, float l) const
{
    if (index < 0 || index > 6)
        return {};
    float a = angle - kQuarterPi;
    // The angles toPolar gives land here below 0 an eighth of the time.
    a += a < 0 && a >= -kTwoPi ? kTwoPi : 0.0f;
    if (!std::isfinite(a))
        a = 0;
    else if (a < 0 || a >= kTwoPi) {
        a = std::fmod(a, kTwoPi);
        if (a < 0)
            a += kTwoPi;
        // A tiny negative remainder plus a full turn can round to the full turn itself, which is
        // outside the range the sectors expect.
        if (a >= kTwoPi)
            a = 0;
    }
    l = clampf(l, 0, 1);
    if (!(l == l))
        l = 0;
    // Lab and YUV take the saturation as it comes, because their chroma is not bounded by 1 and
    // their results are clamped to bytes at the end.
    if (index != 3 && index != 4)
        s = s == s ? clampf(s, 0, 1) : 0;
    const float h = a * kRadToDeg;
    switch (index) {
    case 0: { // HSL
        if (s == 0) {
            const float c = l * 255;
            return {c, c, c};
        }
        // M is the largest channel and m the smallest, with l as their mean: l = 0.5 and s = 1
        // give 1 and 0. Each channel then reads the same trapezoid, shifted by 120 degrees.
        const float M = l >= 0.5f ? l + s - l * s : l * (1 + s);
        const float m = 2 * l - M;
        auto channel = [&](float x) {
            if (x < 0)
                x += 360;
            else if (x >= 360)
                x -= 360;
            float v;
            if (x < 60)
                v = m + (M - m) * x / 60;
            else if (x < 180)
                v = M;
            else if (x < 240)
                v = m + (M - m) * (4 - x / 60);
            else
                v = m;
            return v * 255;
        };
        return {channel(h + 120), channel(h), channel(h - 120)};
    }
    case 1:
        return hsvToRgb(h, s, l);
    case 2: { // HSI
        const float w = (1 - s) * l;
        auto lifted = [&](float deg) {
            // The angle stays in 0..120, so the lower cosine is at least 0.5 and cannot reach
            // zero. Results are not clamped here: red at s = 1 and l = 1 gives 3·255, which
            // renderWheel cuts in roundByte.
            return l * (1 + s * std::cos(deg * kDegToRad) / std::cos((60 - deg) * kDegToRad));
        };
        float R, G, B;
        if (h < 120) {
            B = w;
            R = lifted(h);
            // The mean of the three channels is l, so the last one follows from the other two.
            G = 3 * l - R - B;
        } else if (h < 240) {
            R = w;
            G = lifted(h - 120);
            B = 3 * l - R - G;
        } else {
            G = w;
            B = lifted(h - 240);
            R = 3 * l - G - B;
        }
        return {R * 255, G * 255, B * 255};
    }
    case 3: { // Lab
        const float C = s / 0.94f * 127;
        float sn, cs;
        sinCos(a + kLabTurn, sn, cs);
        return labToRgb(l * 100, C * cs, C * sn);
    }
    case 4: { // YUV
        const float Y = l * 255;
        const float C = s / 0.94f * 127.5f;
        float sn, cs;
        sinCos(a + kYuvTurn, sn, cs);
        const float cb = C * cs, cr = C * sn;
        return {clampf(Y + 1.402f * cr, 0, 255), clampf(Y - 0.34414f * cb - 0.71414f * cr, 0, 255),
                clampf(Y + 1.772f * cb, 0, 255)};
    }
    case 5: { // AHSL
        // Greys start from black, as in rgbToHueLight. Grey 51 was stored as lightness 0.6, so w
        // is 0.2 and 255·0.2 returns 51.
        RGB p = s > 0 ? pureColour(h) : RGB{0, 0, 0};
        const float w = 2 * l - 1;
        float* ch[3] = {&p.r, &p.g, &p.b};
        for (float* c : ch)
            *c = w > 0 ? *c + (255 - *c) * w : w < 0 ? *c + *c * w : *c;
        // The mean is taken after the mix, because saturation was measured around that same mean.
        const float m = (p.r + p.g + p.b) / 3;
        for (float* c : ch)
            *c = m + (*c - m) * s;
        return p;
    }
    default: { // HCY
        const float C = s, H = h / 60;
        const float X = C * (1 - std::fabs(std::fmod(H, 2.0f) - 1));
        RGB c1;
        if (C != 0) {
            if (H <= 1)
                c1 = {C, X, 0};
            else if (H <= 2)
                c1 = {X, C, 0};
            else if (H <= 3)
                c1 = {0, C, X};
            else if (H <= 4)
                c1 = {0, X, C};
            else if (H <= 5)
                c1 = {X, 0, C};
            else
                c1 = {C, 0, X};
        }
        // Shifts all channels equally so that their weighted sum equals l; the clamp can disturb
        // this for strong colours near black or white.
        const float m = l - (0.299f * c1.r + 0.587f * c1.g + 0.114f * c1.b);
        return {clampf(m + c1.r, 0, 1) * 255, clampf(m + c1.g, 0, 1) * 255, clampf(m + c1.b, 0, 1) * 255};
    }
    }
}

PolarColorModel::Polar PolarColorModel::toPolar(int model, float r, float g, float b) const
{
    return rgbToPolar(model - 1, r, g, b);
}

PolarColorModel::RGB PolarColorModel::fromPolar(int model, float angle, float saturation,
                                                float lightness) const
{
    return polarToRgb(model - 1, angle, saturation, lightness);
}

namespace {

void startSteps(DataStorage::ProgressData* progress, int n)
{
    if (progress)
        progress->setStepCount(n);
}

// After a row: false when the owner asked to stop.
bool rowDone(DataStorage::ProgressData* progress)
{
    if (!progress)
        return true;
    if (progress->isCancelled())
        return false;
    progress->step();
    return true;
}

} // namespace

bool PolarColorModel::renderWheel(int model, int radius, int margin, float factor, QImage& image,
                                  DataStorage::ProgressData* progress) const
{
    // An odd side gives the wheel a true centre pixel.
    const int n = 2 * (radius + margin) + 1;
    image = QImage(n, n, QImage::Format_RGB32);
    // Rows a cancelled run leaves are black, not whatever the allocation held.
    image.fill(Qt::black);
    const float c = float(radius + margin);
    const float r1 = float(radius) * factor;
    startSteps(progress, n);
    for (int i = 0; i < n; ++i) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(i));
        // Image rows run downward, so y is flipped to let angles grow counter-clockwise;
        // renderScatter subtracts the sine for the same reason.
        const float dy = c - float(i);
        for (int x = 0; x < n; ++x) {
            const float dx = float(x) - c;
            // Beyond the rim the radius stays at 1, so the margin and corners continue the rim's
            // colours.
            const float r = std::min(std::sqrt(dx * dx + dy * dy) / r1, 1.0f);
            const float light = model == Lab ? 0.6f : model == HSV ? 0.4f + 0.4f * r : 0.4f;
            const RGB o = fromPolar(model, std::atan2(dy, dx), r, light);
            line[x] = qRgb(roundByte(o.r), roundByte(o.g), roundByte(o.b));
        }
        if (!rowDone(progress))
            return false;
    }
    return true;
}

bool PolarColorModel::renderScatter(int model, int radius, int margin, float factor, QImage& image,
                                    const QImage& source, DataStorage::ProgressData* progress) const
{
    const int n = 2 * (radius + margin) + 1;
    const float r1 = float(radius) * factor;
    // Distances below are taken from pixel centres, so the extra half puts a grey on the same
    // pixel as the wheel's centre.
    const float c = float(radius + margin) + 0.5f;
    std::vector<float> density(std::size_t(n) * std::size_t(n), 0.0f);
    // The dot radius is at least 2.5 pixels and grows with the plot: a radius of 600 gives 4.5.
    const float u = std::max(2.5f, std::floor(r1 / 150) + 0.5f);
    const float u2 = u * u;
    const QImage src = source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
                           ? source
                           : source.convertToFormat(QImage::Format_ARGB32);
    const int W = src.width(), H = src.height();
    // Larger sources weigh each pixel less: 500 x 300 gives 4 / 800 = 0.005. An empty source gets
    // 0 instead of a division by zero.
    const float w = W + H > 0 ? 4.0f / float(W + H) : 0.0f;
    startSteps(progress, H);
    for (int y = 0; y < H; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < W; ++x) {
            const QRgb p = line[x];
            const Polar pol = toPolar(model, float(qRed(p)), float(qGreen(p)), float(qBlue(p)));
            const float px = c + pol.saturation * r1 * std::cos(pol.angle);
            const float py = c - pol.saturation * r1 * std::sin(pol.angle);
            // Must come before the conversions to int, which are undefined for infinity and NaN.
            if (!std::isfinite(px) || !std::isfinite(py))
                continue;
            // The dot's box is cut to the grid, so a point near or past the edge cannot write
            // outside the array.
            const int k0 = std::max(0, int(std::floor(py - u))),
                      k1 = std::min(n - 1, int(std::floor(py + u)));
            const int j0 = std::max(0, int(std::floor(px - u))),
                      j1 = std::min(n - 1, int(std::floor(px + u)));
            for (int k = k0; k <= k1; ++k) {
                const float ey = float(k) + 0.5f - py;
                float* row = density.data() + std::size_t(k) * std::size_t(n);
                for (int j = j0; j <= j1; ++j) {
                    const float ex = float(j) + 0.5f - px;
                    const float d2 = ex * ex + ey * ey;
                    if (d2 < u2) {
                        const float q = 1 - d2 / u2;
                        // Each hit fills a share of what is left up to 1, so crowded spots level
                        // off. At a dot's centre with w = 0.005, two hits give 0.005 and then
                        // 0.009975.
                        row[j] += q * q * w * (1 - row[j]);
                    }
                }
            }
        }
        if (!rowDone(progress))
            return false;
    }
    // Density becomes the alpha of white pixels, so the scatter can be laid over the wheel.
    QImage out(n, n, QImage::Format_ARGB32);
    for (int k = 0; k < n; ++k) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(k));
        const float* row = density.data() + std::size_t(k) * std::size_t(n);
        for (int j = 0; j < n; ++j)
            line[j] = qRgba(255, 255, 255, roundByte(255 * row[j]));
    }
    // Set only here, so a cancelled run leaves the caller's image unchanged, unlike renderWheel,
    // which fills it in place.
    image = out;
    return true;
}

} // namespace Orvik
