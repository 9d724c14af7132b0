// The History panel's list after a move in a history of 1,000 and 5,000
// states (alternating names, so nothing folds): the workspace reports the
// move and the panel brings its items in line (UpdateTree, SyncItems, row
// numbers, current item). Read against the same moves with no panel
// connected (the workspace's own share), a plain QTreeWidget cleared and
// filled with as many captioned rows, and a memcpy of one pointer-sized
// record per state. The aim: the panel's share within 1.2x of the rebuild.

#include "BenchApplication.h"

#include "document/DocumentData.h"
#include "document/RasterLayer.h"
#include "document/WorkSpace.h"
#include "gui/history/HistoryComponent.h"

#include <benchmark/benchmark.h>
#include "support/MemcpyBaseline.h"

#include <QTreeWidget>

#include <map>
#include <memory>

using namespace Orvik;

namespace {

struct HistoryBench {
    explicit HistoryBench(int states) : ws(3, false)
    {
        Document::DocumentData::ptr_t doc(new Document::DocumentData);
        doc.data()->SetSize(64, 64);
        Document::Layer::ptr_t layer(new Document::RasterLayer);
        layer.data()->SetId(1);
        doc.data()->AddLayer(layer, 0, 0, 1);
        ws.UndoTree().SetMaxStates(0);
        ws.SetDocument(doc);
        for (int i = 1; i < states; ++i) {
            ws.BeginTransaction(i % 2 ? QStringLiteral("Brush") : QStringLiteral("Erase"), QString(), 5);
            ws.EditLayer(ws.EditDocument(), 1, 0).data()->SetName(QString::number(i));
            ws.Commit();
        }
        panel.resize(250, 400);
        panel.show();
        panel.ConnectToWS(&ws);
    }
    Document::WorkSpace ws;
    GUI::HistoryComponent panel;
};

HistoryBench& historyBench(int states)
{
    static std::map<int, std::unique_ptr<HistoryBench>> benches;
    std::unique_ptr<HistoryBench>& b = benches[states];
    if (!b)
        b = std::make_unique<HistoryBench>(states);
    return *b;
}

void moveBackAndForth(benchmark::State& state, bool withPanel)
{
    Bench::benchApplication();
    const int n = int(state.range(0));
    HistoryBench& b = historyBench(n);
    b.panel.ConnectToWS(withPanel ? &b.ws : nullptr);
    int i = 0;
    for (auto _ : state) {
        b.ws.SetUndoPosition(0, n - 1 - (i++ & 1));
        benchmark::DoNotOptimize(b.panel.viewState().position);
    }
    b.panel.ConnectToWS(&b.ws);
    state.counters["rows"] = double(n);
}

void BM_HistoryUpdateTree(benchmark::State& state)
{
    moveBackAndForth(state, true);
}
BENCHMARK(BM_HistoryUpdateTree)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_HistoryMoveWithoutPanel(benchmark::State& state)
{
    moveBackAndForth(state, false);
}
BENCHMARK(BM_HistoryMoveWithoutPanel)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_PlainTreeWidgetRebuild(benchmark::State& state)
{
    Bench::benchApplication();
    const int n = int(state.range(0));
    QTreeWidget tree;
    tree.resize(250, 400);
    tree.setHeaderHidden(true);
    tree.show();
    const QString names[2] = {QStringLiteral("Erase"), QStringLiteral("Brush")};
    for (auto _ : state) {
        tree.clear();
        QList<QTreeWidgetItem*> items;
        items.reserve(n);
        for (int i = 0; i < n; ++i) {
            auto* item = new QTreeWidgetItem;
            item->setText(0, names[i & 1]);
            item->setData(0, Qt::UserRole, i);
            items.append(item);
        }
        tree.addTopLevelItems(items);
        tree.setCurrentItem(items.back());
        tree.scrollToItem(items.back());
    }
    state.counters["rows"] = double(n);
}
BENCHMARK(BM_PlainTreeWidgetRebuild)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_MemcpyHistoryRecords(benchmark::State& state)
{
    Bench::memcpyBaseline(state, std::size_t(state.range(0)) * sizeof(void*));
}
BENCHMARK(BM_MemcpyHistoryRecords)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace
