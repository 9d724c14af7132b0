#pragma once
// The photo filter's processing: every pixel taken to CIE XYZ, multiplied
// by the filter colour's XYZ relative to white softened by a density, and
// taken back; on request the unfiltered luma (Lab: L) is put back.

#include <array>
#include <cstdint>

namespace Orvik::DataStorage {
class PixelPlane;
class ProgressData;
class Region;
} // namespace Orvik::DataStorage

namespace Orvik::Document {

struct PhotoFilterParams {
    int density = 50; // percent
    // The free filter colour (8-bit sRGB).
    std::uint8_t red = 128, green = 128, blue = 128;
    bool isFilter = true; // use the preset filterColor
    int filterColor = 0;  // 0 to 19; others take the free colour
    bool preserveLuminosity = false;
};

struct PhotoFilterPreset {
    const char* label; // the panel's item text (context "PhotoFilter")
    bool lab;          // colour given as Lab (L, a, b), else 8-bit sRGB
    float c0, c1, c2;
};
constexpr int kPhotoFilterPresetCount = 20;
extern const PhotoFilterPreset kPhotoFilterPresets[kPhotoFilterPresetCount];

// The filter colour's X/Xn, Y/Yn, Z/Zn (D65 white), each clamped to [0, 1].
std::array<float, 3> photoFilterCoefficients(const PhotoFilterParams& params);

// The source's colour channels must be exactly RGB, Lab or CMYK for the
// matching entry; applyPhotoFilter picks it (others: nothing). Channels 13
// to 30 are copied unchanged over region; the colour channels are written
// over region only. progress may be null.
void applyPhotoFilter(const DataStorage::PixelPlane& source, DataStorage::PixelPlane& destination,
                      const PhotoFilterParams& params, const DataStorage::Region& region,
                      DataStorage::ProgressData* progress);
void photoFilterRGB(const DataStorage::PixelPlane& source, DataStorage::PixelPlane& destination,
                    const PhotoFilterParams& params, const DataStorage::Region& region,
                    DataStorage::ProgressData* progress);
void photoFilterLab(const DataStorage::PixelPlane& source, DataStorage::PixelPlane& destination,
                    const PhotoFilterParams& params, const DataStorage::Region& region,
                    DataStorage::ProgressData* progress);
void photoFilterCMYK(const DataStorage::PixelPlane& source, DataStorage::PixelPlane& destination,
                     const PhotoFilterParams& params, const DataStorage::Region& region,
                     DataStorage::ProgressData* progress);

} // namespace Orvik::Document
