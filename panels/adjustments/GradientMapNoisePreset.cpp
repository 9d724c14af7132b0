// The noise gradient map preset and its list (no widgets). The preset
// holds the adjustment's own keys straight in its group, limited as the
// adjustment limits them.
#include "panels/adjustments/GradientMapNoiseUI.h"
#include "panels/adjustments/PresetListHolder.h"
#include "panels/presets/Presets.h"

#include <algorithm>
#include <cmath>

namespace Orvik::Document {

namespace {

// Reads one end of a channel's range as a fraction and limits it to 0..1, so a stored 1.7 loads as
// 1 and -0.2 as 0.
float noiseBound(const SettingsGroupRO& group, const char* key, float def)
{
    return std::clamp(readFiniteFloat(group, QLatin1String(key), def), 0.0f, 1.0f);
}

// An integer key; missing, unreadable, NaN or infinite gives def.
double noiseNumber(const SettingsGroupRO& group, const char* key, double def)
{
    bool ok = false;
    const double v = group.value(QLatin1String(key), def).toDouble(&ok);
    // A parse can succeed and still yield NaN or infinity, so ok alone is not enough. Load casts
    // the result to an integer, which is undefined for such values. The range is left for the
    // caller to check.
    return ok && std::isfinite(v) ? v : def;
}

} // namespace

// The floats are compared without tolerance, so a bound of 0.333 differs from one of 0.33 although
// the panel shows 33 for both.
bool GradientMapNoiseUI::equal(const Params& a, const Params& b)
{
    return a.colorModelType == b.colorModelType && a.seed == b.seed && a.channel1Min == b.channel1Min &&
           a.channel1Max == b.channel1Max && a.channel2Min == b.channel2Min &&
           a.channel2Max == b.channel2Max && a.channel3Min == b.channel3Min &&
           a.channel3Max == b.channel3Max && a.roughness == b.roughness &&
           a.useTransparency == b.useTransparency && a.dithering == b.dithering;
}

// The key strings are the stored format, and Load reads the same ones. Renaming a key here alone
// would make Load use its fallback for that field.
void GradientMapNoiseUI::sPreset::Save(SettingsGroupRW& group) const
{
    group.setValue(QStringLiteral("ColorModelType"), int(params.colorModelType));
    group.setValue(QStringLiteral("Seed"), params.seed);
    group.setValue(QStringLiteral("Channel1Min"), params.channel1Min);
    group.setValue(QStringLiteral("Channel1Max"), params.channel1Max);
    group.setValue(QStringLiteral("Channel2Min"), params.channel2Min);
    group.setValue(QStringLiteral("Channel2Max"), params.channel2Max);
    group.setValue(QStringLiteral("Channel3Min"), params.channel3Min);
    group.setValue(QStringLiteral("Channel3Max"), params.channel3Max);
    group.setValue(QStringLiteral("Roughness"), params.roughness);
    group.setValue(QStringLiteral("UseTransparency"), params.useTransparency);
    group.setValue(QStringLiteral("Dithering"), params.dithering);
}

void GradientMapNoiseUI::sPreset::Load(const SettingsGroupRO& group)
{
    // A default record supplies the fallbacks, so a group that lacks a key ends up with the
    // adjustment's own default for most fields.
    const Params d;
    const double model = noiseNumber(group, "ColorModelType", 0);
    // The range test comes before the cast because converting a double outside the target type's
    // range is undefined. A stored -1 gives the default, and 2.7 is cut to 2. Numbers above 2 are
    // kept even though the panel has no rows for them.
    params.colorModelType = model >= 0 && model <= 4294967295.0 ? std::uint32_t(model) : d.colorModelType;
    const double seed = noiseNumber(group, "Seed", 0);
    // The whole signed 32-bit range is accepted here, which is wider than the 0..1000 of the
    // panel's seed box.
    params.seed = seed >= -2147483648.0 && seed <= 2147483647.0 ? std::int32_t(seed) : d.seed;
    params.channel1Min = noiseBound(group, "Channel1Min", d.channel1Min);
    params.channel1Max = noiseBound(group, "Channel1Max", d.channel1Max);
    params.channel2Min = noiseBound(group, "Channel2Min", d.channel2Min);
    params.channel2Max = noiseBound(group, "Channel2Max", d.channel2Max);
    params.channel3Min = noiseBound(group, "Channel3Min", d.channel3Min);
    params.channel3Max = noiseBound(group, "Channel3Max", d.channel3Max);
    // Roughness is held on a 0..100 scale, unlike the channel bounds, so it cannot go through
    // noiseBound.
    params.roughness =
        std::clamp(readFiniteFloat(group, QStringLiteral("Roughness"), d.roughness), 0.0f, 100.0f);
    params.useTransparency = group.value(QStringLiteral("UseTransparency"), false).toBool();
    params.dithering = group.value(QStringLiteral("Dithering"), false).toBool();
}

Presets::Preset::ptr_t Presets_GradientMapNoiseUI::CreatePreset() const
{
    return Preset::ptr_t(new GradientMapNoiseUI::sPreset);
}

Presets_GradientMapNoiseUI* Presets_GradientMapNoiseUI::instance()
{
    return PresetListHolder<Presets_GradientMapNoiseUI>::instance();
}

} // namespace Orvik::Document
