/*
 * Checks nearest-neighbour resampling on small inputs whose answers can be worked out by hand:
 * which source column a destination centre picks, how a sample blends when the source has alpha
 * and the destination has none, and what the destination alpha records. The two helpers each build
 * a source, run one resample through a destination-to-source matrix and return the values read
 * back, so their tests only compare numbers. They report a failed resample with EXPECT_TRUE,
 * because ASSERT_TRUE needs a function returning void.
 */
#include "ResampleTestUtil.h"

#include <gtest/gtest.h>

using namespace Orvik::Document::Detail;
using namespace Orvik::Test;
using Orvik::IRect;
using Orvik::DataStorage::kChAlpha;
using Orvik::DataStorage::kChGray;
using Orvik::DataStorage::kTypeUInt8;
using Orvik::Detail::Matrix3x3;

namespace {

// A 16x1 channel holding its column numbers, resampled into a channel
// filled with 99.
std::vector<std::uint8_t> nearestRow(const Matrix3x3& toSource)
{
    DataChannel src({16, 1}, kTypeUInt8);
    std::vector<std::uint8_t> cols(16);
    for (int i = 0; i < 16; ++i)
        cols[std::size_t(i)] = std::uint8_t(i);
    Orvik::DataStorage::setData(src, src.rect(), cols.data(), 0);
    DataChannel dst({16, 1}, kTypeUInt8);
    EXPECT_TRUE(
        resampleChannelNearest<std::uint8_t>(src, dst, src.rect(), dst.rect(), toSource, nullptr, 99));
    return readChannel<std::uint8_t>(dst, dst.rect());
}

} // namespace

TEST(ResampleNearest, HalfPixelShiftsAndEnlargement)
{
    // Centre x + 0.5 maps to x + 1, the left edge of column x + 1, and that column is taken: 0
    // reads 1, 7 reads 8.
    const auto plus = nearestRow(Matrix3x3::translation(0.5, 0));
    EXPECT_EQ(plus[0], 1);
    EXPECT_EQ(plus[7], 8);
    EXPECT_EQ(plus[15], 99); // column 16 does not exist
    const auto minus = nearestRow(Matrix3x3::translation(-0.5, 0));
    EXPECT_EQ(minus[0], 99); // the centre lands on 0 exactly: Round(-0.5) = -1
    EXPECT_EQ(minus[1], 1);
    EXPECT_EQ(minus[15], 15);
    // Centres 0.5, 1.5, 2.5, 3.5 map to 0.25, 0.75, 1.25, 1.75, so two neighbours share each
    // source column.
    const auto twice = nearestRow(Matrix3x3::scaling(0.5, 1));
    EXPECT_EQ((std::vector<std::uint8_t>(twice.begin(), twice.begin() + 6)),
              (std::vector<std::uint8_t>{0, 0, 1, 1, 2, 2}));
}

// Sample s with source alpha a over background b, destination without alpha.
template <class T> T blendOne(T s, T a, T b)
{
    PixelPlane src = makePlane<T>({4, 4}, {kChGray, kChAlpha});
    fillChannel<T>(src, kChGray, [&](int x, int) { return x == 0 ? T(0) : s; }); // not uniform
    fillChannel<T>(src, kChAlpha, [&](int x, int) { return x == 0 ? T(0) : a; });
    PixelPlane dst = makePlane<T>({4, 4}, {kChGray});
    EXPECT_TRUE(resampleNearest<T>(src, dst, dst.rect(), Matrix3x3(), nullptr, &b));
    // Under the identity, pixel (2, 2) reads source pixel (2, 2), clear of the zero column.
    return readPlane<T>(dst, kChGray, {2, 2, 3, 3})[0];
}

TEST(ResampleNearest, BlendsOverTheBackgroundWithoutDestinationAlpha)
{
    // 200 * 128 / 255 + 255 * 127 / 255 = 227.4, stored as 227.
    EXPECT_EQ(blendOne<std::uint8_t>(200, 128, 255), 227);
    EXPECT_EQ(blendOne<std::uint8_t>(200, 255, 255), 200);
    EXPECT_EQ(blendOne<std::uint8_t>(200, 0, 255), 255);
    EXPECT_EQ(blendOne<std::uint8_t>(0, 64, 255), 191); // floor(255 * 191 / 255)
    EXPECT_EQ(blendOne<std::uint16_t>(0, 16384, 65535), 49151);
    EXPECT_FLOAT_EQ(blendOne<float>(0.25f, 0.25f, 1.0f), 0.8125f);
    // White over white must stay white whatever way the two weighted shares are rounded.
    for (std::uint16_t a : {1, 2, 32768, 65534, 65535})
        EXPECT_EQ(blendOne<std::uint16_t>(65535, a, 65535), 65535) << a;
    EXPECT_FLOAT_EQ(blendOne<float>(1.0f, 0.5f, 0.0f), 0.5f);
    EXPECT_FLOAT_EQ(blendOne<float>(0.25f, 1.0f, 0.0f), 0.25f);
}

TEST(ResampleNearest, DestinationAlphaMarksWhereSamplesWereFound)
{
    PixelPlane src = makePlane<std::uint8_t>({8, 8}, {kChGray});
    fillChannel<std::uint8_t>(src, kChGray, [](int x, int y) { return std::uint8_t(x + 8 * y); });
    PixelPlane dst = makePlane<std::uint8_t>({8, 8}, {kChGray, kChAlpha});
    // Destination column x reads column x + 3: 0 to 4 find 3 to 7, while 5 to 7 fall past the last
    // column and get alpha 0.
    ASSERT_TRUE(
        resampleNearest<std::uint8_t>(src, dst, dst.rect(), Matrix3x3::translation(3, 0), nullptr, nullptr));
    const auto alpha = readPlane<std::uint8_t>(dst, kChAlpha, {0, 0, 8, 1});
    const auto gray = readPlane<std::uint8_t>(dst, kChGray, {0, 0, 8, 1});
    EXPECT_EQ(alpha, (std::vector<std::uint8_t>{255, 255, 255, 255, 255, 0, 0, 0}));
    EXPECT_EQ(gray[0], 3);
    EXPECT_EQ(gray[4], 7);
}
