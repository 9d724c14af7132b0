// A curve point moved in the curves box of a panel over a 24 MP 8-bit RGB
// layer shown at fit zoom: from the box's change until the scene graph has
// validated the visible level. Beside it the curves step alone on that
// level's pixels (OpenCV's table lookup on the same pixels and a memcpy of
// them are in PanelsBench.cpp); the levels panel's histograms of the
// preview level beside OpenCV's calcHist; the worst fit of a drawn table.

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
#include "document/adjustments/Adjustment_Curves.h"
#include "gui/PopupDialog.h"
#include "gui/widgets/CurvesWidget.h"
#include "panels/PanelHost.h"
#include "panels/adjustments/Adj_CurvesUI.h"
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

using namespace Orvik;
using namespace Orvik::Document;

namespace CurvesBench {

using PanelBench::kHeight;
using PanelBench::kWidth;
constexpr int kPreviewW = kWidth / 8, kPreviewH = kHeight / 8;
using PanelBench::kRgb;
using PanelBench::kRgba;

PlanePtr pattern(int w, int h, std::uint32_t channels)
{
    return PanelBench::patternPlane(w, h, channels, 7, 3, 50);
}

using CurvesScene = PanelBench::PanelScene<Adj_CurvesUI>;
inline bool settleGraph(WorkSpace& ws)
{
    return PanelBench::settle(ws);
}

void BM_CurvePointMoveToValidated(benchmark::State& state)
{
    CurvesScene scene(new Adjustment_Curves, pattern(kWidth, kHeight, kRgba));
    if (!scene.panel) {
        state.SkipWithError("no curves panel");
        return;
    }
    bool validated = false;
    QObject::connect(scene.ws.SceneGraph(), &Document::Detail::cSceneGraph::Validated, scene.panel,
                     [&validated] { validated = true; });
    GUI::CurvesWidget* box = scene.panel->form().curveBox;
    // The first change detaches the layer and renders its new node whole.
    box->setPointAt(0.5f, 0.6f);
    settleGraph(scene.ws);
    float y = 0.6f;
    for (auto _ : state) {
        y = y >= 0.8f ? 0.55f : y + 0.01f;
        validated = false;
        const auto start = std::chrono::steady_clock::now();
        box->setPointAt(0.5f, y);
        QElapsedTimer guard;
        guard.start();
        while (!validated && guard.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        settleGraph(scene.ws);
        state.ResumeTiming();
    }
    state.counters["preview_px"] = double(kPreviewW) * kPreviewH;
}
BENCHMARK(BM_CurvePointMoveToValidated)->UseManualTime()->Unit(benchmark::kMillisecond);

// The curves step alone on the preview level's pixels (a composite curve).
void BM_CurvesStepPreviewLevel(benchmark::State& state)
{
    const PlanePtr source = pattern(kPreviewW, kPreviewH, kRgb);
    PlanePtr destination = pattern(kPreviewW, kPreviewH, kRgb);
    Adjustment_Curves curves;
    CurvesParams c;
    c.points = {{0.f, 0.f}, {0.5f, 0.7f}, {1.f, 1.f}};
    curves.channels[0] = c;
    Adj_CurvesUI::normalizeCurves(kRgb, curves.channels);
    const DataStorage::ChannelRegion region(DataStorage::Region(IRect(0, 0, kPreviewW, kPreviewH)),
                                            DataStorage::ChannelSet(kRgb));
    Adjustment::Buffers buffers;
    for (auto _ : state) {
        curves.Apply(*source, *destination.data(), region, nullptr, &buffers);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * 2 * kPreviewW * kPreviewH * 3);
}
BENCHMARK(BM_CurvesStepPreviewLevel)->Unit(benchmark::kMicrosecond);

// The levels and curves panels' histograms of the preview level: the three
// colour channels and their sum.
void BM_ToneHistogramsPreviewLevel(benchmark::State& state)
{
    const PlanePtr plane = pattern(kPreviewW, kPreviewH, kRgba);
    for (auto _ : state) {
        DataStorage::HistogramData data;
        data.setChannels(DataStorage::ChannelSet(kRgb | (1u << 24)));
        data.compute(*plane, nullptr);
        benchmark::DoNotOptimize(data.count());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kPreviewW * kPreviewH * 3);
}
BENCHMARK(BM_ToneHistogramsPreviewLevel)->Unit(benchmark::kMicrosecond);

#if ORVIK_BENCH_OPENCV
void BM_OpenCV_CalcHist_PreviewLevel(benchmark::State& state)
{
    const Bench::OpenCVThreads one(true);
    cv::Mat m(kPreviewH, kPreviewW, CV_8UC3);
    cv::randu(m, 0, 256);
    const int size = 256;
    const float range[] = {0, 256};
    const float* ranges[] = {range};
    cv::Mat hist;
    for (auto _ : state) {
        for (int c = 0; c < 3; ++c)
            cv::calcHist(&m, 1, &c, cv::Mat(), hist, 1, &size, ranges);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kPreviewW * kPreviewH * 3);
}
BENCHMARK(BM_OpenCV_CalcHist_PreviewLevel)->Unit(benchmark::kMicrosecond);
#endif

// The fit that inserts all eight points and fails: a saw tooth 1024 wide.
void BM_FitPointsWorstCase1024(benchmark::State& state)
{
    std::vector<int> saw(1024);
    for (int i = 0; i < 1024; ++i)
        saw[std::size_t(i)] = (i / 16) % 2 ? 1023 : 0;
    GUI::CurvesWidget::Points out;
    for (auto _ : state)
        benchmark::DoNotOptimize(GUI::CurvesWidget::fitPoints(out, saw, 1024));
}
BENCHMARK(BM_FitPointsWorstCase1024)->Unit(benchmark::kMicrosecond);

} // namespace CurvesBench
