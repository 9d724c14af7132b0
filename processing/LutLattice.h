#pragma once
// A lattice of float nodes with trilinear and tetrahedral lookups: the table
// of a 3D colour LUT, and the grid the LUT editor lays over its own nodes.

#include <array>
#include <vector>

namespace Orvik {

class LutLattice {
public:
    // Sizes, values per node and strides (in floats; strides[0] = channels,
    // strides[k] = strides[k - 1] * size). The first input axis (red) has the
    // largest stride, so the last one (blue) varies fastest.
    int dims = 0;
    int size = 0;
    int channels = 0;
    std::array<int, 8> strides{};
    std::vector<float> nodes;

    // Exactly channels * size^dims zero nodes. dims outside 1..8 or a
    // negative size or channel count throws std::invalid_argument, a node
    // count beyond what a vector holds std::length_error.
    void init(int size, int dims, int channels);
    void clear();
    void swap(LutLattice& other) noexcept;

    // input: three floats (R, G, B); output: channels floats (may alias the
    // input); nodes: the first node of a grid this lattice describes. Inputs
    // below 0 or not a number sit on the first node of their axis, inputs at
    // or beyond 1 on the last.
    void lookupTrilinear(const float* input, float* output, const float* nodes) const;
    void lookupTetrahedral(const float* input, float* output, const float* nodes) const;
    void lookupTrilinear(const float* input, float* output) const { lookupTrilinear(input, output, nodes.data()); }
    void lookupTetrahedral(const float* input, float* output) const
    {
        lookupTetrahedral(input, output, nodes.data());
    }
};

} // namespace Orvik
