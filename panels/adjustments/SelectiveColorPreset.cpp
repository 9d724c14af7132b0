// The selective colour preset and its list (no widgets): the adjustment's
// own reader and writer.
#include "panels/adjustments/PresetListHolder.h"
#include "panels/adjustments/SelectiveColorUI.h"

namespace Orvik::Document {

void SelectiveColorUI::sPreset::Save(SettingsGroupRW& group) const
{
    Adjustment_SelectiveColor::writeParams(params, group);
}

// Starts from default parameters, so nothing from a preset loaded earlier survives, then lets the
// adjustment's reader fill them and checks the nine by four corrections once more against the
// stored group.
void SelectiveColorUI::sPreset::Load(const SettingsGroupRO& group)
{
    params = Params();
    Adjustment_SelectiveColor::readParams(params, group);
    static const char* const tones[Params::kRangeCount] = {
        "Reds", "Yellows", "Greens", "Cyans", "Blues", "Magentas", "Whites", "Neutrals", "Blacks"};
    // The order is the column order of params.ranges: inks[2] is the key for ranges[t][2].
    static const char* const inks[4] = {"Cyan", "Magenta", "Yellow", "Black"};
    for (int t = 0; t < Params::kRangeCount; ++t) {
        const SettingsGroupRO tone(group, QLatin1String(tones[t]));
        for (int i = 0; i < 4; ++i) {
            float& v = params.ranges[std::size_t(t)][std::size_t(i)];
            // An entry that storedFinite() turns down becomes 0, whatever readParams() left there.
            if (!storedFinite(tone, QLatin1String(inks[i])))
                v = 0.0f;
            v = finiteOr(v, 0.0f);
        }
    }
}

Presets::Preset::ptr_t Presets_SelectiveColorUI::CreatePreset() const
{
    return Preset::ptr_t(new SelectiveColorUI::sPreset);
}

Presets_SelectiveColorUI* Presets_SelectiveColorUI::instance()
{
    return PresetListHolder<Presets_SelectiveColorUI>::instance();
}

} // namespace Orvik::Document
