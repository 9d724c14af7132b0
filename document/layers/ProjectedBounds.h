#pragma once
// The source area that a destination rectangle needs under a perspective
// transform, found forwards: the source bounds are projected into the
// destination, cut with the destination rectangle and the pieces mapped
// back. Near the horizon the back-mapped destination corners fold over and
// say nothing, so this is the answer when they are not convex.

#include "storage/Geometry.h"

namespace Orvik::Detail {

// toSource maps destination to source, toDest source to destination. R gets
// the source-space bounding box, or (0, 0, 0, 0) with a critical log record
// when the projected source is not convex or misses the destination.
void ProjectedAABB(const Matrix3x3& toSource, const Matrix3x3& toDest, const DRect& dest, const DRect& source,
                   DRect& result);

} // namespace Orvik::Detail
