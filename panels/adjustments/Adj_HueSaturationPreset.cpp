// The hue/saturation preset and its list (no widgets).
#include "panels/adjustments/Adj_HueSaturationUI.h"
#include "panels/adjustments/PresetListHolder.h"
#include "panels/presets/Presets.h"

#include <cmath>

namespace Orvik::Document {

void Adj_HueSaturationUI::sPreset::Save(SettingsGroupRW& group) const
{
    Adjustment_HueSaturation::writeParams(params, group);
}

void Adj_HueSaturationUI::sPreset::Load(const SettingsGroupRO& group)
{
    // The adjustment's keys, read to the one item per range the record has
    // whatever "size" claims; a value that is not finite is its default.
    const Params d;
    // Starting from defaults means a key or item missing from the group leaves the default value,
    // not one kept from an earlier load.
    params = d;
    SettingsArrayRO array(group, QStringLiteral("Params"));
    params.colorize = array.value(QStringLiteral("Colorize"), false).toBool();
    params.hueColorize = readFiniteFloat(array, QStringLiteral("HueColorize"), d.hueColorize);
    params.saturationColorize =
        readFiniteFloat(array, QStringLiteral("SaturationColorize"), d.saturationColorize);
    params.lightnessColorize =
        readFiniteFloat(array, QStringLiteral("LightnessColorize"), d.lightnessColorize);
    // One item per range at most: the first seven items, whatever "size"
    // claims; an item without "Model" is skipped.
    for (int i = 0; i < 7; ++i) {
        array.setIndex(i);
        if (!array.contains(QStringLiteral("Model")))
            continue;
        const int model = array.value(QStringLiteral("Model"), 0).toInt();
        // A number outside 0 to 6 has no entry in ranges, so reading stops here; items already
        // read stay, and later ones are not looked at.
        if (model < 0 || model > 6)
            break;
        // The item's Model picks the range, not its position: an item at index 0 with Model 3
        // fills ranges[3]. If two items carry the same number, the later one wins.
        Adjustment_HueSaturation::sRange& r = params.ranges[model];
        const Adjustment_HueSaturation::sRange& e = d.ranges[model];
        r.hue = readFiniteFloat(array, QStringLiteral("Hue"), 0.f);
        r.saturation = readFiniteFloat(array, QStringLiteral("Saturation"), 0.f);
        r.lightness = readFiniteFloat(array, QStringLiteral("Lightness"), 0.f);
        // A missing shift falls back to zero, but a missing edge falls back to the default edge of
        // this same range.
        r.edge0 = readFiniteFloat(array, QStringLiteral("pH0"), e.edge0);
        r.edge1 = readFiniteFloat(array, QStringLiteral("pH1"), e.edge1);
        r.edge2 = readFiniteFloat(array, QStringLiteral("pH2"), e.edge2);
        r.edge3 = readFiniteFloat(array, QStringLiteral("pH3"), e.edge3);
    }
}

bool Adj_HueSaturationUI::sPreset::IsDefault() const
{
    return Params::isEqual(params, Params());
}

// A null pointer or a preset of another type fails the cast and compares as unequal.
bool Adj_HueSaturationUI::sPreset::IsEqual(const Presets::Preset* other) const
{
    const auto* o = dynamic_cast<const sPreset*>(other);
    return o && Params::isEqual(params, o->params);
}

// Finds the lowest range whose hue, saturation or lightness differs from zero by more than 1e-6,
// and gives 0 when none does. Edges are not looked at, so a range with only its edges moved does
// not count. With shifts in ranges 2 and 5 the result is 2.
int Adj_HueSaturationUI::firstEditedRange(const Params& params)
{
    for (int i = 0; i < 7; ++i) {
        const Adjustment_HueSaturation::sRange& r = params.ranges[i];
        if (std::fabs(r.hue) > 1e-6f || std::fabs(r.saturation) > 1e-6f || std::fabs(r.lightness) > 1e-6f)
            return i;
    }
    return 0;
}

Presets::Preset::ptr_t Presets_Adj_HueSaturationUI::CreatePreset() const
{
    return Preset::ptr_t(new Adj_HueSaturationUI::sPreset);
}

Presets_Adj_HueSaturationUI* Presets_Adj_HueSaturationUI::instance()
{
    return PresetListHolder<Presets_Adj_HueSaturationUI>::instance();
}

} // namespace Orvik::Document
