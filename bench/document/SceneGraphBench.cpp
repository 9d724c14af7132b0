// The whole scene graph over ten 4096x4096 8-bit RGBA raster layers with
// soft alpha (the top one masked), validated synchronously unless noted:
// - a 256x256 change of one layer re-rendered to Validated at level 0;
// - a full render at level 0 (a new graph) and at level 2 (everything dirty);
// - a 128x128 mask dab to Validated at zoom 1 and 0.25;
// - with a quarter of the image visible, the time to the first pass of the
//   job on the work thread.
// Each beside a memcpy of the bytes the step reads plus writes: every
// layer's four channels over the area and the composite's over it once.

#include "document/ActiveLayers.h"
#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/RasterLayer.h"
#include "document/SceneGraph.h"
#include "document/scenegraph/SceneViewport.h"
#include "storage/PixelPlane.h"

#include "support/MemcpyBaseline.h"
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <memory>

using namespace Orvik;
using namespace Orvik::Document;
using Orvik::Document::Detail::cSceneGraph;
using DataStorage::DataChannel;

namespace {

constexpr int kSide = 4096;
constexpr int kLayers = 10;
constexpr std::uint32_t kRgba = 0x201C;

void paint(DataChannel& ch, int seed, bool alpha)
{
    for (int t = 0; t < ch.tileCount(); ++t) {
        DataChannel::TileReadWrite w(&ch, t);
        for (int i = 0; i < 4096; ++i) {
            const int v = (i * 7 + t * 13 + seed * 31) & 255;
            // Soft alpha: every value from 32 to 223.
            w.data()[i] = std::uint8_t(alpha ? 32 + (v % 192) : v);
        }
    }
}

struct View : Document::Detail::SceneViewport {
    double scale = 1.0;
    DRect visible{0, 0, kSide, kSide};
    double GetScale() const override { return scale; }
    DRect VisibleImageRect() const override { return visible; }
};

struct Scene {
    Scene()
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "bench";
            static char* argv[] = {name, nullptr};
            static QCoreApplication app(argc, argv);
        }
        doc = DocumentData::ptr_t(new DocumentData);
        doc.data()->SetChannels(DataStorage::ChannelSet(kRgba));
        doc.data()->SetElementType(DataStorage::kTypeUInt8);
        doc.data()->SetSize(kSide, kSide);
        auto* root = static_cast<LayerGroup*>(doc.data()->RootForEdit().data());
        for (int i = kLayers; i >= 1; --i) {
            PlanePtr plane =
                PlanePtr::make(DataStorage::ChannelSet(kRgba), DataStorage::kTypeUInt8, ISize{kSide, kSide});
            for (int id : {2, 3, 4, 13})
                paint(*plane.data()->getWritableChannel(id), id + 5 * i, id == 13);
            auto* l = new RasterLayer;
            l->SetId(std::uint32_t(i));
            l->SetPixels(plane);
            l->SetBlendChannels(DataStorage::ChannelSet(kRgba | (1u << 14)));
            l->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
            if (i == kLayers) {
                ChannelPtr mask = ChannelPtr::make(ISize{kSide, kSide}, int(DataStorage::kTypeUInt8));
                paint(*mask.data(), 3, true);
                l->SetMask(mask);
            }
            l->CalcBounds(nullptr);
            root->ChildrenForEdit().push_back(Layer::ptr_t(l));
        }
    }
    void show(cSceneGraph& g) const { g.UpdateFromDocument(doc, 0, ActiveLayers(), 1); }
    // Writes v over area of a layer's colour channels and reports it.
    void change(cSceneGraph& g, std::uint32_t id, const IRect& area, std::uint8_t v)
    {
        auto* l = static_cast<RasterLayer*>(doc->FindLayer(id).data());
        DataStorage::PixelPlane* p = l->ContentForEdit()->detach();
        for (int c : {2, 3, 4})
            p->getWritableChannel(c)->fillRect(area, &v);
        g.InvalidateNodeRegion(id, DataStorage::ChannelSet(0x1C),
                               DataStorage::ChannelRegion(DataStorage::Region(area), DataStorage::ChannelSet(0x1C)));
    }
    void dab(cSceneGraph& g, const IRect& area, std::uint8_t v)
    {
        Layer* l = doc->FindLayer(kLayers).data();
        l->MaskForEdit().detach()->fillRect(area, &v);
        g.InvalidateNodeRegion(kLayers, DataStorage::ChannelSet(1u << 14),
                               DataStorage::ChannelRegion(DataStorage::Region(area), DataStorage::ChannelSet(1u << 14)));
    }

    DocumentData::ptr_t doc;
};

Scene& scene()
{
    static Scene s;
    return s;
}

std::int64_t areaBytes(std::int64_t pixels)
{
    return pixels * 4 * (kLayers + 1);
}

} // namespace

void BM_SceneGraphMemcpy(benchmark::State& state)
{
    const std::size_t side = std::size_t(state.range(0));
    Orvik::Bench::memcpyBaseline(state, side * side * 4 * (kLayers + 1) / 2);
}
BENCHMARK(BM_SceneGraphMemcpy)->Arg(128)->Arg(256)->Arg(1024)->Arg(4096)->ArgName("side")->Unit(benchmark::kMillisecond)->UseRealTime();

// One layer's 256x256 change rendered to Validated at level 0.
void BM_SceneGraphChangeToValidated(benchmark::State& state)
{
    Scene& s = scene();
    cSceneGraph g(0, false);
    s.show(g);
    g.Validate(Document::Detail::SGValidateFullSync);
    std::uint8_t v = 0;
    const IRect area{1536, 1536, 1792, 1792};
    for (auto _ : state) {
        state.PauseTiming();
        QCoreApplication::processEvents();
        v = std::uint8_t(v + 17);
        state.ResumeTiming();
        s.change(g, 5, area, v);
        g.Validate(Document::Detail::SGValidateFullSync);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * areaBytes(256 * 256));
}
BENCHMARK(BM_SceneGraphChangeToValidated)->Unit(benchmark::kMillisecond)->UseRealTime();

// A new graph rendered at level 0, or everything re-rendered at level 2.
void BM_SceneGraphFullRender(benchmark::State& state)
{
    Scene& s = scene();
    const int level = int(state.range(0));
    View view;
    view.scale = 1.0 / double(1 << level);
    std::unique_ptr<cSceneGraph> kept;
    if (level > 0) {
        kept = std::make_unique<cSceneGraph>(0, false);
        s.show(*kept);
        kept->Validate(Document::Detail::SGValidateFullSync);
        kept->SetViewport(&view);
    }
    for (auto _ : state) {
        if (level == 0) {
            cSceneGraph g(0, false);
            s.show(g);
            g.Validate(Document::Detail::SGValidateFullSync);
            state.PauseTiming();
            QCoreApplication::processEvents();
            state.ResumeTiming();
        } else {
            kept->InvalidateNode(0, DataStorage::ChannelSet(kRgba));
            kept->Validate(Document::Detail::SGValidateViewSync);
            state.PauseTiming();
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
    }
    if (kept)
        kept->SetViewport(nullptr);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * areaBytes(std::int64_t(kSide >> level) * (kSide >> level)));
}
BENCHMARK(BM_SceneGraphFullRender)->Arg(0)->Arg(2)->ArgName("level")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A 128x128 change of the top layer's mask to Validated at the view's zoom.
void BM_SceneGraphMaskDab(benchmark::State& state)
{
    Scene& s = scene();
    View view;
    view.scale = state.range(0) == 100 ? 1.0 : 0.25;
    cSceneGraph g(0, false);
    s.show(g);
    g.Validate(Document::Detail::SGValidateFullSync);
    g.SetViewport(&view);
    g.InvalidateNode(0, DataStorage::ChannelSet(kRgba));
    g.Validate(Document::Detail::SGValidateViewSync); // the level of the zoom, complete
    std::uint8_t v = 0;
    int x = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QCoreApplication::processEvents();
        v = std::uint8_t(v + 29);
        x = (x + 192) % (kSide - 128);
        state.ResumeTiming();
        s.dab(g, {x, 2048, x + 128, 2176}, v);
        g.Validate(Document::Detail::SGValidateViewSync);
    }
    g.SetViewport(nullptr);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * areaBytes(128 * 128));
}
BENCHMARK(BM_SceneGraphMaskDab)->Arg(100)->Arg(25)->ArgName("zoomPercent")->Unit(benchmark::kMillisecond)->UseRealTime();

// Everything dirty, a quarter visible: from the start of the job on the
// work thread to its first pass reaching the shown pyramid.
void BM_SceneGraphQuarterVisibleFirstPass(benchmark::State& state)
{
    Scene& s = scene();
    View view;
    view.visible = DRect{1024, 1024, 3072, 3072};
    cSceneGraph g(0, false);
    s.show(g);
    g.Validate(Document::Detail::SGValidateFullSync);
    g.SetViewport(&view);
    int passes = 0;
    QObject::connect(&g.CompositePyramid(), &DataStorage::DataPyramid::Updated, [&] { ++passes; });
    for (auto _ : state) {
        state.PauseTiming();
        g.InvalidateNode(0, DataStorage::ChannelSet(kRgba));
        passes = 0;
        state.ResumeTiming();
        g.Validate(Document::Detail::SGValidateFull);
        // Sleeps until the job's hand-over arrives (no spinning beside it).
        while (passes == 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.PauseTiming();
        g.WaitIdle();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    g.SetViewport(nullptr);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * areaBytes(2048 * 2048));
}
BENCHMARK(BM_SceneGraphQuarterVisibleFirstPass)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
