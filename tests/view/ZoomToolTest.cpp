#include "view/ZoomTool.h"

#include "FakeToolHost.h"
#include "view/DecoShape.h"
#include "view/ViewToolSupport.h"
#include "view/ZoomSteps.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Orvik;
using namespace Orvik::DataView;

namespace {

struct ZoomFixture {
    GPU::GPUWidget widget;
    Orvik::Test::FakeToolHost host;
    ZoomTool tool;
    bool handled = false;

    ZoomFixture()
    {
        host.widget = &widget;
        host.current = &tool;
        tool.AttachWindow(&host);
    }
    ~ZoomFixture() { tool.DetachWindow(); }
    void key(int code, bool down = true)
    {
        handled = false;
        if (down)
            tool.keyPressEvent(code, 0, false, &handled, 0);
        else
            tool.keyReleaseEvent(code, 0, false, &handled, 0);
    }
    // handled: the press, the move and the release each took their event.
    void drag(IPoint from, IPoint to)
    {
        bool press = false, move = false, release = false;
        tool.mousePressEvent(from, 1, 0, 1, &press, 0, nullptr);
        tool.mouseMoveEvent(to, 1, 0, &move, 0, nullptr);
        tool.mouseReleaseEvent(to, 0, 0, 1, &release, 0, nullptr);
        handled = press && move && release;
    }
    QImage cursorImage() const { return widget.cursor().pixmap().toImage(); }
};

TEST(ZoomToolTest, SmallDragCountsAsAClick)
{
    ZoomFixture f;
    const DPoint under = f.host.ViewToImage({40, 40});
    f.drag({40, 40}, {55, 55});
    EXPECT_TRUE(f.handled);
    EXPECT_FALSE(f.tool.Band().IsVisible());
    EXPECT_TRUE(f.host.fitted.empty());
    EXPECT_DOUBLE_EQ(f.host.zoom, nextZoomStep(1.0));
    const DPoint still = f.host.ViewToImage({40, 40});
    EXPECT_NEAR(still.x, under.x, 1e-9);
    EXPECT_NEAR(still.y, under.y, 1e-9);
}

TEST(ZoomToolTest, LargerDragZoomsToTheRectangle)
{
    ZoomFixture f;
    f.tool.mousePressEvent({20, 10}, 1, 0, 1, &f.handled, 0, nullptr);
    f.tool.mouseMoveEvent({30, 25}, 1, 0, &f.handled, 0, nullptr);
    EXPECT_FALSE(f.tool.Band().IsVisible());
    f.tool.mouseMoveEvent({120, 70}, 1, 0, &f.handled, 0, nullptr);
    EXPECT_TRUE(f.tool.Band().IsVisible());
    EXPECT_TRUE(f.host.IsConnected(0, &f.tool.Band()));
    // The band shows exactly the rectangle it will fit.
    GPU::cDecoShape* band = f.tool.Band().FindShape(GPU::cDecoShape::kArea, 1);
    ASSERT_TRUE(band);
    EXPECT_EQ(band->bounds(), DRect(20, 10, 120, 70));
    f.tool.mouseReleaseEvent({120, 70}, 0, 0, 1, &f.handled, 0, nullptr);
    EXPECT_FALSE(f.tool.Band().IsVisible());
    ASSERT_EQ(f.host.fitted.size(), 1u);
    // View (20, 10)-(120, 70) at zoom 1 around pivot (500, 400) in a 200x100 pane.
    EXPECT_EQ(f.host.fitted[0], IRect(420, 360, 520, 420));
    EXPECT_EQ(f.host.timerRestarts, 1);

    // At zoom 3 the band's corners fall inside image pixels: the rectangle
    // takes every pixel it touches. Image = (view - pane centre) / 3 + pivot.
    f.host.zoom = 3.0;
    f.host.pivot = {500, 400};
    f.drag({20, 10}, {120, 70});
    ASSERT_EQ(f.host.fitted.size(), 2u);
    EXPECT_EQ(f.host.fitted[1], IRect(int(std::floor(500 - 80 / 3.0)), int(std::floor(400 - 40 / 3.0)),
                                      int(std::ceil(500 + 20 / 3.0)), int(std::ceil(400 + 20 / 3.0))));
}

// The band shows from 20 view pixels of travel along either axis.
TEST(ZoomToolTest, TheBandShowsFromTwentyViewPixels)
{
    const struct {
        IPoint to;
        bool band;
    } cases[] = {{{39, 29}, false}, {{40, 10}, true}, {{20, 30}, true}};
    for (const auto& c : cases) {
        ZoomFixture f;
        f.tool.mousePressEvent({20, 10}, 1, 0, 1, &f.handled, 0, nullptr);
        f.tool.mouseMoveEvent(c.to, 1, 0, &f.handled, 0, nullptr);
        EXPECT_EQ(f.tool.Band().IsVisible(), c.band) << c.to.x << "," << c.to.y;
    }
}

// A drag far along one axis shows the band even when it hardly moves along
// the other.
TEST(ZoomToolTest, AFlatDragStillZoomsToTheRectangle)
{
    ZoomFixture f;
    f.drag({20, 40}, {150, 45});
    ASSERT_EQ(f.host.fitted.size(), 1u);
    EXPECT_EQ(f.host.fitted[0], IRect(420, 390, 550, 395));
}

// Many ticks of continuous zoom keep the pressed image point under the
// pointer: each tick starts again from the zoom and pivot at the press.
TEST(ZoomToolTest, ContinuousZoomKeepsThePressedPointInPlace)
{
    ZoomFixture f;
    const DPoint under = f.host.ViewToImage({40, 40});
    f.tool.mousePressEvent({40, 40}, 1, 0, 1, &f.handled, 0, nullptr);
    f.tool.OnHoldTimeout();
    ASSERT_TRUE(f.tool.IsZoomingContinuously());
    for (int i = 0; i < 20; ++i)
        f.tool.OnZoomTick();
    EXPECT_GT(f.host.zoom, 1.1);
    const DPoint still = f.host.ViewToImage({40, 40});
    EXPECT_NEAR(still.x, under.x, 1e-6);
    EXPECT_NEAR(still.y, under.y, 1e-6);
    f.tool.mouseReleaseEvent({40, 40}, 0, 0, 1, &f.handled, 0, nullptr);
}

TEST(ZoomToolTest, HoldingZoomsContinuouslyAndTheReleaseAddsNoStep)
{
    ZoomFixture f;
    f.tool.mousePressEvent({40, 40}, 1, 0, 1, &f.handled, 0, nullptr);
    f.tool.OnHoldTimeout();
    ASSERT_TRUE(f.tool.IsZoomingContinuously());
    f.tool.OnZoomTick();
    const double zoom = f.host.zoom;
    EXPECT_GT(zoom, 1.0);
    f.tool.mouseReleaseEvent({40, 40}, 0, 0, 1, &f.handled, 0, nullptr);
    EXPECT_EQ(f.host.zoom, zoom);
    EXPECT_FALSE(f.tool.IsZoomingContinuously());
}

TEST(ZoomToolTest, ClickAtTheMaximumChangesNothingAndShowsTheEmptyCursor)
{
    ZoomFixture f;
    f.host.zoom = maxZoom();
    f.tool.OnImageZoomed(maxZoom());
    EXPECT_EQ(f.cursorImage(), ViewToolCursors::get().zoomNone.pixmap().toImage());
    f.drag({40, 40}, {40, 40});
    EXPECT_EQ(f.host.zoomCalls, 0);
    EXPECT_GE(f.host.snapFeedbackHidden, 1);
    EXPECT_EQ(f.cursorImage(), ViewToolCursors::get().zoomNone.pixmap().toImage());
}

// Zooming out at the smallest zoom shows the empty cursor; the zoom
// cursors point with the centre of their lens, 6 pixels in.
TEST(ZoomToolTest, ZoomingOutAtTheMinimumShowsTheEmptyCursor)
{
    ZoomFixture f;
    f.host.zoom = minZoom();
    f.key(ToolKeys::kAlt);
    EXPECT_EQ(f.cursorImage(), ViewToolCursors::get().zoomNone.pixmap().toImage());
    const ViewToolCursors& c = ViewToolCursors::get();
    for (const QCursor* cursor : {&c.zoomIn, &c.zoomOut, &c.zoomNone})
        EXPECT_EQ(cursor->hotSpot(), QPoint(6, 6));
}

TEST(ZoomToolTest, AltZoomsOutAndControlPans)
{
    ZoomFixture f;
    f.key(ToolKeys::kAlt);
    EXPECT_TRUE(f.tool.IsZoomOut());
    EXPECT_EQ(f.cursorImage(), ViewToolCursors::get().zoomOut.pixmap().toImage());
    f.drag({40, 40}, {40, 40});
    EXPECT_DOUBLE_EQ(f.host.zoom, previousZoomStep(1.0));
    f.key(ToolKeys::kAlt, false);
    f.key(ToolKeys::kControl);
    EXPECT_TRUE(f.tool.IsPanning());
    const double zoom = f.host.zoom;
    const DPoint pivot = f.host.pivot;
    f.drag({40, 40}, {60, 30});
    EXPECT_EQ(f.host.zoom, zoom);
    EXPECT_DOUBLE_EQ(f.host.pivot.x, pivot.x - 20 / zoom);
    EXPECT_DOUBLE_EQ(f.host.pivot.y, pivot.y + 10 / zoom);
    f.key(ToolKeys::kControl, false);
    EXPECT_FALSE(f.tool.IsPanning());
}

// Control let go in the middle of a pan: the pan goes on under the closed
// hand until the button comes up; only then the zoom cursor is back.
TEST(ZoomToolTest, ControlReleasedDuringAPanKeepsTheHand)
{
    ZoomFixture f;
    const ViewToolCursors& c = ViewToolCursors::get();
    f.key(ToolKeys::kControl);
    EXPECT_EQ(f.cursorImage(), c.handOpen.pixmap().toImage());
    f.tool.mousePressEvent({40, 40}, 1, 0, 1, &f.handled, 0, nullptr);
    f.tool.mouseMoveEvent({50, 45}, 1, 0, &f.handled, 0, nullptr);
    f.key(ToolKeys::kControl, false);
    EXPECT_TRUE(f.tool.IsPanning());
    EXPECT_EQ(f.cursorImage(), c.handClose.pixmap().toImage());
    f.tool.mouseReleaseEvent({50, 45}, 0, 0, 1, &f.handled, 0, nullptr);
    EXPECT_FALSE(f.tool.IsPanning());
    EXPECT_EQ(f.cursorImage(), c.zoomIn.pixmap().toImage());
}

// The wheel nudges only a zoom drag: without a press, or while panning, it
// is left to the window.
TEST(ZoomToolTest, TheWheelIsTakenOnlyDuringAZoomDrag)
{
    ZoomFixture f;
    f.host.snap = [](const DPoint&, int*, int*) { return DPoint{0, 0}; }; // nothing in reach, but snapping is on
    auto wheel = [&] {
        bool handled = false;
        f.tool.wheelEvent({60, 50}, 1, 0, 120, 0, &handled, 0);
        return handled;
    };
    EXPECT_FALSE(wheel());
    f.key(ToolKeys::kControl);
    f.tool.mousePressEvent({40, 40}, 1, 0, 1, &f.handled, 0, nullptr);
    EXPECT_FALSE(wheel());
    f.tool.mouseReleaseEvent({40, 40}, 0, 0, 1, &f.handled, 0, nullptr);
    f.key(ToolKeys::kControl, false);
    f.tool.mousePressEvent({40, 40}, 1, 0, 1, &f.handled, 0, nullptr);
    EXPECT_TRUE(wheel());
    f.key(ToolKeys::kEscape);
}

TEST(ZoomToolTest, DoubleClickZoomsTwoStepsAboutThePointer)
{
    ZoomFixture f;
    const DPoint under = f.host.ViewToImage({40, 40});
    f.drag({40, 40}, {40, 40});
    f.tool.mouseDoubleClickEvent({40, 40}, 1, 0, 1, &f.handled, 0, nullptr);
    f.tool.mouseReleaseEvent({40, 40}, 0, 0, 1, &f.handled, 0, nullptr);
    EXPECT_DOUBLE_EQ(f.host.zoom, 1.5); // 100 % → 125 % → 150 %
    const DPoint still = f.host.ViewToImage({40, 40});
    EXPECT_NEAR(still.x, under.x, 1e-9);
    EXPECT_NEAR(still.y, under.y, 1e-9);
}

TEST(ZoomToolTest, EscapeCancelsTheRectangle)
{
    ZoomFixture f;
    f.tool.mousePressEvent({20, 10}, 1, 0, 1, &f.handled, 0, nullptr);
    f.tool.mouseMoveEvent({120, 70}, 1, 0, &f.handled, 0, nullptr);
    ASSERT_TRUE(f.tool.Band().IsVisible());
    f.key(ToolKeys::kEscape);
    EXPECT_FALSE(f.tool.Band().IsVisible());
    EXPECT_FALSE(f.tool.IsPressed());
    f.tool.mouseReleaseEvent({120, 70}, 0, 0, 1, &f.handled, 0, nullptr);
    EXPECT_TRUE(f.host.fitted.empty());
    EXPECT_EQ(f.host.zoomCalls, 0);
}

} // namespace
