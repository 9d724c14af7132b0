// The panel's parameter rows: their ranges, the record they stand for and
// the settings group "RefineEdge" they are kept in between openings.
#include "masking/refine/RefineEdgeUI.h"

#include "app/OrvikApplication.h"
#include "app/SettingsGroup.h"
#include "gui/widgets/OrvikDualParam.h"
#include "gui/widgets/OrvikParam.h"
#include "gui/widgets/ParamDbl.h"
#include "gui/widgets/PowerParam.h"
#include "masking/refine/RefineEdgeForm.h"

#include <QRadioButton>
#include <QSignalBlocker>

#include <cmath>
#include <memory>

namespace Orvik {

using ns_RefineEdge::calcParams;

namespace {

// Picks the group to work on: a copy of the caller's group if one is given, otherwise the
// application's own. The result is null when there is neither a group nor an application object,
// so callers must test it.
std::unique_ptr<SettingsGroupRW> refineGroup(const SettingsGroupRW* settings)
{
    if (settings)
        return std::make_unique<SettingsGroupRW>(*settings);
    if (auto* app = OrvikApplication::instance())
        return std::make_unique<SettingsGroupRW>(app->settingsGroup(QStringLiteral("RefineEdge")));
    return nullptr;
}

} // namespace

// Rounds to the nearest tenth, halves upward: 2.5 gives floor(25.5) = 25 and 0.25 gives floor(3.0)
// = 3. Plain truncation could lose a tenth when the product lands just below a whole number.
int RefineEdgeUI::featherTenths(double feather)
{
    return int(std::floor(feather * 10.0 + 0.5));
}

// The ranges are set before the signals are connected, so setting them up cannot trigger
// paramChanged.
void RefineEdgeUI::setupParamRows()
{
    ui->vThresTrans->setMinDistance(5);
    ui->vThresTrans->setRange(-10, 100, 0.0, 0.0);
    ui->pwrEdgeRadius->setRange(0, 250, 50);
    // One decimal matches the tenths stored in the record; the range of 0 to 100 becomes 0 to 1000
    // there.
    ui->vFeather->setDecimals(1);
    ui->vFeather->setNonLinearRange(0.0, 100.0, 30.0);
    ui->vSmooth->setRange(0, 100);
    ui->vContrast->setRange(0, 100);
    ui->vDesaturate->setRange(0, 100);
    ui->vShift->setRange(-100, 100);
    // The decontamination row is built but never used: its field stays 0.
    ui->vDecontame->hide();

    connect(ui->vThresTrans, &OrvikDualParam::valueChanged, this, [this] { paramChanged(); });
    connect(ui->pwrEdgeRadius, &PowerParam::valueChanged, this, [this] { paramChanged(); });
    // valueChanged is overloaded in OrvikParam, so the int version has to be named.
    for (OrvikParam* row : {ui->vSmooth, ui->vContrast, ui->vShift, ui->vDesaturate})
        connect(row, qOverload<int>(&OrvikParam::valueChanged), this, [this] { paramChanged(); });
    connect(ui->vFeather, &GUI::ParamDbl::valueChanged, this, [this] { paramChanged(); });
}

// The counterpart of readParams. The blockers last until the function returns, so loading a whole
// record does not call paramChanged once per row. The radio buttons need none: only their clicked
// signal is connected, and setChecked does not emit it.
void RefineEdgeUI::setParams(const calcParams& p)
{
    const QSignalBlocker b1(ui->vThresTrans), b2(ui->pwrEdgeRadius), b3(ui->vSmooth), b4(ui->vFeather),
        b5(ui->vContrast), b6(ui->vShift), b7(ui->vDesaturate);
    ui->vThresTrans->setValues(p.thresDrop, p.transDrop);
    ui->pwrEdgeRadius->setValue(p.edgeRadius);
    ui->vSmooth->setIntValue(p.smooth);
    ui->vFeather->setValue(double(p.feather) / 10.0);
    ui->vContrast->setIntValue(p.contrast);
    ui->vShift->setIntValue(p.shift);
    ui->vDesaturate->setIntValue(p.desaturate);
    // If the record asks for the selection but that button is disabled, both buttons stay as they
    // are.
    if (p.maskMode)
        ui->btnUseMask->setChecked(true);
    else if (ui->btnUseSelect->isEnabled())
        ui->btnUseSelect->setChecked(true);
}

// Starts from a default record, so a field without a row here keeps its default.
calcParams RefineEdgeUI::readParams() const
{
    calcParams p;
    ui->vThresTrans->values(&p.thresDrop, &p.transDrop);
    p.edgeRadius = ui->pwrEdgeRadius->value();
    p.smooth = ui->vSmooth->value();
    p.feather = featherTenths(ui->vFeather->value());
    p.contrast = ui->vContrast->value();
    p.shift = ui->vShift->value();
    p.desaturate = ui->vDesaturate->value();
    p.maskMode = ui->btnUseMask->isChecked() ? 1 : 0;
    return p;
}

// Each key that is absent falls back to the default of calcParams. The choice between mask and
// selection is not stored; it is taken from the buttons so that setParams hands it back.
void RefineEdgeUI::readSettings(const SettingsGroupRW* settings)
{
    calcParams p;
    p.maskMode = ui->btnUseMask->isChecked() ? 1 : 0;
    if (const auto g = refineGroup(settings)) {
        p.thresDrop = g->value(QStringLiteral("ThresDrop"), p.thresDrop).toInt();
        p.transDrop = g->value(QStringLiteral("TransDrop"), p.transDrop).toInt();
        p.edgeRadius = g->value(QStringLiteral("EdgeRadius"), p.edgeRadius).toInt();
        p.smooth = g->value(QStringLiteral("Smooth"), p.smooth).toInt();
        p.feather = g->value(QStringLiteral("Feather"), p.feather).toInt();
        p.contrast = g->value(QStringLiteral("Contrast"), p.contrast).toInt();
        p.shift = g->value(QStringLiteral("Shift"), p.shift).toInt();
        p.desaturate = g->value(QStringLiteral("Desaturate"), p.desaturate).toInt();
        viewMode = g->value(QStringLiteral("ViewMode"), 0).toInt();
    }
    // Accepts 0 to 6. A stored 7 would be the list's last entry, which the constructor disables,
    // so it falls back to 0 just as -1 does.
    if (viewMode < 0 || viewMode >= 7)
        viewMode = 0;
    setParams(p);
}

// Saves what the widgets show now, under the same keys and units that readSettings expects;
// Feather is written in tenths. Without a group nothing is saved.
void RefineEdgeUI::writeSettings(const SettingsGroupRW* settings) const
{
    const auto g = refineGroup(settings);
    if (!g)
        return;
    const calcParams p = readParams();
    g->setValue(QStringLiteral("ThresDrop"), p.thresDrop);
    g->setValue(QStringLiteral("TransDrop"), p.transDrop);
    g->setValue(QStringLiteral("EdgeRadius"), p.edgeRadius);
    g->setValue(QStringLiteral("Smooth"), p.smooth);
    g->setValue(QStringLiteral("Feather"), p.feather);
    g->setValue(QStringLiteral("Contrast"), p.contrast);
    g->setValue(QStringLiteral("Shift"), p.shift);
    g->setValue(QStringLiteral("Desaturate"), p.desaturate);
    g->setValue(QStringLiteral("ViewMode"), viewMode);
}

} // namespace Orvik
