/*
 * Checks a row that keeps a spin box and a slider on one double value. A drawing scale turns
 * values into whole slider positions and back, and its number of positions follows from the range
 * and the decimals, so the tests set the decimals before the range. The signal tests use a logging
 * row and compare the order of value and final reports. Values set by the program are reported at
 * once, while those from a drag wait for a rest or the release.
 */
#include "WidgetTestSupport.h"

#include "gui/widgets/GeneralSlider.h"
#include "gui/widgets/OrvikSpinBox.h"
#include "gui/widgets/ParamDbl.h"

#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

using Orvik::GUI::NonLinearDbl;
using Orvik::GUI::ParamDbl;

using DblRow = LoggedParamRow<ParamDbl, double>;

TEST(ParamDbl, DecimalsAreClampedAndSetTheStep)
{
    // Decimals are held to 0 … 16, and the step is ten to the minus that number: 20 becomes 16, −3
    // becomes 0 with a step of 1.
    const struct {
        int asked;
        int decimals;
        double step;
    } rows[] = {{20, 16, 1e-16}, {-3, 0, 1.0}, {3, 3, 0.001}};
    for (const auto& r : rows) {
        ParamDbl row;
        row.setDecimals(r.asked);
        EXPECT_EQ(row.spinBox()->decimals(), r.decimals) << r.asked;
        EXPECT_DOUBLE_EQ(row.spinBox()->singleStep(), r.step) << r.asked;
    }
}

TEST(ParamDbl, LinearRangeHasAPositionPerStepOfTheLastDecimal)
{
    ParamDbl row;
    row.setDecimals(2);
    row.setRange(-0.5, 0.5);
    // The width of 1.0 over steps of 0.01 gives 100; 0.25 lies 0.75 above the minimum and so at
    // 75.
    EXPECT_EQ(row.slider()->maximum(), 100);
    EXPECT_NEAR(row.drawingScale().fromSlider(50), 0.0, 1e-12);
    EXPECT_EQ(row.drawingScale().toSlider(0.25), 75);
}

TEST(ParamDbl, NonLinearRangeGivesTheLowerHalfItsOwnSteps)
{
    ParamDbl row;
    row.setDecimals(2);
    row.setNonLinearRange(0.01, 9.99, 1.0);
    // From 0.01 to the middle 1.0 there are 99 steps of 0.01, and the slider gets twice as many.
    EXPECT_EQ(row.slider()->maximum(), 198);
    // The cast is unchecked and holds only because a non-linear range has just been set.
    const auto& scale = static_cast<const NonLinearDbl&>(row.drawingScale());
    // This is twice the middle's share of the range: 2 × 0.99 / 9.98 = 0.1984.
    EXPECT_NEAR(scale.exponent(), 0.1984, 1e-4);
    // Up to the middle a position counts plain steps: 99 gives 0.01 + 0.99 = 1.0. Higher up the
    // curve takes over once it exceeds them: 150 gives 0.01 + 9.98 × (150 / 198)^(1 / 0.1984),
    // about 2.47, where plain steps would give 1.51.
    const struct {
        int position;
        double value;
        double tolerance;
    } rows[] = {{0, 0.01, 1e-9}, {1, 0.02, 1e-3}, {99, 1.0, 1e-3}, {150, 2.47, 0.01}, {198, 9.99, 1e-9}};
    for (const auto& r : rows)
        EXPECT_NEAR(scale.fromSlider(r.position), r.value, r.tolerance) << r.position;
    // 198 × (4.99 / 9.98)^0.1984 is 172.56, which rounds to 173.
    EXPECT_EQ(scale.toSlider(5.0), 173);
    // A middle in the upper half is linear.
    row.setNonLinearRange(0.0, 1.0, 0.75);
    // Twice the share would be 1.5 here; the exponent stops at 1.0, while the slider still gets 2
    // × 75 positions.
    EXPECT_EQ(static_cast<const NonLinearDbl&>(row.drawingScale()).exponent(), 1.0);
    EXPECT_EQ(row.slider()->maximum(), 150);
}

TEST(ParamDbl, OneValueRangeSitsAtPositionZeroAndTheMinimum)
{
    ParamDbl row;
    row.setDecimals(2);
    row.setRange(3.0, 3.0);
    EXPECT_EQ(row.drawingScale().toSlider(3.0), 0);
    EXPECT_EQ(row.drawingScale().fromSlider(0), 3.0);
    row.setNonLinearRange(2.0, 8.0, 1.0); // middle below the minimum: one position
    EXPECT_EQ(row.drawingScale().toSlider(5.0), 0);
    EXPECT_EQ(row.drawingScale().fromSlider(0), 2.0);
    row.setNonLinearRange(4.0, 4.0, 4.0);
    // With no width the middle's share is 0 / 0, and no NaN may reach the shown value.
    EXPECT_TRUE(std::isfinite(row.drawingScale().fromSlider(0)));
    EXPECT_EQ(row.drawingScale().toSlider(4.0), 0);
}

TEST(ParamDbl, SetValueReportsOnlyChanges)
{
    DblRow f;
    f.row.setDecimals(2);
    f.row.setRange(0.0, 10.0);
    f.row.setValue(2.75);
    f.row.setValue(2.75);
    EXPECT_EQ(f.events, QStringList{QStringLiteral("value 2.75")});
    // Read through the property, 2.75 comes back cut to 2, not rounded to 3.
    EXPECT_EQ(f.row.property("value").toInt(), 2);
    EXPECT_EQ(f.row.slider()->value(), 275);
    f.row.blockSignals(true);
    f.row.setValue(1.0);
    f.row.blockSignals(false);
    EXPECT_EQ(f.events.size(), 1);
}

TEST(ParamDbl, DragHoldsValuesBackUntilRestOrRelease)
{
    DblRow f;
    f.row.setDecimals(1);
    // One decimal over 0 … 10 makes 100 positions, so position 30 stands for 3.0.
    f.row.setRange(0.0, 10.0);
    f.sizeSlider();
    pressAt(f.row.slider(), f.at(10));
    dragTo(f.row.slider(), f.at(20));
    EXPECT_TRUE(f.events.isEmpty());
    releaseAt(f.row.slider(), f.at(30));
    QCoreApplication::processEvents(); // the queued finalization
    // The 2 passed during the drag is never reported, only the value at the release.
    EXPECT_EQ(f.events, (QStringList{QStringLiteral("value 3"), QStringLiteral("final 3")}));
    f.events.clear();
    pressAt(f.row.slider(), f.at(40));
    QSignalSpy spy(&f.row, &ParamDbl::valueChanged);
    ASSERT_TRUE(spy.wait(2000));
    EXPECT_EQ(f.events, QStringList{QStringLiteral("value 4")});
    releaseAt(f.row.slider(), f.at(40));
    QCoreApplication::processEvents();
    // The rest has already announced 4, so the release adds the final report without repeating the
    // value.
    EXPECT_EQ(f.events, (QStringList{QStringLiteral("value 4"), QStringLiteral("final 4")}));
}

TEST(ParamDbl, SpinBoxChangeBelowOnePositionWaitsForTheFinish)
{
    DblRow f;
    f.row.setDecimals(2);
    f.row.setRange(0.0, 10.0);
    f.row.setValue(1.0);
    f.events.clear();
    // Only the spin box gets a third decimal; the scale keeps its steps of 0.01, so 1.001 stays at
    // position 100, as 1.0 did.
    f.row.spinBox()->setDecimals(3);
    f.row.spinBox()->spinBox()->setValue(1.001);
    EXPECT_TRUE(f.events.isEmpty());
    emit f.row.spinBox()->spinBox()->editingFinished();
    EXPECT_EQ(f.events, (QStringList{QStringLiteral("value 1.001"), QStringLiteral("final 1.001")}));
}

TEST(ParamDbl, SuffixGoesToTheSpinBoxWithABlank)
{
    ParamDbl row;
    row.setSuffix(QStringLiteral("EV"));
    // The blank is added for display only; suffix() of the row gives the text back without it.
    EXPECT_EQ(row.spinBox()->suffix(), QStringLiteral(" EV"));
    EXPECT_EQ(row.suffix(), QStringLiteral("EV"));
    EXPECT_TRUE(row.labelSuffix()->text().isEmpty());
}

// Values between two positions go to the nearer one: −0.5 … 0.5 in steps of 0.01.
TEST(ParamDbl, LinearValuesBetweenPositionsTakeTheNearerOne)
{
    ParamDbl row;
    row.setDecimals(2);
    row.setRange(-0.5, 0.5);
    // 0.256 lies 75.6 steps above the minimum and goes to 76; −0.006 lies 49.4 steps above it and
    // goes to 49.
    const struct {
        double value;
        int position;
    } rows[] = {{0.256, 76}, {0.254, 75}, {-0.004, 50}, {-0.006, 49}, {-0.5, 0}};
    for (const auto& r : rows)
        EXPECT_EQ(row.drawingScale().toSlider(r.value), r.position) << r.value;
}

// While the slider is held a typed value moves it but is not reported.
TEST(ParamDbl, TypedValueWhileTheSliderIsHeldIsNotReported)
{
    ParamDbl row;
    row.setDecimals(1);
    row.setRange(0.0, 10.0);
    row.resize(300, 30);
    row.show();
    QSignalSpy spy(&row, &ParamDbl::valueChanged);
    Orvik::GUI::GeneralSlider* slider = row.slider();
    pressAt(slider, QPoint(slider->width() / 2, slider->height() / 2));
    ASSERT_TRUE(slider->isPressed());
    // Drops whatever the press itself may have reported, so that the count below covers the typed
    // value alone.
    spy.clear();
    row.spinBox()->setKeyboardTracking(false); // no holding back of the live value
    row.spinBox()->spinBox()->setValue(2.5); // as typed into the box
    EXPECT_EQ(slider->value(), 25);
    EXPECT_EQ(spy.count(), 0);
    releaseAt(slider, QPoint(slider->width() / 2, slider->height() / 2));
}
