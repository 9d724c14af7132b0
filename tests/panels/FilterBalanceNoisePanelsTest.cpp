// The photo filter, colour balance and noise gradient map panels end to
// end, driven through their widgets under a panel host.
#include "PanelSceneSupport.h"
#include "PresetsTestSupport.h"

#include "app/OrvikApplication.h"
#include "gui/widgets/ColorButton.h"
#include "gui/widgets/OrvikDualParam.h"
#include "gui/widgets/OrvikSpinBox.h"
#include "gui/widgets/Param.h"
#include "panels/adjustments/ColorBalanceUI.h"
#include "panels/adjustments/GradientMapNoiseUI.h"
#include "panels/adjustments/PhotoFilterUI.h"
#include "platform/CrtRandom.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace filter_balance_noise_test {

using namespace PanelScene;
using PanelsTest::PresetFolders;

// Density goes from 10 to 50 through the typed field. Accepting the panel must leave one undo
// step, and undoing that step must bring back the look the layer had with density 10.
TEST(PhotoFilterPanel, DensityTypedTurnsWhiteWarmAndOkKeepsOneStep)
{
    PresetFolders folders;
    auto* start = new Adjustment_PhotoFilter;
    start->density = 10;
    AdjScene s(start);
    // Taken with the starting density already in the scene and before the panel opens, so the
    // comparison after Undo is with the layer as it was first set up, not with an unadjusted
    // picture.
    const std::vector<int> fixture = s.samples();
    const int statesBefore = s.states();
    AdjShown<PhotoFilterUI> shown(s);
    ASSERT_TRUE(shown.panel);
    // The same -1 is the start value and the fallback for a missing key, so reading 50 at the end
    // proves both that the callback ran and that the key was written.
    int recorded = -1;
    shown.readRecorded = [&](SettingsGroupRO& p) {
        recorded = p.value("PhotoFilter/coef_lightness", -1).toInt();
    };
    EXPECT_EQ(shown.panel->form().vCoefLightness->minimum(), 1);
    EXPECT_EQ(shown.panel->form().vCoefLightness->maximum(), 100);
    typeInto(shown.panel->form().vCoefLightness, "50");
    // The pixel is read after params() holds the typed number. Going on without this wait could
    // compare a picture that still belongs to density 10.
    ASSERT_TRUE(until([&] { return shown.panel->params().coef_lightness == 50; }));
    EXPECT_EQ(shown.presetText(), "Custom");
    const TestSupport::Pixel white = s.pixel(255, 0);
    EXPECT_EQ(white.r, 249);
    EXPECT_EQ(white.g, 207);
    EXPECT_EQ(white.b, 183);
    shown.host->okButton()->click();
    EXPECT_EQ(s.states(), statesBefore + 1);
    EXPECT_EQ(s.ws.UndoTree().CurrentState().name, "Adjustment Property");
    EXPECT_EQ(shown.commands, (QStringList{"SetAdjustLayerParams"}));
    EXPECT_EQ(recorded, 50);
    s.ws.Undo();
    EXPECT_EQ(s.samples(), fixture);
}

// The two radio buttons choose between the list of filters and a free colour. Exactly one of the
// two controls is enabled at a time, and a change of mode asks for one render.
TEST(PhotoFilterPanel, FilterOrColourRendersOnceAndEnablesOneControl)
{
    PresetFolders folders;
    AdjScene s(new Adjustment_PhotoFilter);
    AdjShown<PhotoFilterUI> shown(s);
    ASSERT_TRUE(shown.panel);
    const PhotoFilterUI::Form& f = shown.panel->form();
    EXPECT_TRUE(f.cbFilter->isEnabled());
    EXPECT_FALSE(f.photoFilterColor->isEnabled());
    int updates = 0;
    // Connected once the panel is up, so updates sent while it was being built are not in the
    // count.
    QObject::connect(shown.panel, &AdjustmentPanel::DefferedUpdate, [&] { ++updates; });
    f.rbColor->click();
    // In an exclusive pair one click switches one button on and the other off. A handler that
    // rendered for both toggles would count 2 here.
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(shown.panel->params()._IsFilter);
    EXPECT_FALSE(f.cbFilter->isEnabled());
    EXPECT_TRUE(f.photoFilterColor->isEnabled());
    EXPECT_EQ(shown.presetText(), "Custom");
    f.rbFilter->click();
    EXPECT_EQ(updates, 2);
    EXPECT_TRUE(f.cbFilter->isEnabled());
    EXPECT_FALSE(f.photoFilterColor->isEnabled());
    // The entry already selected changes nothing.
    f.cbFilter->setCurrentIndex(0);
    // Qt's combo box sends no currentIndexChanged when the index stays the same, so the count
    // stays at the 2 from the radio buttons.
    EXPECT_EQ(updates, 2);

    // An unknown preset name loads the defaults.
    f.cbFilter->setCurrentIndex(6);
    // Leaving the default entry first gives the reset something to undo. Without it the comparison
    // with a fresh Params could pass even if the unknown name did nothing.
    ASSERT_EQ(shown.panel->params().filterColor, 6);
    shown.panel->Preset_Activated("no such preset");
    EXPECT_TRUE(shown.panel->params() == PhotoFilterUI::Params());
    EXPECT_EQ(f.cbFilter->currentIndex(), 0);

    // A language switch keeps the selection and the item data.
    f.cbFilter->setCurrentIndex(19);
    // A wrong text is planted so that the retranslation has to be seen to work: the label must
    // come back as "Underwater", while index and item data both stay 19.
    f.cbFilter->setItemText(19, "stale");
    emit OrvikApplication::instance()->languageChanged(QStringLiteral("en"));
    EXPECT_EQ(f.cbFilter->currentIndex(), 19);
    EXPECT_EQ(f.cbFilter->itemData(19).toInt(), 19);
    EXPECT_EQ(f.cbFilter->itemText(19), "Underwater");
    shown.host->cancelButton()->click();
}

// With midtones at +50 on the cyan-red row, the grey pixel's red rises to 152 while green and blue
// stay at 128, so a value that landed in another row or tone range would show.
TEST(ColorBalancePanel, MidtonesCyanRedTypedShiftsGreyTowardsRed)
{
    PresetFolders folders;
    AdjScene s(new Adjustment_ColorBalance);
    const std::vector<int> fixture = s.samples();
    const int statesBefore = s.states();
    AdjShown<ColorBalanceUI> shown(s);
    ASSERT_TRUE(shown.panel);
    const ColorBalanceUI::Form& f = shown.panel->form();
    EXPECT_EQ(f.tabWidget->currentIndex(), 0);
    f.tabWidget->setCurrentIndex(1);
    GUI::Param* cr2 = shown.panel->findChild<GUI::Param*>("ap_cr2");
    // The first index of sliders is the tone range (0 shadows, 1 midtones, 2 highlights) and the
    // second the colour row, in the order of the params arrays. This ties the object name to that
    // place, here midtones[0].
    ASSERT_EQ(cr2, f.sliders[1][0]);
    typeInto(cr2, "50");
    ASSERT_TRUE(until([&] { return shown.panel->params().midtones[0] == 50; }));
    const TestSupport::Pixel grey = s.pixel(3, 7);
    EXPECT_EQ(grey.r, 152);
    EXPECT_EQ(grey.g, 128);
    EXPECT_EQ(grey.b, 128);
    int recorded = -1;
    // Has to be in place before OK is clicked, because the check below relies on the value being
    // read from the recorded settings by then.
    shown.readRecorded = [&](SettingsGroupRO& p) {
        recorded = p.value("ColorBalance/Midtones_Cyan_Red", -1).toInt();
    };
    shown.host->okButton()->click();
    EXPECT_EQ(s.states(), statesBefore + 1);
    EXPECT_EQ(shown.commands, (QStringList{"SetAdjustLayerParams"}));
    EXPECT_EQ(recorded, 50);
    s.ws.Undo();
    EXPECT_EQ(s.samples(), fixture);
}

// Opening the panel on a layer that already has settings must fill the controls from them. The
// values are set before the scene is built, and both differ from what an untouched panel would be
// expected to show.
TEST(ColorBalancePanel, StoredValuesAndPreserveLuminosityAreShown)
{
    PresetFolders folders;
    auto* start = new Adjustment_ColorBalance;
    start->params.preserveLuminosity = true;
    start->params.highlights[1] = -30;
    AdjScene s(start);
    AdjShown<ColorBalanceUI> shown(s);
    ASSERT_TRUE(shown.panel);
    EXPECT_TRUE(shown.panel->form().chbPerserveLuminocity->isChecked());
    EXPECT_EQ(shown.panel->form().sliders[2][1]->value(), -30);
    shown.host->cancelButton()->click();
}

// In a Lab scene the first row of each tone range is hidden and the other two have Lab names. The
// second half shows that moving one slider writes all nine values back, not just its own.
TEST(ColorBalancePanel, LabHidesCyanRedAndOneRowStoresAllNine)
{
    PresetFolders folders;
    Presets* list = Presets_ColorBalanceUI::instance();
    ASSERT_TRUE(list);
    auto* wide = new ColorBalanceUI::sPreset;
    // Lies outside the slider's range, which ends at 100, so the stored value and the shown value
    // can be told apart later.
    wide->params.highlights[2] = 150;
    list->setPreset("Wide", Presets::Preset::ptr_t(wide));
    AdjScene s(new Adjustment_ColorBalance, (1u << 9) | (1u << 10) | (1u << 11) | (1u << 13));
    AdjShown<ColorBalanceUI> shown(s);
    ASSERT_TRUE(shown.panel);
    EXPECT_TRUE(shown.panel->isLab());
    const ColorBalanceUI::Form& f = shown.panel->form();
    for (int t = 0; t < 3; ++t) {
        // isHidden() is asked rather than isVisible(), because rows on the tab pages not in front
        // are invisible anyway. isHidden() is true for a row that was itself hidden, whichever
        // page is showing.
        EXPECT_TRUE(f.sliders[std::size_t(t)][0]->isHidden()) << t;
        EXPECT_EQ(f.sliders[std::size_t(t)][1]->text(), "Green Magenta");
        EXPECT_EQ(f.sliders[std::size_t(t)][2]->text(), "Blue Yellow");
    }
    // Retranslating sets the row names again, and it has to pick the Lab names again too.
    emit OrvikApplication::instance()->languageChanged(QStringLiteral("en"));
    EXPECT_EQ(f.sliders[0][1]->text(), "Green Magenta");

    f.tabWidget->setCurrentIndex(2);
    // Loading puts 150 straight into params while the slider can show no more than 100, and the
    // shown value is not written back yet. The later move of shadows[1] to 7 collects every
    // slider, and that is when 150 turns into 100.
    shown.panel->Preset_Activated("Wide");
    EXPECT_EQ(shown.panel->params().highlights[2], 150);
    EXPECT_EQ(f.tabWidget->currentIndex(), 2);
    f.sliders[0][1]->setValue(7); // one row moves
    ASSERT_TRUE(until([&] { return shown.panel->params().shadows[1] == 7; }));
    EXPECT_EQ(shown.panel->params().highlights[2], 100); // the clamped value shown
    shown.host->cancelButton()->click();
    // The preset list comes from instance() and is shared, so the entry is taken out again to keep
    // it from other tests.
    list->remove("Wide");
}

TEST(NoiseMapPanel, SeedOneRendersBitIdenticalTwice)
{
    PresetFolders folders;
    std::vector<int> runs[2];
    // The loop variable is a reference so that the samples land in runs. With a copy both entries
    // would stay empty and the final comparison would pass without testing anything.
    for (auto& run : runs) {
        AdjScene s(new Adjustment_GradientMapNoise);
        const std::vector<int> fixture = s.samples();
        const int statesBefore = s.states();
        AdjShown<GradientMapNoiseUI> shown(s);
        ASSERT_TRUE(shown.panel);
        QSpinBox* box = shown.panel->form().sBoxSeed->spinBox();
        typeInto(box, "1");
        ASSERT_TRUE(until([&] { return shown.panel->params().seed == 1; }));
        run = s.samples();
        // Two renders that did nothing would also be identical, so each run must first differ from
        // its starting picture.
        EXPECT_NE(run, fixture);
        expectKeptOnceAndUndone(s, shown, statesBefore, fixture, {{"GradientMapNoise/Seed", 1}});
    }
    EXPECT_EQ(runs[0], runs[1]);
}

TEST(NoiseMapPanel, ModelSeedRoughnessAndTheRandomButton)
{
    PresetFolders folders;
    Presets* list = Presets_GradientMapNoiseUI::instance();
    ASSERT_TRUE(list);
    auto* odd = new GradientMapNoiseUI::sPreset;
    odd->params.seed = 5000;
    // Both values are ones the controls cannot show: the seed field ends at 1000 and the roughness
    // control holds whole numbers.
    odd->params.roughness = 42.5f;
    list->setPreset("Odd", Presets::Preset::ptr_t(odd));
    AdjScene s(new Adjustment_GradientMapNoise);
    AdjShown<GradientMapNoiseUI> shown(s);
    ASSERT_TRUE(shown.panel);
    const GradientMapNoiseUI::Form& f = shown.panel->form();
    EXPECT_EQ(f.vChannel[0]->text(), "R:");

    f.cbColorModelType->setCurrentIndex(1);
    // Qt sends activated for a choice made by the user and not for setCurrentIndex, so the signal
    // is emitted by hand to stand for the user's pick.
    emit f.cbColorModelType->activated(1);
    EXPECT_EQ(shown.panel->params().colorModelType, 1u);
    EXPECT_EQ(f.vChannel[0]->text(), "H:");
    EXPECT_EQ(f.vChannel[1]->text(), "S:");
    EXPECT_EQ(f.vChannel[2]->text(), "B:");
    EXPECT_EQ(shown.panel->rowColors(0).size(), 9u);
    // With the second colour model the middle row is saturation, so its strip runs from white to
    // red, while the hue row above needs nine colours.
    EXPECT_EQ(shown.panel->rowColors(1), (std::vector<QColor>{Qt::white, Qt::red}));
    EXPECT_FLOAT_EQ(shown.panel->params().channel1Max, 1.f);
    emit OrvikApplication::instance()->languageChanged(QStringLiteral("en"));
    EXPECT_EQ(f.vChannel[0]->text(), "H:");

    // Here the values shown replace the loaded ones at once: seed 5000 becomes 1000 and roughness
    // 42.5 becomes 43. The parameters then no longer match the preset, which is why its name gives
    // way to "Custom".
    shown.panel->Preset_Activated("Odd");
    EXPECT_EQ(f.sBoxSeed->value(), 1000);
    EXPECT_EQ(shown.panel->params().seed, 1000);
    EXPECT_EQ(f.vRoughness->value(), 43);
    EXPECT_FLOAT_EQ(shown.panel->params().roughness, 43.f);
    EXPECT_EQ(shown.presetText(), "Custom");

    typeInto(f.vRoughness, "100");
    EXPECT_TRUE(until([&] { return shown.panel->params().roughness == 100.f; }))
        << shown.panel->params().roughness;

    // The runtime's generator: state × 214013 + 2531011, bits 16..30.
    const auto firstRand = [](std::uint32_t s) { return int(((s * 214013u + 2531011u) >> 16) & 0x7FFF); };
    // Worked by the formula: seed 1 gives 2745024, shifted down 41, so the field shows 42; seed 77
    // gives 290 and shows 291. Seed 12345 gives 40352, which the mask cuts to 7584, so the field
    // shows 585.
    for (unsigned seed : {1u, 77u, 12345u}) {
        // Restarts the generator just before the click, so the button must use the very first
        // number drawn. An extra draw anywhere in between would break the match with firstRand.
        Platform::crtSrand(seed);
        f.btnSeed->click();
        EXPECT_GE(shown.panel->params().seed, 1);
        EXPECT_LE(shown.panel->params().seed, 1000);
        EXPECT_EQ(shown.panel->params().seed, f.sBoxSeed->value());
        EXPECT_EQ(shown.panel->params().seed, firstRand(seed) % 1000 + 1) << seed;
    }
    shown.host->cancelButton()->click();
    list->remove("Odd");
}

TEST(NoiseMapPanel, ChannelRangesStayFiveApart)
{
    PresetFolders folders;
    AdjScene s(new Adjustment_GradientMapNoise);
    AdjShown<GradientMapNoiseUI> shown(s);
    ASSERT_TRUE(shown.panel);
    for (OrvikDualParam* row : shown.panel->form().vChannel) {
        // The two ends are asked to be 1 apart, less than the smallest gap of 5. The test checks
        // the gap alone and leaves open which end gives way.
        row->setValues(40, 41);
        int lower = 0, upper = 0;
        row->values(&lower, &upper);
        EXPECT_EQ(upper - lower, 5) << lower << " " << upper;
    }
    shown.host->cancelButton()->click();
}

} // namespace filter_balance_noise_test
