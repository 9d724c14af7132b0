/*
 * Drives PopupDialog through its ways of closing (keys, done with a result code, loss of
 * activation) and checks its placement on the screen and its dragging. The activation tests first
 * set the active window, and in one case the cursor, then run TryDeactivate by name. What happens
 * next depends on that state and on dynamic properties set on the pop-up, so the order of these
 * steps matters. Outcomes are read from signal spies, visibility and the result code.
 */
#include "gui/PopupDialog.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using Orvik::GUI::PopupDialog;

namespace {
void deactivatePopup(PopupDialog* popup)
{
    // The method is looked up by name, so renaming it breaks these tests at run time, not at
    // compile time. The direct connection runs it before this call returns, which lets the tests
    // check visibility at once.
    QMetaObject::invokeMethod(popup, "TryDeactivate", Qt::DirectConnection);
}

struct PopupKeyCase {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool ignoreKeyboard;
    bool closes;
    // Rows that stay open carry -1, which is not compared: the result is read only when closes is
    // true.
    int result;
};
} // namespace

TEST(PopupDialog, KeysCloseOnlyAsTheTableSays)
{
    const PopupKeyCase cases[] = {
        {Qt::Key_Escape, Qt::NoModifier, false, true, 0},
        {Qt::Key_Escape, Qt::NoModifier, true, false, -1},
        {Qt::Key_Return, Qt::NoModifier, false, true, 1},
        {Qt::Key_Return, Qt::ShiftModifier, false, false, -1},
        {Qt::Key_Enter, Qt::KeypadModifier, false, true, 1},
        {Qt::Key_Return, Qt::NoModifier, true, false, -1},
        {Qt::Key_A, Qt::NoModifier, false, false, -1},
    };
    for (const PopupKeyCase& c : cases) {
        QWidget host;
        // Each row gets a new pop-up, so a close or an ignore flag from one row cannot affect the
        // next.
        PopupDialog popup(&host);
        if (c.ignoreKeyboard)
            popup.SetIgnoreKeyboard();
        popup.show();
        QSignalSpy finished(&popup, &PopupDialog::finished);
        QTest::keyClick(&popup, c.key, c.modifiers);
        EXPECT_EQ(popup.isClosed(), c.closes) << c.key << " " << int(c.modifiers);
        EXPECT_EQ(popup.isVisible(), !c.closes);
        if (c.closes) {
            ASSERT_EQ(finished.count(), 1);
            EXPECT_EQ(finished.at(0).at(0).toInt(), c.result);
        }
    }
}

TEST(PopupDialog, DoneWithOtherCodesEmitsOnlyFinished)
{
    QWidget host;
    PopupDialog popup(&host);
    popup.show();
    QSignalSpy finished(&popup, &PopupDialog::finished);
    QSignalSpy accepted(&popup, &PopupDialog::accepted);
    QSignalSpy rejected(&popup, &PopupDialog::rejected);
    // 5 is neither QDialog::Accepted (1) nor QDialog::Rejected (0), so neither of those two
    // signals may follow.
    popup.done(5);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(accepted.count() + rejected.count(), 0);
    EXPECT_EQ(popup.result(), 5);
    // Shown again, it reopens.
    popup.show();
    EXPECT_FALSE(popup.isClosed());
}

TEST(PopupDialog, IgnoreAllProtectsWhateverItsValue)
{
    QWidget host;
    host.show();
    PopupDialog popup(&host);
    popup.show();
    QWidget other;
    other.show();
    // Even false protects: the property counts by being set, not by its value.
    popup.setProperty("IgnoreAll", false);
    QApplication::setActiveWindow(&other);
    deactivatePopup(&popup);
    EXPECT_TRUE(popup.isVisible());

    // An invalid QVariant removes a dynamic property, so the same call that was refused above now
    // closes the pop-up.
    popup.setProperty("IgnoreAll", QVariant());
    deactivatePopup(&popup);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(popup.result(), 1); // left for elsewhere counts as accepted
}

TEST(PopupDialog, NestedPopupsCloseOutsideInButNotForTheInnerOnesChild)
{
    QWidget host;
    host.show();
    auto* outer = new PopupDialog(&host);
    auto* control = new QWidget(outer);
    auto* inner = new PopupDialog(control);
    // Qt::Window makes this a top-level window of its own while inner stays its QObject parent.
    // That parent link is what ties it to the pop-up when it becomes active.
    auto* innerChildWindow = new QWidget(inner, Qt::Window);
    outer->show();
    inner->show();

    QStringList order;
    QObject::connect(outer, &PopupDialog::finished, [&] { order << QStringLiteral("outer"); });
    QObject::connect(inner, &PopupDialog::finished, [&] { order << QStringLiteral("inner"); });

    innerChildWindow->show();
    QApplication::setActiveWindow(innerChildWindow);
    deactivatePopup(inner);
    EXPECT_TRUE(order.isEmpty());
    EXPECT_TRUE(inner->isVisible());
    EXPECT_TRUE(outer->isVisible());

    QWidget third;
    third.show();
    QApplication::setActiveWindow(&third);
    // One call on inner closes both, since the active window now belongs to neither. The outer
    // pop-up reports finished first, although the call was made on the inner one.
    deactivatePopup(inner);
    EXPECT_EQ(order, (QStringList{QStringLiteral("outer"), QStringLiteral("inner")}));
}

TEST(PopupDialog, FitToScreenKeepsThePopupInsideTheAvailableArea)
{
    // QRect::right() is left + width - 1. On an area 1920 wide starting at 0 it is 1919: the
    // second row asks for x = 1899, and a width of 100 moves it to 1919 - 1 - 100 = 1818, whose
    // last column is 1917.
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        QPoint pos;
        int width;
        QPoint expected;
    };
    const Case cases[] = {
        {avail.topLeft() + QPoint(40, 30), 100, avail.topLeft() + QPoint(40, 30)},
        // Near the right edge: the last column ends two pixels inside.
        {QPoint(avail.right() - 20, avail.top() + 30), 100, QPoint(avail.right() - 1 - 100, avail.top() + 30)},
        {avail.topLeft() - QPoint(30, 30), 100, avail.topLeft() + QPoint(2, 2)},
        // Wider than the screen: starts two pixels right of the left edge.
        {avail.topLeft() + QPoint(10, 30), avail.width() + 50, avail.topLeft() + QPoint(2, 30)},
        // Near the bottom: the last row ends two pixels inside.
        {QPoint(avail.left() + 30, avail.bottom() - 10), 100, QPoint(avail.left() + 30, avail.bottom() - 1 - 40)},
    };
    for (const Case& c : cases) {
        QWidget w;
        // A fixed size sets minimum and maximum alike, so the size expected below does not depend
        // on the size hint of an empty widget.
        w.setFixedSize(c.width, 40);
        const QRect r = PopupDialog::fitToScreen(c.pos, &w);
        EXPECT_EQ(r.topLeft(), c.expected) << c.pos.x() << "," << c.pos.y();
        EXPECT_EQ(r.size(), QSize(c.width, 40));
    }
    // A size hint past the maximum size is cut to it.
    struct Hinted : QWidget {
        QSize sizeHint() const override { return {300, 200}; }
    } hinted;
    hinted.setMaximumSize(150, 60);
    EXPECT_EQ(PopupDialog::fitToScreen(avail.topLeft() + QPoint(40, 30), &hinted).size(), QSize(150, 60));
    EXPECT_TRUE(PopupDialog::fitToScreen(QPoint(5, 5), nullptr).isNull());
}

// The "IgnoreWidget" keeps the pop-up open while it is the active window or
// while the cursor is over it; elsewhere the pop-up closes as usual.
TEST(PopupDialog, IgnoreWidgetProtectsWhileActiveOrUnderTheCursor)
{
    QWidget host;
    host.show();
    PopupDialog popup(&host);
    popup.show();
    QWidget ignore;
    ignore.setGeometry(300, 300, 100, 100);
    ignore.show();
    popup.setProperty("IgnoreWidget", QVariant::fromValue(static_cast<QObject*>(&ignore)));
    QWidget other;
    // Kept well apart from the ignored widget (x from 300 to 399), so the cursor is never over
    // both.
    other.setGeometry(600, 300, 100, 100);
    other.show();

    QApplication::setActiveWindow(&ignore);
    deactivatePopup(&popup);
    EXPECT_TRUE(popup.isVisible());

    QApplication::setActiveWindow(&other);
    // Another window is active now, so the cursor's place alone has to keep the pop-up open.
    QCursor::setPos(ignore.mapToGlobal(QPoint(50, 50)));
    deactivatePopup(&popup);
    EXPECT_TRUE(popup.isVisible());

    QCursor::setPos(other.mapToGlobal(QPoint(50, 50)));
    deactivatePopup(&popup);
    EXPECT_FALSE(popup.isVisible());
}

// A movable pop-up follows a left drag by the distance dragged.
TEST(PopupDialog, AMovablePopupFollowsALeftDrag)
{
    const auto send = [](QWidget* w, QEvent::Type type, QPoint local, Qt::MouseButton button,
                         Qt::MouseButtons held) {
        // The global point is worked out from the widget's position at the time of sending, so
        // each event must be built after the one before it was handled.
        QMouseEvent event(type, QPointF(local), QPointF(w->mapToGlobal(local)), button, held, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    };
    QWidget host;
    host.show();
    for (const int movable : {1, 0}) {
        PopupDialog popup(&host, movable);
        popup.resize(120, 80);
        popup.show();
        popup.move(100, 100);
        send(&popup, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
        // Pressed at (10, 10) and moved to (30, 25), the drag covers (20, 15), taking the pop-up
        // from (100, 100) to (120, 115). As in Qt's own move events, the left button appears among
        // the held buttons only.
        send(&popup, QEvent::MouseMove, QPoint(30, 25), Qt::NoButton, Qt::LeftButton);
        send(&popup, QEvent::MouseButtonRelease, QPoint(30, 25), Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(popup.pos(), movable ? QPoint(120, 115) : QPoint(100, 100)) << movable;
    }
}

// Closed through done, a delete-on-close pop-up is deleted later.
TEST(PopupDialog, DoneDeletesADeleteOnClosePopupLater)
{
    QWidget host;
    QPointer<PopupDialog> popup = new PopupDialog(&host);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->show();
    popup->done(1);
    EXPECT_TRUE(popup);
    // No event loop runs here, so the deferred delete has to be delivered by hand. The QPointer
    // turns null once the object is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(popup);
}

