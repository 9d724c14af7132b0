#pragma once
// Brightness and contrast: one linear mapping of every colour sample
// (L alone in Lab), ink-complemented in CMYK.

#include "document/LayerBlending.h"

namespace Orvik::Document {

class Adjustment_BrightnessContrast : public Adjustment {
    Q_OBJECT
public:
    struct Params {
        double brightness = 0;
        double contrast = 0;
    };
    // Both parameters are kept within this range; NaN reads as 0.
    static constexpr double kLimit = 200;

    Adjustment_BrightnessContrast();
    Adjustment_BrightnessContrast(const Adjustment_BrightnessContrast& o);
    Adjustment_BrightnessContrast* Clone() const override;
    void Save(SettingsGroupRW& group) const override;
    void Load(const SettingsGroupRO& group) override;
    void Reset() override;
    int GetType() const override { return TypeBrightnessContrast; }
    bool IsEqual(const Adjustment& other) const override;
    void Apply(const DataStorage::PixelPlane& source, DataStorage::PixelPlane& destination,
               const DataStorage::ChannelRegion& region, DataStorage::ProgressData* progress,
               Buffers* buffers) const override;

    static void readParams(Params& params, const SettingsGroupRO& group);
    static void writeParams(const Params& params, SettingsGroupRW& group);
    // gain and offset of the mapping for a sample range of F (255, 65535 or 1).
    static void mapping(double brightness, double contrast, float F, bool cmyk, float& gain, float& offset);

    double brightness = 0;
    double contrast = 0;
};

} // namespace Orvik::Document
