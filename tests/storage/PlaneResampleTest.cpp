/*
 * Checks resamplePlane(), which scales a rectangle of one plane onto a rectangle of another by
 * taking the nearest source element. The tests fill source planes with known values, resample, and
 * read the destination back for comparison. They cover calls with nothing to do, which succeed,
 * calls that are refused and leave the destination as it was, and plain scaling both ways. The
 * rest pass true as the fifth argument, which brings alpha into the colour sampling, and check
 * that colours survive it.
 */
#include "storage/PlaneResample.h"

#include "storage/PixelPlane.h"
#include "storage/ProgressData.h"

#include "PlaneTestUtil.h"

#include <gtest/gtest.h>

#include <type_traits>

using namespace Orvik::DataStorage;
using namespace PlaneTestUtil;
using Orvik::IRect;

TEST(PlaneResample, NothingToDoAndRefusals)
{
    PixelPlane src = patternPlane(ChannelSet((1u << kChRed) | (1u << kChGreen)), {40, 30});
    PixelPlane dst(ChannelSet((1u << kChRed) | (1u << kChGreen)), kTypeUInt8, {20, 20});
    const std::vector<std::uint8_t> before = read<std::uint8_t>(*dst.getChannel(kChRed));

    // An empty destination, a source outside its plane and a destination outside its plane all
    // count as success with nothing written.
    EXPECT_TRUE(resamplePlane(dst, {}, src, src.rect(), false));
    EXPECT_TRUE(resamplePlane(dst, dst.rect(), src, {100, 100, 120, 120}, false));
    EXPECT_TRUE(resamplePlane(dst, {-10, -10, 0, 0}, src, src.rect(), false));
    EXPECT_EQ(read<std::uint8_t>(*dst.getChannel(kChRed)), before);

    // One plane: overlapping rectangles refused, touching ones allowed.
    EXPECT_FALSE(resamplePlane(src, {0, 0, 20, 20}, src, {10, 0, 30, 20}, false));
    // Right edges are exclusive, so a rectangle ending at x = 10 and one starting there share no
    // pixel. The refused pair above overlaps from 10 to 20.
    EXPECT_TRUE(resamplePlane(src, {0, 0, 10, 10}, src, {10, 0, 30, 20}, false));

    // Different colour channels, or channels of different types, are refused untouched.
    PixelPlane gray(ChannelSet(1u << kChGray), kTypeUInt8, {20, 20});
    EXPECT_FALSE(resamplePlane(gray, gray.rect(), src, src.rect(), false));
    PixelPlane wide(ChannelSet((1u << kChRed) | (1u << kChGreen)), kTypeUInt16, {20, 20});
    EXPECT_FALSE(resamplePlane(wide, wide.rect(), src, src.rect(), false));
    // The type rule holds for alpha as well as for colour, even when alpha is the only channel.
    PixelPlane a8 = patternPlane(ChannelSet(1u << kChAlpha), {20, 20});
    PixelPlane a16(ChannelSet(1u << kChAlpha), kTypeUInt16, {20, 20});
    EXPECT_FALSE(resamplePlane(a16, a16.rect(), a8, a8.rect(), false));
    EXPECT_EQ(read<std::uint16_t>(*a16.getChannel(kChAlpha)), std::vector<std::uint16_t>(400, 0));
}

TEST(PlaneResample, NearestUpAndDown)
{
    const PixelPlane src = patternPlane(ChannelSet(1u << kChGray), {10, 8});
    PixelPlane up(ChannelSet(1u << kChGray), kTypeUInt8, {30, 24});
    ASSERT_TRUE(resamplePlane(up, up.rect(), src, src.rect(), false));
    const auto u = read<std::uint8_t>(*up.getChannel(kChGray));
    // Enlarging by three repeats each source element in a 3x3 block, so columns 0 to 2 read source
    // column 0.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(u[std::size_t(y * 30 + x)], pattern(x / 3, y / 3, kChGray));

    PixelPlane down(ChannelSet(1u << kChGray), kTypeUInt8, {5, 4});
    ASSERT_TRUE(resamplePlane(down, down.rect(), src, src.rect(), false));
    const auto d = read<std::uint8_t>(*down.getChannel(kChGray));
    // Sampling is at pixel centres: destination column 0 has its centre at 0.5, which doubles to
    // 1.0 and picks source column 1, not 0.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            ASSERT_EQ(d[std::size_t(y * 5 + x)], pattern(2 * x + 1, 2 * y + 1, kChGray));
}

TEST(PlaneResample, PremultipliedAlpha)
{
    const ChannelSet rgba((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue) | (1u << kChAlpha));
    PixelPlane src(rgba, kTypeUInt8, {4, 4});
    // Left half transparent, right half half-opaque; red 200 everywhere.
    std::vector<std::uint8_t> alpha(16), red(16, 200);
    // Columns 0 and 1 get alpha 0, columns 2 and 3 get 128. Doubled in size, the border falls at
    // destination column 4.
    for (int i = 0; i < 16; ++i)
        alpha[std::size_t(i)] = (i % 4) < 2 ? 0 : 128;
    setData(*src.getWritableChannel(kChAlpha), src.rect(), alpha.data(), 0);
    setData(*src.getWritableChannel(kChRed), src.rect(), red.data(), 0);

    PixelPlane dst(rgba, kTypeUInt8, {8, 8});
    // A value that occurs nowhere in the source, so a colour left alone can be told from one that
    // was written.
    const std::uint8_t keep = 77;
    dst.getWritableChannel(kChRed)->fillRect(dst.rect(), &keep);
    ProgressData progress;
    ASSERT_TRUE(resamplePlane(dst, dst.rect(), src, src.rect(), true, &progress));
    const auto r = read<std::uint8_t>(*dst.getChannel(kChRed));
    const auto a = read<std::uint8_t>(*dst.getChannel(kChAlpha));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const std::size_t i = std::size_t(y * 8 + x);
            EXPECT_EQ(a[i], x < 4 ? 0 : 128);
            // Getting exactly 200 back needs more than 8 bits in between: 200 times 128 / 255
            // rounds to 100, and dividing that again gives only 199.
            EXPECT_EQ(r[i], x < 4 ? keep : 200) << x << "," << y; // zero alpha keeps the old colour
        }
    EXPECT_DOUBLE_EQ(progress.fraction(), 1.0);

    // A uniform source alpha fills the destination alpha and samples colour directly.
    PixelPlane opaque(rgba, kTypeUInt8, {4, 4});
    const std::uint8_t full = 255;
    opaque.getWritableChannel(kChAlpha)->fillRect(opaque.rect(), &full);
    opaque.getWritableChannel(kChRed)->fillRect(opaque.rect(), &red[0]);
    PixelPlane out(rgba, kTypeUInt8, {2, 2});
    ASSERT_TRUE(resamplePlane(out, out.rect(), opaque, opaque.rect(), true));
    EXPECT_EQ(read<std::uint8_t>(*out.getChannel(kChAlpha)), std::vector<std::uint8_t>(4, 255));
    EXPECT_EQ(read<std::uint8_t>(*out.getChannel(kChRed)), std::vector<std::uint8_t>(4, 200));
}

namespace {

// At one to one the premultiplied path must give back every colour whose
// alpha is not zero, in all columns (the last one alone in its tile).
template <class T> void premultipliedRoundTrip(int type, const std::vector<T>& alphas)
{
    // One row per alpha value, and 257 columns so that each row of the 8-bit case runs through all
    // 256 colours. The extra column also starts a new tile.
    const int w = 257, h = int(alphas.size());
    const ChannelSet ra((1u << kChRed) | (1u << kChAlpha));
    PixelPlane src(ra, type, {w, h});
    std::vector<T> red(std::size_t(w * h)), alpha(std::size_t(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y * w + x);
            // The 16-bit ramp falls from 65535 in steps of 255 and reaches 255 - y in the last
            // column, so it stays in range for the few rows used here.
            if constexpr (std::is_same_v<T, float>)
                red[i] = float((x + 37 * y) % 256) / 255.0f;
            else
                red[i] = sizeof(T) == 1 ? T((x + 37 * y) % 256) : T(65535 - 255 * x - y);
            alpha[i] = alphas[std::size_t(y)];
        }
    setData(*src.getWritableChannel(kChRed), src.rect(), red.data(), 0);
    setData(*src.getWritableChannel(kChAlpha), src.rect(), alpha.data(), 0);
    PixelPlane dst(ra, type, {w, h});
    ASSERT_TRUE(resamplePlane(dst, dst.rect(), src, src.rect(), true));
    EXPECT_EQ(read<T>(*dst.getChannel(kChAlpha)), alpha);
    const std::vector<T> out = read<T>(*dst.getChannel(kChRed));
    // Floats come back within the rounding of a product and a quotient.
    const double tolerance = std::is_same_v<T, float> ? 1e-6 : 0.0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_NEAR(double(out[std::size_t(y * w + x)]), double(red[std::size_t(y * w + x)]), tolerance)
                << "alpha " << alphas[std::size_t(y)] << " at " << x;
}

} // namespace

TEST(PlaneResample, PremultipliedRoundTripKeepsEveryColour)
{
    premultipliedRoundTrip<std::uint8_t>(kTypeUInt8, {3, 77, 128, 254, 255});
    premultipliedRoundTrip<std::uint16_t>(kTypeUInt16, {1, 300, 32768, 65534, 65535});
    premultipliedRoundTrip<float>(kTypeFloat, {0.001f, 0.3f, 0.5f, 0.999f, 1.0f});
}

TEST(PlaneResample, MixedElementTypesResampleEachChannelByItsType)
{
    // 8-bit colour with a 16-bit alpha: the plane has no single default type.
    auto makePlane = [](Orvik::ISize size) {
        PixelPlane p(ChannelSet(1u << kChRed), kTypeUInt8, size);
        p.addChannel(kChAlpha, kTypeUInt16);
        return p;
    };
    PixelPlane src = makePlane({4, 4});
    // A default type of 0 marks a plane whose channels differ in type, so each element size has to
    // come from the channel itself.
    ASSERT_EQ(src.defaultType(), 0);
    std::vector<std::uint16_t> alpha(16);
    std::vector<std::uint8_t> red(16);
    for (int i = 0; i < 16; ++i) {
        // Neither value is zero, so every colour must be written. In bytes, 32768 is 0x80 and
        // 0x00, so an alpha read with the colour's 8-bit type could pass for transparent.
        alpha[std::size_t(i)] = std::uint16_t(i % 2 ? 65535 : 32768);
        red[std::size_t(i)] = std::uint8_t(10 * i);
    }
    setData(*src.getWritableChannel(kChAlpha), src.rect(), alpha.data(), 0);
    setData(*src.getWritableChannel(kChRed), src.rect(), red.data(), 0);
    PixelPlane dst = makePlane({8, 8});
    ASSERT_TRUE(resamplePlane(dst, dst.rect(), src, src.rect(), true));
    const auto r = read<std::uint8_t>(*dst.getChannel(kChRed));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(r[std::size_t(y * 8 + x)], red[std::size_t((y / 2) * 4 + x / 2)]);
}
