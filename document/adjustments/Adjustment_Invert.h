#pragma once
// Invert: every processed sample becomes its complement in the sample range.

#include "document/LayerBlending.h"

namespace Orvik::Document {

class Adjustment_Invert : public Adjustment {
    Q_OBJECT
public:
    Adjustment_Invert();
    Adjustment_Invert(const Adjustment_Invert& o);
    Adjustment_Invert* Clone() const override;
    void Reset() override {}
    int GetType() const override { return TypeInvert; }
    void Apply(const DataStorage::PixelPlane& source, DataStorage::PixelPlane& destination,
               const DataStorage::ChannelRegion& region, DataStorage::ProgressData* progress,
               Buffers* buffers) const override;
};

} // namespace Orvik::Document
