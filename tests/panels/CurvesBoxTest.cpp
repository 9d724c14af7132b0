// The curves box driven by the mouse and by its owners' calls, and the
// gradient strip beside it.
#include "gui/widgets/CurvesWidget.h"
#include "gui/widgets/GradientWidget.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimerEvent>

#include <gtest/gtest.h>

using Orvik::GUI::CurvesWidget;
using Orvik::GUI::GradientWidget;
using Points = CurvesWidget::Points;

namespace {

// A box of 256 × 256 inner pixels with one current curve.
struct Box {
    CurvesWidget w;
    int fw = 0;
    Box()
    {
        fw = w.frameWidth();
        w.resize(256 + 2 * fw, 256 + 2 * fw);
        w.addCurve(Qt::black, true);
        w.show();
        QCoreApplication::processEvents();
    }
    // Box coordinates (y upward) to widget coordinates.
    QPoint at(int x, int y) const { return QPoint(x + fw, w.height() - 1 - fw - y); }
    void press(int x, int y, Qt::MouseButton b = Qt::LeftButton)
    {
        hover(x, y);
        QTest::mousePress(&w, b, Qt::NoModifier, at(x, y));
    }
    // Moves carry the buttons held (the toolkit's test move does not).
    void sendMove(int x, int y, Qt::MouseButtons held)
    {
        QMouseEvent e(QEvent::MouseMove, at(x, y), w.mapToGlobal(at(x, y)), Qt::NoButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &e);
    }
    void hover(int x, int y) { sendMove(x, y, Qt::NoButton); }
    void move(int x, int y) { sendMove(x, y, Qt::LeftButton); }
    void release(int x, int y, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mouseRelease(&w, b, Qt::NoModifier, at(x, y));
    }
    Points points() const { return w.curvePoints(0); }
    void firePenTimer()
    {
        QTimerEvent e(w.penTimerId());
        QCoreApplication::sendEvent(&w, &e);
    }
};

Points threePoints()
{
    return {{0.f, 0.f}, {0.5f, 0.5f}, {1.f, 1.f}};
}

} // namespace

TEST(CurvesBox, NewCurveIsTheDiagonalAtTheBoxWidth)
{
    CurvesWidget w;
    w.addCurve(Qt::black, false);
    EXPECT_EQ(w.curve(0).table.size(), 256u);
    const int fw = w.frameWidth();
    w.resize(300 + 2 * fw, 200 + 2 * fw);
    w.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(w.curve(0).table.size(), 300u);
    EXPECT_EQ(w.curve(0).table.back(), 199);
}

TEST(CurvesBox, DraggingPointsOutOfTheBox)
{
    Box b;
    b.w.setCurvePoints(0, threePoints());
    QSignalSpy changed(&b.w, &CurvesWidget::ChangedByMouse);
    // An inner point dragged out is deleted at once.
    b.press(127, 127);
    b.move(200, 180);
    EXPECT_EQ(b.points().size(), 3u);
    EXPECT_NEAR(b.points()[1].second, 180.f / 255, 1e-6);
    b.move(200, -20);
    EXPECT_EQ(b.points(), (Points{{0.f, 0.f}, {1.f, 1.f}}));
    b.release(200, -20);
    EXPECT_GE(changed.count(), 2);

    // The last point dragged out is pinned to the edge.
    b.w.setCurvePoints(0, threePoints());
    b.press(254, 254); // the box's edge is not near the curve: grab from inside
    b.move(300, 400);
    b.release(300, 400);
    ASSERT_EQ(b.points().size(), 3u);
    EXPECT_EQ(b.points().back(), (CurvesWidget::Point{1.f, 1.f}));
}

TEST(CurvesBox, DroppedOntoANeighbourMergesAndRightClickSparesTheEnds)
{
    Box b;
    const Points close{{0.f, 0.f}, {0.5f, 0.5f}, {0.503f, 0.5f}, {1.f, 1.f}};
    b.w.setCurvePoints(0, close);
    // A point put between two close neighbours lands on one of them when
    // dropped: the two merge and the list is as before.
    {
        QSignalSpy dropped(&b.w, &CurvesWidget::ChangedByMouse);
        b.press(128, 140);
        EXPECT_EQ(b.points().size(), 5u);
        b.release(128, 140);
        EXPECT_EQ(b.points(), close);
        EXPECT_EQ(dropped.count(), 1);
    }
    b.w.setCurvePoints(0, {{0.f, 0.f}, {0.25f, 0.25f}, {1.f, 1.f}});

    QSignalSpy changed(&b.w, &CurvesWidget::ChangedByMouse);
    for (const QPoint end : {QPoint(0, 0), QPoint(255, 255)}) {
        b.press(end.x(), end.y(), Qt::RightButton);
        b.release(end.x(), end.y(), Qt::RightButton);
    }
    EXPECT_EQ(b.points().size(), 3u);
    EXPECT_EQ(changed.count(), 0);
    // An inner point goes with a right click.
    const int ix = int(b.points()[1].first * 255 + 0.5f), iy = int(b.points()[1].second * 255 + 0.5f);
    b.press(ix, iy, Qt::RightButton);
    b.release(ix, iy, Qt::RightButton);
    EXPECT_EQ(b.points().size(), 2u);
    EXPECT_EQ(changed.count(), 1);
}

TEST(CurvesBox, OwnerCallsMoveAndDeletePoints)
{
    Box b;
    b.w.setCurvePoints(0, {{0.f, 0.f}, {0.4f, 0.5f}, {1.f, 1.f}});
    EXPECT_FLOAT_EQ(b.w.setFirstPointX(0.5f), 0.39f);
    EXPECT_FLOAT_EQ(b.points().front().first, 0.39f);
    EXPECT_FLOAT_EQ(b.w.setLastPointX(1.2f), 1.f);

    QSignalSpy changed(&b.w, &CurvesWidget::ChangedByMouse);
    b.w.setPointAt(1.f, 1.5f); // y outside 0..1 deletes even an end point
    EXPECT_EQ(b.points().size(), 2u);
    b.w.setPointAt(0.7f, 1.5f); // nothing at that x: nothing happens
    EXPECT_EQ(b.points().size(), 2u);
    EXPECT_EQ(changed.count(), 1);

    CurvesWidget none;
    EXPECT_EQ(none.setFirstPointX(0.3f), 0.f);
    EXPECT_EQ(none.setLastPointX(0.3f), 0.f);

    // A single point resets a shaped spline curve and spares a diagonal one.
    b.w.setCurvePoints(0, threePoints());
    changed.clear();
    b.w.setCurvePoints(0, {{0.3f, 0.3f}});
    EXPECT_EQ(b.points(), (Points{{0.f, 0.f}, {1.f, 1.f}}));
    b.w.setCurvePoints(0, {{0.3f, 0.3f}});
    EXPECT_EQ(changed.count(), 1);

    // Blocked signals: the curve changes without notice.
    b.w.blockSignals(true);
    b.w.setCurvePoints(0, threePoints());
    b.w.setCurveMode(0, 1);
    b.w.blockSignals(false);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(b.w.curveMode(0), 1);
}

TEST(CurvesBox, PenStrokesNotifyOncePerReleaseAndGoBackToPoints)
{
    Box b;
    b.w.setCurveMode(0, 1);
    QSignalSpy changed(&b.w, &CurvesWidget::ChangedByMouse);
    const std::vector<int> before = b.w.curve(0).table;
    // A vertical stroke: only the column under the pen, at the latest row.
    b.press(100, 20);
    b.move(100, 200);
    b.move(100, 60);
    ASSERT_GE(b.w.penTimerId(), 0);
    b.release(100, 60);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_LT(b.w.penTimerId(), 0);
    std::vector<int> expected = before;
    expected[100] = 60;
    EXPECT_EQ(b.w.curve(0).table, expected);
    EXPECT_FALSE(b.w.curve(0).tableFromPoints);

    // Drawing notifies after a quiet tick, not on every move.
    changed.clear();
    b.press(10, 10);
    b.move(50, 50);
    b.firePenTimer(); // moved since: only marks pending
    EXPECT_EQ(changed.count(), 0);
    b.firePenTimer();
    EXPECT_EQ(changed.count(), 1);
    b.release(50, 50);
    EXPECT_EQ(changed.count(), 1);

    // Back to spline: a drawing close to a smooth curve gives a short list.
    std::vector<float> bent(256);
    for (int i = 0; i < 256; ++i)
        bent[i] = float(i * i) / (255.f * 255.f);
    b.w.setCurveTable(0, bent);
    b.w.setCurveMode(0, 0);
    EXPECT_LE(b.points().size(), 9u);
    EXPECT_TRUE(b.w.curve(0).tableFromPoints);

    // A drawn table no short list follows gives eleven points from its own ends.
    std::vector<float> saw(256);
    for (int i = 0; i < 256; ++i)
        saw[i] = (i / 8) % 2 ? 1.f : 0.f;
    CurvesWidget w;
    w.addCurve(Qt::black, true);
    w.setCurveMode(0, 1);
    w.setCurvePoints(0, {});
    w.setCurveTable(0, saw);
    ASSERT_TRUE(w.curvePoints(0).empty());
    w.setCurveMode(0, 0);
    const Points eleven = w.curvePoints(0);
    ASSERT_EQ(eleven.size(), 11u);
    EXPECT_EQ(eleven.front().first, 0.f);
    EXPECT_EQ(eleven.back().first, 1.f);
}

TEST(CurvesBox, SmoothingAndTablesFromFractions)
{
    Box b;
    b.w.setCurveMode(0, 1);
    b.w.setCurveTable(0, {0.f, 1.f});
    std::vector<float> back;
    b.w.curveTable(0, back);
    ASSERT_EQ(back.size(), 256u);
    EXPECT_FLOAT_EQ(back.front(), 0.f);
    EXPECT_FLOAT_EQ(back.back(), 1.f);
    // NaN and out-of-range fractions stay inside the box.
    b.w.setCurveTable(0, {std::nanf(""), 7.f, -3.f});
    for (int v : b.w.curve(0).table) {
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 255);
    }
    QSignalSpy changed(&b.w, &CurvesWidget::ChangedByMouse);
    b.w.smoothCurve(0);
    EXPECT_EQ(changed.count(), 1);
}

TEST(CurvesBox, GridHalvesAreSolidLinesAndOtherColumnsStayClear)
{
    Box b;
    const QImage img = b.w.grab().toImage();
    // Four cells of 64: the half line at column 32, no line at column 40.
    for (int y = 150; y < 170; ++y)
        EXPECT_NE(img.pixel(b.at(32, y)), img.pixel(b.at(40, y))) << y;
}

TEST(CurvesBox, GradientStripRunsWhiteToBlackDownwards)
{
    for (const bool inverted : {false, true}) {
        GradientWidget g;
        g.setInverted(inverted);
        g.resize(8, 200);
        g.show();
        QCoreApplication::processEvents();
        const QImage img = g.grab().toImage();
        // Pixel centres sit half a row inside the gradient's ends.
        EXPECT_NEAR(img.pixelColor(4, 1).red(), inverted ? 0 : 255, 1) << inverted;
        EXPECT_NEAR(img.pixelColor(4, 198).red(), inverted ? 255 : 0, 1) << inverted;
        EXPECT_NEAR(img.pixelColor(4, 100).red(), 128, 3) << inverted;
    }
}
