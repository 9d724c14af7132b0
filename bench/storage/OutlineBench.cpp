/*
 * Times outline work on one fixed random mask in two stages, tracing alone and tracing followed by
 * joining, so the gap between the two figures is the cost of joining. The traced segments go into
 * the joiner, which fills the points and returns the polyline count. A memcpy of as many bytes
 * gives the scale.
 */
#include "storage/DataChannel.h"
#include "storage/Outline.h"

#include "support/MemcpyBaseline.h"
#include <benchmark/benchmark.h>

#include <random>

// Tracing and linking the outline of a 4096x4096 8-bit mask with 10,000
// small islands (most tiles mixed), beside memcpy of the mask's bytes
// (read plus written). One thread.

namespace {

constexpr int kSide = 4096;

const Orvik::DataStorage::DataChannel& islandMask()
{
    // Built on the first call and shared afterwards; the benchmarks fetch it before their loops,
    // so building it is not timed.
    static const Orvik::DataStorage::DataChannel mask = [] {
        Orvik::DataStorage::DataChannel ch({kSide, kSide}, Orvik::DataStorage::kTypeUInt8);
        std::mt19937 rng(3);
        // Every rectangle fits: a start of at most 4080 plus a size of at most 14 ends at 4094,
        // inside 4096. Rectangles may overlap.
        std::uniform_int_distribution<int> pos(0, kSide - 16), size(2, 14);
        const std::uint8_t on = 255;
        for (int i = 0; i < 10000; ++i) {
            const int x = pos(rng), y = pos(rng);
            ch.fillRect({x, y, x + size(rng), y + size(rng)}, &on);
        }
        return ch;
    }();
    return mask;
}

void BM_OutlineMemcpyMask(benchmark::State& state)
{
    Orvik::Bench::memcpyBaseline(state, std::size_t(kSide) * kSide);
}

void BM_OutlineTrace(benchmark::State& state)
{
    const auto& mask = islandMask();
    std::vector<Orvik::DataStorage::OutlineSegment> segments;
    for (auto _ : state) {
        // The level 127 lies between the mask's two values, 0 and 255.
        mask.traceOutline(mask.rect(), 127, segments);
        benchmark::DoNotOptimize(segments.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kSide * kSide);
    state.counters["segments"] = double(segments.size());
}

void BM_OutlineTraceAndJoin(benchmark::State& state)
{
    const auto& mask = islandMask();
    std::vector<Orvik::DataStorage::OutlineSegment> segments;
    std::vector<Orvik::DataStorage::OutlinePoint> points;
    int polylines = 0;
    for (auto _ : state) {
        mask.traceOutline(mask.rect(), 127, segments);
        polylines = Orvik::DataStorage::joinOutlineSegments(segments, points);
        benchmark::DoNotOptimize(points.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kSide * kSide);
    state.counters["polylines"] = double(polylines);
}

} // namespace

BENCHMARK(BM_OutlineMemcpyMask)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OutlineTrace)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OutlineTraceAndJoin)->Unit(benchmark::kMillisecond)->UseRealTime();
