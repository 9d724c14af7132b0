/*
 * Implements a slider with two handles that stay at least a set distance apart. Positions are kept
 * as real numbers in m_left and m_right, while realToUser() and userToReal() translate them to a
 * whole-number user range. Moving the mouse without a button finds the part under it, a press
 * takes that part for dragging, further moves go through the value setters, and the release emits
 * editingFinished if the pair changed. The setters do the clamping and signal actual changes.
 * Drawing is left to the widget's style, which gets the state in an option struct.
 */
#include "gui/widgets/OrvikDualSlider.h"

#include "gui/style/StyleOptions.h"
#include "gui/style/StyleScaling.h"
#include "gui/widgets/WidgetMath.h"

#include <QApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

using Orvik::GUI::Detail::roundHalfUp;
using Orvik::GUI::Detail::truncated;

OrvikDualSlider::OrvikDualSlider(QWidget* parent) : QWidget(parent)
{
    // Hovering is found from moves with no button down, which Qt delivers only with tracking on.
    // mousePressEvent() needs that result to know what was hit.
    setMouseTracking(true);
    Orvik::Style::setIgnoreScale(this, true, false);
    updateMetrics();
}

// Run again on each style change, as hit testing and drawing both depend on these sizes. The gap
// of one handle length lets two equal values sit side by side instead of on top of each other.
void OrvikDualSlider::updateMetrics()
{
    QStyle* style = QApplication::style();
    m_handleLength = style->pixelMetric(QStyle::PM_SliderLength, nullptr, this);
    m_thickness = style->pixelMetric(QStyle::PM_SliderThickness, nullptr, this);
    m_gap = m_handleLength;
    setFixedHeight(m_thickness);
}

bool OrvikDualSlider::event(QEvent* event)
{
    if (event->type() == QEvent::StyleChange)
        updateMetrics();
    return QWidget::event(event);
}

QSize OrvikDualSlider::sizeHint() const
{
    return QSize(100, m_thickness);
}

QSize OrvikDualSlider::minimumSizeHint() const
{
    return QSize(m_gap + 2 * m_handleLength, sizeHint().height());
}

double OrvikDualSlider::clampReal(double x) const
{
    return std::max(std::min(x, m_realMax), m_realMin);
}

// Values at or beyond an end give that end exactly, and an empty real range gives the lower one
// without dividing by zero. With real 0 to 1 and user 0 to 100, 0.256 becomes 26.
int OrvikDualSlider::realToUser(double x) const
{
    if (m_realMax <= m_realMin || x <= m_realMin)
        return m_userMin;
    if (x >= m_realMax)
        return m_userMax;
    return m_userMin + roundHalfUp((m_userMax - m_userMin) * (x - m_realMin) / (m_realMax - m_realMin));
}

// The reverse mapping, with the same treatment of the ends: in that example 25 becomes 0.25.
double OrvikDualSlider::userToReal(int u) const
{
    if (m_userMin >= m_userMax || u <= m_userMin)
        return m_realMin;
    if (u >= m_userMax)
        return m_realMax;
    return m_realMin + double(u - m_userMin) * (m_realMax - m_realMin) / (m_userMax - m_userMin);
}

void OrvikDualSlider::emitLeft()
{
    emit leftRealValueChanged(m_left);
    emit leftUserValueChanged(realToUser(m_left));
}

void OrvikDualSlider::emitRight()
{
    emit rightRealValueChanged(m_right);
    emit rightUserValueChanged(realToUser(m_right));
}

// Stops at the right handle less the distance, then at the range's start, which has the last word.
// With the right handle at 50 and a distance of 10, a request for 45 gives 40. An unchanged result
// emits nothing, which ends signal loops.
void OrvikDualSlider::setLeftRealValue(double x)
{
    const double v = std::max(std::min(x, m_right - m_distance), m_realMin);
    if (v == m_left)
        return;
    m_left = v;
    emitLeft();
    update();
}

void OrvikDualSlider::setRightRealValue(double x)
{
    double v = std::min(x, m_realMax);
    // The distance is applied after the range's end and wins over it. Written as a negated
    // comparison, the test also sends a NaN to the closest allowed position.
    if (!(v > m_left + m_distance))
        v = m_left + m_distance;
    if (v == m_right)
        return;
    m_right = v;
    emitRight();
    update();
}

// Compared in user units, so a handle at 0.256, shown as 26, is not pulled to 0.26 when a spin box
// hands the 26 back.
void OrvikDualSlider::setLeftUserValue(int u)
{
    if (realToUser(m_left) == u)
        return;
    setLeftRealValue(userToReal(u));
}

void OrvikDualSlider::setRightUserValue(int u)
{
    if (realToUser(m_right) == u)
        return;
    setRightRealValue(userToReal(u));
}

// Pushes the right handle away first and moves the left one if the range ends too soon. In 0 to
// 100 with handles at 95 and 97, a distance of 10 puts the right at 100 and then the left at 90.
void OrvikDualSlider::setMinimumDistance(double distance)
{
    m_distance = distance;
    bool rightChanged = false;
    bool leftChanged = false;
    if (m_right < m_left + m_distance) {
        m_right = clampReal(m_left + m_distance);
        rightChanged = true;
    }
    if (m_left > m_right - m_distance) {
        m_left = clampReal(m_right - m_distance);
        leftChanged = true;
    }
    // Signals wait until both handles are final, so a slot cannot see a pair that is too close.
    announceMoved(leftChanged, rightChanged);
}

void OrvikDualSlider::announceMoved(bool leftMoved, bool rightMoved)
{
    if (!leftMoved && !rightMoved)
        return;
    update();
    if (leftMoved)
        emitLeft();
    if (rightMoved)
        emitRight();
}

void OrvikDualSlider::setRealRange(double lower, double upper)
{
    if (lower == m_realMin && upper == m_realMax)
        return;
    m_realMin = lower;
    m_realMax = upper;
    emit realRangeChanged(lower, upper);
    const double oldLeft = m_left;
    const double oldRight = m_right;
    // Both setters then see a change.
    m_left = m_realMin - 1;
    m_right = m_realMax + 1;
    // The left handle is placed while the right one is still parked outside the range, so the old
    // right position does not hold it back; the right is then placed against the new left. Going
    // from 0..100 to 0..50 with handles at 20 and 80 gives 20 and 50.
    setLeftRealValue(clampReal(oldLeft));
    setRightRealValue(clampReal(oldRight));
    update();
}

// The handles keep their real positions, but their user numbers change, so both are announced. A
// handle halfway along goes from 50 to 100 when 0..100 becomes 0..200.
void OrvikDualSlider::setUserRange(int lower, int upper)
{
    if (lower == m_userMin && upper == m_userMax)
        return;
    m_userMin = lower;
    m_userMax = upper;
    emit userRangeChanged(lower, upper);
    emit leftUserValueChanged(realToUser(m_left));
    emit rightUserValueChanged(realToUser(m_right));
    update();
}

void OrvikDualSlider::setUserValues(int left, int right)
{
    // Both targets are worked out before either is stored, so neither is limited by an old
    // position. The left value wins a conflict: in 0 to 100 with distance 10, a request for 60 and
    // 65 gives 60 and 70.
    const double l = std::max(std::min(userToReal(left), m_realMax - m_distance), m_realMin);
    const double r0 = std::max(std::min(userToReal(right), m_realMax), m_realMin + m_distance);
    const double r = std::max(l + m_distance, r0);
    const bool leftChanged = l != m_left;
    const bool rightChanged = r != m_right;
    m_left = l;
    m_right = r;
    announceMoved(leftChanged, rightChanged);
}

void OrvikDualSlider::setColors(const std::vector<QColor>& colors)
{
    m_colors = colors;
    update();
}

// The number of pixels a handle's centre can move. A width of 121 with handle and gap of 10 leaves
// 120 - 10 - 10 = 100.
int OrvikDualSlider::travel() const
{
    return (width() - 1) - 2 * (m_handleLength / 2) - m_gap;
}

// A handle's centre; at the start of the track when there is no real range or
// no room to travel.
int OrvikDualSlider::handleX(double value, int offset) const
{
    const int h = m_handleLength / 2;
    const int t = travel();
    if (m_realMax == m_realMin || t <= 0)
        return h + offset;
    // With a travel of 100 and a handle length of 10, a value halfway along puts the left centre
    // at 55. The right one, offset by the gap of 10, lands at 65.
    return h + offset + truncated((value - m_realMin) * t / (m_realMax - m_realMin));
}

int OrvikDualSlider::leftHandleX() const
{
    return handleX(m_left, 0);
}

int OrvikDualSlider::rightHandleX() const
{
    return handleX(m_right, m_gap);
}

// Inverse of handleX() for the left handle: in the same layout pixel 55 is halfway. Pixels outside
// the track give values outside the range, which the callers leave to realToUser() and the setters
// to clamp.
double OrvikDualSlider::leftMapping(int x) const
{
    const int t = travel();
    if (t <= 0)
        return m_realMin;
    return m_realMin + double(x - m_handleLength / 2) * (m_realMax - m_realMin) / t;
}

double OrvikDualSlider::rightMapping(int x) const
{
    const int t = travel();
    if (t <= 0)
        return m_realMin;
    return m_realMin + double(x - m_gap - m_handleLength / 2) * (m_realMax - m_realMin) / t;
}

// Takes whatever the last move found, so a press with nothing hovered does nothing. The sum of
// both values is kept to tell at release whether the drag changed anything.
void OrvikDualSlider::mousePressEvent(QMouseEvent* event)
{
    if (m_hovered == None || event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    m_dragged = m_hovered;
    update();
    m_pressSum = m_left + m_right;
    m_lastX = event->x();
}

void OrvikDualSlider::mouseMoveEvent(QMouseEvent* event)
{
    const int h = m_handleLength / 2;
    if (event->buttons() == Qt::NoButton) {
        const int px = roundHalfUp(event->localPos().x());
        // Small handles still get a reach of 5 pixels around their centre.
        const int t = h <= 5 ? 5 : h;
        const int xL = leftHandleX();
        const int xR = rightHandleX();
        int part = None;
        if (xR - xL > m_handleLength) {
            if (std::abs(px - xL) < t)
                part = LeftHandle;
            else if (std::abs(px - xR) < t)
                part = RightHandle;
            else if (xL < px && px < xR && m_rangeDragging)
                part = Band;
        } else {
            // Handles this close share the space at their midpoint, and no band can be grabbed.
            // With centres at 55 and 65 and a reach of 5, pixels 50 to 60 take the left handle and
            // 61 to 70 the right.
            const int mid = (xL + xR) / 2;
            if (xL - t <= px && px <= mid)
                part = LeftHandle;
            else if (mid <= px && px <= xR + t)
                part = RightHandle;
        }
        if (part != m_hovered) {
            m_hovered = part;
            update();
        }
    } else if ((event->buttons() & Qt::LeftButton) && m_dragging) {
        int x = event->x();
        const int e = (width() - 1) - h;
        bool ignored = false;
        // A fast pointer that overshoots still counts once, cut to the edge, so the handle reaches
        // the end; later moves beyond that edge are ignored. With a width of 121 and h = 5, going
        // from 100 to 140 acts as 115.
        if (x < h) {
            if (m_lastX <= h)
                ignored = true;
            else
                x = h;
        } else if (x > e) {
            if (m_lastX >= e)
                ignored = true;
            else
                x = e;
        }
        if (!ignored) {
            switch (m_dragged) {
            case LeftHandle: {
                // A single handle moves in whole user steps, so pixels that map to the same number
                // cause no signal.
                const int u = realToUser(leftMapping(x));
                if (u != realToUser(m_left))
                    setLeftRealValue(userToReal(u));
                break;
            }
            case RightHandle: {
                const int u = realToUser(rightMapping(x));
                if (u != realToUser(m_right))
                    setRightRealValue(userToReal(u));
                break;
            }
            case Band: {
                // Just the difference counts, so the left mapping serves for the whole band.
                const double delta = leftMapping(x) - leftMapping(m_lastX);
                const double span = m_right - m_left;
                // The leading handle moves first and the other follows from where it really
                // stopped, which keeps the band's width at the ends. In 0 to 100, handles at 20
                // and 40 moved by -30 become 0 and 20.
                if (x < m_lastX) {
                    setLeftRealValue(m_left + delta);
                    setRightRealValue(m_left + span);
                } else {
                    setRightRealValue(m_right + delta);
                    setLeftRealValue(m_right - span);
                }
                break;
            }
            default:
                break;
            }
            // Not updated for ignored moves, so a band drag picks up again from the edge when the
            // pointer returns.
            m_lastX = x;
        }
    }
    if (!(event->buttons() & Qt::LeftButton) && m_dragging) {
        // The release never arrived (it happened outside the window).
        QMouseEvent release(QEvent::MouseButtonRelease, event->localPos(), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        mouseReleaseEvent(&release);
    }
}

void OrvikDualSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    m_dragging = false;
    // A band moves in real units and may stop between user steps; this snaps both ends to whole
    // ones before the change is judged.
    if (m_dragged == Band)
        setUserValues(realToUser(m_left), realToUser(m_right));
    m_dragged = None;
    update();
    // A drag moves one handle, or both in the same direction, so a changed sum is enough to show
    // that the pair moved.
    if (m_left + m_right != m_pressSum) {
        m_pressSum = m_left + m_right;
        emit editingFinished();
    }
}

// Clears the highlight, and a press needs a fresh hover before it can start a drag.
void OrvikDualSlider::leaveEvent(QEvent* event)
{
    if (m_hovered != None) {
        m_hovered = None;
        update();
    }
    QWidget::leaveEvent(event);
}

namespace {
// At least two colours are needed, which also keeps n - 1 from being zero; fewer give a
// transparent track. Three colours sit at 0, 0.5 and 1. A factor of 100 leaves a colour unchanged
// and 150 makes it half as bright again.
QBrush trackBrush(const std::vector<QColor>& colors, const QRect& rect, int factor)
{
    if (colors.size() < 2)
        return QBrush(Qt::transparent, Qt::SolidPattern);
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    const size_t n = colors.size();
    for (size_t i = 0; i < n; ++i)
        gradient.setColorAt(double(i) / double(n - 1), colors[i].lighter(factor));
    return QBrush(gradient);
}
} // namespace

void OrvikDualSlider::fillStyleOption(Orvik::Style::StyleOptionDualSliderTracks* option) const
{
    // Comes first, because the brushes below use the rectangle and palette it fills in.
    option->initFrom(this);
    option->subControls = QStyle::SC_All;
    option->activeSubControls = QStyle::SC_None;
    option->lightTrack = trackBrush(m_colors, option->rect, 150);
    option->track = trackBrush(m_colors, option->rect, 100);
    option->trackInset = 3;
    option->button = option->palette.button();
    option->midlight = QBrush(option->palette.color(QPalette::Midlight));
    const int h = m_handleLength / 2;
    option->firstHandleOffset = h;
    // The remainder rather than h again, so an odd length still adds up: 11 splits into 5 and 6.
    option->secondHandleOffset = m_handleLength - h;
    option->middleTop = 0;
    option->firstPosition = leftHandleX();
    option->secondPosition = rightHandleX();
    // Set when a handle or the band is hovered, not for the band alone; the pressed flag works the
    // same way.
    option->middleHovered = m_hovered != None;
    option->middlePressed = m_dragged != None;
    option->secondHovered = m_hovered == RightHandle;
    option->secondPressed = m_dragged == RightHandle;
    option->firstHovered = m_hovered == LeftHandle;
    option->firstPressed = m_dragged == LeftHandle;
    option->handleWidth = m_handleLength;
    option->inset = truncated(Orvik::Style::scale());
}

void OrvikDualSlider::paintEvent(QPaintEvent*)
{
    Orvik::Style::StyleOptionDualSliderTracks option;
    fillStyleOption(&option);
    QPainter painter(this);
    style()->drawComplexControl(Orvik::Style::CC_DualSlider, &option, &painter, this);
}
