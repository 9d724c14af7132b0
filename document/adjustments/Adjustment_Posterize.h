#pragma once
// Posterize: every colour channel cut into N equal bands, each mapped to
// one of N evenly spaced output values.

#include "document/LayerBlending.h"

namespace Orvik::Document {

class Adjustment_Posterize : public Adjustment {
    Q_OBJECT
public:
    // The level counts that give defined bands; others are clamped into them.
    static constexpr int kMinLevels = 2;
    static constexpr int kMaxLevels = 255;

    Adjustment_Posterize();
    Adjustment_Posterize(const Adjustment_Posterize& o);
    Adjustment_Posterize* Clone() const override;
    void Save(SettingsGroupRW& group) const override;
    void Load(const SettingsGroupRO& group) override;
    void Reset() override;
    int GetType() const override { return TypePosterize; }
    bool IsEqual(const Adjustment& other) const override;
    void Apply(const DataStorage::PixelPlane& source, DataStorage::PixelPlane& destination,
               const DataStorage::ChannelRegion& region, DataStorage::ProgressData* progress,
               Buffers* buffers) const override;

    static void readParams(int& levels, const SettingsGroupRO& group);
    static void writeParams(int levels, SettingsGroupRW& group);
    static int clampLevels(int levels);
    // The output fraction 0..1 of sample s (of full scale 255, 65535 or 1) at N levels.
    static float mapSample(float s, int fullScale, int levels);

    int levels = 4;
    // A second value the native format carries beside the levels; nothing
    // else reads it (no settings key).
    int secondValue = 2;
};

} // namespace Orvik::Document
