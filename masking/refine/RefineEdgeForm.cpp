/*
 * Builds the panel's widget tree in one pass and then fills in its translated texts. Small factory
 * helpers create each layout, widget and separator with its object name, and setupUi chains them
 * into a scrolling column with a fixed button row underneath. Widgets may start out as children of
 * the dialog, but adding them to a layout moves them to the widget that layout serves, and Qt's
 * parent chain frees them. The texts come after the whole tree exists, because retranslateUi
 * dereferences the stored pointers without checking them. Slots are connected by object name as
 * the final step.
 */
#include "masking/refine/RefineEdgeForm.h"

#include "gui/widgets/OrvikDualParam.h"
#include "gui/widgets/OrvikParam.h"
#include "gui/widgets/ParamDbl.h"
#include "gui/widgets/PowerParam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// With a real parent the new layout becomes that widget's own layout at once. With a null parent
// it stays free until addLayout hands it to another layout, and the callers cast nullptr to
// QWidget* because Parent could not be deduced to a usable type otherwise.
template <class Layout, class Parent>
Layout* formLayout(Parent* parent, const char* name, int spacing, int left, int top, int right, int bottom)
{
    auto* layout = new Layout(parent);
    layout->setObjectName(QLatin1String(name));
    layout->setSpacing(spacing);
    layout->setContentsMargins(left, top, right, bottom);
    return layout;
}

// The parent owns the result. A null parent is allowed, but then ownership has to be handed over
// later, as setupUi does for paramsColumn.
template <class W> W* named(QWidget* parent, const char* name)
{
    auto* w = new W(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

// Only the thickness is capped at one pixel: the height for a horizontal line, the width for a
// vertical one. The length is left to the layout.
QFrame* formLine(QWidget* parent, const char* name, bool horizontal, QFrame::Shadow shadow)
{
    auto* line = named<QFrame>(parent, name);
    line->setFrameShape(horizontal ? QFrame::HLine : QFrame::VLine);
    line->setFrameShadow(shadow);
    if (horizontal)
        line->setMaximumHeight(1);
    else
        line->setMaximumWidth(1);
    return line;
}

// When no translation is found, translate returns the key itself, so a missing entry shows up on
// screen as text such as "Shift_HINT".
QString formText(const char* key)
{
    return QCoreApplication::translate("RefineEdgeUIClass", key);
}

} // namespace

// Must run before any other use of the class, since every pointer is null until then. The order of
// the addWidget and addLayout calls is the order of the rows on screen.
void Ui_RefineEdgeUIClass::setupUi(QWidget* dialog)
{
    // A name the caller has already given is kept.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("RefineEdgeUIClass"));
    dialog->resize(250, 330);
    dialog->setMinimumWidth(250);

    verticalLayout = formLayout<QVBoxLayout>(dialog, "verticalLayout", 0, 0, 0, 0, 0);
    // The parameters scroll when the panel is short; the buttons below them
    // stay in view.
    paramsScroll = named<QScrollArea>(dialog, "paramsScroll");
    paramsScroll->setFrameShape(QFrame::NoFrame);
    // Lets the column follow the viewport's width; otherwise it would keep its own size when the
    // panel is resized.
    paramsScroll->setWidgetResizable(true);
    // With no horizontal bar, anything wider than the viewport could not be reached, which is why
    // a minimum width is set further down.
    paramsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    paramsScroll->viewport()->setAutoFillBackground(false);
    // Created without a parent; the setWidget call near the end gives it to the scroll area, which
    // then owns it.
    paramsColumn = named<QWidget>(nullptr, "paramsColumn");
    paramsColumn->setAutoFillBackground(false);
    auto* columnLayout = formLayout<QVBoxLayout>(paramsColumn, "paramsColumnLayout", 0, 0, 0, 0, 0);
    verticalLayout_5 = formLayout<QVBoxLayout>(static_cast<QWidget*>(nullptr), "verticalLayout_5", 0, 0, 0, 0, 0);
    columnLayout->addLayout(verticalLayout_5);
    // The stretch of 1 gives all spare height to the scroll area, so the separator and buttons
    // below keep their natural height.
    verticalLayout->addWidget(paramsScroll, 1);

    verticalLayout_3 = formLayout<QVBoxLayout>(static_cast<QWidget*>(nullptr), "verticalLayout_3", 6, 7, 6, 7, 6);
    verticalLayout_5->addLayout(verticalLayout_3);
    frameUseData = named<QFrame>(dialog, "frameUseData");
    horizontalLayout_2 = formLayout<QHBoxLayout>(frameUseData, "horizontalLayout_2", 4, 0, 2, 0, 2);
    labelData = named<QLabel>(frameUseData, "labelData");
    btnUseSelect = named<QRadioButton>(frameUseData, "btnUseSelect");
    btnUseMask = named<QRadioButton>(frameUseData, "btnUseMask");
    horizontalLayout_2->addWidget(labelData);
    horizontalLayout_2->addWidget(btnUseSelect);
    horizontalLayout_2->addWidget(btnUseMask);
    verticalLayout_3->addWidget(frameUseData);

    frameViewMode = named<QFrame>(dialog, "frameViewMode");
    horizontalLayout_3 = formLayout<QHBoxLayout>(frameViewMode, "horizontalLayout_3", 2, 0, 0, 0, 0);
    lViewMode = named<QLabel>(frameViewMode, "lViewMode");
    // A literal placeholder: retranslateUi sets no text on this label. RefineEdgeUI::Retranslate
    // replaces it, as it does for the Smooth, Feather, Contrast and Shift rows.
    lViewMode->setText(QStringLiteral("View Mode:"));
    cbViewMode = named<QComboBox>(frameViewMode, "cbViewMode");
    horizontalLayout_3->addWidget(lViewMode);
    horizontalLayout_3->addWidget(cbViewMode);
    verticalLayout_3->addWidget(frameViewMode);

    // RefineEdgeUI hides this panel and offers size, hardness and stroke visibility in its top bar
    // instead. The widgets are still needed, because Retranslate copies their status tips and the
    // check box's text to the top bar.
    wToolPanel = named<QWidget>(dialog, "wToolPanel");
    verticalLayout_4 = formLayout<QVBoxLayout>(wToolPanel, "verticalLayout_4", 2, 0, 0, 0, 0);
    vToolSize = named<PowerParam>(wToolPanel, "vToolSize");
    vToolSize->setText(QStringLiteral("Tool Size"));
    vToolHard = named<OrvikParam>(wToolPanel, "vToolHard");
    vToolHard->setText(QStringLiteral("Tool Hardness"));
    btnShowStroke = named<QCheckBox>(wToolPanel, "btnShowStroke");
    verticalLayout_4->addWidget(vToolSize);
    verticalLayout_4->addWidget(vToolHard);
    verticalLayout_4->addWidget(btnShowStroke);
    verticalLayout_3->addWidget(wToolPanel);

    toolsParams = named<QWidget>(dialog, "toolsParams");
    horizontalLayout_5 = formLayout<QHBoxLayout>(toolsParams, "horizontalLayout_5", 4, 0, 0, 0, 0);
    verticalLayout_3->addWidget(toolsParams);

    line_2 = formLine(dialog, "line_2", true, QFrame::Sunken);
    verticalLayout_5->addWidget(line_2);

    radiusParams = named<QWidget>(dialog, "radiusParams");
    verticalLayout_6 = formLayout<QVBoxLayout>(radiusParams, "verticalLayout_6", 6, 7, 6, 7, 6);
    pwrEdgeRadius = named<PowerParam>(radiusParams, "pwrEdgeRadius");
    vThresTrans = named<OrvikDualParam>(radiusParams, "vThresTrans");
    vThresTrans->setProperty("text", QStringLiteral("Threshold / Transition"));
    verticalLayout_6->addWidget(pwrEdgeRadius);
    verticalLayout_6->addWidget(vThresTrans);
    verticalLayout_5->addWidget(radiusParams);

    lineRadius = formLine(dialog, "lineRadius", true, QFrame::Plain);
    verticalLayout_5->addWidget(lineRadius);

    // This group is filled while its layout is still free; its widgets move to paramsColumn when
    // addLayout attaches it below.
    verticalLayout_2 = formLayout<QVBoxLayout>(static_cast<QWidget*>(nullptr), "verticalLayout_2", 6, 7, 6, 7, 6);
    vSmooth = named<OrvikParam>(dialog, "vSmooth");
    vSmooth->setText(QStringLiteral("Smooth"));
    vFeather = named<Orvik::GUI::ParamDbl>(dialog, "vFeather");
    vFeather->setText(QStringLiteral("Feather"));
    vContrast = named<OrvikParam>(dialog, "vContrast");
    vContrast->setText(QStringLiteral("Contrast"));
    vShift = named<OrvikParam>(dialog, "vShift");
    vShift->setText(QStringLiteral("Shift"));
    verticalLayout_2->addWidget(vSmooth);
    verticalLayout_2->addWidget(vFeather);
    verticalLayout_2->addWidget(vContrast);
    verticalLayout_2->addWidget(vShift);
    verticalLayout_5->addLayout(verticalLayout_2);

    line_5 = formLine(dialog, "line_5", false, QFrame::Plain);
    verticalLayout_5->addWidget(line_5);

    verticalLayout_7 = formLayout<QVBoxLayout>(static_cast<QWidget*>(nullptr), "verticalLayout_7", 6, 7, 6, 7, 6);
    vDecontame = named<OrvikParam>(dialog, "vDecontame");
    vDesaturate = named<OrvikParam>(dialog, "vDesaturate");
    verticalLayout_7->addWidget(vDecontame);
    verticalLayout_7->addWidget(vDesaturate);
    verticalLayout_5->addLayout(verticalLayout_7);

    // Takes up the spare height when the panel is taller than its rows, so that the rows stay
    // packed at the top.
    columnLayout->addStretch();
    // Comes after the column has its layout and rows: QScrollArea expects the layout to be there
    // already, and the minimum width below is measured from the finished column.
    paramsScroll->setWidget(paramsColumn);
    // Never narrower than the parameters with a scroll bar beside them.
    paramsScroll->setMinimumWidth(paramsColumn->minimumSizeHint().width() +
                                  paramsScroll->verticalScrollBar()->sizeHint().width());
    line = formLine(dialog, "line", true, QFrame::Plain);
    verticalLayout->addWidget(line);

    horizontalLayout = formLayout<QHBoxLayout>(static_cast<QWidget*>(nullptr), "horizontalLayout", 6, 7, 6, 7, 6);
    btnBox = named<QDialogButtonBox>(dialog, "btnBox");
    btnBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    btnDefault = named<QPushButton>(dialog, "btnDefault");
    horizontalLayout->addWidget(btnBox);
    horizontalLayout->addStretch();
    horizontalLayout->addWidget(btnDefault);
    verticalLayout->addLayout(horizontalLayout);

    retranslateUi(dialog);
    // Links slots to widgets by object name: on_btnBox_accepted belongs to the widget named
    // "btnBox", so neither name can be changed alone.
    QMetaObject::connectSlotsByName(dialog);
}

// Keeps no state and can be called again after each language change. The parameter is unused.
void Ui_RefineEdgeUIClass::retranslateUi(QWidget*)
{
    frameUseData->setStatusTip(formText("SelectionOrMask_HINT"));
    frameViewMode->setStatusTip(formText("ViewMode_HINT"));
    vToolSize->setStatusTip(formText("ToolSize_HINT"));
    vToolHard->setStatusTip(formText("Tool Hardness_HINT"));
    btnShowStroke->setStatusTip(formText("StrokeVisibility_HINT"));
    pwrEdgeRadius->setStatusTip(formText("EdgeRadius_HINT"));
    vThresTrans->setStatusTip(formText("Threshold_Transition_HINT"));
    vSmooth->setStatusTip(formText("Smooth_HINT"));
    vFeather->setStatusTip(formText("Feather_HINT"));
    vContrast->setStatusTip(formText("Contrast_HINT"));
    vShift->setStatusTip(formText("Shift_HINT"));
    vDecontame->setStatusTip(formText("Decontame_HINT"));
    vDesaturate->setStatusTip(formText("Desaturate_HINT"));
    btnDefault->setStatusTip(formText("ResetAll_HINT"));

    // RefineEdgeUI::Retranslate copies some of these texts and tips onward, so it calls this
    // method first.
    labelData->setText(formText("Data"));
    btnUseSelect->setText(formText("Selection"));
    btnUseMask->setText(formText("Mask"));
    btnShowStroke->setText(formText("Stroke Visibility"));
    pwrEdgeRadius->setText(formText("Edge Radius"));
    vDecontame->setText(formText("Decontamination"));
    vDesaturate->setText(formText("Desaturation"));
    btnDefault->setText(formText("Reset All"));
}
