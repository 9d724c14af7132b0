// The hue range slider driven by the mouse, its notification ticks fired
// directly: pushing, wrapping, grabbing and when it announces a drag.
#include "gui/widgets/HueSaturationSlider.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace hue_range_slider_test {

using Orvik::GUI::HueSaturationSlider;

// A 1000 × 8 slider: column x is the fraction x / 1000.
struct Slider {
    HueSaturationSlider w;
    QSignalSpy changed{&w, &HueSaturationSlider::valueChanged};
    Slider()
    {
        w.setFixedSize(1000, 8);
        w.show();
    }
    void send(QEvent::Type type, int x, Qt::MouseButtons buttons)
    {
        QMouseEvent e(type, QPointF(x, 4), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&w, &e);
    }
    void press(int x) { send(QEvent::MouseButtonPress, x, Qt::LeftButton); }
    void move(int x) { send(QEvent::MouseMove, x, Qt::LeftButton); }
    void release(int x) { send(QEvent::MouseButtonRelease, x, Qt::NoButton); }
    void quietTicks()
    {
        for (int i = 0; i < HueSaturationSlider::QuietTicks; ++i)
            w.tick();
    }
};

float gapAfter(const std::array<float, 4>& v, int k)
{
    float g = v[std::size_t((k + 1) % 4)] - v[std::size_t(k)];
    return g <= 0 ? g + 1 : g;
}

TEST(HueRangeSlider, APushedHandleKeepsItsNeighboursApartAroundTheCircle)
{
    Slider s;
    s.press(300); // handle 1
    ASSERT_EQ(s.w.grabbedHandle(), 1);
    s.move(520);
    auto v = s.w.values();
    EXPECT_NEAR(v[1], 0.52f, 1e-5);
    EXPECT_NEAR(v[2], 0.53f, 1e-5); // pushed ahead
    EXPECT_NEAR(v[3], 0.7f, 1e-5);
    s.move(700);
    v = s.w.values();
    EXPECT_NEAR(v[2], 0.71f, 1e-5);
    EXPECT_NEAR(v[3], 0.72f, 1e-5);
    for (int k = 0; k < 4; ++k)
        EXPECT_GE(gapAfter(v, k), 0.01f - 1e-5f) << k;
    s.release(700);
    EXPECT_EQ(s.w.grabbedHandle(), -1);
}

TEST(HueRangeSlider, ACoreDragMovesAllFourAndAWrappedRampIsDrawnInTwoParts)
{
    Slider s;
    s.press(400); // inside the core, between the handles' pictures
    ASSERT_EQ(s.w.grabbedHandle(), -1);
    ASSERT_EQ(s.w.grabbedSegment(), 1);
    s.move(850);
    const auto v = s.w.values();
    EXPECT_NEAR(v[0], 0.65f, 1e-5);
    EXPECT_NEAR(v[1], 0.75f, 1e-5);
    EXPECT_NEAR(v[2], 0.95f, 1e-5);
    EXPECT_NEAR(v[3], 0.15f, 1e-5); // past the right end, from the left
    s.release(850);
    const QImage shot = s.w.grab().toImage();
    // The ramp from h2 to h3 runs from column 950 to the end and from 0 to 149.
    EXPECT_EQ(QColor(shot.pixel(990, 7)), QColor(150, 150, 150));
    EXPECT_EQ(QColor(shot.pixel(100, 7)), QColor(150, 150, 150));
    EXPECT_EQ(QColor(shot.pixel(850, 7)), QColor(120, 120, 120));
    EXPECT_NE(QColor(shot.pixel(400, 7)), QColor(150, 150, 150)); // between h3 and h0
}

TEST(HueRangeSlider, APressBetweenTheLastAndFirstHandleGrabsNothing)
{
    Slider s;
    const auto before = s.w.values();
    s.press(850);
    EXPECT_EQ(s.w.grabbedHandle(), -1);
    EXPECT_EQ(s.w.grabbedSegment(), -1);
    s.move(900);
    EXPECT_EQ(s.w.values(), before);
    s.release(900);
    // Inactive: nothing is grabbed at all.
    s.w.disableRange();
    s.press(300);
    EXPECT_EQ(s.w.grabbedHandle(), -1);
    s.release(300);
    EXPECT_EQ(s.changed.count(), 0);
}

// A ramp whose two handles meet counts as wrapped: it runs all round the circle
// and takes a press anywhere off the handles.
TEST(HueRangeSlider, ARampWithMeetingHandlesTakesAPressAnywhere)
{
    Slider s;
    s.w.setValues(0.2f, 0.2f, 0.5f, 0.7f);
    for (const int x : {900, 100, 350}) {
        s.press(x);
        EXPECT_EQ(s.w.grabbedHandle(), -1) << x;
        EXPECT_EQ(s.w.grabbedSegment(), 0) << x;
        s.release(x);
    }
}

TEST(HueRangeSlider, ADragIsAnnouncedAfterItsQuietTicksAndNotAgainAtTheRelease)
{
    Slider s;
    s.press(200); // handle 0
    ASSERT_EQ(s.w.grabbedHandle(), 0);
    s.move(150);
    EXPECT_TRUE(s.w.timerRunning());
    for (int i = 0; i < HueSaturationSlider::QuietTicks - 1; ++i)
        s.w.tick();
    EXPECT_EQ(s.changed.count(), 0);
    s.w.tick();
    EXPECT_EQ(s.changed.count(), 1);
    s.quietTicks(); // nothing new
    EXPECT_EQ(s.changed.count(), 1);
    s.release(150);
    EXPECT_EQ(s.changed.count(), 1);
    EXPECT_FALSE(s.w.timerRunning());
    // A drag not announced yet is announced at the release.
    s.press(150);
    s.move(120);
    s.release(120);
    EXPECT_EQ(s.changed.count(), 2);
    EXPECT_NEAR(s.w.values()[0], 0.12f, 1e-5);
}

} // namespace hue_range_slider_test
