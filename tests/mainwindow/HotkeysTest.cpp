// The hot-key registry: stored keys in and out, the tooltip's shortcut
// suffix, contexts, one window's 29 entries, and the keys silenced while a
// thread owns the document.
#include "MainWindowFixture.h"

#include "app/SettingsGroup.h"
#include "mainwindow/Hotkeys.h"
#include "tools/brushes/BrushTool.h"

#include "masking/chromakey/ChromaKeyUI.h"
#include "masking/chromakey/ChromaKeyUIForm.h"
#include "platform/UrlOpener.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QToolButton>
#include <QTranslator>
#include <QUrl>

using namespace Orvik;
using namespace MainWindowTest;
using MainWindow::HotkeyEntry;

namespace {

using Keys = QList<QKeySequence>;

// The portable form ignores installed translators, so hk("Ctrl+U") still parses while the German
// one below is active.
QKeySequence hk(const char* text)
{
    return QKeySequence::fromString(QLatin1String(text), QKeySequence::PortableText);
}

// A registry of four plain entries, two contexts, no window.
struct HotkeyBench {
    // The registry is shared by the whole process, so it is emptied before the four entries go in.
    // installHotkeys() comes last because it gives the window an action for each entry present at
    // that moment.
    HotkeyBench()
    {
        MainWindow::clearHotkeys();
        add(1, -1, "Undo", {hk("Ctrl+Z")});
        add(3, -1, "Zoom In", {hk("+"), hk("Ctrl++")});
        add(1, -1, "Open Project", {});
        add(4, 1, "Magic Brush", {hk("W")});
        MainWindow::installHotkeys(&window);
    }
    // The body runs before the member window is destroyed, so the registry is emptied while the
    // widget its actions were installed on still exists.
    ~HotkeyBench() { MainWindow::clearHotkeys(); }
    void add(int group, int context, const char* name, const Keys& keys)
    {
        HotkeyEntry entry;
        entry.name = name;
        // Current and default keys start out equal; a test that changes one can then check that
        // the other stayed.
        entry.keys = entry.defaultKeys = keys;
        entry.group = group;
        entry.context = context;
        MainWindow::hotkeyEntries().append(entry);
    }
    // Reads the entry's keys, which stay as they are while the action's shortcuts are suspended.
    // The name must be registered, since the result of the search is not checked.
    static Keys keysOf(const char* name) { return MainWindow::findHotkeyEntry(name)->keys; }

    QWidget window;
};

// The window's own actions and those of its action set.
bool ownedBy(const QObject* object, const QObject* window)
{
    // The walk starts at the object itself and goes up through its parents, so an action nested
    // below a helper object still counts. A null object gives false.
    for (; object; object = object->parent())
        if (object == window)
            return true;
    return false;
}

// What the action answers to at this moment, which is empty while its keys are suspended even
// though the entry still lists them.
Keys keysOfAction(const char* name)
{
    return MainWindow::findHotkeyAction(name)->shortcuts();
}

} // namespace

TEST(HotkeyToolTip, StripsAShortcutSuffixAndAppendsTheFirstKey)
{
    struct Case {
        const char* text;
        QList<QKeySequence> keys;
        const char* expected;
    };
    // A suffix is known by its form, not by being a real key: "(abcd)" goes although no such key
    // exists, while "(radius)" stays. A text that is nothing but "(B)" is kept. With M and N
    // given, only M is shown.
    const Case cases[] = {
        {"Magic Brush (B)", {}, "Magic Brush"},
        {"Zoom (Ctrl+Alt+Z)", {}, "Zoom"},
        {"Blur (radius)", {}, "Blur (radius)"},
        {"Blur (abcd)", {}, "Blur"},
        {"Hand", {}, "Hand"},
        {"(B)", {}, "(B)"},
        {"Magic Brush (B)", {QKeySequence(Qt::Key_M), QKeySequence(Qt::Key_N)}, "Magic Brush (M)"},
        {"Magic Brush", {QKeySequence(Qt::CTRL + Qt::Key_M)}, "Magic Brush (Ctrl+M)"},
        // Called again with other keys it replaces its own suffix.
        {"Magic Brush (Ctrl+M)", {QKeySequence(Qt::Key_W)}, "Magic Brush (W)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MainWindow::hotkeyToolTip(QString::fromLatin1(c.text), c.keys), QString::fromLatin1(c.expected))
            << c.text;
}

TEST(Hotkeys, LoadsStoredKeysAndKeepsTheRest)
{
    FakeHost host;
    HotkeyBench bench;
    const std::unique_ptr<SettingsGroupRW> root = MainWindow::openRootSettings();
    // Nothing stored: every entry keeps its registered keys.
    MainWindow::loadHotkeys(*root);
    // A missing group means "keep what is registered", which is why an entry with no keys needs a
    // marker of its own in the store.
    EXPECT_EQ(HotkeyBench::keysOf("Undo"), Keys{hk("Ctrl+Z")});

    // "keys" set to "no" is that marker: it empties Undo, although Ctrl+Z was registered.
    root->setValue(QStringLiteral("Hotkeys/Context-1/Undo/keys"), QStringLiteral("no"));
    root->setValue(QStringLiteral("Hotkeys/Context-1/Open Project/key0"), QStringLiteral("Ctrl+O"));
    // Text that is no key is skipped without spoiling the others, so Open Project ends up with
    // just the Ctrl+O from key0.
    root->setValue(QStringLiteral("Hotkeys/Context-1/Open Project/key1"), QStringLiteral("not a key at all"));
    root->setValue(QStringLiteral("Hotkeys/Context-1/Open Project/key2"), QString());
    // The context number is appended directly to the word: 1 gives "Context1" and -1 gives
    // "Context-1".
    root->setValue(QStringLiteral("Hotkeys/Context1/Magic Brush/key0"), QStringLiteral("M"));
    MainWindow::loadHotkeys(*root);
    EXPECT_TRUE(HotkeyBench::keysOf("Undo").isEmpty());
    EXPECT_EQ(HotkeyBench::keysOf("Open Project"), Keys{hk("Ctrl+O")});
    EXPECT_EQ(HotkeyBench::keysOf("Magic Brush"), Keys{hk("M")});
    EXPECT_EQ(HotkeyBench::keysOf("Zoom In"), (Keys{hk("+"), hk("Ctrl++")}));
    // Loading replaces the current keys only, so a later reset can still find the registered ones.
    EXPECT_EQ(MainWindow::findHotkeyEntry("Undo")->defaultKeys, Keys{hk("Ctrl+Z")});
}

TEST(Hotkeys, SavingRewritesTheGroupByContext)
{
    FakeHost host;
    HotkeyBench bench;
    const std::unique_ptr<SettingsGroupRW> root = MainWindow::openRootSettings();
    // Three kinds of leftovers: an unknown name in the common context, a context that no entry
    // uses, and an unknown name beside a valid one. Saving must drop them all, or renamed entries
    // would pile up in the settings.
    root->setValue(QStringLiteral("Hotkeys/Context-1/Old Name/key0"), QStringLiteral("X"));
    root->setValue(QStringLiteral("Hotkeys/Context0/Gone/key0"), QStringLiteral("Y"));
    root->setValue(QStringLiteral("Hotkeys/Context1/Old Brush/key0"), QStringLiteral("Z"));
    MainWindow::findHotkeyEntry("Undo")->keys.clear();
    MainWindow::saveHotkeys(*root);

    const SettingsGroupRO hotkeys(*root, QStringLiteral("Hotkeys"));
    EXPECT_EQ(hotkeys.childGroups(), (QStringList{QStringLiteral("Context-1"), QStringLiteral("Context1")}));
    const SettingsGroupRO common(hotkeys, QStringLiteral("Context-1"));
    QStringList names = common.childGroups();
    // Sorted so that the comparison does not depend on the order in which the settings list their
    // groups.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Open Project"), QStringLiteral("Undo"), QStringLiteral("Zoom In")}));
    EXPECT_EQ(SettingsGroupRO(hotkeys, QStringLiteral("Context1")).childGroups(),
              QStringList{QStringLiteral("Magic Brush")});
    EXPECT_EQ(root->value(QStringLiteral("Hotkeys/Context-1/Undo/keys")).toString(), QStringLiteral("no"));
    // The "no" marker stands alone; a key0 beside it would leave two answers to which keys Undo
    // has.
    EXPECT_FALSE(root->contains(QStringLiteral("Hotkeys/Context-1/Undo/key0")));
    // Keys are numbered from 0 in list order, so "+" is key0 and "Ctrl++" is key1.
    EXPECT_EQ(root->value(QStringLiteral("Hotkeys/Context-1/Zoom In/key1")).toString(), QStringLiteral("Ctrl++"));

    // What was saved loads back as it was.
    MainWindow::findHotkeyEntry("Undo")->keys = {hk("Ctrl+U")};
    // Both entries now differ from what was saved, so only the load can bring the expected lists
    // back.
    MainWindow::findHotkeyEntry("Zoom In")->keys.clear();
    MainWindow::loadHotkeys(*root);
    EXPECT_TRUE(HotkeyBench::keysOf("Undo").isEmpty());
    EXPECT_EQ(HotkeyBench::keysOf("Zoom In"), (Keys{hk("+"), hk("Ctrl++")}));
}

// A translated modifier name, as a German interface shows it.
class ModifierTranslator : public QTranslator {
public:
    // A QTranslator with no file loaded reports itself as empty. This one answers from code, so it
    // has to say otherwise.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // Qt looks up the names of modifier keys under the "QShortcut" context.
        if (qstrcmp(context, "QShortcut") == 0 && qstrcmp(source, "Ctrl") == 0)
            return QStringLiteral("Strg");
        // A null string means "no translation here", and Qt falls back to the source text.
        return QString();
    }
};

TEST(Hotkeys, StoredKeysDoNotDependOnTheLanguage)
{
    FakeHost host;
    HotkeyBench bench;
    ModifierTranslator german;
    QCoreApplication::installTranslator(&german);
    // Shows that the translator is in effect. Without this the rest would pass even if keys were
    // stored in their native spelling.
    ASSERT_EQ(hk("Ctrl+U").toString(QKeySequence::NativeText), QStringLiteral("Strg+U"));
    const std::unique_ptr<SettingsGroupRW> root = MainWindow::openRootSettings();
    MainWindow::findHotkeyEntry("Undo")->keys = {hk("Ctrl+U")};
    MainWindow::saveHotkeys(*root);
    EXPECT_EQ(root->value(QStringLiteral("Hotkeys/Context-1/Undo/key0")).toString(), QStringLiteral("Ctrl+U"));
    // Emptied so that the load, still under the German translator, has to read "Ctrl+U" back from
    // the store.
    MainWindow::findHotkeyEntry("Undo")->keys.clear();
    MainWindow::loadHotkeys(*root);
    QCoreApplication::removeTranslator(&german);
    EXPECT_EQ(HotkeyBench::keysOf("Undo"), Keys{hk("Ctrl+U")});
}

TEST(Hotkeys, ContextsEnableTheirActionsAndSuspendingKeepsTheExceptions)
{
    HotkeyBench bench;
    QAction* undo = MainWindow::findHotkeyAction("Undo");
    QAction* brush = MainWindow::findHotkeyAction("Magic Brush");
    ASSERT_TRUE(undo && brush);
    EXPECT_EQ(MainWindow::findHotkeyAction("Nothing"), nullptr);
    EXPECT_EQ(bench.window.actions().size(), 4);

    // Below context 0 nothing is suspended.
    MainWindow::enableHotkeys(false, {});
    EXPECT_EQ(undo->shortcuts(), Keys{hk("Ctrl+Z")});

    // Magic Brush belongs to context 1 and is disabled in context 0. Undo has context -1, which is
    // active in every context.
    MainWindow::switchHotkeysContext(0);
    EXPECT_FALSE(brush->isEnabled());
    EXPECT_TRUE(undo->isEnabled());
    MainWindow::switchHotkeysContext(1);
    EXPECT_TRUE(brush->isEnabled());

    // Suspending takes the shortcuts off the actions, except for the names in the list; the
    // entries keep their keys.
    MainWindow::enableHotkeys(false, {QStringLiteral("Undo")});
    EXPECT_EQ(undo->shortcuts(), Keys{hk("Ctrl+Z")});
    EXPECT_TRUE(brush->shortcuts().isEmpty());
    EXPECT_TRUE(MainWindow::findHotkeyAction("Zoom In")->shortcuts().isEmpty());
    // Restoring gives the keys current at that time.
    MainWindow::findHotkeyEntry("Magic Brush")->keys = {hk("M")};
    // Shortcuts are refilled from the entries, not from a copy made when suspending, so Magic
    // Brush comes back with M and not W.
    MainWindow::enableHotkeys(true, {});
    EXPECT_EQ(brush->shortcuts(), Keys{hk("M")});
    EXPECT_EQ(MainWindow::findHotkeyAction("Zoom In")->shortcuts(), (Keys{hk("+"), hk("Ctrl++")}));
}

TEST(Hotkeys, TheWindowRegistersItsOwnEntriesOnly)
{
    FakeHost host;
    std::uint16_t code = 0;
    auto first = host.open(&code);
    // The second window takes the registry over: 29 entries remain, not 58, and each action
    // belongs to the second window.
    auto second = host.open(&code);
    // A reference to the live list, so the size checks further down see each window come and go.
    const QList<HotkeyEntry>& entries = MainWindow::hotkeyEntries();
    ASSERT_EQ(entries.size(), 29);
    for (const HotkeyEntry& e : entries) {
        ASSERT_TRUE(e.action) << e.name;
        EXPECT_TRUE(ownedBy(e.action, second.get())) << e.name;
        // Only the tools of group 4 depend on a context; the other groups are registered with -1.
        EXPECT_EQ(e.context, e.group == 4 ? 1 : -1) << e.name;
    }
    EXPECT_EQ(MainWindow::currentHotkeyContext(), 1);
    EXPECT_EQ(MainWindow::hotkeyGroups().keys(), (QList<int>{1, 2, 3, 4}));
    // The earlier window going leaves the later one's entries.
    first.reset();
    EXPECT_EQ(entries.size(), 29);
    second.reset();
    // The window that owns the entries clears them when it goes, and the context falls back to -1,
    // the state in which suspending does nothing.
    EXPECT_TRUE(entries.isEmpty());
    EXPECT_EQ(MainWindow::currentHotkeyContext(), -1);

    auto third = host.open(&code);
    EXPECT_EQ(entries.size(), 29);
    EXPECT_TRUE(ownedBy(MainWindow::findHotkeyAction("Help"), third.get()));
    EXPECT_TRUE(ownedBy(MainWindow::findHotkeyAction("Undo"), third.get()));
}

TEST(Hotkeys, TheWindowTakesStoredKeysAndShowsThemInTooltips)
{
    FakeHost host;
    // Written before the window opens, because the stored keys are read while it is being built.
    // The leading path is the one that openRootSettings() hides from the other tests.
    host.qsettings->setValue(QStringLiteral("Filters/OXB/Quillmere/Hotkeys/Context1/Erase Brush/key0"),
                             QStringLiteral("Shift+E"));
    host.qsettings->setValue(QStringLiteral("Filters/OXB/Quillmere/Hotkeys/Context-1/Undo/keys"),
                             QStringLiteral("no"));
    std::uint16_t code = 0;
    auto window = host.open(&code);
    QAction* erase = MainWindow::findHotkeyAction("Erase Brush");
    ASSERT_TRUE(erase);
    EXPECT_EQ(erase->shortcuts(), Keys{hk("Shift+E")});
    // The key lives on the action alone; the button shows it only in its tooltip.
    EXPECT_TRUE(window->btnEraseBrush->shortcut().isEmpty());
    EXPECT_TRUE(window->btnEraseBrush->toolTip().endsWith(QStringLiteral(" (Shift+E)")))
        << window->btnEraseBrush->toolTip().toStdString();
    EXPECT_TRUE(MainWindow::findHotkeyAction("Undo")->shortcuts().isEmpty());
    EXPECT_EQ(MainWindow::findHotkeyAction("Redo")->shortcuts(), Keys{hk("Ctrl+Y")});
    // The whole list is compared, since a platform may bind more than one key to Save.
    EXPECT_EQ(MainWindow::findHotkeyAction("Apply Image")->shortcuts(), QKeySequence::keyBindings(QKeySequence::Save));

    window->show();
    // Commands are ignored until the window is interactive, so triggering earlier would leave the
    // active tool as it was.
    ASSERT_TRUE(waitInteractive(*window));
    erase->trigger();
    EXPECT_EQ(window->activeToolButton(), window->btnEraseBrush);
    MainWindow::findHotkeyAction("Magic Brush")->trigger();
    EXPECT_EQ(window->activeToolButton(), window->btnMagicBrush);
}

TEST(Hotkeys, WhileNotInteractiveOnlyHelpAndZoomKeepTheirKeys)
{
    FakeHost host;
    std::uint16_t code = 0;
    auto window = host.open(&code);
    window->show();
    ASSERT_TRUE(waitInteractive(*window));
    window->selectToolById(6);
    // The size to compare with, first to show that a busy window ignores the command and then that
    // an interactive one obeys it.
    const int size = window->brushTool().penSize();

    window->setInteractive(false, true);
    for (const HotkeyEntry& e : MainWindow::hotkeyEntries()) {
        const QString name = QString::fromLatin1(e.name);
        // The prefix also matches "Zoom Tool", which the next line excludes again, so Help, Zoom
        // In and Zoom Out are left with their keys.
        const bool kept = name == QLatin1String("Help") || name.startsWith(QLatin1String("Zoom "));
        EXPECT_EQ(e.action->shortcuts(), kept && name != QLatin1String("Zoom Tool") ? e.keys : Keys()) << e.name;
    }
    // A command reached another way returns all the same.
    MainWindow::findHotkeyAction("Brush Size Increment")->trigger();
    EXPECT_EQ(window->brushTool().penSize(), size);

    window->setInteractive(true, true);
    EXPECT_EQ(MainWindow::findHotkeyAction("Undo")->shortcuts(), Keys{hk("Ctrl+Z")});
    EXPECT_EQ(MainWindow::findHotkeyAction("Magic Brush")->shortcuts(), Keys{hk("W")});
    MainWindow::findHotkeyAction("Brush Size Increment")->trigger();
    // The same trigger now works, so the unchanged size above was due to the busy state and not to
    // a command without effect.
    EXPECT_NE(window->brushTool().penSize(), size);
}

TEST(Hotkeys, F1ReachesHelpAndTheBoundButtonsKeepTheirTexts)
{
    FakeHost host;
    std::uint16_t code = 0;
    auto window = host.open(&code);
    QList<QUrl> opened;
    // Collects the addresses instead of opening a browser; true reports them as handled.
    Platform::setUrlHandler([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    window->setLang(QStringLiteral("en"));
    window->show();
    ASSERT_TRUE(waitInteractive(*window));
    // Qt delivers shortcuts only within the active window, so the F1 click needs the window
    // activated first.
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    // One action per key: a second one with F1 would make it ambiguous.
    QTest::keyClick(window.get(), Qt::Key_F1);
    // Exactly one: Qt triggers neither of two actions that share a key in the same scope, which
    // would leave this at 0.
    EXPECT_EQ(opened.size(), 1);
    // The handler outlives this test and refers to the local list, so it is removed as soon as the
    // click has been counted.
    Platform::setUrlHandler({});

    // The buttons follow their actions: every key switch keeps their texts.
    window->setInteractive(false, true);
    // Going busy and back takes the shortcuts off the actions and puts them on again; each such
    // change could make a bound button copy its action's texts.
    window->setInteractive(true, true);
    const QString f1 = QKeySequence(QKeySequence::HelpContents).toString(QKeySequence::NativeText);
    EXPECT_TRUE(window->btnHelp->toolTip().endsWith(QStringLiteral(" (%1)").arg(f1)))
        << window->btnHelp->toolTip().toStdString();
    for (QToolButton* button : {window->btnOK, window->btnHelp, window->btnOption}) {
        EXPECT_FALSE(button->statusTip().isEmpty()) << button->objectName().toStdString();
        EXPECT_FALSE(button->toolTip().isEmpty()) << button->objectName().toStdString();
    }
}

TEST(Hotkeys, ABusySpellInsideADialogKeepsTheDialogsKeys)
{
    FakeHost host;
    std::uint16_t code = 0;
    auto window = host.open(&code);
    window->show();
    ASSERT_TRUE(waitInteractive(*window));
    // The open panel already silences Undo but leaves the brush size keys. The two ASSERTs pin
    // down this starting point, without which the later checks would prove nothing.
    QTest::mouseClick(window->btnChroma, Qt::LeftButton);
    ASSERT_TRUE(keysOfAction("Undo").isEmpty());
    ASSERT_FALSE(keysOfAction("Brush Size Increment").isEmpty());

    window->setInteractive(false, true);
    // The busy state is stricter than the dialog: the brush size key goes too, while zooming
    // stays.
    EXPECT_TRUE(keysOfAction("Brush Size Increment").isEmpty());
    EXPECT_FALSE(keysOfAction("Zoom In").isEmpty());
    // The thread's end gives back only what the dialog allows.
    window->setInteractive(true, true);
    // Two restrictions overlap here. Ending the inner one must return to the dialog's set of keys;
    // restoring everything would let Undo act behind the open panel.
    EXPECT_TRUE(keysOfAction("Undo").isEmpty());
    EXPECT_TRUE(keysOfAction("Deselect").isEmpty());
    EXPECT_EQ(keysOfAction("Brush Size Increment"), Keys{hk("]")});

    auto* panel = window->findChild<ns_ChromaKey::ChromaKeyUI*>();
    ASSERT_TRUE(panel);
    // Cancel ends the outer restriction as well, and only then do Undo and Deselect answer again.
    panel->form()->btnBox->button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(keysOfAction("Undo"), Keys{hk("Ctrl+Z")});
    EXPECT_EQ(keysOfAction("Deselect"), Keys{hk("Ctrl+D")});
}

TEST(Hotkeys, TheWindowsEntriesFollowTheShortcutTable)
{
    FakeHost host;
    std::uint16_t code = 0;
    auto window = host.open(&code);
    PluginUI& w = *window;
    const Keys save = QKeySequence::keyBindings(QKeySequence::Save);
    const Keys help = QKeySequence::keyBindings(QKeySequence::HelpContents);
    struct Row {
        const char* name;
        int group;
        QToolButton* button; // the target; null for a slot of the window
        const char* slot;    // the window's slot, or null
        Keys keys;
    };
    // The rows stand in registration order, as entries and rows are compared index by index. Each
    // row names either a button or a slot, never both.
    const Row rows[] = {
        {"Apply Image", 1, w.btnOK, nullptr, save},
        {"Open Project", 1, w.btnOrvikLoad, nullptr, {}},
        {"Save Project", 1, w.btnOrvikSave, nullptr, {}},
        {"Undo", 1, w.btnUndo, nullptr, {hk("Ctrl+Z")}},
        {"Redo", 1, w.btnRedo, nullptr, {hk("Ctrl+Y")}},
        {"Help", 1, w.btnHelp, nullptr, help},
        {"Preferences", 1, w.btnOption, nullptr, {}},
        {"Hand Tool", 2, w.btnHandTool, nullptr, {hk("H")}},
        {"Zoom Tool", 2, w.btnZoomTool, nullptr, {hk("Z")}},
        {"Zoom In", 3, nullptr, "zoomIn()", {hk("+"), hk("Ctrl++"), hk("="), hk("Ctrl+=")}},
        {"Zoom Out", 3, nullptr, "zoomOut()", {hk("-"), hk("Ctrl+-"), hk("_"), hk("Ctrl+_")}},
        {"Brush Size Decrement", 3, nullptr, "hotBrushDec()", {hk("[")}},
        {"Brush Size Increment", 3, nullptr, "hotBrushInc()", {hk("]")}},
        {"Clear select", 3, nullptr, "delInnerSelect()", {hk("Del")}},
        {"Clear out of select", 3, nullptr, "delOuterSelect()", {hk("Ctrl+Del")}},
        {"Deselect", 3, nullptr, "DeSelect()", {hk("Ctrl+D")}},
        {"All select", 3, nullptr, "AllSelect()", {hk("Ctrl+A")}},
        {"Inverse select", 3, nullptr, "InverseSelect()", {hk("Ctrl+I")}},
        {"Object Selection", 4, w.btnObjSelect, nullptr, {hk("A")}},
        {"Quick Selection", 4, w.btnQuickBrush, nullptr, {hk("Q")}},
        {"Next Selection Tool", 4, nullptr, "RotateSelectTool()", {hk("V")}},
        {"Magic Brush", 4, w.btnMagicBrush, nullptr, {hk("W")}},
        {"Restore Brush", 4, w.btnRestoreBrush, nullptr, {hk("R")}},
        {"Erase Brush", 4, w.btnEraseBrush, nullptr, {hk("E")}},
        {"Blur Brush", 4, w.btnBlurBrush, nullptr, {hk("B")}},
        {"Desaturate Brush", 4, w.btnDesatBrush, nullptr, {hk("G")}},
        {"Keep Eyedropper", 4, w.btnEyeKeep, nullptr, {hk("K")}},
        {"Drop Eyedropper", 4, w.btnEyeDrop, nullptr, {hk("D")}},
        {"Switch Eyedropper", 4, nullptr, "RotateDrops()", {hk("I")}},
    };
    const QList<HotkeyEntry>& entries = MainWindow::hotkeyEntries();
    // An ASSERT, because the loop indexes rows by the entry count and would run past the array if
    // an entry were added.
    ASSERT_EQ(entries.size(), int(std::size(rows)));
    for (int i = 0; i < entries.size(); ++i) {
        const Row& row = rows[i];
        const HotkeyEntry& e = entries[i];
        // Adds the row's name to any failure below, which would otherwise not tell which entry it
        // came from.
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(e.name, row.name);
        EXPECT_EQ(e.group, row.group);
        EXPECT_EQ(e.keys, row.keys);
        // Nothing is stored in the new host, so the current keys, the defaults and the action's
        // shortcuts must all agree.
        EXPECT_EQ(e.defaultKeys, row.keys);
        ASSERT_TRUE(e.action);
        EXPECT_EQ(e.action->shortcuts(), row.keys);
        if (row.button) {
            EXPECT_EQ(e.target, row.button);
            // Keys live on the window's actions; a second copy on the button would make them ambiguous.
            EXPECT_TRUE(row.button->shortcut().isEmpty());
        } else {
            EXPECT_EQ(e.target, nullptr);
            EXPECT_EQ(e.receiver, &w);
            ASSERT_TRUE(e.member);
            // Qt's SLOT() puts a code digit before the signature: "1zoomIn()" without its first
            // character is "zoomIn()".
            EXPECT_EQ(QByteArray(e.member).mid(1), QByteArray(row.slot));
        }
    }
}
