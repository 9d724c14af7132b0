/*
 * Checks a spin box paired with a slider in a popup dialog, from the scale behind the slider to
 * the signals around opening, dragging and closing. The spin box's request for the popup opens the
 * dialog, and a second request closes it and finalizes the value. Values set by the program are
 * silent and count as already reported, so a later finish sends only the final value. A drag
 * updates the value at once but announces it only after a pause or at the release.
 */
#include "gui/widgets/PopupSlider.h"

#include "gui/PopupDialog.h"
#include "gui/widgets/GeneralSlider.h"
#include "gui/widgets/OrvikSpinBox.h"

#include "WidgetTestSupport.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using Orvik::GUI::PopupSlider;

TEST(PopupSlider, StartsLinearOverZeroToHundred)
{
    PopupSlider s;
    EXPECT_EQ(s.slider()->minimum(), 0);
    EXPECT_EQ(s.slider()->maximum(), 100);
    for (int p : {0, 1, 37, 100})
        EXPECT_EQ(s.drawingScale().fromSlider(p), p);
    // None of these is a possible result, so a number getRange failed to write would show.
    int lo = -1, hi = -1, mid = -1;
    s.setRange(2, 40);
    s.getRange(lo, hi, mid);
    EXPECT_EQ(lo, 2);
    EXPECT_EQ(hi, 40);
    // A linear range has no middle of its own and gives its minimum instead.
    EXPECT_EQ(mid, 2);
}

TEST(PopupSlider, NonLinearRangeGivesUnitStepsInItsLowerPart)
{
    PopupSlider s;
    s.setNonLinearRange(1, 500, 50);
    // Twice the 49 units between the minimum and the middle value.
    EXPECT_EQ(s.slider()->maximum(), 98);
    // The type of the scale is itself under test: a linear scale would make this cast null.
    const auto* curve = dynamic_cast<const PopupSlider::NonLinearDbl*>(&s.drawingScale());
    ASSERT_NE(curve, nullptr);
    // Twice the middle's share of the range: 2 × 49 / 499.
    EXPECT_NEAR(curve->exponent, 0.1964, 1e-4);
    // Unit steps go on past the middle while they exceed the curve: at position 60 they give 61,
    // the curve only about 42. At 98 the curve reaches the maximum of 500.
    const std::pair<int, int> table[] = {{0, 1}, {1, 2}, {48, 49}, {49, 50}, {60, 61}, {98, 500}};
    for (const auto& [position, value] : table)
        EXPECT_EQ(s.drawingScale().fromSlider(position), value) << position;
    EXPECT_EQ(s.drawingScale().toSlider(100), 71);
    // 98 × ((v − 1) / 499)^0.1964 rounds to the nearest position: 71.47 and 79.502.
    EXPECT_EQ(s.drawingScale().toSlider(101), 71);
    EXPECT_EQ(s.drawingScale().toSlider(173), 80);
    // Values above the maximum stop at the last position.
    EXPECT_EQ(s.drawingScale().toSlider(900), 98);
    int lo, hi, mid;
    s.getRange(lo, hi, mid);
    EXPECT_EQ(mid, 50);
}

TEST(PopupSlider, MiddleOutsideTheLowerHalfFallsBackToLinear)
{
    // The middle lies exactly halfway, on the minimum and below it. In Param a middle below the
    // minimum leaves a single position; here the slider keeps one position per unit of the range.
    const int cases[][3] = {{0, 100, 50}, {10, 100, 10}, {10, 100, 3}};
    for (const auto& c : cases) {
        PopupSlider s;
        s.setNonLinearRange(c[0], c[1], c[2]);
        EXPECT_EQ(dynamic_cast<const PopupSlider::NonLinearDbl*>(&s.drawingScale()), nullptr) << c[2];
        EXPECT_EQ(s.slider()->maximum(), c[1] - c[0]);
    }
}

TEST(PopupSlider, MaximumPropertyLeavesTheSliderRange)
{
    PopupSlider s;
    s.setProperty("maximum", 300);
    EXPECT_EQ(s.maximum(), 300);
    // The property stores its own number and neither widens the slider nor changes the scale.
    EXPECT_EQ(s.slider()->maximum(), 100);
    s.setSuffix(QStringLiteral("px"));
    EXPECT_EQ(s.spinBox()->suffix(), QStringLiteral(" px"));
    EXPECT_EQ(s.suffix(), QStringLiteral("px"));
}

TEST(PopupSlider, SetValueIsSilentAndAFinishWithoutDragOnlyFinalizes)
{
    PopupSlider s;
    QSignalSpy changed(&s, &PopupSlider::valueChanged);
    QSignalSpy finalized(&s, &PopupSlider::finalizedValue);
    s.setValue(42);
    EXPECT_EQ(changed.count(), 0);
    // The silent set still moves the last reported value, which is why the finish below finds no
    // change to announce.
    EXPECT_EQ(s.lastReported(), 42);
    EXPECT_EQ(s.slider()->value(), 42);
    // Emitted by hand, as if the slider had ended an action without moving.
    emit s.slider()->finalizedValue(42);
    EXPECT_EQ(changed.count(), 0);
    ASSERT_EQ(finalized.count(), 1);
    EXPECT_EQ(finalized.at(0).at(0).toInt(), 42);
}

TEST(PopupSlider, ArrowWhileOpenEndsThePopupThenFinalizes)
{
    QWidget host;
    auto* s = new PopupSlider(&host);
    host.show();
    s->setValue(30);
    QStringList order;
    QObject::connect(s, &PopupSlider::beginPopup, [&] { order << QStringLiteral("begin"); });
    QObject::connect(s, &PopupSlider::endPopup,
                     [&](bool accepted) { order << QStringLiteral("end %1").arg(accepted); });
    QObject::connect(s, &PopupSlider::finalizedValue, [&](int v) { order << QStringLiteral("final %1").arg(v); });

    // Stands for a press on the down button, which the spin box turns into this signal.
    emit s->spinBox()->showPopup();
    EXPECT_TRUE(s->popupDialog()->isVisible());
    emit s->spinBox()->showPopup();
    EXPECT_FALSE(s->popupDialog()->isVisible());
    // Closing by the arrow counts as accepted, so the flag prints as 1. The popup ends before the
    // value is finalized, and 30 is finalized although it never changed.
    EXPECT_EQ(order, (QStringList{QStringLiteral("begin"), QStringLiteral("end 1"), QStringLiteral("final 30")}));
}

TEST(PopupSlider, DragHoldsValuesBackUntilTheRelease)
{
    QWidget host;
    auto* s = new PopupSlider(&host);
    host.show();
    s->setValue(10);
    s->openPopup();
    Orvik::GUI::GeneralSlider* slider = s->slider();
    // A fixed width puts x = 150 well to the right of the position for 10, so the press and drag
    // must raise the value.
    slider->resize(200, 20);
    QStringList order;
    QObject::connect(s, &PopupSlider::valueChanged, [&](int v) { order << QStringLiteral("changed %1").arg(v); });
    QObject::connect(s, &PopupSlider::finalizedValue, [&](int v) { order << QStringLiteral("final %1").arg(v); });

    pressAt(slider, QPoint(150, 10));
    dragTo(slider, QPoint(160, 10));
    EXPECT_TRUE(order.isEmpty()); // held back while the drag has not paused
    // The exact value depends on how the slider lays out its track, so it is read here and
    // compared with the reports below.
    const int dragged = s->value();
    EXPECT_GT(dragged, 10);
    releaseAt(slider, QPoint(160, 10));
    // Both reports come within the release itself, the held-back change first.
    EXPECT_EQ(order, (QStringList{QStringLiteral("changed %1").arg(dragged), QStringLiteral("final %1").arg(dragged)}));
}
