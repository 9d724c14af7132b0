// The shapes layer panel and its fill and stroke pages, over a red square
// shapes layer above a grey backdrop.
#include "document/scenegraph/GraphHarness.h"
#include "view/ImageWindowFixture.h"

#include "app/OrvikApplication.h"
#include "app/SettingsGroup.h"
#include "document/Layer.h"
#include "document/WorkSpace.h"
#include "document/layers/ShapesLayer.h"
#include "gui/PopupDialog.h"
#include "gui/widgets/ColorPalette.h"
#include "gui/widgets/ColorWidget.h"
#include "gui/widgets/RecentColors.h"
#include "gui/widgets/OrvikSpinBox.h"
#include "gui/widgets/Param.h"
#include "panels/PanelHost.h"
#include "panels/effects/ShapesPanels.h"
#include "storage/VPath.h"
#include "view/WorkSpaceViewLink.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Orvik;
using namespace Orvik::Document;

namespace {

// The backdrop takes id 1, so this one is free for the shapes layer. The scene finds its layer by
// this id each time instead of keeping a pointer, because an edit puts another layer object into
// the document.
constexpr std::uint32_t kShapesId = 2;

// Pumps the event loop until the scene graph has nothing left to do, and returns false if that
// takes 60 seconds or more. Pixels may be read only after this, since an edit reaches the
// composite through events and graph work that run later.
bool settleShapesGraph(Document::Detail::cSceneGraph& g)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // An idle run state is not enough by itself: a validation may still be waiting or work may
        // still be going on, and pixels read then could belong to the picture before the edit. All
        // three must agree within one pass.
        if (g.GetRunState() == Document::Detail::cSceneGraph::Idle && !g.ValidationPending() && !g.IsWorking())
            return true;
    }
    return false;
}

// A red 24 × 24 rectangle path at (20, 20) (or at a fractional place) over
// a grey backdrop, shown in an image window.
struct ShapesScene {
    // Members are destroyed in reverse order: the workspace first, then the link, then the window
    // that the link points at. Keep this order when adding members.
    Orvik::Test::ImageWindowFixture f{0, 0, 400, 300};
    DataView::ImageWindowLink link{f.window.get()};
    WorkSpace ws{3, false};

    // Builds the whole scene and returns once the first composite has been waited for. The hook
    // sees the shape with its path, place and red fill already set, and runs before the extent is
    // read and the plane rendered, so whatever it changes is part of both.
    explicit ShapesScene(DPoint at = DPoint{20, 20}, const std::function<void(ShapesLayer::sDataHolder&)>& prepare = {})
    {
        ShapesLayer::ptr_t layer = ShapesLayer::ptr_t::make();
        layer.data()->SetId(kShapesId);
        layer.data()->SetBlendChannels(DataStorage::ChannelSet(TestSupport::kRgba | (1u << 14) | (1u << 17)));
        layer.data()->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
        ShapesLayer::sDataHolder* d = layer.data()->shapeData.detach();
        auto paths = SharedPtr<DataStorage::VPaths>::make();
        DataStorage::VPaths::PathPtr p = DataStorage::VPaths::PathPtr::make();
        p.data()->setRect(DRect{0, 0, 24, 24});
        paths.data()->paths().push_back(p);
        d->paths = paths;
        d->position = at;
        d->fill.color = DataStorage::ColorExchange(QColor(255, 0, 0));
        if (prepare)
            prepare(*d);
        // The layer begins where the rendered plane begins, which is the path's position less the
        // room the stroke needs on each side. It has to follow the hook, as a stroke set there
        // changes the extent. Without a stroke the default scene has its layer at (20, 20).
        layer.data()->SetOffset(at.x - d->StrokeExtent(), at.y - d->StrokeExtent());
        d->Render(ISize{64, 64}, nullptr, nullptr);
        layer.data()->CalcBounds(nullptr);
        Layer::ptr_t backdrop = TestSupport::solidLayer(1, IRect{0, 0, 64, 64}, 128, 128, 128, 255);
        // The list runs from the top layer down, so the shapes layer covers the backdrop.
        ws.SetDocument(TestSupport::documentOf(ISize{64, 64}, {Layer::ptr_t(layer.data()), backdrop}));
        ws.ConnectImageWindow(&link);
        settleShapesGraph(*ws.SceneGraph());
    }
    // Objects waiting for a deferred delete are destroyed here, while the workspace and the window
    // are still alive. Left until later, they would go after members they may still refer to. The
    // window is unhooked from the workspace only after that.
    ~ShapesScene()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ws.ConnectImageWindow(nullptr);
    }
    // Looks the layer up in the current document on each call. Don't keep the result across an
    // edit: the document may then hold a different object.
    ShapesLayer* layer() const
    {
        return qobject_cast<ShapesLayer*>(ws.GetDocument()->FindLayer(kShapesId).data());
    }
    // Waits for the graph, then flattens the 64 × 64 composite row by row into four numbers a
    // pixel, 16384 in all. Pixel (x, y) begins at (y * 64 + x) * 4, so (20, 20) begins at 5200.
    // Two pictures can then be compared with a plain == on the vectors.
    std::vector<int> composite()
    {
        settleShapesGraph(*ws.SceneGraph());
        const PlanePtr& p = ws.GetCompositePlane(2);
        std::vector<int> out;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const TestSupport::Pixel px = TestSupport::pixelAt(*p, x, y);
                out.insert(out.end(), {px.r, px.g, px.b, px.a});
            }
        return out;
    }
    int red(int x, int y)
    {
        settleShapesGraph(*ws.SceneGraph());
        return TestSupport::pixelAt(*ws.GetCompositePlane(2), x, y).r;
    }
    // Counts the documents the undo tree lists before the current one. The tests use only the
    // difference between two calls, so what the scene itself put there does not matter.
    int states() const
    {
        std::vector<UndoTreeDocument::ptr_t> before;
        ws.UndoTree().DocumentsBefore(before);
        return int(before.size());
    }
};

struct ShapesShown {
    PanelHost* host = nullptr;
    ShapesLayerUI* panel = nullptr;
    int commands = 0;

    // Opens the panel through its host, as the program would for a layer. If there is no host, or
    // its panel is of another type, the panel stays null and nothing is shown, so each test must
    // assert the panel before using it.
    explicit ShapesShown(ShapesScene& s)
    {
        host = PanelHost::forLayer(s.layer(), &s.ws);
        panel = host ? qobject_cast<ShapesLayerUI*>(host->panel()) : nullptr;
        if (!panel)
            return;
        // Recording is switched on so that a command count of zero means something: it then cannot
        // be zero merely because the panel was not recording.
        panel->recording = true;
        QObject::connect(panel, &BaseAutomationUI::WriteCommand, panel, [this] { ++commands; });
        host->show(QPoint(10, 10));
        QCoreApplication::processEvents();
    }
    // Stands in for typing into a row. Setting the value from code sends only the change signal,
    // and sends none if the value is the same, while editingFinished comes from user input alone;
    // it is therefore emitted by hand. The box clamps the value to its own range first.
    static void type(GUI::Param* row, int v)
    {
        QSpinBox* box = row->spinBox()->spinBox();
        box->setValue(v);
        emit box->editingFinished();
    }
};

} // namespace

// Follows one edit from the row to the undo tree: the typed width goes into the edited layer, the
// composite changes while the popup is still open, OK turns the open transaction into a single
// state, and undo brings back the first picture.
TEST(ShapesPanel, TypedStrokeWidthRendersLiveAndOkKeepsOneStateWithoutCommand)
{
    ShapesScene s;
    const std::vector<int> before = s.composite();
    ASSERT_EQ(s.red(30, 30), 255);
    const int statesBefore = s.states();
    ShapesShown shown(s);
    ASSERT_TRUE(shown.panel);
    EXPECT_TRUE(s.ws.IsInTransaction());
    EXPECT_EQ(shown.panel->tabs()->tabText(0), "Fill");
    EXPECT_EQ(shown.panel->tabs()->tabText(1), "Stroke");
    ShapesShown::type(shown.panel->strokePage()->form().vStrokeWidth, 4);
    ASSERT_TRUE(shown.panel->editedLayer());
    EXPECT_EQ(shown.panel->editedLayer()->shapeData->stroke.mode, 1); // the row turned the stroke on
    EXPECT_EQ(shown.panel->editedLayer()->shapeData->stroke.width, 4u);
    const std::vector<int> live = s.composite();
    EXPECT_NE(live, before);
    // This is the corner pixel of the square. Zero tells the black stroke from both the red fill
    // (255) and the grey backdrop (128).
    EXPECT_EQ(s.red(20, 20), 0); // black stroke on the edge
    // The extent grew by whole pixels: origin = path origin less the new extent (miter: twice the width).
    EXPECT_EQ(shown.panel->editedLayer()->GetOffset().x, 20 - 8);
    EXPECT_EQ(shown.panel->editedLayer()->GetOffset().y, 20 - 8);

    // Saves pictures of both pages, but only when the environment variable names a folder. The
    // second needs the stroke tab brought to the front first, since a grab shows the current tab.
    // No expectation depends on this block.
    if (const QString dir = qEnvironmentVariable("ORVIK_PANEL_GRABS"); !dir.isEmpty()) {
        shown.host->popup()->grab().save(dir + QStringLiteral("/ShapesFill.png"));
        shown.panel->tabs()->setCurrentIndex(1);
        shown.host->popup()->grab().save(dir + QStringLiteral("/ShapesStroke.png"));
    }
    // The transaction opened by showing the panel ends here. However many live changes came
    // before, the undo tree must grow by exactly one state.
    shown.host->okButton()->click();
    EXPECT_FALSE(s.ws.IsInTransaction());
    EXPECT_EQ(s.states(), statesBefore + 1);
    EXPECT_EQ(s.ws.UndoTree().CurrentState().name, "Shapes Layer Property");
    EXPECT_EQ(shown.commands, 0);
    s.ws.Undo();
    // Compares every pixel, so a stroke left behind outside the square would be found too.
    EXPECT_EQ(s.composite(), before);
}

// The fractional position matters here: a colour edit that worked the offset out afresh or rounded
// it would shift the layer by part of a pixel.
TEST(ShapesPanel, ColourOnlyKeepsTheLayerInPlaceAndUnchangedOkRollsBack)
{
    ShapesScene s(DPoint{20.5, 20.25});
    const int statesBefore = s.states();
    const DPoint offset = s.layer()->GetOffset();
    {
        ShapesShown shown(s);
        ASSERT_TRUE(shown.panel);
        ShapesShown::type(shown.panel->fillPage()->colourForm().opacity, 50);
        ASSERT_TRUE(shown.panel->editedLayer());
        EXPECT_EQ(shown.panel->editedLayer()->GetOffset().x, offset.x);
        EXPECT_EQ(shown.panel->editedLayer()->GetOffset().y, offset.y);
        // Rectangles moved by the floored position (20, 20).
        const IRect dirty = shown.panel->lastDirty().boundingRect();
        EXPECT_EQ(dirty.left, 20);
        EXPECT_EQ(dirty.top, 20);
        // Back to full opacity the shape equals the one the panel opened with, so OK adds no state
        // even though two edits were made in between.
        ShapesShown::type(shown.panel->fillPage()->colourForm().opacity, 100);
        shown.host->okButton()->click();
        EXPECT_EQ(s.states(), statesBefore);
    }
    // Lets what the first popup left in the event queue run before a second panel is opened on the
    // same layer.
    QCoreApplication::processEvents();
    {
        ShapesShown shown(s);
        ASSERT_TRUE(shown.panel);
        shown.host->okButton()->click();
        EXPECT_EQ(s.states(), statesBefore);
        EXPECT_FALSE(s.ws.IsInTransaction());
    }
}

TEST(ShapesPanel, FillPageModeSwitchingHexAndScale)
{
    // The page writes straight into this fill through the pointer it is given, with no panel or
    // workspace involved. The fill is declared first so that it outlives the page.
    ShapeFill fill;
    fill.mode = ShapeFill::None;
    ShapesFillUI page(&fill);
    page.Build();
    QSignalSpy updates(&page, SIGNAL(DefferedUpdate()));
    // The gradient's opacity row keeps the mode; both rows agree.
    ShapesShown::type(page.form().vGrOpacity, 40);
    EXPECT_EQ(fill.mode, ShapeFill::None);
    EXPECT_EQ(page.colourForm().opacity->value(), 40);
    ShapesShown::type(page.colourForm().opacity, 60);
    EXPECT_EQ(fill.mode, ShapeFill::Solid);
    EXPECT_TRUE(page.form().rbFillSolidColor->isChecked());
    EXPECT_EQ(page.form().vGrOpacity->value(), 60);

    // An equal colour with the mode none still announces the switch.
    fill.mode = ShapeFill::None;
    // The mode was written behind the page's back, so the widgets must be brought into line before
    // the next step. Clearing the spy afterwards leaves only the signals of the call under test in
    // the count.
    page.UpdateControls();
    updates.clear();
    // The slot is reached by name, so the argument type has to be spelled with its full namespace,
    // just as the slot declares it. A mismatch would show only at run time, as a call that does
    // nothing.
    QMetaObject::invokeMethod(&page, "OnColorFinished", Q_ARG(Orvik::DataStorage::ColorExchange, fill.color));
    EXPECT_EQ(fill.mode, ShapeFill::Solid);
    EXPECT_EQ(updates.count(), 1);

    struct Hex {
        const char* text;
        QColor colour;
    };
    for (const Hex& h : {Hex{"#00FF00", QColor(0, 255, 0)}, Hex{"0000FF", QColor(0, 0, 255)}, Hex{"", QColor(0, 0, 0)}}) {
        // The starting colour equals none of the expected ones, so a text that was ignored cannot
        // pass for one that was read.
        fill.color = DataStorage::ColorExchange(QColor(1, 2, 3));
        QMetaObject::invokeMethod(&page, "onTextChanged", Q_ARG(QString, QString::fromLatin1(h.text)));
        EXPECT_EQ(fill.color.toQColor(), h.colour) << h.text;
    }

    // The slider value is a percentage held between 10 and 150: 5 becomes 0.10, 200 becomes 1.50
    // and 29 stays 0.29. The last is there for rounding: 0.29 * 100 is slightly below 29 in a
    // double, so cutting it off on the way back to the widget would show 28.
    for (const auto& [v, x] : {std::pair{5, 0.10}, std::pair{200, 1.50}, std::pair{29, 0.29}}) {
        QMetaObject::invokeMethod(&page, "OnGrScale", Q_ARG(int, v));
        EXPECT_DOUBLE_EQ(fill.layout.scale, x);
        page.UpdateControls();
        EXPECT_EQ(page.form().vGrScale->value(), int(std::lround(x * 100)));
    }
    // Starting from the gradient mode shows that the defaults button resets the mode as well as
    // the colour.
    fill.mode = ShapeFill::Gradient;
    page.form().bnDefaultsFill->click();
    EXPECT_EQ(fill.mode, ShapeFill::Solid);
    EXPECT_EQ(fill.color.toQColor(), QColor(0, 0, 0));
}

TEST(ShapesPanel, FillPageTakesAGradientThatOnlyDropsItsLastStops)
{
    // Two stops at the end; the editor drops one, leaving the first two as
    // they were: still a change.
    ShapeFill fill;
    fill.mode = ShapeFill::Gradient;
    // A default gradient has two stops, so repeating the last one gives three, of which the first
    // two equal the default's.
    fill.gradient.addStop(fill.gradient.stops.back());
    ASSERT_EQ(fill.gradient.stops.size(), 3u);
    ShapesFillUI page(&fill);
    page.Build();
    page.UpdateControls();
    QSignalSpy updates(&page, SIGNAL(DefferedUpdate()));
    // The editor now holds the plain two-stop gradient. A comparison that walked only the stops
    // both lists share would find no difference; the number of stops has to be compared too. The
    // signal is sent by hand, in place of a user's edit.
    page.form().gradientEdit->setGradient(DataStorage::GradientData());
    emit page.form().gradientEdit->dataChanged();
    EXPECT_EQ(fill.gradient.stops.size(), 2u);
    EXPECT_EQ(updates.count(), 1);
}

TEST(ShapesPanel, StrokePageCustomDashesStylesAndDefaults)
{
    ShapeStroke stroke;
    stroke.mode = 1;
    stroke.style = Qt::CustomDashLine;
    stroke.dashes = {3.f, 1.f};
    ShapesStrokeUI page(&stroke);
    page.Build();
    // A custom dash pattern belongs to none of the buttons, so none may look chosen.
    for (QToolButton* b : page.form().styleButtons)
        EXPECT_FALSE(b->isChecked());
    page.form().styleButtons[1]->click();
    EXPECT_EQ(stroke.style, Qt::DashLine);
    // Picking a ready-made style changes the style alone. The custom dash list stays stored until
    // the defaults button clears it, as checked at the end of this test.
    EXPECT_EQ(stroke.dashes, (std::vector<float>{3.f, 1.f}));
    EXPECT_TRUE(page.form().styleButtons[1]->isChecked());

    // Off, then the same width again: turned on and announced.
    stroke.mode = 0;
    page.UpdateControls();
    QSignalSpy updates(&page, SIGNAL(DefferedUpdate()));
    // The width is the one already stored, so a handler that returned early on an equal value
    // would leave the stroke off. Turning it on counts as a change in its own right.
    QMetaObject::invokeMethod(&page, "OnStrokeWidthChanged", Q_ARG(int, int(stroke.width)));
    EXPECT_EQ(stroke.mode, 1);
    EXPECT_EQ(updates.count(), 1);
    // The stroke's opacity row stores whole percent.
    ShapesShown::type(page.colourForm().opacity, 40);
    EXPECT_EQ(stroke.opacity, 40u);
    // The narrowest stroke is one pixel.
    ShapesShown::type(page.form().vStrokeWidth, 0);
    EXPECT_EQ(stroke.width, 1);
    page.form().bnDefaultsStroke->click();
    EXPECT_EQ(stroke.mode, 0);
    EXPECT_TRUE(stroke.dashes.empty());
}

TEST(ShapesPanel, ModeButtonsTogglesAndStyleMenusSetTheirOwnField)
{
    ShapeFill fill;
    ShapesFillUI fillPage(&fill);
    fillPage.Build();
    QSignalSpy fillUpdates(&fillPage, SIGNAL(DefferedUpdate()));
    const auto& ff = fillPage.form();
    struct FillMode {
        QAbstractButton* button;
        ShapeFill::Mode mode;
    };
    // The order makes the later clicks real changes: None follows Gradient, and Solid follows
    // None. Each must send exactly one update, not one for the button released and another for the
    // button pressed.
    for (const FillMode& m : {FillMode{ff.rbFillGradient, ShapeFill::Gradient}, FillMode{ff.rbFillNone, ShapeFill::None},
                              FillMode{ff.rbFillSolidColor, ShapeFill::Solid}}) {
        fillUpdates.clear();
        m.button->click();
        EXPECT_EQ(fill.mode, m.mode) << m.button->objectName().toStdString();
        EXPECT_EQ(fillUpdates.count(), 1);
    }
    // Each toggle is set to the opposite of the current value, because setting a button to the
    // state it already has sends no signal. The checks against a fresh fill then hold whatever the
    // defaults are.
    ff.bnGrReverse->setChecked(!fill.layout.reverse);
    ff.chGrDither->setChecked(!fill.layout.dither);
    ff.chGrLayerAlign->setChecked(!fill.alignWithLayer);
    const ShapeFill defaults;
    EXPECT_NE(fill.layout.reverse, defaults.layout.reverse);
    EXPECT_NE(fill.layout.dither, defaults.layout.dither);
    EXPECT_NE(fill.alignWithLayer, defaults.alignWithLayer);

    ShapeStroke stroke;
    stroke.mode = 1;
    ShapesStrokeUI strokePage(&stroke);
    strokePage.Build();
    const auto& sf = strokePage.form();
    sf.rbStrokeNone->click();
    EXPECT_EQ(stroke.mode, 0);
    sf.rbStrokeSolidColor->click();
    EXPECT_EQ(stroke.mode, 1);
    // Sends the button's signal for the menu entry whose "type" property matches, without opening
    // the menu. An entry lacking the property reads as 0, so a style whose value is 0, such as the
    // flat cap, could match it as well; the two picked here are 0x20 and 0x40.
    const auto pick = [](QToolButton* button, QMenu* menu, int type) {
        for (QAction* a : menu->actions())
            if (a->property("type").toInt() == type)
                emit button->triggered(a);
    };
    // A style picked with the stroke off turns it on.
    stroke.mode = 0;
    strokePage.UpdateControls();
    pick(sf.bnStrokeCapStyle, sf.capMenu, int(Qt::RoundCap));
    EXPECT_EQ(stroke.cap, Qt::RoundCap);
    EXPECT_EQ(stroke.mode, 1);
    pick(sf.bnStrokeJoinStyle, sf.joinMenu, int(Qt::BevelJoin));
    EXPECT_EQ(stroke.join, Qt::BevelJoin);
    // Checked again after the join was picked, to show that the join menu leaves the cap alone.
    EXPECT_EQ(stroke.cap, Qt::RoundCap);
}

TEST(ShapesPanel, RecentColoursAreStoredOnHideAndOnlyWhenChanged)
{
    SettingsGroupRW settings = OrvikApplication::instance()->settingsGroup();
    // Clears the stored list, so that the count key is truly absent until the page writes it.
    // Settings are shared through the application, and an entry left from elsewhere would upset
    // the checks below.
    settings.remove(QStringLiteral("Gradient/RecentColors"));
    const QString count = QStringLiteral("Gradient/RecentColors/Count");
    const QColor magenta(255, 0, 255);
    ShapeFill fill;
    ShapesFillUI page(&fill);
    page.Build();
    page.show();
    QCoreApplication::processEvents();
    page.colourForm().solidEditHex->setText(QStringLiteral("FF00FF"));
    EXPECT_EQ(fill.color.toQColor(), magenta);
    EXPECT_EQ(page.colourForm().solidRecentColors->filled(), 1);
    EXPECT_FALSE(settings.contains(count)); // chosen, not stored yet
    page.hide();
    EXPECT_EQ(settings.value(count).toInt(), 1);
    // The fallback is black, so a missing or unreadable entry cannot be taken for magenta.
    EXPECT_EQ(DataStorage::ColorExchange::read(SettingsGroupRO(settings, QStringLiteral("Gradient/RecentColors/Point_0")),
                                               "Color", DataStorage::ColorExchange(QColor(0, 0, 0)))
                  .toQColor(),
              magenta);

    // Shown again, the same colour picked: nothing new, so a list stored
    // meanwhile (by another page) is left as it is.
    page.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(page.colourForm().solidRecentColors->filled(), 1);
    // Zero serves as a marker: if hiding the page stored its list once more, the count would be 1
    // again.
    settings.setValue(count, 0);
    emit page.colourForm().bnSolidColor->colorSelected(DataStorage::ColorExchange(magenta));
    page.hide();
    EXPECT_EQ(settings.value(count).toInt(), 0);
}

// The layer taken after one change (as a snapshot of the document holds it)
// stays as it was: the next change goes into a copy of its own, so the held
// layer, its shape and the plane rendered for it are untouched while the
// composite follows.
TEST(ShapesPanel, ChangesLeaveTheLayerARenderHoldsAlone)
{
    ShapesScene s;
    ShapesShown shown(s);
    ASSERT_TRUE(shown.panel);
    QLineEdit* hex = shown.panel->fillPage()->colourForm().solidEditHex;
    auto colourAt = [&s](int x, int y) {
        // Called only for its wait; the returned numbers are not needed.
        s.composite();
        const TestSupport::Pixel p = TestSupport::pixelAt(*s.ws.GetCompositePlane(2), x, y);
        return QColor(p.r, p.g, p.b, p.a);
    };
    hex->setText(QStringLiteral("00FF00"));
    QCoreApplication::processEvents();
    EXPECT_EQ(colourAt(30, 30), QColor(0, 255, 0));
    // This reference keeps the layer alive and shared for the rest of the test. The raw shape
    // pointer taken next is valid only as long as it is held.
    const Layer::ptr_t held = s.ws.GetDocument()->FindLayer(kShapesId);
    const ShapesLayer::sDataHolder* heldShape = qobject_cast<const ShapesLayer*>(held.get())->shapeData.get();
    ASSERT_TRUE(heldShape && heldShape->plane);
    // The square starts at plane pixel (0, 0): its middle is (12, 12).
    auto heldColour = [heldShape] {
        const TestSupport::Pixel p = TestSupport::pixelAt(*heldShape->plane, 12, 12);
        return QColor(p.r, p.g, p.b, p.a);
    };
    // Shows that the held plane was already green before the second edit; without this, the same
    // check afterwards would prove little.
    ASSERT_EQ(heldColour(), QColor(0, 255, 0));

    hex->setText(QStringLiteral("0000FF"));
    QCoreApplication::processEvents();
    EXPECT_EQ(colourAt(30, 30), QColor(0, 0, 255));
    // A point outside the square, where the backdrop must be unchanged by the second render.
    EXPECT_EQ(colourAt(10, 10), QColor(128, 128, 128));
    EXPECT_EQ(heldShape->fill.color.toQColor(), QColor(0, 255, 0));
    EXPECT_EQ(heldColour(), QColor(0, 255, 0));
    // The document already has the new colour while the popup is open. OK must keep it and not
    // fall back to the layer held above.
    EXPECT_EQ(s.layer()->shapeData->fill.color.toQColor(), QColor(0, 0, 255));
    shown.host->okButton()->click();
    EXPECT_EQ(s.layer()->shapeData->fill.color.toQColor(), QColor(0, 0, 255));
}
