#include "gui/widgets/PowerParam.h"
#include "gui/widgets/SkinnedSlider.h"

#include <QSignalSpy>
#include <QSpinBox>

#include <gtest/gtest.h>

TEST(PowerParam, HalvesTheSliderLengthPerDoubling)
{
    PowerParam row;
    row.setRange(0, 1000, 100);
    EXPECT_EQ(row.slider()->maximum(), 2000);
    const struct {
        int value;
        int position;
    } rows[] = {{0, 0}, {50, 500}, {100, 1000}, {200, 1500}, {400, 1750}, {1000, 2000}};
    for (const auto& r : rows) {
        EXPECT_EQ(row.toSliderPosition(r.value), r.position) << r.value;
        EXPECT_EQ(row.valueForPosition(r.position), r.value) << r.position;
    }
    EXPECT_EQ(row.valueForPosition(7), 1);
    EXPECT_EQ(row.valueForPosition(4), 0);
    int min = 0, max = 0, linearEnd = 0;
    row.range(&min, &max, &linearEnd);
    EXPECT_EQ(linearEnd, 100);
}

TEST(PowerParam, ShortLinearPartMakesTheRowLinear)
{
    PowerParam row;
    row.setRange(0, 100, 50);
    EXPECT_EQ(row.slider()->maximum(), 100);
    for (int p : {0, 13, 100})
        EXPECT_EQ(row.valueForPosition(p), p);
    row.setRange(20, 120, 70);
    EXPECT_EQ(row.valueForPosition(13), 33);
}

TEST(PowerParam, SliderMovesFollowInTheSpinBoxAndReportOnceAtTheEnd)
{
    PowerParam row;
    row.setRange(0, 1000, 100);
    QSignalSpy live(&row, &PowerParam::sliderChanged);
    QSignalSpy final(&row, &PowerParam::valueChanged);
    row.slider()->setValue(1500);
    EXPECT_EQ(row.value(), 200);
    ASSERT_EQ(live.count(), 1);
    EXPECT_EQ(live.at(0).at(0).toInt(), 200);
    EXPECT_TRUE(row.delayTimer().isActive());
    emit row.slider()->calculateNowSignal();
    emit row.slider()->calculateNowSignal();
    ASSERT_EQ(final.count(), 1);
    EXPECT_EQ(final.at(0).at(0).toInt(), 200);
    EXPECT_FALSE(row.delayTimer().isActive());
}

TEST(PowerParam, RangeKeepingTheValueLeavesSliderAndLastValue)
{
    PowerParam row;
    row.setRange(0, 1000, 100);
    row.setValue(300);
    row.ParamBoxEndEditing(); // 300 was set by the program: nothing to report
    QSignalSpy final(&row, &PowerParam::valueChanged);
    const int position = row.slider()->value();
    row.setRange(0, 2000, 100);
    EXPECT_EQ(row.slider()->value(), position);
    row.ParamBoxEndEditing();
    EXPECT_EQ(final.count(), 0);
    row.setRange(0, 200, 100); // clamps the value: the next end reports
    EXPECT_EQ(row.value(), 200);
    row.ParamBoxEndEditing();
    EXPECT_EQ(final.count(), 1);
}

TEST(PowerParam, BlockedOrDisabledRowsStaySilent)
{
    for (bool disable : {false, true}) {
        PowerParam row;
        row.setRange(0, 1000, 100);
        QSignalSpy live(&row, &PowerParam::sliderChanged);
        QSignalSpy final(&row, &PowerParam::valueChanged);
        if (disable)
            row.setEnabled(false);
        else
            row.blockSignals(true);
        row.slider()->setValue(1750);
        row.ParamBoxEndEditing();
        row.spinBox()->setValue(100);
        EXPECT_EQ(live.count() + final.count(), 0) << disable;
        EXPECT_EQ(row.slider()->value(), 1000);
    }
}

// Inside a doubling the slider runs linearly and rounds to the nearest: 200 …
// 400 spans positions 1500 … 1750, the last part 800 … 1000 spans 1875 … 2000.
TEST(PowerParam, InsideADoublingPositionsAndValuesRoundToTheNearest)
{
    PowerParam row;
    row.setRange(0, 1000, 100);
    const struct {
        int value;
        int position; // 10 × the interpolated slider length
    } toSlider[] = {{203, 1504}, {201, 1501}, {900, 1938}};
    for (const auto& r : toSlider)
        EXPECT_EQ(row.toSliderPosition(r.value), r.position) << r.value;
    const struct {
        int position;
        int value;
    } toValue[] = {{1507, 206}, {1503, 202}, {1990, 984}};
    for (const auto& r : toValue)
        EXPECT_EQ(row.valueForPosition(r.position), r.value) << r.position;
}

// The power scale needs a linear part longer than ten units and at least ten
// units more above it than in it; otherwise the slider is linear over the range.
TEST(PowerParam, PowerScaleOnlyForALinearPartOfMoreThanTenWithRoomAbove)
{
    const struct {
        int minimum, maximum, linearEnd;
        int sliderMaximum;
    } rows[] = {{0, 100, 10, 100}, {0, 100, 11, 220}, {0, 100, 44, 880}, {0, 100, 45, 100}, {5, 105, 16, 220}};
    for (const auto& r : rows) {
        PowerParam row;
        row.setRange(r.minimum, r.maximum, r.linearEnd);
        EXPECT_EQ(row.slider()->maximum(), r.sliderMaximum) << r.minimum << " " << r.linearEnd;
    }
}

// A value outside the range is shown clamped; set again it changes nothing
// and reports nothing, and the end of editing has nothing new to report.
TEST(PowerParam, ValuesOutsideTheRangeAreClampedBeforeTheyCompare)
{
    PowerParam row;
    row.setRange(0, 1000, 100);
    row.setValue(1000);
    QSignalSpy live(&row, &PowerParam::sliderChanged);
    QSignalSpy final(&row, &PowerParam::valueChanged);
    row.setValue(5000);
    EXPECT_EQ(row.value(), 1000);
    EXPECT_EQ(row.slider()->value(), 2000);
    row.ParamBoxEndEditing();
    EXPECT_EQ(live.count() + final.count(), 0);
    row.setValue(0);
    live.clear();
    row.setValue(-40);
    row.ParamBoxEndEditing();
    EXPECT_EQ(live.count() + final.count(), 0);
}
