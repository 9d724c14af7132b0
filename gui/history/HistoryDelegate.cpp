/*
 * Draws the rows of the history tree and signals when an edit has been written back. Painting
 * takes two steps: paint() reads the row's roles into members, then the base class calls back into
 * drawDisplay(), which uses them for colours, the trailing icon and the child count. Those members
 * describe one row at a time, so drawDisplay() relies on paint() having run for the same index.
 * The delegate's parent should be the tree itself, since expansion, the fake-disabled state and
 * the edited item are looked up through it.
 */
#include "gui/history/HistoryDelegate.h"

#include "gui/history/HistoryTree.h"
#include "gui/style/StylePalette.h"
#include "gui/style/StyleServices.h"

#include <QApplication>
#include <QPainter>
#include <QTextLayout>

namespace Orvik::GUI {

namespace {

constexpr int kSelectedTextRole = 71;

// A fake-disabled list is painted like an enabled one.
void enableFakeDisabled(QStyleOptionViewItem& option, const QObject* parent)
{
    if (option.state & QStyle::State_Enabled)
        return;
    const auto* widget = qobject_cast<const QWidget*>(parent);
    if (!widget || !Style::isFakeDisabled(widget))
        return;
    option.state |= QStyle::State_Enabled;
    // Only a disabled group is replaced, so an inactive one keeps its colours.
    if (option.palette.currentColorGroup() == QPalette::Disabled)
        option.palette.setCurrentColorGroup(QPalette::Active);
}

// The item delegate's text drawing: lines elided one by one, clipped when
// they still overflow.
void drawLines(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect, QString text)
{
    // Both kinds of line break become one, so a single split finds every line.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    const QFontMetrics metrics(option.font);
    QStringList lines = text.split(QChar::LineSeparator);
    const bool wrap = option.features & QStyleOptionViewItem::WrapText;
    for (QString& line : lines)
        if (!wrap && metrics.horizontalAdvance(line) > rect.width())
            line = metrics.elidedText(line, option.textElideMode, rect.width());
    int flags = int(QStyle::visualAlignment(option.direction, option.displayAlignment));
    if (wrap)
        flags |= Qt::TextWordWrap;
    painter->save();
    // Intersecting keeps the clip already set on the painter, such as the exposed area.
    painter->setClipRect(rect, Qt::IntersectClip);
    painter->setFont(option.font);
    painter->drawText(rect, flags, lines.join(QLatin1Char('\n')));
    painter->restore();
}

} // namespace

HistoryDelegate::HistoryDelegate(QObject* parent) : QItemDelegate(parent) {}

void HistoryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    enableFakeDisabled(opt, parent());
    m_dimmed = false;
    const QVariant row = index.data(RowRole);
    // Rows after lastActiveRow are dimmed: if it is 4, row 5 is dimmed and row 4 is not. A row
    // without a number, or with a zero PlainRole, stays undimmed.
    if (row.isValid() && index.data(PlainRole).toInt() != 0)
        m_dimmed = lastActiveRow < row.toInt();
    m_childCount = index.data(ChildCountRole);
    const auto* view = qobject_cast<const QTreeView*>(parent());
    // An expanded parent gives up its icon; collapsed it shows its own again.
    if (m_childCount.toInt() > 0 && view && view->isExpanded(index))
        m_trailingIcon = QIcon();
    else
        m_trailingIcon = qvariant_cast<QIcon>(index.data(BrushIconRole));
    QItemDelegate::paint(painter, opt, index);
}

void HistoryDelegate::drawDisplay(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                                  const QString& text) const
{
    QStyleOptionViewItem opt = option;
    enableFakeDisabled(opt, parent());
    QPalette::ColorGroup group;
    // A trailing icon overrides dimming, so such a row keeps its normal text colour.
    if (!(opt.state & QStyle::State_Enabled) || (m_dimmed && m_trailingIcon.isNull()))
        group = QPalette::Disabled;
    else
        group = (opt.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    const bool selected = opt.state & QStyle::State_Selected;
    if (selected)
        painter->setPen(Style::color(kSelectedTextRole, opt.palette.color(QPalette::Light)));
    else
        painter->setPen(opt.palette.color(group, QPalette::Text));
    if (text.isEmpty())
        return;
    if (opt.state & QStyle::State_Editing) {
        painter->save();
        painter->setPen(opt.palette.color(group, QPalette::Text));
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // The same margin QItemDelegate puts around its text.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = rect.adjusted(margin, 0, -margin, 0);
    QRect layoutRect = textRect;
    QString count = m_childCount.isValid() ? m_childCount.toString() : QString();
    if (!count.isEmpty()) {
        const int width = QFontMetrics(opt.font).horizontalAdvance(count);
        // Reserves the count's width at the right: a right edge of 109 and a count 20 wide leave
        // 89. If the count needs the whole width, the rectangle becomes invalid, and the count is
        // dropped in favour of the text.
        layoutRect.setRight(layoutRect.right() - std::min(width, layoutRect.width()));
        if (!layoutRect.isValid()) {
            layoutRect = textRect;
            count.clear();
        }
    }
    if (!m_trailingIcon.isNull()) {
        const int h = rect.height();
        // The icon takes a square of the row's height, plus a gap of 2 before a count. With right
        // edge 89 and height 16 the text ends at 71 and the icon covers 72 to 87.
        layoutRect.setRight(layoutRect.right() - h - (count.isEmpty() ? 0 : 2));
        const QPixmap pixmap =
            m_trailingIcon.pixmap(QSize(h, h), selected ? QIcon::Selected : QIcon::Normal, QIcon::Off);
        painter->drawPixmap(QPoint(layoutRect.right() + 1, textRect.top()), pixmap);
    }
    drawLines(painter, opt, layoutRect, text);
    if (!count.isEmpty()) {
        painter->save();
        painter->setFont(opt.font);
        painter->drawText(textRect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, count);
        painter->restore();
    }
}

void HistoryDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // The base class writes the value first, so EndEditor's receivers find the model already
    // updated.
    QItemDelegate::setModelData(editor, model, index);
    QTreeWidgetItem* item = nullptr;
    // The item is looked up only in the tree's own model; otherwise the signal carries null.
    if (auto* tree = qobject_cast<HistoryTree*>(parent()); tree && tree->model() == model)
        item = tree->ItemFromIndex(index);
    emit const_cast<HistoryDelegate*>(this)->EndEditor(item);
}

void HistoryDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const
{
    if (!editor)
        return;
    QStyleOptionViewItem opt = option;
    opt.displayAlignment = Qt::AlignLeft | Qt::AlignTop;
    // With this off, doLayout() keeps the text's own size, aligned top left, instead of stretching
    // the editor over the free space.
    opt.showDecorationSelected = false;
    QRect checkRect;
    QRect decorationRect = rect(opt, index, Qt::DecorationRole);
    QRect textRect = rect(opt, index, Qt::DisplayRole);
    doLayout(opt, &checkRect, &decorationRect, &textRect, false);
    editor->setGeometry(textRect);
}

} // namespace Orvik::GUI
