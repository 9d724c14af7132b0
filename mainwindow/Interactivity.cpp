/*
 * Turns one flag into the state of the tool, the cursors, the widgets and the commands.
 * setInteractive asks for the active tool anew on each call, and setCommandsEnabled keeps in
 * m_disabled what a switch to waiting must give back when work resumes.
 */
#include "mainwindow/Interactivity.h"

#include "view/ImageWindow.h"

#include <QAction>
#include <QWidget>

namespace Orvik::MainWindow {

Interactivity::Interactivity(InteractiveParts parts) : m_parts(std::move(parts)) {}

Interactivity::~Interactivity() = default;

void Interactivity::setInteractive(bool enabled, bool panels)
{
    const ActiveTool tool = m_parts.activeTool ? m_parts.activeTool() : ActiveTool{};
    DataView::ImageWindow* view = m_parts.imageWindow;
    if (enabled) {
        if (m_parts.window)
            m_parts.window->unsetCursor();
        if (tool.face && tool.setSelectionEnabled)
            tool.setSelectionEnabled(true);
        else if (view)
            view->SetTool(tool.face);
    } else {
        if (tool.face && tool.setSelectionEnabled)
            tool.setSelectionEnabled(false);
        else if (view)
            view->SetTool(nullptr);
        if (m_parts.window)
            m_parts.window->setCursor(Qt::WaitCursor);
    }
    if (panels) {
        for (QWidget* panel : {m_parts.topPanel, m_parts.toolsPanel, m_parts.params})
            if (panel)
                panel->setEnabled(enabled);
        if (enabled) {
            if (m_parts.navigator)
                m_parts.navigator->unsetCursor();
            if (view)
                view->unsetCursor();
        } else if (m_parts.navigator) {
            m_parts.navigator->setCursor(Qt::ArrowCursor);
        }
    } else if (m_parts.window) {
        m_parts.window->setEnabled(enabled);
    }
    setCommandsEnabled(enabled);
    m_interactive = enabled;
}

void Interactivity::setCommandsEnabled(bool enabled)
{
    if (!enabled) {
        for (QAction* action : m_parts.commands)
            if (action && action->isEnabled()) {
                // Only commands that are on now are noted, so one that was already off stays off
                // when work resumes.
                action->setEnabled(false);
                m_disabled.append(action);
            }
        return;
    }
    // A command deleted while waiting has become null here.
    for (const QPointer<QAction>& action : m_disabled)
        if (action)
            action->setEnabled(true);
    m_disabled.clear();
}

} // namespace Orvik::MainWindow
