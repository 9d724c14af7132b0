#pragma once
// A lattice of float nodes with trilinear and tetrahedral lookups: the table
// of a 3D colour LUT, and the grid the LUT editor lays over its own nodes.

#include <array>
#include <vector>

namespace Orvik {

// Where one input sits on one lattice axis. NaN and negative inputs take the
// first node (truncating them, or an infinity, would index outside the table);
// inputs at or beyond the last node sit on it with no step.
struct LatticeAxis {
    int base = 0; // offset of the lower node
    int step = 0; // to the upper node
    float f = 0.f;
};

inline LatticeAxis latticeAxis(float last, float v, int stride)
{
    float p = last * v;
    if (!(p > 0.f))
        p = 0.f;
    LatticeAxis a;
    if (p >= last) {
        a.base = int(last) * stride;
        return a;
    }
    const int i = int(p);
    a.base = i * stride;
    a.step = stride;
    a.f = p - float(i);
    return a;
}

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
