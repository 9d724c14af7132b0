// The edge-refinement panel hosted by the window: Refine Edges opens it,
// the window's undo, redo and brush-size keys reach it while it is open,
// OK leaves one undo step and Cancel leaves none; a marks change delivered
// inside the calculation's finished handler is taken up after it.
#include "MainWindowFixture.h"

#include "masking/refine/RefineEdgeForm.h"
#include "masking/refine/RefineEdgeUI.h"
#include "masking/refine/RefineThread.h"
#include "storage/DataPyramid.h"
#include "view/ImageWindow.h"
#include "view/ImageWindowLayout.h"

#include "support/TestGates.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>

using namespace Orvik;
using namespace MainWindowTest;
using OrvikTest::OnHide;
using OrvikTest::StageGate;

namespace {

void markEdge(RefineEdgeUI& panel)
{
    DataStorage::DataPyramid& blue = panel.brushTools().blueMarks();
    blue.level(0).channelForWrite(blue.level(0).rect(), DataStorage::kChIndexed)->fillRectMax(IRect{0, 0, 40, 40});
    panel.brushTools().pushHistory();
}



} // namespace

TEST(RefineHosting, WindowKeysReachThePanelWhileOpen)
{
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->btnRefine->isEnabled());
    const bool undoBefore = window->btnUndo->isEnabled();

    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "OK" : "Cancel");
        QTest::mouseClick(window->btnRefine, Qt::LeftButton);
        auto* panel = window->findChild<RefineEdgeUI*>();
        ASSERT_TRUE(panel);
        EXPECT_TRUE(panel->isConnected());
        EXPECT_TRUE(panel->isVisible());
        EXPECT_TRUE(panel->topBarWidget()->isVisible());
        EXPECT_TRUE(panel->toolBarWidget()->isVisible());
        EXPECT_FALSE(window->btnUndo->isEnabled());

        markEdge(*panel);
        QCoreApplication::processEvents();
        EXPECT_TRUE(window->btnUndo->isEnabled());
        window->undo();
        EXPECT_FALSE(panel->canUndo());
        EXPECT_TRUE(window->btnRedo->isEnabled());
        window->redo();
        EXPECT_TRUE(panel->canUndo());

        const int size = panel->brushTools().penSettings(panel->brushTools().currentPenId()).size;
        window->hotBrushInc();
        EXPECT_EQ(panel->brushTools().penSettings(panel->brushTools().currentPenId()).size, size + 5);
        window->hotBrushDec();

        panel->form().btnBox->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        EXPECT_FALSE(panel->isConnected());
        EXPECT_FALSE(panel->topBarWidget()->isVisible());
        EXPECT_FALSE(panel->calculation().isRunning());
        EXPECT_EQ(window->btnUndo->isEnabled(), accept || undoBefore);
    }
}

// The finished handler's document edits process events while they wait for
// the render thread. A marks change delivered then must not wait for the
// calculation to become idle (only the handler below it makes it so), and
// must still reach the calculation once the handler is done.
TEST(RefineHosting, MarksChangedInsideTheFinishedHandlerRunAfterIt)
{
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);
    QTest::mouseClick(window->btnRefine, Qt::LeftButton);
    auto* panel = window->findChild<RefineEdgeUI*>();
    ASSERT_TRUE(panel);
    panel->setPollInterval(std::chrono::milliseconds(1));

    // A contrast gives the run a stage to be held at.
    ns_RefineEdge::calcParams params = panel->readParams();
    params.contrast = 20;
    panel->setParams(params);
    StageGate gate;
    panel->calculation().stageHook = gate.hook();
    markEdge(*panel);
    QCoreApplication::processEvents();
    ASSERT_FALSE(panel->calculationIdle());
    // The run lasted long enough for its progress widget to show; the
    // handler's first step takes it down.
    window->mainView->GetLayout()->ShowProgressWidget();
    QWidget* progress = window->mainView->GetProgressWidget();
    ASSERT_TRUE(progress && progress->isVisible());

    int spins = 0;
    QTimer spin;
    spin.setInterval(0);
    QObject::connect(&spin, &QTimer::timeout, [&spins] {
        // A loop polling below the handler: it would never end.
        if (++spins == 1000) {
            ADD_FAILURE() << "a wait inside the finished handler never ends";
            std::fflush(stdout);
            std::_Exit(1);
        }
    });
    OnHide inside([&] {
        window->undo();
        spin.start();
        QCoreApplication::processEvents();
        spin.stop();
    });
    progress->installEventFilter(&inside);
    gate.release();
    panel->waitForCalc(false);
    progress->removeEventFilter(&inside);
    ASSERT_TRUE(inside.fired);
    EXPECT_FALSE(panel->canUndo());

    // The handler's follow-up hands the undone marks over and runs again.
    QCoreApplication::sendPostedEvents(panel, QEvent::MetaCall);
    panel->waitForCalc(false);
    EXPECT_EQ(panel->calculation().markVersion(), panel->brushTools().currentStateId());
    EXPECT_EQ(panel->calculation().requestedParams().noStrokes, 1);
    EXPECT_EQ(panel->calculation().stageRuns(ns_RefineEdge::eStageContrast), 2);

    panel->form().btnBox->button(QDialogButtonBox::Cancel)->click();
    EXPECT_FALSE(panel->isConnected());
    EXPECT_FALSE(panel->calculation().isRunning());
}
