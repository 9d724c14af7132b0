// The three-way interpolation over 8-bit channels, single-threaded, scalar
// (processor level forced to 0) and vector, beside a memcpy of the same
// bytes. Bytes are read plus written: five sources and the destination,
// three channels copied for the memcpy. Ramp sources: no alpha or weight
// is 0 or full, so every element takes the whole rule.
//
// Default size 8192 x 8192; ORVIK_BENCH_SIDE overrides it.

#include "processing/ApplyProcessing.h"
#include "processing/OperationFactories.h"
#include "processing/simd/CpuLevel.h"
#include "storage/DataChannel.h"

#include <benchmark/benchmark.h>
#include "support/MemcpyBaseline.h"
#include "support/RampChannel.h"

#include <cstdint>

using namespace Orvik;
using namespace Orvik::DataStorage;

namespace {

std::int64_t planeBytes()
{
    return std::int64_t(Orvik::Bench::benchSide()) * Orvik::Bench::benchSide();
}

void BM_interpolation5Memcpy(benchmark::State& state)
{
    Orvik::Bench::memcpyBaseline(state, std::size_t(planeBytes() * 3));
}

// range(0): processor level (0 scalar, 1 vector); range(1): opacity in percent.
void BM_interpolation5(benchmark::State& state)
{
    Simd::setCpuLevelOverride(int(state.range(0)));
    DataChannel c1 = Orvik::Bench::rampChannel(-1, 1), a1 = Orvik::Bench::rampChannel(-1, 3);
    DataChannel c2 = Orvik::Bench::rampChannel(-1, 5), a2 = Orvik::Bench::rampChannel(-1, 7);
    DataChannel w = Orvik::Bench::rampChannel(-1, 9);
    DataChannel dst({Orvik::Bench::benchSide(), Orvik::Bench::benchSide()}, -1);
    ProcessingPtr op = createProcessing_ipol5(-1, -1, -1, -1);
    op->setOpacity(float(state.range(1)) / 100.0f);
    DstArg d;
    d.channel = &dst;
    d.region = Region(dst.rect());
    const SrcArg s1{&c1, 0, 0}, s2{&a1, 0, 0}, s3{&c2, 0, 0}, s4{&a2, 0, 0}, s5{&w, 0, 0};
    // Once before timing, so the destination's tiles are its own.
    applyProcessing(*op, d, s1, s2, s3, s4, s5);
    for (auto _ : state) {
        applyProcessing(*op, d, s1, s2, s3, s4, s5);
        benchmark::ClobberMemory();
    }
    Simd::setCpuLevelOverride(-1);
    state.SetBytesProcessed(state.iterations() * 6 * planeBytes());
    state.SetLabel(state.range(0) ? "vector" : "scalar");
}

} // namespace

BENCHMARK(BM_interpolation5Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_interpolation5)->Args({0, 50})->Args({1, 50})->Args({0, 100})->Args({1, 100})
    ->Unit(benchmark::kMillisecond);
