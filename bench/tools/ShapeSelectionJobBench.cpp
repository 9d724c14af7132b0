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

#include <memory>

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

void BM_ShapeJobEllipseToCommit12MP(benchmark::State& state)
{
    jobBenchApplication();
    Document::WorkSpace ws(3, true);
    Document::DocumentData::ptr_t doc(new Document::DocumentData);
    doc.data()->SetSize(4000, 3000);
    ws.SetDocument(doc);
    ShapeSelectionJob job(1);
    job.setWorkSpace(&ws);
    job.setUndoName(QStringLiteral("Ellipse Selection"), QStringLiteral("tools/ellipse_selection"));
    job.setAntialias(true);
    job.setFeather(int(state.range(0)));
    int finished = 0;
    job.onFinished = [&finished] { ++finished; };
    for (auto _ : state) {
        const int target = finished + 1;
        job.postRect(DRect(0, 0, 4000, 3000), 0);
        while (finished < target)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        state.PauseTiming();
        job.WaitIdle();
        if (ws.CanUndo())
            ws.Undo();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * 2 * 4000 * 3000);
}
BENCHMARK(BM_ShapeJobEllipseToCommit12MP)->Arg(0)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
