/*
 * Builds identity tables for a colour LUT and runs colours through it. mapRGB sends each channel
 * through mapChannel (range, curve, second range) and hands the triple to the lattice when
 * runsLattice() holds. The size setters clear has1D and has3D, so a caller has to set the flag
 * after filling in real values.
 */
#include "document/adjustments/LUTData.h"

#include <algorithm>

namespace Orvik::Document {

cLUT_1D3_3D::cLUT_1D3_3D()
{
    lattice.clear();
}

void cLUT_1D3_3D::set1DSize(int n)
{
    size1D = n;
    has1D = false;
    for (std::vector<float>& c : curves) {
        c.clear();
        if (n <= 0)
            continue;
        c.resize(std::size_t(n));
        // A single entry has no spacing; it stands for every input.
        const float last = n > 1 ? float(n - 1) : 1.f;
        for (int i = 0; i < n; ++i)
            c[std::size_t(i)] = float(i) / last;
    }
}

void cLUT_1D3_3D::set3DSize(int n)
{
    if (n != lattice.size || lattice.dims != 3) {
        LutLattice fresh;
        fresh.init(std::max(n, 0), 3, 3);
        lattice.swap(fresh);
    }
    has3D = false;
    if (n <= 0)
        return;
    const float last = n > 1 ? float(n - 1) : 1.f;
    // Blue varies fastest; writeCube's node index relies on this order.
    float* p = lattice.nodes.data();
    for (int r = 0; r < n; ++r)
        for (int g = 0; g < n; ++g)
            for (int b = 0; b < n; ++b) {
                *p++ = float(r) / last;
                *p++ = float(g) / last;
                *p++ = float(b) / last;
            }
}

// Scales x to entry positions and blends the two neighbours: with 5 entries, x = 0.3 gives t =
// 1.2, so entry 1 plus 0.2 of the step to entry 2.
float cLUT_1D3_3D::lookup1D(int count, float x, const float* curve)
{
    const int m = std::max(count - 1, 0);
    float t = float(m) * x;
    if (!(t > 0.f))
        t = 0.f;
    // Leaving here at the last entry keeps curve[i + 1] inside the table.
    if (t >= float(m))
        return curve[m];
    const int i = int(t);
    return curve[i] + (curve[i + 1] - curve[i]) * (t - float(i));
}

float cLUT_1D3_3D::mapChannel(int c, float v) const
{
    if (stages & Stage1D) {
        if (has1DRange)
            v = v * scale1D[c] + offset1D[c];
        if (has1D && size1D > 0 && int(curves[c].size()) >= size1D)
            v = lookup1D(size1D, v, curves[c].data());
    }
    if (stages & Stage3D) {
        if (has3DRange)
            v = v * scale3D[c] + offset3D[c];
        // Negatives and NaN become 0 only ahead of a lattice lookup; without one they pass
        // through.
        if (runsLattice() && !(v >= 0.f))
            v = 0.f;
    }
    return v;
}

void cLUT_1D3_3D::mapRGB(const float* in, float* out, bool trilinear) const
{
    float v[3] = {mapChannel(0, in[0]), mapChannel(1, in[1]), mapChannel(2, in[2])};
    if (runsLattice()) {
        if (trilinear)
            lattice.lookupTrilinear(v, v);
        else
            lattice.lookupTetrahedral(v, v);
    }
    out[0] = v[0];
    out[1] = v[1];
    out[2] = v[2];
}

} // namespace Orvik::Document
