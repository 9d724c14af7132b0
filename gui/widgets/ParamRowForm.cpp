/*
 * Builds the widgets of parameter rows in two layouts and holds small helpers for their text and
 * values. ParamRowForm takes a spin box made by the caller and finishes the row in one call.
 * SpinSliderForm works in two steps, setupCaption and then setupSlider, because the second fills
 * layouts the first creates. ParamRowParts wraps the first form together with a single-shot delay
 * timer.
 */
#include "gui/widgets/ParamRowForm.h"

#include "gui/widgets/GeneralSlider.h"
#include "gui/widgets/RowSupport.h"
#include "gui/widgets/SkinnedSlider.h"
#include "gui/widgets/WidgetMath.h"

#include <QAbstractSpinBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace Orvik::GUI::Detail {

void ParamRowForm::setupUi(QFrame* row, const QString& rowName, const QString& layoutName, QAbstractSpinBox* box)
{
    // A name the owner has already given the row is kept.
    if (row->objectName().isEmpty())
        row->setObjectName(rowName);
    row->resize(248, 50);
    vbox = new QVBoxLayout(row);
    vbox->setObjectName(layoutName);
    vbox->setSpacing(4);
    vbox->setContentsMargins(0, 0, 0, 0);
    hboxLayout = new QHBoxLayout();
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    hboxLayout->setSpacing(0);
    label = new QLabel(QStringLiteral("TextLabel"), row);
    label->setObjectName(QStringLiteral("label"));
    label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    hboxLayout->addWidget(label);
    labelSuffix = new QLabel(QStringLiteral(", %"), row);
    labelSuffix->setObjectName(QStringLiteral("labelSuffix"));
    labelSuffix->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    hboxLayout->addWidget(labelSuffix);
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    // A negative margin leaves that side at the layout's default; only the left gap before the
    // spin box is fixed.
    horizontalLayout->setContentsMargins(4, -1, -1, -1);
    // The row becomes the box's parent and so deletes it, whoever created it.
    box->setParent(row);
    box->setObjectName(QStringLiteral("ParamBox"));
    ParamBox = box;
    horizontalLayout->addWidget(box);
    hboxLayout->addLayout(horizontalLayout);
    vbox->addLayout(hboxLayout);
    ParamSlider = new OrvikSlider(row);
    ParamSlider->setObjectName(QStringLiteral("ParamSlider"));
    ParamSlider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ParamSlider->setFocusPolicy(Qt::NoFocus);
    ParamSlider->setOrientation(Qt::Horizontal);
    vbox->addWidget(ParamSlider);

    // A shortcut in the label's text moves the focus to the spin box; the slider takes no focus
    // itself.
    label->setBuddy(box);
    labelSuffix->clear();
    box->setMinimumWidth(paramSpinBoxWidth(row));
}

void SpinSliderForm::setupCaption(QWidget* row, const QString& rowName, QSizePolicy::Policy labelPolicy)
{
    if (row->objectName().isEmpty())
        row->setObjectName(rowName);
    row->resize(250, 48);
    verticalLayout = new QVBoxLayout(row);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(4);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(2, -1, -1, -1);
    label = new QLabel(QStringLiteral("TextLabel"), row);
    label->setObjectName(QStringLiteral("label"));
    label->setSizePolicy(labelPolicy, QSizePolicy::Preferred);
    horizontalLayout->addWidget(label);
    // The text is a placeholder, which the Param and ParamDbl constructors clear after setting up
    // the form.
    labelSuffix = new QLabel(QStringLiteral(", %"), row);
    labelSuffix->setObjectName(QStringLiteral("labelSuffix"));
    labelSuffix->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    horizontalLayout->addWidget(labelSuffix);
}

void SpinSliderForm::setupSlider(QWidget* row, QWidget* box)
{
    box->setObjectName(QStringLiteral("spinBox"));
    horizontalLayout->addWidget(box);
    // The outer layout is already installed on the row, so adding the caption line here also makes
    // the row the parent of the box.
    verticalLayout->addLayout(horizontalLayout);
    slider = new GeneralSlider(row);
    slider->setObjectName(QStringLiteral("slider"));
    slider->setOrientation(Qt::Horizontal);
    slider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    slider->setFocusPolicy(Qt::NoFocus);
    verticalLayout->addWidget(slider);
}

ParamRowParts::ParamRowParts(QFrame* row, const QString& rowName, const QString& layoutName, QAbstractSpinBox* box)
    : m_ui(new ParamRowForm), m_row(row)
{
    m_ui->setupUi(row, rowName, layoutName, box);
    m_delayTimer.setSingleShot(true);
    m_delayTimer.setInterval(DelayMs);
}

ParamRowParts::~ParamRowParts()
{
    // Frees the form object only; the widgets were given the row as parent, and Qt deletes them
    // with it.
    delete m_ui;
}

void ParamRowParts::setText(const QString& text)
{
    m_ui->label->setText(stripUnitSuffix(text));
}

QString ParamRowParts::text() const
{
    return m_ui->label->text();
}

bool ParamRowParts::mayReport() const
{
    // Qt also counts a row as disabled when one of its ancestors is, so this is false inside a
    // disabled panel.
    return m_row->isEnabled() && !m_row->signalsBlocked();
}

QString generalText(double value)
{
    // Six significant digits without trailing zeros: 0.5 stays "0.5", while 1234567 becomes
    // "1.23457e+06".
    return QStringLiteral("%1").arg(value, 0, 'g', 6);
}

int snapToSteps(int a, int steps)
{
    if (steps <= 0)
        return a;
    // Rounds to the nearest multiple, halves upward: with steps 5, 7 gives 5 and 8 gives 10; with
    // steps 10, 5 gives 10 and -5 gives 0. A step of zero or less returns the input above, which
    // also avoids dividing by zero.
    return int(std::floor(float(a) / float(steps) + 0.5f)) * steps;
}

} // namespace Orvik::GUI::Detail
