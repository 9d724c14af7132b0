// OrvikStyle's primitive elements: frames, panels, arrows, indicators, tree
// branches, tool-bar handles and separators, menu check marks and the
// program's own elements. Everything else is the common style's.
#include "gui/style/OrvikStyle.h"
#include "gui/style/StyleWidgetFacts.h"
#include "gui/style/StyleDrawing.h"
#include "gui/style/StyleIcons.h"
#include "gui/style/StyleOptions.h"
#include "gui/style/StylePalette.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleOption>
#include <QTabBar>
#include <qdrawutil.h>

#include <algorithm>

namespace Orvik::Style {

namespace {

// Right and bottom are the last pixels inside, not one past them: corners(0, 0, 9, 9) is 10 by 10.
// The drawing code below counts on this when it subtracts 1 for drawRect().
QRect corners(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

void OrvikStyle::drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p, const QWidget* w) const
{
    if (!opt || !p)
        return;
    const FakeEnabledScope fakeEnabled(opt, w);
    const QPalette& pal = opt->palette;
    const QRect rect = opt->rect;
    const bool enabled = opt->state & State_Enabled;
    const QColor border = pal.color(QPalette::Window).darker(178);
    // With a widget at hand the mix starts from that widget's own background role, so that
    // tool-bar handles and separators suit the surface they lie on.
    const QColor backdrop =
        mixColor(w ? pal.color(w->backgroundRole()) : pal.color(QPalette::Window), border, 50);
    const QColor dotted = mixColor(pal.color(QPalette::Window), pal.color(QPalette::Text), 50);
    const QColor midlight = pal.color(QPalette::Active, QPalette::Midlight);

    switch (pe) {
    case PE_Frame:
        // A frame without a line width, or an option of another type, draws nothing and does not
        // reach the common style. The width is scaled and rounded, so 1 becomes 2 at scale 1.5.
        if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(opt); frame && frame->lineWidth >= 1)
            qDrawPlainRect(p, rect, pal.color(QPalette::Midlight), qRound(frame->lineWidth * m_scale), nullptr);
        return;
    // Returning here is what suppresses these elements; leaving the switch instead would let the
    // common style draw its own versions.
    case PE_FrameDefaultButton:
    case PE_FrameFocusRect:
    case PE_FrameTabBarBase:
    case PE_PanelMenuBar:
        return;
    case PE_FrameDockWidget: {
        const PainterStateSaver saver(p, false);
        p->setPen(midlight);
        // drawRect() with a one-pixel pen covers one pixel more than the width and height it is
        // given. Taking 2 off at the right and bottom therefore leaves the same one-pixel margin
        // as at the left and top: a 10 by 10 area is outlined from 1 to 8.
        p->drawRect(rect.adjusted(1, 1, -2, -2));
        return;
    }
    case PE_FrameGroupBox: {
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(opt);
        if (!frame)
            return;
        if (frame->features & QStyleOptionFrame::Flat) {
            const PainterStateSaver saver(p, false);
            p->setPen(QPen(pal.color(QPalette::Midlight), qRound(frame->lineWidth * m_scale), Qt::SolidLine,
                           Qt::SquareCap, Qt::BevelJoin));
            // A flat group box is marked by its top line alone, while the others go back through
            // drawPrimitive() for a full frame.
            p->drawLine(rect.topLeft(), rect.topRight());
        } else {
            drawPrimitive(PE_Frame, opt, p, w);
        }
        return;
    }
    case PE_FrameLineEdit: {
        if (!qstyleoption_cast<const QStyleOptionFrame*>(opt))
            return;
        const PainterStateSaver saver(p, false);
        p->setPen(midlight);
        p->setBrush(pal.base());
        // The 1 taken off keeps the right and bottom lines on the last pixels inside the
        // rectangle, since drawRect() reaches one pixel further than the size it gets.
        p->drawRect(rect.adjusted(0, 0, -1, -1));
        return;
    }
    case PE_FrameMenu: {
        const PainterStateSaver saver(p, false);
        p->setPen(pal.color(QPalette::Dark));
        p->drawRect(rect.adjusted(0, 0, -1, -1));
        p->setPen(pal.color(QPalette::Light));
        p->drawRect(rect.adjusted(1, 1, -2, -2));
        return;
    }
    case PE_FrameStatusBarItem: {
        const PainterStateSaver saver(p, false);
        p->setPen(border);
        p->drawRect(rect.adjusted(0, 0, -1, -1));
        return;
    }
    case PE_FrameTabWidget: {
        const auto* frame = qstyleoption_cast<const QStyleOptionTabWidgetFrame*>(opt);
        if (!frame || frame->version < 2)
            return;
        // Only triangular tabs get a frame from this style. Rounded ones go to the common style,
        // and an option older than version 2 draws nothing at all.
        if (isTriangularTab(frame->shape))
            drawTriangularTabFrame(frame, p, w);
        else
            QCommonStyle::drawPrimitive(pe, opt, p, w);
        return;
    }
    case PE_FrameWindow:
        drawWindowFrame(opt, p, w);
        return;
    case PE_PanelButtonCommand: {
        if (!qstyleoption_cast<const QStyleOptionButton*>(opt))
            return;
        QColor fill = pal.color(QPalette::Button);
        // Pressed and checked count only under the mouse: the fill is then 20 percent lighter
        // instead of 10. Without hover, or when disabled, the plain button colour stays.
        if ((opt->state & State_MouseOver) && enabled)
            fill = fill.lighter(opt->state & (State_Sunken | State_On) ? 120 : 110);
        const PainterStateSaver saver(p, false);
        p->setPen(midlight);
        p->setBrush(fill);
        p->drawRect(rect.adjusted(0, 0, -1, -1));
        return;
    }
    case PE_PanelButtonTool:
    case PE_IndicatorButtonDropDown:
        drawToolButtonPanel(opt, p, w);
        return;
    case PE_PanelLineEdit: {
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(opt);
        if (!frame)
            return;
        // Inside a combo or spin box the owner draws the frame.
        const QWidget* parent = w ? w->parentWidget() : nullptr;
        // The cast accepts a null parent, so a line edit without a parent, or a call without a
        // widget, goes on to draw its own panel.
        if (qobject_cast<const QComboBox*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent))
            return;
        const int lw = frame->lineWidth;
        p->fillRect(rect.adjusted(lw, lw, -lw, -lw), pal.base());
        if (lw >= 1)
            drawPrimitive(PE_FrameLineEdit, opt, p, w);
        return;
    }
    case PE_IndicatorArrowDown:
    case PE_IndicatorArrowLeft:
    case PE_IndicatorArrowRight:
    case PE_IndicatorArrowUp:
        drawArrowIndicator(pe, opt, p, w);
        return;
    case PE_IndicatorBranch:
        drawBranch(opt, p, dotted);
        return;
    case PE_IndicatorItemViewItemCheck:
    case PE_IndicatorCheckBox:
    case PE_IndicatorRadioButton: {
        const bool radio = pe == PE_IndicatorRadioButton;
        // The picture's name is put together from kind, value and state, so a checked box under
        // the mouse gives skin/checkbox-checked-hovered.svg. Only check boxes have the partial
        // form; a radio button with State_NoChange is judged by State_On alone.
        QString name = radio ? QStringLiteral("skin/radiobutton-") : QStringLiteral("skin/checkbox-");
        if (!radio && (opt->state & State_NoChange))
            name += QLatin1String("partial");
        else
            name += opt->state & State_On ? QLatin1String("checked") : QLatin1String("normal");
        // The order sets which state wins: disabled hides pressed, and pressed hides hover, so the
        // name never carries more than one of these endings.
        if (!enabled)
            name += QLatin1String("-disabled");
        else if (opt->state & State_Sunken)
            name += QLatin1String("-clicked");
        else if (opt->state & State_MouseOver)
            name += QLatin1String("-hovered");
        name += QLatin1String(".svg");
        QPixmap picture;
        // The picture is drawn in its own size from the top left corner. If it cannot be had, the
        // indicator stays empty, with no fallback to the common style.
        if (cachedPixmap(name.toUtf8().constData(), picture))
            p->drawPixmap(QPointF(rect.topLeft()), picture);
        return;
    }
    case PE_IndicatorHeaderArrow: {
        const PainterStateSaver saver(p, true);
        p->setRenderHint(QPainter::Antialiasing, true);
        QCommonStyle::drawPrimitive(pe, opt, p, w);
        return;
    }
    case PE_IndicatorMenuCheckMark:
        // An unchecked menu item returns without drawing. Only an option that is not a menu item
        // leaves the switch and reaches the common style.
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(opt)) {
            if (item->checked)
                drawMenuCheckMark(item, p, w);
            return;
        }
        break;
    case PE_IndicatorToolBarHandle:
        drawToolBarHandle(opt, p, w, backdrop);
        return;
    case PE_IndicatorToolBarSeparator: {
        const PainterStateSaver saver(p, false);
        p->setPen(backdrop);
        // The flag describes the bar, not the line: on a horizontal bar the separator consists of
        // two upright lines at the left and right edges of its rectangle, the first in the
        // backdrop colour and the second in the base colour.
        if (opt->state & State_Horizontal) {
            p->drawLine(rect.left(), rect.top() + 1, rect.left(), rect.bottom() - 2);
            p->setPen(pal.color(QPalette::Base));
            p->drawLine(rect.right(), rect.top() + 1, rect.right(), rect.bottom() - 2);
        } else {
            p->drawLine(rect.left() + 1, rect.top(), rect.right() - 2, rect.top());
            p->setPen(pal.color(QPalette::Base));
            p->drawLine(rect.left() + 1, rect.bottom(), rect.right() - 2, rect.bottom());
        }
        return;
    }
    case PE_IndicatorItemViewItemDrop:
        // The shape of the rectangle tells where the drop would land: no height means a line
        // between rows, no width an upright line, and a full rectangle is outlined as the target
        // itself. The painter's current pen is used as the view set it.
        if (rect.width() == 0 && rect.height() == 0)
            return;
        if (rect.height() == 0)
            p->drawLine(rect.topLeft(), QPoint(rect.right(), rect.top()));
        else if (rect.width() == 0)
            p->drawLine(rect.topLeft(), QPoint(rect.left(), rect.bottom()));
        else if (rect.right() >= rect.left() && rect.bottom() >= rect.top())
            p->drawRect(rect.adjusted(0, 0, -1, -1));
        return;
    case PE_PanelItemViewRow: {
        const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(opt);
        if (!item || item->version < 4)
            return;
        const QPalette::ColorGroup group = !enabled                        ? QPalette::Disabled
                                           : (opt->state & State_Active) ? QPalette::Active
                                                                           : QPalette::Inactive;
        // The highlight is painted across the row only if the style hint asks for it. Otherwise a
        // selected row is treated like the rest and can still get its alternate background.
        if ((opt->state & State_Selected) && proxy()->styleHint(SH_ItemView_ShowDecorationSelected, opt, w))
            p->fillRect(rect, pal.brush(group, QPalette::Highlight));
        else if (item->features & QStyleOptionViewItem::Alternate)
            p->fillRect(rect, pal.brush(group, QPalette::AlternateBase));
        return;
    }
    case PE_PanelStatusBar: {
        const PainterStateSaver saver(p, false);
        // The colours come from the application's palette, not from the option, so a palette set
        // on one status bar or window does not change them.
        const QPalette app = QApplication::palette();
        p->fillRect(rect, app.color(QPalette::Window));
        p->setPen(app.color(QPalette::Midlight));
        p->drawLine(rect.topLeft(), rect.topRight());
        return;
    }
    default:
        break;
    }
    // This range test needs PE_WindowShadow to stay the last of the program's own elements; one
    // numbered after it would go to the common style instead.
    if (pe > PE_CustomBase && pe <= PE_WindowShadow) {
        drawOwnPrimitive(pe, opt, p);
        return;
    }
    QCommonStyle::drawPrimitive(pe, opt, p, w);
}

void OrvikStyle::drawOwnPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p) const
{
    const QPalette& pal = opt->palette;
    const QRect rect = opt->rect;
    const bool enabled = opt->state & State_Enabled;
    if (pe == PE_ItemViewBase) {
        const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(opt);
        // Only two colour groups are told apart, so the base looks the same in an inactive window
        // as in an active one.
        if (item && item->version >= 4)
            p->fillRect(rect, pal.brush(enabled ? QPalette::Active : QPalette::Disabled, QPalette::Base));
    } else if (pe == PE_NewsItemBackground) {
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(opt);
        if (!frame || frame->version < 3)
            return;
        const QColor c = extendedColor(NotificationsNewsItemBackgroundColor, QColor());
        p->setPen(c);
        p->setBrush(c);
        p->drawRect(rect);
    } else if (pe == PE_ToolButtonFrame) {
        if (!qstyleoption_cast<const QStyleOptionToolButton*>(opt))
            return;
        p->setBrush(Qt::NoBrush);
        p->setPen(pal.color(QPalette::Active, QPalette::Midlight));
        p->drawRect(rect.adjusted(0, 0, -1, -1));
    } else if (pe == PE_ToolButtonHighlight) {
        if (!qstyleoption_cast<const QStyleOptionToolButton*>(opt))
            return;
        QColor c = color(MenuItemHighlight, QColor());
        // Whatever alpha the colour had is replaced by about one half, so that what has already
        // been painted shows through.
        c.setAlpha(128);
        p->fillRect(rect, c);
    } else if (pe == PE_CornerArrow) {
        const StyleOptionToolButtonPolygon* arrow = toolButtonPolygon(opt);
        if (!arrow)
            return;
        const QColor c = enabled ? color(IndicatorArrowBase, pal.color(QPalette::Dark))
                                 : color(IndicatorArrowDisabled, pal.color(QPalette::HighlightedText));
        p->setPen(c);
        p->setBrush(c);
        p->drawPolygon(arrow->polygon, Qt::OddEvenFill);
        // The edge between the first two points is drawn again in the shadow colour, so the order
        // of the points in the option decides which side is shaded. Fewer than two points leave no
        // edge to draw.
        if (enabled && arrow->polygon.size() >= 2) {
            const QColor shadow = color(IndicatorArrowShadow, pal.color(QPalette::Dark));
            p->setPen(shadow);
            p->setBrush(shadow);
            p->drawLine(arrow->polygon.at(0), arrow->polygon.at(1));
        }
    }
    // PE_WindowShadow: frameless dialogs get no shadow in this style.
}

void OrvikStyle::drawArrowIndicator(PrimitiveElement pe, const QStyleOption* opt, QPainter* p,
                                    const QWidget* w) const
{
    const QRect rect = opt->rect;
    // From size 2 upwards n is at least 1, so the image below is never empty.
    if (rect.width() <= 1 || rect.height() <= 1)
        return;
    const int size = std::min(rect.width(), rect.height());
    const QString shape = shapeOf(w);
    const bool corner = shape == QLatin1String("ToolButton") || shape == QLatin1String("ToolType");
    // The key has to name everything the picture depends on: state, direction, size, palette and
    // the corner form. An input added to the drawing below but not to the key would bring back a
    // cached picture made for another case.
    const QString key = QString::asprintf("%s-%s-%d-%d-%d-%lld%d", "$orvik_ia", metaObject()->className(),
                                          int(opt->state), int(pe), size, opt->palette.cacheKey(), int(corner));
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        const int n = size / 2;
        // The picture's side is rounded down to an even number so that n is its exact middle: size
        // 15 gives n = 7 and m = 14, with a = 3 and b = 11.
        const int m = 2 * n;
        QImage image(m, m, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        const int a = size / 5;
        const int b = m - a;
        QPolygon triangle;
        switch (pe) {
        case PE_IndicatorArrowDown:
            // The corner form is a right-angled triangle filling the lower right, at size 15 with
            // (3, 11), (11, 3) and (11, 11). The usual arrow is twice as wide as it is high: (3,
            // 7), (7, 11) and (11, 7).
            triangle = corner ? QPolygon({QPoint(a, b), QPoint(b, a), QPoint(b, b)})
                              : QPolygon({QPoint(a, n), QPoint(n, b), QPoint(b, n)});
            break;
        case PE_IndicatorArrowLeft:
            triangle = QPolygon({QPoint(a, n), QPoint(n, a), QPoint(n, b)});
            break;
        case PE_IndicatorArrowRight:
            triangle = QPolygon({QPoint(b, n), QPoint(n, a), QPoint(n, b)});
            break;
        default:
            triangle = QPolygon({QPoint(a, n), QPoint(n, a), QPoint(b, n)});
            break;
        }
        QPainter painter(&image);
        const QRect bounds = triangle.boundingRect();
        // The triangles are not centred as built, so the painter is moved by the distance between
        // the image's middle and that of their bounds. The down arrow of size 15 spans 3 to 11 and
        // 7 to 11, which gives a shift of -1 and -3.
        painter.translate(n - (bounds.left() + bounds.right()) / 2 - 1, n - (bounds.top() + bounds.bottom()) / 2 - 1);
        const bool hot = opt->state & (State_MouseOver | State_Selected);
        const bool enabled = opt->state & State_Enabled;
        const QPalette& pal = opt->palette;
        QColor c = hot ? extendedColor(IndicatorArrowHidhlight, pal.color(QPalette::HighlightedText))
                       : extendedColor(IndicatorArrowBase, pal.color(QPalette::Dark));
        // The disabled colour is set last and so overrides the highlight of an arrow that is also
        // hovered or selected.
        if (!enabled)
            c = extendedColor(IndicatorArrowDisabled, pal.color(QPalette::HighlightedText));
        painter.setPen(c);
        painter.setBrush(c);
        painter.drawPolygon(triangle, Qt::OddEvenFill);
        if (enabled && !hot && corner) {
            const QColor shadow = extendedColor(IndicatorArrowShadow, pal.color(QPalette::Dark));
            painter.setPen(shadow);
            painter.setBrush(shadow);
            // In the corner form the first two points are the ends of the slanted side, so that
            // side gets the shadow. This depends on the order in which the triangle was built
            // above.
            painter.drawLine(triangle.at(0), triangle.at(1));
        }
        // Painting has to end before the image is converted and the result goes into the cache.
        painter.end();
        pixmap = QPixmap::fromImage(image);
        QPixmapCache::insert(key, pixmap);
    }
    // The picture is centred by size, not by its even side m: a rectangle of 20 by 15 puts it 2
    // pixels in from the left and 0 from the top.
    p->drawPixmap(rect.left() + (rect.width() - size) / 2, rect.top() + (rect.height() - size) / 2, pixmap);
}

void OrvikStyle::drawToolButtonPanel(const QStyleOption* opt, QPainter* p, const QWidget* w) const
{
    const QPalette& pal = opt->palette;
    const QRect rect = opt->rect;
    QString shape = shapeOf(w);
    // A part without a shape of its own takes its parent's, and only one level up is searched.
    if (shape.isEmpty() && w)
        shape = shapeOf(w->parentWidget());
    const bool hover = opt->state & State_MouseOver;
    const bool sunken = opt->state & State_Sunken;
    const bool on = opt->state & State_On;
    const bool enabled = opt->state & State_Enabled;
    // The scale is cut down to whole pixels, so 1.5 still insets by 1. The extra 1 at the right
    // and bottom below makes up for drawRect() reaching one pixel further.
    const int k = int(m_scale);
    const QRect inset = corners(rect.left() + k, rect.top() + k, rect.right() - k - 1, rect.bottom() - k - 1);
    const QColor window = pal.color(QPalette::Window);
    const QColor highlight = extendedColor(ToolButtonHighlight, pal.color(QPalette::Dark));

    if (shape == QLatin1String("ToolButton") || shape == QLatin1String("None")) {
        // The share starts at 100 for an idle button and drops with each state: 90 when hovered,
        // 75 when hovered and pressed, and 55 when it is checked as well. The enabled state does
        // not enter here.
        const int percent = 55 + (sunken ? 0 : 15) + (on ? 0 : 20) + (hover ? 0 : 10);
        const PainterStateSaver saver(p, false);
        p->setPen(pal.color(QPalette::Active, QPalette::Midlight));
        p->setBrush(mixColor(window, highlight, percent));
        p->drawRect(inset);
        return;
    }
    // A disabled button ignores hover but still shows that it is checked, so this plain fill is
    // for buttons that are neither checked nor hovered while enabled.
    if (!(hover && enabled) && !on) {
        p->fillRect(rect, pal.window());
    } else {
        const PainterStateSaver saver(p, false);
        p->fillRect(rect, highlight);
        if (on) {
            p->setPen(mixColor(window, highlight, 40));
            QColor fill = mixColor(window, highlight, 85);
            // The fill of an enabled checked button is half transparent, letting the highlight
            // painted just before show through; a disabled one covers it fully inside the border.
            fill.setAlphaF(enabled ? 0.5 : 1.0);
            p->setBrush(fill);
            p->drawRect(inset);
        }
    }
    // The outline below is left for raised buttons away from tool bars. A checked button already
    // has its border from above.
    if (shape == QLatin1String("ToolType") || shape == QLatin1String("ToolBar") || on ||
        (opt->state & State_AutoRaise))
        return;
    const PainterStateSaver saver(p, false);
    QPen pen(pal.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::Midlight));
    const int fw = pixelMetric(PM_DefaultFrameWidth, opt, w);
    if (fw / 2 > 0) {
        pen.setWidth(fw / 2);
        pen.setJoinStyle(Qt::MiterJoin);
    }
    p->setPen(pen);
    p->setBrush(Qt::NoBrush);
    // With a frame width of 2 the pen is 1 wide, the left edge stays at 0 and the right corner
    // moves in by 1, which puts the drawn line on the last pixel. With 4 the pen is 2 wide and
    // both sides move in by 1.
    const int end = (fw / 2 + 1) / 2;
    p->drawRect(corners(rect.left() + fw / 4, rect.top() + fw / 4, rect.right() - end, rect.bottom() - end));
}

void OrvikStyle::drawBranch(const QStyleOption* opt, QPainter* p, const QColor& dotted) const
{
    const QRect rect = opt->rect;
    const QBrush brush(dotted, Qt::Dense4Pattern);
    const int cx = rect.left() + rect.width() / 2;
    const int cy = rect.top() + rect.height() / 2;
    // The lines are filled rectangles one pixel thick, because the dotted look comes from the
    // brush's pattern. Both end points are included.
    const auto line = [&](int x0, int y0, int x1, int y1) { p->fillRect(corners(x0, y0, x1, y1), brush); };
    if (opt->state & State_Item) {
        // The arm runs from the middle towards the item, which lies to the left in right-to-left
        // layouts. There it stops short of the middle column.
        if (opt->direction == Qt::RightToLeft)
            line(rect.left(), cy, cx - 1, cy);
        else
            line(cx, cy, rect.right(), cy);
    }
    // The lower half is drawn only if another sibling follows. The last child therefore ends in an
    // L made of the upper half and the arm.
    if (opt->state & State_Sibling)
        line(cx, cy, cx, rect.bottom());
    // The upper half stops one pixel above the middle, where the arm and the lower half begin.
    if (opt->state & (State_Open | State_Children | State_Item | State_Sibling))
        line(cx, rect.top(), cx, cy - 1);
    if (opt->state & State_Children) {
        const PainterStateSaver saver(p, false);
        // The expander comes after the lines so that its base fill covers their crossing. At scale
        // 1, k is 3 and the box spans 9 pixels from mx - 3 to mx + 5, centred on mx + 1, which is
        // why the strokes inside use that 1 as well.
        const int k = int(3 * m_scale);
        const int mx = (rect.left() + rect.right()) / 2;
        const int my = (rect.top() + rect.bottom()) / 2;
        p->setPen(dotted);
        p->setBrush(opt->palette.base());
        p->drawRect(corners(mx - k, my - k, mx + 1 + k, my + 1 + k));
        const int half = (k + 1) / 2;
        p->drawLine(mx + 1 - half, my + 1, mx + 1 + half, my + 1);
        // The level stroke is always there; the upright one turns the minus into a plus while the
        // branch is closed.
        if (!(opt->state & State_Open))
            p->drawLine(mx + 1, my + 1 - half, mx + 1, my + 1 + half);
    }
}

void OrvikStyle::drawMenuCheckMark(const QStyleOptionMenuItem* item, QPainter* p, const QWidget* w) const
{
    const QRect rect = item->rect;
    const QPalette& pal = item->palette;
    // Entries of a combo box and items in an exclusive group get a dot, as only one of them can be
    // chosen; the rest get a tick.
    if (qobject_cast<const QComboBox*>(w) || item->checkType == QStyleOptionMenuItem::Exclusive) {
        const PainterStateSaver saver(p, true);
        p->setBrush(pal.color(item->state & State_MouseOver ? QPalette::HighlightedText : QPalette::ButtonText));
        p->setPen(Qt::NoPen);
        p->setRenderHint(QPainter::Antialiasing, true);
        const int k = int(2 * m_scale);
        const int mx = (rect.left() + rect.right()) / 2;
        const int my = (rect.top() + rect.bottom()) / 2;
        p->drawEllipse(corners(mx - k + 1, my - k + 1, mx + k, my + k));
        return;
    }
    const PainterStateSaver saver(p, false);
    // The tick is 7 scaled pixels wide, but never wider than its rectangle, and n then sets the
    // number of strokes in both legs.
    const int n = std::min(int(7 * m_scale), rect.width());
    const int x = rect.left() + (rect.width() - n) / 2 + 1;
    const int y = rect.top() + (rect.height() - n) / 2;
    const int y0 = int(3 * m_scale + y);
    const int k2 = int(2 * m_scale);
    QVector<QLineF> strokes;
    // The tick is built from upright strokes side by side. With n = 7 the short leg has three,
    // each starting one pixel lower than the one before: y0, y0 + 1 and y0 + 2.
    for (int i = 0; i < n / 2; ++i)
        strokes.append(QLineF(x + i, y0 + i, x + i, y0 + i + k2));
    // The long leg starts one pixel above the last stroke of the short one and climbs from there:
    // with n = 7 its four strokes begin at y0 + 1, y0, y0 - 1 and y0 - 2. Taking n - n / 2 strokes
    // gives it the odd one.
    const int y1 = y0 + n / 2 - 2;
    for (int j = 0; j < n - n / 2; ++j)
        strokes.append(QLineF(x + n / 2 + j, y1 - j, x + n / 2 + j, y1 - j + k2));
    p->setPen(pal.color(item->state & State_On ? QPalette::HighlightedText : QPalette::Text));
    p->drawLines(strokes);
}

void OrvikStyle::drawToolBarHandle(const QStyleOption* opt, QPainter* p, const QWidget* w,
                                   const QColor& backdrop) const
{
    const QRect rect = opt->rect;
    // An empty rectangle would give a null pixmap, on which a painter cannot start.
    if (rect.width() < 1 || rect.height() < 1)
        return;
    QPixmap handle(rect.size());
    handle.fill(Qt::transparent);
    QPainter painter(&handle);
    painter.fillRect(0, 0, rect.width(), rect.height(),
                     opt->palette.brush(w ? w->backgroundRole() : QPalette::Window));
    // A picture found as a file takes precedence, and the one built into the resources is used
    // only when that fails to load.
    QImage image(resourceFilePath(QStringLiteral("skin/toolbar-handle.png")));
    if (image.isNull())
        image = QImage(QStringLiteral(":/Styles/OrvikStyle/skin/toolbar-handle.png"));
    // A missing or unindexed picture leaves the handle plain.
    if (!image.isNull() && image.format() == QImage::Format_Indexed8 && image.colorCount() >= 4) {
        QColor first = backdrop;
        first.setAlpha(170);
        // Only the colour table is changed, so the pixels stay as they are and the handle follows
        // the palette. The test for at least four colours makes sure that entries 1 to 3 exist;
        // entry 0 keeps the picture's own value.
        image.setColor(1, first.rgba());
        image.setColor(2, mixColor(first, opt->palette.color(QPalette::Light), 50).rgba());
        image.setColor(3, opt->palette.color(QPalette::Light).rgba());
        const int off = shapeOf(w) == QLatin1String("ToolBar") ? 1 : 3;
        if (opt->state & State_Horizontal) {
            // Only whole pictures are laid down and the rest is shared between both ends: 30
            // pixels with a picture 4 high give 7 copies starting at 1. A handle shorter than the
            // picture gets none and stays plain.
            const int count = rect.height() / image.height();
            const int start = (rect.height() - count * image.height() + 1) / 2;
            for (int i = 0; i < count; ++i)
                painter.drawImage(off, start + i * image.height(), image);
        } else {
            const int count = rect.width() / image.width();
            const int start = (rect.width() - count * image.width() + 1) / 2;
            for (int i = 0; i < count; ++i)
                painter.drawImage(start + i * image.width(), off, image);
        }
    }
    // The painter has to let go of the pixmap before the pixmap itself can be drawn.
    painter.end();
    p->drawPixmap(rect.topLeft(), handle);
}

void OrvikStyle::drawTriangularTabFrame(const QStyleOptionTabWidgetFrame* frame, QPainter* p,
                                        const QWidget* w) const
{
    const PainterStateSaver saver(p, true);
    QRect r = frame->rect;
    if (w)
        r = r.marginsRemoved(w->contentsMargins());
    p->fillRect(r, frame->palette.window());
    p->setPen(extendedColor(TabLineHighlight, frame->palette.color(QPalette::Dark)));
    // The edge next to the tabs moves in by one pixel, except for tabs at the top, where the
    // rectangle stays as it is.
    switch (frame->shape) {
    case QTabBar::TriangularSouth:
        r.setBottom(r.bottom() - 1);
        break;
    case QTabBar::TriangularWest:
        r.setLeft(r.left() + 1);
        break;
    case QTabBar::TriangularEast:
        r.setRight(r.right() - 1);
        break;
    default:
        break;
    }
    const QString shape = shapeOf(w);
    // These two shapes get no box, only a single line along the side where the tabs sit.
    if (shape == QLatin1String("BorderNone") || shape == QLatin1String("ScrollOver")) {
        switch (frame->shape) {
        case QTabBar::TriangularSouth:
            p->drawLine(r.bottomLeft(), r.bottomRight());
            break;
        case QTabBar::TriangularWest:
            p->drawLine(r.topLeft(), r.bottomLeft());
            break;
        case QTabBar::TriangularEast:
            p->drawLine(r.topRight(), r.bottomRight());
            break;
        default:
            p->drawLine(r.topLeft(), r.topRight());
            break;
        }
        return;
    }
    if (shape == QLatin1String("BorderOver") && frame->shape == QTabBar::TriangularNorth) {
        // The clip is set before the rectangle grows, so the side lines fall one pixel outside it
        // and vanish, leaving only the top and bottom lines. In the reverse order the sides would
        // be visible.
        p->setClipRect(r);
        r.adjust(-1, 0, 1, 0);
    }
    p->drawRect(corners(r.left(), r.top(), r.right() - 1, r.bottom() - 1));
}

void OrvikStyle::drawWindowFrame(const QStyleOption* opt, QPainter* p, const QWidget* w) const
{
    const PainterStateSaver saver(p, false);
    const QRect r = opt->rect;
    // The side lines start below the title bar, and nothing above this row is painted here.
    const int tb = r.top() + pixelMetric(PM_TitleBarHeight, opt, w);
    QPalette pal = opt->palette;
    const bool active = opt->state & State_Active;
    // An inactive window takes its colours from the disabled group, so this must come before the
    // first colour is read from the palette copy.
    if (!active)
        pal.setCurrentColorGroup(QPalette::Disabled);
    const QColor highlight = pal.color(QPalette::Highlight);
    const QColor window = pal.color(QPalette::Window);
    // Here t is the right edge, not the top, and all three values are the last pixels inside the
    // rectangle.
    const int l = r.left(), t = r.right(), b = r.bottom();
    p->setPen(mixColor(highlight, Qt::black, 50));
    // The bottom line stops one pixel short at both ends and the side lines end one row above it,
    // so the two outermost corner pixels stay unpainted and the frame looks slightly rounded.
    p->drawLine(l + 1, b, t - 1, b);
    p->drawLine(l, tb, l, b - 1);
    p->drawLine(t, tb, t, b - 1);
    p->drawPoint(l + 1, b - 1);
    p->drawPoint(t - 1, b - 1);
    p->setPen(mixColor(highlight, window, 55));
    p->drawPoint(l + 2, b - 1);
    p->drawPoint(l + 1, b - 2);
    p->drawPoint(t - 2, b - 1);
    p->drawPoint(t - 1, b - 2);
    p->setPen(active ? mixColor(highlight, window, 50) : window.darker(120));
    p->drawLine(l + 1, tb, l + 1, b - 2);
    // The right and bottom inner lines share this pen while the left one has its own. In an
    // inactive window they are plain darker shades of the window colour, without any highlight
    // mixed in.
    p->setPen(active ? mixColor(highlight, window, 57) : window.darker(130));
    p->drawLine(t - 1, tb, t - 1, b - 2);
    p->drawLine(l + 1, b - 1, t - 1, b - 1);
}

} // namespace Orvik::Style
