// A drop-shadow size step in its panel and an opacity step in the
// blending-options panel, over a 24 MP 8-bit RGBA layer shown at fit zoom:
// from the widget's value until the scene graph has validated the visible
// level. Beside them OpenCV's Gaussian blur of the preview level's alpha
// and a memcpy of the preview level's pixels.

#include "../support/MemcpyBaseline.h"
#if ORVIK_BENCH_OPENCV
#include "../support/OpenCVReference.h"
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include "document/LayerGroup.h"
#include "document/PanelFactories.h"
#include "document/RasterLayer.h"
#include "document/SceneGraph.h"
#include "document/WorkSpace.h"
#include "document/effects/DropShadow.h"
#include "gui/PopupDialog.h"
#include "gui/widgets/Param.h"
#include "panels/PanelHost.h"
#include "panels/effects/CombinerUI.h"
#include "panels/effects/ShadowPanels.h"
#include "platform/gpu/GpuDevice.h"
#include "storage/PixelPlane.h"
#include "view/D3DContext.h"
#include "view/GPUCaps.h"
#include "view/ImageWindow.h"
#include "view/WorkSpaceViewLink.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>

using namespace Orvik;
using namespace Orvik::Document;

namespace {

// Times a single value step in an effect or blending panel until the scene graph signals
// Validated. EffectBenchScene builds a window, a one-layer document and the hosted panel; its run
// method then switches one row between two values while pumping Qt's event loop, so that signals
// and rendering can progress on this thread. Each panel benchmark builds its own scene and checks
// that the expected panel exists before calling run. The memcpy and blur comparisons need no
// scene, just the preview level's dimensions.
constexpr int kEffectW = 6000, kEffectH = 4000;
// The level the window shows at fit zoom in 800 × 600: the third halving.
constexpr int kEffectPreviewW = kEffectW / 8, kEffectPreviewH = kEffectH / 8;
// Bit n selects channel id n, so iterating the set in effectPlane yields 2, 3, 4 and 13. Id 13 is
// the one that gets the rectangle instead of the pattern.
constexpr std::uint32_t kEffectRgba = (1u << 2) | (1u << 3) | (1u << 4) | (1u << 13);

// Opaque in an inner rectangle, clear around it: the shadow has an edge.
PlanePtr effectPlane()
{
    PlanePtr p = PlanePtr::make(DataStorage::ChannelSet(kEffectRgba), DataStorage::kTypeUInt8,
                                ISize{kEffectW, kEffectH});
    for (int id : DataStorage::ChannelSet(kEffectRgba)) {
        DataStorage::DataChannel* ch = p.data()->getWritableChannel(id);
        for (int t = 0; t < ch->tileCount(); ++t) {
            const IRect r = ch->tileRect(t);
            // Pixels are written through one accessor per tile, which is released before the next
            // tile is opened.
            DataStorage::DataChannel::TileReadWrite tile(ch, t);
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) {
                    // Both bounds are strict: the rectangle covers x 501 to 5499 and y 501 to
                    // 3499, leaving a clear margin on all sides.
                    const bool inside = x > 500 && x < kEffectW - 500 && y > 500 && y < kEffectH - 500;
                    // Rows lie 64 elements apart even where the tile's rectangle is narrower, as
                    // at the right border. In a tile starting at (64, 64), pixel (70, 65) is
                    // element 1 * 64 + 6 = 70. The pattern wraps at 256: x 10, y 20, id 3 gives 70
                    // + 60 + 150 = 280, stored as 24.
                    tile.data()[(y - r.top) * 64 + (x - r.left)] =
                        std::uint8_t(id == 13 ? (inside ? 255 : 0) : (x * 7 + y * 3 + id * 50) & 0xFF);
                }
        }
    }
    return p;
}

// Pumps events until the graph is idle, has no validation pending and is not working, all in the
// same pass; one condition alone could hold between two stages of a render. Returns false after
// 120 s, so a graph that never settles cannot hang the run.
bool settleEffectScene(WorkSpace& ws)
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

struct EffectBenchScene {
    std::unique_ptr<DataView::ImageWindow> window;
    std::unique_ptr<DataView::ImageWindowLink> link;
    WorkSpace ws{3, false};
    PanelHost* host = nullptr;

    explicit EffectBenchScene(bool blending)
    {
        // Cached capabilities and the device are dropped before the adapter is configured, and the
        // window comes last, so a second scene in the same process does not inherit the first
        // one's GPU state.
        GPU::GPUCaps::ForgetAll();
        GPU::D3D::Shutdown();
        Platform::Gpu::System::config() = Platform::Gpu::AdapterConfig::capable();
        window = std::make_unique<DataView::ImageWindow>();
        window->resize(800, 600);
        window->show();
        link = std::make_unique<DataView::ImageWindowLink>(window.get());

        auto* raster = new RasterLayer;
        raster->SetId(1);
        raster->SetPixels(effectPlane());
        raster->SetBlendChannels(DataStorage::ChannelSet(kEffectRgba | (1u << 14) | (1u << 17)));
        raster->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
        // The shadow is the layer's first effect, which is why createEffectPanel is asked for
        // index 0 below. The blending scene has no effect to render.
        if (!blending)
            raster->EffectsForEdit().push_back(LayerEffect::ptr_t(new DropShadow));
        raster->CalcBounds(nullptr);
        DocumentData::ptr_t doc(new DocumentData);
        doc.data()->SetChannels(DataStorage::ChannelSet(kEffectRgba));
        doc.data()->SetElementType(DataStorage::kTypeUInt8);
        doc.data()->SetSize(kEffectW, kEffectH);
        static_cast<LayerGroup*>(doc.data()->RootForEdit().data())->ChildrenForEdit().push_back(Layer::ptr_t(raster));
        ws.SetDocument(doc);
        ws.ConnectImageWindow(link.get());
        window->Fit2Viewport();
        settleEffectScene(ws);
        Layer* layer = ws.GetDocument()->FindLayer(1).data();
        // Without a panel, host stays null; the benchmarks test for that and report an error
        // instead of timing.
        BaseAutomationUI* panel = blending ? createBlendingPanel(layer) : createEffectPanel(layer, 0);
        if (!panel)
            return;
        host = new PanelHost(panel, &ws);
        host->show(QPoint(0, 0));
        QCoreApplication::processEvents();
        settleEffectScene(ws);
    }
    ~EffectBenchScene()
    {
        if (host)
            host->popup()->reject();
        // Deletions queued by closing the popup are carried out here, while the workspace and
        // window still exist, rather than at some later event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ws.ConnectImageWindow(nullptr);
    }

    // Each iteration: one value into row, timed until the visible level validated.
    void run(benchmark::State& state, GUI::Param* row, int a, int b)
    {
        bool validated = false;
        QObject::connect(ws.SceneGraph(), &Document::Detail::cSceneGraph::Validated, host,
                         [&validated] { validated = true; });
        // The first change detaches the layer and renders it whole: not what a drag repeats.
        row->setValue(a);
        settleEffectScene(ws);
        int value = a;
        for (auto _ : state) {
            // Alternating between a and b, starting with b, makes every step a real change of the
            // same size.
            value = value == a ? b : a;
            // Cleared before the value is set, so a signal left from the previous step cannot end
            // this wait and one raised inside setValue still counts.
            validated = false;
            const auto start = std::chrono::steady_clock::now();
            row->setValue(value);
            // Limits the wait to 60 s should the signal not arrive.
            QElapsedTimer guard;
            guard.start();
            while (!validated && guard.elapsed() < 60000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            state.PauseTiming();
            settleEffectScene(ws); // the remaining levels, outside the figure
            state.ResumeTiming();
        }
        // 750 * 500 = 375000 pixels.
        state.counters["preview_px"] = double(kEffectPreviewW) * kEffectPreviewH;
    }
};

void BM_DropShadowSizeStepToValidated(benchmark::State& state)
{
    EffectBenchScene scene(false);
    // The cast gives null for a panel of another type, so one test covers both a missing host and
    // a wrong panel.
    auto* panel = scene.host ? qobject_cast<DropShadowUI*>(scene.host->panel()) : nullptr;
    if (!panel) {
        state.SkipWithError("no drop-shadow panel");
        return;
    }
    scene.run(state, panel->form().slSize, 20, 21);
}
// Manual time makes the reported figure the one passed to SetIterationTime, leaving out the
// settling after each step.
BENCHMARK(BM_DropShadowSizeStepToValidated)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BlendingOpacityStepToValidated(benchmark::State& state)
{
    EffectBenchScene scene(true);
    auto* panel = scene.host ? qobject_cast<CombinerUI*>(scene.host->panel()) : nullptr;
    if (!panel) {
        state.SkipWithError("no blending panel");
        return;
    }
    scene.run(state, panel->form().slOpacity, 50, 51);
}
BENCHMARK(BM_BlendingOpacityStepToValidated)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Memcpy_PreviewLevelRgba(benchmark::State& state)
{
    Bench::memcpyBaseline(state, std::size_t(kEffectPreviewW) * kEffectPreviewH * 4);
}
BENCHMARK(BM_Memcpy_PreviewLevelRgba)->Unit(benchmark::kMicrosecond);

#if ORVIK_BENCH_OPENCV
// The shadow's blur alone: the preview level's alpha, size 20 at an eighth.
void BM_OpenCV_GaussianBlur_PreviewAlpha(benchmark::State& state)
{
    const Bench::OpenCVThreads one(true);
    cv::Mat m(kEffectPreviewH, kEffectPreviewW, CV_8UC1), out;
    cv::randu(m, 0, 256);
    // Integer division turns size 20 into 2 at an eighth of the scale. The kernel is 2 * radius +
    // 1 wide because OpenCV requires an odd size; a radius of 3 would give 7 x 7. Sigma 0 lets
    // OpenCV derive it from that size.
    const int radius = LayerEffect::BlurRadius(20 / 8);
    for (auto _ : state) {
        cv::GaussianBlur(m, out, cv::Size(2 * radius + 1, 2 * radius + 1), 0);
        benchmark::ClobberMemory();
    }
    // Counts the alpha bytes read and written: 2 * 375000 = 750000 per iteration.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * 2 * kEffectPreviewW * kEffectPreviewH);
}
BENCHMARK(BM_OpenCV_GaussianBlur_PreviewAlpha)->Unit(benchmark::kMicrosecond);
#endif

} // namespace
