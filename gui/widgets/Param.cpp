/*
 * Keeps a spin box and a slider in step and decides when a change is announced. Slider moves pass
 * through the scale into the spin box and typed values pass back to the slider, each side being
 * updated with its signals blocked so that the handlers do not trigger each other. Comparing
 * m_lastValue with the spin box tells whether a value is still to be reported. During a drag the
 * report waits for the timer or for finalize().
 */
#include "gui/widgets/Param.h"

#include "gui/widgets/BlockedCall.h"
#include "gui/widgets/GeneralSlider.h"
#include "gui/widgets/OrvikSpinBox.h"
#include "gui/widgets/ParamRowForm.h"
#include "gui/widgets/RowSupport.h"
#include "gui/widgets/WidgetMath.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <cmath>

namespace Orvik::GUI {

using Detail::roundHalfAway;
using Detail::withSignalsBlocked;

struct Param::Form : Detail::SpinSliderFormOf<OrvikSpinBox> {
    void setupUi(QWidget* row)
    {
        SpinSliderFormOf::setupUi(row, QStringLiteral("ParamClass"), QSizePolicy::Minimum);
    }
};

// The ratio is the number of values per slider position. With 51 positions and 101 values from 0
// it is 2, so value 30 sits at position 15 and fromSlider(15) gives 30. A count of 1 would lead to
// a division by zero, hence the early return.
int Param::DrawingScaleBase::toSlider(int v) const
{
    if (degenerate())
        return 0;
    const double ratio = double(m_valueCount - 1) / double(m_sliderCount - 1);
    return roundHalfAway((double(v) - m_minimum) / ratio);
}

int Param::DrawingScaleBase::fromSlider(int p) const
{
    if (degenerate())
        return m_minimum;
    const double ratio = double(m_valueCount - 1) / double(m_sliderCount - 1);
    return m_minimum + roundHalfAway(ratio * p);
}

// Picks m_k so that the halfway slider position gives mid. For 0 to 100 with mid 25, e is 0.25 and
// both candidates are 0.5. A mid at or above the centre, or not above min, leaves m_k at 1, which
// is linear.
NonLinear::NonLinear(int sliderCount, int min, int max, int mid)
    : Param::DrawingScaleBase(sliderCount, max - min + 1, min)
{
    if (max > min) {
        const double e = std::min(double(mid - min) / double(max - min), 0.5);
        if (e > 0)
            m_k = std::min(2 * e, std::log(0.5) / std::log(e));
    }
}

int NonLinear::fromSlider(int p) const
{
    if (m_sliderCount <= 1 || m_valueCount <= 1)
        return m_minimum;
    const double t = double(p) / (m_sliderCount - 1);
    // With m_k 0.5 and t 0.8 the line gives 0.4 and the curve 0.64, so a range of 0 to 100 yields
    // 64.
    const double f = std::max(m_k * t, std::pow(t, 1 / m_k));
    return m_minimum + roundHalfAway((m_valueCount - 1) * f);
}

int NonLinear::toSlider(int v) const
{
    if (m_sliderCount <= 1 || m_valueCount <= 1)
        return 0;
    // Values outside the range are pinned to its ends, so u stays between 0 and 1.
    const double u =
        std::min(double(m_valueCount - 1), double(std::max(v, m_minimum)) - m_minimum) / (m_valueCount - 1);
    // Inverts fromSlider: the inverse of the larger of two rising functions is the smaller of
    // their inverses. For 64 of 100 and m_k 0.5 that is min(1.28, 0.8), the same t of 0.8.
    const double g = std::min(u / m_k, std::pow(u, m_k));
    return roundHalfAway((m_sliderCount - 1) * g);
}

Param::Param(QWidget* parent) : QWidget(parent), m_scale(new DrawingScaleBase(0, 0, 0)), m_form(new Form)
{
    m_form->setupUi(this);
    m_form->labelSuffix->clear();
    m_form->spinBox->setMinimumWidth(Detail::paramSpinBoxWidth(this));
    connect(m_form->spinBox, &OrvikSpinBox::valueChanged, this, &Param::OnSpinBoxChanged);
    connect(m_form->spinBox, &OrvikSpinBox::finalizedValue, this, &Param::OnSpinBoxFinalized);
    connect(m_form->slider, &QSlider::valueChanged, this, &Param::OnSliderChanged);
    connect(m_form->slider, &GeneralSlider::finalizedValue, this, &Param::OnSliderFinalized);
}

Param::~Param()
{
    killDeliveryTimer();
}

GeneralSlider* Param::slider() const
{
    return m_form->slider;
}

OrvikSpinBox* Param::spinBox() const
{
    return m_form->spinBox;
}

QHBoxLayout* Param::layout() const
{
    return m_form->horizontalLayout;
}

void Param::killDeliveryTimer()
{
    Detail::stopDelivery(this, m_timerId);
}

void Param::setRange(int min, int max)
{
    // The order matters: sliderSteps reads the slider after its new range is set, and the scale is
    // replaced before the spin box's range, so that a change the box reports is mapped by the new
    // scale.
    m_form->slider->setRange(0, max - min);
    m_scale.reset(new DrawingScaleBase(sliderSteps(m_form->slider), max - min + 1, min));
    m_form->spinBox->setRange(min, max);
}

void Param::setNonLinearRange(int min, int max, int mid)
{
    // Twice the distance to mid puts mid halfway: for 0 to 1000 with mid 100 the slider runs to
    // 200 and position 100 gives 100.
    m_form->slider->setRange(0, 2 * (mid - min));
    m_scale.reset(new NonLinear(sliderSteps(m_form->slider), min, max, mid));
    m_form->spinBox->setRange(min, max);
}

int Param::value() const
{
    return m_form->spinBox->value();
}

int Param::minimum() const
{
    return m_form->spinBox->minimum();
}

// Goes through setRange, so a non-linear scale is replaced by a linear one.
void Param::setMinimum(int min)
{
    setRange(min, maximum());
}

int Param::maximum() const
{
    return m_form->spinBox->maximum();
}

void Param::setMaximum(int max)
{
    setRange(minimum(), max);
}

int Param::singleStep() const
{
    return m_form->spinBox->singleStep();
}

void Param::setSingleStep(int step)
{
    m_form->spinBox->setSingleStep(step);
}

QString Param::prefix() const
{
    return m_form->spinBox->prefix();
}

void Param::setPrefix(const QString& prefix)
{
    m_form->spinBox->setPrefix(prefix);
}

void Param::setSuffix(const QString& unit)
{
    m_suffix = unit;
    m_form->spinBox->setSuffix(QLatin1Char(' ') + unit);
    m_form->labelSuffix->clear();
}

void Param::setText(const QString& text)
{
    m_form->label->setText(stripUnitSuffix(text));
}

QString Param::text() const
{
    return m_form->label->text();
}

void Param::setSliderColors(const std::vector<QColor>& colors)
{
    m_form->slider->setColors(colors);
}

void Param::setSliderDisplayColors(const QList<QColor>& colors)
{
    m_form->slider->setDisplayColors(colors);
}

void Param::setValue(int v)
{
    const int old = m_lastValue;
    m_lastValue = v;
    withSignalsBlocked(m_form->spinBox, [&] { m_form->spinBox->setValue(v); });
    withSignalsBlocked(m_form->slider, [&] { m_form->slider->setValue(m_scale->toSlider(v)); });
    if (v != old && !signalsBlocked())
        emit valueChanged(v);
}

void Param::OnSliderChanged(int position)
{
    // setValue overwrites m_lastValue even while signals are blocked. Putting it back keeps the
    // last announced value for the comparisons in finalize() and the timer.
    const int saved = m_lastValue;
    const bool was = blockSignals(true);
    setValue(m_scale->fromSlider(position));
    blockSignals(was);
    m_lastValue = saved;

    const int e = m_form->spinBox->value();
    if (signalsBlocked()) {
        m_lastValue = e;
    } else if (m_deferred && m_form->slider->isPressed()) {
        Detail::holdDelivery(this, m_timerId, m_ticks, DeliveryTickMs);
    } else {
        m_lastValue = e;
        emit valueChanged(e);
    }

    Detail::focusBoxFromSlider(this, m_form->spinBox, m_form->slider);
    // A change that is not a drag was finalized by the slider before this
    // handler copied it into the spin box; report it now that it holds it.
    if (m_finalPending) {
        m_finalPending = false;
        finalize();
    }
}

void Param::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timerId) {
        QWidget::timerEvent(event);
        return;
    }
    if (Detail::quietPeriodOver(m_ticks, QuietTicks))
        Detail::announceHeldValue(s_delivering, m_form->spinBox->value(), m_lastValue,
                                  [this](int v) { emit valueChanged(v); });
}

void Param::OnSliderFinalized(int)
{
    // The slider is still inside its value change, so the spin box may hold the old value;
    // OnSliderChanged finalizes after copying the new one.
    if (m_form->slider->isFinalizingValueChange()) {
        m_finalPending = true;
        return;
    }
    finalize();
}

void Param::finalize()
{
    const int a = m_form->spinBox->value();
    // With the timer set, a dragged value may be unreported; it is announced first so that
    // valueChanged precedes finalizedValue.
    if (m_timerId) {
        killDeliveryTimer();
        if (a != m_lastValue)
            emit valueChanged(a);
    }
    m_lastValue = a;
    emit finalizedValue(a);
}

void Param::OnSpinBoxChanged(int v)
{
    // Neighbouring values can share a position on a non-linear scale. Such a change is not
    // announced here; m_lastValue stays as it was, so OnSpinBoxFinalized finds the difference and
    // reports it.
    const int p = m_scale->toSlider(v);
    if (p == m_form->slider->value())
        return;
    withSignalsBlocked(m_form->slider, [&] { m_form->slider->setValue(p); });
    if (m_form->slider->isPressed())
        return;
    m_lastValue = v;
    if (!signalsBlocked())
        emit valueChanged(v);
}

void Param::OnSpinBoxFinalized(int)
{
    if (m_form->slider->isPressed())
        return;
    killDeliveryTimer();
    const int a = m_form->spinBox->value();
    if (a != m_lastValue) {
        m_lastValue = a;
        emit valueChanged(a);
    }
    m_lastValue = a;
    emit finalizedValue(a);
}

} // namespace Orvik::GUI
