/*
 * Checks the integer row that keeps a spin box and a slider on one value, first the mapping
 * between values and slider positions, then the reports. A change that moves the slider is
 * reported as a value, at once or after a rest, and the end of an action adds a final report. A
 * change too small to move the slider waits for the end of editing. The logging row records both
 * kinds in one list, so that order and repeats show.
 */
#include "WidgetTestSupport.h"

#include "gui/widgets/GeneralSlider.h"
#include "gui/widgets/OrvikSpinBox.h"
#include "gui/widgets/Param.h"

#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>

using Orvik::GUI::Param;

using ParamRow = LoggedParamRow<Param, int>;

TEST(Param, NonLinearScaleOfTheShadowDialogs)
{
    Param row;
    row.setNonLinearRange(0, 3000, 50);
    // Twice the distance from the minimum to the middle value: 2 × 50.
    EXPECT_EQ(row.slider()->maximum(), 100);
    // The shown value is the larger of a plain count and the curve 3000 × (p / 100)^30, where 30
    // is 3000 / (2 × 50). At 88 the curve gives only 65, so the count wins; at 89 it gives 91 and
    // takes over.
    const struct {
        int position;
        int value;
    } rows[] = {{0, 0}, {50, 50}, {88, 88}, {89, 91}, {90, 127}, {95, 644}, {100, 3000}};
    for (const auto& r : rows)
        EXPECT_EQ(row.drawingScale().fromSlider(r.position), r.value) << r.position;
    // On the way back 500 gives 100 × (500 / 3000)^(1 / 30) = 94.2 and so 94; values outside the
    // range go to the nearer end.
    const struct {
        int value;
        int position;
    } back[] = {{100, 89}, {500, 94}, {1000, 96}, {5000, 100}, {-5, 0}};
    for (const auto& r : back)
        EXPECT_EQ(row.drawingScale().toSlider(r.value), r.position) << r.value;
}

TEST(Param, LinearScaleRoundsHalfAwayFromZero)
{
    Param row;
    row.setRange(-10, 10);
    EXPECT_EQ(row.slider()->maximum(), 20);
    EXPECT_EQ(row.drawingScale().fromSlider(0), -10);
    // The position is the distance from the minimum: 3 − (−10) = 13.
    EXPECT_EQ(row.drawingScale().toSlider(3), 13);
    row.setRange(0, 40); // 41 positions for 41 values
    EXPECT_EQ(row.drawingScale().toSlider(17), 17);
}

TEST(Param, DegenerateRangesSitAtPositionZeroAndTheMinimum)
{
    Param row;
    row.setRange(7, 7);
    EXPECT_EQ(row.drawingScale().toSlider(7), 0);
    // With a single position even a value far outside the range has to land on 0.
    EXPECT_EQ(row.drawingScale().toSlider(100), 0);
    EXPECT_EQ(row.drawingScale().fromSlider(0), 7);
    row.setNonLinearRange(10, 100, 5); // mid below min: one position
    EXPECT_EQ(row.slider()->maximum(), 0);
    EXPECT_EQ(row.drawingScale().fromSlider(0), 10);
    EXPECT_EQ(row.drawingScale().toSlider(50), 0);
    // Here both the width and the distance to the middle are zero, so the scale must do without
    // dividing by either.
    row.setNonLinearRange(4, 4, 4);
    EXPECT_EQ(row.drawingScale().fromSlider(0), 4);
    EXPECT_EQ(row.drawingScale().toSlider(4), 0);
    row.setValue(4);
    EXPECT_EQ(row.value(), 4);
}

TEST(Param, SetValueReportsChangesUnclampedAndShowsThemClamped)
{
    ParamRow f;
    f.row.setRange(0, 100);
    f.row.setValue(40);
    f.row.setValue(40);
    f.row.setValue(500);
    // The second 40 is no change. The signal carries the 500 that was asked for, although the row
    // and its slider stop at 100.
    EXPECT_EQ(f.events, (QStringList{QStringLiteral("value 40"), QStringLiteral("value 500")}));
    EXPECT_EQ(f.row.value(), 100);
    EXPECT_EQ(f.row.slider()->value(), 100);
    f.events.clear();
    f.row.blockSignals(true);
    f.row.setValue(3);
    f.row.blockSignals(false);
    EXPECT_TRUE(f.events.isEmpty());
}

TEST(Param, DragReportsWhenItRestsAndFinalizesAtRelease)
{
    ParamRow f;
    f.row.setRange(0, 100);
    f.sizeSlider();
    pressAt(f.row.slider(), f.at(10));
    dragTo(f.row.slider(), f.at(20));
    EXPECT_TRUE(f.events.isEmpty());
    // The row's own value follows the drag at once; only the report is held back.
    EXPECT_EQ(f.row.value(), 20);
    QSignalSpy spy(&f.row, &Param::valueChanged);
    ASSERT_TRUE(spy.wait(2000));
    EXPECT_EQ(f.events, QStringList{QStringLiteral("value 20")});
    dragTo(f.row.slider(), f.at(30));
    releaseAt(f.row.slider(), f.at(35));
    // The 30 passed on the way is skipped: the release reports 35 and then finalizes it, without a
    // turn of the event loop.
    EXPECT_EQ(f.events, (QStringList{QStringLiteral("value 20"), QStringLiteral("value 35"),
                                     QStringLiteral("final 35")}));
    // The release must also have ended the delivery timer, or 35 would come a second time within
    // these three quiet periods.
    EXPECT_FALSE(spy.wait(3 * Param::QuietTicks * Param::DeliveryTickMs));
}

TEST(Param, WheelFinalizesTheNewValue)
{
    ParamRow f;
    f.row.setRange(0, 100);
    f.row.setValue(10);
    f.events.clear();
    sendWheelStep(f.row.slider());
    // The size of a wheel step is left open: the test needs only a rise and takes the number from
    // the row.
    const int now = f.row.value();
    ASSERT_GT(now, 10);
    EXPECT_EQ(f.events, (QStringList{QStringLiteral("value %1").arg(now), QStringLiteral("final %1").arg(now)}));
}

TEST(Param, SpinBoxChangeWithoutNewPositionWaitsForTheFinish)
{
    ParamRow f;
    f.row.setNonLinearRange(0, 3000, 50);
    // Near the top one position covers many values: 99 shows 2219 and 100 shows 3000, so 2990 and
    // 2995 share the last one.
    f.row.setValue(2990);
    f.events.clear();
    f.row.spinBox()->spinBox()->setValue(2995); // position 100 either way
    EXPECT_TRUE(f.events.isEmpty());
    emit f.row.spinBox()->spinBox()->editingFinished();
    EXPECT_EQ(f.events, (QStringList{QStringLiteral("value 2995"), QStringLiteral("final 2995")}));
}

TEST(Param, CaptionDropsTheUnitAndSuffixGoesToTheSpinBox)
{
    Param row;
    // The caption is cut at the comma or the opening bracket; a blank before the bracket stays.
    const struct {
        const char* text;
        const char* shown;
    } rows[] = {{"Size, px", "Size"}, {"Millimeters (mm)", "Millimeters "}, {"Radius", "Radius"}};
    for (const auto& r : rows) {
        row.setText(QString::fromUtf8(r.text));
        EXPECT_EQ(row.text(), QString::fromUtf8(r.shown)) << r.text;
    }
    // U+3001, the ideographic comma, cuts the caption as the ASCII comma does.
    row.setText(QStringLiteral("Weite") + QChar(0x3001) + QStringLiteral("px"));
    EXPECT_EQ(row.text(), QStringLiteral("Weite"));
    row.setSuffix(QStringLiteral("px"));
    EXPECT_EQ(row.spinBox()->suffix(), QStringLiteral(" px"));
    EXPECT_EQ(row.suffix(), QStringLiteral("px"));
    EXPECT_TRUE(row.findChild<QLabel*>(QStringLiteral("labelSuffix"))->text().isEmpty());
    // The width is whatever the row's style answers for this metric, so no number is fixed here.
    EXPECT_EQ(row.spinBox()->minimumWidth(), row.style()->pixelMetric(QStyle::PixelMetric(0xF0000018), nullptr, &row));
}

// Whatever the middle value's place in the range, the middle of the slider
// (mid − min positions) shows it, and it maps back there.
TEST(Param, NonLinearSliderMiddleShowsTheMiddleValue)
{
    // In the last three rows the curve alone would miss the middle. For 10 … 110 with middle 50
    // the exponent is 0.8, and 10 + 100 × 0.5^(1 / 0.8) is about 52, so the lower half has to
    // count plain steps.
    const struct {
        int minimum, maximum, middle;
    } rows[] = {{0, 100, 20}, {10, 110, 50}, {0, 100, 45}, {-50, 50, -5}};
    for (const auto& r : rows) {
        Param row;
        row.setNonLinearRange(r.minimum, r.maximum, r.middle);
        const int centre = r.middle - r.minimum;
        ASSERT_EQ(row.slider()->maximum(), 2 * centre);
        EXPECT_EQ(row.drawingScale().fromSlider(centre), r.middle) << r.middle;
        EXPECT_EQ(row.drawingScale().toSlider(r.middle), centre) << r.middle;
        EXPECT_EQ(row.drawingScale().fromSlider(0), r.minimum);
        EXPECT_EQ(row.drawingScale().fromSlider(2 * centre), r.maximum);
    }
}
