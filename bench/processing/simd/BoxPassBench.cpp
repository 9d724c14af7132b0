// One band of the blur's box pass (64 positions of 64 lanes, cache-resident
// ring), SSE2 beside AVX2, plain and transposed, beside a memcpy of the
// band's bytes. Bytes are the band read once plus written once.

#include "processing/simd/BoxPass.h"
#include "processing/simd/CpuLevel.h"

#include "support/MemcpyBaseline.h"
#include <benchmark/benchmark.h>

#include <vector>

using namespace Orvik::DataStorage;

namespace {

constexpr std::size_t kBandFloats = 64 * 64;

void BM_boxPassMemcpy(benchmark::State& state)
{
    Orvik::Bench::memcpyBaseline(state, kBandFloats * sizeof(float));
}

// Arguments: 1 transposed, 1 AVX2 (where the processor has it).
void BM_boxPass(benchmark::State& state)
{
    const bool transposed = state.range(0) != 0, avx2 = state.range(1) != 0;
    if (avx2 && !Simd::avx2Available()) {
        state.SkipWithError("no AVX2");
        return;
    }
    Simd::setAvx2Override(avx2 ? -1 : 0);
    const ExtendedBoxKernel k(2.0f, 3);
    std::vector<float> in(3 * kBandFloats), out(kBandFloats), sums(64, 1.0f);
    for (std::size_t i = 0; i < in.size(); ++i)
        in[i] = float(i % 251);
    for (auto _ : state) {
        extendedBoxPassRingSSE(in.data(), 3, out.data(), sums.data(), k, 1, 192, 64, 64, transposed);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    Simd::setAvx2Override(-1);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(2 * kBandFloats * sizeof(float)));
}

} // namespace

BENCHMARK(BM_boxPassMemcpy);
BENCHMARK(BM_boxPass)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"transposed", "avx2"});
