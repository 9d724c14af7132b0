#pragma once

#include <QFrame>
#include <QTimer>

class OrvikSlider;
class QSpinBox;

namespace Orvik::GUI::Detail {
struct ParamRowForm;
}

// The integer row for wide ranges in which small values matter most: up to a
// threshold the slider moves ten positions per unit, above it every doubling
// of the value takes half the slider length of the previous doubling. The
// spin box shows the value itself.
class PowerParam : public QFrame {
    Q_OBJECT

public:
    static constexpr int DelayMs = 250;

    explicit PowerParam(QWidget* parent = nullptr);
    ~PowerParam() override;

    void setRange(int min, int max, int linearEnd);
    void range(int* min, int* max, int* linearEnd) const;
    void setText(const QString& text);
    QString text() const;
    int value() const;

    int toSliderPosition(int value) const;
    int valueForPosition(int position) const;
    OrvikSlider* slider() const;
    QSpinBox* spinBox() const;
    QTimer& delayTimer() { return m_delayTimer; }

public slots:
    void setValue(int v);
    void setIntValue(int v) { setValue(v); }
    void ParamBoxEndEditing();

signals:
    void sliderChanged(int value);
    void valueChanged(int value);

private slots:
    void sboxChanged(int v);
    void lineChanged(int position);
    void setSpinBoxFocus();

private:
    bool mayReport() const;

    Orvik::GUI::Detail::ParamRowForm* m_ui = nullptr;
    int m_threshold = -1;
    int m_sliderMaximum = 0;
    int m_lastValue = 0;
    QTimer m_delayTimer;
};
