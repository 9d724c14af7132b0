// Tool switching through the registry, the colour picking that fills the
// Keep and Drop lists, and the brush-size steps. While the window is not
// interactive (the start-up calculation owns the view) none of them acts,
// and the buttons a click toggled go back to the registry's state.
#include "mainwindow/PluginUI.h"

#include "document/WorkSpace.h"
#include "gui/widgets/ColorButton.h"
#include "gui/widgets/RollupBox.h"
#include "mainwindow/Hotkeys.h"
#include "mainwindow/StandIns.h"
#include "mainwindow/ToolRegistry.h"
#include "masking/refine/RefineEdgeUI.h"
#include "storage/PlaneImage.h"
#include "tools/base/ThreadTool.h"
#include "tools/brushes/BrushTool.h"
#include "tools/eyedropper/EyeDropperTool.h"
#include "view/ImageWindow.h"
#include "view/Navigator.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QToolButton>

#include <algorithm>

using namespace Orvik;
using MainWindow::ToolEntry;

namespace {

// Tool ids, not positions in the registry's list: toolIndexById turns an id into an index first.
// The three pick values are set on m_picker and tell its receiver where a colour goes.
constexpr int kMagicBrush = 6;
constexpr int kPickKeep = 12;
constexpr int kPickDrop = 11;
constexpr int kPickButton = 13;

// RotateSelectTool steps through this range and wraps from 17 to 14, so the bounds here and there
// must change together.
bool isSelectionId(int id)
{
    return id >= 14 && id <= 17;
}

const QCursor& eyeDropperCursor()
{
    static const QCursor cursor = [] {
        QCursor c(Qt::CrossCursor);
        DataStorage::loadCursor(c, QStringLiteral("EyeDrop_32x32.png"), 2, 15);
        return c;
    }();
    return cursor;
}

} // namespace

// The caller sets the entry's active flag first and this method carries it out: active puts the
// tool on the view, inactive takes it off, and a negative index switches off everything in the
// list. Callers here take the index from tools() and pass mode 1, so both must mean the same list.
void PluginUI::switchTool(int mode, int index)
{
    MainWindow::ToolList& list = m_registry->modes[mode];
    QToolButton* button = index >= 0 ? list[index].button : nullptr;
    for (int i = 0; i < list.size(); ++i) {
        if (i == index)
            continue;
        ToolEntry& entry = list[i];
        // The selection tools share one button: it stays on for its sibling.
        if (entry.button->isChecked() && !(entry.action && entry.button == button))
            entry.button->setChecked(false);
        if (entry.active) {
            entry.active = false;
            MainWindow::readBackParameters(entry);
        }
    }
    if (index >= 0) {
        ToolEntry& entry = list[index];
        if (entry.active) {
            boxToolParams->setText(MainWindow::hotkeyToolTip(entry.button->toolTip(), {}));
            if (entry.action)
                entry.action->setChecked(true);
            else
                entry.button->setChecked(true);
            // Without a document the view gets no tool, yet the entry stays active and its button
            // on, so showActiveTool can mount it later.
            mainView->SetTool(m_workspace->GetDocument() ? entry.face : nullptr);
            QWidget* panel = nullptr;
            if (entry.tool) {
                entry.tool->setToolId(entry.toolId);
                panel = entry.tool->CreateParamsUI();
                if (!entry.parameters.isEmpty())
                    entry.tool->setToolParameters(entry.parameters);
            }
            if (panel) {
                panel->setContentsMargins(7, 6, 7, 6);
                if (QLayout* layout = panel->layout())
                    layout->setSpacing(5);
                boxToolParams->setContent(panel, false);
                boxToolParams->show();
                line_15->show();
            } else {
                boxToolParams->hide();
                line_15->hide();
            }
            mainView->SetPressToCompare(false);
            return;
        }
        // Reached when the user clicked the active tool off. The loop above skipped this index, so
        // its parameters are read back here.
        entry.active = false;
        MainWindow::readBackParameters(entry);
    }
    mainView->SetTool(nullptr);
    boxToolParams->hide();
    line_15->hide();
    // With no tool a press on the view shows the other tab while it is held.
    mainView->SetPressToCompare(true);
}

void PluginUI::showActiveTool()
{
    const int active = activeToolIndex();
    if (active >= 0) {
        switchTool(1, active);
    } else {
        mainView->SetTool(nullptr);
        mainView->SetPressToCompare(true);
    }
}

void PluginUI::ToggleTool()
{
    auto* button = qobject_cast<QToolButton*>(sender());
    if (!button)
        return;
    const MainWindow::ToolList& list = m_registry->tools();
    if (!m_interactive) {
        // The click toggled the button: give it back the registry's state.
        bool on = false;
        // Several entries may share the button, so it is on if one of them is active.
        for (const ToolEntry& entry : list)
            on = on || (entry.button == button && entry.active);
        button->setChecked(on);
        return;
    }
    int index = -1;
    // A button with a menu stands for several entries, so a search by pointer would stop at the
    // first; the default action's data holds the id of the one last chosen.
    if (QMenu* menu = button->menu()) {
        const QAction* action = menu->defaultAction();
        if (!action || !action->data().isValid())
            return;
        index = toolIndexById(action->data().toInt());
    } else {
        for (int i = 0; i < list.size() && index < 0; ++i)
            if (list[i].button == button)
                index = i;
    }
    if (index < 0)
        return;
    // A checkable button has already changed when its click arrives, so isChecked is the wanted
    // state, and switchTool needs it in the flag.
    m_registry->tools()[index].active = button->isChecked();
    switchTool(1, index);
}

// Unlike a button click, a menu choice turns the tool on and never off, even if it was active
// already.
void PluginUI::ToggleTool(QAction* pToolAction)
{
    if (!pToolAction)
        return;
    QMenu* menu = btnSelectMenu->menu();
    if (!m_interactive) {
        if (menu && menu->defaultAction())
            menu->defaultAction()->setChecked(true);
        return;
    }
    const int index = toolIndexById(pToolAction->data().toInt());
    if (index < 0)
        return;
    // The default action must follow the choice: the next click on the button takes its tool from
    // there.
    makeMenuDefault(pToolAction);
    btnSelectMenu->setChecked(true);
    m_registry->tools()[index].active = true;
    switchTool(1, index);
}

// An unknown id changes nothing. There is no check of m_interactive here, so callers make it
// first.
void PluginUI::selectToolById(int id)
{
    const int index = toolIndexById(id);
    if (index < 0)
        return;
    ToolEntry& entry = m_registry->tools()[index];
    if (entry.action) {
        entry.action->setChecked(true);
        makeMenuDefault(entry.action);
    }
    entry.button->setChecked(true);
    entry.active = true;
    switchTool(1, index);
}

// Goes 14, 15, 16, 17 and back to 14. With another tool or none active it clicks the button, which
// brings up the menu's default tool.
void PluginUI::RotateSelectTool()
{
    if (!m_interactive)
        return;
    const int active = activeToolIndex();
    const ToolEntry* entry = active >= 0 ? &m_registry->tools()[active] : nullptr;
    if (entry && entry->tool && isSelectionId(entry->tool->toolId()))
        selectToolById(entry->tool->toolId() == 17 ? 14 : entry->tool->toolId() + 1);
    else
        btnSelectMenu->click();
}

// From a state where neither list is picking, repeated calls give Keep, Drop, Keep and so on. The
// tool is forced only when neither the Drop button nor the brush's own button is on.
void PluginUI::RotateDrops()
{
    if (!m_interactive)
        return;
    if (btnEyeKeep->isChecked()) {
        btnEyeDrop->click();
        return;
    }
    if (!btnEyeDrop->isChecked() && !btnMagicBrush->isChecked())
        selectToolById(kMagicBrush);
    btnEyeKeep->click();
}

void PluginUI::hotBrushDec()
{
    hotBrushStep(-5);
}

void PluginUI::hotBrushInc()
{
    hotBrushStep(5);
}

void PluginUI::hotBrushStep(int step)
{
    if (!m_interactive)
        return;
    if (m_refineDlg && m_refineDlg->isConnected()) {
        m_refineDlg->changeToolSize(step);
        return;
    }
    const int active = activeToolIndex();
    auto* tool = active >= 0 ? dynamic_cast<ThreadTool*>(m_registry->tools()[active].tool) : nullptr;
    if (!tool)
        return;
    // With a maximum of 52, 50 + 5 is cut to 52 and rounded down to 50; 52 - 5 gives 47 and then
    // 45. A size of 3 going down is held at 1 and becomes 0.
    const int n = std::max(std::min(tool->penSize() + step, tool->maxSize()), 1);
    // Sizes move on multiples of 5; the tool raises 0 to 1.
    tool->setPenSize(n - n % 5);
}

void PluginUI::my_toolSetDefaults()
{
    const int active = activeToolIndex();
    if (active < 0)
        return;
    ToolEntry& entry = m_registry->tools()[active];
    if (!entry.hasParameters())
        return;
    // Stored in the entry as well as in the tool, or a later switchTool could bring the old values
    // back.
    entry.parameters = entry.defaults;
    entry.tool->setToolId(entry.toolId);
    entry.tool->setToolParameters(entry.parameters);
}

void PluginUI::selectMenuExec()
{
    if (sender() != btnSelectMenu || !btnSelectMenu->menu())
        return;
    btnSelectMenu->menu()->popup(btnSelectMenu->mapToGlobal(QPoint(btnSelectMenu->width() - 1, 0)) + QPoint(2, 0));
}

void PluginUI::pickerClicked()
{
    if (auto* button = qobject_cast<QAbstractButton*>(sender()))
        pickerClicked(button);
}

void PluginUI::releasePickButton(QAbstractButton* button)
{
    button->unsetCursor();
    if (button->isCheckable() && button->isChecked())
        button->setChecked(false);
    if (auto* swatch = qobject_cast<colorButton*>(button))
        swatch->setAnimation(false);
}

void PluginUI::pickerClicked(QAbstractButton* button)
{
    if (!button)
        return;
    auto* swatch = qobject_cast<colorButton*>(button);
    if (!m_interactive) {
        // The click has toggled the button, so it is set back to whether it is the one picking.
        if (button->isCheckable())
            button->setChecked(button == m_pickButton);
        return;
    }
    if (!m_workspace->GetDocument()) {
        if (button->isCheckable() && button->isChecked())
            button->setChecked(false);
        if (swatch)
            swatch->setAnimation(false);
        return;
    }
    if (button == m_pickButton) {
        stopPicking();
        return;
    }
    // Moving to another button skips stopPicking, so the eyedropper may stay on the view and
    // m_previousTool keeps the tool to return to.
    if (m_pickButton) {
        releasePickButton(m_pickButton);
        m_pickButton = nullptr;
    }
    if (!swatch) {
        // The picked colours feed the Magic Brush.
        const int active = activeToolIndex();
        // Selected before the view's tool is saved below, so stopPicking returns to the brush and
        // not to what came before it.
        if (active < 0 || m_registry->tools()[active].toolId != kMagicBrush)
            selectToolById(kMagicBrush);
    }
    m_pickButton = button;
    button->setCursor(eyeDropperCursor());
    if (button->isCheckable() && !button->isChecked())
        button->setChecked(true);
    if (swatch) {
        m_picker->setToolId(kPickButton);
        swatch->setAnimation(true);
    } else {
        m_picker->setToolId(button == btnEyeKeep ? kPickKeep : kPickDrop);
    }
    // Saved only when the eyedropper is not yet on the view; otherwise it would be recorded as its
    // own predecessor and stopPicking would not take it off.
    if (mainView->CurrentTool() != m_picker.get()) {
        m_previousTool = mainView->CurrentTool();
        mainView->SetTool(m_picker.get());
    }
}

void PluginUI::stopPicking()
{
    if (m_pickButton) {
        releasePickButton(m_pickButton);
        m_pickButton = nullptr;
    }
    // Only a view the eyedropper holds is given back.
    if (mainView->CurrentTool() == m_picker.get() && m_previousTool != m_picker.get())
        mainView->SetTool(m_previousTool);
    m_previousTool = nullptr;
    // Id 0 matches neither pick id, so EyeColorSelected drops a colour that still arrives.
    m_picker->setToolId(0);
}

void PluginUI::pointPicked(QColor color)
{
    if (!m_pickButton)
        return;
    if (auto* swatch = qobject_cast<colorButton*>(m_pickButton.data())) {
        swatch->setColor(color);
        stopPicking();
        return;
    }
    // Picking goes on: several colours in a row.
    EyeColorSelected(color);
}

// The id set by pickerClicked decides the list: 12 keeps, 11 drops, and others such as 13 or 0 are
// ignored.
void PluginUI::EyeColorSelected(QColor pointColor)
{
    const int id = m_picker->toolId();
    if (id == kPickKeep || id == kPickDrop)
        addStep3Color(id == kPickKeep, pointColor);
}

void PluginUI::addStep3Color(bool keep, const QColor& color)
{
    emit step3ColorPicked(keep, color);
}

QAbstractButton* PluginUI::pickButton() const
{
    return m_pickButton;
}
