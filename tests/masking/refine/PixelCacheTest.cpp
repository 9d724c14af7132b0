// The six-slot tile cache: first access, round-robin replacement and
// border ping-pong, reads and write-through.
#include "masking/refine/PixelCache.h"

#include "storage/ElementTypes.h"
#include "storage/PixelTransfer.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace Orvik::ns_RefineEdge;
using namespace Orvik::DataStorage;
using Orvik::IRect;

TEST(PixelCache, SlotsFillThenReplaceRoundRobin)
{
    DataChannel ch({64 * 8, 64 * 2}, kTypeUInt8);
    PixelReadCache<std::uint8_t> cache(ch);
    EXPECT_EQ(cache.lastSlot(), -1);
    for (int t = 0; t < 6; ++t) {
        cache.at(t * 64 + 3, 5);
        EXPECT_EQ(cache.lastSlot(), t);
        EXPECT_EQ(cache.slotRect(t), IRect(t * 64, 0, t * 64 + 64, 64));
    }
    cache.at(6 * 64, 0); // seventh tile: slot 0
    EXPECT_EQ(cache.lastSlot(), 0);
    EXPECT_EQ(cache.slotRect(0), IRect(6 * 64, 0, 7 * 64, 64));
    cache.at(7 * 64, 70); // eighth: slot 1
    EXPECT_EQ(cache.lastSlot(), 1);
    EXPECT_EQ(cache.slotRect(1), IRect(7 * 64, 64, 8 * 64, 128));
    // Either side of a tile border: two slots, neither moves.
    cache.at(2 * 64 + 63, 1);
    EXPECT_EQ(cache.lastSlot(), 2);
    cache.at(3 * 64, 1);
    EXPECT_EQ(cache.lastSlot(), 3);
    cache.at(2 * 64 + 63, 2);
    EXPECT_EQ(cache.lastSlot(), 2);
    EXPECT_EQ(cache.slotRect(2), IRect(128, 0, 192, 64));
    EXPECT_EQ(cache.slotRect(3), IRect(192, 0, 256, 64));
}

TEST(PixelCache, ReadsAndWritesThrough)
{
    DataChannel ch({200, 150}, kTypeUInt16);
    const std::uint16_t v = 1234;
    ch.fillRect({100, 100, 101, 101}, &v);
    DataChannel copy(ch); // shares every tile
    {
        PixelWriteCache<std::uint16_t> w(ch);
        EXPECT_EQ(*w.at(100, 100), 1234);
        *w.at(199, 149) = 77;
        *w.at(0, 0) = 9;
    }
    PixelReadCache<std::uint16_t> r(ch);
    EXPECT_EQ(*r.at(199, 149), 77);
    EXPECT_EQ(*r.at(0, 0), 9);
    std::uint16_t orig = 1;
    getData(copy, {199, 149, 200, 150}, &orig, 0);
    EXPECT_EQ(orig, 0); // the shared copy kept its content
}
