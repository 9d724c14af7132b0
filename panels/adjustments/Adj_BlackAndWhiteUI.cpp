/*
 * Shows and edits the black-and-white record params_ through a six-weight mixer and a
 * hue/saturation widget. setupForm() creates the widgets and setupControls() connects them, so
 * both have to run before a record can be shown. After that showRecord() copies the record into
 * the widgets, and OnParameterChanged() copies the widget that changed back and ends in
 * recordChanged().
 */
#include "panels/adjustments/Adj_BlackAndWhiteUI.h"

#include "gui/widgets/GrayMixer.h"
#include "gui/widgets/HueSaturationWidget.h"
#include "gui/widgets/Param.h"
#include "gui/widgets/SignalBlocker.h"
#include "panels/presets/PresetsUI.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Orvik::Document {

// Makes an empty Form only: its pointers stay null, and presetRow() returns null, until
// setupForm() has run.
Adj_BlackAndWhiteUI::Adj_BlackAndWhiteUI(AdjustLayer* layer)
    : ParamsPanel(layer, listOf<Presets_Adj_BlackAndWhiteUI>), form_(std::make_unique<Form>())
{
}

void Adj_BlackAndWhiteUI::setupForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("Adj_BlackAndWhiteUIClass"));
    resize(478, 161);
    setMinimumWidth(270);
    auto* main = addFormLayout("verticalLayout");
    addPresetRow(main, form_->Presets, form_->line);
    auto* rows = new QVBoxLayout;
    rows->setSpacing(2);
    rows->setContentsMargins(7, -1, 7, -1);
    auto* row = new QHBoxLayout;
    form_->vGrayMixer = new GUI::GrayMixer(this);
    form_->vGrayMixer->setObjectName(QStringLiteral("vGrayMixer"));
    form_->vGrayMixer->setMinimumHeight(115);
    row->addWidget(form_->vGrayMixer);
    auto* tint = new QVBoxLayout;
    tint->setContentsMargins(5, 1, 5, 1);
    form_->vHueSat = new GUI::HueSaturationWidget(this);
    form_->vHueSat->setObjectName(QStringLiteral("vHueSat"));
    form_->vHueSat->setMinimumHeight(50);
    tint->addWidget(form_->vHueSat);
    row->addLayout(tint);
    rows->addLayout(row);
    form_->paramColoration = new GUI::Param(this);
    form_->paramColoration->setObjectName(QStringLiteral("paramColoration"));
    form_->paramColoration->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    rows->addWidget(form_->paramColoration);
    main->addLayout(rows);
    retranslateForm();
}

void Adj_BlackAndWhiteUI::retranslateForm()
{
    form_->paramColoration->setText(QCoreApplication::translate("Adj_BlackAndWhiteUIClass", "Coloration"));
}

void Adj_BlackAndWhiteUI::setupControls()
{
    form_->paramColoration->setRange(0, 80);
    // The row stays hidden and its signal is not connected, so it cannot alter the record;
    // showRecord() still sets its value.
    form_->paramColoration->hide();
    connect(form_->vGrayMixer, &GUI::GrayMixer::changed, this, &Adj_BlackAndWhiteUI::OnParameterChanged);
    connect(form_->vHueSat, &GUI::HueSaturationWidget::changed, this,
            &Adj_BlackAndWhiteUI::OnParameterChanged);
}

void Adj_BlackAndWhiteUI::showRecord()
{
    // Keeps the setters below from coming back through OnParameterChanged() as if the user had
    // edited something.
    GUI::SignalBlocker blocker(QList<QObject*>{form_->vGrayMixer, form_->vHueSat, form_->paramColoration});
    GUI::GrayMixer::Values weights;
    for (int i = 0; i < 6; ++i)
        weights[std::size_t(i)] = params_.weights[i];
    form_->vGrayMixer->setValues(weights);
    form_->vHueSat->setHueSaturation({params_.hue, params_.saturation});
    // The cast drops the fraction for the row, so 12.7 is shown as 12. The record keeps 12.7
    // because the row is never read back.
    form_->paramColoration->setValue(int(params_.coloration));
}

void Adj_BlackAndWhiteUI::OnParameterChanged()
{
    // Copies from the sending widget alone, so the fields of the other one keep their stored
    // values and do not pass through a control.
    if (sender() == form_->vGrayMixer) {
        const GUI::GrayMixer::Values weights = form_->vGrayMixer->values();
        for (int i = 0; i < 6; ++i)
            params_.weights[i] = weights[std::size_t(i)];
    } else if (sender() == form_->vHueSat) {
        const auto hs = form_->vHueSat->hueSaturation();
        params_.hue = hs.first;
        params_.saturation = hs.second;
    }
    // Always "Custom"; the document is only re-rendered on a real change.
    recordChanged();
}

} // namespace Orvik::Document
