#pragma once
// Stamps a brush tip into a stroke's 16-bit coverage channel: once at the
// stroke's first point and at even spacing along each further segment,
// carrying the spacing across segments. Coverage accumulates by screening
// (a + b - ab), so overlapping stamps approach full coverage without
// exceeding it. Every stamp adds the 64-aligned box it touched to the
// pending and update regions. One coverage rectangle is read and written
// per point or segment, not per stamp.

#include "storage/Geometry.h"
#include "storage/Region.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace Orvik {

namespace DataStorage {
class DataChannel;
}

struct BrushTip;

// Screen accumulation of a stamp's weight o onto coverage m (both 0..65535).
inline std::uint16_t screenAdd(std::uint32_t m, std::uint32_t o)
{
    return std::uint16_t(m + o - (o * m) / 65535u);
}

class BrushStamper {
public:
    // tip and coverage (16-bit) must outlive the stamper; running, when
    // given, is the job's flag: a cleared flag stops a segment between stamps.
    BrushStamper(BrushTip& tip, DataStorage::DataChannel& coverage, const std::atomic<bool>* running = nullptr);

    // Tip diameter in pixels and hardness in percent; they set the spacing.
    void setSize(int penSize, int hardness);

    // The first point of a stroke: resets the carried distance and stamps once.
    bool drawOne(double x, double y);
    // Each further point: stamps along the segment from the previous one.
    bool drawPair(double x0, double y0, double x1, double y1) { return stampSegment(x0, y0, x1, y1); }

    bool stampSegment(double x0, double y0, double x1, double y1);
    // Stamps into stampBuffer, which holds coverage over bufferRect.
    bool stampPoint(const IRect& bufferRect, float x, float y, int w, int h);

    float carriedDistance = 0.0f;
    std::vector<std::uint16_t> stampBuffer;
    // Stamped since the last Apply / since the last update of the layer.
    DataStorage::Region pendingRegion;
    DataStorage::Region updateRegion;

private:
    bool running() const { return !running_ || running_->load(std::memory_order_relaxed); }

    BrushTip& tip_;
    DataStorage::DataChannel& coverage_;
    const std::atomic<bool>* running_;
    int penSize_ = 10;
    int hardness_ = 50;
};

} // namespace Orvik
