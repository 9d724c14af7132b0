#pragma once
// The chroma-key panel's widgets, built by hand like a designer form: one
// public member per widget, named like its object (the panel's slots
// on_btnDefault_clicked and on_btnBox_* are connected by these names).

class OrvikDualParam;
class OrvikParam;
class OrvikParamDouble;
class QComboBox;
class QDialogButtonBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;
class QWidget;
class colorButton;

namespace Orvik::ns_ChromaKey {

class ChromaKeyUIClass {
public:
    QVBoxLayout* verticalLayout = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QFrame* frameChromaKey = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLabel* lChromaKey = nullptr;
    colorButton* vChromaKey_1 = nullptr;
    colorButton* vChromaKey_2 = nullptr;
    colorButton* vChromaKey_3 = nullptr;
    QFrame* frame = nullptr;
    QHBoxLayout* horizontalLayout_4 = nullptr;
    QLabel* lUseLumen = nullptr;
    QComboBox* cbUseLumen = nullptr;
    OrvikDualParam* vDropValue = nullptr;
    OrvikParam* vDecontame = nullptr;
    OrvikParam* vDesaturate = nullptr;
    OrvikParamDouble* vBlurRadius = nullptr;
    OrvikParam* vSmartBlur = nullptr;
    QFrame* frameViewMode = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QLabel* lViewMode = nullptr;
    QComboBox* cbViewMode = nullptr;
    QFrame* line = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QDialogButtonBox* btnBox = nullptr;
    QSpacerItem* spacer = nullptr;
    QPushButton* btnDefault = nullptr;

    void setupUi(QWidget* panel);
    void retranslateUi(QWidget* panel);
};

} // namespace Orvik::ns_ChromaKey
