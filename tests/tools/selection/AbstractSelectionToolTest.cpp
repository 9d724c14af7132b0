// The selection-tool base through a rectangle tool in an image window:
// modes and their modifiers, the hover test, dragging and nudging the
// selection as one undo step.
#include "SelectionToolFixture.h"
#include "gui/OrvikMessageBox.h"
#include "tools/base/SelectionOutline.h"
#include "view/DrawItem.h"

#include <QPushButton>
#include <QLabel>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Orvik;
using Orvik::Test::SelectionToolFixture;

// First asks the mode table directly, then repeats the change with real key events sent through
// the window, checking currentMode() apart from chosenMode().
TEST(SelectionToolBase, ModifiersGiveATemporaryModeThatLeavesTheChosenOne)
{
    SelectionToolFixture s(0);
    // Exclude is mode 2, so the rows with no modifier and with Control must both answer 2: without
    // Shift or Alt the result falls back to the chosen mode. A chosen mode of 0 could not tell
    // that fallback from a fixed default.
    s.tool->SetMode(AbstractSelectionTool::kExclude, false);
    struct Case {
        std::uint32_t modifiers;
        int mode;
    };
    const Case cases[] = {{Qt::ShiftModifier, 1},
                          {Qt::AltModifier, 2},
                          {Qt::ShiftModifier | Qt::AltModifier, 3},
                          {Qt::NoModifier, 2},
                          {Qt::ControlModifier, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(s.tool->modeFromModifiers(c.modifiers), c.mode) << c.modifiers;

    // Through the keys: Shift then Alt down gives Intersect, both up the chosen mode again.
    s.tool->SetMode(AbstractSelectionTool::kNew, false);
    // The field is set before each key to the modifiers held before that key changes: 0 when Shift
    // goes down, Shift when Alt goes down. The tool therefore has to count the key itself in or
    // out, or the steps below would lag one key behind.
    s.f.modifiers = 0;
    s.key(Qt::Key_Shift, true);
    s.f.modifiers = Qt::ShiftModifier;
    s.key(Qt::Key_Alt, true);
    EXPECT_EQ(s.tool->currentMode(), 3);
    EXPECT_EQ(s.tool->chosenMode(), 0);
    EXPECT_TRUE(s.tool->modeButton(3)->isChecked());
    s.f.modifiers = Qt::ShiftModifier | Qt::AltModifier;
    s.key(Qt::Key_Alt, false);
    EXPECT_EQ(s.tool->currentMode(), 1);
    s.f.modifiers = Qt::ShiftModifier;
    s.key(Qt::Key_Shift, false);
    s.f.modifiers = 0;
    EXPECT_EQ(s.tool->currentMode(), 0);
    EXPECT_EQ(s.tool->chosenMode(), 0);
}

// A key release whose modifiers still hold the released key counts it out;
// the move cursor points with its top-left tip.
TEST(SelectionToolBase, AReleasedKeyLeavesTheModeAndTheMoveCursorHasItsTip)
{
    SelectionToolFixture s(0);
    // Calls the tool's handlers directly, because here the mask on a press already includes the
    // pressed key, unlike the window sequence in the test above. Both ways must end in the same
    // mode.
    const auto key = [&s](int k, std::uint32_t modifiers, bool down) {
        bool handled = false;
        if (down)
            s.tool->keyPressEvent(k, modifiers, false, &handled, 0);
        else
            s.tool->keyReleaseEvent(k, modifiers, false, &handled, 0);
    };
    key(Qt::Key_Shift, Qt::ShiftModifier, true);
    key(Qt::Key_Alt, Qt::ShiftModifier | Qt::AltModifier, true);
    EXPECT_EQ(s.tool->currentMode(), 3);
    // The mask still reads Shift and Alt, which alone would mean 3; taking out the released Alt
    // leaves Shift, mode 1.
    key(Qt::Key_Alt, Qt::ShiftModifier | Qt::AltModifier, false);
    EXPECT_EQ(s.tool->currentMode(), 1);
    key(Qt::Key_Shift, Qt::ShiftModifier, false);
    EXPECT_EQ(s.tool->currentMode(), 0);
    EXPECT_EQ(s.tool->moveCursor().hotSpot(), QPoint(1, 1));
}

// A click on a mode button sets the chosen mode itself, not a temporary one, so the defaults
// button has to reset both values and the checked button. The final search goes by object name and
// expects four mode buttons after the reset.
TEST(SelectionToolBase, SetDefaultsReturnsToNew)
{
    SelectionToolFixture s(0);
    s.tool->modeButton(2)->click();
    EXPECT_EQ(s.tool->chosenMode(), 2);
    s.tool->defaultsButton()->click();
    EXPECT_EQ(s.tool->currentMode(), 0);
    EXPECT_EQ(s.tool->chosenMode(), 0);
    EXPECT_TRUE(s.tool->modeButton(0)->isChecked());
    EXPECT_EQ(s.tool->paramsUI()->findChildren<QToolButton*>(QRegularExpression(QStringLiteral("^bnCreate"))).size(),
              4);
}

// Without a window there is no outline to hide.
TEST(SelectionToolBase, OutlineHiderWithoutAWindowDoesNothing)
{
    SelectionToolFixture s(0);
    s.addSelection(IRect(40, 40, 80, 80));
    SelectionOutlineHider hider;
    // The document does hold a selection, so the null viewport is the one thing lacking, and
    // restore() must then cope with a hide that hid nothing.
    hider.hide(*s.ws, nullptr);
    hider.restore();
}

// Builds a mask with three strengths from left to right: 200 over x 40 to 60, 128 over 60 to 70
// and 127 over 70 to 80. The points then probe both sides of the threshold and of the selection's
// edges.
TEST(SelectionToolBase, HoverOnlyInNewModeOverSelectedPixels)
{
    SelectionToolFixture s(0);
    s.addSelection(IRect(40, 40, 80, 80), 200);
    // A faint band on the right: below 128 is not over the selection.
    s.ws->BeginTransaction(QStringLiteral("Band"), QString(), 0);
    const std::uint8_t faint = 127;
    s.ws->EditSelectionMask(std::uint32_t(s.ws->GetActiveLayers().activeSelection))
        ->data()
        ->fillRect(IRect(70, 40, 80, 80), &faint);
    const std::uint8_t half = 128;
    s.ws->EditSelectionMask(std::uint32_t(s.ws->GetActiveLayers().activeSelection))
        ->data()
        ->fillRect(IRect(60, 40, 70, 80), &half);
    s.ws->Commit();
    // The mask was edited straight in the workspace and the fixture does not connect its change
    // signal to the tool, so the tool has to be told to read the selection again.
    s.tool->RefreshSelection();
    struct Case {
        int mode;
        DPoint image;
        bool hover;
    };
    // The point (50.5, 50.5) hovers in mode 0 and not in modes 1 to 3, so there the mode alone
    // decides. The right edge is exclusive: 80.5 is outside while 40.5 is inside, and -3.5 lies
    // off the image altogether.
    const Case cases[] = {
        {0, {50.5, 50.5}, true},   {1, {50.5, 50.5}, false}, {2, {50.5, 50.5}, false},
        {3, {50.5, 50.5}, false},  {0, {20.5, 20.5}, false}, {0, {75.5, 50.5}, false},
        {0, {-3.5, 50.5}, false},  {0, {40.5, 40.5}, true},  {0, {80.5, 50.5}, false},
        {0, {65.5, 50.5}, true}, // 128 is over the selection
    };
    for (const Case& c : cases) {
        s.tool->SetMode(c.mode, false);
        // UpdateHover takes view coordinates, so the image point is converted first.
        const DPoint v = s.viewport()->ImageToView(c.image);
        s.tool->UpdateHover(v);
        EXPECT_EQ(s.tool->hover(), c.hover) << c.mode << " " << c.image.x << "," << c.image.y;
    }
}

TEST(SelectionToolBase, DragMovesTheSelectionInOneUndoStep)
{
    SelectionToolFixture s(0);
    s.addSelection(IRect(40, 40, 80, 80));
    // Counted after addSelection, whose own transaction would otherwise be taken for part of the
    // drag.
    const int before = s.undoStates();
    // The press lands on the selection in New mode, which makes this a move and not a new
    // rectangle. The pointer travels (10, -5), so 40..80 becomes 50..90 across and 35..75 down;
    // the changed region is the union of both places.
    s.drag(s.view(50, 50), s.view(60, 45));
    EXPECT_EQ(s.placedBounds(), IRect(50, 35, 90, 75));
    EXPECT_EQ(s.undoStates(), before + 1);
    EXPECT_EQ(s.lastStateName(), QStringLiteral("Move Selection"));
    EXPECT_FALSE(s.tool->shapeOutline().IsVisible());
    // Old and new place are reported as changed.
    EXPECT_EQ(s.tool->movedRegion().boundingRect(), IRect(40, 35, 90, 80));
    s.ws->Undo();
    EXPECT_EQ(s.placedBounds(), IRect(40, 40, 80, 80));
}

TEST(SelectionToolBase, TheSelectionOutlineIsHiddenWhileItIsDragged)
{
    SelectionToolFixture s(0);
    s.addSelection(IRect(40, 40, 80, 80));
    // The outline is connected to the viewport by hand so that the test has a source whose
    // visibility it can watch.
    DataStorage::DataPyramid* outline = s.ws->ValidateSelectionSource(2);
    s.viewport()->ConnectSource(outline, DPoint{0, 0}, GPU::kEffectSelection, 1.0f);
    ASSERT_TRUE(s.viewport()->IsSourceVisible(outline));
    s.press(s.view(50, 50));
    s.move(s.view(55, 48));
    // Hidden from the first move that shifts the selection, and it has to stay so until the
    // release brings it back.
    EXPECT_FALSE(s.viewport()->IsSourceVisible(outline));
    s.move(s.view(60, 45));
    s.release(s.view(60, 45));
    EXPECT_TRUE(s.viewport()->IsSourceVisible(outline));
    EXPECT_EQ(s.placedBounds(), IRect(50, 35, 90, 75));
}

TEST(SelectionToolBase, DragThatMovesNoWholePixelLeavesNoUndoState)
{
    struct Case {
        double zoom;
        int dx; // view pixels
    };
    // Three view pixels at zoom 8 are 3 / 8 = 0.375 image pixels, which rounds to no movement; the
    // first case does not move the pointer at all.
    for (const Case& c : {Case{1.0, 0}, Case{8.0, 3}}) {
        SelectionToolFixture s(0, {200, 150}, c.zoom);
        s.addSelection(IRect(90, 65, 110, 85));
        const int before = s.undoStates();
        // The point is inside the selection, so the drag counts as a move, and beside the image
        // centre the window is zoomed about, so it stays in view at zoom 8.
        const IPoint from = s.view(100.5, 75.5);
        s.drag(from, IPoint{from.x + c.dx, from.y});
        EXPECT_EQ(s.undoStates(), before) << c.zoom;
        EXPECT_EQ(s.placedBounds(), IRect(90, 65, 110, 85));
        // A drag that ends without a change must still close whatever transaction it opened, or
        // later edits would fall into it.
        EXPECT_FALSE(s.ws->IsInTransaction());
    }
}

TEST(SelectionToolBase, ArrowsMoveByScreenPixelsScaledWhenZoomedOut)
{
    // At zoom 0.25 one screen pixel covers four image pixels, so Left moves by 4 and Shift with
    // Down by ten screen pixels, 40.
    SelectionToolFixture s(0, {400, 300}, 0.25);
    s.addSelection(IRect(100, 100, 140, 140));
    const int before = s.undoStates();
    s.key(Qt::Key_Left, true);
    s.key(Qt::Key_Left, false);
    EXPECT_EQ(s.placedBounds(), IRect(96, 100, 136, 140));
    s.f.modifiers = Qt::ShiftModifier;
    s.key(Qt::Key_Down, true);
    s.key(Qt::Key_Down, false);
    s.f.modifiers = 0;
    EXPECT_EQ(s.placedBounds(), IRect(96, 140, 136, 180));
    EXPECT_EQ(s.undoStates(), before + 2);
    EXPECT_EQ(s.lastStateName(), QStringLiteral("Move Selection"));
    // Covers the last nudge alone: the right edge is 136, not the 140 of the place before the
    // first nudge.
    EXPECT_EQ(s.tool->movedRegion().boundingRect(), IRect(96, 100, 136, 180));
}

TEST(SelectionToolBase, DragMovesByImagePixelsAtAnyZoom)
{
    // view() turns image points into view pixels, so the pointer travels 40 view pixels across at
    // zoom 2 and 10 at zoom 0.5, yet both must shift the selection by (20, -10).
    for (const double zoom : {2.0, 0.5}) {
        SelectionToolFixture s(0, {200, 150}, zoom);
        s.addSelection(IRect(40, 40, 80, 80));
        s.drag(s.view(50, 50), s.view(70, 40));
        EXPECT_EQ(s.placedBounds(), IRect(60, 30, 100, 70)) << zoom;
    }
}

// Over an empty image the tool is not available: any press is taken and
// shows why in a critical box titled with the tool's name.
TEST(SelectionToolBase, APressWhileUnavailableShowsTheMessage)
{
    SelectionToolFixture s(0, ISize{0, 0});
    // Without a text the comparison at the end could pass on two empty strings.
    ASSERT_FALSE(s.tool->unavailableMessage().isEmpty());
    for (int button : {int(Qt::LeftButton), int(Qt::RightButton)}) {
        SCOPED_TRACE(button);
        QString title, text;
        // The message box is modal and keeps mousePressEvent from returning until it is closed.
        // The timer therefore has to run before the press; it fires inside the box's event loop,
        // copies the texts and rejects the box.
        QTimer timer;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<OrvikMessageBox*>(QApplication::activeModalWidget())) {
                timer.stop();
                title = box->windowTitle();
                text = box->textLabel()->text();
                box->reject();
            }
        });
        timer.start();
        bool handled = false;
        s.tool->mousePressEvent({10, 10}, std::uint32_t(button), 0, button, &handled, 0, nullptr);
        EXPECT_TRUE(handled);
        EXPECT_EQ(title, QStringLiteral("Shape Selection"));
        EXPECT_EQ(text, s.tool->unavailableMessage());
    }
}
