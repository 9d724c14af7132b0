/*
 * Keeps one gradient record, params_, in step with the panel's widgets. setupForm has to run
 * before setupControls, which adds its widgets to layouts that setupForm leaves empty. Changes
 * made by the user arrive in the On... slots, which alter params_, and showRecord carries params_
 * back to the widgets with their signals blocked. The smoothness is held twice, as
 * params_.smoothness and inside params_.gradient, so code that changes one has to change the
 * other.
 */
#include "panels/adjustments/GradientMapSolidUI.h"

#include "app/OrvikApplication.h"
#include "document/LayerKinds.h"
#include "document/WorkSpace.h"
#include "gui/style/StyleServices.h"
#include "gui/widgets/GradientContextUI.h"
#include "gui/widgets/GradientEdit.h"
#include "gui/widgets/GradientLibrary.h"
#include "gui/widgets/Param.h"
#include "gui/widgets/SignalBlocker.h"
#include "panels/presets/PresetsUI.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Orvik::Document {

using DataStorage::GradientData;

namespace {

// Rounds to the nearest integer with halves going away from zero: 2.5 gives 3 and -2.5 gives -3,
// because a negative value is negated, rounded and negated back.
int solidMapRound(float v)
{
    // The sum is made in double because in float 0.49999997 + 0.5 rounds up to 1.0 and would give
    // 1 instead of 0.
    return int(v < 0 ? -std::floor(-double(v) + 0.5) : std::floor(double(v) + 0.5));
}

} // namespace

GradientMapSolidUI::GradientMapSolidUI(AdjustLayer* layer)
    : ParamsPanel(layer, listOf<Presets_GradientMapSolidUI>), form_(std::make_unique<Form>())
{
}

void GradientMapSolidUI::setupForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("GradientMapSolid"));
    resize(303, 160);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* main = addFormLayout("verticalLayout_2");
    QVBoxLayout* top = addPresetRow(main, form_->Presets, form_->line);
    top->setObjectName(QStringLiteral("verticalLayout"));
    top->setSpacing(2);
    // This layout and gradientEditHLayout stay empty here; setupControls puts the library in the
    // first, and the reverse button and the editor in the second.
    form_->verticalLayout_4 = new QVBoxLayout;
    form_->verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));
    form_->verticalLayout_4->setSpacing(2);
    form_->verticalLayout_4->setContentsMargins(7, 2, 7, 6);
    main->addLayout(form_->verticalLayout_4);
    form_->gradientEditHLayout = new QHBoxLayout;
    form_->gradientEditHLayout->setObjectName(QStringLiteral("gradientEditHLayout"));
    main->addLayout(form_->gradientEditHLayout);
    auto* rows = new QVBoxLayout;
    rows->setObjectName(QStringLiteral("verticalLayout_3"));
    rows->setSpacing(2);
    // The -1 leaves the bottom margin to Qt's default instead of fixing it.
    rows->setContentsMargins(7, 0, 7, -1);
    form_->vSmoothness = new GUI::Param(this);
    form_->vSmoothness->setObjectName(QStringLiteral("vSmoothness"));
    form_->cbUseAlpha = new QCheckBox(this);
    form_->cbUseAlpha->setObjectName(QStringLiteral("cbUseAlpha"));
    form_->cbUseAlpha->setIconSize(QSize(0, 0));
    rows->addWidget(form_->vSmoothness);
    rows->addWidget(form_->cbUseAlpha);
    main->addLayout(rows);
    retranslateForm();
}

void GradientMapSolidUI::retranslateForm()
{
    form_->vSmoothness->setText(QCoreApplication::translate("GradientMapSolid", "Smoothness"));
    form_->cbUseAlpha->setText(QCoreApplication::translate("GradientMapSolid", "Use alpha gradient"));
}

// library_, reverse_ and edit_ are null until this runs, which is why the methods that use the
// library or the editor test them first. The widgets are created without a parent and get one when
// they are added to the form's layouts.
void GradientMapSolidUI::setupControls()
{
    library_ = new GUI::GradientLibrary;
    library_->setMinimumSize(100, 100);
    form_->verticalLayout_4->addWidget(library_);
    reverse_ = new QToolButton;
    reverse_->setObjectName(QStringLiteral("btnReverse"));
    reverse_->setMinimumSize(28, 28);
    reverse_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    reverse_->setCheckable(false);
    reverse_->setToolTip(QCoreApplication::translate("Gradient", "Reverse Gradient"));
    Style::setWidgetShape(reverse_, "DocumentFilters/Gradient/reverse_gradient", "ToolButton");
    edit_ = new GUI::GradientEdit;
    edit_->setMinimumSize(100, 29);
    edit_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    form_->gradientEditHLayout->setSpacing(4);
    form_->gradientEditHLayout->setContentsMargins(7, 0, 7, 6);
    form_->gradientEditHLayout->addWidget(reverse_);
    form_->gradientEditHLayout->addWidget(edit_);
    // Set before the connection below, so a value adjusted to fit the range cannot reach
    // OnSmoothnessChanged and alter the record.
    form_->vSmoothness->setRange(0, 100);
    connect(form_->vSmoothness, &GUI::Param::valueChanged, this, &GradientMapSolidUI::OnSmoothnessChanged);
    connect(form_->cbUseAlpha, &QCheckBox::clicked, this, &GradientMapSolidUI::OnAlphaBoxClicked);
    connect(edit_, &GUI::GradientEdit::dataChanged, this, &GradientMapSolidUI::OnDataChanged);
    connect(library_, &GUI::GradientLibrary::GradientSelected, this,
            &GradientMapSolidUI::OnLibraryItemChanged);
    connect(library_, &GUI::GradientLibrary::LibraryChanged, this,
            &GradientMapSolidUI::SaveGradientGalleryState);
    connect(reverse_, &QToolButton::clicked, this, &GradientMapSolidUI::OnInverseChanged);
}

void GradientMapSolidUI::started()
{
    // The library's state from the application's "Gradient" group; the
    // record is shown again so the library selects its gradient.
    if (library_)
        library_->reload(
            SettingsGroupRO(OrvikApplication::instance()->settingsGroup(), QStringLiteral("Gradient")));
    showRecord();
}

void GradientMapSolidUI::OnRestoreDefaults()
{
    // Unlike the frame's: the controls, "Default" and an update even when the record is the default.
    if (!recordIsDefault())
        setDefaultRecord();
    showRecord();
    if (PresetsUI* row = presetRow())
        row->ActivatePreset(QStringLiteral("Default"));
    emit DefferedUpdate();
}

void GradientMapSolidUI::SaveGradientGalleryState()
{
    // The library stores its own state in the "Gradient" group before it
    // reports a change; nothing is left to write here.
}

void GradientMapSolidUI::showLibraryGradient()
{
    if (!library_)
        return;
    // Without the blocker, a selection signalled by setGradient would enter OnLibraryItemChanged
    // while the record is only being displayed.
    GUI::SignalBlocker blocker(library_);
    library_->setGradient(params_.gradient);
}

void GradientMapSolidUI::showRecord()
{
    {
        // The control takes whole numbers, so a stored 49.5 is shown as 50. The blocker keeps that
        // 50 from coming back through OnSmoothnessChanged and replacing the 49.5.
        GUI::SignalBlocker blocker(form_->vSmoothness);
        form_->vSmoothness->setValue(solidMapRound(params_.smoothness));
    }
    {
        GUI::SignalBlocker blocker(form_->cbUseAlpha);
        form_->cbUseAlpha->setChecked(params_.useAlpha);
    }
    if (edit_) {
        GUI::SignalBlocker blocker(edit_);
        edit_->setGradient(params_.gradient);
    }
    showLibraryGradient();
}

void GradientMapSolidUI::OnSmoothnessChanged(int value)
{
    if (std::fabs(params_.smoothness - float(value)) <= 1e-6f)
        return;
    params_.smoothness = float(value);
    // The gradient's own copy follows, since the library is given the whole gradient next and
    // OnLibraryItemChanged compares both values.
    params_.gradient.smoothness = value;
    showLibraryGradient();
    recordChanged();
}

void GradientMapSolidUI::OnAlphaBoxClicked(bool on)
{
    setRecordField(params_.useAlpha, on);
}

void GradientMapSolidUI::OnDataChanged()
{
    if (!edit_ || equalStops(edit_->gradient(), params_.gradient))
        return;
    // Only the stops are taken from the editor; the gradient's smoothness stays as the slider or
    // the library last set it.
    params_.gradient.stops = edit_->gradient().stops;
    showLibraryGradient();
    recordChanged();
}

void GradientMapSolidUI::OnLibraryItemChanged(int index)
{
    if (!library_)
        return;
    const GradientData picked = library_->gradient(index);
    // Picking what the record already holds is no change. Both smoothness values are tested
    // because params_.smoothness may differ from the gradient's, for instance when it has a
    // fraction.
    if (equalStops(picked, params_.gradient) && picked.smoothness == params_.gradient.smoothness &&
        params_.smoothness == float(picked.smoothness))
        return;
    params_.gradient = picked;
    params_.smoothness = float(picked.smoothness);
    showRecord();
    recordChanged();
}

// Mirrors the gradient. Stops at 0, 0.25 and 1 are first put in the order 1, 0.25, 0 and then
// become 0, 0.75, 1, so an ascending list stays ascending; changing the positions alone would
// leave it descending. The editor has not seen this change, so the whole record is shown again.
void GradientMapSolidUI::OnInverseChanged(bool)
{
    auto& stops = params_.gradient.stops;
    std::reverse(stops.begin(), stops.end());
    for (GradientData::Stop& s : stops)
        s.position = 1.0f - s.position;
    showRecord();
    recordChanged();
}

} // namespace Orvik::Document
