/*
 * Declares the bundle of widget pointers that RefineEdgeUI works through. The pointers own
 * nothing: the widgets belong to their Qt parents, and the pointers are null until setupUi has
 * run. After that, retranslateUi may be called as often as the language changes.
 */
#pragma once
// The generated-style form of the edge-refinement panel: widget pointers
// filled by setupUi, texts and status tips set by retranslateUi (context
// "RefineEdgeUIClass"). The dialog adds the tool bar and the top bar.

class OrvikDualParam;
// Forward declarations are enough here because the class holds only pointers; code that calls into
// a widget includes that widget's own header.
class OrvikParam;
class PowerParam;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace Orvik::GUI {
class ParamDbl;
}

class Ui_RefineEdgeUIClass {
public:
    QVBoxLayout* verticalLayout = nullptr;
    QScrollArea* paramsScroll = nullptr; // holds paramsColumn, which holds verticalLayout_5
    QWidget* paramsColumn = nullptr;
    QVBoxLayout* verticalLayout_5 = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    QFrame* frameUseData = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLabel* labelData = nullptr;
    QRadioButton* btnUseSelect = nullptr;
    QRadioButton* btnUseMask = nullptr;
    QFrame* frameViewMode = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QLabel* lViewMode = nullptr;
    QComboBox* cbViewMode = nullptr;
    QWidget* wToolPanel = nullptr;
    QVBoxLayout* verticalLayout_4 = nullptr;
    PowerParam* vToolSize = nullptr;
    OrvikParam* vToolHard = nullptr;
    QCheckBox* btnShowStroke = nullptr;
    QWidget* toolsParams = nullptr;
    QHBoxLayout* horizontalLayout_5 = nullptr;
    QFrame* line_2 = nullptr;
    QWidget* radiusParams = nullptr;
    QVBoxLayout* verticalLayout_6 = nullptr;
    PowerParam* pwrEdgeRadius = nullptr;
    // One row for two values, read and written together as thresDrop and transDrop.
    OrvikDualParam* vThresTrans = nullptr;
    QFrame* lineRadius = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    OrvikParam* vSmooth = nullptr;
    // Shows one decimal, while the parameter record keeps whole tenths: 2.5 here is 25 there.
    Orvik::GUI::ParamDbl* vFeather = nullptr;
    OrvikParam* vContrast = nullptr;
    OrvikParam* vShift = nullptr;
    QFrame* line_5 = nullptr;
    QVBoxLayout* verticalLayout_7 = nullptr;
    OrvikParam* vDecontame = nullptr;
    OrvikParam* vDesaturate = nullptr;
    QFrame* line = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QDialogButtonBox* btnBox = nullptr;
    QPushButton* btnDefault = nullptr;

    // Call once, before anything reads the pointers.
    void setupUi(QWidget* dialog);
    void retranslateUi(QWidget* dialog);
};
