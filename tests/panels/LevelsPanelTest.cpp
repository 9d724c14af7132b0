// The levels panel end to end over a ramp, its eyedroppers, handle rules,
// automatic options and presets.
#include "ToneTestSupport.h"

#include "app/ApplicationHooks.h"
#include "gui/widgets/OrvikSpinBox.h"
#include "gui/widgets/RangeGradientSlider.h"
#include "panels/adjustments/ACCOptionsDlg.h"
#include "panels/adjustments/Adj_LevelsUI.h"
#include "panels/adjustments/LevelsPresets.h"
#include "panels/presets/PresetsUI.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

using namespace Orvik;
using namespace Orvik::Document;
using ToneTest::kCmyk;
using ToneTest::kGray;
using ToneTest::kLab;
using ToneTest::Scene;
using ToneTest::sendMove;

namespace {

using LevelsShown = ToneTest::ToneShown<Adj_LevelsUI>;

// Drags a handle of a slider whose track is exactly 255 pixels wide to
// the position v/255.
void dragHandle(GUI::RangeGradientSlider* slider, int handle, int to)
{
    // The track starts 4 pixels in from the slider's left edge. widen() adds the same margin on
    // both sides, so the two numbers have to change together.
    const int margin = 4;
    // The press has to land on the handle where it stands now, so its 0 to 1 position is turned
    // back into a pixel: a handle at 1.0 is pressed at x = 4 + 255 = 259.
    const int from = margin + int(std::lround(255.0 * slider->handlePosition(handle)));
    const int y = slider->height() / 2;
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, QPoint(from, y));
    // On a 255 pixel track one pixel is one 8-bit level, so `to` serves directly as the offset: 51
    // goes to x = 55 and reads as 51/255 = 0.2.
    sendMove(slider, QPoint(margin + to, y), Qt::LeftButton);
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, QPoint(margin + to, y));
}

// Needed before dragHandle(), whose pixel arithmetic holds only for a track of this width.
void widen(GUI::RangeGradientSlider* slider)
{
    // 255 steps between the first and last position take 256 pixel columns, and with a margin of 4
    // on each side that makes 264.
    slider->setFixedWidth(255 + 1 + 2 * 4);
    // Lets the pending layout and resize events run, so that the slider has its new geometry
    // before the mouse events are sent.
    QCoreApplication::processEvents();
}

} // namespace

// Follows one session from the mouse to the undo tree: the drags change the panel's channel map,
// the composite follows while the panel is still open, OK folds both drags into a single state,
// and one undo takes that state back.
TEST(LevelsPanel, DraggedInputHandlesShowLiveOkKeepsOneStateAndUndoBringsTheRampBack)
{
    Scene s(new Adjustment_Levels);
    const std::vector<int> ramp = s.row();
    // The expected values further down assume an input ramp in which the pixel at x has the value
    // x, so this is checked before anything is edited.
    ASSERT_EQ(ramp[128], 128);
    // Counted before the panel opens, so the + 1 after OK covers the whole session with both
    // drags.
    const int statesBefore = s.states();
    LevelsShown shown(s);
    ASSERT_TRUE(shown.panel);
    // For a look at the panel: ORVIK_SCREENSHOT_DIR names the folder.
    if (const QString shots = qEnvironmentVariable("ORVIK_SCREENSHOT_DIR"); !shots.isEmpty())
        EXPECT_TRUE(shown.host->popup()->grab().save(shots + QStringLiteral("/levels-panel.png")));
    const auto& form = shown.panel->form();
    EXPECT_EQ(form.cbChannel->currentText(), "RGB");
    EXPECT_EQ(form.Presets->combo()->currentText(), "Default");
    widen(form.sliderIn);
    ASSERT_EQ(form.sliderIn->width(), 264);

    // Handle 0 is the black point, 1 the gamma and 2 the white point. 51/255 = 0.2 and 204/255 =
    // 0.8 are the values expected from the map below.
    dragHandle(form.sliderIn, 0, 51);
    dragHandle(form.sliderIn, 2, 204);
    // Entry 0 is the composite channel, the one listed as "RGB". The drags go there because it is
    // the current channel when the panel opens on an untouched adjustment.
    const LevelsParams p = shown.panel->channels().at(0);
    EXPECT_FLOAT_EQ(p.srcDark, 0.2f);
    EXPECT_FLOAT_EQ(p.srcLight, 0.8f);
    EXPECT_EQ(form.srcDark->value(), 51);
    EXPECT_EQ(form.srcLight->value(), 204);
    EXPECT_EQ(form.Presets->combo()->currentText(), "Custom");
    // Read while the panel is still open. The input span 51 to 204 is stretched to 0 to 255, so
    // 128 becomes (128 - 51) * 255 / 153 = 128.3 and stays 128, while the two ends show that the
    // stretch took place.
    EXPECT_EQ(s.composite(51), 0);
    EXPECT_EQ(s.composite(204), 255);
    EXPECT_EQ(s.composite(128), 128);

    shown.host->okButton()->click();
    EXPECT_FALSE(s.ws.IsInTransaction());
    EXPECT_EQ(s.states(), statesBefore + 1);
    EXPECT_EQ(s.ws.UndoTree().CurrentState().name, "Adjustment Property");
    // The recorded command is checked apart from the undo state, because the two can differ: an
    // edit that ends at the identity adds a state but records no command, as the next test shows.
    EXPECT_EQ(shown.commands, (QStringList{"SetAdjustLayerParams"}));
    s.ws.Undo();
    EXPECT_EQ(s.row(), ramp);
}

// The undo state and the recorded command follow different rules. Restoring the defaults changes
// this layer, so OK adds a state, but the result is the identity and no command is reported.
TEST(LevelsPanel, AnEditBackToTheIdentityIsKeptButNotRecorded)
{
    auto* levels = new Adjustment_Levels;
    // Set before the scene is built, so the panel opens on levels that are not the defaults and
    // restoring them is a real change.
    levels->channels[0].srcLight = 0.8f;
    Scene s(levels);
    const int statesBefore = s.states();
    LevelsShown shown(s);
    ASSERT_TRUE(shown.panel);
    shown.panel->OnRestoreDefaults();
    shown.host->okButton()->click();
    EXPECT_EQ(s.states(), statesBefore + 1);
    EXPECT_TRUE(shown.commands.isEmpty());
}

// Checks which channels are offered, which one is current at first and whether the grey point can
// be used, for each kind of document. RGB and CMYK start on a composite entry with id 0, while
// Gray and Lab have none and start on their own first channel, ids 1 and 9.
TEST(LevelsPanel, ChannelListFollowsTheDocument)
{
    struct Row {
        std::uint32_t channels;
        QStringList items;
        int current;
        bool grayButton;
    } rows[] = {
        {kGray, {"Gray"}, 1, false},
        {TestSupport::kRgba, {"RGB", "Red", "Green", "Blue"}, 0, true},
        {kCmyk, {"CMYK", "Cyan", "Magenta", "Yellow", "Black"}, 0, true},
        {kLab, {"L", "A", "B"}, 9, false},
    };
    for (const Row& r : rows) {
        Scene s(new Adjustment_Levels, r.channels, false);
        // The panel is built straight on the layer with no host around it, so start() and the
        // closing accept() are called by hand. Each row gets a fresh scene and panel.
        Adj_LevelsUI panel(s.layer());
        panel.start(&s.ws);
        QStringList items;
        for (int i = 0; i < panel.form().cbChannel->count(); ++i)
            items << panel.form().cbChannel->itemText(i);
        EXPECT_EQ(items, r.items) << r.channels;
        EXPECT_EQ(panel.currentChannel(), r.current) << r.channels;
        EXPECT_EQ(panel.form().btnGrayPoint->isEnabled(), r.grayButton) << r.channels;
        panel.accept(false);
    }
}

// Covers the extreme picks, where the picked value would leave no room between the two input
// points. Channels 2, 3 and 4 are red, green and blue.
TEST(LevelsPanel, EyedroppersSetTheInputPoints)
{
    Scene s(new Adjustment_Levels);
    LevelsShown shown(s);
    ASSERT_TRUE(shown.panel);
    // One complete use of an eyedropper button: the first click makes the panel's eyedropper the
    // window's tool, the emitted signal stands for a click on the canvas, and the second click
    // puts the tool away again. A failed ASSERT in here leaves the lambda but not the test.
    auto pick = [&](QToolButton* button, const QColor& colour) {
        button->click();
        ASSERT_EQ(s.f.window->CurrentTool(), &shown.panel->eyeDropper());
        emit shown.panel->eyeDropper().mousePress(DataStorage::ColorExchange(colour), IPoint{1, 1});
        button->click();
    };
    // Picking white as the black point would put both input points at 255. The black point is held
    // 16 levels below the white one instead: 255 - 16 = 239.
    pick(shown.panel->form().btnBlackPoint, QColor(255, 255, 255));
    for (int id : {2, 3, 4}) {
        EXPECT_FLOAT_EQ(shown.panel->channels().at(id).srcDark, 239.f / 255.f) << id;
        EXPECT_FLOAT_EQ(shown.panel->channels().at(id).srcLight, 1.f) << id;
    }
    // A pick with the composite channel current is written to the single channels, so entry 0
    // stays the identity.
    EXPECT_TRUE(shown.panel->channels().at(0).isIdentity());
    // The opposite extreme: black as the white point stops at 16/255. The black point, left at
    // 239/255 by the pick before, ends at 0, so the points keep their order and the gap of 16
    // levels.
    pick(shown.panel->form().btnWhitePoint, QColor(0, 0, 0));
    for (int id : {2, 3, 4}) {
        EXPECT_NEAR(shown.panel->channels().at(id).srcLight, 16.f / 255.f, 1e-6) << id;
        EXPECT_FLOAT_EQ(shown.panel->channels().at(id).srcDark, 0.f) << id;
    }
    EXPECT_NE(s.f.window->CurrentTool(), &shown.panel->eyeDropper());
    shown.host->cancelButton()->click();
}

// In CMYK a pick under the composite channel goes to the inks 5, 6 and 7 and leaves Black, id 8,
// without even an entry in the map. Black gets its entry from a pick made while it is the current
// channel.
TEST(LevelsPanel, CmykBlackAndInkEyedroppersTouchTheirOwnChannels)
{
    Scene s(new Adjustment_Levels, kCmyk);
    LevelsShown shown(s);
    ASSERT_TRUE(shown.panel);
    auto* combo = shown.panel->form().cbChannel;
    shown.panel->form().btnBlackPoint->click();
    emit shown.panel->eyeDropper().mousePress(DataStorage::ColorExchange(QColor(128, 128, 128)), IPoint{1, 1});
    EXPECT_EQ(shown.panel->channels().count(8), 0u);
    for (int id : {5, 6, 7})
        EXPECT_GT(shown.panel->channels().at(id).srcDark, 0.f) << id;
    // The combo items carry the channel id as their data, so the entry is found by id and not by
    // its text. The button is not clicked again, as the eyedropper stays in use across a change of
    // channel.
    combo->setCurrentIndex(combo->findData(8));
    emit shown.panel->eyeDropper().mousePress(DataStorage::ColorExchange(QColor(128, 128, 128)), IPoint{1, 1});
    EXPECT_EQ(shown.panel->channels().count(8), 1u);
    shown.host->cancelButton()->click();
}

// The steps build on each other, since every setHandle() or typed value starts from the handle
// positions left by the one before.
TEST(LevelsPanel, HandleRulesAndGammaRange)
{
    Scene s(new Adjustment_Levels);
    LevelsShown shown(s);
    ASSERT_TRUE(shown.panel);
    const auto& form = shown.panel->form();
    // A typed white point sits at v/255 on the slider; gamma goes up to 9.9.
    form.srcLight->spinBox()->setValue(200);
    EXPECT_FLOAT_EQ(form.sliderIn->handlePosition(2), 200.f / 255.f);
    EXPECT_DOUBLE_EQ(form.srcGamma->maximum(), 9.9);
    EXPECT_EQ(form.srcGamma->decimals(), 2);
    // Moves the white handle from 200/255, about 0.784, back to 1.0. Left there, it would be in
    // the way of the black handle positions near 1 used next.
    form.srcLight->spinBox()->setValue(255);
    // The black handle dropped within 0.01 of the white one stays 0.01 further left.
    form.sliderIn->setHandle(1, 0.999f); // ordered handles: the gamma one out of the way first
    // From 0.995 only 0.005 is left to the white handle at 1.0, which is less than 0.01, so 0.995
    // - 0.01 = 0.985 is stored.
    form.sliderIn->setHandle(0, 0.995f);
    EXPECT_NEAR(shown.panel->channels().at(0).srcDark, 0.985f, 1e-6);
    form.sliderIn->setHandle(0, 0.986f); // 0.014 from the white one: taken as it is
    EXPECT_NEAR(shown.panel->channels().at(0).srcDark, 0.986f, 1e-6);
    // Opens an input span of 0.8, from 0.2 to 1.0, for the gamma steps that follow.
    form.sliderIn->setHandle(0, 0.2f);

    // Gamma typed as 9.9 comes back from the handle as 9.9.
    form.srcGamma->setValue(9.9);
    emit form.srcGamma->valueChanged(9.9);
    // With this span the handle for gamma 9.9 belongs at 0.2 + 0.8 * 0.5^9.9, about 0.2008. High
    // gammas crowd together just right of the black handle, which is why the trip through the
    // position is worth checking.
    EXPECT_NEAR(shown.panel->channels().at(0).gamma, 9.9f, 0.01);
    // A handle just right of the black one asks for more than 10: stored as 10.
    form.sliderIn->setHandle(1, shown.panel->channels().at(0).srcDark + 1e-5f);
    // The handle is 1e-5 into a span of 0.8, a fraction of 1.25e-5. Its gamma would be log2(1 /
    // 1.25e-5), about 16.3, which is cut to 10. The stored limit is thus a little above the 9.9
    // that the spin box accepts.
    EXPECT_FLOAT_EQ(shown.panel->channels().at(0).gamma, 10.f);

    // A channel without input span keeps gamma 1 and its handle on SrcDark.
    LevelsParams flat;
    flat.srcDark = flat.srcLight = 0.5f;
    EXPECT_FLOAT_EQ(Adj_LevelsUI::gammaPosition(flat), 0.5f);
    // Otherwise the input that ((x - dark) / span)^(1 / gamma) takes to one half.
    const float cases[][4] = {
        {0.2f, 0.6f, 2.f, 0.3f}, {0.f, 1.f, 0.5f, 0.70710678f}, {0.1f, 0.9f, 1.f, 0.5f}};
    // Solved for x, the mapping gives dark + span * 0.5^gamma. The first case is 0.2 + 0.4 * 0.25
    // = 0.3, the second 0.5^0.5 = 0.7071 and the third 0.1 + 0.8 * 0.5 = 0.5.
    for (const auto& [dark, light, gamma, x] : cases) {
        LevelsParams p;
        p.srcDark = dark;
        p.srcLight = light;
        p.gamma = gamma;
        EXPECT_NEAR(Adj_LevelsUI::gammaPosition(p), x, 1e-6) << gamma;
    }
    shown.host->cancelButton()->click();
}

// Opens the options dialog twice on the same map. The rejected round goes first because it has to
// leave the map as it was, which makes `before` a valid reference for the accepted round too.
TEST(LevelsPanel, OptionsRejectedRestoresTheMapAndAcceptedKeepsThePreview)
{
    Scene s(new Adjustment_Levels);
    LevelsShown shown(s);
    ASSERT_TRUE(shown.panel);
    ASSERT_FALSE(shown.panel->histograms().empty());
    const auto& form = shown.panel->form();
    // Puts an edit into the map before the dialog opens. A rejection then has to bring this edit
    // back and cannot pass by merely clearing the map.
    form.sliderOut->setHandle(0, 0.3f); // a composite entry
    const Adj_LevelsUI::ChannelMap before = shown.panel->channels();
    ASSERT_EQ(before.count(0), 1u);

    for (const bool ok : {false, true}) {
        int previews = 0;
        // click() on the options button does not return until the modal dialog is closed. The
        // timer is therefore set first, and its callback runs inside the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<ACCOptionsDlg*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            QCoreApplication::processEvents(); // the preview queued at show
            // Works as a flag and not as a counter: it shows that the callback found the dialog
            // and ran the queued events. The ASSERT above leaves only the lambda, so the check
            // after the click catches a callback that stopped early.
            previews = 1;
            // A choice made after the preview has run. In the accepted round the panel's own
            // options are read afterwards to see that this choice did not reach them.
            dialog->form().rbMonochromatic->setChecked(true);
            ok ? dialog->accept() : dialog->reject();
        });
        form.btnAutoOptions->click();
        EXPECT_EQ(previews, 1);
        if (!ok) {
            EXPECT_EQ(shown.panel->channels(), before);
        } else {
            // The preview stays; the options do not (no "Save as defaults").
            EXPECT_NE(shown.panel->channels(), before);
            EXPECT_EQ(shown.panel->autoOptions().algorithm, 2);
        }
    }
    shown.host->cancelButton()->click();
}

// A preset taken from the panel names the colour space of its channels: 0 while the map is empty
// and 2 for RGB once a channel has been edited. Validation compares that number with the document.
TEST(LevelsPanel, PresetsCarryTheirColourSpace)
{
    Scene s(new Adjustment_Levels);
    LevelsShown shown(s);
    ASSERT_TRUE(shown.panel);
    Presets::Preset::ptr_t preset;
    shown.panel->Preset_GetParams(preset);
    auto* p = dynamic_cast<const Adj_LevelsUI::sPreset*>(preset.get());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->colorSpace, 0);
    EXPECT_TRUE(p->map.empty());

    shown.panel->form().sliderIn->setHandle(0, 0.1f);
    shown.panel->Preset_GetParams(preset);
    // The second call may have replaced the preset that p pointed into, so the pointer is fetched
    // again and not reused.
    p = dynamic_cast<const Adj_LevelsUI::sPreset*>(preset.get());
    EXPECT_EQ(p->colorSpace, 2);
    EXPECT_EQ(p->map.count(0), 1u);

    // A CMYK preset in an RGB document: refused, with the message unless quiet.
    QStringList texts;
    // The hook below captures nothing, and such a lambda can reach a static pointer but not the
    // local list. The saved hooks are put back before the list goes out of scope.
    static QStringList* seen = nullptr;
    seen = &texts;
    const ApplicationHooks saved = applicationHooks();
    ApplicationHooks hooks = saved;
    hooks.runMessageBox = [](QMessageBox::Icon, const QString&, const QString& text, QMessageBox::StandardButtons,
                             QWidget*) {
        *seen << text;
        return int(QMessageBox::Ok);
    };
    setApplicationHooks(hooks);
    // The map is empty, so the refusal can rest on nothing but the colour space, 3 for CMYK
    // against 2 for this document.
    Adj_LevelsUI::sPreset foreign(Adj_LevelsUI::ChannelMap(), 3);
    // Starts as true, so the false expected below has to come from the call itself.
    bool valid = true;
    shown.panel->Preset_Validate(true, &foreign, valid);
    EXPECT_FALSE(valid);
    EXPECT_TRUE(texts.isEmpty());
    shown.panel->Preset_Validate(false, &foreign, valid);
    EXPECT_EQ(texts, (QStringList{"Incompatible Color Space"}));
    setApplicationHooks(saved);
    shown.host->cancelButton()->click();
}

// With equal input points there is no span for a gamma to act on. The grey point has to skip such
// a channel and still set the gamma of the others.
TEST(LevelsPanel, ChannelWithoutInputSpanKeepsGammaOneUnderTheGrayPoint)
{
    auto* levels = new Adjustment_Levels;
    LevelsParams flat;
    flat.srcDark = flat.srcLight = 0.5f;
    levels->channels[2] = flat;
    Scene s(levels);
    LevelsShown shown(s);
    ASSERT_TRUE(shown.panel);
    // The red channel opens first; its gamma handle sits on SrcDark.
    EXPECT_EQ(shown.panel->currentChannel(), 2);
    EXPECT_FLOAT_EQ(shown.panel->form().sliderIn->handlePosition(1), 0.5f);
    shown.panel->form().btnGrayPoint->click();
    emit shown.panel->eyeDropper().mousePress(DataStorage::ColorExchange(QColor(90, 128, 160)), IPoint{1, 1});
    EXPECT_FLOAT_EQ(shown.panel->channels().at(2).gamma, 1.f);
    const float green = shown.panel->channels().at(3).gamma;
    // The change in green proves that the pick was taken, so red staying at 1 is the rule at work
    // and not a pick that went nowhere. The range is that of the gamma box, up to 9.9.
    EXPECT_TRUE(std::isfinite(green) && green >= 0.1f && green <= 9.9f);
    EXPECT_NE(green, 1.f);
    shown.panel->form().btnGrayPoint->click();
    shown.host->cancelButton()->click();
}

TEST(LevelsPanel, GrayPointGammaTakesEachChannelToTheMeanGrey)
{
    Scene s(new Adjustment_Levels);
    LevelsShown shown(s);
    ASSERT_TRUE(shown.panel);
    shown.panel->form().btnGrayPoint->click();
    emit shown.panel->eyeDropper().mousePress(DataStorage::ColorExchange(QColor(90, 128, 160)), IPoint{1, 1});
    // Grey r = root mean square of the three values; gamma = ln v / ln r on the identity map.
    const double r = std::sqrt((90.0 * 90.0 + 128.0 * 128.0 + 160.0 * 160.0) / 3.0) / 255.0;
    const std::pair<int, double> cases[] = {{2, 90.0}, {3, 128.0}, {4, 160.0}};
    for (const auto& [id, v] : cases)
        EXPECT_NEAR(shown.panel->channels().at(id).gamma, std::log(v / 255.0) / std::log(r), 2e-3) << id;
    shown.panel->form().btnGrayPoint->click();
    shown.host->cancelButton()->click();
}

TEST(LevelsPanel, PresetsSaveAndLoadBackThroughTheUserFile)
{
    // Declared first, so it is destroyed after both preset lists.
    PanelsTest::PresetFolders folders;
    Adj_LevelsUI::ChannelMap map;
    LevelsParams red;
    red.srcDark = 0.1f;
    red.gamma = 1.4f;
    map[2] = red;
    {
        // This list lives in a block of its own and is gone before the next one loads, so whatever
        // `back` finds has come from the file.
        Presets_Adj_LevelsUI list;
        list.setPreset(QStringLiteral("Lift"), Presets::Preset::ptr_t(new Adj_LevelsUI::sPreset(map, 2)));
        // Saved without a colour space: its channels are not read back.
        list.setPreset(QStringLiteral("Loose"), Presets::Preset::ptr_t(new Adj_LevelsUI::sPreset(map, 0)));
        ASSERT_TRUE(list.saveUserFile());
    }
    Presets_Adj_LevelsUI back;
    back.loadFile(false);
    // The preset belongs to the list. The plain pointer is good for as long as `back` keeps that
    // entry.
    const auto* lift = dynamic_cast<const Adj_LevelsUI::sPreset*>(back.find(QStringLiteral("Lift")).get());
    ASSERT_TRUE(lift);
    EXPECT_EQ(lift->colorSpace, 2);
    EXPECT_EQ(lift->map, map);
    // It reads as the defaults, which a list does not keep.
    EXPECT_FALSE(back.find(QStringLiteral("Loose")));
}

TEST(LevelsPanel, PresetsOfAnotherColourSpaceAreGreyedInTheRow)
{
    Scene s(new Adjustment_Levels);
    // One list shared by the whole program. The presets have to be in it before the panel fills
    // its row, and they are removed at the end so that later tests do not meet them.
    Presets* list = Presets_Adj_LevelsUI::instance();
    ASSERT_TRUE(list);
    Adj_LevelsUI::ChannelMap map;
    LevelsParams cyan;
    cyan.srcDark = 0.2f;
    // The same levels go into both presets. They differ in channel and colour space, 5 in CMYK and
    // 2 in RGB, so the greying cannot come from the values.
    map[5] = cyan;
    list->setPreset(QStringLiteral("Inks"), Presets::Preset::ptr_t(new Adj_LevelsUI::sPreset(map, 3)));
    map.clear();
    map[2] = cyan;
    list->setPreset(QStringLiteral("Reds"), Presets::Preset::ptr_t(new Adj_LevelsUI::sPreset(map, 2)));
    {
        LevelsShown shown(s);
        ASSERT_TRUE(shown.panel);
        QComboBox* combo = shown.panel->form().Presets->combo();
        const int inks = combo->findData(QStringLiteral("Inks")), reds = combo->findData(QStringLiteral("Reds"));
        ASSERT_GE(inks, 0);
        ASSERT_GE(reds, 0);
        // A greyed entry is recognised by a text colour of its own; an entry that fits the
        // document has none set.
        EXPECT_TRUE(combo->itemData(inks, Qt::ForegroundRole).isValid());
        EXPECT_FALSE(combo->itemData(reds, Qt::ForegroundRole).isValid());
        shown.host->cancelButton()->click();
    }
    // Removed only after the block above has closed the panel whose combo lists them.
    list->remove(QStringLiteral("Inks"));
    list->remove(QStringLiteral("Reds"));
}

TEST(LevelsPanel, ChoosingAPresetAppliesItsLevelsAndShowsItsChannel)
{
    Scene s(new Adjustment_Levels);
    Presets* list = Presets_Adj_LevelsUI::instance();
    ASSERT_TRUE(list);
    Adj_LevelsUI::ChannelMap map;
    LevelsParams red;
    red.srcDark = 0.2f;
    map[2] = red;
    list->setPreset(QStringLiteral("Reds"), Presets::Preset::ptr_t(new Adj_LevelsUI::sPreset(map, 2)));
    {
        LevelsShown shown(s);
        ASSERT_TRUE(shown.panel);
        PresetsUI* row = shown.panel->form().Presets;
        const int reds = row->combo()->findData(QStringLiteral("Reds"));
        ASSERT_GE(reds, 0);
        row->combo()->setCurrentIndex(reds);
        // QComboBox emits activated() for a choice made by the user and not for setCurrentIndex(),
        // so the slot is called by hand.
        row->OnCbPresets_activated(reds);
        EXPECT_EQ(shown.panel->channels(), map);
        // The panel opened on the composite channel. It moves to Red because that is the channel
        // the preset changes.
        EXPECT_EQ(shown.panel->form().cbChannel->currentText(), "Red");
        // Red input black at 51: out = (x - 51) * 255 / 204.
        for (int x : {0, 51, 102, 204, 255})
            EXPECT_NEAR(s.composite(x), std::max(0.0, (x - 51) * 255.0 / 204.0), 1.0) << x;
        shown.host->okButton()->click();
    }
    list->remove(QStringLiteral("Reds"));
    // Read after panel and host are gone: (102 - 51) * 255 / 204 = 63.75, so 64.
    EXPECT_NEAR(s.composite(102), 64, 1); // kept by OK
}

// The adjustment a render holds (as its scene-graph node does) stays as it
// was while the panel goes on changing the layer's: each change goes into a
// copy of its own, never into the one the last render may still be reading.
TEST(LevelsPanel, ChangesLeaveTheAdjustmentARenderHoldsAlone)
{
    Scene s(new Adjustment_Levels);
    LevelsShown shown(s);
    ASSERT_TRUE(shown.panel);
    const auto& form = shown.panel->form();
    // Returns the channel map by value. `first` is thus a snapshot that later changes cannot
    // reach, which the comparisons below depend on.
    auto levelsOf = [](const Adjustment::ptr_t& a) { return qobject_cast<const Adjustment_Levels*>(a.get())->channels; };
    form.sliderOut->setHandle(0, 0.3f);
    QCoreApplication::processEvents();
    // An output black of 0.3 lifts input 0 to 0.3 * 255 = 76.5, shown as 77. The second step gives
    // 0.5 * 255 = 127.5, shown as 128.
    EXPECT_EQ(s.composite(0), 77);
    // Shares ownership of the current adjustment the way a render would. Were the panel to edit
    // this object in place, `held` would show the new value below.
    const Adjustment::ptr_t held = s.layer()->GetAdjustment();
    const Adjustment_Levels::ChannelMap first = levelsOf(held);
    form.sliderOut->setHandle(0, 0.5f);
    QCoreApplication::processEvents();
    EXPECT_EQ(s.composite(0), 128);
    EXPECT_EQ(levelsOf(held), first);
    EXPECT_NE(levelsOf(s.layer()->GetAdjustment()), first);
    shown.host->cancelButton()->click();
}
