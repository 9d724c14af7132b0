// The widgets of the guidelines pop-up: captions, the three number fields,
// the Add, Change and Remove buttons, the guide list and OK / Cancel.
#include "view/GuidelinesUIForm.h"

#include "gui/widgets/OrvikSpinBox.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace Orvik::DataView {

namespace {

// Two decimals make 0.01 the smallest difference that can be typed, far above the 1e-6 within
// which GuidelinesUI takes two values as equal.
OrvikSpinBoxDbl* numberField(QWidget* parent, double lo, double hi)
{
    auto* f = new OrvikSpinBoxDbl(parent);
    f->setDecimals(2);
    f->setRange(lo, hi);
    f->setSingleStep(1.0);
    return f;
}

} // namespace

// Expects an empty widget. The members are plain pointers: the form owns the widgets through Qt's
// parent links, so they are valid only as long as it lives.
void GuidelinesUIClass::setupUi(QWidget* form)
{
    form->resize(248, 319);
    form->setMinimumSize(220, 100);
    auto* outer = new QVBoxLayout(form);
    outer->setSpacing(4);
    outer->setContentsMargins(4, 4, 4, 4);
    group = new QGroupBox(form);
    auto* grid = new QGridLayout(group);
    grid->setSpacing(4);
    grid->setContentsMargins(0, 0, 0, 0);
    // Column i holds the caption for the field below it. The icon labels stay empty here;
    // GuidelinesUI::Setup gives them their pixmaps at the current scale.
    for (int i = 0; i < 3; ++i) {
        auto* caption = new QHBoxLayout();
        iconLabels[i] = new QLabel(group);
        textLabels[i] = new QLabel(group);
        caption->addWidget(iconLabels[i]);
        caption->addWidget(textLabels[i]);
        caption->addStretch(1);
        grid->addLayout(caption, 0, i);
    }
    // The same range as wrapDegrees keeps, so a typed angle passes through it unchanged.
    angle = numberField(group, -180, 180);
    x = numberField(group, -999999, 999999);
    y = numberField(group, -999999, 999999);
    grid->addWidget(angle, 1, 0);
    grid->addWidget(x, 1, 1);
    grid->addWidget(y, 1, 2);
    add = new QPushButton(group);
    change = new QPushButton(group);
    remove = new QPushButton(group);
    grid->addWidget(add, 2, 0);
    grid->addWidget(change, 2, 1);
    grid->addWidget(remove, 2, 2);
    list = new QListWidget(group);
    list->setMinimumHeight(180);
    grid->addWidget(list, 3, 0, 1, 3);
    outer->addWidget(group);
    auto* line = new QFrame(form);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    outer->addWidget(line);
    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, form);
    outer->addWidget(buttons);
    // Each call puts the second widget right after the first, so the pairs have to follow one
    // another as a chain.
    QWidget::setTabOrder(angle, x);
    QWidget::setTabOrder(x, y);
    QWidget::setTabOrder(y, add);
    QWidget::setTabOrder(add, change);
    QWidget::setTabOrder(change, remove);
    QWidget::setTabOrder(remove, list);
    // The texts are set only there, so that a reused form can take on another language without
    // being rebuilt.
    retranslateUi(form);
}

void GuidelinesUIClass::retranslateUi(QWidget*)
{
    // The context name is part of the lookup: under another one, existing translations would not
    // be found.
    auto tr = [](const char* text) { return QCoreApplication::translate("GuidelinesUIClass", text); };
    group->setTitle(tr("Guidelines"));
    textLabels[0]->setText(tr("Angle"));
    textLabels[1]->setText(tr("X"));
    textLabels[2]->setText(tr("Y"));
    add->setText(tr("Add"));
    change->setText(tr("Change"));
    remove->setText(tr("Remove"));
}

} // namespace Orvik::DataView
