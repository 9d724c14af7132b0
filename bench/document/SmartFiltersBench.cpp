// Smart filters and merges: editing the last of five smart filters (one
// run of that filter and one blend) against re-running the whole chain,
// and "Merge Visible" of ten 4096² layers beside a memcpy of their bytes.

#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/LayerKinds.h"
#include "document/RasterLayer.h"
#include "document/SmartFilterCache.h"
#include "document/UserCommands.h"
#include "document/WorkSpace.h"
#include "document/WorkSpaceFilter.h"
#include "document/blending/LayerCombiner.h"
#include "processing/ApplyProcessing.h"
#include "processing/OperationFactories.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"

#include <benchmark/benchmark.h>
#include "support/MemcpyBaseline.h"

#include <QCoreApplication>
#include <QTimer>

using namespace Orvik;
using namespace Orvik::Document;

namespace Orvik::Document::SmartFilterBench {

// Builds documents in memory and times two paths through WorkSpace: the smart filter chain of one
// layer and the merging of ten raster layers. SmartObjectFixture prepares a workspace whose five
// filters are all created as InvertFilter, and the edit and rerun benchmarks each build their own.
// An edit goes from CreateFilter to SetFilter, then through the event loop until the filter has
// committed its transaction; the rerun drives SmartFilterCache directly instead. Setup stays
// outside the timed loops, and the memcpy runs give the cost of merely moving the same bytes.
constexpr int kSide = 2048;
constexpr int kFilters = 5;
// Bits 2, 3 and 4 match the channel ids that noisyPlane fills and InvertFilter inverts; alpha is
// written separately through kChAlpha.
constexpr DataStorage::ChannelSet kRgba = 0x201C;

// Inverts the colour channels of the layer it is given, later, as a
// filter's worker would: one full pass over the pixels per run.
class InvertFilter : public WorkSpaceFilter {
protected:
    // Switching on merely queues the work, so SetFilter returns before any pixel changes and the
    // caller has to pump events. Passing this as the context drops the queued call if the filter
    // is destroyed first.
    void SwitchController(bool on) override
    {
        if (on)
            QTimer::singleShot(0, this, &InvertFilter::work);
    }

private:
    void work()
    {
        WorkSpace* ws = assistantWorkSpace();
        // These checks come before BeginTransaction, so an early return leaves no transaction
        // open. work() handles exactly one active layer.
        if (!ws || ws->GetActiveLayers().ids.size() != 1)
            return;
        ws->BeginTransaction(QStringLiteral("Invert"), QString(), 5);
        if (PlanePtr* pixels = ws->EditLayerPixels(ws->GetActiveLayers().ids.front(), 4)) {
            DataStorage::PixelPlane* p = pixels->data();
            for (int id : {2, 3, 4}) {
                // The result goes into a separate channel of the same size and type, so the source
                // stays unmodified while it is being read. setChannel then puts the result in its
                // place.
                const DataStorage::DataChannel* from = p->getChannel(id);
                ChannelPtr to = ChannelPtr::make(from->size(), from->type());
                DataStorage::ProcessingPtr op = DataStorage::createProcessing_invert(to->type(), from->type());
                DataStorage::DstArg dst;
                dst.channel = to.data();
                dst.region = DataStorage::Region(to->rect());
                DataStorage::applyProcessing(*op, dst, DataStorage::SrcArg{from, 0, 0});
                p->setChannel(id, *to);
            }
        }
        // Reached even when EditLayerPixels returns null, so the transaction begun above is closed
        // on that path as well.
        ws->NotifyChanges(0x8000);
        ws->Commit();
    }
};

void ensureApplication()
{
    if (!QCoreApplication::instance()) {
        // Static because QCoreApplication keeps a reference to argc and uses argv for as long as
        // it lives.
        static int argc = 1;
        static char name[] = "bench";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }
}

PlanePtr noisyPlane(int side, std::uint8_t alpha)
{
    PlanePtr p = PlanePtr::make(kRgba, DataStorage::kTypeUInt8, ISize{side, side});
    // Row by row, so no tile is uniform.
    for (int y = 0; y < side; ++y)
        for (int id : {2, 3, 4}) {
            // The value wraps at 256 and differs between channels: for y = 100, ids 2, 3 and 4 get
            // 300, 400 and 500, stored as 44, 144 and 244.
            const std::uint8_t v = std::uint8_t((y * (id + 1)) & 0xFF);
            p.data()->getWritableChannel(id)->fillRect(IRect{0, y, side, y + 1}, &v);
        }
    p.data()->getWritableChannel(DataStorage::kChAlpha)->fillRect(IRect{0, 0, side, side}, &alpha);
    return p;
}

struct SmartObjectFixture {
    SmartObjectFixture()
    {
        // Comes first because InvertFilter's timer needs an application object to deliver it.
        ensureApplication();
        // Every smart filter of the chain is this one.
        UserCommands::SetFilterCreator(
            [](WorkSpace&, const QString&) { return SharedFilter(std::make_shared<InvertFilter>()); });
        ws = std::make_unique<WorkSpace>(3, false);
        ws->UndoTree().SetMaxStates(4);
        DocumentData::ptr_t doc(new DocumentData);
        doc.data()->SetSize(kSide, kSide);
        auto* so = new SmartObjectLayer;
        // slot takes over the layer, while the raw pointer so stays in use for the type-specific
        // setup until AddLayer.
        Layer::ptr_t slot(so);
        so->SetId(7);
        so->SetSourcePlane(noisyPlane(kSide, 255));
        so->embeddedData = QByteArrayLiteral("x");
        for (int i = 0; i < kFilters; ++i) {
            SmartObjectLayer::sSmartFilter f;
            f.id = SmartObjectLayer::NextFilterId();
            f.filterId = QStringLiteral("Orvik::Document::SmartFilterBench::InvertFilter");
            f.combiner = LayerCombiner::ptr_t(new LayerCombiner);
            so->FiltersForEdit().push_back(f);
        }
        doc.data()->AddLayer(slot, 0, 0, 1);
        ws->SetDocument(doc);
        ActiveLayers& a = ws->ActiveLayersForEdit();
        // Must be the id given to the layer above, since InvertFilter::work edits the pixels of
        // the active layer.
        a.Set(7);
        a.subItemKind = ActiveLayers::SubFilters;
        // One index with the value 4, the zero-based position of the last of five filters.
        a.subItemIndices.assign(1, kFilters - 1);
        // Runs after the document and the selection are in place, and ahead of the timed loops, so
        // its cost is not measured.
        ws->RefreshSOFsCache(0, true, -1);
    }
    std::unique_ptr<WorkSpace> ws;
};

} // namespace Orvik::Document::SmartFilterBench

using namespace Orvik::Document::SmartFilterBench;

namespace {

// The user edits the last filter: it is bound with SOF_EditId, runs once
// on what the cache gives it, and the commit blends its step.
void BM_editLastOfFiveSmartFilters(benchmark::State& state)
{
    SmartObjectFixture fx;
    WorkSpace& ws = *fx.ws;
    for (auto _ : state) {
        SharedFilter f = UserCommands::CreateFilter(ws, QStringLiteral("Orvik::Document::SmartFilterBench::InvertFilter"),
                                                    nullptr, false, nullptr);
        f->setProperty("SOF_EditId", QStringLiteral("5"));
        ws.SetFilter(f);
        // The timer queued by SwitchController fires inside processEvents. Without this loop the
        // filter would be unbound before it had run.
        while (ws.FilterRerunRequest() == 0)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        ws.SetFilter(nullptr);
        benchmark::DoNotOptimize(ws.GetDocument().get());
    }
    // Counts 2048 x 2048 x 4 x 2 = 33,554,432 bytes per iteration. The rerun benchmark uses the
    // same figure, so the two rates compare directly although one runs five filters.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kSide * kSide * 4 * 2);
}
// Real time also covers work done on other threads, which the default CPU time of the main thread
// would leave out.
BENCHMARK(BM_editLastOfFiveSmartFilters)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same chain rendered from scratch: all five filters run again.
void BM_rerunFiveSmartFilters(benchmark::State& state)
{
    SmartObjectFixture fx;
    WorkSpace& ws = *fx.ws;
    SmartFilterCache& cache = *ws.SOFsCache();
    for (auto _ : state) {
        // Has to be repeated in the loop, or later iterations could be served from steps that are
        // already rendered.
        cache.InvalidateFrom(0, 3);
        ws.RenderSmartObjectTo(cache, kFilters - 1);
        benchmark::DoNotOptimize(ws.GetDocument().get());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kSide * kSide * 4 * 2);
}
BENCHMARK(BM_rerunFiveSmartFilters)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_memcpySmartObjectBytes(benchmark::State& state)
{
    Orvik::Bench::memcpyBaseline(state, std::size_t(kSide) * kSide * 4);
}
BENCHMARK(BM_memcpySmartObjectBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr int kMergeSide = 4096;
constexpr int kMergeLayers = 10;

// "Merge Visible" of ten half-transparent 4096² layers; undone between runs.
void BM_mergeVisibleTenLayers(benchmark::State& state)
{
    ensureApplication();
    WorkSpace ws(2, false);
    ws.UndoTree().SetMaxStates(3);
    DocumentData::ptr_t doc(new DocumentData);
    doc.data()->SetSize(kMergeSide, kMergeSide);
    ActiveLayers all;
    for (int i = 0; i < kMergeLayers; ++i) {
        auto* raster = new RasterLayer;
        Layer::ptr_t layer(raster);
        raster->SetPixels(noisyPlane(kMergeSide, 128));
        raster->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
        // AddLayer returns the id, and collecting the ids here gives MergeLayers its list of ten.
        all.ids.push_back(doc.data()->AddLayer(layer, 0, 0, 1));
    }
    ws.SetDocument(doc);
    for (auto _ : state) {
        UserCommands::MergeLayers(ws, all, 8);
        state.PauseTiming();
        // Brings back the ten layers that the ids in all refer to, so the next iteration merges
        // the same input. The undo limit set above must leave room for this step.
        ws.Undo();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kMergeLayers * std::int64_t(kMergeSide) * kMergeSide *
                            4 * 2);
}
// The count is fixed at three because the input alone holds 10 x 64 MiB of pixels and an untimed
// undo follows each merge.
BENCHMARK(BM_mergeVisibleTenLayers)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_memcpyTenLayersBytes(benchmark::State& state)
{
    Orvik::Bench::memcpyBaseline(state, std::size_t(kMergeLayers) * kMergeSide * kMergeSide * 4);
}
BENCHMARK(BM_memcpyTenLayersBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

