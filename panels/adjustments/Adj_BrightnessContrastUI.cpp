/*
 * Edits two numbers, brightness and contrast, with one row each. setupForm() creates the rows, and
 * setupControls() gives them their range and connects them. showRecord() then moves params_ into
 * the rows, while the two slots pass a changed value and its record field to setRecordField().
 */
#include "panels/adjustments/Adj_BrightnessContrastUI.h"

#include "gui/widgets/ParamDbl.h"
#include "panels/presets/PresetsUI.h"

#include <QCoreApplication>
#include <QFrame>
#include <QVBoxLayout>

namespace Orvik::Document {

// The rows do not exist yet after construction; setupForm() creates them and fills the pointers of
// form_.
Adj_BrightnessContrastUI::Adj_BrightnessContrastUI(AdjustLayer* layer)
    : ParamsPanel(layer, listOf<Presets_Adj_BrightnessContrastUI>), form_(std::make_unique<Form>())
{
}

void Adj_BrightnessContrastUI::setupForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("Adj_BrightnessContrastUIClass"));
    resize(200, 58);
    auto* main = addFormLayout("verticalLayout");
    addPresetRow(main, form_->Presets, form_->line);
    auto* rows = new QVBoxLayout;
    rows->setSpacing(2);
    rows->setContentsMargins(7, -1, 7, -1);
    form_->vBrightness = new GUI::ParamDbl(this);
    form_->vBrightness->setObjectName(QStringLiteral("vBrightness"));
    form_->vContrast = new GUI::ParamDbl(this);
    form_->vContrast->setObjectName(QStringLiteral("vContrast"));
    rows->addWidget(form_->vBrightness);
    rows->addWidget(form_->vContrast);
    main->addLayout(rows);
    retranslateForm();
}

void Adj_BrightnessContrastUI::retranslateForm()
{
    form_->vBrightness->setText(QCoreApplication::translate("Adj_BrightnessContrastUIClass", "Brightness"));
    form_->vContrast->setText(QCoreApplication::translate("Adj_BrightnessContrastUIClass", "Contrast"));
}

void Adj_BrightnessContrastUI::setupControls()
{
    // Both rows get the range from the adjustment's own kLimit, so changing the limit there moves
    // the rows with it. This runs before the connections below, so setting the range does not
    // reach the slots.
    for (GUI::ParamDbl* row : {form_->vBrightness, form_->vContrast}) {
        row->setDecimals(1);
        row->setRange(-Adjustment_BrightnessContrast::kLimit, Adjustment_BrightnessContrast::kLimit);
    }
    connect(form_->vBrightness, &GUI::ParamDbl::valueChanged, this,
            &Adj_BrightnessContrastUI::OnBrightnessChanged);
    connect(form_->vContrast, &GUI::ParamDbl::valueChanged, this,
            &Adj_BrightnessContrastUI::OnContrastChanged);
}

void Adj_BrightnessContrastUI::showRecord()
{
    // The rows' echoes end in the slots: the record already holds the values.
    form_->vBrightness->setValue(params_.brightness);
    form_->vContrast->setValue(params_.contrast);
}

// The slot names the field by reference, so setRecordField() can compare it with the new value and
// store it. OnContrastChanged() does the same for the other field.
void Adj_BrightnessContrastUI::OnBrightnessChanged(double value)
{
    setRecordField(params_.brightness, value);
}

void Adj_BrightnessContrastUI::OnContrastChanged(double value)
{
    setRecordField(params_.contrast, value);
}

} // namespace Orvik::Document
