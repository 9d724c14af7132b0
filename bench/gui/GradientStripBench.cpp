// The gradient strip of the gradient editor and library, drawn 1024 pixels
// wide and 24 high into an image, with 2 and with 32 stops (a frame, the
// chequerboard and one colour per column). Read against a memcpy of the
// strip's bytes, counted as read plus written. The aim is under 2 ms.

#include "color/GradientData.h"
#include "color/ColorXForm.h"
#include "gui/widgets/GradientStrip.h"

#include <benchmark/benchmark.h>
#include "support/MemcpyBaseline.h"

#include <QImage>
#include <QPainter>

using namespace Orvik;
using namespace Orvik::DataStorage;

namespace {

constexpr int kStripWidth = 1024;
constexpr int kStripHeight = 24;

void gradientBenchSetup()
{
    // Painting into an image needs no application object.
    static const bool done = [] {
        registerColorServices();
        return true;
    }();
    (void)done;
}

GradientData stripGradient(int stops)
{
    GradientData g;
    g.stops.clear();
    for (int i = 0; i < stops; ++i) {
        GradientData::Stop s;
        s.position = float(i) / float(stops - 1);
        s.color = ColorExchange(QColor::fromHsv((i * 47) % 360, 200, 230));
        s.opacity = 40 + (i * 13) % 61;
        s.colorEnabled = i % 5 != 3; // some stops take part in opacity only
        g.stops.push_back(s);
    }
    g.smoothness = 70;
    g.interpolateDisabled();
    return g;
}

void BM_GradientStrip(benchmark::State& state)
{
    gradientBenchSetup();
    const GradientData gradient = stripGradient(int(state.range(0)));
    QImage image(kStripWidth + 2, kStripHeight + 2, QImage::Format_ARGB32_Premultiplied);
    const QRect strip(1, 1, kStripWidth, kStripHeight);
    for (auto _ : state) {
        QPainter painter(&image);
        GUI::drawGradientStrip(painter, nullptr, gradient, strip, true);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kStripWidth * kStripHeight * 4 * 2);
}
BENCHMARK(BM_GradientStrip)->Arg(2)->Arg(32)->Unit(benchmark::kMicrosecond);

void BM_MemcpyGradientStrip(benchmark::State& state)
{
    Bench::memcpyBaseline(state, std::size_t(kStripWidth) * kStripHeight * 4);
}
BENCHMARK(BM_MemcpyGradientStrip)->Unit(benchmark::kMicrosecond);

} // namespace
