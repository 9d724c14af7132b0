// The refinement panel on a 12 MP document (4000 x 3000) with a 20-px
// band (EdgeRadius 20): a slider move until its result is written into the
// foreground layer's mask. Uncached: the radius changes, so the band
// stages run again; cached: Contrast, so only the curve runs. The memcpy
// baseline moves the mask's bytes read plus written.
#include "masking/refine/RefineEdgeUI.h"

#include "bench/support/MemcpyBaseline.h"
#include "color/ColorXForm.h"
#include "document/DocumentData.h"
#include "document/RasterLayer.h"
#include "document/WorkSpace.h"
#include "gui/widgets/OrvikParam.h"
#include "gui/widgets/PowerParam.h"
#include "masking/refine/RefineEdgeForm.h"
#include "masking/refine/RefineThread.h"
#include "storage/PixelFormat.h"
#include "storage/PixelTransfer.h"
#include "tools/base/DataUtils.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace RefineDialogBench {

using namespace Orvik;
using namespace Orvik::DataStorage;

// Measures how long the refinement panel takes to bring a changed slider into the foreground mask.
// One Scene, built on first use and shared by both slider benchmarks, holds a workspace with three
// layers, the tags that give each layer its role, and the connected panel. Each timed step sets a
// control, emits its signal and blocks in waitForCalc. The scene leaves the radius at 20, where
// the uncached benchmark begins, so its first step is already a change.
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// Qt allows one application object, so an existing QApplication is reused. Otherwise the platform
// is set before construction, when Qt reads it, and argc and argv are static because QApplication
// keeps using them for its whole life.
QApplication* dialogApplication()
{
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return app;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_masking";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
}

// Members are destroyed in reverse order, so the panel goes before the DataUtils and the workspace
// it was connected to.
struct Scene {
    std::unique_ptr<Document::WorkSpace> ws;
    DataUtils data;
    std::unique_ptr<RefineEdgeUI> panel;

    Scene()
    {
        dialogApplication();
        registerColorServices();
        ws = std::make_unique<Document::WorkSpace>(3, false);
        Document::DocumentData::ptr_t doc(new Document::DocumentData);
        doc.data()->SetSize(kWidth, kHeight);
        const int ids[] = {kChRed, kChGreen, kChBlue, -1};
        const PixelFormat format(ids, kTypeUInt8);
        std::vector<std::uint8_t> px(std::size_t(kWidth) * kHeight * 3);
        Document::ChannelPtr mask = Document::ChannelPtr::make(ISize{kWidth, kHeight}, kTypeUInt8);
        std::vector<std::uint8_t> m(std::size_t(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y) {
            // Row 0 gives 2000 + 0 + 30 = 2030, row 2 gives 2000 + 1 = 2001. The edge stays
            // between 1960 and 2070, so a 20-px band never reaches the left or right side.
            const int edge = 2000 + int(40.0 * std::sin(y / 50.0)) + ((y % 9) < 2 ? 30 : 0);
            for (int x = 0; x < kWidth; ++x) {
                const bool inside = x < edge;
                std::uint8_t* q = &px[(std::size_t(y) * kWidth + x) * 3];
                q[0] = inside ? 180 : 40;
                q[1] = inside ? 120 : 150;
                q[2] = inside ? 60 : 70;
                m[std::size_t(y) * kWidth + x] = inside ? 255 : 0;
            }
        }
        setData(*mask.data(), mask->rect(), m.data(), 0);
        // The layers show the same picture in separate planes. Their ids must match the tags set
        // below: 2 is the foreground and carries the mask, 3 is the background and is hidden.
        for (std::uint32_t id : {1u, 2u, 3u}) {
            Document::PlanePtr plane = Document::PlanePtr::make(format.getChannels(), kTypeUInt8, ISize{kWidth, kHeight});
            tSetData(*plane.data(), plane->rect(), px.data(), 0, format);
            auto* layer = new Document::RasterLayer;
            layer->SetId(id);
            layer->SetPixels(plane);
            if (id == 2)
                layer->SetMask(mask);
            if (id == 3)
                layer->SetVisible(false);
            Document::Layer::ptr_t ptr(layer);
            doc.data()->AddLayer(ptr, 0, 0, 1);
        }
        ws->SetDocument(doc);
        data.workSpace = ws.get();
        data.originalTag = 1;
        data.foregroundTag = 2;
        data.backgroundTag = 3;
        panel = std::make_unique<RefineEdgeUI>();
        panel->setPollInterval(std::chrono::milliseconds(1));
        panel->OnConnect(&data, nullptr);
        // One full calculation outside the timed loops, so the cached benchmark finds the band
        // stages done even when a filter runs it alone.
        move(panel->form().pwrEdgeRadius, 20);
    }
    ~Scene() { panel->OnDisconnect(false); }

    template <class Row>
    void move(Row* row, int v)
    {
        row->setValue(v);
        emit row->valueChanged(v);
        panel->waitForCalc(false);
    }
};

Scene& scene()
{
    // Never deleted, so no widget is torn down during static destruction.
    static Scene* s = new Scene;
    return *s;
}

void BM_RefineDialogSliderUncached12MP(benchmark::State& state)
{
    Scene& s = scene();
    int radius = 20;
    for (auto _ : state) {
        radius = radius == 20 ? 21 : 20;
        s.move(s.panel->form().pwrEdgeRadius, radius);
    }
}
BENCHMARK(BM_RefineDialogSliderUncached12MP)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_RefineDialogSliderCached12MP(benchmark::State& state)
{
    Scene& s = scene();
    int contrast = 0;
    for (auto _ : state) {
        // From 0 the values run 10, 11, 10, 11, 10: each step is a real change while the radius
        // stays put.
        contrast = contrast == 10 ? 11 : 10;
        s.panel->form().vContrast->setIntValue(contrast);
        emit s.panel->form().vContrast->valueChanged(contrast);
        s.panel->waitForCalc(false);
    }
}
BENCHMARK(BM_RefineDialogSliderCached12MP)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The mask read and written once: 2 bytes a pixel.
void BM_RefineDialogMemcpyBaseline(benchmark::State& state)
{
    Bench::memcpyBaseline(state, std::size_t(kWidth) * kHeight);
}
BENCHMARK(BM_RefineDialogMemcpyBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace RefineDialogBench
