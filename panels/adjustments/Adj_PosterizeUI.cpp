/*
 * Moves one level count between the posterize adjustment, a preset and a single row of the form.
 * readRecord or recordFromPreset fills levels_, showRecord puts it in the row, and a change in the
 * row comes back through OnParameterChanged, which stores it and calls recordChanged. writeRecord
 * then copies levels_ into an adjustment. setupForm has to run before setupControls and
 * showRecord, since both use the row it creates.
 */
#include "panels/adjustments/Adj_PosterizeUI.h"

#include "gui/widgets/Param.h"
#include "gui/widgets/SignalBlocker.h"
#include "panels/presets/PresetsUI.h"

#include <QCoreApplication>
#include <QFrame>
#include <QVBoxLayout>

namespace Orvik::Document {

Adj_PosterizeUI::Adj_PosterizeUI(AdjustLayer* layer)
    : AdjustmentPanel(layer, listOf<Presets_Adj_PosterizeUI>), form_(std::make_unique<Form>())
{
}

void Adj_PosterizeUI::setupForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("Adj_PosterizeUIClass"));
    resize(200, 55);
    auto* main = addFormLayout("verticalLayout");
    addPresetRow(main, form_->Presets, form_->line);
    auto* rows = new QVBoxLayout;
    rows->setSpacing(2);
    // The -1 leaves the top and bottom margins to the style.
    rows->setContentsMargins(7, -1, 7, -1);
    form_->vSample = new GUI::Param(this);
    form_->vSample->setObjectName(QStringLiteral("vSample"));
    rows->addWidget(form_->vSample);
    main->addLayout(rows);
    // Comes last because it writes to vSample, which is null until created above.
    retranslateForm();
}

void Adj_PosterizeUI::retranslateForm()
{
    setWindowTitle(QCoreApplication::translate("Adj_PosterizeUIClass", "Posterize"));
    form_->vSample->setText(QCoreApplication::translate("Adj_PosterizeUIClass", "Levels"));
}

void Adj_PosterizeUI::setupControls()
{
    {
        GUI::SignalBlocker blocker(form_->vSample);
        form_->vSample->setRange(Adjustment_Posterize::kMinLevels, Adjustment_Posterize::kMaxLevels);
    }
    connect(form_->vSample, &GUI::Param::valueChanged, this, &Adj_PosterizeUI::OnParameterChanged);
}

void Adj_PosterizeUI::readRecord(const Adjustment& adjustment)
{
    // An adjustment of another type leaves levels_ as it was.
    if (const auto* a = qobject_cast<const Adjustment_Posterize*>(&adjustment))
        levels_ = a->levels;
}

void Adj_PosterizeUI::writeRecord(Adjustment& adjustment) const
{
    if (auto* a = qobject_cast<Adjustment_Posterize*>(&adjustment))
        a->levels = levels_;
}

bool Adj_PosterizeUI::recordEquals(const Adjustment& adjustment) const
{
    const auto* a = qobject_cast<const Adjustment_Posterize*>(&adjustment);
    return a && a->levels == levels_;
}

Presets::Preset::ptr_t Adj_PosterizeUI::presetOfRecord() const
{
    return Presets::Preset::ptr_t(new sPreset(levels_));
}

void Adj_PosterizeUI::recordFromPreset(const Presets::Preset& preset)
{
    const auto* p = dynamic_cast<const sPreset*>(&preset);
    // A preset of another class resets the record to 4.
    levels_ = p ? p->levels : kDefault;
}

void Adj_PosterizeUI::showRecord()
{
    // Without the blocker, setting the row would run OnParameterChanged and report a change for a
    // value that came from the record itself.
    GUI::SignalBlocker blocker(form_->vSample);
    form_->vSample->setValue(levels_);
}

void Adj_PosterizeUI::OnParameterChanged(int value)
{
    // Called directly, outside a signal, the slot has no sender: the value is then ignored, but
    // recordChanged still runs.
    if (sender() == form_->vSample)
        levels_ = value;
    // No equality test here: the document is left alone when the levels
    // did not change.
    recordChanged();
}

} // namespace Orvik::Document
