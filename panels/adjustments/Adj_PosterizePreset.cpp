// The posterize preset and its list (no widgets).
#include "panels/adjustments/Adj_PosterizeUI.h"
#include "panels/adjustments/PresetListHolder.h"

#include <cmath>

namespace Orvik::Document {

void Adj_PosterizeUI::sPreset::Save(SettingsGroupRW& group) const
{
    Adjustment_Posterize::writeParams(levels, group);
}

void Adj_PosterizeUI::sPreset::Load(const SettingsGroupRO& group)
{
    Adjustment_Posterize::readParams(levels, group);
    // levels is an int and cannot show that the stored number was NaN or infinite, so the raw
    // value is read once more as a double; such a value gives 4 levels. A missing key falls back
    // to the finite default and leaves the result of readParams alone.
    if (!std::isfinite(group.value(QStringLiteral("Levels"), double(kDefault)).toDouble()))
        levels = kDefault;
}

bool Adj_PosterizeUI::sPreset::IsEqual(const Presets::Preset* other) const
{
    // Null or a preset of another class fails the cast and counts as unequal.
    const auto* o = dynamic_cast<const sPreset*>(other);
    return o && levels == o->levels;
}

Presets::Preset::ptr_t Presets_Adj_PosterizeUI::CreatePreset() const
{
    return Preset::ptr_t(new Adj_PosterizeUI::sPreset);
}

Presets_Adj_PosterizeUI* Presets_Adj_PosterizeUI::instance()
{
    return PresetListHolder<Presets_Adj_PosterizeUI>::instance();
}

} // namespace Orvik::Document
