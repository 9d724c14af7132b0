// The exposure control: a drag reports once on release, typing at once,
// and the two mappings between positions and values.
#include "panels/adjustments/CustomSlider.h"

#include <QDoubleSpinBox>
#include <QSignalSpy>
#include <QSlider>

#include <gtest/gtest.h>

#include <limits>

TEST(CustomSlider, DragReportsOnReleaseOnly)
{
    CustomSlider s;
    QSignalSpy spy(&s, &CustomSlider::valueChanged);
    s.slider()->setSliderDown(true);
    s.slider()->setValue(3750);
    EXPECT_DOUBLE_EQ(s.spinBox()->value(), -3.0);
    EXPECT_EQ(spy.size(), 0);
    s.slider()->setSliderDown(false); // the release
    ASSERT_EQ(spy.size(), 1);
    EXPECT_DOUBLE_EQ(spy[0][0].toDouble(), -3.0);
}

TEST(CustomSlider, TypingReportsAtOnceAndPlacesTheSlider)
{
    CustomSlider s;
    QSignalSpy spy(&s, &CustomSlider::valueChanged);
    s.spinBox()->setValue(-3.0);
    ASSERT_EQ(spy.size(), 1);
    EXPECT_DOUBLE_EQ(spy[0][0].toDouble(), -3.0);
    EXPECT_EQ(s.slider()->value(), 2500);
    EXPECT_DOUBLE_EQ(s.value(), -3.0);
}

TEST(CustomSlider, EndsAndMiddleMapBothWays)
{
    const struct {
        int position;
        double value;
    } cases[] = {{0, -20.0}, {5000, 0.0}, {10000, 20.0}};
    for (const auto& c : cases) {
        EXPECT_NEAR(CustomSlider::sliderValue(c.position), c.value, 1e-9) << c.position;
        EXPECT_EQ(CustomSlider::sliderPosition(c.value), c.position) << c.value;
    }
    // Inner stretches: 1250 positions when dragging, 2500 when placed.
    EXPECT_NEAR(CustomSlider::sliderValue(6250), 3.0, 1e-9);
    EXPECT_EQ(CustomSlider::sliderPosition(3.0), 7500);
}

TEST(CustomSlider, SetValueClampsAndStaysSilent)
{
    CustomSlider s;
    QSignalSpy spy(&s, &CustomSlider::valueChanged);
    s.setValue(25);
    EXPECT_EQ(s.spinBox()->text(), QStringLiteral("20.00"));
    EXPECT_EQ(s.slider()->value(), 10000);
    s.setValue(std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ(s.value(), -20.0);
    EXPECT_EQ(spy.size(), 0);
    // A press and release without a move reports the value last set.
    s.setValue(1.5);
    s.slider()->setSliderDown(true);
    s.slider()->setSliderDown(false);
    ASSERT_EQ(spy.size(), 1);
    EXPECT_DOUBLE_EQ(spy[0][0].toDouble(), 1.5);
}
