#pragma once
// The widgets of the guidelines pop-up (GuidelinesUI), built in code.

class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QWidget;
class OrvikSpinBoxDbl;

namespace Orvik::DataView {

struct GuidelinesUIClass {
    QGroupBox* group = nullptr;
    QLabel* iconLabels[3] = {}; // angle, x, y
    QLabel* textLabels[3] = {};
    OrvikSpinBoxDbl* angle = nullptr;
    OrvikSpinBoxDbl* x = nullptr;
    OrvikSpinBoxDbl* y = nullptr;
    QPushButton* add = nullptr;
    QPushButton* change = nullptr;
    QPushButton* remove = nullptr;
    QListWidget* list = nullptr;
    QDialogButtonBox* buttons = nullptr;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

} // namespace Orvik::DataView
