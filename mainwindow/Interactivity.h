#pragma once
// The window's switch between working and waiting: while a thread prepares
// data (the Lab copy, a loaded project) or a dialog is hosted, the panels
// are disabled, no tool acts on the view, the wait cursor shows, and the
// commands the window lists do nothing, so nothing can edit data that is
// being rebuilt.

#include <QList>
#include <QPointer>

#include <functional>

class QAction;
class QWidget;

namespace Orvik::DataView {
class AbstractTool;
class ImageWindow;
} // namespace Orvik::DataView

namespace Orvik::MainWindow {

// The tool of the first active entry of the window's second mode list.
struct ActiveTool {
    DataView::AbstractTool* face = nullptr;
    // Set for a selection tool: it stays on the view and is only switched
    // on or off, so its pending outline survives.
    std::function<void(bool)> setSelectionEnabled;
};

// What the switch touches; null members are skipped.
struct InteractiveParts {
    QWidget* window = nullptr;
    QWidget* topPanel = nullptr;   // serviceTopPanel
    QWidget* toolsPanel = nullptr; // toolsPanel
    QWidget* params = nullptr;     // stackedParams
    QWidget* navigator = nullptr;
    DataView::ImageWindow* imageWindow = nullptr;
    // Asked at every switch; empty or a null face: no tool.
    std::function<ActiveTool()> activeTool;
    // Commands reachable by keys or menus outside the disabled panels (tool
    // switches, apply, undo...). Leave out what must work while waiting,
    // such as the stop action.
    QList<QAction*> commands;
};

class Interactivity {
public:
    explicit Interactivity(InteractiveParts parts);
    ~Interactivity();
    Interactivity(const Interactivity&) = delete;
    Interactivity& operator=(const Interactivity&) = delete;

    // panels true: only the three panels follow enabled; false: the whole
    // window does.
    void setInteractive(bool enabled, bool panels);
    // Slots that change data or the tool return at once while false.
    bool isInteractive() const { return m_interactive; }

    InteractiveParts& parts() { return m_parts; }

private:
    void setCommandsEnabled(bool enabled);

    InteractiveParts m_parts;
    bool m_interactive = true;
    // The commands this switch disabled, to give back exactly those.
    QList<QPointer<QAction>> m_disabled;
};

} // namespace Orvik::MainWindow
