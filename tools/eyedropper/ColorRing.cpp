/*
 * Computes the colours around a pointer position, paints them as a ring and maps a click on the
 * ring back to a segment. SampleArea reduces a float buffer to single pixels and nested averages;
 * its caller converts these to 8-bit colours for PaintRing. PaintRing and HitRing repeat the same
 * radii and angles and share sectorOf, so a change to the layout has to be made in both. Angles
 * come from atan2 with y pointing down: negative ones lie above the centre, and the lower left
 * quarter stays empty. Nothing is kept between calls.
 */
#include "tools/eyedropper/ColorRing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Orvik::EyeDropperRing {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSector = kPi / 12; // 15 degrees

// Hue comes out as a fraction of a turn in 0..1. Pure blue has l = 0.5, s = 1 and h = 4 / 6.
void hslFromRgb(const float rgb[3], double& h, double& s, double& l)
{
    const double r = rgb[0], g = rgb[1], b = rgb[2];
    const double hi = std::max({r, g, b});
    const double lo = std::min({r, g, b});
    const double d = hi - lo;
    l = (hi + lo) / 2;
    // Near-greys leave here with a saturation of exactly 0, which LightnessRamp tests for. This
    // also keeps black and white away from the zero divisors below.
    if (d <= 0.00001) {
        h = s = 0;
        return;
    }
    s = l < 0.5 ? d / (hi + lo) : d / (2 - hi - lo);
    if (hi == r)
        h = (g - b) / d;
    else if (hi == g)
        h = (b - r) / d + 2;
    else
        h = (r - g) / d + 4;
    h /= 6;
    // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.083, which wraps to 0.917.
    if (h < 0)
        h += 1;
    // Adding 1 to a tiny negative hue can round to exactly 1.
    if (h >= 1)
        h -= 1;
}

// One channel of the HSL to RGB conversion, with t the hue shifted by up to a third of a turn. As
// the hue is below 1, a single wrap either way is enough.
double hueChannel(double p, double q, double t)
{
    if (t < 0)
        t += 1;
    if (t > 1)
        t -= 1;
    if (t < 1.0 / 6)
        return p + (q - p) * 6 * t;
    if (t < 0.5)
        return q;
    if (t < 2.0 / 3)
        return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

double clamp01(double v)
{
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// Clamping first keeps the rounded value within a byte; 0.5 becomes 128.
std::uint8_t roundByte(float v)
{
    return std::uint8_t(std::lround(clamp01(v) * 255.0));
}

// An absent colour is painted as opaque grey, so only pixels outside the segments are transparent.
void put(std::uint8_t* px, const Rgb8& c)
{
    px[0] = c.present ? c.r : kNoColourGrey;
    px[1] = c.present ? c.g : kNoColourGrey;
    px[2] = c.present ? c.b : kNoColourGrey;
    px[3] = 255;
}

// Six sectors of 15 degrees fill the lower right quarter, so 40 degrees gives index 2. The clamp
// catches an angle that rounds up to the quarter's end.
int sectorOf(double angle)
{
    return std::clamp(int(std::floor(angle / kSector)), 0, kAreaCount - 1);
}

} // namespace

// The added 1 makes the far edges exclusive: half 1 around x = 10 covers 9 to 12, three pixels.
IRect SampleSquare(const IPoint& p, int half, const ISize& image)
{
    const IRect square(p.x - half, p.y - half, p.x + half + 1, p.y + half + 1);
    return square.intersected(IRect(0, 0, image.width, image.height));
}

void SampleArea(const float* buffer, const IRect& area, int channels, int alphaIndex, const IPoint& p,
                SampleSet& out)
{
    out = SampleSet();
    channels = std::min(channels, 5);
    double sums[kAreaCount][5] = {};
    long counts[kAreaCount] = {};
    const auto counted = [&](const float* px) { return alphaIndex < 0 || px[alphaIndex] != 0.0f; };
    const auto take = [&](const float* px, SampledColor& c) {
        for (int i = 0; i < channels; ++i)
            c.values[i] = i == alphaIndex ? 1.0f : px[i];
        // Without an alpha channel, the slot after the last component receives an opaque alpha.
        if (alphaIndex < 0 && channels < 5)
            c.values[channels] = 1.0f;
        c.present = true;
    };
    const int width = area.width();
    for (int y = area.top; y < area.bottom; ++y) {
        const float* row = buffer + std::size_t(y - area.top) * std::size_t(width) * std::size_t(channels);
        for (int x = area.left; x < area.right; ++x) {
            const float* px = row + std::size_t(x - area.left) * std::size_t(channels);
            if (!counted(px))
                continue;
            // The larger of the two offsets decides which squares around p contain the pixel.
            const int d = std::max(std::abs(x - p.x), std::abs(y - p.y));
            // Half sides ascend, so the walk from the largest square can stop at the first that is
            // too small. A pixel at distance 4 counts for 50, 25, 15 and 5, then stops at 2.
            for (int k = kAreaCount - 1; k >= 0 && kAreaHalf[k] >= d; --k) {
                ++counts[k];
                for (int i = 0; i < channels; ++i)
                    sums[k][i] += px[i];
            }
        }
    }
    for (int k = 0; k < kAreaCount; ++k) {
        // A square without counted pixels stays absent, which also avoids dividing by zero.
        if (!counts[k])
            continue;
        SampledColor& c = out.averages[k];
        for (int i = 0; i < channels; ++i)
            c.values[i] = i == alphaIndex ? 1.0f : float(sums[k][i] / double(counts[k]));
        if (alphaIndex < 0 && channels < 5)
            c.values[channels] = 1.0f;
        c.present = true;
    }
    // Gives null for a position outside the buffer or a pixel with zero alpha, so such a neighbour
    // stays absent.
    const auto pixelAt = [&](int x, int y) -> const float* {
        if (x < area.left || x >= area.right || y < area.top || y >= area.bottom)
            return nullptr;
        const float* px = buffer + (std::size_t(y - area.top) * std::size_t(width) + std::size_t(x - area.left)) *
                                       std::size_t(channels);
        return counted(px) ? px : nullptr;
    };
    if (const float* px = pixelAt(p.x, p.y))
        take(px, out.current);
    for (int n = 0; n < kNeighbourCount; ++n)
        if (const float* px = pixelAt(p.x + kNeighbourDx[n], p.y + kNeighbourDy[n]))
            take(px, out.neighbours[n]);
}

void LightnessRamp(const float rgb[3], double t, float out[3])
{
    double h, s, l;
    hslFromRgb(rgb, h, s, l);
    // Both ends stop at white or black. A lightness of 0.9 runs from 1.0 to 0.7, so the middle is
    // then 0.85 and not the colour itself.
    const double light = (1 - t) * std::min(l + 0.2, 1.0) + t * std::max(l - 0.2, 0.0);
    if (s == 0) {
        out[0] = out[1] = out[2] = float(clamp01(light));
        return;
    }
    // Pure red at t = 0 has light 0.7, hence q = 1 and p = 0.4, and comes out as (1, 0.4, 0.4).
    const double q = light < 0.5 ? light * (1 + s) : light + s - light * s;
    const double p = 2 * light - q;
    out[0] = float(clamp01(hueChannel(p, q, h + 1.0 / 3)));
    out[1] = float(clamp01(hueChannel(p, q, h)));
    out[2] = float(clamp01(hueChannel(p, q, h - 1.0 / 3)));
}

void PaintRing(const RingColors& colors, std::uint8_t* rgba)
{
    // Until a reference exists, its quarter repeats the current colour.
    const Rgb8& reference = colors.reference.present ? colors.reference : colors.current;
    for (int row = 0; row < kRingSize; ++row) {
        for (int col = 0; col < kRingSize; ++col) {
            std::uint8_t* px = rgba + (std::size_t(row) * kRingSize + std::size_t(col)) * 4;
            const int x = col - kRingCentre;
            const int y = row - kRingCentre;
            const int r2 = x * x + y * y;
            const double theta = std::atan2(double(y), double(x));
            // Squared radii of 34 and 60 bound the ring, and 48 squared below parts its two bands;
            // HitRing uses the plain radii.
            if (r2 < 1156 || r2 > 3600 || theta >= kPi / 2) {
                px[0] = px[1] = px[2] = px[3] = 0;
                continue;
            }
            // In the inner band the upper left quarter shows the reference, the upper right the
            // current colour and the lower right the neighbours.
            if (r2 <= 2304) {
                if (theta <= -kPi / 2)
                    put(px, reference);
                else if (y == 0 || theta < 0)
                    put(px, colors.current);
                else
                    put(px, colors.neighbours[sectorOf(theta)]);
            } else if (x == 0 || y == 0 || theta < 0) {
                Rgb8 ramp;
                if (colors.current.present) {
                    float c[3];
                    // The ramp starts lightest at the right, passes t = 0.5 at the top and darkens
                    // towards the left.
                    LightnessRamp(colors.currentRgb, -theta / kPi, c);
                    ramp = {roundByte(c[0]), roundByte(c[1]), roundByte(c[2]), true};
                }
                put(px, ramp);
            } else {
                put(px, colors.averages[sectorOf(theta)]);
            }
        }
    }
}

// For example, (40, 15) lies at radius 42.7 and 20.6 degrees, which is neighbour 1; (40, -30) lies
// at radius 50 and hits the ramp at t = 0.2.
RingHit HitRing(double dx, double dy)
{
    RingHit hit;
    const double b = std::sqrt(dx * dx + dy * dy);
    const double c = std::atan2(dy, dx);
    if (c >= kPi / 2 || b < 34 || b >= 60)
        return hit;
    // Painting gives the axis pixels to the current colour and the ramp, so a strip of the same
    // kind is kept here.
    const bool nearAxis = std::fabs(dx) < 1 || std::fabs(dy) < 1;
    if (b < 48) {
        if (c < -kPi / 2)
            hit.part = RingPart::Reference;
        else if (nearAxis || c < 0)
            hit.part = RingPart::Current;
        else {
            hit.part = RingPart::Neighbour;
            hit.index = sectorOf(c);
        }
    } else if (nearAxis || c < 0) {
        hit.part = RingPart::Ramp;
        // Near the downward axis the angle would run past the painted ramp.
        hit.t = clamp01(-c / kPi);
    } else {
        hit.part = RingPart::Average;
        hit.index = sectorOf(c);
    }
    return hit;
}

} // namespace Orvik::EyeDropperRing
