#include "fileformats/BaseBehaviours.h"

#include "storage/PixelPlane.h"
#include "storage/PlaneFills.h"

#include <cstdint>

namespace Orvik::Document::FileFormat {

namespace {

using DataStorage::DataChannel;

constexpr int kTileElements = 64 * 64;

// An opaque pixel comes out unchanged by each rule (c * max / max + 0, and
// 1 - 1 + c), so the loops run branch-free over whole tiles.
void overWhite(std::uint8_t* c, const std::uint8_t* a)
{
    for (int i = 0; i < kTileElements; ++i) {
        const std::uint32_t alpha = a[i];
        // floor(x / 255) for x up to 255 * 255.
        const std::uint32_t x = std::uint32_t(c[i]) * alpha;
        c[i] = std::uint8_t(((x * 0x8081u) >> 23) + 255u - alpha);
    }
}

void overWhite(std::uint16_t* c, const std::uint16_t* a)
{
    for (int i = 0; i < kTileElements; ++i) {
        const std::uint32_t alpha = a[i];
        const std::uint32_t x = std::uint32_t(c[i]) * alpha;
        c[i] = std::uint16_t(x / 65535u + 65535u - alpha);
    }
}

template <class F> void overWhiteFloat(F* c, const F* a)
{
    for (int i = 0; i < kTileElements; ++i)
        c[i] = F(1) - a[i] + a[i] * c[i];
}

template <class T> bool isOpaqueTile(const DataChannel::TileReadOnly& alpha, T max)
{
    if (!alpha.isUniform())
        return false;
    T value{};
    alpha.value(&value);
    return value == max;
}

template <class T> void flattenTiles(DataStorage::PixelPlane& plane, T max)
{
    const DataChannel* alpha = plane.getChannel(DataStorage::kChAlpha);
    const int type = alpha->type();
    DataChannel::TileReadOnly alphaTile(alpha, -1);
    for (int t = 0; t < alpha->tileCount(); ++t) {
        alphaTile.switchTo(t);
        if (isOpaqueTile(alphaTile, max))
            continue;
        const T* a = alphaTile.dataAs<T>();
        for (int id = 1; id <= 17; ++id) {
            if (id == DataStorage::kChAlpha || !plane.hasChannel(id) || plane.getChannelType(id) != type)
                continue;
            DataChannel::TileReadWrite tile(plane.getWritableChannel(id), t);
            if constexpr (std::is_floating_point_v<T>)
                overWhiteFloat(tile.dataAs<T>(), a);
            else
                overWhite(tile.dataAs<T>(), a);
        }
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
