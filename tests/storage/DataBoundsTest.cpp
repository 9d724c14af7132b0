// The box of a channel's non-zero samples: uniform tiles, sparse samples,
// float zeros and NaN, the rectangle limit.
#include "storage/DataChannel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

using namespace Orvik::DataStorage;
using Orvik::IRect;

namespace {

template <class T> void put(DataChannel& ch, int x, int y, T v)
{
    DataChannel::TileReadWrite w(&ch, (y >> 6) * ch.tilesX() + (x >> 6));
    w.dataAs<T>()[(y & 63) * 64 + (x & 63)] = v;
}

} // namespace

TEST(DataBounds, EmptyChannelAndRectangle)
{
    DataChannel ch({200, 100}, kTypeUInt8);
    EXPECT_TRUE(DataChannel::dataBounds(ch, ch.rect()).isEmpty());
    put<std::uint8_t>(ch, 5, 5, 1);
    EXPECT_TRUE(DataChannel::dataBounds(ch, {}).isEmpty());
    EXPECT_TRUE(DataChannel::dataBounds(ch, {300, 0, 400, 10}).isEmpty());
}

TEST(DataBounds, SparseSamplesAcrossTiles)
{
    DataChannel ch({300, 200}, kTypeUInt8);
    put<std::uint8_t>(ch, 70, 3, 9);
    put<std::uint8_t>(ch, 250, 150, 1);
    put<std::uint8_t>(ch, 10, 80, 2);
    EXPECT_EQ(DataChannel::dataBounds(ch, ch.rect()), IRect(10, 3, 251, 151));
    // Limited to the rectangle asked for.
    EXPECT_EQ(DataChannel::dataBounds(ch, {0, 0, 100, 100}), IRect(10, 3, 71, 81));
}

TEST(DataBounds, UniformTilesCountWhole)
{
    DataChannel ch({200, 200}, kTypeUInt16);
    const std::uint16_t v = 7;
    ch.fillRect({64, 64, 128, 128}, &v);
    EXPECT_EQ(DataChannel::dataBounds(ch, ch.rect()), IRect(64, 64, 128, 128));
    // A uniform tile clipped by the rectangle.
    EXPECT_EQ(DataChannel::dataBounds(ch, {100, 0, 200, 110}), IRect(100, 64, 128, 110));
}

TEST(DataBounds, FloatZeroSignAndNaN)
{
    DataChannel ch({100, 100}, kTypeFloat);
    put<float>(ch, 3, 3, -0.0f);
    EXPECT_TRUE(DataChannel::dataBounds(ch, ch.rect()).isEmpty());
    put<float>(ch, 40, 50, std::nanf(""));
    EXPECT_EQ(DataChannel::dataBounds(ch, ch.rect()), IRect(40, 50, 41, 51));
}
