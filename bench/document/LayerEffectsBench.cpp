// Render of each layer-effect kind (colour overlay, drop and inner shadow,
// outer and inner glow) with its defaults over a 4096x4096 layer alpha (a
// large soft disc and a field of glyph-sized shapes) at levels 0 and 1, for
// 8-bit and float alpha, one thread; beside a memcpy of the alpha's bytes
// and, in the same run, the same chain in OpenCV: cv::dilate with the
// disc, cv::GaussianBlur with the sigma, then the shift, inversion or
// range the kind needs; for the overlay cv::Mat::setTo on the same pixels.
//
// Items are the alpha's pixels at the level (Mpx/s); bytes are the alpha
// read plus the effect's alpha written.

#include "document/effects/ColorOverlay.h"
#include "document/effects/DropShadow.h"
#include "document/effects/InnerGlow.h"
#include "document/effects/InnerShadow.h"
#include "document/effects/OuterGlow.h"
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

namespace {

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::Document;

constexpr int kSide = 4096;
constexpr std::uint32_t kRgbA = 0x201C;

// The layer alpha of a level (0 or 1) and element type (-1 or -3), made once.
const DataChannel& layerAlpha(int level, int type)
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
            const double X = (x + 0.5) / s, Y = (y + 0.5) / s;
            const double r = std::hypot(X - 1200.0, Y - 1200.0);
            float a = float(std::clamp((900.0 - r) / 40.0, 0.0, 1.0));
            // Glyph-sized strokes on a 48-pixel grid in the lower right.
            if (X > 2200 && Y > 2200) {
                const int gx = int(X) % 48, gy = int(Y) % 48;
                if ((gx >= 8 && gx < 14 && gy >= 6 && gy < 40) || (gy >= 20 && gy < 26 && gx >= 8 && gx < 34))
                    a = 1.0f;
            }
            v[std::size_t(y) * side + x] = a;
        }
    DataChannel f(ISize{side, side}, kTypeFloat);
    setData(f, f.rect(), v.data(), unsigned(side * 4));
    slot = std::make_unique<DataChannel>(type == kTypeFloat ? f : DataChannel(f, type));
    return *slot;
}

LayerEffect::ptr_t kindOf(int k)
{
    switch (k) {
    case 0:
        return LayerEffect::ptr_t(new ColorOverlay);
    case 1:
        return LayerEffect::ptr_t(new DropShadow);
    case 2:
        return LayerEffect::ptr_t(new InnerShadow);
    case 3:
        return LayerEffect::ptr_t(new OuterGlow);
    default:
        return LayerEffect::ptr_t(new InnerGlow);
    }
}

// kind, level, type index (0 8-bit, 1 float)
void BM_EffectRender(benchmark::State& state)
{
    const int type = state.range(2) == 0 ? kTypeUInt8 : kTypeFloat;
    const int level = int(state.range(1));
    const DataChannel& alpha = layerAlpha(level, type);
    const LayerEffect::ptr_t e = kindOf(int(state.range(0)));
    PixelPlane target(ChannelSet(kRgbA), type, alpha.size());
    BufferMgr buffers;
    const float scale = level == 0 ? 1.0f : 0.5f;
    const ChannelRegion dirty(Region(alpha.rect()), ChannelSet(kRgbA));
    for (auto _ : state) {
        IRect area = alpha.rect();
        e->Render(dirty, alpha, scale, target, area, nullptr, buffers);
        benchmark::ClobberMemory();
    }
    const std::int64_t px = std::int64_t(alpha.width()) * alpha.height();
    state.SetItemsProcessed(state.iterations() * px);
    state.SetBytesProcessed(state.iterations() * px * 2 * alpha.elementSize());
    state.SetLabel(e->metaObject()->className());
}
BENCHMARK(BM_EffectRender)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}, {0, 1}})
    ->ArgNames({"kind", "level", "float"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_EffectMemcpy(benchmark::State& state)
{
    const int side = kSide >> state.range(0);
    Orvik::Bench::memcpyBaseline(state, std::size_t(side) * side * (state.range(1) == 0 ? 1 : 4));
}
BENCHMARK(BM_EffectMemcpy)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"level", "float"})->UseRealTime();

#ifdef ORVIK_BENCH_OPENCV
// The same chain in OpenCV on one thread, with the kind's default disc and sigma.
void BM_EffectOpenCV(benchmark::State& state)
{
    Orvik::Bench::OpenCVThreads one(true);
    const int kind = int(state.range(0));
    const int level = int(state.range(1));
    const bool isFloat = state.range(2) != 0;
    const DataChannel& alpha = layerAlpha(level, isFloat ? kTypeFloat : kTypeUInt8);
    const cv::Mat src = Orvik::Bench::matOf(alpha);
    cv::Mat work, out(src.size(), src.type());
    const float scale = level == 0 ? 1.0f : 0.5f;
    // Defaults: drop shadow size 20 spread 5, inner shadow 10 choke 5, glows 7.
    const int sizes[] = {0, 20, 10, 7, 7};
    const int percents[] = {0, 5, 5, 0, 0};
    const int size = int(std::lround(sizes[kind] * scale));
    const int px = int(std::lround(percents[kind] / 100.0 * size));
    const double sigma = std::max(1.0, (size - px) / 2.5);
    const cv::Mat disc =
        px >= 1 ? cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(2 * px + 1, 2 * px + 1)) : cv::Mat();
    std::vector<cv::Mat> rgba(4);
    for (cv::Mat& m : rgba)
        m = cv::Mat::zeros(src.size(), src.type());
    for (auto _ : state) {
        if (kind == 0) {
            for (cv::Mat& m : rgba)
                m.setTo(cv::Scalar(isFloat ? 1.0 : 255.0));
            continue;
        }
        if (px >= 1) {
            cv::threshold(src, work, 0, isFloat ? 1.0 : 255.0, cv::THRESH_BINARY);
            if (kind == 2 || kind == 4)
                cv::erode(work, work, disc);
            else
                cv::dilate(work, work, disc);
        } else {
            work = src;
        }
        cv::GaussianBlur(work, out, cv::Size(0, 0), sigma, sigma);
        if (kind == 2 || kind == 4)
            cv::subtract(cv::Scalar(isFloat ? 1.0 : 255.0), out, out);
        if (kind == 3 || kind == 4)
            out.convertTo(out, -1, 2.0); // range 50
        if (kind == 1 || kind == 2) {
            const cv::Mat shift = (cv::Mat_<double>(2, 3) << 1, 0, 11 * scale, 0, 1, 11 * scale);
            cv::warpAffine(out, work, shift, out.size(), cv::INTER_NEAREST);
        }
        benchmark::DoNotOptimize(out.data);
    }
    const std::int64_t pxs = std::int64_t(alpha.width()) * alpha.height();
    state.SetItemsProcessed(state.iterations() * pxs);
    state.SetBytesProcessed(state.iterations() * pxs * 2 * alpha.elementSize());
}
BENCHMARK(BM_EffectOpenCV)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}, {0, 1}})
    ->ArgNames({"kind", "level", "float"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
#endif

} // namespace
