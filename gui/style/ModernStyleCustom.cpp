// ModernStyle's drawing of the program's own elements: the tool-bar panel,
// pop-up panels, colour buttons, Before/After tabs, dock and window lines,
// panel headers, colour pairs and the colour and dual sliders. Where a widget
// is missing, its rectangle and palette come from the option.
#include "gui/DropShadow.h"
#include "gui/style/StyleDrawing.h"
#include "gui/style/StyleFamily.h"
#include "gui/style/StyleOptions.h"
#include "gui/style/StylePalette.h"
#include "gui/style/StyleScaling.h"
#include "gui/style/StyleServices.h"

#include <QApplication>
#include <QLayoutItem>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>

#include <cmath>

namespace Orvik::Style {

namespace {

// Both corners are inclusive, unlike a width and height pair: spanRect(0, 0, 9, 4) is 10 pixels
// wide and 5 high. Callers that have a size must therefore pass size minus one as the far corner.
QRect spanRect(int x1, int y1, int x2, int y2)
{
    return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

// The result is a reference into the widget or the option, so it must not outlive either one. opt
// is read only when w is null, and must then be valid.
const QPalette& paletteOf(const QWidget* w, const QStyleOption* opt)
{
    return w ? w->palette() : opt->palette;
}

// Gives back the option only if its type is in the complex range, and null for a null, unversioned
// or simple option. One test of the result therefore covers each of these cases before fields are
// read.
const QStyleOptionComplex* ownComplex(const QStyleOptionComplex* opt)
{
    return opt && opt->version >= 1 && opt->type >= QStyleOption::SO_Complex ? opt : nullptr;
}

// Lines at the sides of a main-window item whose widget has margins there.
void drawItemSeparators(QPainter* p, const QList<QLayoutItem*>& items, int count, int list)
{
    // count comes from the caller and may exceed this list's length, so both limits are tested.
    for (int i = 0; i < count && i < items.size(); ++i) {
        QLayoutItem* item = items.at(i);
        // Items that do not implement the separator interface, and empty items, get no lines. The
        // cast also yields null for a null entry, which keeps the isEmpty() call after it from
        // being reached.
        const auto* separated = dynamic_cast<const MainWindowSeparatorItem*>(item);
        if (!separated || item->isEmpty())
            continue;
        int x1, y1, x2, y2;
        item->geometry().getCoords(&x1, &y1, &x2, &y2);
        const QMargins m = separated->separatorMargins();
        // list picks the edges: 0 and 1 draw the left and right sides, other values the top and
        // bottom. Lists 0 and 1 differ only in where the vertical lines end. For an item over rows
        // 10 to 19, list 0 draws rows 9 to 19, while list 1 draws 9 to 18 on the left and 9 to 20
        // on the right.
        if (list == 0) {
            if (m.left() > 0)
                p->drawLine(x1, y1 - 1, x1, y2);
            if (m.right() > 0)
                p->drawLine(x2, y1 - 1, x2, y2);
        } else if (list == 1) {
            if (m.left() > 0)
                p->drawLine(x1, y1 - 1, x1, y2 - 1);
            if (m.right() > 0)
                p->drawLine(x2, y1 - 1, x2, y2 + 1);
        } else {
            if (m.top() > 0)
                p->drawLine(x1, y1, x2, y1);
            if (m.bottom() > 0)
                p->drawLine(x1, y2, x2, y2);
        }
    }
}

} // namespace

// Selects the drawing by the element's distance from CE_CustomBase. The result tells whether the
// element is known here, not whether anything was painted: a missing painter or an unsuitable
// option also gives true, and false is left for unknown numbers.
bool ModernStyle::drawCustomControl(ControlElement ce, const QStyleOption* opt, QPainter* p, const QWidget* w) const
{
    if (!opt || !p)
        return true;
    const double s = scale();
    switch (int(ce - CE_CustomBase)) {
    case 1: {
        if (opt->version < 1)
            return true;
        const PainterStateSaver saver(p, false);
        QRect r = w ? w->contentsRect() : opt->rect;
        // Shortens the panel at the bottom by five scaled pixels. The conversion truncates toward
        // zero, so a scale of 1.5 gives -7.5 and takes off 7 pixels.
        r.setBottom(r.bottom() + int(-5 * s));
        const QColor window = opt->palette.color(QPalette::Active, QPalette::Window);
        p->setBrush(window);
        p->setPen(window);
        p->setRenderHint(QPainter::Antialiasing, true);
        QPainterPath path;
        path.addRoundedRect(QRectF(r.x(), r.y(), r.width(), r.height()), 4, 4);
        p->fillPath(path, p->brush());
        p->drawPath(path);
        // Smoothing is needed only for the rounded corners and is switched off before the handle
        // is drawn.
        p->setRenderHint(QPainter::Antialiasing, false);
        drawPanelHandle(opt, p, w);
        return true;
    }
    case 2: {
        const PainterStateSaver saver(p, false);
        const QSize size = w ? w->size() : opt->rect.size();
        // The four pixels kept free at the right and bottom leave room for the shadow. Drawing
        // starts at 0, 0 and not at the option's corner, so the painter's origin has to be the
        // panel's top left.
        const QRect r(0, 0, size.width() - 4, size.height() - 4);
        GUI::drawDropShadow(p, r, 4, 6, 0.3);
        p->setPen(color(48, QColor()));
        p->setBrush(color(66, QColor()));
        p->setRenderHint(QPainter::Antialiasing, true);
        // The half-pixel shift puts a one-pixel pen on pixel centres, which keeps the straight
        // edges sharp under antialiasing. With r 96 wide, the outline runs from 0.5 to 95.5 and
        // fills columns 0 to 95.
        p->drawRoundedRect(QRectF(0.5, 0.5, r.width() - 1, r.height() - 1), 6, 6);
        p->setRenderHint(QPainter::Antialiasing, false);
        return true;
    }
    case 3: {
        const auto* button = colorButtonOption(opt);
        if (!button)
            return true;
        const QPalette& pal = paletteOf(w, opt);
        const double lw = qRound(s);
        const double half = lw / 2;
        const double rad = 4 * s;
        const QRectF sw(button->swatch);
        const bool disabled = w ? w->testAttribute(Qt::WA_Disabled) : !(opt->state & State_Enabled);
        if (button->framed) {
            if (disabled)
                p->setBrush(pal.brush(QPalette::Window));
            else if (button->hasColor)
                p->setBrush(button->color);
            else
                p->setBrush(QBrush(emptyPattern(0)));
            p->setPen(QPen(QBrush(pal.color(QPalette::Active, QPalette::Mid)), lw, Qt::SolidLine, Qt::SquareCap,
                           Qt::BevelJoin));
            p->setRenderHint(QPainter::Antialiasing, true);
            // Places the inner line directly inside the outer frame. At scale 1 the inset is 1.5,
            // so this stroke covers the band from 1 to 2 pixels, and the unfocused frame covers 0
            // to 1.
            const double in = lw + half;
            p->drawRoundedRect(sw.adjusted(in, in, -in, -in), rad, rad);
            p->setRenderHint(QPainter::Antialiasing, false);
            const bool focus = opt->state & State_HasFocus;
            // The focus frame is 2 pixels wide at any scale. At scale 1 it covers the band from 0
            // to 2 and so hides the inner line along the sides, which is why it has to be drawn
            // second.
            const double fw = focus ? 2 : lw;
            // Without this the frame would be filled with the swatch brush and would paint over
            // the inner line just drawn.
            p->setBrush(Qt::NoBrush);
            p->setPen(QPen(extendedColor(focus ? 115 : 90, QColor()), fw));
            p->setRenderHint(QPainter::Antialiasing, true);
            p->drawRoundedRect(sw.adjusted(fw / 2, fw / 2, -fw / 2, -fw / 2), fw + rad, fw + rad);
            p->setRenderHint(QPainter::Antialiasing, false);
        } else {
            p->setRenderHint(QPainter::Antialiasing, true);
            p->setBrush(Qt::NoBrush);
            p->setPen(QPen(disabled ? Qt::gray : Qt::black, lw));
            p->drawRoundedRect(sw.adjusted(half, half, -half, -half), rad, rad);
            if (disabled)
                p->setBrush(pal.brush(QPalette::Window));
            else if (button->hasColor)
                p->setBrush(button->color);
            else
                p->setBrush(QBrush(Qt::gray, Qt::DiagCrossPattern));
            const double in = half + 2;
            p->drawRoundedRect(sw.adjusted(in, in, -in, -in), rad, rad);
            p->setRenderHint(QPainter::Antialiasing, false);
        }
        // The same path is drawn twice: solid white first, then with the option's marker pen, so
        // white shows through the gaps of a dashed pen. The dash offset is read from the option at
        // each paint, so a change in it shifts the dashes along the path at the next repaint.
        if (button->animated) {
            const double a = 2 * lw + 0.5;
            const double radius = rad - (half + 0.5);
            QPen marker = button->markerPen;
            marker.setDashOffset(button->dashOffset);
            p->setBrush(Qt::NoBrush);
            p->setPen(Qt::white);
            p->drawRoundedRect(sw.adjusted(a, a, -a, -a), radius, radius);
            p->setPen(marker);
            p->drawRoundedRect(sw.adjusted(a, a, -a, -a), radius, radius);
        }
        return true;
    }
    case 4: {
        if (opt->version < 1 || opt->type != QStyleOption::SO_ToolButton)
            return true;
        const auto* tab = static_cast<const StyleOptionViewTab*>(opt);
        const QPalette& pal = paletteOf(w, opt);
        p->fillRect(opt->rect, pal.color(QPalette::Window));
        const QColor c = extendedColor(43, pal.color(QPalette::Dark));
        const bool antialiased = p->testRenderHint(QPainter::Antialiasing);
        p->setRenderHint(QPainter::Antialiasing, true);
        const double lw = qRound(s);
        const double r5 = 5 * s;
        const double half = lw / 2;
        // The tab outline is laid out from 0, 0 with the option's width and height. At scale 1, an
        // 80 by 30 tab has its sides at x = 1.5 and 78.5, its top at 0.5 and its foot at 29.5.
        const double a = lw + half;
        const double width = opt->rect.width();
        const double xR = width - a;
        const double yB = opt->rect.height() - half;
        QPen pen(QBrush(c), lw, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
        // Three looks come from two fields. A checked tab has a solid outline left open at the
        // foot, an unchecked one with flag set has a dashed outline and a solid base line, and any
        // other tab has the base line alone.
        if (tab->checked || tab->flag) {
            if (!tab->checked)
                pen.setStyle(Qt::DashLine);
            p->setPen(pen);
            QPainterPath path;
            path.moveTo(half, yB);
            path.lineTo(a, yB);
            path.lineTo(a, half + r5);
            // QPainterPath counts angles counter-clockwise from three o'clock, so a sweep of -90
            // from 180 goes clockwise from the left side to the top. The second arc goes on from
            // 90 to the right side in the same way.
            path.arcTo(QRectF(a, half, 2 * r5, 2 * r5), 180, -90);
            path.lineTo(xR - r5, half);
            path.arcTo(QRectF(xR - 2 * r5, half, 2 * r5, 2 * r5), 90, -90);
            path.lineTo(xR, yB);
            path.lineTo(width - half, yB);
            p->setBrush(Qt::NoBrush);
            p->drawPath(path);
        }
        if (!tab->checked) {
            // The pen may still be dashed from the outline above, and the base line has to be
            // solid.
            pen.setStyle(Qt::SolidLine);
            p->setPen(pen);
            p->drawLine(QPointF(half, yB), QPointF(width - half, yB));
        }
        // This case has no PainterStateSaver, so the caller's antialiasing setting is put back by
        // hand.
        p->setRenderHint(QPainter::Antialiasing, antialiased);
        QFont font = tab->font;
        font.setWeight(tab->checked ? 75 : 50);
        p->setFont(font);
        QApplication::style()->drawItemText(p, opt->rect, Qt::AlignCenter, pal, tab->enabled, tab->text,
                                            QPalette::ButtonText);
        return true;
    }
    default:
        return false;
    }
}

// Follows the same result rule as drawCustomControl: true for a known control even when its option
// is unsuitable and nothing is drawn, false for an unknown number. Control 2 is handled before the
// general option check because it is passed on to the base class.
bool ModernStyle::drawCustomComplex(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                                    const QWidget* w) const
{
    if (!p)
        return true;
    const int n = int(cc - CC_CustomBase);
    if (n == 2) {
        if (!opt)
            return true;
        // The base class draws first so that the focus frame lies on top of the control.
        OrvikStyle::drawComplexControl(cc, opt, p, w);
        drawFocusFrame(opt, p);
        return true;
    }
    // Everything below reads opt without a further null test and relies on this check.
    if (!ownComplex(opt))
        return true;
    const double s = scale();
    const QRect& r = opt->rect;
    int x1, y1, x2, y2;
    r.getCoords(&x1, &y1, &x2, &y2);
    // Naming the Active group keeps these lines the same colour when the option's palette is set
    // to its inactive or disabled group.
    const QColor midlight = opt->palette.color(QPalette::Active, QPalette::Midlight);
    switch (n) {
    case 3: {
        const auto* window = ownOption<StyleOptionMainWindowSeparators>(opt);
        if (!window)
            return true;
        p->setPen(midlight);
        // The first list's length governs; a shorter list ends early.
        const int count = window->firstRow.size();
        drawItemSeparators(p, window->firstRow, count, 0);
        drawItemSeparators(p, window->secondRow, count, 1);
        drawItemSeparators(p, window->firstColumn, count, 2);
        drawItemSeparators(p, window->secondColumn, count, 3);
        return true;
    }
    case 4: {
        const auto* dock = ownOption<StyleOptionLineDockFrame>(opt);
        if (!dock)
            return true;
        p->setPen(midlight);
        const int X = x2;
        const int Y = y2;
        // For side docks the bottom line is unconditional and the side lines depend on margins.
        // For top and bottom docks it is the other way round, and the side lines begin four pixels
        // above the origin. Other areas get the two side lines only.
        switch (dock->dockArea) {
        case Qt::LeftDockWidgetArea:
        case Qt::RightDockWidgetArea:
            p->drawLine(0, Y, X, Y);
            if (dock->leftMargin > 0)
                p->drawLine(0, 0, 0, Y);
            if (dock->rightMargin > 0)
                p->drawLine(X, 0, X, Y);
            // The longer option type may be read only once the version shows that its extra field
            // exists. A rectangle that was never set is invalid and draws no line.
            if (dock->version >= StyleOptionLineDockFrameRects::Version) {
                const QRect second = static_cast<const StyleOptionLineDockFrameRects*>(dock)->secondRect;
                if (second.isValid())
                    p->drawLine(second.left(), second.bottom(), second.right(), second.bottom());
            }
            break;
        case Qt::TopDockWidgetArea:
        case Qt::BottomDockWidgetArea:
            p->drawLine(0, -4, 0, Y);
            p->drawLine(X, -4, X, Y);
            if (dock->topMargin > 0)
                p->drawLine(0, 0, X, 0);
            if (dock->bottomMargin > 0)
                p->drawLine(0, Y, X, Y);
            break;
        default:
            p->drawLine(0, 0, 0, Y);
            p->drawLine(X, 0, X, Y);
            break;
        }
        return true;
    }
    case 5: {
        const QColor c = color(103, QColor());
        p->setPen(c);
        p->setBrush(opt->palette.brush(QPalette::Window));
        const int rr = qRound(8 * s);
        // The corner squares are filled with the line colour first, and the rounded rectangle then
        // covers all but the tips outside its curves. Reversing the order would paint over the
        // rounded corners. At scale 1 rr is 8, and each square is 9 pixels wide because spanRect
        // includes both ends.
        p->fillRect(spanRect(x1, y1, x1 + rr, y1 + rr), c);
        p->fillRect(spanRect(x2 - rr, y1, x2, y1 + rr), c);
        p->fillRect(spanRect(x1, y2 - rr, x1 + rr, y2), c);
        p->fillRect(spanRect(x2 - rr, y2 - rr, x2, y2), c);
        const bool antialiased = p->testRenderHint(QPainter::Antialiasing);
        p->setRenderHint(QPainter::Antialiasing, true);
        p->drawRoundedRect(QRectF(x1 + 0.5, y1 + 0.5, r.width() - 1, r.height() - 1), rr, rr);
        p->setRenderHint(QPainter::Antialiasing, antialiased);
        return true;
    }
    case 6: {
        const auto* header = ownOption<StyleOptionPanelHeader>(opt);
        if (!header)
            return true;
        bool closed = false;
        bool rounded = false;
        // closed and rounded exist only in the newer option type. An older option keeps both false
        // and is drawn as an open panel with a square header.
        if (header->version >= StyleOptionPanelHeaderLook::Version) {
            const auto* look = static_cast<const StyleOptionPanelHeaderLook*>(header);
            closed = look->closed;
            rounded = look->rounded;
        }
        const int hh = header->headerHeight;
        const QRect H = spanRect(0, 0, x2 - x1, hh - 1);
        const QColor fill =
            header->ownHeaderColor ? header->headerColor : opt->palette.color(QPalette::Active, QPalette::Window);
        if (rounded) {
            const int rr = qRound(8 * s);
            // An open panel gets a box taller than its header, so that the lower curves fall below
            // the clip and only the top corners look round. At scale 1 with a 30-pixel header the
            // box reaches 38.5, its lower curves start at 30.5, and the clip ends with row 29. A
            // closed panel uses its own rectangle, so its lower corners can show as well.
            const QRectF box = closed ? QRectF(x1 - 0.5, y1 - 0.5, r.width() + 1, r.height() + 1)
                                      : QRectF(-0.5, -0.5, H.width() + 1, H.height() + 1 + rr);
            const bool antialiased = p->testRenderHint(QPainter::Antialiasing);
            p->setRenderHint(QPainter::Antialiasing, true);
            p->setClipRect(spanRect(-1, -1, H.right() + 1, H.bottom()), Qt::ReplaceClip);
            p->setPen(extendedColor(103, QColor()));
            p->setBrush(fill);
            p->drawRoundedRect(box, rr, rr);
            // The clip has to be off before the bottom line is drawn, since on an open panel y2
            // can lie below the header.
            p->setClipping(false);
            p->setRenderHint(QPainter::Antialiasing, antialiased);
        } else {
            p->fillRect(H, fill);
        }
        p->setPen(color(43, opt->palette.color(QPalette::Dark)));
        // Runs along the header's last row but one: row 28 for a height of 30.
        p->drawLine(0, hh - 2, x2, hh - 2);
        p->setPen(midlight);
        if (!header->noBottomLine && !closed)
            p->drawLine(0, y2, x2, y2);
        if (header->titleMode == 1) {
            QFont font = p->font();
            font.setWeight(75);
            p->setFont(font);
            p->setPen(opt->palette.color(QPalette::WindowText));
            // The text area ends at row hh - 3, just above the separator at hh - 2, so the title
            // is centred in the space over that line.
            p->drawText(spanRect(H.left() + 11, H.top(), H.right() - 10, H.bottom() - 2),
                        Qt::AlignLeft | Qt::AlignVCenter, header->title);
        }
        return true;
    }
    // Both sizes share the drawing and differ only in the sub-element rectangles they ask for. The
    // background goes first so that the foreground lies over it where the two overlap.
    case 7:
    case 8: {
        const auto* pair = ownOption<StyleOptionColorPair>(opt);
        if (!pair)
            return true;
        const bool big = n == 7;
        const QRect B = subElementRect(big ? SE_ColorPairBackground : SE_ColorPairSmallBackground, opt, w);
        const QRect F = subElementRect(big ? SE_ColorPairForeground : SE_ColorPairSmallForeground, opt, w);
        const QRect first =
            subElementRect(big ? SE_ColorPairDefaultBackground : SE_ColorPairSmallDefaultBackground, opt, w);
        const QRect second =
            subElementRect(big ? SE_ColorPairDefaultForeground : SE_ColorPairSmallDefaultForeground, opt, w);
        const double rad = qRound(scaled(2));
        const bool focus = opt->state & State_HasFocus;
        const QColor fc = extendedColor(115, QColor());
        p->setRenderHint(QPainter::Antialiasing, true);
        QPainterPath back;
        back.addRoundedRect(QRectF(B), rad, rad);
        // No brush is set until the small squares are drawn, so the painter must arrive without
        // one. The outlines drawn after each fill would otherwise cover the pair's colours with
        // that brush.
        p->fillPath(back, pair->background);
        p->drawPath(back);
        p->setPen(color(64, QColor()));
        p->drawRoundedRect(B.adjusted(1, 1, -1, -1), rad, rad);
        if (focus) {
            p->setPen(QPen(fc, 2));
            p->drawRoundedRect(B, rad, rad);
        }
        p->setPen(QPen(QColor(0, 0, 0, 255), 0));
        p->drawRoundedRect(F.adjusted(-1, -1, 1, 1), rad, rad);
        p->setPen(Qt::white);
        QPainterPath front;
        front.addRoundedRect(QRectF(F), rad, rad);
        p->fillPath(front, pair->foreground);
        p->drawPath(front);
        if (focus) {
            p->setPen(QPen(fc, 2));
            p->drawRoundedRect(F.adjusted(-1, -1, 1, 1), rad, rad);
        }
        // The small default squares have straight edges on whole pixels, which stay sharp without
        // smoothing.
        p->setRenderHint(QPainter::Antialiasing, false);
        p->setPen(Qt::black);
        p->setBrush(Qt::white);
        p->drawRect(first);
        p->setPen(Qt::white);
        p->setBrush(Qt::black);
        p->drawRect(second);
        if (focus) {
            QPainterPath squares;
            squares.addRect(first);
            squares.addRect(second);
            p->setPen(QPen(QBrush(fc), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p->setBrush(Qt::NoBrush);
            // simplified() merges the two squares into one shape where they overlap, so the focus
            // line follows the joint outline and does not cross its inside.
            p->drawPath(squares.simplified());
        }
        return true;
    }
    case 9: {
        const auto* slider = ownOption<StyleOptionColorSlider>(opt);
        if (!slider)
            return true;
        const int half = pixelMetric(PM_SliderControlThickness, opt, w) / 2;
        const QRect c = w ? w->contentsRect() : opt->rect;
        const int m = slider->markerHalfSize;
        // The bar is inset by half a marker on each side so that the marker's tip can reach both
        // ends. With a content width of 200 from 0 and m = 5, it covers columns 5 to 194.
        const QRect bar(c.left() + m, 1, c.width() - 2 * m, half);
        p->fillRect(bar, slider->barBrush);
        p->setPen(Qt::darkGray);
        p->setBrush(Qt::NoBrush);
        // drawRect with a thin pen puts its right and bottom lines one pixel beyond the rectangle.
        // Starting one pixel early at the left and top therefore frames the bar on all sides:
        // columns 4 and 195 around a bar from 5 to 194.
        p->drawRect(spanRect(c.left() + m - 1, 0, bar.right(), bar.bottom()));
        QPen handle(color(91, QColor()));
        handle.setWidthF(1.1);
        p->setPen(handle);
        p->setBrush(Qt::white);
        const int e = -int(s);
        const int x = slider->markerPosition;
        // markerPosition is the triangle's left edge, and its tip points up at x + m. At scale 1
        // with m = 5 and x = 0, the tip is at (5, 8) and the base runs from 0 to 10 at y = 16.
        const QPolygon triangle({QPoint(x + m, e + 2 * m - 1), QPoint(x, e + 3 * m + 2), QPoint(x + 2 * m, e + 3 * m + 2)});
        p->setRenderHint(QPainter::Antialiasing, true);
        p->drawPolygon(triangle, Qt::OddEvenFill);
        p->setRenderHint(QPainter::Antialiasing, false);
        return true;
    }
    case 10: {
        const auto* dual = ownOption<StyleOptionDualSlider>(opt);
        if (!dual)
            return true;
        // Transparent stands for "no brush given". An option too old to carry brushes, or one that
        // carries transparent ones, gets the style's own colours below.
        QBrush groove(Qt::transparent);
        QBrush middle(Qt::transparent);
        if (dual->version >= StyleOptionDualSliderBrushes::Version) {
            const auto* brushes = static_cast<const StyleOptionDualSliderBrushes*>(dual);
            groove = brushes->grooveBrush;
            middle = brushes->middleBrush;
        }
        const int t = int(scaled(pixelMetric(PM_Custom28, opt, w)));
        // Centres the groove in the height: 20 pixels with a thickness of 4 leaves 8 above, so it
        // fills rows 8 to 11 from y1.
        const int top = y1 + (r.height() - t) / 2;
        const QRect track = spanRect(x1, top, x2, top + t - 1);
        if (groove.color() == QColor(Qt::transparent))
            groove = QBrush(extendedColor(64, QColor()).darker(120));
        p->fillRect(track, groove);
        p->setPen(Qt::NoPen);
        if (middle.color() == QColor(Qt::transparent)) {
            QColor mid = color(67, QColor());
            // Pressing brightens the middle part only while it is also hovered. Neither state
            // changes a brush supplied by the option.
            if (dual->middleHovered)
                mid = mid.lighter(dual->middlePressed ? 130 : 120);
            middle = QBrush(mid);
        }
        p->setBrush(middle);
        // With no pen the rectangle covers exactly the pixels between the two positions, both ends
        // included, and stays within the groove's height. The positions count from the option's
        // left edge, and the first is expected not to exceed the second.
        p->drawRect(spanRect(x1 + dual->firstPosition, track.top(), x1 + dual->secondPosition, track.bottom()));
        const int k = isModernStyle() ? 1 : 0;
        // The handle's offset is taken from its position to find the left edge. With x1 = 0,
        // position 40 and offset 6, the first handle starts at 35 when isModernStyle() is true and
        // at 34 otherwise. The second handle has the extra pixel in both cases. Both are drawn
        // last, over the groove and middle part.
        drawHalfDisc(p, QRect(x1 + dual->firstPosition - dual->firstHandleOffset + k, y1, dual->handleWidth, r.height()),
                     true);
        drawHalfDisc(p, QRect(x1 + dual->secondPosition - dual->secondHandleOffset + 1, y1, dual->handleWidth, r.height()),
                     false);
        return true;
    }
    default:
        return false;
    }
}

} // namespace Orvik::Style
