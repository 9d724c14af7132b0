#pragma once
// Planes filled from sample vectors and read back, and a settings store in memory.

#include "app/SettingsGroup.h"
#include "app/SettingsMap.h"
#include "storage/BufferMgr.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/Region.h"

#include <vector>

namespace AdjustmentTestSupport {

// The largest sample of an element type (1 for floats).
template <class T> constexpr double fullScale()
{
    return sizeof(T) == 1 ? 255.0 : sizeof(T) == 2 ? 65535.0 : 1.0;
}

using namespace Orvik;
using namespace Orvik::DataStorage;

constexpr std::uint32_t bit(int id)
{
    return 1u << id;
}
constexpr std::uint32_t kRGB = bit(2) | bit(3) | bit(4);
constexpr std::uint32_t kCMYK = bit(5) | bit(6) | bit(7) | bit(8);
constexpr std::uint32_t kLab = bit(9) | bit(10) | bit(11);

template <class T> void put(PixelPlane& p, int id, const std::vector<T>& v)
{
    setData(*p.getWritableChannel(id), p.rect(), v.data(), 0);
}
template <class T> std::vector<T> get(const PixelPlane& p, int id)
{
    std::vector<T> v(std::size_t(p.width()) * std::size_t(p.height()));
    getData(*p.getChannel(id), p.rect(), v.data(), 0);
    return v;
}
// A 256 x 1 plane whose channels all hold 0 .. 255 (or its 16-bit / float scale).
template <class T> PixelPlane ramp(std::uint32_t set, int type)
{
    PixelPlane p(ChannelSet(set), type, {256, 1});
    std::vector<T> v(256);
    for (int i = 0; i < 256; ++i)
        v[i] = sizeof(T) == 1 ? T(i) : sizeof(T) == 2 ? T(i * 257) : T(float(i) / 255.f);
    for (int id : p.getChannels())
        put(p, id, v);
    return p;
}
inline ChannelRegion whole(const PixelPlane& p, std::uint32_t set)
{
    return ChannelRegion(Region(p.rect()), ChannelSet(set));
}

} // namespace AdjustmentTestSupport
