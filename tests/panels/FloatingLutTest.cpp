// The LUT editor's floating window: the resize hit test, moving by the
// title, resizing with the border held at the minimum, fitting its height,
// minimizing with its parent, the shadow window that follows it and its
// saved state.
#include "app/SettingsGroup.h"
#include "gui/LineDockLayout.h"
#include "gui/style/StyleScaling.h"
#include "panels/lut/FloatingLUT.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace FloatingLutTest {

using Orvik::GUI::FloatingLUT;
using Orvik::GUI::RoundedWidget;

// A content whose height hint is set by the test.
class Content : public QWidget {
public:
    // Changing this does not tell the layout anything, so a test that alters it after the content
    // was added has to invalidate the layout itself.
    QSize hint{200, 150};
    QSize sizeHint() const override { return hint; }
    QSize minimumSizeHint() const override { return {50, 40}; }
};

// Sends the event straight to the widget and returns when it has been handled. The global position
// is worked out from where the window is now, so the same local point means another screen point
// after a move. For a move event pass NoButton as the button; the default still reports the left
// one as held down.
void send(QWidget* w, QEvent::Type type, const QPoint& local, Qt::MouseButton button = Qt::LeftButton,
          Qt::MouseButtons buttons = Qt::LeftButton)
{
    QMouseEvent e(type, local, w->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A 300 by 200 window that may shrink to 200 by 150, which leaves exactly 100 pixels of width for
// the resize test to use up.
struct Shown {
    QWidget top;
    FloatingLUT* dock = new FloatingLUT(&top);
    Content* content = new Content;

    Shown()
    {
        dock->addWidget(content);
        dock->setTitle(QStringLiteral("LUT editor"));
        // hitTest answers 0 while the window is moving, so the flag is cleared before any test
        // asks for edges.
        dock->setMoving(false);
        dock->setMinimumSize(200, 150);
        dock->setMaximumSize(2000, 2000);
        dock->setGeometry(100, 100, 300, 200);
        dock->show();
        QCoreApplication::processEvents();
        dock->grab(); // paints: the title strip is known from here on
    }
    // Runs before the members are destroyed. Deleting the dock here takes it off the child list of
    // top, which would otherwise delete it as well.
    ~Shown() { delete dock; }
};

// Corners count up to a Manhattan distance of 10 from the window's corner; the straight borders
// count within the margin plus k pixels; points outside the window give 0. The pairs at k and k +
// 1 pin the exact limit.
TEST(FloatingLut, HitTestTable)
{
    Shown s;
    FloatingLUT* d = s.dock;
    const QMargins m = d->contentsMargins();
    // Rounded down, so a scale of 1 gives 3 and a scale of 1.5 gives 4.
    const int k = int(std::floor(3 * Orvik::Style::scale()));
    const int w = d->width(), h = d->height();
    enum { L = 1, T = 2, R = 4, B = 8 };
    struct Case {
        QPoint p;
        int edges;
    };
    const Case cases[] = {
        {{5, h - 1 - 5}, L | B},           // Manhattan sum 10: the corner
        {{0, 0}, L | T},
        {{w - 1 - 4, 6}, R | T},
        {{w - 1 - 10, h - 1}, R | B},
        {{w / 2, h / 2}, 0},
        {{-1, 10}, 0},
        {{w, 10}, 0},
        {{w / 2, m.top() + k}, T},
        {{w / 2, m.top() + k + 1}, 0},
        {{m.left() + k, h / 2}, L},
        {{w - 1 - m.right() - k, h / 2}, R},
        {{w / 2, h - 1 - m.bottom() - k}, B},
    };
    for (const Case& c : cases)
        EXPECT_EQ(d->hitTest(c.p), c.edges) << c.p.x() << "," << c.p.y();
    // Sum 11: only the bands of the margins count.
    const QPoint p(5, h - 1 - 6);
    // The point is 5 from the left and 6 from the bottom, so it misses the corner by one. What
    // remains depends on the margins: at scale 1 the left band reaches x = 5 only with a left
    // margin of at least 2.
    const int bands = (p.x() <= m.left() + k ? L : 0) | (6 <= m.bottom() + k ? B : 0);
    EXPECT_EQ(d->hitTest(p), bands);
    EXPECT_NE(d->hitTest(p), L | B);

    d->setMoving(true);
    EXPECT_EQ(d->hitTest({0, 0}), 0) << "nothing while moving";
    d->setMoving(false);

    // Fixed width: no horizontal resizing, corners included.
    d->setFixedWidth(w);
    // With equal minimum and maximum width the left and right bits drop out, so a corner keeps its
    // vertical edge and the plain left border gives nothing.
    EXPECT_EQ(d->hitTest({0, 0}), T);
    EXPECT_EQ(d->hitTest({0, h / 2}), 0);
    EXPECT_EQ(d->hitTest({w - 1, h - 1}), B);
}

TEST(FloatingLut, TitleStripMovesAndRightPressDoesNothing)
{
    Shown s;
    FloatingLUT* d = s.dock;
    // The strip is known only after a paint, which Shown forces with grab(). The point used must
    // lie inside it or the presses below would not test the title.
    ASSERT_TRUE(d->titleRect().contains(150, 5));
    EXPECT_EQ(d->titleRect().height(), int(std::floor(28 * Orvik::Style::scale())));

    send(d, QEvent::MouseButtonPress, {150, 5}, Qt::RightButton, Qt::RightButton);
    EXPECT_FALSE(d->isMoving());
    EXPECT_EQ(d->resizeEdges(), 0);

    // The top border lies in the title strip: a left press moves, it does not resize.
    const QPoint start = d->pos();
    send(d, QEvent::MouseButtonPress, {150, 1});
    EXPECT_TRUE(d->isMoving());
    EXPECT_EQ(d->resizeEdges(), 0);
    // The position is local to the window where it stands now, so this is 30 right and 20 down
    // from the press on the screen as well. The window must follow by that amount and keep its
    // size.
    send(d, QEvent::MouseMove, {150 + 30, 1 + 20}, Qt::NoButton);
    EXPECT_EQ(d->pos(), start + QPoint(30, 20));
    EXPECT_EQ(d->size(), QSize(300, 200));
    // Once the window has followed, local (150, 1) is the same screen point as the (180, 21) of
    // the move, so the release adds no further motion.
    send(d, QEvent::MouseButtonRelease, {150, 1}, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(d->isMoving());

    // Hovering there still shows the resize cursor of the top border.
    QHoverEvent hover(QEvent::HoverMove, QPointF(150, 1), QPointF(150, 1));
    QApplication::sendEvent(d, &hover);
    EXPECT_EQ(d->cursor().shape(), Qt::SizeVerCursor);
    QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(150, 1));
    QApplication::sendEvent(d, &leave);
    EXPECT_EQ(d->cursorEdges(), 0);
}

TEST(FloatingLut, BorderStopsAtTheMinimumAndThePointerGoesBack)
{
    Shown s;
    FloatingLUT* d = s.dock;
    const QRect before = d->geometry();
    const QPoint press(1, 100);
    // The point is in the left border, but far enough down to miss both the corner and the title
    // strip, where a press would start a move instead.
    ASSERT_EQ(d->hitTest(press), int(FloatingLUT::Left));
    send(d, QEvent::MouseButtonPress, press);
    EXPECT_EQ(d->resizeEdges(), int(FloatingLUT::Left));
    // Kept from before the drag, because pulling the left border shifts the window and with it the
    // result of mapToGlobal.
    const QPoint globalPress = d->mapToGlobal(press);
    // 250 to the right: only 100 fit above the minimum width of 200.
    QMouseEvent move(QEvent::MouseMove, press + QPoint(250, 0), globalPress + QPoint(250, 0), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(d, &move);
    EXPECT_EQ(d->width(), 200);
    // Dragging the left border changes x and width together: x goes up by 100, the width falls
    // from 300 to 200, and the right side must not shift.
    EXPECT_EQ(d->geometry().right(), before.right());
    EXPECT_EQ(d->x(), before.x() + 100);
    // The pointer is set back to where the border stopped, 100 from the press instead of 250, so
    // the two stay together.
    EXPECT_EQ(QCursor::pos(), globalPress + QPoint(100, 0));
    send(d, QEvent::MouseButtonRelease, press, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(d->resizeEdges(), 0);

    // The right border grows freely.
    const QPoint right(d->width() - 2, 100);
    send(d, QEvent::MouseButtonPress, right);
    QMouseEvent grow(QEvent::MouseMove, right + QPoint(40, 0), d->mapToGlobal(right) + QPoint(40, 0), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(d, &grow);
    EXPECT_EQ(d->width(), 240);
}

TEST(FloatingLut, AdjustSizeFitsTheContentsWithinNineTenthsOfTheScreen)
{
    Shown s;
    FloatingLUT* d = s.dock;
    d->hide();
    // Three tall contents: far more than the screen.
    for (int i = 0; i < 2; ++i) {
        auto* more = new Content;
        more->hint = QSize(200, 400);
        d->addWidget(more);
    }
    s.content->hint = QSize(200, 400);
    // The layout may hold on to the earlier height hints, and without this adjustSize could fit
    // the window to the old 150 pixel content.
    s.dock->lineLayout()->invalidate();
    const QSize hidden = d->size();
    d->adjustSize();
    EXPECT_EQ(d->size(), hidden) << "a hidden window keeps its size";

    d->show();
    d->adjustSize();
    QScreen* screen = QGuiApplication::screenAt(d->pos());
    ASSERT_TRUE(screen);
    // The limit is worked out in whole numbers, multiplying first: an available height of 1040
    // gives 936.
    EXPECT_EQ(d->height(), screen->availableGeometry().height() * 9 / 10);

    // Makes sure the limit was really what decided the height: three contents of 400 must together
    // be taller than the screen, or the window would simply have fitted them.
    ASSERT_GT(d->lineLayout()->sizeHint().height(), screen->availableGeometry().height());
}

TEST(FloatingLut, MinimizedParentHidesTheWindow)
{
    Shown s;
    // The state is a set of flags, so a minimized window can be marked maximized too. The check
    // has to look for the minimized bit and not compare the whole value.
    s.dock->onParentStateChanged(Qt::WindowMinimized | Qt::WindowMaximized);
    EXPECT_FALSE(s.dock->isVisible());
    EXPECT_FALSE(s.dock->shadow()->isVisible());
    s.dock->onParentStateChanged(Qt::WindowNoState);
    EXPECT_TRUE(s.dock->isVisible());
    EXPECT_TRUE(s.dock->shadow()->isVisible());
}

// Parent and window are on the heap so that the test can delete the window first and watch what
// becomes of its shadow while the parent is still there.
TEST(FloatingLut, ShadowFollowsIsDrawnBehindAndGoesWithTheWindow)
{
    auto* top = new QWidget;
    auto* dock = new FloatingLUT(top);
    dock->addWidget(new Content);
    dock->setGeometry(50, 60, 200, 160);
    dock->show();
    QCoreApplication::processEvents();
    QPointer<RoundedWidget> shadow = dock->shadow();
    ASSERT_TRUE(shadow);
    EXPECT_TRUE(shadow->isVisible());
    // The shadow starts 4 pixels before the window and ends 10 after it, on both axes: 50 - 4 =
    // 46, and 4 + 200 + 10 = 214 wide.
    EXPECT_EQ(shadow->geometry(), QRect(46, 56, 200 + 14, 160 + 14));
    dock->move(80, 90);
    EXPECT_EQ(shadow->geometry().topLeft(), QPoint(76, 86));
    EXPECT_TRUE(shadow->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(dock->isWindow() && dock->windowModality() == Qt::ApplicationModal);
    EXPECT_TRUE(dock->property("LUT").toBool());

    const QImage image = shadow->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(shadow->cache().isNull());
    // Right of and below the window (offset 3): shadow; far corner before it: none.
    const int right = 4 + 200 + 3, below = 4 + 160 + 3;
    EXPECT_GT(qAlpha(image.pixel(right, 4 + 80)), 10);
    EXPECT_GT(qAlpha(image.pixel(4 + 100, below)), 10);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_LT(qAlpha(image.pixel(right, 4 + 80)), 96);
    // The blur still reaches the columns a row length rounded down would cut.
    EXPECT_GT(qAlpha(image.pixel(right + 2, 4 + 80)), 0);
    dock->resize(210, 160);
    EXPECT_TRUE(shadow->cache().isNull()) << "a resize drops the cached shadow";

    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5));
    QApplication::sendEvent(dock, &menu);

    delete dock;
    // Deferred deletions are not run by the delete above, so they are flushed by hand. The check
    // then holds whether the shadow was deleted at once or by deleteLater.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shadow.isNull());
    delete top;
}

TEST(FloatingLut, SaveStateKeys)
{
    Shown s;
    Orvik::SettingsMap store;
    Orvik::SettingsGroupRW group(&store, QStringLiteral("Panels"));
    s.dock->saveState(&group);
    const Orvik::SettingsGroupRO saved(group, QStringLiteral("FloatingDock"));
    // The saved width and height are the size hint and not the 300 by 200 the window has now; the
    // actual placement goes into Geometry.
    EXPECT_EQ(saved.value("SavedWidth").toInt(), s.dock->sizeHint().width());
    EXPECT_EQ(saved.value("SavedHeight").toInt(), s.dock->sizeHint().height());
    EXPECT_EQ(saved.value("Geometry").toByteArray(), s.dock->saveGeometry());
    EXPECT_EQ(saved.value("Area").toInt(), 0);
    EXPECT_TRUE(s.dock->acceptsArea(0x10));
    EXPECT_FALSE(s.dock->acceptsArea(0x4));
}

} // namespace FloatingLutTest
