// The classic style's own control elements: handle panel, pop-up frame,
// colour-button swatch, styled tab button, colour swatch and its marker.
// Those that read a widget fall back to the option without one.
#include "gui/style/OrvikStyle.h"
#include "gui/style/StyleDrawing.h"
#include "gui/style/StyleOptions.h"
#include "gui/style/StylePalette.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>
#include <QWidget>

#include <cmath>

namespace Orvik::Style {

namespace {

// Both corners are inclusive, as QRect takes them from two points, so ownCorners(0, 0, 9, 4) is 10
// wide and 5 high.
QRect ownCorners(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QColor swatchGray(const QColor& c)
{
    // The weights add up to 32, which the shift divides out, so the level stays within 0 to 255:
    // white gives 8160 >> 5 = 255. Alpha passes through, and so the transparency test for colour
    // swatches gives the same answer after greying.
    const int level = (5 * c.red() + 16 * c.green() + 11 * c.blue()) >> 5;
    return QColor(level, level, level, c.alpha());
}

} // namespace

void OrvikStyle::drawPanelHandle(const QStyleOption* opt, QPainter* p, const QWidget* w) const
{
    const auto* panel = ownPlainOption<StyleOptionHandlePanel>(opt);
    if (!panel || !panel->showHandle)
        return;
    const QRect handle = subElementRect(SE_ToolBarHandle, opt, w);
    if (handle.isValid()) {
        // The write goes through a const_cast, so the option must not be a truly const object.
        // From here on opt->rect covers the handle alone, which is why element 1 fills its
        // background before it calls this method.
        const_cast<QStyleOption*>(opt)->rect = handle; // the caller sees where the handle went
        drawPrimitive(PE_IndicatorToolBarHandle, opt, p, w);
    }
}

void OrvikStyle::drawOwnControl(ControlElement ce, const QStyleOption* opt, QPainter* p, const QWidget* w) const
{
    if (!opt || opt->version < 1 || !p)
        return;
    const double s = m_scale;
    const QPalette& widgetPalette = w ? w->palette() : opt->palette;
    // The program's elements are numbered as offsets from CE_CustomBase. An offset without a case
    // ends in the default branch and draws nothing.
    switch (int(ce - CE_CustomBase)) {
    case 1: {
        p->fillRect(opt->rect, opt->palette.color(QPalette::Active, QPalette::Window));
        drawPanelHandle(opt, p, w);
        return;
    }
    case 2: {
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(opt);
        if (frame && frame->version == 3)
            QApplication::style()->drawPrimitive(PE_FrameMenu, opt, p, w);
        const QSize size = w ? w->size() : opt->rect.size();
        QPainterPath path;
        // The path starts at the origin and takes only a size, so the position of opt->rect plays
        // no part here.
        path.addRect(QRectF(ownCorners(0, 0, size.width() - 1, size.height() - 1)));
        p->fillPath(path, color(64, QColor()));
        p->strokePath(path, QPen(color(86, QColor())));
        return;
    }
    case 3: {
        const auto* button = colorButtonOption(opt);
        if (!button)
            return;
        const int L = qRound(s);
        const QRect sw = button->swatch;
        // A widget's own enabled state wins over the state in the option, which counts only when
        // there is no widget.
        const bool disabled = w ? !w->isEnabled() : !(opt->state & State_Enabled);
        // A disabled button hides its colour behind the window brush, a set colour comes next, and
        // the argument matters only when no colour is set. Each return has to yield a QBrush, or
        // the lambda's return type cannot be deduced.
        const auto fill = [&](bool checkerboard) {
            if (disabled)
                return widgetPalette.brush(QPalette::Window);
            if (button->hasColor)
                return QBrush(button->color);
            return checkerboard ? QBrush(emptyPattern(0)) : QBrush(Qt::gray, Qt::DiagCrossPattern);
        };
        // A pen straddles its path, so half its width keeps the stroke inside the swatch: with L =
        // 2 the path moves in by 1 and the stroke ends on the edge.
        const double half = L / 2.0;
        if (!button->framed) {
            p->setRenderHint(QPainter::Antialiasing, true);
            p->setPen(QPen(disabled ? Qt::gray : Qt::black, L));
            p->setBrush(Qt::NoBrush);
            const QRectF outer = QRectF(sw).adjusted(half, half, -half, -half);
            p->drawRoundedRect(outer, 4 * s, 4 * s);
            p->setBrush(fill(false));
            p->drawRoundedRect(outer.adjusted(2, 2, -2, -2), 4 * s, 4 * s);
            p->setRenderHint(QPainter::Antialiasing, false);
        } else {
            p->setBrush(fill(true));
            p->setPen(QPen(widgetPalette.color(QPalette::Active, QPalette::Mid), L));
            // This ring lies one full pen width inside the Midlight ring, so the two touch without
            // overlapping: with L = 1 they are centred at 1.5 and 0.5.
            const double in = half + L;
            p->drawRect(QRectF(sw).adjusted(in, in, -in, -in));
            p->setBrush(Qt::NoBrush);
            p->setPen(QPen(widgetPalette.color(QPalette::Active, QPalette::Midlight), L));
            p->drawRect(QRectF(sw).adjusted(half, half, -half, -half));
        }
        if (button->animated) {
            const int m = qRound(2.0 * L);
            // The extra 1 makes up for drawRect() reaching one pixel past the size it is given.
            // With m = 2 and a swatch from 0 to 19, the outline runs from 2 to 17 and leaves two
            // pixels free on both sides.
            const QRect focus = ownCorners(sw.left() + m, sw.top() + m, sw.right() - m - 1, sw.bottom() - m - 1);
            p->setBrush(Qt::NoBrush);
            // The solid white outline goes underneath, so that gaps in the marker pen's pattern
            // show white instead of the swatch.
            p->setPen(Qt::white);
            p->drawRect(focus);
            QPen pen = button->markerPen;
            // The dashOffset value is used as the pen's width; the pattern and its offset stay as
            // markerPen holds them.
            pen.setWidth(button->dashOffset);
            p->setPen(pen);
            p->drawRect(focus);
        }
        return;
    }
    case 4: {
        // The type test rules out other option kinds, but the cast below still relies on the
        // caller passing a StyleOptionViewTab under this type.
        if (opt->type != QStyleOption::SO_ToolButton)
            return;
        const auto* tab = static_cast<const StyleOptionViewTab*>(opt);
        p->fillRect(opt->rect, widgetPalette.brush(QPalette::Window));
        p->setPen(extendedColor(43, widgetPalette.color(QPalette::Dark)));
        const int width = w ? w->width() : opt->rect.width();
        const int h = (w ? w->height() : opt->rect.height()) - 1;
        if (tab->checked) {
            // The outline of a checked tab stays open at the bottom, and the two short lines carry
            // the base line out to the edges.
            p->drawPolyline(QPolygon({QPoint(1, h), QPoint(1, 0), QPoint(width - 2, 0), QPoint(width - 2, h)}));
            p->drawLine(0, h, 1, h);
            p->drawLine(width - 2, h, width - 1, h);
        } else {
            if (tab->flag) {
                const QPen former = p->pen();
                p->setPen(QPen(Qt::gray, 1, Qt::DashLine));
                p->drawPolyline(QPolygon({QPoint(1, h), QPoint(1, 1), QPoint(width - 2, 1), QPoint(width - 2, h)}));
                p->setPen(former);
            }
            p->drawLine(0, h, width, h);
        }
        QFont font = tab->font;
        font.setWeight(tab->checked ? 75 : 50);
        p->setFont(font);
        QApplication::style()->drawItemText(p, opt->rect, Qt::AlignCenter, widgetPalette, tab->enabled, tab->text,
                                            QPalette::ButtonText);
        return;
    }
    case 5: {
        const auto* swatch = ownPlainOption<StyleOptionColorSwatch>(opt);
        if (!swatch)
            return;
        QColor c = swatch->color;
        if (!swatch->enabled)
            c = swatchGray(c);
        // Only a fully transparent colour is replaced by the pattern; a partly transparent one is
        // painted as it is.
        const QBrush brush = c.alpha() == 0 ? QBrush(emptyPattern(0)) : QBrush(c);
        QRect r = opt->rect;
        const int f = swatch->frameWidth;
        if (f <= 0) {
            p->fillRect(r, brush);
            return;
        }
        if (swatch->radius <= 0) {
            const int h = f / 2;
            QPen pen(QBrush(swatch->frameColor), f, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
            // With f = 3 and r from 0 to 19, h is 1 and the pen is centred on 1 and 18. It covers
            // exactly the outer three pixels that r.adjust() takes off below.
            const QRect framed = ownCorners(r.left() + h, r.top() + h, r.right() - h - 1, r.bottom() - h - 1);
            if (!swatch->bevel) {
                p->setPen(pen);
                p->setBrush(Qt::NoBrush);
                p->drawRect(framed);
            } else {
                pen.setColor(color(15, QColor(0, 0, 0, 100)));
                p->setPen(pen);
                p->drawLine(framed.topLeft(), framed.topRight());
                p->drawLine(framed.topLeft(), framed.bottomLeft());
                pen.setColor(color(16, QColor(255, 255, 255, 155)));
                p->setPen(pen);
                p->drawLine(framed.topRight(), framed.bottomRight());
                p->drawLine(framed.bottomLeft(), framed.bottomRight());
            }
            r.adjust(f, f, -f, -f);
            if (swatch->separator) {
                p->fillRect(r.adjusted(0, 0, -1, -1), opt->palette.brush(QPalette::Window));
                r.adjust(1, 1, -1, -1);
            }
            p->fillRect(r, brush);
            return;
        }
        const double radius = swatch->radius;
        p->setRenderHint(QPainter::Antialiasing, true);
        QBrush frameBrush(swatch->frameColor);
        if (swatch->bevel) {
            p->setPen(color(18, QColor(217, 217, 217)));
            p->setBrush(swatch->separator ? QBrush(Qt::NoBrush) : brush);
            p->drawRoundedRect(QRectF(r).adjusted(f - 0.5, f + 0.5, -(f - 0.5), -(f + 0.5)), radius, radius);
            QLinearGradient gradient(r.topLeft(), r.bottomLeft());
            // The radius as a share of the height places the gradient stops: radius 4 on height 20
            // gives 0.2 and 0.8. An empty height gives 0 rather than a division by zero.
            const double edge = r.height() > 0 ? radius / r.height() : 0;
            gradient.setColorAt(0, color(19, QColor(119, 119, 119)));
            gradient.setColorAt(edge, color(20, QColor(185, 185, 185)));
            gradient.setColorAt(1 - edge, color(20, QColor(185, 185, 185)));
            gradient.setColorAt(1, color(21, QColor(Qt::white)));
            frameBrush = QBrush(gradient);
        }
        p->setPen(QPen(frameBrush, f));
        // The colour is filled once only: by the bevel's rectangle, by the separator's, or here
        // when there is neither.
        p->setBrush(swatch->bevel || swatch->separator ? QBrush(Qt::NoBrush) : brush);
        p->drawRoundedRect(QRectF(r).adjusted(f / 2.0, f / 2.0, -f / 2.0, -f / 2.0), radius, radius);
        r.adjust(f, f, -f, -f);
        if (swatch->bevel)
            r.adjust(0, 1, 0, -1);
        if (swatch->separator) {
            p->setBrush(brush);
            p->setPen(color(17, QColor(Qt::white)));
            p->drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        }
        p->setRenderHint(QPainter::Antialiasing, false);
        return;
    }
    case 6: {
        const auto* marker = ownPlainOption<StyleOptionColorSwatchMarker>(opt);
        if (!marker)
            return;
        p->setPen(color(14, QColor(200, 0, 0)));
        p->setBrush(Qt::NoBrush);
        const double dx = marker->inset - 0.5;
        const double dy = marker->inset + 0.5;
        p->drawRoundedRect(QRectF(opt->rect).adjusted(dx, dy, -dx, -dy), marker->radius, marker->radius);
        return;
    }
    default:
        return;
    }
}

} // namespace Orvik::Style
