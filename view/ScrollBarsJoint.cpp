/*
 * Paints the corner between the scroll bars, flat in the modern style and as a crossed square
 * otherwise.
 */
#include "view/ScrollBarsJoint.h"

#include "gui/style/StylePalette.h"
#include "gui/style/StyleServices.h"

#include <QPainter>

namespace Orvik::DataView {

ScrollBarsJoint::ScrollBarsJoint(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ScrollBarsJoint"));
}

void ScrollBarsJoint::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (Orvik::Style::isModernStyle()) {
        p.fillRect(QRect(QPoint(1, 0), QPoint(width() - 1, height())), Orvik::Style::color(101, palette().window().color()));
        return;
    }
    // Classic: a framed square crossed by its diagonal.
    p.setPen(palette().midlight().color());
    p.setBrush(palette().window());
    // The outline is drawn one pixel beyond its rectangle's size, so after the adjustment its far
    // corner meets the diagonal's end at b.
    const QPoint a(0, 0), b(width() - 2, height() - 2);
    p.drawRect(QRect(a, b).adjusted(0, 0, -1, -1));
    p.drawLine(a, b);
}

} // namespace Orvik::DataView
