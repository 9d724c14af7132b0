#pragma once
// Vibrance and saturation: HSV saturation moved along curves that keep
// every pixel's hue and value; always run on float RGB.

#include "document/LayerBlending.h"

namespace Orvik::Document {

class Adjustment_VibranceSaturation : public Adjustment {
    Q_OBJECT
public:
    struct Params {
        double vibrance = 0;
        double saturation = 0;
    };

    Adjustment_VibranceSaturation();
    Adjustment_VibranceSaturation(const Adjustment_VibranceSaturation& o);
    Adjustment_VibranceSaturation* Clone() const override;
    void Save(SettingsGroupRW& group) const override;
    void Load(const SettingsGroupRO& group) override;
    void Reset() override;
    int GetType() const override { return TypeVibranceSaturation; }
    bool IsEqual(const Adjustment& other) const override;
    void GetWorkingFormat(DataStorage::ChannelSet& channels, int& type, DataStorage::ProfileRef& profile) const override;
    void Apply(const DataStorage::PixelPlane& source, DataStorage::PixelPlane& destination,
               const DataStorage::ChannelRegion& region, DataStorage::ProgressData* progress,
               Buffers* buffers) const override;

    static void readParams(Params& params, const SettingsGroupRO& group);
    static void writeParams(const Params& params, SettingsGroupRW& group);

    double vibrance = 0;   // -100 .. 100
    double saturation = 0; // -100 .. 100
};

// The per-pixel rule of one Apply call (vib and sat as fractions -1 .. 1).
class VibranceSaturationProcessing {
public:
    VibranceSaturationProcessing(float vib, float sat);
    void pixel(float& R, float& G, float& B) const;
    void row(const float* r, const float* g, const float* b, float* dr, float* dg, float* db, int n) const;
    // The hue curve at x (hue as a fraction of the circle).
    static float hueCurve(float x, float b, float c);

private:
    float vib_, sat_, kNeg_, kPos_, satAbs_, satSq_;
};

} // namespace Orvik::Document
