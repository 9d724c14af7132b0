#pragma once

#include <QString>

class OrvikSlider;
class QAbstractSpinBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace Orvik::GUI::Detail {

// The form shared by the integer, floating and power rows: caption, unit
// label and spin box on one line, the slider under them.
struct ParamRowForm {
    QVBoxLayout* vbox = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QLabel* label = nullptr;
    QLabel* labelSuffix = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QAbstractSpinBox* ParamBox = nullptr;
    OrvikSlider* ParamSlider = nullptr;

    // rowName names the row when it has none; layoutName its vertical layout.
    void setupUi(QFrame* row, const QString& rowName, const QString& layoutName, QAbstractSpinBox* box);
};

// A floating value in the general number format with six significant digits.
QString generalText(double value);
// a / steps rounded (halves upwards, single precision) times steps.
int snapToSteps(int a, int steps);

} // namespace Orvik::GUI::Detail
