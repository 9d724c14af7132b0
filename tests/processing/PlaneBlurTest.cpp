// The plane blur: alpha weighting keeps transparent colour out, the alpha
// channel's own handling, copies, skipped channels and refused sizes.

#include "ChannelHelpers.h"

#include "processing/ChannelBlur.h"
#include "processing/PlaneBlur.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/ProgressData.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::DataStorage::TestHelpers;

namespace {

constexpr int kRed = 1;
constexpr int kGreen = 2;

ChannelSet setOf(std::initializer_list<int> ids)
{
    std::uint32_t bits = 0;
    for (int id : ids)
        bits |= 1u << id;
    return ChannelSet(bits);
}

// Red 100 where opaque (x >= 70), a bright 255 under full transparency.
PixelPlane makePlane(ISize size)
{
    PixelPlane plane(setOf({kRed, kGreen, kChAlpha}), -1, size);
    fillAll(*plane.getWritableChannel(kRed), [](int x, int) { return x < 70 ? 255 : 100; });
    fillAll(*plane.getWritableChannel(kGreen), [](int x, int y) { return (x * 3 + y) % 256; });
    fillAll(*plane.getWritableChannel(kChAlpha), [](int x, int) { return x < 70 ? 0 : 255; });
    return plane;
}

} // namespace

TEST(PlaneBlur, AlphaWeightingKeepsTransparentColourOut)
{
    const ISize size{160, 100};
    const PixelPlane src = makePlane(size);
    PixelPlane weighted(src), plain(src);
    blurPlane<std::uint8_t>(src, weighted, 4.0f, 4.0f, weighted.rect(), setOf({kRed, kChAlpha}), weighted.rect(),
                            nullptr, false, true);
    blurPlane<std::uint8_t>(src, plain, 4.0f, 4.0f, plain.rect(), setOf({kRed}), plain.rect(), nullptr, false, false);
    const DataChannel& red = *weighted.getChannel(kRed);
    for (int y = 0; y < size.height; y += 5)
        for (int x = 0; x < size.width; ++x) {
            if (x < 40) {
                ASSERT_EQ(elementAt(red, x, y), 0) << x; // blurred alpha 0: premultiplied 0
            } else if (x >= 60) {
                ASSERT_NEAR(elementAt(red, x, y), 100, 1) << x;
            }
        }
    // Without weighting the bright colour bleeds in.
    EXPECT_GT(elementAt(*plain.getChannel(kRed), 72, 50), 120);

    // The destination alpha is the plain float blur of the source alpha.
    DataChannel alpha(*src.getChannel(kChAlpha), -3);
    blurChannel<float>(alpha, alpha, 4.0f, alpha.rect());
    DataChannel expected(size, -1);
    expected.copyRect(alpha, alpha.rect(), IPoint{0, 0});
    for (int y = 0; y < size.height; y += 3)
        for (int x = 0; x < size.width; ++x)
            ASSERT_EQ(elementAt(*weighted.getChannel(kChAlpha), x, y), elementAt(expected, x, y)) << x << "," << y;
    // Green was not in the set.
    EXPECT_EQ(weighted.getChannel(kGreen)->tileRecord(0), src.getChannel(kGreen)->tileRecord(0));
}

TEST(PlaneBlur, UniformAlphaAndAlphaOnly)
{
    const ISize size{130, 90};
    PixelPlane src = makePlane(size);
    const std::uint8_t opaque = 200;
    src.getWritableChannel(kChAlpha)->fillRect(src.rect(), &opaque);
    // Weighting asked for, alpha uniform: colour blurred plainly, alpha copied.
    PixelPlane dst(setOf({kRed, kGreen, kChAlpha}), -1, size);
    blurPlane<std::uint8_t>(src, dst, 3.0f, 3.0f, dst.rect(), setOf({kRed, kChAlpha}), dst.rect(), nullptr, false,
                            true);
    DataChannel red(size, -1);
    blurChannel<std::uint8_t>(*src.getChannel(kRed), red, 3.0f, red.rect());
    std::uint8_t v = 0;
    EXPECT_TRUE(dst.getChannel(kChAlpha)->isUniform(&v));
    EXPECT_EQ(v, 200);
    for (int x = 0; x < size.width; ++x)
        ASSERT_EQ(elementAt(*dst.getChannel(kRed), x, 40), elementAt(red, x, 40));

    // The set {alpha}: alpha blurred like any channel.
    const PixelPlane varying = makePlane(size);
    PixelPlane only(varying);
    blurPlane<std::uint8_t>(varying, only, 3.0f, 3.0f, only.rect(), setOf({kChAlpha}), only.rect(), nullptr, false,
                            true);
    DataChannel alpha(size, -1);
    blurChannel<std::uint8_t>(*varying.getChannel(kChAlpha), alpha, 3.0f, alpha.rect());
    for (int x = 0; x < size.width; ++x)
        ASSERT_EQ(elementAt(*only.getChannel(kChAlpha), x, 40), elementAt(alpha, x, 40));
}

TEST(PlaneBlur, CopiesSkipsAndRefuses)
{
    const ISize size{100, 80};
    const PixelPlane src = makePlane(size);
    // No radius: the set is copied over the rectangle.
    PixelPlane copy(setOf({kRed, kGreen}), -1, size);
    blurPlane<std::uint8_t>(src, copy, 0.0f, -1.0f, IRect(10, 10, 50, 50), setOf({kRed, kGreen}), copy.rect(),
                            nullptr, false, true);
    EXPECT_EQ(elementAt(*copy.getChannel(kGreen), 20, 20), elementAt(*src.getChannel(kGreen), 20, 20));
    EXPECT_EQ(elementAt(*copy.getChannel(kGreen), 60, 20), 0);

    // A channel missing from the destination is skipped; progress still ends.
    PixelPlane onlyRed(setOf({kRed}), -1, size);
    ProgressData progress;
    blurPlane<std::uint8_t>(src, onlyRed, 2.0f, 2.0f, onlyRed.rect(), setOf({kRed, kGreen}), onlyRed.rect(),
                            &progress, false, false);
    EXPECT_FALSE(onlyRed.hasChannel(kGreen));
    EXPECT_NE(elementAt(*onlyRed.getChannel(kRed), 69, 10), 0);

    // Planes of different sizes, channels of another type.
    PixelPlane smaller(setOf({kRed}), -1, ISize{50, 80});
    EXPECT_THROW(blurPlane<std::uint8_t>(src, smaller, 2.0f, 2.0f, smaller.rect(), setOf({kRed}), smaller.rect(),
                                         nullptr, false, false),
                 std::invalid_argument);
    PixelPlane wide(setOf({kRed}), -2, size);
    EXPECT_THROW(blurPlane<std::uint8_t>(src, wide, 2.0f, 2.0f, wide.rect(), setOf({kRed}), wide.rect(), nullptr,
                                         false, false),
                 std::invalid_argument);
}

TEST(PlaneBlur, WholePlaneSixteenBitEntry)
{
    const ISize size{90, 70};
    PixelPlane src(setOf({kRed, kChAlpha}), -2, size);
    fillAll(*src.getWritableChannel(kRed), [](int x, int) { return x < 45 ? 65535 : 0; });
    const std::uint16_t opaque = 65535;
    src.getWritableChannel(kChAlpha)->fillRect(src.rect(), &opaque);
    PixelPlane dst(src);
    blurPlane(src, dst, 3.0f, nullptr, true, true);
    EXPECT_GT(elementAt(*dst.getChannel(kRed), 45, 30), 0);
    EXPECT_LT(elementAt(*dst.getChannel(kRed), 44, 30), 65535);
    EXPECT_EQ(elementAt(*dst.getChannel(kChAlpha), 44, 30), 65535);
}

TEST(PlaneBlur, ChannelsRowsOfTheStylesEntry)
{
    const ISize size{100, 80};
    const PixelPlane src = makePlane(size);

    // Both sigmas 0: a copy over the rectangle even with an empty clip.
    PixelPlane copy(setOf({kRed, kGreen}), -1, size);
    blurPlaneChannels<std::uint8_t>(src, copy, 0.0f, 0.0f, IRect(10, 10, 50, 50), setOf({kGreen}), IRect(), nullptr,
                                    true, false);
    EXPECT_EQ(elementAt(*copy.getChannel(kGreen), 20, 20), elementAt(*src.getChannel(kGreen), 20, 20));
    EXPECT_EQ(elementAt(*copy.getChannel(kGreen), 60, 20), 0);

    // A small sigma still blurs: the red step at x = 70 softens.
    PixelPlane small(src);
    blurPlaneChannels<std::uint8_t>(src, small, 0.4f, 0.4f, small.rect(), setOf({kRed}), small.rect(), nullptr, true,
                                    false);
    const double edge = elementAt(*small.getChannel(kRed), 69, 40);
    EXPECT_LT(edge, 255);
    EXPECT_GT(edge, 100);

    // A rectangle outside the clip writes nothing.
    PixelPlane outside(setOf({kRed}), -1, size);
    blurPlaneChannels<std::uint8_t>(src, outside, 3.0f, 3.0f, IRect(60, 0, 100, 80), setOf({kRed}),
                                    IRect(0, 0, 50, 80), nullptr, true, false);
    std::uint8_t v = 1;
    EXPECT_TRUE(outside.getChannel(kRed)->isUniform(&v));
    EXPECT_EQ(v, 0);
}

TEST(PlaneBlur, TwoFloatChannelsInPlace)
{
    // The satin's use: ids 10 and 11 of one float plane, blurred in place,
    // each exactly as a lone channel blur of its own samples.
    const ISize size{140, 90};
    PixelPlane plane(setOf({10, 11}), -3, size);
    fillAll(*plane.getWritableChannel(10), [](int x, int) { return x < 60 ? 1.0 : 0.0; });
    fillAll(*plane.getWritableChannel(11), [](int, int y) { return y < 40 ? 0.0 : 1.0; });
    DataChannel a(*plane.getChannel(10)), b(*plane.getChannel(11));
    blurChannel<float>(a, a, 5.0f, 5.0f, a.rect(), a.rect(), nullptr, true);
    blurChannel<float>(b, b, 5.0f, 5.0f, b.rect(), b.rect(), nullptr, true);
    blurPlaneChannels<float>(plane, plane, 5.0f, 5.0f, plane.rect(), setOf({10, 11}), plane.rect(), nullptr, true,
                             false);
    for (int i = 0; i < size.width; ++i) {
        ASSERT_FLOAT_EQ(float(elementAt(*plane.getChannel(10), i, 30)), float(elementAt(a, i, 30))) << i;
        if (i < size.height)
            ASSERT_FLOAT_EQ(float(elementAt(*plane.getChannel(11), 70, i)), float(elementAt(b, 70, i))) << i;
    }
    EXPECT_GT(elementAt(*plane.getChannel(10), 59, 30), 0.5);
    EXPECT_LT(elementAt(*plane.getChannel(10), 59, 30), 1.0);
}

// A rectangle whose own alpha is opaque but whose blur reaches transparent
// samples still weights: only opaque colour comes in.
TEST(PlaneBlur, OpaqueRectangleBesideTransparencyIsStillWeighted)
{
    const ISize size{160, 100};
    const PixelPlane src = makePlane(size);
    PixelPlane dst(src);
    const IRect inside(72, 10, 110, 90);
    blurPlane<std::uint8_t>(src, dst, 4.0f, 4.0f, inside, setOf({kRed, kChAlpha}), dst.rect(), nullptr, false,
                            true);
    for (int y = inside.top; y < inside.bottom; y += 7)
        for (int x = inside.left; x < inside.right; ++x)
            ASSERT_NEAR(elementAt(*dst.getChannel(kRed), x, y), 100, 1) << x << "," << y;
}

// Without weighting, an alpha left out of the set stays the destination's own.
TEST(PlaneBlur, UnweightedAlphaOutsideTheSetIsLeftAlone)
{
    const ISize size{100, 80};
    const PixelPlane src = makePlane(size);
    PixelPlane dst(setOf({kRed, kGreen, kChAlpha}), -1, size);
    const std::uint8_t own = 77;
    dst.getWritableChannel(kChAlpha)->fillRect(dst.rect(), &own);
    blurPlane<std::uint8_t>(src, dst, 3.0f, 3.0f, dst.rect(), setOf({kRed}), dst.rect(), nullptr, false, false);
    std::uint8_t v = 0;
    EXPECT_TRUE(dst.getChannel(kChAlpha)->isUniform(&v));
    EXPECT_EQ(v, own);
}

// One radius 0 still blurs along the other axis, as the channel blur does.
TEST(PlaneBlur, OneRadiusZeroBlursAlongTheOtherAxis)
{
    const ISize size{100, 80};
    PixelPlane src = makePlane(size);
    fillAll(*src.getWritableChannel(kGreen), [](int x, int y) { return (x / 3 + y / 2) % 2 * 200; });
    for (const auto& radii : {std::pair<float, float>{3.0f, 0.0f}, {0.0f, 3.0f}}) {
        PixelPlane dst(src);
        blurPlane<std::uint8_t>(src, dst, radii.first, radii.second, dst.rect(), setOf({kGreen}), dst.rect(),
                                nullptr, false, false);
        DataChannel green(size, -1);
        blurChannel<std::uint8_t>(*src.getChannel(kGreen), green, radii.first, radii.second, green.rect(),
                                  green.rect());
        int changed = 0;
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                ASSERT_EQ(elementAt(*dst.getChannel(kGreen), x, y), elementAt(green, x, y))
                    << radii.first << "," << radii.second << " at " << x << "," << y;
                changed += elementAt(green, x, y) != elementAt(*src.getChannel(kGreen), x, y);
            }
        EXPECT_GT(changed, size.width * size.height / 2) << radii.first << "," << radii.second;
    }
}
