// The colour balance preset and its list (no widgets). The preset holds
// the adjustment's own keys straight in its group.
#include "panels/adjustments/ColorBalanceUI.h"
#include "panels/adjustments/PresetListHolder.h"

#include <cmath>

namespace Orvik::Document {

// Both indexes must be 0 to 2, as nothing checks them. Tone 1 with pair 2 gives
// "Midtones_Yellow_Blue". The words are stored keys, so a new spelling would no longer find saved
// values.
QString ColorBalanceUI::keyOf(int tone, int pair)
{
    static const char* const tones[3] = {"Shadows", "Midtones", "Highlights"};
    static const char* const pairs[3] = {"Cyan_Red", "Magenta_Green", "Yellow_Blue"};
    return QStringLiteral("%1_%2").arg(QLatin1String(tones[tone]), QLatin1String(pairs[pair]));
}

// Points at the first of three pair values inside p, so it is valid no longer than p. A tone other
// than 0 or 1 gives the highlights.
int* ColorBalanceUI::field(Params& p, int tone)
{
    return tone == 0 ? p.shadows : tone == 1 ? p.midtones : p.highlights;
}

void ColorBalanceUI::sPreset::Save(SettingsGroupRW& group) const
{
    // field() needs a Params it may change, which a const method cannot offer from its own member;
    // hence the copy.
    Params p = params;
    for (int t = 0; t < 3; ++t)
        for (int c = 0; c < 3; ++c)
            group.setValue(keyOf(t, c), field(p, t)[c]);
    group.setValue(QStringLiteral("Preserve_Luminocity"), params.preserveLuminosity);
}

void ColorBalanceUI::sPreset::Load(const SettingsGroupRO& group)
{
    for (int t = 0; t < 3; ++t)
        for (int c = 0; c < 3; ++c) {
            const QString key = keyOf(t, c);
            bool ok = false;
            // The double is read just to test the value. A missing key gives 0 through the
            // default, and text that is no number clears ok.
            const double v = group.value(key, 0).toDouble(&ok);
            // NaN and infinities read as the default.
            field(params, t)[c] = ok && std::isfinite(v) ? group.value(key, 0).toInt() : 0;
        }
    params.preserveLuminosity = group.value(QStringLiteral("Preserve_Luminocity"), false).toBool();
}

Presets::Preset::ptr_t Presets_ColorBalanceUI::CreatePreset() const
{
    return Preset::ptr_t(new ColorBalanceUI::sPreset);
}

Presets_ColorBalanceUI* Presets_ColorBalanceUI::instance()
{
    return PresetListHolder<Presets_ColorBalanceUI>::instance();
}

} // namespace Orvik::Document
