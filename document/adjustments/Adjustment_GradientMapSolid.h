#pragma once
// Solid gradient map: every pixel takes the colour a user gradient has at
// the pixel's luminance; with UseAlpha the stops' opacities scale its alpha.

#include "color/GradientData.h"
#include "document/LayerBlending.h"

namespace Orvik::Document {

class Adjustment_GradientMapSolid : public Adjustment {
    Q_OBJECT
public:
    struct Params {
        float smoothness = 100.0f; // the blends use smoothness / 200
        bool useAlpha = false;
        DataStorage::GradientData gradient;
    };

    Adjustment_GradientMapSolid();
    Adjustment_GradientMapSolid(const Adjustment_GradientMapSolid& o);
    Adjustment_GradientMapSolid* Clone() const override;
    // "UseAlpha", "Smoothness", "GradientSmooth" in "GradientMapSolid"; the
    // stops in the array "gradientsPoints" beside it.
    void Save(SettingsGroupRW& group) const override;
    // Stops come back sorted, positions clamped to 0..1 and opacities to
    // 0..100 (NaN 0); no array leaves no stops.
    void Load(const SettingsGroupRO& group) override;
    bool AffectsAlpha() const override { return true; }
    void Reset() override;
    int GetType() const override { return TypeGradientMapSolid; }
    bool IsEqual(const Adjustment& other) const override;
    void Apply(const DataStorage::PixelPlane& source, DataStorage::PixelPlane& destination,
               const DataStorage::ChannelRegion& region, DataStorage::ProgressData* progress,
               Buffers* buffers) const override;

    Params params;
};

// 8-bit, 16-bit and float planes; others are left alone. Without stops the
// colours (without opacity stops the alpha) stay as they were.
void applyGradientMapSolid(const DataStorage::PixelPlane& source, DataStorage::PixelPlane& destination,
                           const DataStorage::Region& region, Adjustment_GradientMapSolid::Params params,
                           DataStorage::ProgressData* progress);

} // namespace Orvik::Document
