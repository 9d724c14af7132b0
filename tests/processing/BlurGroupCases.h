#pragma once
// Blur cases compared element by element across the ways the blur can hand
// its work between the two directions (group heights, the ring of handed
// columns, thread counts): the results must not depend on them.

#include "ChannelHelpers.h"

#include "processing/ChannelBlur.h"
#include "storage/DataChannel.h"
#include "support/UnitDraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

namespace Orvik::DataStorage::BlurGroupCases {

struct GroupCase {
    int type;
    int width, height;
    float radiusX, radiusY;
    IRect rect; // empty: the whole channel
    bool inPlace;
};

// Random detail with a uniform block and a block a step above it from
// column split on, so some tiles are settled and some transitions computed.
inline DataChannel groupSource(const GroupCase& c, unsigned seed, int split = 200)
{
    DataChannel ch({c.width, c.height}, c.type);
    std::mt19937 rng(seed);
    const double top = c.type == -3 ? 1.0 : c.type == -2 ? 65535.0 : 255.0;
    Orvik::TestSupport::Uniform<double> any(0.0, top);
    TestHelpers::fillAll(ch, [&](int x, int y) {
        if (x < split && y >= 256 && y < 640)
            return c.type == -3 ? 0.25 : std::floor(top / 4);
        if (x >= split && x < 330 && y >= 256 && y < 640)
            return c.type == -3 ? 0.5 : std::floor(top / 2);
        const double v = any(rng);
        return c.type == -3 ? v : std::floor(v);
    });
    return ch;
}

// The case's blur of src into a new channel (or a copy of src in place).
inline DataChannel blurCase(const GroupCase& c, const DataChannel& src)
{
    DataChannel dst = c.inPlace ? DataChannel(src, c.type) : DataChannel({c.width, c.height}, c.type);
    const DataChannel& from = c.inPlace ? dst : src;
    const IRect rect = c.rect.isEmpty() ? dst.rect() : c.rect;
    const IRect bounds = dst.rect();
    if (c.type == -1)
        blurChannel<std::uint8_t>(from, dst, c.radiusX, c.radiusY, rect, bounds);
    else if (c.type == -2)
        blurChannel<std::uint16_t>(from, dst, c.radiusX, c.radiusY, rect, bounds);
    else
        blurChannel<float>(from, dst, c.radiusX, c.radiusY, rect, bounds, nullptr, true);
    return dst;
}

inline DataChannel blurWithGroups(const GroupCase& c, const DataChannel& src, int groupRows, int oneSweep = -1,
                                  int fusedColumns = -1)
{
    setBlurGroupRows(groupRows);
    setBlurOneSweep(oneSweep);
    setBlurFusedBands(fusedColumns);
    DataChannel dst = blurCase(c, src);
    setBlurGroupRows(0);
    setBlurOneSweep(-1);
    setBlurFusedBands(-1);
    return dst;
}

// Elements of now whose bits differ from former's, the first three reported.
// Each tile is pinned once (the cases run under the sanitizers too).
inline int countDiffering(const GroupCase& c, const DataChannel& now, const DataChannel& former)
{
    using TestHelpers::elementAt;
    int differing = 0;
    const std::size_t size = std::size_t(now.elementSize());
    for (int ty = 0; 64 * ty < c.height; ++ty)
        for (int tx = 0; 64 * tx < c.width; ++tx) {
            const int n = now.tileNumber(tx, ty);
            DataChannel::TileReadOnly a(&now, n), b(&former, n);
            const auto* p = a.dataAs<unsigned char>();
            const auto* q = b.dataAs<unsigned char>();
            const int yEnd = std::min(c.height, 64 * ty + 64), xEnd = std::min(c.width, 64 * tx + 64);
            for (int y = 64 * ty; y < yEnd; ++y) {
                // A row whose bytes all agree holds no differing element.
                const std::size_t row = std::size_t(y & 63) * 64 * size;
                if (std::memcmp(p + row, q + row, std::size_t(xEnd - 64 * tx) * size) == 0)
                    continue;
                for (int x = 64 * tx; x < xEnd; ++x) {
                    const std::size_t i = row + std::size_t(x & 63) * size;
                    if (std::memcmp(p + i, q + i, size) != 0 && differing++ < 3)
                        ADD_FAILURE() << "(" << x << ", " << y << "): " << elementAt(now, x, y) << " against "
                                      << elementAt(former, x, y);
                }
            }
        }
    return differing;
}

} // namespace Orvik::DataStorage::BlurGroupCases
