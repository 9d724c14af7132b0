// Alpha from the distance to the nearest key: the ramp between the levels,
// the luminance mode, ties, border tiles and uniform tiles.
#include "masking/chromakey/KeyDistance.h"

#include "ChromaTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ChromaTest;
using Orvik::ns_ChromaKey::nearestKeyDistance;
using Orvik::ns_ChromaKey::runAlphaFromKeys;

namespace {

// One row of PixelTable: a pixel colour, the distance mode, and the 8-bit alpha and key index
// expected for it.
struct KeyCase {
    const char* what;
    int mode;
    Lab16 pixel;
    std::uint8_t alpha;
    std::uint8_t index;
};

// Keys: 0 green-ish, 1 the same shifted by 200 in A (so a pixel 100 between is a tie).
const Lab16 kKey0{30000, 20000, 40000};
const Lab16 kKey1{30000, 20200, 40000};

} // namespace

// Each row fills a small plane with one colour and keys it at the levels 327.675 and 3276.75.
// Where only B differs, the mode 0 distance is the B difference, so 327 falls just below the low
// level and 3277 just above the high one. 1802 gives (1802 - 327.675) / 2949.075 = 0.49993, times
// 255 is 127.48, stored as 127. An L difference of 30000 counts for nothing in mode 0, but in mode
// 1 it becomes 30000 / 2.55 * sqrt(0.8), about 10523, far past the high level.
TEST(KeyDistance, PixelTable)
{
    const KeyCase cases[] = {
        {"equal to key, mode 1", 1, kKey0, 0, 0},
        {"equal to key, mode 0", 0, kKey0, 0, 0},
        {"L only differs, mode 0", 0, {60000, 20000, 40000}, 0, 0},
        {"L only differs, mode 1", 1, {60000, 20000, 40000}, 255, 0},
        {"tie takes the lower index", 0, {30000, 20100, 40000}, 0, 0},
        {"nearer second key", 0, {30000, 20190, 40000}, 0, 1},
        {"at the low level", 0, {30000, 20000, 40000 - 327}, 0, 0},
        {"middle of the ramp", 0, {30000, 20000, 40000 - 1802}, 127, 0},
        {"at the high level", 0, {30000, 20000, 40000 - 3277}, 255, 0},
    };
    for (const KeyCase& c : cases) {
        auto p = kernelParams({kKey0, kKey1}, 2, 20, c.mode);
        const PixelPlane lab = labPlane(3, 2, [&](int, int) { return c.pixel; });
        DataChannel alpha({3, 2}, kTypeUInt8), index({3, 2}, kTypeUInt8);
        ASSERT_TRUE(runAlphaFromKeys(p, lab, alpha, &index, alpha.rect(), nullptr)) << c.what;
        // Sample 4 is pixel (1, 1) of the 3 x 2 plane; all six pixels have the same colour.
        EXPECT_EQ(readAll<std::uint8_t>(alpha)[4], c.alpha) << c.what;
        EXPECT_EQ(readAll<std::uint8_t>(index)[4], c.index) << c.what;
    }
}

TEST(KeyDistance, LevelsAreQuarterRangeDistances)
{
    auto p = kernelParams({kKey0}, 2, 20, 0);
    EXPECT_FLOAT_EQ(p.lowLevel, 327.675f);
    EXPECT_FLOAT_EQ(p.highLevel, 3276.75f);
    int k = -1;
    // Mode 0 leaves L out, so L = 0 against the key's 30000 adds nothing and the distance is the A
    // difference alone.
    EXPECT_FLOAT_EQ(nearestKeyDistance(p, 0, 20000 + 3276.75f, 40000, k), 3276.75f);
    // With luminance, L counts 1/2.55 and the sum 0.8.
    p.mode = 1;
    // 255 / 2.55 = 100, so the distance is sqrt(100 * 100 * 0.8), about 89.44.
    EXPECT_NEAR(nearestKeyDistance(p, 30000 + 255, 20000, 40000, k), std::sqrt(10000.0f * 0.8f), 1e-2);
}

TEST(KeyDistance, EqualLevelsMakeAStep)
{
    // Both levels are 1638.375, so the ramp has no width and its formula would divide by zero; the
    // result has to come from a comparison.
    auto p = kernelParams({kKey0}, 10, 10, 0);
    const PixelPlane lab = labPlane(2, 1, [](int x, int) {
        return Lab16{30000, std::uint16_t(20000 + (x ? 2000 : 1000)), 40000};
    });
    DataChannel alpha({2, 1}, kTypeFloat);
    ASSERT_TRUE(runAlphaFromKeys(p, lab, alpha, nullptr, alpha.rect(), nullptr));
    const auto v = readAll<float>(alpha);
    EXPECT_EQ(v[0], 0.0f); // 1000 <= 1638.375
    EXPECT_EQ(v[1], 1.0f);
}

TEST(KeyDistance, AtEqualLevelsTheKeyItselfIsRemoved)
{
    // Levels 0 and 0: distance 0 is "at or below" the level, one unit off is above it.
    const auto p = kernelParams({kKey0}, 0, 0, 0);
    const PixelPlane lab = labPlane(2, 1, [](int x, int) { return Lab16{30000, std::uint16_t(20000 + x), 40000}; });
    DataChannel alpha({2, 1}, kTypeFloat);
    ASSERT_TRUE(runAlphaFromKeys(p, lab, alpha, nullptr, alpha.rect(), nullptr));
    const auto v = readAll<float>(alpha);
    EXPECT_EQ(v[0], 0.0f);
    EXPECT_EQ(v[1], 1.0f);
}

TEST(KeyDistance, WideTypesUseTheirRange)
{
    auto p = kernelParams({kKey0}, 0, 20, 0);
    // 1638 / 3276.75 is just under one half: 32760 in the 16-bit channel, the fraction itself in
    // the float channel.
    const PixelPlane lab = labPlane(1, 1, [](int, int) { return Lab16{30000, 20000, 40000 + 1638}; });
    DataChannel a16({1, 1}, kTypeUInt16), af({1, 1}, kTypeFloat);
    ASSERT_TRUE(runAlphaFromKeys(p, lab, a16, nullptr, a16.rect(), nullptr));
    ASSERT_TRUE(runAlphaFromKeys(p, lab, af, nullptr, af.rect(), nullptr));
    const float t = 1638.0f / 3276.75f;
    EXPECT_EQ(readAll<std::uint16_t>(a16)[0], std::uint16_t(t * 65535.0f + 0.5f));
    EXPECT_FLOAT_EQ(readAll<float>(af)[0], t);
}

TEST(KeyDistance, BorderTilesWriteOnlyInsideTheArea)
{
    auto p = kernelParams({kKey0}, 2, 20);
    // Varied colours so the tiles are computed pixel by pixel, and a flat run for the uniform path.
    const PixelPlane lab = labPlane(150, 70, [](int x, int y) {
        return x >= 128 ? kKey0 : Lab16{std::uint16_t(x * 300), std::uint16_t(y * 900), 40000};
    });
    DataChannel alpha({150, 70}, kTypeUInt8);
    // Fills the channel beforehand so that a write outside the area shows up as a changed sample.
    const std::uint8_t marker = 77;
    alpha.fillRect(alpha.rect(), &marker);
    // The area ends at x = 100 and y = 66, neither a multiple of the 64-pixel tile size, so it
    // cuts through tiles whose remaining pixels must keep the marker.
    ASSERT_TRUE(runAlphaFromKeys(p, lab, alpha, nullptr, {0, 0, 100, 66}, nullptr));
    const auto v = readAll<std::uint8_t>(alpha);
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 150; ++x)
            if (x >= 100 || y >= 66) {
                ASSERT_EQ(v[std::size_t(y * 150 + x)], marker) << x << "," << y;
            }
}

// The colour changes exactly at x = 64, the border between the two tiles, so each tile sees one
// colour. The left one is the key itself, distance 0; the right one lies far past the high level.
// The result must be stored as uniform tiles, not merely hold equal samples.
TEST(KeyDistance, UniformInputGivesUniformTiles)
{
    auto p = kernelParams({kKey0}, 2, 20);
    const PixelPlane lab = labPlane(128, 64, [](int x, int) { return x < 64 ? kKey0 : Lab16{0, 0, 0}; });
    DataChannel alpha({128, 64}, kTypeUInt8), index({128, 64}, kTypeUInt8);
    ASSERT_TRUE(runAlphaFromKeys(p, lab, alpha, &index, alpha.rect(), nullptr));
    // Starts as neither expected value, so a getTileValue that wrote nothing would be noticed.
    std::uint8_t v = 1;
    ASSERT_TRUE(alpha.isTileUniform(0));
    alpha.getTileValue(0, &v);
    EXPECT_EQ(v, 0);
    ASSERT_TRUE(alpha.isTileUniform(1));
    alpha.getTileValue(1, &v);
    EXPECT_EQ(v, 255);
    EXPECT_TRUE(index.isTileUniform(1));
}

TEST(KeyDistance, RefusesMismatchedInput)
{
    auto p = kernelParams({kKey0}, 2, 20);
    const PixelPlane lab = labPlane(4, 4, [](int, int) { return kKey0; });
    // small is one column narrower than the plane; opaque has the right size, so its element type
    // is what gets it refused.
    DataChannel small({3, 4}, kTypeUInt8), opaque({4, 4}, 4);
    EXPECT_FALSE(runAlphaFromKeys(p, lab, small, nullptr, small.rect(), nullptr));
    EXPECT_FALSE(runAlphaFromKeys(p, lab, opaque, nullptr, opaque.rect(), nullptr));
}
