// Layers that go through the render steps, on one thread: a 4096x4096
// 8-bit RGBA raster layer with a shadow-like effect at opacity 0.5 (layer
// copy, effect composite, opacity interpolation), rendered first at levels
// 0 and 2 and again after a 256x256 pixel change; and an adjustment layer
// over such a layer re-rendered after the same change. Beside a memcpy of
// the bytes of the changed area.
//
// Bytes are read plus written: for a first render the layer's four
// channels read and the level's composite written; after a change the
// same for the 256x256 area.

#include "document/LayerKinds.h"
#include "document/RasterLayer.h"
#include "document/scenegraph/AdjustNode.h"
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

constexpr int kStepsSide = 4096;
// Bits 2, 3, 4 and 13 are set (0x1C + 0x2000), the same ids the loops below use: three colour
// channels and alpha in 13.
constexpr std::uint32_t kStepsRgba = 0x201C;

// A zero-distance shadow: the layer's alpha in a flat colour.
class StepsShadow : public LayerEffect {
public:
    StepsShadow() : combiner_(new LayerCombiner) {}
    StepsShadow* Clone() const override { return new StepsShadow(*this); }
    int GetPlacement() const override { return Behind; }
    int GetType() const override { return TypeDropShadow; }
    // Nothing to scale: the effect has no size or distance, so it renders the same way at each
    // level.
    void Scale(float) override {}
    LayerCombiner::ptr_t GetCombiner() const override { return combiner_; }
    LayerCombiner::ptr_t* CombinerRef() override { return &combiner_; }
    // Works on 8-bit channels only and writes only inside the dirty area; scale, cancel flag and
    // buffers are ignored.
    void Render(const DataStorage::ChannelRegion& dirty, const DataChannel& layerAlpha, float,
                DataStorage::PixelPlane& level, IRect&, const std::atomic<int>*, Buffers&) const override
    {
        // With an empty layer alpha the colour is still filled, but channel 13 keeps what it held.
        const DataChannel* alpha = layerAlpha.width() > 0 ? &layerAlpha : nullptr;
        const DataStorage::Region area = dirty.totalRegion();
        const std::uint8_t black = 0;
        for (int id : {2, 3, 4})
            for (const IRect& r : area.rects())
                level.getWritableChannel(id)->fillRect(r, &black);
        if (alpha)
            level.getWritableChannel(13)->copyRects(*alpha, area.rects(), {0, 0});
    }

private:
    LayerCombiner::ptr_t combiner_;
};

// Inverts the colour channels in place. The source plane is ignored, so the destination must
// already hold the pixels to adjust; alpha is left alone.
class StepsInvert : public Adjustment {
public:
    StepsInvert* Clone() const override { return new StepsInvert(*this); }
    void Reset() override {}
    int GetType() const override { return TypeInvert; }
    void Apply(const DataStorage::PixelPlane&, DataStorage::PixelPlane& destination,
               const DataStorage::ChannelRegion& dirty, DataStorage::ProgressData*, Buffers*) const override
    {
        for (int id : {2, 3, 4}) {
            DataChannel* ch = destination.getWritableChannel(id);
            // Relies on the rects of a region not overlapping: a pixel visited twice would return
            // to its old value.
            for (const IRect& r : dirty.region(id).rects())
                for (int t = 0; t < ch->tileCount(); ++t) {
                    const IRect whole = ch->tileRect(t);
                    const IRect part = IRect::intersected(whole, r);
                    if (part.isEmpty())
                        continue;
                    // Opened only after the overlap test, so tiles outside the dirty rect are not
                    // opened for writing.
                    DataChannel::TileReadWrite w(ch, t);
                    for (int y = part.top; y < part.bottom; ++y)
                        for (int x = part.left; x < part.right; ++x) {
                            // Tiles are 64 pixels wide and indexed from their own corner: pixel
                            // (1030, 1025) in the tile at (1024, 1024) is byte 1 * 64 + 6 = 70.
                            std::uint8_t& v = w.data()[(y - whole.top) * 64 + (x - whole.left)];
                            v = std::uint8_t(255 - v);
                        }
                }
        }
    }
};

// Fills whole 64x64 tiles with a repeatable pattern; byte 1 of tile 0 with seed 2 is 7 + 62 = 69.
// As 7 is odd, each tile holds every value from 0 to 255, so a painted alpha is a mix of clear,
// partial and opaque pixels.
void stepsPaint(DataChannel& ch, int seed)
{
    for (int t = 0; t < ch.tileCount(); ++t) {
        DataChannel::TileReadWrite w(&ch, t);
        for (int i = 0; i < 4096; ++i)
            w.data()[i] = std::uint8_t((i * 7 + t * 13 + seed * 31) & 255);
    }
}

// With the shadow, the layer also gets opacity 0.5; without it, the combiner keeps its defaults
// and the layer serves as the plain one below the adjustment.
Layer::ptr_t stepsLayer(bool withShadow)
{
    PlanePtr plane = PlanePtr::make(DataStorage::ChannelSet(kStepsRgba), DataStorage::kTypeUInt8,
                                    ISize{kStepsSide, kStepsSide});
    for (int id : {2, 3, 4, 13})
        stepsPaint(*plane.data()->getWritableChannel(id), id);
    auto* l = new RasterLayer;
    l->SetId(1);
    l->SetPixels(plane);
    l->SetBlendChannels(DataStorage::ChannelSet(kStepsRgba));
    LayerCombiner::ptr_t c(new LayerCombiner);
    if (withShadow) {
        c.data()->SetOpacity(0.5f);
        l->AddEffect(LayerEffect::ptr_t(new StepsShadow), -1);
    }
    l->SetCombiner(c);
    l->CalcBounds(nullptr);
    return Layer::ptr_t(l);
}

Layer::ptr_t stepsAdjustLayer()
{
    auto* l = new AdjustLayer;
    // Differs from the raster layer's id 1, since both nodes can be in one scene and take their
    // layerId from here.
    l->SetId(2);
    l->SetBlendChannels(DataStorage::ChannelSet(kStepsRgba));
    l->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
    l->SetAdjustment(Adjustment::ptr_t(new StepsInvert));
    return Layer::ptr_t(l);
}

// A minimal stack of nodes over one composite. Nodes are prepared and rendered in the order they
// were added, so the lowest layer has to be added first.
struct StepsScene {
    StepsScene()
        : format(DataStorage::ChannelSet(kStepsRgba), DataStorage::kTypeUInt8),
          composite(format, {kStepsSide, kStepsSide}, {}, kNodeMinLevelSide)
    {
    }
    // Wraps the node in a ptr_t, so callers pass a newly allocated one and must not delete it.
    void add(Layer* layer, cBaseNodeSG* node)
    {
        node->layerId = layer->GetId();
        node->previousLayer = layer;
        node->currentLayer = layer;
        node->Adopt(format, {kStepsSide, kStepsSide}, {}, nullptr, 0);
        nodes.push_back(cBaseNodeSG::ptr_t(node));
    }
    void prepareAndRender(int level)
    {
        // One record collects the changes of all nodes before any renders, so an adjustment node
        // also redraws where only the layer below it changed.
        ChangeRecord dirty;
        for (cBaseNodeSG::ptr_t& n : nodes) {
            bool start = false;
            n.data()->Prepare(dirty, true, true, start);
        }
        dirty.addTo(composite);
        PlaneRegionList::Level& l = composite.level(level);
        // A copy, because the dirty region itself is reduced at the end while every node must
        // render the same area.
        const ChannelRegion want = l.dirty;
        // Nodes draw on top of what the level holds; without this reset, a repeated render would
        // blend into, or invert, its own earlier result.
        l.plane.fillRegion(want, nullptr, format);
        IRect changed;
        for (cBaseNodeSG::ptr_t& n : nodes)
            n.data()->Render(l, want, true, changed, cancel, aux, nullptr);
        // Only the rendered level is marked done; other levels keep their dirty areas.
        l.dirty.subtract(want);
    }

    PixelFormat format;
    PlaneRegionList composite;
    NodeList nodes;
    cSceneAuxStore aux;
    CancelWord cancel{0};
};

// Sets the process-wide thread count to 1 and restores it on scope exit. Declared first in a
// benchmark, it outlives the scene, which is destroyed before it.
struct StepsOneThread {
    StepsOneThread() : saved(Orvik::hardwareThreads) { Orvik::hardwareThreads = 1; }
    ~StepsOneThread() { Orvik::hardwareThreads = saved; }
    int saved;
};

// Right and bottom are exclusive: 256x256 pixels, lying on the 64-pixel grid as exactly 4x4 tiles.
constexpr IRect kStepsChange{1024, 1024, 1280, 1280};

// Writes the colour channels, then reports the rect to the node, which must belong to this layer.
// Alpha is unchanged, so the mask 0x1C names only channels 2, 3 and 4.
void stepsChange(Layer& layer, cBaseNodeSG& node, std::uint8_t v)
{
    DataStorage::PixelPlane* p = layer.ContentForEdit()->detach();
    for (int id : {2, 3, 4})
        p->getWritableChannel(id)->fillRect(kStepsChange, &v);
    node.AddDirtyRect(DataStorage::ChannelSet(0x1C), kStepsChange);
}

} // namespace

void BM_RenderStepsChangeMemcpy(benchmark::State& state)
{
    Orvik::Bench::memcpyBaseline(state, std::size_t(256) * 256 * 4);
}
BENCHMARK(BM_RenderStepsChangeMemcpy)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_RenderStepsFirstRender(benchmark::State& state)
{
    StepsOneThread one;
    const int level = int(state.range(0));
    Layer::ptr_t layer = stepsLayer(true);
    for (auto _ : state) {
        // Built anew inside the timed loop, so node creation and the first prepare are part of the
        // result; the layer's painting is not.
        StepsScene scene;
        scene.add(layer.data(), new cRasterLayerSG);
        scene.prepareAndRender(level);
        benchmark::DoNotOptimize(scene.composite.level(level).plane.getChannel(13));
    }
    const std::int64_t side = kStepsSide >> level;
    // Both the read and the written half are counted at the level's size: level 2 gives 1024 *
    // 1024 * 8 = 8388608 bytes an iteration.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * side * side * 4 * 2);
}
BENCHMARK(BM_RenderStepsFirstRender)
    ->Arg(0)
    ->Arg(2)
    ->ArgName("level")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The layer with its effect, or a plain layer below an adjustment layer.
void BM_RenderStepsAfterChange(benchmark::State& state)
{
    StepsOneThread one;
    const bool adjust = state.range(0) != 0;
    Layer::ptr_t layer = stepsLayer(!adjust);
    Layer::ptr_t adjustment = stepsAdjustLayer();
    StepsScene scene;
    scene.add(layer.data(), new cRasterLayerSG);
    if (adjust)
        scene.add(adjustment.data(), new cAdjustLayerSG);
    // Uses up the initial full-size dirty area, so the timed renders cover only the 256x256
    // change.
    scene.prepareAndRender(0);
    std::uint8_t v = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Wraps at 256 (255 + 17 gives 16), and each fill differs from the one before it.
        v = std::uint8_t(v + 17);
        // Node 0 is the raster layer in both cases; the adjustment node gets no dirty rect of its
        // own. The pixel write and report are untimed, while prepare and render are timed.
        stepsChange(*layer.data(), *scene.nodes[0].data(), v);
        state.ResumeTiming();
        scene.prepareAndRender(0);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * 256 * 256 * 4 * 2);
}
BENCHMARK(BM_RenderStepsAfterChange)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("adjust")
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
