/*
 * Keeps the shortcut entries in one process-wide registry that the functions here read and change.
 * Entries built by makeHotkeyEntry start with the keys of their action, loadHotkeys replaces those
 * with stored ones, and installHotkeys puts them on actions of the window. Loading changes only
 * the entries, so it has to come before installing for the stored keys to take effect. Afterwards
 * switchHotkeysContext enables or disables actions, while enableHotkeys takes the keys off and
 * puts them back.
 */
#include "mainwindow/Hotkeys.h"

#include "app/SettingsGroup.h"
#include "mainwindow/WindowServices.h"

#include <QAction>
#include <QCoreApplication>
#include <QToolButton>

#include <cstring>

namespace Orvik::MainWindow {

namespace {

struct HotkeyRegistry {
    QList<HotkeyEntry> entries;
    QMap<int, QString> groups;
    int context = -1;
};

HotkeyRegistry& registry()
{
    static HotkeyRegistry instance;
    return instance;
}

const QString kHotkeysGroup = QStringLiteral("Hotkeys");

QString entryPath(const HotkeyEntry& entry)
{
    return QStringLiteral("Context%1/%2").arg(entry.context).arg(QString::fromLatin1(entry.name));
}

// Text Qt cannot read parses to an unknown key: skipped like an empty one.
bool usableKey(const QKeySequence& key)
{
    if (key.isEmpty())
        return false;
    // A sequence can hold several key combinations; each is tested without its modifiers, so Ctrl
    // plus an unknown key is refused too.
    for (int i = 0; i < key.count(); ++i)
        if ((key[i] & ~Qt::KeyboardModifierMask) == Qt::Key_unknown)
            return false;
    return true;
}

// A button whose default action this is copies every change of the action
// (texts included): the action takes the button's texts first.
void takeButtonTexts(QAction* action, const QToolButton* button, const QString& toolTip)
{
    action->setStatusTip(button->statusTip());
    action->setToolTip(toolTip);
}

void setKeys(QObject* object, const QList<QKeySequence>& keys)
{
    if (auto* action = qobject_cast<QAction*>(object))
        action->setShortcuts(keys);
}

} // namespace

QList<HotkeyEntry>& hotkeyEntries()
{
    return registry().entries;
}

QMap<int, QString>& hotkeyGroups()
{
    return registry().groups;
}

int currentHotkeyContext()
{
    return registry().context;
}

void clearHotkeys()
{
    // The entries hold plain pointers, so their actions live on, but pointers got from
    // findHotkeyEntry are invalid afterwards.
    registry() = HotkeyRegistry();
}

void clearHotkeysOf(const QWidget* window)
{
    for (const HotkeyEntry& entry : registry().entries)
        if (entry.action && entry.action->parent() == window) {
            clearHotkeys();
            // clearHotkeys has just destroyed the list being looped over, so the loop must not go
            // on.
            return;
        }
}

void addHotkeyGroup(int id, const QString& name)
{
    registry().groups.insert(id, name);
}

HotkeyEntry makeHotkeyEntry(int group, QObject* target, const char* name, QAction* action, int context)
{
    HotkeyEntry entry;
    entry.action = action;
    entry.target = target;
    // Only the pointer is kept, so the text must outlive the entry, as a string literal does.
    entry.name = name;
    if (action)
        entry.keys = action->shortcuts();
    // Taken before loadHotkeys replaces the keys, so these remain what the action came with;
    // without an action both lists are empty.
    entry.defaultKeys = entry.keys;
    entry.context = context;
    entry.group = group;
    return entry;
}

void loadHotkeys()
{
    if (const std::unique_ptr<SettingsGroupRW> root = openRootSettings())
        loadHotkeys(*root);
}

void loadHotkeys(const SettingsGroupRO& root)
{
    const SettingsGroupRO hotkeys(root, kHotkeysGroup);
    if (hotkeys.childGroups().isEmpty())
        return;
    for (HotkeyEntry& entry : registry().entries) {
        const SettingsGroupRO stored(hotkeys, entryPath(entry));
        const int count = stored.childKeys().size();
        if (count == 0)
            continue;
        entry.keys.clear();
        for (int i = 0; i < count; ++i) {
            const QKeySequence key = QKeySequence::fromString(
                stored.value(QStringLiteral("key%1").arg(i), QString()).toString(), QKeySequence::PortableText);
            if (usableKey(key))
                entry.keys.append(key);
        }
    }
}

void installHotkeys(QWidget* window)
{
    for (HotkeyEntry& entry : registry().entries) {
        auto* targetAction = qobject_cast<QAction*>(entry.target);
        auto* targetButton = qobject_cast<QToolButton*>(entry.target);
        // Shortcuts live on window actions, never on the buttons themselves.
        if (entry.action) {
            if (targetButton) {
                takeButtonTexts(entry.action, targetButton, targetButton->toolTip());
                targetButton->setShortcut(QKeySequence());
            } else if (targetAction) {
                // Cleared before the keys are set below: target and action may be the same object,
                // which would otherwise end up without keys.
                targetAction->setShortcuts({});
            }
            entry.action->setShortcuts(entry.keys);
            window->addAction(entry.action);
            continue;
        }
        if (targetAction) {
            targetAction->setShortcut(QKeySequence());
            if (!entry.receiver || !entry.member) {
                // An action target without a slot takes the keys itself and entry.action stays
                // null, so enableHotkeys reaches it through setKeys.
                targetAction->setShortcuts(entry.keys);
                window->addAction(targetAction);
                continue;
            }
        } else if (targetButton) {
            targetButton->setShortcut(QKeySequence());
            if (!entry.receiver && !entry.member) {
                // With no slot given, the shortcut acts as a click on the button.
                entry.receiver = targetButton;
                entry.member = SLOT(click());
            }
        }
        // The window as parent deletes the action with itself and lets clearHotkeysOf recognise
        // the entry.
        entry.action = new QAction(window);
        if (entry.receiver && entry.member)
            QObject::connect(entry.action, SIGNAL(triggered()), entry.receiver, entry.member);
        entry.action->setShortcuts(entry.keys);
        window->addAction(entry.action);
    }
}

// Entries of context -1 keep their enabled state; switching to -1 itself disables the actions of
// the entries bound to a context.
void switchHotkeysContext(int context)
{
    qDebug("switchHotkeysContext( ctx = %d )\n", context);
    registry().context = context;
    for (HotkeyEntry& entry : registry().entries)
        if (entry.action && entry.context != -1)
            entry.action->setEnabled(entry.context == context);
}

void enableHotkeys(bool on, const QStringList& exceptNames)
{
    const int context = registry().context;
    if (context < 0)
        return;
    for (HotkeyEntry& entry : registry().entries) {
        if (entry.context != -1 && entry.context != context)
            continue;
        if (exceptNames.contains(QString::fromLatin1(entry.name), Qt::CaseSensitive))
            continue;
        // Only the shortcuts go, not the enabled state, which switchHotkeysContext sets;
        // entry.keys stays filled, so a later call with on set can restore them.
        const QList<QKeySequence> keys = on ? entry.keys : QList<QKeySequence>();
        if (entry.action)
            entry.action->setShortcuts(keys);
        else
            setKeys(entry.target, keys);
    }
}

void retranslateHotkeys()
{
    for (HotkeyEntry& entry : registry().entries) {
        if (auto* button = qobject_cast<QToolButton*>(entry.target)) {
            const QString tip = hotkeyToolTip(button->toolTip(), entry.keys);
            if (entry.action)
                takeButtonTexts(entry.action, button, tip);
            button->setToolTip(tip);
        } else if (auto* action = qobject_cast<QAction*>(entry.target)) {
            action->setToolTip(hotkeyToolTip(action->toolTip(), entry.keys));
        } else if (!entry.target && entry.action) {
            entry.action->setText(QCoreApplication::translate("HotkeysUI", entry.name));
        }
    }
}

QString hotkeyToolTip(QString text, const QList<QKeySequence>& keys)
{
    const int open = text.lastIndexOf(QLatin1String(" ("));
    if (open > 0) {
        const int close = text.lastIndexOf(QLatin1Char(')'));
        const int plus = text.lastIndexOf(QLatin1Char('+'));
        // In "Save (Ctrl+S)" open is 4, plus 10 and close 12, so the text is cut to "Save" before
        // the new key is appended.
        if (open < close && (close - open < 7 || (open < plus && plus < close)))
            text.truncate(open);
    }
    if (keys.isEmpty())
        return text;
    return text + QStringLiteral(" (%1").arg(keys.first().toString(QKeySequence::NativeText)) + QLatin1Char(')');
}

// Returns the first match in registration order. The pointer leads into the registry's list, so do
// not keep it once entries are added or cleared.
HotkeyEntry* findHotkeyEntry(const char* name)
{
    if (!name)
        return nullptr;
    for (HotkeyEntry& entry : registry().entries)
        if (entry.name && std::strcmp(entry.name, name) == 0)
            return &entry;
    return nullptr;
}

QAction* findHotkeyAction(const char* name)
{
    HotkeyEntry* entry = findHotkeyEntry(name);
    // Null also for a known entry whose target action carries the keys itself, or before
    // installHotkeys has made an action.
    return entry ? entry->action : nullptr;
}

void saveHotkeys()
{
    if (const std::unique_ptr<SettingsGroupRW> root = openRootSettings())
        saveHotkeys(*root);
}

void saveHotkeys(SettingsGroupRW& root)
{
    SettingsGroupRW hotkeys(root, kHotkeysGroup);
    // Old subgroups must go first: a leftover key1 of an entry that now has one key would be
    // counted and loaded again.
    for (const char* context : {"Context-1", "Context0", "Context1"})
        hotkeys.remove(QLatin1String(context));
    for (const HotkeyEntry& entry : registry().entries) {
        SettingsGroupRW stored(hotkeys, entryPath(entry));
        if (entry.keys.isEmpty()) {
            // Marks an entry that has no keys. loadHotkeys then counts one stored value, finds no
            // key0 and leaves the list empty; with nothing stored the count would be 0 and the
            // entry would keep its default keys.
            stored.setValue(QStringLiteral("keys"), QStringLiteral("no"));
            continue;
        }
        for (int i = 0; i < entry.keys.size(); ++i)
            stored.setValue(QStringLiteral("key%1").arg(i), entry.keys[i].toString(QKeySequence::PortableText));
    }
}

} // namespace Orvik::MainWindow
