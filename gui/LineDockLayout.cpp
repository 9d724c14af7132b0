/*
 * Stands widgets in a line where each widget's current size is its wish for the next pass, so a
 * length set by a drag or an earlier pass carries over. invalidate() drops the cached records,
 * setupGeometry() rebuilds them when a size is asked for, and setGeometry() works on a copy, gives
 * spare or missing length to the flexible record and places widgets, handles and scroll bar. A
 * drag runs through handleAt(), which picks the handle, and dragTo(), which resizes that item and
 * invalidates; the caller sets dragging and lastDragPos. m_scrollOffset is the bar's value
 * negated, so it is zero or negative.
 */
#include "gui/LineDockLayout.h"

#include "gui/LineDock.h"
#include "gui/style/StyleOptions.h"
#include "gui/style/StyleScaling.h"

#include <QCursor>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

Q_DECLARE_METATYPE(const QWidget*)

namespace Orvik::GUI {

namespace {

// Lengths are summed as long long and limited here, so two unbounded maxima of 16777215 give
// 16777215 again rather than growing with each widget. Only the top is limited: negative values
// pass, which setGeometry() needs for spare room.
int capped(long long v)
{
    return int(std::min<long long>(v, LineDockLayout::SizeCap));
}

// The style's margins of a line of this orientation.
QMargins styleMargins(const QWidget* dock, Qt::Orientation orientation)
{
    Orvik::Style::StyleOptionLineDock opt;
    opt.orientation = orientation == Qt::Horizontal ? Orvik::Style::StyleOptionLineDock::Horizontal
                                                    : Orvik::Style::StyleOptionLineDock::Vertical;
    QStyle* style = dock->style();
    return QMargins(style->pixelMetric(Orvik::Style::PM_LineDockMarginLeft, &opt, dock),
                    style->pixelMetric(Orvik::Style::PM_LineDockMarginTop, &opt, dock),
                    style->pixelMetric(Orvik::Style::PM_LineDockMarginRight, &opt, dock),
                    style->pixelMetric(Orvik::Style::PM_LineDockMarginBottom, &opt, dock));
}

} // namespace

QSize LineDockLayoutItem::sizeHint() const
{
    const QWidget* w = const_cast<LineDockLayoutItem*>(this)->widget();
    return w ? w->geometry().size() : QSize(0, 0);
}

// The widget is tested first because the base class dereferences it. The base normally counts a
// hidden widget as empty, so it gets neither a place nor a handle.
bool LineDockLayoutItem::isEmpty() const
{
    return !const_cast<LineDockLayoutItem*>(this)->widget() || QWidgetItem::isEmpty();
}

LineDockScrollBar::LineDockScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent)
{
    setObjectName(QStringLiteral("LineDockScrollBar"));
}

// Leads to invalidate() through onShowScrollBar(). When setGeometry() itself shows the bar,
// m_layoutGuard turns that call into nothing; when the bar appears later together with its dock, a
// new pass follows.
void LineDockScrollBar::showEvent(QShowEvent* e)
{
    QScrollBar::showEvent(e);
    emit showing();
}

LineDockLayout::LineDockLayout(fDockArea lineFlags, LineDock* dock) : QLayout(dock), m_lineFlags(lineFlags)
{
    // The queued connection below stores its argument by meta type, so this pointer type must be
    // known to the toolkit.
    qRegisterMetaType<const QWidget*>("const QWidget*");
    m_hint = m_minimum = m_maximum = QSize(-1, -1);
    setSizeConstraint(QLayout::SetMaximumSize);
    setSpacing(dock->style()->pixelMetric(QStyle::PM_SplitterWidth, nullptr, dock));
    setContentsMargins(styleMargins(dock, orientation()));
    // The setters above have run invalidate(), which leaves the hint at -1; the sizes start from
    // zero instead until the next invalidation.
    m_hint = m_minimum = m_maximum = QSize(0, 0);

    m_scrollBar = new LineDockScrollBar(orientation(), dock);
    // An explicit hide keeps the bar from appearing along with the dock; setGeometry() decides
    // when it shows.
    m_scrollBar->hide();
    m_scrollBar->setSingleStep(20);
    connect(m_scrollBar, &QScrollBar::valueChanged, this, &LineDockLayout::onValueChanged);
    connect(m_scrollBar, &LineDockScrollBar::showing, this, &LineDockLayout::onShowScrollBar);
    // Queued so that the slot runs after the layout request which insertWidget() posts first
    // through invalidate(). A direct call would read the widget's position from before the
    // insertion.
    connect(this, &LineDockLayout::scrollToWidget, this, &LineDockLayout::onScrollToWidget, Qt::QueuedConnection);
}

// Deletes the items only; a widget item does not own its widget, which stays with its parent.
LineDockLayout::~LineDockLayout()
{
    qDeleteAll(m_items);
}

QWidget* LineDockLayout::dockWidget() const
{
    return parentWidget();
}

// The gap that holds a handle, never narrower than the plain spacing: spacing 4 and a style width
// of 6 give 6.
int LineDockLayout::splitterWidth() const
{
    const QWidget* dock = dockWidget();
    const int w = dock ? dock->style()->pixelMetric(QStyle::PM_SplitterWidth, nullptr, dock) : 0;
    return std::max(spacing(), w);
}

int LineDockLayout::scrollBarThickness() const
{
    return cross(m_scrollBar->sizeHint());
}

void LineDockLayout::insertWidget(int index, QWidget* widget, bool show, bool scrollTo)
{
    if (!widget)
        return;
    if (widget->parentWidget() != dockWidget())
        widget->setParent(dockWidget());
    // Changing the parent hides a widget, so without show a newly adopted one counts as empty and
    // takes no room until it is shown.
    if (show)
        widget->show();
    auto* item = new LineDockLayoutItem(widget);
    // As unsigned, -1 becomes the largest number, so any negative or too large index appends: with
    // three items, -1 gives 3.
    const int at = int(std::min<unsigned>(unsigned(index), unsigned(m_items.size())));
    m_items.insert(at, item);
    invalidate();
    if (scrollTo)
        emit scrollToWidget(widget);
}

void LineDockLayout::addItem(QLayoutItem* item)
{
    if (!item)
        return;
    if (QWidget* widget = item->widget()) {
        widget->setParent(dockWidget());
        widget->show();
    }
    // Items come here only from this layout's own users: the toolkit hands
    // plain widget items, which are kept as they are.
    m_items.append(static_cast<LineDockLayoutItem*>(item));
    invalidate();
}

// Gives null outside the list, which ends the toolkit's walks over the items and lets dragTo()
// cope with a dragHandle of -1.
QLayoutItem* LineDockLayout::itemAt(int index) const
{
    return m_items.value(index, nullptr);
}

int LineDockLayout::count() const
{
    return m_items.size();
}

// Hands the item to the caller, who must delete it.
QLayoutItem* LineDockLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    // Leaves the list before the reparenting below: setParent() sends the dock a ChildRemoved
    // event, on which QLayout searches the items for that widget and must not find it again.
    LineDockLayoutItem* item = m_items.takeAt(index);
    // Through the toolkit's ChildRemoved the widget has already left the
    // dock, and when it is being deleted only its QObject part is left: the
    // layout then lets it be.
    QWidget* widget = item->widget();
    QWidget* dock = dockWidget();
    if (widget && dock && dock->children().contains(widget))
        widget->setParent(nullptr);
    // An emptied line goes away after the current event.
    if (m_items.isEmpty() && dock)
        QTimer::singleShot(0, dock, &QObject::deleteLater);
    // Handles and records name items by index, so they are void once an item is gone: after item 1
    // is taken, the former item 2 answers to 1.
    invalidate();
    return item;
}

void LineDockLayout::setupGeometry() const
{
    if (!m_dirty)
        return;
    std::vector<Record> records;
    for (int i = 0; i < m_items.size(); ++i) {
        QLayoutItem* item = m_items[i];
        if (item->isEmpty())
            continue;
        Record r;
        r.hint = item->sizeHint();
        r.maximum = item->maximumSize();
        r.minimum = item->minimumSize();
        // Empty items are skipped, so records and items do not line up: with item 1 hidden, item 2
        // has record 1.
        r.index = i;
        const bool along = item->expandingDirections() & orientation();
        // The hint is the current length, so a widget of 240 between 100 and 300 can do both,
        // while at 300 it can only shrink.
        r.canGrow = along && main(r.hint) < main(r.maximum);
        r.canShrink = along && main(r.minimum) < main(r.hint);
        records.push_back(r);
    }
    if (records.empty()) {
        // m_dirty stays set on this way out, so the next request looks again for something to
        // show.
        if (QWidget* dock = dockWidget())
            dock->hide();
        return;
    }

    // Only one record keeps its flags: in a vertical line the last flexible
    // one, in a horizontal line the last one.
    int keep = int(records.size()) - 1;
    // With records 0 and 1 flexible and 2 fixed, a vertical line keeps 1, while a horizontal one
    // keeps 2 and so has nothing that stretches.
    if (!isHorizontal()) {
        keep = -1;
        for (int i = int(records.size()) - 1; i >= 0; --i)
            if (records[i].canGrow || records[i].canShrink) {
                keep = i;
                break;
            }
    }
    for (int i = 0; i < int(records.size()); ++i)
        if (i != keep)
            records[i].canGrow = records[i].canShrink = false;

    const int g = splitterWidth();
    long long gaps = 0;
    for (size_t i = 0; i + 1 < records.size(); ++i)
        gaps += main(records[i].hint) < main(records[i].maximum) ? g : spacing();

    long long minMain = gaps;
    int minCross = 0;
    long long maxMain = 0;
    int maxCross = SizeCap;
    int largestMinCross = 0;
    long long hintMain = gaps;
    int hintCross = 0;
    for (const Record& r : records) {
        minMain += main(r.minimum);
        minCross = std::max(minCross, cross(r.minimum));
        maxMain = capped(maxMain + main(r.maximum));
        largestMinCross = std::max(largestMinCross, cross(r.minimum));
        // The cross maximum is the smallest one met, but not below the largest minimum so far.
        // Limits 100 to 200 followed by 250 to 400 give 200, then 250. In the reverse order the
        // loop ends at 200, and expandedTo(minimum) below lifts it to 250.
        maxCross = capped(std::min(std::max(largestMinCross, maxCross), cross(r.maximum)));
        hintMain += main(r.hint);
        hintCross = std::max(hintCross, cross(r.hint));
    }
    const QSize minimum = sized(capped(minMain), capped(minCross));
    QSize maximum = sized(capped(maxMain + gaps), maxCross).expandedTo(minimum);
    int crossHint = 0;
    // A negative hint means invalidate() has run: the cross length is then taken afresh from the
    // widgets' current sizes and the layout's own.
    if (m_hint.width() < 0 || m_hint.height() < 0)
        crossHint = std::max(cross(geometry().size()), hintCross);
    else
        crossHint = cross(m_hint);
    const QSize hint = sized(capped(hintMain), crossHint).expandedTo(minimum).boundedTo(maximum);

    m_records = std::move(records);
    m_minimum = minimum;
    m_maximum = maximum;
    m_hint = hint;
    m_dirty = false;
}

QSize LineDockLayout::sizeHint() const
{
    setupGeometry();
    QSize s = m_hint;
    if (m_scrollBar->isVisible()) {
        // Leaves room for the bar beside the widest minimum: hint 205, minimum 200 and a bar of 12
        // give 212, while a hint of 260 stays.
        const int c = std::max(cross(s), cross(m_minimum) + scrollBarThickness());
        s = sized(main(s), c);
    }
    return s;
}

QSize LineDockLayout::minimumSize() const
{
    setupGeometry();
    QSize s = m_minimum;
    // A scrolling line need not fit whole, so the overflow comes off its minimum: 900 with an
    // overflow of 300 asks for 600.
    if (m_scrollBar->isVisible())
        s = sized(std::max(0, main(s) - m_overflow), cross(s) + scrollBarThickness());
    return s;
}

QSize LineDockLayout::maximumSize() const
{
    setupGeometry();
    QSize s = m_maximum;
    if (m_scrollBar->isVisible())
        s = sized(main(s), capped(std::max(cross(s), cross(m_minimum) + scrollBarThickness())));
    return s;
}

void LineDockLayout::invalidate()
{
    // Placing the bar and the widgets in setGeometry() can call back here, which would clear the
    // handles being collected.
    if (m_layoutGuard)
        return;
    m_handles.clear();
    m_records.clear();
    m_hint = QSize(-1, -1);
    m_dirty = true;
    QLayout::invalidate();
}

void LineDockLayout::setGeometry(const QRect& rect)
{
    if (!m_dirty && rect == geometry())
        return;
    bool mainChanged = false;
    const QRect old = geometry();
    // QLayout::invalidate() resets the stored rectangle, so old is valid only if nothing was
    // invalidated since the last pass. A mere resize of the dock may therefore shrink a widget,
    // while a line made too long by a drag or an insertion scrolls.
    if (m_scrollBar->isHidden() && old.isValid())
        mainChanged = isHorizontal() ? rect.width() != old.width() : rect.height() != old.height();

    setupGeometry();
    // A copy, because the shares below hold for this pass only. Until the next invalidation every
    // resize starts from the same lengths: a widget recorded at 240 and stretched to 300 goes to
    // 280 from 240, not from 300.
    std::vector<Record> records = m_records;
    if (records.empty())
        return;
    // There must be no return between here and the end, or invalidate() would stay without effect.
    m_layoutGuard = true;
    QLayout::setGeometry(rect);

    const int g = splitterWidth();
    const int rectMain = main(rect.size());
    long long needed = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        const Record& r = records[i];
        needed += main(r.hint);
        if (i + 1 < records.size()) {
            const bool fixed = main(r.maximum) <= main(r.hint) && main(r.hint) <= main(r.minimum);
            needed += fixed ? spacing() : g;
        }
    }
    // Positive is missing length, negative is spare. Lengths 200 and 300 with a gap of 6 in 600
    // give -94; if the second may reach 350, it takes 50 and 44 stay free. In 450 the overflow is
    // 56; if the second may shrink by 30, the bar scrolls the other 26.
    int overflow = capped(needed - rectMain);

    // While dragging, widgets up to the dragged handle keep their lengths.
    const auto clearDragged = [&] {
        if (!dragging)
            return;
        // Otherwise this pass could undo the length that dragTo() has just set.
        for (Record& r : records)
            if (r.index <= dragHandle)
                r.canGrow = r.canShrink = false;
    };
    int change = 0;
    int participants = 0;
    bool growing = false;
    if (overflow < 0) {
        clearDragged();
        long long room = 0;
        for (const Record& r : records)
            if (r.canGrow) {
                room += main(r.maximum) - main(r.hint);
                ++participants;
            }
        change = int(std::min<long long>(room, -overflow));
        growing = true;
    } else if (overflow > 0 && mainChanged) {
        clearDragged();
        long long room = 0;
        for (const Record& r : records)
            if (r.canShrink) {
                room += main(r.minimum) - main(r.hint);
                ++participants;
            }
        change = int(std::max<long long>(room, -overflow));
    }
    overflow += change;
    for (Record& r : records) {
        if (participants <= 0 || change == 0)
            break;
        if (!(growing ? r.canGrow : r.canShrink))
            continue;
        // setupGeometry() leaves at most one flexible record, which takes the whole change. With
        // more, the remainder would move on: 10 among three goes as 3, 3 and 4.
        int share = change / participants;
        const int length = main(r.hint);
        share = std::clamp(length + share, main(r.minimum), main(r.maximum)) - length;
        r.hint = sized(length + share, cross(r.hint));
        change -= share;
        --participants;
    }

    const bool showBar = overflow > 0;
    // Keeps the end of a line that got shorter in view: an offset of -120 with an overflow of 80
    // becomes -80.
    if (showBar)
        m_scrollOffset = std::max(m_scrollOffset, -overflow);
    m_overflow = overflow;

    QRect area = rect;
    if (showBar) {
        const int t = scrollBarThickness();
        QRect bar;
        if (!isHorizontal()) {
            if (m_lineFlags == 1) {
                // The bar reaches one pixel beyond the rectangle: with left 0 and thickness 12 it
                // covers -1 to 10 and the widgets start at 11.
                bar = QRect(QPoint(rect.left() - 1, rect.top()), QPoint(rect.left() + t - 2, rect.bottom() + 1));
                area.setLeft(rect.left() + t - 1);
            } else {
                bar = QRect(QPoint(rect.right() - t + 2, rect.top()), QPoint(rect.right() + 1, rect.bottom() + 1));
                area.setRight(rect.right() - t + 1);
            }
        } else if (m_lineFlags == 8) {
            bar = QRect(QPoint(rect.left(), rect.bottom() - t + 2), QPoint(rect.right(), rect.bottom() + 1));
            area.setBottom(rect.bottom() - t + 1);
        } else {
            bar = QRect(QPoint(rect.left(), rect.top()), QPoint(rect.right(), rect.top() + t - 1));
            area.setTop(rect.top() + t - 1);
        }
        m_scrollBar->setGeometry(bar);
        m_scrollBar->setPageStep(rectMain);
        // The range comes before the value, which the slider clips to the range it has.
        m_scrollBar->setRange(0, overflow);
        m_scrollBar->setValue(-m_scrollOffset);
    }
    m_scrollBar->setVisible(showBar);

    m_handles.clear();
    int position = (isHorizontal() ? area.left() : area.top()) + (showBar ? m_scrollOffset : 0);
    // The margins do not move the widgets; they only cut what shows of them.
    const QRect visible = area.intersected(rect.marginsRemoved(contentsMargins()));
    for (const Record& r : records) {
        LineDockLayoutItem* item = m_items[r.index];
        const int length = main(r.hint);
        const QRect placed = isHorizontal() ? QRect(position, area.top(), length, area.height())
                                            : QRect(area.left(), position, area.width(), length);
        if (length < main(r.maximum) || length > main(r.minimum)) {
            // The handle fills the gap after its widget: one ending at 199 with g 6 has its handle
            // on 200 to 205, and the next starts at 206. Handles scrolled out of the area are left
            // out.
            const int thickness = std::max(1, g);
            const QRect handle = isHorizontal()
                                     ? QRect(placed.right() + 1, area.top(), thickness, area.height())
                                     : QRect(area.left(), placed.bottom() + 1, area.width(), thickness);
            const QRect clipped = handle.intersected(area);
            if (!clipped.isEmpty())
                m_handles[r.index] = clipped;
            position += length + g;
        } else {
            position += length + spacing();
        }
        if (QWidget* widget = item->widget()) {
            // The mask is in the widget's own coordinates: one placed at -50 shows from its pixel
            // 50 on. A widget wholly out of view gets a region outside itself, since an empty mask
            // would mean none and hiding it would drop it from the line.
            const QRect inside = placed.intersected(visible);
            if (inside.isEmpty())
                widget->setMask(QRegion(-1, -1, 1, 1));
            else
                widget->setMask(QRegion(inside.translated(-placed.topLeft())));
            widget->lower();
            // Placed directly: a scrolled widget may start before the line.
            widget->setGeometry(placed);
        }
    }
    m_layoutGuard = false;
}

// A hit stores the handle's index in dragHandle. During a drag it answers true without looking, so
// the cursor may leave the handle without changing which one is moved.
bool LineDockLayout::handleAt(const QPoint& globalPos)
{
    if (dragging)
        return true;
    QWidget* dock = dockWidget();
    if (!dock)
        return false;
    const QPoint p = dock->mapFromGlobal(globalPos);
    const int m = int(Orvik::Style::scale());
    for (const auto& [index, handle] : m_handles) {
        const QRect wide = isHorizontal() ? handle.adjusted(-m, 0, m, 0) : handle.adjusted(0, -m, 0, 0);
        if (wide.contains(p)) {
            dragHandle = index;
            return true;
        }
    }
    return false;
}

bool LineDockLayout::dragTo(const QPoint& globalPos)
{
    if (!dragging || globalPos == lastDragPos)
        return false;
    const int d = isHorizontal() ? globalPos.x() - lastDragPos.x() : globalPos.y() - lastDragPos.y();
    // lastDragPos stays as it is here, so of two moves by 3 the second counts as 6.
    if (std::abs(d) < 4)
        return false; // small moves add up
    QLayoutItem* item = itemAt(dragHandle);
    if (!item || item->isEmpty())
        return false;
    const QRect g = item->geometry();
    const int old = main(g.size());
    const int wanted = old + d;
    // From 240 with a maximum of 300, a move of 80 wants 320 and gets 300, and the cursor goes
    // back by 20.
    const int length = std::min(std::max(wanted, main(item->minimumSize())), main(item->maximumSize()));
    QPoint p = globalPos;
    if (length != wanted) {
        // Keep the cursor on the handle at a limit.
        if (isHorizontal())
            p.rx() += length - wanted;
        else
            p.ry() += length - wanted;
        QCursor::setPos(p);
    }
    // At a limit the cursor was put back by the whole move, so lastDragPos still fits along the
    // line.
    if (length == old)
        return false;
    const QRect next(g.topLeft(), sized(length, cross(g.size())));
    // The new size goes straight to the widget, where the item's sizeHint() finds it in the next
    // pass.
    if (QWidget* widget = item->widget())
        widget->setGeometry(next);
    else
        item->setGeometry(next);
    lastDragPos = p;
    invalidate();
    return true;
}

void LineDockLayout::onValueChanged(int value)
{
    m_scrollOffset = -value;
    invalidate();
}

void LineDockLayout::onShowScrollBar()
{
    invalidate();
}

void LineDockLayout::onChildGroupTabChanged(int)
{
    if (auto* widget = qobject_cast<QWidget*>(sender()))
        onScrollToWidget(widget);
}

void LineDockLayout::onScrollToWidget(const QWidget* widget)
{
    if (!widget)
        return;
    const int barStart = isHorizontal() ? m_scrollBar->x() : m_scrollBar->y();
    const int value = m_scrollBar->value();
    // The position within the whole line, not on screen: a widget at 350 with the bar at 0 and
    // value 100 lies at 450.
    const int top = (isHorizontal() ? widget->x() : widget->y()) - barStart + value;
    const int length = main(widget->size());
    const int bottom = top + length;
    const int page = m_scrollBar->pageStep();
    if (top >= value && bottom <= value + page)
        return;
    if (length <= page) {
        if (top < value)
            m_scrollBar->setValue(top);
        if (bottom <= value + page)
            return;
        // Scrolls just far enough: from 450 to 650 with a page of 400, the value becomes 250.
        m_scrollBar->setValue(bottom - page);
        return;
    }
    // Longer than a page, so its start is shown.
    m_scrollBar->setValue(top);
}

} // namespace Orvik::GUI
