// The photo filter preset and its list (no widgets). The preset holds the
// adjustment's own keys straight in its group.
#include "panels/adjustments/PhotoFilterUI.h"
#include "panels/adjustments/PresetListHolder.h"

#include <cmath>

namespace Orvik::Document {

namespace {

// An integer key; missing, unreadable, NaN or infinite gives def.
int photoFilterInt(const SettingsGroupRO& group, const QString& key, int def)
{
    // The value is read as a double first because only that form can show NaN or infinity. Text
    // such as "abc" leaves ok false, and an infinity passes ok but fails isfinite; both end in
    // def.
    bool ok = false;
    const double v = group.value(key, def).toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return def;
    return group.value(key, def).toInt();
}

} // namespace

// The position in this table is the value kept in filterColor and saved in presets: 14 means
// "Sepia". Reordering or inserting names would change what stored records select. The strings are
// also the keys for translation, so a respelled name loses its translated text.
const char* const PhotoFilterUI::kFilterNames[20] = {"Warming Filter (85)",
                                                     "Warming Filter (LBA)",
                                                     "Warming Filter(81)",
                                                     "Cooling Filter (80)",
                                                     "Cooling Filter (LBB)",
                                                     "Cooling Filter (82)",
                                                     "Red",
                                                     "Orange",
                                                     "Yellow",
                                                     "Green",
                                                     "Cyan",
                                                     "Blue",
                                                     "Violet",
                                                     "Magenta",
                                                     "Sepia",
                                                     "Deep Red (85)",
                                                     "Deep Blue (85)",
                                                     "Deep Emerald (85)",
                                                     "Deep Yellow (85)",
                                                     "Underwater"};

// The keys and value forms written here have to match those Load reads; a key renamed on one side
// only would silently come back as its default.
void PhotoFilterUI::sPreset::Save(SettingsGroupRW& group) const
{
    group.setValue(QStringLiteral("coef_lightness"), params.coef_lightness);
    group.setValue(QStringLiteral("color1"), colorToString(params.color1));
    group.setValue(QStringLiteral("filterColor"), params.filterColor);
    group.setValue(QStringLiteral("preserve_luminosity"), params.preserve_luminosity);
    group.setValue(QStringLiteral("_IsFilter"), params._IsFilter);
}

void PhotoFilterUI::sPreset::Load(const SettingsGroupRO& group)
{
    // A fresh Params supplies the fallback for each key, so a group lacking some of them still
    // loads, and nothing this preset held before remains.
    const Params d;
    params.coef_lightness = photoFilterInt(group, QStringLiteral("coef_lightness"), d.coef_lightness);
    const QString text = group.value(QStringLiteral("color1")).toString();
    // Missing and empty text both give the default colour, 128, 128, 128, without reaching
    // colorFromString.
    params.color1 = text.isEmpty() ? d.color1 : colorFromString(text);
    params.filterColor = photoFilterInt(group, QStringLiteral("filterColor"), d.filterColor);
    params.preserve_luminosity =
        group.value(QStringLiteral("preserve_luminosity"), d.preserve_luminosity).toBool();
    params._IsFilter = group.value(QStringLiteral("_IsFilter"), d._IsFilter).toBool();
}

bool PhotoFilterUI::sPreset::IsEqual(const Presets::Preset* other) const
{
    const auto* o = dynamic_cast<const sPreset*>(other);
    // All five fields count, even the one not in use: two custom-colour presets that differ only
    // in filterColor are unequal. A null or a preset of another kind gives false.
    return o && params == o->params;
}

Presets::Preset::ptr_t Presets_PhotoFilterUI::CreatePreset() const
{
    return Preset::ptr_t(new PhotoFilterUI::sPreset);
}

Presets_PhotoFilterUI* Presets_PhotoFilterUI::instance()
{
    // Null after the list has been destroyed at exit, so late callers have to check.
    return PresetListHolder<Presets_PhotoFilterUI>::instance();
}

} // namespace Orvik::Document
