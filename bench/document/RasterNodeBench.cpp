// One 4096x4096 8-bit RGBA raster layer with a layer mask, rendered by its
// scene-graph node on one thread: the first prepare and render at level 0
// and at level 2, then again after a 256x256 pixel change; and the bytes
// prepare copies into the node's cache for a layer on the 64-pixel grid
// (tiles are shared, so none). Beside a memcpy of the layer's bytes.
//
// Bytes are read plus written: the layer's four channels read once and the
// level's composite written once (level 2: a sixteenth of them).

#include "document/RasterLayer.h"
#include "document/scenegraph/RasterNode.h"
#include "storage/JobsPool.h"
#include "storage/PixelFormat.h"

#include "support/MemcpyBaseline.h"
#include <benchmark/benchmark.h>

using namespace Orvik;
using namespace Orvik::Document;
using namespace Orvik::Document::Detail;
using DataStorage::DataChannel;

namespace {

constexpr int kSide = 4096;
constexpr std::uint32_t kRgba = 0x201C;

void paintTiles(DataChannel& ch, int seed)
{
    for (int t = 0; t < ch.tileCount(); ++t) {
        DataChannel::TileReadWrite w(&ch, t);
        for (int i = 0; i < 4096; ++i)
            w.data()[i] = std::uint8_t((i * 7 + t * 13 + seed * 31) & 255);
    }
}

Layer::ptr_t makeLayer()
{
    PlanePtr plane =
        PlanePtr::make(DataStorage::ChannelSet(kRgba), DataStorage::kTypeUInt8, ISize{kSide, kSide});
    for (int id : {2, 3, 4, 13})
        paintTiles(*plane.data()->getWritableChannel(id), id);
    auto* l = new RasterLayer;
    l->SetId(1);
    l->SetPixels(plane);
    l->SetBlendChannels(DataStorage::ChannelSet(kRgba | (1u << 14)));
    l->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
    ChannelPtr mask = ChannelPtr::make(ISize{kSide, kSide}, int(DataStorage::kTypeUInt8));
    paintTiles(*mask.data(), 5);
    l->SetMask(mask);
    l->CalcBounds(nullptr);
    return Layer::ptr_t(l);
}

struct Scene {
    explicit Scene(Layer* layer)
        : format(DataStorage::ChannelSet(kRgba), DataStorage::kTypeUInt8),
          composite(format, {kSide, kSide}, {}, kNodeMinLevelSide), node(new cRasterLayerSG)
    {
        node.data()->layerId = layer->GetId();
        node.data()->previousLayer = layer;
        node.data()->currentLayer = layer;
        node.data()->Adopt(format, {kSide, kSide}, {}, nullptr, 0);
    }
    void prepareAndRender(int level)
    {
        ChangeRecord dirty;
        bool start = false;
        node.data()->Prepare(dirty, true, true, start);
        dirty.addTo(composite);
        PlaneRegionList::Level& l = composite.level(level);
        const ChannelRegion want = l.dirty;
        IRect changed;
        node.data()->Render(l, want, true, changed, cancel, aux, nullptr);
        l.dirty.subtract(want);
    }

    PixelFormat format;
    PlaneRegionList composite;
    cBaseNodeSG::ptr_t node;
    cSceneAuxStore aux;
    CancelWord cancel{0};
};

std::int64_t levelBytes(int level)
{
    const std::int64_t side = kSide >> level;
    return side * side * 4 * 2;
}

struct OneThread {
    OneThread() : saved(Orvik::hardwareThreads) { Orvik::hardwareThreads = 1; }
    ~OneThread() { Orvik::hardwareThreads = saved; }
    int saved;
};

} // namespace

void BM_RasterNodeMemcpy(benchmark::State& state)
{
    Orvik::Bench::memcpyBaseline(state, std::size_t(kSide) * kSide * 4);
}
BENCHMARK(BM_RasterNodeMemcpy)->Unit(benchmark::kMillisecond)->UseRealTime();

// A new node: the caches and levels are built, then the level is rendered.
void BM_RasterNodeFirstRender(benchmark::State& state)
{
    OneThread one;
    const int level = int(state.range(0));
    Layer::ptr_t layer = makeLayer();
    for (auto _ : state) {
        Scene scene(layer.data());
        scene.prepareAndRender(level);
        benchmark::DoNotOptimize(scene.composite.level(level).plane.getChannel(13));
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * levelBytes(level));
}
BENCHMARK(BM_RasterNodeFirstRender)
    ->Arg(0)
    ->Arg(2)
    ->ArgName("level")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A 256x256 change of the layer's pixels, reported to the node and rendered.
void BM_RasterNodeAfterChange(benchmark::State& state)
{
    OneThread one;
    const int level = int(state.range(0));
    Layer::ptr_t layer = makeLayer();
    Scene scene(layer.data());
    scene.prepareAndRender(level);
    std::uint8_t v = 0;
    const IRect change{1024, 1024, 1280, 1280};
    for (auto _ : state) {
        state.PauseTiming();
        v = std::uint8_t(v + 17);
        DataStorage::PixelPlane* p = layer.data()->ContentForEdit()->detach();
        for (int id : {2, 3, 4})
            p->getWritableChannel(id)->fillRect(change, &v);
        scene.node.data()->AddDirtyRect(DataStorage::ChannelSet(0x1C), change);
        state.ResumeTiming();
        scene.prepareAndRender(level);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * 256 * 256 * 4 * 2 >> (2 * level));
}
BENCHMARK(BM_RasterNodeAfterChange)
    ->Arg(0)
    ->Arg(2)
    ->ArgName("level")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Tiles of the node's cache that are not the layer's own: copied bytes.
void BM_RasterNodePrepareCopiedBytes(benchmark::State& state)
{
    OneThread one;
    Layer::ptr_t layer = makeLayer();
    std::int64_t copied = 0;
    for (auto _ : state) {
        Scene scene(layer.data());
        ChangeRecord dirty;
        bool start = false;
        scene.node.data()->Prepare(dirty, true, true, start);
        state.PauseTiming();
        copied = 0;
        const DataStorage::PixelPlane& cache = scene.node->contentCache.level(0).plane();
        for (int id : {2, 3, 4, 13}) {
            const DataChannel* c = cache.getChannel(id);
            const DataChannel* own = layer->GetPixels()->getChannel(id);
            for (int t = 0; t < c->tileCount(); ++t)
                if (c->tileRecord(t) != own->tileRecord(t))
                    copied += 4096;
        }
        state.ResumeTiming();
    }
    state.counters["bytesCopied"] = double(copied);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kSide) * kSide * 4);
}
BENCHMARK(BM_RasterNodePrepareCopiedBytes)->Unit(benchmark::kMillisecond)->UseRealTime();
