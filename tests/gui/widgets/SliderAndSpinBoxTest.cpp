/*
 * Checks the row that couples a slider of positions 0 … 99 with a spin box of a settable integer
 * range. A value is scaled by 99 over the width of the range to find its position, and a position
 * is scaled back to give a value. The tests drive one half and then look at the other half and at
 * the number of valueChanged reports, which depends on where the change came from.
 */
#include "WidgetTestSupport.h"

#include "gui/widgets/GeneralSlider.h"
#include "gui/widgets/OrvikSpinBox.h"
#include "gui/widgets/SliderAndSpinBox.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using Orvik::GUI::SliderAndSpinBox;

TEST(SliderAndSpinBox, DefaultRangeMapsPositionsOntoThemselves)
{
    SliderAndSpinBox row;
    for (int p : {0, 1, 57, 99}) {
        EXPECT_EQ(row.valueForPosition(p), p);
        EXPECT_EQ(row.positionForValue(p), p);
    }
}

TEST(SliderAndSpinBox, TypedValueMovesTheSliderToItsPosition)
{
    SliderAndSpinBox row;
    row.setRange(0, 360);
    QSignalSpy spy(&row, &SliderAndSpinBox::valueChanged);
    row.spinBox()->spinBox()->setValue(100);
    // 100 × 99 / 360 is 27.5 and goes up to 28; 101 gives 27.8, the same position, so the slider
    // stays put.
    EXPECT_EQ(row.slider()->value(), 28);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 100);
    // A value on the same position says nothing.
    row.spinBox()->spinBox()->setValue(101);
    EXPECT_EQ(spy.count(), 1);
}

TEST(SliderAndSpinBox, EverySliderMoveIsReported)
{
    SliderAndSpinBox row;
    row.setRange(0, 50);
    QSignalSpy spy(&row, &SliderAndSpinBox::valueChanged);
    row.slider()->setValue(1);
    row.slider()->setValue(2);
    ASSERT_EQ(spy.count(), 2);
    // Positions 1 and 2 stand for 0.505 and 1.01, which both round to 1, yet each move is
    // reported.
    EXPECT_EQ(spy.at(0).at(0).toInt(), spy.at(1).at(0).toInt());
    EXPECT_EQ(row.value(), 1);
}

TEST(SliderAndSpinBox, SetValueIsSilent)
{
    SliderAndSpinBox row;
    row.setRange(0, 255);
    QSignalSpy spy(&row, &SliderAndSpinBox::valueChanged);
    QSignalSpy inner(row.spinBox(), &OrvikSpinBox::valueChanged);
    row.setValue(128);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(inner.count(), 0);
    EXPECT_EQ(row.value(), 128);
    // 128 × 99 / 255 is 49.7, hence position 50.
    EXPECT_EQ(row.slider()->value(), 50);
}

// A range below zero (Lab's a and b rows, −128 … 127 over positions 0 … 99)
// counts positions from its minimum.
TEST(SliderAndSpinBox, NegativeRangeCountsPositionsFromItsMinimum)
{
    SliderAndSpinBox row;
    row.setRange(-128, 127);
    ASSERT_EQ(row.slider()->maximum() - row.slider()->minimum(), 99);
    const struct {
        int value;
        int position; // (value + 128) × 99 / 255, to the nearest
    } rows[] = {{0, 50}, {-128, 0}, {127, 99}, {-1, 49}};
    for (const auto& r : rows) {
        row.setValue(r.value);
        EXPECT_EQ(row.slider()->value(), r.position) << r.value;
    }
    row.slider()->setValue(99);
    EXPECT_EQ(row.value(), 127);
}

// While the slider is held a typed value moves it silently.
TEST(SliderAndSpinBox, TypedValueWhileTheSliderIsHeldIsNotReported)
{
    SliderAndSpinBox row;
    row.setRange(0, 255);
    row.resize(200, 24);
    row.show();
    QSignalSpy spy(&row, &SliderAndSpinBox::valueChanged);
    pressAt(row.slider(), QPoint(row.slider()->width() / 2, 8));
    ASSERT_TRUE(row.slider()->isPressed());
    // The press itself may move the slider and report, so counting starts afresh here.
    spy.clear();
    row.spinBox()->setKeyboardTracking(false); // no holding back of the live value
    row.spinBox()->spinBox()->setValue(10);     // as typed into the box
    // 10 × 99 / 255 is 3.9, hence position 4.
    EXPECT_EQ(row.slider()->value(), 4);
    EXPECT_EQ(spy.count(), 0);
}
