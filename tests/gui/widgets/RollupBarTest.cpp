/*
 * Drives a docked bar that rolls its content up and offers it in a pop-up instead. The content
 * widget is reparented between the bar and the pop-up, so several tests check its parent as well
 * as its visibility. Hovering is imitated by sending Enter and Leave events directly, and the
 * bar's show and hide timers are inspected to see what those events started or stopped.
 */
#include "gui/widgets/RollupBar.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>

#include <gtest/gtest.h>

using Orvik::GUI::RollupBar;

namespace {

// A window with a bar docked at its top, shown and active.
struct TopBarWindow {
    // The bar is made as a child of window, and the content moves between the bar and its pop-up,
    // so the struct deletes neither pointer itself.
    QWidget window;
    RollupBar* bar;
    QLabel* content;

    TopBarWindow()
    {
        content = new QLabel(QStringLiteral("tool bar content"));
        content->setMinimumSize(200, 30);
        bar = new RollupBar(&window, 4, content);
        // The bar starts at x 10 and is narrower than the window, so a pop-up placed or sized by
        // the window instead of the bar would fail the geometry checks.
        bar->setGeometry(10, 0, 300, 20);
        window.resize(400, 300);
        window.show();
        QApplication::setActiveWindow(&window);
    }

    // sendEvent delivers before it returns, so a test can look at the timers on the very next line
    // without running the event loop.
    void send(QObject* to, QEvent::Type type)
    {
        QEvent e(type);
        QApplication::sendEvent(to, &e);
    }
};

} // namespace

TEST(RollupBar, TopPopupOpensAtTheBarsBottomRowAndWidth)
{
    TopBarWindow w;
    w.bar->setExpanded(false);
    w.bar->showPopup();
    QWidget* popup = w.bar->popupWidget();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(w.content->parentWidget(), popup);
    // The bar is 20 px high, so the pop-up starts at row 19 and overlaps the bar's last row.
    EXPECT_EQ(popup->geometry().topLeft(), w.bar->mapToGlobal(QPoint(0, w.bar->height() - 1)));
    EXPECT_EQ(popup->width(), w.bar->width());

    // Expanding brings the content back into the bar and closes the pop-up.
    w.bar->setExpanded(true);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(w.content->parentWidget(), w.bar);
    EXPECT_TRUE(w.content->isVisible());
}

TEST(RollupBar, FirstEntryAfterRollingUpByItsButtonOpensNothing)
{
    TopBarWindow w;
    QSignalSpy changes(w.bar, &RollupBar::expandChanged);
    w.bar->rollupButton()->click();
    ASSERT_FALSE(w.bar->isExpanded());
    EXPECT_EQ(changes.size(), 1);
    EXPECT_TRUE(w.bar->rollupButton()->isVisible());

    // After a click on the button the pointer is still over the bar, so the first Enter must not
    // arm the show timer. Only a Leave followed by another Enter does.
    w.send(w.bar, QEvent::Enter);
    EXPECT_FALSE(w.bar->showTimerForTest()->isActive());
    w.send(w.bar, QEvent::Leave);
    w.send(w.bar, QEvent::Enter);
    ASSERT_TRUE(w.bar->showTimerForTest()->isActive());
    EXPECT_EQ(w.bar->showTimerForTest()->interval(), 250);

    // Leaving before the timer fires shows nothing.
    w.send(w.bar, QEvent::Leave);
    EXPECT_FALSE(w.bar->showTimerForTest()->isActive());
}

TEST(RollupBar, LeavingThePopupStartsTheHideTimerAndComingBackStopsIt)
{
    TopBarWindow w;
    w.bar->setExpanded(false);
    w.bar->showPopup();
    QWidget* popup = w.bar->popupWidget();
    ASSERT_EQ(QApplication::activePopupWidget(), popup);

    // The sent Leave event carries no position, so the real cursor is also moved 100 px beyond the
    // pop-up's corner to agree with it.
    QCursor::setPos(popup->mapToGlobal(QPoint(popup->width() + 100, popup->height() + 100)));
    w.send(popup, QEvent::Leave);
    ASSERT_TRUE(w.bar->hideTimerForTest()->isActive());
    EXPECT_EQ(w.bar->hideTimerForTest()->interval(), 350);
    w.send(popup, QEvent::Enter);
    EXPECT_FALSE(w.bar->hideTimerForTest()->isActive());

    w.send(popup, QEvent::Leave);
    // The event loop has not run since the timer was started, so the spy cannot miss the timeout
    // even though it is connected afterwards. The 2000 ms limit leaves ample room for the 350 ms
    // interval.
    QSignalSpy hidden(w.bar->hideTimerForTest(), &QTimer::timeout);
    ASSERT_TRUE(hidden.wait(2000));
    EXPECT_FALSE(popup->isVisible());
}

TEST(RollupBar, OwnButtonStaysToRollUpAgainAndOwnersButtonsSwap)
{
    TopBarWindow w;
    w.bar->rollupButton()->click();
    w.bar->rollupButton()->click();
    ASSERT_TRUE(w.bar->isExpanded());
    EXPECT_TRUE(w.bar->rollupButton()->isVisible());

    // Declared after w, so both buttons are destroyed before the window and leave its child list
    // first; the window never tries to delete these stack objects.
    QToolButton up(&w.window);
    QToolButton down(&w.window);
    // From here one of the two outside buttons is visible at a time, the one for the possible next
    // step, and the bar's own button stays hidden.
    w.bar->setExternalButtons(&up, &down);
    up.click();
    EXPECT_FALSE(w.bar->isExpanded());
    EXPECT_TRUE(down.isVisible());
    EXPECT_FALSE(up.isVisible());
    down.click();
    EXPECT_TRUE(w.bar->isExpanded());
    EXPECT_TRUE(up.isVisible());
    EXPECT_FALSE(down.isVisible());
    EXPECT_FALSE(w.bar->rollupButton()->isVisible());
}

TEST(RollupBar, DisablingRollUpExpandsAndHidesTheButton)
{
    TopBarWindow w;
    w.bar->setExpanded(false);
    w.bar->setRollupEnabled(false);
    EXPECT_TRUE(w.bar->isExpanded());
    EXPECT_FALSE(w.bar->rollupButton()->isVisible());
    EXPECT_TRUE(w.content->isVisible());

    // The same content again changes nothing.
    w.bar->setContent(w.content);
    EXPECT_EQ(w.bar->contentWidget(), w.content);
}

TEST(RollupBar, AreaNamesTheArrowAndTheDirection)
{
    QWidget parent;
    // Area 0 gives the button no arrow, and the bar accepts having no content.
    RollupBar bar(&parent, 0, nullptr);
    EXPECT_TRUE(bar.rollupButton()->icon().isNull());
    const int areas[] = {1, 2, 4, 8};
    for (int area : areas) {
        bar.setArea(area);
        EXPECT_FALSE(bar.rollupButton()->icon().isNull()) << area;
        // Areas 1 and 2 keep a fixed width, while 4 and 8 stretch horizontally. One bar goes
        // through all four, so each setArea has to replace the policy set before it.
        const bool side = area == 1 || area == 2;
        EXPECT_EQ(bar.sizePolicy().horizontalPolicy(), side ? QSizePolicy::Fixed : QSizePolicy::Expanding) << area;
    }
}
