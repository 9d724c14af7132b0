// Tool switching and colour picking as the user drives them, step by step,
// with the state after each step; the brush-size steps; and the question
// asked when the window closes with changes.
#include "MainWindowFixture.h"

#include "document/Layer.h"
#include "document/WorkSpace.h"
#include "gui/widgets/RollupBox.h"
#include "mainwindow/DataUtils.h"
#include "mainwindow/ToolRegistry.h"
#include "tools/brushes/BrushTool.h"
#include "tools/eyedropper/EyeDropperTool.h"
#include "view/ImageWindow.h"
#include "view/MoveTool.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>

using namespace Orvik;
using namespace MainWindowTest;

namespace {

// Emit*: the button's signal without the button (it is disabled while busy;
// a hot key reaches the slots all the same).
enum class Step {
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
enum class On { None, Brush, Picker, Hand };

struct Row {
    Step step;
    const char* picking; // "keep", "drop" or "" (none)
    On view;
    int activeId; // -1: none
    int keepPicked;
    int dropPicked;
};

void doStep(PluginUI& w, Step step)
{
    switch (step) {
    case Step::ClickKeep:
        QTest::mouseClick(w.btnEyeKeep, Qt::LeftButton);
        break;
    case Step::ClickDrop:
        QTest::mouseClick(w.btnEyeDrop, Qt::LeftButton);
        break;
    case Step::ClickMagic:
        QTest::mouseClick(w.btnMagicBrush, Qt::LeftButton);
        break;
    case Step::ClickHand:
        QTest::mouseClick(w.btnHandTool, Qt::LeftButton);
        break;
    case Step::EmitKeep:
        emit w.btnEyeKeep->clicked(true);
        break;
    case Step::EmitHand:
        emit w.btnHandTool->clicked(true);
        break;
    case Step::Pick:
        emit w.eyeDropper().colorSelected(QColor(10, 20, 30));
        break;
    case Step::RotateDrops:
        w.RotateDrops();
        break;
    case Step::Escape:
        QTest::keyClick(w.mainView, Qt::Key_Escape);
        break;
    case Step::Shift:
        QTest::keyClick(w.mainView, Qt::Key_Shift);
        break;
    case Step::Letter:
        QTest::keyClick(w.mainView, Qt::Key_K);
        break;
    case Step::Busy:
        w.setInteractive(false, true);
        break;
    case Step::Idle:
        w.setInteractive(true, true);
        break;
    }
}

DataView::AbstractTool* expectedTool(PluginUI& w, On on)
{
    switch (on) {
    case On::Brush:
        return &w.brushTool();
    case On::Picker:
        return &w.eyeDropper();
    case On::Hand:
        return dynamic_cast<DataView::MoveTool*>(w.mainView->CurrentTool());
    case On::None:
        break;
    }
    return nullptr;
}

// Answers the next modal dialog by pressing the button with that text.
void pressInNextModal(const QString& text)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, text] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        timer->stop();
        timer->deleteLater();
        for (QPushButton* b : modal->findChildren<QPushButton*>())
            if (b->text() == text)
                b->click();
    });
    timer->start();
}

void modifyDocument(PluginUI& w)
{
    Document::WorkSpace& ws = w.workSpace();
    ws.BeginTransaction(QStringLiteral("Edit"), QString(), 0);
    Document::WorkSpace::DocPtr& document = ws.EditDocument();
    const Document::Layer::ptr_t& layer = ws.EditLayer(document, w.dataUtils().backgroundColorId, 0);
    const_cast<Document::Layer&>(*layer).SetVisible(true);
    ws.Commit();
}

} // namespace

TEST(ToolSwitching, PickingAndSwitchingFollowTheStateTable)
{
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.open(&code);
    window->show();
    ASSERT_TRUE(waitInteractive(*window));
    QSignalSpy picked(window.get(), &PluginUI::step3ColorPicked);

    const Row rows[] = {
        // Three colours in a row for the Keep list; a second click gives the brush back.
        {Step::ClickKeep, "keep", On::Picker, 6, 0, 0},
        {Step::Pick, "keep", On::Picker, 6, 1, 0},
        {Step::Pick, "keep", On::Picker, 6, 2, 0},
        {Step::Pick, "keep", On::Picker, 6, 3, 0},
        {Step::ClickKeep, "", On::Brush, 6, 3, 0},
        // From the hand tool the Keep eyedropper brings the Magic Brush.
        {Step::ClickHand, "", On::Hand, 20, 3, 0},
        {Step::ClickDrop, "drop", On::Picker, 6, 3, 0},
        {Step::Pick, "drop", On::Picker, 6, 3, 1},
        {Step::ClickKeep, "keep", On::Picker, 6, 3, 1},
        {Step::Escape, "", On::Brush, 6, 3, 1},
        // Switch Eyedropper alternates.
        {Step::ClickHand, "", On::Hand, 20, 3, 1},
        {Step::RotateDrops, "keep", On::Picker, 6, 3, 1},
        {Step::RotateDrops, "drop", On::Picker, 6, 3, 1},
        {Step::RotateDrops, "keep", On::Picker, 6, 3, 1},
        // Shift alone keeps picking; a letter ends it.
        {Step::Shift, "keep", On::Picker, 6, 3, 1},
        {Step::Letter, "", On::Brush, 6, 3, 1},
        // The active tool's button turns it off: no tool on the view.
        {Step::ClickMagic, "", On::None, -1, 3, 1},
        {Step::ClickMagic, "", On::Brush, 6, 3, 1},
        // While the window is busy, switching and picking do nothing.
        {Step::Busy, "", On::None, 6, 3, 1},
        {Step::EmitKeep, "", On::None, 6, 3, 1},
        {Step::RotateDrops, "", On::None, 6, 3, 1},
        {Step::EmitHand, "", On::None, 6, 3, 1},
        {Step::Idle, "", On::Brush, 6, 3, 1},
    };
    int keep = 0, drop = 0;
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(n++);
        doStep(*window, row.step);
        const std::string picking = row.picking;
        QAbstractButton* pick = window->pickButton();
        EXPECT_EQ(pick, picking == "keep" ? window->btnEyeKeep : picking == "drop" ? window->btnEyeDrop : nullptr);
        EXPECT_EQ(window->btnEyeKeep->isChecked(), picking == "keep");
        EXPECT_EQ(window->btnEyeDrop->isChecked(), picking == "drop");
        EXPECT_EQ(window->eyeDropper().toolId(), picking == "keep" ? 12 : picking == "drop" ? 11 : 0);
        const int active = window->activeToolIndex();
        EXPECT_EQ(active < 0 ? -1 : window->toolRegistry().tools()[active].toolId, row.activeId);
        EXPECT_EQ(window->mainView->CurrentTool(), expectedTool(*window, row.view));
        if (row.view == On::Hand)
            EXPECT_NE(window->mainView->CurrentTool(), nullptr);
        if (row.view == On::Brush || row.view == On::Picker)
            EXPECT_TRUE(window->boxToolParams->isVisible());
        else if (row.view == On::Hand || row.activeId < 0)
            EXPECT_FALSE(window->boxToolParams->isVisible());
        for (; keep < row.keepPicked || drop < row.dropPicked;) {
            ASSERT_FALSE(picked.isEmpty());
            const QList<QVariant> args = picked.takeFirst();
            (args[0].toBool() ? keep : drop)++;
            EXPECT_EQ(args[1].value<QColor>(), QColor(10, 20, 30));
        }
        EXPECT_TRUE(picked.isEmpty());
    }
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

TEST(ToolSwitching, ClosingWithChangesAsksWhetherToApply)
{
    struct Case {
        const char* answer;
        bool modified;
        bool closes;
        bool sent;
    };
    const Case cases[] = {
        {"&Apply", true, true, true},
        {"&Don't apply", true, true, false},
        {"Cancel", true, false, false},
        {nullptr, false, true, false}, // nothing to apply: no question
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer ? c.answer : "unmodified");
        FakeHost host;
        std::uint16_t code = 0;
        std::unique_ptr<PluginUI> window = host.open(&code);
        window->show();
        ASSERT_TRUE(waitInteractive(*window));
        if (c.modified)
            modifyDocument(*window);
        ASSERT_EQ(window->workSpace().IsModified(), c.modified);
        // An untouched mask asks before it sends an empty cut-out.
        Orvik::MainWindow::setMessageBoxHook(
            [](QMessageBox::Icon, const QString&, const QString&, int, QWidget*) { return int(QMessageBox::Yes); });
        if (c.answer)
            pressInNextModal(QString::fromUtf8(c.answer));
        EXPECT_EQ(window->close(), c.closes);
        EXPECT_EQ(window->isVisible(), !c.closes);
        EXPECT_EQ(!host.sent.empty(), c.sent);
        EXPECT_EQ(code == 0, c.sent);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}
