// The window's selection commands: its slots hand them to SelectionCommands
// (which does nothing while the window is not interactive), and the menu of
// btnSelectApply offers four of them.
#include "mainwindow/PluginUI.h"

#include "document/WorkSpace.h"
#include "mainwindow/DataUtils.h"
#include "mainwindow/SelectionCommands.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

void PluginUI::createSelectionCommands()
{
    m_selectionCommands = new Orvik::MainWindow::SelectionCommands(
        m_data.get(), [this] { return m_interactive; }, this);
    struct Command {
        const char* name;
        void (PluginUI::*slot)();
    };
    // The names are those of the commands' shortcuts.
    const Command commands[] = {{"Clear select", &PluginUI::delInnerSelect},
                                {"Clear out of select", &PluginUI::delOuterSelect},
                                {"Inverse select", &PluginUI::InverseSelect},
                                {"Deselect", &PluginUI::DeSelect}};
    for (const Command& c : commands) {
        auto* action = new QAction(QCoreApplication::translate("HotkeysUI", c.name), this);
        action->setObjectName(QLatin1String(c.name));
        connect(action, &QAction::triggered, this, c.slot);
        m_selectApplyMenu->addAction(action);
    }
}

void PluginUI::AllSelect()
{
    if (m_workspace->GetDocument())
        m_selectionCommands->selectCommand(2);
}

void PluginUI::DeSelect()
{
    if (m_workspace->GetDocument())
        m_selectionCommands->selectCommand(1);
}

void PluginUI::InverseSelect()
{
    if (m_workspace->GetDocument())
        m_selectionCommands->selectCommand(3);
}

void PluginUI::delInnerSelect()
{
    if (m_workspace->GetDocument())
        m_selectionCommands->selectCommand(4);
}

void PluginUI::delOuterSelect()
{
    if (m_workspace->GetDocument())
        m_selectionCommands->selectCommand(5);
}
