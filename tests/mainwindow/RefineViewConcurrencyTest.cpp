// The refinement panel over the window's image view: double clicks on the
// hand and zoom buttons and the brush pop-up asked for over the view.
#include "MainWindowFixture.h"

#include "gui/widgets/OrvikParam.h"
#include "gui/widgets/PopupSlider.h"
#include "gui/widgets/PowerParam.h"
#include "masking/refine/RefineEdgeForm.h"
#include "masking/refine/RefineEdgeUI.h"
#include "view/FastViewport.h"
#include "view/GPUWidget.h"
#include "view/ImageWindow.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QToolButton>

using namespace Orvik;
using namespace MainWindowTest;

namespace {

// An image larger than the offscreen view, so that 1:1 scrolls.
constexpr int kRefineViewW = 2400;
constexpr int kRefineViewH = 1600;

// Clicks the refine button and looks the panel up among the window's children. The result is null
// both when no panel exists and when one exists but is not connected, so callers assert on it
// before they use the tools.
RefineEdgeUI* openRefinePanel(PluginUI& window)
{
    QTest::mouseClick(window.btnRefine, Qt::LeftButton);
    auto* panel = window.findChild<RefineEdgeUI*>();
    return panel && panel->isConnected() ? panel : nullptr;
}

QToolButton* refineToolButton(RefineEdgeUI& panel, int id)
{
    return panel.toolEntries().at(id).button;
}

// Asks for the context menu at the view's centre; true when the panel took it.
bool askContextMenu(DataView::ImageWindow& view, QContextMenuEvent::Reason reason)
{
    // The point is the centre of the viewport's rectangle. The event is built and sent by hand
    // rather than through a simulated click, so that the caller can choose the reason, mouse or
    // keyboard.
    const QPoint at = view.CurrentViewport()->GetViewportRect().center();
    QContextMenuEvent event(reason, at, view.mapToGlobal(at));
    // A new QEvent starts out accepted. Without this the function would return true even when
    // nothing handled the request.
    event.ignore();
    QCoreApplication::sendEvent(&view, &event);
    QCoreApplication::processEvents();
    return event.isAccepted();
}

} // namespace

TEST(RefineView, DoubleClicksOnHandAndZoomSetTheScale)
{
    FakeHost host(kRefineViewW, kRefineViewH);
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);
    RefineEdgeUI* panel = openRefinePanel(*window);
    ASSERT_TRUE(panel);
    DataView::ImageWindow* view = window->mainView;
    GPU::FastViewport* viewport = view->MasterViewport();

    view->Fit2Viewport(false);
    QCoreApplication::processEvents();
    // The 2400 by 1600 image must be shown reduced here, or the jump to exactly 1.0 below would
    // prove nothing.
    ASSERT_LT(viewport->GetScale(), 1.0);
    QTest::mouseDClick(refineToolButton(*panel, ToolUtils::ZoomTool), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(viewport->GetScale(), 1.0);

    // The hand fits a scrolling image and shows a fitting one 1:1.
    ASSERT_TRUE(view->IsScrollable());
    // The zoom button has just left the image at 1:1, where it scrolls, so this first double click
    // takes the fitting branch. The second one starts from the fitted image and takes the other
    // branch, back to 1.0.
    QTest::mouseDClick(refineToolButton(*panel, ToolUtils::HandTool), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_LT(viewport->GetScale(), 1.0);
    EXPECT_FALSE(view->IsScrollable());
    QTest::mouseDClick(refineToolButton(*panel, ToolUtils::HandTool), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(viewport->GetScale(), 1.0);

    // Cancel closes the panel, but the test goes on using the panel's zoom button, so the object
    // and its buttons have to outlive the closing.
    panel->form().btnBox->button(QDialogButtonBox::Cancel)->click();
    // Once closed, double clicks are the window's again.
    view->Fit2Viewport(false);
    QCoreApplication::processEvents();
    // The fitted scale depends on the view's size, so it is measured instead of written as a
    // constant. The same button that gave 1.0 while the panel was open must now leave this value
    // alone.
    const double fitted = viewport->GetScale();
    QTest::mouseDClick(refineToolButton(*panel, ToolUtils::ZoomTool), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(viewport->GetScale(), fitted);
    window->close();
}

// Changes made in the pop-up reach the brush at once through the rows' signals; the key that
// closes the pop-up decides whether they stay. Escape has to bring back the values held when it
// opened, Enter has to leave the new ones.
TEST(RefineView, BrushPopupFromTheViewEscapeRestoresEnterKeeps)
{
    FakeHost host(kRefineViewW, kRefineViewH);
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);
    RefineEdgeUI* panel = openRefinePanel(*window);
    ASSERT_TRUE(panel);
    DataView::ImageWindow& view = *window->mainView;

    // Without a pen the request is the view's.
    refineToolButton(*panel, ToolUtils::HandTool)->click();
    EXPECT_FALSE(askContextMenu(view, QContextMenuEvent::Mouse));
    // Before the first request the pop-up may not exist yet, so a null pointer counts as closed
    // just as a hidden one does.
    EXPECT_TRUE(!panel->contextPopup() || panel->contextPopup()->isHidden());

    refineToolButton(*panel, ToolUtils::PlusTool)->click();
    // Size and hardness expected after the key. Both rounds open at 200 and 70 and then set 420
    // and 30: Escape must end at 200 and 70, Enter at 420 and 30.
    const struct {
        QContextMenuEvent::Reason reason; // right click or the menu key
        int key;
        int size, hard;
    } cases[] = {{QContextMenuEvent::Mouse, Qt::Key_Escape, 200, 70},
                 {QContextMenuEvent::Keyboard, Qt::Key_Enter, 420, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Sets the starting values afresh in each round, so that the result does not depend on
        // what the round before left in the brush.
        panel->toolSizeChanged(200);
        panel->toolHardChanged(70);
        EXPECT_TRUE(askContextMenu(view, c.reason));
        QWidget* popup = panel->contextPopup();
        ASSERT_TRUE(popup);
        ASSERT_TRUE(popup->isVisible());
        EXPECT_EQ(panel->contextSizeRow()->value(), 200);
        // The rows' signals are emitted directly in place of a user's drag, which exercises what
        // the panel does with a new value.
        emit panel->contextSizeRow()->valueChanged(420);
        emit panel->contextHardRow()->valueChanged(30);
        QTest::keyClick(popup, Qt::Key(c.key));
        EXPECT_TRUE(popup->isHidden());
        // The same values are held in several places: the panel's sliders, the settings stored for
        // the plus tool and the size of the live pen. All of them must agree after either key, or
        // the next stroke would differ from what the panel shows.
        EXPECT_EQ(panel->sizeSlider()->value(), c.size);
        EXPECT_EQ(panel->hardSlider()->value(), c.hard);
        EXPECT_EQ(panel->brushTools().penSettings(ToolUtils::PlusTool).size, c.size);
        EXPECT_EQ(panel->brushTools().penSettings(ToolUtils::PlusTool).hard, c.hard);
        EXPECT_EQ(panel->brushTools().penTool().PenSize(), c.size);
    }
    panel->form().btnBox->button(QDialogButtonBox::Cancel)->click();
    window->close();
}

// With "show strokes" off the marks show only while the pen is down; on,
// they stay after the release.
TEST(RefineView, MarksShowWhilePaintingUnlessStrokesAreShown)
{
    FakeHost host(400, 300);
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);
    RefineEdgeUI* panel = openRefinePanel(*window);
    ASSERT_TRUE(panel);
    refineToolButton(*panel, ToolUtils::PlusTool)->click();
    GPU::FastViewport* viewport = window->mainView->CurrentViewport();
    ToolUtils& tools = panel->brushTools();
    // The marks have to be attached to this viewport before their visibility there means anything.
    ASSERT_TRUE(viewport->IsConnected(&tools.blueMarks()));
    QWidget* gpu = window->mainView->GetGPUWidget();
    const QPoint at = viewport->GetViewportRect().center();
    auto marksShown = [&] {
        return viewport->IsSourceVisible(&tools.blueMarks()) && viewport->IsSourceVisible(&tools.redMarks());
    };

    for (const bool showStrokes : {false, true}) {
        SCOPED_TRACE(showStrokes);
        // A click toggles the box, so it is sent only when the state differs from the wanted one.
        // An unconditional click could switch it the wrong way, depending on the initial state.
        if (panel->strokeBox()->isChecked() != showStrokes)
            panel->strokeBox()->click();
        ASSERT_EQ(panel->strokeBox()->isChecked(), showStrokes);
        // Press and release are sent separately so that the marks can be checked while the pen is
        // still down.
        QTest::mousePress(gpu, Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_TRUE(marksShown());
        QTest::mouseRelease(gpu, Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_EQ(marksShown(), showStrokes);
    }
    panel->form().btnBox->button(QDialogButtonBox::Cancel)->click();
    window->close();
}
