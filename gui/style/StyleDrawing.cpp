#include "gui/style/StyleDrawing.h"

#include "gui/style/StylePalette.h"
#include "gui/style/StyleScaling.h"

#include <QPainter>
#include <QPalette>

namespace Orvik::Style {

PainterStateSaver::PainterStateSaver(QPainter* painter, bool fullSave)
    : m_painter(painter), m_fullSave(fullSave)
{
    if (m_fullSave) {
        m_painter->save();
        return;
    }
    m_pen = m_painter->pen();
    m_brush = m_painter->brush();
    m_clipping = m_painter->hasClipping();
    if (m_clipping)
        m_clip = m_painter->clipRegion();
}

PainterStateSaver::~PainterStateSaver()
{
    if (m_fullSave) {
        m_painter->restore();
        return;
    }
    m_painter->setPen(m_pen);
    m_painter->setBrush(m_brush);
    if (m_clipping)
        m_painter->setClipRegion(m_clip, Qt::ReplaceClip);
    else
        m_painter->setClipping(false);
}

QColor mixColors(const QColor& first, const QColor& second, int percent)
{
    const auto mix = [percent](int a, int b) { return (b * (100 - percent) + a * percent) / 100; };
    QColor result = first;
    result.setRgb(mix(first.red(), second.red()), mix(first.green(), second.green()),
                  mix(first.blue(), second.blue()), first.alpha());
    return result.convertTo(first.spec());
}

void drawArrow(QPainter* painter, const QPoint& point, int lineCount, int offset, int direction)
{
    static constexpr int kSteps[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    const bool known = direction >= 0 && direction < 4;
    const int dx = known ? kSteps[direction][0] : 0;
    const int dy = known ? kSteps[direction][1] : 0;
    const int tx = point.x() + offset * dx;
    const int ty = point.y() + offset * dy;
    // Line k crosses the axis k pixels behind the tip and reaches k to either side.
    for (int k = 0; k < lineCount; ++k) {
        switch (direction) {
        case 0:
            painter->drawLine(tx + k, ty - k, tx + k, ty + k);
            break;
        case 1:
            painter->drawLine(tx - k, ty + k, tx + k, ty + k);
            break;
        case 2:
            painter->drawLine(tx - k, ty + k, tx - k, ty - k);
            break;
        case 3:
            painter->drawLine(tx + k, ty - k, tx - k, ty - k);
            break;
        default:
            painter->drawLine(tx, ty, tx, ty);
            break;
        }
    }
}

void drawGripHandle(QPainter* painter, const QPalette& palette, const QRect& rect, bool enabled, bool hovered,
                    bool pressed)
{
    const QColor frame = color(SliderFrame, palette.color(QPalette::Active, QPalette::Mid));
    QColor fill = palette.color(QPalette::Button).lighter(enabled ? 120 : 105);
    if (enabled && hovered)
        fill = fill.lighter(pressed ? 120 : 110);
    painter->setPen(frame);
    painter->setBrush(fill);
    painter->drawRect(QRect(QPoint(rect.left(), rect.top()), QPoint(rect.right() - 1, rect.bottom() - 1)));
    const double s = scale();
    const int c = (rect.left() + rect.right() - 1) / 2 + 1;
    const int g = int(s * 2);
    const int h = int(s * 0.5);
    painter->setPen(palette.color(QPalette::Active, QPalette::Midlight));
    for (const int x : {c, c + g, c - g})
        painter->drawLine(x, rect.top() + 1 + h, x, rect.bottom() - 1 - h);
}

} // namespace Orvik::Style
