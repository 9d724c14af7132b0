// HistogramData::compute of a 4096² RGBA plane, {R, G, B, sum} and
// {R, G, B, alpha, luminosity}, beside a memcpy of the colour channels'
// bytes and three masked cv::calcHist calls on the same channels (one
// OpenCV thread; figures per second of CPU time).
#include "storage/DataChannel.h"
#include "storage/HistogramData.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <benchmark/benchmark.h>
#include "support/MemcpyBaseline.h"
#include "support/OpenCVReference.h"

#include <opencv2/imgproc.hpp>

#include <map>
#include <random>

namespace {

using namespace Orvik;
using namespace Orvik::DataStorage;

constexpr int kSide = 4096;

int codeOf(int type)
{
    return type == 0 ? kTypeUInt8 : type == 1 ? kTypeUInt16 : kTypeFloat;
}

// range(0): 0 8-bit, 1 16-bit, 2 float; range(1): 1 with transparent areas.
const PixelPlane& plane(int type, int transparent)
{
    // The planes live until the program ends, one per type and transparency pair, so later
    // benchmarks with the same pair skip the costly fill. Map nodes do not move on insertion, so
    // references returned earlier stay valid.
    static std::map<std::pair<int, int>, PixelPlane> cache;
    auto it = cache.find({type, transparent});
    if (it != cache.end())
        return it->second;
    PixelPlane p;
    // The generator restarts from the same seed on each build, so every type and transparency
    // variant begins from the same float samples.
    std::mt19937 rng(23);
    std::vector<float> f(std::size_t(kSide) * kSide);
    for (int id = 2; id <= 4; ++id) {
        for (float& s : f)
            s = float(rng() % 65536) / 65535.0f;
        DataChannel c(ISize{kSide, kSide}, kTypeFloat);
        setData(c, c.rect(), f.data(), kSide * 4);
        // Samples are generated as floats in 0..1 and converted here to the requested type, which
        // keeps the three types comparable.
        p.setChannel(id, DataChannel(c, codeOf(type)));
    }
    std::vector<unsigned char> a(std::size_t(kSide) * kSide, 255);
    // A checkerboard of 700 x 900 blocks: in the even blocks every third pixel along a row gets
    // alpha 0. Pixel (0, 0) becomes 0 and (1, 0) stays 255, while (700, 0) lies in an odd block
    // and stays opaque.
    if (transparent)
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                if ((x / 700 + y / 900) % 2 == 0)
                    a[std::size_t(y) * kSide + x] = static_cast<unsigned char>((x + y) % 3 == 0 ? 0 : 255);
    DataChannel alpha(ISize{kSide, kSide}, kTypeUInt8);
    setData(alpha, alpha.rect(), a.data(), kSide);
    p.setChannel(13, alpha);
    return cache.emplace(std::make_pair(type, transparent), p).first->second;
}

// Call this after the timing loop, when the iteration count is final. One iteration counts as
// 16.78 Mpx, however many channels it handles.
void setRate(benchmark::State& state)
{
    state.counters["Mpx/s"] =
        benchmark::Counter(double(kSide) * kSide * 1e-6 * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Memcpy(benchmark::State& state)
{
    const std::size_t element = state.range(0) == 0 ? 1 : state.range(0) == 1 ? 2 : 4;
    Bench::memcpyBaseline(state, std::size_t(kSide) * kSide * 3 * element);
    setRate(state);
}

// range(2): 0 {R, G, B, 24}, 1 {R, G, B, 13, 25}.
void BM_Compute(benchmark::State& state)
{
    const PixelPlane& p = plane(int(state.range(0)), int(state.range(1)));
    // Each bit position is a channel id, so 1u << 13 selects the alpha channel that plane() stores
    // under id 13.
    const ChannelSet set = state.range(2) == 0 ? ChannelSet((1u << 2) | (1u << 3) | (1u << 4) | (1u << 24))
                                               : ChannelSet((1u << 2) | (1u << 3) | (1u << 4) | (1u << 13) |
                                                            (1u << 25));
    for (auto _ : state) {
        // A new object per iteration keeps results of the previous pass from being reused; its
        // construction is part of the timed work.
        HistogramData h;
        h.setChannels(set);
        h.compute(p, nullptr);
        benchmark::DoNotOptimize(h.channel(0).bins.data());
    }
    setRate(state);
}

void BM_CalcHist(benchmark::State& state)
{
    const Bench::OpenCVThreads one(true);
    const PixelPlane& p = plane(int(state.range(0)), int(state.range(1)));
    cv::Mat mats[3];
    for (int c = 0; c < 3; ++c) {
        const DataChannel& ch = *p.getChannel(2 + c);
        const int cvType = ch.type() == kTypeUInt8 ? CV_8U : ch.type() == kTypeUInt16 ? CV_16U : CV_32F;
        mats[c] = cv::Mat(kSide, kSide, cvType);
        getData(ch, ch.rect(), mats[c].data, unsigned(mats[c].step));
    }
    // calcHist counts only pixels whose mask byte is nonzero, so those with alpha 0 drop out.
    cv::Mat mask(kSide, kSide, CV_8U);
    getData(*p.getChannel(13), p.rect(), mask.data, unsigned(mask.step));
    // The upper bound is exclusive and split into 256 equal bins. For 16-bit, 65792 / 256 = 257
    // per bin, so 65535 falls in bin 255; for float, bins 1/255 wide keep 1.0 inside the range.
    const float hi = state.range(0) == 0 ? 256.0f : state.range(0) == 1 ? 65792.0f : 256.0f / 255.0f;
    const float range[] = {0.0f, hi};
    const float* ranges[] = {range};
    const int size = 256, channel = 0;
    cv::Mat hist;
    for (auto _ : state) {
        for (const cv::Mat& m : mats)
            cv::calcHist(&m, 1, &channel, mask, hist, 1, &size, ranges, true, false);
        benchmark::DoNotOptimize(hist.data);
    }
    setRate(state);
}

} // namespace

BENCHMARK(BM_Memcpy)->ArgName("type")->DenseRange(0, 2);
BENCHMARK(BM_Compute)
    ->ArgNames({"type", "transparent", "luminosity"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ;
BENCHMARK(BM_CalcHist)
    ->ArgNames({"type", "transparent"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ;
