// The main window's form as the rest of the program reaches it: widgets by
// object name, what the constructor hides and fixes, the settings it keeps
// across runs, and the runs it refuses.
#include "MainWindowFixture.h"

#include "app/oxb/MessageLoop.h"
#include "document/DocumentData.h"
#include "document/Layer.h"
#include "document/WorkSpace.h"
#include "mainwindow/DataUtils.h"
#include "gui/SplitPanel.h"
#include "gui/widgets/ColorButton.h"
#include "gui/widgets/ColorDialogHook.h"
#include "gui/widgets/RollupBar.h"
#include "gui/widgets/RollupBox.h"
#include "view/FastViewport.h"
#include "view/ImageWindow.h"

#include <QAction>
#include <QFrame>
#include <QStackedWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <stdexcept>

using namespace Orvik;
using namespace MainWindowTest;

namespace {

// Searches the whole widget tree by object name and returns null when no widget has that name, so
// callers check the result before using it.
QWidget* formWidget(PluginUI& window, const char* name)
{
    return window.findChild<QWidget*>(QLatin1String(name));
}

} // namespace

TEST(MainWindowForm, WidgetsHiddenWidgetsAndFixedSizes)
{
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.open(&code);
    // The constructor itself replaces the initial 0 with the cancelled code, so a window that goes
    // away without its result being accepted already reports a cancelled run.
    EXPECT_EQ(code, OXB::kRunCancelled);
    EXPECT_EQ(window->objectName(), "PluginUIClass");
    EXPECT_EQ(window->minimumSize(), QSize(800, 500));

    // One row per widget. The defaults leave a property unchecked, so a row states only what
    // matters for that widget.
    struct Case {
        const char* name;
        const char* className; // the widget inherits it
        bool hidden;
        QSize minimum;       // empty: not checked
        int fixedWidth = -1; // -1: not checked
        int fixedHeight = -1;
    };
    const Case cases[] = {
        {"topRollup", "Orvik::GUI::RollupBar", false, QSize(0, 16)},
        {"serviceTopPanel", "QFrame", false, {}},
        {"btnOK", "QToolButton", false, {}},
        {"btnUndo", "QToolButton", false, {}},
        {"btnFileLoad", "QToolButton", true, {}},
        {"btnFileSave", "QToolButton", true, {}},
        {"btnPrint", "QToolButton", true, {}},
        {"btnInfo", "QToolButton", true, {}},
        {"btnLearning", "QToolButton", true, {}},
        {"btnBackTr", "QToolButton", true, {}},
        {"btnSubject", "QToolButton", true, {}},
        {"btnObjSelect", "QToolButton", true, {}},
        {"btnPointSelect", "QToolButton", true, {}},
        {"btnQuickBrush", "QToolButton", false, QSize(29, 29)},
        {"btnSelectMenu", "QToolButton", false, QSize(29, 29)},
        {"btnHandTool", "QToolButton", false, QSize(29, 29)},
        {"btnZoomTool", "QToolButton", false, QSize(29, 29)},
        {"mainView", "Orvik::DataView::ImageWindow", false, {}},
        {"mainNavigator", "Orvik::DataView::Navigator", false, QSize(200, 180)},
        {"btnPopupColor", "colorButton", true, {}, 50, 24},
        {"PLtextInfo2", "QTextEdit", true, {}, -1, 75}, // hints show on the right by default
        {"stackedRight", "QStackedWidget", false, {}, 305},
        {"frameTopRight", "QFrame", false, {}},
        {"boxNavigator", "Orvik::GUI::RollupBox", false, QSize(0, 18)},
        {"boxToolParams", "Orvik::GUI::RollupBox", false, QSize(0, 18)},
        {"boxHistory", "Orvik::GUI::RollupBox", false, QSize(0, 18)},
        {"filterTitle", "QLabel", true, {}},
        {"OptionsStep3", "QFrame", true, {}},
        {"treeKeep", "QTreeWidget", false, {}},
        {"treeDrop", "QTreeWidget", false, {}},
        {"btnEyeKeep", "QToolButton", false, QSize(24, 24)},
        {"btnDropDel", "QToolButton", false, QSize(24, 24)},
        {"pageCrop", "QWidget", true, {}}, // not the current page
        {"learningText", "QTextBrowser", false, {}},
        {"line_21", "QFrame", false, {}},
        {"topLine", "QFrame", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* w = formWidget(*window, c.name);
        // The checks below dereference w, so a missing widget ends the test here; the trace above
        // names it.
        ASSERT_NE(w, nullptr);
        // inherits() compares Qt meta-object names, namespace included, and accepts subclasses
        // too.
        EXPECT_TRUE(w->inherits(c.className)) << w->metaObject()->className();
        // The window has not been shown, so isVisible() would be false for every child. isHidden()
        // tells the widgets that were explicitly hidden from those merely waiting for their
        // parent.
        EXPECT_EQ(w->isHidden(), c.hidden);
        // QSize(0, 16) counts as empty because its width is 0, so the height is tested as well. A
        // default QSize is -1 by -1 and fails both tests, which skips the check.
        if (!c.minimum.isEmpty() || c.minimum.height() > 0) {
            EXPECT_EQ(w->minimumSize(), c.minimum);
        }
        // A fixed width in Qt is an equal minimum and maximum, so both are compared.
        if (c.fixedWidth >= 0) {
            EXPECT_EQ(w->minimumWidth(), c.fixedWidth);
            EXPECT_EQ(w->maximumWidth(), c.fixedWidth);
        }
        if (c.fixedHeight >= 0) {
            EXPECT_EQ(w->minimumHeight(), c.fixedHeight);
            EXPECT_EQ(w->maximumHeight(), c.fixedHeight);
        }
    }
    // The form members are the widgets of those names.
    EXPECT_EQ(window->btnOK, formWidget(*window, "btnOK"));
    EXPECT_EQ(window->frameTopRight->maximumWidth(), 300);
    // The button belongs to the window itself and not to one of its panels.
    EXPECT_EQ(window->btnPopupColor->parentWidget(), window.get());
    EXPECT_EQ(window->btnPopupColor->color(), QColor(255, 102, 0));
    EXPECT_FALSE(window->btnUndo->isEnabled());
    EXPECT_FALSE(window->btnRedo->isEnabled());
    EXPECT_EQ(window->btnHandTool->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(window->btnHandTool->isCheckable());
    // With this policy a right click emits customContextMenuRequested, which the window's code can
    // answer, instead of going to the button's own context menu handling.
    EXPECT_EQ(window->btnSelectMenu->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_EQ(window->stackedRight->currentWidget(), window->pageOption);
    EXPECT_EQ(window->stackedParams->currentWidget(), window->pageParams);
    EXPECT_EQ(window->treeKeep->maximumHeight(), 100);
    EXPECT_TRUE(window->treeKeep->isHeaderHidden());
    EXPECT_EQ(window->treeKeep->columnCount(), 3);
    EXPECT_EQ(window->treeDrop->columnCount(), 1);
    for (QTreeWidget* tree : {window->treeKeep, window->treeDrop}) {
        // The size is asserted first because the next lines index the list. The order matters as
        // well: Delete comes before Clear All.
        ASSERT_EQ(tree->actions().size(), 2);
        EXPECT_EQ(tree->actions()[0]->text(), "Delete");
        EXPECT_EQ(tree->actions()[1]->text(), "Clear All");
    }
}

// Runs setupUi on a plain QMainWindow. The form supplies its own name only where none is set,
// which is why the window in the test above is called PluginUIClass while this one stays "mine".
TEST(MainWindowForm, SetupKeepsAnObjectNameGivenBefore)
{
    QMainWindow window;
    window.setObjectName(QStringLiteral("mine"));
    Ui_PluginUIClass form;
    form.setupUi(&window);
    EXPECT_EQ(window.objectName(), "mine");
    EXPECT_EQ(form.stackedParams->count(), 2);
    EXPECT_TRUE(form.pageCrop->children().isEmpty());
}

TEST(MainWindowForm, FirstRunDefaultsAndTheSettingsRoundTrip)
{
    FakeHost host;
    std::uint16_t code = 0;
    // Put back to the toolkit's dialog first, so that the check below proves this constructor
    // replaces the hook, whatever an earlier test left in it.
    GUI::colorDialogHook = &GUI::runDefaultColorDialog;
    {
        std::unique_ptr<PluginUI> window = host.open(&code);
        // Colour buttons open the program's own dialog, not the toolkit's.
        EXPECT_NE(GUI::colorDialogHook, &GUI::runDefaultColorDialog);
        EXPECT_EQ(window->backgroundColor(), QColor(255, 102, 0, 255));
        EXPECT_TRUE(window->topRollup->isExpanded());
        EXPECT_FALSE(window->topRollup->isRollupEnabled()); // locked open
        window->show();
        ASSERT_TRUE(waitInteractive(*window));
        EXPECT_TRUE(window->boxNavigator->isExpanded());
        EXPECT_TRUE(window->boxHistory->isExpanded());
        EXPECT_TRUE(window->boxToolParams->isExpanded());
        // Only this box is collapsed. The next run must find it closed and the navigator still
        // open, which shows that the state is kept per box.
        window->boxHistory->doExpand(false, false);
        window->btnPopupColor->setColor(QColor(10, 20, 30));
        // Setting the button's colour is followed by this call so that the window takes the colour
        // over as its background, the value the second run is expected to read back.
        window->SetBackgrColor();
        // The size stays above the form's minimum of 800 by 500; a smaller one would be enlarged
        // and could not come back as given. Only the size is compared later, not the position.
        window->setGeometry(40, 50, 900, 700);
        window->close(); // the title bar's close: cancelled, settings kept
    }
    EXPECT_EQ(code, OXB::kRunCancelled);
    host.qsettings->sync();
    EXPECT_TRUE(host.qsettings->contains(QStringLiteral("Filters/OXB/Quillmere/geometry")));

    // The first window was destroyed at the end of the block, so this one can get its state only
    // from the settings the host keeps.
    std::unique_ptr<PluginUI> again = host.open(&code);
    EXPECT_EQ(again->backgroundColor(), QColor(10, 20, 30));
    // Checked before show(), so the stored geometry has to be applied while the window is being
    // constructed.
    EXPECT_EQ(again->size(), QSize(900, 700));
    again->show();
    ASSERT_TRUE(waitInteractive(*again));
    EXPECT_FALSE(again->boxHistory->isExpanded());
    EXPECT_TRUE(again->boxNavigator->isExpanded());
}

TEST(MainWindowForm, StoredTopBarAndBackgroundValues)
{
    // The first three values are written to the settings; the last three are what the window must
    // make of them.
    struct Case {
        const char* name;
        QVariant background;
        bool locked, expanded;
        QColor colour;
        bool barExpanded, collapsible;
    };
    // The lock wins over the stored state: in the second row the bar is stored as collapsed but
    // opens expanded and cannot be collapsed. In the third, the text #102030 is read as
    // hexadecimal 10, 20, 30, that is 16, 32, 48.
    const Case cases[] = {
        {"unlocked, collapsed", QColor(1, 2, 3), false, false, QColor(1, 2, 3), false, true},
        {"locked stays open", QColor(1, 2, 3), true, false, QColor(1, 2, 3), true, false},
        {"colour by name", QStringLiteral("#102030"), true, true, QColor(16, 32, 48), true, false},
        {"not a colour", QStringLiteral("no colour"), true, true, QColor(), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHost host;
        // The values must be stored before open(), because the constructor reads them. A new
        // FakeHost for each case brings a new temporary settings file, so no case sees another's
        // values.
        host.qsettings->setValue(QStringLiteral("Filters/OXB/Quillmere/BackgroundColor"), c.background);
        host.qsettings->setValue(QStringLiteral("Filters/OXB/Quillmere/Topbar/LockPanel"), c.locked);
        host.qsettings->setValue(QStringLiteral("Filters/OXB/Quillmere/Topbar/isExpanded"), c.expanded);
        std::uint16_t code = 0;
        std::unique_ptr<PluginUI> window = host.open(&code);
        // Validity is compared on its own because the last row expects an invalid colour:
        // unreadable text does not fall back to the default orange.
        EXPECT_EQ(window->backgroundColor().isValid(), c.colour.isValid());
        if (c.colour.isValid()) {
            EXPECT_EQ(window->backgroundColor(), c.colour);
        }
        EXPECT_EQ(window->topRollup->isExpanded(), c.barExpanded);
        EXPECT_EQ(window->topRollup->isRollupEnabled(), c.collapsible);
    }
}

TEST(MainWindowForm, RefusedRunsShowTheMessageAndNeverTheWindow)
{
    struct Case {
        bool alpha, locked, readFails;
        const char* text;
        const char* record;
    };
    const Case cases[] = {
        {false, false, false, "Source image has no alpha channel", "hasAlphaChannel() == false"},
        {true, true, false, "Source image has read-only alpha channel", "readonlyAlphaChannel() == true"},
        {true, false, true, "Source image load error", "Host2DataStorage() failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FakeHost host;
        // record() returns a copy, so the changes take effect only once setRecord() has made it
        // the current run again.
        OXB::RunRecord record = host.record();
        record.hasAlpha = c.alpha;
        record.alphaLocked = c.locked;
        host.setRecord(record);
        host.failRead = c.readFails;
        std::uint16_t code = 0;
        try {
            // The constructor is expected to throw, so the next line is reached only if the run
            // was accepted.
            host.open(&code);
            ADD_FAILURE() << "the run was not refused";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "getFromHost");
        }
        // The code is written before the exception leaves the constructor, so the caller has a
        // valid result although no window exists.
        EXPECT_EQ(code, OXB::kRunCancelled);
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].text, c.text);
        // Both alpha checks come before the host's image is read. Only the third case gets as far
        // as reading, once, and that read fails.
        EXPECT_EQ(host.reads, c.alpha && !c.locked ? 1 : 0);
        // A constructor that throws must leave no half-built main window among the application's
        // top-level widgets.
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_EQ(qobject_cast<PluginUI*>(w), nullptr);
    }
}

TEST(MainWindowForm, WhileNotInteractiveToolButtonsAndCommandsDoNothing)
{
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);
    QToolButton* const before = window->activeToolButton();

    window->setInteractive(false, true);
    EXPECT_FALSE(window->toolsPanel->isEnabled());
    // A hot key reaches the slots whatever the panels show.
    emit window->btnHandTool->clicked(true);
    // click() does nothing on a disabled button, so the signal is emitted directly to reach the
    // slot. The slot itself has to refuse, keeping the active tool and leaving the button
    // unchecked.
    EXPECT_EQ(window->activeToolButton(), before);
    EXPECT_FALSE(window->btnHandTool->isChecked());
    // Zoom only moves the view: it keeps working (ViewModes tests it).
    window->saveChanges();
    // The fake host records the id of each channel it is sent, so an empty list means nothing was
    // written back; the result code stays cancelled too.
    EXPECT_TRUE(host.sent.empty());
    EXPECT_EQ(code, OXB::kRunCancelled);

    // The same buttons work once the window is interactive again, which shows that the earlier
    // silence came from the state and not from a missing connection.
    window->setInteractive(true, true);
    window->btnZoomTool->click();
    EXPECT_EQ(window->activeToolButton(), window->btnZoomTool);
    EXPECT_TRUE(window->btnZoomTool->isChecked());
    window->btnHandTool->click();
    // Choosing one tool releases the other, so the checked button and activeToolButton() agree.
    EXPECT_FALSE(window->btnZoomTool->isChecked());
    EXPECT_EQ(window->activeToolButton(), window->btnHandTool);
}

TEST(MainWindowForm, TheCutOutShowsOnTheCheckerboardAtItsFirstZoom)
{
    // Sizes of the run's image. One oversized direction is enough to need fitting, as 3000 by 30
    // and 40 by 3000 show.
    struct Case {
        int width, height;
        bool fits; // larger than the view: fitted, else 100 %
    };
    // Larger in one direction is enough.
    for (const Case& c : {Case{40, 30, false}, Case{1600, 1200, true}, Case{3000, 30, true}, Case{40, 3000, true}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        FakeHost host(c.width, c.height);
        std::uint16_t code = 0;
        std::unique_ptr<PluginUI> window = host.open(&code);
        const auto& document = window->workSpace().GetDocument();
        ASSERT_TRUE(document);
        // Both background layers start hidden and only the foreground is visible, so nothing in
        // the document covers the checkerboard.
        EXPECT_FALSE(document->FindLayer(window->dataUtils().backgroundTag)->IsVisible());
        EXPECT_FALSE(document->FindLayer(window->dataUtils().backgroundColorId)->IsVisible());
        EXPECT_TRUE(document->FindLayer(window->dataUtils().foregroundTag)->IsVisible());
        window->show();
        ASSERT_TRUE(waitInteractive(*window));
        const double zoom = window->mainView->GetImageZoom();
        if (c.fits) {
            // The exact factor depends on the size of the view, so only a reduction is required.
            EXPECT_LT(zoom, 1.0);
        } else {
            // Fitting 40 by 30 would enlarge it, so exactly 1 shows that small images are not
            // scaled up.
            EXPECT_DOUBLE_EQ(zoom, 1.0);
        }
    }
}

TEST(MainWindowForm, TheSplitPanelIsRememberedByTheNextRun)
{
    FakeHost host;
    std::uint16_t code = 0;
    {
        std::unique_ptr<PluginUI> window = host.openShown(&code);
        ASSERT_TRUE(window);
        auto* panel = window->findChild<GUI::SplitPanel*>();
        ASSERT_NE(panel, nullptr);
        // The first zoom shows the two tabs: the mask and the original.
        EXPECT_EQ(window->mainView->GetSplitMode(), 1);
        EXPECT_EQ(window->mainView->GetSplitTabbedIndex(), 0);
        // The next run must report this choice as split mode 2 with direction 1. It differs from
        // the mode 1 seen above, so falling back to the defaults could not pass.
        panel->modeButtonNumber(4)->click(); // two views, one above the other
        panel->swapButton()->click();
        panel->colorButtonNumber(3)->click(); // black canvas
        window->close();
    }
    host.qsettings->sync();
    // Uses the same host and therefore the same settings object, the only link between the two
    // windows.
    std::unique_ptr<PluginUI> again = host.open(&code);
    again->show();
    // The split state is read only after the start-up calculation, by which time the first zoom
    // has been set up.
    ASSERT_TRUE(waitInteractive(*again));
    EXPECT_EQ(again->mainView->GetSplitMode(), 2);
    EXPECT_EQ(again->mainView->GetSplitDirection(), 1);
    EXPECT_TRUE(again->mainView->IsSplitSwapped());
    EXPECT_EQ(again->mainView->MasterViewport()->BackgroundColor(), QColor(Qt::black));
}
