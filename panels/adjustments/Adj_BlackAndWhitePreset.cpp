// The black-and-white preset and its list (no widgets).
#include "panels/adjustments/Adj_BlackAndWhiteUI.h"
#include "panels/adjustments/PresetListHolder.h"

namespace Orvik::Document {

// Compares exactly, without a tolerance, so a NaN in either record makes them unequal, even a
// record with itself.
bool Adj_BlackAndWhiteUI::equal(const Params& a, const Params& b)
{
    for (int i = 0; i < 6; ++i)
        if (a.weights[i] != b.weights[i])
            return false;
    return a.hue == b.hue && a.saturation == b.saturation && a.coloration == b.coloration;
}

void Adj_BlackAndWhiteUI::sPreset::Save(SettingsGroupRW& group) const
{
    Adjustment_BlackAndWhite::writeParams(params, group);
}

// readParams() fills the whole record first; the weights are then read again one by one, and the
// three toning values pass through finiteOr() with the defaults of a fresh Params as fallback.
void Adj_BlackAndWhiteUI::sPreset::Load(const SettingsGroupRO& group)
{
    Adjustment_BlackAndWhite::readParams(params, group);
    const Params d;
    // The mixer is always its six items, whatever "size" claims; a missing
    // item is the default weight.
    SettingsArrayRO mixer(group, QStringLiteral("MixerParams"));
    // With items 0 to 3 stored and 4 and 5 missing, the last two get d.weights[4] and
    // d.weights[5].
    for (int i = 0; i < 6; ++i) {
        mixer.setIndex(i);
        params.weights[i] =
            finiteOr(float(mixer.value(QStringLiteral("V"), double(d.weights[i])).toDouble()), d.weights[i]);
    }
    params.hue = finiteOr(params.hue, d.hue);
    params.saturation = finiteOr(params.saturation, d.saturation);
    params.coloration = finiteOr(params.coloration, d.coloration);
}

Presets::Preset::ptr_t Presets_Adj_BlackAndWhiteUI::CreatePreset() const
{
    return Preset::ptr_t(new Adj_BlackAndWhiteUI::sPreset);
}

Presets_Adj_BlackAndWhiteUI* Presets_Adj_BlackAndWhiteUI::instance()
{
    return PresetListHolder<Presets_Adj_BlackAndWhiteUI>::instance();
}

} // namespace Orvik::Document
