// Disc dilation and erosion of a 4096² channel beside a memcpy of its
// bytes and OpenCV's dilate/erode with an elliptic and a rectangular kernel
// of the same reach (repeated edges, one OpenCV thread). Mpx/s is the
// channel's pixels per second of CPU time; run with ORVIK_OVERRIDE_THREADS=1
// so that the channel copies stay on the measured thread.
#include "algorithms/CircleApply.h"
#include "algorithms/CircleMorphology.h"
#include "storage/DataChannel.h"
#include "storage/PixelTransfer.h"
#include "storage/Region.h"

#include <benchmark/benchmark.h>
#include "support/MemcpyBaseline.h"
#include "support/OpenCVReference.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

namespace {

using namespace Orvik;
using namespace Orvik::DataStorage;

// Side of the square test channel in pixels; the buffers, the disc centres and the rate all derive
// from it.
constexpr int kSide = 4096;

// range(0): 0 8-bit, 1 float; range(1): 0 soft alpha shapes, 1 noise.
std::vector<float> content(int kind)
{
    // The generator below has a fixed seed, so every process measures the same picture and figures
    // from separate runs can be compared.
    std::vector<float> v(std::size_t(kSide) * kSide, 0.0f);
    std::mt19937 rng(17);
    if (kind == 1) {
        for (float& s : v)
            s = float(rng() % 256) / 255.0f;
        return v;
    }
    // Twelve discs with radii from 100 to 699. Centres may lie near an edge, so the loops clip
    // each disc's bounding square to the channel.
    for (int k = 0; k < 12; ++k) {
        const int cx = int(rng() % kSide), cy = int(rng() % kSide), r = 100 + int(rng() % 600);
        for (int y = std::max(0, cy - r); y < std::min(kSide, cy + r); ++y)
            for (int x = std::max(0, cx - r); x < std::min(kSide, cx + r); ++x) {
                const float d = std::sqrt(float((x - cx) * (x - cx) + (y - cy) * (y - cy)));
                float& s = v[std::size_t(y) * kSide + x];
                // Opacity falls linearly over the outer 16 pixels: 1 up to r - 16, 0.5 at r - 8, 0
                // at r. Taking the maximum lets overlapping discs merge without the later one
                // cutting a soft rim into the earlier.
                s = std::max(s, std::clamp((float(r) - d) / 16.0f, 0.0f, 1.0f));
            }
    }
    return v;
}

// Builds each combination of type and content once and keeps it for the life of the process, so
// all radii and both libraries work on the same pixels. The returned reference stays valid while
// further entries are added, because a std::map does not move its nodes. Callers fetch the channel
// before their timed loop, which keeps the construction out of the figures.
const DataChannel& channel(int type, int kind)
{
    static std::map<std::pair<int, int>, DataChannel> cache;
    auto it = cache.find({type, kind});
    if (it != cache.end())
        return it->second;
    const auto f = content(kind);
    DataChannel c(ISize{kSide, kSide}, type == 0 ? kTypeUInt8 : kTypeFloat);
    if (type == 0) {
        std::vector<unsigned char> b(f.size());
        for (std::size_t i = 0; i < f.size(); ++i)
            b[i] = static_cast<unsigned char>(f[i] * 255.0f + 0.5f);
        setData(c, c.rect(), b.data(), kSide);
    } else {
        setData(c, c.rect(), f.data(), kSide * 4);
    }
    return cache.emplace(std::make_pair(type, kind), c).first->second;
}

// Call it after the timed loop, when iterations() holds the number of passes done. One pass is
// 16.78 Mpx, so two passes in 0.1 s of CPU time show as about 336 Mpx/s.
void setRate(benchmark::State& state)
{
    state.counters["Mpx/s"] =
        benchmark::Counter(double(kSide) * kSide * 1e-6 * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Memcpy(benchmark::State& state)
{
    // 16 MiB per pass for 8-bit samples, 64 MiB for float.
    Bench::memcpyBaseline(state, std::size_t(kSide) * kSide * (state.range(0) == 0 ? 1 : 4));
    setRate(state);
}

// The three arguments are sample type, content and radius, in the order in which ours() names
// them.
template <bool Dilate> void BM_Circle(benchmark::State& state)
{
    const DataChannel& src = channel(int(state.range(0)), int(state.range(1)));
    const int radius = int(state.range(2));
    const Region region(src.rect());
    for (auto _ : state) {
        // A new destination for each pass, so its construction and release count towards the
        // measured time.
        DataChannel dst(src.size(), src.type());
        if (Dilate)
            dilateCircle(radius, src, dst, region, nullptr);
        else
            erodeCircle(radius, src, dst, region, nullptr);
        benchmark::DoNotOptimize(dst);
    }
    setRate(state);
}

// One block of 1024² already in memory: the polygon and line passes alone,
// without the channel reads and writes around them.
template <class T> void BM_Block(benchmark::State& state)
{
    const int radius = int(state.range(0));
    // The block carries a border of the polygon's half width on each side, so 1024² pixels remain
    // inside it at any radius.
    const int side = 1024 + 2 * polygonHalfWidth(discDecomposition(radius));
    std::vector<T> block(std::size_t(side) * side);
    std::mt19937 rng(3);
    for (T& s : block)
        s = T(rng() % 256);
    // The one-pixel channels only give the operator its sample type and something to be
    // constructed with; the pixels measured are those in block.
    const DataChannel dummy(ISize{1, 1}, sizeof(T) == 1 ? kTypeUInt8 : kTypeFloat);
    DataChannel out(ISize{1, 1}, dummy.type());
    vHGW_Circle_apply<T, fmax<T>, kMegatileNominal> op(&out, dummy, radius);
    for (auto _ : state) {
        op.processBlock(ISize{side, side}, block.data(), nullptr);
        benchmark::DoNotOptimize(block.data());
    }
    // Counts the whole block with its border, which grows with the radius, so setRate with its
    // fixed kSide does not fit here.
    state.counters["Mpx/s"] =
        benchmark::Counter(double(side) * side * 1e-6 * double(state.iterations()), benchmark::Counter::kIsRate);
}

// range(3): 0 elliptic, 1 rectangular.
template <bool Dilate> void BM_OpenCV(benchmark::State& state)
{
    // Must stay a named local: it has to live until the loop below is done.
    const Bench::OpenCVThreads one(true);
    const DataChannel& src = channel(int(state.range(0)), int(state.range(1)));
    const cv::Mat in = Bench::matOf(src);
    const int radius = int(state.range(2));
    // The odd size gives the kernel a centre pixel, which the anchor (-1, -1) selects: radius 5
    // makes 11 x 11.
    const cv::Mat kernel = cv::getStructuringElement(state.range(3) == 0 ? cv::MORPH_ELLIPSE : cv::MORPH_RECT,
                                                     cv::Size(2 * radius + 1, 2 * radius + 1));
    // Declared outside the loop, so OpenCV allocates it in the first pass and reuses it in the
    // next, unlike the destination in BM_Circle.
    cv::Mat out;
    for (auto _ : state) {
        if (Dilate)
            cv::dilate(in, out, kernel, cv::Point(-1, -1), 1, cv::BORDER_REPLICATE);
        else
            cv::erode(in, out, kernel, cv::Point(-1, -1), 1, cv::BORDER_REPLICATE);
        benchmark::DoNotOptimize(out.data);
    }
    setRate(state);
}

// 2 x 2 x 6 = 24 cases. The fixed count of two passes keeps the library from repeating the fast
// ones until its minimum time is reached.
void ours(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"float", "noise", "radius"})->ArgsProduct({{0, 1}, {0, 1}, {1, 5, 20, 50, 150, 400}});
    b->Unit(benchmark::kMillisecond)->Iterations(2);
}

// An elliptic kernel costs OpenCV time in proportion to its area: beyond
// radius 50 a single figure takes minutes, so it stops there.
void opencv(benchmark::internal::Benchmark* b)
{
    // The names follow the order of the range() indices in BM_OpenCV. Four radii with both kernels
    // and two with the rectangle alone make 10 cases per channel, 40 in all.
    b->ArgNames({"float", "noise", "radius", "rect"});
    for (const int type : {0, 1})
        for (const int kind : {0, 1})
            for (const int radius : {1, 5, 20, 50, 150, 400})
                for (const int rect : {0, 1})
                    if (rect == 1 || radius <= 50)
                        b->Args({type, kind, radius, rect});
    b->Unit(benchmark::kMillisecond)->Iterations(2);
}

} // namespace

BENCHMARK(BM_Memcpy)->ArgName("float")->Arg(0)->Arg(1);
BENCHMARK(BM_Circle<true>)->Name("dilateCircle")->Apply(ours);
BENCHMARK(BM_Circle<false>)->Name("erodeCircle")->Apply(ours);
// No fixed iteration count here, so the library chooses it from the running time.
BENCHMARK(BM_Block<unsigned char>)->Name("block8")->ArgName("radius")->Arg(1)->Arg(5)->Arg(20)->Arg(50)->Arg(150)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Block<float>)->Name("blockFloat")->ArgName("radius")->Arg(1)->Arg(5)->Arg(20)->Arg(50)->Arg(150)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCV<true>)->Name("cv::dilate")->Apply(opencv);
BENCHMARK(BM_OpenCV<false>)->Name("cv::erode")->Apply(opencv);
