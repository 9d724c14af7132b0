#pragma once
// Blend-if: fading a layer's alpha where a key (gray or L, or a luminance
// of RGB or CMYK) of the layer itself or of the composite beneath lies
// outside a range with soft edges. One pixel operation per range set,
// rewriting the alpha in place.

#include "processing/BaseDataProcessing.h"
#include "storage/Geometry.h"

#include <cstdint>

namespace Orvik::DataStorage {
class DataChannel;
class PixelPlane;
class Region;
} // namespace Orvik::DataStorage

namespace Orvik::Document::Detail {

// A range set: low ramp minBeg (weight 0) to minEnd (full), high ramp
// maxBeg (full) to maxEnd (0), on the 0..255 scale.
struct BlendIfRanges {
    std::uint8_t minBeg = 0, minEnd = 0, maxBeg = 255, maxEnd = 255;
    bool isDefault() const { return minBeg == 0 && minEnd == 0 && maxBeg == 255 && maxEnd == 255; }
};

// The operation for the key model (1 gray, 2 RGB, 3 CMYK, 4 Lab) and the
// element type shared by every argument (-1, -2, -3); empty otherwise.
// Arguments: destination alpha, source alpha, then the key channels.
DataStorage::ProcessingPtr createBlendIf(int model, int type, const BlendIfRanges& ranges);

// Fades alpha over region (alpha coordinates) by layerRanges against the
// layer's key and then by underlyingRanges against the underlying plane's.
// A layer of no recognised colour model, an alpha of another element type
// and a plane missing a key channel leave the alpha (or that set) alone.
void applyBlendIf(const BlendIfRanges& layerRanges, const BlendIfRanges& underlyingRanges,
                  DataStorage::DataChannel& alpha, const DataStorage::Region& region,
                  const DataStorage::PixelPlane& layer, const IPoint& layerPos,
                  const DataStorage::PixelPlane& underlying, const IPoint& underlyingPos);

} // namespace Orvik::Document::Detail
