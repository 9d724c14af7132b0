// The start-up Lab copy of the masking tools on a 12 MP 8-bit RGB image:
// the whole preparation and the edge-preserving filter alone, each beside a
// memcpy of the bytes it reads plus writes.
#include "color/ColorXForm.h"
#include "mainwindow/DataUtils.h"
#include "mainwindow/Transcate.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "support/MemcpyBaseline.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

using namespace Orvik::DataStorage;

namespace {

// Measures the full preparation, the filter by itself and a plain copy on one synthetic image.
// benchImage builds that image once, and both image runs fetch it before their loops, so its cost
// is not timed. All rates rest on kRgbBytes, 36,000,000 bytes.
constexpr ChannelSet kBenchRgb((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue));
constexpr Orvik::ISize kTwelveMP{4000, 3000};
constexpr std::size_t kRgbBytes = std::size_t(4000) * 3000 * 3;

const PixelPlane& benchImage()
{
    static const PixelPlane plane = [] {
        // Registered before the plane is made, and only once, because the static initialiser runs
        // a single time.
        registerColorServices();
        PixelPlane p(kBenchRgb, kTypeUInt8, kTwelveMP);
        std::vector<std::uint8_t> px(kRgbBytes);
        for (std::size_t i = 0; i < px.size(); ++i)
            px[i] = std::uint8_t(((i / 3 % 4000) / 50 * 37 + (i / 12000) / 40 * 53 + (i % 3) * 29 + (i * 2654435761u >> 28)) & 0xFF);
        tSetData(p, p.rect(), px.data(), 0, PixelFormat(kBenchRgb, kTypeUInt8));
        return p;
    }();
    return plane;
}

void BM_MakeSrcLab12MP(benchmark::State& state)
{
    const PixelPlane& image = benchImage();
    DataUtils data(nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(data.makeSrcLab(image, nullptr));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(2 * kRgbBytes));
}

void BM_LabFilter12MP(benchmark::State& state)
{
    const PixelPlane& image = benchImage();
    for (auto _ : state) {
        // Constructed from the image in each pass, inside the timed loop, so this cost is part of
        // the filter's figure.
        PixelPlane out(image);
        Orvik::Transcate_PP<unsigned char, 75> filter(&image, &out, kBenchRgb, 3);
        benchmark::DoNotOptimize(filter.run(image.rect(), nullptr));
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(2 * kRgbBytes));
}

void BM_Memcpy12MPRgb(benchmark::State& state)
{
    Orvik::Bench::memcpyBaseline(state, kRgbBytes);
}

} // namespace

BENCHMARK(BM_MakeSrcLab12MP)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_LabFilter12MP)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Memcpy12MPRgb)->Unit(benchmark::kMillisecond);
