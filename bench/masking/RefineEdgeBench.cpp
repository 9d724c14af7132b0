// The edge-refinement passes on a 12 MP photograph with a long hair-like
// edge, EdgeRadius 20, reduction factor 3: the band, the RadiusMix stage
// (background estimate and mix), smoothing and the contrast curve, beside
// a memcpy of the bytes the mix reads and writes.
#include "masking/refine/ContrastCurve.h"
#include "masking/refine/EdgeBand.h"
#include "masking/refine/EdgeMix.h"
#include "masking/refine/SmoothMask.h"

#include "bench/support/MemcpyBaseline.h"
#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int kFactor = 3;
const ChannelSet kRefineLab((1u << kChL) | (1u << (kChL + 1)) | (1u << (kChL + 2)));

// The edge column of row y: a slow wave, with 2-pixel hairs every 9 rows reaching 30 px out.
int edgeAt(int y, int x0)
{
    return x0 + int(40.0 * std::sin(y / 50.0)) + ((y % 9) < 2 ? 30 : 0);
}

struct RefineScene {
    DataChannel mask{{kWidth, kHeight}, kTypeUInt8};
    PixelPlane full{kRefineLab, kTypeUInt16, {kWidth, kHeight}};
    PixelPlane reduced{kRefineLab, kTypeUInt16, {(kWidth + kFactor - 1) / kFactor, (kHeight + kFactor - 1) / kFactor}};
    DataChannel band{{kWidth, kHeight}, kTypeUInt16};
    DataChannel strokes{{kWidth, kHeight}, kTypeUInt16};

    RefineScene()
    {
        std::vector<std::uint8_t> m(kWidth);
        std::vector<std::uint16_t> a(kWidth);
        const std::uint16_t grey = 32768;
        for (int c = 0; c < 3; ++c)
            full.getWritableChannel(kChL + c)->fillRect(full.rect(), &grey);
        for (int y = 0; y < kHeight; ++y) {
            const int e = edgeAt(y, 2000);
            for (int x = 0; x < kWidth; ++x) {
                m[std::size_t(x)] = x < e ? 255 : 0;
                a[std::size_t(x)] = x < e ? 52000 : 32768;
            }
            setData(mask, {0, y, kWidth, y + 1}, m.data(), 0);
            setData(*full.getWritableChannel(kChL + 1), {0, y, kWidth, y + 1}, a.data(), 0);
        }
        for (int c = 0; c < 3; ++c)
            reduced.getWritableChannel(kChL + c)->reduceAverage(*full.getChannel(kChL + c), reduced.rect(),
                                                                full.rect());
        ns_RefineEdge::makeRadiusMap(mask, band, 20);
    }
};

const RefineScene& scene()
{
    static const RefineScene s;
    return s;
}

void BM_RefineEdgeBand12MP(benchmark::State& state)
{
    const RefineScene& s = scene();
    DataChannel band({kWidth, kHeight}, kTypeUInt16);
    for (auto _ : state)
        benchmark::DoNotOptimize(ns_RefineEdge::makeRadiusMap(s.mask, band, 20));
}
BENCHMARK(BM_RefineEdgeBand12MP)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RefineEdgeRadiusMix12MP(benchmark::State& state)
{
    const RefineScene& s = scene();
    DataChannel out({kWidth, kHeight}, kTypeUInt8);
    for (auto _ : state)
        benchmark::DoNotOptimize(ns_RefineEdge::makeRadiusMix<std::uint8_t>(s.full, kFactor, s.reduced, s.mask,
                                                                             s.band, s.strokes, out, 0, 50));
}
BENCHMARK(BM_RefineEdgeRadiusMix12MP)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RefineEdgeSmooth12MP(benchmark::State& state)
{
    const RefineScene& s = scene();
    DataChannel out({kWidth, kHeight}, kTypeUInt8);
    for (auto _ : state)
        benchmark::DoNotOptimize(ns_RefineEdge::smoothMask(s.mask, out, int(state.range(0)), s.mask.rect()));
}
BENCHMARK(BM_RefineEdgeSmooth12MP)->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

// The cached change: only the curve runs again, over a copy of the mask.
void BM_RefineEdgeContrast12MP(benchmark::State& state)
{
    const RefineScene& s = scene();
    for (auto _ : state) {
        DataChannel work(s.mask);
        benchmark::DoNotOptimize(ns_RefineEdge::applyContrast(work, 20, 50));
    }
}
BENCHMARK(BM_RefineEdgeContrast12MP)->Unit(benchmark::kMillisecond)->UseRealTime();

// The mix reads three Lab planes twice (image and estimate), mask, band
// and strokes, and writes the mask: 18 bytes a pixel.
void BM_RefineEdgeMemcpyBaseline(benchmark::State& state)
{
    Bench::memcpyBaseline(state, std::size_t(kWidth) * kHeight * 18 / 2);
}
BENCHMARK(BM_RefineEdgeMemcpyBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
