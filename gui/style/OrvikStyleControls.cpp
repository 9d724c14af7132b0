// OrvikStyle's control elements: push buttons, tabs, progress bars, headers,
// the size grip and splitter, scroll-bar parts, combo labels, tool bars and
// tool boxes, view items and shaped frames (menus, scroll-bar parts, combo
// labels and tool bars in OrvikStyleBars.cpp).
// Everything else is the common style's.
#include "gui/style/OrvikStyle.h"
#include "gui/style/StyleWidgetFacts.h"
#include "gui/style/StyleDrawing.h"
#include "gui/style/StyleIcons.h"
#include "gui/style/StyleOptions.h"
#include "gui/style/StylePalette.h"

#include <QApplication>
#include <QFrame>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QWindow>
#include <qdrawutil.h>

#include <algorithm>

namespace Orvik::Style {

namespace {

// Paints single control elements, with drawControl as the entry. The style's own elements and
// drawMenuControl get the first say; after that the switch paints small elements in place, passes
// larger ones to helpers and leaves the rest to the common style. The tab label and the progress
// bar helpers turn the painter for sideways controls, so the code after the turn can lay things
// out as if they were horizontal. The functions ahead of drawControl stand outside the class and
// take what they need as arguments.
QRect corners(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

bool isVertical(QTabBar::Shape shape)
{
    return shape == QTabBar::RoundedWest || shape == QTabBar::RoundedEast ||
           shape == QTabBar::TriangularWest || shape == QTabBar::TriangularEast;
}

} // namespace

// Builds a key from state, direction, active sub-controls, palette and size; an option that is not
// complex uses 0 for the sub-controls. Whatever else a picture depends on, such as the scale, must
// go into prefix, or two different pictures would share a key.
QString pixmapCacheKey(const QString& prefix, const QStyleOption* option, const QSize& size)
{
    const auto* complex = qstyleoption_cast<const QStyleOptionComplex*>(option);
    return QString::asprintf("%s-%d-%d-%d-%lld-%dx%d", prefix.toUtf8().constData(), int(option->state),
                             int(option->direction), complex ? int(complex->activeSubControls) : 0,
                             option->palette.cacheKey(), size.width(), size.height());
}

// Gives null without a widget, and also while the widget's window has no native window yet, so
// callers must cope with null.
QWindow* topLevelWindowHandle(const QWidget* widget)
{
    return widget ? widget->window()->windowHandle() : nullptr;
}

// Tiles a small picture along rect, recoloured from the palette. direction is the way the tiles
// run, not the splitter's orientation: a splitter option with State_Horizontal leads to
// Qt::Vertical here.
void drawHandlePattern(QPainter* painter, const QStyleOption* option, const QRect& rect, Qt::Orientation direction,
                       const QWidget* widget)
{
    QImage image(resourceFilePath(QStringLiteral("skin/toolbar-handle-simple.png")));
    if (image.isNull())
        image = QImage(QStringLiteral(":/Styles/OrvikStyle/skin/toolbar-handle-simple.png"));
    // The recolouring below rewrites entries 1 to 3 of the colour table, so the picture has to be
    // indexed with at least four colours; otherwise no pattern is painted.
    if (image.isNull() || image.format() != QImage::Format_Indexed8 || image.colorCount() < 4)
        return;
    const QPalette& pal = option->palette;
    const QColor border = pal.color(QPalette::Window).darker(178);
    QColor corner = mixColor(pal.color(widget ? widget->backgroundRole() : QPalette::Window), border, 50);
    corner.setAlpha(170);
    image.setColor(1, corner.rgba());
    image.setColor(2, mixColor(corner, pal.color(QPalette::Light), 50).rgba());
    image.setColor(3, pal.color(QPalette::Light).rgba());
    if (direction == Qt::Horizontal) {
        // Draws whole tiles, two pixels apart. A picture 3 wide in columns 0 to 19 is placed at 0,
        // 5, 10 and 15; the next would end at 22.
        for (int x = rect.left(); x + image.width() - 1 <= rect.right(); x += image.width() + 2)
            painter->drawImage(x, rect.top(), image);
    } else {
        for (int y = rect.top(); y + image.height() - 1 <= rect.bottom(); y += image.height() + 2)
            painter->drawImage(rect.left(), y, image);
    }
}

// Tries own elements, then drawMenuControl, then the switch; a true result from drawMenuControl
// ends the call. Except for view items, a failed option cast in the switch returns without
// painting rather than going to the common style.
void OrvikStyle::drawControl(ControlElement ce, const QStyleOption* opt, QPainter* p, const QWidget* w) const
{
    if (!opt || !p)
        return;
    const FakeEnabledScope fakeEnabled(opt, w);
    if (ce > CE_CustomBase && ce <= CE_CustomBase + 6) {
        drawOwnControl(ce, opt, p, w);
        return;
    }
    if (drawMenuControl(ce, opt, p, w))
        return;
    const QPalette& pal = opt->palette;
    const QRect rect = opt->rect;
    const bool enabled = opt->state & State_Enabled;
    const QColor border = pal.color(QPalette::Window).darker(178);
    const QColor corner = mixColor(pal.color(w ? w->backgroundRole() : QPalette::Window), border, 50);
    const QColor lightButton = pal.color(QPalette::Button).lighter(104);

    switch (ce) {
    case CE_PushButtonBevel:
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(opt)) {
            if ((button->features & QStyleOptionButton::Flat) && enabled &&
                !(opt->state & (State_Sunken | State_On)) && (opt->state & State_MouseOver)) {
                QColor fill = pal.color(QPalette::Button);
                fill.setAlphaF(0.4);
                p->fillRect(rect.adjusted(0, 0, -1, -1), fill);
            }
            QCommonStyle::drawControl(ce, opt, p, w);
        }
        return;
    case CE_PushButtonLabel:
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(opt)) {
            if (shapeOf(w) == QLatin1String("PushWrapText"))
                drawWrappedButtonLabel(button, p, w);
            else
                QCommonStyle::drawControl(ce, opt, p, w);
        }
        return;
    case CE_TabBarTab:
    case CE_TabBarTabShape:
    case CE_TabBarTabLabel:
        if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(opt); tab && tab->version >= 3)
            drawTab(ce, tab, p, w);
        return;
    case CE_ProgressBarGroove: {
        const auto* bar = qstyleoption_cast<const QStyleOptionProgressBar*>(opt);
        if (!bar || bar->version < 2)
            return;
        const PainterStateSaver saver(p, false);
        p->setPen(mixColor(pal.color(QPalette::Active, QPalette::Midlight), pal.color(QPalette::Active, QPalette::Window), 75));
        p->setBrush(color(ProgressBarBackground, pal.color(QPalette::Active, QPalette::Button)));
        p->drawRect(rect.adjusted(0, 0, -1, -1));
        return;
    }
    case CE_ProgressBarContents:
    case CE_ProgressBarLabel:
        if (const auto* bar = qstyleoption_cast<const QStyleOptionProgressBar*>(opt); bar && bar->version >= 2) {
            if (ce == CE_ProgressBarContents)
                drawProgressContents(bar, p);
            else
                drawProgressLabel(bar, p);
        }
        return;
    case CE_HeaderSection: {
        const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(opt);
        if (!header)
            return;
        const PainterStateSaver saver(p, false);
        const bool pressed = enabled && (opt->state & State_Sunken);
        const QColor fill = pressed ? pal.color(QPalette::Window).darker(110) : lightButton;
        const QColor inner = pressed ? pal.color(QPalette::Window).darker(114) : lightButton;
        const bool vertical = header->orientation == Qt::Vertical;
        // Neighbouring horizontal sections share a line: a section at columns 100 to 149 has its
        // outline at 99 to 149, and column 99 is the last one of the section before it. A vertical
        // header does the same with rows by moving the top up by one. A lone horizontal section
        // stays within its own columns.
        const int overlap = header->position != QStyleOptionHeader::OnlyOneSection && !vertical ? 1 : 0;
        p->setPen(border);
        p->setBrush(Qt::NoBrush);
        p->drawRect(corners(rect.left() - overlap, rect.top() - (vertical ? 1 : 0), rect.right() - 1, rect.bottom() - 1));
        p->setPen(inner);
        p->setBrush(fill);
        p->drawRect(corners(rect.left() + 1 - overlap, rect.top() + (vertical ? 0 : 1), rect.right() - 2, rect.bottom() - 2));
        return;
    }
    case CE_SizeGrip: {
        const char* name = !enabled                          ? "skin/win/statusbar-resizeico-disabled.png"
                           : (opt->state & State_Sunken)    ? "skin/win/statusbar-resizeico-clicked.png"
                           : (opt->state & State_MouseOver) ? "skin/win/statusbar-resizeico-hover.png"
                                                            : "skin/win/statusbar-resizeico.png";
        QPixmap grip;
        if (cachedPixmap(name, grip))
            p->drawPixmap(rect.left(), rect.top() - 5, grip);
        return;
    }
    case CE_Splitter: {
        if (enabled && (opt->state & State_MouseOver))
            p->fillRect(rect, extendedColor(Splitter1, QColor(255, 255, 255, 128)));
        const int cx = (rect.left() + rect.right()) / 2;
        const int cy = (rect.top() + rect.bottom()) / 2;
        // The pattern covers the middle third of the handle in a strip 3 pixels thick. A handle 6
        // wide and 300 high at the origin gets x 2, y 149 - 50 = 99 and a height of 100.
        if (opt->state & State_Horizontal)
            drawHandlePattern(p, opt, QRect(rect.left() + (rect.width() - 2) / 2, cy - rect.height() / 6, 3, rect.height() / 3),
                              Qt::Vertical, w);
        else
            drawHandlePattern(p, opt, QRect(cx - rect.width() / 6, rect.top() + (rect.height() - 2) / 2, rect.width() / 3, 3),
                              Qt::Horizontal, w);
        return;
    }
    case CE_ScrollBarAddLine:
    case CE_ScrollBarSubLine:
    case CE_ScrollBarAddPage:
    case CE_ScrollBarSubPage:
    case CE_ScrollBarSlider:
        if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(opt))
            drawScrollBarPart(ce, bar, p, w);
        return;
    case CE_ComboBoxLabel:
        if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(opt))
            drawComboLabel(combo, p, w);
        return;
    case CE_ToolBar:
        if (const auto* bar = qstyleoption_cast<const QStyleOptionToolBar*>(opt))
            drawToolBar(bar, p, w, corner);
        return;
    case CE_ToolBoxTabShape: {
        const auto* box = qstyleoption_cast<const QStyleOptionToolBox*>(opt);
        if (!box || box->version < 2)
            return;
        const PainterStateSaver saver(p, false);
        const int width = rect.width();
        const int d = rect.height() - 2;
        const bool rtl = opt->direction == Qt::RightToLeft;
        const int side = rtl ? 1 : -1; // toward leftMost along x
        // The line runs low for a tenth of the width, climbs at about 45 degrees and goes on along
        // the top; right to left is the mirror image. In a 200 by 22 rect at the origin, left to
        // right, it goes from (199, 19) to (179, 19), up to (159, 0) and on to (0, 0).
        const QPoint rightMost = rtl ? QPoint(rect.left(), rect.bottom() - 2) : QPoint(rect.right(), rect.bottom() - 2);
        const QPoint rightEdge = rtl ? QPoint(rect.left() + width / 10, rect.bottom() - 2)
                                     : QPoint(rect.right() - width / 10, rect.bottom() - 2);
        const QPoint leftEdge = rtl ? QPoint(rect.left() + width / 10 + d, rect.top())
                                    : QPoint(rect.right() - width / 10 - d, rect.top());
        const QPoint leftMost = rtl ? QPoint(rect.right(), rect.top()) : QPoint(rect.left(), rect.top());
        const auto lines = [&](int dy) {
            const QPoint down(0, dy);
            p->drawLine(rightMost + down, rightEdge + down);
            p->drawLine(rightEdge + QPoint(side, 0) + down, leftEdge + down);
            p->drawLine(leftEdge + QPoint(side, 0) + down, leftMost + down);
        };
        p->setPen(border);
        lines(0);
        p->setPen(pal.color(QPalette::Base));
        lines(1);
        return;
    }
    case CE_ItemViewItem: {
        const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(opt);
        // A fake-enabled item goes on without its widget, which would read as disabled.
        const QWidget* widget = fakeEnabled.active() ? nullptr : w;
        if (item && item->version >= 4 && !item->icon.isNull()) {
            // addPixmap detaches the copied icon from its shared data, so the icon in the caller's
            // option is not changed.
            QStyleOptionViewItem copy(*item);
            // Selected items keep their icons untinted.
            for (const QSize& size : item->icon.availableSizes(QIcon::Normal, QIcon::Off))
                copy.icon.addPixmap(item->icon.pixmap(size, QIcon::Normal, QIcon::Off), QIcon::Selected, QIcon::Off);
            QCommonStyle::drawControl(ce, &copy, p, widget);
            return;
        }
        QCommonStyle::drawControl(ce, opt, p, widget);
        return;
    }
    case CE_ShapedFrame:
        if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(opt); frame && frame->version >= 3)
            drawShapedFrame(frame, p, w);
        return;
    default:
        QCommonStyle::drawControl(ce, opt, p, w);
        return;
    }
}

// Centres icon and wrapping text as one group. In a rect 100 wide from 0, an icon of 16 and text
// of 40 make a label of 60: the icon covers 20 to 35 and the text starts at 40. Right to left,
// visualRect mirrors the icon and the text ends short of it with the same gap.
void OrvikStyle::drawWrappedButtonLabel(const QStyleOptionButton* button, QPainter* p, const QWidget* w) const
{
    int flags = Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextWordWrap;
    if (!styleHint(SH_UnderlineShortcut, button, w))
        flags |= Qt::TextHideMnemonic;
    QRect textRect = button->rect;
    const bool shifted = button->state & (State_Sunken | State_On);
    const int dx = shifted ? pixelMetric(PM_ButtonShiftHorizontal, button, w) : 0;
    const int dy = shifted ? pixelMetric(PM_ButtonShiftVertical, button, w) : 0;
    if (!button->icon.isNull()) {
        flags |= Qt::AlignLeft;
        const QIcon::Mode mode = !(button->state & State_Enabled) ? QIcon::Disabled
                                 : (button->state & State_HasFocus) ? QIcon::Active
                                                                     : QIcon::Normal;
        const QIcon::State state = button->state & State_On ? QIcon::On : QIcon::Off;
        const QPixmap pixmap = button->icon.pixmap(topLevelWindowHandle(w), button->iconSize, mode, state);
        // The pixmap counts device pixels but the layout needs logical ones: 32 pixels at a ratio
        // of 2 take 16.
        const double ratio = pixmap.devicePixelRatio();
        const int iconWidth = int(pixmap.width() / ratio);
        const int iconHeight = int(pixmap.height() / ratio);
        int labelWidth = iconWidth;
        if (!button->text.isEmpty())
            labelWidth += button->fontMetrics.boundingRect(textRect, flags, button->text).width() + 4;
        QRect iconRect(textRect.left() + (textRect.width() - labelWidth) / 2,
                       textRect.top() + (textRect.height() - iconHeight) / 2, iconWidth, iconHeight);
        iconRect = visualRect(button->direction, textRect, iconRect);
        if (button->direction == Qt::RightToLeft)
            textRect.setRight(iconRect.left() - 4);
        else
            textRect.setLeft(iconRect.right() + 1 + 4);
        p->drawPixmap(iconRect.translated(dx, dy), pixmap);
    } else {
        flags |= Qt::AlignHCenter;
    }
    // Room for the menu indicator comes off the text alone, after the icon has been placed, so the
    // indicator does not move the icon.
    if (button->features & QStyleOptionButton::HasMenu) {
        const int indicator = pixelMetric(PM_MenuButtonIndicator, button, w);
        if (button->direction == Qt::RightToLeft)
            textRect.setLeft(textRect.left() + indicator);
        else
            textRect.setRight(textRect.right() - indicator);
    }
    drawItemText(p, textRect.translated(dx, dy), flags, button->palette, button->state & State_Enabled, button->text,
                 QPalette::ButtonText);
}

// CE_TabBarTab calls back into this function for the shape and then the label, an order that keeps
// the text on top of the fill. Shapes that are not triangular get no background here, just the
// label.
void OrvikStyle::drawTab(ControlElement ce, const QStyleOptionTab* tab, QPainter* p, const QWidget* w) const
{
    if (ce == CE_TabBarTab) {
        if ((tab->state & State_Selected) && isTriangularTab(tab->shape)) {
            const PainterStateSaver saver(p, true);
            QFont bold = p->font();
            bold.setWeight(75);
            // The label step draws with the painter's font, so the bold font must be set before
            // it.
            p->setFont(bold);
            QStyleOptionTab copy(*tab);
            // The option's text may already be cut to fit another font, so the full text is
            // fetched from the bar and cut again with the bold metrics. The current index serves
            // because this branch paints the selected tab.
            if (const auto* bar = qobject_cast<const QTabBar*>(w)) {
                const QRect textRect = subElementRect(SE_TabBarTabText, tab, w);
                copy.text = QFontMetrics(bold).elidedText(bar->tabText(bar->currentIndex()), bar->elideMode(),
                                                          textRect.width(), Qt::TextShowMnemonic);
            }
            drawTab(CE_TabBarTabShape, &copy, p, w);
            drawTab(CE_TabBarTabLabel, &copy, p, w);
            return;
        }
        drawTab(CE_TabBarTabShape, tab, p, w);
        drawTab(CE_TabBarTabLabel, tab, p, w);
        return;
    }
    if (ce == CE_TabBarTabShape) {
        if (!isTriangularTab(tab->shape))
            return;
        const QPalette& pal = tab->palette;
        const QColor highlight = extendedColor(TabLineHighlight, pal.color(QPalette::Dark));
        const QColor shadow = extendedColor(TabLineShadow, pal.color(QPalette::Light));
        const QColor tabFill = extendedColor(TabShadow, pal.color(QPalette::Mid));
        QColor selectedFill = pal.color(QPalette::Window);
        if (w) {
            const QVariant active = w->property("ActiveTabColor");
            if (active.isValid())
                selectedFill = active.canConvert<QColor>() ? active.value<QColor>() : QColor();
        }
        const QString shape = shapeOf(w);
        const bool borderless = shape == QLatin1String("BorderOver") || shape == QLatin1String("BorderNone");
        const bool first = tab->position == QStyleOptionTab::Beginning || tab->position == QStyleOptionTab::OnlyOneTab;
        QRect r = tab->rect;
        const QTabWidget* tabs = qobject_cast<const QTabWidget*>(w);
        if (!tabs && w)
            tabs = qobject_cast<const QTabWidget*>(w->parentWidget());
        if (tabs) {
            const QMargins margins = tabs->contentsMargins();
            if (first)
                r.setLeft(r.left() + margins.left());
            r.setTop(r.top() + margins.top());
        }
        if (tab->shape == QTabBar::TriangularNorth)
            r.setBottom(r.bottom() - 1);
        const PainterStateSaver saver(p, false);
        // The clip is set before r grows to the left. For a first borderless north tab the
        // outline's left line then falls outside the clip and vanishes; swapping the two steps
        // would show it.
        p->setClipRect(r);
        if (first && borderless && tab->shape == QTabBar::TriangularNorth)
            r.setLeft(r.left() - 1);
        // Leaves the tab open toward the page by pushing that side's line out of the clip. For
        // TriangularSouth on rows 20 to 39 the outline is drawn on rows 19 to 39, so the top line
        // at 19 is cut and the bottom one shows.
        QRect outline = r;
        switch (tab->shape) {
        case QTabBar::TriangularSouth:
            outline.adjust(0, -1, -1, -1);
            break;
        case QTabBar::TriangularWest:
            outline.adjust(0, 0, 0, -1);
            break;
        case QTabBar::TriangularEast:
            outline.adjust(-1, 0, -1, -1);
            break;
        default:
            outline.adjust(0, 0, -1, 0);
            break;
        }
        const bool selected = tab->state & State_Selected;
        p->setPen(selected ? highlight : shadow);
        p->setBrush(selected ? selectedFill : tabFill);
        p->drawRect(outline);
        // An unselected tab has its open side closed with a line, so the selected one alone looks
        // joined to the page.
        if (!selected) {
            p->setPen(highlight);
            switch (tab->shape) {
            case QTabBar::TriangularSouth:
                p->drawLine(r.topLeft(), r.topRight());
                break;
            case QTabBar::TriangularWest:
                p->drawLine(r.topRight(), r.bottomRight());
                break;
            case QTabBar::TriangularEast:
                p->drawLine(r.topLeft(), r.bottomLeft());
                break;
            default:
                p->drawLine(r.bottomLeft(), r.bottomRight());
                break;
            }
        }
        return;
    }
    // CE_TabBarTabLabel
    QStyleOptionTab copy(*tab);
    QRect textRect;
    QRect iconRect;
    tabLayout(&copy, w, &textRect, &iconRect);
    const PainterStateSaver saver(p, true);
    const QRect r = tab->rect;
    // For side tabs the rects from tabLayout are used in turned coordinates. An east tab 20 wide
    // and 80 high at (100, 40) gets its origin at (120, 40), with x running down and y to the
    // left. A west tab starts at its bottom left corner, with x running up.
    if (isVertical(tab->shape)) {
        if (tab->shape == QTabBar::RoundedEast || tab->shape == QTabBar::TriangularEast) {
            p->translate(r.right() + 1, r.top());
            p->rotate(90);
        } else {
            p->translate(r.left(), r.bottom() + 1);
            p->rotate(-90);
        }
    }
    if (!tab->icon.isNull()) {
        const QPixmap pixmap =
            tab->icon.pixmap(topLevelWindowHandle(w), tab->iconSize,
                             tab->state & State_Enabled ? QIcon::Normal : QIcon::Disabled,
                             tab->state & State_Selected ? QIcon::On : QIcon::Off);
        p->drawPixmap(iconRect.topLeft(), pixmap);
    }
    int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
    if (!styleHint(SH_UnderlineShortcut, tab, w))
        flags |= Qt::TextHideMnemonic;
    drawItemText(p, textRect, flags, tab->palette, tab->state & State_Enabled, tab->text, QPalette::WindowText);
}

// Fills the bar with square blocks. Turning the painter first lets the rest of the code fill from
// left to right: an upright bar that is not inverted is turned by -90, so its x axis runs up from
// the bottom.
void OrvikStyle::drawProgressContents(const QStyleOptionProgressBar* bar, QPainter* p) const
{
    // A busy bar has no progress to show and gets a moving row of blocks instead, so the -1 test
    // must not stop it.
    const bool busy = bar->minimum == 0 && bar->maximum == 0;
    if (!busy && bar->progress == -1)
        return;
    const PainterStateSaver saver(p, true);
    QRect r = bar->rect;
    const bool vertical = bar->orientation == Qt::Vertical;
    const bool turned = (bar->direction == Qt::RightToLeft || vertical) != bar->invertedAppearance;
    if (vertical) {
        const int width = r.width();
        const int height = r.height();
        if (turned) {
            p->translate(r.left(), r.top() + height);
            p->rotate(-90);
        } else {
            p->translate(r.left() + width, r.top());
            p->rotate(90);
        }
        r = QRect(0, 0, height, width);
    } else if (turned) {
        p->translate(r.left() + r.width(), r.top() + r.height());
        p->rotate(180);
        r = QRect(0, 0, r.width(), r.height());
    }
    const int g = int(m_scale);
    const int x = r.left() + g + 1;
    const int y = r.top() + g + 1;
    // One pixel for the frame and g for the gap come off at both ends: a width of 200 at scale 1
    // leaves 196, starting at 2. A bar that is too short gives 0 rather than a negative length.
    const int free = std::max(0, r.width() - 2 * g - 2);
    const int h = r.height() - 2 * g - 2;
    int start = x;
    int length;
    if (busy) {
        length = pixelMetric(PM_BusyChunkWidth, bar);
        // The busy stretch enters from before the start and leaves past the end. With free 196 and
        // length 40 the cycle has 236 steps: step 0 puts start at x - 40, step 235 at x + 195, and
        // step 236 begins again.
        start = x + (animationStep() % std::max(1, free + length)) - length;
    } else {
        const qint64 range = qint64(bar->maximum) - bar->minimum;
        // Multiplied in 64 bits, since progress times free may exceed an int. Progress 25 of 0 to
        // 100 with free 196 gives 49; an empty range gives 0 instead of a division by zero.
        length = range > 0 ? int((qint64(bar->progress) - bar->minimum) * free / range) : 0;
    }
    if (length <= 0 || h <= 0)
        return;
    p->setPen(Qt::NoPen);
    p->setBrush(color(ProgressBarItem, QColor(Qt::gray)));
    // A busy block entering or leaving stays inside the free length, off the
    // bar's frame and out of its neighbours.
    p->setClipRect(QRect(start, y, length, h).intersected(QRect(x, y, free, h)), Qt::IntersectClip);
    // The blocks may run past the end, and the clip cuts the last one. With length 49, h 16 and g
    // 1 they begin 0, 17 and 34 pixels from start, and the third loses its last pixel.
    for (int cx = start; cx < start + length; cx += h + g)
        p->drawRect(QRect(cx, y, h, h));
}

// Draws the text twice so that it changes colour at the edge of the fill: first whole in one
// colour, then in the other, clipped to part. Not flipped, progress 25 of 0 to 100 on a width of
// 200 gives position 50, so the first 50 pixels are drawn again in BrightText.
void OrvikStyle::drawProgressLabel(const QStyleOptionProgressBar* bar, QPainter* p) const
{
    if (bar->minimum == 0 && bar->maximum == 0)
        return;
    const PainterStateSaver saver(p, true);
    QFont font = QApplication::font();
    font.setBold(true);
    p->setFont(font);
    QRect r = bar->rect;
    const bool vertical = bar->orientation == Qt::Vertical;
    if (vertical) {
        p->translate(r.left(), r.top());
        if (bar->bottomToTop) {
            p->translate(0, r.height());
            p->rotate(-90);
        } else {
            p->translate(r.width(), 0);
            p->rotate(90);
        }
        r = QRect(0, 0, r.height(), r.width());
    }
    const int width = r.width();
    const int position =
        int((bar->progress - bar->minimum) / std::max(1.0, double(bar->maximum) - bar->minimum) * width);
    // True when the fill begins at the end of the text rather than at its start. An upright bar
    // that is not inverted fills from the bottom, so text running up gives false and text running
    // down gives true.
    const bool flipped = vertical ? bar->invertedAppearance == bar->bottomToTop
                                  : (bar->direction == Qt::RightToLeft) != bar->invertedAppearance;
    const QPalette& pal = bar->palette;
    QRect part;
    if (!flipped) {
        p->setPen(pal.color(QPalette::Text));
        if (position >= 0 && position <= width)
            part = QRect(r.left(), r.top(), position, r.height());
        else if (position > width)
            p->setPen(pal.color(QPalette::BrightText));
    } else {
        // q is the unfilled length, which here lies at the start of the text. With width 200 and
        // position 50 it is 150: the whole text is drawn in BrightText, then those 150 pixels
        // again in Text. When q is outside 0 to width, one colour serves and part stays null.
        const int q = width - position;
        if (q >= 0 && q <= width) {
            p->setPen(pal.color(QPalette::BrightText));
            part = QRect(r.left(), r.top(), q, r.height());
        } else {
            p->setPen(pal.color(q > width ? QPalette::Text : QPalette::BrightText));
        }
    }
    const int flags = Qt::AlignCenter | Qt::AlignAbsolute;
    p->drawText(r, flags, bar->text);
    if (part.isNull())
        return;
    p->setPen(pal.color(flipped ? QPalette::Text : QPalette::BrightText));
    p->setClipRect(part, Qt::IntersectClip);
    p->drawText(r, flags, bar->text);
}

// Line widths are rounded after scaling, so 1 at scale 1.5 becomes 2, unless the widget's
// IgnoreScale property is true; without a widget they are scaled. Sunken is tested before Raised
// and wins when both are set. A shape the switch does not list paints nothing.
void OrvikStyle::drawShapedFrame(const QStyleOptionFrame* frame, QPainter* p, const QWidget* w) const
{
    const int shadow = frame->state & State_Sunken ? QFrame::Sunken : frame->state & State_Raised ? QFrame::Raised : QFrame::Plain;
    int lineWidth = frame->lineWidth;
    int midLineWidth = frame->midLineWidth;
    if (!(w && w->property("IgnoreScale").toBool())) {
        lineWidth = qRound(lineWidth * m_scale);
        midLineWidth = qRound(midLineWidth * m_scale);
    }
    const QPalette& pal = frame->palette;
    const QColor plain = pal.color(QPalette::Active, QPalette::Midlight);
    const QRect r = frame->rect;
    switch (frame->frameShape) {
    case QFrame::Box:
    case QFrame::Panel:
    case QFrame::WinPanel:
        if (shadow == QFrame::Plain)
            qDrawPlainRect(p, r, plain, lineWidth, nullptr);
        else if (frame->frameShape == QFrame::Box)
            qDrawShadeRect(p, r, pal, shadow == QFrame::Sunken, lineWidth, midLineWidth);
        else if (frame->frameShape == QFrame::Panel)
            qDrawShadePanel(p, r, pal, shadow == QFrame::Sunken, lineWidth);
        else
            qDrawWinPanel(p, r, pal, shadow == QFrame::Sunken);
        return;
    case QFrame::HLine:
    case QFrame::VLine: {
        const bool horizontal = frame->frameShape == QFrame::HLine;
        const QPoint a = horizontal ? QPoint(r.left(), r.top() + r.height() / 2) : QPoint(r.left() + r.width() / 2, r.top());
        const QPoint b = horizontal ? QPoint(r.left() + r.width(), a.y()) : QPoint(a.x(), r.top() + r.height());
        if (shadow == QFrame::Plain) {
            const PainterStateSaver saver(p, false);
            p->setPen(QPen(plain, lineWidth));
            p->drawLine(a, b);
        } else {
            qDrawShadeLine(p, a, b, pal, shadow == QFrame::Sunken, lineWidth, midLineWidth);
        }
        return;
    }
    // Asks the widget's own style, so a different style set on the widget decides how PE_Frame
    // looks; this style serves when there is no widget.
    case QFrame::StyledPanel:
        (w ? w->style() : static_cast<const QStyle*>(this))->drawPrimitive(PE_Frame, frame, p, w);
        return;
    default:
        return;
    }
}

} // namespace Orvik::Style
