// The tiled blur of a whole channel at several radii (the time should not
// grow with the radius), single-threaded and on the worker pool, and the
// two-way interpolation; each beside a memcpy of the channel's bytes in
// this binary (BlurReferenceBench.cpp holds the outside reference).
//
// Default size 8192 x 8192; ORVIK_BENCH_SIDE overrides it.

#include "processing/ApplyProcessing.h"
#include "processing/ChannelBlur.h"
#include "processing/OperationFactories.h"
#include "storage/DataChannel.h"
#include "storage/JobsPool.h"

#include <benchmark/benchmark.h>
#include "support/RampChannel.h"
#include "support/MemcpyBaseline.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;

namespace {

int elementSize(int type)
{
    return type == -1 ? 1 : type == -2 ? 2 : 4;
}

std::int64_t channelBytes(int type)
{
    return std::int64_t(Orvik::Bench::benchSide()) * Orvik::Bench::benchSide() * elementSize(type);
}

// Copies the channel's bytes once (read plus write): the least a
// whole-channel pass costs. Every figure below counts bytes read plus written.
void BM_memcpyChannel(benchmark::State& state)
{
    Orvik::Bench::memcpyBaseline(state, std::size_t(channelBytes(int(state.range(0)))));
}

// The pool held to a number of chunks (0: every hardware thread) while alive.
class ThreadLimit {
public:
    explicit ThreadLimit(int n) : saved_(hardwareThreads)
    {
        if (n > 0)
            hardwareThreads = std::min(n, saved_);
    }
    ~ThreadLimit() { hardwareThreads = saved_; }

private:
    int saved_;
};

void blurLoop(benchmark::State& state, int type, float radius)
{
    const DataChannel src = Orvik::Bench::rampChannel(type, 3);
    DataChannel dst({Orvik::Bench::benchSide(), Orvik::Bench::benchSide()}, type);
    auto blur = [&] {
        if (type == -1)
            blurChannel<std::uint8_t>(src, dst, radius, dst.rect());
        else
            blurChannel<float>(src, dst, radius, dst.rect());
    };
    // Once before timing, so the destination's tiles are its own.
    blur();
    for (auto _ : state) {
        blur();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 2 * channelBytes(type));
}

// Arguments: type code, radius, 1 for single-threaded (the bulk copies
// inline, no pool chunks).
void BM_blur(benchmark::State& state)
{
    const ThreadLimit limit(state.range(2) != 0 ? 1 : 0);
    blurLoop(state, int(state.range(0)), float(state.range(1)));
}

// Small radii (2 and 5) on a set number of threads. Arguments: type code, radius,
// threads.
void BM_blurThreads(benchmark::State& state)
{
    const ThreadLimit limit(int(state.range(2)));
    blurLoop(state, int(state.range(0)), float(state.range(1)));
}

void BM_interpolation(benchmark::State& state)
{
    DataChannel a = Orvik::Bench::rampChannel(-1, 1), b = Orvik::Bench::rampChannel(-1, 5), w = Orvik::Bench::rampChannel(-1, 9);
    DataChannel dst({Orvik::Bench::benchSide(), Orvik::Bench::benchSide()}, -1);
    ProcessingPtr op = createProcessing_ipol3(-1, -1, -1, -1);
    op->setOpacity(state.range(0) ? 1.0f : 0.6f);
    DstArg d;
    d.channel = &dst;
    d.region = Region(dst.rect());
    applyProcessing(*op, d, {&a, 0, 0}, {&b, 0, 0}, {&w, 0, 0});
    for (auto _ : state) {
        applyProcessing(*op, d, {&a, 0, 0}, {&b, 0, 0}, {&w, 0, 0});
        benchmark::ClobberMemory();
    }
    // Three sources read, one destination written.
    state.SetBytesProcessed(state.iterations() * 4 * channelBytes(-1));
}

void blurArgs(benchmark::internal::Benchmark* b)
{
    for (int type : {-1, -3})
        for (int single : {1, 0})
            for (int radius : {1, 5, 25, 100})
                b->Args({type, radius, single});
}

} // namespace

BENCHMARK(BM_memcpyChannel)->Arg(-1)->Arg(-3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_blur)->Apply(blurArgs)->ArgNames({"type", "radius", "single"})->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_blurThreads)
    ->ArgsProduct({{-1}, {2, 5}, {1, 2, 4, 8}})
    ->ArgNames({"type", "radius", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_interpolation)->ArgName("fullOpacity")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
