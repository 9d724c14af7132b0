#pragma once

#include <QBrush>
#include <QColor>
#include <QPen>
#include <QRegion>

class QPainter;
class QPalette;
class QStyleOption;
class QWidget;
class QPoint;
class QRect;

// Small drawing helpers every painter of the styles uses.
namespace Orvik::Style {

// Puts the painter back when it ends: the whole state (fullSave), or only pen,
// brush and clip.
class PainterStateSaver {
public:
    PainterStateSaver(QPainter* painter, bool fullSave);
    ~PainterStateSaver();
    PainterStateSaver(const PainterStateSaver&) = delete;
    PainterStateSaver& operator=(const PainterStateSaver&) = delete;

private:
    QPainter* m_painter;
    QPen m_pen;
    QBrush m_brush;
    QRegion m_clip;
    bool m_clipping = false;
    bool m_fullSave;
};

// Counts QPainter::save calls made while drawing and restores as many when it ends.
class PainterSaveCounter {
public:
    explicit PainterSaveCounter(QPainter* painter) : m_painter(painter) {}
    ~PainterSaveCounter();
    PainterSaveCounter(const PainterSaveCounter&) = delete;
    PainterSaveCounter& operator=(const PainterSaveCounter&) = delete;
    void save();

private:
    QPainter* m_painter;
    int m_count = 0;
};

// A panel with corners rounded on radius and a two-coloured bevel (shadow is
// a QFrame::Shadow: Plain, Raised or Sunken); radius 0 gives the toolkit's
// square panels. A zero-sized rectangle draws nothing; fill may be null.
void qDrawStylePanel(QPainter* painter, const QRect& rect, const QPalette& palette, int shadow, int lineWidth,
                     double radius, const QBrush* fill);

// first's red, green and blue become (second × (100 − percent) + first × percent) / 100;
// alpha and colour model of first.
QColor mixColors(const QColor& first, const QColor& second, int percent);
inline QColor mixColor(const QColor& first, const QColor& second, int percent)
{
    return mixColors(first, second, percent);
}

// A disabled widget marked fake-disabled is painted as enabled: for the
// scope's life the caller's option gains State_Enabled and a Disabled colour
// group becomes Active; both are put back when the scope ends.
class FakeEnabledScope {
public:
    FakeEnabledScope(const QStyleOption* option, const QWidget* widget);
    ~FakeEnabledScope();
    FakeEnabledScope(const FakeEnabledScope&) = delete;
    FakeEnabledScope& operator=(const FakeEnabledScope&) = delete;
    bool active() const { return m_option != nullptr; }

private:
    QStyleOption* m_option = nullptr;
    bool m_groupChanged = false;
};
// A solid arrow of lineCount one-pixel lines with the current pen; direction
// 0 left, 1 up, 2 right, 3 down; the tip lies offset pixels from point.
void drawArrow(QPainter* painter, const QPoint& point, int lineCount, int offset, int direction);
inline void drawLineArrow(QPainter* painter, const QPoint& point, int lineCount, int offset, int direction)
{
    drawArrow(painter, point, lineCount, offset, direction);
}
// The handle of a slider-like control.
void drawGripHandle(QPainter* painter, const QPalette& palette, const QRect& rect, bool enabled, bool hovered,
                    bool pressed);

} // namespace Orvik::Style
