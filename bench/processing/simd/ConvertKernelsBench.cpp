// The six conversion kernels beside memcpy and OpenCV's convertTo (one
// thread), over 1M elements (in cache for the small types) and an 8192²
// plane; bytes are read plus written.

#include "processing/simd/ConvertKernels.h"

#include "support/MemcpyBaseline.h"
#include <benchmark/benchmark.h>

#if ORVIK_BENCH_OPENCV
#include <opencv2/core.hpp>
#endif

#include <cstring>
#include <vector>

using namespace Orvik::DataStorage::Simd;

namespace {

// Both sizes, 1,048,576 and 67,108,864, fit the int that BM_kernel narrows them to, and both are
// multiples of 4096, the row width of the OpenCV matrices.
constexpr long kCount = 1 << 20;
constexpr long kPlane = 8192L * 8192L;

void BM_memcpy(benchmark::State& state)
{
    Orvik::Bench::memcpyBaseline(state, std::size_t(state.range(0)));
}
// Arguments are bytes to copy, half of what a conversion reads plus writes: 8-bit to 16-bit moves
// 3 bytes an element, hence 3 * kPlane / 2, and 16-bit to float moves 6, hence 3 * kPlane.
BENCHMARK(BM_memcpy)
    ->Arg(kCount)
    ->Arg(2 * kCount)
    ->Arg(4 * kCount)
    ->Arg(3 * kPlane / 2)
    ->Arg(5 * kPlane / 2)
    ->Arg(3 * kPlane);

template <class D, class S> void BM_kernel(benchmark::State& state)
{
    const long n = state.range(0);
    std::vector<S> src(static_cast<std::size_t>(n), S(1));
    // Value-initialised, so the destination's pages are already written before timing starts.
    std::vector<D> dst(static_cast<std::size_t>(n));
    for (auto _ : state) {
        benchmark::DoNotOptimize(convertKernel(int(n), dst.data(), src.data()));
        benchmark::ClobberMemory();
    }
    // The product starts in 64 bits: a 16-bit to float plane counts 402,653,184 bytes an
    // iteration, past 32-bit signed range by the sixth.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * n * std::int64_t(sizeof(S) + sizeof(D)));
}
// Template arguments give the destination first, then the source.
BENCHMARK_TEMPLATE(BM_kernel, std::uint8_t, std::uint16_t)->Arg(kCount)->Arg(kPlane);
BENCHMARK_TEMPLATE(BM_kernel, std::uint16_t, std::uint8_t)->Arg(kCount)->Arg(kPlane);
BENCHMARK_TEMPLATE(BM_kernel, std::uint8_t, float)->Arg(kCount)->Arg(kPlane);
BENCHMARK_TEMPLATE(BM_kernel, std::uint16_t, float)->Arg(kCount)->Arg(kPlane);
BENCHMARK_TEMPLATE(BM_kernel, float, std::uint8_t)->Arg(kCount)->Arg(kPlane);
BENCHMARK_TEMPLATE(BM_kernel, float, std::uint16_t)->Arg(kCount)->Arg(kPlane);

#if ORVIK_BENCH_OPENCV
// convertTo with the scale between full values, one thread, same sizes.
template <int To, int From> void BM_opencvConvert(benchmark::State& state)
{
    cv::setNumThreads(1);
    // Exact division, 256 or 16384 rows, so the matrix holds just the elements counted below.
    const int rows = int(state.range(0) / 4096);
    cv::Mat src(rows, 4096, From, cv::Scalar(1)), dst(rows, 4096, To, cv::Scalar(0));
    const auto full = [](int depth) { return depth == CV_8U ? 255.0 : depth == CV_16U ? 65535.0 : 1.0; };
    // For example 65535 / 255 = 257 from 8-bit to 16-bit, and 1 / 255 from 8-bit to float.
    const double scale = full(To) / full(From);
    for (auto _ : state) {
        // The destination already has this size and type, so convertTo reuses its buffer and no
        // allocation is timed.
        src.convertTo(dst, To, scale);
        benchmark::DoNotOptimize(dst.data);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * state.range(0) *
                            std::int64_t(src.elemSize() + dst.elemSize()));
}
BENCHMARK_TEMPLATE(BM_opencvConvert, CV_8U, CV_16U)->Arg(kCount)->Arg(kPlane);
BENCHMARK_TEMPLATE(BM_opencvConvert, CV_16U, CV_8U)->Arg(kCount)->Arg(kPlane);
BENCHMARK_TEMPLATE(BM_opencvConvert, CV_8U, CV_32F)->Arg(kCount)->Arg(kPlane);
BENCHMARK_TEMPLATE(BM_opencvConvert, CV_16U, CV_32F)->Arg(kCount)->Arg(kPlane);
BENCHMARK_TEMPLATE(BM_opencvConvert, CV_32F, CV_8U)->Arg(kCount)->Arg(kPlane);
BENCHMARK_TEMPLATE(BM_opencvConvert, CV_32F, CV_16U)->Arg(kCount)->Arg(kPlane);
#endif

} // namespace
