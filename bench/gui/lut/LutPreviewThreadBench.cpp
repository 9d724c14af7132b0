// The LUT editor's preview thread on a 24 MP 8-bit RGBA sample: the first
// tiles after an edit (a new version) at fit zoom (0.2, level 2, 1500 x
// 1000) beside a memcpy of that level's bytes, and the cancel latency of a
// stale run on the full-size level (from the raised flag to the thread's end).
#include "document/adjustments/Adjustment_LUT3D.h"
#include "panels/lut/LutPreview.h"
#include "storage/DataPyramid.h"
#include "storage/PixelTransfer.h"

#include <benchmark/benchmark.h>
#include "support/MemcpyBaseline.h"

#include <chrono>
#include <random>
#include <thread>

namespace {

using namespace Orvik;
using namespace Orvik::DataStorage;

// Runs the preview thread again and again on one shared sample, once to its end and once cut
// short. sample builds the full plane, its reduced level and the table on first use, which both
// thread benchmarks trigger before their loops. Each pass goes through startRun and ends with a
// join, so no two runs of a thread object overlap.
constexpr int kW = 6000, kH = 4000;
constexpr std::uint32_t kPreviewRGBA = (1u << 2) | (1u << 3) | (1u << 4) | (1u << 13);

struct PreviewSample {
    PixelPlane full{ChannelSet(kPreviewRGBA), -1, ISize{kW, kH}};
    PixelPlane fit;
    Document::cLUT_1D3_3D::ptr_t lut = std::make_shared<Document::cLUT_1D3_3D>();
    PreviewSample()
    {
        std::mt19937 rng(11);
        std::vector<std::uint8_t> bytes(std::size_t(kW) * kH + 16);
        for (auto& b : bytes)
            b = std::uint8_t(rng());
        for (int id : {2, 3, 4, 13})
            setData(*full.getWritableChannel(id), full.rect(), bytes.data() + id, 0);
        // The pyramid lives only inside this constructor. The reduced plane is taken from it here,
        // at the level the editor itself picks for zoom 0.2, so the benchmark follows any change
        // to that choice.
        DataPyramid pyramid(full);
        fit = planeFromLevel(pyramid.level(Adj_LUTedit_UI::previewLevel(0.2, pyramid.levelCount())));
        lut->set3DSize(33);
        for (float& v : lut->lattice.nodes)
            v = 0.05f + 0.9f * v * v;
        lut->has3D = true;
    }
};

PreviewSample& sample()
{
    static PreviewSample s;
    return s;
}

// Expects source to be set and the previous run to be joined. The request is complete and the
// state reset before start, because the new thread may read them at once.
void startRun(Adj_LUTedit_UI::PreviewThread& t, int version)
{
    t.request.rectangles = Region(t.source.rect());
    t.request.level = 0;
    t.request.version = version;
    t.request.data = sample().lut;
    t.finished = false;
    t.reset();
    t.start();
}

void BM_PreviewFirstTilesFitZoom(benchmark::State& state)
{
    Adj_LUTedit_UI::PreviewThread t;
    t.source = sample().fit;
    int version = 0;
    for (auto _ : state) {
        // The rising version makes each pass count as a new edit.
        startRun(t, ++version);
        t.join();
    }
    const std::int64_t px = std::int64_t(t.source.width()) * t.source.height();
    state.SetItemsProcessed(state.iterations() * px);
    state.counters["level_px"] = double(px);
}
// The work is done on another thread, so the caller's CPU time would show little more than the
// wait.
BENCHMARK(BM_PreviewFirstTilesFitZoom)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MemcpyFitLevel(benchmark::State& state)
{
    Orvik::Bench::memcpyBaseline(state, std::size_t(sample().fit.width()) * sample().fit.height() * 4);
}
BENCHMARK(BM_MemcpyFitLevel)->Unit(benchmark::kMillisecond);

void BM_PreviewCancelLatency(benchmark::State& state)
{
    Adj_LUTedit_UI::PreviewThread t;
    t.source = sample().full;
    int version = 0;
    for (auto _ : state) {
        startRun(t, ++version);
        // Waits for the first finished step so that the cancel meets a run at work. The isRunning
        // test ends the wait if the thread stops without having counted a step.
        while (t.stepsDone() == 0 && t.isRunning())
            std::this_thread::yield();
        const auto begin = std::chrono::steady_clock::now();
        t.cancel();
        t.join();
        const auto end = std::chrono::steady_clock::now();
        // Only the span from the cancel to the end of the join is reported. Starting the run and
        // waiting for its first step stay outside it.
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    }
}
BENCHMARK(BM_PreviewCancelLatency)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
