// Tablet data for mouse events: a tablet event's data goes with the mouse
// event that follows within 150 ms (a double click within 60 ms of the
// press that used it), the default record while a tablet is near, none
// without one.
#include "view/PenTracker.h"

#include <Qt>

#include <limits>

#include <gtest/gtest.h>

using namespace Orvik::DataView;

namespace {

PenState penWithPressure(float pressure)
{
    PenState p;
    p.pressure = pressure;
    p.device = 2;
    p.pointerType = 3;
    return p;
}

} // namespace

TEST(PenTracker, MouseEventsTakeFreshTabletData)
{
    struct Step {
        int tabletKind; // -1: no tablet event before the mouse event
        int tabletTime;
        int mouseKind;
        int mouseTime;
        float wantPressure; // 0: no pen state
    };
    const Step steps[] = {
        // No tablet near: no pen state.
        {-1, 0, PenTracker::Press, 10, 0.0f},
        // A press right after a tablet press carries its pressure.
        {PenTracker::Press, 1000, PenTracker::Press, 1010, 0.5f},
        // A double click within 60 ms of that tablet press carries the same data.
        {-1, 0, PenTracker::DoubleClick, 1050, 0.5f},
        // Used once: a second press finds nothing fresh.
        {-1, 0, PenTracker::Press, 1160, 0.0f},
        // 150 ms after the tablet event is too late.
        {PenTracker::Move, 2000, PenTracker::Move, 2150, 0.0f},
        {PenTracker::Move, 3000, PenTracker::Move, 3149, 0.5f},
    };
    PenTracker t;
    for (const Step& s : steps) {
        if (s.tabletKind >= 0)
            t.Store(s.tabletKind, s.tabletTime, penWithPressure(0.5f));
        const PenState* p = t.For(s.mouseKind, Qt::LeftButton, Qt::LeftButton, s.mouseTime, false);
        if (s.wantPressure == 0.0f) {
            EXPECT_EQ(p, nullptr) << s.mouseTime;
        } else {
            ASSERT_NE(p, nullptr) << s.mouseTime;
            EXPECT_FLOAT_EQ(p->pressure, s.wantPressure);
        }
    }
}

TEST(PenTracker, DefaultRecordWhileATabletIsNear)
{
    PenTracker t;
    EXPECT_FLOAT_EQ(t.Default().pressure, 1.0f);
    EXPECT_EQ(t.Default().xTilt, 60);
    EXPECT_FLOAT_EQ(t.Default().rotation, 360.0f);
    t.SetProximity(5, 1);
    const PenState* p = t.For(PenTracker::Press, Qt::LeftButton, Qt::LeftButton, 100, true);
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->pressure, 1.0f);
    EXPECT_EQ(p->device, 5);
    t.SetProximity(0, 0);
    EXPECT_EQ(t.For(PenTracker::Press, Qt::LeftButton, Qt::LeftButton, 200, true), nullptr);
}

TEST(PenTracker, AnUnansweredPressOrReleaseMakesTheDefaultPointerTypeOne)
{
    PenTracker t;
    t.SetProximity(5, 3);
    // Without updating the default keeps the proximity's type.
    ASSERT_NE(t.For(PenTracker::Move, 0, 0, 100, false), nullptr);
    EXPECT_EQ(t.Default().pointerType, 3);
    const PenState* p = t.For(PenTracker::Press, Qt::LeftButton, Qt::LeftButton, 100, true);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->pointerType, 1);
}

// The millisecond count may wrap between the tablet event and the mouse
// event: 31 ms across the wrap is fresh, 211 ms is not.
TEST(PenTracker, FreshnessCountsAcrossTheTimerWrap)
{
    const int last = std::numeric_limits<int>::max() - 10;
    const struct {
        int mouseTime;
        bool fresh;
    } cases[] = {{std::numeric_limits<int>::min() + 20, true}, {std::numeric_limits<int>::min() + 200, false}};
    for (const auto& c : cases) {
        PenTracker t;
        t.Store(PenTracker::Move, last, penWithPressure(0.5f));
        const PenState* p = t.For(PenTracker::Move, 0, 0, c.mouseTime, false);
        EXPECT_EQ(p != nullptr, c.fresh) << c.mouseTime;
    }
}

// A fresh release of one button leaves the other down: its late release
// still belongs to the stroke.
TEST(PenTracker, AReleaseLetsGoOfItsOwnButtonOnly)
{
    PenTracker t;
    t.Store(PenTracker::Press, 0, penWithPressure(0.25f));
    ASSERT_NE(t.For(PenTracker::Press, Qt::LeftButton, Qt::LeftButton | Qt::RightButton, 10, true), nullptr);
    t.Store(PenTracker::Release, 20, penWithPressure(0.5f));
    ASSERT_NE(t.For(PenTracker::Release, Qt::RightButton, Qt::LeftButton, 30, true), nullptr);
    const PenState* p = t.For(PenTracker::Release, Qt::LeftButton, 0, 5000, true);
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->pressure, 0.25f);
}

TEST(PenTracker, LateReleaseOfATabletPressTakesTheNewestData)
{
    PenTracker t;
    t.Store(PenTracker::Press, 0, penWithPressure(0.25f));
    ASSERT_NE(t.For(PenTracker::Press, Qt::LeftButton, Qt::LeftButton, 10, true), nullptr);
    t.Store(PenTracker::Move, 500, penWithPressure(0.75f));
    // Long after any tablet event, the release still belongs to the stroke.
    const PenState* p = t.For(PenTracker::Release, Qt::LeftButton, 0, 5000, true);
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->pressure, 0.75f);
    EXPECT_EQ(t.Default().pointerType, 3);
    // Only once: the button is no longer down.
    EXPECT_EQ(t.For(PenTracker::Release, Qt::LeftButton, 0, 5001, true), nullptr);
}
