// The threshold preset and its list (no widgets).
#include "panels/adjustments/Adj_ThresholdUI.h"
#include "panels/adjustments/PresetListHolder.h"

#include <cmath>

namespace Orvik::Document {

void Adj_ThresholdUI::sPreset::Save(SettingsGroupRW& group) const
{
    Adjustment_Threshold::writeParams(threshold, group);
}

void Adj_ThresholdUI::sPreset::Load(const SettingsGroupRO& group)
{
    Adjustment_Threshold::readParams(threshold, group);
    // The int threshold cannot show that the stored number was NaN or infinite, so the raw value
    // is read again as a double, and such a value gives 50. With no stored key the fallback is
    // finite and the result of readParams stays.
    if (!std::isfinite(group.value(QStringLiteral("Threshold"), double(kDefault)).toDouble()))
        threshold = kDefault;
}

bool Adj_ThresholdUI::sPreset::IsEqual(const Presets::Preset* other) const
{
    // Null or a preset of another class gives a null pointer here and so compares unequal.
    const auto* o = dynamic_cast<const sPreset*>(other);
    return o && threshold == o->threshold;
}

Presets::Preset::ptr_t Presets_Adj_ThresholdUI::CreatePreset() const
{
    return Preset::ptr_t(new Adj_ThresholdUI::sPreset);
}

Presets_Adj_ThresholdUI* Presets_Adj_ThresholdUI::instance()
{
    return PresetListHolder<Presets_Adj_ThresholdUI>::instance();
}

} // namespace Orvik::Document
