/*
 * Paints synthetic matting scenes whose true alpha is known, and scores an estimated alpha against
 * them. makeScene seeds a generator, lets one painter fill the foreground, background and alpha
 * layers as doubles, then rounds the colours to bytes, composites them and derives a trimap from
 * the alpha. The trimap marks a pixel as definite only by exact alphas of 0 and 1, so painters
 * must produce those values where they mean them. dominantColours and score both work on a
 * finished scene and rely on its trimap.
 */
#include "bench/quality/QualityScenes.h"

#include <algorithm>
#include <cmath>

namespace QualityScenes {

namespace {

// Angles are in radians and y grows downwards, so in the painters -kPi / 2 points up.
constexpr double kPi = 3.14159265358979323846;

// splitmix64: small, seedable, the same on every platform.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    // The state is a plain counter that advances by an odd constant and wraps at 64 bits; the two
    // multiply and shift rounds turn it into the output. Each draw moves the counter, so adding or
    // removing one in a painter changes everything drawn after it.
    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // The top 53 bits fill a double's precision exactly, so the factor lies in 0 to just under 1.
    double uniform(double lo = 0.0, double hi = 1.0) { return lo + (hi - lo) * double(next() >> 11) * 0x1.0p-53; }
    // Both ends are included: integer(0, 4) takes the remainder by 5. hi must not be below lo, as
    // hi = lo - 1 would divide by zero.
    int integer(int lo, int hi) { return lo + int(next() % std::uint64_t(hi - lo + 1)); }

private:
    std::uint64_t state_;
};

// Channels on the 0 to 255 scale, kept as doubles so that blends and blurs round only once, in
// toByte.
struct Colour {
    double r, g, b;
};

// A w x h image of doubles, `channels` per pixel.
struct Canvas {
    int w = 0, h = 0, channels = 1;
    std::vector<double> v;
    // The cast comes first so that the whole product is computed as std::size_t rather than int.
    Canvas(int w_, int h_, int c_, double fill = 0.0) : w(w_), h(h_), channels(c_), v(std::size_t(w_) * h_ * c_, fill) {}
    // Rows follow each other with the channels interleaved. In a 640 wide, 3-channel canvas,
    // channel 1 of pixel (2, 1) is at (640 + 2) * 3 + 1 = 1927. Nothing checks the bounds, so
    // callers clip first.
    double& at(int x, int y, int c = 0) { return v[(std::size_t(y) * w + x) * channels + c]; }
    double at(int x, int y, int c = 0) const { return v[(std::size_t(y) * w + x) * channels + c]; }
    // Writes three channels, so it must not be used on a one-channel canvas such as an alpha.
    void set(int x, int y, Colour c)
    {
        at(x, y, 0) = c.r;
        at(x, y, 1) = c.g;
        at(x, y, 2) = c.b;
    }
};

double clamp01(double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }

// One box pass of radius r along x (dx = 1) or y, edges clamped.
void boxPass(Canvas& c, int r, bool alongX)
{
    if (r <= 0)
        return;
    const int n = alongX ? c.w : c.h;
    const int lines = alongX ? c.h : c.w;
    // Each line is copied out before it is filtered, because the sliding sum still needs original
    // values at positions already averaged.
    std::vector<double> line(static_cast<std::size_t>(n)), out(static_cast<std::size_t>(n));
    for (int l = 0; l < lines; ++l)
        for (int ch = 0; ch < c.channels; ++ch) {
            for (int i = 0; i < n; ++i)
                line[i] = alongX ? c.at(i, l, ch) : c.at(l, i, ch);
            // Positions beyond either end repeat the edge sample, so a flat image stays flat up to
            // its border.
            auto get = [&](int i) { return line[std::size_t(std::clamp(i, 0, n - 1))]; };
            double sum = 0.0;
            for (int i = -r; i <= r; ++i)
                sum += get(i);
            for (int i = 0; i < n; ++i) {
                out[i] = sum / (2 * r + 1);
                sum += get(i + r + 1) - get(i - r);
            }
            for (int i = 0; i < n; ++i)
                (alongX ? c.at(i, l, ch) : c.at(l, i, ch)) = out[i];
        }
}

// About a Gaussian of this sigma: three box passes each way.
void blur(Canvas& c, double sigma)
{
    // Three box passes of width 2r + 1 have a combined variance of r(r + 1), so r is picked to
    // bring that near sigma squared. Sigma 5 gives sqrt(26) - 0.5 = 4.6, rounded to 5, which acts
    // like a sigma of sqrt(30), about 5.5.
    const int r = int(std::lround(std::sqrt(sigma * sigma + 1.0) - 0.5));
    for (int k = 0; k < 3; ++k) {
        boxPass(c, r, true);
        boxPass(c, r, false);
    }
}

// Smooth noise in [-1, 1]: white noise blurred and normalised.
Canvas smoothNoise(int w, int h, double sigma, Rng& rng)
{
    Canvas n(w, h, 1);
    for (double& v : n.v)
        v = rng.uniform(-1.0, 1.0);
    blur(n, sigma);
    // Blurring pulls the noise towards 0, so it is divided by its own peak to reach 1 or -1 again.
    // The tiny starting value keeps that division from being by zero.
    double m = 1e-9;
    for (double v : n.v)
        m = std::max(m, std::abs(v));
    for (double& v : n.v)
        v /= m;
    return n;
}

double segmentDistance(double px, double py, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay;
    const double len2 = dx * dx + dy * dy;
    // Projects the point onto the line as a fraction of the segment. Clamping to 0..1 makes points
    // beyond an end measure to that end, which rounds the stroke's caps. A zero-length segment
    // falls back to the distance from a.
    double t = len2 > 0.0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// An anti-aliased stroke along a polyline, width tapering from w0 to w1;
// coverage from the distance of the pixel centre (a one-pixel ramp) times
// opacity, merged by the larger value; colour written where it covers.
void strokePolyline(Canvas& alpha, Canvas* fg, const std::vector<double>& pts, double w0, double w1, double opacity,
                    Colour colour)
{
    // pts holds x, y pairs and needs at least one point, as the count is unsigned. A single point
    // has no segments and draws nothing.
    const std::size_t segs = pts.size() / 2 - 1;
    for (std::size_t s = 0; s < segs; ++s) {
        const double ax = pts[2 * s], ay = pts[2 * s + 1], bx = pts[2 * s + 2], by = pts[2 * s + 3];
        // The width is constant within a segment and reaches w1 on the last one: from 4 to 0.4
        // over 16 segments, segment 0 is 4 wide and segment 15 is 0.4. The lower limit of 1 avoids
        // 0 / 0 when there is one segment, which keeps w0.
        const double width = w0 + (w1 - w0) * double(s) / double(std::max<std::size_t>(1, segs - 1));
        const double half = width / 2.0;
        // The box is padded past the coverage ramp and clipped to the canvas. A segment wholly
        // outside leaves an empty range.
        const int x0 = std::max(0, int(std::floor(std::min(ax, bx) - half - 2)));
        const int x1 = std::min(alpha.w - 1, int(std::ceil(std::max(ax, bx) + half + 2)));
        const int y0 = std::max(0, int(std::floor(std::min(ay, by) - half - 2)));
        const int y1 = std::min(alpha.h - 1, int(std::ceil(std::max(ay, by) + half + 2)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                // Width 4 gives 0.5 at distance 2, right on the stroke's rim. Width 0.5 never
                // exceeds 0.5: it holds that up to distance 0.25, falls to 0.25 at 0.75 and
                // reaches 0 at 1.25. At width 1 both formulas give 1 - d, so a tapering stroke has
                // no jump.
                const double d = segmentDistance(x + 0.5, y + 0.5, ax, ay, bx, by);
                // Thin strands cover a pixel by their width, thick ones by the distance.
                const double cov = width < 1.0 ? clamp01(width * (1.0 - std::max(0.0, d - 0.5 + width / 2)))
                                               : clamp01(half + 0.5 - d);
                const double a = cov * opacity;
                // Taking the larger value keeps overlapping segments of a stroke from adding up at
                // the joints. The strict test also means that a stroke never recolours pixels
                // whose alpha is already 1, such as a head it grows out of.
                if (a > alpha.at(x, y)) {
                    alpha.at(x, y) = a;
                    if (fg)
                        fg->set(x, y, colour);
                }
            }
    }
}

// A wandering curve from (x, y) heading at angle, n segments of step.
std::vector<double> wander(double x, double y, double angle, int n, double step, double bend, Rng& rng)
{
    // The result has n + 1 points. The turn itself wanders and the heading follows a tenth of it
    // per step, which gives smooth curls instead of a jagged line.
    std::vector<double> pts{x, y};
    double turn = rng.uniform(-bend, bend);
    for (int i = 0; i < n; ++i) {
        turn += rng.uniform(-bend, bend) * 0.3;
        angle += turn * 0.1;
        x += std::cos(angle) * step;
        y += std::sin(angle) * step;
        pts.push_back(x);
        pts.push_back(y);
    }
    return pts;
}

// The coverage of an ellipse at a pixel, with a one-pixel ramp.
double ellipseCoverage(double px, double py, double cx, double cy, double rx, double ry, double angle = 0.0)
{
    const double c = std::cos(angle), s = std::sin(angle);
    const double dx = px - cx, dy = py - cy;
    // Rotates the offset into the ellipse's own axes and divides by the radii, so the rim is where
    // the length is 1. Both radii must be non-zero.
    const double u = (dx * c + dy * s) / rx, v = (-dx * s + dy * c) / ry;
    const double r = std::sqrt(u * u + v * v);
    // Signed distance, roughly, in pixels.
    const double dist = (r - 1.0) * std::min(rx, ry);
    return clamp01(0.5 - dist);
}

void fillEllipse(Canvas& alpha, Canvas* fg, double cx, double cy, double rx, double ry, double angle, Colour colour,
                 bool hard = false)
{
    // Half the side of a square that holds the ellipse at any angle, with room for the ramp.
    const double m = std::max(rx, ry) + 2;
    for (int y = std::max(0, int(cy - m)); y <= std::min(alpha.h - 1, int(cy + m)); ++y)
        for (int x = std::max(0, int(cx - m)); x <= std::min(alpha.w - 1, int(cx + m)); ++x) {
            double a = ellipseCoverage(x + 0.5, y + 0.5, cx, cy, rx, ry, angle);
            if (hard)
                a = a >= 0.5 ? 1.0 : 0.0;
            // Colour is written wherever the ellipse has any coverage, even over a higher alpha,
            // so a later ellipse covers an earlier one. strokePolyline behaves differently and
            // colours only where it raises the alpha.
            if (a > 0.0 && fg)
                fg->set(x, y, colour);
            alpha.at(x, y) = std::max(alpha.at(x, y), a);
        }
}

// Each channel moves on its own, so the hue changes as well as the brightness. It uses three
// draws.
Colour jitter(Colour c, double amount, Rng& rng)
{
    return {std::clamp(c.r + rng.uniform(-amount, amount), 0.0, 255.0),
            std::clamp(c.g + rng.uniform(-amount, amount), 0.0, 255.0),
            std::clamp(c.b + rng.uniform(-amount, amount), 0.0, 255.0)};
}

Canvas flat(int w, int h, Colour c)
{
    Canvas out(w, h, 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.set(x, y, c);
    return out;
}

// Adds smooth texture of the given amplitude to every channel.
void texture(Canvas& c, double sigma, double amplitude, Rng& rng)
{
    // One noise value is added to all three channels, so it shades the colour rather than tinting
    // it, except where a channel is clamped. The noise peaks at 1, so no channel moves by more
    // than the amplitude. The canvas must have three channels.
    const Canvas n = smoothNoise(c.w, c.h, sigma, rng);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            for (int ch = 0; ch < 3; ++ch)
                c.at(x, y, ch) = std::clamp(c.at(x, y, ch) + amplitude * n.at(x, y), 0.0, 255.0);
}

// What a painter fills in. The alpha starts at 0 everywhere and may go above 1 while painting, as
// makeScene clamps it. Foreground colours are set under transparent pixels too.
struct Layers {
    Canvas fg, bg, alpha;
    Layers(int w, int h) : fg(w, h, 3), bg(w, h, 3), alpha(w, h, 1) {}
};

void drawHardDisc(Layers& l)
{
    const int w = l.alpha.w, h = l.alpha.h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            l.bg.set(x, y, x < w / 2 ? Colour{40, 90, 200} : Colour{230, 200, 60});
    l.fg = flat(w, h, {200, 40, 40});
    // A binary mask with no fractional pixels, so the unknown band of this scene comes from the
    // trimap radius alone. In a 640x480 scene the radius is 144.
    const double r = 0.3 * std::min(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            l.alpha.at(x, y) = std::hypot(x + 0.5 - w / 2.0, y + 0.5 - h / 2.0) <= r ? 1.0 : 0.0;
}

void drawSoftEdge(Layers& l, double scale)
{
    const int w = l.alpha.w, h = l.alpha.h;
    l.bg = flat(w, h, {30, 60, 40});
    l.fg = flat(w, h, {230, 220, 200});
    // The ramp is centred on the middle column and never narrower than 4 pixels. At 640 wide it
    // spans 8: column 316 gets 0.0625, 319 gets 0.4375 and 320 gets 0.5625.
    const double ramp = std::max(4.0, 8.0 * scale);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            l.alpha.at(x, y) = clamp01((x + 0.5 - (w / 2.0 - ramp / 2.0)) / ramp);
}

void drawStrand(Layers& l)
{
    const int w = l.alpha.w, h = l.alpha.h;
    l.bg = flat(w, h, {50, 50, 60});
    l.fg = flat(w, h, {240, 230, 180});
    // One opaque row of pixels, from column 80 to 559 at 640 wide. With a trimap radius of 1 or
    // more, no pixel of it can be marked as definite foreground.
    for (int x = w / 8; x < w - w / 8; ++x)
        l.alpha.at(x, h / 2) = 1.0;
}

void drawHairBokeh(Layers& l, double s, Rng& rng)
{
    const int w = l.alpha.w, h = l.alpha.h;
    l.bg = flat(w, h, {18, 22, 34});
    const Colour lights[] = {{250, 220, 150}, {255, 180, 90}, {160, 200, 255}, {255, 250, 230}, {120, 240, 200}};
    Canvas discs(w, h, 1);
    for (int i = 0; i < 40; ++i) {
        const double cx = rng.uniform(0, w), cy = rng.uniform(0, h), r = rng.uniform(8, 40) * s;
        const Colour c = lights[rng.integer(0, 4)];
        const double strength = rng.uniform(0.4, 1.0);
        // fillEllipse keeps the larger of the old and new values, so the shared canvas must be
        // cleared or earlier lights would be blended in again.
        discs.v.assign(discs.v.size(), 0.0);
        fillEllipse(discs, nullptr, cx, cy, r, r, 0.0, c);
        // The window matches the area fillEllipse can touch, so the blend skips only pixels where
        // the disc is 0.
        for (int y = std::max(0, int(cy - r - 2)); y <= std::min(h - 1, int(cy + r + 2)); ++y)
            for (int x = std::max(0, int(cx - r - 2)); x <= std::min(w - 1, int(cx + r + 2)); ++x) {
                const double a = discs.at(x, y) * strength;
                l.bg.at(x, y, 0) += (c.r - l.bg.at(x, y, 0)) * a;
                l.bg.at(x, y, 1) += (c.g - l.bg.at(x, y, 1)) * a;
                l.bg.at(x, y, 2) += (c.b - l.bg.at(x, y, 2)) * a;
            }
    }
    // Blurred after all the lights are in, so that their rims are out of focus too.
    blur(l.bg, 5.0 * s);
    l.fg = flat(w, h, {110, 72, 40});
    texture(l.fg, 6.0 * s, 25.0, rng);
    // The head: an ellipse in the lower left, hair strands out of its upper rim.
    const double cx = 0.38 * w, cy = 0.85 * h, rx = 0.26 * w, ry = 0.45 * h;
    // No foreground is passed, so the colour argument goes unused and the head keeps the textured
    // brown.
    fillEllipse(l.alpha, nullptr, cx, cy, rx, ry, 0.0, {});
    const int strands = int(260 * s);
    for (int i = 0; i < strands; ++i) {
        // Negative angles lie on the upper half of the head, because y grows downwards. The range
        // stops a little short of both sides.
        const double t = rng.uniform(-kPi * 0.95, -kPi * 0.05);
        // Strands start at 0.97 of the head's radii, just inside the opaque area, so no gap shows
        // at the root.
        const double x = cx + std::cos(t) * rx * 0.97, y = cy + std::sin(t) * ry * 0.97;
        const auto pts = wander(x, y, t + rng.uniform(-0.4, 0.4), 24, rng.uniform(2.0, 5.0) * s, 0.6, rng);
        const Colour c = jitter({150, 100, 55}, 40, rng);
        // Strands taper to 0.3 pixels and may be partly transparent, which yields fractional alpha
        // even along their centre line.
        strokePolyline(l.alpha, &l.fg, pts, rng.uniform(0.5, 1.6) * s, 0.3, rng.uniform(0.6, 1.0), c);
    }
}

void drawSmoke(Layers& l, double s, Rng& rng)
{
    const int w = l.alpha.w, h = l.alpha.h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double t = double(y) / h;
            l.bg.set(x, y, {40 + 180 * t, 60 + 80 * t, 140 - 90 * t});
        }
    texture(l.bg, 20.0 * s, 20.0, rng);
    l.fg = flat(w, h, {225, 225, 230});
    texture(l.fg, 10.0 * s, 15.0, rng);
    // Puffs along a rising, swaying column.
    double x = 0.5 * w, y = 0.95 * h;
    for (int i = 0; i < 70; ++i) {
        // The base radius grows from 10 to about 49 pixels at scale 1, so the column widens as it
        // rises.
        const double r = (10 + 40 * double(i) / 70) * s * rng.uniform(0.7, 1.3);
        const double a = rng.uniform(0.15, 0.45);
        // At 3 radii the puff has dropped to exp(-9), about 0.0001 of its peak, so cutting it off
        // there leaves no visible edge.
        for (int py = std::max(0, int(y - 3 * r)); py <= std::min(h - 1, int(y + 3 * r)); ++py)
            for (int px = std::max(0, int(x - 3 * r)); px <= std::min(w - 1, int(x + 3 * r)); ++px) {
                const double d2 = ((px - x) * (px - x) + (py - y) * (py - y)) / (r * r);
                // Puffs add up and can pass 1 where they overlap; the last loop brings them back
                // into range.
                l.alpha.at(px, py) += a * std::exp(-d2);
            }
        x += rng.uniform(-8, 8) * s + 4 * s * std::sin(i * 0.3);
        // Seventy steps of 0.012 lift the column by 0.84 of the height, from 0.95 to 0.11.
        y -= 0.012 * h;
    }
    const Canvas n = smoothNoise(w, h, 4.0 * s, rng);
    for (int i = 0; i < w * h; ++i) {
        double a = l.alpha.v[i] * (1.0 + 0.3 * n.v[i]);
        // Faint tails are cut to an exact 0, which the trimap needs to find definite background.
        a = a < 0.02 ? 0.0 : a;
        // The cap stays below 1, so smoke is never definite foreground and its trimap holds only
        // background and unknown.
        l.alpha.v[i] = std::min(0.92, a);
    }
}

void drawFeathers(Layers& l, double s, Rng& rng)
{
    const int w = l.alpha.w, h = l.alpha.h;
    // The floor of 4 keeps the checks visible in small scenes and the divisions below away from
    // zero.
    const int cell = std::max(4, int(16 * s));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            l.bg.set(x, y, ((x / cell + y / cell) % 2) ? Colour{205, 205, 200} : Colour{60, 62, 70});
    l.fg = flat(w, h, {240, 232, 215});
    for (int f = 0; f < 5; ++f) {
        const double cx = rng.uniform(0.2, 0.8) * w, cy = rng.uniform(0.25, 0.75) * h;
        const double len = rng.uniform(0.25, 0.4) * h, width = rng.uniform(0.06, 0.1) * h;
        const double ang = rng.uniform(0, kPi);
        const double c = std::cos(ang), sn = std::sin(ang);
        const Colour tint = jitter({235, 220, 190}, 25, rng);
        const double m = len + width + 2;
        for (int y = std::max(0, int(cy - m)); y <= std::min(h - 1, int(cy + m)); ++y)
            for (int x = std::max(0, int(cx - m)); x <= std::min(w - 1, int(cx + m)); ++x) {
                const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
                // u runs from -1 to 1 along the shaft, while v is the distance across it in
                // pixels.
                const double u = (dx * c + dy * sn) / len, v = (-dx * sn + dy * c);
                // Skips pixels past the tips, which also keeps the square root below from getting
                // a negative argument.
                if (std::abs(u) > 1.0)
                    continue;
                const double halfWidth = width * std::sqrt(1.0 - u * u);
                // Barbs: stripes slanting away from the shaft, the vane thinning outwards.
                const double edge = clamp01(halfWidth + 0.5 - std::abs(v));
                // A wave between 0 and 1 with a period of about 10 pixels at scale 1. Using the
                // absolute value of v makes the stripes slant the same way on both sides of the
                // shaft.
                const double barbs = 0.5 + 0.5 * std::sin((u * len - std::abs(v) * 0.8) / (1.6 * s));
                // The vane peaks at 0.8 near the shaft and has half that strength at its rim, so
                // it is never opaque. The lower limit of 1 avoids dividing by zero at the tips.
                double a = edge * (0.45 + 0.35 * barbs) * (1.0 - 0.5 * std::abs(v) / std::max(1.0, halfWidth));
                const double shaft = clamp01(0.9 * s + 0.5 - std::abs(v));
                a = std::max(a, shaft);
                if (a > l.alpha.at(x, y)) {
                    l.alpha.at(x, y) = a;
                    // Where the shaft sets the alpha the pixel takes the shaft's colour, elsewhere
                    // the feather's tint. Between feathers, the one with the higher alpha wins.
                    l.fg.set(x, y, shaft >= a ? Colour{250, 245, 235} : tint);
                }
            }
    }
}

void drawGrass(Layers& l, double s, Rng& rng)
{
    const int w = l.alpha.w, h = l.alpha.h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double t = double(y) / h;
            l.bg.set(x, y, {110 + 110 * t, 160 + 70 * t, 230 + 20 * t});
        }
    texture(l.bg, 30.0 * s, 8.0, rng);
    l.fg = flat(w, h, {60, 120, 40});
    texture(l.fg, 3.0 * s, 25.0, rng);
    const int ground = int(0.85 * h);
    // Everything from the ground line down is opaque, which gives the scene its definite
    // foreground.
    for (int y = ground; y < h; ++y)
        for (int x = 0; x < w; ++x)
            l.alpha.at(x, y) = 1.0;
    const int blades = int(320 * s);
    for (int i = 0; i < blades; ++i) {
        const double x = rng.uniform(0, w);
        const double height = rng.uniform(0.15, 0.6) * h;
        const int n = 16;
        // Blades start 2 pixels below the ground line, so they join it without a gap, and head
        // upwards within 0.25 radians of vertical. Sixteen steps of height / 16 make the curve's
        // length, not its rise, equal to the height.
        const auto pts = wander(x, ground + 2, -kPi / 2 + rng.uniform(-0.25, 0.25), n, height / n, 0.3, rng);
        strokePolyline(l.alpha, &l.fg, pts, rng.uniform(2.0, 4.5) * s, 0.4, 1.0, jitter({70, 140, 45}, 35, rng));
    }
}

void drawLeaves(Layers& l, double s, Rng& rng)
{
    const int w = l.alpha.w, h = l.alpha.h;
    l.bg = flat(w, h, {70, 90, 60});
    texture(l.bg, 12.0 * s, 40.0, rng);
    // Colours are summed already multiplied by their alpha, so that they can be blurred along with
    // it and divided out afterwards.
    Canvas premul(w, h, 3);
    Canvas a(w, h, 1);
    for (int i = 0; i < 14; ++i) {
        Canvas one(w, h, 1);
        const double cx = rng.uniform(0.1, 0.9) * w, cy = rng.uniform(0.1, 0.9) * h;
        const double rx = rng.uniform(18, 40) * s, ry = rx * rng.uniform(0.35, 0.55);
        const Colour c = jitter({120, 170, 50}, 50, rng);
        fillEllipse(one, nullptr, cx, cy, rx, ry, rng.uniform(0, kPi), c);
        for (int k = 0; k < w * h; ++k) {
            // A leaf fills only what earlier leaves left open, so the first ones lie on top. With
            // 0.6 already covered, a new coverage of 0.5 adds 0.5 * 0.4 = 0.2.
            const double add = one.v[k] * (1.0 - a.v[k]);
            if (add <= 0.0)
                continue;
            a.v[k] += add;
            premul.v[3 * k] += add * c.r;
            premul.v[3 * k + 1] += add * c.g;
            premul.v[3 * k + 2] += add * c.b;
        }
    }
    // Motion blur along x: the alpha and the premultiplied colours alike.
    const int r = std::max(2, int(6 * s));
    // Both must get the same radius. The division below then gives the coverage-weighted mean
    // colour; with different blurs it would come out too dark or too bright.
    boxPass(a, r, true);
    boxPass(premul, r, true);
    l.fg = flat(w, h, {120, 170, 50});
    for (int k = 0; k < w * h; ++k) {
        // The running sums leave tiny rounding errors, so values within 0.0001 of the ends are
        // snapped. Without this, pixels that are really empty or solid would fail the exact tests
        // in makeTrimap.
        l.alpha.v[k] = a.v[k] < 1e-4 ? 0.0 : (a.v[k] > 1.0 - 1e-4 ? 1.0 : a.v[k]);
        // The colour is recovered only where there is enough alpha to divide by; elsewhere the
        // flat leaf colour stays.
        if (a.v[k] > 1e-4)
            for (int ch = 0; ch < 3; ++ch)
                l.fg.v[3 * k + ch] = std::clamp(premul.v[3 * k + ch] / a.v[k], 0.0, 255.0);
    }
}

void drawGreenScreen(Layers& l, double s, Rng& rng, std::uint8_t key[3])
{
    const int w = l.alpha.w, h = l.alpha.h;
    const Colour k{60, 180, 75};
    // The same three numbers as k, handed back to the caller as bytes. The two must be changed
    // together.
    key[0] = 60, key[1] = 180, key[2] = 75;
    const Canvas folds = smoothNoise(w, h, 25.0 * s, rng);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Folds vary the brightness by up to 0.18 and the ripple by up to 0.06, so the shade
            // stays within 0.76 to 1.24. The screen therefore differs from the key colour in most
            // places.
            const double shade = 1.0 + 0.18 * folds.at(x, y) + 0.06 * std::sin(x * 0.05 / s + 3 * folds.at(x, y));
            l.bg.set(x, y, {k.r * shade + rng.uniform(-5, 5), k.g * shade + rng.uniform(-5, 5),
                            k.b * shade + rng.uniform(-5, 5)});
        }
    l.fg = flat(w, h, {190, 140, 110});
    texture(l.fg, 8.0 * s, 20.0, rng);
    // A body with a head and hair.
    fillEllipse(l.alpha, &l.fg, 0.5 * w, 1.05 * h, 0.32 * w, 0.45 * h, 0.0, jitter({50, 60, 120}, 10, rng));
    // Drawn after the body, so the head's colour wins where the two overlap.
    fillEllipse(l.alpha, &l.fg, 0.5 * w, 0.42 * h, 0.12 * w, 0.2 * h, 0.0, {205, 160, 130});
    for (int i = 0; i < int(140 * s); ++i) {
        const double t = rng.uniform(-kPi, 0.0);
        const double x = 0.5 * w + std::cos(t) * 0.115 * w, y = 0.42 * h + std::sin(t) * 0.19 * h;
        const auto pts = wander(x, y, t + rng.uniform(-0.5, 0.5), 14, rng.uniform(2.0, 4.0) * s, 0.5, rng);
        strokePolyline(l.alpha, &l.fg, pts, rng.uniform(0.6, 1.5) * s, 0.3, rng.uniform(0.7, 1.0),
                       jitter({60, 40, 25}, 15, rng));
    }
    // Spill: the key colour creeps into the subject's edge.
    Canvas near(w, h, 1);
    // Marks the pixels that are not fully opaque. Blurring the marks carries them a short way into
    // the subject, giving a measure of how near the edge is.
    for (int i = 0; i < w * h; ++i)
        near.v[i] = l.alpha.v[i] < 1.0 ? 1.0 : 0.0;
    blur(near, 3.0 * s);
    for (int i = 0; i < w * h; ++i) {
        // On a straight edge the blurred mark is about 0.5, which already gives the full 35
        // percent. At 0.25 the spill is 0.175, and deep inside the subject it fades to 0. This
        // runs last because it tints the finished foreground.
        const double spill = 0.35 * std::min(1.0, 2.0 * near.v[i]);
        l.fg.v[3 * i] += (k.r - l.fg.v[3 * i]) * spill;
        l.fg.v[3 * i + 1] += (k.g - l.fg.v[3 * i + 1]) * spill;
        l.fg.v[3 * i + 2] += (k.b - l.fg.v[3 * i + 2]) * spill;
    }
}

// Clamping comes before the rounding, so 255 becomes 255.5 and truncates back to 255, and
// negatives never reach the unsigned cast. 127.5 becomes 128.
std::uint8_t toByte(double v) { return std::uint8_t(std::clamp(v, 0.0, 255.0) + 0.5); }

// Trimap: definite where every pixel within radius (a square) is definite
// on the same side.
std::vector<std::uint8_t> makeTrimap(const std::vector<double>& alpha, int w, int h, int radius)
{
    std::vector<int> notFg(alpha.size()), notBg(alpha.size());
    for (std::size_t i = 0; i < alpha.size(); ++i) {
        // Flags what rules a side out: anything below 1 spoils foreground, anything above 0 spoils
        // background. The comparisons are exact, so 0.9999 counts as not foreground.
        notFg[i] = alpha[i] < 1.0 ? 1 : 0;
        notBg[i] = alpha[i] > 0.0 ? 1 : 0;
    }
    // Window counts by running sums: along x, then along y.
    auto windowAny = [&](std::vector<int>& v) {
        // Replaces each flag with the number of flags in the square around it, whose side is 2 *
        // radius + 1. A count of 0 means that nothing within reach rules the side out. Unlike
        // boxPass, positions outside the image are left out rather than repeated.
        std::vector<int> tmp(v.size());
        for (int y = 0; y < h; ++y) {
            int sum = 0;
            for (int x = 0; x <= std::min(radius, w - 1); ++x)
                sum += v[std::size_t(y) * w + x];
            // The sum for x covers x - radius to x + radius. It is stored before sliding, and each
            // end is skipped while it lies outside the row.
            for (int x = 0; x < w; ++x) {
                tmp[std::size_t(y) * w + x] = sum;
                if (x + radius + 1 < w)
                    sum += v[std::size_t(y) * w + x + radius + 1];
                if (x - radius >= 0)
                    sum -= v[std::size_t(y) * w + x - radius];
            }
        }
        // The columns add up the row counts held in tmp, which turns them into counts over the
        // whole square.
        for (int x = 0; x < w; ++x) {
            int sum = 0;
            for (int y = 0; y <= std::min(radius, h - 1); ++y)
                sum += tmp[std::size_t(y) * w + x];
            for (int y = 0; y < h; ++y) {
                v[std::size_t(y) * w + x] = sum;
                if (y + radius + 1 < h)
                    sum += tmp[std::size_t(y + radius + 1) * w + x];
                if (y - radius >= 0)
                    sum -= tmp[std::size_t(y - radius) * w + x];
            }
        }
    };
    windowAny(notFg);
    windowAny(notBg);
    std::vector<std::uint8_t> t(alpha.size());
    // The two counts can't both be 0, since any pixel's own alpha is either below 1 or above 0.
    // The order of the tests therefore doesn't matter.
    for (std::size_t i = 0; i < alpha.size(); ++i)
        t[i] = notFg[i] == 0 ? kTrimapForeground : (notBg[i] == 0 ? kTrimapBackground : kTrimapUnknown);
    return t;
}

} // namespace

// Counts by scanning the whole trimap on each call.
std::size_t Scene::bandPixels() const
{
    return std::size_t(std::count(trimap.begin(), trimap.end(), kTrimapUnknown));
}

const char* kindName(Kind kind)
{
    switch (kind) {
    case Kind::HardDisc:
        return "hard-disc";
    case Kind::SoftEdge:
        return "soft-edge";
    case Kind::Strand:
        return "strand";
    case Kind::HairBokeh:
        return "hair-bokeh";
    case Kind::Smoke:
        return "smoke";
    case Kind::Feathers:
        return "feathers";
    case Kind::Grass:
        return "grass";
    case Kind::Leaves:
        return "leaves";
    case Kind::GreenScreen:
        return "green-screen";
    }
    // Reached only for a value that is none of the listed kinds.
    return "?";
}

std::vector<Kind> photoKinds()
{
    return {Kind::HairBokeh, Kind::Smoke, Kind::Feathers, Kind::Grass, Kind::Leaves, Kind::GreenScreen};
}

std::vector<Kind> allKinds()
{
    // The three simple test shapes come first. The rest is taken from photoKinds, so a kind added
    // there shows up here too.
    std::vector<Kind> k{Kind::HardDisc, Kind::SoftEdge, Kind::Strand};
    for (Kind p : photoKinds())
        k.push_back(p);
    return k;
}

Scene makeScene(Kind kind, int width, int height, std::uint32_t seed, int bandRadius)
{
    Layers l(width, height);
    // The kind is part of the seed, so one seed gives each kind its own generator state. The three
    // simple shapes draw nothing from it and look the same for every seed.
    Rng rng(seed * 1000003ull + std::uint64_t(kind));
    // Sizes in the painters are written for a width of 640; a 1280 wide scene doubles them. The
    // height doesn't affect this scale.
    const double s = width / 640.0;
    Scene out;
    switch (kind) {
    case Kind::HardDisc:
        drawHardDisc(l);
        break;
    case Kind::SoftEdge:
        drawSoftEdge(l, s);
        break;
    case Kind::Strand:
        drawStrand(l);
        break;
    case Kind::HairBokeh:
        drawHairBokeh(l, s, rng);
        break;
    case Kind::Smoke:
        drawSmoke(l, s, rng);
        break;
    case Kind::Feathers:
        drawFeathers(l, s, rng);
        break;
    case Kind::Grass:
        drawGrass(l, s, rng);
        break;
    case Kind::Leaves:
        drawLeaves(l, s, rng);
        break;
    case Kind::GreenScreen:
        drawGreenScreen(l, s, rng, out.key);
        out.hasKey = true;
        break;
    }
    out.name = kindName(kind);
    out.width = width;
    out.height = height;
    const std::size_t n = std::size_t(width) * height;
    out.alpha.resize(n);
    out.foreground.resize(3 * n);
    out.background.resize(3 * n);
    out.composite.resize(3 * n);
    for (std::size_t i = 0; i < n; ++i) {
        // Some painters let the alpha run past 1, so it is limited here before anything uses it.
        const double a = clamp01(l.alpha.v[i]);
        out.alpha[i] = a;
        for (int c = 0; c < 3; ++c) {
            // The composite is built from the rounded bytes, not from the painted doubles, so it
            // agrees with the stored layers to within half a level. Foreground 200 over background
            // 100 at alpha 0.25 gives 125.
            const std::uint8_t f = toByte(l.fg.v[3 * i + c]), b = toByte(l.bg.v[3 * i + c]);
            out.foreground[3 * i + c] = f;
            out.background[3 * i + c] = b;
            out.composite[3 * i + c] = toByte(f * a + b * (1.0 - a));
        }
    }
    // A radius of 0 or less asks for the default, an eightieth of the width but at least 3: 8 at
    // 640 wide, 3 at 200.
    const int r = bandRadius > 0 ? bandRadius : std::max(3, width / 80);
    out.trimap = makeTrimap(out.alpha, width, height, r);
    return out;
}

std::vector<std::array<std::uint8_t, 3>> dominantColours(const Scene& scene, std::uint8_t code, int count)
{
    struct Cell {
        double sum[3] = {0, 0, 0};
        std::size_t n = 0;
        int index = 0;
    };
    std::vector<Cell> cells(16 * 16 * 16);
    for (std::size_t i = 0; i < scene.pixels(); ++i) {
        if (scene.trimap[i] != code)
            continue;
        const std::uint8_t* c = &scene.composite[3 * i];
        // Each channel is cut into 16 steps of 16 levels. The colour (205, 160, 130) falls in
        // steps 12, 10 and 8, which is cell 12 * 256 + 10 * 16 + 8 = 3240.
        Cell& cell = cells[(c[0] / 16) * 256 + (c[1] / 16) * 16 + c[2] / 16];
        for (int k = 0; k < 3; ++k)
            cell.sum[k] += c[k];
        ++cell.n;
    }
    for (std::size_t k = 0; k < cells.size(); ++k)
        cells[k].index = int(k);
    // The stable sort keeps cells with equal counts in their colour order, so ties give the same
    // result each time.
    std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) { return a.n > b.n; });
    std::vector<std::array<std::uint8_t, 3>> out;
    for (const Cell& c : cells) {
        // Empty cells sort last, so the first one ends the search. The list can be shorter than
        // count, and is empty when no pixel has the given code.
        if (c.n == 0 || int(out.size()) == count)
            break;
        // Returns the mean of the pixels in the cell, which is closer to the real colour than the
        // centre of the cell.
        out.push_back({toByte(c.sum[0] / c.n), toByte(c.sum[1] / c.n), toByte(c.sum[2] / c.n)});
    }
    return out;
}

// The estimate must have one value per scene pixel, on the 0 to 1 scale; its length is not
// checked.
Scores score(const Scene& scene, const std::vector<double>& estimate)
{
    Scores s;
    const std::size_t n = scene.pixels();
    double sum = 0.0, band = 0.0, sq = 0.0, bg = 0.0, fg = 0.0;
    std::size_t bgCount = 0, fgCount = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double e = std::abs(estimate[i] - scene.alpha[i]);
        sum += e;
        sq += e * e;
        // Within the band, pixels whose true alpha is exactly 0 or 1 are also averaged separately,
        // which shows leaks into the background and holes in the foreground. Outside it, an error
        // above half an 8-bit level, about 0.002, counts as a changed definite pixel.
        if (scene.trimap[i] == kTrimapUnknown) {
            band += e;
            if (scene.alpha[i] == 0.0)
                bg += estimate[i], ++bgCount;
            else if (scene.alpha[i] == 1.0)
                fg += estimate[i], ++fgCount;
        } else if (e > 0.5 / 255.0)
            ++s.definiteChanged;
    }
    // Both sums are in thousands. The total covers definite pixels too, so its excess over the
    // band's sum is the error outside the band.
    s.sad = sum / 1000.0;
    s.bandSad = band / 1000.0;
    s.mse = n ? sq / double(n) : 0.0;
    // With no such pixels in the band, the two means fall back to their ideal values of 0 and 1,
    // so a scene without them isn't marked down.
    s.bandBackground = bgCount ? bg / double(bgCount) : 0.0;
    s.bandForeground = fgCount ? fg / double(fgCount) : 1.0;
    return s;
}

} // namespace QualityScenes
