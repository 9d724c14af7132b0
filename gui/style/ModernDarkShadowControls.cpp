// ModernDarkShadow's controls: menu items, tab shapes, the scroll-bar slider,
// the combo-box label and three of the program's own elements. Without a
// widget (or a tab bar, or its parent) properties read as absent and the
// option's state, palette and font stand in.
#include "gui/DropShadow.h"
#include "gui/style/StyleDrawing.h"
#include "gui/style/StyleFamily.h"
#include "gui/style/StyleOptions.h"
#include "gui/style/StylePalette.h"
#include "gui/style/StyleScaling.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>
#include <QTabBar>

#include <algorithm>

namespace Orvik::Style {

namespace {

// The caller chooses the lowest version it can read: tab shapes ask for 3, the other elements for
// 1. A null option or one of another type gives null.
template <class Option>
const Option* shadowOption(const QStyleOption* opt, int version)
{
    const auto* typed = qstyleoption_cast<const Option*>(opt);
    return typed && typed->version >= version ? typed : nullptr;
}

// The invalid value for a null widget converts to false or to an empty string, so callers can
// convert the result without testing the widget first.
QVariant shadowProperty(const QWidget* w, const char* name)
{
    return w ? w->property(name) : QVariant();
}

bool shadowWidgetFlag(const QWidget* w, const char* name)
{
    return shadowProperty(w, name).toBool();
}

// Looks at the direct parent and no further; a flag on the widget itself or on a grandparent has
// no effect.
bool shadowParentFlag(const QWidget* w, const char* name)
{
    return w && w->parentWidget() && w->parentWidget()->property(name).toBool();
}

bool isToolMenu(const QWidget* w)
{
    const QString shape = shadowProperty(w, "orvikShape").toString();
    return shape == QLatin1String("ToolType") || shape == QLatin1String("ToolButton") ||
           shape == QLatin1String("IconMenu");
}

// "ActiveTabColor" as a colour; a value that converts to nothing is invalid.
QColor activeTabColor(const QWidget* w, const QColor& fallback)
{
    const QVariant value = shadowProperty(w, "ActiveTabColor");
    if (!value.isValid())
        return fallback;
    if (value.canConvert<QColor>())
        return value.value<QColor>();
    return QColor();
}

} // namespace

// A true result from drawShadowControl means the element is finished, even if nothing was painted;
// false leaves it to ModernStyle.
void ModernDarkShadow::drawControl(ControlElement ce, const QStyleOption* opt, QPainter* p, const QWidget* w) const
{
    // The scope is undone before ModernStyle applies its own, so the option
    // is the caller's again either way.
    {
        const FakeEnabledScope fakeEnabled(opt, w);
        if (drawShadowControl(ce, opt, p, w))
            return;
    }
    ModernStyle::drawControl(ce, opt, p, w);
}

// Chooses the drawing method and checks the option and painter for it. An element that belongs to
// this style returns true even when the option does not fit, so ModernStyle does not step in with
// a different look.
bool ModernDarkShadow::drawShadowControl(ControlElement ce, const QStyleOption* opt, QPainter* p,
                                         const QWidget* w) const
{
    switch (ce) {
    case CE_MenuItem:
        if (const auto* item = shadowOption<QStyleOptionMenuItem>(opt, 1); item && p)
            drawShadowMenuItem(item, p, w);
        return true;
    case CE_TabBarTabShape:
        if (const auto* tab = shadowOption<QStyleOptionTab>(opt, 3); tab && p)
            drawShadowTabShape(tab, p, w);
        return true;
    // The arrow buttons of a scroll bar are left out on purpose: true without drawing keeps
    // ModernStyle from painting them.
    case CE_ScrollBarAddLine:
    case CE_ScrollBarSubLine:
        return true;
    case CE_ScrollBarSlider:
        if (const auto* slider = shadowOption<QStyleOptionSlider>(opt, 1); slider && p)
            drawShadowScrollSlider(slider, p, w);
        return true;
    case CE_ComboBoxLabel:
        if (const auto* combo = shadowOption<QStyleOptionComboBox>(opt, 1); combo && p)
            drawShadowComboLabel(combo, p, w);
        return true;
    default:
        break;
    }
    if (ce == CE_HandlePanel) {
        if (!opt || opt->version < 1 || !p)
            return true;
        const PainterStateSaver saver(p, false);
        const double s = scale();
        // With a widget the contents rectangle is used and the option's own rectangle is ignored.
        QRect r = w ? w->contentsRect() : opt->rect;
        r.setBottom(r.bottom() - int(s));
        const QColor fill = extendedColor(120, opt->palette.color(QPalette::Window));
        p->setPen(fill);
        p->setRenderHint(QPainter::Antialiasing, true);
        QPainterPath path;
        // The panel gets round corners in a floating dock and square ones elsewhere; without a
        // widget it is square.
        if (isInFloatingDock(w))
            path.addRoundedRect(QRectF(r), 8 * s, 8 * s);
        else
            path.addRect(QRectF(r));
        p->fillPath(path, fill);
        p->drawPath(path);
        p->setRenderHint(QPainter::Antialiasing, false);
        // Drawn after the panel, which would otherwise cover the handle.
        drawPanelHandle(opt, p, w);
        return true;
    }
    if (ce == CE_PopupFrame) {
        if (!opt || !p)
            return true;
        const PainterStateSaver saver(p, false);
        const int sh = qRound(scaled(4));
        const int rad = qRound(scaled(6));
        const QSize size = w ? w->size() : opt->rect.size();
        // The frame is smaller than the widget at the right and bottom to leave room for the
        // shadow. A popup of 200 by 100 with sh = 4 gets a frame of 196 by 96. It starts at the
        // origin; the option lends its size but not its position.
        const QRect r(0, 0, size.width() - sh, size.height() - sh);
        GUI::drawDropShadow(p, r, sh, rad, 0.3);
        p->setPen(opt->palette.color(QPalette::Midlight));
        // NewsWidgetsContainer is tested first and wins if both flags are set.
        if (shadowWidgetFlag(w, "NewsWidgetsContainer"))
            p->setBrush(opt->palette.color(QPalette::Window));
        else if (shadowWidgetFlag(w, "TXTpopup"))
            p->setBrush(extendedColor(125, QColor()));
        else
            p->setBrush(opt->palette.color(QPalette::Base));
        p->setRenderHint(QPainter::Antialiasing, true);
        p->drawRoundedRect(QRectF(r.x() + 0.5, r.y() + 0.5, r.width() - 1, r.height() - 1), rad, rad);
        p->setRenderHint(QPainter::Antialiasing, false);
        return true;
    }
    if (ce == CE_StyledTabButton) {
        // It is enough that one of the properties is set, even to false. The test also proves that
        // the widget exists, which drawShadowViewTab relies on.
        const bool hasSide = w && (w->property("Before").isValid() || w->property("After").isValid());
        if (!hasSide)
            return false; // ModernStyle's tab
        // The type has to be checked here because drawShadowViewTab uses a static cast. The check
        // cannot tell a plain tool-button option from a StyleOptionViewTab, so whoever draws this
        // element must pass the latter.
        if (opt && p && opt->version >= 1 && opt->type == QStyleOption::SO_ToolButton)
            drawShadowViewTab(opt, p, w);
        return true;
    }
    return false;
}

// Draws from back to front: background, check mark or checked square, icon, text with shortcut,
// submenu arrow. Positions are worked out for left-to-right and mirrored with visualRect. A
// separator is finished early and uses none of this.
void ModernDarkShadow::drawShadowMenuItem(const QStyleOptionMenuItem* item, QPainter* p, const QWidget* w) const
{
    const PainterStateSaver saver(p, false);
    const QRect& r = item->rect;
    const Qt::LayoutDirection dir = item->direction;
    const bool enabled = item->state & State_Enabled;
    const bool selected = item->state & State_Selected;
    const QColor textColour = item->palette.color(QPalette::ButtonText);
    const QColor window = item->palette.color(QPalette::Window);

    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        p->fillRect(r, window.lighter(103));
        const int m = int(scaled(5));
        int textWidth = 0;
        if (!item->text.isEmpty()) {
            p->setFont(item->font);
            drawItemText(p, r.adjusted(m, 0, -m, 0), Qt::AlignLeft | Qt::AlignVCenter, item->palette, enabled,
                         item->text, QPalette::Text);
            // The line starts after the text: a margin of 5 and a text of 40 give 45, so the line
            // begins 50 from the left. Right-to-left shortens the other end by the same amount.
            // Without text the line runs from margin to margin.
            textWidth = item->fontMetrics.horizontalAdvance(item->text) + m;
        }
        p->setPen(extendedColor(102, QColor()));
        const bool rtl = dir == Qt::RightToLeft;
        const int y = (r.top() + r.bottom()) / 2;
        p->drawLine(r.left() + m + (rtl ? 0 : textWidth), y, r.right() - m + 2 - (rtl ? textWidth : 0), y);
        return;
    }

    const bool tool = isToolMenu(w);
    // A disabled item keeps the plain background even when selected, and its text colour follows
    // the same rule further down.
    p->fillRect(r, selected && enabled ? extendedColor(2, item->palette.color(QPalette::Dark)) : window.lighter(103));

    const int smallIcon = pixelMetric(PM_SmallIconSize, item, w);
    const bool hasIcon = !item->icon.isNull();
    // A checkable item without an icon gets a check-mark box. With an icon, a tool menu puts a
    // square behind the icon of a checked item; other menus show the check just through the icon's
    // on state.
    if (item->checkType != QStyleOptionMenuItem::NotCheckable) {
        if (!hasIcon) {
            const int side = int(scaled(12) + 1);
            const int cy = (r.top() + r.bottom()) / 2;
            QStyleOptionMenuItem box(*item);
            // Centred on the row: with scaled(12) = 12 and a row from 0 to 23, cy is 11 and the
            // box takes rows 5 to 17.
            box.rect = visualRect(dir, r, QRect(int(scaled(2) + r.left()), int(cy - scaled(12) * 0.5), side, side));
            // The check mark gets its highlight through the hover state, since the primitive is
            // passed a copy of the option.
            if (selected && enabled)
                box.state |= State_MouseOver;
            drawPrimitive(PE_IndicatorMenuCheckMark, &box, p, w);
        } else if (item->checked && tool) {
            const PainterStateSaver squareSaver(p, false);
            const int side = std::max(item->maxIconWidth - int(scaled(4)), smallIcon);
            // Cut to the item, because a side larger than the row would reach into its neighbours:
            // a side of 24 in a row of 20 starts at -2 before the cut.
            const QRect square =
                visualRect(dir, r, QRect(r.left(), r.top() + (r.height() - side) / 2, side, side)) & r;
            const QColor c1 = extendedColor(1, item->palette.color(QPalette::Dark));
            QColor fill = mixColors(window, c1, 85);
            // Half transparent on a selected item, which lets the selection colour show through.
            fill.setAlphaF(selected ? 0.5 : 1.0);
            p->setBrush(fill);
            p->setPen(mixColors(window, c1, 40));
            const int in = int(scaled(1));
            p->drawRect(square.adjusted(in, in, -in, -in));
        }
    }

    // In a tool menu this is the same width as the side of the checked square, so the icon is
    // centred on it. Both formulas have to change together. Other menus keep a minimum width,
    // which leaves space for the check mark when no item has an icon.
    const int iconColumn = tool ? std::max(item->maxIconWidth - int(scaled(4)), smallIcon)
                                : std::max(item->maxIconWidth, int(scaled(14)));
    const QRect iconRect = visualRect(dir, r, QRect(r.left(), r.top(), iconColumn, r.height()));
    if (hasIcon) {
        const QIcon::Mode mode = !enabled ? QIcon::Disabled : selected ? QIcon::Active : QIcon::Normal;
        const QIcon::State state =
            item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked ? QIcon::On : QIcon::Off;
        const QPixmap pixmap = item->icon.pixmap(QSize(smallIcon, smallIcon), mode, state);
        // The pixmap's size is in device pixels, while the painter works in logical ones: 32
        // pixels at a ratio of 2 take up 16.
        QRect pixmapRect(QPoint(0, 0), pixmap.size() / pixmap.devicePixelRatio());
        pixmapRect.moveCenter(iconRect.center());
        p->setPen(Qt::NoPen);
        p->setBrush(Qt::NoBrush);
        p->drawPixmap(pixmapRect.topLeft(), pixmap);
    }

    p->setPen(selected && enabled ? item->palette.color(QPalette::HighlightedText) : textColour);
    const int xm = int(scaled(3) + iconColumn);
    const int vm = int(scaled(2));
    const int xpos = r.left() + xm;

    if (!item->text.isEmpty()) {
        // Pen and font changes for the text end at the matching restore, before the submenu arrow
        // is drawn.
        p->save();
        // Leaves the shortcut column free. For a row from 0 to 199 with tabWidth 40 and scaled(15)
        // = 15, the text ends at 145 whatever the icon column is, and the shortcut runs from 149
        // to 199.
        const QRect plainText(xpos, r.top() + vm, r.width() - item->tabWidth - xm - int(scaled(15)) + 1,
                              r.height() - 2 * vm);
        const QRect textRect = visualRect(dir, r, plainText);
        int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextDontClip | Qt::TextSingleLine;
        // Hides the underline but still treats the ampersand as a marker, so it does not appear in
        // the text.
        if (!styleHint(SH_UnderlineShortcut, item, w))
            flags |= Qt::TextHideMnemonic;
        QString text = item->text;
        const int tab = text.indexOf(QLatin1Char('\t'));
        // The first tab character separates the label from the shortcut; what follows it goes into
        // the right column, and the label is cut before it is drawn.
        if (tab >= 0) {
            const QRect shortcut(QPoint(plainText.right() + 4, plainText.top()), QPoint(r.right(), plainText.bottom()));
            p->drawText(visualRect(dir, r, shortcut), flags, text.mid(tab + 1));
            text = text.left(tab);
        }
        QFont font = item->font;
        if (item->menuItemType == QStyleOptionMenuItem::DefaultItem)
            font.setWeight(75);
        p->setFont(font);
        p->drawText(textRect, flags, text);
        p->restore();
    }

    if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
        const int dim = (r.height() - 4) / 2;
        QStyleOptionMenuItem arrow(*item);
        // A square of half the row height less 4: a row of 24 gives 10, starting 13 pixels before
        // the last column.
        arrow.rect = visualRect(dir, r, QRect(r.right() - 3 - dim, r.top() + r.height() / 2 - dim / 2, dim, dim));
        drawPrimitive(dir == Qt::RightToLeft ? PE_IndicatorArrowLeft : PE_IndicatorArrowRight, &arrow, p, w);
    }
}

// Works in stages: push the outer edges out, paint the header strip behind the tab, then either
// outline an unselected tab and stop, or fill the selected or single tab and open its edge towards
// the page. The clip set on the way cuts off whatever the pushed edges draw outside the tab.
void ModernDarkShadow::drawShadowTabShape(const QStyleOptionTab* tab, QPainter* p, const QWidget* w) const
{
    // Any widget may ask for a tab shape: without a tab bar the tab is
    // neither first nor the current one, and the bar counts as several tabs.
    const auto* bar = qobject_cast<const QTabBar*>(w);
    const bool prefTab = shadowParentFlag(w, "PrefTab");
    const bool allTabs = shadowParentFlag(w, "AllTabs");
    const bool tabDoc = shadowParentFlag(w, "TabDoc");
    const bool orvikBar = w && w->inherits("Orvik::GUI::TabBar");
    const bool inFloatingDock = orvikBar && isInFloatingDock(w);
    const bool selected = tab->state & State_Selected;
    // First means first in position, and also the one tab of a bar that has no other.
    const bool firstTab = bar && (tab->position == QStyleOptionTab::Beginning ||
                                  tab->position == QStyleOptionTab::OnlyOneTab);
    const bool roundFirst = allTabs || prefTab;
    const bool singleTab = bar && bar->count() == 1;

    const QColor midlight = tab->palette.color(QPalette::Active, QPalette::Midlight);
    const QColor headerColour = extendedColor(70, QColor());
    const QColor tabColour = activeTabColor(w, extendedColor(119, QColor()));

    const PainterStateSaver saver(p, false);
    p->setClipRect(tab->rect, Qt::ReplaceClip);

    double x = tab->rect.x(), y = tab->rect.y(), w_ = tab->rect.width(), h = tab->rect.height();
    // How far the outer edge is pushed beyond the clip to hide its one-pixel line. With 1.0 the
    // line falls wholly outside; with 0.7 about a third of it remains and looks fainter. With 0 it
    // stays in full.
    double a = 0;
    if (tabDoc || (orvikBar && inFloatingDock))
        a = 1.0;
    else if (orvikBar)
        a = 0.7;
    // The first tab also pushes out its starting edge, but just when the outer edge moves.
    const double b = a != 0 && firstTab ? 1.0 : 0;
    switch (tab->shape) {
    case QTabBar::RoundedNorth:
    case QTabBar::TriangularNorth:
        // The outer edge moves by a, and the page side ends one pixel short. A north tab at y 0
        // with height 30 and a = 1 becomes y -1 with height 30, so it ends at 29. The other cases
        // do the same for their own outer side.
        x -= b, w_ += b, y -= a, h += a - 1;
        break;
    case QTabBar::RoundedSouth:
    case QTabBar::TriangularSouth:
        x -= b, w_ += b, y += 1, h += a - 1;
        break;
    case QTabBar::RoundedWest:
    case QTabBar::TriangularWest:
        x -= a, w_ += a - 1, y -= b, h += b;
        break;
    case QTabBar::RoundedEast:
    case QTabBar::TriangularEast:
        x += 1, w_ += a - 1, y -= b, h += b;
        break;
    }
    const double r6 = scaled(6);

    // The strip gives the header colour to the area that the rounded tab leaves free. A single tab
    // has no neighbours and goes without it.
    if (!singleTab) {
        const double X = x, Y = y, W = w_, H = h - 1;
        double lineStart = X, lineEnd = X + W;
        QPainterPath strip;
        if (firstTab && roundFirst) {
            strip.moveTo(X, Y + H);
            strip.lineTo(X, Y + r6);
            // Angles run counter-clockwise from the right, so -180 is the left end and a sweep of
            // -90 goes clockwise up to the top. The last tab's arc goes from the top to the right
            // in the same way.
            strip.arcTo(QRectF(X, Y, 2 * r6, 2 * r6), -180, -90);
            strip.lineTo(X + W, Y);
            strip.lineTo(X + W, Y + H);
            // Near a rounded outer corner just a short piece of the top line is drawn, on the side
            // of the neighbour: for a tab 100 wide with r6 = 6, from 94 to 100. The last tab has
            // it at its left end, and middle tabs get the full line.
            lineStart = X + W - r6;
        } else if (tab->position == QStyleOptionTab::End) {
            strip.moveTo(X, Y);
            strip.lineTo(X + W - r6, Y);
            strip.arcTo(QRectF(X + W - 2 * r6, Y, 2 * r6, 2 * r6), 90, -90);
            strip.lineTo(X + W, Y + H);
            strip.lineTo(X, Y + H);
            lineEnd = X + r6;
        } else {
            strip.addRect(X, Y, W, H);
        }
        p->setRenderHint(QPainter::Antialiasing, true);
        p->fillPath(strip, headerColour);
        p->setPen(midlight);
        p->drawLine(QLineF(lineStart, Y + 0.5, lineEnd, Y + 0.5));
        p->setRenderHint(QPainter::Antialiasing, false);
    }

    // Moves the one-wide lines to pixel centres. The strip above needed the full area, so this
    // comes after it.
    x += 0.5, y += 0.5, w_ -= 1, h -= 1;
    // A single tab that is not selected passes on to the filled shape, in the header colour.
    if (!selected && !singleTab) {
        p->setPen(midlight);
        p->setBrush(Qt::NoBrush);
        QPainterPath outline;
        if (firstTab && !roundFirst && !inFloatingDock) {
            outline.moveTo(x, y + h);
            outline.lineTo(x, y);
            outline.lineTo(x + w_, y);
        } else {
            int idx = 0;
            if (!firstTab)
                idx = bar ? bar->tabAt(tab->rect.center()) : -1;
            const int current = bar ? bar->currentIndex() : -1;
            // Each unselected tab draws the side that faces away from the current one. With tab 2
            // current, tab 3 gets a right line and a round right corner, tab 1 a left line and a
            // round left corner. Without a tab bar both numbers are -1, which gives the left form.
            if (idx > current) {
                outline.moveTo(x, y);
                outline.lineTo(x + w_ - r6, y);
                outline.arcTo(QRectF(x + w_ - 2 * r6, y, 2 * r6, 2 * r6), 90, -90);
                outline.lineTo(x + w_, y + h);
            } else {
                const double rr = firstTab && inFloatingDock ? scaled(8) : r6;
                outline.moveTo(x, y + h);
                outline.lineTo(x, y + rr);
                outline.arcTo(QRectF(x, y, 2 * rr, 2 * rr), -180, -90);
                outline.lineTo(x + w_, y);
            }
        }
        if (!outline.isEmpty()) {
            p->setRenderHint(QPainter::Antialiasing, true);
            p->drawPath(outline);
            p->setRenderHint(QPainter::Antialiasing, false);
        }
        return;
    }

    p->setPen(midlight);
    p->setBrush(selected ? tabColour : headerColour);
    const double s6 = scaled(6), s8 = scaled(8);
    QPainterPath shape;
    // The shape is put together from overlapping pieces. Winding fill joins them, where the
    // odd-even rule would punch holes, and simplified() later leaves one outer contour for the
    // pen.
    shape.setFillRule(Qt::WindingFill);
    if (firstTab && !roundFirst) {
        // The pieces keep the right outer corner round and make the bottom square. The last one
        // decides the left corner: the ellipse gives it a radius of s8 in a floating dock, the
        // rectangle makes it square.
        shape.addRoundedRect(QRectF(x + s8 / 2, y, w_ - s8 / 2, h), s6, s6);
        shape.addRect(QRectF(x, y + s8, w_, h - s8));
        if (inFloatingDock)
            shape.addEllipse(QRectF(x, y, 2 * s8, 2 * s8));
        else
            shape.addRect(QRectF(x, y, w_ - s6, h));
    } else {
        shape.addRoundedRect(QRectF(x, y, w_, h), s6, s6);
        // The extra rectangle covers all but a margin of s6 at the outer edge, which squares the
        // two corners on the page side and leaves the outer two round.
        switch (tab->shape) {
        case QTabBar::RoundedSouth:
        case QTabBar::TriangularSouth:
            shape.addRect(QRectF(x, y, w_, h - s6));
            break;
        case QTabBar::RoundedWest:
        case QTabBar::TriangularWest:
            shape.addRect(QRectF(x + s6, y, w_ - s6, h));
            break;
        case QTabBar::RoundedEast:
        case QTabBar::TriangularEast:
            shape.addRect(QRectF(x, y, w_ - s6, h));
            break;
        default:
            shape.addRect(QRectF(x, y + s6, w_, h - s6));
            break;
        }
    }
    p->setRenderHint(QPainter::Antialiasing, true);
    p->drawPath(shape.simplified());
    // Paints over the border on the page side in the tab's own colour, so the tab runs into its
    // page. The line stops one pixel short at both ends to keep the side lines.
    if (selected) {
        p->setPen(tabColour);
        switch (tab->shape) {
        case QTabBar::RoundedSouth:
        case QTabBar::TriangularSouth:
            p->drawLine(QLineF(x + 1, y, x + w_ - 1, y));
            break;
        case QTabBar::RoundedWest:
        case QTabBar::TriangularWest:
            p->drawLine(QLineF(x + w_, y + 1, x + w_, y + h - 1));
            break;
        case QTabBar::RoundedEast:
        case QTabBar::TriangularEast:
            p->drawLine(QLineF(x, y + 1, x, y + h - 1));
            break;
        default:
            p->drawLine(QLineF(x + 1, y + h, x + w_ - 1, y + h));
            break;
        }
    }
    p->setRenderHint(QPainter::Antialiasing, false);
}

// Draws a pill in the rectangle that the scroll-bar drawing has worked out. That caller has
// already removed hover and press if the slider is not the active part, so the state can be taken
// as it is.
void ModernDarkShadow::drawShadowScrollSlider(const QStyleOptionSlider* slider, QPainter* p, const QWidget* w) const
{
    const PainterStateSaver saver(p, false);
    const bool pressed = slider->state & (State_Sunken | State_On);
    const QColor frame = extendedColor(58, slider->palette.color(QPalette::Active, QPalette::Mid));
    QColor fill = extendedColor(117, QColor());
    // Pressed has an effect just together with hover; a slider dragged with the pointer away from
    // it keeps the plain colour.
    if (slider->state & State_MouseOver)
        fill = fill.lighter(pressed ? 120 : 110);
    p->setPen(frame);
    p->setBrush(fill);
    const bool antialiased = p->testRenderHint(QPainter::Antialiasing);
    p->setRenderHint(QPainter::Antialiasing, true);
    int x1, y1, x2, y2;
    slider->rect.getCoords(&x1, &y1, &x2, &y2);
    // Narrows the slider across its direction of travel. A border line that is switched off by its
    // flag frees a pixel, which the slider takes.
    if (slider->orientation == Qt::Horizontal) {
        y1 += 2;
        if (shadowWidgetFlag(w, "noDownBorder"))
            y2 += 1;
    } else {
        x2 -= 2;
        if (shadowWidgetFlag(w, "noScrollLeftBorder"))
            x1 -= 1;
        if (shadowWidgetFlag(w, "noScrollRightBorder"))
            x2 += 1;
    }
    const int width = x2 - x1 + 1;
    const int height = y2 - y1 + 1;
    // Half the shorter side makes round ends. A horizontal slider from (0, 0) to (49, 11) becomes
    // 50 by 10 after the narrowing, which gives a radius of 4.5.
    const double radius = std::min(width - 1, height - 1) / 2.0;
    p->drawRoundedRect(QRectF(x1 + 1.5, y1 - 0.5, width - 1, height - 1), radius, radius);
    p->setRenderHint(QPainter::Antialiasing, antialiased);
}

void ModernDarkShadow::drawShadowComboLabel(const QStyleOptionComboBox* combo, QPainter* p, const QWidget* w) const
{
    QRect edit = proxy()->subControlRect(CC_ComboBox, combo, SC_ComboBoxEditField, w);
    // Set to the whole edit field before the icon takes its share, so icon and text are both kept
    // out of the arrow.
    p->setClipRect(edit, Qt::ReplaceClip);
    const bool enabled = combo->state & State_Enabled;
    if (!combo->currentIcon.isNull()) {
        const QPixmap pixmap =
            combo->currentIcon.pixmap(combo->iconSize, enabled ? QIcon::Normal : QIcon::Disabled, QIcon::Off);
        const int iconWidth = combo->iconSize.width();
        const QRect iconRect =
            alignedRect(combo->direction, Qt::AlignLeft | Qt::AlignVCenter, QSize(iconWidth + 4, edit.height()), edit);
        if (combo->editable)
            p->fillRect(iconRect, combo->palette.brush(QPalette::Window));
        proxy()->drawItemPixmap(p, iconRect, Qt::AlignCenter, pixmap);
        const int shift = combo->direction == Qt::RightToLeft ? -(iconWidth + 4) : iconWidth + 4;
        // The overlap of the moved and the old rectangle is what the icon leaves. A 16-pixel icon
        // takes 20, so a field of 100 keeps 80, on the right or, for right-to-left, on the left.
        edit = edit.translated(shift, 0) & edit;
    }
    // An editable combo box shows its text in its own line edit, so drawing it here would double
    // it. A field of 8 pixels or less has no room for text.
    if (combo->editable || edit.width() <= 8)
        return;
    if (combo->currentText.isEmpty()) {
        const QString placeholder = shadowProperty(w, "PlaceholderText").toString();
        if (placeholder.isEmpty())
            return;
        // The text is drawn with NoRole, which names no palette colour, so the pen has to be set
        // beforehand.
        p->setPen(combo->palette.color(QPalette::Disabled, QPalette::WindowText));
        proxy()->drawItemText(p, edit.translated(1, 0), visualAlignment(combo->direction, Qt::AlignCenter),
                              combo->palette, true, placeholder, QPalette::NoRole);
        return;
    }
    if (enabled && (combo->state & (State_MouseOver | State_Sunken | State_On)))
        p->setPen(extendedColor(71, QColor()));
    const bool leftAlign = shadowWidgetFlag(w, "leftTextAlign");
    const QRect textRect = edit.translated(leftAlign ? 5 : 1, 0);
    // Measured in the widget's font, or in the painter's if there is no widget, to shorten the
    // text with an ellipsis at the right.
    const QFontMetrics metrics(w ? w->font() : p->font());
    const QString text = metrics.elidedText(combo->currentText, Qt::ElideRight, textRect.width());
    const Qt::Alignment align = leftAlign ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter;
    proxy()->drawItemText(p, textRect, visualAlignment(combo->direction, align), combo->palette, enabled, text,
                          QPalette::NoRole);
}

// Draws a tab that stands beside another element. The option must be a StyleOptionViewTab and the
// widget must not be null; drawShadowControl sees to the widget and checks the option's type tag.
// Colours come from the widget's palette, not from the option's.
void ModernDarkShadow::drawShadowViewTab(const QStyleOption* opt, QPainter* p, const QWidget* w) const
{
    const auto* tab = static_cast<const StyleOptionViewTab*>(opt);
    // After wins when both properties are true. If neither is true, no outline is built, and just
    // the background, the bottom line and the text appear.
    const bool after = w->property("After").toBool();
    const bool before = !after && w->property("Before").toBool();
    const double x = opt->rect.x(), y = opt->rect.y(), width = opt->rect.width(), height = opt->rect.height();
    const double cx = x + width / 2;
    const QPalette& pal = w->palette();
    p->fillRect(opt->rect, pal.color(QPalette::Window));
    const QColor lineColour = pal.color(QPalette::Midlight);
    const bool antialiased = p->testRenderHint(QPainter::Antialiasing);
    p->setRenderHint(QPainter::Antialiasing, true);
    const double s = scale();
    const int pw = qRound(s);
    const double rad = 5 * s;
    const double hp = pw / 2.0;
    p->setBrush(pal.color(QPalette::Base));
    QPen pen(QBrush(lineColour), pw, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    // A checked tab gets a solid outline, and one that has just the flag set gets a dashed one.
    if (tab->checked || tab->flag) {
        if (!tab->checked)
            pen.setStyle(Qt::DashLine);
        p->setPen(pen);
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        const double half = width / 2;
        if (before) {
            // The left, top and bottom edges lie half a pen outside the tab, so their strokes fall
            // beyond its rectangle; with a pen of 1 the left one covers x - 1 to x. What remains
            // inside is the right side with its round upper corner. The last rectangle squares the
            // lower one.
            path.addRect(QRectF(x - hp, y - hp, half, height + 2 * hp));
            path.addRoundedRect(QRectF(cx - rad, y - hp, width - half - hp + rad, height + 2 * hp), rad, rad);
            path.addRect(QRectF(cx, y + height / 2, width - half - hp, height / 2 + hp));
        } else if (after) {
            // The mirror image: here the left side lies inside and has the round upper corner,
            // while the right edge is pushed out.
            path.addRoundedRect(QRectF(x + hp, y - hp, half - 2 * hp, height + 2 * hp), rad, rad);
            path.addRect(QRectF(cx - rad, y - hp, width - half + hp + rad, height + 2 * hp));
            path.addRect(QRectF(x + hp, y + height / 2, half - 2 * hp, height / 2 + hp));
        }
        p->drawPath(path.simplified());
    }
    // A checked tab has no bottom line, so it stays open to what lies below. The pen goes back to
    // solid because the flag may have made it dashed.
    if (!tab->checked) {
        pen.setStyle(Qt::SolidLine);
        p->setPen(pen);
        p->drawLine(QLineF(hp, height - hp, width - hp, height - hp));
    }
    p->setRenderHint(QPainter::Antialiasing, antialiased);
    QFont font = tab->font;
    font.setWeight(tab->checked ? 75 : 50);
    p->setFont(font);
    QApplication::style()->drawItemText(p, opt->rect, Qt::AlignCenter, pal, tab->enabled, tab->text,
                                        QPalette::ButtonText);
}

} // namespace Orvik::Style
