/*
 * Allocates a node grid and interpolates colours in it. Both lookups first reduce the input to a
 * cell, that is a pointer to its lower corner, one step per axis and the fractions inside it, then
 * blend the cell's corners channel by channel. They read strides 0 to 2 without checking dims, so
 * init must have set up a grid of three axes that matches the nodes passed in.
 */
#include "processing/LutLattice.h"

#include <stdexcept>

namespace Orvik {

namespace {

struct Cell {
    const float* base;
    int step[3]; // red, green, blue
    float f[3];
};

inline void axis(float last, float v, int stride, int& base, int& step, float& f)
{
    const LatticeAxis a = latticeAxis(last, v, stride);
    base = a.base;
    step = a.step;
    f = a.f;
}

// Red pairs with strides[2] and blue with strides[0], which makes blue the fastest-varying axis.
inline Cell cellOf(const LutLattice& l, const float* in, const float* nodes)
{
    // A one-node axis gets last = 0, which makes latticeAxis return base 0 and step 0, so both
    // ends of the axis are the same node.
    const float last = l.size > 1 ? float(l.size - 1) : 0.f;
    Cell c;
    int br, bg, bb;
    axis(last, in[0], l.strides[2], br, c.step[0], c.f[0]);
    axis(last, in[1], l.strides[1], bg, c.step[1], c.f[1]);
    axis(last, in[2], l.strides[0], bb, c.step[2], c.f[2]);
    c.base = nodes + br + bg + bb;
    return c;
}

inline float lerp(float f, float p, float q)
{
    return p + (q - p) * f;
}

} // namespace

void LutLattice::init(int n, int d, int c)
{
    if (d < 1 || d > 8 || n < 0 || c < 0)
        throw std::invalid_argument("LutLattice::init: bad grid");
    std::size_t count = std::size_t(c);
    for (int k = 0; k < d; ++k) {
        // Dividing the limit before multiplying keeps the count itself from wrapping around.
        if (n != 0 && count > std::vector<float>().max_size() / std::size_t(n))
            throw std::length_error("LutLattice::init: lattice too large");
        count *= std::size_t(n);
    }
    // The allocation comes before the first member changes, so if it throws the lattice keeps its
    // old grid.
    std::vector<float> fresh(count, 0.f);
    dims = d;
    size = n;
    channels = c;
    strides.fill(0);
    strides[0] = c;
    // For n = 33, d = 3, c = 3 the strides are 3, 99 and 3267, and the count is 107811 floats.
    for (int k = 1; k < d; ++k)
        strides[std::size_t(k)] = strides[std::size_t(k - 1)] * n;
    nodes.swap(fresh);
}

// dims and the node storage stay as they were; with channels at 0 a lookup writes nothing.
void LutLattice::clear()
{
    size = 0;
    channels = 0;
    strides.fill(0);
}

void LutLattice::swap(LutLattice& o) noexcept
{
    std::swap(dims, o.dims);
    std::swap(size, o.size);
    std::swap(channels, o.channels);
    std::swap(strides, o.strides);
    nodes.swap(o.nodes);
}

void LutLattice::lookupTrilinear(const float* input, float* output, const float* nodes) const
{
    const Cell c = cellOf(*this, input, nodes);
    const int sr = c.step[0], sg = c.step[1], sb = c.step[2];
    const float fr = c.f[0], fg = c.f[1], fb = c.f[2];
    const float* p = c.base;
    for (int k = 0; k < channels; ++k, ++p) {
        // Blends along red first, then green, then blue; in the x names the first digit is the
        // green side and the second the blue side. On the last node of an axis the step is 0, so
        // the upper corner is the lower one and nothing past the grid is read.
        const float x00 = lerp(fr, p[0], p[sr]);
        const float x10 = lerp(fr, p[sg], p[sr + sg]);
        const float x01 = lerp(fr, p[sb], p[sr + sb]);
        const float x11 = lerp(fr, p[sg + sb], p[sr + sg + sb]);
        const float y0 = lerp(fg, x00, x10);
        const float y1 = lerp(fg, x01, x11);
        output[k] = lerp(fb, y0, y1);
    }
}

void LutLattice::lookupTetrahedral(const float* input, float* output, const float* nodes) const
{
    const Cell c = cellOf(*this, input, nodes);
    const int r = c.step[0], g = c.step[1], b = c.step[2];
    const float fr = c.f[0], fg = c.f[1], fb = c.f[2];
    // The tetrahedron by the order of the fractions, ties to the earlier
    // case; each term is the difference of two corners along one axis
    // (offsets of the higher and the lower corner).
    int rh, rl, gh, gl, bh, bl;
    // Walks from the lower to the upper corner, taking the axis with the largest fraction first.
    // Fractions 0.75, 0.5, 0.25 for red, green, blue give corner offsets 0, r, r + g, r + g + b a
    // weight of 0.25 each.
    if (fr >= fg && fg >= fb) {
        rh = r, rl = 0, gh = r + g, gl = r, bh = r + g + b, bl = r + g;
    } else if (fr >= fb && fb >= fg) {
        rh = r, rl = 0, gh = r + g + b, gl = r + b, bh = r + b, bl = r;
    } else if (fb >= fr && fr >= fg) {
        rh = r + b, rl = b, gh = r + g + b, gl = r + b, bh = b, bl = 0;
    } else if (fg >= fr && fr >= fb) {
        rh = r + g, rl = g, gh = g, gl = 0, bh = r + g + b, bl = r + g;
    } else if (fg >= fb && fb >= fr) {
        rh = r + g + b, rl = g + b, gh = g, gl = 0, bh = g + b, bl = g;
    } else if (fb >= fg && fg >= fr) {
        rh = r + g + b, rl = g + b, gh = g + b, gl = b, bh = b, bl = 0;
    } else {
        // The six cases cover every order of three numbers, so only a NaN fraction would land
        // here; the lower node is then copied unblended.
        for (int k = 0; k < channels; ++k)
            output[k] = c.base[k];
        return;
    }
    const float* p = c.base;
    for (int k = 0; k < channels; ++k, ++p)
        output[k] = (((p[rh] - p[rl]) * fr + p[0]) + (p[gh] - p[gl]) * fg) + (p[bh] - p[bl]) * fb;
}

} // namespace Orvik
