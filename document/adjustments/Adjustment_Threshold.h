#pragma once
// Threshold: every pixel becomes full white when its brightness (the
// sample, the RGB luminance, or L in Lab) is above a level, else black.

#include "document/LayerBlending.h"

namespace Orvik::Document {

class Adjustment_Threshold : public Adjustment {
    Q_OBJECT
public:
    Adjustment_Threshold();
    Adjustment_Threshold(const Adjustment_Threshold& o);
    Adjustment_Threshold* Clone() const override;
    void Save(SettingsGroupRW& group) const override;
    void Load(const SettingsGroupRO& group) override;
    void Reset() override;
    int GetType() const override { return TypeThreshold; }
    bool IsEqual(const Adjustment& other) const override;
    void GetWorkingFormat(DataStorage::ChannelSet& channels, int& type, DataStorage::ProfileRef& profile) const override;
    void Apply(const DataStorage::PixelPlane& source, DataStorage::PixelPlane& destination,
               const DataStorage::ChannelRegion& region, DataStorage::ProgressData* progress,
               Buffers* buffers) const override;

    static void readParams(int& threshold, const SettingsGroupRO& group);
    static void writeParams(int threshold, SettingsGroupRW& group);

    // Percent of the sample range; not clamped (above 100 all black, below 0 all white).
    int threshold = 50;
};

} // namespace Orvik::Document
