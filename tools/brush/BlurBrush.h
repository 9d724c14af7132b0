#pragma once
// The Blur Brush's computation: a Gaussian blur of the stroke-start mask
// whose strength at each pixel follows the stroke's coverage there (255
// kernels, one per coverage step, made once per stroke). Only pixels whose
// coverage changed since the previous pass are recomputed, always from the
// stroke-start mask, so painting over a spot again raises the blur to the
// new coverage and never blurs a blurred result.

#include "storage/Geometry.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace Orvik {

namespace DataStorage {
class DataChannel;
}

// Marks the elements of a rectangle where two 16-bit coverage channels
// differ: map[(y - rect.top) * rect.width + (x - rect.left)] = 1.
struct CoverageCompare {
    const DataStorage::DataChannel* coverage = nullptr;
    const DataStorage::DataChannel* lastCoverage = nullptr;
    IRect rect;
    std::uint8_t* map = nullptr;
    // When set, stops the walk after the current tile.
    const std::atomic<bool>* cancel = nullptr;

    void run() const;
};

class BlurBrush {
public:
    static constexpr int kMaxKernel = 30;

    // The kernel table for a blur radius (sigma in pixels at full coverage).
    void prepare(float blurRadius);

    const std::vector<float>& kernel(int step) const { return kernels_[std::size_t(step)]; }
    // How far outside the painted bounds the blur reads.
    int margin() const { return margin_; }

    // Recomputes workingMask over bounds where coverage differs from
    // lastCoverage. Masks of 8-bit, 16-bit and float elements; others are
    // left alone.
    void blurStroke(const IRect& bounds, const DataStorage::DataChannel& coverage,
                    const DataStorage::DataChannel& lastCoverage, const DataStorage::DataChannel& baseMask,
                    DataStorage::DataChannel& workingMask);

private:
    template <class T> void blurMasked(const IRect& r, const IRect& e);

    std::array<std::vector<float>, 256> kernels_;
    int margin_ = 1;
    // Scratch, reused between calls.
    std::vector<std::uint8_t> source_;
    std::vector<std::uint8_t> destination_;
    std::vector<std::uint16_t> coverageBuffer_;
    std::vector<std::uint8_t> changed_;
};

} // namespace Orvik
