/*
 * Keeps a colour slider and a spin box showing one value, where the box holds the exact number and
 * the slider only the nearest of its positions. A change on either side is converted and written
 * to the other with that widget's signals blocked, which stops the two handlers from calling each
 * other in a loop. Both conversions go through step() and so depend on the current range: setRange
 * belongs before setValue.
 */
#include "gui/widgets/SliderAndSpinBox.h"

#include "gui/widgets/GeneralSlider.h"
#include "gui/widgets/OrvikSpinBox.h"
#include "gui/widgets/WidgetMath.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace Orvik::GUI {

using Detail::truncated;

SliderAndSpinBox::SliderAndSpinBox(QWidget* parent)
    : QWidget(parent),
      m_label(new QLabel(QStringLiteral("Z"), this)),
      m_slider(new ColorSliderNew(this)),
      m_spinBox(new OrvikSpinBox(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    m_label->setFixedWidth(9);
    row->addWidget(m_label);
    auto* sliderBox = new QHBoxLayout();
    sliderBox->setContentsMargins(0, 7, 0, 0);
    m_slider->setOrientation(Qt::Horizontal);
    m_slider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_slider->setFixedHeight(16);
    m_slider->setMouseTracking(true);
    // With tracking off, a QSlider drag reports its value on release and not at each move.
    m_slider->setTracking(false);
    sliderBox->addWidget(m_slider);
    row->addLayout(sliderBox);
    m_spinBox->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_spinBox->setFixedHeight(22);
    m_spinBox->setFixedWidth(40);
    row->addWidget(m_spinBox);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    setMinimumSize(0, 0);
    connect(m_spinBox, &OrvikSpinBox::valueChanged, this, &SliderAndSpinBox::OnSpinBoxChanged);
    connect(m_slider, &QSlider::valueChanged, this, &SliderAndSpinBox::OnSliderChanged);
}

// Values per slider position; 0 (everything at the minimum) for a slider
// without travel.
double SliderAndSpinBox::step() const
{
    const int positions = m_slider->maximum() - m_slider->minimum();
    return positions > 0 ? double(m_valueCount - 1) / positions : 0.0;
}

// Rounds the offset from the minimum and adds the minimum afterwards, so that adding 0.5 before
// truncating finds the nearest value in a negative range too. With -100 to 100 over positions 0 to
// 99 the step is 200 / 99, and position 49 gives 98.99, rounded to 99, hence -1.
int SliderAndSpinBox::valueForPosition(int position) const
{
    return truncated(position * step() + 0.5) + m_minimum;
}

int SliderAndSpinBox::positionForValue(int v) const
{
    const double s = step();
    // A range of a single value has step 0, which must not be divided by; position 0 stands for
    // it.
    return s > 0 ? truncated((v - m_minimum) / s + 0.5) : 0;
}

void SliderAndSpinBox::setRange(int min, int max)
{
    // Both fields come before the box's range: a box that signals a value adjusted to the new
    // range reaches OnSpinBoxChanged at once, which then needs the new mapping.
    m_minimum = min;
    m_valueCount = max - min + 1;
    m_spinBox->setRange(min, max);
}

void SliderAndSpinBox::setValue(int v)
{
    m_spinBox->setValue(v);
    placeSlider();
}

int SliderAndSpinBox::value() const
{
    return m_spinBox->value();
}

void SliderAndSpinBox::setText(const QString& text)
{
    m_label->setText(text);
}

void SliderAndSpinBox::setColors(const QColor& from, const QColor& to)
{
    m_slider->setDisplayColors({from, to});
}

void SliderAndSpinBox::setColors(const std::vector<QColor>& colors)
{
    m_slider->setColors(colors);
}

void SliderAndSpinBox::placeSlider()
{
    m_slider->blockSignals(true);
    m_slider->setValue(positionForValue(m_spinBox->value()));
    m_slider->blockSignals(false);
}

void SliderAndSpinBox::OnSliderChanged(int position)
{
    const int v = valueForPosition(position);
    m_spinBox->blockSignals(true);
    m_spinBox->setValue(v);
    m_spinBox->blockSignals(false);
    emit valueChanged(v);
}

void SliderAndSpinBox::OnSpinBoxChanged(int v)
{
    const int position = positionForValue(v);
    if (position == m_slider->value())
        return;
    m_slider->blockSignals(true);
    m_slider->setValue(position);
    m_slider->blockSignals(false);
    if (!m_slider->isPressed())
        emit valueChanged(v);
}

bool SliderAndSpinBox::event(QEvent* event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
        placeSlider();
    return QWidget::event(event);
}

} // namespace Orvik::GUI
