// The shape job from hand-over to commit on a 12 MP document: the work
// thread's rasterising and feathering, the merge into the workspace's
// selection and the undo step. Undone between iterations (not timed), so
// every shape starts from the same selection.
#include "tools/selection/ShapeSelectionJob.h"

#include "document/DocumentData.h"
#include "document/WorkSpace.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QThread>

#include <cmath>
#include <memory>
#include <vector>

using namespace Orvik;

namespace {

QCoreApplication& jobBenchApplication()
{
    static int argc = 1;
    static char name[] = "bench_tools";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    return *app;
}

struct JobBench {
    Document::WorkSpace ws{3, true};
    ShapeSelectionJob job;
    int finished = 0;

    explicit JobBench(int kind) : job(kind)
    {
        jobBenchApplication();
        Document::DocumentData::ptr_t doc(new Document::DocumentData);
        doc.data()->SetSize(4000, 3000);
        ws.SetDocument(doc);
        job.setWorkSpace(&ws);
        job.setUndoName(QStringLiteral("Shape Selection"), QString());
        job.onFinished = [this] { ++finished; };
    }
    // Hands one shape over and returns when it is merged and committed.
    template <class Post>
    void run(Post post)
    {
        const int target = finished + 1;
        post();
        while (finished < target)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    // Between iterations, not timed: back to the selection before the shape.
    void undo(benchmark::State& state)
    {
        state.PauseTiming();
        job.WaitIdle();
        if (ws.CanUndo())
            ws.Undo();
        state.ResumeTiming();
    }
};

void BM_ShapeJobEllipseToCommit12MP(benchmark::State& state)
{
    JobBench b(1);
    b.job.setAntialias(true);
    b.job.setFeather(int(state.range(0)));
    for (auto _ : state) {
        b.run([&] { b.job.postRect(DRect(0, 0, 4000, 3000), 0); });
        b.undo(state);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * 2 * 4000 * 3000);
}
BENCHMARK(BM_ShapeJobEllipseToCommit12MP)->Arg(0)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

// A hard rectangle added (Include) to a selection that covers a third of the document.
void BM_ShapeJobRectangleIncludeToCommit12MP(benchmark::State& state)
{
    JobBench b(0);
    b.run([&] { b.job.postRect(DRect(0, 0, 2000, 2000), 0); });
    for (auto _ : state) {
        b.run([&] { b.job.postRect(DRect(1000, 500, 3900, 2900), 1); });
        b.undo(state);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * 2 * 4000 * 3000);
}
BENCHMARK(BM_ShapeJobRectangleIncludeToCommit12MP)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 10,000-vertex lasso: a wavy ring round the middle of the document.
void BM_ShapeJobLasso10kToCommit12MP(benchmark::State& state)
{
    JobBench b(2);
    b.job.setAntialias(true);
    std::vector<DPoint> star;
    star.reserve(10000);
    for (int i = 0; i < 10000; ++i) {
        const double a = 2.0 * 3.14159265358979323846 * i / 10000.0;
        const double r = 1200 + 200 * std::sin(37 * a);
        star.push_back(DPoint{2000.0 + r * std::cos(a), 1500.0 + r * std::sin(a)});
    }
    for (auto _ : state) {
        b.run([&] { b.job.postVertices(star, 0); });
        b.undo(state);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * 2 * 4000 * 3000);
}
BENCHMARK(BM_ShapeJobLasso10kToCommit12MP)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
