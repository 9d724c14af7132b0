// Building every level of a data pyramid, and rendering a plane into a
// QImage, each beside a memcpy of the same bytes in this binary. Bytes
// count the level-0 plane once (for memcpy too).

#include "storage/DataPyramid.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/PlaneImage.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

using namespace Orvik::DataStorage;

namespace {

const ChannelSet kRGBA((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue) | (1u << kChAlpha));

// A plane with no uniform tiles, so every tile is really computed.
PixelPlane texturedPlane(int size)
{
    PixelPlane plane(kRGBA, kTypeUInt8, {size, size});
    std::vector<std::uint8_t> all(std::size_t(size) * std::size_t(size) * 4);
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = std::uint8_t((i * 2654435761u) >> 24);
    tSetData(plane, plane.rect(), all.data(), 0, PixelFormat::argb32());
    return plane;
}

void BM_PyramidMemcpy(benchmark::State& state)
{
    const std::size_t bytes = std::size_t(state.range(0)) * std::size_t(state.range(0)) * 4;
    std::vector<std::uint8_t> a(bytes, 1), b(bytes, 0);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
}
BENCHMARK(BM_PyramidMemcpy)->Arg(8192)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

// Level 0 shares the plane; reading the coarsest level halves every level
// below it, tile by tile, for all four channels.
void BM_PyramidBuildAllLevels(benchmark::State& state)
{
    const int size = int(state.range(0));
    const PixelPlane plane = texturedPlane(size);
    for (auto _ : state) {
        DataPyramid pyramid(plane);
        const DataPyramid::Level& last = pyramid.level(pyramid.levelCount() - 1);
        for (int id : kRGBA)
            benchmark::DoNotOptimize(last.channelForRead(last.rect(), id));
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(size) * size * 4);
}
BENCHMARK(BM_PyramidBuildAllLevels)->Arg(8192)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImageFromPlane(benchmark::State& state)
{
    const int size = int(state.range(0));
    const PixelPlane plane = texturedPlane(size);
    QImage image;
    for (auto _ : state) {
        imageFromPlane(image, {}, plane, false);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(size) * size * 4);
}
BENCHMARK(BM_ImageFromPlane)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
