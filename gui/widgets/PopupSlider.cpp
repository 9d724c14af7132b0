/*
 * Keeps a spin box and a slider in a popup on the same value and decides when listeners hear of
 * it. A slider move goes through m_scale to the spin box, an edit goes back through m_scale to the
 * handle, and the receiving side is written with its signals blocked so that neither echoes. While
 * the handle is held, reports wait for the timer to see a pause; a finalized value stops the
 * timer, delivers what is pending and then reports the end of the change. m_lastValue holds what
 * listeners are taken to know already.
 */
#include "gui/widgets/PopupSlider.h"

#include "gui/PopupDialog.h"
#include "gui/style/StyleServices.h"
#include "gui/widgets/BlockedCall.h"
#include "gui/widgets/GeneralSlider.h"
#include "gui/widgets/OrvikSpinBox.h"

#include <QTimerEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Orvik::GUI {

namespace {
// Float error must not drop a value that lies exactly on a whole number.
constexpr double kTruncGuard = 1e-9;

// Integers are cut toward zero after a nudge away from zero, so 2.9999999999 gives 3 and 2.9 gives
// 2.
template <class V>
V truncatedValue(double x)
{
    if constexpr (std::is_integral_v<V>)
        return V(std::trunc(x + (x >= 0 ? kTruncGuard : -kTruncGuard)));
    else
        return V(x);
}

// Integer halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
template <class V>
V roundedValue(double x)
{
    if constexpr (std::is_integral_v<V>)
        return V(x < 0 ? -std::floor(-x + 0.5) : std::floor(x + 0.5));
    else
        return V(x);
}
} // namespace

template <class S, class V>
int tPopupSlider<S, V>::DrawingScaleBase::toSlider(V v) const
{
    if (span == V(0))
        return 0;
    // Adding 0.5 before the cut rounds to the nearest position: with range 0 to 2.4 and 3 steps,
    // 1.5 gives 1.25 + 0.5 and so position 1.
    return int(double(v - minimum) * (steps - 1) / double(span) + 0.5);
}

template <class S, class V>
V tPopupSlider<S, V>::DrawingScaleBase::fromSlider(int p) const
{
    // A single position would make the divisor below zero.
    if (steps <= 1)
        return minimum;
    return V(roundedValue<V>(double(span) * p / (steps - 1)) + minimum);
}

// The smaller of a straight line and a power curve: the line rules near the minimum, the curve
// further up. For 0 to 1000 with middle 100 the exponent is 0.2 and there are 201 steps; value 10
// gives min(0.05, 0.398), hence position 10, and value 1000 gives min(5, 1), hence position 200.
template <class S, class V>
int tPopupSlider<S, V>::NonLinearDbl::toSlider(V v) const
{
    if (this->span == V(0))
        return 0;
    const double y = std::clamp(double(v - this->minimum) / double(this->span), 0.0, 1.0);
    const double g = std::min(y / exponent, std::pow(y, exponent));
    return int((this->steps - 1) * g + 0.5);
}

// The inverse of toSlider. Both branches rise, so the inverse of their minimum is the maximum of
// their inverses: in the same example position 10 gives x = 0.05 and max(0.05^5, 0.01), hence
// value 10.
template <class S, class V>
V tPopupSlider<S, V>::NonLinearDbl::fromSlider(int p) const
{
    if (this->steps <= 1)
        return this->minimum;
    const double x = double(p) / (this->steps - 1);
    const double f = std::max(std::pow(x, 1.0 / exponent), exponent * x);
    return truncatedValue<V>(double(this->span) * f + double(this->minimum));
}

template <class S, class V>
tPopupSlider<S, V>::tPopupSlider(QWidget* parent)
    : QWidget(parent), m_scale(std::make_unique<DrawingScaleBase>(101, V(100), V(0)))
{
    m_spinBox = new S(this);
    m_spinBox->setPopupMode(true);
    setSizePolicy(m_spinBox->sizePolicy());
    setFocusPolicy(Qt::WheelFocus);
    setFocusProxy(m_spinBox);

    m_popup = new PopupDialog(this);
    m_popup->setFixedWidth(200);
    m_popup->hide();
    m_slider = new GeneralSlider(m_popup);
    m_slider->setOrientation(Qt::Horizontal);
    auto* layout = new QVBoxLayout(m_popup);
    layout->setSpacing(0);
    if (Style::isModernStyle())
        layout->setContentsMargins(7, 5, 11, 9);
    else
        layout->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(m_slider);

    // Done before the connections exist, because a report from this constructor would reach
    // notifications that are still pure virtual.
    setRange(V(0), V(100));

    QObject::connect(m_slider, &QSlider::valueChanged, this, [this](int p) { OnSliderChanged(p); });
    QObject::connect(m_slider, &GeneralSlider::finalizedValue, this, [this](int p) { OnSliderFinalized(p); });
    QObject::connect(m_spinBox, &S::valueChanged, this, [this](V v) { OnSpinBoxChanged(v); });
    QObject::connect(m_spinBox, &S::finalizedValue, this, [this](V v) { OnSpinBoxFinalized(v); });
    QObject::connect(m_spinBox, &S::showPopup, this, [this] { OnShowPopup(); });
    QObject::connect(m_popup, &PopupDialog::finished, this, [this](int r) { OnPopupFinished(r); });
}

template <class S, class V>
tPopupSlider<S, V>::~tPopupSlider()
{
    stopTimer();
}

// Blocking the slider's signals keeps OnSliderChanged from converting the position back and
// overwriting the exact value in the spin box.
template <class S, class V>
void tPopupSlider<S, V>::moveSliderSilently(int position)
{
    Detail::withSignalsBlocked(m_slider, [&] { m_slider->setValue(position); });
}

template <class S, class V>
void tPopupSlider<S, V>::stopTimer()
{
    // A zero id means that no drag report is pending; OnSpinBoxFinalized relies on that.
    if (m_timerId) {
        QObject::killTimer(m_timerId);
        m_timerId = 0;
    }
}

// Gives the slider one position per whole unit: 10 to 60 makes 50 intervals and 51 steps, while 0
// to 2.4 makes 3 steps that lie 1.2 apart. The handle is not moved for the new scale here;
// setValue places it.
template <class S, class V>
void tPopupSlider<S, V>::setRange(V minimum, V maximum)
{
    const int positions = std::max(0, int(std::lround(double(maximum - minimum))));
    Detail::withSignalsBlocked(m_slider, [&] { m_slider->setRange(0, positions); });
    m_scale = std::make_unique<DrawingScaleBase>(m_slider->maximum() - m_slider->minimum() + 1, maximum - minimum,
                                                 minimum);
    Detail::withSignalsBlocked(m_spinBox, [&] { m_spinBox->setRange(minimum, maximum); });
}

template <class S, class V>
void tPopupSlider<S, V>::setNonLinearRange(V minimum, V maximum, V middle)
{
    // The midpoint is halved as integers, truncating toward zero.
    const V half = std::is_integral_v<V> ? V((long long)(minimum + maximum) / 2) : (minimum + maximum) / 2;
    // The curve needs a middle strictly inside the lower half of the range; otherwise the scale is
    // linear.
    if (middle <= minimum || middle >= half) {
        setRange(minimum, maximum);
        return;
    }
    const int positions = int(std::lround(2.0 * double(middle - minimum)));
    Detail::withSignalsBlocked(m_slider, [&] { m_slider->setRange(0, positions); });
    const double t = double(middle - minimum) / double(maximum - minimum);
    // Here t is below 0.5, and either candidate puts middle at half the slider: the first through
    // the power curve, the second through the straight line. The smaller one keeps the other
    // branch from cutting in there. With t = 0.1 they are 0.301 and 0.2, so 0.2 is taken.
    const double exponent = std::min(std::log(0.5) / std::log(t), 2 * t);
    m_scale = std::make_unique<NonLinearDbl>(m_slider->maximum() - m_slider->minimum() + 1, maximum - minimum,
                                             minimum, middle, exponent);
    Detail::withSignalsBlocked(m_spinBox, [&] { m_spinBox->setRange(minimum, maximum); });
}

template <class S, class V>
void tPopupSlider<S, V>::getRange(V& minimum, V& maximum, V& middle) const
{
    minimum = m_spinBox->minimum();
    maximum = m_spinBox->maximum();
    const auto* curve = dynamic_cast<const NonLinearDbl*>(m_scale.get());
    // A linear scale answers with the minimum, which setNonLinearRange turns into a linear scale
    // again, so the three values can be passed back.
    middle = curve ? curve->middle : minimum;
}

// Notifies nobody. The value is read back from the spin box, which may have adjusted it, and
// counts as reported so that the drag timer does not send it.
template <class S, class V>
void tPopupSlider<S, V>::setValue(V v)
{
    Detail::withSignalsBlocked(m_spinBox, [&] { m_spinBox->setValue(v); });
    m_lastValue = m_spinBox->value();
    moveSliderSilently(m_scale->toSlider(m_lastValue));
}

template <class S, class V>
V tPopupSlider<S, V>::value() const
{
    return m_spinBox->value();
}

template <class S, class V>
QSize tPopupSlider<S, V>::sizeHint() const
{
    return m_spinBox ? m_spinBox->sizeHint() : QWidget::sizeHint();
}

template <class S, class V>
QSize tPopupSlider<S, V>::minimumSizeHint() const
{
    return m_spinBox ? m_spinBox->minimumSizeHint() : QWidget::minimumSizeHint();
}

template <class S, class V>
void tPopupSlider<S, V>::resizeEvent(QResizeEvent* event)
{
    // There is no layout around the spin box, so it is stretched over the widget by hand.
    if (m_spinBox)
        m_spinBox->setGeometry(rect());
    QWidget::resizeEvent(event);
}

// The spin box follows at once in every case; what varies is the report, which is dropped while
// signals are blocked, delayed while the handle is held, and otherwise sent directly.
template <class S, class V>
void tPopupSlider<S, V>::OnSliderChanged(int p)
{
    const V v = m_scale->fromSlider(p);
    Detail::withSignalsBlocked(m_spinBox, [&] { m_spinBox->setValue(v); });
    const V current = m_spinBox->value();
    if (signalsBlocked()) {
        m_lastValue = current;
    } else if (m_slider->isPressed()) {
        // Each move restarts the count, so the delay runs from the last move and not from the
        // start of the drag.
        m_ticks = 0;
        if (!m_timerId)
            m_timerId = QObject::startTimer(TickMs, Qt::CoarseTimer);
    } else {
        valueChanged(current);
    }
}

template <class S, class V>
void tPopupSlider<S, V>::OnSpinBoxChanged(V v)
{
    moveSliderSilently(m_scale->toSlider(v));
    if (signalsBlocked())
        m_lastValue = v;
    else
        valueChanged(v);
}

template <class S, class V>
void tPopupSlider<S, V>::OnSliderFinalized(int p)
{
    OnSpinBoxFinalized(m_scale->fromSlider(p));
}

// Ends a change, whether it came from the slider, the spin box or the closing popup. The timer is
// stopped and m_lastValue set before valueChanged goes out, so a slot that re-enters finds nothing
// pending.
template <class S, class V>
void tPopupSlider<S, V>::OnSpinBoxFinalized(V v)
{
    moveSliderSilently(m_scale->toSlider(v));
    if (m_timerId) {
        stopTimer();
        // Skipped when the timer has already delivered this value during a pause.
        if (v != m_lastValue) {
            m_lastValue = v;
            valueChanged(v);
        }
    }
    m_lastValue = v;
    finalizedValue(v);
}

template <class S, class V>
void tPopupSlider<S, V>::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timerId) {
        QWidget::timerEvent(event);
        return;
    }
    // While another report is running the count is left standing, so the next tick tries again
    // without a new wait. After a report the timer keeps ticking until the value is finalized.
    if (++m_ticks < QuietTicks || s_emitDepth != 0)
        return;
    m_ticks = 0;
    const V current = m_spinBox->value();
    if (current != m_lastValue) {
        m_lastValue = current;
        // The counter is static in a template, so the integer and floating sliders each share one
        // among themselves.
        ++s_emitDepth;
        valueChanged(current);
        --s_emitDepth;
    }
}

// The same request opens and closes the popup.
template <class S, class V>
void tPopupSlider<S, V>::OnShowPopup()
{
    if (!m_popup)
        return;
    if (m_popup->isHidden())
        openPopup();
    else
        m_popup->accept();
}

template <class S, class V>
void tPopupSlider<S, V>::openPopup()
{
    const int pw = std::max(m_popup->minimumWidth(), m_popup->sizeHint().width());
    const QPoint q = mapToGlobal(QPoint(width() - 1, height() - 1));
    // Lines the popup up with the widget's right edge, just below it: with q.x() = 500 and a width
    // of 200 it spans 302 to 501, before fitting to the screen.
    const QRect placed = PopupDialog::fitToScreen(QPoint(q.x() - pw + 2, q.y() + 1), m_popup);
    beginPopup();
    m_popup->move(placed.topLeft());
    m_popup->show();
    m_popup->activateWindow();
    m_slider->setFocus(Qt::OtherFocusReason);
}

// The current value is finalized whatever the result; a popup that was not accepted does not bring
// the old value back.
template <class S, class V>
void tPopupSlider<S, V>::OnPopupFinished(int result)
{
    endPopup(result == 1);
    OnSpinBoxFinalized(m_spinBox->value());
}

// The member definitions live in this source file, so another pair of types needs a line here and
// an extern line in the header.
template class tPopupSlider<OrvikSpinBox, int>;
template class tPopupSlider<OrvikSpinBoxDbl, double>;

PopupSlider::PopupSlider(QWidget* parent) : tPopupSlider(parent) {}

// Takes off the one space that setSuffix puts in front: "mm" is stored as " mm" and read as "mm".
QString PopupSlider::suffix() const
{
    const QString s = m_spinBox->suffix();
    return s.startsWith(QLatin1Char(' ')) ? s.mid(1) : s;
}
void PopupSlider::setSuffix(const QString& text)
{
    m_spinBox->setSuffix(QLatin1Char(' ') + text);
}
QString PopupSlider::prefix() const
{
    return m_spinBox->prefix();
}
void PopupSlider::setPrefix(const QString& text)
{
    m_spinBox->setPrefix(text);
}
QString PopupSlider::cleanText() const
{
    return m_spinBox->cleanText();
}
int PopupSlider::minimum() const
{
    return m_spinBox->minimum();
}
// Changes the spin box alone; setRange and setNonLinearRange also rebuild the slider's scale.
void PopupSlider::setMinimum(int v)
{
    m_spinBox->setMinimum(v);
}
int PopupSlider::maximum() const
{
    return m_spinBox->maximum();
}
void PopupSlider::setMaximum(int v)
{
    m_spinBox->setMaximum(v);
}
int PopupSlider::singleStep() const
{
    return m_spinBox->singleStep();
}
// The slider takes the same number as a count of positions, which equals units on a linear integer
// scale.
void PopupSlider::setSingleStep(int v)
{
    m_spinBox->setSingleStep(v);
    m_slider->setSingleStep(v);
}
Qt::Alignment PopupSlider::alignment() const
{
    return m_spinBox->alignment();
}
void PopupSlider::setAlignment(Qt::Alignment a)
{
    m_spinBox->setAlignment(a);
}

PopupSliderDbl::PopupSliderDbl(QWidget* parent) : tPopupSlider(parent) {}

QString PopupSliderDbl::suffix() const
{
    const QString s = m_spinBox->suffix();
    return s.startsWith(QLatin1Char(' ')) ? s.mid(1) : s;
}
void PopupSliderDbl::setSuffix(const QString& text)
{
    m_spinBox->setSuffix(QLatin1Char(' ') + text);
}
QString PopupSliderDbl::prefix() const
{
    return m_spinBox->prefix();
}
void PopupSliderDbl::setPrefix(const QString& text)
{
    m_spinBox->setPrefix(text);
}
QString PopupSliderDbl::cleanText() const
{
    return m_spinBox->cleanText();
}
int PopupSliderDbl::decimals() const
{
    return m_spinBox->spinBox()->decimals();
}
void PopupSliderDbl::setDecimals(int n)
{
    m_spinBox->setDecimals(n);
}
double PopupSliderDbl::minimum() const
{
    return m_spinBox->minimum();
}
void PopupSliderDbl::setMinimum(double v)
{
    m_spinBox->setMinimum(v);
}
double PopupSliderDbl::maximum() const
{
    return m_spinBox->maximum();
}
void PopupSliderDbl::setMaximum(double v)
{
    m_spinBox->setMaximum(v);
}
double PopupSliderDbl::singleStep() const
{
    return m_spinBox->singleStep();
}
// The slider is left out because its step is a whole number of positions.
void PopupSliderDbl::setSingleStep(double v)
{
    m_spinBox->setSingleStep(v);
}

} // namespace Orvik::GUI
