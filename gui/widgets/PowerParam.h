#pragma once

#include "gui/widgets/ParamRowForm.h"

#include <QFrame>

class OrvikSlider;
class QSpinBox;

// The integer row for wide ranges in which small values matter most: up to a
// threshold the slider moves ten positions per unit, above it every doubling
// of the value takes half the slider length of the previous doubling. The
// spin box shows the value itself.
class PowerParam : public QFrame, public Orvik::GUI::Detail::ParamRowParts {
    Q_OBJECT

public:
    explicit PowerParam(QWidget* parent = nullptr);

    void setRange(int min, int max, int linearEnd);
    void range(int* min, int* max, int* linearEnd) const;
    int value() const;

    int toSliderPosition(int value) const;
    int valueForPosition(int position) const;
    QSpinBox* spinBox() const;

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

    int m_threshold = -1;
    int m_sliderMaximum = 0;
    int m_lastValue = 0;
};
