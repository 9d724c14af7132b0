#pragma once
// Small helpers for building and reading channels element by element.

#include "processing/BaseDataProcessing.h"
#include "storage/DataChannel.h"

#include <cstdint>
#include <cstring>
#include <functional>

namespace Orvik::DataStorage::TestHelpers {

// Element (x, y) of channel as a double (integers raw, floats as stored).
inline double elementAt(const DataChannel& ch, int x, int y)
{
    DataChannel::TileReadOnly pin(&ch, ch.tileNumber(x >> 6, y >> 6));
    const std::size_t i = std::size_t((y & 63) * 64 + (x & 63));
    switch (ch.type()) {
    case -1:
        return pin.dataAs<std::uint8_t>()[i];
    case -2:
        return pin.dataAs<std::uint16_t>()[i];
    default:
        return pin.dataAs<float>()[i];
    }
}

// Writes f(x, y) into every element of rect (clipped to the channel).
inline void fill(DataChannel& ch, const IRect& rect, const std::function<double(int, int)>& f)
{
    const IRect r = IRect::intersected(rect, ch.rect());
    if (r.isEmpty())
        return;
    for (int ty = r.top >> 6; ty <= (r.bottom - 1) >> 6; ++ty)
        for (int tx = r.left >> 6; tx <= (r.right - 1) >> 6; ++tx) {
            DataChannel::TileReadWrite pin(&ch, ch.tileNumber(tx, ty));
            for (int y = std::max(r.top, ty * 64); y < std::min(r.bottom, ty * 64 + 64); ++y)
                for (int x = std::max(r.left, tx * 64); x < std::min(r.right, tx * 64 + 64); ++x) {
                    const std::size_t i = std::size_t((y & 63) * 64 + (x & 63));
                    const double v = f(x, y);
                    switch (ch.type()) {
                    case -1:
                        pin.dataAs<std::uint8_t>()[i] = std::uint8_t(v);
                        break;
                    case -2:
                        pin.dataAs<std::uint16_t>()[i] = std::uint16_t(v);
                        break;
                    default:
                        pin.dataAs<float>()[i] = float(v);
                        break;
                    }
                }
        }
}

inline void fillAll(DataChannel& ch, const std::function<double(int, int)>& f)
{
    fill(ch, ch.rect(), f);
}

// One element of the given type holding v.
struct Value {
    alignas(8) unsigned char bytes[8] = {};
    Value(int type, double v)
    {
        if (type == -1) {
            std::uint8_t x = std::uint8_t(v);
            std::memcpy(bytes, &x, 1);
        } else if (type == -2) {
            std::uint16_t x = std::uint16_t(v);
            std::memcpy(bytes, &x, 2);
        } else {
            float x = float(v);
            std::memcpy(bytes, &x, 4);
        }
    }
    const void* get() const { return bytes; }
};

// A varied test pattern, 1..200, never uniform over a tile.
inline double pattern(int x, int y)
{
    return (x * 7 + y * 3) % 200 + 1;
}

// The destination argument of a driver call writing ch inside r.
inline DstArg dstArg(DataChannel& ch, const IRect& r, bool fillOutside = false, std::uint8_t fillValue = 0)
{
    DstArg d;
    d.channel = &ch;
    d.region = Region(r);
    d.fillOutside = fillOutside;
    d.fillValue = fillValue;
    return d;
}

} // namespace Orvik::DataStorage::TestHelpers
