/*
 * Runs EffectsContour over alpha channels and planes and checks the mapped samples, with and
 * without noise. The tests fill a channel, map a region of it with a given seed, then read the
 * samples back as doubles. Expected noise comes from a generator kept here, whose state passes
 * from one sample to the next, so it matches only if samples are visited in the order the mapping
 * uses. The remaining tests cover uniform tiles, planes of two channels and float input outside 0
 * to 1.
 */
#include "document/effects/EffectsContour.h"

#include "EffectTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

using namespace Orvik::Document;
using namespace EffectTest;

namespace {

// The generator of the mapping's noise, sample by sample.
struct Noise {
    std::uint32_t seed;
    // The state advances once per call whatever v is, so a sample of 0 still uses up a step and
    // the samples after it depend on that.
    float next(float v, float amplitude)
    {
        // Unsigned arithmetic wraps at 32 bits, which the sequence relies on. From seed 0 the
        // state becomes 2531011, whose upper bits give r = 38.
        seed = seed * 214013u + 2531011u;
        const int r = int((seed >> 16) & 0x7FFF);
        // The last factor runs from -1 to 1 and the shift grows with the root of the sample: at
        // 0.25 with amplitude 0.1 it is at most 0.05. The max keeps the root off negative input.
        v = v + std::sqrt(std::max(v, 0.0f)) * amplitude * (2.0f * float(r) / 32767.0f - 1.0f);
        return std::clamp(v, 0.0f, 1.0f);
    }
};

// The same size and seed give the same samples again, which lets a test rebuild its input after
// mapping it in place.
DataChannel randomBytes(ISize size, unsigned seed)
{
    std::mt19937 rng(seed);
    return alphaOf(size, kTypeUInt8, [&](int, int) { return double(rng() % 256) / 255.0; });
}

} // namespace

// A default contour succeeds even on a double channel because there is nothing to map; once a
// preset is set, the same channel is refused.
TEST(ContourMapping, LinearWithoutNoiseChangesNothing)
{
    EffectsContour c;
    DataChannel d(ISize{8, 8}, kTypeDouble);
    EXPECT_TRUE(c.MapAlpha(0, Region(d.rect()), d, true, nullptr));
    c.SetPreset(1);
    EXPECT_FALSE(c.MapAlpha(0, Region(d.rect()), d, true, nullptr)); // not a type the mapping takes
    EffectsContour noisyLinear;
    noisyLinear.Noise = 50;
    DataChannel a = randomBytes({70, 70}, 1);
    const std::vector<double> before = samples(a, a.rect());
    PixelPlane plane(a, 13);
    // With the flag false the linear contour leaves the samples alone despite its noise. The next
    // test passes true to MapAlpha and does get noise.
    EXPECT_TRUE(noisyLinear.MapPlane(0, Region(a.rect()), plane, false, nullptr));
    EXPECT_EQ(samples(*plane.getChannel(13), a.rect()), before);
}

TEST(ContourMapping, NoiseFollowsTheGeneratorInTileOrder)
{
    EffectsContour c;
    c.Noise = 10;
    const ISize size{150, 90};
    DataChannel a = randomBytes(size, 2);
    const std::vector<double> src = samples(a, a.rect());
    const IRect rects[] = {{5, 3, 140, 80}, {0, 85, 20, 90}};
    Region region;
    for (const IRect& r : rects)
        region.add(r);
    ASSERT_TRUE(c.MapAlpha(123, region, a, true, nullptr));

    std::vector<double> want = src;
    // One generator serves both rectangles; its state is not reset between tiles or rectangles.
    Noise n{123};
    // Samples go rectangle by rectangle, then by rows of 64-pixel tiles, then row by row inside
    // each clipped tile. A right edge of 140 gives (140 + 63) >> 6 = 3, so tile columns 0 to 2 are
    // visited.
    for (const IRect& R : region.rects())
        for (int ty = R.top >> 6; ty < (R.bottom + 63) >> 6; ++ty)
            for (int tx = R.left >> 6; tx < (R.right + 63) >> 6; ++tx)
                for (int y = std::max(R.top, ty * 64); y < std::min(R.bottom, ty * 64 + 64); ++y)
                    for (int x = std::max(R.left, tx * 64); x < std::min(R.right, tx * 64 + 64); ++x) {
                        double& v = want[std::size_t(y * size.width + x)];
                        const float m = n.next(float(v), 0.1f);
                        // Rounds to the nearest byte as the channel stores it: 0.5 becomes 128 /
                        // 255.
                        v = std::floor(m * 255.0f + 0.5f) / 255.0;
                    }
    const std::vector<double> got = samples(a, a.rect());
    for (std::size_t i = 0; i < got.size(); ++i)
        ASSERT_DOUBLE_EQ(got[i], want[i]) << i;
    // 0 stays 0 and a full sample moves by at most the amplitude.
    DataChannel full = alphaOf({64, 64}, kTypeUInt8, [](int x, int) { return x < 32 ? 0.0 : 1.0; });
    c.MapAlpha(0, Region(full.rect()), full, true, nullptr);
    for (int y = 0; y < 64; y += 7) {
        EXPECT_EQ(sampleAt(full, 3, y), 0.0);
        // A full sample can fall to 0.9; the limit of 0.89 leaves room for rounding to a byte.
        EXPECT_GE(sampleAt(full, 40, y), 0.89);
    }
}

TEST(ContourMapping, UniformTilesAndNoise)
{
    EffectsContour cone;
    cone.SetPreset(1);
    const float half = 0.5f;
    DataChannel a(ISize{128, 128}, kTypeFloat);
    a.fillRect(a.rect(), &half);
    Region parts;
    parts.add({10, 10, 20, 20});
    parts.add({30, 30, 40, 40});
    parts.add({64, 0, 128, 64});
    ASSERT_TRUE(cone.MapAlpha(0, parts, a, false, nullptr));
    // Two rectangles in one tile: each sample mapped once, nothing else touched.
    const double mapped = sampleAt(a, 15, 15);
    EXPECT_NEAR(mapped, 0.98, 0.03);
    EXPECT_EQ(sampleAt(a, 35, 35), mapped);
    // This sample lies between the two rectangles, so mapping their bounding box would change it.
    EXPECT_EQ(sampleAt(a, 25, 25), 0.5);
    // A tile the rectangle holds whole is mapped as one value and stays uniform.
    EXPECT_TRUE(a.isTileUniform(1));
    EXPECT_EQ(sampleAt(a, 100, 10), mapped);
    EXPECT_EQ(sampleAt(a, 100, 100), 0.5);

    EffectsContour noisy = cone;
    noisy.Noise = 40;
    DataChannel b(ISize{128, 128}, kTypeFloat);
    b.fillRect(b.rect(), &half);
    ASSERT_TRUE(noisy.MapAlpha(5, Region(IRect{10, 10, 20, 20}), b, false, nullptr));
    // Noise gives each sample its own value, so the tile can no longer be held as a single one.
    EXPECT_FALSE(b.isTileUniform(0));
    EXPECT_EQ(sampleAt(b, 30, 30), 0.5); // outside the rectangle
    const std::vector<double> in = samples(b, {10, 10, 20, 20});
    EXPECT_NE(*std::min_element(in.begin(), in.end()), *std::max_element(in.begin(), in.end()));
}

TEST(ContourMapping, PlaneChannelsRestartTheNoise)
{
    EffectsContour c;
    c.SetPreset(6);
    c.Noise = 30;
    DataChannel a = randomBytes({80, 80}, 3);
    PixelPlane plane(ChannelSet((1u << 13) | (1u << 14)), kTypeUInt8, ISize{80, 80});
    plane.getWritableChannel(13)->copyRect(a, a.rect(), {0, 0});
    plane.getWritableChannel(14)->copyRect(a, a.rect(), {0, 0});
    ASSERT_TRUE(c.MapPlane(9, Region(a.rect()), plane, false, nullptr));
    const std::vector<double> m13 = samples(*plane.getChannel(13), a.rect());
    // Both channels hold the same input, so they match only if each starts again from seed 9.
    EXPECT_EQ(m13, samples(*plane.getChannel(14), a.rect()));
    // The same as one channel mapped alone.
    c.MapAlpha(9, Region(a.rect()), a, false, nullptr);
    EXPECT_EQ(samples(a, a.rect()), m13);
    // The input is rebuilt because a is mapped by now; without this check a mapping that did
    // nothing would pass.
    EXPECT_NE(m13, samples(randomBytes({80, 80}, 3), a.rect()));
}

TEST(ContourMapping, FloatSamplesOutsideTheTable)
{
    EffectsContour inv;
    inv.SetPreset(2); // 1 at both ends, 0 in the middle
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Values below 0 or above 1, infinity included, take an end of the curve. Both ends are 1, so
    // the NaN case shows only that it lands on an end value, not which end.
    const float values[] = {-0.5f, 1.5f, nan, 1e30f, -std::numeric_limits<float>::infinity(), 0.5f};
    const double want[] = {1.0, 1.0, 1.0, 1.0, 1.0, 0.0}; // the spline's middle is 0 within 1e-3
    DataChannel a(ISize{8, 1}, kTypeFloat);
    setData(a, {0, 0, 6, 1}, values, 6 * 4);
    ASSERT_TRUE(inv.MapAlpha(0, Region(IRect{0, 0, 6, 1}), a, false, nullptr));
    const std::vector<double> got = samples(a, {0, 0, 6, 1});
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(got[std::size_t(i)], want[i], 1e-3) << i;
}
