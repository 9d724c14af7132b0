#pragma once
// The options dialog's widget tree, written by hand in the shape of a
// generated form: one public pointer per widget, named like the object.
// Texts are translated in the context "OptionsUIClass".

class QCheckBox;
class QComboBox;
class QDialog;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTabWidget;
class QVBoxLayout;
class QWidget;

namespace Orvik::GUI {
class RollupBox;
}

class Ui_OptionsUIClass {
public:
    QVBoxLayout* verticalLayout = nullptr;
    QTabWidget* tabWidget = nullptr;
    QWidget* tabGeneral = nullptr;
    QFrame* frame = nullptr;
    QLabel* langLabel = nullptr;
    QComboBox* langCombo = nullptr;
    QLabel* scaleLabel = nullptr;
    QComboBox* scaleCombo = nullptr;
    QLabel* themeLabel = nullptr;
    QComboBox* styleCombo = nullptr;
    QLabel* scaleLabel_2 = nullptr;
    QComboBox* hintsCombo = nullptr;
    QLabel* labelZoom = nullptr;
    QRadioButton* btnZoomFit = nullptr;
    QRadioButton* btnZoom100 = nullptr;
    QCheckBox* chkLockTopPanel = nullptr;
    QWidget* tabHotkey = nullptr;
    QScrollArea* scrollArea = nullptr;
    QFrame* line_5 = nullptr;
    Orvik::GUI::RollupBox* boxCommonTopPanel = nullptr;
    Orvik::GUI::RollupBox* boxCommonOther = nullptr;
    Orvik::GUI::RollupBox* boxManualMode = nullptr;
    Orvik::GUI::RollupBox* boxCommonToolPanel = nullptr;
    QFrame* frameHints = nullptr;
    QLabel* labelHints = nullptr;
    QFrame* line = nullptr;
    QPushButton* btnReset = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

namespace Ui {
class OptionsUIClass : public Ui_OptionsUIClass {};
} // namespace Ui
