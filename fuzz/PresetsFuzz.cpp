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
#include "panels/adjustments/Adj_BlackAndWhiteUI.h"
#include "panels/adjustments/Adj_BrightnessContrastUI.h"
#include "panels/adjustments/Adj_HueSaturationUI.h"
#include "panels/adjustments/Adj_PosterizeUI.h"
#include "panels/adjustments/Adj_ThresholdUI.h"
#include "panels/adjustments/Adj_VibranceSaturationUI.h"
#include "panels/adjustments/ColorBalanceUI.h"
#include "panels/adjustments/GradientMapNoiseUI.h"
#include "panels/adjustments/GradientMapSolidUI.h"
#include "panels/adjustments/PhotoFilterUI.h"
#include "panels/adjustments/SelectiveColorUI.h"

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
    // The order is part of the input format: the first input byte picks an entry by its remainder,
    // so a maker added or moved changes which list a stored input reaches. Each call makes a new
    // list.
    static const std::vector<std::function<std::unique_ptr<Presets>()>> makers = {
        [] { return std::make_unique<Orvik::Document::Presets_ExposureUI>(); },
        [] { return std::make_unique<Orvik::Document::Presets_Adj_LevelsUI>(); },
        [] { return std::make_unique<Orvik::Document::Presets_Adj_CurvesUI>(); },
        [] { return std::make_unique<Orvik::Document::Presets_Adj_BrightnessContrastUI>(); },
        [] { return std::make_unique<Orvik::Document::Presets_Adj_VibranceSaturationUI>(); },
        [] { return std::make_unique<Orvik::Document::Presets_Adj_ThresholdUI>(); },
        [] { return std::make_unique<Orvik::Document::Presets_Adj_PosterizeUI>(); },
        [] { return std::make_unique<Orvik::Document::Presets_Adj_BlackAndWhiteUI>(); },
        [] { return std::make_unique<Orvik::Document::Presets_Adj_HueSaturationUI>(); },
        [] { return std::make_unique<Orvik::Document::Presets_PhotoFilterUI>(); },
        [] { return std::make_unique<Orvik::Document::Presets_ColorBalanceUI>(); },
        [] { return std::make_unique<Orvik::Document::Presets_GradientMapNoiseUI>(); },
        [] { return std::make_unique<Orvik::Document::Presets_GradientMapSolidUI>(); },
        [] { return std::make_unique<Orvik::Document::Presets_SelectiveColorUI>(); },
    };
    return makers;
}

// Covers the exposure, levels and curves presets. The casts select the checks by the preset's real
// type, so a preset of another kind passes through here with no check.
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
                // A NaN fails every comparison, so the range test also refuses numbers that are
                // not finite.
                for (const auto& [x, y] : c.points)
                    OrvikFuzz::check(x >= 0 && x <= 1 && y >= 0 && y <= 1, "a curve point outside 0..1");
                for (const float m : c.penValues)
                    OrvikFuzz::check(m >= 0 && m <= 1, "a pen value outside 0..1");
            }
    }
}

// The colour and tone panels' presets: finite numbers, capped stop lists.
void checkColourTonePresets(const Presets& list)
{
    using namespace Orvik::Document;
    for (const QString& key : list.keys()) {
        const Presets::Preset* preset = list.find(key).get();
        // Stays true for a preset whose type is not in the chain below, so a new panel's numbers
        // are looked at only once it has its own branch.
        bool finite = true;
        if (const auto* p = dynamic_cast<const Adj_BrightnessContrastUI::sPreset*>(preset))
            finite = std::isfinite(p->params.brightness) && std::isfinite(p->params.contrast);
        else if (const auto* p = dynamic_cast<const Adj_VibranceSaturationUI::sPreset*>(preset))
            finite = std::isfinite(p->params.vibrance) && std::isfinite(p->params.saturation);
        else if (const auto* p = dynamic_cast<const Adj_BlackAndWhiteUI::sPreset*>(preset)) {
            for (float w : p->params.weights)
                finite = finite && std::isfinite(w);
            finite = finite && std::isfinite(p->params.hue) && std::isfinite(p->params.saturation) &&
                     std::isfinite(p->params.coloration);
        } else if (const auto* p = dynamic_cast<const Adj_HueSaturationUI::sPreset*>(preset)) {
            for (const auto& r : p->params.ranges)
                finite = finite && std::isfinite(r.hue) && std::isfinite(r.saturation) && std::isfinite(r.lightness) &&
                         std::isfinite(r.edge0) && std::isfinite(r.edge1) && std::isfinite(r.edge2) &&
                         std::isfinite(r.edge3);
        } else if (const auto* p = dynamic_cast<const GradientMapNoiseUI::sPreset*>(preset)) {
            finite = std::isfinite(p->params.roughness) && std::isfinite(p->params.channel1Min) &&
                     std::isfinite(p->params.channel1Max) && std::isfinite(p->params.channel2Min) &&
                     std::isfinite(p->params.channel2Max) && std::isfinite(p->params.channel3Min) &&
                     std::isfinite(p->params.channel3Max);
        } else if (const auto* p = dynamic_cast<const GradientMapSolidUI::sPreset*>(preset)) {
            const auto& stops = p->params.gradient.stops;
            OrvikFuzz::check(stops.size() <= std::size_t(GradientMapSolidUI::kMaxPresetStops),
                             "a gradient preset holds more stops than allowed");
            finite = std::isfinite(p->params.smoothness);
            for (std::size_t i = 0; i < stops.size(); ++i) {
                // Equal positions are allowed: 0, 0.5, 0.5, 1 passes, while 0, 0.6, 0.5 fails at
                // the third stop. The first stop has none before it, so i == 0 must be tested
                // before stops[i - 1] is read.
                OrvikFuzz::check(stops[i].position >= 0.f && stops[i].position <= 1.f && stops[i].opacity >= 0 &&
                                     stops[i].opacity <= 100 && (i == 0 || stops[i - 1].position <= stops[i].position),
                                 "a gradient stop out of range or out of order");
            }
        } else if (const auto* p = dynamic_cast<const SelectiveColorUI::sPreset*>(preset)) {
            for (const auto& r : p->params.ranges)
                for (float v : r)
                    finite = finite && std::isfinite(v);
        }
        OrvikFuzz::check(finite, "a preset holds a number that is not finite");
    }
}

} // namespace

// Takes the document through a whole round trip: load and import into one list, check its values,
// export the user presets, import them into a second list from the same maker and compare names,
// then keys, then the presets themselves.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // data[0] is read below; an input of one byte is still tried, with an empty document.
    if (size < 1)
        return 0;
    // Imports leave the lists modified, and a list writes its user file
    // when it goes: to a place no folder can be made, so that nothing is
    // written and every run is as quick as the reading.
    static const bool located = [] {
        // Set once per process and before the first list is made, so that no list works with
        // another path: "x.xml" becomes "/proc/none/x.xml", whatever the flag.
        Presets::setFileLocator([](bool, const QString& file) { return QStringLiteral("/proc/none/") + file; });
        QLoggingCategory::setFilterRules(QStringLiteral("*.warning=false"));
        return true;
    }();
    (void)located;
    // The whole byte picks the list, and three of its bits double as flags. 0x35 is 53, and 53 %
    // 14 is 11, the gradient map noise list; 0x10 and 0x20 are set and 0x40 is not, so load and
    // the first import flag get true and the second import flag false.
    const std::uint8_t mode = data[0];
    const auto& makers = lists();
    const auto& make = makers[std::size_t(mode) % makers.size()];
    QByteArray file(reinterpret_cast<const char*>(data + 1), int(size - 1));

    std::unique_ptr<Presets> list = make();
    {
        // The store is given a pointer to this array, so the array is declared first and outlives
        // it.
        QByteArray copy = file;
        Orvik::SettingsXML store(&copy, true);
        list->load(store, (mode & 0x10) != 0);
        QStringList names;
        // The names come from the document itself, so importPresets is asked for whatever the
        // document lists. One store serves the load, the names and the import, in that order.
        list->readNames(store, names);
        list->importPresets(store, names, (mode & 0x20) != 0, (mode & 0x40) != 0);
    }
    // Checked ahead of the export, so that a bad number is reported as such and not as a
    // difference after the round trip.
    checkFinite(*list);
    checkColourTonePresets(*list);

    // What was read goes out as an exchange file and comes back the same.
    QStringList user;
    // Only user keys are exported. The second list is never loaded, so the comparisons below
    // expect just these keys, in this order. With no user preset the exported list is empty and
    // must come back empty.
    for (const QString& key : list->keys())
        if (!Presets::isBuiltInKey(key))
            user << key;
    QByteArray exchange;
    {
        // The block destroys the writer before exchange is read, so anything it does on
        // destruction is done by then.
        Orvik::SettingsXML out(&exchange, false);
        list->saveToXml(out, user);
    }
    std::unique_ptr<Presets> back = make();
    {
        Orvik::SettingsXML in(&exchange, true);
        QStringList names;
        back->readNames(in, names);
        OrvikFuzz::check(names == user, "an exported name list reads back otherwise");
        // Both flags are false here whatever the mode byte says, unlike in the first import.
        back->importPresets(in, names, false, false);
    }
    OrvikFuzz::check(back->keys() == user, "exported presets import under other names");
    // Comes after the key comparison because the result of back->find(key) is dereferenced without
    // a test: the check above has shown that back lists each of these keys.
    for (const QString& key : user)
        OrvikFuzz::check(back->find(key)->IsEqual(list->find(key).get()), "an exported preset reads back otherwise");
    return 0;
}
