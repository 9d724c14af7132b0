// The workspace shown in an image window and a navigator: the composite in
// both views, the window's own colours given back, one hookup per window.
#include "document/DocPath.h"
#include "document/DocumentData.h"
#include "document/PathOverlay.h"
#include "document/SceneGraph.h"
#include "document/Selection.h"
#include "document/WorkSpace.h"
#include "document/WorkSpaceHooks.h"
#include "document/WorkSpaceViewHooks.h"
#include "document/scenegraph/SceneViewport.h"

#include "DocumentTestSupport.h"

#include <QObject>

#include <gtest/gtest.h>

#include <set>

using namespace Orvik;
using namespace Orvik::Document;

// The tests connect a workspace to a fake window and navigator, then compare what it wrote into
// their viewports with what it must give back. The viewports are plain records, so a test plays
// the user by setting a colour in one and emitting the matching signal from the probe object; a
// colour set without a signal stands for the document's own painting. The later tests put a path
// overlay with fake decorations on the workspace and check which path it shows and with which
// transform. The interface scale source is global, so tests that set it also reset it.
class ViewSignalsProbe : public QObject {
    Q_OBJECT
signals:
    void EffectSchemeChanged(int effect);
    void SetBaseImage();
    // The test of repeated connections names this signal by text, as ImageZoomed(double), so a
    // change of its name or parameter type has to be made there too.
    void ImageZoomed(double imageZoom);
    void ViewportMoved(const Orvik::DPoint& imagePivot);
    void ViewportSized(const Orvik::ISize& viewportSize);
};

namespace {

// Shows the whole 256 by 128 test image at scale 1, so nothing depends on a real view's size.
class FixedSceneView : public Orvik::Document::Detail::SceneViewport {
public:
    double GetScale() const override { return 1.0; }
    DRect VisibleImageRect() const override { return {0, 0, 256, 128}; }
};

// Stores what the workspace sets and returns it on request. Tests write to the same fields
// directly, so they can change a colour without the workspace being told.
class RecordingViewport : public WorkSpaceViewport {
public:
    QColor CanvasColor() const override { return canvas; }
    void SetCanvasColor(const QColor& c) override { canvas = c; }
    Checkerboard GetCheckerboard() const override { return checker; }
    void SetCheckerboard(const Checkerboard& c) override { checker = c; }
    // Returns the previous state, so that a caller can restore it instead of simply unblocking.
    bool BlockSignals(bool block) override
    {
        const bool was = blocked;
        blocked = block;
        return was;
    }
    void ConnectBase(DataStorage::DataPyramid* source, float) override
    {
        // A set hides a second connection of the same pyramid, so a separate count, which
        // disconnecting never lowers, reveals it.
        sources.insert(source);
        ++connects;
    }
    void DisconnectSource(DataStorage::DataPyramid* source) override { sources.erase(source); }
    bool IsConnected(DataStorage::DataPyramid* source) const override { return sources.count(source) != 0; }
    void ShowChannels(DataStorage::DataPyramid*, std::uint32_t c) override { channels = c; }
    ISize ImageSize() const override { return {256, 128}; }
    // The factor of 2 that the path overlay test finds in its mapped points.
    DAffineTransform ImageToViewTransform() const override { return DAffineTransform::scaling(2, 2); }
    Orvik::Document::Detail::SceneViewport* SceneView() override { return &scene; }
    void SetOverlaySources(DataStorage::DataPyramid* m, DataStorage::DataPyramid* a) override
    {
        mask = m;
        activeLayer = a;
    }
    // The colours the workspace would give back, kept apart from the ones on display, since the
    // two differ while a mask colour covers the canvas.
    void KeepOwnColours(const QColor& c, const Checkerboard& b) override
    {
        ownCanvas = c;
        ownChecker = b;
    }

    QColor canvas{136, 136, 136};
    Checkerboard checker{QColor(214, 214, 214), QColor(255, 255, 255), 8};
    bool blocked = false;
    std::set<DataStorage::DataPyramid*> sources;
    int connects = 0;
    std::uint32_t channels = 0;
    FixedSceneView scene;
    DataStorage::DataPyramid* mask = nullptr;
    DataStorage::DataPyramid* activeLayer = nullptr;
    QColor ownCanvas;
    Checkerboard ownChecker;
};

// A decoration that keeps the transform it was given.
class ScaleProbeDecoration : public OverlayDecoration {
public:
    void Reset(int, int, int, int) override {}
    void SetPathShape(int, const DataStorage::VPaths*, const QColor&) override {}
    void SetAreaShape(int, const DRect&, const QColor&, bool) override {}
    void SetTransform(const Matrix3x3& t) override
    {
        transform = t;
        // Counts every call, even with an unchanged transform, so a test can tell an overlay left
        // alone from one set up again.
        ++transformSets;
    }
    Matrix3x3 GetTransform() const override { return transform; }
    void Update() override {}
    void SetVisible(bool on) override { visible = on; }
    bool IsVisible() const override { return visible; }
    Matrix3x3 transform;
    int transformSets = 0;
    bool visible = false;
};

class RecordingNavigator : public WorkSpaceNavigator {
public:
    WorkSpaceViewport* NavigatorViewport() override { return &view; }
    RecordingViewport view;
};

// Joins the parts a workspace needs from a window: a master viewport, the object that sends the
// view's signals and a place for the navigator. It also records which displays were asked for.
class HookupWindow : public WorkSpaceWindow {
public:
    DPoint GetResolution() const override { return {72, 72}; }
    void SetResolution(const DPoint&) override {}
    void ReloadGuides() override {}
    void ShowComposite(std::uint32_t) override { ++composites; }
    // The link's share of a black or white mask view: the canvas takes the colour.
    void ShowMaskView(int, int style, bool selectionChannel) override
    {
        maskStyles.push_back(style);
        // Styles 2 and 3 paint the canvas only while a selection channel is shown; any other call
        // is merely recorded.
        if ((style == 2 || style == 3) && selectionChannel)
            master.canvas = style == 2 ? Qt::black : Qt::white;
    }
    void ShowActiveLayerOverlay(bool, int) override {}
    QObject* ViewSignals() override { return &signalSource; }
    WorkSpaceViewport* MasterView() override { return &master; }
    void SetNavigator(WorkSpaceNavigator* n) override { navigator = n; }

    RecordingViewport master;
    ViewSignalsProbe signalSource;
    WorkSpaceNavigator* navigator = nullptr;
    int composites = 0;
    std::vector<int> maskStyles;
};

struct WorkSpaceViewTest : ::testing::Test {
    WorkSpaceViewTest() : ws(3, true)
    {
        DocumentData::ptr_t doc(new DocumentData);
        doc.data()->SetSize(256, 128);
        Layer::ptr_t layer = TestSupport::rasterLayer(1);
        doc.data()->AddLayer(layer, 0, 0, 1);
        ws.SetDocument(doc);
    }
    // Asks the scene graph at each call instead of keeping an address from an earlier document.
    DataStorage::DataPyramid* composite() { return &ws.SceneGraph()->CompositePyramid(); }

    // The views outlive the workspace, as the main window's do.
    HookupWindow window;
    RecordingNavigator navigator;
    WorkSpace ws;
};

TEST_F(WorkSpaceViewTest, ConnectingShowsTheCompositeInTheMasterPaneAndTheNavigator)
{
    // The navigator comes first, while there is no window yet. Connecting the window must then
    // supply both views and hand the navigator on.
    ws.ConnectNavigator(&navigator);
    ws.ConnectImageWindow(&window);
    EXPECT_TRUE(window.master.IsConnected(composite()));
    EXPECT_TRUE(navigator.view.IsConnected(composite()));
    EXPECT_EQ(window.navigator, &navigator);
    EXPECT_GE(window.composites, 1);
    EXPECT_EQ(ws.ImageWindow(), &window);

    // Detaches the navigator alone; the window stays connected but must forget its pointer to it.
    ws.ConnectNavigator(nullptr);
    EXPECT_FALSE(navigator.view.IsConnected(composite()));
    EXPECT_EQ(window.navigator, nullptr);
}

TEST_F(WorkSpaceViewTest, ConnectingTheSameWindowTwiceChangesNothing)
{
    ws.ConnectImageWindow(&window);
    // Taken after the first connection, since the number of composites shown by then is not fixed;
    // only a further one would be wrong.
    const int composites = window.composites;
    ws.ConnectImageWindow(&window);
    EXPECT_EQ(window.master.connects, 1);
    EXPECT_EQ(window.composites, composites);
    // One connection per signal: a zoom reaches the workspace once.
    EXPECT_EQ(QObject::disconnect(&window.signalSource, SIGNAL(ImageZoomed(double)), &ws,
                                  SLOT(ImageWindowZoomed(double))),
              true);
    EXPECT_EQ(QObject::disconnect(&window.signalSource, SIGNAL(ImageZoomed(double)), &ws,
                                  SLOT(ImageWindowZoomed(double))),
              false);
}

TEST_F(WorkSpaceViewTest, DisconnectingGivesTheWindowItsOwnColoursBack)
{
    ws.ConnectImageWindow(&window);
    // The user picks a canvas colour and a checkerboard while connected.
    window.master.canvas = QColor(10, 20, 30);
    // The workspace reads the colour from the viewport when the signal arrives, so the field has
    // to be set before the emit.
    emit window.signalSource.EffectSchemeChanged(3);
    window.master.checker = {QColor(1, 2, 3), QColor(4, 5, 6), 16};
    emit window.signalSource.EffectSchemeChanged(1);
    // The document's display paints over both.
    window.master.canvas = Qt::black;
    // No signal follows these two writes, so they must not be taken for the user's choice.
    window.master.checker = {Qt::black, Qt::black, 64};

    ws.ConnectImageWindow(nullptr);
    // The colours last announced by a signal come back, neither the black painted over them nor
    // the ones from before the connection.
    EXPECT_EQ(window.master.canvas, QColor(10, 20, 30));
    EXPECT_EQ(window.master.checker, (WorkSpaceViewport::Checkerboard{QColor(1, 2, 3), QColor(4, 5, 6), 16}));
    // Writing the colours back may block the viewport's signals for a while, but must not leave
    // them blocked.
    EXPECT_FALSE(window.master.blocked);
    EXPECT_FALSE(window.master.IsConnected(composite()));
    EXPECT_EQ(ws.ImageWindow(), nullptr);
    // Signals of the old window no longer reach the workspace.
    EXPECT_FALSE(QObject::disconnect(&window.signalSource, nullptr, &ws, nullptr));
}

TEST_F(WorkSpaceViewTest, AWorkspaceGoingAwayLeavesNoCompositeInTheViews)
{
    {
        // A second workspace in its own scope, so that its destructor runs while both views still
        // exist. The fixture's own workspace stays unconnected.
        WorkSpace other(3, true);
        other.ConnectNavigator(&navigator);
        other.ConnectImageWindow(&window);
        EXPECT_EQ(window.master.sources.size(), 1u);
    }
    EXPECT_TRUE(window.master.sources.empty());
    EXPECT_TRUE(navigator.view.sources.empty());
    // The window holds the navigator by plain pointer, so the workspace that handed it over has to
    // clear it too.
    EXPECT_EQ(window.navigator, nullptr);
}

TEST_F(WorkSpaceViewTest, TheViewLearnsTheOverlaySourcesAndTheColoursToGiveBack)
{
    ws.ConnectImageWindow(&window);
    // These addresses belong to the workspace's scene graph, which is why disconnecting has to set
    // them back to null.
    EXPECT_EQ(window.master.mask, &ws.SceneGraph()->WorkingPyramid());
    EXPECT_EQ(window.master.activeLayer, &ws.SceneGraph()->SelectionPyramid());
    // The fake viewport's starting canvas: the own colours are handed over on connecting, before
    // any signal has come.
    EXPECT_EQ(window.master.ownCanvas, QColor(136, 136, 136));
    window.master.checker = {QColor(1, 2, 3), QColor(4, 5, 6), 16};
    emit window.signalSource.EffectSchemeChanged(1);
    // A change by the user is passed on at once and does not wait until the window is
    // disconnected.
    EXPECT_EQ(window.master.ownChecker,
              (WorkSpaceViewport::Checkerboard{QColor(1, 2, 3), QColor(4, 5, 6), 16}));
    ws.ConnectImageWindow(nullptr);
    EXPECT_EQ(window.master.mask, nullptr);
    EXPECT_EQ(window.master.activeLayer, nullptr);
}

// A document whose stored selection 7 is active, shown as the selection view.
struct SelectionViewTest : WorkSpaceViewTest {
    // The order matters: the scene is brought up to date with the new document before the window
    // is connected, and once more after the channels are switched, so each test begins in a
    // settled selection view.
    SelectionViewTest()
    {
        DocumentData::ptr_t doc(new DocumentData);
        doc.data()->SetSize(64, 64);
        Layer::ptr_t layer = TestSupport::rasterLayer(1);
        doc.data()->AddLayer(layer, 0, 0, 1);
        Selection::ptr_t sel(new Selection);
        sel.data()->SetId(7);
        ChannelPtr ch = ChannelPtr::make(ISize{64, 64}, int(DataStorage::kTypeUInt8));
        const std::uint8_t full = 255;
        // Fills the top left quarter, 32 by 32 of 64 by 64, so the selection is neither empty nor
        // full.
        ch.data()->fillRect({0, 0, 32, 32}, &full);
        sel.data()->SetChannel(ch);
        doc.data()->SelectionsForEdit().push_back(sel);
        // Has to match the id given to the selection above, or no stored selection would be
        // active.
        doc.data()->ActiveLayersForEdit().activeSelection = 7;
        ws.SetDocument(doc);
        ws.SceneGraph()->Validate(Orvik::Document::Detail::SGValidateFullSync);
        ws.ConnectImageWindow(&window);
        ws.SetWorkingChannels(DataStorage::ChannelSet(0x8000));
        ws.SceneGraph()->Validate(Orvik::Document::Detail::SGValidateFullSync);
    }
};

TEST_F(SelectionViewTest, ABlackOrWhiteSelectionViewKeepsItsColourOverTheUsersCanvas)
{
    // Checks that the fixture really reached the selection view; in another view the colour rules
    // below would not apply.
    ASSERT_EQ(ws.SceneGraph()->ViewMode(), 3);
    ASSERT_NE(ws.WorkingChannelsSnapshot() & 0x8000u, 0u);
    for (const int style : {2, 3}) {
        ws.SetSelectionViewStyle(style);
        ASSERT_FALSE(window.maskStyles.empty());
        ASSERT_EQ(window.maskStyles.back(), style);
        const QColor mask = style == 2 ? QColor(Qt::black) : QColor(Qt::white);
        EXPECT_EQ(window.master.canvas, mask);
        // The user picks another canvas colour: it is saved, the mask colour stays.
        window.master.canvas = QColor(200, 10, 10);
        // Two things must happen here: the new colour is saved as the user's own, and the canvas
        // goes back to the mask colour.
        emit window.signalSource.EffectSchemeChanged(3);
        EXPECT_EQ(window.master.canvas, mask) << style;
        EXPECT_EQ(window.master.ownCanvas, QColor(200, 10, 10)) << style;
        // Putting the mask colour back must leave the viewport's signals as they were, unblocked.
        EXPECT_FALSE(window.master.blocked);
        // A checkerboard change over the selection channel is the user's own.
        window.master.checker = {QColor(1, 2, 3), QColor(4, 5, 6), 16};
        emit window.signalSource.EffectSchemeChanged(1);
        EXPECT_EQ(window.master.checker,
                  (WorkSpaceViewport::Checkerboard{QColor(1, 2, 3), QColor(4, 5, 6), 16}));
    }
    // Any other style leaves the user's colour alone.
    ws.SetSelectionViewStyle(1);
    window.master.canvas = QColor(20, 30, 40);
    // With style 1 no mask colour applies, so the canvas keeps the user's colour, which is saved
    // for the disconnect at the end.
    emit window.signalSource.EffectSchemeChanged(3);
    EXPECT_EQ(window.master.canvas, QColor(20, 30, 40));
    ws.SetSelectionViewStyle(2);
    // The canvas is black again by now. Disconnecting has to restore the saved (20, 30, 40) and
    // not what is on display.
    ws.ConnectImageWindow(nullptr);
    EXPECT_EQ(window.master.canvas, QColor(20, 30, 40));
}

TEST_F(WorkSpaceViewTest, RescaleGivesThePathOverlayTheInterfaceScale)
{
    auto outline = std::make_unique<ScaleProbeDecoration>();
    ws.SetPathOverlay(
        std::make_unique<PathOverlay>(std::move(outline), std::make_unique<ScaleProbeDecoration>()));
    SetInterfaceScaleSource([] { return 2.0; });
    // Called by name through Qt's meta-object system, which returns false if it finds no such
    // method, so the result is checked as well.
    EXPECT_TRUE(QMetaObject::invokeMethod(&ws, "Rescale"));
    EXPECT_DOUBLE_EQ(ws.GetPathOverlay()->Scale(), 2.0);
    // An empty function removes the source. That tests the fallback to 1 and also keeps the factor
    // of 2 from reaching later tests.
    SetInterfaceScaleSource({});
    EXPECT_TRUE(QMetaObject::invokeMethod(&ws, "Rescale"));
    EXPECT_DOUBLE_EQ(ws.GetPathOverlay()->Scale(), 1.0); // the application's, 1 without one
}

// A path overlay over a document with one path, shown in the window.
struct PathOverlayViewTest : WorkSpaceViewTest {
    PathOverlayViewTest()
    {
        SetInterfaceScaleSource([] { return 1.0; });
        auto o = std::make_unique<ScaleProbeDecoration>();
        // Taken before the overlay becomes the owner; it is valid as long as the workspace keeps
        // this overlay.
        outline = o.get();
        ws.SetPathOverlay(
            std::make_unique<PathOverlay>(std::move(o), std::make_unique<ScaleProbeDecoration>()));
        PathOverlay::PathsPtr paths = PathOverlay::PathsPtr::make();
        SharedPtr<DataStorage::VPath, CloneViaCopyConstructor<DataStorage::VPath>> p = decltype(p)::make();
        p.data()->moveTo(1, 1);
        p.data()->lineTo(10, 1);
        p.data()->lineTo(10, 10);
        // One path with the points (1, 1), (10, 1) and (10, 10), so the only valid path index in a
        // point selection is 0.
        paths.data()->paths() = {p};
        DocPath::ptr_t path(new DocPath);
        path.data()->data = DocPath::DataPtr::make();
        path.data()->data.data()->paths = paths;
        // An offset in x alone, so that the mapped point shows whether it was applied before or
        // after the view's scale.
        path.data()->data.data()->position = DPoint{5, 0};
        ws.BeginTransaction(QStringLiteral("Path"), QString(), 5);
        // The id is assigned by the document, so tests select the path by this result and not by a
        // fixed number.
        pathId = ws.EditDocument().data()->AddPath(path, true, 0, 1);
        ws.Commit();
        // Read with get() at the last step, so this is the address of the path data shared with
        // the document, which the overlay is expected to show.
        shown = path.data()->data.data()->paths.get();
    }
    // The scale source outlives the fixture, so it is removed here even when a test stops early.
    ~PathOverlayViewTest() override { SetInterfaceScaleSource({}); }
    ScaleProbeDecoration* outline = nullptr;
    std::int32_t pathId = 0;
    const DataStorage::VPaths* shown = nullptr;
};

TEST_F(PathOverlayViewTest, TheActivePathIsShownThroughTheViewAndItsOwnTransform)
{
    ws.ActiveLayersForEdit().activePath = pathId;
    // Selects point 1 of path 0, which exists and must therefore reach the overlay unchanged.
    ws.ActiveLayersForEdit().pathPointSelection = {{0, {1}}};
    ws.UpdatePathOverlay(false); // no window: nothing happens
    EXPECT_FALSE(ws.GetPathOverlay()->Paths());

    // Connecting is enough to fill the overlay; no separate update is called.
    ws.ConnectImageWindow(&window);
    ASSERT_EQ(ws.GetPathOverlay()->Paths().get(), shown);
    EXPECT_EQ(ws.GetPathOverlay()->Selection(), (PathOverlay::PointSelection{{0, {1}}}));
    // The path's own placement first, then the view's scale of 2.
    const DPoint p = outline->transform.map(DPoint{1, 1});
    // The point (1, 1) is moved by (5, 0) to (6, 1) and then doubled to (12, 2). Scaling first
    // would give an x of 1 * 2 + 5 = 7.
    EXPECT_DOUBLE_EQ(p.x, 12.0);
    EXPECT_DOUBLE_EQ(p.y, 2.0);

    // A point selection that does not fit the path is dropped.
    ws.ActiveLayersForEdit().pathPointSelection = {{3, {0}}};
    // Path index 3 does not exist in a document path with one entry, so the selection is cleared
    // both in the workspace's record and in the overlay.
    ws.UpdatePathOverlay(false);
    EXPECT_TRUE(ws.GetActiveLayers().pathPointSelection.empty());
    EXPECT_TRUE(ws.GetPathOverlay()->Selection().empty());

    // Only when changed: an overlay already showing the path is left alone.
    const int sets = outline->transformSets;
    ws.UpdatePathOverlay(true);
    EXPECT_EQ(outline->transformSets, sets);
    // Without the restriction the transform is set again, even though path and view are the same.
    ws.UpdatePathOverlay(false);
    EXPECT_GT(outline->transformSets, sets);

    ws.ActiveLayersForEdit().activePath = 0;
    // The path shown is no longer the active one, so this counts as a change and the overlay is
    // emptied even with the restriction on.
    ws.UpdatePathOverlay(true);
    EXPECT_FALSE(ws.GetPathOverlay()->Paths());
}

// A tool or filter asking for the path of the active layer.
class OverlayClient : public WorkSpaceClient {
public:
    bool IsAttachedToWindow() const override { return false; }
    void WorkSpaceChanged(int) override {}
    QVariant Property(const char*) const override { return {}; }
    // The answer can be switched while the client is bound, so one tool and one filter serve for
    // all the cases.
    bool PathOverlayFollows() const override { return follows; }
    bool follows = false;
};

TEST_F(WorkSpaceViewTest, ALayersVectorMaskIsShownOnlyWhenTheToolOrFilterAsks)
{
    SetInterfaceScaleSource([] { return 1.0; });
    ws.SetPathOverlay(std::make_unique<PathOverlay>(std::make_unique<ScaleProbeDecoration>(),
                                                    std::make_unique<ScaleProbeDecoration>()));
    DocPath::ptr_t mask(new DocPath);
    mask.data()->data = DocPath::DataPtr::make();
    mask.data()->data.data()->paths = PathOverlay::PathsPtr::make();
    // The mask has no points, so the test goes by the address of its path data and not by its
    // contents.
    const DataStorage::VPaths* maskPaths = mask.data()->data.data()->paths.get();
    ws.BeginTransaction(QStringLiteral("Vector mask"), QString(), 5);
    ws.EditLayer(ws.EditDocument(), 1, 0).data()->SetVectorMask(mask);
    ws.Commit();
    ActiveLayers& active = ws.ActiveLayersForEdit();
    active.ids = {1};
    // The layer's mask is now the edit target, yet that alone does not show it: with no tool or
    // filter bound, the overlay stays empty.
    active.editTarget = ActiveLayers::EditVectorMask;
    ws.ConnectImageWindow(&window);
    EXPECT_FALSE(ws.GetPathOverlay()->Paths());

    auto tool = std::make_shared<OverlayClient>();
    auto filter = std::make_shared<OverlayClient>();
    struct Case {
        // One request is enough. The mask is hidden only in the first case, where neither the tool
        // nor the filter asks for it.
        bool toolAsks, filterAsks, shown;
    } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
    // Binding a filter switches the tool off: the tool comes second.
    ws.SetFilter(filter);
    ws.SetTool(tool);
    for (const Case& c : cases) {
        tool->follows = c.toolAsks;
        filter->follows = c.filterAsks;
        // Changing the flags tells the workspace nothing, so each case asks for a full update.
        ws.UpdatePathOverlay(false);
        EXPECT_EQ(ws.GetPathOverlay()->Paths().get(), c.shown ? maskPaths : nullptr)
            << c.toolAsks << c.filterAsks;
    }
    // Both clients and the window are released before the scale source is removed, so the
    // workspace ends the test with nothing bound.
    ws.SetTool(nullptr);
    ws.SetFilter(nullptr);
    ws.ConnectImageWindow(nullptr);
    SetInterfaceScaleSource({});
}

} // namespace

#include "WorkSpaceViewTest.moc"
