#pragma once
// Exposure: a gain, an offset curve and a gamma on every colour sample of a
// grey or RGB plane; other colour models run in RGB.

#include "document/LayerBlending.h"
#include "document/adjustments/ExposureProcessing.h"

#include <QColor>

namespace Orvik::Document {

class Adjustment_Exposure : public Adjustment {
    Q_OBJECT
public:
    struct Params {
        float exposure = 0.f;
        float offset = 0.f;
        float gamma = 1.f;
        // Reference colours the panel's eyedroppers record; neither saved
        // nor used by the processing.
        QColor blackPoint{0, 0, 0};
        QColor greyPoint{128, 128, 128};
        QColor whitePoint{255, 255, 255};

        ExposureParams processing() const { return {exposure, offset, gamma}; }
    };

    Adjustment_Exposure();
    Adjustment_Exposure(const Adjustment_Exposure& o);
    Adjustment_Exposure* Clone() const override;
    void Save(SettingsGroupRW& group) const override;
    void Load(const SettingsGroupRO& group) override;
    void Reset() override;
    int GetType() const override { return TypeExposure; }
    bool IsEqual(const Adjustment& other) const override;
    void GetWorkingFormat(DataStorage::ChannelSet& channels, int& type,
                          DataStorage::ProfileRef& profile) const override;
    void Apply(const DataStorage::PixelPlane& source, DataStorage::PixelPlane& destination,
               const DataStorage::ChannelRegion& region, DataStorage::ProgressData* progress,
               Buffers* buffers) const override;

    Params params;
};

} // namespace Orvik::Document
