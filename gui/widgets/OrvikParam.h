#pragma once

#include "gui/widgets/ParamRowForm.h"

#include <QFrame>

class OrvikSlider;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;

// The basic parameter rows: a caption with a spin box on one line and a
// full-width slider under it. sliderChanged is the live value while the user
// drags; the final valueChanged triple follows 250 ms after the last slider
// movement, when the slider reports the end of a change, or when spin-box
// editing ends. Setters from the program announce only sliderChanged.

class OrvikParam : public QFrame, public Orvik::GUI::Detail::ParamRowParts {
    Q_OBJECT

public:
    explicit OrvikParam(QWidget* parent = nullptr);

    void setRange(int min, int max);
    void setRange(int min, int max, double floatMin, double floatMax);
    int value() const;
    QSpinBox* spinBox() const;

public slots:
    void setIntValue(int v);
    void setValue(int v) { setIntValue(v); }
    void setDoubleValue(double x);
    void setValue(double x) { setDoubleValue(x); }
    void setSteps(int steps);
    void ParamBoxEndEditing();

signals:
    void valueChanged(int value);
    void valueChanged(double value);
    void valueChanged(const QString& value);
    void sliderChanged(int value);
    void tabletAxisChanged(int value);

private slots:
    void sliderValueChanged(int v);
    void setSpinBoxFocus();
    void calculateNowSignal();

private:
    void finalReport();

    int m_steps = 1;
    int m_lastValue = 0;
};

// The same row for a floating value held by the slider as an integer
// position; lastValue and steps are in slider positions.
class OrvikParamDouble : public QFrame, public Orvik::GUI::Detail::ParamRowParts {
    Q_OBJECT

public:
    explicit OrvikParamDouble(QWidget* parent = nullptr);

    void setRange(double min, double max, int decimals);
    void setSliderRange(int min, int max);
    int value() const;
    double doubleValue() const;
    QDoubleSpinBox* spinBox() const;

public slots:
    void setIntValue(int v);
    void setDoubleValue(double x);
    void setSteps(int steps);
    void ParamBoxEndEditing();

signals:
    void valueChanged(int value);
    void valueChanged(double value);
    void valueChanged(const QString& value);
    void sliderChanged(int value);

private slots:
    void sliderValueChanged(int v);
    void calculateNowSignal();

private:
    void finalReport();
    void updateSingleStep();

    int m_steps = 1;
    int m_lastValue = 0;
};
