/*
 * Builds the noise gradient map panel and carries values both ways between its widgets and the
 * layer's record, params_. setupForm creates the widgets, and setupControls gives them ranges and
 * items before connecting their signals, so that filling them is not taken for an edit. showRecord
 * copies the record into the widgets, while the slots copy a user's change back and report it
 * through recordChanged or setRecordField. The colour model also decides the labels and colour
 * stops of the three channel rows. Channel bounds are fractions in the record and whole
 * percentages in the rows.
 */
#include "panels/adjustments/GradientMapNoiseUI.h"

#include "document/LayerKinds.h"
#include "document/WorkSpace.h"
#include "gui/widgets/OrvikDualParam.h"
#include "gui/widgets/OrvikSpinBox.h"
#include "gui/widgets/Param.h"
#include "gui/widgets/SignalBlocker.h"
#include "panels/presets/PresetsUI.h"
#include "platform/CrtRandom.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace Orvik::Document {

namespace {

// Looks the text up under the "GradientMapNoise" translation context. A text with no translation
// comes back unchanged, so labels such as "R:" can pass through here too.
QString noiseText(const char* text)
{
    return QCoreApplication::translate("GradientMapNoise", text);
}

// Rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3. A plain cast would cut instead, and
// a bound of 0.29f times 100 is slightly below 29, so it would show as 28.
int noiseRound(double v)
{
    return int(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

// Entry i of both arrays belongs to channel row i: its label and the colours drawn along it.
struct NoiseModel {
    const char* labels[3];
    std::vector<QColor> stops[3];
};

// Gives the row texts and colours for a model number, or null for 3 and above, which callers must
// check. The table is static, so the returned pointer stays valid after the call. Its order is
// that of kNoiseModelNames: 0 is RGB, 1 HSB and 2 LAB.
const NoiseModel* noiseModel(std::uint32_t model)
{
    static const NoiseModel models[3] = {
        {{"R:", "G:", "B:"}, {{Qt::black, Qt::red}, {Qt::black, Qt::green}, {Qt::black, Qt::blue}}},
        {{"H:", "S:", "B:"},
         {{QColor(255, 0, 0), QColor(249, 90, 97), QColor(255, 255, 0), QColor(0, 255, 0),
           QColor(0, 255, 255), QColor(0, 0, 255), QColor(128, 0, 128), QColor(255, 19, 213),
           QColor(255, 0, 0)},
          {Qt::white, Qt::red},
          {Qt::black, Qt::red}}},
        {{"L:", "A:", "B:"},
         {{Qt::black, Qt::white},
          {QColor(0, 217, 174), QColor(168, 172, 170), QColor(174, 170, 170), QColor(255, 5, 167)},
          {QColor(0, 181, 248), QColor(170, 172, 173), QColor(172, 170, 169), QColor(211, 168, 46)}}},
    };
    return model < 3 ? &models[model] : nullptr;
}

// Indexed by model number, so the order must stay in step with the table in noiseModel.
const char* const kNoiseModelNames[3] = {"RGB", "HSB", "LAB"};

} // namespace

// The base class is constructed before form_, so nothing run by the ParamsPanel constructor may
// use form_. The Form starts with null pointers, which setupForm fills in.
GradientMapNoiseUI::GradientMapNoiseUI(AdjustLayer* layer)
    : ParamsPanel(layer, listOf<Presets_GradientMapNoiseUI>), form_(std::make_unique<Form>())
{
}

void GradientMapNoiseUI::setupForm()
{
    // A name that was set beforehand is kept.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("GradientMapNoise"));
    resize(231, 187);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* main = addFormLayout("verticalLayout");
    QVBoxLayout* top = addPresetRow(main, form_->Presets, form_->line);
    top->setObjectName(QStringLiteral("verticalLayout_2"));
    top->setSpacing(2);
    auto* modelRow = new QHBoxLayout;
    modelRow->setObjectName(QStringLiteral("horizontalLayout"));
    modelRow->setSpacing(2);
    // The -1 leaves the bottom margin unset, so Qt supplies its default.
    modelRow->setContentsMargins(7, 5, 7, -1);
    // The widgets are children of the panel, which deletes them. form_ only keeps plain pointers
    // to them.
    form_->label = new QLabel(this);
    form_->label->setObjectName(QStringLiteral("label"));
    form_->cbColorModelType = new QComboBox(this);
    form_->cbColorModelType->setObjectName(QStringLiteral("cbColorModelType"));
    modelRow->addWidget(form_->label);
    modelRow->addWidget(form_->cbColorModelType);
    main->addLayout(modelRow);
    auto* body = new QVBoxLayout;
    body->setObjectName(QStringLiteral("verticalLayout_3"));
    body->setSpacing(0);
    body->setContentsMargins(7, 5, 7, 0);
    auto* rows = new QVBoxLayout;
    rows->setObjectName(QStringLiteral("verticalLayout_5"));
    rows->setSpacing(6);
    for (int i = 0; i < 3; ++i) {
        // Index i stands for channel i + 1 in names and record fields: vChannel[0] is "vChannel1"
        // and edits channel1Min and channel1Max.
        auto* row = new OrvikDualParam(this);
        row->setObjectName(QStringLiteral("vChannel%1").arg(i + 1));
        row->setToolTip(QString());
        rows->addWidget(row);
        form_->vChannel[std::size_t(i)] = row;
    }
    form_->vRoughness = new GUI::Param(this);
    form_->vRoughness->setObjectName(QStringLiteral("vRoughness"));
    rows->addWidget(form_->vRoughness);
    auto* seedRow = new QHBoxLayout;
    seedRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    seedRow->setSpacing(2);
    form_->btnSeed = new QPushButton(this);
    form_->btnSeed->setObjectName(QStringLiteral("btnSeed"));
    form_->sBoxSeed = new OrvikSpinBox(this);
    form_->sBoxSeed->setObjectName(QStringLiteral("sBoxSeed"));
    seedRow->addWidget(form_->btnSeed);
    seedRow->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    seedRow->addWidget(form_->sBoxSeed);
    rows->addLayout(seedRow);
    auto* checks = new QVBoxLayout;
    checks->setObjectName(QStringLiteral("verticalLayout_4"));
    checks->setSpacing(1);
    form_->chDithering = new QCheckBox(this);
    form_->chDithering->setObjectName(QStringLiteral("chDithering"));
    form_->chDithering->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    form_->vUseTransparency = new QCheckBox(this);
    form_->vUseTransparency->setObjectName(QStringLiteral("vUseTransparency"));
    form_->vUseTransparency->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    form_->vUseTransparency->setIconSize(QSize(16, 16));
    checks->addWidget(form_->chDithering);
    checks->addWidget(form_->vUseTransparency);
    rows->addLayout(checks);
    body->addLayout(rows);
    main->addLayout(body);
}

void GradientMapNoiseUI::retranslateForm()
{
    form_->label->setText(noiseText("Color model"));
    // For a known model these texts are replaced at once by applyColorModel at the end, for
    // example with "R:". They remain visible only when the model is unknown.
    for (int i = 0; i < 3; ++i)
        form_->vChannel[std::size_t(i)]->setText(noiseText(i == 0   ? "Channel1"
                                                           : i == 1 ? "Channel2"
                                                                    : "Channel3"));
    form_->vRoughness->setText(noiseText("Roughness"));
    form_->btnSeed->setText(noiseText("Random Seed"));
    form_->chDithering->setText(noiseText("Dithering"));
    form_->vUseTransparency->setText(noiseText("Add transparency"));
    {
        GUI::SignalBlocker blocker(form_->cbColorModelType);
        for (int row = 0; row < form_->cbColorModelType->count(); ++row) {
            // The name is chosen by the model number held as item data, not by the row, so each
            // item keeps its identity when its text changes.
            const int model = form_->cbColorModelType->itemData(row).toInt();
            form_->cbColorModelType->setItemText(
                row, model >= 0 && model < 3 ? noiseText(kNoiseModelNames[model]) : QString());
        }
    }
    applyColorModel();
}

void GradientMapNoiseUI::setupControls()
{
    form_->sBoxSeed->setRange(0, 1000);
    for (OrvikDualParam* row : form_->vChannel) {
        row->setRange(0, 100, 0.0, 100.0);
        row->setMinDistance(5);
    }
    form_->vRoughness->setRange(0, 100);
    {
        GUI::SignalBlocker blocker(form_->cbColorModelType);
        form_->cbColorModelType->clear();
        // The model number goes in as item data. showRecord finds the row by it and
        // OnColorModelTypeActivated reads it back, so neither depends on the translated name.
        for (int i = 0; i < 3; ++i)
            form_->cbColorModelType->addItem(QIcon(), noiseText(kNoiseModelNames[i]), i);
        form_->cbColorModelType->setMaxVisibleItems(form_->cbColorModelType->count());
    }
    // This has to follow the filling of the list, because it renames only the items that already
    // exist.
    retranslateForm();
    // QComboBox emits activated only for a user's choice, and the check boxes' clicked is likewise
    // not emitted by setChecked. showRecord can therefore set these widgets without its values
    // coming back as edits.
    connect(form_->cbColorModelType, QOverload<int>::of(&QComboBox::activated), this,
            &GradientMapNoiseUI::OnColorModelTypeActivated);
    connect(form_->sBoxSeed, &OrvikSpinBox::valueChanged, this, &GradientMapNoiseUI::OnSeedChanged);
    connect(form_->btnSeed, &QPushButton::clicked, this, &GradientMapNoiseUI::OnBtnRandomSeedClicked);
    connect(form_->vChannel[0], &OrvikDualParam::valueChanged, this, &GradientMapNoiseUI::OnChannel1Changed);
    connect(form_->vChannel[1], &OrvikDualParam::valueChanged, this, &GradientMapNoiseUI::OnChannel2Changed);
    connect(form_->vChannel[2], &OrvikDualParam::valueChanged, this, &GradientMapNoiseUI::OnChannel3Changed);
    connect(form_->vRoughness, &GUI::Param::valueChanged, this, &GradientMapNoiseUI::OnRoughnessChanged);
    connect(form_->vUseTransparency, &QCheckBox::clicked, this,
            &GradientMapNoiseUI::OnUseTransparencyChanged);
    connect(form_->chDithering, &QCheckBox::clicked, this, &GradientMapNoiseUI::OnChDitheringChanged);
}

void GradientMapNoiseUI::applyColorModel()
{
    const NoiseModel* model = noiseModel(params_.colorModelType);
    if (!model)
        return; // unknown models keep the rows as they are
    for (std::size_t i = 0; i < 3; ++i) {
        form_->vChannel[i]->setText(noiseText(model->labels[i]));
        form_->vChannel[i]->setColors(model->stops[i]);
        // Keeps a copy of what the row was given, which is what rowColors() returns.
        rowColors_[i] = model->stops[i];
        form_->vChannel[i]->update();
    }
}

void GradientMapNoiseUI::showRecord()
{
    applyColorModel();
    {
        GUI::SignalBlocker blocker(form_->cbColorModelType);
        // A model that is not in the list gives -1, and row 0 is then shown while params_ keeps
        // its own number.
        const int row = form_->cbColorModelType->findData(int(params_.colorModelType));
        form_->cbColorModelType->setCurrentIndex(row >= 0 ? row : 0);
    }
    form_->sBoxSeed->setValue(params_.seed);
    form_->vRoughness->setValue(noiseRound(double(params_.roughness)));
    form_->vUseTransparency->setChecked(params_.useTransparency);
    form_->chDithering->setChecked(params_.dithering);
    const float ranges[3][2] = {{params_.channel1Min, params_.channel1Max},
                                {params_.channel2Min, params_.channel2Max},
                                {params_.channel3Min, params_.channel3Max}};
    for (std::size_t i = 0; i < 3; ++i) {
        // The signals are blocked because the rows hold whole percentages. A bound of 0.333 is
        // shown as 33, and an announced change would make channelChanged write 0.33 into the
        // record merely by showing it.
        GUI::SignalBlocker blocker(form_->vChannel[i]);
        form_->vChannel[i]->setValues(noiseRound(double(ranges[i][0]) * 100),
                                      noiseRound(double(ranges[i][1]) * 100));
    }
    // The seed box and the roughness row announce what they show: a seed
    // beyond 0..1000 or a fractional roughness becomes what is shown.
    OnSeedChanged();
    // Called directly, so the write-back does not depend on the row having signalled. A roughness
    // of 33.4 is shown as 33, and params_ then holds 33 too.
    OnRoughnessChanged(form_->vRoughness->value());
}

void GradientMapNoiseUI::OnColorModelTypeActivated(int row)
{
    const std::uint32_t model = form_->cbColorModelType->itemData(row).toUInt();
    // activated also fires when the user picks the current item again, which must not count as a
    // change.
    if (model == params_.colorModelType)
        return;
    params_.colorModelType = model;
    applyColorModel();
    recordChanged();
}

// Reads the box rather than taking the value as an argument, so showRecord and the random seed
// button can call it directly as well.
void GradientMapNoiseUI::OnSeedChanged()
{
    const int seed = form_->sBoxSeed->value();
    setRecordField(params_.seed, seed);
}

void GradientMapNoiseUI::OnBtnRandomSeedClicked()
{
    const int r = Platform::crtRand();
    // For a non-negative r this gives 1..1000: 0 becomes 1, 999 becomes 1000 and 2345 becomes 346.
    // Seed 0 can be entered in the box but is not drawn.
    form_->sBoxSeed->setValue(r % 1000 + 1);
    // If setValue has already signalled, this second run reads the same box value and stores the
    // same seed.
    OnSeedChanged();
}

// Shared by the three channel slots, which pass a fixed channel index of 0, 1 or 2; the index is
// not checked. lower and upper are percentages and are stored as fractions, so 35 becomes 0.35.
void GradientMapNoiseUI::channelChanged(int channel, int lower, int upper)
{
    float* fields[3][2] = {{&params_.channel1Min, &params_.channel1Max},
                           {&params_.channel2Min, &params_.channel2Max},
                           {&params_.channel3Min, &params_.channel3Max}};
    const float lo = float(lower) / 100.0f;
    const float hi = float(upper) / 100.0f;
    float* mn = fields[channel][0];
    float* mx = fields[channel][1];
    // Both ends must match for the call to be ignored, and otherwise both are written. With 0.333
    // to 0.8 in the record, shown as 33 and 80, moving only the upper end to 70 stores 0.33 and
    // 0.7.
    if (std::fabs(*mn - lo) <= 1e-6f && std::fabs(*mx - hi) <= 1e-6f)
        return;
    *mn = lo;
    *mx = hi;
    recordChanged();
}

void GradientMapNoiseUI::OnChannel1Changed(int lower, int upper)
{
    channelChanged(0, lower, upper);
}

void GradientMapNoiseUI::OnChannel2Changed(int lower, int upper)
{
    channelChanged(1, lower, upper);
}

void GradientMapNoiseUI::OnChannel3Changed(int lower, int upper)
{
    channelChanged(2, lower, upper);
}

void GradientMapNoiseUI::OnRoughnessChanged(int value)
{
    // Ignores a value the record already holds, including when showRecord calls this for a
    // roughness that was whole to begin with, so merely showing such a record reports no change.
    if (std::fabs(float(value) - params_.roughness) <= 1e-6f)
        return;
    params_.roughness = float(value);
    recordChanged();
}

void GradientMapNoiseUI::OnUseTransparencyChanged(bool on)
{
    setRecordField(params_.useTransparency, on);
}

void GradientMapNoiseUI::OnChDitheringChanged(bool on)
{
    setRecordField(params_.dithering, on);
}

} // namespace Orvik::Document
