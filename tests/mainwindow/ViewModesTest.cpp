// The masking view's four modes as the user picks them, the background
// colour, and the zoom commands.
#include "MainWindowFixture.h"

#include "document/DocumentData.h"
#include "document/Layer.h"
#include "document/SceneGraph.h"
#include "document/WorkSpace.h"
#include "gui/style/StyleScaling.h"
#include "gui/widgets/ColorButton.h"
#include "mainwindow/DataUtils.h"
#include "mainwindow/Hotkeys.h"
#include "view/ImageWindow.h"

#include <QAction>
#include <QToolButton>

using namespace Orvik;
using namespace MainWindowTest;

namespace {

// Channel numbers are bit positions, so this single bit tells whether the mask channel is among
// those in a WorkingChannelsSnapshot() value.
constexpr std::uint32_t kMaskBit = 1u << DataStorage::kChMask;

// The id must name a layer the document has, because the result of the lookup is used at once.
bool layerShown(PluginUI& w, std::uint32_t id)
{
    return w.workSpace().GetDocument()->FindLayer(id)->IsVisible();
}

// Looks the button up by object name, "viewMode0" to "viewMode3" in these tests. The search goes
// through all descendants of the window, so it also reaches buttons inside the pop-up menu. An id
// without a button gives null.
QToolButton* modeButton(PluginUI& w, int id)
{
    return w.findChild<QToolButton*>(QStringLiteral("viewMode%1").arg(id));
}

// One pixel of the rendered document, RGBA 8 bits, once the graph has drawn it.
bool compositeBecomes(PluginUI& w, const std::array<int, 4>& expected)
{
    using namespace DataStorage;
    const ChannelSet rgba((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue) | (1u << kChAlpha));
    // Lives outside the lambda so that the failure message can print the last pixel read.
    std::array<int, 4> last{};
    // The wait keeps the event loop running between polls, which lets drawing go on. It ends at
    // the first match, or after 20 seconds.
    const bool reached = QTest::qWaitFor(
        [&] {
            // Fetched again at each poll. A null plane counts as not drawn yet and the wait goes
            // on.
            const Document::PlanePtr& plane = w.workSpace().GetCompositePlane(0);
            if (!plane)
                return false;
            std::uint8_t px[4] = {};
            // The rectangle's right and bottom edges are exclusive: 3,3 to 4,4 is one pixel, which
            // fills the four bytes of px exactly.
            tGetData(*plane, IRect{3, 3, 4, 4}, px, 0, PixelFormat(rgba, kTypeUInt8));
            last = {px[0], px[1], px[2], px[3]};
            return last == expected;
        },
        20000);
    // If no plane ever came, this prints 0,0,0,0, the same as for a transparent pixel.
    if (!reached)
        ADD_FAILURE() << "composite " << last[0] << "," << last[1] << "," << last[2] << "," << last[3];
    return reached;
}

// The wait is checked with EXPECT, so the window is returned even when it never became
// interactive. Callers declare host and code before the window, so both are destroyed after it.
std::unique_ptr<PluginUI> openShown(FakeHost& host, std::uint16_t& code)
{
    std::unique_ptr<PluginUI> window = host.open(&code);
    window->show();
    EXPECT_TRUE(waitInteractive(*window));
    return window;
}

} // namespace

TEST(ViewModes, EachModeSetsWorkingChannelsLayersAndButton)
{
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = openShown(host, code);
    const ::DataUtils& data = window->dataUtils();
    auto* viewButton = window->findChild<QToolButton*>(QStringLiteral("viewModeButton"));
    ASSERT_NE(viewButton, nullptr);
    // Taken before any mode is clicked: the channel set that modes 0 and 1 must bring back
    // exactly.
    const std::uint32_t colourChannels = window->workSpace().WorkingChannelsSnapshot();
    EXPECT_EQ(colourChannels & kMaskBit, 0u);

    struct Row {
        int click;
        int mode; // the mode afterwards
        bool maskShown;
        bool colourLayer;
    };
    // The order matters, since each row starts from the mode the row before it left. Mode 3 is
    // entered once from mode 1 and once from mode 0, and mode 1 once from each mask mode.
    const Row rows[] = {
        {2, 2, true, false},  {1, 1, false, true}, {3, 3, true, true},
        {0, 0, false, false}, {3, 3, true, false}, {1, 1, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.click);
        modeButton(*window, row.click)->click();
        EXPECT_EQ(window->viewMode(), row.mode);
        EXPECT_TRUE(modeButton(*window, row.mode)->isChecked());
        // Copies of a QIcon share one cache key, so equal keys mean that the view button carries
        // the mode button's own icon and not merely a similar one.
        EXPECT_EQ(viewButton->icon().cacheKey(), modeButton(*window, row.mode)->icon().cacheKey());
        const std::uint32_t working = window->workSpace().WorkingChannelsSnapshot();
        if (row.maskShown) {
            EXPECT_NE(working & kMaskBit, 0u);
            // Halftone: grey shades for partial values; three-level: one grey for all of them.
            EXPECT_EQ(window->workSpace().SceneGraph()->MaskStyle(), row.mode == 2 ? 4 : 5);
        } else {
            EXPECT_EQ(working, colourChannels);
            EXPECT_EQ(layerShown(*window, data.backgroundColorId), row.colourLayer);
        }
        // These three hold in every mode: switching never shows the background or original layer
        // and never hides the foreground.
        EXPECT_FALSE(layerShown(*window, data.backgroundTag));
        EXPECT_FALSE(layerShown(*window, data.originalTag));
        EXPECT_TRUE(layerShown(*window, data.foregroundTag));
        // The masking tab comes to the front.
        EXPECT_EQ(window->mainView->GetSplitTabbedIndex(), 0);
        // Moves to the other tab so that the next row's click has to bring tab 0 back; otherwise
        // the check above would pass without any switch.
        window->mainView->SetSplitTabbedIndex(1, true);
    }
    // An unknown id keeps the mode.
    window->ViewBtnClicked(7);
    // 1 is the mode of the last row, so id 7 changed neither the mode nor the checked button.
    EXPECT_EQ(window->viewMode(), 1);
    EXPECT_TRUE(modeButton(*window, 1)->isChecked());
}

// The photo used to stay on screen after the mask changed: the Original
// layer, above the foreground, covered the cut-out.
TEST(ViewModes, TheViewShowsTheCutOutNotTheOriginal)
{
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = openShown(host, code);
    // The host's pixel at (3, 3), opaque.
    EXPECT_TRUE(compositeBecomes(*window, {116, 164, 90, 255}));
    // The order counts: with everything selected, deleting inside the selection empties the whole
    // cut-out, and the selection is dropped only afterwards. The pixel at (3, 3) goes from opaque
    // to fully transparent.
    window->AllSelect();
    window->delInnerSelect();
    window->DeSelect();
    EXPECT_TRUE(compositeBecomes(*window, {0, 0, 0, 0}));
    // No mode button is clicked here: setting the colour alone moves the view from mode 0 to mode
    // 1. The emptied pixel then shows the colour layer through it.
    window->btnPopupColor->setColor(QColor(0, 200, 0));
    EXPECT_EQ(window->viewMode(), 1);
    EXPECT_TRUE(compositeBecomes(*window, {0, 200, 0, 255}));
}

TEST(ViewModes, AChosenColourFillsTheColourLayerAndShowsIt)
{
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = openShown(host, code);
    const std::uint32_t id = window->dataUtils().backgroundColorId;
    // Reads the layer's own pixels and not the composite, so it gives the colour even while the
    // layer is hidden. The plane is fetched on each call.
    auto colourAt = [&] {
        const Document::PlanePtr& plane = window->workSpace().GetLayerPixels(id);
        std::uint8_t px[3] = {};
        const DataStorage::ChannelSet rgb((1u << DataStorage::kChRed) | (1u << DataStorage::kChGreen) |
                                          (1u << DataStorage::kChBlue));
        tGetData(*plane, IRect{5, 7, 6, 8}, px, 0, DataStorage::PixelFormat(rgb, DataStorage::kTypeUInt8));
        return QColor(px[0], px[1], px[2]);
    };
    // The layer is already filled with the default colour before mode 1 has been chosen.
    EXPECT_EQ(colourAt(), QColor(255, 102, 0));

    // Starts from a mask mode, so that the change to mode 1 below can only come from setting the
    // colour.
    modeButton(*window, 2)->click();
    window->btnPopupColor->setColor(QColor(10, 20, 200));
    EXPECT_EQ(window->viewMode(), 1);
    EXPECT_EQ(window->backgroundColor(), QColor(10, 20, 200));
    EXPECT_EQ(colourAt(), QColor(10, 20, 200));
    EXPECT_TRUE(layerShown(*window, id));
    EXPECT_EQ(modeButton(*window, 1)->palette().color(QPalette::Inactive, QPalette::Button),
              QColor(10, 20, 200));
    // Choosing the mode again keeps the layer's content.
    modeButton(*window, 0)->click();
    // Going through mode 0 hides the layer and shows it again; a refill with the default would
    // give 255, 102, 0 here.
    modeButton(*window, 1)->click();
    EXPECT_EQ(colourAt(), QColor(10, 20, 200));
}

TEST(ViewModes, ThePopupColourButtonSitsCentredAboveTheColourMode)
{
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = openShown(host, code);
    QToolButton* colourMode = modeButton(*window, 1);
    // The mode buttons show in their pop-up menu, a window of its own.
    window->findChild<QToolButton*>(QStringLiteral("viewModeButton"))->click();
    // The button's global position is used below, so its menu must really be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(colourMode->window()));
    ASSERT_NE(colourMode->window(), window.get());
    // Button and main window are in different top-level windows, so the position has to go through
    // global coordinates.
    const QPoint p = window->mapFromGlobal(colourMode->mapToGlobal(QPoint(0, 0)));
    // Four pixels at scale 1; at scale 1.5 the gap is 6.
    const int gap = int(std::lround(4 * Style::scale()));
    const QSize popup = window->btnPopupColor->size();
    // Half the difference in width centres the pop-up: 40 wide over a button 24 wide, it starts 8
    // pixels left of the button. Its bottom edge ends one gap above the button's top.
    EXPECT_EQ(window->backColorPosition(),
              QPoint(p.x() - (popup.width() - colourMode->width()) / 2, p.y() - gap - popup.height()));
    window->showBackColor();
    EXPECT_TRUE(window->btnPopupColor->isVisible());
    EXPECT_EQ(window->btnPopupColor->pos(), window->backColorPosition());
    // On screen: just above the colour mode's button, inside the window.
    EXPECT_EQ(window->btnPopupColor->mapToGlobal(QPoint(0, popup.height())).y(),
              colourMode->mapToGlobal(QPoint(0, 0)).y() - gap);
    EXPECT_TRUE(window->rect().contains(QRect(window->btnPopupColor->pos(), popup)));
    // The menu is a top-level window of its own, so it is closed before the test ends.
    colourMode->window()->hide();
}

TEST(ViewModes, ZoomStepsFollowTheTable)
{
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = openShown(host, code);
    struct Row {
        double from;
        bool in;
        double to;
    };
    // 64 and 0.01 are the ends of the range and stay put. 0.3 lies between two steps and goes to
    // the nearer one in the direction asked, 0.33 or 0.25. 0.9995 counts as being at 1 already, so
    // zooming in gives 1.25 and not 1.
    const Row rows[] = {
        {64, true, 64},     {0.01, false, 0.01},  {0.3, true, 0.33},
        {0.3, false, 0.25}, {0.9995, true, 1.25}, {1, false, 0.66},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.from);
        window->mainView->SetImageZoom(row.from, false);
        if (row.in)
            window->zoomIn();
        else
            window->zoomOut();
        EXPECT_NEAR(window->mainView->GetImageZoom(), row.to, 1e-9);
    }
    // A small image is not enlarged to fit.
    window->mainView->SetImageZoom(3, false);
    // Starting from 3 shows that fitting sets the zoom back to 1 and does not just leave it alone.
    window->zoomFitToView();
    EXPECT_DOUBLE_EQ(window->mainView->GetImageZoom(), 1.0);
}

TEST(ViewModes, ZoomKeysWorkWhileAThreadOwnsTheDocument)
{
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = openShown(host, code);
    // From here the window is not interactive, yet the zoom actions must still work.
    window->setInteractive(false, true);
    window->mainView->SetImageZoom(1, false);
    MainWindow::findHotkeyAction("Zoom In")->trigger();
    EXPECT_NEAR(window->mainView->GetImageZoom(), 1.25, 1e-9);
    // Two steps down from 1.25: first 1, then 0.66.
    MainWindow::findHotkeyAction("Zoom Out")->trigger();
    MainWindow::findHotkeyAction("Zoom Out")->trigger();
    EXPECT_NEAR(window->mainView->GetImageZoom(), 0.66, 1e-9);
    window->setInteractive(true, true);
}

TEST(ViewModes, TheFirstZoomFollowsInitZoom)
{
    for (bool actualSize : {false, true}) {
        SCOPED_TRACE(actualSize);
        // The image has to be larger than the view: a small one is not enlarged to fit, so both
        // settings would give 1 and the test could not tell them apart.
        FakeHost host(1600, 1200);
        // Written before the window opens, because the first zoom takes place during opening.
        host.qsettings->setValue(QStringLiteral("Filters/OXB/Quillmere/InitZoom"), actualSize);
        std::uint16_t code = 0;
        std::unique_ptr<PluginUI> window = openShown(host, code);
        const double zoom = window->mainView->GetImageZoom();
        if (actualSize) {
            EXPECT_DOUBLE_EQ(zoom, 1.0);
        } else {
            EXPECT_LT(zoom, 1.0);
        }
        // A later call (after a project load) only zooms again.
        window->mainView->SetSplitTabbedIndex(1, true);
        // Tab 1 was brought forward just before, so a call that still switched tabs would show in
        // the next check.
        window->zoomInit();
        EXPECT_EQ(window->mainView->GetSplitTabbedIndex(), 1);
    }
}
