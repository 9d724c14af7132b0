/*
 * Checks where FileOptionsDialog puts its buttons, its shadow and itself, how it answers mouse
 * drags, and how recursiveGaussianBlur treats ends and symmetry. The dialog takes an int of option
 * bits, and many cases differ just in those bits. The drag tests send hand-made press, move and
 * release events straight to the dialog, in that order, with global positions worked out from
 * where it stands. The blur tests work in place on byte buffers laid out row by row.
 */
#include "gui/FileOptionsDialog.h"
#include "gui/RecursiveBlur.h"

#include "StyleTestSupport.h"

#include <QApplication>
#include <QCursor>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

using Orvik::GUI::FileOptionsDialog;

namespace {
// A null receiver with this event type handles the pending deletes of all objects at once. Without
// it, something given to deleteLater stays alive until an event loop gets to it.
void flushDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

// The buttons stand 24 units apart from the right edge, each offset scaled and cut to an int. At
// scale 2 and width 400, close is at x 352, y 12 with side 32, maximise at x 304 and menu at x
// 256.
TEST(FileOptionsDialog, TitleButtonsSitFromTheRightEdgeAtEveryScale)
{
    InjectedScreen screen(3840, 2160, 192);
    for (double factor : {1.0, 2.0}) {
        InstalledStyle style("ModernDarkShadow", factor);
        const double s = Orvik::Style::scale();
        // The expected positions are worked out from s, so a scale that did not take effect has to
        // stop the test here.
        ASSERT_DOUBLE_EQ(s, factor);
        FileOptionsDialog dialog(nullptr, 0x1D | 0x40 | 0x80);
        dialog.resize(400, 300);
        dialog.show();
        const int side = int(16 * s);
        EXPECT_EQ(dialog.closeButton()->geometry(), QRect(400 - int(24 * s), int(6 * s), side, side));
        EXPECT_EQ(dialog.maximizeButton()->geometry().x(), 400 - int(48 * s));
        EXPECT_EQ(dialog.menuButton()->geometry().x(), 400 - int(72 * s));
    }
    flushDeferredDeletes();
}

// A missing button leaves no gap. At scale 1 and width 300 the menu button is at 252 beside a
// close button, and at 276 when it is alone.
TEST(FileOptionsDialog, MenuButtonMovesInWhenButtonsAreMissing)
{
    // No style is installed here, so the scale is read rather than taken to be 1.
    const double s = Orvik::Style::scale();
    FileOptionsDialog closeAndMenu(nullptr, 0x1D | 0x80);
    closeAndMenu.resize(300, 200);
    closeAndMenu.show();
    EXPECT_EQ(closeAndMenu.menuButton()->geometry().x(), 300 - int(48 * s));
    // Bit 0x80 alone brings the menu button without a close button.
    FileOptionsDialog menuOnly(nullptr, 0x80);
    menuOnly.resize(300, 200);
    menuOnly.show();
    EXPECT_EQ(menuOnly.menuButton()->geometry().x(), 300 - int(24 * s));
    EXPECT_EQ(menuOnly.closeButton(), nullptr);
}

TEST(FileOptionsDialog, WindowIconTakesTheProductsIconSizes)
{
    FileOptionsDialog withIcon(nullptr, 0x1D);
    QList<QSize> sizes;
    for (int n : {16, 24, 32, 48, 64, 96, 128, 256})
        sizes << QSize(n, n);
    // The lists are compared in order, so the sizes have to come smallest first.
    EXPECT_EQ(withIcon.titleIcon().availableSizes(), sizes);
    // 0x18 is 0x1D without the bits 0x04 and 0x01; with both gone there is no icon.
    FileOptionsDialog withoutIcon(nullptr, 0x18);
    EXPECT_TRUE(withoutIcon.titleIcon().isNull());
}

TEST(FileOptionsDialog, MaximiseAndRestoreReturnToTheOldGeometry)
{
    FileOptionsDialog dialog(nullptr, 0x1D | 0x40);
    dialog.resize(320, 240);
    dialog.show();
    // The move follows show() because showing the dialog places it, as the centring tests below
    // check.
    dialog.move(100, 120);
    const QRect before = dialog.geometry();
    // The same slot maximises and restores, depending on the present state. The direct connection
    // makes it finish before the next line reads the result.
    QMetaObject::invokeMethod(&dialog, "maximizeWindow", Qt::DirectConnection);
    EXPECT_TRUE(dialog.isMaximized());
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    // The rectangle is given by two corners, both inside it: 3 pixels in at the top left, 20 past
    // at the bottom right. An available area of 800 by 600 at the origin gives (3, 3) to (819,
    // 619), so 817 by 617.
    EXPECT_EQ(dialog.geometry(),
              QRect(QPoint(avail.left() + 3, avail.top() + 3), QPoint(avail.right() + 20, avail.bottom() + 20)));
    QMetaObject::invokeMethod(&dialog, "maximizeWindow", Qt::DirectConnection);
    EXPECT_FALSE(dialog.isMaximized());
    EXPECT_EQ(dialog.geometry(), before);
}

// hitResizeBorder does two things: it answers whether the point is on a border, and it stores
// which one for resizeEdge to return. Bit 0x02, the difference between 0x1D and 0x1F, turns the
// borders on.
TEST(FileOptionsDialog, BorderZonesOnlyWhenResizable)
{
    FileOptionsDialog fixed(nullptr, 0x1D);
    fixed.resize(200, 100);
    EXPECT_FALSE(fixed.hitResizeBorder(QPoint(2, 50)));
    EXPECT_EQ(fixed.resizeEdge(), 0);

    FileOptionsDialog resizable(nullptr, 0x1F);
    resizable.resize(200, 100);
    // Sides are 1 to 4 (left, top, right, bottom) and corners 5 to 8 (top left, top right, bottom
    // left, bottom right). The two 0 cases come after a hit, so they also show that an old edge is
    // cleared; x 250 is beyond the 200 wide dialog and does not count as its right border.
    const std::pair<QPoint, int> zones[] = {
        {QPoint(2, 50), 1},  {QPoint(100, 2), 2},  {QPoint(197, 50), 3}, {QPoint(100, 97), 4},
        {QPoint(1, 1), 5},   {QPoint(198, 1), 6},  {QPoint(1, 98), 7},   {QPoint(198, 98), 8},
        {QPoint(100, 50), 0}, {QPoint(250, 50), 0},
    };
    for (const auto& [p, edge] : zones) {
        EXPECT_EQ(resizable.hitResizeBorder(p), edge != 0) << p.x() << "," << p.y();
        EXPECT_EQ(resizable.resizeEdge(), edge);
    }
}

// Dragging the left border right by 120 would leave 80 of the 200 pixels, less than the minimum.
// The dialog stops at the minimum, its right edge stays, and the real cursor is set back by the
// part of the travel that was refused.
TEST(FileOptionsDialog, LeftBorderDragStopsAtTheMinimumWidth)
{
    FileOptionsDialog dialog(nullptr, 0x1F);
    dialog.setMinimumWidth(150);
    dialog.resize(200, 100);
    dialog.show();
    dialog.move(300, 200);
    const QRect before = dialog.geometry();

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 50), QPointF(dialog.mapToGlobal(QPoint(2, 50))),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &press);
    // Taken in global coordinates before the move event, since the dialog's own origin shifts with
    // its left border.
    const QPoint far = dialog.mapToGlobal(QPoint(2, 50)) + QPoint(120, 0);
    const QPoint cursorBefore = QCursor::pos();
    // Has to be read before the move event, while the width is still the old one. With a minimum
    // of 150 it is 120 - (200 - 150) = 70.
    const int refused = 120 - (dialog.width() - dialog.minimumWidth());
    QMouseEvent move(QEvent::MouseMove, QPointF(dialog.mapFromGlobal(far)), QPointF(far), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &move);

    EXPECT_EQ(dialog.width(), dialog.minimumWidth());
    // The cursor was brought back onto the border.
    EXPECT_EQ(QCursor::pos(), cursorBefore - QPoint(refused, 0));
    EXPECT_EQ(dialog.geometry().right(), before.right());
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 50), QPointF(far), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&dialog, &release);
}

// A border drag moves the dragged edges by the pointer's travel; the others stay.
TEST(FileOptionsDialog, BorderDragsMoveOnlyTheDraggedEdges)
{
    // QMargins serves here as a holder for four numbers, positive meaning right or down. Pressing
    // at (2, 97) and travelling (-10, 15) takes the left edge 10 to the left and the bottom edge
    // 15 down, so 200 by 100 becomes 210 by 115.
    struct {
        QPoint press, travel;
        QMargins moved; // left, top, right, bottom edge travel
    } cases[] = {
        {{100, 2}, {0, 20}, {0, 20, 0, 0}},
        {{100, 97}, {0, 15}, {0, 0, 0, 15}},
        {{196, 50}, {30, 0}, {0, 0, 30, 0}},
        {{2, 97}, {-10, 15}, {-10, 0, 0, 15}},
        {{197, 2}, {12, -7}, {0, -7, 12, 0}},
    };
    for (const auto& c : cases) {
        FileOptionsDialog dialog(nullptr, 0x1F);
        dialog.resize(200, 100);
        dialog.show();
        dialog.move(300, 200);
        const QRect before = dialog.geometry();
        // Fixed in global coordinates before anything moves, so that the travel is added to a
        // point that stays put.
        const QPoint start = dialog.mapToGlobal(c.press);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(c.press), QPointF(start), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&dialog, &press);
        const QPoint to = start + c.travel;
        QMouseEvent move(QEvent::MouseMove, QPointF(dialog.mapFromGlobal(to)), QPointF(to), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &move);
        const QRect after = dialog.geometry();
        // The edges are compared one by one, since equal sizes would not show a dialog that had
        // shifted as a whole.
        EXPECT_EQ(after.left() - before.left(), c.moved.left()) << c.press.x() << "," << c.press.y();
        EXPECT_EQ(after.top() - before.top(), c.moved.top()) << c.press.x() << "," << c.press.y();
        EXPECT_EQ(after.right() - before.right(), c.moved.right()) << c.press.x() << "," << c.press.y();
        EXPECT_EQ(after.bottom() - before.bottom(), c.moved.bottom()) << c.press.x() << "," << c.press.y();
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(c.press), QPointF(to), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&dialog, &release);
    }
}

TEST(FileOptionsDialog, ShadowIsTheParentAndFollowsTheDialog)
{
    QWidget owner;
    {
        FileOptionsDialog dialog(&owner, 0x1D);
        dialog.show();
        auto* shadow = dialog.shadow();
        ASSERT_NE(shadow, nullptr);
        EXPECT_EQ(shadow->objectName(), QStringLiteral("JustShadow"));
        EXPECT_EQ(shadow->parentWidget(), &owner);
        EXPECT_EQ(shadow->contentsMargins(), QMargins(4, 4, 10, 10));
        // The shadow reaches beyond the dialog by its margins: 50 - 4 = 46 and 60 - 4 = 56 for the
        // corner, 200 + 4 + 10 = 214 and 120 + 4 + 10 = 134 for the size.
        dialog.resize(200, 120);
        dialog.move(50, 60);
        EXPECT_EQ(shadow->geometry(), QRect(46, 56, 214, 134));
    }
    // The search below must find no shadow left under the owner, so pending deletes have to run
    // first.
    flushDeferredDeletes();
    EXPECT_TRUE(owner.findChildren<Orvik::GUI::ShadowDialogWidget*>().isEmpty());
}

// The odd size shows that the halves are cut here, not rounded: with 800 by 600 available the
// offsets are 249 and 199, while over a window the next test expects 250 and 200.
TEST(FileOptionsDialog, ShownAloneItIsCentredOnThePrimaryScreen)
{
    FileOptionsDialog dialog(nullptr, 0x1D);
    dialog.resize(301, 201);
    dialog.show();
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(dialog.pos(), QPoint(avail.left() + (avail.width() - 301) / 2, avail.top() + (avail.height() - 201) / 2));
}

// Over a larger window the dialog is centred on it, the halves rounded.
TEST(FileOptionsDialog, ShownOverAWindowItIsCentredOverIt)
{
    QWidget window;
    window.setGeometry(100, 80, 800, 600);
    window.show();
    // It is given no parent, so it has to find the shown window by itself.
    FileOptionsDialog dialog(nullptr, 0x1D);
    dialog.resize(301, 201);
    dialog.show();
    // Asked of the window rather than taken as (100, 80), since the platform may place it
    // elsewhere.
    const QPoint origin = window.mapToGlobal(QPoint(0, 0));
    // (800 - 301) / 2 = 249.5 and (600 - 201) / 2 = 199.5 round up.
    EXPECT_EQ(dialog.pos(), origin + QPoint(250, 200));
}

// A left drag anywhere not taken by a child moves a movable dialog by the
// distance dragged; without the option, or without the button held, it stays.
TEST(FileOptionsDialog, LeftDragMovesOnlyAMovableDialog)
{
    // button is the one that caused the event, held the ones down while it happens. A move
    // therefore passes NoButton as the first even during a drag.
    const auto send = [](QWidget* w, QEvent::Type type, QPoint local, Qt::MouseButton button,
                         Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(local), QPointF(w->mapToGlobal(local)), button, held, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    };
    // The two values differ in bit 0x01 alone, the one that makes the dialog movable.
    for (const int options : {0x1D, 0x1C}) {
        FileOptionsDialog dialog(nullptr, options);
        dialog.resize(300, 200);
        dialog.show();
        dialog.move(200, 150);
        send(&dialog, QEvent::MouseMove, QPoint(70, 60), Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(dialog.pos(), QPoint(200, 150)) << options;
        send(&dialog, QEvent::MouseButtonPress, QPoint(40, 50), Qt::LeftButton, Qt::LeftButton);
        // From the press at (40, 50) this is a travel of (30, 15), which takes (200, 150) to (230,
        // 165).
        send(&dialog, QEvent::MouseMove, QPoint(70, 65), Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(dialog.pos(), options & 0x01 ? QPoint(230, 165) : QPoint(200, 150)) << options;
        send(&dialog, QEvent::MouseButtonRelease, QPoint(70, 65), Qt::LeftButton, Qt::NoButton);
    }
    flushDeferredDeletes();
}

// The title bar's menu button pops its menu up under the button.
TEST(FileOptionsDialog, MenuButtonPopsItsMenuUpBelowIt)
{
    // 0x9D is 0x1D with the menu button's bit 0x80 added.
    FileOptionsDialog dialog(nullptr, 0x9D);
    QMenu menu;
    menu.addAction(QStringLiteral("One"));
    dialog.setButtonMenu(&menu);
    dialog.resize(300, 200);
    dialog.show();
    QToolButton* button = dialog.menuButton();
    ASSERT_NE(button, nullptr);
    // click() returns with the menu still open, so the button has to pop it up without waiting for
    // it to close.
    button->click();
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.pos(), button->mapToGlobal(QPoint(0, button->height())));
    menu.hide();
    flushDeferredDeletes();
}

TEST(FileOptionsDialog, LayoutMarginsGrowOnlyForTitleBarOptions)
{
    // Bits 0x04 and 0x20 raise the top margin from 5 to 32, and 0x1D does so because it holds
    // 0x04. The other three sides stay as they were.
    const std::pair<int, int> cases[] = {{0x01, 5}, {0x02, 5}, {0x80, 5}, {0x04, 32}, {0x20, 32}, {0x1D, 32}};
    for (const auto& [options, top] : cases) {
        // A new layout for each case, so that no margin carries over from the one before.
        QVBoxLayout layout;
        layout.setContentsMargins(7, 5, 7, 6);
        Orvik::GUI::setLayoutMargins(&layout, options);
        EXPECT_EQ(layout.contentsMargins(), QMargins(7, top, 7, 6)) << options;
    }
}

TEST(RecursiveBlur, FlatStaysFlatAndAPointSpreadsSymmetrically)
{
    std::vector<std::uint8_t> flat(16 * 8, 96);
    Orvik::GUI::recursiveGaussianBlur(flat.data(), 16, 8, 4);
    // The comparison is exact: the passes may not lose even one level to rounding on an even area.
    EXPECT_TRUE(std::all_of(flat.begin(), flat.end(), [](std::uint8_t v) { return v == 96; }));

    const int n = 33;
    std::vector<std::uint8_t> spot(n * n, 0);
    // A 9 by 9 block around (16, 16), the exact middle of 33 by 33, so opposite points are equally
    // far from the block and from the buffer's ends.
    for (int y = 12; y <= 20; ++y)
        for (int x = 12; x <= 20; ++x)
            spot[y * n + x] = 255;
    Orvik::GUI::recursiveGaussianBlur(spot.data(), n, n, 4);
    const auto at = [&](int x, int y) { return int(spot[y * n + x]); };
    EXPECT_LT(at(16, 16), 255);
    EXPECT_GT(at(16, 16), at(16, 24));
    // (16, 24) lies 4 pixels outside the block, whose last row is 20, so any value there was
    // spread by the blur.
    EXPECT_GT(at(16, 24), 0);
    // Symmetric up to the truncation of each pass.
    EXPECT_NEAR(at(10, 16), at(22, 16), 2);
    EXPECT_NEAR(at(16, 10), at(16, 22), 2);
}

// Each end of a line is held at its own value: a step keeps its far ends.
TEST(RecursiveBlur, EachEndHoldsItsOwnValue)
{
    const int n = 64;
    std::vector<std::uint8_t> step(n * 2, 0);
    for (int y = 0; y < 2; ++y)
        std::fill_n(step.begin() + y * n, n / 2, std::uint8_t(255));
    Orvik::GUI::recursiveGaussianBlur(step.data(), n, 2, 3);
    for (int y = 0; y < 2; ++y) {
        // Were the space before the line taken as 0, the first pixel would be darkened; it may
        // lose one level at most.
        EXPECT_GE(int(step[std::size_t(y * n)]), 254) << y;
        EXPECT_LE(int(step[std::size_t(y * n + n - 1)]), 1) << y;
        EXPECT_GT(int(step[std::size_t(y * n + n / 2)]), 0) << y; // the step itself is softened
        EXPECT_LT(int(step[std::size_t(y * n + n / 2 - 1)]), 255) << y;
    }
}

// A line bright only at one end stays brightest there: the blur falls off
// away from that end, whichever end it is.
TEST(RecursiveBlur, ALineBrightAtOneEndFallsOffFromThatEnd)
{
    const int n = 32;
    for (const bool atEnd : {false, true}) {
        std::vector<std::uint8_t> line(n, 0);
        line[atEnd ? n - 1 : 0] = 255;
        Orvik::GUI::recursiveGaussianBlur(line.data(), n, 1, 3);
        // Turning the line round puts the bright end at index 0 in both cases, so one loop checks
        // both.
        if (atEnd)
            std::reverse(line.begin(), line.end());
        EXPECT_GT(int(line[0]), 0) << atEnd;
        // Neighbours may be equal, as faint values far from the bright end can fall on the same
        // byte.
        for (int i = 1; i < n; ++i)
            ASSERT_LE(int(line[std::size_t(i)]), int(line[std::size_t(i - 1)])) << atEnd << " at " << i;
    }
}
