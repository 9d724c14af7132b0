// The edge mix: the ramp, the weight union and rounding, and the tile pass
// sharing the mask's tiles outside band and strokes.
#include "masking/refine/EdgeMix.h"

#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace Orvik::ns_RefineEdge;
using namespace Orvik::DataStorage;

TEST(EdgeMix, RampWeightsAndRounding)
{
    EXPECT_FLOAT_EQ(dropRamp(25.0f, 0, 50), 0.5f);
    EXPECT_FLOAT_EQ(dropRamp(50.0f, 0, 50), 1.0f);
    EXPECT_FLOAT_EQ(dropRamp(80.0f, 0, 50), 1.0f);
    EXPECT_FLOAT_EQ(dropRamp(-1.0f, 0, 50), 0.0f);
    // Equal bounds: a step, never 0 / 0.
    EXPECT_EQ(dropRamp(9.99f, 10, 10), 0.0f);
    EXPECT_EQ(dropRamp(10.0f, 10, 10), 1.0f);
    // 25 units of a: 25 * 257 in 16-bit.
    const float d = labDistance(30000, 32768, 32768, 30000, 32768 + 6425, 32768);
    EXPECT_NEAR(d, 25.0f, 1e-3f);
    // b = s = 32768: w = 0.75 (each weight 0.500008).
    EXPECT_NEAR(mixValue<float>(0.0f, 32768, 32768, 1.0f), 0.75f, 1e-4f);
    // Full band: t * M whatever the old mask.
    EXPECT_EQ(mixValue<std::uint8_t>(255, 65535, 0, 0.0f), 0);
    EXPECT_EQ(mixValue<std::uint16_t>(0, 0, 65535, 1.0f), 65535);
    // 127.5 stores as 128.
    EXPECT_EQ(mixValue<std::uint8_t>(0, 65535, 0, 0.5f), 128);
}

TEST(EdgeMix, TilesOutsideTheBandShareTheMask)
{
    const Orvik::ISize size{130, 70};
    DataChannel l(size, kTypeUInt16), a(size, kTypeUInt16), b(size, kTypeUInt16);
    DataChannel lb(size, kTypeUInt16), ab(size, kTypeUInt16), bb(size, kTypeUInt16);
    const std::uint16_t grey = 32768;
    for (DataChannel* c : {&a, &b, &ab, &bb})
        c->fillRect(c->rect(), &grey);
    const std::uint16_t far = 32768 + 20000;
    a.fillRect({70, 0, 130, 70}, &far); // 77.8 units from the background
    DataChannel mask(size, kTypeUInt8);
    const std::uint8_t half = 100;
    mask.fillRect(mask.rect(), &half);
    DataChannel band(size, kTypeUInt16), strokes(size, kTypeUInt16);
    const std::uint16_t full = 65535;
    band.fillRect({100, 10, 101, 11}, &full);
    strokes.fillRect({10, 10, 11, 11}, &full);
    DataChannel out(size, kTypeUInt8);
    const DataChannel* image[3] = {&l, &a, &b};
    const DataChannel* background[3] = {&lb, &ab, &bb};
    ASSERT_TRUE(mixWithBackground(image, background, mask, band, strokes, out, 0, 50));
    EXPECT_EQ(out.tileRecord(out.tileNumber(0, 1)), mask.tileRecord(mask.tileNumber(0, 1))); // row 1, column 0: no band
    std::uint8_t v = 1;
    getData(out, {10, 10, 11, 11}, &v, 0);
    EXPECT_EQ(v, 0); // stroke over background colour
    getData(out, {100, 10, 101, 11}, &v, 0);
    EXPECT_EQ(v, 255); // band over a far colour
    getData(out, {101, 10, 102, 11}, &v, 0);
    EXPECT_EQ(v, 100); // outside both: the mask
    DataChannel wrong({130, 71}, kTypeUInt8);
    EXPECT_FALSE(mixWithBackground(image, background, mask, band, strokes, wrong, 0, 50));
    // A missing channel on either side is refused, not read.
    const DataChannel* noImageL[3] = {nullptr, &a, &b};
    const DataChannel* noBackgroundB[3] = {&lb, &ab, nullptr};
    EXPECT_FALSE(mixWithBackground(noImageL, background, mask, band, strokes, out, 0, 50));
    EXPECT_FALSE(mixWithBackground(image, noBackgroundB, mask, band, strokes, out, 0, 50));
    // So is a plane of another size on either side.
    DataChannel small({64, 64}, kTypeUInt16);
    const DataChannel* smallImageA[3] = {&l, &small, &b};
    const DataChannel* smallBackgroundL[3] = {&small, &ab, &bb};
    EXPECT_FALSE(mixWithBackground(smallImageA, background, mask, band, strokes, out, 0, 50));
    EXPECT_FALSE(mixWithBackground(image, smallBackgroundL, mask, band, strokes, out, 0, 50));
}

TEST(EdgeMix, RadiusMixEstimatesThenMixes)
{
    // Background grey, a hair-like column 10 units away in a, the mask
    // inside a block; the band covers the hair.
    const Orvik::ISize size{96, 80};
    const ChannelSet lab((1u << kChL) | (1u << (kChL + 1)) | (1u << (kChL + 2)));
    PixelPlane full(lab, kTypeUInt16, size);
    const std::uint16_t grey = 32768;
    const std::uint16_t tinted = 32768 + 2570; // 10 units of a
    for (int c = 0; c < 3; ++c)
        full.getWritableChannel(kChL + c)->fillRect(full.rect(), &grey);
    full.getWritableChannel(kChL + 1)->fillRect({50, 0, 51, 80}, &tinted);
    DataChannel mask(size, kTypeUInt8);
    const std::uint8_t in = 255;
    mask.fillRect({0, 0, 40, 80}, &in);
    DataChannel band(size, kTypeUInt16), strokes(size, kTypeUInt16);
    const std::uint16_t fullW = 65535;
    band.fillRect({45, 0, 55, 80}, &fullW);
    DataChannel out(size, kTypeUInt8);
    ASSERT_TRUE(makeRadiusMix<std::uint8_t>(full, 1, full, mask, band, strokes, out, 0, 50));
    std::uint8_t v = 0;
    getData(out, {50, 40, 51, 41}, &v, 0);
    // The estimate under a one-pixel hair is close to grey: t near 10 / 50.
    EXPECT_NEAR(v, 51, 3);
    getData(out, {47, 40, 48, 41}, &v, 0);
    EXPECT_LE(v, 3);
    getData(out, {20, 40, 21, 41}, &v, 0);
    EXPECT_EQ(v, 255);
    // Nothing on the background side: false, output unchanged.
    mask.fillRect(mask.rect(), &in);
    DataChannel untouched(size, kTypeUInt8);
    EXPECT_FALSE(mixRadius<std::uint8_t>(full, 1, full, mask, band, strokes, untouched, 0, 50));
    std::uint8_t any = 1;
    EXPECT_TRUE(untouched.isUniform(&any));
    EXPECT_EQ(any, 0);
}
