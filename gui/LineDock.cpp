/*
 * Hosts a row or column of widgets with draggable handles between them. The handle drag and the
 * cursor flag live in the LineDockLayout set up by the constructor; the widget feeds it global
 * mouse positions from press to release. For docking, dockOptionsAt turns a cursor position into a
 * drop zone with an index, and takeDock uses that index to move another dock's widgets in.
 * removeWidget and takeWidget hide the dock once it is empty.
 */
#include "gui/LineDock.h"

#include "app/SettingsGroup.h"
#include "gui/LineDockLayout.h"
#include "gui/style/StyleOptions.h"
#include "gui/style/StyleServices.h"
#include "gui/widgets/WidgetPictures.h"

#include <QHoverEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>

namespace Orvik::GUI {

namespace {
constexpr int StripDepth = 12; // rows (columns) of an item's leading drop strip
} // namespace

LineDock::LineDock(fDockArea lineFlags, QWidget* parent, Qt::WindowFlags flags) : BaseDock(parent, flags)
{
    ensureWidgetPictures();
    setAutoFillBackground(false);
    setAttribute(Qt::WA_Hover);
    setContentsMargins(0, 0, 0, 0);
    new LineDockLayout(lineFlags, this);
}

LineDockLayout* LineDock::lineLayout() const
{
    // Unchecked cast: the layout installed by the constructor must not be replaced by one of
    // another type.
    return static_cast<LineDockLayout*>(layout());
}

bool LineDock::acceptsArea(fDockArea areas) const
{
    return (areas & lineLayout()->lineFlags()) != 0;
}

fDockType LineDock::dockTypes() const
{
    return lineLayout()->dockTypes();
}

// The zone between two neighbours is the overlap of the second one's first 12 columns with a
// 12-column band at the end of the first, from right - 9 to right + 2. Widgets at x 0..99 and
// 100..199 give the band 90..101, the strip 100..111 and thus the zone 100..101. Before the first
// visible widget previous is null, so the overlap is empty and no zone exists there. Vertical
// docks do the same with rows.
PDockOptions LineDock::dockOptionsAt(const QPoint& globalPos)
{
    const QPoint p = mapFromGlobal(globalPos);
    if (!rect().contains(p))
        return {};
    LineDockLayout* line = lineLayout();
    const bool horizontal = line->isHorizontal();
    QRect previous;
    QRect found;
    int foundIndex = -1;
    bool haveFound = false;
    for (int i = 0; i < line->count(); ++i) {
        QWidget* widget = line->itemAt(i)->widget();
        if (!widget || !widget->isVisible())
            continue;
        // Mapped through the widget's own parent, which need not be this dock.
        const QRect r(widget->parentWidget() ? widget->parentWidget()->mapTo(this, widget->pos()) : widget->pos(),
                      widget->size());
        const QRect strip = horizontal ? QRect(r.left(), r.top(), StripDepth, r.height())
                                       : QRect(r.left(), r.top(), r.width(), StripDepth);
        const QRect candidate = strip.intersected(previous);
        if (candidate.contains(p)) {
            found = candidate;
            foundIndex = i;
            haveFound = true;
        }
        previous = horizontal ? QRect(QPoint(r.right() - 9, r.top()), QPoint(r.right() + 2, r.bottom()))
                              : QRect(QPoint(r.left(), r.bottom() - 9), QPoint(r.right(), r.bottom() + 2));
    }
    // previous is now the band of the last visible widget; a hit there means index -1, the value
    // addWidget passes as well.
    if (previous.contains(p)) {
        found = previous;
        foundIndex = -1;
        haveFound = true;
    }
    if (!haveFound)
        return {};
    auto options = std::make_shared<Options>();
    options->zone = found;
    options->lineFlags = line->lineFlags();
    options->index = foundIndex;
    return options;
}

void LineDock::takeDock(QWidget* dragged, PDockOptions options)
{
    auto* source = qobject_cast<LineDock*>(dragged);
    if (!source || source == this)
        return;
    const auto* lineOptions = dynamic_cast<const Options*>(options.get());
    int index = lineOptions ? lineOptions->index : -1;
    LineDockLayout* from = source->lineLayout();
    const int n = from->count();
    for (int i = 0; i < n; ++i) {
        // Taking index 0 works throughout because the remaining items move up; n was read before
        // the loop.
        QLayoutItem* item = from->takeAt(0);
        if (!item)
            break;
        if (QWidget* widget = item->widget()) {
            widget->removeEventFilter(source);
            // The next widget goes one past where this one landed, so the order is kept: a start
            // at 2 fills 2, 3, 4. After -1 it continues from the real index.
            index = insertWidget(index, widget, true, true) + 1;
        }
        delete item;
    }
}

void LineDock::saveState(Orvik::SettingsGroupRO* group)
{
    if (!group)
        return;
    Orvik::SettingsArrayRW array(*group, QStringLiteral("LineDock"), -1);
    // The size hint is saved, not the current size.
    const QSize hint = sizeHint();
    array.setValue(QStringLiteral("SavedWidth"), hint.width());
    array.setValue(QStringLiteral("SavedHeight"), hint.height());
}

void LineDock::addWidget(QWidget* widget)
{
    if (widget)
        insertWidget(-1, widget, !widget->isHidden(), false);
}

int LineDock::insertWidget(int index, QWidget* widget, bool show, bool scrollTo)
{
    LineDockLayout* line = lineLayout();
    line->insertWidget(index, widget, show, scrollTo);
    // Looked up afterwards, since index may have been -1.
    return line->indexOf(widget);
}

void LineDock::removeWidget(QWidget* widget)
{
    LineDockLayout* line = lineLayout();
    const int index = widget ? line->indexOf(widget) : -1;
    if (index < 0)
        return;
    // Deletes the layout item; the widget itself stays alive with its owner.
    delete line->takeAt(index);
    if (line->count() == 0)
        hide();
}

QWidget* LineDock::takeWidget(int index)
{
    LineDockLayout* line = lineLayout();
    QLayoutItem* item = line->takeAt(index);
    if (!item)
        return nullptr;
    QWidget* widget = item->widget();
    delete item;
    if (line->count() == 0)
        hide();
    return widget;
}

bool LineDock::hoverEnter(QHoverEvent* e)
{
    return hoverMove(e);
}

// cursorShown marks that the split cursor is set, so that further moves over a handle don't load
// it again. True is returned just when the cursor is first set; other moves return false and pass
// on to the base class.
bool LineDock::hoverMove(QHoverEvent* e)
{
    LineDockLayout* line = lineLayout();
    const QPoint global = mapToGlobal(e->posF().toPoint());
    if (line->cursorShown) {
        if (!line->handleAt(global)) {
            unsetCursor();
            line->cursorShown = false;
        }
        return false;
    }
    if (!line->handleAt(global))
        return false;
    line->cursorShown = true;
    setCursor(Orvik::Style::loadCursor(line->isHorizontal() ? "split_hor_cursor.svg" : "split_ver_cursor.svg", -1, -1));
    return true;
}

bool LineDock::hoverLeave(QHoverEvent*)
{
    LineDockLayout* line = lineLayout();
    if (line->cursorShown) {
        unsetCursor();
        line->cursorShown = false;
    }
    return false;
}

void LineDock::applyStyleMetrics()
{
    LineDockLayout* line = lineLayout();
    line->setSpacing(style()->pixelMetric(QStyle::PM_SplitterWidth, nullptr, this));
    Orvik::Style::StyleOptionLineDock opt;
    opt.orientation = line->isHorizontal() ? Orvik::Style::StyleOptionLineDock::Horizontal
                                           : Orvik::Style::StyleOptionLineDock::Vertical;
    line->setContentsMargins(style()->pixelMetric(Orvik::Style::PM_LineDockMarginLeft, &opt, this),
                             style()->pixelMetric(Orvik::Style::PM_LineDockMarginTop, &opt, this),
                             style()->pixelMetric(Orvik::Style::PM_LineDockMarginRight, &opt, this),
                             style()->pixelMetric(Orvik::Style::PM_LineDockMarginBottom, &opt, this));
}

bool LineDock::event(QEvent* e)
{
    bool accepted = false;
    switch (e->type()) {
    case QEvent::HoverEnter: accepted = hoverEnter(static_cast<QHoverEvent*>(e)); break;
    case QEvent::HoverLeave: accepted = hoverLeave(static_cast<QHoverEvent*>(e)); break;
    case QEvent::HoverMove: accepted = hoverMove(static_cast<QHoverEvent*>(e)); break;
    default: break;
    }
    return accepted ? true : BaseDock::event(e);
}

void LineDock::mousePressEvent(QMouseEvent* e)
{
    // Starts ignored, so a press off the handles passes to the parent widget.
    e->ignore();
    if (e->button() != Qt::LeftButton)
        return;
    LineDockLayout* line = lineLayout();
    line->lastDragPos = e->globalPos();
    if (line->handleAt(line->lastDragPos)) {
        line->dragging = true;
        activateWindow();
        e->accept();
    }
}

void LineDock::mouseMoveEvent(QMouseEvent* e)
{
    e->setAccepted(lineLayout()->dragTo(e->globalPos()));
}

void LineDock::mouseReleaseEvent(QMouseEvent* e)
{
    LineDockLayout* line = lineLayout();
    if (e->button() == Qt::LeftButton && line->dragging) {
        line->dragging = false;
        line->dragHandle = -1;
        // Invalidating and setting the same rectangle asks the layout to place its items anew with
        // no drag active.
        line->invalidate();
        line->setGeometry(line->geometry());
    }
    e->ignore();
}

void LineDock::paintEvent(QPaintEvent*)
{
    LineDockLayout* line = lineLayout();
    Orvik::Style::StyleOptionLineDockFrame opt;
    opt.initFrom(this);
    opt.rect = contentsRect();
    // Stands for the direction: top for a row, left for a column.
    opt.dockArea = line->isHorizontal() ? Qt::TopDockWidgetArea : Qt::LeftDockWidgetArea;
    const QMargins m = line->contentsMargins();
    opt.leftMargin = m.left();
    opt.topMargin = m.top();
    opt.rightMargin = m.right();
    opt.bottomMargin = m.bottom();
    QPainter painter(this);
    style()->drawComplexControl(Orvik::Style::CC_LineDockFrame, &opt, &painter, this);
}

void LineDock::resizeEvent(QResizeEvent* e)
{
    if (e->size() != e->oldSize())
        lineLayout()->invalidate();
    BaseDock::resizeEvent(e);
}

void LineDock::changeEvent(QEvent* e)
{
    // Spacing and margins come from the style, so a new style needs them read again.
    if (e->type() == QEvent::StyleChange)
        applyStyleMetrics();
    BaseDock::changeEvent(e);
}

} // namespace Orvik::GUI
