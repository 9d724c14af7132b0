/*
 * Drives the hand tool through synthetic key and mouse events against a fake host, then reads back
 * the host's zoom, pivot and counters and the widget's cursor. A plain press starts a pan, while a
 * modifier key pressed beforehand turns the click into a zoom step or, when held, a continuous
 * zoom. Hold and tick handlers are called directly, so no test waits on a real timer. The last
 * test runs the hand and zoom tools through the same cursor checks.
 */
#include "view/MoveTool.h"

#include "FakeToolHost.h"
#include "view/ViewToolSupport.h"
#include "view/ZoomTool.h"
#include "view/ZoomSteps.h"

#include <gtest/gtest.h>

using namespace Orvik;
using namespace Orvik::DataView;

namespace {

// The widget and host are declared before the tool, so they are destroyed after it and the
// attached host outlives the tool. The host gets its widget and current tool before AttachWindow,
// so the tool never meets a half-filled host.
struct MoveFixture {
    GPU::GPUWidget widget;
    Orvik::Test::FakeToolHost host;
    MoveTool tool;
    bool handled = false;

    MoveFixture()
    {
        host.widget = &widget;
        host.current = &tool;
        tool.AttachWindow(&host);
    }
    // Clearing the flag before each event makes it tell whether this event was taken, not an
    // earlier one.
    void key(int code, bool down = true)
    {
        handled = false;
        if (down)
            tool.keyPressEvent(code, 0, false, &handled, 0);
        else
            tool.keyReleaseEvent(code, 0, false, &handled, 0);
    }
    void press(int x, int y)
    {
        handled = false;
        tool.mousePressEvent({x, y}, 1, 0, 1, &handled, 0, nullptr);
    }
    void move(int x, int y)
    {
        handled = false;
        tool.mouseMoveEvent({x, y}, 1, 0, &handled, 0, nullptr);
    }
    void release(int x, int y)
    {
        handled = false;
        tool.mouseReleaseEvent({x, y}, 0, 0, 1, &handled, 0, nullptr);
    }
    // Converted to QImage because its equality compares pixels, which QPixmap does not offer.
    QImage cursorImage() const { return widget.cursor().pixmap().toImage(); }
};

TEST(MoveToolTest, HandDragsTheViewByThePointersTravel)
{
    MoveFixture f;
    // Two null images compare equal, so without this check the cursor comparisons below could pass
    // with no cursor loaded.
    ASSERT_FALSE(ViewToolCursors::get().handClose.pixmap().isNull());
    f.host.zoom = 2.0;
    f.press(50, 50);
    EXPECT_TRUE(f.handled);
    EXPECT_EQ(f.cursorImage(), ViewToolCursors::get().handClose.pixmap().toImage());
    f.move(80, 60);
    EXPECT_TRUE(f.handled);
    // Travel is divided by the zoom and subtracted: 30 view pixels right at zoom 2 move the pivot
    // 15 image pixels left, and 10 down move it 5 up.
    EXPECT_DOUBLE_EQ(f.host.pivot.x, 500 - 15.0);
    EXPECT_DOUBLE_EQ(f.host.pivot.y, 400 - 5.0);
    // The release applies a last position of its own.
    f.release(90, 40);
    // Measured from the press, not from the last move: 90 - 50 = 40 view pixels give 20, and 40 -
    // 50 = -10 gives +5 vertically.
    EXPECT_DOUBLE_EQ(f.host.pivot.x, 500 - 20.0);
    EXPECT_DOUBLE_EQ(f.host.pivot.y, 400 + 5.0);
    // The move and the release both shifted the pivot, yet the whole drag restarts the timer once.
    EXPECT_EQ(f.host.timerRestarts, 1);
    EXPECT_EQ(f.cursorImage(), ViewToolCursors::get().handOpen.pixmap().toImage());
}

TEST(MoveToolTest, ClickWithoutMovingReportsNoViewChange)
{
    MoveFixture f;
    f.press(50, 50);
    f.release(50, 50);
    EXPECT_EQ(f.host.pivotCalls, 0);
    EXPECT_EQ(f.host.timerRestarts, 0);
}

TEST(MoveToolTest, ModifierClickZoomsOneStepAboutTheClickedPoint)
{
    struct Case {
        int key;
        double before, after;
    };
    // The last case starts at the largest zoom, where a further step in must leave the zoom alone.
    const Case cases[] = {
        {ToolKeys::kControl, 1.0, nextZoomStep(1.0)},
        {ToolKeys::kAlt, 1.0, previousZoomStep(1.0)},
        {ToolKeys::kControl, maxZoom(), maxZoom()},
    };
    for (const Case& c : cases) {
        MoveFixture f;
        f.host.zoom = c.before;
        f.key(c.key);
        EXPECT_TRUE(f.handled);
        // Taken before the click, so that the same view position can be mapped again at the new
        // zoom.
        const DPoint under = f.host.ViewToImage({30, 70});
        f.press(30, 70);
        f.release(30, 70);
        EXPECT_DOUBLE_EQ(f.host.zoom, c.after);
        const DPoint still = f.host.ViewToImage({30, 70});
        EXPECT_NEAR(still.x, under.x, 1e-9);
        EXPECT_NEAR(still.y, under.y, 1e-9);
        // A click that cannot change the zoom must not announce a view change.
        EXPECT_EQ(f.host.timerRestarts, c.after != c.before ? 1 : 0);
        if (c.after == maxZoom()) {
            EXPECT_EQ(f.cursorImage(), ViewToolCursors::get().zoomNone.pixmap().toImage());
        }
    }
}

TEST(MoveToolTest, HoldingZoomsContinuouslyAndTheReleaseAddsNoStep)
{
    MoveFixture f;
    f.key(ToolKeys::kControl);
    f.press(30, 70);
    f.tool.OnHoldTimeout();
    ASSERT_TRUE(f.tool.IsZoomingContinuously());
    f.tool.OnZoomTick();
    f.tool.OnZoomTick();
    const double zoom = f.host.zoom;
    EXPECT_GT(zoom, 1.0);
    // Two ticks stay short of a full step, so a step wrongly added by the release would show in
    // the exact comparison below.
    EXPECT_LT(zoom, nextZoomStep(1.0));
    f.release(30, 70);
    EXPECT_FALSE(f.tool.IsZoomingContinuously());
    EXPECT_EQ(f.host.zoom, zoom);
}

TEST(MoveToolTest, EscapeAndModifierReleaseReturnToPanning)
{
    MoveFixture f;
    f.key(ToolKeys::kAlt);
    EXPECT_EQ(f.tool.ZoomDirection(), -1);
    f.key(ToolKeys::kAlt, false);
    EXPECT_EQ(f.tool.ZoomDirection(), 0);
    f.key(ToolKeys::kControl);
    // Escape arrives with the button still down and must drop both the zoom direction and the
    // press; the next press then begins a plain pan without a release in between.
    f.press(10, 10);
    f.key(ToolKeys::kEscape);
    EXPECT_EQ(f.tool.ZoomDirection(), 0);
    EXPECT_FALSE(f.tool.IsPressed());
    // A modifier pressed during a pan drag does not switch the drag.
    f.press(10, 10);
    f.key(ToolKeys::kControl);
    EXPECT_EQ(f.tool.ZoomDirection(), 0);
    EXPECT_FALSE(f.handled);
}

} // namespace

// A cursor refresh (the zoom changed) reaches the widget only while the
// tool is in charge of a window that shows an image; entering always does.
TEST(MoveToolTest, HandAndZoomToolsRefreshTheCursorOnlyWhileInCharge)
{
    MoveTool hand;
    ZoomTool zoom;
    // The casts give the braced list one element type, which the loop needs to deduce it.
    for (AbstractTool* tool : {static_cast<AbstractTool*>(&hand), static_cast<AbstractTool*>(&zoom)}) {
        GPU::GPUWidget widget;
        Orvik::Test::FakeToolHost host;
        host.widget = &widget;
        tool->AttachWindow(&host);
        // Plants a cursor shape as a marker and asks for a refresh; if the marker survives, the
        // tool left the widget alone.
        auto refreshed = [&] {
            widget.setCursor(Qt::PointingHandCursor);
            tool->UpdateCursor(AbstractTool::kCursorRefresh);
            return widget.cursor().shape() != Qt::PointingHandCursor;
        };
        EXPECT_FALSE(refreshed()) << "another tool in charge";
        host.current = tool;
        host.image = {0, 0};
        EXPECT_FALSE(refreshed()) << "no image";
        host.image = {1000, 800};
        EXPECT_TRUE(refreshed());
        // Being the temporary tool is enough by itself, with no current tool set.
        host.current = nullptr;
        host.temporary = tool;
        EXPECT_TRUE(refreshed()) << "the temporary tool";
        host.temporary = nullptr;
        widget.setCursor(Qt::PointingHandCursor);
        // Neither current nor temporary now, yet activation still replaces the marker with a
        // bitmap cursor.
        tool->UpdateCursor(AbstractTool::kCursorActive);
        EXPECT_EQ(widget.cursor().shape(), Qt::BitmapCursor);
        // The tools outlive this iteration's widget and host, so each must let go before those are
        // destroyed.
        tool->DetachWindow();
    }
}
