// The polar node view through the mouse: nodes, anchors, drags that
// re-interpolate, releases, selection, lightness, sizes and picked colours
// (its background jobs are in PolarViewConcurrencyTest.cpp).
#include "panels/lut/PolarView.h"
#include "processing/LutLattice.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace {

// A shown 400 × 400 view: R = 194, centre (199.5, 199.5), square from (0, 0).
struct PvFixture {
    PolarView view;
    PvFixture()
    {
        view.resize(400, 400);
        view.show();
    }
    // The pixel holding a node. screenOf returns pixel coordinates in xoff and yoff, so the centre
    // at 199.5 gives 199.
    QPoint at(int index) const
    {
        const auto s = view.screenOf(index);
        return QPoint(int(s.xoff), int(s.yoff));
    }
    // Sends the event straight to the view, so it is handled before the call returns. A held
    // button goes into the buttons state, while the button that caused the event stays NoButton,
    // as for any mouse move.
    void move(const QPoint& pos, Qt::MouseButtons buttons = Qt::NoButton)
    {
        QMouseEvent e(QEvent::MouseMove, pos, view.mapToGlobal(pos), Qt::NoButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&view, &e);
    }
    // Hovers over the place first, then presses without releasing; the right-click and modifier
    // checks look at what the press alone does.
    void press(const QPoint& pos, Qt::MouseButton b, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        move(pos);
        QTest::mousePress(&view, b, mods, pos);
    }
    void drag(int index, const QPoint& delta)
    {
        // Taken before the press, because the node moves with the drag while the release still
        // needs the original point plus delta.
        const QPoint p = at(index);
        press(p, Qt::LeftButton);
        move(p + delta, Qt::LeftButton);
        QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, p + delta);
    }
};

// Index 0 is the centre for every sector; after it come rings of eight from circle 1 outward.
// Sector 0 on circle 3 is 2 · 8 + 1 = 17, and the last, sector 7 on circle 7, is 56.
int pvIndex(int sector, int circle)
{
    return circle == 0 ? 0 : (circle - 1) * 8 + sector + 1;
}

// Whether node (0, c) lies on the segment between nodes (0, a) and (0, b) at its share.
void pvExpectBetween(const PolarView& v, int a, int c, int b)
{
    const auto pa = v.screenOf(pvIndex(0, a)), pb = v.screenOf(pvIndex(0, b)), pc = v.screenOf(pvIndex(0, c));
    // Nodes between two anchors are spread evenly by circle number: circle 5 between 3 and 7 sits
    // at half the way.
    const float t = float(c - a) / float(b - a);
    EXPECT_NEAR(pc.xoff, pa.xoff + (pb.xoff - pa.xoff) * t, 1e-3) << c;
    EXPECT_NEAR(pc.yoff, pa.yoff + (pb.yoff - pa.yoff) * t, 1e-3) << c;
}

} // namespace

TEST(PolarNodeView, NewViewNodesAndAnchors)
{
    PvFixture f;
    EXPECT_EQ(f.view.nodeCount(), 57);
    for (int i = 0; i < 57; ++i)
        EXPECT_EQ(f.view.isAnchored(i), i == 0 || i >= 49) << i;
    EXPECT_EQ(f.view.currentNode(), 0);
    EXPECT_TRUE(f.view.isSelected(0));
    EXPECT_EQ(f.view.colorSpace(), PolarView::csHSL);
    // Both corners belong to the rectangle, so it is 9 pixels wide around pixel 199, against 5 for
    // a node that is neither current nor selected.
    EXPECT_EQ(f.view.nodeRectOf(0), QRect(QPoint(195, 195), QPoint(203, 203)));
    EXPECT_EQ(f.view.nodeRectOf(1).width(), 5);
}

TEST(PolarNodeView, DragReinterpolatesInwardAndOutward)
{
    PvFixture f;
    QSignalSpy values(&f.view, &PolarView::valueChanged);
    QSignalSpy nodes(&f.view, &PolarView::currNodeChanged);
    const int n = pvIndex(0, 3);
    const auto before = f.view.screenOf(n);
    f.drag(n, QPoint(12, -9));
    EXPECT_EQ(f.view.currentNode(), n);
    EXPECT_EQ(nodes.count(), 1);
    EXPECT_EQ(values.count(), 1) << "the release emits at once";
    EXPECT_FALSE(f.view.timerActive());
    const auto after = f.view.screenOf(n);
    // A dragged node is put on the middle of the pixel under the mouse. Circle 3 rests at x =
    // 282.64, in pixel 282, so a move by 12 ends at 294.5.
    EXPECT_FLOAT_EQ(after.xoff, float(int(before.xoff) + 12) + 0.5f);
    EXPECT_FLOAT_EQ(after.yoff, float(int(before.yoff) - 9) + 0.5f);
    EXPECT_TRUE(f.view.isAnchored(n));
    // The drag anchors circle 3, which splits the spoke in two: the inner run hangs between the
    // centre and the node, the outer run between the node and the rim.
    for (int c : {1, 2})
        pvExpectBetween(f.view, 0, c, 3);
    for (int c : {4, 5, 6})
        pvExpectBetween(f.view, 3, c, 7);
    EXPECT_FALSE(f.view.isAnchored(pvIndex(0, 2)));
    EXPECT_NE(f.view.offsetOf(pvIndex(0, 5)).xoff, 0.0f);
    // Offsets follow the screen: xoff = (x − cx)/R − ρ·cos φ.
    EXPECT_NEAR(f.view.offsetOf(n).xoff, (after.xoff - 199.5f) / 194 - 3.0f / 7, 1e-5);
}

TEST(PolarNodeView, RightClickReleasesResetsOrIgnores)
{
    PvFixture f;
    const int n = pvIndex(2, 3);
    f.drag(n, QPoint(10, 10));
    ASSERT_FALSE(f.view.offsetOf(n).isZero());
    QSignalSpy values(&f.view, &PolarView::valueChanged);
    f.press(f.at(n), Qt::RightButton);
    EXPECT_EQ(values.count(), 1);
    EXPECT_FALSE(f.view.isAnchored(n));
    // With the centre and rim still at rest, the released node and its neighbours all fall back
    // onto the straight spoke.
    for (int c = 1; c < 7; ++c)
        EXPECT_TRUE(f.view.offsetOf(pvIndex(2, c)).isZero()) << c;

    // The centre is reset, not released.
    f.drag(0, QPoint(-15, 4));
    ASSERT_FALSE(f.view.offsetOf(0).isZero());
    f.press(f.at(0), Qt::RightButton);
    // One from the release of circle 3, one from dragging the centre and one from resetting it;
    // the first drag came before the spy.
    EXPECT_EQ(values.count(), 3);
    EXPECT_TRUE(f.view.offsetOf(0).isZero());
    EXPECT_TRUE(f.view.isAnchored(0));
    EXPECT_FLOAT_EQ(f.view.screenOf(0).xoff, 199.5f);

    // An unanchored node that is not selected: nothing.
    const int loose = pvIndex(5, 4);
    ASSERT_FALSE(f.view.isAnchored(loose));
    f.press(f.at(loose), Qt::RightButton);
    EXPECT_EQ(values.count(), 3);
}

TEST(PolarNodeView, NeighbouringAnchorsStayThroughDragsAndReleases)
{
    PvFixture f;
    const int n3 = pvIndex(0, 3), n4 = pvIndex(0, 4), n5 = pvIndex(0, 5);
    auto expectAt = [&](int n, const PolarView::GridPoint& p) {
        EXPECT_FLOAT_EQ(f.view.screenOf(n).xoff, p.xoff) << n;
        EXPECT_FLOAT_EQ(f.view.screenOf(n).yoff, p.yoff) << n;
    };
    // The order matters: each drag has to find the neighbour anchored by the one before, so that
    // its run is only one circle long on that side.
    f.drag(n3, QPoint(12, -9));
    const auto s3 = f.view.screenOf(n3);
    f.drag(n4, QPoint(-6, 7));
    expectAt(n3, s3); // the anchor just inside is where the drag starts its inner run
    f.drag(n5, QPoint(8, 5));
    const auto s5 = f.view.screenOf(n5);
    // The middle one released lies between the two, which stay.
    f.press(f.at(n4), Qt::RightButton);
    EXPECT_FALSE(f.view.isAnchored(n4));
    expectAt(n3, s3);
    expectAt(n5, s5);
    pvExpectBetween(f.view, 3, 4, 5);

    // Circle 6, the last before the rim, is released like the others.
    const int n6 = pvIndex(2, 6);
    f.drag(n6, QPoint(5, 5));
    f.press(f.at(n6), Qt::RightButton);
    EXPECT_FALSE(f.view.isAnchored(n6));
    for (int c = 1; c < 7; ++c)
        EXPECT_TRUE(f.view.offsetOf(pvIndex(2, c)).isZero()) << c;

    // Codes outside the seven models are ignored.
    f.view.setColorSpace(0);
    // Both ends just outside the valid range 1 to 7.
    f.view.setColorSpace(8);
    EXPECT_EQ(f.view.colorSpace(), PolarView::csHSL);
}

TEST(PolarNodeView, EachRingOfTheMeshClosesFromTheLastSectorToTheFirst)
{
    PvFixture f;
    const QImage shot = f.view.grab().toImage();
    // Circle 4 is a ring of interpolated nodes and circle 7 the rim.
    for (int c : {4, 7}) {
        const auto a = f.view.screenOf(pvIndex(7, c)), b = f.view.screenOf(pvIndex(0, c));
        // The middle of the edge from sector 7 to sector 0, the one missing if the ring is drawn
        // as an open line.
        const int x = int((a.xoff + b.xoff) / 2), y = int((a.yoff + b.yoff) / 2);
        bool black = false;
        // The 3 × 3 search allows for the rounding of the midpoint and of the drawn line.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                black = black || shot.pixel(x + dx, y + dy) == qRgb(0, 0, 0);
        EXPECT_TRUE(black) << "circle " << c << " at " << x << "," << y;
    }
}

TEST(PolarNodeView, CtrlTogglesShiftDoesNothing)
{
    PvFixture f;
    const int n = pvIndex(1, 7);
    f.press(f.at(n), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_TRUE(f.view.isSelected(n));
    // Ctrl changes the selection only; the current node stays the centre.
    EXPECT_EQ(f.view.currentNode(), 0);
    f.press(f.at(n), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_FALSE(f.view.isSelected(n));
    const int m = pvIndex(3, 2);
    f.press(f.at(m), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_FALSE(f.view.isSelected(m));
    EXPECT_FALSE(f.view.isAnchored(m));
    EXPECT_EQ(f.view.currentNode(), 0);
    f.view.doSelectAll();
    EXPECT_TRUE(f.view.isSelected(m));
    f.view.doDeselect();
    EXPECT_FALSE(f.view.isSelected(m));
    // Deselecting falls back to the current node and does not leave the selection empty.
    EXPECT_TRUE(f.view.isSelected(0));
}

TEST(PolarNodeView, LightnessClampAndEdgeClamp)
{
    PvFixture f;
    f.view.setCurrZOff(2);
    // The lightness offset is held to at most 1, so the 2 is cut.
    EXPECT_EQ(f.view.currZOff(), 1.0f);
    EXPECT_FLOAT_EQ(f.view.screenOf(0).zoff, 1.0f);
    EXPECT_TRUE(f.view.timerActive());
    QSignalSpy values(&f.view, &PolarView::valueChanged);
    const auto grid = f.view.offsets();
    // The value is already 1 after the clamp, so setting it again must leave the grid as it was.
    f.view.setCurrZOff(1);
    EXPECT_TRUE(f.view.offsets()[0][3] == grid[0][3]);
    EXPECT_TRUE(f.view.timerActive());
    // The centre's lightness spreads to the unanchored nodes toward the rim.
    EXPECT_GT(f.view.offsetOf(pvIndex(0, 3)).zoff, 0.0f);

    const int n = pvIndex(4, 7); // leftmost outer node
    f.drag(n, QPoint(-200, 0));
    // Node (4, 7) rests at x = 5.5, so 200 to the left is far outside the view. It stops on the
    // first pixel column of the disc's square, at 0.5.
    EXPECT_FLOAT_EQ(f.view.screenOf(n).xoff, float(f.view.discSquare().left()) + 0.5f);
}

TEST(PolarNodeView, GridSizesAndPickedColour)
{
    PvFixture f;
    QSignalSpy nodes(&f.view, &PolarView::currNodeChanged);
    f.view.setGridSize(12, 12);
    // One centre plus 11 rings of 12 nodes; the default 8 × 8 grid has 7 · 8 + 1 = 57.
    EXPECT_EQ(f.view.nodeCount(), 133);
    EXPECT_EQ(nodes.count(), 1);
    f.view.setGridSize(12, 12);
    // Asking for the size already in use is a no-op and emits nothing.
    EXPECT_EQ(nodes.count(), 1);
    // A zero dimension and a grid with a dimension of one are refused, and the old grid stays.
    f.view.setGridSize(0, 12);
    f.view.setGridSize(4, 1);
    EXPECT_EQ(f.view.nodeCount(), 133);

    f.view.showPickedColor(QColor(200, 30, 30), true);
    EXPECT_NE(f.view.currentNode(), 0);
    // A grey has no saturation in HSL, so it belongs to the centre node, and its marker sits on
    // the centre pixel.
    f.view.showPickedColor(QColor(90, 90, 90), true);
    EXPECT_EQ(f.view.currentNode(), 0);
    EXPECT_EQ(f.view.pickMarker(), QPoint(199, 199));
}

TEST(PolarNodeView, FitFromIdentityLeavesViewUntouched)
{
    PvFixture f;
    // Gives the view a grid that is not at rest; otherwise a failed fit that cleared the offsets
    // would go unnoticed.
    f.drag(pvIndex(1, 2), QPoint(5, 5));
    const auto grid = f.view.offsets();
    Orvik::LutLattice lut;
    lut.init(5, 3, 3);
    // Fills the identity lattice: each of the 125 points stores its own position as three values
    // in 0..1, with the last index running fastest.
    for (int a = 0, k = 0; a < 5; ++a)
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j) {
                lut.nodes[std::size_t(k++)] = a / 4.0f;
                lut.nodes[std::size_t(k++)] = i / 4.0f;
                lut.nodes[std::size_t(k++)] = j / 4.0f;
            }
    EXPECT_FALSE(f.view.makeOffsByLUT(lut));
    // Checked with ASSERT because the next line indexes into the grid.
    ASSERT_EQ(f.view.offsets().cols, grid.cols);
    EXPECT_TRUE(f.view.offsets()[2][1] == grid[2][1]);
    EXPECT_EQ(f.view.colorSpace(), PolarView::csHSL);

    // A stored grid: nodes off the line of their anchored neighbours are
    // anchored again (a bend at circle 3 anchors 2, 3 and 4), straight runs not.
    PolarView::Grid g(8, 8);
    // With 0.1 at circle 3 and zeros around it, circles 2 and 4 should lie at 0.05 and circle 3 at
    // 0. All three are off the line, while 1 and 5 have only zeros beside them.
    g[3][0] = PolarView::GridPoint{0.1f, 0, 0};
    // Offsets that grow in proportion to the circle, lightness included, up to 0.07 and 0.7 at the
    // rim: a straight run that needs no anchors.
    for (int c = 1; c < 7; ++c)
        g[c][5] = PolarView::GridPoint{0.01f * float(c), 0, 0.1f * float(c)};
    g[7][5] = PolarView::GridPoint{0.07f, 0, 0.7f};
    f.view.setOffs(PolarView::csLab, g);
    EXPECT_EQ(f.view.colorSpace(), PolarView::csLab);
    for (int c = 1; c < 7; ++c) {
        EXPECT_EQ(f.view.isAnchored(pvIndex(0, c)), c >= 2 && c <= 4) << c;
        EXPECT_FALSE(f.view.isAnchored(pvIndex(5, c))) << c;
    }
}

TEST(PolarNodeView, CrossOnlyOverTheDisc)
{
    PolarView view;
    view.resize(600, 400); // disc square from x = 100 to 499
    view.show();
    // Places the real cursor before rendering, so each picture shows the view for that cursor
    // position.
    auto shot = [&](const QPoint& at) {
        QCursor::setPos(view.mapToGlobal(at));
        return view.grab().toImage();
    };
    // The baseline has the cursor outside the view altogether, so it contains no cross.
    const QImage away = shot(QPoint(-300, -300));
    EXPECT_EQ(shot(QPoint(20, 200)), away) << "inside the view, outside the disc square";
    EXPECT_NE(shot(QPoint(300, 150)), away);
}
