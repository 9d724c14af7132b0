// The shape selection tools as the window offers them: chosen from the
// selection menu, dragged on the view, undone from the window.
#include "MainWindowFixture.h"

#include "document/Selection.h"
#include "document/WorkSpace.h"
#include "tools/selection/ShapeSelectionJob.h"
#include "tools/selection/ShapeSelectionTool.h"
#include "view/FastViewport.h"
#include "view/GPUWidget.h"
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
    const auto id = std::uint32_t(ws.GetActiveLayers().activeSelection);
    const Document::Selection* s = id ? ws.GetDocument()->FindSelection(id, false).get() : nullptr;
    if (!s)
        return IRect();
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
    tool->setGuardClock([&now] { return now; });
    now = 1000;

    GPU::GPUWidget* gpu = window->mainView->GetGPUWidget();
    GPU::FastViewport* view = window->mainView->MasterViewport();
    auto at = [&](double x, double y) {
        const DPoint v = view->ImageToView(DPoint{x, y});
        return QPoint(int(std::lround(v.x)), int(std::lround(v.y)));
    };
    const int before = int(window->workSpace().UndoTree().CurrentNode()->states.size());
    QTest::mousePress(gpu, Qt::LeftButton, Qt::NoModifier, at(40, 30));
    QTest::mouseMove(gpu, at(100, 70));
    QTest::mouseMove(gpu, at(140, 110));
    QTest::mouseRelease(gpu, Qt::LeftButton, Qt::NoModifier, at(140, 110));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            tool->job().WaitIdle();
            return !windowSelectionBounds(window->workSpace()).isEmpty() && !tool->jobBusy();
        },
        20000));
    const IRect bounds = windowSelectionBounds(window->workSpace());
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
    const int dx = 20, dy = 14; // image pixels: whole view pixels at every zoom below
    for (double zoom : {0.5, 1.0, 2.0}) {
        SCOPED_TRACE(zoom);
        FakeHost host(200, 150);
        std::uint16_t code = 0;
        std::unique_ptr<PluginUI> window = host.openShown(&code);
        ASSERT_TRUE(window);
        window->selectToolById(14);
        auto* tool = dynamic_cast<ShapeSelectionTool*>(window->mainView->CurrentTool());
        ASSERT_TRUE(tool);
        // Past the guard that follows construction.
        std::int64_t now = 0;
        tool->setGuardClock([&now] { return now; });
        now = 1000;
        window->mainView->SetImagePivotZoom({100, 75}, zoom, false);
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
        auto drag = [&](QPoint from, QPoint to, bool release) {
            send(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
            send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
            send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
            send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
            if (release)
                send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        };
        auto expectNear = [](const DRect& a, const DRect& b) {
            EXPECT_NEAR(a.left, b.left, 1.0);
            EXPECT_NEAR(a.top, b.top, 1.0);
            EXPECT_NEAR(a.right, b.right, 1.0);
            EXPECT_NEAR(a.bottom, b.bottom, 1.0);
        };
        Document::WorkSpace& ws = window->workSpace();
        auto placed = [&] { return windowSelectionBounds(ws); };

        drag(at(40, 30), at(120, 100), true);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                tool->job().WaitIdle();
                return !placed().isEmpty() && !tool->jobBusy();
            },
            20000));
        now += 1000;
        const IRect before = placed();
        const IRect after = before.translated(dx, dy);

        // Dragged from a point well inside: the preview keeps the grip.
        drag(at(60, 50), at(60 + dx, 50 + dy), false);
        ASSERT_TRUE(tool->movingSelection());
        expectNear(tool->movePreview().Bounds(), viewRect(after));

        send(QEvent::MouseButtonRelease, at(60 + dx, 50 + dy), Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(placed(), after);
        EXPECT_FALSE(tool->movingSelection());
        // The ants are drawn around the selection at its new place.
        DataStorage::DataPyramid* source = ws.ValidateSelectionSource(2);
        const auto* ants = dynamic_cast<GPU::SelectionDI*>(view->FindSource(source));
        ASSERT_TRUE(ants);
        const DRect expected(after.left, after.top, after.right, after.bottom);
        QTest::qWaitFor(
            [&] {
                gpu->Render();
                return ants->Bounds() == expected;
            },
            2000);
        EXPECT_TRUE(view->IsSourceVisible(source));
        EXPECT_EQ(ants->Bounds(), expected);
    }
}
