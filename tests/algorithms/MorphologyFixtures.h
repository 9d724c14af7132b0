#pragma once
// Shared helpers of the morphology tests: channels from vectors and back,
// the exact offset set of a disc's polygon, and a brute-force extremum.

#include "algorithms/CircleApply.h"
#include "algorithms/CircleMorphology.h"
#include "storage/DataChannel.h"
#include "storage/PixelTransfer.h"
#include "storage/Region.h"

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

namespace MorphologyTest {

using namespace Orvik;
using namespace Orvik::DataStorage;

template <class T> constexpr int typeCode()
{
    return sizeof(T) == 1 ? kTypeUInt8 : sizeof(T) == 2 ? kTypeUInt16 : kTypeFloat;
}

template <class T> DataChannel channelOf(int w, int h, const std::vector<T>& v)
{
    DataChannel c(ISize{w, h}, typeCode<T>());
    setData(c, IRect(0, 0, w, h), v.data(), unsigned(w * sizeof(T)));
    return c;
}

template <class T> std::vector<T> samplesOf(const DataChannel& c)
{
    std::vector<T> v(std::size_t(c.width()) * c.height());
    getData(c, c.rect(), v.data(), unsigned(c.width() * sizeof(T)));
    return v;
}

// The polygon of a radius as offsets: one bright sample dilated in a block
// wide enough that no edge matters.
inline std::vector<std::pair<int, int>> polygonOffsets(int radius)
{
    const int hw = polygonHalfWidth(discDecomposition(radius));
    const int side = 4 * hw + 1, c = 2 * hw;
    std::vector<unsigned char> v(std::size_t(side) * side, 0);
    v[std::size_t(c) * side + c] = 255;
    const DataChannel src = channelOf(side, side, v);
    DataChannel dst(ISize{side, side}, kTypeUInt8);
    dilateCircle(radius, src, dst, Region(src.rect()), nullptr);
    const auto out = samplesOf<unsigned char>(dst);
    std::vector<std::pair<int, int>> offsets;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (out[std::size_t(y) * side + x])
                offsets.emplace_back(x - c, y - c);
    return offsets;
}

// A dark ground with about in256 of every 256 samples set at random.
inline std::vector<unsigned char> sparseSamples(int w, int h, unsigned seed, unsigned in256)
{
    std::mt19937 rng(seed);
    std::vector<unsigned char> v(std::size_t(w) * h);
    for (auto& s : v)
        s = static_cast<unsigned char>(rng() % 256 < in256 ? rng() : 0);
    return v;
}

// Soft-edged discs on a dark ground, as an alpha channel looks.
inline std::vector<float> alphaLike(int w, int h, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<float> v(std::size_t(w) * h, 0.0f);
    for (int k = 0; k < 6; ++k) {
        const float cx = float(rng() % unsigned(w)), cy = float(rng() % unsigned(h));
        const float rad = float(5 + rng() % unsigned(std::max(6, std::min(w, h) / 3)));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
                const float a = std::clamp((rad - d) / 4.0f, 0.0f, 1.0f);
                float& s = v[std::size_t(y) * w + x];
                s = std::max(s, a);
            }
    }
    return v;
}

} // namespace MorphologyTest
