// The curves preset and its list: no widgets, so the preset readers can be
// built and fuzzed alone.
#include "panels/adjustments/CurvesPresets.h"

#include "app/SettingsGroup.h"

namespace Orvik::Document {

void Adj_CurvesUI::sPreset::Save(SettingsGroupRW& group) const
{
    group.setValue(QStringLiteral("ColorSpace"), colorSpace);
    Adjustment_Curves::writeChannels(map, group);
}

void Adj_CurvesUI::sPreset::Load(const SettingsGroupRO& group)
{
    // Cleared first, so loading into a used preset cannot keep curves from before.
    map.clear();
    // A missing or unreadable colour space gives 0. The curves are then not read and the preset
    // stays empty, which IsDefault counts as default.
    colorSpace = group.value(QStringLiteral("ColorSpace"), 0).toInt();
    if (colorSpace != 0)
        Adjustment_Curves::readChannels(map, group);
}

bool Adj_CurvesUI::sPreset::IsDefault() const
{
    for (const auto& entry : map)
        if (!entry.second.isIdentity())
            return false;
    return true;
}

// The colour space takes no part in the comparison. Null or a preset of another kind is unequal,
// as the cast then gives null.
bool Adj_CurvesUI::sPreset::IsEqual(const Presets::Preset* other) const
{
    const auto* o = dynamic_cast<const sPreset*>(other);
    return o && map == o->map;
}

Presets_Adj_CurvesUI::Presets_Adj_CurvesUI() : Presets("Curves") {}

Presets::Preset::ptr_t Presets_Adj_CurvesUI::CreatePreset() const
{
    return Preset::ptr_t(new Adj_CurvesUI::sPreset);
}

namespace {
struct CurvesListHolder {
    Presets_Adj_CurvesUI* list = nullptr;
    CurvesListHolder()
    {
        list = new Presets_Adj_CurvesUI;
        list->loadFile(true);
        list->loadFile(false);
    }
    ~CurvesListHolder()
    {
        delete list;
        list = nullptr;
        gone = true;
    }
    // Static and without a destructor of its own, so it can still be read after the holder has
    // been destroyed.
    static inline bool gone = false;
};
} // namespace

Presets_Adj_CurvesUI* Presets_Adj_CurvesUI::instance()
{
    // Tested before the static below is touched, since after exit clean-up that object is already
    // destroyed.
    if (CurvesListHolder::gone)
        return nullptr;
    static CurvesListHolder holder;
    return holder.list;
}

} // namespace Orvik::Document
