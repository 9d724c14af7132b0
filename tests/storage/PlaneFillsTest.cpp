/*
 * Checks the fills that paint one packed pixel into the colour channels of a plane, over a
 * rectangle or where a mask is zero, and the questions whether a channel is uniformly at its
 * maximum and whether a plane has translucent alpha. Channels are stored in 64 x 64 tiles, so many
 * sizes, such as 130 x 70, are picked to give whole, partly covered and cut-off tiles. New planes
 * and channels start at 0, which serves as the untouched value; elsewhere a second pattern plane
 * supplies the old samples.
 */
#include "storage/PlaneFills.h"

#include "storage/DataChannel.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"

#include "PlaneTestUtil.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

using namespace Orvik::DataStorage;
using Orvik::IRect;
using Orvik::ISize;

namespace {

constexpr ChannelSet kRgb = ChannelSet((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue));
constexpr ChannelSet kRgbAlpha = ChannelSet(kRgb.bits() | (1u << kChAlpha));

// fillRect reads one raw sample through the pointer, so T must have exactly the size and
// representation of the element type named by type.
template <class T> DataChannel uniformChannel(ISize size, int type, T value)
{
    DataChannel c(size, type);
    c.fillRect(c.rect(), &value);
    return c;
}

} // namespace

TEST(PlaneFills, UniformMaxIsTheTypesMaximumEverywhere)
{
    DataChannel oneBelow(ISize{70, 70}, kTypeUInt8);
    oneBelow.fillRectMax(oneBelow.rect());
    const std::uint8_t below = 254;
    // Rectangles exclude their right and bottom edges, so this is the single sample (69, 69). It
    // lies in the last, cut-off tile, where a test that looked at the first tile alone would miss
    // it.
    oneBelow.fillRect(IRect{69, 69, 70, 70}, &below);
    const struct {
        const char* name;
        DataChannel channel;
        bool expected;
    } cases[] = {
        {"8-bit 255", uniformChannel<std::uint8_t>(ISize{70, 3}, kTypeUInt8, 255), true},
        {"8-bit 254", uniformChannel<std::uint8_t>(ISize{70, 3}, kTypeUInt8, 254), false},
        {"one sample below", oneBelow, false},
        {"16-bit 65535", uniformChannel<std::uint16_t>(ISize{5, 5}, kTypeUInt16, 65535), true},
        {"16-bit 255", uniformChannel<std::uint16_t>(ISize{5, 5}, kTypeUInt16, 255), false},
        {"float 1.0", uniformChannel<float>(ISize{5, 5}, kTypeFloat, 1.0f), true},
        {"float 2.0", uniformChannel<float>(ISize{5, 5}, kTypeFloat, 2.0f), false},
        {"double 1.0", uniformChannel<double>(ISize{5, 5}, kTypeDouble, 1.0), true},
        {"opaque type", uniformChannel<std::uint8_t>(ISize{5, 5}, 1, 255), false},
    };
    // The maximum belongs to the element type and must be met exactly. 255 counts in 8 bits but
    // not in 16, and for floats 1.0 counts while 2.0, though larger, does not.
    for (const auto& c : cases)
        EXPECT_EQ(isUniformMax(&c.channel), c.expected) << c.name;
    EXPECT_FALSE(isUniformMax(nullptr));
}

TEST(PlaneFills, TranslucentAlphaNeedsAnAlphaBelowItsMaximum)
{
    PixelPlane noAlpha(kRgb, kTypeUInt8, ISize{8, 8});
    EXPECT_FALSE(hasTranslucentAlpha(noAlpha));
    PixelPlane opaque(kRgbAlpha, kTypeFloat, ISize{8, 8});
    opaque.getWritableChannel(kChAlpha)->fillRectMax(opaque.rect());
    EXPECT_FALSE(hasTranslucentAlpha(opaque));
    const float half = 0.5f;
    // One sample below the maximum is enough to make the whole plane translucent.
    opaque.getWritableChannel(kChAlpha)->fillRect(IRect{3, 3, 4, 4}, &half);
    EXPECT_TRUE(hasTranslucentAlpha(opaque));
}

TEST(PlaneFills, PixelFillIsClippedAndMakesAlphaOpaqueInsideOnly)
{
    // Alpha of each numeric type: its maximum inside, its old value outside.
    for (const int type : {int(kTypeUInt8), int(kTypeUInt16), int(kTypeFloat)}) {
        PixelPlane plane(kRgbAlpha, type, ISize{100, 80});
        const PixelFormat format = colorChannelFormat(plane);
        // The format of the packed pixel leaves alpha out: the caller supplies three colour
        // samples and the fill sets alpha by itself.
        ASSERT_EQ(format.count(), 3);
        std::vector<std::uint8_t> pixel(std::size_t(format.pixelSize()));
        // Each byte gets its own value, so a sample taken from the wrong offset or channel shows
        // in the byte comparison. The bytes are not meant as sensible colours.
        for (int i = 0; i < format.pixelSize(); ++i)
            pixel[std::size_t(i)] = std::uint8_t(0x40 + i);
        // Clipped to the 100 x 80 plane, this paints 0..100 by 10..75 and leaves ten rows above
        // and five below.
        fillRectPixel(plane, IRect{-20, 10, 200, 75}, pixel.data());
        for (int i = 0; i < 3; ++i) {
            // The outside buffer starts at 1, so reading 0 later proves that isUniform stored the
            // sample and that the sample was not painted.
            std::uint8_t inside[8] = {}, outside[8] = {1};
            EXPECT_TRUE(plane.getChannel(format.entry(i).id)->isUniform(IRect{0, 10, 100, 75}, inside));
            EXPECT_EQ(std::memcmp(inside, pixel.data() + format.offset(i), std::size_t(elementSize(type))), 0);
            EXPECT_TRUE(plane.getChannel(format.entry(i).id)->isUniform(IRect{0, 0, 100, 10}, outside));
            EXPECT_EQ(outside[0], 0);
        }
        // isUniformMax judges a whole channel, so the 65 painted rows are first copied into a
        // channel of their own.
        DataChannel inside(ISize{100, 65}, type);
        inside.copyRect(*plane.getChannel(kChAlpha), IRect{0, 10, 100, 75}, Orvik::IPoint{0, 0});
        EXPECT_TRUE(isUniformMax(&inside)) << "type " << type;
        std::uint8_t below[8] = {1};
        EXPECT_TRUE(plane.getChannel(kChAlpha)->isUniform(IRect{0, 75, 100, 80}, below));
        EXPECT_EQ(below[0], 0);
    }
    // Wholly outside: nothing changes.
    PixelPlane plane(kRgb, kTypeUInt8, ISize{10, 10});
    const std::uint8_t grey[3] = {9, 9, 9};
    // The rectangle starts at x = 10, the first column past the plane, so the overlap is empty.
    fillRectPixel(plane, IRect{10, 0, 20, 10}, grey);
    std::uint8_t value = 1;
    EXPECT_TRUE(plane.getChannel(kChRed)->isUniform(&value));
    EXPECT_EQ(value, 0);
}

TEST(PlaneFills, CoveredTilesBecomeSharedUniformTiles)
{
    // 130 x 70: the tile (0, 0) is covered wholly, the others in part.
    PixelPlane plane = PlaneTestUtil::patternPlane(kRgb, ISize{130, 70});
    DataChannel reference = uniformChannel<std::uint8_t>(ISize{64, 64}, kTypeUInt8, 77);
    const std::uint8_t pixel[3] = {77, 77, 77};
    // 0..100 by 0..64 covers the first tile fully and 36 columns of the second.
    fillRectPixel(plane, IRect{0, 0, 100, 64}, pixel);
    const DataChannel& red = *plane.getChannel(kChRed);
    EXPECT_TRUE(red.isTileUniform(0));
    // Equal records show that the covered tile is the same uniform tile that a separate channel
    // filled with 77 holds, rather than a tile of its own with equal samples.
    EXPECT_EQ(red.tileRecord(0), reference.tileRecord(0));

    // The masked fill: a mask that is 0 over the first tile and varies in the second.
    PixelPlane masked = PlaneTestUtil::patternPlane(kRgb, ISize{130, 70});
    DataChannel mask = uniformChannel<std::uint8_t>(ISize{130, 70}, kTypeUInt8, 200);
    const std::uint8_t zero = 0;
    mask.fillRect(IRect{0, 0, 64, 64}, &zero);
    mask.fillRect(IRect{70, 5, 72, 6}, &zero);
    fillPixelWhereMaskZero(masked, masked.rect(), mask, pixel);
    const DataChannel& green = *masked.getChannel(kChGreen);
    EXPECT_EQ(green.tileRecord(0), reference.tileRecord(0));
    const auto after = PlaneTestUtil::read<std::uint8_t>(green);
    // The old samples come from a second plane with the same pattern, since the fill has already
    // changed the first.
    const auto before = PlaneTestUtil::read<std::uint8_t>(*PlaneTestUtil::patternPlane(kRgb, ISize{130, 70}).getChannel(kChGreen));
    for (int y = 0; y < 70; ++y) {
        for (int x = 0; x < 130; ++x) {
            const bool painted = (x < 64 && y < 64) || (y == 5 && (x == 70 || x == 71));
            // Samples are read back row by row without gaps, 130 to a row.
            const std::size_t i = std::size_t(y) * 130 + std::size_t(x);
            ASSERT_EQ(after[i], painted ? 77 : before[i]) << x << "," << y;
        }
    }
}

TEST(PlaneFills, MaskedFillServesItsTypePairs)
{
    // A mask of 0 in its left half, and one sample of 0 at (50, 1).
    const struct {
        int planeType;
        int maskType;
        bool served;
    } cases[] = {
        {kTypeUInt8, kTypeUInt8, true},    {kTypeUInt16, kTypeUInt8, true}, {kTypeUInt16, kTypeUInt16, true},
        {kTypeFloat, kTypeUInt8, true},    {kTypeFloat, kTypeFloat, true},  {kTypeUInt8, kTypeUInt16, false},
        {kTypeUInt16, kTypeFloat, false},
    };
    // The served pairs have either an 8-bit mask or a mask of the plane's own type. For the other
    // pairs the fill must leave the plane as it was, at 0.
    for (const auto& c : cases) {
        PixelPlane plane(kRgb, c.planeType, ISize{80, 4});
        DataChannel mask(ISize{80, 4}, c.maskType);
        mask.fillRectMax(IRect{40, 0, 80, 4});
        DataChannel zero(ISize{1, 1}, c.maskType);
        // Copying from a 1 x 1 channel of the mask's type sets a single zero without separate code
        // for each type.
        mask.copyRect(zero, zero.rect(), Orvik::IPoint{50, 1});
        std::vector<std::uint8_t> pixel(std::size_t(3 * elementSize(c.planeType)), 0xFF);
        // Bytes of 0xFF are the maximum for the integer types but form a NaN as a float, so floats
        // get 1.0 instead.
        if (c.planeType == kTypeFloat) {
            const float one[3] = {1.0f, 1.0f, 1.0f};
            std::memcpy(pixel.data(), one, sizeof one);
        }
        fillPixelWhereMaskZero(plane, IRect{0, 0, 79, 4}, mask, pixel.data());
        // The copy into an 8-bit channel converts the samples, so the maximum of each plane type
        // reads as 255 and one set of checks serves them all.
        DataChannel probe(plane.getChannel(kChBlue)->size(), kTypeUInt8);
        probe.copyRect(*plane.getChannel(kChBlue), probe.rect(), Orvik::IPoint{0, 0});
        const auto v = PlaneTestUtil::read<std::uint8_t>(probe);
        // With 80 samples to a row these are (0, 0) and (39, 3), two corners of the half where the
        // mask is 0. The checks below look at (50, 1), the lone zero, and (60, 1), where the mask
        // is at its maximum.
        const bool leftPainted = v[0] == 255 && v[39 + 80 * 3] == 255;
        EXPECT_EQ(leftPainted, c.served) << c.planeType << "/" << c.maskType;
        EXPECT_EQ(v[50 + 80] == 255, c.served) << c.planeType << "/" << c.maskType;
        EXPECT_EQ(v[60 + 80], 0) << "mask above 0 keeps the sample";
    }
    // A mask uniform over the rectangle: 0 paints it all, any other value nothing.
    PixelPlane plane(kRgb, kTypeUInt8, ISize{10, 10});
    const std::uint8_t white[3] = {255, 255, 255};
    fillPixelWhereMaskZero(plane, plane.rect(), uniformChannel<std::uint8_t>(ISize{10, 10}, kTypeUInt8, 255), white);
    EXPECT_TRUE(hasTranslucentAlpha(plane) == false && !isUniformMax(plane.getChannel(kChRed)));
    // A new channel is all 0, so this mask lets the whole rectangle through.
    fillPixelWhereMaskZero(plane, IRect{0, 0, 10, 10}, DataChannel(ISize{10, 10}, kTypeUInt8), white);
    EXPECT_TRUE(isUniformMax(plane.getChannel(kChRed)));
}

// A rectangle that cuts through tiles where the mask is uniformly 0 and
// ends one column (or one row) into the last tile column (row): painted
// exactly inside it.
TEST(PlaneFills, MaskedFillStaysInsideItsRectangle)
{
    const ISize size{130, 70};
    // The last tile column is 128..130 and the last tile row 64..70. The first rectangle reaches
    // one column into that tile column, the second one row into that tile row, and both start
    // inside the first tile.
    for (const IRect rect : {IRect{10, 3, 129, 69}, IRect{10, 3, 120, 65}}) {
        PixelPlane plane = PlaneTestUtil::patternPlane(kRgb, size);
        DataChannel mask(size, kTypeUInt8);
        const std::uint8_t high = 200;
        // Two samples above 0 make the second tile of the top row non-uniform, while the mask's
        // other tiles stay uniformly 0, so tile-wise and sample-wise painting are both exercised.
        mask.fillRect(IRect{70, 5, 72, 6}, &high);
        const std::uint8_t pixel[3] = {77, 77, 77};
        fillPixelWhereMaskZero(plane, rect, mask, pixel);
        const auto after = PlaneTestUtil::read<std::uint8_t>(*plane.getChannel(kChGreen));
        const auto before =
            PlaneTestUtil::read<std::uint8_t>(*PlaneTestUtil::patternPlane(kRgb, size).getChannel(kChGreen));
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                const bool painted = rect.contains(x, y) && !(y == 5 && (x == 70 || x == 71));
                const std::size_t i = std::size_t(y) * std::size_t(size.width) + std::size_t(x);
                ASSERT_EQ(after[i], painted ? 77 : before[i]) << x << "," << y;
            }
    }
}

// A mask uniform over the rectangle, of the wider served types (a plane of
// the same type): the fill paints the whole rectangle exactly when the
// mask's value is at most 0.
TEST(PlaneFills, UniformWideMaskPaintsOnlyAtMostZero)
{
    const struct {
        const char* name;
        int type;
        double value;
    } cases[] = {
        {"16-bit 0", kTypeUInt16, 0},     {"16-bit 256", kTypeUInt16, 256}, {"16-bit 1", kTypeUInt16, 1},
        {"float 0", kTypeFloat, 0},       {"float -0.5", kTypeFloat, -0.5}, {"float 1e-30", kTypeFloat, 1e-30},
    };
    for (const auto& c : cases) {
        DataChannel mask(ISize{70, 5}, c.type);
        std::uint8_t raw[4] = {};
        if (c.type == kTypeUInt16) {
            const auto v = std::uint16_t(c.value);
            std::memcpy(raw, &v, sizeof v);
        } else {
            const auto v = float(c.value);
            std::memcpy(raw, &v, sizeof v);
        }
        mask.fillRect(mask.rect(), raw);
        PixelPlane plane(kRgb, c.type, ISize{70, 5});
        const std::uint16_t sample16 = 900;
        const float sampleF = 0.25f;
        // Room for three samples of the widest type used here, 3 x 4 bytes; the 16-bit pixels fill
        // the first six.
        std::uint8_t pixel[12];
        for (int i = 0; i < 3; ++i) {
            if (c.type == kTypeUInt16)
                std::memcpy(pixel + 2 * i, &sample16, 2);
            else
                std::memcpy(pixel + 4 * i, &sampleF, 4);
        }
        fillPixelWhereMaskZero(plane, plane.rect(), mask, pixel);
        // value starts at 1s so that a result has to be stored by isUniform. blank stands for a
        // plane left alone, and painted for one sample of the pixel, whose three samples are
        // equal.
        std::uint8_t value[4] = {1, 1, 1, 1}, blank[4] = {}, painted[4] = {};
        std::memcpy(painted, pixel, std::size_t(elementSize(c.type)));
        ASSERT_TRUE(plane.getChannel(kChGreen)->isUniform(value)) << c.name;
        EXPECT_EQ(std::memcmp(value, c.value <= 0 ? painted : blank, std::size_t(elementSize(c.type))), 0) << c.name;
    }
}
