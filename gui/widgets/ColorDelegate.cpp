/*
 * Paints item-view cells whose decoration is a colour, icon or pixmap as a picture, and hands
 * other cells to QItemDelegate. paint turns the decoration into one pixmap, lets doLayout place it
 * beside an optional check box, then draws background, check box, picture and focus line in that
 * order. drawDecoration puts the pixmap down unscaled, and drawFocus serves the cells that take
 * the base path.
 */
#include "gui/widgets/ColorDelegate.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace Orvik::GUI {

void ColorDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QVariant value = index.data(Qt::DecorationRole);
    const int type = value.isValid() ? value.userType() : QMetaType::UnknownType;
    if (type != QMetaType::QIcon && type != QMetaType::QPixmap && type != QMetaType::QColor) {
        QItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = setOptions(index, option);

    QPixmap pixmap;
    if (type == QMetaType::QColor) {
        // An empty decoration size would give a null pixmap, so 0x0 becomes 1x1.
        pixmap = QPixmap(opt.decorationSize.expandedTo(QSize(1, 1)));
        pixmap.fill(qvariant_cast<QColor>(value));
    } else {
        pixmap = decoration(opt, value);
    }

    QRect decorationRect(QPoint(0, 0), pixmap.size());
    QRect checkRect;
    Qt::CheckState checkState = Qt::Unchecked;
    const QVariant check = index.data(Qt::CheckStateRole);
    if (check.isValid()) {
        checkState = static_cast<Qt::CheckState>(check.toInt());
        checkRect = doCheck(opt, opt.rect, check);
    }
    QRect textRect;

    painter->save();
    // The rects go in as sizes and come back as positions; textRect goes in empty because no text
    // is drawn.
    doLayout(opt, &checkRect, &decorationRect, &textRect, false);
    drawBackground(painter, opt, index);
    drawCheck(painter, opt, checkRect, checkState);
    drawDecoration(painter, opt, decorationRect, pixmap);
    if (opt.state & QStyle::State_HasFocus) {
        painter->setBackgroundMode(Qt::OpaqueMode);
        painter->setPen(Qt::DotLine);
        painter->setBrush(Qt::NoBrush);
        // A one-pixel pen paints one pixel beyond the rect, so right and bottom step back by one
        // to stay inside the cell.
        painter->drawRect(QRect(opt.rect.topLeft(), QPoint(opt.rect.right() - 1, opt.rect.bottom() - 1)));
    }
    painter->restore();
}

void ColorDelegate::drawDecoration(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                                   const QPixmap& pixmap) const
{
    if (pixmap.isNull() || !rect.isValid()) {
        QItemDelegate::drawDecoration(painter, option, rect, pixmap);
        return;
    }
    // A 16x16 pixmap centred in a 20x20 rect lands 2 pixels in from its top left.
    const QRect at = QStyle::alignedRect(option.direction, option.decorationAlignment, pixmap.size(), rect);
    painter->drawPixmap(at.topLeft(), pixmap);
}

void ColorDelegate::drawFocus(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect) const
{
    if (!(option.state & QStyle::State_HasFocus))
        return;
    QStyleOptionFocusRect focus;
    focus.QStyleOption::operator=(option);
    if (rect.isValid())
        focus.rect = rect;
    // Some styles draw the focus frame only when this flag is set.
    focus.state |= QStyle::State_KeyboardFocusChange;
    const QPalette::ColorGroup group = (option.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    focus.backgroundColor =
        option.palette.color(group, (option.state & QStyle::State_Selected) ? QPalette::Highlight : QPalette::Window);
    QApplication::style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, nullptr);
}

} // namespace Orvik::GUI
