#pragma once
// Selective colour: ink amounts per colour range on RGB and CMYK planes;
// Lab runs in RGB.

#include "document/LayerBlending.h"
#include "document/adjustments/SelectiveColorProcessing.h"

namespace Orvik::Document {

class Adjustment_SelectiveColor : public Adjustment {
    Q_OBJECT
public:
    using Params = SelectiveColorParams;

    Adjustment_SelectiveColor();
    Adjustment_SelectiveColor(const Adjustment_SelectiveColor& o);
    Adjustment_SelectiveColor* Clone() const override;
    void Save(SettingsGroupRW& group) const override;
    void Load(const SettingsGroupRO& group) override;
    void Reset() override;
    int GetType() const override { return TypeSelectiveColor; }
    bool IsEqual(const Adjustment& other) const override;
    void GetWorkingFormat(DataStorage::ChannelSet& channels, int& type,
                          DataStorage::ProfileRef& profile) const override;
    void Apply(const DataStorage::PixelPlane& source, DataStorage::PixelPlane& destination,
               const DataStorage::ChannelRegion& region, DataStorage::ProgressData* progress,
               Buffers* buffers) const override;

    // Directly in group (the panel's presets use these). Amounts are
    // written as text with 6 significant digits; NaN amounts read as 0.
    static void readParams(Params& params, const SettingsGroupRO& group);
    static void writeParams(const Params& params, SettingsGroupRW& group);

    Params params;
};

} // namespace Orvik::Document
