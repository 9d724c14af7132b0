// The document's tree operations at sizes where a quadratic walk would
// show (layer inserts, normalising active layers; in ms), and validation of
// a large moved layer: a move by whole tiles shares the tiles, a move by
// one pixel copies them, beside a memcpy of the same bytes. The same two
// moves made as a transform (the move tool's path through ApplyTransform).

#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/RasterLayer.h"
#include "document/layers/TransformRecord.h"

#include <benchmark/benchmark.h>
#include "support/MemcpyBaseline.h"

#include <malloc.h>

#include <algorithm>
#include <limits>
#include <random>

using namespace Orvik;
using namespace Orvik::Document;

namespace {

constexpr int kInserts = 5000;
constexpr int kActive = 2000;
constexpr int kSide = 10000;
constexpr DataStorage::ChannelSet kRgba = 0x201C;

void BM_insertLayers(benchmark::State& state)
{
    for (auto _ : state) {
        DocumentData doc;
        for (int i = 0; i < kInserts; ++i) {
            Layer::ptr_t layer(new RasterLayer);
            // Alternate the top and directly below the previous one.
            doc.AddLayer(layer, 0, i % 2 ? std::uint32_t(i) : 0, 2);
        }
        benchmark::DoNotOptimize(doc.RootGroup()->Children().size());
    }
}
BENCHMARK(BM_insertLayers)->Unit(benchmark::kMillisecond);

void BM_normalizeActiveLayers(benchmark::State& state)
{
    // Groups of ten layers, every layer and every group active, shuffled.
    DocumentData doc;
    std::vector<std::uint32_t> ids;
    for (int g = 0; g < kActive / 10; ++g) {
        Layer::ptr_t group(new LayerGroup);
        const std::uint32_t gid = doc.AddLayer(group, 0, 0, 1);
        ids.push_back(gid);
        for (int i = 0; i < 10; ++i) {
            Layer::ptr_t layer(new RasterLayer);
            ids.push_back(doc.AddLayer(layer, gid, 0, 1));
        }
    }
    std::mt19937 random(7);
    std::shuffle(ids.begin(), ids.end(), random);
    ids.resize(kActive);
    for (auto _ : state) {
        ActiveLayers record;
        record.ids = ids;
        doc.NormalizeActiveLayers(record, ids.front(), false);
        benchmark::DoNotOptimize(record.ids.data());
    }
}
BENCHMARK(BM_normalizeActiveLayers)->Unit(benchmark::kMillisecond);

// A kSide square RGBA 8-bit plane whose tiles all differ.
PlanePtr rampPlane()
{
    DataStorage::DataChannel ch({kSide, kSide}, DataStorage::kTypeUInt8);
    for (int t = 0; t < ch.tileCount(); ++t) {
        DataStorage::DataChannel::TileReadWrite pin(&ch, t);
        for (int i = 0; i < DataStorage::kTileElements; ++i)
            pin.data()[i] = std::uint8_t((i * 7 + t) % 251 + 2);
    }
    PlanePtr plane = PlanePtr::make(kRgba, int(DataStorage::kTypeUInt8), ISize{kSide, kSide});
    for (int id : kRgba)
        plane.data()->setChannel(id, ch);
    return plane;
}

void validateMoved(benchmark::State& state, int dx)
{
    static const PlanePtr source = rampPlane();
    DocumentData doc;
    doc.SetSize(kSide, kSide);
    RasterLayer layer;
    for (auto _ : state) {
        state.PauseTiming();
        layer.SetPixels(source);
        layer.SetOffset(0.0, 0.0);
        layer.SetBounds(source->rect(), true);
        layer.Validate(doc, 0);
        layer.MoveBy(dx, 0);
        state.ResumeTiming();
        layer.Validate(doc, 0);
    }
    const auto* before = source->getChannel(DataStorage::kChAlpha);
    const auto* after = layer.GetPixels()->getChannel(DataStorage::kChAlpha);
    if (after->width() != kSide + dx)
        state.SkipWithError("storage not fitted");
    else if (dx == 64 && after->tileRecord(1) != before->tileRecord(0))
        state.SkipWithError("tiles were copied");
    // Bytes read plus written when the move copies; whole-tile moves copy none.
    if (dx % 64) {
        const std::size_t bytes = std::size_t(kSide) * kSide * 4;
        state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(2 * bytes));
    }
}

void BM_validateMovedByTile(benchmark::State& state)
{
    validateMoved(state, 64);
}
BENCHMARK(BM_validateMovedByTile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_validateMovedByPixel(benchmark::State& state)
{
    validateMoved(state, 1);
}
BENCHMARK(BM_validateMovedByPixel)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with freed memory kept in the process: the copy into pages
// already faulted in, as in a session that has been editing for a while.
// (Fresh pages cost a fault each, which on this machine outweighs the
// copy; the cold figure above includes them.)
void BM_validateMovedByPixelWarm(benchmark::State& state)
{
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    mallopt(M_MMAP_THRESHOLD, std::numeric_limits<int>::max());
    validateMoved(state, 1);
}
BENCHMARK(BM_validateMovedByPixelWarm)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// A whole-pixel move as a transform record: no resampling, the content is
// copied into new storage (whole tiles shared when the move keeps the grid).
void transformMoved(benchmark::State& state, int dx)
{
    static const PlanePtr source = rampPlane();
    RasterLayer original;
    original.SetPixels(source);
    original.SetBounds(source->rect(), true);
    XFormUtils::sXForm move;
    move.SetGeometry(DPoint{0, 0}, DPoint{double(kSide), double(kSide)});
    move.translation.x += dx;
    move.UpdateMatrix();
    Layer::ptr_t layer;
    for (auto _ : state) {
        state.PauseTiming();
        layer.reset(original.Clone());
        state.ResumeTiming();
        layer.data()->ApplyTransform(&original, move, ISize{kSide, kSide}, nullptr, 0, nullptr);
    }
    const auto* before = source->getChannel(DataStorage::kChAlpha);
    const auto* after = layer->GetPixels()->getChannel(DataStorage::kChAlpha);
    if (after->width() != kSide + (dx % 64))
        state.SkipWithError("unexpected storage");
    else if (dx == 64 && after->tileRecord(0) != before->tileRecord(0))
        state.SkipWithError("tiles were copied");
    if (dx % 64) {
        const std::size_t bytes = std::size_t(kSide) * kSide * 4;
        state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(2 * bytes));
    }
}

void BM_transformMovedByTile(benchmark::State& state)
{
    transformMoved(state, 64);
}
BENCHMARK(BM_transformMovedByTile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_transformMovedByPixel(benchmark::State& state)
{
    transformMoved(state, 1);
}
BENCHMARK(BM_transformMovedByPixel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_memcpy(benchmark::State& state)
{
    Orvik::Bench::memcpyBaseline(state, std::size_t(kSide) * kSide * 4);
}
BENCHMARK(BM_memcpy)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
