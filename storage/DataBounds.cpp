// The bounding box of a channel's non-zero elements: uniform tiles answer
// at once, other tiles are scanned row by row.
#include "storage/DataChannel.h"

#include <cstring>

namespace Orvik::DataStorage {

namespace {

template <class T> bool nonZero(const std::uint8_t* p, int)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v != T(0); // NaN is non-zero, -0.0 is zero
}

// For element types without a numeric comparison: any set bit makes the element count.
bool nonZeroBytes(const std::uint8_t* p, int size)
{
    for (int i = 0; i < size; ++i)
        if (p[i])
            return true;
    return false;
}

// Grows one box over the tiles that rect touches. rect must be non-empty and inside the channel,
// which dataBounds ensures; the tile numbers would be wrong otherwise.
template <bool (*NonZero)(const std::uint8_t*, int)>
IRect scan(const DataChannel& channel, const IRect& rect)
{
    const int es = channel.elementSize();
    IRect out;
    auto extend = [&out](const IRect& r) { out |= r; };
    // right and bottom are exclusive, hence the - 1: a rect that ends at 128 has tile 1 as its
    // last.
    const int c0 = rect.left / kTileSize, c1 = (rect.right - 1) / kTileSize;
    const int r0 = rect.top / kTileSize, r1 = (rect.bottom - 1) / kTileSize;
    std::uint8_t value[256];
    for (int row = r0; row <= r1; ++row) {
        for (int column = c0; column <= c1; ++column) {
            const int n = channel.tileNumber(column, row);
            const IRect tile = channel.tileRect(n);
            const IRect part = tile.intersected(rect);
            // Nothing inside the box found so far can grow it.
            if (out.contains(part))
                continue;
            DataChannel::TileReadOnly accessor(&channel, n);
            if (accessor.isUniform()) {
                // One element decides for the whole part.
                accessor.value(value);
                if (NonZero(value, es))
                    extend(part);
                continue;
            }
            const std::uint8_t* data = accessor.data();
            for (int y = part.top; y < part.bottom; ++y) {
                const std::uint8_t* line = data + std::size_t((y - tile.top) * kTileSize) * es;
                int first = -1, last = -1;
                for (int x = part.left; x < part.right; ++x)
                    if (NonZero(line + std::size_t(x - tile.left) * es, es)) {
                        first = x;
                        break;
                    }
                if (first < 0)
                    continue;
                // Runs inwards from the right and at the latest stops at first, which is known to
                // be non-zero, so last is set whenever this loop is reached.
                for (int x = part.right - 1; x >= first; --x)
                    if (NonZero(line + std::size_t(x - tile.left) * es, es)) {
                        last = x;
                        break;
                    }
                // Non-zero elements at x = 5 and x = 9 of row 3 give {5, 3, 10, 4}; whatever lies
                // between them does not matter.
                extend({first, y, last + 1, y + 1});
            }
        }
    }
    return out.isEmpty() ? IRect() : out;
}

} // namespace

// An empty result means that no non-zero element was found or that rect misses the channel.
IRect DataChannel::dataBounds(const DataChannel& channel, const IRect& rect)
{
    const IRect r = rect.intersected(channel.rect());
    if (r.isEmpty())
        return {};
    switch (channel.type()) {
    case kTypeUInt8: return scan<nonZero<std::uint8_t>>(channel, r);
    case kTypeUInt16: return scan<nonZero<std::uint16_t>>(channel, r);
    case kTypeFloat: return scan<nonZero<float>>(channel, r);
    case kTypeDouble: return scan<nonZero<double>>(channel, r);
    default: return scan<nonZeroBytes>(channel, r);
    }
}

} // namespace Orvik::DataStorage
