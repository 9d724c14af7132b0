/*
 * Paints the shadow as up to five gradient-filled rectangles. Two lambdas build a radial or a
 * linear gradient with the same stops and length, so the fades match where an edge piece meets a
 * corner piece.
 */
#include "gui/DropShadow.h"

#include <QGradient>
#include <QPainter>
#include <QRect>

namespace Orvik::GUI {

namespace {

void setShadowStops(QGradient& gradient, double opacity)
{
    // Alpha is rounded and held to 0..255: opacity 0.5 gives 128 at the first stop, and an opacity
    // above 1 stops at 255.
    const auto black = [](double alpha) { return QColor(0, 0, 0, qBound(0, qRound(alpha * 255), 255)); };
    gradient.setColorAt(0.0, black(opacity));
    gradient.setColorAt(0.2, black(0.9 * opacity));
    gradient.setColorAt(0.8, black(0.1 * opacity));
    gradient.setColorAt(1.0, black(0.0));
}

} // namespace

void drawDropShadow(QPainter* painter, const QRect& rect, int size, int radius, double opacity)
{
    if (!painter || !rect.isValid() || size + radius <= 0)
        return;
    const double length = size + radius;
    const double left = rect.left();
    const double top = rect.top();
    // One past the last pixel, unlike QRect::right(). With rect (0, 0, 100, 50), size 6 and radius
    // 4, length is 10 and innerRight 96, so the shadow ends at x = 106, size pixels outside.
    const double right = rect.left() + rect.width();
    const double bottom = rect.top() + rect.height();
    const double innerRight = right - radius;
    const double innerBottom = bottom - radius;

    const auto radial = [&](const QPointF& centre, const QRectF& piece) {
        QRadialGradient gradient(centre, length);
        setShadowStops(gradient, opacity);
        painter->fillRect(piece, gradient);
    };
    const auto linear = [&](const QPointF& from, const QPointF& to, const QRectF& piece) {
        QLinearGradient gradient(from, to);
        setShadowStops(gradient, opacity);
        painter->fillRect(piece, gradient);
    };
    // Right edge and bottom edge between the corners.
    if (innerBottom > top + radius)
        linear(QPointF(innerRight, 0), QPointF(innerRight + length, 0),
               QRectF(innerRight, top + radius, length, innerBottom - top - radius));
    // A side no longer than twice the radius has no straight part, so its edge piece is left out.
    if (innerRight > left + radius)
        linear(QPointF(0, innerBottom), QPointF(0, innerBottom + length),
               QRectF(left + radius, innerBottom, innerRight - left - radius, length));
    // The corners: top right, bottom right, bottom left.
    radial(QPointF(innerRight, top + radius), QRectF(innerRight, top, length, radius));
    radial(QPointF(innerRight, innerBottom), QRectF(innerRight, innerBottom, length, length));
    radial(QPointF(left + radius, innerBottom), QRectF(left, innerBottom, radius, length));
}

} // namespace Orvik::GUI
