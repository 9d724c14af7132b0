// The shape job end to end: hand-over on the GUI thread, rasterising on the
// job's thread, merge into the workspace's selection as one undo step.
#include "tools/selection/ShapeSelectionJob.h"

#include "document/DocumentData.h"
#include "document/Selection.h"
#include "document/WorkSpace.h"
#include "storage/DataChannel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <memory>

using namespace Orvik;
using Orvik::Document::DocumentData;
using Orvik::Document::WorkSpace;

namespace {

// Owns a workspace with one empty document and the job that works on it. The job holds a plain
// pointer to the workspace, so it has to go first: open() resets it before replacing the
// workspace, and being declared after ws it is also destroyed before it.
struct ShapeJobFixture : ::testing::Test {
    void SetUp() override { open(ISize{100, 80}); }

    void open(ISize size)
    {
        job.reset();
        ws = std::make_unique<WorkSpace>(3, true);
        DocumentData::ptr_t doc(new DocumentData);
        doc.data()->SetSize(size.width, size.height);
        ws->SetDocument(doc);
    }

    // Replaces any earlier job but leaves the two counters alone, so they run on for the whole
    // test.
    ShapeSelectionJob& makeJob(int kind)
    {
        job = std::make_unique<ShapeSelectionJob>(kind);
        job->setWorkSpace(ws.get());
        job->setUndoName(QStringLiteral("Rectangle Selection"), QStringLiteral("tools/rectangle_selection"));
        job->onFinished = [this] { ++finished; };
        job->onRolledBack = [this] { ++rolledBack; };
        return *job;
    }

    // Handles the job's reports until it has finished `count` jobs in all.
    void waitFinished(int count)
    {
        QElapsedTimer guard;
        guard.start();
        // Processing events lets the job's reports reach this thread. The limit of 60 seconds
        // turns a job that never reports into a failed assertion instead of a hanging test.
        while (finished < count && guard.elapsed() < 60000) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        ASSERT_EQ(finished, count);
        job->WaitIdle();
    }

    // Gives an empty rectangle both when no selection is active (id 0) and when the active one has
    // no selected pixels, so the tests cannot tell these two apart.
    IRect selectionBounds() const
    {
        const auto id = std::uint32_t(ws->GetActiveLayers().activeSelection);
        if (!id)
            return {};
        const auto& s = ws->GetDocument()->FindSelection(id, false);
        return s ? s->CurrentBounds() : IRect();
    }

    std::unique_ptr<WorkSpace> ws;
    std::unique_ptr<ShapeSelectionJob> job;
    int finished = 0;
    int rolledBack = 0;
};

} // namespace

TEST_F(ShapeJobFixture, RectangleBecomesTheSelectionInOneUndoStep)
{
    ShapeSelectionJob& j = makeJob(0);
    // The fresh document must have nothing to undo; otherwise the check after the job would prove
    // nothing.
    ASSERT_FALSE(ws->CanUndo());
    j.postRect(DRect(10.2, 10.7, 20.4, 20.6), 0);
    waitFinished(1);
    EXPECT_FALSE(j.busy());
    EXPECT_FALSE(ws->IsInTransaction());
    EXPECT_EQ(selectionBounds(), IRect(10, 10, 20, 21));
    ASSERT_TRUE(ws->CanUndo());
    ws->Undo();
    EXPECT_TRUE(selectionBounds().isEmpty());
}

TEST_F(ShapeJobFixture, ModesAgainstTheSelection)
{
    ShapeSelectionJob& j = makeJob(0);
    j.postRect(DRect(10, 10, 30, 30), 0);
    waitFinished(1);
    // Include adds.
    j.postRect(DRect(40, 10, 50, 20), 1);
    waitFinished(2);
    // The bounds enclose both rectangles, including the unselected gap between columns 30 and 40.
    EXPECT_EQ(selectionBounds(), IRect(10, 10, 50, 30));
    // Exclude beside the selection changes nothing and leaves no undo step.
    ws->Undo();
    ASSERT_EQ(selectionBounds(), IRect(10, 10, 30, 30));
    j.postRect(DRect(60, 60, 70, 70), 2);
    // A job that is rolled back still counts as finished, so the wait goes on to 3 and the
    // separate counter shows how it ended.
    waitFinished(3);
    EXPECT_EQ(rolledBack, 1);
    EXPECT_EQ(selectionBounds(), IRect(10, 10, 30, 30));
    // Exclude over it cuts.
    j.postRect(DRect(20, 0, 40, 40), 2);
    waitFinished(4);
    // Columns 20 to 29 are cut away over the full height of the selection, which leaves 10 to 19.
    EXPECT_EQ(selectionBounds(), IRect(10, 10, 20, 30));
    // Intersect beside it empties it.
    j.postRect(DRect(60, 60, 70, 70), 3);
    waitFinished(5);
    EXPECT_TRUE(selectionBounds().isEmpty());
    EXPECT_FALSE(ws->IsInTransaction());
}

TEST_F(ShapeJobFixture, PolygonOutsideTheDocumentRollsBack)
{
    ShapeSelectionJob& j = makeJob(3);
    // The document is 100 by 80, so the triangle misses it altogether. The job then rolls back
    // instead of committing an empty selection.
    j.postVertices({{1000, 1000}, {1100, 1000}, {1000, 1100}}, 0);
    waitFinished(1);
    EXPECT_EQ(rolledBack, 1);
    EXPECT_FALSE(ws->CanUndo());
    EXPECT_FALSE(ws->IsInTransaction());
    // An open vertex list is closed.
    j.postVertices({{10, 10}, {30, 10}, {30, 30}, {10, 30}}, 0);
    waitFinished(2);
    EXPECT_EQ(selectionBounds(), IRect(10, 10, 30, 30));
}

TEST_F(ShapeJobFixture, FeatherIsClampedAndGrowsTheDirtyRect)
{
    ShapeSelectionJob& j = makeJob(1);
    j.setFeather(1000);
    EXPECT_EQ(j.feather(), 250);
    j.setFeather(-3);
    EXPECT_EQ(j.feather(), 0);
    j.setFeather(10);
    j.setAntialias(true);
    j.postRect(DRect(0, 20, 40, 60), 0);
    waitFinished(1);
    // Three times the feather of 10 is added on each side of (0, 20, 40, 60). The result is not
    // clipped to the document, while the selection's own bounds start at 0.
    EXPECT_EQ(j.dirtyRect(), IRect(-30, -10, 70, 90));
    EXPECT_EQ(selectionBounds().left, 0);
    EXPECT_GT(selectionBounds().right, 40);
}

TEST_F(ShapeJobFixture, CancelDuringAFeatheredEllipseRollsBack)
{
    // A large document and the widest feather give the job plenty of work, so the cancel is likely
    // to come before it is done.
    open(ISize{3000, 2000});
    ShapeSelectionJob& j = makeJob(1);
    j.setFeather(250);
    j.setAntialias(true);
    j.postRect(DRect(-100, -100, 3100, 2100), 0);
    // Whether the job had started or not, nothing may reach the document.
    j.cancelJob();
    QElapsedTimer guard;
    guard.start();
    // Waits for the job to be idle and the transaction to be closed, not for a number of finished
    // jobs.
    while ((j.busy() || ws->IsInTransaction()) && guard.elapsed() < 60000) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    j.WaitIdle();
    EXPECT_FALSE(j.busy());
    EXPECT_FALSE(ws->IsInTransaction());
    EXPECT_FALSE(ws->CanUndo());
    EXPECT_TRUE(selectionBounds().isEmpty());
}

TEST_F(ShapeJobFixture, FeatherOfOneStillSoftensTheEdge)
{
    ShapeSelectionJob& j = makeJob(0);
    j.setFeather(1);
    j.postRect(DRect(20, 20, 60, 60), 0);
    waitFinished(1);
    // Even the smallest feather grows the area by three pixels a side: 20 - 3 = 17 and 60 + 3 =
    // 63.
    EXPECT_EQ(j.dirtyRect(), IRect(17, 17, 63, 63));
    // Just outside the rectangle is partly selected now.
    EXPECT_EQ(selectionBounds().left, 17);
}
