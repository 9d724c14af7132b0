// The exposure preset and its list: no widgets, so the preset readers can
// be built and fuzzed alone.
#include "panels/adjustments/ExposurePresets.h"

#include "app/SettingsGroup.h"

#include <cmath>

namespace Orvik::Document {

// The three numbers may differ by up to 1e-6: gamma 1.0 equals 1.0000005 but not 1.00001. Two
// equal infinities also count as different, because their difference is NaN. The picked colours
// must match exactly.
bool ExposureUI::equal(const Params& a, const Params& b)
{
    // A NaN never compares equal, so it is never taken for the defaults.
    auto near = [](float x, float y) { return std::abs(x - y) <= 1e-6f; };
    return near(a.gamma, b.gamma) && near(a.exposure, b.exposure) && near(a.offset, b.offset) &&
           a.blackPoint == b.blackPoint && a.whitePoint == b.whitePoint && a.greyPoint == b.greyPoint;
}

// The three picked colours are not stored. The key names, including "exposition", must stay the
// same as those in Load.
void ExposureUI::sPreset::Save(SettingsGroupRW& group) const
{
    group.setValue(QStringLiteral("exposition"), params.exposure);
    group.setValue(QStringLiteral("offset"), params.offset);
    group.setValue(QStringLiteral("gamma"), params.gamma);
}

void ExposureUI::sPreset::Load(const SettingsGroupRO& group)
{
    // Supplies the fallback for each key, so the defaults are defined by Params alone.
    const Params d;
    params.exposure = readFiniteFloat(group, QStringLiteral("exposition"), d.exposure);
    params.offset = readFiniteFloat(group, QStringLiteral("offset"), d.offset);
    params.gamma = readFiniteFloat(group, QStringLiteral("gamma"), d.gamma);
}

bool ExposureUI::sPreset::IsDefault() const
{
    // The temporary preset lives until the whole expression ends, long enough for IsEqual to use
    // the bare pointer.
    return IsEqual(Presets::Preset::ptr_t(new sPreset).get());
}

Presets_ExposureUI::Presets_ExposureUI() : Presets("Exposure") {}

Presets::Preset::ptr_t Presets_ExposureUI::CreatePreset() const
{
    return Preset::ptr_t(new ExposureUI::sPreset);
}

namespace {
struct ExposureListHolder {
    Presets_ExposureUI* list = nullptr;
    ExposureListHolder()
    {
        list = new Presets_ExposureUI;
        list->loadFile(true);
        list->loadFile(false);
    }
    ~ExposureListHolder()
    {
        delete list;
        list = nullptr;
        gone = true;
    }
    // Outlives the holder, so instance() can tell that the list has been deleted.
    static inline bool gone = false;
};
} // namespace

Presets_ExposureUI* Presets_ExposureUI::instance()
{
    // Has to come before the static, whose list pointer may not be read once it is destroyed.
    if (ExposureListHolder::gone)
        return nullptr;
    static ExposureListHolder holder;
    return holder.list;
}

} // namespace Orvik::Document
