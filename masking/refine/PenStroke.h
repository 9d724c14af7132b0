#pragma once
// The pixel side of the refine pens, free of Qt: a soft round tip stamped
// along the pointer's path into a 16-bit coverage mask, and the mask blended
// into the red and blue mark planes from their state at the stroke's start.
// Each pass recomputes a mark from its start value and the current coverage,
// so painting an area again never compounds.

#include "storage/DataChannel.h"
#include "storage/Region.h"
#include "tools/brush/BrushTip.h"

#include <cstdint>
#include <vector>

namespace Orvik {

// The pen parameters of one stroke. mode: 1 red, 3 blue, 0 erase.
struct StrokeRecord {
    std::int32_t mode = 0;
    float radius = 0.0f;
    float hardness = 0.8f;
    float aspect = 1.0f;
    std::int32_t angle = 0; // degrees
};

class PenStroke {
public:
    // The distance between dabs for a record's radius, hardness and aspect.
    static float step(float radius, float hardness, float aspect);

    // The live planes and the empty mask for a stroke over red and blue marks
    // (8-bit, one size); the carry and the three regions start afresh.
    void prepare(const DataStorage::DataChannel& redMarks, const DataStorage::DataChannel& blueMarks);
    // Rebuilds the tip only when the record asks for another one.
    void setTip(const StrokeRecord& record);

    bool stamp(double x, double y);
    bool strokeSegment(const StrokeRecord& record, double x0, double y0, double x1, double y1);
    // The mask so far into the live planes; false when nothing was pending.
    bool apply(std::int32_t mode);

    BrushTip tip;
    float carry = 0.0f;
    DataStorage::DataChannel redLive, redBase, blueLive, blueBase;
    DataStorage::DataChannel mask; // 16-bit coverage
    DataStorage::Region viewDirty;  // changed since the overlays were refreshed
    DataStorage::Region markDirty;  // mask changed since it was applied
    DataStorage::Region strokeArea; // everything the stroke touched

private:
    // One dab into scratch_, which holds the mask over buffer; dab is the
    // dab's box already clipped. Adds the touched tiles to the regions.
    bool dab(const IRect& buffer, const IRect& dab, float x, float y);
    void addTouched(int left, int top, int right, int bottom);

    std::vector<std::uint16_t> scratch_;
};

// Blends one live plane from its base by coverage over the region's tiles:
// live = ((65535 - n) * base + n * value) / 65535. Exposed for tests.
void applyPenMask(const DataStorage::Region& region, const DataStorage::DataChannel& mask,
                  DataStorage::DataChannel& live, const DataStorage::DataChannel& base, std::uint8_t value);

} // namespace Orvik
