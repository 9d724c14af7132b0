#pragma once
// Selective colour: the cyan, magenta, yellow and black of nine colour
// ranges (reds, yellows, greens, cyans, blues, magentas, whites, neutrals,
// blacks), each pixel moved by every range it belongs to, relative to the
// ink a channel carries or as an absolute share of the range.

#include <array>

namespace Orvik::DataStorage {
class PixelPlane;
class ProgressData;
class Region;
} // namespace Orvik::DataStorage

namespace Orvik::Document {

struct SelectiveColorParams {
    static constexpr int kRangeCount = 9;
    // Per range: cyan, magenta, yellow, black as fractions of full change.
    std::array<std::array<float, 4>, kRangeCount> ranges{};
    bool relative = true;

    // Exact; a NaN never compares equal.
    friend bool operator==(const SelectiveColorParams& a, const SelectiveColorParams& b);
    friend bool operator!=(const SelectiveColorParams& a, const SelectiveColorParams& b) { return !(a == b); }
};

// The settings sub-group of each range, in range order.
extern const char* const kSelectiveColorRangeNames[SelectiveColorParams::kRangeCount];

// destination becomes source (channels shared), then the colour channels
// (exactly RGB or exactly CMYK) are corrected in place over region. A
// destination of another element type than 8-bit, 16-bit or float is left
// alone. progress may be null.
void applySelectiveColor(const DataStorage::PixelPlane& source, DataStorage::PixelPlane& destination,
                         const SelectiveColorParams& params, const DataStorage::Region& region,
                         DataStorage::ProgressData* progress);

} // namespace Orvik::Document
