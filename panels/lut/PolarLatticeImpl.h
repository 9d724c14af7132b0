/*
 * Takes each lattice node as a colour, sends it through toPolar, mapPolar and fromPolar, and
 * stores the result as floats. The offsets and the pairs made from them are ready before the first
 * plane starts and are only read after that, which lets the planes run side by side.
 */
#pragma once
// The lattice builder over any converter with toPolar and fromPolar (the
// tests count its calls); PolarLattice.cpp instantiates it for
// PolarColorModel.

#include "panels/lut/PolarLattice.h"
#include "storage/JobsPool.h"
#include "storage/ParallelFor.h"

#include <algorithm>
#include <cstdint>

namespace Orvik::LutGrid {

template <class Converter>
bool buildLattice(const Converter& converter, int model, const Grid& offsets, std::vector<float>& lattice,
                  int size, int parallelFrom)
{
    // A size below 1 empties the lattice; the result still tells whether the grid has offsets.
    if (size < 1)
        size = 0;
    const std::size_t n = std::size_t(size);
    if (lattice.size() != n * n * n * 3)
        lattice.assign(n * n * n * 3, 0.0f);
    const bool edited = anyOffset(offsets);
    const Pairs pairs = edited ? makePairs(offsets) : Pairs();
    // A single node sits at 0 instead of dividing by zero; size 33 gives steps of 1/32.
    const float step = size > 1 ? 1.0f / float(size - 1) : 0.0f;
    auto planes = [&](std::uint32_t from, std::uint32_t to) {
        for (std::uint32_t a = from; a < to; ++a) {
            // Each value of a owns its own slice of n·n·3 floats, so planes need no lock. The
            // vector must not be resized while they run.
            float* out = lattice.data() + std::size_t(a) * n * n * 3;
            for (std::size_t i = 0; i < n; ++i)
                for (std::size_t j = 0; j < n; ++j, out += 3) {
                    float r = float(a) * step, g = float(i) * step, b = float(j) * step;
                    if (edited) {
                        const auto pol = converter.toPolar(model, 255 * r, 255 * g, 255 * b);
                        const Mapped m = mapPolar(pol.angle, pol.saturation, pol.lightness, offsets, pairs);
                        // An unchanged colour keeps its exact node value.
                        if (m.changed) {
                            const auto o = converter.fromPolar(model, m.angle, m.saturation, m.lightness);
                            r = o.r / 255, g = o.g / 255, b = o.b / 255;
                        }
                    }
                    out[0] = r, out[1] = g, out[2] = b;
                }
        }
    };
    if (size < parallelFrom) {
        planes(0, std::uint32_t(size));
    } else {
        // At least one thread and at most 16, whatever the hardware reports.
        const int limit = std::min(std::max(hardwareThreads, 1), 16);
        parallel_for(0, std::uint32_t(size), planes, 1, std::uint32_t(limit));
    }
    return edited;
}

} // namespace Orvik::LutGrid
