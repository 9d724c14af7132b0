/*
 * Keeps a slider, a spin box and value_ in step for one number. Moving the slider updates value_
 * and the spin box without a signal, and releasing it emits valueChanged; a spin box change moves
 * the slider and emits at once. Each handler blocks the other widget while setting it, so one
 * change does not come back as a second.
 */
#include "panels/adjustments/CustomSlider.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

CustomSlider::CustomSlider(QWidget* parent) : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(2, 0, 0, 0);
    row->setSpacing(4);
    label_ = new QLabel(QCoreApplication::translate("Exposure", "Exposure"), this);
    label_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    spin_ = new QDoubleSpinBox(this);
    spin_->setRange(-20.0, 20.0);
    spin_->setDecimals(2);
    spin_->setSingleStep(0.01);
    spin_->setMinimumSize(53, 20);
    spin_->setMinimumWidth(80);
    spin_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    spin_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    row->addWidget(label_);
    row->addWidget(spin_);
    outer->addLayout(row);
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setRange(0, 10000);
    slider_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    outer->addWidget(slider_);
    {
        const QSignalBlocker b1(slider_), b2(spin_);
        // The middle position stands for 0.
        slider_->setValue(5000);
        spin_->setValue(0.0);
    }
    connect(slider_, &QSlider::valueChanged, this, &CustomSlider::onSliderValueCD);
    connect(slider_, &QSlider::sliderReleased, this, &CustomSlider::onReleaseSlider);
    connect(spin_, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &CustomSlider::onSpinBoxValueCD);
}

// Positions 0, 3750, 5000, 6250 and 10000 give -20, -3, 0, 3 and 20, with a straight line between
// neighbours. Position 5100 gives a = 0.02 and so 0.24.
double CustomSlider::sliderValue(int position)
{
    const double v = position / 10000.0;
    if (v < 0.5) {
        const double a = 2.0 * v;
        if (a < 0.75)
            return -3.0 - (1.0 - a / 0.75) * 17.0;
        return (a - 0.75) * 4.0 * 3.0 - 3.0;
    }
    const double a = 2.0 * (v - 0.5);
    if (a < 0.25)
        return a * 4.0 * 3.0;
    return (a - 0.25) * 17.0 / 0.75 + 3.0;
}

// Values -20, -3, 0, 3 and 20 give positions 0, 2500, 5000, 7500 and 10000. The value must already
// lie in -20 to 20.
int CustomSlider::sliderPosition(double x)
{
    double p;
    if (x < -3.0)
        p = 2500.0 - std::abs(x + 3.0) / 17.0 * 2500.0;
    else if (x < 0.0)
        p = 5000.0 - std::abs(x) / 3.0 * 2500.0;
    else if (x <= 3.0)
        p = x / 3.0 * 2500.0 + 5000.0;
    else
        p = (x - 3.0) / 17.0 * 2500.0 + 7500.0;
    // The fraction is cut off: 1.0 gives 5833.33 and so 5833.
    return int(p);
}

void CustomSlider::setValue(double value)
{
    if (std::isnan(value))
        value = -20.0;
    value_ = std::min(20.0, std::max(-20.0, value));
    // The spin box rounds to two decimals. With its signal blocked, 1.234 shows as 1.23 while
    // value_ keeps 1.234.
    const QSignalBlocker b1(slider_), b2(spin_);
    slider_->setValue(sliderPosition(value_));
    spin_->setValue(value_);
}

void CustomSlider::onSliderValueCD(int sliderValue)
{
    value_ = CustomSlider::sliderValue(sliderValue);
    const QSignalBlocker block(spin_);
    spin_->setValue(value_);
}

void CustomSlider::onSpinBoxValueCD(double spinBoxValue)
{
    value_ = spinBoxValue;
    {
        // An unblocked slider would call onSliderValueCD, which replaces the typed number with one
        // computed from a whole position.
        const QSignalBlocker block(slider_);
        slider_->setValue(sliderPosition(spinBoxValue));
    }
    emit valueChanged(spinBoxValue);
}

void CustomSlider::onReleaseSlider()
{
    // Letting go of the handle without moving it emits as well; ExposureUI ignores a value its
    // record already holds.
    emit valueChanged(value_);
}
