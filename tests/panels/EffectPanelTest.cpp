// The shadow, glow and satin panels end to end: shown by the panel host
// over one opaque square above a grey backdrop, driven through their rows,
// kept or discarded; and the rules their shared frame follows.
#include "document/scenegraph/GraphHarness.h"
#include "view/ImageWindowFixture.h"

#include "app/SettingsGroup.h"
#include "document/Layer.h"
#include "document/PanelFactories.h"
#include "document/WorkSpace.h"
#include "document/effects/DropShadow.h"
#include "document/effects/InnerGlow.h"
#include "document/effects/InnerShadow.h"
#include "document/effects/OuterGlow.h"
#include "document/effects/Satin.h"
#include "gui/widgets/ColorWidget.h"
#include "gui/widgets/OrvikAngle.h"
#include "gui/widgets/OrvikSpinBox.h"
#include "gui/widgets/Param.h"
#include "panels/PanelHost.h"
#include "panels/effects/ShadowPanels.h"
#include "view/WorkSpaceViewLink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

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
        EXPECT_EQ(shown.recorded.value(QString::fromLatin1(row.recordedKey)), row.recordedValue);
        EXPECT_EQ(s.composite(), live);

        s.ws.Undo();
        EXPECT_EQ(s.composite(), before);
    }
}
