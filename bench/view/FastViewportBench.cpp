// Whole frames of a fast viewport on its widget (test pass, clearing, the
// partial-draw mask, presenting): a 4096x4096 RGBA 8-bit noisy document in
// a 1920x1080 pane, one thread. A forced full redraw at 100 % and at
// fit-to-window with every tile resident, the first frame after connecting
// with the number of frames until nothing is pending, and the frame that
// follows a 200-pixel brush outline moving by 8 pixels. The memcpy of one
// pane (BM_PaneMemcpy in SourceItemsBench.cpp) is the yardstick.
#include "NoisyDocument.h"
#include "platform/gpu/GpuDevice.h"
#include "storage/Region.h"
#include "view/D3DContext.h"
#include "view/Decoration.h"
#include "view/FastViewport.h"
#include "view/GPUCaps.h"
#include "view/GPUWidget.h"
#include "view/SourceItems.h"
#include "view/TextureGrid.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::GPU;

namespace {

constexpr int kViewW = 1920, kViewH = 1080, kViewDoc = 4096;

// A shown widget with one viewport over all of it; frames are rendered by
// hand (no event loop runs).
struct ViewportPane {
    std::unique_ptr<GPUWidget> widget;
    std::unique_ptr<FastViewport> viewport;
    ViewportPane()
    {
        GPUCaps::ForgetAll();
        D3D::Shutdown();
        Platform::Gpu::System::config() = Platform::Gpu::AdapterConfig::capable();
        widget = std::make_unique<GPUWidget>();
        widget->resize(kViewW, kViewH);
        widget->show();
        viewport = std::make_unique<FastViewport>();
        FastViewport::Environment env;
        env.applicationActive = [] { return true; };
        viewport->SetEnvironment(env);
        viewport->SetWidget(widget.get());
        viewport->SetViewportRect(IRect(0, 0, kViewW, kViewH));
        viewport->show();
    }
    ~ViewportPane() { viewport.reset(); }

    VirtualImage* base() const { return dynamic_cast<VirtualImage*>(viewport->GetBaseSource()); }
    // Frames until the base has no tile pending; the count.
    int settle()
    {
        int frames = 0;
        do {
            widget->Render();
            ++frames;
        } while (base() && base()->Grid().Pending() > 0 && frames < 1000);
        return frames;
    }
};

void viewportFullRedraw(benchmark::State& state, bool fit)
{
    DataPyramid& doc = Bench::noisyDocument(kViewDoc);
    ViewportPane pane;
    pane.viewport->ConnectSource(&doc, {}, 0, 1.0f);
    if (fit)
        pane.viewport->FitImage(false);
    else
        pane.viewport->SetPivotScale({kViewDoc / 2.0, kViewDoc / 2.0}, {1, 1}, false);
    pane.settle();
    for (auto _ : state) {
        pane.viewport->OnScreenChanged(); // the whole pane again
        pane.widget->Render();
    }
    state.counters["level"] = pane.base()->LastSampling().level;
    state.counters["tiles"] = pane.base()->Grid().Columns() * pane.base()->Grid().Rows();
    pane.viewport->DisconnectAll();
}
BENCHMARK_CAPTURE(viewportFullRedraw, zoom100, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(viewportFullRedraw, fit, true)->Unit(benchmark::kMillisecond);

void viewportFirstFrame(benchmark::State& state)
{
    DataPyramid& doc = Bench::noisyDocument(kViewDoc);
    ViewportPane pane;
    int frames = 0;
    for (auto _ : state) {
        pane.viewport->SetRequestedView({kViewDoc / 2.0, kViewDoc / 2.0}, {1, 1});
        pane.viewport->ConnectSource(&doc, {}, 0, 1.0f);
        pane.widget->Render();
        state.PauseTiming();
        frames = 1 + pane.settle();
        pane.viewport->DisconnectSource(&doc);
        state.ResumeTiming();
    }
    state.counters["frames_to_settle"] = frames;
}
BENCHMARK(viewportFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

void viewportBrushFrame(benchmark::State& state)
{
    DataPyramid& doc = Bench::noisyDocument(kViewDoc);
    ViewportPane pane;
    pane.viewport->ConnectSource(&doc, {}, 0, 1.0f);
    pane.viewport->SetPivotScale({kViewDoc / 2.0, kViewDoc / 2.0}, {1, 1}, false);
    Decoration brush;
    brush.SetDrawMode(cDecoShape::kInverted);
    brush.AddPie(DPoint{0, 0}, 100, 1, 0, 2 * M_PI, false, true, 1);
    brush.Refresh();
    pane.viewport->ConnectDecoration(&brush);
    pane.settle();
    int step = 0;
    std::int64_t pixels = 0;
    for (auto _ : state) {
        step = (step + 1) % 100;
        brush.SetTransform(DAffineTransform(1, 0, 0, 0, 1, 0, 500 + 8 * step, 500, 1));
        pane.widget->Render();
        const IRect b = pane.viewport->PaintedRegion().boundingRect();
        pixels += std::int64_t(b.width()) * b.height();
    }
    state.counters["dirty_px"] = double(pixels) / double(state.iterations());
    pane.viewport->DisconnectDecoration(&brush);
    pane.viewport->DisconnectAll();
}
BENCHMARK(viewportBrushFrame)->Unit(benchmark::kMillisecond);

} // namespace
