#pragma once
// Photo filter: tints the image as if shot through a coloured lens filter,
// one of twenty presets or a free colour, at a density; optionally keeping
// each pixel's luma.

#include "document/LayerBlending.h"
#include "document/adjustments/PhotoFilterProcessing.h"

#include <QColor>

namespace Orvik::Document {

class Adjustment_PhotoFilter : public Adjustment {
    Q_OBJECT
public:
    // The record handed to the processing (the colour as 8-bit sRGB).
    using Params = PhotoFilterParams;

    Adjustment_PhotoFilter();
    Adjustment_PhotoFilter(const Adjustment_PhotoFilter& o);
    Adjustment_PhotoFilter* Clone() const override;
    void Save(SettingsGroupRW& group) const override;
    void Load(const SettingsGroupRO& group) override;
    void Reset() override;
    int GetType() const override { return TypePhotoFilter; }
    bool IsEqual(const Adjustment& other) const override;
    void Apply(const DataStorage::PixelPlane& source, DataStorage::PixelPlane& destination,
               const DataStorage::ChannelRegion& region, DataStorage::ProgressData* progress,
               Buffers* buffers) const override;

    Params params() const;

    int density = 50;
    QColor color{128, 128, 128};
    bool useFilter = true;
    int filterIndex = 0;
    bool preserveLuminosity = false;
};

} // namespace Orvik::Document
