// The six conversion kernels beside memcpy; bytes are read plus written.

#include "processing/simd/ConvertKernels.h"

#include <benchmark/benchmark.h>
#include "support/MemcpyBaseline.h"

#include <cstring>
#include <vector>

using namespace Orvik::DataStorage::Simd;

namespace {

constexpr int kCount = 1 << 20; // 1M elements: in cache for the small types

void BM_memcpy(benchmark::State& state)
{
    Orvik::Bench::memcpyBaseline(state, std::size_t(state.range(0)));
}
BENCHMARK(BM_memcpy)->Arg(kCount)->Arg(2 * kCount)->Arg(4 * kCount);

template <class D, class S> void BM_kernel(benchmark::State& state)
{
    std::vector<S> src(kCount, S(1));
    std::vector<D> dst(kCount);
    for (auto _ : state) {
        benchmark::DoNotOptimize(convertKernel(kCount, dst.data(), src.data()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kCount * std::int64_t(sizeof(S) + sizeof(D)));
}
BENCHMARK_TEMPLATE(BM_kernel, std::uint8_t, std::uint16_t);
BENCHMARK_TEMPLATE(BM_kernel, std::uint16_t, std::uint8_t);
BENCHMARK_TEMPLATE(BM_kernel, std::uint8_t, float);
BENCHMARK_TEMPLATE(BM_kernel, std::uint16_t, float);
BENCHMARK_TEMPLATE(BM_kernel, float, std::uint8_t);
BENCHMARK_TEMPLATE(BM_kernel, float, std::uint16_t);

} // namespace
