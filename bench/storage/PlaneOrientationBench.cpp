// Turning a 24 MP RGBA8 plane to EXIF orientations 3, 6 and 8 on one
// thread, beside a memcpy of the same bytes and OpenCV's flip / rotate of
// the same pixels interleaved. Bytes count as moved (read plus written).

#include "storage/JobsPool.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <benchmark/benchmark.h>
#include "support/MemcpyBaseline.h"

#include "support/OpenCVReference.h"

#ifdef ORVIK_BENCH_OPENCV
#include <opencv2/core.hpp>
#endif

#include <random>
#include <vector>

using namespace Orvik::DataStorage;

namespace {

constexpr int kW = 6000, kH = 4000;

// One generator runs on through all the channels, so each gets different noise.
PixelPlane rgba()
{
    // The set has four bits on (2, 3, 4 and 13), which gives the 4 bytes per pixel that the byte
    // counts rely on.
    PixelPlane p(ChannelSet(0x201Cu), kTypeUInt8, {kW, kH});
    std::mt19937 noise{3};
    std::vector<std::uint8_t> v(std::size_t(kW) * kH);
    for (int id : p.getChannels()) {
        for (auto& b : v)
            b = std::uint8_t(noise());
        setData(*p.getWritableChannel(id), p.rect(), v.data(), 0);
    }
    return p;
}

void BM_OrientMemcpy(benchmark::State& state)
{
    Orvik::Bench::memcpyBaseline(state, std::size_t(kW) * kH * 4);
}

void BM_OrientOurs(benchmark::State& state)
{
    const PixelPlane source = rgba();
    const int saved = Orvik::hardwareThreads;
    // Set only after the source is built and put back after the loop, because the thread count is
    // global and later benchmarks read it.
    Orvik::hardwareThreads = 1;
    for (auto _ : state) {
        // The turn changes the plane in place, so each pass starts from a new copy; otherwise the
        // turns would add up. Making the copy is part of the measured time.
        PixelPlane p(source);
        p.applyOrientation(int(state.range(0)));
        benchmark::DoNotOptimize(p.width());
    }
    Orvik::hardwareThreads = saved;
    // 4 bytes read and 4 written per pixel: 24,000,000 pixels count as 192,000,000 bytes a pass.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kW) * kH * 8);
}

#ifdef ORVIK_BENCH_OPENCV
void BM_OrientOpenCV(benchmark::State& state)
{
    const Orvik::Bench::HugeMats pages;
    cv::setNumThreads(1);
    // cv::Mat takes rows first, so the height comes before the width.
    cv::Mat src(kH, kW, CV_8UC4);
    cv::randu(src, 0, 255);
    cv::Mat dst;
    for (auto _ : state) {
        switch (state.range(0)) {
        case 3: cv::rotate(src, dst, cv::ROTATE_180); break;
        case 6: cv::rotate(src, dst, cv::ROTATE_90_CLOCKWISE); break;
        // Orientation 8, the only other value registered.
        default: cv::rotate(src, dst, cv::ROTATE_90_COUNTERCLOCKWISE); break;
        }
        benchmark::DoNotOptimize(dst.data);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kW) * kH * 8);
}
BENCHMARK(BM_OrientOpenCV)->ArgName("orientation")->Arg(3)->Arg(6)->Arg(8)->Unit(benchmark::kMillisecond);
#endif

} // namespace

BENCHMARK(BM_OrientMemcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrientOurs)->ArgName("orientation")->Arg(3)->Arg(6)->Arg(8)->Unit(benchmark::kMillisecond);
