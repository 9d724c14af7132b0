// The image window as the workspace sees it: mask views and the active
// selection laid over the composite with the window's own colours kept,
// and a workspace tool's canvas part becoming the window's tool.
#include "ImageWindowFixture.h"

#include "document/WorkSpace.h"
#include "document/WorkSpaceTool.h"
#include "storage/DataPyramid.h"
#include "support/LogCapture.h"
#include "view/DrawItem.h"
#include "view/FastViewport.h"
#include "view/WorkSpaceCanvasToolLink.h"
#include "view/WorkSpaceViewLink.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Orvik;
using namespace Orvik::DataView;

namespace {

using Checkerboard = Document::WorkSpaceViewport::Checkerboard;

const QColor kOwnCanvas(30, 160, 90, 128);
const Checkerboard kOwnChecker{QColor(200, 200, 200), QColor(250, 250, 250), 8};

// A window over a grey 64 × 64 image, a mask opaque on its left half and a
// selection, handed to the link as the scene graph would.
struct LinkFixture {
    Orvik::Test::ImageWindowFixture f{64, 64};
    DataStorage::PixelFormat alpha{std::vector<int>{DataStorage::kChAlpha}, DataStorage::kTypeUInt8};
    DataStorage::DataPyramid mask{alpha, ISize{64, 64}, DataStorage::ProfileRef()};
    DataStorage::DataPyramid selection{alpha, ISize{64, 64}, DataStorage::ProfileRef()};
    ImageWindowLink link{f.window.get()};

    LinkFixture()
    {
        const std::uint8_t on = 255;
        mask.fill(DataStorage::Region(IRect(0, 0, 32, 64)), &on, alpha);
        mask.flushUpdates();
        selection.fill(DataStorage::Region(IRect(8, 8, 24, 24)), &on, alpha);
        selection.flushUpdates();
        view().SetOverlaySources(&mask, &selection);
        view().KeepOwnColours(kOwnCanvas, kOwnChecker);
        resetColours();
    }
    ~LinkFixture()
    {
        for (DataStorage::DataPyramid* p : {&mask, &selection})
            if (master()->IsConnected(p))
                master()->DisconnectSource(p);
    }
    Document::WorkSpaceViewport& view() { return *link.MasterView(); }
    GPU::FastViewport* master() { return f.window->MasterViewport(); }
    void resetColours()
    {
        master()->SetOverlayColor(kOwnCanvas);
        master()->SetCheckerScheme({kOwnChecker.first, kOwnChecker.second, kOwnChecker.size});
    }
    Checkerboard checker() { return view().GetCheckerboard(); }
    GPU::DrawItemWO* item(DataStorage::DataPyramid* p) { return master()->FindSource(p); }
    // The colour the window shows at an image point.
    QRgb shownAt(const DPoint& image)
    {
        for (int i = 0; i < 8; ++i)
            f.gpu()->Render();
        const DPoint v = f.window->ImageToView(image);
        return f.gpu()->Context()->device->backBuffer().pixel(int(v.x), int(v.y)) | 0xFF000000u;
    }
};

TEST(WorkSpaceWindowLink, MaskViewsConnectTheMaskAndPaintTheirColours)
{
    LinkFixture h;
    const QColor black(0, 0, 0), white(255, 255, 255);
    struct Case {
        int kind, style;
        bool selectionChannel;
        QColor canvas;
        Checkerboard checker;
        bool shown;
    } cases[] = {
        {5, 2, true, black, kOwnChecker, true},               // black over the selection: the canvas
        {5, 3, true, white, kOwnChecker, true},               // white over the selection
        {5, 2, false, kOwnCanvas, {black, black, 64}, false}, // one channel: the checkerboard
        {5, 3, false, kOwnCanvas, {white, white, 64}, false},
        {6, 1, false, kOwnCanvas, kOwnChecker, true}, // other styles: the window's own colours
        {4, 5, true, kOwnCanvas, kOwnChecker, true},
    };
    QSignalSpy schemes(h.master(), &GPU::FastViewport::EffectSchemeChanged);
    for (const Case& c : cases) {
        h.master()->blockSignals(true);
        h.master()->SetOverlayColor(QColor(1, 1, 1)); // whatever a previous view left
        h.master()->SetCheckerScheme({QColor(2, 2, 2), QColor(3, 3, 3), 4});
        h.master()->blockSignals(false);
        if (c.canvas == kOwnCanvas && c.checker == kOwnChecker)
            h.resetColours();
        schemes.clear();
        h.link.ShowMaskView(c.kind, c.style, c.selectionChannel);
        const std::string name = std::to_string(c.kind) + "/" + std::to_string(c.style);
        if (!(c.checker == kOwnChecker) || c.canvas != kOwnCanvas) {
            // Only what the style paints is set.
            if (c.selectionChannel)
                EXPECT_EQ(h.view().CanvasColor(), c.canvas) << name;
            else
                EXPECT_EQ(h.checker(), c.checker) << name;
        } else {
            EXPECT_EQ(h.view().CanvasColor(), kOwnCanvas) << name;
            EXPECT_EQ(h.checker(), kOwnChecker) << name;
        }
        // The document's display is not the user's choice: nothing is announced.
        EXPECT_EQ(schemes.count(), 0) << name;
        ASSERT_NE(h.item(&h.mask), nullptr) << name;
        EXPECT_EQ(h.item(&h.mask)->GetEffect(), c.kind) << name;
        EXPECT_EQ(h.master()->IsSourceVisible(&h.mask), c.shown) << name;
        EXPECT_FALSE(h.master()->signalsBlocked());
    }
    int maskItems = 0;
    for (GPU::DrawItemWO* item : h.master()->Sources())
        maskItems += item->GetSource() == &h.mask;
    EXPECT_EQ(maskItems, 1);

    // Back to the composite: the window's own colours, no mask over it.
    h.link.ShowMaskView(5, 2, true);
    h.link.ShowComposite(0x201C);
    EXPECT_EQ(h.view().CanvasColor(), kOwnCanvas);
    EXPECT_EQ(h.checker(), kOwnChecker);
    EXPECT_FALSE(h.master()->IsSourceVisible(&h.mask));
}

TEST(WorkSpaceWindowLink, ABlackMaskViewPaintsOutsideTheMask)
{
    LinkFixture h;
    const QRgb grey = qRgb(120, 130, 140);
    EXPECT_EQ(h.shownAt({48, 32}), grey);
    h.link.ShowMaskView(5, 2, true);
    EXPECT_EQ(h.shownAt({16, 32}), grey);          // inside the mask: the image
    EXPECT_EQ(h.shownAt({48, 32}), qRgb(0, 0, 0)); // outside: the mask colour
    h.link.ShowComposite(0x201C);
    EXPECT_EQ(h.shownAt({48, 32}), grey);
}

TEST(WorkSpaceWindowLink, ALinkLeavesAloneSourcesItDoesNotShow)
{
    const DataStorage::PixelFormat alpha{std::vector<int>{DataStorage::kChAlpha}, DataStorage::kTypeUInt8};
    DataStorage::DataPyramid p{alpha, ISize{8, 8}, DataStorage::ProfileRef()};
    auto f = std::make_unique<Orvik::Test::ImageWindowFixture>(8, 8);
    ViewportLink link(f->window->MasterViewport());
    {
        Orvik::Test::LogTypeCapture<QtWarningMsg> log;
        link.DisconnectSource(&p);
        EXPECT_TRUE(log.records().isEmpty()) << log.records().join("; ").toStdString();
    }
    // The viewport goes with its window; the link outlives it.
    f.reset();
    EXPECT_EQ(link.Viewport(), nullptr);
    link.DisconnectSource(&p);
    EXPECT_FALSE(link.IsConnected(&p));
}

TEST(WorkSpaceWindowLink, TheActiveSelectionIsShownAsAntsAndHidden)
{
    LinkFixture h;
    h.link.ShowActiveLayerOverlay(false, GPU::kEffectSelection);
    EXPECT_FALSE(h.master()->IsConnected(&h.selection)); // nothing to hide yet
    h.link.ShowActiveLayerOverlay(true, GPU::kEffectSelection);
    ASSERT_NE(h.item(&h.selection), nullptr);
    EXPECT_EQ(h.item(&h.selection)->GetEffect(), GPU::kEffectSelection);
    EXPECT_TRUE(h.master()->IsSourceVisible(&h.selection));
    h.link.ShowActiveLayerOverlay(true, GPU::kEffectSelection); // once only
    h.link.ShowActiveLayerOverlay(false, GPU::kEffectSelection);
    EXPECT_TRUE(h.master()->IsConnected(&h.selection));
    EXPECT_FALSE(h.master()->IsSourceVisible(&h.selection));
    int items = 0;
    for (GPU::DrawItemWO* item : h.master()->Sources())
        items += item->GetSource() == &h.selection;
    EXPECT_EQ(items, 1);
}

TEST(WorkSpaceWindowLink, AWorkspaceToolsCanvasPartBecomesTheWindowsTool)
{
    LinkFixture h;
    auto* first = new Orvik::Test::RecordingTool;
    auto* second = new Orvik::Test::RecordingTool;
    {
        CanvasToolLink a{std::unique_ptr<AbstractTool>(first)};
        CanvasToolLink b{std::unique_ptr<AbstractTool>(second)};
        h.link.SetTool(&a);
        EXPECT_EQ(h.f.window->CurrentTool(), first);
        EXPECT_EQ(a.AttachedWindow(), &h.link);
        EXPECT_EQ(first->Window(), h.f.window.get());

        h.link.SetTool(&b);
        EXPECT_EQ(h.f.window->CurrentTool(), second);
        EXPECT_EQ(a.AttachedWindow(), nullptr);
        EXPECT_EQ(first->Window(), nullptr);
        EXPECT_EQ(b.AttachedWindow(), &h.link);

        // A second window takes the tool away from the first.
        Orvik::Test::ImageWindowFixture other{32, 32};
        {
            ImageWindowLink otherLink{other.window.get()};
            otherLink.SetTool(&b);
            EXPECT_EQ(h.f.window->CurrentTool(), nullptr);
            EXPECT_EQ(h.link.CurrentTool(), nullptr);
            EXPECT_EQ(other.window->CurrentTool(), second);
            EXPECT_EQ(b.AttachedWindow(), &otherLink);
        } // the link going away lets go of its tool
        EXPECT_EQ(b.AttachedWindow(), nullptr);
        EXPECT_EQ(other.window->CurrentTool(), nullptr);

        h.link.SetTool(&a);
    } // a tool going away leaves the window first
    EXPECT_EQ(h.f.window->CurrentTool(), nullptr);
    EXPECT_EQ(h.link.CurrentTool(), nullptr);
}

TEST(WorkSpaceWindowLink, BindingAWorkspaceToolGivesTheWindowItsCanvasTool)
{
    LinkFixture h;
    Document::WorkSpace ws(3, false);
    ws.SetImageWindow(&h.link);
    auto tool = std::make_shared<Document::WorkSpaceTool>();
    auto* canvas = new Orvik::Test::RecordingTool;
    tool->SetCanvasTool(std::make_unique<CanvasToolLink>(std::unique_ptr<AbstractTool>(canvas)));
    Document::WorkSpaceTool::SetTool(&ws, tool);
    EXPECT_EQ(h.f.window->CurrentTool(), canvas);
    EXPECT_EQ(tool->GetImageWindow(), &h.link);
    // The window goes and comes back: the canvas tool leaves and returns with it.
    ws.ConnectImageWindow(nullptr);
    EXPECT_EQ(h.f.window->CurrentTool(), nullptr);
    ws.ConnectImageWindow(&h.link);
    EXPECT_EQ(h.f.window->CurrentTool(), canvas);
    Document::WorkSpaceTool::SetTool(&ws, nullptr);
    EXPECT_EQ(h.f.window->CurrentTool(), nullptr);
    EXPECT_EQ(tool->GetImageWindow(), nullptr);
    ws.ConnectImageWindow(nullptr);
}

} // namespace
