// Dab throughput of the masking brushes: a 4096x4096 RGBA 8-bit document,
// brush radius 100 px (penSize 200, hardness 50), one long stroke posted to
// the tool's work thread in pointer-sized batches; each batch is stamped,
// applied and copied into the layer's mask (and colours for the Magic
// Brush) through the blocking reports. Beside it, a memcpy of the bytes the
// stroke's band reads and writes.
#include "tools/brushes/BrushTool.h"

#include "bench/gui/BenchApplication.h"
#include "bench/support/MemcpyBaseline.h"
#include "color/ColorXForm.h"
#include "document/DocumentData.h"
#include "document/RasterLayer.h"
#include "document/WorkSpace.h"
#include "storage/DataChannel.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "tools/base/DataUtils.h"

#include <benchmark/benchmark.h>

#include <QThread>

#include <cstdint>
#include <memory>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;

namespace {

constexpr int kSide = 4096;
constexpr int kPenSize = 200;
// Stamp spacing at penSize 200, hardness 50: (0.2 - 0.05) x 200.
constexpr double kSpacing = 30.0;
constexpr int kStrokeLength = 3000;
// A fast drag posts a point every 8 px and the thread takes about six a batch.
constexpr int kPointStep = 8;
constexpr int kBatch = 6;

struct StrokeDocument {
    std::unique_ptr<Document::WorkSpace> ws;
    DataUtils data;

    StrokeDocument()
    {
        registerColorServices();
        ws = std::make_unique<Document::WorkSpace>(3, false);
        Document::DocumentData::ptr_t doc(new Document::DocumentData);
        doc.data()->SetSize(kSide, kSide);
        static const int ids[] = {kChRed, kChGreen, kChBlue, kChAlpha, -1};
        const PixelFormat format(ids, kTypeUInt8);
        Document::PlanePtr plane = Document::PlanePtr::make(format.getChannels(), kTypeUInt8, ISize{kSide, kSide});
        std::vector<std::uint8_t> row(std::size_t(kSide) * 4);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                std::uint8_t* q = &row[std::size_t(x) * 4];
                q[0] = std::uint8_t(x >> 4);
                q[1] = std::uint8_t(y >> 4);
                q[2] = std::uint8_t((x * 7 + y * 13) & 0xFF);
                q[3] = 255;
            }
            tSetData(*plane.data(), IRect(0, y, kSide, y + 1), row.data(), 0, format);
        }
        for (std::uint32_t id : {1u, 2u}) {
            auto* layer = new Document::RasterLayer;
            layer->SetId(id);
            layer->SetPixels(plane);
            if (id == 2) {
                Document::ChannelPtr mask = Document::ChannelPtr::make(ISize{kSide, kSide}, kTypeUInt8);
                mask.data()->fillRectMax(mask->rect());
                layer->SetMask(mask);
            }
            Document::Layer::ptr_t ptr(layer);
            doc.data()->AddLayer(ptr, 0, 0, 1);
        }
        ws->SetDocument(doc);
        data.workSpace = ws.get();
        data.originalTag = 1;
        data.foregroundTag = 2;
    }
};

void runDabs(benchmark::State& state, int kind, int colours)
{
    Bench::benchApplication();
    StrokeDocument doc;
    for (int i = 0; i < colours; ++i) {
        doc.data.keepColors.append(MarkColor{QColor(200 + i * 10, 40 + i * 30, 40), 90, 100});
        doc.data.dropColors.append(MarkColor{QColor(10 + i * 20, 10, 200 - i * 20), 0, 100});
    }
    BrushTool tool;
    tool.setDataUtils(&doc.data);
    tool.setToolTitle(kind, QLatin1String("PluginUIClass"), QLatin1String("Brush"));
    tool.setToolId(kind);
    tool.setMaxSize(500);
    tool.setPenSize(kPenSize);
    tool.setPenHard(50);
    tool.Start(&tool, SLOT(SignalFromWorkThread(int, const void*)), false, QThread::LowPriority);
    // The GUI side looks at the thread every millisecond, so the figure is
    // the stroke's work rather than the 10 ms poll of a waiting window.
    tool.SetPollInterval(1);

    int row = 0;
    for (auto _ : state) {
        // Each stroke on fresh rows, so it changes the mask it copies.
        const double y = 150 + (row++ % 18) * 210;
        auto post = [&tool, kind, y](int eventKind, double x) {
            ThreadTool::StrokeEvent e{kind, eventKind, DPoint{x, y}, 0};
            tool.SetRunning(true);
            tool.RunLocked(&e);
        };
        post(ThreadTool::kPress, 500);
        for (int step = 1, n = 0; step * kPointStep <= kStrokeLength; ++step) {
            post(ThreadTool::kMove, 500 + step * kPointStep);
            if (++n % kBatch == 0)
                tool.WaitIdle();
        }
        post(ThreadTool::kRelease, 500 + kStrokeLength);
        tool.WaitIdle();
    }
    const double dabs = 1 + kStrokeLength / kSpacing;
    state.counters["dabs/s"] = benchmark::Counter(dabs * double(state.iterations()), benchmark::Counter::kIsRate);
    tool.Stop();
}

// The band one stroke sweeps, and the bytes read and written there:
// coverage read and written (4), base mask read, working mask written, the
// update copy read and written (4); the Magic Brush adds four colour
// channels for its source, base, working image and update copy (4 x 5).
std::size_t bandBytes(int kind)
{
    const std::size_t area = std::size_t(kStrokeLength + kPenSize) * std::size_t(kPenSize);
    return area * (kind == BrushTool::kMagic ? 30 : 10);
}

void BM_EraseBrushDabs(benchmark::State& state)
{
    runDabs(state, BrushTool::kErase, 0);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bandBytes(BrushTool::kErase)));
}

void BM_MagicBrushDabs(benchmark::State& state)
{
    runDabs(state, BrushTool::kMagic, int(state.range(0)));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bandBytes(BrushTool::kMagic)));
}

void BM_MemcpyEraseStrokeBand(benchmark::State& state) { Bench::memcpyBaseline(state, bandBytes(BrushTool::kErase)); }
void BM_MemcpyMagicStrokeBand(benchmark::State& state) { Bench::memcpyBaseline(state, bandBytes(BrushTool::kMagic)); }

} // namespace

BENCHMARK(BM_EraseBrushDabs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MemcpyEraseStrokeBand)->Unit(benchmark::kMillisecond);
// 1 x 1 and 5 x 5 Keep and Drop lists.
BENCHMARK(BM_MagicBrushDabs)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MemcpyMagicStrokeBand)->Unit(benchmark::kMillisecond);
