/*
 * Makes random colour gradients from Perlin noise and holds small colour helpers.
 * generateNoiseGradient seeds a PerlinNoise, samples one track of fractal noise per channel,
 * stretches it to 0..1 and maps it between that channel's limits. init has to come before
 * setFractal, because it resets the fractal settings.
 */
#include "document/adjustments/NoiseGradient.h"

#include "platform/CrtRandom.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace Orvik::Document {

using Platform::crtRand;

namespace {

float clampNoiseUnit(float v)
{
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; // NaN too
}

float perlinFade(float t)
{
    return t * t * (3.0f - 2.0f * t);
}

float perlinLerp(float t, float p, float q)
{
    return p + t * (q - p);
}

} // namespace

void PerlinNoise::init(int seed)
{
    // The same seed gives the same tables only while the draws keep their order: three per
    // gradient, then one per swap, 1024 in all.
    Platform::crtSrand(unsigned(seed));
    for (int i = 0; i < 256; ++i) {
        permutation_[i] = i;
        double r[3];
        for (double& v : r)
            v = double(crtRand() % 513 - 256);
        double len = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
        // All three draws can be 0; dividing by 1 then leaves a zero gradient instead of NaN.
        if (len == 0.0)
            len = 1.0;
        for (int k = 0; k < 3; ++k)
            gradients_[i][k] = float(r[k] / len);
    }
    for (int i = 0; i < 256; ++i)
        std::swap(permutation_[i], permutation_[crtRand() % 256]);
    // The second copy spares a wrap in noise3, where an entry plus a cell index reaches 255 + 255
    // = 510.
    for (int i = 0; i < 256; ++i)
        permutation_[256 + i] = permutation_[i];
    octaves_ = 1;
    persistence_ = 2.0f;
    lacunarity_ = 2.0f;
}

void PerlinNoise::setFractal(int octaves, float persistenceDivisor, float lacunarity)
{
    octaves_ = octaves;
    persistence_ = persistenceDivisor;
    lacunarity_ = lacunarity;
}

float PerlinNoise::noise3(float x, float y, float z) const
{
    // Truncation equals floor only from 0 up, so coordinates must not be negative. 3.25 gives
    // cells 3 and 4 with offsets 0.25 and -0.75; after cell 255 comes cell 0.
    const auto split = [](float c, int& b0, int& b1, float& r0, float& r1) {
        const int t = int(c);
        b0 = t & 255;
        b1 = (b0 + 1) & 255;
        r0 = c - float(t);
        r1 = r0 - 1.0f;
    };
    int bx0, bx1, by0, by1, bz0, bz1;
    float rx0, rx1, ry0, ry1, rz0, rz1;
    split(x, bx0, bx1, rx0, rx1);
    split(y, by0, by1, ry0, ry1);
    split(z, bz0, bz1, rz0, rz1);
    const int* P = permutation_;
    const int i = P[bx0];
    const int j = P[bx1];
    const int b00 = P[i + by0];
    const int b10 = P[j + by0];
    const int b01 = P[i + by1];
    const int b11 = P[j + by1];
    const auto dot = [this](int index, float rx, float ry, float rz) {
        const float* g = gradients_[index];
        return rx * g[0] + ry * g[1] + rz * g[2];
    };
    const float sx = perlinFade(rx0);
    const float sy = perlinFade(ry0);
    const float sz = perlinFade(rz0);
    const float a = perlinLerp(sx, dot(P[b00 + bz0], rx0, ry0, rz0), dot(P[b10 + bz0], rx1, ry0, rz0));
    const float b = perlinLerp(sx, dot(P[b01 + bz0], rx0, ry1, rz0), dot(P[b11 + bz0], rx1, ry1, rz0));
    const float c = perlinLerp(sy, a, b);
    const float a1 = perlinLerp(sx, dot(P[b00 + bz1], rx0, ry0, rz1), dot(P[b10 + bz1], rx1, ry0, rz1));
    const float b1 = perlinLerp(sx, dot(P[b01 + bz1], rx0, ry1, rz1), dot(P[b11 + bz1], rx1, ry1, rz1));
    const float d = perlinLerp(sy, a1, b1);
    return perlinLerp(sz, c, d);
}

float PerlinNoise::fractal(float x, float y, float z) const
{
    float sum = noise3(x, y, z);
    float div = persistence_;
    // Each further octave is lacunarity_ times finer and persistence_ times weaker: with a divisor
    // of 2 the weights are 1, 1/2, 1/4.
    for (int k = 1; k < octaves_; ++k) {
        x *= lacunarity_;
        y *= lacunarity_;
        z *= lacunarity_;
        sum += noise3(x, y, z) / div;
        div *= persistence_;
    }
    return sum;
}

void normalizeRange(float* values, int count, float lo, float hi)
{
    if (count <= 0)
        return;
    const auto [mn, mx] = std::minmax_element(values, values + count);
    // Copied out first, since mn and mx point into the array being overwritten.
    const float low = *mn;
    const float range = *mx - low;
    // Equal values, or a NaN range, have nothing to stretch and take the midpoint.
    if (!(range > 0.0f)) {
        std::fill(values, values + count, (lo + hi) * 0.5f);
        return;
    }
    for (int i = 0; i < count; ++i)
        values[i] = (values[i] - low) * (hi - lo) / range + lo;
}

void generateNoiseGradient(int n, int seed, float roughness, const float* mins, const float* maxs, int channels,
                           bool transparency, float* colors, float* opacities)
{
    if (n <= 0)
        return;
    std::fill(opacities, opacities + n, 1.0f);
    const float f = n > 100 ? float(n) / 100.0f : 1.0f;
    // From 100 samples up the track spans n * step = 0.2 noise units, so a longer gradient is
    // sampled more densely rather than extended.
    const float step = 1.0f / (f * 500.0f);
    PerlinNoise noise;
    noise.init(seed);
    // Roughness 0 gives a divisor of 10, 0.25 gives 5.5 and 1 gives 1, where the octaves weigh the
    // same.
    noise.setFractal(7, 10.0f - 9.0f * std::sqrt(clampNoiseUnit(roughness)), 4.2f);
    std::vector<float> track(std::size_t(n), 0.0f);
    const auto build = [&](int k) {
        // Each track gets its own slice of the noise. At x = y = 0 a whole z would sit on a grid
        // point, where the noise is 0; the added 0.5 avoids that in the first octave.
        const float z = 1007.0f * float(k + 1) + 0.5f;
        for (int j = 0; j < n; ++j)
            track[std::size_t(j)] = (noise.fractal(float(j) * step, 0.0f, z) + 1.0f) * 0.5f;
        normalizeRange(track.data(), n, 0.0f, 1.0f);
    };
    for (int k = 0; k < channels; ++k) {
        build(k);
        const float lo = clampNoiseUnit(mins[k]);
        const float hi = clampNoiseUnit(maxs[k]);
        for (int j = 0; j < n; ++j)
            colors[std::size_t(j) * std::size_t(channels) + std::size_t(k)] =
                clampNoiseUnit((hi - lo) * track[std::size_t(j)] + lo);
    }
    if (transparency) {
        // Uses the index after the last channel, so turning transparency on leaves the colours
        // unchanged.
        build(channels);
        for (int j = 0; j < n; ++j)
            opacities[j] = clampNoiseUnit(track[std::size_t(j)]);
    }
}

// One of 2a + 1 even steps from -x to x: a = 2 and x = 1 give -1, -0.5, 0, 0.5 or 1. a must be
// above 0.
float ditherOffset(int a, float x)
{
    return float(crtRand() % (2 * a + 1) - a) / float(a) * x;
}

void hsbToRgb8(float hue, float saturation, float brightness, int rgb[3])
{
    const float v = brightness / 100.0f;
    const float s = saturation / 100.0f;
    const auto to8 = [](float c) { return std::clamp(roundHalfAway(c * 255.0f), 0, 255); };
    if (s == 0.0f) {
        rgb[0] = rgb[1] = rgb[2] = to8(v);
        return;
    }
    // Hue 210, saturation 50 and brightness 80 give h = 3.5, p = 0.4, q = 0.6 and v = 0.8, so case
    // 3 returns 102, 153, 204.
    float h = hue / 60.0f;
    if (h >= 6.0f || !(std::fabs(h) < 1e9f)) // 360 wraps to 0; NaN never reaches the int
        h = 0.0f;
    const int i = int(h);
    const float f = h - float(i);
    const float p = (1.0f - s) * v;
    const float q = (1.0f - f * s) * v;
    const float t = (1.0f - (1.0f - f) * s) * v;
    float r, g, b;
    switch (i) {
    case 0: r = v, g = t, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    default: r = v, g = p, b = q; break;
    }
    rgb[0] = to8(r);
    rgb[1] = to8(g);
    rgb[2] = to8(b);
}

float luma601(float r, float g, float b)
{
    // The weights add up to 1, so a grey keeps its value.
    return r * 0.299f + g * 0.587f + b * 0.114f;
}

} // namespace Orvik::Document
