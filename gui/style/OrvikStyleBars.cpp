// OrvikStyle's menus, menu bars, scroll-bar parts, combo-box labels and tool
// bars.
#include "gui/style/OrvikStyle.h"
#include "gui/style/StyleWidgetFacts.h"
#include "gui/style/StyleDrawing.h"
#include "gui/style/StylePalette.h"

#include <QMainWindow>
#include <QPainter>
#include <QStyleOption>

#include <algorithm>

namespace Orvik::Style {

namespace {

QRect corners(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

bool OrvikStyle::drawMenuControl(ControlElement ce, const QStyleOption* opt, QPainter* p, const QWidget* w) const
{
    const QPalette& pal = opt->palette;
    const QRect rect = opt->rect;
    const bool enabled = opt->state & State_Enabled;
    switch (ce) {
    case CE_MenuItem:
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(opt))
            drawMenuItem(item, p, w);
        return true;
    case CE_MenuBarItem: {
        if ((opt->state & State_Selected) && enabled) {
            const PainterStateSaver saver(p, false);
            const bool down = opt->state & (State_Sunken | State_On);
            const QColor button = pal.color(QPalette::Button);
            p->setPen(pal.color(QPalette::Window).darker(178));
            p->setBrush(pal.window());
            p->drawRect(rect.adjusted(0, 0, -1, -1));
            p->setPen(down ? button.darker(118) : button.lighter(104));
            p->drawLine(rect.left() + 1, rect.top() + 1, rect.right() - 1, rect.top() + 1);
            p->drawLine(rect.left() + 1, rect.top() + 2, rect.left() + 1, rect.bottom() - 2);
            p->setPen(down ? button.darker(114) : button.darker(105).darker(102));
            p->drawLine(rect.left() + 1, rect.bottom() - 1, rect.right() - 1, rect.bottom() - 1);
            p->drawLine(rect.right() - 1, rect.top() + 1, rect.right() - 1, rect.bottom() - 2);
        } else {
            p->fillRect(rect, pal.window());
        }
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(opt)) {
            QStyleOptionMenuItem copy(*item);
            QCommonStyle::drawControl(ce, &copy, p, w);
        }
        return true;
    }
    case CE_MenuBarEmptyArea:
        if (w && qobject_cast<const QMainWindow*>(w->parentWidget())) {
            p->fillRect(rect, pal.window());
            const PainterStateSaver saver(p, false);
            p->setPen(pal.color(QPalette::Dark));
            p->drawLine(rect.bottomLeft(), rect.bottomRight());
        }
        return true;
    default:
        return false;
    }
}

void OrvikStyle::drawMenuItem(const QStyleOptionMenuItem* item, QPainter* p, const QWidget* w) const
{
    const PainterStateSaver saver(p, false);
    const QPalette& pal = item->palette;
    const QRect rect = item->rect;
    const bool enabled = item->state & State_Enabled;
    const bool selected = (item->state & State_Selected) && enabled;
    const bool rtl = item->direction == Qt::RightToLeft;
    const int s5 = sc(5);
    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        p->fillRect(rect, pal.color(QPalette::Window).lighter(103));
        int advance = 0;
        if (!item->text.isEmpty()) {
            p->setFont(item->font);
            drawItemText(p, corners(rect.left() + s5, rect.top(), rect.right() - s5, rect.bottom()),
                         Qt::AlignLeft | Qt::AlignVCenter, pal, enabled, item->text, QPalette::Text);
            advance = s5 + item->fontMetrics.horizontalAdvance(item->text);
        }
        p->setPen(mixColor(pal.color(QPalette::Disabled, QPalette::Window),
                           pal.color(QPalette::Disabled, QPalette::WindowText), 50));
        const int y = rect.top() + rect.height() / 2;
        if (rtl)
            p->drawLine(rect.left() + s5, y, rect.right() - advance - s5, y);
        else
            p->drawLine(rect.left() + s5 + advance, y, rect.right() - s5, y);
        return;
    }
    p->fillRect(rect, selected ? extendedColor(MenuItemHighlight, pal.color(QPalette::Dark))
                               : pal.color(QPalette::Window).lighter(103));
    const QString shape = shapeOf(w);
    const bool iconMenu = shape == QLatin1String("ToolType") || shape == QLatin1String("ToolButton") ||
                          shape == QLatin1String("IconMenu");
    const int small = pixelMetric(PM_SmallIconSize, item, w);
    const int column = iconMenu ? std::max(small, item->maxIconWidth - sc(4)) : std::max(sc(14), item->maxIconWidth);
    const bool checkable = item->checkType != QStyleOptionMenuItem::NotCheckable;

    if (checkable && item->icon.isNull()) {
        const int side = sc(12) + 1;
        QStyleOptionMenuItem mark(*item);
        mark.rect = visualRect(item->direction, rect,
                               QRect(rect.left() + sc(2), rect.top() + rect.height() / 2 - sc(6), side, side));
        if (selected)
            mark.state |= State_MouseOver;
        drawPrimitive(PE_IndicatorMenuCheckMark, &mark, p, w);
    }
    if (checkable && item->checked && !item->icon.isNull()) {
        const PainterStateSaver checkedSaver(p, false);
        const int side = iconMenu ? std::max(small, item->maxIconWidth - sc(4)) : item->maxIconWidth;
        const QRect square = visualRect(item->direction, rect,
                                        QRect(rect.left(), rect.top() + (rect.height() - side) / 2, side, side));
        p->setClipRect(rect);
        const QColor highlight = extendedColor(ToolButtonHighlight, pal.color(QPalette::Dark));
        QColor fill = mixColor(pal.color(QPalette::Window), highlight, 85);
        fill.setAlphaF(selected ? 0.5 : 1.0);
        p->setBrush(fill);
        p->setPen(mixColor(pal.color(QPalette::Window), highlight, 40));
        const int k = int(m_scale);
        p->drawRect(square.adjusted(k, k, -k, -k));
    }
    if (!item->icon.isNull()) {
        const QIcon::Mode mode = !enabled ? QIcon::Disabled : selected ? QIcon::Active : QIcon::Normal;
        const QPixmap pixmap =
            item->icon.pixmap(small, mode, checkable && item->checked ? QIcon::On : QIcon::Off);
        const QRect columnRect = visualRect(item->direction, rect, QRect(rect.left(), rect.top(), column, rect.height()));
        QRect iconRect(QPoint(), pixmap.size() / pixmap.devicePixelRatio());
        iconRect.moveCenter(columnRect.center());
        p->setPen(Qt::NoPen);
        p->setBrush(Qt::NoBrush);
        p->drawPixmap(iconRect.topLeft(), pixmap);
    }
    const QColor textColour = selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::ButtonText);
    if (!item->text.isEmpty()) {
        const PainterStateSaver textSaver(p, true);
        const int x = rect.left() + sc(3) + column;
        const QRect textRect = visualRect(
            item->direction, rect,
            QRect(x, rect.top() + sc(2), rect.width() - sc(15) - item->tabWidth - (sc(3) + column) + 1,
                  rect.height() - 2 * sc(2)));
        int flags = Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine | Qt::TextDontClip | Qt::TextShowMnemonic;
        if (!styleHint(SH_UnderlineShortcut, item, w))
            flags |= Qt::TextHideMnemonic;
        p->setPen(textColour);
        QString text = item->text;
        const int tab = text.indexOf(QLatin1Char('\t'));
        if (tab >= 0) {
            const QRect shortcut = visualRect(item->direction, rect,
                                              corners(textRect.right(), textRect.top(), rect.right(), textRect.bottom()));
            p->drawText(shortcut, flags, text.mid(tab + 1));
            text = text.left(tab);
        }
        QFont font = item->font;
        if (item->menuItemType == QStyleOptionMenuItem::DefaultItem)
            font.setBold(true);
        p->setFont(font);
        p->drawText(textRect, flags, text);
    }
    if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
        const int d = (rect.height() - 4) / 2;
        QStyleOptionMenuItem arrow(*item);
        arrow.rect = visualRect(item->direction, rect,
                                QRect(rect.right() - 4 - d + 1, rect.top() + rect.height() / 2 - (rect.height() - 4) / 4, d, d));
        drawPrimitive(rtl ? PE_IndicatorArrowLeft : PE_IndicatorArrowRight, &arrow, p, w);
    }
}

void OrvikStyle::drawScrollBarPart(ControlElement ce, const QStyleOptionSlider* bar, QPainter* p, const QWidget* w) const
{
    const QPalette& pal = bar->palette;
    const QRect rect = bar->rect;
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const QString shape = shapeOf(w);
    const bool over = shape == QLatin1String("ScrollOver");
    const bool hover = (bar->state & State_MouseOver) && (bar->state & State_Enabled);
    const bool down = bar->state & (State_Sunken | State_On);
    const QColor midlight = pal.color(QPalette::Active, QPalette::Midlight);
    const PainterStateSaver saver(p, false);

    if (ce == CE_ScrollBarAddLine || ce == CE_ScrollBarSubLine) {
        const bool rtl = bar->direction == Qt::RightToLeft;
        const bool atStart = (ce == CE_ScrollBarSubLine) != rtl;
        QRect r = rect;
        if (horizontal) {
            if (!atStart)
                r.adjust(-1, 0, over ? -2 : -1, 0);
            r.setBottom(r.bottom() - 1);
        } else {
            r.setRight(r.right() - 1);
            if (!atStart)
                r.adjust(0, -1, 0, over ? -2 : -1);
        }
        if (over && !atStart) {
            p->setPen(pal.color(QPalette::Window));
            if (horizontal)
                p->drawLine(rect.topRight(), rect.bottomRight());
            else
                p->drawLine(rect.bottomLeft(), rect.bottomRight());
        }
        p->setPen(midlight);
        p->setBrush(pal.window());
        p->setClipRect(rect);
        p->drawRect(r);
        QColor arrow = extendedColor(SliderArrow, pal.color(QPalette::BrightText));
        if (hover)
            arrow = arrow.lighter(down ? 120 : 110);
        p->setPen(arrow);
        const int lines = shape == QLatin1String("ScrollMidi") ? sc(3) : shape == QLatin1String("ScrollMini") ? sc(2) : sc(4);
        const int offset = shape == QLatin1String("ScrollMini") ? sc(1) : sc(2);
        const int direction = horizontal ? (atStart ? 0 : 2) : (atStart ? 1 : 3);
        drawArrow(p, rect.center(), lines, offset, direction);
        return;
    }
    if (ce == CE_ScrollBarAddPage || ce == CE_ScrollBarSubPage) {
        const QRect r = horizontal ? rect.adjusted(-1, 0, 0, -1) : rect.adjusted(0, -1, -1, 0);
        p->setPen(midlight);
        p->setBrush(pal.window());
        p->setClipRect(rect);
        p->drawRect(r);
        return;
    }
    // CE_ScrollBarSlider
    if (!rect.isValid())
        return;
    QColor fill = pal.color(QPalette::Button);
    if (bar->state & State_MouseOver)
        fill = fill.lighter(down ? 120 : 110);
    p->setBrush(fill);
    p->setPen(extendedColor(SliderFrame, pal.color(QPalette::Active, QPalette::Mid)));
    const QRect r = horizontal ? rect.adjusted(0, 1, -1, -2) : rect.adjusted(1, 0, -2, -1);
    p->drawRect(r);
    const int k = int((shape == QLatin1String("ScrollMidi") ? 1 : shape == QLatin1String("ScrollMini") ? 0 : 2) * m_scale);
    const int gap = sc(2);
    p->setPen(midlight);
    if (horizontal) {
        const int c = (r.left() + r.right()) / 2 + 1;
        for (const int x : {c, c + gap, c - gap})
            p->drawLine(x, r.top() + k + 1, x, r.bottom() - k);
    } else {
        const int c = (r.top() + r.bottom()) / 2 + 1;
        for (const int y : {c, c + gap, c - gap})
            p->drawLine(r.left() + k + 1, y, r.right() - k, y);
    }
}

void OrvikStyle::drawComboLabel(const QStyleOptionComboBox* combo, QPainter* p, const QWidget* w) const
{
    const PainterStateSaver saver(p, false);
    QRect field = subControlRect(CC_ComboBox, combo, SC_ComboBoxEditField, w);
    p->setClipRect(field);
    if (!combo->currentIcon.isNull()) {
        const QPixmap pixmap = combo->currentIcon.pixmap(
            combo->iconSize, combo->state & State_Enabled ? QIcon::Normal : QIcon::Disabled, QIcon::Off);
        const int iconWidth = combo->iconSize.width();
        const QRect cell = alignedRect(combo->direction, Qt::AlignLeft | Qt::AlignVCenter,
                                       QSize(iconWidth + 4, field.height()), field);
        if (combo->editable)
            p->fillRect(cell, combo->palette.base());
        QRect iconRect(QPoint(), pixmap.size() / pixmap.devicePixelRatio());
        iconRect.moveCenter(cell.center());
        p->drawPixmap(iconRect.topLeft(), pixmap);
        if (combo->direction == Qt::RightToLeft)
            field.translate(-(iconWidth + 4), 0);
        else
            field.translate(iconWidth + 4, 0);
    }
    if (!combo->editable && !combo->currentText.isEmpty()) {
        const QRect textRect = field.adjusted(1, 0, -1, 0);
        p->drawText(textRect, int(visualAlignment(combo->direction, Qt::AlignLeft | Qt::AlignVCenter)),
                    combo->currentText);
    }
}

void OrvikStyle::drawToolBar(const QStyleOptionToolBar* bar, QPainter* p, const QWidget* w, const QColor& corner) const
{
    const QString shape = shapeOf(w);
    if (shape == QLatin1String("TopBar") || bar->lineWidth == 0)
        return;
    const QPalette& pal = bar->palette;
    QRect r = bar->rect;
    if (shape == QLatin1String("ToolBar")) {
        const PainterStateSaver saver(p, true);
        p->setClipRect(r);
        switch (bar->toolBarArea) {
        case Qt::LeftToolBarArea:
            r.adjust(-1, -1, -1, 0);
            break;
        case Qt::RightToolBarArea:
            r.adjust(0, -1, 0, 0);
            break;
        case Qt::TopToolBarArea:
            r.adjust(-1, -1, 0, -1);
            break;
        case Qt::BottomToolBarArea:
            r.adjust(-1, 0, 0, 0);
            break;
        default:
            break;
        }
        p->setPen(pal.color(QPalette::Dark));
        p->setBrush(Qt::NoBrush);
        p->drawRect(r);
        p->setPen(pal.color(QPalette::Light));
        p->drawRect(r.adjusted(1, 1, -1, -1));
        return;
    }
    const QPen old = p->pen();
    const QColor light = pal.color(QPalette::Window).lighter(104);
    const auto line = [&](const QColor& c, int x0, int y0, int x1, int y1) {
        p->setPen(c);
        p->drawLine(x0, y0, x1, y1);
    };
    const auto position = bar->positionOfLine;
    const bool end = position == QStyleOptionToolBar::End;
    const bool onlyOne = position == QStyleOptionToolBar::OnlyOne;
    const bool middle = position == QStyleOptionToolBar::Middle;
    const bool beginning = position == QStyleOptionToolBar::Beginning;
    const int l = r.left(), t = r.top(), rt = r.right(), b = r.bottom();
    switch (bar->toolBarArea) {
    case Qt::TopToolBarArea:
        if (end || onlyOne) {
            line(light, l, b, rt, b);
            line(corner, l, b - 1, rt, b - 1);
        } else {
            line(corner, l, b, rt, b);
        }
        line(light, l, t, rt, t);
        break;
    case Qt::BottomToolBarArea:
        if (end || middle)
            line(corner, l, b, rt, b);
        if (beginning || onlyOne) {
            line(corner, l, b - 1, rt, b - 1);
            line(light, l, b, rt, b);
        }
        if (end) {
            line(corner, l, t, rt, t);
            line(light, l, t + 1, rt, t + 1);
        } else {
            line(light, l, t, rt, t);
        }
        break;
    case Qt::LeftToolBarArea:
        if (middle || end)
            line(light, l, t, l, b);
        if (end) {
            line(corner, rt - 1, t, rt - 1, b);
            line(light, rt, t, rt, b);
        } else {
            line(corner, rt, t, rt, b);
        }
        break;
    case Qt::RightToolBarArea:
        if (middle || end)
            line(corner, rt, t, rt, b);
        if (end || onlyOne) {
            line(corner, l, t, l, b);
            line(light, l + 1, t, l + 1, b);
        } else {
            line(light, l, t, l, b);
        }
        break;
    default:
        break;
    }
    p->setPen(old);
}

} // namespace Orvik::Style
