// Multiply and alpha union (8-bit at full, partial and near-zero opacity,
// also with AVX2 held off) over one channel, single-threaded, beside a memcpy of the same bytes, and
// the cost of a uniform tile that the constant check resolves. Bytes are read plus written: two sources and
// the destination for an operation, 1.5 channels copied for the memcpy.
//
// Default size 8192 x 8192; ORVIK_BENCH_SIDE overrides it.

#include "processing/ApplyProcessing.h"
#include "processing/OperationFactories.h"
#include "processing/simd/CpuLevel.h"
#include "storage/DataChannel.h"

#include <benchmark/benchmark.h>
#include "support/MemcpyBaseline.h"
#include "support/RampChannel.h"

#include <cstdlib>
#include <cstring>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;

namespace {

std::int64_t channelBytes(int type)
{
    return std::int64_t(Orvik::Bench::benchSide()) * Orvik::Bench::benchSide() * (type == -1 ? 1 : 4);
}

void BM_memcpy(benchmark::State& state)
{
    Orvik::Bench::memcpyBaseline(state, std::size_t(channelBytes(int(state.range(0))) * 3 / 2));
}

void runOperation(benchmark::State& state, ProcessingPtr (*entry)(int, int, int), float opacity)
{
    const int type = int(state.range(0));
    DataChannel s1 = Orvik::Bench::rampChannel(type, 1), s2 = Orvik::Bench::rampChannel(type, 5);
    DataChannel dst({Orvik::Bench::benchSide(), Orvik::Bench::benchSide()}, type);
    ProcessingPtr op = entry(type, type, type);
    op->setOpacity(opacity);
    DstArg d;
    d.channel = &dst;
    d.region = Region(dst.rect());
    // Once before timing, so the destination's tiles are its own.
    applyProcessing(*op, d, {&s1, 0, 0}, {&s2, 0, 0});
    for (auto _ : state) {
        applyProcessing(*op, d, {&s1, 0, 0}, {&s2, 0, 0});
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 3 * channelBytes(type));
}

void BM_mul(benchmark::State& state)
{
    runOperation(state, &createProcessing_mul, 0.0f);
}

// range(1): the opacity in thousandths.
void BM_alphaUnion(benchmark::State& state)
{
    runOperation(state, &createProcessing_alpha_blend, float(state.range(1)) / 1000.0f);
}

// The same with the vector kernels held to their SSE2 forms.
void BM_alphaUnionSse2(benchmark::State& state)
{
    Simd::setAvx2Override(0);
    BM_alphaUnion(state);
    Simd::setAvx2Override(-1);
}

// Both sources uniform: one computed element and a shared tile per tile.
void BM_uniformTile(benchmark::State& state)
{
    const int n = 1024;
    DataChannel s1({n, n}, -1), s2({n, n}, -1), dst({n, n}, -1);
    const std::uint8_t a = 100, b = 200;
    s1.fillRect(s1.rect(), &a);
    s2.fillRect(s2.rect(), &b);
    ProcessingPtr op = state.range(0) ? createProcessing_alpha_blend(-1, -1, -1) : createProcessing_mul(-1, -1, -1);
    op->setOpacity(0.6f);
    DstArg d;
    d.channel = &dst;
    d.region = Region(dst.rect());
    for (auto _ : state)
        applyProcessing(*op, d, {&s1, 0, 0}, {&s2, 0, 0});
    state.SetItemsProcessed(state.iterations() * dst.tileCount());
    state.SetLabel("items = tiles");
}

} // namespace

BENCHMARK(BM_memcpy)->Arg(-1)->Arg(-3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_mul)->Arg(-1)->Arg(-3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_alphaUnion)
    ->ArgsProduct({{-1}, {1000, 600, 1}})
    ->Args({-3, 600})
    ->ArgNames({"type", "opacity_permille"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_alphaUnionSse2)
    ->ArgsProduct({{-1}, {1000, 600, 1}})
    ->ArgNames({"type", "opacity_permille"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_uniformTile)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
