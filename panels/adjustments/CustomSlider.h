#pragma once
// The exposure control: a spin box from -20 to 20 and a slider whose
// positions 0 to 10000 map onto that range in four linear stretches, fine near 0. A drag
// reports its value once, on release; typing reports every change.

#include <QWidget>

class QDoubleSpinBox;
class QLabel;
class QSlider;

class CustomSlider : public QWidget {
    Q_OBJECT
public:
    explicit CustomSlider(QWidget* parent = nullptr);

    // Clamped to -20..20 (NaN gives -20); shown without any signal.
    void setValue(double value);
    double value() const { return value_; }

    // A slider position's value while dragging, and a value's position.
    static double sliderValue(int position);
    static int sliderPosition(double value);

    QSlider* slider() const { return slider_; }
    QDoubleSpinBox* spinBox() const { return spin_; }
    QLabel* label() const { return label_; }

signals:
    void valueChanged(double value);

private slots:
    void onSliderValueCD(int sliderValue);
    void onSpinBoxValueCD(double spinBoxValue);
    void onReleaseSlider();

private:
    QSlider* slider_ = nullptr;
    QDoubleSpinBox* spin_ = nullptr;
    QLabel* label_ = nullptr;
    double value_ = 0.0;
};
