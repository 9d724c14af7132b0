// The selection outline under the mask views of the chroma-key and
// edge-refinement panels: off while a mask view shows, on again when the
// panel leaves it or closes.
#include "MainWindowFixture.h"

#include "document/WorkSpace.h"
#include "masking/chromakey/ChromaKeyUI.h"
#include "masking/chromakey/ChromaKeyUIForm.h"
#include "masking/refine/RefineEdgeForm.h"
#include "masking/refine/RefineEdgeUI.h"
#include "view/DrawItem.h"
#include "view/FastViewport.h"
#include "view/ImageWindow.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>

using namespace Orvik;
using namespace MainWindowTest;

namespace {

// Selects all and shows the outline in the master viewport.
DataStorage::DataPyramid* showOutline(PluginUI& window)
{
    // With everything selected, the selection pyramid fetched next has an outline to draw.
    window.AllSelect();
    DataStorage::DataPyramid* outline = window.workSpace().ValidateSelectionSource(2);
    GPU::FastViewport* master = window.mainView->MasterViewport();
    // Connects the outline only if the viewport does not have it yet; a source that is already
    // connected just needs to be switched on below.
    if (!master->IsConnected(outline))
        master->ConnectSource(outline, DPoint{0, 0}, GPU::kEffectSelection, 1.0f);
    master->SetSourceActive(outline, true, true);
    return outline;
}

} // namespace

TEST(DialogOutline, RefineMaskViewsHideTheOutlineUntilLeftOrClosed)
{
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);
    DataStorage::DataPyramid* outline = showOutline(*window);
    GPU::FastViewport* master = window->mainView->MasterViewport();

    QTest::mouseClick(window->btnRefine, Qt::LeftButton);
    auto* panel = window->findChild<RefineEdgeUI*>();
    // The pointer is used again after Cancel, so the test counts on closing to disconnect the
    // panel without deleting it at once.
    ASSERT_TRUE(panel && panel->isConnected());
    Ui_RefineEdgeUIClass& ui = panel->form();
    ASSERT_FALSE(ui.btnUseMask->isChecked()); // a selection starts in Selection
    // This first request runs while the panel is still in Selection, and its effect is not
    // checked. The click then switches the output to the mask, and the same mode is asked for
    // again, so the expectation covers a mask view chosen with the mask as output.
    panel->OnViewModeChanged(2);
    ui.btnUseMask->click();
    ASSERT_TRUE(ui.btnUseMask->isChecked());
    panel->OnViewModeChanged(2);
    EXPECT_FALSE(master->IsSourceVisible(outline));
    // Results written into the mask and a second mask view keep it off.
    panel->waitForCalc(false);
    panel->OnViewModeChanged(4);
    EXPECT_FALSE(master->IsSourceVisible(outline));

    // Mode 0 leaves the mask views with the panel still open, so the outline has to return without
    // any closing step.
    panel->OnViewModeChanged(0);
    EXPECT_TRUE(master->IsSourceVisible(outline));
    // Enters a mask view once more before Cancel. Without it the outline would already be visible,
    // and the last expectation would say nothing about closing.
    panel->OnViewModeChanged(5);
    EXPECT_FALSE(master->IsSourceVisible(outline));
    ui.btnBox->button(QDialogButtonBox::Cancel)->click();
    EXPECT_FALSE(panel->isConnected());
    EXPECT_TRUE(master->IsSourceVisible(outline));
}

TEST(DialogOutline, ChromaMaskViewsHideTheOutlineUntilLeftOrClosed)
{
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);
    DataStorage::DataPyramid* outline = showOutline(*window);
    GPU::FastViewport* master = window->mainView->MasterViewport();

    QTest::mouseClick(window->btnChroma, Qt::LeftButton);
    auto* panel = window->findChild<ns_ChromaKey::ChromaKeyUI*>();
    ASSERT_TRUE(panel && panel->isConnected());
    panel->OnViewModeChanged(2);
    EXPECT_FALSE(master->IsSourceVisible(outline));
    panel->OnViewModeChanged(0);
    EXPECT_TRUE(master->IsSourceVisible(outline));
    // Hides the outline again so that Cancel is pressed from a mask view and the closing path has
    // something to restore.
    panel->OnViewModeChanged(3);
    EXPECT_FALSE(master->IsSourceVisible(outline));
    panel->form()->btnBox->button(QDialogButtonBox::Cancel)->click();
    EXPECT_FALSE(panel->isConnected());
    EXPECT_TRUE(master->IsSourceVisible(outline));
}
