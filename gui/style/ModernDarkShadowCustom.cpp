// ModernDarkShadow's program-own complex controls. Each widget fills its own
// record; a missing widget reads as absent (no properties, the option's size)
// and a missing or foreign record draws nothing.
#include "gui/style/ModernDarkShadowCustom.h"

#include "gui/style/StyleDrawing.h"
#include "gui/style/StyleFamily.h"
#include "gui/style/StyleOptions.h"
#include "gui/style/StylePalette.h"
#include "gui/style/StyleScaling.h"
#include "gui/style/StyleServices.h"

#include <QLayoutItem>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>
#include <QWidget>

namespace Orvik::Style {

namespace {

// Paints six custom complex controls: main-window separator lines, a dock frame, a floating panel,
// a panel header, a colour slider and a slider with two handles. drawShadowCustomControl is the
// way in: it filters the control number, checks the option, saves the painter and hands the typed
// record to one helper. The helpers change pen, brush, font, clipping and antialiasing freely and
// rely on that save, so they should not be called without it. Colours come from the option's
// palette or from numbered theme colours, and the fixed sizes that follow the display are
// multiplied by the scale factor s.
QRect shadowCustomSpan(int x1, int y1, int x2, int y2)
{
    // Both corners belong to the rectangle, so the width is x2 - x1 + 1: a span from 1 to 198 is
    // 198 pixels wide.
    return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

// The i-th item of a list when it is a non-empty main-window item; a shorter
// list or a foreign item gives none.
QLayoutItem* separatedItem(const QList<QLayoutItem*>& items, int i, QMargins* margins)
{
    if (i >= items.size())
        return nullptr;
    QLayoutItem* item = items.at(i);
    // The cast also turns a null list entry into a null result, so the test below returns before
    // item is dereferenced.
    const auto* separated = dynamic_cast<const MainWindowSeparatorItem*>(item);
    if (!separated || item->isEmpty())
        return nullptr;
    *margins = separated->separatorMargins();
    // The margins are written only on this path; after a null result the caller's variable keeps
    // its earlier content and must not be read.
    return item;
}

void drawShadowSeparators(const StyleOptionMainWindowSeparators& window, QPainter* p)
{
    p->setPen(window.palette.color(QPalette::Midlight));
    // The first row's length drives the index for all four lists, so entries of the other lists
    // beyond that length are not visited.
    for (int i = 0; i < window.firstRow.size(); ++i) {
        QMargins m;
        int x1, y1, x2, y2;
        if (QLayoutItem* item = separatedItem(window.firstRow, i, &m)) {
            item->geometry().getCoords(&x1, &y1, &x2, &y2);
            if (m.left() > 0)
                p->drawLine(x1, y1 - 1, x1, y2);
            if (m.right() > 0)
                p->drawLine(x2, y1 - 1, x2, y2);
        }
        // Second-row items get their left edge whatever their margins are, and it reaches one
        // pixel below the item. First-row edges depend on the margins and stop at the item's last
        // row.
        if (QLayoutItem* item = separatedItem(window.secondRow, i, &m)) {
            item->geometry().getCoords(&x1, &y1, &x2, &y2);
            p->drawLine(x1, y1 - 1, x1, y2 + 1);
        }
        for (const QList<QLayoutItem*>* column : {&window.firstColumn, &window.secondColumn}) {
            QLayoutItem* item = separatedItem(*column, i, &m);
            if (!item)
                continue;
            item->geometry().getCoords(&x1, &y1, &x2, &y2);
            if (m.top() > 0)
                p->drawLine(x1, y1, x2, y1);
            if (m.bottom() > 0)
                p->drawLine(x1, y2, x2, y2);
        }
    }
}

void drawShadowLineDock(const StyleOptionLineDockFrame& dock, QPainter* p, const QWidget* w)
{
    // The background follows the widget's full size when there is a widget, while the lines
    // further down follow the option's rectangle.
    const QSize own = w ? w->size() : dock.rect.size();
    p->setPen(Qt::NoPen);
    p->setBrush(dock.palette.color(QPalette::Base));
    // One column stays unfilled on each side for the edge lines: with a width of 200 the fill
    // covers columns 1 to 198 and leaves 0 and 199.
    p->drawRect(shadowCustomSpan(1, 0, own.width() - 2, own.height() - 1));
    p->setPen(dock.palette.color(QPalette::Midlight));
    const int r = dock.rect.right();
    const int b = dock.rect.bottom();
    switch (dock.dockArea) {
    case Qt::LeftDockWidgetArea:
        p->drawLine(0, b, r, b);
        if (dock.leftMargin > 0)
            p->drawLine(0, 0, 0, b);
        if (dock.rightMargin > 0)
            p->drawLine(r, 0, r, b);
        // The second rectangle exists only in the extended record, so the version must be checked
        // before the cast. An empty rectangle is not valid and adds no line.
        if (dock.version >= StyleOptionLineDockFrameRects::Version) {
            const QRect second = static_cast<const StyleOptionLineDockFrameRects&>(dock).secondRect;
            if (second.isValid())
                p->drawLine(second.left(), second.bottom(), second.right(), second.bottom());
        }
        break;
    case Qt::RightDockWidgetArea:
        // A right-hand dock meets its neighbour on the left: the line shows
        // where the panel itself leaves no margin.
        p->drawLine(0, b, r, b);
        if (dock.leftMargin == 0)
            p->drawLine(0, 0, 0, b);
        if (dock.rightMargin > 0)
            p->drawLine(r, 0, r, b);
        break;
    case Qt::TopDockWidgetArea:
    case Qt::BottomDockWidgetArea:
        p->drawLine(-1, -4, -1, b);
        p->drawLine(r, -4, r, b);
        if (dock.topMargin > 0)
            p->drawLine(0, 0, r, 0);
        if (dock.bottomMargin > 0)
            p->drawLine(0, b, r, b);
        break;
    // Any other area, such as a dock that is not attached to a side, gets both side lines
    // regardless of margins and no horizontal line.
    default:
        p->drawLine(0, 0, 0, b);
        p->drawLine(r, 0, r, b);
        break;
    }
}

void drawShadowFloatingLut(const QStyleOptionComplex& opt, QPainter* p, const QWidget* w, double s)
{
    int x, y, r, b;
    opt.rect.getCoords(&x, &y, &r, &b);
    const QColor midlight = opt.palette.color(QPalette::Midlight);
    p->setPen(midlight);
    p->setBrush(opt.palette.color(QPalette::Base));
    p->setRenderHint(QPainter::Antialiasing, true);
    const int rr = qRound(8 * s + 1);
    QPainterPath frame;
    // The half-pixel inset puts the one-pixel outline on pixel centres, which keeps its straight
    // edges sharp under antialiasing. Width and height shrink by one so that the far edges stay
    // inside the rectangle.
    frame.addRoundedRect(QRectF(x + 0.5, y + 0.5, opt.rect.width() - 1, opt.rect.height() - 1), rr, rr);
    p->drawPath(frame);
    // A widget without this property yields an invalid variant, which converts to false, so the
    // title strip is skipped.
    if (w && w->property("LUT").toBool()) {
        const int th = int(27 * s - 2);
        const int iw = r - x - 1;
        const QColor window = opt.palette.color(QPalette::Window);
        QPainterPath strip;
        strip.addRoundedRect(QRectF(1, 2, iw, th - 2), rr, rr);
        p->fillPath(strip, window);
        // The strip's lower corners stay square.
        const int c = int(27 * s * 0.5) + 1;
        p->fillRect(QRect(1, c, iw - 1, th - c), window);
        p->setPen(midlight);
        p->drawLine(1, th, iw, th);
    }
}

void drawShadowPanelHeader(const ModernDarkShadow& style, const StyleOptionPanelHeader& header, QPainter* p, double s)
{
    int x, y, r, b;
    header.rect.getCoords(&x, &y, &r, &b);
    const int w = header.rect.width();
    const int w1 = r - x;
    const int hh = header.headerHeight;
    bool closed = false;
    bool rounded = false;
    // The basic record carries neither flag; such a header is drawn as open and square.
    if (header.version >= StyleOptionPanelHeaderLook::Version) {
        const auto& look = static_cast<const StyleOptionPanelHeaderLook&>(header);
        closed = look.closed;
        rounded = look.rounded;
    }
    const QColor fill = style.extendedColor(118, QColor());
    if (rounded) {
        const int rr = qRound(8 * s);
        // The caller's antialiasing setting is kept and put back after the rounded fill, so the
        // straight lines and the title below are drawn with it.
        const bool antialiased = p->testRenderHint(QPainter::Antialiasing);
        p->setRenderHint(QPainter::Antialiasing, true);
        // The clip ends at row hh - 3, just above the separator on row hh - 2. With hh = 30, scale
        // 1 and an open header, the rounded shape runs down to 36.5 while painting stops after row
        // 27, which hides nearly all of the lower curve.
        p->setClipRect(shadowCustomSpan(-1, -1, w, hh - 3), Qt::ReplaceClip);
        p->setPen(style.extendedColor(103, QColor()));
        p->setBrush(fill);
        // An open header runs on below its clip: only its top corners show round.
        p->drawRoundedRect(QRectF(-0.5, -0.5, w + 1, hh - 1 + (closed ? 0 : rr)), rr + 1, rr + 1);
        p->setClipping(false);
        p->setRenderHint(QPainter::Antialiasing, antialiased);
    } else {
        p->fillRect(shadowCustomSpan(0, 0, w1 - 1, hh - 3), fill);
    }
    p->setPen(header.palette.color(QPalette::Active, QPalette::Midlight));
    p->drawLine(0, hh - 2, r, hh - 2);
    // A closed header has no body beneath it to bound, so the bottom line is left out even when
    // the record allows it.
    if (!header.noBottomLine && !closed)
        p->drawLine(0, b, r, b);
    if (header.titleMode == 1) {
        QFont font = p->font();
        font.setWeight(75);
        p->setFont(font);
        p->setPen(header.palette.color(QPalette::WindowText));
        p->drawText(shadowCustomSpan(11, 0, w1 - 10, hh - 5), Qt::AlignLeft | Qt::AlignVCenter, header.title);
    }
}

void drawShadowColorSlider(const ModernDarkShadow& style, const StyleOptionColorSlider& slider, QPainter* p,
                           const QWidget* w, double s)
{
    const int half = style.pixelMetric(QStyle::PM_SliderControlThickness, &slider, w) / 2;
    const int width = w ? w->width() : slider.rect.width();
    const int m = slider.markerHalfSize;
    // The bar is inset by the marker's half width on both sides, so the marker's tip can reach
    // either end. With a width of 200 and m = 5 the bar covers columns 5 to 194, and marker
    // position 0 puts the tip at 5.
    const QRect bar = shadowCustomSpan(m, 1, width - m - 1, half);
    p->setRenderHint(QPainter::Antialiasing, true);
    const int rr = qRound(3 * s);
    QPainterPath path;
    path.addRoundedRect(QRectF(bar), rr, rr);
    p->fillPath(path, slider.barBrush);
    p->setPen(Qt::darkGray);
    p->drawRoundedRect(shadowCustomSpan(bar.left() - 1, 0, bar.right(), bar.bottom()), rr, rr);
    const QColor handle = color(88, QColor());
    QPen pen(handle);
    pen.setWidthF(1.1);
    p->setPen(pen);
    p->setBrush(handle);
    // The whole marker moves up by the integer part of the scale. At scale 1 with m = 5 the tip is
    // at y = 9 and the base at y = 17.
    const int e = int(s);
    // The marker position is the triangle's left corner, not its tip; the tip lies m pixels
    // further right.
    const int x = slider.markerPosition;
    const QPolygon triangle({QPoint(x + m, 2 * m - e), QPoint(x, 3 * m + 3 - e), QPoint(x + 2 * m, 3 * m + 3 - e)});
    p->drawPolygon(triangle, Qt::OddEvenFill);
    p->setRenderHint(QPainter::Antialiasing, false);
}

// Starts at the centre, goes to the top of the ellipse and sweeps half a turn: a positive angle
// runs counter-clockwise through the left side, a negative one clockwise through the right.
// Closing the path gives the straight vertical edge through the centre, so the visible half takes
// up only half of rect's width.
void drawShadowHalfDisc(const ModernDarkShadow& style, QPainter* p, const QRect& rect, bool left)
{
    const QRectF r(rect);
    QPainterPath path;
    path.moveTo(r.center());
    path.arcTo(r, 90, left ? 180 : -180);
    path.closeSubpath();
    p->setRenderHint(QPainter::Antialiasing, true);
    p->fillPath(path, style.extendedColor(88, QColor()));
    p->strokePath(path, QPen(style.extendedColor(100, QColor())));
}

void drawShadowDualSlider(const ModernDarkShadow& style, const StyleOptionDualSlider& dual, QPainter* p,
                          const QWidget* w, double s)
{
    const QRect& R = dual.rect;
    // Transparent stands for "not set". A basic record keeps these values, and an extended record
    // that carries a transparent brush is treated the same way: both get the theme's colours
    // further down.
    QBrush groove(Qt::transparent);
    QBrush middle(Qt::transparent);
    if (dual.version >= StyleOptionDualSliderBrushes::Version) {
        const auto& brushes = static_cast<const StyleOptionDualSliderBrushes&>(dual);
        groove = brushes.grooveBrush;
        middle = brushes.middleBrush;
    }
    const QColor light = dual.palette.color(QPalette::Active, QPalette::Midlight);
    const int t = int(style.scaled(style.pixelMetric(PM_Custom28, &dual, w)));
    // Centres the groove within the slider-thickness metric, then lifts it by one pixel. With a
    // metric of 20 and t = 6 the groove starts 6 pixels below the top of the rectangle.
    const int top = R.top() + (style.pixelMetric(QStyle::PM_SliderThickness, &dual, w) - t) / 2 - 1;
    const int rr = qRound(3 * s);
    p->setRenderHint(QPainter::Antialiasing, true);
    p->setPen(light);
    p->setBrush(Qt::NoBrush);
    p->drawRoundedRect(shadowCustomSpan(R.left(), top, R.right(), top + t), rr, rr);
    if (groove.color() == QColor(Qt::transparent))
        groove = QBrush(style.extendedColor(128, QColor()));
    QPainterPath track;
    track.addRoundedRect(QRectF(R.left(), top, R.width(), t + 1), rr, rr);
    p->fillPath(track, groove);

    if (middle.color() == QColor(Qt::transparent)) {
        QColor mid = color(67, QColor());
        // The pressed state counts only while the middle part is also hovered: hover gives 120
        // percent lightness, hover with press 130, and press alone leaves the colour unchanged.
        if (dual.middleHovered)
            mid = mid.lighter(dual.middlePressed ? 130 : 120);
        middle = QBrush(mid);
    }
    // Unlike the groove, this part is centred on the rectangle's real height, so the two line up
    // only while that height agrees with the metric.
    const int middleTop = R.top() + (R.height() - t) / 2;
    const QRect between =
        shadowCustomSpan(R.left() + dual.firstPosition, middleTop, R.left() + dual.secondPosition, middleTop + t - 1);
    p->drawRect(between);
    // Painted after the outline, so an opaque brush covers whatever part of the outline falls
    // inside the span.
    p->fillRect(between, middle);

    const int k = isModernStyle() ? 1 : 0;
    const int hw = dual.handleWidth;
    // Handles come last so that they lie over the ends of the middle part. With R.left() = 0,
    // position 40, offset 7, k = 1 and a handle width of 14, the rectangle starts at 34 and the
    // flat edge is at 41. The second handle always shifts by one pixel, the first only in the
    // modern style.
    drawShadowHalfDisc(style, p, QRect(R.left() + dual.firstPosition - dual.firstHandleOffset + k, R.top(), hw, R.height()),
                       true);
    drawShadowHalfDisc(style, p, QRect(R.left() + dual.secondPosition - dual.secondHandleOffset + 1, R.top(), hw, R.height()),
                       false);
}

} // namespace

// Returns false only for control numbers not handled here, before the option or painter is looked
// at. True means the number belongs to this function, even if a null painter, an unsuitable option
// or a mismatched record meant that nothing was drawn.
bool drawShadowCustomControl(const ModernDarkShadow& style, QStyle::ComplexControl cc, const QStyleOptionComplex* opt,
                             QPainter* p, const QWidget* w)
{
    // Compared as numbers: the toolkit's enumeration does not hold them.
    const int n = int(cc - QStyle::CC_CustomBase);
    // This list and the second switch must change together: a number added here without its own
    // case below would fall to the default branch and be handled as the two-handled slider.
    switch (n) {
    case 3:
    case 4:
    case 5:
    case 6:
    case 9:
    case 10:
        break;
    default:
        return false;
    }
    // Option types below SO_Complex are not complex options, so they are turned away before any
    // helper reads the record.
    if (!p || !opt || opt->version < 1 || opt->type < QStyleOption::SO_Complex)
        return true;
    const FakeEnabledScope fakeEnabled(opt, w);
    // Every control here leaves the caller's painter as it found it.
    const PainterStateSaver saver(p, true);
    const double s = scale();
    switch (n) {
    case 3:
        if (const auto* window = ownOption<StyleOptionMainWindowSeparators>(opt))
            drawShadowSeparators(*window, p);
        break;
    case 4:
        if (const auto* dock = ownOption<StyleOptionLineDockFrame>(opt))
            drawShadowLineDock(*dock, p, w);
        break;
    // This control needs only the basic complex option, its rectangle and palette, so there is no
    // record to look up first.
    case 5:
        drawShadowFloatingLut(*opt, p, w, s);
        break;
    case 6:
        if (const auto* header = ownOption<StyleOptionPanelHeader>(opt))
            drawShadowPanelHeader(style, *header, p, s);
        break;
    case 9:
        if (const auto* slider = ownOption<StyleOptionColorSlider>(opt))
            drawShadowColorSlider(style, *slider, p, w, s);
        break;
    default:
        if (const auto* dual = ownOption<StyleOptionDualSlider>(opt))
            drawShadowDualSlider(style, *dual, p, w, s);
        break;
    }
    return true;
}

} // namespace Orvik::Style
