// The levels preset and its list: no widgets, so the preset readers can be
// built and fuzzed alone.
#include "panels/adjustments/LevelsPresets.h"

#include "app/SettingsGroup.h"

namespace Orvik::Document {

void Adj_LevelsUI::sPreset::Save(SettingsGroupRW& group) const
{
    group.setValue(QStringLiteral("ColorSpace"), colorSpace);
    Adjustment_Levels::writeChannels(map, group);
}

void Adj_LevelsUI::sPreset::Load(const SettingsGroupRO& group)
{
    // Emptied first, so channels from an earlier load cannot survive. With ColorSpace missing or 0
    // no channels are read and the map stays empty, which IsDefault reports as default.
    map.clear();
    colorSpace = group.value(QStringLiteral("ColorSpace"), 0).toInt();
    if (colorSpace != 0)
        Adjustment_Levels::readChannels(map, group);
}

// Entries that are all identities count as default just like an empty map.
bool Adj_LevelsUI::sPreset::IsDefault() const
{
    for (const auto& entry : map)
        if (!entry.second.isIdentity())
            return false;
    return true;
}

// Only the maps are compared, so colorSpace has no say; a null or a preset of another kind is
// unequal.
bool Adj_LevelsUI::sPreset::IsEqual(const Presets::Preset* other) const
{
    const auto* o = dynamic_cast<const sPreset*>(other);
    return o && map == o->map;
}

Presets_Adj_LevelsUI::Presets_Adj_LevelsUI() : Presets("Levels") {}

Presets::Preset::ptr_t Presets_Adj_LevelsUI::CreatePreset() const
{
    return Preset::ptr_t(new Adj_LevelsUI::sPreset);
}

namespace {
struct LevelsListHolder {
    Presets_Adj_LevelsUI* list = nullptr;
    LevelsListHolder()
    {
        list = new Presets_Adj_LevelsUI;
        list->loadFile(true);
        list->loadFile(false);
    }
    ~LevelsListHolder()
    {
        delete list;
        list = nullptr;
        gone = true;
    }
    static inline bool gone = false;
};
} // namespace

Presets_Adj_LevelsUI* Presets_Adj_LevelsUI::instance()
{
    // Tested before the static is touched: once destroyed at exit, the holder is not built again
    // and its pointer must not be read.
    if (LevelsListHolder::gone)
        return nullptr;
    static LevelsListHolder holder;
    return holder.list;
}

} // namespace Orvik::Document
