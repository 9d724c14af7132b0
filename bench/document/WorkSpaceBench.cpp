// Workspace transactions at document scale: one-tile edits committed on a
// large layered document (time and heap growth per commit, beside a memcpy
// of one tile), and the announcement of a history move with many layers.

#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/RasterLayer.h"
#include "document/WorkSpace.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/Tile.h"

#include <benchmark/benchmark.h>
#include "support/MemcpyBaseline.h"

#include <malloc.h>

using namespace Orvik;
using namespace Orvik::Document;

namespace {

constexpr int kSide = 8000;
constexpr int kLayers = 20;
constexpr int kEdits = 1000;
constexpr DataStorage::ChannelSet kRgba = 0x201C;

std::size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

DocumentData::ptr_t makeDocument(int layers, bool withPixels)
{
    DocumentData::ptr_t doc(new DocumentData);
    doc.data()->SetSize(kSide, kSide);
    for (int i = 0; i < layers; ++i) {
        auto* raster = new RasterLayer;
        Layer::ptr_t layer(raster);
        if (withPixels) {
            PlanePtr plane = PlanePtr::make(kRgba, DataStorage::kTypeUInt8, ISize{kSide, kSide});
            // The edited layer has its alpha written everywhere; the rest stay empty.
            if (i == 0) {
                const std::uint8_t v = 255;
                plane.data()->getWritableChannel(DataStorage::kChAlpha)->fillRect({0, 0, kSide, kSide}, &v);
            }
            raster->SetPixels(plane);
        }
        doc.data()->AddLayer(layer, 0, 0, 1);
    }
    return doc;
}

// Each iteration: 1,000 transactions, each writing one pixel of the first
// layer's alpha (a different tile each time) and committing.
void BM_commitOneTileEdits(benchmark::State& state)
{
    WorkSpace ws(3, false);
    ws.SetDocument(makeDocument(kLayers, true));
    const std::uint32_t id = ws.GetDocument()->RootGroup()->Children().back()->GetId();
    const int tilesPerRow = kSide / DataStorage::kTileSize;
    std::size_t grown = 0;
    std::int64_t commits = 0;
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        for (int i = 0; i < kEdits; ++i) {
            ws.BeginTransaction(QStringLiteral("Pencil"), QString(), 5);
            PlanePtr* pixels = ws.EditLayerPixels(id, 0);
            const int tile = int(commits + i) % (tilesPerRow * tilesPerRow);
            const std::uint8_t v = std::uint8_t(i);
            const IRect px{(tile % tilesPerRow) * DataStorage::kTileSize, (tile / tilesPerRow) * DataStorage::kTileSize, 1, 1};
            pixels->data()->getWritableChannel(DataStorage::kChAlpha)->fillRect(px, &v);
            ws.Commit();
        }
        grown += heapInUse() - before;
        commits += kEdits;
    }
    state.counters["commits"] = benchmark::Counter(double(commits));
    state.counters["us_per_commit"] =
        benchmark::Counter(double(commits), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["heap_bytes_per_commit"] = double(grown) / double(commits);
    state.counters["tile_bytes"] = double(DataStorage::kTileElements);
}
BENCHMARK(BM_commitOneTileEdits)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_memcpyOneTile(benchmark::State& state)
{
    Bench::memcpyBaseline(state, std::size_t(DataStorage::kTileElements));
}
BENCHMARK(BM_memcpyOneTile);

// Undo and redo from the call to the emission: the tree steps back or
// forward, the workspace adopts the state's document and the scene graph is
// rebuilt from the layer tree before the change bits reach the signal.
void BM_undoRedoAnnouncement(benchmark::State& state)
{
    WorkSpace ws(3, false);
    ws.SetDocument(makeDocument(int(state.range(0)), false));
    const std::uint32_t id = ws.GetDocument()->RootGroup()->Children().front()->GetId();
    ws.BeginTransaction(QStringLiteral("Rename"), QString(), 5);
    ws.EditLayer(ws.EditDocument(), id, 0).data()->SetName(QStringLiteral("renamed"));
    ws.Commit();
    int received = 0;
    QObject::connect(&ws, &WorkSpace::WorkSpaceChanges, [&](int) { ++received; });
    bool back = true;
    for (auto _ : state) {
        if (back)
            ws.Undo();
        else
            ws.Redo();
        back = !back;
    }
    if (received != int(state.iterations()))
        state.SkipWithError("a step was not announced");
    benchmark::DoNotOptimize(received);
}
BENCHMARK(BM_undoRedoAnnouncement)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
