// The separable blend operations' block functions alone, on one 8-bit tile
// passed as one run of 4096 elements (as the driver passes a whole tile):
// Multiply, Linear Burn, Difference, Divide, Exclusion and Subtract on the
// gated path and at processor level 0, and the component modes' compositing
// stage (process6 through a float blend-value plane). The tile stays in
// cache, so the figures are the arithmetic's; the memcpy beside them moves
// the same bytes (four sources read, one result written; the component
// stage also reads its float plane). Items are elements; one thread.

#include "processing/CombinerOperations.h"
#include "processing/OperationFactories.h"
#include "processing/simd/CpuLevel.h"

#include <benchmark/benchmark.h>
#include "support/MemcpyBaseline.h"

#include <cstdint>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;

namespace {

constexpr int kRun = 4096;

using Entry = ProcessingPtr (*)(int, int, int, int, int);
constexpr Entry kEntries[] = {&createProcessing_multiply,   &createProcessing_linear_burn, &createProcessing_difference,
                              &createProcessing_divide,     &createProcessing_exclusion,   &createProcessing_subtract};

struct Tile {
    std::vector<std::uint8_t> b = plane(1), ab = alpha(true), s = plane(2), la = alpha(false), r = plane(3);
    std::vector<float> v = values();

    static std::vector<std::uint8_t> plane(unsigned salt)
    {
        std::vector<std::uint8_t> p(kRun);
        for (int i = 0; i < kRun; ++i)
            p[std::size_t(i)] = std::uint8_t((i * (7 + salt) + (i >> 6) * 13 * salt) & 255);
        return p;
    }
    static std::vector<std::uint8_t> alpha(bool opaque)
    {
        std::vector<std::uint8_t> p(kRun, 255);
        if (!opaque)
            for (int i = 0; i < kRun; ++i)
                p[std::size_t(i)] = std::uint8_t(((i & 63) / 5 + (i >> 6) / 7 + ((i & 63) ^ (i >> 6))) & 255);
        return p;
    }
    static std::vector<float> values()
    {
        std::vector<float> p(kRun);
        for (int i = 0; i < kRun; ++i)
            p[std::size_t(i)] = float((i * 37) & 255) * (1.0f / 255.0f);
        return p;
    }
};

struct Level {
    explicit Level(int level) { Simd::setCpuLevelOverride(level); }
    ~Level() { Simd::setCpuLevelOverride(-1); }
};

// Args: family (index into kEntries), processor level (-1 as detected, 0
// scalar), opacity in hundredths.
void BM_SeparableBlock(benchmark::State& state)
{
    Level level(int(state.range(1)));
    Tile t;
    ProcessingPtr op = kEntries[state.range(0)](-1, -1, -1, -1, -1);
    op->setOpacity(float(state.range(2)) / 100.0f);
    const ISize size{kRun, 1};
    for (auto _ : state) {
        op->process5(t.r.data(), t.b.data(), t.ab.data(), t.s.data(), t.la.data(), size, 0);
        benchmark::DoNotOptimize(t.r.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kRun);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kRun * 5);
}

void BM_ComponentBlock(benchmark::State& state)
{
    Tile t;
    ProcessingPtr op = createProcessing_HSL(-1, -1, -1, -1, -1, -3);
    op->setOpacity(float(state.range(0)) / 100.0f);
    const ISize size{kRun, 1};
    for (auto _ : state) {
        op->process6(t.r.data(), t.b.data(), t.ab.data(), t.s.data(), t.la.data(), t.v.data(), size, 0);
        benchmark::DoNotOptimize(t.r.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kRun);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kRun * 9);
}

void BM_SeparableBlockMemcpy(benchmark::State& state)
{
    Orvik::Bench::memcpyBaseline(state, std::size_t(kRun) * 5 / 2);
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kRun);
}

void blockArgs(benchmark::internal::Benchmark* b)
{
    for (int family = 0; family < 6; ++family)
        for (int level : {-1, 0})
            for (int opacity : {100, 50})
                b->Args({family, level, opacity});
}

} // namespace

BENCHMARK(BM_SeparableBlock)->Apply(blockArgs);
BENCHMARK(BM_ComponentBlock)->Arg(100)->Arg(80);
BENCHMARK(BM_SeparableBlockMemcpy);
