// A Master hue step in the hue/saturation panel over a 24 MP 8-bit RGB
// layer shown at fit zoom, from the row's signal until the scene graph has
// validated the visible level, beside OpenCV's conversion to HSV and back
// on that level's pixels; the threshold panel's opening histogram on the
// level it counts, beside OpenCV's calcHist of the same channels; each
// beside a memcpy of the same bytes.

#include "../support/MemcpyBaseline.h"
#include "PanelBenchScene.h"
#if ORVIK_BENCH_OPENCV
#include "../support/OpenCVReference.h"
#include <opencv2/imgproc.hpp>
#endif

#include "document/LayerGroup.h"
#include "document/LayerKinds.h"
#include "document/RasterLayer.h"
#include "document/SceneGraph.h"
#include "document/WorkSpace.h"
#include "gui/PopupDialog.h"
#include "gui/widgets/Param.h"
#include "panels/PanelHost.h"
#include "panels/adjustments/Adj_HueSaturationUI.h"
#include "platform/gpu/GpuDevice.h"
#include "storage/HistogramData.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"
#include "view/D3DContext.h"
#include "view/GPUCaps.h"
#include "view/ImageWindow.h"
#include "view/WorkSpaceViewLink.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace hue_threshold_bench {

using namespace Orvik;
using namespace Orvik::Document;

constexpr int kW = 6000, kH = 4000;
// The level shown at fit zoom in 800 × 600 (third halving) and the level
// the threshold panel counts (second halving).
constexpr int kShownW = kW / 8, kShownH = kH / 8;
constexpr int kCountW = kW / 4, kCountH = kH / 4;
constexpr std::uint32_t kRgbIds = (1u << 2) | (1u << 3) | (1u << 4);
constexpr std::uint32_t kRgbaIds = kRgbIds | (1u << 13);

PlanePtr patternPlane(int w, int h, std::uint32_t channels)
{
    return PanelBench::patternPlane(w, h, channels, 5, 11, 70);
}

using HueScene = PanelBench::PanelScene<Adj_HueSaturationUI>;
inline bool settleScene(WorkSpace& ws)
{
    return PanelBench::settle(ws);
}

void BM_HueMasterStepToValidated(benchmark::State& state)
{
    HueScene scene(new Adjustment_HueSaturation, patternPlane(kW, kH, kRgbaIds));
    if (!scene.panel) {
        state.SkipWithError("no hue/saturation panel");
        return;
    }
    bool validated = false;
    QObject::connect(scene.ws.SceneGraph(), &Document::Detail::cSceneGraph::Validated, scene.panel,
                     [&validated] { validated = true; });
    GUI::Param* hue = scene.panel->form().paramHue;
    // The first change detaches the layer and renders its node whole.
    hue->setValue(10);
    settleScene(scene.ws);
    int value = 10;
    double toSlot = 0;
    std::chrono::steady_clock::time_point start;
    QObject::connect(scene.panel, &AdjustmentPanel::DefferedUpdate, scene.panel, [&] {
        toSlot += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    });
    for (auto _ : state) {
        value = value >= 170 ? 11 : value + 1;
        validated = false;
        start = std::chrono::steady_clock::now();
        hue->setValue(value);
        QElapsedTimer guard;
        guard.start();
        while (!validated && guard.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        settleScene(scene.ws);
        state.ResumeTiming();
    }
    state.counters["shown_px"] = double(kShownW) * kShownH;
    // How much of a step the row takes to hand the value to the panel.
    state.counters["to_slot_ms"] = state.iterations() ? 1000.0 * toSlot / double(state.iterations()) : 0.0;
}
BENCHMARK(BM_HueMasterStepToValidated)->UseManualTime()->Unit(benchmark::kMillisecond);

// The hue/saturation kernel alone on the shown level's pixels.
void BM_HueMasterKernelShownLevel(benchmark::State& state)
{
    const PlanePtr source = patternPlane(kShownW, kShownH, kRgbIds);
    PlanePtr destination = patternPlane(kShownW, kShownH, kRgbIds);
    Adjustment_HueSaturation adjustment;
    adjustment.params.ranges[0].hue = 0.5f;
    const DataStorage::ChannelRegion region(DataStorage::Region(IRect(0, 0, kShownW, kShownH)),
                                            DataStorage::ChannelSet(kRgbIds));
    for (auto _ : state) {
        adjustment.Apply(*source, *destination.data(), region, nullptr, nullptr);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * 2 * kShownW * kShownH * 3);
}
BENCHMARK(BM_HueMasterKernelShownLevel)->Unit(benchmark::kMicrosecond);

void BM_Memcpy_HueShownLevel(benchmark::State& state)
{
    Bench::memcpyBaseline(state, std::size_t(kShownW) * kShownH * 3);
}
BENCHMARK(BM_Memcpy_HueShownLevel)->Unit(benchmark::kMicrosecond);

#if ORVIK_BENCH_OPENCV
void BM_OpenCV_HsvRoundTrip_HueShownLevel(benchmark::State& state)
{
    const Bench::OpenCVThreads one(true);
    cv::Mat m(kShownH, kShownW, CV_8UC3), hsv, back;
    cv::randu(m, 0, 256);
    for (auto _ : state) {
        cv::cvtColor(m, hsv, cv::COLOR_RGB2HSV_FULL);
        cv::cvtColor(hsv, back, cv::COLOR_HSV2RGB_FULL);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * 2 * kShownW * kShownH * 3);
}
BENCHMARK(BM_OpenCV_HsvRoundTrip_HueShownLevel)->Unit(benchmark::kMicrosecond);
#endif

// What the threshold panel's start counts: the red, green and blue
// histograms and the composite one of the level it reads.
void BM_ThresholdStartHistogram(benchmark::State& state)
{
    const PlanePtr level = patternPlane(kCountW, kCountH, kRgbaIds);
    for (auto _ : state) {
        DataStorage::HistogramData data;
        data.setChannels(DataStorage::ChannelSet(kRgbIds | (1u << 25)));
        data.compute(*level, nullptr);
        benchmark::DoNotOptimize(data.channel(0).bins.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kCountW * kCountH * 3);
}
BENCHMARK(BM_ThresholdStartHistogram)->Unit(benchmark::kMicrosecond);

void BM_Memcpy_ThresholdLevel(benchmark::State& state)
{
    Bench::memcpyBaseline(state, std::size_t(kCountW) * kCountH * 3);
}
BENCHMARK(BM_Memcpy_ThresholdLevel)->Unit(benchmark::kMicrosecond);

#if ORVIK_BENCH_OPENCV
void BM_OpenCV_CalcHist_ThresholdLevel(benchmark::State& state)
{
    const Bench::OpenCVThreads one(true);
    cv::Mat planes[3];
    for (cv::Mat& p : planes) {
        p.create(kCountH, kCountW, CV_8UC1);
        cv::randu(p, 0, 256);
    }
    const int size = 256;
    const float range[] = {0, 256};
    const float* ranges[] = {range};
    cv::Mat hist;
    for (auto _ : state) {
        for (const cv::Mat& p : planes) {
            const int channel = 0;
            cv::calcHist(&p, 1, &channel, cv::Mat(), hist, 1, &size, ranges);
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kCountW * kCountH * 3);
}
BENCHMARK(BM_OpenCV_CalcHist_ThresholdLevel)->Unit(benchmark::kMicrosecond);
#endif

} // namespace hue_threshold_bench
