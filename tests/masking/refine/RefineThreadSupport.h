#pragma once
// A small Lab photograph for the refinement-thread tests: a flat
// background, a disc of another colour with a soft rim, and the disc's
// hard mask.

#include "masking/refine/RefineThread.h"
#include "storage/ElementTypes.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace RefineThreadTest {

using namespace Orvik::DataStorage;
using Orvik::ns_RefineEdge::calcParams;
using RefineCalc = Orvik::ns_RefineEdge::calcThread;

constexpr ChannelSet kLab((1u << kChL) | (1u << kChA) | (1u << kChB));

// Coverage of the disc at (x, y): 1 inside, a 4-pixel ramp at the rim.
inline double discCoverage(int x, int y, int w, int h)
{
    const double d = std::hypot(x + 0.5 - w / 2.0, y + 0.5 - h / 2.0);
    const double r = std::min(w, h) / 3.0;
    return std::min(1.0, std::max(0.0, (r + 2.0 - d) / 4.0));
}

inline PixelPlane discImage(int w, int h)
{
    PixelPlane p(kLab, kTypeUInt16, {w, h});
    std::vector<std::uint16_t> l(std::size_t(w) * h), a(l.size()), b(l.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double c = discCoverage(x, y, w, h);
            const std::size_t i = std::size_t(y) * w + x;
            l[i] = std::uint16_t(std::lround(20000 + c * 30000));
            a[i] = std::uint16_t(std::lround(32768 + c * 20000));
            b[i] = std::uint16_t(std::lround(32768 - c * 15000));
        }
    setData(*p.getWritableChannel(kChL), p.rect(), l.data(), 0);
    setData(*p.getWritableChannel(kChA), p.rect(), a.data(), 0);
    setData(*p.getWritableChannel(kChB), p.rect(), b.data(), 0);
    return p;
}

inline DataChannel discMask(int w, int h)
{
    std::vector<std::uint8_t> m(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            m[std::size_t(y) * w + x] = discCoverage(x, y, w, h) >= 0.5 ? 255 : 0;
    DataChannel c({w, h}, kTypeUInt8);
    setData(c, c.rect(), m.data(), 0);
    return c;
}

inline DataChannel filledMask(int w, int h, std::uint8_t v)
{
    DataChannel c({w, h}, kTypeUInt8);
    c.fillRect(c.rect(), &v);
    return c;
}

inline void runRefine(RefineCalc& t)
{
    t.start();
    t.waitForEnd();
}

// What the dialog does when the thread finishes: start again while the
// request changed after the thread's last look.
inline void finishLikeTheDialog(RefineCalc& t)
{
    t.waitForEnd();
    while (t.needsRun()) {
        t.start();
        t.waitForEnd();
    }
}

template <class T> std::vector<T> refineSamples(const DataChannel& c)
{
    std::vector<T> v(std::size_t(c.width()) * std::size_t(c.height()));
    getData(c, c.rect(), v.data(), unsigned(c.width() * int(sizeof(T))));
    return v;
}

// The result a fresh thread computes for p in one quiet run.
inline std::vector<std::uint8_t> quietRefine(const PixelPlane& image, const DataChannel& alpha, const calcParams& p,
                                             const DataChannel& red = DataChannel(),
                                             const DataChannel& blue = DataChannel())
{
    RefineCalc t;
    t.setSourceImage(image);
    t.setSourceAlpha(alpha);
    t.setMarks(red, blue, p.strokeVersion);
    t.request(p);
    runRefine(t);
    return t.hasResult() ? refineSamples<std::uint8_t>(t.resultAlpha()) : std::vector<std::uint8_t>();
}

} // namespace RefineThreadTest
