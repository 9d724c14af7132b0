// The shape selection tools as the window offers them: chosen from the
// selection menu, dragged on the view, undone from the window.
#include "MainWindowFixture.h"

#include "document/Selection.h"
#include "document/WorkSpace.h"
#include "storage/DataPyramid.h"
#include "storage/PixelTransfer.h"
#include "tools/selection/ShapeSelectionJob.h"
#include "tools/selection/ShapeSelectionTool.h"
#include "view/FastViewport.h"
#include "view/GPUWidget.h"
#include "view/Guidelines.h"
#include "view/ImageWindow.h"
#include "view/SourceItems.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include <cmath>

using namespace Orvik;
using namespace MainWindowTest;

namespace {

// The active selection's bounds where it is placed in the document.
IRect windowSelectionBounds(Document::WorkSpace& ws)
{
    // Id 0 means that no selection is active; the result is then an empty rectangle, which the
    // tests below use as their sign for "no selection".
    const auto id = std::uint32_t(ws.GetActiveLayers().activeSelection);
    const Document::Selection* s = id ? ws.GetDocument()->FindSelection(id, false).get() : nullptr;
    if (!s)
        return IRect();
    // The bounds are relative to the selection's channel, so the offset is added. It is rounded
    // down rather than towards zero: an offset of -0.5 becomes -1, not 0.
    return s->CurrentBounds().translated(int(std::floor(s->GetOffset().x)), int(std::floor(s->GetOffset().y)));
}

} // namespace

TEST(SelectionToolsWindow, EllipseFromTheMenuMakesASelectionThatUndoRemoves)
{
    FakeHost host(200, 150);
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->btnSelectMenu->isEnabled());

    // The action is found by the id it carries as data, not by its text, so the test does not
    // depend on the wording. The next test passes the same id, 15, to selectToolById.
    QAction* ellipse = nullptr;
    for (QAction* a : window->btnSelectMenu->menu()->actions())
        if (a->data().toInt() == 15)
            ellipse = a;
    ASSERT_TRUE(ellipse);
    ellipse->trigger();
    auto* tool = dynamic_cast<ShapeSelectionTool*>(window->mainView->CurrentTool());
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->kind(), ShapeSelectionTool::kEllipse);
    EXPECT_EQ(window->btnSelectMenu->menu()->defaultAction(), ellipse);
    // Past the guard that follows construction.
    std::int64_t now = 0;
    // Replaces the tool's clock with a counter held by the test. Moving it from 0 to 1000 lets the
    // guard time pass without really waiting.
    tool->setGuardClock([&now] { return now; });
    now = 1000;

    GPU::GPUWidget* gpu = window->mainView->GetGPUWidget();
    GPU::FastViewport* view = window->mainView->MasterViewport();
    // Converts an image position to the nearest whole pixel of the view, since mouse events carry
    // integer positions. The tests can thus name image coordinates whatever the zoom and scroll
    // position are.
    auto at = [&](double x, double y) {
        const DPoint v = view->ImageToView(DPoint{x, y});
        return QPoint(int(std::lround(v.x)), int(std::lround(v.y)));
    };
    // Taken before the drag, to show later that the whole gesture, press, moves and release, adds
    // exactly one undo state.
    const int before = int(window->workSpace().UndoTree().CurrentNode()->states.size());
    QTest::mousePress(gpu, Qt::LeftButton, Qt::NoModifier, at(40, 30));
    QTest::mouseMove(gpu, at(100, 70));
    QTest::mouseMove(gpu, at(140, 110));
    QTest::mouseRelease(gpu, Qt::LeftButton, Qt::NoModifier, at(140, 110));
    // The selection is made by a job, so it need not be there when the release returns. Each try
    // waits for the job to go idle, and qWaitFor runs the event loop between tries so that queued
    // results can arrive. Both conditions count: a selection in the document and a tool that is no
    // longer busy.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            tool->job().WaitIdle();
            return !windowSelectionBounds(window->workSpace()).isEmpty() && !tool->jobBusy();
        },
        20000));
    const IRect bounds = windowSelectionBounds(window->workSpace());
    // The pointer moves in whole view pixels, so the edges can land slightly beside the requested
    // image positions; two pixels of difference are allowed.
    EXPECT_NEAR(bounds.left, 40, 2);
    EXPECT_NEAR(bounds.right, 140, 2);
    EXPECT_NEAR(bounds.top, 30, 2);
    EXPECT_NEAR(bounds.bottom, 110, 2);
    EXPECT_EQ(int(window->workSpace().UndoTree().CurrentNode()->states.size()), before + 1);

    window->undo();
    EXPECT_TRUE(windowSelectionBounds(window->workSpace()).isEmpty());
}

TEST(SelectionToolsWindow, ADraggedSelectionAndItsOutlineFollowThePointerAtEveryZoom)
{
    // In view pixels the move is 10 by 7 at zoom 0.5, 20 by 14 at 1 and 40 by 28 at 2. Nothing is
    // lost in rounding, so the final bounds can be compared exactly.
    const int dx = 20, dy = 14; // image pixels: whole view pixels at every zoom below
    for (double zoom : {0.5, 1.0, 2.0}) {
        SCOPED_TRACE(zoom);
        FakeHost host(200, 150);
        std::uint16_t code = 0;
        std::unique_ptr<PluginUI> window = host.openShown(&code);
        ASSERT_TRUE(window);
        // An ellipse: what the outline shows differs inside its bounds.
        window->selectToolById(15);
        auto* tool = dynamic_cast<ShapeSelectionTool*>(window->mainView->CurrentTool());
        ASSERT_TRUE(tool);
        // Past the guard that follows construction.
        std::int64_t now = 0;
        tool->setGuardClock([&now] { return now; });
        now = 1000;
        // Puts the middle of the 200 by 150 image at the pivot for each zoom. Positions have to be
        // computed after this, because they depend on the zoom and scroll position.
        window->mainView->SetImagePivotZoom({100, 75}, zoom, false);
        // Snapping would pull the moved bounds onto edges nearby.
        window->mainView->GetGuidelines()->SetSnapping(false);
        QApplication::processEvents();

        GPU::GPUWidget* gpu = window->mainView->GetGPUWidget();
        GPU::FastViewport* view = window->mainView->MasterViewport();
        auto at = [&](double x, double y) {
            const DPoint v = view->ImageToView(DPoint{x, y});
            return QPoint(int(std::lround(v.x)), int(std::lround(v.y)));
        };
        auto viewRect = [&](const IRect& r) {
            const DPoint a = view->ImageToView(DPoint{double(r.left), double(r.top)});
            const DPoint b = view->ImageToView(DPoint{double(r.right), double(r.bottom)});
            return DRect(a.x, a.y, b.x, b.y);
        };
        // Moves carry the held button, as the system's do.
        auto send = [&](QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
            QMouseEvent e(type, p, gpu->mapToGlobal(p), button, buttons, Qt::NoModifier);
            QApplication::sendEvent(gpu, &e);
        };
        // Moves to the start with no button held, then presses, passes the midpoint and goes to
        // the end. With release false the button stays down, so the preview can be examined in the
        // middle of the drag; the caller must then send the release itself.
        auto drag = [&](QPoint from, QPoint to, bool release) {
            send(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
            send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
            send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
            send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
            if (release)
                send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        };
        // Compares in view pixels and allows one pixel on each edge.
        auto expectNear = [](const DRect& a, const DRect& b) {
            EXPECT_NEAR(a.left, b.left, 1.0);
            EXPECT_NEAR(a.top, b.top, 1.0);
            EXPECT_NEAR(a.right, b.right, 1.0);
            EXPECT_NEAR(a.bottom, b.bottom, 1.0);
        };
        Document::WorkSpace& ws = window->workSpace();
        auto placed = [&] { return windowSelectionBounds(ws); };
        // The selection's value at a document pixel.
        auto selected = [&](int x, int y) {
            const auto id = std::uint32_t(ws.GetActiveLayers().activeSelection);
            const Document::Selection* s = ws.GetDocument()->FindSelection(id, false).get();
            // Turns the document pixel into a channel position by removing the offset: with an
            // offset of (20, 14), pixel (60, 50) is read at (40, 36).
            const int cx = x - int(std::floor(s->GetOffset().x)), cy = y - int(std::floor(s->GetOffset().y));
            std::uint8_t v = 0;
            // The channel need not cover the whole document, least of all after a move. Pixels
            // beyond it are never read and keep the value 0, unselected.
            if (s->Channel()->rect().contains(cx, cy))
                DataStorage::getData(*s->Channel(), IRect(cx, cy, cx + 1, cy + 1), &v, 1);
            return v;
        };

        drag(at(40, 30), at(120, 100), true);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                tool->job().WaitIdle();
                return !placed().isEmpty() && !tool->jobBusy();
            },
            20000));
        // Twice: the second time from a selection already away from the origin.
        for (int step = 0; step < 2; ++step) {
            SCOPED_TRACE(step);
            // Steps the tool's clock on before the next press, so each drag begins well after the
            // one before.
            now += 1000;
            // Read from the document in each round, so the second move is measured from where the
            // first one really ended.
            const IRect before = placed();
            const IRect after = before.translated(dx, dy);
            // The middle of the bounds lies inside the ellipse, so a press there takes hold of the
            // selection instead of starting a new shape.
            const QPoint grip = at((before.left + before.right) / 2.0, (before.top + before.bottom) / 2.0);
            const QPoint to = grip + QPoint(int(std::lround(dx * zoom)), int(std::lround(dy * zoom)));

            // Dragged from its middle: the preview keeps the grip.
            drag(grip, to, false);
            ASSERT_TRUE(tool->movingSelection());
            // The preview is kept in view coordinates, so the expected rectangle is converted
            // before the comparison.
            expectNear(tool->movePreview().Bounds(), viewRect(after));

            send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
            // Unlike the preview, the committed bounds must match exactly, and the move is over as
            // soon as the release has been handled.
            EXPECT_EQ(placed(), after);
            EXPECT_FALSE(tool->movingSelection());
            // The ants are drawn around the selection at its new place, from
            // a source that holds the moved selection at every pixel.
            DataStorage::DataPyramid* source = ws.ValidateSelectionSource(2);
            const auto* ants = dynamic_cast<GPU::SelectionDI*>(view->FindSource(source));
            ASSERT_TRUE(ants);
            const DRect expected(after.left, after.top, after.right, after.bottom);
            // The outline may need another frame to take on the new bounds, so each try renders
            // one, for up to two seconds.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    gpu->Render();
                    return ants->Bounds() == expected;
                },
                2000));
            EXPECT_TRUE(view->IsSourceVisible(source));
            EXPECT_EQ(ants->Bounds(), expected);
            // Covers both the old and the new place, so remains at the place just left count as
            // errors too. Bounds of 40 to 120 moved by 20 give a checked range of 40 to 140
            // across.
            IRect area = before;
            area |= after;
            const DataStorage::DataChannel* shown = source->level(0).channelForRead(area, DataStorage::kChSelection);
            ASSERT_TRUE(shown);
            // Mismatches are counted and reported once, since an expectation for each pixel could
            // print thousands of failures.
            int wrong = 0;
            for (int y = area.top; y < area.bottom; ++y)
                for (int x = area.left; x < area.right; ++x) {
                    std::uint8_t v = 0;
                    // The source is read directly at document positions, while selected() removes
                    // the selection's offset first. The two agree only if the move has been
                    // carried into the source's own pixels.
                    DataStorage::getData(*shown, IRect(x, y, x + 1, y + 1), &v, 1);
                    wrong += v != selected(x, y);
                }
            EXPECT_EQ(wrong, 0);
        }
    }
}
