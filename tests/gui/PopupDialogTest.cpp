#include "gui/PopupDialog.h"

#include <QApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using Orvik::GUI::PopupDialog;

namespace {
void deactivatePopup(PopupDialog* popup)
{
    QMetaObject::invokeMethod(popup, "TryDeactivate", Qt::DirectConnection);
}

struct PopupKeyCase {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool ignoreKeyboard;
    bool closes;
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
    popup.setProperty("IgnoreAll", false);
    QApplication::setActiveWindow(&other);
    deactivatePopup(&popup);
    EXPECT_TRUE(popup.isVisible());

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
    deactivatePopup(inner);
    EXPECT_EQ(order, (QStringList{QStringLiteral("outer"), QStringLiteral("inner")}));
}

TEST(PopupDialog, FitToScreenKeepsThePopupInsideTheAvailableArea)
{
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
