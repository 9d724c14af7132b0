/*
 * Checks the brush tool's settings and the two sets of controls that show them, without painting a
 * stroke. Values enter through a parameter map, setters or control signals, land in one set of
 * parameters, and are read back from there and from the controls. The panel, controls(false), and
 * the pop-up, controls(true), share those parameters, so a change in one has to show in the other.
 * The tool id decides which controls are shown, which keys are saved and which values Set Defaults
 * resets, so it is set before each of these steps.
 */
#include "tools/brushes/BrushTool.h"

#include "gui/widgets/ColorButton.h"
#include "gui/widgets/OrvikDualParam.h"
#include "gui/widgets/OrvikParam.h"
#include "view/ImageWindow.h"
#include "../../view/ImageWindowFixture.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using Orvik::BrushTool;
using Orvik::ToolParameterMap;

namespace {

// What the main window keeps for the tool: the Keep/Drop block with its
// icon row.
struct BlockedPanelTool {
    BrushTool tool;
    // Guarded because the block can be deleted from elsewhere: a widget placed in the panel's
    // layout becomes a child of the panel and goes with it.
    QPointer<QWidget> block = new QWidget;
    QHBoxLayout* iconLayout = nullptr;

    BlockedPanelTool()
    {
        block->setObjectName(QStringLiteral("OptionsStep3"));
        auto* v = new QVBoxLayout(block);
        iconLayout = new QHBoxLayout;
        iconLayout->setObjectName(QStringLiteral("iconLayout"));
        v->addLayout(iconLayout);
        tool.setOptionsBlock(block);
    }
    // The panel goes first, while the tool is still alive. If that took the block along, the
    // guarded pointer is null by now and the second delete does nothing.
    ~BlockedPanelTool()
    {
        delete tool.paramsUI();
        delete block.data();
    }
};

// The pop-up's answer and Set Defaults are the base's public slots.
Orvik::ThreadTool& asBase(BrushTool& tool)
{
    return tool;
}

QStringList keysOf(BrushTool& tool, int id)
{
    // The id comes first because the set of keys written depends on the kind.
    tool.setToolId(id);
    ToolParameterMap map;
    tool.getToolParameters(map);
    return map.keys();
}

} // namespace

TEST(BrushTool, KindsShowTheirControlsAndWriteTheirKeys)
{
    // One tool and one panel serve all the cases, so each round also checks that the controls of
    // the kind before are hidden again.
    BlockedPanelTool t;
    struct Case {
        int id;
        bool strength, blur, sampling, magic;
        QStringList extraKeys;
    };
    // The flags name the controls a kind shows, extraKeys the values it saves besides the three
    // common ones. Id 5 has none of its own and is left with size and hardness.
    const Case cases[] = {
        {6, false, false, false, true,
         {"alphaPower", "decont", "mode", "recovery", "recoveryColor", "threshold", "transition", "useLab",
          "useWeight"}},
        {7, true, false, false, false, {"penOpacity"}},
        {8, true, false, true, false, {"erasedecont", "penOpacity", "sampling", "tolerance"}},
        {9, false, true, false, false, {"blurRadius"}},
        {10, true, false, false, false, {"penOpacity"}},
        {5, false, false, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        t.tool.setToolId(c.id);
        QWidget* panel = t.tool.CreateParamsUI();
        const BrushTool::Controls* k = t.tool.controls(false);
        ASSERT_NE(k, nullptr);
        // The panel is never shown here, so isVisible would be false for every control. isHidden
        // tells whether the control itself was hidden.
        EXPECT_EQ(!k->strength->isHidden(), c.strength);
        EXPECT_EQ(!k->blurRadius->isHidden(), c.blur);
        EXPECT_EQ(!k->samplingFrame->isHidden(), c.sampling);
        EXPECT_EQ(!k->magicFrame->isHidden(), c.magic);
        EXPECT_EQ(!t.block->isHidden(), c.magic);
        // Sorted because the map returns its keys in ascending order.
        QStringList want = QStringList{"brushHard", "maxSize", "penSize"} + c.extraKeys;
        want.sort();
        EXPECT_EQ(keysOf(t.tool, c.id), want);
        EXPECT_EQ(panel, t.tool.paramsUI());
    }

    // Order: Keep/Drop block, size, hardness, strength, blur, sampling,
    // Magic frame, Set Defaults; the two boxes sit in the block's icon row.
    QLayout* layout = t.tool.paramsUI()->layout();
    const BrushTool::Controls* k = t.tool.controls(false);
    // Stops here if the count is off, since itemAt returns null past the end and the lines below
    // dereference it. The last kind was 5, yet all eight entries are in the layout: switching
    // kinds hides controls and does not remove them.
    ASSERT_EQ(layout->count(), 8);
    EXPECT_EQ(layout->itemAt(0)->widget(), t.block);
    EXPECT_EQ(layout->itemAt(3)->widget(), k->strength);
    EXPECT_EQ(layout->itemAt(6)->widget(), k->magicFrame);
    EXPECT_EQ(t.iconLayout->itemAt(0)->widget(), k->useLab);
    EXPECT_EQ(t.iconLayout->itemAt(1)->widget(), k->useWeights);
    // The Drop side counts down from the top: 100 − transition.
    EXPECT_EQ(k->keepDrop->minBox()->value(), 10);
    EXPECT_EQ(k->keepDrop->maxBox()->value(), 10);
}

TEST(BrushTool, FreshValuesAndDefaultsPerKind)
{
    BrushTool tool;
    EXPECT_TRUE(tool.hardnessShown());
    tool.setToolId(6);
    ToolParameterMap map;
    tool.getToolParameters(map);
    const ToolParameterMap fresh{{"maxSize", 500}, {"penSize", 10}, {"brushHard", 50}, {"mode", 3},
                                 {"threshold", 10}, {"transition", 90}, {"alphaPower", 0}, {"decont", false},
                                 {"recovery", 50}, {"recoveryColor", 0}, {"useLab", false}, {"useWeight", false}};
    // Comparing the whole map also proves that no other kind's key, such as blurRadius or
    // penOpacity, is written for the Magic Brush.
    EXPECT_EQ(map, fresh);

    tool.setToolId(9);
    tool.getToolParameters(map);
    // The radius has to be kept as a double, as an integer would lose the half in 1.5.
    EXPECT_EQ(map.value("blurRadius").userType(), int(QMetaType::Double));
    EXPECT_DOUBLE_EQ(map.value("blurRadius").toDouble(), 1.5);

    // Everything changed, then Set Defaults per kind: each kind resets its own.
    tool.setToolParameters({{"penOpacity", 40}, {"blurRadius", 4.0}, {"sampling", true}, {"tolerance", 70},
                            {"erasedecont", true}, {"mode", 1}, {"threshold", 20}, {"transition", 50},
                            {"alphaPower", 9}, {"decont", true}, {"recovery", 80}, {"recoveryColor", 0x7f102030},
                            {"useLab", true}, {"useWeight", true}, {"penSize", 77}});
    // Created after the values are loaded, so that it counts the three Set Defaults calls and
    // nothing before them.
    QSignalSpy defaults(&tool, &BrushTool::DefaultsClicked);
    tool.setToolId(9);
    asBase(tool).setDefaults();
    EXPECT_DOUBLE_EQ(tool.params().blurRadius, 1.5);
    // Opacity belongs to other kinds and keeps its loaded 40, while the pen size, common to the
    // kinds, goes from 77 back to 10.
    EXPECT_EQ(tool.params().penOpacity, 40);
    EXPECT_EQ(tool.penSize(), 10);
    tool.setToolId(8);
    asBase(tool).setDefaults();
    EXPECT_EQ(tool.params().penOpacity, 100);
    EXPECT_FALSE(tool.params().sampling);
    EXPECT_EQ(tool.params().tolerance, 20);
    EXPECT_FALSE(tool.params().erasedecont);
    // Resetting Erase leaves the Magic Brush's mode at the loaded 1.
    EXPECT_EQ(tool.params().mode, 1);
    tool.setToolId(6);
    asBase(tool).setDefaults();
    const BrushTool::sParams& p = tool.params();
    EXPECT_EQ(p.mode, 3);
    EXPECT_EQ(p.threshold, 10);
    EXPECT_EQ(p.transition, 90);
    EXPECT_EQ(p.alphaPower, 0);
    EXPECT_FALSE(p.decont);
    // Set Defaults gives 25, unlike the 50 a fresh tool starts with above. The two numbers are
    // separate, and changing one does not call for changing the other.
    EXPECT_EQ(p.recovery, 25);
    EXPECT_EQ(p.recoveryColor, 0);
    EXPECT_FALSE(p.useLab);
    EXPECT_FALSE(p.useWeight);
    EXPECT_EQ(defaults.count(), 3);
}

TEST(BrushTool, LoadedValuesAreClampedToTheirRanges)
{
    struct Case {
        const char* what;
        ToolParameterMap map;
        BrushTool::sParams want;
    };
    // Builds the expected values from a fresh set and changes just the fields the row names, so
    // whatever a row leaves out must still have its fresh value.
    auto with = [](auto f) {
        BrushTool::sParams p;
        f(p);
        return p;
    };
    // Numbers out of range go to the nearest limit, except mode: 0 and 4 both become 3. A crossed
    // pair meets at the transition, so 60 and 40 load as 40 and 40. Threshold and transition are
    // taken only together, so either one alone is ignored, as is text that is no number; those
    // rows have an empty change.
    const Case cases[] = {
        {"opacity low", {{"penOpacity", 0}}, with([](auto& p) { p.penOpacity = 1; })},
        {"opacity high", {{"penOpacity", 250}}, with([](auto& p) { p.penOpacity = 100; })},
        {"blur low", {{"blurRadius", 0.1}}, with([](auto& p) { p.blurRadius = 0.5; })},
        {"blur high", {{"blurRadius", 20.0}}, with([](auto& p) { p.blurRadius = 15; })},
        {"tolerance low", {{"tolerance", 0}}, with([](auto& p) { p.tolerance = 1; })},
        {"tolerance high", {{"tolerance", 500}}, with([](auto& p) { p.tolerance = 100; })},
        {"mode 0", {{"mode", 0}}, with([](auto& p) { p.mode = 3; })},
        {"mode 4", {{"mode", 4}}, with([](auto& p) { p.mode = 3; })},
        {"mode 2", {{"mode", 2}}, with([](auto& p) { p.mode = 2; })},
        {"pair crossed", {{"threshold", 60}, {"transition", 40}},
         with([](auto& p) { p.threshold = 40, p.transition = 40; })},
        {"pair outside", {{"threshold", -5}, {"transition", 150}},
         with([](auto& p) { p.threshold = 0, p.transition = 100; })},
        {"threshold alone", {{"threshold", 30}}, with([](auto&) {})},
        {"transition alone", {{"transition", 30}}, with([](auto&) {})},
        {"power low", {{"alphaPower", -80}}, with([](auto& p) { p.alphaPower = -50; })},
        {"power high", {{"alphaPower", 80}}, with([](auto& p) { p.alphaPower = 50; })},
        {"recovery low", {{"recovery", -1}}, with([](auto& p) { p.recovery = 0; })},
        {"recovery high", {{"recovery", 101}}, with([](auto& p) { p.recovery = 100; })},
        {"not a number", {{"recovery", "many"}}, with([](auto&) {})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new tool for each row, so that no value loaded by an earlier one can hide a failure.
        BrushTool tool;
        tool.setToolParameters(c.map);
        const BrushTool::sParams& p = tool.params();
        EXPECT_EQ(p.penOpacity, c.want.penOpacity);
        EXPECT_DOUBLE_EQ(p.blurRadius, c.want.blurRadius);
        EXPECT_EQ(p.tolerance, c.want.tolerance);
        EXPECT_EQ(p.mode, c.want.mode);
        EXPECT_EQ(p.threshold, c.want.threshold);
        EXPECT_EQ(p.transition, c.want.transition);
        EXPECT_EQ(p.alphaPower, c.want.alphaPower);
        EXPECT_EQ(p.recovery, c.want.recovery);
    }
}

TEST(BrushTool, PopupMirrorsAndRestoresThePanel)
{
    Orvik::Test::ImageWindowFixture f(64, 48);
    BrushTool tool;
    tool.AttachWindow(f.window.get());
    tool.setToolId(7);
    std::unique_ptr<QWidget> panel(tool.CreateParamsUI());
    tool.ExecContextUI();
    QWidget* popup = tool.contextUI();
    ASSERT_NE(popup, nullptr);
    // Both pointers are fetched once and used through several openings of the pop-up, so the
    // controls must stay the same objects from one opening to the next.
    const BrushTool::Controls* pop = tool.controls(true);
    const BrushTool::Controls* pan = tool.controls(false);
    ASSERT_NE(pop, nullptr);
    EXPECT_FALSE(pop->strength->isHidden());
    EXPECT_TRUE(pop->magicFrame->isHidden());

    // Sends the signal a user's change would send, which tests the path from control to parameter
    // to panel without simulating a drag.
    emit pop->strength->valueChanged(30);
    EXPECT_EQ(tool.params().penOpacity, 30);
    EXPECT_EQ(pan->strength->value(), 30);
    // Esc goes back to the values held when the pop-up opened, here the fresh 100. The parameter,
    // the panel and the pop-up itself all have to follow.
    QTest::keyClick(popup, Qt::Key_Escape);
    EXPECT_EQ(tool.params().penOpacity, 100);
    EXPECT_EQ(pan->strength->value(), 100);
    EXPECT_EQ(pop->strength->value(), 100);

    // The Magic Brush: a mode picked in the pop-up shows in the panel and
    // switches the recovery groups; Esc puts the opening values back.
    tool.setToolId(6);
    tool.CreateParamsUI();
    tool.ExecContextUI();
    EXPECT_FALSE(pop->magicFrame->isHidden());
    // Calculate is mode 3, the fresh value; Repair is 2 and Clean is 1.
    EXPECT_TRUE(pan->calculate->isChecked());
    pop->repair->click();
    EXPECT_EQ(tool.params().mode, 2);
    EXPECT_TRUE(pan->repair->isChecked());
    // Recovery does not apply in Repair mode, so its group is disabled in both places.
    EXPECT_FALSE(pan->recoveryGroup->isEnabled());
    EXPECT_FALSE(pop->recoveryGroup->isEnabled());
    emit pop->keepDrop->valueChanged(30, 60);
    pop->useLab->setChecked(true);
    EXPECT_TRUE(pan->useLab->isChecked());
    QTest::keyClick(popup, Qt::Key_Escape);
    // One Esc takes back several changes at once: the mode, the Keep/Drop pair and the Lab box.
    EXPECT_EQ(tool.params().mode, 3);
    EXPECT_TRUE(pan->calculate->isChecked());
    EXPECT_TRUE(pan->recoveryGroup->isEnabled());
    EXPECT_EQ(tool.params().threshold, 10);
    EXPECT_FALSE(pan->useLab->isChecked());

    // Accepted changes stay.
    tool.ExecContextUI();
    pop->clean->click();
    // Closing without Esc counts as accepting, so the Clean mode picked above is kept.
    popup->hide();
    EXPECT_EQ(tool.params().mode, 1);
    // The panel's buttons count too while the pop-up exists.
    pan->calculate->click();
    EXPECT_EQ(tool.params().mode, 3);
    pan->clean->click();
    EXPECT_EQ(tool.params().mode, 1);
    // A mode outside the three checks no button.
    tool.setMode(0);
    EXPECT_FALSE(pan->clean->isChecked() || pan->calculate->isChecked() || pan->repair->isChecked());
    // Detached while the window still exists; the locals are destroyed in reverse order, tool
    // before fixture.
    tool.DetachWindow();
}

TEST(BrushTool, EscapeInThePopupPutsBackEraseAndBlurValues)
{
    Orvik::Test::ImageWindowFixture f(64, 48);
    BrushTool tool;
    tool.AttachWindow(f.window.get());
    std::unique_ptr<QWidget> panel(tool.CreateParamsUI());
    // Values unlike the fresh ones, so a return to the defaults shows.
    ToolParameterMap opened;
    opened.insert(QStringLiteral("penOpacity"), 40);
    opened.insert(QStringLiteral("sampling"), true);
    opened.insert(QStringLiteral("tolerance"), 70);
    opened.insert(QStringLiteral("erasedecont"), true);
    opened.insert(QStringLiteral("blurRadius"), 6.5);
    tool.setToolParameters(opened);

    // The same tool goes through both kinds, so the second round also covers a pop-up that is
    // opened again for another kind.
    for (const int id : {BrushTool::kErase, BrushTool::kBlur}) {
        SCOPED_TRACE(id);
        tool.setToolId(id);
        tool.CreateParamsUI();
        tool.ExecContextUI();
        QWidget* popup = tool.contextUI();
        ASSERT_NE(popup, nullptr);
        const BrushTool::Controls* pop = tool.controls(true);
        const BrushTool::Controls* pan = tool.controls(false);
        ASSERT_NE(pan, nullptr);
        // All five values are changed in both rounds, also those the current kind does not show.
        // The checks below look only at the kind's own.
        emit pop->strength->valueChanged(90);
        pop->sampling->setChecked(false);
        emit pop->tolerance->valueChanged(5);
        // This one goes through the tool's setter and not through a control; Esc has to take it
        // back all the same.
        tool.setEraseDecont(false);
        emit pop->blurRadius->valueChanged(2.0);
        QTest::keyClick(popup, Qt::Key_Escape);

        const BrushTool::sParams& p = tool.params();
        if (id == BrushTool::kErase) {
            EXPECT_EQ(p.penOpacity, 40);
            EXPECT_TRUE(p.sampling);
            EXPECT_EQ(p.tolerance, 70);
            EXPECT_TRUE(p.erasedecont);
            EXPECT_EQ(pan->strength->value(), 40);
            EXPECT_TRUE(pan->sampling->isChecked());
            EXPECT_EQ(pan->tolerance->value(), 70);
        } else {
            // 6.5 has an exact binary form, so plain equality is enough for the double.
            EXPECT_EQ(p.blurRadius, 6.5);
            EXPECT_EQ(pan->blurRadius->doubleValue(), 6.5);
        }
        // Put the other kind's values back for the next round.
        tool.setToolParameters(opened);
    }
    tool.DetachWindow();
}

TEST(BrushTool, PanelSignalsReachTheMainWindow)
{
    BrushTool tool;
    tool.setToolId(6);
    std::unique_ptr<QWidget> panel(tool.CreateParamsUI());
    const BrushTool::Controls* pan = tool.controls(false);
    QSignalSpy weights(&tool, &BrushTool::weightsToggled);
    // The spy can only record a signal's argument if its type is known to the meta-object system,
    // so the pointer type is registered before the spy on pickerClicked is made.
    qRegisterMetaType<QAbstractButton*>();
    QSignalSpy picks(&tool, &BrushTool::pickerClicked);

    pan->useWeights->setChecked(true);
    tool.setMagicWeight(false);
    // One signal came from the check box and one from the setter: a change made in code is
    // announced like a click. The second carries false.
    ASSERT_EQ(weights.count(), 2);
    EXPECT_FALSE(weights.at(1).at(0).toBool());

    // The colour button works while Foreground Recovery is on.
    pan->recoveryColor->click();
    // Foreground Recovery is off in a fresh tool, so this click must have no effect.
    EXPECT_EQ(picks.count(), 0);
    tool.setDecont(true);
    pan->recoveryColor->click();
    ASSERT_EQ(picks.count(), 1);
    EXPECT_EQ(picks.at(0).at(0).value<QAbstractButton*>(), pan->recoveryColor);

    // A picked colour arrives through the button; a right click clears it.
    pan->recoveryColor->setColor(QColor(10, 20, 30));
    // The colour is stored as its 32-bit ARGB value in an int: (10, 20, 30) with full alpha is
    // 0xff0a141e, which is negative as an int. 0 means that no colour is set.
    EXPECT_EQ(tool.params().recoveryColor, int(QColor(10, 20, 30).rgba()));
    // The simulated mouse click needs a widget that is on screen and laid out, unlike the click()
    // calls above.
    panel->show();
    QTest::mouseClick(pan->recoveryColor, Qt::RightButton);
    EXPECT_EQ(tool.params().recoveryColor, 0);
}
