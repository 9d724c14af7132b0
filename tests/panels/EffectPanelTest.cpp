// The shadow, glow and satin panels end to end: shown by the panel host
// over one opaque square above a grey backdrop, driven through their rows,
// kept or discarded; and the rules their shared frame follows.
#include "document/scenegraph/GraphHarness.h"
#include "view/ImageWindowFixture.h"

#include "app/SettingsGroup.h"
#include "document/Layer.h"
#include "document/PanelFactories.h"
#include "document/WorkSpace.h"
#include "document/effects/BaseEmboss.h"
#include "document/effects/ColorOverlay.h"
#include "document/effects/ColorStroke.h"
#include "document/effects/DropShadow.h"
#include "document/effects/InnerGlow.h"
#include "document/effects/InnerShadow.h"
#include "document/effects/OuterGlow.h"
#include "document/effects/Satin.h"
#include "gui/PopupDialog.h"
#include "gui/widgets/ColorWidget.h"
#include "gui/widgets/GeneralSlider.h"
#include "gui/widgets/OrvikAngle.h"
#include "gui/widgets/OrvikSpinBox.h"
#include "gui/widgets/Param.h"
#include "panels/PanelHost.h"
#include "panels/effects/ColorPanels.h"
#include "panels/effects/CombinerUI.h"
#include "panels/effects/EmbossUI.h"
#include "panels/effects/ShadowPanels.h"
#include "view/WorkSpaceViewLink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Orvik;
using namespace Orvik::Document;

namespace {

constexpr std::uint32_t kBackdropId = 1;
constexpr std::uint32_t kSquareId = 2;
constexpr int kSide = 64;

bool settleEffectGraph(Document::Detail::cSceneGraph& g)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (g.GetRunState() == Document::Detail::cSceneGraph::Idle && !g.ValidationPending() && !g.IsWorking())
            return true;
    }
    return false;
}

// A white 24 × 24 square at (20, 20) carrying one effect, over a grey
// 64 × 64 backdrop, in a workspace shown in an image window.
struct EffectScene {
    Orvik::Test::ImageWindowFixture f{0, 0, 400, 300};
    DataView::ImageWindowLink link{f.window.get()};
    WorkSpace ws{3, false};

    explicit EffectScene(LayerEffect* effect)
    {
        Layer::ptr_t square = TestSupport::solidLayer(kSquareId, IRect{20, 20, 44, 44}, 255, 255, 255, 255);
        if (effect)
            square.data()->EffectsForEdit().push_back(LayerEffect::ptr_t(effect));
        Layer::ptr_t backdrop = TestSupport::solidLayer(kBackdropId, IRect{0, 0, kSide, kSide}, 128, 128, 128, 255);
        ws.SetDocument(TestSupport::documentOf(ISize{kSide, kSide}, {square, backdrop}));
        ws.ConnectImageWindow(&link);
        settleEffectGraph(*ws.SceneGraph());
    }
    ~EffectScene()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ws.ConnectImageWindow(nullptr);
    }

    Layer* square() const { return ws.GetDocument()->FindLayer(kSquareId).data(); }
    const LayerEffect* effect() const { return square()->GetEffects().at(0).get(); }
    std::vector<int> composite()
    {
        settleEffectGraph(*ws.SceneGraph());
        const PlanePtr& p = ws.GetCompositePlane(2);
        std::vector<int> out;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const TestSupport::Pixel px = TestSupport::pixelAt(*p, x, y);
                out.insert(out.end(), {px.r, px.g, px.b, px.a});
            }
        return out;
    }
    int states() const
    {
        std::vector<UndoTreeDocument::ptr_t> before;
        ws.UndoTree().DocumentsBefore(before);
        return int(before.size());
    }
};

// The square's effect panel shown by a host, with the commands it records.
struct EffectShown {
    PanelHost* host = nullptr;
    EffectPanel* panel = nullptr;
    QStringList commands;
    bool recordedInTransaction = false;
    QMap<QString, QVariant> recorded;

    explicit EffectShown(EffectScene& s)
    {
        BaseAutomationUI* made = createEffectPanel(s.square(), 0);
        panel = qobject_cast<EffectPanel*>(made);
        if (!panel) {
            delete made;
            return;
        }
        host = new PanelHost(panel, &s.ws);
        panel->recording = true;
        QObject::connect(panel, &BaseAutomationUI::WriteCommand, panel,
                         [this, &s](const char* tag, WorkSpace*, SettingsGroupRO* params) {
                             commands << QString::fromUtf8(tag);
                             recordedInTransaction = s.ws.IsInTransaction();
                             if (params)
                                 for (const QString& key : params->allKeys())
                                     recorded[key] = params->value(key);
                         });
        host->show(QPoint(10, 10));
        QCoreApplication::processEvents();
    }
    template <class P> P* as() const { return qobject_cast<P*>(panel); }
    // Typed into the row's spin box and finished.
    static void type(GUI::Param* row, int v)
    {
        QSpinBox* box = row->spinBox()->spinBox();
        box->setValue(v);
        emit box->editingFinished();
    }
    static void turn(OrvikAngleParam* dial, int degrees)
    {
        dial->spinBox()->setValue(degrees);
        emit dial->spinBox()->editingFinished();
    }
};

struct EndToEndRow {
    const char* name;
    std::function<LayerEffect*()> make;
    // Drives the panel's real control.
    std::function<void(EffectPanel&)> drive;
    // The same change made on an effect directly.
    std::function<void(LayerEffect&)> direct;
    const char* recordedKey;
    QVariant recordedValue;
};

} // namespace

TEST(EffectPanels, EachPanelEditsLiveRecordsBeforeCommitAndUndoes)
{
    const std::vector<EndToEndRow> rows = {
        {"drop shadow distance", [] { return new DropShadow; },
         [](EffectPanel& p) { EffectShown::type(static_cast<DropShadowUI&>(p).form().slDistance, 9); },
         [](LayerEffect& e) { static_cast<DropShadow&>(e).params.distance = 9; }, "DropShadow/Distance", 9},
        {"inner shadow angle 120", [] {
             auto* e = new InnerShadow;
             e->params.distance = 10;
             return e;
         },
         [](EffectPanel& p) { EffectShown::turn(static_cast<InnerShadowUI&>(p).form().slAngle, 120); },
         [](LayerEffect& e) { static_cast<InnerShadow&>(e).params.angle = 120; }, "InnerShadow/Angle", 120},
        {"satin size", [] { return new Satin; },
         [](EffectPanel& p) { EffectShown::type(static_cast<SatinUI&>(p).form().slSize, 6); },
         [](LayerEffect& e) { static_cast<Satin&>(e).params.size = 6; }, "Satin/Size", 6},
        {"outer glow spread", [] { return new OuterGlow; },
         [](EffectPanel& p) { EffectShown::type(static_cast<OuterGlowUI&>(p).form().slSpread, 60); },
         [](LayerEffect& e) { static_cast<OuterGlow&>(e).params.spread = 60; }, "OuterGlow/Spread", 60},
        {"inner glow colour", [] { return new InnerGlow; },
         [](EffectPanel& p) { p.frame().swatch->setColor(DataStorage::ColorExchange(QColor(255, 0, 0))); },
         [](LayerEffect& e) { static_cast<InnerGlow&>(e).params.colour = DataStorage::ColorExchange(QColor(255, 0, 0)); },
         "InnerGlow/Size", 7},
        {"overlay colour", [] { return new ColorOverlay; },
         [](EffectPanel& p) { p.frame().swatch->setColor(DataStorage::ColorExchange(QColor(0, 0, 255))); },
         [](LayerEffect& e) { static_cast<ColorOverlay&>(e).params.colour = DataStorage::ColorExchange(QColor(0, 0, 255)); },
         "ColorOverlay/Disabled", QVariant()},
        {"stroke size 4", [] { return new ColorStroke; },
         [](EffectPanel& p) { EffectShown::type(static_cast<ColorStrokeUI&>(p).form().slSize, 4); },
         [](LayerEffect& e) { static_cast<ColorStroke&>(e).params.size = 4; }, "ColorStroke/Size", 4},
        {"bevel size", [] { return new Bevel; },
         [](EffectPanel& p) { EffectShown::type(static_cast<EmbossUI&>(p).form().slSize, 5); },
         [](LayerEffect& e) { static_cast<Bevel&>(e).params.size = 5; }, "Bevel/Size", 5},
    };
    for (const EndToEndRow& row : rows) {
        SCOPED_TRACE(row.name);
        LayerEffect* expectedEffect = row.make();
        row.direct(*expectedEffect);
        EffectScene expected(expectedEffect);
        EffectScene s(row.make());
        const std::vector<int> before = s.composite();
        const int statesBefore = s.states();
        EffectShown shown(s);
        ASSERT_TRUE(shown.panel);
        EXPECT_TRUE(s.ws.IsInTransaction());
        row.drive(*shown.panel);
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown.panel->editedLayer() != nullptr; }, 3000));
        const std::vector<int> live = s.composite();
        EXPECT_NE(live, before);
        EXPECT_EQ(live, expected.composite());

        shown.host->okButton()->click();
        EXPECT_FALSE(s.ws.IsInTransaction());
        EXPECT_EQ(s.states(), statesBefore + 1);
        EXPECT_EQ(s.ws.UndoTree().CurrentState().name, "Layer Effect Options");
        EXPECT_EQ(shown.commands, QStringList{"SetLayerEffectParams"});
        EXPECT_TRUE(shown.recordedInTransaction);
        if (row.recordedValue.isValid())
            EXPECT_EQ(shown.recorded.value(QString::fromLatin1(row.recordedKey)), row.recordedValue);
        else
            EXPECT_TRUE(shown.recorded.contains(QString::fromLatin1(row.recordedKey)));
        EXPECT_EQ(s.composite(), live);

        s.ws.Undo();
        EXPECT_EQ(s.composite(), before);
    }
}

namespace {

DropShadowUI& dropShadowOf(const EffectShown& shown)
{
    return *shown.as<DropShadowUI>();
}

const DropShadow& editedShadow(const EffectShown& shown)
{
    return static_cast<const DropShadow&>(*shown.panel->currentEffect());
}

} // namespace

TEST(EffectPanels, EndingWithoutARealChangeRollsBack)
{
    const std::vector<std::pair<const char*, std::function<void(EffectShown&)>>> rows = {
        {"untouched OK", [](EffectShown& e) { e.host->okButton()->click(); }},
        {"moved and back",
         [](EffectShown& e) {
             EffectShown::type(dropShadowOf(e).form().slDistance, 40);
             EffectShown::type(dropShadowOf(e).form().slDistance, 15);
             e.host->okButton()->click();
         }},
        {"knock-out toggled twice",
         [](EffectShown& e) {
             dropShadowOf(e).form().chkKnocks->click();
             dropShadowOf(e).form().chkKnocks->click();
             e.host->okButton()->click();
         }},
        {"cancel after an edit",
         [](EffectShown& e) {
             EffectShown::type(dropShadowOf(e).form().slSize, 3);
             e.host->cancelButton()->click();
         }},
    };
    EffectScene s(new DropShadow);
    const std::vector<int> before = s.composite();
    const int statesBefore = s.states();
    for (const auto& [name, act] : rows) {
        SCOPED_TRACE(name);
        EffectShown shown(s);
        ASSERT_TRUE(shown.panel);
        act(shown);
        EXPECT_FALSE(s.ws.IsInTransaction());
        EXPECT_EQ(s.states(), statesBefore);
        EXPECT_TRUE(shown.commands.isEmpty());
        EXPECT_EQ(s.composite(), before);
        QCoreApplication::processEvents();
    }
}

TEST(EffectPanels, TenRowEmissionsAreTenEditsButOneState)
{
    EffectScene s(new DropShadow);
    const int statesBefore = s.states();
    EffectShown shown(s);
    ASSERT_TRUE(shown.panel);
    for (int d = 1; d <= 10; ++d) {
        EffectShown::type(dropShadowOf(shown).form().slDistance, d);
        EXPECT_EQ(editedShadow(shown).params.distance, d);
    }
    shown.host->okButton()->click();
    EXPECT_EQ(s.states(), statesBefore + 1);
    EXPECT_EQ(shown.commands.size(), 1);
}

TEST(EffectPanels, ShownValuesThatTheRowsCannotHoldStayUntilMoved)
{
    auto* shadow = new DropShadow;
    shadow->params.distance = 3500;
    shadow->params.angle = -45;
    shadow->params.combiner.data()->SetOpacity(0.655f);
    shadow->params.combiner.data()->SetMode(LayerCombiner::kDissolve);
    EffectScene s(shadow);
    EffectShown shown(s);
    ASSERT_TRUE(shown.panel);
    const DropShadowUI& panel = dropShadowOf(shown);
    EXPECT_EQ(panel.form().slDistance->value(), 3000);
    EXPECT_EQ(panel.form().slAngle->spinBox()->value(), 315);
    EXPECT_EQ(panel.frame().slOpacity->value(), 65); // 0.655f lies just below 0.655
    EXPECT_EQ(panel.frame().cbBlendMode->currentIndex(), -1);
    EXPECT_EQ(panel.editedLayer(), nullptr);

    EffectShown::type(panel.form().slSize, 30);
    const DropShadow& edited = editedShadow(shown);
    EXPECT_EQ(edited.params.distance, 3500);
    EXPECT_EQ(edited.params.angle, -45);
    EXPECT_FLOAT_EQ(edited.params.combiner->opacity, 0.655f);
    EXPECT_EQ(edited.params.combiner->mode, LayerCombiner::kDissolve);
    EffectShown::type(panel.frame().slOpacity, 40);
    EXPECT_FLOAT_EQ(editedShadow(shown).params.combiner->opacity, 0.4f);
    shown.host->cancelButton()->click();

    // The other kinds' rows: satin distance, glow range.
    auto* satin = new Satin;
    satin->params.distance = 300;
    EffectScene satinScene(satin);
    EffectShown satinShown(satinScene);
    ASSERT_TRUE(satinShown.panel);
    EXPECT_EQ(satinShown.as<SatinUI>()->form().slDistance->value(), 250);
    satinShown.host->cancelButton()->click();
    auto* glow = new OuterGlow;
    glow->params.range = 0;
    EffectScene glowScene(glow);
    EffectShown glowShown(glowScene);
    ASSERT_TRUE(glowShown.panel);
    EXPECT_EQ(glowShown.as<OuterGlowUI>()->form().slRange->value(), 1);
    EXPECT_EQ(glowShown.panel->editedLayer(), nullptr);
    glowShown.host->cancelButton()->click();
}

TEST(EffectPanels, CustomContourBringsBackTheStartShapeAndPresetsKeepAntialiasAndNoise)
{
    auto* shadow = new DropShadow;
    shadow->params.contour.Points = {{0.f, 0.2f}, {0.5f, 0.9f}, {1.f, 0.4f}};
    shadow->params.contour.Smooth = {1, 0, 1};
    shadow->params.contour.Name = QStringLiteral("Mine");
    shadow->params.contour.Antialias = true;
    shadow->params.contour.Noise = 7;
    const EffectsContour start = shadow->params.contour;
    EffectScene s(shadow);
    EffectShown shown(s);
    ASSERT_TRUE(shown.panel);
    QComboBox* box = shown.panel->frame().cbContour;
    EXPECT_EQ(box->currentData().toInt(), -1);
    box->setCurrentIndex(box->findData(5));
    EffectsContour preset;
    preset.SetPreset(5);
    const EffectsContour& afterPreset = editedShadow(shown).params.contour;
    EXPECT_EQ(afterPreset.Points, preset.Points);
    EXPECT_TRUE(afterPreset.Antialias);
    EXPECT_EQ(afterPreset.Noise, 7);
    box->setCurrentIndex(box->findData(-1));
    EXPECT_EQ(editedShadow(shown).params.contour, start);
    shown.host->okButton()->click();
    EXPECT_TRUE(shown.commands.isEmpty()); // back to the start: rolled back
}

TEST(EffectPanels, DefaultAddsNothingOnDefaultsAndReplacesTheCombinerAfterEdits)
{
    EffectScene s(new DropShadow);
    EffectShown shown(s);
    ASSERT_TRUE(shown.panel);
    shown.panel->frame().btnDefault->click();
    EXPECT_EQ(shown.panel->editedLayer(), nullptr);

    DropShadowUI& panel = dropShadowOf(shown);
    EffectShown::type(panel.form().slSpread, 50);
    EffectShown::type(panel.frame().slOpacity, 20);
    const LayerCombiner* edited = editedShadow(shown).params.combiner.get();
    panel.frame().btnDefault->click();
    const DropShadow::EffectParams defaults;
    EXPECT_TRUE(editedShadow(shown).params == defaults);
    EXPECT_NE(editedShadow(shown).params.combiner.get(), edited);
    EXPECT_EQ(panel.form().slSpread->value(), 5);
    EXPECT_EQ(panel.frame().slOpacity->value(), 65);
    shown.host->okButton()->click();
    EXPECT_TRUE(shown.commands.isEmpty());
}

TEST(EffectPanels, AModeChangeGivesAnEffectWithoutCombinerTheKindsDefaultOne)
{
    auto* shadow = new DropShadow;
    shadow->params.combiner.reset();
    EffectScene s(shadow);
    EffectShown shown(s);
    ASSERT_TRUE(shown.panel);
    QComboBox* modes = shown.panel->frame().cbBlendMode;
    EXPECT_EQ(modes->currentData().toInt(), LayerCombiner::kNormal);
    EXPECT_EQ(shown.panel->frame().slOpacity->value(), 100);
    ASSERT_NE(modes->findData(21), -1);
    modes->setCurrentIndex(modes->findData(21));
    const LayerCombiner::ptr_t& made = editedShadow(shown).params.combiner;
    ASSERT_TRUE(made);
    EXPECT_EQ(made->mode, 21);
    EXPECT_FLOAT_EQ(made->opacity, 0.65f);
    shown.host->okButton()->click();
    EXPECT_EQ(shown.commands, QStringList{"SetLayerEffectParams"});
}

TEST(EffectPanels, AGoneLayerOrAMissingEffectIsLeftAlone)
{
    EffectScene s(new DropShadow);
    const std::vector<int> before = s.composite();
    Layer::ptr_t stranger = TestSupport::solidLayer(99, IRect{0, 0, 4, 4}, 0, 0, 0, 255);
    stranger.data()->EffectsForEdit().push_back(LayerEffect::ptr_t(new DropShadow));
    const std::vector<std::pair<const char*, std::pair<Layer*, int>>> rows = {
        {"layer not in the document", {stranger.data(), 0}},
        {"index past the effects", {s.square(), 3}},
        {"negative index", {s.square(), -1}},
    };
    for (const auto& [name, target] : rows) {
        SCOPED_TRACE(name);
        auto* panel = new DropShadowUI(target.first, target.second);
        PanelHost host(panel, &s.ws);
        host.show(QPoint(10, 10));
        QCoreApplication::processEvents();
        EffectShown::type(panel->form().slDistance, 77);
        panel->frame().btnDefault->click();
        EXPECT_EQ(panel->editedLayer(), nullptr);
        host.okButton()->click();
        EXPECT_FALSE(s.ws.IsInTransaction());
        EXPECT_EQ(s.composite(), before);
        QCoreApplication::processEvents();
    }
}

TEST(EffectPanels, EachEffectAndTheCombinerHandOutTheirPanelThroughCreateUI)
{
    struct Row {
        LayerEffect* effect;
        const char* panelClass;
    };
    const std::vector<Row> rows = {
        {new DropShadow, "Orvik::Document::DropShadowUI"},
        {new InnerShadow, "Orvik::Document::InnerShadowUI"},
        {new Satin, "Orvik::Document::SatinUI"},
        {new OuterGlow, "Orvik::Document::OuterGlowUI"},
        {new InnerGlow, "Orvik::Document::InnerGlowUI"},
        {new ColorOverlay, "Orvik::Document::ColorOverlayUI"},
        {new ColorStroke, "Orvik::Document::ColorStrokeUI"},
        {new Emboss, "Orvik::Document::EmbossUI"},
        {new Bevel, "Orvik::Document::EmbossUI"},
        {new Scarf, "Orvik::Document::EmbossUI"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.panelClass);
        EffectScene s(row.effect);
        const std::unique_ptr<BaseAutomationUI> panel(s.effect()->CreateUI(s.square(), 0));
        ASSERT_TRUE(panel);
        EXPECT_STREQ(panel->metaObject()->className(), row.panelClass);
        EXPECT_EQ(s.effect()->CreateUI(nullptr, 0), nullptr);
    }
    // A relief kind needs its effect for the defaults: a wrong index makes none.
    EffectScene relief(new Bevel);
    EXPECT_EQ(relief.effect()->CreateUI(relief.square(), 3), nullptr);

    EffectScene s(new DropShadow);
    ASSERT_TRUE(s.square()->GetCombiner());
    const std::unique_ptr<BaseAutomationUI> blending(s.square()->GetCombiner()->CreateUI(s.square()));
    EXPECT_TRUE(qobject_cast<CombinerUI*>(blending.get()));
    EXPECT_EQ(s.square()->GetCombiner()->CreateUI(nullptr), nullptr);
    // Without their layer neither has anything to edit.
    LayerCombiner looseCombiner;
    DropShadow looseEffect;
    EXPECT_EQ(static_cast<Scriptable&>(looseCombiner).CreateUI(), nullptr);
    EXPECT_EQ(static_cast<Scriptable&>(looseEffect).CreateUI(), nullptr);
}

TEST(EffectPanels, FormsCarryTheirNamesRangesAndTexts)
{
    struct Row {
        LayerEffect* effect;
        const char* formClass;
        const char* title;
        const char* swatch;
        bool noise;
    };
    const std::vector<Row> rows = {
        {new DropShadow, "DropShadowUIClass", "Drop Shadow", "shadowColor", true},
        {new InnerShadow, "InnerShadowUIClass", "Inner Shadow", "shadowColor", true},
        {new Satin, "SatinUIClass", "Satin", "satinColor", false},
        {new OuterGlow, "OuterGlowUIClass", "Outer Glow", "glowColor", true},
        {new InnerGlow, "InnerGlowUIClass", "Inner Glow", "glowColor", true},
        {new ColorOverlay, "ColorOverlayUIClass", "Color Overlay", "overlayColor", false},
        {new ColorStroke, "ColorStrokeUIClass", "Color Stroke", "satinColor", false},
        {new Bevel, "EmbossUIClass", "Bevel", "highlightColor", false},
    };
    const QString grabs = qEnvironmentVariable("ORVIK_PANEL_GRABS");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.formClass);
        EffectScene s(row.effect);
        EffectShown shown(s);
        ASSERT_TRUE(shown.panel);
        EXPECT_EQ(shown.panel->objectName(), row.formClass);
        EXPECT_EQ(shown.panel->frame().groupBox_DropShadow->title(), row.title);
        EXPECT_EQ(shown.panel->frame().swatch->objectName(), row.swatch);
        EXPECT_EQ(shown.panel->frame().slNoise != nullptr, row.noise);
        if (shown.panel->frame().chkAntialias)
            EXPECT_FALSE(shown.panel->frame().chkAntialias->isVisibleTo(shown.panel));
        EXPECT_EQ(shown.panel->frame().cbBlendMode->findData(LayerCombiner::kPassThrough), -1);
        EXPECT_EQ(shown.panel->frame().cbBlendMode->findData(LayerCombiner::kDissolve), -1);
        if (shown.panel->frame().cbContour)
            EXPECT_EQ(shown.panel->frame().cbContour->count(), 14); // Custom, separator, twelve presets
        const QImage image = shown.host->popup()->grab().toImage();
        EXPECT_FALSE(image.isNull());
        if (!grabs.isEmpty())
            image.save(grabs + QLatin1Char('/') + QLatin1String(row.formClass) + QStringLiteral(".png"));
        shown.host->cancelButton()->click();
        QCoreApplication::processEvents();
    }
    // The glows' spread and choke show "%", the shadow's spread a bare number.
    EffectScene s(new DropShadow);
    EffectShown shown(s);
    ASSERT_TRUE(shown.panel);
    EXPECT_EQ(dropShadowOf(shown).form().slSpread->suffix(), QString());
    EXPECT_EQ(dropShadowOf(shown).form().slDistance->maximum(), 3000);
    // The distance slider's middle reads 50 px.
    GUI::GeneralSlider* slider = dropShadowOf(shown).form().slDistance->slider();
    slider->setValue((slider->minimum() + slider->maximum()) / 2);
    EXPECT_EQ(dropShadowOf(shown).form().slDistance->value(), 50);
    shown.host->cancelButton()->click();
}

TEST(EffectPanels, StrokeRowsPositionsAndDefaultOnPress)
{
    auto* stroke = new ColorStroke;
    stroke->params.position = LayerEffect::Outside;
    EffectScene s(stroke);
    EffectShown shown(s);
    ASSERT_TRUE(shown.panel);
    const ColorStrokeUI& panel = *shown.as<ColorStrokeUI>();
    EXPECT_EQ(panel.form().cbPosition->currentText(), "Outer");
    EXPECT_EQ(panel.form().slSize->minimum(), 1);
    EXPECT_EQ(panel.form().slSmooth->maximum(), 50);
    EffectShown::type(panel.form().slSize, 3); // its value already
    EXPECT_EQ(panel.editedLayer(), nullptr);
    panel.form().cbPosition->setCurrentIndex(panel.form().cbPosition->findData(LayerEffect::Inside));
    EXPECT_EQ(static_cast<const ColorStroke&>(*panel.currentEffect()).params.position, LayerEffect::Inside);
    // Chosen by what the user reads.
    for (const auto& [text, position] : {std::pair{"Center", LayerEffect::Centre}, std::pair{"Outer", LayerEffect::Outside},
                                         std::pair{"Inner", LayerEffect::Inside}}) {
        panel.form().cbPosition->setCurrentIndex(panel.form().cbPosition->findText(text));
        EXPECT_EQ(static_cast<const ColorStroke&>(*panel.currentEffect()).params.position, position) << text;
    }
    // Default acts as the button goes down.
    QTest::mousePress(panel.frame().btnDefault, Qt::LeftButton);
    EXPECT_TRUE(static_cast<const ColorStroke&>(*panel.currentEffect()).params == ColorStroke::EffectParams());
    QTest::mouseRelease(panel.frame().btnDefault, Qt::LeftButton);
    shown.host->okButton()->click();
    EXPECT_EQ(shown.commands, QStringList{"SetLayerEffectParams"}); // outside before, centre now

    // An overlay in Multiply at 65 %: Screen edits the document's copy only.
    auto* overlay = new ColorOverlay;
    overlay->params.combiner.data()->SetMode(11);
    overlay->params.combiner.data()->SetOpacity(0.65f);
    EffectScene o(overlay);
    const std::vector<int> before = o.composite();
    EffectShown overlayShown(o);
    ASSERT_TRUE(overlayShown.panel);
    QComboBox* modes = overlayShown.panel->frame().cbBlendMode;
    EXPECT_EQ(modes->currentData().toInt(), 11);
    EXPECT_EQ(overlayShown.panel->frame().slOpacity->value(), 65);
    modes->setCurrentIndex(modes->findData(21));
    EXPECT_EQ(overlayShown.panel->currentEffect()->GetCombiner()->mode, 21);
    EXPECT_EQ(overlayShown.panel->layer()->GetEffects()[0]->GetCombiner()->mode, 11);
    overlayShown.host->cancelButton()->click();
    EXPECT_EQ(o.composite(), before);
}

TEST(EffectPanels, StrokeEditsHaveThePendingSceneWorkDoneAtOnceOverlayEditsLeaveIt)
{
    struct Row {
        const char* name;
        std::function<LayerEffect*()> make;
        bool atOnce;
    };
    const Row rows[] = {{"overlay", [] { return new ColorOverlay; }, false},
                        {"stroke", [] { return new ColorStroke; }, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EffectScene s(row.make());
        EffectShown shown(s);
        ASSERT_TRUE(shown.panel);
        // A document change waiting for the workspace's next round: only the
        // immediate request (change bit 0x400000) has it worked off now.
        s.ws.NotifyChanges(0x1);
        ASSERT_EQ(s.ws.PendingChangeBits() & 0x1, 0x1);
        shown.panel->frame().swatch->setColor(DataStorage::ColorExchange(QColor(0, 0, 255)));
        ASSERT_TRUE(shown.panel->editedLayer());
        EXPECT_EQ((s.ws.PendingChangeBits() & 0x1) == 0, row.atOnce);
        EffectShown::type(shown.panel->frame().slOpacity, 40);
        EXPECT_FLOAT_EQ(shown.panel->currentEffect()->GetCombiner()->opacity, 0.4f);
        EXPECT_EQ((s.ws.PendingChangeBits() & 0x1) == 0, row.atOnce);
        shown.host->cancelButton()->click();
        QCoreApplication::processEvents();
    }
}

TEST(EffectPanels, ReliefTitlesDefaultsDirectionAndCarriedFields)
{
    const std::vector<std::pair<LayerEffect*, const char*>> titles = {
        {new Bevel, "Bevel"}, {new Emboss, "BaseEmboss"}, {new Scarf, "Scarf"}};
    for (const auto& [effect, title] : titles) {
        EffectScene s(effect);
        EffectShown shown(s);
        ASSERT_TRUE(shown.panel);
        EXPECT_EQ(shown.panel->frame().groupBox_DropShadow->title(), title);
        shown.host->cancelButton()->click();
        QCoreApplication::processEvents();
    }

    auto* bevel = new Bevel;
    bevel->params.highlightCombiner.data()->SetOpacity(0.804f);
    bevel->params.shadowCombiner.data()->SetOpacity(0.29f);
    bevel->params.position = 2;
    EffectScene s(bevel);
    EffectShown shown(s);
    ASSERT_TRUE(shown.panel);
    const EmbossUI& panel = *shown.as<EmbossUI>();
    auto params = [&] { return static_cast<const BaseEmboss&>(*panel.currentEffect()).params; };
    EXPECT_EQ(panel.form().slHighlightOpacity->value(), 80);
    EXPECT_EQ(panel.form().slShadowOpacity->value(), 29); // 0.29f × 100 rounded, not cut to 28
    EXPECT_FALSE(panel.form().framePosition->isVisibleTo(shown.panel));
    EXPECT_FALSE(panel.form().wContour->isVisibleTo(shown.panel));
    EXPECT_EQ(panel.form().cbPosition->currentData().toInt(), 2);
    EffectShown::type(panel.form().slHighlightOpacity, 80); // the same whole percent
    EXPECT_EQ(panel.editedLayer(), nullptr);

    panel.form().btnDown->click();
    const Layer* edited = panel.editedLayer();
    ASSERT_TRUE(edited);
    EXPECT_FALSE(params().isUp);
    const LayerEffect* afterFirst = panel.currentEffect();
    panel.form().btnDown->click();
    EXPECT_EQ(panel.currentEffect(), afterFirst);
    EXPECT_FALSE(params().isUp);

    EffectShown::turn(panel.form().slAngle, 359);
    EXPECT_EQ(params().angle, 359);
    EffectShown::type(panel.form().slShadowOpacity, 50);
    EXPECT_FLOAT_EQ(params().shadowCombiner->opacity, 0.5f);
    EXPECT_FLOAT_EQ(params().highlightCombiner->opacity, 0.804f);
    shown.host->okButton()->click();
    EXPECT_EQ(shown.commands, QStringList{"SetLayerEffectParams"});
    EXPECT_EQ(shown.recorded.value("Bevel/Position").toInt(), 2);

    // Default: nothing on a fresh bevel; after edits 80 % and Normal for both.
    EffectScene fresh(new Bevel);
    EffectShown again(fresh);
    ASSERT_TRUE(again.panel);
    const EmbossUI& p2 = *again.as<EmbossUI>();
    p2.frame().btnDefault->click();
    EXPECT_EQ(p2.editedLayer(), nullptr);
    EffectShown::type(p2.form().slShadowOpacity, 50);
    p2.form().cbShadowMode->setCurrentIndex(p2.form().cbShadowMode->findData(21));
    p2.frame().btnDefault->click();
    EXPECT_EQ(p2.form().slShadowOpacity->value(), 80);
    EXPECT_EQ(p2.form().cbShadowMode->currentData().toInt(), LayerCombiner::kNormal);
    EXPECT_TRUE(static_cast<const BaseEmboss&>(*p2.currentEffect()).params == Bevel().params);
    again.host->okButton()->click();
    EXPECT_TRUE(again.commands.isEmpty());
}

namespace {

// One integer row of a style panel and the effect field it edits.
struct OwnRow {
    const char* name;
    std::function<GUI::Param*(EffectPanel&)> row;
    std::function<int(const LayerEffect&)> get;
    std::function<void(LayerEffect&, int)> set;
    int stored;   // in the effect when the panel opens
    int typed;    // typed into the row
    int expected; // the field afterwards: the row's range holds it
};

template <class Panel, class Effect>
OwnRow ownRow(const char* name, GUI::Param* Panel::Form::*row, std::int32_t Effect::EffectParams::*field, int stored,
              int typed, int expected)
{
    return {name, [row](EffectPanel& p) { return static_cast<Panel&>(p).form().*row; },
            [field](const LayerEffect& e) { return int(static_cast<const Effect&>(e).params.*field); },
            [field](LayerEffect& e, int v) { static_cast<Effect&>(e).params.*field = v; }, stored, typed, expected};
}

template <class Effect> OwnRow noiseRow(int stored, int typed, int expected)
{
    return {"noise", [](EffectPanel& p) { return p.frame().slNoise; },
            [](const LayerEffect& e) { return int(static_cast<const Effect&>(e).params.contour.Noise); },
            [](LayerEffect& e, int v) { static_cast<Effect&>(e).params.contour.Noise = v; }, stored, typed, expected};
}

} // namespace

TEST(EffectPanels, EveryOwnRowShowsAndEditsItsOwnFieldWithinItsRange)
{
    struct Kind {
        const char* name;
        std::function<LayerEffect*()> make;
        std::vector<OwnRow> rows;
    };
    using DS = DropShadowUI;
    using IS = InnerShadowUI;
    using SA = SatinUI;
    using OG = OuterGlowUI;
    using IG = InnerGlowUI;
    // Stored values differ from each other and from the defaults; typed
    // values reach each row's ends (percent 0..100, range 1..100, size
    // 0..250, shadow distance 0..3000, satin distance 0..250; stroke size
    // 1..250 and smooth 0..50; relief smooth
    // 0..50, size 1..250, altitude 0..90, depth 1..150, border 1..99).
    const std::vector<Kind> kinds = {
        {"drop shadow", [] { return new DropShadow; },
         {ownRow<DS, DropShadow>("distance", &DS::Form::slDistance, &DropShadow::EffectParams::distance, 40, 3000, 3000),
          ownRow<DS, DropShadow>("spread", &DS::Form::slSpread, &DropShadow::EffectParams::spread, 31, 101, 100),
          ownRow<DS, DropShadow>("size", &DS::Form::slSize, &DropShadow::EffectParams::size, 12, 251, 250),
          noiseRow<DropShadow>(7, 100, 100)}},
        {"inner shadow", [] { return new InnerShadow; },
         {ownRow<IS, InnerShadow>("distance", &IS::Form::slDistance, &InnerShadow::EffectParams::distance, 25, 3001, 3000),
          ownRow<IS, InnerShadow>("choke", &IS::Form::slChoke, &InnerShadow::EffectParams::choke, 35, 101, 100),
          ownRow<IS, InnerShadow>("size", &IS::Form::slSize, &InnerShadow::EffectParams::size, 14, 250, 250),
          noiseRow<InnerShadow>(9, 100, 100)}},
        {"satin", [] { return new Satin; },
         {ownRow<SA, Satin>("distance", &SA::Form::slDistance, &Satin::EffectParams::distance, 44, 251, 250),
          ownRow<SA, Satin>("size", &SA::Form::slSize, &Satin::EffectParams::size, 16, 250, 250)}},
        {"outer glow", [] { return new OuterGlow; },
         {ownRow<OG, OuterGlow>("spread", &OG::Form::slSpread, &OuterGlow::EffectParams::spread, 20, 101, 100),
          ownRow<OG, OuterGlow>("size", &OG::Form::slSize, &OuterGlow::EffectParams::size, 11, 250, 250),
          ownRow<OG, OuterGlow>("range", &OG::Form::slRange, &OuterGlow::EffectParams::range, 60, 0, 1),
          noiseRow<OuterGlow>(3, 100, 100)}},
        {"inner glow", [] { return new InnerGlow; },
         {ownRow<IG, InnerGlow>("choke", &IG::Form::slChoke, &InnerGlow::EffectParams::choke, 22, 101, 100),
          ownRow<IG, InnerGlow>("size", &IG::Form::slSize, &InnerGlow::EffectParams::size, 13, 0, 0),
          ownRow<IG, InnerGlow>("range", &IG::Form::slRange, &InnerGlow::EffectParams::range, 70, 0, 1),
          noiseRow<InnerGlow>(4, 100, 100)}},
        {"colour stroke", [] { return new ColorStroke; },
         {ownRow<ColorStrokeUI, ColorStroke>("size", &ColorStrokeUI::Form::slSize, &ColorStroke::EffectParams::size, 5,
                                             0, 1),
          ownRow<ColorStrokeUI, ColorStroke>("smooth", &ColorStrokeUI::Form::slSmooth,
                                             &ColorStroke::EffectParams::smooth, 6, 51, 50)}},
        {"bevel", [] { return new Bevel; },
         {ownRow<EmbossUI, BaseEmboss>("smooth", &EmbossUI::Form::slSmooth, &BaseEmboss::EffectParams::smooth, 4, 51, 50),
          ownRow<EmbossUI, BaseEmboss>("size", &EmbossUI::Form::slSize, &BaseEmboss::EffectParams::size, 9, 0, 1),
          ownRow<EmbossUI, BaseEmboss>("altitude", &EmbossUI::Form::slAltitude, &BaseEmboss::EffectParams::altitude,
                                       7, 91, 90),
          ownRow<EmbossUI, BaseEmboss>("depth", &EmbossUI::Form::slDepth, &BaseEmboss::EffectParams::depth, 30, 151,
                                       150),
          ownRow<EmbossUI, BaseEmboss>("border", &EmbossUI::Form::slBorder, &BaseEmboss::EffectParams::border, 51, 0,
                                       1)}},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        LayerEffect* effect = kind.make();
        for (const OwnRow& r : kind.rows)
            r.set(*effect, r.stored);
        EffectScene s(effect);
        EffectShown shown(s);
        ASSERT_TRUE(shown.panel);
        for (const OwnRow& r : kind.rows)
            EXPECT_EQ(r.row(*shown.panel)->value(), r.stored) << r.name;
        std::vector<int> now;
        for (const OwnRow& r : kind.rows)
            now.push_back(r.stored);
        for (std::size_t i = 0; i < kind.rows.size(); ++i) {
            SCOPED_TRACE(kind.rows[i].name);
            EffectShown::type(kind.rows[i].row(*shown.panel), kind.rows[i].typed);
            now[i] = kind.rows[i].expected;
            const LayerEffect* edited = shown.panel->currentEffect();
            ASSERT_TRUE(edited);
            for (std::size_t j = 0; j < kind.rows.size(); ++j)
                EXPECT_EQ(kind.rows[j].get(*edited), now[j]) << kind.rows[j].name;
        }
        shown.host->cancelButton()->click();
        QCoreApplication::processEvents();
    }
}
