#pragma once
// The hot-key registry: the main window's keyboard shortcuts, one entry per
// command, kept process-wide for the one window of a run. The window fills
// it at construction (after emptying what a previous window left) and
// empties it when destroyed; the options dialog edits the keys and saves
// them under "Hotkeys" in the run's root settings group.
#include <QKeySequence>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class QAction;
class QObject;
class QWidget;

namespace Orvik {
class SettingsGroupRO;
class SettingsGroupRW;
} // namespace Orvik

namespace Orvik::MainWindow {

struct HotkeyEntry {
    // Carries the keys on the window; made by installHotkeys unless given.
    QAction* action = nullptr;
    // The tool button or action the entry stands for.
    QObject* target = nullptr;
    // Identifier, source text in the context "HotkeysUI" and settings group name.
    const char* name = nullptr;
    QList<QKeySequence> keys;
    QList<QKeySequence> defaultKeys;
    QObject* receiver = nullptr;
    // A slot in SLOT() form.
    const char* member = nullptr;
    // -1: active in every context.
    int context = -1;
    int group = 0;
};

// The process-wide state: the entries in registration order (the rows of
// the options dialog), the group names by id and the current context.
QList<HotkeyEntry>& hotkeyEntries();
QMap<int, QString>& hotkeyGroups();
int currentHotkeyContext();
// Drops entries and groups and returns to context -1.
void clearHotkeys();
// The same, only when the entries are the window's (a later window's stay).
void clearHotkeysOf(const QWidget* window);

void addHotkeyGroup(int id, const QString& name);
// An entry around an existing action: its current shortcuts are the keys.
HotkeyEntry makeHotkeyEntry(int group, QObject* target, const char* name, QAction* action, int context);

// Stored keys into the entries; no "Hotkeys" subgroups at all change
// nothing, an entry without a subgroup keeps its keys. The first form reads
// the run's root group (nothing without a store).
void loadHotkeys();
void loadHotkeys(const SettingsGroupRO& root);
// Every entry's action, with its keys, added to the window.
void installHotkeys(QWidget* window);
void switchHotkeysContext(int context);
// The keys of the current context's actions on or off, except the named
// entries; nothing while the context is below 0.
void enableHotkeys(bool on, const QStringList& exceptNames);
void retranslateHotkeys();
// A control's tooltip with its first key: " (" key ")" appended, replacing a
// suffix that looks like an earlier one (short, or with a "+"); with no keys
// only strips such a suffix. A longer text in parentheses without "+" stays.
QString hotkeyToolTip(QString text, const QList<QKeySequence>& keys);
QAction* findHotkeyAction(const char* name);
HotkeyEntry* findHotkeyEntry(const char* name);
// Rewrites "Hotkeys": stale subgroups go, every entry is written.
void saveHotkeys();
void saveHotkeys(SettingsGroupRW& root);

} // namespace Orvik::MainWindow
