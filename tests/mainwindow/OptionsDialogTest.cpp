// The options dialog: what OK, Cancel and Default write, when the style is
// installed anew, the Hot Keys page's box states, and the window around it.
#include "MainWindowFixture.h"

#include "app/SettingsGroup.h"
#include "gui/style/StyleScaling.h"
#include "gui/style/StyleServices.h"
#include "gui/widgets/RollupBar.h"
#include "gui/widgets/RollupBox.h"
#include "mainwindow/Hotkeys.h"
#include "mainwindow/OptionsUI.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <map>

using namespace Orvik;
using namespace MainWindowTest;

namespace {

// Flattens the run's settings group into one map. Keys of nested groups appear with their path, as
// in "Topbar/LockPanel", so a single lookup reaches them. If the group cannot be opened the map
// stays empty, and a later at() throws instead of passing with a default value.
std::map<QString, QVariant> optionsInStore()
{
    std::map<QString, QVariant> values;
    if (const std::unique_ptr<SettingsGroupRW> root = MainWindow::openRootSettings())
        for (const QString& key : root->allKeys())
            values[key] = root->value(key);
    return values;
}

// Writes through a temporary that is destroyed at the end of the statement, so the group is closed
// again before the caller builds a dialog. The group must open, because the result is used without
// a check.
void putOptionInStore(const QString& key, const QVariant& value)
{
    MainWindow::openRootSettings()->setValue(key, value);
}

// Puts back the application style a test replaced.
class OptionsStyleGuard {
public:
    // Remembers the name and not the pointer, because QApplication owns its style and deletes it
    // when another one is set.
    OptionsStyleGuard() : m_name(QApplication::style()->objectName()) {}
    // Builds a new style object from the name. A pointer taken before the guard ran does not
    // compare equal to the restored style.
    ~OptionsStyleGuard() { QApplication::setStyle(m_name); }

private:
    QString m_name;
};

// The style the dialog starts from: offered, not the default one.
const char kOptionsOtherStyle[] = "ModernLightShadow";

} // namespace

TEST(OptionsDialog, CancelWritesOnlyTheBoxStates)
{
    FakeHost host;
    putOptionInStore(QStringLiteral("showHints"), QStringLiteral("left"));
    putOptionInStore(QStringLiteral("InitZoom"), true);
    putOptionInStore(QStringLiteral("Topbar/LockPanel"), false);
    // Taken after the three values are put in, so any later difference comes from the dialog
    // alone.
    const std::map<QString, QVariant> before = optionsInStore();
    // Kept only to compare addresses; it is not dereferenced, so it would do no harm if the style
    // had been replaced.
    QStyle* style = QApplication::style();
    {
        // The inner scope destroys the dialog before the store is read again, so whatever its
        // destructor writes is compared as well.
        OptionsUI dialog(nullptr);
        // The window manager draws its frame and title bar.
        EXPECT_FALSE(dialog.windowFlags() & Qt::FramelessWindowHint);
        // The three stored values are the opposite of the defaults ("right", fit, locked), so
        // these checks fail if the dialog shows defaults instead of reading the store.
        EXPECT_EQ(dialog.hintsCombo->currentData().toString(), QStringLiteral("left"));
        EXPECT_EQ(dialog.hintsCombo->currentText(), QStringLiteral("Under Image Window"));
        EXPECT_TRUE(dialog.btnZoom100->isChecked());
        EXPECT_FALSE(dialog.chkLockTopPanel->isChecked());
        // Each control is edited, then Default is pressed, then Cancel. Neither the edits nor the
        // defaults may reach the store.
        dialog.hintsCombo->setCurrentIndex(2);
        dialog.btnZoomFit->setChecked(true);
        dialog.chkLockTopPanel->setChecked(true);
        dialog.btnReset->click();
        dialog.btnCancel->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    std::map<QString, QVariant> after = optionsInStore();
    // erase returns how many keys it removed, so 1 proves that Cancel did store this box state.
    // With the four states taken out, the rest must equal the first snapshot exactly, which
    // catches added, changed and lost keys alike.
    for (const char* key : {"boxCTopExpanded", "boxCTooExpanded", "boxCOthExpanded", "boxManuExpanded"})
        EXPECT_EQ(after.erase(QStringLiteral("Hotkeys/") + QLatin1String(key)), 1u) << key;
    EXPECT_EQ(after, before);
    // The same address means that no style was installed, not even an equal one.
    EXPECT_EQ(QApplication::style(), style);
}

TEST(OptionsDialog, OkRestylesOnlyWhenStyleOrScaleChanged)
{
    FakeHost host;
    OptionsStyleGuard guard;
    // The second case expects a restyle from the other style to the default one, which would be
    // impossible if the two were the same.
    ASSERT_NE(Style::defaultStyleName(), QLatin1String(kOptionsOtherStyle));
    // The scale of 0.0 set here is also what each case below expects to find written under
    // "UIScale".
    Style::setScale(Style::createStyle(QLatin1String(kOptionsOtherStyle)), 0.0);
    // The order of the cases matters, since each dialog starts from the style the previous case
    // left. The first keeps the other style, the second moves to the default, and the third finds
    // the default already active.
    const struct {
        bool pressDefault;
        QString style;
        bool restyled;
    } cases[] = {
        {false, QLatin1String(kOptionsOtherStyle), false},
        {true, Style::defaultStyleName(), true},
        // The default style is active now: Default then OK changes nothing.
        {true, Style::defaultStyleName(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style.toStdString() + (c.pressDefault ? " after Default" : ""));
        // Taken anew in each pass, because the pass before may have replaced the style object.
        QStyle* before = QApplication::style();
        OptionsUI dialog(nullptr);
        if (c.pressDefault)
            dialog.btnReset->click();
        dialog.btnOk->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // At the store's top level, where the next start-up reads them,
        // not in the run's group.
        const std::unique_ptr<SettingsGroupRW> top = MainWindow::openStyleSettings();
        EXPECT_EQ(top->value(QStringLiteral("Style")).toString(), c.style);
        // The fallback of -1.0 tells a missing key from a stored 0.0; without it an absent value
        // would also convert to 0.0 and pass.
        EXPECT_EQ(top->value(QStringLiteral("UIScale"), -1.0).toDouble(), 0.0);
        const std::map<QString, QVariant> run = optionsInStore();
        // Counts both keys in the run's group; the sum is zero only if neither was written there.
        EXPECT_EQ(run.count(QStringLiteral("Style")) + run.count(QStringLiteral("UIScale")), 0u);
        // Compares objects, since a reinstalled style of the same name would go unnoticed by name.
        // The next check then confirms which style is active.
        EXPECT_EQ(QApplication::style() != before, c.restyled);
        EXPECT_EQ(QApplication::style()->objectName(), c.style);
    }
    // The scale alone changed: the style is installed again too.
    QStyle* before = QApplication::style();
    OptionsUI dialog(nullptr);
    // findData returns -1 when the value is not offered. Requiring more than 0 rules that out, and
    // the first entry too.
    const int single = dialog.scaleCombo->findData(1.0);
    ASSERT_GT(single, 0);
    dialog.scaleCombo->setCurrentIndex(single);
    dialog.btnOk->click();
    EXPECT_EQ(MainWindow::openStyleSettings()->value(QStringLiteral("UIScale")).toDouble(), 1.0);
    // The style's name is the same before and after, so only the changed object shows that it was
    // installed again.
    EXPECT_NE(QApplication::style(), before);
}

TEST(OptionsDialog, DefaultResetsTheGeneralPageAndOkWritesIt)
{
    FakeHost host;
    // Each case starts with InitZoom true and LockPanel false, the reverse of the defaults. In the
    // "hide" case Default is pressed, so OK writes "right", false and true; without Default the
    // stored pair comes back unchanged. The match on placements is case-sensitive, which is why
    // "Right" counts as unknown.
    const struct {
        const char* hints;
        bool pressDefault;
        QString written;
    } cases[] = {
        {"left", false, QStringLiteral("left")},
        // An unknown stored placement selects nothing and is written empty.
        {"Right", false, QString()},
        {"hide", true, QStringLiteral("right")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hints);
        putOptionInStore(QStringLiteral("showHints"), QLatin1String(c.hints));
        putOptionInStore(QStringLiteral("InitZoom"), true);
        putOptionInStore(QStringLiteral("Topbar/LockPanel"), false);
        OptionsUI dialog(nullptr);
        if (c.pressDefault)
            dialog.btnReset->click();
        dialog.btnOk->click();
        const std::map<QString, QVariant> stored = optionsInStore();
        EXPECT_EQ(stored.at(QStringLiteral("showHints")).toString(), c.written);
        EXPECT_EQ(stored.at(QStringLiteral("InitZoom")).toBool(), !c.pressDefault);
        EXPECT_EQ(stored.at(QStringLiteral("Topbar/LockPanel")).toBool(), c.pressDefault);
    }
}

TEST(OptionsDialog, NothingStoredShowsAndWritesTheDefaults)
{
    // The test puts nothing into the store, so it relies on the three keys being absent when the
    // dialog is built.
    FakeHost host;
    OptionsUI dialog(nullptr);
    EXPECT_EQ(dialog.hintsCombo->currentData().toString(), QStringLiteral("right"));
    EXPECT_EQ(dialog.hintsCombo->currentText(), QStringLiteral("Under Settings Panel"));
    EXPECT_TRUE(dialog.btnZoomFit->isChecked());
    EXPECT_TRUE(dialog.chkLockTopPanel->isChecked());
    dialog.btnOk->click();
    const std::map<QString, QVariant> stored = optionsInStore();
    EXPECT_EQ(stored.at(QStringLiteral("showHints")).toString(), QStringLiteral("right"));
    EXPECT_FALSE(stored.at(QStringLiteral("InitZoom")).toBool());
    EXPECT_TRUE(stored.at(QStringLiteral("Topbar/LockPanel")).toBool());
}

TEST(OptionsDialog, DefaultOnTheHotKeysPageLeavesTheGeneralPage)
{
    FakeHost host;
    putOptionInStore(QStringLiteral("InitZoom"), true);
    OptionsUI dialog(nullptr);
    // Default acts on the page that is showing, and index 1 is the Hot Keys page. If it reset the
    // General page as well, the zoom choice loaded from the store would fall back to fit and the
    // check below would fail.
    dialog.tabWidget->setCurrentIndex(1);
    dialog.btnReset->click();
    EXPECT_TRUE(dialog.btnZoom100->isChecked());
}

TEST(OptionsDialog, BoxesOpenAsTheyWereLeft)
{
    FakeHost host;
    // Only one of the four states is stored. The other three boxes must show their own defaults:
    // the top panel box open, the tool panel and manual mode boxes closed.
    putOptionInStore(QStringLiteral("Hotkeys/boxCOthExpanded"), true);
    {
        OptionsUI dialog(nullptr);
        dialog.show();
        // Lets the events queued by show() run before the box states are read.
        QTest::qWait(0);
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialog.boxCommonTopPanel->isExpanded());
        EXPECT_TRUE(dialog.boxCommonOther->isExpanded());
        EXPECT_FALSE(dialog.boxCommonToolPanel->isExpanded());
        EXPECT_FALSE(dialog.boxManualMode->isExpanded());
        // One click closes an open box and the other opens a closed one, so both directions are
        // covered. The dialog then goes out of scope without OK or Cancel, so the states must be
        // kept without either button.
        dialog.boxCommonTopPanel->expanderButton()->click();
        dialog.boxManualMode->expanderButton()->click();
    }
    OptionsUI again(nullptr);
    again.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(again.boxCommonTopPanel->isExpanded());
    EXPECT_TRUE(again.boxCommonOther->isExpanded());
    EXPECT_TRUE(again.boxManualMode->isExpanded());
}

TEST(OptionsDialog, WindowReadsTheLockAgainOnlyWhenAccepted)
{
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);
    // With nothing stored the panel is locked, and a locked panel has its rollup disabled. This is
    // the starting state both passes depend on.
    ASSERT_FALSE(window->topRollup->isRollupEnabled());
    QStyle* style = QApplication::style();
    // Cancel has to come first: accepting enables the rollup, and a cancelled pass after that
    // could no longer show that nothing changed.
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept);
        bool seen = false;
        // Clicking the options button blocks in the modal dialog's own event loop. The timer is
        // therefore set beforehand and fires inside that loop. Capturing locals by reference works
        // because the click returns only after the dialog has closed.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<OptionsUI*>(QApplication::activeModalWidget());
            // A failed ASSERT leaves only this lambda, not the test; "seen" then stays false and
            // is checked after the click.
            ASSERT_TRUE(dialog);
            seen = true;
            dialog->chkLockTopPanel->setChecked(false);
            (accept ? dialog->btnOk : dialog->btnCancel)->click();
        });
        window->btnOption->click();
        EXPECT_TRUE(seen);
        // Unchecking the lock enables the rollup only if the dialog was accepted, so the expected
        // state equals "accept".
        EXPECT_EQ(window->topRollup->isRollupEnabled(), accept);
    }
    EXPECT_EQ(QApplication::style(), style);
    window->close();
}

TEST(OptionsDialog, NotOpenedWhileTheWindowIsBusy)
{
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);
    // Marks the window busy. The option slot is then called directly and not through its button,
    // so the refusal has to come from the slot itself.
    window->setInteractive(false, true);
    bool opened = false;
    // Closes a dialog that should not have opened, so a fault cannot hang the test.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<OptionsUI*>(QApplication::activeModalWidget())) {
            opened = true;
            dialog->reject();
        }
    });
    window->showOption();
    // When no dialog opens, nothing has run the timer yet. It must fire here, while the variable
    // it captures still exists.
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);
    window->setInteractive(true, true);
    window->close();
}

TEST(OptionsDialog, EachHotKeyBoxHoldsItsOwnGroup)
{
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.open(&code);
    OptionsUI dialog(window.get());
    // Pairs each box with the group number that the entries listed in it must carry.
    const std::pair<int, Orvik::GUI::RollupBox*> boxes[] = {{1, dialog.boxCommonTopPanel},
                                                {2, dialog.boxCommonToolPanel},
                                                {3, dialog.boxCommonOther},
                                                {4, dialog.boxManualMode}};
    for (const auto& [group, box] : boxes) {
        SCOPED_TRACE(group);
        auto* table = qobject_cast<QTableWidget*>(box->contentWidget());
        ASSERT_TRUE(table);
        // Without this check an empty table would pass, since the loop below would have nothing to
        // compare.
        EXPECT_GT(table->rowCount(), 0);
        for (int row = 0; row < table->rowCount(); ++row) {
            // The entry's internal name is kept as user data in column 1, apart from the text
            // shown. The bytes are held in a variable so that the pointer passed to the lookup
            // stays valid.
            const QByteArray name = table->item(row, 1)->data(Qt::UserRole).toString().toUtf8();
            const MainWindow::HotkeyEntry* entry = MainWindow::findHotkeyEntry(name.constData());
            ASSERT_TRUE(entry) << name.constData();
            EXPECT_EQ(entry->group, group) << name.constData();
        }
    }
}

TEST(OptionsDialog, HotKeysReachTheEntriesAndTheStoreOnlyThroughOk)
{
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.open(&code);
    const QKeySequence key(QStringLiteral("Ctrl+Shift+F9"));
    // Changes the first row of the top panel table and returns that entry's internal name. It uses
    // EXPECT and an empty return value, because ASSERT works only in functions that return void.
    const auto enterKey = [&key](OptionsUI& dialog) {
        auto* table = qobject_cast<QTableWidget*>(dialog.boxCommonTopPanel->contentWidget());
        EXPECT_TRUE(table);
        if (!table)
            return QString();
        table->item(0, 2)->setData(Qt::EditRole, key);
        table->item(0, 2)->setData(Qt::DisplayRole, key.toString(QKeySequence::NativeText));
        return table->item(0, 1)->data(Qt::UserRole).toString();
    };
    QString name;
    {
        OptionsUI dialog(window.get());
        name = enterKey(dialog);
        dialog.btnCancel->click();
    }
    // An empty name means that the lambda found no table, so the lookups below would have nothing
    // to work on.
    ASSERT_FALSE(name.isEmpty());
    const QByteArray entryName = name.toUtf8();
    const QList<QKeySequence> before = MainWindow::findHotkeyEntry(entryName.constData())->keys;
    // Proves that the cancelled dialog left the entry alone, and that the key is not there
    // beforehand. value(0) gives an empty sequence for an entry without keys, so the comparison
    // holds for that case too.
    EXPECT_NE(before.value(0), key);
    {
        OptionsUI dialog(window.get());
        enterKey(dialog);
        dialog.btnOk->click();
    }
    EXPECT_EQ(MainWindow::findHotkeyEntry(entryName.constData())->keys.value(0), key);
    // The store holds the portable text of the sequence, which is what toString() returns by
    // default, and not the native text put into the cell.
    EXPECT_EQ(optionsInStore().at(QStringLiteral("Hotkeys/Context-1/") + name + QStringLiteral("/key0")).toString(),
              key.toString());
    {
        OptionsUI dialog(window.get());
        // The Hot Keys page must be showing for Default to reset the keys, and OK is still needed
        // to pass them on to the entries.
        dialog.tabWidget->setCurrentIndex(1);
        dialog.btnReset->click();
        dialog.btnOk->click();
    }
    // Compares the whole lists, so a leftover second key would be noticed as well.
    EXPECT_EQ(MainWindow::findHotkeyEntry(entryName.constData())->keys,
              MainWindow::findHotkeyEntry(entryName.constData())->defaultKeys);
}
