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
    EXPECT_EQ(row.slider()->value(), 50);
}
