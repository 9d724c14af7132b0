// ModernStyle's control elements: button labels, tabs, menus, headers, the
// scroll-bar slider, combo labels, item views and shaped frames. Without a
// widget (or its parent) every property it would give reads as absent.
#include "gui/style/StyleDrawing.h"
#include "gui/style/StyleFamily.h"
#include "gui/style/StyleOptions.h"
#include "gui/style/StyleServices.h"

#include <QAbstractItemDelegate>
#include <QFrame>
#include <qdrawutil.h>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>
#include <QTabBar>
#include <QTextOption>

#include <cmath>

namespace Orvik::Style {

namespace {

// The invalid QVariant converts to false and to an empty string. drawModernTabShape also uses its
// validity to tell an unset colour from a set one.
QVariant widgetProperty(const QWidget* w, const char* name)
{
    return w ? w->property(name) : QVariant();
}

// For properties that sit one level up: the header cases and drawModernTabLabel look at the widget
// that contains the header or the tab bar.
QVariant parentProperty(const QWidget* w, const char* name)
{
    return w && w->parentWidget() ? w->parentWidget()->property(name) : QVariant();
}

// Both corners belong to the result, so r.right() and r.bottom() can be passed on directly; with
// QRect's width and height form each size would need one added.
QRect inclusiveRect(int x1, int y1, int x2, int y2)
{
    return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

// These are the shapes whose label is painted along the side and therefore needs a rotated painter
// in drawModernTabLabel.
bool verticalTab(QTabBar::Shape shape)
{
    return shape == QTabBar::RoundedWest || shape == QTabBar::RoundedEast || shape == QTabBar::TriangularWest ||
           shape == QTabBar::TriangularEast;
}

// Null stands for no option, the wrong type or too old a version. The cases below ask for the
// version that has the fields they read, such as 3 for tabs and frames and 4 for view items.
template <class Option>
const Option* versioned(const QStyleOption* opt, int version)
{
    const auto* typed = qstyleoption_cast<const Option*>(opt);
    return typed && typed->version >= version ? typed : nullptr;
}

} // namespace

// Entry point for both outside callers and this style's own nested calls, such as a tab asking for
// its shape and label, so every element passes the same setup.
void ModernStyle::drawControl(ControlElement ce, const QStyleOption* opt, QPainter* p, const QWidget* w) const
{
    const FakeEnabledScope fakeEnabled(opt, w);
    // While the option is changed the item view is drawn without its widget,
    // so the common style reads the changed option only.
    const QWidget* widget = ce == CE_ItemViewItem && fakeEnabled.active() ? nullptr : w;
    // The first four elements above CE_CustomBase go to drawCustomControl, with the real widget.
    if (ce > CE_CustomBase && ce <= CE_CustomBase + 4) {
        drawCustomControl(ce, opt, p, w);
        return;
    }
    drawModernControl(ce, opt, p, widget);
}

// Casts the option once per case and hands the typed result to a helper or paints directly. An
// unsuitable option ends the case quietly, while elements without a case go on to OrvikStyle.
void ModernStyle::drawModernControl(ControlElement ce, const QStyleOption* opt, QPainter* p, const QWidget* w) const
{
    const auto ext = [this](int role, const QColor& fallback = QColor()) { return extendedColor(role, fallback); };
    switch (ce) {
    case CE_PushButtonLabel:
        if (const auto* button = versioned<QStyleOptionButton>(opt, 1))
            drawModernButtonLabel(button, p, w);
        return;
    // Splits the tab into shape and label. The selected tab is set in bold, which takes extra
    // steps because bold letters need more room.
    case CE_TabBarTab:
        if (const auto* tab = versioned<QStyleOptionTab>(opt, 3)) {
            if (!(tab->state & State_Selected)) {
                drawControl(CE_TabBarTabShape, tab, p, w);
                drawControl(CE_TabBarTabLabel, tab, p, w);
                return;
            }
            const QFont former = p->font();
            QFont bold = former;
            bold.setWeight(75);
            // drawModernTabLabel sets no font of its own, so the bold weight reaches the label
            // through the painter. It has to be set before the nested calls and taken back after
            // them.
            p->setFont(bold);
            // The text is fetched from the tab bar and shortened again with the bold metrics, to
            // the width the label really has. TextShowMnemonic keeps the ampersand of a shortcut
            // out of the measured width. Without a tab bar the option's own text is used.
            if (const auto* bar = qobject_cast<const QTabBar*>(w)) {
                QStyleOptionTab copy(*tab);
                const int width = subElementRect(SE_TabBarTabText, tab, w).width();
                copy.text = QFontMetrics(bold).elidedText(bar->tabText(bar->currentIndex()), bar->elideMode(),
                                                          width, Qt::TextShowMnemonic);
                drawControl(CE_TabBarTabShape, &copy, p, w);
                drawControl(CE_TabBarTabLabel, &copy, p, w);
            } else {
                drawControl(CE_TabBarTabShape, tab, p, w);
                drawControl(CE_TabBarTabLabel, tab, p, w);
            }
            p->setFont(former);
        }
        return;
    case CE_TabBarTabShape:
        if (const auto* tab = versioned<QStyleOptionTab>(opt, 3))
            drawModernTabShape(tab, p, w);
        return;
    case CE_TabBarTabLabel:
        if (const auto* tab = versioned<QStyleOptionTab>(opt, 3))
            drawModernTabLabel(tab, p, w);
        return;
    case CE_MenuItem:
        if (const auto* item = versioned<QStyleOptionMenuItem>(opt, 1))
            drawModernMenuItem(item, p, w);
        return;
    case CE_MenuBarItem: {
        // This case reads the state before any cast, so it needs its own test for null.
        if (!opt)
            return;
        bool highlighted = false;
        // Selection counts only on enabled items; a disabled one gets the plain window background
        // even while selected.
        if ((opt->state & State_Selected) && (opt->state & State_Enabled)) {
            const PainterStateSaver saver(p, false);
            p->setPen(opt->palette.color(QPalette::Highlight));
            p->setBrush(opt->palette.brush(QPalette::Highlight));
            p->setRenderHint(QPainter::Antialiasing, true);
            const QRect& r = opt->rect;
            // The rectangle is one pixel smaller to the right and below because its outline
            // reaches that much farther.
            p->drawRoundedRect(inclusiveRect(r.left(), r.top(), r.right() - 1, r.bottom() - 1), scaled(4), scaled(4),
                               Qt::AbsoluteSize);
            p->setRenderHint(QPainter::Antialiasing, false);
            highlighted = true;
        } else {
            p->fillRect(opt->rect, opt->palette.brush(QPalette::Window));
        }
        if (const auto* item = versioned<QStyleOptionMenuItem>(opt, 1)) {
            const int m = int(scaled(5));
            const bool lit = highlighted || (opt->state & (State_MouseOver | State_On | State_Sunken));
            p->setPen(lit ? ext(71) : opt->palette.color(QPalette::Text));
            const QRect& r = item->rect;
            // The role is NoRole so that the pen set above colours the text; a real role would
            // make Qt take the colour from the palette. For the same reason the item is passed as
            // enabled.
            proxy()->drawItemText(p, inclusiveRect(r.left() + m, r.top(), r.right() - m, r.bottom()),
                                  Qt::AlignLeft | Qt::AlignVCenter, item->palette, true, item->text,
                                  QPalette::NoRole);
        }
        return;
    }
    case CE_HeaderSection: {
        const auto* header = versioned<QStyleOptionHeader>(opt, 1);
        if (!header)
            return;
        const PainterStateSaver saver(p, false);
        const QColor border = ext(48);
        const QRect& r = header->rect;
        // Horizontal sections start one pixel early so that neighbouring borders fall on each
        // other instead of doubling: a section at 100 starts at 99. A lone section has no
        // neighbour and stays put.
        const int inset =
            header->position != QStyleOptionHeader::OnlyOneSection && header->orientation == Qt::Horizontal ? 1 : 0;
        // The same overlap for vertical headers, where the neighbour lies above.
        const int vert = header->orientation == Qt::Vertical ? 1 : 0;
        const QRect s = inclusiveRect(r.left() - inset, r.top() - vert, r.right() - 1, r.bottom() - 1);
        p->setBrush(ext(64));
        // By default the section gets two nested outlines, which make a border two pixels thick.
        // With noDownBorder on the parent only single lines at the bottom and right remain.
        if (!parentProperty(w, "noDownBorder").toBool()) {
            p->setPen(border);
            p->drawRect(s);
            p->drawRect(inclusiveRect(r.left() - inset + 1, r.top() - vert + 1, r.right() - 2, r.bottom() - 2));
        } else {
            // The outline takes the colour of the fill, so the box looks borderless until the two
            // lines are drawn.
            p->setPen(ext(64));
            p->drawRect(s);
            p->setPen(border);
            // The box ends one pixel above the section, so adding one puts this line on the
            // section's last row.
            p->drawLine(s.left(), s.bottom() + 1, s.right(), s.bottom() + 1);
            p->drawLine(r.right(), r.top(), r.right(), r.bottom());
        }
        return;
    }
    case CE_HeaderLabel: {
        const auto* header = versioned<QStyleOptionHeader>(opt, 1);
        if (!header)
            return;
        const PainterStateSaver saver(p, false);
        // The same parent property that thins the border in CE_HeaderSection also moves the text
        // from the centre to the left, so both cases should keep reading it alike.
        QTextOption text(parentProperty(w, "noDownBorder").toBool() ? Qt::AlignLeft : Qt::AlignCenter);
        text.setWrapMode(QTextOption::WordWrap);
        p->drawText(QRectF(header->rect), header->text, text);
        return;
    }
    case CE_ScrollBarAddLine:
    case CE_ScrollBarSubLine:
        return; // Modern scroll bars have no arrow buttons
    case CE_ScrollBarSlider: {
        const auto* bar = versioned<QStyleOptionSlider>(opt, 1);
        if (!bar)
            return;
        const PainterStateSaver saver(p, false);
        QColor fill = ext(117);
        // CC_ScrollBar removes the hover bit when the pointer is not on the slider itself, so this
        // lightens only the part being pointed at. A press makes it stronger, 120 instead of 110.
        if (bar->state & State_MouseOver)
            fill = fill.lighter(bar->state & (State_Sunken | State_On) ? 120 : 110);
        p->setPen(ext(58, bar->palette.color(QPalette::Active, QPalette::Mid)));
        p->setBrush(fill);
        const bool antialiased = p->testRenderHint(QPainter::Antialiasing);
        p->setRenderHint(QPainter::Antialiasing, true);
        int x1, y1, x2, y2;
        bar->rect.getCoords(&x1, &y1, &x2, &y2);
        // The slider keeps two pixels off the ends and one off the long edges, where the bar has
        // its border lines. Where a property removes such a line, the slider grows into the freed
        // pixel: a left edge at 0 moves to 1, and back to 0 with noScrollLeftBorder.
        if (bar->orientation == Qt::Horizontal) {
            x1 += 2;
            y1 += 1;
            x2 -= 2;
            y2 -= 1;
            if (widgetProperty(w, "noDownBorder").toBool())
                y2 += 1;
        } else {
            x1 += 1;
            y1 += 2;
            x2 -= 1;
            y2 -= 2;
            if (widgetProperty(w, "noScrollLeftBorder").toBool())
                x1 -= 1;
            if (widgetProperty(w, "noScrollRightBorder").toBool())
                x2 += 1;
        }
        const int width = x2 - x1 + 1;
        const int height = y2 - y1 + 1;
        // Half the shorter side makes the ends full half circles. A slider 12 wide and 60 high
        // gets min(11, 59) / 2 = 5.5.
        const double radius = std::min(width - 1, height - 1) / 2.0;
        p->drawRoundedRect(QRectF(x1 + 0.5, y1 + 0.5, width - 1, height - 1), radius, radius, Qt::AbsoluteSize);
        p->setRenderHint(QPainter::Antialiasing, antialiased);
        return;
    }
    case CE_ComboBoxLabel:
        if (const auto* combo = versioned<QStyleOptionComboBox>(opt, 1))
            drawModernComboLabel(combo, p, w);
        return;
    case CE_ItemViewItem: {
        const auto* item = versioned<QStyleOptionViewItem>(opt, 4);
        // Without an icon there is nothing to adjust and the option goes through as it came.
        if (item && !item->icon.isNull()) {
            QStyleOptionViewItem copy(*item);
            // The normal pictures are registered for the selected mode as well, so that selecting
            // a row does not tint its icon. Adding them detaches the copied icon, and the one in
            // the caller's option keeps its pictures.
            for (const QSize& size : item->icon.availableSizes(QIcon::Normal, QIcon::Off))
                copy.icon.addPixmap(item->icon.pixmap(size, QIcon::Normal, QIcon::Off), QIcon::Selected, QIcon::Off);
            QCommonStyle::drawControl(ce, &copy, p, w);
        } else {
            QCommonStyle::drawControl(ce, opt, p, w);
        }
        return;
    }
    case CE_ShapedFrame:
        if (const auto* frame = versioned<QStyleOptionFrame>(opt, 3))
            drawModernShapedFrame(frame, p, w);
        return;
    default:
        OrvikStyle::drawControl(ce, opt, p, w);
        return;
    }
}

// Lays out icon and text as one centred group, mirrors it for right-to-left, then applies the
// pressed shift and the room for a menu arrow. The text rectangle is narrowed step by step, so the
// order of these steps matters.
void ModernStyle::drawModernButtonLabel(const QStyleOptionButton* button, QPainter* p, const QWidget* w) const
{
    // The rectangle starts one pixel higher, which moves the vertical centre of icon and text
    // slightly up.
    const QRect r = button->rect.adjusted(0, -1, 0, 0);
    QRect textRect = r;
    const Qt::LayoutDirection dir = button->direction;
    int flags = Qt::AlignVCenter | Qt::TextShowMnemonic;
    if (widgetProperty(w, "orvikShape").toString() == QLatin1String("PushWrapText"))
        flags |= Qt::TextWordWrap;
    // The ampersand is still interpreted, but its underline is hidden while the style hint says
    // that shortcuts should not be underlined.
    if (!proxy()->styleHint(SH_UnderlineShortcut, button, w))
        flags |= Qt::TextHideMnemonic;
    const bool enabled = button->state & State_Enabled;
    const bool shifted = button->state & (State_Sunken | State_On);
    const int shiftX = shifted ? proxy()->pixelMetric(PM_ButtonShiftHorizontal, button, w) : 0;
    const int shiftY = shifted ? proxy()->pixelMetric(PM_ButtonShiftVertical, button, w) : 0;
    if (!button->icon.isNull()) {
        const QIcon::Mode mode =
            !enabled ? QIcon::Disabled : (button->state & State_HasFocus) ? QIcon::Active : QIcon::Normal;
        const QIcon::State state = (button->state & State_On) ? QIcon::On : QIcon::Off;
        // The window handle lets the icon choose a pixmap for the screen the button is on; without
        // a widget there is none to ask.
        const QPixmap pixmap = button->icon.pixmap(w ? w->window()->windowHandle() : nullptr, button->iconSize, mode,
                                                   state);
        // A pixmap for a dense screen has more pixels than it takes up in the layout: 32 pixels at
        // a ratio of 2 count as 16.
        const int pw = int(pixmap.width() / pixmap.devicePixelRatio());
        const int ph = int(pixmap.height() / pixmap.devicePixelRatio());
        int labelWidth = pw;
        if (!button->text.isEmpty())
            labelWidth += button->fontMetrics.boundingRect(r, flags, button->text).width() + 4;
        // Icon, a gap of 4 and the text are centred together. In a width of 100 an icon of 16 and
        // a text of 40 make 60, so the icon starts at 20 and ends at 35, and the text below starts
        // at 40.
        QRect iconRect(r.x() + (r.width() - labelWidth) / 2, r.y() + (r.height() - ph) / 2, pw, ph);
        iconRect = visualRect(dir, r, iconRect);
        if (dir == Qt::RightToLeft) {
            textRect.setRight(iconRect.left() - 4);
            flags |= Qt::AlignRight;
        } else {
            textRect.setLeft(iconRect.right() + 5);
            flags |= Qt::AlignLeft;
        }
        // The icon moves only after the text edge was taken from it. The text rectangle gets the
        // same shift below and would be moved twice otherwise.
        iconRect.translate(shiftX, shiftY);
        p->drawPixmap(iconRect, pixmap);
    } else {
        flags |= Qt::AlignHCenter;
    }
    textRect.translate(shiftX, shiftY);
    // The indicator sits at the trailing end, so the text gives up room on the right, or on the
    // left for right-to-left.
    if (button->features & QStyleOptionButton::HasMenu) {
        const int indicator = proxy()->pixelMetric(PM_MenuButtonIndicator, button, w);
        if (dir == Qt::LeftToRight)
            textRect.setRight(textRect.right() - indicator);
        else
            textRect.setLeft(textRect.left() + indicator);
    }
    const bool lit = enabled && (button->state & (State_MouseOver | State_On | State_Sunken));
    proxy()->drawItemText(p, textRect, flags, button->palette, enabled, button->text,
                          lit ? QPalette::HighlightedText : QPalette::ButtonText);
}

// Builds a tab that is rounded on its outer side and square towards the page, then paints over the
// page-side edge. The four directions differ only in which side that is.
void ModernStyle::drawModernTabShape(const QStyleOptionTab* tab, QPainter* p, const QWidget* w) const
{
    const QRect r = tab->rect;
    const bool selected = tab->state & State_Selected;
    const QPalette& pal = tab->palette;
    const QColor line = extendedColor(43, pal.color(QPalette::Dark));
    const QColor shadow = extendedColor(44, pal.color(QPalette::Light));
    const QColor fill = extendedColor(45, pal.color(QPalette::Mid));
    QColor active = extendedColor(70, pal.color(QPalette::Dark));
    const QVariant own = widgetProperty(w, "ActiveTabColor");
    // A valid property overrides the palette's colour for the selected tab. A value that does not
    // convert to QColor is read as a colour name.
    if (own.isValid())
        active = own.canConvert<QColor>() ? own.value<QColor>() : QColor(own.toString());
    const PainterStateSaver saver(p, false);
    // Needed because the shape may reach one pixel past the tab; the clip cuts that part off.
    p->setClipRect(r, Qt::ReplaceClip);
    // Every tab but the one at the End position is drawn one pixel too long. Its far border then
    // falls outside the clip, and the near border of the next tab serves both.
    const int ext = tab->position == QStyleOptionTab::End ? 0 : 1;
    int x1, y1, x2, y2;
    r.getCoords(&x1, &y1, &x2, &y2);
    QRect t;
    // The side says where the tab bar lies relative to the page. Each case below also leaves one
    // pixel free towards the page.
    enum Side { North, South, West, East } side = North;
    switch (tab->shape) {
    case QTabBar::RoundedSouth:
    case QTabBar::TriangularSouth:
        side = South;
        t = inclusiveRect(x1, y1 + 1, x2 + ext, y2);
        break;
    case QTabBar::RoundedWest:
    case QTabBar::TriangularWest:
        side = West;
        t = inclusiveRect(x1, y1, x2 - 1, y2 + ext);
        break;
    case QTabBar::RoundedEast:
    case QTabBar::TriangularEast:
        side = East;
        t = inclusiveRect(x1 + 1, y1, x2, y2 + ext);
        break;
    // Both north shapes arrive here and keep the starting value of side.
    default:
        t = inclusiveRect(x1, y1, x2 + ext, y2 - 1);
        break;
    }
    p->setPen(selected ? line : shadow);
    p->setBrush(selected ? active : fill);
    p->setRenderHint(QPainter::Antialiasing, true);
    // The half-pixel inset puts the one-pixel outline on whole pixels inside the rectangle.
    const QRectF f(t.x() + 0.5, t.y() + 0.5, t.width() - 1, t.height() - 1);
    QPainterPath rounded;
    rounded.setFillRule(Qt::WindingFill);
    rounded.addRoundedRect(f, scaled(4), scaled(4), Qt::AbsoluteSize);
    QPainterPath half;
    half.setFillRule(Qt::WindingFill);
    const double hh = f.height() / 2;
    const double hw = f.width() / 2;
    // The plain half always lies on the page side. For a north tab 20 high it covers the lower 10,
    // so the bottom corners become square while the top ones stay round.
    switch (side) {
    case North:
        half.addRect(QRectF(f.x(), f.y() + hh, f.width(), f.height() - hh));
        break;
    case South:
        half.addRect(QRectF(f.x(), f.y(), f.width(), f.height() - hh));
        break;
    case West:
        half.addRect(QRectF(f.x() + hw, f.y(), f.width() - hw, f.height()));
        break;
    case East:
        half.addRect(QRectF(f.x(), f.y(), f.width() - hw, f.height()));
        break;
    }
    p->drawPath(rounded.united(half));
    p->setRenderHint(QPainter::Antialiasing, false);
    // Repaints the page-side edge of the outline. On the selected tab it takes the fill colour, so
    // tab and page seem to join; it is one pixel shorter at both ends there to leave the side
    // borders whole.
    p->setPen(QPen(selected ? active : line, 0));
    const int shorten = selected ? 1 : 0;
    switch (side) {
    case North:
        p->drawLine(t.left() + shorten, t.bottom(), t.right() - shorten, t.bottom());
        break;
    case South:
        p->drawLine(t.left() + shorten, t.top(), t.right() - shorten, t.top());
        break;
    case West:
        p->drawLine(t.right(), t.top() + shorten, t.right(), t.bottom() - shorten);
        break;
    case East:
        p->drawLine(t.left(), t.top() + shorten, t.left(), t.bottom() - shorten);
        break;
    }
}

// Draws the label in the font already set on the painter, which is how the bold weight from
// CE_TabBarTab gets here.
void ModernStyle::drawModernTabLabel(const QStyleOptionTab* tab, QPainter* p, const QWidget* w) const
{
    QStyleOptionTab copy(*tab);
    QRect tr = tab->rect;
    const bool vertical = verticalTab(tab->shape);
    int alignment = Qt::AlignCenter | Qt::TextShowMnemonic;
    if (!proxy()->styleHint(SH_UnderlineShortcut, tab, w))
        alignment |= Qt::TextHideMnemonic;
    // The painter is turned so that the label can be drawn as if horizontal. An east tab starts at
    // its top right corner and reads downwards, a west tab starts at its bottom left and reads
    // upwards. The save is matched by the restore at the end.
    if (vertical) {
        p->save();
        const bool east = tab->shape == QTabBar::RoundedEast || tab->shape == QTabBar::TriangularEast;
        QTransform m = east ? QTransform::fromTranslate(tr.x() + tr.width(), tr.y()).rotate(90)
                            : QTransform::fromTranslate(tr.x(), tr.y() + tr.height()).rotate(-90);
        p->setTransform(m, true);
    }
    // Must come before tabLayout, which receives this copy and so works with the larger icon size.
    if (parentProperty(w, "rawDialogTabs").toBool())
        copy.iconSize = QSize(int(scaled(32)), int(scaled(24)));
    QRect iconRect;
    tabLayout(&copy, w, &tr, &iconRect);
    const bool enabled = tab->state & State_Enabled;
    const bool selected = tab->state & State_Selected;
    if (!tab->icon.isNull()) {
        const QPixmap pixmap = tab->icon.pixmap(copy.iconSize, enabled ? QIcon::Normal : QIcon::Disabled,
                                                selected ? QIcon::On : QIcon::Off);
        p->drawPixmap(iconRect.topLeft(), pixmap);
    }
    // Raising only the top edge by 3 moves the centred text up by about half of that.
    proxy()->drawItemText(p, tr.adjusted(0, -3, 0, 0), alignment, tab->palette, enabled, copy.text,
                          selected ? QPalette::HighlightedText : QPalette::WindowText);
    if (vertical)
        p->restore();
}

// Works from back to front: background, check mark or checked frame, icon, text and submenu arrow.
// Positions are computed for left-to-right and mirrored with visualRect.
void ModernStyle::drawModernMenuItem(const QStyleOptionMenuItem* item, QPainter* p, const QWidget* w) const
{
    const QRect r = item->rect;
    int x1, y1, x2, y2;
    r.getCoords(&x1, &y1, &x2, &y2);
    const int width = r.width();
    const int height = r.height();
    const Qt::LayoutDirection dir = item->direction;
    const bool rtl = dir == Qt::RightToLeft;
    const bool enabled = item->state & State_Enabled;
    const bool selected = item->state & State_Selected;
    const QPalette& pal = item->palette;
    const PainterStateSaver saver(p, false);
    const QColor textColour = pal.color(QPalette::ButtonText);
    // A separator is finished here, so the code below can assume a real item.
    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        p->fillRect(r, pal.color(QPalette::Window).lighter(103));
        const int m = int(scaled(5));
        int textWidth = 0;
        if (!item->text.isEmpty()) {
            p->setFont(item->font);
            drawItemText(p, r.adjusted(m, 0, -m, 0), Qt::AlignLeft | Qt::AlignVCenter, pal, enabled, item->text,
                         QPalette::Text);
            // The line must not run through the caption, so its width plus the margin is taken off
            // on the caption's side. With a margin of 5 and a text of 40 this is 45, and the line
            // starts at 50 instead of 5.
            textWidth = item->fontMetrics.horizontalAdvance(item->text) + m;
        }
        p->setPen(extendedColor(102, QColor()));
        const int y = (y1 + y2) / 2;
        p->drawLine(x1 + m + (rtl ? 0 : textWidth), y, x2 - m + 2 - (rtl ? textWidth : 0), y);
        return;
    }
    const QString shape = widgetProperty(w, "orvikShape").toString();
    const bool isTool = shape == QLatin1String("ToolType") || shape == QLatin1String("ToolButton") ||
                        shape == QLatin1String("IconMenu");
    // A selected but disabled item keeps the ordinary background, and its text colour below
    // follows the same rule.
    p->fillRect(r, selected && enabled ? extendedColor(2, pal.color(QPalette::Dark))
                                       : pal.color(QPalette::Window).lighter(103));
    const bool checkable = item->checkType != QStyleOptionMenuItem::NotCheckable;
    const int smallIcon = pixelMetric(PM_SmallIconSize, item, w);
    if (checkable) {
        // Without an icon the check mark takes the icon's place. With one, a checked item gets a
        // frame behind the icon instead, and an unchecked one gets nothing.
        if (item->icon.isNull()) {
            const int s = int(scaled(12) + 1);
            const QRect box = visualRect(dir, r, QRect(int(scaled(2) + x1), int((y1 + y2) / 2 - scaled(12) * 0.5), s, s));
            QStyleOptionMenuItem copy(*item);
            copy.rect = box;
            // Passes the highlight on to the primitive, which sees only the option, in the form of
            // the hover bit.
            if (selected && enabled)
                copy.state |= State_MouseOver;
            drawPrimitive(PE_IndicatorMenuCheckMark, &copy, p, w);
        } else if (item->checked) {
            const PainterStateSaver square(p, false);
            const int side = isTool ? std::max(smallIcon, item->maxIconWidth - int(scaled(4))) : item->maxIconWidth;
            // The square can be higher than the item: a side of 24 in a height of 20 starts 2
            // pixels above it. The intersection trims it so that neighbouring items are not
            // painted over.
            const QRect box = visualRect(dir, r, QRect(x1, y1 + (height - side) / 2, side, side)).intersected(r);
            const QColor c1 = extendedColor(1, pal.color(QPalette::Dark));
            QColor fill = mixColors(pal.color(QPalette::Window), c1, 85);
            // Half transparent on a selected item, so that the highlight shows through.
            fill.setAlphaF(selected ? 0.5 : 1.0);
            p->setPen(mixColors(pal.color(QPalette::Window), c1, 40));
            p->setBrush(fill);
            const int m = int(scaled(1));
            p->drawRect(box.adjusted(m, m, -m, -m));
        }
    }
    // Ordinary menus keep a minimum column even without icons, which leaves room for the check
    // mark and lines the texts up. Tool menus go by the small icon size instead.
    const int iconColumn = isTool ? std::max(smallIcon, item->maxIconWidth - int(scaled(4)))
                                  : std::max(item->maxIconWidth, int(scaled(14)));
    const QRect iconRect = visualRect(dir, r, QRect(x1, y1, iconColumn, height));
    if (!item->icon.isNull()) {
        const QIcon::Mode mode = !enabled ? QIcon::Disabled : selected ? QIcon::Active : QIcon::Normal;
        const QIcon::State state = checkable && item->checked ? QIcon::On : QIcon::Off;
        const QPixmap pixmap = item->icon.pixmap(QSize(smallIcon, smallIcon), mode, state);
        // Divided by the pixel ratio so that the centring below uses layout units.
        QRect pixRect(QPoint(0, 0), pixmap.size() / pixmap.devicePixelRatio());
        pixRect.moveCenter(iconRect.center());
        p->setPen(Qt::NoPen);
        p->setBrush(Qt::NoBrush);
        p->drawPixmap(pixRect.topLeft(), pixmap);
    }
    p->setPen(selected && enabled ? pal.color(QPalette::HighlightedText) : textColour);
    const int xm = int(scaled(3) + iconColumn);
    const int vm = int(scaled(2));
    const int xpos = x1 + xm;
    if (!item->text.isEmpty()) {
        p->save();
        // Keeps the shortcut column, the icon column and some room for the submenu arrow free. A
        // width of 200 with a shortcut column of 40, xm of 17 and 15 for the arrow leaves 129.
        const QRect textRect(xpos, y1 + vm, width - item->tabWidth - xm - int(scaled(15)) + 1, height - 2 * vm);
        const QRect vTextRect = visualRect(dir, r, textRect);
        int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextDontClip | Qt::TextSingleLine;
        if (!styleHint(SH_UnderlineShortcut, item, w))
            flags |= Qt::TextHideMnemonic;
        QString text = item->text;
        // A tab character separates label and shortcut: "Open\tCtrl+O" is split at 4 into "Open"
        // and "Ctrl+O". The shortcut is drawn before the item's own font is set, so it does not
        // become bold on a default item.
        const int t = text.indexOf(QLatin1Char('\t'));
        if (t >= 0) {
            const QRect shortcut(QPoint(textRect.right() + 4, textRect.top()), QPoint(x2, textRect.bottom()));
            p->drawText(visualRect(dir, r, shortcut), flags, text.mid(t + 1));
            text = text.left(t);
        }
        QFont font = item->font;
        if (item->menuItemType == QStyleOptionMenuItem::DefaultItem)
            font.setWeight(75);
        p->setFont(font);
        p->drawText(vTextRect, flags, text);
        p->restore();
    }
    if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
        // The arrow's square follows the item's height: 24 gives 10, placed 7 pixels from the top.
        // Both its place and its direction are mirrored for right-to-left.
        const int dim = (height - 4) / 2;
        QStyleOptionMenuItem copy(*item);
        copy.rect = visualRect(dir, r, QRect(x2 - 3 - dim, y1 + height / 2 - dim / 2, dim, dim));
        drawPrimitive(rtl ? PE_IndicatorArrowLeft : PE_IndicatorArrowRight, &copy, p, w);
    }
}

// Draws icon and text of the current entry within the edit field; the frame and the arrow belong
// to CC_ComboBox.
void ModernStyle::drawModernComboLabel(const QStyleOptionComboBox* combo, QPainter* p, const QWidget* w) const
{
    const Qt::LayoutDirection dir = combo->direction;
    const bool enabled = combo->state & State_Enabled;
    QRect edit = proxy()->subControlRect(CC_ComboBox, combo, SC_ComboBoxEditField, w);
    // Keeps the icon and the text from running into the arrow or over the frame.
    p->setClipRect(edit, Qt::ReplaceClip);
    if (!combo->currentIcon.isNull()) {
        const QPixmap pixmap =
            combo->currentIcon.pixmap(combo->iconSize, enabled ? QIcon::Normal : QIcon::Disabled, QIcon::Off);
        const QRect iconRect = alignedRect(dir, Qt::AlignLeft | Qt::AlignVCenter,
                                           QSize(combo->iconSize.width() + 4, edit.height()), edit);
        if (combo->editable)
            p->fillRect(iconRect, combo->palette.brush(QPalette::Window));
        proxy()->drawItemPixmap(p, iconRect, Qt::AlignCenter, pixmap);
        const int shift = combo->iconSize.width() + 4;
        // Moving the field and intersecting it with its old place cuts off the icon's cell: for 0
        // to 99 and an icon of 16 the rest is 20 to 99. Right-to-left loses the right end instead.
        edit = edit.translated(dir == Qt::RightToLeft ? -shift : shift, 0).intersected(edit);
    }
    // An editable box shows its text in its own editor, so painting it here would double it. Up to
    // 8 pixels there is no useful room for text.
    if (combo->editable || edit.width() <= 8)
        return;
    if (combo->currentText.isEmpty()) {
        const QString placeholder = widgetProperty(w, "PlaceholderText").toString();
        if (!placeholder.isEmpty()) {
            // The disabled text colour sets the placeholder apart from a real entry. NoRole below
            // keeps this pen in use.
            p->setPen(combo->palette.color(QPalette::Disabled, QPalette::WindowText));
            proxy()->drawItemText(p, edit.translated(1, 0), visualAlignment(dir, Qt::AlignCenter), combo->palette, true,
                                  placeholder, QPalette::NoRole);
        }
        return;
    }
    // Otherwise the pen the painter came with colours the text, since the call below passes
    // NoRole.
    if (enabled && (combo->state & (State_MouseOver | State_Sunken | State_On)))
        p->setPen(extendedColor(71, QColor()));
    const bool left = widgetProperty(w, "leftTextAlign").toBool();
    const QRect textRect = edit.translated(left ? 5 : 1, 0);
    // Without a widget the option's font measures the elision.
    const QFontMetrics metrics = w ? w->fontMetrics() : combo->fontMetrics;
    // Moving the rectangle does not change its width, so the text is shortened to the full width
    // of the field.
    const QString text = metrics.elidedText(combo->currentText, Qt::ElideRight, textRect.width());
    proxy()->drawItemText(p, textRect,
                          visualAlignment(dir, left ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter),
                          combo->palette, enabled, text, QPalette::NoRole);
}

// Chooses the drawing by the frame's shape and its shadow. The rounded shapes take effect only for
// QFrame::Panel; the other frame shapes ignore them.
void ModernStyle::drawModernShapedFrame(const QStyleOptionFrame* frame, QPainter* p, const QWidget* w) const
{
    // With IgnoreScale the widths are taken as they are, for widgets whose line widths should not
    // follow the scale factor.
    const bool ignoreScale = widgetProperty(w, "IgnoreScale").toBool();
    const int lw = ignoreScale ? frame->lineWidth : qRound(scaled(frame->lineWidth));
    const int mlw = ignoreScale ? frame->midLineWidth : qRound(scaled(frame->midLineWidth));
    const bool sunken = frame->state & State_Sunken;
    // Sunken is tested first and wins if both bits are set; with neither the frame is plain.
    const int shadow = sunken ? QFrame::Sunken : (frame->state & State_Raised) ? QFrame::Raised : QFrame::Plain;
    const bool plain = shadow == QFrame::Plain;
    const QColor fg = frame->palette.color(QPalette::Active, QPalette::Midlight);
    const QString shape = widgetProperty(w, "orvikShape").toString();
    const bool rounded = shape == QLatin1String("RoundedBox") || shape == QLatin1String("RoundedFill") ||
                         shape == QLatin1String("RoundedFillBack");
    QBrush panel;
    // Null means an outline without a fill, as for RoundedBox. Otherwise it points to the local
    // brush above, which lives until the drawing is done.
    const QBrush* panelBrush = nullptr;
    if (shape == QLatin1String("RoundedFill")) {
        panel = frame->palette.brush(QPalette::Midlight);
        panelBrush = &panel;
    } else if (shape == QLatin1String("RoundedFillBack")) {
        panel = frame->palette.brush(QPalette::Window);
        panelBrush = &panel;
    }
    const QRect& r = frame->rect;
    switch (frame->frameShape) {
    case QFrame::Box:
        if (plain)
            qDrawPlainRect(p, r, fg, lw);
        else
            qDrawShadeRect(p, r, frame->palette, sunken, lw, mlw);
        break;
    case QFrame::Panel:
        if (rounded)
            qDrawStylePanel(p, r, frame->palette, shadow, lw, qRound(scaled(6)), panelBrush);
        else if (plain)
            qDrawPlainRect(p, r, fg, lw);
        else
            qDrawShadePanel(p, r, frame->palette, sunken, lw);
        break;
    case QFrame::WinPanel:
        if (plain)
            qDrawPlainRect(p, r, fg, lw);
        else
            qDrawWinPanel(p, r, frame->palette, sunken);
        break;
    case QFrame::StyledPanel:
        // Goes through the widget's own style, which can differ from this one, for instance when a
        // style sheet is set on it.
        if (w)
            w->style()->drawPrimitive(PE_Frame, frame, p, w);
        else
            proxy()->drawPrimitive(PE_Frame, frame, p, w);
        break;
    case QFrame::HLine:
    case QFrame::VLine: {
        const bool horizontal = frame->frameShape == QFrame::HLine;
        // A separate way to draw the line: next to the top or left edge rather than in the middle,
        // with the unscaled line width and whatever the shadow is.
        if (widgetProperty(w, "Crutch").toBool()) {
            p->setPen(QPen(fg, frame->lineWidth));
            if (horizontal)
                p->drawLine(r.left(), r.top() + 1, r.right() + 1, r.top() + 1);
            else
                p->drawLine(r.left() + 1, r.top(), r.left() + 1, r.bottom() + 1);
            break;
        }
        // The line runs through the middle of the frame: a height of 3 puts it one pixel below the
        // top.
        const QPoint from = horizontal ? QPoint(r.x(), r.y() + r.height() / 2) : QPoint(r.x() + r.width() / 2, r.y());
        const QPoint to = horizontal ? QPoint(r.x() + r.width(), r.y() + r.height() / 2)
                                     : QPoint(r.x() + r.width() / 2, r.y() + r.height());
        if (!plain) {
            qDrawShadeLine(p, from, to, frame->palette, sunken, lw, mlw);
        } else if (!widgetProperty(w, "needToHide").toBool()) {
            const QPen former = p->pen();
            p->setPen(QPen(fg, lw));
            p->drawLine(from, to);
            p->setPen(former);
        }
        break;
    }
    default:
        break;
    }
}

} // namespace Orvik::Style
