// The hue/saturation panel end to end: ranges, colorize, the saturation
// gradients and the result bar.
#include "PanelSceneSupport.h"
#include "PresetsTestSupport.h"

#include "gui/widgets/HueSaturationSlider.h"
#include "gui/widgets/Param.h"
#include "panels/adjustments/Adj_HueSaturationUI.h"

#include <QCheckBox>
#include <QLabel>

#include <gtest/gtest.h>

#include <cmath>

namespace hue_saturation_panel_test {

using namespace PanelScene;
using PanelsTest::PresetFolders;
using HS = Adj_HueSaturationUI;

// The expected picture comes from a second adjustment with the field set directly to -1 and
// rendered by the same support code, so the check compares two routes to one value: the typed -100
// and the stored -1.
TEST(HueSaturationPanel, MasterSaturationDownTurnsRedGreyAndOkKeepsOneStep)
{
    PresetFolders folders;
    auto* expected = new Adjustment_HueSaturation;
    expected->params.ranges[0].saturation = -1.f;
    const std::vector<int> grey = renderedUnder(expected);
    AdjScene s(new Adjustment_HueSaturation);
    const std::vector<int> fixture = s.samples();
    // Counted before the panel opens, so the +1 after OK covers opening, editing and accepting
    // together.
    const int statesBefore = s.states();
    AdjShown<HS> shown(s);
    ASSERT_TRUE(shown.panel);
    EXPECT_EQ(shown.panel->currentRange(), 0);
    EXPECT_FALSE(shown.panel->form().rangeSelector->isRangeActive());
    typeInto(shown.panel->form().paramSaturation, "-100");
    // The typed text need not reach the params at once, so the test waits for the final value. The
    // exact comparison holds because -100 / 100 is exactly -1 in a float.
    ASSERT_TRUE(until([&] { return shown.panel->params().ranges[0].saturation == -1.f; }));
    EXPECT_EQ(shown.presetText(), "Custom");
    const TestSupport::Pixel red = s.pixel(3, 4);
    EXPECT_EQ(red.r, red.g);
    EXPECT_EQ(red.g, red.b);
    EXPECT_EQ(s.samples(), grey);
    float recorded = 0;
    // Has to be set before the click on OK, since the command is recorded during accept. Index 0
    // is the master range, and the 0.0 default makes a missing entry fail the later check for -1.
    shown.readRecorded = [&](SettingsGroupRO& p) {
        SettingsArrayRO a(SettingsGroupRO(p, "HueSaturation"), "Params");
        a.setIndex(0);
        recorded = a.value("Saturation", 0.0).toFloat();
    };
    shown.host->okButton()->click();
    EXPECT_EQ(s.states(), statesBefore + 1);
    EXPECT_EQ(s.ws.UndoTree().CurrentState().name, "Adjustment Property");
    EXPECT_EQ(shown.commands, (QStringList{"SetAdjustLayerParams"}));
    EXPECT_FLOAT_EQ(recorded, -1.f);
    // One undo has to bring back the untouched picture, which shows that the single new state
    // holds the whole edit.
    s.ws.Undo();
    EXPECT_EQ(s.samples(), fixture);
}

// The lowest edited index wins, and 0 is the answer both for an edit of the master range and for
// no edit.
TEST(HueSaturationPanel, FirstEditedRangeLooksAtHueSaturationAndLightnessOnly)
{
    HS::Params none;
    none.ranges[4].edge1 = 0.3f; // edges alone edit nothing
    EXPECT_EQ(HS::firstEditedRange(none), 0);
    HS::Params last;
    // A small negative value is enough: the search looks for a difference from the default, not
    // for a positive amount.
    last.ranges[6].hue = -0.01f;
    EXPECT_EQ(HS::firstEditedRange(last), 6);
    HS::Params two;
    // Range 5 is set before range 2, so a result of 2 comes from the index and not from the order
    // of the edits.
    two.ranges[5].lightness = 0.5f;
    two.ranges[2].saturation = -0.2f;
    EXPECT_EQ(HS::firstEditedRange(two), 2);
}

TEST(HueSaturationPanel, OpensOnTheFirstEditedRangeAndTheModeBoxOnlySwitchesRows)
{
    PresetFolders folders;
    auto* start = new Adjustment_HueSaturation;
    start->params.ranges[3].lightness = 0.25f;
    AdjScene s(start);
    AdjShown<HS> shown(s);
    ASSERT_TRUE(shown.panel);
    EXPECT_EQ(shown.panel->currentRange(), 3);
    EXPECT_EQ(shown.panel->form().cbMode->currentData().toInt(), 3);
    // The rows show hundredths of the stored fraction, so 0.25 reads as 25.
    EXPECT_EQ(shown.panel->form().paramLightness->value(), 25);
    EXPECT_TRUE(shown.panel->form().rangeSelector->isRangeActive());
    const auto v = shown.panel->form().rangeSelector->values();
    EXPECT_NEAR(v[0], 75.f / 360, 1e-5); // Greens: 75, 105, 135, 165 degrees
    EXPECT_NEAR(v[3], 165.f / 360, 1e-5);
    // Kept to compare after the mode change: choosing another range must not turn the preset into
    // "Custom" as an edit does.
    const QString preset = shown.presetText();

    shown.panel->form().cbMode->setCurrentIndex(0);
    EXPECT_EQ(shown.panel->currentRange(), 0);
    // The 25 belonged to range 3. The master range was left at its default, so its row reads 0.
    EXPECT_EQ(shown.panel->form().paramLightness->value(), 0);
    EXPECT_FALSE(shown.panel->form().rangeSelector->isRangeActive());
    EXPECT_EQ(shown.presetText(), preset);
    // The edited adjustment stays null until a first change goes to the document, so null here
    // means that switching the range wrote nothing.
    EXPECT_EQ(shown.panel->editedAdjustment(), nullptr);
    // With "Master" the slider's announcements change nothing.
    emit shown.panel->form().rangeSelector->valueChanged();
    EXPECT_EQ(shown.panel->editedAdjustment(), nullptr);
    shown.host->cancelButton()->click();
}

// The second click brings the params back to their starting values. OK then compares equal to the
// start, so it adds no undo state and records no command, although the picture did change in
// between.
TEST(HueSaturationPanel, ColorizeOnThenOffRollsBackOnOk)
{
    PresetFolders folders;
    AdjScene s(new Adjustment_HueSaturation);
    const std::vector<int> fixture = s.samples();
    const int statesBefore = s.states();
    AdjShown<HS> shown(s);
    ASSERT_TRUE(shown.panel);
    QCheckBox* box = shown.panel->form().paramChbColorize;
    box->click();
    EXPECT_TRUE(shown.panel->params().colorize);
    EXPECT_FALSE(shown.panel->form().cbMode->isEnabled());
    // The colorize rows are separate widgets that take the place of the normal ones, so both the
    // hidden and the shown half are checked.
    EXPECT_TRUE(shown.panel->form().paramHue->isHidden());
    EXPECT_FALSE(shown.panel->form().paramHueColorize->isHidden());
    EXPECT_NE(s.samples(), fixture);
    box->click();
    EXPECT_FALSE(shown.panel->params().colorize);
    EXPECT_TRUE(shown.panel->form().cbMode->isEnabled());
    EXPECT_EQ(s.samples(), fixture);
    shown.host->okButton()->click();
    EXPECT_EQ(s.states(), statesBefore);
    EXPECT_TRUE(shown.commands.isEmpty());
}

TEST(HueSaturationPanel, ColorizeRowsReachTheirEndsAndEditTheirOwnField)
{
    PresetFolders folders;
    AdjScene s(new Adjustment_HueSaturation);
    AdjShown<HS> shown(s);
    ASSERT_TRUE(shown.panel);
    shown.panel->form().paramChbColorize->click();
    ASSERT_TRUE(shown.panel->params().colorize);
    typeInto(shown.panel->form().paramSaturationColorize, "100");
    ASSERT_TRUE(until([&] { return shown.panel->params().saturationColorize == 1.f; }));
    typeInto(shown.panel->form().paramLightnessColorize, "-40");
    // Waited for whole: the row may announce "-4" on the way.
    EXPECT_TRUE(until([&] { return std::fabs(shown.panel->params().lightnessColorize + 0.4f) < 1e-6f; }))
        << shown.panel->params().lightnessColorize;
    // Typing the lightness must leave the saturation typed before it alone. A row wired to its
    // neighbour's field would show here.
    EXPECT_FLOAT_EQ(shown.panel->params().saturationColorize, 1.f);
    shown.host->cancelButton()->click();
}

TEST(HueSaturationPanel, MasterRowsShowTheRecordAndEditTheirOwnField)
{
    PresetFolders folders;
    auto* start = new Adjustment_HueSaturation;
    // The master hue is stored in radians and shown in degrees, so pi / 4 has to read as 45.
    start->params.ranges[0].hue = float(M_PI / 4); // 45 degrees
    start->params.ranges[0].saturation = 0.3f;
    AdjScene s(start);
    AdjShown<HS> shown(s);
    ASSERT_TRUE(shown.panel);
    EXPECT_EQ(shown.panel->form().paramHue->value(), 45);
    EXPECT_EQ(shown.panel->form().paramSaturation->value(), 30);
    typeInto(shown.panel->form().paramLightness, "-40");
    EXPECT_TRUE(until([&] { return std::fabs(shown.panel->params().ranges[0].lightness + 0.4f) < 1e-6f; }));
    EXPECT_FLOAT_EQ(shown.panel->params().ranges[0].saturation, 0.3f);

    shown.panel->form().paramChbColorize->click();
    ASSERT_TRUE(shown.panel->params().colorize);
    typeInto(shown.panel->form().paramHueColorize, "360");
    // Unlike the master hue, the colorize hue is stored as degrees / 100: 360 gives 3.6. That has
    // no exact float, hence the tolerance.
    EXPECT_TRUE(until([&] { return std::fabs(shown.panel->params().hueColorize - 3.6f) < 1e-6f; }))
        << shown.panel->params().hueColorize;
    shown.host->cancelButton()->click();
}

// The gradient ends in the hue half a turn from red, moved by the hue row: 180 + 0 degrees is
// cyan, while 180 + 180 and 180 - 180 both land on red.
TEST(HueSaturationPanel, SaturationGradientFollowsTheHueRow)
{
    PresetFolders folders;
    AdjScene s(new Adjustment_HueSaturation);
    AdjShown<HS> shown(s);
    ASSERT_TRUE(shown.panel);
    struct Case {
        const char* typed;
        QColor end;
    };
    for (const Case& c :
         {Case{"-180", QColor(255, 0, 0)}, Case{"180", QColor(255, 0, 0)}, Case{"0", QColor(0, 255, 255)}}) {
        typeInto(shown.panel->form().paramHue, c.typed);
        // The row's value is checked as well as the colour, because -180 and 180 share the same
        // end colour and the second case would otherwise pass on the gradient left by the first.
        ASSERT_TRUE(until([&] {
            return shown.panel->form().paramHue->value() == QString(c.typed).toInt() &&
                   shown.panel->saturationGradient().back() == c.end;
        })) << c.typed;
    }
    shown.panel->form().paramChbColorize->click();
    typeInto(shown.panel->form().paramHueColorize, "200");
    ASSERT_TRUE(until([&] { return shown.panel->params().hueColorize == 2.0f; }));
    // Here the end is the typed hue itself, with no half turn added. 200 degrees lies between cyan
    // (180) and blue (240), so green is 255 * 40 / 60 = 170.
    EXPECT_EQ(shown.panel->saturationColorizeGradient().back(), HS::pureHueColor(200));
    EXPECT_EQ(HS::pureHueColor(200), QColor(0, 170, 255));
    shown.host->cancelButton()->click();
}

TEST(HueSaturationPanel, TheResultBarShiftsAQuarterForAQuarterTurn)
{
    PresetFolders folders;
    auto* start = new Adjustment_HueSaturation;
    start->params.ranges[0].hue = 0.5f;
    AdjScene s(start);
    AdjShown<HS> shown(s);
    ASSERT_TRUE(shown.panel);
    // The plain spectrum until the first change reaches the document.
    const QImage before = shown.panel->form().lblResultColors->pixmap(Qt::ReturnByValue).toImage();
    ASSERT_FALSE(before.isNull());
    EXPECT_EQ(before, shown.panel->form().lblOriginColors->pixmap(Qt::ReturnByValue).toImage());
    typeInto(shown.panel->form().paramHue, "90");
    ASSERT_TRUE(until([&] { return shown.panel->editedAdjustment() != nullptr; }));
    const QImage& bar = shown.panel->resultBar();
    // With 1025 columns, column i stands for the hue i / 1024, and both ends of the circle, 0 and
    // 1, have a column of their own.
    ASSERT_EQ(bar.size(), QSize(1025, 8));
    for (int i : {0, 100, 500, 768, 1000}) {
        // The typed 90 degrees replaces the starting 0.5 radians and adds 0.25. Column 768 gives
        // exactly 1.0 and is not wrapped; column 1000 gives about 1.227 and wraps to 0.227.
        double hue = double(i) / 1024 + 0.25;
        if (hue > 1)
            hue -= 1;
        const QColor want = QColor::fromHslF(hue, 1.0, 0.5);
        const QColor got(bar.pixel(i, 4));
        // One step of tolerance per channel allows for different rounding in the bar and in
        // QColor.
        EXPECT_NEAR(got.red(), want.red(), 1) << i;
        EXPECT_NEAR(got.green(), want.green(), 1) << i;
        EXPECT_NEAR(got.blue(), want.blue(), 1) << i;
    }
    shown.host->cancelButton()->click();
}

TEST(HueSaturationPanel, DraggingTheRangeEditsTheSelectedColour)
{
    PresetFolders folders;
    AdjScene s(new Adjustment_HueSaturation);
    AdjShown<HS> shown(s);
    ASSERT_TRUE(shown.panel);
    shown.panel->form().cbMode->setCurrentIndex(1); // Reds
    ASSERT_EQ(shown.panel->currentRange(), 1);
    GUI::HueSaturationSlider* slider = shown.panel->form().rangeSelector;
    ASSERT_TRUE(slider->isRangeActive());
    slider->setValues(0.1f, 0.2f, 0.3f, 0.4f);
    // Emitted by hand, in place of the announcement a mouse drag would make after its quiet ticks.
    emit slider->valueChanged();
    const auto& r = shown.panel->params().ranges[1];
    // The slider's fractions 0 to 1 map to angles from -pi to pi: 0.1 becomes -0.8 pi, about
    // -2.513, and 0.4 becomes -0.2 pi, about -0.628.
    EXPECT_NEAR(r.edge0, 0.1 * 2 * M_PI - M_PI, 1e-5);
    EXPECT_NEAR(r.edge3, 0.4 * 2 * M_PI - M_PI, 1e-5);
    EXPECT_EQ(shown.presetText(), "Custom");
    shown.host->cancelButton()->click();
}

} // namespace hue_saturation_panel_test
