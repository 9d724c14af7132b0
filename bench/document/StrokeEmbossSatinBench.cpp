// Render of the colour stroke (three positions, sizes 3 and 20, smooth 0
// and 6), the bevel (defaults and size 30) and the satin over a 4096x4096
// layer alpha of varied shapes (a soft disc, a ring, glyph-sized strokes)
// at levels 0 and 1, 8-bit and float, one thread; beside a memcpy of the
// alpha's bytes and, in the same run, the chain OpenCV users reach for:
// the stroke as cv::distanceTransform (L2, precise) and cv::threshold; the
// emboss as cv::distanceTransform, cv::GaussianBlur and cv::Sobel; the
// satin as two shifted cv::GaussianBlur and cv::absdiff.
//
// Items are the alpha's pixels at the level (Mpx/s).

#include "document/effects/BaseEmboss.h"
#include "document/effects/ColorStroke.h"
#include "document/effects/Satin.h"
#include "storage/BufferMgr.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/Region.h"

#include "support/MemcpyBaseline.h"
#include "support/OpenCVReference.h"
#include <benchmark/benchmark.h>

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace StyleBench {

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::Document;

// Times layer effects on a synthetic alpha channel and, when OpenCV is enabled, comparable OpenCV
// chains on the same pixels. styleAlpha draws the shapes once per level and type and keeps them,
// so the benchmarks share identical input and drawing it stays out of the timed loops. The effect
// benchmarks set their parameters and hand over to renderLoop, which owns the target plane and the
// buffers. The OpenCV benchmarks run their own loops but count items in the same way, so pixel
// rates can be compared directly.
constexpr int kSide = 4096;
constexpr std::uint32_t kRgbA = 0x201C;

// The returned reference stays valid until the process ends, because the map holds the channels by
// pointer and entries are not removed. The map has no lock, so calls must come from one thread at
// a time.
const DataChannel& styleAlpha(int level, int type)
{
    static std::map<std::pair<int, int>, std::unique_ptr<DataChannel>> cache;
    auto& slot = cache[{level, type}];
    if (slot)
        return *slot;
    const int side = kSide >> level;
    const double s = 1.0 / double(1 << level);
    std::vector<float> v(std::size_t(side) * side, 0.0f);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Pixel centres are mapped back to level 0 coordinates, so both levels show the same
            // shapes. At level 1, x = 0 gives 0.5 / 0.5 = 1.0, the middle of the two level 0
            // pixels it covers.
            const double X = (x + 0.5) / s, Y = (y + 0.5) / s;
            const double r = std::hypot(X - 1100.0, Y - 1100.0);
            // Full up to a radius of 770 and zero from 800, with a linear edge between: at r = 785
            // the alpha is 15 / 30 = 0.5.
            float a = float(std::clamp((800.0 - r) / 30.0, 0.0, 1.0));
            const double q = std::hypot(X - 3000.0, Y - 1000.0);
            // A hard-edged ring. It spans 2300 to 3700 in X, clear of the disc, which ends at
            // 1900.
            if (q > 400 && q < 700)
                a = 1.0f;
            if (X > 2200 && Y > 2200) {
                // The corner is tiled with 48-pixel cells. Each holds an upright bar 6 wide and 34
                // high, crossed by a horizontal bar 26 wide and 6 high that starts at the same
                // left edge.
                const int gx = int(X) % 48, gy = int(Y) % 48;
                if ((gx >= 8 && gx < 14 && gy >= 6 && gy < 40) || (gy >= 20 && gy < 26 && gx >= 8 && gx < 34))
                    a = 1.0f;
            }
            v[std::size_t(y) * side + x] = a;
        }
    DataChannel f(ISize{side, side}, kTypeFloat);
    // The last argument is the row stride in bytes, hence four per float.
    setData(f, f.rect(), v.data(), unsigned(side * 4));
    // Both types start from the same float image, so an 8-bit run differs from a float run in
    // precision and not in shape.
    slot = std::make_unique<DataChannel>(type == kTypeFloat ? f : DataChannel(f, type));
    return *slot;
}

void renderLoop(benchmark::State& state, const LayerEffect& e, int level, int type)
{
    const DataChannel& alpha = styleAlpha(level, type);
    PixelPlane target(ChannelSet(kRgbA), type, alpha.size());
    BufferMgr buffers;
    // Equals 1 / 2^level for the registered levels 0 and 1. A further level would need its own
    // scale here, because styleAlpha shrinks the image by the real power of two.
    const float scale = level == 0 ? 1.0f : 0.5f;
    const ChannelRegion dirty(Region(alpha.rect()), ChannelSet(kRgbA));
    for (auto _ : state) {
        // Set again for each run, so that every Render starts from the full rectangle. The target
        // is not cleared in between, so later runs draw over the earlier result.
        IRect area = alpha.rect();
        e.Render(dirty, alpha, scale, target, area, nullptr, buffers);
        // Makes the compiler treat the rendered pixels as used, so the writes cannot be dropped.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(alpha.width()) * alpha.height());
}

// position, size, smooth, level, float
void BM_StrokeRender(benchmark::State& state)
{
    ColorStroke s;
    s.params.position = int(state.range(0));
    s.params.size = int(state.range(1));
    s.params.smooth = int(state.range(2));
    renderLoop(state, s, int(state.range(3)), state.range(4) ? kTypeFloat : kTypeUInt8);
}
// The product gives 3 x 2 x 2 x 2 x 2 = 48 cases. The order of the lists must match the
// state.range indices read above.
BENCHMARK(BM_StrokeRender)
    ->ArgsProduct({{0, 1, 2}, {3, 20}, {0, 6}, {0, 1}, {0, 1}})
    ->ArgNames({"pos", "size", "smooth", "level", "float"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// size (0: defaults), level, float
void BM_BevelRender(benchmark::State& state)
{
    Bevel b;
    // Zero stands for leaving the size that Bevel was constructed with.
    if (state.range(0) > 0)
        b.params.size = int(state.range(0));
    renderLoop(state, b, int(state.range(1)), state.range(2) ? kTypeFloat : kTypeUInt8);
}
BENCHMARK(BM_BevelRender)
    ->ArgsProduct({{0, 30}, {0, 1}, {0, 1}})
    ->ArgNames({"size", "level", "float"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_SatinRender(benchmark::State& state)
{
    Satin s;
    renderLoop(state, s, int(state.range(0)), state.range(1) ? kTypeFloat : kTypeUInt8);
}
BENCHMARK(BM_SatinRender)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"level", "float"})->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_StyleMemcpy(benchmark::State& state)
{
    const int side = kSide >> state.range(0);
    // One byte per pixel for 8-bit and four for float. Level 0 in 8-bit and level 1 in float
    // therefore both copy 16,777,216 bytes.
    Orvik::Bench::memcpyBaseline(state, std::size_t(side) * side * (state.range(1) == 0 ? 1 : 4));
}
BENCHMARK(BM_StyleMemcpy)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"level", "float"})->UseRealTime();

#ifdef ORVIK_BENCH_OPENCV
// The binary shape OpenCV's distance transform takes (8-bit, 0 on the shape).
cv::Mat outsideOf(const cv::Mat& src)
{
    cv::Mat m;
    // The inverted threshold puts 0 on the shape because distanceTransform measures the distance
    // to the nearest zero pixel. In 8-bit, 128 becomes 0 and 127 becomes 255.
    cv::threshold(src, m, src.depth() == CV_32F ? 0.5 : 127.0, 255.0, cv::THRESH_BINARY_INV);
    // threshold keeps the depth of its source, so float input still has to be converted here.
    if (m.depth() != CV_8U)
        m.convertTo(m, CV_8U);
    return m;
}

// size, level, float: distance to the shape, thresholded at the size.
void BM_StrokeOpenCV(benchmark::State& state)
{
    Orvik::Bench::OpenCVThreads one(true);
    const int level = int(state.range(1));
    const DataChannel& alpha = styleAlpha(level, state.range(2) ? kTypeFloat : kTypeUInt8);
    // alpha lives in the styleAlpha cache, so it outlasts src whether or not the two share memory.
    const cv::Mat src = Orvik::Bench::matOf(alpha);
    // The size shrinks with the image: 3 becomes 1.5 at level 1 and 20 becomes 10.
    const double size = double(state.range(0)) / double(1 << level);
    cv::Mat dist, band;
    for (auto _ : state) {
        cv::distanceTransform(outsideOf(src), dist, cv::DIST_L2, cv::DIST_MASK_PRECISE);
        // Distances up to the size become 1. Pixels of the shape have distance 0, so the band
        // contains the shape as well as its outer rim.
        cv::threshold(dist, band, size, 1.0, cv::THRESH_BINARY_INV);
        benchmark::DoNotOptimize(band.data);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(alpha.width()) * alpha.height());
}
BENCHMARK(BM_StrokeOpenCV)
    ->ArgsProduct({{3, 20}, {0, 1}, {0, 1}})
    ->ArgNames({"size", "level", "float"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// size, level, float: distance, smoothing, slopes.
void BM_BevelOpenCV(benchmark::State& state)
{
    Orvik::Bench::OpenCVThreads one(true);
    const int level = int(state.range(1));
    const DataChannel& alpha = styleAlpha(level, state.range(2) ? kTypeFloat : kTypeUInt8);
    const cv::Mat src = Orvik::Bench::matOf(alpha);
    // Gives 1.5 at level 0 and 1.0 at level 1.
    const double sigma = 3.0 / 3.0 / double(1 << level) + 0.5;
    cv::Mat dist, smooth, gx, gy;
    for (auto _ : state) {
        cv::Mat inside;
        // Not inverted, unlike outsideOf: here the background is zero, so the distance grows from
        // the edge into the shape.
        cv::threshold(src, inside, src.depth() == CV_32F ? 0.5 : 127.0, 255.0, cv::THRESH_BINARY);
        inside.convertTo(inside, CV_8U);
        cv::distanceTransform(inside, dist, cv::DIST_L2, cv::DIST_MASK_PRECISE);
        // With an empty kernel size OpenCV derives the kernel from sigma.
        cv::GaussianBlur(dist, smooth, cv::Size(0, 0), sigma, sigma);
        // The two derivatives, first along x and then along y, are the slopes of the smoothed
        // distance.
        cv::Sobel(smooth, gx, CV_32F, 1, 0);
        cv::Sobel(smooth, gy, CV_32F, 0, 1);
        benchmark::DoNotOptimize(gy.data);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(alpha.width()) * alpha.height());
}
BENCHMARK(BM_BevelOpenCV)
    ->ArgsProduct({{10, 30}, {0, 1}, {0, 1}})
    ->ArgNames({"size", "level", "float"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// level, float: two shifted blurs of the default satin and their difference.
void BM_SatinOpenCV(benchmark::State& state)
{
    Orvik::Bench::OpenCVThreads one(true);
    const int level = int(state.range(0));
    const DataChannel& alpha = styleAlpha(level, state.range(1) ? kTypeFloat : kTypeUInt8);
    const cv::Mat src = Orvik::Bench::matOf(alpha);
    // Both lengths halve at level 1, to a shift of 8.5 and a sigma of 5.
    const double shift = 17.0 / double(1 << level), sigma = 10.0 / double(1 << level);
    const cv::Mat plus = (cv::Mat_<double>(2, 3) << 1, 0, shift, 0, 1, shift);
    const cv::Mat minus = (cv::Mat_<double>(2, 3) << 1, 0, -shift, 0, 1, -shift);
    cv::Mat a, q, out;
    for (auto _ : state) {
        // warpAffine takes the matrix as source to destination, so minus moves the image up and
        // left and plus moves it down and right. Uncovered borders are filled with zero, which
        // reads as transparent.
        cv::warpAffine(src, a, minus, src.size(), cv::INTER_NEAREST);
        cv::warpAffine(src, q, plus, src.size(), cv::INTER_NEAREST);
        cv::GaussianBlur(a, a, cv::Size(0, 0), sigma, sigma);
        cv::GaussianBlur(q, q, cv::Size(0, 0), sigma, sigma);
        // The absolute difference keeps 8-bit values from being cut off at zero where the second
        // blur is the larger.
        cv::absdiff(a, q, out);
        benchmark::DoNotOptimize(out.data);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(alpha.width()) * alpha.height());
}
BENCHMARK(BM_SatinOpenCV)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"level", "float"})->UseRealTime()->Unit(benchmark::kMillisecond);
#endif

} // namespace StyleBench
