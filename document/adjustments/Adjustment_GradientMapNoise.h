#pragma once
// Noise gradient map: every pixel takes the entry of a seeded random
// gradient (1024 colours in RGB, HSB or Lab) at its luminance; optionally a
// random curve scales its alpha and a small offset dithers the lookup.

#include "document/LayerBlending.h"

#include <cstdint>

namespace Orvik::Document {

class Adjustment_GradientMapNoise : public Adjustment {
    Q_OBJECT
public:
    struct Params {
        std::uint32_t colorModelType = 0; // 0 RGB, 1 HSB, 2 Lab; others read as RGB
        std::int32_t seed = 0;
        float channel1Min = 0.0f;
        float channel1Max = 1.0f;
        float channel2Min = 0.0f;
        float channel2Max = 1.0f;
        float channel3Min = 0.0f;
        float channel3Max = 1.0f;
        float roughness = 50.0f; // percent
        bool useTransparency = false;
        bool dithering = false;
    };

    Adjustment_GradientMapNoise();
    Adjustment_GradientMapNoise(const Adjustment_GradientMapNoise& o);
    Adjustment_GradientMapNoise* Clone() const override;
    void Save(SettingsGroupRW& group) const override;
    // Roughness is clamped to 0..100 and the bounds to 0..1 (NaN 0).
    void Load(const SettingsGroupRO& group) override;
    bool AffectsAlpha() const override { return true; }
    void Reset() override;
    int GetType() const override { return TypeGradientMapNoise; }
    bool IsEqual(const Adjustment& other) const override;
    void Apply(const DataStorage::PixelPlane& source, DataStorage::PixelPlane& destination,
               const DataStorage::ChannelRegion& region, DataStorage::ProgressData* progress,
               Buffers* buffers) const override;

    Params params;
};

void applyGradientMapNoise(const DataStorage::PixelPlane& source, DataStorage::PixelPlane& destination,
                           const Adjustment_GradientMapNoise::Params& params, const DataStorage::Region& region,
                           DataStorage::ProgressData* progress);

} // namespace Orvik::Document
