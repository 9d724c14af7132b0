// The outside reference for the channel blur, on the same ramp data:
// OpenCV's box filter applied three times (the box as wide as the extended
// box's outer width) and its Gaussian blur, each on one thread and on all.
// Bytes are the source read plus the destination written, as for BM_blur.

#include "support/OpenCVReference.h"

#ifdef ORVIK_BENCH_OPENCV

#include "processing/simd/BoxPass.h"
#include "support/RampChannel.h"

#include <benchmark/benchmark.h>
#include <opencv2/imgproc.hpp>

using namespace Orvik;

namespace {

std::int64_t matBytes(const cv::Mat& m)
{
    return std::int64_t(m.total()) * std::int64_t(m.elemSize());
}

// Arguments: type code, radius (sigma), 1 for single-threaded.
void BM_cvBlur3(benchmark::State& state)
{
    const Bench::HugeMats pages;
    const Bench::OpenCVThreads threads(state.range(2) != 0);
    const cv::Mat src = Bench::matOf(Bench::rampChannel(int(state.range(0)), 3));
    const DataStorage::ExtendedBoxKernel k(float(state.range(1)), 3);
    const cv::Size box(2 * k.radius + 1, 2 * k.radius + 1);
    cv::Mat a, b;
    for (auto _ : state) {
        cv::blur(src, a, box, cv::Point(-1, -1), cv::BORDER_REPLICATE);
        cv::blur(a, b, box, cv::Point(-1, -1), cv::BORDER_REPLICATE);
        cv::blur(b, a, box, cv::Point(-1, -1), cv::BORDER_REPLICATE);
        benchmark::DoNotOptimize(a.data);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 2 * matBytes(src));
}

void gaussianLoop(benchmark::State& state)
{
    const Bench::HugeMats pages;
    const cv::Mat src = Bench::matOf(Bench::rampChannel(int(state.range(0)), 3));
    const double sigma = double(state.range(1));
    cv::Mat dst;
    for (auto _ : state) {
        cv::GaussianBlur(src, dst, cv::Size(0, 0), sigma, sigma, cv::BORDER_REPLICATE);
        benchmark::DoNotOptimize(dst.data);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 2 * matBytes(src));
}

void BM_cvGaussianBlur(benchmark::State& state)
{
    const Bench::OpenCVThreads threads(state.range(2) != 0);
    gaussianLoop(state);
}

// Arguments: type code, sigma, threads.
void BM_cvGaussianBlurThreads(benchmark::State& state)
{
    const int saved = cv::getNumThreads();
    cv::setNumThreads(int(state.range(2)));
    gaussianLoop(state);
    cv::setNumThreads(saved);
}

void referenceArgs(benchmark::internal::Benchmark* b)
{
    for (int type : {-1, -3})
        for (int single : {1, 0})
            for (int radius : {5, 25})
                b->Args({type, radius, single});
}

} // namespace

BENCHMARK(BM_cvBlur3)->Apply(referenceArgs)->ArgNames({"type", "radius", "single"})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_cvGaussianBlur)->Apply(referenceArgs)->ArgNames({"type", "radius", "single"})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_cvGaussianBlurThreads)
    ->ArgsProduct({{-1}, {2, 5}, {1, 2, 4, 8}})
    ->ArgNames({"type", "radius", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

#endif
