#pragma once
// The exposure's per-sample tone operation: a gain from the exposition, an
// offset curve that lifts or crushes the shadows, and a gamma. Gray and RGB
// planes; every colour sample on its own.

namespace Orvik::DataStorage {
class PixelPlane;
class ProgressData;
class Region;
} // namespace Orvik::DataStorage

namespace Orvik::Document {

struct ExposureParams {
    float exposure = 0.f;
    float offset = 0.f;
    float gamma = 1.f;
};

// The per-sample rule on a sample already divided by its full scale: the
// result in [0, 1]. Not-a-number intermediate values give 0.
class ExposureCurve {
public:
    explicit ExposureCurve(const ExposureParams& p);
    float operator()(float x) const { return map(x * gain); }
    // The rule after the gain (x = v / F × gain).
    float map(float x) const;

    float gain, l, m, k, a0, a1, a2, invGamma;
    bool positive;
};

// Writes the adjusted colour channels of source into destination over
// region: exactly {Gray} or exactly {Red, Green, Blue}, 8-bit, 16-bit,
// float and double; anything else leaves destination alone. progress may
// be null.
void applyExposure(const DataStorage::PixelPlane& source, DataStorage::PixelPlane& destination,
                   const ExposureParams& params, const DataStorage::Region& region,
                   DataStorage::ProgressData* progress);
void exposureGray(const DataStorage::PixelPlane& source, DataStorage::PixelPlane& destination,
                  const ExposureParams& params, const DataStorage::Region& region,
                  DataStorage::ProgressData* progress);
void exposureRGB(const DataStorage::PixelPlane& source, DataStorage::PixelPlane& destination,
                 const ExposureParams& params, const DataStorage::Region& region,
                 DataStorage::ProgressData* progress);

} // namespace Orvik::Document
