// The hot-key editor over a window's registry: capturing a key in a cell,
// conflicts cleared in their scope, OK applying changed rows only, Default
// keeping user keys that do not collide.
#include "MainWindowFixture.h"

#include "app/SettingsGroup.h"
#include "gui/widgets/RollupBox.h"
#include "mainwindow/HotkeyEditor.h"
#include "mainwindow/Hotkeys.h"

#include <QAction>
#include <QHeaderView>
#include <QPointer>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Orvik;
using namespace MainWindowTest;
using MainWindow::HotkeyEditor;
using MainWindow::HotkeyEntry;

namespace {

using Keys = QList<QKeySequence>;

// Expected keys are written in Qt's portable spelling, so "Ctrl+Z" reads the same on any platform
// and in any interface language.
QKeySequence hkey(const char* text)
{
    return QKeySequence::fromString(QLatin1String(text), QKeySequence::PortableText);
}

// A window's registry in the four tables of a dialog.
struct EditorBench {
    // Opening the window fills the registry, and build() then copies it into the tables.
    // beforeBuild runs between the two, so a test can change the keys that the tables start from.
    explicit EditorBench(const std::function<void()>& beforeBuild = {})
    {
        window = host.open(&code);
        if (beforeBuild)
            beforeBuild();
        auto* layout = new QVBoxLayout(&dialog);
        // The boxes are keyed by group number, 1 to 4, the same number that table() takes.
        QMap<int, GUI::RollupBox*> boxes;
        for (int g = 1; g <= 4; ++g) {
            boxes.insert(g, new GUI::RollupBox(&dialog));
            layout->addWidget(boxes[g]);
        }
        editor = new HotkeyEditor(&dialog);
        editor->build(boxes);
        dialog.resize(500, 1400);
        dialog.show();
    }
    // The table and row of an entry.
    std::pair<QTableWidget*, int> find(const char* name) const
    {
        // The entry is used unchecked, so the name must be a registered one.
        const HotkeyEntry* entry = MainWindow::findHotkeyEntry(name);
        QTableWidget* table = editor->table(entry->group);
        // Rows are matched by the entry name kept under column 1's user role, because the visible
        // text there comes from a tooltip and need not equal the name.
        for (int row = 0; row < table->rowCount(); ++row)
            if (table->item(row, 1)->data(Qt::UserRole).toString() == QLatin1String(name))
                return {table, row};
        return {table, -1};
    }
    QKeySequence cell(const char* name, int i) const
    {
        const auto [table, row] = find(name);
        // Key i sits in column 2 + i. The edit role gives the sequence itself, the display role
        // that text() reads gives its native spelling.
        return table->item(row, 2 + i)->data(Qt::EditRole).value<QKeySequence>();
    }
    QString text(const char* name, int i) const
    {
        const auto [table, row] = find(name);
        return table->item(row, 2 + i)->data(Qt::DisplayRole).toString();
    }
    // Opens the cell's capture widget as a double click does.
    MainWindow::KeySequenceEditor* open(const char* name, int i)
    {
        const auto [table, row] = find(name);
        table->editItem(table->item(row, 2 + i));
        // The view creates the capture widget as a descendant of the table when editing starts, so
        // the search gives null if no editor opened.
        return table->findChild<MainWindow::KeySequenceEditor*>();
    }
    // Captures key with its modifiers and commits with Return.
    void enter(const char* name, int i, const QKeySequence& key)
    {
        MainWindow::KeySequenceEditor* capture = open(name, i);
        // A failed ASSERT leaves enter() alone, not the test that called it, so the checks after
        // the call still run.
        ASSERT_TRUE(capture);
        // The int combines key and modifiers: Ctrl+Z is 0x04000000 | 0x5A. Masking splits it into
        // Key_Z and ControlModifier for the simulated click. A sequence of several chords would
        // lose all but its first.
        const int code = key[0];
        QTest::keyClick(capture, Qt::Key(code & ~Qt::KeyboardModifierMask),
                        Qt::KeyboardModifiers(code & Qt::KeyboardModifierMask));
        QTest::keyClick(capture, Qt::Key_Return);
        // An item view may finish an edit through queued events, so these run before a test reads
        // the cells.
        QCoreApplication::processEvents();
    }

    FakeHost host;
    // Members are destroyed in reverse order: the dialog goes before the window, and the window
    // before the host and the code whose address open() was given.
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window;
    QWidget dialog;
    HotkeyEditor* editor = nullptr;
};

} // namespace

TEST(HotkeyEditor, TablesHoldTheEntriesByGroup)
{
    EditorBench bench;
    // The four counts add up to the 29 entries that one window registers.
    const int rows[] = {7, 2, 9, 11};
    for (int g = 1; g <= 4; ++g) {
        QTableWidget* table = bench.editor->table(g);
        ASSERT_TRUE(table);
        EXPECT_EQ(table->rowCount(), rows[g - 1]) << g;
        // Two leading columns and four for keys, enough for Zoom In, whose defaults are "+",
        // "Ctrl++", "=" and "Ctrl+=".
        EXPECT_EQ(table->columnCount(), 6);
    }
    EXPECT_EQ(bench.cell("Zoom In", 1), hkey("Ctrl++"));
    EXPECT_EQ(bench.text("Undo", 0), hkey("Ctrl+Z").toString(QKeySequence::NativeText));
    EXPECT_TRUE(bench.cell("Open Project", 0).isEmpty());
    EXPECT_TRUE(bench.text("Open Project", 0).isEmpty());
    // The name is the button's tooltip without its key.
    const auto [table, row] = bench.find("Erase Brush");
    EXPECT_EQ(table->item(row, 1)->text(), MainWindow::hotkeyToolTip(bench.window->btnEraseBrush->toolTip(), {}));
}

// Every case starts from Redo's first cell, which holds Ctrl+Y, so an expected "Ctrl+Y" means that
// the capture changed nothing.
TEST(HotkeyEditor, CaptureTakesModifiersAndLeavesTheViewItsKeys)
{
    struct Step {
        bool press;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        const char* expected;
    };
    // A Return pressed while Ctrl is held is captured; the plain Return after Ctrl's release
    // commits it. Escape drops the J already captured. The keypad's 5 is stored as "5", without
    // the keypad modifier.
    const Case cases[] = {
        {"Ctrl alone", {{true, Qt::Key_Control, Qt::ControlModifier}, {false, Qt::Key_Control, Qt::ControlModifier},
                        {true, Qt::Key_Return, Qt::NoModifier}}, ""},
        {"Ctrl+Return", {{true, Qt::Key_Control, Qt::ControlModifier}, {true, Qt::Key_Return, Qt::ControlModifier},
                         {false, Qt::Key_Control, Qt::NoModifier}, {true, Qt::Key_Return, Qt::NoModifier}},
         "Ctrl+Return"},
        {"Shift held over K", {{true, Qt::Key_Shift, Qt::ShiftModifier}, {true, Qt::Key_K, Qt::ShiftModifier},
                               {false, Qt::Key_Shift, Qt::NoModifier}, {true, Qt::Key_Enter, Qt::NoModifier}},
         "Shift+K"},
        {"Escape", {{true, Qt::Key_J, Qt::NoModifier}, {true, Qt::Key_Escape, Qt::NoModifier}}, "Ctrl+Y"},
        {"Return alone", {{true, Qt::Key_Return, Qt::NoModifier}}, "Ctrl+Y"},
        {"keypad 5, keypad Enter", {{true, Qt::Key_5, Qt::KeypadModifier}, {true, Qt::Key_Enter, Qt::KeypadModifier}},
         "5"},
    };
    for (const Case& c : cases) {
        EditorBench bench;
        // Return and Enter close the editor once it has seen them.
        QPointer<MainWindow::KeySequenceEditor> capture = bench.open("Redo", 0);
        ASSERT_TRUE(capture) << c.what;
        for (const Step& s : c.steps) {
            if (!capture)
                break;
            if (s.press)
                QTest::keyPress(capture, s.key, s.modifiers);
            else
                QTest::keyRelease(capture, s.key, s.modifiers);
            // Runs what the key queued before the next step looks at the pointer, and before the
            // cell is read after the last step.
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(bench.cell("Redo", 0), hkey(c.expected)) << c.what;
        EXPECT_EQ(bench.text("Redo", 0), hkey(c.expected).toString(QKeySequence::NativeText)) << c.what;
    }
}

// A new bench for each case keeps one case's cleared cells out of the next.
TEST(HotkeyEditor, AnEnteredKeyLeavesEveryCellInItsScope)
{
    struct Expect {
        const char* name;
        int index;
        const char* key;
    };
    struct Case {
        const char* name;
        int index;
        const char* key;
        std::vector<Expect> after;
    };
    // Cleared cells leave a gap instead of moving later keys up: "+" entered in Zoom In's cell 1
    // replaces "Ctrl++" and empties cell 0, while "=" stays in cell 2.
    const Case cases[] = {
        // Groups 1 to 3 are active everywhere: one owner over all tables.
        {"Brush Size Decrement", 1, "Ctrl+Z", {{"Brush Size Decrement", 0, "["}, {"Brush Size Decrement", 1, "Ctrl+Z"},
                                               {"Undo", 0, ""}}},
        {"Open Project", 0, "W", {{"Open Project", 0, "W"}, {"Magic Brush", 0, ""}}},
        // Group 4 is unique within itself and against groups 1 to 3.
        {"Magic Brush", 1, "E", {{"Magic Brush", 0, "W"}, {"Magic Brush", 1, "E"}, {"Erase Brush", 0, ""}}},
        {"Magic Brush", 1, "H", {{"Magic Brush", 1, "H"}, {"Hand Tool", 0, ""}}},
        {"Magic Brush", 1, "Ctrl+D", {{"Magic Brush", 1, "Ctrl+D"}, {"Deselect", 0, ""}}},
        // Within one table: the same column of another row, another column of the same row.
        {"Undo", 0, "Ctrl+Y", {{"Undo", 0, "Ctrl+Y"}, {"Redo", 0, ""}}},
        {"Zoom In", 1, "+", {{"Zoom In", 0, ""}, {"Zoom In", 1, "+"}, {"Zoom In", 2, "="}}},
        // Re-entering a cell's own key keeps it there and clears it elsewhere.
        {"Undo", 0, "Ctrl+Z", {{"Undo", 0, "Ctrl+Z"}, {"Redo", 0, "Ctrl+Y"}}},
    };
    for (const Case& c : cases) {
        EditorBench bench;
        bench.enter(c.name, c.index, hkey(c.key));
        for (const Expect& e : c.after)
            EXPECT_EQ(bench.cell(e.name, e.index), hkey(e.key)) << c.name << " " << c.key << ": " << e.name;
    }
}

TEST(HotkeyEditor, OkAppliesChangedRowsOnly)
{
    EditorBench bench;
    // This text lacks a key suffix, so rewriting Redo's tooltip would show: it would become "Redo
    // it (Ctrl+Y)".
    bench.window->btnRedo->setToolTip(QStringLiteral("Redo it"));
    // One entry changes two rows: Brush Size Decrement gains Ctrl+Z and Undo loses it.
    bench.enter("Brush Size Decrement", 1, hkey("Ctrl+Z"));
    bench.editor->applyTables();
    MainWindow::saveHotkeys();

    // Undo's only key was taken, and its empty cells must give an empty list, not a list holding
    // an empty sequence.
    EXPECT_TRUE(MainWindow::findHotkeyEntry("Undo")->keys.isEmpty());
    EXPECT_TRUE(MainWindow::findHotkeyAction("Undo")->shortcuts().isEmpty());
    // With no keys hotkeyToolTip() only strips a suffix, so a text equal to its own stripped form
    // has none.
    EXPECT_EQ(bench.window->btnUndo->toolTip(), MainWindow::hotkeyToolTip(bench.window->btnUndo->toolTip(), {}));
    EXPECT_EQ(MainWindow::findHotkeyAction("Brush Size Decrement")->shortcuts(), (Keys{hkey("["), hkey("Ctrl+Z")}));
    // An unchanged row is not touched.
    EXPECT_EQ(bench.window->btnRedo->toolTip(), QStringLiteral("Redo it"));
    const std::unique_ptr<SettingsGroupRW> root = MainWindow::openRootSettings();
    // An entry without keys is stored as "no" under "keys". With nothing stored, the next load
    // would keep the default Ctrl+Z.
    EXPECT_EQ(root->value(QStringLiteral("Hotkeys/Context-1/Undo/keys")).toString(), QStringLiteral("no"));
    EXPECT_EQ(root->value(QStringLiteral("Hotkeys/Context-1/Brush Size Decrement/key1")).toString(),
              QStringLiteral("Ctrl+Z"));
}

TEST(HotkeyEditor, DefaultKeepsUserKeysThatDoNotCollide)
{
    // Only the keys are changed here; defaultKeys stay as registered, and those are what the reset
    // goes by.
    EditorBench bench([] {
        MainWindow::findHotkeyEntry("Open Project")->keys = {hkey("Ctrl+O")};
        MainWindow::findHotkeyEntry("Save Project")->keys = {hkey("Ctrl+S")};
        MainWindow::findHotkeyEntry("Undo")->keys = {hkey("Ctrl+U")};
        MainWindow::findHotkeyEntry("Apply Image")->keys.clear();
    });
    EXPECT_TRUE(bench.cell("Apply Image", 0).isEmpty());
    bench.editor->resetToDefaults();
    EXPECT_EQ(bench.cell("Undo", 0), hkey("Ctrl+Z"));
    EXPECT_EQ(bench.cell("Apply Image", 0), QKeySequence::keyBindings(QKeySequence::Save).first());
    // Open Project has no default of its own, but Ctrl+O is no other entry's default, so the
    // user's key stays.
    EXPECT_EQ(bench.cell("Open Project", 0), hkey("Ctrl+O"));
    // Ctrl+S is lost because Apply Image gets it back as its default.
    EXPECT_TRUE(bench.cell("Save Project", 0).isEmpty());
    // Nothing reaches the entries before OK.
    EXPECT_EQ(MainWindow::findHotkeyEntry("Undo")->keys, Keys{hkey("Ctrl+U")});
}

TEST(HotkeyEditor, AnExpandedBoxFitsItsTable)
{
    EditorBench bench;
    QTableWidget* table = bench.editor->table(3);
    HotkeyEditor::fitTable(table->parentWidget());
    int height = table->horizontalHeader()->height() + 2;
    // Each row counts one pixel more than its height, so the nine rows of group 3 add nine pixels.
    for (int row = 0; row < table->rowCount(); ++row)
        height += table->rowHeight(row) + 1;
    EXPECT_EQ(table->height(), height);
    // Equal limits fix the height, so the layout can neither stretch nor squeeze the table.
    EXPECT_EQ(table->minimumHeight(), table->maximumHeight());
}
