/*
 * Builds the options dialog's widget tree and gives it its texts. setupUi makes the widgets, two
 * tab pages above a row of three buttons, and keeps them in the class's public pointers; near its
 * end it calls retranslateUi and then connects slots by object name. retranslateUi touches only
 * existing widgets, so it may run again after a language change, but not before setupUi. The combo
 * boxes get no entries here.
 */
#include "mainwindow/OptionsUIForm.h"

#include "gui/widgets/RollupBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Names the widget and hands it back with its own type, so that one expression can create, name
// and store it. connectSlotsByName goes by the object name, so a renamed button loses its slot.
template <class W>
W* optionsNamed(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QFrame* optionsLine(QWidget* parent, const char* name)
{
    auto* line = optionsNamed(new QFrame(parent), name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedHeight(1);
    return line;
}

} // namespace

void Ui_OptionsUIClass::setupUi(QDialog* dialog)
{
    dialog->setObjectName(QStringLiteral("OptionsUIClass"));
    dialog->setMinimumSize(640, 450);
    dialog->resize(640, 450);
    verticalLayout = optionsNamed(new QVBoxLayout(dialog), "verticalLayout");

    tabWidget = optionsNamed(new QTabWidget(dialog), "tabWidget");
    tabWidget->setProperty("PrefTab", false);

    // The page has no parent yet; addTab below hands it to the tab widget, which then owns it.
    tabGeneral = optionsNamed(new QWidget(), "tabGeneral");
    tabGeneral->setProperty("AllTabs", false);
    tabGeneral->setMinimumHeight(327);
    auto* generalLayout = new QHBoxLayout(tabGeneral);
    generalLayout->addStretch(1);
    frame = optionsNamed(new QFrame(tabGeneral), "frame");
    frame->setMinimumWidth(420);
    generalLayout->addWidget(frame);
    generalLayout->addStretch(1);

    auto* grid = new QGridLayout(frame);
    // addRow shares row by reference and moves it on by one each time. Its four calls use rows 0
    // to 3, the zoom buttons take row 4 and the check box row 5.
    int row = 0;
    const auto addRow = [&](QLabel* label, QWidget* control) {
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row, 1);
        ++row;
    };
    langLabel = optionsNamed(new QLabel(frame), "langLabel");
    langCombo = optionsNamed(new QComboBox(frame), "langCombo");
    addRow(langLabel, langCombo);
    scaleLabel = optionsNamed(new QLabel(frame), "scaleLabel");
    scaleCombo = optionsNamed(new QComboBox(frame), "scaleCombo");
    addRow(scaleLabel, scaleCombo);
    themeLabel = optionsNamed(new QLabel(frame), "themeLabel");
    styleCombo = optionsNamed(new QComboBox(frame), "styleCombo");
    addRow(themeLabel, styleCombo);
    scaleLabel_2 = optionsNamed(new QLabel(frame), "scaleLabel_2");
    hintsCombo = optionsNamed(new QComboBox(frame), "hintsCombo");
    addRow(scaleLabel_2, hintsCombo);
    labelZoom = optionsNamed(new QLabel(frame), "labelZoom");
    // This layout starts without an owner and gets one from addLayout. The two radio buttons share
    // the parent frame, which makes them exclusive without a button group.
    auto* zoomRow = new QHBoxLayout();
    btnZoomFit = optionsNamed(new QRadioButton(frame), "btnZoomFit");
    btnZoom100 = optionsNamed(new QRadioButton(frame), "btnZoom100");
    btnZoomFit->setChecked(true);
    zoomRow->addWidget(btnZoomFit);
    zoomRow->addWidget(btnZoom100);
    zoomRow->addStretch(1);
    grid->addWidget(labelZoom, row, 0);
    grid->addLayout(zoomRow, row, 1);
    ++row;
    chkLockTopPanel = optionsNamed(new QCheckBox(frame), "chkLockTopPanel");
    grid->addWidget(chkLockTopPanel, row, 0, 1, 2);
    // row is still 5 here, so the empty row 6 takes the spare height and the real rows stay
    // together at the top.
    grid->setRowStretch(row + 1, 1);
    // The title stays empty until retranslateUi sets it by index, so the order of the two addTab
    // calls must fit the indices there.
    tabWidget->addTab(tabGeneral, QString());

    tabHotkey = optionsNamed(new QWidget(), "tabHotkey");
    auto* hotkeyLayout = new QVBoxLayout(tabHotkey);
    scrollArea = optionsNamed(new QScrollArea(tabHotkey), "scrollArea");
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setWidgetResizable(true);
    auto* content = optionsNamed(new QWidget(), "scrollAreaWidgetContents");
    auto* contentLayout = new QVBoxLayout(content);
    line_5 = optionsLine(content, "line_5");
    contentLayout->addWidget(line_5);
    boxCommonTopPanel = optionsNamed(new Orvik::GUI::RollupBox(content), "boxCommonTopPanel");
    boxCommonOther = optionsNamed(new Orvik::GUI::RollupBox(content), "boxCommonOther");
    boxManualMode = optionsNamed(new Orvik::GUI::RollupBox(content), "boxManualMode");
    boxCommonToolPanel = optionsNamed(new Orvik::GUI::RollupBox(content), "boxCommonToolPanel");
    for (Orvik::GUI::RollupBox* box : {boxCommonTopPanel, boxCommonOther, boxManualMode, boxCommonToolPanel})
        contentLayout->addWidget(box);
    // The stretch takes the spare height between the boxes and the hint, which keeps the hint at
    // the bottom of the page.
    contentLayout->addStretch(1);
    frameHints = optionsNamed(new QFrame(content), "frameHints");
    auto* hintsLayout = new QVBoxLayout(frameHints);
    labelHints = optionsNamed(new QLabel(frameHints), "labelHints");
    QFont font = labelHints->font();
    font.setPointSize(9);
    font.setStyleStrategy(QFont::PreferAntialias);
    labelHints->setFont(font);
    labelHints->setWordWrap(true);
    hintsLayout->addWidget(labelHints);
    contentLayout->addWidget(frameHints);
    // QScrollArea takes ownership here and wants the content's layout to be in place already.
    scrollArea->setWidget(content);
    hotkeyLayout->addWidget(scrollArea);
    tabWidget->addTab(tabHotkey, QString());
    verticalLayout->addWidget(tabWidget);

    line = optionsLine(dialog, "line");
    verticalLayout->addWidget(line);
    auto* buttons = new QHBoxLayout();
    btnReset = optionsNamed(new QPushButton(dialog), "btnReset");
    btnOk = optionsNamed(new QPushButton(dialog), "btnOk");
    btnCancel = optionsNamed(new QPushButton(dialog), "btnCancel");
    btnOk->setDefault(true);
    buttons->addWidget(btnReset);
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    verticalLayout->addLayout(buttons);

    retranslateUi(dialog);
    tabWidget->setCurrentIndex(0);
    // Finds the dialog's children by name and ties their signals to slots such as
    // on_btnOk_clicked. It sees only widgets already in the tree, so it must come after the last
    // one is added.
    QMetaObject::connectSlotsByName(dialog);
}

void Ui_OptionsUIClass::retranslateUi(QDialog* dialog)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("OptionsUIClass", text); };
    dialog->setWindowTitle(tr("Options"));
    langLabel->setText(tr("Language"));
    scaleLabel->setText(tr("Interface Scale"));
    themeLabel->setText(tr("Interface Theme"));
    scaleLabel_2->setText(tr("Hints Panel"));
    labelZoom->setText(tr("Initial Scale"));
    btnZoomFit->setText(tr("Fit to view"));
    btnZoom100->setText(tr("100%"));
    chkLockTopPanel->setText(tr("Lock the Control Panel"));
    labelHints->setText(tr("Use double pressing by the mouse to change a hotkey"));
    tabWidget->setTabText(0, tr("General"));
    tabWidget->setTabText(1, tr("Hot Keys"));
    btnReset->setText(tr("Default"));
    btnOk->setText(tr("OK"));
    btnCancel->setText(tr("Cancel"));
}
