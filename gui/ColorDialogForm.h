/*
 * Gathers bare pointers to the dialog's widgets and layouts, which Qt's parent ownership frees;
 * the struct deletes nothing, and its pointers are good only while the dialog lives. They are null
 * until setupUi() has run, and retranslateUi() relies on that call.
 */
#pragma once

class QDialogButtonBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace Orvik::GUI {

class ColorLabel;
class ColorLuminancePicker;
class ColorPicker;

// The colour dialog's widgets, by their object names.
struct ColorDialogForm {
    QHBoxLayout* horizontalLayout = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    ColorPicker* colorPicker = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLabel* label_18 = nullptr;
    QLineEdit* lineEditHex = nullptr;
    ColorLuminancePicker* colorLuminancePicker = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QHBoxLayout* horizontalLayout_5 = nullptr;
    ColorLabel* colorLabel = nullptr;
    ColorLabel* colorLabelLast = nullptr;
    ColorLabel* colorLabelPrelast = nullptr;
    QVBoxLayout* verticalLayout_6 = nullptr;
    QWidget* colorWidgets = nullptr;
    QVBoxLayout* slidersLayout = nullptr;
    QHBoxLayout* horizontalLayout_11 = nullptr;
    QPushButton* btnSampleEyedrop = nullptr;
    QPushButton* btAddToCustomColors = nullptr;
    QLabel* label_17 = nullptr;
    // Filled by ColorDialog::buildForm(), not by setupUi(); the same goes for the rows in
    // slidersLayout.
    QGridLayout* gridLayout = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    void setupUi(QWidget* dialog);
    void retranslateUi(QWidget* dialog);
};

} // namespace Orvik::GUI
