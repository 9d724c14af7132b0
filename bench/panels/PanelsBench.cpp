// An exposure offset change in a panel over a 24 MP 8-bit RGB layer shown
// at fit zoom: from the widget's signal until the scene graph has validated
// the visible level. Beside it the exposure step alone on that level's
// pixels, OpenCV's table lookup on the same pixels and a memcpy of them;
// and writing and reading 1,000 presets.

#include "../support/MemcpyBaseline.h"
#include "PanelBenchScene.h"
#if ORVIK_BENCH_OPENCV
#include "../support/OpenCVReference.h"
#include <opencv2/core.hpp>
#endif

#include "app/SettingsXML.h"
#include "document/LayerKinds.h"
#include "document/LayerGroup.h"
#include "document/RasterLayer.h"
#include "document/SceneGraph.h"
#include "document/WorkSpace.h"
#include "document/adjustments/ExposureProcessing.h"
#include "gui/PopupDialog.h"
#include "gui/widgets/ParamDbl.h"
#include "panels/PanelHost.h"
#include "panels/adjustments/ExposurePresets.h"
#include "platform/gpu/GpuDevice.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"
#include "view/D3DContext.h"
#include "view/GPUCaps.h"
#include "view/ImageWindow.h"
#include "view/WorkSpaceViewLink.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

using namespace Orvik;
using namespace Orvik::Document;

namespace {

using PanelBench::kHeight;
using PanelBench::kWidth;
// The level the window shows at fit zoom in 800 × 600: the third halving.
constexpr int kPreviewW = kWidth / 8, kPreviewH = kHeight / 8;
using PanelBench::kRgb;
using PanelBench::kRgba;

PlanePtr rampPlane(int w, int h, std::uint32_t channels)
{
    return PanelBench::patternPlane(w, h, channels, 7, 3, 50);
}

using Scene = PanelBench::PanelScene<ExposureUI>;
using PanelBench::settle;

void BM_ExposureOffsetChangeToValidated(benchmark::State& state)
{
    Scene scene(new Adjustment_Exposure, rampPlane(kWidth, kHeight, kRgba));
    if (!scene.panel) {
        state.SkipWithError("no exposure panel");
        return;
    }
    bool validated = false;
    QObject::connect(scene.ws.SceneGraph(), &Document::Detail::cSceneGraph::Validated, scene.panel,
                     [&validated] { validated = true; });
    // The first change detaches the layer and renders its new node whole:
    // not what a drag repeats.
    scene.panel->form().vOffset->setValue(0.2);
    settle(scene.ws);
    double offset = 0.0;
    for (auto _ : state) {
        offset = offset >= 0.2 ? 0.01 : offset + 0.01;
        validated = false;
        const auto start = std::chrono::steady_clock::now();
        scene.panel->form().vOffset->setValue(offset);
        // Until the graph reports the visible level validated.
        QElapsedTimer guard;
        guard.start();
        while (!validated && guard.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        settle(scene.ws); // the remaining levels, outside the figure
        state.ResumeTiming();
    }
    state.counters["preview_px"] = double(kPreviewW) * kPreviewH;
}
BENCHMARK(BM_ExposureOffsetChangeToValidated)->UseManualTime()->Unit(benchmark::kMillisecond);

// The exposure step alone on the preview level's pixels.
void BM_ExposureStepPreviewLevel(benchmark::State& state)
{
    const PlanePtr source = rampPlane(kPreviewW, kPreviewH, kRgb);
    PlanePtr destination = rampPlane(kPreviewW, kPreviewH, kRgb);
    const DataStorage::Region region(IRect(0, 0, kPreviewW, kPreviewH));
    const ExposureParams params{0.f, 0.125f, 1.f};
    for (auto _ : state) {
        applyExposure(*source, *destination.data(), params, region, nullptr);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * 2 * kPreviewW * kPreviewH * 3);
}
BENCHMARK(BM_ExposureStepPreviewLevel)->Unit(benchmark::kMicrosecond);

void BM_Memcpy_PreviewLevel(benchmark::State& state)
{
    Bench::memcpyBaseline(state, std::size_t(kPreviewW) * kPreviewH * 3);
}
BENCHMARK(BM_Memcpy_PreviewLevel)->Unit(benchmark::kMicrosecond);

#if ORVIK_BENCH_OPENCV
void BM_OpenCV_LUT_PreviewLevel(benchmark::State& state)
{
    const Bench::OpenCVThreads one(true);
    cv::Mat m(kPreviewH, kPreviewW, CV_8UC3), out;
    cv::randu(m, 0, 256);
    cv::Mat lut(1, 256, CV_8UC1);
    for (int i = 0; i < 256; ++i)
        lut.at<std::uint8_t>(i) = std::uint8_t(std::min(255, i + 32));
    for (auto _ : state) {
        cv::LUT(m, lut, out);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * 2 * kPreviewW * kPreviewH * 3);
}
BENCHMARK(BM_OpenCV_LUT_PreviewLevel)->Unit(benchmark::kMicrosecond);
#endif

// 1,000 user presets written as the user file and read back.
struct PresetFolder {
    QTemporaryDir dir;
    PresetFolder()
    {
        const QString root = dir.path();
        Presets::setFileLocator([root](bool, const QString& f) { return root + QLatin1Char('/') + f; });
    }
    ~PresetFolder() { Presets::setFileLocator({}); }
};

void fill(Presets& list)
{
    for (int i = 0; i < 1000; ++i) {
        auto* p = new ExposureUI::sPreset;
        p->params.exposure = 0.01f * float(i + 1);
        p->params.offset = -0.0001f * float(i);
        list.setPreset(QStringLiteral("Preset %1").arg(i), Presets::Preset::ptr_t(p));
    }
}

void BM_Presets_Save1000(benchmark::State& state)
{
    PresetFolder folder;
    Presets_ExposureUI list;
    fill(list);
    for (auto _ : state)
        benchmark::DoNotOptimize(list.saveUserFile());
    state.SetItemsProcessed(std::int64_t(state.iterations()) * 1000);
}
BENCHMARK(BM_Presets_Save1000)->Unit(benchmark::kMillisecond);

void BM_Presets_Load1000(benchmark::State& state)
{
    PresetFolder folder;
    {
        Presets_ExposureUI list;
        fill(list);
        list.saveUserFile();
    }
    for (auto _ : state) {
        Presets_ExposureUI list;
        list.loadFile(false);
        benchmark::DoNotOptimize(list.keys().size());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * 1000);
}
BENCHMARK(BM_Presets_Load1000)->Unit(benchmark::kMillisecond);

} // namespace
