/*
 * Checks how two sliders turn movement into reports. SkinnedSlider maps its integer positions
 * linearly onto a double range and emits valueDoubleChanged; OrvikSlider emits calculateNowSignal
 * once a press or a turn of the wheel is over. Each spy is made after the first setup calls, so
 * only the steps under test are counted.
 */
#include "WidgetTestSupport.h"

#include "gui/widgets/SkinnedSlider.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using Orvik::GUI::SkinnedSlider;

TEST(SkinnedSlider, MapsDoubleValuesToPositionsWithHalvesUpward)
{
    SkinnedSlider slider(Qt::Horizontal);
    slider.setRange(0, 100);
    slider.setDoubleRange(0.0, 1.0);
    const struct {
        double x;
        int position;
    } rows[] = {{0.505, 51}, {0.504, 50}, {0.0, 0}, {1.0, 100}};
    for (const auto& row : rows) {
        // On 100 steps 0.505 is position 50.5 and goes up to 51, while 0.504 is 50.4 and goes down
        // to 50.
        slider.setDoubleValue(row.x);
        EXPECT_EQ(slider.value(), row.position) << row.x;
    }
    EXPECT_DOUBLE_EQ(slider.doubleForPosition(25), 0.25);
}

TEST(SkinnedSlider, ProgrammaticChangeReachesDoubleListenersTwice)
{
    SkinnedSlider slider(Qt::Horizontal);
    slider.setRange(0, 100);
    slider.setDoubleRange(0.0, 2.0);
    QSignalSpy spy(&slider, &SkinnedSlider::valueDoubleChanged);
    slider.setValue(50);
    // Both emissions carry the new value, 50 / 100 × 2.0 = 1.0. Setting 50 again adds none,
    // because QAbstractSlider ignores an unchanged value.
    ASSERT_EQ(spy.count(), 2);
    EXPECT_DOUBLE_EQ(spy.at(0).at(0).toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(spy.at(1).at(0).toDouble(), 1.0);
    slider.setValue(50);
    EXPECT_EQ(spy.count(), 2);
}

TEST(SkinnedSlider, WithoutDoubleRangePositionsStandForThemselves)
{
    SkinnedSlider slider(Qt::Horizontal);
    slider.setRange(0, 100);
    slider.setValue(10);
    // Without a double range this call leaves the position at 10, although positionForDouble still
    // rounds 2.5 up to 3.
    slider.setDoubleValue(40.0);
    EXPECT_EQ(slider.value(), 10);
    EXPECT_EQ(slider.positionForDouble(2.5), 3);
    EXPECT_EQ(slider.doubleValue(), 0.0);
    QSignalSpy spy(&slider, &SkinnedSlider::valueDoubleChanged);
    slider.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toDouble(), 0.0);
}

TEST(OrvikSlider, MoveWithoutButtonCountsAsOneRelease)
{
    OrvikSlider slider(Qt::Horizontal);
    slider.resize(200, 20);
    QSignalSpy spy(&slider, &OrvikSlider::calculateNowSignal);
    pressAt(&slider, QPoint(50, 10));
    EXPECT_TRUE(slider.isPressed());
    // A move with no button held while the slider is pressed is taken for the release: it emits
    // the signal and clears the pressed state, so the next move has nothing left to finish.
    hoverAt(&slider, QPoint(60, 10));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_FALSE(slider.isPressed());
    hoverAt(&slider, QPoint(70, 10));
    EXPECT_EQ(spy.count(), 1);
}

TEST(OrvikSlider, OnlyTheLeftButtonFinishesAChange)
{
    OrvikSlider slider(Qt::Horizontal);
    slider.resize(200, 20);
    QSignalSpy spy(&slider, &OrvikSlider::calculateNowSignal);
    sendMouse(&slider, QEvent::MouseButtonPress, QPoint(50, 10), Qt::RightButton, Qt::RightButton);
    sendMouse(&slider, QEvent::MouseButtonRelease, QPoint(50, 10), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(spy.count(), 0);
    pressAt(&slider, QPoint(50, 10));
    releaseAt(&slider, QPoint(50, 10));
    EXPECT_EQ(spy.count(), 1);
}

TEST(OrvikSlider, WheelStepsGiveOneSignalAfterTheWheelRests)
{
    OrvikSlider slider(Qt::Horizontal);
    slider.resize(200, 20);
    slider.setRange(0, 100);
    QSignalSpy spy(&slider, &OrvikSlider::calculateNowSignal);
    for (int i = 0; i < 3; ++i)
        sendWheelStep(&slider);
    EXPECT_GT(slider.value(), 0);
    EXPECT_EQ(spy.count(), 0);
    // wait() runs the event loop and returns at the first signal. The second wait outlasts another
    // rest period, so a late signal for one of the three steps would be caught.
    EXPECT_TRUE(spy.wait(5 * OrvikSlider::WheelRestMs));
    EXPECT_FALSE(spy.wait(OrvikSlider::WheelRestMs + 200));
    EXPECT_EQ(spy.count(), 1);
}

// Positions count from the slider's minimum: 10 … 110 stand for 0 … 1.
TEST(SkinnedSlider, PositionsAboveANonZeroMinimumMapBothWays)
{
    SkinnedSlider slider(Qt::Horizontal);
    slider.setRange(10, 110);
    slider.setDoubleRange(0.0, 1.0);
    const struct {
        int position;
        double x;
    } rows[] = {{10, 0.0}, {35, 0.25}, {110, 1.0}};
    for (const auto& row : rows) {
        // Position 35 lies 25 steps above the minimum of 10, and 25 / 100 is 0.25.
        EXPECT_DOUBLE_EQ(slider.doubleForPosition(row.position), row.x) << row.position;
        EXPECT_EQ(slider.positionForDouble(row.x), row.position) << row.x;
    }
}

// Step changes report the double value; a range change does not.
TEST(SkinnedSlider, EveryChangeButARangeChangeReportsTheDoubleValue)
{
    SkinnedSlider slider(Qt::Horizontal);
    slider.setRange(0, 100);
    slider.setDoubleRange(0.0, 2.0);
    slider.setValue(25);
    QSignalSpy spy(&slider, &SkinnedSlider::valueDoubleChanged);
    slider.setSingleStep(5);
    slider.setPageStep(20);
    // Each step setter reports once without moving the slider, with 25 / 100 × 2.0 = 0.5.
    ASSERT_EQ(spy.count(), 2);
    EXPECT_DOUBLE_EQ(spy.at(1).at(0).toDouble(), 0.5);
    slider.setRange(0, 200);
    EXPECT_EQ(spy.count(), 2);
}
