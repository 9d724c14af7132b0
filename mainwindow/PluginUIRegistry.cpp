// The window's side of the tool registry: which object and button serve each
// id, the selection-tool menu, and the settings read at construction and
// written at destruction.
#include "mainwindow/PluginUI.h"

#include "app/SettingsGroup.h"
#include "gui/style/StyleIcons.h"
#include "gui/style/StyleServices.h"
#include "mainwindow/StandIns.h"
#include "mainwindow/ToolRegistry.h"
#include "mainwindow/WindowServices.h"
#include "tools/brushes/BrushTool.h"
#include "view/MoveTool.h"
#include "view/ZoomTool.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>
#include <QToolButton>

using namespace Orvik;
using MainWindow::ToolEntry;

// Fills the current tool list from the static definitions, giving each entry a drawing tool, a
// button and, for ids 14 to 17, an action in one shared menu. The settings then decide which
// entries are active, and wireTools connects the buttons and hands the active tools their
// parameters, so it relies on registration and reading having run first. The index and button
// lookups search the same list. makeMenuDefault keeps the shared button looking like the chosen
// menu action.
void PluginUI::registerTools()
{
    MainWindow::ToolList& list = m_registry->tools();
    QActionGroup* selectGroup = nullptr;
    for (const MainWindow::ToolDefinition& definition : MainWindow::toolDefinitions()) {
        const int id = definition.id;
        MyAbstractTool* tool = nullptr;
        DataView::AbstractTool* face = nullptr;
        QToolButton* button = nullptr;
        // Each titled definition needs a branch that sets button, because the tooltip step below
        // dereferences it.
        if (id == 5) {
            tool = m_quickTool.get();
            button = btnQuickBrush;
        } else if (id >= 6 && id <= 10) {
            tool = m_brush.get();
            // Ids 6 to 10 share one brush object and differ only by button: id 8 gives brushes[2],
            // btnEraseBrush.
            QToolButton* const brushes[] = {btnMagicBrush, btnRestoreBrush, btnEraseBrush, btnBlurBrush,
                                            btnDesatBrush};
            button = brushes[id - 6];
        } else if (id >= 14 && id <= 17) {
            // These ids have one tool object each but a single button: id 16 takes m_shapeTools[2]
            // and btnSelectMenu.
            tool = m_shapeTools[id - 14].get();
            tool->setToolId(id);
            button = btnSelectMenu;
        } else if (id == 20) {
            face = m_handTool.get();
            button = btnHandTool;
        } else if (id == 21) {
            face = m_zoomTool.get();
            button = btnZoomTool;
        }
        // Hand and zoom set only face, so their entries carry no MyAbstractTool.
        if (tool)
            face = tool;
        ToolEntry& entry = MainWindow::appendTool(list, definition, face, tool, button);
        // The parameter box is titled by the button's tooltip: never leave it blank.
        if (definition.title && button->toolTip().isEmpty())
            button->setToolTip(QCoreApplication::translate(definition.context, definition.title));
        if (id < 14 || id > 17)
            continue;
        // The menu and its group are made together at the first of these ids. selectGroup is a
        // local, so m_selectMenu must still be null when the function is entered.
        if (!m_selectMenu) {
            m_selectMenu = new QMenu(this);
            selectGroup = new QActionGroup(this);
            selectGroup->setExclusive(true);
        }
        auto* action = new QAction(this);
        action->setData(tool->toolId());
        action->setCheckable(true);
        action->setChecked(id == 14);
        action->setIcon(Style::icon(QLatin1String(definition.icon)));
        action->setText(QCoreApplication::translate(definition.context, definition.title));
        action->setToolTip(action->text());
        selectGroup->addAction(action);
        m_selectMenu->addAction(action);
        if (id == 14)
            m_selectMenu->setDefaultAction(action);
        entry.action = action;
        // The icon comes from the default action, which id 14 sets, so the definitions must list
        // 14 before 17.
        if (id == 17) {
            btnSelectMenu->setMenu(m_selectMenu);
            btnSelectMenu->setIcon(m_selectMenu->defaultAction()->icon());
            Style::setButtonShape(m_selectMenu, "ToolType");
            btnSelectMenu->setPopupMode(QToolButton::DelayedPopup);
            btnSelectMenu->setContextMenuPolicy(Qt::CustomContextMenu);
        }
    }
}

void PluginUI::makeMenuDefault(QAction* action)
{
    btnSelectMenu->menu()->setDefaultAction(action);
    btnSelectMenu->setIcon(action->icon());
    btnSelectMenu->setToolTip(action->toolTip());
    btnSelectMenu->setStatusTip(action->statusTip());
}

void PluginUI::readToolSettings()
{
    // May be null when no settings can be opened, hence the second branch.
    const std::unique_ptr<SettingsGroupRW> root = MainWindow::openRootSettings();
    const auto makeDefault = [this](QAction* action) { makeMenuDefault(action); };
    if (root) {
        MainWindow::readToolSettings(*m_registry, *root, makeDefault);
    } else {
        // No store: the built-in state, as with an empty one.
        for (MainWindow::ToolList& list : m_registry->modes)
            if (!list.isEmpty() && MainWindow::activeToolIndex(list) < 0) {
                list.first().active = true;
                // setChecked does not emit clicked, the signal wireTools connects, so ToggleTool
                // is not run by this.
                list.first().button->setChecked(true);
            }
    }
}

void PluginUI::wireTools()
{
    for (MainWindow::ToolList& list : m_registry->modes) {
        QToolButton* previous = nullptr;
        for (ToolEntry& entry : list) {
            if (entry.button->menu()) {
                // Entries sharing a menu button must be adjacent: only the first of a run connects
                // it, otherwise one click would call ToggleTool once per entry.
                if (entry.button != previous) {
                    connect(entry.button->menu(), &QMenu::triggered, this,
                            QOverload<QAction*>::of(&PluginUI::ToggleTool));
                    connect(entry.button, &QToolButton::clicked, this, QOverload<>::of(&PluginUI::ToggleTool));
                }
            } else {
                connect(entry.button, &QToolButton::clicked, this, QOverload<>::of(&PluginUI::ToggleTool));
            }
            previous = entry.button;
            if (entry.active && entry.hasParameters()) {
                // The id goes in before the parameters because one object can serve several ids,
                // as the brush does for 6 to 10.
                entry.tool->setToolId(entry.toolId);
                entry.tool->setToolParameters(entry.parameters);
            }
        }
    }
}

void PluginUI::storeToolSettings()
{
    if (const std::unique_ptr<SettingsGroupRW> root = MainWindow::openRootSettings())
        MainWindow::storeToolSettings(*m_registry, *root);
}

// Returns null when no entry is active.
QToolButton* PluginUI::activeToolButton() const
{
    const int index = activeToolIndex();
    return index < 0 ? nullptr : m_registry->tools()[index].button;
}

int PluginUI::toolIndexById(int id) const
{
    return MainWindow::toolIndexById(m_registry->tools(), id);
}

int PluginUI::activeToolIndex() const
{
    return MainWindow::activeToolIndex(m_registry->tools());
}
