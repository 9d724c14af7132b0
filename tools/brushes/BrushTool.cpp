/*
 * Keeps the parameter record of the five brush kinds in step with two sets of controls. A change
 * made in a control, read from a stored map, or brought by the defaults or a refused pop-up ends
 * in params_, mostly through a setter that then writes the value to the panel and the pop-up. The
 * setters store first and return early on an equal value, which ends the echo when a control
 * signals the value it was just given. Writing a map, setting defaults and undoing a pop-up follow
 * toolId() at the time of the call, while reading a map takes whatever known keys it holds.
 */
#include "tools/brushes/BrushTool.h"

#include "tools/brushes/BrushStroke.h"

#include "gui/widgets/ColorButton.h"
#include "gui/widgets/OrvikDualParam.h"
#include "gui/widgets/OrvikParam.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QToolButton>

#include <algorithm>

namespace Orvik {

namespace {

// Returns false when the key is absent, leaving out untouched, and also when the value does not
// convert. In the second case out has already been overwritten with 0, so callers may use it only
// after a true result.
bool readInt(const ToolParameterMap& map, const char* key, int* out)
{
    const auto it = map.constFind(QLatin1String(key));
    if (it == map.constEnd())
        return false;
    bool ok = false;
    *out = it->toInt(&ok);
    return ok;
}

bool readDouble(const ToolParameterMap& map, const char* key, double* out)
{
    const auto it = map.constFind(QLatin1String(key));
    if (it == map.constEnd())
        return false;
    bool ok = false;
    *out = it->toDouble(&ok);
    return ok;
}

bool readBool(const ToolParameterMap& map, const char* key, bool* out)
{
    // toBool() reports no failure, so convertibility is tested beforehand; a value of an
    // unsuitable type then leaves the current setting alone instead of reading as false.
    const auto it = map.constFind(QLatin1String(key));
    if (it == map.constEnd() || !it->canConvert<bool>())
        return false;
    *out = it->toBool();
    return true;
}

} // namespace

// The stroke state is created with the tool and not at the first press, because stroke()
// dereferences stroke_ without a test.
BrushTool::BrushTool(bool secondView, QObject* parent)
    : ThreadTool(secondView, parent), stroke_(std::make_unique<BrushStroke>())
{
    setHardnessShown(true);
}

// Stop() is called in this body and not left to the base destructor: by then stroke_ is destroyed
// and virtual calls no longer reach this class.
BrushTool::~BrushTool()
{
    qWarning("~BrushTool() exec");
    // The work thread calls this object's overrides.
    Stop();
}

// Takes both a live widget and a built set. Controls holds plain pointers that Qt does not clear
// when the widgets are deleted, so strength alone proves nothing; a widget without strength has
// not had its controls built.
const BrushTool::Controls* BrushTool::controls(bool popup) const
{
    if (popup)
        return contextUI() && popupControls_.strength ? &popupControls_ : nullptr;
    return paramsUI() && panelControls_.strength ? &panelControls_ : nullptr;
}

// ---- setters

void BrushTool::setPenOpacity(int n)
{
    n = std::clamp(n, 1, 100);
    if (n == params_.penOpacity)
        return;
    // Stored before the controls are touched: a valueChanged coming back from setValue meets the
    // early return above instead of going round again.
    params_.penOpacity = n;
    forEachControls([n](Controls& c) { c.strength->setValue(n); });
}

void BrushTool::setBlurRadius(double n)
{
    n = std::clamp(n, 0.5, 15.0);
    if (n == params_.blurRadius)
        return;
    params_.blurRadius = n;
    forEachControls([n](Controls& c) { c.blurRadius->setDoubleValue(n); });
}

void BrushTool::setSampling(bool x)
{
    if (x == params_.sampling)
        return;
    params_.sampling = x;
    // The toggled signal of each box also enables or disables the tolerance beside it, so that
    // state needs no handling here.
    forEachControls([x](Controls& c) { c.sampling->setChecked(x); });
}

void BrushTool::setTolerance(int x)
{
    if (x == params_.tolerance)
        return;
    params_.tolerance = x;
    forEachControls([x](Controls& c) { c.tolerance->setValue(x); });
}

void BrushTool::setEraseDecont(bool x)
{
    params_.erasedecont = x;
}

void BrushTool::setThresholds(int thresh, int trans)
{
    // The pair counts as unchanged only when both values match, since the control takes and
    // reports them together.
    if (thresh == params_.threshold && trans == params_.transition)
        return;
    params_.threshold = thresh;
    params_.transition = trans;
    forEachControls([thresh, trans](Controls& c) { c.keepDrop->setValues(thresh, trans); });
}

void BrushTool::setAlphaPower(int power)
{
    if (power == params_.alphaPower)
        return;
    params_.alphaPower = power;
    forEachControls([power](Controls& c) { c.sensitivity->setValue(power); });
}

void BrushTool::setDecont(bool x)
{
    if (x == params_.decont)
        return;
    params_.decont = x;
    forEachControls([x](Controls& c) { c.recoveryGroup->setChecked(x); });
}

void BrushTool::setRecovery(int x)
{
    if (x == params_.recovery)
        return;
    params_.recovery = x;
    forEachControls([x](Controls& c) { c.recoveryStrength->setValue(x); });
}

void BrushTool::setRecoveryColor(int x)
{
    if (x == params_.recoveryColor)
        return;
    params_.recoveryColor = x;
    forEachControls([x](Controls& c) { c.recoveryColor->setColor(x); });
}

void BrushTool::setMagicLab(bool x)
{
    if (x == params_.useLab)
        return;
    params_.useLab = x;
    forEachControls([x](Controls& c) { c.useLab->setChecked(x); });
}

void BrushTool::setMagicWeight(bool x)
{
    if (x == params_.useWeight)
        return;
    params_.useWeight = x;
    forEachControls([x](Controls& c) { c.useWeights->setChecked(x); });
}

void BrushTool::setMode(int mode)
{
    if (mode != params_.mode)
        params_.mode = mode;
    // Runs for an unchanged mode too, so the buttons are brought back in line with params_
    // whatever their state was.
    forEachControls([this](Controls& c) { showMode(c); });
}

void BrushTool::showMode(Controls& c)
{
    const int mode = params_.mode;
    // An exclusive group keeps one button checked; a mode outside the three
    // shows none.
    c.modes->setExclusive(false);
    c.clean->setChecked(mode == kClean);
    c.calculate->setChecked(mode == kCalculate);
    c.repair->setChecked(mode == kRepair);
    c.modes->setExclusive(true);
    // Foreground recovery is offered in Calculate mode only; disabling the group leaves its check
    // mark and params_.decont as they are.
    c.recoveryGroup->setEnabled(mode == kCalculate);
}

void BrushTool::modeChanged()
{
    QObject* s = sender();
    // The sender can belong to either set, so both are searched. Sets not built yet have null
    // buttons and are skipped. setMode then marks the same mode in the other set.
    for (Controls* c : {&panelControls_, &popupControls_}) {
        if (!c->clean)
            continue;
        if (s == c->clean)
            setMode(kClean);
        else if (s == c->calculate)
            setMode(kCalculate);
        else if (s == c->repair)
            setMode(kRepair);
    }
}

// ---- parameter maps

void BrushTool::getToolParameters(ToolParameterMap& map)
{
    ThreadTool::getToolParameters(map);
    const sParams& p = params_;
    // Only the keys of the current kind are written, so a map saved for Blur carries no penOpacity
    // and leaves that value alone when read back.
    switch (toolId()) {
    case kMagic:
        map.insert(QStringLiteral("mode"), p.mode);
        map.insert(QStringLiteral("threshold"), p.threshold);
        map.insert(QStringLiteral("transition"), p.transition);
        map.insert(QStringLiteral("alphaPower"), p.alphaPower);
        map.insert(QStringLiteral("decont"), p.decont);
        map.insert(QStringLiteral("recovery"), p.recovery);
        map.insert(QStringLiteral("recoveryColor"), p.recoveryColor);
        map.insert(QStringLiteral("useLab"), p.useLab);
        map.insert(QStringLiteral("useWeight"), p.useWeight);
        break;
    case kRestore:
    case kDesaturation:
        map.insert(QStringLiteral("penOpacity"), p.penOpacity);
        break;
    case kErase:
        map.insert(QStringLiteral("penOpacity"), p.penOpacity);
        map.insert(QStringLiteral("sampling"), p.sampling);
        map.insert(QStringLiteral("tolerance"), p.tolerance);
        map.insert(QStringLiteral("erasedecont"), p.erasedecont);
        break;
    case kBlur:
        map.insert(QStringLiteral("blurRadius"), p.blurRadius);
        break;
    default:
        break;
    }
}

void BrushTool::setToolParameters(const ToolParameterMap& map)
{
    ThreadTool::setToolParameters(map);
    // Stored maps come from settings and projects: every value is brought
    // into the range its control offers.
    int i = 0;
    double d = 0;
    bool b = false;
    if (readInt(map, "penOpacity", &i))
        setPenOpacity(i);
    if (readDouble(map, "blurRadius", &d))
        setBlurRadius(d);
    if (readBool(map, "sampling", &b))
        setSampling(b);
    if (readInt(map, "tolerance", &i))
        setTolerance(std::clamp(i, 1, 100));
    if (readBool(map, "erasedecont", &b))
        params_.erasedecont = b;
    // A mode outside 1 to 3 falls back to Calculate, so a stored 7 becomes 3.
    if (readInt(map, "mode", &i))
        setMode(i >= kClean && i <= kCalculate ? i : kCalculate);
    int threshold = 0;
    int transition = 0;
    // Both keys must be readable or neither is used. transition is clamped first because it is the
    // upper bound for threshold, and std::clamp needs a bound that is not below 0: a stored 95 and
    // 80 give threshold 80, transition 80.
    if (readInt(map, "threshold", &threshold) && readInt(map, "transition", &transition)) {
        transition = std::clamp(transition, 0, 100);
        threshold = std::clamp(threshold, 0, transition);
        setThresholds(threshold, transition);
    }
    if (readInt(map, "alphaPower", &i))
        setAlphaPower(std::clamp(i, -50, 50));
    if (readBool(map, "decont", &b))
        setDecont(b);
    if (readInt(map, "recovery", &i))
        setRecovery(std::clamp(i, 0, 100));
    // Takes the full int range: the colour is packed ARGB, so an opaque one is a negative number.
    if (readInt(map, "recoveryColor", &i))
        setRecoveryColor(i);
    if (readBool(map, "useLab", &b))
        setMagicLab(b);
    if (readBool(map, "useWeight", &b))
        setMagicWeight(b);
}

// ---- defaults and the pop-up's answer

void BrushTool::setDefaults()
{
    // A freshly built record supplies the initial values declared in the header; the parameters of
    // the other kinds stay as they are.
    const sParams initial;
    switch (toolId()) {
    case kRestore:
    case kDesaturation:
        setPenOpacity(initial.penOpacity);
        break;
    case kErase:
        setPenOpacity(initial.penOpacity);
        setSampling(false);
        setTolerance(initial.tolerance);
        setEraseDecont(false);
        break;
    case kBlur:
        setBlurRadius(initial.blurRadius);
        break;
    case kMagic:
        setMode(kCalculate);
        setThresholds(initial.threshold, initial.transition);
        setAlphaPower(0);
        setDecont(false);
        // Set Defaults puts a lower recovery than a fresh tool has.
        setRecovery(25);
        setRecoveryColor(0);
        setMagicLab(false);
        setMagicWeight(false);
        break;
    default:
        break;
    }
    ThreadTool::setDefaults();
}

void BrushTool::AcceptContextUI(bool ok)
{
    // Edits in the pop-up reach params_ at once, so accepting needs no copying. Refusing puts back
    // the record CreateContextUI saved, for the current kind, and the setters return the panel's
    // controls to it as well.
    if (!ok) {
        const sParams s = saved_;
        switch (toolId()) {
        case kRestore:
        case kDesaturation:
            setPenOpacity(s.penOpacity);
            break;
        case kErase:
            setPenOpacity(s.penOpacity);
            setSampling(s.sampling);
            setTolerance(s.tolerance);
            params_.erasedecont = s.erasedecont;
            break;
        case kBlur:
            setBlurRadius(s.blurRadius);
            break;
        case kMagic:
            setThresholds(s.threshold, s.transition);
            setAlphaPower(s.alphaPower);
            setMode(s.mode);
            setDecont(s.decont);
            setRecovery(s.recovery);
            setRecoveryColor(s.recoveryColor);
            setMagicLab(s.useLab);
            setMagicWeight(s.useWeight);
            break;
        default:
            break;
        }
    }
    ThreadTool::AcceptContextUI(ok);
}

void BrushTool::emitPicker()
{
    // The signal carries the clicked button, which tells the receiver whether the panel or the
    // pop-up asked.
    if (auto* button = qobject_cast<QAbstractButton*>(sender()))
        emit pickerClicked(button);
}

} // namespace Orvik
