// Preset files of the adjustment panels: the first byte picks a preset list
// (and how the rest is read), the rest is the file. Any document is read or
// refused without fault and in bounded time whatever "size" it claims; the
// presets read hold finite numbers; what was read is written as an
// exchange file that imports back as the same names and parameters.

#include "FuzzSupport.h"

#include "app/SettingsXML.h"
#include "panels/adjustments/CurvesPresets.h"
#include "panels/adjustments/ExposurePresets.h"
#include "panels/adjustments/LevelsPresets.h"

#include <QLoggingCategory>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace {

using Orvik::Document::Presets;

// One maker per preset list; each later panel adds its own.
const std::vector<std::function<std::unique_ptr<Presets>()>>& lists()
{
    static const std::vector<std::function<std::unique_ptr<Presets>()>> makers = {
        [] { return std::make_unique<Orvik::Document::Presets_ExposureUI>(); },
        [] { return std::make_unique<Orvik::Document::Presets_Adj_LevelsUI>(); },
        [] { return std::make_unique<Orvik::Document::Presets_Adj_CurvesUI>(); },
    };
    return makers;
}

void checkFinite(const Presets& list)
{
    for (const QString& key : list.keys()) {
        const Presets::Preset::ptr_t preset = list.find(key);
        if (const auto* p = dynamic_cast<const Orvik::Document::ExposureUI::sPreset*>(preset.get()))
            OrvikFuzz::check(std::isfinite(p->params.exposure) && std::isfinite(p->params.offset) &&
                                 std::isfinite(p->params.gamma),
                             "a preset holds a number that is not finite");
        if (const auto* p = dynamic_cast<const Orvik::Document::Adj_LevelsUI::sPreset*>(preset.get()))
            for (const auto& [id, l] : p->map)
                OrvikFuzz::check(std::isfinite(l.srcDark) && std::isfinite(l.srcLight) && std::isfinite(l.gamma) &&
                                     std::isfinite(l.dstDark) && std::isfinite(l.dstLight),
                                 "a levels preset holds a number that is not finite");
        if (const auto* p = dynamic_cast<const Orvik::Document::Adj_CurvesUI::sPreset*>(preset.get()))
            for (const auto& [id, c] : p->map) {
                for (const auto& [x, y] : c.points)
                    OrvikFuzz::check(x >= 0 && x <= 1 && y >= 0 && y <= 1, "a curve point outside 0..1");
                for (const float m : c.penValues)
                    OrvikFuzz::check(m >= 0 && m <= 1, "a pen value outside 0..1");
            }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    // Imports leave the lists modified, and a list writes its user file
    // when it goes: to a place no folder can be made, so that nothing is
    // written and every run is as quick as the reading.
    static const bool located = [] {
        Presets::setFileLocator([](bool, const QString& file) { return QStringLiteral("/proc/none/") + file; });
        QLoggingCategory::setFilterRules(QStringLiteral("*.warning=false"));
        return true;
    }();
    (void)located;
    const std::uint8_t mode = data[0];
    const auto& makers = lists();
    const auto& make = makers[std::size_t(mode) % makers.size()];
    QByteArray file(reinterpret_cast<const char*>(data + 1), int(size - 1));

    std::unique_ptr<Presets> list = make();
    {
        QByteArray copy = file;
        Orvik::SettingsXML store(&copy, true);
        list->load(store, (mode & 0x10) != 0);
        QStringList names;
        list->readNames(store, names);
        list->importPresets(store, names, (mode & 0x20) != 0, (mode & 0x40) != 0);
    }
    checkFinite(*list);

    // What was read goes out as an exchange file and comes back the same.
    QStringList user;
    for (const QString& key : list->keys())
        if (!Presets::isBuiltInKey(key))
            user << key;
    QByteArray exchange;
    {
        Orvik::SettingsXML out(&exchange, false);
        list->saveToXml(out, user);
    }
    std::unique_ptr<Presets> back = make();
    {
        Orvik::SettingsXML in(&exchange, true);
        QStringList names;
        back->readNames(in, names);
        OrvikFuzz::check(names == user, "an exported name list reads back otherwise");
        back->importPresets(in, names, false, false);
    }
    OrvikFuzz::check(back->keys() == user, "exported presets import under other names");
    for (const QString& key : user)
        OrvikFuzz::check(back->find(key)->IsEqual(list->find(key).get()), "an exported preset reads back otherwise");
    return 0;
}
