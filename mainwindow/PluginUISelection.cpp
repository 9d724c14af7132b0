// The window's selection commands: its slots hand them to SelectionCommands
// (which does nothing while the window is not interactive).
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
    // The menu of btnSelectApply takes the hot keys' actions (registerHotkeys).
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
