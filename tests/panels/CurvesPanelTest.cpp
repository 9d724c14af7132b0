// The curves panel end to end over a ramp, its eyedroppers, modes and
// automatic curves.
#include "ToneTestSupport.h"

#include "app/OrvikApplication.h"
#include "gui/widgets/CurvesWidget.h"
#include "gui/widgets/GradientWidget.h"
#include "gui/widgets/RangeGradientSlider.h"
#include "panels/adjustments/ACCOptionsDlg.h"
#include "panels/adjustments/Adj_CurvesUI.h"
#include "panels/adjustments/CurvesPresets.h"
#include "panels/presets/PresetsUI.h"
#include "processing/CurvesLUT.h"
#include "view/FastViewport.h"
#include "view/ImageWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

using namespace Orvik;
using namespace Orvik::Document;
using ToneTest::kCmyk;
using ToneTest::kLab;
using ToneTest::Scene;
using ToneTest::sendMove;
using Points = GUI::CurvesWidget::Points;

namespace {

using CurvesShown = ToneTest::ToneShown<Adj_CurvesUI>;

Adjustment_Curves* curvesWith(std::map<int, Points> curves)
{
    auto* a = new Adjustment_Curves;
    for (auto& [id, points] : curves) {
        CurvesParams c;
        c.points = points;
        a->channels[id] = c;
    }
    return a;
}

DataStorage::ColorExchange rgb(float v)
{
    DataStorage::ColorExchange c(DataStorage::ColorSpace_RGB);
    c.values[0] = c.values[1] = c.values[2] = v;
    c.values[3] = 1.f;
    return c;
}

void click(CurvesShown& shown, QToolButton* button, const DataStorage::ColorExchange& colour, IPoint at = {1, 1})
{
    button->click();
    emit shown.panel->eyeDropper().mousePress(colour, at);
    emit shown.panel->eyeDropper().mouseRelease();
}

void expectPoints(const CurvesParams& c, const Points& expected, const char* what)
{
    ASSERT_EQ(c.points.size(), expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(c.points[i].first, expected[i].first, 1e-5) << what << " " << i;
        EXPECT_NEAR(c.points[i].second, expected[i].second, 1e-5) << what << " " << i;
    }
}

} // namespace

TEST(CurvesPanel, PointDraggedInTheBoxShowsLiveOkKeepsOneStateAndUndoBringsTheRampBack)
{
    Scene s(new Adjustment_Curves);
    const std::vector<int> ramp = s.row();
    const int statesBefore = s.states();
    CurvesShown shown(s);
    ASSERT_TRUE(shown.panel);
    GUI::CurvesWidget* box = shown.panel->form().curveBox;
    ASSERT_EQ(box->currentCurve(), 0);
    const int fw = box->frameWidth();
    const int W = box->boxWidth(), H = box->boxHeight();
    auto at = [&](int x, int y) { return QPoint(x + fw, box->height() - 1 - fw - y); };
    const int mx = W / 2, my = box->curve(0).table[std::size_t(mx)];
    sendMove(box, at(mx, my), Qt::NoButton);
    QTest::mousePress(box, Qt::LeftButton, Qt::NoModifier, at(mx, my));
    sendMove(box, at(mx, my + H / 5), Qt::LeftButton);
    QTest::mouseRelease(box, Qt::LeftButton, Qt::NoModifier, at(mx, my + H / 5));

    ASSERT_EQ(shown.panel->curves().count(0), 1u);
    const CurvesParams composite = shown.panel->curves().at(0);
    ASSERT_EQ(composite.points.size(), 3u);
    EXPECT_EQ(shown.panel->form().Presets->combo()->currentText(), "Custom");
    DataStorage::CurvesLUT<unsigned char> table(composite);
    table.build();
    ASSERT_EQ(table.table.size(), 256u);
    for (int x : {0, 64, 128, 192, 255})
        EXPECT_EQ(s.composite(x), table.table[std::size_t(x)]) << x;
    EXPECT_GT(s.composite(128), 150);

    shown.host->okButton()->click();
    EXPECT_FALSE(s.ws.IsInTransaction());
    EXPECT_EQ(s.states(), statesBefore + 1);
    EXPECT_EQ(s.ws.UndoTree().CurrentState().name, "Adjustment Property");
    EXPECT_EQ(shown.commands, (QStringList{"SetAdjustLayerParams"}));
    s.ws.Undo();
    EXPECT_EQ(s.row(), ramp);
}

TEST(CurvesPanel, CurvesPerChannelInTheBox)
{
    struct Row {
        std::uint32_t channels;
        int curves;
        int red;
    } rows[] = {{TestSupport::kRgba, 4, 1}, {kLab, 3, -1}};
    for (const Row& r : rows) {
        Scene s(new Adjustment_Curves, r.channels, false);
        Adj_CurvesUI panel(s.layer());
        panel.start(&s.ws);
        EXPECT_EQ(panel.form().curveBox->curveCount(), r.curves) << r.channels;
        EXPECT_EQ(panel.form().cbChannel->count(), r.curves) << r.channels;
        if (r.red > 0) {
            EXPECT_EQ(Adj_CurvesUI::curveIndex(2, r.channels & 0x1FFE), r.red);
            EXPECT_EQ(panel.form().curveBox->curve(1).pen.color(), Adj_CurvesUI::channelColour(2, 1.0));
        } else {
            EXPECT_EQ(Adj_CurvesUI::curveIndex(10, r.channels & 0x1FFE), 1);
        }
        panel.accept(false);
    }
}

TEST(CurvesPanel, BlackWhiteAndGrayPoints)
{
    {
        // CMYK: a sample with cyan ink 0.8, not on Black: Cyan gets (0.2, 0), (1, 1).
        Scene s(new Adjustment_Curves, kCmyk);
        CurvesShown shown(s);
        ASSERT_TRUE(shown.panel);
        DataStorage::ColorExchange ink(DataStorage::ColorSpace_CMYK);
        ink.values[0] = 0.8f;
        ink.values[1] = ink.values[2] = ink.values[3] = 0.f;
        ink.values[4] = 1.f;
        click(shown, shown.panel->form().btnBlackPoint, ink);
        expectPoints(shown.panel->curves().at(5), {{0.2f, 0.f}, {1.f, 1.f}}, "cyan");
        EXPECT_EQ(shown.panel->curves().count(8), 0u);
        shown.host->cancelButton()->click();
    }
    {
        // RGB white point on a red curve starting at x 0.5, sample 0.52.
        Scene s(curvesWith({{2, {{0.5f, 0.f}, {1.f, 1.f}}}}));
        CurvesShown shown(s);
        ASSERT_TRUE(shown.panel);
        click(shown, shown.panel->form().btnWhitePoint, rgb(0.52f));
        expectPoints(shown.panel->curves().at(2), {{0.457f, 0.f}, {0.52f, 1.f}}, "red");
        expectPoints(shown.panel->curves().at(3), {{0.f, 0.f}, {0.52f, 1.f}}, "green");
        EXPECT_TRUE(shown.panel->curves().at(0).isIdentity());
        shown.panel->form().btnWhitePoint->click();

        // Grey point: r of 0 or 1 keeps only the ends; so does a short span.
        for (const float v : {0.f, 1.f}) {
            click(shown, shown.panel->form().btnGrayPoint, rgb(v));
            for (int id : {2, 3, 4})
                EXPECT_EQ(shown.panel->curves().at(id).points.size(), 2u) << v << " " << id;
            shown.panel->form().btnGrayPoint->click();
        }
        click(shown, shown.panel->form().btnGrayPoint, rgb(0.4f));
        EXPECT_EQ(shown.panel->curves().at(3).points.size(), 3u);
        shown.host->cancelButton()->click();
    }
    {
        Scene s(curvesWith({{2, {{0.5f, 0.f}, {0.55f, 1.f}}}}));
        CurvesShown shown(s);
        ASSERT_TRUE(shown.panel);
        click(shown, shown.panel->form().btnGrayPoint, rgb(0.4f));
        EXPECT_EQ(shown.panel->curves().at(2).points.size(), 2u);
        EXPECT_EQ(shown.panel->curves().at(3).points.size(), 3u);
        shown.host->cancelButton()->click();
    }
}

TEST(CurvesPanel, PenAndBackKeepsTheSplinePoints)
{
    const Points three{{0.f, 0.f}, {0.4f, 0.6f}, {1.f, 1.f}};
    Scene s(curvesWith({{0, three}}));
    CurvesShown shown(s);
    ASSERT_TRUE(shown.panel);
    const auto& form = shown.panel->form();
    form.btnPenMode->click();
    EXPECT_FALSE(shown.panel->curves().at(0).splineMode);
    EXPECT_EQ(form.curveBox->curveMode(0), 1);
    EXPECT_EQ(form.slRange->handleCount(), 0);
    EXPECT_TRUE(form.btnSmooth->isEnabled());
    form.btnSplineMode->click();
    EXPECT_TRUE(shown.panel->curves().at(0).splineMode);
    expectPoints(shown.panel->curves().at(0), three, "composite");
    EXPECT_EQ(form.slRange->handleCount(), 2);
    shown.host->cancelButton()->click();
}

TEST(CurvesPanel, AddPointDragRaisesByAtMostOneAndOutOfRangeRemoves)
{
    Scene s(new Adjustment_Curves);
    CurvesShown shown(s);
    ASSERT_TRUE(shown.panel);
    GPU::FastViewport* viewport = s.f.window->CurrentViewport();
    ASSERT_TRUE(viewport);
    const int h = viewport->GetViewportSize().height;
    ASSERT_GT(h, 0);
    shown.panel->form().btnAddPoint->click();
    emit shown.panel->eyeDropper().mousePress(rgb(0.5f), IPoint{1, 100});
    const Points pressed = shown.panel->curves().at(0).points;
    ASSERT_EQ(pressed.size(), 3u);
    const float tone = pressed[1].first, output = pressed[1].second;
    EXPECT_NEAR(tone, 0.5f, 1e-6);

    emit shown.panel->eyeDropper().colorSelected(rgb(0.5f), IPoint{1, 100 - h / 4});
    ASSERT_EQ(shown.panel->curves().at(0).points.size(), 3u);
    EXPECT_NEAR(shown.panel->curves().at(0).points[1].second, output + float(h / 4) / float(h), 1e-5);
    // Far beyond the viewport: clamped to a raise of 1, out of 0..1: the point goes.
    emit shown.panel->eyeDropper().colorSelected(rgb(0.5f), IPoint{1, 100 - 10 * h});
    EXPECT_EQ(shown.panel->curves().at(0).points.size(), 2u);
    shown.panel->form().btnAddPoint->click();
    shown.host->cancelButton()->click();
}

TEST(CurvesPanel, AutoMonochromaticGivesOneCurveAndNoComposite)
{
    {
        SettingsGroupRW group = OrvikApplication::instance()->settingsGroup(QStringLiteral("Filters/Parameters/Curves"));
        SettingsGroupRW(group, QStringLiteral("Auto")).setValue(QStringLiteral("Algorithm"), 1);
    }
    Scene s(curvesWith({{0, {{0.f, 0.2f}, {1.f, 0.9f}}}}));
    CurvesShown shown(s);
    ASSERT_TRUE(shown.panel);
    ASSERT_FALSE(shown.panel->histograms().empty());
    shown.panel->form().btnAuto->click();
    EXPECT_EQ(shown.panel->autoOptions().algorithm, 1);
    const auto& curves = shown.panel->curves();
    EXPECT_EQ(curves.count(0), 0u);
    ASSERT_EQ(curves.count(2), 1u);
    EXPECT_EQ(curves.at(2).points.size(), 2u);
    for (int id : {3, 4})
        EXPECT_TRUE(DataStorage::CurvesLUT_Base::isEqual(curves.at(id), curves.at(2))) << id;
    shown.host->cancelButton()->click();
    {
        SettingsGroupRW group = OrvikApplication::instance()->settingsGroup(QStringLiteral("Filters/Parameters/Curves"));
        group.remove(QStringLiteral("Auto"));
    }
}

TEST(CurvesPanel, OptionsRejectedRestoresTheCurvesAndAcceptedKeepsThePreview)
{
    Scene s(curvesWith({{0, {{0.f, 0.2f}, {1.f, 0.9f}}}}));
    CurvesShown shown(s);
    ASSERT_TRUE(shown.panel);
    ASSERT_FALSE(shown.panel->histograms().empty());
    for (const bool ok : {false, true}) {
        bool opened = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<ACCOptionsDlg*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            opened = true;
            dialog->form().rbMonochromatic->setChecked(true); // previews one curve per colour channel
            ok ? dialog->accept() : dialog->reject();
        });
        shown.panel->form().btnAutoOptions->click();
        EXPECT_TRUE(opened);
        const auto& curves = shown.panel->curves();
        if (!ok) {
            ASSERT_EQ(curves.count(0), 1u);
            expectPoints(curves.at(0), {{0.f, 0.2f}, {1.f, 0.9f}}, "restored");
        } else {
            EXPECT_EQ(curves.count(0), 0u);
            EXPECT_EQ(curves.count(2), 1u);
        }
    }
    shown.host->cancelButton()->click();
}

TEST(CurvesPanel, AnEditBackToStraightCurvesIsKeptButNotRecorded)
{
    Scene s(curvesWith({{0, {{0.f, 0.2f}, {1.f, 0.9f}}}}));
    const int statesBefore = s.states();
    CurvesShown shown(s);
    ASSERT_TRUE(shown.panel);
    shown.panel->OnRestoreDefaults();
    shown.host->okButton()->click();
    EXPECT_EQ(s.states(), statesBefore + 1);
    EXPECT_TRUE(shown.commands.isEmpty());
}

TEST(CurvesPanel, AddPointDragInAViewportWithoutHeightChangesNothing)
{
    Scene s(new Adjustment_Curves);
    CurvesShown shown(s);
    ASSERT_TRUE(shown.panel);
    GPU::FastViewport* viewport = s.f.window->CurrentViewport();
    ASSERT_TRUE(viewport);
    shown.panel->form().btnAddPoint->click();
    emit shown.panel->eyeDropper().mousePress(rgb(0.5f), IPoint{1, 100});
    const CurvesParams pressed = shown.panel->curves().at(0);
    viewport->SetViewportRect(IRect{0, 0, 0, 0});
    emit shown.panel->eyeDropper().colorSelected(rgb(0.5f), IPoint{1, 40});
    EXPECT_TRUE(DataStorage::CurvesLUT_Base::isEqual(shown.panel->curves().at(0), pressed));
    shown.panel->form().btnAddPoint->click();
    shown.host->cancelButton()->click();
}

TEST(CurvesPanel, CmykRangeAndAxisRunWhiteToBlack)
{
    Scene s(new Adjustment_Curves, kCmyk, false);
    Adj_CurvesUI panel(s.layer());
    panel.start(&s.ws);
    EXPECT_TRUE(panel.form().frame->isInverted());
    EXPECT_EQ(panel.form().curveBox->curveCount(), 5);
    EXPECT_EQ(Adj_CurvesUI::curveIndex(8, kCmyk & 0x1FFE), 4);
    panel.accept(false);
}

TEST(CurvesPanel, PresetsSaveAndLoadBackThroughTheUserFile)
{
    PanelsTest::PresetFolders folders;
    Adj_CurvesUI::ChannelMap map;
    map[3].points = {{0.f, 0.f}, {0.4f, 0.6f}, {1.f, 1.f}};
    map[4].splineMode = false;
    map[4].penValues = {0.f, 0.3f, 0.9f, 1.f};
    {
        Presets_Adj_CurvesUI list;
        list.setPreset(QStringLiteral("S"), Presets::Preset::ptr_t(new Adj_CurvesUI::sPreset(map, 2)));
        ASSERT_TRUE(list.saveUserFile());
    }
    Presets_Adj_CurvesUI back;
    back.loadFile(false);
    const auto* s = dynamic_cast<const Adj_CurvesUI::sPreset*>(back.find(QStringLiteral("S")).get());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->colorSpace, 2);
    EXPECT_EQ(s->map, map);
    EXPECT_FALSE(s->IsDefault());
}

TEST(CurvesPanel, ChoosingAPresetShowsItsChannelAndTheChannelListMovesTheCurrentCurve)
{
    Scene s(new Adjustment_Curves);
    Presets* list = Presets_Adj_CurvesUI::instance();
    ASSERT_TRUE(list);
    Adj_CurvesUI::ChannelMap map;
    map[2].points = {{0.f, 0.2f}, {1.f, 1.f}};
    list->setPreset(QStringLiteral("Lift"), Presets::Preset::ptr_t(new Adj_CurvesUI::sPreset(map, 2)));
    {
        CurvesShown shown(s);
        ASSERT_TRUE(shown.panel);
        const auto& form = shown.panel->form();
        const int lift = form.Presets->combo()->findData(QStringLiteral("Lift"));
        ASSERT_GE(lift, 0);
        form.Presets->combo()->setCurrentIndex(lift);
        form.Presets->OnCbPresets_activated(lift);
        EXPECT_EQ(form.cbChannel->currentText(), "Red");
        EXPECT_EQ(form.curveBox->currentCurve(), 1);
        // A straight red curve from 0.2 to 1: out = 51 + 0.8 x.
        for (int x : {0, 128, 255})
            EXPECT_NEAR(s.composite(x), 51 + 0.8 * x, 1.0) << x;

        form.cbChannel->setCurrentIndex(form.cbChannel->findText(QStringLiteral("Green")));
        EXPECT_EQ(shown.panel->currentChannel(), 3);
        EXPECT_EQ(form.curveBox->currentCurve(), 2);
        EXPECT_NEAR(s.composite(128), 51 + 0.8 * 128, 1.0);
        shown.host->okButton()->click();
    }
    list->remove(QStringLiteral("Lift"));
}

TEST(CurvesPanel, TheRangeHandlesMoveTheFirstAndTheLastPoint)
{
    const Points three{{0.f, 0.f}, {0.5f, 0.6f}, {1.f, 1.f}};
    Scene s(curvesWith({{0, three}}));
    CurvesShown shown(s);
    ASSERT_TRUE(shown.panel);
    const auto& form = shown.panel->form();
    ASSERT_EQ(form.slRange->handleCount(), 2);
    form.slRange->setHandle(0, 0.2f);
    form.slRange->setHandle(1, 0.8f);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.panel->curves().at(0).points.back().first < 1.f; }, 3000));
    const Points& points = shown.panel->curves().at(0).points;
    ASSERT_EQ(points.size(), 3u);
    EXPECT_NEAR(points.front().first, 0.2f, 1e-6);
    EXPECT_NEAR(points.back().first, 0.8f, 1e-6);
    EXPECT_NEAR(points[1].first, 0.5f, 1e-6);
    shown.host->cancelButton()->click();
}
