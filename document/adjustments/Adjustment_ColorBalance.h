#pragma once
// Colour balance: cyan-red, magenta-green and yellow-blue shifts for the
// shadows, midtones and highlights, optionally relative to each other.

#include "document/LayerBlending.h"
#include "document/adjustments/ColorBalanceProcessing.h"

namespace Orvik::Document {

class Adjustment_ColorBalance : public Adjustment {
    Q_OBJECT
public:
    using Params = ColorBalanceParams;

    Adjustment_ColorBalance();
    Adjustment_ColorBalance(const Adjustment_ColorBalance& o);
    Adjustment_ColorBalance* Clone() const override;
    void Save(SettingsGroupRW& group) const override;
    void Load(const SettingsGroupRO& group) override;
    void Reset() override;
    int GetType() const override { return TypeColorBalance; }
    bool IsEqual(const Adjustment& other) const override;
    void Apply(const DataStorage::PixelPlane& source, DataStorage::PixelPlane& destination,
               const DataStorage::ChannelRegion& region, DataStorage::ProgressData* progress,
               Buffers* buffers) const override;

    Params params;
};

} // namespace Orvik::Document
