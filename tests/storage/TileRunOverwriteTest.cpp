// Bulk writes over whole tiles that other channels share: the shared tiles
// are let go without a copy, their owner counts dropped exactly once per
// slot, and the sharers keep their data.

#include "storage/DataChannel.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace Orvik::DataStorage;
using Orvik::IRect;

namespace {

const ChannelSet kOverwriteRGBA((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue) | (1u << kChAlpha));

std::vector<std::uint8_t> interleaved(const PixelPlane& plane)
{
    std::vector<std::uint8_t> out(std::size_t(plane.width()) * std::size_t(plane.height()) * 4);
    tGetData(plane, plane.rect(), out.data(), 0, PixelFormat(kOverwriteRGBA, kTypeUInt8));
    return out;
}

} // namespace

TEST(TileRunOverwrite, WholeTilesSharedWithAnotherPlaneAreReplacedAndTheirCountsDroppedOnce)
{
    // Five tiles a row, two rows (the lower one cut short): runs of equal
    // uniform tiles, of different ones, and the new plane's zeros.
    PixelPlane plane(kOverwriteRGBA, kTypeUInt8, {5 * kTileSize, kTileSize + 40});
    const std::uint8_t values[5] = {1, 1, 2, 2, 1};
    for (int id : kOverwriteRGBA)
        for (int n = 0; n < 5; ++n)
            plane.getWritableChannel(id)->fillTile(n, &values[n]);
    const PixelPlane keep = plane;
    const std::vector<std::uint8_t> kept = interleaved(keep);
    std::map<const Tile*, int> owners;
    for (int id : kOverwriteRGBA)
        for (int n = 0; n < keep.getChannel(id)->tileCount(); ++n) {
            const Tile* t = keep.getChannel(id)->tileRecord(n);
            owners[t] = t->owners();
        }

    std::vector<std::uint8_t> buf(kept.size());
    for (std::size_t i = 0; i < buf.size(); ++i)
        buf[i] = std::uint8_t(i * 13 + (i >> 9));
    // Twice: the second write finds the plane's own tiles.
    for (int pass = 0; pass < 2; ++pass) {
        tSetData(plane, plane.rect(), buf.data(), 0, PixelFormat(kOverwriteRGBA, kTypeUInt8));
        EXPECT_EQ(interleaved(plane), buf) << "pass " << pass;
        EXPECT_EQ(interleaved(keep), kept) << "pass " << pass;
        for (const auto& [tile, count] : owners)
            EXPECT_EQ(tile->owners(), count) << "pass " << pass;
        for (int id : kOverwriteRGBA)
            for (int n = 0; n < plane.getChannel(id)->tileCount(); ++n) {
                const Tile* t = plane.getChannel(id)->tileRecord(n);
                EXPECT_EQ(owners.count(t), 0u) << "tile " << n;
                EXPECT_EQ(t->owners(), 1) << "tile " << n;
            }
    }
}
