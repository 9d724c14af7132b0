// The Quick Selection tool's settings: the parameter map with its clamps,
// and the panel and pop-up that mirror lambda and mode.
#include "QuickSelectFixture.h"

#include "gui/widgets/OrvikParam.h"

#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using Orvik::SmartTool;
using Orvik::Test::QuickSelectDoc;

TEST(SmartTool, ParameterMapIsClampedAndMissingKeysKeepTheirValues)
{
    // lambda and mode are what must be read back after the map is applied; a key the map lacks
    // must leave its setting alone.
    struct Case {
        Orvik::ToolParameterMap map;
        int lambda;
        int mode;
    };
    // Lambda is held to 0..100, so -5 gives 0 and 300 gives 100. A mode out of range is not pulled
    // to the nearest one: 7 and -1 both give Replace.
    const Case cases[] = {
        {{{QStringLiteral("lambda"), 40}}, 40, SmartTool::kAdd},
        {{{QStringLiteral("lambda"), -5}}, 0, SmartTool::kAdd},
        {{{QStringLiteral("lambda"), 300}}, 100, SmartTool::kAdd},
        {{{QStringLiteral("mode"), 2}}, 25, SmartTool::kSubtract},
        {{{QStringLiteral("mode"), 7}}, 25, SmartTool::kReplace},
        {{{QStringLiteral("mode"), -1}, {QStringLiteral("lambda"), 60}}, 60, SmartTool::kReplace},
    };
    for (const Case& c : cases) {
        SmartTool tool;
        tool.setToolId(5);
        // Add differs from the Replace fallback, so a lambda-only map that wrongly reset the mode
        // would show up here.
        tool.setMode(SmartTool::kAdd);
        tool.setToolParameters(c.map);
        EXPECT_EQ(tool.lambda(), c.lambda);
        EXPECT_EQ(tool.mode(), c.mode);
        // Reading the map back must give the clamped values, not the ones passed in.
        Orvik::ToolParameterMap out;
        tool.getToolParameters(out);
        EXPECT_EQ(out.value(QStringLiteral("lambda")).toInt(), c.lambda);
        EXPECT_EQ(out.value(QStringLiteral("mode")).toInt(), c.mode);
    }
}

TEST(SmartTool, PanelAndPopupFollowTheValuesAndCancelRestores)
{
    QuickSelectDoc d;
    // Declared after d, so the panel is destroyed before the tool it mirrors.
    std::unique_ptr<QWidget> panel(d.tool.CreateParamsUI());
    d.tool.ExecContextUI();
    QWidget* popup = d.tool.contextUI();
    ASSERT_NE(popup, nullptr);
    // The flag picks the set of controls: false for the panel, true for the pop-up.
    const SmartTool::Controls* pan = d.tool.controls(false);
    const SmartTool::Controls* pop = d.tool.controls(true);
    ASSERT_TRUE(pan && pop);
    EXPECT_TRUE(pan->replace->isChecked());
    EXPECT_EQ(pan->tolerance->value(), 25);

    // Emitting the signal directly runs the connected handlers as a user's change would.
    emit pop->tolerance->valueChanged(60);
    pop->subtract->click();
    EXPECT_EQ(d.tool.lambda(), 60);
    EXPECT_EQ(pan->tolerance->value(), 60);
    EXPECT_TRUE(pan->subtract->isChecked());
    // Escape must undo both pop-up edits, 60 to 25 and Subtract to Replace, and the panel must
    // follow.
    QTest::keyClick(popup, Qt::Key_Escape);
    EXPECT_EQ(d.tool.lambda(), 25);
    EXPECT_EQ(d.tool.mode(), SmartTool::kReplace);
    EXPECT_TRUE(pan->replace->isChecked());
    EXPECT_FALSE(pan->subtract->isChecked());
    EXPECT_EQ(pan->tolerance->value(), 25);

    // Set Defaults: Replace, 25, and the base's size.
    pan->add->click();
    EXPECT_EQ(d.tool.mode(), SmartTool::kAdd);
    // With Add already set, this moves lambda off its default too, so the reset has both to
    // restore.
    d.tool.setLambda(70);
    d.tool.setDefaults();
    EXPECT_EQ(d.tool.mode(), SmartTool::kReplace);
    EXPECT_EQ(d.tool.lambda(), 25);
    EXPECT_EQ(d.tool.penSize(), Orvik::ThreadTool::kDefaultPenSize);
    EXPECT_TRUE(pan->replace->isChecked());
}
