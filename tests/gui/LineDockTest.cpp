#include "gui/StyleTestSupport.h"

#include "app/SettingsGroup.h"
#include "app/SettingsMap.h"
#include "gui/LineDock.h"
#include "gui/LineDockLayout.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <memory>

using Orvik::GUI::LineDock;
using Orvik::GUI::LineDockLayout;

namespace {

// A widget of a starting length along the line, flexible between limits
// (fixed when both limits equal the length).
QWidget* lineWidget(bool horizontal, int length, int minimum, int maximum)
{
    auto* w = new QWidget;
    const bool fixed = minimum == length && maximum == length;
    const auto along = fixed ? QSizePolicy::Fixed : QSizePolicy::Expanding;
    if (horizontal) {
        w->setSizePolicy(along, QSizePolicy::Preferred);
        w->setMinimumWidth(minimum);
        w->setMaximumWidth(maximum);
        w->resize(length, 30);
    } else {
        w->setSizePolicy(QSizePolicy::Preferred, along);
        w->setMinimumHeight(minimum);
        w->setMaximumHeight(maximum);
        w->resize(80, length);
    }
    return w;
}


void mouse(QWidget* w, QEvent::Type type, const QPoint& global, Qt::MouseButton button)
{
    const QPoint local = w->mapFromGlobal(global);
    QMouseEvent e(type, QPointF(local), QPointF(global), button,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton), Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

class LineDockTest : public ::testing::Test {
protected:
    InstalledStyle style{"ModernDarkShadow", 1.0};

    // Lays the dock out at a size now.
    static void layOut(LineDock& dock, const QSize& size)
    {
        dock.resize(size);
        dock.show();
        QCoreApplication::processEvents();
        dock.lineLayout()->activate();
        dock.lineLayout()->setGeometry(dock.contentsRect());
    }
    static int gap(const LineDock& dock) { return dock.lineLayout()->spacing(); }
    static int mainOf(const QWidget* w, bool horizontal) { return horizontal ? w->width() : w->height(); }
    static int innerLength(const LineDock& dock, bool horizontal)
    {
        const QRect r = dock.contentsRect();
        return horizontal ? r.width() : r.height();
    }
};

TEST_F(LineDockTest, SpareLengthGoesToTheLastFlexibleWidgetOnly)
{
    LineDock dock(0x2);
    QWidget* first = lineWidget(false, 50, 20, 400);
    QWidget* last = lineWidget(false, 50, 20, 400);
    dock.addWidget(first);
    dock.addWidget(last);
    layOut(dock, QSize(100, 300));
    EXPECT_EQ(first->height(), 50);
    EXPECT_FALSE(dock.lineLayout()->scrollBar()->isVisible());
    EXPECT_EQ(last->y() + last->height(), dock.contentsRect().bottom() + 1 - 0);
    EXPECT_GT(last->height(), 50);
}

TEST_F(LineDockTest, FixedLastWidgetLeavesTheSpareLengthUnused)
{
    LineDock dock(0x4);
    QWidget* a = lineWidget(true, 60, 20, 400);
    QWidget* b = lineWidget(true, 70, 70, 70);
    dock.addWidget(a);
    dock.addWidget(b);
    layOut(dock, QSize(400, 40));
    EXPECT_EQ(a->width(), 60);
    EXPECT_EQ(b->width(), 70);
    EXPECT_FALSE(dock.lineLayout()->scrollBar()->isVisible());
    // A handle follows the flexible widget, none the fixed one.
    EXPECT_EQ(dock.lineLayout()->handles().count(0), 1u);
    EXPECT_EQ(dock.lineLayout()->handles().count(1), 0u);
}

// Only a fixed widget goes without a handle: one at its maximum can still shrink.
TEST_F(LineDockTest, AWidgetAtItsMaximumKeepsItsHandle)
{
    LineDock dock(0x2);
    QWidget* full = lineWidget(false, 60, 20, 60);
    QWidget* last = lineWidget(false, 50, 20, 400);
    dock.addWidget(full);
    dock.addWidget(last);
    layOut(dock, QSize(100, 300));
    EXPECT_EQ(full->height(), 60);
    EXPECT_EQ(dock.lineLayout()->handles().count(0), 1u);
}

TEST_F(LineDockTest, ShrinkingStopsAtTheMinimumThenScrolls)
{
    LineDock dock(0x2);
    QWidget* a = lineWidget(false, 60, 60, 60);
    QWidget* b = lineWidget(false, 100, 40, 400);
    dock.addWidget(a);
    dock.addWidget(b);
    layOut(dock, QSize(100, 200));
    const int margins = dock.height() - innerLength(dock, false);
    const int gapAfterA = gap(dock);
    const int b0 = b->height();
    QScrollBar* bar = dock.lineLayout()->scrollBar();

    // Shrinking along the line shrinks the flexible widget down to its minimum.
    layOut(dock, QSize(100, dock.height() - (b0 - 70)));
    EXPECT_EQ(b->height(), 70);
    EXPECT_EQ(a->height(), 60);
    EXPECT_FALSE(bar->isVisibleTo(&dock));

    // Beyond the minimum the scroll bar shows the overflow.
    const int shortInner = 60 + gapAfterA + 40 - 25;
    layOut(dock, QSize(100, shortInner + margins));
    EXPECT_EQ(b->height(), 40);
    ASSERT_TRUE(bar->isVisibleTo(&dock));
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 25);

    // Shrinking further changes no widget's length: they scroll.
    layOut(dock, QSize(100, shortInner + margins - 10));
    EXPECT_EQ(b->height(), 40);
    EXPECT_EQ(a->height(), 60);
    EXPECT_EQ(bar->maximum(), 35);
}

TEST_F(LineDockTest, ScrolledWidgetsAreMaskedToWhatShows)
{
    LineDock dock(0x2);
    QWidget* a = lineWidget(false, 60, 60, 60);
    QWidget* b = lineWidget(false, 60, 60, 60);
    QWidget* c = lineWidget(false, 60, 60, 60);
    for (QWidget* w : {a, b, c})
        dock.addWidget(w);
    layOut(dock, QSize(100, 200));
    LineDockLayout* line = dock.lineLayout();
    const QRect rect(dock.contentsRect().topLeft(), QSize(100, 90));
    line->setGeometry(rect);
    ASSERT_TRUE(line->scrollBar()->isVisibleTo(&dock));
    line->scrollBar()->setValue(30);
    line->setGeometry(rect.adjusted(0, 0, -1, 0)); // a new geometry lays the line out again; the height stays
    // The first widget is half scrolled out, the last one wholly.
    EXPECT_EQ(a->y(), rect.top() - 30);
    EXPECT_EQ(a->mask().boundingRect(), QRect(0, 30, a->width(), 30));
    EXPECT_EQ(c->mask(), QRegion(-1, -1, 1, 1));
}

TEST_F(LineDockTest, HandleDragStepsAtLeastFourPixelsAndStopsAtLimits)
{
    LineDock dock(0x2);
    QWidget* a = lineWidget(false, 50, 40, 70);
    QWidget* b = lineWidget(false, 50, 20, 400);
    dock.addWidget(a);
    dock.addWidget(b);
    layOut(dock, QSize(100, 300));
    LineDockLayout* line = dock.lineLayout();
    ASSERT_EQ(line->handles().count(0), 1u);
    const QPoint handle = dock.mapToGlobal(line->handles().at(0).center());

    mouse(&dock, QEvent::MouseButtonPress, handle, Qt::RightButton);
    EXPECT_FALSE(line->dragging);
    mouse(&dock, QEvent::MouseButtonPress, handle, Qt::LeftButton);
    ASSERT_TRUE(line->dragging);

    // 3 px is too small a step; the next 3 make 6.
    mouse(&dock, QEvent::MouseMove, handle + QPoint(0, 3), Qt::NoButton);
    EXPECT_EQ(a->height(), 50);
    mouse(&dock, QEvent::MouseMove, handle + QPoint(0, 6), Qt::NoButton);
    EXPECT_EQ(a->height(), 56);

    // Past the maximum: the length stops there and the cursor is put back.
    mouse(&dock, QEvent::MouseMove, handle + QPoint(0, 40), Qt::NoButton);
    EXPECT_EQ(a->height(), 70);
    EXPECT_EQ(QCursor::pos(), handle + QPoint(0, 20));
    mouse(&dock, QEvent::MouseButtonRelease, handle + QPoint(0, 20), Qt::LeftButton);
    EXPECT_FALSE(line->dragging);
    EXPECT_EQ(line->dragHandle, -1);
    EXPECT_EQ(a->height(), 70);
}

TEST_F(LineDockTest, EmptyLinesHideAndLastTakeDeletesTheDock)
{
    auto* dock = new LineDock(0x2);
    QPointer<LineDock> guard(dock);
    QWidget* a = lineWidget(false, 50, 20, 400);
    dock->addWidget(a);
    layOut(*dock, QSize(100, 200));
    ASSERT_TRUE(dock->isVisible());
    a->hide();
    dock->lineLayout()->invalidate();
    dock->lineLayout()->activate();
    EXPECT_FALSE(dock->isVisible());

    EXPECT_EQ(dock->takeWidget(5), nullptr);
    EXPECT_EQ(dock->takeWidget(-1), nullptr);
    std::unique_ptr<QWidget> taken(dock->takeWidget(0));
    EXPECT_EQ(taken.get(), a);
    EXPECT_TRUE(guard);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guard);
}

TEST_F(LineDockTest, ChildDeletedInPlaceLeavesTheLine)
{
    auto* dock = new LineDock(0x2);
    QPointer<LineDock> guard(dock);
    QWidget* a = lineWidget(false, 50, 20, 400);
    QWidget* b = lineWidget(false, 60, 20, 400);
    dock->addWidget(a);
    dock->addWidget(b);
    layOut(*dock, QSize(100, 300));
    // The layout hears of a dying child while only its QObject part is left.
    delete a;
    LineDockLayout* line = dock->lineLayout();
    ASSERT_EQ(line->count(), 1);
    EXPECT_EQ(line->itemAt(0)->widget(), b);
    layOut(*dock, QSize(100, 300));
    EXPECT_EQ(b->y(), dock->contentsRect().top());
    // A widget moved elsewhere by setParent leaves the line the same way and keeps its new parent.
    QWidget other;
    b->setParent(&other);
    EXPECT_EQ(line->count(), 0);
    EXPECT_EQ(b->parentWidget(), &other);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guard);
}

TEST_F(LineDockTest, TooSmallADockScrollsEverythingAndDragsNothing)
{
    LineDock dock(0x4);
    QWidget* a = lineWidget(true, 60, 60, 60);
    dock.addWidget(a);
    layOut(dock, QSize(100, 40));
    LineDockLayout* line = dock.lineLayout();
    line->setGeometry(QRect(0, 0, 0, 0));
    EXPECT_GT(line->overflow(), 0);
    EXPECT_EQ(a->width(), 60);
    // A drag with no handle under it changes nothing.
    line->dragging = true;
    line->dragHandle = 7;
    line->lastDragPos = QPoint(0, 0);
    EXPECT_FALSE(line->dragTo(QPoint(50, 0)));
    line->dragging = false;
    dock.grab(); // paints without complaint
}

TEST_F(LineDockTest, InsertBeyondTheEndAppends)
{
    LineDock dock(0x2);
    QWidget* a = lineWidget(false, 50, 20, 400);
    QWidget* b = lineWidget(false, 50, 20, 400);
    QWidget* c = lineWidget(false, 50, 20, 400);
    EXPECT_EQ(dock.insertWidget(-1, a, true, false), 0);
    EXPECT_EQ(dock.insertWidget(99, b, true, false), 1);
    EXPECT_EQ(dock.insertWidget(0, c, true, false), 0);
    EXPECT_EQ(dock.lineLayout()->indexOf(b), 2);
}

// Another line dock dropped on a zone hands over its widgets there, in their order.
TEST_F(LineDockTest, ADroppedLineDocksWidgetsGoInAtTheZoneInTheirOrder)
{
    for (const int at : {1, -1}) {
        LineDock dock(0x2), source(0x2);
        QWidget* mine[2];
        QWidget* theirs[3];
        for (QWidget*& w : mine)
            dock.addWidget(w = lineWidget(false, 40, 20, 400));
        for (QWidget*& w : theirs)
            source.addWidget(w = lineWidget(false, 40, 20, 400));
        auto zone = std::make_shared<LineDock::Options>();
        zone->index = at;
        dock.takeDock(&source, zone);
        const std::vector<QWidget*> expected = at == 1
                                                   ? std::vector<QWidget*>{mine[0], theirs[0], theirs[1], theirs[2], mine[1]}
                                                   : std::vector<QWidget*>{mine[0], mine[1], theirs[0], theirs[1], theirs[2]};
        ASSERT_EQ(dock.lineLayout()->count(), 5) << at;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(dock.lineLayout()->indexOf(expected[std::size_t(i)]), i) << at;
        EXPECT_EQ(source.lineLayout()->count(), 0) << at;
    }
}

TEST_F(LineDockTest, SavedSizeRoundTripsThroughSettings)
{
    LineDock dock(0x2);
    dock.addWidget(lineWidget(false, 50, 20, 400));
    layOut(dock, QSize(100, 200));
    Orvik::SettingsMap store;
    Orvik::SettingsGroupRW group(&store, QStringLiteral("Panels/Lut"));
    dock.saveState(&group);
    const Orvik::SettingsGroupRO saved(group, QStringLiteral("LineDock"));
    EXPECT_EQ(saved.value(QStringLiteral("SavedWidth")).toInt(), dock.sizeHint().width());
    EXPECT_EQ(saved.value(QStringLiteral("SavedHeight")).toInt(), dock.sizeHint().height());
    EXPECT_GT(saved.value(QStringLiteral("SavedHeight")).toInt(), 0);
}

TEST_F(LineDockTest, DropZonesLieBetweenTouchingWidgetsAndAtTheEnd)
{
    LineDock dock(0x2);
    QWidget* a = lineWidget(false, 50, 50, 50);
    QWidget* b = lineWidget(false, 50, 50, 50);
    dock.addWidget(a);
    dock.addWidget(b);
    layOut(dock, QSize(100, 300));
    auto zoneAt = [&](const QPoint& local) {
        return std::dynamic_pointer_cast<LineDock::Options>(dock.dockOptionsAt(dock.mapToGlobal(local)));
    };
    // Over the bottom strip of the last widget: the end.
    auto end = zoneAt(QPoint(40, b->geometry().bottom() - 2));
    ASSERT_TRUE(end);
    EXPECT_EQ(end->index, -1);
    EXPECT_EQ(end->lineFlags, 0x2);
    // Outside the dock: none.
    EXPECT_FALSE(dock.dockOptionsAt(dock.mapToGlobal(QPoint(-5, -5))));
    // Between the widgets a zone exists only when they nearly touch.
    const bool touching = b->y() - (a->y() + a->height()) <= 1;
    auto between = zoneAt(QPoint(40, b->y()));
    EXPECT_EQ(bool(between), touching);
    if (between) {
        EXPECT_EQ(between->index, 1);
    }
}

// Removing takes the widget's item out and leaves the widget; the dock hides
// once its line is empty. Widgets it does not hold change nothing.
TEST_F(LineDockTest, RemovedWidgetsLeaveTheLineButLive)
{
    LineDock dock(0x2);
    QWidget* a = lineWidget(false, 50, 20, 400);
    QWidget* b = lineWidget(false, 50, 20, 400);
    dock.addWidget(a);
    dock.addWidget(b);
    layOut(dock, QSize(100, 200));
    QWidget stranger;
    dock.removeWidget(&stranger);
    dock.removeWidget(nullptr);
    EXPECT_EQ(dock.lineLayout()->count(), 2);
    QPointer<QWidget> guardA(a);
    dock.removeWidget(a);
    EXPECT_EQ(dock.lineLayout()->count(), 1);
    EXPECT_EQ(dock.lineLayout()->indexOf(b), 0);
    EXPECT_TRUE(dock.isVisible());
    dock.removeWidget(b);
    EXPECT_EQ(dock.lineLayout()->count(), 0);
    EXPECT_FALSE(dock.isVisible());
    EXPECT_TRUE(guardA);
    delete a;
    delete b;
}

// Hovering a handle shows the splitter cursor; moving off it or leaving the
// dock puts the dock's cursor back.
TEST_F(LineDockTest, HoverOverAHandleShowsTheSplitterCursorUntilItLeaves)
{
    LineDock dock(0x2);
    dock.addWidget(lineWidget(false, 50, 20, 400));
    dock.addWidget(lineWidget(false, 50, 20, 400));
    layOut(dock, QSize(100, 300));
    LineDockLayout* line = dock.lineLayout();
    ASSERT_EQ(line->handles().count(0), 1u);
    const QPoint onHandle = line->handles().at(0).center();
    const QPoint offHandle(onHandle.x(), 5);
    const auto hover = [&dock](QEvent::Type type, QPoint at) {
        QHoverEvent e(type, QPointF(at), QPointF(at));
        return QApplication::sendEvent(&dock, &e);
    };
    ASSERT_NE(dock.cursor().shape(), Qt::BitmapCursor);
    for (const QEvent::Type away : {QEvent::HoverMove, QEvent::HoverLeave}) {
        hover(QEvent::HoverEnter, onHandle);
        EXPECT_EQ(dock.cursor().shape(), Qt::BitmapCursor);
        EXPECT_TRUE(line->cursorShown);
        hover(away, offHandle);
        EXPECT_NE(dock.cursor().shape(), Qt::BitmapCursor) << away;
        EXPECT_FALSE(line->cursorShown) << away;
    }
}

namespace {
// A style with its own line-dock gap and margins.
class LineMetricsStyle : public QProxyStyle {
public:
    LineMetricsStyle() : QProxyStyle(QStringLiteral("Fusion")) {}
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        switch (unsigned(metric)) {
        case QStyle::PM_SplitterWidth: return 11;
        case 0xF0000004u: return 1;
        case 0xF0000005u: return 2;
        case 0xF0000006u: return 3;
        case 0xF0000007u: return 4;
        default: return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }
};
} // namespace

// A new style hands the line its gap and margins.
TEST_F(LineDockTest, AStyleChangeReadsTheGapAndMarginsAgain)
{
    LineDock dock(0x2);
    dock.addWidget(lineWidget(false, 50, 20, 400));
    LineMetricsStyle metrics;
    dock.setStyle(&metrics);
    EXPECT_EQ(dock.lineLayout()->spacing(), 11);
    EXPECT_EQ(dock.lineLayout()->contentsMargins(), QMargins(1, 2, 3, 4));
    dock.setStyle(nullptr);
}


// A widget inserted with scrolling asked for is brought into view with the
// least scrolling: its end at the view's end, or its start at the view's
// start when it comes from above.
TEST_F(LineDockTest, InsertingWithScrollBringsTheWidgetIntoView)
{
    LineDock dock(0x2);
    for (int i = 0; i < 3; ++i)
        dock.addWidget(lineWidget(false, 60, 60, 60));
    layOut(dock, QSize(100, 300));
    const int margins = dock.height() - innerLength(dock, false);
    layOut(dock, QSize(100, 90 + margins));
    const QRect view = dock.contentsRect();
    ASSERT_EQ(view.height(), 90);
    QScrollBar* bar = dock.lineLayout()->scrollBar();
    ASSERT_TRUE(bar->isVisibleTo(&dock));
    ASSERT_EQ(bar->value(), 0);
    const auto settle = [&] {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents(); // the layout, then the queued scroll
        layOut(dock, dock.size());
    };

    // Third of four: below the view, short of the end of the line.
    QWidget* c = lineWidget(false, 60, 60, 60);
    dock.insertWidget(2, c, true, true);
    settle();
    ASSERT_LT(bar->value(), bar->maximum());
    EXPECT_EQ(c->y() + c->height(), view.top() + 90) << bar->value();

    QWidget* first = lineWidget(false, 60, 60, 60);
    dock.insertWidget(0, first, true, true);
    settle();
    EXPECT_EQ(first->y(), view.top()) << bar->value();
}

// Where the scroll bar goes by the dock's area, and the items' room beside it.
TEST_F(LineDockTest, TheScrollBarSitsOnTheSideItsAreaNames)
{
    enum Side { Left, Right, Bottom, Top };
    for (const auto& [flags, side] : {std::pair<int, Side>{1, Left}, {2, Right}, {8, Bottom}, {4, Top}}) {
        const bool horizontal = side == Bottom || side == Top;
        LineDock dock(flags);
        QWidget* first = lineWidget(horizontal, 60, 60, 60);
        dock.addWidget(first);
        dock.addWidget(lineWidget(horizontal, 60, 60, 60));
        layOut(dock, QSize(300, 300));
        LineDockLayout* line = dock.lineLayout();
        const QRect rect(dock.contentsRect().topLeft(), horizontal ? QSize(90, 100) : QSize(100, 90));
        line->setGeometry(rect);
        QScrollBar* bar = line->scrollBar();
        ASSERT_TRUE(bar->isVisibleTo(&dock)) << flags;
        const int t = horizontal ? bar->sizeHint().height() : bar->sizeHint().width();
        QRect expected, items = rect;
        switch (side) {
        case Left:
            expected = QRect(QPoint(rect.left() - 1, rect.top()), QPoint(rect.left() + t - 2, rect.bottom() + 1));
            items.setLeft(rect.left() + t - 1);
            break;
        case Right:
            expected = QRect(QPoint(rect.right() - t + 2, rect.top()), QPoint(rect.right() + 1, rect.bottom() + 1));
            items.setRight(rect.right() - t + 1);
            break;
        case Bottom:
            expected = QRect(QPoint(rect.left(), rect.bottom() - t + 2), QPoint(rect.right(), rect.bottom() + 1));
            items.setBottom(rect.bottom() - t + 1);
            break;
        case Top:
            expected = QRect(QPoint(rect.left(), rect.top()), QPoint(rect.right(), rect.top() + t - 1));
            items.setTop(rect.top() + t - 1);
            break;
        }
        EXPECT_EQ(bar->geometry(), expected) << flags;
        // The items span the room left across the line.
        if (horizontal) {
            EXPECT_EQ(first->y(), items.top()) << flags;
            EXPECT_EQ(first->height(), items.height()) << flags;
        } else {
            EXPECT_EQ(first->x(), items.left()) << flags;
            EXPECT_EQ(first->width(), items.width()) << flags;
        }
    }
}

// A first layout has no length to shrink from: the widgets keep their
// lengths and scroll. With the scroll bar up, a shorter line shrinks nothing either.
TEST_F(LineDockTest, AFirstLayoutTooShortScrollsWithoutShrinking)
{
    LineDock dock(0x2);
    QWidget* a = lineWidget(false, 60, 60, 60);
    QWidget* b = lineWidget(false, 100, 40, 400);
    dock.addWidget(a);
    dock.addWidget(b);
    LineDockLayout* line = dock.lineLayout();
    line->setGeometry(QRect(0, 0, 100, 120));
    ASSERT_TRUE(line->scrollBar()->isVisibleTo(&dock));
    EXPECT_EQ(b->height(), 100);
    EXPECT_EQ(line->scrollBar()->maximum(), 60 + gap(dock) + 100 - 120);
    line->setGeometry(QRect(0, 0, 100, 110));
    EXPECT_EQ(b->height(), 100);
    EXPECT_EQ(a->height(), 60);
}

// A handle starts right after its widget and is as thick as the splitter; a
// fixed widget is followed by the plain spacing, and a line exactly that long
// needs no scroll bar.
TEST_F(LineDockTest, HandlesFollowTheirWidgetAndFixedWidgetsTakeTheSpacing)
{
    for (const bool horizontal : {false, true}) {
        LineDock dock(horizontal ? 0x4 : 0x2);
        LineMetricsStyle metrics;
        dock.setStyle(&metrics);
        QWidget* a = lineWidget(horizontal, 60, 60, 60);
        QWidget* b = lineWidget(horizontal, 50, 20, 50);
        QWidget* c = lineWidget(horizontal, 40, 40, 40);
        for (QWidget* w : {a, b, c})
            dock.addWidget(w);
        LineDockLayout* line = dock.lineLayout();
        line->setSpacing(3); // the splitter stays 11 wide
        // Along the line: a at 0, b at 63, its handle at 113, c at 124.
        const auto along = [horizontal](int start, int length) {
            return horizontal ? QRect(start, 0, length, 100) : QRect(0, start, 100, length);
        };
        line->setGeometry(along(0, 60 + 3 + 50 + 11 + 40));
        EXPECT_FALSE(line->scrollBar()->isVisibleTo(&dock)) << horizontal;
        EXPECT_EQ(a->geometry(), along(0, 60)) << horizontal;
        EXPECT_EQ(b->geometry(), along(63, 50)) << horizontal;
        EXPECT_EQ(c->geometry(), along(124, 40)) << horizontal;
        ASSERT_EQ(line->handles().size(), 1u) << horizontal;
        EXPECT_EQ(line->handles().at(1), along(113, 11)) << horizontal;
        dock.setStyle(nullptr);
    }
}

// Only a widget that expands along the line takes spare length: one of the
// preferred policy keeps its length though its maximum leaves room.
TEST_F(LineDockTest, AWidgetThatDoesNotExpandKeepsItsLength)
{
    LineDock dock(0x2);
    QWidget* w = lineWidget(false, 50, 20, 400);
    w->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    dock.addWidget(w);
    dock.lineLayout()->setGeometry(QRect(0, 0, 100, 300));
    EXPECT_EQ(w->height(), 50);
    EXPECT_FALSE(dock.lineLayout()->scrollBar()->isVisibleTo(&dock));
}
