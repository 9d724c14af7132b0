// The edge-refinement panel hosted by the window: Refine Edges opens it,
// the window's undo, redo and brush-size keys reach it while it is open,
// OK leaves one undo step and Cancel leaves none.
#include "MainWindowFixture.h"

#include "masking/refine/RefineEdgeForm.h"
#include "masking/refine/RefineEdgeUI.h"
#include "masking/refine/RefineThread.h"
#include "storage/DataPyramid.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QToolButton>

using namespace Orvik;
using namespace MainWindowTest;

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
