// The brightness/contrast, vibrance/saturation, threshold, posterize and
// black-and-white panels end to end: driven through their widgets under a
// panel host, kept or discarded, and their presets.
#include "PanelSceneSupport.h"
#include "PresetsTestSupport.h"

#include "gui/widgets/GrayMixer.h"
#include "gui/widgets/HueSaturationWidget.h"
#include "gui/widgets/OrvikSpinBox.h"
#include "gui/widgets/Param.h"
#include "gui/widgets/ParamDbl.h"
#include "panels/adjustments/Adj_BlackAndWhiteUI.h"
#include "panels/adjustments/Adj_BrightnessContrastUI.h"
#include "panels/adjustments/Adj_PosterizeUI.h"
#include "panels/adjustments/Adj_ThresholdUI.h"
#include "panels/adjustments/Adj_VibranceSaturationUI.h"

#include <QLabel>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace simple_panels_test {

using namespace PanelScene;
using PanelsTest::PresetFolders;

// Compares the live picture with a reference rendered from an adjustment that had the value from
// the start, so the widget path and the direct path must agree on every sample.
TEST(SimplePanels, BrightnessTypedShowsLiveAndOkRecordsBothValues)
{
    PresetFolders folders;
    auto* expected = new Adjustment_BrightnessContrast;
    expected->brightness = 12.5;
    const std::vector<int> brighter = renderedUnder(expected);
    AdjScene s(new Adjustment_BrightnessContrast);
    const std::vector<int> fixture = s.samples();
    const int statesBefore = s.states();
    AdjShown<Adj_BrightnessContrastUI> shown(s);
    ASSERT_TRUE(shown.panel);
    // The value -1 marks "not recorded". Zero would not do, as it is a proper value for the
    // contrast and the one expected below.
    double brightness = -1, contrast = -1;
    shown.readRecorded = [&](SettingsGroupRO& p) {
        brightness = p.value("BrightnessContrast/Brightness", -1.0).toDouble();
        contrast = p.value("BrightnessContrast/Contrast", -1.0).toDouble();
    };
    EXPECT_EQ(shown.presetText(), "Default");
    // Typing the value already shown changes nothing.
    typeInto(shown.panel->form().vBrightness, "0");
    // A typed value reaches the parameters with a delay, so checking at once would prove nothing.
    // The wait gives a mistaken update time to arrive.
    QTest::qWait(400);
    EXPECT_EQ(shown.presetText(), "Default");
    EXPECT_EQ(shown.panel->editedAdjustment(), nullptr);

    typeInto(shown.panel->form().vBrightness, "12.5");
    // Polls because the row passes the value on later. The preset text and the picture are checked
    // only after the parameter has arrived.
    ASSERT_TRUE(until([&] { return shown.panel->params().brightness == 12.5; }));
    EXPECT_EQ(shown.presetText(), "Custom");
    EXPECT_EQ(s.samples(), brighter);
    EXPECT_NE(s.samples(), fixture);

    expectKeptOnceAndUndone(s, shown, statesBefore, fixture);
    EXPECT_DOUBLE_EQ(brightness, 12.5);
    // The contrast was never touched, yet it must be in the command with its value 0, so that
    // playing it back sets both.
    EXPECT_DOUBLE_EQ(contrast, 0.0);
}

// Checks range and decimals on both panels, then drives saturation to its lower end. The first
// panel and its scene live in a block of their own and are gone before the second scene is built.
TEST(SimplePanels, TheDecimalRowsHoldOneDecimalWithinTheirRanges)
{
    PresetFolders folders;
    struct Row {
        const char* name;
        double limit;
    };
    {
        AdjScene a(new Adjustment_BrightnessContrast);
        AdjShown<Adj_BrightnessContrastUI> bc(a);
        ASSERT_TRUE(bc.panel);
        for (const Row& r : {Row{"vBrightness", 200}, Row{"vContrast", 200}}) {
            auto* row = bc.panel->findChild<GUI::ParamDbl*>(r.name);
            ASSERT_TRUE(row) << r.name;
            EXPECT_DOUBLE_EQ(row->minimum(), -r.limit) << r.name;
            EXPECT_DOUBLE_EQ(row->maximum(), r.limit) << r.name;
            EXPECT_EQ(row->spinBox()->decimals(), 1) << r.name;
        }
        bc.host->cancelButton()->click();
    }
    auto* expected = new Adjustment_VibranceSaturation;
    // With saturation at -100 the three colour channels come out equal, which is checked on a
    // single pixel below as well as through this reference.
    expected->saturation = -100;
    const std::vector<int> grey = renderedUnder(expected);
    AdjScene b(new Adjustment_VibranceSaturation);
    const std::vector<int> fixture = b.samples();
    const int statesBefore = b.states();
    AdjShown<Adj_VibranceSaturationUI> vs(b);
    ASSERT_TRUE(vs.panel);
    for (const Row& r : {Row{"vVibrance", 100}, Row{"vSaturation", 100}}) {
        auto* row = vs.panel->findChild<GUI::ParamDbl*>(r.name);
        ASSERT_TRUE(row) << r.name;
        EXPECT_DOUBLE_EQ(row->minimum(), -r.limit) << r.name;
        EXPECT_DOUBLE_EQ(row->maximum(), r.limit) << r.name;
        EXPECT_EQ(row->spinBox()->decimals(), 1) << r.name;
    }
    // The box refuses what lies beyond the range.
    typeInto(vs.panel->form().vSaturation, "-150");
    // What the box makes of the refused text is left open: the test waits for some value other
    // than 0 and asks only that it is not below -100. The exact end of the range is typed next.
    ASSERT_TRUE(until([&] { return vs.panel->params().saturation != 0; }));
    EXPECT_GE(vs.panel->params().saturation, -100.0);
    typeInto(vs.panel->form().vSaturation, "-100");
    ASSERT_TRUE(until([&] { return vs.panel->params().saturation == -100.0; }));
    EXPECT_EQ(b.samples(), grey);
    const TestSupport::Pixel red = b.pixel(10, 4);
    EXPECT_TRUE(red.r == red.g && red.g == red.b) << red.r << " " << red.g << " " << red.b;
    // Vibrance was not edited and is still expected in the command, as 0.
    expectKeptOnceAndUndone(b, vs, statesBefore, fixture,
                            {{"VibranceSaturation/Saturation", -100}, {"VibranceSaturation/Vibrance", 0}});
}

TEST(SimplePanels, ThresholdSplitsAtItsValueAndKeepsItsHistogram)
{
    PresetFolders folders;
    auto* start = new Adjustment_Threshold;
    // Starts away from the values typed below, so that both 50 and 60 are real changes.
    start->threshold = 10;
    AdjScene s(start);
    const std::vector<int> fixture = s.samples();
    const int statesBefore = s.states();
    AdjShown<Adj_ThresholdUI> shown(s);
    ASSERT_TRUE(shown.panel);
    EXPECT_EQ(shown.panel->paintedChannel(), 25);
    ASSERT_EQ(shown.panel->histograms().size(), 4u);
    // Takes a copy of the bins, so the later comparison is with the count made when the panel
    // opened and not with whatever the panel holds by then.
    const auto histogram = shown.panel->histograms().back().bins;
    ASSERT_TRUE(!shown.panel->form().vImage->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_EQ(shown.panel->form().vImage->pixmap(Qt::ReturnByValue).size(), QSize(256, 128));
    EXPECT_EQ(shown.panel->form().vThreshold->minimum(), 0);
    EXPECT_EQ(shown.panel->form().vThreshold->maximum(), 100);

    typeInto(shown.panel->form().vThreshold, "50");
    ASSERT_TRUE(until([&] { return shown.panel->threshold() == 50; }));
    // Half of 255 is 127.5, so the split falls between these two neighbouring columns of the first
    // row: 127 turns black and 128 turns white.
    EXPECT_EQ(s.pixel(127, 0).r, 0);
    EXPECT_EQ(s.pixel(128, 0).r, 255);
    // Moving the threshold does not count the image again.
    EXPECT_EQ(shown.panel->histograms().back().bins, histogram);
    typeInto(shown.panel->form().vThreshold, "60");
    ASSERT_TRUE(until([&] { return shown.panel->threshold() == 60; }));
    EXPECT_EQ(shown.presetText(), "Custom");
    expectKeptOnceAndUndone(s, shown, statesBefore, fixture, {{"Threshold/Threshold", 60}});
}

TEST(SimplePanels, ThresholdCountsTheImageBelowItsLayer)
{
    // Counted from the picture under the layer, not from the black and white it makes of it.
    PresetFolders folders;
    auto* start = new Adjustment_Threshold;
    // The layer is already splitting the picture when the panel opens. Counted from its output, a
    // histogram would have entries at black and white only and could not match the fixture's.
    start->threshold = 50;
    AdjScene s(start);
    AdjShown<Adj_ThresholdUI> shown(s);
    ASSERT_TRUE(shown.panel);
    for (int c = 0; c < 3; ++c) {
        // Builds the expected count from the fixture's own colours: 256 × 8 pixels, so the bins of
        // each channel add up to 2048.
        std::vector<std::int32_t> want(256, 0);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 256; ++x)
                ++want[std::size_t(fixtureColour(x, y)[std::size_t(c)])];
        // Without this flag a channel missing from the panel's list would pass unnoticed, since
        // the comparison inside the loop would simply not run.
        bool found = false;
        for (const auto& h : shown.panel->histograms())
            if (h.type() == 2 + c) {
                found = true;
                EXPECT_EQ(h.bins, want) << c;
            }
        EXPECT_TRUE(found) << c;
    }
}

TEST(SimplePanels, ThresholdPaintsTheChannelOfTheColourModel)
{
    PresetFolders folders;
    struct Case {
        std::uint32_t channels;
        int painted;
    };
    // Each case pairs the channels of a scene with the channel whose histogram the panel should
    // paint. In the last two it is the lowest channel in the set; the first shows that this is not
    // a general rule.
    const Case cases[] = {{TestSupport::kRgba, 25},
                          {(1u << 9) | (1u << 10) | (1u << 11) | (1u << 13), 9},
                          {(1u << 1) | (1u << 13), 1}};
    for (const Case& c : cases) {
        AdjScene s(new Adjustment_Threshold, c.channels);
        AdjShown<Adj_ThresholdUI> shown(s);
        ASSERT_TRUE(shown.panel);
        EXPECT_EQ(shown.panel->paintedChannel(), c.painted) << c.channels;
        // Closes the panel before its scene is destroyed at the end of the pass.
        shown.host->cancelButton()->click();
    }
}

TEST(SimplePanels, PosterizeOffersTwoTo255AndDefaultsAtFourDoNothing)
{
    PresetFolders folders;
    auto* expected = new Adjustment_Posterize;
    expected->levels = 2;
    // The reference is rendered before the scene under test is built, so nothing the panel does
    // can affect it.
    const std::vector<int> two = renderedUnder(expected);
    AdjScene s(new Adjustment_Posterize);
    const std::vector<int> fixture = s.samples();
    const int statesBefore = s.states();
    AdjShown<Adj_PosterizeUI> shown(s);
    ASSERT_TRUE(shown.panel);
    auto* box = shown.panel->form().vSample->findChild<QSpinBox*>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->minimum(), 2);
    EXPECT_EQ(box->maximum(), 255);
    EXPECT_EQ(box->value(), 4);

    ASSERT_TRUE(shown.defaultsButton());
    // The values are the defaults already, so the click must neither create an edited adjustment
    // nor change the preset text.
    shown.defaultsButton()->click();
    EXPECT_EQ(shown.presetText(), "Default");
    EXPECT_EQ(shown.panel->editedAdjustment(), nullptr);

    typeInto(shown.panel->form().vSample, "2");
    ASSERT_TRUE(until([&] { return shown.panel->levels() == 2; }));
    EXPECT_EQ(shown.presetText(), "Custom");
    EXPECT_EQ(s.samples(), two);
    // Two levels leave only black and white. The columns take in both ends of the row and both
    // sides of the middle, where a wrong split would show first.
    for (int x : {0, 60, 127, 128, 200, 255}) {
        const int v = s.pixel(x, 0).r;
        EXPECT_TRUE(v == 0 || v == 255) << x << " " << v;
    }
    expectKeptOnceAndUndone(s, shown, statesBefore, fixture, {{"Posterize/Levels", 2}});
}

// Typing 5 and then 4 brings the value back to the default but leaves the preset text at "Custom".
// The defaults button goes by the values: finding nothing to change, it does not touch the text
// either.
TEST(SimplePanels, DefaultsOnValuesTypedBackToTheDefaultsChangeNothing)
{
    PresetFolders folders;
    AdjScene s(new Adjustment_Posterize);
    AdjShown<Adj_PosterizeUI> shown(s);
    ASSERT_TRUE(shown.panel);
    typeInto(shown.panel->form().vSample, "5");
    ASSERT_TRUE(until([&] { return shown.panel->levels() == 5; }));
    typeInto(shown.panel->form().vSample, "4");
    ASSERT_TRUE(until([&] { return shown.panel->levels() == 4; }));
    EXPECT_EQ(shown.presetText(), "Custom");
    ASSERT_TRUE(shown.defaultsButton());
    shown.defaultsButton()->click();
    EXPECT_EQ(shown.presetText(), "Custom");
    shown.host->cancelButton()->click();
}

TEST(SimplePanels, BlackAndWhiteDefaultsTurnRedToMidGreyAndKeepNothingOfTheTint)
{
    PresetFolders folders;
    // All weights and the coloration start away from their defaults, so the defaults button has
    // something to reset in each of them.
    auto* start = new Adjustment_BlackAndWhite;
    for (float& w : start->params.weights)
        w = 0.9f;
    start->params.coloration = 30;
    AdjScene s(start);
    const std::vector<int> fixture = s.samples();
    const int statesBefore = s.states();
    AdjShown<Adj_BlackAndWhiteUI> shown(s);
    ASSERT_TRUE(shown.panel);
    // The coloration has no visible row, so a mixer edit must carry it over from the layer. If the
    // parameters were rebuilt from the widgets alone, the 30 would be lost.
    EXPECT_TRUE(shown.panel->form().paramColoration->isHidden());

    // A mixer change keeps the coloration the layer carries.
    GUI::GrayMixer::Values weights = shown.panel->form().vGrayMixer->values();
    // Only one weight changes; the others are passed back just as the mixer gave them.
    weights[0] = 0.5f;
    shown.panel->form().vGrayMixer->setValues(weights);
    EXPECT_EQ(shown.presetText(), "Custom");
    ASSERT_TRUE(shown.panel->editedAdjustment());
    EXPECT_FLOAT_EQ(
        qobject_cast<Adjustment_BlackAndWhite*>(shown.panel->editedAdjustment())->params.coloration, 30.f);

    shown.defaultsButton()->click();
    EXPECT_EQ(shown.presetText(), "Default");
    EXPECT_FLOAT_EQ(shown.panel->params().coloration, 0.f);
    const TestSupport::Pixel red = s.pixel(10, 4);
    // Half of 255 is 127.5, which comes out as 128. Equal channels also show that no tint is left
    // after the reset.
    EXPECT_EQ(red.r, 128);
    EXPECT_EQ(red.g, 128);
    EXPECT_EQ(red.b, 128);
    // The command must hold the values after the reset, not the 0.9 weights or the coloration of
    // 30 the layer started with.
    expectKeptOnceAndUndone(s, shown, statesBefore, fixture,
                            {{"BlackAndWhite/Coloration", 0}, {"BlackAndWhite/MixerParams/6/V", 0.5}});
}

TEST(SimplePanels, BlackAndWhiteMixerIsAlwaysCustomAndRendersOnlyOnARealChange)
{
    PresetFolders folders;
    AdjScene s(new Adjustment_BlackAndWhite);
    AdjShown<Adj_BlackAndWhiteUI> shown(s);
    ASSERT_TRUE(shown.panel);
    EXPECT_EQ(shown.presetText(), "Default");
    // The same values announced by the mixer: "Custom", no re-render.
    emit shown.panel->form().vGrayMixer->changed();
    EXPECT_EQ(shown.presetText(), "Custom");
    EXPECT_EQ(shown.panel->editedAdjustment(), nullptr);
    // A real change, unlike the signal above: hue and saturation differ from the stored ones, so
    // an edited adjustment must now exist.
    shown.panel->form().vHueSat->setHueSaturation({0.25f, 0.5f});
    ASSERT_TRUE(shown.panel->editedAdjustment());
    EXPECT_FLOAT_EQ(shown.panel->params().hue, 0.25f);
    EXPECT_FLOAT_EQ(shown.panel->params().saturation, 0.5f);
    shown.host->cancelButton()->click();
}

TEST(SimplePanels, BlackAndWhiteStoredWeightsShowInOrderAndComeBackUnchanged)
{
    PresetFolders folders;
    auto* start = new Adjustment_BlackAndWhite;
    // Six different weights in rising order, so that two swapped places or a reversed list would
    // show up.
    const float stored[6] = {0.1f, 0.2f, 0.3f, 0.6f, 0.7f, 0.9f};
    for (int i = 0; i < 6; ++i)
        start->params.weights[i] = stored[i];
    AdjScene s(start);
    AdjShown<Adj_BlackAndWhiteUI> shown(s);
    ASSERT_TRUE(shown.panel);
    const GUI::GrayMixer::Values shownWeights = shown.panel->form().vGrayMixer->values();
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(shownWeights[std::size_t(i)], stored[i]) << i;
    // Makes the panel read all six weights back from the mixer. They must survive the trip through
    // the widget closely enough that the panel sees no change and creates no edited adjustment.
    emit shown.panel->form().vGrayMixer->changed();
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(shown.panel->params().weights[i], stored[i]) << i;
    EXPECT_EQ(shown.panel->editedAdjustment(), nullptr);
    shown.host->cancelButton()->click();
}

// The counterpart to the tests that press OK: a live change is made and thrown away, and the
// transaction, the undo tree, the commands and the picture must all be as before.
TEST(SimplePanels, CancelLeavesNoStateAndNoCommand)
{
    PresetFolders folders;
    AdjScene s(new Adjustment_BrightnessContrast);
    const std::vector<int> fixture = s.samples();
    const int statesBefore = s.states();
    AdjShown<Adj_BrightnessContrastUI> shown(s);
    ASSERT_TRUE(shown.panel);
    typeInto(shown.panel->form().vContrast, "40");
    ASSERT_TRUE(until([&] { return shown.panel->params().contrast == 40.0; }));
    // Makes sure the edit really reached the picture. Otherwise finding the fixture again after
    // the cancel would prove nothing.
    EXPECT_NE(s.samples(), fixture);
    shown.host->cancelButton()->click();
    EXPECT_FALSE(s.ws.IsInTransaction());
    EXPECT_EQ(s.states(), statesBefore);
    EXPECT_TRUE(shown.commands.isEmpty());
    EXPECT_EQ(s.samples(), fixture);
}

} // namespace simple_panels_test
