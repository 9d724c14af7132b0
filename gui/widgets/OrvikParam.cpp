#include "gui/widgets/OrvikParam.h"

#include "gui/widgets/BlockedCall.h"
#include "gui/widgets/ParamRowForm.h"
#include "gui/widgets/RowSupport.h"
#include "gui/widgets/SkinnedSlider.h"

#include <QLabel>
#include <QSpinBox>

using Orvik::GUI::Detail::ParamRowForm;
using Orvik::GUI::Detail::withSignalsBlocked;

namespace {
QSpinBox* intBox(const ParamRowForm* ui)
{
    return static_cast<QSpinBox*>(ui->ParamBox);
}
} // namespace

OrvikParam::OrvikParam(QWidget* parent)
    : QFrame(parent), ParamRowParts(this, QStringLiteral("OrvikParamClass"), QStringLiteral("orvikParamLayout"), new QSpinBox)
{
    m_steps = m_ui->ParamSlider->singleStep();
    m_lastValue = m_ui->ParamSlider->value();
    QSpinBox* box = intBox(m_ui);
    connect(box, QOverload<int>::of(&QSpinBox::valueChanged), m_ui->ParamSlider, &OrvikSlider::setValue);
    connect(box, &QSpinBox::editingFinished, this, &OrvikParam::ParamBoxEndEditing);
    connect(m_ui->ParamSlider, &OrvikSlider::calculateNowSignal, this, &OrvikParam::ParamBoxEndEditing);
    connect(m_ui->ParamSlider, &QSlider::valueChanged, this, &OrvikParam::sliderValueChanged);
    connect(&m_delayTimer, &QTimer::timeout, this, &OrvikParam::ParamBoxEndEditing);
}

QSpinBox* OrvikParam::spinBox() const
{
    return intBox(m_ui);
}

int OrvikParam::value() const
{
    return m_ui->ParamSlider->value();
}

void OrvikParam::finalReport()
{
    const int v = m_ui->ParamSlider->value();
    const double d = m_ui->ParamSlider->doubleValue();
    emit valueChanged(d);
    emit valueChanged(v);
    emit valueChanged(QString::number(v));
}

void OrvikParam::ParamBoxEndEditing()
{
    QSpinBox* box = intBox(m_ui);
    int a = box->value();
    if (a == m_lastValue)
        return;
    a = Orvik::GUI::Detail::snapToSteps(a, m_steps);
    m_lastValue = a;
    withSignalsBlocked(m_ui->ParamSlider, [&] { m_ui->ParamSlider->setValue(a); });
    withSignalsBlocked(box, [&] { box->setValue(a); });
    m_delayTimer.stop();
    if (mayReport())
        finalReport();
}

void OrvikParam::calculateNowSignal()
{
    m_delayTimer.stop();
    if (mayReport())
        finalReport();
}

void OrvikParam::sliderValueChanged(int v)
{
    withSignalsBlocked(intBox(m_ui), [&] { intBox(m_ui)->setValue(v); });
    if (!mayReport())
        return;
    if (isVisible() && !intBox(m_ui)->hasFocus() && Orvik::GUI::Detail::pointerOver(m_ui->ParamSlider))
        QTimer::singleShot(0, this, &OrvikParam::setSpinBoxFocus);
    if (sender() == m_ui->ParamSlider)
        m_delayTimer.start();
    emit sliderChanged(v);
}

void OrvikParam::setSpinBoxFocus()
{
    intBox(m_ui)->setFocus(Qt::OtherFocusReason);
    intBox(m_ui)->selectAll();
}

void OrvikParam::setIntValue(int v)
{
    QSpinBox* box = intBox(m_ui);
    v = qBound(box->minimum(), v, box->maximum());
    if (v == m_ui->ParamSlider->value())
        return;
    withSignalsBlocked(box, [&] { box->setValue(v); });
    withSignalsBlocked(m_ui->ParamSlider, [&] { m_ui->ParamSlider->setValue(v); });
    m_lastValue = v;
    if (!signalsBlocked())
        emit sliderChanged(v);
}

void OrvikParam::setDoubleValue(double x)
{
    setIntValue(m_ui->ParamSlider->positionForDouble(x));
}

void OrvikParam::setSteps(int steps)
{
    m_steps = steps;
    withSignalsBlocked(intBox(m_ui), [&] { intBox(m_ui)->setSingleStep(steps); });
    withSignalsBlocked(m_ui->ParamSlider, [&] { m_ui->ParamSlider->setSingleStep(steps); });
}

void OrvikParam::setRange(int min, int max)
{
    const int current = m_ui->ParamSlider->value();
    withSignalsBlocked(intBox(m_ui), [&] { intBox(m_ui)->setRange(min, max); });
    withSignalsBlocked(m_ui->ParamSlider, [&] { m_ui->ParamSlider->setRange(min, max); });
    setIntValue(qBound(m_ui->ParamSlider->minimum(), current, m_ui->ParamSlider->maximum()));
    // The next end of editing always reports.
    m_lastValue = m_ui->ParamSlider->minimum() - 1;
}

void OrvikParam::setRange(int min, int max, double floatMin, double floatMax)
{
    setRange(min, max);
    if (floatMin == 0.0 && floatMax == 0.0)
        return;
    withSignalsBlocked(m_ui->ParamSlider, [&] { m_ui->ParamSlider->setDoubleRange(floatMin, floatMax); });
    m_lastValue = m_ui->ParamSlider->minimum() - 1;
}

// ---------------------------------------------------------------------------

namespace {
QDoubleSpinBox* doubleBox(const ParamRowForm* ui)
{
    return static_cast<QDoubleSpinBox*>(ui->ParamBox);
}
} // namespace

OrvikParamDouble::OrvikParamDouble(QWidget* parent)
    : QFrame(parent), ParamRowParts(this, QStringLiteral("OrvikParamDoubleClass"), QStringLiteral("vboxLayout"), new QDoubleSpinBox)
{
    m_steps = m_ui->ParamSlider->singleStep();
    m_lastValue = m_ui->ParamSlider->value();
    QDoubleSpinBox* box = doubleBox(m_ui);
    m_ui->ParamSlider->setDoubleRange(box->minimum(), box->maximum());
    connect(box, QOverload<double>::of(&QDoubleSpinBox::valueChanged), m_ui->ParamSlider,
            &OrvikSlider::setDoubleValue);
    connect(m_ui->ParamSlider, &OrvikSlider::valueDoubleChanged, box, &QDoubleSpinBox::setValue);
    connect(box, &QDoubleSpinBox::editingFinished, this, &OrvikParamDouble::ParamBoxEndEditing);
    connect(m_ui->ParamSlider, &OrvikSlider::calculateNowSignal, this, &OrvikParamDouble::ParamBoxEndEditing);
    connect(m_ui->ParamSlider, &QSlider::valueChanged, this, &OrvikParamDouble::sliderValueChanged);
    connect(&m_delayTimer, &QTimer::timeout, this, &OrvikParamDouble::ParamBoxEndEditing);
}

QDoubleSpinBox* OrvikParamDouble::spinBox() const
{
    return doubleBox(m_ui);
}

int OrvikParamDouble::value() const
{
    return m_ui->ParamSlider->value();
}

double OrvikParamDouble::doubleValue() const
{
    return m_ui->ParamSlider->doubleValue();
}

void OrvikParamDouble::finalReport()
{
    const int v = m_ui->ParamSlider->value();
    const double d = m_ui->ParamSlider->doubleValue();
    emit valueChanged(v);
    emit valueChanged(d);
    emit valueChanged(Orvik::GUI::Detail::generalText(d));
}

void OrvikParamDouble::ParamBoxEndEditing()
{
    int a = m_ui->ParamSlider->positionForDouble(doubleBox(m_ui)->value());
    if (a == m_lastValue)
        return;
    a = Orvik::GUI::Detail::snapToSteps(a, m_steps);
    m_lastValue = a;
    m_ui->ParamSlider->setValue(a);
    if (signalsBlocked())
        withSignalsBlocked(doubleBox(m_ui), [&] { doubleBox(m_ui)->setValue(m_ui->ParamSlider->doubleValue()); });
    calculateNowSignal();
}

void OrvikParamDouble::calculateNowSignal()
{
    m_delayTimer.stop();
    if (mayReport())
        finalReport();
}

void OrvikParamDouble::sliderValueChanged(int v)
{
    if (!mayReport())
        return;
    emit sliderChanged(v);
    QDoubleSpinBox* box = doubleBox(m_ui);
    Orvik::GUI::Detail::focusBoxFromSlider(this, box, m_ui->ParamSlider);
    if (sender() == m_ui->ParamSlider)
        m_delayTimer.start();
}

void OrvikParamDouble::setIntValue(int v)
{
    OrvikSlider* slider = m_ui->ParamSlider;
    QDoubleSpinBox* box = doubleBox(m_ui);
    v = qBound(slider->minimum(), v, slider->maximum());
    if (v == slider->value()) {
        withSignalsBlocked(box, [&] { box->setValue(slider->doubleValue()); });
        return;
    }
    withSignalsBlocked(slider, [&] { slider->setValue(v); });
    withSignalsBlocked(box, [&] { box->setValue(slider->doubleValue()); });
    m_lastValue = v;
    if (!signalsBlocked())
        emit sliderChanged(v);
}

void OrvikParamDouble::setDoubleValue(double x)
{
    setIntValue(m_ui->ParamSlider->positionForDouble(x));
}

void OrvikParamDouble::updateSingleStep()
{
    QDoubleSpinBox* box = doubleBox(m_ui);
    OrvikSlider* slider = m_ui->ParamSlider;
    const int positions = slider->maximum() - slider->minimum();
    if (box->decimals() == 0 || positions == 0) {
        box->setSingleStep(1.0);
        return;
    }
    box->setSingleStep((box->maximum() - box->minimum()) * (m_steps > 0 ? m_steps : 1) / positions);
}

void OrvikParamDouble::setSteps(int steps)
{
    m_steps = steps;
    m_ui->ParamSlider->setSingleStep(steps);
    updateSingleStep();
}

void OrvikParamDouble::setRange(double min, double max, int decimals)
{
    QDoubleSpinBox* box = doubleBox(m_ui);
    withSignalsBlocked(box, [&] {
        box->setDecimals(decimals < 0 ? 2 : decimals);
        box->setRange(min, max);
    });
    withSignalsBlocked(m_ui->ParamSlider, [&] { m_ui->ParamSlider->setDoubleRange(min, max); });
    updateSingleStep();
    m_lastValue = m_ui->ParamSlider->minimum() - 1;
}

void OrvikParamDouble::setSliderRange(int min, int max)
{
    OrvikSlider* slider = m_ui->ParamSlider;
    const int current = slider->value();
    withSignalsBlocked(slider, [&] { slider->setRange(min, max); });
    setIntValue(qBound(slider->minimum(), current, slider->maximum()));
    updateSingleStep();
    m_lastValue = slider->minimum() - 1;
}
