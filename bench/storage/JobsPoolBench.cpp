#include "storage/ParallelFor.h"

#include <benchmark/benchmark.h>
#include "support/MemcpyBaseline.h"

#include <cstring>
#include <vector>

// The pool's cost is seen against memcpy of the same bytes: a 64 KiB copy
// (one tile-sized job, where the loop's overhead shows) and a 64 MiB copy
// (where the pool should scale with its threads). Bytes are read plus written.

namespace {

constexpr std::int64_t kSmall = 64 << 10;
constexpr std::int64_t kLarge = 64 << 20;

struct Buffers {
    explicit Buffers(std::size_t bytes) : src(bytes, 0x5a), dst(bytes, 0) {}
    std::vector<unsigned char> src;
    std::vector<unsigned char> dst;
};

void BM_Memcpy(benchmark::State& state)
{
    Orvik::Bench::memcpyBaseline(state, std::size_t(state.range(0)));
}

// Copies in 64 blocks; range(1) is the loop's thread limit (0: all).
void BM_ParallelForMemcpy(benchmark::State& state)
{
    const auto bytes = std::size_t(state.range(0));
    const auto limit = std::uint32_t(state.range(1));
    const std::size_t block = bytes / 64;
    Buffers b(bytes);
    for (auto _ : state) {
        Orvik::parallel_for(0, 64, [&](std::uint32_t from, std::uint32_t to) {
            std::memcpy(b.dst.data() + from * block, b.src.data() + from * block,
                        (to - from) * block);
        }, 1, limit);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(2 * bytes));
    state.counters["threads"] = double(limit == 0 ? Orvik::hardwareThreads : int(limit));
}

} // namespace

BENCHMARK(BM_Memcpy)->Arg(kSmall)->Arg(kLarge)->UseRealTime();
BENCHMARK(BM_ParallelForMemcpy)
    ->ArgsProduct({{kSmall, kLarge}, {1, 2, 4, 0}})
    ->UseRealTime();
