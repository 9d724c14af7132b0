// The vibrance/saturation preset and its list: no widgets, so the preset
// readers can be built and fuzzed alone.
#include "panels/adjustments/Adj_VibranceSaturationUI.h"
#include "panels/adjustments/PresetListHolder.h"

namespace Orvik::Document {

void Adj_VibranceSaturationUI::sPreset::Save(SettingsGroupRW& group) const
{
    Adjustment_VibranceSaturation::writeParams(params, group);
}

void Adj_VibranceSaturationUI::sPreset::Load(const SettingsGroupRO& group)
{
    Adjustment_VibranceSaturation::readParams(params, group);
    // The stored values are tested one by one, so an unusable Vibrance becomes 0 without
    // discarding a good Saturation.
    if (!storedFinite(group, QStringLiteral("Vibrance")))
        params.vibrance = 0;
    if (!storedFinite(group, QStringLiteral("Saturation")))
        params.saturation = 0;
    // This second pass looks at the numbers readParams produced, not at the stored ones, so a
    // field that is not finite after reading also ends as 0. Equality relies on this: NaN differs
    // from itself, and such a preset would never match.
    params.vibrance = finiteOr(params.vibrance, 0.0);
    params.saturation = finiteOr(params.saturation, 0.0);
}

Presets::Preset::ptr_t Presets_Adj_VibranceSaturationUI::CreatePreset() const
{
    return Preset::ptr_t(new Adj_VibranceSaturationUI::sPreset);
}

Presets_Adj_VibranceSaturationUI* Presets_Adj_VibranceSaturationUI::instance()
{
    return PresetListHolder<Presets_Adj_VibranceSaturationUI>::instance();
}

} // namespace Orvik::Document
