/*
 * Edits a photo filter record, params_, through a form of radio buttons, a filter list, a colour
 * button, a slider and a check box. setupForm creates the widgets, then setupControls fills and
 * connects them. showRecord sends params_ to the widgets, and the slots pass the user's changes
 * back through setRecordField. readRecord and writeRecord translate between params_ and the
 * adjustment, whose fields have other names. Signals are not blocked during showRecord, so params_
 * has to be complete before it is called.
 */
#include "panels/adjustments/PhotoFilterUI.h"

#include "gui/widgets/ColorButton.h"
#include "gui/widgets/Param.h"
#include "panels/presets/PresetsUI.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Orvik::Document {

namespace {

// The context has to stay "PhotoFilter", since translations are looked up by context and source
// text together.
QString photoFilterText(const char* text)
{
    return QCoreApplication::translate("PhotoFilter", text);
}

} // namespace

PhotoFilterUI::PhotoFilterUI(AdjustLayer* layer)
    : AdjustmentPanel(layer, listOf<Presets_PhotoFilterUI>), form_(std::make_unique<Form>())
{
}

void PhotoFilterUI::setupForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PhotoFilter"));
    resize(321, 124);
    auto* main = addFormLayout("verticalLayout");
    QVBoxLayout* top = addPresetRow(main, form_->Presets, form_->line);
    top->setObjectName(QStringLiteral("verticalLayout_4"));
    auto* body = new QVBoxLayout;
    body->setObjectName(QStringLiteral("verticalLayout_3"));
    body->setSpacing(6);
    body->setContentsMargins(7, 5, 7, -1);
    auto* grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    form_->rbFilter = new QRadioButton(this);
    form_->rbFilter->setObjectName(QStringLiteral("rbFilter"));
    form_->cbFilter = new QComboBox(this);
    form_->cbFilter->setObjectName(QStringLiteral("cbFilter"));
    form_->cbFilter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    form_->rbColor = new QRadioButton(this);
    form_->rbColor->setObjectName(QStringLiteral("rbColor"));
    form_->photoFilterColor = new colorButton(this);
    form_->photoFilterColor->setObjectName(QStringLiteral("photoFilterColor"));
    form_->photoFilterColor->setMinimumSize(54, 22);
    grid->addWidget(form_->rbFilter, 0, 0);
    grid->addWidget(form_->cbFilter, 0, 1);
    grid->addWidget(form_->rbColor, 1, 0);
    grid->addWidget(form_->photoFilterColor, 1, 1);
    body->addLayout(grid);
    form_->bgFilterColor = new QButtonGroup(this);
    form_->bgFilterColor->setObjectName(QStringLiteral("bgFilterColor"));
    // Exclusive, so checking one button unchecks the other and both report a toggle;
    // OnrbFilterOrColorChanged relies on this.
    form_->bgFilterColor->setExclusive(true);
    form_->bgFilterColor->addButton(form_->rbFilter);
    form_->bgFilterColor->addButton(form_->rbColor);
    auto* density = new QHBoxLayout;
    density->setObjectName(QStringLiteral("horizontalLayout_4"));
    form_->vCoefLightness = new GUI::Param(this);
    form_->vCoefLightness->setObjectName(QStringLiteral("vCoefLightness"));
    density->addWidget(form_->vCoefLightness);
    body->addLayout(density);
    auto* check = new QHBoxLayout;
    check->setObjectName(QStringLiteral("horizontalLayout_2"));
    form_->chbPerserveLuminocity = new QCheckBox(this);
    form_->chbPerserveLuminocity->setObjectName(QStringLiteral("chbPerserveLuminocity"));
    check->addWidget(form_->chbPerserveLuminocity);
    check->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    body->addLayout(check);
    main->addLayout(body);
    // The filter list is still empty at this point, so this call sets the other texts and
    // setupControls adds the translated names.
    retranslateForm();
}

void PhotoFilterUI::retranslateForm()
{
    setWindowTitle(photoFilterText("Form"));
    form_->rbFilter->setText(photoFilterText("Filter"));
    form_->rbColor->setText(photoFilterText("Color"));
    form_->photoFilterColor->setToolTip(photoFilterText("outlineForeground_HINT"));
    form_->vCoefLightness->setText(photoFilterText("Lightness Coefficient"));
    form_->chbPerserveLuminocity->setText(photoFilterText("Preserve Luminocity"));
    for (int i = 0; i < 20; ++i) {
        // Rows are found by the filter index stored as item data, not by their text, which is what
        // changes here. Before the list is filled findData gives -1 and the name is skipped.
        const int row = form_->cbFilter->findData(i, Qt::UserRole, Qt::MatchExactly);
        if (row >= 0)
            form_->cbFilter->setItemText(row, photoFilterText(kFilterNames[i]));
    }
}

void PhotoFilterUI::setupControls()
{
    form_->vCoefLightness->setRange(1, 100);
    // The states are set before the connections below, so none of this reaches the slots. Likewise
    // for the list: its first added item moves the current row from -1 to 0, which would otherwise
    // call OnPositionChanged(0) and overwrite the record's filter.
    form_->rbFilter->setChecked(params_._IsFilter);
    form_->rbColor->setChecked(!params_._IsFilter);
    form_->cbFilter->setEnabled(params_._IsFilter);
    form_->photoFilterColor->setEnabled(!params_._IsFilter);
    form_->cbFilter->clear();
    // Names are added in table order, so row and filter index are the same number;
    // OnPositionChanged and showRecord depend on that.
    for (int i = 0; i < 20; ++i)
        form_->cbFilter->addItem(QIcon(), photoFilterText(kFilterNames[i]), i);
    connect(form_->vCoefLightness, &GUI::Param::valueChanged, this, &PhotoFilterUI::OnCoefLightnessChanged);
    connect(form_->bgFilterColor, &QButtonGroup::idToggled, this, &PhotoFilterUI::OnrbFilterOrColorChanged);
    connect(form_->photoFilterColor, &colorButton::valueChanged, this, &PhotoFilterUI::OnColorChanged);
    connect(form_->cbFilter, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PhotoFilterUI::OnPositionChanged);
    connect(form_->chbPerserveLuminocity, &QCheckBox::stateChanged, this,
            &PhotoFilterUI::OnchbPerserveLuminocityChanged);
}

// Gives the adjustment's settings in the record's form, for both reading and comparing. A new
// field has to be added here and in writeRecord, or a written change would not be read back.
PhotoFilterUI::Params PhotoFilterUI::recordOf(const Adjustment_PhotoFilter& a)
{
    Params p;
    p.coef_lightness = a.density;
    p.color1 = a.color;
    p._IsFilter = a.useFilter;
    p.filterColor = a.filterIndex;
    p.preserve_luminosity = a.preserveLuminosity;
    return p;
}

void PhotoFilterUI::readRecord(const Adjustment& adjustment)
{
    // An adjustment of another kind leaves params_ as it was.
    if (const auto* a = qobject_cast<const Adjustment_PhotoFilter*>(&adjustment))
        params_ = recordOf(*a);
}

void PhotoFilterUI::writeRecord(Adjustment& adjustment) const
{
    if (auto* a = qobject_cast<Adjustment_PhotoFilter*>(&adjustment)) {
        a->density = params_.coef_lightness;
        a->color = params_.color1;
        a->useFilter = params_._IsFilter;
        a->filterIndex = params_.filterColor;
        a->preserveLuminosity = params_.preserve_luminosity;
    }
}

bool PhotoFilterUI::recordEquals(const Adjustment& adjustment) const
{
    const auto* a = qobject_cast<const Adjustment_PhotoFilter*>(&adjustment);
    return a && recordOf(*a) == params_;
}

Presets::Preset::ptr_t PhotoFilterUI::presetOfRecord() const
{
    return Presets::Preset::ptr_t(new sPreset(params_));
}

void PhotoFilterUI::recordFromPreset(const Presets::Preset& preset)
{
    const auto* p = dynamic_cast<const sPreset*>(&preset);
    // A preset of another kind resets the record to the defaults, unlike readRecord, which keeps
    // it.
    params_ = p ? p->params : Params();
}

void PhotoFilterUI::showRecord()
{
    // The slots find the record already holding these values; only the
    // enabling step of the radio buttons acts.
    form_->rbFilter->setChecked(params_._IsFilter);
    // Both calls are needed, because Qt ignores setChecked(false) on the checked button of an
    // exclusive group. With _IsFilter false and rbFilter checked, the call above does nothing and
    // this one switches both buttons.
    form_->rbColor->setChecked(!params_._IsFilter);
    form_->vCoefLightness->setValue(params_.coef_lightness);
    form_->cbFilter->setCurrentIndex(params_.filterColor);
    form_->chbPerserveLuminocity->setChecked(params_.preserve_luminosity);
    form_->photoFilterColor->setColor(params_.color1);
}

void PhotoFilterUI::OnCoefLightnessChanged(int value)
{
    setRecordField(params_.coef_lightness, value);
}

// Runs twice per switch, once for each button. Going from filter to colour, the first run still
// enables by the old record and then stores false; the second finds the new value and enables the
// colour button. rbFilter already has its new state in both runs, so the arguments are not needed.
void PhotoFilterUI::OnrbFilterOrColorChanged(int, bool)
{
    form_->cbFilter->setEnabled(params_._IsFilter);
    form_->photoFilterColor->setEnabled(!params_._IsFilter);
    const bool filter = form_->rbFilter->isChecked();
    setRecordField(params_._IsFilter, filter);
}

void PhotoFilterUI::OnColorChanged(int)
{
    // The colour is read from the button itself; the signal's integer is ignored.
    const QColor c = form_->photoFilterColor->color();
    setRecordField(params_.color1, c);
}

void PhotoFilterUI::OnPositionChanged(int row)
{
    setRecordField(params_.filterColor, row);
}

void PhotoFilterUI::OnchbPerserveLuminocityChanged(int)
{
    // stateChanged passes a Qt::CheckState, where checked is 2, so the bool is taken from the box
    // instead.
    const bool on = form_->chbPerserveLuminocity->isChecked();
    setRecordField(params_.preserve_luminosity, on);
}

} // namespace Orvik::Document
