// The LUT editor's preview thread: only the tiles not yet computed for the
// same level, version and interpolation are computed; a change during a run
// cancels it and starts over without copying; the dialog's end joins a run.
// Thread ends are driven through gates, never waited for by time. Built a
// second time with ThreadSanitizer.
#include "document/adjustments/Adjustment_LUT3D.h"
#include "panels/lut/Adj_LUTedit_UI.h"
#include "panels/lut/LutPreview.h"
#include "LutEditorTestSupport.h"
#include "storage/DataChannel.h"
#include "storage/DataPyramid.h"
#include "storage/ElementTypes.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

using namespace Orvik;
using LUT = Document::cLUT_1D3_3D;

namespace {

DataStorage::PixelPlane lpcPlane(int w, int h)
{
    using namespace DataStorage;
    PixelPlane p(ChannelSet((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue)), kTypeUInt8, {w, h});
    const std::uint8_t v[3] = {200, 40, 30};
    for (int c = 0; c < 3; ++c)
        p.getChannelForOverwrite(kChRed + c)->fillRect(p.rect(), &v[c]);
    return p;
}

// An inverting 2-node lattice.
LUT::ptr_t lpcInvert()
{
    auto lut = std::make_shared<LUT>();
    lut->set3DSize(2);
    for (int r = 0; r < 2; ++r)
        for (int g = 0; g < 2; ++g)
            for (int b = 0; b < 2; ++b) {
                float* n = &lut->lattice.nodes[std::size_t(3 * (b + 2 * g + 4 * r))];
                n[0] = float(1 - r);
                n[1] = float(1 - g);
                n[2] = float(1 - b);
            }
    lut->has3D = true;
    lut->stages = LUT::Stage3D;
    return lut;
}

// Holds the tile work until opened; counts calls and the area asked for.
struct LpcGate {
    std::mutex m;
    std::condition_variable cv;
    bool open = true;
    int calls = 0;
    int entered = 0;
    std::int64_t area = 0;

    Adj_LUTedit_UI::PreviewThread::TileWork work()
    {
        return [this](LUT::ptr_t lut, bool tri, const DataStorage::PixelPlane& src, DataStorage::PixelPlane& dst,
                      const DataStorage::Region& rects, DataStorage::ProgressData* progress) {
            {
                std::unique_lock<std::mutex> l(m);
                ++calls;
                ++entered;
                area += DataStorage::regionArea(rects);
                cv.notify_all();
                cv.wait(l, [this] { return open; });
            }
            return Document::Adjustment_LUT3D::applyTile(std::move(lut), tri, src, dst, rects, progress);
        };
    }
    void close()
    {
        std::lock_guard<std::mutex> l(m);
        open = false;
    }
    void release()
    {
        std::lock_guard<std::mutex> l(m);
        open = true;
        cv.notify_all();
    }
    void awaitEntered(int n)
    {
        std::unique_lock<std::mutex> l(m);
        cv.wait(l, [&] { return entered >= n; });
    }
};

void lpcRun(Adj_LUTedit_UI::PreviewThread& t, const IRect& r, int version)
{
    t.request.rectangles = DataStorage::Region(r);
    t.request.level = 0;
    t.request.version = version;
    t.finished = false;
    t.reset();
    t.start();
    t.join();
}

struct LpcDialog {
    Document::Adjustment_LUT3D::sParams desc;
    std::unique_ptr<Adj_LUTedit_UI> dlg;
    LpcGate gate;

    // An existing LUT: the inverting lattice, so the tile work is real.
    explicit LpcDialog(const DataStorage::PixelPlane& sample)
    {
        desc.name = QStringLiteral("Invert.cube");
        desc.lut = lpcInvert();
        dlg = std::make_unique<Adj_LUTedit_UI>(false);
        dlg->previewWorker().tileWork = gate.work();
        LutEditorTest::openOn(*dlg, desc, sample);
        // The polar view's jobs end first: their late results would otherwise
        // reach the dialog in the middle of a test's run (slow builds).
        dlg->form().framePolarView->finishJobs();
        QCoreApplication::processEvents();
        settle();
    }
    ~LpcDialog()
    {
        gate.release();
        if (dlg)
            dlg->form().framePolarView->finishJobs();
    }
    void settle() { LutEditorTest::settlePreview(*dlg); }
};

} // namespace

TEST(LutPreviewConcurrency, OnlyNewTilesAreComputedUntilTheVersionChanges)
{
    Adj_LUTedit_UI::PreviewThread t;
    LpcGate gate;
    t.tileWork = gate.work();
    t.source = lpcPlane(512, 256);
    t.request.data = lpcInvert();
    lpcRun(t, {10, 10, 200, 100}, 1);
    EXPECT_TRUE(t.finished);
    EXPECT_EQ(gate.area, 256 * 128) << "whole tiles";
    EXPECT_EQ(t.destination.size(), t.source.size());
    std::uint8_t px = 0;
    t.destination.getChannel(DataStorage::kChRed)->isUniform({100, 50, 101, 51}, &px);
    EXPECT_EQ(px, 255 - 200);

    // Pan by 70: one new tile column.
    gate.area = 0;
    lpcRun(t, {80, 10, 270, 100}, 1);
    EXPECT_EQ(gate.area, 64 * 128);
    EXPECT_EQ(DataStorage::regionArea(t.resultRegion), 320 * 128) << "nothing was copied yet";
    EXPECT_EQ(DataStorage::regionArea(t.lastRequest.rectangles), 64 * 128);

    // Back inside what is done: no tile work at all.
    const int calls = gate.calls;
    lpcRun(t, {0, 0, 300, 128}, 1);
    EXPECT_TRUE(t.finished);
    EXPECT_EQ(gate.calls, calls);

    // A new version recomputes the whole area.
    gate.area = 0;
    lpcRun(t, {80, 10, 270, 100}, 2);
    EXPECT_EQ(gate.area, 256 * 128);
    EXPECT_EQ(DataStorage::regionArea(t.resultRegion), 256 * 128);
    // And so does the other interpolation.
    gate.area = 0;
    t.request.trilinear = true;
    lpcRun(t, {80, 10, 270, 100}, 2);
    EXPECT_EQ(gate.area, 256 * 128);

    // Cancelled before it began: finished, nothing done.
    gate.area = 0;
    t.request.rectangles = DataStorage::Region(IRect{300, 130, 400, 200});
    t.finished = false;
    t.reset();
    t.cancel();
    t.start();
    t.join();
    EXPECT_TRUE(t.finished);
    EXPECT_EQ(gate.area, 0);
}

TEST(LutPreviewConcurrency, PanDuringARunCancelsCopiesNothingAndRestarts)
{
    LpcDialog d(lpcPlane(512, 384));
    ASSERT_TRUE(d.dlg->isReady());
    ASSERT_FALSE(d.dlg->previewBusy());
    int updated = 0;
    QObject::connect(&d.dlg->preview(), &DataStorage::DataPyramid::Updated, [&updated] { ++updated; });

    // A new publication starts a run, which the gate holds.
    d.gate.close();
    const int entered = d.gate.entered;
    d.dlg->OnDefferedUpdate();
    ASSERT_TRUE(d.dlg->previewBusy());
    d.gate.awaitEntered(entered + 1);

    // The view moves meanwhile.
    d.dlg->viewAreaChanged();
    EXPECT_TRUE(d.dlg->previewRestartPending());
    EXPECT_TRUE(d.dlg->previewWorker().isCancelled());
    d.gate.release();
    d.settle();
    EXPECT_FALSE(d.dlg->previewWorker().finished) << "the cancelled tile work failed";
    EXPECT_EQ(updated, 0) << "nothing copied";
    EXPECT_FALSE(d.dlg->previewBusy());
    EXPECT_FALSE(d.dlg->previewRestartPending());

    // The queued restart runs the visible area again, and this time it lands.
    // Only the restart is delivered: a timer of the view or the polar view
    // coming due meanwhile (a loaded machine) would be a further change.
    const int calls = d.gate.calls;
    QCoreApplication::sendPostedEvents(d.dlg.get(), QEvent::MetaCall);
    EXPECT_TRUE(d.dlg->previewBusy());
    d.settle();
    EXPECT_EQ(d.gate.calls, calls + 1);
    EXPECT_GE(updated, 1);
    EXPECT_FALSE(d.dlg->previewBusy());
}

TEST(LutPreviewConcurrency, ClosingDuringARunJoinsTheThread)
{
    std::atomic<bool> sawCancel{false};
    std::atomic<bool> returned{false};
    LpcDialog d(lpcPlane(256, 192));
    std::mutex m;
    std::condition_variable cv;
    bool inside = false;
    d.dlg->previewWorker().tileWork = [&](LUT::ptr_t, bool, const DataStorage::PixelPlane&,
                                          DataStorage::PixelPlane&, const DataStorage::Region&,
                                          DataStorage::ProgressData* progress) {
        {
            std::lock_guard<std::mutex> l(m);
            inside = true;
        }
        cv.notify_all();
        while (!progress->isCancelled())
            std::this_thread::yield();
        sawCancel = true;
        returned = true;
        return false;
    };
    d.dlg->OnDefferedUpdate();
    {
        std::unique_lock<std::mutex> l(m);
        cv.wait(l, [&] { return inside; });
    }
    d.dlg.reset(); // raises the cancel flag and waits
    EXPECT_TRUE(sawCancel);
    EXPECT_TRUE(returned);
}
