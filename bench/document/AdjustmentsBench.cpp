// Apply in place of levels (channel + composite), curves, brightness-contrast
// and invert on a 4096² RGB plane of 8-bit, 16-bit and float samples, one
// thread, beside a memcpy of the colour bytes and, in the same run, the
// OpenCV call a user would reach for: cv::LUT per channel (8-bit levels and
// curves), convertTo with gain and offset (brightness-contrast) and
// bitwise_not (invert; 8-bit and 16-bit); and MagickCore's LevelImage on
// 16-bit samples with its thread resource at 1.
#include "document/adjustments/Adjustment_BrightnessContrast.h"
#include "document/adjustments/Adjustment_Curves.h"
#include "document/adjustments/Adjustment_Invert.h"
#include "document/adjustments/Adjustment_Levels.h"
#include "storage/BufferMgr.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/Region.h"

#include <benchmark/benchmark.h>
#include "support/MemcpyBaseline.h"
#include "support/OpenCVReference.h"

#include <opencv2/core.hpp>

// MagickCore's headers take their build's quantum from these.
#define MAGICKCORE_QUANTUM_DEPTH 16
#define MAGICKCORE_HDRI_ENABLE 0
#include <magick/MagickCore.h>

#include <map>
#include <random>

namespace {

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::Document;

constexpr int kSide = 4096;
constexpr std::uint32_t kRGB = (1u << 2) | (1u << 3) | (1u << 4);

int typeOf(int i)
{
    return i == 0 ? -1 : i == 1 ? -2 : -3;
}
int sizeOf(int i)
{
    return i == 0 ? 1 : i == 1 ? 2 : 4;
}

PixelPlane makePlane(int i)
{
    PixelPlane p(ChannelSet(kRGB), typeOf(i), {kSide, kSide});
    std::mt19937 rng(71);
    std::vector<float> f(std::size_t(kSide) * kSide);
    for (int id = 2; id <= 4; ++id) {
        for (float& s : f)
            s = float(rng() % 65536) / 65535.0f;
        DataChannel c(ISize{kSide, kSide}, -3);
        setData(c, c.rect(), f.data(), 0);
        p.setChannel(id, DataChannel(c, typeOf(i)));
    }
    return p;
}

Adjustment::ptr_t makeKind(int kind)
{
    switch (kind) {
    case 0: {
        auto* a = new Adjustment_Levels;
        a->channels[0] = LevelsParams{0.05f, 0.95f, 1.2f, 0, 1};
        for (int id : {2, 3, 4})
            a->channels[id] = LevelsParams{0.1f, 0.9f, 0.8f, 0.02f, 0.98f};
        return Adjustment::ptr_t(a);
    }
    case 1: {
        auto* a = new Adjustment_Curves;
        for (int id : {2, 3, 4})
            a->channels[id].points = {{0, 0.05f}, {0.3f, 0.4f}, {0.7f, 0.6f}, {1, 0.95f}};
        return Adjustment::ptr_t(a);
    }
    case 2: {
        auto* a = new Adjustment_BrightnessContrast;
        a->brightness = 30;
        a->contrast = 20;
        return Adjustment::ptr_t(a);
    }
    default:
        return Adjustment::ptr_t(new Adjustment_Invert);
    }
}

// range(0): 0 levels, 1 curves, 2 brightness-contrast, 3 invert; range(1): 0 8-bit, 1 16-bit, 2 float.
void BM_LevelsCurvesBcInvert(benchmark::State& state)
{
    PixelPlane p = makePlane(int(state.range(1)));
    const Adjustment::ptr_t a = makeKind(int(state.range(0)));
    const ChannelRegion region(Region(p.rect()), ChannelSet(kRGB));
    BufferMgr buffers;
    for (auto _ : state) {
        a->Apply(p, p, region, nullptr, &buffers);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kSide * kSide);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kSide * kSide * 3 * sizeOf(int(state.range(1))) * 2);
}
BENCHMARK(BM_LevelsCurvesBcInvert)->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

void BM_Memcpy(benchmark::State& state)
{
    Bench::memcpyBaseline(state, std::size_t(kSide) * kSide * 3 * std::size_t(sizeOf(int(state.range(0)))));
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_Memcpy)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

std::vector<cv::Mat> mats(int i)
{
    const int cvType = i == 0 ? CV_8UC1 : i == 1 ? CV_16UC1 : CV_32FC1;
    std::vector<cv::Mat> out;
    cv::RNG rng(71);
    for (int c = 0; c < 3; ++c) {
        cv::Mat m(kSide, kSide, cvType);
        rng.fill(m, cv::RNG::UNIFORM, 0, i == 2 ? 1 : i == 1 ? 65535 : 255);
        out.push_back(m);
    }
    return out;
}

// 8-bit table lookup per channel (the levels and curves peer).
void BM_OpenCV_LUT(benchmark::State& state)
{
    const Bench::OpenCVThreads one(true);
    std::vector<cv::Mat> m = mats(0);
    cv::Mat lut(1, 256, CV_8UC1);
    for (int i = 0; i < 256; ++i)
        lut.at<std::uint8_t>(i) = std::uint8_t(255 - i / 2);
    for (auto _ : state) {
        for (cv::Mat& c : m)
            cv::LUT(c, lut, c);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_OpenCV_LUT)->Unit(benchmark::kMillisecond);

// Gain and offset per channel, saturated (the brightness-contrast peer).
void BM_OpenCV_ConvertTo(benchmark::State& state)
{
    const Bench::OpenCVThreads one(true);
    std::vector<cv::Mat> m = mats(int(state.range(0)));
    const double scale = state.range(0) == 0 ? 255 : state.range(0) == 1 ? 65535 : 1;
    for (auto _ : state) {
        for (cv::Mat& c : m)
            c.convertTo(c, -1, 1.3, 0.1 * scale);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_OpenCV_ConvertTo)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The complement of integer samples (the invert peer).
void BM_OpenCV_BitwiseNot(benchmark::State& state)
{
    const Bench::OpenCVThreads one(true);
    std::vector<cv::Mat> m = mats(int(state.range(0)));
    for (auto _ : state) {
        for (cv::Mat& c : m)
            cv::bitwise_not(c, c);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_OpenCV_BitwiseNot)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// Levels on the 16-bit plane's samples through MagickCore (the levels peer
// on 16-bit), one thread.
void BM_Magick_LevelImage(benchmark::State& state)
{
    static const bool started = [] {
        MagickCoreGenesis(nullptr, MagickFalse);
        SetMagickResourceLimit(ThreadResource, 1);
        return true;
    }();
    (void)started;
    const PixelPlane p = makePlane(1);
    const std::size_t n = std::size_t(kSide) * kSide;
    std::vector<std::uint16_t> channel(n), rgb(n * 3);
    for (int c = 0; c < 3; ++c) {
        getData(*p.getChannel(2 + c), p.rect(), channel.data(), 0);
        for (std::size_t i = 0; i < n; ++i)
            rgb[i * 3 + std::size_t(c)] = channel[i];
    }
    ExceptionInfo* exception = AcquireExceptionInfo();
    Image* image = ConstituteImage(kSide, kSide, "RGB", ShortPixel, rgb.data(), exception);
    if (!image) {
        state.SkipWithError("ConstituteImage failed");
        DestroyExceptionInfo(exception);
        return;
    }
    for (auto _ : state) {
        LevelImage(image, "10%,90%,0.8");
        benchmark::ClobberMemory();
    }
    DestroyImage(image);
    DestroyExceptionInfo(exception);
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_Magick_LevelImage)->Unit(benchmark::kMillisecond);

} // namespace
