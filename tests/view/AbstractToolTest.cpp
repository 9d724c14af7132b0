/*
 * Exercises the base tool's dealings with its window: snapping with wheel nudges, automatic
 * scrolling, pane visibility, and the widget cursor. A fake host supplies the snap results, zoom,
 * pivot and current tool, and a small probe tool records the cursor states it is given. Most tests
 * attach the tool to the host, make a few calls and read the outcome from the tool's getters or
 * the host's fields. Order matters: the wheel nudges an axis that an earlier snap call reported,
 * and a scroll step moves the view only after an update has started the scroll.
 */
#include "view/AbstractTool.h"

#include "FakeToolHost.h"

#include <QObject>

#include <gtest/gtest.h>

#include <vector>

using namespace Orvik;
using namespace Orvik::DataView;

namespace {

// A tool that records its cursor states and takes the given panes.
class CursorProbeTool : public AbstractTool {
public:
    explicit CursorProbeTool(std::uint32_t flags = kFirstPane) : flags_(flags) {}
    std::uint32_t InputFlags() override { return flags_; }
    // Records the state and does nothing else, so a test can compare the whole sequence of calls.
    void UpdateCursor(int state) override { states.push_back(state); }
    std::vector<int> states;

private:
    std::uint32_t flags_;
};

// Tab 0 hides the second pane, so its tool gets the leave state, and tab 1 brings it back as
// active. A tool that takes both panes is told nothing by either pane's tab.
TEST(AbstractToolTest, TabSwitchTellsASecondPaneToolWhetherItsPaneIsShown)
{
    CursorProbeTool second(AbstractTool::kSecondPane), both(AbstractTool::kBothPanes);
    second.OnSplitTabbedIndexChanged(0);
    second.OnSplitTabbedIndexChanged(1);
    both.OnSplitTabbedIndexChanged(0);
    EXPECT_EQ(second.states, (std::vector<int>{AbstractTool::kCursorLeave, AbstractTool::kCursorActive}));
    EXPECT_TRUE(both.states.empty());
}

// Snapping can be asked for before a window is attached; the answer is then a zero offset.
TEST(AbstractToolTest, SnapWithoutWindowIsZero)
{
    CursorProbeTool tool;
    const DPoint offset = tool.SnapPoint({12.5, 7});
    EXPECT_EQ(offset.x, 0.0);
    EXPECT_EQ(offset.y, 0.0);
    EXPECT_FALSE(tool.CanSnap());
}

TEST(AbstractToolTest, WheelNudgesOnlyASingleSnappedAxisAndClampsAtFive)
{
    struct Case {
        int snapX, snapY, notches;
        double nudgeX, nudgeY;
    };
    const Case cases[] = {
        {1, 0, -7, -5.0, 0.0}, // clamped, not -7
        {0, 1, 7, 0.0, 5.0},
        {0, 1, 3, 0.0, 3.0},
        {1, 1, 2, 0.0, 0.0}, // both axes snap: the wheel is ignored
        {0, 0, 2, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        Orvik::Test::FakeToolHost host;
        // The host reports through the two pointers which axes snapped, and returns the offset to
        // the snap line.
        host.snap = [&](const DPoint&, int* sx, int* sy) {
            *sx = c.snapX;
            *sy = c.snapY;
            return DPoint{0.25, -0.5};
        };
        CursorProbeTool tool;
        tool.AttachWindow(&host);
        // This first snap tells the tool which axis the wheel may nudge, so it has to come before
        // the wheel turns.
        tool.SnapPoint({10, 10});
        // One notch is a wheel delta of 120 and nudges by 1. Seven separate notches show that the
        // sum is limited to 5, not just a single large step.
        for (int i = 0; i < std::abs(c.notches); ++i)
            tool.AccumulateWheel(c.notches < 0 ? -120 : 120);
        EXPECT_EQ(tool.NudgeX(), c.nudgeX) << c.snapX << c.snapY << c.notches;
        EXPECT_EQ(tool.NudgeY(), c.nudgeY) << c.snapX << c.snapY << c.notches;
        // The offset moves the point off the line by the nudge.
        const DPoint offset = tool.SnapPoint({10, 10});
        // In the first case the nudge is -5, so x becomes 0.25 + 5 = 5.25 while y stays at -0.5.
        EXPECT_EQ(offset.x, 0.25 - c.nudgeX);
        EXPECT_EQ(offset.y, -0.5 - c.nudgeY);
        tool.DetachWindow();
    }
}

TEST(AbstractToolTest, NudgeIsForgottenWhenItsAxisStopsSnapping)
{
    Orvik::Test::FakeToolHost host;
    int snapX = 1;
    // The lambda reads snapX by reference, so the test can switch snapping off and on between
    // calls.
    host.snap = [&](const DPoint&, int* sx, int*) {
        *sx = snapX;
        return DPoint{};
    };
    CursorProbeTool tool;
    tool.AttachWindow(&host);
    tool.SnapPoint({1, 1});
    tool.AccumulateWheel(240);
    EXPECT_EQ(tool.NudgeX(), 2.0);
    snapX = 0;
    // This call without a snapped axis is what drops the nudge. If it were kept, the last snap
    // would return -2 instead of 0.
    tool.SnapPoint({1, 1});
    snapX = 1;
    EXPECT_EQ(tool.SnapPoint({1, 1}).x, 0.0);
}

// The same rule through SnapRect and on the y axis: a kept nudge of -2 would make the last offset
// 2.
TEST(AbstractToolTest, ARectanglesNudgeIsForgottenWhenItsAxisStopsSnapping)
{
    Orvik::Test::FakeToolHost host;
    int snapY = 1;
    host.snap = [&](const DPoint&, int*, int* sy) {
        *sy = snapY;
        return DPoint{};
    };
    CursorProbeTool tool;
    tool.AttachWindow(&host);
    tool.SnapRect(DRect(1, 1, 5, 5));
    tool.AccumulateWheel(-240);
    EXPECT_EQ(tool.NudgeY(), -2.0);
    snapY = 0;
    tool.SnapRect(DRect(1, 1, 5, 5));
    snapY = 1;
    EXPECT_EQ(tool.SnapRect(DRect(1, 1, 5, 5)).y, 0.0);
    EXPECT_EQ(tool.NudgeY(), 0.0);
}

TEST(AbstractToolTest, AutoScrollSpeedFollowsThePointersDistanceBeyondTheEdge)
{
    struct Case {
        IPoint pointer;
        bool scrolls;
        double vx, vy;
        // The image point shown at the middle of the 200 by 100 pane. With x 500 at zoom 1, image
        // x 0 lies at 100 - 500 = -400.
        DPoint pivot{500, 400};
    };
    // A wide image at zoom 1 with its left part hidden: view x of image 0 is -400.
    const Case cases[] = {
        {{-5, 50}, true, -2, 0},   {{-20, 50}, true, -6, 0},  {{-60, 50}, true, -18, 0},
        {{260, 50}, true, 18, 0},  {{100, 50}, false, 0, 0},  {{-60, -60}, true, -18, -18},
        // Below the pane (100 high) the hidden bottom edge pulls the other way.
        {{50, 103}, true, 0, 2},   {{50, 160}, true, 0, 18},  {{230, 130}, true, 6, 6},
        // Limits change at distances of 10 and 50.
        {{-10, 50}, true, -6, 0},  {{-50, 50}, true, -18, 0},
        // An edge within 2 pixels inside still pulls it that far in: right
        // edge at view 199, bottom at 99.
        {{205, 50}, true, 1, 0, {901, 400}}, {{50, 103}, true, 0, 1, {500, 751}},
    };
    // Each case gets a new host and tool, so no scroll that is still running carries over into the
    // next.
    for (const Case& c : cases) {
        Orvik::Test::FakeToolHost host;
        QObject owner;
        CursorProbeTool tool;
        // The pivot is set before the update because the distance left to the image edge can limit
        // the speed.
        host.pivot = c.pivot;
        tool.AttachWindow(&host);
        EXPECT_EQ(tool.AutoScrollUpdate(&owner, &host, c.pointer), c.scrolls) << c.pointer.x << "," << c.pointer.y;
        EXPECT_EQ(tool.AutoScrollRunning(), c.scrolls);
        EXPECT_EQ(tool.AutoScrollVelocity().x, c.vx);
        EXPECT_EQ(tool.AutoScrollVelocity().y, c.vy);
    }
}

// Each step moves the pivot by the velocity divided by the zoom and then calls back. The scroll
// ends by itself once the image edge is at least two pixels inside the pane.
TEST(AbstractToolTest, AutoScrollStepsUntilTheEdgeIsTwoPixelsInside)
{
    Orvik::Test::FakeToolHost host;
    host.zoom = 2.0;
    host.pivot = {60, 400}; // image x 0 at view -20
    QObject owner;
    CursorProbeTool tool;
    tool.AttachWindow(&host);
    ASSERT_TRUE(tool.AutoScrollUpdate(&owner, &host, {-60, 50}));
    EXPECT_EQ(tool.AutoScrollVelocity().x, -18.0);
    int callbacks = 0;
    tool.AutoScrollStep(&host, [&] { ++callbacks; });
    EXPECT_DOUBLE_EQ(host.pivot.x, 60 - 9.0); // 18 view pixels at zoom 2
    EXPECT_TRUE(tool.AutoScrollRunning());     // edge now at view -2: not yet inside
    tool.AutoScrollStep(&host, [&] { ++callbacks; });
    EXPECT_EQ(callbacks, 2);
    EXPECT_FALSE(tool.AutoScrollRunning()); // edge at 16
    EXPECT_EQ(tool.AutoScrollVelocity().x, 0.0);
    // Once the scroll has stopped, a further step must leave the pivot alone; the call count shows
    // it. A null callback is allowed.
    const int calls = host.pivotCalls;
    tool.AutoScrollStep(&host, nullptr);
    EXPECT_EQ(host.pivotCalls, calls);

    // Down: the bottom edge at view 100 moves 2 up, exactly 2 inside: done.
    host.zoom = 1.0;
    host.pivot = {500, 750};
    ASSERT_TRUE(tool.AutoScrollUpdate(&owner, &host, {50, 103}));
    EXPECT_EQ(tool.AutoScrollVelocity().y, 2.0);
    tool.AutoScrollStep(&host, nullptr);
    EXPECT_FALSE(tool.AutoScrollRunning());
}

// The tool counts as active when it is the current or the temporary one, and only while the host
// has an image.
TEST(AbstractToolTest, ActiveOnViewNeedsTheToolInChargeAndAnImage)
{
    Orvik::Test::FakeToolHost host;
    CursorProbeTool tool, other;
    tool.AttachWindow(&host);
    EXPECT_FALSE(tool.IsActiveOnView());
    host.current = &tool;
    EXPECT_TRUE(tool.IsActiveOnView());
    host.current = &other;
    host.temporary = &tool;
    EXPECT_TRUE(tool.IsActiveOnView());
    // The tool is still the temporary one here; losing the image alone makes it inactive.
    host.image = {};
    EXPECT_FALSE(tool.IsActiveOnView());
}

TEST(AbstractToolTest, AttachSavesTheWidgetCursorAndDetachGivesItBack)
{
    GPU::GPUWidget widget;
    widget.setCursor(Qt::CrossCursor);
    Orvik::Test::FakeToolHost host;
    host.widget = &widget;
    CursorProbeTool tool;
    tool.AttachWindow(&host);
    // The cursor changes while the tool is attached. Detaching must restore the cross set before
    // attaching, not this hand.
    widget.ApplyCursor(QCursor(Qt::PointingHandCursor));
    tool.DetachWindow();
    EXPECT_EQ(widget.cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(tool.Window(), nullptr);
}

} // namespace
