// Solid (3 and 8 stops) and noise gradient maps over a 4096 x 4096 RGB
// plane (8-bit and float), one thread; beside a memcpy of the plane's bytes
// and, in the same run, OpenCV's cvtColor to grey plus applyColorMap with a
// user map on the 8-bit image.

#include "document/adjustments/Adjustment_GradientMapNoise.h"
#include "document/adjustments/Adjustment_GradientMapSolid.h"
#include "color/ColorExchange.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/Region.h"

#include <benchmark/benchmark.h>
#include "support/MemcpyBaseline.h"

#if defined(ORVIK_BENCH_OPENCV)
#include "support/OpenCVReference.h"
#include <opencv2/imgproc.hpp>
#endif

#include <QColor>

#include <cstdint>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::Document;

namespace {

// Times gradient maps rewriting one plane in place, beside a plain copy and OpenCV's nearest
// equivalent. Each map benchmark has rampPlane build its input before the timed loop, then passes
// that plane as both source and destination. The first pass therefore reads the ramp and later
// passes read the previous result. All pixel rates count kSide * kSide items per pass, so they
// compare directly.
constexpr int kSide = 4096;
constexpr std::uint32_t kRgb = (1u << kChRed) | (1u << kChGreen) | (1u << kChBlue);

PixelPlane rampPlane(int type)
{
    PixelPlane plane(ChannelSet(kRgb), type, {kSide, kSide});
    // One interleaved float row serves every y. Red climbs from 0 to 4095/4096. Green wraps seven
    // times: x = 586 gives 4102 % 4096 = 6, so 6/4096. Blue stays at 0.5.
    std::vector<float> row(std::size_t(kSide) * 3);
    for (int x = 0; x < kSide; ++x) {
        row[std::size_t(x * 3)] = float(x) / kSide;
        row[std::size_t(x * 3 + 1)] = float((x * 7) % kSide) / kSide;
        row[std::size_t(x * 3 + 2)] = 0.5f;
    }
    // The format argument describes the float source row, not the plane, so the same row also
    // fills the 8-bit plane.
    for (int y = 0; y < kSide; ++y)
        tSetData(plane, IRect{0, y, kSide, y + 1}, row.data(), 0, PixelFormat(ChannelSet(kRgb), kTypeFloat));
    return plane;
}

// Args: stops (3 or 8), type (0 8-bit, 1 float).
void BM_GradientMapSolid(benchmark::State& state)
{
    PixelPlane plane = rampPlane(state.range(1) == 0 ? kTypeUInt8 : kTypeFloat);
    Adjustment_GradientMapSolid::Params p;
    // Leaves only the stops added below, whatever a default Params holds.
    p.gradient.stops.clear();
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) {
        GradientData::Stop s;
        // Spreads stops evenly from 0 to 1: three give 0, 0.5 and 1. The divisor needs n to be at
        // least 2.
        s.position = float(i) / float(n - 1);
        // Steps of 47 degrees keep the hues distinct; the eighth stop has hue 329, still below the
        // wrap.
        s.color = ColorExchange(QColor::fromHsv((i * 47) % 360, 200, 230));
        p.gradient.stops.push_back(s);
    }
    const Region region{IRect{0, 0, kSide, kSide}};
    for (auto _ : state) {
        applyGradientMapSolid(plane, plane, region, p, nullptr);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_GradientMapSolid)->ArgsProduct({{3, 8}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(3);

// Args: type (0 8-bit, 1 float).
void BM_GradientMapNoise(benchmark::State& state)
{
    PixelPlane plane = rampPlane(state.range(0) == 0 ? kTypeUInt8 : kTypeFloat);
    Adjustment_GradientMapNoise::Params p;
    const Region region{IRect{0, 0, kSide, kSide}};
    for (auto _ : state) {
        applyGradientMapNoise(plane, plane, p, region, nullptr);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_GradientMapNoise)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(3);

// Args: 0 the 8-bit plane's bytes, 1 the float plane's.
void BM_GradientMapMemcpy(benchmark::State& state)
{
    Bench::memcpyBaseline(state, std::size_t(kSide) * kSide * 3 * (state.range(0) ? 4 : 1));
}
BENCHMARK(BM_GradientMapMemcpy)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

#if defined(ORVIK_BENCH_OPENCV)
void BM_OpenCV_GreyColorMap(benchmark::State& state)
{
    // A named object, so it lasts through setup and loop until the function returns.
    const Bench::OpenCVThreads one(true);
    cv::Mat rgb(kSide, kSide, CV_8UC3);
    // The upper bound is exclusive for integers, so samples run from 0 to 254.
    cv::RNG(3).fill(rgb, cv::RNG::UNIFORM, 0, 255);
    // applyColorMap needs 256 entries in a user map, one per grey level.
    cv::Mat userMap(256, 1, CV_8UC3);
    for (int i = 0; i < 256; ++i)
        userMap.at<cv::Vec3b>(i) = cv::Vec3b(std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i / 2));
    // OpenCV allocates both on the first pass and reuses them afterwards; rgb is never
    // overwritten.
    cv::Mat grey, out;
    for (auto _ : state) {
        cv::cvtColor(rgb, grey, cv::COLOR_RGB2GRAY);
        cv::applyColorMap(grey, out, userMap);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_OpenCV_GreyColorMap)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

} // namespace
