/*
 * Turns slider positions into floating-point values and back, and times the signals of a row whose
 * spin box holds the value. The range methods size the slider from the spin box's decimals, build
 * the matching scale and only then limit the spin box, so setDecimals has to come before them. A
 * drag writes to the spin box at once but leaves m_lastValue at the last announced value; the
 * timer or the slider's queued finalization compares the two and sends what is due.
 */
#include "gui/widgets/ParamDbl.h"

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

using Detail::truncated;
using Detail::withSignalsBlocked;

struct ParamDbl::Form : Detail::SpinSliderFormOf<OrvikSpinBoxDbl> {
    void setupUi(QWidget* row)
    {
        SpinSliderFormOf::setupUi(row, QStringLiteral("ParamDblClass"), QSizePolicy::Maximum);
        spinBox->setSingleStep(0.01);
    }
};

// A one-position slider has no slope: everything sits at position 0, the
// minimum value. (Before the first range all fields are 0, an identity.)
int ParamDbl::DrawingScaleBase::toSlider(double v) const
{
    if (m_steps == 1)
        return 0;
    // m_span is the width of the range plus one, so one is taken off again. Over 0 to 1 with 101
    // steps a position is 0.01 wide, and 0.25 gives 25.5, truncated to 25; the added 0.5 rounds to
    // the nearest position.
    return truncated((v - m_minimum) / ((m_span - 1) / (m_steps - 1)) + 0.5);
}

double ParamDbl::DrawingScaleBase::fromSlider(int p) const
{
    if (m_steps == 1)
        return m_minimum;
    return m_minimum + p * (m_span - 1) / (m_steps - 1);
}

// Chooses the exponent so that the middle value sits at half the slider's travel. For 0 to 10 with
// middle 1, t is 0.1, the candidates are about 0.301 and 0.2, and 0.2 is kept. A middle not above
// the minimum, or at or past the centre, leaves 1, a straight line.
NonLinearDbl::NonLinearDbl(int steps, double minimum, double maximum, double middle)
    : ParamDbl::DrawingScaleBase(steps, maximum - minimum + 1, minimum), m_middle(middle)
{
    if (maximum > minimum) {
        const double t = std::min((middle - minimum) / (maximum - minimum), 0.5);
        if (t > 0)
            m_exponent = std::min(std::log(0.5) / std::log(t), 2 * t);
    }
}

double NonLinearDbl::fromSlider(int p) const
{
    if (m_steps <= 1 || m_span <= 1)
        return m_minimum;
    const double x = double(p) / (m_steps - 1);
    // The line rules the lower part and the curve the upper. With exponent 0.2, x 0.5 gives
    // max(0.031, 0.1), which is value 1 in a range of 0 to 10.
    const double f = std::max(std::pow(x, 1 / m_exponent), m_exponent * x);
    return m_minimum + (m_span - 1) * f;
}

int NonLinearDbl::toSlider(double v) const
{
    const double r = m_span - 1;
    // The negated comparison also holds for a NaN range, which a plain r <= 0 would let through.
    if (m_steps <= 1 || !(r > 0))
        return 0;
    const double y = std::min(std::max(v, m_minimum) - m_minimum, r) / r;
    // The smaller of the two inverses undoes the larger of the two functions in fromSlider.
    const double g = std::min(y / m_exponent, std::pow(y, m_exponent));
    return truncated((m_steps - 1) * g + 0.5);
}

ParamDbl::ParamDbl(QWidget* parent) : QWidget(parent), m_ui(new Form), m_scale(new DrawingScaleBase(0, 0, 0))
{
    m_ui->setupUi(this);
    m_ui->labelSuffix->clear();
    m_ui->spinBox->setMinimumWidth(Detail::paramSpinBoxWidth(this));
    connect(m_ui->spinBox, &OrvikSpinBoxDbl::valueChanged, this, &ParamDbl::OnSpinBoxChanged);
    connect(m_ui->spinBox, &OrvikSpinBoxDbl::finalizedValue, this, &ParamDbl::OnSpinBoxFinalized);
    connect(m_ui->slider, &QSlider::valueChanged, this, &ParamDbl::OnSliderChanged);
    // Queued: runs once the release (or the value change) has been handled.
    connect(m_ui->slider, &GeneralSlider::finalizedValue, this, &ParamDbl::OnSliderFinalized,
            Qt::QueuedConnection);
}

// Form is complete at this point, which the unique_ptr needs in order to delete it.
ParamDbl::~ParamDbl()
{
    killDeliveryTimer();
}

GeneralSlider* ParamDbl::slider() const
{
    return m_ui->slider;
}

OrvikSpinBoxDbl* ParamDbl::spinBox() const
{
    return m_ui->spinBox;
}

QLabel* ParamDbl::labelSuffix() const
{
    return m_ui->labelSuffix;
}

void ParamDbl::killDeliveryTimer()
{
    Detail::stopDelivery(this, m_timerId);
}

void ParamDbl::setRange(double minimum, double maximum)
{
    // One slider position stands for one unit of the last decimal: 0 to 1 with two decimals gives
    // a slider from 0 to 100.
    const int d = m_ui->spinBox->decimals();
    m_ui->slider->setRange(0, Detail::roundHalfAway((maximum - minimum) * std::pow(10.0, d)));
    m_scale.reset(new DrawingScaleBase(sliderSteps(m_ui->slider), maximum - minimum + 1, minimum));
    m_ui->spinBox->setRange(minimum, maximum);
}

void ParamDbl::setNonLinearRange(double minimum, double maximum, double middle)
{
    const int d = m_ui->spinBox->decimals();
    // The slider covers twice the distance to the middle: for 0 to 10 with middle 1 and two
    // decimals it ends at 200, and its lower half moves in steps of 0.01.
    m_ui->slider->setRange(0, Detail::roundHalfAway((middle - minimum) * 2 * std::pow(10.0, d)));
    m_scale.reset(new NonLinearDbl(sliderSteps(m_ui->slider), minimum, maximum, middle));
    m_ui->spinBox->setRange(minimum, maximum);
}

void ParamDbl::setInvertedNonLinearRange(double minimum, double maximum, double middle)
{
    // Only the drawn direction flips; the scale is the same as without inversion. The setting
    // stays on the slider when a later call sets another range.
    m_ui->slider->setInvertedAppearance(true);
    setNonLinearRange(minimum, maximum, middle);
}

// Rebuilds the scale through setRange, which makes it linear again.
void ParamDbl::setMinimum(double minimum)
{
    setRange(minimum, m_ui->spinBox->maximum());
}

void ParamDbl::setMaximum(double maximum)
{
    setRange(m_ui->spinBox->minimum(), maximum);
}

double ParamDbl::minimum() const
{
    return m_ui->spinBox->minimum();
}

double ParamDbl::maximum() const
{
    return m_ui->spinBox->maximum();
}

void ParamDbl::setDecimals(int decimals)
{
    // Two decimals give a step of 0.01. The slider and the scale are not rebuilt here, so a range
    // set earlier keeps its old number of positions.
    decimals = qBound(0, decimals, MaxDecimals);
    m_ui->spinBox->setDecimals(decimals);
    m_ui->spinBox->setSingleStep(std::pow(10.0, -decimals));
}

void ParamDbl::setSingleStep(int step)
{
    m_ui->spinBox->setSingleStep(step);
}

int ParamDbl::singleStep() const
{
    return int(m_ui->spinBox->singleStep());
}

double ParamDbl::value() const
{
    return m_ui->spinBox->value();
}

void ParamDbl::setText(const QString& text)
{
    m_ui->label->setText(text);
}

void ParamDbl::setPrefix(const QString& prefix)
{
    m_ui->spinBox->setPrefix(prefix);
}

QString ParamDbl::prefix() const
{
    return m_ui->spinBox->prefix();
}

void ParamDbl::setSuffix(const QString& suffix)
{
    m_ui->spinBox->setSuffix(QLatin1Char(' ') + suffix);
    if (!m_ui->labelSuffix->text().isEmpty())
        m_ui->labelSuffix->clear();
}

QString ParamDbl::suffix() const
{
    // Takes off the one space that setSuffix puts in front of the unit.
    const QString s = m_ui->spinBox->suffix();
    return s.startsWith(QLatin1Char(' ')) ? s.mid(1) : s;
}

void ParamDbl::setSpinBoxMinimumWidth(int width)
{
    m_ui->spinBox->setMinimumWidth(width);
}

void ParamDbl::setValue(double v)
{
    const bool changed = v != m_lastValue;
    m_lastValue = v;
    withSignalsBlocked(m_ui->spinBox, [&] { m_ui->spinBox->setValue(v); });
    withSignalsBlocked(m_ui->slider, [&] { m_ui->slider->setValue(m_scale->toSlider(v)); });
    if (changed && !signalsBlocked())
        emit valueChanged(v);
}

void ParamDbl::OnSliderChanged(int position)
{
    // setValue is used only to move both controls, so its signal is blocked and its change to
    // m_lastValue undone. The value reported below is the one the spin box holds, not the raw
    // result of the scale.
    const double saved = m_lastValue;
    const bool was = blockSignals(true);
    setValue(m_scale->fromSlider(position));
    blockSignals(was);
    m_lastValue = saved;

    const double current = m_ui->spinBox->value();
    if (signalsBlocked()) {
        m_lastValue = current;
    } else if (m_ui->slider->isPressed()) {
        Detail::holdDelivery(this, m_timerId, m_ticks, DeliveryTickMs);
    } else {
        m_lastValue = current;
        emit valueChanged(current);
    }
    Detail::focusBoxFromSlider(this, m_ui->spinBox, m_ui->slider);
}

void ParamDbl::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timerId) {
        QWidget::timerEvent(event);
        return;
    }
    if (Detail::quietPeriodOver(m_ticks, QuietTicks))
        Detail::announceHeldValue(s_emitDepth, m_ui->spinBox->value(), m_lastValue,
                                  [this](double v) { emit valueChanged(v); });
}

void ParamDbl::OnSliderFinalized(int)
{
    // The queued call arrives after OnSliderChanged has copied the position, so the spin box is
    // read and the signal's argument ignored.
    const double current = m_ui->spinBox->value();
    if (m_timerId) {
        killDeliveryTimer();
        if (current != m_lastValue)
            emit valueChanged(current);
    }
    m_lastValue = current;
    emit finalizedValue(current);
}

void ParamDbl::OnSpinBoxChanged(double v)
{
    // A value too close to the last one to move the slider is not announced here;
    // OnSpinBoxFinalized still sees that it differs from m_lastValue.
    const int p = m_scale->toSlider(v);
    if (p == m_ui->slider->value())
        return;
    withSignalsBlocked(m_ui->slider, [&] { m_ui->slider->setValue(p); });
    if (m_ui->slider->isPressed())
        return;
    m_lastValue = v;
    emit valueChanged(v);
}

void ParamDbl::OnSpinBoxFinalized(double)
{
    // While the slider is held, its own finalization reports the end of the edit.
    if (m_ui->slider->isPressed())
        return;
    killDeliveryTimer();
    const double current = m_ui->spinBox->value();
    if (current != m_lastValue) {
        m_lastValue = current;
        emit valueChanged(current);
    }
    emit finalizedValue(current);
}

} // namespace Orvik::GUI
