/*
 * Maps integer slider positions linearly onto a floating-point range and announces the resulting
 * value as the slider changes. OrvikSlider adds the end of a user's change: it follows the left
 * button and the wheel, and emits calculateNowSignal on release or once the wheel has rested.
 */
#include "gui/widgets/SkinnedSlider.h"

#include "gui/widgets/WidgetMath.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyle>

namespace Orvik::GUI {

SkinnedSlider::SkinnedSlider(QWidget* parent) : QSlider(parent) {}

SkinnedSlider::SkinnedSlider(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent) {}

void SkinnedSlider::setDoubleRange(double lower, double upper)
{
    m_lower = lower;
    m_upper = upper;
}

// With positions 10 to 110 and a range of 0 to 2, 0.5 gives 25 + 10 = 35, and
// doubleForPosition(35) gives 0.5 back. The result is not clamped here; QAbstractSlider::setValue
// does that.
int SkinnedSlider::positionForDouble(double x) const
{
    if (maximum() != minimum() && hasDoubleRange())
        return Detail::roundHalfUp((x - m_lower) * (maximum() - minimum()) / (m_upper - m_lower)) + minimum();
    return Detail::roundHalfUp(x);
}

double SkinnedSlider::doubleForPosition(int position) const
{
    if (maximum() != minimum() && hasDoubleRange())
        return (m_upper - m_lower) * (position - minimum()) / double(maximum() - minimum()) + m_lower;
    return position;
}

double SkinnedSlider::doubleValue() const
{
    return hasDoubleRange() ? doubleForPosition(value()) : 0.0;
}

// Hides the base slot, which is not virtual: calls through a QSlider pointer do not come here.
void SkinnedSlider::setValue(int v)
{
    if (v == value())
        return;
    QAbstractSlider::setValue(v);
    if (hasDoubleRange())
        emit valueDoubleChanged(doubleValue());
}

void SkinnedSlider::setDoubleValue(double x)
{
    if (!hasDoubleRange())
        return;
    const int p = positionForDouble(x);
    if (p == value())
        return;
    QAbstractSlider::setValue(p);
    // Announces the value of the stored position, not x: with 100 steps over 0 to 1, 0.253 is
    // announced as 0.25.
    emit valueDoubleChanged(doubleValue());
}

void SkinnedSlider::sliderChange(SliderChange change)
{
    QSlider::sliderChange(change);
    // Also catches moves by mouse, keys and wheel, which bypass the setValue above.
    if (change != SliderRangeChange)
        emit valueDoubleChanged(doubleValue());
}

} // namespace Orvik::GUI

OrvikSlider::OrvikSlider(QWidget* parent) : SkinnedSlider(parent)
{
    init();
}

OrvikSlider::OrvikSlider(Qt::Orientation orientation, QWidget* parent) : SkinnedSlider(orientation, parent)
{
    init();
}

void OrvikSlider::init()
{
    QApplication::style()->polish(this);
    // Moves without a button must arrive, or a lost release is never seen.
    setMouseTracking(true);
    m_wheelTimer.setInterval(WheelRestMs);
    m_wheelTimer.setSingleShot(true);
    connect(&m_wheelTimer, &QTimer::timeout, this, &OrvikSlider::calculateNowSignal);
}

void OrvikSlider::mousePressEvent(QMouseEvent* event)
{
    SkinnedSlider::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
}

void OrvikSlider::mouseReleaseEvent(QMouseEvent* event)
{
    SkinnedSlider::mouseReleaseEvent(event);
    // The flag lets a release count once, even if the real one arrives after the one made up in
    // mouseMoveEvent.
    if (event->button() == Qt::LeftButton && m_pressed) {
        m_pressed = false;
        emit calculateNowSignal();
    }
}

void OrvikSlider::mouseMoveEvent(QMouseEvent* event)
{
    SkinnedSlider::mouseMoveEvent(event);
    if (!(event->buttons() & Qt::LeftButton) && m_pressed) {
        // The release never arrived (it happened outside the window).
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(event->localPos().toPoint()), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        mouseReleaseEvent(&release);
    }
}

void OrvikSlider::wheelEvent(QWheelEvent* event)
{
    QAbstractSlider::wheelEvent(event);
    // Each wheel step restarts the wait, so a series of steps ends in one signal.
    m_wheelTimer.start();
}
