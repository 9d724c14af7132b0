// The Quick Selection tool as the window serves it: its button is enabled,
// makes the tool current in the image window, a click on the image selects
// through it, and the selection commands act on what it made.
#include "MainWindowFixture.h"

#include "storage/PixelTransfer.h"

#include "document/Selection.h"
#include "document/WorkSpace.h"
#include "tools/quickselect/SmartTool.h"
#include "view/FastViewport.h"
#include "view/GPUWidget.h"
#include "view/ImageWindow.h"

#include <QToolButton>

#include <cmath>

using namespace MainWindowTest;
using Orvik::SmartTool;

namespace {

const Orvik::Document::Selection* currentSelection(PluginUI& window)
{
    Orvik::Document::WorkSpace& ws = window.workSpace();
    const auto id = std::uint32_t(ws.GetActiveLayers().activeSelection);
    return id ? ws.GetDocument()->FindSelection(id, false).get() : nullptr;
}

// The current selection's value at a document pixel (0 without one).
int selectionAt(PluginUI& window, int x, int y)
{
    const Orvik::Document::Selection* s = currentSelection(window);
    if (!s || !s->Channel())
        return 0;
    const int sx = x - int(std::floor(s->GetOffset().x));
    const int sy = y - int(std::floor(s->GetOffset().y));
    if (sx < 0 || sy < 0 || sx >= s->Channel()->width() || sy >= s->Channel()->height())
        return 0;
    std::uint8_t v = 0;
    Orvik::DataStorage::getData(*s->Channel(), {sx, sy, sx + 1, sy + 1}, &v, 0);
    return v;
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
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);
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
    // The host's ramps are all alike at the default tolerance: a plain brush
    // keeps the clicked area small.
    tool->setLambda(0);

    const int states = int(window->workSpace().UndoTree().CurrentNode()->states.size());
    clickImage(*window, *tool, {60, 45});
    const Orvik::Document::Selection* selection = currentSelection(*window);
    ASSERT_NE(selection, nullptr);
    EXPECT_FALSE(selection->CurrentBounds().isEmpty());
    EXPECT_EQ(int(window->workSpace().UndoTree().CurrentNode()->states.size()), states + 1);
    EXPECT_EQ(tool->mode(), SmartTool::kAdd);

    EXPECT_EQ(selectionAt(*window, 60, 45), 255);

    // Inverse, then an Add click at the same point puts that area back
    // while the rest of the inverted selection stays.
    int far = -1;
    for (int x = 0; x < 120 && far < 0; ++x)
        if (selectionAt(*window, x, 0) == 0)
            far = x;
    ASSERT_GE(far, 0);
    window->InverseSelect();
    EXPECT_EQ(selectionAt(*window, 60, 45), 0);
    EXPECT_EQ(selectionAt(*window, far, 0), 255);
    clickImage(*window, *tool, {60, 45});
    EXPECT_EQ(selectionAt(*window, 60, 45), 255);
    EXPECT_EQ(selectionAt(*window, far, 0), 255);

    // Deselected, a Subtract stroke has nothing to take from and selects.
    window->DeSelect();
    EXPECT_EQ(selectionAt(*window, 60, 45), 0);
    tool->setMode(SmartTool::kSubtract);
    clickImage(*window, *tool, {60, 45});
    EXPECT_EQ(selectionAt(*window, 60, 45), 255);
    EXPECT_EQ(tool->mode(), SmartTool::kAdd);
}
