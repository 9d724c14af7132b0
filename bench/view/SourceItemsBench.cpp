// What a pane pays per frame for its image: a 4096x4096 RGBA 8-bit noisy
// pyramid in a 1920x1080 view, one thread. A full redraw with every tile
// resident at 100 % and at fit-to-window, the first frame after connecting
// (conversion and upload of every visible tile, counting the frames until
// nothing is pending), and a partial frame that redraws only a moving
// 200-pixel brush outline's area. Each beside a memcpy of the frame's bytes.
#include "platform/gpu/GpuDevice.h"
#include "storage/DataPyramid.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/Region.h"
#include "NoisyDocument.h"
#include "support/MemcpyBaseline.h"
#include "view/D3DContext.h"
#include "view/Decoration.h"
#include "view/FastViewport.h"
#include "view/GPUCaps.h"
#include "view/GPUWidget.h"
#include "view/ItemHost.h"
#include "view/SourceItems.h"
#include "view/TextureGrid.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::GPU;

namespace {

constexpr int kPaneW = 1920, kPaneH = 1080, kDocSide = 4096;

struct PaneHost : ItemHost {
    double scale = 1;
    DPoint offset{0, 0};
    DPoint GetScales() const override { return {scale, scale}; }
    DRect VisibleImageRect(DrawItemWO*, bool clip) const override
    {
        const DRect r(offset.x / scale, offset.y / scale, (kPaneW + offset.x) / scale, (kPaneH + offset.y) / scale);
        return clip ? r.intersected(DRect(0, 0, kDocSide, kDocSide)) : r;
    }
    DPoint ImageToView(const DPoint& p, DrawItemWO*) const override
    {
        return {p.x * scale - offset.x, p.y * scale - offset.y};
    }
    CMM::cProfile::ptr_t MonitorProfile() const override { return {}; }
    cTexture* TransparencyChecker() override { return nullptr; }
    void RequestRepaint(bool) override {}
};

// A shown 1920x1080 widget whose device is acquired while it lives, with
// a scene open and a projection from view to back-buffer pixels.
struct Pane {
    std::unique_ptr<GPUWidget> widget;
    std::unique_ptr<FastViewport> viewport;
    Pane()
    {
        GPUCaps::ForgetAll();
        D3D::Shutdown();
        Platform::Gpu::System::config() = Platform::Gpu::AdapterConfig::capable();
        widget = std::make_unique<GPUWidget>();
        widget->resize(kPaneW, kPaneH);
        widget->show();
        if (!widget->AcquireDevice())
            throw std::runtime_error("no device");
        viewport = std::make_unique<FastViewport>(widget.get());
        auto* c = widget->Context();
        if (c->restoreFlags) {
            widget->InitRenderStates(c->restoreFlags == 1);
            c->restoreFlags = 0;
        }
        c->BeginScene();
        Platform::Gpu::Viewport vp;
        vp.width = kPaneW;
        vp.height = kPaneH;
        Platform::Gpu::Matrix m = Platform::Gpu::Matrix::identity();
        m.m[0][0] = 2.0f / kPaneW;
        m.m[1][1] = -2.0f / kPaneH;
        m.m[3][0] = -1.0f;
        m.m[3][1] = 1.0f;
        c->SetViewport(vp, m);
    }
    ~Pane()
    {
        widget->Context()->EndScene(false);
        widget->Context()->ReleaseResources(false);
        widget->ReleaseDevice();
    }
    // One frame of the item over region; false when it had nothing to draw.
    bool frame(DrawItemGPU& item, Region& dirty, const Region& paint)
    {
        dirty.clear();
        if (!item.TestPaint(*viewport, dirty, IRect(0, 0, kPaneW, kPaneH), false, nullptr))
            return false;
        if (item.IsAffected(paint))
            item.Paint(*viewport, paint);
        return true;
    }
};

void BM_PaneMemcpy(benchmark::State& state)
{
    Bench::memcpyBaseline(state, std::size_t(kPaneW) * kPaneH * 4);
}
BENCHMARK(BM_PaneMemcpy)->Unit(benchmark::kMillisecond);

void fullRedraw(benchmark::State& state, bool fit)
{
    DataPyramid& doc = Bench::noisyDocument(kDocSide);
    Pane pane;
    PaneHost host;
    if (fit) {
        host.scale = double(kPaneH) / kDocSide;
        host.offset = DPoint{-(kPaneW - kDocSide * host.scale) / 2, 0};
    } else {
        host.offset = DPoint{1024, 1024};
    }
    VirtualImage item(&host, &doc, {}, 2, 1.0f);
    Region dirty;
    const Region all(IRect(0, 0, kPaneW, kPaneH));
    // Bring every visible tile in first.
    for (int i = 0; i < 1000 && pane.frame(item, dirty, all) && item.Grid().Pending() > 0; ++i) {
    }
    auto& counters = pane.widget->Context()->device->counters();
    const int draws = counters.drawPrimitive;
    for (auto _ : state)
        pane.frame(item, dirty, all);
    state.counters["draws_per_frame"] = double(counters.drawPrimitive - draws) / double(state.iterations());
    state.counters["level"] = item.LastSampling().level;
    state.counters["tiles"] = item.Grid().Columns() * item.Grid().Rows();
}
BENCHMARK_CAPTURE(fullRedraw, zoom100, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fullRedraw, fit, true)->Unit(benchmark::kMillisecond);

void firstFrameAfterConnecting(benchmark::State& state)
{
    DataPyramid& doc = Bench::noisyDocument(kDocSide);
    Pane pane;
    PaneHost host;
    host.offset = DPoint{1024, 1024};
    const Region all(IRect(0, 0, kPaneW, kPaneH));
    Region dirty;
    int frames = 0;
    for (auto _ : state) {
        // A new item: its grid holds nothing yet.
        VirtualImage item(&host, &doc, {}, 2, 1.0f);
        pane.frame(item, dirty, all);
        state.PauseTiming();
        frames = 1;
        while (item.Grid().Pending() > 0 && frames < 1000) {
            pane.frame(item, dirty, all);
            ++frames;
        }
        state.ResumeTiming();
    }
    state.counters["frames_to_settle"] = frames;
}
BENCHMARK(firstFrameAfterConnecting)->Unit(benchmark::kMillisecond)->Iterations(5);

// The image and a 200-pixel brush circle moving by 8 pixels a frame: only
// the circle's old and new areas are redrawn.
void brushOutlineFrame(benchmark::State& state)
{
    DataPyramid& doc = Bench::noisyDocument(kDocSide);
    Pane pane;
    PaneHost host;
    host.offset = DPoint{1024, 1024};
    VirtualImage item(&host, &doc, {}, 2, 1.0f);
    Region dirty;
    const Region all(IRect(0, 0, kPaneW, kPaneH));
    for (int i = 0; i < 1000 && pane.frame(item, dirty, all) && item.Grid().Pending() > 0; ++i) {
    }
    Decoration brush;
    brush.SetDrawMode(cDecoShape::kInverted);
    brush.AddPie(DPoint{0, 0}, 100, 1, 0, 2 * M_PI, false, true, 1);
    brush.Refresh();
    int step = 0;
    std::int64_t pixels = 0;
    for (auto _ : state) {
        step = (step + 1) % 100;
        brush.SetTransform(DAffineTransform(1, 0, 0, 0, 1, 0, 500 + 8 * step, 500, 1));
        Region region;
        brush.TestPaint(*pane.viewport, region, IRect(0, 0, kPaneW, kPaneH), false, nullptr);
        pixels += std::int64_t(region.boundingRect().width()) * region.boundingRect().height();
        Region unused;
        item.TestPaint(*pane.viewport, unused, IRect(0, 0, kPaneW, kPaneH), false, nullptr);
        item.Paint(*pane.viewport, region);
        brush.Paint(*pane.viewport, region);
    }
    state.counters["dirty_px"] = double(pixels) / double(state.iterations());
}
BENCHMARK(brushOutlineFrame)->Unit(benchmark::kMillisecond);

} // namespace
