/*
 * Checks the seeded noise gradient generator, the Perlin noise under it and the small pixel
 * helpers beside it. The table tests call build, which runs the generator into a NoiseTable, and
 * then look at the range, repeatability or single entries of its tracks. The noise draws from the
 * shared CRT random generator, so some tests seed that generator themselves to see how many
 * numbers are taken or to get a known draw. The last test computes the noise curves on its own and
 * compares them with the generator's output.
 */
#include "document/adjustments/NoiseGradient.h"

#include "platform/CrtRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <vector>

using namespace Orvik::Document;

namespace {

// Holds 1024 entries; the three color tracks are interleaved, so track k of entry j is at j * 3 +
// k.
struct NoiseTable {
    std::vector<float> colors = std::vector<float>(1024 * 3);
    std::vector<float> opacities = std::vector<float>(1024);
};

// The generator is told there are three tracks, so mins and maxs must hold at least three values
// each.
NoiseTable build(int seed, float roughness, std::vector<float> mins = {0, 0, 0}, std::vector<float> maxs = {1, 1, 1},
                 bool transparency = false)
{
    NoiseTable t;
    generateNoiseGradient(1024, seed, roughness, mins.data(), maxs.data(), 3, transparency, t.colors.data(),
                          t.opacities.data());
    return t;
}

std::pair<float, float> trackRange(const NoiseTable& t, int k)
{
    // Both start outside 0..1, so the first ordinary entry replaces them. A NaN entry would be
    // passed over, since its comparisons are false.
    float lo = 2, hi = -2;
    for (int j = 0; j < 1024; ++j) {
        lo = std::min(lo, t.colors[std::size_t(j * 3 + k)]);
        hi = std::max(hi, t.colors[std::size_t(j * 3 + k)]);
    }
    return {lo, hi};
}

} // namespace

TEST(NoiseGradient, InitDrawsExactly1024Numbers)
{
    Orvik::Platform::crtSrand(77);
    for (int i = 0; i < 1024; ++i)
        Orvik::Platform::crtRand();
    // The 1025th number after seeding. If init seeds with 77 and draws exactly 1024, the next draw
    // below is the same one.
    const int expected = Orvik::Platform::crtRand();
    PerlinNoise noise;
    noise.init(77);
    EXPECT_EQ(Orvik::Platform::crtRand(), expected);
    // Lattice points are zero; between them the noise stays within the unit gradients' reach.
    EXPECT_EQ(noise.noise3(3.0f, 4.0f, 5.0f), 0.0f);
    EXPECT_LE(std::fabs(noise.noise3(3.3f, 4.7f, 5.1f)), 1.5f);
}

TEST(NoiseGradient, TablesAreReproducibleAndSpanTheirBounds)
{
    // Track 0 has narrowed bounds and track 2 has them swapped, so one table covers both cases.
    const NoiseTable a = build(5, 0.5f, {0.2f, 0, 1}, {0.8f, 1, 0}, true);
    Orvik::Platform::crtSrand(999); // earlier use of the generator does not matter
    const NoiseTable b = build(5, 0.5f, {0.2f, 0, 1}, {0.8f, 1, 0}, true);
    // Compares bytes, so a difference in the last bit would fail too.
    EXPECT_EQ(std::memcmp(a.colors.data(), b.colors.data(), a.colors.size() * sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(a.opacities.data(), b.opacities.data(), a.opacities.size() * sizeof(float)), 0);
    EXPECT_NE(build(0, 0.5f).colors, build(1, 0.5f).colors);

    const auto [lo0, hi0] = trackRange(a, 0);
    EXPECT_NEAR(lo0, 0.2f, 1e-6f);
    EXPECT_NEAR(hi0, 0.8f, 1e-6f);
    const auto [lo2, hi2] = trackRange(a, 2);
    EXPECT_EQ(lo2, 0.0f);
    EXPECT_EQ(hi2, 1.0f);
    // Minimum above maximum inverts the track.
    const NoiseTable upright = build(5, 0.5f);
    for (int j = 0; j < 1024; j += 97)
        EXPECT_NEAR(a.colors[std::size_t(j * 3 + 2)], 1.0f - upright.colors[std::size_t(j * 3 + 2)], 1e-6f);
    EXPECT_EQ(*std::min_element(a.opacities.begin(), a.opacities.end()), 0.0f);
    EXPECT_EQ(*std::max_element(a.opacities.begin(), a.opacities.end()), 1.0f);

    // Equal bounds must give a constant track. Without transparency the opacities are all filled
    // with 1; the vector itself starts at 0.
    const NoiseTable flat = build(3, 0.2f, {0.5f, 0, 0}, {0.5f, 1, 1});
    EXPECT_EQ(trackRange(flat, 0), std::make_pair(0.5f, 0.5f));
    EXPECT_TRUE(std::all_of(flat.opacities.begin(), flat.opacities.end(), [](float o) { return o == 1.0f; }));
}

TEST(NoiseGradient, UntrustedRoughnessAndBoundsGiveFiniteTables)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float roughness;
        float min0;
        float max0;
    } cases[] = {{-0.05f, 0, 1}, {nan, 0, 1}, {0.5f, nan, 1}, {0.5f, -3, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.roughness);
        const NoiseTable t = build(9, c.roughness, {c.min0, 0, 0}, {c.max0, 1, 1});
        // Written as one positive condition so that NaN fails as well.
        for (float v : t.colors)
            ASSERT_TRUE(v >= 0.0f && v <= 1.0f);
    }
    // Negative roughness reads as 0, NaN bounds as 0.
    EXPECT_EQ(build(9, -0.05f).colors, build(9, 0.0f).colors);
    EXPECT_EQ(build(9, 0.5f, {nan, 0, 0}).colors, build(9, 0.5f).colors);
}

TEST(NoiseGradient, PixelHelpers)
{
    // Hue is in degrees, the other two in percent. Hue 360 wraps to red, and zero saturation gives
    // grey at any hue. Hue 195 lies a quarter into the 180..240 sector, so green has fallen to
    // 0.75 * 255 = 191.
    const struct {
        float h, s, b;
        int rgb[3];
    } hsb[] = {{0, 100, 100, {255, 0, 0}},  {120, 100, 100, {0, 255, 0}},  {360, 100, 100, {255, 0, 0}},
               {77, 0, 50, {128, 128, 128}}, {240, 50, 100, {128, 128, 255}}, {300, 100, 100, {255, 0, 255}},
               {195, 100, 100, {0, 191, 255}}};
    for (const auto& c : hsb) {
        SCOPED_TRACE(c.h);
        int rgb[3];
        hsbToRgb8(c.h, c.s, c.b, rgb);
        EXPECT_EQ(std::vector<int>(rgb, rgb + 3), std::vector<int>(c.rgb, c.rgb + 3));
    }

    // Halves go away from zero on both sides, NaN becomes 0, and a value too large for int stops
    // at the int maximum.
    const struct {
        float x;
        int rounded;
    } rounding[] = {{2.5f, 3}, {-2.5f, -3}, {0.49f, 0}, {-0.49f, 0}, {std::nanf(""), 0}, {1e20f, 2147483647}};
    for (const auto& c : rounding)
        EXPECT_EQ(roundHalfAway(c.x), c.rounded) << c.x;

    EXPECT_FLOAT_EQ(luma601(1, 1, 1), 0.299f + 0.587f + 0.114f);
    EXPECT_FLOAT_EQ(luma601(1, 0, 0), 0.299f);
    EXPECT_FLOAT_EQ(luma601(0, 1, 0), 0.587f);
    float track[] = {1, 2, 3};
    // Stretches the track's own range 1..3 onto 0.2..0.6, so the middle value 2 becomes 0.4.
    normalizeRange(track, 3, 0.2f, 0.6f);
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(track[i], 0.2f + 0.2f * float(i)) << i;

    const float x = 0.8f / 255.0f;
    std::set<float> seen;
    Orvik::Platform::crtSrand(1);
    for (int i = 0; i < 2000; ++i)
        seen.insert(ditherOffset(5, x));
    // The offsets are k * x / 5 for whole k from -5 to 5, which makes 11 values. The fixed seed
    // makes the 2000 draws repeatable.
    EXPECT_EQ(seen.size(), 11u);
    for (float v : seen) {
        const float steps = v / x * 5.0f;
        EXPECT_NEAR(steps, std::round(steps), 1e-4f);
    }
    EXPECT_FLOAT_EQ(*seen.begin(), -x);
    EXPECT_FLOAT_EQ(*seen.rbegin(), x);
    // The first draw after seeding with 1 is 41; 8 - 5 = 3 steps of 1 / 5 make 0.6.
    Orvik::Platform::crtSrand(1); // 41 % 11 = 8: three steps up
    EXPECT_FLOAT_EQ(ditherOffset(5, 1.0f), 0.6f);
}

TEST(NoiseGradient, EachTrackSamplesItsOwnNoiseCurve)
{
    // Track i (the opacities being track 3) samples z = 1007 (i + 1) + 0.5
    // at x = j / (n / 100 * 500), stretched to 0..1; r = 0.25 weighs octave
    // k by 1 / 5.5^k.
    const int n = 300;
    // With n = 300 the divisor is 300 / 100 * 500 = 1500, which is the 1500 used below.
    std::vector<float> colors(3 * static_cast<std::size_t>(n)), opacities(static_cast<std::size_t>(n));
    const float mins[3] = {0, 0, 0}, maxs[3] = {1, 1, 1};
    generateNoiseGradient(n, 7, 0.25f, mins, maxs, 3, true, colors.data(), opacities.data());
    PerlinNoise noise;
    noise.init(7);
    noise.setFractal(7, 5.5f, 4.2f);
    for (int track = 0; track < 4; ++track) {
        std::vector<double> v(static_cast<std::size_t>(n));
        for (int j = 0; j < n; ++j)
            v[std::size_t(j)] = noise.fractal(float(j) / 1500.0f, 0.0f, 1007.0f * float(track + 1) + 0.5f);
        const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
        const double low = *lo, range = *hi - *lo;
        // The range is a divisor below, so a flat curve has to stop the test here.
        ASSERT_GT(range, 0.0);
        for (int j = 0; j < n; ++j) {
            const float got = track < 3 ? colors[std::size_t(j * 3 + track)] : opacities[std::size_t(j)];
            ASSERT_NEAR(got, (v[std::size_t(j)] - low) / range, 1e-4) << "track " << track << " entry " << j;
        }
    }
}
