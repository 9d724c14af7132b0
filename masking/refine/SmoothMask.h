#pragma once
// Smoothing of the refined mask ("Smooth"): a chain of small trimmed-median
// passes (radius 1 to 3) stands in for one large window, so the cost per
// pixel and pass does not grow with the strength.

#include "storage/Geometry.h"

#include <cstdint>

namespace Orvik::DataStorage {
class DataChannel;
class ProgressData;
} // namespace Orvik::DataStorage

namespace Orvik::ns_RefineEdge {

// Passes per radius for a total radius of (smooth + 1) / 2; the radii add up to it.
struct SmoothPlan {
    int ones = 0;
    int twos = 0;
    int threes = 0;
    int passes() const { return ones + twos + threes; }
};
SmoothPlan smoothPlan(int smooth);

// The mean (truncated) of the 2n + 1 samples of rank r - n .. r + n of a
// 256-bin histogram; the target of rank r lies in bin b, whose first sample
// has rank t. n <= 0 gives b.
int rankWindowMean(int t, int r, int b, const int* histogram, int n);

// One pass over a width x height 8-bit image stored at (frame, frame) of
// both buffers, row stride width + 2 * frame; radius <= frame. The r-pixel
// border of the input buffer is filled by edge replication first. Each
// output is the mean of the 2 * trim + 1 middle values of its window (the
// median for trim <= 0). False when the progress record was cancelled.
bool trimmedMedianPass(int width, int height, int radius, int trim, int frame, std::uint8_t* input,
                       std::uint8_t* output, DataStorage::ProgressData* progress = nullptr);

// Smooths rect of source into destination (same size and element type:
// 8-bit, 16-bit or float; 16-bit and float use the same plan on their own
// range). Source and destination may be one channel. False on a cancel.
bool smoothMask(const DataStorage::DataChannel& source, DataStorage::DataChannel& destination, int smooth,
                const IRect& rect, DataStorage::ProgressData* progress = nullptr);

inline bool smoothAlpha(const DataStorage::DataChannel& source, DataStorage::DataChannel& destination, int smooth,
                        const IRect& rect, DataStorage::ProgressData* progress = nullptr)
{
    return smoothMask(source, destination, smooth, rect, progress);
}

} // namespace Orvik::ns_RefineEdge
