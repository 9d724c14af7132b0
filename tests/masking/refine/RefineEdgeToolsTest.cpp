// The panel's tool slots over an image window: tool buttons, the pens'
// size keys, the brush pop-up (Escape restores, Enter keeps) and undo and
// redo buttons following the marks' history.
#include "masking/refine/RefineEdgeUI.h"

#include "gui/widgets/OrvikParam.h"
#include "gui/widgets/PopupSlider.h"
#include "gui/widgets/PowerParam.h"
#include "view/ImageWindow.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace Orvik;

namespace {

// The tests press the panel's buttons or call its slots, then check that the widgets and the pen
// settings in ToolUtils agree. Each pen keeps its own size and hardness, and the size and hardness
// slots act on the current pen, so a test picks a tool before it changes them. Most tests need a
// bound image window, which this panel carries as a member; the last uses a plain panel to show
// that the tool slots then have no effect.
class BoundPanel : public RefineEdgeUI {
public:
    // Members are constructed before the constructor's body runs, so the window already exists
    // when it is bound.
    BoundPanel() { bindWindow(&window); }
    // The pop-up stays alive after it is hidden, so it is deleted here, while the window member
    // still exists.
    ~BoundPanel() override
    {
        if (contextPopup())
            delete contextPopup();
    }
    DataView::ImageWindow window;
};

// Wraps every source text in angle brackets, so a text that was translated again can be told from
// an old one without a translation file.
class ToolsBracketTranslator : public QTranslator {
public:
    QString translate(const char*, const char* source, const char*, int) const override
    {
        return QStringLiteral("<%1>").arg(QString::fromUtf8(source));
    }
    // A translator with no loaded file counts as empty by default, and Qt does not announce a
    // language change for an empty one.
    bool isEmpty() const override { return false; }
};

QToolButton* toolButton(RefineEdgeUI& panel, int id)
{
    return panel.toolEntries().at(id).button;
}

} // namespace

TEST(RefineEdgeTools, ButtonsChooseTheToolAndItsControls)
{
    BoundPanel panel;
    // The two pens get different sizes, so the slider shows which pen's settings it took.
    panel.brushTools().penSettings(ToolUtils::MinusTool).size = 240;
    panel.brushTools().penSettings(ToolUtils::PlusTool).size = 120;
    panel.brushTools().penSettings(ToolUtils::PlusTool).hard = 35;

    toolButton(panel, ToolUtils::MinusTool)->click();
    EXPECT_TRUE(toolButton(panel, ToolUtils::MinusTool)->isChecked());
    EXPECT_EQ(panel.brushTools().currentPenCode(), ToolUtils::RedPen);
    EXPECT_EQ(panel.sizeSlider()->value(), 240);
    EXPECT_FALSE(panel.sizeSlider()->isHidden());
    EXPECT_EQ(panel.currentToolButton()->toolTip(), QStringLiteral("Minus Refine Tool"));

    // Clicking the button that is already down keeps it down.
    panel.toolBtnClicked(false, ToolUtils::MinusTool);
    EXPECT_TRUE(toolButton(panel, ToolUtils::MinusTool)->isChecked());

    toolButton(panel, ToolUtils::HandTool)->click();
    EXPECT_TRUE(toolButton(panel, ToolUtils::HandTool)->isChecked());
    EXPECT_FALSE(toolButton(panel, ToolUtils::MinusTool)->isChecked());
    EXPECT_TRUE(panel.sizeSlider()->isHidden());
    EXPECT_TRUE(panel.hardLabel()->isHidden());
    // The size keys do nothing without a pen.
    panel.changeToolSize(50);
    // Minus was the last pen in use; had the key still reached it, its size would be 290.
    EXPECT_EQ(panel.brushTools().penSettings(ToolUtils::MinusTool).size, 240);

    toolButton(panel, ToolUtils::PlusTool)->click();
    EXPECT_FALSE(panel.sizeSlider()->isHidden());
    EXPECT_EQ(panel.sizeSlider()->value(), 120);
    EXPECT_EQ(panel.hardSlider()->value(), 35);
    EXPECT_EQ(panel.brushTools().penTool().PenSize(), 120);

    // The argument is a change, not a new size: 120 and 30 give 150. The large negative step that
    // follows stops at the lower limit of 10.
    panel.changeToolSize(30);
    EXPECT_EQ(panel.brushTools().penSettings(ToolUtils::PlusTool).size, 150);
    EXPECT_EQ(panel.sizeSlider()->value(), 150);
    panel.changeToolSize(-1000);
    EXPECT_EQ(panel.brushTools().penSettings(ToolUtils::PlusTool).size, 10);
}

TEST(RefineEdgeTools, SizeAndHardnessAreClampedToThePen)
{
    BoundPanel panel;
    panel.toolBtnClicked(true, ToolUtils::EraseTool);
    // The columns are the size passed in, the size kept in the settings and the size the pen tool
    // gets. The two are limited separately: settings keep 10 to 3000, while the tool takes 5 as it
    // is and stops at 5000. So 6000 is kept as 3000 but reaches the tool as 5000.
    const struct {
        int size, kept, tool;
    } sizes[] = {{5, 10, 5}, {4000, 3000, 4000}, {6000, 3000, 5000}, {333, 333, 333}};
    for (const auto& c : sizes) {
        panel.toolSizeChanged(c.size);
        EXPECT_EQ(panel.brushTools().penSettings(ToolUtils::EraseTool).size, c.kept) << c.size;
        EXPECT_EQ(panel.brushTools().penTool().PenSize(), c.tool) << c.size;
    }
    panel.toolHardChanged(-3);
    EXPECT_EQ(panel.brushTools().penSettings(ToolUtils::EraseTool).hard, 0);
    panel.toolHardChanged(64);
    EXPECT_EQ(panel.brushTools().penSettings(ToolUtils::EraseTool).hard, 64);
}

TEST(RefineEdgeTools, PopupEscapeRestoresEnterKeeps)
{
    BoundPanel panel;
    panel.toolBtnClicked(true, ToolUtils::PlusTool);
    panel.toolSizeChanged(200);
    panel.toolHardChanged(70);
    // Both cases start from 200 and 70 and move the rows to 480 and 20; only the closing key
    // differs, so it alone decides which pair remains.
    const struct {
        int key;
        int size, hard;
    } cases[] = {{Qt::Key_Escape, 200, 70}, {Qt::Key_Return, 480, 20}};
    for (const auto& c : cases) {
        // Set again in each round, because the pop-up must open on known values and Escape returns
        // to those it opened with.
        panel.toolSizeChanged(200);
        panel.toolHardChanged(70);
        panel.ExecContextUI();
        ASSERT_NE(panel.contextPopup(), nullptr);
        EXPECT_TRUE(panel.contextPopup()->property("ContextUI").toBool());
        EXPECT_EQ(panel.contextSizeRow()->value(), 200);
        // Moving the pop-up's rows moves the panel's controls at once.
        emit panel.contextSizeRow()->valueChanged(480);
        emit panel.contextHardRow()->valueChanged(20);
        EXPECT_EQ(panel.sizeSlider()->value(), 480);
        EXPECT_EQ(panel.brushTools().penSettings(ToolUtils::PlusTool).hard, 20);
        // The key goes to the pop-up itself. Changes have already reached the pen by now, so
        // Escape has to put the old values back, while Enter only has to leave them.
        QTest::keyClick(panel.contextPopup(), Qt::Key(c.key));
        EXPECT_TRUE(panel.contextPopup()->isHidden());
        EXPECT_EQ(panel.sizeSlider()->value(), c.size) << c.key;
        EXPECT_EQ(panel.brushTools().penSettings(ToolUtils::PlusTool).size, c.size) << c.key;
        EXPECT_EQ(panel.hardSlider()->value(), c.hard) << c.key;
        EXPECT_EQ(panel.brushTools().penSettings(ToolUtils::PlusTool).hard, c.hard) << c.key;
    }

    // An existing pop-up follows a language change.
    ToolsBracketTranslator language;
    // The translator is installed just for the Retranslate call. The pop-up, hidden but not
    // deleted, must pick up its new texts during that call.
    QCoreApplication::installTranslator(&language);
    panel.Retranslate();
    QCoreApplication::removeTranslator(&language);
    EXPECT_EQ(panel.contextSizeRow()->text(), QStringLiteral("<Tool Size>"));
    EXPECT_EQ(panel.contextShowBox()->text(), QStringLiteral("<Stroke Visibility>"));
    EXPECT_EQ(panel.contextHardRow()->statusTip(), QStringLiteral("<Tool Hardness_HINT>"));
}

TEST(RefineEdgeTools, UndoRedoButtonsFollowTheMarks)
{
    BoundPanel panel;
    ToolUtils& tu = panel.brushTools();
    tu.resetMarks(ISize{64, 64});
    EXPECT_FALSE(panel.undoButton()->isEnabled());
    EXPECT_FALSE(panel.redoButton()->isEnabled());
    // A push counts as a step even though no mark was drawn, which is enough to enable undo.
    tu.pushHistory();
    EXPECT_TRUE(panel.undoButton()->isEnabled());
    EXPECT_TRUE(panel.canUndo());
    panel.undoButton()->click();
    EXPECT_FALSE(panel.undoButton()->isEnabled());
    EXPECT_TRUE(panel.redoButton()->isEnabled());
    panel.doRedo();
    EXPECT_FALSE(panel.canRedo());
    tu.resetMarks(ISize{0, 0});
}

TEST(RefineEdgeTools, WithoutAWindowToolsDoNothing)
{
    // With no window bound, choosing the hand is ignored and Plus, the tool checked at the start,
    // stays down.
    RefineEdgeUI panel;
    panel.toolBtnClicked(true, ToolUtils::HandTool);
    EXPECT_TRUE(panel.toolEntries().at(ToolUtils::PlusTool).button->isChecked());
    panel.ExecContextUI();
    // The pop-up is not even created, so callers must expect a null pointer here.
    EXPECT_EQ(panel.contextPopup(), nullptr);
}
