// The LUT editor's widgets, their texts, ranges and layout.
#include "panels/lut/Adj_LUTedit_UI.h"

#include "gui/widgets/ColorButton.h"
#include "gui/widgets/CurvesWidget.h"
#include "gui/widgets/GeneralSlider.h"
#include "gui/widgets/GradientWidget.h"
#include "gui/widgets/RangeGradientSlider.h"
#include "view/ImageWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Looks the text up under the one context used for the whole form; text without a translation
// comes back unchanged.
QString trForm(const char* text)
{
    return QCoreApplication::translate("Adj_LUTedit_UIClass", text);
}

// Sets the object name and hands the same pointer back in its own type, so creation, naming and
// assignment fit in one line. The names matter at run time: connectSlotsByName at the end of
// setupUi pairs slots with widgets by them.
template <class W> W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Takes finished text, so that callers can pass either translated words or fixed strings such as
// "0x0".
QLabel* label(const char* name, const QString& text)
{
    return named(new QLabel(text), name);
}

// Unlike label(), translates both texts itself; callers pass the source strings.
QPushButton* button(const char* name, const char* text, const char* tip)
{
    QPushButton* b = named(new QPushButton(trForm(text)), name);
    b->setToolTip(trForm(tip));
    return b;
}

QFrame* line(const char* name, bool horizontal)
{
    QFrame* f = named(new QFrame, name);
    f->setFrameShape(horizontal ? QFrame::HLine : QFrame::VLine);
    f->setFrameShadow(QFrame::Plain);
    return f;
}

} // namespace

// Builds the whole form and leaves the widgets in the member pointers. Widgets are created without
// a parent; each gets one when its layout, tab or stack becomes part of the dialog, and Qt then
// deletes it with that parent. A widget created here but put into none of them would have no owner
// and would not appear in the dialog.
void Ui_Adj_LUTedit_UIClass::setupUi(QDialog* dialog)
{
    // A name given by the caller beforehand is kept.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("Adj_LUTedit_UIClass"));
    dialog->resize(836, 638);
    // The starting height is also the smallest, so the dialog can grow taller but not shorter.
    dialog->setMinimumHeight(638);
    dialog->setSizeGripEnabled(false);

    // The tabs: curves, node grid, texts.
    tabWidget = named(new QTabWidget, "tabWidget");
    tabWidget->setProperty("AllTabs", true);
    tabWidget->setProperty("offsetLeftTabBorder", false);
    tabCurves = named(new QWidget, "tabCurves");
    tabCube = named(new QWidget, "tabCube");
    tabTextes = named(new QWidget, "tabTextes");
    frame = named(new Orvik::GUI::GradientWidget, "frame");
    frame->setMinimumWidth(8);
    curveBox = named(new Orvik::GUI::CurvesWidget, "curveBox");
    curveBox->setMinimumSize(283, 283);
    slRange = named(new Orvik::GUI::RangeGradientSlider, "slRange");
    slRange->setMinimumHeight(13);
    {
        // Giving tabCurves to the constructor installs the layout there. Box and slider share
        // column 1, which puts the slider directly under the curve's x axis, while the gradient
        // stands beside the box only.
        auto* grid = new QGridLayout(tabCurves);
        grid->addWidget(frame, 0, 0);
        grid->addWidget(curveBox, 0, 1);
        grid->addWidget(slRange, 1, 1);
    }
    framePolarView = named(new PolarView, "framePolarView");
    framePolarView->setMinimumSize(300, 300);
    wCurrentHandle = named(new QWidget, "wCurrentHandle");
    wCurrentHandle->setToolTip(trForm("Luminance correction of current node"));
    // The leading :: is needed: this class has a member named label, which would hide the free
    // function of that name.
    labelZOffNum = ::label("labelZOffNum", QStringLiteral("0,0"));
    sboxZOff = named(new QSpinBox, "sboxZOff");
    sldrZOff = named(new Orvik::GUI::GeneralSlider, "sldrZOff");
    sldrZOff->setOrientation(Qt::Horizontal);
    {
        auto* row = new QHBoxLayout(wCurrentHandle);
        row->addWidget(labelZOffNum);
        row->addWidget(sboxZOff);
        row->addWidget(sldrZOff);
        auto* col = new QVBoxLayout(tabCube);
        // The stretch of 1 gives the spare height to the grid view rather than to the row below
        // it.
        col->addWidget(framePolarView, 1);
        col->addWidget(wCurrentHandle);
    }
    label_11 = ::label("label_11", trForm("Comments"));
    textComment = named(new QPlainTextEdit, "textComment");
    label_9 = ::label("label_9", trForm("Copyright"));
    lineCopyrt = named(new QLineEdit, "lineCopyrt");
    lineCopyrt->setMaxLength(200);
    label_10 = ::label("label_10", trForm("Created by"));
    lineCreated = named(new QLineEdit, "lineCreated");
    lineCreated->setMaxLength(200);
    {
        auto* col = new QVBoxLayout(tabTextes);
        // The element type is spelled out because the pointers are of different classes, and a
        // bare list would not deduce one common type.
        for (QWidget* w : std::initializer_list<QWidget*>{label_11, textComment, label_9, lineCopyrt,
                                                          label_10, lineCreated})
            col->addWidget(w);
    }
    tabWidget->addTab(tabCurves, trForm("1D LUT"));
    tabWidget->addTab(tabCube, trForm("3D LUT"));
    tabWidget->addTab(tabTextes, trForm("Text data"));

    // The column beside the tabs: format, parts, names, the page stack.
    label_7 = ::label("label_7", trForm("Format"));
    cboxFormat = named(new QComboBox, "cboxFormat");
    // Check boxes in spite of the names, so both parts can be ticked at once.
    radio1D = named(new QCheckBox(trForm("1D LUT")), "radio1D");
    radio3D = named(new QCheckBox(trForm("3D LUT")), "radio3D");
    labelFName = ::label("labelFName", trForm("File name:"));
    lineFName = named(new QLineEdit, "lineFName");
    lineFName->setMaxLength(100);
    label_8 = ::label("label_8", trForm("Title"));
    lineTitle = named(new QLineEdit, "lineTitle");
    lineTitle->setMaxLength(200);
    stackedWidget = named(new QStackedWidget, "stackedWidget");
    pageCurves = named(new QWidget, "pageCurves");
    pageCube = named(new QWidget, "pageCube");
    page = named(new QWidget, "page");
    chkAllChs = named(new QCheckBox(trForm("All channels")), "chkAllChs");
    label_5 = ::label("label_5", trForm("Channel"));
    cbChannel = named(new QComboBox, "cbChannel");
    btnReset1D = button("btnReset1D", "Clear", "Clear state by setting linear data");
    btnRestore1D = button("btnRestore1D", "Restore", "Restore of initial state");
    {
        auto* col = new QVBoxLayout(pageCurves);
        for (QWidget* w :
             std::initializer_list<QWidget*>{chkAllChs, label_5, cbChannel, btnReset1D, btnRestore1D})
            col->addWidget(w);
        // The stretch at the end takes the spare height and keeps the controls together at the
        // top.
        col->addStretch();
    }
    label = ::label("label", trForm("Color Model"));
    cboxCSpace = named(new QComboBox, "cboxCSpace");
    label_2 = ::label("label_2", trForm("Node Grid Size"));
    cboxGridSize = named(new QComboBox, "cboxGridSize");
    cboxGridSize->setProperty("leftTextAlign", false);
    btnDeselect = button("btnDeselect", "Deselect", "Deselect all grid nodes");
    btnSelectAll = button("btnSelectAll", "Select All", "Select all grid nodes");
    methodBox = named(new QGroupBox(trForm("Method")), "methodBox");
    methodBox->setToolTip(trForm("Interpolation method"));
    radioTrilinear = named(new QRadioButton(trForm("Trilinear")), "radioTrilinear");
    radioTetrahedral = named(new QRadioButton(trForm("Tetrahedral")), "radioTetrahedral");
    // Both radio buttons end up in methodBox, where Qt lets only one of them be checked, so
    // choosing the other clears this one.
    radioTetrahedral->setChecked(true);
    label_3D_hald = ::label("label_3D_hald", trForm("Level"));
    cboxHaldLevel = named(new QComboBox, "cboxHaldLevel");
    cboxHaldLevel->setProperty("leftTextAlign", false);
    label_3 = ::label("label_3", trForm("Sizes"));
    labelHaldSize = ::label("labelHaldSize", QStringLiteral("0x0"));
    btnSaveHald = button("btnSaveHald", "Write to file", "Make Hald Image and write to file");
    btnSaveHald->setEnabled(false);
    {
        auto* grid = new QGridLayout(methodBox);
        grid->addWidget(radioTrilinear, 0, 0);
        grid->addWidget(radioTetrahedral, 0, 1);
        grid->addWidget(label_3D_hald, 1, 0);
        grid->addWidget(cboxHaldLevel, 1, 1);
        grid->addWidget(label_3, 2, 0);
        grid->addWidget(labelHaldSize, 2, 1);
        // Row 3, first column, one row high and two columns wide, so the button runs under both
        // columns above.
        grid->addWidget(btnSaveHald, 3, 0, 1, 2);
    }
    btnReset3D = button("btnReset3D", "Clear", "Clear state by setting linear data");
    btnRestore3D = button("btnRestore3D", "Restore", "Restore of initial state");
    {
        auto* col = new QVBoxLayout(pageCube);
        for (QWidget* w :
             std::initializer_list<QWidget*>{label, cboxCSpace, label_2, cboxGridSize, btnDeselect,
                                             btnSelectAll, methodBox, btnReset3D, btnRestore3D})
            col->addWidget(w);
        col->addStretch();
    }
    // Pages go in the order of the tabs: curves at 0, grid at 1, and for the texts a page left
    // empty here at 2, so one index can serve both.
    stackedWidget->addWidget(pageCurves);
    stackedWidget->addWidget(pageCube);
    stackedWidget->addWidget(page);

    // Quality.
    grpQuality = named(new QGroupBox(trForm("Quality")), "grpQuality");
    label_1D = ::label("label_1D", QStringLiteral("1D:"));
    sboxCurveSize = named(new QSpinBox, "sboxCurveSize");
    // A new spin box holds 0, so setting the range lifts it to 9 at once. Later values are held to
    // 9..4096 too, which bounds the table size that rebuild1D reads from here.
    sboxCurveSize->setRange(9, 4096);
    sboxCurveSize->setButtonSymbols(QAbstractSpinBox::NoButtons);
    sldrCurveSize = named(new QSlider(Qt::Horizontal), "sldrCurveSize");
    // The slider runs over 2001 positions of its own, not over table sizes, so its value cannot be
    // used as a size directly.
    sldrCurveSize->setRange(0, 2000);
    label_1D_size = ::label("label_1D_size", trForm("Curve table size"));
    label_3D = ::label("label_3D", QStringLiteral("3D:"));
    sboxCubeSize = named(new QSpinBox, "sboxCubeSize");
    sboxCubeSize->setRange(2, 256);
    sboxCubeSize->setButtonSymbols(QAbstractSpinBox::NoButtons);
    cboxCubeList = named(new QComboBox, "cboxCubeList");
    sldrCubeSize = named(new QSlider(Qt::Horizontal), "sldrCubeSize");
    // Another scale than the spin box in the same row: 100 to 800 against 2 to 256, so the two
    // need converting between them.
    sldrCubeSize->setRange(100, 800);
    label_3D_size = ::label("label_3D_size", trForm("Cube dimension"));
    frame_2 = named(new QWidget, "frame_2");
    frame_2->setFixedWidth(304);
    {
        auto* grid = new QGridLayout(grpQuality);
        grid->addWidget(label_1D, 0, 0);
        grid->addWidget(sboxCurveSize, 0, 1);
        grid->addWidget(sldrCurveSize, 0, 2, 1, 2);
        grid->addWidget(label_1D_size, 0, 4);
        grid->addWidget(label_3D, 1, 0);
        grid->addWidget(sboxCubeSize, 1, 1);
        grid->addWidget(cboxCubeList, 1, 2);
        grid->addWidget(sldrCubeSize, 1, 3);
        grid->addWidget(label_3D_size, 1, 4);
        grid->addWidget(frame_2, 2, 0, 1, 5);
    }

    // The sample view and its tool row.
    viewSample = named(new Orvik::DataView::ImageWindow, "viewSample");
    viewSample->setMinimumWidth(400);
    line_sample_T = line("line_sample_T", true);
    line_sample_L = line("line_sample_L", false);
    line_sample_R = line("line_sample_R", false);
    line_bottom = line("line_bottom", true);
    labelRColor = ::label("labelRColor", QStringLiteral("RGB (0,0,0)"));
    labelRColor->setMinimumWidth(114);
    labelOrigin = ::label("labelOrigin", QStringLiteral("RGB (0,0,0)"));
    checkBefore = named(new QCheckBox(trForm("Original")), "checkBefore");
    cbSampleZoom = named(new QComboBox, "cbSampleZoom");
    currentOrigin = named(new colorButton, "currentOrigin");
    currentRColor = named(new colorButton, "currentRColor");
    btnSampleEyedrop = named(new QToolButton, "btnSampleEyedrop");
    btnSampleEyedrop->setCheckable(true);
    btnSampleEyedrop->setChecked(true);
    // Auto-exclusive buttons with the same parent form one group, and both tool buttons end up
    // directly in the dialog. One is therefore on at a time, starting with this one.
    btnSampleEyedrop->setAutoExclusive(true);
    btnSampleHandTool = named(new QToolButton, "btnSampleHandTool");
    btnSampleHandTool->setCheckable(true);
    btnSampleHandTool->setAutoExclusive(true);
    btnSaveAs = button("btnSaveAs", "Export LUT", "Export LUT to specified file");
    btnCancel = button("btnCancel", "Cancel", "Exit without saving");
    btnSave = button("btnSave", "OK", "Exit with saving to preset");

    // No parent yet: top takes this layout over below, and with it the widgets pass to the dialog.
    auto* sampleBox = new QGridLayout;
    sampleBox->addWidget(line_sample_T, 0, 0, 1, 3);
    sampleBox->addWidget(line_sample_L, 1, 0);
    sampleBox->addWidget(viewSample, 1, 1);
    sampleBox->addWidget(line_sample_R, 1, 2);
    sampleBox->addWidget(line_bottom, 2, 0, 1, 3);
    auto* tools = new QHBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{btnSampleEyedrop, btnSampleHandTool, cbSampleZoom, checkBefore,
                                         currentOrigin, labelOrigin, currentRColor, labelRColor})
        tools->addWidget(w);
    tools->addStretch();
    sampleBox->addLayout(tools, 3, 0, 1, 3);

    auto* column = new QVBoxLayout;
    auto* format = new QHBoxLayout;
    format->addWidget(label_7);
    format->addWidget(cboxFormat);
    column->addLayout(format);
    column->addWidget(radio1D);
    column->addWidget(radio3D);
    column->addWidget(labelFName);
    column->addWidget(lineFName);
    column->addWidget(label_8);
    column->addWidget(lineTitle);
    // Stretch 1 lets the page stack take the column's spare height.
    column->addWidget(stackedWidget, 1);
    auto* editing = new QGridLayout;
    editing->addWidget(tabWidget, 0, 0);
    editing->addLayout(column, 0, 1);
    editing->addWidget(grpQuality, 1, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    // A stretch ahead of the buttons pushes them to the end of the row.
    buttons->addStretch();
    buttons->addWidget(btnSaveAs);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnSave);
    editing->addLayout(buttons, 2, 0, 1, 2);
    auto* top = new QHBoxLayout(dialog);
    // Widening the dialog widens the sample view, since the editing half has no stretch.
    top->addLayout(sampleBox, 1);
    top->addLayout(editing);

    // Has to come last: it searches the dialog's children by object name and connects slots named
    // after object and signal, such as on_btnReset1D_clicked. Widgets not yet placed under the
    // dialog would not be found.
    QMetaObject::connectSlotsByName(dialog);
}
