#pragma once

#include <QItemDelegate>

namespace Orvik::GUI {

// Paints an item whose decoration is a colour, icon or pixmap as that picture
// alone (a colour as a swatch of the decoration size), untinted when selected
// and without text; other items paint as usual.
class ColorDelegate : public QItemDelegate {
    Q_OBJECT

public:
    using QItemDelegate::QItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void drawDecoration(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                        const QPixmap& pixmap) const override;
    void drawFocus(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect) const override;
};

} // namespace Orvik::GUI
