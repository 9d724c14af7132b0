#pragma once
// The transfer curve of a layer style: control points with smooth or
// corner flags, twelve presets, its settings group "Contour", the 256-entry
// table built from it and the mapping of an effect's alpha through it.

#include "processing/CurvesLUT.h"
#include "storage/RefCounted.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

class QComboBox;

namespace Orvik {
class SettingsGroupRO;
class SettingsGroupRW;
} // namespace Orvik

namespace Orvik::DataStorage {
class DataChannel;
class PixelPlane;
class Region;
} // namespace Orvik::DataStorage

namespace Orvik::Document {

class EffectsContour {
public:
    using Table = SharedPtr<DataStorage::CurvesLUT<float>>;
    static constexpr int kPresetCount = 12;

    EffectsContour();
    EffectsContour(const EffectsContour& o) = default;
    EffectsContour& operator=(const EffectsContour& o) = default;

    // 0..11 pick a preset, anything else "Linear"; Antialias and Noise stay.
    void SetPreset(int index);
    // Name, points and smooth flags of other; Antialias and Noise stay.
    void SetShape(const EffectsContour& other);
    bool IsLinear() const;
    bool hasInnerZero() const;
    bool operator==(const EffectsContour& o) const;
    bool operator!=(const EffectsContour& o) const { return !(*this == o); }

    // 256 entries, entry i the output for i / 255.
    Table BuildTable(bool clampLowEnd) const;

    // The sub-group "Contour" of group.
    void Save(SettingsGroupRW& group) const;
    void Load(const SettingsGroupRO& group);

    // Maps a channel (8-bit, 16-bit or float) in place over region. True
    // at once for a linear contour without noise; false for other element
    // types, otherwise whether the run was not cancelled.
    bool MapAlpha(std::uint32_t seed, const DataStorage::Region& region, DataStorage::DataChannel& channel,
                  bool clampLowEnd, const std::atomic<int>* cancel) const;
    // Every channel 1..30 of plane in id order, the noise restarting per channel.
    bool MapPlane(std::uint32_t seed, const DataStorage::Region& region, DataStorage::PixelPlane& plane,
                  bool clampLowEnd, const std::atomic<int>* cancel) const;

    static QString PresetName(int index);
    // The text after the first '=' when there is any, else name.
    static QString ShortName(const QString& name);
    // The first preset named ShortName(name) exactly; -1 for none.
    static int PresetIndex(const QString& name);
    static void FillCombo(QComboBox* combo);

    QString Name;
    std::vector<std::pair<float, float>> Points;
    std::vector<std::uint8_t> Smooth;
    bool Antialias = false;
    std::int32_t Noise = 0;
};

} // namespace Orvik::Document
