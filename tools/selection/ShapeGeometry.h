#pragma once
// How a shape selection tool turns the pointer into a shape: the
// temporary mode from the modifier keys, the rectangle or ellipse box of a
// drag in view pixels (ratio, From center, fixed size, pixel-grid snapping
// when zoomed in) and the Shift constraint of a polygon segment.

#include "storage/Geometry.h"

namespace Orvik {

struct ShapeParams;

// Shift Include, Alt Exclude, both Intersect, neither the chosen mode.
int modeFromModifiers(bool shift, bool alt, int chosenMode);

// Image to view: view = image * scale + origin.
struct ShapeViewMap {
    double scaleX = 1.0;
    double scaleY = 1.0;
    double originX = 0.0;
    double originY = 0.0;

    DPoint toView(const DPoint& p) const { return {p.x * scaleX + originX, p.y * scaleY + originY}; }
    DPoint toImage(const DPoint& p) const { return {(p.x - originX) / scaleX, (p.y - originY) / scaleY}; }
};

// Drags smaller than this many view pixels in either direction are dropped.
constexpr double kMinShapeViewSize = 3.0;

// The box, in view pixels, of a rectangle or ellipse pressed at p0 with the
// pointer now at p1 (image coordinates). Empty when the shape is to be
// hidden. Shift makes it a square (also over a fixed size).
DRect shapeViewRect(const DPoint& p0, const DPoint& p1, const ShapeViewMap& map, const ShapeParams& params,
                    bool shift);

// A polygon segment from last to c with Shift: horizontal or vertical,
// vertical when the two truncated distances are equal.
DPoint constrainSegment(const DPoint& last, const DPoint& c);

} // namespace Orvik
