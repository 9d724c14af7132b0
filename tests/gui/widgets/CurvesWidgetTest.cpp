#include "WidgetTestSupport.h"

#include "gui/StyleTestSupport.h"
#include "gui/widgets/CurvesWidget.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cmath>

using Orvik::GUI::CurvesWidget;
using Points = CurvesWidget::Points;

namespace {

// A box of 256 × 256 inner pixels (rows 0 … 255 upward) with one curve.
struct CurveBox {
    InstalledStyle style{"ModernDarkShadow", 1.0};
    CurvesWidget w;
    int fw = w.frameWidth();
    CurveBox()
    {
        w.resize(256 + 2 * fw, 256 + 2 * fw);
        w.addCurve(Qt::black, true);
    }
    QPoint at(int x, int y) const { return QPoint(x + fw, w.height() - 1 - fw - y); }
    void press(int x, int y)
    {
        hoverAt(&w, at(x, y));
        pressAt(&w, at(x, y));
    }
    void drag(int x, int y) { dragTo(&w, at(x, y)); }
    void release(int x, int y) { releaseAt(&w, at(x, y)); }
    // The table's row in column x.
    int row(int x) const
    {
        std::vector<float> t;
        w.curveTable(0, t);
        return int(std::lround(t[std::size_t(x)] * 255));
    }
};

} // namespace

// A drawn table within two rows of the straight line between its ends is that
// line: the fit keeps only the two ends. Rows 0, 10, … 100 of a 101-row box
// with the middle entry lifted by d.
TEST(CurvesWidget, ATableWithinTwoRowsOfALineFitsToItsEnds)
{
    for (const int d : {0, 1, 2, -2}) {
        std::vector<int> table(11);
        for (int i = 0; i < 11; ++i)
            table[std::size_t(i)] = 10 * i;
        table[5] += d;
        Points out;
        ASSERT_TRUE(CurvesWidget::fitPoints(out, table, 101)) << d;
        EXPECT_EQ(out, (Points{{0.f, 0.f}, {1.f, 1.f}})) << d;
    }
}

// A press adds a point only where the curve runs within 15 rows of it (scale
// 1): rows from 15 below to 14 above a flat curve at row 50.
TEST(CurvesWidget, APressNearTheCurveWithinFifteenRowsAddsAPoint)
{
    const struct {
        int y;
        bool added;
    } rows[] = {{65, true}, {66, false}, {36, true}, {35, false}, {50, true}};
    for (const auto& r : rows) {
        CurveBox b;
        b.w.setCurvePoints(0, {{0.f, 50.f / 255}, {1.f, 50.f / 255}});
        b.press(128, r.y);
        b.release(128, r.y);
        EXPECT_EQ(b.w.curvePoints(0).size(), r.added ? 3u : 2u) << r.y;
    }
}

// The last point, grabbed right of it, drags no further left than one column
// past the point before it: 0.5 × 256 + 1.
TEST(CurvesWidget, TheLastPointStopsAColumnPastItsNeighbour)
{
    CurveBox b;
    b.w.setCurvePoints(0, {{0.f, 0.f}, {0.5f, 0.5f}, {0.8f, 0.8f}});
    b.press(230, 204);
    b.drag(50, 204);
    b.release(50, 204);
    const Points p = b.w.curvePoints(0);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_FLOAT_EQ(p.back().first, 129.f / 255);
}

// A pen stroke fills the columns it crosses on the straight line between the
// two pointer positions.
TEST(CurvesWidget, APenStrokeDrawsTheLineBetweenItsPositions)
{
    CurveBox b;
    b.w.setCurveMode(0, 1);
    b.press(10, 10);
    b.drag(20, 30);
    b.release(20, 30);
    const struct {
        int column, row;
    } rows[] = {{10, 10}, {11, 12}, {15, 20}, {19, 28}, {20, 30}};
    for (const auto& r : rows)
        EXPECT_EQ(b.row(r.column), r.row) << r.column;
}

// The box's border columns and rows are not near the curve: a press on the
// curve's ends there grabs nothing, and the drag after it moves nothing.
TEST(CurvesWidget, APressOnTheBorderGrabsNothing)
{
    const Points three{{0.f, 0.f}, {0.5f, 0.5f}, {1.f, 1.f}};
    for (const QPoint end : {QPoint(0, 0), QPoint(255, 255)}) {
        CurveBox b;
        b.w.setCurvePoints(0, three);
        b.press(end.x(), end.y());
        b.drag(100, 200);
        b.release(100, 200);
        EXPECT_EQ(b.w.curvePoints(0), three) << end.x();
    }
}

// A point added between two others drags no further left than one column past
// the one before it: 0.5 × 256 + 1; a dragged first point stays the first.
TEST(CurvesWidget, DraggedPointsKeepTheirNeighboursColumns)
{
    CurveBox b;
    b.w.setCurvePoints(0, {{0.f, 0.f}, {0.5f, 0.5f}, {1.f, 1.f}});
    b.press(192, 191);
    b.drag(20, 191);
    b.release(20, 191);
    Points p = b.w.curvePoints(0);
    ASSERT_EQ(p.size(), 4u);
    EXPECT_FLOAT_EQ(p[2].first, 129.f / 255);

    b.press(1, 1); // the first point, from inside the box
    b.drag(60, 30);
    b.release(60, 30);
    p = b.w.curvePoints(0);
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p.front(), (CurvesWidget::Point{60.f / 255, 30.f / 255}));
}

// The same points set again are no change and give no notice.
TEST(CurvesWidget, TheSamePointsAgainAreNoChange)
{
    CurveBox b;
    QSignalSpy changed(&b.w, &CurvesWidget::ChangedByMouse);
    const Points three{{0.f, 0.2f}, {0.5f, 0.6f}, {1.f, 0.9f}};
    b.w.setCurvePoints(0, three);
    b.w.setCurvePoints(0, three);
    EXPECT_EQ(changed.count(), 1);
}

// The pointer over the box is reported in box coordinates (rows upward) also
// while no button is held.
TEST(CurvesWidget, HoverReportsThePointerInBoxCoordinates)
{
    CurveBox b;
    QSignalSpy moved(&b.w, &CurvesWidget::MousePosChanged);
    hoverAt(&b.w, b.at(30, 40));
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved[0][0].toPoint(), QPoint(30, 40));
}

// Pen mode shows the pen picture with its point at (2, 19), spline mode the
// arrow; a missing picture would fall back to the arrow in both.
TEST(CurvesWidget, PenModeShowsThePenCursorAtItsPoint)
{
    CurveBox b;
    b.w.setCurrentCurve(0);
    b.w.setCurveMode(0, 1);
    EXPECT_EQ(b.w.cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(b.w.cursor().hotSpot(), QPoint(2, 19));
    const QImage pen = b.w.cursor().pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(pen.size(), QSize(20, 20));
    // Ink at the point, nothing in the far corners.
    EXPECT_GT(qAlpha(pen.pixel(2, 19)), 128);
    EXPECT_EQ(qAlpha(pen.pixel(19, 19)), 0);
    EXPECT_EQ(qAlpha(pen.pixel(0, 0)), 0);
    b.w.setCurveMode(0, 0);
    EXPECT_EQ(b.w.cursor().shape(), Qt::ArrowCursor);
}
