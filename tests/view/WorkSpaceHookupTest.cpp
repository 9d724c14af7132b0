// A real workspace shown in an image window and a navigator: the composite
// in both views, the window's colours given back, and on a 4096 × 4096
// document the Space hand and Alt+wheel moving what the back buffer shows.
#include "ImageWindowFixture.h"

#include "document/SceneGraph.h"
#include "document/WorkSpace.h"
#include "document/scenegraph/GraphHarness.h"
#include "view/MultiViewport.h"
#include "view/Navigator.h"
#include "view/WorkSpaceViewLink.h"
#include "view/ZoomSteps.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cmath>

using namespace Orvik;
using namespace Orvik::DataView;
using Orvik::Document::Detail::cSceneGraph;

namespace {

constexpr int kDoc = 4096;
constexpr int kHalf = kDoc / 2;

// Quadrant colours of the test document.
QRgb quadrantColour(const DPoint& p)
{
    const bool right = p.x >= kHalf, bottom = p.y >= kHalf;
    if (!right && !bottom)
        return qRgb(220, 30, 30);
    if (right && !bottom)
        return qRgb(30, 200, 40);
    if (!right)
        return qRgb(40, 50, 210);
    return qRgb(240, 240, 240);
}

Document::Layer::ptr_t quadrant(std::uint32_t id, int x, int y)
{
    const QRgb c = quadrantColour({double(x), double(y)});
    return Document::TestSupport::solidLayer(id, IRect(x, y, x + kHalf, y + kHalf), std::uint8_t(qRed(c)),
                                             std::uint8_t(qGreen(c)), std::uint8_t(qBlue(c)), 255);
}

// Processes events until the graph has nothing left to do (a guard
// against hanging, not a timing check).
bool settleGraph(cSceneGraph& g)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (g.GetRunState() == cSceneGraph::Idle && !g.ValidationPending() && !g.IsWorking())
            return true;
    }
    return false;
}

struct HookupFixture {
    Orvik::Test::ImageWindowFixture f{0, 0, 480, 360};
    Navigator nav;
    NavigatorLink navLink{&nav};
    ImageWindowLink windowLink{f.window.get()};
    Document::WorkSpace ws{3, false};

    explicit HookupFixture(int docSize = kDoc)
    {
        nav.resize(220, 260);
        nav.show();
        const int h = docSize / 2;
        ws.SetDocument(Document::TestSupport::documentOf(
            ISize{docSize, docSize},
            {quadrant(4, h, h), quadrant(3, 0, h), quadrant(2, h, 0), quadrant(1, 0, 0)}));
        ws.ConnectNavigator(&navLink);
        ws.ConnectImageWindow(&windowLink);
        settleGraph(*ws.SceneGraph());
        QApplication::processEvents();
    }
    ~HookupFixture()
    {
        ws.ConnectImageWindow(nullptr);
        ws.ConnectNavigator(nullptr);
    }
    DataStorage::DataPyramid* composite() { return &ws.SceneGraph()->CompositePyramid(); }
    // Draws frames until every tile is up, and reads the window's back buffer.
    QImage frame()
    {
        settleGraph(*ws.SceneGraph());
        for (int i = 0; i < 12; ++i)
            f.gpu()->Render();
        return f.gpu()->Context()->device->backBuffer();
    }
    QRgb expectedAt(int x, int y) const { return quadrantColour(f.window->ViewToImage(DPoint{x + 0.5, y + 0.5})); }
};

TEST(WorkSpaceHookup, ConnectingShowsTheCompositeInTheMasterPaneAndTheNavigator)
{
    HookupFixture h(512);
    GPU::FastViewport* master = h.f.window->MasterViewport();
    EXPECT_TRUE(master->IsConnected(h.composite()));
    EXPECT_TRUE(h.nav.Viewport()->IsConnected(h.composite()));
    EXPECT_EQ(master->GetImageSize(), (ISize{512, 512}));
    EXPECT_EQ(h.nav.FollowedViewport(), h.f.window->GetMultiViewport());
    EXPECT_EQ(h.f.window->GetNavigator(), &h.nav);
    EXPECT_TRUE(h.nav.IsFitted());
}

TEST(WorkSpaceHookup, DisconnectingGivesTheWindowItsOwnColoursBack)
{
    HookupFixture h(512);
    GPU::FastViewport* master = h.f.window->MasterViewport();
    // The user's choices while connected are what comes back.
    master->SetOverlayColor(QColor(10, 200, 30, 128));
    master->SetCheckerScheme({QColor(1, 2, 3), QColor(4, 5, 6), 16});
    // A display change made with the viewport's signals blocked is the
    // workspace's own and is not kept.
    master->blockSignals(true);
    master->SetOverlayColor(Qt::black);
    master->SetCheckerScheme({Qt::black, Qt::black, 64});
    master->blockSignals(false);

    h.ws.ConnectImageWindow(nullptr);
    EXPECT_EQ(master->OverlayColor(), QColor(10, 200, 30, 128));
    EXPECT_EQ(master->GetCheckerScheme(), (GPU::FastViewport::sEffectScheme{QColor(1, 2, 3), QColor(4, 5, 6), 16}));
    EXPECT_FALSE(master->IsConnected(h.composite()));
    EXPECT_EQ(h.f.window->GetNavigator(), nullptr);
    // Connecting the same window twice adds one composite item only.
    h.ws.ConnectImageWindow(&h.windowLink);
    h.ws.ConnectImageWindow(&h.windowLink);
    int items = 0;
    for (GPU::DrawItemWO* item : master->Sources())
        items += item->GetSource() == h.composite();
    EXPECT_EQ(items, 1);
}

TEST(WorkSpaceHookup, SpaceDragPansAndAltWheelZoomsOverALargeDocument)
{
    HookupFixture h;
    ImageWindow& w = *h.f.window;
    w.Reset();
    h.f.settle();
    ASSERT_DOUBLE_EQ(w.GetImageZoom(), 1.0);
    const ISize pane = w.MasterViewport()->GetViewportSize();
    ASSERT_GT(pane.width, 300);
    ASSERT_GT(pane.height, 250);
    // The pane's centre shows the document's centre, where the four quadrants meet.
    const IPoint a{pane.width / 2 - 100, pane.height / 2 - 80}, b{pane.width / 2 + 60, pane.height / 2 + 40};
    QImage img = h.frame();
    EXPECT_EQ(img.pixel(a.x, a.y) | 0xFF000000u, quadrantColour({kHalf - 100.0, kHalf - 80.0}));
    EXPECT_EQ(img.pixel(b.x, b.y) | 0xFF000000u, quadrantColour({kHalf + 60.0, kHalf + 40.0}));

    // Space held: the left drag pans by the pointer's travel.
    const DPoint pivot = w.GetImagePivot();
    h.f.key(QEvent::KeyPress, Qt::Key_Space);
    h.f.press(Qt::LeftButton, a.x, a.y);
    h.f.move(b.x, b.y);
    h.f.release(Qt::LeftButton, b.x, b.y);
    h.f.key(QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_NEAR(w.GetImagePivot().x, pivot.x - (b.x - a.x), 1e-9);
    EXPECT_NEAR(w.GetImagePivot().y, pivot.y - (b.y - a.y), 1e-9);
    img = h.frame();
    // What lay under a now lies under b: the top-left quadrant.
    EXPECT_EQ(img.pixel(b.x, b.y) | 0xFF000000u, quadrantColour({kHalf - 100.0, kHalf - 80.0}));
    for (const IPoint& p : {a, b, IPoint{5, 5}, IPoint{pane.width - 5, pane.height - 5}})
        EXPECT_EQ(img.pixel(p.x, p.y) | 0xFF000000u, h.expectedAt(p.x, p.y)) << p.x << "," << p.y;

    // Alt+wheel: one step up from 1 keeps the image point under the pointer.
    const DPoint under = w.ViewToImage(DPoint{double(b.x), double(b.y)});
    h.f.modifiers = std::uint32_t(Qt::AltModifier);
    h.f.wheel(b.x, b.y, 120, Qt::AltModifier);
    h.f.modifiers = 0;
    EXPECT_DOUBLE_EQ(w.GetImageZoom(), nextZoomStep(1.0));
    const DPoint still = w.ViewToImage(DPoint{double(b.x), double(b.y)});
    EXPECT_NEAR(still.x, under.x, 1.0 / w.GetImageZoom());
    EXPECT_NEAR(still.y, under.y, 1.0 / w.GetImageZoom());
    img = h.frame();
    for (const IPoint& p : {a, b, IPoint{5, 5}, IPoint{pane.width - 5, pane.height - 5}})
        EXPECT_EQ(img.pixel(p.x, p.y) | 0xFF000000u, h.expectedAt(p.x, p.y)) << p.x << "," << p.y;
}

} // namespace
