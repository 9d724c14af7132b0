#pragma once

#include <QFrame>
#include <QTimer>

class OrvikSlider;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;

// The basic parameter rows: a caption with a spin box on one line and a
// full-width slider under it. sliderChanged is the live value while the user
// drags; the final valueChanged triple follows 250 ms after the last slider
// movement, when the slider reports the end of a change, or when spin-box
// editing ends. Setters from the program announce only sliderChanged.

namespace Orvik::GUI::Detail {
struct ParamRowForm;
}

class OrvikParam : public QFrame {
    Q_OBJECT

public:
    static constexpr int DelayMs = 250;

    explicit OrvikParam(QWidget* parent = nullptr);
    ~OrvikParam() override;

    void setRange(int min, int max);
    void setRange(int min, int max, double floatMin, double floatMax);
    void setText(const QString& text);
    QString text() const;
    int value() const;
    OrvikSlider* slider() const;
    QSpinBox* spinBox() const;
    QTimer& delayTimer() { return m_delayTimer; }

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
    bool mayReport() const;
    void finalReport();

    int m_steps = 1;
    int m_lastValue = 0;
    QTimer m_delayTimer;
    Orvik::GUI::Detail::ParamRowForm* m_ui = nullptr;
};

// The same row for a floating value held by the slider as an integer
// position; lastValue and steps are in slider positions.
class OrvikParamDouble : public QFrame {
    Q_OBJECT

public:
    static constexpr int DelayMs = 250;

    explicit OrvikParamDouble(QWidget* parent = nullptr);
    ~OrvikParamDouble() override;

    void setRange(double min, double max, int decimals);
    void setSliderRange(int min, int max);
    void setText(const QString& text);
    QString text() const;
    int value() const;
    double doubleValue() const;
    OrvikSlider* slider() const;
    QDoubleSpinBox* spinBox() const;
    QTimer& delayTimer() { return m_delayTimer; }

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
    bool mayReport() const;
    void finalReport();
    void updateSingleStep();

    int m_steps = 1;
    int m_lastValue = 0;
    QTimer m_delayTimer;
    Orvik::GUI::Detail::ParamRowForm* m_ui = nullptr;
};
