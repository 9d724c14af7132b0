// The per-sample development steps and their plane passes.

#include "fileformats/raw/CameraSensor.h"
#include "fileformats/raw/develop/RawSteps.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace Orvik::Document::FileFormat;
using namespace Orvik::DataStorage;
using Orvik::ISize;

// Reads one channel into a packed vector, row after row over the whole plane, so on the one-row
// planes below index i is pixel x = i. T has to match the channel's element type, since the buffer
// is sized from it: std::uint16_t for type -2 and float for type -3.
template <class T> std::vector<T> channelOf(const PixelPlane& p, int id)
{
    std::vector<T> v(std::size_t(p.width()) * std::size_t(p.height()));
    getData(*p.getChannel(id), p.rect(), v.data(), 0);
    return v;
}

// Counterpart of channelOf. The vector must hold width times height values, because setData gets a
// bare pointer and no length.
template <class T> void setChannel(PixelPlane& p, int id, const std::vector<T>& v)
{
    setData(*p.getWritableChannel(id), p.rect(), v.data(), 0);
}

TEST(RawSteps, LinearizeWhite4095Black256)
{
    CameraSensor sensor;
    sensor.maximum = 4095;
    ASSERT_TRUE(sensor.BuildLinearizationTable());
    // One entry for each possible 16-bit sample, so no sample can index past the end.
    ASSERT_EQ(sensor.linearizationTable.size(), 65536u);
    sensor.blackLevels = {256, 256, 256};
    // Bit n of the mask stands for channel id n: 0x1C is the three colours and 0x2000 adds alpha.
    PixelPlane plane(ChannelSet(0x201Cu), -2, ISize{4, 1});
    // With white - black = 3839, 100 would give a negative result and is held at 0, while 65535
    // gives 65279 / 3839, about 17.0. Values above white are not clipped.
    setChannel<std::uint16_t>(plane, kChRed, {256, 100, 4095, 65535});
    setChannel<std::uint16_t>(plane, kChAlpha, {65535, 65535, 65535, 65535});
    LinearizeRawPlane(sensor, plane, nullptr);
    EXPECT_EQ(plane.getChannelType(kChRed), -3);
    const std::vector<float> red = channelOf<float>(plane, kChRed);
    // (v - black) / (white - black), none below 0.
    EXPECT_EQ(red[0], 0.0f);
    EXPECT_EQ(red[1], 0.0f);
    EXPECT_FLOAT_EQ(red[2], 1.0f);
    EXPECT_FLOAT_EQ(red[3], (65535.0f - 256.0f) / (4095.0f - 256.0f));
    // Starts at 1, so the check for 0 below passes only if isUniform wrote the value.
    float alpha = 1;
    EXPECT_TRUE(plane.getChannel(kChAlpha)->isUniform(&alpha));
    EXPECT_EQ(alpha, 0.0f) << "the alpha channel comes out blank";

    CameraSensor white0;
    EXPECT_FALSE(white0.BuildLinearizationTable()) << "a white level of 0 builds no table";
    EXPECT_TRUE(white0.linearizationTable.empty());
}

TEST(RawSteps, LinearizeFloatSourceAndMissingBlacks)
{
    CameraSensor sensor;
    sensor.maximum = 1000;
    sensor.BuildLinearizationTable();
    // Two colour channels, red and blue: the second black goes to blue.
    sensor.blackLevels = {10};
    PixelPlane plane(ChannelSet((1u << kChRed) | (1u << kChBlue)), -3, ISize{5, 1});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Float samples are brought into the table's index range first: 70000 reads entry 65535, -3
    // reads entry 0 and 500.7 reads entry 500, giving 490 / 990.
    setChannel<float>(plane, kChRed, {70000.0f, -3.0f, nan, 500.7f, 10.0f});
    setChannel<float>(plane, kChBlue, {500.0f, 0, 0, 0, 0});
    LinearizeRawPlane(sensor, plane, nullptr);
    const std::vector<float> red = channelOf<float>(plane, kChRed);
    EXPECT_FLOAT_EQ(red[0], (65535.0f - 10.0f) / (1000.0f - 10.0f));
    EXPECT_EQ(red[1], 0.0f);
    EXPECT_EQ(red[2], 0.0f) << "NaN reads entry 0";
    EXPECT_FLOAT_EQ(red[3], (500.0f - 10.0f) / (1000.0f - 10.0f));
    // A tolerance here, since 10 / 1000 has no exact float form and the subtraction may leave a
    // tiny remainder.
    EXPECT_NEAR(red[4], 0.0f, 1e-6);
    // No second black level: blue keeps its value.
    EXPECT_FLOAT_EQ(channelOf<float>(plane, kChBlue)[0], 0.5f);

    PixelPlane bytes(ChannelSet(0x1Cu), -1, ISize{2, 2});
    const PixelPlane before = bytes;
    LinearizeRawPlane(sensor, bytes, nullptr);
    EXPECT_EQ(bytes.getChannelType(kChRed), -1) << "other element types are left alone";
}

TEST(RawSteps, GammaTableAndAlpha)
{
    PixelPlane plane(ChannelSet(0x201Cu), -3, ISize{4, 1});
    setChannel<float>(plane, kChGreen, {1.0f, 0.0f, 0.5f, 0.0f});
    // The pass turns float samples into 16-bit ones, so the plane has to be read back as
    // std::uint16_t afterwards.
    SetRawGamma(plane, raw_function_GammaEncode_sRGB::Instance(), nullptr);
    EXPECT_EQ(plane.getChannelType(kChGreen), -2);
    const std::vector<std::uint16_t> g = channelOf<std::uint16_t>(plane, kChGreen);
    EXPECT_EQ(g[0], 65535);
    EXPECT_EQ(g[1], 0);
    // sRGB encoding takes 0.5 to about 0.7354, or 48192 of 65535; two levels of slack allow for
    // the table's steps.
    EXPECT_NEAR(g[2], 0.7353569 * 65535, 2);
    std::uint16_t alpha = 0;
    EXPECT_TRUE(plane.getChannel(kChAlpha)->isUniform(&alpha));
    EXPECT_EQ(alpha, 65535);

    // Returns its input, so the results show only the scaling to 16 bits.
    struct Identity : raw_1d_function {
        double Apply(double x) const override { return x; }
    } identity;
    ProcessingGamma op(identity);
    float src[64] = {0.99999f, 1.0f};
    std::uint16_t dst[64] = {};
    op.process2(dst, src, ISize{2, 1}, 0);
    EXPECT_EQ(dst[0], 65534) << "truncated, not rounded";
    EXPECT_EQ(dst[1], 65535);
    struct Over : raw_1d_function {
        double Apply(double x) const override { return 2 * x; }
    } over;
    // Doubling 0.75 gives 1.5, which must saturate at 65535 instead of wrapping round.
    ProcessingGamma clamp(over);
    src[0] = 0.75f;
    clamp.process2(dst, src, ISize{1, 1}, 0);
    EXPECT_EQ(dst[0], 65535);
    src[0] = 1.5f;
    // An input of 1.5 must throw, although the result of 1.5 just above was merely clamped.
    EXPECT_THROW(clamp.process2(dst, src, ISize{1, 1}, 0), std::runtime_error);
}

TEST(RawSteps, WhiteBalanceRoundTripAndFiveChannels)
{
    PixelPlane plane(ChannelSet(0x1Cu), -3, ISize{2, 1});
    setChannel<float>(plane, kChRed, {0.25f, 0.5f});
    setChannel<float>(plane, kChGreen, {0.3f, 0.6f});
    setChannel<float>(plane, kChBlue, {0.2f, 0.4f});
    // Multipliers apply in the order red, green, blue: 0.25 * 2 = 0.5 and 0.2 * 1.5 = 0.3.
    // RemoveWhiteBalance takes the same array and undoes this.
    const float mul[4] = {2.0f, 1.0f, 1.5f, 1.0f};
    ApplyWhiteBalance(plane, mul, nullptr);
    EXPECT_EQ(channelOf<float>(plane, kChRed), (std::vector<float>{0.5f, 1.0f}));
    EXPECT_FLOAT_EQ(channelOf<float>(plane, kChBlue)[0], 0.3f);
    RemoveWhiteBalance(plane, mul, nullptr);
    EXPECT_FLOAT_EQ(channelOf<float>(plane, kChRed)[0], 0.25f);
    EXPECT_FLOAT_EQ(channelOf<float>(plane, kChBlue)[1], 0.4f);

    // Mask 0x3E names five channels, more than the four multipliers, and the plane is expected to
    // stay as it was.
    PixelPlane five(ChannelSet(0x3Eu), -3, ISize{1, 1});
    const float v = 0.5f;
    five.getWritableChannel(kChGray)->fillRect(five.rect(), &v);
    ApplyWhiteBalance(five, mul, nullptr);
    EXPECT_EQ(channelOf<float>(five, kChGray)[0], 0.5f);
}

TEST(RawSteps, ToneCurveClampsAndFillsAlpha)
{
    CameraSensor sensor;
    sensor.FillToneTable();
    PixelPlane plane(ChannelSet(0x201Cu), -3, ISize{5, 1});
    setChannel<float>(plane, kChRed, {1.7f, 1.0f, -0.2f, 0.0f, 0.5f});
    // Inputs are clamped to 0..1 before the curve is read, so 1.7 must equal the result for 1.0
    // and -0.2 the result for 0.
    SetToneCurve(plane, sensor.toneCurve, nullptr);
    const std::vector<float> red = channelOf<float>(plane, kChRed);
    EXPECT_EQ(red[0], red[1]);
    EXPECT_EQ(red[2], red[3]);
    EXPECT_NEAR(red[4], 0.80486f, 1e-5);
    float alpha = 0;
    EXPECT_TRUE(plane.getChannel(kChAlpha)->isUniform(&alpha));
    EXPECT_EQ(alpha, 1.0f);
    // NaN cannot be clamped into the range and must throw here, unlike in LinearizeRawPlane, where
    // it reads entry 0.
    setChannel<float>(plane, kChRed, {std::numeric_limits<float>::quiet_NaN(), 0, 0, 0, 0});
    EXPECT_THROW(SetToneCurve(plane, sensor.toneCurve, nullptr), std::runtime_error);
    // A 16-bit alpha beside float colours comes out float and 1.0 too.
    PixelPlane wide(ChannelSet(0x1Cu), -3, ISize{5, 1});
    wide.addChannel(kChAlpha, -2);
    SetToneCurve(wide, sensor.toneCurve, nullptr);
    EXPECT_EQ(wide.getChannelType(kChAlpha), -3);
    // Reset, so the 1.0 left by the earlier check cannot satisfy this one.
    alpha = 0;
    EXPECT_TRUE(wide.getChannel(kChAlpha)->isUniform(&alpha));
    EXPECT_EQ(alpha, 1.0f);
}

} // namespace
