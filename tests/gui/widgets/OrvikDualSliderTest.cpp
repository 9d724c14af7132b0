#include "WidgetTestSupport.h"

#include "gui/widgets/OrvikDualSlider.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A slider whose handles travel 100 pixels over the real range 0..100.
struct HundredPixelDual {
    OrvikDualSlider slider;
    int h = slider.handleLength() / 2;

    HundredPixelDual() { slider.resize(101 + 2 * h + slider.handleLength(), slider.height()); }
    int y() const { return slider.height() / 2; }
    QPoint leftAt(double real) const { return QPoint(h + int(real), y()); }
    void grab(const QPoint& at)
    {
        hoverAt(&slider, at);
        pressAt(&slider, at);
    }
};

} // namespace

TEST(OrvikDualSlider, SettersKeepTheMinimumDistance)
{
    OrvikDualSlider a;
    a.setLeftRealValue(99);
    EXPECT_EQ(a.leftRealValue(), 97);
    OrvikDualSlider b;
    b.setRightRealValue(1);
    EXPECT_EQ(b.rightRealValue(), 3);
    OrvikDualSlider c;
    c.setLeftRealValue(50);
    c.setMinimumDistance(60);
    EXPECT_EQ(c.rightRealValue(), 100);
    EXPECT_EQ(c.leftRealValue(), 40);
}

TEST(OrvikDualSlider, HandleDragMovesInWholeUserSteps)
{
    HundredPixelDual f;
    f.slider.setUserRange(0, 10);
    f.slider.setRightRealValue(100);
    f.grab(f.leftAt(0));
    EXPECT_EQ(f.slider.draggedPart(), OrvikDualSlider::LeftHandle);
    dragTo(&f.slider, f.leftAt(47));
    EXPECT_EQ(f.slider.leftRealValue(), 50);
    EXPECT_EQ(f.slider.leftUserValue(), 5);
    dragTo(&f.slider, f.leftAt(54));
    EXPECT_EQ(f.slider.leftRealValue(), 50);
    dragTo(&f.slider, f.leftAt(56));
    EXPECT_EQ(f.slider.leftRealValue(), 60);
}

TEST(OrvikDualSlider, BandDragStopsAtTheEndKeepingTheSpanAndFinishesOnce)
{
    HundredPixelDual f;
    f.slider.setUserValues(20, 40);
    QSignalSpy finished(&f.slider, &OrvikDualSlider::editingFinished);
    const QPoint band((f.slider.leftHandleX() + f.slider.rightHandleX()) / 2, f.y());
    f.grab(band);
    EXPECT_EQ(f.slider.draggedPart(), OrvikDualSlider::Band);
    dragTo(&f.slider, QPoint(band.x() + 30, f.y()));
    EXPECT_DOUBLE_EQ(f.slider.rightRealValue() - f.slider.leftRealValue(), 20.0);
    dragTo(&f.slider, QPoint(f.slider.width() + 50, f.y()));
    EXPECT_DOUBLE_EQ(f.slider.rightRealValue(), 100.0);
    EXPECT_DOUBLE_EQ(f.slider.leftRealValue(), 80.0);
    releaseAt(&f.slider, QPoint(f.slider.width() + 50, f.y()));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(f.slider.draggedPart(), OrvikDualSlider::None);
    // A press and release that change nothing finish nothing.
    f.grab(QPoint((f.slider.leftHandleX() + f.slider.rightHandleX()) / 2, f.y()));
    releaseAt(&f.slider, QPoint((f.slider.leftHandleX() + f.slider.rightHandleX()) / 2, f.y()));
    EXPECT_EQ(finished.count(), 1);
}

TEST(OrvikDualSlider, CloseHandlesAreTakenBySideOfTheirMidpoint)
{
    HundredPixelDual f;
    f.slider.setMinimumDistance(0);
    f.slider.setUserValues(50, 50);
    const int mid = (f.slider.leftHandleX() + f.slider.rightHandleX()) / 2;
    hoverAt(&f.slider, QPoint(mid - 1, f.y()));
    EXPECT_EQ(f.slider.hoveredPart(), OrvikDualSlider::LeftHandle);
    hoverAt(&f.slider, QPoint(mid + 1, f.y()));
    EXPECT_EQ(f.slider.hoveredPart(), OrvikDualSlider::RightHandle);
}

TEST(OrvikDualSlider, LostReleaseEndsTheDrag)
{
    HundredPixelDual f;
    f.slider.setUserValues(20, 40);
    QSignalSpy finished(&f.slider, &OrvikDualSlider::editingFinished);
    f.grab(f.leftAt(20));
    dragTo(&f.slider, f.leftAt(30));
    hoverAt(&f.slider, f.leftAt(30));
    EXPECT_EQ(f.slider.draggedPart(), OrvikDualSlider::None);
    EXPECT_EQ(finished.count(), 1);
}

TEST(OrvikDualSlider, NewRealRangeAnnouncesEveryValue)
{
    OrvikDualSlider slider;
    QStringList events;
    QObject::connect(&slider, &OrvikDualSlider::realRangeChanged, [&] { events << QStringLiteral("range"); });
    QObject::connect(&slider, &OrvikDualSlider::leftRealValueChanged, [&] { events << QStringLiteral("left real"); });
    QObject::connect(&slider, &OrvikDualSlider::leftUserValueChanged, [&] { events << QStringLiteral("left user"); });
    QObject::connect(&slider, &OrvikDualSlider::rightRealValueChanged, [&] { events << QStringLiteral("right real"); });
    QObject::connect(&slider, &OrvikDualSlider::rightUserValueChanged, [&] { events << QStringLiteral("right user"); });
    slider.setRealRange(0, 100);
    EXPECT_TRUE(events.isEmpty());
    slider.setRealRange(0, 200);
    EXPECT_EQ(events, (QStringList{QStringLiteral("range"), QStringLiteral("left real"), QStringLiteral("left user"),
                                   QStringLiteral("right real"), QStringLiteral("right user")}));
}

TEST(OrvikDualSlider, EmptyRealRangeOrNarrowWidgetKeepsHandlesAtTheStart)
{
    HundredPixelDual f;
    f.slider.setRealRange(5, 5);
    EXPECT_EQ(f.slider.leftHandleX(), f.h);
    EXPECT_EQ(f.slider.rightHandleX(), f.h + f.slider.handleLength());
    EXPECT_EQ(f.slider.realToUser(5), 0);
    f.slider.setRealRange(0, 100);
    f.slider.resize(3, f.slider.height());
    EXPECT_EQ(f.slider.leftHandleX(), f.h);
    f.grab(QPoint(f.h, f.y()));
    dragTo(&f.slider, QPoint(2, f.y()));
    EXPECT_TRUE(std::isfinite(f.slider.leftRealValue()));
    EXPECT_TRUE(std::isfinite(f.slider.rightRealValue()));
}

TEST(OrvikDualSlider, StyleRecordCarriesTracksAndHandles)
{
    RecordingStyle style;
    HundredPixelDual f;
    f.slider.setStyle(&style);
    f.slider.setUserValues(20, 40);
    f.slider.grab();
    ASSERT_TRUE(style.dualSlider.has_value());
    EXPECT_EQ(style.dualSlider->lightTrack, QBrush(Qt::transparent, Qt::SolidPattern));
    EXPECT_EQ(style.dualSlider->track, QBrush(Qt::transparent, Qt::SolidPattern));
    EXPECT_EQ(style.dualSlider->firstPosition, f.slider.leftHandleX());
    EXPECT_EQ(style.dualSlider->secondPosition, f.slider.rightHandleX());
    EXPECT_EQ(style.dualSlider->handleWidth, f.slider.handleLength());
    EXPECT_EQ(style.dualSlider->firstHandleOffset, f.h);
    EXPECT_EQ(style.dualSlider->trackInset, 3);

    f.slider.setColors({Qt::red, Qt::blue});
    hoverAt(&f.slider, QPoint(f.slider.rightHandleX(), f.y()));
    f.slider.grab();
    const QGradient* track = style.dualSlider->track.gradient();
    const QGradient* light = style.dualSlider->lightTrack.gradient();
    ASSERT_TRUE(track && light);
    EXPECT_EQ(track->stops().front().second, QColor(Qt::red));
    EXPECT_EQ(light->stops().front().second, QColor(Qt::red).lighter(150));
    EXPECT_TRUE(style.dualSlider->secondHovered);
    EXPECT_TRUE(style.dualSlider->middleHovered);
    EXPECT_FALSE(style.dualSlider->firstHovered);
}
