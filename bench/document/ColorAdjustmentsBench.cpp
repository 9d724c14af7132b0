// Apply in place of the photo filter (luma kept or not), colour balance,
// exposure and selective colour on a 4096² RGB plane of 8-bit, 16-bit and
// float samples, one thread, and automatic levels on 256-bin histograms.
// Beside them, in the same run, a memcpy of the colour bytes and the OpenCV
// call a user would reach for: cvtColor RGB -> XYZ -> RGB (the photo
// filter's peer in speed only: another formula), LUT per channel (8-bit
// colour balance and exposure) and pow (float exposure). Selective colour
// has no peer.
#include "document/adjustments/Adjustment_ColorBalance.h"
#include "document/adjustments/Adjustment_Exposure.h"
#include "document/adjustments/Adjustment_PhotoFilter.h"
#include "document/adjustments/Adjustment_SelectiveColor.h"
#include "document/adjustments/AutoColorCorrection.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/Region.h"

#include "support/MemcpyBaseline.h"
#include "support/OpenCVReference.h"
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <random>

namespace ColorAdjustmentsBench {

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::Document;

constexpr int kSide = 4096;
constexpr std::uint32_t kRGBBits = (1u << 2) | (1u << 3) | (1u << 4);

int typeOfDepth(int i)
{
    return i == 0 ? -1 : i == 1 ? -2 : -3;
}
int bytesOfDepth(int i)
{
    return i == 0 ? 1 : i == 1 ? 2 : 4;
}

PixelPlane randomRgb(int depth)
{
    PixelPlane p(ChannelSet(kRGBBits), typeOfDepth(depth), {kSide, kSide});
    std::mt19937 rng(91);
    std::vector<float> f(std::size_t(kSide) * kSide);
    for (int id = 2; id <= 4; ++id) {
        for (float& s : f)
            s = float(rng() % 65536) / 65535.0f;
        DataChannel c(ISize{kSide, kSide}, -3);
        setData(c, c.rect(), f.data(), 0);
        p.setChannel(id, DataChannel(c, typeOfDepth(depth)));
    }
    return p;
}

Adjustment::ptr_t colourKind(int kind)
{
    switch (kind) {
    case 0:
    case 1: {
        auto* a = new Adjustment_PhotoFilter;
        a->filterIndex = 14;
        a->density = 70;
        a->preserveLuminosity = kind == 1;
        return Adjustment::ptr_t(a);
    }
    case 2: {
        auto* a = new Adjustment_ColorBalance;
        a->params.shadows[0] = -30;
        a->params.midtones[1] = 40;
        a->params.highlights[2] = 25;
        return Adjustment::ptr_t(a);
    }
    case 3: {
        auto* a = new Adjustment_Exposure;
        a->params.exposure = 0.6f;
        a->params.offset = -0.1f;
        a->params.gamma = 1.4f;
        return Adjustment::ptr_t(a);
    }
    default: {
        auto* a = new Adjustment_SelectiveColor;
        a->params.ranges[0] = {0.3f, -0.2f, 0.1f, 0.f};
        a->params.ranges[6] = {0.f, 0.f, -0.2f, 0.1f};
        a->params.ranges[7] = {0.1f, 0.1f, 0.f, -0.1f};
        return Adjustment::ptr_t(a);
    }
    }
}

// range(0): 0 photo filter, 1 photo filter with luma kept, 2 colour
// balance, 3 exposure, 4 selective colour; range(1): 0 8-bit, 1 16-bit, 2 float.
void BM_ColourAdjustment(benchmark::State& state)
{
    const PixelPlane source = randomRgb(int(state.range(1)));
    const Adjustment::ptr_t a = colourKind(int(state.range(0)));
    const ChannelRegion region(Region(source.rect()), ChannelSet(kRGBBits));
    for (auto _ : state) {
        state.PauseTiming();
        PixelPlane p(source);
        state.ResumeTiming();
        a->Apply(p, p, region, nullptr, nullptr);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kSide * kSide);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kSide * kSide * 3 *
                            bytesOfDepth(int(state.range(1))) * 2);
}
BENCHMARK(BM_ColourAdjustment)->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

void BM_ColourMemcpy(benchmark::State& state)
{
    Bench::memcpyBaseline(state,
                          std::size_t(kSide) * kSide * 3 * std::size_t(bytesOfDepth(int(state.range(0)))));
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_ColourMemcpy)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_AutoLevels(benchmark::State& state)
{
    std::mt19937 rng(5);
    std::vector<HistogramData::Histogram> h(3);
    for (int c = 0; c < 3; ++c) {
        h[std::size_t(c)].setType(2 + c);
        h[std::size_t(c)].bins.resize(256);
        for (std::int32_t& b : h[std::size_t(c)].bins)
            b = std::int32_t(rng() % 100000);
    }
    const AutoColorCorrection::Options options;
    for (auto _ : state) {
        Adjustment_Levels::ChannelMap map;
        AutoColorCorrection::compute(options, kRGBBits, h, map);
        benchmark::DoNotOptimize(map);
    }
}
BENCHMARK(BM_AutoLevels);

cv::Mat interleaved(int depth)
{
    const int type = depth == 0 ? CV_8UC3 : depth == 1 ? CV_16UC3 : CV_32FC3;
    cv::Mat m(kSide, kSide, type);
    cv::RNG rng(91);
    rng.fill(m, cv::RNG::UNIFORM, 0, depth == 2 ? 1 : depth == 1 ? 65535 : 255);
    return m;
}

// RGB -> XYZ -> RGB, the photo filter's round trip (another formula).
void BM_OpenCV_CvtColorXyzRoundTrip(benchmark::State& state)
{
    const Bench::OpenCVThreads one(true);
    cv::Mat m = interleaved(int(state.range(0))), xyz;
    for (auto _ : state) {
        cv::cvtColor(m, xyz, cv::COLOR_RGB2XYZ);
        cv::cvtColor(xyz, m, cv::COLOR_XYZ2RGB);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_OpenCV_CvtColorXyzRoundTrip)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// One 8-bit table per channel (colour balance and 8-bit exposure).
void BM_OpenCV_LutPerChannel(benchmark::State& state)
{
    const Bench::OpenCVThreads one(true);
    cv::Mat m = interleaved(0);
    cv::Mat lut(1, 256, CV_8UC3);
    for (int i = 0; i < 256; ++i)
        lut.at<cv::Vec3b>(i) = cv::Vec3b(std::uint8_t(255 - i / 2), std::uint8_t(i / 2), std::uint8_t(i));
    for (auto _ : state) {
        cv::LUT(m, lut, m);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_OpenCV_LutPerChannel)->Unit(benchmark::kMillisecond);

// Float samples to a power (float exposure).
void BM_OpenCV_Pow(benchmark::State& state)
{
    const Bench::OpenCVThreads one(true);
    cv::Mat m = interleaved(2), out;
    for (auto _ : state) {
        cv::pow(m, 1 / 1.4, out);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_OpenCV_Pow)->Unit(benchmark::kMillisecond);

} // namespace ColorAdjustmentsBench
