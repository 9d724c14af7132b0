/*
 * Paints panels, arrows and grip handles for the style, mixes colours, and provides scope guards
 * that undo temporary changes to a painter or a style option. The guards act in their destructors,
 * so a caller holds one as a local for as long as the change should last. The panel code relies on
 * one of them to balance its saves, and puts pen, brush and hints back itself. The arrow and grip
 * painters restore nothing: the arrow uses the pen the caller has set, while the grip sets its own
 * pen and brush and leaves them on the painter.
 */
#include "gui/style/StyleDrawing.h"

#include "gui/style/StylePalette.h"
#include "gui/style/StyleScaling.h"
#include "gui/style/StyleServices.h"

#include <QDebug>
#include <QFrame>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QStyleOption>
#include <qdrawutil.h>

namespace Orvik::Style {

// A full save uses the painter's own state stack. The light mode remembers just pen, brush and
// clip, so changes to font, transform or render hints outlive it. The painter must outlive this
// object in both modes.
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
    // ReplaceClip is needed because intersecting could only narrow a clip set in the meantime. The
    // region is in logical coordinates, so it returns to its place only under the same transform.
    if (m_clipping)
        m_painter->setClipRegion(m_clip, Qt::ReplaceClip);
    else
        m_painter->setClipping(false);
}

// Issues one restore for each save() made through this object, and none if there was none, so
// early returns stay balanced.
PainterSaveCounter::~PainterSaveCounter()
{
    while (m_count-- > 0)
        m_painter->restore();
}

void PainterSaveCounter::save()
{
    m_painter->save();
    ++m_count;
}

// Radius 0 goes to Qt's own panel functions; other radii are stroked here with antialiasing.
// Negative sizes only log a warning and drawing goes on.
void qDrawStylePanel(QPainter* painter, const QRect& rect, const QPalette& palette, int shadow, int lineWidth,
                     double radius, const QBrush* fill)
{
    if (rect.width() == 0 || rect.height() == 0)
        return;
    if (radius == 0.0) {
        if (shadow == QFrame::Plain)
            qDrawPlainRect(painter, rect, palette.color(QPalette::Midlight), lineWidth, fill);
        else
            qDrawShadePanel(painter, rect, palette, shadow == QFrame::Sunken, lineWidth, fill);
        return;
    }
    if (rect.width() < 0 || rect.height() < 0 || lineWidth < 0)
        qWarning("qDrawStylePanel: Invalid parameters");

    PainterSaveCounter saves(painter);
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    int lw = lineWidth;
    if (!qFuzzyCompare(ratio, 1.0)) {
        // Lines keep their device width on high-density devices.
        saves.save();
        painter->scale(1.0 / ratio, 1.0 / ratio);
        lw = qRound(lw * ratio);
    }
    const QPen pen = painter->pen();
    const QBrush brush = painter->brush();
    const QPainter::RenderHints hints = painter->renderHints();
    painter->setRenderHint(QPainter::Antialiasing, true);

    // A stroke is centred on its path, so the path moves in by half a line. At ratio 1, a 20 by 10
    // rect at the origin with line width 2 gives (1, 1, 18, 8), and the stroke ends on the rect's
    // edges.
    const QRectF r(rect.x() + lw / 2.0, rect.y() + lw / 2.0, rect.width() - lw, rect.height() - lw);
    painter->setBrush(fill ? *fill : QBrush(Qt::NoBrush));
    const auto standardPen = [lw](const QBrush& b) {
        return QPen(b, lw, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    };
    if (shadow != QFrame::Raised && shadow != QFrame::Sunken) {
        painter->setPen(standardPen(palette.color(QPalette::Midlight)));
        painter->drawRoundedRect(r, radius, radius);
    } else {
        // a colours the top and left edges, b the bottom and right ones: dark over light when
        // sunken, swapped when raised.
        QColor a = palette.color(QPalette::Dark);
        QColor b = palette.color(QPalette::Light);
        if (shadow == QFrame::Raised)
            std::swap(a, b);
        if (fill) {
            painter->setPen(QPen());
            painter->drawRoundedRect(r, radius, radius);
            painter->setBrush(Qt::NoBrush);
        }
        const int R = int(radius);
        const qreal left = r.left();
        const qreal top = r.top();
        const qreal right = r.left() + r.width();
        const qreal bottom = r.top() + r.height();
        const qreal d = 2 * radius;
        painter->setPen(standardPen(a));
        painter->drawLine(QPointF(left + R, top), QPointF(right - R, top));
        painter->drawLine(QPointF(left, top + R), QPointF(left, bottom - R));
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock, so
        // this is the top left quarter.
        painter->drawArc(QRectF(left, top, d, d), 90 * 16, 90 * 16);
        painter->setPen(standardPen(b));
        painter->drawLine(QPointF(left + R, bottom), QPointF(right - R, bottom));
        painter->drawLine(QPointF(right, top + R), QPointF(right, bottom - R));
        painter->drawArc(QRectF(right - d, bottom - d, d, d), -90 * 16, 90 * 16);
        // This corner joins an edge in a to an edge in b, so its pen blends from one to the other;
        // the bottom left corner does the same.
        QLinearGradient topRight(QPointF(right - R, top), QPointF(right, top + R));
        topRight.setColorAt(0, a);
        topRight.setColorAt(1, b);
        painter->setPen(standardPen(topRight));
        painter->drawArc(QRectF(right - d, top, d, d), 0, 90 * 16);
        QLinearGradient bottomLeft(QPointF(left, bottom - R), QPointF(left + R, bottom));
        bottomLeft.setColorAt(0, a);
        bottomLeft.setColorAt(1, b);
        painter->setPen(standardPen(bottomLeft));
        painter->drawArc(QRectF(left, bottom - d, d, d), 180 * 16, 90 * 16);
    }
    painter->setRenderHints(hints, true);
    // setRenderHints with true only switches hints on, so antialiasing has to be switched off
    // separately if it was off before.
    painter->setRenderHint(QPainter::Antialiasing, hints.testFlag(QPainter::Antialiasing));
    painter->setPen(pen);
    painter->setBrush(brush);
}

// Makes an option read as enabled while the scope lives, for widgets that isFakeDisabled reports.
// An option already enabled is left alone, so a nested scope on the same option changes nothing.
// The option must outlive the scope.
FakeEnabledScope::FakeEnabledScope(const QStyleOption* option, const QWidget* widget)
{
    if (!option || !widget || (option->state & QStyle::State_Enabled) || !isFakeDisabled(widget))
        return;
    // The caller's option itself changes for the call, as the painters read it.
    m_option = const_cast<QStyleOption*>(option);
    m_option->state |= QStyle::State_Enabled;
    if (m_option->palette.currentColorGroup() == QPalette::Disabled) {
        m_option->palette.setCurrentColorGroup(QPalette::Active);
        m_groupChanged = true;
    }
}

FakeEnabledScope::~FakeEnabledScope()
{
    if (!m_option)
        return;
    // Clearing the flag is right because the constructor stores m_option only when the flag was
    // clear.
    m_option->state &= ~QStyle::State_Enabled;
    if (m_groupChanged)
        m_option->palette.setCurrentColorGroup(QPalette::Disabled);
}

namespace {

// value in the colour model of model (a colour converted to its own model is
// itself, so the comparisons find the model).
QColor inModelOf(const QColor& model, const QColor& value)
{
    // An invalid first colour therefore makes mixColors return an invalid colour, whatever the
    // second one is.
    if (!model.isValid())
        return QColor();
    if (model == model.toHsv())
        return value.toHsv();
    if (model == model.toHsl())
        return value.toHsl();
    if (model == model.toCmyk())
        return value.toCmyk();
    if (model == model.toExtendedRgb())
        return value.toExtendedRgb();
    return value.toRgb();
}

} // namespace

// percent is the share of first: 200 and 100 at 25 give (100 * 75 + 200 * 25) / 100 = 125, with
// fractions cut off. Alpha comes from first alone. Keep percent within 0 to 100, or a channel can
// leave the range setRgb accepts.
QColor mixColors(const QColor& first, const QColor& second, int percent)
{
    const auto mix = [percent](int a, int b) { return (b * (100 - percent) + a * percent) / 100; };
    QColor result = first;
    result.setRgb(mix(first.red(), second.red()), mix(first.green(), second.green()),
                  mix(first.blue(), second.blue()), first.alpha());
    return inModelOf(first, result);
}

// The tip lies offset pixels from point in the arrow's direction. Direction 1 at (10, 10) with 4
// lines and offset 2 has its tip at (10, 8) and its base at y 11 from x 7 to 13. An unknown
// direction marks just the point itself.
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
    // The factors multiply: a brightness of 100 becomes 120 when enabled, 132 under the mouse and
    // 144 when also pressed. Pressed without hover changes nothing.
    QColor fill = palette.color(QPalette::Button).lighter(enabled ? 120 : 105);
    if (enabled && hovered)
        fill = fill.lighter(pressed ? 120 : 110);
    painter->setPen(frame);
    painter->setBrush(fill);
    // The outline adds a pixel to the right and below, so the shortened rect fills the given one
    // exactly.
    painter->drawRect(QRect(QPoint(rect.left(), rect.top()), QPoint(rect.right() - 1, rect.bottom() - 1)));
    const double s = scale();
    // For left 0 and right 9 this gives 5, so at scale 1 the grip lines stand at x 3, 5 and 7.
    const int c = (rect.left() + rect.right() - 1) / 2 + 1;
    const int g = int(s * 2);
    const int h = int(s * 0.5);
    painter->setPen(palette.color(QPalette::Active, QPalette::Midlight));
    for (const int x : {c, c + g, c - g})
        painter->drawLine(x, rect.top() + 1 + h, x, rect.bottom() - 1 - h);
}

} // namespace Orvik::Style
