#pragma once
// The window's tools as one registry: each tool button (or each item of the
// selection-tool menu) bound to a tool object, an id and named parameters
// with built-in defaults. The registry decides which entry is active; its
// parameters come from the settings at construction and go back at
// destruction. No widget is created here: the window builds the menu.
#include "tools/base/ToolParameterMap.h"

#include <QList>

#include <functional>

class QAction;
class QToolButton;

namespace Orvik {
class MyAbstractTool;
class SettingsGroupRO;
class SettingsGroupRW;
} // namespace Orvik
namespace Orvik::DataView {
class AbstractTool;
}

namespace Orvik::MainWindow {

struct ToolEntry {
    DataView::AbstractTool* face = nullptr; // what goes on the image window
    MyAbstractTool* tool = nullptr;         // none for the hand and zoom tools
    QToolButton* button = nullptr;
    QAction* action = nullptr; // selection tools only
    ToolParameterMap parameters;
    ToolParameterMap defaults;
    int toolId = 0;
    bool active = false;

    bool hasParameters() const { return tool && !parameters.isEmpty(); }
};
using ToolList = QList<ToolEntry>;

// One row of the built-in registry, in the order of registration.
struct ToolDefinition {
    int id;
    const char* context; // translation context of the title; null: no title
    const char* title;
    const char* icon;
    const char* hint;
    ToolParameterMap parameters;
};
const QList<ToolDefinition>& toolDefinitions();

// The two mode lists (settings groups "Mode1" and "Mode2"); every tool lives
// in the second, the first stays empty.
struct ToolRegistry {
    static constexpr int kModes = 2;
    ToolList modes[kModes];
    ToolList& tools() { return modes[1]; }
    const ToolList& tools() const { return modes[1]; }
};

// Appends the entry of a definition and registers its texts with the tool.
ToolEntry& appendTool(ToolList& list, const ToolDefinition& definition, DataView::AbstractTool* face,
                      MyAbstractTool* tool, QToolButton* button);

// Index of the first entry with the id, of the first active entry; -1 when none.
int toolIndexById(const ToolList& list, int id);
int activeToolIndex(const ToolList& list);

// The selection menu's part of reading: what an entry with a menu action
// does when its stored "default" or "active" is true.
using MakeMenuDefault = std::function<void(QAction* action)>;

// Reads "Mode%1/Tool%2/..." under root: parameters except "maxSize" (a value
// that does not convert to the built-in type keeps the built-in one),
// "active", and "default" for entries with a menu action. A mode without an
// active entry makes its first entry active. Buttons are checked to match.
void readToolSettings(ToolRegistry& registry, const SettingsGroupRO& root, const MakeMenuDefault& makeDefault);
// Rewrites "Mode%1" under root; active entries first read their parameters
// back from their tools.
void storeToolSettings(ToolRegistry& registry, SettingsGroupRW& root);

// The entry's tool set to the entry's id, then its live parameters read back.
void readBackParameters(ToolEntry& entry);

} // namespace Orvik::MainWindow
