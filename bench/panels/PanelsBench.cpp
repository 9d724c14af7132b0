// An exposure offset change in a panel over a 24 MP 8-bit RGB layer shown
// at fit zoom: from the widget's signal until the scene graph has validated
// the visible level. Beside it the exposure step alone on that level's
// pixels, OpenCV's table lookup on the same pixels and a memcpy of them;
// and writing and reading 1,000 presets.

#include "../support/MemcpyBaseline.h"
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

constexpr int kWidth = 6000, kHeight = 4000;
// The level the window shows at fit zoom in 800 × 600: the third halving.
constexpr int kPreviewW = kWidth / 8, kPreviewH = kHeight / 8;
constexpr std::uint32_t kRgb = (1u << 2) | (1u << 3) | (1u << 4);
constexpr std::uint32_t kRgba = kRgb | (1u << 13);

PlanePtr rampPlane(int w, int h, std::uint32_t channels)
{
    PlanePtr p = PlanePtr::make(DataStorage::ChannelSet(channels), DataStorage::kTypeUInt8, ISize{w, h});
    for (int id : DataStorage::ChannelSet(channels)) {
        DataStorage::DataChannel* ch = p.data()->getWritableChannel(id);
        for (int t = 0; t < ch->tileCount(); ++t) {
            const IRect r = ch->tileRect(t);
            DataStorage::DataChannel::TileReadWrite tile(ch, t);
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    tile.data()[(y - r.top) * 64 + (x - r.left)] =
                        std::uint8_t(id == 13 ? 255 : (x * 7 + y * 3 + id * 50) & 0xFF);
        }
    }
    return p;
}

bool settle(WorkSpace& ws)
{
    QElapsedTimer t;
    t.start();
    auto* g = ws.SceneGraph();
    while (t.elapsed() < 120000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (g->GetRunState() == Document::Detail::cSceneGraph::Idle && !g->ValidationPending() && !g->IsWorking())
            return true;
    }
    return false;
}

struct Scene {
    std::unique_ptr<DataView::ImageWindow> window;
    std::unique_ptr<DataView::ImageWindowLink> link;
    WorkSpace ws{3, false};
    PanelHost* host = nullptr;
    ExposureUI* panel = nullptr;

    Scene()
    {
        GPU::GPUCaps::ForgetAll();
        GPU::D3D::Shutdown();
        Platform::Gpu::System::config() = Platform::Gpu::AdapterConfig::capable();
        window = std::make_unique<DataView::ImageWindow>();
        window->resize(800, 600);
        window->show();
        link = std::make_unique<DataView::ImageWindowLink>(window.get());

        auto* raster = new RasterLayer;
        raster->SetId(1);
        raster->SetPixels(rampPlane(kWidth, kHeight, kRgba));
        raster->SetBlendChannels(DataStorage::ChannelSet(kRgba | (1u << 14) | (1u << 17)));
        raster->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
        raster->CalcBounds(nullptr);
        auto* adjust = new AdjustLayer;
        adjust->SetId(2);
        adjust->SetAdjustment(Adjustment::ptr_t(new Adjustment_Exposure));
        adjust->SetBlendChannels(DataStorage::ChannelSet(kRgba));
        adjust->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
        DocumentData::ptr_t doc(new DocumentData);
        doc.data()->SetChannels(DataStorage::ChannelSet(kRgba));
        doc.data()->SetElementType(DataStorage::kTypeUInt8);
        doc.data()->SetSize(kWidth, kHeight);
        auto* root = static_cast<LayerGroup*>(doc.data()->RootForEdit().data());
        root->ChildrenForEdit().push_back(Layer::ptr_t(adjust));
        root->ChildrenForEdit().push_back(Layer::ptr_t(raster));
        ws.SetDocument(doc);
        ws.ConnectImageWindow(link.get());
        window->Fit2Viewport();
        settle(ws);
        auto* layer = qobject_cast<AdjustLayer*>(ws.GetDocument()->FindLayer(2).data());
        host = PanelHost::forLayer(layer, &ws);
        if (!host)
            return;
        host->show(QPoint(0, 0));
        QCoreApplication::processEvents();
        panel = qobject_cast<ExposureUI*>(host->panel());
        settle(ws);
    }
    ~Scene()
    {
        if (host)
            host->popup()->reject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ws.ConnectImageWindow(nullptr);
    }
};

void BM_ExposureOffsetChangeToValidated(benchmark::State& state)
{
    Scene scene;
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
