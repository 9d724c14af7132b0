// Plane <-> interleaved transfers, channel resampling and halving, each
// beside a memcpy of the same bytes in this binary. Bytes count as moved
// (read plus written), for memcpy too. Argument "threads": 1 runs every
// loop on the calling thread, n splits it for n threads, 0 lets the worker
// pool take its share.
//
// Resampling and halving run on the caller's thread by design; their pool
// figures split the destination into 64-row bands run by parallel_for,
// which is how a caller spreads them (bands of an enlargement clamp at
// their own top edge, which does not change the cost); halving's bands are
// taken one at a time by the threads (parallel_for_pieces), as the pyramid
// takes its tasks.

#include "storage/DataChannel.h"
#include "storage/ParallelFor.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <benchmark/benchmark.h>
#include "support/MemcpyBaseline.h"
#include "support/OpenCVReference.h"
#include "support/RampChannel.h"

#ifdef ORVIK_BENCH_OPENCV
#include <opencv2/imgproc.hpp>
#endif

#include <cstring>
#include <vector>

using namespace Orvik::DataStorage;
using Orvik::IRect;

namespace {

constexpr int kImage = 8192;
const ChannelSet kRGBA((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue) | (1u << kChAlpha));

// Splits the loops for that many threads for the scope (1: the calling
// thread only); 0 leaves the machine's count.
class ThreadScope {
public:
    explicit ThreadScope(std::int64_t threads) : saved_(Orvik::hardwareThreads)
    {
        if (threads > 0)
            Orvik::hardwareThreads = int(threads);
    }
    ~ThreadScope() { Orvik::hardwareThreads = saved_; }

private:
    int saved_;
};

void BM_memcpy(benchmark::State& state)
{
    Orvik::Bench::memcpyBaseline(state, std::size_t(state.range(0)));
}
// Sizes of the figures below: RGBA 8192^2 at 1, 2, 4 bytes; 4096^2 and 1024^2 bytes.
BENCHMARK(BM_memcpy)
    ->Arg(std::int64_t(kImage) * kImage * 4)
    ->Arg(std::int64_t(kImage) * kImage * 8)
    ->Arg(std::int64_t(kImage) * kImage * 16)
    ->Arg(4096 * 4096)
    ->Arg(1024 * 1024)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_memcpyPool(benchmark::State& state)
{
    const std::size_t bytes = std::size_t(kImage) * kImage * 4;
    std::vector<std::uint8_t> a(bytes, 1), b(bytes, 0);
    const std::uint32_t chunks = 256;
    for (auto _ : state) {
        Orvik::parallel_for(0, chunks, [&](std::uint32_t from, std::uint32_t to) {
            const std::size_t step = bytes / chunks;
            std::memcpy(b.data() + from * step, a.data() + from * step, (to - from) * step);
        });
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(2 * bytes));
}
BENCHMARK(BM_memcpyPool)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_planeTransfer(benchmark::State& state)
{
    const int type = int(state.range(0));
    const bool get = state.range(1) != 0;
    ThreadScope scope(state.range(2));
    PixelPlane plane(kRGBA, type, {kImage, kImage});
    const PixelFormat format(kRGBA, type);
    const std::size_t bytes = std::size_t(kImage) * kImage * std::size_t(format.pixelSize());
    // Varied samples: uniform tiles would fold into one shared tile and the
    // reads would come from the cache.
    std::vector<std::uint8_t> buf(bytes);
    for (std::size_t i = 0; i < bytes; ++i)
        buf[i] = std::uint8_t(i * 7 + (i >> 12));
    tSetData(plane, plane.rect(), buf.data(), 0, format); // make every tile private
    for (auto _ : state) {
        if (get)
            tGetData(plane, plane.rect(), buf.data(), 0, format);
        else
            tSetData(plane, plane.rect(), buf.data(), 0, format);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(2 * bytes));
}
// One run per figure: the setup alone fills two buffers of the image's size.
// 8-bit transfers take some 20 ms each, so they are timed over more
// iterations: a few would follow the other cores' memory traffic.
void transferArgs(benchmark::internal::Benchmark* b)
{
    for (int type : {kTypeUInt16, kTypeFloat})
        for (int get : {1, 0})
            for (int threads : {1, 0})
                b->Args({type, get, threads});
}
// The 8-bit figures, and how they scale with the threads given.
void transfer8Args(benchmark::internal::Benchmark* b)
{
    for (int get : {1, 0})
        for (int threads : {1, 0, 2, 4, 8})
            b->Args({kTypeUInt8, get, threads});
}
BENCHMARK(BM_planeTransfer)
    ->Apply(transfer8Args)
    ->ArgNames({"type", "get", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(24);
BENCHMARK(BM_planeTransfer)
    ->Apply(transferArgs)
    ->ArgNames({"type", "get", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// Writes into a fresh plane, as a file load does: every tile is made on the
// way (records, memory, the first touch of its pages).
void BM_planeTransferFresh(benchmark::State& state)
{
    ThreadScope scope(state.range(0));
    const PixelFormat format(kRGBA, kTypeUInt8);
    const std::size_t bytes = std::size_t(kImage) * kImage * std::size_t(format.pixelSize());
    std::vector<std::uint8_t> buf(bytes);
    for (std::size_t i = 0; i < bytes; ++i)
        buf[i] = std::uint8_t(i * 7 + (i >> 12));
    for (auto _ : state) {
        PixelPlane plane(kRGBA, kTypeUInt8, {kImage, kImage});
        tSetData(plane, plane.rect(), buf.data(), 0, format);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(2 * bytes));
}
BENCHMARK(BM_planeTransferFresh)
    ->ArgsProduct({{1, 0, 2, 4, 8}})
    ->ArgNames({"threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(8);

void pattern(DataChannel& ch)
{
    std::vector<std::uint8_t> row(std::size_t(ch.width()));
    for (int y = 0; y < ch.height(); ++y) {
        for (int x = 0; x < ch.width(); ++x)
            row[std::size_t(x)] = std::uint8_t(x * 7 + y * 3);
        setData(ch, {0, y, ch.width(), y + 1}, row.data(), 0);
    }
}

enum Filter { Nearest, Bilinear, Bicubic, Average };

bool runFilter(int filter, DataChannel& dst, const DataChannel& src, const IRect& d, const IRect& s)
{
    switch (filter) {
    case Nearest: return dst.resampleNearest(src, d, s);
    case Bilinear: return dst.resampleBilinear(src, d, s);
    case Bicubic: return dst.resampleBicubic(src, d, s);
    default: return dst.reduceAverage(src, d, s);
    }
}

void BM_resample(benchmark::State& state)
{
    const int filter = int(state.range(0));
    const bool shrink = state.range(1) != 0;
    const std::int64_t threads = state.range(2);
    const int from = shrink ? 4096 : 1024, to = shrink ? 1024 : 4096;
    DataChannel src({from, from}, kTypeUInt8), dst({to, to}, kTypeUInt8);
    pattern(src);
    for (auto _ : state) {
        if (threads == 1) {
            runFilter(filter, dst, src, dst.rect(), src.rect());
        } else {
            // 64-row destination bands; the ratio is a power of two, so band edges map exactly.
            Orvik::parallel_for(0, std::uint32_t(to / 64), [&](std::uint32_t b0, std::uint32_t b1) {
                for (std::uint32_t b = b0; b < b1; ++b) {
                    const IRect d{0, int(b) * 64, to, int(b + 1) * 64};
                    const IRect s{0, d.top * from / to, from, d.bottom * from / to};
                    runFilter(filter, dst, src, d, s);
                }
            });
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * (std::int64_t(from) * from + std::int64_t(to) * to));
}
void resampleArgs(benchmark::internal::Benchmark* b)
{
    for (int f : {Nearest, Bilinear, Bicubic, Average})
        for (int shrink : {1, 0})
            for (int threads : {1, 0})
                b->Args({f, shrink, threads});
}
BENCHMARK(BM_resample)
    ->Apply(resampleArgs)
    ->ArgNames({"filter", "shrink", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Arguments: type code (-1 or -3), threads. 8192^2 ramp into 4096^2.
void BM_halve(benchmark::State& state)
{
    const int type = int(state.range(0));
    const std::int64_t threads = state.range(1);
    ThreadScope scope(threads);
    const DataChannel src = Orvik::Bench::rampChannel(type, 3);
    const int kSrc = src.width(), kDst = (kSrc + 1) / 2;
    DataChannel dst({kDst, kDst}, type);
    dst.halveAverage(src, dst.rect(), src.rect()); // the destination's tiles become its own
    for (auto _ : state) {
        const std::uint32_t bands = threads == 1 ? 1u : std::uint32_t(kSrc / 128);
        Orvik::parallel_for_pieces(0, bands, 1, [&](std::uint32_t b0, std::uint32_t b1) {
            const int rows = kSrc / int(bands);
            const IRect s{0, int(b0) * rows, kSrc, int(b1) * rows};
            dst.halveAverage(src, {0, s.top / 2, kDst, s.bottom / 2}, s);
        });
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * (std::int64_t(kSrc) * kSrc + std::int64_t(kDst) * kDst) *
                            (type == -1 ? 1 : 4));
}
BENCHMARK(BM_halve)
    ->ArgsProduct({{-1, -3}, {1, 0}})
    ->ArgNames({"type", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// The 8-bit halving's scaling: bands split for 2, 4 and 8 threads.
BENCHMARK(BM_halve)
    ->ArgsProduct({{-1}, {2, 4, 8}})
    ->ArgNames({"type", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

#ifdef ORVIK_BENCH_OPENCV
// The outside reference: OpenCV's area resize of the same data to half size.
void BM_cvResizeArea(benchmark::State& state)
{
    const Orvik::Bench::HugeMats pages;
    const int type = int(state.range(0));
    const Orvik::Bench::OpenCVThreads cvThreads(state.range(1) == 1);
    const cv::Mat src = Orvik::Bench::matOf(Orvik::Bench::rampChannel(type, 3));
    cv::Mat dst;
    for (auto _ : state) {
        cv::resize(src, dst, cv::Size((src.cols + 1) / 2, (src.rows + 1) / 2), 0, 0, cv::INTER_AREA);
        benchmark::DoNotOptimize(dst.data);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) *
                            std::int64_t(src.total() * src.elemSize() + dst.total() * dst.elemSize()));
}
BENCHMARK(BM_cvResizeArea)
    ->ArgsProduct({{-1, -3}, {1, 0}})
    ->ArgNames({"type", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
#endif

} // namespace
