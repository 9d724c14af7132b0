// The solid gradient map preset and its list (no widgets). The preset
// holds the adjustment's keys straight in its group.
#include "panels/adjustments/GradientMapSolidUI.h"
#include "panels/adjustments/PresetListHolder.h"
#include "panels/presets/Presets.h"

#include <algorithm>
#include <cmath>

namespace Orvik::Document {

using DataStorage::ColorExchange;
using DataStorage::GradientData;

// Compares the stops pairwise by index, so the same stops in another order count as different, and
// two empty lists are equal. Positions may differ by up to 1e-6, while opacity and the flags must
// match exactly. The gradient's own smoothness is not looked at here; equal adds that test.
bool GradientMapSolidUI::equalStops(const GradientData& a, const GradientData& b)
{
    if (a.stops.size() != b.stops.size())
        return false;
    for (std::size_t i = 0; i < a.stops.size(); ++i) {
        const GradientData::Stop& x = a.stops[i];
        const GradientData::Stop& y = b.stops[i];
        if (std::fabs(x.position - y.position) > 1e-6f || x.colorEnabled != y.colorEnabled ||
            x.opacityEnabled != y.opacityEnabled || x.opacity != y.opacity ||
            !x.color.isEqual(y.color, false))
            return false;
    }
    return true;
}

// There are two separate smoothness values, one in the record and one inside the gradient, and
// both must match.
bool GradientMapSolidUI::equal(const Params& a, const Params& b)
{
    return a.smoothness == b.smoothness && a.useAlpha == b.useAlpha && equalStops(a.gradient, b.gradient) &&
           a.gradient.smoothness == b.gradient.smoothness;
}

void GradientMapSolidUI::sPreset::Save(SettingsGroupRW& group) const
{
    group.setValue(QStringLiteral("Smoothness"), params.smoothness);
    group.setValue(QStringLiteral("UseAlpha"), params.useAlpha);
    group.setValue(QStringLiteral("GradientSmooth"), int(params.gradient.smoothness));
    const auto& stops = params.gradient.stops;
    SettingsArrayRW array(group, QStringLiteral("gradientsPoints"), int(stops.size()));
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const GradientData::Stop& s = stops[i];
        // Selects the element that the following setValue calls write to, so it has to come before
        // them.
        array.setIndex(int(i));
        array.setValue(QStringLiteral("color"), colorToString(s.color.toQColor()));
        array.setValue(QStringLiteral("opacity"), int(s.opacity));
        array.setValue(QStringLiteral("position"), s.position);
        array.setValue(QStringLiteral("colorEnabled"), s.colorEnabled);
        array.setValue(QStringLiteral("opacityEnabled"), s.opacityEnabled);
    }
}

void GradientMapSolidUI::sPreset::Load(const SettingsGroupRO& group)
{
    params.smoothness = readFiniteFloat(group, QStringLiteral("Smoothness"), 100.0f);
    params.useAlpha = group.value(QStringLiteral("UseAlpha"), false).toBool();
    // The upper limit is the largest float below 2^31. 2147483647 has no exact float and would
    // round up to 2^31, which overflows int. Fractions are cut, so 50.9 loads as 50.
    params.gradient.smoothness = int(std::clamp(
        readFiniteFloat(group, QStringLiteral("GradientSmooth"), 100.0f), -2147483648.0f, 2147483520.0f));
    auto& stops = params.gradient.stops;
    // Without this, loading into a preset that already has stops would append to them.
    stops.clear();
    // Only the stops really stored, at most kMaxPresetStops, whatever
    // "size" claims; positions 0..1 in order, opacities 0..100.
    SettingsArrayRO array(group, QStringLiteral("gradientsPoints"));
    // items holds the indexes of the elements found, which need not be consecutive. If it holds 0,
    // 2 and 5, the loop visits those three and they become stops 0, 1 and 2 before sorting.
    const std::vector<int> items = presentArrayItems(array);
    for (std::size_t n = 0; n < items.size() && n < std::size_t(kMaxPresetStops); ++n) {
        array.setIndex(items[n]);
        GradientData::Stop s;
        // A stop stored without a colour gets the text for black.
        s.color = ColorExchange(
            colorFromString(array.value(QStringLiteral("color"), QStringLiteral("RGB(0/0/0)")).toString()));
        // Limited first and then cut to a whole number: 130 gives 100 and 49.9 gives 49.
        s.opacity = int(std::clamp(readFiniteFloat(array, QStringLiteral("opacity"), 0.0f), 0.0f, 100.0f));
        s.position = std::clamp(readFiniteFloat(array, QStringLiteral("position"), 0.0f), 0.0f, 1.0f);
        s.colorEnabled = array.value(QStringLiteral("colorEnabled"), false).toBool();
        s.opacityEnabled = array.value(QStringLiteral("opacityEnabled"), false).toBool();
        stops.push_back(s);
    }
    // The sort is stable so that stops sharing a position, such as two at 0.5, keep their stored
    // order. equalStops compares by index, so swapping them would make a reloaded gradient differ
    // from the one saved.
    std::stable_sort(
        stops.begin(), stops.end(),
        [](const GradientData::Stop& a, const GradientData::Stop& b) { return a.position < b.position; });
}

Presets::Preset::ptr_t Presets_GradientMapSolidUI::CreatePreset() const
{
    return Preset::ptr_t(new GradientMapSolidUI::sPreset);
}

Presets_GradientMapSolidUI* Presets_GradientMapSolidUI::instance()
{
    return PresetListHolder<Presets_GradientMapSolidUI>::instance();
}

} // namespace Orvik::Document
