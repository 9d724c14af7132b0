#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace Orvik::Bench {

// The yardstick every figure is read against: a plain memcpy of `bytes`,
// counted as bytes read plus bytes written, like the transfers beside it.
inline void memcpyBaseline(benchmark::State& state, std::size_t bytes)
{
    std::vector<std::uint8_t> a(bytes, 1), b(bytes, 0);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), bytes);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(2 * bytes));
}

} // namespace Orvik::Bench
