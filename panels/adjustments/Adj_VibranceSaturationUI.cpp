/*
 * Binds two decimal rows to the two fields of params_. showRecord writes the fields to the rows,
 * and each row's valueChanged leads to its own slot, which passes the new value to setRecordField.
 * Reading, writing and comparing the record are left to ParamsPanel, so only the form and the two
 * slots are defined here. setupForm must come before setupControls and showRecord, which use the
 * rows.
 */
#include "panels/adjustments/Adj_VibranceSaturationUI.h"

#include "gui/widgets/ParamDbl.h"
#include "panels/presets/PresetsUI.h"

#include <QCoreApplication>
#include <QFrame>
#include <QVBoxLayout>

namespace Orvik::Document {

Adj_VibranceSaturationUI::Adj_VibranceSaturationUI(AdjustLayer* layer)
    : ParamsPanel(layer, listOf<Presets_Adj_VibranceSaturationUI>), form_(std::make_unique<Form>())
{
}

void Adj_VibranceSaturationUI::setupForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("Adj_VibranceSaturationUIClass"));
    resize(200, 51);
    auto* main = addFormLayout("verticalLayout");
    addPresetRow(main, form_->Presets, form_->line);
    auto* rows = new QVBoxLayout;
    rows->setSpacing(2);
    // The -1 leaves the top and bottom margins to the style.
    rows->setContentsMargins(7, -1, 7, -1);
    form_->vVibrance = new GUI::ParamDbl(this);
    form_->vVibrance->setObjectName(QStringLiteral("vVibrance"));
    form_->vSaturation = new GUI::ParamDbl(this);
    form_->vSaturation->setObjectName(QStringLiteral("vSaturation"));
    rows->addWidget(form_->vVibrance);
    rows->addWidget(form_->vSaturation);
    main->addLayout(rows);
    // The texts go in last, because both rows must exist by then.
    retranslateForm();
}

void Adj_VibranceSaturationUI::retranslateForm()
{
    form_->vVibrance->setText(QCoreApplication::translate("Adj_VibranceSaturationUIClass", "Vibrance"));
    form_->vSaturation->setText(QCoreApplication::translate("Adj_VibranceSaturationUIClass", "Saturation"));
}

void Adj_VibranceSaturationUI::setupControls()
{
    // Both rows get their decimals and range before the connections below, so a value moved by
    // this setup cannot reach the record.
    for (GUI::ParamDbl* row : {form_->vVibrance, form_->vSaturation}) {
        row->setDecimals(1);
        row->setRange(-100.0, 100.0);
    }
    connect(form_->vVibrance, &GUI::ParamDbl::valueChanged, this,
            &Adj_VibranceSaturationUI::OnVibranceChanged);
    connect(form_->vSaturation, &GUI::ParamDbl::valueChanged, this,
            &Adj_VibranceSaturationUI::OnSaturationChanged);
}

void Adj_VibranceSaturationUI::showRecord()
{
    // The rows' echoes end in the slots: the record already holds the values.
    form_->vVibrance->setValue(params_.vibrance);
    // While the first row echoes, this one may still show its old value. That does not matter,
    // because each slot passes on only its own field and never reads the other row.
    form_->vSaturation->setValue(params_.saturation);
}

void Adj_VibranceSaturationUI::OnVibranceChanged(double value)
{
    setRecordField(params_.vibrance, value);
}

void Adj_VibranceSaturationUI::OnSaturationChanged(double value)
{
    setRecordField(params_.saturation, value);
}

} // namespace Orvik::Document
