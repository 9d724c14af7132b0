// The shape selection job on a 12 MP document, from the shape handed over
// to the selection written: an anti-aliased ellipse filling the document
// (Feather 0 and 50), a hard rectangle included into an existing selection
// and a 10,000-vertex lasso. Beside a memcpy of the bytes of the scratch
// mask and the selection (12 MB each).
#include "tools/selection/ShapeRaster.h"

#include "bench/support/MemcpyBaseline.h"
#include "storage/DataChannel.h"
#include "storage/ProgressData.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;
namespace SR = Orvik::ShapeRaster;

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr ISize kDoc{kWidth, kHeight};

// Rasterise, feather and merge as the job and its finishing handler do.
void runShapeJob(benchmark::State& state, int kind, int feather, int mode, const DataChannel& existing)
{
    std::vector<DPoint> lasso;
    for (int i = 0; i < 10000; ++i) {
        const double t = 2 * M_PI * i / 10000.0;
        const double r = 1200 + 200 * std::sin(37 * t);
        lasso.push_back({2000 + r * std::cos(t), 1500 + r * std::sin(t)});
    }
    lasso.push_back(lasso.front());
    for (auto _ : state) {
        DataChannel mask(kDoc, -1);
        ProgressData progress;
        IRect dirty;
        if (kind == 0)
            dirty = SR::rasterRectangle(mask, DRect(500.3, 400.7, 3500.2, 2600.6), &progress);
        else if (kind == 1)
            dirty = SR::rasterEllipse(mask, DRect(0, 0, kWidth, kHeight), true, &progress);
        else
            dirty = SR::rasterPolygon(mask, lasso, true);
        dirty = SR::featherMask(mask, dirty, feather, &progress);
        const bool have = mode != 0;
        const SR::MergePlan plan = SR::planShapeMerge(mode, have, IRect(0, 0, kWidth, kHeight), dirty);
        DataChannel selection = have ? existing : DataChannel(kDoc, -1);
        SR::mergeShape(selection, mask, plan, mode, IPoint{}, IRect(0, 0, kWidth, kHeight));
        benchmark::DoNotOptimize(selection);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * 2 * std::int64_t(kWidth) * kHeight);
}

const DataChannel& existingSelection()
{
    static const DataChannel c = [] {
        DataChannel s(kDoc, -1);
        SR::rasterEllipse(s, DRect(1000, 500, 3900, 2900), true, nullptr);
        return s;
    }();
    return c;
}

void BM_ShapeEllipseAntialiased12MP(benchmark::State& state)
{
    runShapeJob(state, 1, int(state.range(0)), 0, existingSelection());
}
BENCHMARK(BM_ShapeEllipseAntialiased12MP)->Arg(0)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ShapeRectangleInclude12MP(benchmark::State& state) { runShapeJob(state, 0, 0, 1, existingSelection()); }
BENCHMARK(BM_ShapeRectangleInclude12MP)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ShapeLasso10kVertices12MP(benchmark::State& state) { runShapeJob(state, 2, 0, 0, existingSelection()); }
BENCHMARK(BM_ShapeLasso10kVertices12MP)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ShapeMemcpyBaseline12MP(benchmark::State& state)
{
    Bench::memcpyBaseline(state, std::size_t(kWidth) * kHeight);
}
BENCHMARK(BM_ShapeMemcpyBaseline12MP)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
