/*
 * Builds small planes of a chosen element type and copies channel rectangles to and from plain
 * vectors, row by row without gaps, so that a test can compare whole results at once. The sample
 * type T picks the plane's type code when the plane is made. Later fills and reads must use the
 * same T, because the buffers are handed over as bare pointers.
 */
#pragma once
// Small planes and channels for the resampling tests.

#include "document/transform/Resample.h"
#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

namespace Orvik::Test {

using DataStorage::DataChannel;
using DataStorage::PixelPlane;

template <class T> constexpr int typeOf()
{
    if constexpr (std::is_same_v<T, std::uint8_t>)
        return DataStorage::kTypeUInt8;
    else if constexpr (std::is_same_v<T, std::uint16_t>)
        return DataStorage::kTypeUInt16;
    else
        return DataStorage::kTypeFloat;
}

template <class T> std::vector<T> readChannel(const DataChannel& ch, const IRect& r)
{
    std::vector<T> v(std::size_t(r.width() * r.height()));
    DataStorage::getData(ch, r, v.data(), 0);
    return v;
}

template <class T> std::vector<T> readPlane(const PixelPlane& p, int id, const IRect& r)
{
    return readChannel<T>(*p.getChannel(id), r);
}

// Fills channel id of p with f(x, y).
template <class T> void fillChannel(PixelPlane& p, int id, const std::function<T(int, int)>& f)
{
    std::vector<T> v(std::size_t(p.width() * p.height()));
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            v[std::size_t(y * p.width() + x)] = f(x, y);
    DataStorage::setData(*p.getWritableChannel(id), p.rect(), v.data(), 0);
}

// Id n sets bit n, so ids 2, 3 and 4 give 4 + 8 + 16 = 28, and an id listed twice counts once.
inline std::uint32_t bitsOf(const std::vector<int>& ids)
{
    std::uint32_t b = 0;
    for (int id : ids)
        b |= 1u << id;
    return b;
}

template <class T> PixelPlane makePlane(ISize size, const std::vector<int>& ids)
{
    return PixelPlane(DataStorage::ChannelSet(bitsOf(ids)), typeOf<T>(), size);
}

} // namespace Orvik::Test
