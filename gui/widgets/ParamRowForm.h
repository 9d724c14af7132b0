#pragma once

#include <QSizePolicy>
#include <QString>
#include <QTimer>

class OrvikSlider;
class QAbstractSpinBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace Orvik::GUI {
class GeneralSlider;
}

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

// The form of the integer and floating non-linear rows: caption, unit label
// and spin box on one line, the slider under them.
struct SpinSliderForm {
    QVBoxLayout* verticalLayout = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* label = nullptr;
    QLabel* labelSuffix = nullptr;
    GeneralSlider* slider = nullptr;

    // The caption line up to its spin box; rowName names the row when it has none.
    void setupCaption(QWidget* row, const QString& rowName, QSizePolicy::Policy labelPolicy);
    // Ends the caption line with box and adds the slider line.
    void setupSlider(QWidget* row, QWidget* box);
};

template <class Box>
struct SpinSliderFormOf : SpinSliderForm {
    Box* spinBox = nullptr;

    void setupUi(QWidget* row, const QString& rowName, QSizePolicy::Policy labelPolicy)
    {
        setupCaption(row, rowName, labelPolicy);
        spinBox = new Box(row);
        setupSlider(row, spinBox);
    }
};

// What the basic rows share besides their spin box's type: the form, the
// caption, and the delay that turns slider movement into a final report.
// The row itself must be the first base (a QObject).
class ParamRowParts {
public:
    static constexpr int DelayMs = 250;

    ParamRowParts(const ParamRowParts&) = delete;
    ParamRowParts& operator=(const ParamRowParts&) = delete;

    void setText(const QString& text);
    QString text() const;
    OrvikSlider* slider() const { return m_ui->ParamSlider; }
    QTimer& delayTimer() { return m_delayTimer; }

protected:
    ParamRowParts(QFrame* row, const QString& rowName, const QString& layoutName, QAbstractSpinBox* box);
    ~ParamRowParts();

    // Reports go out only from an enabled row whose signals are not blocked.
    bool mayReport() const;

    ParamRowForm* m_ui;
    QTimer m_delayTimer;

private:
    QFrame* m_row;
};

// A floating value in the general number format with six significant digits.
QString generalText(double value);
// a / steps rounded (halves upwards, single precision) times steps.
int snapToSteps(int a, int steps);

} // namespace Orvik::GUI::Detail
