#pragma once

#include "storage/DataChannel.h"
#include "storage/Tile.h"

#include <cstdint>
#include <cstdlib>

namespace Orvik::Bench {

// Side of the square channels of the pixel benchmarks: 8192 unless
// ORVIK_BENCH_SIDE asks for a quicker run.
inline int benchSide()
{
    const char* s = std::getenv("ORVIK_BENCH_SIDE");
    const int v = s ? std::atoi(s) : 0;
    return v > 0 ? v : 8192;
}

// A benchSide()² channel of 8-bit or float samples with every tile written
// with a ramp, so no tile is uniform and no shortcut hides the work.
inline DataStorage::DataChannel rampChannel(int type, int seed)
{
    const int n = benchSide();
    DataStorage::DataChannel ch({n, n}, type);
    for (int t = 0; t < ch.tileCount(); ++t) {
        DataStorage::DataChannel::TileReadWrite pin(&ch, t);
        for (int i = 0; i < DataStorage::kTileElements; ++i) {
            const int v = (i * 7 + t + seed) % 251 + 2;
            if (type == -1)
                pin.data()[i] = std::uint8_t(v);
            else
                pin.dataAs<float>()[i] = float(v) / 255.0f;
        }
    }
    return ch;
}

} // namespace Orvik::Bench
