/*
 * Edits hue, saturation and lightness shifts for a master range and six colour ranges, plus one
 * separate colorize set. params_ holds the working values and current_ the range on show:
 * showRecord pushes them into the widgets with signals blocked, and the slots convert user changes
 * back to record units and call recordChanged. setupForm has to create the widgets before
 * setupControls fills and connects them. The result bar is drawn not from params_ but from the
 * adjustment being edited, whenever DefferedUpdate fires.
 */
#include "panels/adjustments/Adj_HueSaturationUI.h"

#include "gui/widgets/HueSaturationSlider.h"
#include "gui/widgets/Param.h"
#include "gui/widgets/SignalBlocker.h"
#include "panels/presets/PresetsUI.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Orvik::Document {

namespace {

constexpr double kHsPi = 3.14159265358979323846;
// One more than 1024, so that i / 1024 runs from 0 to exactly 1 across the columns of the result
// bar.
constexpr int kHsBarColumns = 1025;

// Rounds halves away from zero, the same way on both sides: 2.5 gives 3 and -2.5 gives -3. A plain
// int(v + 0.5) would turn -2.5 into -2.
int hueSatRound(double v)
{
    return int(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

// The stops lie 60 degrees apart, and red stands at both ends because the hue circle closes there.
std::vector<QColor> hueWheelStops()
{
    return {Qt::red, Qt::yellow, Qt::green, Qt::cyan, Qt::blue, Qt::magenta, Qt::red};
}

bool hueSatNear(float a, float b)
{
    return std::fabs(a - b) <= 1e-6f;
}

} // namespace

Adj_HueSaturationUI::Adj_HueSaturationUI(AdjustLayer* layer)
    : AdjustmentPanel(layer, listOf<Presets_Adj_HueSaturationUI>), form_(std::make_unique<Form>())
{
}

// Each 60 degree sector holds one channel at 255, one at 0 and ramps the third; 90 gives (127,
// 255, 0), as 127.5 is cut to 127. Values above 360 are wrapped, while 360 itself reaches the last
// branch and gives red. Negative hues are not wrapped, so callers add an offset that keeps h at 0
// or more.
QColor Adj_HueSaturationUI::pureHueColor(double h)
{
    if (h > 360)
        h = std::fmod(h, 360.0);
    auto c = [](double v) { return int(v); };
    if (h <= 60)
        return QColor(255, c(h / 60 * 255), 0);
    if (h <= 120)
        return QColor(c((1 - (h - 60) / 60) * 255), 255, 0);
    if (h <= 180)
        return QColor(0, 255, c((h - 120) / 60 * 255));
    if (h <= 240)
        return QColor(0, c((1 - (h - 180) / 60) * 255), 255);
    if (h <= 300)
        return QColor(c((h - 240) / 60 * 255), 0, 255);
    return QColor(255, 0, c((1 - (h - 300) / 60) * 255));
}

void Adj_HueSaturationUI::setupForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("Adj_HueSaturationUIClass"));
    resize(260, 187);
    auto* main = new QVBoxLayout(this);
    main->setObjectName(QStringLiteral("verticalLayout_3"));
    main->setSpacing(2);
    main->setContentsMargins(4, 4, 4, 0);
    form_->Presets = new PresetsUI(this);
    form_->Presets->setObjectName(QStringLiteral("Presets"));
    main->addWidget(form_->Presets);
    auto* modeRow = new QHBoxLayout;
    modeRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    modeRow->setSpacing(5);
    form_->cbMode = new QComboBox(this);
    form_->cbMode->setObjectName(QStringLiteral("cbMode"));
    modeRow->addWidget(form_->cbMode);
    modeRow->addStretch();
    main->addLayout(modeRow);
    auto* rows = new QVBoxLayout;
    rows->setObjectName(QStringLiteral("verticalLayout"));
    rows->setSpacing(2);
    // Each call appends to the same column, so the order of the calls below is the order on the
    // panel. The colorize rows and the range rows share that column, and only one group of three
    // is visible at a time.
    auto makeRow = [this, rows](const char* name) {
        auto* row = new GUI::Param(this);
        row->setObjectName(QLatin1String(name));
        rows->addWidget(row);
        return row;
    };
    form_->paramHueColorize = makeRow("paramHueColorize");
    form_->paramSaturationColorize = makeRow("paramSaturationColorize");
    form_->paramLightnessColorize = makeRow("paramLightnessColorize");
    form_->paramHue = makeRow("paramHue");
    form_->paramSaturation = makeRow("paramSaturation");
    form_->paramLightness = makeRow("paramLightness");
    form_->paramChbColorize = new QCheckBox(this);
    form_->paramChbColorize->setObjectName(QStringLiteral("paramChbColorize"));
    rows->addWidget(form_->paramChbColorize);
    main->addLayout(rows);
    auto* bars = new QVBoxLayout;
    bars->setObjectName(QStringLiteral("verticalLayout_2"));
    bars->setSpacing(2);
    bars->setContentsMargins(0, 3, 0, 0);
    form_->lblOriginColors = new QLabel(this);
    form_->lblOriginColors->setObjectName(QStringLiteral("lblOriginColors"));
    form_->rangeSelector = new GUI::HueSaturationSlider(this);
    form_->rangeSelector->setObjectName(QStringLiteral("rangeSelector"));
    form_->lblResultColors = new QLabel(this);
    form_->lblResultColors->setObjectName(QStringLiteral("lblResultColors"));
    // The casts give the list a single element type; the labels and the slider are different
    // classes, and the loop could not deduce one from them.
    for (QWidget* w :
         {static_cast<QWidget*>(form_->lblOriginColors), static_cast<QWidget*>(form_->rangeSelector),
          static_cast<QWidget*>(form_->lblResultColors)}) {
        w->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        w->setMinimumHeight(8);
        bars->addWidget(w);
    }
    main->addLayout(bars);
    for (GUI::Param* row :
         {form_->paramHueColorize, form_->paramSaturationColorize, form_->paramLightnessColorize,
          form_->paramHue, form_->paramSaturation, form_->paramLightness})
        row->setText(row == form_->paramHue || row == form_->paramHueColorize ? QStringLiteral("Hue")
                     : row == form_->paramSaturation || row == form_->paramSaturationColorize
                         ? QStringLiteral("Saturation")
                         : QStringLiteral("Lightness"));
    form_->paramChbColorize->setText(QCoreApplication::translate("Adj_HueSaturationUIClass", "Colorize"));
}

void Adj_HueSaturationUI::retranslateForm()
{
    auto tr = [](const char* text) { return QCoreApplication::translate("Adj_HueSaturation", text); };
    form_->paramChbColorize->setText(QCoreApplication::translate("Adj_HueSaturationUIClass", "Colorize"));
    {
        GUI::SignalBlocker blocker(form_->cbMode);
        static const char* const names[7] = {"Master", "Reds",  "Yellows", "Greens",
                                             "Cyans",  "Blues", "Magentas"};
        // Only existing items are renamed, so setupControls has to add the seven entries before it
        // calls this. Position i is also the range number.
        for (int i = 0; i < form_->cbMode->count() && i < 7; ++i)
            form_->cbMode->setItemText(i, tr(names[i]));
    }
    form_->paramChbColorize->setText(tr("Colorize"));
    form_->paramHueColorize->setText(tr("HueColorize"));
    form_->paramSaturationColorize->setText(tr("SaturationColorize"));
    form_->paramLightnessColorize->setText(tr("LighnessColorize"));
    form_->paramHue->setText(tr("Hue"));
    form_->paramSaturation->setText(tr("Saturation"));
    form_->paramLightness->setText(tr("Lighness"));
}

void Adj_HueSaturationUI::setupControls()
{
    form_->cbMode->clear();
    form_->cbMode->setIconSize(QSize(0, 0));
    // The item's data is the range number. OnComboBoxChanged reads it back and showRecord searches
    // for it; the text comes from retranslateForm.
    for (int i = 0; i < 7; ++i)
        form_->cbMode->addItem(QString(), i);
    retranslateForm();
    for (QLabel* label : {form_->lblOriginColors, form_->lblResultColors}) {
        label->setMinimumWidth(250);
        label->setMaximumHeight(8);
        label->setScaledContents(true);
    }
    const QColor grey(0x80, 0x80, 0x80);
    // Rows work in whole degrees or percent, while the record keeps other units. The limits here
    // match the clamps in the two slots: 360 on this row is stored as 3.6, and 180 on the range
    // hue row as pi.
    form_->paramHueColorize->setRange(0, 360);
    form_->paramHueColorize->setSliderColors(hueWheelStops());
    form_->paramSaturationColorize->setRange(0, 100);
    form_->paramSaturationColorize->setSliderColors({grey, Qt::red});
    form_->paramLightnessColorize->setRange(-100, 100);
    form_->paramLightnessColorize->setSliderColors({Qt::black, Qt::white});
    form_->paramHue->setRange(-180, 180);
    form_->paramHue->setSliderColors(hueWheelStops());
    form_->paramSaturation->setRange(-100, 100);
    form_->paramSaturation->setSliderColors({grey, Qt::red});
    form_->paramLightness->setRange(-100, 100);
    form_->paramLightness->setSliderColors({Qt::black, Qt::white});
    saturationGradient_ = {grey, Qt::red};
    saturationColorizeGradient_ = {grey, Qt::red};
    for (GUI::Param* row :
         {form_->paramHueColorize, form_->paramSaturationColorize, form_->paramLightnessColorize})
        connect(row, &GUI::Param::valueChanged, this, &Adj_HueSaturationUI::OnParamChangedColorize);
    for (GUI::Param* row : {form_->paramHue, form_->paramSaturation, form_->paramLightness})
        connect(row, &GUI::Param::valueChanged, this, &Adj_HueSaturationUI::OnParamChanged);
    // Besides setting which rows show, this copies the check box into params_.colorize, so a
    // record read before this point would lose its flag.
    OnParamChbColorizeChecked();
    // Connected after the items are in place, because adding the first item to an empty combo box
    // changes its current index and would run the slot during setup.
    connect(form_->cbMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &Adj_HueSaturationUI::OnComboBoxChanged);
    // clicked comes from the user's action and not from setChecked, so showing a record does not
    // count as an edit.
    connect(form_->paramChbColorize, &QCheckBox::clicked, this, &Adj_HueSaturationUI::OnParamChbColorize);
    connect(form_->rangeSelector, &GUI::HueSaturationSlider::valueChanged, this,
            &Adj_HueSaturationUI::OnRangeChanged);
}

// An adjustment of another type leaves params_ as it was. The panel opens on the first range that
// has a shift, and current_ stays within 0 to 6.
void Adj_HueSaturationUI::readRecord(const Adjustment& adjustment)
{
    if (const auto* a = qobject_cast<const Adjustment_HueSaturation*>(&adjustment))
        params_ = a->params;
    current_ = firstEditedRange(params_);
}

void Adj_HueSaturationUI::writeRecord(Adjustment& adjustment) const
{
    if (auto* a = qobject_cast<Adjustment_HueSaturation*>(&adjustment))
        a->params = params_;
}

bool Adj_HueSaturationUI::recordEquals(const Adjustment& adjustment) const
{
    const auto* a = qobject_cast<const Adjustment_HueSaturation*>(&adjustment);
    return a && Params::isEqual(params_, a->params);
}

Presets::Preset::ptr_t Adj_HueSaturationUI::presetOfRecord() const
{
    return Presets::Preset::ptr_t(new sPreset(params_));
}

// A preset of another type resets the record to defaults, where readRecord would keep the old
// values.
void Adj_HueSaturationUI::recordFromPreset(const Presets::Preset& preset)
{
    const auto* p = dynamic_cast<const sPreset*>(&preset);
    params_ = p ? p->params : Params();
    current_ = firstEditedRange(params_);
}

void Adj_HueSaturationUI::showRecord()
{
    {
        GUI::SignalBlocker blocker(form_->paramChbColorize);
        form_->paramChbColorize->setChecked(params_.colorize);
    }
    // The box has to be set first: this call reads it back into params_.colorize, and with the box
    // still in its old state it would overwrite the record's flag.
    OnParamChbColorizeChecked();
    {
        // Without the blocker, a row reporting its new value would store the rounded figure and
        // mark an edit. A hue of 0.5 radians shows as 29 degrees, which would come back as about
        // 0.506.
        GUI::SignalBlocker blocker(QList<QObject*>{form_->paramHueColorize, form_->paramSaturationColorize,
                                                   form_->paramLightnessColorize, form_->paramHue,
                                                   form_->paramSaturation, form_->paramLightness});
        form_->paramHueColorize->setValue(hueSatRound(double(params_.hueColorize) * 100));
        form_->paramSaturationColorize->setValue(hueSatRound(double(params_.saturationColorize) * 100));
        form_->paramLightnessColorize->setValue(hueSatRound(double(params_.lightnessColorize) * 100));
        const Adjustment_HueSaturation::sRange& r = params_.ranges[current_];
        // The range hue is in radians, so pi / 2 shows as 90; the colorize hue above is in
        // hundredths of its row value, so 1.2 shows as 120.
        form_->paramHue->setValue(hueSatRound(double(r.hue) / (kHsPi / 180)));
        form_->paramSaturation->setValue(hueSatRound(double(r.saturation) * 100));
        form_->paramLightness->setValue(hueSatRound(double(r.lightness) * 100));
    }
    {
        GUI::SignalBlocker blocker(form_->rangeSelector);
        if (current_ != 0) {
            const Adjustment_HueSaturation::sRange& r = params_.ranges[current_];
            // Maps an edge from -pi..pi to the slider's 0..1: -pi / 2 gives 0.25 and 0 gives 0.5.
            // An edge beyond either end is shown at that end. OnRangeChanged does the reverse.
            auto pos = [](float edge) {
                return std::clamp(float(double(edge) / (2 * kHsPi) + 0.5), 0.f, 1.f);
            };
            form_->rangeSelector->setValues(pos(r.edge0), pos(r.edge1), pos(r.edge2), pos(r.edge3));
            form_->rangeSelector->enableRange();
        } else {
            form_->rangeSelector->disableRange();
        }
    }
    // Blocked because a change of index would call OnComboBoxChanged, which calls this method
    // again.
    GUI::SignalBlocker blocker(form_->cbMode);
    form_->cbMode->setCurrentIndex(form_->cbMode->findData(current_));
}

// Takes the state from the check box, not from params_, and does not report a change;
// OnParamChbColorize does that for a user's click. The range list is disabled while colorize is
// on, since the colorize values are one set and not kept per range.
void Adj_HueSaturationUI::OnParamChbColorizeChecked()
{
    const bool on = form_->paramChbColorize->isChecked();
    params_.colorize = on;
    form_->paramHue->setVisible(!on);
    form_->paramSaturation->setVisible(!on);
    form_->paramLightness->setVisible(!on);
    form_->paramHueColorize->setVisible(on);
    form_->paramSaturationColorize->setVisible(on);
    form_->paramLightnessColorize->setVisible(on);
    form_->cbMode->setEnabled(!on);
}

void Adj_HueSaturationUI::OnParamChbColorize()
{
    params_.colorize = form_->paramChbColorize->isChecked();
    OnParamChbColorizeChecked();
    recordChanged();
}

void Adj_HueSaturationUI::setSaturationGradient(GUI::Param* row, std::vector<QColor>& kept, double hueDegrees)
{
    kept = {QColor(0x80, 0x80, 0x80), pureHueColor(hueDegrees)};
    row->setSliderColors(kept);
}

void Adj_HueSaturationUI::storeChange(float& field, float value)
{
    if (hueSatNear(field, value))
        return;
    field = value;
    recordChanged();
}

// One slot serves three rows and tells them apart by sender(), so a direct call, which has no
// sender, stores nothing.
void Adj_HueSaturationUI::OnParamChanged(int value)
{
    Adjustment_HueSaturation::sRange& r = params_.ranges[current_];
    QObject* from = sender();
    if (from == form_->paramHue) {
        // Adding 180 turns -180..180 into 0..360, which matches the colours on the hue row: 0 in
        // the middle gives 180, cyan, the colour under the handle.
        setSaturationGradient(form_->paramSaturation, saturationGradient_, double(value) + 180);
        storeChange(r.hue, float(std::clamp(double(value) * (kHsPi / 180), -kHsPi, kHsPi)));
    } else if (from == form_->paramSaturation) {
        storeChange(r.saturation, std::clamp(float(value) / 100.f, -1.f, 1.f));
    } else if (from == form_->paramLightness) {
        storeChange(r.lightness, std::clamp(float(value) / 100.f, -1.f, 1.f));
    }
}

void Adj_HueSaturationUI::OnParamChangedColorize(int value)
{
    QObject* from = sender();
    if (from == form_->paramHueColorize) {
        // This row already runs from 0 to 360, and pureHueColor wraps the extra turn: 120 becomes
        // 480, then 120 again, which is green.
        setSaturationGradient(form_->paramSaturationColorize, saturationColorizeGradient_,
                              double(value) + 360);
        storeChange(params_.hueColorize, std::clamp(float(value) / 100.f, 0.f, 3.6f));
    } else if (from == form_->paramSaturationColorize) {
        storeChange(params_.saturationColorize, std::clamp(float(value) / 100.f, 0.f, 1.f));
    } else if (from == form_->paramLightnessColorize) {
        storeChange(params_.lightnessColorize, std::clamp(float(value) / 100.f, -1.f, 1.f));
    }
}

// Switches the range on show without changing the record, so recordChanged is not called. An index
// of -1, meaning no selection, has no valid data and is ignored.
void Adj_HueSaturationUI::OnComboBoxChanged(int index)
{
    const QVariant data = form_->cbMode->itemData(index);
    if (!data.isValid())
        return;
    current_ = std::clamp(data.toInt(), 0, 6);
    showRecord();
}

// Range 0 has its selector disabled and no edges to edit. For the others all four edges are
// rewritten together, so a position of 0.25 becomes -pi / 2, and the change is reported without
// the tolerance test of storeChange.
void Adj_HueSaturationUI::OnRangeChanged()
{
    if (current_ == 0)
        return;
    const std::array<float, 4> u = form_->rangeSelector->values();
    Adjustment_HueSaturation::sRange& r = params_.ranges[current_];
    auto edge = [](float f) { return float(double(f) * 2 * kHsPi - kHsPi); };
    r.edge0 = edge(u[0]);
    r.edge1 = edge(u[1]);
    r.edge2 = edge(u[2]);
    r.edge3 = edge(u[3]);
    recordChanged();
}

void Adj_HueSaturationUI::started()
{
    // After the frame's own update, so the bar follows what reached the document.
    connect(this, &AdjustmentPanel::DefferedUpdate, this, &Adj_HueSaturationUI::updateResultBar);
    // If the panel was shown before the form existed, showEvent found no labels to paint, so it is
    // made up for here; otherwise the next showEvent paints them.
    if (isVisible())
        paintSpectrum();
}

void Adj_HueSaturationUI::updateResultBar()
{
    const auto* edited = qobject_cast<const Adjustment_HueSaturation*>(editedAdjustment());
    if (!edited || isAccepted())
        return;
    if (!precalc_)
        precalc_ =
            SharedPtr<Adjustment_HueSaturation::sPrecalcParams>(new Adjustment_HueSaturation::sPrecalcParams);
    Adjustment_HueSaturation::sPrecalcParams* cache = precalc_.data();
    // DefferedUpdate can fire with the parameters unchanged; the table and picture are then kept.
    if (Params::isEqual(cache->params, edited->params))
        return;
    // fillTable takes no arguments, so the new parameters have to be in the cache before it runs.
    cache->params = edited->params;
    cache->fillTable();
    resultBar_ = QImage(kHsBarColumns, 8, QImage::Format_ARGB32);
    QPainter p(&resultBar_);
    for (int i = 0; i < kHsBarColumns; ++i) {
        const float* cell = cache->table.data() + std::size_t(i) * 7;
        // Adds the column's hue shift, in radians, to its own hue, both as parts of a turn. A
        // shift of pi / 2 at column 896 gives 0.25 + 0.875 = 1.125, wrapped to 0.125.
        double hue = double(cell[4]) / (2 * kHsPi) + double(i) / 1024;
        if (hue > 1)
            hue -= 1;
        else if (hue < 0)
            hue += 1;
        // The bar starts from fully saturated colours at half lightness, so zero entries leave
        // them unchanged and a positive saturation entry has no further effect. The clamps matter
        // because QColor::fromHslF accepts only 0 to 1.
        const double saturation = std::clamp(0.70710677 * double(cell[5]) + 1, 0.0, 1.0);
        const double lightness = std::clamp(0.5 * double(cell[6]) + 0.5, 0.0, 1.0);
        p.setPen(QColor::fromHslF(std::clamp(hue, 0.0, 1.0), saturation, lightness, 1.0));
        p.drawLine(i, 0, i, 8);
    }
    // Painting has to end before the image is converted to a pixmap.
    p.end();
    form_->lblResultColors->setPixmap(QPixmap::fromImage(resultBar_));
}

void Adj_HueSaturationUI::showEvent(QShowEvent* event)
{
    AdjustmentPanel::showEvent(event);
    paintSpectrum();
}

void Adj_HueSaturationUI::paintSpectrum()
{
    // The form is built by `start`, which a host may call after the first show.
    if (!form_->lblOriginColors || !form_->lblOriginColors->pixmap(Qt::ReturnByValue).isNull())
        return;
    QImage spectrum(kHsBarColumns, 8, QImage::Format_ARGB32);
    QPainter p(&spectrum);
    for (int i = 0; i < kHsBarColumns; ++i) {
        p.setPen(QColor::fromHslF(double(i) / kHsBarColumns, 1.0, 0.5, 1.0));
        p.drawLine(i, 0, i, 8);
    }
    p.end();
    resultBar_ = spectrum;
    const QPixmap picture = QPixmap::fromImage(spectrum);
    form_->lblOriginColors->setPixmap(picture);
    // The result bar starts as the same unshifted spectrum, until updateResultBar finds changed
    // parameters.
    form_->lblResultColors->setPixmap(picture);
}

} // namespace Orvik::Document
