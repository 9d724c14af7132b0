// The Quick Selection tool as the window serves it: its button is enabled,
// makes the tool current in the image window, and a click on the image
// selects through it.
#include "MainWindowFixture.h"

#include "document/Selection.h"
#include "document/WorkSpace.h"
#include "tools/quickselect/SmartTool.h"
#include "view/FastViewport.h"
#include "view/GPUWidget.h"
#include "view/ImageWindow.h"

#include <QToolButton>

using namespace MainWindowTest;
using Orvik::SmartTool;

namespace {

const Orvik::Document::Selection* currentSelection(PluginUI& window)
{
    Orvik::Document::WorkSpace& ws = window.workSpace();
    const auto id = std::uint32_t(ws.GetActiveLayers().activeSelection);
    return id ? ws.GetDocument()->FindSelection(id, false).get() : nullptr;
}

// A left click on the image point through the window's view.
void clickImage(PluginUI& window, SmartTool& tool, Orvik::DPoint point)
{
    const Orvik::DPoint v = tool.ToolViewport()->ImageToView(point);
    QWidget* gpu = window.mainView->GetGPUWidget();
    const QPoint at(int(v.x), int(v.y));
    QTest::mousePress(gpu, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(gpu, Qt::LeftButton, Qt::NoModifier, at);
    tool.WaitIdle();
}

} // namespace

TEST(MainWindowQuickSelection, TheEnabledButtonsToolSelects)
{
    FakeHost host(120, 90);
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.open(&code);
    window->show();
    ASSERT_TRUE(waitInteractive(*window));
    ASSERT_TRUE(window->btnQuickBrush->isEnabled());
    if (window->activeToolButton() == window->btnQuickBrush)
        window->btnMagicBrush->click();
    window->btnQuickBrush->click();
    EXPECT_EQ(window->activeToolButton(), window->btnQuickBrush);
    auto* tool = dynamic_cast<SmartTool*>(window->mainView->CurrentTool());
    ASSERT_NE(tool, nullptr);
    // The window's stored defaults for the tool.
    EXPECT_EQ(tool->lambda(), 25);
    EXPECT_EQ(tool->penSize(), 50);

    const int states = int(window->workSpace().UndoTree().CurrentNode()->states.size());
    clickImage(*window, *tool, {60, 45});
    const Orvik::Document::Selection* selection = currentSelection(*window);
    ASSERT_NE(selection, nullptr);
    EXPECT_FALSE(selection->CurrentBounds().isEmpty());
    EXPECT_EQ(int(window->workSpace().UndoTree().CurrentNode()->states.size()), states + 1);
    EXPECT_EQ(tool->mode(), SmartTool::kAdd);
}
