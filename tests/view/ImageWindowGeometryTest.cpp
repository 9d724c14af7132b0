// The image window's layout arithmetic: split panes and divider, divider
// drags and clamps, the frame's children in both style families, and the
// scroll bars' ranges and positions.
#include "view/ImageWindowGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Orvik;
using namespace Orvik::DataView;

namespace {

::testing::AssertionResult sameRect(const IRect& got, const IRect& want)
{
    if (got == want)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << got.left << "," << got.top << "," << got.right << ","
                                         << got.bottom << ") instead of (" << want.left << "," << want.top
                                         << "," << want.right << "," << want.bottom << ")";
}

} // namespace

TEST(ImageWindowGeometry, SplitPanesShareTheWidthAroundTheDivider)
{
    struct Case {
        int arrangement;
        double position;
        IRect pane0, divider, pane1;
    };
    const Case cases[] = {
        // 203 wide: 200 to share, half each; pane 1 ("Before") first.
        {0, 0.5, {103, 0, 203, 50}, {100, 0, 103, 50}, {0, 0, 100, 50}},
        // Exchanged: pane 0 first, its share is the position.
        {1, 0.5, {0, 0, 100, 50}, {100, 0, 103, 50}, {103, 0, 203, 50}},
        // Pane 0 gets 0.3 of 200: the first pane (1) takes 140.
        {0, 0.3, {143, 0, 203, 50}, {140, 0, 143, 50}, {0, 0, 140, 50}},
        {1, 0.3, {0, 0, 60, 50}, {60, 0, 63, 50}, {63, 0, 203, 50}},
        // Stacked: the same along y over 50 - 3 = 47 rows, rounded half away from zero.
        {2, 0.5, {0, 27, 203, 50}, {0, 24, 203, 27}, {0, 0, 203, 24}},
        {3, 0.5, {0, 0, 203, 24}, {0, 24, 203, 27}, {0, 27, 203, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arrangement);
        const SplitRects r = splitPaneRects(203, 50, c.arrangement, c.position);
        EXPECT_TRUE(sameRect(r.pane[0], c.pane0));
        EXPECT_TRUE(sameRect(r.divider, c.divider));
        EXPECT_TRUE(sameRect(r.pane[1], c.pane1));
        EXPECT_EQ(r.first, paneOneFirst(c.arrangement) ? 1 : 0);
    }
    // Across as down, a half pixel of share rounds away from zero: 201 / 2.
    const SplitRects odd = splitPaneRects(204, 50, 0, 0.5);
    EXPECT_TRUE(sameRect(odd.pane[1], {0, 0, 101, 50}));
    EXPECT_TRUE(sameRect(odd.divider, {101, 0, 104, 50}));
    EXPECT_TRUE(sameRect(odd.pane[0], {104, 0, 204, 50}));
    EXPECT_EQ(splitArrangement(0, false), 0);
    EXPECT_EQ(splitArrangement(0, true), 1);
    EXPECT_EQ(splitArrangement(1, false), 2);
    EXPECT_EQ(splitArrangement(1, true), 3);
}

TEST(ImageWindowGeometry, DividerLineIsTheMiddleOfTheThreePixels)
{
    const DividerLine side = dividerLine(3, 80, 0);
    EXPECT_EQ(side.x0, 1);
    EXPECT_EQ(side.y0, 0);
    EXPECT_EQ(side.x1, 1);
    EXPECT_EQ(side.y1, 80);
    const DividerLine stacked = dividerLine(120, 3, 3);
    EXPECT_EQ(stacked.x0, 0);
    EXPECT_EQ(stacked.y0, 1);
    EXPECT_EQ(stacked.x1, 120);
    EXPECT_EQ(stacked.y1, 1);
}

TEST(ImageWindowGeometry, DividerDragFollowsThePointerAndStopsAtTheEnds)
{
    struct Case {
        int arrangement;
        IPoint point;
        double want;
    };
    // Drag from (100, 100) with the divider at 0.5 in a 200 × 400 widget.
    const Case cases[] = {
        {1, {120, 100}, 0.6},  // pane 0 first: moving right widens it
        {0, {120, 100}, 0.4},  // pane 1 first: moving right widens pane 1
        {1, {-500, 100}, 0.1}, // beyond either end stops at 0.1 and 0.9
        {1, {900, 100}, 0.9},
        {0, {-500, 100}, 0.9},
        {0, {900, 100}, 0.1},
        {3, {0, 140}, 0.6},    // stacked: only y counts, over the height
        {2, {0, 140}, 0.4},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(dividerPositionAt({100, 100}, 0.5, c.point, {200, 400}, c.arrangement), c.want, 1e-12)
            << c.arrangement << " " << c.point.x << "," << c.point.y;
    }
    EXPECT_EQ(clampDividerPosition(0.05), 0.1);
    EXPECT_EQ(clampDividerPosition(0.95), 0.9);
    EXPECT_EQ(clampDividerPosition(0.42), 0.42);
    EXPECT_EQ(clampDividerPosition(std::nan("")), 0.1);
    // From 0.3 a move right by a tenth of the width: pane 0 first grows to
    // 0.4; with pane 1 first, pane 1 grows from 0.7 to 0.8 and pane 0 keeps 0.2.
    EXPECT_NEAR(dividerPositionAt({100, 100}, 0.3, {120, 100}, {200, 400}, 1), 0.4, 1e-12);
    EXPECT_NEAR(dividerPositionAt({100, 100}, 0.3, {120, 100}, {200, 400}, 0), 0.2, 1e-12);
}

TEST(ImageWindowGeometry, FrameChildrenInBothStyleFamilies)
{
    FrameInput in;
    in.rect = QRect(0, 0, 400, 300);
    in.barHeight = 16;
    in.barWidth = 14;

    // Classic: a one-pixel margin all round; the bars sit inside it.
    FrameRects c = frameRects(in);
    EXPECT_EQ(c.verticalBar, QRect(QPoint(385, 1), QPoint(398, 282)));
    EXPECT_EQ(c.joint, QRect(QPoint(385, 283), QPoint(398, 298)));
    EXPECT_EQ(c.infoBar, QRect(QPoint(1, 283), QPoint(384, 298)));
    EXPECT_EQ(c.gpu, QRect(QPoint(1, 1), QPoint(383, 281)));
    EXPECT_TRUE(c.tab[0].isNull());

    // Modern: only the left and top margins; the bars reach the edges.
    in.modern = true;
    FrameRects m = frameRects(in);
    EXPECT_EQ(m.verticalBar, QRect(QPoint(386, 0), QPoint(399, 284)));
    EXPECT_EQ(m.joint, QRect(QPoint(386, 284), QPoint(400, 299)));
    EXPECT_EQ(m.infoBar, QRect(QPoint(0, 284), QPoint(386, 299)));
    in.darkShadow = true;
    EXPECT_EQ(frameRects(in).joint, QRect(QPoint(386, 285), QPoint(399, 299)));

    // Tabbed: the tabs share the top row, "Before" on the left unless exchanged.
    in.modern = false;
    in.darkShadow = false;
    in.tabbed = true;
    in.tabHeight = 20;
    FrameRects t = frameRects(in);
    EXPECT_EQ(t.tab[1], QRect(QPoint(0, 0), QPoint(199, 19)));
    EXPECT_EQ(t.tab[0], QRect(QPoint(200, 0), QPoint(399, 19)));
    EXPECT_EQ(t.gpu.top(), 21);
    // An odd width: the first tab takes the smaller half.
    in.rect = QRect(0, 0, 401, 300);
    EXPECT_EQ(frameRects(in).tab[1], QRect(QPoint(0, 0), QPoint(199, 19)));
    EXPECT_EQ(frameRects(in).tab[0], QRect(QPoint(200, 0), QPoint(400, 19)));
    in.rect = QRect(0, 0, 400, 300);
    in.tabZeroFirst = true;
    EXPECT_EQ(frameRects(in).tab[0], QRect(QPoint(0, 0), QPoint(199, 19)));
}

TEST(ImageWindowGeometry, ScrollBarsFollowZoomAndPan)
{
    // A 1000 × 800 image at zoom 0.5 in a 300 × 200 pane, scrolled so that
    // image point (0, 0) sits at (-40.25, -10) in the pane.
    ScrollBarState s = scrollBarState({300, 200}, 500, 400, {-40.25, -10}, {0.5, 0.5});
    EXPECT_EQ(s.hMax, 20000);
    EXPECT_EQ(s.vMax, 20000);
    EXPECT_EQ(s.hValue, 4025);
    EXPECT_EQ(s.vValue, 1000);
    EXPECT_EQ(s.hPage, 30000);
    EXPECT_EQ(s.vPage, 20000);
    EXPECT_EQ(s.hStep, 50);
    EXPECT_EQ(s.vStep, 50);
    // The value maps back to the pivot it came from: pane centre over the scale.
    EXPECT_DOUBLE_EQ(pivotForScrollValue(s.hValue, 300, 0.5), (40.25 + 150) / 0.5);

    // Smaller than the pane: no travel; tiny zooms still step by one.
    s = scrollBarState({300, 200}, 10, 8, {145, 96}, {0.01, 0.01});
    EXPECT_LE(s.hMax, 0);
    EXPECT_LE(s.vMax, 0);
    EXPECT_EQ(s.hStep, 1);
    // Below the zoom table too (a huge image fitted without the range).
    EXPECT_EQ(scrollBarState({300, 200}, 4, 3, {148, 98}, {0.004, 0.004}).hStep, 1);
}

TEST(ImageWindowGeometry, ScrollingPastTheEdgesAddsHalfAPaneOnEachSide)
{
    scrollPastEdges = true;
    const ScrollBarState s = scrollBarState({300, 200}, 500, 400, {-40.25, -10}, {0.5, 0.5});
    const DPoint pivot{pivotForScrollValue(s.hValue, 300, 0.5), pivotForScrollValue(s.vValue, 200, 0.5)};
    scrollPastEdges = false;
    // Travel: the image plus half a pane before and after it, less the page.
    EXPECT_EQ(s.hMax, 100 * (500 + 300 - 300));
    EXPECT_EQ(s.vMax, 100 * (400 + 200 - 200));
    EXPECT_EQ(s.hValue, 100 * (40.25 + 150));
    EXPECT_EQ(s.vValue, 100 * (10 + 100));
    EXPECT_EQ(s.hPage, 30000);
    // The widened value still maps back to the pivot at the pane centre.
    EXPECT_DOUBLE_EQ(pivot.x, (40.25 + 150) / 0.5);
    EXPECT_DOUBLE_EQ(pivot.y, (10 + 100) / 0.5);
}
