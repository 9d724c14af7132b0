// Making shapes with the pointer and keys on an image window, and handing
// them to the job that merges them into the selection.
#include "SelectionToolFixture.h"

#include "view/DecoShape.h"
#include "view/Guidelines.h"
#include "view/ImageWindow.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Orvik;
using Orvik::Test::SelectionToolFixture;

namespace {

// Style 2 is the fixed size and stores x and y as lengths; any other style stores them as the two
// parts of a ratio. The tests here pass 1 for the ratio.
void setShapeParams(ShapeSelectionTool& tool, int style, int x, int y, bool fromCenter)
{
    ToolParameterMap map;
    map.insert(QStringLiteral("BoundsStyle"), style);
    map.insert(style == 2 ? QStringLiteral("FixedSizeX") : QStringLiteral("FixedRatioX"), x);
    map.insert(style == 2 ? QStringLiteral("FixedSizeY") : QStringLiteral("FixedRatioY"), y);
    map.insert(QStringLiteral("FromCenter"), fromCenter);
    tool.setToolParameters(map);
}

} // namespace

// Follows one drag through to the document: the outline is gone once the job has settled, exactly
// one undo step was added, and undoing it leaves no selection.
TEST(ShapeSelectionInput, RectangleDragBecomesTheSelectionAndUndoRemovesIt)
{
    SelectionToolFixture s(0);
    const int before = s.undoStates();
    s.drag(s.view(20, 30), s.view(70, 60));
    s.settleJob();
    EXPECT_EQ(s.placedBounds(), IRect(20, 30, 70, 60));
    EXPECT_EQ(s.undoStates(), before + 1);
    // Only the start of the name is compared, so the test does not fix what may follow it.
    EXPECT_TRUE(s.lastStateName().startsWith(QStringLiteral("Rectangle Selection")));
    EXPECT_FALSE(s.tool->shapeOutline().IsVisible());
    s.ws->Undo();
    EXPECT_TRUE(s.placedBounds().isEmpty());
}

// With snapping to the image edges a press 3 and 4 pixels in lands on the corner.
TEST(ShapeSelectionInput, APressNearTheImageEdgesSnapsOntoThem)
{
    SelectionToolFixture s(0);
    DataView::Guidelines& g = *s.f.window->GetGuidelines();
    g.SetSnapping(true);
    // Image edges are the only kind of target switched on. The press at (3, 4) moves to (0, 0),
    // while the release at (70, 60) is too far from an edge and stays where it is.
    g.SetSnapKinds(DataView::kSnapImageEdges);
    s.drag(s.view(3, 4), s.view(70, 60));
    s.settleJob();
    EXPECT_EQ(s.placedBounds(), IRect(0, 0, 70, 60));
}

// While another edit holds the transaction the job neither commits nor
// rolls it back.
TEST(ShapeSelectionInput, AnotherEditsTransactionIsLeftOpen)
{
    SelectionToolFixture s(0);
    // The outer transaction is opened before the drag, so the job finds it already there when it
    // is handed the shape.
    s.ws->BeginTransaction(QStringLiteral("Outer"), QString(), 0);
    s.drag(s.view(20, 30), s.view(70, 60));
    s.settleJob();
    EXPECT_TRUE(s.ws->IsInTransaction());
    // The test opened this transaction, so it also has to end it.
    s.ws->CancelTransaction();
}

TEST(ShapeSelectionInput, DragUnderThreeViewPixelsIsDropped)
{
    SelectionToolFixture s(0);
    const int before = s.undoStates();
    const IPoint a = s.view(10, 10);
    // The drag is 30 pixels high but only 2 wide, and one side under three is enough to drop it.
    // The distances are view pixels, which is why the end point is built from the view position
    // and not from an image point.
    s.drag(a, IPoint{a.x + 2, a.y + 30});
    EXPECT_FALSE(s.tool->shapeOutline().IsVisible());
    s.settleJob();
    EXPECT_EQ(s.undoStates(), before);
    EXPECT_FALSE(s.tool->pressed());
}

TEST(ShapeSelectionInput, FixedRatioFollowsTheDragDirection)
{
    struct Case {
        int dx, dy;
        DRect box; // relative to the press point
    };
    // The ratio is 2 to 1. In both cases the longer drag distance, 100, becomes the width, and the
    // height follows as 50. The sign of dy decides whether the box hangs below the press point or
    // stands above it.
    const Case cases[] = {{100, 30, DRect(0, 0, 100, 50)}, {30, -100, DRect(0, -50, 100, 0)}};
    for (const Case& c : cases) {
        SelectionToolFixture s(0, {300, 200});
        setShapeParams(*s.tool, 1, 2, 1, false);
        const IPoint a = s.view(50, 120);
        s.press(a);
        s.move(IPoint{a.x + c.dx, a.y + c.dy});
        // The box is checked during the drag and the selection after the job, so the preview and
        // the result are held to the same numbers.
        EXPECT_EQ(s.tool->shapeBox(), c.box.translated(50, 120)) << c.dx << "," << c.dy;
        s.release(IPoint{a.x + c.dx, a.y + c.dy});
        s.settleJob();
        EXPECT_EQ(s.placedBounds(), IRect(int(c.box.left), int(c.box.top), int(c.box.right), int(c.box.bottom))
                                        .translated(50, 120));
    }
}

TEST(ShapeSelectionInput, ShiftOverFixedSizeMakesASquareFromThePress)
{
    SelectionToolFixture s(1, {300, 200});
    setShapeParams(*s.tool, 2, 64, 32, false);
    const IPoint a = s.view(40, 40);
    // Shift is given in three places: as a key event, in the fixture's modifier state and with the
    // press itself.
    s.key(Qt::Key_Shift, true);
    s.f.modifiers = Qt::ShiftModifier;
    s.press(a, Qt::ShiftModifier);
    s.move(IPoint{a.x + 30, a.y + 12});
    // The fixed size of 64 by 32 is overruled. The longer drag distance, 30, sets both sides, and
    // the press point stays the top left corner.
    EXPECT_EQ(s.tool->shapeBox(), DRect(40, 40, 70, 70));
    // Shift pressed before the press also chose Include.
    EXPECT_EQ(s.tool->currentMode(), 1);
    s.f.modifiers = 0;
}

TEST(ShapeSelectionInput, FixedSizeFromCenterFollowsThePointerAtZoomTwo)
{
    SelectionToolFixture s(0, {300, 200}, 2.0);
    setShapeParams(*s.tool, 2, 64, 64, true);
    const IPoint a = s.view(150, 100);
    s.press(a);
    // Turns the tool's box, which is in image coordinates, into view coordinates, so that it can
    // be compared directly with pointer positions.
    auto viewBox = [&] {
        const DRect b = s.tool->shapeBox();
        const DPoint tl = s.viewport()->ImageToView(DPoint{b.left, b.top});
        const DPoint br = s.viewport()->ImageToView(DPoint{b.right, b.bottom});
        return DRect(tl.x, tl.y, br.x, br.y);
    };
    // The box has its full size as soon as the button is pressed, before any move. At zoom two, 64
    // image pixels are 128 view pixels, and the tolerance of 2 below is one image pixel.
    DRect v = viewBox();
    EXPECT_DOUBLE_EQ(v.width(), 128.0);
    EXPECT_DOUBLE_EQ(v.height(), 128.0);
    EXPECT_NEAR((v.left + v.right) / 2, a.x, 2.0);
    EXPECT_NEAR((v.top + v.bottom) / 2, a.y, 2.0);
    // The move carries the box along without resizing it: the width stays 128 and the centre goes
    // to the new pointer position.
    s.move(IPoint{a.x + 20, a.y - 10});
    v = viewBox();
    EXPECT_DOUBLE_EQ(v.width(), 128.0);
    EXPECT_NEAR((v.left + v.right) / 2, a.x + 20, 2.0);
    EXPECT_NEAR((v.top + v.bottom) / 2, a.y - 10, 2.0);
}

TEST(ShapeSelectionInput, PolygonClosesOnItsFirstVertexWithThreeOrMore)
{
    SelectionToolFixture s(3);
    const int before = s.undoStates();
    s.click(s.view(20, 20));
    s.click(s.view(20, 60));
    // Two vertices: a click on the first does nothing and keeps them.
    s.click(s.view(21, 21));
    EXPECT_EQ(s.tool->vertices().size(), 2u);
    EXPECT_EQ(s.undoStates(), before);
    s.click(s.view(80, 60));
    EXPECT_EQ(s.tool->vertices().size(), 3u);
    // Two pixels off the first vertex still counts as a click on it. It closes the shape and is
    // not added as a fourth vertex; the emptied list shows that the shape was handed over.
    s.click(s.view(22, 19));
    EXPECT_TRUE(s.tool->vertices().empty());
    s.settleJob();
    EXPECT_EQ(s.undoStates(), before + 1);
    // The sloping side runs from (20, 20) to (80, 60). At x = 30 it is at y = 26.7, so (30, 50)
    // lies below it and inside; at x = 70 it is at 53.3, so (70, 25) lies above it and outside.
    EXPECT_EQ(s.selectionAt(30, 50), 255);
    EXPECT_EQ(s.selectionAt(70, 25), 0);
}

TEST(ShapeSelectionInput, ShiftMakesAVerticalSegmentOnATie)
{
    SelectionToolFixture s(3);
    s.click(s.view(40, 40));
    s.key(Qt::Key_Shift, true);
    s.f.modifiers = Qt::ShiftModifier;
    // The pointer is 30 pixels away both across and down, so neither direction is longer. The tie
    // goes to the vertical one: x stays at 40 and y becomes 70.
    s.click(s.view(70, 70));
    s.f.modifiers = 0;
    s.key(Qt::Key_Shift, false);
    ASSERT_EQ(s.tool->vertices().size(), 2u);
    EXPECT_EQ(s.tool->vertices()[1].x, 40.0);
    EXPECT_EQ(s.tool->vertices()[1].y, 70.0);
}

TEST(ShapeSelectionInput, PressSoonAfterAHandOverIsIgnored)
{
    SelectionToolFixture s(3);
    // Three vertices are needed first, since a press on the first vertex closes the polygon only
    // from then on.
    for (const IPoint& p : {s.view(20, 20), s.view(20, 60), s.view(80, 60)})
        s.click(p);
    s.press(s.view(20, 20));
    s.release(s.view(20, 20)); // closes: the guard starts
    s.settleJob();
    // The test moves the clock itself instead of waiting. A click 300 ms after the hand-over is
    // dropped, and the same click another 300 ms later starts a new polygon.
    s.clockMs += 300;
    s.click(s.view(100, 100));
    EXPECT_TRUE(s.tool->vertices().empty());
    s.clockMs += 300;
    s.click(s.view(100, 100));
    EXPECT_EQ(s.tool->vertices().size(), 1u);
}

TEST(ShapeSelectionInput, EscapeHidesTheShapeAndStartsNoJob)
{
    SelectionToolFixture s(0);
    const int before = s.undoStates();
    const IPoint a = s.view(20, 20);
    s.press(a);
    s.move(IPoint{a.x + 40, a.y + 40});
    ASSERT_TRUE(s.tool->shapeOutline().IsVisible());
    s.key(Qt::Key_Escape, true);
    s.key(Qt::Key_Escape, false);
    EXPECT_FALSE(s.tool->shapeOutline().IsVisible());
    EXPECT_FALSE(s.tool->pressed());
    s.key(Qt::Key_Escape, false, true); // an auto-repeat does nothing further
    // The button is still down when Escape arrives. Letting it go afterwards must not revive the
    // shape, so the undo count is compared only after this release.
    s.release(IPoint{a.x + 40, a.y + 40});
    s.settleJob();
    EXPECT_EQ(s.undoStates(), before);
}

TEST(ShapeSelectionInput, SpacePansInTheMiddleOfAShape)
{
    SelectionToolFixture s(0, {800, 600}, 1.0);
    const IPoint a = s.view(400, 300);
    s.press(a);
    s.move(IPoint{a.x + 30, a.y + 30});
    const DPoint pivot = s.f.window->GetImagePivot();
    // While Space is held, moving the pointer shifts the window's pivot. The shape is kept
    // meanwhile: the tool still counts as pressed once Space is let go.
    s.key(Qt::Key_Space, true);
    s.move(IPoint{a.x + 80, a.y + 50});
    EXPECT_NE(s.f.window->GetImagePivot().x, pivot.x);
    s.key(Qt::Key_Space, false);
    EXPECT_TRUE(s.tool->pressed());
}

TEST(ShapeSelectionInput, LassoNeedsFourVerticesToBeHandedOver)
{
    struct Case {
        std::vector<DPoint> path; // image points after the press
        bool selects;
    };
    // The press point counts as a vertex, so three further points are enough. In the last case the
    // side from (50, 80) back to (20, 20) is at x = 30 on row 40, which puts (40, 40) inside.
    // Without the press point the shape would start at x = 70 on that row.
    const Case cases[] = {
        {{{60, 20}, {60, 60}, {20, 60}, {20, 21}}, true},
        {{{22, 20}, {23, 21}}, false}, // within 5 pixels of the press: no vertex added
        {{{80, 20}, {80, 80}, {50, 80}}, true}, // the press is a corner: (40, 40) lies only in the shape with it
    };
    for (const Case& c : cases) {
        SelectionToolFixture s(2);
        const int before = s.undoStates();
        s.press(s.view(20, 20));
        for (const DPoint& p : c.path)
            s.move(s.view(p.x, p.y));
        s.release(s.view(c.path.back().x, c.path.back().y));
        s.settleJob();
        EXPECT_TRUE(s.tool->vertices().empty());
        EXPECT_EQ(s.undoStates(), before + (c.selects ? 1 : 0)) << c.path.size();
        EXPECT_EQ(s.selectionAt(40, 40), c.selects ? 255 : 0);
    }
}

TEST(ShapeSelectionInput, DoubleClickClosesThePolygon)
{
    SelectionToolFixture s(3);
    const int before = s.undoStates();
    // The triangle gets its third corner from the ordinary press and release at (80, 70); the
    // double click that follows only closes it.
    s.click(s.view(20, 20));
    s.click(s.view(80, 20));
    const IPoint last = s.view(80, 70);
    s.press(last);
    s.release(last);
    // The second press of a double click arrives as the double click itself.
    const QPoint at = s.f.at(last.x, last.y);
    // The event is built and sent by hand, so the fixture's button state has to be set here to
    // match it.
    s.f.buttons |= Qt::LeftButton;
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, s.f.gpu()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(s.f.gpu(), &dbl);
    s.release(last);
    EXPECT_TRUE(s.tool->vertices().empty());
    s.settleJob();
    EXPECT_EQ(s.undoStates(), before + 1);
    // The slope from (20, 20) to (80, 70) is at y = 61.7 for x = 70 and at 24.2 for x = 25. So
    // (70, 30) lies above it and inside, while (25, 60) lies below it and outside.
    EXPECT_EQ(s.selectionAt(70, 30), 255);
    EXPECT_EQ(s.selectionAt(25, 60), 0);
}

TEST(ShapeSelectionInput, FixedSizeFromCenterCentresAnOblongOnThePointer)
{
    SelectionToolFixture s(0, {300, 200});
    setShapeParams(*s.tool, 2, 64, 32, true);
    // No move follows: the press alone places the box, at about (118, 84, 182, 116). Unequal sides
    // would show a mix-up of width and height that a square hides.
    s.press(s.view(150, 100));
    const DRect b = s.tool->shapeBox();
    EXPECT_DOUBLE_EQ(b.width(), 64.0);
    EXPECT_DOUBLE_EQ(b.height(), 32.0);
    EXPECT_NEAR((b.left + b.right) / 2, 150.0, 1.0);
    EXPECT_NEAR((b.top + b.bottom) / 2, 100.0, 1.0);
}

TEST(ShapeSelectionInput, PolygonBandFollowsThePointerAndShiftStraightensIt)
{
    SelectionToolFixture s(3, {200, 150}, 2.0);
    // Gives the two ends of the rubber band in view coordinates, or an empty list when the band is
    // hidden or was never made, so one comparison covers both its place and its visibility.
    auto band = [&] {
        auto* shape =
            static_cast<GPU::cShapePoints*>(s.tool->rubberBand().FindShape(GPU::cDecoShape::kPolyline, 1));
        return shape && s.tool->rubberBand().IsVisible() ? shape->points() : std::vector<DPoint>{};
    };
    auto inView = [&](const DPoint& image) { return s.viewport()->ImageToView(image); };
    auto imageOf = [&](const IPoint& v) {
        return s.viewport()->ViewToImage(DPoint{double(v.x), double(v.y)});
    };
    s.click(s.view(40, 40));
    s.click(s.view(40, 100));
    ASSERT_EQ(s.tool->vertices().size(), 2u);
    const DPoint last = s.tool->vertices().back();
    const IPoint at = s.view(90, 70);
    // The expected point is converted back from the whole view pixel, because the comparisons
    // below are exact and the round trip need not return precisely (90, 70).
    const DPoint pointer = imageOf(at);
    s.move(at);
    EXPECT_EQ(band(), (std::vector<DPoint>{inView(last), inView(pointer)}));
    EXPECT_TRUE(s.tool->shapeOutline().IsVisible());

    // Shift held: the segment runs along its longer side, here across.
    s.f.modifiers = Qt::ShiftModifier;
    // The pointer does not move between these checks, so the key events alone have to redraw the
    // band. From (40, 100) to (90, 70) it is 50 across and 30 up; the longer way wins and y stays
    // that of the last vertex.
    s.key(Qt::Key_Shift, true);
    EXPECT_EQ(band(), (std::vector<DPoint>{inView(last), inView({pointer.x, last.y})}));
    s.key(Qt::Key_Shift, false);
    s.f.modifiers = 0;
    EXPECT_EQ(band(), (std::vector<DPoint>{inView(last), inView(pointer)}));

    // With three vertices the pointer over the first shows the closing sign.
    s.click(at);
    ASSERT_EQ(s.tool->vertices().size(), 3u);
    // One pixel from the first vertex at (40, 40) is close enough for the closing sign; at (60,
    // 60) the sign goes away again.
    s.move(s.view(41, 41));
    EXPECT_EQ(s.tool->shownSign(), 5);
    s.move(s.view(60, 60));
    EXPECT_EQ(s.tool->shownSign(), 0);
    s.key(Qt::Key_Escape, true);
    s.key(Qt::Key_Escape, false);
    EXPECT_TRUE(s.tool->vertices().empty());
    EXPECT_TRUE(band().empty());
}

// Mid-drag the rectangle tool outlines an area and the ellipse tool a pie,
// each spanning the shape's box.
TEST(ShapeSelectionInput, TheOutlineSpansTheBoxAsAnAreaOrAPie)
{
    for (int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        SelectionToolFixture s(kind);
        s.press(s.view(20, 30));
        s.move(s.view(60, 50));
        s.move(s.view(90, 70));
        const DRect box = s.tool->shapeBox();
        ASSERT_EQ(box, DRect(20, 30, 90, 70));
        // The kind of tool decides both the type of shape and its id: 1 for the rectangle's area
        // and 2 for the ellipse's pie.
        GPU::cDecoShape* shape =
            s.tool->shapeOutline().FindShape(kind == 0 ? GPU::cDecoShape::kArea : GPU::cDecoShape::kPie, kind + 1);
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->bounds(), box);
        // The drag is finished and its job settled before the fixture is destroyed at the end of
        // the pass.
        s.release(s.view(90, 70));
        s.settleJob();
    }
}

// The cursor glyph shows the sign of the mode alone, and goes with the pointer.
TEST(ShapeSelectionInput, CursorGlyphShowsOneModeSignAndHidesOnLeave)
{
    SelectionToolFixture s(0);
    s.addSelection(IRect(100, 100, 150, 140));
    const GPU::Decoration& glyph = s.tool->cursorGlyph();
    // A sign that was never made counts as hidden, so the check for the Include sign holds in
    // either case.
    const auto signShown = [&glyph](int id) {
        const GPU::cDecoShape* shape = glyph.FindShape(0, id);
        return shape && shape->isVisible();
    };
    s.tool->enterEvent(s.view(20, 20));
    EXPECT_TRUE(glyph.IsVisible());
    // Include is set first so that its sign would still be there if the change to Exclude did not
    // take it away.
    s.tool->SetMode(AbstractSelectionTool::kInclude, false);
    s.tool->SetMode(AbstractSelectionTool::kExclude, false);
    EXPECT_EQ(s.tool->shownSign(), 2);
    EXPECT_FALSE(signShown(1));
    EXPECT_TRUE(signShown(2));
    s.tool->leaveEvent(s.view(20, 20));
    EXPECT_FALSE(glyph.IsVisible());
}
