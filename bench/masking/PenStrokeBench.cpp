// The refine pens on a 12 MP image (4000 x 3000): one stroke of a size-300
// pen (hardness 80) along 3000 pixels, from the press to the marks written
// into both overlay pyramids; and dabs per second of the same stroke
// without applying. The memcpy baseline moves the 16-bit coverage of the
// stroke's box once (bytes read plus written).
#include "masking/refine/PenStroke.h"

#include "bench/support/MemcpyBaseline.h"
#include "storage/DataPalette.h"
#include "storage/DataPyramid.h"
#include "storage/ElementTypes.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace Orvik;
using namespace Orvik::DataStorage;

namespace {

constexpr int kPenWidth = 4000;
constexpr int kPenHeight = 3000;
constexpr double kPenFrom = 500.0;
constexpr double kPenTo = 3500.0;

StrokeRecord benchPen()
{
    StrokeRecord r;
    r.mode = 3;
    r.radius = 150.0f;
    r.hardness = 0.8f;
    return r;
}

// The stroke in 30 moves of 100 pixels, as the pointer reports them.
int drawBenchStroke(PenStroke& pen, const StrokeRecord& r)
{
    pen.stamp(kPenFrom, 1500.0);
    double x = kPenFrom;
    int moves = 0;
    for (; x < kPenTo; x += 100.0, ++moves)
        pen.strokeSegment(r, x, 1500.0 + 20.0 * std::sin(x / 300.0), x + 100.0,
                          1500.0 + 20.0 * std::sin((x + 100.0) / 300.0));
    return moves;
}

std::size_t strokeBoxBytes()
{
    return std::size_t(kPenTo - kPenFrom + 300.0) * std::size_t(300 + 40) * 2;
}

} // namespace

static void BM_PenStrokeToOverlay(benchmark::State& state)
{
    PaletteRef palette(new DataPalette);
    DataPyramid red(palette, ISize{kPenWidth, kPenHeight}, ProfileRef());
    DataPyramid blue(palette, ISize{kPenWidth, kPenHeight}, ProfileRef());
    const StrokeRecord r = benchPen();
    PenStroke pen;
    for (auto _ : state) {
        const DataChannel* rm = red.level(0).channelForRead(red.level(0).rect(), kChIndexed);
        const DataChannel* bm = blue.level(0).channelForRead(blue.level(0).rect(), kChIndexed);
        pen.prepare(*rm, *bm);
        pen.setTip(r);
        drawBenchStroke(pen, r);
        pen.apply(r.mode);
        red.copyData(pen.redLive, kChIndexed, pen.viewDirty, IPoint{0, 0});
        blue.copyData(pen.blueLive, kChIndexed, pen.viewDirty, IPoint{0, 0});
        red.flushUpdates();
        blue.flushUpdates();
        pen.viewDirty.clear();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(2 * strokeBoxBytes()));
}
BENCHMARK(BM_PenStrokeToOverlay)->Unit(benchmark::kMillisecond);

static void BM_PenDabs(benchmark::State& state)
{
    const StrokeRecord r = benchPen();
    const DataChannel marks(ISize{kPenWidth, kPenHeight}, kTypeUInt8);
    PenStroke pen;
    const float step = PenStroke::step(r.radius, r.hardness, r.aspect);
    std::int64_t dabs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        pen.prepare(marks, marks);
        pen.setTip(r);
        state.ResumeTiming();
        drawBenchStroke(pen, r);
        dabs += 1 + std::int64_t((kPenTo - kPenFrom) / step);
    }
    state.counters["dabs/s"] = benchmark::Counter(double(dabs), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(2 * strokeBoxBytes()));
}
BENCHMARK(BM_PenDabs)->Unit(benchmark::kMillisecond);

static void BM_PenStroke_memcpy(benchmark::State& state)
{
    Bench::memcpyBaseline(state, strokeBoxBytes());
}
BENCHMARK(BM_PenStroke_memcpy)->Unit(benchmark::kMillisecond);
