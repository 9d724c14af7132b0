// The brightness/contrast preset and its list: no widgets, so the preset
// readers can be built and fuzzed alone.
#include "panels/adjustments/Adj_BrightnessContrastUI.h"
#include "panels/adjustments/PresetListHolder.h"

namespace Orvik::Document {

void Adj_BrightnessContrastUI::sPreset::Save(SettingsGroupRW& group) const
{
    Adjustment_BrightnessContrast::writeParams(params, group);
}

// After readParams(), a value whose stored entry fails storedFinite() becomes 0, and the results
// then pass through finiteOr() with 0 as the fallback. The two are handled separately: an unusable
// contrast leaves the brightness as it was read.
void Adj_BrightnessContrastUI::sPreset::Load(const SettingsGroupRO& group)
{
    Adjustment_BrightnessContrast::readParams(params, group);
    if (!storedFinite(group, QStringLiteral("Brightness")))
        params.brightness = 0;
    if (!storedFinite(group, QStringLiteral("Contrast")))
        params.contrast = 0;
    params.brightness = finiteOr(params.brightness, 0.0);
    params.contrast = finiteOr(params.contrast, 0.0);
}

// Returns an empty preset of this panel's type; its values come from a later Load().
Presets::Preset::ptr_t Presets_Adj_BrightnessContrastUI::CreatePreset() const
{
    return Preset::ptr_t(new Adj_BrightnessContrastUI::sPreset);
}

Presets_Adj_BrightnessContrastUI* Presets_Adj_BrightnessContrastUI::instance()
{
    return PresetListHolder<Presets_Adj_BrightnessContrastUI>::instance();
}

} // namespace Orvik::Document
