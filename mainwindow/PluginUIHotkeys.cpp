// The window's hot keys: the registry filled with its 29 entries (after
// emptying what an earlier window of the process left), the user's keys
// loaded, every entry made an action of the window, context 1; the
// selection menu offers four of those actions. While the window is not
// interactive only Help and zoom keep their keys; in dialog mode also About
// and the brush-size keys.
#include "mainwindow/PluginUI.h"

#include "mainwindow/ActionSet.h"
#include "mainwindow/Hotkeys.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

using namespace Orvik;
using MainWindow::HotkeyEntry;

namespace {

// The entries that keep their keys while a thread owns the document.
const QStringList& busyHotkeys()
{
    static const QStringList names{QStringLiteral("Help"), QStringLiteral("Zoom In"), QStringLiteral("Zoom Out")};
    return names;
}

HotkeyEntry slotEntry(int group, int context, const char* name, QObject* receiver, const char* member,
                      const QList<QKeySequence>& keys)
{
    HotkeyEntry entry;
    entry.name = name;
    entry.keys = keys;
    entry.defaultKeys = keys;
    entry.receiver = receiver;
    entry.member = member;
    entry.context = context;
    entry.group = group;
    return entry;
}

HotkeyEntry buttonEntry(int group, int context, const char* name, QToolButton* button,
                        const QList<QKeySequence>& keys)
{
    HotkeyEntry entry = slotEntry(group, context, name, nullptr, nullptr, keys);
    entry.target = button;
    return entry;
}

QKeySequence key(int code)
{
    return QKeySequence(code);
}

} // namespace

void PluginUI::registerHotkeys()
{
    MainWindow::clearHotkeys();
    MainWindow::addHotkeyGroup(1, QStringLiteral("Control Panel"));
    MainWindow::addHotkeyGroup(2, QStringLiteral("Other Tools"));
    MainWindow::addHotkeyGroup(3, QStringLiteral("Commands"));
    MainWindow::addHotkeyGroup(4, QStringLiteral("Manual Mode"));

    // Apply, help and preferences keep the action set's actions, which their
    // buttons already trigger: a second action with the same key would make
    // the key ambiguous, and then neither fires.
    QAction* apply = m_actions->applyAction();
    QAction* help = m_actions->helpAction();
    QAction* preferences = m_actions->preferencesAction();

    QList<HotkeyEntry>& entries = MainWindow::hotkeyEntries();
    entries << MainWindow::makeHotkeyEntry(1, btnOK, "Apply Image", apply, -1)
            << buttonEntry(1, -1, "Open Project", btnOrvikLoad, {})
            << buttonEntry(1, -1, "Save Project", btnOrvikSave, {})
            << buttonEntry(1, -1, "Undo", btnUndo, {key(Qt::CTRL + Qt::Key_Z)})
            << buttonEntry(1, -1, "Redo", btnRedo, {key(Qt::CTRL + Qt::Key_Y)})
            << MainWindow::makeHotkeyEntry(1, btnHelp, "Help", help, -1)
            << MainWindow::makeHotkeyEntry(1, btnOption, "Preferences", preferences, -1)
            << buttonEntry(2, -1, "Hand Tool", btnHandTool, {key(Qt::Key_H)})
            << buttonEntry(2, -1, "Zoom Tool", btnZoomTool, {key(Qt::Key_Z)})
            << slotEntry(3, -1, "Zoom In", this, SLOT(zoomIn()),
                         {key(Qt::Key_Plus), key(Qt::CTRL + Qt::Key_Plus), key(Qt::Key_Equal),
                          key(Qt::CTRL + Qt::Key_Equal)})
            << slotEntry(3, -1, "Zoom Out", this, SLOT(zoomOut()),
                         {key(Qt::Key_Minus), key(Qt::CTRL + Qt::Key_Minus), key(Qt::Key_Underscore),
                          key(Qt::CTRL + Qt::Key_Underscore)})
            << slotEntry(3, -1, "Brush Size Decrement", this, SLOT(hotBrushDec()), {key(Qt::Key_BracketLeft)})
            << slotEntry(3, -1, "Brush Size Increment", this, SLOT(hotBrushInc()), {key(Qt::Key_BracketRight)})
            << slotEntry(3, -1, "Clear select", this, SLOT(delInnerSelect()), {key(Qt::Key_Delete)})
            << slotEntry(3, -1, "Clear out of select", this, SLOT(delOuterSelect()),
                         {key(Qt::CTRL + Qt::Key_Delete)})
            << slotEntry(3, -1, "Deselect", this, SLOT(DeSelect()), {key(Qt::CTRL + Qt::Key_D)})
            << slotEntry(3, -1, "All select", this, SLOT(AllSelect()), {key(Qt::CTRL + Qt::Key_A)})
            << slotEntry(3, -1, "Inverse select", this, SLOT(InverseSelect()), {key(Qt::CTRL + Qt::Key_I)})
            << buttonEntry(4, 1, "Object Selection", btnObjSelect, {key(Qt::Key_A)})
            << buttonEntry(4, 1, "Quick Selection", btnQuickBrush, {key(Qt::Key_Q)})
            << slotEntry(4, 1, "Next Selection Tool", this, SLOT(RotateSelectTool()), {key(Qt::Key_V)})
            << buttonEntry(4, 1, "Magic Brush", btnMagicBrush, {key(Qt::Key_W)})
            << buttonEntry(4, 1, "Restore Brush", btnRestoreBrush, {key(Qt::Key_R)})
            << buttonEntry(4, 1, "Erase Brush", btnEraseBrush, {key(Qt::Key_E)})
            << buttonEntry(4, 1, "Blur Brush", btnBlurBrush, {key(Qt::Key_B)})
            << buttonEntry(4, 1, "Desaturate Brush", btnDesatBrush, {key(Qt::Key_G)})
            << buttonEntry(4, 1, "Keep Eyedropper", btnEyeKeep, {key(Qt::Key_K)})
            << buttonEntry(4, 1, "Drop Eyedropper", btnEyeDrop, {key(Qt::Key_D)})
            << slotEntry(4, 1, "Switch Eyedropper", this, SLOT(RotateDrops()), {key(Qt::Key_I)});

    MainWindow::loadHotkeys();
    MainWindow::installHotkeys(this);
    MainWindow::retranslateHotkeys();
    for (const char* name : {"Clear select", "Clear out of select", "Inverse select", "Deselect"})
        if (QAction* action = MainWindow::findHotkeyAction(name))
            m_selectApplyMenu->addAction(action);
    MainWindow::switchHotkeysContext(1);
}

void PluginUI::suspendHotkeys(bool suspend)
{
    // One state from both causes: a busy spell inside a dialog must not give
    // back the keys the dialog took, nor the dialog's end those of the thread.
    MainWindow::enableHotkeys(true, {});
    if (suspend)
        MainWindow::enableHotkeys(false, busyHotkeys());
    else if (m_dialogMode)
        MainWindow::enableHotkeys(false, dialogModeHotkeys());
}

const QStringList& PluginUI::dialogModeHotkeys()
{
    // The dialog's marks still take the brush-size keys.
    static const QStringList names{QStringLiteral("Help"),
                                   QStringLiteral("About"),
                                   QStringLiteral("Zoom In"),
                                   QStringLiteral("Zoom Out"),
                                   QStringLiteral("Brush Size Decrement"),
                                   QStringLiteral("Brush Size Increment")};
    return names;
}
