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

// Samples on tile edges, the channel's last column and row, and a box that
// already reaches into a tile without holding its samples: the box is the
// one of the samples, found by a loop over them.
TEST(DataBounds, EdgeSamplesAgainstTheirBox)
{
    struct Case {
        std::vector<std::pair<int, int>> at;
        IRect rect;
    };
    const IRect all{0, 0, 129, 130};
    const Case cases[] = {
        {{{0, 5}, {63, 5}}, all},
        {{{64, 0}, {127, 0}}, all},
        {{{10, 10}, {128, 129}}, all},
        {{{128, 3}}, all},
        {{{5, 129}}, all},
        {{{100, 10}, {10, 100}, {120, 120}}, all},
        {{{100, 10}, {10, 100}, {120, 120}, {127, 127}}, {0, 0, 128, 128}},
        {{{0, 40}, {64, 40}}, {0, 0, 65, 64}},
    };
    for (const Case& c : cases) {
        DataChannel ch({129, 130}, kTypeUInt8);
        IRect want;
        for (const auto& [x, y] : c.at) {
            put<std::uint8_t>(ch, x, y, 1);
            if (c.rect.contains(IRect(x, y, x + 1, y + 1)))
                want |= IRect(x, y, x + 1, y + 1);
        }
        EXPECT_EQ(DataChannel::dataBounds(ch, c.rect), want) << c.at.front().first << "," << c.at.front().second;
    }
}
