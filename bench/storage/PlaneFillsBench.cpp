// The masked fill of a plane's colour channels, beside a memcpy of the same
// bytes (the mask read and three 8-bit channels written). The mask is 0 on
// every other column, so every tile takes the per-pixel walk; the second
// figure is a mask that is 0 everywhere, where tiles become shared uniform
// tiles.

#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/PlaneFills.h"

#include <benchmark/benchmark.h>
#include "support/MemcpyBaseline.h"

#include <cstdint>
#include <vector>

namespace {

constexpr int kFillSide = 4096;
constexpr std::int64_t kFillPixels = std::int64_t(kFillSide) * kFillSide;

Orvik::DataStorage::DataChannel stripedFillMask()
{
    using namespace Orvik::DataStorage;
    DataChannel mask(Orvik::ISize{kFillSide, kFillSide}, kTypeUInt8);
    std::vector<std::uint8_t> row(kFillSide);
    for (int x = 0; x < kFillSide; ++x)
        row[std::size_t(x)] = std::uint8_t(x & 1 ? 200 : 0);
    for (int y = 0; y < kFillSide; ++y)
        setData(mask, Orvik::IRect{0, y, kFillSide, y + 1}, row.data(), 0);
    return mask;
}

void BM_fill_memcpy(benchmark::State& state)
{
    Orvik::Bench::memcpyBaseline(state, std::size_t(kFillPixels * 2));
}
BENCHMARK(BM_fill_memcpy)->Unit(benchmark::kMillisecond);

void BM_fillPixelWhereMaskZero(benchmark::State& state)
{
    using namespace Orvik::DataStorage;
    const ChannelSet rgb((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue));
    PixelPlane plane(rgb, kTypeUInt8, Orvik::ISize{kFillSide, kFillSide});
    const DataChannel mask = state.range(0) ? stripedFillMask() : DataChannel(plane.size(), kTypeUInt8);
    const std::uint8_t white[3] = {255, 255, 255};
    for (auto _ : state) {
        fillPixelWhereMaskZero(plane, plane.rect(), mask, white);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kFillPixels * 4);
}
BENCHMARK(BM_fillPixelWhereMaskZero)->ArgName("striped")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
