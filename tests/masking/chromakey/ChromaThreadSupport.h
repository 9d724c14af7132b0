#pragma once
// A keyed layer for the calculation-thread tests: green backdrop, red
// subject on the right, a band of green-red mixes between them.

#include "color/ColorXForm.h"
#include "ChromaTestSupport.h"
#include "masking/chromakey/ChromaKeyThread.h"
#include "storage/PixelFormat.h"
#include "storage/PixelTransfer.h"

#include <cstdint>
#include <vector>

namespace ChromaThreadTest {

using namespace Orvik::DataStorage;
using Orvik::ns_ChromaKey::calcThread;
using Orvik::ns_ChromaKey::ChromaKeyParams;

inline PixelPlane keyedLayer(int w, int h)
{
    registerColorServices();
    const ChannelSet rgb((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue));
    PixelPlane p(rgb, kTypeUInt8, {w, h});
    static const int ids[] = {kChRed, kChGreen, kChBlue, -1};
    const PixelFormat format(ids, kTypeUInt8);
    std::vector<std::uint8_t> row(std::size_t(w) * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // 0 green up to w / 2 - 8, 1 red from w / 2 + 8, a ramp between.
            const int t = std::min(255, std::max(0, (x - (w / 2 - 8)) * 255 / 16));
            row[std::size_t(x) * 3] = std::uint8_t(t);
            row[std::size_t(x) * 3 + 1] = std::uint8_t(255 - t);
            row[std::size_t(x) * 3 + 2] = 0;
        }
        tSetData(p, {0, y, w, y + 1}, row.data(), 0, format);
    }
    return p;
}

inline DataChannel initialMaskOf(int w, int h, std::uint8_t v)
{
    DataChannel m({w, h}, kTypeUInt8);
    m.fillRect(m.rect(), &v);
    return m;
}

inline ChromaKeyParams greenKey(int threshold = 2, int transition = 20)
{
    ChromaKeyParams p;
    p.key[0] = QColor(0, 255, 0);
    p.threshold = threshold;
    p.transition = transition;
    return p;
}

inline void runToEnd(calcThread& t)
{
    t.start();
    t.waitForEnd();
}

// What the panel does when the thread finishes: run again while a change
// came in after the thread's last look.
inline void finishLikeThePanel(calcThread& t)
{
    t.waitForEnd();
    while (t.needsRun()) {
        t.start();
        t.waitForEnd();
    }
}

using ChromaTest::readAll;

} // namespace ChromaThreadTest
