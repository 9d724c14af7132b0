// Apply in place of vibrance-saturation, hue-saturation (range and colorize
// mode), threshold, posterize and black-and-white on a 4096² RGB plane of
// 8-bit and float samples, one thread, beside a memcpy of the colour bytes
// and, in the same run, the OpenCV chain a user would reach for: RGB to HSV
// and back and RGB to HLS and back (vibrance, hue-saturation), grey
// conversion plus threshold, a table lookup (posterize), and RGB to HLS plus
// a channel transform (black-and-white).
#include "document/adjustments/Adjustment_BlackAndWhite.h"
#include "document/adjustments/Adjustment_HueSaturation.h"
#include "document/adjustments/Adjustment_Posterize.h"
#include "document/adjustments/Adjustment_Threshold.h"
#include "document/adjustments/Adjustment_VibranceSaturation.h"
#include "storage/BufferMgr.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/Region.h"

#include <benchmark/benchmark.h>
#include "support/MemcpyBaseline.h"
#include "support/OpenCVReference.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <random>

namespace {

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::Document;

constexpr int kSide = 4096;
constexpr std::uint32_t kRGB = (1u << 2) | (1u << 3) | (1u << 4);

PixelPlane makePlane(bool wide)
{
    const int type = wide ? -3 : -1;
    PixelPlane p(ChannelSet(kRGB), type, {kSide, kSide});
    std::mt19937 rng(73);
    std::vector<float> f(std::size_t(kSide) * kSide);
    for (int id = 2; id <= 4; ++id) {
        for (float& s : f)
            s = float(rng() % 65536) / 65535.0f;
        DataChannel c(ISize{kSide, kSide}, -3);
        setData(c, c.rect(), f.data(), 0);
        p.setChannel(id, DataChannel(c, type));
    }
    return p;
}

Adjustment::ptr_t makeKind(int kind)
{
    switch (kind) {
    case 0: {
        auto* a = new Adjustment_VibranceSaturation;
        a->vibrance = 40;
        a->saturation = 25;
        return Adjustment::ptr_t(a);
    }
    case 1:
    case 2: {
        auto* a = new Adjustment_HueSaturation;
        a->params.colorize = kind == 2;
        a->params.hueColorize = 2;
        a->params.ranges[0].hue = 0.3f;
        a->params.ranges[0].saturation = 0.2f;
        a->params.ranges[2].lightness = -0.3f;
        a->params.ranges[5].saturation = 0.4f;
        return Adjustment::ptr_t(a);
    }
    case 3:
        return Adjustment::ptr_t(new Adjustment_Threshold);
    case 4:
        return Adjustment::ptr_t(new Adjustment_Posterize);
    default: {
        auto* a = new Adjustment_BlackAndWhite;
        a->params.weights[0] = 0.8f;
        a->params.weights[3] = 0.2f;
        a->params.saturation = kind == 6 ? 0.3f : 0.f;
        return Adjustment::ptr_t(a);
    }
    }
}

// range(0): 0 vibrance, 1 hue-saturation ranges, 2 hue-saturation colorize,
// 3 threshold, 4 posterize, 5 black-and-white, 6 black-and-white tinted;
// range(1): 0 8-bit, 1 float.
void BM_Apply(benchmark::State& state)
{
    const bool wide = state.range(1) != 0;
    PixelPlane p = makePlane(wide);
    const Adjustment::ptr_t a = makeKind(int(state.range(0)));
    const ChannelRegion region(Region(p.rect()), ChannelSet(kRGB));
    BufferMgr buffers;
    for (auto _ : state) {
        a->Apply(p, p, region, nullptr, &buffers);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kSide * kSide);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kSide * kSide * 3 * (wide ? 4 : 1) * 2);
}
// Vibrance runs on float only (its working format).
BENCHMARK(BM_Apply)->Args({0, 1})->ArgsProduct({{1, 2, 3, 4, 5, 6}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_Memcpy(benchmark::State& state)
{
    Bench::memcpyBaseline(state, std::size_t(kSide) * kSide * 3 * (state.range(0) ? 4 : 1));
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_Memcpy)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

cv::Mat rgbMat(bool wide)
{
    cv::Mat m(kSide, kSide, wide ? CV_32FC3 : CV_8UC3);
    cv::RNG rng(73);
    rng.fill(m, cv::RNG::UNIFORM, 0, wide ? 1 : 255);
    return m;
}

// range(0): 0 HSV round trip, 1 HLS round trip; range(1): 0 8-bit, 1 float.
void BM_OpenCV_RoundTrip(benchmark::State& state)
{
    const Bench::OpenCVThreads one(true);
    cv::Mat m = rgbMat(state.range(1) != 0), t;
    const bool hls = state.range(0) != 0;
    for (auto _ : state) {
        cv::cvtColor(m, t, hls ? cv::COLOR_RGB2HLS : cv::COLOR_RGB2HSV);
        cv::cvtColor(t, m, hls ? cv::COLOR_HLS2RGB : cv::COLOR_HSV2RGB);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_OpenCV_RoundTrip)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// Grey then a binary threshold (the threshold peer).
void BM_OpenCV_GreyThreshold(benchmark::State& state)
{
    const Bench::OpenCVThreads one(true);
    const bool wide = state.range(0) != 0;
    cv::Mat m = rgbMat(wide), g;
    for (auto _ : state) {
        cv::cvtColor(m, g, cv::COLOR_RGB2GRAY);
        cv::threshold(g, g, wide ? 0.5 : 127, wide ? 1 : 255, cv::THRESH_BINARY);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_OpenCV_GreyThreshold)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// A table lookup on 8-bit RGB (the posterize peer).
void BM_OpenCV_LUT(benchmark::State& state)
{
    const Bench::OpenCVThreads one(true);
    cv::Mat m = rgbMat(false);
    cv::Mat lut(1, 256, CV_8UC1);
    for (int i = 0; i < 256; ++i)
        lut.at<std::uint8_t>(i) = std::uint8_t(i / 64 * 85);
    for (auto _ : state) {
        cv::LUT(m, lut, m);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_OpenCV_LUT)->Unit(benchmark::kMillisecond);

// HLS then a 3 x 3 channel mix (the black-and-white peer).
void BM_OpenCV_HlsTransform(benchmark::State& state)
{
    const Bench::OpenCVThreads one(true);
    const bool wide = state.range(0) != 0;
    cv::Mat m = rgbMat(wide), t, out;
    const cv::Matx33f mix(0.3f, 0.6f, 0.1f, 0.3f, 0.6f, 0.1f, 0.3f, 0.6f, 0.1f);
    for (auto _ : state) {
        cv::cvtColor(m, t, cv::COLOR_RGB2HLS);
        cv::transform(t, out, mix);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_OpenCV_HlsTransform)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

} // namespace
