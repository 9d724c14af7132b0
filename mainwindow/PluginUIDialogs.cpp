// The two dialogs hosted in the parameter column (chroma key, edge
// refinement), undo and redo, the workspace's busy and change signals, and
// the question asked when the window closes with changes.
#include "mainwindow/PluginUI.h"

#include "app/SettingsGroup.h"
#include "document/Layer.h"
#include "document/WorkSpace.h"
#include "gui/AskSaveChanges.h"
#include "gui/widgets/ColorButton.h"
#include "gui/widgets/RollupBar.h"
#include "masking/chromakey/ChromaKeyUI.h"
#include "masking/refine/RefineEdgeUI.h"
#include "mainwindow/CalcThread.h"
#include "mainwindow/DataUtils.h"
#include "mainwindow/StandIns.h"
#include "mainwindow/ToolRegistry.h"
#include "mainwindow/WindowServices.h"
#include "storage/ElementTypes.h"
#include "storage/ProgressData.h"
#include "tools/base/MyAbstractTool.h"
#include "view/ImageWindow.h"
#include "view/Navigator.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QStackedWidget>
#include <QToolButton>

using namespace Orvik;

namespace {
// Tested as a mask, not as a value: a busy state of 10 (8 + 2) counts as blocked, 7 does not.
constexpr int kBlockedBit = 8;
constexpr int kSelectionChange = 0x200000;
constexpr int kSelectionParts = 0x700;
constexpr int kUndoChange = 0x4000;
// The mask channel shown alone in the working channels.
constexpr std::uint32_t kMaskShownBit = 1u << 14;
} // namespace

void PluginUI::my_btnChroma_clicked()
{
    if (!m_interactive)
        return;
    // Dialog mode comes first because it saves the split mode and then sets it to 0. Set before
    // it, the mode 1 wanted here would be saved as the user's own and then lost.
    setDialogMode(true, nullptr);
    mainView->SetSplitMode(1, mainView->GetSplitDirection());
    mainView->SetSplitTabbedIndex(0, true);
    // Created and connected once, then kept for later openings; a connection made outside this
    // block would be doubled each time.
    if (!m_chromaDlg) {
        m_chromaDlg = new ns_ChromaKey::ChromaKeyUI(this);
        connect(m_chromaDlg, &ns_ChromaKey::ChromaKeyUI::Dlg_closed, this, &PluginUI::my_ChromaDlg_closed);
        for (QAbstractButton* button : m_chromaDlg->keyButtons())
            connect(button, &QAbstractButton::clicked, this, QOverload<>::of(&PluginUI::pickerClicked));
    }
    // Needed at each opening, since closing takes the page out of the stack again.
    stackedParams->addWidget(m_chromaDlg);
    stackedParams->setCurrentWidget(m_chromaDlg);
    filterTitle->setText(btnChroma->toolTip());
    filterTitle->show();
    m_chromaDlg->OnConnect(m_data.get(), false, mainView, mainNavigator);
}

void PluginUI::my_ChromaDlg_closed(bool ok)
{
    if (!m_chromaDlg)
        return;
    // The dialog lets go of the document and views while dialog mode still holds; only then is the
    // window put back.
    m_chromaDlg->OnDisconnect(ok);
    stackedParams->setCurrentWidget(pageParams);
    // Removing a page does not delete it, so m_chromaDlg stays valid for the next opening.
    stackedParams->removeWidget(m_chromaDlg);
    filterTitle->hide();
    setDialogMode(false, nullptr);
    // Leaving dialog mode has touched the background layers, so the current view mode is set once
    // more.
    setViewMode(m_viewMode);
    if (ok)
        checkUndoRedo();
    if (btnChroma->isCheckable())
        btnChroma->setChecked(false);
}

void PluginUI::my_btnRefine_clicked()
{
    if (!m_interactive)
        return;
    if (!m_refineDlg) {
        m_refineDlg = new RefineEdgeUI(this);
        // The bar is placed once at the left end and afterwards only shown and hidden.
        if (auto* layout = qobject_cast<QHBoxLayout*>(serviceTopPanel->layout()))
            layout->insertWidget(0, m_refineDlg->topBarWidget(), 0);
        connect(m_refineDlg, &RefineEdgeUI::Dlg_closed, this, &PluginUI::my_RefineDlg_closed);
        // The window's undo buttons follow the marks' history while connected.
        connect(&m_refineDlg->brushTools(), &ToolUtils::UndoRedoChanged, this, &PluginUI::checkUndoRedo);
    }
    // The tool bar as panel selects the variant that swaps out the common tools and switches Apply
    // off.
    setDialogMode(true, m_refineDlg->toolBarWidget());
    wTopOkRun->setEnabled(false);
    frameTopLeft->hide();
    m_refineDlg->topBarWidget()->show();
    // The user's state has to be stored before the bar is forced open below, as closing reads it
    // back from the settings.
    if (const std::unique_ptr<SettingsGroupRW> group = MainWindow::openRootSettings())
        group->setValue(QStringLiteral("Topbar/isExpanded"), topRollup->isExpanded());
    if (!topRollup->isExpanded())
        topRollup->setExpanded(true);
    stackedParams->addWidget(m_refineDlg);
    stackedParams->setCurrentWidget(m_refineDlg);
    filterTitle->setText(btnRefine->toolTip());
    filterTitle->show();
    m_refineDlg->OnConnect(m_data.get(), mainView);
    // Must follow OnConnect: only a connected dialog makes the buttons show its own history.
    checkUndoRedo();
}

void PluginUI::my_RefineDlg_closed(bool ok)
{
    if (!m_refineDlg)
        return;
    m_refineDlg->OnDisconnect(ok);
    stackedParams->setCurrentWidget(pageParams);
    stackedParams->removeWidget(m_refineDlg);
    filterTitle->hide();
    setDialogMode(false, nullptr);
    wTopOkRun->setEnabled(true);
    if (QWidget* bar = m_refineDlg->topBarWidget())
        bar->hide();
    frameTopLeft->show();
    // Without settings or a stored value the bar stays open. Only collapsing needs handling,
    // because opening the dialog has already expanded it.
    bool expanded = true;
    if (const std::unique_ptr<SettingsGroupRW> group = MainWindow::openRootSettings())
        expanded = group->value(QStringLiteral("Topbar/isExpanded"), true).toBool();
    if (!expanded)
        topRollup->setExpanded(false);
    setViewMode(m_viewMode);
    if (ok)
        checkUndoRedo();
    if (btnRefine->isCheckable())
        btnRefine->setChecked(false);
}

void PluginUI::undo()
{
    // While the refinement is connected, undo steps through its marks and never reaches the
    // workspace's history, even when there is no mark to undo. redo and checkUndoRedo make the
    // same choice, so buttons and commands agree.
    if (m_refineDlg && m_refineDlg->isConnected()) {
        m_refineDlg->doUndo();
        return;
    }
    if (m_interactive && m_workspace->CanUndo())
        m_workspace->Undo();
}

void PluginUI::redo()
{
    if (m_refineDlg && m_refineDlg->isConnected()) {
        m_refineDlg->doRedo();
        return;
    }
    if (m_interactive && m_workspace->CanRedo())
        m_workspace->Redo();
}

void PluginUI::checkUndoRedo()
{
    if (m_refineDlg && m_refineDlg->isConnected()) {
        btnUndo->setEnabled(m_refineDlg->canUndo());
        btnRedo->setEnabled(m_refineDlg->canRedo());
        return;
    }
    btnUndo->setEnabled(m_workspace->CanUndo());
    btnRedo->setEnabled(m_workspace->CanRedo());
}

void PluginUI::OnWorkSpaceBusyChanged()
{
    const bool blocked = (m_workspace->BusyState() & kBlockedBit) != 0;
    // Other busy bits can change without this one; only a real switch between blocked and free
    // reaches setInteractive.
    if (blocked == m_lastBlocked)
        return;
    m_lastBlocked = blocked;
    setInteractive(!blocked, true);
}

void PluginUI::OnWorkSpaceChanges(int changes)
{
    // Both masks must match, the second with any one of its bits: 0x200100 passes, 0x200000 alone
    // does not.
    if ((changes & kSelectionChange) && (changes & kSelectionParts)) {
        const int active = activeToolIndex();
        MyAbstractTool* tool = active >= 0 ? m_registry->tools()[active].tool : nullptr;
        // The selection tools take the changes by name: their class is not fixed here.
        if (tool && tool->toolId() >= 14 && tool->toolId() <= 17 &&
            tool->metaObject()->indexOfMethod("OnWorkSpaceChanges(int)") >= 0)
            QMetaObject::invokeMethod(tool, "OnWorkSpaceChanges", Qt::DirectConnection, Q_ARG(int, changes));
    }
    // Independent of the selection part above: 0x204100 runs both.
    if (!(changes & kUndoChange))
        return;
    checkUndoRedo();
    const bool maskShown = (m_workspace->WorkingChannelsSnapshot() & kMaskShownBit) != 0;
    const bool maskMode = m_viewMode == 2 || m_viewMode == 3;
    // An undo step can switch the mask display, and the view mode has to follow. Mode 3 with the
    // mask shown agrees and stays 3; mode 1 with the mask shown goes to 2; mode 2 without it goes
    // to 0.
    if (maskShown == maskMode) {
        // Only the colour view shows the background colour.
        m_workspace->SetLayerVisible(m_data->backgroundColorId, m_viewMode == 1);
    } else {
        setViewMode(maskShown ? 2 : 0);
    }
}

void PluginUI::closeEvent(QCloseEvent* event)
{
    if (confirmClose())
        event->accept();
    else
        event->ignore();
}

bool PluginUI::confirmClose()
{
    // Cancelled and waited for first, so that no calculation is running while the document is
    // checked or applied.
    if (m_calcThread && m_calcThread->isRunning()) {
        m_calcThread->progress().cancel();
        m_calcThread->wait();
    }
    // After a successful Apply the code is already 0, so the close() in saveChanges passes here
    // without a question.
    if (*m_resultCode == 0 || !m_workspace->GetDocument())
        return true;
    // An unchanged image closes silently, but an open project file asks even when unmodified,
    // whatever the case of its suffix.
    if (!m_workspace->IsModified() && !m_fileName.endsWith(QLatin1String(".orvik"), Qt::CaseInsensitive))
        return true;
    switch (GUI::askSaveChanges(this, QString())) {
    case QMessageBox::Save:
        saveChanges();
        // saveChanges returns nothing, so the code tells the outcome: if it is not 0 the image did
        // not reach the host and the window stays open.
        return *m_resultCode == 0;
    case QMessageBox::Cancel:
        return false;
    default:
        // Closes without applying; the result code keeps its cancelled value.
        return true;
    }
}
