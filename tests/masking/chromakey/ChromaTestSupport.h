/*
 * Builds the inputs of the chroma-key tests and copies whole channels to and from plain vectors.
 * labPlane calls a function once per pixel, collects three row-major vectors and hands each to
 * writeAll; readAll goes the other way and gives a test samples it can index as y * width + x.
 * kernelParams turns settings in percent into the absolute distances that the passes compare with.
 */
#pragma once
// Small fixtures for the chroma-key pass tests: 16-bit Lab planes and
// whole-channel reads and writes.

#include "masking/chromakey/ChromaKernelParams.h"
#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace ChromaTest {

using namespace Orvik::DataStorage;

// Rows are packed, width * sizeof(T) bytes apart, so T has to match the channel's element type; a
// test that wants another type converts the channel first.
template <class T> std::vector<T> readAll(const DataChannel& c)
{
    std::vector<T> v(std::size_t(c.width()) * std::size_t(c.height()));
    getData(c, c.rect(), v.data(), unsigned(c.width() * int(sizeof(T))));
    return v;
}

template <class T> void writeAll(DataChannel& c, const std::vector<T>& v)
{
    setData(c, c.rect(), v.data(), unsigned(c.width() * int(sizeof(T))));
}

struct Lab16 {
    std::uint16_t l, a, b;
};

// A 16-bit Lab plane (ids 9, 10, 11) whose pixel (x, y) is fn(x, y).
inline PixelPlane labPlane(int w, int h, const std::function<Lab16(int, int)>& fn)
{
    PixelPlane plane(ChannelSet(ChannelSet::of(kChL).bits() | ChannelSet::of(kChA).bits() | ChannelSet::of(kChB).bits()),
                     kTypeUInt16, {w, h});
    // a and b take their length from l, so l has to stay first in the declaration.
    std::vector<std::uint16_t> l(std::size_t(w * h)), a(l.size()), b(l.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Lab16 p = fn(x, y);
            const std::size_t i = std::size_t(y * w + x);
            l[i] = p.l;
            a[i] = p.a;
            b[i] = p.b;
        }
    writeAll(*plane.getWritableChannel(kChL), l);
    writeAll(*plane.getWritableChannel(kChA), a);
    writeAll(*plane.getWritableChannel(kChB), b);
    return plane;
}

// Kernel parameters with keys (L, A, B) and levels in percent.
inline Orvik::ns_ChromaKey::ChromaKernelParams kernelParams(const std::vector<Lab16>& keys, float threshold,
                                                            float transition, int mode = 1)
{
    Orvik::ns_ChromaKey::ChromaKernelParams p;
    p.keyCount = int(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        p.keyL[i] = keys[i].l;
        p.keyA[i] = keys[i].a;
        p.keyB[i] = keys[i].b;
    }
    // Percent of kDistanceFull: a threshold of 2 gives 0.02 * 16383.75 = 327.675.
    p.lowLevel = threshold / 100.0f * Orvik::ns_ChromaKey::kDistanceFull;
    p.highLevel = transition / 100.0f * Orvik::ns_ChromaKey::kDistanceFull;
    p.mode = mode;
    return p;
}

} // namespace ChromaTest
