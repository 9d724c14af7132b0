// Building every level of a data pyramid, and rendering a plane into a
// QImage, each beside a memcpy of the same bytes in this binary. Bytes are
// read plus written: for the pyramid, every level read once and every
// level but the first written once. The outside reference is OpenCV's
// chain of area resizes and of pyrDown over the same interleaved pixels.

#include "storage/DataPyramid.h"
#include "storage/JobsPool.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/PlaneImage.h"

#include <benchmark/benchmark.h>
#include "support/MemcpyBaseline.h"
#include "support/OpenCVReference.h"

#ifdef ORVIK_BENCH_OPENCV
#include <opencv2/imgproc.hpp>
#endif

#include <cstring>
#include <vector>

using namespace Orvik::DataStorage;

namespace {

const ChannelSet kRGBA((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue) | (1u << kChAlpha));

std::vector<std::uint8_t> texturedPixels(int size)
{
    std::vector<std::uint8_t> all(std::size_t(size) * std::size_t(size) * 4);
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = std::uint8_t((i * 2654435761u) >> 24);
    return all;
}

// A plane with no uniform tiles, so every tile is really computed.
PixelPlane texturedPlane(int size)
{
    PixelPlane plane(kRGBA, kTypeUInt8, {size, size});
    const std::vector<std::uint8_t> all = texturedPixels(size);
    tSetData(plane, plane.rect(), all.data(), 0, PixelFormat::argb32());
    return plane;
}

// The pyramid's bytes: levels 0 .. n - 2 read, 1 .. n - 1 written, 4 per pixel.
std::int64_t pyramidBytes(int size)
{
    std::int64_t bytes = 0;
    for (int s = size; s > 64; s = (s + 1) / 2) {
        const std::int64_t next = (s + 1) / 2;
        bytes += 4 * (std::int64_t(s) * s + next * next);
    }
    return bytes;
}

void BM_PyramidMemcpy(benchmark::State& state)
{
    Orvik::Bench::memcpyBaseline(state, std::size_t(pyramidBytes(int(state.range(0))) / 2));
}
BENCHMARK(BM_PyramidMemcpy)->Arg(8192)->Unit(benchmark::kMillisecond)->UseRealTime();

// Level 0 shares the plane; reading the coarsest level halves every level
// below it, tile by tile, for all four channels. Argument "threads": 1 keeps
// every loop on the calling thread, n splits them for n threads, 0 lets the
// pool take its share.
void BM_PyramidBuildAllLevels(benchmark::State& state)
{
    const int size = int(state.range(0));
    const int saved = Orvik::hardwareThreads;
    if (state.range(1) > 0)
        Orvik::hardwareThreads = int(state.range(1));
    const PixelPlane plane = texturedPlane(size);
    for (auto _ : state) {
        DataPyramid pyramid(plane);
        const DataPyramid::Level& last = pyramid.level(pyramid.levelCount() - 1);
        for (int id : kRGBA)
            benchmark::DoNotOptimize(last.channelForRead(last.rect(), id));
    }
    Orvik::hardwareThreads = saved;
    state.SetBytesProcessed(std::int64_t(state.iterations()) * pyramidBytes(size));
}
BENCHMARK(BM_PyramidBuildAllLevels)
    ->ArgsProduct({{8192}, {1, 2, 4, 8, 0}})
    ->ArgNames({"size", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

#ifdef ORVIK_BENCH_OPENCV
// Arguments: size, threads (1: OpenCV on one thread), 1 for pyrDown instead of area resizes.
void BM_cvPyramid(benchmark::State& state)
{
    const Orvik::Bench::HugeMats pages;
    const int size = int(state.range(0));
    const Orvik::Bench::OpenCVThreads cvThreads(state.range(1) == 1);
    const bool pyrDown = state.range(2) != 0;
    const std::vector<std::uint8_t> pixels = texturedPixels(size);
    cv::Mat level0(size, size, CV_8UC4);
    std::memcpy(level0.data, pixels.data(), pixels.size());
    std::vector<cv::Mat> levels;
    levels.reserve(32); // each level reads the one before: no reallocation
    for (auto _ : state) {
        levels.clear();
        const cv::Mat* from = &level0;
        for (int s = size; s > 64; s = (s + 1) / 2) {
            levels.emplace_back();
            if (pyrDown)
                cv::pyrDown(*from, levels.back(), cv::Size((s + 1) / 2, (s + 1) / 2));
            else
                cv::resize(*from, levels.back(), cv::Size((s + 1) / 2, (s + 1) / 2), 0, 0, cv::INTER_AREA);
            from = &levels.back();
        }
        benchmark::DoNotOptimize(levels.back().data);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * pyramidBytes(size));
}
BENCHMARK(BM_cvPyramid)
    ->ArgsProduct({{8192}, {1, 0}, {0, 1}})
    ->ArgNames({"size", "threads", "pyrDown"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
#endif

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
