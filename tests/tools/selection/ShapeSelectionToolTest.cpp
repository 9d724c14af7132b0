// The shape tools' settings, parameter maps and options panel.
#include "SelectionToolFixture.h"

#include "app/SettingsGroup.h"
#include "app/SettingsMap.h"
#include "gui/widgets/OrvikParam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Orvik;
using Orvik::Test::makeShapeTool;
using Orvik::Test::SelectionToolFixture;

// Modes run from 0 to 3, and a stored number outside that range moves to the nearer end: 7 loads
// as 3 and -2 as 0, while 2 stays as it is.
TEST(ShapeSelectionTool, StoredModeIsBroughtIntoRange)
{
    struct Case {
        int stored;
        int loaded;
    };
    // The mode in use and the chosen one must both take the corrected number, or the tool would
    // start in one mode and fall back to another.
    for (const Case& c : {Case{7, 3}, Case{-2, 0}, Case{2, 2}}) {
        SettingsMap store;
        SettingsGroupRW(&store, QStringLiteral("Rect")).setValue(QStringLiteral("CreateMode"), c.stored);
        auto tool = makeShapeTool(0);
        tool->LoadSettings(SettingsGroupRO(&store, QStringLiteral("Rect")));
        EXPECT_EQ(tool->currentMode(), c.loaded) << c.stored;
        EXPECT_EQ(tool->chosenMode(), c.loaded);
    }
}

TEST(ShapeSelectionTool, StoredValuesAreClamped)
{
    // A ratio part 0 would divide by zero, a huge feather allocate a channel grown by three times it.
    SettingsMap store;
    // Everything but FixedSizeY is stored out of range. That key is left out, so the 64 read back
    // further down is the tool's own default.
    SettingsGroupRW w(&store, QStringLiteral("Ellipse"));
    w.setValue(QStringLiteral("Feather"), 100000);
    // An unknown style is not moved to the nearest valid one: 5 loads as 0, not as 2.
    w.setValue(QStringLiteral("BoundsStyle"), 5);
    w.setValue(QStringLiteral("FixedRatioX"), 0);
    w.setValue(QStringLiteral("FixedRatioY"), -4);
    w.setValue(QStringLiteral("FixedSizeX"), 20000);
    auto tool = makeShapeTool(1);
    tool->LoadSettings(SettingsGroupRO(&store, QStringLiteral("Ellipse")));
    EXPECT_EQ(tool->params().feather, 250);
    // The job keeps its own feather value, so the clamped 250 has to reach it as well as the
    // parameters.
    EXPECT_EQ(tool->job().feather(), 250);
    EXPECT_EQ(tool->params().boundsStyle, 0);
    EXPECT_EQ(tool->params().fixedRatioX, 1);
    EXPECT_EQ(tool->params().fixedRatioY, 1);
    EXPECT_EQ(tool->params().fixedSizeX, 10000);
    EXPECT_EQ(tool->params().fixedSizeY, 64);

    // The parameter map is a second way in and needs the same limits: feather -9 becomes 0, size 0
    // becomes 1 and mode 9 becomes 3.
    ToolParameterMap map;
    map.insert(QStringLiteral("Feather"), -9);
    map.insert(QStringLiteral("FixedSizeY"), 0);
    map.insert(QStringLiteral("CreateMode"), 9);
    tool->setToolParameters(map);
    EXPECT_EQ(tool->params().feather, 0);
    EXPECT_EQ(tool->params().fixedSizeY, 1);
    EXPECT_EQ(tool->currentMode(), 3);
}

// What is saved depends on whether the options panel exists: two keys before it is made, nine
// after.
TEST(ShapeSelectionTool, SettingsSavedBeforeThePanelHoldTwoKeys)
{
    auto tool = makeShapeTool(1);
    SettingsMap store;
    SettingsGroupRW group(&store, QStringLiteral("Ellipse"));
    tool->SaveSettings(group);
    QStringList keys = group.allKeys();
    // Sorted so that the comparison does not depend on the order in which the group lists its
    // keys.
    keys.sort();
    EXPECT_EQ(keys, (QStringList{QStringLiteral("CreateMode"), QStringLiteral("Feather")}));

    // The same group is written again, so the nine keys counted below include the two already
    // there.
    tool->CreateParamsUI();
    tool->SaveSettings(group);
    EXPECT_EQ(group.allKeys().size(), 9);
}

// Each kind offers only the controls that apply to it, and its parameter map has to match the
// panel.
TEST(ShapeSelectionTool, PanelAndParameterKeysPerKind)
{
    struct Case {
        int kind;
        bool antialias;
        bool bounds;
        int keys;
    };
    // Kinds 0 and 1 have the bounds controls and differ by the Antialias key, 8 against 9. Kinds 2
    // and 3 have Antialias but no bounds controls, which leaves 3 keys.
    for (const Case& c : {Case{0, false, true, 8}, Case{1, true, true, 9}, Case{2, true, false, 3},
                          Case{3, true, false, 3}}) {
        auto tool = makeShapeTool(c.kind);
        QWidget* panel = tool->CreateParamsUI();
        ASSERT_TRUE(panel);
        // A second call must hand back the panel already made, not build another.
        EXPECT_EQ(tool->CreateParamsUI(), panel);
        // The controls are looked up by object name, so renaming one in the panel breaks these
        // checks.
        EXPECT_TRUE(panel->findChild<OrvikParam*>(QStringLiteral("ui_chFeather")));
        EXPECT_EQ(panel->findChild<QCheckBox*>(QStringLiteral("ui_chAntialias")) != nullptr, c.antialias) << c.kind;
        EXPECT_EQ(panel->findChild<QCheckBox*>(QStringLiteral("chFromCenter")) != nullptr, c.bounds);
        EXPECT_EQ(panel->findChild<QComboBox*>(QStringLiteral("cbBoundsStyle")) != nullptr, c.bounds);
        EXPECT_EQ(panel->findChild<OrvikParam*>(QStringLiteral("ui_vFixedWidth")) != nullptr, c.bounds);
        for (int mode = 0; mode < 4; ++mode)
            EXPECT_TRUE(panel->findChild<QToolButton*>(QStringLiteral("bnCreate%1").arg(mode)));
        ToolParameterMap map;
        tool->getToolParameters(map);
        EXPECT_EQ(map.size(), c.keys) << c.kind;
        EXPECT_EQ(map.contains(QStringLiteral("Antialias")), c.antialias);
    }
}

// One pair of rows edits two pairs of numbers, the ratio and the fixed size, and the style decides
// which pair is shown. Switching styles must not copy one pair into the other.
TEST(ShapeSelectionTool, BoundsStyleDrivesTheSizeRows)
{
    auto tool = makeShapeTool(0);
    ToolParameterMap map;
    // Set before the panel exists, so the rows can show 16 and 9 only by reading the tool's
    // parameters.
    map.insert(QStringLiteral("FixedRatioX"), 16);
    map.insert(QStringLiteral("FixedRatioY"), 9);
    tool->setToolParameters(map);
    tool->CreateParamsUI();
    EXPECT_FALSE(tool->widthRow()->isEnabled());

    // Styles are found by item data rather than by row, so the order of the list does not matter
    // here.
    tool->styleCombo()->setCurrentIndex(tool->styleCombo()->findData(1));
    EXPECT_EQ(tool->params().boundsStyle, 1);
    EXPECT_TRUE(tool->widthRow()->isEnabled());
    EXPECT_TRUE(tool->heightRow()->isEnabled());
    EXPECT_EQ(tool->widthRow()->value(), 16);
    EXPECT_EQ(tool->heightRow()->value(), 9);
    EXPECT_EQ(tool->widthRow()->spinBox()->minimum(), 1);
    EXPECT_EQ(tool->widthRow()->spinBox()->maximum(), 10000);

    // Typing a width stores the ratio part; Fixed size shows the size.
    tool->widthRow()->spinBox()->setValue(4);
    tool->widthRow()->ParamBoxEndEditing();
    EXPECT_EQ(tool->params().fixedRatioX, 4);
    // The width row changes from the ratio part 4 to the untouched default size 64.
    tool->styleCombo()->setCurrentIndex(tool->styleCombo()->findData(2));
    EXPECT_EQ(tool->widthRow()->value(), 64);
    tool->heightRow()->spinBox()->setValue(48);
    tool->heightRow()->ParamBoxEndEditing();
    EXPECT_EQ(tool->params().fixedSizeY, 48);
    // The height just typed went to the fixed size, so the ratio part keeps its 9.
    EXPECT_EQ(tool->params().fixedRatioY, 9);

    // In style 0 the rows are disabled and show 0. That 0 is display only: the ratio part 4 must
    // survive it.
    tool->styleCombo()->setCurrentIndex(tool->styleCombo()->findData(0));
    EXPECT_FALSE(tool->widthRow()->isEnabled());
    EXPECT_EQ(tool->widthRow()->value(), 0);
    EXPECT_EQ(tool->heightRow()->value(), 0);
    EXPECT_EQ(tool->params().fixedRatioX, 4);
}

// Two clicks leave an open polygon with two vertices. A mode click at this point must change
// neither the mode nor the checked button, although a click on a checkable button normally checks
// it.
TEST(ShapeSelectionTool, ModeButtonIsRefusedWhileAPolygonIsBuilt)
{
    SelectionToolFixture s(3);
    s.click(s.view(20, 20));
    s.click(s.view(60, 20));
    ASSERT_EQ(s.tool->vertices().size(), 2u);
    s.tool->modeButton(1)->click();
    EXPECT_EQ(s.tool->currentMode(), 0);
    EXPECT_TRUE(s.tool->modeButton(0)->isChecked());
    EXPECT_FALSE(s.tool->modeButton(1)->isChecked());
}

// A pop-up control is a twin of one in the panel, and using the twin must have the same effect on
// the tool as using the original.
TEST(ShapeSelectionTool, PopupTwinsSetModeAndOptions)
{
    SelectionToolFixture s(1);
    QWidget* popup = s.tool->CreateContextUI();
    ASSERT_TRUE(popup);
    auto* modeTwin = qobject_cast<QToolButton*>(s.tool->propertyUI().twinOf(s.tool->modeButton(2)));
    auto* antialiasTwin = qobject_cast<QCheckBox*>(s.tool->propertyUI().twinOf(s.tool->antialiasBox()));
    ASSERT_TRUE(modeTwin);
    ASSERT_TRUE(antialiasTwin);
    // The mode twins sit in the pop-up's first row.
    EXPECT_EQ(modeTwin->parentWidget(), popup);
    modeTwin->click();
    EXPECT_EQ(s.tool->currentMode(), 2);
    EXPECT_EQ(s.tool->chosenMode(), 2);
    // The new state is the opposite of the current one, so the box really toggles whatever the
    // default is.
    antialiasTwin->setChecked(!s.tool->params().antialias);
    EXPECT_EQ(s.tool->params().antialias, antialiasTwin->isChecked());
    EXPECT_EQ(s.tool->job().antialias(), antialiasTwin->isChecked());
}
TEST(ShapeSelectionTool, RetranslateRelabelsEveryStyleItem)
{
    SelectionToolFixture s(0);
    QComboBox* combo = s.tool->styleCombo();
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 3);
    // Overwriting each label first makes an item that Retranslate skips show up as a question
    // mark.
    for (int i = 0; i < combo->count(); ++i)
        combo->setItemText(i, QStringLiteral("?"));
    s.tool->Retranslate();
    const QStringList want{QStringLiteral("Normal"), QStringLiteral("Fixed ratio"), QStringLiteral("Fixed size")};
    for (int i = 0; i < combo->count(); ++i)
        EXPECT_EQ(combo->itemText(i), want[combo->itemData(i).toInt()]) << i;
}
