// The hue-saturation wheel of the black-and-white panel rebuilt at about
// 300 px and painted (the widget alternates between 301 and 302 px, so every
// frame rebuilds its cached wheel), against a memcpy of the wheel's bytes
// counted as read plus written. The aim is under 20 ms per rebuild.

#include "BenchApplication.h"
#include "gui/widgets/HueSaturationWidget.h"

#include <benchmark/benchmark.h>
#include "support/MemcpyBaseline.h"

#include <QImage>

namespace {

void BM_HueSaturationWheel(benchmark::State& state)
{
    Orvik::Bench::benchApplication();
    Orvik::GUI::HueSaturationWidget w;
    QImage target(302, 302, QImage::Format_ARGB32_Premultiplied);
    int side = 301;
    for (auto _ : state) {
        w.resize(side, side);
        side = side == 301 ? 302 : 301;
        w.render(&target);
        benchmark::DoNotOptimize(w.wheel().constBits());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * 300 * 300 * 4 * 2);
}
BENCHMARK(BM_HueSaturationWheel)->Unit(benchmark::kMillisecond);

void BM_MemcpyWheel(benchmark::State& state)
{
    Orvik::Bench::memcpyBaseline(state, std::size_t(300) * 300 * 4);
}
BENCHMARK(BM_MemcpyWheel)->Unit(benchmark::kMillisecond);

} // namespace
