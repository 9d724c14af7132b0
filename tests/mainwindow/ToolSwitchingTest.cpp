// Tool switching and colour picking as the user drives them, step by step,
// with the state after each step; the brush-size steps; and the question
// asked when the window closes with changes.
#include "MainWindowFixture.h"

#include "document/Layer.h"
#include "document/WorkSpace.h"
#include "gui/widgets/RollupBox.h"
#include "mainwindow/DataUtils.h"
#include "mainwindow/Hotkeys.h"
#include "mainwindow/ToolRegistry.h"
#include "tools/brushes/BrushTool.h"
#include "tools/eyedropper/EyeDropperTool.h"
#include "view/GPUWidget.h"
#include "view/ImageWindow.h"
#include "view/MoveTool.h"

#include <QPushButton>
#include <QTimer>
#include <QAction>
#include <QMenu>
#include <QToolButton>

using namespace Orvik;
using namespace MainWindowTest;

namespace {

// Emit*: the button's signal without the button (it is disabled while busy;
// a hot key reaches the slots all the same).
enum class SwitchStep {
    ClickKeep,
    ClickDrop,
    ClickMagic,
    ClickHand,
    EmitKeep,
    EmitHand,
    Pick,
    RotateDrops,
    Escape,
    Shift,
    Letter,
    Busy,
    Idle
};
enum class ViewOn { None, Brush, Picker, Hand };

struct SwitchRow {
    SwitchStep step;
    const char* picking; // "keep", "drop" or "" (none)
    ViewOn view;
    int activeId; // -1: none
    int keepPicked;
    int dropPicked;
};

void doSwitchStep(PluginUI& w, SwitchStep step)
{
    switch (step) {
    case SwitchStep::ClickKeep:
        QTest::mouseClick(w.btnEyeKeep, Qt::LeftButton);
        break;
    case SwitchStep::ClickDrop:
        QTest::mouseClick(w.btnEyeDrop, Qt::LeftButton);
        break;
    case SwitchStep::ClickMagic:
        QTest::mouseClick(w.btnMagicBrush, Qt::LeftButton);
        break;
    case SwitchStep::ClickHand:
        QTest::mouseClick(w.btnHandTool, Qt::LeftButton);
        break;
    case SwitchStep::EmitKeep:
        emit w.btnEyeKeep->clicked(true);
        break;
    case SwitchStep::EmitHand:
        emit w.btnHandTool->clicked(true);
        break;
    case SwitchStep::Pick: {
        // A new colour each time: a colour already listed is only ticked again.
        static int picks = 0;
        ++picks;
        emit w.eyeDropper().colorSelected(QColor(10 * picks, 20, 30));
        break;
    }
    case SwitchStep::RotateDrops:
        w.RotateDrops();
        break;
    case SwitchStep::Escape:
        QTest::keyClick(w.mainView, Qt::Key_Escape);
        break;
    case SwitchStep::Shift:
        QTest::keyClick(w.mainView, Qt::Key_Shift);
        break;
    case SwitchStep::Letter:
        QTest::keyClick(w.mainView, Qt::Key_K);
        break;
    case SwitchStep::Busy:
        w.setInteractive(false, true);
        break;
    case SwitchStep::Idle:
        w.setInteractive(true, true);
        break;
    }
}

DataView::AbstractTool* expectedViewTool(PluginUI& w, ViewOn on)
{
    switch (on) {
    case ViewOn::Brush:
        return &w.brushTool();
    case ViewOn::Picker:
        return &w.eyeDropper();
    case ViewOn::Hand:
        return dynamic_cast<DataView::MoveTool*>(w.mainView->CurrentTool());
    case ViewOn::None:
        break;
    }
    return nullptr;
}

} // namespace

TEST(ToolSwitching, PickingAndSwitchingFollowTheStateTable)
{
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);

    const SwitchRow rows[] = {
        // Three colours in a row for the Keep list; a second click gives the brush back.
        {SwitchStep::ClickKeep, "keep", ViewOn::Picker, 6, 0, 0},
        {SwitchStep::Pick, "keep", ViewOn::Picker, 6, 1, 0},
        {SwitchStep::Pick, "keep", ViewOn::Picker, 6, 2, 0},
        {SwitchStep::Pick, "keep", ViewOn::Picker, 6, 3, 0},
        {SwitchStep::ClickKeep, "", ViewOn::Brush, 6, 3, 0},
        // From the hand tool the Keep eyedropper brings the Magic Brush.
        {SwitchStep::ClickHand, "", ViewOn::Hand, 20, 3, 0},
        {SwitchStep::ClickDrop, "drop", ViewOn::Picker, 6, 3, 0},
        {SwitchStep::Pick, "drop", ViewOn::Picker, 6, 3, 1},
        {SwitchStep::ClickKeep, "keep", ViewOn::Picker, 6, 3, 1},
        {SwitchStep::Escape, "", ViewOn::Brush, 6, 3, 1},
        // Switch Eyedropper alternates.
        {SwitchStep::ClickHand, "", ViewOn::Hand, 20, 3, 1},
        {SwitchStep::RotateDrops, "keep", ViewOn::Picker, 6, 3, 1},
        {SwitchStep::RotateDrops, "drop", ViewOn::Picker, 6, 3, 1},
        {SwitchStep::RotateDrops, "keep", ViewOn::Picker, 6, 3, 1},
        // Shift alone keeps picking; a letter ends it.
        {SwitchStep::Shift, "keep", ViewOn::Picker, 6, 3, 1},
        {SwitchStep::Letter, "", ViewOn::Brush, 6, 3, 1},
        // The active tool's button turns it off: no tool on the view.
        {SwitchStep::ClickMagic, "", ViewOn::None, -1, 3, 1},
        {SwitchStep::ClickMagic, "", ViewOn::Brush, 6, 3, 1},
        // While the window is busy, switching and picking do nothing.
        {SwitchStep::Busy, "", ViewOn::None, 6, 3, 1},
        {SwitchStep::EmitKeep, "", ViewOn::None, 6, 3, 1},
        {SwitchStep::RotateDrops, "", ViewOn::None, 6, 3, 1},
        {SwitchStep::EmitHand, "", ViewOn::None, 6, 3, 1},
        {SwitchStep::Idle, "", ViewOn::Brush, 6, 3, 1},
    };
    int n = 0;
    for (const SwitchRow& row : rows) {
        SCOPED_TRACE(n++);
        doSwitchStep(*window, row.step);
        const std::string picking = row.picking;
        QAbstractButton* pick = window->pickButton();
        EXPECT_EQ(pick, picking == "keep" ? window->btnEyeKeep : picking == "drop" ? window->btnEyeDrop : nullptr);
        EXPECT_EQ(window->btnEyeKeep->isChecked(), picking == "keep");
        EXPECT_EQ(window->btnEyeDrop->isChecked(), picking == "drop");
        EXPECT_EQ(window->eyeDropper().toolId(), picking == "keep" ? 12 : picking == "drop" ? 11 : 0);
        const int active = window->activeToolIndex();
        EXPECT_EQ(active < 0 ? -1 : window->toolRegistry().tools()[active].toolId, row.activeId);
        EXPECT_EQ(window->mainView->CurrentTool(), expectedViewTool(*window, row.view));
        if (row.view == ViewOn::Hand) {
            EXPECT_NE(window->mainView->CurrentTool(), nullptr);
        }
        if (row.view == ViewOn::Brush || row.view == ViewOn::Picker) {
            EXPECT_TRUE(window->boxToolParams->isVisible());
        } else if (row.view == ViewOn::Hand || row.activeId < 0) {
            EXPECT_FALSE(window->boxToolParams->isVisible());
        }
        // The picked colours reach the lists the brush reads.
        EXPECT_EQ(window->dataUtils().keepColors.size(), row.keepPicked);
        EXPECT_EQ(window->dataUtils().dropColors.size(), row.dropPicked);
    }
}

TEST(ToolSwitching, WithNoToolAPressOnTheViewShowsTheOtherTabUntilTheRelease)
{
    FakeHost host(200, 150);
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);
    DataView::ImageWindow* view = window->mainView;
    ASSERT_EQ(view->GetSplitMode(), 1);
    view->SetSplitTabbedIndex(0, true);
    const QPoint centre = view->GetGPUWidget()->rect().center();

    // The Magic Brush on and off again: no tool is left on the view.
    QTest::mouseClick(window->btnMagicBrush, Qt::LeftButton);
    EXPECT_FALSE(view->PressToCompare());
    QTest::mouseClick(window->btnMagicBrush, Qt::LeftButton);
    ASSERT_EQ(view->CurrentTool(), nullptr);
    QTest::mousePress(view->GetGPUWidget(), Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_EQ(view->GetSplitTabbedIndex(), 1);
    QTest::mouseRelease(view->GetGPUWidget(), Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_EQ(view->GetSplitTabbedIndex(), 0);

    // A tool chosen again takes the view back.
    QTest::mouseClick(window->btnMagicBrush, Qt::LeftButton);
    EXPECT_FALSE(view->PressToCompare());
}

TEST(ToolSwitching, BrushSizeStepsOnMultiplesOfFive)
{
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.open(&code);
    window->selectToolById(6);
    struct Case {
        int size, step, expected;
    };
    for (const Case& c : {Case{12, 5, 15}, Case{12, -5, 5}, Case{3, -5, 1}, Case{498, 5, 500}}) {
        window->brushTool().setPenSize(c.size);
        if (c.step > 0)
            window->hotBrushInc();
        else
            window->hotBrushDec();
        EXPECT_EQ(window->brushTool().penSize(), c.expected) << c.size << " " << c.step;
    }
    // No active tool: nothing changes.
    QTest::mouseClick(window->btnMagicBrush, Qt::LeftButton);
    ASSERT_EQ(window->activeToolIndex(), -1);
    window->brushTool().setPenSize(12);
    window->hotBrushInc();
    EXPECT_EQ(window->brushTool().penSize(), 12);
}

TEST(ToolSwitching, DefaultsRestoreTheActiveBrushsOwnSize)
{
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.open(&code);
    struct Case {
        int toolId, builtInSize;
    };
    // The brushes' built-in sizes: magic 100, blur 50.
    for (const Case& c : {Case{6, 100}, Case{9, 50}}) {
        window->selectToolById(c.toolId);
        window->brushTool().setPenSize(35);
        // Away and back: the tool keeps the user's size.
        window->selectToolById(7);
        window->selectToolById(c.toolId);
        ASSERT_EQ(window->brushTool().penSize(), 35);
        emit window->brushTool().DefaultsClicked();
        EXPECT_EQ(window->brushTool().penSize(), c.builtInSize) << c.toolId;
    }
}

TEST(ToolSwitching, ClosingWithChangesAsksWhetherToApply)
{
    struct Case {
        const char* answer;
        bool modified;
        bool closes;
        bool sent;
        bool sendFails = false;
    };
    const Case cases[] = {
        {"&Apply", true, true, true},
        // The host took nothing: the work stays open.
        {"&Apply", true, false, false, true},
        {"&Don't apply", true, true, false},
        {"Cancel", true, false, false},
        {nullptr, false, true, false}, // nothing to apply: no question
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.answer ? c.answer : "unmodified") + (c.sendFails ? ", send fails" : ""));
        FakeHost host;
        host.failSend = c.sendFails;
        std::uint16_t code = 0;
        std::unique_ptr<PluginUI> window = host.openShown(&code);
        ASSERT_TRUE(window);
        if (c.modified)
            makeUnsavedChange(*window);
        ASSERT_EQ(window->workSpace().IsModified(), c.modified);
        // An untouched mask asks before it sends an empty cut-out.
        Orvik::MainWindow::setMessageBoxHook(
            [](QMessageBox::Icon, const QString&, const QString&, int, QWidget*) { return int(QMessageBox::Yes); });
        if (c.answer)
            pressInNextQuestion(QString::fromUtf8(c.answer));
        EXPECT_EQ(window->close(), c.closes);
        EXPECT_EQ(window->isVisible(), !c.closes);
        EXPECT_EQ(!host.sent.empty(), c.sent);
        EXPECT_EQ(code == 0, c.sent);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST(ToolSwitching, UndoAndRedoGoThroughTheWorkspace)
{
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->btnUndo->isEnabled());
    makeUnsavedChange(*window);
    QApplication::processEvents();
    ASSERT_TRUE(window->btnUndo->isEnabled());
    EXPECT_FALSE(window->btnRedo->isEnabled());

    QTest::mouseClick(window->btnUndo, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(window->workSpace().IsModified());
    EXPECT_FALSE(window->btnUndo->isEnabled());
    ASSERT_TRUE(window->btnRedo->isEnabled());

    QTest::mouseClick(window->btnRedo, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(window->workSpace().IsModified());
    EXPECT_TRUE(window->btnUndo->isEnabled());
    // Nothing left to redo: the command does nothing.
    window->redo();
    EXPECT_TRUE(window->workSpace().IsModified());
}

TEST(ToolSwitching, UndoAndRedoFollowWhatTheViewShowed)
{
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);
    // An edit made while the three-level mask showed, then the cut-out again.
    const auto modeButton = [&](int mode) {
        return window->findChild<QToolButton*>(QStringLiteral("viewMode%1").arg(mode));
    };
    modeButton(3)->click();
    ASSERT_EQ(window->viewMode(), 3);
    makeUnsavedChange(*window);
    modeButton(0)->click();
    window->undo();
    QApplication::processEvents();
    EXPECT_EQ(window->viewMode(), 0);
    // Back to a state that showed the mask alone: the halftone mask, whichever scheme it was.
    window->redo();
    QApplication::processEvents();
    EXPECT_EQ(window->viewMode(), 2);
    window->undo();
    QApplication::processEvents();
    EXPECT_EQ(window->viewMode(), 0);
}

TEST(ToolSwitching, SelectionCommandsActOnlyWhileInteractive)
{
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);
    QStringList names;
    for (QAction* a : window->btnSelectApply->menu()->actions())
        names << a->text();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Clear select"), QStringLiteral("Clear out of select"),
                                  QStringLiteral("Inverse select"), QStringLiteral("Deselect")}));
    Document::WorkSpace& ws = window->workSpace();

    window->setInteractive(false, true);
    window->AllSelect();
    EXPECT_FALSE(ws.CanUndo());
    window->setInteractive(true, true);
    window->AllSelect();
    ASSERT_TRUE(ws.CanUndo());
    // The menu's "Inverse select" is a second undo state.
    window->btnSelectApply->menu()->actions()[2]->trigger();
    ws.Undo();
    EXPECT_TRUE(ws.CanUndo());
    ws.Undo();
    EXPECT_FALSE(ws.CanUndo());
}

TEST(ToolSwitching, NextSelectionToolCyclesTheFourShapes)
{
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);
    const auto currentId = [&] {
        const int active = window->activeToolIndex();
        return active < 0 ? -1 : window->toolRegistry().tools()[active].tool->toolId();
    };
    QAction* next = Orvik::MainWindow::findHotkeyAction("Next Selection Tool");
    ASSERT_TRUE(next);
    // From a brush the key brings the menu's selection tool.
    window->selectToolById(6);
    next->trigger();
    const int first = currentId();
    EXPECT_GE(first, 14);
    EXPECT_LE(first, 17);
    window->selectToolById(14);
    for (int expected : {15, 16, 17, 14, 15}) {
        next->trigger();
        EXPECT_EQ(currentId(), expected);
    }
}
