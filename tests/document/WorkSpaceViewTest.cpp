// The workspace shown in an image window and a navigator: the composite in
// both views, the window's own colours given back, one hookup per window.
#include "document/DocumentData.h"
#include "document/SceneGraph.h"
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

class ViewSignalsProbe : public QObject {
    Q_OBJECT
signals:
    void EffectSchemeChanged(int effect);
    void SetBaseImage();
    void ImageZoomed(double imageZoom);
    void ViewportMoved(const Orvik::DPoint& imagePivot);
    void ViewportSized(const Orvik::ISize& viewportSize);
};

namespace {

class FixedSceneView : public Orvik::Document::Detail::SceneViewport {
public:
    double GetScale() const override { return 1.0; }
    DRect VisibleImageRect() const override { return {0, 0, 256, 128}; }
};

class RecordingViewport : public WorkSpaceViewport {
public:
    QColor CanvasColor() const override { return canvas; }
    void SetCanvasColor(const QColor& c) override { canvas = c; }
    Checkerboard GetCheckerboard() const override { return checker; }
    void SetCheckerboard(const Checkerboard& c) override { checker = c; }
    bool BlockSignals(bool block) override
    {
        const bool was = blocked;
        blocked = block;
        return was;
    }
    void ConnectBase(DataStorage::DataPyramid* source, float) override
    {
        sources.insert(source);
        ++connects;
    }
    void DisconnectSource(DataStorage::DataPyramid* source) override { sources.erase(source); }
    bool IsConnected(DataStorage::DataPyramid* source) const override { return sources.count(source) != 0; }
    void ShowChannels(DataStorage::DataPyramid*, std::uint32_t c) override { channels = c; }
    ISize ImageSize() const override { return {256, 128}; }
    DAffineTransform ImageToViewTransform() const override { return {}; }
    Orvik::Document::Detail::SceneViewport* SceneView() override { return &scene; }

    QColor canvas{136, 136, 136};
    Checkerboard checker{QColor(214, 214, 214), QColor(255, 255, 255), 8};
    bool blocked = false;
    std::set<DataStorage::DataPyramid*> sources;
    int connects = 0;
    std::uint32_t channels = 0;
    FixedSceneView scene;
};

class RecordingNavigator : public WorkSpaceNavigator {
public:
    WorkSpaceViewport* NavigatorViewport() override { return &view; }
    RecordingViewport view;
};

class HookupWindow : public WorkSpaceWindow {
public:
    DPoint GetResolution() const override { return {72, 72}; }
    void SetResolution(const DPoint&) override {}
    void ReloadGuides() override {}
    void ShowComposite(std::uint32_t) override { ++composites; }
    void ShowMaskView(int, int, bool) override {}
    void ShowActiveLayerOverlay(bool, int) override {}
    QObject* ViewSignals() override { return &signalSource; }
    WorkSpaceViewport* MasterView() override { return &master; }
    void SetNavigator(WorkSpaceNavigator* n) override { navigator = n; }

    RecordingViewport master;
    ViewSignalsProbe signalSource;
    WorkSpaceNavigator* navigator = nullptr;
    int composites = 0;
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
    DataStorage::DataPyramid* composite() { return &ws.SceneGraph()->CompositePyramid(); }

    // The views outlive the workspace, as the main window's do.
    HookupWindow window;
    RecordingNavigator navigator;
    WorkSpace ws;
};

TEST_F(WorkSpaceViewTest, ConnectingShowsTheCompositeInTheMasterPaneAndTheNavigator)
{
    ws.ConnectNavigator(&navigator);
    ws.ConnectImageWindow(&window);
    EXPECT_TRUE(window.master.IsConnected(composite()));
    EXPECT_TRUE(navigator.view.IsConnected(composite()));
    EXPECT_EQ(window.navigator, &navigator);
    EXPECT_GE(window.composites, 1);
    EXPECT_EQ(ws.ImageWindow(), &window);

    ws.ConnectNavigator(nullptr);
    EXPECT_FALSE(navigator.view.IsConnected(composite()));
    EXPECT_EQ(window.navigator, nullptr);
}

TEST_F(WorkSpaceViewTest, ConnectingTheSameWindowTwiceChangesNothing)
{
    ws.ConnectImageWindow(&window);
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
    emit window.signalSource.EffectSchemeChanged(3);
    window.master.checker = {QColor(1, 2, 3), QColor(4, 5, 6), 16};
    emit window.signalSource.EffectSchemeChanged(1);
    // The document's display paints over both.
    window.master.canvas = Qt::black;
    window.master.checker = {Qt::black, Qt::black, 64};

    ws.ConnectImageWindow(nullptr);
    EXPECT_EQ(window.master.canvas, QColor(10, 20, 30));
    EXPECT_EQ(window.master.checker, (WorkSpaceViewport::Checkerboard{QColor(1, 2, 3), QColor(4, 5, 6), 16}));
    EXPECT_FALSE(window.master.blocked);
    EXPECT_FALSE(window.master.IsConnected(composite()));
    EXPECT_EQ(ws.ImageWindow(), nullptr);
    // Signals of the old window no longer reach the workspace.
    EXPECT_FALSE(QObject::disconnect(&window.signalSource, nullptr, &ws, nullptr));
}

TEST_F(WorkSpaceViewTest, AWorkspaceGoingAwayLeavesNoCompositeInTheViews)
{
    {
        WorkSpace other(3, true);
        other.ConnectNavigator(&navigator);
        other.ConnectImageWindow(&window);
        EXPECT_EQ(window.master.sources.size(), 1u);
    }
    EXPECT_TRUE(window.master.sources.empty());
    EXPECT_TRUE(navigator.view.sources.empty());
    EXPECT_EQ(window.navigator, nullptr);
}

} // namespace

#include "WorkSpaceViewTest.moc"
