#pragma once
// Weight tables of the channel resampling filters (DataChannel::resample*).
// Source position of destination element i: s = (i + 0.5) * ratio - 0.5 in
// single precision, ratio = source size / destination size; s is clamped
// at 0 and the index is s truncated, relative to the source rectangle.

#include <cstdint>
#include <vector>

namespace Orvik::DataStorage {

struct BilinearWeight {
    float fraction = 0.0f;
    std::int32_t index = 0;
    bool edge = false; // index < 0 or index >= source size - 1
};

struct BicubicWeight {
    float weights[4] = {}; // taps index - 1 .. index + 2
    std::int32_t index = 0;
    bool edge = false; // index < 1 or index >= source size - 2
};

// table is resized to dstSize.
void bilinearWeights(std::vector<BilinearWeight>& table, int srcSize, int dstSize);
// Cubic convolution with a = -0.75.
void bicubicWeights(std::vector<BicubicWeight>& table, int srcSize, int dstSize);

} // namespace Orvik::DataStorage
