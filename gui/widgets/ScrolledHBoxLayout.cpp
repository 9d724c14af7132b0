/*
 * Lays items out in one row at their hinted widths and, when the row is longer than its room,
 * shows part of it between two scroll buttons. setGeometry works out the visible part and places
 * everything; a click then shifts the items through moveBy without a new layout pass. The pixels
 * hidden before and after the visible part are kept as two counts whose sum stays the excess
 * length. The buttons share the item list with the row's content, so the measuring and moving code
 * has to skip them.
 */
#include "gui/widgets/ScrolledHBoxLayout.h"

#include <QRegion>
#include <QVariant>
#include <QToolButton>
#include <QWidgetItem>

namespace Orvik::GUI {

ScrolledHBoxLayout::ScrolledHBoxLayout(QWidget* parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    const auto makeButton = [&](Qt::ArrowType arrow, int which) {
        auto* button = new QToolButton(parent);
        button->setArrowType(arrow);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        // isScrollButton only tests that this property exists; the value tells back from forward.
        button->setProperty("LayoutScrollButtons", which);
        button->hide();
        connect(button, &QToolButton::clicked, this, &ScrolledHBoxLayout::OnScrollClicked);
        return button;
    };
    m_back = makeButton(Qt::LeftArrow, 0);
    m_forward = makeButton(Qt::RightArrow, 1);
    // The buttons are items of their own, placed at the row's ends.
    m_items.append(new QWidgetItem(m_back));
    m_items.append(new QWidgetItem(m_forward));
}

ScrolledHBoxLayout::~ScrolledHBoxLayout()
{
    // Deletes the layout items only: a QWidgetItem does not delete its widget, which stays with
    // its parent.
    qDeleteAll(m_items);
}

bool ScrolledHBoxLayout::isScrollButton(const QWidget* widget)
{
    return widget && widget->property("LayoutScrollButtons").isValid();
}

void ScrolledHBoxLayout::addItem(QLayoutItem* item)
{
    if (item)
        m_items.append(item);
}

QLayoutItem* ScrolledHBoxLayout::itemAt(int index) const
{
    return m_items.value(index, nullptr);
}

// The caller owns the returned item; an index out of range gives null.
QLayoutItem* ScrolledHBoxLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem* item = m_items.takeAt(index);
    invalidate();
    return item;
}

int ScrolledHBoxLayout::count() const
{
    // Includes the two scroll buttons, which hold indexes 0 and 1 until something is taken out.
    return m_items.size();
}

int ScrolledHBoxLayout::rowLength() const
{
    int length = 0;
    int shown = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty() || isScrollButton(item->widget()))
            continue;
        length += item->sizeHint().width();
        ++shown;
    }
    // Gaps lie only between shown items: three of width 50 with spacing 6 give 162. A negative
    // spacing counts as 0.
    return length + qMax(0, shown - 1) * qMax(0, spacing());
}

QSize ScrolledHBoxLayout::sizeHint() const
{
    int h = 0;
    for (QLayoutItem* item : m_items)
        if (!item->isEmpty() && !isScrollButton(item->widget()))
            h = qMax(h, item->sizeHint().height());
    const QMargins m = contentsMargins();
    return QSize(rowLength() + m.left() + m.right(), h + m.top() + m.bottom());
}

QSize ScrolledHBoxLayout::minimumSize() const
{
    int h = 0;
    for (QLayoutItem* item : m_items)
        if (!item->isEmpty() && !isScrollButton(item->widget()))
            h = qMax(h, item->minimumSize().height());
    // At the least the two buttons fit.
    const int w = m_back->sizeHint().width() + m_forward->sizeHint().width();
    const QMargins m = contentsMargins();
    return QSize(w + m.left() + m.right(), h + m.top() + m.bottom());
}

// Example: a row of 300 in an area of 200 starting at 0, with buttons 16 wide, leaves pixels 16 to
// 183 visible, a width of 168, and an excess of 132.
void ScrolledHBoxLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int length = rowLength();
    const bool scrolling = length > area.width();
    m_visible = area;
    if (scrolling) {
        const int backWidth = m_back->sizeHint().width();
        const int forwardWidth = m_forward->sizeHint().width();
        m_back->setGeometry(area.left(), area.top(), backWidth, area.height());
        // QRect::right() is the last pixel inside, hence the + 1.
        m_forward->setGeometry(area.right() + 1 - forwardWidth, area.top(), forwardWidth, area.height());
        m_visible.setLeft(area.left() + backWidth);
        m_visible.setRight(area.right() - forwardWidth);
        // Less room than the buttons need: nothing of the row shows.
        if (m_visible.width() < 0)
            m_visible.setWidth(0);
    }
    const int excess = qMax(0, length - qMax(0, m_visible.width()));
    // Keeps the scroll position across layout passes but pulls it back when less is hidden; a row
    // that fits resets both counts to 0.
    m_hiddenBefore = qBound(0, m_hiddenBefore, excess);
    m_hiddenAfter = excess - m_hiddenBefore;
    m_back->setVisible(scrolling);
    m_forward->setVisible(scrolling);

    int x = m_visible.left() - m_hiddenBefore;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty() || isScrollButton(item->widget()))
            continue;
        const int w = item->sizeHint().width();
        const QRect place(x, area.top(), w, area.height());
        if (QWidget* widget = item->widget()) {
            widget->setGeometry(place);
            clip(widget);
        } else {
            item->setGeometry(place);
        }
        x += w + qMax(0, spacing());
    }
    m_back->setEnabled(m_hiddenBefore != 0);
    m_forward->setEnabled(m_hiddenAfter != 0);
}

void ScrolledHBoxLayout::clip(QWidget* widget) const
{
    const QRect g = widget->geometry();
    if (m_visible.contains(g)) {
        widget->clearMask();
        return;
    }
    const QRect inside = g.intersected(m_visible);
    // An empty region would remove the mask and show the whole widget, so a pixel outside it is
    // used instead. Masks are in the widget's own coordinates, hence the translation: a widget at
    // x 10 with the visible part starting at 16 is masked from its x 6 on.
    if (inside.isEmpty())
        widget->setMask(QRegion(-1, -1, 1, 1)); // shows nothing of it
    else
        widget->setMask(QRegion(inside.translated(-g.topLeft())));
}

// Shifts the row by step pixels, to the right when positive, and renews each widget's mask, which
// depends on its position.
void ScrolledHBoxLayout::moveBy(int step)
{
    for (QLayoutItem* item : m_items) {
        QWidget* widget = item->widget();
        if (isScrollButton(widget))
            continue;
        // The widget is moved itself: the toolkit's widget item would not
        // put it left of the layout's start.
        if (widget) {
            widget->move(widget->pos() + QPoint(step, 0));
            clip(widget);
        } else {
            item->setGeometry(item->geometry().translated(step, 0));
        }
    }
}

// Scrolls by at most what is still hidden on that side: with 30 pixels hidden after, the first
// forward click moves 24, the second 6, and then the button is disabled.
void ScrolledHBoxLayout::OnScrollClicked()
{
    const QObject* from = sender();
    if (from == m_back) {
        const int step = m_hiddenBefore >= ScrollStep ? ScrollStep : m_hiddenBefore;
        m_hiddenBefore -= step;
        m_hiddenAfter += step;
        if (step != 0)
            moveBy(step);
    } else if (from == m_forward) {
        const int step = m_hiddenAfter >= ScrollStep ? ScrollStep : m_hiddenAfter;
        m_hiddenAfter -= step;
        m_hiddenBefore += step;
        if (step != 0)
            moveBy(-step);
    }
    m_forward->setEnabled(m_hiddenAfter != 0);
    m_back->setEnabled(m_hiddenBefore != 0);
}

} // namespace Orvik::GUI
