/*
 * Drives a PenTool by calling its event methods directly, with a fake host standing in for the
 * window, so no real input is involved. The fixture attaches the pen, feeds it presses, moves and
 * releases in view pixels, and two signal spies record what comes out in image coordinates. The
 * remaining tests read the outline's shapes, its visibility and its connection to a pane. Strokes
 * need an attached host with an image; detaching closes a stroke still running.
 */
#include "view/PenTool.h"

#include "FakeToolHost.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Orvik;
using namespace Orvik::DataView;

namespace {

constexpr std::uint32_t kPenShift = 0x02000000;

// The member order matters: the spies connect to a pen that must already exist, and the host,
// declared first, is destroyed after the pen attached to it.
struct PenFixture {
    Orvik::Test::FakeToolHost host;
    PenTool pen;
    QSignalSpy keys{&pen, &PenTool::key_pressed};
    QSignalSpy moves{&pen, &PenTool::mouse_moved};
    bool handled = false;

    PenFixture()
    {
        host.zoom = 2.0;
        host.pivot = {100, 100}; // view (100, 50) shows image (100, 100)
        host.current = &pen;
        pen.AttachWindow(&host);
    }
    void press(int x, int y, std::uint32_t modifiers = 0, int button = 1)
    {
        // Reset before each event, so that a true left by an earlier event can't satisfy the next
        // check.
        handled = false;
        // One number serves as both the held-buttons mask and the pressed button, so press(120,
        // 50, 0, 2) reports button 2 in both.
        pen.mousePressEvent({x, y}, std::uint32_t(button), modifiers, button, &handled, 0, nullptr);
    }
    void move(int x, int y)
    {
        handled = false;
        pen.mouseMoveEvent({x, y}, 1, 0, &handled, 0, nullptr);
    }
    void release(int x, int y)
    {
        handled = false;
        pen.mouseReleaseEvent({x, y}, 0, 0, 1, &handled, 0, nullptr);
    }
    // Works out the expected image point independently of the host, from zoom 2 and the pivot:
    // view (120, 50) gives (20 / 2 + 100, 0 / 2 + 100) = (110, 100).
    static QPointF image(int x, int y) { return {(x - 100) / 2.0 + 100, (y - 50) / 2.0 + 100}; }
};

// A shape that was never created counts as hidden, the same as one that exists but is switched
// off.
bool shapeShown(PenTool& pen, int id)
{
    const GPU::cDecoShape* s = pen.Outline().FindShape(0, id);
    return s && s->isVisible();
}

// SetPenSize returns the size it kept, so both limits can be checked from the return value alone.
TEST(PenToolTest, PenSizeIsClampedToItsRange)
{
    PenTool pen;
    EXPECT_EQ(pen.SetPenSize(0), 1);
    EXPECT_EQ(pen.SetPenSize(9000), 5000);
    EXPECT_EQ(pen.SetPenSize(73), 73);
    EXPECT_EQ(pen.PenSize(), 73);
}

// The rows never set a pen size and count on the default of 50: at zoom 0.5 the circle is 25 view
// pixels across, radius 12.5. The ratio scales the diameter, so 0.5 at zoom 1 gives an inner
// circle of 25, while ratio 1 is cut to 50 - 4 = 46, radius 23.
TEST(PenToolTest, OutlineShowsWhatFitsTheBrushOnScreen)
{
    struct Case {
        double zoom;
        bool hardness;
        float ratio;
        bool cross, hardCircle, sizeCircle;
        double sizeRadius, hardRadius;
    };
    const Case cases[] = {
        {0.1, false, 1.0f, true, false, false, 0, 0},   // 5 view pixels: the cross alone
        {1.0, false, 1.0f, true, false, true, 25, 0},   // 50: circle and cross
        {0.5, false, 1.0f, false, false, true, 12.5, 0}, // 25: circle, no cross
        {1.0, true, 0.5f, false, true, true, 25, 12.5},  // inner 25 < 32: no cross
        {1.0, true, 1.0f, true, true, true, 25, 23},     // inner limited to d - 4
        {0.3, true, 0.5f, false, false, true, 7.5, 0},   // inner 7.5 < 10: hidden
    };
    for (const Case& c : cases) {
        Orvik::Test::FakeToolHost host;
        host.zoom = c.zoom;
        PenTool pen;
        pen.SetHardnessCircle(c.hardness);
        pen.SetHardnessRatio(c.ratio);
        pen.AttachWindow(&host);
        EXPECT_EQ(shapeShown(pen, PenTool::kCross), c.cross) << c.zoom << " " << c.hardness;
        EXPECT_EQ(shapeShown(pen, PenTool::kHardnessCircle), c.hardCircle) << c.zoom << " " << c.hardness;
        EXPECT_EQ(shapeShown(pen, PenTool::kSizeCircle), c.sizeCircle) << c.zoom << " " << c.hardness;
        // The radius is read only where the circle is expected, since FindShape may return null
        // for the others.
        if (c.sizeCircle) {
            EXPECT_DOUBLE_EQ(pen.Outline().FindShape(0, PenTool::kSizeCircle)->bounds().width() / 2, c.sizeRadius);
        }
        if (c.hardCircle) {
            EXPECT_DOUBLE_EQ(pen.Outline().FindShape(0, PenTool::kHardnessCircle)->bounds().width() / 2,
                             c.hardRadius);
        }
        pen.DetachWindow();
    }
}

TEST(PenToolTest, AttachConnectsTheOutlineToItsPaneAndDetachTakesItOff)
{
    Orvik::Test::FakeToolHost host;
    PenTool pen;
    pen.SetSecondPane(true);
    EXPECT_EQ(pen.InputFlags(), AbstractTool::kSecondPane);
    pen.AttachWindow(&host);
    EXPECT_TRUE(host.IsConnected(1, &pen.Outline()));
    EXPECT_FALSE(host.IsConnected(0, &pen.Outline()));
    pen.DetachWindow();
    EXPECT_FALSE(host.IsConnected(1, &pen.Outline()));
    EXPECT_FALSE(pen.Outline().IsConnected());
}

TEST(PenToolTest, MovesAreSentAfterMoreThanFiveViewPixels)
{
    PenFixture f;
    f.press(100, 50);
    EXPECT_TRUE(f.handled);
    ASSERT_EQ(f.keys.count(), 1);
    EXPECT_EQ(f.keys[0][0].toBool(), true);
    EXPECT_EQ(f.keys[0][1].toPointF(), QPointF(100, 100));
    // 3 across and 4 down make a distance of 5, which is not yet more than the limit.
    f.move(103, 54); // exactly 5
    EXPECT_EQ(f.moves.count(), 0);
    EXPECT_FALSE(f.handled);
    f.move(106, 50); // 6
    ASSERT_EQ(f.moves.count(), 1);
    EXPECT_TRUE(f.handled);
    EXPECT_EQ(f.moves[0][0].toPointF(), QPointF(100, 100));
    EXPECT_EQ(f.moves[0][1].toPointF(), PenFixture::image(106, 50));
    // The step counts from the last position sent, not from the press.
    f.move(110, 50);
    EXPECT_EQ(f.moves.count(), 1);
    // The last 4 pixels were held back by the limit; the release sends them anyway, so the stroke
    // ends where the button came up.
    f.release(110, 50);
    ASSERT_EQ(f.moves.count(), 2);
    EXPECT_EQ(f.moves[1][1].toPointF(), PenFixture::image(110, 50));
    EXPECT_EQ(f.keys.count(), 2);
    EXPECT_EQ(f.keys[1][0].toBool(), false);
}

TEST(PenToolTest, ShiftClickDrawsALineFromTheEndOfThePreviousStroke)
{
    PenFixture f;
    f.press(100, 50);
    f.release(120, 50);
    f.keys.clear();
    f.moves.clear();
    // The earlier stroke ended at image (110, 100). The press opens the new one there and sends a
    // single move to (120, 115), the image point under the pointer.
    f.press(140, 80, kPenShift);
    ASSERT_EQ(f.keys.count(), 1);
    EXPECT_EQ(f.keys[0][0].toBool(), true);
    EXPECT_EQ(f.keys[0][1].toPointF(), PenFixture::image(120, 50));
    ASSERT_EQ(f.moves.count(), 1);
    EXPECT_EQ(f.moves[0][0].toPointF(), PenFixture::image(120, 50));
    EXPECT_EQ(f.moves[0][1].toPointF(), PenFixture::image(140, 80));
}

TEST(PenToolTest, DetachEndsAnOpenStroke)
{
    PenFixture f;
    f.press(100, 50);
    f.move(120, 50);
    f.press(120, 50, 0, 2); // another button while the stroke runs: only taken
    EXPECT_TRUE(f.handled);
    EXPECT_EQ(f.keys.count(), 1);
    // No release was sent, so detaching itself must emit the closing key signal, at the last
    // position of the stroke.
    f.pen.DetachWindow();
    ASSERT_EQ(f.keys.count(), 2);
    EXPECT_EQ(f.keys[1][0].toBool(), false);
    EXPECT_EQ(f.keys[1][1].toPointF(), PenFixture::image(120, 50));
    EXPECT_FALSE(f.pen.IsStrokeOpen());
}

TEST(PenToolTest, NoStrokeWithoutAnImage)
{
    PenFixture f;
    // Cleared after the fixture has attached, so the press itself must notice that the image is
    // gone. It leaves the event unhandled.
    f.host.image = {};
    f.press(100, 50);
    EXPECT_FALSE(f.handled);
    EXPECT_EQ(f.keys.count(), 0);
}

TEST(PenToolTest, OutlineShowsOverThePaneAndHidesWhenThePointerLeaves)
{
    GPU::GPUWidget widget;
    PenFixture f;
    // The fixture attached before the host had a widget; the pen is detached and attached again so
    // that attaching happens with the widget in place.
    f.pen.DetachWindow();
    f.host.widget = &widget;
    f.pen.AttachWindow(&f.host);
    EXPECT_TRUE(f.pen.Outline().IsVisible());
    EXPECT_EQ(widget.cursor().shape(), Qt::ArrowCursor); // blank without a device
    f.pen.leaveEvent({0, 0});
    EXPECT_FALSE(f.pen.Outline().IsVisible());
    f.host.pointer = {-10, 5};
    f.pen.enterEvent({-10, 5});
    EXPECT_FALSE(f.pen.Outline().IsVisible()); // outside and no stroke: unchanged
}

} // namespace
