/*
 * Feeds a pen tool hand-made mouse and key events and checks what it queues, how its outline is
 * shaped and how its option controls follow. The test tool stores queued events in a vector, so a
 * test can compare them as soon as an input call returns. The fixture attaches that tool to a
 * window, and its press, move and release helpers clear one shared handled flag first, so the flag
 * speaks for the latest call only. Expected points go through the tool's own viewport, which keeps
 * the tests independent of where the image sits in the view.
 */
#include "tools/base/ThreadTool.h"

#include "gui/widgets/OrvikParam.h"
#include "gui/widgets/PowerParam.h"
#include "view/DecoShape.h"
#include "view/FastViewport.h"
#include "view/ImageWindow.h"
#include "../../view/ImageWindowFixture.h"

#include <QApplication>
#include <QLayout>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using Orvik::DPoint;
using Orvik::IPoint;
using Orvik::ThreadTool;
using Orvik::ToolParameterMap;

namespace {

// Keeps what the GUI thread posts instead of handing it to the thread.
class SamplingTool : public ThreadTool {
public:
    SamplingTool() : ThreadTool(false, nullptr) {}
    // Stop has to run here, while the overrides below are still in place; in the base destructor
    // virtual calls would no longer reach this class.
    ~SamplingTool() override { Stop(); }
    std::vector<StrokeEvent> posted;

    // Drawing is left empty because the tests compare queued events and outline shapes, not
    // pixels.
    void DrawOne(const StrokeEvent&) override {}
    void DrawPair(const StrokeEvent&, const StrokeEvent&) override {}
    void SignalFromWorkThread(int, const void*) override {}

protected:
    void PostJob(const StrokeEvent& e) override { posted.push_back(e); }
};

// A window at zoom 1 over a 200 × 150 image, with the tool attached.
struct SamplingFixture {
    // Declared before the tool, so it is destroyed after it and the window outlives the tool.
    Orvik::Test::ImageWindowFixture f{200, 150};
    SamplingTool tool;
    bool handled = false;

    SamplingFixture()
    {
        // The pivot is the middle of the 200 × 150 image. At zoom 1 a pen of size 40 has an
        // outline radius of 20 view pixels.
        f.window->SetImagePivotZoom({100, 75}, 1.0, false);
        QApplication::processEvents();
        // An id the tests can recognise: expectEvent looks for this same 6 in the events it
        // checks.
        tool.setToolId(6);
        tool.AttachWindow(f.window.get());
    }
    // The destructor body runs before the members go, so the tool lets go of the window while both
    // still exist.
    ~SamplingFixture() { tool.DetachWindow(); }

    // Callers that need one coordinate pass 0 for the other, as in image(50, 0).x.
    DPoint image(int x, int y) { return tool.ToolViewport()->ViewToImage(DPoint{double(x), double(y)}); }
    // The button goes in twice, as the held buttons and as the one that changed; release passes 0
    // for the held ones.
    void press(int x, int y, std::uint32_t mods = 0, int button = Qt::LeftButton)
    {
        handled = false;
        tool.mousePressEvent({x, y}, std::uint32_t(button), mods, button, &handled, 0, nullptr);
    }
    // The left button is reported as held even when no stroke was started, so an ignored move is
    // ignored for want of a stroke, not of a button.
    void move(int x, int y, std::uint32_t mods = 0)
    {
        handled = false;
        tool.mouseMoveEvent({x, y}, Qt::LeftButton, mods, &handled, 0, nullptr);
    }
    void release(int x, int y, std::uint32_t mods = 0)
    {
        handled = false;
        tool.mouseReleaseEvent({x, y}, 0, mods, Qt::LeftButton, &handled, 0, nullptr);
    }
};

void expectEvent(const ThreadTool::StrokeEvent& e, int kind, const DPoint& p)
{
    EXPECT_EQ(e.kind, kind);
    EXPECT_EQ(e.toolId, 6);
    EXPECT_DOUBLE_EQ(e.point.x, p.x);
    EXPECT_DOUBLE_EQ(e.point.y, p.y);
}

// Half the width of the bounds, so a circle 40 wide gives 20. A missing shape gives -1, which
// fails the radius comparison instead of crashing.
double pieRadius(Orvik::GPU::Decoration& outline, int id)
{
    Orvik::GPU::cDecoShape* s = outline.FindShape(Orvik::GPU::cDecoShape::kPie, id);
    return s ? s->bounds().width() / 2 : -1;
}

// Looks up by id with kind 0, because the cross is asked for here as well as the circles. A
// missing shape counts as hidden.
bool shapeShown(Orvik::GPU::Decoration& outline, int id)
{
    Orvik::GPU::cDecoShape* s = outline.FindShape(0, id);
    return s && s->isVisible();
}

} // namespace

TEST(ThreadTool, SizeAndHardnessClamp)
{
    SamplingTool tool;
    struct Case {
        int size, hard;
        int wantSize, wantHard;
    };
    // One case below both ranges, one above and one inside: size is held to 1..500 and hardness to
    // 0..100, so 900 and 250 become 500 and 100.
    const Case cases[] = {{0, -5, 1, 0}, {900, 250, 500, 100}, {42, 70, 42, 70}};
    for (const Case& c : cases) {
        tool.setPenSize(c.size);
        tool.setPenHard(c.hard);
        EXPECT_EQ(tool.penSize(), c.wantSize);
        EXPECT_EQ(tool.penHard(), c.wantHard);
    }

    // The controls read below belong to this panel, so it is built first.
    tool.CreateParamsUI();
    tool.setPenSize(150);
    // Lowering the limit pulls the current size down with it, from 150 to 100.
    tool.setMaxSize(100);
    EXPECT_EQ(tool.penSize(), 100);
    int lo = 0, hi = 0, linear = -1;
    tool.sizeControl(false)->range(&lo, &hi, &linear);
    EXPECT_EQ(hi, 100);
    EXPECT_EQ(linear, lo); // linear throughout
    // Raising the limit again does not bring 150 back: the size stays 100. Only the slider's range
    // grows, with its linear part now ending at 100.
    tool.setMaxSize(300);
    tool.sizeControl(false)->range(&lo, &hi, &linear);
    EXPECT_EQ(linear, 100);
    EXPECT_EQ(tool.sizeControl(false)->value(), 100);

    tool.setPenParameters(20, 30);
    // The hardness control must follow the reset to 50 although hardness was not switched on in
    // this test.
    tool.setDefaults();
    EXPECT_EQ(tool.penSize(), 10);
    EXPECT_EQ(tool.penHard(), 50);
    EXPECT_EQ(tool.hardnessControl(false)->value(), 50);
    delete tool.paramsUI();
}

TEST(ThreadTool, ParameterMapKeysFollowHardness)
{
    SamplingTool tool;
    // The stale key must be gone afterwards: the tool replaces the map's content rather than
    // adding to it.
    ToolParameterMap map{{QStringLiteral("stale"), 1}};
    tool.getToolParameters(map);
    EXPECT_EQ(map.keys(), (QStringList{"maxSize", "penSize"}));
    tool.setToolParameters({{"maxSize", 300}, {"penSize", 250}, {"brushHard", 10}});
    EXPECT_EQ(tool.maxSize(), 300);
    EXPECT_EQ(tool.penSize(), 250);
    EXPECT_EQ(tool.penHard(), 50); // no hardness: not read

    tool.setHardnessShown(true);
    // Text that is no number leaves the size at 250, while the valid hardness in the same map is
    // still applied.
    tool.setToolParameters({{"brushHard", 10}, {"penSize", QStringLiteral("not a number")}});
    EXPECT_EQ(tool.penSize(), 250);
    EXPECT_EQ(tool.penHard(), 10);
    tool.getToolParameters(map);
    EXPECT_EQ(map.value("brushHard").toInt(), 10);
}

TEST(ThreadTool, PanelPlacesHardnessWhenShown)
{
    SamplingTool tool;
    QWidget* panel = tool.CreateParamsUI();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(tool.CreateParamsUI(), panel);
    EXPECT_EQ(panel->layout()->count(), 2);
    tool.setHardnessShown(true);
    // Hardness goes in at index 1, between the two items already there. The count is asserted
    // because itemAt(1) is dereferenced next.
    ASSERT_EQ(panel->layout()->count(), 3);
    EXPECT_EQ(panel->layout()->itemAt(1)->widget(), tool.hardnessControl(false));
    EXPECT_EQ(tool.defaultsButton(false)->text(), QStringLiteral("Set Defaults"));
    tool.setHardnessShown(false);
    // Hiding takes the control out of the layout, not just out of sight.
    EXPECT_EQ(panel->layout()->count(), 2);
    delete panel;
}

TEST(ThreadTool, OutlineFitsSizeHardnessAndZoom)
{
    SamplingFixture s;
    s.tool.setHardnessShown(true);
    struct Case {
        int size, hard;
        double outer, inner; // -1: hidden
        bool cross;
    };
    // At size 5 only the cross shows. 40 at hardness 50 gives radii 20 and 20 × 0.5 = 10, with no
    // cross. 80 at full hardness would put both circles at 40, but the inner one stops at 38. 12
    // at hardness 10 would give an inner radius of 0.6, so that circle is hidden.
    const Case cases[] = {
        {5, 50, -1, -1, true},
        {40, 50, 20, 10, false},
        {80, 100, 40, 38, true},
        {12, 10, 6, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        s.tool.setPenParameters(c.size, c.hard);
        Orvik::GPU::Decoration& o = s.tool.Outline();
        EXPECT_EQ(shapeShown(o, ThreadTool::kCross), c.cross);
        EXPECT_EQ(shapeShown(o, ThreadTool::kSizeCircle), c.outer > 0);
        EXPECT_EQ(shapeShown(o, ThreadTool::kHardnessCircle), c.inner > 0);
        // The -1 in the table means hidden and is not a radius, so only circles that should show
        // are measured.
        if (c.outer > 0) {
            EXPECT_NEAR(pieRadius(o, ThreadTool::kSizeCircle), c.outer, 1e-6);
        }
        if (c.inner > 0) {
            EXPECT_NEAR(pieRadius(o, ThreadTool::kHardnessCircle), c.inner, 1e-6);
        }
    }
}

TEST(ThreadTool, PointerTravelAboveFivePixelsPosts)
{
    struct Case {
        int dx, dy;
        bool posts;
    };
    // The distance is the straight line and must exceed 5: (3, 4) is exactly 5 and is dropped, (4,
    // 4) is about 5.66 and is posted.
    const Case cases[] = {{5, 0, false}, {3, 4, false}, {6, 0, true}, {4, 4, true}, {0, -6, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx * 100 + c.dy);
        // A new fixture for each case, so no stroke or last point carries over.
        SamplingFixture s;
        s.press(50, 50);
        ASSERT_TRUE(s.handled);
        ASSERT_EQ(s.tool.posted.size(), 1u);
        s.move(50 + c.dx, 50 + c.dy);
        EXPECT_EQ(s.handled, c.posts);
        EXPECT_EQ(s.tool.posted.size(), c.posts ? 2u : 1u);
    }
}

TEST(ThreadTool, FirstSampledMoveFixesTheAxis)
{
    SamplingFixture s;
    s.press(50, 50);
    // Lock 2 holds x at the press point 50 and lets y follow the pointer.
    s.move(54, 54, Qt::ShiftModifier); // a tie locks vertical
    EXPECT_EQ(s.tool.axisLock(), 2);
    // Now 20 across and 8 down from the press, which would favour horizontal, yet the lock set by
    // the first sampled move stays.
    s.move(70, 58, Qt::ShiftModifier);
    ASSERT_EQ(s.tool.posted.size(), 3u);
    expectEvent(s.tool.posted[1], ThreadTool::kMove, {s.image(50, 0).x, s.image(0, 54).y});
    expectEvent(s.tool.posted[2], ThreadTool::kMove, {s.image(50, 0).x, s.image(0, 58).y});
    EXPECT_EQ(s.tool.posted[2].modifiers, int(Qt::ShiftModifier));

    // Shift let go and pressed again during the stroke.
    bool handled = false;
    // Each Shift change posts a move at the last pointer position without the mouse moving: the
    // free point (70, 58) on release, then (50, 58) when the lock applies again.
    s.tool.keyReleaseEvent(Qt::Key_Shift, 0, false, &handled, 0);
    s.tool.keyPressEvent(Qt::Key_Shift, Qt::ShiftModifier, false, &handled, 0);
    ASSERT_EQ(s.tool.posted.size(), 5u);
    expectEvent(s.tool.posted[3], ThreadTool::kMove, s.image(70, 58));
    expectEvent(s.tool.posted[4], ThreadTool::kMove, {s.image(50, 0).x, s.image(0, 58).y});

    s.release(90, 60, Qt::ShiftModifier);
    expectEvent(s.tool.posted.back(), ThreadTool::kRelease, {s.image(50, 0).x, s.image(0, 60).y});
    EXPECT_EQ(s.tool.axisLock(), 0);

    // A wider move locks horizontal.
    s.press(50, 50);
    // The axis is chosen even without Shift: 10 across against 3 down gives 1. The release with
    // Shift then keeps y at 50, although the pointer ends 30 lower.
    s.move(60, 53);
    EXPECT_EQ(s.tool.axisLock(), 1);
    s.release(60, 80, Qt::ShiftModifier);
    expectEvent(s.tool.posted.back(), ThreadTool::kRelease, {s.image(60, 0).x, s.image(0, 50).y});
}

TEST(ThreadTool, ShiftClickJoinsTheLastStroke)
{
    SamplingFixture s;
    s.press(20, 20, Qt::ShiftModifier); // nothing to join yet
    ASSERT_EQ(s.tool.posted.size(), 1u);
    s.move(40, 30);
    s.release(40, 30);
    EXPECT_TRUE(s.tool.hasLastPoint());
    EXPECT_FALSE(s.tool.strokeActive());
    // The stroke is over: later moves and releases post nothing.
    s.move(80, 80);
    s.release(80, 80);
    EXPECT_FALSE(s.handled);
    // The three are the press, move and release of the first stroke.
    EXPECT_EQ(s.tool.posted.size(), 3u);
    s.tool.posted.clear();

    // With a last point at (40, 30), the press is posted there and a move leads to the click,
    // which draws the joining line. The stroke stays open, so a drag can go on from it.
    s.press(100, 90, Qt::ShiftModifier);
    ASSERT_EQ(s.tool.posted.size(), 2u);
    expectEvent(s.tool.posted[0], ThreadTool::kPress, s.image(40, 30));
    expectEvent(s.tool.posted[1], ThreadTool::kMove, s.image(100, 90));
    EXPECT_TRUE(s.tool.strokeActive());
}

// The outline comes up at once when the tool is attached under the pointer.
TEST(ThreadTool, AttachShowsTheOutlineOnlyWithThePointerInside)
{
    for (bool inside : {true, false}) {
        SCOPED_TRACE(inside);
        Orvik::Test::ImageWindowFixture f{200, 150};
        // The pointer is placed before AttachWindow, because attaching is what decides whether the
        // outline shows.
        if (inside)
            f.at(60, 40);
        else
            f.pointer = f.gpu()->mapToGlobal(QPoint(-40, -40));
        SamplingTool tool;
        tool.AttachWindow(f.window.get());
        EXPECT_EQ(tool.Outline().IsVisible(), inside);
        tool.DetachWindow();
    }
}

TEST(ThreadTool, PressesOutsideAStrokeOrImageDoNothing)
{
    SamplingTool unbound;
    bool handled = false;
    unbound.mousePressEvent({5, 5}, 1, 0, Qt::LeftButton, &handled, 0, nullptr);
    EXPECT_FALSE(handled);
    EXPECT_TRUE(unbound.posted.empty());

    SamplingFixture s;
    s.move(80, 80);
    s.release(80, 80);
    EXPECT_TRUE(s.tool.posted.empty());
    // The middle button starts nothing; a right click with Ctrl opens nothing.
    s.press(50, 50, 0, Qt::MiddleButton);
    s.press(50, 50, Qt::ControlModifier, Qt::RightButton);
    EXPECT_FALSE(s.handled);
    // The first view pixel past the image's right edge is not on the image.
    const IPoint past = s.f.window->MasterViewport()->ImageToView(IPoint{200, 10});
    s.press(past.x, past.y, 0, Qt::RightButton);
    EXPECT_FALSE(s.handled);
    // The pop-up is opened from the event loop, so its absence means something only after pending
    // events have run.
    QApplication::processEvents();
    EXPECT_EQ(s.tool.contextUI(), nullptr);
    EXPECT_TRUE(s.tool.posted.empty());
}

TEST(ThreadTool, RightClickOpensThePopupAndCancelRestores)
{
    SamplingFixture s;
    s.tool.setHardnessShown(true);
    s.tool.setPenParameters(30, 40);
    const IPoint inside = s.f.window->MasterViewport()->ImageToView(IPoint{10, 10});
    s.press(inside.x, inside.y, 0, Qt::RightButton);
    EXPECT_TRUE(s.handled);
    QApplication::processEvents();
    QWidget* popup = s.tool.contextUI();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->property("ContextUI").toBool());
    EXPECT_EQ(s.tool.sizeControl(true)->value(), 30);

    // The user moves both sliders, then cancels.
    emit s.tool.sizeControl(true)->valueChanged(90);
    emit s.tool.hardnessControl(true)->valueChanged(80);
    EXPECT_EQ(s.tool.penSize(), 90);
    // Escape returns to the values held when the pop-up opened, 30 and 40, and sets the pop-up's
    // own slider back too.
    QTest::keyClick(popup, Qt::Key_Escape);
    EXPECT_EQ(s.tool.penSize(), 30);
    EXPECT_EQ(s.tool.penHard(), 40);
    EXPECT_EQ(s.tool.hardnessControl(true)->value(), 40);
    EXPECT_FALSE(popup->isVisible());

    // The context-menu key opens it where the pointer is over the image.
    const Orvik::IRect area = s.f.window->MasterViewport()->ViewportRect();
    // ImageToView counts from the viewport's corner, so the corner's offset is added to place the
    // pointer. The menu key carries no position of its own.
    s.f.at(area.left + inside.x, area.top + inside.y);
    bool handled = false;
    s.tool.keyPressEvent(Qt::Key_Menu, 0, false, &handled, 0);
    EXPECT_TRUE(handled);
    QApplication::processEvents();
    // The same widget is visible again: this pop-up is hidden between uses, not deleted.
    EXPECT_TRUE(popup->isVisible());

    // Return keeps the change; so does the hide that follows, once.
    s.tool.ExecContextUI();
    EXPECT_TRUE(popup->isVisible());
    emit s.tool.sizeControl(true)->valueChanged(60);
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(s.tool.penSize(), 60);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(s.tool.contextFilter()->closed);
}
