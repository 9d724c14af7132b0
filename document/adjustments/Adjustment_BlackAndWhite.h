#pragma once
// Black and white: the grey of a pixel lies between its smallest and
// largest component at a fraction given by a six-colour mixer over its hue,
// optionally tinted as the lightness of an HSL colour.

#include "document/LayerBlending.h"

namespace Orvik::Document {

struct BlackAndWhiteParams {
    // Mixer weights in stored order: red, green, blue, cyan, magenta, yellow.
    float weights[6] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    float hue = 0;        // tint hue, fraction of a turn
    float saturation = 0; // tint saturation; tinted when |saturation| > 1e-6
    float coloration = 0; // carried along, not read by the processing

    BlackAndWhiteParams() = default;
    bool isEqual(const BlackAndWhiteParams& o) const;
};

class Adjustment_BlackAndWhite : public Adjustment {
    Q_OBJECT
public:
    Adjustment_BlackAndWhite();
    Adjustment_BlackAndWhite(const Adjustment_BlackAndWhite& o);
    Adjustment_BlackAndWhite* Clone() const override;
    void Save(SettingsGroupRW& group) const override;
    void Load(const SettingsGroupRO& group) override;
    void Reset() override;
    int GetType() const override { return TypeBlackAndWhite; }
    bool IsEqual(const Adjustment& other) const override;
    void GetWorkingFormat(DataStorage::ChannelSet& channels, int& type, DataStorage::ProfileRef& profile) const override;
    void Apply(const DataStorage::PixelPlane& source, DataStorage::PixelPlane& destination,
               const DataStorage::ChannelRegion& region, DataStorage::ProgressData* progress,
               Buffers* buffers) const override;

    static void readParams(BlackAndWhiteParams& params, const SettingsGroupRO& group);
    static void writeParams(const BlackAndWhiteParams& params, SettingsGroupRW& group);

    BlackAndWhiteParams params;
};

} // namespace Orvik::Document
