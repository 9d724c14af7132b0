// One quick-selection stroke step on a 12 MP image of textured regions
// (noise within the tolerance, sharp borders), pen size 50, lambda 25: a
// segment's growth plus Apply, which labels the whole region map. Over one
// large region, and over small blocks of alternating colours. Beside a
// memcpy of the image's Lab bytes plus the two 8-bit maps, read and written.
#include "tools/quickselect/SmartToolCore.h"

#include "bench/support/MemcpyBaseline.h"
#include "color/PlaneColorFill.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// block 0: one region; otherwise blocks of that size alternate two colours.
PixelPlane texturedLab(int block)
{
    PixelPlane p(ChannelSet((1u << 9) | (1u << 10) | (1u << 11)), kTypeUInt8, {kWidth, kHeight});
    std::mt19937 rng(3);
    std::vector<std::uint8_t> row(kWidth);
    const int a[3] = {120, 90, 150};
    const int b[3] = {140, 170, 110};
    for (int k = 0; k < 3; ++k)
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const bool odd = block > 0 && ((x / block + y / block) & 1);
                row[std::size_t(x)] = std::uint8_t((odd ? b[k] : a[k]) + int(rng() % 7) - 3);
            }
            setData(*p.getWritableChannel(9 + k), {0, y, kWidth, y + 1}, row.data(), kWidth);
        }
    return p;
}

void strokeStep(benchmark::State& state, const PixelPlane& lab)
{
    for (auto _ : state) {
        state.PauseTiming();
        SmartToolCore core;
        core.m_regionMap = DataChannel({kWidth, kHeight}, kTypeUInt8);
        core.m_selectionCopy = DataChannel({kWidth, kHeight}, kTypeUInt8);
        core.m_labPlane = &lab;
        core.m_lambda = 25;
        state.ResumeTiming();
        core.penStroke(0, 2000.f, 1500.f, 2040.f, 1520.f, 25.f);
        core.Apply(0);
        benchmark::DoNotOptimize(core.m_dirtyRegion.isEmpty());
    }
}

void BM_QuickSelectStepLargeRegion(benchmark::State& state)
{
    static const PixelPlane lab = texturedLab(0);
    strokeStep(state, lab);
}

void BM_QuickSelectStepSmallRegions(benchmark::State& state)
{
    static const PixelPlane lab = texturedLab(40);
    strokeStep(state, lab);
}

// What a stroke start costs the GUI thread on top of the copies: the Lab
// copy whitened where a mask (a large disc kept, the rest dropped) is 0, and
// the region map of an Add stroke built from the selection.
void BM_QuickSelectStrokeStart(benchmark::State& state)
{
    static const PixelPlane lab = texturedLab(0);
    DataChannel mask({kWidth, kHeight}, kTypeUInt8);
    {
        std::vector<std::uint8_t> row(kWidth);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const long dx = x - kWidth / 2, dy = y - kHeight / 2;
                row[std::size_t(x)] = dx * dx + dy * dy < 1200L * 1200L ? 255 : 0;
            }
            setData(mask, {0, y, kWidth, y + 1}, row.data(), kWidth);
        }
    }
    const DataChannel selection = mask;
    DataChannel map({kWidth, kHeight}, kTypeUInt8);
    for (auto _ : state) {
        PixelPlane copy = lab;
        fillWhiteWhereMaskZero(copy, copy.rect(), mask);
        SmartToolCore::MakeBinaryMap_PP(selection, map, 255, map.rect());
        benchmark::DoNotOptimize(copy.getChannel(9));
    }
}

void BM_QuickSelectMemcpyBaseline(benchmark::State& state)
{
    Bench::memcpyBaseline(state, std::size_t(kWidth) * kHeight * 5);
}

} // namespace

BENCHMARK(BM_QuickSelectStepLargeRegion)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QuickSelectStepSmallRegions)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QuickSelectStrokeStart)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QuickSelectMemcpyBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
