#include "WidgetTestSupport.h"

#include "gui/StyleTestSupport.h"

#include "gui/style/StyleScaling.h"
#include "gui/widgets/RangeGradientSlider.h"
#include "gui/widgets/WidgetMath.h"

#include <QAbstractEventDispatcher>
#include <QSignalSpy>
#include <QTest>
#include <QTimerEvent>

#include <gtest/gtest.h>

using Orvik::GUI::RangeGradientSlider;

namespace {

// A 211-px bar: track T = 210 - 2m, handle centres at round(T p) + m.
struct Bar {
    RangeGradientSlider s;
    int m, track;
    explicit Bar(std::vector<float> handles, bool paired = false)
    {
        s.resize(211, 30);
        s.setHandles(handles);
        s.setPaired(paired);
        m = Orvik::GUI::Detail::roundHalfAway(4 * Orvik::Style::scale());
        track = 210 - 2 * m;
    }
    QPoint at(float p, int dx = 0) const { return {int(std::lround(track * p)) + m + dx, 20}; }
    void press(float p, int dx = 0, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        sendMouse(&s, QEvent::MouseButtonPress, at(p, dx), Qt::LeftButton, Qt::LeftButton, mods);
    }
    void drag(float p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        sendMouse(&s, QEvent::MouseMove, at(p), Qt::NoButton, Qt::LeftButton, mods);
    }
    void release(float p, int dx = 0, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        sendMouse(&s, QEvent::MouseButtonRelease, at(p, dx), Qt::LeftButton, Qt::NoButton, mods);
    }
    std::vector<float> positions() const
    {
        std::vector<float> v;
        for (int i = 0; i < s.handleCount(); ++i)
            v.push_back(s.handlePosition(i));
        return v;
    }
};

} // namespace

TEST(RangeGradientSlider, OrderedHandlesStopOnTheirNeighbours)
{
    Bar b({0.2f, 0.5f, 0.8f});
    b.s.setHandle(1, 0.9f);
    EXPECT_EQ(b.positions(), std::vector<float>({0.2f, 0.8f, 0.8f}));
    b.s.setHandle(1, -3.0f);
    EXPECT_EQ(b.positions(), std::vector<float>({0.2f, 0.2f, 0.8f}));
    // Free handles pass each other; leaving free mode sorts them.
    b.s.setFree(true);
    b.s.setHandle(0, 0.95f);
    EXPECT_EQ(b.positions(), std::vector<float>({0.95f, 0.2f, 0.8f}));
    b.s.setFree(false);
    EXPECT_EQ(b.positions(), std::vector<float>({0.2f, 0.8f, 0.95f}));
}

TEST(RangeGradientSlider, PairsPushJoinAndSplitWithControl)
{
    Bar b({0.2f, 0.4f, 0.6f, 0.8f}, true);
    // The first range's start pushed onto its end moves it along; the pair
    // then stops on the next range.
    b.s.setHandle(0, 0.5f);
    EXPECT_EQ(b.positions(), std::vector<float>({0.5f, 0.5f, 0.6f, 0.8f}));
    b.s.setHandle(0, 0.7f);
    EXPECT_EQ(b.positions(), std::vector<float>({0.6f, 0.6f, 0.6f, 0.8f}));
    // Joined, the pair moves as one, both ways.
    b.s.setHandle(1, 0.3f);
    EXPECT_EQ(b.positions(), std::vector<float>({0.3f, 0.3f, 0.6f, 0.8f}));
    // Control drags the end on the side of the drag out of the joined pair.
    b.press(0.3f, 0, Qt::ControlModifier);
    b.drag(0.45f, Qt::ControlModifier);
    b.release(0.45f, 0, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(b.s.handlePosition(0), 0.3f);
    EXPECT_NEAR(b.s.handlePosition(1), 0.45f, 0.01f);
    b.press(0.3f, -2, Qt::ControlModifier); // the left half: the start
    b.drag(0.1f, Qt::ControlModifier);
    b.release(0.1f, 0, Qt::ControlModifier);
    EXPECT_NEAR(b.s.handlePosition(0), 0.1f, 0.02f); // the handle keeps its 2-px grab offset
    EXPECT_NEAR(b.s.handlePosition(1), 0.45f, 0.01f);
}

TEST(RangeGradientSlider, StacksAtTheEndsReleaseTheMovableHandle)
{
    {
        Bar b({0.0f, 0.0f, 0.0f, 1.0f}, true);
        b.press(0.0f, 2, Qt::ControlModifier); // the first range's end, stacked on the second's start
        b.drag(0.3f);
        b.release(0.3f);
        EXPECT_EQ(b.s.handlePosition(1), 0.0f);
        EXPECT_NEAR(b.s.handlePosition(2), 0.3f, 0.02f);
    }
    {
        Bar b({0.0f, 1.0f, 1.0f, 1.0f}, true);
        b.press(1.0f, -2, Qt::ControlModifier); // the second range's start at 1
        b.drag(0.7f);
        b.release(0.7f);
        EXPECT_EQ(b.s.handlePosition(2), 1.0f);
        EXPECT_NEAR(b.s.handlePosition(1), 0.7f, 0.02f);
    }
    {
        // Away from the ends the grabbed start is the handle that moves.
        Bar b({0.2f, 0.4f, 0.6f, 0.8f}, true);
        b.press(0.6f, -2); // the left half of the second range's start
        b.drag(0.5f);
        b.release(0.5f);
        EXPECT_FLOAT_EQ(b.s.handlePosition(1), 0.4f);
        EXPECT_NEAR(b.s.handlePosition(2), 0.5f, 0.02f);
    }
}

TEST(RangeGradientSlider, DragsDeliverAfterARestOrAtTheRelease)
{
    Bar b({0.2f, 0.8f});
    QSignalSpy changed(&b.s, &RangeGradientSlider::valueChanged);
    QSignalSpy deferred(&b.s, &RangeGradientSlider::defferedValueChanged);
    QSignalSpy commit(&b.s, &RangeGradientSlider::valueCommit);
    // A still click changes and commits nothing, though 0.2 lies between
    // two pixels.
    b.press(0.2f, 1);
    b.release(0.2f, 1);
    EXPECT_EQ(b.s.handlePosition(0), 0.2f);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(commit.count(), 0);
    EXPECT_EQ(b.s.zOrder().front(), 0);
    // A drag without a pause delivers at the release only.
    b.press(0.8f);
    EXPECT_EQ(b.s.zOrder().front(), 1); // grabbed last, drawn on top
    b.drag(0.6f);
    b.drag(0.5f);
    EXPECT_EQ(changed.count(), 0);
    b.release(0.4f);
    ASSERT_EQ(changed.count(), 2); // the final move, then the timer's flush
    EXPECT_NEAR(changed.at(1).at(1).toFloat(), 0.4f, 0.01f);
    EXPECT_EQ(deferred.count(), 1);
    EXPECT_EQ(commit.count(), 1);
    // A rest of eight ticks delivers during the drag.
    b.press(0.4f);
    b.drag(0.3f);
    EXPECT_TRUE(QTest::qWaitFor([&] { return deferred.count() == 2; }, 2000));
    EXPECT_NEAR(changed.last().at(1).toFloat(), 0.3f, 0.01f);
    b.release(0.3f);
    EXPECT_EQ(deferred.count(), 2);
    EXPECT_EQ(commit.count(), 2);
}

// Control splits a joined pair also away from it: the start dragged left
// leaves the end where the two were.
TEST(RangeGradientSlider, ControlDragAwayFromAJoinedPairMovesOnlyTheGrabbedEnd)
{
    for (const bool ctrl : {false, true}) {
        Bar b({0.3f, 0.3f}, true);
        const Qt::KeyboardModifiers mods = ctrl ? Qt::ControlModifier : Qt::NoModifier;
        b.press(0.3f, -2, mods); // the left half: the start
        b.drag(0.1f, mods);
        b.release(0.1f, 0, mods);
        EXPECT_NEAR(b.s.handlePosition(0), 0.1f, 0.02f) << ctrl;
        EXPECT_NEAR(b.s.handlePosition(1), ctrl ? 0.3f : b.s.handlePosition(0), 1e-6f) << ctrl;
    }
}

// At scale 1.125 the margin is 4 × 1.125 = 4.5, rounded to 5: a 211-px bar has
// a 200-px track from x = 5, and a drag of 50 px moves a handle by a quarter.
TEST(RangeGradientSlider, ScaledMarginRoundsToTheNearestPixel)
{
    InstalledStyle style{"ModernDarkShadow", 1.125};
    RangeGradientSlider s;
    s.resize(211, 30);
    s.setHandles({0.5f});
    sendMouse(&s, QEvent::MouseButtonPress, QPoint(105, 20), Qt::LeftButton, Qt::LeftButton);
    sendMouse(&s, QEvent::MouseMove, QPoint(155, 20), Qt::NoButton, Qt::LeftButton);
    sendMouse(&s, QEvent::MouseButtonRelease, QPoint(155, 20), Qt::LeftButton, Qt::NoButton);
    EXPECT_FLOAT_EQ(s.handlePosition(0), 0.75f);
}

// A press takes a lone handle up to its margin and one pixel more on either side.
TEST(RangeGradientSlider, APressReachesAHandleWithinItsMarginAndOnePixel)
{
    Bar probe({0.5f});
    const int m = probe.m;
    const struct {
        int dx;
        bool grabbed;
    } rows[] = {{m + 1, true}, {-(m + 1), true}, {0, true}, {m + 2, false}, {-(m + 2), false}};
    for (const auto& r : rows) {
        Bar b({0.5f});
        b.press(0.5f, r.dx);
        b.drag(0.75f);
        b.release(0.75f);
        EXPECT_EQ(b.s.handlePosition(0) != 0.5f, r.grabbed) << r.dx;
    }
}

// The two ends of a range apart reach outward only: its start from its centre
// to its margin and one pixel more on the left, its end the same on the right.
TEST(RangeGradientSlider, ARangesEndsReachOutwardWithinTheirMarginAndOnePixel)
{
    const int m = Bar({0.5f}).m;
    const struct {
        float at;
        int dx;
        int grabbed; // -1: neither
    } rows[] = {{0.3f, -(m + 1), 0}, {0.3f, -(m + 2), -1}, {0.3f, 0, 0}, {0.3f, 1, -1},
                {0.6f, m + 1, 1},    {0.6f, m + 2, -1},    {0.6f, 0, 1}, {0.6f, -1, -1}};
    for (const auto& r : rows) {
        Bar b({0.3f, 0.6f}, true);
        b.press(r.at, r.dx);
        b.drag(0.45f);
        b.release(0.45f);
        const std::vector<float> p = b.positions();
        EXPECT_EQ(p[0] != 0.3f, r.grabbed == 0) << r.at << " " << r.dx;
        EXPECT_EQ(p[1] != 0.6f, r.grabbed == 1) << r.at << " " << r.dx;
    }
    // A lone range stacked at the end of the bar: Control takes its start out.
    Bar b({1.0f, 1.0f}, true);
    b.press(1.0f, -2, Qt::ControlModifier);
    b.drag(0.7f, Qt::ControlModifier);
    b.release(0.7f, 0, Qt::ControlModifier);
    EXPECT_NEAR(b.s.handlePosition(0), 0.7f, 0.02f);
    EXPECT_EQ(b.s.handlePosition(1), 1.0f);
}

// A held drag is delivered on the eighth quiet tick of its timer, not before.
TEST(RangeGradientSlider, AHeldDragIsDeliveredOnTheEighthTick)
{
    Bar b({0.2f, 0.8f});
    QSignalSpy deferred(&b.s, &RangeGradientSlider::defferedValueChanged);
    b.press(0.8f);
    b.drag(0.6f);
    const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(&b.s);
    ASSERT_EQ(timers.size(), 1);
    for (int tick = 1; tick <= 8; ++tick) {
        QTimerEvent event(timers.front().timerId);
        QApplication::sendEvent(&b.s, &event);
        EXPECT_EQ(deferred.count(), tick < 8 ? 0 : 1) << tick;
    }
    b.release(0.6f);
}
