#pragma once
// The seeded noise gradient of the noise gradient map: a table of colours
// (and opacities) grown from Perlin gradient noise, one track per channel,
// and the small per-pixel helpers both gradient maps share. The same
// parameters give the same table on every machine: the only randomness is
// the seed, through the C runtime generator.

#include <cstdint>

namespace Orvik::Document {

class PerlinNoise {
public:
    // Seeds the lattice; draws exactly 1024 numbers from the generator.
    void init(int seed);
    void setFractal(int octaves, float persistenceDivisor, float lacunarity);
    float fractal(float x, float y, float z) const;
    float noise3(float x, float y, float z) const;

private:
    float gradients_[256][3] = {};
    int permutation_[512] = {};
    float persistence_ = 2.0f;
    float lacunarity_ = 2.0f;
    int octaves_ = 1;
};

// colors: n x channels (at most 3) entries, sample-major; opacities: n.
// roughness is a fraction 0..1; bounds are 0..1 per channel (min above max
// inverts the track). Out-of-range or NaN roughness and bounds are clamped.
void generateNoiseGradient(int n, int seed, float roughness, const float* mins, const float* maxs, int channels,
                           bool transparency, float* colors, float* opacities);

// Stretches values to lo..hi in place; a flat track becomes the middle.
void normalizeRange(float* values, int count, float lo, float hi);
// One of 2a + 1 even steps from -x to x, from the calling thread's generator.
float ditherOffset(int a, float x);
// Hue in degrees, saturation and brightness in percent; 8-bit red, green, blue.
void hsbToRgb8(float hue, float saturation, float brightness, int rgb[3]);
float luma601(float r, float g, float b);
// Saturates rather than overflowing the int; NaN gives 0. Inline: the
// gradient maps round every sample through it.
inline int roundHalfAway(float x)
{
    if (!(x == x))
        return 0;
    if (x >= 2147483520.0f)
        return 2147483647;
    if (x <= -2147483520.0f)
        return -2147483647 - 1;
    return x >= 0.0f ? int(x + 0.5f) : int(x - 0.5f);
}

} // namespace Orvik::Document
