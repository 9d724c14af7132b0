// The selective colour and solid gradient map panels end to end.
#include "PanelSceneSupport.h"
#include "PresetsTestSupport.h"

#include "app/OrvikApplication.h"

#include "gui/widgets/GradientContextUI.h"
#include "gui/widgets/GradientEdit.h"
#include "gui/widgets/GradientLibrary.h"
#include "gui/widgets/Param.h"
#include "panels/adjustments/GradientMapNoiseUI.h"
#include "panels/adjustments/GradientMapSolidUI.h"
#include "panels/adjustments/SelectiveColorUI.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace selective_solid_test {

using namespace PanelScene;
using DataStorage::GradientData;
using PanelsTest::PresetFolders;

TEST(SelectiveColorPanel, AbsoluteRedsCyanTakesRedOutAndOkKeepsOneStep)
{
    // Created before the panel, so that preset files are looked for in the temporary folder and
    // not in the user's own.
    PresetFolders folders;
    AdjScene s(new Adjustment_SelectiveColor);
    // Taken before the panel opens, as the state that the undo at the end must bring back exactly.
    const std::vector<int> fixture = s.samples();
    const int statesBefore = s.states();
    AdjShown<SelectiveColorUI> shown(s);
    ASSERT_TRUE(shown.panel);
    const SelectiveColorUI::Form& f = shown.panel->form();
    EXPECT_EQ(shown.panel->currentTone(), 0);
    // The record starts out relative, so one click makes it absolute.
    f.cBoxRealtive->click();
    EXPECT_FALSE(shown.panel->params().relative);
    // The row shows percent and the record holds a fraction: 100 becomes 1.0. The first index of
    // ranges is the tone, the second the row.
    typeInto(f.rows[0], "100");
    // A typed value does not have to arrive at once, so the test waits for the record before it
    // looks at pixels.
    ASSERT_TRUE(until([&] { return shown.panel->params().ranges[0][0] == 1.0f; }));
    EXPECT_EQ(s.pixel(5, 4).r, 0);
    EXPECT_EQ(shown.presetText(), "Custom");
    QString recorded;
    // Has to be set before OK is clicked, since that is when the command is recorded.
    shown.readRecorded = [&](SettingsGroupRO& p) {
        recorded = p.value("SelectiveColor/Reds/Cyan").toString();
    };
    shown.host->okButton()->click();
    // The box and the row were two edits, but OK leaves a single step in the history, which one
    // undo takes back.
    EXPECT_EQ(s.states(), statesBefore + 1);
    EXPECT_EQ(shown.commands, (QStringList{"SetAdjustLayerParams"}));
    EXPECT_EQ(recorded, "1");
    s.ws.Undo();
    EXPECT_EQ(s.samples(), fixture);
}

TEST(SelectiveColorPanel, TheRelativeBoxWritesTheRecordBothWays)
{
    PresetFolders folders;
    AdjScene s(new Adjustment_SelectiveColor);
    AdjShown<SelectiveColorUI> shown(s);
    ASSERT_TRUE(shown.panel);
    const SelectiveColorUI::Form& f = shown.panel->form();
    // The starting state is read, not assumed; the test is about the box and the record moving
    // together in both directions.
    const bool start = shown.panel->params().relative;
    EXPECT_EQ(f.cBoxRealtive->isChecked(), start);
    f.cBoxRealtive->click();
    EXPECT_EQ(shown.panel->params().relative, !start);
    f.cBoxRealtive->click();
    EXPECT_EQ(shown.panel->params().relative, start);
    shown.host->cancelButton()->click();
}

TEST(SelectiveColorPanel, RowsShowHundredthsTruncatedAndToneSwitchesTouchNothing)
{
    PresetFolders folders;
    auto* start = new Adjustment_SelectiveColor;
    // 0.129 is 12.9 hundredths. Truncation toward zero shows 12 and -12, where rounding would show
    // 13 and -13.
    start->params.ranges[1] = {0.129f, -0.129f, 0.f, 0.f};
    AdjScene s(start);
    AdjShown<SelectiveColorUI> shown(s);
    ASSERT_TRUE(shown.panel);
    const SelectiveColorUI::Form& f = shown.panel->form();
    const QString preset = shown.presetText();
    int updates = 0;
    QObject::connect(shown.panel, &AdjustmentPanel::DefferedUpdate, [&] { ++updates; });
    // Switching the tone fills the rows from the record. If that were taken for user input, the
    // truncated 12 would be written back and 0.129 would become 0.12.
    f.cbTone->setCurrentIndex(1);
    EXPECT_EQ(shown.panel->currentTone(), 1);
    EXPECT_EQ(f.rows[0]->value(), 12);
    EXPECT_EQ(f.rows[1]->value(), -12);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(shown.presetText(), preset);
    // Still null: looking at another tone has not begun an edit.
    EXPECT_EQ(shown.panel->editedAdjustment(), nullptr);

    f.cbTone->setCurrentIndex(2);
    // Tone 2, third row: -37 percent is stored as -0.37, and the wait ends as soon as the value
    // leaves 0.
    typeInto(f.rows[2], "-37");
    ASSERT_TRUE(until([&] { return shown.panel->params().ranges[2][2] != 0.f; }));
    EXPECT_FLOAT_EQ(shown.panel->params().ranges[2][2], -0.37f);
    // The tone shown before keeps its values (no rewrite from the rows).
    EXPECT_FLOAT_EQ(shown.panel->params().ranges[1][0], 0.129f);
    // The change of language returns the panel to its first tone, although tone 2 was showing.
    emit OrvikApplication::instance()->languageChanged(QStringLiteral("en"));
    EXPECT_EQ(shown.panel->currentTone(), 0);
    EXPECT_EQ(f.cbTone->currentText(), "Reds");
}

TEST(SolidMapPanel, SmoothnessTypedChangesMidGreyAndOkKeepsOneStep)
{
    PresetFolders folders;
    AdjScene s(new Adjustment_GradientMapSolid);
    // Luminance 0.5 gives 0.6565 (167) at smoothness 100 and 0.6269 (159)
    // at 0; the ramp's 127 and 128 lie either side of it.
    EXPECT_EQ(s.pixel(127, 0).r, 166);
    EXPECT_EQ(s.pixel(128, 0).r, 167);
    // The pixels and the number of states are recorded before the panel opens, for the comparison
    // after OK and undo.
    const std::vector<int> fixture = s.samples();
    const int statesBefore = s.states();
    AdjShown<GradientMapSolidUI> shown(s);
    ASSERT_TRUE(shown.panel);
    EXPECT_EQ(shown.panel->form().vSmoothness->value(), 100);
    typeInto(shown.panel->form().vSmoothness, "0");
    ASSERT_TRUE(until([&] { return shown.panel->params().smoothness == 0.f; }));
    EXPECT_EQ(shown.panel->params().gradient.smoothness, 0); // the gradient's own follows
    EXPECT_EQ(s.pixel(127, 0).r, 159);
    EXPECT_EQ(s.pixel(128, 0).r, 160);
    EXPECT_EQ(shown.presetText(), "Custom");
    expectKeptOnceAndUndone(s, shown, statesBefore, fixture, {{"GradientMapSolid/Smoothness", 0}});
}

TEST(SolidMapPanel, TheGradientsOwnSmoothnessFollowsAnyTypedValue)
{
    PresetFolders folders;
    AdjScene s(new Adjustment_GradientMapSolid);
    AdjShown<GradientMapSolidUI> shown(s);
    ASSERT_TRUE(shown.panel);
    // A value between the ends shows that the number itself is carried over to the gradient, not
    // just an on or off state.
    typeInto(shown.panel->form().vSmoothness, "40");
    ASSERT_TRUE(until([&] { return shown.panel->params().smoothness == 40.f; }));
    EXPECT_EQ(shown.panel->params().gradient.smoothness, 40);
    shown.host->cancelButton()->click();
}

TEST(SolidMapPanel, TheAlphaBoxTicksUseAlpha)
{
    PresetFolders folders;
    AdjScene s(new Adjustment_GradientMapSolid);
    AdjShown<GradientMapSolidUI> shown(s);
    ASSERT_TRUE(shown.panel);
    // The click toggles, so the starting state has to be known for the checks that follow.
    ASSERT_FALSE(shown.panel->params().useAlpha);
    shown.panel->form().cbUseAlpha->click();
    EXPECT_TRUE(shown.panel->params().useAlpha);
    shown.panel->form().cbUseAlpha->click();
    EXPECT_FALSE(shown.panel->params().useAlpha);
    shown.host->cancelButton()->click();
}

TEST(SolidMapPanel, DefaultsAfterAChangeTakenBackShowsDefaultAndUpdates)
{
    PresetFolders folders;
    AdjScene s(new Adjustment_GradientMapSolid);
    AdjShown<GradientMapSolidUI> shown(s);
    ASSERT_TRUE(shown.panel);
    typeInto(shown.panel->form().vSmoothness, "0");
    ASSERT_TRUE(until([&] { return shown.panel->params().smoothness == 0.f; }));
    // The value is back at its default of 100, yet the preset box goes on showing "Custom": the
    // text follows the act of editing, not a comparison with the defaults.
    typeInto(shown.panel->form().vSmoothness, "100");
    ASSERT_TRUE(until([&] { return shown.panel->params().smoothness == 100.f; }));
    EXPECT_EQ(shown.presetText(), "Custom");
    int updates = 0;
    // Connected after the typing, so the count covers the button alone.
    QObject::connect(shown.panel, &AdjustmentPanel::DefferedUpdate, [&] { ++updates; });
    ASSERT_TRUE(shown.defaultsButton());
    shown.defaultsButton()->click();
    EXPECT_EQ(shown.presetText(), "Default");
    // The parameters already equal the defaults, and still the button must emit exactly one
    // update.
    EXPECT_EQ(updates, 1);
}

// The layer's invalidations one change leaves in the scene graph, by channel set.
template <class Panel>
std::vector<std::uint32_t> invalidationsOf(AdjScene& s, Panel* panel, const char* slot, int value)
{
    // The graph's marks from earlier work are skipped by starting at the present count.
    const std::size_t before = s.ws.SceneGraph()->DirtyMarks().size();
    // The slot is called by name and directly, so it has finished, and its marks are in the graph,
    // before the next line runs.
    EXPECT_TRUE(QMetaObject::invokeMethod(panel, slot, Qt::DirectConnection, Q_ARG(int, value)));
    std::vector<std::uint32_t> sets;
    const auto& marks = s.ws.SceneGraph()->DirtyMarks();
    // Marks for other nodes are passed over; only those of the adjustment layer are collected.
    for (std::size_t i = before; i < marks.size(); ++i)
        if (marks[i].id == kAdjustId)
            sets.push_back(std::uint32_t(marks[i].channels));
    return sets;
}

TEST(GradientMapPanels, OneChangeInvalidatesTheLayerOnceWithAlpha)
{
    PresetFolders folders;
    {
        AdjScene s(new Adjustment_GradientMapSolid);
        AdjShown<GradientMapSolidUI> shown(s);
        ASSERT_TRUE(shown.panel);
        // The smoothness starts at 100, so 40 is a real change.
        const auto sets = invalidationsOf(s, shown.panel, "OnSmoothnessChanged", 40);
        // One change must leave one mark. An ASSERT, as the next line reads the first element.
        ASSERT_EQ(sets.size(), 1u);
        EXPECT_TRUE(sets[0] & (1u << 13));
        // A value the record already holds renders nothing.
        EXPECT_TRUE(invalidationsOf(s, shown.panel, "OnSmoothnessChanged", 40).empty());
    }
    {
        AdjScene s(new Adjustment_GradientMapNoise);
        AdjShown<GradientMapNoiseUI> shown(s);
        ASSERT_TRUE(shown.panel);
        const auto sets = invalidationsOf(s, shown.panel, "OnRoughnessChanged", 20);
        ASSERT_EQ(sets.size(), 1u);
        EXPECT_TRUE(sets[0] & (1u << 13));
    }
}

GradientData threeStops(float middle)
{
    // A new gradient already has two stops, black at 0 and white at 1. The red one added here ends
    // up between them as stops[1], which the tests rely on.
    GradientData g;
    GradientData::Stop m;
    m.position = middle;
    m.color = DataStorage::ColorExchange(QColor(255, 0, 0));
    g.addStop(m);
    return g;
}

TEST(SolidMapPanel, StopsCompareFieldByField)
{
    // The position 0.3 leaves room on both sides, so the small shifts below do not change the
    // order of the stops.
    const GradientData base = threeStops(0.3f);
    const struct {
        const char* what;
        std::function<void(GradientData::Stop&)> change;
        bool equal;
    } cases[] = {
        {"position within 1e-6", [](GradientData::Stop& s) { s.position += 5e-7f; }, true},
        {"position", [](GradientData::Stop& s) { s.position += 1e-3f; }, false},
        {"opacity", [](GradientData::Stop& s) { s.opacity = 60; }, false},
        {"opacity flag", [](GradientData::Stop& s) { s.opacityEnabled = false; }, false},
        {"colour flag", [](GradientData::Stop& s) { s.colorEnabled = false; }, false},
        {"colour", [](GradientData::Stop& s) { s.color = DataStorage::ColorExchange(QColor(254, 0, 0)); },
         false},
    };
    for (const auto& c : cases) {
        // Each round starts from a fresh copy, so exactly one field of the middle stop differs.
        GradientData other = base;
        c.change(other.stops[1]);
        EXPECT_EQ(GradientMapSolidUI::equalStops(base, other), c.equal) << c.what;
        // Asked in both directions, because the answer must not depend on which gradient comes
        // first.
        EXPECT_EQ(GradientMapSolidUI::equalStops(other, base), c.equal) << c.what;
    }
    // Three stops against the two of a new gradient: a different count is unequal before any field
    // matters.
    EXPECT_FALSE(GradientMapSolidUI::equalStops(base, GradientData()));
}

TEST(SolidMapPanel, ReverseMirrorsTheStopsAndTheLibraryGivesItsSmoothness)
{
    PresetFolders folders;
    auto* start = new Adjustment_GradientMapSolid;
    start->params.gradient = threeStops(0.3f);
    AdjScene s(start);
    AdjShown<GradientMapSolidUI> shown(s);
    ASSERT_TRUE(shown.panel);
    // Reversing maps a position p to 1 - p and turns the order round, so the positions still
    // ascend: 0, 0.3, 1 becomes 0, 0.7, 1.
    shown.panel->reverseButton()->click();
    const auto& stops = shown.panel->params().gradient.stops;
    ASSERT_EQ(stops.size(), 3u);
    EXPECT_FLOAT_EQ(stops[0].position, 0.f);
    EXPECT_NEAR(stops[1].position, 0.7f, 1e-6);
    EXPECT_FLOAT_EQ(stops[2].position, 1.f);
    EXPECT_EQ(stops[0].color.toQColor(), QColor(255, 255, 255)); // the old last stop first
    EXPECT_EQ(shown.panel->gradientEdit()->gradient().stops.size(), 3u);
    // A second reversal restores the stops; the position is compared with a tolerance because 1 -
    // (1 - p) may be off in the last bits.
    shown.panel->reverseButton()->click();
    EXPECT_EQ(shown.panel->params().gradient.stops[0].color.toQColor(), QColor(0, 0, 0));
    EXPECT_NEAR(shown.panel->params().gradient.stops[1].position, 0.3f, 1e-6);

    // A library gradient of smoothness 40.
    GUI::GradientLibrary* library = shown.panel->gradientLibrary();
    ASSERT_TRUE(library);
    GradientData soft;
    soft.smoothness = 40;
    library->setGradient(soft);
    library->newButton()->click();
    // The library assigns the id, so the new entry is found by its content: smoothness 40 and two
    // stops. -1 remains if there is none.
    int id = -1;
    for (const auto& [key, entry] : library->library())
        if (entry.gradient.smoothness == 40 && entry.gradient.stops.size() == 2)
            id = key;
    ASSERT_GE(id, 0);
    emit library->GradientSelected(id);
    // Here the smoothness travels from the gradient to the parameter and the row, the reverse of
    // typing a value, where the gradient follows the parameter.
    EXPECT_FLOAT_EQ(shown.panel->params().smoothness, 40.f);
    EXPECT_EQ(shown.panel->form().vSmoothness->value(), 40);
    EXPECT_EQ(shown.panel->params().gradient.stops.size(), 2u);
    // Choosing the gradient already shown changes nothing.
    int updates = 0;
    QObject::connect(shown.panel, &AdjustmentPanel::DefferedUpdate, [&] { ++updates; });
    emit library->GradientSelected(id);
    EXPECT_EQ(updates, 0);
}

} // namespace selective_solid_test
