// Dialog mode around the hosted chroma-key panel, and the style's sizes.
#include "MainWindowFixture.h"

#include "gui/widgets/RollupBox.h"
#include "masking/chromakey/ChromaKeyUI.h"
#include "masking/chromakey/ChromaKeyUIForm.h"
#include "document/WorkSpace.h"
#include "view/DrawItem.h"
#include "view/FastViewport.h"
#include "view/ImageWindow.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

using namespace Orvik;
using namespace MainWindowTest;

TEST(DialogMode, ChromaPanelStripsTheWindowAndLeavingRestoresIt)
{
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);
    DataView::ImageWindow* view = window->mainView;
    // The split mode and tab are moved to known values first, so the checks after Cancel have
    // something to compare with.
    view->SetSplitMode(1, view->GetSplitDirection());
    view->SetSplitTabbedIndex(1, true);
    // One box is opened and the other closed, so neither opening nor closing both on the way out
    // would pass for restoring them.
    window->boxHistory->doExpand(true, false);
    window->boxToolParams->doExpand(false, false);
    DataView::AbstractTool* tool = view->CurrentTool();
    // A disabled button ignores the click, and the panel would then be missing for a less obvious
    // reason.
    ASSERT_TRUE(window->btnChroma->isEnabled());

    QTest::mouseClick(window->btnChroma, Qt::LeftButton);
    auto* panel = window->findChild<ns_ChromaKey::ChromaKeyUI*>();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->isConnected());
    EXPECT_FALSE(window->serviceTopPanel->isEnabled());
    EXPECT_FALSE(window->toolsPanel->isVisible());
    EXPECT_FALSE(window->acceptDrops());
    // Dialog mode leaves the view without a current tool; the pointer saved above must be back
    // after Cancel.
    EXPECT_EQ(view->CurrentTool(), nullptr);
    EXPECT_FALSE(window->boxHistory->isExpanded());

    // The panel is still queried after this click, so it has to outlive the end of dialog mode.
    panel->form()->btnBox->button(QDialogButtonBox::Cancel)->click();
    EXPECT_FALSE(panel->isConnected());
    EXPECT_TRUE(window->serviceTopPanel->isEnabled());
    EXPECT_TRUE(window->topPanelFile->isEnabled());
    EXPECT_TRUE(window->toolsPanel->isVisible());
    EXPECT_TRUE(window->line_6->isVisible());
    EXPECT_TRUE(window->acceptDrops());
    EXPECT_EQ(view->GetSplitMode(), 1);
    // Tab 1 comes back with the dialog mode's end; the view mode then shows the masking tab.
    EXPECT_EQ(view->GetSplitTabbedIndex(), 0);
    EXPECT_EQ(view->CurrentTool(), tool);
    EXPECT_TRUE(window->boxHistory->isExpanded());
    EXPECT_FALSE(window->boxToolParams->isExpanded());
    window->close();
}

TEST(DialogMode, ChromaMaskViewsHideTheSelectionOutline)
{
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);
    window->AllSelect();
    DataStorage::DataPyramid* outline = window->workSpace().ValidateSelectionSource(2);
    GPU::FastViewport* master = window->mainView->MasterViewport();
    // The outline may already be connected to this viewport, so it is connected just when it is
    // not.
    if (!master->IsConnected(outline))
        master->ConnectSource(outline, DPoint{0, 0}, GPU::kEffectSelection, 1.0f);
    // Switched on before the panel opens, so that its being hidden later is due to what follows.
    master->SetSourceActive(outline, true, true);
    QTest::mouseClick(window->btnChroma, Qt::LeftButton);
    auto* panel = window->findChild<ns_ChromaKey::ChromaKeyUI*>();
    ASSERT_TRUE(panel);
    // This view mode must hide the outline while the panel is still open.
    panel->OnViewModeChanged(2);
    EXPECT_FALSE(master->IsSourceVisible(outline));
    // Ends dialog mode before the window is destroyed at the end of the scope.
    panel->form()->btnBox->button(QDialogButtonBox::Cancel)->click();
}

TEST(DialogMode, ListsAndHistoryFollowTheScale)
{
    FakeHost host;
    std::uint16_t code = 0;
    // Uses open rather than openShown, as sizes are read here and nothing is clicked.
    std::unique_ptr<PluginUI> window = host.open(&code);
    // Outside the product's style the scale is 1.
    for (QTreeWidget* tree : {window->treeKeep, window->treeDrop}) {
        // Both lists must share these sizes, which are the unscaled ones.
        EXPECT_EQ(tree->height(), 100);
        EXPECT_EQ(tree->iconSize(), QSize(60, 18));
        EXPECT_EQ(tree->indentation(), 5);
    }
    EXPECT_EQ(window->treeKeep->columnWidth(1), 65);
    EXPECT_EQ(window->historyAndLabel->height(), 250);
    window->close();
}
