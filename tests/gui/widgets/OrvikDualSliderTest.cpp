/*
 * Exercises a slider with two handles and a draggable band between them, through its setters and
 * through simulated hover, press, drag and release. Each position exists as a real value, as a
 * whole user value and as a pixel, and the tests follow the conversions between the three. The
 * right handle's track starts one handle length after the left one's, so equal values still have
 * separate centres. A helper makes the travel exactly 100 pixels, which lets one pixel stand for
 * one real unit. The rest covers signal order, ranges or widths with no travel, and what is handed
 * to the style for painting.
 */
#include "WidgetTestSupport.h"

#include "gui/widgets/OrvikDualSlider.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// A slider whose handles travel 100 pixels over the real range 0..100.
struct HundredPixelDual {
    OrvikDualSlider slider;
    // Initialised from the slider, so it has to stay declared after it.
    int h = slider.handleLength() / 2;

    // The left centre runs from h to h + 100 and the right one from h + handleLength to h +
    // handleLength + 100. Another h pixels lie beyond that last centre, and the extra 1 is there
    // because 0 to 100 covers 101 pixels.
    HundredPixelDual() { slider.resize(101 + 2 * h + slider.handleLength(), slider.height()); }
    int y() const { return slider.height() / 2; }
    QPoint leftAt(double real) const { return QPoint(h + int(real), y()); }
    void grab(const QPoint& at)
    {
        // The hover comes first, as with a real pointer, so the slider knows the part beneath it
        // before the press.
        hoverAt(&slider, at);
        pressAt(&slider, at);
    }
};

} // namespace

TEST(OrvikDualSlider, SettersKeepTheMinimumDistance)
{
    OrvikDualSlider a;
    a.setLeftRealValue(99);
    // A new slider has its handles at 0 and 100 and a minimum distance of 3, so the left one stops
    // at 100 - 3 = 97 and, below, the right one at 0 + 3 = 3.
    EXPECT_EQ(a.leftRealValue(), 97);
    OrvikDualSlider b;
    b.setRightRealValue(1);
    EXPECT_EQ(b.rightRealValue(), 3);
    OrvikDualSlider c;
    c.setLeftRealValue(50);
    c.setMinimumDistance(60);
    // The right handle is already at the end of the range and cannot make room, so the left one
    // gives way: 100 - 60 = 40.
    EXPECT_EQ(c.rightRealValue(), 100);
    EXPECT_EQ(c.leftRealValue(), 40);
    // Already that far apart: nothing moves and nothing is announced.
    QSignalSpy left(&c, &OrvikDualSlider::leftRealValueChanged),
        right(&c, &OrvikDualSlider::rightRealValueChanged);
    c.setMinimumDistance(60);
    EXPECT_EQ(left.count() + right.count(), 0);
}

TEST(OrvikDualSlider, HandleDragMovesInWholeUserSteps)
{
    HundredPixelDual f;
    // Ten user steps over 100 real units make each step 10 wide, and the drag goes to the nearest:
    // 47 gives step 5, 54 stays at 5 and 56 moves on to 6.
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
    // The pointer goes 50 pixels past the widget's edge. The band stops when its right end meets
    // 100, and the left end stays 20 behind at 80 instead of being squeezed.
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
    // Both handles have the value 50, yet their centres are one handle length apart. One pixel to
    // either side of the halfway point has to pick a different handle.
    f.slider.setUserValues(50, 50);
    const int mid = (f.slider.leftHandleX() + f.slider.rightHandleX()) / 2;
    hoverAt(&f.slider, QPoint(mid - 1, f.y()));
    EXPECT_EQ(f.slider.hoveredPart(), OrvikDualSlider::LeftHandle);
    hoverAt(&f.slider, QPoint(mid + 1, f.y()));
    EXPECT_EQ(f.slider.hoveredPart(), OrvikDualSlider::RightHandle);
}

// A move without the left button (released outside the window) ends the drag
// where it was, also while another button is held.
TEST(OrvikDualSlider, LostReleaseEndsTheDrag)
{
    for (const Qt::MouseButtons held : {Qt::MouseButtons(Qt::NoButton), Qt::MouseButtons(Qt::RightButton)}) {
        HundredPixelDual f;
        f.slider.setUserValues(20, 40);
        QSignalSpy finished(&f.slider, &OrvikDualSlider::editingFinished);
        f.grab(f.leftAt(20));
        dragTo(&f.slider, f.leftAt(30));
        // The pointer is back at 10 when the move without the left button arrives. The value
        // staying at 30 shows that this move ends the drag without being applied, and the single
        // finish reports the drag that was cut short.
        sendMouse(&f.slider, QEvent::MouseMove, f.leftAt(10), Qt::NoButton, held);
        EXPECT_EQ(f.slider.draggedPart(), OrvikDualSlider::None) << int(held);
        EXPECT_DOUBLE_EQ(f.slider.leftRealValue(), 30.0) << int(held);
        EXPECT_EQ(finished.count(), 1) << int(held);
    }
}

TEST(OrvikDualSlider, NewRealRangeAnnouncesEveryValue)
{
    OrvikDualSlider slider;
    // One shared list keeps the order across different signals, which a separate spy for each
    // signal could not show.
    QStringList events;
    QObject::connect(&slider, &OrvikDualSlider::realRangeChanged, [&] { events << QStringLiteral("range"); });
    QObject::connect(&slider, &OrvikDualSlider::leftRealValueChanged, [&] { events << QStringLiteral("left real"); });
    QObject::connect(&slider, &OrvikDualSlider::leftUserValueChanged, [&] { events << QStringLiteral("left user"); });
    QObject::connect(&slider, &OrvikDualSlider::rightRealValueChanged, [&] { events << QStringLiteral("right real"); });
    QObject::connect(&slider, &OrvikDualSlider::rightUserValueChanged, [&] { events << QStringLiteral("right user"); });
    // This is the range a new slider already has, so nothing is announced.
    slider.setRealRange(0, 100);
    EXPECT_TRUE(events.isEmpty());
    slider.setRealRange(0, 200);
    EXPECT_EQ(events, (QStringList{QStringLiteral("range"), QStringLiteral("left real"), QStringLiteral("left user"),
                                   QStringLiteral("right real"), QStringLiteral("right user")}));
}

TEST(OrvikDualSlider, EmptyRealRangeOrNarrowWidgetKeepsHandlesAtTheStart)
{
    HundredPixelDual f;
    // A range of zero length gives no span to divide by. Both handles stay at their own starts,
    // and converting the only real value gives 0.
    f.slider.setRealRange(5, 5);
    EXPECT_EQ(f.slider.leftHandleX(), f.h);
    EXPECT_EQ(f.slider.rightHandleX(), f.h + f.slider.handleLength());
    EXPECT_EQ(f.slider.realToUser(5), 0);
    f.slider.setRealRange(0, 100);
    // Three pixels leave the handles no room to travel, so a drag has no pixel span to convert
    // with. The test asks only that the values remain finite, neither infinite nor NaN.
    f.slider.resize(3, f.slider.height());
    EXPECT_EQ(f.slider.leftHandleX(), f.h);
    f.grab(QPoint(f.h, f.y()));
    dragTo(&f.slider, QPoint(2, f.y()));
    EXPECT_TRUE(std::isfinite(f.slider.leftRealValue()));
    EXPECT_TRUE(std::isfinite(f.slider.rightRealValue()));
}

TEST(OrvikDualSlider, StyleRecordCarriesTracksAndHandles)
{
    // Declared before the slider so that it outlives it; setStyle() does not take ownership.
    RecordingStyle style;
    HundredPixelDual f;
    f.slider.setStyle(&style);
    f.slider.setUserValues(20, 40);
    // Rendering to a pixmap makes the slider paint, and the style keeps the record it was given.
    // Without colours both tracks are plain transparent brushes.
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
    // The pointers lead into the brushes of the last record, so they are read before anything
    // paints again.
    const QGradient* track = style.dualSlider->track.gradient();
    const QGradient* light = style.dualSlider->lightTrack.gradient();
    ASSERT_TRUE(track && light);
    EXPECT_EQ(track->stops().front().second, QColor(Qt::red));
    EXPECT_EQ(light->stops().front().second, QColor(Qt::red).lighter(150));
    EXPECT_TRUE(style.dualSlider->secondHovered);
    // Hovering the right handle marks the middle part as hovered too, but not the other handle.
    EXPECT_TRUE(style.dualSlider->middleHovered);
    EXPECT_FALSE(style.dualSlider->firstHovered);
}

// User values count from the user range's minimum: 10 … 110 over the real 0 … 100.
TEST(OrvikDualSlider, UserValuesAboveANonZeroMinimumMapToTheRealRange)
{
    OrvikDualSlider slider;
    slider.setUserRange(10, 110);
    const struct {
        bool left;
        int user;
        double real;
    } rows[] = {{false, 85, 75.0}, {true, 35, 25.0}, {true, 11, 1.0}, {false, 110, 100.0}};
    // The minimum is taken off first, so user 85 is real 75. The rows share one slider, and their
    // order keeps the left value well below the right one, so the minimum distance never alters a
    // result.
    for (const auto& r : rows) {
        if (r.left)
            slider.setLeftUserValue(r.user);
        else
            slider.setRightUserValue(r.user);
        EXPECT_DOUBLE_EQ(r.left ? slider.leftRealValue() : slider.rightRealValue(), r.real) << r.user;
        EXPECT_EQ(r.left ? slider.leftUserValue() : slider.rightUserValue(), r.user) << r.user;
    }
}

// Each handle travels 100 pixels for the real 0 … 100: the left one from h,
// the right one a gap (one handle length) further; a drag puts the handle's
// value at the pointer's distance from its own start.
TEST(OrvikDualSlider, EachHandleDragsAlongItsOwnHundredPixels)
{
    const struct {
        bool left;
        double from, to;
    } rows[] = {{true, 0, 80}, {false, 100, 60}, {false, 100, 97}, {true, 0, 33}};
    for (const auto& r : rows) {
        HundredPixelDual f;
        const int gap = f.slider.handleLength();
        // Real 60 on the right handle lies at h + gap + 60, while on the left handle it would be h
        // + 60.
        const auto at = [&](double real) { return QPoint(f.h + (r.left ? 0 : gap) + int(real), f.y()); };
        EXPECT_EQ(r.left ? f.slider.leftHandleX() : f.slider.rightHandleX(), at(r.from).x());
        f.grab(at(r.from));
        ASSERT_EQ(f.slider.draggedPart(), r.left ? OrvikDualSlider::LeftHandle : OrvikDualSlider::RightHandle);
        dragTo(&f.slider, at(r.to));
        releaseAt(&f.slider, at(r.to));
        EXPECT_DOUBLE_EQ(r.left ? f.slider.leftRealValue() : f.slider.rightRealValue(), r.to) << r.left;
        EXPECT_EQ(r.left ? f.slider.leftHandleX() : f.slider.rightHandleX(), at(r.to).x()) << r.left;
    }
}

// Apart, a handle is hovered within fewer than max(5, half a handle) pixels
// of its centre on either side; beyond that lies the band or nothing.
TEST(OrvikDualSlider, AHandleIsHoveredOnlyStrictlyInsideItsReach)
{
    HundredPixelDual f;
    // The centres are 40 pixels plus a handle length apart, so the two reaches cannot overlap and
    // the midpoint rule plays no part.
    f.slider.setUserValues(30, 70);
    const int reach = std::max(5, f.h);
    const int x = f.slider.leftHandleX();
    const struct {
        int dx;
        int part;
    } rows[] = {{0, OrvikDualSlider::LeftHandle},
                {reach - 1, OrvikDualSlider::LeftHandle},
                {1 - reach, OrvikDualSlider::LeftHandle},
                {reach, OrvikDualSlider::Band}, // between the handles: the band
                {-reach, OrvikDualSlider::None}};
    for (const auto& r : rows) {
        hoverAt(&f.slider, QPoint(x + r.dx, f.y()));
        EXPECT_EQ(f.slider.hoveredPart(), r.part) << r.dx;
    }
}
