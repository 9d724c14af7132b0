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

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include <cmath>

using namespace Orvik;
using namespace MainWindowTest;

namespace {

IRect windowSelectionBounds(Document::WorkSpace& ws)
{
    const auto id = std::uint32_t(ws.GetActiveLayers().activeSelection);
    const Document::Selection* s = id ? ws.GetDocument()->FindSelection(id, false).get() : nullptr;
    return s ? s->CurrentBounds() : IRect();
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
