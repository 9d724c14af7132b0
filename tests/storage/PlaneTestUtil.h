/*
 * Builds 8-bit planes whose contents follow a formula and reads channels back into packed vectors,
 * so a test can work out the expected element at a position with pattern() instead of storing it.
 */
#pragma once
// Small helpers shared by the plane, pyramid and image tests.

#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <cstdint>
#include <vector>

namespace PlaneTestUtil {

using namespace Orvik::DataStorage;

// T must have the size of the channel's element: the vector is sized by T, while the copy goes by
// the channel.
template <class T> std::vector<T> read(const DataChannel& ch, const Orvik::IRect& r)
{
    std::vector<T> v(std::size_t(r.width()) * std::size_t(r.height()));
    getData(ch, r, v.data(), 0);
    return v;
}
template <class T> std::vector<T> read(const DataChannel& ch)
{
    return read<T>(ch, ch.rect());
}

// A deterministic 8-bit pattern that differs per channel id.
inline std::uint8_t pattern(int x, int y, int id)
{
    // The remainder term keeps rows from being plain shifts of each other; pattern(1, 1, 0) is 7 +
    // 13 + 1 = 21.
    return std::uint8_t((x * 7 + y * 13 + id * 31 + (x * y) % 17) & 0xFF);
}

// Works only for channels with one-byte elements, since the buffer holds one byte per pixel.
inline void fillPattern(DataChannel& ch, int id)
{
    std::vector<std::uint8_t> v(std::size_t(ch.width()) * std::size_t(ch.height()));
    for (int y = 0; y < ch.height(); ++y)
        for (int x = 0; x < ch.width(); ++x)
            v[std::size_t(y) * std::size_t(ch.width()) + std::size_t(x)] = pattern(x, y, id);
    setData(ch, ch.rect(), v.data(), 0);
}

inline PixelPlane patternPlane(ChannelSet set, Orvik::ISize size)
{
    PixelPlane p(set, kTypeUInt8, size);
    for (int id : set)
        fillPattern(*p.getWritableChannel(id), id);
    return p;
}

// The reference: one 2x2 halving of a whole channel.
inline DataChannel halvedChannel(const DataChannel& src, bool average)
{
    // Sides round up, so 5 becomes 3.
    DataChannel dst({std::max(1, (src.width() + 1) / 2), std::max(1, (src.height() + 1) / 2)}, src.type());
    if (average)
        dst.halveAverage(src, dst.rect(), src.rect());
    else
        dst.halveSample(src, dst.rect(), src.rect());
    return dst;
}

} // namespace PlaneTestUtil
