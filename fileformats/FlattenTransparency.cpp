#include "fileformats/BaseBehaviours.h"

#include "storage/PixelPlane.h"
#include "storage/PlaneFills.h"

#include <cstdint>
#include <type_traits>
#include <vector>

namespace Orvik::Document::FileFormat {

namespace {

using DataStorage::DataChannel;

constexpr int kTileElements = 64 * 64;

// An opaque pixel comes out unchanged by each rule (c * max / max + 0, and
// 1 - 1 + c), so the loops run branch-free over whole tiles.
void overWhite(std::uint8_t* __restrict c, const std::uint8_t* __restrict a, int n)
{
    // 16-bit lanes: c * a fits, and floor(x / 255) is the high half of
    // x * 0x8081 shifted by 7 (exact up to 65535).
    for (int i = 0; i < n; ++i) {
        const std::uint16_t alpha = a[i];
        const std::uint16_t x = std::uint16_t(c[i] * alpha);
        const std::uint16_t q = std::uint16_t(std::uint16_t((std::uint32_t(x) * 0x8081u) >> 16) >> 7);
        c[i] = std::uint8_t(q + 255u - alpha);
    }
}

void overWhite(std::uint16_t* __restrict c, const std::uint16_t* __restrict a, int n)
{
    for (int i = 0; i < n; ++i) {
        const std::uint32_t alpha = a[i];
        const std::uint32_t x = std::uint32_t(c[i]) * alpha;
        // floor(x / 65535), exact up to 65535 * 65535.
        c[i] = std::uint16_t(((x + (x >> 16) + 1u) >> 16) + 65535u - alpha);
    }
}

template <class F> void overWhiteFloat(F* __restrict c, const F* __restrict a, int n)
{
    for (int i = 0; i < n; ++i)
        c[i] = F(1) - a[i] + a[i] * c[i];
}

// Opaque by its uniform value, or (a tile written but never folded) by
// every sample: one pass over the alpha tile, which the flattening reads next anyway.
template <class T> bool isOpaqueTile(const DataChannel::TileReadOnly& alpha, T max)
{
    if (alpha.isUniform()) {
        T value{};
        alpha.value(&value);
        return value == max;
    }
    const T* a = alpha.dataAs<T>();
    bool opaque = true;
    for (int i = 0; i < kTileElements; ++i)
        opaque &= a[i] == max;
    return opaque;
}

// Elements of one step: every channel of a tile advances together, so the
// tile's streams are fetched side by side rather than one after another.
constexpr int kChunk = 512;

template <class T> void flattenTiles(DataStorage::PixelPlane& plane, T max)
{
    const DataChannel* alpha = plane.getChannel(DataStorage::kChAlpha);
    const int type = alpha->type();
    std::vector<DataChannel*> channels;
    for (int id = 1; id <= 17; ++id)
        if (id != DataStorage::kChAlpha && plane.hasChannel(id) && plane.getChannelType(id) == type)
            channels.push_back(plane.getWritableChannel(id));
    std::vector<DataChannel::TileReadWrite> tiles(channels.size());
    DataChannel::TileReadOnly alphaTile(alpha, -1);
    for (int t = 0; t < alpha->tileCount(); ++t) {
        alphaTile.switchTo(t);
        if (isOpaqueTile(alphaTile, max))
            continue;
        const T* a = alphaTile.dataAs<T>();
        for (std::size_t k = 0; k < channels.size(); ++k)
            tiles[k] = DataChannel::TileReadWrite(channels[k], t);
        for (int at = 0; at < kTileElements; at += kChunk)
            for (DataChannel::TileReadWrite& tile : tiles) {
                if constexpr (std::is_floating_point_v<T>)
                    overWhiteFloat(tile.dataAs<T>() + at, a + at, kChunk);
                else
                    overWhite(tile.dataAs<T>() + at, a + at, kChunk);
            }
        for (DataChannel::TileReadWrite& tile : tiles)
            tile.release();
    }
}

} // namespace

void flattenTransparency(DataStorage::PixelPlane& plane)
{
    using namespace DataStorage;
    const DataChannel* alpha = plane.getChannel(kChAlpha);
    if (!alpha)
        return;
    switch (alpha->type()) {
    case kTypeUInt8:
        flattenTiles<std::uint8_t>(plane, 255);
        break;
    case kTypeUInt16:
        flattenTiles<std::uint16_t>(plane, 65535);
        break;
    case kTypeFloat:
        flattenTiles<float>(plane, 1.0f);
        break;
    case kTypeDouble:
        flattenTiles<double>(plane, 1.0);
        break;
    default:
        break;
    }
}

} // namespace Orvik::Document::FileFormat
