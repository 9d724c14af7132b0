#pragma once
// The outline of a mask: the boundary between samples above a threshold
// and the rest, traced as axis-aligned segments on the pixel grid
// (DataChannel::traceOutline), linked into closed polylines and thinned
// for views zoomed far out.

#include <cstdint>
#include <vector>

namespace Orvik::DataStorage {

// x0, y0, x1, y1 on the pixel grid: the line x = k runs between columns
// k - 1 and k. Flags: bit 1 horizontal (else vertical); bit 0 the inside
// lies on the lower-coordinate side (above, or to the left); bit 30 linked.
struct OutlineSegment {
    std::int32_t x0 = 0;
    std::int32_t y0 = 0;
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
    std::uint32_t flags = 0;
};

// A point list holds polylines one after another, each opened by a
// separator: x = kOutlineSeparatorX, y = index one past the polyline's last
// point, flags = kOutlineSeparatorFlags. Other points carry the flags of
// the segment that starts at them (the closing point those of the last).
struct OutlinePoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t flags = 0;
};

constexpr std::int32_t kOutlineSeparatorX = -777;
constexpr std::uint32_t kOutlineSeparatorFlags = 0x80000000u;
constexpr std::uint32_t kOutlineHorizontal = 2;
constexpr std::uint32_t kOutlineInsideLow = 1;
constexpr std::uint32_t kOutlineLinked = 1u << 30;

// Links the segments into closed polylines (marking each segment linked)
// and moves the flagged edges onto the inside pixels. Returns the number
// of polylines; 0 for no segments.
int joinOutlineSegments(std::vector<OutlineSegment>& segments, std::vector<OutlinePoint>& points);

// A reduced copy of count polylines (counted from the separators when
// count <= 0): points within about one pixel of a chord are dropped.
// Returns the count used.
int simplifyOutline(const std::vector<OutlinePoint>& in, std::vector<OutlinePoint>& out, int count);

} // namespace Orvik::DataStorage
