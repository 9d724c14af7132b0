/*
 * Checks that filling a plane with a colour writes that colour in the plane's own channels and
 * sample type. One test fills white through a mask, the other fills a rectangle that reaches past
 * the plane's edge. Both read the result back through uniformSampleOf, inside the filled area and
 * outside it.
 */
#include "color/PlaneColorFill.h"

#include "color/ColorExchange.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/PlaneFills.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace Orvik::DataStorage;
using Orvik::IRect;
using Orvik::ISize;

namespace {

constexpr ChannelSet kLabPlane = ChannelSet((1u << kChL) | (1u << kChA) | (1u << kChB));

template <class T> T uniformSampleOf(const PixelPlane& plane, int id, IRect rect)
{
    // One sample can stand for the rectangle because isUniform must first confirm that all its
    // samples are equal.
    T value{};
    EXPECT_TRUE(plane.getChannel(id)->isUniform(rect, &value)) << "channel " << id;
    return value;
}

} // namespace

TEST(PlaneColorFill, WhiteInALabPlaneIsTheLabEncodingOfWhite)
{
    PixelPlane lab(kLabPlane, kTypeUInt8, ISize{100, 70});
    DataChannel mask(ISize{100, 70}, kTypeUInt8);
    const std::uint8_t kept = 255;
    mask.fillRect(IRect{50, 0, 100, 70}, &kept);
    // Only the left half is painted: the mask holds 255 from column 50 on, and the right half must
    // keep its initial 0.
    fillWhiteWhereMaskZero(lab, lab.rect(), mask);
    const IRect painted{0, 0, 50, 70};
    EXPECT_EQ(uniformSampleOf<std::uint8_t>(lab, kChL, painted), 255);
    EXPECT_NEAR(uniformSampleOf<std::uint8_t>(lab, kChA, painted), 128, 1);
    EXPECT_NEAR(uniformSampleOf<std::uint8_t>(lab, kChB, painted), 128, 1);
    EXPECT_EQ(uniformSampleOf<std::uint8_t>(lab, kChL, IRect{50, 0, 100, 70}), 0);
}

TEST(PlaneColorFill, ColourFillConvertsOnceIntoThePlanesFormat)
{
    const ChannelSet rgbAlpha((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue) | (1u << kChAlpha));
    PixelPlane plane(rgbAlpha, kTypeUInt16, ISize{90, 90});
    ColorExchange orange(ColorSpace_RGB);
    orange.values[0] = 1.0f;
    orange.values[1] = 0.5f;
    orange.values[2] = 0.0f;
    orange.values[3] = 0.25f; // the fill is opaque whatever the colour's alpha
    fillRectColor(plane, IRect{10, 10, 200, 200}, orange);
    // The fill asked for 200 by 200 but is clipped to the plane's 90 by 90.
    const IRect inside{10, 10, 90, 90};
    EXPECT_EQ(uniformSampleOf<std::uint16_t>(plane, kChRed, inside), 65535);
    // 0.5 * 65535 is 32767.5, so either neighbour is accepted.
    EXPECT_NEAR(uniformSampleOf<std::uint16_t>(plane, kChGreen, inside), 32768, 1);
    EXPECT_EQ(uniformSampleOf<std::uint16_t>(plane, kChBlue, inside), 0);
    EXPECT_EQ(uniformSampleOf<std::uint16_t>(plane, kChAlpha, inside), 65535);
    EXPECT_EQ(uniformSampleOf<std::uint16_t>(plane, kChAlpha, IRect{0, 0, 90, 10}), 0);
    EXPECT_TRUE(hasTranslucentAlpha(plane));
}
